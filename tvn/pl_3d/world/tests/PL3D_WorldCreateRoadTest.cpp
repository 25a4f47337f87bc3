/*
 * Makes roads through the world's CreateRoad and checks what comes back, which road lists the
 * pieces land in and which flags they carry. Each test prepares its model files and the roads
 * option first, then loads the world and creates roads in it. The option reaches the world through
 * a static pointer to the fixture's own options, so it must be withdrawn before the fixture dies.
 */
#include "PL3D_WorldTestSupport.h"

#include "PL3D_Rep.h"
#include "PL3D_RoadPiece.h"

#include "PLCO_GameOptions.h"

#include "QC_Matrix33.h"
#include "QR_MeshTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
	// Roads of the harbor's demo content (models/road.qrb lies on
	// "surfaces/roads.sur"), copied under other names where a test needs
	// the name's flags or another surface.
	class PL3D_WorldCreateRoadTest : public PL3D_WorldTest
	{
	protected:
		// copy_file does not make directories, so they are created first; overwriting lets a
		// second run replace the copy an earlier one left. A failure throws and ends the test.
		static void CopyModel(const char* aFrom, const char* aTo)
		{
			std::filesystem::create_directories(std::filesystem::path(aTo).parent_path());
			std::filesystem::copy_file(aFrom, aTo, std::filesystem::copy_options::overwrite_existing);
		}
		void SetRoadsOption(bool anOnFlag)
		{
			myOptions.myRoadsFlag.myValue = anOnFlag;
			PL3D_World::ourGraphicsOptions = &myOptions;
		}
		void TearDown() override
		{
			// The world goes first, while the options are still installed; then the static pointer
			// is cleared, because myOptions dies with the fixture.
			myWorld.reset();
			PL3D_World::ourGraphicsOptions = nullptr;
			PL3D_WorldTest::TearDown();
		}

		QR_RecordingLog myShaderLog;
		QR_MeshTestShader myNormalMesh{&myShaderLog, "NORMAL_MESH"};
		PLCO_GameOptions myOptions;
	};
}

TEST_F(PL3D_WorldCreateRoadTest, RoadsAreListedByTheirSurfaceAndTheirNamesFlags)
{
	CopyModel("models/road.qrb", "models/roads/harbor_zwrite_static.qrb");
	SetRoadsOption(true);
	PL3D_World& world = LoadWorld();
	const f32 position[3] = {600.0f, 20.0f, 600.0f};
	PL3D_Rep* plain = world.CreateRoad("models/road.qrb", position, QC_Matrix33());
	ASSERT_NE(plain, nullptr) << myLog.Joined();
	EXPECT_EQ(plain->myKind, PL3D_Rep::KIND_ROAD);
	PL3D_Rep* flagged = world.CreateRoad("models/roads/harbor_zwrite_static.qrb", position, QC_Matrix33());
	ASSERT_NE(flagged, nullptr) << myLog.Joined();
	// An assert, since the lines below index both entries. The flagged road was created second yet
	// stands at index 0, so the list is not in creation order.
	ASSERT_EQ(world.GetRoadsOneLayer().Count(), 2);
	// The z-writing piece goes first.
	EXPECT_EQ(world.GetRoadsOneLayer()[0]->myRep, flagged);
	EXPECT_TRUE(world.GetRoadsOneLayer()[0]->myZWriteFlag);
	EXPECT_TRUE(world.GetRoadsOneLayer()[0]->myStaticFlag);
	EXPECT_FALSE(world.GetRoadsOneLayer()[1]->myZWriteFlag);
	EXPECT_TRUE(world.GetRoadsOneLayer()[1]->myEnabledFlag);
	EXPECT_EQ(world.GetRoads().Count(), 2);
	EXPECT_EQ(world.GetRoadsTwoLayers().Count(), 0);
	// The road lies within one cell of the splitter's 8 x 8: 600 / (512 x 3 / 8).
	EXPECT_EQ(world.GetRoadsOneLayer()[1]->myCell[0], 3);
	// A cell is 1536 / 8 = 192 units wide and 600 / 192 = 3.125, hence 3. The height of 20 would
	// give 0, so this second index comes from z.
	EXPECT_EQ(world.GetRoadsOneLayer()[1]->myCell[1], 3);
	// A road representation destroyed takes its piece out of the road lists.
	delete plain;
	ASSERT_EQ(world.GetRoadPieces().Count(), 1);
	EXPECT_EQ(world.GetRoadPieces()[0]->myRep, flagged);
	ASSERT_EQ(world.GetRoadsOneLayer().Count(), 1);
	EXPECT_EQ(world.GetRoadsOneLayer()[0]->myRep, flagged);
	EXPECT_EQ(world.GetRoads().Count(), 1);
}

TEST_F(PL3D_WorldCreateRoadTest, RoadsSwitchedOffBecomeHiddenPlaceholdersUnlessStatic)
{
	CopyModel("models/road.qrb", "models/roads/pier_static.qrb");
	CopyModel("models/crate.qrb", "props/system/whitebox_roads.qrb");
	SetRoadsOption(false);
	PL3D_World& world = LoadWorld();
	const f32 position[3] = {600.0f, 20.0f, 600.0f};
	PL3D_Rep* placeholder = world.CreateRoad("models/road.qrb", position, QC_Matrix33());
	ASSERT_NE(placeholder, nullptr) << myLog.Joined();
	EXPECT_FALSE(placeholder->IsVisibleFlag());
	ASSERT_EQ(world.GetRoadsTwoLayers().Count(), 1);
	EXPECT_FALSE(world.GetRoadsTwoLayers()[0]->myEnabledFlag);
	PL3D_Rep* pier = world.CreateRoad("models/roads/pier_static.qrb", position, QC_Matrix33());
	ASSERT_NE(pier, nullptr);
	// The static flag in the name outweighs the option: the pier is made visible and joins the
	// one-layer list.
	EXPECT_TRUE(pier->IsVisibleFlag());
	EXPECT_EQ(world.GetRoadsOneLayer().Count(), 1);
}

TEST_F(PL3D_WorldCreateRoadTest, ARoadOnAnotherSurfaceIsRefused)
{
	SetRoadsOption(true);
	PL3D_World& world = LoadWorld();
	const f32 position[3] = {600.0f, 20.0f, 600.0f};
	EXPECT_EQ(world.CreateRoad("models/crate.qrb", position, QC_Matrix33()), nullptr);
	EXPECT_TRUE(myLog.Contains("MAPTEAM: CreateRoad(): Road models/crate.qrb doesn't have surface roads.sur or "
							   "roads2layers.sur!"))
		<< myLog.Joined();
	// A file that does not exist also gives null, and neither refusal leaves an entry in the road
	// list.
	EXPECT_EQ(world.CreateRoad("models/none.qrb", position, QC_Matrix33()), nullptr);
	EXPECT_EQ(world.GetRoads().Count(), 0);
}
