#include "TVNP_Prop.h"

#include "Ice.h"
#include "PL3D_CableContainer.h"
#include "PL3D_ModelDesc.h"
#include "PL3D_Rep.h"
#include "PL3D_RepDamage.h"
#include "PL3D_World.h"
#include "PLCO_Map.h"
#include "PLCO_MapOverlay.h"
#include "QC_Debug.h"
#include "QI_Time.h"
#include "QR_MainObject.h"
#include "TVNO_PropType.h"

#include <cstring>

namespace
{
	u32 locByte(f32 aValue)
	{
		return aValue <= 0.0f ? 0u : (aValue >= 255.0f ? 255u : u32(aValue));
	}

}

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
	DetachWires();
	delete myRep;
	myRep = nullptr;
}

const char* TVNP_Prop::GetStateName(s32 aState)
{
	static const char* const names[] = { "STND", "HUR1", "HUR2", "HUR3" };
	return aState >= 0 && aState <= 3 ? names[aState] : names[0];
}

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
	// 4. Tint, shape, place.
	if (myRep->myModel)
		myRep->myModel->myColor = (u32(anAlpha) << 24) | (locByte(aColour[0]) << 16) | (locByte(aColour[1]) << 8) | locByte(aColour[2]);
	PlaceShape(aPosition, aRotation);
	InitWires();
	return true;
}

void TVNP_Prop::PlaceShape(const QC_Vector3f& aPosition, const QC_Matrix33& aRotation)
{
	myCollision.SetObject(PropTypeShape(myType));
	Place(aPosition, aRotation);
	myPlacementHeight = aPosition.y;
}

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

void TVNP_Prop::SetDamageState(s32 aState, bool /*anEffectsFlag*/)
{
	if (myRep)
		PL3D_SetAnimationState(*myRep, GetStateName(aState), QI_Time::ourCurrentTime);
	if (aState == STATE_DESTROYED)
	{
		DetachWires();
		DetachEffects();
	}
	myDamageState = aState;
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
	const s32 rect[4] = { aCrater.myFirstColumn, aCrater.myFirstRow, aCrater.myFirstColumn + aCrater.myWidth - 1,
		aCrater.myFirstRow + aCrater.myHeight - 1 };
	const f32 depth = map->GetDeformationDepth(myCollision.GetPosition(), GetRepRadius(), rect, myFallOverRadius > 0.0f ? &myCollision : nullptr);
	const f32 aNewGroundY = myPlacementHeight - depth;
	const f32 change = aNewGroundY - myPlacementHeight;
	if (change < ourMinHeightChange && change > -ourMinHeightChange)
		return;
	QC_Vector3f position = myCollision.GetPosition();
	position.y = aNewGroundY;
	myCollision.SetPosition(position);
	const f32 moved[3] = { position.x, position.y, position.z };
	myRep->SetPosition(moved);
}

void TVNP_Prop::RemoveFromPlay()
{
	// The world deletes the model when its fade ends: no cable may keep it.
	DetachWires();
	DetachEffects();
	if (!myRep)
		return;
	// The world deletes it when the fade ends.
	(void)myRep->FadeOut(true, 1.0f);
	myRep = nullptr;
}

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

// --- Cables: the prop's registration with the world's cable container ---

void TVNP_Prop::InitWires()
{
	PL3D_World* world = PL3D_World::ourInstance;
	PL3D_CableContainer* cables = world ? world->GetCableContainer() : nullptr;
	const Ice* exports = Ice::GetMember(myType.GetWire(), "myExports", Ice::FAIL_SILENT);
	if (!cables || !exports)
		return;
	// 1. External attach points.
	const Ice* points = Ice::GetMember(exports, "myAttachPoints", Ice::FAIL_SILENT);
	const u32 pointCount = Ice::GetNumMembers(points, true);
	for (u32 i = 0; i < pointCount && !myHasExternalAttachPointsFlag; ++i)
		myHasExternalAttachPointsFlag = Ice::GetMemberValueInt(Ice::FAIL_SILENT, "myExternalFlag", Ice::GetMemberAtIndex(points, i)) != 0;
	// 2. Internal wires: the verlet wire system they go to is the
	// atmosphere's stand-in, which strings none.
	myHasInternalWiresFlag = Ice::GetNumMembers(Ice::GetMember(exports, "myInternalWires", Ice::FAIL_SILENT), true) > 0;
	// 3. Cables of other props may hang on this one's model.
	if ((myHasExternalAttachPointsFlag || myHasInternalWiresFlag) && myRep && myRep->myModel)
		cables->UpdateAttachments(u32(GetName()), myPropName.c_str(), myRep->myModel);
}

void TVNP_Prop::DetachWires()
{
	PL3D_World* world = PL3D_World::ourInstance;
	PL3D_CableContainer* cables = world ? world->GetCableContainer() : nullptr;
	if (cables && myRep && myRep->myModel && (myHasExternalAttachPointsFlag || myHasInternalWiresFlag))
		cables->DetachModel(myRep->myModel);
}
