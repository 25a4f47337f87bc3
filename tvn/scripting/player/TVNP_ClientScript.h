// TVNP_ClientScript: a play mode's hold on the client script host. Start
// runs where the mode loads its match (with the interpreter's lock): when the
// mission names a client script ("myPythonClientScript") that exists, it
// registers the client modules and creates the host (TVNP_Python); a script
// that exists and does not start fails the loading with "Could not init
// Python". OnLoadingDone installs the GUI hooks once the match has loaded;
// Stop (and the destructor) destroys the host, with the lock held by the
// caller's thread.
//
// A mode that does not run the interpreter itself (the joining client, which
// has no server script, and the replay, which simulates nothing) starts the
// host on its main thread once the match has loaded (StartWithInterpreter):
// the interpreter is started then when it does not run, and shut down by the
// destructor.
#pragma once

class PLCO_MissionInfo;
class TVNP_Python;

class TVNP_ClientScript
{
public:
	TVNP_ClientScript() = default;
	~TVNP_ClientScript();
	TVNP_ClientScript(const TVNP_ClientScript&) = delete;
	TVNP_ClientScript& operator=(const TVNP_ClientScript&) = delete;

	// True when there is no client script or its host started.
	[[nodiscard]] bool Start(PLCO_MissionInfo& aMission);
	void OnLoadingDone();
	[[nodiscard]] bool StartWithInterpreter(PLCO_MissionInfo& aMission);
	void Stop();
	TVNP_Python* GetHost() const { return myHost; }

private:
	TVNP_Python* myHost = nullptr;
	bool myInterpreterStartedFlag = false;
};
