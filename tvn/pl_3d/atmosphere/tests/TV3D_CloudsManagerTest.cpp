// The clouds manager's re-sort decision (every 3 seconds with the camera
// standing still, at once after 30 units of travel; only the last pass of a
// frame, key 2, restarts the timer) and a map without clouds data.
#include "TV3D_CloudsManager.h"

#include <gtest/gtest.h>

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
