/*
 * Supplies the column base with the multiplayer menu's buttons and highlights, and maps each
 * pressed index to a switch or to the credits event. Page buttons keep this menu as the main GUI
 * and change only the one beside it.
 */
#include "PL_MenuMultiplayerHandler.h"

#include "PL_AppStateNavigator.h"

const char* PL_MenuMultiplayerHandler::ourMenuMultiplayerGuiName = "Menu_Multiplayer";

namespace
{
	// The values are positions in the constructor's button list: "myButton_Internet" is sixth, so
	// locMpInternet is 5. Change both together, or a press runs another button's action.
	enum : s32
	{
		locMpSingleplayer,
		locMpMultiplayer,
		locMpOptions,
		locMpTutorial,
		locMpCredits,
		locMpInternet,
		locMpLocalNetwork,
		locMpReplays,
	};
}

PL_MenuMultiplayerHandler::PL_MenuMultiplayerHandler(const PL_FrontEndContext& aContext)
	: PL_MenuColumnHandler(aContext, ourMenuMultiplayerGuiName,
		  {"myButton_Singleplayer", "myButton_Multiplayer", "myButton_Options", "myButton_Tutorial", "myButton_Credits",
			  "myButton_Internet", "myButton_LocalNetwork", "myButton_Replays"},
		  {{"myButton_Internet", {"New_TvN_Login_WIP", nullptr}}, {"myButton_LocalNetwork", {"BrowseServers", "Create_Multiplayer"}},
			  {"myButton_Replays", {"ViewReplay", nullptr}}})
{
}

bool PL_MenuMultiplayerHandler::HandleEvent(QG_Event& anEvent)
{
	switch (PrivPressedButton(anEvent))
	{
	case locMpSingleplayer: PrivRequestSinglePlayer(); break;
	// The menu's own button leads back to the main menu, so no highlight refresh is requested.
	case locMpMultiplayer: PrivSwitch("Menu_Main", "", false); break;
	case locMpOptions: PrivSwitch("Menu_Options", "OptionsControlsBasic_WIP", true); break;
	case locMpCredits:
		if (myContext.myNavigator)
			myContext.myNavigator->SetEvent(EVENT_SHOW_CREDITS);
		break;
	case locMpInternet: PrivSwitch("Menu_Multiplayer", "New_TvN_Login_WIP", true); break;
	case locMpLocalNetwork: PrivSwitch("Menu_Multiplayer", "BrowseServers", true); break;
	case locMpReplays: PrivSwitch("Menu_Multiplayer", "ViewReplay", true); break;
	default: break;
	}
	return true;
}
