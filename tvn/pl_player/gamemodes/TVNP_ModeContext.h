// TVNP_ModeContext: what the game modes' client objects (the client game
// mode, the command points and their perimeter points) read of the local
// player's view, filled by the player view before it hands events and frames
// to them. Plain data and a few hooks; every pointer may be null (a view
// without it: the objects then skip what needs it), no pointer is owned.
//
// Times are game seconds of the frame clock; colours are packed ARGB.
// Main thread only.
#pragma once

#include "QC_Math.h"
#include "QC_Types.h"

#include <functional>

class PL3D_Rep;
class PLCO_TeamDefinitions;
class TVNP_GameMode;
class TVNP_VisualConfig;

struct TVNP_ModeContext
{
	// The local player's team id; 0 for a spectator or a player without team.
	s32 myLocalTeam = 0;
	// Which of the two teams (0 the first, 1 the second) the owner colours
	// call friendly; set by the producer screen.
	s32 myColorTeamIndex = 0;
	const PLCO_TeamDefinitions* myTeams = nullptr;
	const TVNP_VisualConfig* myVisualConfig = nullptr;
	TVNP_GameMode* myGameMode = nullptr;
	// The mission's team 1 deployment direction: 0 north, 1 east, 2 south,
	// 3 west; and its playable rectangle (minimum x, z, maximum x, z).
	s32 myTeam1DeploymentDirection = 0;
	f32 myMapBounds[4] = {0.0f, 0.0f, 0.0f, 0.0f};
	f32 myToWLineAngle = 0.0f; // radians, the mission's "myToWLineAngleRad"

	bool myReplayFlag = false;            // a replay plays: owner changes are silent
	bool myNoMusicFlag = false;           // the command-line option "nomusic"
	bool myGameFirstFlag = false;         // the game's first flag (no domination texts, no starting areas)
	bool myShowWorldMarkersFlag = true;   // the in-game UI shows world markers
	bool myPlacementModeFlag = false;     // the in-world interface places a tactical aid
	bool myStrategicMapFlag = false;      // the strategic map is shown
	bool myStrategicMapShowsPointsFlag = true; // its filter "FILTER_SHOW_CPS"
	bool myCameraSweepFlag = false;       // a scripted camera sweep runs
	bool myRendererPausedFlag = false;    // the renderer's pause mode
	bool myGamePausedFlag = false;        // the game's pause query

	// Creates the representation of a prop type (by name) at a position with
	// the identity orientation; null when it cannot be made. Unset: no
	// models (the objects then cannot be created).
	std::function<PL3D_Rep*(const char* aPropType, const QC_Vector3f& aPosition)> myCreateProp;
	// Plays an interface sound by file name.
	std::function<void(const char* aFileName)> myPlaySound;
	// Posts a game-event text (the player's PostGameEvent with kind 6 for 10 s).
	std::function<void(const char16_t* aText)> myPostGameEvent;
	// Sets the starting deployment areas up again (the client deployment
	// zones); asked by the assault phases.
	std::function<void()> mySetupStartingAreas;
	// The player's handler of an assault phase change.
	std::function<void(s32 aPhase)> myOnAssaultPhase;
	// Shows a message of the game-events screen for a number of seconds.
	std::function<void(const char16_t* aText, f32 aSeconds)> myShowMessage;

	// The team the owner colours call friendly.
	s32 GetColorTeam() const;
	// The local team as the sounds and the captures see it: a spectator or a
	// player without team counts as team 1.
	s32 GetSoundTeam() const { return myLocalTeam != 0 ? myLocalTeam : 1; }
};
