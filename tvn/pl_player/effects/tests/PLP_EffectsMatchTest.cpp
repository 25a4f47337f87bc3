// The effects in whole bot matches of the harbor, built as the game builds
// one, with the player view watching from slot 0 and its effects stepped
// after every game step: the projectiles the game fires fly on the view as
// the game's own projectile records do, end with the impact of their hit
// effect set's entry for the ground's material, and the effect container is
// empty once the match's last effects have run out.
#include "PLP_Player.h"

#include "PLP_HarborMatchTestSupport.h"

#include "PLP_EffectContainer.h"
#include "PLP_EventTable.h"
#include "PLP_Explosion.h"
#include "PLP_Projectile.h"
#include "PLP_UnitContainer.h"

#include "PLCO_Map.h"
#include "PLCO_ProjectileMover.h"
#include "PLG_Game.h"
#include "PLG_ProjectileContainer.h"
#include "PL_CAI_BotContainer.h"
#include "QC_Hash.h"
#include "QI_Time.h"
#include "TVNO_BotOptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>

namespace
{
	constexpr f32 locEffectsMatchStep = 0.25f;

	class PLP_EffectsMatchTest : public PLP_HarborMatchTest
	{
	protected:
		void TearDown() override
		{
			if (myView)
				myView->GetUnitTable().DeleteAllUnits();
			myBots.reset();
			myBuilder.reset();
			myBotOptions.reset();
			myView.reset();
			PLP_HarborMatchTest::TearDown();
		}

		// The hosted harbor match with two bots a side and the view in slot
		// 0, its effects' tables built as its loading builds them.
		PLG_Game* Start()
		{
			if (!BuildHarborMatch(false))
				return nullptr;
			myBotOptions = std::make_unique<TVNO_BotOptions>();
			myBotOptions->myBotMode = TVNO_BotOptions::BOT_MODE_EVEN_TEAMS;
			myBotOptions->myAutoEvenTeamOptions.myPlayersPerTeam = 2;
			myBots.reset(PL_CAI_MakeTestBots(myBuilder->GetGame(), &myBuilder->GetMission(), &myBuilder->GetTeams(), myBotOptions.get()));
			EXPECT_NE(myBots, nullptr) << myLog.Joined();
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
			EXPECT_TRUE(myView->InitEffects()) << myLog.Joined();
			EXPECT_TRUE(myBuilder->GetGame()->AddPlayer(myView.get()));
			EXPECT_TRUE(myBuilder->GetGame()->PlayerHaveFinishedLoading(myView.get()));
			return myBuilder->GetGame();
		}

		// One step of the match, then the view's units and effects.
		s32 Step()
		{
			++myStep;
			QI_Time::ourElapsedTime = locEffectsMatchStep;
			QI_Time::ourCurrentTime = f32(myStep) * locEffectsMatchStep;
			const s32 code = myBuilder->GetGame()->Update();
			if (myBots)
			{
				EXPECT_TRUE(myBots->Update());
			}
			myView->GetUnitTable().Update();
			myView->GetEffects().Update();
			return code;
		}

		// The view's effects alone, the match stopped.
		void StepEffects()
		{
			++myStep;
			QI_Time::ourElapsedTime = locEffectsMatchStep;
			QI_Time::ourCurrentTime = f32(myStep) * locEffectsMatchStep;
			myView->GetEffects().Update();
		}

		s32 myStep = 0;
		std::unique_ptr<TVNO_BotOptions> myBotOptions;
		std::unique_ptr<PL_CAI_BotContainer> myBots;
		std::unique_ptr<PLP_Player> myView;
	};

	// The bullet_hit set's explosion lifetime of each harbor material.
	f32 locBulletImpactLife(u32 aMaterial)
	{
		if (aMaterial == QC_HashString("SAND"))
			return 1.0f;
		if (aMaterial == QC_HashString("ROCK"))
			return 0.25f;
		return 0.5f;
	}
}

TEST_F(PLP_EffectsMatchTest, ProjectilesFlyAsTheGamesRecordsAndEndWithTheImpactOfTheirGroundMaterial)
{
	PLG_Game* game = Start();
	ASSERT_NE(game, nullptr);
	const PLG_ProjectileContainer& gameProjectiles = game->GetProjectiles();
	PLP_EffectContainer& effects = myView->GetEffects();
	ASSERT_GT(effects.GetProjectileEffectCount(), 0u);
	const PLCO_Map* map = PLCO_Map::GetInstance();
	ASSERT_NE(map, nullptr);

	// The view's projectile moves in the frame after its event, the game's
	// a frame later (its first frame only places it): the view's flight at
	// a step is the game's at the next.
	std::map<u32, QC_Vector3f> viewBefore;
	// The step each projectile ended on the game and on the view.
	std::map<u32, s32> gameEnd;
	std::map<u32, s32> viewEnd;
	std::set<u32> gameLast;
	std::set<u32> viewLast;
	std::set<u32> seen;
	u32 samples = 0;
	u32 wrong = 0;
	u32 groundImpacts = 0;
	u32 wrongImpacts = 0;
	s32 code = PLG_Game::GAME_RUNNING;
	for (s32 step = 0; step < 4 * 900 && code == PLG_Game::GAME_RUNNING; ++step)
	{
		const s32 effectsBefore = effects.GetEffects().Count();
		code = Step();
		for (s32 list = 0; list < PLG_ProjectileContainer::NUM_LISTS; ++list)
		{
			for (const PLG_Projectile* shot : gameProjectiles.GetList(list))
			{
				const auto before = viewBefore.find(shot->GetId());
				if (before == viewBefore.end())
					continue;
				seen.insert(shot->GetId());
				++samples;
				if ((before->second - shot->GetPosition()).Length() > 0.001f)
					++wrong;
			}
		}
		std::set<u32> gameNow;
		std::set<u32> viewNow;
		for (s32 list = 0; list < PLG_ProjectileContainer::NUM_LISTS; ++list)
		{
			for (const PLG_Projectile* shot : gameProjectiles.GetList(list))
				gameNow.insert(shot->GetId());
		}
		for (const PLP_Projectile* projectile : effects.GetProjectiles())
			viewNow.insert(projectile->GetId());
		for (const u32 id : gameLast)
		{
			if (!gameNow.count(id))
				gameEnd[id] = myStep;
		}
		for (const u32 id : viewLast)
		{
			if (!viewNow.count(id))
				viewEnd[id] = myStep;
		}
		gameLast = gameNow;
		viewLast = viewNow;
		viewBefore.clear();
		for (const PLP_Projectile* projectile : effects.GetProjectiles())
		{
			if (projectile->GetState() == PLP_Projectile::STATE_FLYING)
				viewBefore[projectile->GetId()] = projectile->GetMover()->GetPosition();
		}
		// An impact on the ground shows the entry of the ground's material.
		for (s32 i = effectsBefore; i < effects.GetEffects().Count(); ++i)
		{
			const PLP_Effect* effect = effects.GetEffects()[i];
			if (effect->GetKind() != PLP_Effect::KIND_EXPLOSION)
				continue;
			const QC_Vector3f& point = static_cast<const PLP_Explosion*>(effect)->GetPosition();
			if (std::fabs(point.y - map->GetGroundY(point.x, point.z, false, false)) > 0.01f)
				continue;
			++groundImpacts;
			const f32 life = static_cast<const PLP_Explosion*>(effect)->GetEndTime() - QI_Time::ourCurrentTime;
			if (std::fabs(life - locBulletImpactLife(PLP_EffectContainer::GetGroundMaterial(point))) > 0.001f && life < 2.0f)
				++wrongImpacts;
		}
	}
	// Each ends where the game's does: the view's impact comes a step
	// before the game's, and the finished projectile goes in the step the
	// game's goes (a few hit a client unit's sphere a step early or late).
	u32 ends = 0;
	u32 sameEnds = 0;
	for (const auto& [id, step] : gameEnd)
	{
		const auto view = viewEnd.find(id);
		if (view == viewEnd.end())
			continue;
		++ends;
		sameEnds += view->second == step ? 1 : 0;
	}
	std::printf("projectiles compared %zu, samples %u, ends %u, same ends %u, ground impacts %u, game code %d\n", seen.size(), samples, ends,
		sameEnds, groundImpacts, code);
	EXPECT_GT(sameEnds, ends * 95 / 100);
	EXPECT_GT(seen.size(), 100u);
	EXPECT_EQ(wrong, 0u);
	EXPECT_GT(groundImpacts, 100u);
	EXPECT_EQ(wrongImpacts, 0u);
	for (const char* name : {"ProjectileStraightCreate", "ProjectileBallisticCreate", "ProjectileHomingUnitCreate", "ProjectileHomingTargetCreate",
			 "ProjectileStraightSupportCreate", "ProjectileBallisticSupportCreate", "ProjectileHomingSupportCreate_Position",
			 "ProjectileHomingSupportCreate_Unit", "SpawnExplosion", "SpawnExplosionWithCrater", "CreateCloud", "SupportThingSpawned",
			 "SupportThingSpawnedDelayed", "SupportThingMarker", "SupportThingMarkerStopped", "AntiProjectile", "DestroyAllProjectiles"})
		std::printf("%s %u\n", name, myView->GetArrivals(PLP_EventTable::FindOperation(name)));
	// The match over, the last effects run out and the container is empty.
	for (s32 step = 0; step < 4 * 30; ++step)
		StepEffects();
	EXPECT_EQ(effects.CountAll(), 0);
}
