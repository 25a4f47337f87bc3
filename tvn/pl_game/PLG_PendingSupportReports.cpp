/*
 * Keeps the pending support reports and drops the expired ones, reachable through a static pointer
 * while the list lives.
 */
#include "PLG_PendingSupportReports.h"

PLG_PendingSupportReports* PLG_PendingSupportReports::ourInstance = nullptr;

PLG_PendingSupportReports::PLG_PendingSupportReports()
{
	myReports.Init(16, 16);
	ourInstance = this;
}

PLG_PendingSupportReports::~PLG_PendingSupportReports()
{
	// A newer instance that has published itself stays published.
	if (ourInstance == this)
		ourInstance = nullptr;
}

void PLG_PendingSupportReports::Update(f32 aNow)
{
	for (s32 i = myReports.Count() - 1; i >= 0; --i)
	{
		// Strict: a report expiring exactly at aNow stays.
		if (myReports[i].myExpiryTime < aNow)
			myReports.RemoveAtIndex(i);
	}
}
