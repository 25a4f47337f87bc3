/*
 * Lists the game actions that the basic page leaves out, one binding button per line, and hands
 * all key capture to myBinder. The constructor picks the actions, the first activation that finds
 * the list builds the lines, and each activation passes the buttons to the binder again. Clicks on
 * lines arrive through the PrivOnButton callback, while HandleEvent deals with page switches and
 * the defaults button.
 */
#include "PL_OptionsControlsAdvancedHandler.h"

#include "PL_FrontEndContext.h"
#include "PL_FrontEndWidgets.h"
#include "PL_OptionsControlsBasicHandler.h"
#include "PL_OptionsPages.h"

#include "Ice.h"
#include "PLCO_ControllerOptions.h"
#include "PLCO_GameActions.h"
#include "QG_Button.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_OptionList.h"

#include <cwctype>
#include <string>

using namespace PL_FrontEndWidgets;

PL_OptionsControlsAdvancedHandler::PL_OptionsControlsAdvancedHandler(const PL_FrontEndContext& aContext)
	: QG_Handler(aContext.myManager, "OptionsControlsAdvanced_WIP")
	, myContext(aContext)
	, myBinder(aContext.myManager, aContext.myCursor)
{
	myOffered.Reserve(PLCO_GameActions::COUNT);
	myLineButtons.Reserve(64);
	myLineActions.Reserve(64);
	const s32* basic = PL_OptionsControlsBasicHandler::GetBindingActions();
	for (s32 action = 0; action < PLCO_GameActions::COUNT; ++action)
	{
		// Keeps an action off this page if the basic page binds it, so that the same action is not
		// offered twice.
		bool basicFlag = false;
		for (s32 i = 0; i < PL_OptionsControlsBasicHandler::BINDING_COUNT; ++i)
			basicFlag = basicFlag || basic[i] == action;
		if (!basicFlag)
			myOffered.Add(action);
	}
}

void PL_OptionsControlsAdvancedHandler::PrivOnButton(QG_Button* aButton, void*)
{
	myBinder.HandleClicked(aButton);
}

// myLineButtons and myLineActions grow together, so one index names the same line in both. The
// binder's Setup depends on this, which is why a line without a button adds to neither.
void PL_OptionsControlsAdvancedHandler::PrivBuildList(const Ice* aTexts)
{
	PLCO_ControllerOptions* options = myContext.myControllerOptions;
	myList->Clear();
	(void)myLineButtons.SetSize(0);
	(void)myLineActions.SetSize(0);
	if (!options)
		return;
	for (s32 action : myOffered)
	{
		const PLCO_ControllerOptions::Action* entry = options->FindActionById(action);
		const char16_t* name = entry ? static_cast<const char16_t*>(entry->myLocName) : nullptr;
		if (!name || !name[0])
			continue;
		std::u16string label(name);
		for (char16_t& c : label)
			c = char16_t(std::towupper(wint_t(c)));
		// An action without a mapping still gets its line, with an empty text, so that the player
		// can bind it.
		const PLCO_ControllerOptions::Mapping* mapping = options->FindMapping(action);
		const std::u16string text = mapping ? PL_KeyBinder::MakeText(*mapping, aTexts) : std::u16string();
		QG_Button* button = myList->AddButton(label.c_str(), text.c_str(), this, nullptr,
			&PL_OptionsControlsAdvancedHandler::PrivOnButton);
		if (!button)
			continue;
		myLineButtons.Add(button);
		myLineActions.Add(action);
	}
}

bool PL_OptionsControlsAdvancedHandler::Activate()
{
	(void)Find(myGui, "myButton_Mouse", myMouseButton);
	(void)Find(myGui, "myButton_Camera", myCameraButton);
	(void)Find(myGui, "myOptionList", myList);
	const Ice* texts = Ice::GetMember(myContext.myGameText, "myOptions", Ice::FAIL_SILENT);
	// The flag stays set while the list widget is not found, so a later activation tries again.
	// Once built, the lines are kept and only the binder's Setup runs anew.
	if (myList && myBuildFlag)
	{
		PrivBuildList(texts);
		myBuildFlag = false;
	}
	myBinder.Setup(texts, myContext.myControllerOptions, myLineButtons.begin(), myLineActions.begin(),
		myLineButtons.Count());
	return true;
}

bool PL_OptionsControlsAdvancedHandler::HandleEvent(QG_Event& anEvent)
{
	if (myBinder.TakePageEvent(myContext, anEvent, myMouseButton, myCameraButton))
		return true;
	if ((anEvent.myFlags & FLAG_ACTIVATED) && anEvent.myWidgetId == Id("myButton_Default"))
		PL_OptionsPages::Ask(myContext, "myResetDefaults", this);
	return true;
}

bool PL_OptionsControlsAdvancedHandler::Update()
{
	myBinder.Update();
	return true;
}

void PL_OptionsControlsAdvancedHandler::OnQuestionResponse(s32 aKind)
{
	if (aKind != TVNVORN_GenericQuestion::KIND_YES || !myContext.myControllerOptions)
		return;
	// Passes just the actions that have a line. The binder does not see the mappings change, so
	// its button texts must be rewritten afterwards.
	myContext.myControllerOptions->SetDefaultActionMappings(myLineActions.begin(), myLineActions.Count(), false, true);
	myBinder.SetButtonTexts();
}

bool PL_OptionsControlsAdvancedHandler::Deactivate()
{
	// Comes before the save so that a running capture is ended, with its old binding kept, before
	// the profile is written.
	myBinder.Deactivate();
	if (myContext.mySaveProfile)
		(void)myContext.mySaveProfile();
	return true;
}
