// The companion of the server script host that drives the generated mission
// script "server_autogen": it calls its OnGameStarted() when the game logic
// of a match starts, and carries its state through save games as text. Saving calls
// the script's OnSave(), which returns a string; the string is saved as the
// dynamic member "TVNG_PythonPersister_string" (key "value") and handed
// back, as a string, to OnLoad(state) when the save is loaded. The state is
// only ever text for the script to read: nothing of a save is run as code.
//
// Persistent as "TVNG_Python_Autogen" (instance 1). Owned by the host; main
// thread only, with the interpreter running.
#pragma once

#include "PLCO_Persistent.h"
#include "QC_Str.h"

typedef struct _object PyObject;

class TVNG_Python_Autogen : public PLCO_Persistent<TVNG_Python_Autogen>
{
public:
	static constexpr const char* ourPersistentTypeName = "TVNG_Python_Autogen";

	// Runs aPath as "server_autogen"; null (reported) when it does not run.
	// While a save game loads, hands the saved state to OnLoad.
	static TVNG_Python_Autogen* Create(const char* aPath);
	~TVNG_Python_Autogen() override;
	TVNG_Python_Autogen(const TVNG_Python_Autogen&) = delete;
	TVNG_Python_Autogen& operator=(const TVNG_Python_Autogen&) = delete;

	// OnGameStarted() of the script when the game logic starts, also in a
	// match restored from a save made before it started.
	void GameStarted();

	// OnSave()'s string as "TVNG_PythonPersister_string"; a result that is no
	// string writes nothing. False when OnSave is missing or raised.
	[[nodiscard]] bool PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump) override;
	[[nodiscard]] bool CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember) override;

private:
	TVNG_Python_Autogen();
	void PrivLoadState();

	u8 myLoadedFlag;
	PyObject* myModule;
	// The saved state while a load runs (UTF-8).
	QC_Str<char> myState;
	bool myStateFlag;
};
