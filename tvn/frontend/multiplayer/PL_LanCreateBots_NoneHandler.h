// PL_LanCreateBots_NoneHandler: the LAN bot screen
// "MultiplayerLANCreateBots_None" (bot mode 0): no further choices. One
// instance (GetInstance) between construction and destruction. Main thread
// only.
#pragma once

#include "PL_LanCreateBotsHandler.h"

class PL_LanCreateBots_NoneHandler : public PL_LanCreateBotsHandler
{
public:
	explicit PL_LanCreateBots_NoneHandler(const PL_FrontEndContext& aContext);
	~PL_LanCreateBots_NoneHandler() override;
	static PL_LanCreateBots_NoneHandler* GetInstance() { return ourInstance; }

private:

	static inline PL_LanCreateBots_NoneHandler* ourInstance = nullptr;
};
