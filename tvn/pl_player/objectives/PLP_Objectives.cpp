/*
 * Keeps the objective list that the game's events drive through SetObjective and UpdateObjective,
 * with texts read from the map data by name hash. The list owns its entries, while lastEvent and
 * currentEvent merely point into it, so code that adds, removes or restores entries must also keep
 * those two valid. Sub-markers fill free slots inside an entry, marked by -1 values. Saving writes
 * the entries first and then the two pointers as list indices; loading rebuilds them through
 * CreateDynamicMember, which needs the entries back before the indices.
 */
#include "PLP_Objectives.h"

#include "Ice.h"
#include "PLCO_MissionInfo.h"
#include "PLCO_PersistenceStream.h"
#include "PLCO_PersistentDynamicMember.h"
#include "PLP_TextFormat.h"
#include "QC_Debug.h"

#include <cstdio>
#include <cstring>

namespace
{
	// Both names go into save games and are what CreateDynamicMember() compares against. Renaming
	// one makes the members of existing saves fall through unrecognised.
	const char* const locObjectiveMember = "PLP_ObjectivesPersister_objective";
	const char* const locPointersMember = "PLP_ObjectivesPersister_pointers";
	// Marks a position slot as free. A real marker at exactly this point could not be told from an
	// empty slot.
	const QC_Vector3f locNoPosition(-1.0f, -1.0f, -1.0f);

	bool locIsNoPosition(const QC_Vector3f& aPosition)
	{
		return aPosition.x == -1.0f && aPosition.y == -1.0f && aPosition.z == -1.0f;
	}

	std::string locNarrow(const Ice* anEntry, const char* aMember)
	{
		const char* text = Ice::GetMemberValue(anEntry, aMember, Ice::FAIL_SILENT);
		return text ? std::string(text) : std::string();
	}
}

// Slots have to start at the free values, since AddSubObjectiveMarker() looks for -1 and would
// take zeroed slots as occupied.
PLP_Objectives::Objective::Objective()
{
	myUnitIds.fill(-1);
	myPositions.fill(locNoPosition);
}

// LoadMembers() runs in the body, when myMission and the empty list are initialised, because
// restoring an entry reads its texts through myMission.
PLP_Objectives::PLP_Objectives(const PLCO_MissionInfo* aMission)
	: myMission(aMission)
{
	(void)LoadMembers();
}

PLP_Objectives::~PLP_Objectives() = default;

// Primary and secondary lists live in the single-player statistics, the two command point lists in
// the general mission statistics. Without a mission, or for an unknown type, the result is null;
// lookups are silent, so callers do the logging.
const Ice* PLP_Objectives::PrivDataList(s32 aType) const
{
	if (!myMission)
		return nullptr;
	switch (aType)
	{
	case OBJECTIVE_TYPE_PRIMARY:
		return Ice::GetMember(myMission->GetSinglePlayerMissionStats(), "myPrimaryObjectives", Ice::FAIL_SILENT);
	case OBJECTIVE_TYPE_SECONDARY:
		return Ice::GetMember(myMission->GetSinglePlayerMissionStats(), "mySecondaryObjectives", Ice::FAIL_SILENT);
	case OBJECTIVE_TYPE_ATTACK_CP:
		return Ice::GetMember(myMission->GetMissionStats(), "myAttackCPObjectives", Ice::FAIL_SILENT);
	case OBJECTIVE_TYPE_DEFEND_CP:
		return Ice::GetMember(myMission->GetMissionStats(), "myDefendCPObjectives", Ice::FAIL_SILENT);
	default:
		return nullptr;
	}
}

bool PLP_Objectives::PrivHasSinglePlayerLists() const
{
	if (!PrivDataList(OBJECTIVE_TYPE_PRIMARY))
	{
		QC_ERROR("MAPTEAM: Failed to find primary objectives in map data");
		return false;
	}
	if (!PrivDataList(OBJECTIVE_TYPE_SECONDARY))
	{
		QC_ERROR("MAPTEAM: Failed to find secondary objectives in map data");
		return false;
	}
	return true;
}

// Name and type together form the key: the same hash may exist once as primary and once as
// secondary. The returned pointer stays valid while the list grows, as entries are held by
// unique_ptr, but not past the entry's removal.
PLP_Objectives::Objective* PLP_Objectives::FindObjective(u32 aHash, s32 aType) const
{
	for (const std::unique_ptr<Objective>& objective : myObjectives)
	{
		if (objective->hashedName == aHash && objective->objectiveType == aType)
			return objective.get();
	}
	return nullptr;
}

// Compares addresses without dereferencing the argument. Null gives -1, which is also how an unset
// pointer is saved.
s32 PLP_Objectives::PrivIndexOf(const Objective* anObjective) const
{
	for (size_t i = 0; i < myObjectives.size(); ++i)
	{
		if (myObjectives[i].get() == anObjective)
			return s32(i);
	}
	return -1;
}

// Fills the gap with the last entry, so list order and indices change: removing A from A, B, C
// leaves C, B. Both pointers are then repaired; lastEvent becomes B here, and so does currentEvent
// if it was A.
void PLP_Objectives::PrivRemove(Objective* anObjective)
{
	const s32 index = PrivIndexOf(anObjective);
	if (index < 0)
		return;
	// Compared before the entry is destroyed below.
	const bool wasCurrentFlag = currentEvent == anObjective;
	const bool wasLastFlag = lastEvent == anObjective;
	// When the entry is itself the last one, this moves a unique_ptr onto itself, which keeps its
	// object; pop_back() then deletes it.
	myObjectives[size_t(index)] = std::move(myObjectives.back());
	myObjectives.pop_back();
	Objective* last = myObjectives.empty() ? nullptr : myObjectives.back().get();
	if (!last)
	{
		currentEvent = nullptr;
		lastEvent = nullptr;
		return;
	}
	// The references never outlive their entry.
	lastEvent = last;
	// A current objective other than the removed one stays current: only its owning pointer moved,
	// not the object.
	if (wasCurrentFlag || !currentEvent)
		currentEvent = last;
	(void)wasLastFlag;
}

// Overwrites the name hash along with the texts, so the objective is found under the entry's name
// from then on. Type, state, markers and counters are left alone, which lets UpdateObjective()
// reuse a live entry.
void PLP_Objectives::ReadObjectiveData(const Ice* anEntry, Objective& anObjective)
{
	anObjective.hashedName = Ice::GetName(anEntry);
	anObjective.myDescription = PLP_LocText(anEntry, "myDescription");
	anObjective.myLongDescription = PLP_LocText(anEntry, "myLongDescription");
	anObjective.myVisualisationText = PLP_LocText(anEntry, "myVisualisationText");
	anObjective.myOptionalImage = locNarrow(anEntry, "myOptionalImage");
	anObjective.myDontShowInPOLFlag = Ice::GetMemberValueInt(Ice::FAIL_SILENT, "myDontShowInPOLFlag", anEntry) != 0;
	anObjective.myOnClickPythonClientFunction = locNarrow(anEntry, "myOnClickPythonClientFunction");
	anObjective.myOnClickPythonServerFunction = locNarrow(anEntry, "myOnClickPythonServerFunction");
}

// One entry point for three cases: NEW builds an entry from the map data, REMOVED deletes one, and
// every other state is just stored on an existing entry. The count, unit and position arguments
// matter only for NEW.
bool PLP_Objectives::SetObjective(
	s32 aType, s32 aState, u32 aHash, u32 aTotalCount, bool aHasNoPosFlag, s32 aUnitId, const QC_Vector3f& aPosition)
{
	// Runs before the type is looked at, so command point objectives pass through this check too.
	if (!PrivHasSinglePlayerLists())
		return false;
	if (aState == OBJECTIVE_STATE_NEW)
	{
		if (aType < OBJECTIVE_TYPE_PRIMARY || aType > OBJECTIVE_TYPE_DEFEND_CP)
			return false;
		// Filled before the checks that follow; on an early return the unique_ptr frees it and the
		// list is unchanged by it.
		auto objective = std::make_unique<Objective>();
		objective->hasNoPosFlag = aHasNoPosFlag;
		// A unit id of -1 or the no-position value leaves slot 0 free, and a later sub-marker may
		// then take it.
		objective->myUnitIds[0] = aUnitId;
		objective->myPositions[0] = aPosition;
		objective->myTotalCount = aTotalCount;
		if (aType == OBJECTIVE_TYPE_PRIMARY || aType == OBJECTIVE_TYPE_SECONDARY)
		{
			const bool primaryFlag = aType == OBJECTIVE_TYPE_PRIMARY;
			// A primary or secondary name that is already listed is refused rather than replaced,
			// so its markers and state survive a repeated NEW.
			if (FindObjective(aHash, aType))
			{
				QC_ERROR(primaryFlag ? "MAPTEAM: The specified primary objective %u is already added"
									 : "MAPTEAM: The specified secondary objective %u is already added",
					aHash);
				return false;
			}
			const Ice* entry = Ice::GetMemberHashed(PrivDataList(aType), aHash);
			if (!entry)
			{
				QC_ERROR(primaryFlag ? "MAPTEAM: Failed to find new primary objective %u"
									 : "MAPTEAM: Failed to find new secondary objective %u",
					aHash);
				return false;
			}
			objective->objectiveType = aType;
			ReadObjectiveData(entry, *objective);
			myObjectives.push_back(std::move(objective));
			lastEvent = myObjectives.back().get();
			// A primary always takes over as current; a secondary does so only when nothing is
			// current yet.
			if (primaryFlag || !currentEvent)
				currentEvent = lastEvent;
			return true;
		}
		// An attack or defend objective replaces one of the same name.
		if (Objective* previous = FindObjective(aHash, aType))
			PrivRemove(previous);
		const Ice* entry = Ice::GetMemberHashed(PrivDataList(aType), aHash);
		if (!entry)
		{
			QC_ERROR(aType == OBJECTIVE_TYPE_ATTACK_CP ? "MAPTEAM: Failed to find new attack command point objective %u"
													   : "MAPTEAM: Failed to find new defend command point objective %u",
				aHash);
			return false;
		}
		objective->objectiveType = aType;
		ReadObjectiveData(entry, *objective);
		myObjectives.push_back(std::move(objective));
		// Command point objectives become current at once, whatever was current before.
		lastEvent = currentEvent = myObjectives.back().get();
		return true;
	}
	// Removing an objective that is not listed still counts as success.
	if (aState == OBJECTIVE_STATE_REMOVED)
	{
		if (Objective* objective = FindObjective(aHash, aType))
			PrivRemove(objective);
		return true;
	}
	Objective* objective = FindObjective(aHash, aType);
	if (!objective)
	{
		QC_ERROR("MAPTEAM: The specified objective %u was not found", aHash);
		return false;
	}
	// Completed, canceled and failed objectives stay in the list with their new state until
	// REMOVED arrives.
	objective->objectiveState = aState;
	lastEvent = objective;
	// A change to any other type is visible through lastEvent only.
	if (aType == OBJECTIVE_TYPE_PRIMARY)
		currentEvent = objective;
	return true;
}

// Turns a listed objective into another one of the same data list, in place. Its markers, total
// count and list position are kept, and pointers to it stay valid. Any type but primary is handled
// as secondary.
bool PLP_Objectives::UpdateObjective(u32 anOldHash, u32 aNewHash, u32 aCounter, s32 aType)
{
	if (!PrivHasSinglePlayerLists())
		return false;
	const s32 type = aType == OBJECTIVE_TYPE_PRIMARY ? OBJECTIVE_TYPE_PRIMARY : OBJECTIVE_TYPE_SECONDARY;
	Objective* objective = FindObjective(anOldHash, type);
	if (!objective)
	{
		QC_ERROR("MAPTEAM: The specified objective %u was not found", anOldHash);
		return false;
	}
	const Ice* entry = Ice::GetMemberHashed(PrivDataList(type), aNewHash);
	if (!entry)
	{
		QC_ERROR("MAPTEAM: Failed to find new objective %u", aNewHash);
		return false;
	}
	// Both lookups have succeeded by now, so a failed update leaves the objective untouched.
	ReadObjectiveData(entry, *objective);
	objective->myCounter = aCounter;
	objective->objectiveState = OBJECTIVE_STATE_UPDATED;
	lastEvent = objective;
	if (type == OBJECTIVE_TYPE_PRIMARY)
		currentEvent = objective;
	return true;
}

// Puts a marker in the first free slot of one of two separate arrays: a unit id other than -1 goes
// to the unit slots and the position is ignored, otherwise the position is stored. With unit slots
// 7, -1, -1, adding unit 9 returns 1. Since unit slot 1 and position slot 1 are different markers,
// callers must remember the kind with the slot.
s32 PLP_Objectives::AddSubObjectiveMarker(u32 aHash, s32 aUnitId, const QC_Vector3f& aPosition)
{
	Objective* objective = FindObjective(aHash, OBJECTIVE_TYPE_PRIMARY);
	if (!objective)
		objective = FindObjective(aHash, OBJECTIVE_TYPE_SECONDARY);
	if (!objective)
	{
		QC_ERROR("MAPTEAM: The specified objective %u was not found.", aHash);
		return -1;
	}
	if (aUnitId != -1)
	{
		for (s32 slot = 0; slot < NUM_MARKERS; ++slot)
		{
			if (objective->myUnitIds[size_t(slot)] == -1)
			{
				objective->myUnitIds[size_t(slot)] = aUnitId;
				return slot;
			}
		}
		return -1;
	}
	// Storing the free value would return a slot that still counts as empty.
	if (locIsNoPosition(aPosition))
		return -1;
	for (s32 slot = 0; slot < NUM_MARKERS; ++slot)
	{
		if (locIsNoPosition(objective->myPositions[size_t(slot)]))
		{
			objective->myPositions[size_t(slot)] = aPosition;
			return slot;
		}
	}
	return -1;
}

// Frees a slot by writing back its free value; the other slots keep their numbers, and the next
// added marker of that kind takes the lowest free one. The flag must match the kind the marker was
// added as.
bool PLP_Objectives::RemoveSubObjectiveMarker(u32 aHash, s32 aSlot, bool anIsUnitFlag)
{
	Objective* objective = FindObjective(aHash, OBJECTIVE_TYPE_PRIMARY);
	if (!objective)
	{
		QC_ERROR("MAPTEAM: The specified objective %u was not found as primary objective.", aHash);
		objective = FindObjective(aHash, OBJECTIVE_TYPE_SECONDARY);
		if (!objective)
		{
			QC_ERROR("MAPTEAM: The specified objective %u was not found as secondary objective.", aHash);
			return false;
		}
	}
	if (aSlot < 0 || aSlot >= NUM_MARKERS)
		return false;
	if (anIsUnitFlag)
		objective->myUnitIds[size_t(aSlot)] = -1;
	else
		objective->myPositions[size_t(aSlot)] = locNoPosition;
	return true;
}

// ---------------------------------------------------------------------------
// Save games

bool PLP_Objectives::PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump)
{
	// No pointers member is written either, as there is nothing to point to.
	if (myObjectives.empty())
		return true;
	char name[32];
	for (size_t i = 0; i < myObjectives.size(); ++i)
	{
		const Objective& objective = *myObjectives[i];
		// Member ids start at 1, while the saved pointers count list positions from 0.
		PLCO_PersistentDynamicMember* member = aLump.PersistDynamicMember(locObjectiveMember, u32(i + 1));
		if (!member)
			return false;
		member->AddUIntParameter("hashedName", objective.hashedName);
		member->AddIntParameter("objectiveType", objective.objectiveType);
		member->AddIntParameter("objectiveState", objective.objectiveState);
		member->AddIntParameter("hasNoPosFlag", objective.hasNoPosFlag ? 1 : 0);
		member->AddUIntParameter("myCounter", objective.myCounter);
		member->AddUIntParameter("myTotalCount", objective.myTotalCount);
		for (s32 k = 0; k < NUM_MARKERS; ++k)
		{
			std::snprintf(name, sizeof(name), "visUnitId%d", k);
			member->AddIntParameter(name, objective.myUnitIds[size_t(k)]);
			const QC_Vector3f& position = objective.myPositions[size_t(k)];
			std::snprintf(name, sizeof(name), "visPosX%d", k);
			member->AddFloatParameter(name, position.x);
			std::snprintf(name, sizeof(name), "visPosY%d", k);
			member->AddFloatParameter(name, position.y);
			std::snprintf(name, sizeof(name), "visPosZ%d", k);
			member->AddFloatParameter(name, position.z);
		}
	}
	// Written after all entries, as loading checks these indices against the entries restored so
	// far. Pointers themselves would mean nothing in another session, and -1 stands for none.
	PLCO_PersistentDynamicMember* pointers = aLump.PersistDynamicMember(locPointersMember, 1);
	if (!pointers)
		return false;
	pointers->AddIntParameter("lastEvent", PrivIndexOf(lastEvent));
	pointers->AddIntParameter("currentEvent", PrivIndexOf(currentEvent));
	return true;
}

// Called per saved member; each objective is appended, so the saved indices hold only if members
// return in the order they were written.
bool PLP_Objectives::CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember)
{
	if (std::strcmp(aMember.GetTypeName(), locObjectiveMember) == 0)
	{
		auto objective = std::make_unique<Objective>();
		// The cast turns a hash that reads back as a negative integer into its unsigned value
		// again, for instance -1 into 4294967295.
		objective->hashedName = u32(aMember.GetIntParameter("hashedName"));
		objective->objectiveType = aMember.GetIntParameter("objectiveType");
		objective->objectiveState = aMember.GetIntParameter("objectiveState");
		objective->hasNoPosFlag = aMember.GetIntParameter("hasNoPosFlag") != 0;
		objective->myCounter = u32(aMember.GetIntParameter("myCounter"));
		objective->myTotalCount = u32(aMember.GetIntParameter("myTotalCount"));
		char name[32];
		for (s32 k = 0; k < NUM_MARKERS; ++k)
		{
			std::snprintf(name, sizeof(name), "visUnitId%d", k);
			objective->myUnitIds[size_t(k)] = aMember.GetIntParameter(name);
			QC_Vector3f& position = objective->myPositions[size_t(k)];
			std::snprintf(name, sizeof(name), "visPosX%d", k);
			position.x = aMember.GetFloatParameter(name);
			std::snprintf(name, sizeof(name), "visPosY%d", k);
			position.y = aMember.GetFloatParameter(name);
			std::snprintf(name, sizeof(name), "visPosZ%d", k);
			position.z = aMember.GetFloatParameter(name);
		}
		// The texts come from the map's data again; an entry the data no
		// longer has keeps its name without texts.
		if (const Ice* entry = Ice::GetMemberHashed(PrivDataList(objective->objectiveType), objective->hashedName))
			ReadObjectiveData(entry, *objective);
		myObjectives.push_back(std::move(objective));
		return true;
	}
	if (std::strcmp(aMember.GetTypeName(), locPointersMember) == 0)
	{
		const s32 last = aMember.GetIntParameter("lastEvent");
		const s32 current = aMember.GetIntParameter("currentEvent");
		const s32 count = GetCount();
		// An index outside the list becomes null here and falls back below. With 3 entries, a
		// saved last of 5 and current of -1 both end at entry 2.
		lastEvent = last >= 0 && last < count ? myObjectives[size_t(last)].get() : nullptr;
		currentEvent = current >= 0 && current < count ? myObjectives[size_t(current)].get() : nullptr;
		// The references always name entries of a list that has any.
		if (count > 0)
		{
			lastEvent = lastEvent ? lastEvent : myObjectives.back().get();
			currentEvent = currentEvent ? currentEvent : lastEvent;
		}
		return true;
	}
	// Members of an unknown type are skipped without failing the load.
	return true;
}

// Looks the pointer up in the list to get a mutable one; null or a foreign objective changes
// nothing. lastEvent stays, since selecting is not a change of the objective.
void PLP_Objectives::SelectObjective(const Objective* anObjective)
{
	const s32 index = PrivIndexOf(anObjective);
	if (index >= 0)
		currentEvent = myObjectives[size_t(index)].get();
}
