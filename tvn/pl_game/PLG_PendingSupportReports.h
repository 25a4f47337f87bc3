// The process-wide list of pending support reports, one per fired barrage,
// each deleted once its expiry game time has passed. The game owns the list
// and it publishes itself while it lives (ourInstance). So far the list keeps
// the reports' times; the feedback that the reports give arrives with the
// support weapons. Main thread only.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"

class PLG_PendingSupportReports
{
public:
	struct Report
	{
		u8 myOwnerSlot = 255;
		u32 myKey = 0;
		f32 myExpiryTime = 0.0f;
		f32 myNotificationTime = 0.0f;
		bool mySentFlag = false;
	};

	PLG_PendingSupportReports();
	~PLG_PendingSupportReports();
	PLG_PendingSupportReports(const PLG_PendingSupportReports&) = delete;
	PLG_PendingSupportReports& operator=(const PLG_PendingSupportReports&) = delete;

	// Deletes every report whose expiry time is before aNow.
	void Update(f32 aNow);
	void ClearReports() { myReports.Clear(); }
	s32 Count() const { return myReports.Count(); }

	static PLG_PendingSupportReports* ourInstance;

private:
	QC_GrowingArray<Report> myReports;
};
