/*
 * Checks the comparison operators of QC_DateTime on pairs that differ at a chosen field, and
 * checks SetToNow against the C library's local time. Make fills the fields directly, so a test
 * can also use values no calendar has.
 */
#include "QC_DateTime.h"

#include <gtest/gtest.h>

#include <ctime>

namespace
{
	QC_DateTime Make(s32 aYear, s32 aMonth, s32 aDay, s32 aHour, s32 aMinute, s32 aSecond)
	{
		QC_DateTime dateTime;
		dateTime.myYear = aYear;
		dateTime.myMonth = aMonth;
		dateTime.myDay = aDay;
		dateTime.myHour = aHour;
		dateTime.myMinute = aMinute;
		dateTime.mySecond = aSecond;
		return dateTime;
	}

	QC_DateTime FromLocalTime(std::time_t aTime)
	{
		// The C library counts years from 1900 and months from 0, while QC_DateTime holds the full
		// year and months from 1: tm_year 124 and tm_mon 0 become 2024 and 1.
		std::tm local = {};
		localtime_r(&aTime, &local);
		return Make(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
	}
}

TEST(QC_DateTime, OrdersByYearMonthDayHourMinuteSecond)
{
	// In most pairs a lower field points the other way, so comparing in the wrong order would
	// fail. In the last pair, -1 read as unsigned is the largest value and therefore later than
	// 59.
	const struct
	{
		const char* name;
		QC_DateTime earlier;
		QC_DateTime later;
	} cases[] = {
		{"seconds only", Make(2024, 5, 6, 7, 8, 9), Make(2024, 5, 6, 7, 8, 10)},
		{"31 December before 1 January", Make(2023, 12, 31, 23, 59, 59), Make(2024, 1, 1, 0, 0, 0)},
		{"month before day", Make(2024, 1, 31, 0, 0, 0), Make(2024, 2, 1, 0, 0, 0)},
		{"day before hour", Make(2024, 3, 1, 23, 0, 0), Make(2024, 3, 2, 0, 0, 0)},
		{"minute before second", Make(2024, 3, 1, 5, 1, 59), Make(2024, 3, 1, 5, 2, 0)},
		{"fields compare as unsigned", Make(2024, 3, 1, 5, 1, 59), Make(2024, 3, 1, 5, 1, -1)},
	};
	for (const auto& c : cases)
	{
		EXPECT_TRUE(c.earlier < c.later) << c.name;
		EXPECT_TRUE(c.later > c.earlier) << c.name;
		EXPECT_FALSE(c.earlier > c.later) << c.name;
		EXPECT_FALSE(c.later < c.earlier) << c.name;
		EXPECT_FALSE(c.earlier == c.later) << c.name;
	}
	const QC_DateTime same = Make(2024, 5, 6, 7, 8, 9);
	QC_DateTime copy = same;
	EXPECT_TRUE(copy == same);
	EXPECT_FALSE(copy < same);
	EXPECT_FALSE(copy > same);
}

TEST(QC_DateTime, SetToNowGivesTheLocalCalendarTime)
{
	// Two clock readings bracket the call, so the test holds even when a second passes in between.
	const std::time_t before = std::time(nullptr);
	QC_DateTime now;
	now.SetToNow();
	const std::time_t after = std::time(nullptr);

	EXPECT_FALSE(now < FromLocalTime(before));
	EXPECT_FALSE(now > FromLocalTime(after));
	EXPECT_GE(now.myMonth, 1);
	EXPECT_LE(now.myMonth, 12);
	EXPECT_GE(now.myYear, 2024);
}
