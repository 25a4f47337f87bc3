/*
 * Keeps the map's cables pending until the props they hang on exist, hands them to the wire
 * integrator and draws the simulated wires as flat ribbons turned to the camera. ReadCables turns
 * cable data into descriptions whose points name a prop and a bone; UpdateAttachments resolves
 * those points as models arrive and inserts a cable once no point is left open. For drawing,
 * GetVisibility leaves a fade alpha and a detail level in the wire, and DrawWire reads both, so it
 * has to run first. The break and contact callbacks share the wire's contact energy to decide when
 * a spark is queued.
 */
#include "PL3D_CableContainer.h"

#include "PL3D_RenderInstance.h"
#include "PL3D_WorldSpaceVertices.h"

#include "Ice.h"
#include "QC_CommandLine.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QC_Matrix44.h"
#include "QC_Random.h"
#include "QR_MainObject.h"
#include "QR_Render.h"
#include "QR_RenderStates.h"
#include "QR_Surface.h"
#include "QR_View.h"
#include "QR_TemplateObject.h"
#include "TV3D_VerletAttachment.h"
#include "TV3D_VerletIntegrator.h"
#include "TV3D_VerletWire.h"
#include "TV3D_VerletWireDesc.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
	// A ribbon vertex: position, normal, ARGB colour, one texture pair.
	struct locCableVertex
	{
		f32 myPosition[3];
		f32 myNormal[3];
		u32 myColor;
		f32 myUV[2];
	};
	// The size is also the stride DrawWire passes to BeginPrimitives: 12 + 12 + 4 + 8 bytes,
	// without padding.
	static_assert(sizeof(locCableVertex) == 36, "a cable vertex is 36 bytes");

	const char* const locWireSurface = "surfaces/game/wires.sur";
}

// Frees the surface instances and the descriptions still pending; the integrator is not owned and
// stays.
PL3D_CableContainer::~PL3D_CableContainer()
{
	for (QR_SurfaceInstance* material : myMaterials)
		delete material;
	for (TV3D_VerletWireDesc* description : myPending)
		delete description;
}

bool PL3D_CableContainer::Init(TV3D_VerletIntegrator* anIntegrator, const Ice* aCableData)
{
	// Set before ReadCables, because the test wires go straight into the integrator and are
	// dropped without one.
	myIntegrator = anIntegrator;
	ReadCables(aCableData);
	const Ice* materials = Ice::GetMember(aCableData, "myMaterials", Ice::FAIL_SILENT);
	const u32 count = Ice::GetNumMembers(materials, true);
	for (u32 i = 0; i < count; ++i)
	{
		const Ice* entry = Ice::GetMemberAtIndex(materials, i);
		// An entry is either a structure with a myTexture member or the texture name itself as a
		// plain value.
		const char* texture = Ice::GetMember(entry, "myTexture", Ice::FAIL_SILENT)
			? Ice::GetMemberValue(entry, "myTexture", Ice::FAIL_SILENT)
			: Ice::GetValue(entry);
		PrivMakeMaterial(texture);
	}
	// Map data without materials gets two defaults, so material indices 0 and 1 both exist; the
	// test wires use both.
	if (count == 0)
	{
		PrivMakeMaterial("effects/cables/cable_diff.dds");
		PrivMakeMaterial("effects/cables/cable_diff_2.dds");
	}
	return true;
}

void PL3D_CableContainer::PrivMakeMaterial(const char* aTexture)
{
	// Both texture slots show the entry's texture.
	QR_TextureOverride overrides[2];
	for (QR_TextureOverride& slot : overrides)
	{
		slot.myFrameNames.push_back(aTexture ? aTexture : "");
		slot.myFrameCount = 1;
	}
	QR_SurfaceInstance* material = QR_Surface::GetSurfaceInstance(locWireSurface, 2, overrides);
	if (!material)
		QC_ERROR("TECHTEAM: cable material %s of %s could not be made", aTexture ? aTexture : "", locWireSurface);
	// A failed material is pushed as null all the same: wires refer to materials by position, so
	// leaving it out would shift the later ones.
	myMaterials.push_back(material);
}

// Turns each cable of the map data into a pending description; nothing reaches the integrator here
// except the test wires. Null data or a missing list counts as zero cables.
void PL3D_CableContainer::ReadCables(const Ice* aCableData)
{
	if (QC_CommandLine::IsPresent("testcables"))
		PrivInsertTestWires();
	const Ice* cables = Ice::GetMember(aCableData, "myCables", Ice::FAIL_SILENT);
	const u32 count = Ice::GetNumMembers(cables, true);
	for (u32 i = 0; i < count; ++i)
	{
		const Ice* cable = Ice::GetMemberAtIndex(cables, i);
		const Ice* points = Ice::GetMember(cable, "myPoints", Ice::FAIL_SILENT);
		const u32 pointCount = Ice::GetNumMembers(points, true);
		// A cable without points could never be placed, so it makes no description.
		if (pointCount == 0)
			continue;
		TV3D_VerletWireDesc* description = new TV3D_VerletWireDesc();
		// The cable's name serves as its wire ID in the error message of UpdateAttachments.
		description->myUserWord = Ice::GetName(cable);
		description->myInteriorMass = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myDefaultMass", cable);
		description->myStiffness = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myStiffness", cable);
		description->mySegmentLength = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myResolution", cable);
		description->myElasticLimit = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myElasticLimit", cable);
		description->myMaterial = s16(Ice::GetMemberValueInt(Ice::FAIL_SILENT, "myMaterial", cable));
		for (u32 p = 0; p < pointCount; ++p)
		{
			const Ice* point = Ice::GetMemberAtIndex(points, p);
			TV3D_VerletAttachment* attachment = new TV3D_VerletAttachment();
			const char* prop = Ice::GetMemberValue(point, "myPropName", Ice::FAIL_SILENT);
			const char* bone = Ice::GetMemberValue(point, "myBone", Ice::FAIL_SILENT);
			attachment->myPropName = prop ? prop : "";
			attachment->myBoneName = bone ? bone : "";
			// The position is a placeholder at the origin until UpdateAttachments reads the
			// bone's. Each point gets an attachment, so myAttachments[p] belongs to myPoints[p];
			// UpdateAttachments relies on that pairing and dereferences without a null test.
			description->AddPoint(QC_Vector3f(), 0.0f, attachment);
		}
		myPending.push_back(description);
	}
}

// Inserts one single wire and two fans of 20 at fixed world positions. Their points have no
// attachments, so they skip the pending list and the quality scaling of PrivComplete.
void PL3D_CableContainer::PrivInsertTestWires()
{
	if (!myIntegrator)
		return;
	auto insert = [this](const f32 aFrom[3], const f32 aTo[3], f32 aMass, f32 aStiffness, f32 aResolution,
					  s16 aMaterial, f32 anOuterMass) {
		TV3D_VerletWireDesc description;
		description.AddPoint(QC_Vector3f(aFrom[0], aFrom[1], aFrom[2]), 0.0f, nullptr);
		description.AddPoint(QC_Vector3f(aTo[0], aTo[1], aTo[2]), anOuterMass, nullptr);
		description.myInteriorMass = aMass;
		description.myStiffness = aStiffness;
		description.mySegmentLength = aResolution;
		description.myElasticLimit = 4.0f;
		description.myMaterial = aMaterial;
		(void)InsertWire(description);
	};
	const f32 from[3] = {776.2f, 40.0f, 776.6f}, to[3] = {744.7f, 45.0f, 761.6f};
	insert(from, to, 0.5f, 1.02f, 0.8f, 0, 0.0f);
	for (s32 fan = 0; fan < 2; ++fan)
	{
		for (s32 k = 0; k < 20; ++k)
		{
			// A twentieth of a full turn per wire, 18 degrees. For k = 5 the angle is a quarter
			// turn and the end lies 30 units along x from the start, at (904, 58.5, 591.6) in the
			// lower fan.
			const f32 a = f32(k) * 0.3141592f;
			const f32 start[3] = {874.0f, 58.0f + 5.0f * f32(fan), 591.6f};
			const f32 end[3] = {874.0f + 30.0f * std::sin(a), 58.5f + 5.0f * f32(fan), 591.6f + 30.0f * std::cos(a)};
			insert(start, end, 0.4f, 1.0f, 0.75f, 1, fan == 0 ? 2.0f : 0.0f);
		}
	}
}

// Binds aModel to the open points that name its prop, then inserts each cable that has no open
// point left. An open point is one whose bone name is not empty; a point that never had a bone
// name counts as done from the start.
void PL3D_CableContainer::UpdateAttachments(u32 aNameHash, const char* aName, QR_MainObject* aModel)
{
	// With a name given the hash is ignored; a null or empty name switches to comparing hashes of
	// the stored prop names.
	const bool byNameFlag = aName && *aName;
	// Runs from the back because a finished entry is replaced by the last one, which has then
	// already been visited.
	for (s32 c = s32(myPending.size()) - 1; c >= 0; --c)
	{
		TV3D_VerletWireDesc& description = *myPending[size_t(c)];
		bool completeFlag = true;
		for (size_t p = 0; p < description.myAttachments.size(); ++p)
		{
			TV3D_VerletAttachment& attachment = *description.myAttachments[p];
			// 1.
			const bool matchFlag = !attachment.myBoneName.empty()
				&& (byNameFlag ? attachment.myPropName == aName
							   : QC_HashString(attachment.myPropName.c_str()) == aNameHash);
			if (matchFlag && aModel)
			{
				// 2.
				attachment.myModel = aModel;
				s32 bone = aModel->GetBoneIndex(attachment.myBoneName.c_str());
				if (bone < 0)
				{
					QC_ERROR("Couldnt find wire connection WireID %i QRB : %s Child/Bone Name  : %s (bone that external "
							 "wire was attached to was removed from QRB probably)",
						s32(description.myUserWord), aModel->myTemplate && aModel->myTemplate->myName ? aModel->myTemplate->myName : "",
						attachment.myBoneName.c_str());
					// Falls back to bone 0, so that the cable is still completed instead of
					// pending forever on a bone the model lacks.
					bone = 0;
				}
				attachment.myBoneIndex = bone;
				// Marks the point as resolved. It has to follow the lookup and the error message,
				// which both still need the name.
				attachment.myBoneName.clear();
				(void)attachment.GetBonePosition(description.myPoints[p]);
			}
			if (!attachment.myBoneName.empty())
				completeFlag = false;
		}
		// 3.
		if (completeFlag)
		{
			PrivComplete(description);
			(void)InsertWire(description);
			delete myPending[size_t(c)];
			myPending[size_t(c)] = myPending.back();
			myPending.pop_back();
		}
	}
}

// Scales a finished cable to the wire quality. Level 1 keeps the data as authored, 3 and 2 cut the
// segment length to a quarter or a half for finer wires, and 0 doubles it. The interior mass
// scales by the same factor, and the stiffness is adjusted for the changed number of segments. The
// points must already hold their bone positions, since the length is measured between them.
void PL3D_CableContainer::PrivComplete(TV3D_VerletWireDesc& aDescription) const
{
	const u32 q = myWiresQuality;
	if (q == 1)
		return;
	const f32 b = q == 3 ? 0.25f : (q == 2 ? 0.5f : (q == 0 ? 2.0f : 1.0f));
	aDescription.myInteriorMass *= b;
	aDescription.mySegmentLength *= b;
	const s32 last = aDescription.GetPointCount() - 1;
	// Straight distance from the first to the last point; points in between do not count. A cable
	// with a single point has length 0, which leaves the stiffness unchanged.
	const f32 length = last > 0 ? (aDescription.myPoints[size_t(last)] - aDescription.myPoints[0]).Length() : 0.0f;
	// A zero resolution would divide by zero: the stiffness stays (and the
	// integrator refuses the wire).
	const f32 perResolution = aDescription.mySegmentLength != 0.0f ? length / aDescription.mySegmentLength : 0.0f;
	// Example for quality 3: segment length 0.8 has become 0.2, so a 20 unit cable gives
	// perResolution 100. With stiffness 1, l is 1 + 100 * 0.0005 = 1.05; the stiffness grows by 5
	// percent and the elastic limit by l squared, 1.1025.
	const f32 s = aDescription.myStiffness;
	f32 l = 1.0f;
	if (q == 3)
		l = 1.0f + perResolution * s * 0.0005f;
	else if (q == 2)
		l = 1.0f + perResolution * s * 0.00025f;
	else if (q == 0)
		l = 1.0f - perResolution * s * 0.000125f;
	aDescription.myStiffness *= l;
	aDescription.myElasticLimit *= l * l;
}

// Stamps this container as the wire's renderer, the mark by which RemoveWires later finds it.
// Returns the integrator's result, or -1 without an integrator.
s32 PL3D_CableContainer::InsertWire(TV3D_VerletWireDesc& aDescription)
{
	aDescription.myRenderer = this;
	return myIntegrator ? myIntegrator->InsertWire(aDescription) : -1;
}

// Clears this container's wires that belong to the given prop; wires of other renderers in the
// same integrator stay. A null owner clears nothing.
void PL3D_CableContainer::RemoveWires(const void* anOwnerProp)
{
	for (s32 i = 0; myIntegrator && anOwnerProp && i < myIntegrator->GetWireSlotCount(); ++i)
	{
		TV3D_VerletWire* wire = myIntegrator->GetWire(i);
		if (wire && wire->myRenderer == this && wire->myOwnerProp == anOwnerProp)
			wire->Clear();
	}
}

// Must run before the model is deleted. The integrator's wires are all told, whichever renderer
// they have.
void PL3D_CableContainer::DetachModel(QR_MainObject* aModel)
{
	for (s32 i = 0; myIntegrator && i < myIntegrator->GetWireSlotCount(); ++i)
		if (TV3D_VerletWire* wire = myIntegrator->GetWire(i))
			wire->DetachModel(aModel);
	// A cable still waiting for another prop keeps its point here free of the
	// model too: the model may go before that prop comes.
	for (TV3D_VerletWireDesc* description : myPending)
		for (TV3D_VerletAttachment* attachment : description->myAttachments)
			if (attachment && attachment->myModel == aModel)
			{
				attachment->myModel = nullptr;
				attachment->myBoneIndex = -1;
			}
}

// Selects by renderer alone, whatever prop owns the wire.
void PL3D_CableContainer::RemoveOwnerWires(TV3D_VerletRenderer* aRenderer)
{
	for (s32 i = 0; myIntegrator && i < myIntegrator->GetWireSlotCount(); ++i)
	{
		TV3D_VerletWire* wire = myIntegrator->GetWire(i);
		if (wire && wire->myRenderer == aRenderer)
			wire->Clear();
	}
}

void PL3D_CableContainer::BeginBatch()
{
	if (QR_Render* renderer = QR_Render::ourRenderer)
	{
		QR_RenderStates states;
		states.mySrcBlend = QR_BLEND_SRC_ALPHA;
		states.myDestBlend = QR_BLEND_INV_SRC_ALPHA;
		states.myBlendOverrideFlag = true;
		(void)renderer->SetRenderStates(states, QR_RENDERSTATES_BLEND);
		// The ribbons are world-space vertices with a normal.
		myShaderEntry = PL3D_BeginWorldSpaceVertices(0x59);
	}
	// Forces the first DrawWire of the batch to set its material, whatever an earlier batch left
	// behind.
	myCurrentMaterial = -1;
}

void PL3D_CableContainer::EndBatch()
{
	PL3D_EndWorldSpaceVertices(myShaderEntry);
	myShaderEntry = nullptr;
	myCurrentMaterial = -1;
}

// Fades the wire out over the last part of the view distance and picks its detail level. With view
// distance 400 and fade fraction 0.25 the fade starts at 300, so a wire at 350 gets alpha 127. The
// alpha is stored even when the result is -1.
s8 PL3D_CableContainer::GetVisibilityAt(TV3D_VerletWire& aWire, const f32 aCamera[3]) const
{
	// 3.
	const f32 d = (aWire.myCentre - QC_Vector3f(aCamera[0], aCamera[1], aCamera[2])).Length();
	const f32 fraction = std::clamp(ourFadeFraction, 0.0f, 1.0f);
	const f32 start = myViewDistance * (1.0f - fraction);
	// With a fade fraction of 0 the start equals the view distance; the 0.1 unit band then avoids
	// a division by zero.
	const f32 distance = myViewDistance > start ? myViewDistance : start + 0.1f;
	const f32 h = std::clamp((d - start) / (distance - start), 0.0f, 1.0f);
	const s32 alpha = s32((1.0f - h) * 255.0f);
	aWire.myAlpha = u8(alpha);
	// 4.
	if (alpha <= 9)
		return -1;
	// One level per 150 units, capped at 3: a wire at 350 gets level 2.
	return s8(std::min(s32(d * 0.006666667f), 3));
}

s8 PL3D_CableContainer::GetVisibility(TV3D_VerletWire& aWire)
{
	// 1.
	const QR_View* view = QR_View::ourCurrentView;
	s8 level = -1;
	if (QR_Render::ourRenderer && view)
	{
		// 2.
		const QC_Matrix44& m = view->myCullViewProjection;
		f32 clip[4];
		const QC_Vector3f& c = aWire.myCentre;
		// Transforms the centre as a row vector, with the translation in the matrix's fourth row,
		// into the clip position the sphere test takes.
		for (s32 k = 0; k < 4; ++k)
			clip[k] = c.x * m.m[0][k] + c.y * m.m[1][k] + c.z * m.m[2][k] + m.m[3][k];
		if (!view->myCamera.IsSphereCulled(clip, aWire.myRadius))
		{
			const f32 camera[3] = {view->myCamera.myWorldMatrix.m[3][0], view->myCamera.myWorldMatrix.m[3][1],
				view->myCamera.myWorldMatrix.m[3][2]};
			level = GetVisibilityAt(aWire, camera);
		}
	}
	// Written on each path, so a culled wire does not keep last frame's level; DrawWire skips
	// negative ones.
	aWire.myVisibility = level;
	return level;
}

// Draws each unbroken run of the wire as one triangle strip, two vertices per emitted point. A
// broken constraint missing from the list splits the wire into several strips.
s32 PL3D_CableContainer::DrawWire(TV3D_VerletWire& aWire)
{
	QR_Render* renderer = QR_Render::ourRenderer;
	const QR_View* view = QR_View::ourCurrentView;
	if (!renderer || !view || aWire.myVisibility < 0 || aWire.myAlpha < 10)
		return 0;
	const u32 color = (u32(aWire.myAlpha) << 24) | (myColor & 0x00FFFFFFu);
	// A material index outside the list falls back to the first material.
	const s32 material = aWire.myMaterial >= 0 && aWire.myMaterial < s32(myMaterials.size()) ? s32(aWire.myMaterial) : 0;
	if (material != myCurrentMaterial && material < s32(myMaterials.size()))
	{
		renderer->SetObjectConstants(myMaterials[size_t(material)], color, QR_Render::ourRendererTime, -1);
		myCurrentMaterial = material;
	}
	// The fourth row of the camera's world matrix is its position.
	const f32* eye = view->myCamera.myWorldMatrix.m[3];
	const QC_Vector3f toCamera = QC_Vector3f(eye[0], eye[1], eye[2]) - aWire.myCentre;
	// Level 0 uses each point, level 3 every fourth.
	const s32 step = s32(aWire.myVisibility) + 1;
	const s32 pointCount = s32(aWire.myPoints.size());
	const std::vector<TV3D_VerletConstraint>& constraints = aWire.myConstraints;
	// A run: consecutive constraints each starting where the one before ends.
	for (size_t c = 0; c < constraints.size();)
	{
		size_t end = c + 1;
		// Constraints 0-1, 1-2, 3-4 give two runs: points 0 to 2 and points 3 to 4. The points of
		// a run are taken as consecutive indices from its first one.
		while (end < constraints.size() && constraints[end].myPointA == constraints[end - 1].myPointB)
			++end;
		const s32 first = constraints[c].myPointA;
		const s32 count = s32(end - c) + 1;
		// Moved on before the checks below, because their continue would otherwise repeat the same
		// run endlessly.
		c = end;
		if (first < 0 || first + count > pointCount)
			continue;
		const QC_Vector3f along = aWire.myPoints[size_t(first + count - 1)].myPosition - aWire.myPoints[size_t(first)].myPosition;
		// Cross product of the run's chord and the direction to the camera, so the ribbon shows
		// its flat side. It is computed once per run and scaled to 0.05, which makes the ribbon
		// 0.1 units wide. A chord pointing straight at the camera gives a zero side and a ribbon
		// without width.
		QC_Vector3f side(along.y * toCamera.z - along.z * toCamera.y, along.z * toCamera.x - along.x * toCamera.z,
			along.x * toCamera.y - along.y * toCamera.x);
		const f32 length = side.Length();
		side = length > 0.0f ? side * (0.05f / length) : QC_Vector3f();
		// Every step-th point and always the last.
		std::vector<s32> emitted;
		for (s32 p = 0; p < count; p += step)
			emitted.push_back(first + p);
		// Keeps the ribbon's end on the wire's end: 10 points with step 4 emit 0, 4, 8 and then 9.
		if (emitted.back() != first + count - 1)
			emitted.push_back(first + count - 1);
		void* pointer = nullptr;
		const s32 vertexCount = s32(emitted.size()) * 2;
		if (!renderer->BeginPrimitives(QR_PRIM_TRIANGLE_STRIP, vertexCount, s32(sizeof(locCableVertex)), &pointer))
			continue;
		auto* vertices = static_cast<locCableVertex*>(pointer);
		f32 v = 0.0f;
		for (size_t e = 0; e < emitted.size(); ++e)
		{
			const QC_Vector3f& point = aWire.myPoints[size_t(emitted[e])].myPosition;
			for (s32 s = 0; s < 2; ++s)
			{
				locCableVertex& out = vertices[e * 2 + size_t(s)];
				const QC_Vector3f at = s == 0 ? point - side : point + side;
				out.myPosition[0] = at.x;
				out.myPosition[1] = at.y;
				out.myPosition[2] = at.z;
				out.myNormal[0] = 0.0f;
				out.myNormal[1] = 1.0f;
				out.myNormal[2] = 0.0f;
				out.myColor = color;
				out.myUV[0] = s == 0 ? 0.05f : 0.95f;
				out.myUV[1] = v;
			}
			// The texture advances per emitted point, not per unit of length, so a coarser level
			// shows fewer repeats along the wire.
			v += ourTextureRepeat;
		}
		renderer->EndPrimitives();
	}
	return 0;
}

// Sparks on the first break only: the flag is cleared here and further breaks do nothing while it
// stays so. The energy of 1 is what lets later ground contacts spark.
void PL3D_CableContainer::OnConstraintBroken(TV3D_VerletWire& aWire, s32 aPoint)
{
	if (aWire.myRendererFlag)
	{
		aWire.myRendererFlag = false;
		aWire.myContactEnergy = 1.0f;
		PrivSpark(aWire, aPoint);
	}
}

// Each contact sparks with a chance of a tenth of the energy, so 10 percent right after a break.
void PL3D_CableContainer::OnGroundContact(TV3D_VerletWire& aWire, s32 aPoint)
{
	// The thread's own sequence: the game's generator is not moved.
	thread_local QC_Rand15Sequence sequence;
	if (f32(sequence.Next()) / 32767.0f < aWire.myContactEnergy * 0.1f)
	{
		// Takes between 0 and 0.1 per spark (32767 * 3.051851e-6 is 0.1). Once the energy reaches
		// zero or less the test above can no longer pass, and the sparks end.
		aWire.myContactEnergy -= f32(sequence.Next()) * 3.051851e-6f;
		PrivSpark(aWire, aPoint);
	}
}

// Queues one spark part at the point's current position; only the translation row of the transform
// is set here.
void PL3D_CableContainer::PrivSpark(const TV3D_VerletWire& aWire, s32 aPoint) const
{
	// Without a spark effect (or a world to queue it with) there is none.
	if (!mySparkEffect || !PL3D_PhysPartQueue::ourQueue || aPoint < 0 || aPoint >= s32(aWire.myPoints.size()))
		return;
	const PL3D_PhysPartDefinition* model = mySparkEffect();
	if (!model)
		return;
	PL3D_RenderInstance record;
	const QC_Vector3f& at = aWire.myPoints[size_t(aPoint)].myPosition;
	record.myTransform[3][0] = at.x;
	record.myTransform[3][1] = at.y;
	record.myTransform[3][2] = at.z;
	record.myDeathKind = PL3D_RENDER_INSTANCE_PHYS_PART;
	record.myPart = model;
	PL3D_PhysPartQueue::ourQueue(record);
}
