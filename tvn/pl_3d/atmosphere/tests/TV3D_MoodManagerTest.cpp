// The mood manager: loading a list of mood change files (frames, skipped
// and failing entries), registration with its type clash, frame selection
// with its refusals and the hold flag, and the blend of the owners'
// parameters over time.
#include "TV3D_MoodManager.h"
#include "TV3D_MoodTestFiles.h"

#include "LogCapture.h"
#include "TestTempFolder.h"
#include "ZadivToIce.h"
#include "QC_Hash.h"
#include "QI_Time.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace
{
	// A fresh working folder with the ".zadiv" conversion installed.
	class MoodFolder
	{
	public:
		// myFolder is declared before myOldFolder but only creates the folder; the working
		// directory is read before the body changes it.
		MoodFolder()
			: myOldFolder(std::filesystem::current_path())
		{
			std::filesystem::current_path(myFolder.Path());
			ZadivToIce::Install();
		}
		~MoodFolder()
		{
			// This body runs before the members are destroyed, so the process has left the
			// temporary folder by the time myFolder goes.
			ZadivToIce::Uninstall();
			// The overload with an error code keeps a failed change of directory from throwing out
			// of a destructor.
			std::error_code ignored;
			std::filesystem::current_path(myOldFolder, ignored);
		}

	private:
		TestTempFolder myFolder;
		std::filesystem::path myOldFolder;
	};

	// The members are public because the cases' lambdas reach them through a reference to this
	// base class, which protected access would refuse. myFolder comes first so that it is
	// destroyed last: the list and the manager go while the conversion is still installed.
	class TV3D_MoodManagerTest : public ::testing::Test
	{
	public:
		void SetUp() override
		{
			// The frame clock is a global that the tests overwrite; TearDown puts it back for the
			// tests that follow.
			mySavedTime = QI_Time::ourCurrentTime;
			using TV3D_MoodTest::Variable;
			// Becomes frame 0. myOff is disabled (enable flag 0), so its 99 must never show up in
			// a result; myEnv has the environment flag set, so its 50 must not either.
			const std::string first = Variable("myValue", "MOOD_DATATYPE_DECIMAL", 30.0f)
				+ Variable("myOff", "MOOD_DATATYPE_DECIMAL", 99.0f, 0.0f, 0.0f, 0)
				+ Variable("myEnv", "MOOD_DATATYPE_DECIMAL", 50.0f, 0.0f, 0.0f, 1, 1)
				+ Variable("myColor", "MOOD_DATATYPE_RGB", 10.0f, 20.0f, 30.0f)
				+ Variable("myDup", "MOOD_DATATYPE_DECIMAL", 1.0f) + Variable("myDup", "MOOD_DATATYPE_DECIMAL", 2.0f)
				+ Variable("myTypeBlank", "MOOD_DATATYPE_RGB ", 0.0f) + Variable("myTypeCase", "mood_datatype_rgb", 0.0f)
				+ Variable("myUntyped", "", 0.0f);
			// Becomes frame 1, which holds myValue alone.
			const std::string third = Variable("myValue", "MOOD_DATATYPE_DECIMAL", 40.0f);
			TV3D_MoodTest::WriteFile("first", &first);
			TV3D_MoodTest::WriteFile("novariables", nullptr);
			TV3D_MoodTest::WriteFile("third", &third);
			// The variables passed here are not written: without the setup flag the file gets only
			// an unrelated node.
			TV3D_MoodTest::WriteFile("nosetup", &third, false);
			// Frames are numbered by the files that load, not by their place in the list: "smoke"
			// is the third entry but frame 1. No missing.zadiv is ever written, so "lost" fails to
			// load.
			myList.Reset(TV3D_MoodTest::WriteList("moods",
				{{"calm", "first"}, {"bare", "novariables"}, {"smoke", "third"}, {"lost", "missing"}, {"odd", "nosetup"}}));
			ASSERT_NE(myList.Get(), nullptr) << myLog.Joined();
			// Drops what was logged while the files were written and converted, so the messages
			// counted later come from LoadMoods.
			myLog.Clear();
			Reload();
		}
		// The two frames loaded again, at frame -1, the clock at 100 s.
		void Reload()
		{
			QI_Time::ourCurrentTime = 100.0f;
			// One case leaves the hold on, which would turn every later selection into a no-op.
			myMoods.myHeldFlag = false;
			myMoods.LoadMoods(TV3D_MoodTest::List(myList));
		}
		void TearDown() override { QI_Time::ourCurrentTime = mySavedTime; }

		// Moves the frame clock on and advances the blend.
		void Advance(f32 aSeconds)
		{
			// The clock moves before the update, so the blend sees the new time. Advancing by 0
			// still runs an update, which is what completes a change of length 0.
			QI_Time::ourCurrentTime = QI_Time::ourCurrentTime + aSeconds;
			myMoods.Update();
		}

		MoodFolder myFolder;
		LogCapture myLog;
		IceOwner myList;
		TV3D_MoodManager myMoods;
		f32 mySavedTime = 0.0f;
	};
}

TEST_F(TV3D_MoodManagerTest, LoadsOneFrameForEveryFileWithAVariableListAndLogsTheFilesThatFail)
{
	EXPECT_EQ(myMoods.GetFrameCount(), 2) << myLog.Joined();
	// A frame is found by its entry name in the list ("calm"), not by its file's name ("first").
	EXPECT_EQ(myMoods.FindMoodFrame(QC_HashString("calm")), 0);
	EXPECT_EQ(myMoods.FindMoodFrame(QC_HashString("smoke")), 1);
	EXPECT_EQ(myMoods.FindMoodFrame(QC_HashString("bare")), -1);
	EXPECT_TRUE(myLog.Contains("MAPTEAM: Could not load mood change file missing.ice")) << myLog.Joined();
	EXPECT_TRUE(myLog.Contains("MAPTEAM: Invalid mood change file nosetup.ice")) << myLog.Joined();
	// The file without a variable list is passed over in silence.
	EXPECT_EQ(myLog.CountContaining("MAPTEAM"), 2) << myLog.Joined();
	// A list of nothing but failures, and no list, leave no frames.
	myMoods.LoadMoods(nullptr);
	EXPECT_EQ(myMoods.GetFrameCount(), 0);
	// With no frames even index 0 is out of range, while -1, no frame, stays selectable.
	EXPECT_FALSE(myMoods.SetMoodFrame(0, 1.0f));
	EXPECT_TRUE(myMoods.SetMoodFrame(-1, 1.0f));
	myMoods.Update();
	EXPECT_FLOAT_EQ(myMoods.GetDecimal("myValue", 7.0f), 7.0f);
}

// Every case starts from the two frames just loaded, at frame -1.
TEST_F(TV3D_MoodManagerTest, TheEdgeCasesOfBlendingSelectingAndRegistering)
{
	struct Case
	{
		const char* myWhat;
		// Runs the case and returns the one number compared with myExpected; further checks sit
		// inside the lambda.
		std::function<f32(TV3D_MoodManagerTest&)> myRun;
		f32 myExpected;
	};
	const Case cases[] = {
		{"read as 10, frame set to 30 over 4 s: 15 one second on",
			[](TV3D_MoodManagerTest& t) {
				(void)t.myMoods.GetDecimal("myValue", 10.0f);
				// The read above gave the manager 10 as the value to start from: 10 + (30 - 10) *
				// 1/4 = 15.
				EXPECT_TRUE(t.myMoods.SetMoodFrame(0, 4.0f));
				t.Advance(1.0f);
				return t.myMoods.GetDecimal("myValue", 10.0f);
			},
			15.0f},
		{"length 0: the start value until the next update",
			[](TV3D_MoodManagerTest& t) {
				(void)t.myMoods.GetDecimal("myValue", 10.0f);
				EXPECT_TRUE(t.myMoods.SetMoodFrame(0, 0.0f));
				return t.myMoods.GetDecimal("myValue", 10.0f);
			},
			10.0f},
		{"length 0: the frame's value after the update",
			[](TV3D_MoodManagerTest& t) {
				(void)t.myMoods.GetDecimal("myValue", 10.0f);
				EXPECT_TRUE(t.myMoods.SetMoodFrame(0, 0.0f));
				t.Advance(0.0f);
				return t.myMoods.GetDecimal("myValue", 10.0f);
			},
			30.0f},
		{"negative length: the update leaves the factor, 0.5 set from outside is the midpoint",
			[](TV3D_MoodManagerTest& t) {
				(void)t.myMoods.GetDecimal("myValue", 10.0f);
				EXPECT_TRUE(t.myMoods.SetMoodFrame(0, -1.0f));
				t.Advance(50.0f);
				EXPECT_FLOAT_EQ(t.myMoods.myBlendFactor, 0.0f);
				// 10 + (30 - 10) * 0.5 = 20.
				t.myMoods.SetInterpolation(0.5f);
				return t.myMoods.GetDecimal("myValue", 10.0f);
			},
			20.0f},
		{"disabled in the frame: the value at entry, also once the blend is complete",
			[](TV3D_MoodManagerTest& t) {
				(void)t.myMoods.GetDecimal("myOff", 7.0f);
				EXPECT_TRUE(t.myMoods.SetMoodFrame(0, 2.0f));
				// 3 s into a 2 s blend it is complete, yet the result is the 7 read before the
				// change, neither the 8 passed now nor the file's 99.
				t.Advance(3.0f);
				return t.myMoods.GetDecimal("myOff", 8.0f);
			},
			7.0f},
		{"the environment flag follows the owner's changing value",
			[](TV3D_MoodManagerTest& t) {
				(void)t.myMoods.GetDecimal("myEnv", 5.0f);
				EXPECT_TRUE(t.myMoods.SetMoodFrame(0, 4.0f));
				t.Advance(2.0f);
				// Halfway from the 5 at entry to the owner's present 12: 5 + (12 - 5) * 0.5 = 8.5.
				// When complete, the owner's 13 comes through unchanged.
				EXPECT_FLOAT_EQ(t.myMoods.GetDecimal("myEnv", 12.0f), 8.5f);
				t.Advance(2.0f);
				return t.myMoods.GetDecimal("myEnv", 13.0f);
			},
			13.0f},
		{"-1 after a completed change blends back to the owner's value",
			[](TV3D_MoodManagerTest& t) {
				(void)t.myMoods.GetDecimal("myValue", 10.0f);
				EXPECT_TRUE(t.myMoods.SetMoodFrame(0, 0.0f));
				t.Advance(0.0f);
				EXPECT_FLOAT_EQ(t.myMoods.GetDecimal("myValue", 10.0f), 30.0f);
				// The way back starts from the value reached, 30: 30 + (10 - 30) * 1/4 = 25.
				EXPECT_TRUE(t.myMoods.SetMoodFrame(-1, 4.0f));
				t.Advance(1.0f);
				return t.myMoods.GetDecimal("myValue", 10.0f);
			},
			25.0f},
		{"-2 and the frame count are refused, changing nothing",
			[](TV3D_MoodManagerTest& t) {
				EXPECT_TRUE(t.myMoods.SetMoodFrame(1, 3.0f));
				EXPECT_FALSE(t.myMoods.SetMoodFrame(-2, 1.0f));
				// With two frames loaded the valid indices are -1, 0 and 1.
				EXPECT_FALSE(t.myMoods.SetMoodFrame(2, 1.0f));
				EXPECT_FLOAT_EQ(t.myMoods.myBlendLength, 3.0f);
				return f32(t.myMoods.myCurrentFrame);
			},
			1.0f},
		{"held: selecting answers true and changes nothing",
			[](TV3D_MoodManagerTest& t) {
				t.myMoods.myHeldFlag = true;
				EXPECT_TRUE(t.myMoods.SetMoodFrame(1, 3.0f));
				// -1 is the length after loading, so the 3 s were not taken over.
				EXPECT_FLOAT_EQ(t.myMoods.myBlendLength, -1.0f);
				return f32(t.myMoods.myCurrentFrame);
			},
			-1.0f},
		{"no variable of frame -1 nor of a frame past the count",
			[](TV3D_MoodManagerTest& t) {
				return f32((t.myMoods.FindVariable(-1, "myValue") ? 1 : 0) + (t.myMoods.FindVariable(2, "myValue") ? 1 : 0));
			},
			0.0f},
		{"two variables of one name: the first listed is found",
			[](TV3D_MoodManagerTest& t) {
				s32 index = -1;
				const TV3D_MoodVariable* dup = t.myMoods.FindVariable(0, "myDup", index);
				return dup ? dup->myDecimals[0] : -1.0f;
			},
			1.0f},
		{"a type text with a trailing blank, another case or none reads as decimal",
			[](TV3D_MoodManagerTest& t) {
				s32 types = 0;
				// A decimal's type is 0, so the sum stays 0 only if all three read as decimal; 100
				// marks a variable that was not found, which would otherwise pass as one.
				for (const char* name : {"myTypeBlank", "myTypeCase", "myUntyped"})
					types += t.myMoods.FindVariable(0, name) ? t.myMoods.FindVariable(0, name)->myType : 100;
				return f32(types);
			},
			0.0f},
		{"registered as decimal, in the file as RGB: logged twice with 1 and 0, the RGB kept",
			[](TV3D_MoodManagerTest& t) {
				// Only messages of this registration may satisfy the check below.
				t.myLog.Clear();
				t.myMoods.RegisterVariable(TV3D_MoodVariable("myColor", MOOD_DATATYPE_DECIMAL), true);
				EXPECT_TRUE(t.myLog.Contains("wrong mood variable type, myColor != myColor or 1 != 0")) << t.myLog.Joined();
				const TV3D_MoodVariable* color = t.myMoods.FindVariable(0, "myColor");
				return color ? f32(color->myType) : -1.0f;
			},
			1.0f},
		{"registered where a frame lacks it: a disabled copy, which the blend leaves alone",
			[](TV3D_MoodManagerTest& t) {
				t.myMoods.RegisterVariable(TV3D_MoodVariable("myNew", MOOD_DATATYPE_DECIMAL), true);
				const TV3D_MoodVariable* added = t.myMoods.FindVariable(1, "myNew");
				EXPECT_TRUE(added && !added->myEnabledFlag);
				(void)t.myMoods.GetDecimal("myNew", 4.0f);
				EXPECT_TRUE(t.myMoods.SetMoodFrame(1, 0.0f));
				t.Advance(0.0f);
				// The disabled copy acts like myOff: the 4 read before the change is kept although
				// 9 is passed now.
				return t.myMoods.GetDecimal("myNew", 9.0f);
			},
			4.0f},
		{"unregistered: gone from every frame",
			[](TV3D_MoodManagerTest& t) {
				// False removes the variable, here from both frames, although their files list it.
				t.myMoods.RegisterVariable(TV3D_MoodVariable("myValue", MOOD_DATATYPE_DECIMAL), false);
				return f32((t.myMoods.FindVariable(0, "myValue") ? 1 : 0) + (t.myMoods.FindVariable(1, "myValue") ? 1 : 0));
			},
			0.0f},
		{"an RGB blends every channel",
			[](TV3D_MoodManagerTest& t) {
				const f32 owner[3] = {110.0f, 120.0f, 130.0f};
				f32 color[3];
				t.myMoods.GetRGB("myColor", owner, color);
				EXPECT_TRUE(t.myMoods.SetMoodFrame(0, 4.0f));
				t.Advance(2.0f);
				// Halfway from (110, 120, 130) to the file's (10, 20, 30) gives (60, 70, 80).
				t.myMoods.GetRGB("myColor", owner, color);
				EXPECT_FLOAT_EQ(color[0], 60.0f);
				EXPECT_FLOAT_EQ(color[1], 70.0f);
				return color[2];
			},
			80.0f},
	};
	for (const Case& c : cases)
	{
		// Names the case in every failure, including those of the checks inside its lambda.
		SCOPED_TRACE(c.myWhat);
		// The cases share one manager, so without this a frame selected or a variable removed by
		// one would carry over into the next.
		Reload();
		EXPECT_FLOAT_EQ(c.myRun(*this), c.myExpected);
	}
}
