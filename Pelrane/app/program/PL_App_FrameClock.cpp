// PL_App: the frame clock's part of a frame, the console of the "console"
// and "dev" options, and the custom single-player match of the options.
#include "PL_App.h"

#include "PL3D_Render.h"
#include "PL_AppState.h"
#include "QC_CommandLine.h"
#include "QC_Debug.h"
#include "QI_Time.h"
#include "QR_Console.h"

PL_AppEvent PL_App::PrivUpdateAppStateByClock(bool aConsoleClosedFlag)
{
	// Anything but a plain match step ends the frame's updates: the event is
	// the application's to handle before the next. The frame's keys reach
	// its first update only.
	const PL_AppEvent event = PL_AppEvent(myFrameClock.RunFrame(aConsoleClosedFlag, EVENT_OK,
		[this](bool anInputFlag) { return s32(myAppState->Update(anInputFlag)); }));
	switch (event)
	{
	case EVENT_PLAY_STATE_FINISHED_LOADING_INTERNAL:
	case EVENT_REPLAY_STATE_FINISHED_LOADING_INTERNAL:
		myFrameClock.StartMatch();
		break;
	case EVENT_OK:
	case EVENT_PLAY_STATE_LOADING_INTERNAL:
	case EVENT_REPLAY_STATE_LOADING_INTERNAL:
		break;
	default:
		myFrameClock.StopMatch();
		break;
	}
	return event;
}

void PL_App::PrivCreateClockAndConsole()
{
	// The input updates the game clock it makes; without input (headless)
	// the frame does (Update).
	if (!QI_Time::GetInstance())
	{
		myOwnGameClockFlag = QI_Time::Create();
		// The graphics set-up ran before this clock existed: the options'
		// frame limit ("myMaxFPS", or the laptop's on battery) reaches it now.
		if (myOwnGameClockFlag && myRender)
			myRender->PowerStatusUpdate();
	}
	if (!myConsoleFlag || QR_Console::ourConsole)
		return;
	myConsole = std::make_unique<QR_Console>();
	QR_Console::ourConsole = myConsole.get();
}

void PL_App::PrivSetUpCustomMatchOption()
{
	s32 bots = 0;
	if (!QC_CommandLine::GetIntValue("bots", bots) || bots <= 0)
		return;
	// The lobby's even teams: bots fill both sides up to the number.
	myGameSetup.myPlayType = TVNO_GameSetup::PLAY_TYPE_SINGLE_PLAYER_CUSTOM;
	myBotOptions = TVNO_BotOptions();
	myBotOptions.myBotMode = TVNO_BotOptions::BOT_MODE_EVEN_TEAMS;
	myBotOptions.myAutoEvenTeamOptions.myPlayersPerTeam = bots;
	myLocalTeam = QC_CommandLine::IsPresent("forceteam1") ? 1 : QC_CommandLine::IsPresent("forceteam2") ? 2 : 0;
	char file[1024];
	if (QC_CommandLine::GetStringValue("events", file, sizeof(file)) && file[0])
		myEventsFile = file;
	QC_LOG("custom match: %d bots a side, the local player %s", bots,
		myLocalTeam == 0 ? "watching" : myLocalTeam == 1 ? "on team 1" : "on team 2");
}

void PL_App::PrivSetUpHostedMatchOption()
{
	char file[1024];
	if (QC_CommandLine::GetStringValue("events", file, sizeof(file)) && file[0])
		myEventsFile = file;
	// The host watches unless it is put on a team.
	myLocalTeam = QC_CommandLine::IsPresent("forceteam1") ? 1 : QC_CommandLine::IsPresent("forceteam2") ? 2 : 0;
	s32 bots = 0;
	if (!QC_CommandLine::GetIntValue("bots", bots) || bots <= 0)
		return;
	// Bots fill both sides.
	myBotOptions = TVNO_BotOptions();
	myBotOptions.myBotMode = TVNO_BotOptions::BOT_MODE_EVEN_TEAMS;
	myBotOptions.myAutoEvenTeamOptions.myPlayersPerTeam = bots;
	QC_LOG("hosted match: %d bots a side, the host %s", bots,
		myLocalTeam == 0 ? "watching" : myLocalTeam == 1 ? "on team 1" : "on team 2");
}
