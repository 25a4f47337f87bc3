// TVNP_Python_StandIn: the client script host until it exists. It runs
// nothing: a call of a host-callable function (already checked by the
// player view against the client script's registrations) and a player
// record's reset are only counted. Main thread only.
#pragma once

#include "PLP_ClientCommands.h"
#include "QC_Types.h"

#include <vector>

class TVNP_Python_StandIn
{
public:
	// The function's result; true, as a host with nothing to run.
	bool CallHostFunction(const char* /*aName*/, const std::vector<PLP_ClientCommands::Argument>& /*someArguments*/)
	{
		++myCalls;
		return true;
	}
	void ResetPlayerRecord(u32 /*aSlot*/) {}
	// A function of the client script called by the view with one flag
	// ("OnStartCameraSweepScript"): counted; its answer (true unless a test
	// makes the script fail).
	bool CallFlagFunction(const char* /*aName*/, bool /*aFlag*/)
	{
		++myFlagCalls;
		return !myFailingFlag;
	}
	u32 GetFlagCallCount() const { return myFlagCalls; }
	bool myFailingFlag = false;

	u32 GetCallCount() const { return myCalls; }

private:
	u32 myCalls = 0;
	u32 myFlagCalls = 0;
};
