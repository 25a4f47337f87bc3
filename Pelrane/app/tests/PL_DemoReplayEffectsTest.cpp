// The effects of a replay: a hosted bot match of the harbor recorded by the
// local view (a spectator, its effects loaded), then played back into a new
// view with its effects loaded over the same map: every projectile,
// explosion, cloud, script model and support weapon event the view heard
// live went to the recorder with its fields, and the playback makes the same
// projectiles, in the same order, and the same impacts and markers.
#include "PL_DemoReplayMode.h"
#include "PL_DemoReplayer.h"

#include "PLCO_BinTagFile.h"
#include "PLCO_Map.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLCO_TeamPair.h"
#include "PLP_DemoRecorder.h"
#include "PLP_Effect.h"
#include "PLP_EffectContainer.h"
#include "PLP_EventTable.h"
#include "PLP_Player.h"
#include "PLP_Explosion.h"
#include "PLP_Projectile.h"
#include "PLP_SupportWeaponMarker.h"
#include "PLP_UnitContainer.h"
#include "PL_CAI_BotContainer.h"
#include "PLP_HarborMatchTestSupport.h"
#include "PL_CAI_HarborBotTest.h"
#include "TVNG_MatchBuilder.h"
#include "TVNO_BotOptions.h"
#include "TVNO_NavMeshManager.h"
#include "TVNO_StateManager.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace
{
	constexpr f32 locEffectsReplayStep = 0.25f;

	// What a view's effects made, in the order they were first seen. An
	// effect is known by its address with its end time or id (a new effect
	// may take a deleted one's address).
	struct EffectLog
	{
		std::vector<u32> myProjectiles;
		std::set<u32> myKnown;
		std::set<std::pair<const void*, f32>> myAlive;
		u32 myExplosions = 0;
		u32 myMarkers = 0;

		void Look(const PLP_EffectContainer& anEffects)
		{
			for (const PLP_Projectile* projectile : anEffects.GetProjectiles())
			{
				if (myKnown.insert(projectile->GetId()).second)
					myProjectiles.push_back(projectile->GetId());
			}
			std::set<std::pair<const void*, f32>> alive;
			for (const PLP_Effect* effect : anEffects.GetEffects())
			{
				f32 key = 0.0f;
				if (effect->GetKind() == PLP_Effect::KIND_EXPLOSION)
					key = static_cast<const PLP_Explosion*>(effect)->GetEndTime();
				else if (effect->GetKind() == PLP_Effect::KIND_SUPPORT_WEAPON_MARKER)
					key = f32(static_cast<const PLP_SupportWeaponMarker*>(effect)->GetId());
				else
					continue;
				alive.insert({effect, key});
				if (myAlive.count({effect, key}))
					continue;
				myExplosions += effect->GetKind() == PLP_Effect::KIND_EXPLOSION ? 1 : 0;
				myMarkers += effect->GetKind() == PLP_Effect::KIND_SUPPORT_WEAPON_MARKER ? 1 : 0;
			}
			myAlive.swap(alive);
		}
	};

	class PL_DemoReplayEffectsTest : public PLP_HarborMatchTest
	{
	protected:
		void TearDown() override
		{
			myReplayer.reset();
			if (myView)
				myView->GetUnitTable().DeleteAllUnits();
			myBots.reset();
			myBuilder.reset();
			myBotOptions.reset();
			myView.reset();
			PL_DemoReplayMode::DestroyUnitTypes(myUnitTypes);
			if (myStatesFlag)
				TVNO_StateManager::Destroy();
			myMission.reset();
			myTable.reset();
			PLP_HarborMatchTest::TearDown();
		}

		// Steps the view's effects once, noting what the events and the
		// step made.
		static void StepEffects(PLP_Player& aView, EffectLog& aLog)
		{
			aLog.Look(aView.GetEffects());
			aView.GetUnitTable().Update();
			aView.GetEffects().Update();
			aLog.Look(aView.GetEffects());
		}

		std::unique_ptr<TVNO_BotOptions> myBotOptions;
		std::unique_ptr<PL_CAI_BotContainer> myBots;
		std::unique_ptr<PLP_Player> myView;
		std::unique_ptr<PLCO_PlayerInfoTable> myTable;
		PLCO_TeamPair myTeams{};
		std::unique_ptr<TVNG_MatchBuilder> myMission;
		PL_DemoReplayMode::UnitTypes myUnitTypes;
		bool myStatesFlag = false;
		std::unique_ptr<PL_DemoReplayer> myReplayer;
	};
}

TEST_F(PL_DemoReplayEffectsTest, AReplayRecordsEveryEffectEventAndPlaysBackToTheSameEffects)
{
	const std::string path = myFolder.Path() + "/effects.tvndemo";
	ASSERT_NE(BuildHarborMatch(false), nullptr) << myLog.Joined();
	myBotOptions = std::make_unique<TVNO_BotOptions>();
	myBotOptions->myBotMode = TVNO_BotOptions::BOT_MODE_EVEN_TEAMS;
	myBotOptions->myAutoEvenTeamOptions.myPlayersPerTeam = 2;
	myBots.reset(PL_CAI_MakeTestBots(myBuilder->GetGame(), &myBuilder->GetMission(), &myBuilder->GetTeams(), myBotOptions.get()));
	ASSERT_NE(myBots, nullptr) << myLog.Joined();
	PLP_Player::Setup setup;
	setup.myPlayerTable = &myBuilder->GetMission().GetPlayerTable();
	setup.myPlayingTeams = &myBuilder->GetTeams();
	setup.mySlot = 0;
	setup.myGame = myBuilder->GetGame();
	setup.myNetworkPlayFlag = true;
	setup.myMultiplayerFlag = true;
	setup.myMission = &myBuilder->GetMission();
	setup.myUnitTypes = myBuilder->GetUnitTypes();
	setup.myCloudTypes = &myBuilder->GetCloudTypes();
	myView = std::make_unique<PLP_Player>(setup);
	ASSERT_TRUE(myView->InitEffects()) << myLog.Joined();
	PLP_DemoRecorder& recorder = myView->GetDemoRecorder();
	recorder.SetMultiplayer(true);
	PLP_DemoRecorder::Header header;
	header.myMapFile = "maps/harbor/harbor.ice";
	header.myRecordingSlot = 0;
	ASSERT_TRUE(recorder.StartRecording(header));
	ASSERT_TRUE(myBuilder->GetGame()->AddPlayer(myView.get()));
	ASSERT_TRUE(myBuilder->GetGame()->PlayerHaveFinishedLoading(myView.get()));
	EffectLog live;
	for (s32 step = 1; f32(step) * locEffectsReplayStep <= 200.0f; ++step)
	{
		QI_Time::ourElapsedTime = locEffectsReplayStep;
		QI_Time::ourCurrentTime = f32(step) * locEffectsReplayStep;
		if (myBuilder->GetGame()->Update() != PLG_Game::GAME_RUNNING)
			break;
		ASSERT_TRUE(myBots->Update());
		StepEffects(*myView, live);
	}
	// Every effect event that reached the view went to the recorder, with
	// the fields of its row.
	u32 effectEvents = 0;
	for (u32 slot = 0; slot < PLP_EventTable::NUM_OPERATIONS; ++slot)
	{
		const PLP_EventTable::Row& row = PLP_EventTable::GetRow(slot);
		if (row.myHandler != PLP_EventTable::HANDLER_EFFECTS || !PLP_EventTable::IsRecorded(slot))
			continue;
		EXPECT_EQ(recorder.GetCount(slot), myView->GetArrivals(slot)) << row.myOperation;
		effectEvents += myView->GetArrivals(slot);
	}
	EXPECT_EQ(recorder.GetFieldMismatches(), 0u);
	ASSERT_TRUE(recorder.SaveReplayAs(path.c_str(), u"harbor"));
	myBuilder->GetGame()->GetPlayers().RemovePlayer(myView.get(), false, "the recording ended");
	myView->GetUnitTable().DeleteAllUnits();
	myView.reset();
	myBots.reset();
	myBuilder.reset();
	TVNO_NavMeshManager::Destroy();
	PLCO_Map::Release();
	ASSERT_GT(live.myProjectiles.size(), 100u);

	// The playback, as the replay mode makes it with a renderer: the map,
	// the mission's unit types, the view's effects loaded.
	PLCO_BinTagFile file(path.c_str());
	ASSERT_TRUE(file.Load());
	myTable = std::make_unique<PLCO_PlayerInfoTable>();
	ASSERT_TRUE(myTable->LoadPlayers(nullptr, nullptr, true));
	myMission = std::make_unique<TVNG_MatchBuilder>();
	ASSERT_TRUE(myMission->LoadMission("maps/harbor/harbor.ice"));
	ASSERT_TRUE(PLCO_Map::Create(myMission->GetMission())) << myLog.Joined();
	ASSERT_TRUE(PL_DemoReplayMode::CreateUnitTypes(myMission->GetMission(), myUnitTypes)) << myLog.Joined();
	if (!TVNO_StateManager::GetInstance())
	{
		ASSERT_TRUE(TVNO_StateManager::Create(myMission->GetMission().GetUnitStatesFile())) << myLog.Joined();
		myStatesFlag = true;
	}
	PLP_Player::Setup playback;
	playback.myPlayerTable = myTable.get();
	playback.myPlayingTeams = &myTeams;
	playback.myUnitTypes = myUnitTypes.myTypes;
	playback.myMission = &myMission->GetMission();
	playback.myCloudTypes = &myUnitTypes.myCloudTypes;
	playback.mySlot = u8(file.ReadIntFromStart("RecordingPlayerSlot"));
	playback.myMultiplayerFlag = true;
	playback.myReplayFlag = true;
	myView = std::make_unique<PLP_Player>(playback);
	ASSERT_TRUE(myView->InitEffects()) << myLog.Joined();
	myReplayer = std::make_unique<PL_DemoReplayer>(*myView, *myTable);
	ASSERT_TRUE(myReplayer->LoadStreams(file));
	EffectLog played;
	s32 result = 0;
	for (s32 frame = 0; result == 0 && myReplayer->IsPlaying() && f32(frame) * locEffectsReplayStep <= 300.0f; ++frame)
	{
		const f32 now = 5000.0f + f32(frame) * locEffectsReplayStep;
		QI_Time::ourCurrentTime = now;
		QI_Time::ourElapsedTime = locEffectsReplayStep;
		result = myReplayer->Replay(now);
		myReplayer->Smooth();
		StepEffects(*myView, played);
	}
	EXPECT_EQ(result, 0) << myLog.Joined();
	std::printf("%u effect events; live %zu projectiles, %u explosions, %u markers; played %zu, %u, %u\n", effectEvents,
		live.myProjectiles.size(), live.myExplosions, live.myMarkers, played.myProjectiles.size(), played.myExplosions, played.myMarkers);
	EXPECT_EQ(played.myProjectiles, live.myProjectiles);
	EXPECT_EQ(played.myMarkers, live.myMarkers);
	// The impacts on client units depend on the replayed units' frames,
	// which the replay keeps within its encoding's step.
	EXPECT_NEAR(f32(played.myExplosions), f32(live.myExplosions), f32(live.myExplosions) * 0.05f);
}
