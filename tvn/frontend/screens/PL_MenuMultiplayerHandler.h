// PL_MenuMultiplayerHandler: the multiplayer menu "Menu_Multiplayer": the
// online login, the LAN browser and the replay list beside it, the way back
// to the main menu, the options menu and the credits.
#pragma once

#include "PL_MenuColumnHandler.h"

class PL_MenuMultiplayerHandler : public PL_MenuColumnHandler
{
public:
	explicit PL_MenuMultiplayerHandler(const PL_FrontEndContext& aContext);
	bool HandleEvent(QG_Event& anEvent) override;

	// The menu's GUI name, which the online session uses to close it.
	static const char* ourMenuMultiplayerGuiName;
};
