// The platoon's transports: the ride decision of a single unit's move, one
// relation per transporter through loading, driving, unloading and release,
// and the re-planned drop-off point.
#include "PL_CAI_Platoon.h"

#include "PLCO_IGame.h"
#include "PL_CAI_CommanderAI_Data.h"
#include "PL_CAI_Distance2D.h"
#include "PL_CAI_GameUnit.h"
#include "PL_CAI_GameWrapper.h"
#include "PL_CAI_PlatoonMovement.h"
#include "PL_CAI_PlatoonUnit.h"
#include "PL_CAI_TerrainData.h"
#include "PL_CAI_TerrainQueryContext.h"
#include "PL_CAI_Type.h"
#include "PL_CAI_UnitRelation.h"
#include "QC_Debug.h"

#include <algorithm>
#include <cmath>

namespace Unit = PL_CAI_PlatoonUnit;
namespace Movement = PL_CAI_PlatoonMovement;

namespace
{
	// The bound is exclusive: a squad exactly 50 away walks, one 51 away looks for a transporter.
	constexpr f32 locWalkingDistance = 50.0f;
	// Start value of the nearest-transporter search; only a smaller distance is taken.
	constexpr f32 locNoTransporterBound = 1000000000.0f;
	constexpr s32 locTransporterContainerType = 1;

	// A unit without a type falls back to MOVEMENT_OTHER, so callers need no null check.
	s32 locMovementClass(const PL_CAI_GameUnit& aUnit)
	{
		const PL_CAI_Type* type = Unit::Type(aUnit);
		return type ? type->myMovementClass : PL_CAI_Type::MOVEMENT_OTHER;
	}

	// The passenger sits in that transporter.
	bool locIsInside(const PL_CAI_GameUnit& aTransporter, u16 aPassenger)
	{
		const PL_CAI_UnitRelation* relations = aTransporter.myRelations;
		const PL_CAI_UnitRelation::Relation* relation = relations ? relations->FindAsSecond(PL_CAI_UnitRelation::ourContainerKind, aPassenger) : nullptr;
		// The transporter is the first side of a container relation and the passenger the second.
		// Comparing the first side keeps a passenger riding in some other transporter from being
		// counted here.
		return relation && relation->myFirst == aTransporter.myId;
	}

	bool locIsUnitId(s32 anId)
	{
		return anId >= 0 && anId < PL_CAI_Platoon::MAX_UNIT_ID;
	}
}

// The result always has height 0, and the y of the 2D point becomes the world z. Without terrain
// data it is (-1, 0, -1), so callers have to test x and z before using it as a destination.
QC_Vector3f PL_CAI_Platoon::FindDropOffPoint(const QC_Vector3f& aPosition, s32 aTerrainId, s32 aMovementClass)
{
	PL_CAI_TerrainData* terrain = PL_CAI_TerrainData::ourInstance;
	if (!terrain)
		return QC_Vector3f(-1.0f, 0.0f, -1.0f);
	const PL_CAI_TerrainQueryContext context(PL_CAI_TerrainQueryContext::Source{ nullptr, terrain }, nullptr);
	const QC_Vector2f point = context.FindNearestValidPosition(aPosition, aTerrainId, aMovementClass);
	return QC_Vector3f(point.x, 0.0f, point.y);
}

void PL_CAI_Platoon::StartTransport(PL_CAI_GameUnit* aTransporter, s32 aSquadId, const QC_Vector3f& aDestination)
{
	// The squad id is narrowed to u16 for the game call. Without the range test -1 would be sent
	// as 65535 and 65536 as 0, each naming another squad.
	if (!aTransporter || !myGameWrapper || !myGameWrapper->GetGame() || aSquadId < 0 || aSquadId > 0xFFFF)
		return;
	// Idling comes first because it resets the order state, which would otherwise wipe the
	// ORDER_TRANSPORTING set below. When the game refuses the load, the transporter is left idle
	// and no relation is made.
	Unit::Idle(*aTransporter);
	if (!myGameWrapper->ContainerLoad(aTransporter->myId, u16(aSquadId)))
		return;
	aTransporter->myCurrentOrder = PL_CAI_BaseUnit::ORDER_TRANSPORTING;
	aTransporter->myIsTransporting = true;
	std::vector<u16> passengers;
	for (PL_CAI_GameUnit* unit : myUnits)
	{
		// Passengers are the squad's units that this platoon holds; squad mates outside myUnits
		// get no order state here and are not in the relation.
		if (!unit || Unit::SquadId(*unit) != aSquadId)
			continue;
		unit->myCurrentOrder = PL_CAI_BaseUnit::ORDER_UNDER_TRANSPORT;
		unit->myStateText = "UNDER TRANSPORT";
		passengers.push_back(unit->myId);
	}
	PL_CAI_TransportRelation relation;
	relation.Set(s16(aTransporter->myId), passengers.data(), s32(passengers.size()), aDestination.x, aDestination.y, aDestination.z, aSquadId,
		Unit::Now());
	relation.myTransportState = Movement::STATE_LOADING;
	// The first real reading is stored by the last pass of UpdateTransports.
	relation.myTransporterLastUpdateHealth = 0;
	// Growing the vector can move the relations, so no reference into myTransportRelations may be
	// held across a call of this method.
	myTransportRelations.push_back(std::move(relation));
	// While it carries, the transporter is listed apart from the commanded
	// units.
	const auto commanded = std::find(myUnitsToCommand.begin(), myUnitsToCommand.end(), aTransporter);
	if (commanded != myUnitsToCommand.end())
	{
		// The index is taken before the erase, which invalidates the iterator, and is then used to
		// drop the matching id. Both lists must lose the same position or later ids would name the
		// wrong units.
		const size_t index = size_t(commanded - myUnitsToCommand.begin());
		myUnitsToCommand.erase(commanded);
		if (index < myUnitsToCommandIds.size())
			myUnitsToCommandIds.erase(myUnitsToCommandIds.begin() + std::ptrdiff_t(index));
		myUnitsTransporters.push_back(aTransporter);
		myUnitsTransportersIds.push_back(aTransporter->myId);
	}
}

// Redirects a ride already under way by planning a new drop-off point for the transporter's own
// terrain and movement class. The first relation of the squad decides; when its transporter can't
// be found the old target stays.
void PL_CAI_Platoon::SetTransportTargetMoveToPosition(s32 aSquadId, const QC_Vector3f& aPosition)
{
	for (PL_CAI_TransportRelation& relation : myTransportRelations)
	{
		if (relation.myTransportedSquadId != aSquadId)
			continue;
		const PL_CAI_GameUnit* transporter = myCommanderData ? Unit::FindOwnUnit(*myCommanderData, relation.myTransporterId) : nullptr;
		if (!transporter)
			return;
		const s32 movement = locMovementClass(*transporter);
		const QC_Vector3f point = FindDropOffPoint(aPosition, transporter->myLastValidTerrainId, movement);
		if (point.x == -1.0f && point.z == -1.0f)
		{
			QC_LOG("Terrain id: %i, positionToMoveTo(x,y): %f,%f, pathtype: %i", s32(transporter->myLastValidTerrainId), double(aPosition.x),
				double(aPosition.z), movement);
			QC_LOG("Aborting transport. Transporting unit: %i, transported squad: %i", s32(transporter->myId), aSquadId);
			AbortTransport(transporter->myId);
		}
		relation.myTargetPosition = QC_Vector3f(point.x, 0.0f, point.z);
		return;
	}
}

void PL_CAI_Platoon::AbortTransport(s32 aTransporterId)
{
	for (PL_CAI_TransportRelation& relation : myTransportRelations)
	{
		if (relation.myTransporterId == aTransporterId)
		{
			// Only the state changes and the relation stays in the list. That lets
			// UpdateTransports call this from inside its loop over the same list, and leaves the
			// removal to its second pass once the state is STATE_DONE.
			relation.myTransportState = Movement::STATE_ABORTED;
			return;
		}
	}
}

// The test goes by squad, so it holds for a squad mate the relation doesn't list as a passenger.
bool PL_CAI_Platoon::IsSquadTransported(const PL_CAI_GameUnit& aUnit) const
{
	const s32 squad = Unit::SquadId(aUnit);
	return std::any_of(myTransportRelations.begin(), myTransportRelations.end(),
		[squad](const PL_CAI_TransportRelation& aRelation) { return aRelation.myTransportedSquadId == squad; });
}

// Searches the commanded units, from which StartTransport takes a transporter while it carries. Of
// equally near ones the first wins: with distances 80, 60 and 60 the second is returned. The
// result is null when none fits.
PL_CAI_GameUnit* PL_CAI_Platoon::FindFreeTransporter(const PL_CAI_GameUnit& aUnit) const
{
	PL_CAI_GameUnit* best = nullptr;
	f32 bestDistance = locNoTransporterBound;
	const QC_Vector3f from = Unit::Position(aUnit);
	for (PL_CAI_GameUnit* unit : myUnitsToCommand)
	{
		const PL_CAI_Type* type = unit ? Unit::Type(*unit) : nullptr;
		// A candidate must be in another squad than the rider, be a transporter by type, have a
		// known terrain id, and be empty, which shows as free capacity equal to the type's full
		// capacity.
		if (!type || Unit::SquadId(*unit) == Unit::SquadId(aUnit) || type->myContainerType != locTransporterContainerType ||
			unit->myLastValidTerrainId < 0 || unit->myIsTransporting || unit->GetFreeCapacity() != type->myCapacity)
			continue;
		const f32 distance = PL_CAI_Distance2D(Unit::Position(*unit), from);
		if (distance < bestDistance)
		{
			bestDistance = distance;
			best = unit;
		}
	}
	return best;
}

void PL_CAI_Platoon::MoveTransporter(const QC_Vector3f& aPosition, PL_CAI_GameUnit* aTransporter)
{
	if (aTransporter)
		MoveUnitsTo(aPosition, false, false, { aTransporter }, false, true);
}

// Tries the ways to travel in a fixed order: a new ride, a new target for a ride under way,
// entering the building at the position, and last a plain move. Each way that applies returns, so
// the unit gets one kind of order per call.
void PL_CAI_Platoon::MoveUnitTo(PL_CAI_GameUnit* aUnit, const QC_Vector3f& aPosition)
{
	if (!aUnit)
		return;
	const QC_Vector3f from = Unit::Position(*aUnit);
	const bool transported = IsSquadTransported(*aUnit);
	// A squad going to a building is set down at its door: the building's
	// own place may lie on ground no mover reaches.
	QC_Vector3f rideTo = aPosition;
	// PrivFindEntry writes rideTo only when it finds a door, so for open ground rideTo is still
	// aPosition and the code below needs no second case.
	const s32 building = PrivFindEntry(*aUnit, aPosition, rideTo);
	if (!transported && PL_CAI_Distance2D(from, aPosition) > locWalkingDistance)
	{
		if (PL_CAI_GameUnit* transporter = FindFreeTransporter(*aUnit))
		{
			const QC_Vector3f dropOff = FindDropOffPoint(rideTo, transporter->myLastValidTerrainId, locMovementClass(*transporter));
			// A negative drop-off means the transporter can't reach a place near the goal. The
			// squad then falls through to entering or walking.
			if (dropOff.x >= 0.0f && dropOff.z >= 0.0f &&
				Movement::ShouldRide(from, Unit::Speed(*aUnit), aPosition, Unit::Position(*transporter), Unit::Speed(*transporter)))
			{
				StartTransport(transporter, Unit::SquadId(*aUnit), QC_Vector3f(dropOff.x, 0.0f, dropOff.z));
				return;
			}
		}
	}
	// A squad with a relation must not get a walking order as well; only the target of its ride
	// moves.
	if (transported)
	{
		SetTransportTargetMoveToPosition(Unit::SquadId(*aUnit), rideTo);
		return;
	}
	// A building id other than -1 also proves that myCommanderData is set, which PrivEnterBuilding
	// relies on without testing it.
	if (building != -1 && PrivEnterBuilding(*aUnit, building))
		return;
	MoveUnit(rideTo, aUnit, true);
}

// Returns the building at the position and its door as seen from the unit, or -1. The output is
// written only together with a valid id, so the caller's default survives each failure.
s32 PL_CAI_Platoon::PrivFindEntry(const PL_CAI_GameUnit& aUnit, const QC_Vector3f& aPosition, QC_Vector3f& anEntryOut) const
{
	const PL_CAI_TerrainData* terrain = PL_CAI_TerrainData::ourInstance;
	if (!terrain || !myCommanderData)
		return -1;
	const PL_CAI_BuildingContainer& buildings = myCommanderData->myBuildings;
	const s32 building = buildings.FindBuildingAt(*terrain, aPosition);
	if (building == -1)
		return -1;
	const QC_Vector3f entry = buildings.GetBuildingEntryPosition(building, Unit::Position(aUnit));
	if (entry.x < 0.0f || entry.z < 0.0f)
		return -1;
	anEntryOut = entry;
	return building;
}

// Acts on the unit's whole squad and returns true when at least one member is inside, on its way
// or newly ordered in. The caller must have checked myCommanderData.
bool PL_CAI_Platoon::PrivEnterBuilding(const PL_CAI_GameUnit& aUnit, s32 aBuilding)
{
	const PL_CAI_BuildingContainer& buildings = myCommanderData->myBuildings;
	const s32 squad = Unit::SquadId(aUnit);
	// A squad none of whose units the building takes walks to its door.
	bool goingInFlag = false;
	for (PL_CAI_GameUnit* unit : myUnits)
	{
		if (!unit || Unit::SquadId(*unit) != squad)
			continue;
		const PL_CAI_UnitRelation* relations = unit->myRelations;
		const bool insideFlag = relations && relations->HasBuildingRelation(PL_CAI_UnitRelation::ourInsideBuildingKind, unit->myId, aBuilding);
		const bool orderedFlag = (relations && relations->HasBuildingRelation(PL_CAI_UnitRelation::ourEnteringBuildingKind, unit->myId, aBuilding)) ||
			(unit->myCurrentOrder == PL_CAI_GameUnit::ORDER_ENTERING_BUILDING && unit->myOrderBuilding == aBuilding);
		// Members already inside or ordered to this building are not ordered again, so repeated
		// calls with the same goal don't restart their entry. They still count, which keeps the
		// caller from sending the squad a walking order.
		if (insideFlag || orderedFlag)
		{
			goingInFlag = true;
			continue;
		}
		// A refused unit is passed over and the others are still tried. With four members of which
		// the building takes three, the result is true and the fourth keeps the order it had.
		if (!unit->EnterBuilding(aBuilding))
			continue;
		goingInFlag = true;
		// The door the game walks this unit to.
		unit->myDestination = buildings.GetBuildingEntryPosition(aBuilding, Unit::Position(*unit));
	}
	return goingInFlag;
}

// Undoes StartTransport's bookkeeping for the transporter: flag, order state and list. The caller
// removes the relation.
void PL_CAI_Platoon::PrivReleaseTransporter(PL_CAI_GameUnit& aTransporter)
{
	aTransporter.myIsTransporting = false;
	Unit::Idle(aTransporter);
	const auto carrying = std::find(myUnitsTransporters.begin(), myUnitsTransporters.end(), &aTransporter);
	// The unit returns to the commanded list only if it was listed as a transporter. When
	// UpdateMyUnits gets here it has cleared that list and already listed one unit per squad for
	// command, so an unconditional push could list the unit twice.
	if (carrying != myUnitsTransporters.end())
	{
		const size_t index = size_t(carrying - myUnitsTransporters.begin());
		myUnitsTransporters.erase(carrying);
		if (index < myUnitsTransportersIds.size())
			myUnitsTransportersIds.erase(myUnitsTransportersIds.begin() + std::ptrdiff_t(index));
		myUnitsToCommand.push_back(&aTransporter);
		myUnitsToCommandIds.push_back(aTransporter.myId);
	}
}

// Works in three passes: step each relation and send its orders, remove the finished ones, then
// record the transporters' health. Returns how many relations remain.
s32 PL_CAI_Platoon::UpdateTransports()
{
	PLCO_IGame* game = myGameWrapper ? myGameWrapper->GetGame() : nullptr;
	for (PL_CAI_TransportRelation& relation : myTransportRelations)
	{
		PL_CAI_GameUnit* transporter = myCommanderData ? Unit::FindOwnUnit(*myCommanderData, relation.myTransporterId) : nullptr;
		// A relation without its transporter isn't stepped; PrivCheckTransportRelations removes
		// it.
		if (!transporter)
			continue;
		// Damage aborts a ride only while loading or driving. The abort comes before
		// StepTransport, so the step in this same update already sees the aborted state.
		if ((relation.myTransportState == Movement::STATE_LOADING || relation.myTransportState == Movement::STATE_DRIVING) &&
			Movement::IsTransportDamaged(Unit::Health(*transporter), relation.myTransporterLastUpdateHealth, Unit::MaxHealth(*transporter)))
			AbortTransport(transporter->myId);

		Movement::TransportView view;
		view.myPassengerCount = s32(relation.myTransportedUnitIds.size());
		// A passenger that can't be found still counts in myPassengerCount. With three passengers,
		// two inside and one outside whose squad is -1, the view holds count 3, inside 2 and the
		// flag set.
		for (const u16 passenger : relation.myTransportedUnitIds)
		{
			if (locIsInside(*transporter, passenger))
				++view.myInsideCount;
			else if (const PL_CAI_GameUnit* outside = myCommanderData ? Unit::FindOwnUnit(*myCommanderData, passenger) : nullptr;
					 outside && Unit::SquadId(*outside) == -1)
				view.myOutsiderWithoutSquadFlag = true;
		}
		// Compares where the transporter is heading with where the relation wants it, so a target
		// changed by SetTransportTargetMoveToPosition shows up as an offset.
		view.myDestinationOffset = PL_CAI_Distance2D(transporter->myDestination, relation.myTargetPosition);
		view.myTransporterDistance = PL_CAI_Distance2D(Unit::Position(*transporter), relation.myTargetPosition);
		view.myTransporterMovingFlag = transporter->myCurrentOrder == PL_CAI_BaseUnit::ORDER_MOVING;
		view.myNow = Unit::Now();
		// The result is a set of bits, so one step can ask for several orders; they are sent as
		// unload, load, move.
		const s32 orders = Movement::StepTransport(relation, view);
		if ((orders & Movement::TRANSPORT_UNLOAD) && game)
			(void)myGameWrapper->ContainerUnloadAll(transporter->myId);
		if ((orders & Movement::TRANSPORT_LOAD) && game && relation.myTransportedSquadId >= 0 && relation.myTransportedSquadId <= 0xFFFF)
			(void)myGameWrapper->ContainerLoad(transporter->myId, u16(relation.myTransportedSquadId));
		if (orders & Movement::TRANSPORT_MOVE)
			MoveTransporter(relation.myTargetPosition, transporter);
	}

	// Runs backwards because removal puts the last relation into the freed slot. With three
	// relations and slot 1 finished, relation 2 moves to slot 1, and it has been checked already.
	for (size_t r = myTransportRelations.size(); r-- > 0;)
	{
		PL_CAI_TransportRelation& relation = myTransportRelations[r];
		if (relation.myTransportState != Movement::STATE_DONE)
			continue;
		if (PL_CAI_GameUnit* transporter = myCommanderData ? Unit::FindOwnUnit(*myCommanderData, relation.myTransporterId) : nullptr)
			PrivReleaseTransporter(*transporter);
		if (!relation.myTransportedUnitIds.empty())
		{
			// The squad id is read from the first passenger as it is now, not from the relation.
			// When that passenger is gone, no squad is idled.
			if (const PL_CAI_GameUnit* first = myCommanderData ? Unit::FindOwnUnit(*myCommanderData, relation.myTransportedUnitIds.front()) : nullptr)
				IdleSquad(Unit::SquadId(*first));
		}
		myTransportRelations[r] = std::move(myTransportRelations.back());
		myTransportRelations.pop_back();
	}

	// Recorded after the stepping so that the damage test of the next update compares against this
	// update's health. Storing it earlier would make both values equal.
	for (PL_CAI_TransportRelation& relation : myTransportRelations)
	{
		if (const PL_CAI_GameUnit* transporter = myCommanderData ? Unit::FindOwnUnit(*myCommanderData, relation.myTransporterId) : nullptr)
			relation.myTransporterLastUpdateHealth = Unit::Health(*transporter);
	}
	return s32(myTransportRelations.size());
}

// Drops vanished passengers from each relation, then removes relations whose transporter is gone
// or is no longer a transporter by type.
void PL_CAI_Platoon::PrivCheckTransportRelations()
{
	for (size_t r = myTransportRelations.size(); r-- > 0;)
	{
		PL_CAI_TransportRelation& relation = myTransportRelations[r];
		PL_CAI_GameUnit* transporter =
			myCommanderData && locIsUnitId(relation.myTransporterId) ? Unit::FindOwnUnit(*myCommanderData, relation.myTransporterId) : nullptr;
		const PL_CAI_Type* type = transporter ? Unit::Type(*transporter) : nullptr;
		// With no commander data this empties the list. The loop over passengers below can
		// therefore use myCommanderData without a test, since it runs only for ids found through
		// it.
		relation.myTransportedUnitIds.erase(std::remove_if(relation.myTransportedUnitIds.begin(), relation.myTransportedUnitIds.end(),
												[this](u16 anId) { return !myCommanderData || !Unit::FindOwnUnit(*myCommanderData, anId); }),
			relation.myTransportedUnitIds.end());
		if (transporter && type && type->myContainerType == locTransporterContainerType)
			continue;
		// The ride is over for these passengers, so they are idled to leave the
		// ORDER_UNDER_TRANSPORT state.
		for (const u16 passenger : relation.myTransportedUnitIds)
		{
			if (PL_CAI_GameUnit* unit = Unit::FindOwnUnit(*myCommanderData, passenger))
				Unit::Idle(*unit);
		}
		if (transporter)
			PrivReleaseTransporter(*transporter);
		myTransportRelations[r] = std::move(myTransportRelations.back());
		myTransportRelations.pop_back();
	}
}
