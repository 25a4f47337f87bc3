/*
 * Ties one bot's commander to the match: events keep its zones, units, relations, objectives and
 * clouds current, and a timed step hands them to the commander and lets it decide. Create() builds
 * the root in two stages: the constructor loads saved members, then PrivInit() makes the commander
 * and brings saved units back. Update() does light work on each call but reaches the commander
 * only when the slot's timer is due. Id lookups search myZones alone, so a zone moved out by
 * RemoveZone() no longer reacts to events. Saving writes named records that CreateDynamicMember()
 * takes back.
 */
#include "PL_CAI_AI.h"

#include "PLCO_IGame.h"
#include "PLCO_IPlayer.h"
#include "PLCO_Map.h"
#include "PLCO_PeriodicTimers.h"
#include "PLCO_PersistenceStream.h"
#include "PLCO_PersistentDynamicMember.h"
#include "PL_CAI_CommanderAI.h"
#include "PL_CAI_BaseTypeContainer.h"
#include "PL_CAI_BaseUnit_AnalyzerComponent.h"
#include "PL_CAI_CommanderAI_Data.h"
#include "PL_CAI_HexText.h"
#include "PL_CAI_TerrainData.h"
#include "QC_CommandLine.h"
#include "QC_Debug.h"
#include "QI_Time.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

namespace
{
	// These names are part of the save format: PersistDynamicMembers() writes them and
	// CreateDynamicMember() compares against them. Changing one, even its spelling, makes records
	// of existing saves fail as an unknown type.
	constexpr const char* locObjectiveType = "PL_CAI_Objective";
	constexpr const char* locZoneType = "PL_CAI_Zone";
	constexpr const char* locUnitStateType = "PL_CAI_UnitState";
	constexpr const char* locUnitRelationType = "PL_CAI_UnitRelation";
	constexpr const char* locBuildingRelationType = "PL_CAI_BuildingRelation";
	constexpr const char* locCommandPointType = "PL_CAI_CommandPoint";
	constexpr const char* locPerimeterPointType = "PL_CAI_PerimiterPoint";
	constexpr const char* locFortificationType = "PL_CAI_Fortification";
	// Bounds the unit, target and passenger ids read from a save.
	constexpr s32 locNumUnitSlots = 512;
	// Cells along one side of the analysis grid. The world width divided by this gives the cell
	// size, so a world 1539 wide has cells of 3.0.
	constexpr s32 locAnalysisGridSide = 513;
	constexpr f32 locAnalysisCellSize = 3.0f;

	// Copies the record into strings of its own, since it is used only later, when the zones or
	// the commander are ready. A parameter without text becomes an empty string, because a
	// std::string must not be built from null.
	PL_CAI_AI::SavedRecord locCopy(const PLCO_PersistentDynamicMember& aMember)
	{
		PL_CAI_AI::SavedRecord record;
		record.myType = aMember.GetTypeName();
		for (s32 i = 0; i < aMember.GetParameterCount(); ++i)
		{
			const PLCO_PersistentDynamicMember::Parameter& parameter = aMember.GetParameterAt(i);
			record.myParameters.emplace_back(parameter.myName.GetText() ? parameter.myName.GetText() : "", parameter.myValue.GetText() ? parameter.myValue.GetText() : "");
		}
		return record;
	}

	// The zone setters: the member of the object found takes aValue; false
	// when none was found.
	template <typename T, typename V>
	bool locSetMember(T* anObject, V T::*aMember, V aValue)
	{
		// The setters pass the result of a lookup straight in, so null is the normal answer for an
		// unknown id and not an error.
		if (anObject)
			anObject->*aMember = aValue;
		return anObject != nullptr;
	}
}

// The order matters: members are registered before LoadMembers() so that they can be loaded, and
// the payload and the zones are rebuilt after it from what it brought in. The commander does not
// exist yet, so saved units are only collected here.
PL_CAI_AI::PL_CAI_AI(const CreateArgs& someArgs)
	: PLCO_Persistent<PL_CAI_AI>(someArgs.myInstanceId)
	, myAIIndex(someArgs.myAIIndex)
	, mySlot(someArgs.mySlot)
	, myGame(someArgs.myGame)
	, myRole(someArgs.myRole)
	, myWrapper(someArgs.myAIIndex, someArgs.myPlayer, someArgs.myGame, someArgs.myCallback)
{
	myWrapper.SetMission(someArgs.myMission);
	myZones.reserve(10);
	myOtherZones.reserve(10);
	myDisregardedZones.reserve(10);
	AddMemoryMember("myEnabledFlag", &myEnabledFlag);
	myWrapper.AddPersistentMembers(*this);
	// Kept as a member because PrivInit() and the first Update() must still tell a restored root
	// from a new one.
	myRestoredFlag = PLCO_PersistenceManager::IsLoading();
	LoadMembers();
	if (myRestoredFlag)
		myWrapper.RestorePayload(someArgs.myTypes);
	if (myRestoredFlag)
		PrivRestoreZones();
}

// Feeds the saved records through the same Add methods the match events use. Three passes are
// needed because a perimeter point is refused without its zone and a fortification without its
// point; a fortification record that comes first in the list simply waits for the third pass.
void PL_CAI_AI::PrivRestoreZones()
{
	// Points, then their perimeter points, then those points' fortifications,
	// whatever order the records came in.
	for (const char* type : { locCommandPointType, locPerimeterPointType, locFortificationType })
	{
		for (const SavedRecord& record : mySavedRecords)
		{
			if (record.myType != type)
				continue;
			// The values were kept as text; putting them back into a temporary member lets its
			// typed getters do the conversion.
			PLCO_PersistentDynamicMember member(type, 0);
			for (const std::pair<std::string, std::string>& parameter : record.myParameters)
				member.AddStringParameter(parameter.first.c_str(), parameter.second.c_str());
			const QC_Vector3f position(member.GetFloatParameter("myX"), member.GetFloatParameter("myY"), member.GetFloatParameter("myZ"));
			if (type == locCommandPointType)
				(void)AddCommandPoint(member.GetIntParameter("myName"), position, member.GetIntParameter("myTeam"), member.GetBoolParameter("myIsCapturableFlag"));
			else if (type == locPerimeterPointType)
				(void)AddPerimeterPoint(member.GetIntParameter("myName"), member.GetIntParameter("myParent"), position, member.GetFloatParameter("myRadius"),
					member.GetIntParameter("myTeam"));
			else
				(void)AddCNMH_Zone(member.GetIntParameter("myPerimiterPointName"), member.GetIntParameter("myName"));
		}
	}
}

PL_CAI_AI::~PL_CAI_AI()
{
	// The commander's side was given pointers to myWrapper, myObjects and myRelations, so it goes
	// first, while those members still exist.
	myCommander.reset();
}

// Returns a root the caller owns, or null when an argument is missing or PrivInit() fails. A
// half-built root is deleted here and never handed out.
PL_CAI_AI* PL_CAI_AI::Create(const CreateArgs& someArgs)
{
	if (!someArgs.myAIFileName || !*someArgs.myAIFileName || !someArgs.myPlayer || !someArgs.myGame)
	{
		QC_ERROR("PL_CAI_AI::Create(): the bot of slot %u has no AI file, player or game", u32(someArgs.mySlot));
		return nullptr;
	}
	PL_CAI_AI* ai = new PL_CAI_AI(someArgs);
	if (!ai->PrivInit(someArgs))
	{
		delete ai;
		return nullptr;
	}
	return ai;
}

// Each slot has its own timer, started later by its slot number: slot 0 at phase 0, slot 3 at 3 *
// ourSlotPhase. This spreads the bots' steps over time. Update() polls the same timer number, so
// the two must stay in agreement.
bool PL_CAI_AI::StartStepTimer(u8 aSlot)
{
	return PLCO_PeriodicTimers::GetInstance().Init(ourFirstTimer + aSlot, ourStepRate, f64(aSlot) * ourSlotPhase);
}

// Builds the parts in the order they depend on each other: the commander, the unit container that
// reads the commander's AI file, the unit statistics, the links in the commander data, and last
// the saved units, which need all of these. Only a missing commander makes it fail.
bool PL_CAI_AI::PrivInit(const CreateArgs& someArgs)
{
	PL_CAI_CommanderAI_Data::Setup setup;
	setup.myInstanceId = someArgs.myInstanceId;
	setup.myAIIndex = someArgs.myAIIndex;
	setup.myAINumber = someArgs.myAIIndex;
	setup.myRole = someArgs.myRole;
	setup.myMission = someArgs.myMission;
	setup.myBuildingTypes = someArgs.myBuildingTypes;
	setup.myWrapper = &myWrapper;
	setup.mySinglePlayerFlag = someArgs.myGame->IsSinglePlayer();
	setup.mySkillLevel = someArgs.mySkillLevel;
	setup.myLoadingFlag = PLCO_PersistenceManager::IsLoading();
	setup.myFPMFlag = someArgs.myFPMFlag;
	setup.myPlatoonsForFPM = someArgs.myPlatoonsForFPM;
	setup.myPlatoonsForToW = someArgs.myPlatoonsForToW;
	setup.myPlatoonsForAssault = someArgs.myPlatoonsForAssault;
	setup.myPlatoonsForTeamDeathMatch = someArgs.myPlatoonsForTeamDeathMatch;
	myCommander.reset(PL_CAI_CommanderAI::Create(someArgs.myAIFileName, setup));
	if (!myCommander)
		return false;
	// The units read their tuning from the AI file the commander loaded.
	PL_CAI_GameObjectContainer::Setup units;
	units.myGameWrapper = &myWrapper;
	units.myAIFile = myCommander->GetAIFile();
	units.myTypes = someArgs.myTypes;
	units.myCommander = myCommander.get();
	units.myRelations = &myRelations;
	units.myAIInstanceId = GetInstanceId();
	// Must come before PrivRestoreUnits(), which creates its units through this container.
	myObjects.SetUp(units);
	// The units' ratings and the commander's combat ratings read the
	// match's unit statistics (the bot container makes them first).
	if (someArgs.myTypes && !someArgs.myTypes->GetStatistics())
		PL_CAI_BaseUnit_AnalyzerComponent::Precalculate(*someArgs.myTypes);
	// From here on the commander data reads this root's units directly; it holds a pointer, not a
	// copy.
	if (PL_CAI_CommanderAI_Data* data = myCommander->GetData())
	{
		data->myObjects = &myObjects;
		data->myUnitStatistics = someArgs.myTypes ? someArgs.myTypes->GetStatistics() : nullptr;
		// The units ordered and not yet sent are the restored payload's.
		if (myRestoredFlag && !myWrapper.IsPayloadSubmitted())
		{
			// One entry per ordered unit, so two units of the same type give two entries.
			// CreateUnit() reports each arrival through StopAwaitingUnit().
			for (const PL_CAI_Type* type : myWrapper.GetPayload())
				data->myAwaitedUnitTypeIds.push_back(type->myTypeId);
		}
	}
	// Handles the unit records collected while the constructor ran. Without saved records it does
	// nothing.
	PrivRestoreUnits();
	// A loaded root keeps its saved flag.
	if (!setup.myLoadingFlag)
		myEnabledFlag = 1;
	return true;
}

// ---------------------------------------------------------------------------
// Events

bool PL_CAI_AI::AddCommandPoint(s32 anId, const QC_Vector3f& aPosition, s32 aTeam, bool aCapturableFlag)
{
	// A point heard of again (a restored root hears the match anew) starts
	// afresh in its place.
	for (std::unique_ptr<PL_CAI_Zone>& known : myZones)
	{
		if (known->myId == anId)
		{
			// In place: the zone keeps its instance id.
			known->myPerimeterPoints.clear();
			// PrivSetUpZone() touches neither the perimeter points nor this flag, so both are
			// reset here. A point hidden by a script is visible again after this.
			known->myIsHiddenFlag = false;
			PrivSetUpZone(*known, anId, aPosition, aTeam, aCapturableFlag);
			return true;
		}
	}
	// Held through a unique_ptr, so the zone's address survives growth of myZones. Perimeter
	// points and the commander's lists keep that address.
	std::unique_ptr<PL_CAI_Zone> zone = std::make_unique<PL_CAI_Zone>();
	PrivSetUpZone(*zone, anId, aPosition, aTeam, aCapturableFlag);
	myZones.push_back(std::move(zone));
	return true;
}

// Writes the event's values and the fixed starting values over whatever the zone held. It serves
// both new and known zones, so any field that must not survive a repeated event has to be set here
// or cleared by AddCommandPoint().
void PL_CAI_AI::PrivSetUpZone(PL_CAI_Zone& aZone, s32 anId, const QC_Vector3f& aPosition, s32 aTeam, bool aCapturableFlag)
{
	PL_CAI_Zone* zone = &aZone;
	zone->myId = anId;
	zone->myObjectiveName = anId;
	zone->myPosition = aPosition;
	zone->myTeam = aTeam;
	zone->myIsCapturable = aCapturableFlag;
	zone->myIsObjectiveFlag = false;
	zone->myRadius = 50.0f;
	zone->myWeight = 1.0f;
	zone->myAPsPerSecond = 20.0f;
	zone->myOrderImportance = 1.0f;
}

// Adds the point to its zone, or returns false when the zone is not in myZones. Ids are not
// compared with existing points; with a duplicate, PrivFindPoint() returns the first one it meets.
bool PL_CAI_AI::AddPerimeterPoint(s32 aPointId, s32 aZoneId, const QC_Vector3f& aPosition, f32 aRadius, s32 anOwnerTeam)
{
	PL_CAI_Zone* zone = PrivFindZone(aZoneId);
	if (!zone)
		return false;
	PL_CAI_PerimeterPoint point;
	point.myPosition = aPosition;
	point.myId = aPointId;
	point.myRadius = aRadius;
	point.myOwnerTeam = anOwnerTeam;
	point.myParent = zone;
	// Done before the move below, which leaves the local point without its lists.
	PrivFillLayerCells(point);
	zone->myPerimeterPoints.push_back(std::move(point));
	// A new point changes the distances of the older ones too, so the whole zone is computed
	// again.
	PrivComputeNeighbourDistances(*zone);
	return true;
}

// The ids collected here are what FortificationDestroyed() searches and what a save writes as
// fortification records.
bool PL_CAI_AI::AddCNMH_Zone(s32 aPointId, s32 aFortificationId)
{
	PL_CAI_PerimeterPoint* point = PrivFindPoint(aPointId);
	if (!point)
		return false;
	point->myFortificationIds.push_back(aFortificationId);
	return true;
}

// Takes effect at the next step, when PrivPublishZones() sorts the zones by this team.
bool PL_CAI_AI::SetCommandPointOwner(s32 aZoneId, s32 aTeam)
{
	return locSetMember(PrivFindZone(aZoneId), &PL_CAI_Zone::myTeam, aTeam);
}

bool PL_CAI_AI::SetCommandPointCapturable(s32 aZoneId, bool aFlag)
{
	return locSetMember(PrivFindZone(aZoneId), &PL_CAI_Zone::myIsCapturable, aFlag);
}

bool PL_CAI_AI::SetPerimeterPointOwner(s32 aPointId, s32 aTeam)
{
	return locSetMember(PrivFindPoint(aPointId), &PL_CAI_PerimeterPoint::myOwnerTeam, aTeam);
}

// The argument says active while the member says hidden, hence the negation: false hides the zone.
// The zone stays in myZones and goes on taking events.
bool PL_CAI_AI::SetCommandPointHidden(s32 aZoneId, bool anActiveFlag)
{
	return locSetMember(PrivFindZone(aZoneId), &PL_CAI_Zone::myIsHiddenFlag, !anActiveFlag);
}

// Several points may list the same fortification; each one that does loses one from its count.
void PL_CAI_AI::FortificationDestroyed(s32 aFortificationId)
{
	for (const std::unique_ptr<PL_CAI_Zone>& zone : myZones)
	{
		for (PL_CAI_PerimeterPoint& point : zone->myPerimeterPoints)
		{
			if (std::find(point.myFortificationIds.begin(), point.myFortificationIds.end(), aFortificationId) != point.myFortificationIds.end())
				--point.myIntactFortifications;
		}
	}
}

// False means only that the unit is unknown. An objective that does not exist, or the noforcedai
// switch, counts as handled and returns true without touching the unit.
bool PL_CAI_AI::AddForcedObjective(u16 aUnit, s32 anObjectiveId)
{
	if (QC_CommandLine::IsPresent("noforcedai"))
		return true;
	const bool knownFlag = std::any_of(myObjectives.begin(), myObjectives.end(),
		[anObjectiveId](const std::unique_ptr<PL_CAI_Objective>& anObjective) { return anObjective->myObjectiveName == anObjectiveId; });
	if (!knownFlag)
	{
		QC_LOG("Mission Design Hint : Unit added with forced objective but said objective does not exist");
		return true;
	}
	PL_CAI_GameUnit* unit = myObjects.GetUnit(aUnit);
	// The first forced objective wins: a unit that already has 7 keeps it when 9 is asked for, and
	// the call still returns true.
	if (unit && unit->myForcedObjective == -1)
		unit->myForcedObjective = anObjectiveId;
	return unit != nullptr;
}

// The path for units arriving during play. PrivRestoreUnits() calls AgentCreated() directly
// instead, so units back from a save do not strike entries off the awaited list.
PL_CAI_GameUnit* PL_CAI_AI::CreateUnit(const PL_CAI_GameObjectContainer::CreateArgs& someArgs)
{
	PL_CAI_GameUnit* unit = myObjects.AgentCreated(someArgs);
	// A unit the bot ordered is no longer awaited.
	PL_CAI_CommanderAI_Data* data = myCommander ? myCommander->GetData() : nullptr;
	if (unit && unit->myType && data)
		data->StopAwaitingUnit(unit->myType->myTypeId);
	return unit;
}

// An id at or beyond the slot count names no unit. It is accepted only when anOpenFlag is set, as
// the two calls that destroy relations by kind do; otherwise the unit must exist.
bool PL_CAI_AI::PrivKnowsUnit(u16 aUnit, bool anOpenFlag, const char* anEvent) const
{
	if (aUnit >= PL_CAI_GameObjectContainer::ourNumUnitSlots ? anOpenFlag : myObjects.GetUnit(aUnit) != nullptr)
		return true;
	QC_LOG("PL_CAI_AI::%s(): the bot of slot %u has no AI unit for unit %u", anEvent, u32(mySlot), u32(aUnit));
	return false;
}

// Shared gate of the relation events: each unit is checked first, then the kind, which must lie in
// 0 to aKindCount - 1. The first failure is logged under the event's name and nothing is changed.
bool PL_CAI_AI::PrivIsRelationEvent(const char* anEvent, std::initializer_list<u16> someUnits, bool anOpenFlag, s32 aKind, s32 aKindCount) const
{
	for (const u16 unit : someUnits)
	{
		if (!PrivKnowsUnit(unit, anOpenFlag, anEvent))
			return false;
	}
	if (aKind >= 0 && aKind < aKindCount)
		return true;
	QC_LOG("PL_CAI_AI::%s(): relation kind %d outside 0 to %d", anEvent, aKind, aKindCount - 1);
	return false;
}

bool PL_CAI_AI::CreateUnitRelation(s32 aKind, u16 aFirst, u16 aSecond)
{
	if (!PrivIsRelationEvent("CreateUnitRelation", { aFirst, aSecond }, false, aKind, PL_CAI_UnitRelation::ourNumKinds))
		return false;
	// Both units are known and the kind in range: the relation is added.
	return myRelations.AddRelation(aKind, aFirst, aSecond);
}

// Unit ids beyond the slots pass through to RemoveRelations(). Finding no relation to remove still
// counts as success; false means the event itself was refused.
bool PL_CAI_AI::DestroyUnitRelations(s32 aKind, u16 aFirst, u16 aSecond)
{
	if (!PrivIsRelationEvent("DestroyUnitRelations", { aFirst, aSecond }, true, aKind, PL_CAI_UnitRelation::ourNumKinds))
		return false;
	(void)myRelations.RemoveRelations(aKind, aFirst, aSecond);
	return true;
}

bool PL_CAI_AI::DestroyUnitRelationsOfUnit(u16 aUnit)
{
	if (!PrivKnowsUnit(aUnit, false, "DestroyUnitRelations_Unit"))
		return false;
	(void)myRelations.RemoveUnitRelations(aUnit);
	return true;
}

// Records that a unit is entering or inside a building and sets the unit's current order to match,
// so relation and order change together.
bool PL_CAI_AI::CreateBuildingRelation(s32 aKind, u16 aUnit, s32 aBuilding)
{
	if (!PrivIsRelationEvent("CreateBuildingRelation", { aUnit }, false, aKind, PL_CAI_UnitRelation::ourNumBuildingKinds))
		return false;
	const PL_CAI_CommanderAI_Data* data = myCommander ? myCommander->GetData() : nullptr;
	// A building the commander data does not know is not an error: the event counts as handled,
	// but neither a relation nor an order is set.
	if (!data || !data->myBuildings.FindBuilding(aBuilding))
		return true;
	(void)myRelations.AddBuildingRelation(aKind, aUnit, aBuilding);
	// The unit cannot be null here: the gate above was called with the open flag off, so it has
	// already found it.
	myObjects.GetUnit(aUnit)->myCurrentOrder =
		aKind == PL_CAI_UnitRelation::ourEnteringBuildingKind ? PL_CAI_BaseUnit::ORDER_ENTERING_BUILDING : PL_CAI_BaseUnit::ORDER_INSIDE_BUILDING;
	return true;
}

bool PL_CAI_AI::DestroyBuildingRelations(s32 aKind, u16 aUnit, s32 aBuilding)
{
	if (!PrivIsRelationEvent("DestroyBuildingRelations", { aUnit }, true, aKind, PL_CAI_UnitRelation::ourNumBuildingKinds))
		return false;
	// The order goes back to idle only when a relation was really removed; a stray event must not
	// wipe an order that has nothing to do with buildings.
	if (myRelations.RemoveBuildingRelations(aKind, aUnit, aBuilding) > 0)
	{
		// The check is needed because this event also accepts ids beyond the slots, which have no
		// unit.
		if (PL_CAI_GameUnit* unit = myObjects.GetUnit(aUnit))
			unit->myCurrentOrder = PL_CAI_BaseUnit::ORDER_IDLE;
	}
	return true;
}

bool PL_CAI_AI::DestroyBuildingRelationsOfUnit(u16 aUnit)
{
	if (!PrivKnowsUnit(aUnit, false, "DestroyBuildingRelations_Unit"))
		return false;
	// PrivKnowsUnit() has already found the unit, so it is used without another check.
	if (myRelations.RemoveUnitBuildingRelations(aUnit) > 0)
		myObjects.GetUnit(aUnit)->myCurrentOrder = PL_CAI_BaseUnit::ORDER_IDLE;
	return true;
}

// Names are not compared, so adding the same one twice gives two entries.
void PL_CAI_AI::AddObjective(s32 anObjectiveName, s32 anObjectiveType)
{
	std::unique_ptr<PL_CAI_Objective> objective = std::make_unique<PL_CAI_Objective>();
	objective->myObjectiveName = anObjectiveName;
	objective->myObjectiveType = anObjectiveType;
	myObjectives.push_back(std::move(objective));
}

// Moves the zone to myDisregardedZones instead of deleting it, so pointers to it, such as myParent
// in its points, stay valid. An unknown id changes nothing and logs nothing.
void PL_CAI_AI::RemoveZone(s32 aZoneId)
{
	for (size_t i = 0; i < myZones.size(); ++i)
	{
		if (myZones[i]->myId != aZoneId)
			continue;
		myDisregardedZones.push_back(std::move(myZones[i]));
		// The last zone fills the gap, so the order of myZones changes: removing A from A, B, C
		// leaves C, B. When the zone is itself the last, an empty pointer is moved onto itself and
		// then popped.
		myZones[i] = std::move(myZones.back());
		myZones.pop_back();
		QC_LOG("INFO: PL_CAI_AI::RemoveZone() - Removed  VL zone: %d", aZoneId);
		return;
	}
}

void PL_CAI_AI::AddCloud(u32 aCloudType, const QC_Vector3f& aPosition, f32 aRadius, f32 aTimeToLive)
{
	// Written as a negation so that a NaN time is refused as well. A time equal to ourMinCloudTime
	// is also too short.
	if (aCloudType == 0 || !(aTimeToLive > ourMinCloudTime))
		return;
	myClouds.push_back(Cloud{ aPosition, aRadius, aTimeToLive });
}

PL_CAI_Zone* PL_CAI_AI::PrivFindZone(s32 anId) const
{
	for (const std::unique_ptr<PL_CAI_Zone>& zone : myZones)
	{
		if (zone->myId == anId)
			return zone.get();
	}
	return nullptr;
}

// The pointer leads into the zone's vector, and the next AddPerimeterPoint() may move that
// vector's contents. Use it at once and do not keep it.
PL_CAI_PerimeterPoint* PL_CAI_AI::PrivFindPoint(s32 anId) const
{
	for (const std::unique_ptr<PL_CAI_Zone>& zone : myZones)
	{
		for (PL_CAI_PerimeterPoint& point : zone->myPerimeterPoints)
		{
			if (point.myId == anId)
				return &point;
		}
	}
	return nullptr;
}

// Collects, for each mover layer, the terrain ids of the grid cells within the point's radius. It
// walks square rings outward from the centre cell, so the lists are ordered from near to far by
// ring. Without a map or with a cell size that is not positive the lists stay empty.
void PL_CAI_AI::PrivFillLayerCells(PL_CAI_PerimeterPoint& aPoint) const
{
	const PLCO_Map* map = PLCO_Map::GetInstance();
	if (!map)
		return;
	const f32 cell = map->GetWorldSizeX() / f32(locAnalysisGridSide);
	if (!(cell > 0.0f))
		return;
	// The cast cuts off the fraction. A radius of 30 with cells of 3 gives 10 rings, half 0 to 9,
	// so the walk reaches 9 cells to each side.
	const s32 rings = s32(aPoint.myRadius / cell);
	const s32 centreX = s32(aPoint.myPosition.x / cell);
	const s32 centreZ = s32(aPoint.myPosition.z / cell);
	const PL_CAI_TerrainData* terrain = PL_CAI_TerrainData::ourInstance;
	for (s32 half = 0; half < rings; ++half)
	{
		for (s32 z = centreZ - half; z <= centreZ + half; ++z)
		{
			for (s32 x = centreX - half; x <= centreX + half; ++x)
			{
				// The ring only: inner cells were visited with a smaller half.
				if (std::abs(x - centreX) != half && std::abs(z - centreZ) != half)
					continue;
				// Measured from the middle of the cell, hence the half cell added.
				const f32 dx = f32(x) * cell + cell * 0.5f - aPoint.myPosition.x;
				const f32 dz = f32(z) * cell + cell * 0.5f - aPoint.myPosition.z;
				const f32 distance = std::sqrt(dx * dx + dz * dz);
				// Cuts the square rings down to a circle. Both bounds are strict: a cell whose
				// middle lies exactly on the point or on the radius is left out.
				if (!(distance > 0.0f && distance < aPoint.myRadius))
					continue;
				// The playable area is tested with the fixed cell size: cell 10 is tested at 10 *
				// 3 + 1.5 = 31.5.
				const f32 worldX = f32(x) * locAnalysisCellSize + locAnalysisCellSize * 0.5f;
				const f32 worldZ = f32(z) * locAnalysisCellSize + locAnalysisCellSize * 0.5f;
				if (!map->IsInsidePlayableArea(worldX, worldZ))
					continue;
				for (s32 layer = 0; layer < PL_CAI_PerimeterPoint::NUM_LAYERS; ++layer)
				{
					// Layer 3 (no mover) is free everywhere inside the map;
					// layers 0 to 2 give their connected region's id.
					s32 value = 1;
					// Without terrain data these layers get 0 and so no entries, while the last
					// layer is still filled.
					if (layer < PL_CAI_TerrainData::ourPathTypeCount - 1)
						value = terrain ? terrain->GetTerrainValueAtCell(layer, x, z) : 0;
					if (value > 0)
					{
						// One entry per cell, not per region: a region covering five of the cells
						// appears five times. Both lists receive the same ids.
						aPoint.myLayerCells[layer].push_back(value);
						aPoint.myLayerCellsCopy[layer].push_back(value);
					}
				}
			}
		}
	}
}

// Compares every ordered pair of points on the x and z plane, ignoring height. For points at x 0,
// 10 and 40 the first one stores 10 and 40, and so does the third, because the extremes carry over
// from the pairs before it.
void PL_CAI_AI::PrivComputeNeighbourDistances(PL_CAI_Zone& aZone)
{
	std::vector<PL_CAI_PerimeterPoint>& points = aZone.myPerimeterPoints;
	// A lone point has no neighbour and keeps the values it was made with.
	if (points.size() < 2)
		return;
	// Running extremes over the pairs seen so far, not reset between points.
	f32 nearest = 2000.0f;
	f32 farthest = -1.0f;
	for (size_t i = 0; i < points.size(); ++i)
	{
		for (size_t j = 0; j < points.size(); ++j)
		{
			if (i == j)
				continue;
			const f32 dx = points[j].myPosition.x - points[i].myPosition.x;
			const f32 dz = points[j].myPosition.z - points[i].myPosition.z;
			const f32 distance = std::sqrt(dx * dx + dz * dz);
			nearest = std::min(nearest, distance);
			farthest = std::max(farthest, distance);
		}
		points[i].myNearestNeighbourDistance = nearest;
		points[i].myFarthestNeighbourDistance = farthest;
	}
}

// ---------------------------------------------------------------------------
// The step

void PL_CAI_AI::Update()
{
	// The first call does the joining and restoring that had to wait for the match. A new bot
	// stops there and begins its normal work with the next call.
	if (myFirstStepFlag)
	{
		PrivFirstStep();
		// A restored root goes on as the saved one would have: its timer
		// is polled on every frame.
		if (!myRestoredFlag)
			return;
	}
	// A disabled bot neither ages its clouds nor polls its timer.
	if (!myEnabledFlag)
		return;
	// Runs on every call and not per step, so cloud times follow the elapsed game time whatever
	// the step rate is.
	PrivAgeClouds(QI_Time::ourElapsedTime);
	myObjects.UpdateSeenFlags();

	PLCO_PeriodicTimers& timers = PLCO_PeriodicTimers::GetInstance();
	// The same number StartStepTimer() used for this slot.
	const u32 timer = ourFirstTimer + mySlot;
	if (!timers.Update(timer))
		return;

	// Must come before the sorting and publishing below, which fill the commander's lists anew;
	// otherwise entries of the last step would remain beside the new ones.
	myCommander->ClearPerStepLists();
	if (PL_CAI_CommanderAI_Data* data = myCommander->GetData())
		myObjects.SortUnits(*data, myWrapper.GetOwnTeam(), myWrapper.GetOwnSlot());
	PrivPublishZones();

	// True exactly while the commander's update runs, so code called from inside it can tell. A
	// new early exit between here and the reset would leave it set.
	myInCommanderUpdateFlag = true;
	if (myEnabledFlag)
	{
		(void)myCommander->Update();
		++myStepCount;
	}
	myInCommanderUpdateFlag = false;

	// Steps missed while the game was slow are dropped.
	while (timers.Update(timer))
	{
	}
}

// Joins the team and takes the role only for a new bot in a running game; a restored bot did so
// before it was saved. It then drops the saved point records and gives platoons their units back,
// which relies on PrivInit() having recreated those units.
void PL_CAI_AI::PrivFirstStep()
{
	if (!myGame->GetExitFlag() && !myRestoredFlag)
	{
		(void)myWrapper.JoinTeam(myWrapper.GetOwnTeam());
		(void)myWrapper.SetRole(myRole);
	}
	// Saved command points are rebuilt from the events.
	mySavedRecords.erase(std::remove_if(mySavedRecords.begin(), mySavedRecords.end(),
							 [](const SavedRecord& aRecord) { return aRecord.myType == locCommandPointType; }),
		mySavedRecords.end());
	// A loaded bot's platoons take their saved members back.
	if (PL_CAI_CommanderAI_Data* data = myCommander->GetData())
		data->RestorePlatoonUnits();
	myFirstStepFlag = false;
}

// Sorts the visible zones into own, neutral and enemy lists as seen from the bot's team. The lists
// get plain pointers; the zones stay owned by myZones.
void PL_CAI_AI::PrivPublishZones()
{
	const s32 ownTeam = myWrapper.GetOwnTeam();
	for (const std::unique_ptr<PL_CAI_Zone>& zone : myZones)
	{
		if (zone->myIsHiddenFlag)
			continue;
		// The own team is tested before team 0, so a zone lands in exactly one list.
		if (zone->myTeam == ownTeam)
			myCommander->AddOwnVictoryLocation(zone.get());
		else if (zone->myTeam == 0)
			myCommander->AddNeutralVictoryLocation(zone.get());
		else
			myCommander->AddEnemyVictoryLocation(zone.get());
	}
	for (const std::unique_ptr<PL_CAI_Objective>& objective : myObjectives)
	{
		// Objectives of type 0 and 1 are kept and saved but not passed to the commander.
		if (objective->myObjectiveType != 0 && objective->myObjectiveType != 1)
			myCommander->AddObjective(objective.get());
	}
}

void PL_CAI_AI::PrivAgeClouds(f32 aTimeStep)
{
	// The index moves on only when the cloud stays: after a removal, another cloud sits at the
	// same index and must be aged too.
	for (size_t i = 0; i < myClouds.size();)
	{
		myClouds[i].myTimeLeft -= aTimeStep;
		if (myClouds[i].myTimeLeft < 0.0f)
		{
			// The last cloud is copied over the expired one, which avoids shifting the rest; the
			// order of clouds has no meaning here.
			myClouds[i] = myClouds.back();
			myClouds.pop_back();
			continue;
		}
		++i;
	}
}

// ---------------------------------------------------------------------------
// Persistence

namespace
{
	// The reverse of locCopy(): puts the kept texts into a member so that its typed getters can
	// read them.
	void locFill(PLCO_PersistentDynamicMember& aMember, const PL_CAI_AI::SavedRecord& aRecord)
	{
		for (const std::pair<std::string, std::string>& parameter : aRecord.myParameters)
			aMember.AddStringParameter(parameter.first.c_str(), parameter.second.c_str());
	}
}

// Takes unit states and relations alike. Once the commander exists each record is worked off at
// once.
bool PL_CAI_AI::PrivRestoreUnit(const PLCO_PersistentDynamicMember& aMember)
{
	mySavedUnits.push_back(locCopy(aMember));
	// While the root is being built the units wait for the commander.
	if (myCommander)
		PrivRestoreUnits();
	return true;
}

// Two passes: first every unit is made and given its saved state, then the relations between them
// are added. Most values are taken as they are; ids, the owner, the speed and the hex texts are
// checked, and a bad one costs only that value or relation, not the load.
void PL_CAI_AI::PrivRestoreUnits()
{
	for (const SavedRecord& record : mySavedUnits)
	{
		if (record.myType != locUnitStateType)
			continue;
		PLCO_PersistentDynamicMember member(locUnitStateType, 0);
		locFill(member, record);
		PL_CAI_GameObjectContainer::CreateArgs args;
		args.myId = u16(member.GetIntParameter("myId"));
		args.myTypeId = member.GetIntParameter("myTypeId");
		args.myGameType = member.GetIntParameter("myGameType");
		const s32 owner = member.GetIntParameter("myOwner");
		// The owner is kept in one byte, so anything outside 0 to 255 becomes no owner. A plain
		// cast would turn 300 into 44, another player.
		args.myPlayer = owner >= 0 && owner <= 255 ? u8(owner) : PL_CAI_BaseUnit::ourNoOwner;
		args.myTeam = member.GetIntParameter("myTeam");
		args.myPosition.Set(member.GetFloatParameter("myX"), member.GetFloatParameter("myY"), member.GetFloatParameter("myZ"));
		args.myHeading = member.GetFloatParameter("myHeading");
		args.myHealth = member.GetIntParameter("myHealth");
		args.myExperience = member.GetFloatParameter("myExperience");
		args.mySquadId = member.GetIntParameter("mySquadId");
		args.myFortificationId = member.GetIntParameter("myFortificationId");
		// The arguments carry only what a new unit needs; the rest of the saved state is written
		// over the fresh unit below. If no unit comes back, this record is skipped and the others
		// go on.
		PL_CAI_GameUnit* unit = myObjects.AgentCreated(args);
		if (!unit)
			continue;
		unit->mySpecialAbilityDefensiveReady = member.GetIntParameter("mySpecialAbilityDefensiveReady");
		unit->mySpecialAbilityOffensiveReady = member.GetIntParameter("mySpecialAbilityOffensiveReady");
		unit->myCreatationTimeStamp = member.GetFloatParameter("myCreatationTimeStamp");
		unit->myCurrentOrder = member.GetIntParameter("myCurrentOrder");
		unit->myIsTransporting = member.GetBoolParameter("myIsTransporting");
		unit->mySpecialAbilityPendingFallbackTimestamp = member.GetFloatParameter("mySpecialAbilityPendingFallbackTimestamp");
		unit->myOrderResponse = member.GetIntParameter("myOrderResponse");
		const s32 target = member.GetIntParameter("myTargetId");
		// An id outside the slots becomes -1, no target.
		unit->myTargetId = target >= 0 && target < locNumUnitSlots ? s16(target) : s16(-1);
		const s32 terrain = member.GetIntParameter("myLastValidTerrainId");
		// Checked before the cast, so that a large saved value cannot wrap into some other id.
		unit->myLastValidTerrainId = terrain >= -1 && terrain <= 32767 ? s16(terrain) : s16(-1);
		unit->myIsMovingFlag = member.GetBoolParameter("myIsMovingFlag");
		unit->myOrderPosition.Set(member.GetFloatParameter("myOrderX"), member.GetFloatParameter("myOrderY"), member.GetFloatParameter("myOrderZ"));
		unit->myOrderBuilding = member.GetIntParameter("myOrderBuilding");
		unit->myDestination.Set(member.GetFloatParameter("myDestX"), member.GetFloatParameter("myDestY"), member.GetFloatParameter("myDestZ"));
		// At most the type's capacity, each an id of the 512 slots.
		const char* passengers = member.GetParameter("myPassengers");
		for (const char* cursor = passengers ? passengers : ""; *cursor;)
		{
			// Reads a list such as 3,17: strtol takes 3 and stops at the comma, the cursor steps
			// past it, and the next turn reads 17. Text that is no number leaves end at the
			// cursor, and the loop stops there instead of spinning forever. Ids outside the slots
			// are skipped.
			char* end = nullptr;
			const long passenger = std::strtol(cursor, &end, 10);
			if (end == cursor)
				break;
			if (passenger >= 0 && passenger < locNumUnitSlots)
				(void)unit->AddPassenger(u16(passenger));
			cursor = *end == ',' ? end + 1 : end;
		}
		unit->myLastHealth = member.GetIntParameter("myLastHealth");
		unit->myRecentlyHitFlag = member.GetBoolParameter("myRecentlyHitFlag");
		unit->myLastHitTime = member.GetFloatParameter("myLastHitTime");
		unit->myStepCounter = member.GetIntParameter("myStepCounter");
		unit->myLastSeenTime = member.GetFloatParameter("myLastSeenTime");
		unit->myLastFireTime = member.GetFloatParameter("myLastFireTime");
		unit->myLastFrameTime = member.GetFloatParameter("myLastFrameTime");
		unit->myMeasuredSpeed = member.GetFloatParameter("myMeasuredSpeed");
		unit->myIsFiringFlag = member.GetBoolParameter("myIsFiringFlag");
		unit->myHomingThreatFlag = member.GetBoolParameter("myHomingThreatFlag");
		unit->myIsVisibleFlag = member.GetBoolParameter("myIsVisibleFlag");
		const char* text = member.GetParameter("myStateText");
		unit->myStateText = text ? text : "";
		const s32 speed = member.GetIntParameter("mySpeed");
		unit->myPackedSpeed = speed >= 0 && speed <= 255 ? u8(speed) : 0;
		unit->myForcedObjective = member.GetIntParameter("myForcedObjective");
		unit->myZoneAreaKey = member.GetIntParameter("myZoneAreaKey");
		// The distances to the zones as the unit's platoon took them when
		// the unit joined it: the platoon's arrival rule reads them.
		const char* distances = member.GetParameter("myZoneDistances");
		const size_t digits = distances ? std::strlen(distances) : 0;
		// Each float takes 8 hex digits, so 24 digits give 3 distances. With 20 digits the
		// division gives 2 and leaves a remainder of 4, so the text counts as damaged and the list
		// is emptied.
		unit->myZoneDistances.assign(digits / (2 * sizeof(f32)), 0.0f);
		if (digits % (2 * sizeof(f32)) != 0 || !PL_CAI_ReadHex(distances, unit->myZoneDistances.data(), unit->myZoneDistances.size() * sizeof(f32)))
		{
			QC_LOG("PL_CAI_AI: the saved zone distances of unit %d are damaged and dropped", member.GetIntParameter("myId"));
			unit->myZoneDistances.clear();
		}
		// The fire power as the unit was rated when it was made (from its
		// health then): the platoons weigh their enemies by it.
		const char* firePower = member.GetParameter("myFirePower");
		f32 rated = 0.0f;
		// Without a saved value the unit keeps the rating it got when it was made just now.
		if (firePower && unit->myAnalyzer)
		{
			// Well-formed hex can still spell a NaN or infinity, hence the last test before the
			// value is taken over.
			if (std::strlen(firePower) == 2 * sizeof(f32) && PL_CAI_ReadHex(firePower, &rated, sizeof(rated)) && std::isfinite(rated))
				unit->myAnalyzer->myFirePower = rated;
			else
				QC_LOG("PL_CAI_AI: the saved fire power of unit %d is damaged and dropped", member.GetIntParameter("myId"));
		}
	}
	// Relations name units: after every unit is back, in saved order.
	for (const SavedRecord& record : mySavedUnits)
	{
		PLCO_PersistentDynamicMember member(record.myType.c_str(), 0);
		locFill(member, record);
		if (record.myType == locUnitRelationType)
		{
			const s32 first = member.GetIntParameter("myFirst");
			const s32 second = member.GetIntParameter("mySecond");
			// Negative ids are refused before the cast, where -1 would become 4294967295. A
			// relation that cannot be added is logged and the rest still load.
			if (first < 0 || second < 0 || !myRelations.AddRelation(member.GetIntParameter("myKind"), u32(first), u32(second)))
				QC_LOG("PL_CAI_AI: a saved unit relation of units %d and %d is dropped", first, second);
		}
		else if (record.myType == locBuildingRelationType)
		{
			const s32 unit = member.GetIntParameter("myUnit");
			if (unit < 0 || !myRelations.AddBuildingRelation(member.GetIntParameter("myKind"), u32(unit), member.GetIntParameter("myBuilding")))
				QC_LOG("PL_CAI_AI: a saved building relation of unit %d is dropped", unit);
		}
	}
	// Emptied so that a later call does not create the same units and relations a second time.
	mySavedUnits.clear();
}

// Writes one record per unit, then the unit relations, then the building relations. The parameter
// names are the ones PrivRestoreUnits() reads, so a member added here must be added there too. The
// first record that cannot be made ends the save with false.
bool PL_CAI_AI::PrivSaveUnits(PLCO_PersistenceDatabaseWriteLump& aLump) const
{
	// The key only numbers the records of this type; the unit's own id is stored as a parameter.
	u32 key = 0;
	for (u32 id = 0; id < PL_CAI_GameObjectContainer::ourNumUnitSlots; ++id)
	{
		const PL_CAI_GameUnit* unit = myObjects.GetUnit(id);
		if (!unit)
			continue;
		PLCO_PersistentDynamicMember* record = aLump.PersistDynamicMember(locUnitStateType, key++);
		if (!record)
			return false;
		record->AddIntParameter("myId", s32(id));
		record->AddIntParameter("myTypeId", unit->myTypeId);
		record->AddIntParameter("myGameType", unit->myGameType);
		record->AddIntParameter("myOwner", unit->myOwner);
		record->AddIntParameter("myTeam", unit->myTeam);
		record->AddIntParameter("myHealth", unit->myHealth);
		record->AddFloatParameter("myX", unit->myPosition.x);
		record->AddFloatParameter("myY", unit->myPosition.y);
		record->AddFloatParameter("myZ", unit->myPosition.z);
		record->AddFloatParameter("myHeading", unit->myHeading);
		record->AddFloatParameter("myExperience", unit->myExperience);
		record->AddIntParameter("mySquadId", unit->mySquadId);
		record->AddIntParameter("myFortificationId", unit->myFortificaitonId);
		record->AddIntParameter("mySpecialAbilityDefensiveReady", unit->mySpecialAbilityDefensiveReady);
		record->AddIntParameter("mySpecialAbilityOffensiveReady", unit->mySpecialAbilityOffensiveReady);
		record->AddFloatParameter("myCreatationTimeStamp", unit->myCreatationTimeStamp);
		record->AddIntParameter("myCurrentOrder", unit->myCurrentOrder);
		record->AddIntParameter("myIsTransporting", unit->myIsTransporting ? 1 : 0);
		record->AddFloatParameter("mySpecialAbilityPendingFallbackTimestamp", unit->mySpecialAbilityPendingFallbackTimestamp);
		record->AddIntParameter("myOrderResponse", unit->myOrderResponse);
		record->AddIntParameter("myTargetId", unit->myTargetId);
		record->AddIntParameter("myLastValidTerrainId", unit->myLastValidTerrainId);
		record->AddIntParameter("myIsMovingFlag", unit->myIsMovingFlag ? 1 : 0);
		record->AddFloatParameter("myOrderX", unit->myOrderPosition.x);
		record->AddFloatParameter("myOrderY", unit->myOrderPosition.y);
		record->AddFloatParameter("myOrderZ", unit->myOrderPosition.z);
		record->AddIntParameter("myOrderBuilding", unit->myOrderBuilding);
		record->AddFloatParameter("myDestX", unit->myDestination.x);
		record->AddFloatParameter("myDestY", unit->myDestination.y);
		record->AddFloatParameter("myDestZ", unit->myDestination.z);
		std::string passengers;
		// Joined with commas and none in front, as in 3,17, the form the restoring loop reads.
		for (s16 passenger : unit->myPassengers)
			passengers += (passengers.empty() ? "" : ",") + std::to_string(passenger);
		record->AddStringParameter("myPassengers", passengers.c_str());
		record->AddIntParameter("myLastHealth", unit->myLastHealth);
		record->AddIntParameter("myRecentlyHitFlag", unit->myRecentlyHitFlag ? 1 : 0);
		record->AddFloatParameter("myLastHitTime", unit->myLastHitTime);
		record->AddIntParameter("myStepCounter", unit->myStepCounter);
		record->AddFloatParameter("myLastSeenTime", unit->myLastSeenTime);
		record->AddFloatParameter("myLastFireTime", unit->myLastFireTime);
		record->AddFloatParameter("myLastFrameTime", unit->myLastFrameTime);
		record->AddFloatParameter("myMeasuredSpeed", unit->myMeasuredSpeed);
		record->AddIntParameter("myIsFiringFlag", unit->myIsFiringFlag ? 1 : 0);
		record->AddIntParameter("myHomingThreatFlag", unit->myHomingThreatFlag ? 1 : 0);
		record->AddIntParameter("myIsVisibleFlag", unit->myIsVisibleFlag ? 1 : 0);
		record->AddStringParameter("myStateText", unit->myStateText.c_str());
		record->AddIntParameter("mySpeed", unit->myPackedSpeed);
		record->AddIntParameter("myForcedObjective", unit->myForcedObjective);
		record->AddIntParameter("myZoneAreaKey", unit->myZoneAreaKey);
		std::string distances;
		// Saved as the hex of the raw bytes, so the floats come back bit for bit without rounding
		// through decimal text.
		PL_CAI_AppendHex(distances, unit->myZoneDistances.data(), unit->myZoneDistances.size() * sizeof(f32));
		record->AddStringParameter("myZoneDistances", distances.c_str());
		if (unit->myAnalyzer)
		{
			std::string firePower;
			PL_CAI_AppendHex(firePower, &unit->myAnalyzer->myFirePower, sizeof(f32));
			record->AddStringParameter("myFirePower", firePower.c_str());
		}
	}
	u32 relationKey = 0;
	for (s32 kind = 0; kind < PL_CAI_UnitRelation::ourNumKinds; ++kind)
	{
		// Saved back to front: each restored relation goes to the front.
		const std::vector<PL_CAI_UnitRelation::Relation>& list = myRelations.GetRelations(kind);
		// A list A, B, C is saved as C, B, A. Adding C, then B, then A, each at the front, gives
		// A, B, C again.
		for (auto relation = list.rbegin(); relation != list.rend(); ++relation)
		{
			PLCO_PersistentDynamicMember* record = aLump.PersistDynamicMember(locUnitRelationType, relationKey++);
			if (!record)
				return false;
			record->AddIntParameter("myKind", kind);
			record->AddIntParameter("myFirst", relation->myFirst);
			record->AddIntParameter("mySecond", relation->mySecond);
		}
	}
	u32 buildingKey = 0;
	for (s32 kind = 0; kind < PL_CAI_UnitRelation::ourNumBuildingKinds; ++kind)
	{
		for (const PL_CAI_UnitRelation::BuildingRelation& relation : myRelations.GetBuildingRelations(kind))
		{
			PLCO_PersistentDynamicMember* record = aLump.PersistDynamicMember(locBuildingRelationType, buildingKey++);
			if (!record)
				return false;
			record->AddIntParameter("myKind", kind);
			record->AddIntParameter("myUnit", relation.myUnit);
			record->AddIntParameter("myBuilding", relation.myBuilding);
		}
	}
	return true;
}

bool PL_CAI_AI::PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump)
{
	// Objectives and zones save their own members; the records name their
	// instances.
	for (const std::unique_ptr<PL_CAI_Objective>& objective : myObjectives)
	{
		// The record carries just the instance id as its key; from it CreateDynamicMember() makes
		// the objective under the same id.
		if (!aLump.PersistDynamicMember(locObjectiveType, objective->GetInstanceId()))
			return false;
	}
	if (!PrivSaveUnits(aLump))
		return false;
	// The victory locations keep their instances across a load: the records
	// below give them their areas again, and no new zone takes an instance id
	// that another bot's saved zone still names.
	for (const std::unique_ptr<PL_CAI_Zone>& zone : myZones)
	{
		PLCO_PersistentDynamicMember* record = aLump.PersistDynamicMember(locZoneType, zone->GetInstanceId());
		if (!record)
			return false;
		// This text decides which of the three lists the zone returns to.
		record->AddStringParameter("list", "vl");
	}
	const std::pair<const std::vector<std::unique_ptr<PL_CAI_Zone>>*, const char*> otherLists[] = {
		{ &myOtherZones, "lz" },
		{ &myDisregardedZones, "disregarded" },
	};
	for (const auto& [zones, list] : otherLists)
	{
		for (const std::unique_ptr<PL_CAI_Zone>& zone : *zones)
		{
			PLCO_PersistentDynamicMember* record = aLump.PersistDynamicMember(locZoneType, zone->GetInstanceId());
			if (!record)
				return false;
			record->AddStringParameter("list", list);
		}
	}
	// These counters run on across all zones, so that no two records of one type share a key.
	u32 pointKey = 0;
	u32 fortificationKey = 0;
	// Writes the contents of the zones in myZones only: the point, its perimeter points and their
	// fortifications. Zones in the other two lists have just the instance record above.
	for (size_t k = 0; k < myZones.size(); ++k)
	{
		const PL_CAI_Zone& zone = *myZones[k];
		PLCO_PersistentDynamicMember* record = aLump.PersistDynamicMember(locCommandPointType, u32(k));
		if (!record)
			return false;
		record->AddIntParameter("myName", zone.myId);
		record->AddIntParameter("myTeam", zone.myTeam);
		record->AddIntParameter("myIsCapturableFlag", zone.myIsCapturable ? 1 : 0);
		record->AddFloatParameter("myX", zone.myPosition.x);
		record->AddFloatParameter("myY", zone.myPosition.y);
		record->AddFloatParameter("myZ", zone.myPosition.z);
		for (const PL_CAI_PerimeterPoint& point : zone.myPerimeterPoints)
		{
			PLCO_PersistentDynamicMember* saved = aLump.PersistDynamicMember(locPerimeterPointType, pointKey++);
			if (!saved)
				return false;
			saved->AddIntParameter("myName", point.myId);
			saved->AddIntParameter("myTeam", point.myOwnerTeam);
			// The link is saved as the zone's id, not as a pointer; AddPerimeterPoint() looks the
			// zone up by it when loading.
			saved->AddIntParameter("myParent", zone.myId);
			saved->AddFloatParameter("myX", point.myPosition.x);
			saved->AddFloatParameter("myY", point.myPosition.y);
			saved->AddFloatParameter("myZ", point.myPosition.z);
			saved->AddFloatParameter("myRadius", point.myRadius);
			for (s32 fortification : point.myFortificationIds)
			{
				PLCO_PersistentDynamicMember* fort = aLump.PersistDynamicMember(locFortificationType, fortificationKey++);
				if (!fort)
					return false;
				fort->AddIntParameter("myPerimiterPointName", point.myId);
				fort->AddIntParameter("myName", fortification);
			}
		}
	}
	return true;
}

// Sorts each saved record by type: objectives and zones are made at once, units and relations go
// to PrivRestoreUnit(), and the point records are kept. An unknown type, or a unit state with a
// bad id, is reported and returns false.
bool PL_CAI_AI::CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember)
{
	const char* type = aMember.GetTypeName();
	if (std::strcmp(type, locObjectiveType) == 0)
	{
		myObjectives.push_back(std::make_unique<PL_CAI_Objective>(aMember.GetKey()));
		return true;
	}
	if (std::strcmp(type, locZoneType) == 0)
	{
		std::unique_ptr<PL_CAI_Zone> zone = std::make_unique<PL_CAI_Zone>(aMember.GetKey());
		// A zone record without a list, or with one not named here, ends up in myOtherZones.
		const char* list = aMember.GetParameter("list");
		if (list && std::strcmp(list, "vl") == 0)
			myZones.push_back(std::move(zone));
		else if (list && std::strcmp(list, "disregarded") == 0)
			myDisregardedZones.push_back(std::move(zone));
		else
			myOtherZones.push_back(std::move(zone));
		return true;
	}
	if (std::strcmp(type, locUnitStateType) == 0)
	{
		// The id indexes the 512 unit slots.
		s32 id = -1;
		// Checked here because restoring casts the id to 16 bits, where 65540 would silently
		// become unit 4. An id that is missing or no readable number is refused as well.
		if (!aMember.FindIntParameter("myId", id) || id < 0 || id >= locNumUnitSlots)
		{
			QC_ERROR("PL_CAI_AI::CreateDynamicMember(): a saved unit state has the unit id '%s', outside 0 to %d",
				aMember.GetParameter("myId") ? aMember.GetParameter("myId") : "", locNumUnitSlots - 1);
			return false;
		}
		return PrivRestoreUnit(aMember);
	}
	if (std::strcmp(type, locUnitRelationType) == 0 || std::strcmp(type, locBuildingRelationType) == 0)
		return PrivRestoreUnit(aMember);
	if (std::strcmp(type, locCommandPointType) == 0 || std::strcmp(type, locPerimeterPointType) == 0 || std::strcmp(type, locFortificationType) == 0)
	{
		// Only kept for now: PrivRestoreZones() replays these once the load is done, because they
		// may arrive in any order.
		mySavedRecords.push_back(locCopy(aMember));
		return true;
	}
	QC_ERROR("PL_CAI_AI::CreateDynamicMember(): unknown record type '%s'", type);
	return false;
}

// Passes the report on to the commander's building list. Without commander data the answer is
// false.
bool PL_CAI_AI::ReportBuildingState(s32 aBuildingId, s32 aValue)
{
	PL_CAI_CommanderAI_Data* data = myCommander ? myCommander->GetData() : nullptr;
	return data && data->myBuildings.ReportState(aBuildingId, aValue);
}
