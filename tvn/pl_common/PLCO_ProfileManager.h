// PLCO_ProfileManager: the program's one player profile with the defaults it
// starts from. Init resets the profile, loads its files and writes them back,
// so after start-up every profile file exists on disk; a missing or damaged
// profile file only means the defaults are kept.
//
// Ownership: the application owns the manager; the save-game manager given at
// construction is the caller's. The manager owns the default settings file
// that start-up handed to PLCO_DefaultSettings: its destructor releases it.
// Threads: main thread only.
// Failure: Init is false only when the profile file cannot be written (the
// application treats that as fatal).
#pragma once

#include "PLCO_Profile.h"

class PLCO_ProfileManager : public PLCO_Profile
{
public:
	// Null texts count as empty.
	PLCO_ProfileManager(TVNO_SaveGameManager* aSaveGameManager, const char* aCampaignFile, const char16_t* aDefaultProfileName, const char16_t* aDefaultGameName);
	~PLCO_ProfileManager();

	[[nodiscard]] bool Init();
	bool LoadCampaigns();
	[[nodiscard]] bool SaveIfInitialised();
	bool IsInitialised() const { return myInitialisedFlag; }

private:
	QC_Str<char> myCampaignFile;
	QC_Str<char16_t> myDefaultProfileName;
	QC_Str<char16_t> myDefaultGameName;
	bool myInitialisedFlag;
};
