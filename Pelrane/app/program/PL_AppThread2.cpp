/*
 * Performs the physics work of a frame in step with the main thread: each release of the start
 * semaphore yields one pass, and each pass that ran is answered by one release of the done
 * semaphore, until a stop request ends the loop.
 */
#include "PL_AppThread2.h"

#include "PL_AppStateNavigator.h"
#include "PLP_Physics.h"
#include "QC_Debug.h"
#include "QP_Engine.h"

PL_AppThread2* PL_AppThread2::Create(const PL_AppStateNavigator* aNavigator)
{
	PL_AppThread2* thread = new PL_AppThread2(aNavigator);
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
	// The thread may be blocked on this semaphore, where it cannot see the stop request. The
	// request must come first, so that the woken thread finds it and skips the pass.
	ourStartSemaphore.release();
	aThread->StopAndDelete();
	// A wake-up the thread did not take must not start a later thread's pass.
	while (ourStartSemaphore.try_acquire())
	{
	}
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
		PrivPass();
		ourDoneSemaphore.release();
	}
	if (myPhysicsMemoryFlag)
		QP_Engine::QuitThreadMemory(myPhysicsThreadId);
}

// An early return still reaches the done release in Run, so EndPass does not hang on a skipped
// pass.
void PL_AppThread2::PrivPass()
{
	if (myNavigator && myNavigator->GetEvent() != EVENT_OK)
		return;
	PLP_Physics* physics = PLP_Physics::GetInstance();
	if (!physics)
		return;
	if (!myPhysicsMemoryFlag)
	{
		myPhysicsThreadId = QP_Engine::InitThreadMemory(ourPhysicsMemorySize);
		myPhysicsMemoryFlag = true;
	}
	if (PLP_Physics::IsThreadingOn())
		physics->Step();
}
