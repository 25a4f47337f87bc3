// One input device (keyboard, mouse, joystick or gamepad, strategy
// controller) with its buttons and axes as its last update left them.
//
// The input object (QI_Input) owns its devices; they live as long as it does.
// All calls are on the main thread: QI_Input::Update updates every device
// once per frame, and game code reads the state between updates. Index
// arguments out of range read as a button that is up and not pressed.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"
#include "QI_InputAxis.h"
#include "QI_InputButton.h"


class QI_InputDevice
{
public:
	enum Kind : s32
	{
		KIND_KEYBOARD = 0,
		KIND_MOUSE = 1,
		KIND_JOYSTICK = 2,
		KIND_STRATEGY_CONTROLLER = 3,
	};
	enum { NAME_SIZE = 128 };

	// aReportedButtonCount: the number of button objects the device reports;
	// events for a higher index are ignored.
	QI_InputDevice(s32 aKind, const char16_t* aName, s32 aAxisCount, s32 aButtonCount, s32 aReportedButtonCount);
	virtual ~QI_InputDevice();
	QI_InputDevice(const QI_InputDevice&) = delete;
	QI_InputDevice& operator=(const QI_InputDevice&) = delete;

	// Takes the device for reading and starts the frame afresh: every delta
	// 0, every button up (previous = down, taps cleared). False when the
	// device could not be taken; the state is then unchanged.
	virtual bool Acquire();
	virtual bool Unacquire();
	// Reads the device's input of the last frame. False when it could not be
	// read; the device then shows no movement and no presses for this frame.
	virtual bool Update();

	// Not blocked and down.
	bool IsButtonDown(s32 aIndex) const;
	// Not blocked, and (down and not down before, or tapped down).
	bool WasButtonPressed(s32 aIndex) const;
	// Not blocked, and (up and down before, or tapped up).
	bool WasButtonReleased(s32 aIndex) const;

	s32 GetKind() const { return myKind; }
	const char16_t* GetName() const { return myName; }
	s32 GetButtonCount() const { return myButtons.Count(); }
	s32 GetReportedButtonCount() const { return myReportedButtonCount; }
	s32 GetAxisCount() const { return myAxes.Count(); }
	// Null when out of range.
	QI_InputButton* GetButton(s32 aIndex);
	const QI_InputButton* GetButton(s32 aIndex) const;
	QI_InputAxis* GetAxis(s32 aIndex);
	const QI_InputAxis* GetAxis(s32 aIndex) const;
	// Some button was down or some axis moved in the last update.
	bool HadActivity() const { return myActivityFlag; }

protected:
	// Start of an update: deltas 0, previous = down, taps cleared.
	void BeginFrame();
	// A failed update: back to the state BeginFrame left.
	void CancelFrame();
	// End of an update: a tap survives only for a press or release undone
	// within the update; positions take their deltas; activity is noted.
	void EndFrame();
	// Sets a button from an event (bit 7 of aData: down), noting the tap.
	void ApplyButtonEvent(s32 aIndex, s32 aData);
	// Sets a button from an immediate state byte, clearing its taps.
	void ApplyButtonState(s32 aIndex, u8 aState);

	s32 myKind;
	char16_t myName[NAME_SIZE];
	QC_GrowingArray<QI_InputAxis> myAxes;
	QC_GrowingArray<QI_InputButton> myButtons;
	s32 myReportedButtonCount;
	bool myActivityFlag = false;
};

// Copies a terminated wide text into a fixed buffer, cut to aSize - 1.
// TODO use the engine's wide string copy once it is merged.
void QI_CopyName(char16_t* aTarget, u32 aSize, const char16_t* aSource);
