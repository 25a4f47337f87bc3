/*
 * Binds a fixed set of sidebar buttons once, then sets their states at each activation and turns
 * events on them into page switches or questions. An event goes first to the derived menu's
 * HandleOwnEvent and reaches the sidebar's chain only when that answers false. Activation and some
 * clicks raise a refresh flag, which the next Update spends on one MarkOpenPages call. The handler
 * is itself the listener of its questions, so an answer comes back through OnQuestionResponse.
 */
#include "TVNP_IngameMenuBase.h"

#include "Ice.h"
#include "PLCO_DataDirectory.h"
#include "PLCO_IGame.h"
#include "PLCO_MissionInfo.h"
#include "PLP_Player.h"
#include "PLP_UIHandler.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QG_Button.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "TVNP_GameMode.h"

#include <cctype>

namespace
{
	// The order must match SidebarButton: the same index picks the name here and the bound button
	// in mySidebar.
	const char* const locSidebarNames[TVNP_IngameMenuBase::NUM_SIDEBAR_BUTTONS] = { "myButton_Resume",
		"myButton_Restart", "myButton_Save", "myButton_Load", "myButton_Objectives", "myButton_BotOptions",
		"myButton_Options", "myButton_Exit" };
}

TVNP_IngameMenuBase::TVNP_IngameMenuBase(QG_Manager* aManager, const char* aGuiName, PLP_Player& aView, const Ice* aTexts)
	: QG_Handler(aManager, aGuiName)
	, myView(aView)
	, myTexts(aTexts)
{
}

bool TVNP_IngameMenuBase::FindButton(const char* aName, QG_Button*& aButton)
{
	QG_Widget* widget = myGui ? myGui->GetBaseWidget(aName, true) : nullptr;
	// A widget of another type counts as missing too, since the cast then gives null.
	aButton = dynamic_cast<QG_Button*>(widget);
	if (!aButton)
		QC_ERROR("Failed to find widget '%s'", aName);
	return aButton != nullptr;
}

bool TVNP_IngameMenuBase::Activate()
{
	if (!mySetUpFlag)
	{
		bool foundFlag = true;
		// FindButton stands left of the && so that it runs for each name and logs every missing
		// button, not just the first.
		for (s32 i = 0; i < NUM_SIDEBAR_BUTTONS; ++i)
			foundFlag = FindButton(locSidebarNames[i], mySidebar[i]) && foundFlag;
		if (!foundFlag || !LookUpOwnButtons())
			return false;
		// Set only after all lookups succeeded, so a failed activation searches again next time
		// and later code may use the sidebar pointers without null checks.
		mySetUpFlag = true;
	}
	myRefreshFlag = true;
	PrivUpdateSidebarStates();
	return true;
}

bool TVNP_IngameMenuBase::IsGameOver() const
{
	TVNP_GameMode* mode = myView.GetClientGameMode();
	// Without a client game mode the match counts as still running.
	return mode && mode->GetGameState() > 1;
}

bool TVNP_IngameMenuBase::IsTutorialMap() const
{
	const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
	const char* tutorial = Ice::GetMemberValue(directory ? directory->GetDataRoot() : nullptr, "myTutorialMap", Ice::FAIL_SILENT);
	const PLCO_MissionInfo* mission = myView.GetMission();
	const char* map = mission ? mission->GetMissionFileName() : nullptr;
	// An empty tutorial name must stop here, or it would equal an empty map name in the final
	// comparison.
	if (!tutorial || !tutorial[0] || !map)
		return false;
	// The data names files with either slash.
	for (; *tutorial && *map; ++tutorial, ++map)
	{
		// The cast to u8 keeps characters above 127 from reaching tolower as negative values,
		// which it does not allow. "Maps\One" and "maps/one" compare equal.
		const char first = *tutorial == '\\' ? '/' : char(std::tolower(u8(*tutorial)));
		const char second = *map == '\\' ? '/' : char(std::tolower(u8(*map)));
		if (first != second)
			return false;
	}
	// Both names must end together: "maps/one" against "maps/one2" leaves the loop with the
	// terminator against '2' and is no match.
	return *tutorial == *map;
}

void TVNP_IngameMenuBase::PrivUpdateSidebarStates()
{
	auto set = [this](s32 aButton, bool anEnabledFlag) {
		mySidebar[aButton]->SetState(anEnabledFlag ? QG_Widget::STATE_NORMAL : QG_Widget::STATE_DISABLED);
	};
	const bool replayFlag = myView.IsReplay();
	const bool multiplayerFlag = myView.IsMultiplayer();
	const bool gameOverFlag = IsGameOver();
	if (replayFlag || multiplayerFlag)
	{
		for (s32 button : { BUTTON_RESTART, BUTTON_SAVE, BUTTON_LOAD, BUTTON_OBJECTIVES })
			set(button, false);
	}
	else
	{
		const bool tutorialFlag = IsTutorialMap();
		set(BUTTON_RESTART, true);
		set(BUTTON_LOAD, !tutorialFlag);
		set(BUTTON_SAVE, !gameOverFlag && !tutorialFlag);
		set(BUTTON_OBJECTIVES, !gameOverFlag);
	}
	// The bot options are the host's.
	PLCO_IGame* game = myView.GetGame();
	set(BUTTON_BOT_OPTIONS,
		!gameOverFlag && !replayFlag && multiplayerFlag && myView.GetPlayerIndex() == 0 && game && !game->IsNetworkClient());
	// These stay enabled in every kind of match, so the player can always resume or leave.
	for (s32 button : { BUTTON_RESUME, BUTTON_OPTIONS, BUTTON_EXIT })
		set(button, true);
	if (PLP_UIHandler* handler = myView.GetUIHandler())
		handler->SetInputSuspended(false);
}

QG_Button* TVNP_IngameMenuBase::GetSidebarButton(s32 aButton) const
{
	return aButton >= 0 && aButton < NUM_SIDEBAR_BUTTONS ? mySidebar[aButton] : nullptr;
}

bool TVNP_IngameMenuBase::Update()
{
	// A refresh requested before set-up stays pending, as the flag is cleared only after the
	// marking.
	if (!myRefreshFlag || !mySetUpFlag)
		return true;
	MarkOpenPages();
	myRefreshFlag = false;
	return true;
}

bool TVNP_IngameMenuBase::HasGui(const char* aName) const
{
	// GUIs are looked up by the hash of their name, cast to the signed id the manager takes.
	return myManager && myManager->GetGuiById(s32(QC_HashString(aName)));
}

void TVNP_IngameMenuBase::MarkWhileShown(QG_Button* aButton, const char* aGui)
{
	if (aButton)
		aButton->mySelectedFlag = myManager && myManager->FindActiveGui(s32(QC_HashString(aGui)));
}

bool TVNP_IngameMenuBase::HandleEvent(QG_Event& anEvent)
{
	myView.CancelWorldMouseInput();
	if (!mySetUpFlag)
		return true;
	// Asking the derived menu first lets it give a sidebar button another meaning, as the exit
	// menu does with Exit.
	if (HandleOwnEvent(anEvent))
		return true;
	const s32 id = anEvent.myWidgetId;
	const bool clickFlag = (anEvent.myFlags & ourClickFlag) != 0;
	// Resume reacts to the widget's action, while the other sidebar buttons react to the click.
	if (id == mySidebar[BUTTON_RESUME]->GetId() && (anEvent.myFlags & ourActionFlag))
	{
		// The UI handler's escape chain closes the menu.
		if (PLP_UIHandler* handler = myView.GetUIHandler())
			handler->ConsumeEscape();
	}
	else if (id == mySidebar[BUTTON_RESTART]->GetId() && clickFlag)
		AskRestart();
	else if (id == mySidebar[BUTTON_SAVE]->GetId() && clickFlag)
	{
		(void)myView.SwitchIngameMenu("Ingame_Main", "Ingame_SavePopup");
		// Drops a pending refresh as well, so the marks stay as they are until something requests
		// a new one.
		myRefreshFlag = false;
	}
	else if (id == mySidebar[BUTTON_LOAD]->GetId() && clickFlag)
	{
		(void)myView.SwitchIngameMenu("Ingame_Main", "Ingame_LoadPopup");
		myRefreshFlag = false;
	}
	else if (id == mySidebar[BUTTON_OBJECTIVES]->GetId() && clickFlag)
	{
		(void)myView.SwitchIngameMenu("Ingame_Main", "ObjectiveBrowser");
		myRefreshFlag = false;
	}
	else if (id == mySidebar[BUTTON_BOT_OPTIONS]->GetId() && clickFlag)
	{
		// The host's bot page by its bot mode; a page this program does not
		// have is not opened.
		static const char* const pages[] = { "MultiplayerLANCreateBots_None", "MultiplayerLANCreateBots_Even",
			"MultiplayerLANCreateBots_PvsB", "MultiplayerLANCreateBots_Advanced" };
		// The mode is unsigned, so the one upper bound keeps the index within the four pages; it
		// is tested before the array is read.
		const u32 mode = myView.GetBotMode();
		if (mode >= 4 || !HasGui(pages[mode]))
			return false;
		(void)myView.SwitchIngameMenu("Ingame_Main", pages[mode]);
		myRefreshFlag = false;
	}
	else if (id == mySidebar[BUTTON_OPTIONS]->GetId() && clickFlag)
	{
		// When this page has no GUI the options menu is still opened, with null in place of the
		// page.
		const char* page = "OptionsControlsBasic_WIP";
		(void)myView.SwitchIngameMenu("Ingame_Options", HasGui(page) ? page : nullptr);
		myRefreshFlag = true;
	}
	else if (id == mySidebar[BUTTON_EXIT]->GetId() && clickFlag)
	{
		(void)myView.SwitchIngameMenu("Ingame_Exit", nullptr);
		myRefreshFlag = true;
	}
	return true;
}

void TVNP_IngameMenuBase::AskYesNo(const char* aBox)
{
	TVNVORN_GenericQuestion* questions = TVNVORN_GenericQuestion::GetInstance();
	if (!questions)
	{
		QC_ERROR("No question dialog to ask '%s'", aBox);
		return;
	}
	// Passing this as the listener brings the answer to OnQuestionResponse of the most derived
	// class.
	questions->AskPopupBox(myTexts, aBox, TVNVORN_GenericQuestion::KIND_YES, TVNVORN_GenericQuestion::KIND_NONE,
		TVNVORN_GenericQuestion::KIND_NO, this, 0, false);
}

void TVNP_IngameMenuBase::AskRestart()
{
	// Virtual so that a menu with several questions can note which one is pending before the box
	// is shown.
	AskYesNo("myRestartMap");
}

void TVNP_IngameMenuBase::OnQuestionResponse(s32 aKind)
{
	// The main and options menus ask only the restart question.
	if (aKind != TVNVORN_GenericQuestion::KIND_YES)
		return;
	if (PLCO_IGame* game = myView.GetGame())
		game->RestartMap();
}
