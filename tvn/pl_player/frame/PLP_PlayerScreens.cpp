// PLP_Player: the in-game screens: their set-up when loading completes, the
// GUIs a match starts with, the in-game menus over their shared backgrounds,
// widget flashing and the widget status the game sets.
#include "PLP_Player.h"
#include "TVNP_ReinforcementHandler.h"
#include "PLP_UIHandler.h"
#include "PLP_TangibleUI.h"

#include "PLP_CombatGuiHandler.h"
#include "PLP_OrderPaletteHandler.h"
#include "TVNP_CamPosDebugInfoHandler.h"
#include "PLP_ScoreSheetHandler.h"
#include "PLP_ChatManager.h"
#include "TVNP_IngameMenuExitHandler.h"
#include "TVNP_IngameMenuHandler.h"
#include "TVNP_IngameMenuOptionsHandler.h"
#include "TVNP_LoadGameHandler.h"
#include "PLP_GameEndGuiHandler.h"
#include "TVNP_GameEndCameraFreedomGuiHandler.h"
#include "TVNP_ChoseTeamHandler.h"
#include "TVNP_SelectRoleHandler.h"
#include "TVNP_SpectateHandler.h"
#include "PLP_TeamHandler.h"
#include "TVNP_GameChatHandler.h"
#include "TVNP_MegaMapHandler.h"
#include "TVNP_InformationBoxHandler.h"
#include "TVNP_MiniMapHandler.h"
#include "TVNP_TacticalAidHandler.h"
#include "PLP_ObjectiveBrowserHandler.h"
#include "TVNP_ReplayControlHandler.h"
#include "TVNP_SaveReplayHandler.h"
#include "TVNP_SaveGameHandler.h"
#include "TVNP_CustomColorHandler.h"

#include "Ice.h"
#include "PLCO_DataDirectory.h"
#include "PLP_ChatManager.h"
#include "PLCO_MissionInfo.h"
#include "PLCO_PlayerInfo.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLP_CameraManager.h"
#include "PLP_TvnCamera.h"
#include "QC_CommandLine.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_Widget.h"
#include "QI_Input.h"
#include "QI_InputDevice.h"
#include "QI_Time.h"
#include "QR_Render.h"
#include "TVNP_ProducerButtonBarHandler.h"
#include "TVNP_ProducerGui.h"
#include "TVNP_ProducerGuiHandler.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>

namespace
{
	// The hash of the empty name: no menu.
	const u32 locNoMenu = QC_HashString("");
	// In seconds. FlashWidgetAny uses it, and so does FlashWidget for a period that is zero or
	// negative.
	constexpr f32 locDefaultFlashPeriod = 0.5f;

	// The two limited kinds are tested against different flags: NETWORK_ONLY needs
	// myNetworkPlayFlag, SINGLE_ONLY needs myMultiplayerFlag to be off. A multiplayer match
	// without network play therefore gets neither kind.
	enum ScreenKind : u8
	{
		EVERY_MATCH,
		NETWORK_ONLY,
		SINGLE_ONLY,
	};
	struct ScreenRow
	{
		// The key SetUpGuis compares to find the maker. A row with a name that no maker knows ends
		// in the error at the bottom of its loop.
		const char* myClass;
		// Null: the screen's GUI comes with the screen itself.
		const char* myGui;
		ScreenKind myKind;
		// Null: no line of its own.
		const char* myFailure;
	};
	// The in-game screens in their creation order.
	const ScreenRow locScreens[] = {
		{ "PLP_CombatGuiHandler", "Combat", EVERY_MATCH, nullptr },
		{ "TVNP_ReinforcementHandler", "Reinforcements_Menu", EVERY_MATCH, nullptr },
		{ "PLP_GameEndGuiHandler", "GameEnd", NETWORK_ONLY, "Failed to init game end gui." },
		{ "TVNP_GameEndCameraFreedomGuiHandler", "GameEndCameraFreedom", NETWORK_ONLY,
			"Failed to init game end camera freedom gui." },
		{ "TVNP_SaveReplayHandler", nullptr, NETWORK_ONLY, "Failed to create the save replay gui." },
		{ "TVNP_SPGameEndSplashScreenHandler", "MissionEnd", SINGLE_ONLY, "Failed to init SP game end splash screen gui." },
		{ "TVNP_SPGameEndGuiHandler", nullptr, SINGLE_ONLY, "Failed to init SP game end gui." },
		{ "TVNP_SPStatsHandler", "MissionEnd_Stats", SINGLE_ONLY, "Failed to init SP game end stats gui." },
		{ "PLP_OrderPaletteHandler", "OrderPalette", EVERY_MATCH, nullptr },
		{ "TVNP_MiniMapHandler", "MiniMap", EVERY_MATCH, "Failed to init minimap gui." },
		{ "PLP_ScoreSheetHandler", "ScoreSheet", EVERY_MATCH, nullptr },
		{ "TVNP_FullscreenTipTextHandler", "FullscreenTipText", EVERY_MATCH, nullptr },
		{ "PLP_ObjectiveBrowserHandler", "ObjectiveBrowser", EVERY_MATCH, nullptr },
		{ "TVNP_CamPosDebugInfoHandler", "CamPosDebugInfo", EVERY_MATCH, nullptr },
		{ "TVNP_MegaMapHandler", "MegaMap", EVERY_MATCH, nullptr },
		{ "TVNP_RequestHandler", "Request", EVERY_MATCH, nullptr },
		{ "TVNP_GameChatHandler", nullptr, EVERY_MATCH, nullptr },
		{ "TVNP_DominationBarHandler", "DominationBar", EVERY_MATCH, nullptr },
		{ "TVNP_AssultBarHandler", "AssaultBar", EVERY_MATCH, nullptr },
		{ "TVNP_TacticalAidHandler", "TacticalAids", EVERY_MATCH, nullptr },
		{ "TVNP_InformationBoxHandler", "InformationBox", EVERY_MATCH, nullptr },
		{ "TVNP_HelpBoxHandler", "HelpBox", EVERY_MATCH, nullptr },
		{ "TVNP_TutorialHelperHandler", "TutorialHelper", EVERY_MATCH, nullptr },
		{ "TVNP_FirstTimeTipsHandler", "FirstTimeTips", EVERY_MATCH, nullptr },
		{ "PLP_TeamHandler", "Team", EVERY_MATCH, nullptr },
		{ "TVNP_IngameMenuHandler", "Ingame_Main", EVERY_MATCH, nullptr },
		{ "TVNP_IngameMenuOptionsHandler", "Ingame_Options", EVERY_MATCH, nullptr },
		{ "TVNP_IngameMenuExitHandler", "Ingame_Exit", EVERY_MATCH, nullptr },
		{ "TVNP_SaveGameHandler", nullptr, EVERY_MATCH, nullptr },
		{ "TVNP_LoadGameHandler", "Ingame_LoadPopup", EVERY_MATCH, nullptr },
		{ "TVNP_BenchmarkGuiHandler", "BenchmarkResults", EVERY_MATCH, nullptr },
		{ "TVNP_ChoseTeamHandler", nullptr, EVERY_MATCH, nullptr },
		{ "TVNP_SelectRoleHandler", "SelectRole", EVERY_MATCH, nullptr },
		{ "TVNP_SpectateHandler", "Spectator", EVERY_MATCH, nullptr },
		{ "TVNP_AssaultRoundStartHandler", "MatchMode_AssaultRound1", EVERY_MATCH, nullptr },
		{ "TVNP_MatchMode_ReadyScreenHandler", "MatchMode_Ready", EVERY_MATCH, nullptr },
		{ "TVNP_MatchMode_StartingScreenHandler", "MatchMode_Timer", EVERY_MATCH, nullptr },
		{ "TVNP_AssaultSummaryHandler", "Summary", EVERY_MATCH, nullptr },
		{ "TVNP_AssaultWaitHandler", "MatchMode_AssaultRound2", EVERY_MATCH, nullptr },
		{ "TVNP_CustomColorHandler", "CustomColorPicker", EVERY_MATCH, nullptr },
		{ "TVNP_ReplayControlHandler", nullptr, EVERY_MATCH, nullptr },
		{ "TVNP_ProducerGuiHandler", "Producer", EVERY_MATCH, nullptr },
		{ "TVNP_ProducerButtonBarHandler", "ProducerButtonBar", EVERY_MATCH, nullptr },
	};

	// The GUIs every match starts with, in activation order.
	const char* const locIngameGuis[] = { "Combat", "OrderPalette", "MessageBox", "Singleplayer_Timer", "MiniMap",
		"Reinforcements_Menu" };

	// Enters the renderer's device lock for a scope.
	class DeviceLockScope
	{
	public:
		// The lock is tied to the object's lifetime, so each early return of a function that holds
		// one leaves the lock as well.
		DeviceLockScope() { QR_Render::EnterDeviceLock(); }
		~DeviceLockScope() { QR_Render::LeaveDeviceLock(); }
		// A copy would leave the lock a second time when destroyed, so copying is ruled out.
		DeviceLockScope(const DeviceLockScope&) = delete;
		DeviceLockScope& operator=(const DeviceLockScope&) = delete;
	};

	// Null and empty names both give locNoMenu, so SwitchIngameMenu can test for "no menu" with a
	// single comparison.
	u32 locHash(const char* aName)
	{
		return aName && aName[0] ? QC_HashString(aName) : locNoMenu;
	}

	// Mixes two packed colors channel by channel. A factor of 255 gives aFlash and 0 gives aSaved;
	// the factor must not exceed 255, or the unsigned 255 - aFactor would wrap round.
	u32 locBlend(u32 aFlash, u32 aSaved, u32 aFactor)
	{
		u32 color = 0;
		for (u32 shift = 0; shift < 32; shift += 8)
		{
			const u32 flash = (aFlash >> shift) & 0xFF;
			const u32 saved = (aSaved >> shift) & 0xFF;
			// A flash channel of 200 over a saved 100 with factor 51 gives (200 * 51 + 100 * 204)
			// / 255 = 120, a fifth of the way towards the flash color.
			color |= (((flash * aFactor + saved * (255 - aFactor)) / 255) & 0xFF) << shift;
		}
		// Never fully transparent.
		return color | 0x01000000;
	}
}

// ---------------------------------------------------------------------------
// Set-up

std::vector<std::string> PLP_Player::GetScreenNames() const
{
	return myScreenNames;
}

// Walks the screen table in order and offers each row to the makers until one takes it. The order
// matters, as later screens use earlier ones. A failure returns at once, and the screens made so
// far stay.
bool PLP_Player::SetUpGuis()
{
	if (!myInitFlag)
		return false;
	// Has to come before the loop, since the row of the request screen makes nothing itself and
	// relies on this call.
	PrivCreateMessageScreens();
	(void)PrivCreateGuidanceScreen("PLP_ObjectiveTimerHandler");
	for (const ScreenRow& row : locScreens)
	{
		if ((row.myKind == NETWORK_ONLY && !myNetworkPlayFlag) || (row.myKind == SINGLE_ONLY && myMultiplayerFlag))
			continue;
		PrivRecordCall(row.myClass);
		// A step that does not pass ends the set-up before its screen is made. Rows with a failure
		// text also log it.
		if (!myStepFaults.Passes(row.myClass))
		{
			if (row.myFailure)
				QC_ERROR("%s", row.myFailure);
			return false;
		}
		// Added before the maker runs, so after a maker fails, the last name in the list is the
		// screen that failed.
		myScreenNames.push_back(row.myClass);
		if (std::strcmp(row.myClass, "TVNP_CamPosDebugInfoHandler") == 0)
		{
			PrivCreateCamPosDebugInfo();
			continue;
		}
		// The request screen comes with the view's message screens.
		if (std::strcmp(row.myClass, "TVNP_RequestHandler") == 0)
			continue;
		if (std::strcmp(row.myClass, "PLP_CombatGuiHandler") == 0 || std::strcmp(row.myClass, "PLP_OrderPaletteHandler") == 0)
		{
			// False means the HUD screen could not be created, which ends the set-up; the name
			// itself is known to the maker.
			if (!PrivCreateHudScreen(row.myClass))
				return false;
			continue;
		}
		if (std::strcmp(row.myClass, "PLP_ScoreSheetHandler") == 0)
		{
			myScoreSheetHandler = std::make_unique<PLP_ScoreSheetHandler>(myGuiManager, *this);
			continue;
		}
		// From here on many makers share one convention: true means the row was theirs and is
		// done, false passes it to the next one.
		if (PrivCreateIngameMenu(row.myClass))
			continue;
		if (PrivCreateMissionScreen(row.myClass))
			continue;
		bool endScreenFailedFlag = false;
		if (PrivCreateEndScreen(row.myClass, endScreenFailedFlag))
			continue;
		// This maker returns false both for a name that is not its own and for a failed creation,
		// so the flag must be looked at before the row is offered to anyone else. Both end screen
		// rows have a failure text, so the string is not null.
		if (endScreenFailedFlag)
		{
			QC_ERROR("%s", row.myFailure);
			return false;
		}
		if (PrivCreateMissionEndScreen(row.myClass))
			continue;
		bool failedFlag = false;
		if (PrivCreateRoundScreen(row.myClass, failedFlag))
		{
			// Here a failure comes with a true result, unlike the end screens above, so it is
			// tested inside the branch.
			if (failedFlag)
				return false;
			continue;
		}
		if (std::strcmp(row.myClass, "TVNP_GameChatHandler") == 0)
		{
			auto screen = std::make_unique<TVNP_GameChatHandler>(myGuiManager, *this);
			// Several screens are kept twice like this: a plain pointer of the exact class for
			// calls, and the owning handler. The pointer is taken before the move, which empties
			// the local variable.
			myGameChatScreen = screen.get();
			myGameChatHandler = std::move(screen);
			continue;
		}
		if (std::strcmp(row.myClass, "TVNP_TacticalAidHandler") == 0)
		{
			PrivCreateTacticalAidScreen();
			continue;
		}
		if (std::strcmp(row.myClass, "TVNP_MegaMapHandler") == 0)
		{
			myMegaMapHandler = std::make_unique<TVNP_MegaMapHandler>(myGuiManager, *this);
			continue;
		}
		if (std::strcmp(row.myClass, "TVNP_ChoseTeamHandler") == 0)
		{
			auto screen = std::make_unique<TVNP_ChoseTeamHandler>(myGuiManager, *this, myPlayerData);
			myChoseTeamScreen = screen.get();
			myChoseTeamHandler = std::move(screen);
			continue;
		}
		if (std::strcmp(row.myClass, "TVNP_InformationBoxHandler") == 0)
		{
			const PLP_ChatManager* chat = PLP_ChatManager::GetInstance();
			myInformationBoxHandler.reset(TVNP_InformationBoxHandler::Create(myGuiManager, myPlayerData,
				chat ? chat->GetGameText() : nullptr, GetCursor()));
			// Create hands back a plain pointer that may be null, and a match is not set up
			// without this screen.
			if (!myInformationBoxHandler)
				return false;
			continue;
		}
		if (std::strcmp(row.myClass, "TVNP_SpectateHandler") == 0)
		{
			mySpectateHandler = std::make_unique<TVNP_SpectateHandler>(myGuiManager, *this);
			continue;
		}
		if (std::strcmp(row.myClass, "PLP_TeamHandler") == 0)
		{
			myTeamMatesHandler = std::make_unique<PLP_TeamHandler>(myGuiManager, *this, mySelection.get());
			continue;
		}
		if (std::strcmp(row.myClass, "TVNP_SelectRoleHandler") == 0)
		{
			auto screen = std::make_unique<TVNP_SelectRoleHandler>(myGuiManager, *this, myPlayerData);
			mySelectRoleScreen = screen.get();
			mySelectRoleHandler = std::move(screen);
			continue;
		}
		if (std::strcmp(row.myClass, "TVNP_MiniMapHandler") == 0)
		{
			auto screen = std::make_unique<TVNP_MiniMapHandler>(myGuiManager, *this);
			// A press in the deployment zone in the landing-zone modes sends
			// the reinforcements there.
			screen->myConfigureSpawner = [this](f32 anX, f32 aZ) {
				// The cursor update comes first and has to accept the position; otherwise nothing
				// is sent. Without a UI handler the press is answered with false.
				return myUIHandler && myUIHandler->UpdateDropZoneCursor(anX, aZ)
					&& myUIHandler->ConfigureAndSendSpawnerToLandingZone();
			};
			myMiniMapScreen = screen.get();
			myMiniMapHandler = std::move(screen);
			continue;
		}
		if (std::strcmp(row.myClass, "TVNP_CustomColorHandler") == 0)
		{
			auto screen = std::make_unique<TVNP_CustomColorHandler>(myGuiManager, *this, myPlayerData);
			myCustomColorScreen = screen.get();
			myCustomColorHandler = std::move(screen);
			continue;
		}
		if (PrivCreateGuidanceScreen(row.myClass))
			continue;
		if (PrivCreateProducerScreen(row.myClass, true))
			continue;
		if (std::strcmp(row.myClass, "TVNP_ReinforcementHandler") == 0)
		{
			TVNP_ReinforcementHandler::Setup setup;
			setup.myGuiManager = myGuiManager;
			setup.myCursor = GetCursor();
			setup.myKeyBindings = myControllerOptions;
			setup.myUnitTypes = myUnitTypes;
			setup.myPlayer = this;
			setup.myMultiplayerFlag = myMultiplayerFlag;
			// Passed as a callback and not as a value, so the screen gets the faction of the team
			// held at the time it asks.
			setup.myOwnFaction = [this] { return PrivOwnFaction(); };
			auto screen = std::make_unique<TVNP_ReinforcementHandler>(setup);
			myReinforcementScreen = screen.get();
			myReinforcementHandler = std::move(screen);
			if (myUIHandler)
				myUIHandler->SetOrderDeployedCallback([this] {
					// The pointer is tested when the callback runs, because the UI handler may
					// call it at a time when there is no reinforcement screen.
					if (myReinforcementScreen)
						myReinforcementScreen->OnOrderDeployed();
				});
			continue;
		}
		// Every row of the table has its maker above.
		QC_ERROR("No in-game screen is made as %s", row.myClass);
	}
	// A single-player match fades in from a near-black overlay.
	if (!myMultiplayerFlag && QR_Render::ourRenderer)
		(void)PrivCall("fade overlay");
	// Comes after the loop, because the GUIs it opens belong to screens made there. If one of them
	// cannot be activated, the whole set-up fails.
	if (!ActivateIngameGuis(myMultiplayerFlag))
	{
		QC_ERROR("InitGuis failed.");
		return false;
	}
	if (myReplayFlag)
	{
		if (myCombatScreen)
			myCombatScreen->SetTeamFlags(1);
	}
	else if (!QC_CommandLine::IsPresent("forceteam1") && !QC_CommandLine::IsPresent("forceteam2"))
	{
		// The first flag is set while the in-game interface has no team.
		PrivRecordCall("combat team flags");
		const PLP_TangibleUI* tangible = myUIHandler ? myUIHandler->GetTangibleUI() : nullptr;
		if (myCombatScreen)
		{
			// The first flag depends on the interface having no team yet, shown by a negative
			// local team. Without a tangible UI it is left alone, while the second flag is set
			// either way.
			if (tangible && tangible->GetLocalTeam() < 0)
				myCombatScreen->SetTeamFlag(0, 1);
			myCombatScreen->SetTeamFlag(1, 1);
		}
	}
	return true;
}

// Closes everything, then opens the starting GUIs one by one and gives up at the first that fails.
// What stays open depends on the kind of match: a network match closes them all again, and a
// replay drops the reinforcements.
bool PLP_Player::ActivateIngameGuis(bool aMultiplayerFlag)
{
	if (!myGuiManager)
		return false;
	// Held until the function returns, on its failure paths too.
	DeviceLockScope lock;
	// Done once per player object, however often the GUIs are activated.
	if (!myCursorHotSpotFlag)
	{
		(void)PrivCall("cursor hot spot");
		myCursorHotSpotFlag = true;
	}
	PrivRecordCall("deactivate all guis");
	(void)myGuiManager->DeactivateAllGuis();
	(void)PrivCall("clear gui drawer queue");
	(void)PrivCall("vote message model");
	for (const char* gui : locIngameGuis)
	{
		PrivRecordCall(gui);
		if (!myGuiManager->ActivateGui(QC_HashString(gui), 0))
			return false;
	}
	if (myNetworkPlayFlag)
	{
		// The GUIs have been activated once and are now closed, so a network match starts with
		// none of these six open.
		for (const char* gui : locIngameGuis)
		{
			if (!myGuiManager->DeactivateGui(QC_HashString(gui)))
				return false;
		}
	}
	// Tested before network play, so a replay gets the play layout and does not start the camera
	// sweep, even with the network flag on.
	if (myReplayFlag)
	{
		if (myUIHandler)
			myUIHandler->RequestLayout(PLP_UIHandler::LAYOUT_PLAY);
		(void)myGuiManager->DeactivateGui(QC_HashString("Reinforcements_Menu"));
		// A replay plays under its transport bar.
		if (myReplayControlHandler)
			(void)myGuiManager->ActivateGui(s32(QC_HashString("ReplayControl")), 0);
	}
	else if (myNetworkPlayFlag)
	{
		PrivRecordCall("camera sweep");
		(void)SetCameraSweep(true);
		(void)PrivCall("team options ui mode");
	}
	(void)PrivCall("chat lines");
	(void)PrivCall("online in-game");
	(void)aMultiplayerFlag;
	return true;
}

bool PLP_Player::SetCameraSweep(bool aFlag)
{
	// Repeating the current value does not call the script again and counts as success.
	if (aFlag == myCameraSweepFlag)
		return true;
	const bool oldFlag = myCameraSweepFlag;
	// The flag already has its new value while the script runs. If the call fails the old one is
	// put back, so the same request can be made again without being taken for a repeat.
	myCameraSweepFlag = aFlag;
	if (myClientScriptHost.CallSweep(aFlag))
		return true;
	myCameraSweepFlag = oldFlag;
	return false;
}

// Knows four of the menu classes and returns false for any other name. The save game screen is not
// one of them; PrivCreateMissionScreen makes it.
bool PLP_Player::PrivCreateIngameMenu(const char* aClassName)
{
	// The menus ask their questions with the texts of the game text.
	const PLP_ChatManager* chat = PLP_ChatManager::GetInstance();
	const Ice* texts = chat ? chat->GetGameText() : nullptr;
	std::unique_ptr<QG_Handler> menu;
	if (std::strcmp(aClassName, "TVNP_IngameMenuHandler") == 0)
		menu = std::make_unique<TVNP_IngameMenuHandler>(myGuiManager, *this, texts);
	else if (std::strcmp(aClassName, "TVNP_IngameMenuOptionsHandler") == 0)
		menu = std::make_unique<TVNP_IngameMenuOptionsHandler>(myGuiManager, *this, texts);
	else if (std::strcmp(aClassName, "TVNP_IngameMenuExitHandler") == 0)
		menu = std::make_unique<TVNP_IngameMenuExitHandler>(myGuiManager, *this, texts);
	else if (std::strcmp(aClassName, "TVNP_LoadGameHandler") == 0)
		menu = std::make_unique<TVNP_LoadGameHandler>(myGuiManager, *this, texts);
	else
		return false;
	myIngameMenus.push_back(std::move(menu));
	return true;
}

// False has two meanings, told apart by aFailedFlag: not set, the name belongs to another maker;
// set, the game end screen could not be created.
bool PLP_Player::PrivCreateEndScreen(const char* aClassName, bool& aFailedFlag)
{
	aFailedFlag = false;
	const bool gameEndFlag = std::strcmp(aClassName, "PLP_GameEndGuiHandler") == 0;
	if (!gameEndFlag && std::strcmp(aClassName, "TVNP_GameEndCameraFreedomGuiHandler") != 0)
		return false;
	const PLP_ChatManager* chat = PLP_ChatManager::GetInstance();
	const Ice* texts = chat ? chat->GetGameText() : nullptr;
	if (!gameEndFlag)
	{
		myEndScreens.push_back(std::make_unique<TVNP_GameEndCameraFreedomGuiHandler>(myGuiManager, *this, texts));
		return true;
	}
	const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
	const Ice* tangible = Ice::GetMember(directory ? directory->GetDataRoot() : nullptr, "myPlayState.myPlayer.myTangibleUI",
		Ice::FAIL_SILENT);
	// The pointer from Create goes straight into an owner. The tangible UI data may be null, as it
	// is looked up silently.
	std::unique_ptr<PLP_GameEndGuiHandler> screen(PLP_GameEndGuiHandler::Create(myGuiManager, *this, texts, true, tangible));
	if (!screen)
	{
		aFailedFlag = true;
		return false;
	}
	// Must be set before the loop over the scores at the end, because PrivForwardEndScore does
	// nothing while this pointer is null.
	myGameEndScreen = screen.get();
	myEndScreens.push_back(std::move(screen));
	// With "Producer.AutosaveReplay" on, the end of a multiplayer match saves
	// the replay under the title line; the end screen's save button is then
	// shown but not clickable.
	if (myUIHandler)
		myUIHandler->SetGameEndCallback([this] {
			// Both are needed, the setting and a running recording. The setting is read when the
			// match ends, so a change made during play still counts.
			if (!TVNP_ProducerGuiHandler::GetSettings().myAutosaveReplayFlag || !myDemoRecorder.IsRecording())
				return;
			QC_LOG("saving replay");
			const std::u16string title = TVNP_ProducerGuiHandler::GetCurrentTitleLine();
			if (!myDemoRecorder.SaveReplay(title.c_str()))
				QC_ERROR("The replay could not be saved");
			if (myGameEndScreen)
				myGameEndScreen->SetSaveReplayState(QG_Widget::STATE_DISABLED);
		});
	// The scores that came before the screen.
	for (u8 slot = 0; slot < PLP_GameEndGuiHandler::NUM_SLOTS; ++slot)
		PrivForwardEndScore(slot);
	return true;
}

// Closes the gap between scores and screen, which may come in either order: a score without a
// screen waits in myGameModeData until PrivCreateEndScreen forwards all slots.
void PLP_Player::PrivForwardEndScore(u8 aSlot)
{
	const PLP_GameModeData::EndScore& score = myGameModeData.GetEndScore(aSlot);
	if (!myGameEndScreen || aSlot >= PLP_GameEndGuiHandler::NUM_SLOTS || !score.mySetFlag)
		return;
	// Category 0 is the total and the parts follow from 1; categories without a part stay zero. A
	// total of 900 with parts 500 and 400 gives a list that begins 900, 500, 400.
	s32 values[PLP_GameEndGuiHandler::NUM_CATEGORIES] = { score.myTotalScore };
	for (size_t i = 0; i < score.myParts.size(); ++i)
		values[i + 1] = s32(score.myParts[i]);
	myGameEndScreen->SetPlayerScore(aSlot, u32(score.myRoleId), values);
}

// Needs a GUI manager. The row counts as handled in SetUpGuis whether or not the screen was made.
void PLP_Player::PrivCreateCamPosDebugInfo()
{
	if (!myGuiManager)
		return;
	const Ice* mapData = myMission ? myMission->GetMapData() : nullptr;
	const char* folder = Ice::GetMemberValue(mapData, "myGroundedMetaData", Ice::FAIL_SILENT);
	TVNP_CamPosDebugInfoHandler::Links links;
	links.myGetCamera = [this](QC_Vector3f& aPosition, f32(&anAngles)[2]) {
		const PLP_TvnCamera* camera = myCameraManager ? myCameraManager->GetMainCamera() : nullptr;
		// Without a main camera the answer is false and both outputs are left untouched.
		if (!camera)
			return false;
		aPosition = camera->GetPosition();
		// Pitch is angle 0 and heading angle 1. The setter below takes an array of the same shape,
		// so the order has to agree between them.
		anAngles[0] = camera->GetPitch();
		anAngles[1] = camera->GetHeading();
		return true;
	};
	links.mySetCamera = [this](const QC_Vector3f& aPosition, const f32(&anAngles)[2]) {
		if (PLP_TvnCamera* camera = myCameraManager ? myCameraManager->GetMainCamera() : nullptr)
			camera->SetPositionAndAngles(aPosition, anAngles);
	};
	links.myMessageLine = [this](const char16_t* aLine) { PlayerReceiveSystemMessage(aLine, false); };
	myCamPosDebugInfo.reset(
		TVNP_CamPosDebugInfoHandler::Create(myGuiManager, myPlayerData, folder ? folder : "", std::move(links)));
}

void PLP_Player::PrivCreateTacticalAidScreen()
{
	if (!myGuiManager)
		return;
	const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
	// Team, role, slot and the other changing values are linked as callbacks, since the screen
	// outlives their values of this moment. The game, the data and the key bindings are plain
	// pointers taken once.
	TVNP_TacticalAidHandler::Links links;
	links.myGame = myGame;
	links.myPlayer = this;
	// The aids belong to factions: the one the own team plays.
	links.myTeam = [this]() { return PrivOwnFaction(); };
	links.myRole = [this]() {
		const PLCO_PlayerInfo* own = GetPlayerInfo();
		// Without an own player record the role is 0.
		return own ? own->myRoleId : 0u;
	};
	links.mySlot = [this]() { return u32(myPlayerIndex); };
	// A factor of 1.0 leaves the recharge unscaled when there is no mission to give one.
	links.myRechargeFactor = [this]() { return myMission ? myMission->GetSupportRechargeFactor() : 1.0f; };
	links.myIsReplaying = [this]() { return myReplayFlag; };
	links.myMayOpen = [this]() { return !PLCO_IPlayer::IsSpectator(); };
	links.myMarkers = [this]() { return mySupportMarkers.get(); };
	links.myData = directory ? directory->GetDataRoot() : nullptr;
	links.myKeys = myControllerOptions;
	auto screen = std::make_unique<TVNP_TacticalAidHandler>(myGuiManager, links);
	myTacticalAidScreen = screen.get();
	myTacticalAidHandler = std::move(screen);
	// A team joined while loading: its aids now.
	myTacticalAidScreen->SetPoints(GetHonors());
	// Follows the points set just above, so that the slots are rebuilt with them in place.
	myTacticalAidScreen->RebuildSlots(false);
	if (myUIHandler)
		myUIHandler->SetTacticalAidPlacer([this](u32 anId, const QC_Vector3f& aPosition, const QC_Vector3f& aDirection) {
			// Without the screen the placement is refused with false.
			return myTacticalAidScreen && myTacticalAidScreen->UsePlacement(anId, aPosition, aDirection);
		});
}

// Defined in this file because the screen's header is included here: delete needs the complete
// class to run its destructor. The same holds for the order palette's deleter.
void PLP_Player::HudScreenDeleter::operator()(PLP_CombatGuiHandler* aScreen) const
{
	delete aScreen;
}

void PLP_Player::HudScreenDeleter::operator()(PLP_OrderPaletteHandler* aScreen) const
{
	delete aScreen;
}

// Any name but the order palette's makes the combat screen, so callers must pass just those two.
// Without a GUI manager nothing is made and the result is still true, which lets SetUpGuis go on.
bool PLP_Player::PrivCreateHudScreen(const char* aClassName)
{
	if (!myGuiManager)
		return true;
	const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
	const Ice* root = directory ? directory->GetDataRoot() : nullptr;
	if (std::strcmp(aClassName, "PLP_OrderPaletteHandler") == 0)
	{
		myOrderPalette.reset(PLP_OrderPaletteHandler::Create(myGuiManager, mySelection.get(), myPlayerData, GetCursor(),
			Ice::GetMember(root, "myPlayState", Ice::FAIL_SILENT), this));
		// False means Create returned null, which makes SetUpGuis fail.
		return myOrderPalette != nullptr;
	}
	PLP_CombatGuiHandler::Setup setup;
	setup.myGuiManager = myGuiManager;
	setup.mySelection = mySelection.get();
	setup.myCursor = GetCursor();
	setup.myInput = myControllerOptions;
	setup.myData = myPlayerData;
	setup.myTexts = root;
	setup.myUnitTypes = myUnitTypes;
	setup.myPlayer = this;
	setup.myGame = myGame;
	// Read once, at creation. A player who becomes a spectator later does not change it through
	// this value.
	setup.mySpectatorFlag = IsSpectator();
	myCombatScreen.reset(PLP_CombatGuiHandler::Create(setup));
	return myCombatScreen != nullptr;
}

void PLP_Player::ShowCombatPicture()
{
	if (myCombatScreen)
		myCombatScreen->ShowEEPic(true);
}

void PLP_Player::CamPosDebugInfoInput()
{
	// The keys are polled only when the command line asks for the debug screen, even though the
	// screen itself is made in each match that has a GUI manager.
	if (!myCamPosDebugInfo || !QC_CommandLine::IsPresent("camposdebuginfo"))
		return;
	const QI_Input* input = QI_Input::GetInstance();
	const QI_InputDevice* keys = input ? input->FindDevice(QI_InputDevice::KIND_KEYBOARD) : nullptr;
	if (!keys)
		return;
	// The keyboard's scan codes of the numeric keypad's minus and plus.
	constexpr s32 keypadMinus = 0x4A;
	constexpr s32 keypadPlus = 0x4E;
	myCamPosDebugInfo->OnKeys(keys->WasButtonPressed(keypadMinus), keys->WasButtonPressed(keypadPlus));
}

bool PLP_Player::SetMessageOfTheDay(const char* aText)
{
	// Both screens must exist. If either is missing neither gets the text, and false tells the
	// caller that it was not taken. SetServerBanner follows the same rule.
	if (!myChoseTeamScreen || !mySelectRoleScreen)
		return false;
	myChoseTeamScreen->SetMessageOfTheDay(aText);
	mySelectRoleScreen->SetMessageOfTheDay(aText);
	return true;
}

bool PLP_Player::SetServerBanner(const char* aFileName)
{
	if (!myChoseTeamScreen || !mySelectRoleScreen)
		return false;
	myChoseTeamScreen->SetServerBanner(aFileName);
	mySelectRoleScreen->SetServerBanner(aFileName);
	return true;
}

// ---------------------------------------------------------------------------
// Menus

bool PLP_Player::PrivIsGuiActive(u32 aGui) const
{
	return myGuiManager && myGuiManager->FindActiveGui(s32(aGui));
}

// Relies on the caller for a valid GUI manager, which SwitchIngameMenu checks first. A menu id
// without a GUI is ignored.
void PLP_Player::PrivCloseMenu(u32 aMenu)
{
	QG_Gui* gui = myGuiManager->GetGuiById(s32(aMenu));
	if (!gui)
		return;
	// A widget that kept the focus would go on receiving input after its menu has closed, so the
	// focus is dropped before the GUI is deactivated.
	for (s32 i = 0; i < gui->GetWidgetCount(); ++i)
	{
		QG_Widget* widget = gui->GetWidgetAt(i);
		if (myGuiManager->IsFocusWidget(widget))
			myGuiManager->DropFocus(widget);
	}
	(void)myGuiManager->DeactivateGui(s32(aMenu));
}

// Keeps two places, a menu and a second menu, over a shared background. An empty name leaves its
// place as it is, and two empty names close both. With Ingame_Main open, an empty first name and
// Ingame_Options as the second keep the main menu and open the options beside it.
bool PLP_Player::SwitchIngameMenu(const char* aMenu, const char* aSecondMenu)
{
	if (!myGuiManager)
		return false;
	const u32 menu = locHash(aMenu);
	const u32 secondMenu = locHash(aSecondMenu);
	const u32 background = QC_HashString("Ingame_Background");
	const u32 openBackground = QC_HashString("Ingame_BackgroundOpen");
	// 1. The black plate behind the menus shows a single-player win.
	if (QG_Gui* gui = myGuiManager->GetGuiById(s32(background)))
	{
		if (QG_Widget* plate = gui->GetBaseWidget("myPlate_BlackBackground", false))
		{
			// Hidden in all other cases, and set on each switch, so a plate shown earlier does not
			// linger.
			const bool showFlag = IsOwnTeamWinner() && !myMultiplayerFlag && myUIHandler && myUIHandler->HasMatchEnded();
			plate->SetState(showFlag ? QG_Widget::STATE_NORMAL : QG_Widget::STATE_HIDDEN);
		}
	}
	// 2. The open background.
	if (menu == QC_HashString("Ingame_Main"))
	{
		// Going back to the main menu closes the open background and the second menu. The place is
		// then emptied, so the loop below does not try to close that page again.
		PrivCloseMenu(openBackground);
		if (myCurrentSecondMenu != locNoMenu)
		{
			PrivCloseMenu(myCurrentSecondMenu);
			myCurrentSecondMenu = locNoMenu;
		}
	}
	else if (menu != locNoMenu && secondMenu != locNoMenu)
	{
		(void)myGuiManager->ActivateGui(s32(openBackground), 0);
	}
	// Two empty names switch the menu off: whichever menu and page are open
	// close (the escape chain closes the exit and options menus so too).
	if (menu == locNoMenu && secondMenu == locNoMenu)
	{
		// Both places are emptied whether or not a menu was open, so the background is closed at
		// the end.
		for (u32* current : { &myCurrentMenu, &myCurrentSecondMenu })
		{
			if (*current != locNoMenu)
				PrivCloseMenu(*current);
			*current = locNoMenu;
		}
	}
	// 3. and 4. The menu and the second menu.
	for (auto [wanted, current] : { std::pair<u32, u32*>(menu, &myCurrentMenu), std::pair<u32, u32*>(secondMenu, &myCurrentSecondMenu) })
	{
		// Being current is not enough, as the GUI may have been closed by other means. In that
		// case it is closed cleanly and activated again.
		if (wanted == *current && PrivIsGuiActive(wanted))
			continue;
		// An empty name that comes with a real one changes nothing in its place, so opening a page
		// does not close the menu.
		if (wanted == locNoMenu)
			continue;
		if (*current != locNoMenu)
			PrivCloseMenu(*current);
		(void)myGuiManager->ActivateGui(s32(wanted), 0);
		*current = wanted;
	}
	// 5. The background follows whether a menu remains.
	if (myCurrentMenu == locNoMenu && myCurrentSecondMenu == locNoMenu)
		return myGuiManager->DeactivateGui(s32(background));
	// The result speaks for the background alone; whether the menus themselves were activated is
	// not reported.
	return myGuiManager->ActivateGui(s32(background), 0);
}

// ---------------------------------------------------------------------------
// Flashing and the widget status

PLP_Player::FlashEntry* PLP_Player::FlashWidget(QG_Widget* aWidget, f32 aDuration, u32 aColor, f32 aPeriod)
{
	// Durations are in seconds and 0 means flash without end. The entry returned stays owned by
	// myFlashingWidgets and dies when its flash runs out.
	if (!aWidget)
		return nullptr;
	// One entry per widget. A second entry would save the color in mid-flash as the original and
	// leave the widget with it afterwards. A repeated call changes just the time; its color and
	// period are ignored.
	for (const std::unique_ptr<FlashEntry>& entry : myFlashingWidgets)
	{
		if (entry->myWidget != aWidget)
			continue;
		if (aDuration == 0.0f)
		{
			entry->myInfiniteFlag = true;
		}
		else if (entry->myInfiniteFlag)
		{
			// The new time replaces the old one here, because an endless flash has been counting
			// down all along and its remaining time may be far below zero.
			entry->myInfiniteFlag = false;
			entry->myRemaining = aDuration;
		}
		else
		{
			// Timed flashes add up: with 1.5 seconds left, a call with 2 gives 3.5.
			entry->myRemaining += aDuration;
			entry->myInfiniteFlag = entry->myRemaining == 0.0f;
		}
		return entry.get();
	}
	std::unique_ptr<FlashEntry> entry = std::make_unique<FlashEntry>();
	// A plain pointer that is written to on every step, so the widget must live until the entry is
	// removed.
	entry->myWidget = aWidget;
	// The starting point of the wave for an endless flash; a timed one overwrites it below.
	entry->myRemaining = 0.01f;
	entry->myStartTime = QI_Time::ourCurrentTime;
	entry->myFlashColor = aColor;
	entry->myBlendColor = aWidget->myColor;
	entry->mySavedColor = aWidget->myColor;
	entry->mySavedState = aWidget->GetState();
	entry->myInfiniteFlag = aDuration == 0.0f;
	if (aDuration != 0.0f)
		entry->myRemaining = aDuration;
	entry->myPeriod = aPeriod > 0.0f ? aPeriod : locDefaultFlashPeriod;
	myFlashingWidgets.push_back(std::move(entry));
	// Entries are allocated one by one, so this pointer stays good when the vector grows.
	return myFlashingWidgets.back().get();
}

void PLP_Player::PrivStepFlashingWidgets()
{
	PrivRecordCall("flashing widgets");
	const f32 frameTime = QI_Time::ourElapsedTime;
	for (size_t i = 0; i < myFlashingWidgets.size();)
	{
		FlashEntry& entry = *myFlashingWidgets[i];
		// Endless entries count down as well, since the remaining time drives the wave. It goes
		// below zero for them, and the absolute value below keeps the wave positive.
		entry.myRemaining -= frameTime;
		// One pulse per period. With a period of 0.5, a remaining time of 0.25 gives sin(pi / 2) =
		// 1, the full flash color, while 0.5 and 0 give the widget's own color. A timed flash thus
		// fades out as it ends.
		const f32 wave = std::fabs(std::sin(entry.myRemaining * std::numbers::pi_v<f32> / entry.myPeriod));
		const u32 factor = u32(wave * 255.0f);
		entry.myWidget->myColor = locBlend(entry.myFlashColor, entry.myBlendColor, factor > 255 ? 255 : factor);
		if (entry.myInfiniteFlag || entry.myRemaining > 0.0f)
		{
			++i;
			continue;
		}
		// The last blend is rarely the exact original, so the saved color is written back. The
		// state goes back too, which undoes any state set during the flash.
		entry.myWidget->myColor = entry.mySavedColor;
		entry.myWidget->SetState(entry.mySavedState);
		// The index is not advanced, because the next entry has moved into this place. The
		// reference entry must not be used after this line.
		myFlashingWidgets.erase(myFlashingWidgets.begin() + std::ptrdiff_t(i));
	}
}

// The screen name finds a handler, and the handler's own GUI id finds the GUI in which the widget
// is looked up. A missing handler, GUI or widget is logged and gives false.
bool PLP_Player::FlashWidgetAny(const char* aWidgetName, const char* aScreenName, f32 aDuration, u32 aColor)
{
	QG_Handler* handler = myGuiManager && aScreenName ? myGuiManager->GetHandler(s32(QC_HashString(aScreenName))) : nullptr;
	QG_Gui* gui = handler ? myGuiManager->GetGuiById(handler->GetGuiId()) : nullptr;
	if (!gui)
	{
		QC_ERROR("Failed to find GUI handler %s", aScreenName ? aScreenName : "");
		return false;
	}
	QG_Widget* widget = aWidgetName ? gui->GetBaseWidget(aWidgetName, false) : nullptr;
	if (!widget)
	{
		QC_ERROR("Failed to find widget %s in GUI handler %s", aWidgetName ? aWidgetName : "", aScreenName);
		return false;
	}
	return FlashWidget(widget, aDuration, aColor, locDefaultFlashPeriod) != nullptr;
}

// Both formats must take exactly one integer. The names are cut to fit 48 characters with the
// terminator.
bool PLP_Player::PrivFlashButtonPair(const char* aButtonFormat, const char* aPlateFormat, s32 anIndex, const char* aScreen,
	f32 aDuration, u32 aColor)
{
	char button[48];
	char plate[48];
	std::snprintf(button, sizeof(button), aButtonFormat, anIndex);
	std::snprintf(plate, sizeof(plate), aPlateFormat, anIndex);
	// The two calls stand on their own lines so that the plate still flashes when the button is
	// not found; joined with && the second would be skipped.
	const bool buttonFlag = FlashWidgetAny(button, aScreen, aDuration, aColor);
	const bool plateFlag = FlashWidgetAny(plate, aScreen, aDuration, aColor);
	return buttonFlag && plateFlag;
}

bool PLP_Player::FlashReinforcementButton(u32 aKey, f32 aDuration, u32 aColor)
{
	// The slot goes into the name unchanged: slot 3 flashes myButton_Buy3 and myPlate_Buy3. A key
	// without a slot gives -1 and so the name myButton_Buy-1.
	const s32 slot = myReinforcementScreen ? myReinforcementScreen->FindBuySlot(aKey) : -1;
	return PrivFlashButtonPair("myButton_Buy%d", "myPlate_Buy%d", slot, "Reinforcements_Menu", aDuration, aColor);
}

bool PLP_Player::FlashOrderPaletteButton(u32 aKey, f32 aDuration, u32 aColor)
{
	// The palette's buttons are numbered from 1.
	const s32 index = myOrderPalette ? myOrderPalette->FindOrderButton(aKey) : -1;
	// Index 0 becomes myButton_Order1. A key that was not found stays at -1, since adding one
	// would turn it into 0 and hide that nothing was found.
	return PrivFlashButtonPair("myButton_Order%d", "myPlate_Order%d", index < 0 ? -1 : index + 1, "OrderPalette", aDuration,
		aColor);
}

bool PLP_Player::PrivPlayerSetWidgetStatus(const char* aWidgetName, s32 aStatus)
{
	if (!aWidgetName)
		return false;
	// Compared with its terminator: exactly that name.
	if (std::strncmp(aWidgetName, "DominationBar", 14) == 0)
	{
		// For the bar any status other than hidden means shown; finer states are not passed on.
		PrivRecordCall(aStatus == QG_Widget::STATE_HIDDEN ? "hide domination bar" : "show domination bar");
		UpdateDominationBar(aStatus != QG_Widget::STATE_HIDDEN);
		return true;
	}
	// All other names are looked up in the Combat GUI alone, so false can mean that this GUI or
	// the widget is missing.
	QG_Gui* combat = myGuiManager ? myGuiManager->GetGuiById(s32(QC_HashString("Combat"))) : nullptr;
	if (!combat)
		return false;
	QG_Widget* widget = combat->GetBaseWidget(aWidgetName, false);
	if (!widget)
		return false;
	widget->SetState(aStatus);
	return true;
}

// Calls back into PrivPlayerSetWidgetStatus, which itself calls this for the name DominationBar.
// None of the names used below is that one, so the two do not go round in circles.
void PLP_Player::UpdateDominationBar(bool aShowFlag)
{
	if (myUIHandler)
		myUIHandler->SetPlatesShown(aShowFlag);
	// The combat screen's clock and domination plates (a screen without
	// them keeps what it has).
	const s32 state = aShowFlag ? QG_Widget::STATE_NORMAL : QG_Widget::STATE_HIDDEN;
	for (const char* widget : { "clockPlate", "MapTime", "myPlate_FlagDivider", "myPlate_FlagCenter", "FLAG_ram",
			 "myPlate_FlagLeftBG", "myPlate_FlagRightBG" })
		(void)PrivPlayerSetWidgetStatus(widget, state);
	char name[32];
	for (s32 i = 0; i < 8; ++i)
	{
		// The suffix runs from 0 to 7 on both sides, sixteen plates in all, from DominationLeft0
		// to DominationRight7.
		std::snprintf(name, sizeof(name), "DominationLeft%d", i);
		(void)PrivPlayerSetWidgetStatus(name, state);
		std::snprintf(name, sizeof(name), "DominationRight%d", i);
		(void)PrivPlayerSetWidgetStatus(name, state);
	}
}

// A slot counts when its myReadyFlag is set. Each slot is read without a test, so the table must
// return a player for all of them.
s32 PLP_CountPlayersInUse(const PLCO_PlayerInfoTable& aTable)
{
	s32 count = 0;
	for (u32 slot = 0; slot < PLCO_PlayerInfoTable::ourNumPlayers; ++slot)
		count += aTable.GetPlayer(slot)->myReadyFlag ? 1 : 0;
	return count;
}

// True means the name was known and its screen made; false hands the row back to SetUpGuis. There
// is no failure result here.
bool PLP_Player::PrivCreateMissionScreen(const char* aClassName)
{
	if (std::strcmp(aClassName, "PLP_ObjectiveBrowserHandler") == 0)
	{
		const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
		const Ice* settings =
			Ice::GetMember(directory ? directory->GetDataRoot() : nullptr, "myObjectiveGuiInfo", Ice::FAIL_SILENT);
		auto screen = std::make_unique<PLP_ObjectiveBrowserHandler>(myGuiManager, *this, settings, GetCursor());
		myObjectiveBrowser = screen.get();
		myObjectiveBrowserHandler = std::move(screen);
		return true;
	}
	if (std::strcmp(aClassName, "TVNP_SaveReplayHandler") == 0)
	{
		// The screen works on the player's own recorder, the same one the automatic save at the
		// match's end uses.
		auto screen = std::make_unique<TVNP_SaveReplayHandler>(myGuiManager, &myDemoRecorder);
		// The replay is saved under the match's title line (the teams and
		// the map).
		screen->myMatchTitle = []() { return TVNP_ProducerGuiHandler::GetCurrentTitleLine(); };
		mySaveReplayScreen = screen.get();
		mySaveReplayHandler = std::move(screen);
		return true;
	}
	if (std::strcmp(aClassName, "TVNP_SaveGameHandler") == 0)
	{
		const PLP_ChatManager* chat = PLP_ChatManager::GetInstance();
		auto screen = std::make_unique<TVNP_SaveGameHandler>(myGuiManager, *this, chat ? chat->GetGameText() : nullptr);
		mySaveGameScreen = screen.get();
		mySaveGameHandler = std::move(screen);
		return true;
	}
	if (std::strcmp(aClassName, "TVNP_ReplayControlHandler") == 0)
	{
		myReplayControlHandler = std::make_unique<TVNP_ReplayControlHandler>(myGuiManager, *this);
		return true;
	}
	return false;
}

// With anAttachFlag off the screen is only made; SetUpGuis passes true to attach the GUI as well,
// which happens in a producer's set-up alone. A missing GUI manager still gives true, as the name
// was recognised.
bool PLP_Player::PrivCreateProducerScreen(const char* aClass, bool anAttachFlag)
{
	// Every match has the producer's commands; a producer's match (the
	// broadcast on a second screen) also their GUIs.
	// The screen is made before the user's console file runs (the loading,
	// on its thread, under the GUI lock); the set-up of the screens gives it
	// its GUI.
	if (std::strcmp(aClass, "TVNP_ProducerGuiHandler") == 0)
	{
		if (!myGuiManager)
			return true;
		// Made once and then kept, so a second call just attaches the GUI to the handler from the
		// first.
		if (!myProducerHandler)
		{
			QG_Manager::Lock();
			myProducerHandler = std::make_unique<TVNP_ProducerGuiHandler>(myGuiManager, *this);
			QG_Manager::Unlock();
		}
		// The cast relies on myProducerHandler holding the class that is made just above.
		if (anAttachFlag && TVNP_IsProducerSetup())
			(void)static_cast<TVNP_ProducerGuiHandler*>(myProducerHandler.get())->AttachGui();
		return true;
	}
	if (std::strcmp(aClass, "TVNP_ProducerButtonBarHandler") == 0)
	{
		if (!myGuiManager)
			return true;
		// Unlike the producer screen, the button bar is made anew on each call and replaces the
		// one before.
		auto screen = std::make_unique<TVNP_ProducerButtonBarHandler>(myGuiManager, *this, GetCursor());
		if (anAttachFlag && TVNP_IsProducerSetup())
			(void)screen->AttachGui();
		myProducerButtonBarHandler = std::move(screen);
		return true;
	}
	return false;
}
