// The game statics, the game rules' root: a process-wide object that the
// application creates at its start and that holds what every match reads:
// the team definitions of the two playing teams (ourTeamDefinitions).
// GetInstance creates it on first use; Destroy deletes it (the application's
// mod change, which makes it again over the new data, and its end);
// Shutdown, at process teardown, clears the server script host pointer and
// destroys the statics. Main thread only.
#pragma once

class PLCO_TeamDefinitions;

class PLG_GameStatics
{
public:
	// The statics, created with the team definitions of the data directory's
	// team list on the first call.
	static PLG_GameStatics* GetInstance();
	// Deletes the statics with their team definitions when they exist.
	static void Destroy();
	// Process teardown: clears the script host pointer and destroys the
	// statics when they exist.
	static void Shutdown();

	static PLCO_TeamDefinitions* ourTeamDefinitions;
	// The side of a team id: 0 for the first playing team, 1 for the
	// second, SIDE_NONE for any other (team ids 1 and 2 without team
	// definitions).
	static constexpr int SIDE_NONE = 2;
	static int SideOfTeam(int aTeam);

private:
	PLG_GameStatics();
	~PLG_GameStatics();
	PLG_GameStatics(const PLG_GameStatics&) = delete;
	PLG_GameStatics& operator=(const PLG_GameStatics&) = delete;

	static PLG_GameStatics* ourInstance;
};
