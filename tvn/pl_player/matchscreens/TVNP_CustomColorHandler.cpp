// TVNP_CustomColorHandler: the custom colour dialog (see the header).
#include "TVNP_CustomColorHandler.h"

#include "TVNP_ScreenWidget.h"
#include "PLP_Player.h"
#include "PLP_TangibleUI.h"
#include "PLP_TextFormat.h"
#include "PLP_UIHandler.h"
#include "TVNP_VisualConfig.h"

#include "Ice.h"
#include "PLCO_GameOptions.h"
#include "PLCO_PlayerInfo.h"
#include "PLCO_PlayerInfoTable.h"
#include "QC_Hash.h"
#include "QG_Button.h"
#include "QG_CheckBox.h"
#include "QG_Event.h"
#include "QG_TextLabel.h"

#include <cstdio>

namespace
{
	constexpr s32 locObserverSlot = 255;
	constexpr s32 locNumPlayerSlots = 16;
}

TVNP_CustomColorHandler::TVNP_CustomColorHandler(QG_Manager* aManager, PLP_Player& aView, const Ice* aTextData)
	: QG_Handler(aManager, ourGuiName)
	, myView(aView)
	, myTextData(aTextData)
{
}

QG_CheckBox* TVNP_CustomColorHandler::GetCheckBox(s32 anIndex) const
{
	return anIndex >= 0 && anIndex < NUM_COLORS ? myCheckBoxes[anIndex] : nullptr;
}

QG_Widget* TVNP_CustomColorHandler::GetColorPlate(s32 anIndex) const
{
	return anIndex >= 0 && anIndex < NUM_COLORS ? myColorPlates[anIndex] : nullptr;
}

// The range test runs on the signed slot before the cast, since -1 as u32 would be 4294967295.
// Slot 16 gives null, while 15 and 255 go on to the table, whose answer can still be null, so
// callers test the result.
PLCO_PlayerInfo* TVNP_CustomColorHandler::PrivPlayer() const
{
	// -1 is no player; the players' slots and the observer record are.
	if (myPlayerSlot != locObserverSlot && (myPlayerSlot < 0 || myPlayerSlot >= locNumPlayerSlots))
		return nullptr;
	return myView.GetPlayerTable().GetPlayer(u32(myPlayerSlot));
}

// Fetches the widgets and paints the plates. foundFlag is shared by the lookups, so one miss makes
// the whole call fail and Activate leaves myWidgetsFoundFlag false.
bool TVNP_CustomColorHandler::PrivFindWidgets()
{
	bool foundFlag = true;
	const PLCO_GameOptions* options = myView.GetGameOptions();
	const TVNP_VisualConfig& colours = TVNP_VisualConfig::GetInstance();
	for (s32 n = 0; n < NUM_COLORS && foundFlag; ++n)
	{
		// NUM_COLORS is 8, so n stays a single digit: n = 3 gives "myCheck_ColorPicker003" and
		// "myPlate_Border03".
		char name[40];
		std::snprintf(name, sizeof(name), "myCheck_ColorPicker00%d", n);
		TVNP_FindScreenWidget(myGui, name, myCheckBoxes[n], foundFlag);
		std::snprintf(name, sizeof(name), "myPlate_Border0%d", n);
		TVNP_FindScreenWidget(myGui, name, myColorPlates[n], foundFlag);
		// Must come before the plate is written to below, because after a miss the pointer may be
		// null.
		if (!foundFlag)
			break;
		// The user's own colour n, else colour set n's highlight.
		const u32 stored = options ? options->myCustomColors[n] : 0u;
		// A stored value of 0 means the user has no colour of their own for this entry, so 0
		// itself cannot be used as a custom colour.
		myColorPlates[n]->myColor = stored != 0 ? stored : colours.myCustomColors[n].myHighlightColor;
	}
	if (!foundFlag)
		return false;
	TVNP_FindScreenWidget(myGui, "myPlate_ColorPickerBG", myBackground, foundFlag);
	TVNP_FindScreenWidget(myGui, "myTextLabel_ColorPickerHeader", myHeader, foundFlag);
	TVNP_FindScreenWidget(myGui, "myButton_ColorPickerOK", myOkButton, foundFlag);
	TVNP_FindScreenWidget(myGui, "myButton_ColorPickerCancel", myCancelButton, foundFlag);
	return foundFlag;
}

bool TVNP_CustomColorHandler::Activate()
{
	if (!myWidgetsFoundFlag)
		myWidgetsFoundFlag = PrivFindWidgets();
	if (!myWidgetsFoundFlag)
		return false;
	if (const PLCO_PlayerInfo* player = PrivPlayer())
	{
		const char16_t* title =
			Ice::GetMemberValueLocString(myTextData, "myTUIText.mySetCustomColorTitle", Ice::FAIL_SILENT);
		myHeader->SetText(PLP_FormatText(title ? title : u"%s", {PLP_TextArg(myView.GetDisplayName(u8(myPlayerSlot)))}).c_str());
		// Colour numbers start at 1 and box indices at 0: number 3 selects index 2. A number
		// outside 1 to 8 ticks nothing.
		const s32 number =
			TVNP_VisualConfig::GetInstance().GetCustomColor(myView.GetPlayerTable(), *player, myView.GetPlayerIndex());
		if (number > 0 && number <= NUM_COLORS)
		{
			mySelectedColor = number - 1;
			myCheckBoxes[mySelectedColor]->SetChecked(true);
		}
	}
	// The keys are the dialog's while it is open.
	if (PLP_UIHandler* handler = myView.GetUIHandler())
	{
		// Deactivate undoes both calls in reverse sense, so a change to one place needs the same
		// change in the other.
		handler->SetChatInputOpen(true);
		handler->SetPlayLayout(false);
	}
	return true;
}

bool TVNP_CustomColorHandler::Deactivate()
{
	// The null test matters when Activate failed and some boxes were not found. Unticking here
	// lets the next opening start with empty boxes, of which Activate ticks the player's.
	for (QG_CheckBox* box : myCheckBoxes)
		if (box)
			box->SetChecked(false);
	if (PLP_UIHandler* handler = myView.GetUIHandler())
	{
		handler->SetChatInputOpen(false);
		handler->SetPlayLayout(true);
	}
	return true;
}

void TVNP_CustomColorHandler::PrivClose()
{
	TVNP_CloseScreenGui(myManager, s32(QC_HashString(ourGuiName)));
}

bool TVNP_CustomColorHandler::HandleEvent(QG_Event& anEvent)
{
	const PLP_TangibleUI* tangible = PLP_TangibleUI::GetCurrent();
	// The widget test also guards the button and box pointers used below.
	if (!myWidgetsFoundFlag || (tangible && tangible->GetPointerBusyFlag()))
		return true;
	// Runs ahead of the press test, so an event without a press cancels the world's mouse input
	// too.
	myView.CancelWorldMouseInput();
	if (!(anEvent.myFlags & QG_Event::FLAG_PRESS_TAKEN))
		return true;
	const s32 id = anEvent.myWidgetId;
	if (id == myOkButton->GetId())
	{
		// Turns the box index back into a colour number: index 7 stores 8, and -1 stores 0, which
		// means no custom colour. Without a player nothing is stored, but the dialog still closes.
		if (PLCO_PlayerInfo* player = PrivPlayer())
			(void)TVNP_VisualConfig::GetInstance().SetCustomColor(myView.GetPlayerTable(), *player, mySelectedColor + 1);
		PrivClose();
		return true;
	}
	if (id == myCancelButton->GetId())
	{
		PrivClose();
		return true;
	}
	for (s32 n = 0; n < NUM_COLORS; ++n)
	{
		if (id != myCheckBoxes[n]->GetId())
			continue;
		// Makes the boxes exclusive. With box 2 ticked, a press on box 5 unticks 2 and selects 5,
		// and OK then stores 6.
		if (mySelectedColor >= 0 && mySelectedColor != n)
			myCheckBoxes[mySelectedColor]->SetChecked(false);
		// The box's own state decides: if the press left it unticked, the selection becomes -1 and
		// OK stores 0.
		mySelectedColor = myCheckBoxes[n]->IsChecked() ? n : -1;
	}
	return true;
}
