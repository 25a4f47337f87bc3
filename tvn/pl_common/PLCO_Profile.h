// PLCO_Profile: what the program remembers about its one local player between
// runs: names, the campaigns with their progress, the last difficulty, a few
// one-time notices and the developer view switches. Its file is
// "Player Profile.txt" in the product folder of the user's documents folder:
// UTF-8 with a byte-order mark, one "key value" pair per line (the layout is
// in PLCO_Profile.cpp).
//
// The game options and the key bindings are kept in files of their own
// (PLCO_GameOptions, PLCO_ControllerOptions) that Save and Load write and
// read with the profile; the account settings are lines of the profile file.
//
// The starting unit lists (PLCO_StartingUnitSet) are read from
// "startingunits.ice" in the working folder when the profile is constructed;
// a file that does not load leaves them empty. They are not stored.
//
// Ownership: the profile owns its campaign list, the option objects and the
// starting units; the save-game manager given at construction is the
// caller's and must outlive the profile. Campaign pointers it returns live
// until the next LoadCampaigns.
// Threads: main thread only.
// Failure: Save is false only when the profile file cannot be written; Load
// is false when the file is missing or lacks the byte-order mark, in which
// case nothing of it was applied.
#pragma once

#include "PLCO_AccountSettings.h"
#include "PLCO_Campaign.h"
#include "PLCO_CampaignList.h"
#include "PLCO_ControllerOptions.h"
#include "PLCO_GameOptions.h"
#include "PLCO_StartingUnitSet.h"
#include "QC_Str.h"
#include "QC_Types.h"

class PLCO_SettingsFile;
class TVNO_SaveGameManager;

class PLCO_Profile
{
public:
	enum : u32
	{
		DEBUG_VIEW_FLAG_COUNT = 57,
		LINE_CAPACITY = 2048,
	};

	explicit PLCO_Profile(TVNO_SaveGameManager* aSaveGameManager);
	~PLCO_Profile();
	PLCO_Profile(const PLCO_Profile&) = delete;
	PLCO_Profile& operator=(const PLCO_Profile&) = delete;

	[[nodiscard]] bool Save();
	[[nodiscard]] bool Load();
	bool LoadNamed(const char16_t* aPlayerName);
	bool Reset(const char16_t* aDefaultPlayerName, const char16_t* aDefaultGameName);
	bool LoadCampaigns(const char* aCampaignListFile);
	// Writes "key value" CR LF; nothing for an empty value.
	static bool WriteTextLine(PLCO_SettingsFile& aFile, const char* aKey, const char16_t* aValue);

	bool SetCurrentCampaign(s32 anIndex);
	PLCO_Campaign* GetCurrentCampaign() const { return myCurrentCampaign; }
	s32 GetCurrentCampaignIndex() const;
	PLCO_Campaign* FindCampaign(const char16_t* aName) const;
	const char16_t* SetCampaignName(const char16_t* aName);
	bool SelectCampaignForSaveGame(const char16_t* aSaveName);
	const PLCO_Campaign::Item* GetNextItemForSaveGame(const char16_t* aSaveName) const;

	const u32* GetDebugViewFlags() const { return myDebugViewFlags; }
	void SetDebugViewFlags(const u32* aFlags);
	bool GetDebugViewFlagsLoadedFlag() const { return myDebugViewFlagsLoadedFlag; }

	const PLCO_CampaignList& GetCampaigns() const { return myCampaigns; }
	PLCO_GameOptions& GetGameOptions() { return myGameOptions; }
	PLCO_ControllerOptions& GetControllerOptions() { return myControllerOptions; }
	PLCO_AccountSettings& GetAccountSettings() { return myAccountSettings; }
	const PLCO_StartingUnitSet& GetStartingUnits() const { return myStartingUnits; }
	const char16_t* GetPlayerName() const { return myPlayerName; }
	void SetPlayerName(const char16_t* aName) { myPlayerName = aName ? aName : u""; }
	const char16_t* GetLastGameName() const { return myLastGameName; }
	void SetLastGameName(const char16_t* aName) { myLastGameName = aName ? aName : u""; }
	const char16_t* GetLANPlayerName() const { return myLANPlayerName; }
	void SetLANPlayerName(const char16_t* aName) { myLANPlayerName = aName ? aName : u""; }
	const char16_t* GetCampaignName() const { return myCampaignName; }
	const char16_t* GetCurrentCampaignName() const { return myCurrentCampaignName; }
	s32 GetLastSelectedDifficulty() const { return myLastSelectedDifficulty; }
	void SetLastSelectedDifficulty(s32 aDifficulty) { myLastSelectedDifficulty = aDifficulty; }
	bool GetVoipWarningShownFlag() const { return myHaveDisplayedVoipWarningFlag; }
	void SetVoipWarningShownFlag(bool aFlag) { myHaveDisplayedVoipWarningFlag = aFlag; }
	bool GetSADetectedFlag() const { return myHasDetectedSAFlag; }
	void SetSADetectedFlag(bool aFlag) { myHasDetectedSAFlag = aFlag; }
	TVNO_SaveGameManager* GetSaveGameManager() const { return mySaveGameManager; }

	// The full path of "Player Profile.txt".
	static const char* GetProfilePath(QC_Str<char>& aOut);

private:
	void PrivApplyLine(const char* aKey, const char16_t* aValue, const char* aRawValue);

	PLCO_CampaignList myCampaigns;
	PLCO_GameOptions myGameOptions;
	PLCO_ControllerOptions myControllerOptions;
	PLCO_AccountSettings myAccountSettings;
	QC_Str<char16_t> myPlayerName;
	QC_Str<char16_t> myLastGameName;
	QC_Str<char16_t> myLANPlayerName;
	QC_Str<char16_t> myPlayerLabel;
	QC_Str<char16_t> myResumeSaveName;
	PLCO_StartingUnitSet myStartingUnits;
	s32 myLastSelectedDifficulty;
	bool myHaveDisplayedVoipWarningFlag;
	bool myHasDetectedSAFlag;
	s32 mySpare;
	QC_Str<char16_t> myCampaignName;
	QC_Str<char16_t> myCurrentCampaignName;
	PLCO_Campaign* myCurrentCampaign;
	TVNO_SaveGameManager* mySaveGameManager;
	u32 myDebugViewFlags[DEBUG_VIEW_FLAG_COUNT];
	bool myDebugViewFlagsLoadedFlag;
};
