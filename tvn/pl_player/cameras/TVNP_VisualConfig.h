// TVNP_VisualConfig: the process-wide visual configuration, the colours and
// marker sizes with which players, command points, unit health and minimap
// items are drawn. Reload reads the definitions file the game data names
// ("myPlayState.myVisualConfigDefinitionsFile", or the alternative one when
// the display settings ask for it); it runs when the player side's root
// starts and again whenever the visual options change. Every value is 0
// until the first successful reload; a file that does not load keeps the
// values there were.
//
// A colour is 32-bit ARGB from a node with "myA", "myR", "myG" and "myB",
// combined by shifting and or-ing as the data give them.
//
// The online name colours and rank icons come from the online service,
// through the source the online session sets (TVNP_OnlineColorSource); the
// player view updates the colours every frame.
//
// Main thread only.
#pragma once

#include "QC_Types.h"

class Ice;
class PLCO_PlayerInfo;
class PLCO_PlayerInfoTable;
class QG_Widget;
class TVNP_OnlineColorSource;

class TVNP_VisualConfig
{
public:
	enum : u32
	{
		NUM_CUSTOM_COLORS = 8,
		NUM_ENTRIES = 8,
		NUM_PLAYER_SLOTS = 16,
	};

	struct MarkerSize
	{
		f32 mySmallSize;
		f32 myBigSize;
	};
	struct ColorSet
	{
		u32 myDiscreteColor;
		u32 myStandardColor;
		u32 myHighlightColor;
	};

	static TVNP_VisualConfig& GetInstance();

	// Reads the definitions file; false, logged "Could not reload visual
	// config.", with nothing changed, when it cannot be loaded.
	[[nodiscard]] bool Reload();
	// Reads the definitions from aNode (a loaded file's root).
	void ReadDefinitions(const Ice* aNode);
	// The colour of a colour node ("myA", "myR", "myG", "myB").
	static u32 ReadColor(const Ice* aNode);

	// --- Colours by relation to the viewer (TVNP_VisualConfigColors.cpp) ---
	// Shades: 0 discrete, 1 standard, 2 highlight (others: highlight).
	enum : u32
	{
		SHADE_DISCRETE = 0,
		SHADE_STANDARD = 1,
		SHADE_HIGHLIGHT = 2,
	};
	static u32 GetShade(const ColorSet& aSet, u32 aShade);
	// A player without a team: neutral highlight; of the own team: friendly
	// highlight; else enemy highlight.
	u32 GetPlayerColor(const PLCO_PlayerInfo& aPlayer) const;
	// Slot 255 the observer record; 16 or more (or no record) the neutral
	// highlight.
	u32 GetPlayerColorBySlot(const PLCO_PlayerInfoTable& aTable, u32 aSlot) const;
	u32 GetRelationColor(u32 aShade, s32 aTeam) const;
	u32 GetNeutralColor(u32 aShade) const { return GetShade(myNeutralPlayerColors, aShade); }
	// No team: the neutral command point colour; own team: friendly
	// highlight; else enemy highlight.
	u32 GetCommandPointColor(s32 aTeam) const;
	// Above 0.75, 0.5 and 0.25 (strictly), else the last.
	u32 GetHealthColor(f32 aFraction) const;
	// The custom colour entries by player slot: a matching entry, else the
	// last free one, takes the colour (0 frees it). The entry's index, or -1
	// when none matched and none was free.
	s32 SetCustomColor(const PLCO_PlayerInfoTable& aTable, const PLCO_PlayerInfo& aPlayer, s32 aColor);
	// -1 for a player of another team than the local player's (slot aLocalSlot,
	// 255 the observer), else the stored colour or -1.
	s32 GetCustomColor(const PLCO_PlayerInfoTable& aTable, const PLCO_PlayerInfo& aPlayer, u32 aLocalSlot) const;
	void ClearCustomColors();
	u32 GetSelfHighlight() const { return mySelfPlayerColors.myHighlightColor; }
	u32 GetEnemyHighlight() const { return myEnemyPlayerColors.myHighlightColor; }
	u32 GetSecondEnemyHighlight() const { return mySecondEnemyPlayerColors.myHighlightColor; }

	// --- Online name colours (TVNP_VisualConfigColors.cpp) ---
	// The online session's source while it exists (null: none).
	static void SetOnlineColorSource(const TVNP_OnlineColorSource* aSource) { ourOnlineColorSource = aSource; }
	static const TVNP_OnlineColorSource* GetOnlineColorSource() { return ourOnlineColorSource; }
	// aRecord's name colour from the online service: true only while the
	// master connection is connected, the record has a profile (not 0) and
	// the profile cache holds it; false, aColorOut untouched, otherwise.
	static bool FindOnlineNameColor(const PLCO_PlayerInfo& aRecord, u32& aColorOut);
	// A player's look on the score sheet and the game end screen, under the
	// same conditions: the cached profile's name colour and the image file
	// of its rank icon (null when the rank has none; owned by the service).
	// A profile the cache lacks is asked for, and its look comes with a
	// later frame. False, the outputs untouched, when there is none yet.
	static bool FindOnlineRowLook(const PLCO_PlayerInfo& aRecord, u32& aColorOut, const char*& aRankIconOut);
	// Shows a rank on aPlate: the rank icon's image file, else (none, or
	// one that does not load) the skin prefab aNoRankPrefab.
	static void ShowRankIcon(QG_Widget& aPlate, const char* aRankIcon, const char* aNoRankPrefab);
	// Per frame, while the master connection is connected: each slot 0 to
	// 15 whose player's profile is found takes its colour; the others keep
	// their last one. Nothing while not connected or without a source.
	void UpdateOnlineColors(const PLCO_PlayerInfoTable& aTable);
	// The friendly side's team (0 none), set by the presentation side.
	s32 myOwnTeam = 0;

	MarkerSize mySelfUnitMarkerSize = {};
	MarkerSize myFriendlyUnitMarkerSize = {};
	MarkerSize myEnemyUnitMarkerSize = {};
	ColorSet mySelfPlayerColors = {};
	ColorSet myFriendlyPlayerColors = {};
	ColorSet myEnemyPlayerColors = {};
	ColorSet mySecondEnemyPlayerColors = {};
	ColorSet myNeutralPlayerColors = {};
	u32 myFriendlyCommandPointColor = 0;
	u32 myEnemyCommandPointColor = 0;
	u32 mySecondEnemyCommandPointColor = 0;
	u32 myNeutralCommandPointColor = 0;
	ColorSet myCustomColors[NUM_CUSTOM_COLORS] = {};
	u32 myHighlightedUnitMinimapColor = 0;
	u32 myProjectileMinimapColor = 0;
	u32 myAttackedUnitMinimapColor = 0;
	u32 myHealthAbove75Color = 0;
	u32 myHealthAbove50Color = 0;
	u32 myHealthAbove25Color = 0;
	u32 myHealthBelow25Color = 0;
	u32 myVOIPColor = 0;
	// The self colours kept aside (discrete, highlight).
	u32 mySelfDiscreteColorCopy = 0;
	u32 mySelfHighlightColorCopy = 0;
	// Set by the producer screen for the teams' factions; cleared by Reload.
	bool myColorSwapFlag = false;
	// From the display settings at window creation: the alternative file.
	bool myAlternativeFlag = false;
	// (player slot, value) entries, reset to -1 by Reload.
	s32 myEntries[NUM_ENTRIES][2] = {};
	// Per player slot, the colour the last update found (0 until then).
	u32 myOnlineNameColors[NUM_PLAYER_SLOTS] = {};

private:
	TVNP_VisualConfig() = default;

	static inline const TVNP_OnlineColorSource* ourOnlineColorSource = nullptr;
};
