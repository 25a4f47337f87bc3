// TV3D_SpeedTreeVisibilityJob: the frame's forest visibility update, run
// either at once on the calling thread or as one job of a worker pool
// ("SpeedTreeThreading"), and the wait for it before the tree passes.
//
// Start stores the view whose volume the trees are tested against in the
// manager (the main thread may make another view current while the job
// runs), counts the job in a pending-job counter (the world's) and posts it;
// a pool that refuses the job, or no pool, runs the update at once. Wait
// yields until the counter is zero and clears the stored view. While the job
// runs only its worker writes tree objects, templates, state words and
// colours; the caller must not start a second one before Wait.
#pragma once

#include "QC_Types.h"

#include <atomic>

class QR_View;
class QT_Supervisor;
class TV3D_SpeedTree;

class TV3D_SpeedTreeVisibilityJob
{
public:
	// True when the update was posted to aPool, false when it ran at once.
	static bool Start(TV3D_SpeedTree& aManager, const QR_View* aView, QT_Supervisor* aPool, std::atomic<s32>& aPending);
	static void Wait(TV3D_SpeedTree& aManager, const std::atomic<s32>& aPending);
};
