// The application object on a small data root, headless: a working folder
// with the user folders inside it, a data root of the right name whose
// members the test gives (with their types), and the headless device.
#pragma once

#include "Ice.h"
#include "PLCO_Directory.h"
#include "PL_App.h"
#include "PL_AppThread2.h"
#include "QC_CommandLine.h"
#include "QR_Render.h"
#include "TVN_PCWindow.h"
#include "TVN_StartupCode.h"
#include "ZadivToIce.h"

#include "LogCapture.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

class AppDataRootFixture : public ::testing::Test
{
protected:
	// The root's members: "TEXT name" lines of its class, and "name value"
	// lines of the root (myCampaignFile is always there).
	void MakeRoot(const std::string& someTypes, const std::string& someMembers)
	{
		myOldFolder = std::filesystem::current_path();
		std::filesystem::current_path(myFolder.Path());
		const char* previous = std::getenv("XDG_DOCUMENTS_DIR");
		myHadDocumentsFlag = previous != nullptr;
		mySavedDocuments = previous ? previous : "";
		setenv("XDG_DOCUMENTS_DIR", myFolder.Path().c_str(), 1);
		PLCO_Directory::SetProductNames();
		ZadivToIce::Install();
		// The renderer reads its surfaces from the data folder.
		std::filesystem::create_symlink(std::filesystem::path(TVN_TEST_DIR) / "../../../data/surfaces", "surfaces");
		std::ofstream("types.zadiv") << "CLASS FixtureData\n{\n\tTEXT myCampaignFile\n" << someTypes << "}\n";
		std::ofstream("root.zadiv") << "INCLUDE types.zadiv\nFixtureData TvnData\n{\n\tmyCampaignFile campaigns.ice\n"
									<< someMembers << "}\n";
		myFile = Ice::Create("root.ice");
		ASSERT_NE(nullptr, myFile) << myLog.Joined();
		myRoot = Ice::GetMember(myFile, "TvnData", Ice::FAIL_LOG);
		ASSERT_NE(nullptr, myRoot);
		ResetWindowState_PC();
		GetWindowState_PC().myHeadlessFlag = true;
		TVN_StartupCode::Set(0);
	}
	void TearDown() override
	{
		PL_App::Destroy();
		QR_Render::DestroyRenderer();
		PL_AppThread2::ourRefuseStartFlag = false;
		QC_CommandLine::Destroy();
		ResetWindowState_PC();
		Ice::DeleteOwned(&myFile);
		ZadivToIce::Uninstall();
		if (myHadDocumentsFlag)
			setenv("XDG_DOCUMENTS_DIR", mySavedDocuments.c_str(), 1);
		else
			unsetenv("XDG_DOCUMENTS_DIR");
		std::error_code ignored;
		if (!myOldFolder.empty())
			std::filesystem::current_path(myOldFolder, ignored);
	}

	TestTempFolder myFolder;
	LogCapture myLog;
	std::filesystem::path myOldFolder;
	std::string mySavedDocuments;
	bool myHadDocumentsFlag = false;
	Ice* myFile = nullptr;
	const Ice* myRoot = nullptr;
};
