// The launcher tests' fixture: a folder made current with the launcher's
// pictures (written by tools/fixtures/make_launcher_fixtures.py), its data
// types, and a "directory.ice" and service data file compiled from sources
// the test gives; HOME and the documents folder point into it. A local HTTP
// server (QN_Test::HttpServer) serves the fixtures' "www" folder for
// the suite.
#pragma once

#include "TVN_Launcher.h"
#include "TVN_LauncherFetcher.h"
#include "TVN_LauncherText.h"

#include "QN_TestSupport.h"
#include "TestTempFolder.h"

#include "PLCO_Directory.h"
#include "QC_CommandLine.h"
#include "QC_Image.h"
#include "QC_ImageFactory.h"
#include "QN_NetRequester.h"
#include "ZadivToIce.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// What the service data file and the directory hold; the defaults are a
// complete launcher served by the suite's server.
struct TVN_LauncherFixtureData
{
	std::string myWebHost = "127.0.0.1";
	std::string myLogo = "logo.tga";
	std::string myNews = "news.txt";
	// Empty: the suite's server; otherwise the whole address base.
	std::string myServer;
	std::string myForumLink = "https://forum.example.org/%s/?sa=%d";
	std::string mySupportLink = "http://support.example.org/help_%s.html";
	std::string myBannerLink = "https://www.example.org/banner/%s";
	std::string myLanguageCode = "en";
	std::string myBackgroundSA = "background.tga";
	bool myOfflineFlag = true;
};

class TVN_LauncherTestBase : public testing::Test
{
protected:
	static void SetUpTestSuite()
	{
		ourServer = new QN_Test::HttpServer;
		ourServerFlag = ourServer->Start(std::string(TVN_LAUNCHER_FIXTURES) + "/www");
		ourPort = ourServer->GetPort();
	}
	static void TearDownTestSuite()
	{
		delete ourServer;
		ourServer = nullptr;
	}

	void SetUp() override
	{
		myPrevious = std::filesystem::current_path();
		std::filesystem::current_path(myFolder.Path());
		std::filesystem::create_directories("types");
		// The launcher's types and the online texts' they include.
		std::filesystem::copy_file(TVN_SOURCE_DIR "/data/types/launcher.zadiv", "types/launcher.zadiv");
		std::filesystem::copy_file(TVN_SOURCE_DIR "/data/types/onlinetext.zadiv", "types/onlinetext.zadiv");
		for (const char* picture : {"background.tga", "big_normal.tga", "big_focused.tga", "small_normal.tga",
				 "small_focused.tga", "small_disabled.tga", "close_normal.tga", "close_focused.tga"})
			std::filesystem::copy_file(std::string(TVN_LAUNCHER_FIXTURES) + "/" + picture, picture);
		myHome = myFolder.Path() + "/home";
		std::filesystem::create_directories(myHome);
		setenv("HOME", myHome.c_str(), 1);
		setenv("XDG_DOCUMENTS_DIR", (myHome + "/Documents").c_str(), 1);
		setenv("XDG_CONFIG_HOME", (myHome + "/.config").c_str(), 1);
		QC_CommandLine::Destroy();
		PLCO_Directory::SetProductNames();
		TVN_Launcher::ourStartCommand = [this](const std::vector<std::string>& aCommand) {
			myCommands.push_back(aCommand);
			return true;
		};
	}
	void TearDown() override
	{
		TVN_Launcher::ourStartCommand = nullptr;
		TVN_Launcher::ourShowDialog = nullptr;
		TVN_Launcher::VornholdFetcher::ourResolve = nullptr;
		QN_NetRequester::SetLimits(QN_NetRequester::Limits());
		QC_CommandLine::Destroy();
		std::filesystem::current_path(myPrevious);
	}

	// The process's switches become aText's.
	static bool SetCommandLine(const char* aText)
	{
		QC_CommandLine::Destroy();
		return QC_CommandLine::Parse(aText);
	}

	std::string Address(const std::string& aFile, const TVN_LauncherFixtureData& aData) const
	{
		const std::string server
			= aData.myServer.empty() ? "http://127.0.0.1:" + std::to_string(ourPort) : aData.myServer;
		return server + "/" + aFile;
	}

	// Writes and compiles "directory.ice" and "vornholdtext.ice".
	void WriteData(const TVN_LauncherFixtureData& aData)
	{
		// The game data's class: a types file of its own (the compiler takes
		// classes from included files only).
		TestTempFolder::Write("types/launchergame.zadiv",
			"INCLUDE types/launcher.zadiv\n"
			"CLASS LauncherGameData\n{\n\tLauncherData myLauncherData\n\tVornholdInfo myVornholdInfo\n}\n");
		std::string directory = "INCLUDE types/launchergame.zadiv\n"
								"LauncherGameData TvnData\n{\n\tmyLauncherData\n\t{\n"
								"\t\tmyBackground background.tga\n"
								"\t\tmyBackgroundSA "
			+ aData.myBackgroundSA
			+ "\n"
			  "\t\tmyButtonSmall_Normal small_normal.tga\n"
								"\t\tmyButtonSmall_Focused small_focused.tga\n"
								"\t\tmyButtonSmall_Disabled small_disabled.tga\n"
								"\t\tmyButtonBig_Normal big_normal.tga\n"
								"\t\tmyButtonBig_Focused big_focused.tga\n"
								"\t\tmyCloseButton_Normal close_normal.tga\n"
								"\t\tmyCloseButton_Focused close_focused.tga\n"
								"\t\tmyNewsHeader \"Vornhold News\"\n";
		if (aData.myOfflineFlag)
			directory += "\t\tmyNewsOffline \"The news could not be reached.\"\n";
		directory += "\t\tmyDownloadingNews \"Downloading the news...\"\n"
					 "\t\tmyStartGame \"Start Game\"\n"
					 "\t\tmySupport \"Support\"\n"
					 "\t\tmyVisitForums \"Visit Forums\"\n"
					 "\t\tmyForumLink \""
			+ aData.myForumLink + "\"\n\t\tmySupportLink \"" + aData.mySupportLink + "\"\n\t\tmyBannerLink \""
			+ aData.myBannerLink + "\"\n\t}\n\tmyVornholdInfo\n\t{\n\t\tmyLanguageCode \"" + aData.myLanguageCode
			+ "\"\n\t\tmyVornholdTextFile vornholdtext.ice\n\t}\n}\n";
		TestTempFolder::Write("directory.zadiv", directory);
		ASSERT_TRUE(ZadivToIce::Priv_ConvertZadivToIce("directory.zadiv", "directory.ice"));

		const std::string text = "INCLUDE types/launcher.zadiv\nVornholdText myVornholdText\n{\n\tmyConnect\n\t{\n"
								 "\t\twebHost \""
			+ aData.myWebHost + "\"\n\t\tbuttonImageURL \"" + Address(aData.myLogo, aData) + "\"\n\t\tnewsDiaUrl \""
			+ Address(aData.myNews, aData) + "\"\n\t}\n}\n";
		TestTempFolder::Write("vornholdtext.zadiv", text);
		ASSERT_TRUE(ZadivToIce::Priv_ConvertZadivToIce("vornholdtext.zadiv", "vornholdtext.ice"));
	}

	// Ticks until the timer stops (bounded).
	bool TickUntilStopped(TVN_Launcher& aLauncher)
	{
		return QN_Test::WaitFor([&] { return !aLauncher.TimerProc(); }, 20000);
	}

	// Writes the canvas as "<name>.bmp" into TVN_GOLDEN_FOLDER when it is set
	// (check_golden_images.py compares it with its golden PNG).
	static void SaveForGolden(const QC_Image& aCanvas, const std::string& aName)
	{
		const char* folder = std::getenv("TVN_GOLDEN_FOLDER");
		if (!folder || !folder[0])
			return;
		const u32 rowBytes = (u32(aCanvas.myWidth) * 3 + 3) & ~3u;
		const u32 dataBytes = rowBytes * u32(aCanvas.myHeight);
		std::vector<u8> file(54 + dataBytes, 0);
		const auto put32 = [&](size_t anAt, u32 aValue) {
			for (s32 i = 0; i < 4; ++i)
				file[anAt + size_t(i)] = u8(aValue >> (8 * i));
		};
		file[0] = 'B';
		file[1] = 'M';
		put32(2, u32(file.size()));
		put32(10, 54);
		put32(14, 40);
		put32(18, u32(aCanvas.myWidth));
		put32(22, u32(aCanvas.myHeight));
		file[26] = 1;
		file[28] = 24;
		put32(34, dataBytes);
		for (s32 y = 0; y < aCanvas.myHeight; ++y)
			for (s32 x = 0; x < aCanvas.myWidth; ++x)
			{
				const u8* pixel = aCanvas.myData + (size_t(y) * size_t(aCanvas.myWidth) + size_t(x)) * 3;
				u8* to = file.data() + 54 + size_t(aCanvas.myHeight - 1 - y) * rowBytes + size_t(x) * 3;
				to[0] = pixel[2];
				to[1] = pixel[1];
				to[2] = pixel[0];
			}
		std::ofstream(std::string(folder) + "/" + aName + ".bmp", std::ios::binary)
			.write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
	}

	static void Pixel(const QC_Image& anImage, s32 aX, s32 aY, u8* aRgbOut)
	{
		u8 rgba[4];
		anImage.GetPixelRGBA(aX, aY, rgba);
		aRgbOut[0] = rgba[0];
		aRgbOut[1] = rgba[1];
		aRgbOut[2] = rgba[2];
	}

	TestTempFolder myFolder;
	std::filesystem::path myPrevious;
	std::string myHome;
	std::vector<std::vector<std::string>> myCommands;
	static u16 ourPort;
	static QN_Test::HttpServer* ourServer;
	static bool ourServerFlag;
};

inline u16 TVN_LauncherTestBase::ourPort = 0;
inline QN_Test::HttpServer* TVN_LauncherTestBase::ourServer = nullptr;
inline bool TVN_LauncherTestBase::ourServerFlag = false;
