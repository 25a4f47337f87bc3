// The tweaker driven by injected keyboard and mouse input over the renderer
// owner's frame: its console entries, selection, drags, cancel, restore,
// deletion and the dump of changed variables; and the drag rules per type.
#include "PL3D_RenderFrameFixture.h"
#include "PL3D_Tweaker.h"

#include "FakeInputSource.h"
#include "QI_Input.h"
#include "QI_InputDInput.h"
#include "QR_Console.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace
{
	class PL3D_TweakerTest : public PL3D_RenderFrameTest
	{
	protected:
		enum : s32
		{
			KEY_BACKSPACE = 0x0E,
			KEY_LEFT_CTRL = 0x1D,
			KEY_DELETE = 0xD3,
		};
		void SetUp() override
		{
			PL3D_RenderFrameTest::SetUp();
			QI_InputDInput::SetSource(&mySource);
			mySource.AddKeyboard();
			mySource.AddMouse();
			ASSERT_TRUE(QI_InputDInput::Create(FakeWindow()));
			ASSERT_NE(PL3D_Tweaker::GetInstance(), nullptr);
			PL3D_AddConsoleVariable("Shadows.Bias", &myBias);
			PL3D_AddConsoleVariable("Shadows.Strength", &myStrength);
			PL3D_AddConsoleVariable("Water.Level", &myLevel);
		}
		void TearDown() override
		{
			for (const char* name : {"Shadows.Bias", "Shadows.Strength", "Water.Level"})
				PL3D_RemoveConsoleVariables(name);
			QI_Input::Destroy();
			QI_InputDInput::SetSource(nullptr);
			PL3D_RenderFrameTest::TearDown();
		}
		// One frame: the input of the frame, then the renderer owner's frame
		// (the tweaker's update and drawing).
		void Frame()
		{
			QI_Input::GetInstance()->Update();
			myRender->Render(true, false);
		}
		// The cursor over row aRow of the first column.
		static void PointAt(s32 aRow)
		{
			PL3D_Tweaker::GetInstance()->myCursor[0] = 15.0f / 640.0f;
			PL3D_Tweaker::GetInstance()->myCursor[1] = (70.0f + 20.0f * f32(aRow) + 10.0f) / 480.0f;
		}
		void Mouse(s32 aButton, bool aDownFlag) { mySource.Device(1).PushButton(aButton, aDownFlag); }
		void MoveUp(s32 aCounts) { mySource.Device(1).PushAxis(1, -aCounts); }
		void Key(s32 aKey, bool aDownFlag) { mySource.Device(0).PushButton(aKey, aDownFlag); }

		FakeInputSource mySource;
		s32 myBias = 0;
		f32 myStrength = 10.0f;
		f32 myLevel = 1.0f;
	};
}

TEST_F(PL3D_TweakerTest, InjectedDragsChangeTheVariableItShows)
{
	PL3D_Tweaker& tweaker = *PL3D_Tweaker::GetInstance();
	EXPECT_FALSE(PL3D_Tweaker::ourDisplayFlag);
	PL3D_ConsoleExec("Tweaker.Add Shadows.#");
	PL3D_ConsoleExec("Tweaker.Add Shadows.#");
	EXPECT_TRUE(PL3D_Tweaker::ourDisplayFlag);
	ASSERT_EQ(tweaker.myEntries.size(), 2u);
	EXPECT_EQ(tweaker.myEntries[0].myName, "Shadows.Bias");
	Frame(); // lays the list out
	EXPECT_FLOAT_EQ(tweaker.myEntries[1].myBox[1], 90.0f);

	// Press on the first row, then drag up a thousand counts (1.0 of the
	// mouse's scaled movement) a frame: 35, then 70.
	PointAt(0);
	Mouse(0, true);
	Frame();
	EXPECT_EQ(tweaker.mySelected, 0);
	EXPECT_EQ(myBias, 0);
	MoveUp(1000);
	Frame();
	EXPECT_EQ(myBias, 35);
	MoveUp(1000);
	Frame();
	EXPECT_EQ(myBias, 105);
	// The second button cancels the drag: the value at selection comes back.
	Mouse(1, true);
	Frame();
	EXPECT_EQ(myBias, 0);
	EXPECT_EQ(tweaker.mySelected, -1);
	Mouse(1, false);
	Mouse(0, false);
	Frame();

	// The float row with Ctrl: 2 x 0.05 x |5 x 10| = 5.
	PointAt(1);
	Mouse(0, true);
	Frame();
	Key(KEY_LEFT_CTRL, true);
	MoveUp(2000);
	Frame();
	EXPECT_FLOAT_EQ(myStrength, 15.0f);
	Key(KEY_LEFT_CTRL, false);
	Mouse(0, false);
	Frame();

	// Changed values are dumped (last entry first), then Backspace restores
	// the value when added and Delete takes the entry away.
	PL3D_ConsoleExec("Tweaker.DumpChanged");
	std::ifstream dump("default_console_dump.txt");
	std::stringstream text;
	text << dump.rdbuf();
	EXPECT_NE(text.str().find("[Dumping changed variables]"), std::string::npos);
	EXPECT_NE(text.str().find("Shadows.Strength"), std::string::npos) << text.str();
	EXPECT_EQ(text.str().find("Shadows.Bias"), std::string::npos) << text.str();
	PointAt(1);
	Mouse(0, true);
	Frame();
	Key(KEY_BACKSPACE, true);
	Frame();
	EXPECT_FLOAT_EQ(myStrength, 10.0f);
	Key(KEY_BACKSPACE, false);
	Key(KEY_DELETE, true);
	Frame();
	EXPECT_EQ(tweaker.myEntries.size(), 1u);
	Key(KEY_DELETE, false);
	Mouse(0, false);
	Frame();
	PL3D_ConsoleExec("Tweaker.Remove Shadows.*");
	EXPECT_TRUE(tweaker.myEntries.empty());
}

TEST(PL3D_TweakerDrag, EachTypeMovesByItsRule)
{
	PL3D_Tweaker tweaker;
	auto entry = [](void* anAddress, s32 aType) {
		PL3D_TweakerEntry e;
		e.myAddress = anAddress;
		e.myType = aType;
		return e;
	};
	// An int of 0 dragged by 0.01 a frame moves by 1 every third frame.
	s32 value = 0;
	PL3D_TweakerEntry e = entry(&value, QR_CONSOLE_VAR_INT);
	std::string seen;
	tweaker.AdjustValue(e, 0.01f);
	tweaker.myDragStartFlag = false;
	for (s32 frame = 0; frame < 6; ++frame)
	{
		seen += std::to_string(value);
		tweaker.AdjustValue(e, 0.01f);
	}
	EXPECT_EQ(seen, "001112");
	// A short stops at 32767.
	s16 small = 32760;
	PL3D_TweakerEntry s = entry(&small, QR_CONSOLE_VAR_SHORT);
	tweaker.AdjustValue(s, 1.0f);
	EXPECT_EQ(small, 32767);
	// Floats: 0.01 moves by amount x 0.2, 10 by amount x 50.
	f32 tiny = 0.01f, big = 10.0f;
	PL3D_TweakerEntry t = entry(&tiny, QR_CONSOLE_VAR_FLOAT);
	PL3D_TweakerEntry b = entry(&big, QR_CONSOLE_VAR_FLOAT);
	tweaker.AdjustValue(t, 0.5f);
	tweaker.AdjustValue(b, 0.5f);
	EXPECT_FLOAT_EQ(tiny, 0.11f);
	EXPECT_FLOAT_EQ(big, 35.0f);
}
