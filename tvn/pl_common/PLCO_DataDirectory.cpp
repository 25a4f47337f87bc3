/*
 * Opens the root data file and then the files it names, and keeps them all open so that the nodes
 * found in them stay valid. GetInstance creates the single object and runs Load, which must find
 * the data root first because PrivOpenNamedFile reads the file names from it. The getters then
 * hand out the stored nodes, and Destroy ends the life of files and nodes together.
 */
#include "PLCO_DataDirectory.h"

#include "Ice.h"
#include "QC_Debug.h"
#include "QF_Path.h"

namespace
{
	PLCO_DataDirectory* ourInstance = nullptr;
}

PLCO_DataDirectory* PLCO_DataDirectory::GetInstance()
{
	if (ourInstance)
		return ourInstance;
	ourInstance = new PLCO_DataDirectory();
	if (!ourInstance->Load())
	{
		// Frees whatever was opened before the failure and clears the pointer, so the next call
		// starts a fresh load instead of returning a half-filled object.
		Destroy();
		return nullptr;
	}
	return ourInstance;
}

void PLCO_DataDirectory::Destroy()
{
	delete ourInstance;
	ourInstance = nullptr;
}

// Every pointer starts null because the destructor also runs after a load that stopped partway.
PLCO_DataDirectory::PLCO_DataDirectory()
	: myRootFile(nullptr)
	, myGeneralFeedbackFile(nullptr)
	, myGenericUnitFeedbackFile(nullptr)
	, mySpawnerConfigFile(nullptr)
	, myTeamConfigFile(nullptr)
	, myGameModeFile(nullptr)
	, myGlobalScriptEventsFile(nullptr)
	, myDataRoot(nullptr)
	, myFeedbackData(nullptr)
	, myGenericUnitFeedback(nullptr)
	, mySpawnerDefinitions(nullptr)
	, myTeams(nullptr)
	, myGameModes(nullptr)
	, myGlobalScriptEvents(nullptr)
{
}

PLCO_DataDirectory::~PLCO_DataDirectory()
{
	Ice::DeleteOwned(&myRootFile);
	Ice::DeleteOwned(&myGeneralFeedbackFile);
	Ice::DeleteOwned(&myGenericUnitFeedbackFile);
	Ice::DeleteOwned(&mySpawnerConfigFile);
	Ice::DeleteOwned(&myTeamConfigFile);
	Ice::DeleteOwned(&myGameModeFile);
	Ice::DeleteOwned(&myGlobalScriptEventsFile);
}

bool PLCO_DataDirectory::Load()
{
	// A second load would overwrite pointers to files still owned here. This also refuses a retry
	// on an object whose load failed after the root file was opened.
	if (myRootFile)
		return false;
	myRootFile = Ice::Create("directory.ice");
	if (!myRootFile)
		return false;
	myDataRoot = Ice::GetMember(myRootFile, "TvnData", Ice::FAIL_LOG);
	if (!myDataRoot)
		return false;

	// The general feedback file may be missing altogether.
	if (Ice::GetMember(myDataRoot, "myPlayState.myPlayer.myGeneralFeedbackFile", Ice::FAIL_LOG))
	{
		// Failing to open this file does not stop the load; myFeedbackData then stays null.
		myGeneralFeedbackFile = PrivOpenNamedFile("myPlayState.myPlayer.myGeneralFeedbackFile");
		if (myGeneralFeedbackFile)
			myFeedbackData = Ice::GetMember(myGeneralFeedbackFile, "FeedbackData", Ice::FAIL_LOG);
	}

	mySpawnerConfigFile = PrivOpenNamedFile("myPlayState.mySpawnerConfigFile");
	if (!mySpawnerConfigFile)
		return false;
	// Only the file decides success here and for the files below: if the list inside is missing,
	// the load goes on and the getter returns null.
	mySpawnerDefinitions = Ice::GetMember(mySpawnerConfigFile, "SpawnerDefinitions", Ice::FAIL_LOG);

	myTeamConfigFile = PrivOpenNamedFile("myPlayState.myTeamConfigFile");
	if (!myTeamConfigFile)
		return false;
	myTeams = Ice::GetMember(myTeamConfigFile, "myTeams", Ice::FAIL_LOG);

	myGameModeFile = PrivOpenNamedFile("myPlayState.myGameModeFile");
	if (!myGameModeFile)
		return false;
	myGameModes = Ice::GetMember(myGameModeFile, "GameModes", Ice::FAIL_LOG);

	myGlobalScriptEventsFile = PrivOpenNamedFile("myPlayState.myGlobalScriptEventsFile");
	if (!myGlobalScriptEventsFile)
		return false;
	myGlobalScriptEvents = Ice::GetMember(myGlobalScriptEventsFile, "myGlobalScriptEvents", Ice::FAIL_LOG);

	myGenericUnitFeedbackFile = PrivOpenNamedFile("myPlayState.myGenericUnitFeedbackFile");
	if (!myGenericUnitFeedbackFile)
		return false;
	myGenericUnitFeedback = Ice::GetMember(myGenericUnitFeedbackFile, "GenericUnitFeedback", Ice::FAIL_LOG);
	return true;
}

const Ice* PLCO_DataDirectory::GetGameMode(const char* aName) const
{
	return Ice::GetMember(myGameModes, aName, Ice::FAIL_LOG);
}

// Changes no member: the opened file goes back to Load, which stores it in the pointer the
// destructor deletes.
Ice* PLCO_DataDirectory::PrivOpenNamedFile(const char* aMemberPath) const
{
	const char* name = Ice::GetMemberValue(myDataRoot, aMemberPath, Ice::FAIL_LOG);
	if (!name)
		return nullptr;
	// Names from data stay inside the data folder.
	char path[QF_Path::MAX_DISK_PATH];
	// A refused name ends here, before Ice::Create gets a path.
	if (!QF_Path::JoinConfined("", name, path, sizeof(path)))
		return nullptr;
	return Ice::Create(path);
}
