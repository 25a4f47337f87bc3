// The unit clusters over client units of the harbor's own types: a table
// of unit positions and kinds against the clusters they give.
#include "PLP_UnitHarborTestSupport.h"

#include "TVNP_UnitClusters.h"

#include <vector>

namespace
{
	struct Placed
	{
		const char* myType;
		f32 myX;
		f32 myZ;
		// Rows that leave it out pass 0 to Make. The rifles share the value 9, which makes the
		// five of them one squad.
		s32 mySquad = 0;
	};
	struct Expected
	{
		// Compared with myUnitCount, where a whole squad counts once: the five soldiers give 1,
		// not 5.
		s32 myUnits;
		// The mean of the members' positions: tanks at x = 100, 150 and 190 give 440 / 3 = 146.67,
		// and the squad's x values sum to 1560, so 1560 / 5 = 312.
		f32 myCentreX;
		f32 myCentreZ;
	};
	struct ClusterCase
	{
		const char* myName;
		std::vector<Placed> myUnits;
		// Compared index by index, so the rows must stand in the order in which the clusters are
		// built.
		std::vector<Expected> myClusters;
	};
}

class TVNP_UnitClustersTest : public PLP_UnitHarborTest
{
protected:
	// Every unit of the table gone.
	void RemoveAll()
	{
		for (u16 id = 0; id < PLP_UnitContainer::NUM_SLOTS; ++id)
		{
			if (PLP_Unit* unit = myTable->GetUnit(id))
			{
				// The squads need the unit itself, so they drop it before the table gives up its
				// slot.
				mySquads.RemoveUnit(*unit, true);
				(void)myTable->RemoveUnit(id);
			}
		}
	}
};

TEST_F(TVNP_UnitClustersTest, UnitsOfOneKindNearEachOtherShareAClusterAndASquadIsOneMarker)
{
	// breakwaterTank and quayTank are both heavy armour, tideRunner medium
	// armour, pierRifles a squad of soldiers.
	const std::vector<ClusterCase> cases = {
		{ "two tanks 40 apart merge (15 + 15 + 30 = 60)", { { "breakwaterTank", 100.0f, 100.0f }, { "breakwaterTank", 140.0f, 100.0f } },
			{ { 2, 120.0f, 100.0f } } },
		{ "two tanks 61 apart stay apart", { { "breakwaterTank", 100.0f, 100.0f }, { "breakwaterTank", 161.0f, 100.0f } },
			{ { 1, 100.0f, 100.0f }, { 1, 161.0f, 100.0f } } },
		{ "two heavy tanks of other types share their kind", { { "breakwaterTank", 100.0f, 100.0f }, { "quayTank", 100.0f, 150.0f } },
			{ { 2, 100.0f, 125.0f } } },
		{ "units of different kinds never merge", { { "breakwaterTank", 100.0f, 100.0f }, { "tideRunner", 101.0f, 100.0f } },
			{ { 1, 100.0f, 100.0f }, { 1, 101.0f, 100.0f } } },
		{ "a merged cluster reaches by its radius: the third tank, 65 from the pair's centre, joins",
			{ { "breakwaterTank", 100.0f, 100.0f }, { "breakwaterTank", 150.0f, 100.0f }, { "breakwaterTank", 190.0f, 100.0f } },
			{ { 3, 146.666667f, 100.0f } } },
		{ "a squad of five soldiers is one cluster at the squad's mean position",
			{ { "pierRifles", 300.0f, 300.0f, 9 }, { "pierRifles", 310.0f, 300.0f, 9 }, { "pierRifles", 320.0f, 310.0f, 9 },
				{ "pierRifles", 300.0f, 320.0f, 9 }, { "pierRifles", 330.0f, 320.0f, 9 } },
			{ { 1, 312.0f, 310.0f } } },
	};
	// One object serves all the rows, so each build must also replace the clusters of the row
	// before.
	TVNP_UnitClusters clusters(myBuilder->GetMission().GetPlayerTable(), myOwner);
	for (const ClusterCase& c : cases)
	{
		SCOPED_TRACE(c.myName);
		// Ids restart at 1 for each row, which works only because RemoveAll has emptied the table
		// after the last one.
		u16 id = 1;
		for (const Placed& placed : c.myUnits)
			ASSERT_NE(Make(id++, placed.myType, QC_Vector3f(placed.myX, 0.0f, placed.myZ), 0.0f, placed.mySquad), nullptr);
		clusters.BuildClusters(*myTable, &mySquads, true);
		const QC_GrowingArray<TVNP_UnitCluster>& list = clusters.GetClusterList(myOwner);
		// Fatal on a mismatch, because the loop below uses the list's indices on myClusters.
		ASSERT_EQ(list.Count(), s32(c.myClusters.size()));
		for (s32 i = 0; i < list.Count(); ++i)
		{
			const Expected& expected = c.myClusters[size_t(i)];
			EXPECT_EQ(list[i].myUnitCount, expected.myUnits) << i;
			EXPECT_NEAR(list[i].myCentreX, expected.myCentreX, 0.001f) << i;
			EXPECT_NEAR(list[i].myCentreZ, expected.myCentreZ, 0.001f) << i;
		}
		// Another player's list stays empty.
		EXPECT_EQ(clusters.GetClusterList(myOther).Count(), 0);
		RemoveAll();
	}
}

TEST_F(TVNP_UnitClustersTest, AClusterHoldsAtMost64UnitsAndHiddenUnitsCountOnlyWhenAllAreAsked)
{
	// x runs from 500 to 504 at a single z, so distance can't split the 70 tanks and only the size
	// limit is tested.
	for (u16 id = 1; id <= 70; ++id)
		ASSERT_NE(Make(id, "breakwaterTank", QC_Vector3f(500.0f + f32(id % 5), 0.0f, 500.0f)), nullptr);
	TVNP_UnitClusters clusters(myBuilder->GetMission().GetPlayerTable(), myOwner);
	clusters.BuildClusters(*myTable, &mySquads, true);
	const QC_GrowingArray<TVNP_UnitCluster>& list = clusters.GetClusterList(myOwner);
	// The six tanks beyond the limit don't open a second cluster.
	ASSERT_EQ(list.Count(), 1);
	EXPECT_EQ(list[0].myUnitCount, TVNP_UnitCluster::ourMaxUnits);
	// The limit holds for the cluster only: the unit list keeps all 70.
	EXPECT_EQ(clusters.GetUnitList(0).Count(), 70);
	// The fog of war shows one tank only.
	clusters.BuildClusters(*myTable, &mySquads, false);
	// No tank has its visible flag set yet, so a build without hidden units finds nothing.
	EXPECT_EQ(clusters.GetClusterList(myOwner).Count(), 0);
	myTable->GetUnit(3)->myIsVisibleFlag = true;
	clusters.BuildClusters(*myTable, &mySquads, false);
	ASSERT_EQ(clusters.GetClusterList(myOwner).Count(), 1);
	// Clusters keep pointers to the table's units, so the same object is expected.
	EXPECT_EQ(clusters.GetClusterList(myOwner)[0].myUnits[0], myTable->GetUnit(3));
	clusters.ClearClusters();
	EXPECT_EQ(clusters.GetClusterList(myOwner).Count(), 0);
	RemoveAll();
}
