// Spline paths: the span shapes, looping and holding, building from keyframe
// records, the model-file block with its refusals, copies and the shared key
// registry, and the matrix of heading, pitch and bank against scipy.
#include "LogCapture.h"
#include "QC_Matrix44.h"
#include "QF_File.h"
#include "QR_MotionTable.h"
#include "QR_SplinePath.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace
{
	// A keyframe of channel 0 only (the other channels stay 0).
	QR_SplineKeyframe SplineKey(float aTime, float aValue, s32 aShape, std::vector<float> aParams = {})
	{
		QR_SplineKeyframe key;
		// The record is plain data, so zero bytes give value 0 in the other channels and 0 for
		// parameters that a caller leaves out.
		std::memset(&key, 0, sizeof(key));
		key.myTime = aTime;
		key.myValue[0] = aValue;
		key.myShape = aShape;
		float* fields[5] = {key.myP1, key.myP2, key.myP3, key.myP4, key.myP5};
		// Parameters in the key's own order: TCB and 2D Bezier from P1 on,
		// Hermite and Bezier tangents in P4 and P5.
		const u32 first = (aShape == QR_SPLINE_TCB || aShape == QR_SPLINE_BEZIER2D) ? 0 : 3;
		// The index first + i must stay below 5, so Hermite and Bezier keys take at most two
		// parameters. {0, 2} on a Hermite key puts the incoming tangent 0 in P4 and the outgoing
		// tangent 2 in P5.
		for (u32 i = 0; i < aParams.size(); ++i)
			fields[first + i][0] = aParams[i];
		return key;
	}

	// The destructor releases the keys, so an object must not be copied: both copies would hold
	// the same arrays and free them twice.
	struct SplineBuilt
	{
		QR_SplinePath myPath;
		explicit SplineBuilt(const std::vector<QR_SplineKeyframe>& aKeys, u32 aChannels = 1, bool aLoop = false)
		{
			EXPECT_TRUE(myPath.SetKeys(aKeys.data(), u32(aKeys.size()), aChannels));
			// The loop flag is set after SetKeys and in both directions, so a test does not depend
			// on what SetKeys leaves there.
			myPath.myLoop = aLoop ? 1 : 0;
		}
		~SplineBuilt() { myPath.FreeKeys(); }
		float At(float aTime) const
		{
			// Evaluate writes one float for each channel of the path, so the buffer has room for
			// nine even though channel 0 alone is returned.
			float values[QR_SplinePath::MAX_CHANNELS] = {};
			myPath.Evaluate(aTime, values);
			return values[0];
		}
	};

	// The bytes of a model file's path block.
	struct SplineBlock
	{
		std::string myBytes;
		bool myBigEndianFlag = false;
		// Shifts produce the bytes, so the result does not depend on the machine's own order: 2
		// becomes 2, 0, 0, 0 or, for a big-endian block, 0, 0, 0, 2.
		void Word(u32 aValue)
		{
			for (u32 i = 0; i < 4; ++i)
				myBytes.push_back(char(myBigEndianFlag ? aValue >> (24 - 8 * i) : aValue >> (8 * i)));
		}
		// A single float in the header passes through Word and so follows the block's byte order,
		// unlike the arrays written by Floats.
		void Float(float aValue)
		{
			u32 bits;
			std::memcpy(&bits, &aValue, 4);
			Word(bits);
		}
		void Floats(const std::vector<float>& aValues)
		{
			// As stored: the float arrays are never swapped.
			myBytes.append(reinterpret_cast<const char*>(aValues.data()), aValues.size() * 4);
		}
		// The bits are copied and not converted. Shape 3 is stored as the integer 3 in a float's
		// four bytes, which is a different pattern from 3.0f.
		static float Shape(s32 aShape)
		{
			float stored;
			std::memcpy(&stored, &aShape, 4);
			return stored;
		}
	};

	// A two-channel block: channel 0 animated over keys of no parameters,
	// channel 1 the constant 7.
	SplineBlock SplineLinearBlock(const std::vector<float>& aTimes, u32 aParams = 0)
	{
		// The header is six words, 24 bytes: time scale, a zero, channel count, animated mask,
		// parameter count and key count. The keys follow, then the constants.
		SplineBlock block;
		block.Float(0.5f);
		block.Word(0);
		block.Word(2);
		block.Word(1);
		block.Word(aParams);
		block.Word(u32(aTimes.size()));
		std::vector<float> keys;
		// A key is time, shape, value and the parameters, three floats when aParams is 0. The
		// values are 0, 10, 20 and so on, so a sample tells which span it came from.
		for (u32 i = 0; i < aTimes.size(); ++i)
		{
			keys.push_back(aTimes[i]);
			keys.push_back(SplineBlock::Shape(QR_SPLINE_LINEAR));
			keys.push_back(float(i) * 10.0f);
			for (u32 p = 0; p < aParams; ++p)
				keys.push_back(0.0f);
		}
		block.Floats(keys);
		// Channel 1 is not in the mask, so the constants are this one float.
		block.Floats({7.0f});
		return block;
	}

	// Members are destroyed in reverse order, so the file goes before the folder that contains it.
	struct SplineFile
	{
		TestTempFolder myFolder;
		QF_File myFile;
		bool Open(const SplineBlock& aBlock)
		{
			const std::string path = myFolder.File("path.bin");
			TestTempFolder::Write(path, aBlock.myBytes);
			return myFile.Open(path.c_str(), QF_File::MODE_READ | (aBlock.myBigEndianFlag ? QF_File::MODE_SWAPPED : 0u));
		}
	};
}

// No length is set for these paths, so myTime in seconds equals the normalised key time.
struct SplineShapeCase
{
	const char* myName;
	std::vector<QR_SplineKeyframe> myKeys;
	float myTime;
	float myExpected;
};

// A span takes its shape from the key at its end: in the stepped case the first key is linear, yet
// the value stays 0 until the second. With flat tangents the Hermite blend is 3u^2 - 2u^3, so u =
// 0.25 gives 0.1875 - 0.03125 = 0.15625.
TEST(QR_SplinePath, SpanShapesGiveTheirValuesInsideTheSpan)
{
	const SplineShapeCase cases[] = {
		{"linear", {SplineKey(0, 0, 3), SplineKey(1, 10, 3)}, 0.25f, 2.5f},
		{"stepped holds the earlier value up to the key", {SplineKey(0, 0, 3), SplineKey(1, 10, 4)}, 0.99f, 0.0f},
		// Zero tension, continuity and bias: out tangent of the first key d = 1,
		// in tangent of the middle key (1 (0 - 1) + 1 (1)) (0.5 / 1) = 0.
		{"TCB", {SplineKey(0, 0, 0), SplineKey(0.5f, 1, 0), SplineKey(1, 0, 0)}, 0.25f, 0.625f},
		// Tension 1 flattens both tangents: plain Hermite blend of the values.
		{"TCB with tension 1", {SplineKey(0, 0, 0, {1, 0, 0}), SplineKey(1, 1, 0, {1, 0, 0})}, 0.25f, 0.15625f},
		// Outgoing tangent 2, incoming 0 at u = 0.5: 0.5 + 0.125 * 2.
		{"Hermite", {SplineKey(0, 0, 1, {0, 2}), SplineKey(1, 1, 1, {0, 0})}, 0.5f, 0.75f},
		{"Bezier as Hermite", {SplineKey(0, 0, 2, {0, 2}), SplineKey(1, 1, 2, {0, 0})}, 0.5f, 0.75f},
		// After a key of another shape the first inner control time is one
		// third into the span; the incoming offset of -1/3 s makes x(s) = s,
		// the value controls 0, 0, 1, 1: y = 3 s^2 (1 - s) + s^3.
		{"2D Bezier after a linear key",
			{SplineKey(0, 0, 3), SplineKey(1, 1, 5, {-1.0f / 3.0f, 0, 0, 0})}, 0.25f, 0.15625f},
		// After a shape-5 key whose outgoing time offset is 0 the first inner
		// control time is the span's start: controls x 0, 0, 2/3, 1 and y 0,
		// 0, 1, 1; x(s) = 0.5 at s = 0.596968 (scipy's brentq), y there
		// 3 s^2 - 2 s^3.
		{"2D Bezier after a 2D Bezier key with no outgoing time",
			{SplineKey(0, 0, 5, {0, 0, 0, 0}), SplineKey(1, 1, 5, {-1.0f / 3.0f, 0, 0, 0})}, 0.5f, 0.643629f},
		// A shape-5 key before a Hermite span with no outgoing time offset: its
		// tangent is the value offset x span length x 100000 = 1: 0.5 + 0.125.
		{"Hermite after a 2D Bezier key", {SplineKey(0, 0, 5, {0, 0, 0, 1e-5f}), SplineKey(1, 1, 1)}, 0.5f, 0.625f},
	};
	for (const SplineShapeCase& test : cases)
	{
		SplineBuilt built(test.myKeys);
		EXPECT_NEAR(built.At(test.myTime), test.myExpected, 2e-4f) << test.myName;
	}
}

TEST(QR_SplinePath, SecondBezierControlTimeComesFromTheOutgoingOffsetOfA2DBezierKey)
{
	// Controls x 0, 0.5, 0.5, 1 with values 0, 0, 1, 1: at s = 0.5 both cubics
	// give 0.5, and the curve is symmetric about that point.
	SplineBuilt built({SplineKey(0, 0, 5, {0, 0, 0.5f, 0}), SplineKey(1, 1, 5, {-0.5f, 0, 0, 0})});
	// The first key's third parameter, 0.5, puts one inner control time at 0 + 0.5, and the second
	// key's first, -0.5, puts the other at 1 - 0.5.
	EXPECT_NEAR(built.At(0.5f), 0.5f, 1e-4f);
	// Points equally far from the middle must add up to 1, which tests the curve away from its
	// centre without solving the cubic by hand.
	EXPECT_NEAR(built.At(0.2f) + built.At(0.8f), 1.0f, 2e-4f);
}

struct SplineTimeCase
{
	const char* myName;
	bool myLoopFlag;
	float myTime;
	float myExpected;
};

TEST(QR_SplinePath, TimesOutsideTheMotionHoldOrWrap)
{
	// Two seconds long: 0 at the start, 10 at 1 s, 20 at the end.
	const std::vector<QR_SplineKeyframe> keys = {SplineKey(0, 0, 3), SplineKey(0.5f, 10, 3), SplineKey(1, 20, 3)};
	const SplineTimeCase cases[] = {
		{"end without loop holds the last key", false, 2.0f, 20.0f},
		{"end with loop wraps to the first key", true, 2.0f, 0.0f},
		{"past the end with loop wraps", true, 2.5f, 5.0f},
		{"past the end without loop", false, 9.0f, 20.0f},
		{"negative time without loop", false, -1.0f, 0.0f},
		{"negative time with loop", true, -1.0f, 0.0f},
		{"inside", false, 1.5f, 15.0f},
	};
	// The length of 2 s halves each time before the keys are searched. With the loop, 2.5 s
	// becomes 1.25 and wraps to 0.25, the middle of the first span, hence 5. Negative time gives
	// the first key even with the loop; wrapping backwards from -1 s would have given 10.
	for (const SplineTimeCase& test : cases)
	{
		SplineBuilt built(keys, 1, test.myLoopFlag);
		built.myPath.SetLength(2.0f);
		EXPECT_FLOAT_EQ(built.At(test.myTime), test.myExpected) << test.myName;
	}
}

// The key values are the squares of their index, so each span has its own slope and midpoint, and
// a search that lands one span off gives a wrong value. Span 3 runs from 9 to 16 and must give
// 12.5.
TEST(QR_SplinePath, HalvingSearchFindsTheSpanOfLongMotions)
{
	std::vector<QR_SplineKeyframe> keys;
	const u32 count = 37;
	for (u32 i = 0; i < count; ++i)
		keys.push_back(SplineKey(float(i) / float(count - 1), float(i * i), 3));
	SplineBuilt built(keys);
	// There is one span fewer than keys, 36 for 37, so the loop stops before the last key.
	for (u32 i = 0; i + 1 < count; ++i)
	{
		const float time = (float(i) + 0.5f) / float(count - 1);
		EXPECT_NEAR(built.At(time), (float(i * i) + float((i + 1) * (i + 1))) / 2, 1e-3f) << "span " << i;
	}
}

TEST(QR_SplinePath, EqualKeyTimesHoldInsteadOfDividingByZero)
{
	// A jump at 0.5: keys at equal times in every shape whose tangents look
	// at the neighbouring key times.
	for (s32 shape : {0, 1, 3, 5})
	{
		// Three keys share the time 0.5, which makes two spans of no length. A tangent scaled by
		// such a span, or a position within it, would be a division by zero.
		SplineBuilt built({SplineKey(0, 0, shape), SplineKey(0.5f, 1, shape), SplineKey(0.5f, 5, shape),
			SplineKey(0.5f, 6, shape), SplineKey(1, 8, shape)});
		for (float time : {0.0f, 0.25f, 0.4999f, 0.5f, 0.75f, 0.999f})
			EXPECT_TRUE(std::isfinite(built.At(time))) << "shape " << shape << " at " << time;
		// At the shared time the last of the equal keys counts: 6, and not 1 or 5.
		EXPECT_NEAR(built.At(0.5f), 6.0f, 1e-4f) << "shape " << shape;
	}
}

struct SplineRefusedKeysCase
{
	const char* myName;
	std::vector<QR_SplineKeyframe> myKeys;
	u32 myChannels;
};

TEST(QR_SplinePath, SetKeysRefusesRecordsThatMakeNoPath)
{
	const SplineRefusedKeysCase cases[] = {
		{"no records", {}, 1},
		{"ten channels", {SplineKey(0, 0, 3), SplineKey(1, 1, 3)}, 10},
		{"no channel", {SplineKey(0, 0, 3), SplineKey(1, 1, 3)}, 0},
		{"times going back", {SplineKey(0.5f, 0, 3), SplineKey(0.2f, 1, 3), SplineKey(1, 2, 3)}, 1},
		{"a NaN time", {SplineKey(0, 0, 3), SplineKey(std::nanf(""), 1, 3), SplineKey(1, 2, 3)}, 1},
	};
	for (const SplineRefusedKeysCase& test : cases)
	{
		LogCapture log;
		QR_SplinePath path;
		EXPECT_FALSE(path.SetKeys(test.myKeys.data(), u32(test.myKeys.size()), test.myChannels)) << test.myName;
		// A refused path holds no arrays, which is why it can go out of scope here without
		// FreeKeys.
		EXPECT_EQ(path.myKeys, nullptr) << test.myName;
		EXPECT_EQ(path.myConstants, nullptr) << test.myName;
		EXPECT_FALSE(log.Lines().empty()) << test.myName;
	}
}

TEST(QR_SplinePath, SetKeysKeepsUnchangingChannelsAsConstants)
{
	// The two keys differ in shape on purpose: the parameter count is one number for the whole
	// path, so the TCB key's three apply to the linear key as well.
	std::vector<QR_SplineKeyframe> keys = {SplineKey(0, 1, 0, {0.5f, 0, 0}), SplineKey(1, 3, 3)};
	for (QR_SplineKeyframe& key : keys)
	{
		key.myValue[1] = 4.0f;
		key.myValue[6] = key.myValue[7] = key.myValue[8] = 2.0f;
	}
	keys[1].myValue[2] = 9.0f;
	SplineBuilt built(keys, 9);
	const QR_SplinePath& path = built.myPath;
	// Bit 0 and bit 2 are set, 1 + 4 = 5. The equal scale values of 2 do not count as animated
	// although they differ from 1.
	EXPECT_EQ(path.myAnimatedMask, 0x5) << "channels 0 and 2 change";
	EXPECT_EQ(path.myNumParams, 3) << "TCB needs three";
	// Two animated channels take a value and three parameters each, and the time and shape add two
	// more floats: 10.
	EXPECT_EQ(path.myKeyStride, 2u * 4u + 2u);
	// The floats before it are the time, the shape and the value of channel 0.
	EXPECT_FLOAT_EQ(path.myKeys[3], 0.5f) << "tension of channel 0 in the first key";
	EXPECT_FLOAT_EQ(path.myKeys[path.myKeyStride], 1.0f);
	// The constants are packed in channel order without the animated ones, so these seven belong
	// to channels 1, 3, 4, 5, 6, 7 and 8. An index into myConstants is therefore not a channel
	// number.
	const float constants[7] = {4, 0, 0, 0, 2, 2, 2};
	for (u32 i = 0; i < 7; ++i)
		EXPECT_FLOAT_EQ(path.myConstants[i], constants[i]) << i;
	float values[9];
	// The result weaves both stores together again: channels 0 and 2 from the last key, the others
	// from the constants.
	path.Evaluate(1.0f, values);
	const float expected[9] = {3, 4, 9, 0, 0, 0, 2, 2, 2};
	for (u32 i = 0; i < 9; ++i)
		EXPECT_FLOAT_EQ(values[i], expected[i]) << i;

	// Two records of equal value leave nothing to animate, so the path shrinks to one key without
	// an array even though the records are TCB.
	SplineBuilt still({SplineKey(0, 5, 0), SplineKey(1, 5, 0)}, 1);
	EXPECT_EQ(still.myPath.myKeys, nullptr);
	EXPECT_EQ(still.myPath.myNumKeys, 1u);
	EXPECT_FLOAT_EQ(still.At(0.5f), 5.0f);
	// Nine floats are needed although the path has one channel, because without a key array the
	// whole rest pose is written.
	float start[9];
	still.myPath.GetStartValues(start);
	EXPECT_FLOAT_EQ(start[0], 0.0f) << "no key array: the rest pose, whatever the constants";
	EXPECT_FLOAT_EQ(start[6], 1.0f);
}

TEST(QR_SplinePath, TwoPoseMotionAndResetGiveTheirMatrices)
{
	QR_SplinePose poses[2] = {{0, {0, 0, 0}, 0, 0, 0}, {4.0f, {8, 4, 0}, 1.0f, 0, 0}};
	QR_SplinePath path;
	path.SetTwoPoseLinear(poses);
	float values[6];
	// The second pose's time, 4 s, is the length, so 2 s is half-way: x is 4 of 8 and the heading
	// 0.5 of 1.
	path.Evaluate(2.0f, values);
	EXPECT_FLOAT_EQ(values[0], 4.0f);
	EXPECT_FLOAT_EQ(values[1], 2.0f);
	EXPECT_FLOAT_EQ(values[3], 0.5f);
	EXPECT_FLOAT_EQ(path.GetStartTime(), 0.0f);

	path.FreeKeys();
	path.Reset();
	QC_Matrix44 matrix;
	// The matrix starts with a position that is wrong on purpose, so the comparison shows that
	// GetMatrix writes the zero position and does not leave it out.
	matrix.m[3][0] = 5.0f;
	path.GetMatrix(3.0f, matrix);
	EXPECT_EQ(matrix, QC_Matrix44()) << "a reset path stands still at the origin";
	// Reset makes a new path of six constant channels, which are kept in myConstants, so the path
	// has to be freed a second time.
	path.FreeKeys();
}

TEST(QR_SplinePath, MatrixOfHeadingPitchAndBankMatchesScipy)
{
	const std::vector<QR_MotionTableRow> rows = QR_ReadMotionTable("euler");
	ASSERT_GE(rows.size(), 5u) << TVN_MOTION_TABLE;
	for (const QR_MotionTableRow& row : rows)
	{
		for (bool scaledFlag : {false, true})
		{
			// A table row is the three angles followed by nine matrix elements. The scales 2, 3
			// and 4 are all different, so scaling the columns in place of the rows would be
			// noticed.
			const float values[9] = {1, 2, 3, float(row.myNumbers[0]), float(row.myNumbers[1]), float(row.myNumbers[2]), 2, 3, 4};
			QC_Matrix44 matrix;
			matrix.m[0][3] = 7.0f;
			QR_SplinePath::BuildMatrix(values, scaledFlag, matrix);
			for (u32 r = 0; r < 3; ++r)
				for (u32 c = 0; c < 3; ++c)
					EXPECT_NEAR(matrix.m[r][c], row.myNumbers[3 + r * 3 + c] * (scaledFlag ? values[6 + r] : 1.0f), 1e-5)
						<< "hpb " << values[3] << " " << values[4] << " " << values[5] << " element " << r << c;
			EXPECT_FLOAT_EQ(matrix.m[3][2], 3.0f);
			EXPECT_FLOAT_EQ(matrix.m[0][3], 7.0f) << "the fourth column stays the caller's";
		}
	}
}

TEST(QR_SplinePath, ReadTakesTheBlockInEitherByteOrder)
{
	for (bool bigEndianFlag : {false, true})
	{
		// This block is written before its flag is set, so its header is little-endian in both
		// rounds. Only its arrays are used below.
		SplineBlock block = SplineLinearBlock({0.0f, 0.5f, 0.9f});
		block.myBigEndianFlag = bigEndianFlag;
		SplineBlock swapped;
		swapped.myBigEndianFlag = bigEndianFlag;
		// Rewrite the header words in the wanted order; the arrays stay as stored.
		swapped.Float(0.5f);
		for (u32 word : {0u, 2u, 1u, 0u, 3u})
			swapped.Word(word);
		// Skipping 24 bytes drops the six header words and keeps the keys and the constant, which
		// have the same bytes in both kinds of file.
		swapped.myBytes += block.myBytes.substr(24);
		SplineFile file;
		ASSERT_TRUE(file.Open(swapped));
		QR_SplinePath path;
		ASSERT_TRUE(path.Read(file.myFile)) << "big-endian " << bigEndianFlag;
		EXPECT_FLOAT_EQ(path.myTimeScale, 0.5f);
		EXPECT_EQ(path.myLoop, 0);
		// The file's last key is at 0.9. Only that key is moved to 1; the middle one stays at 0.5.
		EXPECT_FLOAT_EQ(path.myKeys[2 * path.myKeyStride], 1.0f) << "the last key's time becomes 1";
		float values[2];
		// 1 s at a time scale of 0.5 is exactly the middle key, so the value is 10. Had the times
		// been stretched by 1 / 0.9, that key would lie at 0.556 and the value would be 9.
		path.Evaluate(1.0f, values);
		EXPECT_FLOAT_EQ(values[0], 10.0f);
		EXPECT_FLOAT_EQ(values[1], 7.0f);
		// Read must stop exactly behind the constants, so that whatever follows the block in a
		// model file can be read next.
		EXPECT_EQ(file.myFile.GetPosition(), file.myFile.GetSize());
		path.FreeKeys();
	}
}

TEST(QR_SplinePath, ReadWithOneParameterTurnsCurvedKeysLinear)
{
	SplineBlock block;
	block.Float(1.0f);
	for (u32 word : {0u, 1u, 1u, 1u, 2u})
		block.Word(word);
	// Each key is time, shape, value and one parameter. One is too few for TCB, which needs three,
	// or for Hermite, which needs two. The only channel is animated, so no constants follow.
	block.Floats({0.0f, SplineBlock::Shape(QR_SPLINE_TCB), 0.0f, 0.9f, 1.0f, SplineBlock::Shape(QR_SPLINE_HERMITE), 10.0f, 0.9f});
	SplineFile file;
	ASSERT_TRUE(file.Open(block));
	QR_SplinePath path;
	ASSERT_TRUE(path.Read(file.myFile));
	float value;
	path.Evaluate(0.25f, &value);
	// A straight line gives a quarter of 10. A curve with flat tangents would give 1.5625 here.
	EXPECT_FLOAT_EQ(value, 2.5f);
	path.FreeKeys();
}

struct SplineRefusedBlockCase
{
	const char* myName;
	SplineBlock myBlock;
};

TEST(QR_SplinePath, ReadRefusesDamagedBlocks)
{
	// The lambda writes the same six header words as SplineLinearBlock but nothing after them, so
	// a case can set each count freely.
	auto header = [](u32 aChannels, u32 aMask, u32 aParams, u32 aKeys) {
		SplineBlock block;
		block.Float(1.0f);
		for (u32 word : {0u, aChannels, aMask, aParams, aKeys})
			block.Word(word);
		return block;
	};
	SplineBlock truncated = SplineLinearBlock({0.0f, 1.0f});
	truncated.myBytes.resize(truncated.myBytes.size() - 2);
	// A key here has three floats, so this count asks for 12 bytes times 2^30. In 32 bits that
	// product wraps to 0, so a size check done in 32 bits would let it pass.
	SplineBlock tooManyKeys = header(1, 1, 0, 0x40000000);
	tooManyKeys.Floats({0, 0, 0});
	const SplineRefusedBlockCase cases[] = {
		{"empty", SplineBlock()},
		{"header cut short", [] { SplineBlock b; b.Float(1.0f); b.Word(0); return b; }()},
		{"ten channels", header(10, 0, 0, 1)},
		{"no channel", header(0, 0, 0, 1)},
		{"mask past the channels", header(2, 4, 0, 2)},
		{"five parameters", header(1, 1, 5, 2)},
		{"animated channel with no keys", header(1, 1, 0, 0)},
		{"animated channel with one key", header(1, 1, 0, 1)},
		{"static path with several keys", header(1, 0, 0, 3)},
		{"key array cut short", truncated},
		{"more keys than bytes", tooManyKeys},
		{"times going back", SplineLinearBlock({0.0f, 0.8f, 0.3f, 1.0f})},
		{"a NaN time", SplineLinearBlock({0.0f, std::nanf(""), 1.0f})},
	};
	for (const SplineRefusedBlockCase& test : cases)
	{
		LogCapture log;
		SplineFile file;
		ASSERT_TRUE(file.Open(test.myBlock)) << test.myName;
		QR_SplinePath path;
		EXPECT_FALSE(path.Read(file.myFile)) << test.myName;
		// As with SetKeys, a failed Read must leave no arrays behind, even when it fails after the
		// header was accepted.
		EXPECT_EQ(path.myKeys, nullptr) << test.myName;
		EXPECT_EQ(path.myConstants, nullptr) << test.myName;
		EXPECT_FALSE(log.Lines().empty()) << test.myName;
	}
}

TEST(QR_SplinePath, IdenticalKeyArraysAreSharedWhileSharingIsOn)
{
	// 16 keys of 3 floats: 48 floats, above the sharing threshold.
	std::vector<float> times;
	for (u32 i = 0; i < 16; ++i)
		times.push_back(float(i) / 15.0f);
	const SplineBlock block = SplineLinearBlock(times);
	const u32 keyBytes = 16 * 3 * 4;
	// The registry serves the whole process and may hold blocks of other tests, so the counts
	// below are compared with this one and not with zero.
	const u32 blocksBefore = QR_SplinePath::GetSharedBlockCount();

	for (bool shareFlag : {true, false})
	{
		// The switch is process-wide too. The second round leaves it off, which is why it is
		// turned on again after the loop.
		QR_SplinePath::ourShareKeyData = shareFlag;
		const s32 memoryBefore = QR_SplinePath::ourMemoryUsed.load();
		SplineFile first;
		SplineFile second;
		ASSERT_TRUE(first.Open(block) && second.Open(block));
		QR_SplinePath a;
		QR_SplinePath b;
		ASSERT_TRUE(a.Read(first.myFile) && b.Read(second.myFile));
		EXPECT_EQ(a.myKeys == b.myKeys, shareFlag) << "sharing " << shareFlag;
		// Each path counts 36 bytes and each key array held counts 192. Shared, that is 72 + 192 =
		// 264; unshared, 72 + 384 = 456. The constants are not in the sum.
		EXPECT_EQ(QR_SplinePath::ourMemoryUsed.load() - memoryBefore, s32(2 * 36 + (shareFlag ? 1 : 2) * keyBytes));
		EXPECT_EQ(QR_SplinePath::GetSharedBlockCount(), blocksBefore + (shareFlag ? 1 : 0));

		QR_SplinePath copy;
		copy.Clone(a);
		// Cloning follows the source: a shared array gets one more reference, an unshared one is
		// copied. The constants are copied in both rounds.
		EXPECT_EQ(copy.myKeys == a.myKeys, shareFlag);
		EXPECT_NE(copy.myConstants, a.myConstants);
		float values[2];
		// The time scale of 0.5 turns this into 14.5 / 15, the middle of the last span, between
		// 140 and 150.
		copy.Evaluate(2.0f * 14.5f / 15.0f, values);
		EXPECT_FLOAT_EQ(values[0], 145.0f);
		a.FreeKeys();
		b.FreeKeys();
		// In the sharing round three paths held the block, and the one reference left after two
		// releases must keep it alive.
		EXPECT_EQ(QR_SplinePath::GetSharedBlockCount(), blocksBefore + (shareFlag ? 1 : 0)) << "the copy holds it";
		copy.FreeKeys();
		EXPECT_EQ(QR_SplinePath::GetSharedBlockCount(), blocksBefore);
	}
	QR_SplinePath::ourShareKeyData = true;
}

TEST(QR_SplinePath, CloneOfUnregisteredSharedKeysLogsAndEvaluatesToTheRestPose)
{
	// Two keys of three floats each: time, shape and value, running from 1 to 2. The array is
	// local and was never registered, so Clone cannot get a reference on it although the flag says
	// it is shared.
	float keys[6] = {0, SplineBlock::Shape(3), 1, 1, SplineBlock::Shape(3), 2};
	QR_SplinePath source;
	source.myNumChannels = 1;
	source.myAnimatedMask = 1;
	source.myKeyStride = 3;
	source.myNumKeys = 2;
	// The source borrows a local array, so FreeKeys is not called on it.
	source.myKeys = keys;
	source.myFlags = QR_SplinePath::FLAG_SHARED_KEYS;
	LogCapture log;
	QR_SplinePath copy;
	copy.Clone(source);
	EXPECT_EQ(copy.myKeys, nullptr);
	EXPECT_EQ(copy.myNumKeys, 0u);
	EXPECT_TRUE(log.Contains("SERIOUS ERROR IN QR_SplinePath::Clone()"));
	// The start value 5 shows that Evaluate does write its output. The source itself would give
	// 1.5 here, while a path without keys gives the rest pose, 0 for channel 0.
	float value = 5.0f;
	copy.Evaluate(0.5f, &value);
	EXPECT_FLOAT_EQ(value, 0.0f);
	copy.FreeKeys();
}
