// The statistics reports: objective durations, the value conversions and the
// events dropped while no tracking instance exists.

#include "PLG_RecordingStatsTracking.h"
#include "PLG_StatisticsReporter.h"

#include <gtest/gtest.h>

#include <ostream>

namespace
{
	typedef PLG_RecordingStatsTracking::Event Event;
	typedef PLG_StatisticsReporter Reporter;
}

// This stands outside the unnamed namespace because Event belongs to a global class: gtest finds
// the operator by argument-dependent lookup, which searches the global namespace, and prints
// readable values when a comparison fails.
std::ostream& operator<<(std::ostream& aStream, const Event& anEvent)
{
	return aStream << "{" << anEvent.myKind << ", " << anEvent.myA << ", " << anEvent.myB << ", " << anEvent.myC << "}";
}

TEST(PLG_StatisticsReporter, ObjectivesReportTheSecondsSinceTheyBegan)
{
	// The recorder must exist before the first report, since its constructor publishes it as the
	// instance that receives the events.
	PLG_RecordingStatsTracking tracking;
	Reporter reporter;
	reporter.ObjectiveStarted(11, true, 10.7f);
	reporter.ObjectiveStarted(11, false, 20.0f); // already running: keeps its start
	// The duration is 15 because whole seconds are subtracted, 25 - 10. The exact difference of
	// about 14.5 would not be cut to that.
	reporter.ObjectiveEnded(11, false, true, false, false, 25.2f);
	reporter.ObjectiveEnded(11, true, false, false, false, 30.0f); // no longer running
	reporter.ObjectiveEnded(99, true, false, false, false, 30.0f); // never began
	reporter.ObjectiveStarted(21, false, 40.0f);
	// Renaming reports 43 - 40 = 3 seconds and carries the start time over, so ending 22 at 50
	// still counts from 40 and gives 10.
	reporter.ObjectiveNameChanged(21, 22, 43.5f);
	reporter.ObjectiveNameChanged(21, 23, 44.0f); // the old name is gone
	reporter.ObjectiveEnded(22, true, false, false, true, 50.0f);
	// The last value of a kind 3 event packs the flags: the first adds 8, the second 4 and the
	// last 1, so true, false, false, true gives 9. The three calls on objectives that are not
	// running add no row.
	const std::vector<Event> expected = {
		{ 2, 11, 1, 0 },
		{ 2, 11, 0, 0 },
		{ 3, 11, 15, 4 },
		{ 2, 21, 0, 0 },
		{ 4, 21, 22, 3 },
		{ 3, 22, 10, 9 },
	};
	EXPECT_EQ(tracking.myEvents, expected);
	EXPECT_EQ(reporter.GetRunningObjectives().Count(), 0);
}

TEST(PLG_StatisticsReporter, ValuesAreConvertedAsTheEventsAsk)
{
	PLG_RecordingStatsTracking tracking;
	struct Case
	{
		f32 myValue;
		s32 myThousandths;
	};
	// Fractions are cut toward zero (-1.5 becomes -1), and values beyond the s32 range stop at its
	// ends. The minimum is written as a subtraction because 2147483648 does not fit an int.
	const Case cases[] = {
		{ 1.2345f, 1234 },
		{ -0.0015f, -1 },
		{ 0.0f, 0 },
		{ 1.0e12f, 2147483647 },
		{ -1.0e12f, -2147483647 - 1 },
	};
	for (const Case& c : cases)
		EXPECT_EQ(Reporter::Thousandths(c.myValue), c.myThousandths) << c.myValue;

	// Each entry holds both a float and an integer, so the reported number reveals which of the
	// two was used.
	Reporter::CameraValue values[Reporter::NUM_CAMERA_VALUES];
	for (u32 i = 0; i < Reporter::NUM_CAMERA_VALUES; ++i)
		values[i] = Reporter::CameraValue{ 1.2345f, 7 };
	Reporter::ReportCameraStatistics(5, true, values);
	ASSERT_EQ(tracking.myEvents.size(), 14u);
	for (u32 i = 0; i < 14; ++i)
	{
		const bool integerFlag = i == 3 || i == 7 || i == 9 || i == 11 || i == 13;
		// Kinds run upward from 16: entry 0 gives {16, 1234, 1, 5} and entry 3 gives {19, 7, 1,
		// 5}.
		EXPECT_EQ(tracking.myEvents[i], (Event{ 16 + i, integerFlag ? 7 : 1234, 1, 5 })) << i;
	}

	tracking.myEvents.clear();
	// The second argument is reported one higher, so -1 arrives as 0 and 0 as 1.
	Reporter::ReportUnitLost(40, -1);
	Reporter::ReportUnitLost(40, 0);
	Reporter::ReportPause(true);
	Reporter::ReportPause(false);
	Reporter::ReportPlayerAdded(77, 2);
	const std::vector<Event> expected = { { 7, 40, 0, 0 }, { 7, 40, 1, 0 }, { 14, 1, 0, 0 }, { 14, 0, 0, 0 }, { 0, 77, 0, 2 } };
	EXPECT_EQ(tracking.myEvents, expected);
}

TEST(PLG_StatisticsReporter, WithoutATrackingInstanceEventsAreDroppedAndObjectivesStillKept)
{
	// This relies on the recorders of earlier tests having cleared the instance in their
	// destructors.
	ASSERT_EQ(PLG_IStatsTracking::ourInstance, nullptr);
	Reporter reporter;
	reporter.ObjectiveStarted(11, true, 3.0f);
	Reporter::ReportMissionEnd();
	ASSERT_EQ(reporter.GetRunningObjectives().Count(), 1);
	PLG_RecordingStatsTracking tracking;
	// The start went unreported but was kept, so a recorder created later still receives the right
	// duration, 8 - 3 = 5.
	reporter.ObjectiveEnded(11, true, false, false, false, 8.0f);
	EXPECT_EQ(tracking.myEvents, (std::vector<Event>{ { 3, 11, 5, 8 } }));
}
