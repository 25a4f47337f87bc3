// A platoon's state choosing targets and handing out attack orders among the
// commander data's units, on a position map whose walk lines are scripted:
// which units attack, keep or drop their orders, who attacks which enemy,
// the skipped calls, and the memory that stops places from flipping.
#include "PL_CAI_Platoon.h"
#include "PL_CAI_Platoon_MissionStates.h"

#include "PL_CAI_AIFileFixture.h"
#include "PL_CAI_PlatoonFixture.h"
#include "PL_CAI_PositionSearch.h"
#include "QC_Random.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace
{
	// Walk lines pass unless they start at one of the blocked x values.
	class LineMap : public PL_CAI_PlatoonPositions::PositionMap
	{
	public:
		// No search on this map finds a place, so the walk lines are the only thing about it that
		// a test can vary.
		s32 SearchPositions(s32, PL_CAI_PlatoonPositions::Points&, const QC_Vector3f&, f32, f32, s32, s32, const QC_Vector3f&, bool, s32,
			const QC_Vector2f*) const override
		{
			return PL_CAI_POS_BLOCKED;
		}
		s32 GetTerrainValue(s32, const QC_Vector3f&) const override { return 1; }
		// Only the x of the start counts, and it is looked up by exact value. A blocked start must
		// therefore be copied from the unit, not computed anew.
		bool LineTest(s32, const QC_Vector3f& aFrom, const QC_Vector3f&) const override { return myBlockedStarts.count(aFrom.x) == 0; }
		std::set<f32> myBlockedStarts;
	};

	class PL_CAI_PlatoonTargetsTest : public PL_CAI_PlatoonFixture
	{
	protected:
		void SetUp() override
		{
			// A fixed seed makes the draws repeatable, so the test that counts resting calls gives
			// the same number on each run.
			QC_Random::Seed(63);
			WriteMinimalBotFiles({ { "myFitnessMaxValue", "3" } });
			// A fatal failure inside a helper only leaves that helper. The wrapper makes SetUp
			// stop too, before it goes on to use a commander or platoon that was not made.
			ASSERT_NO_FATAL_FAILURE(MakeCommander());
			ASSERT_NO_FATAL_FAILURE(MakePlatoon(nullptr));
			myState.reset(PL_CAI_CreateMissionState<PL_CAI_Platoon_State_Attack_Area>(myPlatoon.get(), myData, nullptr));
			ASSERT_NE(myState, nullptr);
			// The state gets a pointer to the fixture's map, so a change to the blocked starts
			// takes effect on its next call without setting the map again.
			myState->myPositionMap = &myMap;

			// Own units hit ground and infantry; the enemy infantry hits
			// only infantry, the enemy tank ground and infantry, the
			// enemy flak only air.
			myOwn.myMovementClass = PL_CAI_Type::MOVEMENT_GROUND_VEHICLE;
			myOwn.myTargetClass = PL_CAI_Type::TARGET_GROUND;
			myOwn.myCanHitClassFlags[PL_CAI_Type::TARGET_GROUND] = true;
			myOwn.myCanHitClassFlags[PL_CAI_Type::TARGET_INFANTRY] = true;
			myOwn.myHasShooterFlag = true;
			myOwn.myMetaCategory = 2;
			myInfantry.myTargetClass = PL_CAI_Type::TARGET_INFANTRY;
			myInfantry.myCanHitClassFlags[PL_CAI_Type::TARGET_INFANTRY] = true;
			myInfantry.myMetaCategory = 0;
			// A copy taken after the own type is filled in; moved further up, the tank would lack
			// the classes it can hit. Later changes to myOwn do not reach it.
			myTank = myOwn;
			myFlak.myTargetClass = PL_CAI_Type::TARGET_GROUND;
			myFlak.myCanHitClassFlags[PL_CAI_Type::TARGET_AIR] = true;
			myFlak.myMetaCategory = 1;
			myCopter.myTargetClass = PL_CAI_Type::TARGET_AIR;
			myCopter.myMetaCategory = 3;
		}
		PL_CAI_GameUnit* Make(u16 anId, const PL_CAI_Type& aType, f32 anX, s32 aSquad, s32 aHealth = 100)
		{
			return NewUnit(anId, aType, QC_Vector3f(anX, 0.0f, 0.0f), aSquad, aHealth);
		}
		// One of the bot's units, in the platoon, idle.
		PL_CAI_GameUnit* Own(u16 anId, f32 anX)
		{
			// The unit's id serves as its squad as well, so each of the bot's units forms a squad
			// of its own.
			PL_CAI_GameUnit* unit = Make(anId, myOwn, anX, anId);
			Enlist(unit);
			unit->myCurrentOrder = PL_CAI_BaseUnit::ORDER_IDLE;
			return unit;
		}
		PL_CAI_GameUnit* Enemy(u16 anId, const PL_CAI_Type& aType, bool aVisibleFlag = true, s32 aHealth = 100)
		{
			PL_CAI_GameUnit* unit = Make(anId, aType, 500.0f, -1, aHealth);
			unit->myIsVisibleFlag = aVisibleFlag;
			// The unit enters the commander's list even when its visible flag is off. This lets a
			// test offer an enemy that is listed but unseen.
			myData->myVisibleEnemies.push_back(unit);
			return unit;
		}

		LineMap myMap;
		PL_CAI_Type myOwn;
		PL_CAI_Type myInfantry;
		PL_CAI_Type myTank;
		PL_CAI_Type myFlak;
		PL_CAI_Type myCopter;
	};
}

TEST_F(PL_CAI_PlatoonTargetsTest, OrderAttacksSortsUnitsIntoAttackersKeepersAndDropped)
{
	// The list passed in tells part of the outcome: attackers and dropped units are taken out,
	// keepers stay in. Only attackers get a new order and a target.
	enum Outcome
	{
		ATTACKS,
		KEEPS,
		DROPPED,
	};
	struct Case
	{
		const char* myName;
		s32 myOrder;
		u8 myFlag;
		bool myBlockedFlag;
		s32 myAttackBehavior;
		Outcome myOutcome;
	};
	// Flag 0 lets an idle unit attack even over a blocked line, flag 1 asks for a free line, and
	// flag 2 holds it back although the line is free. A moving unit needs a free line even with
	// flag 0.
	const Case cases[] = {
		{ "idle, flag 0", PL_CAI_BaseUnit::ORDER_IDLE, 0, true, 1, ATTACKS },
		{ "idle, flag 1, free line", PL_CAI_BaseUnit::ORDER_IDLE, 1, false, 1, ATTACKS },
		{ "idle, flag 1, blocked line", PL_CAI_BaseUnit::ORDER_IDLE, 1, true, 1, KEEPS },
		{ "idle, flag 2", PL_CAI_BaseUnit::ORDER_IDLE, 2, false, 1, KEEPS },
		{ "moving, free line from its destination", PL_CAI_BaseUnit::ORDER_MOVING, 1, false, 1, ATTACKS },
		{ "moving, blocked line from its destination", PL_CAI_BaseUnit::ORDER_MOVING, 0, true, 1, KEEPS },
		{ "moving while the commander keeps moves", PL_CAI_BaseUnit::ORDER_MOVING, 0, false, 2, KEEPS },
		{ "holding", PL_CAI_BaseUnit::ORDER_HOLDING, 0, false, 1, DROPPED },
	};
	PL_CAI_GameUnit* enemy = Enemy(300, myTank);
	u16 id = 1;
	for (const Case& c : cases)
	{
		PL_CAI_GameUnit* unit = Own(id, 10.0f * f32(id));
		++id;
		// The id has already been counted up, so the first unit stands at x = 10 and heads for x =
		// -2. Positions are positive and destinations negative, so blocking one can never block
		// the other by chance.
		unit->myCurrentOrder = c.myOrder;
		// A moving unit's line starts at its destination.
		unit->myDestination = QC_Vector3f(-f32(id), 0.0f, 0.0f);
		myMap.myBlockedStarts.clear();
		if (c.myBlockedFlag)
			myMap.myBlockedStarts = { unit->myPosition.x, unit->myDestination.x };
		myData->myParameters.myAttackBehavior = c.myAttackBehavior;
		std::vector<PL_CAI_GameUnit*> units = { unit };
		// Settles the random draw so that this is not one of the resting calls, which would leave
		// the list untouched and look like KEEPS.
		ArrangeNextDraw(false);
		myState->OrderAttacks(units, { enemy }, QC_Vector3f(500.0f, 0.0f, 0.0f), c.myFlag);
		EXPECT_EQ(units.empty(), c.myOutcome != KEEPS) << c.myName;
		EXPECT_EQ(unit->myCurrentOrder == PL_CAI_BaseUnit::ORDER_ATTACKING, c.myOutcome == ATTACKS) << c.myName;
		EXPECT_EQ(unit->myTargetId, c.myOutcome == ATTACKS ? 300 : -1) << c.myName;
		EXPECT_EQ(unit->myCurrentOrder, c.myOutcome == ATTACKS ? PL_CAI_BaseUnit::ORDER_ATTACKING : c.myOrder) << c.myName;
	}
}

TEST_F(PL_CAI_PlatoonTargetsTest, OrderAttacksChoosesWhomEachAttackerFights)
{
	struct Case
	{
		const char* myName;
		std::vector<std::pair<const PL_CAI_Type*, bool>> myEnemies;
		s32 myAttackers;
		// Per attacker in the order the walk meets them (last unit first),
		// the index of its enemy; -1: no order.
		std::vector<s32> myTargets;
	};
	// With two infantry and three attackers, the last unit in the list gets enemy 0, the middle
	// one enemy 1 and the first enemy 0 again. A visible tank takes both attackers instead. An
	// unseen tank is passed over, but the index of the infantry behind it stays 1.
	const Case cases[] = {
		{ "one enemy: everyone", { { &myInfantry, true } }, 3, { 0, 0, 0 } },
		{ "infantry in turn, the rest on the first", { { &myInfantry, true }, { &myInfantry, true } }, 3, { 0, 1, 0 } },
		{ "a tank among them draws everyone", { { &myInfantry, true }, { &myTank, true } }, 2, { 1, 1 } },
		{ "unseen enemies do not count", { { &myTank, false }, { &myInfantry, true } }, 2, { 1, 1 } },
		{ "enemies the platoon cannot hit do not count", { { &myCopter, true } }, 2, { -1, -1 } },
	};
	u16 id = 1;
	for (const Case& c : cases)
	{
		// Enemy ids start again at 200 in every case, so those of the last case have to leave the
		// list. The id is 200 plus the index, which the check at the end uses.
		myData->myVisibleEnemies.clear();
		std::vector<PL_CAI_GameUnit*> enemies;
		for (const auto& e : c.myEnemies)
			enemies.push_back(Enemy(u16(200 + enemies.size()), *e.first, e.second));
		std::vector<PL_CAI_GameUnit*> units;
		for (s32 k = 0; k < c.myAttackers; ++k)
			units.push_back(Own(id++, 0.0f));
		// A copy, because OrderAttacks takes the attackers out of the list it is given.
		const std::vector<PL_CAI_GameUnit*> all = units;
		ArrangeNextDraw(false);
		myState->OrderAttacks(units, enemies, QC_Vector3f(500.0f, 0.0f, 0.0f), 0);
		for (size_t k = 0; k < all.size(); ++k)
		{
			const PL_CAI_GameUnit* attacker = all[all.size() - 1 - k];
			EXPECT_EQ(attacker->myTargetId, c.myTargets[k] < 0 ? -1 : 200 + c.myTargets[k]) << c.myName << " attacker " << k;
		}
	}
}

TEST_F(PL_CAI_PlatoonTargetsTest, OrderAttacksRestsAboutOneCallInFive)
{
	PL_CAI_GameUnit* enemy = Enemy(300, myTank);
	PL_CAI_GameUnit* unit = Own(1, 0.0f);
	s32 rested = 0;
	const s32 calls = 1000;
	for (s32 i = 0; i < calls; ++i)
	{
		// The previous call may have left the unit attacking. Starting idle with flag 0, it
		// attacks whenever the call does not rest, so a unit still in the list means a rest.
		unit->myCurrentOrder = PL_CAI_BaseUnit::ORDER_IDLE;
		std::vector<PL_CAI_GameUnit*> units = { unit };
		myState->OrderAttacks(units, { enemy }, QC_Vector3f(500.0f, 0.0f, 0.0f), 0);
		rested += units.empty() ? 0 : 1;
	}
	// One call in five would be 200 of 1000; the limits leave 50 on either side for chance.
	EXPECT_GT(rested, 150);
	EXPECT_LT(rested, 250);
}

TEST_F(PL_CAI_PlatoonTargetsTest, ChooseTargetPrefersEnemiesThatCanShootBack)
{
	PL_CAI_GameUnit* lead = Own(1, 0.0f);
	// Equal fire power (no statistics): the weaker wins within a pass.
	PL_CAI_GameUnit* harmless = Enemy(201, myInfantry, true, 10);
	PL_CAI_GameUnit* tank = Enemy(202, myTank, true, 90);
	PL_CAI_GameUnit* copter = Enemy(203, myCopter, true, 1);
	// The tank can hit the ground lead and wins with health 90 against 10, since the infantry hits
	// only infantry. The weaker infantry is taken once no enemy can shoot back. The copter has the
	// least health but is never chosen, because the lead cannot hit air.
	EXPECT_EQ(myState->ChooseTarget({ harmless, tank, copter }, *lead), tank);
	EXPECT_EQ(myState->ChooseTarget({ harmless, copter }, *lead), harmless);
	EXPECT_EQ(myState->ChooseTarget({ copter }, *lead), nullptr);

	// The lists: the target is set and its position returned; empty lists
	// clear it and give the default.
	const QC_Vector3f fallback(1.0f, 2.0f, 3.0f);
	const QC_Vector3f point = myState->ChooseTargetFromLists(fallback, { harmless }, { tank });
	EXPECT_EQ(myState->myTargetUnit, tank);
	EXPECT_EQ(myState->myTargetUnitId, 202);
	EXPECT_EQ(point.x, tank->myPosition.x);
	// The state still holds the tank from the call before, so this also shows that an old target
	// does not outlive empty lists.
	const QC_Vector3f none = myState->ChooseTargetFromLists(fallback, {}, {});
	EXPECT_EQ(myState->myTargetUnit, nullptr);
	EXPECT_EQ(myState->myTargetUnitId, -1);
	EXPECT_EQ(none.z, 3.0f);
}

TEST_F(PL_CAI_PlatoonTargetsTest, AntiAirThreatsAreGroundUnitsThatHitOnlyAir)
{
	PL_CAI_GameUnit* flak = Enemy(201, myFlak);
	(void)Enemy(202, myTank);
	(void)Enemy(203, myCopter);
	std::vector<PL_CAI_GameUnit*> threats;
	// No enemies are passed in: the candidates are those that Enemy put in the commander's list.
	// The tank fails because it hits ground and infantry, the copter because it counts as air
	// itself.
	myState->CollectAntiAirThreats(threats);
	EXPECT_EQ(threats, std::vector<PL_CAI_GameUnit*>{ flak });
}

TEST_F(PL_CAI_PlatoonTargetsTest, AUnitWhosePlaceFlipsTwiceGetsItsRememberedPlaceBack)
{
	PL_CAI_GameUnit* a = Own(1, 0.0f);
	PL_CAI_GameUnit* b = Own(2, 0.0f);
	const std::vector<PL_CAI_GameUnit*> units = { a, b };
	struct Step
	{
		std::vector<s32> myPlaces;
		std::vector<s32> myIndex;
		bool myResult;
		std::vector<s32> myAfter;
	};
	// The steps share the state's memory and must run in this order. The first records a on place
	// 10 and b on 20. Going back to the record in step three does not clear a's count, so leaving
	// it again in step four is the second change. Step five restores b as well, though b had not
	// moved before. Replacing place 20 by 30 drops the records.
	const Step steps[] = {
		{ { 10, 20 }, { 0, 1 }, false, { 0, 1 } }, // fresh records
		{ { 10, 20 }, { 1, 1 }, false, { 1, 1 } }, // a's first change
		{ { 10, 20 }, { 0, 1 }, false, { 0, 1 } }, // back on its record
		{ { 10, 20 }, { 1, 1 }, true, { 0, 1 } }, // a's second change: enforced
		{ { 10, 20 }, { 1, 0 }, true, { 0, 1 } }, // from then on, every unit
		{ { 10, 30 }, { 1, 0 }, false, { 1, 0 } }, // new places: afresh
	};
	s32 n = 0;
	for (const Step& step : steps)
	{
		// The call rewrites the indices in place, so it works on a copy and the table of steps
		// stays unchanged.
		std::vector<s32> index = step.myIndex;
		EXPECT_EQ(myState->StabiliseAssignments(step.myPlaces, units, index), step.myResult) << "step " << n;
		EXPECT_EQ(index, step.myAfter) << "step " << n;
		++n;
	}
}
