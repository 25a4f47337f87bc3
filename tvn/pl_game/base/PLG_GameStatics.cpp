/*
 * Creates the shared team definitions on first use and deletes them with the single instance.
 * SideOfTeam also works without them, by a fixed rule. After Destroy, the next GetInstance builds
 * everything again from the data directory of that moment.
 */
#include "PLG_GameStatics.h"

#include "PLCO_DataDirectory.h"
#include "PLCO_TeamDefinitions.h"
#include "TVNO_Request.h"
#include "TVNG_Python.h"

PLCO_TeamDefinitions* PLG_GameStatics::ourTeamDefinitions = nullptr;

int PLG_GameStatics::SideOfTeam(int aTeam)
{
	if (ourTeamDefinitions)
		return ourTeamDefinitions->GetSide(aTeam);
	// Without definitions team 1 is side 0, team 2 is side 1, and any other id, such as 0, gives
	// SIDE_NONE.
	return aTeam == 1 ? 0 : (aTeam == 2 ? 1 : 2);
}
PLG_GameStatics* PLG_GameStatics::ourInstance = nullptr;

PLG_GameStatics::PLG_GameStatics()
{
	const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
	ourTeamDefinitions = PLCO_TeamDefinitions::Create(directory ? directory->GetTeams() : nullptr);
	if (directory)
		TVNO_Request::Init(directory->GetDataRoot());
}

PLG_GameStatics::~PLG_GameStatics()
{
	delete ourTeamDefinitions;
	// Cleared because SideOfTeam tests this static pointer and may be called after the instance is
	// gone.
	ourTeamDefinitions = nullptr;
}

PLG_GameStatics* PLG_GameStatics::GetInstance()
{
	if (!ourInstance)
		ourInstance = new PLG_GameStatics();
	return ourInstance;
}

void PLG_GameStatics::Destroy()
{
	delete ourInstance;
	ourInstance = nullptr;
}

void PLG_GameStatics::Shutdown()
{
	// Just the pointer is cleared; the script host is not deleted here.
	TVNG_Python::ourInstance = nullptr;
	Destroy();
}
