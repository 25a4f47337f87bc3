/*
 * Runs the application thread's side of the frame hand-over, and starts and stops that thread.
 */
#include "PL_AppThread2.h"

#include "QC_Debug.h"

PL_AppThread2* PL_AppThread2::Create()
{
	PL_AppThread2* thread = new PL_AppThread2();
	thread->SetSystemThreadName("locThread2");
	if (ourRefuseStartFlag || !thread->Start())
	{
		QC_ERROR("locThread2 could not be started");
		delete thread;
		return nullptr;
	}
	return thread;
}

void PL_AppThread2::Destroy(PL_AppThread2* aThread)
{
	if (!aThread)
		return;
	aThread->Stop();
	// The stop request comes before this wake-up; otherwise Run could make a pass and block again.
	ourStartSemaphore.release();
	aThread->StopAndDelete();
	// A wake-up the thread did not take must not start a later thread's pass.
	while (ourStartSemaphore.try_acquire())
	{
	}
	// A leftover permit would let a later EndPass return too early.
	while (ourDoneSemaphore.try_acquire())
	{
	}
}

void PL_AppThread2::Run()
{
	while (!IsStopRequested())
	{
		ourStartSemaphore.acquire();
		if (IsStopRequested())
			break;
		ourDoneSemaphore.release();
	}
}
