/*
 * Runs one pass over a list of texts as a small state machine driven by Update. While downloading,
 * Update requests the text at myFetchIndex, ReceiveData fills it and RequestComplete moves on to
 * the next; after the last one the phase changes to showing. Update then shows the text at
 * myShownIndex, and HandleEvent advances that index on an accept. Every end of a pass goes through
 * PrivFinish, which clears myRunningFlag and so makes later callbacks harmless to the pass.
 */
#include "TVNVORN_LicenceScreenHandler.h"

#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QG_Button.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_TextList.h"
#include "QVH_Clock.h"
#include "TVNVORN_Connecting.h"
#include "TVNVORN_DownloadedText.h"
#include "TVNVORN_ILicenceListener.h"

#include <algorithm>
#include <cstring>

namespace
{
	const char* const locConnectingGui = "New_LoggingIn";

	// Keeps the low byte of each character, so addresses must be plain ASCII: U+0141 would come
	// out as 0x41, the letter A.
	std::string locNarrow(const std::u16string& aText)
	{
		std::string narrow;
		narrow.reserve(aText.size());
		for (const char16_t character : aText)
			narrow.push_back(char(character));
		return narrow;
	}
}

TVNVORN_LicenceScreenHandler* TVNVORN_LicenceScreenHandler::ourInstance = nullptr;

TVNVORN_LicenceScreenHandler::TVNVORN_LicenceScreenHandler(QG_Manager* aManager)
	: QG_Handler(aManager, "Licence_WIP")
	, myRequester(QN_NetRequester::Create())
{
	ourInstance = this;
}

TVNVORN_LicenceScreenHandler::~TVNVORN_LicenceScreenHandler()
{
	if (myRequester)
	{
		// Unregistered before Destroy, so that the requester holds no pointer to this object once
		// it is gone.
		QN_NetRequester::RemoveHandler(myRequester, this);
		QN_NetRequester::Destroy();
	}
	if (ourInstance == this)
		ourInstance = nullptr;
}

u32 TVNVORN_LicenceScreenHandler::GetReceivedCount(u32 anIndex) const
{
	return anIndex < myDocuments.size() ? myDocuments[anIndex]->myReceivedCount : 0;
}

// All or nothing: if one widget is missing, all three pointers are cleared. Other methods
// therefore test a single pointer and then use the other widgets too.
bool TVNVORN_LicenceScreenHandler::PrivFindWidgets()
{
	myTextList = myGui ? myGui->GetWidget<QG_TextList>("myTextList_Licence", false) : nullptr;
	myAcceptButton = myGui ? myGui->GetWidget<QG_Button>("myButton_Accept", false) : nullptr;
	myDeclineButton = myGui ? myGui->GetWidget<QG_Button>("myButton_Decline", false) : nullptr;
	if (myTextList && myAcceptButton && myDeclineButton)
		return true;
	PrivForgetWidgets();
	return false;
}

void TVNVORN_LicenceScreenHandler::PrivForgetWidgets()
{
	myTextList = nullptr;
	myAcceptButton = nullptr;
	myDeclineButton = nullptr;
}

bool TVNVORN_LicenceScreenHandler::Activate()
{
	if (!PrivFindWidgets())
		return false;
	myTextList->Clear();
	Hide(true);
	return true;
}

void TVNVORN_LicenceScreenHandler::Hide(bool aHideFlag)
{
	// Showing sets every widget to normal, both buttons included, so a caller that wants Accept
	// disabled must do that afterwards.
	if (myGui)
		myGui->SetAllWidgetsState(aHideFlag ? QG_Widget::STATE_HIDDEN : QG_Widget::STATE_NORMAL);
}

void TVNVORN_LicenceScreenHandler::Start(
	TVNVORN_ILicenceListener* aListener, const std::vector<std::u16string>& anAddresses, const char16_t* aConnectingText)
{
	// The download of an earlier pass ends with it.
	if (myRequester)
		QN_NetRequester::RemoveHandler(myRequester, this);
	// The listener of a pass still running is replaced without hearing a result.
	myListener = aListener;
	myDocuments.clear();
	for (const std::u16string& address : anAddresses)
	{
		myDocuments.push_back(std::make_unique<Document>());
		myDocuments.back()->myAddress = address;
	}
	myFetchIndex = 0;
	myShownIndex = 0;
	myPhase = PHASE_DOWNLOADING;
	myStartSeconds = QVH_Clock::Get().GetSeconds();
	// Set before the widget check below, because PrivFinish does nothing, and tells no listener,
	// unless a pass is running.
	myRunningFlag = true;
	if (myManager && !myManager->FindActiveGui(GetGuiId()))
		(void)myManager->ActivateGui(GetGuiId(), QG_Event::NoGuiId());
	else if (!myTextList && myGui && PrivFindWidgets())
	{
		// Active, but its widgets were forgotten at a failed download.
		myTextList->Clear();
		Hide(true);
	}
	if (!myTextList)
	{
		// Without its widgets the screen cannot show a text.
		PrivFinish(TVNVORN_ILicenceListener::RESULT_DOWNLOAD_FAILED);
		return;
	}
	if (aConnectingText && TVNVORN_Connecting::GetInstance() && myManager)
	{
		(void)myManager->ActivateGui(s32(QC_HashString(locConnectingGui)), QG_Event::NoGuiId());
		TVNVORN_Connecting::GetInstance()->SetText(aConnectingText);
	}
	// No answer before a text shows; a hidden screen keeps its buttons
	// hidden meanwhile.
	for (QG_Button* button : {myAcceptButton, myDeclineButton})
		if (button->GetState() != QG_Widget::STATE_HIDDEN)
			button->SetState(QG_Widget::STATE_DISABLED);
	// With no texts there is nothing to fetch, and the downloading branch of Update would index an
	// empty vector. The next Update finds 0 >= 0 and reports the pass as accepted.
	if (myDocuments.empty())
		myPhase = PHASE_SHOWING;
}

bool TVNVORN_LicenceScreenHandler::Update()
{
	if (!myRunningFlag || !myTextList)
		return true;
	if (myPhase == PHASE_DOWNLOADING)
	{
		// The index is in range here: RequestComplete leaves the downloading phase as soon as
		// myFetchIndex reaches the number of texts.
		Document& document = *myDocuments[myFetchIndex];
		if (!document.myRequestedFlag)
		{
			// Set before the call, so that later updates do not request the same text again.
			document.myRequestedFlag = true;
			if (!QN_NetRequester::Get(locNarrow(document.myAddress).c_str(), myRequester, this, 0))
			{
				// No requester: the text never comes.
				RequestFailed(-1);
				return true;
			}
		}
		// The time runs from Start and covers all downloads together, not each one. It is not
		// checked while texts are shown, so reading has no limit.
		if (QVH_Clock::Get().GetSeconds() - myStartSeconds > TIME_LIMIT_SECONDS)
		{
			if (myManager)
				(void)myManager->DeactivateGui(GetGuiId());
			PrivDeactivateConnecting();
			PrivFinish(TVNVORN_ILicenceListener::RESULT_TIMED_OUT);
		}
		return true;
	}
	// Reached only by a pass without texts, since HandleEvent finishes the pass itself when the
	// last text is accepted.
	if (myShownIndex >= myDocuments.size())
	{
		PrivFinish(TVNVORN_ILicenceListener::RESULT_ACCEPTED);
		return true;
	}
	Document& document = *myDocuments[myShownIndex];
	if (!document.myShownFlag)
		PrivShowDocument(document);
	else if (myAcceptButton->GetState() == QG_Widget::STATE_DISABLED && myTextList->IsScrolledToBottom())
		myAcceptButton->SetState(QG_Widget::STATE_NORMAL);
	return true;
}

void TVNVORN_LicenceScreenHandler::PrivShowDocument(Document& aDocument)
{
	// Update calls this once for each text; from then on it only watches the scroll position.
	aDocument.myShownFlag = true;
	myTextList->Clear();
	const std::u16string text = TVNVORN_DecodeDownloadedText(aDocument.myBytes, aDocument.myReceivedCount);
	(void)myTextList->AddItem(0xFFFFFFFFu, 0, text.c_str());
	// Back to the top, so that the position left by the previous text does not count as having
	// read this one.
	myTextList->SetScrollPosition(0);
	Hide(false);
	// Must follow Hide(false), which has just set Accept to normal. Update enables it once the
	// list is at its bottom.
	myAcceptButton->SetState(QG_Widget::STATE_DISABLED);
	myDeclineButton->SetState(QG_Widget::STATE_NORMAL);
	PrivDeactivateConnecting();
}

bool TVNVORN_LicenceScreenHandler::HandleEvent(QG_Event& anEvent)
{
	if (!myRunningFlag || !myAcceptButton || myPhase != PHASE_SHOWING
		|| !(anEvent.myFlags & QG_Event::FLAG_PRESS_TAKEN))
		return true;
	if (anEvent.myWidgetId == myAcceptButton->GetId() && myAcceptButton->GetState() == QG_Widget::STATE_NORMAL)
	{
		// With two texts, the first accept moves the index from 0 to 1 and disables Accept until
		// the second text, shown by the next Update, is scrolled through; the second accept makes
		// it 2 and ends the pass.
		++myShownIndex;
		if (myShownIndex >= myDocuments.size())
			PrivFinish(TVNVORN_ILicenceListener::RESULT_ACCEPTED);
		else
			myAcceptButton->SetState(QG_Widget::STATE_DISABLED);
	}
	else if (anEvent.myWidgetId == myDeclineButton->GetId() && myDeclineButton->GetState() == QG_Widget::STATE_NORMAL)
		PrivFinish(TVNVORN_ILicenceListener::RESULT_DECLINED);
	return true;
}

bool TVNVORN_LicenceScreenHandler::ReceiveData(const void* aData, s32 aByteCount, s64 /*aTotalLength*/)
{
	// Data outside a pass is ignored, and a count of zero or less never reaches the unsigned cast
	// below.
	if (!myRunningFlag || myFetchIndex >= myDocuments.size() || !aData || aByteCount <= 0)
		return true;
	Document& document = *myDocuments[myFetchIndex];
	// With 65000 bytes held and 1000 arriving, room is 536 and only those are copied. Once the
	// text is full, room is 0 and further data changes nothing.
	const u32 room = DOCUMENT_CAPACITY - document.myReceivedCount;
	const u32 taken = std::min(room, u32(aByteCount));
	std::memcpy(document.myBytes + document.myReceivedCount, aData, taken);
	document.myReceivedCount += taken;
	return true;
}

void TVNVORN_LicenceScreenHandler::RequestFailed(s32 /*aCode*/)
{
	QC_LOG("Failed to get license data from server.");
	// The pass ends here: nothing of it runs on widgets it forgot.
	PrivForgetWidgets();
	PrivFinish(TVNVORN_ILicenceListener::RESULT_DOWNLOAD_FAILED);
}

void TVNVORN_LicenceScreenHandler::RequestComplete()
{
	if (!myRunningFlag || myPhase != PHASE_DOWNLOADING)
		return;
	// Only the index moves here; the next Update sends the request for the following text.
	++myFetchIndex;
	if (myFetchIndex >= myDocuments.size())
		myPhase = PHASE_SHOWING;
}

void TVNVORN_LicenceScreenHandler::PrivFinish(u32 aResult)
{
	if (!myRunningFlag)
		return;
	// Cleared first, so that a second call returns above and the listener hears one result. The
	// listener comes last: the callers touch no state of the pass after it, so it may call Start
	// from inside LicenceResult.
	myRunningFlag = false;
	if (myRequester)
		QN_NetRequester::RemoveHandler(myRequester, this);
	if (myListener)
		myListener->LicenceResult(aResult);
}

void TVNVORN_LicenceScreenHandler::PrivDeactivateConnecting()
{
	if (myManager)
		(void)myManager->DeactivateGui(s32(QC_HashString(locConnectingGui)));
}
