// The effects in whole bot matches of the harbor, built as the game builds
// one, with the player view watching from slot 0 and its effects stepped
// after every game step: the projectiles the game fires fly on the view as
// the game's own projectile records do, end with the impact of their hit
// effect set's entry for the ground's material, and the effect container is
// empty once the match's last effects have run out.
#include "PLP_Player.h"

#include "PLP_HarborMatchTestSupport.h"

#include "PLP_MultipleShooter.h"
#include "PLP_Shooter.h"
#include "PLP_EffectContainer.h"
#include "PLP_EffectWorld3D.h"
#include "PLP_Explosion.h"
#include "PLP_GenericModel.h"
#include "PLP_Projectile.h"
#include "PLP_ProjectileEffect.h"
#include "PLP_SupportMarkerEffects.h"
#include "PLP_SupportWeaponMarker.h"
#include "PLP_EffectType.h"
#include "PLP_Unit.h"
#include "PLP_UnitContainer.h"
#include "PLP_DemoRecorder.h"
#include "PLP_ReplayEventsTestSupport.h"

#include "PLCO_Map.h"
#include "PLCO_SoundDescription.h"
#include "PLCO_SupportThing.h"
#include "PLCO_ProjectileMover.h"
#include "PLCO_UnitType.h"
#include "PLCO_UnitTypeEnums.h"
#include "PLCO_UnitTypeSet.h"
#include "PLG_Game.h"
#include "PLG_ProjectileContainer.h"
#include "PL_CAI_BotContainer.h"
#include "Ice.h"
#include "QC_Hash.h"
#include "QI_Time.h"
#include "QS2_Engine.h"
#include "QS2_MilesEngine.h"
#include "QS2_Utility.h"
#include "TVNO_BotOptions.h"
#include "TVNO_SupportManager.h"
#include "TV3D_WarFilter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
	constexpr f32 locEffectsMatchStep = 0.25f;

	class PLP_EffectsMatchTest : public PLP_HarborMatchTest
	{
	protected:
		void TearDown() override
		{
			if (mySoundFlag)
			{
				if (myView)
					myView->GetEffects().DeleteAllEffects();
				QS2_Utility::DestroyAll();
				QS2_Engine::Shutdown();
				QS2_MilesEngine::ourRenderOnDemandFlag = false;
			}
			if (myView)
				myView->GetUnitTable().DeleteAllUnits();
			myHarborBots.reset();
			myBuilder.reset();
			myView.reset();
			PLP_HarborMatchTest::TearDown();
		}

		// The hosted harbor match with two bots a side and the view in slot
		// 0, its effects' tables built as its loading builds them.
		PLG_Game* Start()
		{
			if (!BuildHarborMatch(false))
				return nullptr;
			EXPECT_NE(AddEvenTeamBots(2), nullptr) << myLog.Joined();
			myView = std::make_unique<PLP_Player>(HostedViewSetup(0));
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
			if (myHarborBots)
			{
				EXPECT_TRUE(myHarborBots->Update());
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

		// A sound engine whose mixer runs only on demand, with two managed
		// sounds of the harbor's waves: "flight_hum" and "barrage_fire" (the
		// barrage's launch sound), heard up to 5000 units away.
		void StartSound()
		{
			QS2_MilesEngine::ourRenderOnDemandFlag = true;
			ASSERT_TRUE(QS2_MilesEngine::Create("", 2, nullptr)) << myLog.Joined();
			mySoundFlag = true;
			std::string text = "INCLUDE types/missiondata.zadiv\nSoundTypeList mySounds\n{\n";
			for (const char* name : { "flight_hum", "barrage_fire" })
				text += std::string("\tQS_Sound ") + name + "\n\t{\n\t\tmyNumChannels 4\n\t\tmySpecs\n\t\t{\n\t\t\tQS_SoundSpec\n\t\t\t{\n"
					"\t\t\t\tmyFileName sounds/match/amb_waves.wav\n\t\t\t\tmyEnvelope\n\t\t\t\t{\n"
					"\t\t\t\t\tQS_EnvelopePoint\n\t\t\t\t\t{\n\t\t\t\t\t\tmyDistance 0.0\n\t\t\t\t\t\tmyVolume 1.0\n\t\t\t\t\t}\n"
					"\t\t\t\t\tQS_EnvelopePoint\n\t\t\t\t\t{\n\t\t\t\t\t\tmyDistance 5000.0\n\t\t\t\t\t\tmyVolume 0.0\n\t\t\t\t\t}\n"
					"\t\t\t\t}\n\t\t\t}\n\t\t}\n\t}\n";
			const Ice* sounds = Ice::GetMember(Load("effect_sounds", text + "}\n"), "mySounds", Ice::FAIL_LOG);
			ASSERT_EQ(Ice::GetNumMembers(sounds, true), 2u) << myLog.Joined();
			for (u32 i = 0; i < 2; ++i)
				ASSERT_TRUE(QS2_Utility::AddManagedSound(Ice::GetMemberAtIndex(sounds, i), 0)) << myLog.Joined();
		}

		// aText as a Zadiv file of the data folder, loaded and kept for the
		// test.
		const Ice* Load(const char* aName, const std::string& aText)
		{
			std::ofstream(std::string(aName) + ".zadiv", std::ios::binary) << aText;
			myFiles.emplace_back(Ice::Create((std::string(aName) + ".ice").c_str()), &Ice::Delete);
			EXPECT_NE(myFiles.back(), nullptr) << myLog.Joined();
			return myFiles.back().get();
		}

		// The first point of the harbor (in steps of 15 from 30) whose ground
		// lies 2 below the water's level, and the first 2 above it with no
		// unit of the view within 50; each at its ground height. False when
		// either is missing.
		bool FindWaterAndDryGround(QC_Vector3f& aWaterOut, QC_Vector3f& aDryOut) const
		{
			const PLCO_Map* map = PLCO_Map::GetInstance();
			bool waterFlag = false;
			bool dryFlag = false;
			for (f32 x = 30.0f; map && x < 1500.0f && !(waterFlag && dryFlag); x += 15.0f)
			{
				for (f32 z = 30.0f; z < 1500.0f && !(waterFlag && dryFlag); z += 15.0f)
				{
					const f32 y = map->GetGroundY(x, z, false, true);
					std::vector<PLP_Unit*> near;
					myView->GetUnitTable().GetUnitsInRadius(x, z, 50.0f, near);
					if (!waterFlag && y < map->GetWaterLevel() - 2.0f)
					{
						aWaterOut = QC_Vector3f(x, y, z);
						waterFlag = true;
					}
					if (!dryFlag && y > map->GetWaterLevel() + 2.0f && near.empty())
					{
						aDryOut = QC_Vector3f(x, y, z);
						dryFlag = true;
					}
				}
			}
			return waterFlag && dryFlag;
		}

		// The positional sound instances the engine plays.
		static s32 InstanceCount() { return QS2_Engine::ourEngine->my3DList.Count(); }

		s32 myStep = 0;
		std::unique_ptr<PLP_Player> myView;
		bool mySoundFlag = false;
		std::vector<std::unique_ptr<Ice, void (*)(Ice*)>> myFiles;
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
	// The vehicles that died in view left their death models with the world.
	const PLP_EffectWorld3D* world = dynamic_cast<const PLP_EffectWorld3D*>(effects.GetContext().myWorld);
	ASSERT_NE(world, nullptr);
	std::printf("death models %u, debris pushes %u, scorch marks %u\n", world->GetQueuedDeathCount(), world->GetDebrisPushCount(),
		world->GetGroundDecalCount());
	EXPECT_GT(world->GetQueuedDeathCount(), 0u);
	// The shells' blasts pushed the explosion debris; the rounds that hit
	// the ground left their scorch marks.
	EXPECT_GT(world->GetDebrisPushCount(), 0u);
	EXPECT_GT(world->GetGroundDecalCount(), 0u);
	// The match over, the last effects run out and the container is empty.
	for (s32 step = 0; step < 4 * 30; ++step)
		StepEffects();
	EXPECT_EQ(effects.GetEffects().Count() + effects.GetProjectiles().Count() + effects.GetGenericModels().Count(), 0);
}

TEST_F(PLP_EffectsMatchTest, AnEnemysBallisticProjectileIsDrawnOnlyWhileAUnitOfTheLocalTeamHasItInViewRange)
{
	PLG_Game* game = Start();
	ASSERT_NE(game, nullptr);
	// The view plays for team 1 (without units of its own).
	ASSERT_TRUE(game->PlayerJoinTeam(myView.get(), 1, false, false));
	PLP_EffectContainer& effects = myView->GetEffects();
	const PLP_UnitContainer& units = myView->GetUnitTable();
	u32 hidden = 0;
	u32 shown = 0;
	u32 friendly = 0;
	u32 wrong = 0;
	s32 code = PLG_Game::GAME_RUNNING;
	for (s32 step = 0; step < 4 * 90 && code == PLG_Game::GAME_RUNNING; ++step)
	{
		code = Step();
		for (const PLP_Projectile* projectile : effects.GetProjectiles())
		{
			if (projectile->GetState() != PLP_Projectile::STATE_FLYING || !projectile->HidesInFog())
				continue;
			const PLP_Unit* shooter = units.GetUnit(projectile->GetShooterUnitId());
			if (shooter && shooter->GetTeam() == 1)
			{
				++friendly;
				wrong += projectile->IsShown() ? 0 : 1;
				continue;
			}
			// Seen: a unit of team 1 within 200 has it in its view range.
			const QC_Vector3f& at = projectile->GetPlacedPosition();
			bool seenFlag = false;
			units.ForEach([&](const PLP_Unit& aUnit) {
				const f32 dx = aUnit.myPosition.x - at.x;
				const f32 dz = aUnit.myPosition.z - at.z;
				const f32 d2 = dx * dx + dz * dz;
				seenFlag = seenFlag
					|| (aUnit.GetTeam() == 1 && d2 < aUnit.myViewRange * aUnit.myViewRange && d2 <= PLP_Projectile::ourSightQueryRadius * PLP_Projectile::ourSightQueryRadius);
			});
			(seenFlag ? shown : hidden) += 1;
			wrong += projectile->IsShown() == seenFlag ? 0 : 1;
		}
	}
	std::printf("enemy ballistic samples: %u hidden, %u shown; own %u\n", hidden, shown, friendly);
	EXPECT_GT(shown + friendly, 0u);
	EXPECT_EQ(wrong, 0u);

	// A shell of an enemy unit beyond the sight of every unit of team 1 (all
	// see 90 or less), aimed at the nearest of them: hidden and unseen at
	// the start, shown once in that unit's view.
	const PLP_Unit* enemy = nullptr;
	const PLP_Unit* target = nullptr;
	f32 best = 0.0f;
	units.ForEach([&](const PLP_Unit& aUnit) {
		if (aUnit.GetTeam() != 2 || !aUnit.myHasMultipleShooterFlag)
			return;
		const PLP_Unit* nearest = nullptr;
		units.ForEach([&](const PLP_Unit& anOther) {
			if (anOther.GetTeam() == 1
				&& (!nearest || (anOther.myPosition - aUnit.myPosition).Length() < (nearest->myPosition - aUnit.myPosition).Length()))
				nearest = &anOther;
		});
		const f32 distance = nearest ? (nearest->myPosition - aUnit.myPosition).Length() : 0.0f;
		if (nearest && distance > 100.0f && distance < 300.0f && distance > best)
		{
			best = distance;
			enemy = &aUnit;
			target = nearest;
		}
	});
	ASSERT_NE(enemy, nullptr);
	ASSERT_NE(target, nullptr);
	const f32 flight = 4.0f;
	const QC_Vector3f start = enemy->myPosition + QC_Vector3f(0.0f, 2.0f, 0.0f);
	QC_Vector3f velocity = (target->myPosition - start) * (1.0f / flight);
	velocity.y += 0.5f * PLCO_ProjectileMover::ourGravity * flight;
	ASSERT_TRUE(myView->ProjectileBallisticCreate(900000, start.x, start.y, start.z, velocity.x, velocity.y, velocity.z, 0, enemy->myId));
	const PLP_Projectile* shell = effects.FindProjectile(900000);
	ASSERT_NE(shell, nullptr);
	EXPECT_TRUE(shell->HidesInFog());
	EXPECT_FALSE(shell->IsShown());
	bool everShown = false;
	for (s32 step = 0; step < 40 && effects.FindProjectile(900000); ++step)
	{
		StepEffects();
		if (const PLP_Projectile* flying = effects.FindProjectile(900000); flying && flying->GetState() == PLP_Projectile::STATE_FLYING)
		{
			const QC_Vector3f& at = flying->GetPlacedPosition();
			const f32 dx = at.x - target->myPosition.x;
			const f32 dz = at.z - target->myPosition.z;
			if (dx * dx + dz * dz < target->myViewRange * target->myViewRange)
			{
				EXPECT_TRUE(flying->IsShown()) << step;
			}
			everShown = everShown || flying->IsShown();
			if (step == 0)
			{
				EXPECT_FALSE(flying->IsShown());
			}
		}
	}
	EXPECT_TRUE(everShown);
}

TEST_F(PLP_EffectsMatchTest, SupportEventsShowTheWeaponsMarkersAndAStoppedEventEndsOnlyItsOwn)
{
	ASSERT_NE(Start(), nullptr);
	PLP_EffectContainer& effects = myView->GetEffects();
	const u32 barrage = QC_HashString("harborBarrage");
	const QC_Vector3f target(400.0f, 20.0f, 300.0f);
	QI_Time::ourCurrentTime = 10.0f;
	QI_Time::ourElapsedTime = locEffectsMatchStep;

	// The marker stands half the target area's length (40) along the
	// direction, facing back; the event's id is taken once.
	EXPECT_TRUE(myView->SupportThingMarker(1, barrage, target.x, target.y, target.z, 0, 1, 0.0f, 0.0f, 1.0f, 0.0f));
	EXPECT_TRUE(myView->SupportThingMarker(1, barrage, target.x, target.y, target.z, 0, 1, 0.0f, 0.0f, 1.0f, 0.0f));
	ASSERT_EQ(effects.GetEffects().Count(), 1);
	ASSERT_EQ(myView->GetSupportMarkerEffects().Count(), 1);
	EXPECT_EQ(PLP_SupportMarkerEffects::GetInstance(), &myView->GetSupportMarkerEffects());
	const PLP_SupportWeaponMarker* marker = static_cast<const PLP_SupportWeaponMarker*>(effects.GetEffects()[0]);
	EXPECT_EQ(marker->GetPosition(), QC_Vector3f(400.0f, 20.0f, 320.0f));
	EXPECT_FLOAT_EQ(marker->GetModelHeading(), 0.0f);
	// An unknown weapon and an unknown event change nothing.
	EXPECT_TRUE(myView->SupportThingMarker(2, 12345u, target.x, target.y, target.z, 0, 1, 0.0f, 0.0f, 1.0f, 0.0f));
	EXPECT_TRUE(myView->SupportThingMarkerStopped(99));
	EXPECT_EQ(effects.GetEffects().Count(), 1);

	// The marker ends by its lifetime (4 s); a later event's marker is not
	// the earlier event's to stop, wherever it was made.
	QI_Time::ourCurrentTime = 14.5f;
	effects.Update();
	EXPECT_EQ(effects.GetEffects().Count(), 0);
	EXPECT_TRUE(myView->SupportThingMarker(3, barrage, target.x, target.y, target.z, 0, 1, 0.0f, 0.0f, 1.0f, 14.5f));
	ASSERT_EQ(effects.GetEffects().Count(), 1);
	EXPECT_TRUE(myView->SupportThingMarkerStopped(1));
	EXPECT_EQ(effects.GetEffects().Count(), 1);
	EXPECT_TRUE(myView->SupportThingMarkerStopped(3));
	EXPECT_EQ(effects.GetEffects().Count(), 0);
	EXPECT_EQ(myView->GetSupportMarkerEffects().Count(), 0);

	// The rocket run's aircraft, made a second late, ends with its 8 seconds
	// from the event's start; "DestroyAllProjectiles" takes every effect.
	EXPECT_TRUE(myView->SupportThingSpawnedDelayed(QC_HashString("duneRocketRun"), target.x, target.y, target.z, 0, 2, 1.0f, 0.0f, 0.0f, 1.0f));
	ASSERT_EQ(effects.GetEffects().Count(), 1);
	EXPECT_FLOAT_EQ(static_cast<const PLP_SupportWeaponMarker*>(effects.GetEffects()[0])->GetEndTime(), 14.5f + 7.0f);
	// The tactical-aid ground marker of event 3 is a generic model too.
	const s32 aidMarkers = effects.GetGenericModels().Count();
	EXPECT_EQ(aidMarkers, 1);
	EXPECT_TRUE(myView->CreateGenericModelFromScript("models/crate.qrb", 1.0f, 2.0f, 3.0f, 0.0f, 0.0f, 0.0f, 1.0f, "", "", 5));
	EXPECT_EQ(effects.GetGenericModels().Count(), aidMarkers + 1);
	// A script model's spline file from outside the data folder is not read:
	// the model stands where the event puts it.
	const std::filesystem::path outside = std::filesystem::current_path().parent_path() / "effects_outside.mot";
	std::ofstream(outside) << "LWMO\n3\n\nNumChannels 2\nChannel 0\n{ Envelope\n  1\n  Key 0 0 3 0 0 0 0 0\n  Behaviors 1 1\n}\n"
							  "Channel 1\n{ Envelope\n  1\n  Key 100 0 3 0 0 0 0 0\n  Behaviors 1 1\n}\n";
	EXPECT_TRUE(myView->CreateGenericModelFromScript("models/crate.qrb", 1.0f, 2.0f, 3.0f, 0.0f, 0.0f, 0.0f, 1.0f, "", "../effects_outside.mot", 6));
	std::filesystem::remove(outside);
	ASSERT_EQ(effects.GetGenericModels().Count(), aidMarkers + 2);
	EXPECT_EQ(effects.GetGenericModels()[aidMarkers + 1]->GetPosition(), QC_Vector3f(1.0f, 2.0f, 3.0f));
	EXPECT_TRUE(myLog.Contains("which leaves its folder")) << myLog.Joined();
	EXPECT_TRUE(myView->DestroyAllProjectiles());
	EXPECT_EQ(effects.GetEffects().Count() + effects.GetProjectiles().Count() + effects.GetGenericModels().Count(), 0);
}

// The harbor's fighting is heard: the shooters' fire sounds, the support
// weapons' firing sounds, the flight sounds of the view's projectile effects
// and their hit effect sets' hit sounds are named by the demo data, and each
// is a managed sound of the map's agent sounds file that the view loads with
// its sounds at once (only the gulls, which nothing of the fighting names,
// wait for their first use).
TEST_F(PLP_EffectsMatchTest, TheHarborsShotsFlightsAndHitsAreManagedSoundsOfTheMapLoadedWithTheView)
{
	ASSERT_NE(Start(), nullptr);
	QS2_MilesEngine::ourRenderOnDemandFlag = true;
	ASSERT_TRUE(QS2_MilesEngine::Create("", 2, nullptr)) << myLog.Joined();
	mySoundFlag = true;
	ASSERT_TRUE(myView->InitSounds()) << myLog.Joined();
	EXPECT_EQ(QS2_Utility::GetPendingCount(), 1u);

	std::map<std::string, std::set<u32>> named;
	// The shooters' "myFireSound1" to "myFireSound3", anywhere in the unit
	// types' data.
	std::unique_ptr<Ice, void (*)(Ice*)> agents(Ice::Create("maps/harbor/agenttypes.ice"), &Ice::Delete);
	ASSERT_NE(agents, nullptr) << myLog.Joined();
	const std::set<u32> fireNames = { QC_HashString("myFireSound1"), QC_HashString("myFireSound2"), QC_HashString("myFireSound3") };
	std::function<void(const Ice*)> walk = [&](const Ice* aNode) {
		for (u32 i = 0; i < Ice::GetNumMembers(aNode, true); ++i)
		{
			const Ice* member = Ice::GetMemberAtIndex(aNode, i);
			const char* value = fireNames.count(Ice::GetName(member)) ? Ice::GetValue(member) : nullptr;
			if (value && value[0])
				named["fire"].insert(QC_HashString(value));
			walk(member);
		}
	};
	walk(agents.get());
	const TVNO_SupportManager* supports = TVNO_SupportManager::GetInstance();
	ASSERT_NE(supports, nullptr);
	for (s32 i = 0; i < supports->GetCount(); ++i)
	{
		const PLCO_SupportThing* weapon = supports->GetSupportWeaponForIndex(u32(i));
		if (weapon && weapon->GetFiringSound().mySound != 0)
			named["fire"].insert(weapon->GetFiringSound().mySound);
	}
	const PLP_EffectContainer& effects = myView->GetEffects();
	for (u32 i = 0; i < effects.GetProjectileEffectCount(); ++i)
	{
		// A support weapon whose projectile could not be made leaves its
		// entry empty.
		const PLP_ProjectileEffect* effect = effects.GetProjectileEffectAt(i);
		if (!effect)
			continue;
		if (effect->GetSound().mySound != 0)
			named["flight"].insert(effect->GetSound().mySound);
		for (s32 k = 0; k < effect->GetNumEffectTypes(); ++k)
		{
			ASSERT_NE(effect->GetEffectTypeAt(k), nullptr);
			for (u32 sound : effect->GetEffectTypeAt(k)->GetHitSounds())
				named["hit"].insert(sound);
		}
	}
	for (const char* kind : { "fire", "flight", "hit" })
	{
		EXPECT_FALSE(named[kind].empty()) << kind;
		for (u32 sound : named[kind])
			EXPECT_NE(QS2_Utility::GetFirstInstance(s32(sound)), nullptr) << kind << " sound " << sound;
	}
	EXPECT_EQ(QS2_Utility::GetPendingCount(), 1u);
}

// A projectile of an effect with a flight sound carries a new instance of
// the sound's template with the description's flags; the sound plays where
// the projectile flies, its speed value the projectile's speed, and is
// released with the projectile. Without a sound, or a sound engine, none.
TEST_F(PLP_EffectsMatchTest, AProjectilesFlightSoundFollowsItAndIsReleasedWithIt)
{
	ASSERT_NE(Start(), nullptr);
	const PLCO_Map* map = PLCO_Map::GetInstance();
	ASSERT_NE(map, nullptr);
	std::unique_ptr<Ice, void (*)(Ice*)> hits(Ice::Create("maps/harbor/hiteffects.ice"), &Ice::Delete);
	ASSERT_NE(hits, nullptr) << myLog.Joined();
	// Projectile data with a flight sound: the class in a file of its own.
	std::ofstream("effect_sound_types.zadiv", std::ios::binary)
		<< "INCLUDE types/agents.zadiv\n"
		   "CLASS SoundingProjectile\n{\n\tFILE myModelFile\n\tDECIMAL myPostHitTimeToLive\n\tTEXT myHitEffect\n\tSoundDescription mySoundSource\n}\n";
	const Ice* projectiles = Load("effect_sound_projectiles",
		"INCLUDE effect_sound_types.zadiv\n"
		"SoundingProjectile loud\n{\n\tmyModelFile models/shell.qrb\n\tmyHitEffect bullet_hit\n"
		"\tmySoundSource\n\t{\n\t\tmySound flight_hum\n\t\tmyDopplerShiftFlag 1\n\t}\n}\n"
		"SoundingProjectile quiet\n{\n\tmyModelFile models/shell.qrb\n\tmyHitEffect bullet_hit\n}\n");
	PLP_ProjectileEffect loud(Ice::GetMember(projectiles, "loud", Ice::FAIL_LOG));
	PLP_ProjectileEffect quiet(Ice::GetMember(projectiles, "quiet", Ice::FAIL_LOG));
	ASSERT_TRUE(loud.Init(hits.get(), nullptr)) << myLog.Joined();
	ASSERT_TRUE(quiet.Init(hits.get(), nullptr)) << myLog.Joined();
	ASSERT_EQ(loud.GetSound().mySound, QC_HashString("flight_hum"));

	// A straight flight high over the harbor.
	const QC_Vector3f start(700.0f, map->GetGroundY(700.0f, 700.0f, false, true) + 150.0f, 700.0f);
	const QC_Vector3f velocity(30.0f, 0.0f, 40.0f);
	PLP_EffectContainer& effects = myView->GetEffects();
	auto create = [&](const PLP_ProjectileEffect& anEffect) {
		PLP_Projectile::Values values;
		values.myId = 700000;
		values.myEffect = &anEffect;
		return std::unique_ptr<PLP_Projectile>(PLP_Projectile::CreateStraight(effects, myView.get(), values, start, velocity));
	};
	{
		std::unique_ptr<PLP_Projectile> silent = create(loud);
		ASSERT_NE(silent, nullptr);
		StepEffects();
		EXPECT_TRUE(silent->Update());
		EXPECT_EQ(silent->GetFlightSound(), nullptr) << "no sound engine";
	}
	StartSound();
	QS2_Engine::ourEngine->SetListener(start.x, start.y, start.z, 0.0f);
	const s32 before = InstanceCount();
	{
		std::unique_ptr<PLP_Projectile> unheard = create(quiet);
		ASSERT_NE(unheard, nullptr);
		EXPECT_TRUE(unheard->Update());
		EXPECT_EQ(unheard->GetFlightSound(), nullptr) << "an effect without a sound";
		EXPECT_EQ(InstanceCount(), before);
	}
	std::unique_ptr<PLP_Projectile> shell = create(loud);
	ASSERT_NE(shell, nullptr);
	const QS2_SoundInstance* sound = shell->GetFlightSound();
	ASSERT_NE(sound, nullptr);
	EXPECT_NE(sound, QS2_Utility::GetFirstInstance(s32(QC_HashString("flight_hum"))));
	EXPECT_EQ(sound->mySound, QS2_Utility::GetFirstInstance(s32(QC_HashString("flight_hum")))->mySound);
	EXPECT_FALSE(sound->myPitchOffsetFlag);
	EXPECT_TRUE(sound->myRecedingPitchFlag);
	EXPECT_FALSE(sound->IsPlaying()) << "it starts with the flight";
	for (s32 step = 0; step < 4; ++step)
	{
		SCOPED_TRACE(step);
		StepEffects();
		ASSERT_TRUE(shell->Update());
		ASSERT_EQ(shell->GetState(), PLP_Projectile::STATE_FLYING);
		EXPECT_TRUE(sound->IsPlaying());
		EXPECT_EQ(InstanceCount(), before + 1);
		const QC_Vector3f& at = shell->GetMover()->GetPosition();
		EXPECT_EQ(QC_Vector3f(sound->myX, sound->myY, sound->myZ), at);
		EXPECT_FLOAT_EQ(sound->myPitchOffset, 50.0f);
	}
	EXPECT_GT(sound->myX, start.x);
	shell.reset();
	EXPECT_EQ(InstanceCount(), before);
}

// A projectile's ammunition parasites act where it strikes the ground (a
// cloud's war-filter area, a bloom burner's sound in the view's slot), and
// not where it falls into the water.
TEST_F(PLP_EffectsMatchTest, AProjectilesParasitesActWhereItStrikesTheGround)
{
	ASSERT_NE(Start(), nullptr);
	const PLCO_Map* map = PLCO_Map::GetInstance();
	ASSERT_NE(map, nullptr);
	std::unique_ptr<Ice, void (*)(Ice*)> hits(Ice::Create("maps/harbor/hiteffects.ice"), &Ice::Delete);
	ASSERT_NE(hits, nullptr) << myLog.Joined();
	const Ice* data = Load("effect_parasites",
		"INCLUDE types/agents.zadiv\n"
		"Projectile shell\n{\n\tmyModelFile models/shell.qrb\n\tmyHitEffect bullet_hit\n}\n"
		"ProjectileParasiteList parasites\n{\n\tPP_Cloud\n\t{\n\t\tmyWarFilterPreset burn\n\t}\n"
		"\tPP_BloomBurner\n\t{\n\t\tmyRemainTime 1.0\n\t\tmyBloomPreset flash\n\t\tmySoundFile sounds/match/amb_waves.wav\n\t}\n}\n");
	PLP_ProjectileEffect shell(Ice::GetMember(data, "shell", Ice::FAIL_LOG));
	ASSERT_TRUE(shell.Init(hits.get(), nullptr)) << myLog.Joined();
	StartSound();
	TV3D_WarFilter filter;
	const char presets[] = "[burn]\nstrength 0.5\nradius 60\nlifetime 5\n";
	filter.ReadPresets(presets, u32(std::strlen(presets)));
	QC_Vector3f water;
	QC_Vector3f dry;
	ASSERT_TRUE(FindWaterAndDryGround(water, dry));
	PLP_EffectContainer& effects = myView->GetEffects();
	u32 id = 900000;
	for (const QC_Vector3f& start : { QC_Vector3f(water.x, map->GetWaterLevel() + 5.0f, water.z), dry + QC_Vector3f(0.0f, 5.0f, 0.0f) })
	{
		PLP_Projectile::Values values;
		values.myId = ++id;
		values.myEffect = &shell;
		values.myParasites = Ice::GetMember(data, "parasites", Ice::FAIL_LOG);
		std::unique_ptr<PLP_Projectile> projectile(PLP_Projectile::CreateStraight(effects, myView.get(), values, start, QC_Vector3f(0.0f, -40.0f, 0.0f)));
		ASSERT_NE(projectile, nullptr);
		for (s32 step = 0; step < 8 && projectile->Update(); ++step)
			StepEffects();
		EXPECT_EQ(projectile->GetState(), PLP_Projectile::STATE_FINISHED);
	}
	ASSERT_EQ(filter.myAreas.Count(), 1);
	EXPECT_EQ(filter.myAreas[0].myPosition[0], dry.x);
	EXPECT_EQ(filter.myAreas[0].myPosition[2], dry.z);
	EXPECT_NEAR(filter.myAreas[0].myPosition[1], map->GetGroundY(dry.x, dry.z, false, false), 0.01f);
	EXPECT_NE(myView->GetBurnerSoundSlot().mySound, nullptr);
}

// The looping sounds of markers and script models play from their place
// while they live, stop at their end and go with them; a support weapon's
// launch sound plays once where its projectile starts.
TEST_F(PLP_EffectsMatchTest, MarkersScriptModelsAndLaunchesPlayTheirSoundDescriptions)
{
	ASSERT_NE(Start(), nullptr);
	StartSound();
	PLP_EffectContainer& effects = myView->GetEffects();
	const QC_Vector3f place(400.0f, 20.0f, 300.0f);
	const QC_Vector3f north(0.0f, 0.0f, 1.0f);
	QI_Time::ourCurrentTime = 10.0f;
	QI_Time::ourElapsedTime = locEffectsMatchStep;
	QS2_Engine::ourEngine->SetListener(place.x, place.y, place.z, 0.0f);
	PLCO_SoundDescription hum;
	hum.mySound = QC_HashString("flight_hum");
	hum.mySpeedShiftFlag = true;
	const struct
	{
		const char* myName;
		std::function<const QS2_SoundInstance*(const PLCO_SoundDescription*)> myCreate;
		// The time the sound was started at (the marker's time offset).
		f32 myStartOffset;
	} cases[] = {
		{"a support marker",
			[&](const PLCO_SoundDescription* aSound) {
				const PLP_SupportWeaponMarker* marker =
					effects.AddDelayedSupportMarker("models/marker.qrb", place, 3.0f, north, aSound, nullptr, 1.0f, false, nullptr);
				return marker ? marker->GetSound() : nullptr;
			},
			1.0f},
		{"a script model",
			[&](const PLCO_SoundDescription* aSound) {
				const PLP_GenericModel* model = effects.CreateGenericModel("models/crate.qrb", place, 2.0f, north, aSound, nullptr, 9);
				return model ? model->GetSound() : nullptr;
			},
			0.0f},
	};
	for (const auto& test : cases)
	{
		SCOPED_TRACE(test.myName);
		effects.DeleteAllEffects();
		const s32 before = InstanceCount();
		EXPECT_EQ(test.myCreate(nullptr), nullptr);
		PLCO_SoundDescription none;
		EXPECT_EQ(test.myCreate(&none), nullptr);
		EXPECT_EQ(InstanceCount(), before);
		effects.DeleteAllEffects();
		const QS2_SoundInstance* sound = test.myCreate(&hum);
		ASSERT_NE(sound, nullptr);
		EXPECT_EQ(InstanceCount(), before + 1);
		EXPECT_TRUE(sound->IsPlaying());
		EXPECT_EQ(sound->myLoopCount, 0u) << "looping";
		EXPECT_FLOAT_EQ(sound->myStartOffset, test.myStartOffset);
		EXPECT_TRUE(sound->myPitchOffsetFlag);
		EXPECT_FALSE(sound->myRecedingPitchFlag);
		EXPECT_EQ(QC_Vector3f(sound->myX, sound->myY, sound->myZ), place);
		effects.Update();
		EXPECT_TRUE(sound->IsPlaying());
		// Past its lifetime the effect ends and its sound goes.
		QI_Time::ourCurrentTime = QI_Time::ourCurrentTime + 3.0f;
		effects.Update();
		EXPECT_EQ(effects.GetEffects().Count() + effects.GetGenericModels().Count(), 0);
		EXPECT_EQ(InstanceCount(), before);
	}

	// The barrage's launch sound ("barrage_fire") where its shell starts;
	// nothing else sounds: its shell has no flight sound.
	effects.DeleteAllEffects();
	const s32 before = InstanceCount();
	const QC_Vector3f muzzle(500.0f, 200.0f, 600.0f);
	ASSERT_TRUE(myView->ProjectileBallisticSupportCreate(710000, s32(QC_HashString("harborBarrage")), muzzle.x, muzzle.y, muzzle.z, 0.0f, 0.0f,
		10.0f, 0));
	ASSERT_NE(effects.FindProjectile(710000), nullptr);
	ASSERT_EQ(InstanceCount(), before + 1);
	const QS2_SoundInstance* launch = QS2_Engine::ourEngine->my3DList[InstanceCount() - 1];
	EXPECT_EQ(launch->mySound, QS2_Utility::GetFirstInstance(s32(QC_HashString("barrage_fire")))->mySound);
	EXPECT_TRUE(launch->IsPlaying());
	EXPECT_EQ(launch->myLoopCount, 1u);
	EXPECT_TRUE(launch->myDestroyWhenFinishedFlag);
	EXPECT_EQ(QC_Vector3f(launch->myX, launch->myY, launch->myZ), muzzle);
}

TEST_F(PLP_EffectsMatchTest, AShotEndsOnAUnitBeforeTheGroundAndWithoutImpactOnTheWaterOrOffTheMap)
{
	PLG_Game* game = Start();
	ASSERT_NE(game, nullptr);
	for (s32 step = 0; step < 4 * 90 && myView->GetUnitTable().GetUnitCount() == 0; ++step)
		(void)Step();
	myView->GetEffects().DeleteAllEffects();
	const PLCO_Map* map = PLCO_Map::GetInstance();
	ASSERT_NE(map, nullptr);
	// A rifle round of the harbor's riflemen: their client shooter's
	// current ammunition.
	const PLCO_UnitType* rifles = myBuilder->GetUnitTypes()->GetUnitTypeByName("pierRifles");
	ASSERT_NE(rifles, nullptr);
	const PLP_Shooter* rifle = nullptr;
	for (s32 step = 0; step < 4 * 90 && !rifle; ++step)
	{
		myView->GetUnitTable().ForEach([&](const PLP_Unit& aUnit) {
			if (!rifle && aUnit.myUnitType == rifles && aUnit.GetMultipleShooter())
				rifle = aUnit.GetMultipleShooter()->GetShooter(0);
		});
		if (!rifle)
			(void)Step();
	}
	ASSERT_NE(rifle, nullptr);
	ASSERT_NE(rifle->GetCurrentAmmo(), nullptr);
	PLP_EffectContainer::Shot shot;
	shot.myAmmo = rifle->GetCurrentAmmo()->myNode;
	myView->GetEffects().DeleteAllEffects();
	// Places: dry ground far from every unit, water, and a unit.
	const PLP_Unit* unit = nullptr;
	myView->GetUnitTable().ForEach([&](const PLP_Unit& aUnit) { unit = unit ? unit : &aUnit; });
	ASSERT_NE(unit, nullptr);
	QC_Vector3f water;
	QC_Vector3f dry;
	ASSERT_TRUE(FindWaterAndDryGround(water, dry));
	const QC_Vector3f down(0.0f, -40.0f, 0.0f);
	const struct
	{
		const char* myName;
		QC_Vector3f myStart;
		QC_Vector3f myVelocity;
		bool myImpactFlag;
		// Where the impact shows: at the unit's sphere, or on the ground.
		bool myOnUnitFlag;
	} cases[] = {
		{"the ground", dry + QC_Vector3f(0.0f, 5.0f, 0.0f), down, true, false},
		{"the water", QC_Vector3f(water.x, map->GetWaterLevel() + 5.0f, water.z), down, false, false},
		{"off the map", QC_Vector3f(-499.0f, 300.0f, 700.0f), QC_Vector3f(-300.0f, 0.0f, 0.0f), false, false},
		{"a unit standing on the ground", unit->myPosition + QC_Vector3f(0.0f, 5.0f, 0.0f), down, true, true},
	};
	u32 id = 800000;
	for (const auto& test : cases)
	{
		SCOPED_TRACE(test.myName);
		PLP_EffectContainer& effects = myView->GetEffects();
		effects.DeleteAllEffects();
		ASSERT_TRUE(effects.CreateStraightProjectile(shot, ++id, test.myStart, test.myVelocity));
		for (s32 step = 0; step < 8 && effects.FindProjectile(id); ++step)
			StepEffects();
		EXPECT_EQ(effects.FindProjectile(id), nullptr);
		ASSERT_EQ(effects.GetEffects().Count(), test.myImpactFlag ? 1 : 0);
		if (!test.myImpactFlag)
			continue;
		const QC_Vector3f& at = static_cast<const PLP_Explosion*>(effects.GetEffects()[0])->GetPosition();
		const f32 ground = map->GetGroundY(at.x, at.z, false, false);
		if (test.myOnUnitFlag)
		{
			EXPECT_GT(at.y, ground + 0.5f);
		}
		else
		{
			EXPECT_NEAR(at.y, ground, 0.01f);
		}
	}

	// A shot that hits a unit tells it who shot (its under-fire report
	// names the attacker's kind): a round of a unit of another kind gives
	// that unit's combined type; the rocket run's rocket, which no unit
	// fired, gives infantry's. The rocket shows its own hit effect set:
	// rocket_hit's blast and, at 100 %, its post effect.
	PLP_Unit* target = myView->GetUnitTable().GetUnit(unit->myId);
	const PLP_Unit* shooter = nullptr;
	myView->GetUnitTable().ForEach([&](const PLP_Unit& aUnit) {
		if (&aUnit != target && (!shooter || aUnit.myUnitType->GetCombinedType() != target->myUnitType->GetCombinedType()))
			shooter = &aUnit;
	});
	ASSERT_NE(shooter, nullptr);
	PLP_EffectContainer& effects = myView->GetEffects();
	effects.DeleteAllEffects();
	target->myAttackerCombinedType = -1;
	shot.myUnitId = shooter->myId;
	ASSERT_TRUE(effects.CreateStraightProjectile(shot, ++id, target->myPosition + QC_Vector3f(0.0f, 5.0f, 0.0f), down));
	for (s32 step = 0; step < 8 && effects.FindProjectile(id); ++step)
		StepEffects();
	EXPECT_EQ(target->myAttackerCombinedType, s32(shooter->myUnitType->GetCombinedType()));
	const TVNO_SupportManager* weapons = TVNO_SupportManager::GetInstance();
	const PLCO_SupportThing* rocketRun = weapons ? weapons->FindSupportThingById(QC_HashString("duneRocketRun")) : nullptr;
	ASSERT_NE(rocketRun, nullptr);
	effects.DeleteAllEffects();
	target->myAttackerCombinedType = -1;
	ASSERT_TRUE(effects.CreateStraightSupportProjectile(++id, *rocketRun, target->myPosition + QC_Vector3f(0.0f, 5.0f, 0.0f), down, nullptr));
	for (s32 step = 0; step < 8 && effects.FindProjectile(id); ++step)
		StepEffects();
	EXPECT_EQ(target->myAttackerCombinedType, s32(COMBINED_INFANTRY));
	std::vector<f32> lives;
	for (const PLP_Effect* effect : effects.GetEffects())
		if (effect->GetKind() == PLP_Effect::KIND_EXPLOSION)
			lives.push_back(static_cast<const PLP_Explosion*>(effect)->GetEndTime() - QI_Time::ourCurrentTime);
	ASSERT_EQ(lives.size(), 2u);
	EXPECT_NEAR(lives[0], 2.0f, 0.3f);
	EXPECT_NEAR(lives[1], 4.0f, 0.3f);
}

// Each ammunition type and support weapon of the harbor shows the impacts of
// the hit effect set its own data names: the view finds a projectile's effect
// by its model file, so the projectiles of each set have a model of their
// own (the rounds and shells of the units' bullet_hit share one).
TEST_F(PLP_EffectsMatchTest, EveryProjectileShowsTheHitEffectSetItsOwnDataNames)
{
	ASSERT_NE(Start(), nullptr);
	const PLP_EffectContainer& effects = myView->GetEffects();
	std::set<std::string> sets;
	for (u32 i = 0; i < effects.GetProjectileEffectCount(); ++i)
	{
		// A support weapon without a projectile has no entry.
		const PLP_ProjectileEffect* built = effects.GetProjectileEffectAt(i);
		if (!built)
			continue;
		const char* wanted = Ice::GetMemberValue(built->GetData(), "myHitEffect", Ice::FAIL_SILENT);
		const PLP_ProjectileEffect* shown = effects.GetProjectileEffect(built->GetData());
		ASSERT_NE(shown, nullptr);
		EXPECT_STREQ(Ice::GetMemberValue(shown->GetData(), "myHitEffect", Ice::FAIL_SILENT), wanted) << built->GetModelFile();
		sets.insert(wanted ? wanted : "");
	}
	EXPECT_EQ(sets, (std::set<std::string>{ "BIG_SHELL", "barrage_hit", "bullet_hit", "gas_hit", "rocket_hit", "smoke_hit" }));
}

namespace
{
	// What a view's effect container shows: each effect's kind with its place
	// and end time where it has them, the projectiles by id and place, the
	// script models by place.
	std::vector<std::string> locShownEffects(PLP_EffectContainer& anEffects)
	{
		std::vector<std::string> shown;
		char line[160];
		for (const PLP_Effect* effect : anEffects.GetEffects())
		{
			QC_Vector3f at;
			f32 end = 0.0f;
			if (effect->GetKind() == PLP_Effect::KIND_EXPLOSION)
			{
				at = static_cast<const PLP_Explosion*>(effect)->GetPosition();
				end = static_cast<const PLP_Explosion*>(effect)->GetEndTime();
			}
			else if (effect->GetKind() == PLP_Effect::KIND_SUPPORT_WEAPON_MARKER)
			{
				at = static_cast<const PLP_SupportWeaponMarker*>(effect)->GetPosition();
				end = static_cast<const PLP_SupportWeaponMarker*>(effect)->GetEndTime();
			}
			std::snprintf(line, sizeof(line), "effect %d at %.3f %.3f %.3f until %.3f", s32(effect->GetKind()), at.x, at.y, at.z, end);
			shown.push_back(line);
		}
		for (const PLP_Projectile* projectile : anEffects.GetProjectiles())
		{
			const QC_Vector3f& at = const_cast<PLP_Projectile*>(projectile)->GetMover()->GetPosition();
			std::snprintf(line, sizeof(line), "projectile %u at %.3f %.3f %.3f", projectile->GetId(), at.x, at.y, at.z);
			shown.push_back(line);
		}
		for (const PLP_GenericModel* model : anEffects.GetGenericModels())
		{
			const QC_Vector3f& at = model->GetPosition();
			std::snprintf(line, sizeof(line), "model at %.3f %.3f %.3f", at.x, at.y, at.z);
			shown.push_back(line);
		}
		return shown;
	}
}

TEST_F(PLP_EffectsMatchTest, TheRecordedEffectEventsReplayedGiveTheSameEffects)
{
	ASSERT_NE(BuildHarborMatch(false), nullptr) << myLog.Joined();
	myView = std::make_unique<PLP_Player>(HostedViewSetup(0));
	ASSERT_TRUE(myView->InitEffects()) << myLog.Joined();
	auto replayed = std::make_unique<PLP_Player>(HostedViewSetup(0));
	ASSERT_TRUE(replayed->InitEffects()) << myLog.Joined();
	PLP_DemoRecorder& recorder = myView->GetDemoRecorder();
	recorder.SetMultiplayer(true);
	PLP_DemoRecorder::Header header;
	header.myMapFile = "maps/harbor/harbor.ice";
	ASSERT_TRUE(recorder.StartRecording(header));
	const u32 barrage = QC_HashString("harborBarrage");
	const u32 rocketRun = QC_HashString("duneRocketRun");
	QI_Time::ourCurrentTime = 10.0f;
	QI_Time::ourElapsedTime = locEffectsMatchStep;
	// The same two riflemen on both views, the units' shots are theirs.
	const PLCO_UnitType* rifles = myBuilder->GetUnitTypes()->GetUnitTypeByName("pierRifles");
	ASSERT_NE(rifles, nullptr);
	for (PLP_Player* view : { myView.get(), replayed.get() })
	{
		for (u16 id : { u16(20), u16(21) })
		{
			ASSERT_TRUE(view->UnitCreate(0, 0, 1, id, rifles->GetIndex(), 380.0f + f32(id), 0.0f, 300.0f, 0.0f, 60, 2, 0.0f, 1, 3, 0, 255, false, 0))
				<< myLog.Joined();
		}
	}

	// Every event of the projectiles, explosions and support weapons, live.
	PLP_Player& live = *myView;
	EXPECT_TRUE(live.DestroyAllProjectiles());
	EXPECT_TRUE(live.ProjectileStraightCreate(90, 400.0f, 2.0f, 300.0f, 0.0f, 0.0f, 100.0f, 0, 20));
	EXPECT_TRUE(live.ProjectileBallisticCreate(91, 401.0f, 2.0f, 300.0f, 0.0f, 30.0f, 40.0f, 0, 20));
	EXPECT_TRUE(live.ProjectileHomingUnitCreate(92, 402.0f, 2.0f, 300.0f, 0.0f, 0.0f, 50.0f, 0, 0.5f, 21, 20));
	EXPECT_TRUE(live.ProjectileHomingTargetCreate(93, 403.0f, 2.0f, 300.0f, 0.0f, 0.0f, 50.0f, 0, 0.5f, 403.0f, 0.0f, 400.0f, 20));
	EXPECT_TRUE(live.ProjectileBallisticSupportCreate(100, s32(barrage), 400.0f, 80.0f, 300.0f, 0.0f, 20.0f, 30.0f, 0));
	EXPECT_TRUE(live.ProjectileStraightSupportCreate(101, s32(rocketRun), 420.0f, 60.0f, 300.0f, 0.0f, -10.0f, 60.0f, 0));
	EXPECT_TRUE(live.ProjectileHomingSupportCreate_Position(102, s32(rocketRun), 440.0f, 60.0f, 300.0f, 0.0f, -10.0f, 60.0f, 0.5f, 450.0f, 20.0f, 400.0f, 0));
	EXPECT_TRUE(live.ProjectileHomingSupportCreate_Unit(103, s32(rocketRun), 460.0f, 60.0f, 300.0f, 0.0f, -10.0f, 60.0f, 0.5f, 7, 0));
	EXPECT_TRUE(live.AntiProjectile(101));
	EXPECT_TRUE(live.CreateGenericModelFromScript("models/crate.qrb", 1.0f, 2.0f, 3.0f, 6.0f, 0.0f, 0.0f, 1.0f, "", "", 5));
	EXPECT_TRUE(live.CreateGenericModelFromScript("models/crate.qrb", 4.0f, 5.0f, 6.0f, 6.0f, 0.0f, 0.0f, 1.0f, "", "", 6));
	EXPECT_TRUE(live.DeleteGenericModel(6));
	EXPECT_TRUE(live.SpawnExplosion(500.0f, 10.0f, 500.0f, 8.0f, 1.0f, 500.0f, 0.0f));
	EXPECT_TRUE(live.SpawnExplosionWithCrater(520.0f, 10.0f, 500.0f, 6.0f, 1.0f, 300.0f, 0.0f, 0));
	EXPECT_TRUE(live.NukeGroundEffectBeforeJoin(600.0f, 0.0f, 600.0f, 10.0f, 15.0f, 0, 0));
	EXPECT_TRUE(live.CreateCloud(0, 300.0f, 10.0f, 300.0f, 0.5f, 12.0f, 1));
	EXPECT_TRUE(live.SupportThingMarker(1, barrage, 400.0f, 20.0f, 300.0f, 0, 1, 0.0f, 0.0f, 1.0f, 10.0f));
	EXPECT_TRUE(live.SupportThingMarker(2, barrage, 500.0f, 20.0f, 300.0f, 0, 1, 0.0f, 0.0f, 1.0f, 10.0f));
	EXPECT_TRUE(live.SupportThingMarkerStopped(2));
	EXPECT_TRUE(live.SupportThingSpawned(rocketRun, 400.0f, 20.0f, 300.0f, 0, 2, 1.0f, 0.0f, 0.0f, false));
	EXPECT_TRUE(live.SupportThingSpawnedDelayed(barrage, 410.0f, 20.0f, 300.0f, 0, 1, 0.0f, 0.0f, 1.0f, 1.0f));
	EXPECT_TRUE(live.SupportThingFeedback(barrage, 1));
	const std::string path = myFolder.Path() + "/effects.tvndemo";
	ASSERT_TRUE(recorder.SaveReplayAs(path.c_str(), u"effects")) << myLog.Joined();
	const std::vector<std::string> shown = locShownEffects(live.GetEffects());
	// The cloud, the barrage's marker and the rocket run's aircraft; the
	// riflemen's four shots and three support projectiles (the straight one
	// shot down); the script model that stayed and the two tactical-aid
	// ground markers.
	EXPECT_EQ(shown.size(), 13u) << ::testing::PrintToString(shown);

	// The replay's match stream handed to the second view by the fields'
	// names, as the replay player hands them.
	std::map<std::string, u32> played;
	for (const PLP_ReplayedEvent& e : PLP_ReadMatchEvents(path))
	{
		SCOPED_TRACE(e.myName);
		auto at = [&e](const char* aField, s32 anAxis) {
			return f32(e.Get((std::string(aField) + (anAxis == 0 ? ".x" : anAxis == 1 ? ".y" : ".z")).c_str()));
		};
		bool result = true;
		const std::string& n = e.myName;
		if (n == "DestroyAllProjectiles")
			result = replayed->DestroyAllProjectiles();
		else if (n == "ProjectileStraightCreate" || n == "ProjectileBallisticCreate")
			result = std::invoke(n == "ProjectileStraightCreate" ? &PLP_Player::ProjectileStraightCreate : &PLP_Player::ProjectileBallisticCreate,
				*replayed, u32(e.Get("anId")), at("aPosition", 0), at("aPosition", 1), at("aPosition", 2), at("aVector", 0), at("aVector", 1),
				at("aVector", 2), u16(e.Get("aShooter")), u16(e.Get("aUnit")));
		else if (n == "ProjectileHomingUnitCreate")
			result = replayed->ProjectileHomingUnitCreate(u32(e.Get("anId")), at("aPosition", 0), at("aPosition", 1), at("aPosition", 2),
				at("aVector", 0), at("aVector", 1), at("aVector", 2), u16(e.Get("aShooter")), f32(e.Get("aTrackFactor")), u16(e.Get("aTarget")),
				u16(e.Get("aUnit")));
		else if (n == "ProjectileHomingTargetCreate")
			result = replayed->ProjectileHomingTargetCreate(u32(e.Get("anId")), at("aPosition", 0), at("aPosition", 1), at("aPosition", 2),
				at("aVector", 0), at("aVector", 1), at("aVector", 2), u16(e.Get("aShooter")), f32(e.Get("aTrackFactor")), at("aTarget", 0),
				at("aTarget", 1), at("aTarget", 2), u16(e.Get("aUnit")));
		else if (n == "ProjectileBallisticSupportCreate" || n == "ProjectileStraightSupportCreate")
			result = std::invoke(n == "ProjectileBallisticSupportCreate" ? &PLP_Player::ProjectileBallisticSupportCreate
																		: &PLP_Player::ProjectileStraightSupportCreate,
				*replayed, u32(e.Get("anId")), s32(e.Get("aSupportThing")), at("aPosition", 0), at("aPosition", 1), at("aPosition", 2),
				at("aVector", 0), at("aVector", 1), at("aVector", 2), u32(e.Get("anUpgradeLevel")));
		else if (n == "ProjectileHomingSupportCreate_Position")
			result = replayed->ProjectileHomingSupportCreate_Position(u32(e.Get("aProjectile")), s32(e.Get("aSupportThing")), at("aSource", 0),
				at("aSource", 1), at("aSource", 2), at("aVector", 0), at("aVector", 1), at("aVector", 2), f32(e.Get("aTrackFactor")),
				at("aTarget", 0), at("aTarget", 1), at("aTarget", 2), u32(e.Get("anUpgradeLevel")));
		else if (n == "ProjectileHomingSupportCreate_Unit")
			result = replayed->ProjectileHomingSupportCreate_Unit(u32(e.Get("aProjectile")), s32(e.Get("aSupportThing")), at("aSource", 0),
				at("aSource", 1), at("aSource", 2), at("aVector", 0), at("aVector", 1), at("aVector", 2), f32(e.Get("aTrackFactor")),
				u16(e.Get("aUnit")), u32(e.Get("anUpgradeLevel")));
		else if (n == "AntiProjectile")
			result = replayed->AntiProjectile(u32(e.Get("aProjectile")));
		else if (n == "CreateGenericModelFromScript")
			result = replayed->CreateGenericModelFromScript(e.Text("aModelFile").c_str(), at("aPosition", 0), at("aPosition", 1),
				at("aPosition", 2), f32(e.Get("aTimeToLive")), at("aDirection", 0), at("aDirection", 1), at("aDirection", 2),
				e.Text("aSoundSource").c_str(), e.Text("aSplineFile").c_str(), s32(e.Get("anId")));
		else if (n == "DeleteGenericModel")
			result = replayed->DeleteGenericModel(s32(e.Get("anId")));
		else if (n == "SpawnExplosion")
			result = replayed->SpawnExplosion(at("aPosition", 0), at("aPosition", 1), at("aPosition", 2), f32(e.Get("aRadius")),
				f32(e.Get("aStrength")), f32(e.Get("anExplosionForce")), f32(e.Get("aForestDestroyRadius")));
		else if (n == "SpawnExplosionWithCrater")
			result = replayed->SpawnExplosionWithCrater(at("aPosition", 0), at("aPosition", 1), at("aPosition", 2), f32(e.Get("aRadius")),
				f32(e.Get("aStrength")), f32(e.Get("anExplosionForce")), f32(e.Get("aForestDestroyRadius")), u16(e.Get("aCraterHitEffectIndex")));
		else if (n == "NukeGroundEffectBeforeJoin")
			result = replayed->NukeGroundEffectBeforeJoin(at("aPos", 0), at("aPos", 1), at("aPos", 2), f32(e.Get("aInnerRadius")),
				f32(e.Get("aOuterRadius")), s32(e.Get("aHitEffectIndex")), s32(e.Get("aCraterBrushIndex")));
		else if (n == "CreateCloud")
			result = replayed->CreateCloud(u32(e.Get("aType")), at("aPosition", 0), at("aPosition", 1), at("aPosition", 2), f32(e.Get("aHeading")),
				f32(e.Get("aTimeToLive")), s32(e.Get("aTeam")));
		else if (n == "SupportThingMarker")
			result = replayed->SupportThingMarker(u32(e.Get("anEventId")), u32(e.Get("anId")), at("aPosition", 0), at("aPosition", 1),
				at("aPosition", 2), u32(e.Get("aSupportUppgradeLevel")), s32(e.Get("aTeam")), at("aDirection", 0), at("aDirection", 1),
				at("aDirection", 2), f32(e.Get("aTime")));
		else if (n == "SupportThingMarkerStopped")
			result = replayed->SupportThingMarkerStopped(u32(e.Get("anEventId")));
		else if (n == "SupportThingSpawnedDelayed")
			result = replayed->SupportThingSpawnedDelayed(u32(e.Get("anId")), at("aPosition", 0), at("aPosition", 1), at("aPosition", 2),
				u32(e.Get("aSupportUppgradeLevel")), s32(e.Get("aTeam")), at("aDirection", 0), at("aDirection", 1), at("aDirection", 2),
				f32(e.Get("aTimeSinceCreation")));
		else if (n == "SupportThingFeedback")
			result = replayed->SupportThingFeedback(u32(e.Get("anId")), s32(e.Get("aTeam")));
		else
			continue;
		EXPECT_TRUE(result);
		++played[n];
	}
	// Each event once, the spawn recorded as its feedback and its delayed
	// spawn; the second marker's event and its stop.
	const std::map<std::string, u32> expected = { { "DestroyAllProjectiles", 1 }, { "ProjectileStraightCreate", 1 },
		{ "ProjectileBallisticCreate", 1 }, { "ProjectileHomingUnitCreate", 1 }, { "ProjectileHomingTargetCreate", 1 },
		{ "ProjectileBallisticSupportCreate", 1 },
		{ "ProjectileStraightSupportCreate", 1 }, { "ProjectileHomingSupportCreate_Position", 1 }, { "ProjectileHomingSupportCreate_Unit", 1 },
		{ "AntiProjectile", 1 }, { "CreateGenericModelFromScript", 2 }, { "DeleteGenericModel", 1 }, { "SpawnExplosion", 1 },
		{ "SpawnExplosionWithCrater", 1 }, { "NukeGroundEffectBeforeJoin", 1 }, { "CreateCloud", 1 }, { "SupportThingMarker", 2 },
		{ "SupportThingMarkerStopped", 1 }, { "SupportThingSpawnedDelayed", 2 }, { "SupportThingFeedback", 2 } };
	EXPECT_EQ(played, expected);
	EXPECT_EQ(locShownEffects(replayed->GetEffects()), shown);
	// And they run out alike.
	for (s32 step = 0; step < 4 * 10; ++step)
	{
		QI_Time::ourCurrentTime = 10.0f + f32(step + 1) * locEffectsMatchStep;
		live.GetEffects().Update();
		replayed->GetEffects().Update();
		ASSERT_EQ(locShownEffects(replayed->GetEffects()), locShownEffects(live.GetEffects())) << step;
	}
	replayed->GetUnitTable().DeleteAllUnits();
	replayed.reset();
}
