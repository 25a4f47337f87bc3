// The camera helpers' angles and overview, and the editor's free camera
// recording a path while the game clock runs.
#include "TV3D_CameraHelpers.h"
#include "TV3D_CinematicCamera.h"

#include "QR_Camera.h"

#include "QI_Time.h"

#include <gtest/gtest.h>

#include <cmath>

// Checks that heading, pitch and bank survive the trip into nine orientation floats, through a
// QR_Camera and back, then pins the top-down map view, and finally drives the free camera frame by
// frame. The last test writes the static QI_Time fields directly instead of waiting for real time,
// so it has to put them back to zero at its end.
TEST(TV3D_CameraHelpers, AnglesComeBackFromTheirOrientation)
{
	struct Case
	{
		f32 myHeading, myPitch, myBank;
	};
	// Pitches stay inside plus or minus pi/2 (-1.5 is close to the limit) and headings inside plus
	// or minus pi, because outside those ranges other angles give the same orientation and the
	// comparison with the input would fail.
	const Case cases[] = {{0.0f, 0.0f, 0.0f}, {1.0f, 0.3f, 0.0f}, {-2.5f, -0.7f, 0.2f}, {3.0f, 1.2f, -0.4f}, {0.5f, -1.5f, 1.0f}};
	for (const Case& entry : cases)
	{
		f32 rows[9];
		TV3D_CameraHelpers::OrientationFromAngles(entry.myHeading, entry.myPitch, entry.myBank, rows);
		// Orthonormal rows, the third the viewing axis of the angles.
		for (s32 a = 0; a < 3; ++a)
			for (s32 b = 0; b < 3; ++b)
			{
				const f32 dot = rows[a * 3] * rows[b * 3] + rows[a * 3 + 1] * rows[b * 3 + 1] + rows[a * 3 + 2] * rows[b * 3 + 2];
				EXPECT_NEAR(dot, a == b ? 1.0f : 0.0f, 1e-5f);
			}
		EXPECT_NEAR(rows[7], -std::sin(entry.myPitch), 1e-6f);
		QR_Camera camera;
		TV3D_CameraHelpers::SetOrientation(camera, rows);
		f32 back[9];
		TV3D_CameraHelpers::GetOrientation(camera, back);
		f32 heading, pitch, bank;
		TV3D_CameraHelpers::AnglesFromOrientation(back, heading, pitch, bank);
		EXPECT_NEAR(heading, entry.myHeading, 1e-4f);
		EXPECT_NEAR(pitch, entry.myPitch, 1e-4f);
		EXPECT_NEAR(bank, entry.myBank, 1e-4f);
	}
}

TEST(TV3D_CameraHelpers, OverviewLooksStraightDownOnTheMapCentre)
{
	QR_Camera camera;
	TV3D_CameraHelpers::SetViewport(camera, 0, 0, 800, 600);
	TV3D_CameraHelpers::SetTopDownOverview(camera);
	EXPECT_NEAR(camera.myFieldOfView, 0.31415927f, 1e-7f);
	EXPECT_NEAR(camera.myWorldMatrix.m[2][1], -1.0f, 1e-6f);
	EXPECT_EQ(camera.myWorldMatrix.m[3][0], 768.0f);
	// Half of the 0.31415927 field of view is 0.15707964, so the height is 768 * 4/3 /
	// tan(0.15707964), about 6465 units.
	EXPECT_NEAR(camera.myWorldMatrix.m[3][1], 768.0f * (800.0f / 600.0f) / std::tan(0.15707964f), 1e-2f);
	TV3D_CameraHelpers::SetFieldOfView(camera, -1.0f);
	EXPECT_EQ(camera.myFieldOfView, 0.01f);
}

TEST(TV3D_CinematicCamera, FreeCameraRecordsAPathWhileTheClockRuns)
{
	ASSERT_TRUE(QI_Time::Create());
	QI_Time* time = QI_Time::GetInstance();
	TV3D_CinematicCamera camera;
	camera.myEnabledFlag = true;
	camera.mySelectedKeyframe = TV3D_CinematicCamera::NO_KEYFRAME;
	camera.myFreeModeFlag = true;
	camera.myFreeCamera.SetActive(true);
	// A reference into the main camera's matrix: writing m[3][0] below is what moves the camera
	// between updates.
	auto& m = camera.GetMainCamera().myWorldMatrix.m;
	f32 now = 10.0f;
	for (s32 frame = 0; frame < 5; ++frame)
	{
		m[3][0] = 10.0f * f32(frame);
		now += 0.5f;
		QI_Time::ourCurrentTime = now;
		QI_Time::ourRealElapsedTime = 0.5;
		camera.UpdateFreeCamera(nullptr, nullptr);
	}
	// One keyframe per frame of movement, 0.5 s of game time apart, at the
	// eye height over the ground, with the free camera's zoom.
	ASSERT_EQ(camera.GetKeyframeCount(), 5);
	// Key times count from the first recorded frame: the clock runs from 10.5 to 12.5, which
	// leaves 2.0 for the fifth key.
	EXPECT_EQ(camera.GetKeyframe(4)->myTime, 2.0f);
	EXPECT_NEAR(camera.GetKeyframe(4)->myKeys[TV3D_CinematicCamera::LIST_POSITION]->myValue[1], 1.65f, 1e-6f);
	ASSERT_NE(camera.GetKeyframe(4)->myKeys[TV3D_CinematicCamera::LIST_FOV], nullptr);
	EXPECT_NEAR(camera.GetKeyframe(4)->myKeys[TV3D_CinematicCamera::LIST_FOV]->myValue[0], 0.7853982f, 1e-6f);
	// A paused clock records nothing.
	time->myPausedFlag = true;
	// A jump this large would count as movement, so an unchanged count can be put down to the
	// pause.
	m[3][0] = 500.0f;
	camera.UpdateFreeCamera(nullptr, nullptr);
	EXPECT_EQ(camera.GetKeyframeCount(), 5);
	time->myPausedFlag = false;
	QI_Time::Destroy();
	QI_Time::ourCurrentTime = 0.0f;
	QI_Time::ourRealElapsedTime = 0.0;
}
