/*
 * Runs the main menu. The first activation looks up the widgets, writes the version line and
 * disables two buttons; each activation then picks the logo and opens the error dialog if an error
 * is waiting. HandleEvent compares the pressed widget's id with the buttons and starts a screen
 * switch, a navigator event or the exit question. myQuestionKind ties that question to its answer
 * in OnQuestionResponse.
 */
#include "PL_MainScreenHandler.h"

#include "Ice.h"
#include "PLCO_OptionList.h"
#include "PL_AppStateNavigator.h"
#include "PL_FrontEndWidgets.h"
#include "PL_ScreenSwitch.h"
#include "QC_Debug.h"
#include "QC_StrConvert.h"
#include "QF_File.h"
#include "QG_Button.h"
#include "QG_Event.h"
#include "QG_Manager.h"
#include "QG_TextLabel.h"

#include <cstdio>

namespace
{
	// The build, minor version and network protocol of the version line.
	constexpr s32 locBuild = 34;
	constexpr s32 locMinorVersion = 1;
	constexpr s32 locNetworkProtocol = 126;
	// Shown when the context supplies no myOnlineProtocolVersion function.
	constexpr s32 locDefaultOnlineProtocol = 134;
}

PL_MainScreenHandler::PL_MainScreenHandler(const PL_FrontEndContext& aContext)
	: QG_Handler(aContext.myManager, "Menu_Main")
	, myContext(aContext)
{
}

bool PL_MainScreenHandler::Activate()
{
	if (!myHasWidgetsFlag)
	{
		// One missing widget ends the activation with the flag still false, so HandleEvent ignores
		// events and the next activation repeats the lookups.
		if (!PL_FrontEndWidgets::Find(myGui, "myButton_Singleplayer", mySingleplayerButton) ||
			!PL_FrontEndWidgets::Find(myGui, "myButton_Multiplayer", myMultiplayerButton) ||
			!PL_FrontEndWidgets::Find(myGui, "myButton_Options", myOptionsButton) ||
			!PL_FrontEndWidgets::Find(myGui, "myButton_Tutorial", myTutorialButton) ||
			!PL_FrontEndWidgets::Find(myGui, "myButton_Credits", myCreditsButton) ||
			!PL_FrontEndWidgets::Find(myGui, "myButton_Exit", myExitButton) ||
			!PL_FrontEndWidgets::Find(myGui, "GameVersion", myVersionLabel) ||
			!PL_FrontEndWidgets::Find(myGui, "myPlate_TVNLOGO", myLogoPlate))
			return false;
		const s32 online = myContext.myOnlineProtocolVersion ? myContext.myOnlineProtocolVersion() : locDefaultOnlineProtocol;
		char line[128];
		// The minor version is padded to two digits, so 34 and 1 give "b34.01". The online version
		// is cut to its low 16 bits: 134 prints as 134, and 65670 would too.
		std::snprintf(line, sizeof(line), "Torvane Pressvane (b%d.%02d %d %d)", locBuild, locMinorVersion, locNetworkProtocol,
			int(u16(online)));
		(void)QC_Utf8ToWide(myVersionText, 128, line);
		QC_LOG("%s", line);
		myTutorialButton->SetState(PL_FrontEndWidgets::STATE_DISABLED);
		myVersionLabel->SetText(myVersionText);
		mySingleplayerButton->SetState(PL_FrontEndWidgets::STATE_DISABLED);
		myHasWidgetsFlag = true;
	}
	const char* logo = Ice::GetMemberValue(myContext.myRoot,
		QF_File::GetFileInfo("ironfall.dat") ? "myGuiMenuMainLogoSA" : "myGuiMenuMainLogo", Ice::FAIL_SILENT);
	(void)myLogoPlate->SetImage(logo);
	// Checked at each activation, so an error added while another screen was showing appears on
	// the return to this menu.
	if (myContext.myErrors && PLCO_OptionList::GetCurrent(myContext.myErrors))
	{
		myManager->SetGuiUpdateFlags();
		(void)myManager->ActivateGui(PL_FrontEndWidgets::Id("TvN_GenericErrorDialog"), QG_Event::NoGuiId());
	}
	return true;
}

bool PL_MainScreenHandler::HandleEvent(QG_Event& anEvent)
{
	// The flag is tested first because the button pointers used below are null until the lookups
	// succeed.
	if (!myHasWidgetsFlag || !(anEvent.myFlags & PL_FrontEndWidgets::FLAG_PRESSED))
		return true;
	const s32 widget = anEvent.myWidgetId;
	if (widget == myMultiplayerButton->GetId())
	{
		// The online login screen stands beside the menu once it exists.
		if (myContext.mySwitch)
			myContext.mySwitch->SwitchGui("Menu_Multiplayer", "New_TvN_Login_WIP");
	}
	else if (widget == myOptionsButton->GetId())
	{
		if (myContext.mySwitch)
			myContext.mySwitch->SwitchGui("Menu_Options", "OptionsControlsBasic_WIP");
	}
	else if (widget == myCreditsButton->GetId())
	{
		if (myContext.myNavigator)
			myContext.myNavigator->SetEvent(EVENT_SHOW_CREDITS);
	}
	else if (widget == myExitButton->GetId())
	{
		// Set before the question is asked, so that even an answer given during the call would
		// find it.
		myQuestionKind = 1;
		if (myContext.myQuestions)
			myContext.myQuestions->AskPopupBox(myContext.myGameText, "myExitConfirmation", TVNVORN_GenericQuestion::KIND_YES,
				TVNVORN_GenericQuestion::KIND_NONE, TVNVORN_GenericQuestion::KIND_NO, this, 0, false);
	}
	return true;
}

void PL_MainScreenHandler::OnQuestionResponse(s32 aKind)
{
	// A Yes counts only while the exit question is the one pending.
	if (aKind == TVNVORN_GenericQuestion::KIND_YES && myQuestionKind == 1)
	{
		QC_LOG("Exit app was confirmed by the user");
		if (myContext.myNavigator)
			myContext.myNavigator->SetEvent(EVENT_EXIT_APP);
	}
	// Any answer clears the kind, so after a No, a stray Yes does nothing until Exit is pressed
	// again.
	myQuestionKind = -1;
}
