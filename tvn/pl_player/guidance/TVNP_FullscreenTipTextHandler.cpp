// TVNP_FullscreenTipTextHandler: the full-screen tip page (see the header).
#include "TVNP_FullscreenTipTextHandler.h"

#include "PLP_TextFormat.h"
#include "TVNP_ScreenWidget.h"

#include "Ice.h"
#include "PLCO_GameOptions.h"
#include "QG_CheckBox.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_TextLabel.h"
#include "QG_TextList.h"
#include "QG_Widget.h"

namespace
{
	// Fills a tip page from a settings node and ties its opening and closing to the view's pause
	// through optional callbacks, where an empty question counts as false and an empty action does
	// nothing. ShowTip stores the node and PrivRefresh draws it, at once if the page is active,
	// otherwise at the next Activate. HandleEvent writes the check box back to the options.
	bool locAnswer(const std::function<bool()>& aQuestion)
	{
		return aQuestion && aQuestion();
	}
	void locCall(const std::function<void()>& anAction)
	{
		if (anAction)
			anAction();
	}
}

TVNP_FullscreenTipTextHandler::TVNP_FullscreenTipTextHandler(QG_Manager* aManager, Links someLinks)
	: QG_Handler(aManager, ourGuiName)
	, myLinks(std::move(someLinks))
{
}

bool TVNP_FullscreenTipTextHandler::Activate()
{
	bool foundFlag = true;
	TVNP_FindScreenWidget(myGui, "myText_Heading", myHeading, foundFlag);
	TVNP_FindScreenWidget(myGui, "myTextList_Text", myText, foundFlag);
	TVNP_FindScreenWidget(myGui, "myPlate_Picture", myPicture, foundFlag);
	TVNP_FindScreenWidget(myGui, "myCheck_DisableToolTips", myDisableTips, foundFlag);
	// Leaves before any callback runs, so a failed activation neither frees the pointer nor starts
	// a pause.
	if (!foundFlag)
		return false;
	locCall(myLinks.myFreeCursor);
	if (!locAnswer(myLinks.myObjectiveBrowserActive))
		locCall(myLinks.myStartViewPause);
	PrivRefresh();
	locCall(myLinks.myClearModesAndCloseMenus);
	locCall(myLinks.myHideHelpBox);
	return true;
}

bool TVNP_FullscreenTipTextHandler::Deactivate()
{
	if (!locAnswer(myLinks.myObjectiveBrowserActive))
		locCall(myLinks.myEndViewPause);
	return true;
}

bool TVNP_FullscreenTipTextHandler::ShowTip(u32 aNameHash)
{
	const Ice* tips = myLinks.myTipTexts ? myLinks.myTipTexts() : nullptr;
	const Ice* tip = tips ? Ice::GetMemberHashed(tips, aNameHash) : nullptr;
	if (!tip)
		return false;
	// Only the pointer is kept, so the node must outlive its use here. The lookup comes first, so
	// an unknown hash leaves the current tip in place.
	myTip = tip;
	PrivRefresh();
	return true;
}

void TVNP_FullscreenTipTextHandler::PrivRefresh()
{
	// Lets ShowTip be called before the first activation, when the widgets are still null.
	if (!myGui || !myGui->myActiveFlag || !myHeading || !myText || !myPicture || !myDisableTips)
		return;
	// Everything is emptied first, so a tip without an image does not keep the picture of the one
	// before.
	myHeading->SetTextAndColor(u"", myHeading->GetTextColor());
	myText->Clear();
	myPicture->ClearImage();
	myPicture->SetPrefab("");
	const PLCO_GameOptions* options = myLinks.myOptions ? myLinks.myOptions() : nullptr;
	myDisableTips->SetChecked(options && options->myDisableHelpTipsFlag);
	if (!myTip)
		return;
	myHeading->SetTextAndColor(PLP_LocText(myTip, "myHeader").c_str(), myHeading->GetTextColor());
	(void)myText->AddItem(myText->GetTextColor(), 0, PLP_LocText(myTip, "myText").c_str());
	if (const char* image = Ice::GetMemberValue(myTip, "myImage", Ice::FAIL_SILENT))
		myPicture->SetPrefab(image);
}

bool TVNP_FullscreenTipTextHandler::HandleEvent(QG_Event& anEvent)
{
	if (locAnswer(myLinks.myPointerBusy))
		return true;
	locCall(myLinks.myCancelWorldMouseInput);
	// Only a taken press on the check box goes further; the return value is true either way.
	if (!myDisableTips || !(anEvent.myFlags & QG_Event::FLAG_PRESS_TAKEN) || anEvent.myWidgetId != myDisableTips->GetId())
		return true;
	if (PLCO_GameOptions* options = myLinks.myOptions ? myLinks.myOptions() : nullptr)
	{
		// The box's state is copied, not toggled, so option and box agree; saving is skipped when
		// there are no options.
		options->myDisableHelpTipsFlag = myDisableTips->IsChecked();
		locCall(myLinks.mySaveOptions);
	}
	return true;
}
