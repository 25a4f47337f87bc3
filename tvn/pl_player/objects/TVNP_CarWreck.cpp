/*
 * Runs the timed collapse of a crushed prop and the parts that set it off. A part that a vehicle
 * overlaps is knocked over, leaves the wreck's list and calls Start; UpdateWreck then compares the
 * game clock with the start time and reports the hurt states through the callback. Notify is the
 * other way in, for a wreck that is struck directly. The wreck and its parts point at each other,
 * but the wreck deletes neither its parts nor the prop.
 */
#include "TVNP_CarWreck.h"

#include "PL3D_Rep.h"
#include "PL3D_RepDamage.h"
#include "PLCO_Map.h"
#include "PLCO_UnitType.h"
#include "PLP_Unit.h"
#include "QI_Time.h"
#include "QR_MainObject.h"
#include "QR_TemplateObject.h"
#include "TVNO_CollisionInstance.h"
#include "TVNO_PropType.h"
#include "TVNP_Prop.h"

#include <algorithm>

namespace
{
	// Half the height of the vertical crush segment through a part.
	constexpr f32 locCrushReach = 5.0f;
}

TVNP_CarWreck* TVNP_CarWreck::Create(TVNP_Prop* aProp, const PropDamaged& aPropDamaged)
{
	// The constructor dereferences the model without a test, so this check has to come first.
	if (!aProp || !aProp->GetModel())
		return nullptr;
	return new TVNP_CarWreck(*aProp, aPropDamaged);
}

TVNP_CarWreck::TVNP_CarWreck(TVNP_Prop& aProp, const PropDamaged& aPropDamaged)
	: myProp(&aProp)
	, myTimeToSecondState(aProp.GetType().GetTimeToSecondHurtState())
	, myTimeToThirdState(aProp.GetType().GetTimeToThirdHurtState())
	, myPropDamaged(aPropDamaged)
{
	// The representation starts whole.
	PL3D_Rep& rep = *aProp.GetModel();
	PL3D_SetAnimationState(rep, "HUR0", QI_Time::ourCurrentTime);
	PL3D_SetAnimationState(rep, "STND", QI_Time::ourCurrentTime);
}

void TVNP_CarWreck::Start()
{
	// Further crushed parts call this too; the test keeps them from restarting the clock of a
	// running collapse.
	if (myStartedFlag || myFinishedFlag || !myProp->GetModel())
		return;
	myStartedFlag = true;
	myStartTime = QI_Time::ourCurrentTime;
}

void TVNP_CarWreck::RemovePart(TVNP_CarWreckPart* aPart)
{
	// Only the list entry goes, the part itself lives on. A part that is no longer listed is
	// ignored, so it may be struck more than once.
	const auto found = std::find(myParts.begin(), myParts.end(), aPart);
	if (found != myParts.end())
		myParts.erase(found);
}

void TVNP_CarWreck::PrivDestroy()
{
	if (myPropDamaged)
		myPropDamaged(myProp->GetName(), TVNP_Prop::STATE_DESTROYED, true);
	if (PLCO_Map* map = PLCO_Map::GetInstance())
	{
		for (const PLCO_Map::PropGroundObject& entry : map->GetPropGroundObjects())
		{
			// Ground objects are matched to the prop by its id; the first match ends the search.
			if (s32(entry.myInstanceId) == myProp->GetName())
			{
				map->RemoveGroundObject(entry.myObject);
				break;
			}
		}
	}
}

bool TVNP_CarWreck::UpdateWreck()
{
	// 1.
	if (myFinishedFlag)
		return false;
	if (!myStartedFlag)
		return true;
	const f32 now = QI_Time::ourCurrentTime;
	// 2.
	if (!mySecondStateFlag && now > myStartTime + myTimeToSecondState)
	{
		mySecondStateFlag = true;
		if (myPropDamaged)
			myPropDamaged(myProp->GetName(), TVNP_Prop::STATE_HURT2, true);
		return true;
	}
	// 3.
	if (now > myStartTime + myTimeToThirdState)
	{
		PrivDestroy();
		myStartedFlag = false;
		return false;
	}
	return true;
}

void TVNP_CarWreck::Notify()
{
	// A started wreck ends at the next update.
	if (myStartedFlag)
		myStartTime = QI_Time::ourCurrentTime - myTimeToThirdState;
	else if (!myFinishedFlag && myProp->GetModel())
	{
		// An idle wreck skips the timer and is destroyed here; the finished flag makes the next
		// UpdateWreck return false and blocks any later Start.
		PrivDestroy();
		myFinishedFlag = true;
		myStartTime = QI_Time::ourCurrentTime - myTimeToThirdState;
	}
}

TVNP_CarWreckPart* TVNP_CarWreckPart::Create(TVNP_CarWreck& aWreck, TVNP_Prop& anOwner, const char* anAnimatedNode, const char* aPositionNode,
	const QC_Matrix33& anElementRotation, f32 aHalfLength)
{
	s32 position = -1;
	s32 animated = -1;
	// The names go in with the animated node first, but the indices come out with the position
	// node first. Both are s32, so the compiler would not notice a swap.
	if (!PrivFindNodes(anOwner, anAnimatedNode, aPositionNode, position, animated))
		return nullptr;
	return new TVNP_CarWreckPart(aWreck, anOwner, position, animated, anElementRotation, aHalfLength);
}

TVNP_CarWreckPart::TVNP_CarWreckPart(TVNP_CarWreck& aWreck, TVNP_Prop& anOwner, s32 aPositionNode, s32 anAnimatedNode,
	const QC_Matrix33& anElementRotation, f32 aHalfLength)
	: TVNP_Fence(anOwner, aPositionNode, anAnimatedNode, anElementRotation, aHalfLength)
	, myWreck(&aWreck)
{
}

void TVNP_CarWreckPart::KnockOver(const QC_Vector3f& /*aFrom*/, f32 /*aSpeed*/, f32 /*aDelay*/)
{
	// Leaving the list and starting the wreck come before the model test, so a part without an
	// animated node still sets off the collapse. The push arguments are unused because no fall
	// follows.
	myWreck->RemovePart(this);
	myWreck->Start();
	PL3D_Rep* rep = myOwner.GetModel();
	if (rep && rep->myModel && myAnimatedNode >= 0)
	{
		(void)rep->myModel->PlayAnimationAtTime(QR_MakeAnimationId("HUR1"), QI_Time::ourCurrentTime, myAnimatedNode, false, true);
		rep->myModel->ClearBoneOverride(myAnimatedNode);
	}
}

void TVNP_CarWreckPart::KnockOverByBlast(const QC_Vector3f& /*aFrom*/, f32 /*aSpeed*/, f32 /*aDelay*/)
{
	// Unlike KnockOver, this does not start the collapse.
	myWreck->RemovePart(this);
	myDetachedFlag = true;
}

bool TVNP_CarWreckPart::OverlapsUnit(const PLP_Unit& aUnit) const
{
	// Only vehicles crush wrecks.
	if (!aUnit.myUnitType || aUnit.myUnitType->GetKind() == KIND_INFANTRY || !aUnit.myUnitType->GetCollision().GetObject())
		return false;
	TVNO_CollisionInstance shape(aUnit.myUnitType->GetCollision());
	shape.SetTransform(*aUnit.GetOrientation());
	shape.SetPosition(*aUnit.GetPosition());
	// The segment runs 5 units up and down from the part: at height 2 it reaches from 7 to -3, so
	// a vehicle's shape need not touch the part's exact position.
	return shape.ContainsPoint(myPosition + QC_Vector3f(0.0f, locCrushReach, 0.0f), myPosition - QC_Vector3f(0.0f, locCrushReach, 0.0f));
}
