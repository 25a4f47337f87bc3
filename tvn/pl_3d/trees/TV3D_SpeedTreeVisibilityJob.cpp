/*
 * Runs the tree manager's visibility walk on a pool worker or, failing that, on the caller, while
 * an atomic counter tells Wait when a posted walk is over.
 */
#include "TV3D_SpeedTreeVisibilityJob.h"

#include "TV3D_SpeedTree.h"

#include "QT_Supervisor.h"
#include "QT_TaskGroup.h"

namespace
{
	struct locVisibilityTask
	{
		TV3D_SpeedTree* myManager;
		std::atomic<s32>* myPending;
	};

	void locRunVisibility(void* anArgument)
	{
		const locVisibilityTask& task = *static_cast<const locVisibilityTask*>(anArgument);
		task.myManager->UpdateVisibility();
		task.myPending->fetch_sub(1, std::memory_order_acq_rel);
	}
}

bool TV3D_SpeedTreeVisibilityJob::Start(TV3D_SpeedTree& aManager, const QR_View* aView, QT_Supervisor* aPool,
	std::atomic<s32>& aPending)
{
	aManager.myCullView = aView;
	if (aPool)
	{
		// Counted before posting, or Wait could see zero while the task is still queued.
		aPending.fetch_add(1, std::memory_order_acq_rel);
		if (QT_Supervisor::PostTask(nullptr, aPool, &locRunVisibility, locVisibilityTask{&aManager, &aPending}))
			return true;
		aPending.fetch_sub(1, std::memory_order_acq_rel);
	}
	aManager.UpdateVisibility();
	return false;
}

void TV3D_SpeedTreeVisibilityJob::Wait(TV3D_SpeedTree& aManager, const std::atomic<s32>& aPending)
{
	QT_WaitForZero(&aPending);
	// Cleared only after the wait, because the walk tests against this view.
	aManager.myCullView = nullptr;
}
