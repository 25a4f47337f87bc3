#include "PL3D_CableContainer.h"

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
#include "TV3D_VerletIntegrator_StandIn.h"
#include "QR_TemplateObject.h"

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
	static_assert(sizeof(locCableVertex) == 36, "a cable vertex is 36 bytes");

	const char* const locWireSurface = "surfaces/game/wires.sur";
}

PL3D_CableContainer::~PL3D_CableContainer()
{
	for (QR_SurfaceInstance* material : myMaterials)
		delete material;
	for (TV3D_VerletWireDef* definition : myPending)
		delete definition;
}

bool PL3D_CableContainer::Init(TV3D_VerletIntegrator_StandIn* anIntegrator, const Ice* aCableData)
{
	myIntegrator = anIntegrator;
	ReadCables(aCableData);
	const Ice* materials = Ice::GetMember(aCableData, "myMaterials", Ice::FAIL_SILENT);
	const u32 count = Ice::GetNumMembers(materials, true);
	for (u32 i = 0; i < count; ++i)
	{
		const Ice* entry = Ice::GetMemberAtIndex(materials, i);
		const char* texture = Ice::GetMember(entry, "myTexture", Ice::FAIL_SILENT)
			? Ice::GetMemberValue(entry, "myTexture", Ice::FAIL_SILENT)
			: Ice::GetValue(entry);
		PrivMakeMaterial(texture);
	}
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
	myMaterials.push_back(material);
}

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
		if (pointCount == 0)
			continue;
		TV3D_VerletWireDef* definition = new TV3D_VerletWireDef();
		definition->myId = Ice::GetName(cable);
		definition->myMass = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myDefaultMass", cable);
		definition->myStiffness = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myStiffness", cable);
		definition->myResolution = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myResolution", cable);
		definition->myElasticLimit = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myElasticLimit", cable);
		definition->myMaterial = u16(Ice::GetMemberValueInt(Ice::FAIL_SILENT, "myMaterial", cable));
		definition->myPoints.assign(size_t(pointCount) * 3, 0.0f);
		definition->myPointValues.assign(pointCount, 0.0f);
		for (u32 p = 0; p < pointCount; ++p)
		{
			const Ice* point = Ice::GetMemberAtIndex(points, p);
			TV3D_VerletAttachment* attachment = new TV3D_VerletAttachment();
			const char* prop = Ice::GetMemberValue(point, "myPropName", Ice::FAIL_SILENT);
			const char* bone = Ice::GetMemberValue(point, "myBone", Ice::FAIL_SILENT);
			attachment->myPropName = prop ? prop : "";
			attachment->myPropNameHash = QC_HashString(attachment->myPropName.c_str());
			attachment->myBoneName = bone ? bone : "";
			definition->myAttachments.push_back(attachment);
		}
		myPending.push_back(definition);
	}
}

void PL3D_CableContainer::PrivInsertTestWires()
{
	if (!myIntegrator)
		return;
	auto insert = [this](const f32 aFrom[3], const f32 aTo[3], f32 aMass, f32 aStiffness, f32 aResolution,
					  u16 aMaterial, f32 anOuterValue) {
		TV3D_VerletWireDef definition;
		definition.myPoints.assign(aFrom, aFrom + 3);
		definition.myPoints.insert(definition.myPoints.end(), aTo, aTo + 3);
		definition.myPointValues = {0.0f, anOuterValue};
		definition.myMass = aMass;
		definition.myStiffness = aStiffness;
		definition.myResolution = aResolution;
		definition.myElasticLimit = 4.0f;
		definition.myMaterial = aMaterial;
		InsertWire(definition);
	};
	const f32 from[3] = {776.2f, 40.0f, 776.6f}, to[3] = {744.7f, 45.0f, 761.6f};
	insert(from, to, 0.5f, 1.02f, 0.8f, 0, 0.0f);
	for (s32 fan = 0; fan < 2; ++fan)
	{
		for (s32 k = 0; k < 20; ++k)
		{
			const f32 a = f32(k) * 0.3141592f;
			const f32 start[3] = {874.0f, 58.0f + 5.0f * f32(fan), 591.6f};
			const f32 end[3] = {874.0f + 30.0f * std::sin(a), 58.5f + 5.0f * f32(fan), 591.6f + 30.0f * std::cos(a)};
			insert(start, end, 0.4f, 1.0f, 0.75f, 1, fan == 0 ? 2.0f : 0.0f);
		}
	}
}

void PL3D_CableContainer::UpdateAttachments(u32 aNameHash, const char* aName, QR_MainObject* aModel)
{
	const bool byNameFlag = aName && *aName;
	for (s32 c = s32(myPending.size()) - 1; c >= 0; --c)
	{
		TV3D_VerletWireDef& definition = *myPending[size_t(c)];
		bool completeFlag = true;
		for (size_t p = 0; p < definition.myAttachments.size(); ++p)
		{
			TV3D_VerletAttachment& attachment = *definition.myAttachments[p];
			// 1.
			const bool matchFlag = !attachment.myBoneName.empty()
				&& (byNameFlag ? attachment.myPropName == aName : attachment.myPropNameHash == aNameHash);
			if (matchFlag && aModel)
			{
				// 2.
				attachment.myModel = aModel;
				s32 bone = aModel->GetBoneIndex(attachment.myBoneName.c_str());
				if (bone < 0)
				{
					QC_ERROR("Couldnt find wire connection WireID %i QRB : %s Child/Bone Name  : %s (bone that external "
							 "wire was attached to was removed from QRB probably)",
						s32(definition.myId), aModel->myTemplate && aModel->myTemplate->myName ? aModel->myTemplate->myName : "",
						attachment.myBoneName.c_str());
					bone = 0;
				}
				attachment.myBone = bone;
				attachment.myPropNameHash = u32(bone);
				attachment.myBoneName.clear();
				if (aModel->myBones && aModel->myTemplate && u32(bone) < aModel->myTemplate->myBoneCount)
				{
					const QC_Matrix44& matrix = aModel->myBones[bone].myMatrix;
					for (s32 k = 0; k < 3; ++k)
						definition.myPoints[p * 3 + size_t(k)] = matrix.m[3][k];
				}
			}
			if (!attachment.myBoneName.empty())
				completeFlag = false;
		}
		// 3.
		if (completeFlag)
		{
			PrivComplete(definition);
			InsertWire(definition);
			delete myPending[size_t(c)];
			myPending[size_t(c)] = myPending.back();
			myPending.pop_back();
		}
	}
}

void PL3D_CableContainer::PrivComplete(TV3D_VerletWireDef& aDefinition) const
{
	const u32 q = myWiresQuality;
	if (q == 1)
		return;
	const f32 b = q == 3 ? 0.25f : (q == 2 ? 0.5f : (q == 0 ? 2.0f : 1.0f));
	aDefinition.myMass *= b;
	aDefinition.myResolution *= b;
	const s32 last = aDefinition.GetPointCount() - 1;
	f32 length = 0.0f;
	if (last > 0)
	{
		f32 sum = 0.0f;
		for (s32 k = 0; k < 3; ++k)
		{
			const f32 d = aDefinition.myPoints[size_t(last * 3 + k)] - aDefinition.myPoints[size_t(k)];
			sum += d * d;
		}
		length = std::sqrt(sum);
	}
	// A zero resolution would divide by zero: the stiffness stays.
	const f32 perResolution = aDefinition.myResolution != 0.0f ? length / aDefinition.myResolution : 0.0f;
	const f32 s = aDefinition.myStiffness;
	f32 l = 1.0f;
	if (q == 3)
		l = 1.0f + perResolution * s * 0.0005f;
	else if (q == 2)
		l = 1.0f + perResolution * s * 0.00025f;
	else if (q == 0)
		l = 1.0f - perResolution * s * 0.000125f;
	aDefinition.myStiffness *= l;
	aDefinition.myElasticLimit *= l * l;
}

void PL3D_CableContainer::InsertWire(TV3D_VerletWireDef& aDefinition)
{
	aDefinition.myOwner = this;
	if (myIntegrator)
		myIntegrator->InsertWire(aDefinition);
}

void PL3D_CableContainer::RemoveWires(u32 anId)
{
	if (myIntegrator)
		myIntegrator->RemoveWires(this, anId);
}

void PL3D_CableContainer::DetachModel(QR_MainObject* aModel)
{
	if (myIntegrator)
		myIntegrator->ReleasePoints(aModel);
	// A cable still waiting for another prop keeps its point here free of the
	// model too: the model may go before that prop comes.
	for (TV3D_VerletWireDef* definition : myPending)
		for (auto& attachment : definition->myAttachments)
			if (attachment->myModel == aModel)
			{
				attachment->myModel = nullptr;
				attachment->myBone = -1;
			}
}

void PL3D_CableContainer::RemoveOwnerWires(TV3D_VerletRenderer* anOwner)
{
	if (myIntegrator)
		myIntegrator->ClearOwnerWires(anOwner);
}

void PL3D_CableContainer::BeginRender()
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
	myCurrentMaterial = -1;
}

void PL3D_CableContainer::EndRender()
{
	PL3D_EndWorldSpaceVertices(myShaderEntry);
	myShaderEntry = nullptr;
	myCurrentMaterial = -1;
}

u8 PL3D_CableContainer::GetWireLodAt(TV3D_VerletWire& aWire, const f32 aCamera[3]) const
{
	// 3.
	f32 sum = 0.0f;
	for (s32 k = 0; k < 3; ++k)
		sum += (aWire.myCentre[k] - aCamera[k]) * (aWire.myCentre[k] - aCamera[k]);
	const f32 d = std::sqrt(sum);
	const f32 fraction = std::clamp(ourFadeFraction, 0.0f, 1.0f);
	const f32 start = myViewDistance * (1.0f - fraction);
	const f32 distance = myViewDistance > start ? myViewDistance : start + 0.1f;
	const f32 h = std::clamp((d - start) / (distance - start), 0.0f, 1.0f);
	const s32 alpha = s32((1.0f - h) * 255.0f);
	aWire.myAlpha = u8(alpha);
	// 4.
	if (alpha <= 9)
		return 255;
	return u8(std::min(s32(d * 0.006666667f), 3));
}

u8 PL3D_CableContainer::GetWireLod(TV3D_VerletWire& aWire)
{
	// 1.
	const QR_View* view = QR_View::ourCurrentView;
	if (!QR_Render::ourRenderer || !view)
		return 255;
	// 2.
	const QC_Matrix44& m = view->myCullViewProjection;
	f32 clip[4];
	for (s32 k = 0; k < 4; ++k)
		clip[k] = aWire.myCentre[0] * m.m[0][k] + aWire.myCentre[1] * m.m[1][k] + aWire.myCentre[2] * m.m[2][k] + m.m[3][k];
	if (view->myCamera.IsSphereCulled(clip, aWire.myRadius))
		return 255;
	const f32 camera[3] = {view->myCamera.myWorldMatrix.m[3][0], view->myCamera.myWorldMatrix.m[3][1],
		view->myCamera.myWorldMatrix.m[3][2]};
	return GetWireLodAt(aWire, camera);
}

void PL3D_CableContainer::RenderWire(TV3D_VerletWire& aWire)
{
	QR_Render* renderer = QR_Render::ourRenderer;
	const QR_View* view = QR_View::ourCurrentView;
	// 255 is a negative level.
	if (!renderer || !view || aWire.myLod == 255 || !aWire.myVisibleFlag || aWire.myAlpha < 10)
		return;
	const u32 color = (u32(aWire.myAlpha) << 24) | (myColor & 0x00FFFFFFu);
	const s32 material = aWire.myMaterial < myMaterials.size() ? s32(aWire.myMaterial) : 0;
	if (material != myCurrentMaterial && material < s32(myMaterials.size()))
	{
		renderer->SetObjectConstants(myMaterials[size_t(material)], color, QR_Render::ourRendererTime, -1);
		myCurrentMaterial = material;
	}
	const f32* camera = view->myCamera.myWorldMatrix.m[3];
	const s32 step = s32(aWire.myLod) + 1;
	const s32 pointCount = s32(aWire.myPoints.size() / 3);
	for (const TV3D_VerletWire::Run& run : aWire.myRuns)
	{
		if (run.myCount <= 1 || run.myFirst < 0 || run.myFirst + run.myCount > pointCount)
			continue;
		const f32* first = &aWire.myPoints[size_t(run.myFirst) * 3];
		const f32* last = &aWire.myPoints[size_t(run.myFirst + run.myCount - 1) * 3];
		const f32 along[3] = {last[0] - first[0], last[1] - first[1], last[2] - first[2]};
		const f32 toCamera[3] = {camera[0] - aWire.myCentre[0], camera[1] - aWire.myCentre[1], camera[2] - aWire.myCentre[2]};
		f32 side[3] = {along[1] * toCamera[2] - along[2] * toCamera[1], along[2] * toCamera[0] - along[0] * toCamera[2],
			along[0] * toCamera[1] - along[1] * toCamera[0]};
		const f32 length = std::sqrt(side[0] * side[0] + side[1] * side[1] + side[2] * side[2]);
		for (f32& value : side)
			value = length > 0.0f ? value / length * 0.05f : 0.0f;
		// Every step-th point and always the last.
		std::vector<s32> emitted;
		for (s32 p = 0; p < run.myCount; p += step)
			emitted.push_back(run.myFirst + p);
		if (emitted.back() != run.myFirst + run.myCount - 1)
			emitted.push_back(run.myFirst + run.myCount - 1);
		void* pointer = nullptr;
		const s32 vertexCount = s32(emitted.size()) * 2;
		if (!renderer->BeginPrimitives(QR_PRIM_TRIANGLE_STRIP, vertexCount, s32(sizeof(locCableVertex)), &pointer))
			continue;
		auto* vertices = static_cast<locCableVertex*>(pointer);
		f32 v = 0.0f;
		for (size_t e = 0; e < emitted.size(); ++e)
		{
			const f32* point = &aWire.myPoints[size_t(emitted[e]) * 3];
			for (s32 s = 0; s < 2; ++s)
			{
				locCableVertex& out = vertices[e * 2 + size_t(s)];
				const f32 sign = s == 0 ? -1.0f : 1.0f;
				for (s32 k = 0; k < 3; ++k)
					out.myPosition[k] = point[k] + sign * side[k];
				out.myNormal[0] = 0.0f;
				out.myNormal[1] = 1.0f;
				out.myNormal[2] = 0.0f;
				out.myColor = color;
				out.myUV[0] = s == 0 ? 0.05f : 0.95f;
				out.myUV[1] = v;
			}
			v += ourTextureRepeat;
		}
		renderer->EndPrimitives();
	}
}

void PL3D_CableContainer::OnWireSnapped(TV3D_VerletWire& aWire, s32 /*aPoint*/)
{
	// Without a spark effect (the death effects are not built yet) a
	// snapped wire throws no sparks.
	if (aWire.mySnappedFlag)
	{
		aWire.mySnappedFlag = false;
		aWire.mySparkEnergy = 1.0f;
	}
}

void PL3D_CableContainer::UpdateSnappedWire(TV3D_VerletWire& aWire, s32 /*aPoint*/)
{
	// The thread's own sequence: the game's generator is not moved.
	thread_local QC_Rand15Sequence sequence;
	if (f32(sequence.Next()) / 32767.0f < aWire.mySparkEnergy * 0.1f)
		aWire.mySparkEnergy -= f32(sequence.Next()) * 3.051851e-6f;
}
