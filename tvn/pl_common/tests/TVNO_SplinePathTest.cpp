// Reference values of the fixture motions come from tools/fixtures/make_motion.py,
// which writes the files and computes what each path gives from the
// evaluation rules, in 32-bit floats, independently of the engine's code.
#include "TVNO_SplinePath.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
	struct Releaser
	{
		void operator()(TVNO_SplinePath* aPath) const { aPath->Release(); }
	};
	typedef std::unique_ptr<TVNO_SplinePath, Releaser> PathHolder;

	std::string TempFolder()
	{
		const char* root = std::getenv("TVN_TEST_TMP");
		std::filesystem::path folder = std::filesystem::path(root ? root : "/tmp") / "TVNO_SplinePath";
		std::filesystem::create_directories(folder);
		return folder.string();
	}

	std::string WriteMotionFile(const std::string& aName, const std::string& aText)
	{
		const std::string path = TempFolder() + "/" + aName;
		// The stream is a temporary that closes at the end of this statement, so the whole text is
		// on disk before a caller loads the path. An existing file of the same name is replaced,
		// which lets a table of cases reuse one name.
		std::ofstream(path, std::ios::binary) << aText;
		return path;
	}

	f32 ParseFloat(const std::string& aText)
	{
		f32 value = 0.0f;
		// from_chars ignores the locale and rounds to the nearest f32, which the exact comparisons
		// below rely on. When it fails, the value stays 0 and the test goes on with a recorded
		// failure.
		const std::from_chars_result result = std::from_chars(aText.data(), aText.data() + aText.size(), value);
		EXPECT_EQ(result.ec, std::errc()) << aText;
		return value;
	}

	// A motion file of channels given as their key lines (values, times, types
	// and the five parameters), each channel with the post-behaviour given.
	struct ChannelText
	{
		// Each string holds eight numbers. In "2 1 2 0 0 0 6 0" the value is 2 at 1 s with type 2,
		// and the 6 is what the packed form can keep as the second value.
		std::vector<std::string> myKeys;
		char myPostBehaviour = '1';
	};

	// Key counts come from the vectors, so the text agrees with itself; counts that differ between
	// channels are passed on for the loader to judge.
	std::string MotionText(const std::vector<ChannelText>& aChannels)
	{
		std::string text = "LWMO\n3\n\nNumChannels " + std::to_string(aChannels.size()) + "\n";
		for (std::size_t c = 0; c < aChannels.size(); ++c)
		{
			text += "Channel " + std::to_string(c) + "\n{ Envelope\n  " + std::to_string(aChannels[c].myKeys.size()) + "\n";
			for (const std::string& key : aChannels[c].myKeys)
				text += "  Key " + key + "\n";
			text += std::string("  Behaviors 1 ") + aChannels[c].myPostBehaviour + "\n}\n";
		}
		return text;
	}
}

// Every fixture motion loads with the reference time scale, loop flag, key
// count and varying channels, and gives the reference value of every channel
// at every reference time, bit for bit; Evaluate writes no more than the
// path's channels, and the position and angle readers agree with it.
TEST(TVNO_SplinePath, FixtureMotionsEvaluateToTheReferenceValues)
{
	const std::string folder = TVN_MOTION_FIXTURES;
	std::ifstream reference(folder + "/reference.txt");
	ASSERT_TRUE(reference.good());

	std::map<std::string, PathHolder> paths;
	std::string line;
	int pathCount = 0;
	int evaluationCount = 0;
	while (std::getline(reference, line))
	{
		// Two kinds of record share the file. "path" gives name, channel count, key count, loop
		// flag, time scale and varying mask; "at" gives name, time and one value per channel. A
		// path record must come before the at records that use its name.
		std::istringstream fields(line);
		std::string record;
		std::string name;
		fields >> record >> name;
		if (record == "path")
		{
			u32 channels;
			u32 keys;
			int loop;
			std::string timeScale;
			u32 mask;
			fields >> channels >> keys >> loop >> timeScale >> mask;
			TVNO_SplinePath* path = TVNO_SplinePath::Load((folder + "/" + name).c_str());
			ASSERT_NE(path, nullptr) << name;
			paths[name].reset(path);
			EXPECT_EQ(path->GetChannelCount(), channels) << name;
			EXPECT_EQ(path->GetKeyCount(), keys) << name;
			EXPECT_EQ(path->GetLoopFlag(), loop != 0) << name;
			EXPECT_EQ(path->GetTimeScale(), ParseFloat(timeScale)) << name;
			EXPECT_EQ(path->GetVaryingMask(), mask) << name;
			EXPECT_EQ(path->GetReferenceCount(), TVNO_SplinePath::NOT_CACHED) << name;
			++pathCount;
			continue;
		}
		ASSERT_EQ(record, "at") << line;
		const TVNO_SplinePath* path = paths.at(name).get();
		std::string word;
		fields >> word;
		const f32 time = ParseFloat(word);
		std::vector<f32> expected;
		while (fields >> word)
			expected.push_back(ParseFloat(word));
		ASSERT_EQ(expected.size(), path->GetChannelCount()) << line;

		// Marks the slots that Evaluate must leave alone. The array has one slot more than
		// MAX_CHANNELS, so even a path with the full number of channels has a slot behind it to
		// check.
		const f32 untouched = -12345.0f;
		f32 values[TVNO_SplinePath::MAX_CHANNELS + 1];
		std::fill(std::begin(values), std::end(values), untouched);
		path->Evaluate(time, values);
		for (std::size_t c = 0; c < expected.size(); ++c)
			EXPECT_EQ(values[c], expected[c]) << name << " at " << time << " s, channel " << c;
		for (std::size_t c = expected.size(); c < std::size(values); ++c)
			EXPECT_EQ(values[c], untouched) << name << ": channel " << c << " written";

		// Padding comes after the comparisons above, which take the channel count from the size.
		// Channels that a path lacks read as 0: with 3 channels, the position comes from channels
		// 0 to 2 and the angles are (0, 0, 0).
		expected.resize(TVNO_SplinePath::MAX_CHANNELS, 0.0f);
		EXPECT_EQ(path->GetPosition(time), QC_Vector3f(expected[0], expected[1], expected[2])) << name << " at " << time;
		EXPECT_EQ(path->GetAngles(time), QC_Vector3f(expected[3], expected[4], expected[5])) << name << " at " << time;
		++evaluationCount;
	}
	// The loop would also pass on an empty or shortened reference file, so the totals make sure
	// that the records were there.
	EXPECT_EQ(pathCount, 12);
	EXPECT_GT(evaluationCount, 80);
}

// The packed form: normalised key times, the varying channels only, the
// second values only when a key needs them, constants in channel order.
TEST(TVNO_SplinePath, PacksTheVaryingChannelsOnANormalisedTimeLine)
{
	const struct
	{
		const char* myName;
		std::vector<ChannelText> myChannels;
		u32 myKeyCount;
		// Two floats for time and type, then one per varying channel, or two with second values: 2
		// + 1 = 3 in the first case, 2 + 2 = 4 in the second, and 0 when nothing varies and no
		// keys are packed.
		u32 myFloatsPerKey;
		// Bit c stands for channel c. Equal values at its keys make a channel constant even with
		// tangents: channel 0 of the second case has 5 and 5 with parameters 1 and 2, which gives
		// mask 0x2 and the constant 5.
		u32 myMask;
		// One key of a type that needs them is enough: the single type 2 key between two of type 3
		// sets the flag for the whole path.
		u32 mySecondValueFlag;
		// One divided by the last key time, not by the span. Keys at -1 and 2 s give 1 / 2 = 0.5,
		// and the first key is packed at 0 rather than at -0.5.
		f32 myTimeScale;
		bool myLoopFlag;
		// Empty when the path has no packed keys, and GetPackedKeys then gives null. The first two
		// times may be equal, as in 0, 0, 1, whereas 0, 1, 1 is refused in the malformed files
		// below.
		std::vector<f32> myTimes;
		std::vector<f32> myConstants;
	} cases[] = {
		{ "keys at 0, 2 and 4 s",
			{ { { "1 0 3 0 0 0 0 0", "2 2 3 0 0 0 0 0", "3 4 3 0 0 0 0 0" } } },
			3, 3, 0x1, 0, 0.25f, false, { 0.0f, 0.5f, 1.0f }, {} },
		{ "only the second of two channels changes, with tangents",
			{ { { "5 0 0 0 0 0 1 0", "5 1 0 0 0 0 2 0" } }, { { "1 0 0 0 0 0 0 0", "2 1 0 0 0 0 0 0" } } },
			2, 4, 0x2, 1, 1.0f, false, { 0.0f, 1.0f }, { 5.0f } },
		{ "every channel with one key",
			{ { { "1 2 3 0 0 0 0 0" }, '2' }, { { "7 2 0 0 0 0 4 0" } } },
			1, 0, 0x0, 0, 0.5f, false, {}, { 1.0f, 7.0f } },
		{ "a first channel of one key before one of four",
			{ { { "9 5 3 0 0 0 0 0" } }, { { "0 0 3 0 0 0 0 0", "1 1 3 0 0 0 0 0", "2 3 3 0 0 0 0 0", "3 4 3 0 0 0 0 0" } } },
			4, 3, 0x2, 0, 0.25f, false, { 0.0f, 0.25f, 0.75f, 1.0f }, { 9.0f } },
		{ "a channel of one key after one of four",
			{ { { "0 0 3 0 0 0 0 0", "1 1 3 0 0 0 0 0", "2 3 3 0 0 0 0 0", "3 4 3 0 0 0 0 0" } }, { { "6 9 3 0 0 0 0 0" } } },
			4, 3, 0x1, 0, 0.25f, false, { 0.0f, 0.25f, 0.75f, 1.0f }, { 6.0f } },
		{ "keys at 0, 0 and 1 s",
			{ { { "1 0 3 0 0 0 0 0", "2 0 3 0 0 0 0 0", "3 1 3 0 0 0 0 0" }, '2' } },
			3, 3, 0x1, 0, 1.0f, true, { 0.0f, 0.0f, 1.0f }, {} },
		{ "a negative first time",
			{ { { "1 -1 4 0 0 0 0 0", "2 2 4 0 0 0 0 0" } } },
			2, 3, 0x1, 0, 0.5f, false, { 0.0f, 1.0f }, {} },
		{ "a Bernstein key among linear ones",
			{ { { "1 0 3 0 0 0 5 0", "2 1 2 0 0 0 6 0", "3 2 3 0 0 0 7 0" } }, { { "1 0 3 0 0 0 0 0", "1 1 2 0 0 0 0 0", "1 2 3 0 0 0 0 0" } } },
			3, 4, 0x1, 1, 0.5f, false, { 0.0f, 0.5f, 1.0f }, { 1.0f } },
	};
	for (const auto& test : cases)
	{
		SCOPED_TRACE(test.myName);
		PathHolder path(TVNO_SplinePath::Load(WriteMotionFile("packed.mot", MotionText(test.myChannels)).c_str()));
		ASSERT_NE(path, nullptr);
		EXPECT_EQ(path->GetKeyCount(), test.myKeyCount);
		EXPECT_EQ(path->GetFloatsPerKey(), test.myFloatsPerKey);
		EXPECT_EQ(path->GetVaryingMask(), test.myMask);
		EXPECT_EQ(path->GetSecondValueFlag(), test.mySecondValueFlag);
		EXPECT_EQ(path->GetTimeScale(), test.myTimeScale);
		EXPECT_EQ(path->GetLoopFlag(), test.myLoopFlag);
		const f32* keys = path->GetPackedKeys();
		ASSERT_EQ(keys == nullptr, test.myTimes.empty());
		for (std::size_t k = 0; k < test.myTimes.size(); ++k)
			EXPECT_EQ(keys[k * test.myFloatsPerKey], test.myTimes[k]) << "key " << k;
		const u32 constantCount = path->GetChannelCount() - u32(std::popcount(test.myMask));
		ASSERT_EQ(constantCount, test.myConstants.size());
		for (std::size_t c = 0; c < test.myConstants.size(); ++c)
			EXPECT_EQ(path->GetConstants()[c], test.myConstants[c]) << "constant " << c;
	}
}

// The second values of a packed key follow their values, and the type sits
// in the key as an integer.
TEST(TVNO_SplinePath, PackedKeysHoldTheTypeAndEachValueWithItsSecondValue)
{
	// Channel 0 stays at 0 and takes no room in the keys. The other two vary and the type 1 key
	// brings in second values, so a key has 2 + 2 * 2 = 6 floats.
	const std::string text = MotionText({ { { "0 0 3 0 0 0 0 0", "0 2 1 0 0 0 0 0" } },
		{ { "1 0 3 0 0 0 -1 0", "2 2 1 0 0 0 -2 0" } }, { { "3 0 3 0 0 0 4 0", "5 2 1 0 0 0 6 0" } } });
	PathHolder path(TVNO_SplinePath::Load(WriteMotionFile("pairs.mot", text).c_str()));
	ASSERT_NE(path, nullptr);
	ASSERT_EQ(path->GetFloatsPerKey(), 6u);
	const f32* keys = path->GetPackedKeys();
	s32 types[2];
	// The slot holds an integer's bits, so they are copied out; converting the float to s32 would
	// give 0. The second key starts at float 6, which puts its type at 7.
	std::memcpy(&types[0], &keys[1], sizeof(s32));
	std::memcpy(&types[1], &keys[7], sizeof(s32));
	EXPECT_EQ(types[0], 3);
	EXPECT_EQ(types[1], 1);
	// Floats 2 to 5 are the value and second value of channel 1, then those of channel 2.
	const std::vector<f32> firstKey(keys + 2, keys + 6);
	const std::vector<f32> secondKey(keys + 8, keys + 12);
	EXPECT_EQ(firstKey, (std::vector<f32>{ 1.0f, -1.0f, 3.0f, 4.0f }));
	EXPECT_EQ(secondKey, (std::vector<f32>{ 2.0f, -2.0f, 5.0f, 6.0f }));
	EXPECT_EQ(path->GetConstants()[0], 0.0f);
}

// A file that breaks the format fails its load with an error line naming the
// file and the rule it broke; each case changes one thing in a good file.
TEST(TVNO_SplinePath, MalformedMotionFilesFailToLoadWithAnErrorLine)
{
	const std::string good =
		"LWMO\n3\nNumChannels 2\n"
		"Channel 0\n{ Envelope\n  4\n"
		"  Key 0 0 3 0 0 0 0 0\n  Key 1 1 3 0 0 0 0 0\n  Key 2 2 3 0 0 0 0 0\n  Key 3 3 3 0 0 0 0 0\n"
		"  Behaviors 1 1\n}\n"
		"Channel 1\n{ Envelope\n  4\n"
		"  Key 5 0 3 0 0 0 0 0\n  Key 6 1 3 0 0 0 0 0\n  Key 7 2 3 0 0 0 0 0\n  Key 8 3 3 0 0 0 0 0\n"
		"  Behaviors 1 1\n}\n";
	{
		// The unchanged text must load, or the cases below could fail for a reason other than the
		// one they test.
		PathHolder path(TVNO_SplinePath::Load(WriteMotionFile("good.mot", good).c_str()));
		ASSERT_NE(path, nullptr);
	}

	// 19 characters, 240 spaces and a 0 make 260, and the key line's indent of two brings it to
	// 262, past the limit of 255. The last 0 keeps the spaces inside the line.
	const std::string longKey = "Key 1 1 3 0 0 0 0 0" + std::string(240, ' ') + "0";
	const struct
	{
		const char* myName;
		std::string mySearch;
		std::string myReplacement;
		const char* myReason;
	} cases[] = {
		{ "another format word", "LWMO", "LWOB", "LWMO" },
		{ "version 2", "LWMO\n3", "LWMO\n2", "version" },
		{ "a version that is no number", "LWMO\n3", "LWMO\nthree", "version" },
		{ "no channel count", "NumChannels 2", "Channels 2", "channel count" },
		{ "a channel count of 0", "NumChannels 2", "NumChannels 0", "channel count" },
		{ "a channel count of 10", "NumChannels 2", "NumChannels 10", "channel count" },
		{ "a negative channel count", "NumChannels 2", "NumChannels -1", "channel count" },
		{ "a channel count too large for an integer", "NumChannels 2", "NumChannels 99999999999", "channel count" },
		{ "channels out of order", "Channel 1", "Channel 2", "channel number" },
		{ "no envelope line", "{ Envelope\n  4\n  Key 5", "{ Curve\n  4\n  Key 5", "Envelope" },
		{ "a key count of 0", "  4\n  Key 0", "  0\n  Key 0", "key count" },
		{ "a negative key count", "  4\n  Key 0", "  -4\n  Key 0", "key count" },
		{ "a key count the file has no room for", "  4\n  Key 0", "  100000\n  Key 0", "room" },
		{ "a key line short of its count", "  4\n  Key 0", "  5\n  Key 0", "eight numbers" },
		{ "3 keys next to 4", "  4\n  Key 5 0 3 0 0 0 0 0\n", "  3\n", "key count differs" },
		{ "a fifth number that is not 0", "Key 1 1 3 0 0 0 0 0", "Key 1 1 3 0 1 0 0 0", "fifth" },
		{ "seven numbers", "Key 1 1 3 0 0 0 0 0", "Key 1 1 3 0 0 0 0", "eight numbers" },
		{ "a time that is no decimal number", "Key 1 1 3 0 0 0 0 0", "Key 1 nan 3 0 0 0 0 0", "eight numbers" },
		{ "a time too large for a float", "Key 1 1 3 0 0 0 0 0", "Key 1 1e99 3 0 0 0 0 0", "eight numbers" },
		{ "a type that is no integer", "Key 1 1 3 0 0 0 0 0", "Key 1 1 3.5 0 0 0 0 0", "eight numbers" },
		{ "text glued to a number", "Key 1 1 3 0 0 0 0 0", "Key 1 1 3 0 0 0 0 0x", "eight numbers" },
		{ "times 0, 1, 1", "Key 2 2 3", "Key 2 1 3", "increase" },
		{ "a time going back", "Key 3 3 3", "Key 3 0.5 3", "increase" },
		{ "a second channel's time differs", "Key 6 1 3", "Key 6 1.5 3", "differs from the first" },
		{ "a second channel's type differs", "Key 6 1 3", "Key 6 1 0", "differs from the first" },
		{ "a behaviours line without the post-behaviour", "  Behaviors 1 1\n}\nChannel 1", "  Behaviors 1\n}\nChannel 1", "behaviours" },
		{ "no closing brace", "}\nChannel 1", "Channel 1", "\"}\"" },
		{ "the file ends inside a channel", "  Key 8 3 3 0 0 0 0 0\n  Behaviors 1 1\n}\n", "  Key 8 3 3 0 0 0 0 0\n  Behaviors 1 1\n", "ends" },
		{ "a line over 255 characters", "Key 1 1 3 0 0 0 0 0", longKey, "longer" },
		{ "an empty file", good, "", "LWMO" },
	};
	for (const auto& test : cases)
	{
		SCOPED_TRACE(test.myName);
		std::string text = good;
		// Only the first match is replaced, so a search text that occurs in both channels carries
		// the line after it: "  4" followed by "Key 5" picks channel 1. A search text that matches
		// nothing would leave the file good, which the assertion catches.
		const std::size_t at = text.find(test.mySearch);
		ASSERT_NE(at, std::string::npos);
		text.replace(at, test.mySearch.size(), test.myReplacement);
		const std::string file = WriteMotionFile("bad.mot", text);

		LogCapture log;
		TVNO_SplinePath* path = TVNO_SplinePath::Load(file.c_str());
		EXPECT_EQ(path, nullptr);
		if (path)
			path->Release();
		EXPECT_EQ(log.CountContaining(file), 1);
		EXPECT_EQ(log.CountContaining(test.myReason), 1);
	}
}

// Names that differ in letter case and in '\' against '/' share one cached
// path; the last release frees it and empties the cache; private copies live
// beside it without touching it.
TEST(TVNO_SplinePath, AcquiredPathsAreSharedByNormalisedNameUntilTheLastRelease)
{
	const std::string text = MotionText({ { { "1 0 3 0 0 0 0 0", "2 1 3 0 0 0 0 0" } } });
	const std::string folder = TempFolder() + "/Cache";
	std::filesystem::create_directories(folder);
	const std::string name = folder + "/Shared.mot";
	std::ofstream(name, std::ios::binary) << text;
	std::string otherSpelling = folder + "\\SHARED.MOT";

	// The cache is shared by the whole process, so the counts below hold only if earlier tests
	// released everything they acquired.
	ASSERT_EQ(TVNO_SplinePath::GetCachedPathCount(), 0u);
	TVNO_SplinePath* first = TVNO_SplinePath::Acquire(name.c_str());
	ASSERT_NE(first, nullptr);
	EXPECT_EQ(first->GetReferenceCount(), 1);
	TVNO_SplinePath* second = TVNO_SplinePath::Acquire(otherSpelling.c_str());
	EXPECT_EQ(second, first);
	EXPECT_EQ(first->GetReferenceCount(), 2);
	EXPECT_EQ(TVNO_SplinePath::GetCachedPathCount(), 1u);

	// A private copy of the same file is its own path, and its release
	// leaves the cached one alone.
	TVNO_SplinePath* copy = TVNO_SplinePath::Load(name.c_str());
	ASSERT_NE(copy, nullptr);
	EXPECT_NE(copy, first);
	copy->Release();
	EXPECT_EQ(TVNO_SplinePath::GetCachedPathCount(), 1u);

	second->Release();
	EXPECT_EQ(first->GetReferenceCount(), 1);
	EXPECT_EQ(TVNO_SplinePath::GetCachedPathCount(), 1u);
	// The remaining reference keeps the path usable. Halfway between 1 at 0 s and 2 at 1 s, the
	// linear key gives 1.5.
	EXPECT_EQ(first->GetPosition(0.5f).x, 1.5f);
	first->Release();
	EXPECT_EQ(TVNO_SplinePath::GetCachedPathCount(), 0u);

	// After the last release the next acquire loads the file again.
	TVNO_SplinePath* again = TVNO_SplinePath::Acquire(otherSpelling.c_str());
	// With the cache empty, the file written as Shared.mot had to be opened through the upper-case
	// name with the backslash, so the other spelling works for the disk as well as for the key.
	ASSERT_NE(again, nullptr);
	EXPECT_EQ(again->GetReferenceCount(), 1);
	again->Release();
	EXPECT_EQ(TVNO_SplinePath::GetCachedPathCount(), 0u);
}

// A failed acquire returns null and leaves no entry, whether the file is missing, the name is null
// or the name is too long.
TEST(TVNO_SplinePath, AcquireRefusesMissingFilesAndOverlongNamesWithoutCachingThem)
{
	EXPECT_EQ(TVNO_SplinePath::Acquire((TempFolder() + "/missing.mot").c_str()), nullptr);
	EXPECT_EQ(TVNO_SplinePath::Acquire(nullptr), nullptr);

	// Cutting a long name to the key's length would let two files share a key.
	LogCapture log;
	// The letters alone are MAX_NAME_LENGTH long, so the folder and the extension put the name
	// over the limit whatever TempFolder returns.
	const std::string longName = TempFolder() + "/" + std::string(TVNO_SplinePath::MAX_NAME_LENGTH, 'a') + ".mot";
	EXPECT_EQ(TVNO_SplinePath::Acquire(longName.c_str()), nullptr);
	EXPECT_EQ(log.CountContaining("longer than 259"), 1);
	EXPECT_EQ(TVNO_SplinePath::GetCachedPathCount(), 0u);
}
