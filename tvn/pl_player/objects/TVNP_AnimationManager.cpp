/*
 * Loads animation tables from data files and answers lookups of action names, posture changes and
 * loaded tables. Init opens a file, reads its table into a new set and adds that set to the
 * caller's array, where FindAnimationTable later finds it by key. Reading turns action names into
 * indices through GetActionIndex, which compares hashes and not text.
 */
#include "TVNP_AnimationManager.h"

#include "Ice.h"
#include "PLCO_DataFile.h"
#include "QC_Debug.h"
#include "QC_Hash.h"

#include <cstring>

namespace
{
	// The action table by index; 11 is the empty entry.
	const char* const locActions[] = { "NO_ACTION", "FIRE", "COWER", "WAVE", "SECONDARY_FIRE", "SPECIAL_ABILITY_FIRE", "TURN_RIGHT",
		"TURN_LEFT", "ACCELERATE", "DECELERATE", "NO_ACTION_SMOOTH", "" };
	constexpr s32 locActionCount = s32(sizeof(locActions) / sizeof(locActions[0]));

	const char* locText(const Ice* aNode, const char* aMember)
	{
		const char* value = Ice::GetMemberValue(aNode, aMember, Ice::FAIL_SILENT);
		return value ? value : "";
	}
}

TVNP_AnimationSet::TVNP_AnimationSet()
{
	for (QC_GrowingArray<TVNP_AnimationEntry>& list : myEntries)
		(void)list.Init(9, 9);
}

void TVNP_AnimationSet::Read(const Ice* aNode)
{
	// The position in this list is the posture index into myEntries, so the order matters. Entries
	// are appended: reading twice into one set would keep both tables' entries.
	static const char* const lists[] = { "myAnimations_STAND", "myAnimations_CROUCH", "myAnimations_PRONE" };
	for (s32 posture = 0; posture < 3; ++posture)
	{
		const Ice* list = Ice::GetMember(aNode, lists[posture], Ice::FAIL_SILENT);
		const u32 count = Ice::GetNumMembers(list, true);
		for (u32 i = 0; i < count; ++i)
		{
			const Ice* element = Ice::GetMemberAtIndex(list, i);
			TVNP_AnimationEntry entry;
			entry.myAction = TVNP_AnimationManager::GetActionIndex(locText(element, "myAction"));
			entry.myMovingAnimation = locText(element, "myMovingAnimation");
			entry.myNotMovingAnimation = locText(element, "myNotMovingAnimation");
			(void)myEntries[size_t(posture)].Add(entry);
		}
	}
	myKey = Ice::GetName(aNode);
}

// The result is the position in locActions: COWER gives 2, and a name that is not in the table
// gives ourUnknownAction. Reordering the table therefore changes the indices that Read stores.
s32 TVNP_AnimationManager::GetActionIndex(const char* anAction)
{
	// The hashes are computed once.
	static const auto hashes = [] {
		std::array<u32, locActionCount> values{};
		for (s32 i = 0; i < locActionCount; ++i)
			values[size_t(i)] = QC_HashString(locActions[i]);
		return values;
	}();
	const u32 hash = QC_HashString(anAction ? anAction : "");
	for (s32 i = 0; i < locActionCount; ++i)
	{
		if (hashes[size_t(i)] == hash)
			return i;
	}
	return ourUnknownAction;
}

// Crouch to stand has no name of its own; it gets STND, as does a posture that stays the same.
const char* TVNP_AnimationManager::GetPostureTransitionName(s32 aCurrent, s32 aTarget)
{
	if (aCurrent == TVNP_AnimationSet::POSTURE_STAND && aTarget == TVNP_AnimationSet::POSTURE_CROUCH)
		return "STTC";
	if (aCurrent == TVNP_AnimationSet::POSTURE_STAND && aTarget == TVNP_AnimationSet::POSTURE_PRONE)
		return "STTP";
	if (aCurrent == TVNP_AnimationSet::POSTURE_CROUCH && aTarget == TVNP_AnimationSet::POSTURE_PRONE)
		return "CRTP";
	if (aCurrent == TVNP_AnimationSet::POSTURE_PRONE && aTarget == TVNP_AnimationSet::POSTURE_STAND)
		return "PRTS";
	if (aCurrent == TVNP_AnimationSet::POSTURE_PRONE && aTarget == TVNP_AnimationSet::POSTURE_CROUCH)
		return "PRTC";
	return "STND";
}

bool TVNP_AnimationManager::Init(QC_GrowingArray<TVNP_AnimationSet*>& aSets, const char* aFile)
{
	IceOwner file(PLCO_LoadDataFile(aFile));
	if (!file.Get())
	{
		QC_ERROR("Could not load animation table %s", aFile ? aFile : "");
		return false;
	}
	const Ice* table = Ice::GetMember(file.Get(), "AnimationTable", Ice::FAIL_SILENT);
	if (!table)
	{
		QC_ERROR("Could not find member AnimationTable in animation table file %s", aFile ? aFile : "");
		return false;
	}
	// The array takes over the set only when the add succeeds; after a failed add it is deleted
	// here.
	TVNP_AnimationSet* set = new TVNP_AnimationSet();
	set->Read(table);
	if (!aSets.Add(set))
	{
		delete set;
		return false;
	}
	return true;
}

// Init keys a set by the member name AnimationTable, so sets loaded from several files share this
// key and the first one in the array is returned.
const TVNP_AnimationSet* TVNP_AnimationManager::FindAnimationTable(const QC_GrowingArray<TVNP_AnimationSet*>& aSets)
{
	const u32 key = QC_HashString("AnimationTable");
	for (const TVNP_AnimationSet* set : aSets)
	{
		if (set->myKey == key)
			return set;
	}
	return nullptr;
}
