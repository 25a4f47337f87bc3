// Shared by the campaign and replay screen tests: a copy of the demo data as
// the working folder, the user folders (profile, save games, replays) inside
// the test's temporary folder, the GUI manager with the compiled front-end
// GUIs, the game text and data root, a profile with the demo campaigns, the
// save-game manager, the question dialog and the front-end context over
// them. The frame clock is the test's: Step advances it.
#pragma once

#include "Ice.h"
#include "PLCO_DemoSources.h"
#include "PLCO_Directory.h"
#include "PLCO_ProfileManager.h"
#include "PL_AppStateNavigator.h"
#include "PL_FrontEndContext.h"
#include "PL_FrontEndWidgets.h"
#include "PL_ScreenSwitch.h"
#include "QC_Hash.h"
#include "QC_ImageFactory.h"
#include "QG_Event.h"
#include "QG_Factory.h"
#include "QG_Gui.h"
#include "QG_GuiDrawer.h"
#include "QG_Manager.h"
#include "QI_Time.h"
#include "QR_RecordingRender.h"
#include "QR_Render.h"
#include "TVNO_GameSetup.h"
#include "TVNO_SaveGameManager.h"
#include "TVNVORN_GenericQuestion.h"
#include "ZadivToIce.h"

#include "LogCapture.h"
#include "ScopedVariable.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace PL_CampaignScreenTest
{
	// Year, month, day, hour, minute and second. The variable is inline, so all test sources share
	// one copy, and a date changed by a test stays changed for later tests in the same process.
	inline s32 ourDate[6] = {2007, 9, 18, 14, 5, 9};
	// Stands in for the local clock of the save-game manager. The caller must supply room for six
	// values.
	inline void ReadDate(s32* aDateOut)
	{
		for (s32 i = 0; i < 6; ++i)
			aDateOut[i] = ourDate[i];
	}

	// Builds the whole environment anew for each test. A derived fixture that overrides SetUp must
	// call this one first, since the members are filled here and not in a constructor.
	class Fixture : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			// Kept so that TearDown can return to it; the working folder belongs to the whole
			// process.
			myOldFolder = std::filesystem::current_path();
			PLCO_CopyDemoSources(myFolder.File("data"));
			// The relative names used below, such as "gametext.ice" and "gui/frontend.ice",
			// resolve inside the copy from here on.
			std::filesystem::current_path(myFolder.File("data"));
			std::filesystem::create_directories(myFolder.File("home"));
			// Both variables are set before the save manager asks for its directory, which keeps
			// the user's own folders out of the test.
			myHome.Set(myFolder.File("home").c_str());
			myDocuments.Set(myFolder.Path().c_str());
			PLCO_Directory::SetProductNames();
			ZadivToIce::Install();
			QR_Render::ourRenderer = &myRender;
			ASSERT_TRUE(QC_ImageFactory::Create());
			mySavedTime = QI_Time::ourCurrentTime.load();
			// A fixed start makes times predictable: after Step(0.5f) the clock reads 100.5.
			QI_Time::ourCurrentTime = 100.0f;
			TVNO_SaveGameManager::SetLocalTimeReader(&ReadDate);

			myTextFile = Ice::Create("gametext.ice");
			ASSERT_NE(nullptr, myTextFile) << myLog.Joined();
			myGameText = Ice::GetMember(myTextFile, "myGameText", Ice::FAIL_LOG);
			myRootFile = Ice::Create("directory.ice");
			ASSERT_NE(nullptr, myRootFile) << myLog.Joined();
			myRoot = Ice::GetMember(myRootFile, "TvnData", Ice::FAIL_LOG);

			myFactory.RegisterDefaultKinds();
			myManager = std::make_unique<QG_Manager>(myFactory);
			ASSERT_TRUE(myManager->LoadScript("gui/frontend.ice", false)) << myLog.Joined();
			// The profile takes a pointer to the save manager, so the manager is made first and
			// must outlive it.
			mySaves = std::make_unique<TVNO_SaveGameManager>();
			ASSERT_TRUE(mySaves->Init(PLCO_Directory::GetSaveGameDirectory(), u"Autosave")) << myLog.Joined();
			myProfile = std::make_unique<PLCO_ProfileManager>(mySaves.get(), "campaigns.ice", u"Player", u"Game");
			ASSERT_TRUE(myProfile->LoadCampaigns()) << myLog.Joined();
			// Tests select campaigns 0 and 1, so fewer than two would make them meaningless.
			ASSERT_GE(myProfile->GetCampaigns().myCount, 2u);
			mySwitch = std::make_unique<PL_ScreenSwitch>(myManager.get());
			myQuestions = std::make_unique<TVNVORN_GenericQuestion>(myManager.get(), myGameText);

			myContext.myManager = myManager.get();
			myContext.myNavigator = &myNavigator;
			myContext.myGameText = myGameText;
			myContext.myRoot = myRoot;
			myContext.myPlaySettings = &mySettings;
			myContext.myProfiles = myProfile.get();
			myContext.mySwitch = mySwitch.get();
			myContext.myQuestions = myQuestions.get();
			myContext.mySaveGames = mySaves.get();
			// Both functions work on the fixture's own string, so a test can make a save current
			// by assigning myCurrentSaveName directly. They capture this and must not be called
			// after the fixture is gone.
			myContext.myCurrentSaveName = [this]() { return myCurrentSaveName; };
			myContext.mySetCurrentSaveName = [this](const std::u16string& aName) { myCurrentSaveName = aName; };
		}
		// GoogleTest runs this even when an assertion in SetUp failed, so members may still be
		// null here; resetting an empty unique_ptr does nothing.
		void TearDown() override
		{
			// Released in reverse order of creation: the dialog and the switch point to the GUI
			// manager, and the profile points to the save manager.
			myQuestions.reset();
			mySwitch.reset();
			myProfile.reset();
			mySaves.reset();
			myManager.reset();
			QG_GuiDrawer::Destroy();
			QR_Render::ourRenderer = nullptr;
			QC_ImageFactory::Destroy();
			// Freed after the dialog, which was given a pointer into the text file.
			Ice::DeleteOwned(&myTextFile);
			Ice::DeleteOwned(&myRootFile);
			TVNO_SaveGameManager::SetLocalTimeReader(nullptr);
			QI_Time::ourCurrentTime = mySavedTime;
			ZadivToIce::Uninstall();
			std::error_code ignored;
			// The overload with an error code does not throw, so the check below still runs if the
			// old folder cannot be entered.
			std::filesystem::current_path(myOldFolder, ignored);
			PLCO_CheckDemoCopy(myFolder.File("data"));
		}

		static s32 Id(const char* aName) { return s32(QC_HashString(aName)); }
		QG_Gui* Gui(const char* aName) { return myManager->GetGuiById(Id(aName)); }
		// Opens the GUI with no parent GUI, unlike the resume screen, which passes its own id when
		// it opens the notice.
		bool Activate(const char* aGuiName) { return myManager->ActivateGui(Id(aGuiName), QG_Event::NoGuiId()); }
		bool IsActive(const char* aGuiName) { return myManager->FindActiveGui(Id(aGuiName)); }
		template <class T>
		T* Widget(const char* aGuiName, const char* aName)
		{
			QG_Gui* gui = Gui(aGuiName);
			return gui ? gui->GetWidget<T>(aName, true) : nullptr;
		}
		// Gives -1 when the GUI or the widget is missing, so a wrong name shows up as a failed
		// comparison instead of a crash.
		s32 State(const char* aGuiName, const char* aName)
		{
			QG_Gui* gui = Gui(aGuiName);
			QG_Widget* widget = gui ? gui->GetBaseWidget(aName, true) : nullptr;
			return widget ? widget->GetState() : -1;
		}
		// An input event of a widget with the flags, as the GUI reports it.
		static void Send(QG_Handler& aHandler, const char* aWidget, u32 aFlags)
		{
			// The event goes straight to the handler without passing through the manager. It is
			// local, so a flag the handler clears is not visible to the test.
			QG_Event event(aHandler.myManager, nullptr);
			event.myWidgetId = Id(aWidget);
			event.myFlags = aFlags;
			EXPECT_TRUE(aHandler.HandleEvent(event));
		}
		// Advances the frame clock by aSeconds.
		static void Step(f32 aSeconds) { QI_Time::ourCurrentTime = QI_Time::ourCurrentTime.load() + aSeconds; }

		// Declared first, so it is built before the other members and destroyed after them.
		LogCapture myLog;
		TestTempFolder myFolder;
		std::filesystem::path myOldFolder;
		ScopedVariable myHome{"HOME", nullptr};
		ScopedVariable myDocuments{"XDG_DOCUMENTS_DIR", nullptr};
		QR_RecordingRender myRender;
		f32 mySavedTime = 0.0f;
		Ice* myTextFile = nullptr;
		// Points into myTextFile and is not owned; myRoot relates to myRootFile in the same way.
		const Ice* myGameText = nullptr;
		Ice* myRootFile = nullptr;
		const Ice* myRoot = nullptr;
		QG_Factory myFactory;
		std::unique_ptr<QG_Manager> myManager;
		std::unique_ptr<TVNO_SaveGameManager> mySaves;
		std::unique_ptr<PLCO_ProfileManager> myProfile;
		std::unique_ptr<PL_ScreenSwitch> mySwitch;
		std::unique_ptr<TVNVORN_GenericQuestion> myQuestions;
		PL_AppStateNavigator myNavigator;
		TVNO_GameSetup mySettings;
		std::u16string myCurrentSaveName;
		// The resume and notice screens keep a reference to this context, so they see a field
		// changed after they were built.
		PL_FrontEndContext myContext;
	};
}
