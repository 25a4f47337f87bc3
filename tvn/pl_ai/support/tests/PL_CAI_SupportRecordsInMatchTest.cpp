// The support-weapon records of a harbor bot in a real match: the managers
// of its support tree have the commander data build them from the match's
// catalogue, the game's answers mark them ready, used and not used, and an
// order through the command interface is booked when the game takes it and
// starts the cooldown when it does not; the radar's scout search finds the
// least seen ground far from the enemy's activity on the harbor, outside the
// excluded region (the moated islet when the land's is); a human teammate's
// tactical-aid order brings the barrage's strip across the enemy group
// beside it and is acknowledged; a teammate bot's request for tactical aid
// at a victory location brings it onto the perimeter point with enemies;
// saved and loaded while the barrage is ready or cooling, the bot fires it
// when the bot that never stopped does.
#include "PLCO_DataDirectory.h"
#include "PLCO_PeriodicTimers.h"
#include "PLCO_SupportThing.h"
#include "PLG_HarborMatchTest.h"
#include "PL_CAI_HarborBotTest.h"
#include "PL_AIPlayer.h"
#include "PL_CAI_AI.h"
#include "PL_CAI_BotContainer.h"
#include "PL_CAI_CommanderAI.h"
#include "PL_CAI_CommanderAI_Data.h"
#include "PL_CAI_CommanderRecords.h"
#include "PL_CAI_EnemyGroup.h"
#include "PL_CAI_GameUnit.h"
#include "PL_CAI_MilitaryBrain.h"
#include "PL_CAI_MissionPost.h"
#include "PL_CAI_OpponentActivityMap.h"
#include "PL_CAI_PostLists.h"
#include "PL_CAI_StrategicMapOrder.h"
#include "PL_CAI_RadarSupportWeaponManager.h"
#include "PL_CAI_ScoutMap.h"
#include "PL_CAI_TerrainData.h"
#include "PL_CAI_Zone.h"
#include "PL_CAI_SupportTargets.h"
#include "PL_CAI_SupportWeaponManager.h"
#include "QC_Hash.h"
#include "QC_Vector2f.h"
#include "TVNO_SupportManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace
{
	f64 locSupportFrameClock()
	{
		return f64(QI_Time::ourCurrentTime);
	}

	constexpr const char* locBarrage = "harborBarrage";

	// The harbor's match with a bot container and the coast's armour bot in
	// slot 3 (team 1).
	class PL_CAI_SupportRecordsInMatchTest : public PLG_HarborMatchTest
	{
	protected:
		void SetUp() override
		{
			PLG_HarborMatchTest::SetUp();
			// The line player of slot 1 is the bot's teammate, slot 2's its
			// enemy; their records are fresh ones of human players, which the
			// bot options leave in the match.
			(void)myMission.GetPlayerTable().LoadPlayers(nullptr, nullptr, true);
			ASSERT_TRUE(MakeMatch(false, 1, 2)) << myLog.Joined();
			PLCO_PeriodicTimers::SetGameTimeReader(&locSupportFrameClock);
			CopyBuiltMapFiles({ "analysis.nnn" });
			myCache = std::make_unique<PL_CAI_TestTerrainCache>(myFolder.Path());
			ASSERT_TRUE(myCache->IsReady());
			ASSERT_TRUE(TVNO_SupportManager::Create(PLCO_DataDirectory::GetInstance()->GetDataRoot())) << myLog.Joined();
			myOptions = std::make_unique<TVNO_BotOptions>();
			myOptions->myBotMode = TVNO_BotOptions::BOT_MODE_NONE;
			myBots.reset(PL_CAI_MakeTestBots(myGame.get(), &myMission, &myTeams, myOptions.get()));
			ASSERT_NE(myBots, nullptr) << myLog.Joined();
			myBot = myBots->CreatePlayer(3, 1, 1, "ai/coast_armor.ice", QC_HashString("ROLE_ARMOR"));
			ASSERT_NE(myBot, nullptr) << myLog.Joined();
			myData = myBot->GetAI()->GetCommander()->GetData();
			// The first frame joins the bot's team.
			Frames(1);
		}
		void Frames(s32 aCount)
		{
			for (s32 i = 0; i < aCount; ++i)
			{
				(void)Step(0.0625f);
				ASSERT_TRUE(myBots->Update());
			}
		}
		void TearDown() override
		{
			myGame.reset();
			myBots.reset();
			myOptions.reset();
			TVNO_SupportManager::Destroy();
			PLCO_PeriodicTimers::GetInstance().DisableAll();
			PLCO_PeriodicTimers::SetGameTimeReader(nullptr);
			myCache.reset();
			PLG_HarborMatchTest::TearDown();
		}

		// Command point 501 by the quay (perimeter point 601) with three
		// enemy rifle squads on it seen by a teammate's tank, and 502 far
		// off (602) without enemies; the bot's barrage ready, paid for and
		// past its first cooldown, aimed without scatter. The barrage's
		// manager, or null (the cause logged).
		PL_CAI_SupportWeaponManager* ReadyBarrageWithEnemiesAtAPoint()
		{
			if (!myBot->AddCommandPoint(501, "", 340.0f, 0.0f, 330.0f, 0, true) || !myBot->AddPerimeterPoint(601, 501, 338.0f, 0.0f, 320.0f, 10.0f, 0) ||
				!myBot->AddCommandPoint(502, "", 700.0f, 0.0f, 700.0f, 0, true) || !myBot->AddPerimeterPoint(602, 502, 700.0f, 0.0f, 690.0f, 10.0f, 0))
				return nullptr;
			for (f32 x : { 330.0f, 338.0f, 346.0f })
			{
				if (!Spawn("duneRifles", QC_Vector3f(x, 0.0f, 320.0f), 2, false))
					return nullptr;
			}
			if (!Spawn("breakwaterTank", QC_Vector3f(300.0f, 0.0f, 300.0f), 1))
				return nullptr;
			Frames(11 * 16);
			PL_CAI_SupportWeaponManager* manager = FindBarrageManager();
			if (!manager || myData->myVisibleEnemies.empty())
				return nullptr;
			QI_Time::ourCurrentTime += manager->GetCooldown().myCooldown + 1.0f;
			manager->Update();
			if (!myBot->SupportThingReady(QC_HashString(locBarrage)) || !myBot->SetAP(0, 0, 5000.0f))
				return nullptr;
			myData->myParameters.myLeadSkillSuckageFactor = 0.0f;
			myData->myLastSupportWeaponUseTime = -100.0f;
			return manager;
		}
		PL_CAI_SupportWeaponManager* FindBarrageManager() const
		{
			PL_CAI_SupportWeaponManager* manager = nullptr;
			for (const std::unique_ptr<PL_CAI_Manager>& candidate : myData->myManagers)
				manager = manager ? manager : dynamic_cast<PL_CAI_SupportWeaponManager*>(candidate.get());
			return manager;
		}
		// A teammate bot's platoon asks for tactical aid at the command
		// point aTarget; whether the bot fired.
		bool AskForTacticalAidAt(s32 aTarget)
		{
			PL_CAI_PostList& status = myBots->GetSharedPosts().GetOrCreateList(MissionPost::KEY_STATUS);
			status.myPosts.clear();
			MissionPost post(MissionPost::KEY_STATUS);
			post.myStatus.myPlayerId = 5;
			post.myStatus.myPlatoonId = 1;
			post.myStatus.myTeam = 1;
			post.myStatus.myTargetType = 0;
			post.myStatus.myTargetId = aTarget;
			post.myStatus.myTacticalAidWanted = true;
			status.myPosts.push_back(post);
			return myBot->GetAI()->GetCommander()->GetBrain()->ConsiderTacticalAid(0, false);
		}
		// The match and its bots again from the save at aPath, the clock at
		// aTime; false when the load fails (logged).
		bool Reload(const std::string& aPath, f32 aTime)
		{
			myGame.reset();
			myBots.reset();
			QI_Time::ourCurrentTime = aTime;
			if (!StartLoadFromFile(aPath) || !MakeMatch(true))
				return false;
			myBots.reset(PL_CAI_MakeTestBots(myGame.get(), &myMission, &myTeams, myOptions.get()));
			if (!myBots || !PLCO_PersistenceManager::FinishLoad())
				return false;
			myBot = myBots->GetBot(3);
			myData = myBot ? myBot->GetAI()->GetCommander()->GetData() : nullptr;
			return myData != nullptr;
		}

		// Saves, asks for tactical aid at 501 each second until the
		// barrage's cooldown has surely passed, then loads the save and asks
		// again: the game charges the loaded bot for a barrage at the seconds
		// it charged the bot that never stopped, and it did charge that one.
		void ExpectTheLoadedBotToFireWhenTheUnbrokenOneDoes()
		{
			const std::string path = SaveToFile();
			ASSERT_FALSE(path.empty()) << myLog.Joined();
			const f32 saved = QI_Time::ourCurrentTime;
			const auto fired = [this]() {
				std::vector<s32> seconds;
				const s32 count = s32(FindBarrageManager()->GetCooldown().myCooldown) + 20;
				for (s32 second = 0; second < count; ++second)
				{
					Frames(16);
					const f32 honors = myData->myHonors;
					(void)AskForTacticalAidAt(501);
					if (myData->myHonors < honors)
						seconds.push_back(second);
				}
				return seconds;
			};
			const std::vector<s32> uninterrupted = fired();
			ASSERT_FALSE(uninterrupted.empty()) << myLog.Joined();
			ASSERT_TRUE(Reload(path, saved)) << myLog.Joined();
			EXPECT_EQ(fired(), uninterrupted);
		}

		std::unique_ptr<TVNO_BotOptions> myOptions;
		std::unique_ptr<PL_CAI_BotContainer> myBots;
		PL_AIPlayer* myBot = nullptr;
		PL_CAI_CommanderAI_Data* myData = nullptr;
		std::unique_ptr<PL_CAI_TestTerrainCache> myCache;
	};
}

TEST_F(PL_CAI_SupportRecordsInMatchTest, TheSupportTreesWeaponHasARecordThatFollowsTheGamesAnswers)
{
	const PL_CAI_SupportWeaponRecord* record = PL_CAI_SupportTargets::FindRecord(*myData, locBarrage);
	ASSERT_NE(record, nullptr) << myLog.Joined();
	const PLCO_SupportThing* thing = TVNO_SupportManager::GetInstance()->FindSupportThingById(QC_HashString(locBarrage));
	ASSERT_NE(thing, nullptr);
	EXPECT_EQ(record->myNameHash, thing->GetNameHash());
	EXPECT_GT(record->myCost, 0.0f);
	EXPECT_FLOAT_EQ(record->myCooldown, thing->GetRechargeTime(1.0f));
	// A second manager of the name adds no second record.
	const size_t count = myData->mySupportWeapons.size();
	PL_CAI_SupportTargets::AddRecord(*myData, locBarrage);
	EXPECT_EQ(myData->mySupportWeapons.size(), count);
	// A name the catalogue lacks adds nothing.
	PL_CAI_SupportTargets::AddRecord(*myData, "noSuchWeapon");
	EXPECT_EQ(myData->mySupportWeapons.size(), count);

	const u32 id = QC_HashString(locBarrage);
	struct Case
	{
		const char* myEvent;
		bool myReadyFlag;
		bool myInUseFlag;
	};
	const Case cases[] = {
		{ "ready", true, false },
		{ "used", false, true },
		{ "not used", false, false },
		{ "ready", true, false },
	};
	for (const Case& c : cases)
	{
		const std::string event = c.myEvent;
		if (event == "ready")
			EXPECT_TRUE(myBot->SupportThingReady(id));
		else if (event == "used")
			EXPECT_TRUE(myBot->SupportThingUsed(id, 0.0f, 0.0f, 0.0f, false));
		else
			EXPECT_TRUE(myBot->SupportThingNotUsed(id));
		EXPECT_EQ(record->myReadyFlag, c.myReadyFlag) << c.myEvent;
		EXPECT_EQ(record->myInUseFlag, c.myInUseFlag) << c.myEvent;
		EXPECT_EQ(PL_CAI_SupportTargets::IsReady(*myData, locBarrage), c.myReadyFlag) << c.myEvent;
	}
	// A weapon the catalogue does not know fails the handler.
	EXPECT_FALSE(myBot->SupportThingReady(QC_HashString("noSuchWeapon")));
}

TEST_F(PL_CAI_SupportRecordsInMatchTest, AnOrderTheGameTakesIsBookedAndOneItRefusesStartsTheCooldown)
{
	const PL_CAI_SupportWeaponRecord* record = PL_CAI_SupportTargets::FindRecord(*myData, locBarrage);
	ASSERT_NE(record, nullptr) << myLog.Joined();
	const s32 cost = s32(record->myCost);
	struct Case
	{
		const char* myName;
		f32 myHonors;
		bool myUsedBeforeFlag;
		f32 mySpent;
		bool myCoolingFlag;
	};
	// The game marks every weapon used when it starts all cooldowns (at a
	// match's start); that mark is no answer to a later order.
	const Case cases[] = {
		{ "the player cannot pay", 0.0f, false, 0.0f, true },
		{ "the player cannot pay, the weapon marked used before", 0.0f, true, 0.0f, true },
		{ "the player pays", f32(cost + 10), false, PL_CAI_SupportWeaponManager::ourSpentShare * f32(cost), false },
	};
	const QC_Vector3f target(600.0f, 0.0f, 600.0f);
	for (const Case& c : cases)
	{
		// The game's own recharge of the weapon has passed.
		QI_Time::ourCurrentTime += record->myCooldown + 1.0f;
		// The game charges tactical aid to the player's honors.
		ASSERT_TRUE(myBot->SetAP(0, 0, c.myHonors));
		if (c.myUsedBeforeFlag)
		{
			ASSERT_TRUE(myBot->SupportThingUsed(QC_HashString(locBarrage), 0.0f, 0.0f, 0.0f, false));
		}
		ASSERT_TRUE(myBot->SupportThingReady(QC_HashString(locBarrage)));
		f32 spent = 0.0f;
		PL_CAI_SupportWeaponCooldown cooldown;
		cooldown.myCoolingFlag = false;
		PL_CAI_SupportTargets::OrderAndBook(*myData, &myBot->GetAI()->GetWrapper(), locBarrage, target, cost, spent, cooldown);
		EXPECT_FLOAT_EQ(spent, c.mySpent) << c.myName << "\n" << myLog.Joined();
		EXPECT_EQ(cooldown.myCoolingFlag, c.myCoolingFlag) << c.myName;
		// The booking clears the used flag; the game's answer cleared ready.
		EXPECT_FALSE(record->myInUseFlag) << c.myName;
	}
}

TEST_F(PL_CAI_SupportRecordsInMatchTest, TheRadarsScoutSearchSweepsTheLeastSeenGroundFarFromTheEnemysActivityOutsideTheExcludedRegion)
{
	PL_CAI_OpponentActivityMap* activity = myData->myOpponentActivityMap.get();
	const PL_CAI_ScoutMap* scout = myData->myScoutMap.get();
	const PL_CAI_TerrainData* terrain = PL_CAI_TerrainData::ourInstance;
	ASSERT_TRUE(activity && scout && terrain);
	const s32 n = activity->GetSide();
	const size_t cells = size_t(n) * size_t(n);
	std::vector<f32> weights;
	std::vector<u16> ids;
	PL_CAI_SupportTargets::BuildSearchLayers(*terrain, n, activity->GetCellWidth(), activity->GetCellHeight(), weights, ids);
	auto cellOf = [&](const QC_Vector3f& aPosition) {
		return size_t(s32(aPosition.z / activity->GetCellHeight())) * size_t(n) + size_t(s32(aPosition.x / activity->GetCellWidth()));
	};

	// The enemy was active at one land cell of the middle row only.
	size_t land = cells;
	for (size_t cell = size_t(n / 2) * size_t(n) + size_t(n / 2); cell < cells && land == cells; ++cell)
		land = weights[cell] != 0.0f && ids[cell] != 0 ? cell : cells;
	ASSERT_LT(land, cells);
	ASSERT_TRUE(activity->Restore(std::vector<f32>(cells, 0.0f), std::vector<u16>(cells, 0)));
	const f32 x = (f32(land % size_t(n)) + 0.5f) * activity->GetCellWidth();
	const f32 z = (f32(land / size_t(n)) + 0.5f) * activity->GetCellHeight();
	for (s32 i = 0; i <= s32(activity->GetDecay()) + 1; ++i)
		activity->StampCross(x, z);
	activity->DecayAndRebuild();
	const std::vector<u16>& distance = activity->GetDistance();
	ASSERT_EQ(distance[land], 0);

	// No region excluded: the ground infantry can stand on, more than 8
	// cells from the activity, seen least lately (the scout value of the
	// search's scaling, the first of equal ones).
	const QC_Vector3f start(1.0f, 2.0f, 3.0f);
	QC_Vector3f position = start;
	ASSERT_GT(PL_CAI_SupportTargets::ScoutSearch(*myData, position, -1), 10000.0f);
	const size_t found = cellOf(position);
	EXPECT_EQ(weights[found], 1.0f);
	EXPECT_NE(ids[found], 0);
	EXPECT_GT(distance[found], 8);
	EXPECT_FLOAT_EQ(position.x, (f32(found % size_t(n)) + 0.5f) * activity->GetCellWidth());
	EXPECT_FLOAT_EQ(position.y, 0.0f);
	for (size_t cell = 0; cell < cells; ++cell)
	{
		if (weights[cell] != 0.0f && distance[cell] > 8)
		{
			ASSERT_LE(scout->GetCell(s32(found / 4)), scout->GetCell(s32(cell / 4))) << "cell " << cell << " is seen less lately than " << found;
		}
	}

	// The land's region excluded (that of the command points): the moated
	// islet in the far corner, the one ground of another region.
	const s32 landRegion = terrain->GetTerrainValue(PL_CAI_SupportTargets::ourInfantryPathType, QC_Vector3f(300.0f, 0.0f, 300.0f));
	ASSERT_GT(landRegion, 0);
	QC_Vector3f islet = start;
	ASSERT_GT(PL_CAI_SupportTargets::ScoutSearch(*myData, islet, landRegion), 10000.0f);
	EXPECT_NE(s32(ids[cellOf(islet)]), landRegion);
	EXPECT_NE(ids[cellOf(islet)], 0);
	EXPECT_LT((QC_Vector2f(islet.x, islet.z) - QC_Vector2f(1365.0f, 1380.0f)).Length(), 50.0f);
	// Within 8 cells of the enemy's activity nothing is swept.
	activity->StampDisc(islet.x, islet.z, 3.0f * activity->GetCellWidth());
	activity->DecayAndRebuild();
	QC_Vector3f none = start;
	EXPECT_FLOAT_EQ(PL_CAI_SupportTargets::ScoutSearch(*myData, none, landRegion), 0.0f);
	EXPECT_EQ(none, start);
	ASSERT_TRUE(activity->Restore(std::vector<f32>(cells, 0.0f), std::vector<u16>(cells, 0xFFFF)));

	// The radar takes the islet as its target once its record is ready and
	// an enemy victory location stands on the land.
	PL_CAI_SupportWeaponRecord record;
	record.myName = "sweep";
	record.myCost = 10.0f;
	record.myReadyFlag = true;
	myData->mySupportWeapons.push_back(record);
	PL_CAI_RadarSupportWeaponManager radar(*myData, "sweep", nullptr);
	EXPECT_FALSE(radar.HasTarget());
	PL_CAI_Zone zone;
	zone.myPosition = QC_Vector3f(300.0f, 0.0f, 300.0f);
	myData->myEnemyVictoryLocations.push_back(&zone);
	myData->myCurrentAP = 500;
	myData->myInfluenceStepCounter = 0;
	EXPECT_GT(radar.GetFitness(nullptr, 0.0f), 0.0f);
	EXPECT_TRUE(radar.HasTarget());
	EXPECT_GT(radar.GetStoredFitness(), 10000.0f);
	EXPECT_EQ(cellOf(radar.GetTarget()), cellOf(islet));
	myData->myEnemyVictoryLocations.clear();
}

TEST_F(PL_CAI_SupportRecordsInMatchTest, AHumanTeammatesTacticalAidOrderBringsTheBarrageOntoTheGroupBesideIt)
{
	// Three rifle squads of the enemy close together, seen by a teammate's tank.
	std::vector<PLG_Unit*> enemies;
	for (f32 x : { 330.0f, 338.0f, 346.0f })
		enemies.push_back(Spawn("duneRifles", QC_Vector3f(x, 0.0f, 320.0f), 2, false));
	ASSERT_TRUE(Spawn("breakwaterTank", QC_Vector3f(300.0f, 0.0f, 300.0f), 1));
	for (PLG_Unit* enemy : enemies)
		ASSERT_NE(enemy, nullptr);
	// The commander steps every 5 s; the second step sorts what the team
	// sees into the bot's lists.
	Frames(11 * 16);
	ASSERT_EQ(myData->myEnemyGroups.size(), 1u) << myLog.Joined();
	PL_CAI_EnemyGroup& group = *myData->myEnemyGroups.front();
	const PL_CAI_EnemyGroup::Circle circle = group.GroupCircle();

	// The teammate asks for tactical aid 60 from the group.
	const u32 barrage = QC_HashString(locBarrage);
	ASSERT_TRUE(myGame->SendRequest(myLinePlayers[0].get(), PL_CAI_StrategicMap_Order::TYPE_TACTICAL_AID, -1, circle.myX + 60.0f, circle.myZ, barrage,
		u"")) << myLog.Joined();
	ASSERT_EQ(myData->myStrategicMapOrders.size(), 1u) << myLog.Joined();
	const PL_CAI_StrategicMap_Order& order = *myData->myStrategicMapOrders.front();

	// Orders at units: a seen unit's place counts; a unit the bot does not
	// know of (an enemy far from every unit of the team) makes no order.
	PLG_Unit* hidden = Spawn("duneRifles", QC_Vector3f(1200.0f, 0.0f, 1200.0f), 2);
	ASSERT_NE(hidden, nullptr);
	Frames(8);
	// (The demo's request types place no tactical aid on units: the bot
	// hears such requests as the game would send them.)
	u32 requestId = 900;
	for (const PLG_Unit* target : { enemies[1], hidden })
		ASSERT_TRUE(myBot->RequestSent(PL_CAI_StrategicMap_Order::TYPE_TACTICAL_AID, ++requestId, 1, 20.0f, target->GetUnitId(), 0.0f, 0.0f, barrage,
			u"")) << myLog.Joined();
	ASSERT_EQ(myData->myStrategicMapOrders.size(), 2u) << myLog.Joined();
	EXPECT_TRUE(myLog.Contains("Unit for unit id: " + std::to_string(hidden->GetUnitId()) + " not found"));
	std::vector<f32> positions;
	std::vector<s32> ids;
	myBot->GetAI()->GetCommander()->GetBrain()->CollectTacticalAidOrders(positions, ids);
	ASSERT_EQ(ids.size(), 2u);
	EXPECT_EQ(ids[0], order.myOrderId);
	EXPECT_EQ(ids[1], myData->myStrategicMapOrders[1]->myOrderId);
	const PL_CAI_GameUnit* seen = myData->FindUnit(enemies[1]->GetUnitId());
	ASSERT_NE(seen, nullptr);
	EXPECT_EQ(std::vector<f32>({ positions[2], positions[3] }), std::vector<f32>({ seen->myPosition.x, seen->myPosition.z }));
	// Only the first order is served below.
	myData->myStrategicMapOrders.resize(1);

	// The barrage is ready, paid for and past its first cooldown; the bot
	// aims without scatter.
	PL_CAI_SupportWeaponManager* manager = FindBarrageManager();
	ASSERT_NE(manager, nullptr);
	QI_Time::ourCurrentTime += manager->GetCooldown().myCooldown + 1.0f;
	manager->Update();
	ASSERT_TRUE(myBot->SupportThingReady(barrage));
	ASSERT_TRUE(myBot->SetAP(0, 0, 5000.0f));
	myData->myParameters.myLeadSkillSuckageFactor = 0.0f;
	myData->myLastSupportWeaponUseTime = -100.0f;
	const size_t heard = myLinePlayers[0]->myLines.size();

	ASSERT_TRUE(myBot->GetAI()->GetCommander()->GetBrain()->ConsiderTacticalAid(0, false)) << myLog.Joined();
	// The barrage is the harbor's line strike: the manager placed its strip
	// (from the aim along the direction) across the group.
	const PL_CAI_StrikeWeapon weapon = PL_CAI_SupportTargets::GetStrikeWeapon(locBarrage);
	ASSERT_TRUE(weapon.IsLine());
	const QC_Vector3f aim = manager->GetTarget();
	const QC_Vector2f start(aim.x, aim.z);
	const QC_Vector2f direction = manager->GetDirection();
	ASSERT_NEAR(direction.Length(), 1.0f, 1e-4f);
	const QC_Vector2f centre(circle.myX, circle.myZ);
	const f32 along = std::clamp((centre - start).Dot(direction), 0.0f, weapon.myStrikeLength);
	EXPECT_LE((start + direction * along - centre).Length(), circle.myRadius + 0.5f * weapon.myStrikeWidth) << aim.x << " " << aim.z;
	EXPECT_TRUE(order.AcceptIsSent);
	std::vector<std::string> chat;
	for (size_t i = heard; i < myLinePlayers[0]->myLines.size(); ++i)
	{
		if (myLinePlayers[0]->myLines[i].find("[TA] Placing TA barrage - stay clear.") != std::string::npos)
			chat.push_back(myLinePlayers[0]->myLines[i]);
	}
	EXPECT_EQ(chat.size(), 1u) << "the teammate hears the acknowledgement";
}

TEST_F(PL_CAI_SupportRecordsInMatchTest, ATeammateBotsRequestBringsTheBarrageOntoThePerimeterPointWithEnemies)
{
	// Two neutral command points as the game announces them, each with one
	// perimeter point, enemy rifles on the first.
	const PL_CAI_SupportWeaponManager* manager = ReadyBarrageWithEnemiesAtAPoint();
	ASSERT_NE(manager, nullptr) << myLog.Joined();
	const PL_CAI_Zone* zone = myData->FindVictoryLocation(501);
	ASSERT_NE(zone, nullptr) << myLog.Joined();
	ASSERT_EQ(zone->myPerimeterPoints.size(), 1u);
	const PL_CAI_PerimeterPoint& point = zone->myPerimeterPoints.front();
	PL_CAI_MilitaryBrain& brain = *myBot->GetAI()->GetCommander()->GetBrain();

	// A teammate's platoon at another victory location without enemies
	// asks: no barrage, and none of the bot's own choice instead.
	struct Case
	{
		const char* myName;
		s32 myTarget;
		bool myFiredFlag;
	};
	ASSERT_NE(myData->FindVictoryLocation(502), nullptr);
	const Case cases[] = {
		{ "a location without enemies", 502, false },
		{ "the location with enemies on a point", 501, true },
	};
	for (const Case& c : cases)
	{
		const bool firedFlag = AskForTacticalAidAt(c.myTarget);
		std::vector<s32> requests;
		brain.CollectTeammateTacticalAidRequests(requests);
		EXPECT_EQ(requests, std::vector<s32>{ c.myTarget }) << c.myName;
		EXPECT_EQ(firedFlag, c.myFiredFlag) << c.myName;
	}
	// The strip of the barrage crosses the point.
	const PL_CAI_StrikeWeapon weapon = PL_CAI_SupportTargets::GetStrikeWeapon(locBarrage);
	const QC_Vector2f start(manager->GetTarget().x, manager->GetTarget().z);
	const QC_Vector2f direction = manager->GetDirection();
	const QC_Vector2f centre(point.myPosition.x, point.myPosition.z);
	const f32 along = std::clamp((centre - start).Dot(direction), 0.0f, weapon.myStrikeLength);
	EXPECT_LE((start + direction * along - centre).Length(), point.myRadius + 20.0f + 0.5f * weapon.myStrikeWidth) << start.x << " " << start.y;
}

TEST_F(PL_CAI_SupportRecordsInMatchTest, AWeaponTheBotsRoleMayNotUseGetsNoRecordSoItIsNeverOrdered)
{
	// The coast's air bot names the harbor barrage in its tree, which the
	// game refuses to the air role.
	PL_AIPlayer* air = myBots->CreatePlayer(4, 1, 1, "ai/coast_air.ice", QC_HashString("ROLE_AIR"));
	ASSERT_NE(air, nullptr) << myLog.Joined();
	PL_CAI_CommanderAI_Data* data = air->GetAI()->GetCommander()->GetData();
	EXPECT_EQ(PL_CAI_SupportTargets::FindRecord(*data, locBarrage), nullptr);
	EXPECT_TRUE(myLog.Contains("the bot's role may not use the support weapon 'harborBarrage'")) << myLog.Joined();
	// The game's ready answer finds nothing to mark, and the weapon answers
	// no request.
	EXPECT_TRUE(air->SupportThingReady(QC_HashString(locBarrage)));
	EXPECT_FALSE(PL_CAI_SupportTargets::IsReady(*data, locBarrage));
	// The armour bot of the same team keeps its record.
	EXPECT_NE(PL_CAI_SupportTargets::FindRecord(*myData, locBarrage), nullptr);
}

// The game reports a support weapon ready once, when its recharge ends; the
// bot keeps that mark, what it spent and its cooldown over a save. Saved
// while the barrage is ready, and while it cools after an order the game
// refused (the player could not pay), the loaded bot fires at a teammate's
// request exactly when the bot that never stopped does.
TEST_F(PL_CAI_SupportRecordsInMatchTest, ALoadedBotFiresItsReadySupportWeaponWhenTheUnbrokenOneDoes)
{
	ASSERT_NE(ReadyBarrageWithEnemiesAtAPoint(), nullptr) << myLog.Joined();
	ExpectTheLoadedBotToFireWhenTheUnbrokenOneDoes();
}

TEST_F(PL_CAI_SupportRecordsInMatchTest, ALoadedBotFiresItsCoolingSupportWeaponWhenTheUnbrokenOneDoes)
{
	ASSERT_NE(ReadyBarrageWithEnemiesAtAPoint(), nullptr) << myLog.Joined();
	// The bot believes it can pay; the game, charging the player's honors,
	// refuses: the weapon cools from now.
	ASSERT_TRUE(myBot->SetAP(0, 0, 0.0f));
	myData->myHonors = 5000.0f;
	EXPECT_TRUE(AskForTacticalAidAt(501));
	ASSERT_TRUE(FindBarrageManager()->GetCooldown().myCoolingFlag);
	ASSERT_TRUE(myBot->SetAP(0, 0, 5000.0f));
	Frames(5 * 16);
	ExpectTheLoadedBotToFireWhenTheUnbrokenOneDoes();
}
