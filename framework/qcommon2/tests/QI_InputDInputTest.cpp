/*
 * Checks the input object around its devices: creation and its failures, which devices are made
 * and how their records are set up and named, and the static hooks that pass on window events. The
 * hooks act on the one existing input and do nothing without it. Typed text and composition
 * gathered by them are read after the next update, while candidate lists can be read at once.
 * Tests that look at the log start listening just before the step they check, so earlier lines do
 * not count.
 */
#include "InputFixture.h"

#include "LogCapture.h"

#include <optional>

namespace
{
	class QI_InputDInputTest : public InputFixture
	{
	protected:
		// The input is torn down first and the log capture ended last, so the capture outlasts
		// whatever the fixture's teardown logs.
		void TearDown() override
		{
			InputFixture::TearDown();
			myLog.reset();
		}
		void ListenToLog() { myLog.emplace(LogCapture::LOG_TABLE); }

		// Empty until a test asks for it through ListenToLog.
		std::optional<LogCapture> myLog;
	};
}

TEST_F(QI_InputDInputTest, CreationFailuresAreLoggedAndLeaveNoInputBeforeTheObjectIsMade)
{
	struct Case
	{
		const char* myWhat;
		bool myWindowFlag;
		bool mySourceFlag;
		bool myOpenFailsFlag;
		const char* myLine;
	};
	const Case cases[] = {
		{"no window", false, true, false, "No window"},
		{"no source", true, false, false, "No dinput.dll"},
		{"source does not open", true, true, true, "No QI_DirectInputCreateEx"},
	};
	ListenToLog();
	for (const Case& c : cases)
	{
		myLog->Clear();
		// Each case has a source of its own, replaced through SetSource before the next creation.
		FakeInputSource source;
		source.myOpenFailsFlag = c.myOpenFailsFlag;
		QI_InputDInput::SetSource(c.mySourceFlag ? &source : nullptr);
		EXPECT_FALSE(QI_InputDInput::Create(c.myWindowFlag ? FakeWindow() : nullptr)) << c.myWhat;
		// An instance left behind would also spoil the next case, as its creation would then be
		// refused for being the second one.
		EXPECT_EQ(QI_Input::GetInstance(), nullptr) << c.myWhat;
		ASSERT_EQ(myLog->Lines().size(), 1u) << c.myWhat;
		EXPECT_EQ(myLog->CountEndingWith(c.myLine), 1) << myLog->Joined();
	}
}

TEST_F(QI_InputDInputTest, ASecondCreationIsRefusedAndKeepsTheFirstInput)
{
	mySource.AddKeyboard();
	Create();
	// Started after the first creation, so that the one line expected below can come from the
	// refused one alone.
	ListenToLog();
	EXPECT_FALSE(QI_InputDInput::Create(FakeWindow()));
	EXPECT_EQ(QI_Input::GetInstance(), myInput);
	ASSERT_EQ(myLog->Lines().size(), 1u);
	EXPECT_EQ(myLog->CountEndingWith("No instance"), 1) << myLog->Joined();
}

TEST_F(QI_InputDInputTest, AFailedEnumerationKeepsTheObjectButReportsFailure)
{
	mySource.myEnumFailsFlag = true;
	ListenToLog();
	EXPECT_FALSE(QI_InputDInput::Create(FakeWindow()));
	// Unlike the earlier failures, this one returns false with an instance in place. A caller
	// cannot take a false result to mean that there is nothing to destroy.
	EXPECT_NE(QI_Input::GetInstance(), nullptr);
	ASSERT_EQ(myLog->Lines().size(), 1u);
	EXPECT_EQ(myLog->CountEndingWith("No miidi->Init"), 1) << myLog->Joined();
}

TEST_F(QI_InputDInputTest, DevicesTakeTheirKindFromTheirTypeOrTheStrategyControllersIds)
{
	struct Case
	{
		QI_InputSourceDeviceType myType;
		u16 myVendor;
		u16 myProduct;
		s32 myKind; // -1: dropped
	};
	// The vendor and product pair decides before the type does, so even a device of type OTHER is
	// kept with the right pair. The last case has the two ids swapped and stays an ordinary
	// joystick.
	const Case cases[] = {
		{QI_INPUT_DEVICE_KEYBOARD, 0, 0, QI_InputDevice::KIND_KEYBOARD},
		{QI_INPUT_DEVICE_MOUSE, 0, 0, QI_InputDevice::KIND_MOUSE},
		{QI_INPUT_DEVICE_JOYSTICK, 0x046D, 0xC215, QI_InputDevice::KIND_JOYSTICK},
		{QI_INPUT_DEVICE_GAMEPAD, 0x045E, 0x028E, QI_InputDevice::KIND_JOYSTICK},
		{QI_INPUT_DEVICE_JOYSTICK, 0x045E, 0x0033, QI_InputDevice::KIND_STRATEGY_CONTROLLER},
		{QI_INPUT_DEVICE_OTHER, 0x045E, 0x0033, QI_InputDevice::KIND_STRATEGY_CONTROLLER},
		{QI_INPUT_DEVICE_OTHER, 0, 0, -1},
		{QI_INPUT_DEVICE_JOYSTICK, 0x0033, 0x045E, QI_InputDevice::KIND_JOYSTICK},
	};
	for (const Case& c : cases)
	{
		FakeDevice& device = mySource.AddDevice(c.myType, 6, 8);
		device.myInfo.myVendorId = c.myVendor;
		device.myInfo.myProductId = c.myProduct;
	}
	Create();
	s32 index = 0;
	for (const Case& c : cases)
	{
		// A dropped device takes no index, so those after it move down: the source's device 7 is
		// the input's device 6.
		if (c.myKind < 0)
			continue;
		ASSERT_NE(myInput->GetDevice(index), nullptr);
		EXPECT_EQ(myInput->GetDevice(index)->GetKind(), c.myKind) << index;
		++index;
	}
	EXPECT_EQ(myInput->GetDeviceCount(), index);
	// The device of type OTHER without matching ids is sorted out before it is created, not
	// created and deleted again.
	EXPECT_FALSE(mySource.Device(6).myCreatedFlag);
}

TEST_F(QI_InputDInputTest, FindDeviceGivesTheFirstDeviceOfAKind)
{
	mySource.AddJoystick();
	mySource.AddMouse();
	mySource.AddKeyboard();
	mySource.AddMouse();
	Create();
	EXPECT_EQ(myInput->FindDevice(QI_InputDevice::KIND_MOUSE), myInput->GetDevice(1));
	EXPECT_EQ(myInput->FindDevice(QI_InputDevice::KIND_KEYBOARD), myInput->GetDevice(2));
	EXPECT_EQ(myInput->FindDevice(QI_InputDevice::KIND_JOYSTICK), myInput->GetDevice(0));
	EXPECT_EQ(myInput->FindDevice(QI_InputDevice::KIND_STRATEGY_CONTROLLER), nullptr);
}

TEST_F(QI_InputDInputTest, NoDeviceIsMadeBeyondThirtyTwo)
{
	for (s32 i = 0; i < 33; ++i)
		mySource.AddJoystick();
	Create();
	EXPECT_EQ(myInput->GetDeviceCount(), 32);
	// The limit holds back the creation itself: the source's 33rd device is never created.
	EXPECT_TRUE(mySource.Device(31).myCreatedFlag);
	EXPECT_FALSE(mySource.Device(32).myCreatedFlag);
}

TEST_F(QI_InputDInputTest, ADeviceThatFailsItsSetUpIsDroppedAndEnumerationGoesOn)
{
	// Four ways to fail: creation, setting the buffer size, a mouse with a single axis, and a
	// mouse with a single button. The joystick that follows must still be made, and becomes device
	// 0.
	mySource.AddKeyboard().myCreateFailsFlag = true;
	mySource.AddMouse().myBufferFailsFlag = true;
	mySource.AddMouse(1, 8);
	mySource.AddMouse(3, 1);
	FakeDevice& joystick = mySource.AddJoystick(6, 4);
	Create();
	ASSERT_EQ(myInput->GetDeviceCount(), 1);
	EXPECT_EQ(myInput->GetDevice(0)->GetKind(), QI_InputDevice::KIND_JOYSTICK);
	EXPECT_TRUE(joystick.myCreatedFlag);
	// Starts at 1 because the keyboard at 0 was never created. The three mice were created before
	// their set-up failed, so they have to be deleted again.
	for (std::size_t i = 1; i < 4; ++i)
		EXPECT_TRUE(mySource.Device(i).myDeletedFlag) << i;
}

TEST_F(QI_InputDInputTest, EachKindGetsItsRecordsAndProperties)
{
	FakeDevice& keyboard = mySource.AddKeyboard();
	FakeDevice& mouse = mySource.AddMouse(4, 10);
	FakeDevice& joystick = mySource.AddJoystick(4, 12);
	joystick.myRangeMin = 0;
	joystick.myRangeMax = 65535;
	FakeDevice& controller = mySource.AddJoystick(6, 5);
	controller.myInfo.myVendorId = 0x045E;
	controller.myInfo.myProductId = 0x0033;
	Create();

	QI_InputDevice* device = myInput->GetDevice(0);
	// The 256 reported keys are followed by three combined ones, for shift, alt and ctrl.
	EXPECT_EQ(device->GetButtonCount(), 259);
	EXPECT_EQ(device->GetReportedButtonCount(), 256);
	EXPECT_EQ(device->GetAxisCount(), 0);
	EXPECT_EQ(keyboard.myBufferSize, 16u);

	device = myInput->GetDevice(1);
	// Reported counts are capped for a mouse: 4 axes become 3, and 10 buttons become 8.
	EXPECT_EQ(device->GetAxisCount(), 3);
	EXPECT_EQ(device->GetButtonCount(), 8);
	EXPECT_FLOAT_EQ(device->GetAxis(2)->myScale, 0.001f);
	EXPECT_EQ(mouse.myBufferSize, 16u);

	device = myInput->GetDevice(2);
	// A joystick has eight axis records however many sticks it reports: 0 to 5 for sticks, 6 and 7
	// for the hat. Here 4 and 5 have no stick behind them and keep a scale of 1 and a centre of 0,
	// like the hat.
	EXPECT_EQ(device->GetAxisCount(), 8);
	EXPECT_EQ(device->GetButtonCount(), 12);
	EXPECT_EQ(joystick.myBufferSize, 16u);
	for (s32 i = 0; i < 8; ++i)
	{
		bool stickFlag = i < 4;
		EXPECT_FLOAT_EQ(device->GetAxis(i)->myScale, stickFlag ? 1.0f / 256.0f : 1.0f) << i;
		EXPECT_EQ(device->GetAxis(i)->myCentre, stickFlag ? 32767 : 0) << i;
	}
	// Set for the four reported sticks and not for the spare records or the hat.
	const std::map<s32, std::pair<s32, s32>> deadZones = {{0, {1000, 9500}}, {1, {1000, 9500}}, {2, {1000, 9500}}, {3, {1000, 9500}}};
	EXPECT_EQ(joystick.myDeadZones, deadZones);
	EXPECT_FALSE(joystick.myRawCalibrationFlag);

	device = myInput->GetDevice(3);
	EXPECT_EQ(device->GetKind(), QI_InputDevice::KIND_STRATEGY_CONTROLLER);
	EXPECT_EQ(device->GetAxisCount(), 8);
	EXPECT_TRUE(controller.myRawCalibrationFlag);
	// No event buffer is asked for, in keeping with a device that is read from its state alone.
	EXPECT_EQ(controller.myBufferSize, 0u);
	EXPECT_TRUE(controller.myDeadZones.empty());
}

TEST_F(QI_InputDInputTest, TheJoystickCentreIsTheMiddleOfItsRange)
{
	struct Case
	{
		s32 myMin;
		s32 myMax;
		s32 myCentre;
	};
	// The centre is the sum of both ends halved, cut towards zero: 0 + 65535 gives 32767, and
	// -32768 + 32767 = -1 gives 0. In the last case the sum fits 32 bits, but the difference of
	// the ends would not. Its minimum is written as a subtraction because 2147483648 does not fit
	// an int.
	const Case cases[] = {
		{0, 65535, 32767},
		{-32768, 32767, 0},
		{-1000, 1000, 0},
		{-1000, 1001, 0},
		{100, 300, 200},
		{-2147483647 - 1, 2147483647, 0},
	};
	for (const Case& c : cases)
	{
		FakeDevice& joystick = mySource.AddJoystick(1, 1);
		joystick.myRangeMin = c.myMin;
		joystick.myRangeMax = c.myMax;
	}
	Create();
	for (s32 i = 0; i < s32(QC_ArraySize(cases)); ++i)
		EXPECT_EQ(myInput->GetDevice(i)->GetAxis(0)->myCentre, cases[i].myCentre) << cases[i].myMin << ".." << cases[i].myMax;
}

TEST_F(QI_InputDInputTest, ObjectsAreNamedByTheSourceWithFallbacks)
{
	FakeDevice& keyboard = mySource.AddKeyboard();
	for (s32 key : {0x1D, 0x2A, 0x36, 0x38, 0x45, 0xC5, 0x1E, 0x10})
		keyboard.myObjectNames[{QI_INPUT_OBJECT_BUTTON, key}] = u"object";
	keyboard.myKeyDisplayNames[0x1D] = u"Ctrl";
	keyboard.myKeyDisplayNames[0x2A] = u"Shift";
	keyboard.myKeyDisplayNames[0x36] = u"Right Shift";
	keyboard.myKeyDisplayNames[0x45] = u"Layout Num";
	keyboard.myKeyDisplayNames[0xC5] = u"Layout Pause";
	keyboard.myKeyDisplayNames[0x10] = u"A";
	FakeDevice& joystick = mySource.AddJoystick(2, 2);
	joystick.myObjectNames[{QI_INPUT_OBJECT_AXIS, 0}] = u"X Axis";
	joystick.myObjectNames[{QI_INPUT_OBJECT_HAT, 0}] = u"Hat Switch";
	joystick.myObjectNames[{QI_INPUT_OBJECT_BUTTON, 1}] = u"Button 1";
	Create();

	struct Case
	{
		s32 myDevice;
		bool myAxisFlag;
		s32 myIndex;
		const char* myName;
	};
	const Case cases[] = {
		{0, false, 0x1D, "Ctrl"},
		{0, false, 0x2A, "Shift"},
		{0, false, 0x36, "Right Shift"},
		{0, false, 0x38, "object"},
		{0, false, 0x45, "object"},
		{0, false, 0xC5, "object"},
		{0, false, 0x1E, "object"},
		{0, false, 0x10, "A"},
		{0, false, 0x11, "???"},
		{0, false, 256, "Shift"},
		{0, false, 257, "object"},
		{0, false, 258, "Ctrl"},
		{1, true, 0, "X Axis"},
		{1, true, 1, "???"},
		{1, true, 5, "???"},
		{1, true, 6, "Hat Switch"},
		{1, true, 7, "Hat Switch"},
		{1, false, 0, "???"},
		{1, false, 1, "Button 1"},
	};
	for (const Case& c : cases)
	{
		QI_InputDevice* device = myInput->GetDevice(c.myDevice);
		const char16_t* name = c.myAxisFlag ? device->GetAxis(c.myIndex)->myName : device->GetButton(c.myIndex)->myName;
		EXPECT_EQ(Narrow(name), c.myName) << c.myDevice << (c.myAxisFlag ? " axis " : " button ") << c.myIndex;
	}
	EXPECT_EQ(Narrow(myInput->GetDevice(0)->GetName()), "Keyboard");
}

TEST_F(QI_InputDInputTest, DestroyDeletesTheDevicesAndClosesTheSource)
{
	mySource.AddKeyboard();
	mySource.AddMouse();
	Create();
	EXPECT_TRUE(mySource.myOpenFlag);
	EXPECT_EQ(mySource.myWindow, FakeWindow());
	QI_Input::Destroy();
	EXPECT_EQ(QI_Input::GetInstance(), nullptr);
	EXPECT_TRUE(mySource.Device(0).myDeletedFlag);
	EXPECT_TRUE(mySource.Device(1).myDeletedFlag);
	EXPECT_EQ(mySource.myCloseCount, 1);

	// The hook does nothing without an input object.
	QI_InputDInput::OnChar(u'a');
	// Deactivation would unacquire the devices if there were an input. The count of 0 shows that
	// the hook did not reach them.
	QI_InputDInput::OnActivateApp(false);
	EXPECT_EQ(mySource.Device(0).myUnacquireCount, 0);
}

TEST_F(QI_InputDInputTest, ActivationAcquiresAndDeactivationUnacquiresEveryDeviceOnce)
{
	FakeDevice& keyboard = mySource.AddKeyboard();
	FakeDevice& mouse = mySource.AddMouse();
	Create();
	// The input starts as acquired: activation changes nothing yet.
	QI_InputDInput::OnActivateApp(true);
	EXPECT_EQ(keyboard.myAcquireCount, 0);

	// The repeated call must change nothing, since the input acts on a change of activation and
	// not on each message.
	QI_InputDInput::OnActivateApp(false);
	QI_InputDInput::OnActivateApp(false);
	EXPECT_EQ(keyboard.myUnacquireCount, 1);
	EXPECT_EQ(mouse.myUnacquireCount, 1);
	QI_InputDInput::OnActivateApp(true);
	QI_InputDInput::OnActivateApp(true);
	EXPECT_EQ(keyboard.myAcquireCount, 1);
	EXPECT_EQ(mouse.myAcquireCount, 1);
}

TEST_F(QI_InputDInputTest, TypedCharactersAndNavigationKeysReachTheTypedTextOfTheNextUpdate)
{
	Create();
	QI_InputDInput::OnChar(u'h');
	// A null character must be dropped, or it would end the typed text early.
	QI_InputDInput::OnChar(0);
	QI_InputDInput::OnChar(u'\u00E9');
	// The navigation keys are turned into control codes, in this order: 1 to 7 for the first
	// seven, then 0x80 and 0x81. Keys 30 and 0 have no such code and add nothing here.
	const s32 keys[] = {203, 205, 200, 208, 199, 207, 211, 201, 209, 30, 0};
	for (s32 key : keys)
		QI_InputDInput::OnKeyDown(key);
	QI_InputDInput::OnChar(8);
	EXPECT_EQ(Text(myInput->GetTypedText()), u"");
	Update();
	EXPECT_EQ(Text(myInput->GetTypedText()), u"h\u00E9\x01\x02\x03\x04\x05\x06\x07\x80\x81\x08");
	// Typed text lasts for one update: the next one without input empties it.
	Update();
	EXPECT_EQ(Text(myInput->GetTypedText()), u"");
}

TEST_F(QI_InputDInputTest, WhileAnImeCompositionIsOpenKeysAndCharactersBelongToTheIme)
{
	Create();
	ASSERT_TRUE(QI_InputDInput::IsImeAvailable());
	EXPECT_TRUE(myInput->SetImeEnabled(true));
	QI_InputDInput::OnChar(u'x');
	QI_InputDInput::OnImeStartComposition();
	QI_InputDInput::OnImeComposition(nullptr, u"\u304B", -1);
	// Both this character and the key after it arrive during the composition, so neither reaches
	// the typed text. The x came before it and does.
	QI_InputDInput::OnChar(u'k');
	QI_InputDInput::OnKeyDown(203);
	Update();
	EXPECT_EQ(Text(myInput->GetTypedText()), u"x");
	EXPECT_EQ(Text(myInput->GetComposition()), u"\u304B");
	// A cursor of -1 stands for the end of the composition, which is 1 for a single character.
	EXPECT_EQ(myInput->GetCompositionCursor(), 1);

	// The composition is replaced as a whole and not appended to, and a cursor that is given is
	// kept as it is.
	QI_InputDInput::OnImeComposition(nullptr, u"\u304B\u306A", 0);
	Update();
	EXPECT_EQ(Text(myInput->GetComposition()), u"\u304B\u306A");
	EXPECT_EQ(myInput->GetCompositionCursor(), 0);

	// Two finished texts in one frame: both reach the typed text.
	QI_InputDInput::OnImeComposition(u"\u4EEE", u"\u540D", -1);
	QI_InputDInput::OnImeComposition(u"\u540D", nullptr, -1);
	QI_InputDInput::OnImeEndComposition();
	// Sent after the composition has ended, so the key counts again within the same frame. Its
	// code 2 follows the finished texts, which shows that the order of arrival is kept.
	QI_InputDInput::OnKeyDown(205);
	Update();
	EXPECT_EQ(Text(myInput->GetTypedText()), u"\u4EEE\u540D\x02");
	EXPECT_EQ(Text(myInput->GetComposition()), u"");
}

TEST_F(QI_InputDInputTest, WithTheImeDisabledCompositionIsIgnoredAndCharactersPass)
{
	Create();
	EXPECT_FALSE(QI_InputDInput::IsImeEnabled());
	// Neither the finished text nor the composition may get through, and the composition must not
	// count as open, or the character after it would be swallowed.
	QI_InputDInput::OnImeComposition(u"ignored", u"\u304B", -1);
	QI_InputDInput::OnChar(u'a');
	Update();
	EXPECT_EQ(Text(myInput->GetTypedText()), u"a");
	EXPECT_EQ(Text(myInput->GetComposition()), u"");
}

TEST_F(QI_InputDInputTest, WithoutAnImeTheImeStaysOff)
{
	mySource.myImeLoadedFlag = false;
	Create();
	// The call still returns true, so its result does not tell whether the input method is on.
	// IsImeEnabled does.
	EXPECT_TRUE(myInput->SetImeEnabled(true));
	EXPECT_FALSE(QI_InputDInput::IsImeEnabled());
	EXPECT_FALSE(QI_InputDInput::IsImeAvailable());
	EXPECT_TRUE(mySource.myImeOpenCalls.empty());
}

TEST_F(QI_InputDInputTest, SwitchingTheImeOpensItOnlyOnChangeAndFollowsTheKeyboardLayout)
{
	mySource.myImeLayoutFlag = false;
	Create();
	EXPECT_FALSE(QI_InputDInput::IsImeAvailable());
	EXPECT_TRUE(myInput->SetImeEnabled(true));
	EXPECT_TRUE(myInput->SetImeEnabled(true));
	// One entry for two calls: the second asks for what is already set. The setting is passed on
	// even though the present layout has no input method.
	EXPECT_EQ(mySource.myImeOpenCalls, std::vector<bool>{true});

	// A change to a layout with an input method opens it as enabled.
	mySource.myImeLayoutFlag = true;
	QI_InputDInput::OnInputLanguageChangeRequest();
	QI_InputDInput::OnInputLanguageChange();
	EXPECT_TRUE(QI_InputDInput::IsImeAvailable());
	EXPECT_EQ(mySource.myImeOpenCalls, (std::vector<bool>{true, true}));

	// A change request drops the open composition.
	QI_InputDInput::OnImeComposition(nullptr, u"\u304B", -1);
	// The composition is open at this point. Had the request not dropped it, the character typed
	// afterwards would be taken as belonging to the input method and lost.
	mySource.myImeLayoutFlag = false;
	QI_InputDInput::OnInputLanguageChangeRequest();
	QI_InputDInput::OnInputLanguageChange();
	QI_InputDInput::OnChar(u'a');
	Update();
	EXPECT_EQ(Text(myInput->GetComposition()), u"");
	EXPECT_EQ(Text(myInput->GetTypedText()), u"a");
}

TEST_F(QI_InputDInputTest, CandidateListsAreCopiedWithTheirPageKeptAroundTheSelection)
{
	struct Case
	{
		s32 mySelection;
		s32 myPageStart;
		s32 myPageSize;
		s32 myExpectedSelection;
		s32 myExpectedPageStart;
		s32 myExpectedPageSize;
	};
	// An index outside 0 to 10 selects 0, as with 11 and -1. A page size of 0 or above 9 becomes
	// 9. The page start stays if the selection lies on that page and else moves to the selection:
	// with start 0 and size 5 the page covers 0 to 4, so selection 7 gives start 7, and with start
	// 3, selection 1 gives start 1.
	const Case cases[] = {
		{2, 0, 5, 2, 0, 5},
		{7, 0, 5, 7, 7, 5},
		{1, 3, 9, 1, 1, 9},
		{11, 9, 9, 0, 0, 9},
		{3, 0, 0, 3, 0, 9},
		{3, 0, 10, 3, 0, 9},
		{-1, 4, 9, 0, 0, 9},
	};
	Create();
	ASSERT_TRUE(myInput->SetImeEnabled(true));
	// Two texts are longer than the others, so a wrong offset in the packed copy would show.
	const char16_t* texts[] = {u"a", u"bb", u"c", u"dd", u"e", u"f", u"g", u"h", u"i", u"j", u"k"};
	for (const Case& c : cases)
	{
		QI_ImeCandidateList list;
		list.myCandidates = texts;
		list.myCount = 11;
		list.mySelection = c.mySelection;
		list.myPageStart = c.myPageStart;
		list.myPageSize = c.myPageSize;
		QI_InputDInput::OnImeCandidates(&list, 1);
		// Read without an update in between: a candidate list takes effect at once.
		EXPECT_EQ(myInput->GetCandidateCount(), 11);
		EXPECT_EQ(myInput->GetCandidateSelection(), c.myExpectedSelection) << c.mySelection;
		EXPECT_EQ(myInput->GetCandidatePageStart(), c.myExpectedPageStart) << c.mySelection;
		EXPECT_EQ(myInput->GetCandidatePageSize(), c.myExpectedPageSize) << c.myPageSize;
	}
	const char16_t* candidates = myInput->GetCandidates();
	// The candidates lie behind one another, each with its terminator. The literal adds one more
	// null, so the comparison also covers an empty string at the end of the list. The lengths are
	// given explicitly because the strings contain nulls.
	const char16_t expected[] = u"a\0bb\0c\0dd\0e\0f\0g\0h\0i\0j\0k\0";
	EXPECT_EQ(std::u16string(candidates, QC_ArraySize(expected)), std::u16string(expected, QC_ArraySize(expected)));

	// A composition change drops the candidates.
	QI_InputDInput::OnImeComposition(nullptr, u"x", -1);
	EXPECT_EQ(myInput->GetCandidateCount(), 0);
}

TEST_F(QI_InputDInputTest, CandidatesStopWhenTheyNoLongerFit)
{
	Create();
	ASSERT_TRUE(myInput->SetImeEnabled(true));
	// 100-character candidates: 20 of them with terminators take 2020
	// characters, a 21st would pass 2047.
	std::u16string text(100, u'w');
	std::vector<const char16_t*> texts(30, text.c_str());
	QI_ImeCandidateList list;
	list.myCandidates = texts.data();
	list.myCount = 30;
	// Within the 30 candidates supplied but past the 20 that are kept. The selection is checked
	// against the kept ones and so falls back to 0.
	list.mySelection = 25;
	list.myPageSize = 9;
	QI_InputDInput::OnImeCandidates(&list, 1);
	EXPECT_EQ(myInput->GetCandidateCount(), 20);
	EXPECT_EQ(myInput->GetCandidateSelection(), 0);
	EXPECT_EQ(myInput->GetCandidatePageStart(), 0);
}
