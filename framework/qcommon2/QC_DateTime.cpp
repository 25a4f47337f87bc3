#include "QC_DateTime.h"

#include <ctime>

void QC_DateTime::SetToNow()
{
	const std::time_t now = std::time(nullptr);
	std::tm local = {};
	localtime_r(&now, &local);
	myYear = local.tm_year + 1900;
	myMonth = local.tm_mon + 1;
	myDay = local.tm_mday;
	myHour = local.tm_hour;
	myMinute = local.tm_min;
	mySecond = local.tm_sec;
}

bool QC_DateTime::operator==(const QC_DateTime& aOther) const
{
	return myYear == aOther.myYear && myMonth == aOther.myMonth && myDay == aOther.myDay && myHour == aOther.myHour
		&& myMinute == aOther.myMinute && mySecond == aOther.mySecond;
}

bool QC_DateTime::operator>(const QC_DateTime& aOther) const
{
	const s32 QC_DateTime::*fields[] = {
		&QC_DateTime::myYear, &QC_DateTime::myMonth, &QC_DateTime::myDay, &QC_DateTime::myHour, &QC_DateTime::myMinute, &QC_DateTime::mySecond,
	};
	for (const s32 QC_DateTime::*field : fields)
	{
		const u32 mine = static_cast<u32>(this->*field);
		const u32 theirs = static_cast<u32>(aOther.*field);
		if (mine != theirs)
			return mine > theirs;
	}
	return false;
}
