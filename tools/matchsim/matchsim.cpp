// matchsim: the match harness. Builds a game from a compiled mission and
// match settings, joins players, feeds the commands of a small text script,
// steps the game at a fixed step for a given simulated time and prints what
// the players receive (the recording player's lines), the match's
// transitions, the units' changes of state, the step codes and the winner.
//
//   matchsim [options] <data folder> <mission file> <script file>
//     --seconds S    simulated time to run (default 300)
//     --step S       fixed frame step in seconds (default 0.25)
//     --single       a single-player game (default: a hosted one)
//     --match-mode   the match settings' match mode
//     --fpm          the match settings' FPM mode
//     --handicap     the match settings' handicap: unbalanced teams cost the
//                    stronger side action points
//     --team-balance S  the match settings' automatic team balance, first
//                    run S seconds after the match starts
//     --min-players N  minimum number of players per team
//     --max-players N  the match settings' most players (1 to 16, default
//                    16): a spectator may join a team only while fewer
//                    players play
//     --admin-password P  the match settings' administrator password (1 to
//                    15 characters; none by default): a player who gives it
//                    ("admin P") is the server's administrator
//     --idle-kick S  kick players idle for S seconds (hosted games; 0 = off)
//     --save-at N[,N...]  after step N, save the match, tear it down, load
//                    the save into a new game and go on with it; the state
//                    loaded must equal the state saved (a difference is
//                    printed and ends the run with status 3); with several
//                    steps the loaded game is saved and loaded again at each
//     --save-every N the same after every N-th step
//     --save-file F  where the saves go (default: a file in the system's
//                    temporary folder)
//     --state-hashes F  after every step, the line "step N state H" (H the
//                    hash of the whole persistent state dump) goes to the
//                    file F: a run saved and loaded must give the lines of
//                    the run that never stopped
//     --state-dump N F  after step N, the whole persistent state dump (one
//                    line per member value) goes to the file F
//     --keep-saves D each save is also kept as D/<script name>-<step>.save
//                    (the fuzz targets' seeds)
//     --runs N       play the whole match N times in this process, each
//                    time from a new start (default 1)
//     --preset-teams the mission's preset team table ("myMissionStats.
//                    myPresetTeams") is in force: players waiting without a
//                    team are put on theirs
//     --seed N       the match settings' random seed (default 0): both of
//                    the game's generators start the match from it
//     --chat-flood W N M  chat flood control: more than N lines within W
//                    seconds mute the sender for M seconds (hosted games)
//     --mode-script F  the match's rules are the game-mode script class
//                    named by --mode-class in the Python file F (a subclass
//                    of tvn.game.GameModeBase, imported as the module named
//                    by the file); the script's failures are logged and the
//                    match goes on, a class that cannot be made ends the run
//                    with status 2. After every step a player whose maximum
//                    AP changed prints "step N (T s): slot S max AP M".
//     --mode-class C the class of --mode-script (default "GameMode")
//     --server-script the mission's server script (and its generated
//                    script) takes part in the match through the server
//                    script host, as in the program; the default unless
//                    --no-server-script or --mode-script is given
//     --no-server-script  the match runs without the mission's server
//                    script (nothing moves the units its script would)
//     --server-script-file F  as --server-script, with the server script
//                    F of the installed content (a path below the data
//                    folder) in place of the mission's
//     --fresh-interpreter  each load finds the script interpreter shut
//                    down and started anew, as a new process does: nothing
//                    of the saved match's scripts is left in it
//     --winlog       the game's "winlog" switch: the end of the match is
//                    added to WinLog.txt in the user's folder
//     --no-initial-delay  the game's "noinitialdelay" switch (a dedicated
//                    server's): an open match starts as soon as the game
//                    logic runs, with or without a human
//     --bots M N     computer players join the match as the lobby's bot
//                    options ask (a hosted match; skill 1): M "auto" fills
//                    both teams up to N players each, "pvsb" puts N bots
//                    on the second team. The bots join in free slots
//                    from 1 on, after the game is built; the run prints
//                    "bot: slot S team T <AI file>" for each, and the
//                    bots step once per step after the game. A load
//                    makes the saved bots again in their slots.
//     --mission-bots the mission's own computer players join instead: each
//                    of its player records that names an AI file (a
//                    single-player mission's opponents), printed as with
//                    --bots
//     --unit-frames  the players' unit frames are printed too. Without it
//                    they are many (each unit that is not frozen, every
//                    step, to every player) and only counted:
//                    at the end of the run each slot that got frames prints
//                    "unit frames: slot S count C digest H", H the hash of
//                    every frame line it got in order, so that a stream
//                    still tells two runs apart by their frames
//     --record-replay F  a player view watches the match from slot 0 (as
//                    a hosted match's local player without a team) and
//                    records it: the replay is saved to F at the end and its
//                    size printed ("replay: F, B bytes, R bytes per
//                    simulated minute")
//     --view         the same view watches without recording (the view's
//                    own cost, beside the recording's)
//     --events F     every line the run prints (the event stream) goes to
//                    the file F instead; standard output then shows a
//                    progress line while the match runs (simulated time
//                    and steps per second, redrawn in place on a terminal,
//                    every few seconds otherwise) and a short summary at the
//                    end: the players, the units each team got and lost
//                    (each unit for the side that bought it; the losses by
//                    cause: the killing player's team, friendly fire, no
//                    player, removed without dying), the points captured,
//                    the support weapons used, the winner with the rule
//                    that gave the win, the seed and the simulated and
//                    wall-clock time; only the players are asked for their
//                    statistics;
//                    with bots also the enemy groups the
//                    bots' platoons attacked or backed up, by team, and the
//                    bots' buildings (the terrain's building map and a bot's
//                    building list)
//
// The output of a run with --save-at or --save-every is the output of the
// run without them: the saves and the loads report on standard error only.
//
// Script: one command a line, "<step> <slot> <command> [argument]"; blank
// lines and lines starting with '#' are skipped. The command is given just
// before the step numbered <step> (the first step is 1) by the player of
// <slot> as the game lists it (a slot the game removed has none, with or
// without a load in between, and prints "no player in slot N"). Commands: join, loaded, team <id>, ready, exit, pause <0|1>,
// restart, restartload, wingame, spawn <unit type> <x> <z>, role <role name>,
// spectate <team>, chat <text>, deploy <unit type>..., lanname <name>,
// admin <password>, event <script event name>, boxclosed <message box id>,
// stringdone <event string id>, request <type> <unit or -1>,
// accept <request id>, payload <unit type>..., droppoint <x> <z>,
// rally <x> <z>, drop, support <weapon> <x> <z>, honors <points>. "join" adds the
// slot's player to the match (and, with the argument "loaded", marks it
// loaded at once). "spawn" makes a unit of the mission's unit type for the
// slot's player in the match (a bot's as well), as a script would, at or around x, z (the unit container's
// placement); a slot without a player in the match makes none. "role" picks
// the role of that name, "deploy" deploys the named starting units (unknown
// names are sent as type id 0), "chat" sends a line to everyone,
// "boxclosed" and "stringdone" tell the game the player's HUD closed a
// message box or finished an event string.
// "payload" buys the named unit types for the slot's spawner (unknown names
// are sent as type id 0), "droppoint" and "rally" set its drop position and
// rally point, "drop" starts the drop; "support" fires the named support
// weapon at x, z (facing +z); "honors" gives the slot's player tactical-aid
// points as the rules would.
//
// Unit orders, given through the game's command interface as the player of
// the slot (slot 0 stands for the host's own player, every other slot for a
// remote client whose messages the host turned into the same calls); units
// are named by their unit ids:
//   move <unit> <x> <z> [<speed>], moveq (queued behind its orders): the
//   speed in metres a second, the unit's own speed without one,
//   walk <unit> <x> <z> (a move at the unit's own speed, no final heading),
//   patrol <unit> <x> <z> [<x> <z> ...], patrolq (queued),
//   attack <unit> <target unit>, attackq (queued), attackpos <unit> <x> <z>,
//   attackposq (queued), load <transport> <unit> (the transport loads the
//   unit's squad), loadq (queued), board <unit> <transport> (the unit's
//   squad queues boarding), unloadall <transport>, unloadallq (queued),
//   stop <unit>, owner <unit> <slot>, laybridgeq (queued),
//   laybridge <unit> <x> <z> <heading> (a bridge layer lays its bridge
//   there; a move order takes it up again),
//   enter <unit> <building>, enterq (queued): the building is named by its
//   prop instance (e.g. harborOffice); a move order takes a resident out.
//   buildingattack <building> <unit>... : the building's residents are to
//   fire at the units; buildingattack <building> <target building>: at
//   the other building (named by its prop instance).
//   ability <unit> <ability> <x> <z>: the unit uses its ability of that
//   data node name (e.g. harborMine) at the position, facing +z;
//   abilitynow <unit> <ability>: the unit uses it without a target;
//   endability <unit> <ability> ends the ability's processing.
// "vote <type> <value>" starts a vote of that type with the value (the
// target slot of a kick), "ballot <0|1>" votes no or yes in the running
// one; "groupattack <target> <unit>..." orders the units to attack the
// target unit as one attack sub-group.
// More orders of a player's command interface, units named by their ids and
// buildings by their prop instance names:
//   follow <unit> <followed unit> <distance>, stopsquad <unit> (its squad),
//   clearqueue <unit> (its queued orders), formation <x> <z> <unit>...
//   (each unit to x, z plus its own offset from the first unit, facing +z),
//   aim <unit> <x> <z>, aimunit <unit> <target unit>, shoot <unit> [0|1] (direct
//   fire: the trigger held, or let go with 0), directfire <unit> <mode>, attackbuilding <unit> <building>,
//   attackbuildingq (queued), groupattackbuilding <building> <unit>...,
//   unload <transport> <unit>, blow <unit>, repair <unit> <target unit>,
//   repairq (queued), firebehaviour <unit> <behaviour>, resupply <unit>,
//   cancelresupply <unit> (the unit's squad), disband <unit>,
//   abilityunit <unit> <ability> <target unit>,
//   abilitybuilding <unit> <ability> <building>,
//   abilityprop <unit> <ability> <prop> (a destroyable prop of the map, named
//   as the mission names its instance), directcontrol <unit> (the player
//   asks to steer the unit directly).
// Notes to team mates and allies: "relay <k> <value>..." sends team relay k
// (0 to 16; 8, 9 and 10 take three values), "mapsignal <x> <z>" marks the
// map, "chatto <slot> <text>" chats to one player, "giveta <slot> <amount>"
// gives a team mate tactical-aid points.
// "freerole <0|1>" takes or gives up the team's free role.
// "where <unit>" prints "unit U at X, Z" (and "inside" while it rides in a
// transport). After "track <unit>", every step in which the unit's mover is
// moving prints "step N (T s): unit U at X, Z". "raze <building>" destroys
// the building as the rules would. "kill <unit>" destroys the unit as the
// rules would (no attacker). Every unit has the parts its unit type names,
// each the real one, as in the program: it walks, drives or flies with its
// own mover on the map's ground and navigation mesh (loaded with the
// mission's map), fires its own weapons, carries, repairs and lays bridges
// with its own parts. A unit whose move ends prints "step N (T s): unit U
// stopped at X, Z".
//
// After every step a unit whose unit state changed prints
// "step N (T s): unit U state S" with the state's name hash (S in hex), and
// "(enemy near)" when the last proximity pass found an enemy near it; a
// removed unit prints "unit U gone".
//
// The run ends when the game returns a code other than 0 or the time is up.
// Exit status: 0 when the run completed, 1 for bad arguments or a script
// error (with the line), 2 when the game could not be built, 3 when the
// save or the load failed or the loaded state differs from the saved one.
#include "Ice.h"
#include "PLG_EventPrinter.h"
#include "PLCO_DataDirectory.h"
#include "PLCO_Map.h"
#include "PLCO_MissionInfo.h"
#include "PLCO_PersistenceManager.h"
#include "PLCO_PersistentStateDump.h"
#include "PLCO_SupportThing.h"
#include "PLCO_TeamPair.h"
#include "PLCO_UnitType.h"
#include "PLCO_UnitTypeSet.h"
#include "PLG_Game.h"
#include "PLG_GameStatics.h"
#include "PLG_Mover.h"
#include "PLG_ShooterKinds.h"
#include "QC_CommandLine.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QC_ImageFactory.h"
#include "QC_Random.h"
#include "QC_StringUtil.h"
#include "QF_File.h"
#include "QI_Time.h"
#include "TVNG_Building.h"
#include "TVNG_BuildingContainer.h"
#include "TVNG_CommandPoint.h"
#include "TVNG_CommandPointContainer.h"
#include "TVNG_GameMode.h"
#include "TVNG_MatchBuilder.h"
#include "TVNG_ModeDomination.h"
#include "PLG_TickBalance.h"
#include "PL_AIPlayer.h"
#include "PL_CAI_AI.h"
#include "PL_CAI_BotContainer.h"
#include "PL_CAI_CommanderAI.h"
#include "PL_CAI_CommanderAI_Data.h"
#include "PL_CAI_Platoon.h"
#include "PL_CAI_TerrainData.h"
#include "TVNO_BotOptions.h"
#include "TVNG_PythonC.h"
#include "TVNG_QPycAIControl.h"
#include "PLP_DemoRecorder.h"
#include "PLP_Player.h"
#include "TVNO_GameSetup.h"
#include "TVNO_NavMeshManager.h"
#include "TVNO_NavMeshTemplate.h"
#include "TVNO_PythonC.h"
#include "TVNO_RoleManager.h"
#include "TVNO_State.h"
#include "TVNO_SupportManager.h"
#include "ZadivToIce.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <set>
#include <vector>

#include <unistd.h>

namespace
{
	struct Command
	{
		s64 myStep = 0;
		u32 mySlot = 0;
		std::string myName;
		std::string myArgument;
		s32 myLine = 0;
	};

	struct Options
	{
		f64 mySeconds = 300.0;
		f32 myStep = 0.25f;
		bool mySinglePlayerFlag = false;
		bool myMatchModeFlag = false;
		bool myFPMModeFlag = false;
		bool myHandicapFlag = false;
		bool myTeamBalanceFlag = false;
		f32 myTeamBalanceDelay = 0.0f;
		s32 myMinPlayers = 0;
		// The match settings' most players (16, every slot, unless given).
		s32 myMaxPlayers = 16;
		// The match settings' administrator password (none: no administrator).
		std::string myAdminPassword;
		f32 myIdleKickTime = 0.0f;
		std::vector<s64> mySaveAtSteps;
		s64 mySaveEvery = 0;
		s32 myRuns = 1;
		u32 mySeed = 0;
		std::string mySaveFile;
		std::string myStateHashesFile;
		s64 myStateDumpStep = 0;
		std::string myStateDumpFile;
		std::string myKeptSavesFolder;
		bool myPresetTeamsFlag = false;
		s32 myChatFlood[3] = { 0, -1, -1 };
		std::string myDataFolder;
		std::string myMission;
		std::string myScript;
		std::string myModeScript;
		std::string myModeClass = "GameMode";
		bool myServerScriptFlag = false;
		std::string myServerScriptFile;
		bool myFreshInterpreterFlag = false;
		bool myWinLogFlag = false;
		bool myNoInitialDelayFlag = false;
		std::string myEventsFile;
		// --record-replay: the replay file; empty without.
		std::string myRecordReplayFile;
		// --view: the view watches without recording.
		bool myViewFlag = false;
		bool myUnitFramesFlag = false;
		// "--bots": the bot mode (TVNO_BotOptions::BOT_MODE_...) and its
		// count; mode 0: no bot container.
		s32 myBotMode = 0;
		s32 myBotCount = 0;
		// "--mission-bots": a bot container without lobby options.
		bool myMissionBotsFlag = false;
	};

	const char* const locCommandNames[] = { "join", "loaded", "team", "ready", "exit", "pause", "restart", "restartload", "wingame", "spawn",
		"role", "spectate", "chat", "deploy", "lanname", "admin", "event", "boxclosed", "stringdone", "request", "accept",
		"payload", "droppoint", "rally", "drop", "support", "honors",
		"move", "moveq", "walk", "track", "patrol", "patrolq", "attack", "attackq", "attackpos", "attackposq", "load", "loadq", "board", "unloadall",
		"unloadallq", "stop", "owner", "kill", "where", "laybridge", "laybridgeq",
		"enter", "enterq", "raze", "buildingattack", "ability", "abilitynow", "endability", "vote", "ballot", "groupattack",
		"follow", "stopsquad", "clearqueue", "formation", "aim", "aimunit", "shoot", "directfire", "attackbuilding", "attackbuildingq",
		"groupattackbuilding", "unload", "blow", "repair", "repairq", "firebehaviour", "resupply", "cancelresupply", "disband",
		"abilityunit", "abilitybuilding", "abilityprop", "directcontrol", "relay", "mapsignal", "chatto", "giveta", "freerole" };

	bool IsKnownCommand(const std::string& aName)
	{
		for (const char* name : locCommandNames)
		{
			if (aName == name)
				return true;
		}
		return false;
	}

	// Reads the script; false, with the line printed, at the first bad line.
	bool ReadScript(const std::string& aFile, std::vector<Command>& someCommands)
	{
		std::ifstream file(aFile);
		if (!file)
		{
			std::fprintf(stderr, "matchsim: cannot read the script '%s'\n", aFile.c_str());
			return false;
		}
		std::string text;
		s32 lineNumber = 0;
		while (std::getline(file, text))
		{
			++lineNumber;
			if (!text.empty() && text.back() == '\r')
				text.pop_back();
			std::istringstream line(text);
			Command command;
			command.myLine = lineNumber;
			std::string first;
			if (!(line >> first) || first[0] == '#')
				continue;
			char* end = nullptr;
			command.myStep = std::strtoll(first.c_str(), &end, 10);
			long long slot = -1;
			const bool stepFlag = end && *end == 0 && command.myStep >= 1;
			if (!stepFlag || !(line >> slot) || slot < 0 || slot > 15 || !(line >> command.myName) || !IsKnownCommand(command.myName))
			{
				std::fprintf(stderr, "matchsim: %s(%d): expected '<step> <slot 0..15> <command> [argument]': %s\n", aFile.c_str(), lineNumber, text.c_str());
				return false;
			}
			command.mySlot = static_cast<u32>(slot);
			// The rest of the line, its words one blank apart.
			std::string word;
			while (line >> word)
				command.myArgument += (command.myArgument.empty() ? "" : " ") + word;
			someCommands.push_back(command);
		}
		return true;
	}

	// A whole option value as a number (C locale); false when it is not one.
	template <typename T>
	bool ReadNumber(const char* aText, T& aOut)
	{
		const char* end = nullptr;
		const f64 value = QC_ParseDouble(aText, &end);
		if (!end || end == aText || *end != 0 || !(value >= -1e9 && value <= 1e9))
		{
			std::fprintf(stderr, "matchsim: '%s' is not a number from -1e9 to 1e9\n", aText);
			return false;
		}
		aOut = static_cast<T>(value);
		return true;
	}

	// A comma-separated list of steps, each at least 1.
	bool ReadSteps(const char* aText, std::vector<s64>& someStepsOut)
	{
		someStepsOut.clear();
		const std::string text = aText;
		std::size_t start = 0;
		while (true)
		{
			const std::size_t end = std::min(text.find(',', start), text.size());
			s64 step = 0;
			if (!ReadNumber(text.substr(start, end - start).c_str(), step) || step < 1)
				return false;
			someStepsOut.push_back(step);
			if (end == text.size())
				return true;
			start = end + 1;
		}
	}

	bool ReadOptions(int anArgumentCount, char** someArguments, Options& anOptions)
	{
		std::vector<std::string> positional;
		enum
		{
			SERVER_SCRIPT_DEFAULT,
			SERVER_SCRIPT_ASKED,
			SERVER_SCRIPT_REFUSED,
		} serverScript = SERVER_SCRIPT_DEFAULT;
		for (int i = 1; i < anArgumentCount; ++i)
		{
			const std::string argument = someArguments[i];
			const bool valueFlag = i + 1 < anArgumentCount;
			if (argument == "--seconds" && valueFlag)
			{
				if (!ReadNumber(someArguments[++i], anOptions.mySeconds))
					return false;
			}
			else if (argument == "--step" && valueFlag)
			{
				if (!ReadNumber(someArguments[++i], anOptions.myStep))
					return false;
			}
			else if (argument == "--min-players" && valueFlag)
			{
				if (!ReadNumber(someArguments[++i], anOptions.myMinPlayers))
					return false;
			}
			else if (argument == "--max-players" && valueFlag)
			{
				if (!ReadNumber(someArguments[++i], anOptions.myMaxPlayers) || anOptions.myMaxPlayers < 1 || anOptions.myMaxPlayers > 16)
					return false;
			}
			else if (argument == "--admin-password" && valueFlag)
			{
				anOptions.myAdminPassword = someArguments[++i];
				if (anOptions.myAdminPassword.empty() || anOptions.myAdminPassword.size() > 15)
					return false;
			}
			else if (argument == "--idle-kick" && valueFlag)
			{
				if (!ReadNumber(someArguments[++i], anOptions.myIdleKickTime))
					return false;
			}
			else if (argument == "--save-at" && valueFlag)
			{
				if (!ReadSteps(someArguments[++i], anOptions.mySaveAtSteps))
					return false;
			}
			else if (argument == "--save-every" && valueFlag)
			{
				if (!ReadNumber(someArguments[++i], anOptions.mySaveEvery) || anOptions.mySaveEvery < 1)
					return false;
			}
			else if (argument == "--runs" && valueFlag)
			{
				if (!ReadNumber(someArguments[++i], anOptions.myRuns) || anOptions.myRuns < 1)
					return false;
			}
			else if (argument == "--seed" && valueFlag)
			{
				f64 seed = 0.0;
				if (!ReadNumber(someArguments[++i], seed) || seed < 0.0 || seed != static_cast<f64>(static_cast<u32>(seed)))
					return false;
				anOptions.mySeed = static_cast<u32>(seed);
			}
			else if (argument == "--chat-flood" && i + 3 < anArgumentCount)
			{
				for (s32& value : anOptions.myChatFlood)
				{
					if (!ReadNumber(someArguments[++i], value))
						return false;
				}
			}
			else if (argument == "--preset-teams")
				anOptions.myPresetTeamsFlag = true;
			else if (argument == "--mode-script" && valueFlag)
				anOptions.myModeScript = std::filesystem::absolute(someArguments[++i]).string();
			else if (argument == "--mode-class" && valueFlag)
				anOptions.myModeClass = someArguments[++i];
			else if (argument == "--save-file" && valueFlag)
				anOptions.mySaveFile = someArguments[++i];
			else if (argument == "--state-hashes" && valueFlag)
				anOptions.myStateHashesFile = std::filesystem::absolute(someArguments[++i]).string();
			else if (argument == "--state-dump" && i + 2 < anArgumentCount)
			{
				if (!ReadNumber(someArguments[++i], anOptions.myStateDumpStep) || anOptions.myStateDumpStep < 1)
					return false;
				anOptions.myStateDumpFile = std::filesystem::absolute(someArguments[++i]).string();
			}
			else if (argument == "--keep-saves" && valueFlag)
				anOptions.myKeptSavesFolder = std::filesystem::absolute(someArguments[++i]).string();
			else if (argument == "--single")
				anOptions.mySinglePlayerFlag = true;
			else if (argument == "--server-script")
				serverScript = SERVER_SCRIPT_ASKED;
			else if (argument == "--no-server-script")
				serverScript = SERVER_SCRIPT_REFUSED;
			else if (argument == "--server-script-file" && valueFlag)
			{
				serverScript = SERVER_SCRIPT_ASKED;
				anOptions.myServerScriptFile = someArguments[++i];
			}
			else if (argument == "--fresh-interpreter")
				anOptions.myFreshInterpreterFlag = true;
			else if (argument == "--winlog")
				anOptions.myWinLogFlag = true;
			else if (argument == "--no-initial-delay")
				anOptions.myNoInitialDelayFlag = true;
			else if (argument == "--events" && valueFlag)
				anOptions.myEventsFile = std::filesystem::absolute(someArguments[++i]).string();
			else if (argument == "--record-replay" && valueFlag)
				anOptions.myRecordReplayFile = std::filesystem::absolute(someArguments[++i]).string();
			else if (argument == "--view")
				anOptions.myViewFlag = true;
			else if (argument == "--unit-frames")
				anOptions.myUnitFramesFlag = true;
			else if (argument == "--match-mode")
				anOptions.myMatchModeFlag = true;
			else if (argument == "--team-balance" && valueFlag)
			{
				if (!ReadNumber(someArguments[++i], anOptions.myTeamBalanceDelay) || anOptions.myTeamBalanceDelay < 0.0f)
					return false;
				anOptions.myTeamBalanceFlag = true;
			}
			else if (argument == "--fpm")
				anOptions.myFPMModeFlag = true;
			else if (argument == "--handicap")
				anOptions.myHandicapFlag = true;
			else if (argument == "--mission-bots")
				anOptions.myMissionBotsFlag = true;
			else if (argument == "--bots" && i + 2 < anArgumentCount)
			{
				const std::string mode = someArguments[++i];
				anOptions.myBotMode = mode == "auto" ? TVNO_BotOptions::BOT_MODE_EVEN_TEAMS
													 : (mode == "pvsb" ? TVNO_BotOptions::BOT_MODE_PLAYERS_VS_BOTS : -1);
				if (anOptions.myBotMode < 0 || !ReadNumber(someArguments[++i], anOptions.myBotCount) || anOptions.myBotCount < 0)
					return false;
			}
			else if (argument.rfind("--", 0) == 0)
				return false;
			else
				positional.push_back(argument);
		}
		if (positional.size() != 3 || !(anOptions.myStep > 0.0f) || !(anOptions.mySeconds > 0.0))
			return false;
		// The program runs the mission's server script; a game-mode script
		// takes the rules over, so it runs without one unless asked.
		anOptions.myServerScriptFlag = serverScript == SERVER_SCRIPT_ASKED || (serverScript == SERVER_SCRIPT_DEFAULT && anOptions.myModeScript.empty());
		anOptions.myDataFolder = positional[0];
		anOptions.myMission = positional[1];
		anOptions.myScript = positional[2];
		if (anOptions.mySaveFile.empty())
			anOptions.mySaveFile = (std::filesystem::temp_directory_path() / ("matchsim-" + std::to_string(getpid()) + ".save")).string();
		else
			anOptions.mySaveFile = std::filesystem::absolute(anOptions.mySaveFile).string();
		return true;
	}

	// The engine's log and error lines on standard error once a mode script
	// runs, so that the script's errors and prints are seen. One listener for
	// the whole process (the error table keeps what it is given).
	class LogToStandardError : public QC_DebugListener
	{
	public:
		void DebugMessage(const char* aText) override
		{
			// Kept in order with the event lines where both streams meet.
			std::fflush(stdout);
			std::fprintf(stderr, "log: %s\n", aText);
		}
		void Close() override {}
		void Flush() override {}
	};

	void ListenToTheLog()
	{
		static LogToStandardError log;
		static bool listeningFlag = QC_Debug::AddDebugListener(&log) && QC_Debug::AddErrorListener(&log);
		(void)listeningFlag;
	}

	// The unit frames each slot's player got: their count and the hash of
	// their lines in order. Kept by the run, across a save and load, which
	// make the players anew.
	struct UnitFrameTally
	{
		u64 myCounts[PLG_PlayerContainer::NUM_SLOTS] = {};
		u32 myDigests[PLG_PlayerContainer::NUM_SLOTS] = {};

		void Add(u32 aSlot, const std::string& aLine)
		{
			if (aSlot >= PLG_PlayerContainer::NUM_SLOTS)
				return;
			++myCounts[aSlot];
			myDigests[aSlot] = QC_HashBytesLCG(myDigests[aSlot], aLine.data(), static_cast<s32>(aLine.size()));
		}

		void Print() const
		{
			for (u32 slot = 0; slot < PLG_PlayerContainer::NUM_SLOTS; ++slot)
			{
				if (myCounts[slot] > 0)
					std::printf("unit frames: slot %u count %llu digest %08x\n", slot, static_cast<unsigned long long>(myCounts[slot]), myDigests[slot]);
			}
		}
	};

	// The killing player's slot of each unit destroyed since the report
	// last looked (NO_DEATH: none reported; 255 the script player, 16 no
	// player), read from the unit as the game destroys it, whether a
	// player watches the match or only bots play it.
	struct UnitDeaths : public PLG_UnitContainer::DestroyObserver
	{
		static constexpr u16 NO_DEATH = 0xFFFF;
		UnitDeaths()
		{
			std::fill(std::begin(myKillerSlots), std::end(myKillerSlots), NO_DEATH);
			PLG_UnitContainer::ourDestroyObserver = this;
		}
		~UnitDeaths()
		{
			if (PLG_UnitContainer::ourDestroyObserver == this)
				PLG_UnitContainer::ourDestroyObserver = nullptr;
		}
		UnitDeaths(const UnitDeaths&) = delete;
		UnitDeaths& operator=(const UnitDeaths&) = delete;
		void UnitDestroyed(const PLG_Unit& aUnit) override
		{
			if (aUnit.GetUnitId() < PLG_UnitContainer::MAX_UNITS)
				myKillerSlots[aUnit.GetUnitId()] = aUnit.myKillerSlot;
		}
		u16 myKillerSlots[PLG_UnitContainer::MAX_UNITS];
	};

	// The matchsim player: the event printer, whose unit frames go to the
	// tally (and are printed only with --unit-frames).
	class MatchPlayer : public PLG_EventPrinter
	{
	public:
		MatchPlayer(PLCO_PlayerInfoTable& aPlayerTable, u8 aSlot, const PLCO_TeamPair& aTeams, UnitFrameTally& aTally, bool aPrintFramesFlag)
			: PLG_EventPrinter(aPlayerTable, aSlot, aTeams, -1.0f)
			, myTally(aTally)
			, myPrintFramesFlag(aPrintFramesFlag)
		{
		}

	protected:
		bool Record(const char* aName, const std::string& aLine) override
		{
			if (std::strcmp(aName, "UnitFrame") != 0)
				return PLG_EventPrinter::Record(aName, aLine);
			myTally.Add(GetPlayerIndex(), aLine);
			return !myPrintFramesFlag || PLG_EventPrinter::Record(aName, aLine);
		}

	private:
		UnitFrameTally& myTally;
		bool myPrintFramesFlag;
	};

	// The match state as the flags and the game mode tell it.
	const char* MatchState(const PLG_Game& aGame)
	{
		const TVNG_GameMode* mode = aGame.GetGameMode();
		if (mode && const_cast<TVNG_GameMode*>(mode)->IsGameOver())
			return "over";
		if (!aGame.IsWaitingForMatchStart())
			return "running";
		if (aGame.GetSettings().myMatchReadyToStartFlag)
			return "ready";
		return aGame.GetMatchStartTime() > 0.0f ? "start delay" : "waiting";
	}

	const char* StepCodeName(s32 aCode)
	{
		switch (aCode)
		{
		case PLG_Game::GAME_RUNNING: return "running";
		case PLG_Game::GAME_OVER: return "GAME_OVER";
		case PLG_Game::GAME_SHUTDOWN: return "GAME_SHUTDOWN";
		case PLG_Game::GAME_RESTART: return "GAME_RESTART";
		default: return "restart and load";
		}
	}

	f32 ReadFrameClock() { return QI_Time::ourCurrentTime; }

	// One match: its settings, mission, players and game (built by the
	// shared match builder, whose parts the members below name). A load
	// builds a new one from the same data.
	struct Match
	{
		~Match()
		{
			// The recording view leaves and goes first: its units hold the
			// match's object states, which go with the game.
			if (myRecordingView && myGame)
				myGame->GetPlayers().RemovePlayer(myRecordingView.get(), false, "the run ended");
			myRecordingView.reset();
			// The bots are player objects of the game: they go after it.
			myBuilder.DestroyGame();
			delete myBots;
			myPlayers.clear();
			// A mesh the match left as copied serves the next match.
			if (myNavMesh)
				myNavMesh->TakeBack();
			else
				TVNO_NavMeshManager::Destroy();
			if (myMapFlag)
				PLCO_Map::Release();
		}

		TVNG_MatchBuilder myBuilder;
		TVNO_GameSetup& mySettings = myBuilder.GetSettings();
		PLCO_MissionInfo& myMission = myBuilder.GetMission();
		PLCO_TeamPair& myTeams = myBuilder.GetTeams();
		// Set once the builder made them.
		PLCO_UnitTypeSet* myUnitTypes = nullptr;
		PLG_Game* myGame = nullptr;
		// Null without --bots.
		PL_CAI_BotContainer* myBots = nullptr;
		std::vector<std::unique_ptr<PLG_EventPrinter>> myPlayers;
		// --record-replay: the watching, recording view (goes after the
		// game, as the players do).
		std::unique_ptr<PLP_Player> myRecordingView;
		bool myMapFlag = false;
		// The template the match's navigation mesh was copied from.
		const TVNO_NavMeshTemplate* myNavMesh = nullptr;
	};

	// With --events: the progress line while the match runs and the short
	// summary at its end, on the standard output the run started with (the
	// event stream goes to the file). Reads the game after each step; keeps
	// what it learnt across a save and load, which keep the unit ids.
	class MatchReport
	{
	public:
		// aOut: where the progress and the summary go; aTerminalFlag: it is
		// a terminal, so the progress line is redrawn in place.
		MatchReport(FILE* aOut, bool aTerminalFlag, f32 aStep, u32 aSeed, const std::string& anEventsFile, UnitDeaths& someDeaths)
			: myDeaths(someDeaths)
			, myOut(aOut)
			, myTerminalFlag(aTerminalFlag)
			, myStep(aStep)
			, mySeed(aSeed)
			, myEventsFile(anEventsFile)
			, myStart(std::chrono::steady_clock::now())
			, myLastProgress(myStart)
		{
		}

		// After the commands of a step were given: the units they made
		// (the script's "spawn") are reinforcements, not bought.
		void AfterCommands(PLG_Game& aGame)
		{
			// The clock runs from the first step on: building the match
			// (loading the data, starting the scripts) is not counted.
			if (myLastStep == 0)
				myStart = myLastProgress = std::chrono::steady_clock::now();
			PrivNoteUnits(aGame, true);
		}

		// After a step: the players, the units that came and went, the
		// points that changed hands, and the progress line.
		void AfterStep(PLG_Game& aGame, s64 aStep)
		{
			myLastStep = aStep;
			const f64 now = static_cast<f64>(aStep) * myStep;
			for (u32 slot = 0; slot < PLG_PlayerContainer::NUM_SLOTS; ++slot)
			{
				const PLG_Player* record = aGame.GetPlayers().GetSlot(slot);
				const PLCO_PlayerInfo* info = record && record->myPlayer ? record->myPlayer->GetPlayerInfo() : nullptr;
				if (!info)
					continue;
				// A spectator is on no side (0).
				myPlayerTeams[slot] = info->mySpectatorFlag ? 0 : info->myTeam;
				myBotFiles[slot] = info->myPlayerType == PLCO_PlayerInfoTable::PLAYER_AI ? info->myText.c_str() : "";
				myKills[slot] = record->myKills;
				// Only a player has statistics; a spectator has none.
				if (myPlayerTeams[slot] > 0)
					PrivNoteSupport(aGame, slot);
			}
			PrivNoteUnits(aGame, false);
			if (const TVNG_CommandPointContainer* points = aGame.GetCommandPoints())
			{
				for (s32 i = 0; i < points->GetCount(); ++i)
				{
					const TVNG_CommandPoint* point = points->GetCommandPoint(i);
					PrivNotePoint(point->GetId(), point->GetDefinition(), point->GetTeam(), now);
				}
			}
			const auto wall = std::chrono::steady_clock::now();
			const f64 sinceLast = std::chrono::duration<f64>(wall - myLastProgress).count();
			if (sinceLast >= (myTerminalFlag ? 0.2 : 5.0))
			{
				myLastProgress = wall;
				const f64 elapsed = std::chrono::duration<f64>(wall - myStart).count();
				std::fprintf(myOut, "%splaying: %.1f s simulated, %.0f steps per second%s", myTerminalFlag ? "\r" : "", now,
					static_cast<f64>(aStep) / elapsed, myTerminalFlag ? "\033[K" : "\n");
				std::fflush(myOut);
			}
		}

		// A load made every unit anew under its id: what was learnt of a
		// unit goes to the one loaded in its place.
		void AfterLoad(PLG_Game& aGame)
		{
			PLG_Unit* const (&units)[PLG_UnitContainer::MAX_UNITS] = aGame.GetUnits().GetUnitSlots();
			for (u32 id = 0; id < PLG_UnitContainer::MAX_UNITS; ++id)
			{
				if (myUnits[id].myUnit)
					myUnits[id].myUnit = units[id];
			}
		}

		// After a step: the missions on an enemy group (an attack or a
		// backup, whose target is the group) the bots' platoons hold, each
		// mission once by the team of its bot; and the bots' buildings: the
		// records of the terrain data's building map and of the bots'
		// building lists.
		void NoteBots(const PL_CAI_BotContainer* aBots)
		{
			if (!aBots)
				return;
			myTerrainBuildings = aBots->GetTerrain() ? aBots->GetTerrain()->GetBuildings().Count() : 0;
			const std::vector<std::unique_ptr<PL_AIPlayer>>& bots = aBots->GetBots();
			for (size_t index = 0; index < bots.size(); ++index)
			{
				const PL_AIPlayer* bot = bots[index].get();
				const PLCO_PlayerInfo* info = bot ? bot->GetPlayerInfo() : nullptr;
				const PL_CAI_CommanderAI* commander = bot && bot->GetAI() ? bot->GetAI()->GetCommander() : nullptr;
				const PL_CAI_CommanderAI_Data* data = commander ? commander->GetData() : nullptr;
				if (!info || !data || info->myTeam < 1 || info->myTeam > 2)
					continue;
				myBotBuildings = std::max(myBotBuildings, data->myBuildings.Count());
				for (const std::unique_ptr<PL_CAI_Platoon>& platoon : data->myPlatoons)
				{
					if (platoon->GetMissionId() < 0 || platoon->myMission.myTargetType != PL_CAI_Platoon::TARGET_ENEMY_GROUP)
						continue;
					const u64 key = (u64(index) << 32) | u32(platoon->GetMissionId());
					if (myGroupMissions.insert(key).second)
						++myTeamGroupMissions[info->myTeam];
				}
			}
		}

		// The wall-clock time of a step's game update and of its bots'.
		void AddStepTimes(std::chrono::steady_clock::duration aGame, std::chrono::steady_clock::duration aBots)
		{
			myGameTime += aGame;
			myBotsTime += aBots;
		}

		// The summary; aWinner and aReason as the game mode tells them
		// (winner 0: none; reason -1: the match did not end).
		void Finish(s32 aWinner, s32 aReason)
		{
			const f64 wall = std::chrono::duration<f64>(std::chrono::steady_clock::now() - myStart).count();
			const f64 simulated = static_cast<f64>(myLastStep) * myStep;
			if (myTerminalFlag)
				std::fprintf(myOut, "\r\033[K");
			std::fprintf(myOut, "players:");
			for (u32 slot = 0; slot < PLG_PlayerContainer::NUM_SLOTS; ++slot)
			{
				if (myPlayerTeams[slot] < 0)
					continue;
				if (myPlayerTeams[slot] == 0)
					std::fprintf(myOut, " slot %u (spectator)", slot);
				else if (myBotFiles[slot].empty())
					std::fprintf(myOut, " slot %u (team %d)", slot, myPlayerTeams[slot]);
				else
					std::fprintf(myOut, " slot %u (team %d, bot %s)", slot, myPlayerTeams[slot], myBotFiles[slot].c_str());
			}
			std::fprintf(myOut, "\n");
			for (s32 team = 1; team <= 2; ++team)
			{
				const TeamUnits& units = myTeamUnits[team];
				u32 kills = 0;
				for (u32 slot = 0; slot < PLG_PlayerContainer::NUM_SLOTS; ++slot)
					kills += myPlayerTeams[slot] == team ? myKills[slot] : 0;
				// The losses add up: killed by a player of the other team
				// (its kills, unless the killer had left or the match was
				// over), of the own team, by no player (the script's, none),
				// or removed without a death (disbanded, their player gone);
				// units that changed side alive are no losses.
				const s32 lost = units.myLostTo[LOST_TO_ENEMY] + units.myLostTo[LOST_TO_OWN_TEAM] + units.myLostTo[LOST_TO_NO_PLAYER] +
					units.myLostTo[LOST_REMOVED];
				std::fprintf(myOut,
					"team %d: %d units bought and dropped, %d sent in by the script, %d lost (%d killed by team %d, %d by friendly fire, %d "
					"by no player, %d removed without dying), %d went over to another side alive, %u killed\n",
					team, units.myBought, units.myScripted, lost, units.myLostTo[LOST_TO_ENEMY], 3 - team, units.myLostTo[LOST_TO_OWN_TEAM],
					units.myLostTo[LOST_TO_NO_PLAYER], units.myLostTo[LOST_REMOVED], units.myWentOver, kills);
			}
			const s32 ownerless = myTeamUnits[0].myBought + myTeamUnits[0].myScripted;
			if (ownerless > 0)
				std::fprintf(myOut, "no side: %d unit%s made without an owner\n", ownerless, ownerless == 1 ? "" : "s");
			std::fprintf(myOut, "points captured and lost:%s\n", myCaptures.empty() ? " none" : "");
			for (const std::string& capture : myCaptures)
				std::fprintf(myOut, "  %s\n", capture.c_str());
			PrivPrintSupport();
			const char* reason = aReason == TVNG_GameMode::REASON_TIME_OUT ? "time out"
				: aReason == TVNG_GameMode::REASON_WINNING_TEAM_SET ? "the winning team set" : aReason == TVNG_GameMode::REASON_RULES ? "the rules" : nullptr;
			if (aWinner > 0)
				std::fprintf(myOut, "winner: team %d%s%s%s%s\n", aWinner, reason ? " (" : "", reason ? reason : "", myWinRule.c_str(),
					reason ? ")" : "");
			else
				std::fprintf(myOut, "winner: none%s\n", reason ? "" : " (the match did not end)");
			std::fprintf(myOut, "seed: %u\n", mySeed);
			std::fprintf(myOut, "time: %.2f s simulated in %lld steps of %.2f s, %.2f s wall-clock (%.0f simulated seconds per second)\n",
				simulated, static_cast<long long>(myLastStep), static_cast<f64>(myStep), wall, wall > 0.0 ? simulated / wall : 0.0);
			const f64 game = std::chrono::duration<f64>(myGameTime).count();
			const f64 bots = std::chrono::duration<f64>(myBotsTime).count();
			std::fprintf(myOut, "steps: %.3f s wall-clock in the game's updates, %.3f s in the bots' (%.1f %% of the steps)\n", game, bots,
				game + bots > 0.0 ? 100.0 * bots / (game + bots) : 0.0);
			PrivPrintBots();
			std::fprintf(myOut, "every event: %s\n", myEventsFile.c_str());
			std::fflush(myOut);
		}

		// A line of the summary's own (the recorded replay's size).
		void Note(const std::string& aLine)
		{
			std::fprintf(myOut, "%s\n", aLine.c_str());
			std::fflush(myOut);
		}

		// The rule of the game mode that gave the win, as the mode's state
		// at the end tells it (empty when it does not).
		void NoteWinRule(PLG_Game& aGame, s32 aWinner)
		{
			myWinRule.clear();
			const TVNG_ModeDomination* domination = dynamic_cast<const TVNG_ModeDomination*>(aGame.GetGameMode());
			const PLG_TickBalance* ticks = domination ? domination->GetTickBalance() : nullptr;
			if (!ticks || aWinner < 1 || aWinner > 2)
				return;
			const s32 own = aWinner == 1 ? ticks->GetTeam1Ticks() : ticks->GetTeam2Ticks();
			const s32 other = aWinner == 1 ? ticks->GetTeam2Ticks() : ticks->GetTeam1Ticks();
			char text[160];
			if (own == ticks->GetTotalTicks())
				std::snprintf(text, sizeof(text), ": holding more command points, it took all %d ticks", ticks->GetTotalTicks());
			else if (own != other)
				std::snprintf(text, sizeof(text), ": more ticks when the time ran out, %d to %d", own, other);
			else
				std::snprintf(text, sizeof(text), ": drawn by lot after the overtime, %d ticks each", own);
			myWinRule = text;
		}

	private:
		// Why a unit was lost: killed by a player of the other team, of its
		// own, by no player (the script's, none), or removed without a death.
		enum
		{
			LOST_TO_ENEMY,
			LOST_TO_OWN_TEAM,
			LOST_TO_NO_PLAYER,
			LOST_REMOVED,
			NUM_LOST_KINDS,
		};
		struct TeamUnits
		{
			s32 myBought = 0;
			s32 myScripted = 0;
			s32 myLostTo[NUM_LOST_KINDS] = {};
			s32 myWentOver = 0;
		};

		// A unit seen in its slot and the side it counts for.
		struct KnownUnit
		{
			const PLG_Unit* myUnit = nullptr;
			s32 myTeam = -1;
		};

		// The side a unit type is bought for, learnt from its units that
		// have one: a claimable container lands without an owner (team 0)
		// and counts for the side that bought it.
		s32 PrivSideOf(const PLG_Unit& aUnit)
		{
			const s32 team = aUnit.GetTeam();
			const s32 typeTeam = aUnit.GetType() ? aUnit.GetType()->GetTeam() : -1;
			if (team >= 1 && team <= 2)
			{
				myTypeTeamSides[typeTeam] = team;
				return team;
			}
			const auto side = myTypeTeamSides.find(typeTeam);
			return side != myTypeTeamSides.end() ? side->second : 0;
		}

		void PrivNoteUnits(PLG_Game& aGame, bool aScriptFlag)
		{
			PLG_Unit* const (&units)[PLG_UnitContainer::MAX_UNITS] = aGame.GetUnits().GetUnitSlots();
			// The units gone from their slots are lost, by the cause of
			// their death, while every unit's side is still the one known.
			for (u32 id = 0; id < PLG_UnitContainer::MAX_UNITS; ++id)
			{
				const KnownUnit& known = myUnits[id];
				if (!known.myUnit || units[id] == known.myUnit || known.myTeam < 0 || known.myTeam > 2)
					continue;
				const u16 killer = myDeaths.myKillerSlots[id];
				s32 kind = LOST_REMOVED;
				if (killer != UnitDeaths::NO_DEATH)
				{
					const s32 killerTeam = killer < PLG_PlayerContainer::NUM_SLOTS ? myPlayerTeams[killer] : 0;
					kind = killerTeam <= 0 ? LOST_TO_NO_PLAYER : (killerTeam == known.myTeam ? LOST_TO_OWN_TEAM : LOST_TO_ENEMY);
				}
				++myTeamUnits[known.myTeam].myLostTo[kind];
			}
			for (u32 id = 0; id < PLG_UnitContainer::MAX_UNITS; ++id)
			{
				const PLG_Unit* unit = units[id];
				KnownUnit& known = myUnits[id];
				if (unit != known.myUnit)
					myDeaths.myKillerSlots[id] = UnitDeaths::NO_DEATH;
				if (!unit)
				{
					known = KnownUnit();
					continue;
				}
				if (unit != known.myUnit)
				{
					known = KnownUnit();
					known.myUnit = unit;
					known.myTeam = PrivSideOf(*unit);
					++(aScriptFlag ? myTeamUnits[known.myTeam].myScripted : myTeamUnits[known.myTeam].myBought);
				}
				const s32 team = unit->GetTeam();
				if (team != known.myTeam && team >= 1 && team <= 2 && unit->IsAlive())
				{
					// Alive on another side (a container claimed by its crew).
					if (known.myTeam >= 0 && known.myTeam <= 2)
						++myTeamUnits[known.myTeam].myWentOver;
					++myTeamUnits[team].myBought;
					known.myTeam = team;
				}
			}
		}

		void PrivNotePoint(s32 anId, const char* aName, s32 aTeam, f64 aNow)
		{
			for (PointOwner& point : myPointOwners)
			{
				if (point.myId != anId)
					continue;
				char line[160];
				if (point.myTeam != aTeam && point.myTeam > 0)
				{
					std::snprintf(line, sizeof(line), "%.2f s: %s lost by team %d", aNow, aName ? aName : "?", point.myTeam);
					myCaptures.push_back(line);
				}
				if (point.myTeam != aTeam && aTeam > 0)
				{
					std::snprintf(line, sizeof(line), "%.2f s: %s captured by team %d", aNow, aName ? aName : "?", aTeam);
					myCaptures.push_back(line);
				}
				point.myTeam = aTeam;
				return;
			}
			myPointOwners.push_back(PointOwner{anId, 0});
			PrivNotePoint(anId, aName, aTeam, aNow);
		}

		struct PointOwner
		{
			s32 myId;
			s32 myTeam;
		};

		// The support weapons the slot's player fired since the last step:
		// the uses its statistics count, by weapon.
		void PrivNoteSupport(PLG_Game& aGame, u32 aSlot)
		{
			TVNO_StatsManager::Stats* stats = aGame.GetPlayers().IsPresent(aSlot) && aGame.GetStatsManager()
				? aGame.GetStatsManager()->GetStatsForPlayer(static_cast<s32>(aSlot)) : nullptr;
			if (!stats)
				return;
			constexpr u32 things = TVNO_StatsManager::Stats::NUM_SUPPORT_THINGS;
			for (u32 index = 0; index < things; ++index)
			{
				s32 uses = 0;
				for (u32 level = 1; level <= TVNO_StatsManager::Stats::NUM_COST_LEVELS; ++level)
					uses += stats->GetTAUses(level, index);
				s32& known = mySupportUses[aSlot][index];
				if (uses > known)
					myTeamSupport[std::clamp(myPlayerTeams[aSlot], 0, 2)][index] += uses - known;
				known = uses;
			}
		}

		void PrivPrintBots() const
		{
			if (myTerrainBuildings < 0)
				return;
			for (s32 team = 1; team <= 2; ++team)
				std::fprintf(myOut, "team %d: %d enemy groups attacked or backed up by the bots' platoons\n", team, myTeamGroupMissions[team]);
			std::fprintf(myOut, "the bots' buildings: %d on the terrain's building map, %d in each bot's building list\n", myTerrainBuildings,
				myBotBuildings);
		}

		void PrivPrintSupport() const
		{
			const TVNO_SupportManager* catalogue = TVNO_SupportManager::GetInstance();
			for (s32 team = 1; team <= 2; ++team)
			{
				s32 total = 0;
				std::string list;
				for (u32 index = 0; index < TVNO_StatsManager::Stats::NUM_SUPPORT_THINGS; ++index)
				{
					const s32 uses = myTeamSupport[team][index];
					if (uses <= 0)
						continue;
					total += uses;
					const PLCO_SupportThing* thing = catalogue ? catalogue->GetSupportWeaponForIndex(index) : nullptr;
					std::string name;
					for (const char16_t* c = thing && thing->GetGuiName() ? thing->GetGuiName() : u"?"; *c; ++c)
						name += *c < 128 ? static_cast<char>(*c) : '?';
					list += (list.empty() ? " (" : ", ") + name + " x" + std::to_string(uses);
				}
				std::fprintf(myOut, "team %d: %d support weapon%s used%s%s\n", team, total, total == 1 ? "" : "s", list.c_str(), list.empty() ? "" : ")");
			}
		}

		UnitDeaths& myDeaths;
		// The bots' missions on enemy groups seen (slot, mission id) and
		// their count by team; the bots' buildings (-1: no bots).
		std::set<u64> myGroupMissions;
		s32 myTeamGroupMissions[3] = {};
		s32 myTerrainBuildings = -1;
		s32 myBotBuildings = 0;
		FILE* myOut;
		bool myTerminalFlag;
		f32 myStep;
		u32 mySeed;
		std::string myEventsFile;
		std::chrono::steady_clock::time_point myStart;
		std::chrono::steady_clock::time_point myLastProgress;
		std::chrono::steady_clock::duration myGameTime{};
		std::chrono::steady_clock::duration myBotsTime{};
		s64 myLastStep = 0;
		s32 myPlayerTeams[PLG_PlayerContainer::NUM_SLOTS] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
		// The AI file of a bot's slot; empty for a human.
		std::string myBotFiles[PLG_PlayerContainer::NUM_SLOTS];
		u32 myKills[PLG_PlayerContainer::NUM_SLOTS] = {};
		s32 mySupportUses[PLG_PlayerContainer::NUM_SLOTS][TVNO_StatsManager::Stats::NUM_SUPPORT_THINGS] = {};
		s32 myTeamSupport[3][TVNO_StatsManager::Stats::NUM_SUPPORT_THINGS] = {};
		KnownUnit myUnits[PLG_UnitContainer::MAX_UNITS];
		std::map<s32, s32> myTypeTeamSides;
		TeamUnits myTeamUnits[3];
		std::string myWinRule;
		std::vector<PointOwner> myPointOwners;
		std::vector<std::string> myCaptures;
	};

	class MatchSim
	{
	public:
		explicit MatchSim(const Options& anOptions)
			: myOptions(anOptions)
		{
			// The weapon sets make their shooters of the built-in kinds, as in
			// every process that runs matches.
			PLG_RegisterShooterKinds();
		}

		~MatchSim()
		{
			myMatch.reset();
			myBotOptions.reset();
			if (!myOptions.myModeScript.empty() || myOptions.myServerScriptFlag)
				TVNO_PythonC::Shutdown();

			PLG_GameStatics::Shutdown();
			TVNO_SupportManager::Destroy();
			TVNO_RoleManager::Destroy();
			PLCO_DataDirectory::Destroy();
			PLCO_PersistenceManager::ShutdownTypes();
			PLCO_PersistenceManager::SetGameTimeReader(nullptr);
		}

		bool Build()
		{
			ZadivToIce::Install();
			PLCO_PersistenceManager::SetGameTimeReader(&ReadFrameClock);
			// Every run builds its match at game time 0, so that what the
			// game schedules from its construction on is the same each run.
			QI_Time::ourCurrentTime = 0.0f;
			QI_Time::ourElapsedTime = 0.0f;
			// The same for the engine's process-wide generator while the mode
			// script starts, before the game is built and seeds it itself.
			QC_SeedRand(myOptions.mySeed);
			const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
			if (!directory || !TVNO_RoleManager::Create(directory->GetDataRoot()) || !TVNO_SupportManager::Create(directory->GetDataRoot()) ||
				!PLG_GameStatics::GetInstance())
			{
				std::fprintf(stderr, "matchsim: the data directory, the player roles or the support weapons did not load\n");
				return false;
			}
			if (!PrivStartScripts())
				return false;
			if ((myOptions.myWinLogFlag || myOptions.myNoInitialDelayFlag) &&
				!QC_CommandLine::Parse((std::string("matchsim") + (myOptions.myWinLogFlag ? " -winlog" : "") +
					(myOptions.myNoInitialDelayFlag ? " -noinitialdelay" : "")).c_str()))
				return false;
			// The bots' log lines (a bot that leaves names the event that
			// failed) go to standard error.
			if (myOptions.myBotMode != 0 || myOptions.myMissionBotsFlag)
				ListenToTheLog();
			if (myOptions.myBotMode != 0)
			{
				myBotOptions = std::make_unique<TVNO_BotOptions>();
				myBotOptions->myBotMode = myOptions.myBotMode;
				myBotOptions->myAutoEvenTeamOptions.myPlayersPerTeam = myOptions.myBotCount;
				myBotOptions->myPvsBOptions.mySideFlag = 1;
				myBotOptions->myPvsBOptions.myNumBots = myOptions.myBotCount;
			}
			if (!PrivBuildMatch())
				return false;
			if ((!myOptions.myRecordReplayFile.empty() || myOptions.myViewFlag) && !PrivStartRecordingView())
				return false;
			if (myMatch->myBots)
			{
				for (const std::unique_ptr<PL_AIPlayer>& bot : myMatch->myBots->GetBots())
				{
					const PLCO_PlayerInfo* record = bot->GetPlayerInfo();
					std::printf("bot: slot %u team %d %s\n", static_cast<u32>(bot->GetPlayerIndex()), record->myTeam, record->myText.c_str());
				}
			}
			std::printf("match: %s, %s\n", myOptions.mySinglePlayerFlag ? "single player" : "hosted",
				myOptions.myMatchModeFlag ? (myOptions.myFPMModeFlag ? "match mode, FPM" : "match mode") : "open");
			return true;
		}

		// False when a save or load failed or the loaded state differs.
		bool Run(const std::vector<Command>& someCommands)
		{
			const s64 lastStep = static_cast<s64>(myOptions.mySeconds / myOptions.myStep);
			std::size_t next = 0;
			s32 lastCode = -1;
			std::string lastState;
			QI_Time::ourCurrentTime = 0.0f;
			for (s64 step = 1; step <= lastStep; ++step)
			{
				for (; next < someCommands.size() && someCommands[next].myStep <= step; ++next)
					Give(someCommands[next], step);
				if (myReport)
					myReport->AfterCommands(*myMatch->myGame);
				QI_Time::ourElapsedTime = myOptions.myStep;
				QI_Time::ourCurrentTime = static_cast<f32>(static_cast<f64>(step) * myOptions.myStep);
				// The wall clock only times the step for the summary.
				const auto stepStart = std::chrono::steady_clock::now();
				const s32 code = myMatch->myGame->Update();
				const auto botsStart = std::chrono::steady_clock::now();
				if (myMatch->myBots && !myMatch->myBots->Update())
					std::fprintf(stderr, "matchsim: step %lld: a bot reported an error\n", static_cast<long long>(step));
				if (myReport)
					myReport->AddStepTimes(botsStart - stepStart, std::chrono::steady_clock::now() - botsStart);
				const std::string state = MatchState(*myMatch->myGame);
				if (state != lastState)
					std::printf("step %lld (%.2f s): match %s\n", static_cast<long long>(step), static_cast<double>(QI_Time::ourCurrentTime.load()), state.c_str());
				if (code != lastCode)
					std::printf("step %lld (%.2f s): step code %d (%s)\n", static_cast<long long>(step), static_cast<double>(QI_Time::ourCurrentTime.load()), code, StepCodeName(code));
				PrivPrintUnitStates(step);
				if (myReport)
				{
					myReport->AfterStep(*myMatch->myGame, step);
					myReport->NoteBots(myMatch->myBots);
				}
				PrivWriteStateHash(step);
				if (!myOptions.myModeScript.empty())
					PrivPrintMaxAP(step);
				lastState = state;
				lastCode = code;
				myLastPlayedStep = step;
				if (code != PLG_Game::GAME_RUNNING)
					break;
				const bool saveFlag = std::find(myOptions.mySaveAtSteps.begin(), myOptions.mySaveAtSteps.end(), step) != myOptions.mySaveAtSteps.end() || (myOptions.mySaveEvery > 0 && step % myOptions.mySaveEvery == 0);
				if (saveFlag && !PrivSaveAndLoad(step))
					return false;
			}
			PrivSaveRecording(lastStep);
			const TVNG_GameMode* mode = myMatch->myGame->GetGameMode();
			const s32 winner = mode ? mode->GetWinner() : 0;
			myFrameTally.Print();
			if (winner > 0)
				std::printf("winner: team %d\n", winner);
			else
				std::printf("winner: none\n");
			std::fflush(stdout);
			if (myReport)
			{
				myReport->NoteWinRule(*myMatch->myGame, winner);
				myReport->Finish(winner, mode ? mode->GetGameOverReason() : -1);
			}
			return true;
		}

		// The progress and the summary go to anOut (see MatchReport).
		void ReportTo(FILE* anOut, bool aTerminalFlag)
		{
			myReport = std::make_unique<MatchReport>(anOut, aTerminalFlag, myOptions.myStep, myOptions.mySeed, myOptions.myEventsFile, myDeaths);
		}

		// The last step played (the replay's length).
		s64 myLastPlayedStep = 0;

	private:
		// --record-replay: the view in slot 0, recording from before it joins.
		bool PrivStartRecordingView()
		{
			PLP_Player::Setup setup;
			setup.myPlayerTable = &myMatch->myMission.GetPlayerTable();
			setup.myPlayingTeams = &myMatch->myTeams;
			setup.mySlot = 0;
			setup.myGame = myMatch->myGame;
			setup.myNetworkPlayFlag = !myOptions.mySinglePlayerFlag;
			setup.myMultiplayerFlag = !myOptions.mySinglePlayerFlag;
			setup.myUnitTypes = myMatch->myUnitTypes;
			// The view finds the match's command and perimeter points in its
			// mission: without it their events fail and the game drops the
			// view, ending the recording there.
			setup.myMission = &myMatch->myMission;
			setup.myCloudTypes = &myMatch->myBuilder.GetCloudTypes();
			setup.myMapFile = myOptions.myMission;
			myMatch->myRecordingView = std::make_unique<PLP_Player>(setup);
			PLP_DemoRecorder& recorder = myMatch->myRecordingView->GetDemoRecorder();
			recorder.SetMultiplayer(setup.myMultiplayerFlag);
			PLP_DemoRecorder::Header header;
			header.myMapFile = myOptions.myMission.c_str();
			header.myRecordingSlot = 0;
			const bool recordFlag = !myOptions.myRecordReplayFile.empty();
			if ((recordFlag && !recorder.StartRecording(header)) || !myMatch->myGame->AddPlayer(myMatch->myRecordingView.get())
				|| !myMatch->myGame->PlayerHaveFinishedLoading(myMatch->myRecordingView.get()))
			{
				std::fprintf(stderr, "matchsim: the recording view could not join\n");
				return false;
			}
			return true;
		}

		void PrivSaveRecording(s64 aLastStep)
		{
			if (!myMatch->myRecordingView || myOptions.myRecordReplayFile.empty())
				return;
			// A view the game dropped recorded only the match's start.
			if (!myMatch->myGame->GetPlayers().IsConnected(0))
				std::fprintf(stderr, "matchsim: the recording view left the match before the run's end; the replay stops there\n");
			if (!myMatch->myRecordingView->GetDemoRecorder().SaveReplayAs(myOptions.myRecordReplayFile.c_str(), u"matchsim"))
			{
				std::fprintf(stderr, "matchsim: the replay could not be saved to %s\n", myOptions.myRecordReplayFile.c_str());
				return;
			}
			std::error_code ignored;
			const u64 bytes = std::filesystem::file_size(myOptions.myRecordReplayFile, ignored);
			const f64 minutes = static_cast<f64>(std::min<s64>(aLastStep, myLastPlayedStep)) * myOptions.myStep / 60.0;
			char line[1024];
			std::snprintf(line, sizeof(line), "replay: %s, %llu bytes, %.0f bytes per simulated minute", myOptions.myRecordReplayFile.c_str(),
				static_cast<unsigned long long>(bytes), minutes > 0.0 ? static_cast<f64>(bytes) / minutes : 0.0);
			std::printf("%s\n", line);
			if (myReport)
				myReport->Note(line);
		}

		// A new match from the data and the options; while a load runs, the
		// game takes its state from the save.
		bool PrivBuildMatch()
		{
			myMatch = std::make_unique<Match>();
			if (!myMatch->myBuilder.LoadMission(myOptions.myMission.c_str()))
			{
				std::fprintf(stderr, "matchsim: the mission '%s' did not load\n", myOptions.myMission.c_str());
				return false;
			}
			// The map's ground and navigation mesh, which the units walk on;
			// without them no unit finds a path.
			myMatch->myMapFlag = QC_ImageFactory::Create() && PLCO_Map::Create(myMatch->myMission);
			const std::string mapFolder = std::filesystem::path(myOptions.myMission).parent_path().string() + "/";
			if (!myMatch->myMapFlag || !PrivCopyNavMesh(mapFolder))
				std::fprintf(stderr, "matchsim: the map or its navigation files did not load: units will not walk\n");
			TVNO_GameSetup& settings = myMatch->mySettings;
			settings.myMatchModeFlag = myOptions.myMatchModeFlag;
			settings.myFPMModeFlag = myOptions.myFPMModeFlag;
			settings.myHandicapFlag = myOptions.myHandicapFlag;
			settings.myTeamBalanceFlag = myOptions.myTeamBalanceFlag;
			settings.myTeamBalanceDelay = myOptions.myTeamBalanceDelay;
			settings.myMinPlayersPerTeam = myOptions.myMinPlayers;
			settings.myMaxPlayers = myOptions.myMaxPlayers;
			// ASCII, at most 15 characters (checked with the options).
			std::copy(myOptions.myAdminPassword.begin(), myOptions.myAdminPassword.end(), settings.myAdminPassword);
			settings.myAdminPassword[myOptions.myAdminPassword.size()] = 0;
			settings.myIdleKickTime = myOptions.myIdleKickTime;
			settings.myRandomSeed = myOptions.mySeed;
			settings.myChatFloodWindow = myOptions.myChatFlood[0];
			settings.myChatFloodMaxLines = myOptions.myChatFlood[1];
			settings.myChatFloodMuteTime = myOptions.myChatFlood[2];
			TVNG_MatchBuilder::Options build;
			build.mySinglePlayerFlag = myOptions.mySinglePlayerFlag;
			build.myPresetTeamsFlag = myOptions.myPresetTeamsFlag;
			if (!myOptions.myModeScript.empty())
			{
				build.myModeScriptModule = std::filesystem::path(myOptions.myModeScript).stem().string();
				build.myModeScriptClass = myOptions.myModeClass;
			}
			build.myServerScriptFlag = myOptions.myServerScriptFlag;
			build.myServerScriptFile = myOptions.myServerScriptFile;
			const TVNG_MatchBuilder::Result result = myMatch->myBuilder.BuildGame(build);
			myMatch->myUnitTypes = myMatch->myBuilder.GetUnitTypes();
			myMatch->myGame = myMatch->myBuilder.GetGame();
			if (myMatch->myBuilder.HasScriptHostFailed())
				std::fprintf(stderr, "matchsim: the mission's server script did not start\n");
			switch (result)
			{
			case TVNG_MatchBuilder::BUILT: return PrivMakeBots();
			case TVNG_MatchBuilder::NO_UNIT_TYPES: std::fprintf(stderr, "matchsim: the unit types of the mission '%s' did not load\n", myOptions.myMission.c_str()); return false;
			case TVNG_MatchBuilder::NO_PRESET_TEAMS: std::fprintf(stderr, "matchsim: the mission '%s' has no preset team table\n", myOptions.myMission.c_str()); return false;
			case TVNG_MatchBuilder::NO_GAME: std::fprintf(stderr, "matchsim: the game could not be built\n"); return false;
			default: return false;
			}
		}

		// The bot container of a match with --bots or --mission-bots (while a load runs, with
		// the saved bots); false when it cannot be made.
		bool PrivMakeBots()
		{
			if (!myBotOptions && !myOptions.myMissionBotsFlag)
				return true;
			PL_CAI_BotContainer::Setup setup;
			setup.myGame = myMatch->myGame;
			setup.myMission = &myMatch->myMission;
			setup.myTeams = &myMatch->myTeams;
			setup.mySkillLevel = 1;
			setup.myBotOptions = myBotOptions.get();
			myMatch->myBots = PL_CAI_BotContainer::Create(setup);
			if (!myMatch->myBots)
				std::fprintf(stderr, "matchsim: the bots could not join the match\n");
			return myMatch->myBots != nullptr;
		}

		// The map's navigation mesh as loaded: a copy of the one this run
		// loaded at its first match (every load builds the match anew).
		bool PrivCopyNavMesh(const std::string& aMapFolder)
		{
			if (!myNavMesh)
				myNavMesh = TVNO_NavMeshTemplate::Load(aMapFolder.c_str());
			myMatch->myNavMesh = myNavMesh.get();
			return myNavMesh && myNavMesh->CreateManager();
		}

		PLG_EventPrinter& PrivMakePlayer(u32 aSlot)
		{
			myMatch->myPlayers.push_back(std::make_unique<MatchPlayer>(myMatch->myMission.GetPlayerTable(), static_cast<u8>(aSlot), myMatch->myTeams,
				myFrameTally, myOptions.myUnitFramesFlag));
			PLG_EventPrinter& player = *myMatch->myPlayers.back();
			player.myEchoFlag = true;
			// The unit frames open every step, also when no unit moved.
			player.myEchoSkip = "StartUnitFrames";
			// The visibility sets come every half second; matchsim prints no unit sight.
			player.myEchoSkipAlso = "UpdateLOS";
			return player;
		}

		// The state dump's hash after the step, when asked for. The check
		// of a load compares the state loaded with the state saved, which
		// cannot see what the save leaves out (both lack it); the hashes of
		// the steps after a load, compared with those of a run that never
		// stopped, can.
		void PrivWriteStateHash(s64 aStep)
		{
			if (aStep == myOptions.myStateDumpStep)
			{
				if (FILE* dump = std::fopen(myOptions.myStateDumpFile.c_str(), "w"))
				{
					PLCO_PersistentStateDump::Snapshot snapshot;
					PLCO_PersistentStateDump::Write(snapshot);
					std::fwrite(snapshot.myText.data(), 1, snapshot.myText.size(), dump);
					std::fclose(dump);
				}
			}
			if (myOptions.myStateHashesFile.empty())
				return;
			if (!myStateHashes)
				myStateHashes.reset(std::fopen(myOptions.myStateHashesFile.c_str(), "w"));
			if (!myStateHashes)
				return;
			// A save after this step checks the load against the same lines.
			PLCO_PersistentStateDump::Write(myStepDump);
			myStepDumpStep = aStep;
			std::fprintf(myStateHashes.get(), "step %lld state %08x\n", static_cast<long long>(aStep), PLCO_PersistentStateDump::Hash(myStepDump));
		}

		// Saves the match, tears it down, loads the save into a new match
		// with new players in the saved slots and checks that the loaded
		// state is the saved one.
		bool PrivSaveAndLoad(s64 aStep)
		{
			// The state hash of the step has just dumped this state.
			PLCO_PersistentStateDump::Snapshot& saved = mySavedDump;
			if (myStepDumpStep == aStep)
				std::swap(saved, myStepDump);
			else
				PLCO_PersistentStateDump::Write(saved);
			myStepDumpStep = 0;
			{
				QF_File file;
				if (!file.Open(myOptions.mySaveFile.c_str(), QF_File::MODE_WRITE) ||
					!PLCO_PersistenceManager::Save(myOptions.mySaveFile.c_str(), file) || !file.Close())
				{
					std::fprintf(stderr, "matchsim: step %lld: the match could not be saved to '%s'\n", static_cast<long long>(aStep), myOptions.mySaveFile.c_str());
					return false;
				}
			}
			myMatch.reset();
			if (myOptions.myFreshInterpreterFlag && (!myOptions.myModeScript.empty() || myOptions.myServerScriptFlag))
			{
				TVNO_PythonC::Shutdown();
				if (!PrivStartScripts())
					return false;
			}
			// The loaded match runs on the frame clock of the save.
			QI_Time::ourCurrentTime = static_cast<f32>(static_cast<f64>(aStep) * myOptions.myStep);
			{
				QF_File file;
				const bool startedFlag = file.Open(myOptions.mySaveFile.c_str(), QF_File::MODE_READ) &&
					PLCO_PersistenceManager::StartLoad(myOptions.mySaveFile.c_str(), file);
				file.Close();
				std::error_code ignored;
				if (!myOptions.myKeptSavesFolder.empty())
				{
					const std::string kept = myOptions.myKeptSavesFolder + "/" + std::filesystem::path(myOptions.myScript).stem().string() + "-" +
						std::to_string(aStep) + ".save";
					(void)std::filesystem::create_directories(myOptions.myKeptSavesFolder, ignored);
					(void)std::filesystem::copy_file(myOptions.mySaveFile, kept, std::filesystem::copy_options::overwrite_existing, ignored);
				}
				std::filesystem::remove(myOptions.mySaveFile, ignored);
				if (!startedFlag)
				{
					std::fprintf(stderr, "matchsim: step %lld: the save could not be read\n", static_cast<long long>(aStep));
					return false;
				}
			}
			bool builtFlag = PrivBuildMatch();
			if (builtFlag)
			{
				PLG_PlayerContainer& players = myMatch->myGame->GetPlayers();
				const u16 slots = players.GetSlotsToRestore();
				for (u32 slot = 0; slot < PLG_PlayerContainer::NUM_SLOTS; ++slot)
				{
					if ((slots & (1u << slot)) && !myMatch->myGame->AddPlayer(&PrivMakePlayer(slot)))
						builtFlag = false;
				}
			}
			if (!PLCO_PersistenceManager::FinishLoad() || !builtFlag)
			{
				std::fprintf(stderr, "matchsim: step %lld: the save could not be loaded into a new game\n", static_cast<long long>(aStep));
				return false;
			}
			// The units find their owners' player objects again, which the
			// save holds as slots only.
			for (PLG_Unit* unit : myMatch->myGame->GetUnits().GetUnitSlots())
			{
				if (unit)
					unit->RestoreOwnerInterface();
			}
			if (myReport)
				myReport->AfterLoad(*myMatch->myGame);
			// The loaded state goes where the next step's dump is made.
			PLCO_PersistentStateDump::Snapshot& loaded = myStepDump;
			PLCO_PersistentStateDump::Write(loaded);
			const std::vector<std::string> differences = PLCO_PersistentStateDump::Compare(saved, loaded);
			std::fprintf(stderr, "matchsim: step %lld: saved (state hash %08x, %zu values) and loaded into a new game (state hash %08x)\n",
				static_cast<long long>(aStep), PLCO_PersistentStateDump::Hash(saved), saved.GetLineCount(), PLCO_PersistentStateDump::Hash(loaded));
			for (const std::string& difference : differences)
				std::fprintf(stderr, "matchsim: saved / loaded differ: %s\n", difference.c_str());
			return differences.empty();
		}

		// The interpreter for the mode script or the server script, when
		// the match has one.
		bool PrivStartScripts()
		{
			if (!myOptions.myModeScript.empty() && !PrivStartModeScript())
				return false;
			return !myOptions.myServerScriptFlag || PrivStartInterpreter("./");
		}

		// Starts the interpreter with the game script module and the mode
		// script's folder on the search path.
		bool PrivStartModeScript()
		{
			return PrivStartInterpreter(std::filesystem::path(myOptions.myModeScript).parent_path().string() + "/");
		}

		// Starts the interpreter with the game script module and aFolder on
		// the search path; the log goes to standard error.
		bool PrivStartInterpreter(const std::string& aFolder)
		{
			ListenToTheLog();
			if (!TVNG_QPycAIControl::Register() || !TVNG_PythonC::RegisterModules() || !TVNO_PythonC::InitInterpreter(nullptr, nullptr, aFolder.c_str()))
			{
				std::fprintf(stderr, "matchsim: the script interpreter did not start\n");
				return false;
			}
			return true;
		}

		// The players' maximum AP where it changed since the last step.
		void PrivPrintMaxAP(s64 aStep)
		{
			PLG_PlayerContainer& players = myMatch->myGame->GetPlayers();
			for (u32 slot = 0; slot < PLG_PlayerContainer::NUM_SLOTS; ++slot)
			{
				const PLG_Player* record = players.GetSlot(slot);
				const s32 maxAP = record && record->myPlayer ? record->myPlayer->GetCurrentAP() : -1;
				if (maxAP == myMaxAP[slot])
					continue;
				myMaxAP[slot] = maxAP;
				if (maxAP >= 0)
					std::printf("step %lld (%.2f s): slot %u max AP %d\n", static_cast<long long>(aStep), static_cast<double>(QI_Time::ourCurrentTime.load()), slot, maxAP);
			}
		}

		// The units' changes of unit state since the last step.
		void PrivPrintUnitStates(s64 aStep)
		{
			const f64 now = static_cast<f64>(QI_Time::ourCurrentTime.load());
			PLG_Unit* const (&units)[PLG_UnitContainer::MAX_UNITS] = myMatch->myGame->GetUnits().GetUnitSlots();
			for (u32 id = 0; id < PLG_UnitContainer::MAX_UNITS; ++id)
			{
				// States are told by name: a load makes them anew.
				const TVNO_State* state = units[id] ? units[id]->GetState() : nullptr;
				const UnitView view{state ? state->GetName() : 0u, units[id] && units[id]->GetEnemyNearFlag(), units[id] != nullptr};
				UnitView& seen = myUnitViews[id];
				if (view.myStateName == seen.myStateName && view.myEnemyNearFlag == seen.myEnemyNearFlag && view.myPresentFlag == seen.myPresentFlag)
					continue;
				if (!view.myPresentFlag)
					std::printf("step %lld (%.2f s): unit %u gone\n", static_cast<long long>(aStep), now, id);
				else
					std::printf("step %lld (%.2f s): unit %u state %08x%s\n", static_cast<long long>(aStep), now, id,
						view.myStateName, view.myEnemyNearFlag ? " (enemy near)" : "");
				seen = view;
			}
			PrivPrintStops(aStep);
		}

		// A unit whose mover ended its walk prints where it stands.
		void PrivPrintStops(s64 aStep)
		{
			const f64 now = static_cast<f64>(QI_Time::ourCurrentTime.load());
			PLG_Unit* const (&units)[PLG_UnitContainer::MAX_UNITS] = myMatch->myGame->GetUnits().GetUnitSlots();
			for (u32 id = 0; id < PLG_UnitContainer::MAX_UNITS; ++id)
			{
				const PLG_Mover* mover = units[id] ? PLG_Mover::Of(*units[id]) : nullptr;
				const bool movingFlag = mover && mover->IsMoving();
				if (myTrackedFlags[id] && movingFlag)
				{
					const QC_Vector3f& position = *units[id]->GetPosition();
					std::printf("step %lld (%.2f s): unit %u at %.3f, %.3f\n", static_cast<long long>(aStep), now, id,
						static_cast<double>(position.x), static_cast<double>(position.z));
				}
				if (myMovingFlags[id] && !movingFlag && units[id])
				{
					const QC_Vector3f& position = *units[id]->GetPosition();
					std::printf("step %lld (%.2f s): unit %u stopped at %.3f, %.3f\n", static_cast<long long>(aStep), now, id,
						static_cast<double>(position.x), static_cast<double>(position.z));
				}
				myMovingFlags[id] = movingFlag;
			}
		}

		// Makes a unit of the slot's player: "<unit type> <x> <z>".
		void PrivSpawn(const Command& aCommand)
		{
			std::istringstream words(aCommand.myArgument);
			std::string typeName;
			f32 x = 0.0f;
			f32 z = 0.0f;
			PLG_Unit::CreateArgs args;
			args.myType = (words >> typeName >> x >> z) ? myMatch->myUnitTypes->GetUnitTypeByName(typeName.c_str()) : nullptr;
			args.myOwner = myMatch->myGame->GetPlayers().GetSlot(aCommand.mySlot);
			if (!args.myType || !args.myOwner)
			{
				std::printf("  refused: expected '<unit type of the mission> <x> <z>' for a player in the match\n");
				return;
			}
			args.myPosition.Set(x, 0.0f, z);
			args.mySpawnSource = PLG_UnitContainer::SPAWN_SOURCE_SCRIPT;
			if (!myMatch->myGame->GetUnits().CreateUnit(args))
				std::printf("  refused: no unit was made\n");
		}

		// A script's text as wide text: each byte widened (the scripts are
		// ASCII), "\t" written as a tab so that control characters can be
		// given.
		static std::u16string PrivWide(const std::string& aText)
		{
			std::u16string wide;
			for (std::size_t i = 0; i < aText.size(); ++i)
			{
				if (aText[i] == '\\' && i + 1 < aText.size() && aText[i + 1] == 't')
				{
					wide += u'\t';
					++i;
				}
				else
				{
					wide += static_cast<char16_t>(static_cast<unsigned char>(aText[i]));
				}
			}
			return wide;
		}

		// The unit types named in anArgument by their ids (0 for a name the
		// mission does not know).
		std::vector<u32> PrivTypeIds(const std::string& anArgument) const
		{
			std::istringstream words(anArgument);
			std::vector<u32> ids;
			std::string name;
			while (words >> name)
			{
				const PLCO_UnitType* type = myMatch->myUnitTypes->GetUnitTypeByName(name.c_str());
				ids.push_back(type ? type->GetNameHash() : 0u);
			}
			return ids;
		}

		// The spawner and support commands (see the file's comment); true
		// unless the game refused the sender.
		bool PrivSpawnerOrSupport(const Command& aCommand, PLCO_IPlayer& aPlayer)
		{
			PLG_Game& game = *myMatch->myGame;
			const std::string& name = aCommand.myName;
			if (name == "payload")
			{
				const std::vector<u32> ids = PrivTypeIds(aCommand.myArgument);
				return game.SpawnerSetPayload(&aPlayer, static_cast<u8>(std::min<std::size_t>(ids.size(), 255)), ids.data());
			}
			if (name == "drop")
				return game.SpawnerStartSpawn(&aPlayer, true);
			std::istringstream words(aCommand.myArgument);
			std::string weapon;
			f32 x = 0.0f;
			f32 z = 0.0f;
			if (name == "honors")
			{
				PLG_Player* record = game.GetPlayers().GetSlot(aCommand.mySlot);
				if (!(words >> x) || !record)
					std::printf("  refused: expected '<points>' for a player in the match\n");
				else
					(void)game.GetPlayers().ChangeHonors(*record, x);
				return true;
			}
			if ((name == "support" && !(words >> weapon)) || !(words >> x >> z))
			{
				std::printf("  refused: expected %s<x> <z>\n", name == "support" ? "<weapon> " : "");
				return true;
			}
			if (name == "droppoint")
				return game.SpawnerSetSpawnPosition(&aPlayer, x, 0.0f, z);
			if (name == "rally")
				return game.SpawnerSetRallyPoint(&aPlayer, x, 0.0f, z);
			return game.UseSupportThing(&aPlayer, QC_HashString(weapon.c_str()), x, 0.0f, z, 0.0f, 0.0f, 1.0f);
		}

		// The unit orders (see the file's comment); true unless the game
		// refused the sender.
		bool PrivOrder(const Command& aCommand, PLCO_IPlayer& aPlayer)
		{
			std::istringstream words(aCommand.myArgument);
			std::vector<f32> values;
			f32 value = 0.0f;
			while (words >> value)
				values.push_back(value);
			const std::string& name = aCommand.myName;
			const bool moveFlag = name == "move" || name == "moveq" || name == "walk" || name == "attackpos" || name == "attackposq";
			const bool pairFlag = name == "attack" || name == "attackq" || name == "load" || name == "loadq" || name == "board" || name == "owner";
			const bool patrolFlag = name == "patrol" || name == "patrolq";
			const bool layFlag = name == "laybridge" || name == "laybridgeq";
			const std::size_t wanted = layFlag ? 4 : (moveFlag ? 3 : (pairFlag ? 2 : 1));
			// A move may name its speed in metres a second.
			const bool speedFlag = (name == "move" || name == "moveq") && values.size() == 4;
			const bool countFlag = patrolFlag ? values.size() >= 3 && values.size() % 2 == 1 : (values.size() == wanted || speedFlag);
			if (!words.eof() || !countFlag)
			{
				std::printf("  refused: expected %s\n", patrolFlag ? "<unit> <x> <z> [<x> <z> ...]" : (layFlag ? "<unit> <x> <z> <heading>" : (moveFlag ? "<unit> <x> <z>" : (pairFlag ? "two numbers" : "<unit>"))));
				return true;
			}
			PLG_Game& game = *myMatch->myGame;
			// Ids out of range stay out of range: the game must refuse them.
			auto id = [](f32 aValue) { return static_cast<u16>(aValue >= 0.0f && aValue < 65535.0f ? aValue : 65535.0f); };
			const u16 unit = id(values[0]);
			const u16 other = values.size() > 1 ? id(values[1]) : 0;
			// The order's speed is metres a second; 0 moves the unit at its own.
			if (name == "move" || name == "moveq")
				return game.MoveToPosition(&aPlayer, unit, values[1], 0.0f, values[2], 0.0f, speedFlag ? values[3] : 0.0f, name == "moveq", 0);
			// A walk at the unit's own speed (0) without a final heading (100).
			if (name == "walk")
				return game.MoveToPosition(&aPlayer, unit, values[1], 0.0f, values[2], 100.0f, 0.0f, false, 0);
			if (patrolFlag)
			{
				std::vector<f32> points;
				for (std::size_t i = 1; i + 1 < values.size(); i += 2)
					points.insert(points.end(), { values[i], 0.0f, values[i + 1] });
				const u32 flags = PLCO_IGame::MakeOrderFlags(false, name == "patrolq", PLG_Unit::NO_PATH_TYPE);
				return game.SetPatrolRoute(&aPlayer, unit, static_cast<u32>(points.size() / 3), points.data(), 0.0f, 0.0f, flags);
			}
			if (layFlag)
				return game.LayBridge(&aPlayer, unit, values[1], 0.0f, values[2], values[3], name == "laybridgeq");
			if (name == "attack" || name == "attackq")
				return game.AttackUnit(&aPlayer, unit, name == "attackq", other);
			if (name == "attackpos" || name == "attackposq")
				return game.AttackPosition(&aPlayer, unit, name == "attackposq", values[1], 0.0f, values[2]);
			if (name == "load" || name == "loadq")
				return game.ContainerLoad(&aPlayer, unit, PrivSquadOf(other), name == "loadq");
			if (name == "board")
				return game.SquadLoadContainer(&aPlayer, PrivSquadOf(unit), other, true);
			if (name == "unloadall" || name == "unloadallq")
				return game.ContainerUnloadAll(&aPlayer, unit, name == "unloadallq");
			if (name == "stop")
				return game.Stop(&aPlayer, unit);
			if (name == "owner")
				return game.SetUnitOwner(&aPlayer, unit, static_cast<u8>(other < 255 ? other : 255));
			if (name == "track")
			{
				if (unit < PLG_UnitContainer::MAX_UNITS && game.GetUnits().GetUnit(unit))
					myTrackedFlags[unit] = true;
				else
					std::printf("  refused: no unit %u\n", unit);
				return true;
			}
			if (name == "where")
			{
				if (const PLG_Unit* found = game.GetUnits().GetUnit(unit))
					std::printf("unit %u at %.3f, %.3f%s\n", unit, static_cast<double>(found->GetPosition()->x),
						static_cast<double>(found->GetPosition()->z), found->IsInsideContainer() ? " inside" : "");
				else
					std::printf("  refused: no unit %u\n", unit);
				return true;
			}
			// kill: as the rules destroy a unit, without an attacker.
			if (PLG_Unit* victim = game.GetUnits().GetUnit(unit))
				victim->Kill(PLG_Unit::NO_UNIT, QC_Vector3f(0.0f, 0.0f, 1.0f), nullptr);
			else
				std::printf("  refused: no unit %u\n", unit);
			return true;
		}

		// "enter <unit> <building>" (enterq: queued) sends the unit into the
		// building of that prop instance name; "raze <building>" destroys the
		// building as the rules would (no attacker). True unless the game
		// refused the sender.
		bool PrivBuildingOrder(const Command& aCommand, PLCO_IPlayer& aPlayer)
		{
			std::istringstream words(aCommand.myArgument);
			PLG_Game& game = *myMatch->myGame;
			if (aCommand.myName == "raze")
			{
				std::string name;
				TVNG_Building* building = (words >> name) && game.GetBuildings() ? game.GetBuildings()->GetBuilding(static_cast<s32>(QC_HashString(name.c_str()))) : nullptr;
				if (building)
					building->SetHealth(0);
				else
					std::printf("  refused: no building '%s'\n", name.c_str());
				return true;
			}
			if (aCommand.myName == "buildingattack")
			{
				// The residents of the building fire at the units, or at the
				// building named after it.
				std::string name;
				std::string target;
				if (!(words >> name >> target))
				{
					std::printf("  refused: expected <building> <unit>... or <building> <target building>\n");
					return true;
				}
				const u32 building = QC_HashString(name.c_str());
				std::istringstream first(target);
				s32 id = 0;
				if (!(first >> id) || !first.eof())
					return game.BuildingAttackBuilding(&aPlayer, building, QC_HashString(target.c_str()));
				std::vector<u16> units;
				do
					units.push_back(static_cast<u16>(id >= 0 && id < 65535 ? id : 65535));
				while (words >> id);
				return game.BuildingAttackUnits(&aPlayer, building, static_cast<u32>(units.size()), units.data());
			}
			s32 unit = -1;
			std::string name;
			if (!(words >> unit >> name))
			{
				std::printf("  refused: expected <unit> <building>\n");
				return true;
			}
			return game.ResidentEnterBuilding(&aPlayer, static_cast<u16>(unit >= 0 && unit < 65535 ? unit : 65535), QC_HashString(name.c_str()),
				aCommand.myName == "enterq", false);
		}

		// "ability <unit> <ability> <x> <z>", "abilitynow <unit> <ability>"
		// and "endability <unit> <ability>"; true unless the game refused the
		// sender.
		bool PrivAbilityOrder(const Command& aCommand, PLCO_IPlayer& aPlayer)
		{
			std::istringstream words(aCommand.myArgument);
			PLG_Game& game = *myMatch->myGame;
			const std::string& command = aCommand.myName;
			s32 unit = -1;
			std::string name;
			f32 x = 0.0f;
			f32 z = 0.0f;
			if (!(words >> unit >> name) || (command == "ability" && !(words >> x >> z)))
			{
				std::printf("  refused: expected <unit> <ability>%s\n", command == "ability" ? " <x> <z>" : "");
				return true;
			}
			auto id = [](s32 aValue) { return static_cast<u16>(aValue >= 0 && aValue < 65535 ? aValue : 65535); };
			const u32 ability = QC_HashString(name.c_str());
			if (command == "endability")
				return game.EndProcessingSpecialAbility(&aPlayer, id(unit), ability);
			if (command == "abilitynow")
				return game.UseSpecialAbility(&aPlayer, id(unit), ability);
			return game.UseSpecialAbility(&aPlayer, id(unit), ability, x, 0.0f, z, 0.0f, 0.0f, std::bit_cast<u32>(1.0f));
		}

		// The further orders of the command interface (see the file's
		// comment); true unless the game refused the sender.
		bool PrivMoreOrders(const Command& aCommand, PLCO_IPlayer& aPlayer)
		{
			PLG_Game& game = *myMatch->myGame;
			const std::string& name = aCommand.myName;
			std::istringstream words(aCommand.myArgument);
			// Ids out of range stay out of range: the game must refuse them.
			auto id = [](s64 aValue) { return static_cast<u16>(aValue >= 0 && aValue < 65535 ? aValue : 65535); };
			auto building = [](const std::string& aName) { return QC_HashString(aName.c_str()); };
			if (name == "formation" || name == "groupattackbuilding")
			{
				f32 x = 0.0f;
				f32 z = 0.0f;
				std::string target;
				const bool headFlag = name == "formation" ? static_cast<bool>(words >> x >> z) : static_cast<bool>(words >> target);
				std::vector<u16> units;
				s64 unit = 0;
				while (words >> unit)
					units.push_back(id(unit));
				if (!headFlag || !words.eof() || units.empty())
				{
					std::printf("  refused: expected %s <unit>...\n", name == "formation" ? "<x> <z>" : "<building>");
					return true;
				}
				if (name == "groupattackbuilding")
					return game.AttackBuildingAsSubGroup(&aPlayer, static_cast<u32>(units.size()), units.data(), building(target), false);
				// Each unit keeps its offset from the first one.
				const PLG_Unit* first = game.GetUnits().GetUnit(units[0]);
				std::vector<f32> headings(units.size(), 0.0f);
				std::vector<f32> targets;
				for (const u16 member : units)
				{
					const PLG_Unit* unit = game.GetUnits().GetUnit(member);
					const bool offsetFlag = unit && first;
					targets.push_back(x + (offsetFlag ? unit->GetPosition()->x - first->GetPosition()->x : 0.0f));
					targets.push_back(z + (offsetFlag ? unit->GetPosition()->z - first->GetPosition()->z : 0.0f));
				}
				return game.MoveFormationToPosition(&aPlayer, static_cast<u32>(units.size()), units.data(), headings.data(), targets.data(), 0.0f,
					PLCO_IGame::MakeOrderFlags(false, false, PLG_Unit::NO_PATH_TYPE));
			}
			s64 unit = -1;
			if (!(words >> unit))
			{
				std::printf("  refused: expected <unit>\n");
				return true;
			}
			const u16 unitId = id(unit);
			if (name == "stopsquad" || name == "resupply" || name == "cancelresupply")
			{
				const u16 squad = PrivSquadOf(unitId);
				return name == "stopsquad" ? game.StopSquad(&aPlayer, squad)
										   : (name == "resupply" ? game.ResupplySquad(&aPlayer, squad) : game.CancelResupplySquad(&aPlayer, squad));
			}
			if (name == "clearqueue")
				return game.UnitClearOrderQueue(&aPlayer, unitId);
			if (name == "shoot")
			{
				// The trigger is held unless the line says 0.
				s32 firing = 1;
				if (!(words >> firing))
					firing = 1;
				return game.DirectAttackShoot(&aPlayer, unitId, firing != 0);
			}
			if (name == "directcontrol")
				return game.EnterDirectControlModeForUnit(&aPlayer, unitId);
			if (name == "blow")
				return game.BlowerBlow(&aPlayer, unitId);
			if (name == "disband")
				return game.DisbandUnit(&aPlayer, unitId);
			if (name == "aim")
			{
				f32 x = 0.0f;
				f32 z = 0.0f;
				if (words >> x >> z)
					return game.DirectAttackAim(&aPlayer, unitId, x, 0.0f, z);
			}
			else if (name == "attackbuilding" || name == "attackbuildingq" || name == "abilitybuilding" || name == "abilityunit" ||
				name == "abilityprop")
			{
				std::string ability;
				std::string target;
				const bool abilityFlag = name == "abilitybuilding" || name == "abilityunit" || name == "abilityprop";
				if ((!abilityFlag || words >> ability) && words >> target)
				{
					if (name == "abilityunit")
						return game.UseSpecialAbilityOnUnit(&aPlayer, unitId, QC_HashString(ability.c_str()), id(std::atoll(target.c_str())));
					if (name == "abilitybuilding")
						return game.UseSpecialAbilityOnBuilding(&aPlayer, unitId, QC_HashString(ability.c_str()), building(target));
					if (name == "abilityprop")
						return game.UseSpecialAbilityOnProp(&aPlayer, unitId, QC_HashString(ability.c_str()), building(target));
					const u32 buildingId = building(target);
					return game.AttackBuildings(&aPlayer, unitId, 1, &buildingId, name == "attackbuildingq", false);
				}
			}
			else
			{
				// follow, aimunit, directfire, unload, repair, repairq, firebehaviour: a
				// second number, and follow's distance.
				s64 other = -1;
				f32 distance = 0.0f;
				if (words >> other && (name != "follow" || words >> distance))
				{
					if (name == "follow")
						return game.MoverFollow(&aPlayer, unitId, id(other), distance);
					if (name == "aimunit")
						return game.DirectAttackAimUnit(&aPlayer, unitId, id(other));
					if (name == "directfire")
						return game.SetDirectFireMode(&aPlayer, unitId, static_cast<u8>(other >= 0 && other < 255 ? other : 255));
					if (name == "firebehaviour")
						return game.SetUnitFireBehaviour(&aPlayer, unitId, static_cast<u8>(other >= 0 && other < 255 ? other : 255));
					if (name == "unload")
						return game.ContainerUnload(&aPlayer, unitId, id(other), false);
					return game.RepairerRepair(&aPlayer, unitId, id(other), name == "repairq");
				}
			}
			std::printf("  refused: bad arguments for %s\n", name.c_str());
			return true;
		}

		// relay, mapsignal, chatto and giveta (see the file's comment); true
		// unless the game refused the sender.
		bool PrivTeamNotes(const Command& aCommand, PLCO_IPlayer& aPlayer)
		{
			PLG_Game& game = *myMatch->myGame;
			const std::string& name = aCommand.myName;
			std::istringstream words(aCommand.myArgument);
			if (name == "mapsignal")
			{
				f32 x = 0.0f;
				f32 z = 0.0f;
				if (words >> x >> z)
					return game.MapSignal(&aPlayer, x, 0.0f, z);
			}
			else if (name == "chatto" || name == "giveta")
			{
				u32 slot = 0;
				if (words >> slot)
				{
					const u8 receiver = static_cast<u8>(slot < 255 ? slot : 255);
					std::string text;
					std::getline(words >> std::ws, text);
					if (name == "chatto")
						return game.SendChatPrivate(&aPlayer, PrivWide(text).c_str(), receiver);
					const s64 amount = std::atoll(text.c_str());
					return game.GiveAllyTA(&aPlayer, receiver, static_cast<u8>(amount >= 0 && amount < 255 ? amount : 255));
				}
			}
			else
			{
				u32 relay = 0;
				u32 values[3] = {};
				if (words >> relay >> values[0] && relay <= 16 && ((relay >= 8 && relay <= 10) ? static_cast<bool>(words >> values[1] >> values[2]) : true))
				{
					switch (relay)
					{
					case 0: return game.TeamRelay00(&aPlayer, values[0]);
					case 1: return game.TeamRelay01(&aPlayer, values[0]);
					case 2: return game.TeamRelay02(&aPlayer, values[0]);
					case 3: return game.TeamRelay03(&aPlayer, values[0]);
					case 4: return game.TeamRelay04(&aPlayer, values[0]);
					case 5: return game.TeamRelay05(&aPlayer, values[0]);
					case 6: return game.TeamRelay06(&aPlayer, values[0]);
					case 7: return game.TeamRelay07(&aPlayer, values[0]);
					case 8: return game.TeamRelay08(&aPlayer, values[0], values[1], values[2]);
					case 9: return game.TeamRelay09(&aPlayer, values[0], values[1], values[2]);
					case 10: return game.TeamRelay10(&aPlayer, values[0], values[1], values[2]);
					case 11: return game.TeamRelay11(&aPlayer, values[0]);
					case 12: return game.TeamRelay12(&aPlayer, values[0]);
					case 13: return game.TeamRelay13(&aPlayer, values[0]);
					case 14: return game.TeamRelay14(&aPlayer, values[0]);
					case 15: return game.TeamRelay15(&aPlayer, values[0]);
					default: return game.TeamRelay16(&aPlayer, values[0]);
					}
				}
			}
			std::printf("  refused: bad arguments for %s\n", name.c_str());
			return true;
		}

		// The squad of a unit; 0 (no squad) when there is no such unit.
		u16 PrivSquadOf(u16 aUnitId) const
		{
			const PLG_Unit* unit = myMatch->myGame->GetUnits().GetUnit(aUnitId);
			return unit ? static_cast<u16>(unit->GetSquadId()) : 0;
		}

		// The player of the slot as the game lists it: a player the game
		// removed is gone, as it is from a match loaded after its removal.
		PLCO_IPlayer* FindPlayer(u32 aSlot)
		{
			const PLG_Player* record = myMatch->myGame->GetPlayers().GetSlot(aSlot);
			for (std::unique_ptr<PLG_EventPrinter>& player : myMatch->myPlayers)
			{
				if (player && player->GetPlayerIndex() == aSlot && record && record->myPlayer == player.get())
					return player.get();
			}
			return nullptr;
		}

		void Give(const Command& aCommand, s64 aStep)
		{
			std::printf("step %lld: slot %u gives %s%s%s\n", static_cast<long long>(aStep), aCommand.mySlot, aCommand.myName.c_str(),
				aCommand.myArgument.empty() ? "" : " ", aCommand.myArgument.c_str());
			PLG_Game& game = *myMatch->myGame;
			PLCO_IPlayer* player = FindPlayer(aCommand.mySlot);
			if (aCommand.myName == "join")
			{
				if (!player)
					player = &PrivMakePlayer(aCommand.mySlot);
				if (!game.AddPlayer(player))
					std::printf("  refused\n");
				else if (aCommand.myArgument == "loaded")
					(void)game.PlayerHaveFinishedLoading(player);
				return;
			}
			// A script's units go to the slot's player in the match, a bot's too.
			if (aCommand.myName == "spawn")
			{
				PrivSpawn(aCommand);
				return;
			}
			if (!player)
			{
				std::printf("  no player in slot %u\n", aCommand.mySlot);
				return;
			}
			bool resultFlag = true;
			if (aCommand.myName == "loaded")
				resultFlag = game.PlayerHaveFinishedLoading(player);
			else if (aCommand.myName == "team")
				resultFlag = game.PlayerJoinTeam(player, std::atoi(aCommand.myArgument.c_str()), false, false);
			else if (aCommand.myName == "ready")
				resultFlag = game.PlayerSetMatchReady(player);
			else if (aCommand.myName == "exit")
				resultFlag = game.ExitGame(player);
			else if (aCommand.myName == "pause")
				resultFlag = game.SetPauseState(player, aCommand.myArgument == "1");
			else if (aCommand.myName == "restart")
				game.ReportMatchEnd();
			else if (aCommand.myName == "restartload")
				game.SetMatchEndFlag();
			else if (aCommand.myName == "wingame")
				game.ForceGameOver();
			else if (aCommand.myName == "role")
				resultFlag = game.PlayerSetRole(player, QC_HashString(aCommand.myArgument.c_str()), 0);
			else if (aCommand.myName == "spectate")
				resultFlag = game.SpectatorJoinTeam(player, std::atoi(aCommand.myArgument.c_str()));
			else if (aCommand.myName == "chat")
				resultFlag = game.SendChat(player, PrivWide(aCommand.myArgument).c_str(), false);
			else if (aCommand.myName == "deploy")
			{
				const std::vector<u32> ids = PrivTypeIds(aCommand.myArgument);
				resultFlag = game.DeployStartingUnits(player, static_cast<u32>(ids.size()), ids.data());
			}
			else if (aCommand.myName == "lanname")
				resultFlag = game.SetPlayerLANName(player, PrivWide(aCommand.myArgument).c_str());
			else if (aCommand.myName == "admin")
				resultFlag = game.AdminPassword(player, PrivWide(aCommand.myArgument).c_str());
			else if (aCommand.myName == "request")
			{
				std::istringstream words(aCommand.myArgument);
				s32 type = -1;
				s32 unit = -1;
				words >> type >> unit;
				resultFlag = game.SendRequest(player, type, unit, 0.0f, 0.0f, 0, nullptr);
			}
			else if (aCommand.myName == "accept")
				resultFlag = game.AcceptRequest(player, static_cast<u32>(std::strtoul(aCommand.myArgument.c_str(), nullptr, 10)));
			else if (aCommand.myName == "event")
				resultFlag = game.PlayerEvent(player, aCommand.myArgument.c_str(), nullptr);
			else if (aCommand.myName == "boxclosed")
				resultFlag = game.MessageBoxClosed(player, static_cast<u32>(std::strtoul(aCommand.myArgument.c_str(), nullptr, 10)));
			else if (aCommand.myName == "stringdone")
				resultFlag = game.EventStringDone(player, static_cast<u32>(std::strtoul(aCommand.myArgument.c_str(), nullptr, 10)));
			else if (aCommand.myName == "payload" || aCommand.myName == "droppoint" || aCommand.myName == "rally" || aCommand.myName == "drop" ||
				aCommand.myName == "support" || aCommand.myName == "honors")
				resultFlag = PrivSpawnerOrSupport(aCommand, *player);
			else if (aCommand.myName == "enter" || aCommand.myName == "enterq" || aCommand.myName == "raze" || aCommand.myName == "buildingattack")
				resultFlag = PrivBuildingOrder(aCommand, *player);
			else if (aCommand.myName == "ability" || aCommand.myName == "abilitynow" || aCommand.myName == "endability")
				resultFlag = PrivAbilityOrder(aCommand, *player);
			else if (aCommand.myName == "vote")
			{
				std::istringstream words(aCommand.myArgument);
				s32 type = -1;
				u32 value = 0;
				words >> type >> value;
				resultFlag = game.MakeVote(player, type, value, 0, 0.0f, "");
			}
			else if (aCommand.myName == "ballot")
				resultFlag = game.Vote(player, aCommand.myArgument == "1");
			else if (aCommand.myName == "freerole")
				resultFlag = game.PlayerSetESLFreeRole(player, aCommand.myArgument == "1");
			else if (aCommand.myName == "groupattack")
			{
				std::istringstream words(aCommand.myArgument);
				u32 target = 65535;
				u32 unit = 0;
				std::vector<u16> units;
				words >> target;
				while (words >> unit)
					units.push_back(static_cast<u16>(unit < 65535 ? unit : 65535));
				const u16 targetId = static_cast<u16>(target < 65535 ? target : 65535);
				resultFlag = game.AttackUnitsAsSubGroup(player, static_cast<u32>(units.size()), units.data(), 1, &targetId);
			}
			else if (aCommand.myName == "relay" || aCommand.myName == "mapsignal" || aCommand.myName == "chatto" || aCommand.myName == "giveta")
				resultFlag = PrivTeamNotes(aCommand, *player);
			else if (std::find(std::begin(locCommandNames), std::end(locCommandNames), aCommand.myName) >=
				std::find(std::begin(locCommandNames), std::end(locCommandNames), std::string("follow")))
				resultFlag = PrivMoreOrders(aCommand, *player);
			else
				resultFlag = PrivOrder(aCommand, *player);
			if (!resultFlag)
				std::printf("  refused: the sender is marked for removal\n");
		}

		// What the last step showed of a unit id.
		struct UnitView
		{
			u32 myStateName = 0;
			bool myEnemyNearFlag = false;
			bool myPresentFlag = false;
		};

		Options myOptions;
		std::unique_ptr<TVNO_NavMeshTemplate> myNavMesh;
		std::unique_ptr<Match> myMatch;
		// The lobby's bot options of --bots, for every match of the run.
		std::unique_ptr<TVNO_BotOptions> myBotOptions;
		UnitView myUnitViews[PLG_UnitContainer::MAX_UNITS];
		s32 myMaxAP[PLG_PlayerContainer::NUM_SLOTS] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
		bool myMovingFlags[PLG_UnitContainer::MAX_UNITS] = {};
		// The units whose positions are printed while they move ("track").
		bool myTrackedFlags[PLG_UnitContainer::MAX_UNITS] = {};
		std::unique_ptr<MatchReport> myReport;
		UnitFrameTally myFrameTally;
		UnitDeaths myDeaths;
		struct FileCloser
		{
			void operator()(FILE* aFile) const { std::fclose(aFile); }
		};
		std::unique_ptr<FILE, FileCloser> myStateHashes;
		// The state dump of the last step's hash (myStepDumpStep 0: none),
		// and that of the last save; kept for their buffers.
		PLCO_PersistentStateDump::Snapshot myStepDump;
		s64 myStepDumpStep = 0;
		PLCO_PersistentStateDump::Snapshot mySavedDump;
	};

	// With --events: the event stream goes to the file; the progress and
	// the summary keep the standard output the run started with, returned
	// here (null when the file cannot be written).
	FILE* SendEventsToFile(const std::string& aFile, bool& aTerminalFlag)
	{
		std::fflush(stdout);
		const int original = dup(STDOUT_FILENO);
		FILE* out = original >= 0 ? fdopen(original, "w") : nullptr;
		if (!out || !std::freopen(aFile.c_str(), "w", stdout))
		{
			std::fprintf(stderr, "matchsim: cannot write the event stream to '%s'\n", aFile.c_str());
			return nullptr;
		}
		aTerminalFlag = isatty(original) != 0;
		return out;
	}
}

int main(int anArgumentCount, char** someArguments)
{
	Options options;
	if (!ReadOptions(anArgumentCount, someArguments, options))
	{
		std::fprintf(stderr, "usage: matchsim [--seconds S] [--step S] [--single] [--match-mode] [--fpm] [--min-players N] [--idle-kick S] [--save-at N[,N...]] [--save-every N] [--save-file F] [--state-hashes F] [--state-dump N F] [--keep-saves D] [--runs N] [--seed N] [--preset-teams] [--chat-flood W N M] [--mode-script F [--mode-class C]] [--server-script] [--no-server-script] [--server-script-file F] [--fresh-interpreter] [--winlog] [--no-initial-delay] [--bots auto|pvsb N] [--mission-bots] [--unit-frames] [--record-replay F] [--view] [--events F] <data folder> <mission file> <script file>\n");
		return 1;
	}
	std::vector<Command> commands;
	const std::string script = std::filesystem::absolute(options.myScript).string();
	if (!ReadScript(script, commands))
		return 1;
	std::stable_sort(commands.begin(), commands.end(), [](const Command& aFirst, const Command& aSecond) { return aFirst.myStep < aSecond.myStep; });
	std::error_code error;
	std::filesystem::current_path(options.myDataFolder, error);
	if (error)
	{
		std::fprintf(stderr, "matchsim: cannot enter the data folder '%s'\n", options.myDataFolder.c_str());
		return 1;
	}
	bool terminalFlag = false;
	FILE* reportOut = nullptr;
	if (!options.myEventsFile.empty() && !(reportOut = SendEventsToFile(options.myEventsFile, terminalFlag)))
		return 1;
	for (s32 run = 0; run < options.myRuns; ++run)
	{
		MatchSim sim(options);
		if (reportOut)
			sim.ReportTo(reportOut, terminalFlag);
		if (!sim.Build())
			return 2;
		if (!sim.Run(commands))
			return 3;
	}
	return 0;
}
