// The combat screen and the order palette of the demo's in-game GUIs drawn
// on GL (headless, llvmpipe) by the GUI drawer's flush in the renderer
// owner's frame: a match's first frame without a selection (every order
// dimmed) while the drop ship arrives. With TVN_GOLDEN_FOLDER set the frame
// goes there for check_golden_images.py.
#include "PL3D_RenderFrameFixture.h"

#include "PLP_HudScreensGlSupport.h"

#include "QC_Hash.h"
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
			myScreens.Release();
			QI_Time::ourCurrentTime = 0.0f;
			PL3D_RenderFrameTest::TearDown();
		}

		PLP_HudScreensGl myScreens;
	};
}

TEST_F(PLP_HudScreensGlTest, TheCombatScreenAndThePaletteDrawTheirWidgets)
{
	ASSERT_NO_FATAL_FAILURE(myScreens.Make(nullptr)) << myLog.Joined();
	QG_Manager* manager = myScreens.myManager.get();
	ASSERT_TRUE(manager->ActivateGui(s32(QC_HashString("Combat")), 0)) << myLog.Joined();
	ASSERT_TRUE(manager->FindActiveGui(s32(QC_HashString("OrderPalette"))));
	QI_Time::ourCurrentTime = 10.0f;
	myScreens.myCombat->StartDropShipCountdown(60.0f, 10.0f);
	ASSERT_TRUE(myScreens.myCombat->Update());
	ASSERT_TRUE(myScreens.myPalette->Update());
	manager->Draw();
	const std::vector<u32> pixels = DrawFrame("hud_combat_palette");
	// The combat bar and the palette fill the bottom rows from edge to edge;
	// the middle of the screen stays clear.
	const u32 clear = pixels[size_t(200) * 640 + 400];
	s32 drawn = 0;
	for (s32 x = 0; x < 640; ++x)
		drawn += pixels[size_t(455) * 640 + size_t(x)] != clear ? 1 : 0;
	EXPECT_EQ(drawn, 640);
}
