// PLCO_DataDirectory: the root of the game's compiled data. It holds the Ice
// file "directory.ice" and the six files that its member "TvnData" names:
//
//   TvnData.myPlayState.myPlayer.myGeneralFeedbackFile -> FeedbackData (optional)
//   TvnData.myPlayState.myGenericUnitFeedbackFile       -> GenericUnitFeedback
//   TvnData.myPlayState.mySpawnerConfigFile             -> SpawnerDefinitions
//   TvnData.myPlayState.myTeamConfigFile                -> myTeams
//   TvnData.myPlayState.myGameModeFile                  -> GameModes
//   TvnData.myPlayState.myGlobalScriptEventsFile        -> myGlobalScriptEvents
//
// The data root ("TvnData") is the entry point of the program's global
// settings: other parts read members such as "mySinglePlayerNames" from it.
//
// One process-wide instance: GetInstance loads it on first use and returns
// null when loading failed (start-up treats that as fatal). It owns the seven
// files; every node handed out lives in them until Destroy. Created and
// destroyed on the main thread before and after everything that reads it;
// the loaded tree never changes, so any thread may read the nodes.
#pragma once

#include "QC_Types.h"

class Ice;

class PLCO_DataDirectory
{
public:
	// The instance, loading it on the first call; null when loading failed.
	static PLCO_DataDirectory* GetInstance();
	// Releases the files, frees the instance and clears it.
	static void Destroy();

	// False at once when the root file is already loaded; else loads
	// "directory.ice" and the files it names. A missing general feedback file
	// is allowed; any other missing file fails the load.
	[[nodiscard]] bool Load();

	// The member of that name in the game modes node (a miss is logged).
	const Ice* GetGameMode(const char* aName) const;

	// As loaded: no loading, no lookup. Null for what is missing.
	const Ice* GetRootFile() const { return myRootFile; }
	const Ice* GetDataRoot() const { return myDataRoot; }
	const Ice* GetFeedbackData() const { return myFeedbackData; }
	const Ice* GetGenericUnitFeedback() const { return myGenericUnitFeedback; }
	const Ice* GetSpawnerDefinitions() const { return mySpawnerDefinitions; }
	const Ice* GetTeams() const { return myTeams; }
	const Ice* GetGameModes() const { return myGameModes; }
	const Ice* GetGlobalScriptEvents() const { return myGlobalScriptEvents; }

private:
	PLCO_DataDirectory();
	~PLCO_DataDirectory();
	PLCO_DataDirectory(const PLCO_DataDirectory&) = delete;
	PLCO_DataDirectory& operator=(const PLCO_DataDirectory&) = delete;

	// Opens the file named by a member of the data root; null (logged) when
	// the member is missing, names a path outside the data folder or the file
	// does not load.
	Ice* PrivOpenNamedFile(const char* aMemberPath) const;

	Ice* myRootFile;
	Ice* myGeneralFeedbackFile;
	Ice* myGenericUnitFeedbackFile;
	Ice* mySpawnerConfigFile;
	Ice* myTeamConfigFile;
	Ice* myGameModeFile;
	Ice* myGlobalScriptEventsFile;
	const Ice* myDataRoot;
	const Ice* myFeedbackData;
	const Ice* myGenericUnitFeedback;
	const Ice* mySpawnerDefinitions;
	const Ice* myTeams;
	const Ice* myGameModes;
	const Ice* myGlobalScriptEvents;
};
