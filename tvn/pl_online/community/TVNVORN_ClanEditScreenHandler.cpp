/*
 * Copies a clan's motto, message of the day and homepage into three inputs and sends them back
 * together as one clan page. Activate finds the widgets but leaves the page hidden;
 * ReceiveClanInfo stores the clan, fills the inputs and then shows the page. Update and
 * HandleEvent both lead to PrivSend, which reads the inputs and adds the player of the week from
 * the stored clan. The tabs hand over to the other pages through the clan pop-up's instance.
 */
#include "TVNVORN_ClanEditScreenHandler.h"

#include "PLP_UIHandler.h"
#include "QC_Debug.h"
#include "QG_Button.h"
#include "QG_EditableText.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QVH_ClanPage.h"
#include "QVH_Messaging.h"
#include "TVNVORN_CommunityPage.h"
#include "TVNVORN_PlayerText.h"

TVNVORN_ClanEditScreenHandler* TVNVORN_ClanEditScreenHandler::ourInstance = nullptr;

TVNVORN_ClanEditScreenHandler::TVNVORN_ClanEditScreenHandler(QG_Manager* aManager, PLVORN_Client*, const Ice*, const Ice*)
	: QG_Handler(aManager, "VornholdClanEdit_WIP")
{
	ourInstance = this;
}

TVNVORN_ClanEditScreenHandler::~TVNVORN_ClanEditScreenHandler()
{
	// A newer instance may have put itself here since, so the pointer is cleared only if it is
	// still the own one.
	if (ourInstance == this)
		ourInstance = nullptr;
}

bool TVNVORN_ClanEditScreenHandler::PrivInit()
{
	if (myWidgetsFlag)
		return true;
	if (!myGui)
		return false;
	if (!TVNVORN_FindWidget(myGui, myMotto, "myTextInput_ClanMotto")
		|| !TVNVORN_FindWidget(myGui, myMessageOfTheDay, "myTextInput_Motd")
		|| !TVNVORN_FindWidget(myGui, myHomepage, "myTextInput_HomepageLink")
		|| !TVNVORN_FindWidget(myGui, myUpdateButton, "myButton_Update")
		|| !TVNVORN_FindWidget(myGui, myOverviewTab, "myTab_Overview") || !TVNVORN_FindWidget(myGui, myStatsTab, "myTab_Stats")
		|| !TVNVORN_FindWidget(myGui, myGuestbookTab, "myTab_Guestbook")
		|| !TVNVORN_FindWidget(myGui, myMatchesTab, "myTab_Matches"))
		return false;
	myMotto->SetMaxLength(MOTTO_LENGTH);
	myMessageOfTheDay->SetMaxLength(MOTTO_LENGTH);
	myHomepage->SetMaxLength(HOMEPAGE_LENGTH);
	// Set last, once every lookup has succeeded: the other methods test this one flag and then use
	// all eight pointers. After a failed lookup it stays false and the next Activate searches
	// again.
	myWidgetsFlag = true;
	return true;
}

bool TVNVORN_ClanEditScreenHandler::Activate()
{
	if (!PrivInit())
		return false;
	// Nothing to edit is there yet. ReceiveClanInfo shows the page once it has a clan.
	Hide(true);
	return true;
}

bool TVNVORN_ClanEditScreenHandler::Deactivate()
{
	TVNVORN_SetOnlineTextFlag(false);
	return true;
}

void TVNVORN_ClanEditScreenHandler::Hide(bool aHideFlag)
{
	TVNVORN_SetOnlineTextFlag(!aHideFlag);
	myHiddenFlag = aHideFlag;
	// The pop-up's Close deactivates the page's GUI before it hides the page.
	if (myWidgetsFlag && myGui)
		myGui->SetAllWidgetsState(aHideFlag ? QG_Widget::STATE_HIDDEN : QG_Widget::STATE_NORMAL);
}

void TVNVORN_ClanEditScreenHandler::ReceiveClanInfo(const TVNVORN_ClanPopUpScreenHandler::ClanInfo& aClan)
{
	// Stored even when the widgets are missing, since PrivSend and the inputs both work from this
	// copy.
	myClan = aClan;
	if (!myWidgetsFlag)
		return;
	// The service's texts are shown without markup, as everywhere else.
	myMotto->SetText(TVNVORN_PlayerText::Plain(myClan.myMotto.c_str()).c_str());
	myMessageOfTheDay->SetText(TVNVORN_PlayerText::Plain(myClan.myMessageOfTheDay.c_str()).c_str());
	myHomepage->SetText(TVNVORN_PlayerText::Plain(myClan.myHomepage.c_str()).c_str());
	Hide(false);
}

void TVNVORN_ClanEditScreenHandler::PrivSend()
{
	QVH_Messaging* messaging = QVH_Messaging::GetInstance();
	if (!messaging)
		return;
	QVH_ClanPage page;
	page.myMotto.Assign(TVNVORN_InputText(myMotto, HOMEPAGE_LENGTH).c_str());
	page.myMessageOfTheDay.Assign(TVNVORN_InputText(myMessageOfTheDay, HOMEPAGE_LENGTH).c_str());
	page.myHomepage.Assign(TVNVORN_InputText(myHomepage, HOMEPAGE_LENGTH).c_str());
	// The player of the week cannot be edited here but is part of the page sent, so the one last
	// received goes back with the texts; none is sent as 0.
	const TVNVORN_ClanPopUpScreenHandler::ClanMember* week = myClan.GetPlayerOfTheWeek();
	page.myPlayerOfTheWeek = week ? week->myProfileId : 0;
	messaging->UpdateClanPage(page);
}

bool TVNVORN_ClanEditScreenHandler::Update()
{
	// Return in any of the inputs (its commit state) sends.
	if (!myWidgetsFlag || myHiddenFlag)
		return true;
	if (TVNVORN_TakeReturn({myMotto, myMessageOfTheDay, myHomepage}))
		PrivSend();
	return true;
}

bool TVNVORN_ClanEditScreenHandler::HandleEvent(QG_Event& anEvent)
{
	if (!myWidgetsFlag || myHiddenFlag)
		return true;
	// Tab is handled before the buttons and ends the event, so it moves the focus and presses
	// nothing.
	if (anEvent.myFlags & QG_Event::FLAG_TAB)
	{
		TVNVORN_FocusNextInput(myManager, {myMotto, myMessageOfTheDay, myHomepage});
		return true;
	}
	TVNVORN_ClanPopUpScreenHandler* popUp = TVNVORN_ClanPopUpScreenHandler::GetInstance();
	if (TVNVORN_IsPressed(anEvent, myUpdateButton))
		PrivSend();
	else if (TVNVORN_IsPressed(anEvent, myOverviewTab) && popUp)
		popUp->ShowOverview();
	else if (TVNVORN_IsPressed(anEvent, myStatsTab) && popUp)
		popUp->ShowStats();
	else if (TVNVORN_IsPressed(anEvent, myGuestbookTab) && popUp)
		popUp->ShowGuestbook();
	else if (TVNVORN_IsPressed(anEvent, myMatchesTab) && popUp)
		popUp->ShowMatchLog();
	return true;
}
