/*
 * Runs an integer slider built from three child buttons, keeping the value and the knob's place in
 * step with each other. Code and the end buttons change the value, and UpdateKnobPosition then
 * places the knob; a drag moves the knob, and PrivValueFromKnob then derives the value. Both
 * directions measure from PrivTrackStart in units of myKnobWidth, so Init has to make the buttons
 * and work out that width before it places the knob.
 */
#include "QG_Slider.h"

#include "QG_Button.h"
#include "QG_Device.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_WidgetDefinition.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace
{
	// Works on a copy of the slider's definition, so whatever is not replaced here, such as the
	// height, carries over to the button. Null when the allocation or the button's Init fails; the
	// caller owns the result.
	QG_Button* locMakeButton(const QG_WidgetDefinition& aDefinition, s32 anId, f32 anX, f32 aWidth,
		const QC_Str<char>& anUp, const QC_Str<char>& anInside, const QC_Str<char>& aDown)
	{
		QG_WidgetDefinition definition = aDefinition;
		definition.myId = anId;
		definition.myXPos = anX;
		definition.myWidth = aWidth;
		definition.myUpPrefab = anUp;
		definition.myInsidePrefab = anInside;
		definition.myDownPrefab = aDown;
		QG_Button* button = new (std::nothrow) QG_Button(anId, aDefinition.myGui);
		if (button && !button->Init(definition))
		{
			delete button;
			button = nullptr;
		}
		return button;
	}
}

QG_Slider::QG_Slider(s32 anId, QG_Gui* aGui) : QG_Widget(anId, aGui)
{
	myCaptureFlag = true;
}

QG_Slider::~QG_Slider()
{
	delete myDecreaseButton;
	delete myKnob;
	delete myIncreaseButton;
}

bool QG_Slider::Init(const QG_WidgetDefinition& aDefinition)
{
	(void)QG_Widget::Setup(aDefinition);
	const f32 x = aDefinition.myXPos;
	const f32 width = aDefinition.myWidth;
	const f32 buttonWidth = myButtonWidthFactor * aDefinition.myHeight;
	myDecreaseButton = locMakeButton(aDefinition, DECREASE_BUTTON_ID, x, buttonWidth,
		aDefinition.myLeftButtonUpPrefab, aDefinition.myLeftButtonInsidePrefab, aDefinition.myLeftButtonDownPrefab);
	if (!myDecreaseButton)
		return false;
	myIncreaseButton = locMakeButton(aDefinition, INCREASE_BUTTON_ID, x + width - buttonWidth, buttonWidth,
		aDefinition.myRightButtonUpPrefab, aDefinition.myRightButtonInsidePrefab,
		aDefinition.myRightButtonDownPrefab);
	if (!myIncreaseButton)
		return false;
	// This width is provisional: the real one needs the finished end buttons and the value range
	// and is set below. The lower bound keeps it above zero when the end buttons use up the whole
	// width.
	myKnob = locMakeButton(aDefinition, myId, x + buttonWidth, std::max(width - 2.0f * buttonWidth, 0.0001f),
		aDefinition.mySliderBarUpPrefab, aDefinition.mySliderBarInsidePrefab, aDefinition.mySliderBarDownPrefab);
	if (!myKnob)
		return false;
	myKnob->myCaptureFlag = true;
	myMinValue = aDefinition.myMinValue;
	myMaxValue = aDefinition.myMaxValue;
	myStepValue = aDefinition.myStepValue;
	const f32 track = GetWidth() - myDecreaseButton->GetWidth() - myIncreaseButton->GetWidth();
	// Both limits count as positions. A range of 0 to 9 with step 1 on a track of 0.5 has 10
	// positions and a knob 0.05 wide.
	const s64 positions = s64(myMaxValue) - s64(myMinValue) + 1;
	// An inverted range has one position: the knob fills the track.
	myKnobWidth = positions > 0 ? track / f32(positions) * f32(PrivStep()) : track;
	myKnob->SetWidthRaw(myKnobWidth);
	myValue = aDefinition.myDefaultValue;
	UpdateKnobPosition();
	return true;
}

f32 QG_Slider::GetValueFraction() const
{
	return myMaxValue == 0 ? 0.0f : f32(myValue) / f32(myMaxValue);
}

void QG_Slider::SetValue(s32 aValue)
{
	myValue = aValue;
	UpdateKnobPosition();
}

void QG_Slider::SetValueFraction(f32 aFraction)
{
	// The fraction is of the maximum, not of the range, and the product is cut toward zero: 0.75
	// of a maximum of 10 gives 7. Only the upper end is limited.
	myValue = std::min(myMaxValue, s32(f32(myMaxValue) * aFraction));
	UpdateKnobPosition();
}

void QG_Slider::StepUp()
{
	// Adding in 64 bits keeps a large step from overflowing before the limit applies. From 8 with
	// step 5 and maximum 10 the value becomes 10.
	if (myValue < myMaxValue)
		myValue = s32(std::min(s64(myValue) + s64(PrivStep()), s64(myMaxValue)));
	UpdateKnobPosition();
}

void QG_Slider::StepDown()
{
	if (myValue > myMinValue)
		myValue = s32(std::max(s64(myValue) - s64(PrivStep()), s64(myMinValue)));
	UpdateKnobPosition();
}

f32 QG_Slider::PrivTrackStart() const
{
	return myDecreaseButton ? myDecreaseButton->myX + myDecreaseButton->GetWidth() : myX;
}

void QG_Slider::UpdateKnobPosition()
{
	if (!myKnob)
		return;
	const f32 steps = f32(double(s64(myValue) - s64(myMinValue)) / double(PrivStep()));
	myKnob->myX = PrivTrackStart() + steps * myKnobWidth;
}

void QG_Slider::PrivValueFromKnob()
{
	const f32 width = myKnobWidth;
	if (!myKnob || !(width > 0.0f) || myMinValue > myMaxValue)
		return;
	// Half a knob width is added so that the floor below picks the nearest step. With a width of
	// 0.05, a knob 0.12 along the track gives 0.145 and step 2; at 0.13 it gives 0.155 and step 3.
	const f32 offset = myKnob->myX - PrivTrackStart() + width * 0.5f;
	const s64 count = offset < width ? 0 : s64(std::floor(offset / width));
	const s64 value = s64(myMinValue) + count * s64(PrivStep());
	// A step that would land above the maximum leaves the last value in place.
	if (value <= s64(myMaxValue))
		myValue = s32(value);
}

void QG_Slider::PrivHover(QG_Widget* aPart, QG_Event& anEvent)
{
	if (QG_Gui* gui = GetGui())
		gui->HoverStep(aPart, anEvent);
	else
		aPart->OnMouseOver(anEvent);
}

void QG_Slider::OnMouseOver(QG_Event& anEvent)
{
	QG_Widget::OnMouseOver(anEvent);
	if (!myDecreaseButton || !myIncreaseButton || !myKnob)
		return;
	const bool pressFlag = (anEvent.myFlags & QG_Event::FLAG_BUTTON_DOWN) != 0;
	if (pressFlag)
	{
		myPressedFlag = true;
		anEvent.myFlags |= QG_Event::FLAG_PRESS_TAKEN;
	}
	QG_Device* device = anEvent.myDevice;
	if (device && device->myDragWidget == myKnob)
	{
		const f32 lowest = PrivTrackStart();
		const f32 highest = myIncreaseButton->myX - myKnob->GetWidth();
		// The offset taken at the press keeps the grabbed spot under the pointer: a knob at 0.30
		// grabbed at 0.32 has offset -0.02, and moving to 0.40 puts it at 0.38. The lower limit is
		// applied last and wins if the two cross.
		myKnob->myX = std::max(lowest, std::min(device->GetX() + myDragOffset, highest));
		PrivValueFromKnob();
		PrivHover(myKnob, anEvent);
		anEvent.myFlags |= QG_Event::FLAG_PRESS_TAKEN;
	}
	else
	{
		// The visible parts are all left first, so that the hover step below marks just the one
		// under the pointer.
		QG_Button* const parts[3] = {myDecreaseButton, myKnob, myIncreaseButton};
		for (QG_Button* part : parts)
			if (part->GetState() != STATE_HIDDEN)
				part->OnMouseLeave(anEvent);
		if (myKnob->IsInside(device))
		{
			PrivHover(myKnob, anEvent);
			if (pressFlag)
			{
				anEvent.myNewPressedWidget = this;
				if (device->myDragWidget != myKnob)
				{
					myDragOffset = myKnob->myX - device->GetX();
					device->myDragWidget = myKnob;
				}
			}
			return;
		}
		if (myDecreaseButton->IsInside(device))
		{
			PrivHover(myDecreaseButton, anEvent);
			if (pressFlag)
				StepDown();
		}
		else if (myIncreaseButton->IsInside(device))
		{
			PrivHover(myIncreaseButton, anEvent);
			if (pressFlag)
				StepUp();
		}
		else if (pressFlag)
		{
			// A press on the bare track makes the slider the pressed widget but changes no value.
			anEvent.myNewPressedWidget = this;
			return;
		}
	}
	// While dragging, the knob follows the pointer freely; the release snaps it to the exact place
	// of its value.
	if (anEvent.myFlags & QG_Event::FLAG_BUTTON_UP)
		UpdateKnobPosition();
	myPressedFlag = false;
}

void QG_Slider::OnMouseLeave(QG_Event& anEvent)
{
	QG_Widget::OnMouseLeave(anEvent);
	QG_Button* const parts[3] = {myDecreaseButton, myKnob, myIncreaseButton};
	// Parts may be null here, since Init stops at the first button it cannot make.
	for (QG_Button* part : parts)
		if (part)
			part->OnMouseLeave(anEvent);
}

void QG_Slider::Draw()
{
	QG_Widget::Draw();
	if (!myDecreaseButton || !myIncreaseButton || !myKnob)
		return;
	if (!myAnimatedFlag)
	{
		myDecreaseButton->DrawAnimated();
		myKnob->DrawAnimated();
		myIncreaseButton->DrawAnimated();
		return;
	}
	// Drawing runs with the animated rectangle loaded; the authored one is
	// the base keyframe.
	const f32 dx = myX - myAnimBase.myX;
	const f32 dy = myY - myAnimBase.myY;
	myDecreaseButton->DrawAt({myX, myY, myDecreaseButton->GetWidth(), myDecreaseButton->GetHeight(), myAlpha, 0.0f});
	// The knob shifts with the slider and so keeps its place along the track, while the end
	// buttons are set against the edges of the animated rectangle.
	myKnob->DrawAt({myKnob->myX + dx, myKnob->myY + dy, myKnob->GetWidth(), myKnob->GetHeight(), myAlpha, 0.0f});
	myIncreaseButton->DrawAt({myX + GetWidth() - myIncreaseButton->GetWidth(), myY, myIncreaseButton->GetWidth(),
		myIncreaseButton->GetHeight(), myAlpha, 0.0f});
}
