// TVNO_SupportManager: the catalogue of support weapons (artillery, air
// strikes and the like), read from the support weapon database that the data
// root names ("mySupportWeaponDatabase", member "SupportWeaponDatabase"). The
// database's members are categories, each holding weapon entries; the
// catalogue keeps one PLCO_SupportThing per entry, category by category and
// entry by entry in file order. A thing's index is its position in the
// catalogue, its id the name hash of its entry.
//
// Indices travel as one byte, so the catalogue holds at most MAX_THINGS
// things: a database with more is refused at load. The match statistics
// count uses of the first TVNO_StatsManager::Stats::NUM_SUPPORT_THINGS
// things only; a longer catalogue is logged at load.
//
// One process-wide instance: Create replaces it, Destroy deletes it, and
// GetInstance is null while there is none (or the last Create failed). The
// manager owns its things and the database file whose nodes they borrow.
// Built on the main thread; read-only afterwards.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"

class Ice;
class PLCO_SupportThing;

class TVNO_SupportManager
{
public:
	enum : s32
	{
		MAX_THINGS = 255,
		INITIAL_CAPACITY = 30,
		GROW_STEP = 10,
	};

	// Deletes any manager, then builds one from aDataRoot (the data
	// directory's root node). False, with no manager left, when Init fails.
	[[nodiscard]] static bool Create(const Ice* aDataRoot);
	// Deletes the manager (things last to first, then the file). Safe
	// without one.
	static void Destroy();
	static TVNO_SupportManager* GetInstance() { return ourInstance; }

	// Reads the database; false (logged) when the file does not load, has no
	// "SupportWeaponDatabase", an entry cannot be read, or it holds more
	// than MAX_THINGS entries.
	[[nodiscard]] bool Init(const Ice* aDataRoot);

	// The thing at anIndex; an index not below the count (a negative one
	// included) is logged and answers null.
	PLCO_SupportThing* GetSupportWeaponForIndex(u32 anIndex) const;
	// The thing's index, or -1.
	s32 IndexOfSupportThing(const PLCO_SupportThing* aThing) const;
	// The first thing whose id is anId, or null.
	PLCO_SupportThing* FindSupportThingById(u32 anId) const;
	// The aNumber-th thing (from 0, catalogue order) of team index aTeam, or
	// null.
	PLCO_SupportThing* GetSupportThingForTeam(s32 aTeam, s32 aNumber) const;

	s32 GetCount() const { return mySupportThings.Count(); }
	const Ice* GetDatabase() const { return myDatabase; }

	~TVNO_SupportManager();
	TVNO_SupportManager(const TVNO_SupportManager&) = delete;
	TVNO_SupportManager& operator=(const TVNO_SupportManager&) = delete;

private:
	TVNO_SupportManager();

	static TVNO_SupportManager* ourInstance;

	Ice* myDatabaseFile;
	const Ice* myDatabase;
	QC_GrowingArray<PLCO_SupportThing*> mySupportThings;
};
