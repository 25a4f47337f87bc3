// PLCO_ErrorHandler_StandIn: the application's error handler until the
// common game data's error handler exists. One process-wide instance,
// created by the application's initialisation when missing; it handles
// nothing (errors are logged where they happen).
//
// Threads: the main thread.
#pragma once

class PLCO_ErrorHandler_StandIn
{
public:
	static PLCO_ErrorHandler_StandIn* GetInstance() { return ourInstance; }
	// The existing handler, else a new one; null when none can be made.
	static PLCO_ErrorHandler_StandIn* Create()
	{
		if (!ourInstance && !ourRefuseCreateFlag)
			ourInstance = new PLCO_ErrorHandler_StandIn();
		return ourInstance;
	}
	static void Destroy()
	{
		delete ourInstance;
		ourInstance = nullptr;
	}

	// A creation that fails as an exhausted system's would (tests).
	static inline bool ourRefuseCreateFlag = false;

private:
	static inline PLCO_ErrorHandler_StandIn* ourInstance = nullptr;
};
