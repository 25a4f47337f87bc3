// LightWave motion blocks: channels merged on common key times, scale
// channels dropped, looping, and the errors of a damaged block.
#include "LogCapture.h"
#include "QF_File.h"
#include "QR_LoadSpline.h"
#include "QR_SplinePath.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
	// Each key string starts with value, time in seconds and shape number, followed by the
	// parameters: "10 1 3 ..." is the value 10 at 1 s, linear. Without aHeaderFlag the Channel
	// line is left out, which suits a reader that is given the channel count by its caller.
	std::string MotionChannel(u32 aChannel, const std::vector<std::string>& aKeys, const char* aBehaviors = "1 1",
		bool aHeaderFlag = true)
	{
		std::string text = aHeaderFlag ? "Channel " + std::to_string(aChannel) + "\n" : "";
		// The key count is taken from aKeys and so agrees with the lines that follow. Blocks with
		// a wrong count have to be written out by hand.
		text += "{ Envelope\n  " + std::to_string(aKeys.size()) + "\n";
		for (const std::string& key : aKeys)
			text += "  Key " + key + "\n";
		return text + "  Behaviors " + aBehaviors + "\n}\n";
	}

	// Reads aText as one block; the path is freed when the reader goes.
	struct MotionRead
	{
		TestTempFolder myFolder;
		QR_SplinePath myPath;
		f32 myLength = 0;
		// With aChannels at -1 the block must begin with its own NumChannels line and channel
		// headers; a positive count reads that many bare envelopes.
		MotionRead(const std::string& aText, s32 aChannels = -1)
		{
			const std::string name = myFolder.File("motion.lws");
			TestTempFolder::Write(name, aText);
			// The file object ends with the constructor while myPath lives on, so later calls of
			// At depend on nothing but the data held in the path.
			QF_File file;
			EXPECT_TRUE(file.Open(name.c_str(), QF_File::MODE_READ));
			// A refused block gives -1 here, while a motion of no duration gives 0, so tests tell
			// failure by the sign and not by zero.
			myLength = LoadMovieLW6Motion(&myPath, file, aChannels);
		}
		~MotionRead() { myPath.FreeKeys(); }
		std::vector<float> At(float aTime) const
		{
			// Nine slots are enough for the largest path. The filler -99 exposes a channel that
			// Evaluate did not write, and the vector is then cut to the path's real channel count
			// so that it can be compared whole.
			std::vector<float> values(9, -99.0f);
			myPath.Evaluate(aTime, values.data());
			values.resize(myPath.myNumChannels);
			return values;
		}
	};

	// Channels that the caller does not list get one constant key: 1 for channels 6 to 8, the
	// scale, and 0 for the rest. aBehaviors goes to channel 0 alone; the others have "1 1".
	std::string MotionNine(const std::vector<std::vector<std::string>>& aChannels, const char* aBehaviors = "1 1")
	{
		std::string text = "NumChannels 9\n";
		for (u32 c = 0; c < 9; ++c)
			text += MotionChannel(c, c < aChannels.size() ? aChannels[c] : std::vector<std::string>{c >= 6 ? "1 0 3 0 0 0 0 0" : "0 0 3 0 0 0 0 0"},
				c == 0 ? aBehaviors : "1 1");
		return text;
	}
}

TEST(QR_LoadSpline, ChannelsMergeOnCommonKeyTimes)
{
	// Channel 0 keys at 0, 1, 2 s; channel 1 at 0 and 2 (a subset: its value
	// at 1 s is interpolated); channel 2 adds a key at 0.5 s that channel 0
	// lacks; channel 3 has one key at 7 s, constant everywhere.
	MotionRead read(MotionNine({{"0 0 3 0 0 0 0 0", "10 1 3 0 0 0 0 0", "20 2 3 0 0 0 0 0"},
		{"0 0 3 0 0 0 0 0", "8 2 3 0 0 0 0 0"},
		{"0 0 3 0 0 0 0 0", "5 0.5 3 0 0 0 0 0", "1 2 3 0 0 0 0 0"},
		{"0.25 7 4 0 0 0 0 0"}}));
	// The length comes from the moving channels: the lone key of channel 3 at 7 s does not stretch
	// the motion. It is asserted first because the expected times below rest on it.
	ASSERT_FLOAT_EQ(read.myLength, 2.0f);
	const QR_SplinePath& path = read.myPath;
	EXPECT_EQ(path.myNumChannels, 6u) << "the scale stays 1: scale channels dropped";
	EXPECT_EQ(path.myNumKeys, 4u) << "0, 0.5, 1 and 2 s";
	EXPECT_FLOAT_EQ(path.myTimeScale, 0.5f);
	EXPECT_EQ(path.myLoop, 0);

	struct
	{
		float myTime;
		std::vector<float> myValues;
	} const cases[] = {
		{0.0f, {0, 0, 0, 0.25f, 0, 0}},
		// Channel 0 at the inserted record: half-way from 0 to 10; channel 1
		// re-sampled there: 2.
		{0.5f, {5, 2, 5, 0.25f, 0, 0}},
		{1.0f, {10, 4, 5 - 4 * (0.5f / 1.5f), 0.25f, 0, 0}},
		{2.0f, {20, 8, 1, 0.25f, 0, 0}},
		{0.75f, {7.5f, 3, 5 - 4 * (0.25f / 1.5f), 0.25f, 0, 0}},
	};
	// At 1 s channel 2 lies between its own keys, 5 at 0.5 s and 1 at 2 s, which gives 5 - 4 / 3 =
	// 3.667. At 0.75 s no record exists, so the value comes from the merged span from 0.5 to 1 s:
	// half-way from 5 to 3.667 is 4.333.
	for (const auto& test : cases)
	{
		const std::vector<float> values = read.At(test.myTime);
		for (u32 c = 0; c < 6; ++c)
			EXPECT_NEAR(values[c], test.myValues[c], 1e-5f) << "time " << test.myTime << " channel " << c;
	}
}

// The three scale channels stay or go together, giving nine channels or six. A change in scale-y
// from 1 to 3 keeps them, but a constant scale-y of 2 does not, so that 2 is lost from the path.
TEST(QR_LoadSpline, ScaleChannelsStayOnlyWhenScaleXMoves)
{
	// Channel 0 moves in each case, so the path has animated keys throughout and the cases differ
	// in nothing but their scale.
	const std::vector<std::string> moving = {"0 0 3 0 0 0 0 0", "1 1 3 0 0 0 0 0"};
	struct
	{
		const char* myName;
		std::vector<std::string> myScaleX;
		std::vector<std::string> myScaleY;
		u32 myChannels;
	} const cases[] = {
		{"scale 1 throughout", {"1 0 3 0 0 0 0 0"}, {"1 0 3 0 0 0 0 0"}, 6},
		{"scale-y constantly 2 (only scale-x is range-tested)", {"1 0 3 0 0 0 0 0"}, {"2 0 3 0 0 0 0 0"}, 6},
		{"scale-x grows", {"1 0 3 0 0 0 0 0", "2 1 3 0 0 0 0 0"}, {"1 0 3 0 0 0 0 0"}, 9},
		{"scale-y changes", {"1 0 3 0 0 0 0 0"}, {"1 0 3 0 0 0 0 0", "3 1 3 0 0 0 0 0"}, 9},
	};
	for (const auto& test : cases)
	{
		std::vector<std::vector<std::string>> channels(9, std::vector<std::string>{"0 0 3 0 0 0 0 0"});
		channels[0] = moving;
		channels[6] = test.myScaleX;
		channels[7] = test.myScaleY;
		// The fill above put 0 into the scale channels as well. Scale-z has to be set back to 1
		// here, or it would not be the neutral scale the cases assume.
		channels[8] = {"1 0 3 0 0 0 0 0"};
		MotionRead read(MotionNine(channels));
		EXPECT_EQ(read.myPath.myNumChannels, test.myChannels) << test.myName;
	}
}

// The second number of the Behaviors line decides about looping: "1 2" loops and "2 1" does not.
TEST(QR_LoadSpline, PostBehaviourTwoLoopsAndSingleEnvelopesNeedNoHeaders)
{
	struct
	{
		const char* myBehaviors;
		u8 myLoop;
	} const cases[] = {{"1 2", 1}, {"2 1", 0}, {"1 1", 0}};
	for (const auto& test : cases)
	{
		MotionRead read(MotionChannel(0, {"0 0 3 0 0 0 0 0", "4 2 3 0 0 0 0 0"}, test.myBehaviors, false), 1);
		EXPECT_EQ(read.myPath.myLoop, test.myLoop) << test.myBehaviors;
		// The sample at 1 s lies inside the two seconds, half-way from 0 to 4, so it must be 2
		// with or without the loop.
		EXPECT_FLOAT_EQ(read.At(1.0f)[0], 2.0f);
	}

	// A motion whose last key is at 0 keeps its times and a time scale of 1.
	MotionRead still(MotionChannel(0, {"3 0 3 0 0 0 0 0"}, "1 2", false), 1);
	// Zero is a valid length here and has no usable reciprocal, hence the time scale of 1 below.
	EXPECT_FLOAT_EQ(still.myLength, 0.0f);
	EXPECT_FLOAT_EQ(still.myPath.myTimeScale, 1.0f);
	EXPECT_EQ(still.myPath.myLoop, 0) << "one record never loops";
	EXPECT_FLOAT_EQ(still.At(5.0f)[0], 3.0f);

	// A colour envelope of three channels, comments and blank lines between.
	MotionRead colour("// colour\n" + MotionChannel(0, {"1 0 3 0 0 0 0 0", "0 1 3 0 0 0 0 0"}, "1 1", false) + "\n" +
			MotionChannel(1, {"0.5 0 3 0 0 0 0 0"}, "1 1", false) + MotionChannel(2, {"0 0 3 0 0 0 0 0", "1 1 3 0 0 0 0 0"}, "1 1", false),
		3);
	// At half time red has fallen from 1 to 0.5, green is constant and blue has risen from 0 to
	// 0.5. The vectors are compared exactly, which also checks that the path has three channels.
	EXPECT_EQ(colour.At(0.5f), (std::vector<float>{0.5f, 0.5f, 0.5f}));
}

TEST(QR_LoadSpline, DamagedBlocksAreRefusedWithTheirError)
{
	// This channel is well formed, so a case that uses it is refused for the line in front of it.
	const std::string good = MotionChannel(0, {"0 0 3 0 0 0 0 0", "1 1 3 0 0 0 0 0"});
	struct
	{
		std::string myText;
		const char* myError;
	} const cases[] = {
		{"Channels 1\n" + good, "Missing NumChannels keyword in spline"},
		{"NumChannels 1\n{ Envelope\n1\nKey 0 0 3 0 0 0 0 0\nBehaviors 1 1\n}\n", "Missing channel keyword in spline"},
		{"NumChannels 1\n" + MotionChannel(1, {"0 0 3 0 0 0 0 0"}), "Channel numbering inconsistant in spline"},
		{"NumChannels 1\nChannel 0\n{ Env\n1\n", "Missing envelope keyword in spline"},
		{"NumChannels 1\nChannel 0\n{ Envelope\n0\nBehaviors 1 1\n}\n", "No keys in first spline channels"},
		{"NumChannels 1\nChannel 0\n{ Envelope\n2\nKey 0 0 3 0 0 0 0 0\nKee 1 1 3 0 0 0 0 0\n", "Missing key keyword in spline"},
		{"NumChannels 1\n" + MotionChannel(0, {"0 0 3 0 0 0 0 0", "1 1 6 0 0 0 0 0"}), "Unknown spline type in spline"},
		{"NumChannels 1\n" + MotionChannel(0, {"0 0 0 0 0.5 0 0 0", "1 1 0 0 0 0 0 0"}),
			"Spline with non zero continous value for key [0] channel [0]"},
		{"NumChannels 1\n" + MotionChannel(0, {"0 1 3 0 0 0 0 0", "1 0.5 3 0 0 0 0 0"}), "Non rising time values in spline"},
		{"NumChannels 1\nChannel 0\n{ Envelope\n1\nKey 0 0 3 0 0 0 0 0\n}\n", "Missing Behaviors tag in spline"},
		{"NumChannels 1\nChannel 0\n{ Envelope\n1\nKey 0 0 3 0 0 0 0 0\nBehaviors 1 1\n", "Missing } tag in spline"},
		{"NumChannels 10\n" + good, "Spline of 10 channels not supported"},
	};
	for (const auto& test : cases)
	{
		// The error line names the reader's source and its entry point.
		LogCapture log(LogCapture::ERROR_TABLE, LogCapture::FRAMED_ERRORS);
		MotionRead read(test.myText);
		EXPECT_FLOAT_EQ(read.myLength, -1.0f) << test.myError;
		bool namedFlag = false;
		// rfind with position 0 tests for the start of the line. The line number between the
		// brackets is not compared, so edits that move code in the reader do not break the test.
		for (const std::string& line : log.Lines())
			namedFlag = namedFlag
				|| (line.rfind("qr_load_spline.cpp(", 0) == 0
					&& line.find("): LoadMovieLW6Motion(): Error " + std::string(test.myError)) != std::string::npos);
		EXPECT_TRUE(namedFlag) << test.myError << "\n" << log.Joined();
	}
	// A continuity value on a linear key is dropped, not refused.
	MotionRead linear("NumChannels 1\n" + MotionChannel(0, {"0 0 3 0 0.5 0 0 0", "1 1 3 0 0 0 0 0"}));
	// The length of 1 is the last key's time and shows that the block was accepted. The same 0.5
	// on a TCB key is refused in the table above.
	EXPECT_FLOAT_EQ(linear.myLength, 1.0f);
}
