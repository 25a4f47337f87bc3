/*
 * Keeps a fixed table of restore functions, filled from the front by registration and run from
 * index 0 up when the crash callback fires.
 */
#include "QC_CrashDesktop.h"

#include "QC_Debug.h"

#include <atomic>

namespace
{
	constinit std::atomic<QC_DesktopRestorer> ourRestorers[QC_MAX_DESKTOP_RESTORERS] = {};
	constinit std::atomic<u32> ourRestorerCount{0};
}

bool QC_AddDesktopRestorer(QC_DesktopRestorer aRestorer)
{
	if (!aRestorer)
		return false;
	u32 index = ourRestorerCount.load();
	if (index >= QC_MAX_DESKTOP_RESTORERS)
	{
		QC_ERROR("The desktop restore table is full (%u steps); step refused", QC_MAX_DESKTOP_RESTORERS);
		return false;
	}
	// The slot is filled before the count grows, so a crash between the two stores finds no
	// counted but empty entry.
	ourRestorers[index].store(aRestorer);
	ourRestorerCount.store(index + 1);
	return true;
}

void RestoreDesktopOnCrash_PC()
{
	u32 count = ourRestorerCount.load();
	for (u32 i = 0; i < count; ++i)
		if (QC_DesktopRestorer restorer = ourRestorers[i].load())
			restorer();
}
