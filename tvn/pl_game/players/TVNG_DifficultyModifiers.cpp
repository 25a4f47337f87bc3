/*
 * Builds and answers a flat table of rates indexed by match kind, player kind and difficulty.
 * Create first makes every entry neutral and then lets the data node overwrite the multiplayer
 * computer players' entries, so an absent array leaves its field neutral. Lookups go from a player
 * record to its table entry and fall back to the shared neutral entry, so callers always get a
 * valid reference.
 */
#include "TVNG_DifficultyModifiers.h"

#include "Ice.h"
#include "PLCO_IPlayer.h"
#include "PLCO_PlayerInfo.h"
#include "PLG_Player.h"
#include "QC_Debug.h"

#include <new>

namespace
{
	const s32 locBotKind = 1;
}

const TVNG_DifficultyModifiers::Entry TVNG_DifficultyModifiers::ourNeutral = {1.0f, 0.0f, 1.0f, 1.0f};

TVNG_DifficultyModifiers* TVNG_DifficultyModifiers::Create(s32 aMultiplayerFlag, const Ice* aModifiers)
{
	TVNG_DifficultyModifiers* table = new (std::nothrow) TVNG_DifficultyModifiers();
	if (!table)
	{
		QC_ERROR("TVNG_DifficultyModifiers::Create(): out of memory");
		return nullptr;
	}
	// Reduced to 0 or 1 because PrivEntry multiplies it into the index; a 2 would reach past the
	// 24 entries.
	table->myMultiplayerFlag = aMultiplayerFlag != 0 ? 1 : 0;
	for (Entry& entry : table->myEntries)
		entry = ourNeutral;
	if (aModifiers)
	{
		table->PrivReadBotArray(aModifiers, "myMultiPlayerBotTAGainRate", &Entry::myTAGainRate);
		table->PrivReadBotArray(aModifiers, "myMultiPlayerBotAPGainRate", &Entry::myAPGainRate);
		table->PrivReadBotArray(aModifiers, "myMultiPlayerBotXPGainRate", &Entry::myXPGainRate);
		table->PrivReadBotArray(aModifiers, "myMultiPlayerBotXPStartValue", &Entry::myXPStartValue);
	}
	return table;
}

void TVNG_DifficultyModifiers::PrivReadBotArray(const Ice* aModifiers, const char* aName, f32 Entry::*aField)
{
	const Ice* array = Ice::GetMember(aModifiers, aName, Ice::FAIL_SILENT);
	if (!array)
		return;
	const u32 count = Ice::GetNumMembers(array, true);
	for (u32 level = 0; level < count && level < u32(NUM_LEVELS); ++level)
	{
		const Ice* element = Ice::GetMemberAtIndex(array, level);
		// The first 12 skips the single-player half and the next 4 the human kind: level 2 lands
		// on entry 18.
		myEntries[NUM_KINDS * NUM_LEVELS + locBotKind * NUM_LEVELS + s32(level)].*aField = Ice::GetValueFloat(element);
	}
}

const TVNG_DifficultyModifiers::Entry& TVNG_DifficultyModifiers::PrivEntry(s32 aKind, s32 aLevel) const
{
	// Checked per part, since a level of 4 would otherwise read the next kind's first entry.
	if (aKind < 0 || aKind >= NUM_KINDS || aLevel < 0 || aLevel >= NUM_LEVELS)
	{
		QC_ERROR("TVNG_DifficultyModifiers: no entry for player kind %d at difficulty %d", aKind, aLevel);
		return ourNeutral;
	}
	return myEntries[myMultiplayerFlag * NUM_KINDS * NUM_LEVELS + aKind * NUM_LEVELS + aLevel];
}

const TVNG_DifficultyModifiers::Entry& TVNG_DifficultyModifiers::PrivEntryOf(const PLG_Player& aRecord) const
{
	const PLCO_PlayerInfo* entry = aRecord.myPlayer ? aRecord.myPlayer->GetPlayerInfo() : nullptr;
	if (!entry)
		return ourNeutral;
	return PrivEntry(entry->myPlayerType, aRecord.myValue);
}

