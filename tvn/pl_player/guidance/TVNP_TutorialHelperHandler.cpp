// TVNP_TutorialHelperHandler: the tutorial overlay (see the header).
#include "TVNP_TutorialHelperHandler.h"

#include "PLP_TextFormat.h"
#include "TVNP_ScreenWidget.h"

#include "QG_Button.h"
#include "QG_Event.h"
#include "QG_Manager.h"
#include "QG_TextLabel.h"
#include "QG_Widget.h"

namespace
{
	// The position here is the element number ShowElement takes: 4 shows myPlate_PanUp.
	const char* const locHintNames[TVNP_TutorialHelperHandler::HINT_COUNT] = { "myPlate_MoveForward", "myPlate_MoveBackward",
		"myPlate_MoveLeft", "myPlate_MoveRight", "myPlate_PanUp", "myPlate_PanDown", "myPlate_PanLeft", "myPlate_PanRight" };
	// The first three share their index with locButtonActions. Finish, at index 3, has no action
	// and is handled apart in HandleEvent.
	const char* const locButtonNames[4] = { "myButton_Restart", "myButton_Skip", "myButton_Next", "myButton_Finish" };
	const u32 locButtonActions[3] = { TVNP_TutorialHelperHandler::ACTION_CLICKED_RESTART_LESSON,
		TVNP_TutorialHelperHandler::ACTION_CLICKED_SKIP_LESSON, TVNP_TutorialHelperHandler::ACTION_CLICKED_NEXT_LESSON };

	void locSetState(QG_Widget* aWidget, s32 aState)
	{
		if (aWidget)
			aWidget->SetState(aState);
	}
}

TVNP_TutorialHelperHandler::TVNP_TutorialHelperHandler(QG_Manager* aManager, Links someLinks)
	: QG_Handler(aManager, ourGuiName)
	, myLinks(std::move(someLinks))
{
}

bool TVNP_TutorialHelperHandler::Activate()
{
	if (myActivatedFlag)
		return true;
	// One flag runs through all the lookups. On failure myActivatedFlag stays false, so the next
	// activation binds again.
	bool foundFlag = true;
	for (s32 i = 0; i < HINT_COUNT; ++i)
		TVNP_FindScreenWidget(myGui, locHintNames[i], myHints[i], foundFlag);
	TVNP_FindScreenWidget(myGui, "myPlate_Message", myMessagePlate, foundFlag);
	TVNP_FindScreenWidget(myGui, "myText_Message", myMessage, foundFlag);
	for (s32 i = 0; i < 4; ++i)
		TVNP_FindScreenWidget(myGui, locButtonNames[i], myButtons[i], foundFlag);
	if (!foundFlag)
		return false;
	myActivatedFlag = true;
	HideAll();
	return true;
}

void TVNP_TutorialHelperHandler::HideAll()
{
	for (QG_Widget* hint : myHints)
		locSetState(hint, QG_Widget::STATE_HIDDEN);
	locSetState(myMessagePlate, QG_Widget::STATE_HIDDEN);
	locSetState(myMessage, QG_Widget::STATE_HIDDEN);
	for (QG_Button* button : myButtons)
		locSetState(button, QG_Widget::STATE_HIDDEN);
}

void TVNP_TutorialHelperHandler::ShowElement(s32 anElement)
{
	// Keeps a number from outside 0 to 12 from indexing past myHints or myButtons.
	if (anElement < 0 || anElement >= ELEMENT_COUNT)
		return;
	if (anElement < HINT_COUNT)
		locSetState(myHints[anElement], QG_Widget::STATE_NORMAL);
	else if (anElement == ELEMENT_MESSAGE)
	{
		locSetState(myMessagePlate, QG_Widget::STATE_NORMAL);
		locSetState(myMessage, QG_Widget::STATE_NORMAL);
	}
	else
		locSetState(myButtons[anElement - ELEMENT_MESSAGE - 1], QG_Widget::STATE_NORMAL);
}

void TVNP_TutorialHelperHandler::SetMessage(const char* aKey)
{
	// Asked for on each call, so the text comes from the mission running now. Without texts the
	// label keeps its old message.
	const Ice* strings = myLinks.myLocStrings ? myLinks.myLocStrings() : nullptr;
	if (!strings || !myMessage || !aKey)
		return;
	myMessage->SetText(PLP_LocText(strings, aKey).c_str());
}

bool TVNP_TutorialHelperHandler::HandleEvent(QG_Event& anEvent)
{
	// Past this test the button pointers are bound, so the id comparisons below need no null
	// checks.
	if (!myActivatedFlag || (myLinks.myPointerBusy && myLinks.myPointerBusy()))
		return true;
	// Comes before the press test, so events other than presses also cancel the world's mouse
	// input.
	if (myLinks.myCancelWorldMouseInput)
		myLinks.myCancelWorldMouseInput();
	if (!(anEvent.myFlags & QG_Event::FLAG_PRESS_TAKEN))
		return true;
	for (s32 i = 0; i < 3; ++i)
	{
		if (anEvent.myWidgetId == myButtons[i]->GetId())
		{
			if (myLinks.myPlayerAction)
				myLinks.myPlayerAction(locButtonActions[i]);
			return true;
		}
	}
	if (anEvent.myWidgetId != myButtons[3]->GetId())
		return true;
	// Finish goes in a fixed order: the GUIs close, the pause is lifted while the player is still
	// in the match, and the exit follows. The leave timer is armed last, as the fallback if the
	// exit gets no answer.
	if (myManager)
		(void)myManager->DeactivateAllGuis();
	if (myLinks.mySetPauseState)
		myLinks.mySetPauseState(false);
	if (myLinks.myExitGame)
		myLinks.myExitGame();
	if (myLinks.myArmMenuDelay)
		myLinks.myArmMenuDelay();
	return true;
}
