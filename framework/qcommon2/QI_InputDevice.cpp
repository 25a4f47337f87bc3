/*
 * Keeps the button and axis state that derived devices fill in and game code queries. An update
 * calls BeginFrame, applies events or states, then calls EndFrame or, on failure, CancelFrame.
 * Presses and releases come from comparing the down flag with the previous one, plus tap flags for
 * changes undone within one update.
 */
#include "QI_InputDevice.h"

void QI_CopyName(char16_t* aTarget, u32 aSize, const char16_t* aSource)
{
	if (aSize == 0)
		return;
	// A null source gives an empty text. The terminator always fits: with a size of 4, "Shift"
	// becomes "Shi".
	u32 i = 0;
	for (; aSource && aSource[i] && i + 1 < aSize; ++i)
		aTarget[i] = aSource[i];
	aTarget[i] = 0;
}

QI_InputDevice::QI_InputDevice(s32 aKind, const char16_t* aName, s32 aAxisCount, s32 aButtonCount, s32 aReportedButtonCount)
	: myKind(aKind)
	, myReportedButtonCount(aReportedButtonCount)
{
	// The counts are fixed for the device's life.
	myAxes.SetSize(aAxisCount > 0 ? aAxisCount : 0);
	// A negative count gives an empty array, for which every index is out of range.
	myButtons.SetSize(aButtonCount > 0 ? aButtonCount : 0);
	QI_CopyName(myName, NAME_SIZE, aName);
}

QI_InputDevice::~QI_InputDevice() = default;

bool QI_InputDevice::Acquire()
{
	for (QI_InputAxis& axis : myAxes)
		axis.myDelta = 0.0f;
	for (QI_InputButton& button : myButtons)
	{
		// A button held until now reads as released, since it was down before and is up now.
		button.myPreviousFlag = button.myDownFlag;
		button.myDownFlag = false;
		button.myTapPressedFlag = false;
		button.myTapReleasedFlag = false;
	}
	return true;
}

bool QI_InputDevice::Unacquire()
{
	return true;
}

bool QI_InputDevice::Update()
{
	return true;
}

QI_InputButton* QI_InputDevice::GetButton(s32 aIndex)
{
	return aIndex >= 0 && aIndex < GetButtonCount() ? &myButtons[aIndex] : nullptr;
}

const QI_InputButton* QI_InputDevice::GetButton(s32 aIndex) const
{
	return aIndex >= 0 && aIndex < GetButtonCount() ? &myButtons[aIndex] : nullptr;
}

QI_InputAxis* QI_InputDevice::GetAxis(s32 aIndex)
{
	return aIndex >= 0 && aIndex < GetAxisCount() ? &myAxes[aIndex] : nullptr;
}

const QI_InputAxis* QI_InputDevice::GetAxis(s32 aIndex) const
{
	return aIndex >= 0 && aIndex < GetAxisCount() ? &myAxes[aIndex] : nullptr;
}

bool QI_InputDevice::IsButtonDown(s32 aIndex) const
{
	const QI_InputButton* button = GetButton(aIndex);
	return button && !button->myBlockedFlag && button->myDownFlag;
}

bool QI_InputDevice::WasButtonPressed(s32 aIndex) const
{
	const QI_InputButton* button = GetButton(aIndex);
	// The tap flag reports a press that was over before the update ended, which the two down flags
	// alone cannot show.
	return button && !button->myBlockedFlag
		&& ((button->myDownFlag && !button->myPreviousFlag) || button->myTapPressedFlag);
}

bool QI_InputDevice::WasButtonReleased(s32 aIndex) const
{
	const QI_InputButton* button = GetButton(aIndex);
	return button && !button->myBlockedFlag
		&& ((!button->myDownFlag && button->myPreviousFlag) || button->myTapReleasedFlag);
}

void QI_InputDevice::BeginFrame()
{
	myActivityFlag = false;
	for (QI_InputAxis& axis : myAxes)
		axis.myDelta = 0.0f;
	for (QI_InputButton& button : myButtons)
	{
		button.myPreviousFlag = button.myDownFlag;
		button.myTapPressedFlag = false;
		button.myTapReleasedFlag = false;
	}
}

void QI_InputDevice::CancelFrame()
{
	myActivityFlag = false;
	for (QI_InputAxis& axis : myAxes)
		axis.myDelta = 0.0f;
	for (QI_InputButton& button : myButtons)
	{
		// Undoes events applied before the read failed, so that they cause neither a press nor a
		// release.
		button.myDownFlag = button.myPreviousFlag;
		button.myTapPressedFlag = false;
		button.myTapReleasedFlag = false;
	}
}

void QI_InputDevice::EndFrame()
{
	for (QI_InputButton& button : myButtons)
	{
		// The tap that agrees with the final state is dropped. A button that was up and got a
		// press and a release ends up with only the pressed tap, so WasButtonPressed is true and
		// WasButtonReleased false.
		if (button.myDownFlag)
		{
			button.myTapPressedFlag = false;
			myActivityFlag = true;
		}
		else
			button.myTapReleasedFlag = false;
	}
	for (QI_InputAxis& axis : myAxes)
	{
		// A device that sets positions itself must leave the delta at 0 or allow for this
		// addition.
		axis.myPosition += axis.myDelta;
		if (axis.myDelta != 0.0f)
			myActivityFlag = true;
	}
}

void QI_InputDevice::ApplyButtonEvent(s32 aIndex, s32 aData)
{
	QI_InputButton* button = GetButton(aIndex);
	if (!button)
		return;
	// Both taps can be set by a run of events; EndFrame sorts them out.
	button->myDownFlag = (aData & 0x80) != 0;
	if (button->myDownFlag)
		button->myTapPressedFlag = true;
	else
		button->myTapReleasedFlag = true;
}

void QI_InputDevice::ApplyButtonState(s32 aIndex, u8 aState)
{
	QI_InputButton* button = GetButton(aIndex);
	if (!button)
		return;
	button->myDownFlag = (aState & 0x80) != 0;
	// A snapshot says nothing about changes in between, so taps noted earlier in the update are
	// dropped too.
	button->myTapPressedFlag = false;
	button->myTapReleasedFlag = false;
}
