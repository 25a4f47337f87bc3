// A local calendar date and time of day, as save games and replays store it
// (six 32-bit fields in this order, 24 bytes) and as the save-game lists sort
// it. A plain value; any thread.
#pragma once

#include "QC_Types.h"

class QC_DateTime
{
public:
	// The current local time.
	void SetToNow();

	bool operator==(const QC_DateTime& aOther) const;
	bool operator!=(const QC_DateTime& aOther) const { return !(*this == aOther); }
	// Compares year, month, day, hour, minute and second in that order as
	// unsigned values; the first difference decides.
	bool operator>(const QC_DateTime& aOther) const;
	// Neither equal nor greater.
	bool operator<(const QC_DateTime& aOther) const { return !(*this == aOther) && !(*this > aOther); }

	s32 myYear = 0;   // four digits
	s32 myMonth = 0;  // 1 to 12
	s32 myDay = 0;    // day of the month, 1 to 31
	s32 myHour = 0;   // 0 to 23
	s32 myMinute = 0; // 0 to 59
	s32 mySecond = 0; // 0 to 60 (a leap second)
};

static_assert(sizeof(QC_DateTime) == 24, "six 32-bit fields");
