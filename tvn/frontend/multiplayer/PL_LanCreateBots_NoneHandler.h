// PL_LanCreateBots_NoneHandler: the LAN bot screen
// "MultiplayerLANCreateBots_None" (bot mode 0): no further choices. Main
// thread only.
#pragma once

#include "PL_LanCreateBotsScreen.h"

class PL_LanCreateBots_NoneHandler : public PL_LanCreateBotsScreen<PL_LanCreateBots_NoneHandler>
{
public:
	explicit PL_LanCreateBots_NoneHandler(const PL_FrontEndContext& aContext);
};
