/*
 * Gives one keyboard, mouse or joystick an acquire, poll and read interface on top of SDL. Events
 * come in from the source through AddEvent, wait in a bounded queue and leave through ReadEvent;
 * nothing is queued until a buffer size is set and the device is acquired. Current state takes
 * another way: keyboard and mouse copy what the source keeps, a joystick asks SDL directly. Every
 * read first passes PrivReadable, which tells a device that was never acquired from a stick that
 * was unplugged.
 */
#include "QI_SdlInputDevice.h"

#include "QI_InputDevice.h"
#include "QI_SdlInputSource.h"
#include "QI_SdlKeyTable.h"
#include "QI_SdlText.h"

#include <SDL.h>

#include <cstdio>

namespace
{
	const s32 MOUSE_AXES = 3;
	const s32 MOUSE_BUTTONS = 8;
	// SDL reports axes as signed 16-bit values, so the negative side is one step longer than the
	// positive one.
	const s32 AXIS_MIN = -32768;
	const s32 AXIS_MAX = 32767;

	// The order is the axis numbering of the source's mouse events: 0 and 1 for motion, 2 for the
	// wheel.
	const char* const MOUSE_AXIS_NAMES[] = {"X-axis", "Y-axis", "Wheel"};
	const char* const STICK_AXIS_NAMES[] = {"X Axis", "Y Axis", "Z Axis", "X Rotation", "Y Rotation", "Z Rotation"};

	// Returns false and leaves the output untouched for a null or empty name; SDL gives an empty
	// string for keys it has no name for.
	bool PrivName(const char* aName, char16_t* aNameOut, u32 aNameSize)
	{
		if (!aName || !aName[0])
			return false;
		QI_CopyName(aNameOut, aNameSize, QI_SdlUtf8ToUtf16(aName).c_str());
		return true;
	}

	// SDL's hat bits as hundredths of a degree clockwise from forward.
	u32 PrivHatDirection(u8 aHat)
	{
		switch (aHat)
		{
		case SDL_HAT_UP: return 0;
		case SDL_HAT_RIGHTUP: return 4500;
		case SDL_HAT_RIGHT: return 9000;
		case SDL_HAT_RIGHTDOWN: return 13500;
		case SDL_HAT_DOWN: return 18000;
		case SDL_HAT_LEFTDOWN: return 22500;
		case SDL_HAT_LEFT: return 27000;
		case SDL_HAT_LEFTUP: return 31500;
		// A centred hat needs a value of its own, because 0 already means forward.
		default: return 0xFFFFFFFFu;
		}
	}
}

QI_SdlInputDevice::QI_SdlInputDevice(QI_SdlInputSource& aSource, Kind aKind, _SDL_Joystick* aJoystick)
	: mySource(aSource)
	, myKind(aKind)
	, myJoystick(aJoystick)
{
}

QI_SdlInputDevice::~QI_SdlInputDevice()
{
	// Leaves the source's list before the joystick closes, so that no event is matched against a
	// closed handle or a deleted device.
	mySource.RemoveDevice(this);
	if (myJoystick)
		SDL_JoystickClose(myJoystick);
}

s32 QI_SdlInputDevice::GetJoystickId() const
{
	return myJoystick ? s32(SDL_JoystickInstanceID(myJoystick)) : -1;
}

bool QI_SdlInputDevice::GetCapabilities(s32& aAxisCountOut, s32& aButtonCountOut)
{
	switch (myKind)
	{
	case KIND_KEYBOARD:
		aAxisCountOut = 0;
		aButtonCountOut = 256;
		return true;
	case KIND_MOUSE:
		aAxisCountOut = MOUSE_AXES;
		aButtonCountOut = MOUSE_BUTTONS;
		return true;
	case KIND_JOYSTICK:
		aAxisCountOut = SDL_JoystickNumAxes(myJoystick);
		aButtonCountOut = SDL_JoystickNumButtons(myJoystick);
		// SDL answers a negative count on failure.
		return aAxisCountOut >= 0 && aButtonCountOut >= 0;
	}
	return false;
}

bool QI_SdlInputDevice::SetBufferSize(u32 aEventCount)
{
	// A new size discards what was queued, even while acquired. Size 0 turns buffering off, since
	// AddEvent then drops everything.
	myBufferSize = aEventCount;
	myEvents.clear();
	myOverflowFlag = false;
	return true;
}

bool QI_SdlInputDevice::GetAxisRange(s32 aAxis, s32& aMinOut, s32& aMaxOut)
{
	// Two upper limits apply: the arrays hold STICK_AXES entries, and the stick may have fewer
	// axes.
	if (myKind != KIND_JOYSTICK || aAxis < 0 || aAxis >= STICK_AXES || aAxis >= SDL_JoystickNumAxes(myJoystick))
		return false;
	aMinOut = AXIS_MIN;
	aMaxOut = AXIS_MAX;
	return true;
}

bool QI_SdlInputDevice::SetAxisDeadZone(s32 aAxis, s32 aDeadZone, s32 aSaturation)
{
	if (myKind != KIND_JOYSTICK || aAxis < 0 || aAxis >= STICK_AXES || aAxis >= SDL_JoystickNumAxes(myJoystick))
		return false;
	myDeadZones[aAxis] = aDeadZone;
	mySaturations[aAxis] = aSaturation;
	return true;
}

bool QI_SdlInputDevice::SetRawCalibration()
{
	// Affects only ReadJoystickState, which then skips dead zone and saturation. Nothing in this
	// class turns it off again.
	myRawCalibrationFlag = true;
	return myKind == KIND_JOYSTICK;
}

bool QI_SdlInputDevice::GetObjectName(QI_InputSourceObject aObject, s32 aIndex, char16_t* aNameOut, u32 aNameSize)
{
	if (aIndex < 0)
		return false;
	char name[32];
	switch (myKind)
	{
	case KIND_KEYBOARD:
		if (aObject != QI_INPUT_OBJECT_BUTTON)
			return false;
		// The index of a key is a key code of the input layer, not an SDL scancode. This name
		// belongs to the key's position and ignores the layout; GetKeyDisplayName follows the
		// layout.
		return PrivName(SDL_GetScancodeName(SDL_Scancode(QI_SdlKeyCodeToScancode(aIndex))), aNameOut, aNameSize);
	case KIND_MOUSE:
		if (aObject == QI_INPUT_OBJECT_AXIS)
			return aIndex < MOUSE_AXES && PrivName(MOUSE_AXIS_NAMES[aIndex], aNameOut, aNameSize);
		if (aObject != QI_INPUT_OBJECT_BUTTON || aIndex >= MOUSE_BUTTONS)
			return false;
		std::snprintf(name, sizeof(name), "Button %d", aIndex);
		return PrivName(name, aNameOut, aNameSize);
	case KIND_JOYSTICK:
		if (aObject == QI_INPUT_OBJECT_AXIS)
			return aIndex < STICK_AXES && aIndex < SDL_JoystickNumAxes(myJoystick) && PrivName(STICK_AXIS_NAMES[aIndex], aNameOut, aNameSize);
		if (aObject == QI_INPUT_OBJECT_HAT)
		{
			if (aIndex >= SDL_JoystickNumHats(myJoystick))
				return false;
			// The first hat has no number: index 0 gives "Hat Switch", index 1 "Hat Switch 1". The
			// unused argument is ignored by snprintf.
			std::snprintf(name, sizeof(name), aIndex == 0 ? "Hat Switch" : "Hat Switch %d", aIndex);
			return PrivName(name, aNameOut, aNameSize);
		}
		if (aIndex >= SDL_JoystickNumButtons(myJoystick))
			return false;
		std::snprintf(name, sizeof(name), "Button %d", aIndex);
		return PrivName(name, aNameOut, aNameSize);
	}
	return false;
}

bool QI_SdlInputDevice::GetKeyDisplayName(s32 aKeyCode, char16_t* aNameOut, u32 aNameSize)
{
	s32 scancode = QI_SdlKeyCodeToScancode(aKeyCode);
	if (myKind != KIND_KEYBOARD || scancode == 0)
		return false;
	// Goes through the active layout: on a German keyboard the key at the US Y position is named
	// "Z".
	return PrivName(SDL_GetKeyName(SDL_GetKeyFromScancode(SDL_Scancode(scancode))), aNameOut, aNameSize);
}

QI_InputSourceResult QI_SdlInputDevice::Acquire()
{
	// Like a foreground device: only while the window has the focus.
	if (!mySource.IsFocused())
		return QI_INPUT_FAILED;
	if (myJoystick && !SDL_JoystickGetAttached(myJoystick))
		return QI_INPUT_FAILED;
	// Only a fresh acquire empties the queue. Acquiring again while acquired keeps events not yet
	// read.
	if (!myAcquiredFlag)
	{
		myEvents.clear();
		myOverflowFlag = false;
	}
	myAcquiredFlag = true;
	return QI_INPUT_OK;
}

void QI_SdlInputDevice::Unacquire()
{
	myAcquiredFlag = false;
	myEvents.clear();
	myOverflowFlag = false;
}

// Shared gate of Poll and the reads. A detached joystick stays marked as acquired and answers LOST
// until Unacquire. Focus is checked in Acquire alone.
QI_InputSourceResult QI_SdlInputDevice::PrivReadable() const
{
	if (!myAcquiredFlag)
		return QI_INPUT_NOT_ACQUIRED;
	if (myJoystick && !SDL_JoystickGetAttached(myJoystick))
		return QI_INPUT_LOST;
	return QI_INPUT_OK;
}

QI_InputSourceResult QI_SdlInputDevice::Poll()
{
	QI_InputSourceResult result = PrivReadable();
	// Refreshes the axes and hats that ReadJoystickState asks for. Keyboard and mouse need
	// nothing, as the source's event watch keeps their state.
	if (result == QI_INPUT_OK && myJoystick)
		SDL_JoystickUpdate();
	return result;
}

void QI_SdlInputDevice::AddEvent(QI_InputSourceObject aObject, s32 aIndex, s32 aData)
{
	if (!myAcquiredFlag || myBufferSize == 0)
		return;
	if (myEvents.size() >= myBufferSize)
	{
		myOverflowFlag = true;
		return;
	}
	QI_InputSourceEvent event;
	event.myObject = aObject;
	event.myIndex = aIndex;
	event.myData = aData;
	myEvents.push_back(event);
}

QI_InputSourceResult QI_SdlInputDevice::ReadEvent(QI_InputSourceEvent& aEventOut)
{
	QI_InputSourceResult result = PrivReadable();
	if (result != QI_INPUT_OK)
		return result;
	// An overflow is reported once and costs the whole queue, since events are missing after it.
	// With size 2, a third event is dropped and sets the flag; the next read answers overflow and
	// empties the queue, the one after finds no event.
	if (myOverflowFlag)
	{
		myOverflowFlag = false;
		myEvents.clear();
		return QI_INPUT_BUFFER_OVERFLOW;
	}
	if (myEvents.empty())
		return QI_INPUT_NO_EVENT;
	aEventOut = myEvents.front();
	myEvents.pop_front();
	return QI_INPUT_OK;
}

QI_InputSourceResult QI_SdlInputDevice::ReadKeyboardState(QI_InputKeyboardState& aStateOut)
{
	QI_InputSourceResult result = PrivReadable();
	if (result != QI_INPUT_OK)
		return result;
	if (myKind != KIND_KEYBOARD)
		return QI_INPUT_FAILED;
	aStateOut = mySource.GetKeyboardState();
	return QI_INPUT_OK;
}

QI_InputSourceResult QI_SdlInputDevice::ReadMouseState(QI_InputMouseState& aStateOut)
{
	QI_InputSourceResult result = PrivReadable();
	if (result != QI_INPUT_OK)
		return result;
	if (myKind != KIND_MOUSE)
		return QI_INPUT_FAILED;
	// The source tracks the buttons in this state; motion and wheel arrive as axis events through
	// ReadEvent.
	aStateOut = mySource.GetMouseState();
	return QI_INPUT_OK;
}

QI_InputSourceResult QI_SdlInputDevice::ReadJoystickState(QI_InputJoystickState& aStateOut)
{
	QI_InputSourceResult result = PrivReadable();
	if (result != QI_INPUT_OK)
		return result;
	if (myKind != KIND_JOYSTICK)
		return QI_INPUT_FAILED;
	// Starts from defaults, so axes, hats and buttons the stick lacks hold defined values.
	aStateOut = QI_InputJoystickState();
	s32 axes = SDL_JoystickNumAxes(myJoystick);
	for (s32 i = 0; i < STICK_AXES && i < axes; ++i)
	{
		s32 raw = SDL_JoystickGetAxis(myJoystick, i);
		aStateOut.myAxes[i] = myRawCalibrationFlag ? raw : ApplyDeadZone(raw, AXIS_MIN, AXIS_MAX, myDeadZones[i], mySaturations[i]);
	}
	s32 hats = SDL_JoystickNumHats(myJoystick);
	for (s32 i = 0; i < JOYSTICK_HATS && i < hats; ++i)
		aStateOut.myHats[i] = PrivHatDirection(SDL_JoystickGetHat(myJoystick, i));
	s32 buttons = SDL_JoystickNumButtons(myJoystick);
	for (s32 i = 0; i < JOYSTICK_BUTTONS && i < buttons; ++i)
		aStateOut.myButtons[i] = SDL_JoystickGetButton(myJoystick, i) ? 0x80 : 0;
	return QI_INPUT_OK;
}

s32 QI_SdlInputDevice::ApplyDeadZone(s32 aRaw, s32 aMin, s32 aMax, s32 aDeadZone, s32 aSaturation)
{
	s64 centre = (s64(aMin) + s64(aMax)) / 2;
	s64 offset = s64(aRaw) - centre;
	// Each side is scaled by its own length, so both ends of an uneven range are reached exactly.
	s64 half = offset < 0 ? centre - aMin : aMax - centre;
	// Also keeps the divisor below above zero. Such settings pass the raw value through.
	if (half <= 0 || aSaturation <= aDeadZone)
		return aRaw;
	// Distances in hundredths of a percent of the half range, times it.
	s64 distance = (offset < 0 ? -offset : offset) * 10000;
	if (distance <= s64(aDeadZone) * half)
		return s32(centre);
	if (distance >= s64(aSaturation) * half)
		return offset < 0 ? aMin : aMax;
	// Stretches the band between dead zone and saturation over the whole half, so the value leaves
	// the centre without a jump. With dead zone 1000, saturation 9000 and raw 10000: (100000000 -
	// 1000 * 32767) / 8000 = 8404. The defaults, 0 and 10000, return the raw value.
	s64 moved = (distance - s64(aDeadZone) * half) / (s64(aSaturation) - s64(aDeadZone));
	return s32(offset < 0 ? centre - moved : centre + moved);
}
