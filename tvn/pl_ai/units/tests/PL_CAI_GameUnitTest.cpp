#include "PL_CAI_GameUnit.h"

#include "PLCO_PersistentStateDump.h"
#include "PL_CAI_HarborBotTest.h"
#include "PL_AIPlayer.h"
#include "PL_CAI_AI.h"
#include "PL_CAI_BaseTypeContainer.h"
#include "PL_CAI_BotContainer.h"
#include "PL_CAI_BuildingContainer.h"
#include "PLCO_DataDirectory.h"
#include "TVNO_PropTypeSet.h"
#include "PL_CAI_CommanderAI.h"
#include "PL_CAI_CommanderAI_Data.h"
#include "PL_CAI_GameObjectContainer.h"
#include "PL_CAI_Platoon.h"
#include "PL_CAI_Type.h"
#include "PL_CAI_UnitRelation.h"
#include "PLCO_UnitType.h"
#include "PLCO_UnitTypeSet.h"
#include "QC_Hash.h"
#include "QC_Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
	// The bot under test plays slot 1 on team 1; its opponent slot 3 on
	// team 2.
	constexpr u8 locUnitsSlot = 1;
	constexpr u8 locUnitsEnemySlot = 3;

	// The harbor's match with a bot container and two bots.
	class PL_CAI_GameUnitTest : public PL_CAI_HarborBotTest
	{
	protected:
		void SetUp() override
		{
			PL_CAI_HarborBotTest::SetUp();
			QC_Random::Seed(7);
		}

		// The match and its container; the two bots unless loading (a load
		// makes them again).
		bool MakeMatchWithBots()
		{
			if (!MakeMatch() || !MakeBots())
				return false;
			return PLCO_PersistenceManager::IsLoading() || (CreateArmourBot(locUnitsSlot, 1) && CreateArmourBot(locUnitsEnemySlot, 2));
		}

		PL_AIPlayer& Bot() const { return *myBots->GetBot(locUnitsSlot); }
		PL_CAI_AI& AI() const { return *Bot().GetAI(); }
		PL_CAI_GameObjectContainer& Units() const { return AI().GetObjects(); }
		PL_CAI_CommanderAI_Data& Data() const { return *AI().GetCommander()->GetData(); }
		PL_CAI_GameUnit& View(u16 anId) const
		{
			PL_CAI_GameUnit* unit = Units().GetUnit(anId);
			EXPECT_NE(unit, nullptr) << anId;
			return *unit;
		}
		// A unit of aType for aSlot's bot at (aX, 0, 300); its id.
		u16 Make(const char* aType, u8 aSlot, f32 anX)
		{
			PLG_Unit* unit = MakeUnitAt(aType, aSlot, anX);
			return unit ? unit->GetUnitId() : u16(0xFFFF);
		}
		// The commander data's unit lists as an AI step sorts them.
		void Sort()
		{
			Data().ClearPerStepLists();
			Units().SortUnits(Data(), AI().GetWrapper().GetOwnTeam(), AI().GetWrapper().GetOwnSlot());
		}
	};

	// Every field of every AI unit of a bot that a save keeps, as text.
	std::string DescribeUnits(const PL_CAI_GameObjectContainer& someUnits)
	{
		std::ostringstream out;
		for (u32 id = 0; id < PL_CAI_GameObjectContainer::ourNumUnitSlots; ++id)
		{
			const PL_CAI_GameUnit* u = someUnits.GetUnit(id);
			if (!u)
				continue;
			out << id << " type " << u->myTypeId << " game " << u->myGameType << " owner " << s32(u->myOwner) << " team " << u->myTeam << " health "
				<< u->myHealth << " at " << u->myPosition.x << "," << u->myPosition.y << "," << u->myPosition.z << " heading " << u->myHeading
				<< " xp " << u->myExperience << " squad " << u->mySquadId << " fort " << u->myFortificaitonId << " abilities "
				<< u->mySpecialAbilityDefensiveReady << u->mySpecialAbilityOffensiveReady << " created " << u->myCreatationTimeStamp << " order "
				<< u->myCurrentOrder << " transporting " << u->myIsTransporting << " fallback " << u->mySpecialAbilityPendingFallbackTimestamp
				<< " response " << u->myOrderResponse << " target " << u->myTargetId << " terrain " << u->myLastValidTerrainId << " moving "
				<< u->myIsMovingFlag << " orderpos " << u->myOrderPosition.x << "," << u->myOrderPosition.z << " building " << u->myOrderBuilding
				<< " dest " << u->myDestination.x << "," << u->myDestination.z << " passengers";
			for (s16 passenger : u->myPassengers)
				out << " " << passenger;
			out << " lasthealth " << u->myLastHealth << " hit " << u->myRecentlyHitFlag << " " << u->myLastHitTime << " steps " << u->myStepCounter
				<< " seen " << u->myHasBeenSeenFlag << u->myInLOSFlag << " " << u->myLastSeenTime << " fired " << u->myLastFireTime << " frame "
				<< u->myLastFrameTime << " speed " << u->myMeasuredSpeed << " flags " << u->myIsFiringFlag << u->myHomingThreatFlag
				<< u->myIsVisibleFlag << " text '" << u->myStateText << "' packed " << s32(u->myPackedSpeed) << " forced " << u->myForcedObjective
				<< " zone " << u->myZoneAreaKey << " reserved " << u->myIsReservedFlag << " " << u->myReservedObjective << " new " << u->myNewFlag
				<< " renew " << u->myRenewStepCount << " firepower " << u->GetFirePower() << "\n";
		}
		return out.str();
	}

	std::string DescribeRelations(const PL_CAI_UnitRelation& someRelations)
	{
		std::ostringstream out;
		for (s32 kind = 0; kind < PL_CAI_UnitRelation::ourNumKinds; ++kind)
		{
			for (const PL_CAI_UnitRelation::Relation& relation : someRelations.GetRelations(kind))
				out << kind << ":" << relation.myFirst << ">" << relation.mySecond << " ";
		}
		for (s32 kind = 0; kind < PL_CAI_UnitRelation::ourNumBuildingKinds; ++kind)
		{
			for (const PL_CAI_UnitRelation::BuildingRelation& relation : someRelations.GetBuildingRelations(kind))
				out << "b" << kind << ":" << relation.myUnit << ">" << relation.myBuilding << " ";
		}
		return out.str();
	}
}

TEST_F(PL_CAI_GameUnitTest, OrdersToAUnitOfAnotherPlayerAreRefusedLoggedAndMarkedFailed)
{
	ASSERT_TRUE(MakeMatchWithBots()) << myLog.Joined();
	const u16 own = Make("breakwaterTank", locUnitsSlot, 300.0f);
	const u16 enemy = Make("duneTank", locUnitsEnemySlot, 340.0f);
	struct Case
	{
		const char* myLine;
		bool (*myOrder)(PL_CAI_GameUnit& aUnit, u16 aTarget);
	};
	const Case cases[] = {
		{ "PL_CAI_BaseUnit::ClearOrders(): tried to give order to non-owned unit", [](PL_CAI_GameUnit& aUnit, u16) { return aUnit.ClearOrders(); } },
		{ "PL_CAI_BaseUnit::CeaseFire(): tried to give order to non-owned unit", [](PL_CAI_GameUnit& aUnit, u16) { return aUnit.CeaseFire(); } },
		{ "PL_CAI_BaseUnit::Attack(): tried to give order to non-owned unit", [](PL_CAI_GameUnit& aUnit, u16 aTarget) { return aUnit.Attack(aTarget); } },
		{ "PL_CAI_BaseUnit::Attack(): tried to give order to non-owned unit",
			[](PL_CAI_GameUnit& aUnit, u16) { return aUnit.Attack(QC_Vector3f(320.0f, 0.0f, 320.0f)); } },
		{ "PL_CAI_GameUnit::Unload(): tried to give order to non-owned unit", [](PL_CAI_GameUnit& aUnit, u16) { return aUnit.Unload(); } },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myLine);
		PL_CAI_GameUnit& unit = View(enemy);
		unit.myOrderResponse = PL_CAI_BaseUnit::RESPONSE_ACCEPTED;
		myLog.Clear();
		EXPECT_FALSE(c.myOrder(unit, own));
		EXPECT_EQ(myLog.CountContaining(c.myLine), 1) << myLog.Joined();
		EXPECT_EQ(unit.myOrderResponse, PL_CAI_BaseUnit::RESPONSE_FAILED);
	}
	// The unowned unit's order position still follows it.
	PL_CAI_GameUnit& unowned = View(enemy);
	unowned.myOrderPosition.Set(1.0f, 2.0f, 3.0f);
	(void)unowned.ClearOrders();
	EXPECT_EQ(unowned.myOrderPosition.x, unowned.myPosition.x);
	EXPECT_EQ(unowned.myOrderPosition.z, unowned.myPosition.z);

	// The bot's own unit: the real game takes the orders, in the bot's name.
	myLog.Clear();
	PL_CAI_GameUnit& mine = View(own);
	EXPECT_TRUE(mine.ClearOrders()) << myLog.Joined();
	EXPECT_EQ(mine.myOrderResponse, PL_CAI_BaseUnit::RESPONSE_PENDING);
	EXPECT_TRUE(mine.Attack(enemy)) << myLog.Joined();
	EXPECT_EQ(mine.myOrderResponse, PL_CAI_BaseUnit::RESPONSE_PENDING);
	EXPECT_EQ(myLog.CountContaining("non-owned unit"), 0) << myLog.Joined();
}

TEST_F(PL_CAI_GameUnitTest, TheOrderStateMachineEndsMovesHoldsAndTransportsAsItsRulesSay)
{
	ASSERT_TRUE(MakeMatchWithBots()) << myLog.Joined();
	const u16 tank = Make("breakwaterTank", locUnitsSlot, 300.0f);
	const f32 radius = View(tank).myType->myUnitType->GetRadius();
	ASSERT_GT(radius, 0.5f);

	// A move: idle after more than 6 counted steps within 2 radii of the
	// destination (the 8th update), never while farther or while moving.
	struct MoveCase
	{
		const char* myName;
		f32 myDistance;
		bool myMovingFlag;
		s32 myUpdatesToIdle;
	};
	const MoveCase moves[] = {
		{ "arrived", 1.9f * radius, true, 8 },
		{ "far", 2.1f * radius, true, 0 },
		{ "stopped", 0.0f, false, 1 },
	};
	for (const MoveCase& c : moves)
	{
		SCOPED_TRACE(c.myName);
		Sort();
		PL_CAI_GameUnit& unit = View(tank);
		unit.MoveTo(unit.myPosition + QC_Vector3f(c.myDistance, 0.0f, 0.0f));
		EXPECT_TRUE(Bot().MoverIsMoving(tank, 0.0f, 0.0f, 0.0f, 0.0f, false));
		unit.myIsMovingFlag = c.myMovingFlag;
		s32 updates = 0;
		for (s32 i = 1; i <= 12 && updates == 0; ++i)
		{
			EXPECT_TRUE(unit.Update());
			if (unit.myCurrentOrder == PL_CAI_BaseUnit::ORDER_IDLE)
				updates = i;
		}
		EXPECT_EQ(updates, c.myUpdatesToIdle);
	}

	// A hit: holding and inside a building give idle at once, a move goes on.
	struct HitCase
	{
		s32 myState;
		s32 myAfterHit;
	};
	const HitCase hits[] = {
		{ PL_CAI_BaseUnit::ORDER_HOLDING, PL_CAI_BaseUnit::ORDER_IDLE },
		{ PL_CAI_BaseUnit::ORDER_INSIDE_BUILDING, PL_CAI_BaseUnit::ORDER_IDLE },
		{ PL_CAI_BaseUnit::ORDER_MOVING, PL_CAI_BaseUnit::ORDER_MOVING },
	};
	for (const HitCase& c : hits)
	{
		SCOPED_TRACE(c.myState);
		PL_CAI_GameUnit& unit = View(tank);
		unit.MoveTo(unit.myPosition + QC_Vector3f(100.0f, 0.0f, 0.0f));
		unit.myIsMovingFlag = true;
		unit.myCurrentOrder = c.myState;
		unit.myOrderResponse = PL_CAI_BaseUnit::RESPONSE_ACCEPTED;
		unit.myRecentlyHitFlag = false;
		// Unhurt, the state stays.
		EXPECT_TRUE(unit.Update());
		EXPECT_EQ(unit.myCurrentOrder, c.myState);
		EXPECT_TRUE(Bot().UnitHealth(tank, unit.myHealth - 5, 0));
		EXPECT_TRUE(unit.Update());
		EXPECT_EQ(unit.myCurrentOrder, c.myAfterHit);
		EXPECT_TRUE(unit.myRecentlyHitFlag);
	}
}

TEST_F(PL_CAI_GameUnitTest, ATransportWhoseLastPassengerDiedBecomesIdle)
{
	ASSERT_TRUE(MakeMatchWithBots()) << myLog.Joined();
	const u16 boat = Make("tideRunner", locUnitsSlot, 300.0f);
	const u16 first = Make("pierRifles", locUnitsSlot, 310.0f);
	const u16 second = Make("pierRifles", locUnitsSlot, 320.0f);
	PL_CAI_GameUnit& transport = View(boat);
	ASSERT_EQ(transport.GetPassengerCapacity(), 4);
	ASSERT_TRUE(transport.AddPassenger(first));
	ASSERT_TRUE(transport.AddPassenger(second));
	transport.myCurrentOrder = PL_CAI_BaseUnit::ORDER_TRANSPORTING;
	transport.myOrderResponse = PL_CAI_BaseUnit::RESPONSE_ACCEPTED;
	transport.myStateText = "TRANSPORT";
	Sort();

	// One passenger dies: the transport goes on with the other.
	ASSERT_TRUE(myGame->GetUnits().RemoveUnit(first, true));
	EXPECT_EQ(Units().GetUnit(first), nullptr);
	EXPECT_TRUE(transport.Update());
	EXPECT_EQ(transport.myPassengers, std::vector<s16>{ s16(second) });
	EXPECT_EQ(transport.myCurrentOrder, PL_CAI_BaseUnit::ORDER_TRANSPORTING);
	// The last one dies: idle, "IDLE", logged.
	myLog.Clear();
	ASSERT_TRUE(myGame->GetUnits().RemoveUnit(second, true));
	EXPECT_TRUE(transport.Update());
	EXPECT_TRUE(transport.myPassengers.empty());
	EXPECT_EQ(transport.myCurrentOrder, PL_CAI_BaseUnit::ORDER_IDLE);
	EXPECT_EQ(transport.myStateText, "IDLE");
	EXPECT_EQ(myLog.CountContaining("***Abort transport in GameUnit update"), 1) << myLog.Joined();
}

TEST_F(PL_CAI_GameUnitTest, AbilityEventsSetTheStateOfTheTypesFirstAbilityElseOfItsSecondAndStartProcessingChangesNothing)
{
	ASSERT_TRUE(MakeMatchWithBots()) << myLog.Joined();
	// The flare team's one ability, its flare shot, is its type's first
	// (offensive) one; it has no second.
	const u16 flares = Make("pierFlareTeam", locUnitsSlot, 300.0f);
	PL_CAI_GameUnit& unit = View(flares);
	ASSERT_NE(unit.myType, nullptr);
	ASSERT_EQ(unit.myType->myOffensiveAbility.myKind, PL_CAI_SpecialAbility::KIND_SHOOTER);
	ASSERT_EQ(unit.myType->myDefensiveAbility.myKind, PL_CAI_SpecialAbility::KIND_NONE);
	const s32 first = s32(unit.myType->myOffensiveAbility.myNameHash);
	const s32 other = first + 1;
	struct Step
	{
		const char* myEvent;
		s32 myAbility;
		s32 myOffensive;
		s32 myDefensive;
	};
	const s32 ready = PL_CAI_BaseUnit::ABILITY_READY;
	const s32 pending = PL_CAI_BaseUnit::ABILITY_PENDING;
	const s32 resetting = PL_CAI_BaseUnit::ABILITY_UNAVAILABLE;
	const Step steps[] = {
		{ "Enable", first, ready, resetting },
		{ "Pending", first, pending, resetting },
		{ "Reset", first, resetting, resetting },
		{ "StartProcessing", first, resetting, resetting },
		{ "Enable", other, resetting, ready },
		{ "Pending", other, resetting, pending },
	};
	for (const Step& step : steps)
	{
		SCOPED_TRACE(std::string(step.myEvent) + (step.myAbility == first ? " first" : " other"));
		const std::string event = step.myEvent;
		if (event == "Enable")
			EXPECT_TRUE(Bot().EnableSpecialAbility(flares, step.myAbility));
		else if (event == "Pending")
			EXPECT_TRUE(Bot().SpecialAbilityPending(flares, step.myAbility));
		else if (event == "Reset")
			EXPECT_TRUE(Bot().ResetSpecialAbility(flares, step.myAbility, 3.0f));
		else
			EXPECT_TRUE(Bot().SpecialAbilityStartProcessing(flares, step.myAbility, 3.0f));
		EXPECT_EQ(unit.mySpecialAbilityOffensiveReady, step.myOffensive);
		EXPECT_EQ(unit.mySpecialAbilityDefensiveReady, step.myDefensive);
	}
}

TEST_F(PL_CAI_GameUnitTest, AUnitMadeForTheBotTakesOneEntryOfItsTypeOffTheAwaitedTypes)
{
	ASSERT_TRUE(MakeMatchWithBots()) << myLog.Joined();
	const u16 first = Make("pierRifles", locUnitsSlot, 300.0f);
	ASSERT_NE(View(first).myType, nullptr);
	const s32 rifles = View(first).myType->myTypeId;
	Data().myAwaitedUnitTypeIds = { rifles, rifles + 100, rifles };
	(void)Make("pierRifles", locUnitsSlot, 310.0f);
	EXPECT_EQ(Data().myAwaitedUnitTypeIds, (std::vector<s32>{ rifles, rifles + 100 }));
}

TEST_F(PL_CAI_GameUnitTest, ADestroyedUnitLeavesTheListsAndRelationsAtOnceAndItsIdServesANewUnit)
{
	ASSERT_TRUE(MakeMatchWithBots()) << myLog.Joined();
	const u16 boat = Make("tideRunner", locUnitsSlot, 300.0f);
	const u16 rifles = Make("pierRifles", locUnitsSlot, 310.0f);
	const u16 enemy = Make("duneTank", locUnitsEnemySlot, 340.0f);
	ASSERT_TRUE(Bot().CreateUnitRelation(PL_CAI_UnitRelation::ourContainerKind, boat, rifles));
	ASSERT_TRUE(Bot().CreateUnitRelation(5, enemy, rifles));
	EXPECT_EQ(View(boat).GetFreeCapacity(), 3);
	Sort();
	ASSERT_NE(Data().FindOwnUnit(rifles), nullptr);

	// The game reports the relations' end before the destruction; a bot
	// whose relations were left would still lose them with the unit.
	const size_t destroyedBefore = Units().GetDestroyedUnits().size();
	ASSERT_TRUE(Units().AgentDestroyed(rifles));
	EXPECT_EQ(Units().GetDestroyedUnits().size(), destroyedBefore + 1);
	EXPECT_EQ(Data().FindOwnUnit(rifles), nullptr);
	EXPECT_EQ(DescribeRelations(AI().GetRelations()), "");
	EXPECT_FALSE(Units().AgentDestroyed(rifles));
	EXPECT_FALSE(Units().AgentRemove(rifles));

	// A new unit takes the old id.
	PL_CAI_GameObjectContainer::CreateArgs args;
	args.myId = rifles;
	args.myPlayer = locUnitsSlot;
	args.myTeam = 1;
	PL_CAI_GameUnit* again = Units().AgentCreated(args);
	ASSERT_NE(again, nullptr);
	EXPECT_EQ(Units().GetUnit(rifles), again);

	// Ids at or above 512 are refused at every entry.
	args.myId = 512;
	EXPECT_EQ(Units().AgentCreated(args), nullptr);
	EXPECT_EQ(Units().GetUnit(512), nullptr);
	EXPECT_FALSE(Units().AgentDestroyed(512));
	EXPECT_FALSE(Units().AgentRemove(600));
	EXPECT_FALSE(AI().GetRelations().AddRelation(0, 512, boat));
	EXPECT_FALSE(AI().GetRelations().AddBuildingRelation(0, 512, 1));
	myLog.Clear();
	EXPECT_FALSE(Bot().CreateUnitRelation(0, boat, 512));
	EXPECT_FALSE(Bot().UnitFrame(512, 0.0f, 0.0f, 0.0f, 0, 0, 0, 0, 0.0f, 0.0f, 0.0f, 0, nullptr));
	EXPECT_FALSE(Bot().EnableSpecialAbility(700, 1));
	EXPECT_TRUE(myLog.Contains("PL_AIPlayer::UnitFrame(): the bot of slot 1 has no AI unit for unit 512")) << myLog.Joined();
	// A removal may leave a side open.
	ASSERT_TRUE(Bot().CreateUnitRelation(4, boat, enemy));
	EXPECT_TRUE(Bot().DestroyUnitRelations(4, 512, enemy));
	EXPECT_EQ(DescribeRelations(AI().GetRelations()), "");
}

TEST_F(PL_CAI_GameUnitTest, DeathsLogNoSlotsWhileEveryUnitSitsInTheSlotOfItsId)
{
	ASSERT_TRUE(MakeMatchWithBots()) << myLog.Joined();
	const u16 first = Make("pierRifles", locUnitsSlot, 300.0f);
	const u16 second = Make("pierRifles", locUnitsSlot, 310.0f);
	const u16 third = Make("duneTank", locUnitsEnemySlot, 340.0f);
	myLog.Clear();
	ASSERT_TRUE(Units().AgentDestroyed(third));
	ASSERT_TRUE(Units().AgentRemove(first));
	EXPECT_EQ(View(second).myId, second);
	EXPECT_FALSE(myLog.Contains("unit pos:")) << myLog.Joined();
	EXPECT_FALSE(myLog.Contains("THIS ONE IS WRONG")) << myLog.Joined();
}

TEST_F(PL_CAI_GameUnitTest, BuildingRelationsSetTheUnitsOrderStateAndTheirEndMakesItIdle)
{
	TVNO_BuildingTypeSet* types = TVNO_BuildingTypeSet::Create(&myMission, PLCO_DataDirectory::GetInstance()->GetDataRoot());
	ASSERT_NE(types, nullptr) << myLog.Joined();
	myBuildingTypes = types;
	ASSERT_TRUE(MakeMatchWithBots()) << myLog.Joined();
	const PL_CAI_BuildingContainer& buildings = Data().myBuildings;
	ASSERT_GT(buildings.Count(), 0);
	const s32 building = buildings.GetBuilding(0).myId;
	const u16 rifles = Make("pierRifles", locUnitsSlot, 310.0f);
	struct Case
	{
		const char* myName;
		bool (*myEvent)(PL_AIPlayer& aBot, u16 aUnit, s32 aBuilding);
		s32 myState;
		const char* myRelations;
	};
	const std::string entering = "b0:" + std::to_string(rifles) + ">" + std::to_string(building) + " ";
	const std::string inside = "b1:" + std::to_string(rifles) + ">" + std::to_string(building) + " ";
	const Case cases[] = {
		{ "entering", [](PL_AIPlayer& aBot, u16 aUnit, s32 aBuilding) { return aBot.CreateBuildingRelation(0, aUnit, aBuilding); },
			PL_CAI_BaseUnit::ORDER_ENTERING_BUILDING, entering.c_str() },
		{ "entered", [](PL_AIPlayer& aBot, u16 aUnit, s32 aBuilding) { return aBot.DestroyBuildingRelations(0, aUnit, aBuilding); },
			PL_CAI_BaseUnit::ORDER_IDLE, "" },
		{ "inside", [](PL_AIPlayer& aBot, u16 aUnit, s32 aBuilding) { return aBot.CreateBuildingRelation(1, aUnit, aBuilding); },
			PL_CAI_BaseUnit::ORDER_INSIDE_BUILDING, inside.c_str() },
		{ "an unknown building adds nothing", [](PL_AIPlayer& aBot, u16 aUnit, s32) { return aBot.CreateBuildingRelation(0, aUnit, 12345); },
			PL_CAI_BaseUnit::ORDER_INSIDE_BUILDING, inside.c_str() },
		{ "left", [](PL_AIPlayer& aBot, u16 aUnit, s32) { return aBot.DestroyBuildingRelations_Unit(aUnit); }, PL_CAI_BaseUnit::ORDER_IDLE, "" },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		EXPECT_TRUE(c.myEvent(Bot(), rifles, building));
		EXPECT_EQ(View(rifles).myCurrentOrder, c.myState);
		EXPECT_EQ(DescribeRelations(AI().GetRelations()), c.myRelations);
	}
	myGame.reset();
	myBots.reset();
	myBuildingTypes = nullptr;
	TVNO_BuildingTypeSet::Delete(types);
}

TEST_F(PL_CAI_GameUnitTest, TheFirePowerAnalyserRatesTheDemoTypesAsTheReferenceDoes)
{
	ASSERT_TRUE(MakeMatchWithBots()) << myLog.Joined();
	const PL_CAI_BaseTypeContainer& types = *myBots->GetTypes();
	const PL_CAI_UnitStatistics* statistics = types.GetStatistics();
	ASSERT_NE(statistics, nullptr);
	EXPECT_TRUE(statistics->myBuiltFlag);
	EXPECT_EQ(Data().myUnitStatistics, statistics);

	std::ifstream file(TVN_AI_FIRE_POWER_TABLE);
	ASSERT_TRUE(file.good()) << TVN_AI_FIRE_POWER_TABLE;
	std::map<std::string, std::vector<double>> stats;
	s32 typesChecked = 0;
	std::string line;
	const auto near = [](f64 anExpected, f64 aValue) { return std::fabs(anExpected - aValue) <= 1e-5 + 1e-5 * std::fabs(anExpected); };
	while (std::getline(file, line))
	{
		std::istringstream in(line);
		std::string name, field;
		in >> name >> field;
		std::vector<double> values;
		for (double value = 0.0; in >> value;)
			values.push_back(value);
		ASSERT_FALSE(values.empty()) << line;
		if (name == "stat")
		{
			stats[field] = values;
			continue;
		}
		const s32 id = types.GetTypeIdForString(name.c_str());
		ASSERT_GE(id, 0) << name;
		const PL_CAI_UnitStatistics::TypeEntry& entry = *statistics->GetType(id);
		const f64 value = field == "weighted" ? entry.myWeightedFirePower : entry.myToughness;
		EXPECT_TRUE(near(values[0], value)) << name << " " << field << ": " << values[0] << " against " << value;
		++typesChecked;
	}
	EXPECT_EQ(typesChecked, 2 * types.GetCount());
	for (s32 i = 0; i < 3; ++i)
	{
		EXPECT_EQ(statistics->myArmor[i], s32(stats["armor"].at(size_t(i)))) << i;
		EXPECT_EQ(statistics->mySideArmor[i], s32(stats["side"].at(size_t(i)))) << i;
		EXPECT_EQ(statistics->myDirectPiercing[i], s32(stats["direct"].at(size_t(i)))) << i;
		EXPECT_EQ(statistics->myBlastPiercing[i], s32(stats["blast"].at(size_t(i)))) << i;
	}
	EXPECT_FLOAT_EQ(statistics->myMedianMaxRange, f32(stats["median"].at(0)));
	EXPECT_EQ(statistics->myCountedTypes, s32(stats["counted"].at(0)));
	EXPECT_TRUE(near(stats["meanfirepower"].at(0), statistics->myMeanFirePower)) << statistics->myMeanFirePower;
	EXPECT_TRUE(near(stats["meanrangeband"].at(0), statistics->myMeanRangeBand));
	EXPECT_TRUE(near(stats["meanspeed"].at(0), statistics->myMeanSpeed));
	// Every type is rated against every type.
	for (s32 id = 0; id < types.GetCount(); ++id)
		EXPECT_EQ(statistics->GetType(id)->myRatings.size(), size_t(types.GetCount()));

	// A unit's fire power: its type's toughness x health / the mean, times
	// the type's weighted fire power; an unarmed unit has none.
	const u16 tank = Make("breakwaterTank", locUnitsSlot, 300.0f);
	const u16 engineers = Make("dockEngineers", locUnitsSlot, 320.0f);
	const PL_CAI_UnitStatistics::TypeEntry& tankEntry = *statistics->GetType(View(tank).myTypeId);
	EXPECT_FLOAT_EQ(View(tank).GetFirePower(),
		tankEntry.myToughness * f32(View(tank).myHealth) / statistics->myMeanFirePower * tankEntry.myWeightedFirePower);
	EXPECT_EQ(View(engineers).GetFirePower(), 0.0f);
}

TEST_F(PL_CAI_GameUnitTest, AShooterThatCannotFireOrFiresInNoTimeRatesZeroAndIsLogged)
{
	PL_CAI_UnitStatistics statistics;
	statistics.myArmor[0] = 10;
	statistics.myArmor[1] = 20;
	statistics.myArmor[2] = 40;
	statistics.mySideArmor[1] = 10;
	statistics.mySideArmor[2] = 30;
	statistics.myMedianMaxRange = 100.0f;
	struct Case
	{
		const char* myName;
		f32 myFireRate;
		s32 myMagazine;
		f32 myReload;
		f32 myAccuracy;
		s32 myDirectPiercing, myDirectDamage, myBlastDamage;
		f32 myExpected;
		bool myLoggedFlag;
	};
	// Rates: D x magazine / ((magazine - 1) x fire rate + reload). Weights
	// of piercing 20 against 10, 20, 40: 0.9, 0.9, 0.4.
	const Case cases[] = {
		{ "no fire rate and no reload", 0.0f, 5, 0.0f, 0.0f, 20, 10, 0, 0.0f, true },
		{ "single shot without reload", 2.0f, 1, 0.0f, 0.0f, 20, 10, 0, 0.0f, true },
		{ "single shot: the cycle is the reload", 2.0f, 1, 4.0f, 0.0f, 20, 10, 0, (0.45f * 2.5f + 0.0001f + 0.9f * 2.5f + 1.6f * 2.5f) / 3.0f, false },
		{ "blast only: 0.45 of the blast rate at least", 1.0f, 1, 2.0f, 0.0f, 0, 0, 8, (0.0001f + 0.45f * 4.0f) / 3.0f, false },
		{ "a small spread keeps the full rating", 2.0f, 1, 4.0f, 0.01f, 20, 10, 0, (0.45f * 2.5f + 0.0001f + 0.9f * 2.5f + 1.6f * 2.5f) / 3.0f, false },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		PL_CAI_Type type;
		PL_CAI_ShooterEntry shooter;
		shooter.myMaxRange = 100.0f;
		shooter.myFireRate = c.myFireRate;
		shooter.myMagazineCapacity = c.myMagazine;
		shooter.myReloadTime = c.myReload;
		shooter.myAccuracy = c.myAccuracy;
		shooter.myDirectArmorPiercing = c.myDirectPiercing;
		shooter.myDirectDamage = c.myDirectDamage;
		shooter.myBlastDamage = c.myBlastDamage;
		type.myShooters.push_back(shooter);
		type.myBestShooterIndex = 0;
		type.myHasShooterFlag = true;
		myLog.Clear();
		EXPECT_NEAR(PL_CAI_BaseUnit_AnalyzerComponent::GetFirePowerWeightedPrecalc(type, statistics), c.myExpected, 1e-5f);
		EXPECT_EQ(myLog.CountContaining("**PL_CAI_BaseUnit_AnalyzerComponent::GetFirePowerWeighted - Unit badly scripted"), c.myLoggedFlag ? 1 : 0)
			<< myLog.Joined();
	}
	// A wide spread at the capped range scales the rating down: range 100,
	// 90 degrees: p = 2 / 200, g = p x p / 2.
	PL_CAI_Type wide;
	PL_CAI_ShooterEntry shooter;
	shooter.myMaxRange = 300.0f;
	shooter.myFireRate = 1.0f;
	shooter.myMagazineCapacity = 1;
	shooter.myReloadTime = 1.0f;
	shooter.myAccuracy = 90.0f;
	shooter.myBlastDamage = 10;
	wide.myShooters.push_back(shooter);
	wide.myBestShooterIndex = 0;
	const f32 full = (0.0001f + 0.45f * 10.0f) / 3.0f;
	const f32 p = 2.0f / (200.0f * std::tan(90.0f * 3.14159265f / 360.0f));
	EXPECT_NEAR(PL_CAI_BaseUnit_AnalyzerComponent::GetFirePowerWeightedPrecalc(wide, statistics), full * p * p / 2.0f, 1e-7f);
}

TEST_F(PL_CAI_GameUnitTest, TheUnitViewComesBackFromASaveMemberForMemberAndGoesOnAsBefore)
{
	ASSERT_TRUE(MakeMatchWithBots()) << myLog.Joined();
	// The bots join their teams first (a player's units leave with a change
	// of team).
	Frames(4);
	const u16 boat = Make("tideRunner", locUnitsSlot, 300.0f);
	const u16 rifles = Make("pierRifles", locUnitsSlot, 310.0f);
	const u16 enemy = Make("duneTank", locUnitsEnemySlot, 340.0f);
	Frames(4);
	ASSERT_TRUE(Bot().CreateUnitRelation(PL_CAI_UnitRelation::ourContainerKind, boat, rifles)) << myLog.Joined();
	ASSERT_TRUE(Bot().CreateUnitRelation(1, rifles, boat));
	PL_CAI_GameUnit& transport = View(boat);
	ASSERT_TRUE(transport.AddPassenger(rifles));
	transport.myCurrentOrder = PL_CAI_BaseUnit::ORDER_TRANSPORTING;
	transport.myIsTransporting = true;
	transport.myStateText = "CARRYING";
	transport.myLastValidTerrainId = 7;
	transport.myForcedObjective = 3;
	ASSERT_TRUE(transport.Reserve(11));
	PL_CAI_GameUnit& squad = View(rifles);
	squad.MoveTo(squad.myPosition + QC_Vector3f(30.0f, 0.0f, 0.0f));
	squad.myStepCounter = 5;
	squad.myTargetId = s16(enemy);
	squad.mySpecialAbilityOffensiveReady = PL_CAI_BaseUnit::ABILITY_PENDING;
	squad.mySpecialAbilityPendingFallbackTimestamp = 1.5f;
	squad.myHomingThreatFlag = true;
	View(enemy).myIsVisibleFlag = true;
	Units().UpdateSeenFlags();
	View(enemy).myIsVisibleFlag = false;
	Units().UpdateSeenFlags();
	ASSERT_TRUE(View(enemy).myHasBeenSeenFlag);

	const std::string path = SaveToFile();
	ASSERT_FALSE(path.empty()) << myLog.Joined();
	const f32 saved = QI_Time::ourCurrentTime;
	const std::string units = DescribeUnits(Units());
	const std::string relations = DescribeRelations(AI().GetRelations());
	Frames(100);
	const std::string unitsAfter = DescribeUnits(Units());
	const std::vector<std::string> state = PLCO_PersistentStateDump::Lines();

	myGame.reset();
	myBots.reset();
	QI_Time::ourCurrentTime = saved;
	ASSERT_TRUE(StartLoadFromFile(path));
	ASSERT_TRUE(MakeMatchWithBots()) << myLog.Joined();
	ASSERT_TRUE(PLCO_PersistenceManager::FinishLoad()) << myLog.Joined();
	EXPECT_EQ(DescribeUnits(Units()), units);
	EXPECT_EQ(DescribeRelations(AI().GetRelations()), relations);
	Frames(100);
	EXPECT_EQ(DescribeUnits(Units()), unitsAfter);
	EXPECT_EQ(PLCO_PersistentStateDump::Compare(state, PLCO_PersistentStateDump::Lines()), std::vector<std::string>());
}

TEST_F(PL_CAI_GameUnitTest, AttackOrdersUseTheOffensiveAbilityOnlyWhenItBeatsTheWeaponsAndWaitWhileItIsPending)
{
	ASSERT_TRUE(MakeMatchWithBots()) << myLog.Joined();
	Frames(4);
	const u16 own = Make("breakwaterTank", locUnitsSlot, 300.0f);
	const u16 enemy = Make("duneTank", locUnitsEnemySlot, 340.0f);
	ASSERT_EQ(Data().myParameters.mySpecialAbilityOffensiveFactor, 0.0f);
	// The target: armour 100 front, 50 side, 20 back; the attacker stands
	// behind it (south of a target heading north), so its back armour counts.
	PL_CAI_Type targetType;
	targetType.myArmor[0] = 100;
	targetType.myArmor[1] = targetType.myArmor[2] = 50;
	targetType.myArmor[3] = 20;
	PL_CAI_BaseUnit::Identity targetIdentity;
	targetIdentity.myId = enemy;
	targetIdentity.myType = &targetType;
	targetIdentity.myOwner = locUnitsEnemySlot;
	targetIdentity.myTeam = 2;
	targetIdentity.myPosition.Set(300.0f, 0.0f, 320.0f);
	PL_CAI_GameUnit target(0, targetIdentity);
	// The weapons: piercing 10 against 20 gives 0.2 x 10 = 2.
	PL_CAI_ShooterEntry weapon;
	weapon.myCanTargetGroundFlag = true;
	weapon.myDirectArmorPiercing = 10;
	weapon.myDirectDamage = 10;

	struct Case
	{
		const char* myName;
		s32 myAbilityPiercing;
		s32 myAbilityDamage;
		s32 myAbilityState;
		f32 mySecondsSinceAbility;
		bool myShooterFlag;
		const char* myText;
	};
	const Case cases[] = {
		{ "the ability beats the weapons", 40, 10, PL_CAI_BaseUnit::ABILITY_READY, 100.0f, true, "Special ability attack" },
		{ "the ability only equals them", 10, 10, PL_CAI_BaseUnit::ABILITY_READY, 100.0f, true, "Attacking Enemy" },
		{ "the ability is not ready", 40, 10, PL_CAI_BaseUnit::ABILITY_UNAVAILABLE, 100.0f, true, "Attacking Enemy" },
		{ "pending for 5 s: no order", 40, 10, PL_CAI_BaseUnit::ABILITY_PENDING, 5.0f, true, "IDLE" },
		{ "pending for 11 s: the weapons", 40, 10, PL_CAI_BaseUnit::ABILITY_PENDING, 11.0f, true, "Attacking Enemy" },
		{ "no shooter", 40, 10, PL_CAI_BaseUnit::ABILITY_READY, 100.0f, false, "IDLE" },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		PL_CAI_Type type;
		type.myMovementClass = PL_CAI_Type::MOVEMENT_GROUND_VEHICLE;
		type.myHasShooterFlag = c.myShooterFlag;
		type.myShooters.push_back(weapon);
		type.myBestShooterIndex = 0;
		type.myOffensiveAbility.myKind = PL_CAI_SpecialAbility::KIND_SHOOTER;
		type.myOffensiveAbility.myCanTargetGroundFlag = true;
		type.myOffensiveAbility.myDirectArmorPiercing = c.myAbilityPiercing;
		type.myOffensiveAbility.myDirectDamage = c.myAbilityDamage;
		PL_CAI_BaseUnit::Identity identity;
		identity.myId = own;
		identity.myType = &type;
		identity.myGameWrapper = &AI().GetWrapper();
		identity.myOwner = locUnitsSlot;
		identity.myTeam = 1;
		identity.myPosition.Set(300.0f, 0.0f, 300.0f);
		PL_CAI_GameUnit unit(0, identity);
		ASSERT_TRUE(unit.Init(nullptr, nullptr, &Data()));
		unit.mySpecialAbilityOffensiveReady = c.myAbilityState;
		unit.mySpecialAbilityPendingFallbackTimestamp = QI_Time::ourCurrentTime - c.mySecondsSinceAbility;
		myLog.Clear();
		unit.AttackOrder(target, false);
		EXPECT_EQ(unit.myTargetId, s16(enemy));
		EXPECT_EQ(unit.myCurrentOrder, PL_CAI_BaseUnit::ORDER_ATTACKING);
		EXPECT_EQ(unit.myStateText, c.myText);
		EXPECT_EQ(myLog.CountContaining("PL_CAI_GameUnit::AttackOrder(). Unable to attack in current mode."), c.myShooterFlag ? 0 : 1);
		if (std::string(c.myText) == "Special ability attack")
		{
			EXPECT_EQ(unit.mySpecialAbilityPendingFallbackTimestamp, QI_Time::ourCurrentTime);
		}
	}

	// An infantry unit passes its target to its squad mates, once; a tank
	// does not.
	const u16 first = Make("pierRifles", locUnitsSlot, 310.0f);
	const u16 second = Make("pierRifles", locUnitsSlot, 312.0f);
	const u16 other = Make("pierRifles", locUnitsSlot, 314.0f);
	View(first).mySquadId = View(second).mySquadId = 77;
	View(own).mySquadId = View(other).mySquadId = 78;
	Sort();
	View(first).AttackOrder(View(enemy), true);
	for (const std::pair<u16, s16>& expected : { std::pair<u16, s16>{ first, s16(enemy) }, { second, s16(enemy) }, { own, -1 }, { other, -1 } })
		EXPECT_EQ(View(expected.first).myTargetId, expected.second) << expected.first;
	View(own).AttackOrder(View(enemy), true);
	EXPECT_EQ(View(own).myTargetId, s16(enemy));
	EXPECT_EQ(View(other).myTargetId, -1);
}

TEST_F(PL_CAI_GameUnitTest, TheCommandersStepRunsTheStateMachineOfTheBotsOwnUnits)
{
	ASSERT_TRUE(MakeMatchWithBots()) << myLog.Joined();
	Frames(4);
	const u16 own = Make("breakwaterTank", locUnitsSlot, 300.0f);
	const u16 enemy = Make("duneTank", locUnitsEnemySlot, 340.0f);
	for (u16 id : { own, enemy })
	{
		View(id).myCurrentOrder = PL_CAI_BaseUnit::ORDER_HOLDING;
		View(id).myOrderResponse = PL_CAI_BaseUnit::RESPONSE_ACCEPTED;
	}
	const s32 steps = AI().GetStepCount();
	// Six seconds: at least one commander step.
	Frames(96);
	ASSERT_GT(AI().GetStepCount(), steps);
	EXPECT_EQ(View(own).myStateText, "HOLDING");
	EXPECT_TRUE(Bot().UnitHealth(own, View(own).myHealth - 5, 0));
	EXPECT_TRUE(Bot().UnitHealth(enemy, View(enemy).myHealth - 5, 0));
	Frames(96);
	// The own unit was hit while holding; another player's unit runs no
	// state machine in this bot.
	EXPECT_EQ(View(own).myCurrentOrder, PL_CAI_BaseUnit::ORDER_IDLE);
	EXPECT_EQ(View(enemy).myCurrentOrder, PL_CAI_BaseUnit::ORDER_HOLDING);
}

TEST_F(PL_CAI_GameUnitTest, APlatoonLetsADestroyedUnitGoAtOnceAndAReplacementTakesOverItsSquadMatesOrder)
{
	ASSERT_TRUE(MakeMatchWithBots()) << myLog.Joined();
	Frames(4);
	const u16 first = Make("pierRifles", locUnitsSlot, 310.0f);
	const u16 second = Make("pierRifles", locUnitsSlot, 312.0f);
	const u16 enemy = Make("duneTank", locUnitsEnemySlot, 340.0f);
	View(first).mySquadId = View(second).mySquadId = 5;
	Sort();
	PL_CAI_CommanderAI* commander = AI().GetCommander();
	Data().myPlatoons.emplace_back(PL_CAI_Platoon::Create(&Data(), commander->GetAIFile(), nullptr, &AI().GetWrapper()));
	PL_CAI_Platoon& platoon = *Data().myPlatoons.back();
	platoon.AddUnit(&View(first), false);
	platoon.AddUnit(&View(second), false);
	platoon.myEnemiesNear.push_back(&View(enemy));
	ASSERT_TRUE(platoon.HasUnitId(first));

	// The first dies: the platoon has no trace of it after the same call,
	// nor of an enemy that dies.
	ASSERT_TRUE(myGame->GetUnits().RemoveUnit(first, true));
	ASSERT_TRUE(myGame->GetUnits().RemoveUnit(enemy, true));
	EXPECT_FALSE(platoon.HasUnitId(first));
	EXPECT_TRUE(platoon.HasUnitId(second));
	for (const std::vector<PL_CAI_GameUnit*>* list : { &platoon.myUnits, &platoon.myUnitsToCommand, &platoon.myEnemiesNear })
	{
		for (const PL_CAI_GameUnit* unit : *list)
			EXPECT_NE(unit, nullptr);
	}
	EXPECT_EQ(platoon.myUnits.size(), 1u);
	EXPECT_TRUE(platoon.myEnemiesNear.empty());

	// Its replacement comes: it takes over the order of its squad mate and
	// joins the mate's platoon. A replacement of another player's unit is a
	// plain unit.
	PL_CAI_GameUnit& mate = View(second);
	mate.MoveTo(QC_Vector3f(400.0f, 0.0f, 420.0f));
	mate.myTargetId = 9;
	struct Case
	{
		u8 myPlayer;
		const char* myText;
		s32 myOrder;
		bool myJoinedFlag;
	};
	const Case cases[] = {
		{ locUnitsEnemySlot, "IDLE", PL_CAI_BaseUnit::ORDER_IDLE, false },
		{ locUnitsSlot, "REPLACMENT UNIT", PL_CAI_BaseUnit::ORDER_MOVING, true },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myPlayer);
		PL_CAI_GameObjectContainer::CreateArgs args;
		args.myId = first;
		args.myPlayer = c.myPlayer;
		args.myTeam = 1;
		args.mySquadId = 5;
		args.myIsReplacementFlag = true;
		PL_CAI_GameUnit* replacement = Units().AgentCreated(args);
		ASSERT_NE(replacement, nullptr);
		EXPECT_EQ(replacement->myStateText, c.myText);
		EXPECT_EQ(replacement->myCurrentOrder, c.myOrder);
		EXPECT_EQ(platoon.HasUnitId(first), c.myJoinedFlag);
		if (c.myJoinedFlag)
		{
			EXPECT_EQ(replacement->myTargetId, 9);
			EXPECT_EQ(replacement->myOrderPosition.x, 400.0f);
		}
	}

	// A replacement of a squad with no member left fell while carried: the
	// first relation of the transporter that carried it is aborted.
	PL_CAI_TransportRelation other;
	other.myTransporterId = 77;
	other.myTransportedSquadId = 8;
	other.myTransportState = 1;
	PL_CAI_TransportRelation carried = other;
	carried.myTransportedSquadId = 6;
	platoon.myTransportRelations = { other, carried };
	PL_CAI_GameObjectContainer::CreateArgs args;
	args.myId = 300;
	args.myPlayer = locUnitsSlot;
	args.myTeam = 1;
	args.mySquadId = 6;
	args.myIsReplacementFlag = true;
	ASSERT_NE(Units().AgentCreated(args), nullptr);
	EXPECT_EQ(platoon.myTransportRelations[0].myTransportState, 4);
	EXPECT_EQ(platoon.myTransportRelations[1].myTransportState, 1);
}
