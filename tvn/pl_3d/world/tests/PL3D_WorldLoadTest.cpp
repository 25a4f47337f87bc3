// Loading the harbor into a world and tearing it down again: the loading
// order (its log lines), what a destroyed world leaves behind (nothing), the
// wait for pending jobs before the teardown, the hooks a destroyed world
// removes, and the edge cases of loading.
#include "PL3D_Grass.h"
#include "PL3D_WorldTestSupport.h"

#include "PL3D_Grass.h"

#include "TV3D_MoodManager.h"
#include "TV3D_SpeedTree.h"
#include "TV3D_SpeedTreeForest.h"
#include "TV3D_SpeedTreeObject.h"

#include "PLCO_GameOptions.h"
#include "QR_GenericParticleEmittor.h"
#include "QR_MainObject.h"
#include "QR_Texture.h"

#include <atomic>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace
{
	// The messages of the log that concern the world's loading, without the
	// logger's position prefix ("file(line): function(): ") and with the
	// source path of the function trace lines left out.
	std::vector<std::string> locWorldLines(const std::vector<std::string>& someLines)
	{
		static const std::regex prefix(R"(^[^ ]+\(\d+\): ([^ ]+\(\): )?)");
		static const std::regex trace(R"(^[^ ]+\.cpp\(\d+\): (.*)$)");
		static const char* const keys[] = {"PL3D_World", "Water reflection", "InitAutoProp", "MAPTEAM", "TECHTEAM",
			"TOOLS:", "WARNING", "LoadGrassLayers", "Application didn't"};
		std::vector<std::string> lines;
		for (const std::string& line : someLines)
		{
			std::string message = std::regex_replace(line, prefix, "", std::regex_constants::format_first_only);
			std::smatch match;
			if (std::regex_match(message, match, trace))
				message = match[1];
			for (const char* key : keys)
			{
				if (message.find(key) != std::string::npos)
				{
					lines.push_back(message);
					break;
				}
			}
		}
		return lines;
	}
}

TEST_F(PL3D_WorldTest, TheHarborLoadsInTheLoadingOrderAndUnloadsLeavingNothingBehind)
{
	const s32 texturesBefore = QR_Texture::GetCount();
	PLCO_GameOptions options;
	options.myWaterQuality.myValue = 1;
	options.myWaterReflectionSize.myValue = 512;
	PL3D_World::ourGraphicsOptions = &options;
	myLog.Clear();
	{
		PL3D_World& world = MakeWorld();
		ASSERT_TRUE(world.Init(myMap, nullptr, nullptr)) << myLog.Joined();
		EXPECT_TRUE(world.InitAutoProps(nullptr));
		EXPECT_TRUE(world.InitAndLoadSpeedTrees("maps/harbor/speedtree.ice"));
		// The harbor's two forests: four pines and the dry pine, three palms.
		const TV3D_SpeedTree* trees = TV3D_SpeedTree::ourInstance;
		ASSERT_NE(trees, nullptr);
		ASSERT_EQ(trees->GetForestCount(), 2) << myLog.Joined();
		EXPECT_EQ(trees->GetForest(0)->GetTreeCount(), 5);
		EXPECT_EQ(trees->GetForest(1)->GetTreeCount(), 3);
		EXPECT_STREQ(trees->GetForest(1)->myName.GetText(), "SpeedTreeForest_Ingame_no1");
		for (s32 i = 0; i < trees->GetTreeCount(); ++i)
		{
			f32 position[3];
			EXPECT_TRUE(trees->GetTreePosition(i, position)) << i;
		}
		// The harbor's tree light from its environment, and the pines' forest
		// floor with its shadow values (foot 160, top 200).
		EXPECT_TRUE(trees->myOverrides.myOverrideStemDarkeningFlag);
		EXPECT_FLOAT_EQ(trees->myOverrides.myStemRootHeightInMeters, 2.0f);
		EXPECT_FLOAT_EQ(trees->myOverrides.myGlobalShadowingMinValueAtTop, 0.6f);
		EXPECT_FLOAT_EQ(trees->myOverrides.myBackLightColor[1], 230.0f / 255.0f);
		EXPECT_FALSE(myLog.Contains("OLD MAP FORMAT")) << myLog.Joined();
		const TV3D_SpeedTreeObject* pine = trees->GetForest(0)->GetTree(1);
		ASSERT_NE(pine, nullptr);
		EXPECT_EQ(pine->myPackedColor, 0xA0668044u);
		EXPECT_EQ(pine->myShadowingTop, 200);
		// 30 degrees in the data: the first eighth.
		EXPECT_FLOAT_EQ(pine->myHeading, 0.0f);
		QC_GrowingArray<TV3D_GrassLayerDesc> noGrass;
		EXPECT_TRUE(world.LoadGrassLayers(noGrass));
		EXPECT_TRUE(world.IsInitialized());
		EXPECT_EQ(PL3D_World::ourInstance, &world);
		EXPECT_NE(world.GetMapRenderer(), nullptr);
		EXPECT_NE(world.GetWaterReflectionTexture(), nullptr);
		EXPECT_TRUE(world.HasClouds());
		EXPECT_TRUE(world.HasSun());
		// The harbor's two moods, each with the world's own variables
		// registered into it.
		const TV3D_MoodManager* moods = TV3D_MoodManager::GetInstance();
		ASSERT_NE(moods, nullptr);
		EXPECT_EQ(moods->GetFrameCount(), 2);
		for (const char* name : {"myCloud.myWindSpeedScale", "myCameraEffectObject.mySetup"})
			EXPECT_NE(moods->FindVariable(1, name), nullptr) << name;
		EXPECT_GT(QR_Texture::GetCount(), texturesBefore);
	}
	myWorld.reset();
	PL3D_World::ourGraphicsOptions = nullptr;
	// The demo data hold the default cube map; the mission names its ground
	// colour map and the landscape's detail and deployment textures, which
	// load. The renderer without a device has no custom shaders: the water
	// says so and stops its set-up.
	const std::vector<std::string> expected = {
		"PL3D_World::PL3D_World()",
		"Water reflection size: 512x512",
		"TECHTEAM: TV3D_Water: CreateCustomShader failed!",
		"MAPTEAM: InitAutoProp failed.  aCreationData == NULL",
		"PL3D_World::~PL3D_World()",
	};
	EXPECT_EQ(locWorldLines(myLog.Lines()), expected) << myLog.Joined();
	EXPECT_EQ(PL3D_World::ourInstance, nullptr);
	EXPECT_EQ(QR_Texture::GetCount(), texturesBefore);
	EXPECT_EQ(MapRenderer::ourLiveCount, 0);
	EXPECT_EQ(MapRenderer::ourInstance, nullptr);
	EXPECT_EQ(TV3D_MoodManager::GetInstance(), nullptr);
	EXPECT_EQ(TV3D_SpeedTree::ourInstance, nullptr);
	EXPECT_EQ(PL3D_Rep::ourLiveCount, 0);
}

TEST_F(PL3D_WorldTest, TheCellsCoverTheHeightGridSixteenBySixteen)
{
	PL3D_World& world = LoadWorld();
	ASSERT_NE(world.GetCells(), nullptr);
	const f32 sizeX = f32(myMap->GetWidth() - 1) * 3.0f / 16.0f;
	EXPECT_EQ(world.GetCellSizeX(), sizeX);
	EXPECT_EQ(world.GetCellSizeZ(), f32(myMap->GetHeight() - 1) * 3.0f / 16.0f);
	if (myMap->GetWidth() == 513)
	{
		EXPECT_EQ(world.GetCellSizeX(), 96.0f);
	}
	const PL3D_WorldCell& last = world.GetCells()[16 * 16 - 1];
	EXPECT_EQ(last.myRects[2][2], 16.0f * sizeX);
	EXPECT_EQ(last.myCenter[0], 15.5f * sizeX);
	EXPECT_GT(last.myRadius, 0.0f);
}

TEST_F(PL3D_WorldTest, TheDestructorWaitsForPendingJobsBeforeTearingTheWorldDown)
{
	PL3D_World& world = LoadWorld();
	PL3D_PendingJobs& jobs = world.GetSpeedTreeJobs();
	jobs.Add();
	std::atomic<bool> startedFlag{false};
	std::atomic<bool> sawTeardownFlag{false};
	std::thread job([&] {
		while (!startedFlag.load())
			std::this_thread::yield();
		// A tree update in flight reads the landscape: it must still be
		// there for as long as the job runs. The job's work is a fixed
		// stretch of its own processor time (some milliseconds, as long as
		// a teardown that did not wait takes), not yields, each of which
		// hands the processor away for a time slice on a busy machine.
		for (s32 i = 0; i < 20000; ++i)
		{
			if (MapRenderer::ourLiveCount == 0)
				sawTeardownFlag = true;
			for (volatile s32 k = 0; k < 500; ++k)
			{
			}
		}
		jobs.Done();
	});
	startedFlag = true;
	myWorld.reset();
	job.join();
	EXPECT_FALSE(sawTeardownFlag.load()) << "the landscape went while a job was pending";
	EXPECT_EQ(MapRenderer::ourLiveCount, 0);
}

TEST_F(PL3D_WorldTest, ADestroyedWorldRemovesTheHooksItInstalled)
{
	LoadWorld();
	EXPECT_EQ(QR_ParticleHooks::ourGetGroundInfo, &PL3D_World::GroundInfoHook);
	EXPECT_EQ(QR_MainObject::ourGroundHeight, &PL3D_World::GroundHeightHook);
	myWorld.reset();
	EXPECT_EQ(QR_ParticleHooks::ourGetGroundInfo, nullptr);
	EXPECT_EQ(QR_ParticleHooks::ourGetForce, nullptr);
	EXPECT_EQ(QR_ParticleHooks::ourTestCollision, nullptr);
	EXPECT_EQ(QR_ParticleHooks::ourEndCollisions, nullptr);
	EXPECT_EQ(QR_MainObject::ourGroundHeight, nullptr);
	EXPECT_EQ(QR_MainObject::ourGroundNormal, nullptr);
}

// The sun light's set-up gives the map extent: the playable rectangle's
// larger side over the height samples down.
TEST_F(PL3D_WorldTest, TheMapExtentFollowsThePlayableRectangle)
{
	EXPECT_EQ(MakeWorld().GetMapExtent(), 1.0f);
	PL3D_World& world = LoadWorld();
	const s32* area = myMap->GetPlayableArea();
	const f32 side = f32(std::max(area[2] - area[0], area[3] - area[1]));
	ASSERT_GT(side, 0.0f);
	EXPECT_FLOAT_EQ(world.GetMapExtent(), side / f32(myMap->GetHeight()));
}

// The model instances' ground hooks answer the map: the ground's normal on a
// slope (not straight up), and with the water flag at least the water level
// where the ground lies under it.
TEST_F(PL3D_WorldTest, ModelGroundHooksAnswerTheMapsHeightAndNormal)
{
	LoadWorld();
	const PLCO_Map* map = PLCO_Map::GetInstance();
	ASSERT_NE(map, nullptr);
	const f32 water = map->GetWaterLevel();
	bool slopeFlag = false;
	bool underWaterFlag = false;
	for (f32 z = 10.0f; z < 1500.0f && !(slopeFlag && underWaterFlag); z += 37.0f)
	{
		for (f32 x = 10.0f; x < 1500.0f && !(slopeFlag && underWaterFlag); x += 37.0f)
		{
			const f32 position[3] = {x, 0.0f, z};
			f32 normal[3];
			const f32 ground = PL3D_World::GroundNormalHook(position, normal, 0);
			QC_Vector3f expected;
			EXPECT_EQ(ground, map->GetYAndNormal(map->GetHeightMap(), x, z, &expected, false, true));
			if (!slopeFlag && expected.y < 0.95f)
			{
				slopeFlag = true;
				EXPECT_EQ(normal[1], expected.y) << x << ", " << z;
				EXPECT_LT(normal[1], 0.95f);
			}
			if (!underWaterFlag && PL3D_World::GroundHeightHook(position, 0) < water)
			{
				underWaterFlag = true;
				EXPECT_GE(PL3D_World::GroundHeightHook(position, 1), water) << x << ", " << z;
			}
		}
	}
	EXPECT_TRUE(slopeFlag);
	EXPECT_TRUE(underWaterFlag);
}

TEST_F(PL3D_WorldTest, LeakedSpecialMeshRepresentationsAreReportedOnceAndFreed)
{
	PL3D_World& world = LoadWorld();
	(void)world.GetSpecialMeshReps().Add(new PL3D_Rep());
	(void)world.GetSpecialMeshReps().Add(new PL3D_Rep());
	(void)world.GetExplosionReps().Add(new PL3D_Rep());
	myWorld.reset();
	EXPECT_EQ(myLog.CountContaining("Application didn't delete special mesh PL3D_Reps"), 1);
	EXPECT_EQ(myLog.CountContaining("Application didn't delete PLP_Explosion's PL3D_Reps"), 1);
	EXPECT_EQ(PL3D_Rep::ourLiveCount, 0);
}

TEST_F(PL3D_WorldTest, LoadingOptionsAndItsEdgeCases)
{
	ASSERT_NO_FATAL_FAILURE(ParseOptions("tvn -noclouds -nosun -superscreenshot"));
	PLCO_GameOptions options;
	options.myWaterQuality.myValue = 2;
	options.myWaterReflectionSize.myValue = 256;
	PL3D_World::ourGraphicsOptions = &options;
	PL3D_World& world = LoadWorld();
	PL3D_World::ourGraphicsOptions = nullptr;
	EXPECT_FALSE(world.HasClouds());
	EXPECT_FALSE(world.HasSun());
	EXPECT_TRUE(myLog.Contains("Water reflection size: 1024x1024")) << myLog.Joined();
	PL3D_World::ourSuperScreenshotFlag = false;

	myLog.Clear();
	EXPECT_TRUE(world.InitAndLoadSpeedTrees("maps/harbor/noforest.ice"));
	EXPECT_TRUE(myLog.Contains("MAPTEAM: maps/harbor/noforest.ice missing!")) << myLog.Joined();
	EXPECT_NE(TV3D_SpeedTree::ourInstance, nullptr);
}

TEST_F(PL3D_WorldTest, InitFailsWithoutARendererAndTheCallerDeletesTheWorld)
{
	QR_Render::ourRenderer = nullptr;
	PL3D_World& world = MakeWorld();
	EXPECT_FALSE(world.Init(myMap, nullptr, nullptr));
	EXPECT_TRUE(myLog.Contains("TECHTEAM: PL3D_World::Init(): NULL renderer")) << myLog.Joined();
	myWorld.reset();
	EXPECT_EQ(PL3D_World::ourInstance, nullptr);
	EXPECT_EQ(TV3D_MoodManager::GetInstance(), nullptr);
}

TEST_F(PL3D_WorldTest, TheReloadCommandsAnswerInTheConsoleReply)
{
	LoadWorld();
	const struct
	{
		const char* myCommand;
		const char* myArguments;
		const char* myReply;
	} cases[] = {
		{"SetCameraEffectObject", "", "usage: SetCameraEffectObject props/effects/snow.qrb"},
		// No environment exists yet to hold a camera-effect model.
		{"SetCameraEffectObject", "props/effects/snow.qrb", "error: couldn't load \"props/effects/snow.qrb\""},
		{"Debug_GroundTextureReload", "surfaces/nothere.tga", "NEJ!"},
		{"Debug_GroundTextureReload", "", "NEJ!"},
	};
	for (const auto& c : cases)
	{
		std::vector<const QR_ConsoleCommand*> commands;
		ASSERT_EQ(myConsole.FindCommands(c.myCommand, commands), 1) << c.myCommand;
		char text[QR_Console::TEXT_SIZE];
		std::snprintf(text, sizeof(text), "%s", c.myArguments);
		EXPECT_FALSE(commands[0]->myHandler(text)) << c.myCommand;
		EXPECT_STREQ(text, c.myReply) << c.myCommand << " " << c.myArguments;
	}
}
