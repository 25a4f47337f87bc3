/*
 * Supplies the column base with the options menu's buttons and highlights, and maps each pressed
 * index to a page, another menu or the credits. When a PLP_UIHandler instance exists, it is
 * consulted before any button is examined.
 */
#include "PL_MenuOptionsHandler.h"

#include "PLP_UIHandler.h"
#include "PL_AppStateNavigator.h"

namespace
{
	// These follow the order of the constructor's button list: "myButton_Mod" is tenth, so
	// locOptionsMod is 9. A button inserted in one place needs the same position in the other.
	enum : s32
	{
		locOptionsSingleplayer,
		locOptionsMultiplayer,
		locOptionsOptions,
		locOptionsTutorial,
		locOptionsCredits,
		locOptionsControls,
		locOptionsGraphics,
		locOptionsAudio,
		locOptionsGame,
		locOptionsMod,
	};
}

PL_MenuOptionsHandler::PL_MenuOptionsHandler(const PL_FrontEndContext& aContext)
	: PL_MenuColumnHandler(aContext, "Menu_Options",
		  {"myButton_Singleplayer", "myButton_Multiplayer", "myButton_Options", "myButton_Tutorial", "myButton_Credits",
			  "myButton_Controls", "myButton_Graphics", "myButton_Audio", "myButton_Game", "myButton_Mod"},
		  {{"myButton_Controls", {"OptionsControlsBasic_WIP", "OptionsControlsAdvanced_WIP"}},
			  {"myButton_Graphics", {"OptionsGraphicsBasic", "OptionsGraphicsAdvanced"}}, {"myButton_Audio", {"OptionsAudio", nullptr}},
			  {"myButton_Game", {"OptionsGame", nullptr}}, {"myButton_Mod", {"Options_SelectMod", nullptr}}})
{
}

bool PL_MenuOptionsHandler::HandleEvent(QG_Event& anEvent)
{
	// Over a loaded match: the in-game screens' input block holds the menu,
	// and a menu event takes the mouse from the world.
	if (PLP_UIHandler* ui = PLP_UIHandler::GetInstance())
	{
		// A blocked event ends here, with neither a button action nor a mouse capture.
		if (ui->AreGuisInputBlocked())
			return true;
		// Reached by any unblocked event, not just presses, because PrivPressedButton filters only
		// afterwards.
		ui->CaptureMouse();
	}
	switch (PrivPressedButton(anEvent))
	{
	case locOptionsSingleplayer: PrivRequestSinglePlayer(); break;
	case locOptionsMultiplayer: PrivSwitch("Menu_Multiplayer", "New_TvN_Login_WIP", true); break;
	case locOptionsOptions: PrivSwitch("Menu_Main", "", false); break;
	case locOptionsCredits:
		if (myContext.myNavigator)
			myContext.myNavigator->SetEvent(EVENT_SHOW_CREDITS);
		break;
	// Opens the basic page. The highlight also names the advanced page, so a refresh with either
	// one active selects this button.
	case locOptionsControls: PrivSwitch("Menu_Options", "OptionsControlsBasic_WIP", true); break;
	case locOptionsGraphics: PrivSwitch("Menu_Options", "OptionsGraphicsBasic", true); break;
	case locOptionsAudio: PrivSwitch("Menu_Options", "OptionsAudio", true); break;
	case locOptionsGame: PrivSwitch("Menu_Options", "OptionsGame", true); break;
	case locOptionsMod: PrivSwitch("Menu_Options", "Options_SelectMod", true); break;
	default: break;
	}
	return true;
}
