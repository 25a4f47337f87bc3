// PLP_Player: the console commands and the variable the view registers
// while it loads (the game clock, the unit-frame extrapolation, the LAN name,
// quick recharge, the administrator login, the developer commands "WinGame",
// "UnitCount", "ExportMap" and "FakeActionPress") and the user's console file run at the
// end of the loading.
#include "PLP_Player.h"

#include "PLCO_ControllerOptions.h"
#include "PLCO_Profile.h"
#include "PLP_UnitContainer.h"
#include "PLCO_Directory.h"
#include "PLCO_IGame.h"
#include "PLCO_Map.h"
#include "QC_CommandLine.h"
#include "QC_Debug.h"
#include "QC_Str.h"
#include "QC_StrConvert.h"
#include "QF_File.h"
#include "QI_Time.h"
#include "QR_Console.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace
{
	// Names longer than this are cut.
	constexpr u32 locMaxLanName = 24;

	const char* const locTimeCommands[] = { "Time.Scale", "Time.ScaleIncr", "Time.ScaleDecr", "Time.ScaleRestore",
		"Time.FixedStep" };
	const char* const locNetworkCommands[] = { "Network.Extrapolate", "Network.EnableExtrapolationTweaks",
		"Network.TimeBetweenUnitFrames" };
	// "QuickRecharge" and "FakeActionPress" stay after the view.
	const char* const locLateCommands[] = { "Name" };

	void locReply(char* aBuffer, const char* aFormat, double aValue)
	{
		std::snprintf(aBuffer, QR_Console::TEXT_SIZE, aFormat, aValue);
	}

	bool locHasValue(const char* anArguments)
	{
		while (*anArguments == ' ' || *anArguments == '\t')
			++anArguments;
		return *anArguments != '\0';
	}

	// A step argument: 1.0 without one, 0 for a negative one.
	f32 locStep(const char* anArguments)
	{
		if (!locHasValue(anArguments))
			return 1.0f;
		const f32 step = f32(std::atof(anArguments));
		return step < 0.0f ? 0.0f : step;
	}

	bool locTimeScale(char* anArguments)
	{
		QI_Time* time = QI_Time::GetInstance();
		if (!time)
		{
			anArguments[0] = '\0';
			return true;
		}
		if (!locHasValue(anArguments))
		{
			locReply(anArguments, "time scale: %.2f", double(time->myTimeScale.load()));
			return true;
		}
		const f32 scale = f32(std::atof(anArguments));
		time->myTimeScale = scale < 0.0f ? 0.0f : scale;
		locReply(anArguments, "setting time scaler to %.2f.", double(time->myTimeScale.load()));
		return true;
	}

	bool locChangeTimeScale(char* anArguments, f32 aSign, bool aRestoreFlag)
	{
		QI_Time* time = QI_Time::GetInstance();
		if (!time)
		{
			anArguments[0] = '\0';
			return true;
		}
		f32 scale = aRestoreFlag ? 1.0f : time->myTimeScale.load() + aSign * locStep(anArguments);
		if (scale < 0.0f)
			scale = 0.0f;
		time->myTimeScale = scale;
		locReply(anArguments, "setting time scaler to %.2f", double(scale));
		if (PLP_Player* view = PLP_Player::GetCurrent())
			view->PostConsoleReply(anArguments);
		return true;
	}

	bool locTimeScaleIncr(char* anArguments) { return locChangeTimeScale(anArguments, 1.0f, false); }
	bool locTimeScaleDecr(char* anArguments) { return locChangeTimeScale(anArguments, -1.0f, false); }
	bool locTimeScaleRestore(char* anArguments) { return locChangeTimeScale(anArguments, 0.0f, true); }

	bool locTimeFixedStep(char* anArguments)
	{
		QI_Time* time = QI_Time::GetInstance();
		if (!time)
		{
			anArguments[0] = '\0';
			return true;
		}
		if (!locHasValue(anArguments))
		{
			const f32 step = time->myMinFrameTime.load();
			if (step > 0.0f)
				locReply(anArguments, "time step: %.2f Hz", double(1.0f / step));
			else
				std::snprintf(anArguments, QR_Console::TEXT_SIZE, "fixed time step: off");
			return true;
		}
		const f32 rate = f32(std::atof(anArguments));
		const f32 step = rate > 0.0f ? 1.0f / rate : -1.0f;
		time->myMinFrameTime = step;
		time->myMaxFrameTime = step;
		locReply(anArguments, "setting time step to %.2f Hz.", double(rate));
		return true;
	}

	bool locExtrapolate(char* anArguments)
	{
		if (PLP_Player* view = PLP_Player::GetCurrent())
		{
			const bool onFlag = view->ToggleExtrapolation();
			std::snprintf(anArguments, QR_Console::TEXT_SIZE, onFlag ? "Extrapolation Enabled" : "Extrapolation Disabled");
		}
		return true;
	}

	bool locExtrapolationTweaks(char* anArguments)
	{
		if (PLP_Player* view = PLP_Player::GetCurrent())
		{
			const bool onFlag = view->ToggleExtrapolationTweaks();
			std::snprintf(anArguments, QR_Console::TEXT_SIZE,
				onFlag ? "EnableExtrapolationTweaks Enabled" : "EnableExtrapolationTweaks Disabled");
		}
		return true;
	}

	bool locName(char* anArguments)
	{
		if (PLP_Player* view = PLP_Player::GetCurrent())
			view->ConsoleName(anArguments);
		return true;
	}

	bool locQuickRecharge(char* /*anArguments*/)
	{
		(void)QC_CommandLine::AddQuickRecharge();
		return true;
	}

	// The line runs the administrator login ("Admin", any case, alone or
	// with an argument).
	bool locIsAdminLine(const char* aLine)
	{
		return strncasecmp(aLine, "Admin", 5) == 0 && (aLine[5] == '\0' || aLine[5] == ' ' || aLine[5] == '\t');
	}

	bool locWinGame(char* /*anArguments*/)
	{
		if (PLP_Player* view = PLP_Player::GetCurrent(); view && view->GetGame())
			view->GetGame()->WinGame();
		return true;
	}

	// The number of units in the client unit table; nothing without one.
	bool locUnitCount(char* anArguments)
	{
		if (const PLP_UnitContainer* units = PLP_UnitContainer::GetCurrent())
			std::snprintf(anArguments, QR_Console::TEXT_SIZE, "UnitCount: %d", s32(units->GetUnitCount()));
		return true;
	}

	// The map's height grid as "client.tga" beside the host's "ds.tga", their
	// differences in "diff.tga" and the craters in "client.txt" (the user
	// folder).
	bool locExportMap(char* /*anArguments*/)
	{
		if (const PLCO_Map* map = PLCO_Map::GetInstance())
			(void)map->WriteDiagnostics(true);
		return true;
	}

	// Starts the map-area export tool; the argument, when given, is the
	// export folder.
	bool locExportMapArea(char* anArguments)
	{
		const char* path = anArguments;
		while (*path == ' ' || *path == '\t')
			++path;
		PLP_Player* view = PLP_Player::GetCurrent();
		const bool startedFlag = view && view->StartMapAreaExport(path);
		std::snprintf(anArguments, QR_Console::TEXT_SIZE, startedFlag ? "Map area export: pick the centre" : "Map area export not started");
		return true;
	}

	// The action named by the argument is pressed in the next controller
	// update (a second press of the same action before it changes nothing).
	bool locFakeActionPress(char* anArguments, uintptr_t /*aUserValue*/)
	{
		const char* name = anArguments;
		while (*name == ' ' || *name == '\t')
			++name;
		if (PLCO_Profile* profile = PLP_Player::GetProfile())
		{
			PLCO_ControllerOptions& options = profile->GetControllerOptions();
			if (const PLCO_ControllerOptions::Action* action = options.FindAction(name))
				options.ForceAction(action->myId);
		}
		anArguments[0] = '\0';
		return true;
	}

	bool locAdmin(char* anArguments)
	{
		if (PLP_Player* view = PLP_Player::GetCurrent())
			view->ConsoleAdmin(anArguments);
		return true;
	}
}

void PLP_Player::PrivRegisterCommand(const char* aName, bool (*aHandler)(char*))
{
	QR_Console* console = QR_Console::ourConsole;
	if (!console)
		return;
	console->Remove(aName);
	console->AddCommand(aName, aHandler);
}

void PLP_Player::PrivRegisterLoadingCommands()
{
	QR_Console* console = QR_Console::ourConsole;
	if (!console)
		return;
	// The clock's commands: in a replay, in single player and on the host,
	// whose clock runs the match (a joined client's follows the host's).
	if (myReplayFlag || !myNetworkPlayFlag || (myGame && !myGame->IsNetworkClient()))
	{
		PrivRegisterCommand("Time.Scale", &locTimeScale);
		PrivRegisterCommand("Time.ScaleIncr", &locTimeScaleIncr);
		PrivRegisterCommand("Time.ScaleDecr", &locTimeScaleDecr);
		PrivRegisterCommand("Time.ScaleRestore", &locTimeScaleRestore);
		PrivRegisterCommand("Time.FixedStep", &locTimeFixedStep);
	}
	else
	{
		for (const char* name : locTimeCommands)
			console->Remove(name);
	}
	PrivRegisterCommand("Network.Extrapolate", &locExtrapolate);
	PrivRegisterCommand("Network.EnableExtrapolationTweaks", &locExtrapolationTweaks);
	console->Remove("Network.TimeBetweenUnitFrames");
	console->AddVariable("Network.TimeBetweenUnitFrames", &myTimeBetweenUnitFrames);
}

void PLP_Player::PrivRegisterLateCommands()
{
	// The LAN name only where no online account names the player.
	if (myNetworkPlayFlag && !myOnlineConnectedFlag)
		PrivRegisterCommand("Name", &locName);
	PrivRegisterCommand("QuickRecharge", &locQuickRecharge);
	QR_Console* console = QR_Console::ourConsole;
	if (!console)
		return;
	console->Remove("FakeActionPress");
	console->AddCommandWithData("FakeActionPress", &locFakeActionPress, 0);
}


void PLP_Player::PrivRemoveCommands()
{
	QR_Console* console = QR_Console::ourConsole;
	if (!console || !myCommandsRegisteredFlag)
		return;
	// The local player's administrator commands go first.
	(void)PrivSetServerAdmin(GetPlayerIndex(), false);
	for (const char* name : locTimeCommands)
		console->Remove(name);
	for (const char* name : locNetworkCommands)
		console->Remove(name);
	for (const char* name : locLateCommands)
		console->Remove(name);
	console->Remove("Admin");
	if (QI_Time* time = QI_Time::GetInstance())
		time->myTimeScale = 1.0f;
}

void PLP_Player::PrivRegisterConstructionCommands()
{
	if (!QR_Console::ourConsole)
		return;
	PrivRegisterCommand("WinGame", &locWinGame);
	PrivRegisterCommand("Admin", &locAdmin);
	QR_Console::ourConsole->SetSecretArguments("Admin");
	PrivRegisterCommand("UnitCount", &locUnitCount);
	PrivRegisterCommand("ExportMap", &locExportMap);
	PrivRegisterCommand("ExportMapArea", &locExportMapArea);
	myCommandsRegisteredFlag = true;
}

bool PLP_Player::ToggleExtrapolation()
{
	myExtrapolationFlag = !myExtrapolationFlag;
	return myExtrapolationFlag;
}

bool PLP_Player::ToggleExtrapolationTweaks()
{
	myExtrapolationTweaksFlag = !myExtrapolationTweaksFlag;
	return myExtrapolationTweaksFlag;
}

void PLP_Player::PostConsoleReply(const char* aReply)
{
	if (myGame && myGame->IsSinglePlayer())
		return;
	QC_Str<char16_t> line;
	QC_Utf8ToWide(line, aReply ? aReply : "");
	PrivGameEventLine(line.GetText() ? line.GetText() : u"");
}

void PLP_Player::ConsoleName(const char* anArguments)
{
	QC_Str<char16_t> name;
	QC_Utf8ToWide(name, anArguments ? anArguments : "");
	const char16_t* text = name.GetText();
	if (!text || !text[0] || !myGame)
		return;
	char16_t cut[locMaxLanName + 1] = {};
	for (u32 i = 0; i < locMaxLanName && text[i]; ++i)
		cut[i] = text[i];
	(void)myGame->SetPlayerLANName(this, cut);
}

void PLP_Player::ConsoleAdmin(const char* anArguments)
{
	if (!myGame)
		return;
	QC_Str<char16_t> password;
	QC_Utf8ToWide(password, anArguments ? anArguments : "");
	(void)myGame->AdminPassword(this, password.GetText() ? password.GetText() : u"");
}

void PLP_Player::RunAutoExec()
{
	QR_Console* console = QR_Console::ourConsole;
	if (!console)
		return;
	QC_Str<char> path;
	const char* file = PLCO_Directory::GetDocumentsFilePath(path, "tvnautoexec.txt");
	QF_File in;
	if (!file || !in.Open(file, QF_File::MODE_READ))
		return;
	char line[QR_Console::TEXT_SIZE];
	while (in.ReadLineRaw(line, sizeof(line)))
	{
		size_t length = std::strlen(line);
		while (length > 0 && u8(line[length - 1]) <= 32)
			line[--length] = '\0';
		const char* start = line;
		while (*start == ' ' || *start == '\t')
			++start;
		if (!start[0] || start[0] == '/' || start[0] == ';')
			continue;
		// A password never reaches the log: the administrator login is
		// echoed without its argument and run without the console's echo.
		if (locIsAdminLine(start))
		{
			QC_LOG("Admin ********");
			console->ExecCommand(start, false);
			continue;
		}
		console->ExecCommand(start, true);
	}
	in.Close();
}

void PLP_Player::InitCoreConsole()
{
	PrivRegisterLoadingCommands();
	myCommandsRegisteredFlag = myCommandsRegisteredFlag || QR_Console::ourConsole != nullptr;
	PrivRegisterLateCommands();
	// A core view has no screens but the producer's commands.
	if (myGuiManager && !myProducerHandler)
		(void)PrivCreateProducerScreen("TVNP_ProducerGuiHandler");
	RunAutoExec();
}
