// The harbor's sky on GL (headless, llvmpipe) at 640 x 480, looking up
// towards the sun: its disc, its glow and halo flares as the occlusion
// queries let them grow (alone first, "harbor_sun"), then the two cloud layers of the map's clouds data (low
// grouped billboards and a thin high flat layer) and the light shafts past
// them through the post effects ("harbor_sky"), then the sun low behind the
// low clouds with its shafts ("harbor_light_shafts"). With TVN_GOLDEN_FOLDER set the frames go there for
// check_golden_images.py. And the sky's console variables leave the
// developer tweaker's list with their owners.
#include "PL3D_RenderFrameFixture.h"

#include "PL3D_Environment.h"
#include "PL3D_Tweaker.h"
#include "PL3D_World.h"
#include "PL3D_WorldConsole.h"
#include "TV3D_CloudLayer.h"
#include "TV3D_CloudsManager.h"
#include "TV3D_PostFX.h"
#include "TV3D_Sun.h"

#include "QC_CommandLine.h"
#include "QI_Time.h"
#include "QR_Console.h"
#include "QR_Light.h"
#include "QR_View.h"

#include <cmath>

TEST_F(PL3D_RenderFrameTest, TheHarborsSkyShowsTheSunItsFlaresAndTwoCloudLayers)
{
	// The fixture's worlds leave the sky out; this one has it.
	QC_CommandLine::Destroy();
	ASSERT_TRUE(QC_CommandLine::Parse("tvn"));
	PL3D_World* world = myRender->CreateWorld(myMap, nullptr, nullptr, nullptr, nullptr, nullptr);
	ASSERT_NE(world, nullptr) << myLog.Joined();
	ASSERT_TRUE(InitEnvironment()) << myLog.Joined();
	ASSERT_TRUE(world->HasSun());
	TV3D_CloudsManager* clouds = TV3D_CloudsManager::GetInstance();
	ASSERT_NE(clouds, nullptr);
	ASSERT_EQ(clouds->myLayers.size(), 2u) << myLog.Joined();
	ASSERT_NE(clouds->myVertexShader, nullptr) << myLog.Joined();
	EXPECT_EQ(clouds->myLayers[1]->myDefinition.myBillboardType, 1);
	QR_ConsoleVariable* visibility = QR_Console::ourConsole->FindVariable("Sun.myVisibilityFactor");
	ASSERT_NE(visibility, nullptr);

	// Towards the sun (against the light's direction), the sun a little
	// above the view's centre.
	const f32* light = world->GetSunLight()->myPosition;
	const f32 length = std::sqrt(light[0] * light[0] + light[1] * light[1] + light[2] * light[2]);
	const f32 toSun[3] = {-light[0] / length, -light[1] / length, -light[2] / length};
	const f32 position[3] = {600.0f, 90.0f, 300.0f};
	const f32 heading = std::atan2(toSun[0], toSun[2]);
	const f32 pitch = -std::asin(toSun[1]) + 0.3f;
	// A steady frame length: the flares grow over the frames as the queries
	// (read a frame late) report the disc.
	const f32 savedElapsed = QI_Time::ourElapsedTime;
	QI_Time::ourElapsedTime = 0.05f;
	// First the sun alone (the layers disabled, no shafts): its disc, glow
	// and halo; then the whole sky.
	PL3D_Environment* environment = PL3D_Environment::ourEnvironment;
	const f32 cutoff = environment->myLightShaftCutoff;
	environment->myLightShaftCutoff = 2.0f;
	for (const auto& layer : clouds->myLayers)
		layer->myDefinition.myDisableFlag = 1;
	for (s32 frame = 0; frame < 12; ++frame)
	{
		PL3D_Render::PlaceCamera(myRender->GetCamera(), position, heading, pitch);
		(void)DrawFrame(frame == 11 ? "harbor_sun" : nullptr);
	}
	EXPECT_GT(*static_cast<const f32*>(visibility->myAddress), 0.9f);
	environment->myLightShaftCutoff = cutoff;
	for (const auto& layer : clouds->myLayers)
		layer->myDefinition.myDisableFlag = 0;
	// The light shafts go over the view through the post effects, with the
	// soft shadows on: the sky keeps its look, above the shadows' screen
	// fade band as below it.
	TV3D_PostFX* postFX = TV3D_PostFX::ourInstance;
	ASSERT_NE(postFX, nullptr);
	TV3D_PostFX::ourCapabilityFlag = true;
	ASSERT_TRUE(postFX->Create()) << myLog.Joined();
	world->myPostFXFlag = true;
	PL3D_RenderTuning& tuning = PL3D_RenderTuning::ourTuning;
	const bool savedSoftFlag = tuning.myShadowsSoftEnabledFlag;
	tuning.myShadowsSoftEnabledFlag = true;
	for (s32 frame = 0; frame < 8; ++frame)
	{
		PL3D_Render::PlaceCamera(myRender->GetCamera(), position, heading, pitch);
		(void)DrawFrame(frame == 7 ? "harbor_sky" : nullptr);
	}
	EXPECT_NE(clouds->GetShaftTexture(), nullptr);

	// The sun low in the west behind the low clouds: the shafts stream from
	// it past their edges ("harbor_light_shafts").
	const f32 savedSun[3] = {light[0], light[1], light[2]};
	const f32 low[3] = {0.9f, -0.2f, 0.35f};
	world->SetSunDirection(low);
	const f32* sunLight = world->GetSunLight()->myPosition;
	const f32 sunLength = std::sqrt(sunLight[0] * sunLight[0] + sunLight[1] * sunLight[1] + sunLight[2] * sunLight[2]);
	const f32 toLow[3] = {-sunLight[0] / sunLength, -sunLight[1] / sunLength, -sunLight[2] / sunLength};
	const f32 lowHeading = std::atan2(toLow[0], toLow[2]);
	const f32 lowPitch = -std::asin(toLow[1]);
	for (s32 frame = 0; frame < 8; ++frame)
	{
		PL3D_Render::PlaceCamera(myRender->GetCamera(), position, lowHeading, lowPitch);
		(void)DrawFrame(frame == 7 ? "harbor_light_shafts" : nullptr);
	}
	world->SetSunDirection(savedSun);
	tuning.myShadowsSoftEnabledFlag = savedSoftFlag;
	QI_Time::ourElapsedTime = savedElapsed;
	const f32 factor = *static_cast<const f32*>(visibility->myAddress);
	const auto count = [](const char* aName) {
		QR_ConsoleVariable* variable = QR_Console::ourConsole->FindVariable(aName);
		return variable ? *static_cast<const s32*>(variable->myAddress) : -2;
	};
	EXPECT_GT(factor, 0.3f) << count("Sun.myFullVisibilityPixelCount") << " "
							<< count("Sun.myOccludedVisibilityPixelCount");
	EXPECT_LE(factor, 1.0f);
}

// The tweaker keeps copies of the variables it watches: the sun's and the
// clouds' leave its list when they go (no entry points into freed memory).
TEST_F(PL3D_RenderFrameTest, TheSunsAndTheCloudsVariablesLeaveTheTweakersListWithThem)
{
	PL3D_Tweaker* tweaker = PL3D_Tweaker::GetInstance();
	ASSERT_NE(tweaker, nullptr);
	const size_t before = tweaker->myEntries.size();
	{
		TV3D_Sun sun;
		TV3D_CloudsManager clouds;
		TV3D_CloudLayer layer(7);
		tweaker->Add("Sun.*");
		tweaker->Add("Clouds_*");
		tweaker->Add("Clouds7_myFarDist");
		EXPECT_EQ(tweaker->myEntries.size(), before + 5 + 3 + 1);
	}
	EXPECT_EQ(tweaker->myEntries.size(), before);
	EXPECT_EQ(QR_Console::ourConsole->FindVariable("Sun.Enable"), nullptr);
	EXPECT_EQ(QR_Console::ourConsole->FindVariable("Clouds7_myFarDist"), nullptr);
}

// A sun without disc is fully visible and takes no cover; "Sun.Enable" 0
// stops all three passes, the counts and the factor keeping their values.
TEST_F(PL3D_RenderFrameTest, ASunWithoutDiscIsFullyVisibleAndADisabledSunKeepsItsValues)
{
	QR_View view(nullptr);
	view.Activate();
	TV3D_Sun sun;
	sun.CreateFromIce(nullptr);
	EXPECT_EQ(sun.myDisc, nullptr);
	EXPECT_EQ(sun.myFullVisibilityPixelCount, -1);
	sun.SetExtraOcclusion(0.5f);
	sun.RenderSunDisc(0.02f);
	sun.RenderOcclusion(0.02f);
	EXPECT_EQ(sun.myVisibilityFactor, 1.0f);
	EXPECT_EQ(sun.myExtraOcclusion, 0.0f);
	const s32 parity = sun.myFrameParity;
	QR_Console::ourConsole->ExecCommand("Sun.Enable 0", false);
	EXPECT_EQ(sun.myEnabled, 0);
	sun.SetExtraOcclusion(0.5f);
	sun.myVisibilityFactor = 0.3f;
	sun.RenderSunDisc(0.02f);
	sun.RenderOcclusion(0.02f);
	sun.RenderFlares(0.02f);
	EXPECT_EQ(sun.myFrameParity, parity);
	EXPECT_EQ(sun.myVisibilityFactor, 0.3f);
	EXPECT_EQ(sun.myExtraOcclusion, 0.5f);
	QR_View::ourCurrentView = nullptr;
}
