/*
 * Flattens a two-level database tree into one list of support things and answers lookups by index,
 * pointer, name hash or team. Create installs the instance and runs Init, which loads the file,
 * finds the database node and appends a thing per entry. If Init fails at any point, Create tears
 * the whole instance down, partly filled list included. Lookups other than by index scan from the
 * front, so file order decides which match wins.
 */
#include "TVNO_SupportManager.h"

#include "Ice.h"
#include "PLCO_DataFile.h"
#include "PLCO_SupportThing.h"
#include "QC_Debug.h"
#include "TVNO_StatsManager.h"

TVNO_SupportManager* TVNO_SupportManager::ourInstance = nullptr;

TVNO_SupportManager::TVNO_SupportManager()
	: myDatabaseFile(nullptr)
	, myDatabase(nullptr)
{
	mySupportThings.Init(INITIAL_CAPACITY, GROW_STEP);
}

TVNO_SupportManager::~TVNO_SupportManager()
{
	// The things go before the file because they borrow nodes of the tree that the next line
	// frees. myDatabase points into the same tree.
	mySupportThings.DeleteAll();
	Ice::DeleteOwned(&myDatabaseFile);
	myDatabase = nullptr;
	mySupportThings.Clear();
}

bool TVNO_SupportManager::Create(const Ice* aDataRoot)
{
	// The old manager goes before the new one is tried, so a failed load leaves none, and pointers
	// to old things end here.
	Destroy();
	ourInstance = new TVNO_SupportManager();
	if (ourInstance->Init(aDataRoot))
		return true;
	Destroy();
	return false;
}

void TVNO_SupportManager::Destroy()
{
	delete ourInstance;
	ourInstance = nullptr;
}

bool TVNO_SupportManager::Init(const Ice* aDataRoot)
{
	myDatabaseFile = PLCO_LoadNamedDataFile(aDataRoot, "mySupportWeaponDatabase");
	if (!myDatabaseFile)
	{
		QC_ERROR("TVNO_SupportManager::Init(): failed to load the support weapon database");
		return false;
	}
	myDatabase = Ice::GetMember(myDatabaseFile, "SupportWeaponDatabase", Ice::FAIL_LOG);
	if (!myDatabase)
	{
		Ice::DeleteOwned(&myDatabaseFile);
		return false;
	}
	const u32 numCategories = Ice::GetNumMembers(myDatabase, true);
	for (u32 category = 0; category < numCategories; ++category)
	{
		const Ice* entries = Ice::GetMemberAtIndex(myDatabase, category);
		const u32 numEntries = Ice::GetNumMembers(entries, true);
		for (u32 entry = 0; entry < numEntries; ++entry)
		{
			// Tested before each entry is created: 255 entries pass and the 256th fails the load.
			if (mySupportThings.Count() >= MAX_THINGS)
			{
				QC_ERROR("TVNO_SupportManager::Init(): the database holds more than %d support things", s32(MAX_THINGS));
				return false;
			}
			PLCO_SupportThing* thing = PLCO_SupportThing::Create(Ice::GetMemberAtIndex(entries, entry));
			if (!thing || !mySupportThings.Add(thing))
			{
				// Either no thing was made, and deleting null does nothing, or the list did not
				// take it and it is still owned here.
				delete thing;
				QC_ERROR("TVNO_SupportManager::Init(): failed to create support thing");
				return false;
			}
		}
	}
	// A catalogue of 231 to 255 things still loads, but indexes from 230 on have no cell in the
	// statistics tables.
	if (mySupportThings.Count() > s32(TVNO_StatsManager::Stats::NUM_SUPPORT_THINGS))
		QC_ERROR("TVNO_SupportManager::Init(): %d support things, the statistics count only the first %d", mySupportThings.Count(),
			s32(TVNO_StatsManager::Stats::NUM_SUPPORT_THINGS));
	return true;
}

PLCO_SupportThing* TVNO_SupportManager::GetSupportWeaponForIndex(u32 anIndex) const
{
	if (anIndex >= u32(mySupportThings.Count()))
	{
		QC_ERROR("TVNO_SupportManager::GetSupportThingForId(): invalid support thing index '%d'", s32(anIndex));
		return nullptr;
	}
	return mySupportThings[s32(anIndex)];
}

s32 TVNO_SupportManager::IndexOfSupportThing(const PLCO_SupportThing* aThing) const
{
	for (s32 i = 0; i < mySupportThings.Count(); ++i)
	{
		if (mySupportThings[i] == aThing)
			return i;
	}
	return -1;
}

PLCO_SupportThing* TVNO_SupportManager::FindSupportThingById(u32 anId) const
{
	for (PLCO_SupportThing* thing : mySupportThings)
	{
		if (thing->GetNameHash() == anId)
			return thing;
	}
	return nullptr;
}

PLCO_SupportThing* TVNO_SupportManager::GetSupportThingForTeam(s32 aTeam, s32 aNumber) const
{
	s32 seen = 0;
	for (PLCO_SupportThing* thing : mySupportThings)
	{
		if (thing->GetTeam() != aTeam)
			continue;
		// Counts matches of the team alone, so aNumber 1 gives its second thing. A negative
		// aNumber equals no count and ends in null.
		if (seen == aNumber)
			return thing;
		++seen;
	}
	return nullptr;
}
