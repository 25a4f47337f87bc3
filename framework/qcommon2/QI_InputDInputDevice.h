// A device of the input back end: a QI_InputDevice whose state comes from a
// device of the platform's input source (QI_IInputSourceDevice).
//
// Keyboards and mice are read from their buffered events, joysticks from
// their button events and their immediate axis and hat state, the strategy
// controller from its immediate state only. A device that reports it is not
// acquired is acquired and read once more; lazily, so the first update of a
// device acquires it.
//
// Made by the back end while it enumerates devices (QI_InputDInput) and owned
// by the input object; main thread only.
#pragma once

#include "QI_InputDevice.h"

class QI_IInputSource;
class QI_IInputSourceDevice;
struct QI_InputKeyboardState;

class QI_InputDInputDevice : public QI_InputDevice
{
public:
	enum
	{
		EVENT_BUFFER_SIZE = 16,
		JOYSTICK_AXIS_COUNT = 8,
		JOYSTICK_STICK_AXIS_COUNT = 6,
		MOUSE_MAX_AXES = 3,
		MOUSE_MAX_BUTTONS = 8,
		JOYSTICK_EVENT_BUTTONS = 32,
		JOYSTICK_DEAD_ZONE = 1000,
		JOYSTICK_SATURATION = 9500,
	};
	// Axis scales: the mouse's and a joystick stick's.
	static constexpr f32 MOUSE_AXIS_SCALE = 0.001f;
	static constexpr f32 JOYSTICK_AXIS_SCALE = 1.0f / 256.0f;

	// Sets a device of kind aKind (QI_InputDevice::Kind) up over aSourceDevice,
	// which it takes over (and deletes, also on failure). aSource answers the
	// pause key and must outlive the device. Null when the source device
	// refuses a step of the set-up.
	[[nodiscard]] static QI_InputDInputDevice* Create(QI_IInputSource& aSource, QI_IInputSourceDevice* aSourceDevice, s32 aKind, const char16_t* aName);
	~QI_InputDInputDevice() override;

	bool Acquire() override;
	bool Unacquire() override;
	bool Update() override;

private:
	QI_InputDInputDevice(QI_IInputSource& aSource, QI_IInputSourceDevice* aSourceDevice, s32 aKind, const char16_t* aName,
		s32 aAxisCount, s32 aButtonCount, s32 aReportedButtonCount);

	bool PrivSetProperties(s32 aStickAxisCount);
	void PrivSetNames();
	void PrivSetKeyboardNames();

	// Runs a read; when the device was not acquired or lost, acquires it and
	// runs the read once more.
	template <typename Call> s32 PrivRetry(Call aCall);
	bool PrivUpdateKeyboard();
	bool PrivUpdateMouse();
	bool PrivUpdateJoystick();
	bool PrivUpdateStrategyController();
	// Reads buffered events into the buttons (and the mouse's axes); on an
	// overflow it stops and takes the buttons from the immediate state.
	bool PrivReadEvents(s32 aEventButtonLimit);
	bool PrivReadButtonStates();
	void PrivUpdateCombinedKeys();

	QI_IInputSource& mySource;
	QI_IInputSourceDevice* mySourceDevice;
};
