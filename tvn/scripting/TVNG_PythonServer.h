// The server script host: the one object through which a match's mission
// script takes part in the match (TVNG_Python::ourInstance while it lives).
//
// Create runs the mission's server script as the module "server" and its
// generated script as "server_autogen" (TVNG_Python_Autogen), both read
// through the file layer from the installed content the mission names;
// nothing else is run. It enters "MAP_NAME" (the mission's name) into
// tvn.game, takes the game scripts' modules "tvng_common" and "unit" where the
// content has them, and raises "OnInit", or "OnLoad" while a save game loads.
//
// Events: CallScriptedEventArgs calls the server module's function of the
// event's name with arguments built from the format ("(%.255s)", the
// interpreter's value builder: "i" int, "f" float, "s" text, "N" a new
// object, "O" an object), else tvn.ServerEventHandler(name, arguments); it
// answers 0 when there is neither, 1 when the call raised (the error is
// reported) and 2 when it ran. CallScriptedEvent looks only at the server
// module and logs "No python function called %s" for a missing function.
//
// Persistent as "TVNG_Python" (instance 1): it saves no state of its own
// (the script's state is the generated script's saved text); on load it
// takes the dynamic member "myTrackedUnits".
//
// The interpreter runs, with tvn.game registered, while the host lives; the
// host holds one reference to each module it took. Main thread only.
#pragma once

#include "PLCO_Persistent.h"
#include "TVNG_Python.h"

typedef struct _object PyObject;

class TVNG_Python_Autogen;

class TVNG_PythonServer : public TVNG_Python, public PLCO_Persistent<TVNG_PythonServer>
{
public:
	static constexpr const char* ourPersistentTypeName = "TVNG_Python";

	// The host for the mission scripts aScriptPath (required) and
	// anAutogenScriptPath (may be null or name no file); it becomes
	// TVNG_Python::ourInstance. Null (reported) when the script does not run
	// or its "OnInit"/"OnLoad" raised; the match then runs without one.
	static TVNG_PythonServer* Create(const char* aScriptPath, const char* anAutogenScriptPath);
	~TVNG_PythonServer() override;
	TVNG_PythonServer(const TVNG_PythonServer&) = delete;
	TVNG_PythonServer& operator=(const TVNG_PythonServer&) = delete;

	s32 CallScriptedEvent(const char* anEventName) override;
	s32 CallScriptedEvent(const char* anEventName, s32 anArgument) override;
	s32 CallScriptedEventArgs(const char* anEventName, const char* aFormat, ...) override;
	// CALL_FAILED (reported) when the unit is gone or the object cannot be
	// made.
	s32 CallAbilityEvent(const char* anEventName, u16 aUnitId, u32 anAbilityId) override;
	// Units and buildings the match no longer has are passed as None.
	s32 CallObjectEvent(const char* anEventName, const TVNG_ScriptArgument* someArguments, s32 aCount) override;
	bool IsLoadedFromSave() const override { return myLoadedFlag != 0; }
	void AutogenGameStarted() override;
	// Pumps the remote script debugger (QPY_DebugBridge).
	void Update(f32 aGameTime) override;

	[[nodiscard]] bool CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember) override;

	// Runs the script file aPath (read through the file layer) as a fresh
	// module aModuleName, replacing one of that name. A new reference to the
	// module, or null after the error was reported.
	static PyObject* RunScriptModule(const char* aModuleName, const char* aPath);

private:
	TVNG_PythonServer();
	s32 PrivCallNamed(const char* anEventName, PyObject* anArguments);
	// Calls the event's handler (see above) with the argument tuple, whose
	// reference it takes.
	s32 PrivCallEvent(const char* anEventName, PyObject* anArguments);

	u8 myLoadedFlag;
	PyObject* myServerModule;
	PyObject* myCommonModule;
	PyObject* myUnitModule;
	PyObject* myUnitClass;
	TVNG_Python_Autogen* myAutogen;
};
