// PL_AppDemoDataFixture: the application object's tests on a copy of the
// demo data (the repository's data/) as the working folder, with the user
// folders inside the temporary folder, the headless device, and the data
// root "TvnData" of its "directory.ice". Start creates the application with
// the given options; TearDown destroys it and what it leaves behind. A test
// that needs more of the root than the demo gives adds it to the copy
// (AddToRoot) before Start.
#pragma once

#include "Ice.h"
#include "PLCO_Campaign.h"
#include "PLCO_DemoSources.h"
#include "PLCO_Directory.h"
#include "PLCO_ProfileManager.h"
#include "PLCO_OptionList.h"
#include "PL_App.h"
#include "PL_AppThread2.h"
#include "PL_ScriptedPlayMode.h"
#include "PL_PlayState.h"
#include "QC_CommandLine.h"
#include "QG_GuiDrawer.h"
#include "QR_Render.h"
#include "QS2_Engine.h"
#include "QS2_Utility.h"
#include "TVN_PCWindow.h"
#include "TVN_StartupCode.h"
#include "ZadivToIce.h"

#include "LogCapture.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// A copy of the demo data as the working folder (PLCO_DemoSources.h), the
// user folders inside it, the headless device, and the data root "TvnData"
// of its "directory.ice".
class PL_AppDemoDataFixture : public ::testing::Test
{
protected:
	void SetUp() override
	{
		myOldFolder = std::filesystem::current_path();
		PLCO_CopyDemoSources(myFolder.File("data"));
		std::filesystem::current_path(myFolder.File("data"));
		const char* previous = std::getenv("XDG_DOCUMENTS_DIR");
		myHadDocumentsFlag = previous != nullptr;
		mySavedDocuments = previous ? previous : "";
		setenv("XDG_DOCUMENTS_DIR", myFolder.Path().c_str(), 1);
		PLCO_Directory::SetProductNames();
		ZadivToIce::Install();
		QC_CommandLine::Destroy();
		LoadRoot("directory.ice");
		ResetWindowState_PC();
		GetWindowState_PC().myHeadlessFlag = true;
		TVN_StartupCode::Set(0);
		// The matches the tests start are scripted.
		PL_PlayState::ourModeMaker = &PL_ScriptedPlayMode::CreateForPlayType;
	}
	void TearDown() override
	{
		PL_App::Destroy();
		PL_PlayState::ourModeMaker = nullptr;
		PL_App::ourClock = nullptr;
		QG_GuiDrawer::Destroy();
		QR_Render::DestroyRenderer();
		// The sound engine the application made goes as the program's
		// shutdown lets it go: left running, the next test's engine would be
		// this one, with the options' volumes and the sounds still playing.
		QS2_Utility::DestroyAll();
		QS2_Engine::Shutdown();
		PL_AppThread2::ourRefuseStartFlag = false;
		PLCO_OptionList::ourRefuseCreateFlag = false;
		QC_CommandLine::Destroy();
		ResetWindowState_PC();
		Ice::DeleteOwned(&myFile);
		ZadivToIce::Uninstall();
		if (myHadDocumentsFlag)
			setenv("XDG_DOCUMENTS_DIR", mySavedDocuments.c_str(), 1);
		else
			unsetenv("XDG_DOCUMENTS_DIR");
		std::error_code ignored;
		std::filesystem::current_path(myOldFolder, ignored);
		PLCO_CheckDemoCopy(myFolder.File("data"));
	}

	void LoadRoot(const char* aFile)
	{
		Ice::DeleteOwned(&myFile);
		myFile = Ice::Create(aFile);
		ASSERT_NE(nullptr, myFile) << myLog.Joined();
		myRoot = Ice::GetMember(myFile, "TvnData", Ice::FAIL_LOG);
		ASSERT_NE(nullptr, myRoot);
	}
	// Adds members to the copy's data root and compiles it again: aTypeLines
	// ("\tTEXT myName\n") to the root's class "GameData" in
	// "types/playstate.zadiv", aMemberLines ("\tmyName value\n") to the root
	// "GameData TvnData" in "directory.zadiv".
	void AddToRoot(const char* aTypeLines, const char* aMemberLines)
	{
		ASSERT_NO_FATAL_FAILURE(InsertAfter("types/playstate.zadiv", "CLASS GameData\n{\n", aTypeLines));
		ASSERT_NO_FATAL_FAILURE(InsertAfter("directory.zadiv", "GameData TvnData\n{\n", aMemberLines));
		// Compiled again even within the second of the last compilation.
		std::filesystem::remove("directory.ice");
		LoadRoot("directory.ice");
	}
	static void InsertAfter(const char* aFile, const char* anOpening, const char* aLines)
	{
		std::stringstream text;
		text << std::ifstream(aFile).rdbuf();
		std::string source = text.str();
		const size_t at = source.find(anOpening);
		ASSERT_NE(std::string::npos, at) << aFile << " has no " << anOpening;
		source.insert(at + std::strlen(anOpening), aLines);
		std::ofstream(aFile) << source;
	}

	// The options, then the application on the root. "map cove" (a map of
	// no campaign) when no options are given: a start whose first state
	// needs none of the app states to exist.
	PL_App* Start(const char* anOptions = "tvn -map cove")
	{
		QC_CommandLine::Destroy();
		EXPECT_TRUE(QC_CommandLine::Parse(anOptions));
		return PL_App::Create(myRoot, nullptr);
	}
	// A started application whose first frames run with no event.
	PL_App* StartForFrames()
	{
		PL_App* app = Start();
		EXPECT_TRUE(app && app->IsInitialised()) << myLog.Joined();
		if (app)
			app->GetNavigator().SetEvent(EVENT_OK);
		return app;
	}

#ifdef TVN_CAMPAIGN_FIXTURES
	// Loads the campaign fixtures' list into aProfile (it names its maps
	// relative to its folder), makes its first campaign current under the
	// campaign name "Commander" and starts it afresh; null when that fails.
	static PLCO_Campaign* LoadCampaignFixtures(PLCO_ProfileManager& aProfile)
	{
		const std::filesystem::path working = std::filesystem::current_path();
		std::filesystem::current_path(TVN_CAMPAIGN_FIXTURES);
		const bool loadedFlag = aProfile.PLCO_Profile::LoadCampaigns("campaigns.ice");
		std::filesystem::current_path(working);
		if (!loadedFlag || !aProfile.SetCurrentCampaign(0))
			return nullptr;
		aProfile.SetCampaignName(u"Commander");
		PLCO_Campaign* campaign = aProfile.GetCurrentCampaign();
		if (campaign)
			campaign->Reset();
		return campaign;
	}
#endif

	TestTempFolder myFolder;
	LogCapture myLog;
	std::filesystem::path myOldFolder;
	std::string mySavedDocuments;
	bool myHadDocumentsFlag = false;
	Ice* myFile = nullptr;
	const Ice* myRoot = nullptr;
};

