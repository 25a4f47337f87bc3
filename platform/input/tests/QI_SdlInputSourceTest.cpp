/*
 * Runs the SDL input source end to end: synthetic SDL events and virtual joysticks go in, and the
 * tests check what QI_Input's devices, typed text and composition report. The fixture starts SDL
 * without a real display and installs the source; a test then calls Create, injects events and
 * calls Update, since results only show after an update. Events pushed between two updates count
 * as one frame. The dead-zone arithmetic is also tested on its own at the end, without SDL
 * running.
 */
#include "QI_SdlInputSource.h"

#include "QI_Input.h"
#include "QI_InputDInput.h"
#include "QI_InputDevice.h"
#include "QI_SdlInputDevice.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
	// SDL on its dummy video driver, with events injected into its queue.
	class QI_SdlInputSourceTest : public testing::Test
	{
	protected:
		void SetUp() override
		{
			// The hints come before SDL_Init, which picks the video driver while it starts.
			SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
			// The dummy driver gives no window the keyboard focus, and SDL
			// drops joystick input of unfocused programs.
			SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
			ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK), 0) << SDL_GetError();
			myWindow = SDL_CreateWindow("input test", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
			ASSERT_NE(myWindow, nullptr) << SDL_GetError();
			QI_InputDInput::SetSource(&mySource);
		}
		// Takes things down in reverse order of use: the input goes while the source, the window
		// and SDL still exist, and joysticks are closed before they are detached. It also runs
		// when an assertion in SetUp failed, hence the check for a window.
		void TearDown() override
		{
			QI_Input::Destroy();
			QI_InputDInput::SetSource(nullptr);
			for (SDL_Joystick* joystick : myJoysticks)
				SDL_JoystickClose(joystick);
			// Detaching a joystick moves the indices behind it down by one, so the loop runs from
			// the last index to the first and skips none.
			for (s32 index = SDL_NumJoysticks() - 1; index >= 0; --index)
			{
				if (SDL_JoystickIsVirtual(index))
					SDL_JoystickDetachVirtual(index);
			}
			if (myWindow)
				SDL_DestroyWindow(myWindow);
			SDL_Quit();
		}

		// Creates the input and runs the first update, which acquires.
		void Create()
		{
			ASSERT_TRUE(QI_InputDInput::Create(myWindow));
			myInput = QI_Input::GetInstance();
			Update();
		}
		// The application's pump takes the queued events; the source saw
		// them as they were queued.
		void Update()
		{
			SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
			myInput->Update();
		}
		QI_InputDevice& Keyboard() { return *myInput->FindDevice(QI_InputDevice::KIND_KEYBOARD); }
		QI_InputDevice& Mouse() { return *myInput->FindDevice(QI_InputDevice::KIND_MOUSE); }
		QI_InputDevice* FindByName(const char16_t* aName)
		{
			for (s32 i = 0; i < myInput->GetDeviceCount(); ++i)
			{
				if (std::u16string(myInput->GetDevice(i)->GetName()) == aName)
					return myInput->GetDevice(i);
			}
			return nullptr;
		}
		std::u16string Typed() const { return myInput->GetTypedText(); }

		// SDL calls event watches inside SDL_PushEvent, so the source has handled the event by the
		// time this returns. The result 1 means queued; 0 would mean that a filter dropped it.
		static void Push(SDL_Event& aEvent) { ASSERT_EQ(SDL_PushEvent(&aEvent), 1) << SDL_GetError(); }
		void Key(SDL_Scancode aScancode, bool aDownFlag, bool aRepeatFlag = false, u16 aModifiers = KMOD_NONE)
		{
			// The braces zero the whole event, so fields a helper doesn't set hold 0 rather than
			// leftovers.
			SDL_Event event{};
			event.type = aDownFlag ? SDL_KEYDOWN : SDL_KEYUP;
			event.key.windowID = SDL_GetWindowID(myWindow);
			event.key.state = aDownFlag ? SDL_PRESSED : SDL_RELEASED;
			event.key.repeat = aRepeatFlag ? 1 : 0;
			event.key.keysym.scancode = aScancode;
			event.key.keysym.sym = SDL_GetKeyFromScancode(aScancode);
			event.key.keysym.mod = aModifiers;
			Push(event);
		}
		// Press and release with no update between them, so both fall into the same frame.
		void Tap(SDL_Scancode aScancode, u16 aModifiers = KMOD_NONE)
		{
			Key(aScancode, true, false, aModifiers);
			Key(aScancode, false, false, aModifiers);
		}
		void Text(const char* aUtf8)
		{
			SDL_Event event{};
			event.type = SDL_TEXTINPUT;
			event.text.windowID = SDL_GetWindowID(myWindow);
			// Copies at most one byte less than the array holds; the zeroed last byte then ends
			// the string. Longer text would be cut, possibly inside a character.
			std::strncpy(event.text.text, aUtf8, sizeof(event.text.text) - 1);
			Push(event);
		}
		// aStart is the cursor in characters, as SDL counts it, not in bytes or UTF-16 units.
		void Editing(const char* aUtf8, s32 aStart)
		{
			SDL_Event event{};
			event.type = SDL_TEXTEDITING;
			event.edit.windowID = SDL_GetWindowID(myWindow);
			std::strncpy(event.edit.text, aUtf8, sizeof(event.edit.text) - 1);
			event.edit.start = aStart;
			Push(event);
		}
		// Sets the relative motion only; the absolute position stays 0.
		void Motion(s32 aX, s32 aY)
		{
			SDL_Event event{};
			event.type = SDL_MOUSEMOTION;
			event.motion.windowID = SDL_GetWindowID(myWindow);
			event.motion.xrel = aX;
			event.motion.yrel = aY;
			Push(event);
		}
		// A flipped wheel reports the opposite sign for the same turn, which the reader has to
		// undo by looking at the direction field.
		void Wheel(s32 aNotches, bool aFlippedFlag = false)
		{
			SDL_Event event{};
			event.type = SDL_MOUSEWHEEL;
			event.wheel.windowID = SDL_GetWindowID(myWindow);
			event.wheel.y = aNotches;
			event.wheel.preciseY = f32(aNotches);
			event.wheel.direction = aFlippedFlag ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
			Push(event);
		}
		void MouseButton(u8 aButton, bool aDownFlag)
		{
			SDL_Event event{};
			event.type = aDownFlag ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
			event.button.windowID = SDL_GetWindowID(myWindow);
			event.button.button = aButton;
			event.button.state = aDownFlag ? SDL_PRESSED : SDL_RELEASED;
			Push(event);
		}
		void Focus(bool aGainedFlag)
		{
			SDL_Event event{};
			event.type = SDL_WINDOWEVENT;
			event.window.windowID = SDL_GetWindowID(myWindow);
			event.window.event = aGainedFlag ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
			Push(event);
		}
		// A virtual joystick, open for the test to move it.
		SDL_Joystick* AttachJoystick(const char* aName, u16 aVendor, u16 aProduct)
		{
			SDL_VirtualJoystickDesc desc;
			// Clears the optional callbacks as well, which SDL would otherwise call through stray
			// pointers.
			std::memset(&desc, 0, sizeof(desc));
			// SDL refuses a description whose version doesn't match.
			desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
			// A plain joystick: a game controller's trigger axes rest at
			// one end of their range.
			desc.type = SDL_JOYSTICK_TYPE_UNKNOWN;
			desc.naxes = 6;
			desc.nbuttons = 12;
			desc.nhats = 1;
			desc.vendor_id = aVendor;
			desc.product_id = aProduct;
			desc.name = aName;
			// Gives a device index, or a negative value on failure. Moving the axes needs an
			// opened joystick, which is kept in myJoysticks so that TearDown can close it.
			s32 index = SDL_JoystickAttachVirtualEx(&desc);
			EXPECT_GE(index, 0) << SDL_GetError();
			SDL_Joystick* joystick = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
			EXPECT_NE(joystick, nullptr) << SDL_GetError();
			if (joystick)
				myJoysticks.push_back(joystick);
			return joystick;
		}

		SDL_Window* myWindow = nullptr;
		// Outlives the input that reads from it: TearDown destroys the input before the fixture's
		// members go.
		QI_SdlInputSource mySource;
		// Not owned; QI_Input::Destroy ends the object it points to.
		QI_Input* myInput = nullptr;
		std::vector<SDL_Joystick*> myJoysticks;
	};

	// The input layer's key code of A, a DirectInput scan code; SDL's own scancode for the key is
	// a different number.
	const s32 KEY_A = 30;
}

TEST_F(QI_SdlInputSourceTest, TheKeyboardAndMouseAreFoundAndKeysCarryLayoutNames)
{
	Create();
	ASSERT_NE(myInput->FindDevice(QI_InputDevice::KIND_KEYBOARD), nullptr);
	ASSERT_NE(myInput->FindDevice(QI_InputDevice::KIND_MOUSE), nullptr);
	EXPECT_EQ(std::u16string(Keyboard().GetName()), u"Keyboard");
	EXPECT_EQ(Keyboard().GetButtonCount(), 259);
	EXPECT_EQ(std::u16string(Keyboard().GetButton(KEY_A)->myName), u"A");
	// The SHIFT button, which stands for either shift key, shares the name of the left shift, code
	// 0x2A.
	EXPECT_EQ(std::u16string(Keyboard().GetButton(QI_Input::KEY_SHIFT)->myName), std::u16string(Keyboard().GetButton(0x2A)->myName));
	// Code 0 means no key, yet its button exists and has a placeholder name.
	EXPECT_EQ(std::u16string(Keyboard().GetButton(0)->myName), u"???");
	EXPECT_EQ(Mouse().GetAxisCount(), 3);
	EXPECT_EQ(Mouse().GetButtonCount(), 8);
	EXPECT_EQ(std::u16string(Mouse().GetAxis(2)->myName), u"Wheel");
}

TEST_F(QI_SdlInputSourceTest, InjectedKeysGiveDownPressedAndTapFlags)
{
	Create();
	// Pressed and released between two updates.
	Tap(SDL_SCANCODE_A);
	Update();
	// A press must be seen even though the key is up again when the update runs. The tap flag
	// marks a press and release within one update.
	EXPECT_TRUE(Keyboard().WasButtonPressed(KEY_A));
	EXPECT_FALSE(Keyboard().IsButtonDown(KEY_A));
	EXPECT_TRUE(Keyboard().GetButton(KEY_A)->myTapPressedFlag);
	// Without new events, the pressed flag lasts for a single update.
	Update();
	EXPECT_FALSE(Keyboard().WasButtonPressed(KEY_A));

	// Held across updates, with repeats that are no new presses.
	Key(SDL_SCANCODE_A, true);
	Update();
	EXPECT_TRUE(Keyboard().WasButtonPressed(KEY_A));
	EXPECT_TRUE(Keyboard().IsButtonDown(KEY_A));
	Key(SDL_SCANCODE_A, true, true);
	Key(SDL_SCANCODE_A, true, true);
	Update();
	// Repeats keep the key down but must not raise the pressed flag again.
	EXPECT_FALSE(Keyboard().WasButtonPressed(KEY_A));
	EXPECT_TRUE(Keyboard().IsButtonDown(KEY_A));
	Key(SDL_SCANCODE_A, false);
	Update();
	EXPECT_TRUE(Keyboard().WasButtonReleased(KEY_A));
	EXPECT_FALSE(Keyboard().IsButtonDown(KEY_A));

	// The right shift alone holds SHIFT; keys without a code are ignored.
	Key(SDL_SCANCODE_RSHIFT, true);
	Key(SDL_SCANCODE_F20, true);
	Update();
	// 0x36 is the right shift's own code; SHIFT and the specific key are down together.
	EXPECT_TRUE(Keyboard().IsButtonDown(QI_Input::KEY_SHIFT));
	EXPECT_TRUE(Keyboard().IsButtonDown(0x36));
	EXPECT_TRUE(myInput->HadActivity());
}

TEST_F(QI_SdlInputSourceTest, ThePauseKeyIsDownForOneUpdatePerPress)
{
	Create();
	// No release is sent: the button has to come up by itself at the second update.
	Key(SDL_SCANCODE_PAUSE, true);
	Update();
	EXPECT_TRUE(Keyboard().IsButtonDown(197));
	Update();
	EXPECT_FALSE(Keyboard().IsButtonDown(197));
}

TEST_F(QI_SdlInputSourceTest, MoreKeyEventsThanTheBufferHoldsFallBackToTheKeyState)
{
	Create();
	const SDL_Scancode keys[] = {SDL_SCANCODE_Q, SDL_SCANCODE_W, SDL_SCANCODE_E, SDL_SCANCODE_R, SDL_SCANCODE_T,
		SDL_SCANCODE_Y, SDL_SCANCODE_U, SDL_SCANCODE_I, SDL_SCANCODE_O, SDL_SCANCODE_P};
	// Ten presses, then releases for all but the first two keys. Q to P have the consecutive codes
	// 16 to 25, so 16 and 17 stay held and 18 to 25 end up released.
	for (SDL_Scancode key : keys)
		Key(key, true);
	for (std::size_t i = 2; i < QC_ArraySize(keys); ++i)
		Key(keys[i], false);
	Update();
	// 18 events: Q and W are still held, the eight taps were lost with the
	// overflow.
	EXPECT_TRUE(Keyboard().IsButtonDown(16));
	EXPECT_TRUE(Keyboard().IsButtonDown(17));
	for (s32 code = 18; code <= 25; ++code)
	{
		EXPECT_FALSE(Keyboard().IsButtonDown(code)) << code;
		EXPECT_FALSE(Keyboard().WasButtonPressed(code)) << code;
	}
	// After the overflow, single events must be followed again, so letting go of Q is noticed.
	Key(SDL_SCANCODE_Q, false);
	Update();
	EXPECT_TRUE(Keyboard().WasButtonReleased(16));
}

TEST_F(QI_SdlInputSourceTest, MouseMotionWheelAndButtonsReachTheMouse)
{
	Create();
	Motion(3, -2);
	Motion(7, 0);
	Wheel(1);
	Wheel(2);
	MouseButton(SDL_BUTTON_RIGHT, true);
	MouseButton(SDL_BUTTON_X1, true);
	MouseButton(SDL_BUTTON_X1, false);
	Update();
	// Motion within a frame adds up, at 0.001 per count: 3 + 7 = 10 gives 0.010, and -2 + 0 gives
	// -0.002. The wheel counts 0.12 per notch, so 1 + 2 notches give 0.36.
	EXPECT_FLOAT_EQ(Mouse().GetAxis(0)->myDelta, 0.010f);
	EXPECT_FLOAT_EQ(Mouse().GetAxis(1)->myDelta, -0.002f);
	EXPECT_FLOAT_EQ(Mouse().GetAxis(2)->myDelta, 0.36f);
	// Buttons are numbered left 0, right 1 and X1 3, unlike SDL, which counts from 1 and puts the
	// middle button before the right one. X1 was tapped, so it shows a press but isn't down.
	EXPECT_TRUE(Mouse().IsButtonDown(1));
	EXPECT_FALSE(Mouse().IsButtonDown(0));
	EXPECT_TRUE(Mouse().WasButtonPressed(3));
	EXPECT_FALSE(Mouse().IsButtonDown(3));

	Wheel(1, true);
	MouseButton(SDL_BUTTON_RIGHT, false);
	MouseButton(SDL_BUTTON_LEFT, true);
	Update();
	// One notch with the flipped direction counts as -1, giving -0.12.
	EXPECT_FLOAT_EQ(Mouse().GetAxis(2)->myDelta, -0.12f);
	// The delta covers one update and falls back to 0, while the position keeps the sum of earlier
	// motion.
	EXPECT_FLOAT_EQ(Mouse().GetAxis(0)->myDelta, 0.0f);
	EXPECT_FLOAT_EQ(Mouse().GetAxis(0)->myPosition, 0.010f);
	EXPECT_TRUE(Mouse().WasButtonReleased(1));
	EXPECT_TRUE(Mouse().WasButtonPressed(0));
}

TEST_F(QI_SdlInputSourceTest, TextEventsAndEditingKeysBecomeUtf16TypedText)
{
	Create();
	// Characters of one, two, three and four UTF-8 bytes; the last needs a surrogate pair in
	// UTF-16.
	Text("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
	// The byte FF can't start a character: it becomes one U+FFFD and the z after it survives.
	Text("\xFFz");
	Tap(SDL_SCANCODE_BACKSPACE);
	Tap(SDL_SCANCODE_BACKSPACE, KMOD_LCTRL);
	Tap(SDL_SCANCODE_TAB);
	Tap(SDL_SCANCODE_RETURN);
	Tap(SDL_SCANCODE_KP_ENTER);
	Tap(SDL_SCANCODE_ESCAPE);
	Tap(SDL_SCANCODE_LEFT);
	// A repeated press types again, unlike the pressed flag, so the left arrow appears twice in
	// the expected text: once for the tap and once for the repeat.
	Key(SDL_SCANCODE_LEFT, true, true);
	Tap(SDL_SCANCODE_RIGHT);
	Tap(SDL_SCANCODE_UP);
	Tap(SDL_SCANCODE_DOWN);
	Tap(SDL_SCANCODE_HOME);
	Tap(SDL_SCANCODE_END);
	Tap(SDL_SCANCODE_DELETE);
	Tap(SDL_SCANCODE_PAGEUP);
	Tap(SDL_SCANCODE_PAGEDOWN);
	Update();
	// The characters stand in the order of the events. Both enter keys give 0D, control turns
	// backspace from 08 into 7F, and the cursor keys from left to page down give 01 to 07, 80 and
	// 81. Releases add nothing.
	EXPECT_EQ(Typed(), u"a\u00E9\u20AC\U0001F600\uFFFDz\x08\x7F\x09\x0D\x0D\x1B\x01\x01\x02\x03\x04\x05\x06\x07\x80\x81");
	// Typed text belongs to one update; the next one starts empty.
	Update();
	EXPECT_EQ(Typed(), u"");
}

TEST_F(QI_SdlInputSourceTest, AnEnabledImeComposesAndItsFinishedTextIsTyped)
{
	Create();
	ASSERT_TRUE(myInput->SetImeEnabled(true));
	Editing("\xE3\x81\x8B", 1);
	// Each editing event replaces the whole composition. The cursor stands after one character,
	// the emoji, which takes two UTF-16 units, so the expected cursor is 2.
	Editing("\xF0\x9F\x98\x80\xE3\x81\xAA", 1);
	// Keys moving within the composition belong to the input method.
	Tap(SDL_SCANCODE_LEFT);
	Tap(SDL_SCANCODE_BACKSPACE);
	Update();
	EXPECT_EQ(std::u16string(myInput->GetComposition()), u"\U0001F600\u306A");
	EXPECT_EQ(myInput->GetCompositionCursor(), 2);
	// While composing, neither the unfinished text nor the editing keys may reach the typed text.
	EXPECT_EQ(Typed(), u"");

	// The order of a finished composition: its text arrives, an empty editing event ends it, and
	// later text is typed as usual. Both texts land in the same update.
	Text("\xE4\xBB\xAE\xE5\x90\x8D");
	Editing("", 0);
	Text("!");
	Update();
	EXPECT_EQ(Typed(), u"\u4EEE\u540D!");
	EXPECT_EQ(std::u16string(myInput->GetComposition()), u"");
}

TEST_F(QI_SdlInputSourceTest, ADisabledImeLeavesTheCompositionOutAndTypesItsText)
{
	Create();
	// The input method was never enabled here, so the editing event must leave no composition,
	// while the finished text still counts as typed.
	Editing("\xE3\x81\x8B", 1);
	Text("\xE3\x81\x8B");
	Editing("", 0);
	Update();
	EXPECT_EQ(std::u16string(myInput->GetComposition()), u"");
	EXPECT_EQ(Typed(), u"\u304B");
}

TEST_F(QI_SdlInputSourceTest, LosingTheFocusReleasesTheDevicesUntilItComesBack)
{
	Create();
	Key(SDL_SCANCODE_A, true);
	Update();
	ASSERT_TRUE(Keyboard().IsButtonDown(KEY_A));

	Focus(false);
	// Pressed without the focus, W must neither count as down nor be reported as pressed.
	Key(SDL_SCANCODE_W, true);
	Update();
	EXPECT_FALSE(Keyboard().IsButtonDown(17));
	EXPECT_FALSE(Keyboard().WasButtonPressed(17));
	EXPECT_FALSE(Keyboard().WasButtonPressed(KEY_A));

	Focus(true);
	Update();
	// No release of A was ever sent, so the source has to forget held keys when the focus goes;
	// otherwise A would seem stuck.
	EXPECT_FALSE(Keyboard().IsButtonDown(KEY_A));
	// A new press after the focus came back shows that the keyboard was acquired again.
	Key(SDL_SCANCODE_E, true);
	Update();
	EXPECT_TRUE(Keyboard().WasButtonPressed(18));
}

TEST_F(QI_SdlInputSourceTest, AfterDestroyEventsReachNothing)
{
	Create();
	QI_Input::Destroy();
	// The old instance is gone, so the pointer is cleared until Create supplies a new one.
	myInput = nullptr;
	Text("x");
	Key(SDL_SCANCODE_A, true);
	Focus(false);
	SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
	// Opens the same source object a second time. The text, the held key and the lost focus sent
	// in between must not show up in the new input.
	ASSERT_TRUE(QI_InputDInput::Create(myWindow));
	myInput = QI_Input::GetInstance();
	Update();
	EXPECT_EQ(Typed(), u"");
	Update();
	EXPECT_FALSE(Keyboard().IsButtonDown(KEY_A));
}

TEST_F(QI_SdlInputSourceTest, AVirtualJoystickIsCentredMovesAndPressesButtons)
{
	// Attached before Create, so that it is there when the devices are counted.
	SDL_Joystick* joystick = AttachJoystick("Test Pad", 0x046D, 0xC216);
	ASSERT_NE(joystick, nullptr);
	Create();
	QI_InputDevice* pad = FindByName(u"Test Pad");
	ASSERT_NE(pad, nullptr);
	EXPECT_EQ(pad->GetKind(), QI_InputDevice::KIND_JOYSTICK);
	EXPECT_EQ(pad->GetButtonCount(), 12);
	EXPECT_EQ(std::u16string(pad->GetAxis(6)->myName), u"Hat Switch");
	Update();
	// Covers the stick axes and the hat's axes 6 and 7: an untouched joystick rests at 0 with no
	// movement.
	for (s32 axis = 0; axis < 8; ++axis)
	{
		EXPECT_EQ(pad->GetAxis(axis)->myPosition, 0.0f) << axis;
		EXPECT_EQ(pad->GetAxis(axis)->myDelta, 0.0f) << axis;
	}

	// Inside the dead zone, half way, and past the saturation.
	SDL_JoystickSetVirtualAxis(joystick, 0, 3000);
	SDL_JoystickSetVirtualAxis(joystick, 1, 16384);
	SDL_JoystickSetVirtualAxis(joystick, 2, -32000);
	SDL_JoystickSetVirtualButton(joystick, 2, SDL_PRESSED);
	SDL_JoystickSetVirtualHat(joystick, 0, SDL_HAT_RIGHT);
	Update();
	EXPECT_EQ(pad->GetAxis(0)->myPosition, 0.0f);
	// Axis positions are the dead-zone result times 1000 / 512, cut to a whole number, then
	// divided by 256. Raw 16384 becomes 15420, then 30117, and about 117.6 at the end.
	s32 half = QI_SdlInputDevice::ApplyDeadZone(16384, -32768, 32767, 1000, 9500);
	EXPECT_FLOAT_EQ(pad->GetAxis(1)->myPosition, f32(s64(half) * 1000 / 512) / 256.0f);
	// Raw -32000 lies past the saturation, so it counts as -32768; times 1000 / 512 that is
	// -64000, or -250 after the division.
	EXPECT_FLOAT_EQ(pad->GetAxis(2)->myPosition, -64000.0f / 256.0f);
	// A stick axis reports its place through the position only; its delta stays 0 even when it
	// moved.
	EXPECT_EQ(pad->GetAxis(1)->myDelta, 0.0f);
	EXPECT_TRUE(pad->WasButtonPressed(2));
	// The hat reports through the delta instead: right gives 128 on axis 6 and nothing on axis 7.
	EXPECT_NEAR(pad->GetAxis(6)->myDelta, 128.0f, 0.001f);
	EXPECT_NEAR(pad->GetAxis(7)->myDelta, 0.0f, 0.001f);

	SDL_JoystickSetVirtualButton(joystick, 2, SDL_RELEASED);
	SDL_JoystickSetVirtualHat(joystick, 0, SDL_HAT_CENTERED);
	Update();
	EXPECT_TRUE(pad->WasButtonReleased(2));
	EXPECT_EQ(pad->GetAxis(6)->myDelta, 0.0f);
}

TEST_F(QI_SdlInputSourceTest, TheStrategyControllerIsRecognisedByItsIdsAndReadRaw)
{
	SDL_Joystick* joystick = AttachJoystick("Strategy Controller", 0x045E, 0x0033);
	ASSERT_NE(joystick, nullptr);
	Create();
	QI_InputDevice* controller = myInput->FindDevice(QI_InputDevice::KIND_STRATEGY_CONTROLLER);
	ASSERT_NE(controller, nullptr);
	EXPECT_EQ(std::u16string(controller->GetName()), u"Strategy Controller");
	// Raw: no dead zone swallows a small movement.
	SDL_JoystickSetVirtualAxis(joystick, 0, 512);
	SDL_JoystickSetVirtualAxis(joystick, 1, 1024);
	Update();
	// Here the axes report deltas of raw * 1000 / 512, with the second axis negated: 512 gives
	// 1000 and 1024 gives -2000. The joystick's dead zone would have turned both into 0.
	EXPECT_FLOAT_EQ(controller->GetAxis(0)->myDelta, 1000.0f);
	EXPECT_FLOAT_EQ(controller->GetAxis(1)->myDelta, -2000.0f);
}

TEST(QI_SdlInputDevice, TheDeadZoneCentresSmallMovesAndSaturationFillsTheRange)
{
	struct Case
	{
		s32 myRaw;
		s32 myMin;
		s32 myMax;
		s32 myExpected;
	};
	// 10 % dead zone and 95 % saturation of the half range from the middle.
	const Case cases[] = {
		{0, -32768, 32767, 0},
		{3276, -32768, 32767, 0},
		{-3276, -32768, 32767, 0},
		{3277, -32768, 32767, 0},
		{3300, -32768, 32767, 27},
		{16384, -32768, 32767, (163840000 - 32767000) / 8500},
		{-16384, -32768, 32767, -((163840000 - 32768000) / 8500)},
		{31129, -32768, 32767, 32767},
		{-31130, -32768, 32767, -32768},
		{32767, -32768, 32767, 32767},
		{500, 0, 1000, 500},
		{1000, 0, 1000, 1000},
		{549, 0, 1000, 500},
		{200, 0, 1000, 206},
	};
	// 1000 and 9500 are shares in ten-thousandths. Between them the distance from the middle is
	// stretched, rounding towards zero: 3300 gives (33000000 - 32767000) / 8500 = 27. In the range
	// 0 to 1000 the middle is 500, so 200 lies 300 below it: (3000000 - 500000) / 8500 = 294, and
	// 500 - 294 = 206.
	for (const Case& c : cases)
		EXPECT_EQ(QI_SdlInputDevice::ApplyDeadZone(c.myRaw, c.myMin, c.myMax, 1000, 9500), c.myExpected) << c.myRaw;
}
