/*
 * Turns the reports of a source device into the buttons and axes of a QI_InputDevice. Create
 * checks the capabilities, fixes the button and axis counts and then sets properties and names; a
 * refusal on the way ends in null. Each Update opens with BeginFrame, polls, reads by kind, and
 * closes with EndFrame, or with CancelFrame when a read fails. Reads of the source device go
 * through PrivRetry, so the device can be acquired, and its buttons cleared, in the middle of an
 * update.
 */
#include "QI_InputDInputDevice.h"

#include "QI_IInputSource.h"
#include "QI_IInputSourceDevice.h"
#include "QI_Input.h"

#include <algorithm>
#include <cmath>

namespace
{
	const char16_t UNKNOWN_NAME[] = u"???";

	// Key codes with a part in the keyboard's update and naming.
	enum : s32
	{
		// The codes index myButtons directly and use the numbering of the source's button events.
		KEY_LCTRL = 0x1D,
		KEY_LSHIFT = 0x2A,
		KEY_RSHIFT = 0x36,
		KEY_LALT = 0x38,
		KEY_NUMLOCK = 0x45,
		KEY_RCTRL = 0x9D,
		KEY_RALT = 0xB8,
		KEY_PAUSE = 0xC5,
		KEYBOARD_KEY_COUNT = 256,
	};

	// Hundredths of a degree to radians.
	constexpr f32 HAT_TO_RADIANS = 0.00017453289f;
	constexpr f32 HAT_AXIS_LENGTH = 128.0f;

	bool PrivIsRetryResult(s32 aResult)
	{
		return aResult == QI_INPUT_NOT_ACQUIRED || aResult == QI_INPUT_LOST;
	}

	// A stick axis from its raw value: ((raw - centre) x 1000 / 512) in
	// integers, then scaled.
	f32 PrivStickPosition(s32 aRaw, s32 aCentre, f32 aScale)
	{
		// Widened to 64 bits because a large 32-bit difference times 1000 would overflow. The
		// division drops the fraction: a difference of 100 gives 100000 / 512 = 195, which at a
		// scale of 1/256 is about 0.76.
		s64 units = (s64(aRaw) - s64(aCentre)) * 1000 / 512;
		return f32(units) * aScale;
	}
}

QI_InputDInputDevice::QI_InputDInputDevice(QI_IInputSource& aSource, QI_IInputSourceDevice* aSourceDevice, s32 aKind, const char16_t* aName,
	s32 aAxisCount, s32 aButtonCount, s32 aReportedButtonCount)
	: QI_InputDevice(aKind, aName, aAxisCount, aButtonCount, aReportedButtonCount)
	, mySource(aSource)
	, mySourceDevice(aSourceDevice)
{
}

QI_InputDInputDevice::~QI_InputDInputDevice()
{
	delete mySourceDevice;
}

QI_InputDInputDevice* QI_InputDInputDevice::Create(QI_IInputSource& aSource, QI_IInputSourceDevice* aSourceDevice, s32 aKind, const char16_t* aName)
{
	if (!aSourceDevice)
		return nullptr;
	s32 capsAxes = 0;
	s32 capsButtons = 0;
	if (!aSourceDevice->GetCapabilities(capsAxes, capsButtons))
	{
		// Until the constructor below has run, nothing else owns the source device, so each early
		// exit deletes it here.
		delete aSourceDevice;
		return nullptr;
	}

	// The records of each kind's data format.
	s32 axisCount = 0;
	s32 buttonCount = 0;
	s32 reportedButtonCount = 0;
	s32 stickAxisCount = 0;
	switch (aKind)
	{
	case KIND_KEYBOARD:
		// This count must be at least KEYBOARD_KEY_COUNT and must cover KEY_SHIFT, KEY_ALT and
		// KEY_CTRL, since naming and update index myButtons with them unchecked.
		buttonCount = QI_Input::KEYBOARD_BUTTON_COUNT;
		reportedButtonCount = KEYBOARD_KEY_COUNT;
		break;
	case KIND_MOUSE:
		// X, Y and the first two buttons are required, the wheel is optional.
		if (capsAxes < 2 || capsButtons < 2)
		{
			delete aSourceDevice;
			return nullptr;
		}
		axisCount = std::min<s32>(capsAxes, MOUSE_MAX_AXES);
		buttonCount = std::min<s32>(capsButtons, MOUSE_MAX_BUTTONS);
		reportedButtonCount = buttonCount;
		break;
	case KIND_JOYSTICK:
	case KIND_STRATEGY_CONTROLLER:
		// A fixed number of axes, whatever the hardware has, lets the update index sticks 0 to 5
		// and the hat's 6 and 7 without checks. stickAxisCount holds how many sticks the device
		// has, so that only those are set up.
		axisCount = JOYSTICK_AXIS_COUNT;
		buttonCount = std::max<s32>(capsButtons, 0);
		reportedButtonCount = buttonCount;
		stickAxisCount = std::clamp<s32>(capsAxes, 0, JOYSTICK_STICK_AXIS_COUNT);
		break;
	default:
		delete aSourceDevice;
		return nullptr;
	}

	QI_InputDInputDevice* device = new QI_InputDInputDevice(aSource, aSourceDevice, aKind, aName, axisCount, buttonCount, reportedButtonCount);
	if (!device->PrivSetProperties(stickAxisCount))
	{
		// The destructor deletes the source device as well, so it must not be deleted here a
		// second time.
		delete device;
		return nullptr;
	}
	device->PrivSetNames();
	return device;
}

bool QI_InputDInputDevice::PrivSetProperties(s32 aStickAxisCount)
{
	if (myKind == KIND_MOUSE)
	{
		for (QI_InputAxis& axis : myAxes)
			axis.myScale = MOUSE_AXIS_SCALE;
	}
	// Its update reads no buffered events, so no event buffer is set, and its axes keep the scale
	// they were constructed with.
	if (myKind == KIND_STRATEGY_CONTROLLER)
		return mySourceDevice->SetRawCalibration();

	if (!mySourceDevice->SetBufferSize(EVENT_BUFFER_SIZE))
		return false;
	if (myKind != KIND_JOYSTICK)
		return true;
	// Axes the stick lacks keep their constructed centre and scale. For a range of 0 to 65535 the
	// centre is 32767, and a full push gives 32768 x 1000 / 512 = 64000, scaled to 250.
	for (s32 i = 0; i < aStickAxisCount; ++i)
	{
		s32 minimum = 0;
		s32 maximum = 0;
		if (!mySourceDevice->GetAxisRange(i, minimum, maximum))
			return false;
		QI_InputAxis& axis = myAxes[i];
		axis.myScale = JOYSTICK_AXIS_SCALE;
		// The rest position is the middle of the range, whatever its ends
		// (0 for a range symmetric but for its one extra negative value).
		axis.myCentre = s32((s64(minimum) + s64(maximum)) / 2);
		if (!mySourceDevice->SetAxisDeadZone(i, JOYSTICK_DEAD_ZONE, JOYSTICK_SATURATION))
			return false;
	}
	return true;
}

void QI_InputDInputDevice::PrivSetNames()
{
	bool stickFlag = myKind == KIND_JOYSTICK || myKind == KIND_STRATEGY_CONTROLLER;
	for (s32 i = 0; i < GetAxisCount(); ++i)
	{
		// The two hat axes both carry the first hat's name.
		bool hatFlag = stickFlag && i >= JOYSTICK_STICK_AXIS_COUNT;
		char16_t* name = myAxes[i].myName;
		if (!mySourceDevice->GetObjectName(hatFlag ? QI_INPUT_OBJECT_HAT : QI_INPUT_OBJECT_AXIS, hatFlag ? 0 : i, name, QI_InputAxis::NAME_SIZE))
			QI_CopyName(name, QI_InputAxis::NAME_SIZE, UNKNOWN_NAME);
	}
	s32 namedButtons = myKind == KIND_KEYBOARD ? s32(KEYBOARD_KEY_COUNT) : GetButtonCount();
	for (s32 i = 0; i < namedButtons; ++i)
	{
		char16_t* name = myButtons[i].myName;
		if (!mySourceDevice->GetObjectName(QI_INPUT_OBJECT_BUTTON, i, name, QI_InputButton::NAME_SIZE))
			QI_CopyName(name, QI_InputButton::NAME_SIZE, UNKNOWN_NAME);
	}
	// Comes last because it overwrites the object names with the layout's names where there are
	// any.
	if (myKind == KIND_KEYBOARD)
		PrivSetKeyboardNames();
}

void QI_InputDInputDevice::PrivSetKeyboardNames()
{
	for (s32 key = 0; key < KEYBOARD_KEY_COUNT; ++key)
	{
		// The layout's names of these two are not the keys' own.
		if (key == KEY_NUMLOCK || key == KEY_PAUSE)
			continue;
		// A separate buffer, so that a failed lookup leaves the name set by PrivSetNames in place.
		char16_t name[QI_InputButton::NAME_SIZE];
		if (mySourceDevice->GetKeyDisplayName(key, name, QI_InputButton::NAME_SIZE))
			QI_CopyName(myButtons[key].myName, QI_InputButton::NAME_SIZE, name);
	}
	// The combined keys borrow the left key's name, so they are copied only after the loop has
	// settled it.
	QI_CopyName(myButtons[QI_Input::KEY_SHIFT].myName, QI_InputButton::NAME_SIZE, myButtons[KEY_LSHIFT].myName);
	QI_CopyName(myButtons[QI_Input::KEY_ALT].myName, QI_InputButton::NAME_SIZE, myButtons[KEY_LALT].myName);
	QI_CopyName(myButtons[QI_Input::KEY_CTRL].myName, QI_InputButton::NAME_SIZE, myButtons[KEY_LCTRL].myName);
}

bool QI_InputDInputDevice::Acquire()
{
	if (mySourceDevice->Acquire() != QI_INPUT_OK)
		return false;
	// The base call marks every button up, so a key held before the device was lost reads as
	// released until a new event or state sets it.
	return QI_InputDevice::Acquire();
}

bool QI_InputDInputDevice::Unacquire()
{
	// Buttons and axes keep their last values; they are cleared when the device is next acquired.
	mySourceDevice->Unacquire();
	return true;
}

// The call may run twice, so it must be repeatable. The Acquire in between also drops the deltas
// and taps gathered so far in this update. A failed Acquire comes back as QI_INPUT_FAILED, which
// ends the callers' reading, the event loop included.
template <typename Call>
s32 QI_InputDInputDevice::PrivRetry(Call aCall)
{
	s32 result = aCall();
	if (!PrivIsRetryResult(result))
		return result;
	// Acquired once per read: a device that is lost again at once fails the
	// update instead of holding the frame.
	if (!Acquire())
		return QI_INPUT_FAILED;
	return aCall();
}

bool QI_InputDInputDevice::Update()
{
	BeginFrame();
	bool readFlag = PrivRetry([this] { return mySourceDevice->Poll(); }) == QI_INPUT_OK;
	if (readFlag)
	{
		switch (myKind)
		{
		case KIND_KEYBOARD: readFlag = PrivUpdateKeyboard(); break;
		case KIND_MOUSE: readFlag = PrivUpdateMouse(); break;
		case KIND_JOYSTICK: readFlag = PrivUpdateJoystick(); break;
		case KIND_STRATEGY_CONTROLLER: readFlag = PrivUpdateStrategyController(); break;
		default: break;
		}
	}
	if (!readFlag)
	{
		CancelFrame();
		return false;
	}
	EndFrame();
	// Runs after EndFrame because it derives keys from the final left and right states, and only
	// on success, so that a failed update does not query the pause key.
	if (myKind == KIND_KEYBOARD)
		PrivUpdateCombinedKeys();
	return true;
}

bool QI_InputDInputDevice::PrivReadEvents(s32 aEventButtonLimit)
{
	// Events beyond the limit are still taken from the buffer but dropped: a joystick with 40
	// buttons has events applied for its first 32.
	s32 buttonLimit = std::min(aEventButtonLimit, myReportedButtonCount);
	for (;;)
	{
		QI_InputSourceEvent event;
		s32 result = PrivRetry([this, &event] { return mySourceDevice->ReadEvent(event); });
		if (result == QI_INPUT_NO_EVENT)
			return true;
		// With events missing, the order of presses is no longer known, so the button snapshot
		// replaces what the events built up. Mouse movement already summed stays.
		if (result == QI_INPUT_BUFFER_OVERFLOW)
			return PrivReadButtonStates();
		if (result != QI_INPUT_OK)
			return false;
		if (event.myObject == QI_INPUT_OBJECT_BUTTON)
		{
			if (event.myIndex >= 0 && event.myIndex < buttonLimit)
				ApplyButtonEvent(event.myIndex, event.myData);
		}
		else if (event.myObject == QI_INPUT_OBJECT_AXIS && myKind == KIND_MOUSE)
		{
			// Null for an axis this mouse was not given, whose movement is then dropped. Several
			// events add up: 5 and 7 give 12 x 0.001 = 0.012.
			QI_InputAxis* axis = GetAxis(event.myIndex);
			if (axis)
				axis->myDelta += f32(event.myData) * axis->myScale;
		}
	}
}

bool QI_InputDInputDevice::PrivReadButtonStates()
{
	if (myKind == KIND_KEYBOARD)
	{
		QI_InputKeyboardState state;
		if (PrivRetry([this, &state] { return mySourceDevice->ReadKeyboardState(state); }) != QI_INPUT_OK)
			return false;
		for (s32 key = 0; key < KEYBOARD_KEY_COUNT; ++key)
			ApplyButtonState(key, state.myKeys[key]);
		return true;
	}
	if (myKind == KIND_MOUSE)
	{
		QI_InputMouseState state;
		if (PrivRetry([this, &state] { return mySourceDevice->ReadMouseState(state); }) != QI_INPUT_OK)
			return false;
		// Bounded by the device's own count as well, since a mouse may have fewer buttons than the
		// snapshot has room for.
		for (s32 i = 0; i < std::min<s32>(myReportedButtonCount, MOUSE_MAX_BUTTONS); ++i)
			ApplyButtonState(i, state.myButtons[i]);
		return true;
	}
	// Joysticks: the buttons of the state, so that a release lost with the
	// overflow does not leave a button held.
	QI_InputJoystickState state;
	if (PrivRetry([this, &state] { return mySourceDevice->ReadJoystickState(state); }) != QI_INPUT_OK)
		return false;
	for (s32 i = 0; i < std::min<s32>(myReportedButtonCount, JOYSTICK_EVENT_BUTTONS); ++i)
		ApplyButtonState(i, state.myButtons[i]);
	return true;
}

bool QI_InputDInputDevice::PrivUpdateKeyboard()
{
	return PrivReadEvents(KEYBOARD_KEY_COUNT);
}

bool QI_InputDInputDevice::PrivUpdateMouse()
{
	return PrivReadEvents(MOUSE_MAX_BUTTONS);
}

bool QI_InputDInputDevice::PrivUpdateJoystick()
{
	// The events come before the snapshot because only they show a press and release that both
	// fall between two updates.
	if (!PrivReadEvents(JOYSTICK_EVENT_BUTTONS))
		return false;
	QI_InputJoystickState state;
	if (PrivRetry([this, &state] { return mySourceDevice->ReadJoystickState(state); }) != QI_INPUT_OK)
		return false;

	// The six stick axes carry their position; the first-read flag is never
	// cleared for them, so their deltas stay 0.
	for (s32 i = 0; i < JOYSTICK_STICK_AXIS_COUNT; ++i)
	{
		QI_InputAxis& axis = myAxes[i];
		f32 position = PrivStickPosition(state.myAxes[i], axis.myCentre, axis.myScale);
		if (axis.myFirstReadFlag)
		{
			// EndFrame adds the delta to the position, so it has to be 0 here for the position to
			// stay the absolute one.
			axis.myDelta = 0.0f;
			axis.myPosition = position;
		}
		else
			axis.myDelta = position - axis.myPosition;
	}

	// The first hat as two axes of movement of this frame.
	QI_InputAxis& hatX = myAxes[JOYSTICK_STICK_AXIS_COUNT];
	QI_InputAxis& hatY = myAxes[JOYSTICK_STICK_AXIS_COUNT + 1];
	u32 hat = state.myHats[0];
	// A low word of all ones means the hat is centred; without this test it would be taken for an
	// angle.
	if ((hat & 0xFFFFu) == 0xFFFFu)
	{
		hatX.myDelta = 0.0f;
		hatY.myDelta = 0.0f;
	}
	else
	{
		// A reading of 9000 is 90 degrees: X gets 128 and Y about 0. A reading of 0 gives X 0 and
		// Y 128.
		f32 angle = f32(hat) * HAT_TO_RADIANS;
		hatX.myDelta = std::sin(angle) * HAT_AXIS_LENGTH;
		hatY.myDelta = std::cos(angle) * HAT_AXIS_LENGTH;
	}
	// The first read shows no movement, so a hat already pushed at that moment counts from the
	// next update. X's flag decides for both axes.
	if (hatX.myFirstReadFlag)
	{
		hatX.myDelta = 0.0f;
		hatY.myDelta = 0.0f;
		hatX.myFirstReadFlag = false;
		hatY.myFirstReadFlag = false;
	}
	// Starting from 0 makes the position after EndFrame equal this frame's delta instead of a
	// running sum.
	hatX.myPosition = 0.0f;
	hatY.myPosition = 0.0f;
	return true;
}

bool QI_InputDInputDevice::PrivUpdateStrategyController()
{
	QI_InputJoystickState state;
	if (PrivRetry([this, &state] { return mySourceDevice->ReadJoystickState(state); }) != QI_INPUT_OK)
		return false;
	// The readings serve as movement, not position, so EndFrame sums them over the frames. Axis 1
	// is negated: a reading of 256 gives 500 units on axis 0 but -500 on axis 1, before scaling.
	// Axes not set here keep the 0 from BeginFrame.
	myAxes[0].myDelta = f32(s64(state.myAxes[0]) * 1000 / 512) * myAxes[0].myScale;
	myAxes[1].myDelta = f32(s64(state.myAxes[1]) * -1000 / 512) * myAxes[1].myScale;
	myAxes[5].myDelta = f32(s64(state.myAxes[5]) * 1000 / 512) * myAxes[5].myScale;
	return true;
}

void QI_InputDInputDevice::PrivUpdateCombinedKeys()
{
	struct Pair
	{
		s32 myCombined;
		s32 myLeft;
		s32 myRight;
	};
	const Pair pairs[] = {
		{QI_Input::KEY_SHIFT, KEY_LSHIFT, KEY_RSHIFT},
		{QI_Input::KEY_ALT, KEY_LALT, KEY_RALT},
		{QI_Input::KEY_CTRL, KEY_LCTRL, KEY_RCTRL},
	};
	for (const Pair& pair : pairs)
	{
		QI_InputButton& combined = myButtons[pair.myCombined];
		// Pressing right shift while left shift is held keeps the combined key down without a new
		// press; it is released only when both are up. BeginFrame has saved the previous state, so
		// presses and releases show without taps.
		combined.myDownFlag = myButtons[pair.myLeft].myDownFlag || myButtons[pair.myRight].myDownFlag;
		combined.myTapPressedFlag = false;
		combined.myTapReleasedFlag = false;
	}
	// Keyboards report the pause key unreliably (many send no release), so
	// it counts as down in the update after each press.
	QI_InputButton& pause = myButtons[KEY_PAUSE];
	// Replaces whatever the key events said. When the next update reads false, the saved previous
	// flag makes the key read as released.
	pause.myDownFlag = mySource.ReadPauseKeyPressed();
	pause.myTapPressedFlag = false;
	pause.myTapReleasedFlag = false;
}
