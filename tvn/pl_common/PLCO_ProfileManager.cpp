/*
 * Starts the profile from defaults, lays the stored file over them and writes the result back.
 */
#include "PLCO_ProfileManager.h"

#include "PLCO_DefaultSettings.h"
#include "QC_Debug.h"

PLCO_ProfileManager::PLCO_ProfileManager(TVNO_SaveGameManager* aSaveGameManager, const char* aCampaignFile, const char16_t* aDefaultProfileName, const char16_t* aDefaultGameName)
	: PLCO_Profile(aSaveGameManager)
	, myCampaignFile(aCampaignFile ? aCampaignFile : "")
	, myDefaultProfileName(aDefaultProfileName ? aDefaultProfileName : u"")
	, myDefaultGameName(aDefaultGameName ? aDefaultGameName : u"")
	, myInitialisedFlag(false)
{
}

PLCO_ProfileManager::~PLCO_ProfileManager()
{
	PLCO_DefaultSettings::Release();
}

bool PLCO_ProfileManager::Init()
{
	// Must precede loading: values without a line in the file then keep these defaults.
	Reset(myDefaultProfileName, myDefaultGameName);
	myInitialisedFlag = LoadNamed(myDefaultProfileName);
	if (!myInitialisedFlag)
	{
		QC_LOG("Failed to load current profile, initializing with default settings...");
		// Defaults count as initialised too, so that SaveIfInitialised writes from now on.
		myInitialisedFlag = true;
	}
	return Save();
}

bool PLCO_ProfileManager::LoadCampaigns()
{
	// The qualified name is needed because this method hides the base class's method of the same
	// name.
	return PLCO_Profile::LoadCampaigns(myCampaignFile);
}

bool PLCO_ProfileManager::SaveIfInitialised()
{
	// Before Init nothing is written and true is returned, so unloaded values cannot replace the
	// stored profile.
	return myInitialisedFlag ? Save() : true;
}
