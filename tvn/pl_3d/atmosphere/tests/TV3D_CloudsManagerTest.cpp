// The clouds manager's re-sort decision (every 3 seconds with the camera
// standing still, at once after 30 units of travel; only the last pass of a
// frame, key 2, restarts the timer), a map without clouds data, and the
// test light typed into the console between frames.
#include "TV3D_CloudsManager.h"

#include "QR_Console.h"
#include "QR_View.h"

#include <gtest/gtest.h>

#include <vector>

TEST(TV3D_CloudsManagerTest, TheLayersAreSortedEveryThreeSecondsOrAfterThirtyUnitsOfTravel)
{
	struct Step
	{
		f32 myNow;
		f32 myX;
		f32 myZ;
		s32 myPassKey;
		bool mySortFlag;
	};
	const Step steps[] = {
		{10.0f, 0.0f, 0.0f, 0, true}, // never sorted: key 0 sorts, keeps no time
		{10.0f, 0.0f, 0.0f, 2, true}, // the frame's last pass: the timer starts
		{11.0f, 0.0f, 0.0f, 0, false},
		{12.9f, 20.0f, 20.0f, 2, false}, // 28.3 units: not yet
		{12.95f, 30.5f, 0.0f, 1, true}, // more than 30 units
		{12.96f, 30.5f, 0.0f, 2, true}, // ... and key 2 takes the new place
		{13.5f, 30.5f, 0.0f, 2, false},
		{15.97f, 30.5f, 0.0f, 2, true}, // 3 s after the last sort
		{16.0f, 30.5f, 0.0f, 2, false},
	};
	TV3D_CloudsManager clouds;
	for (const Step& step : steps)
		EXPECT_EQ(clouds.DecideSort(step.myNow, step.myX, step.myZ, step.myPassKey), step.mySortFlag) << step.myNow;
}

TEST(TV3D_CloudsManagerTest, AMapWithoutCloudsDataHasNoLayersAndNoShader)
{
	TV3D_CloudsManager clouds;
	EXPECT_EQ(TV3D_CloudsManager::GetInstance(), &clouds);
	clouds.CreateFromIce(nullptr, {0.0f, -1.0f, 0.0f});
	EXPECT_TRUE(clouds.myLayers.empty());
	EXPECT_EQ(clouds.myVertexShader, nullptr);
	const f32 wind[2] = {5.0f, 0.0f};
	clouds.Update(wind);
	EXPECT_EQ(clouds.myLastUpdatedFrame, -1);
	clouds.Render({0.0f, -1.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 1);
	EXPECT_EQ(clouds.mySunOcclusion, 0.0f);
	EXPECT_GT(clouds.GetCloudAltitude(), 1e29f);
}

// Typed into the console, which runs its lines between frames (no view is
// current then), "CloudsTestLighting GROUND" puts its flash on the ground
// ahead of the camera the clouds were last drawn with.
TEST(TV3D_CloudsManagerTest, TheTestLightTypedBetweenFramesGoesAheadOfTheCameraLastDrawnWith)
{
	QR_Console console;
	QR_Console* const savedConsole = QR_Console::ourConsole;
	QR_Console::ourConsole = &console;
	{
		TV3D_CloudsManager clouds;
		std::vector<const QR_ConsoleCommand*> commands;
		ASSERT_EQ(console.FindCommands("CloudsTestLighting", commands), 1);
		char before[QR_Console::TEXT_SIZE] = "GROUND";
		EXPECT_FALSE(commands[0]->myHandler(before)) << "no camera drawn with yet";
		QR_View view(nullptr);
		QC_Matrix44& camera = view.myCamera.myWorldMatrix;
		camera = QC_Matrix44();
		camera.m[2][0] = 0.0f;
		camera.m[2][1] = 0.0f;
		camera.m[2][2] = 1.0f;
		camera.m[3][0] = 100.0f;
		camera.m[3][1] = 50.0f;
		camera.m[3][2] = 200.0f;
		QR_View::ourCurrentView = &view;
		clouds.Render({0.0f, -1.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 1);
		QR_View::ourCurrentView = nullptr;
		char text[QR_Console::TEXT_SIZE] = "GROUND";
		EXPECT_TRUE(commands[0]->myHandler(text));
		ASSERT_EQ(clouds.myCloudLights.size(), 1u);
		EXPECT_FLOAT_EQ(clouds.myCloudLights[0].myPosition[0], 100.0f);
		EXPECT_FLOAT_EQ(clouds.myCloudLights[0].myPosition[1], 0.0f);
		EXPECT_FLOAT_EQ(clouds.myCloudLights[0].myPosition[2], 500.0f);
	}
	QR_Console::ourConsole = savedConsole;
}
