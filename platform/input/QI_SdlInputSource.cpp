/*
 * Turns SDL events into the engine's input: an event watch, installed by Open and removed by
 * Close, receives them as SDL queues them. Key and button changes update the shared keyboard and
 * mouse state and are passed to the matching devices, while typed text, compositions, focus and
 * layout changes go to QI_InputDInput. Devices are addressed by index, with keyboard and mouse
 * fixed and joysticks after them as the last GetDeviceCount call found them. The source keeps
 * plain pointers to the devices it creates, and each device takes itself off the list when it is
 * destroyed.
 */
#include "QI_SdlInputSource.h"

#include "QC_Debug.h"
#include "QI_InputDInput.h"
#include "QI_InputDevice.h"
#include "QI_SdlInputDevice.h"
#include "QI_SdlKeyTable.h"
#include "QI_SdlText.h"

#include <SDL.h>

#include <algorithm>

namespace
{
	// Keyboard and mouse are always listed; index 2 is the first entry of myJoystickIds.
	const s32 KEYBOARD_INDEX = 0;
	const s32 MOUSE_INDEX = 1;
	const s32 FIRST_JOYSTICK_INDEX = 2;
	const s32 PAUSE_KEY = 0xC5;
	// The wheel reports 120ths of a notch.
	const s32 WHEEL_NOTCH = 120;

	// SDL's mouse buttons as the input layer numbers them: left, right,
	// middle, then the further ones.
	s32 PrivMouseButton(u8 aButton)
	{
		switch (aButton)
		{
		case SDL_BUTTON_LEFT: return 0;
		case SDL_BUTTON_RIGHT: return 1;
		case SDL_BUTTON_MIDDLE: return 2;
		// SDL counts left 1, middle 2, right 3, so the first three need their own cases. From 4 on
		// it is one less: 4 becomes 3 and 8 becomes 7, the last of the eight buttons. Higher ones
		// give -1 and are ignored.
		default: return aButton >= SDL_BUTTON_X1 && aButton <= 8 ? aButton - 1 : -1;
		}
	}

	// The control character a key press types, or 0.
	char16_t PrivControlCharacter(SDL_Scancode aScancode, u16 aModifiers)
	{
		switch (aScancode)
		{
		// Backspace with either Ctrl key gives 127 (delete) instead of 8.
		case SDL_SCANCODE_BACKSPACE: return (aModifiers & KMOD_CTRL) ? 127 : 8;
		case SDL_SCANCODE_TAB: return 9;
		case SDL_SCANCODE_RETURN:
		case SDL_SCANCODE_KP_ENTER: return 13;
		case SDL_SCANCODE_ESCAPE: return 27;
		default: return 0;
		}
	}
}

QI_SdlInputSource::QI_SdlInputSource() = default;

QI_SdlInputSource::~QI_SdlInputSource()
{
	// The watch holds a pointer to this object, so it must be removed before the object goes.
	if (myOpenFlag)
		Close();
}

bool QI_SdlInputSource::Open(void* aWindow)
{
	if (myOpenFlag)
	{
		QC_ERROR("The SDL input is open already");
		return false;
	}
	if (!SDL_WasInit(SDL_INIT_VIDEO))
	{
		QC_ERROR("SDL video is not running");
		return false;
	}
	// SDL never gives a window the id 0, so one test covers both a null window and a failed
	// lookup.
	myWindowId = aWindow ? SDL_GetWindowID(static_cast<SDL_Window*>(aWindow)) : 0;
	if (myWindowId == 0)
	{
		QC_ERROR("No SDL window: %s", SDL_GetError());
		return false;
	}
	// Missing joysticks do not fail Open; keyboard and mouse still work, and GetDeviceCount then
	// answers 2.
	myJoysticksFlag = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
	if (!myJoysticksFlag)
		QC_ERROR("SDL joysticks are not available: %s", SDL_GetError());

	myOpenFlag = true;
	// The window is taken to have the focus until a focus event says otherwise.
	myFocusedFlag = true;
	myPauseFlag = false;
	myImeOpenFlag = false;
	myComposingFlag = false;
	myKeys = QI_InputKeyboardState();
	myMouse = QI_InputMouseState();
	myJoystickIds.clear();
	// Installed after the state is reset, because events may arrive from this call on.
	SDL_AddEventWatch(&QI_SdlInputSource::PrivWatch, this);
	// SDL sends text and editing events only while text input is on.
	SDL_StartTextInput();
	return true;
}

void QI_SdlInputSource::Close()
{
	if (!myOpenFlag)
		return;
	// SDL finds the watch by function and pointer together, so both must equal those given in
	// Open.
	SDL_DelEventWatch(&QI_SdlInputSource::PrivWatch, this);
	SDL_StopTextInput();
	// SDL counts the starts of a subsystem, so it is stopped only if Open did start it.
	if (myJoysticksFlag)
		SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
	myJoysticksFlag = false;
	myJoystickIds.clear();
	myOpenFlag = false;
}

s32 QI_SdlInputSource::GetDeviceCount()
{
	if (!myOpenFlag)
		return -1;
	// Takes a new snapshot. Joystick indices for GetDeviceInfo and CreateDevice refer to this list
	// until the next call, and before the first call there are none.
	myJoystickIds.clear();
	s32 count = myJoysticksFlag ? SDL_NumJoysticks() : 0;
	for (s32 i = 0; i < count; ++i)
		myJoystickIds.push_back(s32(SDL_JoystickGetDeviceInstanceID(i)));
	return FIRST_JOYSTICK_INDEX + s32(myJoystickIds.size());
}

// Finds the SDL index a listed joystick has now, or -1 if it is gone. SDL's indices shift as
// sticks come and go, while instance ids stay. With ids 5 and 6 listed and the first stick
// unplugged, our index 3 still means id 6, now at SDL index 0.
s32 QI_SdlInputSource::PrivJoystickIndex(s32 aIndex) const
{
	// For an index below 2 this wraps to a huge number, but the next test refuses it before it is
	// used.
	std::size_t slot = std::size_t(aIndex - FIRST_JOYSTICK_INDEX);
	if (aIndex < FIRST_JOYSTICK_INDEX || slot >= myJoystickIds.size())
		return -1;
	s32 count = SDL_NumJoysticks();
	for (s32 i = 0; i < count; ++i)
	{
		if (s32(SDL_JoystickGetDeviceInstanceID(i)) == myJoystickIds[slot])
			return i;
	}
	return -1;
}

bool QI_SdlInputSource::GetDeviceInfo(s32 aIndex, QI_InputSourceDeviceInfo& aInfoOut)
{
	// Cleared first, so the caller gets defaults when the call fails.
	aInfoOut = QI_InputSourceDeviceInfo();
	if (aIndex == KEYBOARD_INDEX || aIndex == MOUSE_INDEX)
	{
		aInfoOut.myType = aIndex == KEYBOARD_INDEX ? QI_INPUT_DEVICE_KEYBOARD : QI_INPUT_DEVICE_MOUSE;
		QI_CopyName(aInfoOut.myName, QI_InputSourceDeviceInfo::NAME_SIZE, aIndex == KEYBOARD_INDEX ? u"Keyboard" : u"Mouse");
		return true;
	}
	s32 index = PrivJoystickIndex(aIndex);
	if (index < 0)
		return false;
	aInfoOut.myType = SDL_JoystickGetDeviceType(index) == SDL_JOYSTICK_TYPE_GAMECONTROLLER ? QI_INPUT_DEVICE_GAMEPAD : QI_INPUT_DEVICE_JOYSTICK;
	aInfoOut.myVendorId = SDL_JoystickGetDeviceVendor(index);
	aInfoOut.myProductId = SDL_JoystickGetDeviceProduct(index);
	const char* name = SDL_JoystickNameForIndex(index);
	// SDL may have no name for a stick, so a general one stands in.
	QI_CopyName(aInfoOut.myName, QI_InputSourceDeviceInfo::NAME_SIZE, QI_SdlUtf8ToUtf16(name ? name : "Joystick").c_str());
	return true;
}

QI_IInputSourceDevice* QI_SdlInputSource::CreateDevice(s32 aIndex)
{
	if (!myOpenFlag)
		return nullptr;
	QI_SdlInputDevice* device = nullptr;
	if (aIndex == KEYBOARD_INDEX)
		device = new QI_SdlInputDevice(*this, QI_SdlInputDevice::KIND_KEYBOARD, nullptr);
	else if (aIndex == MOUSE_INDEX)
		device = new QI_SdlInputDevice(*this, QI_SdlInputDevice::KIND_MOUSE, nullptr);
	else
	{
		s32 index = PrivJoystickIndex(aIndex);
		SDL_Joystick* joystick = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
		// The stick may have been unplugged since it was listed, or SDL may fail to open it.
		if (!joystick)
			return nullptr;
		device = new QI_SdlInputDevice(*this, QI_SdlInputDevice::KIND_JOYSTICK, joystick);
	}
	// From here on the device receives events. The list does not own it; its destructor calls
	// RemoveDevice.
	myDevices.push_back(device);
	return device;
}

void QI_SdlInputSource::RemoveDevice(QI_SdlInputDevice* aDevice)
{
	myDevices.erase(std::remove(myDevices.begin(), myDevices.end(), aDevice), myDevices.end());
}

bool QI_SdlInputSource::ReadPauseKeyPressed()
{
	// Reading clears the flag, so a press is reported once, and several presses between two reads
	// count as one.
	bool pressedFlag = myPauseFlag;
	myPauseFlag = false;
	return pressedFlag;
}

bool QI_SdlInputSource::LoadIme()
{
	return true;
}

bool QI_SdlInputSource::IsImeLayout()
{
	return true;
}

void QI_SdlInputSource::SetImeOpen(bool aOpenFlag)
{
	// Decides in PrivHandleText whether finished text counts as a composition result or as plain
	// characters.
	myImeOpenFlag = aOpenFlag;
}

// Static, as SDL takes a plain function; the object comes back as the user data. SDL ignores the
// result of an event watch.
int QI_SdlInputSource::PrivWatch(void* aUserData, SDL_Event* aEvent)
{
	if (aUserData && aEvent)
		static_cast<QI_SdlInputSource*>(aUserData)->PrivHandleEvent(*aEvent);
	return 0;
}

void QI_SdlInputSource::PrivHandleEvent(const SDL_Event& aEvent)
{
	// The watch sees every event SDL queues, on the queueing thread; the
	// kinds followed here come from the main thread's pump.
	switch (aEvent.type)
	{
	case SDL_KEYDOWN:
	case SDL_KEYUP:
		PrivHandleKey(aEvent);
		break;
	case SDL_MOUSEMOTION:
	case SDL_MOUSEBUTTONDOWN:
	case SDL_MOUSEBUTTONUP:
	case SDL_MOUSEWHEEL:
		PrivHandleMouse(aEvent);
		break;
	case SDL_JOYBUTTONDOWN:
	case SDL_JOYBUTTONUP:
		// The event carries the stick's instance id, the same number GetJoystickId returns. Axis
		// and hat events are not followed, as devices read those from SDL.
		PrivToDevices(QI_SdlInputDevice::KIND_JOYSTICK, s32(aEvent.jbutton.which), QI_INPUT_OBJECT_BUTTON, aEvent.jbutton.button,
			aEvent.type == SDL_JOYBUTTONDOWN ? 0x80 : 0);
		break;
	case SDL_TEXTINPUT:
		PrivHandleText(aEvent.text.text);
		break;
	case SDL_TEXTEDITING:
		PrivHandleEditing(aEvent.edit.text, aEvent.edit.start);
		break;
	case SDL_WINDOWEVENT:
		PrivHandleWindow(aEvent);
		break;
	case SDL_KEYMAPCHANGED:
		// SDL reports a layout change only once it has happened, so request and change are sent
		// together, in that order.
		QI_InputDInput::OnInputLanguageChangeRequest();
		QI_InputDInput::OnInputLanguageChange();
		break;
	default:
		break;
	}
}

void QI_SdlInputSource::PrivHandleKey(const SDL_Event& aEvent)
{
	const SDL_KeyboardEvent& key = aEvent.key;
	bool downFlag = aEvent.type == SDL_KEYDOWN;
	s32 keyCode = QI_SdlScancodeToKeyCode(key.keysym.scancode);
	// Code 0 means the key table has no entry. Repeats are left out because the key is already
	// down and would reach the buffers as another press.
	if (keyCode != 0 && !key.repeat)
	{
		myKeys.myKeys[keyCode] = downFlag ? 0x80 : 0;
		PrivToDevices(QI_SdlInputDevice::KIND_KEYBOARD, -1, QI_INPUT_OBJECT_BUTTON, keyCode, downFlag ? 0x80 : 0);
		if (keyCode == PAUSE_KEY && downFlag)
			myPauseFlag = true;
	}
	if (!downFlag)
		return;
	// As the window's key and character messages: repeats included.
	QI_InputDInput::OnKeyDown(keyCode);
	// Printable characters come through SDL's text events, so only control characters are sent
	// from here.
	char16_t character = PrivControlCharacter(key.keysym.scancode, key.keysym.mod);
	if (character)
		QI_InputDInput::OnChar(character);
}

void QI_SdlInputSource::PrivHandleMouse(const SDL_Event& aEvent)
{
	switch (aEvent.type)
	{
	case SDL_MOUSEMOTION:
		// Each axis that moved gives its own event with the relative distance; an axis that stood
		// still gives none.
		if (aEvent.motion.xrel)
			PrivToDevices(QI_SdlInputDevice::KIND_MOUSE, -1, QI_INPUT_OBJECT_AXIS, 0, aEvent.motion.xrel);
		if (aEvent.motion.yrel)
			PrivToDevices(QI_SdlInputDevice::KIND_MOUSE, -1, QI_INPUT_OBJECT_AXIS, 1, aEvent.motion.yrel);
		break;
	case SDL_MOUSEWHEEL:
	{
		// Flipped ("natural") scrolling reports the opposite sign and is turned back: a flipped -2
		// becomes 2 notches, sent as 240.
		s32 notches = aEvent.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -aEvent.wheel.y : aEvent.wheel.y;
		if (notches)
			PrivToDevices(QI_SdlInputDevice::KIND_MOUSE, -1, QI_INPUT_OBJECT_AXIS, 2, notches * WHEEL_NOTCH);
		break;
	}
	default:
	{
		// Only button presses and releases reach this case, as PrivHandleEvent passes no other
		// mouse events.
		s32 button = PrivMouseButton(aEvent.button.button);
		if (button < 0)
			break;
		bool downFlag = aEvent.type == SDL_MOUSEBUTTONDOWN;
		myMouse.myButtons[button] = downFlag ? 0x80 : 0;
		PrivToDevices(QI_SdlInputDevice::KIND_MOUSE, -1, QI_INPUT_OBJECT_BUTTON, button, downFlag ? 0x80 : 0);
		break;
	}
	}
}

void QI_SdlInputSource::PrivHandleText(const char* aText)
{
	std::u16string text = QI_SdlUtf8ToUtf16(aText);
	if (myImeOpenFlag && myComposingFlag)
	{
		// The input method's finished text.
		QI_InputDInput::OnImeComposition(text.c_str(), nullptr, -1);
		// With the flag cleared, an empty editing event that follows does not report an end of
		// composition as well.
		myComposingFlag = false;
		return;
	}
	// Sent by UTF-16 unit, so a character beyond the basic plane, such as an emoji, arrives as two
	// calls.
	for (char16_t unit : text)
		QI_InputDInput::OnChar(unit);
}

void QI_SdlInputSource::PrivHandleEditing(const char* aText, s32 aStart)
{
	std::u16string text = QI_SdlUtf8ToUtf16(aText);
	// An empty text means the composition is over; the end is reported only if a start was.
	if (text.empty())
	{
		if (myComposingFlag)
			QI_InputDInput::OnImeEndComposition();
		myComposingFlag = false;
		return;
	}
	// The start is sent once, before the first text of a composition; later edits only update it.
	if (!myComposingFlag)
		QI_InputDInput::OnImeStartComposition();
	myComposingFlag = true;
	QI_InputDInput::OnImeComposition(nullptr, text.c_str(), QI_SdlUtf16Units(text, aStart));
}

void QI_SdlInputSource::PrivHandleWindow(const SDL_Event& aEvent)
{
	if (aEvent.window.windowID != myWindowId)
		return;
	if (aEvent.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
	{
		// Set before the call, so that a device acquired in response already sees the new focus.
		myFocusedFlag = true;
		QI_InputDInput::OnActivateApp(true);
	}
	else if (aEvent.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
	{
		myFocusedFlag = false;
		QI_InputDInput::OnActivateApp(false);
	}
}

void QI_SdlInputSource::PrivToDevices(s32 aKind, s32 aJoystickId, QI_InputSourceObject aObject, s32 aIndex, s32 aData)
{
	for (QI_SdlInputDevice* device : myDevices)
	{
		// The joystick id counts for joysticks only; keyboard and mouse callers pass -1. Each
		// matching device gets its own copy and drops it if it is not acquired.
		if (device->GetKind() == aKind && (aKind != QI_SdlInputDevice::KIND_JOYSTICK || device->GetJoystickId() == aJoystickId))
			device->AddEvent(aObject, aIndex, aData);
	}
}
