/*
 * Fills the minimap anew each frame and turns presses on it into camera moves, move orders and
 * spawn positions. Activate binds the widgets and sets up the map; until the map widget is bound,
 * Update and ScreenToWorld leave early. Update clears the map's blips and icons, then adds
 * markers, unit dots, projectile dots, landing zones and support pings, in that order. HandleEvent
 * serves the buttons first and then, for events on the map widget, OnMapPress, where ScreenToWorld
 * turns the pointer into a world point. Marker icons and the other map icons share one list of
 * pictures the map has refused.
 */
#include "TVNP_MiniMapHandler.h"

#include "Ice.h"
#include "PL3D_Minimap.h"
#include "PL3D_PauseMode.h"
#include "PLCO_DataDirectory.h"
#include "PLCO_IGame.h"
#include "PLCO_Map.h"
#include "PLCO_MissionInfo.h"
#include "PLCO_PlayerInfo.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLCO_SupportThing.h"
#include "PLCO_UnitType.h"
#include "PLCO_UnitTypeEnums.h"
#include "PLP_CameraManager.h"
#include "PLP_Cursor.h"
#include "PLP_EffectContainer.h"
#include "PLP_MapDrawer.h"
#include "PLP_MapMarker.h"
#include "PLP_MiniMap.h"
#include "PLP_Player.h"
#include "PLP_PredefinedSquad.h"
#include "PLP_Projectile.h"
#include "PLP_TvnCamera.h"
#include "PLP_UIHandler.h"
#include "PLP_Unit.h"
#include "PLP_UnitContainer.h"
#include "PLP_UnitIcon.h"
#include "PLP_UnitSelection.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QG_Button.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QI_Time.h"
#include "QR_Render.h"
#include "TVNO_SupportManager.h"
#include "TVNP_VisualConfig.h"

#include <algorithm>
#include <cmath>

namespace
{
	// PrivBind pairs these names by index with its array of button members, so a name added or
	// moved here needs the same change there.
	const char* const locButtons[] = { "myButton_BlueButton", "myButton_SwapGroup", "myButton_GoToDropZone",
		"myButton_ToggleFormation", "myButton_Disband", "myButton_MegaMap", "myButton_Play" };
	// Paired by index with the plate members in PrivBind, like the buttons above.
	const char* const locPlates[] = { "myPlate_BlueButtonBG", "myPlate_BlueButton", "myPlate_SwapGroup",
		"myPlate_GoToDropZone", "myPlate_ToggleFormation" };
	const char* const locMap = "myMiniMap";
	// The selection's move kind of a pointer order.
	constexpr s32 locMoveKind = 3;
	// The drop-zone button's blink, and the camera's glide to the zone.
	constexpr u32 locBlinkColor = 0xFFFF0000;
	constexpr f32 locBlinkSeconds = 3.0f;
	constexpr f32 locFlashPeriod = 0.5f;
	constexpr f32 locDropZoneCameraSeconds = 1.5f;
	// The landing zones: 70 x 70, the team-mates' and the own colour.
	constexpr f32 locLandingZoneSize = 70.0f;
	constexpr u32 locMateZoneColor = 0x050000FF;
	constexpr u32 locOwnZoneColor = 0x0500FF00;

	const Ice* locGameRoot()
	{
		const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
		return directory ? directory->GetDataRoot() : nullptr;
	}
}

TVNP_MiniMapHandler::TVNP_MiniMapHandler(QG_Manager* aManager, PLP_Player& aView)
	: QG_Handler(aManager, ourGuiName)
	, myView(aView)
	, myMapMarkers(aView.GetMapMarkers())
{
}

TVNP_MiniMapHandler::~TVNP_MiniMapHandler()
{
	// The widget's lists, while its GUI is still loaded.
	QG_Gui* gui = myManager && myMiniMap ? myManager->GetGuiById(GetGuiId()) : nullptr;
	// The stored pointer is compared before it is followed. If the GUI is gone, or holds another
	// widget under this name, the pointer may be stale and nothing is cleared through it.
	if (gui && gui->GetBaseWidget(locMap, true) == myMiniMap)
	{
		myMiniMap->GetMinimap().ClearBlips();
		myMiniMap->GetMinimap().ClearIcons();
	}
}

// ---------------------------------------------------------------------------
// Activation

bool TVNP_MiniMapHandler::CanShow() const
{
	// Without a UI handler no other screen can be in the way, so the answer is true.
	const PLP_UIHandler* handler = myView.GetUIHandler();
	return !(handler && (handler->IsScreenShown("MegaMap") || handler->IsScreenShown("SelectTeam") || handler->IsScreenShown("SelectRole")));
}

// Looks up every widget even after one has failed, so that a single run logs all the missing
// names.
bool TVNP_MiniMapHandler::PrivBind()
{
	bool boundFlag = true;
	auto widget = [this, &boundFlag](const char* aName) {
		QG_Widget* found = myGui ? myGui->GetBaseWidget(aName, true) : nullptr;
		if (!found)
		{
			QC_ERROR("Failed to find widget '%s'", aName);
			boundFlag = false;
		}
		return found;
	};
	QG_Button** buttons[] = { &myBlueButton, &mySwapGroupButton, &myGoToDropZoneButton, &myToggleFormationButton,
		&myDisbandButton, &myMegaMapButton, &myPlayButton };
	for (size_t i = 0; i < std::size(locButtons); ++i)
	{
		QG_Widget* found = widget(locButtons[i]);
		*buttons[i] = dynamic_cast<QG_Button*>(found);
		// A missing widget was already logged by the lookup; this reports one that exists but is
		// not a button.
		if (found && !*buttons[i])
		{
			QC_ERROR("Failed to find widget '%s'", locButtons[i]);
			boundFlag = false;
		}
	}
	QG_Widget** plates[] = { &myBlueButtonBG, &myBlueButtonPlate, &mySwapGroupPlate, &myGoToDropZonePlate, &myToggleFormationPlate };
	for (size_t i = 0; i < std::size(locPlates); ++i)
		*plates[i] = widget(locPlates[i]);
	QG_Widget* map = widget(locMap);
	myMiniMap = dynamic_cast<PLP_MiniMap*>(map);
	if (map && !myMiniMap)
	{
		QC_ERROR("Failed to find widget '%s'", locMap);
		boundFlag = false;
	}
	return boundFlag;
}

// Runs after PrivBind, which guarantees myMiniMap. A map that is already initialised keeps its
// picture, so a repeated call loads nothing.
bool TVNP_MiniMapHandler::PrivSetUpMap()
{
	PL3D_Minimap& minimap = myMiniMap->GetMinimap();
	if (minimap.IsInitialised())
		return true;
	// Without a renderer nothing is drawn: the map has no picture, its
	// dots, markers and presses work on the widget's rectangle.
	if (!QR_Render::ourRenderer)
	{
		myMiniMap->UpdateLayout();
		return true;
	}
	// The view's own mission goes first; the current one stands in when the view has none.
	const PLCO_MissionInfo* mission = myView.GetMission() ? myView.GetMission() : PLCO_MissionInfo::GetCurrent();
	const Ice* data = mission ? mission->GetMinimapData() : nullptr;
	const char* picture = data ? Ice::GetMemberValue(data, "myMinimapTexture", Ice::FAIL_SILENT) : nullptr;
	const Ice* renderFiles = Ice::GetMember(locGameRoot(), "myRenderFiles", Ice::FAIL_SILENT);
	if (!myMiniMap->Load(renderFiles, picture, data))
	{
		QC_ERROR("The minimap could not be loaded (picture '%s')", picture ? picture : "");
		return false;
	}
	QC_LOG("The minimap shows '%s'", picture);
	return true;
}

bool TVNP_MiniMapHandler::Activate()
{
	// Counts as a press already used: a button still held from opening the screen does not move
	// the camera. OnMapPress clears the flag at the first map event without the left button.
	myPressHandledFlag = true;
	if (myInitialisedFlag)
		return CanShow();
	// A failure leaves myInitialisedFlag unset, so the next activation tries the binding and the
	// map again from the start.
	if (!PrivBind() || !PrivSetUpMap())
		return false;
	// Kept negated; PrivMoveCamera negates it back. A distance of 40 in the data is held as -40
	// and used as 40.
	myCameraOffset = -Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myPlayState.myPlayer.myCameraManager.myCameraMiniMapOffsetDistance", locGameRoot());
	const char* box = Ice::GetMemberValue(locGameRoot(), "myPlayState.myPlayer.myTangibleUI.myFormationBoxPrefab", Ice::FAIL_SILENT);
	const char* line = Ice::GetMemberValue(locGameRoot(), "myPlayState.myPlayer.myTangibleUI.myFormationLinePrefab", Ice::FAIL_SILENT);
	// The index is the formation kind, 0 for the box and 1 for the line, as PrivFormationPlate
	// reads it.
	myFormationPrefabs[0] = box ? box : "";
	myFormationPrefabs[1] = line ? line : "";
	const PLCO_MissionInfo* mission = myView.GetMission() ? myView.GetMission() : PLCO_MissionInfo::GetCurrent();
	const char* landing = mission ? Ice::GetMemberValue(mission->GetMinimapData(), "myMinimapLandingZoneTexture", Ice::FAIL_SILENT) : nullptr;
	myLandingZoneTexture = landing ? landing : "";
	// A player has no join button; a spectator sees it disabled.
	if (myPlayButton)
		myPlayButton->SetState(myView.IsSpectator() ? QG_Widget::STATE_DISABLED : QG_Widget::STATE_HIDDEN);
	// Set before CanShow is asked: an activation refused because another screen is open still
	// counts as set up, and the next one goes straight to CanShow.
	myInitialisedFlag = true;
	return CanShow();
}

// ---------------------------------------------------------------------------
// The frame

bool TVNP_MiniMapHandler::Update()
{
	if (!myMiniMap)
		return true;
	PL3D_Minimap& minimap = myMiniMap->GetMinimap();
	// Blips and icons are added afresh below, so last frame's must go first or they would pile up.
	minimap.ClearBlips();
	minimap.ClearIcons();
	myUnitDotCount = 0;
	PrivMarkers();
	myBlinkClock += QI_Time::ourElapsedTime;
	// A loop, so that a long frame catches up: 2.5 periods toggle the flag twice and leave half a
	// period on the clock. ourBlinkPeriod must be above zero or this would not end.
	while (myBlinkClock >= ourBlinkPeriod)
	{
		myBlinkClock -= ourBlinkPeriod;
		myBlinkFlag = !myBlinkFlag;
	}
	if (myDisbandButton)
	{
		const PLP_UnitSelection* selection = myView.GetUnitSelection();
		// Disabled as well when there is a selection but disbanding is switched off for it.
		const bool emptyFlag = !selection || selection->GetCurrentSelection().IsEmpty() || !selection->myEnableDisbandUnitFlag;
		myDisbandButton->SetState(emptyFlag ? QG_Widget::STATE_DISABLED : QG_Widget::STATE_NORMAL);
	}
	PrivFormationPlate();
	PrivUnitDots();
	PrivProjectileDots();
	// Cleared before the two steps that append to it through PrivAddMapIcon. Marker icons go
	// straight to the map and are not in this list.
	myMapIcons.clear();
	PrivLandingZones();
	PrivSupportPings();
	return true;
}

void TVNP_MiniMapHandler::PrivFormationPlate()
{
	// The toggle's plate shows the selection's formation: box or line.
	const PLP_UnitSelection* selection = myView.GetUnitSelection();
	// Without a selection the kind is -1. Any kind other than 0 or 1 leaves the plate as it is,
	// and the range test below must stay ahead of the array access.
	const s32 formation = selection ? selection->GetFormationKind() : -1;
	if (myToggleFormationPlate && (formation == 0 || formation == 1) && !myFormationPrefabs[formation].empty())
		myToggleFormationPlate->SetPrefab(myFormationPrefabs[formation].c_str());
}

void TVNP_MiniMapHandler::PrivAddMapIcon(const char* aTexture, f32 anX, f32 aZ, f32 aWidth, f32 aHeight, u32 aColor, f32 anAngle)
{
	// Recorded before the refusal test, so myMapIcons holds what was asked for this frame, even
	// where the map has no picture for it.
	myMapIcons.push_back({ aTexture, anX, aZ, aWidth, aHeight, anAngle, aColor });
	// A picture the map cannot have is asked for once.
	if (std::find(myRefusedIcons.begin(), myRefusedIcons.end(), aTexture) != myRefusedIcons.end())
		return;
	// A negative result means the map did not take the icon. Remembering the name keeps the
	// request and its log line from coming back each frame.
	if (myMiniMap->GetMinimap().AddIcon(anX, aZ, false, aTexture, aWidth, aHeight, aColor, anAngle) < 0)
	{
		QC_LOG("The minimap has no picture '%s'", aTexture);
		myRefusedIcons.push_back(aTexture);
	}
}

void TVNP_MiniMapHandler::PrivLandingZones()
{
	if (myLandingZoneTexture.empty())
		return;
	const PLCO_PlayerInfo* local = myView.GetPlayerInfo();
	// A player in the match on team 0 gets no zones; one in the match on another team still sees
	// those of team-mates who are waiting.
	if (!local || (local->myInGameFlag && local->myTeam == 0))
		return;
	// The drop zones of the team-mates not yet in the match, and the own
	// while the player is not. The pointer on a team-mate's hovers his
	// drop zone: the UI handler labels it in the world this frame.
	f32 pointer[2] = {0.0f, 0.0f};
	PLP_Cursor* cursor = PLP_Cursor::GetInstance();
	// False when the pointer is off the map, so that the zeros in pointer are not taken for a
	// world position.
	const bool pointerFlag = cursor && ScreenToWorld(cursor->GetX(), cursor->GetY(), pointer[0], pointer[1]);
	PLP_UIHandler* handler = myView.GetUIHandler();
	const PLCO_PlayerInfoTable& players = myView.GetPlayerTable();
	for (u32 slot = 0; slot < PLCO_PlayerInfoTable::ourNumPlayers; ++slot)
	{
		const PLCO_PlayerInfo* player = players.GetPlayer(slot);
		QC_Vector3f zone;
		// A zone is shown for a player who is ready, not yet in the match, on the local team and
		// has a drop zone. The local player passes the same test, which is how the own zone gets
		// in.
		if (!player || !player->myReadyFlag || player->myInGameFlag || player->myTeam != local->myTeam || !myView.GetDropZone(slot, zone))
			continue;
		PrivAddMapIcon(myLandingZoneTexture.c_str(), zone.x, zone.z, locLandingZoneSize, locLandingZoneSize,
			player == local ? locOwnZoneColor : locMateZoneColor, 0.0f);
		// The hover area is the icon's square, 35 to each side: a zone at x 500 takes the pointer
		// from 465 to 535. Where zones overlap, the highest slot is reported last.
		if (pointerFlag && handler && player != local && std::fabs(pointer[0] - zone.x) <= locLandingZoneSize * 0.5f &&
			std::fabs(pointer[1] - zone.z) <= locLandingZoneSize * 0.5f)
			handler->SetHoveredDropZoneSlot(s32(slot));
	}
}

// Starts a blinking icon for a support. An unknown id, or a type without a minimap icon, adds
// nothing.
void TVNP_MiniMapHandler::AddSupportPing(u32 aSupportId, const QC_Vector3f& aPosition, const QC_Vector3f& aDirection)
{
	const TVNO_SupportManager* supports = TVNO_SupportManager::GetInstance();
	const PLCO_SupportThing* type = supports ? supports->FindSupportThingById(aSupportId) : nullptr;
	if (!type || !type->HasMiniMapIcon())
		return;
	const f32 frequency = type->GetMiniMapIconBlinksPerSecond();
	// The period is one full blink, on and off. 2 blinks per second give 0.5 s; a frequency of
	// zero or less falls back to 1 s rather than dividing by it.
	const f32 period = frequency > 0.0f ? 1.0f / frequency : 1.0f;
	const f32 now = QI_Time::ourCurrentTime;
	// Starts visible and turns off after half a period. At time 100, with 2 blinks per second for
	// 3 s, it first toggles at 100.25 and ends at 103.
	mySupportPings.push_back({ aSupportId, now + type->GetMiniMapIconBlinkTime(), period, now + period * 0.5f, true, aPosition, aDirection });
}

void TVNP_MiniMapHandler::PrivSupportPings()
{
	const TVNO_SupportManager* supports = TVNO_SupportManager::GetInstance();
	const f32 now = QI_Time::ourCurrentTime;
	// Newest first; an ended ping gives its place to the last one.
	for (size_t i = mySupportPings.size(); i-- > 0;)
	{
		SupportPing& ping = mySupportPings[i];
		const PLCO_SupportThing* type = supports ? supports->FindSupportThingById(ping.mySupportId) : nullptr;
		if (!type || now >= ping.myEndTime)
		{
			// Walking down from the end makes this swap work: the ping moved here came from a
			// higher index and has had its turn this frame. Walking upwards with the same step
			// would skip it.
			ping = mySupportPings.back();
			mySupportPings.pop_back();
			continue;
		}
		if (ping.myPeriod > 0.0f && now >= ping.myNextToggleTime)
		{
			ping.myVisibleFlag = !ping.myVisibleFlag;
			// Counted from now, not from the missed time, so a long frame costs one toggle instead
			// of a burst of them.
			ping.myNextToggleTime = now + ping.myPeriod * 0.5f;
		}
		if (!ping.myVisibleFlag)
			continue;
		// A turning icon (a run along a path) points along the direction and
		// lies half its length ahead of the point.
		f32 x = ping.myPosition.x;
		f32 z = ping.myPosition.z;
		f32 angle = 0.0f;
		// Only the ground part of the direction counts. With a length of zero the icon stays
		// unturned on its point, which also avoids the division below.
		const f32 length = std::sqrt(ping.myDirection.x * ping.myDirection.x + ping.myDirection.z * ping.myDirection.z);
		if (type->MiniMapIconRotates() && length > 0.0f)
		{
			// With x as the first argument the angle is 0 along +z and a quarter turn along +x.
			// For a direction of (0, 0, 5) and an icon 40 long, the angle is 0 and the centre
			// moves 20 along +z.
			angle = std::atan2(ping.myDirection.x, ping.myDirection.z);
			x += ping.myDirection.x / length * type->GetMiniMapIconLength() * 0.5f;
			z += ping.myDirection.z / length * type->GetMiniMapIconLength() * 0.5f;
		}
		PrivAddMapIcon(type->GetMiniMapIcon(), x, z, type->GetMiniMapIconWidth(), type->GetMiniMapIconLength(), 0xFFFFFFFF, angle);
	}
}

void TVNP_MiniMapHandler::BlinkGoToDropZone()
{
	// The cast gives both entries one type, which a braced list in a range-for needs.
	for (QG_Widget* widget : { static_cast<QG_Widget*>(myGoToDropZoneButton), myGoToDropZonePlate })
		if (widget)
			(void)myView.FlashWidget(widget, locBlinkSeconds, locBlinkColor, locFlashPeriod);
}

// Does nothing, without a message, when the player is already in the match, the strategic map is
// open or no drop zone is set.
void TVNP_MiniMapHandler::PrivGoToDropZone()
{
	// Before the player is in the match, with the strategic map closed.
	const PLCO_PlayerInfo* local = myView.GetPlayerInfo();
	const PLP_UIHandler* handler = myView.GetUIHandler();
	QC_Vector3f zone;
	if (!local || local->myInGameFlag || (handler && handler->IsScreenShown("MegaMap")))
		return;
	const u32 slot = myView.GetPlayerTable().GetIndex(local);
	if (myView.GetDropZone(slot, zone))
		myView.FocusCameraOnPoint(zone, locDropZoneCameraSeconds);
}

void TVNP_MiniMapHandler::PrivMarkers()
{
	const PL3D_PauseMode* pause = PL3D_PauseMode::GetInstance();
	// Comes before GetDrawnIcons is read below, and is told whether the pause mode is active.
	myMapMarkers.UpdateAndDraw(pause && pause->IsActive());
	PL3D_Minimap& minimap = myMiniMap->GetMinimap();
	for (const PLP_MapMarkerList::Icon& icon : myMapMarkers.GetDrawnIcons())
	{
		// An icon whose picture cannot be had is asked for once.
		if (std::find(myRefusedIcons.begin(), myRefusedIcons.end(), icon.myFile) != myRefusedIcons.end())
			continue;
		if (minimap.AddIcon(icon.myX, icon.myZ, false, icon.myFile.c_str(), icon.mySize, icon.mySize, icon.myColor, 0.0f) < 0)
		{
			QC_LOG("The minimap has no picture for the marker icon '%s'", icon.myFile.c_str());
			myRefusedIcons.push_back(icon.myFile);
		}
	}
}

void TVNP_MiniMapHandler::PrivUnitDots()
{
	// Gathers what AddUnitDots needs to know of this view, so that it works on whatever map and
	// unit table it is given.
	DotContext context;
	context.myLocalPlayer = myView.GetPlayerInfo();
	context.myLocalTeam = context.myLocalPlayer ? context.myLocalPlayer->myTeam : 0;
	context.myBlinkFlag = myBlinkFlag;
	const PLP_UnitSelection* selection = myView.GetUnitSelection();
	// Holds the selection's pointer, not a copy; the context lives only until the call below
	// returns.
	context.myIsSquadSelected = [selection](s32 aSquadId) { return selection && selection->GetCurrentSelection().HasSquad(aSquadId); };
	const PLP_UIHandler* handler = myView.GetUIHandler();
	context.myHoveredUnit = handler ? handler->GetHoveredUnit() : -1;
	myUnitDotCount = AddUnitDots(myMiniMap->GetMinimap(), myView.GetUnitTable(), context);
}

// Adds one blip for each unit that passes the tests and returns how many were added. Without a map
// instance the playable-area test is left out.
u32 TVNP_MiniMapHandler::AddUnitDots(PL3D_Minimap& aMinimap, const PLP_UnitContainer& aUnits, const DotContext& aContext)
{
	const PLCO_Map* map = PLCO_Map::GetInstance();
	const TVNP_VisualConfig& config = TVNP_VisualConfig::GetInstance();
	const PLCO_PlayerInfo* local = aContext.myLocalPlayer;
	const s32 hovered = aContext.myHoveredUnit;
	u32 count = 0;
	// The counter is a u16, so NUM_SLOTS has to stay within 65535; beyond that it would wrap and
	// the loop would not end.
	for (u16 id = 0; id < PLP_UnitContainer::NUM_SLOTS; ++id)
	{
		PLP_Unit* unit = aUnits.GetUnit(id);
		// Never a unit the local team does not see.
		if (!unit || !PLP_UnitIconState::IsShownOnHud(*unit)
			|| (map && !map->IsInsidePlayableArea(unit->myPosition.x, unit->myPosition.z)))
			continue;
		const PLP_PredefinedSquad* squad = unit->GetSquad();
		const PLP_Unit* first = squad ? squad->GetFirstAliveUnit() : nullptr;
		// A unit without a squad counts as its own leader. In the off half of the blink only the
		// squad's first living unit is dropped; the others keep their dots.
		const bool leaderFlag = !squad || first == unit;
		// The dot of each selected squad blinks.
		if (!aContext.myBlinkFlag && leaderFlag && aContext.myIsSquadSelected && aContext.myIsSquadSelected(unit->mySquadId))
			continue;
		const Ice* node = unit->myUnitType->GetNode();
		const Ice* sizeNode = node ? Ice::GetMember(node, "myMinimapSize", Ice::FAIL_SILENT) : nullptr;
		f32 size = sizeNode ? Ice::GetValueFloat(sizeNode) : ourDefaultDotSize;
		u32 color = PLP_UnitIconState::GetOwnerColor(unit->GetTeam(), aContext.myLocalTeam);
		// A unit being hit comes before a hovered one: its dot takes the attack colour and three
		// times the size, and the hover branch is not reached.
		if (unit->GetHitFlashValue() >= 0.0f)
		{
			color = config.myAttackedUnitMinimapColor;
			size *= 3.0f;
		}
		else if (local && unit->myOwner == local && hovered >= 0 && (s32(unit->myId) == hovered || (first && s32(first->myId) == hovered)))
		{
			// Reached for the local player's own units only. Hovering the squad's first living
			// unit highlights the whole squad, while hovering another member highlights just that
			// one.
			color = config.myHighlightedUnitMinimapColor;
			const s32 kind = unit->myUnitType->GetKind();
			// Scales the type's own dot size: a size of 2 becomes 4 for air, 60 for infantry and
			// 12 for the rest.
			size *= kind == KIND_AIR ? 2.0f : kind == KIND_INFANTRY ? 30.0f : 6.0f;
		}
		aMinimap.AddBlip(unit->myPosition.x, unit->myPosition.z, size, color);
		++count;
	}
	return count;
}

void TVNP_MiniMapHandler::PrivProjectileDots()
{
	const u32 color = TVNP_VisualConfig::GetInstance().myProjectileMinimapColor;
	PL3D_Minimap& minimap = myMiniMap->GetMinimap();
	const QC_GrowingArray<PLP_Projectile*>& projectiles = myView.GetEffects().GetProjectiles();
	for (s32 i = 0; i < projectiles.Count(); ++i)
	{
		// The array may hold empty places, and a projectile that is not shown gets no dot.
		const PLP_Projectile* projectile = projectiles[i];
		if (projectile && projectile->IsShown())
			minimap.AddBlip(projectile->GetPlacedPosition().x, projectile->GetPlacedPosition().z, ourProjectileDotSize, color);
	}
}

// ---------------------------------------------------------------------------
// Input

bool TVNP_MiniMapHandler::ScreenToWorld(f32 aScreenX, f32 aScreenY, f32& aWorldX, f32& aWorldZ) const
{
	if (!myMiniMap)
		return false;
	const PL3D_Minimap& minimap = myMiniMap->GetMinimap();
	// Read as left, top, width and height.
	const f32* rect = minimap.GetViewport();
	// A map of no size takes no press.
	if (!(rect[2] > 0.0f) || !(rect[3] > 0.0f))
		return false;
	// Maps the rectangle to -1 to 1 on both axes, edges included. With a rectangle of 10, 20, 200,
	// 200, the pointer at (110, 70) gives (0, -0.5). The outputs are to be used only when the
	// result is true.
	const f32 x = (aScreenX - rect[0]) / rect[2] * 2.0f - 1.0f;
	const f32 y = (aScreenY - rect[1]) / rect[3] * 2.0f - 1.0f;
	return x >= -1.0f && x <= 1.0f && y >= -1.0f && y <= 1.0f && minimap.MinimapToWorld(x, y, aWorldX, aWorldZ);
}

bool TVNP_MiniMapHandler::HandleEvent(QG_Event& anEvent)
{
	// A drag of the world owns the pointer; a press of this frame is the
	// screen's even when the world, updated first, began a drag with it.
	PLP_UIHandler* handler = myView.GetUIHandler();
	// The left button's flag and, one bit above it, the right button's.
	const u32 pressFlags = QG_Event::FLAG_BUTTON_DOWN | (QG_Event::FLAG_BUTTON_DOWN << 1);
	if (handler && handler->IsPointerBusy() && (anEvent.myFlags & pressFlags) == 0)
		return true;
	// Keeps one press from acting twice, here and in the world behind the screen.
	if ((anEvent.myFlags & (pressFlags | QG_Event::FLAG_PRESS_TAKEN)) != 0)
		myView.CancelWorldMouseInput();
	// The map part below also runs for events without a button down, because OnMapPress needs them
	// to arm the next left press.
	PrivButtons(anEvent);
	if (myMiniMap && anEvent.myWidgetId == myMiniMap->GetId() && anEvent.myDevice)
		OnMapPress(anEvent.myDevice->GetX(), anEvent.myDevice->GetY(), (anEvent.myFlags & QG_Event::FLAG_BUTTON_DOWN) != 0,
			(anEvent.myFlags & (QG_Event::FLAG_BUTTON_DOWN << 1)) != 0);
	return true;
}

void TVNP_MiniMapHandler::PrivButtons(const QG_Event& anEvent)
{
	// The buttons act on the taken press alone, not on the button-down flags that the map reads.
	if ((anEvent.myFlags & QG_Event::FLAG_PRESS_TAKEN) == 0)
		return;
	PLP_UIHandler* handler = myView.GetUIHandler();
	const s32 id = anEvent.myWidgetId;
	if (myBlueButton && id == myBlueButton->GetId() && handler)
	{
		if (handler->IsScreenShown("ObjectiveBrowser"))
			(void)handler->DeactivateScreen("ObjectiveBrowser");
		else
			(void)handler->ActivateScreen("ObjectiveBrowser");
	}
	else if (myGoToDropZoneButton && id == myGoToDropZoneButton->GetId())
		PrivGoToDropZone();
	else if (mySwapGroupButton && id == mySwapGroupButton->GetId() && !myView.IsSpectator())
		(void)myView.SwapGroup();
	else if (myToggleFormationButton && id == myToggleFormationButton->GetId())
	{
		// 1 - kind swaps box and line, 0 to 1 and 1 to 0. Any other kind would give a value
		// outside the two, so it is left alone.
		if (PLP_UnitSelection* selection = myView.GetUnitSelection();
			handler && selection && (selection->GetFormationKind() == 0 || selection->GetFormationKind() == 1))
			handler->SetFormation(1 - selection->GetFormationKind());
	}
	else if (myDisbandButton && id == myDisbandButton->GetId())
	{
		if (PLP_UnitSelection* selection = myView.GetUnitSelection())
			selection->DisbandSelected();
	}
	else if (myPlayButton && id == myPlayButton->GetId() && handler)
		handler->RequestLayout(PLP_UIHandler::LAYOUT_TEAM);
}

// Placing a drop zone comes first, then the right button's move order, then the left button's
// camera move; each event does at most one of them. A press outside the map's rectangle changes
// nothing, not even myPressHandledFlag.
void TVNP_MiniMapHandler::OnMapPress(f32 aScreenX, f32 aScreenY, bool aLeftFlag, bool aRightFlag)
{
	f32 x = 0.0f;
	f32 z = 0.0f;
	if (!ScreenToWorld(aScreenX, aScreenY, x, z))
		return;
	PLP_UIHandler* handler = myView.GetUIHandler();
	// The landing-zone modes: the spawner goes there only with its payload.
	if (handler && handler->IsPlacingDropZone())
	{
		if (aLeftFlag)
		{
			PLCO_IGame* game = myView.GetGame();
			// The order matters: the payload must be accepted first, then the position is set,
			// then the spawn starts. If there is no callback or it returns false, neither game
			// call is made.
			if (myConfigureSpawner && myConfigureSpawner(x, z) && game)
			{
				(void)game->SpawnerSetSpawnPosition(&myView, x, 0.0f, z);
				(void)game->SpawnerStartSpawn(&myView, false);
			}
			// Set even when no spawn was started: if placing ends with the button still down, the
			// same press does not go on to move the camera.
			myPressHandledFlag = true;
		}
		else if (aRightFlag)
			handler->ClearModesAndCloseMenus(false);
		return;
	}
	if (aRightFlag)
	{
		PrivMoveSelection(x, z);
		return;
	}
	// One camera move for each press. While the button is held the flag stays set, and an event on
	// the map without it clears the flag.
	if (!myPressHandledFlag && aLeftFlag)
	{
		PrivMoveCamera(x, z);
		myPressHandledFlag = true;
	}
	else if (!aLeftFlag)
		myPressHandledFlag = false;
}

void TVNP_MiniMapHandler::PrivMoveCamera(f32 anX, f32 aZ)
{
	PLP_CameraManager* cameras = myView.GetCameraManager();
	PLP_TvnCamera* camera = cameras ? cameras->GetCurrentCamera() : nullptr;
	if (!camera)
		return;
	// The camera looks at the point from the offset behind it along its
	// heading, at its height, and glides there.
	const f32 offset = -myCameraOffset;
	// At heading 0 the sine is 0 and the cosine 1, so for the point (300, 400) and an offset of 40
	// the camera goes to (300, 360) and has the point ahead of it.
	const f32 heading = camera->GetTargetHeading();
	camera->SetPosition(QC_Vector3f(anX - std::sin(heading) * offset, camera->GetPosition().y, aZ - std::cos(heading) * offset), true,
		true, false);
	QC_LOG("The minimap moved the camera to (%.1f, %.1f)", double(camera->GetTargetPosition().x), double(camera->GetTargetPosition().z));
}

void TVNP_MiniMapHandler::PrivMoveSelection(f32 anX, f32 aZ)
{
	PLP_UnitSelection* selection = myView.GetUnitSelection();
	// A replay takes no orders, and an empty selection has nothing to move.
	if (!selection || selection->GetCurrentSelection().IsEmpty() || myView.IsReplay())
		return;
	// The map gives x and z only; the height comes from the ground at that point.
	const QC_Vector3f point(anX, PLP_MapDrawer::GetGroundHeight(anX, aZ), aZ);
	(void)selection->PlanGroupMove(point, point, locMoveKind, 1.0f, false, false, 0.0f);
	// The group move is planned before this call, and the target markers are shown after it; keep
	// the three in this order.
	selection->MoveTo(false, false, selection->GetSlowestSpeed());
	selection->ShowMoveTargetMarkers();
}
