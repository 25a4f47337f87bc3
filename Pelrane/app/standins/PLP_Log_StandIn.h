// PLP_Log_StandIn: the player-side log until the player-side game view
// exists. One process-wide instance; it keeps nothing.
//
// Threads: the main thread.
#pragma once

#include "QC_Debug.h"

class PLP_Log_StandIn
{
public:
	// False, logged, when the log exists already.
	static bool Create()
	{
		if (ourInstance)
		{
			QC_ERROR("Multiple PLP_Log::Create calls detected!");
			return false;
		}
		ourInstance = new PLP_Log_StandIn();
		return true;
	}
	static PLP_Log_StandIn* GetInstance() { return ourInstance; }
	static void Destroy()
	{
		delete ourInstance;
		ourInstance = nullptr;
	}

private:
	static inline PLP_Log_StandIn* ourInstance = nullptr;
};
