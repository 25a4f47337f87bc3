// QG_Slider ("PLP_Slider"): the integer slider. Three buttons in one row: a
// decrease button at the left end (widget id -1), an increase button at the
// right end (id -2) and between them a knob (the slider's id) whose width is
// one step's share of the track. The end buttons step the value, dragging
// the knob sets it; screens read and set the value in code.
//
// A step below 1 counts as 1, a maximum of 0 gives the fraction 0, and a
// knob of no width leaves the value as it is: none of them divides by zero
// or counts forever.
#pragma once

#include "QG_Widget.h"

class QG_Button;

class QG_Slider : public QG_Widget
{
public:
	enum : s32
	{
		DECREASE_BUTTON_ID = -1,
		INCREASE_BUTTON_ID = -2,
	};

	QG_Slider(s32 anId, QG_Gui* aGui);
	// Deletes the three buttons.
	~QG_Slider() override;

	// False when a button cannot be made.
	bool Init(const QG_WidgetDefinition& aDefinition);
	// The factory's entry: Init.
	using QG_Widget::Setup;
	bool Setup(const QG_WidgetDefinition& aDefinition) { return Init(aDefinition); }

	s32 GetValue() const { return myValue; }
	// Value / maximum; 0 for a maximum of 0.
	f32 GetValueFraction() const;
	// Not clamped.
	void SetValue(s32 aValue);
	void SetValueFraction(f32 aFraction);
	void StepUp();
	void StepDown();
	void UpdateKnobPosition();

	void OnMouseOver(QG_Event& anEvent) override;
	void OnMouseLeave(QG_Event& anEvent) override;
	void Draw() override;

	QG_Button* myDecreaseButton = nullptr; // owned
	QG_Button* myIncreaseButton = nullptr; // owned
	QG_Button* myKnob = nullptr; // owned
	s32 myMinValue = 0;
	s32 myMaxValue = 0;
	s32 myStepValue = 0;
	s32 myValue = 0;
	f32 myKnobWidth = 0.0f;
	f32 myButtonWidthFactor = 1.0588236f;
	f32 myDragOffset = 0.0f;
	bool myPressedFlag = false;

private:
	s32 PrivStep() const { return myStepValue < 1 ? 1 : myStepValue; }
	f32 PrivTrackStart() const;
	void PrivValueFromKnob();
	void PrivHover(QG_Widget* aPart, QG_Event& anEvent);
};
