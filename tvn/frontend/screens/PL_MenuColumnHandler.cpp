/*
 * Common base for button-column menus. A derived menu passes in its button names and highlights,
 * gets the index of a pressed button from PrivPressedButton and answers with PrivSwitch.
 * Activation or a switch can set the refresh flag, and the next Update then marks the buttons
 * whose GUIs are active. myButtons runs parallel to myButtonNames, so one index serves both.
 */
#include "PL_MenuColumnHandler.h"

#include "PL_FrontEndWidgets.h"
#include "PL_ScreenSwitch.h"
#include "QC_StrConvert.h"
#include "QG_Button.h"
#include "QG_Event.h"
#include "QG_Manager.h"
#include "TVNO_SaveGameManager.h"

#include <cstring>

PL_MenuColumnHandler::PL_MenuColumnHandler(const PL_FrontEndContext& aContext, const char* aGuiName,
	std::vector<const char*> aButtons, std::vector<Highlight> aHighlights)
	: QG_Handler(aContext.myManager, aGuiName)
	, myContext(aContext)
	, myButtonNames(std::move(aButtons))
	, myHighlights(std::move(aHighlights))
{
}

bool PL_MenuColumnHandler::Activate()
{
	if (myHasWidgetsFlag)
	{
		myRefreshFlag = true;
		return true;
	}
	// Collected locally and moved over only when complete, so a failed lookup leaves myButtons
	// empty instead of half filled.
	std::vector<QG_Button*> buttons;
	for (const char* name : myButtonNames)
	{
		QG_Button* button = nullptr;
		if (!PL_FrontEndWidgets::Find(myGui, name, button))
			return false;
		buttons.push_back(button);
	}
	myButtons = std::move(buttons);
	// GetButton reads myButtons, so this must follow the move. A column without this button skips
	// the step.
	if (QG_Button* button = GetButton("myButton_Singleplayer"))
		button->SetState(PL_FrontEndWidgets::STATE_DISABLED);
	if (QG_Button* button = GetButton("myButton_Tutorial"))
		button->SetState(PL_FrontEndWidgets::STATE_DISABLED);
	myHasWidgetsFlag = true;
	myRefreshFlag = true;
	return true;
}

QG_Button* PL_MenuColumnHandler::GetButton(const char* aName) const
{
	// Bounded by the found buttons, not the names, so the result is null before the lookup.
	for (size_t i = 0; i < myButtons.size(); ++i)
		if (std::strcmp(myButtonNames[i], aName) == 0)
			return myButtons[i];
	return nullptr;
}

bool PL_MenuColumnHandler::Update()
{
	if (!myRefreshFlag || !myHasWidgetsFlag)
		return true;
	for (const Highlight& highlight : myHighlights)
	{
		QG_Button* button = GetButton(highlight.myButton);
		if (!button)
			continue;
		// One active GUI is enough: with "BrowseServers" closed and "Create_Multiplayer" open, the
		// local network button is selected. A null slot counts as inactive.
		bool activeFlag = false;
		for (const char* gui : highlight.myGuis)
			activeFlag = activeFlag || (gui && myManager->FindActiveGui(PL_FrontEndWidgets::Id(gui)));
		// Written for false as well, which clears the previous highlight.
		button->mySelectedFlag = activeFlag;
	}
	myRefreshFlag = false;
	return true;
}

s32 PL_MenuColumnHandler::PrivPressedButton(const QG_Event& anEvent) const
{
	if (!myHasWidgetsFlag || !(anEvent.myFlags & PL_FrontEndWidgets::FLAG_PRESSED))
		return -1;
	for (size_t i = 0; i < myButtons.size(); ++i)
		if (myButtons[i]->GetId() == anEvent.myWidgetId)
			return s32(i);
	return -1;
}

void PL_MenuColumnHandler::PrivSwitch(const char* aMainGuiName, const char* aSubGuiName, bool aRefreshFlag)
{
	if (myContext.mySwitch)
		myContext.mySwitch->SwitchGui(aMainGuiName, aSubGuiName);
	// Set after the switch, so the caller's choice overrides the true that Activate may have left
	// during it.
	myRefreshFlag = aRefreshFlag;
}

void PL_MenuColumnHandler::PrivRequestSinglePlayer()
{
	const std::u16string save = myContext.myCurrentSaveName ? myContext.myCurrentSaveName() : std::u16string();
	// An empty save name or no save manager also leads to the new campaign screen.
	const bool resumeFlag = !save.empty() && myContext.mySaveGames && myContext.mySaveGames->FindSaveGame(save.c_str());
	PrivSwitch("Menu_Singleplayer", resumeFlag ? "Singleplayer_ResumeCampaign" : "Singleplayer_StartNew", true);
}
