// PLP_ClientScriptLink: the player view's road to the client script host
// (TVNP_Python of the script bindings, a library above the view). The host
// publishes itself as PLP_ClientScriptHost::ourHost while it lives; the view
// calls the mission's client script only through its link, which counts the
// calls and forwards them. Without a host every call answers as a host with
// no script would: a function the host asks for true, the camera sweep true,
// the frame's update 0 (nothing called). Main thread only.
#pragma once

#include "PLP_ClientCommands.h"
#include "QC_Types.h"

#include <vector>

class PLP_ClientScriptHost
{
public:
	// The answers of CallScriptedEventNoArgs: no function, the function
	// raised (or answered 1), it ran.
	enum : s32
	{
		CALL_NOTHING = 0,
		CALL_FATAL = 1,
		CALL_RAN = 2,
	};

	virtual ~PLP_ClientScriptHost() = default;
	// A function of the client script that the host asks for (already checked
	// against the client's registrations).
	virtual bool RunCommand(const char* aName, const std::vector<PLP_ClientCommands::Argument>& someArguments) = 0;
	virtual bool OnStartCameraSweepScript(bool aStartFlag) = 0;
	virtual s32 CallScriptedEventNoArgs(const char* aName) = 0;
	virtual bool CallScriptedEvent(const char* aName) = 0;
	virtual bool CallScriptedEvent(const char* aName, s32 aValue) = 0;

	static inline PLP_ClientScriptHost* ourHost = nullptr;
};

class PLP_ClientScriptLink
{
public:
	bool CallHostFunction(const char* aName, const std::vector<PLP_ClientCommands::Argument>& someArguments)
	{
		++myCalls;
		return PLP_ClientScriptHost::ourHost ? PLP_ClientScriptHost::ourHost->RunCommand(aName, someArguments) : true;
	}
	// "OnStartCameraSweepScript" with the new state.
	bool CallSweep(bool aFlag)
	{
		++myFlagCalls;
		return PLP_ClientScriptHost::ourHost ? PLP_ClientScriptHost::ourHost->OnStartCameraSweepScript(aFlag) : true;
	}
	// "OnUpdate" once a frame: 1 when the script reported a fatal error.
	s32 Update()
	{
		return PLP_ClientScriptHost::ourHost ? PLP_ClientScriptHost::ourHost->CallScriptedEventNoArgs("OnUpdate") : 0;
	}
	// A client function named by the game's events screen, the objectives
	// or a movie; true without a host.
	bool CallEvent(const char* aName)
	{
		return PLP_ClientScriptHost::ourHost ? PLP_ClientScriptHost::ourHost->CallScriptedEvent(aName) : true;
	}
	bool CallEvent(const char* aName, s32 aValue)
	{
		return PLP_ClientScriptHost::ourHost ? PLP_ClientScriptHost::ourHost->CallScriptedEvent(aName, aValue) : true;
	}

	u32 GetCallCount() const { return myCalls; }
	u32 GetFlagCallCount() const { return myFlagCalls; }

private:
	u32 myCalls = 0;
	u32 myFlagCalls = 0;
};
