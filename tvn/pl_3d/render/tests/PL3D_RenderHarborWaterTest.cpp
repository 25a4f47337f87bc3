// The harbor's lake on GL (headless, llvmpipe) at 640 x 480 with the map's
// water data: the high-end water, the same with both wave heights 0 (the
// "tvnwater_noywaves" shader, no depth pass), a boat's wake crossing the
// high-end water, the camera disc of
// "Water.NewGeom" 0, and the low-end water of a world made with water
// quality 0; then "Water.ReCreateWaterMesh" rebuilds at the next frame the
// mesh the build's fixture wrote with the same builder, while the water
// runs the frame's grass wind pass with a helicopter's spot. With
// TVN_GOLDEN_FOLDER set each frame goes there for check_golden_images.py.
#include "PL3D_RenderFrameFixture.h"

#include "PL3D_WindSource.h"
#include "PL3D_World.h"
#include "TV3D_GrassWind.h"
#include "TV3D_Water.h"
#include "TV3D_WaterTrail.h"

#include "Ice.h"
#include "QI_Time.h"
#include "QR_MainObject.h"

#include <cmath>
#include <memory>

namespace
{
	// The lake's water beside its western shore, looking north-east over it.
	constexpr f32 locLakeCamera[3] = {360.0f, 160.0f, 980.0f};

	s32 locChannelDistance(u32 anA, u32 aB)
	{
		s32 distance = 0;
		for (s32 shift = 0; shift < 24; shift += 8)
			distance = std::max(distance, std::abs(s32((anA >> shift) & 0xFFu) - s32((aB >> shift) & 0xFFu)));
		return distance;
	}

	// The loaded map's ground as the fixture writer sees it: the height grid
	// without the ground objects.
	class GroundWithoutObjects : public TV3D_WaterGetGroundYObject
	{
	public:
		f32 GetGroundY(f32 aX, f32 aZ, bool /*anIncludeObjectsFlag*/) override
		{
			return TV3D_WaterGetGroundYObject::GetGroundY(aX, aZ, false);
		}
	};

	// Pixels whose colour moved by more than 12 in some channel.
	s32 locChanged(const std::vector<u32>& anA, const std::vector<u32>& aB)
	{
		s32 count = 0;
		for (std::size_t i = 0; i < anA.size() && i < aB.size(); ++i)
			count += locChannelDistance(anA[i], aB[i]) > 12 ? 1 : 0;
		return count;
	}
}

TEST_F(PL3D_RenderFrameTest, TheHarborLakeShowsItsWaterAtEachQualityAndRebuildsItsMesh)
{
	const Ice* waterData = Ice::GetMember(ourMission->GetMapData(), "myWaterData", Ice::FAIL_SILENT);
	ASSERT_NE(waterData, nullptr);
	PLCO_GameOptions& options = *myRender->GetOptions();
	options.myWaterQuality.myValue = 1;
	const auto makeWorld = [this, waterData]() {
		PL3D_World* world = myRender->CreateWorld(myMap, nullptr, nullptr, nullptr, nullptr, waterData);
		ASSERT_NE(world, nullptr) << myLog.Joined();
		ASSERT_TRUE(InitEnvironment()) << myLog.Joined();
		PL3D_Render::PlaceCamera(myRender->GetCamera(), locLakeCamera, 0.0f, 0.55f);
	};
	const auto frame = [this](const char* aName) {
		QI_Time::ourElapsedTime = 0.1f;
		QI_Time::ourCurrentTime = 12.0f;
		return DrawFrame(aName);
	};
	ASSERT_NO_FATAL_FAILURE(makeWorld());
	TV3D_Water* water = TV3D_Water::GetInstance();
	ASSERT_NE(water, nullptr);
	ASSERT_EQ(water->myHighEndFlag, 1) << myLog.Joined();
	ASSERT_NE(water->myWaterShader, nullptr) << myLog.Joined();
	ASSERT_NE(water->myWaterSurface, nullptr) << myLog.Joined();
	EXPECT_GT(water->myMeshVerts.Count(), 0);
	EXPECT_EQ(water->GetNumReflections(), 1);

	// The high-end water, its foam pass and its depth pass.
	const std::vector<u32> high = frame("harbor_water_high");
	EXPECT_EQ(water->myLastShader, water->myWaterShader);
	EXPECT_EQ(water->myDepthPassCount, 1);
	EXPECT_EQ(water->myDrawCount, 3);

	// A boat six units wide crossing the lake at 12 units a second for
	// 6 s: its two trails in one batch on the high-end water.
	{
		TV3D_WaterTrail wake;
		EXPECT_EQ(wake.GetWater(), water);
		wake.SetVesselSize(6.0f, 16.0f);
		wake.myForward = QC_Vector3f(1.0f, 0.0f, 0.0f);
		wake.myRight = QC_Vector3f(0.0f, 0.0f, -1.0f);
		wake.myPosition = wake.myPreviousPosition = QC_Vector3f(290.0f, water->myWaterY, 1110.0f);
		for (s32 i = 0; i < 24; ++i)
		{
			wake.myPosition.x += 3.0f;
			s32 vertices = 0;
			s32 indices = 0;
			wake.Update(0.25f, vertices, indices);
		}
		wake.myPosition.x += 1.2f;
		const s32 draws = water->myTrailDrawCount;
		const std::vector<u32> wakeFrame = frame("harbor_water_wake");
		EXPECT_EQ(water->myTrailDrawCount, draws + 1);
		EXPECT_GT(TV3D_Water::ourSwitches.myTrailsTriangleCount, 20);
		EXPECT_GT(locChanged(high, wakeFrame), 200) << "the wake shows";
	}

	// Wave heights 0: the shader without waves and no depth pass.
	TV3D_Water::ourParams.myWaveHeight[0] = 0.0f;
	TV3D_Water::ourParams.myWaveHeight[1] = 0.0f;
	const s32 depthPasses = water->myDepthPassCount;
	const std::vector<u32> flat = frame("harbor_water_noywaves");
	EXPECT_EQ(water->myLastShader, water->myNoYWavesShader);
	EXPECT_EQ(water->myDepthPassCount, depthPasses);
	EXPECT_GT(locChanged(high, flat), 0) << "the waves move the surface";

	// The camera disc: water at the water level everywhere around the
	// camera, also over the lake's dry shore.
	TV3D_Water::ourSwitches.myNewGeom = 0;
	const std::vector<u32> disc = frame("harbor_water_disc");
	TV3D_Water::ourSwitches.myNewGeom = 2;
	EXPECT_GT(locChanged(flat, disc), 1000) << "the disc covers the shore";

	// "Water.ReCreateWaterMesh" at run time: the next frame rebuilds the
	// mesh. Over the loaded map's ground without its ground objects (the
	// pier, which the fixture writer's height picture lacks) it is the
	// fixture's mesh: the same builder, lighting and face order.
	TV3D_Water fixture;
	ASSERT_TRUE(fixture.LoadWaterMesh("maps/harbor/harbor.watermesh"));
	GroundWithoutObjects ground;
	water->myGroundYObject = &ground;
	QR_Console::ourConsole->ExecCommand("Water.ReCreateWaterMesh 1", false);
	EXPECT_TRUE(TV3D_Water::ourSwitches.myReCreateWaterMeshFlag);
	// In the same frame a helicopter hovers over the lake: the world's frame
	// hands its place to the grass wind and the water's draw runs the pass
	// (the harbor has no grass yet), one spot.
	TV3D_GrassWind* wind = TV3D_GrassWind::GetInstance();
	ASSERT_NE(wind, nullptr);
	QR_MainObject helicopter;
	helicopter.myMatrix.m[3][0] = locLakeCamera[0] + 20.0f;
	helicopter.myMatrix.m[3][1] = 40.0f;
	helicopter.myMatrix.m[3][2] = locLakeCamera[2] + 30.0f;
	auto downwash = std::make_unique<PL3D_WindSource>(&helicopter);
	const u32 passes = wind->GetPassCount();
	const u32 spots = wind->GetSpotCount();
	(void)frame(nullptr);
	EXPECT_EQ(wind->GetPassCount(), passes + 1);
	EXPECT_EQ(wind->GetSpotCount(), spots + 1);
	downwash.reset();
	water->myGroundYObject = &water->myGroundYQuery;
	EXPECT_FALSE(TV3D_Water::ourSwitches.myReCreateWaterMeshFlag);
	EXPECT_TRUE(myLog.Contains("Entire water mesh built.")) << myLog.Joined();
	ASSERT_EQ(water->myMeshVerts.Count(), fixture.myMeshVerts.Count());
	ASSERT_EQ(water->myMeshIndices.Count(), fixture.myMeshIndices.Count());
	ASSERT_EQ(water->myLowMeshVerts.Count(), fixture.myLowMeshVerts.Count());
	ASSERT_EQ(water->myLowMeshIndices.Count(), fixture.myLowMeshIndices.Count());
	s32 samePositions = 0;
	s32 sameColors = 0;
	for (s32 i = 0; i < water->myMeshVerts.Count(); ++i)
	{
		const TV3D_WaterVertex& a = water->myMeshVerts[i];
		const TV3D_WaterVertex& b = fixture.myMeshVerts[i];
		samePositions += a.myX == b.myX && a.myY == b.myY && a.myZ == b.myZ ? 1 : 0;
		sameColors += a.myColor == b.myColor ? 1 : 0;
	}
	EXPECT_EQ(samePositions, water->myMeshVerts.Count());
	EXPECT_EQ(sameColors, water->myMeshVerts.Count());
	bool sameIndicesFlag = true;
	for (s32 i = 0; i < water->myMeshIndices.Count(); ++i)
		sameIndicesFlag = sameIndicesFlag && water->myMeshIndices[i] == fixture.myMeshIndices[i];
	EXPECT_TRUE(sameIndicesFlag);

	// The low-end water: a world made with water quality 0 draws the
	// low-detail mesh with the low-end shaders and no depth pass.
	TV3D_Water::ourParams.SetDefaults();
	options.myWaterQuality.myValue = 0;
	myRender->DestroyWorld();
	EXPECT_EQ(TV3D_Water::GetInstance(), nullptr);
	ASSERT_NO_FATAL_FAILURE(makeWorld());
	water = TV3D_Water::GetInstance();
	ASSERT_NE(water, nullptr);
	EXPECT_EQ(water->myHighEndFlag, 0);
	ASSERT_NE(water->myLowPass2Shader, nullptr) << myLog.Joined();
	const std::vector<u32> low = frame("harbor_water_low");
	EXPECT_EQ(water->myLastShader, water->myWaterShader);
	EXPECT_EQ(water->myDepthPassCount, 0);
	EXPECT_GT(locChanged(high, low), 0);
}
