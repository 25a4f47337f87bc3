// The platoon's movement: group moves in a grid formation, single units,
// squads facing a point and the even spread of units over positions.
#include "PL_CAI_Platoon.h"

#include "PLCO_IGame.h"
#include "PLCO_Map.h"
#include "PL_AIPlayerContainer.h"
#include "PL_CAI_BotContainer.h"
#include "PL_CAI_CommanderAI_Data.h"
#include "PL_CAI_GameUnit.h"
#include "PL_CAI_GameWrapper.h"
#include "PL_CAI_MapHelpers.h"
#include "PL_CAI_PlatoonMovement.h"
#include "PL_CAI_PlatoonUnit.h"
#include "PL_CAI_TerrainData.h"
#include "PL_CAI_Type.h"
#include "QC_Debug.h"
#include "QC_Random.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Unit = PL_CAI_PlatoonUnit;
namespace Movement = PL_CAI_PlatoonMovement;

namespace
{
	constexpr f32 locTightSpacing = 5.0f;
	constexpr f32 locMoveDelay = 4.75f;
	constexpr f32 locFacingDelay = 5.0f;
	constexpr s32 locInfantryCategory = 0;

	// A unit without a type counts as MOVEMENT_OTHER, and GetTerrainId answers that class with 1
	// without reading any terrain data.
	s32 locMovementClass(const PL_CAI_GameUnit& aUnit)
	{
		const PL_CAI_Type* type = Unit::Type(aUnit);
		return type ? type->myMovementClass : PL_CAI_Type::MOVEMENT_OTHER;
	}

	bool locIsInfantry(const PL_CAI_GameUnit& aUnit)
	{
		const PL_CAI_Type* type = Unit::Type(aUnit);
		return type && type->myMetaCategory == locInfantryCategory;
	}

	bool locHasMover(const PL_CAI_GameUnit& aUnit)
	{
		const PL_CAI_Type* type = Unit::Type(aUnit);
		return type && type->myHasMoverFlag;
	}

	// The ground or the water there, whichever is higher.
	f32 locStandingHeight(f32 anX, f32 aZ)
	{
		const PLCO_Map* map = PLCO_Map::GetInstance();
		return map ? map->GetGroundY(anX, aZ, true, false) : 0.0f;
	}
}

// Gives the value that tells whether two positions lie on the same connected terrain for a
// movement class. MOVEMENT_OTHER gets 1 everywhere, so comparisons for it always match. Without
// terrain data the other classes get 0 everywhere, so theirs match as well.
s32 PL_CAI_Platoon::GetTerrainId(const QC_Vector3f& aPosition, s32 aMovementClass)
{
	if (aMovementClass == PL_CAI_Type::MOVEMENT_OTHER)
		return 1;
	const PL_CAI_TerrainData* terrain = PL_CAI_TerrainData::ourInstance;
	return terrain ? terrain->GetTerrainValue(aMovementClass, aPosition) : 0;
}

bool PL_CAI_Platoon::IsPassable(const QC_Vector3f& aPosition, s32 aMovementClass)
{
	return !IsPositionBlocked(aPosition, aMovementClass, PL_AIPlayerContainer::GetMapExtent());
}

// The start point from which MoveUnitsTo derives its formation axes. The mean can fall on a cliff
// or in water when the platoon is spread out, so it counts only if it is passable for the first
// unit and shares that unit's terrain id. Otherwise the first unit standing on passable ground
// supplies the point, and if there is none, the last unit does. A platoon without units gets the
// mean unchecked.
QC_Vector3f PL_CAI_Platoon::GetReferencePoint() const
{
	const QC_Vector3f mean = GetMeanPosition();
	const PL_CAI_GameUnit* first = nullptr;
	for (const PL_CAI_GameUnit* unit : myUnits)
	{
		if (unit)
		{
			first = unit;
			break;
		}
	}
	if (!first)
		return mean;
	const s32 movement = locMovementClass(*first);
	if (GetTerrainId(mean, movement) == GetTerrainId(Unit::Position(*first), movement) && IsPassable(mean, movement))
		return mean;
	QC_Vector3f last = mean;
	for (const PL_CAI_GameUnit* unit : myUnits)
	{
		if (!unit)
			continue;
		last = Unit::Position(*unit);
		if (IsPassable(last, locMovementClass(*unit)))
			return last;
	}
	return last;
}

// Places the units on formation slots around aTarget, gives each its destination with MoveTo and
// then logs the move as a group. Outside tight mode, squads with at least two members are taken
// out and sent through a nested tight call, which logs them itself. The list may be empty or hold
// null entries.
void PL_CAI_Platoon::MoveUnitsTo(const QC_Vector3f& aTarget, bool aQueueFlag, bool aMoveBackwardsFlag, const std::vector<PL_CAI_GameUnit*>& someUnits,
	bool aTightFlag, bool anAllUnitsFlag)
{
	std::vector<PL_CAI_GameUnit*> working;
	for (PL_CAI_GameUnit* unit : someUnits)
	{
		if (unit && (anAllUnitsFlag || !unit->myIsTransporting))
			working.push_back(unit);
	}
	if (working.empty())
		return;
	const f32 columnSpacing = aTightFlag ? locTightSpacing : myFormationColumnSpacing;
	const f32 rowSpacing = aTightFlag ? locTightSpacing : myFormationRowSpacing;
	// The terrain id is judged by the platoon's first unit, even when that unit is not among those
	// moved. The first working unit steps in when the platoon is empty or its first entry is null.
	const PL_CAI_GameUnit* firstOfPlatoon = myUnits.empty() ? working.front() : myUnits.front();
	const s32 firstMovement = firstOfPlatoon ? locMovementClass(*firstOfPlatoon) : locMovementClass(*working.front());
	const s32 targetTerrain = GetTerrainId(aTarget, firstMovement);
	QC_Vector3f columnAxis;
	QC_Vector3f rowAxis;
	Movement::GetFormationAxes(GetReferencePoint(), aTarget, columnSpacing, rowSpacing, columnAxis, rowAxis);
	const std::vector<Movement::Slot> slots = Movement::PlaceFormationSlots(aTarget, columnAxis, rowAxis, s32(working.size()),
		[&](s32 anIndex, const QC_Vector3f& aPosition)
		{
			// Passability is tested for the unit that will take the slot, but the terrain id with
			// the first unit's movement class. targetTerrain was read with that same class, and
			// ids of different classes would not be comparable.
			return IsPassable(aPosition, locMovementClass(*working[size_t(anIndex)])) && GetTerrainId(aPosition, firstMovement) == targetTerrain;
		});
	std::vector<QC_Vector3f> targets(working.size());
	for (size_t i = 0; i < working.size(); ++i)
	{
		QC_Vector3f destination = slots[i].myPosition;
		destination.y = locStandingHeight(destination.x, destination.z);
		targets[i] = destination;
		working[i]->MoveTo(destination);
	}

	std::vector<bool> marked(working.size(), false);
	// The nested call passes true for the tight flag, so it skips this block and the recursion
	// ends after one level.
	if (!aTightFlag)
	{
		std::vector<s32> doneSquads;
		for (size_t i = 0; i < working.size(); ++i)
		{
			const s32 squad = Unit::SquadId(*working[i]);
			if (squad == -1 || std::find(doneSquads.begin(), doneSquads.end(), squad) != doneSquads.end())
				continue;
			std::vector<PL_CAI_GameUnit*> group;
			// The group is gathered from the whole platoon, not from the working list, so squad
			// members the caller did not name move along too.
			for (PL_CAI_GameUnit* member : myUnits)
			{
				if (member && Unit::SquadId(*member) == squad)
					group.push_back(member);
			}
			// A unit that is not in myUnits would be missing from its own squad's move, so it is
			// put in front.
			if (std::find(group.begin(), group.end(), working[i]) == group.end())
				group.insert(group.begin(), working[i]);
			// A squad with a single member keeps its slot in the wide formation and is logged with
			// the remaining units below.
			if (group.size() < 2)
				continue;
			doneSquads.push_back(squad);
			// Marked units are left out of the group logged at the end. Without the marks they
			// would be logged twice, the second time with their wide slots.
			for (size_t j = i; j < working.size(); ++j)
			{
				if (Unit::SquadId(*working[j]) == squad)
					marked[j] = true;
			}
			MoveUnitsTo(aTarget, aQueueFlag, aMoveBackwardsFlag, group, true, anAllUnitsFlag);
		}
	}

	std::vector<PL_CAI_GameUnit*> movers;
	std::vector<QC_Vector3f> moverTargets;
	for (size_t i = 0; i < working.size(); ++i)
	{
		if (!marked[i])
		{
			movers.push_back(working[i]);
			moverTargets.push_back(targets[i]);
		}
	}
	// One start time is drawn for the whole group, so its units share the same delay. Each squad's
	// nested call draws its own. If every unit was marked, the lists are empty and PrivLogMoves
	// returns at once.
	PrivLogMoves(movers, moverTargets, aQueueFlag, aMoveBackwardsFlag, Unit::Now() + locMoveDelay * QC_Random::GetFloat(), -1.0f);
}

void PL_CAI_Platoon::MoveUnitsToIfAny(const QC_Vector3f& aTarget, bool aQueueFlag, bool aMoveBackwardsFlag, const std::vector<PL_CAI_GameUnit*>& someUnits,
	bool aTightFlag, bool anAllUnitsFlag)
{
	if (!someUnits.empty())
		MoveUnitsTo(aTarget, aQueueFlag, aMoveBackwardsFlag, someUnits, aTightFlag, anAllUnitsFlag);
}

// someTargets runs parallel to someUnits, so entry i is the destination of unit i. Nothing is
// logged unless the player container is a bot container and the platoon has a game wrapper.
void PL_CAI_Platoon::PrivLogMoves(const std::vector<PL_CAI_GameUnit*>& someUnits, const std::vector<QC_Vector3f>& someTargets, bool aQueueFlag,
	bool aMoveBackwardsFlag, f32 anEarliestMoveTime, f32 aHeading) const
{
	if (someUnits.empty())
		return;
	PL_CAI_BotContainer* bots = dynamic_cast<PL_CAI_BotContainer*>(PL_AIPlayerContainer::ourInstance);
	if (!bots || !myGameWrapper)
		return;
	const std::vector<const PL_CAI_BaseUnit*> units(someUnits.begin(), someUnits.end());
	bots->LogGroupMove(units, someTargets, aQueueFlag, aMoveBackwardsFlag, myGameWrapper->GetPlayer(), anEarliestMoveTime, aHeading);
}

// Infantry goes through MoveUnitTo unless aDirectFlag is set. Other units, and direct infantry
// moves, use the formation code with a list of one, which also takes in the rest of the unit's
// squad.
void PL_CAI_Platoon::MoveUnit(const QC_Vector3f& aPoint, PL_CAI_GameUnit* aUnit, bool aDirectFlag)
{
	if (!aUnit || !locHasMover(*aUnit) || aUnit->myIsTransporting)
		return;
	if (aDirectFlag || !locIsInfantry(*aUnit))
		MoveUnitsTo(aPoint, false, false, { aUnit }, false, false);
	else
		MoveUnitTo(aUnit, aPoint);
}

void PL_CAI_Platoon::MoveUnitsToPosition(const QC_Vector3f& aPoint, const std::vector<PL_CAI_GameUnit*>& someUnits)
{
	std::vector<PL_CAI_GameUnit*> others;
	for (PL_CAI_GameUnit* unit : someUnits)
	{
		if (!unit || unit->myIsTransporting)
			continue;
		if (locIsInfantry(*unit))
			MoveUnitTo(unit, aPoint);
		else
			others.push_back(unit);
	}
	MoveUnitsToIfAny(aPoint, false, false, others, false, false);
}

void PL_CAI_Platoon::AttackWithUnits(const PL_CAI_GameUnit* aTarget)
{
	if (!aTarget)
		return;
	for (PL_CAI_GameUnit* unit : myUnitsToCommand)
	{
		const PL_CAI_Type* type = unit ? Unit::Type(*unit) : nullptr;
		// Not at a target the game would refuse the unit.
		if (type && type->myHasShooterFlag && unit->CanAttack(u16(aTarget->myId)))
			unit->AttackOrder(*aTarget, true);
	}
}

// Turns a squad on the spot: each member is sent to the position it already has, together with a
// heading. The heading is measured from aUnit and shared by the squad, so the members end up
// parallel instead of each aiming at the point.
void PL_CAI_Platoon::FaceSquadTowards(const QC_Vector3f& aPoint, const PL_CAI_GameUnit* aUnit)
{
	if (!aUnit || !locHasMover(*aUnit) || aUnit->myIsTransporting)
		return;
	const s32 squad = Unit::SquadId(*aUnit);
	std::vector<PL_CAI_GameUnit*> squadUnits;
	std::vector<QC_Vector3f> targets;
	for (PL_CAI_GameUnit* member : myUnits)
	{
		if (member && Unit::SquadId(*member) == squad)
		{
			squadUnits.push_back(member);
			targets.push_back(Unit::Position(*member));
		}
	}
	const QC_Vector3f from = Unit::Position(*aUnit);
	// The angle runs from the positive z axis towards positive x. A point straight along negative
	// x gives -pi/2, which becomes 3*pi/2, about 4.71. Keeping it at or above zero also keeps it
	// distinct from the -1.0f that MoveUnitsTo passes as heading.
	f32 heading = std::atan2(aPoint.x - from.x, aPoint.z - from.z);
	if (heading < 0.0f)
		heading += 2.0f * std::numbers::pi_v<f32>;
	const bool singlePlayer = myCommanderData && myCommanderData->GetSetup().mySinglePlayerFlag;
	const f32 earliest = singlePlayer ? Unit::Now() + locFacingDelay * QC_Random::GetFloat() : -1.0f;
	PrivLogMoves(squadUnits, targets, false, false, earliest, heading);
}

std::vector<s32> PL_CAI_Platoon::DistributeUnits(const std::vector<QC_Vector3f>& somePositions, const std::vector<PL_CAI_GameUnit*>& someUnits) const
{
	std::vector<QC_Vector3f> unitPositions;
	std::vector<f32> speeds;
	for (const PL_CAI_GameUnit* unit : someUnits)
	{
		// A null unit still gets an entry, because the three lists and the result are matched by
		// index. Its far position and zero speed make it a poor choice for any position.
		unitPositions.push_back(unit ? Unit::Position(*unit) : QC_Vector3f(-1.0e9f, 0.0f, -1.0e9f));
		speeds.push_back(unit ? Unit::Speed(*unit) : 0.0f);
	}
	return Movement::DistributeUnits(somePositions, unitPositions, speeds);
}

// Turns the indices from DistributeUnits into points. An entry with a negative index stays at (-1,
// 0, -1), so callers must check for that before using the point.
std::vector<QC_Vector3f> PL_CAI_Platoon::DistributeUnitsToPoints(const std::vector<QC_Vector3f>& somePositions,
	const std::vector<PL_CAI_GameUnit*>& someUnits) const
{
	const std::vector<s32> choice = DistributeUnits(somePositions, someUnits);
	std::vector<QC_Vector3f> points(choice.size(), QC_Vector3f(-1.0f, 0.0f, -1.0f));
	for (size_t i = 0; i < choice.size(); ++i)
	{
		if (choice[i] >= 0)
			points[i] = somePositions[size_t(choice[i])];
	}
	return points;
}
