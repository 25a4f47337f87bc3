// TVNP_RequestHandler: the request screen (see the header).
#include "TVNP_RequestHandler.h"

#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QG_Button.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_MultiColumnTextList.h"
#include "QI_Time.h"
#include "TVNP_Request.h"

namespace
{
	// The index is the request type: Activate and HandleEvent use it for myButtons and pass it to
	// ChooseType, so an entry moved here would send another type.
	const char* const locRequestButtons[14] = { "myButton_Sorry", "myButton_ThankYou", "myButton_Attention", "myButton_ImGoingHere",
		"myButton_AdvanceHere", "myButton_DefendHere", "myButton_CeaseFire", "myButton_Artillery", "myButton_AntiAir",
		"myButton_GroundSupport", "myButton_AirSupport", "myButton_Repairs", "myButton_TAs", "myButton_WriteToPos" };
	// Two presses on one row within this time are a double click.
	constexpr f32 locDoubleClickSeconds = 0.5f;
}

// The model is kept by reference, so it must outlive this handler.
TVNP_RequestHandler::TVNP_RequestHandler(QG_Manager* aManager, TVNP_Request& aModel, Links someLinks)
	: QG_Handler(aManager, "Request")
	, myModel(aModel)
	, myLinks(std::move(someLinks))
{
}

TVNP_RequestHandler::~TVNP_RequestHandler() = default;

bool TVNP_RequestHandler::Activate()
{
	// The flag is set only once every widget is found, so after a failed activation the next one
	// looks them all up again.
	if (!myInitialisedFlag)
	{
		if (!myGui)
			return false;
		for (u32 type = 0; type < 14; ++type)
		{
			myButtons[type] = myGui->GetWidget<QG_Button>(locRequestButtons[type], false);
			if (!myButtons[type])
				return false;
		}
		myList = myGui->GetWidget<QG_MultiColumnTextList>("myMultiColumnTextList_TAs", false);
		if (!myList)
			return false;
		PrivFillList();
		myInitialisedFlag = true;
	}
	myListShownFlag = false;
	myList->SetState(QG_Widget::STATE_HIDDEN);
	return true;
}

// Each row carries its support id as item data, which HandleEvent reads back on a double click.
// Without the link the list stays empty and Activate still succeeds.
void TVNP_RequestHandler::PrivFillList()
{
	myList->Clear();
	if (!myLinks.myTeamTacticalAids)
		return;
	for (const TacticalAid& aid : myLinks.myTeamTacticalAids())
		(void)myList->AddItem(0, intptr_t(aid.mySupportId), (u" " + aid.myName).c_str());
}

bool TVNP_RequestHandler::Update()
{
	// HandleEvent only flips the flag; the widget follows here. The list is null until Activate
	// has found it.
	if (myList)
		myList->SetState(myListShownFlag ? QG_Widget::STATE_NORMAL : QG_Widget::STATE_HIDDEN);
	return true;
}

bool TVNP_RequestHandler::HandleEvent(QG_Event& anEvent)
{
	if (myLinks.myPointerBusy && myLinks.myPointerBusy())
		return true;
	if (myLinks.myCancelWorldMouseInput)
		myLinks.myCancelWorldMouseInput();
	if (myList && anEvent.myWidgetId == myList->GetId() && (anEvent.myFlags & (QG_Event::FLAG_BUTTON_DOWN | QG_Event::FLAG_SELECTION_CHANGED)))
	{
		const s32 row = myList->GetSelectedIndex();
		const f32 now = QI_Time::ourCurrentTime;
		// Row 2 pressed at 10.0 s and again at 10.4 s counts (0.4 <= 0.5); at 10.6 s it would
		// start a new pair. No selection (-1) never matches.
		if (row >= 0 && row == myLastRowPressed && now - myLastRowPressTime <= locDoubleClickSeconds)
		{
			myModel.SetSelectedTacticalAid(u32(myList->GetItemData(row)));
			myModel.ChooseType(TVNP_Request::TYPE_TACTICAL_AID);
			// Set before the call so that ChooseType can read the aid, and again so that it stays
			// selected whatever ChooseType did to it.
			myModel.SetSelectedTacticalAid(u32(myList->GetItemData(row)));
			// Forgetting the row keeps a quick third press from counting as another double click.
			myLastRowPressed = -1;
		}
		else
		{
			myLastRowPressed = row;
			myLastRowPressTime = now;
		}
	}
	else if (anEvent.myFlags & QG_Event::FLAG_PRESS_TAKEN)
	{
		for (u32 type = 0; type < 14; ++type)
		{
			if (!myButtons[type] || myButtons[type]->GetId() != anEvent.myWidgetId)
				continue;
			if (type == TVNP_Request::TYPE_TACTICAL_AID)
				myListShownFlag = !myListShownFlag;
			else
				myModel.ChooseType(type);
			break;
		}
	}
	// Goes through the manager because the model's SetMenuVisible(false) would drop the type being
	// placed.
	if (myModel.IsPlacingRequest() && myManager)
	{
		// The user now places the request with the mouse.
		(void)myManager->DeactivateGui(GetGuiId());
	}
	return true;
}
