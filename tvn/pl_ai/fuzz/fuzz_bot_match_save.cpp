// libFuzzer target: any bytes as a saved harbor match with bots, loaded the
// way a host loads one: the load starts, the match is built from the
// mission and takes its state from the save, the bot container made while
// the load runs reads its records and makes the saved bots again in their
// slots, the other saved slots get their players and the load finishes. A
// load that finished plays on for three seconds, the bots stepping after
// the game. Every bot must sit in a slot below 16 under its slot's instance
// id (16 for slot 0) and be that slot's player. Seeds: matchsim's saves of
// its bots scenario. Built only with -DTVN_FUZZ=ON (make fuzz).
#include "FuzzHarborMatch.h"

#include "PLCO_PersistenceManager.h"
#include "PL_AIPlayer.h"
#include "PL_CAI_BotContainer.h"
#include "QF_File.h"
#include "QI_Time.h"
#include "TVNO_BotOptions.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

// A saved harbor match is about 1.1 MB: inputs may be larger than
// libFuzzer's default of 1 MB.
extern "C" int LLVMFuzzerInitialize(int* anArgCount, char*** someArguments)
{
	(void)FuzzHarborMatch::StartProcess();
	FuzzDefaultOptions(anArgCount, someArguments, {"-max_len=2000000", FuzzHarborMatch::ourLeakOption});
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	(void)FuzzHarborMatch::StartProcess();
	// The lobby's options live as long as the process, as matchsim's do, so
	// that the container's own options take the saved instance id.
	static TVNO_BotOptions* ourOptions = [] {
		TVNO_BotOptions* options = new TVNO_BotOptions();
		options->myBotMode = TVNO_BotOptions::BOT_MODE_EVEN_TEAMS;
		options->myAutoEvenTeamOptions.myPlayersPerTeam = 2;
		return options;
	}();
	const std::string input = FuzzFolder() + "/match.save";
	if (!FuzzWriteInput(input, aData, aSize))
		return 0;
	FuzzWorkingFolder data(TVN_FUZZ_MATCH_DATA);
	QI_Time::ourCurrentTime = 60.0f;
	QI_Time::ourElapsedTime = 0.0f;
	{
		QF_File file;
		const bool startedFlag = file.Open(input.c_str(), QF_File::MODE_READ) && PLCO_PersistenceManager::StartLoad(input.c_str(), file);
		file.Close();
		if (!startedFlag)
			return 0;
	}
	// The bots are players of the game: they go after it, before the
	// mission whose records they name.
	std::unique_ptr<PL_CAI_BotContainer> bots;
	FuzzHarborMatch match;
	match.myAfterGame = [&bots] { bots.reset(); };
	match.myBeforePlayers = [&bots](FuzzHarborMatch& aMatch) {
		PL_CAI_BotContainer::Setup setup;
		setup.myGame = &aMatch.Game();
		setup.myMission = &aMatch.Mission();
		setup.myTeams = &aMatch.Teams();
		setup.mySkillLevel = 1;
		setup.myBotOptions = ourOptions;
		bots.reset(PL_CAI_BotContainer::Create(setup));
		return bots != nullptr;
	};
	const bool builtFlag = match.Build();
	if (!PLCO_PersistenceManager::FinishLoad() || !builtFlag)
		return 0;
	for (const std::unique_ptr<PL_AIPlayer>& bot : bots->GetBots())
	{
		const u32 slot = bot->GetPlayerIndex();
		if (slot >= 16 || bot->GetInstanceId() != PL_AIPlayer::GetInstanceIdForSlot(u8(slot)) ||
			match.Game().GetPlayers().GetConnectedPlayer(slot) != bot.get())
			std::abort();
	}
	match.RestoreOwners();
	for (s32 step = 0; step < 30; ++step)
	{
		if (match.Step() != PLG_Game::GAME_RUNNING)
			break;
		(void)bots->Update();
	}
	return 0;
}
