// One device of an input source (see QI_IInputSource.h), driven by the input
// back end (QI_InputDInputDevice) much as a DirectInput device was: it reports
// its capabilities and object names, buffers its events while acquired, and
// answers its immediate state.
//
// Objects are numbered per kind of device:
//   keyboard  buttons: the key codes 0-255 (DirectInput scan codes, see
//             QI_Input::GetKeyName); no axes.
//   mouse     axes 0 X, 1 Y, 2 wheel (relative); buttons 0 left, 1 right,
//             2 middle, 3-7 further buttons.
//   joystick  axes 0-5 X, Y, Z, X rotation, Y rotation, Z rotation (absolute);
//             hats 0-3; buttons 0-31.
//
// The back end owns the device (deletes it) and calls it on the main thread
// only. Results other than OK name why a call did nothing.
#pragma once

#include "QC_Types.h"

enum QI_InputSourceResult : s32
{
	QI_INPUT_OK = 0,
	// ReadEvent: no event is waiting.
	QI_INPUT_NO_EVENT,
	// ReadEvent: events were lost since the last read because the buffer was
	// full; the buffer is now empty and the immediate state is current.
	QI_INPUT_BUFFER_OVERFLOW,
	// The device must be acquired before it is read.
	QI_INPUT_NOT_ACQUIRED,
	// The device was taken away (focus lost, unplugged); acquire it again.
	QI_INPUT_LOST,
	// Any other failure.
	QI_INPUT_FAILED,
};

enum QI_InputSourceObject : s32
{
	QI_INPUT_OBJECT_AXIS = 0,
	QI_INPUT_OBJECT_BUTTON = 1,
	QI_INPUT_OBJECT_HAT = 2,
};

// One buffered event. Buttons: bit 7 of myData set while down. Relative axes:
// myData is the movement (the wheel in 120ths of a notch, positive away from
// the user).
struct QI_InputSourceEvent
{
	QI_InputSourceObject myObject = QI_INPUT_OBJECT_BUTTON;
	s32 myIndex = 0;
	s32 myData = 0;
};

// Immediate states. Bit 7 of a key or button byte is set while it is down.
struct QI_InputKeyboardState
{
	u8 myKeys[256] = {};
};

struct QI_InputMouseState
{
	u8 myButtons[8] = {};
};

// Axes are raw values within the axis range (after dead zone and saturation
// unless the device is in raw calibration mode). A hat holds its direction in
// hundredths of a degree clockwise from forward, 0xFFFFFFFF when centred.
struct QI_InputJoystickState
{
	s32 myAxes[6] = {};
	u32 myHats[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
	u8 myButtons[32] = {};
};

class QI_IInputSourceDevice
{
public:
	virtual ~QI_IInputSourceDevice() {}

	// The objects the device has. False when the device cannot tell.
	[[nodiscard]] virtual bool GetCapabilities(s32& aAxisCountOut, s32& aButtonCountOut) = 0;
	// Events are buffered from now on, at most aEventCount between two reads
	// (0: none). False when the device cannot buffer.
	[[nodiscard]] virtual bool SetBufferSize(u32 aEventCount) = 0;
	// The raw range of an absolute axis. False when the axis does not exist.
	[[nodiscard]] virtual bool GetAxisRange(s32 aAxis, s32& aMinOut, s32& aMaxOut) = 0;
	// Dead zone and saturation of an absolute axis, in hundredths of a percent
	// of the half range from the centre. False when the axis does not exist.
	[[nodiscard]] virtual bool SetAxisDeadZone(s32 aAxis, s32 aDeadZone, s32 aSaturation) = 0;
	// Axes report raw values from now on, without dead zone and saturation.
	[[nodiscard]] virtual bool SetRawCalibration() = 0;
	// The object's name (terminated, cut to aNameSize - 1). False when the
	// object does not exist or has no name.
	[[nodiscard]] virtual bool GetObjectName(QI_InputSourceObject aObject, s32 aIndex, char16_t* aNameOut, u32 aNameSize) = 0;
	// Keyboards: the name of a key in the current keyboard layout, for
	// display. False when the layout has none.
	[[nodiscard]] virtual bool GetKeyDisplayName(s32 aKeyCode, char16_t* aNameOut, u32 aNameSize) = 0;

	// Acquiring starts buffering; it fails (QI_INPUT_FAILED) while another
	// program has the input, e.g. while the window is not in front.
	virtual QI_InputSourceResult Acquire() = 0;
	virtual void Unacquire() = 0;
	// Brings the device's data up to date before it is read.
	virtual QI_InputSourceResult Poll() = 0;
	// The oldest buffered event (QI_INPUT_OK), or QI_INPUT_NO_EVENT, or
	// QI_INPUT_BUFFER_OVERFLOW, or a failure.
	virtual QI_InputSourceResult ReadEvent(QI_InputSourceEvent& aEventOut) = 0;
	// Immediate state; each fails on a device of another kind.
	virtual QI_InputSourceResult ReadKeyboardState(QI_InputKeyboardState& aStateOut) = 0;
	virtual QI_InputSourceResult ReadMouseState(QI_InputMouseState& aStateOut) = 0;
	virtual QI_InputSourceResult ReadJoystickState(QI_InputJoystickState& aStateOut) = 0;
};
