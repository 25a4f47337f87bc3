// The bridge summaries: what a fall and a repair report, and that bots
// hearing one event measure it once.
#include "PL_CAI_BridgeTracker.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace
{
	// Costs per point id and team, changed by the test between measurements;
	// counts the measurements.
	class locBridgeMeasure final : public PL_CAI_BridgeTracker::Measure
	{
	public:
		f32 GetCost(const QC_Vector3f& aPoint, s32 aTeam) override
		{
			++myCount;
			return myCosts[s32(aPoint.x)][aTeam];
		}
		std::map<s32, std::vector<f32>> myCosts;
		s32 myCount = 0;
	};

	// Points 1 to 3, each at x = its id.
	const std::vector<PL_CAI_MeasuredPoint> locBridgePoints = {{1, QC_Vector3f(1, 0, 0)}, {2, QC_Vector3f(2, 0, 0)}, {3, QC_Vector3f(3, 0, 0)}};
}

TEST(PL_CAI_BridgeTrackerTest, ABridgeFallingMeasuredByTwoBotsGetsOneReportAndItsRepairRemovesIt)
{
	LogCapture log;
	PL_CAI_BridgeTracker tracker;
	tracker.AddBridge(77, QC_Vector3f(1150, 38, 700));
	tracker.AddBridge(78, QC_Vector3f(10, 0, 10));
	locBridgeMeasure measure;
	measure.myCosts = {{1, {100, 200}}, {2, {300, 400}}, {3, {500, 600}}};
	tracker.RefreshBridgeDistances(locBridgePoints, measure);
	EXPECT_FALSE(tracker.IsForcingUpdate());
	EXPECT_TRUE(tracker.GetBridgeReports().empty());
	ASSERT_EQ(tracker.GetPPDistances().size(), 3u);
	EXPECT_EQ(measure.myCount, 6);

	// Point 1 loses its way to the first team, point 2 grows for the second.
	measure.myCosts = {{1, {PL_CAI_BridgeTracker::ourNoPath, 200}}, {2, {300, 450}}, {3, {500, 590}}};
	tracker.ReportBridgeState(77, 1, locBridgePoints, measure);
	tracker.ReportBridgeState(77, 1, locBridgePoints, measure);
	EXPECT_EQ(measure.myCount, 12) << "the second bot does not measure";
	ASSERT_EQ(tracker.GetBridgeReports().size(), 1u);
	const PL_CAI_BridgeReport& report = tracker.GetBridgeReports()[0];
	EXPECT_EQ(report.myPropId, 77);
	EXPECT_FLOAT_EQ(report.myGrownShares[0], 1.0f / 3.0f);
	EXPECT_FLOAT_EQ(report.myGrownShares[1], 1.0f / 3.0f);
	EXPECT_FLOAT_EQ(report.myGrowthSums[0], PL_CAI_BridgeTracker::ourNoPath - 100.0f);
	EXPECT_FLOAT_EQ(report.myGrowthSums[1], 50.0f);
	EXPECT_EQ(report.myUnreachableCounts[0], 1);
	EXPECT_EQ(report.myUnreachableCounts[1], 0);
	EXPECT_TRUE(report.myRepairableFlag);
	EXPECT_EQ(tracker.GetBridges()[0].myState, 1);
	const PL_CAI_PPDistance& third = tracker.GetPPDistances()[2];
	EXPECT_FLOAT_EQ(third.myChanges[1], -10.0f);
	EXPECT_FALSE(third.myGrewFlags[1]);

	measure.myCosts = {{1, {100, 200}}, {2, {300, 400}}, {3, {500, 600}}};
	tracker.ReportBridgeState(77, 0, locBridgePoints, measure);
	tracker.ReportBridgeState(77, 0, locBridgePoints, measure);
	EXPECT_TRUE(tracker.GetBridgeReports().empty());
	EXPECT_EQ(measure.myCount, 18);
	EXPECT_EQ(tracker.GetPPDistances()[0].myChanges[0], 0.0f);
	EXPECT_EQ(log.CountContaining("Bridge not found"), 0) << log.Joined();
}

TEST(PL_CAI_BridgeTrackerTest, TheFirstEventBeforeAnyRefreshOnlySetsTheBaseline)
{
	LogCapture log;
	PL_CAI_BridgeTracker tracker;
	tracker.AddBridge(5, QC_Vector3f());
	locBridgeMeasure measure;
	measure.myCosts = {{1, {10, 10}}, {2, {10, 10}}, {3, {10, 10}}};
	EXPECT_TRUE(tracker.IsForcingUpdate());
	tracker.ReportBridgeState(5, 1, locBridgePoints, measure);
	EXPECT_FALSE(tracker.IsForcingUpdate());
	EXPECT_TRUE(tracker.GetBridgeReports().empty());
	EXPECT_EQ(tracker.GetBridges()[0].myState, 0) << "the state waits for a measured event";
	// A repair with no report: logged, the distances replaced all the same.
	measure.myCosts = {{1, {20, 20}}, {2, {20, 20}}, {3, {20, 20}}};
	tracker.ReportPPDistanceBridgeRepaired(5, {PL_CAI_PPDistance{1, {20, 20}}});
	EXPECT_TRUE(log.Contains("Bridge not found - probably b/c bots added in game - then it is a valid case")) << log.Joined();
	ASSERT_EQ(tracker.GetPPDistances().size(), 1u);
	// No points: the distances empty and no report.
	tracker.ReportPPDistanceBridgeDestroyed(5, {});
	EXPECT_TRUE(tracker.GetPPDistances().empty());
	EXPECT_TRUE(tracker.GetBridgeReports().empty());
	// Unknown props are no bridges; refreshing without bridges does nothing.
	tracker.ReportBridgeState(6, 1, locBridgePoints, measure);
	EXPECT_TRUE(tracker.GetBridgeReports().empty());
	PL_CAI_BridgeTracker none;
	none.RefreshBridgeDistances(locBridgePoints, measure);
	EXPECT_TRUE(none.IsForcingUpdate());
}
