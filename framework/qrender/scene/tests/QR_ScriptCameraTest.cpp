// The script camera's motion against numpy's integration of the same rules
// over 5 s at a fixed frame step (tools/fixtures/script_camera_reference.py),
// the seeded shake, and the poses that must stay finite and bounded.
#include "QR_Camera.h"
#include "QR_ScriptCamera.h"

#include "QC_Random.h"
#include "QI_Time.h"

#include "QC_TaggedTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{
	struct ScriptCamSample
	{
		s32 myFrame = 0;
		// Position x, y, z, offset x, y, z, pitch, heading, field of view, bank. The test's list
		// of actual values uses the same order, and its tolerance depends on the first six being
		// lengths.
		double myValues[10] = {};
	};

	struct ScriptCamCommand
	{
		std::string myName;
		std::vector<float> myArgs;
	};

	struct ScriptCamCase
	{
		std::string myName;
		float myFrameTime = 0.0f;
		s32 myFrames = 0;
		bool myDefaultTypeFlag = true;
		// Read only when the default flag is false; the order is that of the field pointers in the
		// motion test.
		float myType[11] = {};
		// Position x, y, z, then pitch, heading and field of view.
		float myStart[6] = {};
		std::vector<ScriptCamCommand> myCommands;
		std::vector<ScriptCamSample> mySamples;
	};

	std::vector<ScriptCamCase> ScriptCamLoadTable()
	{
		return QC_ReadTaggedTable<ScriptCamCase>(TVN_SCRIPT_CAMERA_TABLE, "case", &ScriptCamCase::myName,
			[](ScriptCamCase& anEntry, const std::string& aTag, std::istringstream& aLine) {
				if (aTag == "frame")
					aLine >> anEntry.myFrameTime >> anEntry.myFrames;
				else if (aTag == "type")
				{
					// The first word is either "default" or already the first of the eleven
					// numbers, so it is read as text and converted afterwards; the other ten
					// follow from index 1.
					std::string first;
					aLine >> first;
					anEntry.myDefaultTypeFlag = first == "default";
					if (!anEntry.myDefaultTypeFlag)
					{
						anEntry.myType[0] = std::stof(first);
						QC_ReadTableValues(aLine, anEntry.myType + 1, 10);
					}
				}
				else if (aTag == "start")
					QC_ReadTableValues(aLine, anEntry.myStart, 6);
				else if (aTag == "command")
				{
					ScriptCamCommand command;
					aLine >> command.myName;
					float value;
					// Reads to the end of the line because the commands differ in length: ZoomTo
					// uses one number, VelocityImpulse four.
					while (aLine >> value)
						command.myArgs.push_back(value);
					anEntry.myCommands.push_back(command);
				}
				else if (aTag == "sample")
				{
					ScriptCamSample sample;
					aLine >> sample.myFrame;
					QC_ReadTableValues(aLine, sample.myValues, 10);
					anEntry.mySamples.push_back(sample);
				}
			});
	}

	// The game clock the camera reads, driven by the test.
	class ScriptCamClock
	{
	public:
		// The clock is static state, so it is zeroed both here and in the destructor: a test
		// starts at time 0 whatever ran before it and leaves nothing behind for the next one.
		ScriptCamClock()
		{
			QI_Time::ourCurrentTime = 0.0f;
			QI_Time::ourElapsedTime = 0.0f;
		}
		~ScriptCamClock()
		{
			QI_Time::ourCurrentTime = 0.0f;
			QI_Time::ourElapsedTime = 0.0f;
		}
		void Step(QR_ScriptCamera& aCamera, float aFrameTime)
		{
			// Both times are set before Update, because the camera reads them from the clock and
			// gets no step as an argument.
			QI_Time::ourElapsedTime = aFrameTime;
			QI_Time::ourCurrentTime = QI_Time::ourCurrentTime.load() + aFrameTime;
			EXPECT_TRUE(aCamera.Update());
		}
	};

	// Maps a table command to the camera call of the same name. The line must carry as many
	// numbers as its branch uses; an unknown name fails the test instead of being passed over.
	void ScriptCamRun(QR_ScriptCamera& aCamera, const ScriptCamCommand& aCommand)
	{
		const std::vector<float>& a = aCommand.myArgs;
		if (aCommand.myName == "GoToPosition")
			aCamera.GoToPosition(a[0], a[1], a[2]);
		else if (aCommand.myName == "LookAtPosition")
			aCamera.LookAtPosition(a[0], a[1], a[2]);
		else if (aCommand.myName == "LookAngle")
			aCamera.LookAngle(a[0], a[1], a[2]);
		else if (aCommand.myName == "ZoomTo")
			aCamera.ZoomTo(a[0]);
		else if (aCommand.myName == "SetLookAway")
			aCamera.SetLookAway(a[0] != 0.0f);
		else if (aCommand.myName == "VelocityImpulse")
			aCamera.VelocityImpulse(a[0], a[1], a[2], a[3]);
		else if (aCommand.myName == "RotationImpulse")
			aCamera.RotationImpulse(a[0], a[1], a[2], a[3]);
		else if (aCommand.myName == "ZoomImpulse")
			aCamera.ZoomImpulse(a[0], a[1]);
		else if (aCommand.myName == "BankImpulse")
			aCamera.BankImpulse(a[0], a[1]);
		else
			ADD_FAILURE() << "unknown command " << aCommand.myName;
	}
}

TEST(QR_ScriptCamera, MotionFollowsTheNumpyIntegrationOverFiveSeconds)
{
	std::vector<ScriptCamCase> cases = ScriptCamLoadTable();
	ASSERT_GE(cases.size(), 5u) << TVN_SCRIPT_CAMERA_TABLE;
	for (const ScriptCamCase& entry : cases)
	{
		SCOPED_TRACE(entry.myName);
		ScriptCamClock clock;
		QR_ScriptCamera camera;
		// The start pose is written straight into the camera before Grab, and the commands are
		// issued only after the type is set, so the whole motion runs under the case's own limits.
		camera.myPosition.Set(entry.myStart[0], entry.myStart[1], entry.myStart[2]);
		camera.myRotation.Set(entry.myStart[3], entry.myStart[4], 0.0f);
		camera.myFov = entry.myStart[5];
		camera.Grab(false);
		if (!entry.myDefaultTypeFlag)
		{
			// Works on a copy, so type fields outside these eleven, such as the turbulence ranges,
			// keep the camera's defaults.
			QR_ScriptCameraType type = camera.myType;
			f32* fields[11] = {&type.myMaxSpeed, &type.myMaxAcceleration, &type.myAngularElasticity, &type.myAngularDrag,
				&type.myMaxRotationSpeed, &type.myMaxRotationAcceleration, &type.myBankScaleFactor, &type.myPositionalElasticity,
				&type.myPositionalDrag, &type.myZoomElasticity, &type.myZoomDrag};
			for (s32 i = 0; i < 11; ++i)
				*fields[i] = entry.myType[i];
			camera.SetCameraType(type);
		}
		for (const ScriptCamCommand& command : entry.myCommands)
			ScriptCamRun(camera, command);

		ASSERT_FALSE(entry.mySamples.empty());
		// Index of the next sample to compare. Samples must be in ascending frame order: one whose
		// frame has already passed never matches, and the index stays on it.
		size_t next = 0;
		for (s32 frame = 1; frame <= entry.myFrames && next < entry.mySamples.size(); ++frame)
		{
			clock.Step(camera, entry.myFrameTime);
			const ScriptCamSample& sample = entry.mySamples[next];
			// Frames between two samples only advance the motion.
			if (sample.myFrame != frame)
				continue;
			++next;
			const double actual[10] = {camera.myPosition.x, camera.myPosition.y, camera.myPosition.z, camera.myPositionOffset.x,
				camera.myPositionOffset.y, camera.myPositionOffset.z, camera.myRotation.x, camera.myRotation.y, camera.myFov,
				camera.myBank};
			static const char* const names[10] = {"x", "y", "z", "offset x", "offset y", "offset z", "pitch", "heading", "fov", "bank"};
			for (s32 i = 0; i < 10; ++i)
			{
				// Floats against doubles over up to 300 sub-steps: positions
				// within 0.02 units, angles and the zoom within 0.002 rad.
				double tolerance = i < 6 ? 0.02 + 2e-5 * std::fabs(sample.myValues[i]) : 0.002;
				// At a position of 1000 the tolerance is 0.02 + 0.02 = 0.04 units; the relative
				// part allows for floats getting coarser far from the origin.
				EXPECT_NEAR(actual[i], sample.myValues[i], tolerance) << names[i] << " at frame " << frame;
			}
		}
		// Catches samples that were never reached: with samples at frames 30 and 60 but only 50
		// frames to run, the index would stop at 1 of 2.
		EXPECT_EQ(next, entry.mySamples.size());
	}
}

TEST(QR_ScriptCamera, SeededShakeRepeatsAndMovesTheCamera)
{
	// Returns 90 frames of six values, 540 floats, for one seed. The generator is seeded before
	// the camera exists, so any number drawn from then on belongs to the repeatable sequence.
	auto run = [](u32 aSeed) {
		ScriptCamClock clock;
		QC_SeedRand(aSeed);
		QR_ScriptCamera camera;
		camera.Grab(false);
		QR_ScriptCameraType type = camera.myType;
		for (s32 k = 0; k < QR_ScriptCamera::TURBULENCE_CHANNELS; ++k)
		{
			type.myMinPosTurbulence[k].Set(0.5f, 0.2f, 0.5f);
			type.myMaxPosTurbulence[k].Set(2.0f, 1.0f, 2.0f);
			type.myMinRotTurbulence[k].Set(0.01f, 0.02f, 0.05f);
			type.myMaxRotTurbulence[k].Set(0.05f, 0.1f, 0.2f);
			// The ranges shift with the channel but keep the minimum below the maximum: 0.2 to 0.6
			// s for channel 0, 0.3 to 0.8 s for channel 1.
			type.myMinTurbulenceTime[k] = 0.2f + 0.1f * f32(k);
			type.myMaxTurbulenceTime[k] = 0.6f + 0.2f * f32(k);
		}
		camera.SetCameraType(type);
		std::vector<float> poses;
		for (s32 frame = 0; frame < 90; ++frame)
		{
			clock.Step(camera, 1.0f / 30.0f);
			for (f32 value : {camera.myPositionOffset.x, camera.myPositionOffset.y, camera.myPositionOffset.z, camera.myRotation.x,
					 camera.myRotation.y, camera.myBank})
				poses.push_back(value);
		}
		return poses;
	};
	std::vector<float> first = run(1234);
	// Exact float equality is intended: the same seed and the same steps must repeat every bit.
	// The other seed shows that the random numbers do reach the pose.
	EXPECT_EQ(first, run(1234));
	EXPECT_NE(first, run(99));
	float largest = 0.0f;
	for (float value : first)
		largest = std::fmax(largest, std::fabs(value));
	// Two runs of a camera that never shook would also be equal, so some movement is required.
	EXPECT_GT(largest, 0.01f);
}

TEST(QR_ScriptCamera, NearVerticalDirectionsGiveFiniteAngles)
{
	// Rounding of the length can make |y| / length exceed 1: a direction of
	// 1e-22 (a camera that sits on its look target) squares into the
	// denormal range and its length comes out 1 % short.
	for (float y : {0.1f, 0.7f, 3.3f, -0.7f, 123.456f, 1e-22f, -1.0104e-22f, 3e-21f})
	{
		// Exactly vertical, then leaning by about 1e-4 rad, where the length is still almost equal
		// to |y|.
		for (float side : {0.0f, std::fabs(y) * 1e-4f})
		{
			QC_Vector3f angles = QR_ScriptCamera::DirectionToAngles(QC_Vector3f(side, y, 0.0f));
			ASSERT_TRUE(std::isfinite(angles.x)) << y;
			// Straight up or down, within what the denormal length leaves.
			EXPECT_LE(std::fabs(angles.x), QC_PI / 2) << y;
			// A vertical direction should give about 1.571 rad. The sine of 1.3 is about 0.964, so
			// a ratio a few percent short of 1 still passes.
			EXPECT_GT(std::fabs(angles.x), 1.3f) << y;
			// Pitch has the opposite sign to y: looking up is negative.
			EXPECT_EQ(angles.x < 0.0f, y > 0.0f) << y;
		}
	}
	// A zero vector has no direction and would divide zero by zero, so zero angles are expected
	// instead.
	EXPECT_EQ(QR_ScriptCamera::DirectionToAngles(QC_Vector3f(0.0f, 0.0f, 0.0f)), QC_Vector3f(0.0f, 0.0f, 0.0f));
}

TEST(QR_ScriptCamera, StraightUpOrDownTheRightAxisComesFromTheHeading)
{
	struct Case
	{
		float myPitch, myHeading, myBank;
	};
	// Four vertical poses, where forward is parallel to the world's up axis and a cross product of
	// the two gives no right axis, and one ordinary pose that must obey the same rules.
	const Case cases[] = {{QC_PI / 2, 0.0f, 0.0f}, {-QC_PI / 2, 0.0f, 0.0f}, {QC_PI / 2, 1.0f, 0.0f}, {-QC_PI / 2, -2.5f, 0.3f},
		{0.4f, 0.7f, 0.0f}};
	for (const Case& entry : cases)
	{
		QR_ScriptCamera camera;
		camera.myRotation.Set(entry.myPitch, entry.myHeading, 0.0f);
		camera.myBank = entry.myBank;
		QR_Camera render;
		// Needs neither Grab nor Update: the matrix comes from the pose fields just written.
		camera.ApplyToCamera(render);
		const auto& m = render.myWorldMatrix.m;
		for (s32 row = 0; row < 3; ++row)
			for (s32 column = 0; column < 3; ++column)
				ASSERT_TRUE(std::isfinite(m[row][column])) << entry.myPitch << " " << entry.myHeading;
		// Row 0 of the world matrix is the right axis and row 2 the forward axis.
		QC_Vector3f right(m[0][0], m[0][1], m[0][2]);
		QC_Vector3f forward(m[2][0], m[2][1], m[2][2]);
		QC_Vector3f expectedForward = QR_ScriptCamera::AnglesToDirection(entry.myPitch, entry.myHeading);
		EXPECT_NEAR((forward - expectedForward).Length(), 0.0f, 1e-5f);
		EXPECT_NEAR(right.Length(), 1.0f, 1e-5f);
		EXPECT_NEAR(right.Dot(forward), 0.0f, 1e-5f);
		// Bank rolls the right axis about forward, so the heading alone gives it only at zero
		// bank. For heading 1 that is about (0.540, 0, -0.841).
		if (entry.myBank == 0.0f)
		{
			EXPECT_NEAR((right - QC_Vector3f(std::cos(entry.myHeading), 0.0f, -std::sin(entry.myHeading))).Length(), 0.0f, 1e-5f);
		}
	}
}

TEST(QR_ScriptCamera, LongStallRunsABoundedNumberOfSubSteps)
{
	ScriptCamClock clock;
	QR_ScriptCamera camera;
	camera.Grab(false);
	camera.GoToPosition(1.0e6f, 0.0f, 0.0f);
	// A single frame of 1000 s. The distance is limited by the sub-step cap, not by the speed
	// limit times 1000 s.
	clock.Step(camera, 1000.0f);
	// Five seconds of motion at most, at no more than the speed limit.
	EXPECT_GT(camera.myPosition.x, 0.0f);
	EXPECT_LE(camera.myPosition.x, camera.myType.myMaxSpeed * f32(QR_ScriptCamera::MAX_SUBSTEPS) * QR_ScriptCamera::SUBSTEP);
}

TEST(QR_ScriptCamera, ZoomStaysBelowAHalfTurn)
{
	ScriptCamClock clock;
	QR_ScriptCamera camera;
	camera.Grab(false);
	// 5 rad is above a half turn, where the tangent of half the angle has no finite value. Three
	// seconds of steps give the zoom time to approach its limit.
	camera.ZoomTo(5.0f);
	for (s32 frame = 0; frame < 60; ++frame)
		clock.Step(camera, 0.05f);
	EXPECT_LT(camera.myFov, QC_PI);
	// The immediate zoom is not followed by a step, so the limit has to hold in what ApplyToCamera
	// hands over.
	camera.ZoomToNow(7.0f);
	QR_Camera render;
	camera.ApplyToCamera(render);
	EXPECT_LT(render.myFieldOfView, QC_PI);
	EXPECT_TRUE(std::isfinite(render.myProjection.m[0][0]));
}

TEST(QR_ScriptCamera, ReachesItsTargetExactly)
{
	ScriptCamClock clock;
	QR_ScriptCamera camera;
	camera.Grab(false);
	camera.GoToPosition(37.3f, 4.1f, -12.9f);
	camera.LookAngle(0.1f, 0.4f, 0.0f);
	EXPECT_FALSE(camera.IsAtTarget());
	bool arrivedFlag = false;
	// Up to 300 frames, or 10 s, ending at the first frame that reports arrival.
	for (s32 frame = 0; frame < 300 && !arrivedFlag; ++frame)
	{
		clock.Step(camera, 1.0f / 30.0f);
		arrivedFlag = camera.IsAtTarget();
	}
	EXPECT_TRUE(arrivedFlag);
	// Compared exactly: the camera has to land on the target, not merely come near it.
	EXPECT_EQ(camera.myPosition, camera.myTargetPosition);
	// Any distance, however small, is not there.
	camera.GoToPosition(37.3f, 4.1f, -12.899f);
	// The new target is 0.001 away in z and no step has run, so the answer must change with the
	// target itself.
	EXPECT_FALSE(camera.IsAtTarget());
}
