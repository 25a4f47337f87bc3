// libFuzzer target: any bytes as the console lines the program runs, in the
// program's console: the renderer's console with the renderer's, the
// application's and a headless view's commands and variables. The view's
// loading runs the user's "tvnautoexec.txt" (PLP_Player::InitCoreConsole:
// the input is that file, in the documents folder); then the input is typed
// into the console character by character (QR_Console::OnChar, a line feed
// as the Enter key) and the console's frame step follows.
//
// The application is made once per process, headless, on a copy of the
// demo data. Every input gets a console of its own, made as the program's
// is (the application registers its commands on it, and it takes the
// renderer's entries and font from the program's console), a view, and the
// options and clock settings of the start; the replay folder holds a small
// replay and an audio file for the replay audio commands, written again for
// each input. What the registered variables point to stays from input to
// input. The console's "Save" and "SaveMacros", which write any path they
// are given, are removed. Seeds: console lines of
// tools/fixtures/make_fuzz_seeds.py. Built only with -DTVN_FUZZ=ON
// (make fuzz).
#include "PL_App.h"
#include "PL_ScriptedPlayMode.h"
#include "PL_PlayState.h"
#include "TVN_PCWindow.h"
#include "TVN_StartupCode.h"

#include "Ice.h"
#include "PLCO_BinTagFile.h"
#include "PLCO_Directory.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLCO_TeamPair.h"
#include "PLP_Player.h"
#include "QC_CommandLine.h"
#include "QC_Str.h"
#include "QI_Time.h"
#include "QR_Console.h"
#include "ZadivToIce.h"

#include "FuzzFiles.h"
#include "PLCO_DemoSources.h"
#include "TestTempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
	// The program's options: a map of no campaign, so that the first state
	// needs none of the app states.
	const char* const locOptions = "tvn -map cove";

	// The application on a copy of the demo data, with the user folders in
	// the copy's folder.
	struct Program
	{
		Program()
		{
			FuzzRemoveAtExit(myFolder.Path());
			PLCO_CopyDemoSources(myFolder.Path() + "/data");
			std::filesystem::current_path(myFolder.Path() + "/data");
			setenv("XDG_DOCUMENTS_DIR", myFolder.Path().c_str(), 1);
			setenv("XDG_CONFIG_HOME", (myFolder.Path() + "/config").c_str(), 1);
			PLCO_Directory::SetProductNames();
			ZadivToIce::Install();
			QC_CommandLine::Destroy();
			if (!QC_CommandLine::Parse(locOptions))
				__builtin_trap();
			myRootFile = Ice::Create("directory.ice");
			const Ice* root = Ice::GetMember(myRootFile, "TvnData", Ice::FAIL_LOG);
			ResetWindowState_PC();
			GetWindowState_PC().myHeadlessFlag = true;
			TVN_StartupCode::Set(0);
			PL_PlayState::ourModeMaker = &PL_ScriptedPlayMode::CreateForPlayType;
			myApp = root ? PL_App::Create(root, nullptr) : nullptr;
			if (!myApp || !myApp->IsInitialised() || !QI_Time::GetInstance())
				__builtin_trap();
			QI_Time* clock = QI_Time::GetInstance();
			myTimeScale = clock->myTimeScale.load();
			myMinFrameTime = clock->myMinFrameTime.load();
			myMaxFrameTime = clock->myMaxFrameTime.load();
			myDataFolder = std::filesystem::current_path().string();
			myConsole = QR_Console::ourConsole;
			if (!myConsole)
				__builtin_trap();
		}

		// A console made as the program's: the application's commands, then
		// the entries of the program's console that it lacks (the renderer's
		// and its tweaks), and the program console's font.
		void MakeConsole(QR_Console& aConsole)
		{
			myApp->RegisterConsoleCommands(aConsole);
			std::vector<const QR_ConsoleCommand*> commands;
			(void)myConsole->FindCommands("*", commands);
			for (const QR_ConsoleCommand* command : commands)
			{
				std::vector<const QR_ConsoleCommand*> present;
				if (aConsole.FindCommands(command->myName, present) > 0)
					continue;
				if (command->myHasUserValueFlag)
					aConsole.AddCommandWithData(command->myName, command->myDataHandler, command->myUserValue, command->myFileCompletionFlag);
				else
					aConsole.AddCommand(command->myName, command->myHandler, command->myFileCompletionFlag, command->myExtensionFilter);
			}
			std::vector<const QR_ConsoleVariable*> variables;
			(void)myConsole->FindVariables("*", variables);
			for (const QR_ConsoleVariable* variable : variables)
			{
				if (aConsole.FindVariable(variable->myName))
					continue;
				aConsole.AddVariable(variable->myName, variable->myAddress, variable->myType);
				if (QR_ConsoleVariable* added = aConsole.FindVariable(variable->myName))
					added->myFlags = variable->myFlags;
			}
			aConsole.SetFontMetrics(const_cast<QR_FontMetrics*>(myConsole->GetFont()));
		}

		// What the inputs before may have changed outside the console: the
		// options ("QuickRecharge" adds one), the clock's settings, and the
		// replay folder's files.
		void Reset()
		{
			QC_CommandLine::Destroy();
			(void)QC_CommandLine::Parse(locOptions);
			QI_Time* clock = QI_Time::GetInstance();
			clock->myTimeScale = myTimeScale;
			clock->myMinFrameTime = myMinFrameTime;
			clock->myMaxFrameTime = myMaxFrameTime;
			const char* replays = PLCO_Directory::GetReplayDirectory();
			if (!replays)
				return;
			std::filesystem::create_directories(replays);
			TestTempFolder::Write(std::string(replays) + "/track.mp3", std::string("ID3\x03") + std::string(60, '\x55'));
			std::unique_ptr<PLCO_BinTagFile> replay(PLCO_BinTagFile::Create((std::string(replays) + "/demo.tvndemo").c_str()));
			PLCO_BinTagFile header;
			PLCO_BinTagFile stream;
			if (!replay->WriteInt("DemoFile", 1) || !header.WriteInt("DemoHeader", 1)
				|| !header.WriteString("MapFile", "maps/harbor/harbor.ice") || !PLCO_BinTagFile::CopyChunkTo(header, *replay)
				|| !stream.WriteInt("StreamType", 0) || !PLCO_BinTagFile::CopyChunkTo(stream, *replay) || !replay->Save())
				__builtin_trap();
		}

		TestTempFolder myFolder;
		Ice* myRootFile = nullptr;
		PL_App* myApp = nullptr;
		f32 myTimeScale = 1.0f;
		f32 myMinFrameTime = -1.0f;
		f32 myMaxFrameTime = -1.0f;
		std::string myDataFolder;
		// The program's console (the renderer's).
		QR_Console* myConsole = nullptr;
	};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	Program& program = FuzzMakeOnce<Program>();
	const FuzzWorkingFolder working(program.myDataFolder.c_str());
	if (!working.IsChanged())
		__builtin_trap();
	program.Reset();
	QC_Str<char> autoexec;
	const char* file = PLCO_Directory::GetDocumentsFilePath(autoexec, "tvnautoexec.txt");
	if (!file || !FuzzWriteInput(file, aData, aSize))
		return 0;

	QR_Console console;
	program.MakeConsole(console);
	for (const char* writer : {"Save", "SaveMacros"})
		console.Remove(writer);
	QR_Console::ourConsole = &console;
	{
		PLCO_PlayerInfoTable table;
		(void)table.LoadPlayers(nullptr, nullptr, true);
		PLCO_TeamPair teams;
		PLP_Player::Setup setup;
		setup.myPlayerTable = &table;
		setup.myPlayingTeams = &teams;
		setup.mySlot = 0;
		PLP_Player view(setup);
		view.InitCoreConsole();

		console.SetDisplayMode(QR_CONSOLE_SMALL);
		console.ClearInputLine();
		for (size_t at = 0; at < aSize; ++at)
			console.OnChar(aData[at] == '\n' ? '\r' : char(aData[at]));
		console.OnChar('\r');
		console.Update();
	}
	QR_Console::ourConsole = program.myConsole;
	return 0;
}
