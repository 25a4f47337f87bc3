// PLP_Player: the screens that guide the player through a match: the
// mission timers, the tutorial overlay, the help box, the first-time tips
// and the full-screen tip page, made over the view's GUI manager with the
// links to the game, the profile and the mission they need.
#include "PLP_Player.h"

#include "PLP_ObjectiveTimerHandler.h"
#include "PLP_TextFormat.h"
#include "PLP_UIHandler.h"
#include "TVNP_FirstTimeTipsHandler.h"
#include "TVNP_FullscreenTipTextHandler.h"
#include "TVNP_HelpBoxHandler.h"
#include "TVNP_TacticalAidHandler.h"
#include "TVNP_TutorialHelperHandler.h"

#include "Ice.h"
#include "PLCO_DataDirectory.h"
#include "PLCO_GameOptions.h"
#include "PLCO_IGame.h"
#include "PLCO_MissionInfo.h"
#include "PLCO_ControllerOptions.h"
#include "PLCO_Profile.h"
#include "PLP_Cursor.h"
#include "PLP_TangibleUI.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QG_Manager.h"

#include <cstring>

namespace
{
	// The result points into the profile's own options, so it is null without a profile and
	// callers must test it. The tip screens get this function itself as a link and can ask again
	// on each use, not keep a pointer.
	PLCO_GameOptions* locOptions()
	{
		PLCO_Profile* profile = PLP_Player::GetProfile();
		return profile ? &profile->GetGameOptions() : nullptr;
	}
	// Without a profile there is nothing to write and no error is logged; only a failed Save()
	// reaches the log.
	void locSaveOptions()
	{
		if (const PLCO_GameOptions* options = locOptions(); options && !options->Save())
			QC_ERROR("The options with the tips shown could not be saved.");
	}
	const Ice* locPlayState()
	{
		const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
		return Ice::GetMember(directory ? directory->GetDataRoot() : nullptr, "myPlayState", Ice::FAIL_SILENT);
	}
}

// Matches the class name against the five screens made here. Each new screen is owned by
// myGuidanceHandlers, while the typed member beside it is a plain pointer for quick access and
// must not be used once the list drops the screen. The links capture this, so the screens must not
// call them after the player is gone.
bool PLP_Player::PrivCreateGuidanceScreen(const char* aClassName)
{
	// These lambdas read the members when they run, not when the screen is made, so a UI handler
	// that is created or replaced later is still found.
	const auto pointerBusy = [this]() {
		const PLP_TangibleUI* tangible = myUIHandler ? myUIHandler->GetTangibleUI() : nullptr;
		return tangible && tangible->GetPointerBusyFlag();
	};
	const auto cancelWorldMouseInput = [this]() { CancelWorldMouseInput(); };
	const auto singlePlayer = [this]() { return myGame && myGame->IsSinglePlayer(); };
	const auto missionStats = [this]() { return myMission ? myMission->GetSinglePlayerMissionStats() : nullptr; };
	if (std::strcmp(aClassName, "PLP_ObjectiveTimerHandler") == 0)
	{
		// True here means the name was recognised, not that a screen was made: without a GUI
		// manager nothing is created, and a repeated call keeps the first timer.
		if (!myGuiManager || myObjectiveTimer)
			return true;
		auto screen = std::make_unique<PLP_ObjectiveTimerHandler>(myGuiManager, singlePlayer);
		// The plain pointer is taken before the move, which leaves screen empty.
		myObjectiveTimer = screen.get();
		myGuidanceHandlers.push_back(std::move(screen));
		return true;
	}
	if (std::strcmp(aClassName, "TVNP_TutorialHelperHandler") == 0)
	{
		TVNP_TutorialHelperHandler::Links links;
		links.myPlayerAction = [this](u32 anAction) {
			if (myGame)
				(void)myGame->PlayerAction(this, anAction);
		};
		links.mySetPauseState = [this](bool aPausedFlag) {
			if (myGame)
				(void)myGame->SetPauseState(this, aPausedFlag);
		};
		links.myExitGame = [this]() {
			if (myGame)
				(void)myGame->ExitGame(this);
		};
		links.myArmMenuDelay = [this]() { ArmMenuDelay(); };
		// missionStats is captured by copy because the local lambda ends with this function, while
		// the link lives on in the screen.
		links.myLocStrings = [missionStats]() { return Ice::GetMember(missionStats(), "myLocStrings", Ice::FAIL_SILENT); };
		links.myPointerBusy = pointerBusy;
		links.myCancelWorldMouseInput = cancelWorldMouseInput;
		auto screen = std::make_unique<TVNP_TutorialHelperHandler>(myGuiManager, std::move(links));
		myTutorialHelper = screen.get();
		myGuidanceHandlers.push_back(std::move(screen));
		return true;
	}
	if (std::strcmp(aClassName, "TVNP_HelpBoxHandler") == 0)
	{
		auto screen = std::make_unique<TVNP_HelpBoxHandler>(myGuiManager);
		myHelpBox = screen.get();
		myGuidanceHandlers.push_back(std::move(screen));
		return true;
	}
	if (std::strcmp(aClassName, "TVNP_FirstTimeTipsHandler") == 0)
	{
		TVNP_FirstTimeTipsHandler::Links links;
		links.mySinglePlayer = singlePlayer;
		links.myOptions = &locOptions;
		links.mySaveOptions = &locSaveOptions;
		links.mySettings = []() { return Ice::GetMember(locPlayState(), "myFirstTimeTips", Ice::FAIL_SILENT); };
		// Until there is a tactical aid screen the points read as 0.
		links.myTacticalAidPoints = [this]() { return myTacticalAidScreen ? myTacticalAidScreen->GetPoints() : 0.0f; };
		auto screen = std::make_unique<TVNP_FirstTimeTipsHandler>(myGuiManager, std::move(links));
		myFirstTimeTips = screen.get();
		myGuidanceHandlers.push_back(std::move(screen));
		return true;
	}
	if (std::strcmp(aClassName, "TVNP_FullscreenTipTextHandler") == 0)
	{
		TVNP_FullscreenTipTextHandler::Links links;
		links.myTipTexts = [missionStats]() { return Ice::GetMember(missionStats(), "myTipTexts", Ice::FAIL_SILENT); };
		links.myOptions = &locOptions;
		links.mySaveOptions = &locSaveOptions;
		links.myObjectiveBrowserActive = [this]() {
			return myGuiManager && myGuiManager->FindActiveGui(s32(QC_HashString("ObjectiveBrowser")));
		};
		links.myFreeCursor = [this]() {
			if (PLP_Cursor* cursor = GetCursor())
			{
				cursor->SetLocked(false);
				cursor->ShowPointer(true);
			}
		};
		links.myStartViewPause = [this]() { (void)StartGuiFocusBlur(nullptr); };
		links.myEndViewPause = [this]() { EndGuiFocusBlur(); };
		links.myClearModesAndCloseMenus = [this]() {
			if (myUIHandler)
				myUIHandler->ClearModesAndCloseMenus(true);
		};
		// myHelpBox is looked up at the call, so the help box may be made after this screen.
		links.myHideHelpBox = [this]() {
			if (myHelpBox)
				myHelpBox->Hide();
		};
		links.myPointerBusy = pointerBusy;
		links.myCancelWorldMouseInput = cancelWorldMouseInput;
		auto screen = std::make_unique<TVNP_FullscreenTipTextHandler>(myGuiManager, std::move(links));
		myFullscreenTip = screen.get();
		myGuidanceHandlers.push_back(std::move(screen));
		return true;
	}
	// False is left for names that match no screen above.
	return false;
}

void PLP_Player::ShowHelpBox(const Ice* anEntry)
{
	if (!myHelpBox || !anEntry)
		return;
	// Swapped cursor buttons choose the left-handed text and icon; without controller options the
	// right-handed pair is used.
	const bool leftFlag = myControllerOptions && myControllerOptions->IsCursorButtonSwapped();
	const std::u16string text = PLP_LocText(anEntry, leftFlag ? "myLeftHandedDescription" : "myRightHandedDescription");
	// The text pointer belongs to the local string and is valid only until this function returns.
	myHelpBox->Show(Ice::GetMemberValue(anEntry, leftFlag ? "myLeftHandedIcon" : "myRightHandedIcon", Ice::FAIL_SILENT), text.c_str());
}

void PLP_Player::HideHelpBox()
{
	if (myHelpBox)
		myHelpBox->Hide();
}

// A call made before the tips screen exists is dropped, not kept for later.
void PLP_Player::ArmFirstTimeTips(s32 aFirstTip)
{
	if (myFirstTimeTips)
		myFirstTimeTips->Arm(aFirstTip);
}

// The tip is found by the hash of its name and set on the screen first; only then is the page's
// GUI activated.
bool PLP_Player::ShowFullscreenTip(const char* aName)
{
	if (!myFullscreenTip || !aName || !myFullscreenTip->ShowTip(QC_HashString(aName)))
		return false;
	const PLCO_GameOptions* options = locOptions();
	// Missing options count as tips enabled. With tips disabled the page stays closed, yet the
	// result is still true because ShowTip() accepted the name.
	if ((!options || !options->myDisableHelpTipsFlag) && myGuiManager)
		(void)myGuiManager->ActivateGui(s32(QC_HashString(TVNP_FullscreenTipTextHandler::ourGuiName)), 0);
	return true;
}
