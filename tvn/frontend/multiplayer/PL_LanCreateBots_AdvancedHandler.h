// PL_LanCreateBots_AdvancedHandler: the LAN bot screen
// "MultiplayerLANCreateBots_Advanced" (bot mode 3): bots placed by hand,
// up to eight per team and fifteen in all, each with a role, a difficulty
// and an AI role description. The screen edits a working copy of the bot
// options, written on OK only. A role button adds a bot of its role to the
// team's first free slot; a selected-bot button removes its bot.
//
// Stored slots are outside data (a saved set-up): a role index beyond the
// role list or a description index beyond the AI role descriptions shows
// no icon and no name. Main thread only.
#pragma once

#include "PL_LanCreateBotsScreen.h"
#include "TVNO_BotOptions.h"

class PL_LanCreateBots_AdvancedHandler : public PL_LanCreateBotsScreen<PL_LanCreateBots_AdvancedHandler>
{
public:
	static constexpr u32 ourNumTeams = TVNO_BotOptions::ourNumAdvancedTables;
	static constexpr u32 ourSlotsPerTeam = TVNO_BotOptions::ourNumAdvancedEntries;
	static constexpr u32 ourNumRoles = 4;
	// Bots in all at most.
	static constexpr u32 ourMaxBots = 15;
	// The button colours of the difficulties (easy, normal, hard).
	static constexpr u32 ourDifficultyColours[3] = {0xff8ae234, 0xff3465a4, 0xffef2929};

	explicit PL_LanCreateBots_AdvancedHandler(const PL_FrontEndContext& aContext);

	const TVNO_BotOptions& GetEditedOptions() const { return myEditedOptions; }

private:
	bool PrivFindFurtherWidgets() override;
	void PrivFill() override;
	void PrivWriteOptions() override;
	bool PrivHandleFurther(QG_Event& anEvent) override;

	void PrivRefreshSelectedBots();
	void PrivRefreshEnabling();
	void PrivAddBot(u32 aTeam, u32 aRole);
	static u32 PrivColour(s32 aDifficulty);


	TVNO_BotOptions myEditedOptions;
	QG_ComboBox* myTeamDifficultyCombos[ourNumTeams] = {};
	QG_ComboBox* myTeamAIRoleCombos[ourNumTeams] = {};
	QG_Button* myRoleButtons[ourNumTeams][ourNumRoles] = {};
	QG_Button* mySelectedBotButtons[ourNumTeams][ourSlotsPerTeam] = {};
	bool myFirstActivationFlag = true;
};
