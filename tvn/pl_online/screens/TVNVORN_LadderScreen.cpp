/*
 * Drives the paging, name search and button handling that the derived ladder pages share, leaving
 * the sending of requests and the content of rows to their overrides. RequestPage resets the page
 * and sends; each arriving row passes PrivAcceptPlace, and PrivEndPage sorts, selects and labels.
 * A name search adds a step before this: PrivGo starts it, PrivSearchMatch turns the match into a
 * page request, and PrivSearchEnd reports a miss. myRunningFlag covers both kinds of request, and
 * RequestPage and PrivGo do nothing while it is set.
 */
#include "TVNVORN_LadderScreen.h"

#include "Ice.h"
#include "PLVORN_Client.h"
#include "QC_Debug.h"
#include "QG_Button.h"
#include "QG_EditableText.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_MultiColumnTextList.h"
#include "QG_TextLabel.h"
#include "QVH_ServerTracker.h"
#include "TVNVORN_Template.h"
#include "TVNVORN_PlayerText.h"

#include <algorithm>
#include <string>

TVNVORN_LadderScreen::Opener TVNVORN_LadderScreen::ourClanOpener;
TVNVORN_LadderScreen::Opener TVNVORN_LadderScreen::ourProfileOpener;

void TVNVORN_LadderScreen::OpenClan(u32 aClanId)
{
	if (aClanId != 0 && ourClanOpener)
		ourClanOpener(aClanId);
}

void TVNVORN_LadderScreen::OpenProfile(u32 aProfileId)
{
	if (aProfileId != 0 && ourProfileOpener)
		ourProfileOpener(aProfileId);
}

std::u16string TVNVORN_LadderScreen::Number(s64 aValue)
{
	const std::string digits = std::to_string(aValue);
	return std::u16string(digits.begin(), digits.end());
}

std::u16string TVNVORN_LadderScreen::RankIcon(const PLVORN_Client* aSession, u32 aRank)
{
	const char* icon = aSession ? aSession->GetRankIcon(aRank) : nullptr;
	std::u16string text;
	// The cast to u8 keeps bytes above 127 from being sign-extended where char is signed: 0xE9
	// becomes 0x00E9, not 0xFFE9.
	for (const char* c = icon ? icon : ""; *c; ++c)
		text.push_back(char16_t(u8(*c)));
	return text;
}

// aPageTemplate is kept as a reference, so the caller's string must outlive the screen.
TVNVORN_LadderScreen::TVNVORN_LadderScreen(QG_Manager* aManager, PLVORN_Client* aSession, const Ice* aTexts,
	const Names& aNames, std::u16string& aPageTemplate)
	: QG_Handler(aManager, aNames.myGuiName)
	, mySession(aSession)
	, myTexts(aTexts)
	, myNames(aNames)
	, myPageTemplate(aPageTemplate)
{
}

TVNVORN_LadderScreen::~TVNVORN_LadderScreen() = default;

bool TVNVORN_LadderScreen::PrivPressed(const QG_Event& anEvent, const QG_Widget* aWidget)
{
	return aWidget && (anEvent.myFlags & QG_Event::FLAG_PRESS_TAKEN) && anEvent.myWidgetId == aWidget->GetId();
}

void TVNVORN_LadderScreen::PrivSetEnabled(QG_Widget* aWidget, bool anEnabledFlag)
{
	if (aWidget)
		aWidget->SetState(anEnabledFlag ? QG_Widget::STATE_NORMAL : QG_Widget::STATE_DISABLED);
}

bool TVNVORN_LadderScreen::PrivHasText(const QG_TextInput* anInput)
{
	return anInput && anInput->GetText() && *anInput->GetText();
}

std::u16string TVNVORN_LadderScreen::PrivCleanName(const char16_t* aText)
{
	return TVNVORN_PlayerText::Cell(aText);
}

const char16_t* TVNVORN_LadderScreen::PrivText(const char* aKey) const
{
	const char16_t* text = Ice::GetMemberValueLocString(myTexts, aKey, Ice::FAIL_SILENT);
	return text ? text : u"";
}

bool TVNVORN_LadderScreen::PrivTrackerExists() const
{
	return QVH_ServerTracker::GetInstance() != nullptr;
}

void TVNVORN_LadderScreen::PrivShowError(const char* aKey, std::initializer_list<TVNVORN_TemplateValue> aValues)
{
	const std::u16string text = TVNVORN_FillTemplate(PrivText(aKey), aValues);
	if (myErrorShower)
		myErrorShower(text);
	else if (mySession)
		mySession->ShowMessageText(text.c_str(), PLVORN_Client::MESSAGE_INFORMATION);
}

bool TVNVORN_LadderScreen::PrivInit()
{
	if (myWidgetsFlag)
		return true;
	if (!myGui)
		return false;
	myPlaceInput = myGui->GetWidget<QG_TextInput>("myTextInput_Position", false);
	myNameInput = myGui->GetWidget<QG_TextInput>(myNames.myNameInput, false);
	myGoButton = myGui->GetWidget<QG_Button>("myButton_Go", false);
	myTopButton = myGui->GetWidget<QG_Button>("myButton_Top100", false);
	myOwnButton = myGui->GetWidget<QG_Button>(myNames.myOwnButton, false);
	myPreviousButton = myGui->GetWidget<QG_Button>("myButton_PreviousPage", false);
	myNextButton = myGui->GetWidget<QG_Button>("myButton_NextPage", false);
	myViewButton = myGui->GetWidget<QG_Button>("myButton_ViewProfile", false);
	myPageLabel = myGui->GetWidget<QG_TextLabel>("myText_Page", false);
	myList = myGui->GetWidget<QG_MultiColumnTextList>("myMultiColumn_Ladder", false);
	// One missing widget fails the whole set: myWidgetsFlag stays clear, so HandleEvent and Update
	// do nothing and no null widget is used.
	if (!myPlaceInput || !myNameInput || !myGoButton || !myTopButton || !myOwnButton || !myPreviousButton || !myNextButton
		|| !myViewButton || !myPageLabel || !myList)
	{
		QC_LOG("fail on widgets");
		return false;
	}
	PrivSetColumns();
	// Saved before the label is emptied, and only while the shared string is empty, because
	// PrivEndPage later replaces the label's text with a filled one.
	if (myPageTemplate.empty() && myPageLabel->GetText())
		myPageTemplate = myPageLabel->GetText();
	myPageLabel->SetText(u"");
	// Eight digits give at most 99999999, which keeps the sum in PrivGo within a u32.
	myPlaceInput->SetMaxLength(8);
	myPlaceInput->SetNumericOnly();
	myNameInput->SetMaxLength(s32(myNames.myNameLimit));
	myWidgetsFlag = true;
	return true;
}

bool TVNVORN_LadderScreen::Activate()
{
	if (!PrivInit())
		return false;
	Hide(true);
	return true;
}

void TVNVORN_LadderScreen::Hide(bool aHideFlag)
{
	// The GUI is activated before the widgets are shown, since Activate hides them all through
	// Hide(true).
	if (!aHideFlag && myManager && !myManager->FindActiveGui(myGuiId))
		(void)myManager->ActivateGui(myGuiId, QG_Event::NoGuiId());
	if (myWidgetsFlag && myGui)
		myGui->SetAllWidgetsState(aHideFlag ? QG_Widget::STATE_HIDDEN : QG_Widget::STATE_NORMAL);
	myHiddenFlag = aHideFlag;
	if (!aHideFlag && myWidgetsFlag)
		PrivOnShown();
	else if (aHideFlag)
		PrivOnHidden();
}

void TVNVORN_LadderScreen::RequestPage(u32 aPlace, u32 anId)
{
	if (myRunningFlag)
		return;
	PrivForgetPage();
	myLowest = NO_PLACE;
	myHighest = 0;
	myRowsReceived = 0;
	if (!PrivTrackerExists())
		return;
	// Taken back when sending fails, as no page end would then clear it and the buttons would stay
	// disabled.
	myRunningFlag = true;
	if (!PrivSend(aPlace, anId))
		myRunningFlag = false;
}

bool TVNVORN_LadderScreen::PrivAcceptPlace(u32 aPlace, u32 aTotal)
{
	if (myRowsReceived >= PAGE_PLACES)
		return false;
	// Rows may arrive in any order: places 203, 201 and 202 give the range 201 to 203. NO_PLACE is
	// the largest u32, so a real place replaces it as lowest.
	++myRowsReceived;
	myLowest = std::min(myLowest, aPlace);
	myHighest = std::max(myHighest, aPlace);
	myTotal = aTotal;
	return true;
}

void TVNVORN_LadderScreen::PrivEndPage()
{
	myRunningFlag = false;
	myList->SortByColumn(0, false);
	// An id asked for wins over a place and is searched row by row. A place is counted from the
	// lowest: on a page from 201, place 250 is row 49, which relies on the sorting above and on
	// places without gaps.
	s32 chosen = -1;
	if (myRequestedId != 0)
	{
		for (s32 row = 0; row < myList->GetItemCount() && chosen < 0; ++row)
			if (PrivRowId(row) == myRequestedId)
				chosen = row;
		if (chosen < 0)
			PrivMissingRow();
	}
	else if (PrivPlaceSelects(myRequestedPlace) && myLowest != NO_PLACE && myRequestedPlace >= myLowest)
		chosen = s32(myRequestedPlace - myLowest);
	if (chosen >= 0 && chosen < myList->GetItemCount() && myList->IsItemEnabled(chosen))
	{
		(void)myList->SetSelectedIndex(chosen);
		// Scrolls to twelve rows above the chosen one: row 49 gives 37, row 5 gives 0.
		myList->SetScrollPosition(std::max(0, chosen - 12));
		PrivOnChosen(chosen);
	}
	PrivAfterPage();
	// Lowest plus highest is twice the middle place, so dividing by 200 gives the page index: 201
	// to 300 gives 501 / 200 = 2, shown as page 3. Without rows both count as 0, shown as page 1.
	const u32 lowest = myLowest == NO_PLACE ? 0 : myLowest;
	const std::u16string page = TVNVORN_LadderScreen::Number(s64((lowest + myHighest) / 200 + 1));
	const std::u16string pages = TVNVORN_LadderScreen::Number(s64(myTotal / PAGE_PLACES + 1));
	myPageLabel->SetText(
		TVNVORN_FillTemplate(myPageTemplate.c_str(), {{u"__PAGENUM__", page.c_str()}, {u"__TOTALPAGES__", pages.c_str()}})
			.c_str());
	PrivAfterLabel((lowest + myHighest) / 200);
	myRequestedPlace = 0;
	myRequestedId = 0;
}

void TVNVORN_LadderScreen::PrivSearchMatch(u32 anId)
{
	// A search asks for one; any further match is beyond what was asked.
	if (!mySearchingFlag || myMatchFoundFlag)
		return;
	myMatchFoundFlag = true;
	myRequestedPlace = 0;
	myRequestedId = anId;
	// The search still holds the running flag, and RequestPage would return at once with it set.
	myRunningFlag = false;
	PrivOnMatch();
	RequestPage(0, anId);
}

void TVNVORN_LadderScreen::PrivSearchEnd(const char* aNotFoundKey)
{
	if (!mySearchingFlag)
		return;
	mySearchingFlag = false;
	// After a match the running flag belongs to the page request and must stay as it is.
	if (myMatchFoundFlag)
		return;
	myRunningFlag = false;
	PrivShowError(aNotFoundKey);
}

void TVNVORN_LadderScreen::PrivGo()
{
	if (myRunningFlag)
		return;
	if (PrivHasText(myPlaceInput))
	{
		u32 place = 0;
		// A typed place wins over a typed name. Digits are read up to the first other character,
		// so 0250 gives 250.
		for (const char16_t* at = myPlaceInput->GetText(); *at >= u'0' && *at <= u'9'; ++at)
			place = place * 10 + u32(*at - u'0');
		myRequestedPlace = place;
		myRequestedId = 0;
		RequestPage(place, 0);
	}
	else if (PrivHasText(myNameInput))
	{
		// The search counts as a request, so the buttons are disabled and no page can be asked for
		// until it matches or ends.
		myRunningFlag = true;
		mySearchingFlag = true;
		myMatchFoundFlag = false;
		PrivStartSearch(std::u16string(myNameInput->GetText()).substr(0, myNames.myNameLimit));
	}
	else
		PrivNoSearch();
}

void TVNVORN_LadderScreen::PrivClick(s32 aRow)
{
	if (aRow < 0)
		return;
	// The click is recorded under the row's id, not its index. The list click hook runs for both
	// clicks of a pair, before the row opens.
	const bool twice = myClicks.Click(PrivRowId(aRow));
	PrivOnListClick(aRow);
	if (twice)
		PrivOpenRow(aRow);
}

bool TVNVORN_LadderScreen::HandleEvent(QG_Event& anEvent)
{
	if (!myWidgetsFlag || myHiddenFlag)
		return true;
	if (PrivHandleOwnEvent(anEvent))
		return true;
	if ((anEvent.myFlags & QG_Event::FLAG_TAB) && myManager)
	{
		const bool inPlace = myManager->IsFocusWidget(myPlaceInput);
		(void)myManager->SetFocusWidget(inPlace ? static_cast<QG_Widget*>(myNameInput) : myPlaceInput);
		return true;
	}
	if (myNames.myGoOnReturnFlag && (anEvent.myFlags & QG_Event::FLAG_ENTER)
		&& (anEvent.myWidgetId == myPlaceInput->GetId() || anEvent.myWidgetId == myNameInput->GetId()))
	{
		PrivGo();
		return true;
	}
	if (PrivPressed(anEvent, myNextButton))
	{
		myRequestedPlace = 0;
		myRequestedId = 0;
		RequestPage((myLowest == NO_PLACE ? 0 : myLowest) + PAGE_PLACES, 0);
	}
	else if (PrivPressed(anEvent, myPreviousButton))
	{
		const u32 lowest = myLowest == NO_PLACE ? 0 : myLowest;
		// Stops at 0 instead of wrapping below it: from 201 it asks for 101, from 60 for 0.
		RequestPage(lowest < PAGE_PLACES ? 0 : lowest - PAGE_PLACES, 0);
	}
	else if (PrivPressed(anEvent, myOwnButton))
	{
		myRequestedPlace = 0;
		myRequestedId = PrivOwnId();
		RequestPage(0, myRequestedId);
	}
	else if (PrivPressed(anEvent, myTopButton))
		RequestPage(1, 0);
	else if (PrivPressed(anEvent, myGoButton))
		PrivGo();
	else if (PrivPressed(anEvent, myNameInput))
		myPlaceInput->Clear();
	else if (PrivPressed(anEvent, myPlaceInput))
		myNameInput->Clear();
	else if (PrivPressed(anEvent, myViewButton))
	{
		if (myList->GetSelectedIndex() >= 0)
			PrivOpenRow(myList->GetSelectedIndex());
	}
	else if (anEvent.myWidgetId == myList->GetId() && (anEvent.myFlags & QG_Event::FLAG_BUTTON_DOWN)
		&& !(anEvent.myFlags & QG_Event::FLAG_PRESS_TAKEN))
		PrivClick(myList->GetSelectedIndex());
	return true;
}

bool TVNVORN_LadderScreen::Update()
{
	if (myHiddenFlag || !myWidgetsFlag || !PrivTrackerExists())
		return true;
	PrivBeforeButtons();
	if (myRunningFlag)
	{
		// myViewButton is left out, so this loop does not disable it during a request.
		for (QG_Button* button : {myGoButton, myTopButton, myOwnButton, myPreviousButton, myNextButton})
			PrivSetEnabled(button, false);
		return true;
	}
	PrivUpdateButtons();
	return true;
}
