/*
 * Carries a unit's call for a support weapon from the accepted target to the recharge. A
 * deployable ability keeps its target and goes Pending on activation, Update places the deployable
 * once the unit is ready, and EndProcessing deals the direct damage, fires and starts the
 * recharge; any other fires within the area or unit activation. The deployable is held by object
 * id, -1 for none, and looked up again in the game's container when needed. Its destruction comes
 * back through DeployableDestroyed and ends the processing in the same way as an order does.
 */
#include "TVNG_SupportAbility.h"

#include "Ice.h"
#include "PLCO_PersistentDynamicMember.h"
#include "PLG_DeployableContainer.h"
#include "PLG_Game.h"
#include "PLG_ObjectGrid.h"
#include "PLG_Player.h"
#include "PLG_Unit.h"
#include "PLG_UnitOrderParts.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "TVNG_Deployable.h"
#include "TVNG_GameObject_Destroyable.h"
#include "TVNG_GameObject_DestroyableContainer.h"
#include "TVNO_NavMeshManager.h"

#include <cmath>

namespace
{
	// A heading that asks the mover for no final heading.
	constexpr f32 locNoHeading = 100.0f;
	// The unit deploys once it stands this close to its target (x-z).
	constexpr f32 locDeployDistanceSquared = 16.0f;
	// A prop approach point lies this far outside the blocked area.
	constexpr f32 locApproachOffset = 0.1f;
	// The walk back from a blocked prop towards the unit, in steps.
	constexpr f32 locApproachStep = 0.5f;
	// 200 steps of 0.5 search up to 100 units from the prop; after that the approach falls back to
	// the unit's own position.
	constexpr s32 locMaxApproachSteps = 200;

	// The direction for targets that bring none of their own: a unit, a building or a prop.
	const QC_Vector3f locForward(0.0f, 0.0f, 1.0f);

	// Null while no game exists, so callers test it, also on the way through the destructor.
	PLG_DeployableContainer* locDeployables()
	{
		PLG_Game* game = PLG_Game::GetCurrent();
		return game ? &game->GetDeployables() : nullptr;
	}

	// Height is left out, so a slope does not keep a unit from counting as near. Offsets of 3 and
	// 2 give 13, below the limit of 16; 4 and 0 give exactly 16, which is not near enough.
	f32 locDistanceSquaredXZ(const QC_Vector3f& anA, const QC_Vector3f& aB)
	{
		const f32 dx = anA.x - aB.x;
		const f32 dz = anA.z - aB.z;
		return dx * dx + dz * dz;
	}
}

TVNG_AbstractAbility* TVNG_SupportAbility::Create(PLG_Unit& aUnit, const Ice* aData)
{
	TVNG_SupportAbility* ability = PrivMake<TVNG_SupportAbility>(aUnit, aData);
	if (!ability)
		return nullptr;
	const char* name = Ice::GetMemberValue(aData, "mySupportName", Ice::FAIL_LOG);
	ability->mySupportName = name ? name : "";
	ability->mySupportNameHash = QC_HashString(ability->mySupportName.GetText());
	ability->mySupportLevel = Ice::GetMemberValueInt(Ice::FAIL_LOG, "mySupportLevel", aData);
	ability->myAgentDirectDamage = Ice::GetMemberValueFloat(Ice::FAIL_LOG, "myAgentDirectDamage", aData);
	ability->myIsDeployMovementNeededFlag = Ice::GetMemberValueInt(Ice::FAIL_LOG, "myIsDeployMovementNeededFlag", aData) != 0 ? 1 : 0;
	// Points into the unit's data and is not owned: the data must outlive the ability.
	ability->myDeployable = Ice::GetMember(aData, "myDeployable", Ice::FAIL_LOG);
	if (ability->myFlags[CAN_TARGET_BUILDING] && ability->myIsDeployMovementNeededFlag && aUnit.GetUnitType() != META_INFANTRY)
	{
		// The ability is kept, but without the walk: the deployable is then placed at the target
		// position by the next Update.
		QC_ERROR("Only infantry can target buildings if movement is needed");
		ability->myIsDeployMovementNeededFlag = 0;
	}
	return ability;
}

TVNG_SupportAbility::TVNG_SupportAbility(PLG_Unit& aUnit)
	: TVNG_AbstractAbility(aUnit)
	, mySupportNameHash(0)
	, mySupportLevel(0)
	, myAgentDirectDamage(0.0f)
	, myTargetPosition(0.0f, 0.0f, 0.0f)
	, myDirection(locForward)
	, myDeployableId(-1)
	, myBuildingTarget(-1)
	, myIsDeployMovementNeededFlag(0)
	, myPropTarget(-1)
	, myDeployable(nullptr)
{
}

TVNG_SupportAbility::~TVNG_SupportAbility()
{
	PrivRemoveDeployable();
}

// ---------------------------------------------------------------------------
// Activations

bool TVNG_SupportAbility::Activate(const QC_Vector3f& aPosition, const QC_Vector3f& aDirection)
{
	if (!IsAreaTargetAllowed(aPosition))
		return false;
	return PrivActivateAt(aPosition, aDirection);
}

bool TVNG_SupportAbility::Activate(PLG_Unit& aTarget)
{
	if (!IsUnitTargetAllowed(aTarget))
		return false;
	// The position is taken now; the target unit is not followed if it moves on afterwards.
	return PrivActivateAt(aTarget.myPosition, locForward);
}

bool TVNG_SupportAbility::PrivActivateAt(const QC_Vector3f& aPosition, const QC_Vector3f& aDirection)
{
	// An area order replaces a building or prop target, so EndProcessing has no object left to
	// damage directly.
	myBuildingTarget = -1;
	myPropTarget = -1;
	// True although nothing starts: false is kept for a target that is not allowed. Pending is let
	// through so that a new order can move the target before the deployable is placed.
	if (myState != READY && myState != PENDING)
		return true;
	if (!myFlags[IS_DEPLOYABLE])
	{
		PrivFire(aPosition, aDirection, true);
		StartRecharge();
		return true;
	}
	myTargetPosition = aPosition;
	myDirection = aDirection;
	if (myIsDeployMovementNeededFlag)
	{
		PLG_OrderMover* mover = myUnit.GetOrderMover();
		(void)myUnit.ClearOrderQueue();
		(void)myUnit.PrepareForMove(aPosition);
		// Without a mover, or when it refuses the move, the state stays as it was, so a Ready
		// ability does not go Pending for a walk that never began.
		if (!mover || !mover->MoveToPosition(aPosition, locNoHeading, 0.0f, false, PLG_Unit::NO_PATH_TYPE))
			return true;
	}
	PrivPendOrReady();
	return true;
}

bool TVNG_SupportAbility::Activate(PLG_OrderBuilding& aBuilding)
{
	if (!TVNG_AbstractAbility::Activate(aBuilding))
		return false;
	myBuildingTarget = aBuilding.GetBuildingId();
	myPropTarget = -1;
	if (myState != READY || !myFlags[IS_DEPLOYABLE])
		return true;
	const TVNO_GameObject* object = aBuilding.GetBuildingObject();
	myTargetPosition = *object->GetPosition();
	myDirection = locForward;
	if (myIsDeployMovementNeededFlag)
	{
		PLG_OrderMover* mover = myUnit.GetOrderMover();
		if (!mover)
			return true;
		const QC_Vector3f access = aBuilding.GetAccessPoint(myUnit.myPosition);
		QC_Vector3f target;
		// The mover's real goal replaces the building's position, because Update measures the
		// distance to myTargetPosition and the building's centre may lie too far from any place
		// where the unit can stand. The weapon is later fired at this point too.
		if (mover->MoveToPosition(access, locNoHeading, 0.0f, false, PLG_Unit::NO_PATH_TYPE) && mover->GetMoveTarget(target))
			myTargetPosition = target;
	}
	PrivPendOrReady();
	return true;
}

bool TVNG_SupportAbility::Activate(TVNG_GameObject_Destroyable& aProp)
{
	if (!TVNG_AbstractAbility::Activate(aProp))
		return false;
	// A prop order comes from a client: it acts only on a Ready ability.
	if (myState != READY)
		return true;
	myBuildingTarget = -1;
	myPropTarget = s32(aProp.GetObjectId());
	PLG_OrderMover* mover = myUnit.GetOrderMover();
	if (!mover)
	{
		QC_ERROR("No mover found for unit id %d.", s32(myUnit.GetUnitId()));
		return true;
	}
	const QC_Vector3f approach = PrivPropApproach(*aProp.GetPosition(), mover->GetPathType());
	myDirection = locForward;
	QC_Vector3f target;
	const bool acceptedFlag = mover->MoveToPosition(approach, 0.0f, 0.0f, false, PLG_Unit::NO_PATH_TYPE);
	if (acceptedFlag && mover->GetMoveTarget(target))
		myTargetPosition = target;
	if (PrivOwnerRecord())
		PrivBecomePending();
	else if (acceptedFlag)
		myState = READY;
	return true;
}

QC_Vector3f TVNG_SupportAbility::PrivPropApproach(const QC_Vector3f& aPropPosition, s32 aPathType) const
{
	const TVNO_NavMeshManager* meshes = TVNO_NavMeshManager::GetInstance();
	// Without a mesh for this path type nothing can be tested, and a free prop position needs no
	// detour: both give the prop's own position.
	if (!meshes || !meshes->HasLayer(aPathType) || meshes->IsPositionFree(aPropPosition, aPathType))
		return aPropPosition;
	// Walks from the prop towards the unit to the first free point, then a
	// little further out.
	QC_Vector3f offset(myUnit.myPosition.x - aPropPosition.x, 0.0f, myUnit.myPosition.z - aPropPosition.z);
	const f32 lengthSquared = offset.x * offset.x + offset.z * offset.z;
	// Closer than 0.1 there is no usable direction, and the division below would be by almost
	// zero.
	if (lengthSquared < 0.01f)
		return aPropPosition;
	const f32 length = std::sqrt(lengthSquared);
	offset.x /= length;
	offset.z /= length;
	QC_Vector3f point = aPropPosition;
	for (s32 i = 1; i <= locMaxApproachSteps && f32(i) * locApproachStep < length; ++i)
	{
		// The offset is part of the tested point. With the area blocked up to 1.2 from the prop,
		// the points at 0.6 and 1.1 fail and the one at 1.6 is returned.
		const f32 along = f32(i) * locApproachStep + locApproachOffset;
		point.Set(aPropPosition.x + offset.x * along, aPropPosition.y, aPropPosition.z + offset.z * along);
		if (meshes->IsPositionFree(point, aPathType))
		{
			PLG_Game* game = PLG_Game::GetCurrent();
			// The walk kept the prop's height; the point found gets the height of the ground or
			// object top there.
			if (game)
				point.y = game->GetObjectGrid().GetHighestTop(point, 0.0f);
			return point;
		}
	}
	// No free point on the line: the unit's own position is the goal.
	return myUnit.myPosition;
}

void TVNG_SupportAbility::PrivPendOrReady()
{
	// Without the owner's record PrivFire could do nothing, so the ability does not start waiting
	// to deploy.
	if (PrivOwnerRecord())
		PrivBecomePending();
	else
		myState = READY;
}

// ---------------------------------------------------------------------------
// Deploying and firing

void TVNG_SupportAbility::Update()
{
	(void)PrivCheckRecharge();
	if (!myFlags[IS_DEPLOYABLE] || myState != PENDING)
		return;
	if (!myIsDeployMovementNeededFlag)
	{
		PrivStartProcessing(myTargetPosition);
		return;
	}
	const PLG_OrderMover* mover = myUnit.GetOrderMover();
	// The unit must have stopped and be near: one that halts 5 units away (25, not below 16) stays
	// Pending. The deployable goes where the unit stands, while the weapon still aims at
	// myTargetPosition.
	if (mover && !mover->IsMoving() && locDistanceSquaredXZ(myUnit.myPosition, myTargetPosition) < locDeployDistanceSquared)
		PrivStartProcessing(myUnit.myPosition);
}

void TVNG_SupportAbility::PrivStartProcessing(const QC_Vector3f& aPosition)
{
	myState = PROCESSING;
	PrivTellProcessing(0.0f);
	PLG_DeployableContainer* deployables = locDeployables();
	TVNG_Deployable* deployable = deployables ? deployables->Create(myDeployable, aPosition, PrivOwner()) : nullptr;
	if (!deployable)
		return;
	// The id and the observer belong together: DeployableDestroyed ignores a call whose id is not
	// the one kept here.
	myDeployableId = s32(deployable->GetObjectId());
	deployable->SetObserver(this);
}

void TVNG_SupportAbility::DeployableDestroyed(u32 aDeployableId)
{
	if (s32(aDeployableId) != myDeployableId)
		return;
	// Cleared before the processing ends, so that PrivRemoveDeployable finds nothing to remove;
	// the deployable is already on its way out.
	myDeployableId = -1;
	(void)EndProcessing();
}

bool TVNG_SupportAbility::EndProcessing()
{
	// Outside Processing, or without the owner's record, the call changes nothing and still
	// answers true.
	if (!myFlags[IS_DEPLOYABLE] || myState != PROCESSING || !PrivOwnerRecord())
		return true;
	const QC_Vector3f* at = &myUnit.myPosition;
	if (myBuildingTarget > 511)
	{
		const PLG_OrderBuildingLookup* buildings = PLG_OrderBuildingLookup::ourInstance;
		PLG_OrderBuilding* building = buildings ? buildings->FindOrderBuilding(myBuildingTarget) : nullptr;
		// The building is looked up now, as it may have gone since the order. If it is missing or
		// cannot take damage, the direct damage is dropped and the weapon fires all the same. The
		// cast to s32 cuts the fraction: 75.9 deals 75.
		TVNG_GameObject* object = building ? dynamic_cast<TVNG_GameObject*>(building->GetBuildingObject()) : nullptr;
		if (object)
			object->TakeDirectDamage(s32(myAgentDirectDamage), myUnit.GetUnitId(), -1, *at, PrivOwner(), false);
	}
	else if (myPropTarget > 0)
	{
		PLG_Game* game = PLG_Game::GetCurrent();
		TVNG_GameObject_DestroyableContainer* props = game ? game->GetDestroyables() : nullptr;
		if (TVNG_GameObject_Destroyable* prop = props ? props->FindByObjectId(u32(myPropTarget)) : nullptr)
			prop->TakeDirectDamage(s32(myAgentDirectDamage), myUnit.GetUnitId(), -1, *at, PrivOwner(), false);
	}
	myBuildingTarget = -1;
	myPropTarget = -1;
	// Must come before the recharge and while myDeployableId is still set, since the deployable is
	// found by that id.
	PrivRemoveDeployable();
	PrivFire(myTargetPosition, myDirection, false);
	PrivTellReset(-1.0f);
	myDeployableId = -1;
	StartRecharge();
	return true;
}

void TVNG_SupportAbility::PrivFire(const QC_Vector3f& aPosition, const QC_Vector3f& aDirection, bool anImmediateFlag)
{
	// The result of the use is dropped: callers start the recharge whether or not the support
	// accepted it.
	if (PLG_Player* record = PrivOwnerRecord())
		(void)record->GetSupport().UseAsSpecialAbility(mySupportNameHash, aPosition, aDirection, anImmediateFlag);
}

void TVNG_SupportAbility::PrivRemoveDeployable()
{
	if (myDeployableId < 0)
		return;
	const u32 id = u32(myDeployableId);
	// The id is cleared and the observer taken off before Remove, so a destruction notice sent
	// during the removal cannot end the processing a second time.
	myDeployableId = -1;
	if (PLG_DeployableContainer* deployables = locDeployables())
	{
		for (s32 i = 0; i < deployables->Count(); ++i)
		{
			if (deployables->Get(i)->GetObjectId() == id && deployables->Get(i)->GetObserver() == this)
				deployables->Get(i)->SetObserver(nullptr);
		}
		// Stands after the loop, as a removal may change the list that the loop walks by index.
		deployables->Remove(id);
	}
}

void TVNG_SupportAbility::PrivObserveDeployable()
{
	PLG_DeployableContainer* deployables = locDeployables();
	if (myDeployableId < 0 || !deployables)
		return;
	for (s32 i = 0; i < deployables->Count(); ++i)
	{
		if (deployables->Get(i)->GetObjectId() == u32(myDeployableId))
			deployables->Get(i)->SetObserver(this);
	}
}

// ---------------------------------------------------------------------------
// Saved state

void TVNG_SupportAbility::WriteSaved(PLCO_PersistentDynamicMember& aRecord) const
{
	// Name, level, damage and deployable type are not saved; Create reads them from the unit's
	// data.
	TVNG_AbstractAbility::WriteSaved(aRecord);
	aRecord.AddFloatParameter("targetX", myTargetPosition.x);
	aRecord.AddFloatParameter("targetY", myTargetPosition.y);
	aRecord.AddFloatParameter("targetZ", myTargetPosition.z);
	aRecord.AddFloatParameter("directionX", myDirection.x);
	aRecord.AddFloatParameter("directionY", myDirection.y);
	aRecord.AddFloatParameter("directionZ", myDirection.z);
	aRecord.AddIntParameter("deployable", myDeployableId);
	aRecord.AddIntParameter("building", myBuildingTarget);
	aRecord.AddIntParameter("prop", myPropTarget);
}

bool TVNG_SupportAbility::ReadSaved(const PLCO_PersistentDynamicMember& aRecord)
{
	// Everything is read into locals first, and the base class is read last in the chain, so a bad
	// record leaves this class's members as they were.
	QC_Vector3f target;
	QC_Vector3f direction;
	s32 deployable = -1;
	s32 building = -1;
	s32 prop = -1;
	constexpr s32 locMaxId = 0x7FFFFFFF;
	if (!ReadSavedFloat(aRecord, "targetX", target.x) || !ReadSavedFloat(aRecord, "targetY", target.y) ||
		!ReadSavedFloat(aRecord, "targetZ", target.z) || !ReadSavedFloat(aRecord, "directionX", direction.x) ||
		!ReadSavedFloat(aRecord, "directionY", direction.y) || !ReadSavedFloat(aRecord, "directionZ", direction.z) ||
		!ReadSavedInt(aRecord, "deployable", -1, locMaxId, deployable) || !ReadSavedInt(aRecord, "building", -1, locMaxId, building) ||
		!ReadSavedInt(aRecord, "prop", -1, locMaxId, prop) || !TVNG_AbstractAbility::ReadSaved(aRecord))
		return false;
	myTargetPosition = target;
	myDirection = direction;
	myDeployableId = deployable;
	myBuildingTarget = building;
	myPropTarget = prop;
	// Finds the deployable just among those in the container at this moment, so the deployables
	// have to be loaded before the ability.
	PrivObserveDeployable();
	return true;
}
