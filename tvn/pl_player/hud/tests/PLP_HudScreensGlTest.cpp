// The combat screen and the order palette of the demo's in-game GUIs drawn
// on GL (headless, llvmpipe) by the GUI drawer's flush in the renderer
// owner's frame: a match's first frame without a selection (every order
// dimmed) while the drop ship arrives. With TVN_GOLDEN_FOLDER set the frame
// goes there for check_golden_images.py.
#include "PL3D_RenderFrameFixture.h"

#include "PLP_CombatGuiHandler.h"
#include "PLP_OrderPaletteHandler.h"
#include "PLP_ViewWidgets.h"

#include "Ice.h"
#include "PLCO_DataDirectory.h"
#include "QC_Hash.h"
#include "QG_Factory.h"
#include "QG_Manager.h"
#include "QG_TextLabel.h"
#include "QI_Time.h"

#include <memory>

namespace
{
	class PLP_HudScreensGlTest : public PL3D_RenderFrameTest
	{
	protected:
		void TearDown() override
		{
			myPalette.reset();
			myCombat.reset();
			myManager.reset();
			QI_Time::ourCurrentTime = 0.0f;
			PL3D_RenderFrameTest::TearDown();
		}

		QG_Factory myFactory;
		std::unique_ptr<QG_Manager> myManager;
		std::unique_ptr<PLP_CombatGuiHandler> myCombat;
		std::unique_ptr<PLP_OrderPaletteHandler> myPalette;
	};
}

TEST_F(PLP_HudScreensGlTest, TheCombatScreenAndThePaletteDrawTheirWidgets)
{
	myFactory.RegisterDefaultKinds();
	PLP_RegisterViewWidgets(myFactory);
	myManager = std::make_unique<QG_Manager>(myFactory);
	ASSERT_TRUE(myManager->LoadScript("gui/ingameslim.ice", false)) << myLog.Joined();
	const Ice* root = PLCO_DataDirectory::GetInstance()->GetDataRoot();
	const Ice* player = Ice::GetMember(root, "myPlayState.myPlayer", Ice::FAIL_SILENT);
	PLP_CombatGuiHandler::Setup setup;
	setup.myGuiManager = myManager.get();
	setup.myData = player;
	myCombat.reset(PLP_CombatGuiHandler::Create(setup));
	myPalette.reset(PLP_OrderPaletteHandler::Create(myManager.get(), nullptr, player, nullptr,
		Ice::GetMember(root, "myPlayState", Ice::FAIL_SILENT), nullptr));
	ASSERT_TRUE(myManager->ActivateGui(s32(QC_HashString("Combat")), 0)) << myLog.Joined();
	ASSERT_TRUE(myManager->FindActiveGui(s32(QC_HashString("OrderPalette"))));
	QI_Time::ourCurrentTime = 10.0f;
	myCombat->StartDropShipCountdown(60.0f, 10.0f);
	ASSERT_TRUE(myCombat->Update());
	ASSERT_TRUE(myPalette->Update());
	myManager->Draw();
	const std::vector<u32> pixels = DrawFrame("hud_combat_palette");
	// The combat bar and the palette fill the bottom rows from edge to edge;
	// the middle of the screen stays clear.
	const u32 clear = pixels[size_t(200) * 640 + 400];
	s32 drawn = 0;
	for (s32 x = 0; x < 640; ++x)
		drawn += pixels[size_t(455) * 640 + size_t(x)] != clear ? 1 : 0;
	EXPECT_EQ(drawn, 640);
}
