/*
 * Runs a bot set-up screen from opening to confirming. Activate finds the widgets, fills the mode
 * combo and has PrivFill show the stored options; HandleEvent then sorts each event, and
 * confirming goes through PrivSetBotMode, which has PrivWriteOptions read the widgets back. The
 * subclasses here supply those hooks, turning stored values into combo lines and back. All screens
 * work on the bot options the context points to, so what one screen confirms, another shows when
 * it is next activated.
 */
#include "PL_LanCreateBotsHandler.h"
#include "PL_LanCreateBots_EvenHandler.h"
#include "PL_LanCreateBots_NoneHandler.h"
#include "PL_LanCreateBots_PvsBHandler.h"

#include "PL_FrontEndContext.h"
#include "PL_FrontEndWidgets.h"
#include "PL_MultiplayerCombo.h"
#include "PL_NetworkText.h"

#include "PL_AIPlayerContainer.h"
#include "PL_CAI_BotContainer.h"
#include "QC_Debug.h"
#include "QG_Button.h"
#include "QG_ComboBox.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "TVNO_BotOptions.h"

#include <algorithm>

using namespace PL_FrontEndWidgets;

namespace
{
	// Indexed by bot mode, in the same order as the lines Activate puts into the mode combo;
	// HandleEvent takes the combo's index straight as a mode.
	const char* const locScreens[4] = {"MultiplayerLANCreateBots_None", "MultiplayerLANCreateBots_Even",
		"MultiplayerLANCreateBots_PvsB", "MultiplayerLANCreateBots_Advanced"};

	s32 locClamp(s32 aValue, s32 aLow, s32 aHigh)
	{
		// std::clamp returns a reference to one of its arguments; returning by value here keeps
		// callers clear of references to dead parameters. aLow must not exceed aHigh.
		return std::clamp(aValue, aLow, aHigh);
	}
}

const char* PL_LanCreateBotsHandler::GetScreenName(s32 aBotMode)
{
	// HandleEvent also uses the null result as its range check, so a combo without a selection
	// (-1) switches nowhere.
	return aBotMode >= 0 && aBotMode < 4 ? locScreens[aBotMode] : nullptr;
}

PL_LanCreateBotsHandler::PL_LanCreateBotsHandler(const PL_FrontEndContext& aContext, s32 aBotMode)
	: QG_Handler(aContext.myManager, GetScreenName(aBotMode))
	, myGameText(aContext.myGameText)
	, myBotOptions(aContext.myBotOptions)
	, myBotMode(aBotMode)
{
}

std::u16string PL_LanCreateBotsHandler::PrivText(const char* aKey) const
{
	return PL_NetworkText::GameText(myGameText, aKey);
}

std::u16string PL_LanCreateBotsHandler::PrivDifficultyText(s32 aDifficulty) const
{
	const char* const keys[3] = {"myFrontEnd.myDifficultyEasy", "myFrontEnd.myDifficultyNormal", "myFrontEnd.myDifficultyHard"};
	// Out-of-range values go to the nearest end: -1 reads as easy, 7 as hard.
	return PrivText(keys[locClamp(aDifficulty, 0, 2)]);
}

bool PL_LanCreateBotsHandler::Activate()
{
	// Cleared before the lookup, so a failed activation leaves Update and HandleEvent refusing
	// instead of working with pointers from an earlier one.
	myHasWidgetsFlag = false;
	if (!Find(myGui, "myCombo_BotMode", myBotModeCombo) || !Find(myGui, "myButton_OK", myOkButton)
		|| !PrivFindFurtherWidgets())
		return false;
	myHasWidgetsFlag = true;
	// Selecting myBotMode also resets the combo after a switch, which had left it on the other
	// screen's mode.
	PL_MultiplayerCombo::Fill(myBotModeCombo,
		{PrivText("myMultiplayerFrontend.myBotModeNone"), PrivText("myMultiplayerFrontend.myBotModeAuto"),
			PrivText("myMultiplayerFrontend.myBotModePvsB"), PrivText("myMultiplayerFrontend.myBotModeAdvanced")},
		myBotMode);
	if (myBotOptions)
		PrivFill();
	return true;
}

bool PL_LanCreateBotsHandler::PrivSetBotMode()
{
	// Without options there is nothing to save, which counts as success.
	if (!myBotOptions)
		return true;
	PrivWriteOptions();
	myBotOptions->myBotMode = myBotMode;
	// The cast gives null when no container exists or it is of another class; the stored options
	// are then enough and the call succeeds.
	auto* container = dynamic_cast<PL_CAI_BotContainer*>(PL_AIPlayerContainer::ourInstance);
	if (container && container->HasBotOptions() && !container->ChangeBotOptions(*myBotOptions))
	{
		QC_ERROR("Failed to reload bot options!");
		return false;
	}
	return true;
}

bool PL_LanCreateBotsHandler::HandleEvent(QG_Event& anEvent)
{
	if (!myHasWidgetsFlag)
		return false;
	const u32 flags = anEvent.myFlags;
	if ((flags & QG_Event::FLAG_SELECTION_CHANGED) && anEvent.myWidgetId == myBotModeCombo->GetId())
	{
		const s32 mode = myBotModeCombo->GetSelectedIndex();
		// Choosing the current mode again does nothing. A switch leaves out PrivSetBotMode, so
		// this screen's unsaved choices are not stored.
		if (mode != myBotMode && GetScreenName(mode) && myManager)
		{
			myManager->DeactivateGui(GetGuiId());
			myManager->ActivateGui(Id(GetScreenName(mode)), QG_Event::NoGuiId());
			// Over the settings page, wherever that lies (over the online
			// screens' frame when hosting online).
			(void)myManager->RaiseGui(Id(GetScreenName(mode)));
			return true;
		}
	}
	if (!PrivHandleFurther(anEvent))
		return false;
	// Enter closes the screen only after the options were accepted, and only when no widget has
	// the focus.
	if ((flags & FLAG_ENTER) && (!myManager || !myManager->myFocusWidget))
	{
		if (!PrivSetBotMode())
			return false;
		if (myManager)
			myManager->DeactivateGui(GetGuiId());
		return true;
	}
	if ((flags & FLAG_ESCAPE) && (!myManager || !myManager->myFocusWidget))
	{
		// Taken out of the caller's event, so whoever reads it afterwards does not act on the same
		// Escape.
		anEvent.myFlags &= ~u32(FLAG_ESCAPE);
		if (myManager)
			myManager->DeactivateGui(GetGuiId());
		return true;
	}
	if ((flags & FLAG_ACTIVATED) && anEvent.myWidgetId == myOkButton->GetId())
		return PrivSetBotMode();
	return true;
}

// ---- None

PL_LanCreateBots_NoneHandler::PL_LanCreateBots_NoneHandler(const PL_FrontEndContext& aContext)
	: PL_LanCreateBotsScreen(aContext, TVNO_BotOptions::BOT_MODE_NONE)
{
}

// ---- Even teams

PL_LanCreateBots_EvenHandler::PL_LanCreateBots_EvenHandler(const PL_FrontEndContext& aContext)
	: PL_LanCreateBotsScreen(aContext, TVNO_BotOptions::BOT_MODE_EVEN_TEAMS)
{
}

bool PL_LanCreateBots_EvenHandler::PrivFindFurtherWidgets()
{
	return Find(myGui, "myCombo_MinimumPlayers", myMinimumPlayersCombo) && Find(myGui, "myCombo_BotDifficulty", myDifficultyCombo);
}

void PL_LanCreateBots_EvenHandler::PrivFill()
{
	const TVNO_BotOptions::AutoEvenTeamOptions& options = myBotOptions->myAutoEvenTeamOptions;
	PL_MultiplayerCombo::Fill(myMinimumPlayersCombo, PL_MultiplayerCombo::Numbers(1, 7), locClamp(options.myPlayersPerTeam, 1, 7) - 1);
	PL_MultiplayerCombo::Fill(myDifficultyCombo, {PrivDifficultyText(0), PrivDifficultyText(1), PrivDifficultyText(2)},
		locClamp(options.mySecondSetting, 0, 2));
}

void PL_LanCreateBots_EvenHandler::PrivWriteOptions()
{
	TVNO_BotOptions::AutoEvenTeamOptions& options = myBotOptions->myAutoEvenTeamOptions;
	options.myPlayersPerTeam = locClamp(myMinimumPlayersCombo->GetSelectedIndex(), 0, 6) + 1;
	options.mySecondSetting = locClamp(myDifficultyCombo->GetSelectedIndex(), 0, 2);
}

// ---- Players against bots

PL_LanCreateBots_PvsBHandler::PL_LanCreateBots_PvsBHandler(const PL_FrontEndContext& aContext)
	: PL_LanCreateBotsScreen(aContext, TVNO_BotOptions::BOT_MODE_PLAYERS_VS_BOTS)
{
}

bool PL_LanCreateBots_PvsBHandler::PrivFindFurtherWidgets()
{
	return Find(myGui, "myCombo_BotTeam", myBotTeamCombo) && Find(myGui, "myCombo_NumberOfBots", myNumberOfBotsCombo)
		&& Find(myGui, "myCombo_BotDifficulty", myDifficultyCombo);
}

void PL_LanCreateBots_PvsBHandler::PrivFill()
{
	const TVNO_BotOptions::PvsBOptions& options = myBotOptions->myPvsBOptions;
	const std::u16string team = PrivText("myMultiplayerFrontend.myTeamName");
	// Any non-zero flag shows the second team; PrivWriteOptions stores just 0 or 1.
	PL_MultiplayerCombo::Fill(myBotTeamCombo, {team + u" 1", team + u" 2"}, options.mySideFlag != 0 ? 1 : 0);
	PL_MultiplayerCombo::Fill(myNumberOfBotsCombo, PL_MultiplayerCombo::Numbers(1, 8), locClamp(options.myNumBots, 1, 8) - 1);
	PL_MultiplayerCombo::Fill(myDifficultyCombo, {PrivDifficultyText(0), PrivDifficultyText(1), PrivDifficultyText(2)},
		locClamp(options.myThirdSetting, 0, 2));
}

void PL_LanCreateBots_PvsBHandler::PrivWriteOptions()
{
	TVNO_BotOptions::PvsBOptions& options = myBotOptions->myPvsBOptions;
	options.mySideFlag = myBotTeamCombo->GetSelectedIndex() > 0 ? 1 : 0;
	options.myNumBots = locClamp(myNumberOfBotsCombo->GetSelectedIndex(), 0, 7) + 1;
	options.myThirdSetting = locClamp(myDifficultyCombo->GetSelectedIndex(), 0, 2);
}
