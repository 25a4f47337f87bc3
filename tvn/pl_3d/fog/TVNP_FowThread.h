// TVNP_FowThread: a worker that calls one function with itself and an
// argument over and over at a priority below normal until it is asked to
// stop; the function paces itself. The player view runs the fog of war's
// "UpdateFOWThread" (TV3D_FogOfWar::ThreadStep) on one and the trees' wind
// ("Wind main thread") on another.
//
// The owner starts it (Start) and ends it with StopAndDelete (QT_Thread).
#pragma once

#include "QT_Thread.h"

class TVNP_FowThread : public QT_Thread
{
public:
	using Function = void (*)(TVNP_FowThread& aThread, void* anArgument);

	// The name (up to 31 characters kept) is also the system thread's.
	TVNP_FowThread(Function aFunction, void* anArgument, const char* aName);

	void Run() override;

	const char* GetName() const { return myName; }

	// A started thread or null (logged, nothing left behind).
	static TVNP_FowThread* CreateAndStart(Function aFunction, void* anArgument, const char* aName);

private:
	Function myFunction;
	void* myArgument;
	char myName[32];
};
