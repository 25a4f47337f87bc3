// The scripted game mode: the match's rules are a script class derived from
// tvn.game.GameModeBase. Init loads the settings of "Domination", makes an
// instance of the class (named by the mode data's "myPythonModule" and
// "myPythonClass" -- the settings given to the constructor, else the entry
// of the mode's name -- or by the names given to the constructor), binds its nine
// methods "Init", "StartGameTime", "Update", "GetCurrentWinner",
// "WasFlawlessVictory", "InitDeploymentZones", "OnPlayerJoinsTeam",
// "OnPlayerChangedTeam" and "OnSetCommandPointOwner", links the instance to
// this mode and calls "Init"; from then on the mode's hooks call the bound
// methods. The script ends the match through GameModeBase.GameOver, which
// reaches GameOver with the reason 2.
//
// A hook whose script call fails reports the script error
// (TVNO_PythonC::CheckPyError) and gives its failure value; the match goes
// on. A result counts as true only when the script returns True itself.
//
// The interpreter must run, with tvn.game registered, while the mode lives
// (the server script host's work; a harness may do it itself). The mode holds
// one reference to the instance and to each bound method; its destructor
// unlinks the instance first, so that a script that kept it meets no mode.
// Not persisted: the script's state is not part of a save. Main thread only.
#pragma once

#include "QC_Str.h"
#include "TVNG_GameMode.h"

typedef struct _object PyObject;

class TVNG_PythonGameMode : public TVNG_GameMode
{
public:
	enum : s32
	{
		NUM_METHODS = 9,
		// The status scripts read and write through GameModeBase.GameStatus.
		STATUS_RUNNING = 0,
	};

	// aModuleName and aClassName (either may be null) take the place of the
	// mode data's names.
	TVNG_PythonGameMode(const Ice* aSettings, const char* aModuleName = nullptr, const char* aClassName = nullptr);
	~TVNG_PythonGameMode() override;

	// False (reported) when the settings, the class, one of its methods or
	// its "Init" fail, or "Init" returns anything but True.
	[[nodiscard]] bool Init(const PLCO_MissionInfo& aMission, const Ice* aModeList, const char* aModeName,
		bool aMultiplayerFlag) override;
	// "StartGameTime"(); the base's clock is not started.
	bool StartGameTime() override;
	// "Update"(); its result is not used.
	void Update() override;
	// "GetCurrentWinner"() as an integer; 0 on failure.
	s32 GetCurrentWinner() override;
	void InitDeploymentZones() override;
	// The player's slot and team, as two integers.
	bool OnPlayerJoinsTeam(s32 aSlot, s32 aTeam) override;
	bool OnSetCommandPointOwner(s32 aPointId, s32 aTeamIndex) override;
	bool OnPlayerChangedTeam(s32 aSlot, s32 aTeam) override;
	bool WasFlawlessVictory() override;

	// The values GameModeBase exposes.
	s32 myGameStatus;

private:
	enum : s32
	{
		METHOD_INIT,
		METHOD_START_GAME_TIME,
		METHOD_UPDATE,
		METHOD_GET_CURRENT_WINNER,
		METHOD_WAS_FLAWLESS_VICTORY,
		METHOD_INIT_DEPLOYMENT_ZONES,
		METHOD_ON_PLAYER_JOINS_TEAM,
		METHOD_ON_PLAYER_CHANGED_TEAM,
		METHOD_ON_SET_COMMAND_POINT_OWNER,
	};

	// Calls the bound method with no arguments (aFormat null) or with two
	// integers ("ii"); a new reference, or null after the error was reported.
	PyObject* PrivCall(s32 aMethod, s32 aFirst = 0, s32 aSecond = 0, bool anArgumentsFlag = false);
	// True only for the script's True; failures are false.
	bool PrivCallTruth(s32 aMethod, s32 aFirst = 0, s32 aSecond = 0, bool anArgumentsFlag = false);
	void PrivRelease();

	QC_Str<char> myModuleName;
	QC_Str<char> myClassName;
	PyObject* myScriptInstance;
	PyObject* myMethods[NUM_METHODS];
};
