/*
 * Chooses colours from the loaded configuration and carries the online name colours and rank icons
 * into the view. Relation colours compare a team with myOwnTeam, so that has to be set before
 * friend and enemy can be told apart. Custom colours live in a small table keyed by player slot,
 * where -1 marks a free entry. The online lookups go through ourOnlineColorSource, which may be
 * null, and UpdateOnlineColors relies on a failed lookup leaving its output alone to keep the last
 * known colour.
 */
#include "TVNP_VisualConfig.h"

#include "PLCO_PlayerInfo.h"
#include "PLCO_PlayerInfoTable.h"
#include "TVNP_OnlineColorSource.h"

#include "QG_Button.h"
#include "QG_Widget.h"

u32 TVNP_VisualConfig::GetShade(const ColorSet& aSet, u32 aShade)
{
	switch (aShade)
	{
	case SHADE_DISCRETE: return aSet.myDiscreteColor;
	case SHADE_STANDARD: return aSet.myStandardColor;
	default: return aSet.myHighlightColor;
	}
}

u32 TVNP_VisualConfig::GetPlayerColor(const PLCO_PlayerInfo& aPlayer) const
{
	return GetRelationColor(SHADE_HIGHLIGHT, aPlayer.myTeam);
}

u32 TVNP_VisualConfig::GetPlayerColorBySlot(const PLCO_PlayerInfoTable& aTable, u32 aSlot) const
{
	// Slots between the player range and the observer index, such as 20, are never passed to the
	// table; they get the neutral colour, as a slot without a record does.
	const PLCO_PlayerInfo* player = aSlot == PLCO_PlayerInfoTable::ourObserverIndex || aSlot < PLCO_PlayerInfoTable::ourNumPlayers ? aTable.GetPlayer(aSlot) : nullptr;
	return player ? GetPlayerColor(*player) : myNeutralPlayerColors.myHighlightColor;
}

u32 TVNP_VisualConfig::GetRelationColor(u32 aShade, s32 aTeam) const
{
	// Tested before the own team: myOwnTeam is 0 while there is none, and a teamless player would
	// otherwise come out friendly.
	if (aTeam == 0)
		return GetShade(myNeutralPlayerColors, aShade);
	return GetShade(aTeam == myOwnTeam ? myFriendlyPlayerColors : myEnemyPlayerColors, aShade);
}

u32 TVNP_VisualConfig::GetCommandPointColor(s32 aTeam) const
{
	if (aTeam == 0)
		return myNeutralCommandPointColor;
	return aTeam == myOwnTeam ? myFriendlyPlayerColors.myHighlightColor : myEnemyPlayerColors.myHighlightColor;
}

u32 TVNP_VisualConfig::GetHealthColor(f32 aFraction) const
{
	// The bounds are strict: exactly 0.75 gives the above-50 colour, and 0.25 or less gives the
	// last one.
	if (aFraction > 0.75f)
		return myHealthAbove75Color;
	if (aFraction > 0.5f)
		return myHealthAbove50Color;
	if (aFraction > 0.25f)
		return myHealthAbove25Color;
	return myHealthBelow25Color;
}

s32 TVNP_VisualConfig::SetCustomColor(const PLCO_PlayerInfoTable& aTable, const PLCO_PlayerInfo& aPlayer, s32 aColor)
{
	const s32 slot = static_cast<s32>(aTable.GetIndex(&aPlayer));
	s32 entry = -1;
	s32 lastFree = -1;
	// A match ends the search, so a slot never takes a second entry; otherwise lastFree ends at
	// the highest free index. With all entries free, player slot 3 gets entry 7 and the next new
	// player entry 6.
	for (u32 i = 0; i < NUM_ENTRIES && entry < 0; ++i)
	{
		if (myEntries[i][0] == slot)
			entry = static_cast<s32>(i);
		else if (myEntries[i][0] == -1)
			lastFree = static_cast<s32>(i);
	}
	if (entry < 0)
		entry = lastFree;
	if (entry < 0)
		return -1;
	myEntries[entry][0] = aColor != 0 ? slot : -1;
	myEntries[entry][1] = aColor;
	return entry;
}

s32 TVNP_VisualConfig::GetCustomColor(const PLCO_PlayerInfoTable& aTable, const PLCO_PlayerInfo& aPlayer, u32 aLocalSlot) const
{
	const PLCO_PlayerInfo* local = aTable.GetPlayer(aLocalSlot);
	if (!local || local->myTeam != aPlayer.myTeam)
		return -1;
	const s32 slot = static_cast<s32>(aTable.GetIndex(&aPlayer));
	for (const s32(&entry)[2] : myEntries)
	{
		if (entry[0] == slot)
			return entry[1];
	}
	return -1;
}

void TVNP_VisualConfig::ClearCustomColors()
{
	for (s32(&entry)[2] : myEntries)
	{
		entry[0] = -1;
		entry[1] = 0;
	}
}

bool TVNP_VisualConfig::FindOnlineNameColor(const PLCO_PlayerInfo& aRecord, u32& aColorOut)
{
	const TVNP_OnlineColorSource* source = ourOnlineColorSource;
	return source && aRecord.myProfileId != 0 && source->IsConnected()
		&& source->FindProfileColor(u32(aRecord.myProfileId), aColorOut);
}

bool TVNP_VisualConfig::FindOnlineRowLook(const PLCO_PlayerInfo& aRecord, u32& aColorOut, const char*& aRankIconOut)
{
	const TVNP_OnlineColorSource* source = ourOnlineColorSource;
	if (!source || aRecord.myProfileId == 0 || !source->IsConnected())
		return false;
	const u32 profile = u32(aRecord.myProfileId);
	if (!source->FindProfileColor(profile, aColorOut))
	{
		source->RequestProfile(profile);
		return false;
	}
	// Null here still counts as success; ShowRankIcon then falls back to its prefab.
	aRankIconOut = source->FindProfileRankIcon(profile);
	return true;
}

void TVNP_VisualConfig::ShowRankIcon(QG_Widget& aPlate, const char* aRankIcon, const char* aNoRankPrefab)
{
	// The rank table names image files, the no-rank icon a skin prefab; a
	// button draws its image over its prefabs, a plate its prefab first.
	QG_Button* button = dynamic_cast<QG_Button*>(&aPlate);
	if (aRankIcon && *aRankIcon && aPlate.SetImage(aRankIcon))
	{
		if (!button)
			aPlate.myPrefab = -1;
		return;
	}
	// Also reached when SetImage fails. An image left from an earlier rank has to go first, since
	// a button would draw it over the new prefab.
	aPlate.ClearImage();
	if (button)
		(void)button->SetPrefab(aNoRankPrefab, aNoRankPrefab, aNoRankPrefab);
	else
		aPlate.myPrefab = aNoRankPrefab && *aNoRankPrefab ? QG_Widget::PrefabNameToIndex(aNoRankPrefab) : -1;
}

void TVNP_VisualConfig::UpdateOnlineColors(const PLCO_PlayerInfoTable& aTable)
{
	if (!ourOnlineColorSource || !ourOnlineColorSource->IsConnected())
		return;
	for (u32 slot = 0; slot < NUM_PLAYER_SLOTS; ++slot)
	{
		// The result is dropped because a failed lookup, like an empty slot, leaves the array
		// element as it was.
		if (const PLCO_PlayerInfo* record = aTable.GetPlayer(slot))
			(void)FindOnlineNameColor(*record, myOnlineNameColors[slot]);
	}
}
