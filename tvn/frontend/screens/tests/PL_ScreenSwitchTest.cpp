// The front end's two-level screen switch on the demo's GUIs: the main
// menu hides the background and the sub screen, the other menus show the
// background with their sub screen, the single-player menu is ignored, and
// a screen closed by other means shows again at the next request.
#include "PL_FrontEndTestSupport.h"

namespace
{
	TEST_F(PL_FrontEndTest, TheMainMenuHidesTheBackgroundAndTheOtherMenusShowItWithTheirSubScreen)
	{
		PL_GlobalGui& screens = MakeScreens();
		EXPECT_TRUE(IsActive("Menu_Main"));
		EXPECT_FALSE(IsActive("Menu_Background"));

		screens.SwitchGui("Menu_Multiplayer", "MessageBox2");
		EXPECT_TRUE(IsActive("Menu_Background"));
		EXPECT_FALSE(IsActive("Menu_Main"));
		EXPECT_TRUE(IsActive("Menu_Multiplayer"));
		EXPECT_TRUE(IsActive("MessageBox2"));

		// No sub screen named: the shown one stays.
		screens.SwitchGui("Menu_Multiplayer", "");
		EXPECT_TRUE(IsActive("MessageBox2"));

		screens.SwitchGui("Menu_Main", "");
		EXPECT_TRUE(IsActive("Menu_Main"));
		EXPECT_FALSE(IsActive("Menu_Background"));
		EXPECT_FALSE(IsActive("Menu_Multiplayer"));
		EXPECT_FALSE(IsActive("MessageBox2"));
	}

	TEST_F(PL_FrontEndTest, TheSinglePlayerMenuIsIgnoredAndAClosedScreenShowsAgainWhenAskedFor)
	{
		PL_GlobalGui& screens = MakeScreens("Menu_Options", "MessageBox2");
		const s32 main = screens.GetCurrentMainGuiId();
		const s32 sub = screens.GetCurrentSubGuiId();
		screens.SwitchGui("Menu_Singleplayer", "Singleplayer_StartNew");
		EXPECT_EQ(main, screens.GetCurrentMainGuiId());
		EXPECT_EQ(sub, screens.GetCurrentSubGuiId());
		EXPECT_TRUE(IsActive("Menu_Options"));
		EXPECT_TRUE(IsActive("MessageBox2"));
		EXPECT_FALSE(IsActive("Menu_Singleplayer"));

		// Closed by other means, still recorded: asked for again, shown.
		(void)myManager->DeactivateGui(s32(QC_HashString("MessageBox2")));
		screens.SwitchGui("Menu_Options", "MessageBox2");
		EXPECT_TRUE(IsActive("MessageBox2"));
	}
}
