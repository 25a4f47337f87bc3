// One device of the SDL input source: the system keyboard, the system mouse
// or one SDL joystick (game controllers included). The keyboard and mouse
// buffer what the source's event watch hands them; a joystick buffers its
// button events and reads its axes and hats from SDL.
//
// Made by QI_SdlInputSource::CreateDevice and owned by the input back end,
// which deletes it before the source closes. Main thread only.
#pragma once

#include "QI_IInputSourceDevice.h"

#include <deque>

struct _SDL_Joystick;
class QI_SdlInputSource;

class QI_SdlInputDevice : public QI_IInputSourceDevice
{
public:
	enum Kind : s32
	{
		KIND_KEYBOARD,
		KIND_MOUSE,
		KIND_JOYSTICK,
	};

	// A joystick device takes over aJoystick (closed when it goes).
	QI_SdlInputDevice(QI_SdlInputSource& aSource, Kind aKind, _SDL_Joystick* aJoystick);
	~QI_SdlInputDevice() override;
	QI_SdlInputDevice(const QI_SdlInputDevice&) = delete;
	QI_SdlInputDevice& operator=(const QI_SdlInputDevice&) = delete;

	bool GetCapabilities(s32& aAxisCountOut, s32& aButtonCountOut) override;
	bool SetBufferSize(u32 aEventCount) override;
	bool GetAxisRange(s32 aAxis, s32& aMinOut, s32& aMaxOut) override;
	bool SetAxisDeadZone(s32 aAxis, s32 aDeadZone, s32 aSaturation) override;
	bool SetRawCalibration() override;
	bool GetObjectName(QI_InputSourceObject aObject, s32 aIndex, char16_t* aNameOut, u32 aNameSize) override;
	bool GetKeyDisplayName(s32 aKeyCode, char16_t* aNameOut, u32 aNameSize) override;
	QI_InputSourceResult Acquire() override;
	void Unacquire() override;
	QI_InputSourceResult Poll() override;
	QI_InputSourceResult ReadEvent(QI_InputSourceEvent& aEventOut) override;
	QI_InputSourceResult ReadKeyboardState(QI_InputKeyboardState& aStateOut) override;
	QI_InputSourceResult ReadMouseState(QI_InputMouseState& aStateOut) override;
	QI_InputSourceResult ReadJoystickState(QI_InputJoystickState& aStateOut) override;

	Kind GetKind() const { return myKind; }
	// The SDL instance id of a joystick; -1 for the keyboard and mouse.
	s32 GetJoystickId() const;
	// From the event watch: one event, kept while the device is acquired and
	// its buffer has room; a full buffer notes the overflow instead.
	void AddEvent(QI_InputSourceObject aObject, s32 aIndex, s32 aData);

	// Joystick axes: a raw value with the dead zone and saturation applied
	// (hundredths of a percent of the half range from the middle).
	static s32 ApplyDeadZone(s32 aRaw, s32 aMin, s32 aMax, s32 aDeadZone, s32 aSaturation);

private:
	enum
	{
		STICK_AXES = 6,
		JOYSTICK_HATS = 4,
		JOYSTICK_BUTTONS = 32,
	};

	QI_InputSourceResult PrivReadable() const;

	QI_SdlInputSource& mySource;
	Kind myKind;
	_SDL_Joystick* myJoystick;
	bool myAcquiredFlag = false;
	u32 myBufferSize = 0;
	std::deque<QI_InputSourceEvent> myEvents;
	bool myOverflowFlag = false;
	bool myRawCalibrationFlag = false;
	s32 myDeadZones[STICK_AXES] = {};
	s32 mySaturations[STICK_AXES] = {10000, 10000, 10000, 10000, 10000, 10000};
};
