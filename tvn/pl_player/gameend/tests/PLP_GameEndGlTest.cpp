// The game end screen of the demo's in-game GUIs drawn on GL (headless,
// llvmpipe) by the GUI drawer's flush in the renderer owner's frame: the
// first team won, five players on each side with ties, the best of each
// role and the awards. With
// TVN_GOLDEN_FOLDER set the frame goes there for check_golden_images.py.
#include "PL3D_RenderFrameFixture.h"

#include "Ice.h"
#include "PLCO_PlayerInfo.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLCO_TeamPair.h"
#include "PLP_BarModelFake.h"
#include "PLP_ChatManager.h"
#include "PLP_GameEndGuiHandler.h"
#include "PLP_Player.h"
#include "PLP_PlayerTestAccess.h"
#include "PLCO_DataDirectory.h"
#include "TVNO_RoleManager.h"
#include "TVNP_Root.h"
#include "PLP_ViewWidgets.h"
#include "QC_Hash.h"
#include "QG_Factory.h"
#include "QG_Manager.h"

#include <memory>
#include <string>

namespace
{
	// Drawing fixture that owns a whole game end set-up. The raw texts pointer handed to the
	// screen points into myTextFile, which outlives TearDown because it goes only with the fixture
	// itself.
	class PLP_GameEndGlTest : public PL3D_RenderFrameTest
	{
	protected:
		void TearDown() override
		{
			// The screen was given the manager and the view, so it goes first. The singletons
			// follow once the objects built on top of them are gone.
			myScreen.reset();
			myView.reset();
			myManager.reset();
			PLP_ChatManager::Destroy();
			TVNO_RoleManager::Destroy();
			TVNP_Root::Destroy();
			// This hook is static and would otherwise outlast the test, so it is cleared by hand.
			QG_DrawerModel::ourGetModel = nullptr;
			PL3D_RenderFrameTest::TearDown();
		}

		// Declared before the manager, which is constructed on it, so that the factory is
		// destroyed after it.
		QG_Factory myFactory;
		std::unique_ptr<QG_Manager> myManager;
		PLCO_PlayerInfoTable myTable;
		PLCO_TeamPair myTeams;
		std::unique_ptr<PLP_Player> myView;
		std::unique_ptr<PLP_GameEndGuiHandler> myScreen;
		IceOwner myTextFile;
	};
}

TEST_F(PLP_GameEndGlTest, TheGameEndScreenDrawsBothSidesAndTheAwards)
{
	PLP_BarModelFake::Install();
	// The root's team list names the sides and their flags.
	ASSERT_NE(TVNP_Root::Create(), nullptr) << myLog.Joined();
	ASSERT_TRUE(TVNO_RoleManager::Create(PLCO_DataDirectory::GetInstance()->GetDataRoot())) << myLog.Joined();
	// The kinds are registered before the script is loaded, because the manager builds its widgets
	// from this factory.
	myFactory.RegisterDefaultKinds();
	PLP_RegisterViewWidgets(myFactory);
	myManager = std::make_unique<QG_Manager>(myFactory);
	ASSERT_TRUE(myManager->LoadScript("gui/ingameslim.ice", false)) << myLog.Joined();
	myTextFile.Reset(Ice::Create("gametext.ice"));
	const Ice* texts = Ice::GetMember(myTextFile, "myGameText", Ice::FAIL_SILENT);
	ASSERT_NE(texts, nullptr);
	myTeams.myFirstTeam = 1;
	myTeams.mySecondTeam = 2;
	PLP_Player::Setup setup;
	setup.myPlayerTable = &myTable;
	setup.myPlayingTeams = &myTeams;
	setup.mySlot = 0;
	setup.myNetworkPlayFlag = true;
	setup.myMultiplayerFlag = true;
	myView = std::make_unique<PLP_Player>(setup);
	myScreen.reset(PLP_GameEndGuiHandler::Create(myManager.get(), *myView, texts, true, nullptr));
	ASSERT_NE(myScreen, nullptr);
	const char16_t* names[] = { u"Anna", u"Boris", u"Clara", u"Dmitri", u"Emil", u"Fjodor", u"Greta", u"Hanna", u"Igor", u"Jana" };
	// Slots 0 to 4 sum to 2400 for team 1, slots 5 to 9 to 1990 for team 2. Slots 1 and 2 tie at
	// 640, slots 6 and 7 at 450, and the best single player (910) is on the losing side.
	const s32 totals[] = { 820, 640, 640, 300, 0, 910, 450, 450, 120, 60 };
	for (u32 slot = 0; slot < 10; ++slot)
	{
		PLCO_PlayerInfo& record = *myTable.GetPlayer(slot);
		record.myReadyFlag = 1;
		record.myInGameFlag = 1;
		record.mySpectatorFlag = 0;
		record.myPlayerType = 0;
		record.myTeam = slot < 5 ? 1 : 2;
		record.SetName(names[slot]);
		s32 values[PLP_GameEndGuiHandler::NUM_CATEGORIES] = { totals[slot] };
		// Category 0 is the total; the others get fixed values from 0 to 10, so each run draws the
		// same picture. Slot 3 in category 2 gets (21 + 26) % 11 = 3.
		for (s32 k = 1; k < PLP_GameEndGuiHandler::NUM_CATEGORIES; ++k)
			values[k] = s32((slot * 7 + u32(k) * 13) % 11);
		myScreen->SetPlayerScore(slot, 0, values);
	}
	PLP_PlayerTestAccess::SetWinningTeam(*myView, 1);
	ASSERT_TRUE(myManager->ActivateGui(s32(QC_HashString("GameEnd")), 0)) << myLog.Joined();
	// Brings the stored scores into the widgets; it has to run before Draw.
	ASSERT_TRUE(myScreen->Update());
	myManager->Draw();
	// Only the size of the frame is asserted here.
	const std::vector<u32> pixels = DrawFrame("game_end");
	ASSERT_EQ(pixels.size(), size_t(640 * 480));
}
