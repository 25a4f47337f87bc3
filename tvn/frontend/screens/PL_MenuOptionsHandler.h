// PL_MenuOptionsHandler: the options menu "Menu_Options": the controls,
// graphics, audio, game and mod pages beside it, the way back to the main
// menu, the multiplayer menu and the credits. Over a loaded match its
// events wait while the in-game screens block input, and take the mouse
// from the world otherwise.
#pragma once

#include "PL_MenuColumnHandler.h"

class PL_MenuOptionsHandler : public PL_MenuColumnHandler
{
public:
	explicit PL_MenuOptionsHandler(const PL_FrontEndContext& aContext);
	bool HandleEvent(QG_Event& anEvent) override;
};
