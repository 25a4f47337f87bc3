// PL_LanCreateBots_EvenHandler: the LAN bot screen
// "MultiplayerLANCreateBots_Even" (bot mode 1): the minimum number of players
// per team (1 to 7) the bots fill up to, and their difficulty. Main thread
// only.
#pragma once

#include "PL_LanCreateBotsScreen.h"

class PL_LanCreateBots_EvenHandler : public PL_LanCreateBotsScreen<PL_LanCreateBots_EvenHandler>
{
public:
	explicit PL_LanCreateBots_EvenHandler(const PL_FrontEndContext& aContext);

private:
	bool PrivFindFurtherWidgets() override;
	void PrivFill() override;
	void PrivWriteOptions() override;

	QG_ComboBox* myMinimumPlayersCombo = nullptr;
	QG_ComboBox* myDifficultyCombo = nullptr;
};
