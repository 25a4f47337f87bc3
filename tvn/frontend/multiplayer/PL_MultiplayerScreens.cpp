/*
 * Registers the multiplayer screens' handlers under their row numbers, and prepares the play
 * settings before switching to the create screen.
 */
#include "PL_MultiplayerScreens.h"

#include "PL_BrowseServersHandler.h"
#include "PL_ConnectToIPHandler.h"
#include "PL_ConnectingScreenHandler.h"
#include "PL_CreateMPScreenHandler.h"
#include "PL_FrontEndContext.h"
#include "PL_LanCreateBots_AdvancedHandler.h"
#include "PL_LanCreateBots_EvenHandler.h"
#include "PL_LanCreateBots_NoneHandler.h"
#include "PL_LanCreateBots_PvsBHandler.h"
#include "PL_ScreenRows.h"
#include "PL_ScreenSwitch.h"
#include "TVNO_GameSetup.h"

void PL_AddMultiplayerScreens(PL_ScreenRows& aRows)
{
	aRows.Add<PL_CreateMPScreenHandler>(8);
	aRows.Add<PL_BrowseServersHandler>(28);
	aRows.Add<PL_ConnectToIPHandler>(29);
	aRows.Add<PL_ConnectingScreenHandler>(32);
	// The bot screens take consecutive rows in the order of their modes, 39 for mode 0 to 42 for
	// mode 3.
	aRows.Add<PL_LanCreateBots_NoneHandler>(39);
	aRows.Add<PL_LanCreateBots_EvenHandler>(40);
	aRows.Add<PL_LanCreateBots_PvsBHandler>(41);
	aRows.Add<PL_LanCreateBots_AdvancedHandler>(42);
}

void PL_ShowServerCreation(const PL_FrontEndContext& aContext)
{
	if (TVNO_GameSetup* settings = aContext.myPlaySettings)
	{
		// A terminator in the first place empties the text; PrivStartGame later copies the typed
		// password in.
		settings->myJoinPassword[0] = 0;
		settings->myPlayType = TVNO_GameSetup::PLAY_TYPE_MULTI_PLAYER_HOST;
	}
	if (aContext.mySwitch)
		aContext.mySwitch->SwitchGui("Menu_Multiplayer", "Create_Multiplayer");
}
