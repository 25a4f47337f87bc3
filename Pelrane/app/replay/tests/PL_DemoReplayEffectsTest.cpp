// The effects of a replay: a hosted bot match of the harbor recorded by the
// local view (a spectator, its effects loaded), then played back into a new
// view with its effects loaded over the same map: every projectile,
// explosion, cloud, script model and support weapon event the view heard
// live went to the recorder with its fields, and the playback makes the same
// projectiles, in the same order, and the same impacts and markers. Live
// and in playback every shot is shown by the shooter of its index (a
// projectile from the shot's muzzle, a fire sound while the unit shows) and
// the turrets turn by the aim the unit frames carry.
#include "PL_DemoPlaybackTestSupport.h"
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
#include "PLP_ShotWatchView.h"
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
			myHarborBots.reset();
			myBuilder.reset();
			myView.reset();
			myPlayback.Release();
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

		std::unique_ptr<PLP_ShotWatchView> myView;
		PL_DemoPlayback myPlayback;
		std::unique_ptr<PL_DemoReplayer> myReplayer;
	};
}

TEST_F(PL_DemoReplayEffectsTest, AReplayRecordsEveryEffectEventAndPlaysBackToTheSameEffects)
{
	const std::string path = myFolder.Path() + "/effects.tvndemo";
	ASSERT_NE(BuildHarborMatch(false), nullptr) << myLog.Joined();
	ASSERT_NE(AddEvenTeamBots(2), nullptr) << myLog.Joined();
	myView = std::make_unique<PLP_ShotWatchView>(HostedViewSetup(0));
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
		ASSERT_TRUE(myHarborBots->Update());
		myView->MatchShotsWithBarrels();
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
	const u32 liveShots = myView->myTotal;
	EXPECT_EQ(myView->myShownShots, liveShots);
	EXPECT_GT(myView->myAimedFrames, 0u);
	myBuilder->GetGame()->GetPlayers().RemovePlayer(myView.get(), false, "the recording ended");
	myView->GetUnitTable().DeleteAllUnits();
	myView.reset();
	myHarborBots.reset();
	myBuilder.reset();
	TVNO_NavMeshManager::Destroy();
	PLCO_Map::Release();
	ASSERT_GT(live.myProjectiles.size(), 100u);

	// The playback, as the replay mode makes it with a renderer: the map,
	// the mission's unit types, the view's effects loaded.
	PLCO_BinTagFile file(path.c_str());
	ASSERT_TRUE(file.Load());
	myPlayback.Load(true);
	if (HasFatalFailure())
		return;
	myView = std::make_unique<PLP_ShotWatchView>(myPlayback.MakeSetup(file));
	ASSERT_TRUE(myView->InitEffects()) << myLog.Joined();
	myReplayer = std::make_unique<PL_DemoReplayer>(*myView, *myPlayback.myTable);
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
		myView->MatchShotsWithBarrels();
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

	// Every replayed shot is shown by its shooter, and the turrets follow
	// the recorded aim. The replay keeps a unit's frame every third of a
	// second, so a barrel may still be turning towards a shot's aim.
	const std::vector<f32>& headings = myView->myHeadingMisses;
	const std::vector<f32>& pitches = myView->myPitchMisses;
	std::printf("shots: live %u, played %u, shown %u, aimed frames %u; %zu turret shots: heading miss median %.4f, 90%% %.4f; "
				"pitch miss median %.4f, 90%% %.4f (rad)\n",
		liveShots, myView->myTotal, myView->myShownShots, myView->myAimedFrames, headings.size(), PLP_Quantile(headings, 0.5f),
		PLP_Quantile(headings, 0.9f), PLP_Quantile(pitches, 0.5f), PLP_Quantile(pitches, 0.9f));
	EXPECT_EQ(myView->myTotal, liveShots);
	EXPECT_EQ(myView->myShownShots, myView->myTotal);
	EXPECT_GT(myView->myAimedFrames, 0u);
	ASSERT_FALSE(headings.empty());
	EXPECT_LT(PLP_Quantile(headings, 0.5f), 0.08f);
	EXPECT_LT(PLP_Quantile(pitches, 0.5f), 0.03f);
}
