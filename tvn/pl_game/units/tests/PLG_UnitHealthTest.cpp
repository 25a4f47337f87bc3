// A unit's hits, damage, healing, death and the promotion of a squad mate
// when a specialist dies; its owner, fire behaviour and experience levels.
// Units of the demo harbor's types in a game of the harbor mission, owned by
// recording players: slot 1 on team 1, slot 2 on team 2.
#include "PLG_Unit.h"

#include "PLCO_DamageModel.h"
#include "PLCO_PersistenceManager.h"
#include "PLCO_PlayerInfo.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLCO_UnitType.h"
#include "PLG_Container.h"
#include "PLG_Mover.h"
#include "PLG_Player.h"
#include "PLG_PlayerContainer.h"
#include "PLG_RecordingBotContainer.h"
#include "PLG_UnitContainer.h"
#include "QC_Hash.h"
#include "QC_ImageFactory.h"
#include "TVNG_AbilityParasite.h"
#include "TVNG_AbstractAbility.h"
#include "TVNO_NavMeshManager.h"
#include "TVNO_StatsManager.h"

#include "PLG_GameTestSupport.h"
#include "PLG_RecordingOrderParts.h"
#include "TVNG_RecordingScriptHost.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace
{
	// Every hit gets through whole; forests take half of it.
	class HalfInForest : public PLCO_DamageModel
	{
	public:
		u32 CalculateDamage(u32 aDamage, f32, const QC_Vector3f&, s32, const s32*, s32, bool, bool, bool, s32) override { return aDamage; }
		u32 ExpectedDamage(u32 aDamage, const s32*, s32) override { return aDamage; }
		f32 GetAccuracyMultiplier(f32) override { return 1.0f; }
		f32 GetHighGroundMultiplier(const QC_Vector3f&, const QC_Vector3f&) override { return 1.0f; }
		f32 GetBuildingDamageMultiplier() override { return 1.0f; }
		f32 GetForestDamageMultiplier() override { return 0.5f; }
	};

	class PLG_UnitHealthTest : public PLG_GameTest
	{
	protected:
		void SetUp() override
		{
			PLG_GameTest::SetUp();
			LoadUnitTypes();
			PLCO_PersistenceManager::SetGameTimeReader([]() -> f32 { return QI_Time::ourCurrentTime; });
			ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
			myFriend = &JoinWithLines(1);
			myEnemy = &JoinWithLines(2);
			// Both play as people, whose difficulty rates are neutral (the
			// mission's table has computer players in these slots).
			myFriend->GetPlayerInfo()->myPlayerType = PLCO_PlayerInfoTable::PLAYER_HUMAN;
			myEnemy->GetPlayerInfo()->myPlayerType = PLCO_PlayerInfoTable::PLAYER_HUMAN;
			ASSERT_TRUE(myGame->PlayerJoinTeam(myFriend, 1, false, false));
			ASSERT_TRUE(myGame->PlayerJoinTeam(myEnemy, 2, false, false));
			// The statistics records of the two slots (no join connects them
			// yet).
			myGame->GetStatsManager()->ConnectPlayer(1);
			myGame->GetStatsManager()->ConnectPlayer(2);
			QI_Time::ourCurrentTime = 100.0f;
			myUnits = &myGame->GetUnits();
		}
		PLG_Player& Record(u32 aSlot) { return *myGame->GetPlayers().GetSlot(aSlot); }
		TVNO_StatsManager::Stats& Stats(u32 aSlot) { return *myGame->GetStatsManager()->GetStatsForPlayer(s32(aSlot)); }

		PLG_Unit::CreateArgs Args(const char* aTypeName, u32 aSlot = 1)
		{
			PLG_Unit::CreateArgs args;
			args.myOwner = &Record(aSlot);
			args.myType = myTypes->GetUnitTypeByName(aTypeName);
			EXPECT_NE(args.myType, nullptr) << aTypeName;
			args.myPosition.Set(aSlot == 1 ? 600.0f : 700.0f, 0.0f, 600.0f);
			return args;
		}
		PLG_Unit& Make(const char* aTypeName, u32 aSlot = 1)
		{
			PLG_Unit* unit = myUnits->CreateUnit(Args(aTypeName, aSlot));
			EXPECT_NE(unit, nullptr) << myLog.Joined();
			return *unit;
		}
		// The events of the friendly player's stream that start with aName,
		// cleared afterwards.
		std::vector<std::string> Events(const char* aName)
		{
			std::vector<std::string> lines;
			for (const std::string& line : myFriend->myLines)
			{
				if (line.find(std::string("] ") + aName + "(") != std::string::npos)
					lines.push_back(line);
			}
			return lines;
		}
		void ClearEvents()
		{
			myFriend->myLines.clear();
			myEnemy->myLines.clear();
		}
		// The damage score of anAmount health points of aUnit's type.
		f32 DamageScore(const PLG_Unit& aUnit, s32 anAmount) const
		{
			const PLCO_UnitType& type = *aUnit.GetType();
			return f32(anAmount) / f32(type.GetHealth()) * f32(type.GetScore()) * myGlobals->myScoreMultiplier;
		}

		PLG_RecordingPlayer* myFriend = nullptr;
		PLG_RecordingPlayer* myEnemy = nullptr;
		PLG_UnitContainer* myUnits = nullptr;
		const QC_Vector3f myDirection{0.0f, 0.0f, 1.0f};
	};
}

TEST_F(PLG_UnitHealthTest, AHitTakesAtMostTheHealthLeftScoresItAndKillsWithTheHitsImpact)
{
	PLG_Unit& engineers = Make("dockEngineers");
	ASSERT_GT(engineers.GetType()->GetScore(), 0);
	engineers.myHealth = 30;
	const u16 id = engineers.GetUnitId();
	const f32 before = Record(2).myUnitDamageScore;
	ClearEvents();

	engineers.TakeDamage(50, 7.5f, PLG_Unit::NO_UNIT, myDirection, 3, myEnemy, -1);

	EXPECT_EQ(engineers.myHealth, 0);
	EXPECT_EQ(engineers.GetLifeState(), PLG_Unit::DEAD);
	EXPECT_EQ(engineers.myDeathImpact, 7.5f);
	EXPECT_EQ(engineers.myKillerPlayer, myEnemy);
	EXPECT_EQ(engineers.myDeathDirection, myDirection);
	EXPECT_NEAR(Record(2).myUnitDamageScore - before, DamageScore(engineers, 30), 1e-4f);
	EXPECT_EQ(Events("UnitHealth"), std::vector<std::string>{"[slot 1] UnitHealth(" + std::to_string(id) + ", 0, 3)"});
	EXPECT_EQ(engineers.myFriendlyFireDamage, 0);

	// The container removes it as destroyed in its next frame.
	ASSERT_TRUE(myUnits->Update()) << myLog.Joined();
	EXPECT_EQ(myUnits->GetUnit(id), nullptr);
	EXPECT_EQ(Events("UnitDestroy").size(), 1u);
}

TEST_F(PLG_UnitHealthTest, DamageIsRefusedByInvulnerableAndImmuneUnitsAndFriendlyDamageIsKeptApart)
{
	struct Case
	{
		const char* myName;
		const char* myType;
		bool myInvulnerableFlag;
		f32 myInvulnerableTimer;
		bool myFriendlyFlag;
		s32 myTaken;
		s32 myFriendlyFireDamage;
	};
	const Case cases[] = {
		{"an enemy's hit", "dockEngineers", false, 0.0f, false, 20, 0},
		{"a team mate's hit", "dockEngineers", false, 0.0f, true, 20, 20},
		{"an invulnerable unit", "dockEngineers", true, 0.0f, false, 0, 0},
		{"a unit in its invulnerable time", "dockEngineers", false, 2.0f, false, 0, 0},
		{"an immune type", "lighthouseBeacon", false, 0.0f, false, 0, 0},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		PLG_Unit& unit = Make(c.myType);
		unit.myInvulnerableFlag = c.myInvulnerableFlag;
		unit.myInvulnerableTimer = c.myInvulnerableTimer;
		const s32 health = unit.myHealth;
		const f32 penalty = Record(1).myFriendlyFirePenalty;
		ClearEvents();
		unit.TakeDamage(20, 0.0f, PLG_Unit::NO_UNIT, myDirection, 0, c.myFriendlyFlag ? myFriend : myEnemy, -1);
		EXPECT_EQ(health - unit.myHealth, c.myTaken);
		EXPECT_EQ(unit.myFriendlyFireDamage, c.myFriendlyFireDamage);
		EXPECT_EQ(Events("UnitHealth").size(), c.myTaken > 0 ? 1u : 0u);
		EXPECT_EQ(Record(1).myFriendlyFirePenalty > penalty, c.myFriendlyFireDamage > 0);
		ASSERT_TRUE(myUnits->RemoveUnit(unit.GetUnitId(), false));
	}
}

TEST_F(PLG_UnitHealthTest, ADamageScoreIsExperienceForEveryUnitOfTheAttackersSquad)
{
	PLG_Unit& target = Make("pierRifles");
	PLG_Unit& attacker = Make("duneRifles", 2);
	PLG_Unit& mate = Make("duneRifles", 2);
	PLG_Unit& stranger = Make("duneRifles", 2);
	myUnits->MoveUnitToNewSquad(nullptr)->SetUnitSquad(&mate, attacker.GetSquadId());
	ASSERT_NE(stranger.GetSquadId(), attacker.GetSquadId());
	struct Case
	{
		const char* myName;
		u16 myAttackerId;
		bool myGainFlag;
	};
	const Case cases[] = {
		{"a unit's hit", attacker.GetUnitId(), true},
		{"a hit of no unit", PLG_Unit::NO_UNIT, false},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		const f32 before[3] = {attacker.myExperience, mate.myExperience, stranger.myExperience};
		ASSERT_TRUE(target.OnHit(c.myAttackerId, 0, myEnemy, 10, 1.0f, 100.0f, 0, myDirection, 0, 0, -1, false, 0.0f, 0));
		const f32 gain = c.myGainFlag ? DamageScore(target, 10) : 0.0f;
		EXPECT_NEAR(attacker.myExperience - before[0], gain, 1e-4f);
		EXPECT_NEAR(mate.myExperience - before[1], gain, 1e-4f);
		EXPECT_EQ(stranger.myExperience, before[2]);
	}
}

TEST_F(PLG_UnitHealthTest, AZoneScoreIsSharedAsExperienceAmongTheSquadsOfThePlayersListedUnits)
{
	PLG_Unit& first = Make("duneRifles", 2);
	PLG_Unit& firstMate = Make("duneRifles", 2);
	PLG_Unit& second = Make("duneRifles", 2);
	PLG_Unit& foreign = Make("pierRifles", 1);
	myUnits->MoveUnitToNewSquad(nullptr)->SetUnitSquad(&firstMate, first.GetSquadId());
	const PLG_Unit* listed[] = {&first, &second, &foreign};
	PLG_PlayerContainer::ScoredUnit scored[3] = {};
	for (u32 i = 0; i < 3; ++i)
		scored[i] = {listed[i]->GetOwnerPlayer()->GetPlayerIndex(), listed[i]->GetType()->GetIndex(), listed[i]->GetSquadId()};
	const f32 before[4] = {first.myExperience, firstMate.myExperience, second.myExperience, foreign.myExperience};

	myGame->GetPlayers().AddZoneScore(myEnemy, 10.0f, 1.0f, scored, 3);

	// Two of the listed units are the player's: 5 each, for their squads.
	EXPECT_NEAR(first.myExperience - before[0], 5.0f, 1e-4f);
	EXPECT_NEAR(firstMate.myExperience - before[1], 5.0f, 1e-4f);
	EXPECT_NEAR(second.myExperience - before[2], 5.0f, 1e-4f);
	EXPECT_EQ(foreign.myExperience, before[3]);
}

TEST_F(PLG_UnitHealthTest, AHitLandsAtOnceOrWhenItsDelayHasPassed)
{
	PLG_Unit& rifles = Make("pierRifles");
	PLG_Unit& attacker = Make("duneRifles", 2);
	const s32 health = rifles.myHealth;

	ASSERT_TRUE(rifles.OnHit(attacker.GetUnitId(), 0, myEnemy, 10, 1.0f, 100.0f, 0, myDirection, 0, 0, -1, false, 0.0f, 0));
	EXPECT_EQ(rifles.myHealth, health - 10);

	ASSERT_TRUE(rifles.OnHit(attacker.GetUnitId(), 0, myEnemy, 10, 1.0f, 100.0f, 0, myDirection, 0, 0, -1, false, 2.0f, 0));
	EXPECT_EQ(rifles.myHealth, health - 10);
	ASSERT_EQ(rifles.myDelayedDamage.Count(), 1);
	EXPECT_EQ(rifles.myDelayedDamage[0].myDueTime, 102.0f);
	EXPECT_EQ(rifles.myDelayedDamage[0].myAttackerSlot, 2);
	EXPECT_EQ(rifles.myDelayedDamage[0].myAttackerId, attacker.GetUnitId());

	// The world objects' damage call lands the same way.
	TVNG_GameObject& object = rifles;
	const QC_Vector3f origin(0.0f, 0.0f, 0.0f);
	ASSERT_TRUE(object.TakeDamage(attacker.GetUnitId(), 0, myEnemy, 10, 1.0f, 100.0f, 0, myDirection, origin, 0, -1, false, 0.0f, false));
	EXPECT_EQ(rifles.myHealth, health - 20);
	ASSERT_TRUE(object.TakeDamage(attacker.GetUnitId(), 0, myEnemy, 10, 1.0f, 100.0f, 0, myDirection, origin, 0, -1, false, 2.0f, false));
	ASSERT_EQ(rifles.myDelayedDamage.Count(), 2);
	EXPECT_EQ(rifles.myHealth, health - 20);

	QI_Time::ourCurrentTime = 102.0f;
	EXPECT_EQ(rifles.Update(), PLG_Unit::ALIVE);
	EXPECT_EQ(rifles.myHealth, health - 20) << "due, not yet past";
	QI_Time::ourCurrentTime = 102.25f;
	EXPECT_EQ(rifles.Update(), PLG_Unit::ALIVE);
	EXPECT_EQ(rifles.myHealth, health - 40);
	EXPECT_EQ(rifles.myDelayedDamage.Count(), 0);
}

TEST_F(PLG_UnitHealthTest, AHitInForestTakesTheForestFactorUnlessTheShotIgnoresForest)
{
	HalfInForest model;
	PLG_Game::Setup setup;
	setup.myMission = &myMission;
	setup.myUnitTypes = myTypes;
	setup.myDamageModel = &model;
	myGame.reset();
	myGame.reset(PLG_Game::Create(setup));
	ASSERT_TRUE(myGame && myGame->CreateGameMode()) << myLog.Joined();
	std::vector<u8> forest(512 * 512, 0x80);
	struct Case
	{
		bool myForestFlag;
		bool myIgnoreForestFlag;
		s32 myTaken;
	};
	const Case cases[] = {{false, false, 11}, {true, false, 5}, {true, true, 11}};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(std::to_string(c.myForestFlag) + std::to_string(c.myIgnoreForestFlag));
		PLG_Unit::CreateArgs args;
		args.myType = myTypes->GetUnitTypeByName("pierRifles");
		args.myPosition.Set(600.0f, 0.0f, 600.0f);
		PLG_Unit* unit = myGame->GetUnits().CreateUnit(args);
		ASSERT_NE(unit, nullptr) << myLog.Joined();
		PLG_Unit::ourForestMap = c.myForestFlag ? forest.data() : nullptr;
		const s32 health = unit->myHealth;
		EXPECT_TRUE(unit->OnHit(PLG_Unit::NO_UNIT, 0, nullptr, 11, 1.0f, 100.0f, 0, myDirection, 0, 0, -1, c.myIgnoreForestFlag, 0.0f, 0));
		EXPECT_EQ(health - unit->myHealth, c.myTaken);
	}
	PLG_Unit::ourForestMap = nullptr;
}

TEST_F(PLG_UnitHealthTest, AHitIsRefusedOutOfSightAndTakenWithoutOwnerOrAttackerRecords)
{
	PLG_Unit& rifles = Make("pierRifles");
	const s32 health = rifles.myHealth;
	rifles.myLosFlag = true;
	ClearEvents();
	EXPECT_FALSE(rifles.OnHit(PLG_Unit::NO_UNIT, 0, myEnemy, 10, 1.0f, 100.0f, 0, myDirection, 0, 0, -1, false, 0.0f, 0));
	EXPECT_EQ(rifles.myHealth, health);
	EXPECT_TRUE(myFriend->myLines.empty());
	rifles.myLosFlag = false;

	// The script player has no slot record; an unowned unit has no owner
	// record; an attacker id may name an empty slot.
	PLG_Unit::CreateArgs args = Args("pierRifles");
	args.myOwner = nullptr;
	PLG_Unit* unowned = myUnits->CreateUnit(args);
	ASSERT_NE(unowned, nullptr);
	PLCO_IPlayer* script = &myGame->GetPlayers().GetScriptPlayer();
	EXPECT_TRUE(unowned->OnHit(400, 0, script, 10, 1.0f, 100.0f, 0, myDirection, 0, 0, -1, false, 0.0f, 0));
	EXPECT_TRUE(rifles.OnHit(400, 0, script, 10, 1.0f, 100.0f, 9, myDirection, 0, 0, -1, false, 0.0f, 0));
	EXPECT_LT(unowned->myHealth, health);
	EXPECT_LT(rifles.myHealth, health);
}

TEST_F(PLG_UnitHealthTest, AHitInfantryUnitMakesTheIdleInfantryOfItsTeamAroundItLieDown)
{
	ASSERT_EQ(myGlobals->myTriggerProneRadius, 25.0f);
	const s32 prone = s32(QC_HashString("InfantryProne"));
	struct Case
	{
		const char* myName;
		const char* myHitType;
		f32 myDelay;
		// The hit unit lies down itself (a hit taken at once makes it take
		// cover first, a state without a way to lie down).
		bool myHitLiesDownFlag;
		bool myMatesLieDownFlag;
	};
	const Case cases[] = {
		{"a rifleman hit at once", "pierRifles", 0.0f, false, true},
		{"a rifleman whose hit lands later", "pierRifles", 2.0f, true, true},
		{"a tank", "breakwaterTank", 0.0f, false, false},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		// Each where it is asked for, around the hit unit at (600, 600).
		auto makeAt = [&](const char* aTypeName, u32 aSlot, f32 anX, f32 aZ) -> PLG_Unit& {
			PLG_Unit::CreateArgs args = Args(aTypeName, aSlot);
			args.myPosition.Set(anX, 0.0f, aZ);
			args.myPlacementMode = 7;
			PLG_Unit* unit = myUnits->CreateUnit(args);
			EXPECT_NE(unit, nullptr) << myLog.Joined();
			return *unit;
		};
		PLG_Unit& hit = makeAt(c.myHitType, 1, 600.0f, 600.0f);
		PLG_Unit& idle = makeAt("pierRifles", 1, 610.0f, 600.0f);
		PLG_Unit& alert = makeAt("pierRifles", 1, 600.0f, 610.0f);
		ASSERT_TRUE(alert.SetStateByName(QC_HashString("InfantryAlert")));
		PLG_Unit& takingCover = makeAt("pierRifles", 1, 590.0f, 600.0f);
		ASSERT_TRUE(takingCover.SetStateByName(QC_HashString("InfantryTakingCover")));
		PLG_Unit& otherTeam = makeAt("duneRifles", 2, 600.0f, 590.0f);
		PLG_Unit& beyond = makeAt("pierRifles", 1, 626.0f, 600.0f);
		PLG_Unit& boat = makeAt("tideRunner", 1, 615.0f, 615.0f);
		PLG_Unit& carried = makeAt("pierRifles", 1, 615.0f, 615.0f);
		PLG_Container::Of(boat)->Enter(carried);
		PLG_Unit& resident = makeAt("pierRifles", 1, 585.0f, 585.0f);
		PLG_RecordingOrderParts parts;
		parts.myAnswers.myInsideFlag = true;
		PLG_RecordingOrderParts::Attach<PLG_RecordingOrderParts::Resident>(resident, resident.myResident);
		// The carried unit and the resident are idle infantry in reach: the
		// hit unit itself skips them.
		QC_GrowingArray<PLG_Unit*> found;
		(void)found.Init(16, 16);
		(void)myUnits->GetIdleInfantryInRadius(*hit.GetPosition(), 25.0f, found);
		EXPECT_NE(std::find(found.begin(), found.end(), &carried), found.end());
		EXPECT_NE(std::find(found.begin(), found.end(), &resident), found.end());
		std::vector<std::pair<PLG_Unit*, u32>> states;
		for (PLG_Unit* unit : {&takingCover, &otherTeam, &beyond, &carried, &resident})
			states.emplace_back(unit, unit->GetState()->GetName());
		ClearEvents();

		EXPECT_TRUE(hit.OnHit(PLG_Unit::NO_UNIT, 0, myEnemy, 10, 1.0f, 100.0f, 0, myDirection, 0, 0, -1, false, c.myDelay, 0));

		for (const auto& [unit, state] : states)
			EXPECT_EQ(unit->GetState()->GetName(), state) << unit->GetUnitId();
		// The players hear each change twice: from the state input and then
		// once more with the state the unit took and the transition's time.
		auto laidDown = [&](const PLG_Unit& aUnit, const char* aTime) {
			const std::string line = "[slot 1] SetState_Unit(" + std::to_string(aUnit.GetUnitId()) + ", " + std::to_string(prone) + ", " + aTime + ")";
			return std::vector<std::string>{line, line};
		};
		std::vector<std::string> expected;
		if (c.myMatesLieDownFlag)
		{
			// The hit unit's own reaction comes first.
			if (c.myHitLiesDownFlag)
				expected = laidDown(hit, "0.75");
			else if (c.myDelay == 0.0f)
				expected.push_back("[slot 1] SetState_Unit(" + std::to_string(hit.GetUnitId()) + ", " +
					std::to_string(s32(QC_HashString("InfantryTakingCover"))) + ", 0.5)");
			for (const std::vector<std::string>& lines : {laidDown(idle, "0.75"), laidDown(alert, "0.5")})
				expected.insert(expected.end(), lines.begin(), lines.end());
		}
		EXPECT_EQ(Events("SetState_Unit"), expected);
		EXPECT_EQ(idle.GetState()->GetName() == u32(prone), c.myMatesLieDownFlag);
		EXPECT_EQ(alert.GetState()->GetName() == u32(prone), c.myMatesLieDownFlag);
		EXPECT_EQ(hit.GetState()->GetName() == u32(prone), c.myHitLiesDownFlag);
		myUnits->RemoveAllUnits();
	}
}

TEST_F(PLG_UnitHealthTest, KillsAndLossesCountForTheLastUnitOfASquadAndBoughtUnitsGiveTheirCreditBack)
{
	struct Case
	{
		const char* myName;
		s32 mySquadSize;
		bool myEnemyKillerFlag;
		bool myPlayerFlag;
		bool myFortificationFlag;
		s32 mySpawnSource;
		u32 myLost;
		u32 myKilled;
		s32 myFortificationsDestroyed;
		s32 myRegrowth;
	};
	const Case cases[] = {
		{"last of its squad, by an enemy", 1, true, true, false, 0, 1, 1, 0, 100},
		{"one of two of its squad", 2, true, true, false, 0, 0, 0, 0, 100},
		{"without a killing player", 1, true, false, false, 2, 0, 0, 0, 100},
		{"by a team mate", 1, false, true, false, 4, 1, 0, 0, 100},
		{"a fortification unit", 1, true, true, true, 3, 1, 1, 1, 0},
		{"from a death effect", 1, true, true, false, 1, 1, 1, 0, 0},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		PLG_Unit::CreateArgs args = Args("pierRifles");
		args.mySpawnSource = c.mySpawnSource;
		args.myCreditValue = 100;
		PLG_Unit* unit = myUnits->CreateUnit(args);
		ASSERT_NE(unit, nullptr);
		unit->myIsFortificationUnitFlag = c.myFortificationFlag;
		PLG_Unit* mate = c.mySquadSize > 1 ? &Make("pierRifles") : nullptr;
		if (mate)
			myUnits->MoveUnitToNewSquad(nullptr)->SetUnitSquad(mate, unit->GetSquadId());
		Record(1).myDeathStreak = 0;
		Record(2).myKillStreak = 0;
		Record(1).myKillStreak = 0;
		const s32 destroyed = Stats(2).GetFortificationsDestroyed();
		const s32 regrowth = myFriend->GetRegrowthAP();
		const s32 lost = Stats(1).GetUnitsLost();
		const s32 killed = Stats(1).GetUnitsKilled() + Stats(2).GetUnitsKilled();

		PLCO_IPlayer* killer = c.myPlayerFlag ? (c.myEnemyKillerFlag ? myEnemy : myFriend) : nullptr;
		unit->Kill(PLG_Unit::NO_UNIT, myDirection, killer);

		EXPECT_EQ(unit->GetLifeState(), PLG_Unit::DEAD);
		EXPECT_EQ(Record(1).myDeathStreak, c.myLost);
		EXPECT_EQ(Record(2).myKillStreak + Record(1).myKillStreak, c.myKilled);
		EXPECT_EQ(Stats(1).GetUnitsLost() - lost, s32(c.myLost));
		EXPECT_EQ(Stats(1).GetUnitsKilled() + Stats(2).GetUnitsKilled() - killed, s32(c.myKilled));
		EXPECT_EQ(Stats(2).GetFortificationsDestroyed() - destroyed, c.myFortificationsDestroyed);
		EXPECT_EQ(myFriend->GetRegrowthAP() - regrowth, c.myRegrowth);
		ASSERT_TRUE(myUnits->RemoveUnit(unit->GetUnitId(), true));
		if (mate)
		{
			ASSERT_TRUE(myUnits->RemoveUnit(mate->GetUnitId(), false));
		}
	}
}

TEST_F(PLG_UnitHealthTest, TheLongestKillAndDeathStreaksStayInTheStatisticsWhenAStreakEnds)
{
	// Three of the friend's squads fall to the enemy, then one of the
	// enemy's to the friend.
	for (s32 i = 0; i < 3; ++i)
		Make("pierRifles", 1).Kill(PLG_Unit::NO_UNIT, myDirection, myEnemy);
	EXPECT_EQ(Stats(2).GetMaxKillStreak(), 3);
	EXPECT_EQ(Stats(1).GetMaxDeathStreak(), 3);
	Make("pierRifles", 2).Kill(PLG_Unit::NO_UNIT, myDirection, myFriend);

	EXPECT_EQ(Record(2).myKillStreak, 0u);
	EXPECT_EQ(Record(1).myDeathStreak, 0u);
	EXPECT_EQ(Stats(2).GetMaxKillStreak(), 3);
	EXPECT_EQ(Stats(2).GetMaxDeathStreak(), 1);
	EXPECT_EQ(Stats(1).GetMaxDeathStreak(), 3);
	EXPECT_EQ(Stats(1).GetMaxKillStreak(), 1);
	EXPECT_EQ(Stats(1).GetUnitsLost(), 3);
	EXPECT_EQ(Stats(2).GetUnitsKilled(), 3);

	// Once the match is over nothing counts.
	myGame->GetGameMode()->GameOver(TVNG_GameMode::WINNER_NONE, TVNG_GameMode::REASON_TIME_OUT);
	Make("pierRifles", 1).Kill(PLG_Unit::NO_UNIT, myDirection, myEnemy);
	EXPECT_EQ(Stats(2).GetUnitsKilled(), 3);
}

TEST_F(PLG_UnitHealthTest, DamageRaisesTheScriptEventsTheUnitsAskedFor)
{
	struct Case
	{
		const char* myName;
		u32 myVictimMask;
		u32 myAttackerMask;
		bool myAttackerFlag;
		s32 mySupportIndex;
		std::vector<std::string> myEvents;
	};
	// "<event> <unit> <other> <amount>"; a support weapon by its barrage's
	// report key, which names no report here.
	const Case cases[] = {
		{"both ask", 1, 2, true, -1, {"OnUnitTakingDamage unit:V unit:A 7", "OnUnitMakingDamage unit:A unit:V 7"}},
		{"only the attacker asks", 0, 2, true, -1, {"OnUnitMakingDamage unit:A unit:V 7"}},
		{"a support weapon's damage", 1, 2, false, 3, {"OnUnitTakingDamage unit:V support:none 7"}},
		{"no attacker and no support weapon", 1, 2, false, -1, {}},
		{"nobody asks", 0, 0, true, -1, {}},
	};
	RecordingScriptHost script;
	TVNG_Python::ourInstance = &script;
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		PLG_Unit& victim = Make("pierRifles", 1);
		PLG_Unit& attacker = Make("pierRifles", 2);
		victim.SetScriptEventMask(c.myVictimMask);
		attacker.SetScriptEventMask(c.myAttackerMask);
		script.myEvents.clear();
		victim.DamageUnit(7, c.mySupportIndex, c.myAttackerFlag ? &attacker : nullptr, myEnemy);
		std::vector<std::string> expected;
		for (std::string line : c.myEvents)
		{
			for (const auto& [from, to] : {std::pair<std::string, std::string>{":V", ":" + std::to_string(victim.GetUnitId())},
					 std::pair<std::string, std::string>{":A", ":" + std::to_string(attacker.GetUnitId())}})
			{
				const size_t at = line.find(from + " ");
				if (at != std::string::npos)
					line.replace(at, from.size(), to);
			}
			expected.push_back(line);
		}
		EXPECT_EQ(script.myEvents, expected);
	}
	TVNG_Python::ourInstance = nullptr;
}

TEST_F(PLG_UnitHealthTest, HealingPaysOffFriendlyDamageBeforeItScoresAndStopsAtTheMaximum)
{
	struct Case
	{
		const char* myName;
		s32 myFriendlyFireDamage;
		s32 myMissing;
		s32 myAmount;
		bool myOwnRepairFlag;
		s32 myScored;
		s32 myFriendlyFireAfter;
	};
	const Case cases[] = {
		{"all of it pays off friendly damage", 20, 40, 15, false, 0, 5},
		{"the rest is scored", 20, 40, 25, false, 5, -5},
		{"never more than the health missing", 20, 3, 25, false, 3, -5},
		{"no friendly damage", 0, 40, 10, false, 10, 0},
		{"the owner repairs its own unit", 0, 40, 10, true, 10, 0},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		PLG_Unit& unit = Make("dockEngineers");
		const s32 maximum = unit.GetType()->GetHealth();
		unit.myHealth = maximum - c.myMissing;
		unit.myFriendlyFireDamage = c.myFriendlyFireDamage;
		PLCO_IPlayer* healer = c.myOwnRepairFlag ? myFriend : myEnemy;
		PLG_Player& record = Record(c.myOwnRepairFlag ? 1 : 2);
		const f32 before = record.myRepairScore;
		ClearEvents();

		unit.ChangeHealth(c.myAmount, healer, nullptr, -1);

		f32 expected = f32(c.myScored) / f32(maximum) * f32(unit.GetType()->GetScore()) * myGlobals->myHealingScoreMultiplier;
		// The engineers carry a repairer part: an owner's repair of a
		// repairer scores by the repairer multiplier.
		if (c.myOwnRepairFlag)
			expected *= unit.myRepairer ? myGlobals->myRepairRepairerMultiplier : myGlobals->myRepairOwnStandardUnitMultiplier;
		EXPECT_NEAR(record.myRepairScore - before, expected, 1e-4f);
		EXPECT_EQ(unit.myFriendlyFireDamage, c.myFriendlyFireAfter);
		EXPECT_EQ(unit.myHealth, std::min(maximum, maximum - c.myMissing + c.myAmount));
		EXPECT_EQ(Events("UnitHealth").size(), 1u);
		ASSERT_TRUE(myUnits->RemoveUnit(unit.GetUnitId(), false));
	}
}

TEST_F(PLG_UnitHealthTest, ADisabledUnitHealedToFullIsAliveAgainAndFullHealthSendsNothing)
{
	PLG_Unit& unit = Make("pierRifles");
	const s32 maximum = unit.GetType()->GetHealth();
	unit.Kill(PLG_Unit::NO_UNIT, myDirection, nullptr);
	unit.myLifeState = PLG_Unit::DISABLED;
	unit.ChangeHealth(maximum - 1, nullptr, nullptr, -1);
	EXPECT_EQ(unit.GetLifeState(), PLG_Unit::DISABLED);
	unit.ChangeHealth(5, nullptr, nullptr, -1);
	EXPECT_EQ(unit.GetLifeState(), PLG_Unit::ALIVE);
	EXPECT_EQ(unit.myHealth, maximum);
	ClearEvents();
	unit.ChangeHealth(5, nullptr, nullptr, -1);
	EXPECT_TRUE(Events("UnitHealth").empty());
	// A negative change is damage.
	unit.ChangeHealth(-7, myEnemy, nullptr, -1);
	EXPECT_EQ(unit.myHealth, maximum - 7);
}

TEST_F(PLG_UnitHealthTest, ADeadSpecialistIsReplacedByItsFirstLivingInfantryMateAfterItsUpdate)
{
	const u32 specialistType = QC_HashString("dockEngineers");
	PLG_Unit& specialist = Make("dockEngineers");
	PLG_Unit& tank = Make("breakwaterTank");
	PLG_Unit& dying = Make("pierRifles");
	PLG_Unit& member = Make("pierRifles");
	for (PLG_Unit* unit : {&specialist, &tank, &dying, &member})
	{
		myUnits->MoveUnitToNewSquad(nullptr)->SetUnitSquad(unit, specialist.GetSquadId());
		unit->mySpecialists.Add(specialistType);
	}
	dying.myHealth = 0;
	member.myHealth = 33;
	member.myExperience = 120.0f;
	member.myFireBehaviour = 2;
	member.myDelayedDamage.Add(PLG_Unit::DelayedDamage{5, 0.0f, PLG_Unit::NO_UNIT, myDirection, 0, 2, -1, 150.0f});
	const QC_Vector3f place = *member.GetPosition();
	const u16 specialistId = specialist.GetUnitId();
	const u16 memberId = member.GetUnitId();
	const s32 squadId = specialist.GetSquadId();
	specialist.Kill(PLG_Unit::NO_UNIT, myDirection, myEnemy);
	ClearEvents();

	ASSERT_TRUE(myUnits->Update()) << myLog.Joined();

	EXPECT_EQ(myUnits->GetUnit(specialistId), nullptr);
	EXPECT_EQ(myUnits->GetUnit(memberId), nullptr);
	QC_GrowingArray<PLG_Unit*> squad;
	squad.Init(6, 6);
	ASSERT_EQ(myUnits->GetUnitsInSquad(squad, squadId), 3);
	PLG_Unit* replacement = nullptr;
	for (PLG_Unit* unit : squad)
	{
		if (unit->GetType()->GetNameHash() == specialistType)
			replacement = unit;
	}
	ASSERT_NE(replacement, nullptr);
	EXPECT_TRUE(replacement->myIsReplacementUnitFlag);
	EXPECT_EQ(replacement->myHealth, 33);
	EXPECT_EQ(replacement->GetTeam(), 1);
	EXPECT_EQ(replacement->myFireBehaviour, 2);
	EXPECT_EQ(replacement->myExperience, 120.0f);
	EXPECT_FALSE(replacement->myInvulnerableFlag);
	EXPECT_EQ(replacement->myDelayedDamage.Count(), 1);
	EXPECT_TRUE(replacement->IsSpecialist());
	EXPECT_LT((*replacement->GetPosition() - place).Length(), 20.0f);

	// The specialist leaves destroyed, then the member is removed as
	// replaced and the replacement arrives.
	std::vector<std::string> order;
	for (const std::string& line : myFriend->myLines)
	{
		const size_t start = line.find("] ") + 2;
		order.push_back(line.substr(start, line.find('(') - start));
	}
	const std::vector<std::string> expected = {"UnitDestroy", "UnitRemove", "UnitCreate"};
	ASSERT_GE(order.size(), 3u);
	EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 3), expected);
	EXPECT_EQ(Events("UnitRemove"), std::vector<std::string>{"[slot 1] UnitRemove(" + std::to_string(memberId) + ", true)"});
}

TEST_F(PLG_UnitHealthTest, AReplacementTakesOverItsMatesMoveOrSeatAndTheSpecialistsAbilityStates)
{
	// The harbor's paths, on which the mate walks; gone again at the end.
	ASSERT_TRUE(QC_ImageFactory::Create());
	const std::string harbor = std::string(TVN_SOURCE_DIR) + "/data/maps/harbor/";
	ASSERT_NE(TVNO_NavMeshManager::Create(harbor.c_str()), nullptr) << myLog.Joined();
	struct NavigationGone
	{
		~NavigationGone() { TVNO_NavMeshManager::Destroy(); }
	} navigationGone;
	const QC_Vector3f destination(330.0f, 0.0f, 1400.0f);
	for (bool carriedFlag : {false, true})
	{
		SCOPED_TRACE(carriedFlag ? "a mate in a transport" : "a walking mate");
		auto makeAt = [&](const char* aTypeName, f32 anX) -> PLG_Unit& {
			PLG_Unit::CreateArgs args = Args(aTypeName);
			args.myPosition.Set(anX, 0.0f, 1000.0f);
			args.myPlacementMode = 7;
			PLG_Unit* unit = myUnits->CreateUnit(args);
			EXPECT_NE(unit, nullptr) << myLog.Joined();
			return *unit;
		};
		PLG_Unit& specialist = makeAt("dockEngineers", 230.0f);
		PLG_Unit& mate = makeAt("pierRifles", 235.0f);
		myUnits->MoveUnitToNewSquad(nullptr)->SetUnitSquad(&mate, specialist.GetSquadId());
		for (PLG_Unit* unit : {&specialist, &mate})
			unit->mySpecialists.Add(QC_HashString("dockEngineers"));
		PLG_Unit& boat = makeAt("tideRunner", 240.0f);
		if (carriedFlag)
			PLG_Container::Of(boat)->EnterFromWhereItStands(mate);
		else
			ASSERT_TRUE(mate.MoveToPosition(destination, 1.0f, 0.0f, false, PLG_Unit::NO_PATH_TYPE, true, destination)) << myLog.Joined();
		// The specialist's ability recharges from its making on; the
		// replacement's own would end later.
		const TVNG_SpecialAbility* abilities = TVNG_SpecialAbility::Of(specialist);
		ASSERT_NE(abilities, nullptr);
		ASSERT_GT(abilities->GetAbilities().Count(), 0);
		const TVNG_AbstractAbility& ability = *abilities->GetAbilities()[0];
		ASSERT_EQ(ability.GetState(), TVNG_AbstractAbility::RECHARGING);
		const u32 abilityId = ability.GetAbilityId();
		const f32 readyTime = ability.GetReadyTime();
		QI_Time::ourCurrentTime = QI_Time::ourCurrentTime + 2.0f;
		const s32 squadId = specialist.GetSquadId();
		specialist.Kill(PLG_Unit::NO_UNIT, myDirection, myEnemy);
		ClearEvents();

		ASSERT_TRUE(myUnits->Update()) << myLog.Joined();

		QC_GrowingArray<PLG_Unit*> squad;
		squad.Init(4, 4);
		ASSERT_EQ(myUnits->GetUnitsInSquad(squad, squadId), 1);
		PLG_Unit& replacement = *squad[0];
		ASSERT_TRUE(replacement.myIsReplacementUnitFlag);
		EXPECT_EQ(replacement.IsInsideContainer(), carriedFlag);
		// The mate's entry place, then the replacement's.
		EXPECT_EQ(PLG_Container::Of(boat)->GetEntryPositions().Count(), carriedFlag ? 2 : 0);
		QC_Vector3f target;
		const PLG_Mover& mover = *PLG_Mover::Of(replacement);
		EXPECT_EQ(mover.GetMoveTarget(target), !carriedFlag);
		if (!carriedFlag)
		{
			EXPECT_LT((target - destination).Length(), 2.0f);
			// The last move the players hear of is the mate's, with its
			// heading.
			const std::vector<std::string> moving = Events("MoverIsMoving");
			ASSERT_FALSE(moving.empty());
			EXPECT_EQ(moving.back().find("MoverIsMoving(" + std::to_string(replacement.GetUnitId()) + ", 330, 0, 1400, 1,"), 9u) << moving.back();
		}
		const TVNG_AbstractAbility* taken = TVNG_SpecialAbility::Of(replacement)->GetAbility(abilityId);
		ASSERT_NE(taken, nullptr);
		EXPECT_EQ(taken->GetState(), TVNG_AbstractAbility::RECHARGING);
		EXPECT_EQ(taken->GetReadyTime(), readyTime);
		myUnits->RemoveAllUnits();
	}
}

TEST_F(PLG_UnitHealthTest, ADeadSpecialistWithoutALivingInfantryMateOrAfterTheMatchLeavesNothing)
{
	for (bool overFlag : {false, true})
	{
		SCOPED_TRACE(overFlag ? "match over" : "no mate");
		PLG_Unit& specialist = Make("dockEngineers");
		PLG_Unit& mate = Make(overFlag ? "pierRifles" : "breakwaterTank");
		myUnits->MoveUnitToNewSquad(nullptr)->SetUnitSquad(&mate, specialist.GetSquadId());
		specialist.mySpecialists.Add(QC_HashString("dockEngineers"));
		const u16 mateId = mate.GetUnitId();
		const s32 squadId = specialist.GetSquadId();
		if (overFlag)
			myGame->GetGameMode()->GameOver(TVNG_GameMode::WINNER_NONE, TVNG_GameMode::REASON_TIME_OUT);
		specialist.KillUnattributed();
		ASSERT_TRUE(myUnits->Update()) << myLog.Joined();
		EXPECT_EQ(myUnits->GetSquadSize(squadId), 1);
		EXPECT_NE(myUnits->GetUnit(mateId), nullptr);
		ASSERT_TRUE(myUnits->RemoveUnit(mateId, false));
	}
}

TEST_F(PLG_UnitHealthTest, TheLevelIsTheFirstWhoseLimitLiesAboveTheExperienceAndChangesAreTold)
{
	// pierRifles: limits 100 and 250.
	struct Step
	{
		f32 myExperience;
		s32 myLevel;
		bool myToldFlag;
	};
	const Step steps[] = {{50.0f, 0, false}, {100.0f, 1, true}, {249.0f, 1, false}, {250.0f, 1, false}, {400.0f, 1, false}};
	PLG_Unit& unit = Make("pierRifles");
	const s32 typeIndex = unit.GetType()->GetIndex();
	const s32 levelUps = Stats(1).GetNumLevelUps(typeIndex, 1);
	for (const Step& step : steps)
	{
		SCOPED_TRACE(step.myExperience);
		ClearEvents();
		unit.SetExperience(step.myExperience, false);
		EXPECT_EQ(unit.GetExperienceLevel(), step.myLevel);
		EXPECT_EQ(Events("SetExperienceLevel").size(), step.myToldFlag ? 1u : 0u);
	}
	EXPECT_EQ(Stats(1).GetNumLevelUps(typeIndex, 1) - levelUps, 1);

	// Experience only grows, unless forced.
	unit.SetExperience(10.0f, false);
	EXPECT_EQ(unit.myExperience, 400.0f);
	unit.AddExperience(-5.0f);
	EXPECT_EQ(unit.myExperience, 400.0f);
	unit.SetExperience(10.0f, true);
	EXPECT_EQ(unit.GetExperienceLevel(), 0);
	unit.AddExperience(95.0f);
	EXPECT_EQ(unit.myExperience, 105.0f);
	EXPECT_EQ(unit.GetExperienceLevel(), 1);
}

TEST_F(PLG_UnitHealthTest, OnlyAChangeToTheFallbackLevelRaisesTheScriptEventWithTheUnit)
{
	// pierRifles: limits 100 and 250; 250 and more is the fallback level 1.
	struct Step
	{
		f32 myExperience;
		bool myForceFlag;
		std::vector<std::string> myEvents;
	};
	RecordingScriptHost script;
	TVNG_Python::ourInstance = &script;
	PLG_Unit& unit = Make("pierRifles");
	const std::string id = std::to_string(unit.GetUnitId());
	const Step steps[] = {
		{100.0f, false, {}},
		{10.0f, true, {}},
		{300.0f, false, {"OnUnitChangedExperienceLevel unit:" + id + " 1 0"}},
		{400.0f, false, {}},
	};
	for (const Step& step : steps)
	{
		SCOPED_TRACE(step.myExperience);
		script.myEvents.clear();
		unit.SetExperience(step.myExperience, step.myForceFlag);
		EXPECT_EQ(script.myEvents, step.myEvents);
	}
	TVNG_Python::ourInstance = nullptr;
}

TEST_F(PLG_UnitHealthTest, AComputerPlayerOfAMatchGetsTheExperienceTacticalAidAndAPRatesOfItsDifficulty)
{
	// Slot 2 plays as a computer player of the hardest level: its units
	// start with 150 experience and gain 1.3 times as much, it gains 1.5
	// times the tactical aid and 1.4 times the AP.
	Record(2).myValue = 3;
	myEnemy->GetPlayerInfo()->myPlayerType = PLCO_PlayerInfoTable::PLAYER_AI;
	ClearEvents();
	PLG_Unit& bot = Make("pierRifles", 2);
	PLG_Unit& human = Make("pierRifles", 1);
	EXPECT_FLOAT_EQ(bot.myExperience, 150.0f);
	EXPECT_FLOAT_EQ(human.myExperience, 0.0f);
	// The players learn the start with the unit, not as a level-up.
	EXPECT_TRUE(Events("SetExperienceLevel").empty());

	bot.AddExperience(10.0f);
	human.AddExperience(10.0f);
	EXPECT_FLOAT_EQ(bot.myExperience, 163.0f);
	EXPECT_FLOAT_EQ(human.myExperience, 10.0f);
	human.SetExperience(163.0f, true);
	EXPECT_EQ(bot.GetExperienceLevel(), human.GetExperienceLevel());

	PLG_PlayerContainer& players = myGame->GetPlayers();
	const f32 botHonors = myEnemy->GetHonors(), humanHonors = myFriend->GetHonors();
	EXPECT_TRUE(players.ChangeHonors(Record(2), 10.0f));
	EXPECT_TRUE(players.ChangeHonors(Record(1), 10.0f));
	EXPECT_FLOAT_EQ(myEnemy->GetHonors() - botHonors, 15.0f);
	EXPECT_FLOAT_EQ(myFriend->GetHonors() - humanHonors, 10.0f);
	// Spending is not scaled.
	EXPECT_TRUE(players.ChangeHonors(Record(2), -5.0f));
	EXPECT_FLOAT_EQ(myEnemy->GetHonors() - botHonors, 10.0f);

	ASSERT_TRUE(myEnemy->SetAP(0, 10, 0.0f));
	ASSERT_TRUE(myFriend->SetAP(0, 10, 0.0f));
	players.RegrowAP(4, 1.0f);
	EXPECT_EQ(myEnemy->GetAP(), 4);
	EXPECT_EQ(myFriend->GetAP(), 3);
}

TEST_F(PLG_UnitHealthTest, SettingALevelRaisesTheExperienceToItsLimitAndNeverLowersIt)
{
	struct Case
	{
		const char* myName;
		f32 myExperience;
		u32 myLevel;
		f32 myExperienceAfter;
		s32 myLevelAfter;
	};
	const Case cases[] = {
		{"level 1 from nothing", 0.0f, 1, 100.0f, 1},
		{"a level above the count takes the last limit", 0.0f, 9, 250.0f, 1},
		{"a lower level changes nothing", 260.0f, 0, 260.0f, 1},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		PLG_Unit& unit = Make("pierRifles");
		unit.SetExperience(c.myExperience, true);
		unit.SetExperienceLevel(c.myLevel);
		EXPECT_EQ(unit.myExperience, c.myExperienceAfter);
		EXPECT_EQ(unit.GetExperienceLevel(), c.myLevelAfter);
		ASSERT_TRUE(myUnits->RemoveUnit(unit.GetUnitId(), false));
	}
	// A type without levels keeps its experience.
	PLG_Unit& tank = Make("breakwaterTank");
	tank.SetExperienceLevel(2);
	EXPECT_EQ(tank.myExperience, 0.0f);
}

TEST_F(PLG_UnitHealthTest, ANewOwnerTakesTheUnitWithItsTeamAndItsLevelUpStatistics)
{
	PLG_Unit& unit = Make("pierRifles");
	unit.SetExperience(120.0f, false);
	const u16 id = unit.GetUnitId();
	const s32 typeIndex = unit.GetType()->GetIndex();
	const s32 friendLevel1 = Stats(1).GetNumLevelUps(typeIndex, 1);
	const s32 enemyLevel0 = Stats(2).GetNumLevelUps(typeIndex, 0);
	const s32 enemyLevel1 = Stats(2).GetNumLevelUps(typeIndex, 1);
	ClearEvents();
	RecordingBotContainer bots;

	unit.SetOwner(&Record(2));
	EXPECT_EQ(bots.myCalls, std::vector<std::string>{"owner " + std::to_string(id)});
	EXPECT_EQ(unit.GetOwnerPlayer(), myEnemy);
	EXPECT_EQ(unit.GetOwner(), &Record(2));
	EXPECT_EQ(unit.GetTeam(), 2);
	EXPECT_EQ(Events("UnitSetOwner"), std::vector<std::string>{"[slot 1] UnitSetOwner(" + std::to_string(id) + ", 2)"});
	EXPECT_EQ(Stats(1).GetNumLevelUps(typeIndex, 1), friendLevel1 - 1);
	EXPECT_EQ(Stats(2).GetNumLevelUps(typeIndex, 0), enemyLevel0 + 1);
	EXPECT_EQ(Stats(2).GetNumLevelUps(typeIndex, 1), enemyLevel1 + 1);

	// The same owner again: told, nothing counted.
	ClearEvents();
	unit.SetOwner(&Record(2));
	EXPECT_EQ(Events("UnitSetOwner").size(), 1u);
	EXPECT_EQ(Stats(2).GetNumLevelUps(typeIndex, 1), enemyLevel1 + 1);

	// No owner: the script player's, team 0.
	ClearEvents();
	unit.SetOwner(nullptr);
	EXPECT_EQ(unit.GetOwnerPlayer(), &myGame->GetPlayers().GetScriptPlayer());
	EXPECT_EQ(unit.GetTeam(), 0);
	EXPECT_EQ(Events("UnitSetOwner"), std::vector<std::string>{"[slot 1] UnitSetOwner(" + std::to_string(id) + ", 255)"});
	EXPECT_EQ(Stats(2).GetNumLevelUps(typeIndex, 1), enemyLevel1);
}

TEST_F(PLG_UnitHealthTest, FireBehaviourIsToldAndIgnoredByAUnitLeavingThroughARoleChange)
{
	PLG_Unit& unit = Make("pierRifles");
	ClearEvents();
	EXPECT_TRUE(unit.SetFireBehaviour(2));
	EXPECT_EQ(unit.myFireBehaviour, 2);
	EXPECT_EQ(Events("UnitSetFireBehaviour"), std::vector<std::string>{"[slot 1] UnitSetFireBehaviour(" + std::to_string(unit.GetUnitId()) + ", 2)"});
	unit.myIsDyingBecauseOfRoleChange = true;
	ClearEvents();
	EXPECT_TRUE(unit.SetFireBehaviour(1));
	EXPECT_EQ(unit.myFireBehaviour, 2);
	EXPECT_TRUE(Events("UnitSetFireBehaviour").empty());
	// No game mode has prisoners.
	unit.myIsPrisonerFlag = true;
	EXPECT_FALSE(unit.IsPrisoner());
}

TEST_F(PLG_UnitHealthTest, ALoadedUnitTakesItsLevelFromItsSavedExperience)
{
	// Unowned: the players' records come back only when they join again.
	PLG_Unit::CreateArgs args = Args("pierRifles");
	args.myOwner = nullptr;
	PLG_Unit* unit = myUnits->CreateUnit(args);
	ASSERT_NE(unit, nullptr);
	unit->SetExperience(260.0f, false);
	const u16 id = unit->GetUnitId();
	const std::string path = SaveToFile();
	ASSERT_FALSE(path.empty()) << myLog.Joined();
	myGame.reset();
	myLinePlayers.clear();

	ASSERT_TRUE(StartLoadFromFile(path)) << myLog.Joined();
	ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
	ASSERT_TRUE(PLCO_PersistenceManager::FinishLoad()) << myLog.Joined();
	const PLG_Unit* loaded = myGame->GetUnits().GetUnit(id);
	ASSERT_NE(loaded, nullptr);
	EXPECT_EQ(loaded->myExperience, 260.0f);
	EXPECT_EQ(loaded->GetExperienceLevel(), 1);
}
