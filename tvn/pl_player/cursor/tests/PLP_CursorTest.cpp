// The cursor without its pictures: the window procedure's click queue and
// its bound, presses and releases between two updates, the position from
// the system pointer's pixels, the disabled cursor, the kinds and their
// boxes, the numbered picture names; and over a scripted mouse behind the
// key bindings, the program's own pointer moved by the axes, the bindings'
// buttons, the left-handed swap of the window's clicks and the wheel.
#include "PLP_Cursor.h"

#include "PL3D_Tweaker.h"

#include "FakeInputSource.h"
#include "PLCO_ControllerOptions.h"
#include "PLCO_GameActions.h"
#include "QI_Input.h"
#include "QI_InputDInput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace
{
	// The system pointer the tests put over a window of their size.
	struct LocPointer
	{
		static inline bool ourOverFlag = true;
		static inline s32 ourPixel[2] = {0, 0};
		static inline s32 ourSize[2] = {641, 481};
		static bool Read(s32& aX, s32& aY, s32& aWidth, s32& aHeight)
		{
			aX = ourPixel[0];
			aY = ourPixel[1];
			aWidth = ourSize[0];
			aHeight = ourSize[1];
			return ourOverFlag;
		}
	};

	class PLP_CursorTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			LocPointer::ourOverFlag = true;
			LocPointer::ourPixel[0] = 0;
			LocPointer::ourPixel[1] = 0;
			LocPointer::ourSize[0] = 641;
			LocPointer::ourSize[1] = 481;
			PLP_Cursor::ourWindowPointer = &LocPointer::Read;
		}
		void TearDown() override { PLP_Cursor::ourWindowPointer = nullptr; }

		PLP_Cursor myCursor{nullptr, nullptr, true};
	};
}

// The queue takes clicks while it holds 1000 or fewer: the 1001st still
// goes in, the 1002nd is dropped; the update empties it. A disabled cursor
// queues nothing.
TEST_F(PLP_CursorTest, TheQueueDropsThe1002ndClickAndNothingWhileDisabled)
{
	for (u32 i = 0; i < 1001; ++i)
	{
		ASSERT_TRUE(myCursor.QueueClick(s32(i % 640), 10, s32(i % 2), (i / 2) % 2 == 0)) << i;
	}
	EXPECT_FALSE(myCursor.QueueClick(5, 5, 0, true));
	EXPECT_EQ(myCursor.GetQueuedClickCount(), 1001u);
	myCursor.Update();
	EXPECT_EQ(myCursor.GetQueuedClickCount(), 0u);
	EXPECT_TRUE(myCursor.QueueClick(5, 5, 0, true));

	myCursor.SetEnabled(false);
	EXPECT_FALSE(myCursor.QueueClick(5, 5, 0, true));
}

// A press and a release of either button between two updates read pressed
// (and held) in the first update and released in the next; a press of a
// button held last frame is no new press; other buttons are ignored.
TEST_F(PLP_CursorTest, APressAndReleaseInOneFrameReadPressedThenReleased)
{
	for (u32 button = 0; button < 2; ++button)
	{
		SCOPED_TRACE(button);
		ASSERT_TRUE(myCursor.QueueClick(100, 100, s32(button), true));
		ASSERT_TRUE(myCursor.QueueClick(100, 100, s32(button), false));
		myCursor.Update();
		EXPECT_TRUE(myCursor.WasButtonPressed(button));
		EXPECT_TRUE(myCursor.IsButtonDown(button));
		EXPECT_FALSE(myCursor.WasButtonReleased(button));
		EXPECT_FALSE(myCursor.IsButtonDown(1 - button));
		myCursor.Update();
		EXPECT_FALSE(myCursor.WasButtonPressed(button));
		EXPECT_FALSE(myCursor.IsButtonDown(button));
		EXPECT_TRUE(myCursor.WasButtonReleased(button));
		myCursor.Update();
		EXPECT_FALSE(myCursor.WasButtonReleased(button));
	}

	// Two presses of the left button in one frame: one press.
	ASSERT_TRUE(myCursor.QueueClick(1, 1, 0, true));
	ASSERT_TRUE(myCursor.QueueClick(1, 1, 0, true));
	myCursor.Update();
	EXPECT_TRUE(myCursor.WasLeftPressed());
	// Held last frame: a queued press in the next frame is no new press.
	ASSERT_TRUE(myCursor.QueueClick(1, 1, 0, true));
	myCursor.Update();
	EXPECT_FALSE(myCursor.WasButtonPressed(0));
	EXPECT_TRUE(myCursor.WasButtonReleased(0));

	// The middle button and beyond: not the cursor's.
	ASSERT_TRUE(myCursor.QueueClick(1, 1, 2, true));
	myCursor.Update();
	EXPECT_FALSE(myCursor.IsButtonDown(0) || myCursor.IsButtonDown(1) || myCursor.IsButtonDown(2));
	EXPECT_EQ(myCursor.GetNumButtons(), 2u);
}

// The system pointer's pixel over the window's size minus one, so that the
// last pixel is 1; a one-pixel (or empty) window divides by 1, never by 0;
// a click moves the cursor to its own point; off the window the position
// stays.
TEST_F(PLP_CursorTest, ThePositionIsThePixelOverTheSizeLessOne)
{
	const struct
	{
		s32 myPixel[2];
		s32 mySize[2];
		f32 myX;
		f32 myY;
	} cases[] = {
		{{0, 0}, {641, 481}, 0.0f, 0.0f},
		{{640, 480}, {641, 481}, 1.0f, 1.0f},
		{{320, 120}, {641, 481}, 0.5f, 0.25f},
		{{0, 1}, {1, 1}, 0.0f, 1.0f},
		{{3, 2}, {0, 0}, 3.0f, 2.0f},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(testing::Message() << c.myPixel[0] << "," << c.myPixel[1] << " of " << c.mySize[0]);
		LocPointer::ourPixel[0] = c.myPixel[0];
		LocPointer::ourPixel[1] = c.myPixel[1];
		LocPointer::ourSize[0] = c.mySize[0];
		LocPointer::ourSize[1] = c.mySize[1];
		myCursor.Update();
		EXPECT_FLOAT_EQ(myCursor.GetX(), c.myX);
		EXPECT_FLOAT_EQ(myCursor.GetY(), c.myY);
	}
	LocPointer::ourSize[0] = 641;
	LocPointer::ourSize[1] = 481;
	LocPointer::ourPixel[0] = 10;
	LocPointer::ourPixel[1] = 10;
	ASSERT_TRUE(myCursor.QueueClick(160, 360, 0, true));
	myCursor.Update();
	EXPECT_FLOAT_EQ(myCursor.GetX(), 0.25f);
	EXPECT_FLOAT_EQ(myCursor.GetY(), 0.75f);

	LocPointer::ourOverFlag = false;
	LocPointer::ourPixel[0] = 600;
	myCursor.Update();
	EXPECT_FLOAT_EQ(myCursor.GetX(), 0.25f) << "off the window the position stays";
}

// Disabled, the cursor reads (1, 1) and no button; enabled again it is back
// where it was.
TEST_F(PLP_CursorTest, ADisabledCursorReadsTheCornerAndNoButtonAndComesBackWhereItWas)
{
	LocPointer::ourPixel[0] = 160;
	LocPointer::ourPixel[1] = 120;
	ASSERT_TRUE(myCursor.QueueClick(160, 120, 0, true));
	myCursor.Update();
	ASSERT_TRUE(myCursor.IsButtonDown(0));
	myCursor.SetEnabled(false);
	EXPECT_FALSE(myCursor.IsButtonDown(0) || myCursor.WasButtonPressed(0) || myCursor.WasButtonReleased(0));
	myCursor.Update();
	EXPECT_FLOAT_EQ(myCursor.GetX(), 1.0f);
	EXPECT_FLOAT_EQ(myCursor.GetY(), 1.0f);
	myCursor.SetEnabled(true);
	EXPECT_FLOAT_EQ(myCursor.GetX(), 0.25f);
	EXPECT_FLOAT_EQ(myCursor.GetY(), 0.25f);
}

// The kind is asked for every frame: it holds until the update and is
// "Standard" after it; a locked cursor and a kind outside 0 to 30 keep the
// kind. The box lies at the pointer, above it, left of it or around it by
// kind.
TEST_F(PLP_CursorTest, TheKindHoldsForOneFrameUnlessLockedAndPlacesItsBox)
{
	myCursor.SetCursor(-1, PLP_Cursor::KIND_ATTACK, true);
	EXPECT_EQ(myCursor.GetKind(), PLP_Cursor::KIND_ATTACK);
	EXPECT_TRUE(myCursor.IsSetThisFrame());
	myCursor.SetCursor(-1, PLP_Cursor::KIND_COUNT, true);
	EXPECT_EQ(myCursor.GetKind(), PLP_Cursor::KIND_ATTACK);
	myCursor.Update();
	EXPECT_EQ(myCursor.GetKind(), PLP_Cursor::KIND_STANDARD);
	EXPECT_FALSE(myCursor.IsSetThisFrame());
	myCursor.SetLocked(true);
	myCursor.SetCursor(2, PLP_Cursor::KIND_REPAIR, false);
	EXPECT_EQ(myCursor.GetKind(), PLP_Cursor::KIND_STANDARD);
	EXPECT_EQ(myCursor.GetFrameOverride(), -1);
	myCursor.SetLocked(false);
	myCursor.SetCursor(2, PLP_Cursor::KIND_REPAIR, false);
	EXPECT_EQ(myCursor.GetFrameOverride(), 2);

	myCursor.SetPosition(0.5f, 0.5f);
	const f32 w = 0.025f;
	const f32 h = 0.03325f;
	const struct
	{
		s32 myKind;
		f32 myLeft;
		f32 myTop;
	} boxes[] = {
		{PLP_Cursor::KIND_STANDARD, 0.5f, 0.5f},
		{PLP_Cursor::KIND_CAM_FORWARD, 0.5f, 0.5f},
		{PLP_Cursor::KIND_CAM_ROTATE_UP, 0.5f, 0.5f},
		{PLP_Cursor::KIND_CAM_LEFT, 0.5f, 0.5f - h},
		{PLP_Cursor::KIND_CAM_BACKWARD, 0.5f, 0.5f - h},
		{PLP_Cursor::KIND_CAM_ROTATE_LEFT, 0.5f, 0.5f - h},
		{PLP_Cursor::KIND_CAM_ROTATE_DOWN, 0.5f, 0.5f - h},
		{PLP_Cursor::KIND_CAM_RIGHT, 0.5f - w, 0.5f},
		{PLP_Cursor::KIND_CAM_ROTATE_RIGHT, 0.5f - w, 0.5f},
		{PLP_Cursor::KIND_ATTACK, 0.5f - w / 2, 0.5f - h / 2},
		{PLP_Cursor::KIND_SET_LZ, 0.5f - w / 2, 0.5f - h / 2},
	};
	for (const auto& b : boxes)
	{
		SCOPED_TRACE(b.myKind);
		f32 rect[4];
		myCursor.GetBox(b.myKind, rect);
		EXPECT_FLOAT_EQ(rect[0], b.myLeft);
		EXPECT_FLOAT_EQ(rect[1], b.myTop);
		EXPECT_FLOAT_EQ(rect[2], w);
		EXPECT_FLOAT_EQ(rect[3], h);
	}
}

// A name ending in "0000.<ext>" is a numbered sequence; any other name, and
// a name of fewer than 8 characters, is one file.
TEST_F(PLP_CursorTest, OnlyANameEndingInFourZerosIsANumberedSequence)
{
	const struct
	{
		const char* myName;
		u32 myFrame;
		const char* myFrameName; // null: one file
	} cases[] = {
		{"gui/cursors/wait0000.tga", 0, "gui/cursors/wait0000.tga"},
		{"gui/cursors/wait0000.tga", 3, "gui/cursors/wait0003.tga"},
		{"gui/cursors/wait0000.tga", 9999, "gui/cursors/wait9999.tga"},
		{"gui/cursors/wait0000.tga", 10000, nullptr},
		{"0000.tga", 12, "0012.tga"},
		{"gui/cursors/wait0001.tga", 0, nullptr},
		{"gui/cursors/standard.tga", 0, nullptr},
		{"000.tga", 0, nullptr},
		{"a.tga", 0, nullptr},
		{"", 0, nullptr},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.myName);
		char name[64] = {};
		const bool sequenceFlag = PLP_Cursor::MakeFrameName(c.myName, c.myFrame, name, sizeof(name));
		ASSERT_EQ(sequenceFlag, c.myFrameName != nullptr);
		if (c.myFrameName)
		{
			EXPECT_EQ(std::string(name), c.myFrameName);
		}
	}
	EXPECT_FALSE(PLP_Cursor::MakeFrameName(nullptr, 0, nullptr, 0));
}

// The cursor made first is the process's cursor until it goes.
TEST(PLP_CursorInstanceTest, TheFirstCursorIsTheProcessesUntilItGoes)
{
	ASSERT_EQ(PLP_Cursor::GetInstance(), nullptr);
	{
		PLP_Cursor first(nullptr, nullptr, false);
		PLP_Cursor second(nullptr, nullptr, false);
		EXPECT_EQ(PLP_Cursor::GetInstance(), &first);
	}
	EXPECT_EQ(PLP_Cursor::GetInstance(), nullptr);
}

namespace
{
	// A scripted keyboard and mouse behind the platform input, the key
	// bindings' defaults over them, and a frame as the application runs
	// it: input, bindings, cursor.
	class PLP_CursorInputTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			QI_InputDInput::SetSource(&mySource);
			mySource.AddKeyboard();
			mySource.AddMouse();
			ASSERT_TRUE(QI_InputDInput::Create(FakeWindow()));
			myOptions.ResetToDefaults();
			myOptions.SetReady(true);
		}
		void TearDown() override
		{
			QI_Input::Destroy();
			QI_InputDInput::SetSource(nullptr);
		}
		void Frame(PLP_Cursor& aCursor)
		{
			QI_Input::GetInstance()->Update();
			myOptions.Update();
			aCursor.Update();
		}
		FakeDevice& Mouse() { return mySource.Device(1); }

		FakeInputSource mySource;
		PLCO_ControllerOptions myOptions;
	};
}

// The program's own pointer moves by the bindings' cursor axes times the
// pointer speed and stays on the screen; this frame's movement is the
// axes'.
TEST_F(PLP_CursorInputTest, TheProgramsOwnPointerMovesByTheAxesAndStaysOnTheScreen)
{
	PLP_Cursor cursor(nullptr, &myOptions, false);
	const f32 speed = myOptions.GetMouseSensitivity();
	Mouse().PushAxis(0, 100);
	Mouse().PushAxis(1, -50);
	Frame(cursor);
	EXPECT_FLOAT_EQ(cursor.GetMoveX(), 0.1f);
	EXPECT_FLOAT_EQ(cursor.GetMoveY(), -0.05f);
	EXPECT_FLOAT_EQ(cursor.GetX(), std::min(0.5f + 0.1f * speed, 1.0f));
	EXPECT_FLOAT_EQ(cursor.GetY(), std::max(0.5f - 0.05f * speed, 0.0f));
	Mouse().PushAxis(0, -5000);
	Mouse().PushAxis(1, 5000);
	Frame(cursor);
	EXPECT_FLOAT_EQ(cursor.GetX(), 0.0f);
	EXPECT_FLOAT_EQ(cursor.GetY(), 1.0f);
	Frame(cursor);
	EXPECT_FLOAT_EQ(cursor.GetMoveX(), 0.0f);
}

// The console tweaker reads the pointer's position after each update; where
// its drag put its cursor back, the pointer moves on from there.
TEST_F(PLP_CursorInputTest, TheTweakerReadsThePointerAndItsDragHoldsItStill)
{
	PL3D_Tweaker::Create();
	PL3D_Tweaker* tweaker = PL3D_Tweaker::GetInstance();
	ASSERT_NE(tweaker, nullptr);
	PLP_Cursor cursor(nullptr, &myOptions, false);
	const f32 speed = myOptions.GetMouseSensitivity();
	Mouse().PushAxis(0, 100);
	Frame(cursor);
	EXPECT_FLOAT_EQ(tweaker->myCursor[0], cursor.GetX());
	EXPECT_FLOAT_EQ(tweaker->myCursor[1], cursor.GetY());
	// A drag's later frame: the tweaker puts its cursor back where the drag
	// began.
	tweaker->myCursor[0] = 0.25f;
	tweaker->myCursor[1] = 0.75f;
	Mouse().PushAxis(1, 20);
	Frame(cursor);
	EXPECT_FLOAT_EQ(cursor.GetX(), 0.25f);
	EXPECT_FLOAT_EQ(cursor.GetY(), std::min(0.75f + 0.02f * speed, 1.0f));
	EXPECT_FLOAT_EQ(tweaker->myCursor[1], cursor.GetY());
	// Disabled, the pointer reads the corner, and so does the tweaker.
	cursor.SetEnabled(false);
	Frame(cursor);
	EXPECT_FLOAT_EQ(tweaker->myCursor[0], 1.0f);
	EXPECT_FLOAT_EQ(tweaker->myCursor[1], 1.0f);
	PL3D_Tweaker::Destroy();
}

// The bindings' buttons: held, pressed in the frame it went down, released
// in the frame it went up.
TEST_F(PLP_CursorInputTest, TheBindingsButtonsAreHeldPressedAndReleased)
{
	PLP_Cursor cursor(nullptr, &myOptions, false);
	Mouse().PushButton(0, true);
	Frame(cursor);
	EXPECT_TRUE(cursor.IsButtonDown(0));
	EXPECT_TRUE(cursor.WasButtonPressed(0));
	Frame(cursor);
	EXPECT_TRUE(cursor.IsButtonDown(0));
	EXPECT_FALSE(cursor.WasButtonPressed(0));
	Mouse().PushButton(0, false);
	Mouse().PushButton(1, true);
	Frame(cursor);
	EXPECT_TRUE(cursor.WasButtonReleased(0));
	EXPECT_TRUE(cursor.IsRightHeld());
}

// Left-handed bindings (the first cursor button on the right mouse button)
// make the window's right click the first button of the system pointer.
TEST_F(PLP_CursorInputTest, LeftHandedBindingsSwapTheWindowsClicks)
{
	s32 pad = -1;
	s32 keyboard = -1;
	s32 mouse = -1;
	PLCO_ControllerOptions::FindDevices(pad, keyboard, mouse);
	ASSERT_GE(mouse, 0);
	(void)myOptions.SetMapping(PLCO_GameActions::CURSOR_BUTTON_0, false, mouse, 1, PLCO_ControllerOptions::KIND_BUTTON_DOWN);
	(void)myOptions.SetMapping(PLCO_GameActions::CURSOR_BUTTON_1, false, mouse, 0, PLCO_ControllerOptions::KIND_BUTTON_DOWN);
	ASSERT_TRUE(myOptions.IsCursorButtonSwapped());
	PLP_Cursor cursor(nullptr, &myOptions, true);
	ASSERT_TRUE(cursor.QueueClick(10, 10, 1, true));
	Frame(cursor);
	EXPECT_TRUE(cursor.WasButtonPressed(0));
	EXPECT_FALSE(cursor.IsButtonDown(1));
}

// The wheel: -1 when it turned up (a positive movement), 1 down, else 0.
TEST_F(PLP_CursorInputTest, TheWheelReadsMinusOneUpAndOneDown)
{
	PLP_Cursor cursor(nullptr, &myOptions, false);
	const struct
	{
		s32 myCounts;
		s32 myDirection;
	} cases[] = {{120, -1}, {-120, 1}, {0, 0}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.myCounts);
		if (c.myCounts != 0)
			Mouse().PushAxis(2, c.myCounts);
		Frame(cursor);
		EXPECT_EQ(cursor.GetWheelDirection(), c.myDirection);
	}
}

// A release and a new press between two frames: the bindings read the
// button held throughout, the window's up and down clicks make it a new
// press (not released: it is down). A down click alone while held is none.
TEST_F(PLP_CursorInputTest, UpAndDownInOneFrameIsANewPressOfTheHeldButton)
{
	PLP_Cursor cursor(nullptr, &myOptions, false);
	Mouse().PushButton(0, true);
	ASSERT_TRUE(cursor.QueueClick(10, 10, 0, true));
	Frame(cursor);
	Frame(cursor);
	ASSERT_TRUE(cursor.IsButtonDown(0));
	EXPECT_FALSE(cursor.WasButtonPressed(0));
	ASSERT_TRUE(cursor.QueueClick(10, 10, 0, true));
	Frame(cursor);
	EXPECT_FALSE(cursor.WasButtonPressed(0)) << "a down click of a held button without an up";
	Mouse().PushButton(0, false);
	Mouse().PushButton(0, true);
	ASSERT_TRUE(cursor.QueueClick(10, 10, 0, false));
	ASSERT_TRUE(cursor.QueueClick(20, 20, 0, true));
	Frame(cursor);
	EXPECT_TRUE(cursor.IsButtonDown(0));
	EXPECT_TRUE(cursor.WasButtonPressed(0));
	EXPECT_FALSE(cursor.WasButtonReleased(0));
	Frame(cursor);
	EXPECT_FALSE(cursor.WasButtonPressed(0));
}
