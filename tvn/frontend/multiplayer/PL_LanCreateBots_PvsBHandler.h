// PL_LanCreateBots_PvsBHandler: the LAN bot screen
// "MultiplayerLANCreateBots_PvsB" (bot mode 2): the team of the bots, their
// number (1 to 8) and their difficulty. One instance (GetInstance) between
// construction and destruction. Main thread only.
#pragma once

#include "PL_LanCreateBotsHandler.h"

class PL_LanCreateBots_PvsBHandler : public PL_LanCreateBotsHandler
{
public:
	explicit PL_LanCreateBots_PvsBHandler(const PL_FrontEndContext& aContext);
	~PL_LanCreateBots_PvsBHandler() override;
	static PL_LanCreateBots_PvsBHandler* GetInstance() { return ourInstance; }

private:
	bool PrivFindFurtherWidgets() override;
	void PrivFill() override;
	void PrivWriteOptions() override;

	QG_ComboBox* myBotTeamCombo = nullptr;
	QG_ComboBox* myNumberOfBotsCombo = nullptr;
	QG_ComboBox* myDifficultyCombo = nullptr;

	static inline PL_LanCreateBots_PvsBHandler* ourInstance = nullptr;
};
