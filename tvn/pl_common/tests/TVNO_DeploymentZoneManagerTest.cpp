// Deployment zones from masks written with Pillow (make_zone_masks.py): the
// grey levels read at each tile (the mask mirrored left to right), refused
// masks, the zone and team lists, the team tile images, and the zones
// travelling through a save.
#include "PLCO_PersistenceTestSupport.h"

#include "QC_ImageFactory.h"
#include "TVNO_DeploymentZone.h"
#include "TVNO_DeploymentZoneManager.h"

#include <algorithm>
#include <vector>


namespace
{
	struct MaskCase
	{
		const char* myMask;
		s32 myX;
		s32 myZ;
		s32 myLevel;
	};
	const MaskCase locMaskCases[] = {
#include "zone_cases.inc"
	};

	class TVNO_DeploymentZoneManagerTest : public PLCO_PersistenceTest::FolderFixture
	{
	protected:
		TVNO_DeploymentZoneManagerTest()
			: FolderFixture(TVN_ZONE_FIXTURES)
		{
		}
		void SetUp() override
		{
			FolderFixture::SetUp();
			ASSERT_TRUE(QC_ImageFactory::Create());
		}
		void TearDown() override
		{
			TVNO_DeploymentZoneManager::DestroyInstance();
			QC_ImageFactory::Destroy();
			FolderFixture::TearDown();
		}
		static TVNO_DeploymentZoneManager& Manager() { return *TVNO_DeploymentZoneManager::GetInstance(); }
	};
}

TEST_F(TVNO_DeploymentZoneManagerTest, EveryTileReadsTheGreyLevelOfTheMirroredMask)
{
	for (const MaskCase& entry : locMaskCases)
	{
		const s32 index = Manager().AddZone(entry.myMask);
		ASSERT_GE(index, 0) << entry.myMask << AllLines();
		EXPECT_EQ(Manager().GetZone(index)->GetMaskValue(entry.myX, entry.myZ), entry.myLevel)
			<< entry.myMask << " at " << entry.myX << ", " << entry.myZ;
	}
	EXPECT_EQ(CountLines("Successfully loaded zone_a.tga"), 1);
}

TEST_F(TVNO_DeploymentZoneManagerTest, MasksThatAreMissingMisnamedOrNotOfTheTileSizeAreRefused)
{
	const struct
	{
		const char* myName;
		const char* myLog;
	} cases[] = {
		{ "", "MAPTEAM: No filename set for deployment zone image" },
		{ "zone_small.tga", "MAPTEAM: Could not load deployment zone image: 'zone_small.tga' (128 x 128, not 256 x 256)" },
		{ "zone_garbage.tga", "MAPTEAM: Could not load deployment zone image: 'zone_garbage.tga'" },
		{ "no_such_zone.tga", "MAPTEAM: Could not load deployment zone image: 'no_such_zone.tga'" },
		{ "../zones/zone_a.tga", "MAPTEAM: Could not load deployment zone image: '../zones/zone_a.tga'" },
		{ "/etc/passwd", "MAPTEAM: Could not load deployment zone image: '/etc/passwd'" },
	};
	for (const auto& entry : cases)
	{
		myLog->Clear();
		EXPECT_EQ(Manager().AddZone(entry.myName), -1) << entry.myName;
		EXPECT_EQ(CountLines(entry.myLog), 1) << entry.myName << ": " << AllLines();
	}
	EXPECT_EQ(Manager().GetZoneCount(), 0);
}

TEST_F(TVNO_DeploymentZoneManagerTest, ZonesAndTeamListsHoldEachZoneOnce)
{
	const s32 a = Manager().AddZone("zone_a.tga");
	const s32 b = Manager().AddZone("zone_b.tga");
	EXPECT_EQ(Manager().AddZone("zone_a.tga"), a);
	EXPECT_EQ(Manager().GetZoneCount(), 2);
	EXPECT_EQ(Manager().FindZone("ZONE_A.TGA"), -1) << "names compare exactly";

	Manager().ClearChanged();
	Manager().AddZoneToTeam(a, 1);
	Manager().AddZoneToTeam(a, 1);
	Manager().AddZoneToTeam(7, 1);
	EXPECT_TRUE(Manager().IsChanged());
	QC_GrowingArray<TVNO_DeploymentZone*> zones;
	ASSERT_TRUE(Manager().GetTeamZones(1, zones));
	EXPECT_EQ(zones.Count(), 1);
	EXPECT_FALSE(Manager().GetTeamZones(0, zones));

	// The neutral side owns no zones; other teams are refused.
	Manager().AddZoneToTeam(b, 2);
	EXPECT_EQ(CountLines("trying to assign zone 1 to team 2 (NEUTRAL)"), 1);
	Manager().AddZoneToTeam(b, 5);
	EXPECT_EQ(CountLines("ERROR: Wrong team ID 5"), 1);
	EXPECT_FALSE(Manager().GetTeamZones(0, zones));

	// Taking a zone from the neutral side takes it from both teams.
	Manager().AddZoneToTeam(b, 0);
	Manager().AddZoneToTeam(b, 1);
	Manager().RemoveZoneFromTeam(b, 2);
	ASSERT_TRUE(Manager().GetTeamZones(1, zones));
	EXPECT_EQ(zones.Count(), 1);
	EXPECT_FALSE(Manager().GetTeamZones(0, zones));

	// Removing a zone moves the later indexes down and clears it from teams.
	EXPECT_FALSE(Manager().RemoveZone("zone_c.tga"));
	EXPECT_TRUE(Manager().RemoveZone("zone_a.tga"));
	EXPECT_EQ(Manager().FindZone("zone_b.tga"), 0);
	EXPECT_FALSE(Manager().GetTeamZones(1, zones));
}

TEST_F(TVNO_DeploymentZoneManagerTest, ATeamImageTakesTheLastCoveringZoneOfItsListAndTheEmptyValueElsewhere)
{
	const s32 a = Manager().AddZone("zone_a.tga");
	const s32 b = Manager().AddZone("zone_b.tga");
	const s32 values = Manager().AddZone("zone_values.tga");
	Manager().AddZoneToTeam(b, 0);
	Manager().AddZoneToTeam(a, 0);
	Manager().AddZoneToTeam(values, 1);
	const u8* team0 = Manager().GetTeamImage(0);
	ASSERT_NE(team0, nullptr);
	auto tile = [](const u8* anImage, s32 aX, s32 aZ) { return s32(anImage[aX + aZ * 256]); };
	EXPECT_EQ(tile(team0, 0, 0), 4);   // a: 255
	EXPECT_EQ(tile(team0, 7, 7), 4);   // b then a: a is later
	EXPECT_EQ(tile(team0, 12, 12), 2); // b: 64
	EXPECT_EQ(tile(team0, 20, 20), TVNO_DeploymentZoneManager::EMPTY_TILE);
	const u8* team1 = Manager().GetTeamImage(1);
	EXPECT_EQ(tile(team1, 0, 0), 4);
	EXPECT_EQ(tile(team1, 1, 0), 2);
	EXPECT_EQ(tile(team1, 2, 0), 1);
	EXPECT_EQ(tile(team1, 3, 0), TVNO_DeploymentZoneManager::EMPTY_TILE);
	EXPECT_EQ(tile(team1, 250, 3), 3);
	EXPECT_EQ(Manager().GetTeamImage(2), nullptr);

	// A change of the team's list brings the image up to date again.
	Manager().RemoveZoneFromTeam(a, 0);
	EXPECT_EQ(tile(Manager().GetTeamImage(0), 7, 7), 2);
}

namespace
{
	// Layer 0: passable, ids 1 + x / 100; layer 1: blocked; layer 2:
	// passable without ids (negative); layer 3: passable, the id is one
	// more than the cell's x, so the ids show which cells were read.
	class TerrainStandIn : public TVNO_DeploymentZoneManager::TerrainLayers
	{
	public:
		bool IsPassable(s32 aLayer, s32, s32) const override { return aLayer != 1; }
		s16 GetTerrainId(s32 aLayer, s32 aCellX, s32) const override
		{
			const s16 ids[] = { s16(1 + aCellX / 100), 7, -3, s16(aCellX + 1) };
			return ids[aLayer];
		}
	};
	bool Holds(const QC_GrowingArray<s16>& someIds, s16 anId)
	{
		return std::find(someIds.begin(), someIds.end(), anId) != someIds.end();
	}
}

TEST_F(TVNO_DeploymentZoneManagerTest, TeamZoneValuesListThePassableTerrainIdsUnderEachTeamsZonesOnceAfterAChange)
{
	const s32 values = Manager().AddZone("zone_values.tga");
	Manager().AddZoneToTeam(values, 1);
	const TerrainStandIn terrain;
	TVNO_DeploymentZoneManager::TeamZoneValues result;
	ASSERT_TRUE(Manager().ComputeTeamZoneValues(terrain, result));
	EXPECT_FALSE(Manager().IsChanged());

	for (s32 layer = 0; layer < TVNO_DeploymentZoneManager::TerrainLayers::NUM_LAYERS; ++layer)
		EXPECT_EQ(result.myIds[0][layer].Count(), 0) << "team 0 has no zone; layer " << layer;
	// Tiles 0, 1, 2 and 250 of the 256 lie on cells 0, 2, 4 and 500 of 513.
	for (s16 cell : { 0, 2, 4, 500 })
		EXPECT_TRUE(Holds(result.myIds[1][3], s16(cell + 1))) << cell;
	EXPECT_TRUE(Holds(result.myIds[1][0], 1));
	EXPECT_TRUE(Holds(result.myIds[1][0], 6));
	EXPECT_EQ(result.myIds[1][1].Count(), 0) << "a blocked layer gives no id";
	EXPECT_EQ(result.myIds[1][2].Count(), 0) << "ids that are not positive are left out";
	std::vector<s16> ids(result.myIds[1][3].begin(), result.myIds[1][3].end());
	std::sort(ids.begin(), ids.end());
	EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << "each id once";

	// Nothing is done again until a team's zones change.
	(void)result.myIds[1][0].SetSize(0);
	EXPECT_FALSE(Manager().ComputeTeamZoneValues(terrain, result));
	EXPECT_EQ(result.myIds[1][0].Count(), 0);
	Manager().RemoveZoneFromTeam(values, 1);
	ASSERT_TRUE(Manager().ComputeTeamZoneValues(terrain, result));
	EXPECT_EQ(result.myIds[1][3].Count(), 0);
}

TEST_F(TVNO_DeploymentZoneManagerTest, SavedZonesAndTeamListsComeBackInTheirOrderAndBadTeamEntriesAreRefused)
{
	for (const char* name : { "zone_a.tga", "zone_b.tga", "zone_values.tga" })
		ASSERT_GE(Manager().AddZone(name), 0);
	Manager().AddZoneToTeam(2, 0);
	Manager().AddZoneToTeam(0, 1);
	Manager().AddZoneToTeam(2, 1);
	Manager().SetZonesEnabled(true);
	const u8 before = Manager().GetTeamImage(1)[1];
	std::string saved = SaveStream();
	for (const char* member : { "TVNO_DeploymentZoneManager::deploymentZone", "TVNO_DeploymentZoneManager::teamZone" })
		EXPECT_NE(saved.find(member), std::string::npos) << member;
	TVNO_DeploymentZoneManager::DestroyInstance();

	ASSERT_TRUE(StartLoadFrom(saved));
	TVNO_DeploymentZoneManager& loaded = Manager();
	ASSERT_TRUE(PLCO_PersistenceManager::FinishLoad()) << AllLines();
	ASSERT_EQ(loaded.GetZoneCount(), 3);
	EXPECT_STREQ(loaded.GetZone(2)->GetName(), "zone_values.tga");
	EXPECT_TRUE(loaded.AreZonesEnabled());
	QC_GrowingArray<TVNO_DeploymentZone*> zones;
	ASSERT_TRUE(loaded.GetTeamZones(0, zones));
	ASSERT_EQ(zones.Count(), 1);
	EXPECT_EQ(zones[0], loaded.GetZone(2));
	ASSERT_TRUE(loaded.GetTeamZones(1, zones));
	ASSERT_EQ(zones.Count(), 2);
	EXPECT_EQ(zones[0], loaded.GetZone(0));
	EXPECT_EQ(zones[1], loaded.GetZone(2));
	EXPECT_EQ(loaded.GetTeamImage(1)[1], before);
	TVNO_DeploymentZoneManager::DestroyInstance();

	// A team entry naming another team or a text that is no number is
	// refused, and the load fails.
	for (const char team : { '2', '7', 'x' })
	{
		std::string edited = saved;
		const std::string from = "zoneTeam";
		size_t at = edited.find(from);
		ASSERT_NE(at, std::string::npos);
		// The first entry's team value follows its name; same length keeps
		// the stream's sizes.
		const size_t value = edited.find('0', at + from.size());
		ASSERT_NE(value, std::string::npos);
		edited[value] = team;
		myLog->Clear();
		ASSERT_TRUE(StartLoadFrom(edited));
		TVNO_DeploymentZoneManager& refused = Manager();
		EXPECT_FALSE(PLCO_PersistenceManager::FinishLoad()) << team;
		EXPECT_FALSE(refused.GetTeamZones(0, zones)) << team;
		EXPECT_EQ(CountLines("a saved team zone"), 1) << team << AllLines();
		TVNO_DeploymentZoneManager::DestroyInstance();
	}
}
