/*
 * Drives the input's devices through a fake source and checks what they report after an update.
 * Each test adds its fake devices before the input is created, then queues events or sets the
 * immediate state, updates, and reads buttons and axes back through the device index. Buttons
 * normally follow the queued events, and the immediate state replaces them after a buffer
 * overflow. Axes differ by kind: a mouse adds up movement, a joystick's sticks carry positions,
 * and its hat and the strategy controller give movement per update.
 */
#include "InputFixture.h"

#include <cmath>
#include <vector>

namespace
{
	const s32 KEY_A = 30;

	class QI_InputDInputDeviceTest : public InputFixture
	{
	protected:
		// Creates the input and runs the first update, which acquires.
		void CreateAndAcquire()
		{
			Create();
			Update();
		}
		// aIndex must belong to a device the input has made, since the pointer is dereferenced
		// without a check. Indices follow the order in which the source lists its devices.
		QI_InputDevice& Device(s32 aIndex) { return *myInput->GetDevice(aIndex); }
	};

	// Bundles the three button queries, so that one comparison covers them and a failure prints
	// them together through the stream operator below.
	struct Flags
	{
		bool myDownFlag;
		bool myPressedFlag;
		bool myReleasedFlag;
		bool operator==(const Flags&) const = default;
	};

	std::ostream& operator<<(std::ostream& aOut, const Flags& aFlags)
	{
		return aOut << "down " << aFlags.myDownFlag << " pressed " << aFlags.myPressedFlag << " released " << aFlags.myReleasedFlag;
	}

	Flags FlagsOf(const QI_InputDevice& aDevice, s32 aIndex)
	{
		return {aDevice.IsButtonDown(aIndex), aDevice.WasButtonPressed(aIndex), aDevice.WasButtonReleased(aIndex)};
	}
}

TEST_F(QI_InputDInputDeviceTest, KeyEventsGiveDownPressedAndReleasedPerUpdate)
{
	// The events are queued in order before one update, and the flags are what the key must report
	// after it.
	struct Frame
	{
		std::vector<bool> myEvents;
		Flags myFlags;
	};
	struct Case
	{
		const char* myWhat;
		std::vector<Frame> myFrames;
	};
	// Taps inside one update must not get lost. A held key that goes up and down again ends as it
	// began, so comparing the two states would show nothing, yet the release is reported. The
	// other way round, a key that goes down and up again reads as pressed while being up.
	const Case cases[] = {
		{"held across updates is pressed in the first only",
			{{{true}, {true, true, false}}, {{}, {true, false, false}}, {{false}, {false, false, true}}, {{}, {false, false, false}}}},
		{"pressed and released between updates",
			{{{true, false}, {false, true, false}}, {{}, {false, false, false}}}},
		{"released and pressed again while held",
			{{{true}, {true, true, false}}, {{false, true}, {true, false, true}}, {{}, {true, false, false}}}},
		{"pressed, released and pressed in one update",
			{{{true, false, true}, {true, true, true}}}},
	};
	FakeDevice& keyboard = mySource.AddKeyboard();
	CreateAndAcquire();
	for (const Case& c : cases)
	{
		for (std::size_t f = 0; f < c.myFrames.size(); ++f)
		{
			for (bool downFlag : c.myFrames[f].myEvents)
				keyboard.PushButton(KEY_A, downFlag);
			Update();
			EXPECT_EQ(FlagsOf(Device(0), KEY_A), c.myFrames[f].myFlags) << c.myWhat << ", update " << f;
		}
		// The first update takes in the release and may report it. The second clears that report,
		// so the next case starts from a key that is up with no edges.
		keyboard.PushButton(KEY_A, false);
		Update();
		Update();
	}
}

TEST_F(QI_InputDInputDeviceTest, ABlockedKeyReadsAsUpAndOutOfRangeIndicesAsUp)
{
	FakeDevice& keyboard = mySource.AddKeyboard();
	CreateAndAcquire();
	// Blocking hides the key from the three queries but not from the record: the same events give
	// down, pressed and released on an unblocked key, and myDownFlag is still set here.
	Device(0).GetButton(KEY_A)->myBlockedFlag = true;
	keyboard.PushButton(KEY_A, true);
	keyboard.PushButton(KEY_A, false);
	keyboard.PushButton(KEY_A, true);
	Update();
	EXPECT_TRUE(Device(0).GetButton(KEY_A)->myDownFlag);
	EXPECT_EQ(FlagsOf(Device(0), KEY_A), (Flags{false, false, false}));
	// A keyboard has 259 button records, so 259 is the first index past the end.
	for (s32 index : {-1, 259, 100000})
		EXPECT_EQ(FlagsOf(Device(0), index), (Flags{false, false, false})) << index;
}

TEST_F(QI_InputDInputDeviceTest, KeyboardEventsBeyondItsReportedKeysAreIgnored)
{
	FakeDevice& keyboard = mySource.AddKeyboard();
	CreateAndAcquire();
	// Records from 256 on belong to the combined keys, which are worked out from their pairs. An
	// event that carries such an index must not set them directly.
	keyboard.PushButton(256, true);
	keyboard.PushButton(258, true);
	Update();
	EXPECT_FALSE(Device(0).IsButtonDown(256));
	EXPECT_FALSE(Device(0).IsButtonDown(258));
}

TEST_F(QI_InputDInputDeviceTest, EitherKeyOfAPairHoldsTheCombinedKey)
{
	struct Case
	{
		s32 myKey;
		s32 myCombined;
	};
	const Case cases[] = {
		{0x2A, QI_Input::KEY_SHIFT},
		{0x36, QI_Input::KEY_SHIFT},
		{0x38, QI_Input::KEY_ALT},
		{0xB8, QI_Input::KEY_ALT},
		{0x1D, QI_Input::KEY_CTRL},
		{0x9D, QI_Input::KEY_CTRL},
	};
	FakeDevice& keyboard = mySource.AddKeyboard();
	CreateAndAcquire();
	for (const Case& c : cases)
	{
		keyboard.PushButton(c.myKey, true);
		Update();
		for (s32 combined : {QI_Input::KEY_SHIFT, QI_Input::KEY_ALT, QI_Input::KEY_CTRL})
			EXPECT_EQ(Device(0).IsButtonDown(combined), combined == c.myCombined) << c.myKey << " / " << combined;
		// The combined key carries no taps: it reads as pressed by its
		// change from the update before only.
		EXPECT_TRUE(Device(0).WasButtonPressed(c.myCombined)) << c.myKey;
		// Released before the next case, because the combined key shows a press only when it was
		// up in the update before. With 0x2A still held, 0x36 would give no new press of
		// KEY_SHIFT.
		keyboard.PushButton(c.myKey, false);
		Update();
		EXPECT_FALSE(Device(0).IsButtonDown(c.myCombined)) << c.myKey;
		EXPECT_TRUE(Device(0).WasButtonReleased(c.myCombined)) << c.myKey;
	}
}

TEST_F(QI_InputDInputDeviceTest, ThePauseKeyIsDownForTheUpdateAfterEachPress)
{
	FakeDevice& keyboard = mySource.AddKeyboard();
	CreateAndAcquire();
	// Its own events do not count; the source's pressed bit does.
	keyboard.PushButton(197, true);
	Update();
	EXPECT_FALSE(Device(0).IsButtonDown(197));
	mySource.myPauseFlag = true;
	Update();
	EXPECT_TRUE(Device(0).IsButtonDown(197));
	EXPECT_TRUE(Device(0).WasButtonPressed(197));
	// No release is sent: the key goes up by itself one update after the press.
	Update();
	EXPECT_FALSE(Device(0).IsButtonDown(197));
}

TEST_F(QI_InputDInputDeviceTest, AnOverflowedBufferIsReplacedByTheImmediateState)
{
	FakeDevice& keyboard = mySource.AddKeyboard();
	CreateAndAcquire();
	keyboard.PushButton(KEY_A, true);
	Update();
	// The state now disagrees with the events: KEY_A is up without a release event, 0x2A and 0x10
	// are down without a press event, and 0x11 has an event but is not down in the state. The
	// state must win for each of them.
	keyboard.myKeyboard.myKeys[KEY_A] = 0;
	keyboard.myKeyboard.myKeys[0x2A] = 0x80;
	keyboard.myKeyboard.myKeys[0x10] = 0x80;
	keyboard.PushButton(0x11, true);
	keyboard.myOverflowFlag = true;
	Update();
	EXPECT_EQ(FlagsOf(Device(0), KEY_A), (Flags{false, false, true}));
	EXPECT_EQ(FlagsOf(Device(0), 0x10), (Flags{true, true, false}));
	EXPECT_FALSE(Device(0).IsButtonDown(0x11));
	// The combined key has to be worked out after the state was taken over, since 0x2A is known to
	// be down from there alone.
	EXPECT_TRUE(Device(0).IsButtonDown(QI_Input::KEY_SHIFT));
	// The state cannot tell of taps. The press of 0x10 comes from comparing this update with the
	// one before.
	EXPECT_FALSE(Device(0).GetButton(0x10)->myTapPressedFlag);
}

TEST_F(QI_InputDInputDeviceTest, ADeviceIsAcquiredOnItsFirstReadAndWhenLost)
{
	FakeDevice& keyboard = mySource.AddKeyboard();
	Create();
	EXPECT_EQ(keyboard.myAcquireCount, 0);
	Update();
	EXPECT_EQ(keyboard.myAcquireCount, 1);

	keyboard.PushButton(KEY_A, true);
	// The first read reports the loss. The device must be acquired again and read once more within
	// the same update, or the press would not show yet.
	keyboard.myReadResults.push_back(QI_INPUT_LOST);
	Update();
	EXPECT_EQ(keyboard.myAcquireCount, 2);
	EXPECT_TRUE(Device(0).WasButtonPressed(KEY_A));
}

TEST_F(QI_InputDInputDeviceTest, AFailedUpdateShowsNoPressesAndNoMovement)
{
	struct Case
	{
		const char* myWhat;
		QI_InputSourceResult myPoll;
		QI_InputSourceResult myRead;
		bool myAcquireFailsFlag;
	};
	const Case cases[] = {
		{"poll fails", QI_INPUT_FAILED, QI_INPUT_OK, false},
		{"lost and not acquired again", QI_INPUT_LOST, QI_INPUT_OK, true},
		{"reading fails midway", QI_INPUT_OK, QI_INPUT_FAILED, false},
	};
	FakeDevice& keyboard = mySource.AddKeyboard();
	FakeDevice& mouse = mySource.AddMouse();
	CreateAndAcquire();
	// Held before the failures start, to show that a failed update keeps a button down rather than
	// releasing it, and reports no edge for it.
	keyboard.PushButton(KEY_A, true);
	Update();
	for (const Case& c : cases)
	{
		keyboard.PushButton(0x10, true);
		keyboard.PushButton(KEY_A, false);
		mouse.PushAxis(0, 100);
		mouse.PushButton(0, true);
		keyboard.myPollResults.push_back(c.myPoll);
		mouse.myPollResults.push_back(c.myPoll);
		if (c.myRead == QI_INPUT_OK)
		{
			keyboard.myAcquireFailsFlag = c.myAcquireFailsFlag;
			mouse.myAcquireFailsFlag = c.myAcquireFailsFlag;
		}
		else
		{
			// The failure comes after the first event was read.
			keyboard.myReadResults = {QI_INPUT_OK, c.myRead};
			mouse.myReadResults = {QI_INPUT_OK, c.myRead};
		}
		myInput->Update();
		EXPECT_EQ(FlagsOf(Device(0), KEY_A), (Flags{true, false, false})) << c.myWhat;
		EXPECT_EQ(FlagsOf(Device(0), 0x10), (Flags{false, false, false})) << c.myWhat;
		EXPECT_EQ(FlagsOf(Device(1), 0), (Flags{false, false, false})) << c.myWhat;
		EXPECT_EQ(Device(1).GetAxis(0)->myDelta, 0.0f) << c.myWhat;
		EXPECT_EQ(Device(1).GetAxis(0)->myPosition, 0.0f) << c.myWhat;
		// Events left unread would reach the next case, and a lost device would start it
		// unacquired. Clearing them also keeps the release of KEY_A from arriving, so the key is
		// still down for the next case.
		keyboard.myEvents.clear();
		mouse.myEvents.clear();
		keyboard.myAcquireFailsFlag = false;
		mouse.myAcquireFailsFlag = false;
		keyboard.myAcquiredFlag = true;
		mouse.myAcquiredFlag = true;
	}
}

TEST_F(QI_InputDInputDeviceTest, MouseMovementWheelAndButtonsComeFromItsEvents)
{
	FakeDevice& mouse = mySource.AddMouse(3, 5);
	CreateAndAcquire();
	mouse.PushAxis(0, 30);
	mouse.PushAxis(1, -20);
	mouse.PushAxis(0, 10);
	mouse.PushAxis(2, 120);
	mouse.PushButton(1, true);
	mouse.PushButton(5, true);
	Update();
	QI_InputDevice& device = Device(0);
	// Movements of one update are added and scaled by 0.001: (30 + 10) * 0.001 = 0.04. Button 5
	// lies past the five buttons of this mouse and is ignored.
	EXPECT_FLOAT_EQ(device.GetAxis(0)->myDelta, 0.04f);
	EXPECT_FLOAT_EQ(device.GetAxis(1)->myDelta, -0.02f);
	EXPECT_FLOAT_EQ(device.GetAxis(2)->myDelta, 0.12f);
	EXPECT_TRUE(device.WasButtonPressed(1));
	EXPECT_EQ(device.GetButtonCount(), 5);
	EXPECT_TRUE(myInput->HadActivity());

	mouse.PushAxis(0, 50);
	Update();
	EXPECT_FLOAT_EQ(device.GetAxis(0)->myDelta, 0.05f);
	// The position adds up the deltas, 0.04 + 0.05, while a delta lasts for one update. The wheel
	// did not move, so its delta returns to 0 and its position stays.
	EXPECT_FLOAT_EQ(device.GetAxis(0)->myPosition, 0.09f);
	EXPECT_FLOAT_EQ(device.GetAxis(2)->myDelta, 0.0f);
	EXPECT_FLOAT_EQ(device.GetAxis(2)->myPosition, 0.12f);
}

TEST_F(QI_InputDInputDeviceTest, AMouseWithoutWheelIgnoresWheelEvents)
{
	FakeDevice& mouse = mySource.AddMouse(2, 2);
	CreateAndAcquire();
	// Axis 2 and button 2 are both one past what this mouse has. The events between and after them
	// must still be handled.
	mouse.PushAxis(2, 120);
	mouse.PushAxis(1, 7);
	mouse.PushButton(2, true);
	Update();
	EXPECT_EQ(Device(0).GetAxisCount(), 2);
	EXPECT_FLOAT_EQ(Device(0).GetAxis(1)->myDelta, 0.007f);
	EXPECT_FALSE(myInput->GetDevice(0)->IsButtonDown(2));
}

TEST_F(QI_InputDInputDeviceTest, AMouseOverflowTakesButtonsFromTheStateAndKeepsTheMovementRead)
{
	FakeDevice& mouse = mySource.AddMouse();
	CreateAndAcquire();
	mouse.PushButton(0, true);
	Update();
	mouse.PushAxis(0, 40);
	mouse.PushButton(2, true);
	// The buttons come from the state, which has button 1 down and not button 2. The movement of
	// 40 was read as an event and still counts, giving 0.04.
	mouse.myOverflowFlag = true;
	mouse.myMouse.myButtons[0] = 0;
	mouse.myMouse.myButtons[1] = 0x80;
	Update();
	EXPECT_EQ(FlagsOf(Device(0), 0), (Flags{false, false, true}));
	EXPECT_EQ(FlagsOf(Device(0), 1), (Flags{true, true, false}));
	EXPECT_EQ(FlagsOf(Device(0), 2), (Flags{false, false, false}));
	EXPECT_FLOAT_EQ(Device(0).GetAxis(0)->myDelta, 0.04f);
}

TEST_F(QI_InputDInputDeviceTest, AJoystickAtRestIsCentredAndItsSticksCarryPositionsWithoutDeltas)
{
	struct Case
	{
		s32 myMin;
		s32 myMax;
		s32 myRaw;
		f32 myPosition;
	};
	// The expected position is the distance from the centre times 500 / 256 in whole numbers, cut
	// towards zero, then divided by 256. For raw 511 around 0 that is 255500 / 256 = 998, and for
	// -511 it is -998. In the range 0 to 65535 the centre is 32767, so 65535 is 32768 away and
	// gives 64000.
	const Case cases[] = {
		{-32768, 32767, 0, 0.0f},
		{0, 65535, 32767, 0.0f},
		{-32768, 32767, 32767, f32(63998) / 256.0f},
		{-32768, 32767, -32768, f32(-64000) / 256.0f},
		{0, 65535, 65535, f32(64000) / 256.0f},
		{-32768, 32767, 511, f32(998) / 256.0f},
		{-32768, 32767, -511, f32(-998) / 256.0f},
	};
	for (const Case& c : cases)
	{
		FakeDevice& joystick = mySource.AddJoystick(6, 4);
		joystick.myRangeMin = c.myMin;
		joystick.myRangeMax = c.myMax;
		for (s32& axis : joystick.myJoystick.myAxes)
			axis = c.myRaw;
	}
	CreateAndAcquire();
	// The second round repeats the check after another update with unchanged sticks, which shows
	// that positions are set anew and not added up.
	for (s32 frame = 0; frame < 2; ++frame)
	{
		for (s32 i = 0; i < s32(QC_ArraySize(cases)); ++i)
		{
			for (s32 axis = 0; axis < 6; ++axis)
			{
				EXPECT_FLOAT_EQ(Device(i).GetAxis(axis)->myPosition, cases[i].myPosition) << "raw " << cases[i].myRaw << " axis " << axis;
				EXPECT_EQ(Device(i).GetAxis(axis)->myDelta, 0.0f) << "raw " << cases[i].myRaw << " axis " << axis;
			}
		}
		Update();
	}

	// A moved stick: the position follows, the delta stays 0.
	mySource.Device(0).myJoystick.myAxes[1] = 5120;
	Update();
	EXPECT_FLOAT_EQ(Device(0).GetAxis(1)->myPosition, 10000.0f / 256.0f);
	EXPECT_EQ(Device(0).GetAxis(1)->myDelta, 0.0f);
}

TEST_F(QI_InputDInputDeviceTest, TheFirstHatMovesTwoAxesByItsDirectionAfterTheFirstRead)
{
	struct Case
	{
		u32 myHat;
		f32 myX;
		f32 myY;
	};
	// The hat's direction is in hundredths of a degree, clockwise from up. A low word of 0xFFFF
	// means centred, with or without the high word set. A full push moves 128, so 4500 gives 128 *
	// 0.7071 = 90.51 on both axes.
	const Case cases[] = {
		{0xFFFFFFFFu, 0.0f, 0.0f},
		{0x0000FFFFu, 0.0f, 0.0f},
		{0, 0.0f, 128.0f},
		{9000, 128.0f, 0.0f},
		{18000, 0.0f, -128.0f},
		{27000, -128.0f, 0.0f},
		{4500, 90.50967f, 90.50967f},
	};
	FakeDevice& joystick = mySource.AddJoystick();
	Create();
	// Already pushed at the first read: that read must give no movement.
	joystick.myJoystick.myHats[0] = 9000;
	Update();
	EXPECT_EQ(Device(0).GetAxis(6)->myDelta, 0.0f);
	EXPECT_EQ(Device(0).GetAxis(7)->myDelta, 0.0f);
	for (const Case& c : cases)
	{
		joystick.myJoystick.myHats[0] = c.myHat;
		Update();
		EXPECT_NEAR(Device(0).GetAxis(6)->myDelta, c.myX, 0.001f) << c.myHat;
		EXPECT_NEAR(Device(0).GetAxis(7)->myDelta, c.myY, 0.001f) << c.myHat;
		// The hat's positions hold only this update's movement.
		EXPECT_NEAR(Device(0).GetAxis(6)->myPosition, c.myX, 0.001f) << c.myHat;
		EXPECT_NEAR(Device(0).GetAxis(7)->myPosition, c.myY, 0.001f) << c.myHat;
	}
}

TEST_F(QI_InputDInputDeviceTest, JoystickButtonsComeFromEventsUpToThirtyTwo)
{
	FakeDevice& joystick = mySource.AddJoystick(2, 40);
	CreateAndAcquire();
	// Button 31 is the last one with a record, although the device reports 40. Button 4 is down in
	// the state alone, which does not count without an overflow.
	joystick.PushButton(3, true);
	joystick.PushButton(31, true);
	joystick.PushButton(32, true);
	joystick.myJoystick.myButtons[4] = 0x80;
	Update();
	EXPECT_TRUE(Device(0).WasButtonPressed(3));
	EXPECT_TRUE(Device(0).IsButtonDown(31));
	EXPECT_FALSE(Device(0).IsButtonDown(32));
	EXPECT_FALSE(Device(0).IsButtonDown(4));

	// A lost release is mended by the state after an overflow.
	joystick.myJoystick.myButtons[3] = 0;
	joystick.myJoystick.myButtons[31] = 0x80;
	joystick.myOverflowFlag = true;
	Update();
	EXPECT_FALSE(Device(0).IsButtonDown(3));
	EXPECT_TRUE(Device(0).IsButtonDown(31));
}

TEST_F(QI_InputDInputDeviceTest, TheStrategyControllerMovesThreeAxesFromItsStateOnly)
{
	FakeDevice& controller = mySource.AddJoystick(6, 8);
	controller.myInfo.myVendorId = 0x045E;
	controller.myInfo.myProductId = 0x0033;
	CreateAndAcquire();
	controller.myJoystick.myAxes[0] = 512;
	controller.myJoystick.myAxes[1] = 1024;
	controller.myJoystick.myAxes[2] = 999;
	controller.myJoystick.myAxes[5] = -256;
	controller.PushButton(0, true);
	controller.myJoystick.myButtons[1] = 0x80;
	Update();
	QI_InputDevice& device = Device(0);
	EXPECT_EQ(device.GetKind(), QI_InputDevice::KIND_STRATEGY_CONTROLLER);
	// The state acts as a speed: 512 * 500 / 256 = 1000 per update, with the sign turned on axis
	// 1. Axis 2 is ignored, and so are buttons from events and from the state.
	EXPECT_FLOAT_EQ(device.GetAxis(0)->myDelta, 1000.0f);
	EXPECT_FLOAT_EQ(device.GetAxis(1)->myDelta, -2000.0f);
	EXPECT_FLOAT_EQ(device.GetAxis(2)->myDelta, 0.0f);
	EXPECT_FLOAT_EQ(device.GetAxis(5)->myDelta, -500.0f);
	EXPECT_FALSE(device.IsButtonDown(0));
	EXPECT_FALSE(device.IsButtonDown(1));
	Update();
	// The stick was not moved in between, yet the second update adds another 1000.
	EXPECT_FLOAT_EQ(device.GetAxis(0)->myPosition, 2000.0f);
}

TEST_F(QI_InputDInputDeviceTest, ActivityMeansAButtonDownOrAnAxisMoved)
{
	FakeDevice& keyboard = mySource.AddKeyboard();
	FakeDevice& mouse = mySource.AddMouse();
	mySource.AddJoystick();
	CreateAndAcquire();
	Update();
	EXPECT_FALSE(myInput->HadActivity());
	keyboard.PushButton(KEY_A, true);
	Update();
	EXPECT_TRUE(myInput->HadActivity());
	// A key that is merely held counts as activity too, without a new event.
	Update();
	EXPECT_TRUE(myInput->HadActivity());
	keyboard.PushButton(KEY_A, false);
	Update();
	EXPECT_FALSE(myInput->HadActivity());
	mouse.PushAxis(1, 3);
	Update();
	EXPECT_TRUE(myInput->HadActivity());
}

TEST_F(QI_InputDInputDeviceTest, AcquiringStartsTheFrameAfreshWithEveryButtonUp)
{
	FakeDevice& keyboard = mySource.AddKeyboard();
	CreateAndAcquire();
	keyboard.PushButton(KEY_A, true);
	Update();
	ASSERT_TRUE(Device(0).Acquire());
	// Acquiring puts the button up but keeps its previous state as down, so the change reads as a
	// release.
	EXPECT_EQ(FlagsOf(Device(0), KEY_A), (Flags{false, false, true}));
	keyboard.myAcquireFailsFlag = true;
	keyboard.PushButton(KEY_A, true);
	// The press still arrives although acquiring would fail, since the device is already acquired.
	// The failed Acquire below must then leave the button as it is.
	Update();
	EXPECT_FALSE(Device(0).Acquire());
	EXPECT_TRUE(Device(0).IsButtonDown(KEY_A));
}
