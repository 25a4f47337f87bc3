// TVNVORN_HangOnTheLockScreenHandler: the server queue (GUI
// "VornholdLeaveQueue", one button "myButton_LeaveQueue"). It keeps the
// server the player last tried to join and the password used, asks whether
// to wait for a slot on it when it is full, tells the service that the
// player waits (message 131) or leaves (133), and joins the server with the
// slot's reservation as its cookie when the service reports one (132).
//
// The stored server id is also the queue marker: NO_SERVER means that no
// queue is to be left, so leaving twice sends 133 once. A join of another
// server leaves the old queue first. Neither asking nor a slot answer is
// taken while the player is in a group. Made by the session with its
// screens (GetInstance while it lives). Main thread only.
#pragma once

#include "QC_Types.h"
#include "QG_Handler.h"
#include "QG_TabView.h"
#include "QVH_IServerTrackerListener.h"
#include "QVH_IWaitForSlotListener.h"
#include "TVNVORN_GenericQuestion.h"

#include <functional>
#include <string>

class Ice;
class QG_Button;

class TVNVORN_HangOnTheLockScreenHandler : public QG_Handler,
										   public QG_IHideableScreen,
										   public TVNVORN_GenericQuestion::GenericQuestionListener,
										   public QVH_IWaitForSlotListener
{
public:
	static constexpr u32 NO_SERVER = 0xFFFFFFFF;
	enum : uintptr_t
	{
		COOKIE_JOIN_QUEUE = 0,
		COOKIE_LEAVE_QUEUE = 1,
	};
	// How the slot's join is made (the session's): the server, the slot's
	// reservation and the password.
	using JoinFunction =
		std::function<bool(const QVH_IServerTrackerListener::ServerInfo& aServer, u32 aCookie, const char16_t* aPassword)>;

	// aTexts: the online texts (the session's "myVornholdText").
	TVNVORN_HangOnTheLockScreenHandler(QG_Manager* aManager, const Ice* aTexts);
	~TVNVORN_HangOnTheLockScreenHandler() override;

	static TVNVORN_HangOnTheLockScreenHandler* GetInstance() { return ourInstance; }
	void SetJoinFunction(JoinFunction aJoin) { myJoin = std::move(aJoin); }

	void SetPassword(const char16_t* aPassword);
	void SetLastJoinedServerDetails(const QVH_IServerTrackerListener::ServerInfo& aServer, const char16_t* aPassword);
	// False (logged) when the player may not queue now.
	bool AskToJoinQueue();
	void JoinQueue();
	void LeaveQueue();
	u32 GetQueuedServerId() const { return myServer.myServerId; }
	const std::u16string& GetPassword() const { return myPassword; }
	bool IsHidden() const { return myHiddenFlag; }

	bool Activate() override;
	bool Deactivate() override { return true; }
	bool HandleEvent(QG_Event& anEvent) override;
	bool Update() override { return true; }
	// QG_IHideableScreen
	void Hide(bool aHideFlag) override;
	// TVNVORN_GenericQuestion::GenericQuestionListener
	void OnQuestionResponse(s32 aKind) override { (void)aKind; }
	void OnQuestionResponseCookie(s32 aKind, uintptr_t aCookie) override;
	// QVH_IWaitForSlotListener
	void ReceiveSlotReservation(u32 aServerId, u32 aReservation) override;

private:
	const char16_t* PrivText(const char* aKey) const;
	static bool PrivInGroup();

	const Ice* myTexts;
	bool myReadyFlag = false;
	bool myHiddenFlag = true;
	QG_Button* myLeaveButton = nullptr;
	QVH_IServerTrackerListener::ServerInfo myServer;
	std::u16string myPassword;
	JoinFunction myJoin;

	static TVNVORN_HangOnTheLockScreenHandler* ourInstance;
};
