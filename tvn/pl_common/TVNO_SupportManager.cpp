#include "TVNO_SupportManager.h"

#include "PLCO_SupportThing.h"
#include "QC_Debug.h"
#include "QF_Path.h"

TVNO_SupportManager* TVNO_SupportManager::ourInstance = nullptr;

bool TVNO_SupportManager::Create(const Ice* aGameData)
{
	Destroy();
	TVNO_SupportManager* manager = new TVNO_SupportManager();
	if (!manager->PrivInit(aGameData))
	{
		delete manager;
		return false;
	}
	ourInstance = manager;
	return true;
}

void TVNO_SupportManager::Destroy()
{
	delete ourInstance;
	ourInstance = nullptr;
}

TVNO_SupportManager::TVNO_SupportManager()
{
	mySupportThings.Init(30, 10);
}

TVNO_SupportManager::~TVNO_SupportManager()
{
	for (s32 i = mySupportThings.Count() - 1; i >= 0; --i)
		delete mySupportThings[i];
}

bool TVNO_SupportManager::PrivInit(const Ice* aGameData)
{
	// The file name comes from the game data, so it stays inside the data
	// folder.
	const char* fileName = Ice::GetMemberValue(aGameData, "mySupportWeaponDatabase", Ice::FAIL_LOG);
	char path[QF_Path::MAX_DISK_PATH];
	if (!fileName || !QF_Path::JoinConfined("", fileName, path, sizeof(path)))
		return false;
	myDatabaseFile.Reset(Ice::Create(path));
	myDatabase = Ice::GetMember(myDatabaseFile, "SupportWeaponDatabase", Ice::FAIL_LOG);
	if (!myDatabase)
		return false;
	const Ice* category = nullptr;
	for (u32 c = 0; (category = Ice::GetMemberAtIndex(myDatabase, c)) != nullptr; ++c)
	{
		const Ice* entry = nullptr;
		for (u32 e = 0; (entry = Ice::GetMemberAtIndex(category, e)) != nullptr; ++e)
		{
			PLCO_SupportThing* thing = PLCO_SupportThing::Create(entry);
			if (!thing)
			{
				QC_ERROR("TVNO_SupportManager::Init(): failed to create support thing");
				return false;
			}
			mySupportThings.Add(thing);
		}
	}
	return true;
}

PLCO_SupportThing* TVNO_SupportManager::GetSupportWeaponForIndex(s32 anIndex) const
{
	if (static_cast<u32>(anIndex) >= static_cast<u32>(mySupportThings.Count()))
	{
		QC_ERROR("TVNO_SupportManager::GetSupportThingForId(): invalid support thing index '%d'", anIndex);
		return nullptr;
	}
	return mySupportThings[anIndex];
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
	for (s32 i = 0; i < mySupportThings.Count(); ++i)
	{
		if (mySupportThings[i]->GetNameHash() == anId)
			return mySupportThings[i];
	}
	return nullptr;
}
