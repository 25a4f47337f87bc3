// The messages' tests: a fresh working folder into which a test writes its
// Zadiv data, compiled to ".ice" on the way (Ice::Create("x.ice") reads
// "x.zadiv"), and the owner of a data root read from it.
#pragma once

#include "Ice.h"
#include "TestTempFolder.h"
#include "ZadivToIce.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

class TVNP_MessagesDataFolder
{
public:
	TVNP_MessagesDataFolder()
	{
		myOldFolder = std::filesystem::current_path();
		std::filesystem::current_path(myFolder.Path());
		ZadivToIce::Install();
	}
	~TVNP_MessagesDataFolder()
	{
		ZadivToIce::Uninstall();
		std::error_code ignored;
		std::filesystem::current_path(myOldFolder, ignored);
	}
	TVNP_MessagesDataFolder(const TVNP_MessagesDataFolder&) = delete;
	TVNP_MessagesDataFolder& operator=(const TVNP_MessagesDataFolder&) = delete;

	static void Write(const std::string& aName, const std::string& aText) { std::ofstream(aName, std::ios::binary) << aText; }
	// aText written as "<aName>.zadiv" and read back; null when it does not
	// compile.
	static std::unique_ptr<Ice, void (*)(Ice*)> Read(const std::string& aName, const std::string& aText)
	{
		Write(aName + ".zadiv", aText);
		return std::unique_ptr<Ice, void (*)(Ice*)>(Ice::Create((aName + ".ice").c_str()), &Ice::Delete);
	}

private:
	TestTempFolder myFolder;
	std::filesystem::path myOldFolder;
};

#include "PLCO_PersistenceManager.h"
#include "PLCO_PersistentStateDump.h"
#include "PLP_ViewWidgets.h"
#include "QC_Hash.h"
#include "QF_File.h"
#include "QG_Factory.h"
#include "QG_Gui.h"
#include "QG_GuiDrawer.h"
#include "QG_Manager.h"
#include "QG_TextLabel.h"
#include "QC_ImageFactory.h"
#include "QC_StrConvert.h"
#include "QR_RecordingRender.h"

#include <gtest/gtest.h>

#include "PLCO_DemoSources.h"

// A suite over a copy of the demo data of its own, the working folder in it
// and Zadiv sources compiling as they load.
class TVNP_MessagesDemoTest : public testing::Test
{
public:
	static void SetUpTestSuite()
	{
		ourFolder = std::make_unique<TestTempFolder>();
		ourPreviousFolder = std::filesystem::current_path();
		PLCO_CopyDemoSources(ourFolder->Path() + "/data");
		std::filesystem::current_path(ourFolder->Path() + "/data");
		ZadivToIce::Install();
	}
	static void TearDownTestSuite()
	{
		ZadivToIce::Uninstall();
		std::error_code ignored;
		std::filesystem::current_path(ourPreviousFolder, ignored);
		if (ourFolder)
			PLCO_CheckDemoCopy(ourFolder->Path() + "/data");
		ourFolder.reset();
	}

private:
	static inline std::unique_ptr<TestTempFolder> ourFolder;
	static inline std::filesystem::path ourPreviousFolder;
};

// The state dump's lines of the persistent types whose names start with
// aPrefix followed by a space or "::".
inline std::vector<std::string> TVNP_DumpLinesOf(const std::string& aPrefix)
{
	std::vector<std::string> kept;
	for (const std::string& line : PLCO_PersistentStateDump::Lines())
		if (line.rfind(aPrefix + " ", 0) == 0 || line.rfind(aPrefix + "::", 0) == 0)
			kept.push_back(line);
	return kept;
}

// The demo's in-game GUIs ("gui/ingameslim.ice") in a GUI manager of their
// own, and a save game written and read back through the persistence
// manager.
class TVNP_MessagesGuis
{
public:
	explicit TVNP_MessagesGuis(const char* aGuiFile = "gui/ingameslim.ice")
	{
		// A test that has a renderer keeps it (GUIs made and dropped in the
		// reverse order).
		myPreviousRenderer = QR_Render::ourRenderer;
		if (!myPreviousRenderer)
			QR_Render::ourRenderer = &myRender;
		(void)QC_ImageFactory::Create();
		myFactory.RegisterDefaultKinds();
		PLP_RegisterViewWidgets(myFactory);
		myManager = std::make_unique<QG_Manager>(myFactory);
		// The file's skin makes the process's GUI drawer unless one is there.
		myOwnDrawerFlag = QG_GuiDrawer::GetInstance() == nullptr;
		myLoadedFlag = myManager->LoadScript(aGuiFile, false);
	}
	~TVNP_MessagesGuis()
	{
		myManager.reset();
		// A drawer left behind would keep its textures listed for the next
		// test's renderer to reload, from a data folder that is gone.
		if (myOwnDrawerFlag)
			QG_GuiDrawer::Destroy();
		if (QR_Render::ourRenderer == &myRender)
			QR_Render::ourRenderer = myPreviousRenderer;
	}
	TVNP_MessagesGuis(const TVNP_MessagesGuis&) = delete;
	TVNP_MessagesGuis& operator=(const TVNP_MessagesGuis&) = delete;
	bool IsLoaded() const { return myLoadedFlag; }
	QG_Manager* GetManager() { return myManager.get(); }
	bool IsActive(const char* aGui) { return myManager->FindActiveGui(s32(QC_HashString(aGui))); }
	bool Activate(const char* aGui) { return myManager->ActivateGui(s32(QC_HashString(aGui)), 0); }
	QG_Gui* GetGui(const char* aGui) { return myManager->GetGuiById(s32(QC_HashString(aGui))); }
	QG_Widget* Widget(const char* aGui, const char* aWidget)
	{
		QG_Gui* gui = GetGui(aGui);
		return gui ? gui->GetBaseWidget(aWidget, true) : nullptr;
	}
	// A text label's text, narrowed ("" for no label or no text).
	std::string Label(const char* aGui, const char* aWidget)
	{
		auto* label = dynamic_cast<QG_TextLabel*>(Widget(aGui, aWidget));
		if (!label || !label->GetText())
			return "";
		QC_Str<char> narrow;
		QC_WideToUtf8(narrow, label->GetText());
		return narrow.GetText() ? narrow.GetText() : "";
	}

	// Saves every persistent object into aPath, then runs aDrop (which
	// deletes the saved objects) and starts the load: the caller makes the
	// objects anew and finishes it (PLCO_PersistenceManager::FinishLoad).
	template <typename D>
	static void SaveAndStartLoad(const std::string& aPath, D aDrop)
	{
		{
			QF_File file;
			ASSERT_TRUE(file.Open(aPath.c_str(), QF_File::MODE_WRITE));
			ASSERT_TRUE(PLCO_PersistenceManager::Save(aPath.c_str(), file));
			ASSERT_TRUE(file.Close());
		}
		aDrop();
		QF_File file;
		ASSERT_TRUE(file.Open(aPath.c_str(), QF_File::MODE_READ));
		ASSERT_TRUE(PLCO_PersistenceManager::StartLoad(aPath.c_str(), file));
		file.Close();
	}

private:
	QR_RecordingRender myRender;
	QR_Render* myPreviousRenderer = nullptr;
	QG_Factory myFactory;
	std::unique_ptr<QG_Manager> myManager;
	bool myLoadedFlag = false;
	bool myOwnDrawerFlag = false;
};
