/*
 * Drives the controls pages through simulated keys, mouse input and widget events, and checks what
 * a player would see and what ends up in the bindings. Most tests open the page, start a capture
 * on a button, feed input frame by frame and then compare button text, popup and written mapping.
 * Default keys are read from the fixture rather than spelled out, so the tests do not depend on a
 * particular layout.
 */
#include "PL_KeyBinderTestSupport.h"

TEST(PL_KeyBinderTables, MouselookSliderPositionsClampToTheTable)
{
	EXPECT_EQ(4, PL_OptionsControlsBasicHandler::MouselookToSlider(10.0f));
	EXPECT_EQ(0, PL_OptionsControlsBasicHandler::MouselookToSlider(1.0f));
	// Values past either end land on the end position rather than failing: 500 gives 9, and the
	// positions 40 and -2 below read the last and first entries, 35 and 3.
	EXPECT_EQ(9, PL_OptionsControlsBasicHandler::MouselookToSlider(500.0f));
	EXPECT_FLOAT_EQ(35.0f, PL_OptionsControlsBasicHandler::SliderToMouselook(9));
	EXPECT_FLOAT_EQ(35.0f, PL_OptionsControlsBasicHandler::SliderToMouselook(40));
	EXPECT_FLOAT_EQ(3.0f, PL_OptionsControlsBasicHandler::SliderToMouselook(-2));
}

TEST_F(PL_KeyBinderTest, ShiftAIsBoundAsACombinationWithShiftFirst)
{
	Open();
	Activated("OptionsControlsBasic_WIP", "ForwardKey1");
	EXPECT_EQ(u"Press a key", Text("ForwardKey1"));
	EXPECT_EQ(PL_KeyBinder::COLOUR_CAPTURING, Button("ForwardKey1")->myTextColor);
	// The controls are not ready while a capture runs, so the pressed keys cannot trigger actions;
	// they have to be ready again once it ends.
	EXPECT_FALSE(myControls.IsReady());
	// A goes down before Shift: Shift is still part one.
	Key(locKeyA, true);
	Key(locLeftShift, true);
	Key(locKeyA, false);
	Key(locLeftShift, false);
	EXPECT_FALSE(Page().GetBinder().IsCapturing());
	EXPECT_TRUE(myControls.IsReady());
	const Controls::Mapping written = Written(KeyActions::CONTROL_FORWARD);
	// An assertion that stops the test, because the second input is read below.
	ASSERT_EQ(2u, written.myInputCount);
	EXPECT_EQ(locLeftShift, written.myInputs[0].myInput);
	EXPECT_EQ(locKeyA, written.myInputs[1].myInput);
	EXPECT_NE(std::u16string::npos, Text("ForwardKey1").find(u"+")) << myLog.Joined();
}

TEST_F(PL_KeyBinderTest, RefusedKeysLeaveTheCaptureRunningAndEscapeKeepsTheOldKey)
{
	// Read before the capture, to compare with what is written after Escape.
	const s32 old = DefaultKey(KeyActions::CONTROL_FORWARD);
	Open();
	const std::u16string oldText = Text("ForwardKey1");
	Activated("OptionsControlsBasic_WIP", "ForwardKey1");
	// Ctrl+5, then Ctrl alone, then a digit alone.
	Key(locLeftCtrl, true);
	Key(locKey5, true);
	Key(locKey5, false);
	Key(locLeftCtrl, false);
	Tap(locKey5);
	EXPECT_TRUE(Page().GetBinder().IsCapturing());
	// The main mouse buttons click the page; they are never bound.
	mySource.Device(locMouse).PushButton(0, true);
	// Each button gets its own frame, so the binder sees and refuses them one at a time.
	Frame();
	mySource.Device(locMouse).PushButton(1, true);
	Frame();
	EXPECT_TRUE(Page().GetBinder().IsCapturing());
	Tap(locEscape);
	EXPECT_FALSE(Page().GetBinder().IsCapturing());
	EXPECT_EQ(oldText, Text("ForwardKey1"));
	const Controls::Mapping written = Written(KeyActions::CONTROL_FORWARD);
	// Escape has to leave one input, the old one, and also enable the action again.
	EXPECT_EQ(1u, written.myInputCount);
	EXPECT_EQ(old, written.myInputs[0].myInput);
	EXPECT_TRUE(myControls.FindMapping(KeyActions::CONTROL_FORWARD)->myEnabledFlag);
}

TEST_F(PL_KeyBinderTest, WheelUpAndAnExtraMouseButtonAreBound)
{
	Open();
	Activated("OptionsControlsBasic_WIP", "UpKey1");
	mySource.Device(locMouse).PushAxis(2, 120);
	Frame();
	EXPECT_EQ(u"Mouse wheel up", Text("UpKey1"));
	// The wheel turned up moves the camera down by default: Yes takes it.
	ASSERT_TRUE(IsActive("OptionsControlsPopup"));
	Activated("OptionsControlsPopup", "myButtonYes");
	Frame();
	// Input 0 stands for no key: Yes has taken the wheel away from the action that held it.
	EXPECT_EQ(0, Written(KeyActions::CONTROL_DOWN).myInputs[0].myInput);
	// The widget names do not match the actions: UpKey1 writes OFFENSIVE_RECHARGABLE and DownKey1
	// writes DEFENSIVE_RECHARGABLE.
	Controls::Mapping written = Written(KeyActions::OFFENSIVE_RECHARGABLE);
	EXPECT_EQ(locMouse, written.myInputs[0].myDevice);
	EXPECT_EQ(2, written.myInputs[0].myInput);
	EXPECT_EQ(Controls::KIND_AXIS_POSITIVE, written.myInputs[0].myKind);

	Activated("OptionsControlsBasic_WIP", "DownKey1");
	// Buttons 0 and 1 are refused as the main buttons; 3 is bound, and the label shows the same
	// number.
	mySource.Device(locMouse).PushButton(3, true);
	Frame();
	EXPECT_EQ(u"Mouse button 3", Text("DownKey1"));
	written = Written(KeyActions::DEFENSIVE_RECHARGABLE);
	EXPECT_EQ(locMouse, written.myInputs[0].myDevice);
	EXPECT_EQ(3, written.myInputs[0].myInput);
	EXPECT_EQ(Controls::KIND_BUTTON_DOWN, written.myInputs[0].myKind);
}

TEST_F(PL_KeyBinderTest, AConflictAsksAndYesTakesTheKeyNoRestoresTheEditedBinding)
{
	const s32 backKey = DefaultKey(KeyActions::CONTROL_BACK);
	const s32 forwardKey = DefaultKey(KeyActions::CONTROL_FORWARD);
	Open();
	// No comes first because it leaves both bindings untouched, so the second pass starts from the
	// same state. After Yes the back action would have no key left to conflict with.
	for (const bool yesFlag : {false, true})
	{
		SCOPED_TRACE(yesFlag ? "Yes" : "No");
		Activated("OptionsControlsBasic_WIP", "ForwardKey1");
		Tap(backKey);
		ASSERT_TRUE(IsActive("OptionsControlsPopup")) << myLog.Joined();
		// Either side of the conflict may be the red one; the test does not fix which.
		const bool redFlag = Button("ForwardKey1")->myTextColor == PL_KeyBinder::COLOUR_CONFLICT
			|| Button("BackKey1")->myTextColor == PL_KeyBinder::COLOUR_CONFLICT;
		EXPECT_TRUE(redFlag);
		Activated("OptionsControlsPopup", yesFlag ? "myButtonYes" : "myButtonNo");
		Frame();
		EXPECT_FALSE(IsActive("OptionsControlsPopup"));
		EXPECT_TRUE(IsActive("OptionsControlsBasic_WIP"));
		const Controls::Mapping forward = Written(KeyActions::CONTROL_FORWARD);
		const Controls::Mapping back = Written(KeyActions::CONTROL_BACK);
		EXPECT_EQ(yesFlag ? backKey : forwardKey, forward.myInputs[0].myInput);
		// With Yes the back action loses its key and its button text; with No it keeps both.
		EXPECT_EQ(yesFlag ? 0 : backKey, back.myInputs[0].myInput);
		EXPECT_EQ(yesFlag, Text("BackKey1").empty());
	}
	// Exactly one mapping row may remain for the action, so rebinding has to replace the old row
	// and not add another.
	EXPECT_EQ(1, [this] {
		s32 count = 0;
		for (s32 i = 0; i < myControls.GetMappingCount(); ++i)
			count += myControls.GetMapping(i)->myActionId == KeyActions::CONTROL_FORWARD ? 1 : 0;
		return count;
	}());
}

TEST_F(PL_KeyBinderTest, OneKeyOnTwoActionsAsksOnceAndNoChangesNothing)
{
	// As a hand-edited bindings file can leave them (reading one takes a
	// second use of a binding away, editing in place does not).
	const s32 forwardKey = DefaultKey(KeyActions::CONTROL_FORWARD);
	(void)myControls.SetMapping(KeyActions::CONTROL_BACK, false, locKeyboard, forwardKey, Controls::KIND_BUTTON_DOWN);
	// The shared key is set before the page opens, because the question has to appear on opening,
	// without any capture.
	Open();
	ASSERT_TRUE(IsActive("OptionsControlsPopup")) << myLog.Joined();
	Activated("OptionsControlsPopup", "myButtonNo");
	Frame();
	// The second frame shows that a declined question does not come back with the next update.
	Frame();
	EXPECT_FALSE(IsActive("OptionsControlsPopup"));
	EXPECT_TRUE(Button("ForwardKey1")->myTextColor == PL_KeyBinder::COLOUR_CONFLICT
		|| Button("BackKey1")->myTextColor == PL_KeyBinder::COLOUR_CONFLICT);
	// Both lines still name the same key: No resolves nothing and removes nothing.
	EXPECT_EQ("bind control_forward " + KeyName(forwardKey), Line("control_forward"));
	EXPECT_EQ("bind control_back " + KeyName(forwardKey), Line("control_back"));
	EXPECT_EQ(KeyActions::CONTROL_BACK, myControls.FindMapping(KeyActions::CONTROL_BACK)->myActionId);
	// Another binding changes: the declined pair is no longer red nor asked.
	Activated("OptionsControlsBasic_WIP", "LeftKey1");
	Tap(locKeyT);
	EXPECT_FALSE(IsActive("OptionsControlsPopup"));
	EXPECT_EQ(PL_KeyBinder::COLOUR_NORMAL, Button("ForwardKey1")->myTextColor);
	EXPECT_EQ(PL_KeyBinder::COLOUR_NORMAL, Button("BackKey1")->myTextColor);
	// The page can be left.
	myScreens->SwitchGui("Menu_Options", "OptionsGame");
	EXPECT_TRUE(IsActive("OptionsGame"));
	EXPECT_FALSE(IsActive("OptionsControlsBasic_WIP"));
}

TEST_F(PL_KeyBinderTest, CodesOutsideTheDeviceTablesShowNoTextAndNoConflict)
{
	// One code above the key table and one below it, so both bounds are covered. The left action
	// uses a valid key on device 17, which tests the device bound separately.
	for (const s32 code : {900, -4})
	{
		(void)myControls.SetMapping(KeyActions::CONTROL_FORWARD, false, locKeyboard, code, Controls::KIND_BUTTON_DOWN);
		(void)myControls.SetMapping(KeyActions::CONTROL_BACK, false, locKeyboard, code, Controls::KIND_BUTTON_DOWN);
		(void)myControls.SetMapping(KeyActions::CONTROL_LEFT, false, 17, locKeyA, Controls::KIND_BUTTON_DOWN);
		Open();
		EXPECT_FALSE(IsActive("OptionsControlsPopup")) << code;
		EXPECT_EQ(u"", Text("ForwardKey1")) << code;
		EXPECT_EQ(u"", Text("LeftKey1")) << code;
		// Destroys the screens, so that the next pass opens the page anew with the other code.
		myScreens.reset();
	}
}

TEST_F(PL_KeyBinderTest, LeavingDuringACaptureKeepsTheActionEnabledWithItsBinding)
{
	const s32 old = DefaultKey(KeyActions::CONTROL_RIGHT);
	Open();
	Activated("OptionsControlsBasic_WIP", "RightKey1");
	myScreens->SwitchGui("Menu_Options", "OptionsGame");
	// Leaving the page has to end the capture, or the controls would stay blocked with no button
	// left to finish it.
	EXPECT_FALSE(Page().GetBinder().IsCapturing());
	EXPECT_TRUE(myControls.IsReady());
	EXPECT_TRUE(myControls.FindMapping(KeyActions::CONTROL_RIGHT)->myEnabledFlag);
	EXPECT_EQ(old, Written(KeyActions::CONTROL_RIGHT).myInputs[0].myInput);
}

TEST_F(PL_KeyBinderTest, BasicPageValuesLeftHandAndSliderClamps)
{
	myControls.SetMouselookSensitivity(10.0f);
	Open();
	// The same pair as in the table test: sensitivity 10 is position 4.
	EXPECT_EQ(4, Widget<QG_Slider>("OptionsControlsBasic_WIP", "MouseLookSensSlider")->GetValue());
	Widget<QG_Slider>("OptionsControlsBasic_WIP", "MouseLookSensSlider")->SetValue(15);
	Widget<QG_Slider>("OptionsControlsBasic_WIP", "MouseSensSlider")->SetValue(12);
	Widget<QG_CheckBox>("OptionsControlsBasic_WIP", "LeftHand")->SetChecked(true);
	// Only the check box is activated, yet both sliders are expected to be stored: one event
	// writes all these values. 15 and 12 lie past the last position, so both end at 9, which is 35
	// for mouselook.
	Activated("OptionsControlsBasic_WIP", "LeftHand");
	EXPECT_FLOAT_EQ(35.0f, myControls.GetMouselookSensitivity());
	EXPECT_EQ(9, myControls.GetMouseSensitivityIndex());
	EXPECT_TRUE(myControls.IsCursorButtonSwapped());
	Widget<QG_CheckBox>("OptionsControlsBasic_WIP", "LeftHand")->SetChecked(false);
	Activated("OptionsControlsBasic_WIP", "LeftHand");
	EXPECT_FALSE(myControls.IsCursorButtonSwapped());
	// A value other than the default, so that the reset has something to change; the options and
	// the slider must both show 60 afterwards.
	myLive.myCameraMaxHeight = 20;
	Page().ResetToDefaults();
	EXPECT_EQ(60u, myLive.myCameraMaxHeight);
	EXPECT_EQ(3u, myLive.myCameraMoveSpeedModifier);
	EXPECT_EQ(60, Widget<QG_Slider>("OptionsControlsBasic_WIP", "mySlider_MaximumCameraHeight")->GetValue());
}

TEST_F(PL_KeyBinderTest, AdvancedPageListsTheNamedActionsAndBindsThroughALinesButton)
{
	MakeOptionsScreens("OptionsControlsAdvanced_WIP");
	ASSERT_TRUE(IsActive("OptionsControlsAdvanced_WIP")) << myLog.Joined();
	auto& page = *static_cast<PL_OptionsControlsAdvancedHandler*>(Handler("OptionsControlsAdvanced_WIP"));
	const QC_GrowingArray<s32>& actions = page.GetLineActions();
	// An empty list would let the loop below pass without checking anything, and actions[0] is
	// read at the end.
	ASSERT_GT(actions.Count(), 0) << myLog.Joined();
	for (s32 action : actions)
	{
		// The forward action is bound on the basic page and must not be listed here a second time.
		EXPECT_NE(KeyActions::CONTROL_FORWARD, action);
		EXPECT_NE(KeyActions::SWITCH_MOUSELOOK, action);
		EXPECT_NE(u'\0', myControls.FindActionById(action)->myLocName[0]) << action;
	}
	// The first line's button captures its action.
	auto* list = Widget<QG_OptionList>("OptionsControlsAdvanced_WIP", "myOptionList");
	ASSERT_NE(nullptr, list);
	ASSERT_NE(nullptr, list->GetRow(0)->myButton);
	// The button sits in a list row, so the row's callback is called directly instead of sending a
	// widget event.
	list->GetRow(0)->myCallback->OnButton(list->GetRow(0)->myButton);
	EXPECT_TRUE(page.GetBinder().IsCapturing());
	// One frame without input passes first, so the capture is already running when the key
	// arrives.
	QI_Input::GetInstance()->Update();
	(void)page.Update();
	// Down and up within one frame.
	mySource.Device(locKeyboard).PushButton(locKeyT, true);
	mySource.Device(locKeyboard).PushButton(locKeyT, false);
	QI_Input::GetInstance()->Update();
	(void)page.Update();
	// At the end of the frame the key is up again, so a capture that looked only at the current
	// key state would miss it.
	EXPECT_FALSE(page.GetBinder().IsCapturing());
	// Row 0 and actions[0] must belong together: the key pressed for the first line is written to
	// the first listed action.
	EXPECT_EQ(locKeyT, Written(actions[0]).myInputs[0].myInput);
}
