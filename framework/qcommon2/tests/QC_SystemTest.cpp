/*
 * Drives the power and clipboard functions through hooks, so that the results depend on no real
 * battery or desktop. The power hook reads file-level variables that the test sets before it asks,
 * and each test removes its hook at the end so that later tests start without one.
 */
#include "QC_System.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
	u8 ourACLineStatus;
	u8 ourBatteryFlag;
	bool ourReadableFlag;

	bool ReadPowerStatus(u8& aACLineStatusOut, u8& aBatteryFlagOut)
	{
		aACLineStatusOut = ourACLineStatus;
		aBatteryFlagOut = ourBatteryFlag;
		return ourReadableFlag;
	}
}

TEST(QC_System, PowerStateFollowsTheLineStatusAndBatteryFlag)
{
	EXPECT_FALSE(QC_IsOnBatteryPower());
	EXPECT_FALSE(QC_HasBattery());

	struct Case
	{
		bool myReadableFlag;
		u8 myACLineStatus;
		u8 myBatteryFlag;
		bool myOnBatteryFlag;
		bool myHasBatteryFlag;
	};
	// Of these line statuses only 0 gives battery power. Battery flag 128 means no battery, while
	// 255 still counts as one. A failed read makes both answers false, even with the values that
	// gave true in the first row.
	const Case cases[] = {
		{true, 0, 1, true, true},
		{true, 1, 8, false, true},
		{true, 255, 255, false, true},
		{true, 1, 128, false, false},
		{false, 0, 1, false, false},
	};
	QC_SetPowerStatusHook(ReadPowerStatus);
	for (const Case& c : cases)
	{
		ourReadableFlag = c.myReadableFlag;
		ourACLineStatus = c.myACLineStatus;
		ourBatteryFlag = c.myBatteryFlag;
		EXPECT_EQ(QC_IsOnBatteryPower(), c.myOnBatteryFlag) << int(c.myACLineStatus);
		EXPECT_EQ(QC_HasBattery(), c.myHasBatteryFlag) << int(c.myBatteryFlag);
	}
	QC_SetPowerStatusHook(nullptr);
}

TEST(QC_System, ClipboardTextGetsCarriageReturnsAndNeedsAClipboard)
{
	EXPECT_FALSE(QC_SetClipboardText("no clipboard"));
	// Static, so that the lambda can use it with an empty capture list.
	static std::string ourClipboard;
	QC_SetClipboardHook([](const char* aText) {
		ourClipboard = aText;
		return true;
	});
	EXPECT_TRUE(QC_SetClipboardText("Crash\nat 0x0\n"));
	QC_SetClipboardHook(nullptr);
	EXPECT_EQ(ourClipboard, "Crash\r\nat 0x0\r\n");
}
