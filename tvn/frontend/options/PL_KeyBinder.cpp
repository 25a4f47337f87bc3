/*
 * Lets the player rebind the actions behind a page's buttons. A click starts a capture, which
 * switches the action's mapping off and hides the pointer. Update then polls the keyboard and the
 * mouse until an input can be bound, and PrivBind stores it. SetButtonTexts rewrites the captions
 * and looks for another action on the same input; if it finds one it raises the popup, and a later
 * Update carries out the answer in PrivTakeAnswer. Setup must come first, as it supplies the
 * options and the buttons the rest works on.
 */
#include "PL_KeyBinder.h"

#include "PL_FrontEndWidgets.h"
#include "PL_OptionsControlsPopupHandler.h"
#include "PL_OptionsPages.h"

#include "Ice.h"
#include "PLP_Cursor.h"
#include "PLP_UIHandler.h"
#include "QC_Debug.h"
#include "QG_Button.h"
#include "QG_Event.h"
#include "QG_Manager.h"
#include "QI_Input.h"
#include "QI_InputDevice.h"

#include <cstdio>
#include <utility>

using namespace PL_FrontEndWidgets;

namespace
{
	using BinderOptions = PLCO_ControllerOptions;

	enum : s32
	{
		locBinderKeyEscape = 1,
		locBinderMouseWheelAxis = 2,
		// Buttons 0 and 1 click the page; the capture takes the others.
		locBinderFirstCapturedMouseButton = 2,
	};

	// Decides which of two captured keys is stored first. The codes are tested directly, so left
	// and right variants need their own entries.
	bool locBinderIsModifier(s32 aKey)
	{
		return aKey == 29 || aKey == 42 || aKey == 54 || aKey == 56 || aKey == 157 || aKey == 184;
	}

	// Looks the device indexes up when constructed, so each user gets the current ones. Negative
	// means no such device, and callers test for that before comparing with a mapping's device.
	struct locBinderDevices
	{
		s32 myPad = -1;
		s32 myKeyboard = -1;
		s32 myMouse = -1;
		locBinderDevices() { BinderOptions::FindDevices(myPad, myKeyboard, myMouse); }
	};

	// Null for a negative index as well as without an input system, so callers need one test only.
	QI_InputDevice* locBinderDevice(s32 anIndex)
	{
		QI_Input* input = QI_Input::GetInstance();
		return input && anIndex >= 0 ? input->GetDevice(anIndex) : nullptr;
	}

	// A missing text gives an empty string, so callers can append to it or take its c_str without
	// a test.
	std::u16string locBinderText(const Ice* aTexts, const char* aKey)
	{
		const char16_t* text = Ice::GetMemberValueLocString(aTexts, aKey, Ice::FAIL_SILENT);
		return text ? std::u16string(text) : std::u16string();
	}

	std::u16string locBinderWiden(const char* aText)
	{
		std::u16string out;
		// The cast to u8 stops a signed char from being sign-extended: byte 0xE9 becomes 0x00E9,
		// not 0xFFE9.
		for (const char* c = aText; c && *c; ++c)
			out.push_back(char16_t(u8(*c)));
		return out;
	}

	// The key's display name; its file name when the device has none.
	std::u16string locBinderKeyName(const QI_InputDevice* aKeyboard, s32 aCode)
	{
		// Code 0 is no key (a binding taken away by a conflict).
	const QI_InputButton* key = aKeyboard && aCode != 0 ? aKeyboard->GetButton(aCode) : nullptr;
		if (!key)
			return {};
		if (key->myName[0])
			return key->myName;
		return locBinderWiden(QI_Input::GetKeyName(aCode));
	}

	// Keyboard inputs must be buttons, mouse inputs may be buttons or axes, and the control must
	// exist on the device. Any other device, the pad included, is refused.
	bool locBinderInputIsValid(const BinderOptions::Input& anInput, s32 aKeyboard, s32 aMouse)
	{
		const QI_InputDevice* device = locBinderDevice(anInput.myDevice);
		if (!device)
			return false;
		if (anInput.myDevice == aKeyboard)
			return anInput.myKind == BinderOptions::KIND_BUTTON_DOWN && device->GetButton(anInput.myInput);
		if (anInput.myDevice != aMouse)
			return false;
		if (anInput.myKind == BinderOptions::KIND_BUTTON_DOWN)
			return device->GetButton(anInput.myInput) != nullptr;
		if (anInput.myKind == BinderOptions::KIND_AXIS_NEGATIVE || anInput.myKind == BinderOptions::KIND_AXIS_POSITIVE)
			return device->GetAxis(anInput.myInput) != nullptr;
		return false;
	}
}

PL_KeyBinder::PL_KeyBinder(QG_Manager* aManager, PLP_Cursor* aCursor)
	: myManager(aManager)
	, myCursor(aCursor)
{
	myButtons.Reserve(64);
	myActions.Reserve(64);
}

// The caption for a mapping, empty when it cannot be named. Two inputs are accepted only if both
// are on the keyboard; a mouse binding has exactly one.
std::u16string PL_KeyBinder::MakeText(const PLCO_ControllerOptions::Mapping& aMapping, const Ice* aTexts)
{
	const locBinderDevices devices;
	const s32 keyboard = devices.myKeyboard;
	const s32 mouse = devices.myMouse;
	if (aMapping.myInputCount < 1 || aMapping.myInputCount > 2)
		return {};
	const BinderOptions::Input& first = aMapping.myInputs[0];
	if (first.myDevice == keyboard && keyboard >= 0)
	{
		const QI_InputDevice* device = locBinderDevice(keyboard);
		if (aMapping.myInputCount == 1)
			return locBinderKeyName(device, first.myInput);
		const BinderOptions::Input& second = aMapping.myInputs[1];
		if (second.myDevice != keyboard)
			return {};
		const std::u16string a = locBinderKeyName(device, first.myInput);
		const std::u16string b = locBinderKeyName(device, second.myInput);
		// One unnamed key empties the whole caption, so half a combination such as "A+" is never
		// shown.
		return a.empty() || b.empty() ? std::u16string() : a + u"+" + b;
	}
	if (first.myDevice != mouse || mouse < 0 || aMapping.myInputCount != 1 || !locBinderInputIsValid(first, keyboard, mouse))
		return {};
	// The axis kinds are handled before the number is printed, because for them myInput is an axis
	// index and would read as a button number.
	if (first.myKind == BinderOptions::KIND_AXIS_NEGATIVE)
		return locBinderText(aTexts, "MouseWheelDown");
	if (first.myKind == BinderOptions::KIND_AXIS_POSITIVE)
		return locBinderText(aTexts, "MouseWheelUp");
	char number[16];
	// The raw index is shown, so button 2 gives the localized word followed by " 2". Sixteen bytes
	// hold the space, a sign, ten digits and the terminator.
	std::snprintf(number, sizeof(number), " %d", first.myInput);
	return locBinderText(aTexts, "MouseButton") + locBinderWiden(number);
}

// Tells whether a mapping can take part in a conflict. A first input of 0 fails, so actions left
// without a key do not clash with each other.
bool PL_KeyBinder::PrivIsValid(const PLCO_ControllerOptions::Mapping& aMapping)
{
	const locBinderDevices devices;
	const s32 keyboard = devices.myKeyboard;
	const s32 mouse = devices.myMouse;
	if (aMapping.myInputCount < 1 || aMapping.myInputCount > 2 || aMapping.myInputs[0].myInput == 0)
		return false;
	for (u32 i = 0; i < aMapping.myInputCount; ++i)
		if (!locBinderInputIsValid(aMapping.myInputs[i], keyboard, mouse))
			return false;
	return true;
}

// The order of the keys counts, and a single key does not match a pair that contains it. The
// second input is compared by code alone, as PrivBind puts both keys on one device.
bool PL_KeyBinder::PrivSameBinding(const PLCO_ControllerOptions::Mapping& aFirst, const PLCO_ControllerOptions::Mapping& aSecond)
{
	const BinderOptions::Input& a = aFirst.myInputs[0];
	const BinderOptions::Input& b = aSecond.myInputs[0];
	if (aFirst.myInputCount != aSecond.myInputCount || a.myKind != b.myKind || a.myInput != b.myInput || a.myDevice != b.myDevice)
		return false;
	return aFirst.myInputCount < 2 || aFirst.myInputs[1].myInput == aSecond.myInputs[1].myInput;
}

// True if the player already refused to change this pair, in either order, and the binding is
// still the one refused. A new binding on the pair brings the question back. Only aFirst is
// compared, since the caller has already found both bindings equal.
bool PL_KeyBinder::PrivIsDeclined(const PLCO_ControllerOptions::Mapping& aFirst, const PLCO_ControllerOptions::Mapping& aSecond) const
{
	if (myDeclined.myActionId < 0)
		return false;
	const bool pairFlag = (aFirst.myActionId == myDeclined.myActionId && aSecond.myActionId == myDeclinedOther)
		|| (aSecond.myActionId == myDeclined.myActionId && aFirst.myActionId == myDeclinedOther);
	if (!pairFlag)
		return false;
	BinderOptions::Mapping declined = {};
	declined.myInputs[0] = myDeclined.myFirst;
	declined.myInputs[1] = myDeclined.mySecond;
	declined.myInputCount = myDeclined.myCount;
	return PrivSameBinding(aFirst, declined);
}

void PL_KeyBinder::Setup(const Ice* aTexts, PLCO_ControllerOptions* anOptions, QG_Button* const* aButtons,
	const s32* anActions, s32 aCount)
{
	if (myManager)
		if (QG_Handler* popup = myManager->GetHandler(Id("OptionsControlsPopup")))
			(void)popup->Deactivate();
	// Must run before myOptions is replaced: it switches the captured mapping back on, and that
	// mapping belongs to the old options.
	Deactivate();
	myTexts = aTexts;
	myOptions = anOptions;
	(void)myButtons.SetSize(0);
	(void)myActions.SetSize(0);
	// A null button drops its action too, so the two arrays stay parallel and one index serves
	// both.
	for (s32 i = 0; i < aCount; ++i)
		if (aButtons[i])
		{
			myButtons.Add(aButtons[i]);
			myActions.Add(anActions[i]);
		}
	SetButtonTexts();
}

void PL_KeyBinder::HandleClicked(QG_Button* aButton)
{
	for (s32 i = 0; i < myButtons.Count(); ++i)
		if (myButtons[i] == aButton)
		{
			PrivStartCapture(i);
			return;
		}
}

// True means the widget is one of the binder's buttons, even if PrivStartCapture declines to
// begin.
bool PL_KeyBinder::HandleEvent(s32 aWidgetId)
{
	for (s32 i = 0; i < myButtons.Count(); ++i)
		if (myButtons[i]->GetId() == aWidgetId)
		{
			PrivStartCapture(i);
			return true;
		}
	return false;
}

void PL_KeyBinder::PrivStartCapture(s32 anIndex)
{
	// While the popup waits, a new capture would overwrite mySaved, which a refusal may still
	// need.
	if (!myOptions || myAskingFlag)
		return;
	if (IsCapturing())
		PrivEndCapture(true);
	const s32 action = myActions[anIndex];
	BinderOptions::Mapping* mapping = myOptions->FindMapping(action);
	if (!mapping)
	{
		QC_ERROR("Could not find mapping for action %u! Edit the data for default settings -> myKeyboardActions", u32(action));
		return;
	}
	// Copied before the flag is cleared, so that writing it back after a refusal restores the
	// enabled state along with the inputs.
	mySaved = *mapping;
	mapping->myEnabledFlag = false;
	myCaptureAction = action;
	myOptions->SetReady(false);
	if (myCursor)
	{
		// A system pointer is just hidden. The other kind is disabled, and its position kept for
		// PrivApply; the flag is set only if it was enabled, so a cursor that was already off is
		// not switched on later.
		if (myCursor->IsSystemPointer())
			myCursor->ShowPointer(false);
		else if (myCursor->IsEnabled())
		{
			myCursorX = myCursor->GetX();
			myCursorY = myCursor->GetY();
			myCursor->SetEnabled(false);
			myCursorHiddenFlag = true;
		}
	}
	QG_Button* button = myButtons[anIndex];
	button->SetText(locBinderText(myTexts, "PressKey").c_str());
	button->myColor = COLOUR_CAPTURING;
	button->myTextColor = COLOUR_CAPTURING;
}

// Undoes what PrivStartCapture did to the options and the pointer. Both ways out of a capture,
// PrivEndCapture and PrivBind, come through here.
void PL_KeyBinder::PrivApply()
{
	if (myOptions)
		myOptions->SetReady(true);
	if (!myCursor)
		return;
	if (myCursorHiddenFlag)
	{
		myCursor->SetPosition(myCursorX, myCursorY);
		myCursor->SetEnabled(true);
		myCursorHiddenFlag = false;
	}
	else if (myCursor->IsSystemPointer())
		myCursor->ShowPointer(true);
}

// Does nothing outside a capture, so Deactivate may be called at any time.
void PL_KeyBinder::PrivEndCapture(bool aRestoreEnabledFlag)
{
	if (!IsCapturing())
		return;
	if (aRestoreEnabledFlag && myOptions)
		if (BinderOptions::Mapping* mapping = myOptions->FindMapping(myCaptureAction))
			mapping->myEnabledFlag = true;
	// Cleared only after the lookup above, which needs the action.
	myCaptureAction = -1;
	PrivApply();
}

void PL_KeyBinder::Deactivate()
{
	PrivEndCapture(true);
}

// A negative aSecondInput means a single input; otherwise the second is a button on the same
// device.
void PL_KeyBinder::PrivBind(s32 aDevice, s32 anInput, s32 aKind, s32 aSecondInput)
{
	if (aSecondInput >= 0)
		(void)myOptions->SetMapping(myCaptureAction, false, aDevice, anInput, aKind, aDevice, aSecondInput,
			BinderOptions::KIND_BUTTON_DOWN);
	else
		(void)myOptions->SetMapping(myCaptureAction, false, aDevice, anInput, aKind);
	// Must come before the capture action is cleared: if the new binding clashes, SetButtonTexts
	// notes that the question arose during a capture, and a refusal then restores mySaved.
	SetButtonTexts();
	myCaptureAction = -1;
	PrivApply();
}

// Returns true when the capture is over, by Escape or by a binding. False means keep waiting, and
// lets Update try the mouse.
bool PL_KeyBinder::PrivCaptureKeyboard()
{
	const s32 keyboardIndex = locBinderDevices().myKeyboard;
	const QI_InputDevice* keyboard = locBinderDevice(keyboardIndex);
	if (!keyboard)
		return false;
	if (keyboard->WasButtonPressed(locBinderKeyEscape))
	{
		PrivEndCapture(true);
		SetButtonTexts();
		return true;
	}
	s32 keys[2] = {-1, -1};
	s32 count = 0;
	// Takes the two lowest codes that are down or just released; further keys are ignored.
	for (s32 code = 0; code < keyboard->GetButtonCount() && count < 2; ++code)
	{
		const bool downFlag = keyboard->IsButtonDown(code);
		// A key that went down and up within one update counts as released.
		const bool releasedFlag = code < QI_Input::KEY_SHIFT && !downFlag
			&& (keyboard->WasButtonReleased(code) || keyboard->WasButtonPressed(code));
		if (downFlag || releasedFlag)
			keys[count++] = code;
	}
	if (count == 0)
		return false;
	// A binding is made when one of the collected keys goes up.
	bool releasedFlag = false;
	// While all collected keys are held nothing is bound, which gives the player time to add a
	// second key.
	for (s32 i = 0; i < count; ++i)
		releasedFlag = releasedFlag || !keyboard->IsButtonDown(keys[i]);
	if (!releasedFlag)
		return false;
	// Keys are collected by rising code, so 30 and 42 arrive in that order and are stored as 42,
	// 30. The fixed order matters because PrivSameBinding compares position by position.
	if (count == 2 && locBinderIsModifier(keys[1]))
		std::swap(keys[0], keys[1]);
	// Such a key released alone binds nothing, and the capture goes on.
	if (count == 1 && BinderOptions::IsComboStarterKey(keys[0]))
		return false;
	if (count == 2 && BinderOptions::IsPairedKeys(keys[0], keys[1]))
		return false;
	PrivBind(keyboardIndex, keys[0], BinderOptions::KIND_BUTTON_DOWN, count == 2 ? keys[1] : -1);
	return true;
}

bool PL_KeyBinder::PrivCaptureMouse()
{
	const s32 mouseIndex = locBinderDevices().myMouse;
	const QI_InputDevice* mouse = locBinderDevice(mouseIndex);
	if (!mouse)
		return false;
	// The wheel is axis 2, so the mouse needs at least three axes.
	if (mouse->GetAxisCount() > locBinderMouseWheelAxis)
	{
		const f32 wheel = mouse->GetAxis(locBinderMouseWheelAxis)->myDelta;
		if (wheel != 0.0f)
		{
			PrivBind(mouseIndex, locBinderMouseWheelAxis, wheel > 0.0f ? BinderOptions::KIND_AXIS_POSITIVE : BinderOptions::KIND_AXIS_NEGATIVE, -1);
			return true;
		}
	}
	// Mouse buttons bind on the press, without waiting for a release, and never form a pair.
	for (s32 button = locBinderFirstCapturedMouseButton; button < mouse->GetButtonCount(); ++button)
		if (mouse->WasButtonPressed(button))
		{
			PrivBind(mouseIndex, button, BinderOptions::KIND_BUTTON_DOWN, -1);
			return true;
		}
	return false;
}

void PL_KeyBinder::PrivTakeAnswer()
{
	PL_OptionsControlsPopupHandler* popup = myManager
		? dynamic_cast<PL_OptionsControlsPopupHandler*>(myManager->GetHandler(Id("OptionsControlsPopup")))
		: nullptr;
	const s32 answer = popup ? popup->TakeAnswer() : PL_OptionsControlsPopupHandler::ANSWER_NONE;
	if (answer == PL_OptionsControlsPopupHandler::ANSWER_NONE || !myAskingFlag || !myOptions)
		return;
	// Cleared before SetButtonTexts runs below, which raises no new question while this is set.
	myAskingFlag = false;
	s32 redAction = -1;
	if (answer == PL_OptionsControlsPopupHandler::ANSWER_YES)
	{
		BinderOptions::Mapping* old = myOptions->GetMapping(myOldIndex);
		if (old)
		{
			const s32 keyboard = locBinderDevices().myKeyboard;
			old->myInputCount = 1;
			// Input 0 stands for no key: the caption becomes empty and PrivIsValid keeps the
			// action out of later conflicts.
			old->myInputs[0] = {keyboard >= 0 ? keyboard : 0, 0, BinderOptions::KIND_BUTTON_DOWN};
			old->myEnabledFlag = true;
		}
	}
	else if (myAskedInCaptureFlag)
	{
		// Refused after a capture: the edited action gets its former binding back. The id check
		// makes sure mySaved belongs to it.
		if (BinderOptions::Mapping* edited = myOptions->FindMapping(myNewAction))
			if (mySaved.myActionId == myNewAction)
				*edited = mySaved;
	}
	else if (const BinderOptions::Mapping* mine = myOptions->FindMapping(myNewAction))
	{
		// Nothing changes: the pair is not asked about again.
		myDeclined = {myNewAction, mine->myInputs[0], mine->myInputs[1], mine->myInputCount};
		const BinderOptions::Mapping* other = myOptions->GetMapping(myOldIndex);
		myDeclinedOther = other ? other->myActionId : -1;
		redAction = myNewAction;
	}
	SetButtonTexts();
	// Done after SetButtonTexts, which resets every button to the normal colour. With redAction at
	// -1 no button is meant.
	for (s32 i = 0; i < myButtons.Count(); ++i)
		if (myActions[i] == redAction)
		{
			myButtons[i]->myColor = COLOUR_CONFLICT;
			myButtons[i]->myTextColor = COLOUR_CONFLICT;
		}
	myCaptureAction = -1;
}

void PL_KeyBinder::Update()
{
	if (myAskingFlag)
	{
		PrivTakeAnswer();
		return;
	}
	if (!IsCapturing() || !myOptions)
		return;
	// The keyboard goes first, and a finished capture skips the mouse, so one update makes at most
	// one binding.
	if (PrivCaptureKeyboard())
		return;
	(void)PrivCaptureMouse();
}

void PL_KeyBinder::SetButtonTexts()
{
	if (!myOptions)
		return;
	const locBinderDevices devices;
	const s32 keyboard = devices.myKeyboard;
	const s32 mouse = devices.myMouse;
	for (QG_Button* button : myButtons)
	{
		button->myColor = COLOUR_NORMAL;
		button->myTextColor = COLOUR_NORMAL;
	}
	s32 conflictButton = -1;
	s32 conflictOther = -1;
	// Stops at the first conflict, so one question is asked at a time. PrivTakeAnswer calls this
	// again after the answer, which finds the next one.
	for (s32 i = 0; i < myButtons.Count() && conflictButton < 0; ++i)
	{
		const s32 action = myActions[i];
		if (!myOptions->FindMapping(action))
		{
			QC_ERROR("Could not find default mapping for action %u! Edit the data for default settings -> myKeyboardActions",
				u32(action));
			// A missing mapping is added without a key and disabled, so the button has something
			// to edit and other actions do not clash with it.
			if (myOptions->AddMapping(action, keyboard >= 0 ? keyboard : 0, 0))
				if (BinderOptions::Mapping* added = myOptions->FindMapping(action))
				{
					added->myInputs[0].myKind = BinderOptions::KIND_BUTTON_DOWN;
					added->myEnabledFlag = false;
				}
		}
		const BinderOptions::Mapping* mapping = myOptions->FindMapping(action);
		if (!mapping)
			continue;
		const s32 device = mapping->myInputs[0].myDevice;
		const s32 kind = mapping->myInputs[0].myKind;
		// An empty mapping passes so that its caption is cleared, while one on another device
		// leaves the caption alone. The range test relies on the order of the kind values.
		const bool knownFlag = mapping->myInputCount == 0 || (device == keyboard && keyboard >= 0)
			|| (device == mouse && mouse >= 0 && kind >= BinderOptions::KIND_AXIS_NEGATIVE && kind <= BinderOptions::KIND_BUTTON_DOWN);
		if (!knownFlag)
			continue;
		myButtons[i]->SetText(MakeText(*mapping, myTexts).c_str());
		if (!PrivIsValid(*mapping))
			continue;
		// Searches all mappings, not just those with a button here, so the clash may be with an
		// action this page does not show.
		for (s32 m = 0; m < myOptions->GetMappingCount(); ++m)
		{
			const BinderOptions::Mapping* other = myOptions->GetMapping(m);
			if (other->myActionId == action || !other->myEnabledFlag || !PrivSameBinding(*mapping, *other)
				|| PrivIsDeclined(*mapping, *other))
				continue;
			conflictButton = i;
			conflictOther = m;
			break;
		}
	}
	if (conflictButton < 0)
		return;
	myButtons[conflictButton]->myColor = COLOUR_CONFLICT;
	myButtons[conflictButton]->myTextColor = COLOUR_CONFLICT;
	// If the popup cannot be opened, the button stays in the conflict colour and nothing is asked.
	if (myAskingFlag || !myManager || !myManager->ActivateGui(Id("OptionsControlsPopup"), QG_Event::NoGuiId()))
		return;
	const s32 buttonAction = myActions[conflictButton];
	const BinderOptions::Mapping* other = myOptions->GetMapping(conflictOther);
	myAskingFlag = true;
	myAskedInCaptureFlag = IsCapturing();
	// The newly bound action must count as the new one, whichever button the loop met first. Say
	// action 7 is given the key of action 5, whose button comes earlier: the loop stops at 5 with
	// 7 as the other, so the roles are swapped, and a yes takes the key from 5.
	if (IsCapturing() && buttonAction != myCaptureAction)
	{
		myNewAction = other->myActionId;
		myOldIndex = -1;
		for (s32 m = 0; m < myOptions->GetMappingCount(); ++m)
			if (myOptions->GetMapping(m) == myOptions->FindMapping(buttonAction))
				myOldIndex = m;
	}
	else
	{
		myNewAction = buttonAction;
		myOldIndex = conflictOther;
	}
	const BinderOptions::Mapping* old = myOptions->GetMapping(myOldIndex);
	const BinderOptions::Action* oldAction = old ? myOptions->FindActionById(old->myActionId) : nullptr;
	const BinderOptions::Action* newAction = myOptions->FindActionById(myNewAction);
	// Prefers the localized name and falls back to the internal one; an unknown action gives an
	// empty string.
	auto name = [](const BinderOptions::Action* anAction) {
		if (!anAction)
			return std::u16string();
		const char16_t* loc = anAction->myLocName;
		return loc && loc[0] ? std::u16string(loc) : locBinderWiden(anAction->myName);
	};
	if (auto* popup = dynamic_cast<PL_OptionsControlsPopupHandler*>(myManager->GetHandler(Id("OptionsControlsPopup"))))
		popup->SetKeyTexts(name(oldAction).c_str(), name(newAction).c_str());
}

// Returns true when the page should do nothing more with the event: GUI input is blocked, or a
// press has opened one of the two sub-pages. Either button may be null.
bool PL_KeyBinder::TakePageEvent(const PL_FrontEndContext& aContext, QG_Event& anEvent, const QG_Button* aMouse,
	const QG_Button* aCamera) const
{
	if (PLP_UIHandler* ui = PLP_UIHandler::GetInstance())
	{
		if (ui->AreGuisInputBlocked())
			return true;
		ui->CaptureMouse();
	}
	// Escape during a capture keeps the old key; the page stays.
	if (IsCapturing() || IsAsking())
		anEvent.myFlags &= ~FLAG_ESCAPE;
	// Page changes wait until a capture has ended.
	if (!(anEvent.myFlags & FLAG_PRESSED) || IsCapturing())
		return false;
	const char* page = aMouse && anEvent.myWidgetId == aMouse->GetId() ? "OptionsControlsBasic_WIP"
		: aCamera && anEvent.myWidgetId == aCamera->GetId() ? "OptionsControlsAdvanced_WIP" : nullptr;
	if (page)
		PL_OptionsPages::ShowPage(aContext, page);
	return page != nullptr;
}
