// TVNG_DifficultyModifiers: four multipliers per kind of player and
// difficulty that the game applies to a player's income and its units'
// experience: the tactical-aid gain rate, the experience start value, the
// experience gain rate and the action-point gain rate.
//
// 24 entries: entry = multiplayer flag x 12 + player kind x 4 + difficulty,
// kind 0 to 2 being the player's type in the match's player table (human,
// computer, script) and difficulty 0 to 3 the value its player record was
// given. Every entry is neutral (rates 1.0, start value 0.0) except the
// computer players' entries of a multiplayer match, which come from the
// bot arrays of the "DifficultyModifiers" data node.
//
// The game makes the table while it sets up the match and owns it until the
// match ends. Main thread only; read-only once made.
#pragma once

#include "QC_Types.h"

class Ice;
class PLG_Player;

class TVNG_DifficultyModifiers
{
public:
	enum : s32
	{
		NUM_KINDS = 3,
		NUM_LEVELS = 4,
		NUM_ENTRIES = 2 * NUM_KINDS * NUM_LEVELS,
	};

	// The table of a match (aMultiplayerFlag 1) or of single player (0),
	// filled from aModifiers, the "DifficultyModifiers" node of the mission's
	// agent types data (may be null: every entry stays neutral). Each of the
	// four bot arrays is read up to its fourth element. Null only when memory
	// runs out. The caller deletes the table.
	[[nodiscard]] static TVNG_DifficultyModifiers* Create(s32 aMultiplayerFlag, const Ice* aModifiers);

	// The lookups of one player record: its kind is its player's type in
	// the player table, its level the difficulty value it joined with. A
	// kind or level out of range is logged and answers the neutral value, as
	// does a record without a player.
	f32 GetTAGainRate(const PLG_Player& aRecord) const { return PrivEntryOf(aRecord).myTAGainRate; }
	f32 GetXPStartValue(const PLG_Player& aRecord) const { return PrivEntryOf(aRecord).myXPStartValue; }
	f32 GetXPGainRate(const PLG_Player& aRecord) const { return PrivEntryOf(aRecord).myXPGainRate; }
	f32 GetAPGainRate(const PLG_Player& aRecord) const { return PrivEntryOf(aRecord).myAPGainRate; }

private:
	struct Entry
	{
		f32 myTAGainRate;
		f32 myXPStartValue;
		f32 myXPGainRate;
		f32 myAPGainRate;
	};

	TVNG_DifficultyModifiers() = default;
	const Entry& PrivEntry(s32 aKind, s32 aLevel) const;
	const Entry& PrivEntryOf(const PLG_Player& aRecord) const;
	// Reads up to NUM_LEVELS elements of the array aName into the field of
	// the multiplayer computer players' entries.
	void PrivReadBotArray(const Ice* aModifiers, const char* aName, f32 Entry::*aField);

	static const Entry ourNeutral;

	Entry myEntries[NUM_ENTRIES];
	s32 myMultiplayerFlag = 0;
};
