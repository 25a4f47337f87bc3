// The combat screen and the order palette of the demo's in-game GUIs drawn
// on GL (headless, llvmpipe) by the GUI drawer's flush in the renderer
// owner's frame: a match's first frame without a selection (every order
// dimmed) while the drop ship arrives, then the help box over it with a
// text and no icon. With TVN_GOLDEN_FOLDER set the frames go there for
// check_golden_images.py.
#include "PL3D_RenderFrameFixture.h"

#include "PLP_HudScreensGlSupport.h"
#include "TVNP_HelpBoxHandler.h"

#include "QC_Hash.h"
#include "QG_Gui.h"
#include "QG_Widget.h"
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
	// The help box, activated beside the combat screen.
	TVNP_HelpBoxHandler box(manager);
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

	// The help box without an icon: its text starts where the icon stands.
	ASSERT_TRUE(manager->FindActiveGui(s32(QC_HashString("HelpBox"))));
	box.Show("", u"Right click moves the selected squads.");
	ASSERT_TRUE(box.Update());
	manager->Draw();
	const std::vector<u32> help = DrawFrame("hud_helpbox_no_icon");
	QG_Gui* gui = manager->GetGuiById(s32(QC_HashString("HelpBox")));
	const QG_Widget* icon = gui->GetBaseWidget("myPlate_Icon", true);
	const QG_Widget* background = gui->GetBaseWidget("myPlate_Background", true);
	const s32 iconX = s32(icon->myX * 640.0f);
	const s32 left = s32(background->myX * 640.0f) + 3;
	const s32 right = s32((background->myX + background->myWidth) * 640.0f) - 4;
	const s32 top = s32(background->myY * 480.0f) + 3;
	const s32 bottom = s32((background->myY + background->myHeight) * 480.0f) - 3;
	const u32 plate = help[size_t(top + bottom) / 2 * 640 + size_t(right)];
	// The first column inside the plate that is not the plate.
	s32 first = right;
	for (s32 y = top; y < bottom; ++y)
		for (s32 x = left; x < first; ++x)
			if (help[size_t(y) * 640 + size_t(x)] != plate)
				first = x;
	EXPECT_GE(first, iconX - 1);
	EXPECT_LE(first, iconX + 3) << "the text starts where the icon stands";
}
