/*
 * Drives the controller options with a simulated keyboard and mouse and with small bindings files,
 * and checks the bindings, the saved text, the mouse settings and the state of actions from frame
 * to frame. The fixture puts default settings and devices in place before a test constructs its
 * options object, because the constructor binds from both. Binding tests load text and compare the
 * result as a short "device:input:kind" string. Firing tests push keys or movement into the
 * devices, run one Frame with a clock time and then query the actions, so a push has no effect on
 * the queries until the next Frame.
 */
#include "PLCO_OptionsTestSupport.h"

namespace
{
	typedef PLCO_GameActions A;
	typedef PLCO_ControllerOptions C;

	// The first two are device numbers, the first part of the text Binding gives; the others are
	// input numbers on the keyboard, the second part. So the digit key 1 is input 2, and "bind
	// select_squad_1 1" shows up as "0:2:2".
	enum : s32
	{
		KEYBOARD = 0,
		MOUSE = 1,
		KEY_1 = 2,
		KEY_2 = 3,
		KEY_E = 18,
		KEY_W = 17,
		KEY_P = 25,
		KEY_LCTRL = 29,
		KEY_TILDE = 41,
	};

	class PLCO_ControllerOptionsTest : public PLCO_OptionsTest
	{
	protected:
		// Devices and defaults first: the constructor binds the defaults.
		void SetUp() override
		{
			PLCO_OptionsTest::SetUp();
			LoadDefaultSettings();
			CreateKeyboardAndMouse();
		}

		bool LoadText(C& anOptions, const std::string& aText)
		{
			WriteFile(BindingsFile(), aText);
			return anOptions.Load(BindingsFile().c_str());
		}

		// The inputs of an action's mapping as "device:input:kind ...",
		// "unbound" for none and "" without a mapping.
		static std::string Binding(const C& anOptions, s32 anAction)
		{
			// The third number is the kind: 0 is movement to the negative side of an axis, 1 to
			// the positive side and 2 a button going down. "1:2:1" is therefore the mouse wheel
			// turned forwards along its axis, as "+wheel" in a bindings file.
			const C::Mapping* mapping = anOptions.FindMapping(anAction);
			if (!mapping)
				return "";
			// A mapping with no inputs differs from no mapping at all: the first remains when
			// another action has taken the key, the second means the action was never bound.
			if (mapping->myInputCount == 0)
				return "unbound";
			std::string text;
			for (u32 i = 0; i < mapping->myInputCount; ++i)
			{
				const C::Input& input = mapping->myInputs[i];
				text += (i ? " " : "") + std::to_string(input.myDevice) + ":" + std::to_string(input.myInput) + ":" + std::to_string(input.myKind);
			}
			return text;
		}

		void Key(s32 aKey, bool aDownFlag) { Keyboard().PushButton(aKey, aDownFlag); }
	};
}

TEST_F(PLCO_ControllerOptionsTest, ConstructionBindsTheKeyboardAndMouseDefaults)
{
	// The capture has to exist before the options do, since the unknown action name in the default
	// settings is reported during construction.
	LogCapture log;
	C options;
	EXPECT_TRUE(options.IsReady());
	EXPECT_EQ(Binding(options, A::CONTROL_FORWARD), "0:17:2");
	EXPECT_TRUE(options.FindMapping(A::CONTROL_FORWARD)->myDefaultFlag);
	EXPECT_EQ(Binding(options, A::GRAB_SCREENSHOT), "0:29:2 0:88:2");
	EXPECT_EQ(Binding(options, A::SWITCH_MOUSELOOK), "1:2:2");
	EXPECT_FALSE(options.FindMapping(A::SWITCH_MOUSELOOK)->myDefaultFlag);
	EXPECT_EQ(Binding(options, A::CURSOR_LEFT), "1:0:0");
	EXPECT_EQ(Binding(options, A::CURSOR_RIGHT), "1:0:1");
	EXPECT_EQ(Binding(options, A::CURSOR_UP), "1:1:0");
	EXPECT_EQ(Binding(options, A::CURSOR_DOWN), "1:1:1");
	EXPECT_EQ(Binding(options, A::CURSOR_BUTTON_0), "1:0:2");
	EXPECT_EQ(Binding(options, A::CURSOR_BUTTON_1), "1:1:2");
	EXPECT_EQ(Binding(options, A::CONTROL_UP), "1:2:0");
	EXPECT_EQ(Binding(options, A::CONTROL_DOWN), "1:2:1");
	// ATTACK has no default binding, which is why later tests use it as a free action: whatever
	// Binding gives for it comes from the test's own line or call.
	EXPECT_EQ(Binding(options, A::ATTACK), "");
	EXPECT_EQ(std::u16string(options.FindActionById(A::CHAT)->myLocName), u"Chat");
	EXPECT_TRUE(log.Contains("Found no name mapping for 'NO_SUCH_ACTION'"));
	EXPECT_EQ(options.GetMouseSensitivityIndex(), 4);
	EXPECT_FLOAT_EQ(options.GetMouseSensitivity(), 1.5f);
	EXPECT_EQ(options.GetMouseSpeed(), 9);
	EXPECT_FLOAT_EQ(options.GetMouselookSensitivity(), 10.0f);
	EXPECT_FALSE(options.IsCursorButtonSwapped());
	EXPECT_EQ(options.GetConsoleToggleKey(), KEY_TILDE);
}

TEST_F(PLCO_ControllerOptionsTest, AFilterBindsOnlyItsActionsButNamesThemAll)
{
	C options;
	options.ResetToDefaults();
	// Each removal shortens the list, so taking index 0 again and again empties it, whereas a
	// rising index would skip entries.
	while (options.GetMappingCount() > 0)
		options.RemoveMapping(options.GetMapping(0)->myActionId);
	const s32 filter[] = {A::CHAT};
	options.SetDefaultActionMappings(filter, 1, false, false);
	EXPECT_EQ(options.GetMappingCount(), 1);
	EXPECT_EQ(Binding(options, A::CHAT), "0:25:2");
	// PAUSE is outside the filter and has no mapping now, yet its display name is still filled in.
	EXPECT_EQ(std::u16string(options.FindActionById(A::PAUSE)->myLocName), u"Pause");

	options.SetDefaultActionMappings(nullptr, 0, false, true);
	EXPECT_EQ(options.GetMappingCount(), 3) << "an empty filter binds only the wheel";
}

TEST_F(PLCO_ControllerOptionsTest, WithoutDevicesNothingIsBound)
{
	// SetUp has already created the devices, so they have to go before the options are
	// constructed. The object must still report itself ready, just with an empty list.
	QI_Input::Destroy();
	C options;
	EXPECT_TRUE(options.IsReady());
	EXPECT_EQ(options.GetMappingCount(), 0);
}

TEST_F(PLCO_ControllerOptionsTest, BindLinesNameKeysCombinationsAndMouseInputs)
{
	struct Case
	{
		const char* myLine;
		s32 myAction;
		const char* myBinding;
	};
	// Names ignore case, and spaces and tabs both separate tokens. A key combined with itself
	// collapses to one input, and a combination holds at most two, so in "lctrl+f10+w" the w is
	// dropped. Tokens after the input are ignored, and "key_0" is a real input numbered 0, not an
	// empty mapping.
	const Case cases[] = {
		{"bind control_forward e", A::CONTROL_FORWARD, "0:18:2"},
		{"bind CONTROL_FORWARD E", A::CONTROL_FORWARD, "0:18:2"},
		{"bind grab_screenshot lctrl+p", A::GRAB_SCREENSHOT, "0:29:2 0:25:2"},
		{"bind grab_screenshot p+p", A::GRAB_SCREENSHOT, "0:25:2"},
		{"bind grab_screenshot lctrl+f10+w", A::GRAB_SCREENSHOT, "0:29:2 0:68:2"},
		{"bind cursor_left -x", A::CURSOR_LEFT, "1:0:0"},
		{"bind control_up +wheel", A::CONTROL_UP, "1:2:1"},
		{"bind attack RButton", A::ATTACK, "1:1:2"},
		{"bind attack key_0", A::ATTACK, "0:0:2"},
		{"bind attack pause extra tokens", A::ATTACK, "0:197:2"},
		{"  bind\tattack\tf1  ", A::ATTACK, "0:59:2"},
	};
	for (const Case& c : cases)
	{
		// A new object for each case starts from the defaults again, so a key taken in one case
		// cannot cause a conflict in the next.
		C options;
		ASSERT_TRUE(LoadText(options, std::string(c.myLine) + "\r\n"));
		EXPECT_EQ(Binding(options, c.myAction), c.myBinding) << c.myLine;
		EXPECT_FALSE(options.FindMapping(c.myAction)->myDefaultFlag) << c.myLine;
	}
}

TEST_F(PLCO_ControllerOptionsTest, AKeyTakenByAnotherActionIsUnboundThereAndSavedAsKeyZero)
{
	C options;
	ASSERT_TRUE(LoadText(options, "bind pause p\r\n"));
	EXPECT_EQ(Binding(options, A::PAUSE), "0:25:2");
	// Key p (25) is the default of CHAT, and PAUSE takes it. CHAT keeps its mapping but with no
	// inputs.
	EXPECT_EQ(Binding(options, A::CHAT), "unbound");
	ASSERT_TRUE(options.Save(BindingsFile().c_str()));
	std::string saved = ReadFile(BindingsFile());
	EXPECT_NE(saved.find("bind chat key_0\r\n"), std::string::npos) << saved;

	// A second object shows that the result comes from the file. The empty mapping does not return
	// as such: "key_0" is read as one input with number 0, so CHAT is "0:0:2" here and was
	// "unbound" before saving.
	C next;
	ASSERT_TRUE(next.Load(BindingsFile().c_str()));
	EXPECT_EQ(Binding(next, A::CHAT), "0:0:2");
	EXPECT_EQ(Binding(next, A::PAUSE), "0:25:2");
}

TEST_F(PLCO_ControllerOptionsTest, ConflictsFollowTheCombinationAndStarterKeyRules)
{
	C options;
	// A digit alone is shared.
	ASSERT_TRUE(LoadText(options, "bind select_squad_1 1\r\nbind select_squad_2 1\r\n"));
	EXPECT_EQ(Binding(options, A::SELECT_SQUAD_1), "0:2:2");
	EXPECT_EQ(Binding(options, A::SELECT_SQUAD_2), "0:2:2");
	// The same combination in another order takes it from the other action.
	ASSERT_TRUE(LoadText(options, "bind select_squad_3 lctrl+1\r\nbind select_squad_4 1+lctrl\r\n"));
	// Both lines name keys 29 and 2, so the later line wins. The stored order follows the winning
	// line, which makes 1 the modifier and lctrl the trigger.
	EXPECT_EQ(Binding(options, A::SELECT_SQUAD_3), "unbound");
	EXPECT_EQ(Binding(options, A::SELECT_SQUAD_4), "0:2:2 0:29:2");
	// A key of a combination is no conflict for a single key.
	ASSERT_TRUE(LoadText(options, "bind attack lctrl+p\r\nbind move p\r\n"));
	EXPECT_EQ(Binding(options, A::ATTACK), "0:29:2 0:25:2");
	EXPECT_EQ(Binding(options, A::MOVE), "0:25:2");
	// CHAT held p by default as a single key, so MOVE takes it from CHAT, while ATTACK keeps p as
	// part of its combination.
	EXPECT_EQ(Binding(options, A::CHAT), "unbound");
	// The action's own equal binding leaves it untouched, default flag and all.
	ASSERT_TRUE(LoadText(options, "bind control_back s\r\n"));
	EXPECT_TRUE(options.FindMapping(A::CONTROL_BACK)->myDefaultFlag);
}

TEST_F(PLCO_ControllerOptionsTest, LinesNoDeviceTakesAreLoggedAndWrittenBackUnchanged)
{
	LogCapture log;
	C options;
	ASSERT_TRUE(LoadText(options,
		"bind attack joy1_button3   // the pad\r\n"
		"bind no_such_action w\r\n"
		"bind move\r\n"
		"bind move +nothing\r\n"));
	EXPECT_TRUE(log.Contains("unable to find device for 'bind attack joy1_button3   // the pad'"));
	EXPECT_TRUE(log.Contains("Could not find name mapping for action 'no_such_action', skipping"));
	EXPECT_TRUE(log.Contains("unable to find device for 'bind move +nothing'"));
	EXPECT_EQ(Binding(options, A::ATTACK), "");
	ASSERT_TRUE(options.Save(BindingsFile().c_str()));
	std::string saved = ReadFile(BindingsFile());
	// The kept lines come back character for character, with their spacing and trailing remark.
	// They stand directly one after the other, so the line with the unknown action and the bare
	// "bind move" between them are not kept.
	EXPECT_NE(saved.find("\r\nbind attack joy1_button3   // the pad\r\nbind move +nothing\r\n\r\nmouse_sensitivity 4\r\n"), std::string::npos) << saved;

	// Loading again replaces the kept lines instead of adding to them.
	ASSERT_TRUE(options.Load(BindingsFile().c_str()));
	ASSERT_TRUE(options.Save(BindingsFile().c_str()));
	EXPECT_EQ(ReadFile(BindingsFile()), saved);
}

TEST_F(PLCO_ControllerOptionsTest, MouseSettingsLinesSetTheSensitivityAndTheProgramsOwnSpeed)
{
	struct Case
	{
		const char* myCommandLine;
		const char* myLine;
		s32 myIndex;
		f32 mySensitivity;
		s32 mySpeed;
	};
	// The index is held within 0 to 9, so 12 becomes 9 and -3 becomes 0, and a word that is no
	// number reads as 0. With "-oldmouse" the index and sensitivity still change, but the speed
	// stays at 9, the value found after construction.
	const Case cases[] = {
		{"tvn", "mouse_sensitivity 9", 9, 3.2f, 20},
		{"tvn", "mouse_sensitivity 0", 0, 0.8f, 1},
		{"tvn", "mouse_sensitivity 12", 9, 3.2f, 20},
		{"tvn", "mouse_sensitivity -3", 0, 0.8f, 1},
		{"tvn", "mouse_sensitivity fast", 0, 0.8f, 1},
		{"tvn -oldmouse", "mouse_sensitivity 9", 9, 3.2f, 9},
	};
	for (const Case& c : cases)
	{
		// The command line is set before the object is constructed and loads its file, so the
		// switch is in force for both.
		SetCommandLine(c.myCommandLine);
		C options;
		ASSERT_TRUE(LoadText(options, std::string(c.myLine) + "\r\n"));
		EXPECT_EQ(options.GetMouseSensitivityIndex(), c.myIndex) << c.myLine;
		EXPECT_FLOAT_EQ(options.GetMouseSensitivity(), c.mySensitivity) << c.myLine;
		EXPECT_EQ(options.GetMouseSpeed(), c.mySpeed) << c.myCommandLine << " " << c.myLine;
	}
	// The speeds of up to 20 set above belong to the options objects; the static query for the
	// system's speed gives -1 after them.
	EXPECT_EQ(C::GetSystemMouseSpeed(), -1);

	C options;
	// Any number but 0 is meant to turn a flag on, which is why the second flag is given as 2.
	ASSERT_TRUE(LoadText(options, "mouselook_sensitivity 12.5\r\ninvert_mouselook 1\r\ninvert_mousezoom 2\r\n"));
	EXPECT_FLOAT_EQ(options.GetMouselookSensitivity(), 12.5f);
	EXPECT_TRUE(options.GetInvertMouselookFlag());
	EXPECT_TRUE(options.GetInvertMouseZoomFlag());
}

TEST_F(PLCO_ControllerOptionsTest, InputsBeyondTheirDeviceDisableTheMapping)
{
	QI_Input::Destroy();
	mySource.myDevices.clear();
	mySource.AddKeyboard();
	// Two axes and three buttons: axis 2, the wheel, is just out of range, while button 2 is the
	// last one that exists. The same input number is thus disabled for CONTROL_UP and enabled for
	// SWITCH_MOUSELOOK.
	mySource.AddMouse(2, 3);
	CreateInput();
	C options;
	EXPECT_FALSE(options.FindMapping(A::CONTROL_UP)->myEnabledFlag) << "no wheel";
	EXPECT_TRUE(options.FindMapping(A::CURSOR_LEFT)->myEnabledFlag);
	EXPECT_TRUE(options.FindMapping(A::SWITCH_MOUSELOOK)->myEnabledFlag);

	ASSERT_TRUE(options.AddMapping(A::ATTACK, KEYBOARD, 300));
	ASSERT_TRUE(options.AddMapping(A::MOVE, MOUSE, 3));
	// This call leaves the two added mappings in the list; both are found again below, disabled
	// because key 300 and mouse input 3 lie beyond their devices.
	options.SetDefaultActionMappings(nullptr, 0, false, false);
	EXPECT_FALSE(options.FindMapping(A::ATTACK)->myEnabledFlag);
	EXPECT_FALSE(options.FindMapping(A::MOVE)->myEnabledFlag);

	// A disabled mapping never fires.
	options.FindMapping(A::CONTROL_FORWARD)->myEnabledFlag = false;
	Key(KEY_W, true);
	Frame(options, 0.0f);
	EXPECT_FALSE(options.IsPressed(A::CONTROL_FORWARD));
}

TEST_F(PLCO_ControllerOptionsTest, AHeldKeyPressesOnceThenRepeatsAndGrowsItsValue)
{
	C options;
	struct Step
	{
		f32 myTime;
		bool myPressedFlag;
		bool myRepeatedFlag;
		f32 myValue;
	};
	// The press counts as the first repeat. The next comes 0.25 after it and not yet at 0.2, later
	// ones after 0.11 but not after 0.05. The value is twice the time held, up to 2: at 1.36 it is
	// 2 * 0.36 = 0.72, and at 2.5 the product 3.0 is cut to 2.0.
	const Step steps[] = {
		{1.0f, true, true, 0.0f},
		{1.1f, false, false, 0.2f},
		{1.2f, false, false, 0.4f},
		{1.25f, false, true, 0.5f},
		{1.3f, false, false, 0.6f},
		{1.36f, false, true, 0.72f},
		{1.4f, false, false, 0.8f},
		{1.47f, false, true, 0.94f},
		{2.5f, false, true, 2.0f},
	};
	// One push is enough: the key counts as down in every following frame until it is pushed up.
	Key(KEY_W, true);
	for (const Step& step : steps)
	{
		Frame(options, step.myTime);
		EXPECT_TRUE(options.IsHeld(A::CONTROL_FORWARD)) << step.myTime;
		EXPECT_EQ(options.IsPressed(A::CONTROL_FORWARD), step.myPressedFlag) << step.myTime;
		EXPECT_EQ(options.IsPressedOrRepeated(A::CONTROL_FORWARD), step.myRepeatedFlag) << step.myTime;
		EXPECT_NEAR(options.GetValue(A::CONTROL_FORWARD), step.myValue, 1e-4f) << step.myTime;
		EXPECT_FALSE(options.IsReleased(A::CONTROL_FORWARD));
	}
	EXPECT_TRUE(options.WasHeld(A::CONTROL_FORWARD));
	Key(KEY_W, false);
	Frame(options, 2.6f);
	EXPECT_FALSE(options.IsHeld(A::CONTROL_FORWARD));
	EXPECT_TRUE(options.IsReleased(A::CONTROL_FORWARD));
	// A release is reported for a single frame, so the next frame without any change must clear
	// it.
	Frame(options, 2.7f);
	EXPECT_FALSE(options.IsReleased(A::CONTROL_FORWARD));
}

TEST_F(PLCO_ControllerOptionsTest, ACombinationSilencesALaterSingleKeyOfItsKeys)
{
	// The list order decides. A combination silences a single key that comes after it in the list;
	// a single key placed before it has already fired, so then both are pressed.
	for (bool singleFirstFlag : {true, false})
	{
		C options;
		// The default mappings are removed so that the list holds just the two under test, in a
		// known order.
		while (options.GetMappingCount() > 0)
			options.RemoveMapping(options.GetMapping(0)->myActionId);
		if (singleFirstFlag)
			options.SetMapping(A::SELECT_SQUAD_1, false, KEYBOARD, KEY_1, C::KIND_BUTTON_DOWN);
		options.SetMapping(A::SELECT_SQUAD_2, false, KEYBOARD, KEY_LCTRL, C::KIND_BUTTON_DOWN, KEYBOARD, KEY_1, C::KIND_BUTTON_DOWN);
		if (!singleFirstFlag)
			options.SetMapping(A::SELECT_SQUAD_1, false, KEYBOARD, KEY_1, C::KIND_BUTTON_DOWN);

		Key(KEY_LCTRL, true);
		Frame(options, 0.0f);
		EXPECT_FALSE(options.IsPressed(A::SELECT_SQUAD_2));
		Key(KEY_1, true);
		Frame(options, 0.1f);
		EXPECT_TRUE(options.IsPressed(A::SELECT_SQUAD_2)) << singleFirstFlag;
		EXPECT_EQ(options.IsPressed(A::SELECT_SQUAD_1), singleFirstFlag);
		// Both keys go up and a frame passes, so that the next push of the digit is a new press
		// and not a held key.
		Key(KEY_1, false);
		Key(KEY_LCTRL, false);
		Frame(options, 0.2f);

		// Without the modifier only the single key fires.
		Key(KEY_1, true);
		Frame(options, 0.3f);
		EXPECT_TRUE(options.IsPressed(A::SELECT_SQUAD_1));
		EXPECT_FALSE(options.IsPressed(A::SELECT_SQUAD_2));
		Key(KEY_1, false);
		Frame(options, 0.4f);
	}
}

TEST_F(PLCO_ControllerOptionsTest, AModifierPressedWhileTheTriggerIsHeldFiresTheCombination)
{
	C options;
	// Key 88 is the trigger of the default combination "0:29:2 0:88:2" and goes down first here.
	// The press belongs to the frame in which the combination becomes complete, whichever key
	// completes it.
	Key(88, true);
	Frame(options, 0.0f);
	EXPECT_FALSE(options.IsPressed(A::GRAB_SCREENSHOT));
	Key(KEY_LCTRL, true);
	Frame(options, 0.1f);
	EXPECT_TRUE(options.IsPressed(A::GRAB_SCREENSHOT));
	Frame(options, 0.2f);
	EXPECT_FALSE(options.IsPressed(A::GRAB_SCREENSHOT));
	EXPECT_TRUE(options.IsHeld(A::GRAB_SCREENSHOT));
}

TEST_F(PLCO_ControllerOptionsTest, ButtonUpAndAxisBindingsFireAsTheirKindSays)
{
	C options;
	options.SetMapping(A::ATTACK, false, KEYBOARD, KEY_E, C::KIND_BUTTON_UP);
	options.SetMapping(A::MOVE, false, KEYBOARD, KEY_LCTRL, C::KIND_BUTTON_DOWN, MOUSE, 0, C::KIND_AXIS_POSITIVE);

	// A key nobody has touched is up, so the action is held from the first frame on. It is not
	// pressed, because a press needs a change from the frame before.
	Frame(options, 0.0f);
	EXPECT_TRUE(options.IsHeld(A::ATTACK)) << "held while up";
	EXPECT_FALSE(options.IsPressed(A::ATTACK));
	Key(KEY_E, true);
	Frame(options, 0.1f);
	EXPECT_FALSE(options.IsHeld(A::ATTACK));
	Key(KEY_E, false);
	Frame(options, 0.2f);
	EXPECT_TRUE(options.IsPressed(A::ATTACK)) << "pressed on release";

	// Movement is divided by 1000 and its size is taken: 250 gives 0.25, and -120 on the wheel
	// gives 0.12 for the action bound to the negative side.
	Mouse().PushAxis(0, 250);
	Mouse().PushAxis(2, -120);
	Frame(options, 0.3f);
	EXPECT_TRUE(options.IsPressed(A::CURSOR_RIGHT));
	EXPECT_TRUE(options.IsAxisDriven(A::CURSOR_RIGHT));
	EXPECT_FLOAT_EQ(options.GetValue(A::CURSOR_RIGHT), 0.25f);
	EXPECT_FALSE(options.IsPressed(A::CURSOR_LEFT));
	EXPECT_TRUE(options.IsPressed(A::CONTROL_UP));
	EXPECT_FLOAT_EQ(options.GetValue(A::CONTROL_UP), 0.12f);
	EXPECT_FALSE(options.IsPressed(A::MOVE)) << "the modifier is not held";

	Key(KEY_LCTRL, true);
	// Movement counts for one frame, so the axis has to be pushed again to go with the modifier.
	// The frame after it has no movement and ends both holds, although lctrl is still down.
	Mouse().PushAxis(0, 100);
	Frame(options, 0.4f);
	EXPECT_TRUE(options.IsPressed(A::MOVE));
	Frame(options, 0.5f);
	EXPECT_FALSE(options.IsHeld(A::CURSOR_RIGHT)) << "no movement, no hold";
	EXPECT_FALSE(options.IsHeld(A::MOVE));
}

TEST_F(PLCO_ControllerOptionsTest, ForcedActionsFireOnceAndNothingFiresWhileNotReady)
{
	C options;
	// The forced press waits for the next Frame, lasts for that frame and carries the value 2, the
	// same as the highest a held key reaches.
	options.ForceAction(A::CLOSE_OR_SKIP);
	Frame(options, 0.0f);
	EXPECT_TRUE(options.IsPressed(A::CLOSE_OR_SKIP));
	EXPECT_FLOAT_EQ(options.GetValue(A::CLOSE_OR_SKIP), 2.0f);
	Frame(options, 0.1f);
	EXPECT_FALSE(options.IsPressed(A::CLOSE_OR_SKIP));

	// While not ready, a key that is really down gives no press, and the ids just below and above
	// the range are answered with false as well.
	options.SetReady(false);
	Key(KEY_W, true);
	Frame(options, 0.2f);
	EXPECT_FALSE(options.IsPressed(A::CONTROL_FORWARD));
	EXPECT_FALSE(options.IsPressed(-1));
	EXPECT_FALSE(options.IsHeld(PLCO_GameActions::COUNT));
}

TEST_F(PLCO_ControllerOptionsTest, SetMappingOverwritesInPlaceOrMovesToTheEnd)
{
	C options;
	s32 position = -1;
	for (s32 i = 0; i < options.GetMappingCount(); ++i)
	{
		if (options.GetMapping(i)->myActionId == A::CONTROL_FORWARD)
			position = i;
	}
	// One input replaces one input, so the mapping keeps its index. This matters because the order
	// of the list decides which actions a combination silences.
	EXPECT_EQ(options.SetMapping(A::CONTROL_FORWARD, false, KEYBOARD, KEY_E, C::KIND_BUTTON_DOWN), position);
	s32 last = options.GetMappingCount() - 1;
	// Going from one input to two moves the mapping to the end. The count stays the same, so the
	// end is the old last index, and a wholly new action then lands one beyond it.
	EXPECT_EQ(options.SetMapping(A::CONTROL_FORWARD, false, KEYBOARD, KEY_LCTRL, C::KIND_BUTTON_DOWN, KEYBOARD, KEY_E, C::KIND_BUTTON_DOWN), last);
	EXPECT_EQ(Binding(options, A::CONTROL_FORWARD), "0:29:2 0:18:2");
	EXPECT_EQ(options.SetMapping(A::ATTACK, false, MOUSE, 0, C::KIND_BUTTON_DOWN), last + 1);
	EXPECT_TRUE(options.RemoveMapping(A::ATTACK));
	EXPECT_FALSE(options.RemoveMapping(A::ATTACK));
}

TEST_F(PLCO_ControllerOptionsTest, CursorSwapAndConsoleKeyAreReadFromTheMappings)
{
	C options;
	options.SetMapping(A::CURSOR_BUTTON_0, false, MOUSE, 1, C::KIND_BUTTON_DOWN);
	EXPECT_TRUE(options.IsCursorButtonSwapped());
	// The input number is again 1 but on the keyboard, so the test for a swap must compare the
	// device too.
	options.SetMapping(A::CURSOR_BUTTON_0, false, KEYBOARD, 1, C::KIND_BUTTON_DOWN);
	EXPECT_FALSE(options.IsCursorButtonSwapped()) << "a key is no mouse button";
	options.RemoveMapping(A::TOGGLE_CONSOLE);
	EXPECT_EQ(options.GetConsoleToggleKey(), 0);
	// Of a combination, the second input is the trigger, so 60 is returned and not the modifier
	// 59. Without a mapping the answer was 0.
	options.SetMapping(A::TOGGLE_CONSOLE, false, KEYBOARD, 59, C::KIND_BUTTON_UP, KEYBOARD, 60, C::KIND_BUTTON_DOWN);
	EXPECT_EQ(options.GetConsoleToggleKey(), 60);
}

// These are static functions, so the test needs neither devices nor the fixture.
TEST(PLCO_ControllerOptions, KeySetsAndShortcutSlotsFollowTheirTables)
{
	const s32 starters[] = {1, 41, 258, 29, 157, 256, 42, 54, 257, 56, 184, 2, 3, 10, 11};
	for (s32 key : starters)
		EXPECT_TRUE(C::IsComboStarterKey(key)) << key;
	// Key 12 follows directly on 11, the last of the digit row in the list above, and marks its
	// upper end.
	for (s32 key : {0, 12, 16, 25, 59, 219})
		EXPECT_FALSE(C::IsComboStarterKey(key)) << key;

	struct Pair
	{
		s32 myFirst;
		s32 mySecond;
		bool myPairedFlag;
	};
	// Two starter keys do not always make a pair: 42+2, 258+2 and 1+2 consist of starter keys by
	// the list above and are still refused.
	const Pair pairs[] = {
		{29, 2, true}, {11, 157, true}, {29, 54, true}, {56, 184, true}, {2, 11, true},
		{42, 2, false}, {29, 25, false}, {258, 2, false}, {25, 2, false}, {1, 2, false},
	};
	for (const Pair& p : pairs)
		EXPECT_EQ(C::IsPairedKeys(p.myFirst, p.mySecond), p.myPairedFlag) << p.myFirst << "+" << p.mySecond;

	// Slots 1 to 9 give 28 plus the slot, so 9 gives 37. Anything outside, such as 0, 10 or -4,
	// falls back to 28.
	const s32 slots[][2] = {{1, 29}, {9, 37}, {0, 28}, {10, 28}, {-4, 28}};
	for (const auto& slot : slots)
		EXPECT_EQ(C::GetShortcutAction(slot[0]), slot[1]) << slot[0];
}
