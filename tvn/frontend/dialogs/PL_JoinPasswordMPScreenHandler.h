// PL_JoinPasswordMPScreenHandler: the password screen "MP_Password" of a
// protected server. Joining copies the typed password (at most 14
// characters) into the play settings and, for a LAN join, shows
// "Connecting" and posts "EVENT_SET_PLAY_STATE"; for a join through the
// online service (myOnlineJoinFlag, set by the online session after it
// opened the screen) the online session carries on. Escape closes it.
#pragma once

#include "PL_FrontEndContext.h"
#include "QG_Handler.h"

#include <functional>

class QG_Button;
class QG_TextInput;

class PL_JoinPasswordMPScreenHandler : public QG_Handler
{
public:
	explicit PL_JoinPasswordMPScreenHandler(const PL_FrontEndContext& aContext);
	~PL_JoinPasswordMPScreenHandler() override;

	static PL_JoinPasswordMPScreenHandler* GetInstance() { return ourInstance; }

	bool Activate() override;
	bool Deactivate() override;
	bool HandleEvent(QG_Event& anEvent) override;
	bool Update() override;

	// The online join: set after the online session opened the screen;
	// its continuation receives the password.
	void SetOnlineJoin(std::function<void(const char16_t* aPassword)> aContinue);
	bool IsOnlineJoin() const { return myOnlineJoinFlag; }

	void Join();

private:
	PL_FrontEndContext myContext;
	QG_TextInput* myPasswordInput = nullptr;
	QG_Button* myJoinButton = nullptr;
	s32 myJoinButtonId;
	s32 myPasswordInputId;
	bool myOnlineJoinFlag = false;
	std::function<void(const char16_t*)> myOnlineContinue;

	static PL_JoinPasswordMPScreenHandler* ourInstance;
};
