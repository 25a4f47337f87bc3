// TVNO_SaveGameManager: the single-player save games in the user's save folder.
// A save records the campaign progress of the profile (campaign, last
// finished mission, medals, difficulty) and, for a save made inside a
// mission, the in-game state as a persistence stream. Every file starts with
// the Windows rich saved-game header and a 128 x 128 BMP thumbnail, which the
// game itself skips (the layout is in TVNO_SaveGameManager.cpp).
//
// Ownership: the manager owns its entries; pointers it hands out live until
// the entry is deleted (DeleteSaveGame, Save of the same name) or the manager
// goes. Images passed to Save stay the caller's.
// Threads: main thread only.
// Failure: false / null / 0, logged where detected; nothing stops the program.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Str.h"
#include "QC_Types.h"

class PLCO_Campaign;
class PLCO_Profile;
class QC_Image;
class QF_File;

class TVNO_SaveGameManager
{
public:
	enum : u32
	{
		HEADER_SIZE = 8232,
		THUMBNAIL_SIDE = 128,
		THUMBNAIL_SIZE = 49206,
		DATA_OFFSET = HEADER_SIZE + THUMBNAIL_SIZE, // 57438
		HEADER_TEXT_UNITS = 1024,
		OLDEST_VERSION = 7,
		NEWEST_VERSION = 8,
	};

	// The Windows rich saved-game header, stored as these 8232 bytes.
	struct VistaSaveGameHeader
	{
		char myMagic[4];              // "RGMH"
		u32 myHeaderVersion;          // 1
		u32 myHeaderSize;             // 8232
		u8 myThumbnailOffset[8];      // 0: the picture follows the header
		u32 myThumbnailSize;          // BMP length, 0 without a picture
		u8 myGameId[16];
		char16_t myGameName[HEADER_TEXT_UNITS];
		char16_t mySaveName[HEADER_TEXT_UNITS];
		char16_t myLevelName[HEADER_TEXT_UNITS];
		char16_t myComments[HEADER_TEXT_UNITS];

		void Clear();
		// Writes the header and the thumbnail (anImage converted to a 24-bit,
		// 128 x 128 upright BMP, or zero bytes without one). False when the
		// picture cannot be built or the file refuses the bytes.
		[[nodiscard]] bool Write(QF_File& aFile, const QC_Image* anImage);
	};

	struct SaveGame
	{
		SaveGame();
		s32 myVersion;
		QC_Str<char16_t> myCampaignName;
		QC_Str<char16_t> mySaveName;
		QC_Str<char> myFilePath;
		QC_Str<char> myLastFinishedMissionFile;
		QC_Str<char> myCurrentMissionFile;
		s32 myDifficulty;
		s32 myDate[6]; // year, month, day, hour, minute, second (local time)
		VistaSaveGameHeader myHeader;
		QC_GrowingArray<u32> myMedals;
		s32 myCampaignIndex; // -1 when none
		u8 myFurthestItem;   // 255 when none

		// Reads the entry of a save file (no stream); null when it is no
		// readable save of a reachable campaign.
		[[nodiscard]] static SaveGame* CreateFromFile(const char* aPath);
		// Header, thumbnail and the fixed fields up to the furthest item.
		[[nodiscard]] bool Write(QF_File& aFile, const QC_Image* anImage);
		// Checks and reads the fixed fields of an open file (leaves the file
		// after them). False for a file that is not a save of a known version.
		[[nodiscard]] static bool ValidateHeader(QF_File& aFile, SaveGame& aOut);
		// Reads the difficulty and the medals (the count checked against the
		// bytes left).
		[[nodiscard]] static bool ReadProgress(QF_File& aFile, s32& aDifficultyOut, QC_GrowingArray<u32>& aMedalsOut);
		// Builds the file path from the date in aFolder.
		void MakeFilePath(const char* aFolder);
		bool IsLaterThan(const SaveGame& anOther) const;
	};

	// Fills the six date values (year, month, day, hour, minute, second).
	typedef void (*LocalTimeReader)(s32* aDateOut);

	TVNO_SaveGameManager();
	~TVNO_SaveGameManager();
	TVNO_SaveGameManager(const TVNO_SaveGameManager&) = delete;
	TVNO_SaveGameManager& operator=(const TVNO_SaveGameManager&) = delete;

	bool Init(const char* aFolder, const char16_t* anAutoSaveName);
	void BuildSaveGameList();
	void SetCampaignName(const char16_t* aName);
	const char16_t* GetCampaignName() const { return myCampaignName; }
	const char16_t* GetAutoSaveName() const { return myAutoSaveName; }

	// With a name: the first entry of the current campaign name with that
	// save name; with null: the latest of them by date.
	SaveGame* FindSaveGame(const char16_t* aSaveName) const;
	void GetSaveGames(QC_GrowingArray<SaveGame*>& aOut, bool anAllFlag) const;
	void GetCampaignNames(QC_GrowingArray<QC_Str<char16_t>>& aOut) const;
	bool DeleteSaveGame(const char16_t* aSaveName);
	bool SelectSaveGame(const char16_t* aSaveName, PLCO_Profile& aProfile);

	// Writes a save. aVersion7Flag selects the older layout; aCurrentMissionFile
	// null or empty saves the campaign part only. anImage may be null.
	[[nodiscard]] bool Save(const char16_t* aSaveName, bool aVersion7Flag, const char* aLastFinishedMissionFile, s32 aDifficulty, s32 aCampaignIndex, const char* aCurrentMissionFile, const QC_Image* anImage, const PLCO_Campaign* aCampaign);
	// 0 failure, 1 only the campaign part was loaded, 2 an in-game load has
	// started (end it with FinishLoad).
	s32 StartLoadingGame(PLCO_Profile& aProfile, const char16_t* aSaveName);
	void GetFullPath(const char* aFileName, QC_Str<char>& aOut) const;
	SaveGame* FindSaveGameByFileName(const char* aFileName) const;
	s32 LoadGameByFileName(const char* aFileName, PLCO_Profile& aProfile);
	[[nodiscard]] bool FinishLoad();

	const QC_Str<char>& GetFolder() const { return myFolder; }
	static void SetLocalTimeReader(LocalTimeReader aReader);

private:
	SaveGame* PrivCreateOrUpdateSaveGame(const char16_t* aSaveName, bool aVersion7Flag, const char* aLastFinishedMissionFile, s32 aDifficulty, s32 aCampaignIndex, const char* aCurrentMissionFile, const PLCO_Campaign* aCampaign);
	static bool PrivApplyCampaignPart(PLCO_Profile& aProfile, const SaveGame& aSave, const QC_GrowingArray<u32>& aMedals, bool aFromLoadFlag);

	QC_Str<char> myFolder;
	QC_Str<char16_t> myAutoSaveName;
	QC_Str<char16_t> myCampaignName;
	QC_GrowingArray<SaveGame*> myEntries;
};
