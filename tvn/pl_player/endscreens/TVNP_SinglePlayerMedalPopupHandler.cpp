// TVNP_SinglePlayerMedalPopupHandler: one campaign medal (see the header).
#include "TVNP_SinglePlayerMedalPopupHandler.h"

#include "TVNP_ScreenWidget.h"

#include "QG_Button.h"
#include "QG_Event.h"
#include "QG_Manager.h"
#include "QG_TextLabel.h"
#include "QG_Widget.h"
#include "TVNO_Medal.h"

// Shows one medal whose record belongs to the opener. SetMedal only stores the pointer; Refresh
// reads the record and fills the widgets that Activate has found. The record must stay alive while
// it is set, because every later Refresh reads it again.
TVNP_SinglePlayerMedalPopupHandler::TVNP_SinglePlayerMedalPopupHandler(QG_Manager* aManager)
	: QG_Handler(aManager, ourGuiName)
{
}

void TVNP_SinglePlayerMedalPopupHandler::Refresh()
{
	// Activate calls this too, so its fill depends on the manager already listing the GUI as
	// active at that moment.
	if (!myManager || !myManager->FindActiveGui(myGuiId) || !myMedalPlate || !myNameLabel || !myInfoLabel)
		return;
	if (!myMedal)
	{
		myMedalPlate->ClearImage();
		myNameLabel->SetText(u"");
		myInfoLabel->SetText(u"");
		return;
	}
	// When the image cannot be set, the plate is cleared so that no earlier medal's picture stays
	// beside the new texts.
	if (!myMedalPlate->SetImage(myMedal->myImage.GetText()))
		myMedalPlate->ClearImage();
	myNameLabel->SetText(myMedal->myName.GetText());
	myInfoLabel->SetText(myMedal->myDescription.GetText());
}

bool TVNP_SinglePlayerMedalPopupHandler::Activate()
{
	bool foundFlag = true;
	TVNP_FindScreenWidget(myGui, "myButton_Close", myCloseButton, foundFlag);
	TVNP_FindScreenWidget(myGui, "myPlate_Medal", myMedalPlate, foundFlag);
	TVNP_FindScreenWidget(myGui, "myText_MedalName", myNameLabel, foundFlag);
	TVNP_FindScreenWidget(myGui, "myText_MedalInfo", myInfoLabel, foundFlag);
	if (!foundFlag)
		return false;
	Refresh();
	return true;
}

bool TVNP_SinglePlayerMedalPopupHandler::HandleEvent(QG_Event& anEvent)
{
	if (myCloseButton && (anEvent.myFlags & QG_Event::FLAG_PRESS_TAKEN) && anEvent.myWidgetId == myCloseButton->GetId())
		TVNP_CloseScreenGui(myManager, myGuiId);
	return true;
}
