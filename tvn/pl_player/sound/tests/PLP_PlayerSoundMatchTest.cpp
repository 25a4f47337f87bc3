// A hosted bot match on the harbor heard by a view on the first team with a
// sound engine mixing every frame: its units' voice lines (its dock
// engineers dig in whenever they can, and come out again after 3 s; hit,
// they name the kind of their attacker), its
// team's support weapon's line and the music's tracks (a golden list,
// golden/harbor_voice_lines.txt, written anew with TVN_WRITE_GOLDEN=1), and
// both of the music's cross-fades (into the final theme in the match's
// closing stretch, back to the calm one at its end) heard through the
// post-mix tap against a numpy mix of the two tracks.
#include "PLP_Player.h"

#include "PLP_EffectContainer.h"
#include "PLP_HarborMatchTestSupport.h"
#include "PLP_SoundMixTestSupport.h"
#include "PLP_SoundTrack.h"
#include "PLP_Unit.h"
#include "PLP_UnitContainer.h"
#include "PLP_UnitFeedback.h"
#include "QC_Hash.h"
#include "TVNP_SpecialAbility.h"

#include "PLCO_UnitTypeSet.h"
#include "PLG_Unit.h"
#include "PLG_UnitContainer.h"
#include "PL_CAI_BotContainer.h"
#include "PL_CAI_HarborBotTest.h"
#include "QS2_Engine.h"
#include "QS2_MilesEngine.h"
#include "QS2_Utility.h"
#include "TVNG_MatchBuilder.h"
#include "TVNO_BotOptions.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
	constexpr f32 locSoundMatchStep = 0.25f;

	class PLP_PlayerSoundMatchTest : public PLP_HarborMatchTest
	{
	protected:
		void SetUp() override
		{
			PLP_HarborMatchTest::SetUp();
			QS2_MilesEngine::ourRenderOnDemandFlag = true;
			ASSERT_TRUE(QS2_MilesEngine::Create("", 2, nullptr)) << myLog.Joined();
			myTap.Start();
		}
		void TearDown() override
		{
			myTap.Stop();
			ReleaseViewAndMatch(myView, myBots, myBotOptions);
			// The managed sounds belong to this engine: they go before it, as
			// at the program's exit, so the next test's engine finds none.
			QS2_Utility::DestroyAll();
			QS2_Engine::Shutdown();
			QS2_MilesEngine::ourRenderOnDemandFlag = false;
			PLP_HarborMatchTest::TearDown();
		}
		// Units of the view's own slot, 25 m from aNear and sent at it.
		void SpawnOwnUnits(PLG_Game& aGame, const QC_Vector3f& aNear)
		{
			const PLG_MatchContext::Scope entered(aGame);
			PLG_Player* owner = aGame.GetPlayers().GetSlot(0);
			ASSERT_NE(owner, nullptr);
			s32 squadId = 0;
			for (const char* type : { "pierSquad", "pierSquad", "pierSquad", "breakwaterTank", "dockEngineers" })
			{
				PLG_Unit::CreateArgs args;
				args.myOwner = owner;
				args.myType = myBuilder->GetUnitTypes()->GetUnitTypeByName(type);
				args.myPosition.Set(aNear.x - 25.0f + f32(squadId ? 3 : 0), 0.0f, aNear.z);
				args.mySpawnSource = PLG_UnitContainer::SPAWN_SOURCE_SCRIPT;
				args.mySquadId = std::string(type) == "pierSquad" ? squadId : 0;
				PLG_Unit* unit = aGame.GetUnits().CreateUnit(args);
				ASSERT_NE(unit, nullptr) << type << myLog.Joined();
				if (args.mySquadId == 0 && std::string(type) == "pierSquad")
					squadId = unit->GetSquadId();
				if (std::string(type) == "dockEngineers")
					myEngineers = unit->GetAgentId();
				const QC_Vector3f target(aNear.x, 0.0f, aNear.z);
				EXPECT_TRUE(unit->MoveToPosition(target, 0.0f, 0.0f, false, PLG_Unit::NO_PATH_TYPE, true, target)) << type;
			}
		}

		// The engineers' dig-in: used whenever ready, ended after 3 s.
		void DigIn()
		{
			PLP_Unit* unit = myEngineers >= 0 ? myView->GetUnitTable().GetUnit(u16(myEngineers)) : nullptr;
			auto* abilities = unit ? static_cast<TVNP_SpecialAbility*>(unit->GetSpecialAbility()) : nullptr;
			TVNP_AbstractAbility* digIn = abilities ? abilities->Find(QC_HashString("digIn")) : nullptr;
			if (!digIn)
				return;
			if (digIn->GetState() == TVNP_AbstractAbility::STATE_READY)
			{
				EXPECT_TRUE(digIn->Use());
			}
			else if (digIn->GetState() == TVNP_AbstractAbility::STATE_PROCESSING && QI_Time::ourCurrentTime - digIn->GetStateTime() >= 3.0f)
			{
				EXPECT_TRUE(digIn->EndProcessing());
			}
		}

		std::unique_ptr<TVNO_BotOptions> myBotOptions;
		std::unique_ptr<PL_CAI_BotContainer> myBots;
		std::unique_ptr<PLP_Player> myView;
		s32 myEngineers = -1;
		PLP_SoundTap myTap;
		PLP_SoundMix myMix{ myTap };
	};
}

TEST_F(PLP_PlayerSoundMatchTest, TheLocalUnitsSpeakTheirLinesAndTheMusicPlaysFromTheFirstFrameToTheEnd)
{
	ASSERT_TRUE(BuildHarborMatch(false)) << myLog.Joined();
	PLG_Game* game = myBuilder->GetGame();
	myBotOptions = std::make_unique<TVNO_BotOptions>();
	myBotOptions->myBotMode = TVNO_BotOptions::BOT_MODE_EVEN_TEAMS;
	myBotOptions->myAutoEvenTeamOptions.myPlayersPerTeam = 2;
	myBots.reset(PL_CAI_MakeTestBots(game, &myBuilder->GetMission(), &myBuilder->GetTeams(), myBotOptions.get()));
	ASSERT_NE(myBots, nullptr) << myLog.Joined();
	PLP_Player::Setup setup;
	setup.myPlayerTable = &myBuilder->GetMission().GetPlayerTable();
	setup.myPlayingTeams = &myBuilder->GetTeams();
	setup.mySlot = 0;
	setup.myGame = game;
	setup.myNetworkPlayFlag = true;
	setup.myMultiplayerFlag = true;
	setup.myMission = &myBuilder->GetMission();
	setup.myUnitTypes = myBuilder->GetUnitTypes();
	setup.myCloudTypes = &myBuilder->GetCloudTypes();
	myView = std::make_unique<PLP_Player>(setup);
	PLP_Player& view = *myView;
	ASSERT_TRUE(view.InitEffects()) << myLog.Joined();
	ASSERT_TRUE(view.InitSounds()) << myLog.Joined();
	ASSERT_TRUE(game->AddPlayer(myView.get()));
	ASSERT_TRUE(game->PlayerHaveFinishedLoading(myView.get()));
	ASSERT_TRUE(game->PlayerJoinTeam(myView.get(), 1, false, false));

	std::vector<std::string> lines;
	view.GetUnitFeedback().SetLineListener([&lines](s32 aUnit, const char* aFile) {
		const std::string file(aFile);
		char line[96];
		std::snprintf(line, sizeof(line), "%.2f %d %s", QI_Time::ourCurrentTime.load(), aUnit, file.substr(file.find("voice_") + 6).c_str());
		lines.push_back(line);
	});
	auto* engine = static_cast<QS2_MilesEngine*>(QS2_Engine::ourEngine);
	myMix.MeasurePanLaw(*engine);
	// Only the music is compared: the effects (the fighting's shots and
	// blasts), the ambience and the voices are silent.
	engine->SetCategoryVolume(0, 0.0f, 0.0f, false);
	engine->SetCategoryVolume(1, 0.0f, 0.0f, false);
	engine->SetCategoryVolume(4, 0.0f, 0.0f, false);
	myTap.myRecordFlag = false;
	// The music's changes: when each track started (frame of the mix) and
	// the time its cross-fade began; the windows the tap keeps around them.
	const u32 windowSteps = 10;
	u64 calmStart = 0;
	u64 fadeStart = 0;
	f32 fadeTime = -1.0f;
	s32 windowStep = -1;
	u32 windows = 0;
	std::vector<std::string> music;
	bool spawnedFlag = false;
	s32 code = PLG_Game::GAME_RUNNING;
	// After the match's end the view's frames go on until the last
	// cross-fade has been heard.
	for (s32 step = 1; (code == PLG_Game::GAME_RUNNING || windowStep > 0) && f32(step) * locSoundMatchStep <= 1800.0f; ++step)
	{
		QI_Time::ourElapsedTime = locSoundMatchStep;
		QI_Time::ourCurrentTime = f32(step) * locSoundMatchStep;
		if (code == PLG_Game::GAME_RUNNING)
		{
			code = game->Update();
			EXPECT_TRUE(myBots->Update());
		}
		if (step == 1)
		{
			// The first frame: the music and the ambience start.
			view.StartSoundsAndCamera();
			ASSERT_NE(view.GetMusicTrack()->GetInstance(), nullptr) << myLog.Joined();
			ASSERT_NE(view.GetMusic().GetInstance(), nullptr);
		}
		// Once the second team's units are out, the view's own land beside
		// the first of them.
		if (!spawnedFlag)
		{
			view.GetUnitTable().ForEach([&](const PLP_Unit& aUnit) {
				if (!spawnedFlag && aUnit.GetTeam() == 2)
				{
					SpawnOwnUnits(*game, aUnit.myPosition);
					spawnedFlag = true;
				}
			});
		}
		if (code == PLG_Game::GAME_RUNNING)
			DigIn();
		// What the view's frame does for the sound: the shots' projectiles
		// tell the units they hit who shot them (the kind the under-fire
		// lines name).
		view.GetEffects().Update();
		view.GetUnitFeedback().Update(view.GetUnitTable());
		view.UpdateSoundTrackManager();
		view.GetMusic().Update();
		view.GetMusicTrack()->Update();
		engine->Update();
		const std::string track = view.GetMusicTrack()->GetDefinition().myFile;
		const bool changedFlag = music.empty() || music.back().substr(music.back().find(' ') + 1) != track;
		if (changedFlag)
			music.push_back(std::to_string(step) + " " + track);
		if (changedFlag && step > 1)
		{
			// A cross-fade began this frame: the tap keeps it from here, the
			// outgoing track looping since it started, the incoming one new.
			myTap.myRecordFlag = true;
			myMix.Restart();
			fadeTime = QI_Time::ourCurrentTime;
			windowStep = step;
			const bool toFinalFlag = track.find("final") != std::string::npos;
			myMix.LoopedSource("out", toFinalFlag ? "music_calm" : "music_final", myTap.myTotalFrames - (toFinalFlag ? calmStart : fadeStart),
				windowSteps * PLP_FRAMES_PER_STEP);
			myMix.Source("in", toFinalFlag ? "music_final" : "music_calm");
			fadeStart = myTap.myTotalFrames;
		}
		if (step == 1)
			calmStart = myTap.myTotalFrames;
		if (windowStep > 0)
		{
			const f32 share = PLP_FadeShare(QI_Time::ourCurrentTime - fadeTime, 1.5f);
			myMix.Gain("out", 1.0f - share);
			myMix.Gain("in", share);
		}
		engine->RenderBlock(PLP_FRAMES_PER_STEP);
		if (windowStep > 0 && step == windowStep + s32(windowSteps) - 1)
		{
			myMix.Expect(windows++ == 0 ? "to_final" : "back_to_calm");
			myTap.myRecordFlag = false;
			myTap.myFrames.clear();
			windowStep = -1;
		}
	}
	EXPECT_EQ(windows, 2u);
	EXPECT_NE(code, PLG_Game::GAME_RUNNING) << "the match did not end";
	std::string joined;
	for (const std::string& line : lines)
		joined += line + "\n";
	for (const std::string& line : music)
		joined += "music " + line + "\n";
	const std::string golden = std::string(TVN_SOURCE_DIR) + "/tvn/pl_player/sound/tests/golden/harbor_voice_lines.txt";
	if (std::getenv("TVN_WRITE_GOLDEN"))
		std::ofstream(golden) << joined;
	std::ifstream in(golden);
	std::stringstream expected;
	expected << in.rdbuf();
	EXPECT_EQ(joined, expected.str());
	std::printf("%s", joined.c_str());
	EXPECT_FALSE(lines.empty());
}
