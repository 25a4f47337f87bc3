/*
 * Moves one infantry unit into and out of buildings. An enter order either succeeds at once near
 * an access point or records an EnteringBuilding relation and starts a walk, which Update()
 * completes when the unit arrives. LeaveBuilding() finds the building through the ResidentOf
 * relation and spreads leaving units around the door using an exit record shared by all units of
 * that door. Buildings list residents by unit id, so death and destruction both remove the id from
 * them.
 */
#include "PLG_Resident.h"

#include "PLCO_Map.h"
#include "PLCO_UnitType.h"
#include "PLG_Mover.h"
#include "PLG_Unit.h"
#include "PLG_UnitContainer.h"
#include "PLG_UnitRelations.h"
#include "QC_Debug.h"
#include "TVNG_Building.h"
#include "TVNG_BuildingContainer.h"
#include "TVNG_Python.h"
#include "TVNO_NavMeshManager.h"
#include "TVNO_PropType.h"

#include <cmath>

namespace
{
	// About one over the square root of 2, which makes a diagonal exit offset as long as a
	// straight one.
	constexpr f32 locDiagonal = 0.707f;

	PLG_BuildingRelation* locRelations()
	{
		PLG_UnitContainer* units = PLG_UnitContainer::ourInstance;
		return units ? units->GetBuildingRelations() : nullptr;
	}

	TVNG_Building* locBuilding(s32 anId)
	{
		TVNG_BuildingContainer* buildings = TVNG_BuildingContainer::ourInstance;
		return buildings ? buildings->GetBuilding(anId) : nullptr;
	}

	bool locIsOnInfantryMesh(const QC_Vector3f& aPoint)
	{
		const TVNO_NavMeshManager* mesh = TVNO_NavMeshManager::GetInstance();
		// A missing mesh or layer counts as free ground here and as a clear line in
		// locIsLineBlocked(), so units can still leave buildings on a map without one.
		return !mesh || !mesh->HasLayer(0) || mesh->IsPositionFree(aPoint, 0);
	}

	bool locIsLineBlocked(const QC_Vector3f& aFrom, const QC_Vector3f& aTo)
	{
		const TVNO_NavMeshManager* mesh = TVNO_NavMeshManager::GetInstance();
		return mesh && mesh->HasLayer(0) && !mesh->IsSegmentClear(aFrom, aTo, 0);
	}

	f32 locGroundHeight(f32 anX, f32 aZ, f32 aFallback)
	{
		const PLCO_Map* map = PLCO_Map::GetInstance();
		return map ? map->GetGroundY(anX, aZ, false, true) : aFallback;
	}
}

PLG_UnitParasite* PLG_Resident::Create(PLG_Unit& aUnit, u32 anInstanceId, const Ice*)
{
	return new PLG_Resident(aUnit, anInstanceId);
}

PLG_Resident* PLG_Resident::Of(const PLG_Unit& aUnit)
{
	return dynamic_cast<PLG_Resident*>(aUnit.myResident);
}

PLG_Resident::PLG_Resident(PLG_Unit& aUnit, u32 anInstanceId)
	: PLG_UnitParasite(&aUnit)
	, PLCO_Persistent<PLG_Resident>(anInstanceId)
	, myIsInBuildingFlag(false)
{
	AddMemoryMember("myIsInBuildingFlag", &myIsInBuildingFlag);
	(void)LoadMembers();
	// A loaded resident looks out of its building as before the save.
	if (myIsInBuildingFlag)
	{
		myUnit->SetDirectionalView(true, -1.0f);
		myUnit->SetInsideBuilding(true);
	}
}

PLG_Resident::~PLG_Resident()
{
	// Needs myUnit to be still alive, as its id is what the buildings are searched for.
	ForgetBuilding();
}

TVNG_Building* PLG_Resident::PrivBuilding(u32 aKind) const
{
	const PLG_BuildingRelation* relations = locRelations();
	if (!relations)
		return nullptr;
	for (const PLG_BuildingRelation::Relation* relation : relations->GetRelations(aKind))
	{
		if (relation->myUnit == myUnit->GetUnitId())
			return locBuilding(relation->myBuilding);
	}
	return nullptr;
}

bool PLG_Resident::EnterBuilding(PLG_OrderBuilding* aBuilding, s32 aValue)
{
	TVNG_Building* building = aBuilding ? locBuilding(aBuilding->GetBuildingId()) : nullptr;
	return building && EnterOrder(*building, aValue != 0);
}

bool PLG_Resident::EnterOrder(TVNG_Building& aBuilding, bool anInstantFlag)
{
	if (anInstantFlag || aBuilding.IsNearAccessPoint(*myUnit))
		return CloseEnoughToEnter(aBuilding);
	return TooFarToEnter(aBuilding);
}

bool PLG_Resident::TooFarToEnter(TVNG_Building& aBuilding)
{
	// Removing the relation before creating it keeps a repeated order for the same building from
	// adding a second one.
	if (PLG_BuildingRelation* relations = locRelations())
	{
		(void)relations->RemoveRelations(PLG_BuildingRelation::EnteringBuilding, myUnit, aBuilding.GetId());
		(void)relations->CreateRelation(PLG_BuildingRelation::EnteringBuilding, myUnit, aBuilding.GetId());
	}
	if (!myUnit->GetOrderMover())
	{
		QC_LOG("PLG_Resident::TooFarToEnter(): bad case, Resident doesn't have a Mover!!!");
		return false;
	}
	if (!aBuilding.MoveToBuilding(*myUnit))
	{
		QC_ERROR("PLG_Resident::TooFarToEnter():Cannot move agent to access point for building %s",
			aBuilding.GetBuildingType().GetVisualModel() ? aBuilding.GetBuildingType().GetVisualModel() : "");
		return false;
	}
	return true;
}

bool PLG_Resident::CloseEnoughToEnter(TVNG_Building& aBuilding)
{
	PLG_BuildingRelation* relations = locRelations();
	// A refusal still returns true, because the order is finished: with the relation gone,
	// Update() does not try again. If AddResident() fails below, the relation stays and Update()
	// can retry.
	if (!aBuilding.CanAcceptResident(*myUnit))
	{
		if (relations)
			(void)relations->RemoveRelations(PLG_BuildingRelation::EnteringBuilding, myUnit, aBuilding.GetId());
		QC_LOG("PLG_Resident::ParasiteUpdate(): target was full or controlled by enemy, releasing...");
		return true;
	}
	if (!aBuilding.AddResident(*myUnit))
		return false;
	myIsInBuildingFlag = true;
	// Called after AddResident() and the flag, so a script that handles the event finds the unit
	// already inside.
	if (TVNG_Python* script = TVNG_Python::ourInstance)
		(void)script->CallScriptedEventArgs("OnUnitEnterBuilding", "ii", s32(myUnit->GetUnitId()), aBuilding.GetId());
	if (relations)
		(void)relations->RemoveRelations(PLG_BuildingRelation::EnteringBuilding, myUnit, aBuilding.GetId());
	if (PLG_OrderMover* mover = myUnit->GetOrderMover())
	{
		// Movement, queued orders and the order group are all dropped, so that nothing given
		// before the entry goes on steering the unit.
		mover->StopMovement();
		mover->ResetPredictions();
	}
	(void)myUnit->ClearOrderQueue();
	myUnit->LeaveOrderGroup();
	return true;
}

bool PLG_Resident::Update()
{
	if (myIsInBuildingFlag)
		return true;
	TVNG_Building* building = PrivBuilding(PLG_BuildingRelation::EnteringBuilding);
	if (building && building->IsNearAccessPoint(*myUnit))
		(void)CloseEnoughToEnter(*building);
	return true;
}

QC_Vector3f PLG_Resident::PrivExitPoint(TVNG_Building& aBuilding, const QC_Vector3f& aTarget) const
{
	QC_Vector3f door = *aBuilding.GetPosition();
	s32 doorIndex = 0;
	if (!aBuilding.GetAccessPoint(aTarget, nullptr, door, &doorIndex))
		return door;
	TVNG_BuildingContainer* buildings = TVNG_BuildingContainer::ourInstance;
	if (!buildings)
		return door;
	TVNG_BuildingContainer::ExitRecord& record = buildings->GetExitRecord(aBuilding.GetAgentId(), u16(doorIndex));
	// The first unit to use a door leaves right on it; later ones are spread around it.
	if (!record.myUsedFlag)
	{
		record.myUsedFlag = 1;
		return door;
	}
	const QC_Vector3f& centre = *aBuilding.GetPosition();
	f32 dx = door.x - centre.x;
	f32 dz = door.z - centre.z;
	// (ux, uz) points from the building's centre out through the door. If the two coincide the
	// length is 0, and the direction falls back to (0, 1) instead of dividing by zero.
	const f32 length = std::sqrt(dx * dx + dz * dz);
	const f32 ux = length > 0.0f ? dx / length : 0.0f;
	const f32 uz = length > 0.0f ? dz / length : 1.0f;
	const f32 radius = myUnit->GetType() ? myUnit->GetType()->GetRadius() : myUnit->GetRadius();
	// Each pass returns or marks one more direction as blocked, so the loop ends, at the latest
	// with the door itself when no direction is left.
	for (;;)
	{
		s32 k = -1;
		f32 smallest = ourNoDirection;
		for (s32 i = 0; i < TVNG_BuildingContainer::NUM_EXIT_DIRECTIONS; ++i)
		{
			const f32 distance = record.myDistances[i];
			// The strict comparison gives ties to the lower index, so directions with equal
			// distances are used in table order.
			if (distance != ourBlockedDistance && distance < smallest)
			{
				smallest = distance;
				k = i;
			}
		}
		if (k < 0)
			return door;
		// Each use of a direction goes four radii further out. With radius 0.5 and a stored
		// distance of 0 the unit stands 2 from the door, and the next one sent the same way stands
		// 4 from it.
		const f32 reach = 4.0f * radius + smallest;
		const f32 d = locDiagonal * reach;
		// The order is the two sides, the two diagonals back towards the building, the two outward
		// diagonals, straight back and straight out. For (ux, uz) = (0, 1) and reach 2 the first
		// entry is (-2, 0) and the last (0, 2).
		const f32 offsets[TVNG_BuildingContainer::NUM_EXIT_DIRECTIONS][2] = {
			{ -uz * reach, ux * reach },
			{ uz * reach, -ux * reach },
			{ -(ux - uz) * d, -(ux + uz) * d },
			{ -(ux + uz) * d, (ux - uz) * d },
			{ (ux - uz) * d, (ux + uz) * d },
			{ (ux + uz) * d, -(ux - uz) * d },
			{ -ux * reach, -uz * reach },
			{ ux * reach, uz * reach },
		};
		const QC_Vector3f candidate(door.x + offsets[k][0], door.y, door.z + offsets[k][1]);
		if (locIsLineBlocked(door, candidate))
		{
			// Written to the shared record, so later units leaving by this door skip the direction
			// too.
			record.myDistances[k] = ourBlockedDistance;
			continue;
		}
		record.myDistances[k] = reach;
		return candidate;
	}
}

bool PLG_Resident::LeaveBuilding(const QC_Vector3f& aPosition)
{
	// A unit that is no resident or has no mover is refused before anything changes.
	TVNG_Building* building = PrivBuilding(PLG_BuildingRelation::ResidentOf);
	if (!building || !myUnit->GetOrderMover())
		return false;
	QC_Vector3f point = PrivExitPoint(*building, aPosition);
	// Off the infantry mesh the unit leaves on the door, which lies on it.
	if (!locIsOnInfantryMesh(point))
		(void)building->GetAccessPoint(aPosition, nullptr, point, nullptr);
	// The exit point still has the door's height, so it is set to the ground at its final x and z.
	// Without a map the door's height stays.
	point.y = locGroundHeight(point.x, point.z, point.y);
	myUnit->SetPosition(point);
	building->RemoveResident(*myUnit);
	if (PLG_BuildingRelation* relations = locRelations())
		(void)relations->RemoveRelations(PLG_BuildingRelation::ResidentOf, myUnit, building->GetId());
	myIsInBuildingFlag = false;
	return true;
}

void PLG_Resident::ForgetBuilding()
{
	TVNG_BuildingContainer* buildings = TVNG_BuildingContainer::ourInstance;
	if (!buildings)
		return;
	// The relation may be gone already (the unit container removes a
	// unit's relations first): every building that lists the unit forgets
	// it.
	for (s32 i = 0; i < buildings->Count(); ++i)
	{
		TVNG_Building* building = buildings->GetBuildingAt(i);
		for (u16 id : building->GetResidentIds())
		{
			if (id == myUnit->GetUnitId())
			{
				building->ForgetResident(id);
				// Leaves the id list at once, since ForgetResident() may change the list being
				// walked. The outer loop still goes on to the other buildings.
				break;
			}
		}
	}
}

void PLG_Resident::OnUnitKilled()
{
	// The destructor makes this call again later, which does no harm: a building that no longer
	// lists the id is passed over.
	ForgetBuilding();
	myIsInBuildingFlag = false;
}
