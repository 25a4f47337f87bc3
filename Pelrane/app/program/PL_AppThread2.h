// PL_AppThread2: the application thread ("locThread2" in the logs). Each
// frame the main thread releases the start semaphore while it draws and then
// waits on the done semaphore, so the thread's work of a frame never
// overlaps another frame. A pass: when no event pends and the match's view
// has its physics (PLP_Physics), the thread gets its physics working memory
// (1 MB, the first time) and, while the physics threading flag is on, steps
// that world once (PLP_Physics::Step). The main thread uses the step's
// results only after its wait: the view's next physics update moves the
// parts of the bodies the step moved.
//
// Threads: Run on its own thread; Create, BeginPass, EndPass and Destroy on
// the main thread.
#pragma once

#include "QT_Thread.h"

#include <semaphore>

class PL_AppStateNavigator;

class PL_AppThread2 : public QT_Thread
{
public:
	// The physics working memory the thread asks for, in bytes.
	static constexpr s32 ourPhysicsMemorySize = 1024 * 1024;

	// A started thread, or null (logged) when the system thread cannot be
	// started; the object is gone then. aNavigator: the pending event a pass
	// reads (none: nothing pends).
	static PL_AppThread2* Create(const PL_AppStateNavigator* aNavigator = nullptr);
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
	explicit PL_AppThread2(const PL_AppStateNavigator* aNavigator) : myNavigator(aNavigator) {}
	void PrivPass();

	static inline std::counting_semaphore<> ourStartSemaphore{0};
	static inline std::counting_semaphore<> ourDoneSemaphore{0};

	const PL_AppStateNavigator* myNavigator;
	// The thread has its physics working memory.
	bool myPhysicsMemoryFlag = false;
	u64 myPhysicsThreadId = 0;
};
