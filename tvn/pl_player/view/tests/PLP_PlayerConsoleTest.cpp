// The view's console entries through the real console: the game clock's
// commands and their replies, the extrapolation switches, which entries a
// network match gets, their removal with the view, the developer commands
// (the faked action press, the map export), and the user's console file run
// at the end of the loading.
#include "PLP_PlayerViewTestSupport.h"

#include "PLCO_ControllerOptions.h"
#include "PLCO_Directory.h"
#include "PLCO_GameActions.h"
#include "PLCO_Map.h"
#include "PLCO_Profile.h"
#include "QC_Str.h"
#include "QI_Time.h"
#include "QR_Console.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
	class PLP_PlayerConsoleTest : public PLP_PlayerViewTest
	{
	protected:
		void SetUp() override
		{
			PLP_PlayerViewTest::SetUp();
			QR_Console::ourConsole = &myConsole;
			ASSERT_TRUE(QI_Time::Create());
			const char* documents = std::getenv("XDG_DOCUMENTS_DIR");
			myKeptDocuments = documents ? documents : "";
			myHadDocumentsFlag = documents != nullptr;
			ASSERT_EQ(setenv("XDG_DOCUMENTS_DIR", myDocuments.Path().c_str(), 1), 0);
		}
		void TearDown() override
		{
			myView.reset();
			if (myHadDocumentsFlag)
				(void)setenv("XDG_DOCUMENTS_DIR", myKeptDocuments.c_str(), 1);
			else
				(void)unsetenv("XDG_DOCUMENTS_DIR");
			QI_Time::Destroy();
			QR_Console::ourConsole = nullptr;
			PLP_PlayerViewTest::TearDown();
		}
		// Runs a line; what the console printed, joined.
		std::string Run(const std::string& aLine) { return PLP_RunConsoleLine(myConsole, aLine); }
		bool IsRegistered(const char* aName)
		{
			std::vector<const QR_ConsoleCommand*> commands;
			return myConsole.FindCommands(aName, commands) > 0;
		}

		QR_Console myConsole;
		TestTempFolder myDocuments;
		std::string myKeptDocuments;
		bool myHadDocumentsFlag = false;
	};
}

// Outside a network match the clock's commands answer as the table says and
// change the game clock; the extrapolation switches toggle.
TEST_F(PLP_PlayerConsoleTest, TheClockAndExtrapolationCommandsAnswerAndChangeTheirValues)
{
	(void)LoadView(false);
	struct Case
	{
		const char* myLine;
		const char* myReply;
	};
	const Case cases[] = {
		{ "Time.Scale", "time scale: 1.00" },
		{ "Time.Scale 2.5", "setting time scaler to 2.50." },
		{ "Time.Scale -3", "setting time scaler to 0.00." },
		{ "Time.ScaleIncr", "setting time scaler to 1.00" },
		{ "Time.ScaleIncr 0.5", "setting time scaler to 1.50" },
		{ "Time.ScaleIncr -2", "setting time scaler to 1.50" },
		{ "Time.ScaleDecr 4", "setting time scaler to 0.00" },
		{ "Time.ScaleRestore", "setting time scaler to 1.00" },
		{ "Time.FixedStep", "fixed time step: off" },
		{ "Time.FixedStep 50", "setting time step to 50.00 Hz." },
		{ "Time.FixedStep", "time step: 50.00 Hz" },
		{ "Time.FixedStep 0", "setting time step to 0.00 Hz." },
		{ "Time.FixedStep", "fixed time step: off" },
		{ "Network.Extrapolate", "Extrapolation Disabled" },
		{ "Network.Extrapolate", "Extrapolation Enabled" },
		{ "Network.EnableExtrapolationTweaks", "EnableExtrapolationTweaks Disabled" },
	};
	for (const Case& c : cases)
		EXPECT_EQ(Run(c.myLine), c.myReply) << c.myLine;
	EXPECT_FLOAT_EQ(QI_Time::GetInstance()->myTimeScale.load(), 1.0f);
	EXPECT_FALSE(myView->AreExtrapolationTweaksOn());
	(void)Run("Network.TimeBetweenUnitFrames 0.125");
	EXPECT_FLOAT_EQ(myView->GetTimeBetweenUnitFrames(), 0.125f);

	// The view takes its entries with it and leaves the clock unscaled.
	(void)Run("Time.Scale 3");
	myView.reset();
	EXPECT_FLOAT_EQ(QI_Time::GetInstance()->myTimeScale.load(), 1.0f);
	for (const char* name : { "Admin", "Time.Scale", "Network.Extrapolate" })
		EXPECT_FALSE(IsRegistered(name)) << name;
	EXPECT_EQ(myConsole.FindVariable("Network.TimeBetweenUnitFrames"), nullptr);
	// The developer commands stay, and find no view nor unit table.
	for (const char* name : { "WinGame", "UnitCount", "ExportMap", "QuickRecharge", "FakeActionPress" })
		EXPECT_TRUE(IsRegistered(name)) << name;
	EXPECT_EQ(Run("WinGame now"), "now");
	EXPECT_EQ(Run("UnitCount"), "");
}

// "FakeActionPress" presses the named action of the controller options in
// their next update; an unknown name presses nothing. Both answer nothing.
TEST_F(PLP_PlayerConsoleTest, AFakedActionPressIsPressedInTheControllersNextUpdate)
{
	PLCO_Profile profile(nullptr);
	PLCO_ControllerOptions& options = profile.GetControllerOptions();
	PLP_Player::SetProfile(&profile);
	(void)LoadView(false);
	const s32 pause = PLCO_GameActions::CAMERA_TO_LZ;
	const struct
	{
		const char* myLine;
		bool myPressedFlag;
	} cases[] = {
		{ "FakeActionPress CAMERA_TO_LZ", true },
		{ "FakeActionPress NO_SUCH_ACTION", false },
		{ "FakeActionPress", false },
	};
	for (const auto& entry : cases)
	{
		EXPECT_EQ(Run(entry.myLine), "") << entry.myLine;
		options.Update();
		EXPECT_EQ(options.IsPressed(pause), entry.myPressedFlag) << entry.myLine;
		// Pressed for one update only.
		options.Update();
		EXPECT_FALSE(options.IsPressed(pause)) << entry.myLine;
	}
	PLP_Player::SetProfile(nullptr);
	EXPECT_EQ(Run("FakeActionPress CAMERA_TO_LZ"), "");
	options.Update();
	EXPECT_FALSE(options.IsPressed(pause));
}

// "ExportMap" writes the map's height grid as an 8-bit picture "client.tga"
// (the upper byte of every height) and its craters' list "client.txt" into
// the user folder, and answers with its argument.
TEST_F(PLP_PlayerConsoleTest, TheMapExportWritesTheHeightGridIntoTheUserFolder)
{
	(void)LoadView(false);
	const PLCO_Map* map = PLCO_Map::GetInstance();
	ASSERT_NE(map, nullptr);
	EXPECT_EQ(Run("ExportMap"), "");
	QC_Str<char> picture;
	ASSERT_TRUE(PLCO_Directory::GetDocumentsPath(picture, nullptr));
	const std::string folder = std::string(picture.GetText()) + "/";
	std::ifstream in(folder + "client.tga", std::ios::binary);
	ASSERT_TRUE(in.good());
	const std::vector<u8> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	// The picture's header, read as the TGA format lays it out: an 8-bit
	// picture of the grid's size, each pixel a height's upper byte.
	ASSERT_GE(bytes.size(), 18u);
	const u32 idLength = bytes[0];
	const u32 width = bytes[12] | (u32(bytes[13]) << 8);
	const u32 height = bytes[14] | (u32(bytes[15]) << 8);
	EXPECT_EQ(bytes[16], 8);
	EXPECT_EQ(width, u32(map->GetWidth()));
	EXPECT_EQ(height, u32(map->GetHeight()));
	ASSERT_GE(bytes.size(), 18u + idLength + width * height);
	const bool topDownFlag = (bytes[17] & 0x20) != 0;
	const u16* grid = map->GetHeightMap();
	for (const u32 cell : { 0u, width * height / 2 + 7, width * height - 1 })
	{
		const u32 row = cell / width;
		const u32 fileRow = topDownFlag ? row : height - 1 - row;
		EXPECT_EQ(bytes[18 + idLength + fileRow * width + cell % width], u8(grid[cell] >> 8)) << cell;
	}
	EXPECT_TRUE(std::filesystem::exists(folder + "client.txt"));
	EXPECT_EQ(Run("ExportMap again"), "again");
}

// A network match keeps the clock's commands out and gets the LAN name
// unless the player has an online account.
TEST_F(PLP_PlayerConsoleTest, ANetworkMatchHasNoClockCommandsAndANameOnlyWithoutAnOnlineAccount)
{
	(void)LoadView(true);
	for (const char* name : { "Time.Scale", "Time.ScaleIncr", "Time.ScaleDecr", "Time.ScaleRestore", "Time.FixedStep" })
		EXPECT_FALSE(IsRegistered(name)) << name;
	for (const char* name : { "Admin", "Network.Extrapolate", "Network.EnableExtrapolationTweaks", "Name", "QuickRecharge" })
		EXPECT_TRUE(IsRegistered(name)) << name;
	myView.reset();
	EXPECT_FALSE(IsRegistered("Name"));
}

// The user's console file runs at the end of the loading, line by line,
// without empty lines and comments.
TEST_F(PLP_PlayerConsoleTest, TheUsersConsoleFileRunsItsLinesWhenTheViewHasLoaded)
{
	QC_Str<char> path;
	ASSERT_NE(PLCO_Directory::GetDocumentsFilePath(path, "tvnautoexec.txt"), nullptr);
	TestTempFolder::Write(path.GetText(),
		"// the clock for the recording\n"
		"Time.Scale 2\n"
		"\n"
		"; not this one\n"
		"   Time.FixedStep 25   \t\r\n"
		"NoSuchCommand\n"
		"Network.Extrapolate\n"
		"admin hunter2\n");
	(void)LoadView(false);
	// The administrator's password is never echoed to the log.
	EXPECT_FALSE(myLog.Contains("hunter2")) << myLog.Joined();
	EXPECT_TRUE(myLog.Contains("Time.Scale 2")) << myLog.Joined();
	EXPECT_FLOAT_EQ(QI_Time::GetInstance()->myTimeScale.load(), 2.0f);
	EXPECT_FLOAT_EQ(QI_Time::GetInstance()->myMinFrameTime.load(), 0.04f);
	EXPECT_FALSE(myView->IsExtrapolating());
}
