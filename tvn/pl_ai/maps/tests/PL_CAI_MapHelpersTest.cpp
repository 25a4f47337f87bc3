// The small map helpers: the radar's target cell, the blocked-ground test of
// the movement classes on the harbor's navigation data, the forbidden
// circles, the transport relation and the record helpers.
#include "PL_CAI_ForbiddenCircles.h"
#include "PL_CAI_MapHelpers.h"
#include "PL_CAI_ScoutMap.h"
#include "PL_CAI_TransportRelation.h"

#include "LogCapture.h"
#include "QC_ImageFactory.h"
#include "TVNO_NavMeshManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{
	// A radar's maps of 4 x 4 cells of 10 x 10; the scout map of 2 x 2
	// cells (flat index / 4), every cell 1 after creation.
	struct locRadarMaps
	{
		// myMaps points into this object's own scout map and vectors, so the object must stay
		// where it is, and tests may change elements but not resize the vectors.
		locRadarMaps()
		{
			// With every scout cell at 1, a cell's product equals its influence weight, so the
			// cases can state weights directly.
			EXPECT_TRUE(myScout.Init(2, 1.0f, 40.0f, 40.0f));
			myMaps.myScoutMap = &myScout;
			myMaps.myResolution = 4;
			myMaps.myCellWidth = 10.0f;
			myMaps.myCellHeight = 10.0f;
			myMaps.myWeights = myWeights.data();
			myMaps.myRegionIds = myRegions.data();
			myMaps.myRegionCounts = myCounts.data();
			// The scan: 6 x minimum / cell size to 6 x maximum / cell size.
			myMaps.myPlayableMaxX = 40.0f / 6.0f;
			// 6 x (40 / 6) / 10 gives an end of 4 on both axes, so the scan covers the whole 4 x 4
			// grid.
			myMaps.myPlayableMaxZ = 40.0f / 6.0f;
		}
		PL_CAI_ScoutMap myScout;
		std::vector<f32> myWeights = std::vector<f32>(16, 0.0f);
		std::vector<u16> myRegions = std::vector<u16>(16, 1);
		// 9 is the smallest count the search accepts, as it wants more than 8.
		std::vector<u16> myCounts = std::vector<u16>(16, 9);
		PL_CAI_RadarTargetMaps myMaps;
	};
}

TEST(PL_CAI_MapHelpersTest, TheRadarTakesTheFirstCellOfLeastWeightOutsideTheExcludedRegion)
{
	struct Case
	{
		const char* myName;
		std::vector<std::pair<s32, f32>> myWeights;
		s32 myExcluded;
		std::vector<std::pair<s32, u16>> myCounts;
		f32 myCell;
	};
	// All cells are in region 1, so excluding 1 leaves no candidate, while excluding 0 excludes
	// nothing. In the last case cell 6 is lighter but its count of 8 is one too few, so cell 9
	// wins.
	const Case cases[] = {
		{"every weight 0", {}, 0, {}, 0.0f},
		{"the least", {{5, 3.0f}, {6, 2.0f}, {9, 4.0f}}, 0, {}, 6.0f},
		{"the first of equals", {{6, 2.0f}, {9, 2.0f}}, 0, {}, 6.0f},
		{"its region excluded", {{6, 2.0f}, {9, 3.0f}}, 1, {}, 0.0f},
		{"too few in its region", {{6, 2.0f}, {9, 3.0f}}, 0, {{6, 8}}, 9.0f},
	};
	for (const Case& c : cases)
	{
		// Built anew for each case, so weights and counts of one case do not leak into the next.
		locRadarMaps radar;
		for (const auto& [cell, weight] : c.myWeights)
			radar.myWeights[size_t(cell)] = weight;
		for (const auto& [cell, count] : c.myCounts)
			radar.myCounts[size_t(cell)] = count;
		// A position the search cannot produce from this grid, which shows whether the output was
		// left untouched.
		QC_Vector3f out(-7.0f, -7.0f, -7.0f);
		EXPECT_EQ(FindRadarTargetCell(radar.myMaps, out, c.myExcluded), c.myCell) << c.myName;
		if (c.myCell == 0.0f)
		{
			EXPECT_EQ(out.x, -7.0f) << c.myName;
			continue;
		}
		const s32 cell = s32(c.myCell);
		// Cell 6 is column 2, row 1, so x is 25 and z is 15.
		EXPECT_EQ(out.x, (f32(cell % 4) + 0.5f) * 10.0f) << c.myName;
		EXPECT_EQ(out.z, (f32(cell / 4) + 0.5f) * 10.0f) << c.myName;
		EXPECT_EQ(out.y, 0.0f) << c.myName;
	}
}

// Needs the harbor's map data on disk under TVN_SOURCE_DIR; the navigation mesh is loaded from it
// as a shared instance.
TEST(PL_CAI_MapHelpersTest, MovementClassesAreBlockedByTheirOwnLayerOfTheHarbor)
{
	ASSERT_TRUE(QC_ImageFactory::Create());
	LogCapture log;
	const std::string harbor = std::string(TVN_SOURCE_DIR) + "/data/maps/harbor/";
	ASSERT_NE(TVNO_NavMeshManager::Create(harbor.c_str()), nullptr) << log.Joined();
	PL_CAI_Bounds bounds;
	bounds.myMinX = 100.0f;
	bounds.myMinZ = 100.0f;
	bounds.myMaxX = 1400.0f;
	bounds.myMaxZ = 1400.0f;
	const TVNO_NavMeshManager* mesh = TVNO_NavMeshManager::GetInstance();
	// The lake's middle: wet for the infantry's and the vehicles' layers.
	const QC_Vector3f lake(360.0f, 0.0f, 1200.0f);
	const QC_Vector3f field(800.0f, 0.0f, 800.0f);
	struct Case
	{
		const char* myName;
		QC_Vector3f myPosition;
		s32 myClass;
		bool myBlocked;
	};
	// The lake rows take their expectation from the mesh, which pins the pairing of class and
	// layer: class 1 asks layer 0, class 0 asks layer 1 and class 2 asks layer 2. Class 3 has no
	// layer, so the bounds alone decide, and a position exactly on an edge counts as inside.
	const Case cases[] = {
		{"infantry on the field", field, 1, false},
		{"vehicles on the field", field, 0, false},
		{"infantry in the lake", lake, 1, !mesh->IsPositionFree(lake, 0)},
		{"vehicles in the lake", lake, 0, !mesh->IsPositionFree(lake, 1)},
		{"amphibians in the lake", lake, 2, !mesh->IsPositionFree(lake, 2)},
		{"no mover in the lake", lake, 3, false},
		{"no mover outside the bounds", QC_Vector3f(50.0f, 0.0f, 800.0f), 3, true},
		{"edges inside", QC_Vector3f(1400.0f, 0.0f, 100.0f), 3, false},
	};
	for (const Case& c : cases)
		EXPECT_EQ(IsPositionBlocked(c.myPosition, c.myClass, bounds), c.myBlocked) << c.myName;
	// The lake rows above would also agree with a mesh that called the lake free; this line
	// requires that infantry really is blocked there.
	EXPECT_TRUE(IsPositionBlocked(lake, 1, bounds)) << "the lake is water";
	// The old exemption's square is free for every class when the terrain
	// data asks with its exemption, inside the bounds only.
	for (s32 movementClass = 0; movementClass < 4; ++movementClass)
		EXPECT_FALSE(PL_AIPlayerContainer::IsPositionBlocked(390.0f, 660.0f, movementClass, bounds, true)) << movementClass;
	PL_CAI_Bounds narrow = bounds;
	// Moves the right edge to 385, leaving x = 390 outside, to show that the bounds are applied
	// even when the exemption is asked for.
	narrow.myMaxX = 385.0f;
	EXPECT_TRUE(PL_AIPlayerContainer::IsPositionBlocked(390.0f, 660.0f, 1, narrow, true));
	// Both instances are global, so they are taken down here, in reverse order of creation, to
	// keep the harbor out of later tests.
	TVNO_NavMeshManager::Destroy();
	QC_ImageFactory::Destroy();
}

// The circles live on the stack and the view merely borrows them, so circles must outlive each use
// of view.
TEST(PL_CAI_MapHelpersTest, FrameCirclesFillTheirClassAndClearOnlyTheFirstSet)
{
	LogCapture log;
	PL_CAI_ForbiddenCircles circles;
	PL_CAI_InfluenceMapView view;
	ASSERT_TRUE(PL_CAI_InfluenceMapView::Init(view, 8, &circles));
	EXPECT_EQ(view.myResolution, 8);
	// Put in the lasting set beforehand, so that the last check can tell whether clearing the
	// frame set spared it.
	circles.myLastingRadii[1].push_back(4.0f);
	AddFrameCircle(view, 1, QC_Vector3f(3.0f, 9.0f, 4.0f), 12.0f);
	AddFrameCircle(view, 2, QC_Vector3f(5.0f, 0.0f, 6.0f), 2.0f);
	// Class 3 is one past the last valid class: it must be logged and must not be stored.
	AddFrameCircle(view, 3, QC_Vector3f(5.0f, 0.0f, 6.0f), 2.0f);
	EXPECT_TRUE(log.Contains("target class 3")) << log.Joined();
	ASSERT_EQ(circles.myFrameCentres[1].size(), 1u);
	EXPECT_EQ(circles.myFrameCentres[1][0].myX, 3.0f);
	// The height 9 is dropped, and myZ takes the position's z, 4.
	EXPECT_EQ(circles.myFrameCentres[1][0].myZ, 4.0f);
	EXPECT_EQ(circles.myFrameRadii[1][0], 12.0f);
	EXPECT_EQ(circles.myFrameRadii[2].size(), 1u);
	ClearFrameCircles(view);
	// Centres and radii are checked together, since clearing just one array would break their
	// shared index.
	for (s32 c = 0; c < 3; ++c)
		EXPECT_TRUE(circles.myFrameCentres[c].empty() && circles.myFrameRadii[c].empty()) << c;
	EXPECT_EQ(circles.myLastingRadii[1].size(), 1u);
}

TEST(PL_CAI_MapHelpersTest, ATransportRelationIsIntactOnlyWhileSet)
{
	PL_CAI_TransportRelation relation;
	// Given a value before Set so that the test can tell "left alone" from "set to 0"; Reset is
	// the call that brings it to 0.
	relation.myTransportState = 4;
	const u16 units[3] = {7, 8, 9};
	relation.Set(12, units, 3, 1.0f, 2.0f, 3.0f, 44, 10.0f);
	EXPECT_TRUE(relation.myTransportIsIntact);
	EXPECT_EQ(relation.myTransportedUnitIds, (std::vector<u16>{7, 8, 9}));
	EXPECT_EQ(relation.myTransportState, 4) << "the state stays";
	EXPECT_EQ(relation.myTransportedSquadId, 44);
	// A later time than the 10 given to Set, so the creation time checked below can only come from
	// this call.
	relation.Reset(20.0f);
	EXPECT_EQ(relation.myTransporterId, -1);
	EXPECT_FALSE(relation.myTransportIsIntact);
	EXPECT_TRUE(relation.myTransportedUnitIds.empty());
	EXPECT_EQ(relation.myTargetPosition.x, -1.0f);
	EXPECT_EQ(relation.myTransportState, 0);
	EXPECT_EQ(relation.myCreationTime, 20.0f);
}

TEST(PL_CAI_MapHelpersTest, ValuedIdsSortGreatestFirstAndRequestsCarryTheirPoints)
{
	std::vector<PL_CAI_ValuedId> ids = {{1, 2.0f}, {2, 5.0f}, {3, 2.0f}, {4, 9.0f}};
	// Values 2, 5, 2, 9 become 9, 5, 2, 2. Ids 1 and 3 tie and may land in either order, so the
	// checks name just the first two ids and compare the last two for equality.
	std::qsort(ids.data(), ids.size(), sizeof(PL_CAI_ValuedId), CompareValueDescending);
	EXPECT_EQ(ids[0].myId, 4);
	EXPECT_EQ(ids[1].myId, 2);
	EXPECT_EQ(CompareValueDescending(&ids[2], &ids[3]), 0);

	PL_CAI_RequestRecord record;
	// A leftover flag, to prove that MakeRequestRecord starts from a default record and does not
	// merely fill in its own fields.
	record.myFlags[1] = true;
	MakeRequestRecord(record, QC_Vector3f(1, 2, 3), QC_Vector3f(4, 5, 6), 0.5f, 77);
	EXPECT_EQ(record.myFirstAgain.z, 3.0f);
	EXPECT_EQ(record.mySecond.y, 5.0f);
	EXPECT_FALSE(record.myFlags[1]);
	EXPECT_EQ(record.myValue, 0.5f);
	EXPECT_EQ(record.myId, 77);
}
