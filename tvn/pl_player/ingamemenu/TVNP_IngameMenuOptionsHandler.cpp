/*
 * Adds three page buttons to the shared sidebar, each leading to one options page. The base
 * activation binds them, after which they are enabled or disabled by whether their page has a GUI.
 * A click switches the page and requests a refresh, and the next Update then marks the button of
 * the page shown.
 */
#include "TVNP_IngameMenuOptionsHandler.h"

#include "PLP_Player.h"
#include "PLP_TangibleUI.h"
#include "PLP_UIHandler.h"
#include "QG_Button.h"
#include "QG_Event.h"

#include <utility>

TVNP_IngameMenuOptionsHandler::TVNP_IngameMenuOptionsHandler(QG_Manager* aManager, PLP_Player& aView, const Ice* aTexts)
	: TVNP_IngameMenuBase(aManager, ourGuiName, aView, aTexts)
{
}

bool TVNP_IngameMenuOptionsHandler::LookUpOwnButtons()
{
	// Each lookup runs whatever the earlier ones gave, so all missing buttons are logged in one
	// go.
	bool foundFlag = FindButton("myButton_Controls", myControls);
	foundFlag = FindButton("myButton_Audio", myAudio) && foundFlag;
	return FindButton("myButton_Game", myGame) && foundFlag;
}

bool TVNP_IngameMenuOptionsHandler::Activate()
{
	// Must come first: it binds the three buttons that the loop below uses without a null check.
	if (!TVNP_IngameMenuBase::Activate())
		return false;
	for (auto [button, page] : { std::pair<QG_Button*, const char*>(myControls, "OptionsControlsBasic_WIP"),
			 std::pair<QG_Button*, const char*>(myAudio, "OptionsAudio"), std::pair<QG_Button*, const char*>(myGame, "OptionsGame") })
		button->SetState(HasGui(page) ? QG_Widget::STATE_NORMAL : QG_Widget::STATE_DISABLED);
	return true;
}

bool TVNP_IngameMenuOptionsHandler::HandleEvent(QG_Event& anEvent)
{
	// Direct fire owns the pointer.
	if (const PLP_TangibleUI* tangible = PLP_TangibleUI::GetCurrent(); tangible && tangible->GetPointerBusyFlag())
		return true;
	return TVNP_IngameMenuBase::HandleEvent(anEvent);
}

bool TVNP_IngameMenuOptionsHandler::HandleOwnEvent(QG_Event& anEvent)
{
	if (!(anEvent.myFlags & ourClickFlag))
		return false;
	const s32 id = anEvent.myWidgetId;
	// The base resumes on the action flag only; here a plain click on Resume is enough.
	if (id == mySidebar[BUTTON_RESUME]->GetId())
	{
		if (PLP_UIHandler* handler = myView.GetUIHandler())
			handler->ConsumeEscape();
		return true;
	}
	const char* page = id == myControls->GetId() ? "OptionsControlsBasic_WIP"
		: id == myAudio->GetId()                 ? "OptionsAudio"
		: id == myGame->GetId()                  ? "OptionsGame"
												 : nullptr;
	// Other clicks, such as those on the remaining sidebar buttons, go on to the base.
	if (!page)
		return false;
	(void)myView.SwitchIngameMenu(ourGuiName, page);
	SetRefresh(true);
	return true;
}

void TVNP_IngameMenuOptionsHandler::MarkOpenPages()
{
	if (myControls)
		myControls->mySelectedFlag = false;
	MarkWhileShown(myControls, "OptionsControlsBasic_WIP");
	// The controls button stands for two pages. The second is tested only when the first is not
	// shown, because MarkWhileShown overwrites the flag and would clear a mark already set.
	if (myControls && !myControls->mySelectedFlag)
		MarkWhileShown(myControls, "OptionsControlsAdvanced_WIP");
	MarkWhileShown(myAudio, "OptionsAudio");
	MarkWhileShown(myGame, "OptionsGame");
}
