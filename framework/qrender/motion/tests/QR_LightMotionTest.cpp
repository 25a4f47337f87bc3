// Lights along their motion envelopes: position and direction from a
// position path, a projector's rotation from heading, pitch and bank (or from
// its spin without a path), colour and range from their paths.
#include "QC_Matrix44.h"
#include "QR_Light.h"
#include "QR_SplinePath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace
{
	// A linear path of aChannels channels from aFrom to aTo over aSeconds.
	QR_SplinePath* LightLinearPath(u32 aChannels, const std::vector<float>& aFrom, const std::vector<float>& aTo,
		float aSeconds)
	{
		// SetKeys expects normalised time, so the two records sit at 0 and 1 whatever aSeconds is.
		// Both vectors must hold at least aChannels values, because the loop indexes them
		// unchecked.
		QR_SplineKeyframe keys[2];
		// Zeroing also gives keys[0] its time of 0 and clears the shape parameters, so just the
		// values, the shapes and the last time remain to be filled in.
		std::memset(keys, 0, sizeof(keys));
		for (u32 c = 0; c < aChannels; ++c)
		{
			keys[0].myValue[c] = aFrom[c];
			keys[1].myValue[c] = aTo[c];
		}
		keys[0].myShape = keys[1].myShape = QR_SPLINE_LINEAR;
		keys[1].myTime = 1.0f;
		auto* path = new QR_SplinePath();
		EXPECT_TRUE(path->SetKeys(keys, 2, aChannels));
		// The length goes in after SetKeys, which leaves the time scale to its caller. For 2
		// seconds the scale is 0.5, so Evaluate at 1 s samples the middle of the span.
		path->SetLength(aSeconds);
		return path;
	}

	// The path holds its keys and constants until FreeKeys is called, so that has to come before
	// the delete. A null path is accepted, and the caller's pointer is cleared so that it cannot
	// be used again.
	void LightFreePath(QR_SplinePath*& aPath)
	{
		if (aPath)
			aPath->FreeKeys();
		delete aPath;
		aPath = nullptr;
	}

	// The rotation rows that heading, pitch and bank give a path's matrix.
	QC_Matrix44 LightRotation(float aHeading, float aPitch, float aBank)
	{
		const float values[6] = {0.0f, 0.0f, 0.0f, aHeading, aPitch, aBank};
		QC_Matrix44 matrix;
		QR_SplinePath::BuildMatrix(values, false, matrix);
		return matrix;
	}
}

TEST(QR_LightMotion, LightsFollowTheirPositionColourAndRangePaths)
{
	struct Case
	{
		std::string myName;
		s32 myType;
		// Position path: channels, start and end values (none: 0 channels).
		u32 myPositionChannels;
		std::vector<float> myPositionFrom, myPositionTo;
		bool myColorPathFlag;
		bool myRangePathFlag;
		float mySpin;
		float myTime;
		float myPosition[3];
		float myDirection[3];
		float myColor[3];
		float myRange;
		// Expected rotation: heading, pitch, bank (a projector's).
		float myRotation[3];
	};
	// The paths in the table end at twice these angles. Sampled at 1 s of 2 s, they give h, p and
	// b themselves.
	const float h = 0.6f, p = -0.3f, b = 0.4f;
	// Path values are start + (end - start) * time / length. At 1.5 s of 2 s, x is 10 * 0.75 =
	// 7.5; the range at 0.5 s of 2 s is 2 + 8 * 0.25 = 4. The spin case turns the heading by 0.25
	// * 2 s = 0.5. Point lights expect an unturned rotation even when their path carries angles.
	const Case cases[] = {
		{"six channels move a point light and turn its direction", QR_LIGHT_POINT, 6, {0, 0, 0, 0, 0, 0},
			{10, 4, -2, 2 * h, 2 * p, 2 * b}, false, false, 0.0f, 1.0f, {5, 2, -1},
			{std::cos(p) * std::sin(h), -std::sin(p), std::cos(p) * std::cos(h)}, {0.2f, 0.3f, 0.4f}, 8.0f,
			{0, 0, 0}},
		{"three channels move it and keep its direction", QR_LIGHT_POINT, 3, {0, 0, 0}, {10, 4, -2}, false, false,
			0.0f, 1.5f, {7.5f, 3, -1.5f}, {0, 0, 1}, {0.2f, 0.3f, 0.4f}, 8.0f, {0, 0, 0}},
		{"a projector takes heading, pitch and bank as its rotation", QR_LIGHT_PROJECTOR, 6, {0, 0, 0, 0, 0, 0},
			{10, 4, -2, 2 * h, 2 * p, 2 * b}, false, false, 0.0f, 1.0f, {5, 2, -1},
			{std::cos(p) * std::sin(h), -std::sin(p), std::cos(p) * std::cos(h)}, {0.2f, 0.3f, 0.4f}, 8.0f,
			{h, p, b}},
		{"a projector without a path turns by its spin", QR_LIGHT_PROJECTOR, 0, {}, {}, false, false, 0.25f, 2.0f,
			{1, 2, 3}, {0, 0, 1}, {0.2f, 0.3f, 0.4f}, 8.0f, {0.5f, 0, 0}},
		{"colour and range follow their paths", QR_LIGHT_POINT, 0, {}, {}, true, true, 0.0f, 0.5f, {1, 2, 3},
			{0, 0, 1}, {0.5f, 0.25f, 0.125f}, 4.0f, {0, 0, 0}},
		{"a light without paths stays", QR_LIGHT_POINT, 0, {}, {}, false, false, 0.0f, 3.0f, {1, 2, 3}, {0, 0, 1},
			{0.2f, 0.3f, 0.4f}, 8.0f, {0, 0, 0}},
	};
	for (const Case& c : cases)
	{
		QR_Light light;
		light.myType = c.myType;
		// These start values differ from what the paths give at the tested times, so a path that
		// is not applied shows up, and a light without paths must still have them afterwards.
		light.myPosition[0] = 1.0f, light.myPosition[1] = 2.0f, light.myPosition[2] = 3.0f;
		light.myColor[0] = 0.2f, light.myColor[1] = 0.3f, light.myColor[2] = 0.4f;
		light.myRange = 8.0f;
		light.mySpin = c.mySpin;
		if (c.myPositionChannels)
			light.myPositionPath = LightLinearPath(c.myPositionChannels, c.myPositionFrom, c.myPositionTo, 2.0f);
		if (c.myColorPathFlag)
			light.myColorPath = LightLinearPath(3, {0, 0, 0}, {1, 0.5f, 0.25f}, 1.0f);
		if (c.myRangePathFlag)
			light.myRangePath = LightLinearPath(1, {2}, {10}, 2.0f);

		light.Animate(c.myTime);

		for (s32 i = 0; i < 3; ++i)
		{
			EXPECT_NEAR(light.myPosition[i], c.myPosition[i], 1e-5f) << c.myName << " position " << i;
			EXPECT_NEAR(light.myDirection[i], c.myDirection[i], 1e-5f) << c.myName << " direction " << i;
			EXPECT_NEAR(light.myColor[i], c.myColor[i], 1e-5f) << c.myName << " colour " << i;
		}
		EXPECT_NEAR(light.myRange, c.myRange, 1e-5f) << c.myName;
		// The light keeps its rotation as a matrix, so the expected angles are turned into one by
		// the same BuildMatrix that the paths use.
		const QC_Matrix44 rotation = LightRotation(c.myRotation[0], c.myRotation[1], c.myRotation[2]);
		for (s32 r = 0; r < 3; ++r)
			for (s32 col = 0; col < 3; ++col)
				EXPECT_NEAR(light.myRotation.m[r][col], rotation.m[r][col], 1e-5f) << c.myName << " rotation " << r << col;
		LightFreePath(light.myPositionPath);
		LightFreePath(light.myColorPath);
		LightFreePath(light.myRangePath);
	}
}
