// The slider: steps, fractions and the knob's place for several ranges
// (including a step of 0, a maximum of 0 and a knob of no width), and a
// drag, the end buttons and a press on the track through the GUI's input.
#include "QG_Button.h"
#include "QG_Slider.h"
#include "QG_TestSupport.h"
#include "QG_WidgetDefinition.h"

#include <cmath>

namespace
{
	const char* const SLIDER_GUIS = R"(INCLUDE types/gui.zadiv
GuiFile myGuiFile
{
	mySkinFile gui/skins/test.zadiv
	myGuis
	{
		Gui Settings
		{
			myName Settings
			myWidgets
			{
				PLP_Slider Volume
				{
					myXPos 100
					myYPos 100
					myWidth 300
					myHeight 34
					myLeftButtonUpPrefab MenuBack
					mySliderBarUpPrefab CornerPlate
					myRightButtonUpPrefab DialogBack
					myMinValue 0
					myMaxValue 10
					myStepValue 1
					myDefaultValue 0
				}
			}
		}
	}
}
)";

	// A slider 300 x 34 at (100, 100): its end buttons are 36 wide, so the
	// track runs from 136 to 364 (authoring units).
	QG_WidgetDefinition QG_SliderDefinition(s32 aMin, s32 aMax, s32 aStep, s32 aDefault, f32 aWidth = 300.0f)
	{
		QG_WidgetDefinition definition;
		definition.myXPos = 100;
		definition.myYPos = 100;
		definition.myWidth = aWidth;
		definition.myHeight = 34;
		definition.myMinValue = aMin;
		definition.myMaxValue = aMax;
		definition.myStepValue = aStep;
		definition.myDefaultValue = aDefault;
		return definition;
	}

	f32 QG_KnobLeft(const QG_Slider& aSlider)
	{
		return aSlider.myKnob->myX * 1024.0f;
	}

	class QG_SliderTest : public QG_GuiTestBase
	{
	protected:
		QG_SliderTest() { myFactory.RegisterKind<QG_Button>("PLP_Button"); }
		QG_FixtureFolder myFixture;
	};
}

TEST_F(QG_SliderTest, StepsFractionsAndTheKnobPlace)
{
	enum Op
	{
		SET,
		FRACTION,
		UP,
		DOWN
	};
	struct Case
	{
		const char* myTitle;
		s32 myMin, myMax, myStep, myStart;
		Op myOp;
		f32 myArgument;
		s32 myValue;
		f32 myKnobLeft; // authoring units
		f32 myFraction;
	};
	const f32 eleventh = 228.0f / 11.0f;
	const Case cases[] = {
		{"the maximum puts the knob against the increase button", 0, 10, 1, 0, SET, 10, 10, 364.0f - eleventh,
			1.0f},
		{"the minimum puts it against the decrease button", 0, 10, 1, 5, SET, 0, 0, 136.0f, 0.0f},
		{"a step up at the maximum does nothing", 0, 10, 1, 10, UP, 0, 10, 364.0f - eleventh, 1.0f},
		{"a step up stops at the maximum", 0, 10, 3, 9, UP, 0, 10, 136.0f + 10.0f / 3.0f * 3.0f * eleventh, 1.0f},
		{"a step down stops at the minimum", 2, 10, 3, 4, DOWN, 0, 2, 136.0f, 0.2f},
		{"a fraction truncates", 0, 9, 1, 0, FRACTION, 0.5f, 4, 136.0f + 4.0f * 22.8f, 4.0f / 9.0f},
		{"a fraction ignores the minimum", 3, 9, 1, 3, FRACTION, 0.5f, 4, 136.0f + 228.0f / 7.0f, 4.0f / 9.0f},
		{"a fraction above 1 stays at the maximum", 0, 9, 1, 0, FRACTION, 2.0f, 9, 136.0f + 9.0f * 22.8f, 1.0f},
		// Guarded: a step of 0 counts as 1, a maximum of 0 gives the fraction
		// 0, an inverted range gives one knob over the whole track.
		{"a step of 0 steps by 1", 0, 10, 0, 4, UP, 0, 5, 136.0f + 5.0f * eleventh, 0.5f},
		{"a maximum of 0", -10, 0, 1, -10, UP, 0, -9, 136.0f + 228.0f / 11.0f, 0.0f},
		{"an inverted range", 5, 4, 1, 5, SET, 5, 5, 136.0f, 1.25f},
	};
	for (const Case& test : cases)
	{
		SCOPED_TRACE(test.myTitle);
		QG_Slider slider(7, nullptr);
		ASSERT_TRUE(slider.Init(QG_SliderDefinition(test.myMin, test.myMax, test.myStep, test.myStart)));
		switch (test.myOp)
		{
		case SET: slider.SetValue(s32(test.myArgument)); break;
		case FRACTION: slider.SetValueFraction(test.myArgument); break;
		case UP: slider.StepUp(); break;
		case DOWN: slider.StepDown(); break;
		}
		EXPECT_EQ(slider.GetValue(), test.myValue);
		EXPECT_NEAR(QG_KnobLeft(slider), test.myKnobLeft, 0.01f);
		EXPECT_NEAR(slider.GetValueFraction(), test.myFraction, 1e-6f);
		EXPECT_TRUE(std::isfinite(slider.myKnobWidth));
	}
}

TEST_F(QG_SliderTest, DragButtonsAndTrackThroughTheGuiInput)
{
	ASSERT_TRUE(myFixture.CompileSource("slider", SLIDER_GUIS));
	QG_Manager manager(myFactory);
	ASSERT_TRUE(manager.LoadScript("slider.ice", false));
	ASSERT_TRUE(manager.ActivateGui(s32(QC_HashString("Settings")), QG_Event::NoGuiId()));
	QG_Slider* slider = manager.GetGuiById(s32(QC_HashString("Settings")))->GetWidget<QG_Slider>("Volume", false);
	ASSERT_NE(slider, nullptr);
	const f32 knob = 228.0f / 11.0f;
	ASSERT_NEAR(slider->myKnob->GetWidth() * 1024.0f, knob, 0.01f);
	QG_ScriptedDevice device;
	struct Step
	{
		const char* myTitle;
		f32 myX;
		bool myLeftFlag;
		s32 myValue;
		f32 myKnobLeft;
	};
	// The knob is grabbed 10 units right of its left edge.
	const Step steps[] = {
		{"grab the knob", 146, true, 0, 136},
		{"two knob widths right", 146 + 2 * knob, true, 2, 136 + 2 * knob},
		{"beyond the right end", 1000, true, 10, 364 - knob},
		{"beyond the left end", 0, true, 0, 136},
		{"1.4 knob widths right", 146 + 1.4f * knob, true, 1, 136 + 1.4f * knob},
		{"release: the knob snaps to the value", 146 + 1.4f * knob, false, 1, 136 + knob},
		{"press the increase button", 380, true, 2, 136 + 2 * knob},
		{"release", 380, false, 2, 136 + 2 * knob},
		{"press the decrease button", 110, true, 1, 136 + knob},
		{"release", 110, false, 1, 136 + knob},
		{"press the track right of the knob", 300, true, 1, 136 + knob},
		{"move with the button held", 320, true, 1, 136 + knob},
		{"release on the track", 320, false, 1, 136 + knob},
	};
	for (const Step& step : steps)
	{
		SCOPED_TRACE(step.myTitle);
		device.Frame(step.myX, 117, step.myLeftFlag, false);
		(void)manager.Update(&device, true);
		if (!step.myLeftFlag)
			device.myDragWidget = nullptr; // the pointer device lets go on a release
		EXPECT_EQ(slider->GetValue(), step.myValue);
		EXPECT_NEAR(QG_KnobLeft(*slider), step.myKnobLeft, 0.01f);
		if (step.myX == 300)
		{
			EXPECT_EQ(manager.myPressedWidget, slider);
		}
	}
}

TEST_F(QG_SliderTest, AKnobOfNoWidthNeverCountsForever)
{
	// The end buttons fill the slider: the track and the knob have no width.
	QG_Slider slider(7, nullptr);
	ASSERT_TRUE(slider.Init(QG_SliderDefinition(0, 10, 1, 3, 72.0f)));
	ASSERT_EQ(slider.myKnobWidth, 0.0f);
	QG_ScriptedDevice device;
	device.myDragWidget = slider.myKnob;
	device.Frame(200, 117, true, false);
	QG_Event event(nullptr, &device);
	event.myFlags = QG_Event::FLAG_BUTTON_HELD;
	slider.OnMouseOver(event);
	EXPECT_EQ(slider.GetValue(), 3);
	EXPECT_TRUE(std::isfinite(slider.myKnob->myX));
}
