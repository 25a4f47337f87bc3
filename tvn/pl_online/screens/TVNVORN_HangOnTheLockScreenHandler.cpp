/*
 * Carries a player through waiting for a slot on a full server. AskToJoinQueue puts a yes/no
 * question whose answer comes back through OnQuestionResponseCookie; a yes runs JoinQueue and
 * shows the window. A press on the leave button asks a second question, and its yes runs
 * LeaveQueue. When a slot is reported, ReceiveSlotReservation hands the stored server and password
 * to the join function. SetLastJoinedServerDetails has to come before the question, because
 * JoinQueue does nothing without a stored server id.
 */
#include "TVNVORN_HangOnTheLockScreenHandler.h"

#include "Ice.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QG_Button.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QVH_Messaging.h"

TVNVORN_HangOnTheLockScreenHandler* TVNVORN_HangOnTheLockScreenHandler::ourInstance = nullptr;

namespace
{
	const char* const locGuiName = "VornholdLeaveQueue";
} // namespace

TVNVORN_HangOnTheLockScreenHandler::TVNVORN_HangOnTheLockScreenHandler(QG_Manager* aManager, const Ice* aTexts)
	: QG_Handler(aManager, locGuiName)
	, myTexts(aTexts)
{
	// Marks the handler as having no server from the start; an id of 0 would count as a real one
	// in the tests below.
	myServer.myServerId = NO_SERVER;
	ourInstance = this;
}

TVNVORN_HangOnTheLockScreenHandler::~TVNVORN_HangOnTheLockScreenHandler()
{
	// The messaging service and the question box can both still hold this object as their
	// listener, so both must let go before it dies.
	if (QVH_Messaging* messaging = QVH_Messaging::GetInstance())
		messaging->RemoveWaitForSlotListener(this);
	if (TVNVORN_GenericQuestion* questions = TVNVORN_GenericQuestion::GetInstance())
		questions->Withdraw(this);
	// Cleared only when it still points here, so a newer instance keeps its entry.
	if (ourInstance == this)
		ourInstance = nullptr;
}

const char16_t* TVNVORN_HangOnTheLockScreenHandler::PrivText(const char* aKey) const
{
	// A missing text becomes an empty string, so callers can pass the result on without a null
	// test.
	const char16_t* text = Ice::GetMemberValueLocString(myTexts, aKey, Ice::FAIL_SILENT);
	return text ? text : u"";
}

bool TVNVORN_HangOnTheLockScreenHandler::PrivInGroup()
{
	QVH_Messaging* messaging = QVH_Messaging::GetInstance();
	return messaging && messaging->HasGangMembers();
}

bool TVNVORN_HangOnTheLockScreenHandler::Activate()
{
	// The button is looked up until it is found once; later activations skip this. A missing
	// button makes Activate return false.
	if (!myReadyFlag && myGui)
	{
		myLeaveButton = myGui->GetWidget<QG_Button>("myButton_LeaveQueue", true);
		myReadyFlag = myLeaveButton != nullptr;
		if (!myReadyFlag)
			QC_LOG("Failed to find widget '%s'", "myButton_LeaveQueue");
	}
	Hide(true);
	return myReadyFlag;
}

void TVNVORN_HangOnTheLockScreenHandler::Hide(bool aHideFlag)
{
	// Before the button is found only the flag changes, and the widgets stay as they are.
	if (myReadyFlag && myGui)
		myGui->SetAllWidgetsState(aHideFlag ? QG_Widget::STATE_HIDDEN : QG_Widget::STATE_NORMAL);
	myHiddenFlag = aHideFlag;
}

bool TVNVORN_HangOnTheLockScreenHandler::HandleEvent(QG_Event& anEvent)
{
	// The press only asks. The place in the queue is kept until a yes arrives with
	// COOKIE_LEAVE_QUEUE.
	if (myLeaveButton && (anEvent.myFlags & QG_Event::FLAG_PRESS_TAKEN) && anEvent.myWidgetId == myLeaveButton->GetId())
		if (TVNVORN_GenericQuestion* questions = TVNVORN_GenericQuestion::GetInstance())
			questions->Ask(PrivText("myConnect.HangOnTheLockLeaveHeader"), PrivText("myConnect.HangOnTheLockLeaveMessage"),
				nullptr, TVNVORN_GenericQuestion::KIND_YES, TVNVORN_GenericQuestion::KIND_NONE,
				TVNVORN_GenericQuestion::KIND_NO, this, COOKIE_LEAVE_QUEUE, false);
	return true;
}

void TVNVORN_HangOnTheLockScreenHandler::SetPassword(const char16_t* aPassword)
{
	QC_LOG("TVNVORN_HangOnTheLockScreenHandler::SetPassword()");
	myPassword = aPassword ? aPassword : u"";
}

void TVNVORN_HangOnTheLockScreenHandler::SetLastJoinedServerDetails(const QVH_IServerTrackerListener::ServerInfo& aServer,
	const char16_t* aPassword)
{
	QC_LOG("TVNVORN_HangOnTheLockScreenHandler::SetLastJoinedServerDetails()");
	// The old queue must be left before myServer is overwritten, since LeaveQueue reads the old id
	// from it. With the same id the place is kept and only the details and password are refreshed.
	if (aServer.myServerId != myServer.myServerId)
		LeaveQueue();
	myServer = aServer;
	myPassword = aPassword ? aPassword : u"";
}

bool TVNVORN_HangOnTheLockScreenHandler::AskToJoinQueue()
{
	QC_LOG("TVNVORN_HangOnTheLockScreenHandler::AskToJoinQueue()");
	if (PrivInGroup())
	{
		QC_LOG("cannot join queue while in a group");
		return false;
	}
	TVNVORN_GenericQuestion* questions = TVNVORN_GenericQuestion::GetInstance();
	if (!questions)
		return false;
	questions->Ask(PrivText("myConnect.HangOnLockHeader"), PrivText("myConnect.HangOnLockMessage"), nullptr,
		TVNVORN_GenericQuestion::KIND_YES, TVNVORN_GenericQuestion::KIND_NONE, TVNVORN_GenericQuestion::KIND_NO, this,
		COOKIE_JOIN_QUEUE, false);
	return true;
}

void TVNVORN_HangOnTheLockScreenHandler::JoinQueue()
{
	QVH_Messaging* messaging = QVH_Messaging::GetInstance();
	if (!messaging || myServer.myServerId == NO_SERVER)
		return;
	// Taken off first so that a repeated JoinQueue does not add this listener a second time. It is
	// listening again before the request goes out, so an early answer is not missed.
	messaging->RemoveWaitForSlotListener(this);
	messaging->AddWaitForSlotListener(this);
	messaging->RequestDSQueueSpot(myServer.myServerId);
}

void TVNVORN_HangOnTheLockScreenHandler::LeaveQueue()
{
	if (myManager && !myManager->FindActiveGui(s32(QC_HashString(locGuiName))))
		(void)myManager->ActivateGui(s32(QC_HashString(locGuiName)), QG_Event::NoGuiId());
	Hide(true);
	QVH_Messaging* messaging = QVH_Messaging::GetInstance();
	if (messaging)
		messaging->RemoveWaitForSlotListener(this);
	if (myServer.myServerId != NO_SERVER)
	{
		if (messaging)
			messaging->LeaveDSQueue(myServer.myServerId);
		// Forgotten even when there is no messaging service to tell, so a late reservation for
		// that server is ignored.
		myServer.myServerId = NO_SERVER;
	}
}

void TVNVORN_HangOnTheLockScreenHandler::OnQuestionResponseCookie(s32 aKind, uintptr_t aCookie)
{
	QC_LOG("TVNVORN_HangOnTheLockScreenHandler::OnQuestionResponseCookie()");
	// Any other answer changes nothing: a refused join keeps the stored server, a refused leave
	// keeps the place.
	if (aKind != TVNVORN_GenericQuestion::KIND_YES)
		return;
	if (aCookie == COOKIE_JOIN_QUEUE)
	{
		JoinQueue();
		if (myManager && !myManager->FindActiveGui(s32(QC_HashString(locGuiName))))
			(void)myManager->ActivateGui(s32(QC_HashString(locGuiName)), QG_Event::NoGuiId());
		// Must follow the activation, because Activate itself ends by hiding the widgets.
		Hide(false);
	}
	else if (aCookie == COOKIE_LEAVE_QUEUE)
		LeaveQueue();
}

void TVNVORN_HangOnTheLockScreenHandler::ReceiveSlotReservation(u32 aServerId, u32 aReservation)
{
	// The NO_SERVER test is needed beside the comparison: after LeaveQueue the stored id is
	// 0xFFFFFFFF, and a report carrying that same id would otherwise match.
	if (aReservation == 0 || aServerId != myServer.myServerId || myServer.myServerId == NO_SERVER || PrivInGroup())
		return;
	// An unset join function is skipped, as calling an empty std::function throws.
	if (myJoin)
		(void)myJoin(myServer, aReservation, myPassword.c_str());
}
