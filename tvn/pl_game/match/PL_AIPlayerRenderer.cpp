/*
 * Draws a match's debug information: relation lines in the world, and text panels for relations,
 * line of sight, units, command counts and the computer players' labels. UpdateDebugToggles turns
 * menu and key input into flags, and DrawGameDebug reads those flags to choose what to draw; both
 * return at once outside developer mode. Panels are written line by line through myDrawer, with a
 * y position handed from helper to helper, while the relation lines go through myGameRenderer.
 * Drawer, menu, keys and map drawers start out null and are tested before use, so a missing one
 * only drops its own part.
 */
#include "PL_AIPlayerRenderer.h"

#include "PL_AIPlayerContainer.h"
#include "PLCO_IPlayer.h"
#include "PLCO_PlayerInfo.h"
#include "PLG_MatchContext.h"
#include "PLG_Player.h"
#include "PLG_PlayerContainer.h"
#include "PLG_Unit.h"
#include "PLG_UnitContainer.h"
#include "PLG_UnitRelations.h"
#include "QC_CommandLine.h"
#include "QC_StrConvert.h"
#include "TVNG_Building.h"
#include "TVNG_BuildingContainer.h"
#include "TVNO_DebugRenderer.h"

#include <cstdio>
#include <cstring>

// Indexed by relation kind, so the rows must stand in the order of PLG_UnitRelation's kinds. The
// same row serves the lines and both relation panels.
const PL_AIPlayerRenderer::RelationStyle PL_AIPlayerRenderer::ourUnitRelationStyles[NUM_UNIT_RELATION_KINDS] = {
	{"CONTAINER_LOADING", 0xFFFF0000u},
	{"CONTAINER_UNLOADING", 0xFF00FF00u},
	{"CONTAINER_PASSENGER", 0xFF0000FFu},
	{"REPAIRER_PENDING_TARGET", 0xFF00FFFFu},
	{"REPAIRER_REPAIRING_TARGET", 0xFFFF8800u},
	{"MOVER_FOLLOWING", 0x00000000u},
};

// Indexed by building relation kind in the same way.
const PL_AIPlayerRenderer::RelationStyle PL_AIPlayerRenderer::ourBuildingRelationStyles[NUM_BUILDING_RELATION_KINDS] = {
	{"ENTERING_BUILDING", 0xFF880088u},
	{"INSIDE_BUILDING", 0xFFFF00FFu},
};

// Indexed by command counter. A null label keeps its counter out of the panel, however high its
// count, and must stay in place so that the labels after it keep their indices.
const char* const PL_AIPlayerRenderer::ourCommandLabels[NUM_COMMAND_COUNTERS] = {
	"CreateUnit",
	"SendChat",
	"SendChatPrivate",
	"Stop",
	"MoveToPosition",
	nullptr,
	"Patrol",
	"MoverFollow",
	"DirectAttack",
	"DirectAttackAimUnit",
	"AttackPosition",
	"AttackUnit",
	"AttackUnits",
	"StopAttacking",
	"SquadLoadContainer",
	"ContainerLoad",
	"ContainerUnload",
	"ContainerUnloadAll",
	"ResidentEnterBuilding",
	"SpawnerDeploying",
	"SpawnerSetPayload",
	"BlowerBlow",
	"RepairerRepair",
	"LayBridge",
	"SetUnitMode",
	"SetUnitFireBehaviour",
	"SetUnitOwner",
	"UseSupportThing",
	"StartSupportThingCooldown",
	"MapSignal",
	"DivizizarLongMove",
	"ExitGame",
};

// These catch a kind added or removed on one side only. A change of order passes them, and would
// put names and colours on the wrong rows.
static_assert(PL_AIPlayerRenderer::NUM_COMMAND_COUNTERS == s32(PLG_Player::NUM_COMMAND_KINDS), "one label per command counter");
static_assert(PL_AIPlayerRenderer::NUM_UNIT_RELATION_KINDS == s32(PLG_UnitRelation::NUM_KINDS), "one style per unit relation kind");
static_assert(PL_AIPlayerRenderer::NUM_BUILDING_RELATION_KINDS == s32(PLG_BuildingRelation::NUM_KINDS), "one style per building relation kind");

namespace
{
	const char* const locDashes = "------------------------------";
	constexpr f32 locPanelTop = 0.05f;
	// The unit panel shares the left edge with the line of sight panel and is drawn under the same
	// flag, so it starts lower.
	constexpr f32 locUnitsPanelTop = 0.15f;
	constexpr f32 locPlayerPanelX = 0.5f;
	constexpr f32 locCountsX = 0.1f;
	constexpr f32 locLineWidth = 1.0f;
	// Indexed by player type: 0 human, 1 AI, 2 script. Each format takes the same arguments in the
	// same order: slot, name, AP, units. DrawGameUnits skips other types before it indexes.
	const char* const locPlayerFormats[] = {
		"Player %d(HUMAN, %s): %d AP, %d units",
		"Player %d(AI, %s): %d AP, %d units",
		"Player %d(SCRIPT, %s): %d AP, %d units",
	};

	// Eight ids to a byte, lowest bit first: id 13 is byte 1, bit 5. The caller checks for a null
	// array and keeps anId in range.
	bool locBitSet(const u8* someBits, s32 anId)
	{
		return (someBits[anId >> 3] >> (anId & 7)) & 1;
	}
}

PL_AIPlayerRenderer::PL_AIPlayerRenderer(TVNO_DebugRenderer& aGameRenderer)
	: myGameRenderer(aGameRenderer)
	, myDrawer(nullptr)
	, myMenu(nullptr)
	, myKeys(nullptr)
	, myMapDrawers(nullptr)
	, myGameStuffFlag(false)
	, myPlayersFlag(false)
	, myAIOverlayFlag(false)
	, myRelationsFlag(false)
{
	TVNO_DebugRenderer::SetCurrent(&myGameRenderer);
}

// Withdraws the current renderer only if it is still this object's, so one that was set later
// stays in place.
PL_AIPlayerRenderer::~PL_AIPlayerRenderer()
{
	if (TVNO_DebugRenderer::GetCurrent() == &myGameRenderer)
		TVNO_DebugRenderer::SetCurrent(nullptr);
}

bool PL_AIPlayerRenderer::IsDeveloperMode()
{
	return QC_CommandLine::IsPresent("dev");
}

// ---------------------------------------------------------------------------
// Toggles

void PL_AIPlayerRenderer::UpdateDebugToggles(PlayerView* aPlayerView)
{
	// The toggles react only when the view reports a handler state and that state is 0.
	s32 handlerState = -1;
	if (!IsDeveloperMode() || !aPlayerView || !aPlayerView->GetUIHandlerState(handlerState) || handlerState != 0)
		return;
	// The flags follow the menu only while it is active and keep their last values once it closes.
	// The AI overlay has no menu entry here: the delete key flips it, also only while the menu is
	// active.
	if (myMenu && myMenu->IsActive())
	{
		myGameStuffFlag = myMenu->IsEntryOn(MENU_GAME_STUFF);
		myPlayersFlag = myMenu->IsEntryOn(MENU_PLAYERS);
		myRelationsFlag = myMenu->IsEntryOn(MENU_RELATIONS);
		if (myMapDrawers)
			myMapDrawers->Select(myMenu->GetMapViewChoice());
		if (myKeys && myKeys->WasDeletePressed())
			myAIOverlayFlag = !myAIOverlayFlag;
	}
	// Needs no open menu, unlike the toggles above.
	if (myKeys && myKeys->IsShiftHeld() && myKeys->WasLPressed())
		aPlayerView->SetRevealAll(!aPlayerView->IsRevealAll());
}

// ---------------------------------------------------------------------------
// Drawing

void PL_AIPlayerRenderer::DrawGameDebug(PLG_MatchContext* aGame, PlayerView* aPlayerView, const QC_GrowingArray<ComputerPlayer*>* someComputerPlayers)
{
	if (!IsDeveloperMode())
		return;
	if (myMapDrawers)
		myMapDrawers->DrawSelected();
	if (myGameStuffFlag && aGame)
	{
		// The game's own debug drawing: each unit's.
		for (const PLG_Unit* unit : aGame->GetUnits().GetUnitSlots())
		{
			if (unit)
				unit->DrawUnitDebug();
		}
	}
	// The panels need different sources: line of sight comes from the player's view, the unit list
	// from the game, so either can be drawn without the other.
	if (myPlayersFlag && aPlayerView)
		DrawLocalLOS(*aPlayerView);
	if (myPlayersFlag && aGame)
		DrawGameUnits(*aGame);
	if (myAIOverlayFlag && someComputerPlayers && PL_AIPlayerContainer::ourInstance)
		PrivDrawComputerPlayers(*someComputerPlayers);
	// The game's relations are listed at the left and the player's copies from the middle on,
	// which lets the two be compared side by side.
	if (myRelationsFlag)
	{
		if (aGame)
		{
			DrawRelationLines(*aGame);
			DrawGameRelations(*aGame);
		}
		if (aPlayerView)
			DrawPlayerRelations(*aPlayerView);
	}
}

// Refuses an id that is already present, leaving its name and value as they were. Labels are drawn
// in the order they were added.
bool PL_AIPlayerRenderer::AddLabel(u32 anId, const char* aText)
{
	for (const Label& label : myLabels)
	{
		if (label.myId == anId)
			return false;
	}
	// The value stays empty and the colour 0 until SetLabel fills them in; a null text becomes an
	// empty name.
	myLabels.push_back({anId, aText ? aText : "", 0u, std::string()});
	return true;
}

// Replaces the value and colour but keeps the name. An id must have been added first: an unknown
// one returns false and creates nothing.
bool PL_AIPlayerRenderer::SetLabel(u32 anId, const char* aText, u32 aColour)
{
	for (Label& label : myLabels)
	{
		if (label.myId != anId)
			continue;
		label.myValue = aText ? aText : "";
		label.myColour = aColour;
		return true;
	}
	return false;
}

void PL_AIPlayerRenderer::PrivDrawLabelTable()
{
	if (!myDrawer)
		return;
	const f32 x = 0.36f;
	f32 y = 0.04f;
	myDrawer->DrawText(x, y, "Target   Importance TF  AF  OF  FL  WE  Diffic  AVG Strength W% Fit", 1.0f, 1.0f, DEFAULT_TEXT_COLOUR);
	for (const Label& label : myLabels)
	{
		// Moves down before drawing, so the first label lands one line below the column titles.
		y += myDrawer->GetLineHeight();
		const std::string line = label.myName + " " + label.myValue;
		myDrawer->DrawText(x, y, line.c_str(), 1.0f, 1.0f, label.myColour);
	}
}

// The label table is shared by the computer players, so it is drawn once, ahead of each player's
// own output.
void PL_AIPlayerRenderer::PrivDrawComputerPlayers(const QC_GrowingArray<ComputerPlayer*>& someComputerPlayers)
{
	PrivDrawLabelTable();
	for (ComputerPlayer* player : someComputerPlayers)
	{
		if (player)
			player->DrawDebug();
	}
}

// Draws one line and moves aY to the next, which is how consecutive calls stack. Without a drawer
// aY stays where it is.
void PL_AIPlayerRenderer::PrivLine(f32 anX, f32& aY, const char* aText, u32 aColour)
{
	if (!myDrawer)
		return;
	myDrawer->DrawText(anX, aY, aText, 1.0f, 1.0f, aColour);
	aY += myDrawer->GetLineHeight();
}

void PL_AIPlayerRenderer::PrivHeading(f32 anX, f32& aY, const char* aTitle)
{
	PrivLine(anX, aY, aTitle, DEFAULT_TEXT_COLOUR);
	PrivLine(anX, aY, locDashes, DEFAULT_TEXT_COLOUR);
}

// aBits holds one character per unit id and no terminator, so each half is copied into a buffer
// that adds one. The split needs an even NUM_UNIT_IDS; with an odd one the last id would not be
// shown.
void PL_AIPlayerRenderer::PrivIdLines(f32 anX, f32& aY, const char* aBits)
{
	char line[NUM_UNIT_IDS / 2 + 1];
	for (s32 half = 0; half < 2; ++half)
	{
		std::memcpy(line, aBits + half * (NUM_UNIT_IDS / 2), NUM_UNIT_IDS / 2);
		line[NUM_UNIT_IDS / 2] = 0;
		PrivLine(anX, aY, line, DEFAULT_TEXT_COLOUR);
	}
}

void PL_AIPlayerRenderer::DrawRelationLines(PLG_MatchContext& aGame)
{
	const PLG_UnitContainer& units = aGame.GetUnits();
	const PLG_UnitRelation& unitRelations = aGame.GetUnitRelations();
	for (u32 kind = 0; kind < u32(NUM_UNIT_RELATION_KINDS); ++kind)
	{
		for (const PLG_UnitRelation::Relation* relation : unitRelations.GetRelations(kind))
		{
			// Relations hold ids, and a unit may no longer be found under its id. Such a relation
			// gets no line here but still appears in DrawGameRelations, which prints the ids
			// without looking them up.
			const PLG_Unit* first = units.GetUnit(relation->myFirstUnit);
			const PLG_Unit* second = units.GetUnit(relation->mySecondUnit);
			if (first && second)
				myGameRenderer.DrawLine(*first->GetPosition(), *second->GetPosition(), locLineWidth, ourUnitRelationStyles[kind].myColour);
		}
	}
	const TVNG_BuildingContainer* buildings = aGame.GetBuildings();
	const PLG_BuildingRelation& buildingRelations = aGame.GetBuildingRelations();
	for (u32 kind = 0; kind < u32(NUM_BUILDING_RELATION_KINDS); ++kind)
	{
		for (const PLG_BuildingRelation::Relation* relation : buildingRelations.GetRelations(kind))
		{
			// The match may have no building container; the building relations then draw nothing.
			const TVNG_Building* building = buildings ? buildings->GetBuilding(relation->myBuilding) : nullptr;
			const PLG_Unit* unit = units.GetUnit(relation->myUnit);
			if (building && unit)
				myGameRenderer.DrawLine(*building->GetPosition(), *unit->GetPosition(), locLineWidth, ourBuildingRelationStyles[kind].myColour);
		}
	}
}

// Lists relations grouped by kind, each with its instance id in parentheses. For buildings the
// unit's id comes first and the building's second.
void PL_AIPlayerRenderer::DrawGameRelations(PLG_MatchContext& aGame)
{
	f32 y = locPanelTop;
	PrivHeading(0.0f, y, "Game Relations");
	char text[128];
	const PLG_UnitRelation& unitRelations = aGame.GetUnitRelations();
	for (u32 kind = 0; kind < u32(NUM_UNIT_RELATION_KINDS); ++kind)
	{
		const RelationStyle& style = ourUnitRelationStyles[kind];
		for (const PLG_UnitRelation::Relation* relation : unitRelations.GetRelations(kind))
		{
			std::snprintf(text, sizeof(text), "(%d)%s %d %d", s32(relation->GetInstanceId()), style.myName, s32(relation->myFirstUnit),
				s32(relation->mySecondUnit));
			PrivLine(0.0f, y, text, style.myColour);
		}
	}
	const PLG_BuildingRelation& buildingRelations = aGame.GetBuildingRelations();
	for (u32 kind = 0; kind < u32(NUM_BUILDING_RELATION_KINDS); ++kind)
	{
		const RelationStyle& style = ourBuildingRelationStyles[kind];
		for (const PLG_BuildingRelation::Relation* relation : buildingRelations.GetRelations(kind))
		{
			std::snprintf(text, sizeof(text), "(%d)%s %d %d", s32(relation->GetInstanceId()), style.myName, s32(relation->myUnit),
				s32(relation->myBuilding));
			PrivLine(0.0f, y, text, style.myColour);
		}
	}
}

void PL_AIPlayerRenderer::DrawPlayerRelations(const PlayerView& aPlayerView)
{
	f32 y = locPanelTop;
	PrivHeading(locPlayerPanelX, y, "Player Relations");
	char text[128];
	// Captures y by reference, so the unit kinds and then the building kinds continue down one
	// column. The copies are printed without the instance id that the game's panel shows.
	const auto printKind = [&](const QC_GrowingArray<RelationCopy>& someRelations, const RelationStyle& aStyle) {
		for (const RelationCopy& relation : someRelations)
		{
			std::snprintf(text, sizeof(text), "%s %d %d", aStyle.myName, s32(relation.myFirst), relation.mySecond);
			PrivLine(locPlayerPanelX, y, text, aStyle.myColour);
		}
	};
	for (u32 kind = 0; kind < u32(NUM_UNIT_RELATION_KINDS); ++kind)
		printKind(aPlayerView.GetUnitRelations(kind), ourUnitRelationStyles[kind]);
	for (u32 kind = 0; kind < u32(NUM_BUILDING_RELATION_KINDS); ++kind)
		printKind(aPlayerView.GetBuildingRelations(kind), ourBuildingRelationStyles[kind]);
}

void PL_AIPlayerRenderer::DrawLocalLOS(const PlayerView& aPlayerView)
{
	f32 y = locPanelTop;
	PrivHeading(0.0f, y, "Local LOS");
	const u8* bits = aPlayerView.GetLineOfSight();
	char marks[NUM_UNIT_IDS];
	// Without line of sight data every id shows as a dot, the same as an id that is not seen.
	for (s32 id = 0; id < NUM_UNIT_IDS; ++id)
		marks[id] = bits && locBitSet(bits, id) ? '\'' : '.';
	PrivIdLines(0.0f, y, marks);
}

void PL_AIPlayerRenderer::DrawGameUnits(PLG_MatchContext& aGame)
{
	f32 y = locUnitsPanelTop;
	PrivHeading(0.0f, y, "Game Units");
	const PLG_UnitContainer& units = aGame.GetUnits();
	const s32 nextFree = s32(units.GetNextFreeId());
	char marks[NUM_UNIT_IDS];
	s32 count = 0;
	for (s32 id = 0; id < NUM_UNIT_IDS; ++id)
	{
		const bool occupiedFlag = units.GetUnit(u16(id)) != nullptr;
		count += occupiedFlag;
		// The next free id takes precedence over the other marks: with units 0 to 2 present and 3
		// next, the row starts with three ticks, a bar, then dots. The count does not depend on
		// the mark.
		marks[id] = id == nextFree ? '|' : (occupiedFlag ? '\'' : '.');
	}
	char text[160];
	std::snprintf(text, sizeof(text), "%d units, next free id %d", count, nextFree);
	PrivLine(0.0f, y, text, DEFAULT_TEXT_COLOUR);
	PrivIdLines(0.0f, y, marks);
	if (myDrawer)
		y += 2.0f * myDrawer->GetLineHeight();
	PrivHeading(0.0f, y, "Player Info");

	PLG_PlayerContainer& players = aGame.GetPlayers();
	for (u32 slot = 0; slot < PLG_PlayerContainer::NUM_SLOTS; ++slot)
	{
		const PLG_Player* player = players.GetSlot(slot);
		const PLCO_PlayerInfo* record = players.GetRecord(slot);
		// Also keeps the player type within the three formats that it indexes below.
		if (!player || !record || record->myPlayerType < 0 || record->myPlayerType > 2)
			continue;
		const PLCO_IPlayer* events = player->myPlayer;
		// UTF-8 needs at most four bytes per character, plus the terminator. The buffer starts
		// empty, so a player without info is printed with an empty name.
		char name[4 * PLCO_PlayerInfo::ourMaxNameLength + 1] = "";
		const PLCO_PlayerInfo* own = events ? events->GetPlayerInfo() : nullptr;
		if (own)
			(void)QC_WideToUtf8(name, sizeof(name), own->myName);
		// Ownership is a comparison of player pointers over all unit slots. A slot without a
		// player interface counts 0 units, as the test on events comes first.
		s32 owned = 0;
		for (const PLG_Unit* unit : units.GetUnitSlots())
			owned += events && unit && unit->GetPlayer() == events;
		std::snprintf(text, sizeof(text), locPlayerFormats[record->myPlayerType], s32(slot), name, events ? events->GetAP() : 0, owned);
		PrivLine(0.0f, y, text, DEFAULT_TEXT_COLOUR);
		// Takes over the y below this player's counts, so the next player's line does not
		// overwrite them.
		y = DrawCommandCounts(aGame, *player, y);
	}
}

// Lists the player's command counters with their rate per second and returns the y below the last
// line, which is aY unchanged when there is nothing to list.
f32 PL_AIPlayerRenderer::DrawCommandCounts(PLG_MatchContext& aGame, const PLG_Player& aPlayer, f32 aY)
{
	// Highest count first; an insertion after the equal ones keeps equal
	// counts in counter order.
	s32 order[NUM_COMMAND_COUNTERS];
	s32 used = 0;
	for (s32 counter = 0; counter < NUM_COMMAND_COUNTERS; ++counter)
	{
		const u32 count = aPlayer.myCommandCounts[counter];
		if (count == 0 || !ourCommandLabels[counter])
			continue;
		// Only strictly smaller counts move down. Counts 3, 7, 3 for counters A, B, C give A, then
		// B A, then B A C: the second 3 stops behind the first.
		s32 at = used++;
		for (; at > 0 && aPlayer.myCommandCounts[order[at - 1]] < count; --at)
			order[at] = order[at - 1];
		order[at] = counter;
	}
	// No rate before the match clock has run.
	const f32 elapsed = aGame.GetElapsedTime();
	char text[128];
	for (s32 i = 0; i < used; ++i)
	{
		const s32 counter = order[i];
		const u32 count = aPlayer.myCommandCounts[counter];
		// The average over the whole match so far, not a recent rate: 90 commands in 60 seconds
		// show as 1.5.
		const f64 rate = elapsed > 0.0f ? f64(count) / f64(elapsed) : 0.0;
		std::snprintf(text, sizeof(text), "%s: %u (%.1f / sec)", ourCommandLabels[counter], count, rate);
		PrivLine(locCountsX, aY, text, DEFAULT_TEXT_COLOUR);
	}
	return aY;
}
