// TVNO_SupportManager: the process-wide catalogue of support weapons, read
// once from the support weapon database that the game data names. A weapon
// is known by its position in the catalogue (category by category, entry by
// entry, in file order) or by its id, the name hash of its entry.
//
// One manager at a time (GetInstance, null before Create and after
// Destroy); it owns its weapons and keeps the database file loaded while
// they live. Built on the main thread, read-only afterwards.
#pragma once

#include "Ice.h"
#include "QC_GrowingArray.h"
#include "QC_Types.h"

class PLCO_SupportThing;

class TVNO_SupportManager
{
public:
	// Replaces the manager with one read from the database that
	// aGameData's "mySupportWeaponDatabase" names; false (logged), with no
	// manager left, when the file, its "SupportWeaponDatabase" member or an
	// entry cannot be read.
	[[nodiscard]] static bool Create(const Ice* aGameData);
	static void Destroy();
	static TVNO_SupportManager* GetInstance() { return ourInstance; }

	~TVNO_SupportManager();
	TVNO_SupportManager(const TVNO_SupportManager&) = delete;
	TVNO_SupportManager& operator=(const TVNO_SupportManager&) = delete;

	s32 GetCount() const { return mySupportThings.Count(); }
	// Null, logged, for an index outside the catalogue.
	PLCO_SupportThing* GetSupportWeaponForIndex(s32 anIndex) const;
	s32 IndexOfSupportThing(const PLCO_SupportThing* aThing) const;
	// The first weapon of id anId; null when none.
	PLCO_SupportThing* FindSupportThingById(u32 anId) const;

private:
	TVNO_SupportManager();
	bool PrivInit(const Ice* aGameData);

	IceOwner myDatabaseFile;
	const Ice* myDatabase = nullptr;
	QC_GrowingArray<PLCO_SupportThing*> mySupportThings;

	static TVNO_SupportManager* ourInstance;
};
