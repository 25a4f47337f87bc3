// The platoon's units: joining, leaving, the commanded unit of each squad
// and the check against the commander data's unit registry.
#include "PL_CAI_Platoon.h"

#include "PLCO_IGame.h"
#include "PL_CAI_CommanderAI_Data.h"
#include "PL_CAI_GameUnit.h"
#include "PL_CAI_GameWrapper.h"
#include "PL_CAI_PlatoonUnit.h"
#include "PL_CAI_TerrainData.h"
#include "PL_CAI_Type.h"
#include "QC_Debug.h"

#include <algorithm>

namespace Unit = PL_CAI_PlatoonUnit;

namespace
{
	// Removes in constant time by moving the last element into the gap, so order is lost: [5, 7,
	// 9] without index 0 becomes [9, 7]. Lists that run in parallel must be given the same index,
	// and a loop must look at that index again. An index past the end does nothing.
	template <typename T>
	void locRemoveSwap(std::vector<T>& aList, size_t anIndex)
	{
		if (anIndex >= aList.size())
			return;
		aList[anIndex] = aList.back();
		aList.pop_back();
	}

	// Keeps a small list free of duplicates, in order of first insertion.
	void locAddOnce(std::vector<s32>& aSet, s32 aValue)
	{
		if (std::find(aSet.begin(), aSet.end(), aValue) == aSet.end())
			aSet.push_back(aValue);
	}
}

bool PL_CAI_Platoon::HasUnitId(s32 aUnitId) const
{
	// The list holds ids as s16, so the search compares a narrowed value. The range test on the
	// full value rejects an id that matches only after wrapping.
	return std::find(myUnitsId.begin(), myUnitsId.end(), s16(aUnitId)) != myUnitsId.end() && aUnitId >= 0 && aUnitId < MAX_UNIT_ID;
}

bool PL_CAI_Platoon::HasUnit(const PL_CAI_GameUnit* aUnit) const
{
	return aUnit && HasUnitId(Unit::Id(*aUnit));
}

PL_CAI_GameUnit* PL_CAI_Platoon::FindUnit(s32 aUnitId) const
{
	if (aUnitId < 0 || aUnitId >= MAX_UNIT_ID)
		return nullptr;
	for (size_t i = 0; i < myUnitsId.size(); ++i)
	{
		if (myUnitsId[i] == aUnitId)
			return myUnits[i];
	}
	return nullptr;
}

// Adds a unit to the five per-unit lists and, if its squad has no commanded unit yet, to one of
// the command lists. A replacement is recorded without being listed for command, because
// commandedFlag starts out true for it.
void PL_CAI_Platoon::AddUnit(PL_CAI_GameUnit* aUnit, bool aReplacementFlag)
{
	if (!aUnit)
		return;
	const s32 id = Unit::Id(*aUnit);
	if (id < 0 || id >= MAX_UNIT_ID)
	{
		QC_ERROR("PL_CAI_Platoon::AddUnit(): unit id %d is out of range", id);
		return;
	}
	const s32 squad = Unit::SquadId(*aUnit);
	// The old record has to go first, or the id would stand twice in the per-unit lists and
	// FindUnit would return the older entry.
	if (HasUnitId(id))
	{
		QC_LOG("Unit to add id: %i, squad %i, creation time: %f", id, squad, double(Unit::CreationTime(*aUnit)));
		QC_LOG("Is replacement unit: %i", aReplacementFlag ? 1 : 0);
		QC_LOG("Adding unit to platoon that already existed but is dead - removing old unit");
		(void)RemoveUnitById(id);
		if (!aReplacementFlag)
			QC_LOG("AI: Adding already existing unit to platoon");
	}
	if (myMission.myMissionId != NO_MISSION)
	{
		myEvaluation.myStrength += Unit::FirePower(*aUnit);
		// The added 1 keeps the divisor at 1 or more, and a negative needed strength counts as 0.
		// Strength 30 against a base need of 7 gives 30 / 15 = 2, so the value isn't limited to 1.
		myEvaluation.myRawSucessProbability = myEvaluation.myStrength / (2.0f * std::max(myEvaluation.myBaseNeededStrength, 0.0f) + 1.0f);
	}
	bool commandedFlag = aReplacementFlag;
	for (const PL_CAI_GameUnit* commanded : myUnitsToCommand)
	{
		if (commanded && Unit::SquadId(*commanded) == squad)
			commandedFlag = true;
	}
	// These lists and myUnitsMaxHealth share one index per unit. Each add or removal has to touch
	// all five, since other methods use an index from one list in another.
	myUnitsId.push_back(s16(id));
	myUnitsSquadIds.push_back(squad);
	myUnits.push_back(aUnit);
	myUnitsCreationTimes.push_back(Unit::CreationTime(*aUnit));
	if (!commandedFlag)
	{
		if (Unit::IsTransporting(*aUnit))
		{
			myUnitsTransporters.push_back(aUnit);
			myUnitsTransportersIds.push_back(id);
		}
		else
		{
			myUnitsToCommand.push_back(aUnit);
			myUnitsToCommandIds.push_back(id);
		}
		// Computed only for a unit that is newly listed for command; myCommanderData must be set
		// by then.
		Unit::ComputeZoneDistances(*aUnit, *myCommanderData);
	}
	myUnitsMaxHealth.push_back(Unit::MaxHealth(*aUnit));
}

// Adds the record alone: the evaluation, the command lists and the zone distances stay as they
// are. A null unit or an id out of range is ignored.
void PL_CAI_Platoon::AppendUnitRecord(PL_CAI_GameUnit* aUnit)
{
	if (!aUnit || Unit::Id(*aUnit) < 0 || Unit::Id(*aUnit) >= MAX_UNIT_ID)
		return;
	myUnitsId.push_back(s16(Unit::Id(*aUnit)));
	myUnitsSquadIds.push_back(Unit::SquadId(*aUnit));
	myUnits.push_back(aUnit);
	myUnitsCreationTimes.push_back(Unit::CreationTime(*aUnit));
	myUnitsMaxHealth.push_back(Unit::MaxHealth(*aUnit));
}

// The unit must have a record already. The squad isn't checked, so the caller keeps the command
// lists to one unit per squad.
bool PL_CAI_Platoon::AppendUnitToCommand(s32 aUnitId)
{
	PL_CAI_GameUnit* unit = FindUnit(aUnitId);
	if (!unit)
		return false;
	myUnitsToCommand.push_back(unit);
	myUnitsToCommandIds.push_back(aUnitId);
	return true;
}

bool PL_CAI_Platoon::RefreshUnits()
{
	// Vanished units are dropped before the enemy search runs, so that it starts from the current
	// unit list.
	UpdateMyUnits();
	FindEnemiesInRange();
	return true;
}

// Removes the first record with this id and returns the squad noted when it was added, or -1 when
// there is none. The command lists are left to the caller; UpdateMyUnits rebuilds them afterwards.
s32 PL_CAI_Platoon::RemoveUnitById(s32 aUnitId)
{
	for (size_t i = 0; i < myUnitsId.size(); ++i)
	{
		if (myUnitsId[i] != aUnitId)
			continue;
		const s32 squad = myUnitsSquadIds[i];
		locRemoveSwap(myUnitsId, i);
		locRemoveSwap(myUnits, i);
		locRemoveSwap(myUnitsSquadIds, i);
		locRemoveSwap(myUnitsCreationTimes, i);
		locRemoveSwap(myUnitsMaxHealth, i);
		return squad;
	}
	return -1;
}

// Removes the unit from the records and the command lists. The squad is returned only if the unit
// was commanded or a transporter: with 10 commanding squad 4 and 11 a plain member, removing 10
// returns 4 and removing 11 returns -1.
s32 PL_CAI_Platoon::RemoveUnit(s32 aUnitId)
{
	s32 squad = -1;
	// The index advances only past units that stay, because a removal puts the last record at i.
	for (size_t i = 0; i < myUnitsId.size();)
	{
		if (myUnitsId[i] != aUnitId)
		{
			++i;
			continue;
		}
		for (size_t c = 0; c < myUnitsToCommandIds.size();)
		{
			if (myUnitsToCommandIds[c] == aUnitId)
			{
				// The squad must be read while record i still belongs to this unit; the swaps
				// further down replace it.
				squad = myUnitsSquadIds[i];
				locRemoveSwap(myUnitsToCommand, c);
				locRemoveSwap(myUnitsToCommandIds, c);
			}
			else
				++c;
		}
		for (size_t t = 0; t < myUnitsTransportersIds.size();)
		{
			if (myUnitsTransportersIds[t] == aUnitId)
			{
				squad = myUnitsSquadIds[i];
				locRemoveSwap(myUnitsTransporters, t);
				locRemoveSwap(myUnitsTransportersIds, t);
			}
			else
				++t;
		}
		locRemoveSwap(myUnitsId, i);
		locRemoveSwap(myUnits, i);
		locRemoveSwap(myUnitsSquadIds, i);
		locRemoveSwap(myUnitsCreationTimes, i);
		locRemoveSwap(myUnitsMaxHealth, i);
	}
	return squad;
}

void PL_CAI_Platoon::ReleaseUnit(s32 aUnitId)
{
	const s32 squad = RemoveUnit(aUnitId);
	// A squad that lost its commanded unit gets its first remaining member instead. If no member
	// is left, CommandSquads adds nothing.
	if (squad != -1)
		CommandSquads({ squad });
}

// Unloads and idles the units but leaves the unit lists filled; ClearUnits empties those.
void PL_CAI_Platoon::ReleaseAllUnits()
{
	PLCO_IGame* game = myGameWrapper ? myGameWrapper->GetGame() : nullptr;
	for (PL_CAI_GameUnit* unit : myUnits)
	{
		if (!unit || !unit->myIsTransporting)
			continue;
		// The relation is dropped before the unload order, so later updates no longer step this
		// ride.
		for (size_t r = myTransportRelations.size(); r-- > 0;)
		{
			if (myTransportRelations[r].myTransporterId == s32(unit->myId))
			{
				myTransportRelations[r] = std::move(myTransportRelations.back());
				myTransportRelations.pop_back();
				break;
			}
		}
		if (game)
			(void)myGameWrapper->ContainerUnloadAll(unit->myId);
	}
	// A second pass, because the first one picks the transporters by the flag that is cleared
	// here.
	for (PL_CAI_GameUnit* unit : myUnits)
	{
		if (!unit)
			continue;
		Unit::Idle(*unit);
		unit->myIsTransporting = false;
		unit->myPassengers.clear();
	}
}

void PL_CAI_Platoon::ClearUnits()
{
	myUnits.clear();
	myUnitsId.clear();
	myUnitsSquadIds.clear();
	myUnitsCreationTimes.clear();
	myUnitsMaxHealth.clear();
	myUnitsToCommand.clear();
	myUnitsToCommandIds.clear();
	myUnitsTransporters.clear();
	myUnitsTransportersIds.clear();
	myUnitsToRelease.clear();
	// AddUnit adds each unit's fire power to the strength, so the sum has to restart at 0 together
	// with the lists. The transport relations are not touched here.
	myEvaluation.myStrength = 0.0f;
	myEvaluation.myRawSucessProbability = 0.0f;
}

// Appends the first recorded unit of each given squad without clearing the lists. A squad id given
// twice would list its unit twice, which is why UpdateMyUnits collects the ids with locAddOnce.
void PL_CAI_Platoon::CommandSquads(const std::vector<s32>& someSquadIds)
{
	for (const s32 squad : someSquadIds)
	{
		for (size_t i = 0; i < myUnits.size(); ++i)
		{
			if (myUnitsSquadIds[i] == squad)
			{
				myUnitsToCommand.push_back(myUnits[i]);
				myUnitsToCommandIds.push_back(myUnitsId[i]);
				break;
			}
		}
	}
}

void PL_CAI_Platoon::IdleSquad(s32 aSquadId)
{
	for (PL_CAI_GameUnit* unit : myUnits)
	{
		if (unit && Unit::SquadId(*unit) == aSquadId)
			Unit::Idle(*unit);
	}
}

// Brings the platoon in line with the unit registry. The order matters: stale records go first,
// the commanded units are chosen from what is left, transporters are split off from those, and
// only then are terrain ids refreshed and the lists compared. myCommanderData must be set.
void PL_CAI_Platoon::UpdateMyUnits()
{
	std::vector<s32> squads;
	// Runs backwards because RemoveUnitById moves the last record into the gap; that record has
	// been checked already.
	for (size_t k = myUnitsId.size(); k-- > 0;)
	{
		const s32 id = myUnitsId[k];
		PL_CAI_GameUnit* unit = Unit::FindOwnUnit(*myCommanderData, id);
		if (unit)
		{
			myUnits[k] = unit;
			const s32 squad = Unit::SquadId(*unit);
			const f32 created = Unit::CreationTime(*unit);
			// An id can come back for a different unit, so squad and creation time must match too.
			// If unit 12 was recorded with time 40.0 and the registry now shows 95.5, the record
			// is removed. Exact float comparison works because the recorded time is a plain copy.
			if (squad == myUnitsSquadIds[k] && created == myUnitsCreationTimes[k])
			{
				locAddOnce(squads, squad);
				continue;
			}
			if (squad != myUnitsSquadIds[k])
				QC_LOG("Removed unit: %i, b/c not same unit as last update -> not same squad id: %i(old),%i(new), creation: %f(old), %f(new)", id,
					myUnitsSquadIds[k], squad, double(myUnitsCreationTimes[k]), double(created));
			else
				QC_LOG("Removed unit: %i, b/c not same unit as last update -> not same creation time stamp: %i(old),%i(new), creation: %f(old), %f(new)",
					id, myUnitsSquadIds[k], squad, double(myUnitsCreationTimes[k]), double(created));
		}
		// The squad of a removed unit is collected as well, so that its surviving members get a
		// commanded unit. A squad with no members left matches nothing in CommandSquads.
		locAddOnce(squads, RemoveUnitById(id));
	}

	myUnitsToCommand.clear();
	myUnitsToCommandIds.clear();
	if (!squads.empty())
		CommandSquads(squads);

	// The flag only leads to the log output at the end; a unit without a squad stays in the
	// platoon.
	bool failedFlag = false;
	for (size_t i = 0; i < myUnits.size(); ++i)
	{
		const s32 squad = myUnits[i] ? Unit::SquadId(*myUnits[i]) : -1;
		if (squad == -1)
		{
			QC_LOG("Failed Here [%i] for unit id: %i, squad id: %i", s32(i), s32(myUnitsId[i]), squad);
			failedFlag = true;
		}
	}

	// Transports: relations of vanished transporters go (their passengers
	// idle); a commanded unit that carries a relation is a transporter.
	myUnitsTransporters.clear();
	myUnitsTransportersIds.clear();
	myUnitsToRelease.clear();
	// Must follow the rebuild of myUnitsToCommand and the clearing of the transporter lists. A
	// transporter released here then simply stays among the commanded units, and the relations
	// left over have a transporter to be matched below.
	PrivCheckTransportRelations();
	for (const PL_CAI_TransportRelation& relation : myTransportRelations)
	{
		for (size_t i = 0; i < myUnitsToCommand.size(); ++i)
		{
			if (myUnitsToCommand[i] && s32(myUnitsToCommand[i]->myId) == relation.myTransporterId)
			{
				myUnitsTransporters.push_back(myUnitsToCommand[i]);
				myUnitsTransportersIds.push_back(relation.myTransporterId);
				// Both lists lose the same position and keep their order. The loop ends right
				// after, since one relation has one transporter.
				myUnitsToCommand.erase(myUnitsToCommand.begin() + std::ptrdiff_t(i));
				myUnitsToCommandIds.erase(myUnitsToCommandIds.begin() + std::ptrdiff_t(i));
				break;
			}
		}
	}

	if (!myUnits.empty() && myUnitsToCommand.empty() && myUnitsTransporters.empty())
	{
		QC_LOG("Platoon units to command not ok setup");
		for (size_t i = 0; i < myUnits.size(); ++i)
		{
			const PL_CAI_GameUnit* unit = myUnits[i];
			QC_LOG("Unit id: %i, Unit type: %i, squadId: %i, creation time: %f, myFortificaitonId: %i", s32(myUnitsId[i]),
				unit ? Unit::TypeId(*unit) : -1, unit ? Unit::SquadId(*unit) : -1, double(myUnitsCreationTimes[i]),
				unit ? Unit::FortificationId(*unit) : -1);
		}
		QC_LOG("Transport relations: %i", s32(myTransportRelations.size()));
		failedFlag = true;
	}

	if (const PL_CAI_TerrainData* terrain = PL_CAI_TerrainData::ourInstance)
	{
		for (PL_CAI_GameUnit* unit : myUnitsToCommand)
		{
			// A contained unit keeps the terrain id it had before, since its position need not be
			// ground it can move on.
			if (!unit || Unit::IsContained(*unit))
				continue;
			const PL_CAI_Type* type = Unit::Type(*unit);
			const s32 movement = type ? type->myMovementClass : PL_CAI_Type::MOVEMENT_OTHER;
			if (movement == PL_CAI_Type::MOVEMENT_OTHER)
			{
				// Units of this movement class have no terrain lookup and get the fixed id 1.
				Unit::SetLastValidTerrainId(*unit, 1);
				continue;
			}
			const s16 id = terrain->GetTerrainValue(movement, Unit::Position(*unit));
			// A reading below 1 is not stored. A unit with id 7 that now reads 0 keeps 7, and
			// transport planning goes on using it.
			if (id >= 1)
				Unit::SetLastValidTerrainId(*unit, id);
		}
	}

	std::vector<s32> distinct;
	for (const s32 squad : myUnitsSquadIds)
		locAddOnce(distinct, squad);
	// Each distinct squad should have one entry in the two command lists together. Units of squads
	// 1, 1, 2, 3, 3 give three squads, so two commanded units and one transporter fit; another sum
	// is logged.
	if (myUnitsToCommand.size() + myUnitsTransporters.size() != distinct.size() || failedFlag)
		PrivDumpCommandLists(failedFlag, distinct);
}

// Writes to the log only and changes no list.
void PL_CAI_Platoon::PrivDumpCommandLists(bool aFailedFlag, const std::vector<s32>& someSquads) const
{
	for (size_t i = 0; i < myUnitsToCommand.size(); ++i)
		QC_LOG("myUnitsToCommand[%i], squadId: %i, unitid: %i", s32(i), myUnitsToCommand[i] ? Unit::SquadId(*myUnitsToCommand[i]) : -1,
			myUnitsToCommandIds[i]);
	for (size_t i = 0; i < myUnitsTransporters.size(); ++i)
		QC_LOG("myUnitsTransporters[%i], squadId: %i, unitid: %i", s32(i), myUnitsTransporters[i] ? Unit::SquadId(*myUnitsTransporters[i]) : -1,
			myUnitsTransportersIds[i]);
	for (size_t i = 0; i < someSquads.size(); ++i)
		QC_LOG("Valid squads[%i] squadId: %i", s32(i), someSquads[i]);
	for (size_t i = 0; i < myUnits.size(); ++i)
	{
		const s32 squad = myUnits[i] ? Unit::SquadId(*myUnits[i]) : -1;
		// Looks for the first unit whose recorded squad differs from its current one or is -1,
		// writes all lists once and stops. With aFailedFlag set the first unit triggers the full
		// output whatever its squad.
		if (squad == myUnitsSquadIds[i] && squad != -1 && !aFailedFlag)
			continue;
		QC_LOG("myUnits[i]->mySquadId!=myUnitsSquadIds[i] for i=%i, myUnits.Count()=%i, myUnitsSquadIds.Count()=%i", s32(i), s32(myUnits.size()),
			s32(myUnitsSquadIds.size()));
		for (size_t k = 0; k < myUnits.size(); ++k)
		{
			QC_LOG("myUnits[%i], squadId: %i, unit id: %i", s32(k), myUnits[k] ? Unit::SquadId(*myUnits[k]) : -1,
				myUnits[k] ? Unit::Id(*myUnits[k]) : -1);
			QC_LOG("myUnitsId[%i], unit id: %i", s32(k), s32(myUnitsId[k]));
		}
		for (size_t k = 0; k < myUnitsSquadIds.size(); ++k)
			QC_LOG("myUnitsSquadIds[%i], squadId: %i", s32(k), myUnitsSquadIds[k]);
		for (size_t k = 0; k < someSquads.size(); ++k)
			QC_LOG("squads[%i], %i", s32(k), someSquads[k]);
		break;
	}
}
