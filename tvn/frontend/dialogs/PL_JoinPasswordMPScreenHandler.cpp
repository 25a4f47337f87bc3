/*
 * Takes a typed password and starts a join by one of two routes. Activate resets the screen to the
 * LAN route, so SetOnlineJoin has to be called after the GUI is opened, or its flag and
 * continuation are lost. Update enables the join button only while there is text, HandleEvent
 * turns button and key events into Join, and Join copies the password and follows the chosen
 * route.
 */
#include "PL_JoinPasswordMPScreenHandler.h"

#include "PL_AppStateNavigator.h"
#include "PL_FrontEndWidgets.h"
#include "QG_Button.h"
#include "QG_EditableText.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "TVNO_GameSetup.h"

#include <algorithm>

PL_JoinPasswordMPScreenHandler* PL_JoinPasswordMPScreenHandler::ourInstance = nullptr;

namespace
{
	// The input takes 14 characters; the settings keep 15 and the end.
	constexpr s32 locPasswordInputLength = 14;

	// Copies up to 15 characters of aText and ends the field.
	void locCopyPassword(char16_t (&aField)[16], const char16_t* aText)
	{
		// A null text gives an empty field. A text of 20 characters fills indices 0 to 14, and the
		// end goes to index 15, the last of the 16.
		s32 i = 0;
		for (; aText && aText[i] && i < 15; ++i)
			aField[i] = aText[i];
		aField[i] = 0;
	}
}

PL_JoinPasswordMPScreenHandler::PL_JoinPasswordMPScreenHandler(const PL_FrontEndContext& aContext)
	: QG_Handler(aContext.myManager, "MP_Password")
	, myContext(aContext)
	, myJoinButtonId(PL_FrontEndWidgets::Id("JoinButton"))
	, myPasswordInputId(PL_FrontEndWidgets::Id("PasswordInput"))
{
	ourInstance = this;
}

PL_JoinPasswordMPScreenHandler::~PL_JoinPasswordMPScreenHandler()
{
	// The pointer is cleared only if it still names this handler, so destroying an older handler
	// leaves a newer one reachable.
	if (ourInstance == this)
		ourInstance = nullptr;
}

bool PL_JoinPasswordMPScreenHandler::Activate()
{
	if (!PL_FrontEndWidgets::Find(myGui, "PasswordInput", myPasswordInput) ||
		!PL_FrontEndWidgets::Find(myGui, "JoinButton", myJoinButton))
		return false;
	myPasswordInput->SetMaxLength(locPasswordInputLength);
	myPasswordInput->Clear();
	myPasswordInput->SetState(PL_FrontEndWidgets::STATE_NORMAL);
	(void)myManager->SetFocusWidget(myPasswordInput);
	myOnlineJoinFlag = false;
	myOnlineContinue = nullptr;
	return true;
}

bool PL_JoinPasswordMPScreenHandler::Deactivate()
{
	myOnlineJoinFlag = false;
	myOnlineContinue = nullptr;
	return true;
}

// Holds for the present showing and one Join: Activate, Deactivate and Join each reset the flag.
void PL_JoinPasswordMPScreenHandler::SetOnlineJoin(std::function<void(const char16_t*)> aContinue)
{
	myOnlineJoinFlag = true;
	myOnlineContinue = std::move(aContinue);
}

bool PL_JoinPasswordMPScreenHandler::Update()
{
	if (myPasswordInput && myJoinButton)
	{
		const char16_t* text = myPasswordInput->GetText();
		myJoinButton->SetState(text && *text ? PL_FrontEndWidgets::STATE_NORMAL : PL_FrontEndWidgets::STATE_DISABLED);
	}
	return true;
}

bool PL_JoinPasswordMPScreenHandler::HandleEvent(QG_Event& anEvent)
{
	const bool onJoinFlag = anEvent.myWidgetId == myJoinButtonId &&
		(anEvent.myFlags & (PL_FrontEndWidgets::FLAG_ACTIVATED | PL_FrontEndWidgets::FLAG_COMMITTED));
	// Enter typed inside the password input does not join; Enter and
	// Escape without a focus do.
	const bool noFocusFlag = !myManager->myFocusWidget;
	const u32 keys = noFocusFlag ? anEvent.myFlags & (PL_FrontEndWidgets::FLAG_ENTER | PL_FrontEndWidgets::FLAG_ESCAPE) : 0;
	// Only keys acted on here are cleared. While a widget has the focus, keys is 0 and the flags
	// stay as they came.
	anEvent.myFlags &= ~keys;
	// Joining is tested first, so Enter wins when both key flags are set.
	if (onJoinFlag || (keys & PL_FrontEndWidgets::FLAG_ENTER))
		Join();
	else if (keys & PL_FrontEndWidgets::FLAG_ESCAPE)
		(void)myManager->DeactivateGui(myGuiId);
	return true;
}

void PL_JoinPasswordMPScreenHandler::Join()
{
	if (myOnlineJoinFlag)
	{
		myOnlineJoinFlag = false;
		const char16_t* text = myPasswordInput ? myPasswordInput->GetText() : u"";
		if (myContext.myPlaySettings)
			locCopyPassword(myContext.myPlaySettings->myJoinPassword, text);
		// Moved into a local before the call: the continuation may close this screen, and
		// Deactivate then resets the member without destroying the function that is still running.
		if (auto proceed = std::move(myOnlineContinue))
			proceed(text ? text : u"");
		// This route does not close the screen or show "Connecting"; what follows is left to the
		// continuation.
		return;
	}
	(void)myManager->DeactivateGui(myGuiId);
	(void)myManager->ActivateGui(PL_FrontEndWidgets::Id("Connecting"), QG_Event::NoGuiId());
	// The GUI has been deactivated by now, so the input is looked up afresh by id instead of
	// through myPasswordInput. If it is not found, the stored password is empty.
	QG_Gui* gui = myManager->GetGuiById(myGuiId);
	QG_TextInput* input = gui ? gui->GetWidget<QG_TextInput>("PasswordInput", true) : nullptr;
	if (myContext.myPlaySettings)
		locCopyPassword(myContext.myPlaySettings->myJoinPassword, input ? input->GetText() : nullptr);
	// Posted last, so the play settings already hold the password when the event is set.
	if (myContext.myNavigator)
		myContext.myNavigator->SetEvent(EVENT_SET_PLAY_STATE);
}
