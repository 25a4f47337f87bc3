// PL_LanCreateBots_EvenHandler: the LAN bot screen
// "MultiplayerLANCreateBots_Even" (bot mode 1): the minimum number of players
// per team (1 to 7) the bots fill up to, and their difficulty. One instance
// (GetInstance) between construction and destruction. Main thread only.
#pragma once

#include "PL_LanCreateBotsHandler.h"

class PL_LanCreateBots_EvenHandler : public PL_LanCreateBotsHandler
{
public:
	explicit PL_LanCreateBots_EvenHandler(const PL_FrontEndContext& aContext);
	~PL_LanCreateBots_EvenHandler() override;
	static PL_LanCreateBots_EvenHandler* GetInstance() { return ourInstance; }

private:
	bool PrivFindFurtherWidgets() override;
	void PrivFill() override;
	void PrivWriteOptions() override;

	QG_ComboBox* myMinimumPlayersCombo = nullptr;
	QG_ComboBox* myDifficultyCombo = nullptr;

	static inline PL_LanCreateBots_EvenHandler* ourInstance = nullptr;
};
