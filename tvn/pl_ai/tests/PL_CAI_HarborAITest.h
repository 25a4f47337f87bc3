// Bots on the harbor without a bot container: recording players that own
// an AI root each, made from the demo AI files beside the harbor match's
// two line players, stepped frame by frame with the commanders' step
// timers on the game clock.
#pragma once

#include "PLCO_PeriodicTimers.h"
#include "PLG_HarborMatchTest.h"
#include "PL_CAI_AI.h"
#include "PL_CAI_EnemyGroup.h"
#include "PL_CAI_Platoon.h"
#include "PL_RecordingAIPlayer.h"
#include "QC_Hash.h"
#include "TVNO_SupportManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class PL_CAI_HarborAITest : public PLG_HarborMatchTest
{
protected:
	// A sixteenth of a second: every frame time and sum stays exact.
	static constexpr f32 ourFrameTime = 0.0625f;

	static f64 ReadFrameClock() { return f64(QI_Time::ourCurrentTime); }

	void SetUp() override
	{
		PLG_HarborMatchTest::SetUp();
		PLCO_PeriodicTimers::SetGameTimeReader(&ReadFrameClock);
	}
	void TearDown() override
	{
		myBots.clear();
		TVNO_SupportManager::Destroy();
		PLCO_PeriodicTimers::GetInstance().DisableAll();
		PLCO_PeriodicTimers::SetGameTimeReader(nullptr);
		PLG_HarborMatchTest::TearDown();
	}

	// A bot of aTeam in aSlot with the armour role and its AI root; null
	// when the game or the AI refuses it. A loaded match keeps the step
	// timers and teams it saved.
	RecordingAIPlayer* AddBot(u8 aSlot, s32 aTeam, const char* anAIFile, bool aLoadFlag = false)
	{
		myBots.push_back(std::make_unique<RecordingAIPlayer>(myMission.GetPlayerTable(), aSlot, myTeams, -1.0f));
		RecordingAIPlayer* bot = myBots.back().get();
		if (!myGame->AddPlayer(bot) || !myGame->PlayerHaveFinishedLoading(bot))
			return nullptr;
		// The bot container gives each bot its team at set-up.
		if (!aLoadFlag)
			bot->GetPlayerInfo()->myTeam = aTeam;
		PL_CAI_AI::CreateArgs args;
		args.myAIIndex = s32(myBots.size()) - 1;
		args.mySlot = aSlot;
		args.myPlayer = bot;
		args.myGame = myGame.get();
		args.myRole = QC_HashString("ROLE_ARMOR");
		args.myAIFileName = anAIFile;
		args.myMission = &myMission;
		bot->myAI.reset(PL_CAI_AI::Create(args));
		if (!bot->myAI || (!aLoadFlag && !PL_CAI_AI::StartStepTimer(aSlot)))
			return nullptr;
		return bot;
	}
	// The coast's armour bot in slot 0 (team 1) and the dune's in slot 3
	// (team 2).
	bool AddBothBots(bool aLoadFlag = false)
	{
		myBots.clear();
		// As the bot container does for each match and each load: the
		// platoons and enemy groups are numbered from 0.
		PL_CAI_Platoon::ResetIdCounter();
		PL_CAI_EnemyGroup::ourNextId = 0;
		return AddBot(0, 1, "ai/coast_armor.ice", aLoadFlag) && AddBot(3, 2, "ai/dune_armor.ice", aLoadFlag);
	}

	// Loads the save at aPath into a new game with both bots made anew, as
	// a load does; the log tells which part failed.
	::testing::AssertionResult LoadBots(const std::string& aPath)
	{
		myBots.clear();
		if (!StartReload(aPath) || !AddBothBots(true) || !PLCO_PersistenceManager::FinishLoad())
			return ::testing::AssertionFailure() << myLog.Joined();
		return ::testing::AssertionSuccess();
	}

	// One frame: the game's step, then every bot's AI step.
	void Frame(f32 aStep = ourFrameTime)
	{
		(void)Step(aStep);
		for (const std::unique_ptr<RecordingAIPlayer>& bot : myBots)
			bot->myAI->Update();
	}

	std::vector<std::unique_ptr<RecordingAIPlayer>> myBots;
};
