// TVNVORN_InstantMessageScreenHandler: one conversation with another
// profile: the recent lines ("HH:MM name: text"), an input field and a send
// button. Two windows: the online menus' ("VornholdIMDialog_WIP") and the
// one over a match ("VornholdIM_Ingame_WIP"); both keep their lines in the
// shared TVNVORN_InstantMessageHistory. The contacts screen opens a
// conversation (SetupConversation), hands received messages over
// (AddIncomingMessage) and closes the window; received messages are
// acknowledged (message 35) once, when the user sends, closes the window
// or (in game) it goes.
//
// Other players' names and texts are shown without markup or control
// characters. The heading is the label's template with "__RANKNAME__" and
// "__PROFILENAME__" filled for the partner. Main thread only.
#pragma once

#include "QC_Types.h"
#include "QG_Handler.h"
#include "QVH_InstantMessageListener.h"

#include <string>

class Ice;
class QG_Button;
class QG_TextInput;
class QG_TextLabel;
class QG_TextList;

class TVNVORN_InstantMessageScreenHandler : public QG_Handler
{
public:
	static constexpr s32 MAX_INPUT_LENGTH = 254;
	static constexpr size_t SENDER_NAME_LENGTH = 24;

	TVNVORN_InstantMessageScreenHandler(QG_Manager* aManager, const char* aGuiName, bool anInGameFlag);
	~TVNVORN_InstantMessageScreenHandler() override;

	// The online menus' window (false) or the one over a match (true).
	static TVNVORN_InstantMessageScreenHandler* GetInstance(bool anInGameFlag)
	{
		return ourInstances[anInGameFlag ? 1 : 0];
	}
	// "HH:MM" of aTime (seconds since 1970) in local time.
	static std::u16string FormatTime(s64 aTime);

	void SetupConversation(u32 aPartnerId);
	// Shows and stores the message; the window's position on the GUI stack
	// when it is active, else the activation's result.
	s32 AddIncomingMessage(const QVH_InstantMessageListener::InstantMessage& aMessage);
	void SendTypedMessage();
	void Close();
	u32 GetPartnerId() const { return myPartnerId; }
	bool IsInGame() const { return myInGameFlag; }

	bool Activate() override;
	bool Deactivate() override;
	bool HandleEvent(QG_Event& anEvent) override;
	bool Update() override;

private:
	bool PrivInit();
	void PrivShowLine(const std::u16string& aLine);

	QG_TextList* myOutput = nullptr;
	QG_TextInput* myInput = nullptr;
	QG_TextLabel* myHeading = nullptr;
	QG_Button* myCloseButton = nullptr;
	QG_Button* mySendButton = nullptr;
	u32 myPartnerId = 0;
	std::u16string mySenderName;
	std::u16string myHeadingTemplate;
	bool myInGameFlag;
	bool myWidgetsFoundFlag = false;

	static TVNVORN_InstantMessageScreenHandler* ourInstances[2];
};
