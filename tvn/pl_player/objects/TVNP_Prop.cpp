/*
 * Runs a map prop from placement to removal: its visual representation, collision shape, wires,
 * physics, constant sound and death effect. The constructor only stores the type and position;
 * Init creates the representation first, since tint, wires and physics all work on its model.
 * SetDamageState switches the animation and, on destruction, releases what hangs on the prop and
 * may queue a death object with the world. ApplyCrater lowers the prop with the ground, and
 * RemoveFromPlay hands the representation to the world to fade out. Wires refer to the prop and
 * its model, so they are detached before either goes.
 */
#include "TVNP_Prop.h"

#include "PL3D_CableContainer.h"
#include "PL3D_DeathObjects.h"
#include "PL3D_ModelDesc.h"
#include "PL3D_Rep.h"
#include "PL3D_RepDamage.h"
#include "PL3D_RepParts.h"
#include "PL3D_World.h"
#include "PLCO_Map.h"
#include "PLCO_MapOverlay.h"
#include "PLP_PhysPart.h"
#include "PLP_SoundSources.h"
#include "PLP_PhysRep.h"
#include "QC_Debug.h"
#include "QI_Time.h"
#include "QP_RigidBody.h"
#include "QR_MainObject.h"
#include "TVNO_PropType.h"
#include "TVNP_DeathEffect.h"
#include "TVNP_WireData.h"
#include "TV3D_VerletAttachment.h"
#include "TV3D_VerletIntegrator.h"
#include "TV3D_VerletWireDesc.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>

namespace
{
	// Clamps to 0..255 and drops the fraction: -3 gives 0, 127.9 gives 127 and 300 gives 255.
	u32 locByte(f32 aValue)
	{
		return aValue <= 0.0f ? 0u : (aValue >= 255.0f ? 255u : u32(aValue));
	}

	// A part of the representation breaks off with a physics group.
	bool locHasPhysicsParts(const PL3D_Rep& aRep)
	{
		if (!aRep.myWreckParts)
			return false;
		for (const PL3D_WreckFx* part : aRep.myWreckParts->myParts)
			if (part && !part->myPhysGroupName.empty())
				return true;
		return false;
	}

	// The death definitions handed to the world: the world's queue keeps
	// pointers to them until it makes the death objects, which may be after
	// the prop (and its death effect) is gone, so they live with the
	// program.
	std::deque<PL3D_DeathDefinition>& locDeathDefinitions()
	{
		// A deque because adding at its end leaves the existing elements where they are; a vector
		// would move them and break the pointers the world's queue holds.
		static std::deque<PL3D_DeathDefinition> ourDefinitions;
		return ourDefinitions;
	}
}

// The shape is null until PlaceShape sets it during Init, so a prop that is not initialised cannot
// be hit.
TVNP_Prop::TVNP_Prop(s32 anId, TVNO_PropType& aType, const char* aName, const QC_Vector3f& aPosition)
	: PLCO_Named<int>(anId)
	, TVNP_GameObject_Meshed(nullptr)
	, myType(aType)
	, myPropName(aName ? aName : "")
{
	myCollision.SetPosition(aPosition);
}

TVNP_Prop::~TVNP_Prop()
{
	// Needs myRep and its model to find the attachments, so it comes before the deletions below.
	DetachWires();
	delete myConstantSound;
	myConstantSound = nullptr;
	// The physical representation moves the model's bones: it goes first.
	delete myPhysRep;
	myPhysRep = nullptr;
	delete myDeathEffect;
	myDeathEffect = nullptr;
	delete myRep;
	myRep = nullptr;
}

// A state outside 0 to 3 gets the name of the undamaged state, "STND".
const char* TVNP_Prop::GetStateName(s32 aState)
{
	static const char* const names[] = { "STND", "HUR1", "HUR2", "HUR3" };
	return aState >= 0 && aState <= 3 ? names[aState] : names[0];
}

// Returns false when no representation could be made; the prop then has no shape, wires or sound.
// Deleting the old death effect and sound before making new ones, and creating the physics only
// when there is none, keeps a repeated call from leaking them.
bool TVNP_Prop::Init(const QC_Vector3f& aPosition, const QC_Matrix33& aRotation, const f32 (&aColour)[3], u8 anAlpha,
	const Ice* /*anInstance*/)
{
	// 1.
	myPhysModel = myType.GetPhysModel() ? myType.GetPhysModel() : "";
	myHasExternalAttachPointsFlag = false;
	myHasInternalWiresFlag = false;
	myFallOverRadius = myType.GetFallOverRadius();
	myDestructionSound = myType.GetDestructionSound();
	// 2. The representation.
	CreateRep(aPosition, aRotation);
	const char* model = myType.GetVisualModel();
	if (!myRep)
	{
		QC_ERROR("TVNP_Prop: Failed to create visual rep for prop %d of type %d (Model name: %s) at (%.1f, %.1f, %.1f)", GetName(),
			s32(myType.GetName()), model ? model : "", aPosition.x, aPosition.y, aPosition.z);
		return false;
	}
	// 3. The death effect (one that fails to read is none).
	delete myDeathEffect;
	myDeathEffect = TVNP_DeathEffect::Create(myType.GetData(), s32(myType.GetName()), false);
	// 4. Tint, physics, shape, place.
	if (myRep->myModel)
		myRep->myModel->myColor = (u32(anAlpha) << 24) | (locByte(aColour[0]) << 16) | (locByte(aColour[1]) << 8) | locByte(aColour[2]);
	InitWires();
	// Physics needs a named physics model and a reason: a wreck part with a physics group, or the
	// switch that makes all such props physical.
	if (!myPhysModel.empty() && !myPhysRep && (locHasPhysicsParts(*myRep) || ourPhysicalPropsFlag))
		myPhysRep = PLP_PhysRep::Create(myPhysModel.c_str(), myRep);
	PlaceShape(aPosition, aRotation);
	delete myConstantSound;
	myConstantSound = PLP_ConstantPropSoundSource::Create(myType.GetConstantSoundSource(), *this);
	if (myConstantSound)
		myConstantSound->Play();
	return true;
}

void TVNP_Prop::StopConstantSound()
{
	if (myConstantSound)
		myConstantSound->Stop();
}

// The shape belongs to the type and is shared by its props; just the transform is the prop's own.
// The height is remembered as the base from which ApplyCrater lowers the prop.
void TVNP_Prop::PlaceShape(const QC_Vector3f& aPosition, const QC_Matrix33& aRotation)
{
	myCollision.SetObject(PropTypeShape(myType));
	Place(aPosition, aRotation);
	myPlacementHeight = aPosition.y;
}

// Leaves myRep as it is when there is no world, no model name or already a representation; Init
// tells failure by a null myRep.
void TVNP_Prop::CreateRep(const QC_Vector3f& aPosition, const QC_Matrix33& aRotation)
{
	PL3D_World* world = PL3D_World::ourInstance;
	const char* model = myType.GetVisualModel();
	if (!world || !model || !model[0] || myRep)
		return;
	PL3D_ModelDesc desc;
	std::strncpy(desc.myModelFile, model, sizeof(desc.myModelFile) - 1);
	desc.myDataFlag = true;
	const f32 position[3] = { aPosition.x, aPosition.y, aPosition.z };
	myRep = world->CreateProp(desc, position, aRotation, nullptr);
}

// anEffectsFlag false gives the destroyed state without a death object. Other states change just
// the animation and the stored state, which the hit tests at the end of the file read.
void TVNP_Prop::SetDamageState(s32 aState, bool anEffectsFlag)
{
	if (myRep)
		PL3D_SetAnimationState(*myRep, GetStateName(aState), QI_Time::ourCurrentTime);
	if (aState == STATE_DESTROYED)
	{
		DetachWires();
		StopConstantSound();
		DetachEffects();
		if (anEffectsFlag && myRep)
			PlayDeathEffect(myDeathEffect, myRep);
	}
	myDamageState = aState;
}

// Takes the effect and representation as arguments and touches no prop, so any owner of the two
// can use it. All checks come before the definition is added, because definitions are never
// removed again.
void TVNP_Prop::PlayDeathEffect(const TVNP_DeathEffect* anEffect, const PL3D_Rep* aRep)
{
	PL3D_World* world = PL3D_World::ourInstance;
	const PL3D_PhysPartDefinition* model = anEffect ? anEffect->GetRandomModel() : nullptr;
	if (!world || !aRep || !aRep->myModel || !model || model->myModelFile.empty())
		return;
	PL3D_DeathDefinition& definition = locDeathDefinitions().emplace_back();
	std::snprintf(definition.myModelFile, sizeof(definition.myModelFile), "%s", model->myModelFile.c_str());
	definition.myLifeTime = model->myLifeTime;
	PL3D_RenderInstance request;
	// The transform is copied, so the death object stands where the model stood even if the
	// representation is gone when the queue is worked off.
	std::memcpy(request.myTransform, aRep->myModel->myMatrix.m, sizeof(request.myTransform));
	request.myDefinition = &definition;
	request.myDeathSound = s32(anEffect->GetRandomSound());
	(void)world->QueueDeathObject(request);
}

void TVNP_Prop::InitWires()
{
	PL3D_World* world = PL3D_World::ourInstance;
	// Kept so that DetachWires can later tell whether the world still has this same container.
	myWireSystem = world ? world->GetCableContainer() : nullptr;
	QR_MainObject* model = myRep ? myRep->myModel : nullptr;
	if (!myWireSystem || !model)
		return;
	const char* visual = myType.GetVisualModel() ? myType.GetVisualModel() : "";
	// 1. - 2.
	const TVNP_WireData data = TVNP_WireData::Read(myType.GetWire(), visual);
	myHasExternalAttachPointsFlag = data.myExternalFlag;
	myHasInternalWiresFlag = data.myInternalFlag;
	// The nodes' places as the model stands now.
	if (!data.myWires.empty())
		model->Update(model->myMatrix, false);
	bool okFlag = true;
	for (const TVNP_WireData::Wire& wire : data.myWires)
	{
		TV3D_VerletWireDesc description;
		description.myOwnerProp = this;
		description.myUserWord = u32(GetName());
		for (const std::string& node : wire.myPoints)
		{
			const s32 bone = model->GetBoneIndex(node.c_str());
			QC_Matrix44 matrix;
			if (bone < 0 || !model->GetBoneMatrix(bone, matrix))
			{
				QC_ERROR("Wires not ok: %s", visual);
				// One missing node ends the whole loop: this wire and those after it are not made,
				// while wires already inserted stay.
				okFlag = false;
				break;
			}
			TV3D_VerletAttachment* attachment = new TV3D_VerletAttachment();
			attachment->myModel = model;
			attachment->myBoneIndex = bone;
			attachment->myPropName = myPropName;
			attachment->myBoneName = node;
			description.AddPoint(QC_Vector3f(matrix.m[3][0], matrix.m[3][1], matrix.m[3][2]), 0.0f, attachment);
		}
		if (!okFlag)
			break;
		// A division count of 0 or coincident ends give no segment length:
		// the integrator refuses the wire with its line.
		const f32 length = (description.myPoints.back() - description.myPoints.front()).Length();
		// The straight distance between the first and last point, shared out over the divisions:
		// ends 12 units apart with 6 divisions give segments of 2.
		description.mySegmentLength = length / wire.myDivisions;
		description.myStiffness = wire.myStiffness;
		description.myElasticLimit = wire.myElasticLimit;
		description.myInteriorMass = wire.myMass;
		description.myMaterial = s16(wire.myMaterial);
		(void)myWireSystem->InsertWire(description);
	}
	// 3.
	if (myHasExternalAttachPointsFlag || myHasInternalWiresFlag)
		myWireSystem->UpdateAttachments(u32(GetName()), myPropName.c_str(), model);
}

// The stored container is used only if the current world still reports the same one; otherwise the
// pointer may be stale. The prop's own wires are removed, then whatever else is attached to its
// model is let go.
void TVNP_Prop::DetachWires()
{
	if (!myWireSystem || PL3D_World::ourInstance == nullptr || PL3D_World::ourInstance->GetCableContainer() != myWireSystem)
		return;
	if (myHasInternalWiresFlag)
		myWireSystem->RemoveWires(this);
	if (myRep && myRep->myModel)
		myWireSystem->DetachModel(myRep->myModel);
}

// True for a visible prop whose main body is still fixed until hit and lies within the radius; a
// prop without physics is never thrown.
bool TVNP_Prop::IsThrownByCrater(const QC_Vector3f& aCentre, f32 aRadius) const
{
	if (!myRep || !myRep->IsVisibleFlag() || !myPhysRep)
		return false;
	const QP_RigidBody* body = myPhysRep->GetMainBody();
	return body && body->IsFixedUntilHit() && body->IsWithinDistance(aCentre, aRadius);
}

f32 TVNP_Prop::GetRepRadius() const
{
	return myRep && myRep->myModel ? myRep->myModel->GetBoundingRadius(false) : 0.0f;
}

void TVNP_Prop::ApplyCrater(const PLCO_MapOverlay& aCrater)
{
	const PLCO_Map* map = PLCO_Map::GetInstance();
	if (myType.DoesNotMoveDown() || !myRep || !map)
		return;
	// First and last column and row, both inclusive: first column 10 with width 4 ends at 13.
	const s32 rect[4] = { aCrater.myFirstColumn, aCrater.myFirstRow, aCrater.myFirstColumn + aCrater.myWidth - 1,
		aCrater.myFirstRow + aCrater.myHeight - 1 };
	const f32 depth = map->GetDeformationDepth(myCollision.GetPosition(), GetRepRadius(), rect, myFallOverRadius > 0.0f ? &myCollision : nullptr);
	// Measured from the placement height, not the present one: placed at 50 with a depth of 2 the
	// prop goes to 48, and a second call with the same depth leaves it at 48.
	const f32 aNewGroundY = myPlacementHeight - depth;
	const f32 change = aNewGroundY - myPlacementHeight;
	// Small changes either way are ignored, which spares the wires, sound and physics an update.
	if (change < ourMinHeightChange && change > -ourMinHeightChange)
		return;
	QC_Vector3f position = myCollision.GetPosition();
	position.y = aNewGroundY;
	myCollision.SetPosition(position);
	const f32 moved[3] = { position.x, position.y, position.z };
	myRep->SetPosition(moved);
	// The wires wake to follow the prop.
	TV3D_VerletIntegrator::ourWakeCounter = 6;
	PLP_ConstantPropSoundSource::SetPosition(myConstantSound, position.x, position.y, position.z);
	if (myPhysRep && myRep->myModel)
	{
		// The rotation comes from the model's matrix, while the new position is written in here,
		// so the pose does not depend on the matrix already showing the move.
		QC_Matrix44 pose = myRep->myModel->myMatrix;
		pose.m[3][0] = position.x;
		pose.m[3][1] = position.y;
		pose.m[3][2] = position.z;
		myPhysRep->TeleportMainPart(pose);
	}
}

// The wires go first, while the model is still known, and the physics goes before the fade so that
// it no longer moves the model's bones.
void TVNP_Prop::RemoveFromPlay()
{
	DetachWires();
	StopConstantSound();
	DetachEffects();
	delete myPhysRep;
	myPhysRep = nullptr;
	if (!myRep)
		return;
	// The world deletes it when the fade ends.
	(void)myRep->FadeOut(true, 1.0f);
	// Ownership has passed to the world; the null pointer keeps the destructor from deleting the
	// representation a second time.
	myRep = nullptr;
}

// A destroyed prop lets segments through although its shape stays set; the two tests below follow
// the same rule and have to agree with this one.
bool TVNP_Prop::IntersectSegment(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, QC_Vector3f& aHit, QC_Vector3f& aNormal) const
{
	return myDamageState != STATE_DESTROYED && TVNP_GameObject_Meshed::IntersectSegment(aStart, anEnd, aHit, aNormal);
}

bool TVNP_Prop::IntersectRay(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, QC_Vector3f& aHit, QC_Vector3f& aNormal, u32& aMaterial,
	u32 aFlags) const
{
	return myDamageState != STATE_DESTROYED && TVNP_GameObject_Meshed::IntersectRay(aStart, anEnd, aHit, aNormal, aMaterial, aFlags);
}

bool TVNP_Prop::IsSegmentBlocked(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, u32 aFlags) const
{
	return myDamageState != STATE_DESTROYED && TVNP_GameObject_Meshed::IsSegmentBlocked(aStart, anEnd, aFlags);
}
