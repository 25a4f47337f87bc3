// PL_AppThread2: the application thread ("locThread2" in the logs). Each
// frame the main thread releases the start semaphore while it draws and then
// waits on the done semaphore, so the thread's work of a frame never
// overlaps another frame. The client physics step it runs comes with the
// client physics; until then a pass does no work but the hand-over.
//
// Threads: Run on its own thread; Create, Wake and Destroy on the main thread.
#pragma once

#include "QT_Thread.h"

#include <semaphore>

class PL_AppThread2 : public QT_Thread
{
public:
	// A started thread, or null (logged) when the system thread cannot be
	// started; the object is gone then.
	static PL_AppThread2* Create();
	// Asks the thread to stop, wakes it, waits for its end and deletes it.
	// Null is ignored.
	static void Destroy(PL_AppThread2* aThread);

	// The frame's hand-over (main thread): BeginPass lets the thread run one
	// pass, EndPass waits for its end.
	static void BeginPass() { ourStartSemaphore.release(); }
	static void EndPass() { ourDoneSemaphore.acquire(); }

	void Run() override;

	// A start that fails as the system's would (tests).
	static inline bool ourRefuseStartFlag = false;

private:
	PL_AppThread2() = default;

	static inline std::counting_semaphore<> ourStartSemaphore{0};
	static inline std::counting_semaphore<> ourDoneSemaphore{0};
};
