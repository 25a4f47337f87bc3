// The match's store of computed paths: the path store of the navigation data
// (TVNO_PathManager, whose operations it keeps unchanged) made persistent, so
// that the paths and their ids survive a save game. One per match, reached
// through ourInstance; the game creates it when a match starts (Create) and
// ends it with the match (PLG_PathStore::DestroyPathStore).
//
// Stored members (persistent type "TVNG_PathManager"):
//   "myNextPathId"  s32  4 bytes  the next free path id
// Dynamic members: one "TVNAI_Path" per stored path, in key order, keyed by
// the path's instance id, with the integers "key" (the path's instance id)
// and "id" (its path id). A load creates each path with that instance id and
// path type -1; the path then takes back its own members. A negative path id
// is refused, and a saved next id not beyond every stored id is replaced by
// the one after the largest. Main thread only.
#pragma once

#include "PLCO_Persistent.h"
#include "TVNO_PathManager.h"

class TVNG_PathManager : public TVNO_PathManager, public PLCO_Persistent<TVNG_PathManager>
{
public:
	static constexpr const char* ourPersistentTypeName = "TVNG_PathManager";

	// Makes a new store the match's one (ending any previous one) and takes
	// a reference on the path-search workspace. Null when the workspace
	// cannot be made.
	[[nodiscard]] static TVNG_PathManager* Create();
	~TVNG_PathManager() override;

	[[nodiscard]] bool PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump) override;
	[[nodiscard]] bool CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember) override;

	static TVNG_PathManager* ourInstance;
	// Path ids run from 0 below this; a save naming others is refused.
	static constexpr s32 ourLastPathId = 0x7FFFFFFF;

private:
	TVNG_PathManager();
};
