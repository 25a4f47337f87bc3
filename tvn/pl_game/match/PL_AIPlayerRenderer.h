// PL_AIPlayerRenderer: the developer overlays of a match's bookkeeping, drawn
// over the game view: lines between related units, text panels of the unit
// and building relations of the match and of the local player, the local
// line-of-sight set, the occupancy of the 512 unit ids and a per-player
// summary with the counts of the commands each player issued.
//
// The single-player and hosting play modes own one and call
// UpdateDebugToggles from their per-frame update and DrawGameDebug from their
// draw step. Both do nothing unless the program was started with the "dev"
// switch, so the reveal-all toggle (Shift+L) and every panel exist only
// under "dev". Nothing here changes the simulation: the only state changed
// is the renderer's own flags and the local player view's reveal-all flag.
//
// What the overlays need of the subsystems around them is reached through
// the small views below; the play mode installs its implementations
// (borrowed; null means absent and is checked):
//   - Drawer: the GUI drawer's text output (normalised screen coordinates);
//   - DebugMenu: the developer debug menu (entries 2 "Game stuff",
//     10 "Players", 11 "Relations" and the "=Map View=" choice);
//   - Keys: this frame's Delete, Shift and L keys;
//   - MapDrawers: the local player view's developer map overlays;
//   - PlayerView: the local player view (its input handler's state, its
//     line-of-sight set, relation copies and reveal-all flag);
//   - ComputerPlayer: one computer player's own debug drawing.
// The game renderer given at construction draws the 3-D lines; the
// constructor registers it as the program's debug renderer
// (TVNO_DebugRenderer::SetCurrent) and the destructor removes it again.
//
// Main thread only.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"
#include "QC_Vector3.h"

#include <string>
#include <vector>

class PLG_MatchContext;
class PLG_Player;
class TVNO_DebugRenderer;

class PL_AIPlayerRenderer
{
public:
	enum : s32
	{
		// Developer debug menu entries read here.
		MENU_GAME_STUFF = 2,
		MENU_PLAYERS = 10,
		MENU_RELATIONS = 11,
		NUM_UNIT_IDS = 512,
		NUM_UNIT_RELATION_KINDS = 6,
		NUM_BUILDING_RELATION_KINDS = 2,
		NUM_COMMAND_COUNTERS = 32,
	};
	// Text colour 0: the drawer's default.
	enum : u32
	{
		DEFAULT_TEXT_COLOUR = 0,
	};

	// What the overlays need of the GUI drawer.
	class Drawer
	{
	public:
		// aText at (anX, aY) in normalised screen coordinates; a colour of 0
		// is the default text colour.
		virtual void DrawText(f32 anX, f32 aY, const char* aText, f32 aScaleX, f32 aScaleY, u32 aColour) = 0;
		// The current font's line height; 0 when no font is loaded.
		virtual f32 GetLineHeight() const = 0;

	protected:
		~Drawer() = default;
	};

	// The developer debug menu.
	class DebugMenu
	{
	public:
		virtual bool IsActive() const = 0;
		virtual bool IsEntryOn(s32 anEntry) const = 0;
		// The overlay chosen under "=Map View=".
		virtual s32 GetMapViewChoice() const = 0;

	protected:
		~DebugMenu() = default;
	};

	// This frame's keys, as the input layer lets them through.
	class Keys
	{
	public:
		virtual bool WasDeletePressed() const = 0;
		virtual bool WasLPressed() const = 0;
		// Either Shift key is held and not blocked by the input layer.
		virtual bool IsShiftHeld() const = 0;

	protected:
		~Keys() = default;
	};

	// The local player view's developer map overlays.
	class MapDrawers
	{
	public:
		virtual void Select(s32 aChoice) = 0;
		virtual void DrawSelected() = 0;

	protected:
		~MapDrawers() = default;
	};

	// One relation as the local player view copied it from the relation
	// events: a unit pair, or a unit and a building id.
	struct RelationCopy
	{
		u16 myFirst;
		s32 mySecond;
	};

	// The local player view.
	class PlayerView
	{
	public:
		// The in-game input handler's state; false when there is no handler.
		virtual bool GetUIHandlerState(s32& aStateOut) const = 0;
		// The local line-of-sight set: 64 bytes, unit id i in bit (i % 8) of
		// byte i / 8.
		virtual const u8* GetLineOfSight() const = 0;
		virtual bool IsRevealAll() const = 0;
		virtual void SetRevealAll(bool aFlag) = 0;
		// The relation copies of a kind, in the order they arrived.
		virtual const QC_GrowingArray<RelationCopy>& GetUnitRelations(u32 aKind) const = 0;
		virtual const QC_GrowingArray<RelationCopy>& GetBuildingRelations(u32 aKind) const = 0;

	protected:
		~PlayerView() = default;
	};

	class ComputerPlayer
	{
	public:
		virtual void DrawDebug() = 0;

	protected:
		~ComputerPlayer() = default;
	};

	// A row of the AI label table: the computer AI names a row by its id
	// and fills in its value (its mission evaluations) as it goes.
	struct Label
	{
		u32 myId;
		std::string myName;
		// ARGB; 0 the drawer's default.
		u32 myColour;
		std::string myValue;
	};

	// The text of a kind of relation and the colour (ARGB) it is drawn in.
	struct RelationStyle
	{
		const char* myName;
		u32 myColour;
	};
	static const RelationStyle ourUnitRelationStyles[NUM_UNIT_RELATION_KINDS];
	static const RelationStyle ourBuildingRelationStyles[NUM_BUILDING_RELATION_KINDS];
	// What the summary prints for each command counter; null: never printed.
	static const char* const ourCommandLabels[NUM_COMMAND_COUNTERS];

	explicit PL_AIPlayerRenderer(TVNO_DebugRenderer& aGameRenderer);
	~PL_AIPlayerRenderer();
	PL_AIPlayerRenderer(const PL_AIPlayerRenderer&) = delete;
	PL_AIPlayerRenderer& operator=(const PL_AIPlayerRenderer&) = delete;

	void SetDrawer(Drawer* aDrawer) { myDrawer = aDrawer; }
	void SetDebugMenu(const DebugMenu* aMenu) { myMenu = aMenu; }
	void SetKeys(const Keys* aKeys) { myKeys = aKeys; }
	void SetMapDrawers(MapDrawers* aMapDrawers) { myMapDrawers = aMapDrawers; }
	// A new row aText (its name) with the id anId, colour 0 and no value,
	// after the others; false, the first row kept, when anId has one.
	bool AddLabel(u32 anId, const char* aText);
	// The value and colour of anId's row; false when no row has that id.
	bool SetLabel(u32 anId, const char* aText, u32 aColour);
	// The rows in the order they were added.
	const std::vector<Label>& GetLabels() const { return myLabels; }

	// Whether the program was started with the "dev" switch.
	static bool IsDeveloperMode();

	// Per frame, before the draw (see the source for the order of things).
	void UpdateDebugToggles(PlayerView* aPlayerView);
	// Per frame; each argument may be null.
	void DrawGameDebug(PLG_MatchContext* aGame, PlayerView* aPlayerView, const QC_GrowingArray<ComputerPlayer*>* someComputerPlayers);

	// The panels, each at its place on the screen.
	void DrawRelationLines(PLG_MatchContext& aGame);
	void DrawGameRelations(PLG_MatchContext& aGame);
	void DrawPlayerRelations(const PlayerView& aPlayerView);
	void DrawLocalLOS(const PlayerView& aPlayerView);
	void DrawGameUnits(PLG_MatchContext& aGame);
	// Prints aPlayer's non-zero command counters, highest first (equal
	// counts in counter order), from aY on; the y after the last line.
	f32 DrawCommandCounts(PLG_MatchContext& aGame, const PLG_Player& aPlayer, f32 aY);

	bool IsGameStuffOn() const { return myGameStuffFlag; }
	bool IsPlayersOn() const { return myPlayersFlag; }
	bool IsAIOverlayOn() const { return myAIOverlayFlag; }
	bool IsRelationsOn() const { return myRelationsFlag; }

private:
	// Prints a line at (anX, aY) and moves aY down by one line.
	void PrivLine(f32 anX, f32& aY, const char* aText, u32 aColour);
	// A panel's heading and its dashes line.
	void PrivHeading(f32 anX, f32& aY, const char* aTitle);
	// Ids 0 to 255 and 256 to 511 of aBits (512 characters) as two lines.
	void PrivIdLines(f32 anX, f32& aY, const char* aBits);
	void PrivDrawComputerPlayers(const QC_GrowingArray<ComputerPlayer*>& someComputerPlayers);
	// The label table: its heading, then one row a line ("name value").
	void PrivDrawLabelTable();

	std::vector<Label> myLabels;
	TVNO_DebugRenderer& myGameRenderer;
	Drawer* myDrawer;
	const DebugMenu* myMenu;
	const Keys* myKeys;
	MapDrawers* myMapDrawers;
	bool myGameStuffFlag;
	bool myPlayersFlag;
	bool myAIOverlayFlag;
	bool myRelationsFlag;
};
