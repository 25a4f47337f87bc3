// PL_LanCreateBots_PvsBHandler: the LAN bot screen
// "MultiplayerLANCreateBots_PvsB" (bot mode 2): the team of the bots, their
// number (1 to 8) and their difficulty. Main thread only.
#pragma once

#include "PL_LanCreateBotsScreen.h"

class PL_LanCreateBots_PvsBHandler : public PL_LanCreateBotsScreen<PL_LanCreateBots_PvsBHandler>
{
public:
	explicit PL_LanCreateBots_PvsBHandler(const PL_FrontEndContext& aContext);

private:
	bool PrivFindFurtherWidgets() override;
	void PrivFill() override;
	void PrivWriteOptions() override;

	QG_ComboBox* myBotTeamCombo = nullptr;
	QG_ComboBox* myNumberOfBotsCombo = nullptr;
	QG_ComboBox* myDifficultyCombo = nullptr;
};
