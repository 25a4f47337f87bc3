// The mission screens of the demo's in-game GUIs drawn on GL (headless,
// llvmpipe) by the GUI drawer's flush in the renderer owner's frame, one
// frame each: the objective browser over the harbor's objectives in every
// state, the save pop-up over two saves, the save replay dialog and the
// replay transport bar. With TVN_GOLDEN_FOLDER set the frames go there for
// check_golden_images.py.
#include "PL3D_RenderFrameFixture.h"

#include "Ice.h"
#include "PLCO_DataDirectory.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLCO_TeamPair.h"
#include "PLP_BarModelFake.h"
#include "PLP_ObjectiveBrowserHandler.h"
#include "PLP_Objectives.h"
#include "PLP_Player.h"
#include "PLP_PlayerTestAccess.h"
#include "PLP_ViewWidgets.h"
#include "QC_Hash.h"
#include "QG_Factory.h"
#include "QG_Manager.h"
#include "QI_Time.h"
#include "TVNO_SaveGameManager.h"
#include "TVNP_ReplayControlHandler.h"
#include "TVNP_SaveGameHandler.h"
#include "TVNP_SaveReplayHandler.h"
#include "TestTempFolder.h"

#include <memory>
#include <string>

namespace
{
	// Index 4 is stepped before each save, so the two saves read 1 and 2 there and their times do
	// not depend on the real clock.
	s32 locGlClock[6] = { 2026, 12, 30, 18, 0, 0 };
	void locReadGlClock(s32* aDateOut)
	{
		std::copy(std::begin(locGlClock), std::end(locGlClock), aDateOut);
	}

	class TVNP_MissionScreensGlTest : public PL3D_RenderFrameTest
	{
	protected:
		// The screens go first because they were given the manager's pointer and, but for the save
		// replay dialog, the view. The time reader and the model hook are static and would outlive
		// the test, so they are cleared.
		void TearDown() override
		{
			myScreens.clear();
			myView.reset();
			myManager.reset();
			TVNO_SaveGameManager::SetLocalTimeReader(nullptr);
			QG_DrawerModel::ourGetModel = nullptr;
			PL3D_RenderFrameTest::TearDown();
		}
		// aGui alone on the screen, one frame of it.
		void Draw(const char* aGui, const char* aGolden)
		{
			(void)myManager->DeactivateAllGuis();
			// A failed ASSERT leaves only this helper, so the test body still goes on to the next
			// screen.
			ASSERT_TRUE(myManager->ActivateGui(s32(QC_HashString(aGui)), 0)) << aGui << myLog.Joined();
			if (QG_Handler* handler = myManager->GetHandler(s32(QC_HashString(aGui))))
				ASSERT_TRUE(handler->Update());
			myManager->Draw();
			const std::vector<u32> pixels = DrawFrame(aGolden);
			// Only the pixel count, 640 * 480 = 307200, is checked here; how the frame looks is
			// left to the golden comparison.
			ASSERT_EQ(pixels.size(), size_t(640 * 480));
		}

		QG_Factory myFactory;
		std::unique_ptr<QG_Manager> myManager;
		PLCO_PlayerInfoTable myTable;
		PLCO_TeamPair myTeams;
		std::unique_ptr<PLP_Player> myView;
		// Keeps each handler alive until TearDown, since Draw deactivates the earlier screen's GUI
		// when the next one is shown.
		std::vector<std::unique_ptr<QG_Handler>> myScreens;
		TestTempFolder myTemp;
		// The view is given pointers to this and to myCurrentSave, both declared after myView and
		// so destroyed before it; the reset in TearDown makes the view go first.
		TVNO_SaveGameManager mySaves;
		// Matches the first of the two saves written below, so the save being played is the older
		// one.
		std::u16string myCurrentSave = u"Before the storm";
	};
}

TEST_F(TVNP_MissionScreensGlTest, EachMissionScreenDrawsItsWidgets)
{
	PLP_BarModelFake::Install();
	// Both registrations come before LoadScript, so the factory knows the default and the view's
	// widget kinds when the script is loaded.
	myFactory.RegisterDefaultKinds();
	PLP_RegisterViewWidgets(myFactory);
	myManager = std::make_unique<QG_Manager>(myFactory);
	ASSERT_TRUE(myManager->LoadScript("gui/ingameslim.ice", false)) << myLog.Joined();
	myTeams.myFirstTeam = 1;
	myTeams.mySecondTeam = 2;
	PLP_Player::Setup setup;
	setup.myPlayerTable = &myTable;
	setup.myPlayingTeams = &myTeams;
	setup.mySlot = 0;
	setup.myMission = ourMission;
	myView = std::make_unique<PLP_Player>(setup);

	// The objectives in every state.
	using Objectives = PLP_Objectives;
	struct Step
	{
		const char* myName;
		s32 myType;
		s32 myState;
	};
	for (const Step& step : { Step{ "holdThePier", 0, Objectives::OBJECTIVE_STATE_NEW },
			 Step{ "clearTheQuay", 0, Objectives::OBJECTIVE_STATE_COMPLETED },
			 Step{ "takeTheDepot", 0, Objectives::OBJECTIVE_STATE_FAILED },
			 Step{ "guardTheCranes", 0, Objectives::OBJECTIVE_STATE_CANCELED },
			 Step{ "sinkTheBarge", 1, Objectives::OBJECTIVE_STATE_COMPLETED },
			 Step{ "scoutTheBeach", 1, Objectives::OBJECTIVE_STATE_NEW } })
	{
		// Each objective is set as new first and a second call moves it to its state: sinkTheBarge
		// takes two calls, scoutTheBeach one, the six together ten.
		ASSERT_TRUE(myView->SetObjective(QC_HashString(step.myName), 0, true, -1, 0.0f, 0.0f, 0.0f,
			Objectives::OBJECTIVE_STATE_NEW, step.myType)) << step.myName << myLog.Joined();
		if (step.myState != Objectives::OBJECTIVE_STATE_NEW)
			ASSERT_TRUE(myView->SetObjective(QC_HashString(step.myName), 0, true, -1, 0.0f, 0.0f, 0.0f, step.myState,
				step.myType));
	}
	const Ice* settings =
		Ice::GetMember(PLCO_DataDirectory::GetInstance()->GetDataRoot(), "myObjectiveGuiInfo", Ice::FAIL_SILENT);
	myScreens.push_back(std::make_unique<PLP_ObjectiveBrowserHandler>(myManager.get(), *myView, settings, nullptr));
	Draw("ObjectiveBrowser", "objective_browser");

	// Two saves of the campaign.
	TVNO_SaveGameManager::SetLocalTimeReader(locReadGlClock);
	const std::string folder = myTemp.Path() + "/saves";
	ASSERT_TRUE(mySaves.Init(folder.c_str(), u"Autosave"));
	mySaves.SetCampaignName(u"Owner");
	for (const char16_t* name : { u"Before the storm", u"Pier held" })
	{
		++locGlClock[4];
		ASSERT_TRUE(mySaves.Save(name, false, nullptr, 0, 0, nullptr, nullptr, nullptr)) << myLog.Joined();
	}
	// Handed to the view before the pop-up is created and opened, so the two saves are there when
	// its list is filled.
	PLP_PlayerTestAccess::SetCampaignState(*myView, &mySaves, &myCurrentSave);
	myScreens.push_back(std::make_unique<TVNP_SaveGameHandler>(myManager.get(), *myView, nullptr));
	Draw("Ingame_SavePopup", "save_game");

	// With a null recorder Activate leaves the name input empty, and deactivating the dialog for
	// the next screen saves nothing.
	myScreens.push_back(std::make_unique<TVNP_SaveReplayHandler>(myManager.get(), nullptr));
	Draw("SaveReplay", "save_replay");

	myScreens.push_back(std::make_unique<TVNP_ReplayControlHandler>(myManager.get(), *myView));
	Draw("ReplayControl", "replay_control");
}
