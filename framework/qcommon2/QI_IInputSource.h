// The platform's input, as the input back end (QI_InputDInput) sees it: the
// attached devices, the pause key, and the input method (IME). The platform
// layer implements it (platform/input over SDL2) and start-up installs it
// with QI_InputDInput::SetSource before QI_InputDInput::Create; tests install
// a scripted one.
//
// The source also reports the window's messages that the input layer follows
// (activation, typed characters, navigation keys, IME composition) by
// calling the QI_InputDInput::On... hook functions, on the main thread, while
// it is open.
//
// Everything is called on the main thread. The source outlives the input
// object; it is not owned by the engine.
#pragma once

#include "QC_Types.h"

class QI_IInputSourceDevice;

enum QI_InputSourceDeviceType : s32
{
	QI_INPUT_DEVICE_KEYBOARD = 0,
	QI_INPUT_DEVICE_MOUSE,
	QI_INPUT_DEVICE_JOYSTICK,
	QI_INPUT_DEVICE_GAMEPAD,
	QI_INPUT_DEVICE_OTHER,
};

// A device as enumeration reports it.
struct QI_InputSourceDeviceInfo
{
	enum { NAME_SIZE = 128 };

	QI_InputSourceDeviceType myType = QI_INPUT_DEVICE_OTHER;
	// USB ids; 0 when unknown.
	u16 myVendorId = 0;
	u16 myProductId = 0;
	// The instance name, up to 127 characters.
	char16_t myName[NAME_SIZE] = {};
};

class QI_IInputSource
{
public:
	virtual ~QI_IInputSource() {}

	// Starts the platform's input for the application's main window (an
	// opaque handle of the window layer) and starts reporting its messages.
	// False when the platform's input cannot be used.
	[[nodiscard]] virtual bool Open(void* aWindow) = 0;
	// Stops reporting messages and releases the platform's input. Devices
	// created before must have been deleted.
	virtual void Close() = 0;

	// Enumeration, in the platform's order: the number of attached devices
	// (negative when enumeration fails), and each one's description.
	virtual s32 GetDeviceCount() = 0;
	[[nodiscard]] virtual bool GetDeviceInfo(s32 aIndex, QI_InputSourceDeviceInfo& aInfoOut) = 0;
	// A new device object for the attached device aIndex, owned by the
	// caller; null when it cannot be opened.
	[[nodiscard]] virtual QI_IInputSourceDevice* CreateDevice(s32 aIndex) = 0;

	// True when the pause key was pressed since the last call.
	virtual bool ReadPauseKeyPressed() = 0;

	// The input method: whether the platform offers one at all (read once at
	// creation), whether the current keyboard layout uses one, and opening or
	// closing it for the window.
	virtual bool LoadIme() = 0;
	virtual bool IsImeLayout() = 0;
	virtual void SetImeOpen(bool aOpenFlag) = 0;
};
