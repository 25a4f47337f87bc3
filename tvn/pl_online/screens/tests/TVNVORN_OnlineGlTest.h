// The online screens' GL tests' fixture (headless, llvmpipe): OpenStage
// copies the demo's data into a temporary folder that becomes the working
// folder and makes over it the image factory, the data directory, the
// renderer owner (CreateGlEngine), the GUI drawer on the demo skin and a
// manager with the demo's GUI files aGuiFiles loaded; LoadTexts reads the
// online texts the data root names. Both go in ASSERT_NO_FATAL_FAILURE.
// CloseStage takes it all down in the reverse order and goes back to the
// old working folder; the test first destroys what it made over the manager
// (handlers, the session, the messaging service). Drawn draws the manager's
// GUIs and hands back the frame, kept as aGoldenName's picture when
// TVN_GOLDEN_FOLDER is set; Lit counts its pixels that are not black.
#pragma once

#include "PL3D_RenderFrameFixture.h"

#include "Ice.h"
#include "PLCO_DataDirectory.h"
#include "PLCO_DemoSources.h"
#include "QC_ImageFactory.h"
#include "QG_Factory.h"
#include "QG_Manager.h"

#include "LogCapture.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

class TVNVORN_OnlineGlTest : public ::testing::Test
{
protected:
	void OpenStage(std::initializer_list<const char*> aGuiFiles)
	{
		myOldFolder = std::filesystem::current_path();
		PLCO_CopyDemoSources(myFolder.Path());
		std::filesystem::current_path(myFolder.Path());
		ASSERT_TRUE(QC_ImageFactory::Create());
		myDirectory = PLCO_DataDirectory::GetInstance();
		ASSERT_NE(nullptr, myDirectory) << myLog.Joined();
		ASSERT_NO_FATAL_FAILURE(CreateGlEngine(myOptions, myHome)) << myLog.Joined();
		QG_GuiDrawer::SetInstance(nullptr);
		ASSERT_NE(nullptr, QG_GuiDrawer::Create("gui/skins/demo.ice")) << myLog.Joined();
		myFactory.RegisterDefaultKinds();
		myManager = std::make_unique<QG_Manager>(myFactory);
		for (const char* file : aGuiFiles)
			ASSERT_TRUE(myManager->LoadScript(file, false)) << file << myLog.Joined();
	}
	void LoadTexts()
	{
		myInfo = Ice::GetMember(myDirectory->GetDataRoot(), "myVornholdInfo", Ice::FAIL_LOG);
		const char* file = Ice::GetMemberValue(myInfo, "myVornholdTextFile", Ice::FAIL_LOG);
		ASSERT_NE(file, nullptr);
		myTextFile = Ice::Create(file);
		myTexts = Ice::GetMember(myTextFile, "myVornholdText", Ice::FAIL_LOG);
		ASSERT_NE(myTexts, nullptr) << myLog.Joined();
	}
	void CloseStage()
	{
		Ice::DeleteOwned(&myTextFile);
		myManager.reset();
		QG_GuiDrawer::Destroy();
		DestroyGlEngine();
		PLCO_DataDirectory::Destroy();
		QC_ImageFactory::Destroy();
		std::filesystem::current_path(myOldFolder);
	}
	std::vector<u32> Drawn(const char* aGoldenName)
	{
		myManager->Draw();
		return PL3D_RenderFrameTest::DrawFrameOf(*PL3D_Render::GetInstance(), aGoldenName, myLog);
	}
	static s32 Lit(const std::vector<u32>& aFrame)
	{
		s32 lit = 0;
		for (const u32 pixel : aFrame)
			lit += (pixel & 0xFFFFFF) != 0 ? 1 : 0;
		return lit;
	}

	LogCapture myLog;
	TestTempFolder myFolder;
	TestTempFolder myHome;
	std::filesystem::path myOldFolder;
	PLCO_GameOptions myOptions;
	QG_Factory myFactory;
	std::unique_ptr<QG_Manager> myManager;
	PLCO_DataDirectory* myDirectory = nullptr;
	Ice* myTextFile = nullptr;
	const Ice* myInfo = nullptr;
	const Ice* myTexts = nullptr;
};

// An environment variable set for a test; Restore puts back its old value,
// or takes it away again when it had none (or an empty one).
class TVNVORN_SavedEnv
{
public:
	void Set(const char* aName, const std::string& aValue)
	{
		myName = aName;
		const char* old = std::getenv(aName);
		myOld = old ? old : "";
		setenv(aName, aValue.c_str(), 1);
	}
	void Restore() const
	{
		if (myName.empty())
			return;
		if (myOld.empty())
			unsetenv(myName.c_str());
		else
			setenv(myName.c_str(), myOld.c_str(), 1);
	}

private:
	std::string myName;
	std::string myOld;
};
