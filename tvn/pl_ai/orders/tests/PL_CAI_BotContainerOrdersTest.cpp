// The bot container's move orders and bridges in the harbor's match: queued
// orders reach the real game and move the bot's units, the queue goes
// through save, load and continue, and the harbor's bridge falling is
// measured once for the two bots that hear it.
#include "PL_CAI_BotContainer.h"

#include "PLCO_PersistenceManager.h"
#include "PLCO_PersistentStateDump.h"
#include "PL_CAI_HarborBotTest.h"
#include "PL_AIPlayer.h"
#include "PL_CAI_AI.h"
#include "QC_Hash.h"
#include "TVNG_Bridge.h"
#include "TVNG_GameObject_DestroyableContainer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{
	class PL_CAI_BotContainerOrdersTest : public PL_CAI_HarborBotTest
	{
	protected:
		void SetUp() override
		{
			PL_CAI_HarborBotTest::SetUp();
			LoadPropTypes();
		}

		// A new game on 16 empty player records with its bot container.
		void MakeMatchWithBots()
		{
			ASSERT_TRUE(MakeMatch()) << myLog.Joined();
			ASSERT_NE(MakeBots(myOptions.get()), nullptr) << myLog.Joined();
		}
		// The bot's tanks in a row along x at z = 300, one squad each unless
		// aSquad is given.
		std::vector<PL_CAI_MoveOrderUnit> Tanks(u32 aSlot, s32 aCount, s32 aSquad = -1)
		{
			std::vector<PL_CAI_MoveOrderUnit> units;
			for (s32 i = 0; i < aCount; ++i)
			{
				// Spaced 20 apart, so 20 tanks reach from x 300 to 680. If one cannot be made the
				// list comes back empty, which is why the callers assert its size.
				PLG_Unit* unit = MakeUnitAt("breakwaterTank", aSlot, 300.0f + 20.0f * f32(i));
				if (!unit)
					return {};
				PL_CAI_MoveOrderUnit entry;
				entry.myId = unit->GetUnitId();
				// The default squads matter: orders of one squad leave as one batch, so only with
				// a squad each can the quota let the tanks go one by one.
				entry.mySquadId = aSquad >= 0 ? aSquad : 100 + i;
				entry.myPosition = unit->myPosition;
				units.push_back(entry);
			}
			return units;
		}
		// 40 ahead of each unit.
		static std::vector<QC_Vector3f> Ahead(const std::vector<PL_CAI_MoveOrderUnit>& someUnits)
		{
			std::vector<QC_Vector3f> targets;
			for (const PL_CAI_MoveOrderUnit& unit : someUnits)
				targets.push_back(unit.myPosition + QC_Vector3f(0.0f, 0.0f, 40.0f));
			return targets;
		}
		std::vector<QC_Vector3f> Positions(const std::vector<PL_CAI_MoveOrderUnit>& someUnits) const
		{
			std::vector<QC_Vector3f> positions;
			for (const PL_CAI_MoveOrderUnit& unit : someUnits)
			{
				// A unit that is gone yields a marker of -1s instead of being left out, so index i
				// stands for the same tank in both lists of a comparison.
				const PLG_Unit* live = myGame->GetUnits().GetUnit(unit.myId);
				positions.push_back(live ? live->myPosition : QC_Vector3f(-1.0f, -1.0f, -1.0f));
			}
			return positions;
		}
		std::vector<s32> QueuedUnits() const
		{
			std::vector<s32> ids;
			// The ids come in queue order, not sorted, so comparing two results also compares the
			// order in which the update would scan them.
			for (const PL_CAI_MoveOrder& order : myBots->GetMoveOrders().GetOrders())
				ids.push_back(order.myUnitId);
			return ids;
		}
	};

	bool locSamePositions(const std::vector<QC_Vector3f>& aFirst, const std::vector<QC_Vector3f>& aSecond)
	{
		if (aFirst.size() != aSecond.size())
			return false;
		// Compared without a tolerance: the loaded match has to repeat the movement exactly.
		for (size_t i = 0; i < aFirst.size(); ++i)
			if (aFirst[i].x != aSecond[i].x || aFirst[i].y != aSecond[i].y || aFirst[i].z != aSecond[i].z)
				return false;
		return true;
	}
}

TEST_F(PL_CAI_BotContainerOrdersTest, AQueuedSquadMoveReachesTheGameAndMovesTheBotsUnits)
{
	MakeMatchWithBots();
	PL_AIPlayer* bot = myBots->CreatePlayer(3, 2, 1, "ai/dune_armor.ice", ArmourRole());
	ASSERT_NE(bot, nullptr) << myLog.Joined();
	Frames(8);
	const std::vector<PL_CAI_MoveOrderUnit> tanks = Tanks(3, 3, 9);
	ASSERT_EQ(tanks.size(), 3u);
	const std::vector<QC_Vector3f> targets = Ahead(tanks);
	// Three orders are below the limit of 6, so the quota lets them all go whatever the bot's age;
	// sharing squad 9, they leave as one formation move.
	myBots->LogGroupMove(tanks.data(), targets.data(), 3, false, false, bot, -1.0f, -1.0f);
	EXPECT_EQ(myBots->GetMoveOrders().GetOrders().size(), 3u);
	// An owner the game does not list gives no order.
	myBots->LogGroupMove(tanks.data(), targets.data(), 3, false, false, nullptr, -1.0f, -1.0f);
	EXPECT_TRUE(myLog.Contains("the giver of a move order is no player of the match")) << myLog.Joined();
	const std::vector<QC_Vector3f> before = Positions(tanks);
	Frame();
	EXPECT_TRUE(myBots->GetMoveOrders().GetOrders().empty());
	Frames(48);
	const std::vector<QC_Vector3f> after = Positions(tanks);
	for (size_t i = 0; i < tanks.size(); ++i)
		EXPECT_GT(after[i].z, before[i].z + 5.0f) << i << myLog.Joined();
	EXPECT_EQ(myLog.CountContaining("illegal client request"), 0) << myLog.Joined();

	// A unit that leaves the game takes its order with it.
	myBots->LogGroupMove(tanks.data(), targets.data(), 2, false, false, bot, 1.0e6f, -1.0f);
	// An earliest time of 1000000 keeps both orders waiting, so it is the removal of the unit that
	// takes one out of the queue.
	ASSERT_TRUE(myGame->GetUnits().RemoveUnit(tanks[0].myId, true));
	Frames(4);
	EXPECT_EQ(QueuedUnits(), std::vector<s32>{ s32(tanks[1].myId) });
}

TEST_F(PL_CAI_BotContainerOrdersTest, QueuedOrdersGoOnAfterALoadAsTheyWouldHave)
{
	MakeMatchWithBots();
	PL_AIPlayer* bot = myBots->CreatePlayer(3, 2, 1, "ai/dune_armor.ice", ArmourRole());
	ASSERT_NE(bot, nullptr) << myLog.Joined();
	// The bot joins its team in its first frame (its units change owner then).
	Frame();
	const std::vector<PL_CAI_MoveOrderUnit> tanks = Tanks(3, 20);
	ASSERT_EQ(tanks.size(), 20u);
	const std::vector<QC_Vector3f> targets = Ahead(tanks);
	// Logged a frame after the bot was made: twenty squads, a quota that
	// grows over five seconds.
	myBots->LogGroupMove(tanks.data(), targets.data(), 20, false, false, bot, -1.0f, -1.0f);
	Frames(8);
	const size_t left = myBots->GetMoveOrders().GetOrders().size();
	// With 6 or fewer left, the quota would be the whole queue and the next frame would empty it;
	// with 20, nothing would have been issued. Either way the save would miss the metered phase.
	ASSERT_GT(left, 6u);
	ASSERT_LT(left, 20u);
	const std::string path = SaveToFile();
	ASSERT_FALSE(path.empty()) << myLog.Joined();
	const f32 saved = QI_Time::ourCurrentTime;
	std::vector<std::vector<s32>> queues;
	// The match runs on after the save to give the reference: the queue after each of six frames,
	// then positions and state after 40 more.
	for (s32 i = 0; i < 6; ++i)
	{
		Frame();
		queues.push_back(QueuedUnits());
	}
	Frames(40);
	const std::vector<QC_Vector3f> uninterrupted = Positions(tanks);
	const std::vector<std::string> state = PLCO_PersistentStateDump::Lines();

	myGame.reset();
	myBots.reset();
	// The clock returns to the moment of the save, because both the quota and the due test are
	// worked out from it.
	QI_Time::ourCurrentTime = saved;
	ASSERT_TRUE(StartLoadFromFile(path));
	MakeMatchWithBots();
	ASSERT_TRUE(PLCO_PersistenceManager::FinishLoad()) << myLog.Joined();
	EXPECT_EQ(myBots->GetMoveOrders().GetOrders().size(), left);
	// Of these three fields only the logged time differs from what was saved: Restore sets it to
	// its fixed value, while slot and earliest time return unchanged.
	for (const PL_CAI_MoveOrder& order : myBots->GetMoveOrders().GetOrders())
	{
		EXPECT_EQ(order.myOwnerSlot, 3);
		EXPECT_EQ(order.myEarliestMoveTime, -1.0f);
		EXPECT_EQ(order.myLoggedTime, PL_CAI_MoveOrderQueue::ourRestoredLoggedTime);
	}
	std::vector<std::vector<s32>> loadedQueues;
	for (s32 i = 0; i < 6; ++i)
	{
		Frame();
		loadedQueues.push_back(QueuedUnits());
	}
	// This compares more than the orders themselves: the quota for more than six also rests on the
	// last bot creation time, and the scan on the order of the queue.
	EXPECT_EQ(loadedQueues, queues);
	Frames(40);
	EXPECT_TRUE(locSamePositions(Positions(tanks), uninterrupted)) << myLog.Joined();
	EXPECT_EQ(PLCO_PersistentStateDump::Compare(state, PLCO_PersistentStateDump::Lines()), std::vector<std::string>());
	EXPECT_EQ(myLog.CountContaining("Overload"), 0) << myLog.Joined();
}

TEST_F(PL_CAI_BotContainerOrdersTest, TheHarborsBridgeFallingIsMeasuredOnceForBothBotsAndItsRepairEndsTheReport)
{
	MakeMatchWithBots();
	const s32 bridgeId = s32(QC_HashString("eastBridge"));
	ASSERT_EQ(myBots->GetBridgeTracker().GetBridges().size(), 1u);
	EXPECT_EQ(myBots->GetBridgeTracker().GetBridges()[0].myPropId, bridgeId);
	PL_AIPlayer* coast = myBots->CreatePlayer(1, 1, 1, "ai/coast_armor.ice", ArmourRole());
	PL_AIPlayer* dune = myBots->CreatePlayer(3, 2, 1, "ai/dune_armor.ice", ArmourRole());
	ASSERT_NE(coast, nullptr) << myLog.Joined();
	ASSERT_NE(dune, nullptr) << myLog.Joined();
	Frames(2);
	// The command points on both banks of the gully, as the game announces
	// them.
	for (PL_AIPlayer* bot : {coast, dune})
	{
		for (s32 k = 0; k < 2; ++k)
		{
			// Command points at x 1100 and 1200, each with perimeter points at z 690 and 710: ids
			// 2000, 2001, 2010 and 2011. Both bots get the same ones, so it does not matter which
			// of them measures first.
			const f32 x = 1100.0f + 100.0f * f32(k);
			ASSERT_TRUE(bot->AddCommandPoint(1000 + k, "cp", x, 30.0f, 700.0f, 0, true));
			for (s32 a = 0; a < 2; ++a)
				ASSERT_TRUE(bot->AddPerimeterPoint(2000 + 10 * k + a, 1000 + k, x, 30.0f, 690.0f + 20.0f * f32(a), 12.0f, 0));
		}
	}
	ASSERT_EQ(coast->GetAI()->GetZones().size(), 2u);
	// Sets the baseline and ends the forced state, so that the fall below is compared instead of
	// becoming the baseline itself.
	myBots->RefreshBridgeDistances(1);
	const std::vector<PL_CAI_PPDistance> baseline = myBots->GetBridgeTracker().GetPPDistances();
	// An empty baseline would let the size comparison after the fall pass without any measured
	// point.
	ASSERT_FALSE(baseline.empty());

	TVNG_Bridge* bridge = dynamic_cast<TVNG_Bridge*>(myGame->GetDestroyables()->FindByObjectId(u32(bridgeId)));
	ASSERT_NE(bridge, nullptr);
	const QC_Vector3f at = *bridge->GetPosition();
	(void)bridge->TakeDamage(512, -1, nullptr, 100000, 0.0f, 0.0f, 0, at, at, 0, -1, false, 0.0f, false);
	Frames(2);
	ASSERT_EQ(bridge->GetState(), TVNG_GameObject_Destroyable::STATE_DESTROYED);
	// Both bots hear the fall, but the second finds state 1 already stored; another measurement as
	// a fall would have added a second report for the same prop.
	ASSERT_EQ(myBots->GetBridgeReports().size(), 1u) << myLog.Joined();
	EXPECT_EQ(myBots->GetBridgeReports()[0].myPropId, bridgeId);
	EXPECT_EQ(myBots->GetBridgeTracker().GetBridges()[0].myState, 1);
	EXPECT_EQ(myBots->GetBridgeTracker().GetPPDistances().size(), baseline.size());

	// Saved while it lies broken: a load goes on with the same picture.
	const std::string path = SaveToFile();
	ASSERT_FALSE(path.empty()) << myLog.Joined();
	const f32 saved = QI_Time::ourCurrentTime;
	const std::vector<PL_CAI_PPDistance> fallen = myBots->GetBridgeTracker().GetPPDistances();
	const PL_CAI_BridgeReport report = myBots->GetBridgeReports()[0];
	// The same repair is tried twice: run 0 in the match that was played on, run 1 in the one
	// loaded from the save, where the bridge lies broken again.
	for (s32 run = 0; run < 2; ++run)
	{
		ASSERT_TRUE(bridge->Repair(1)) << myLog.Joined();
		Frames(2);
		EXPECT_TRUE(myBots->GetBridgeReports().empty()) << run;
		EXPECT_EQ(myBots->GetBridgeTracker().GetBridges()[0].myState, 0) << run;
		// This line is logged when a repair finds no report for its prop, so in run 1 it also
		// tests the prop id of the restored report.
		EXPECT_EQ(myLog.CountContaining("Bridge not found"), 0) << myLog.Joined();
		if (run == 1)
			break;

		myGame.reset();
		myBots.reset();
		QI_Time::ourCurrentTime = saved;
		ASSERT_TRUE(StartLoadFromFile(path));
		MakeMatchWithBots();
		ASSERT_TRUE(PLCO_PersistenceManager::FinishLoad()) << myLog.Joined();
		const PL_CAI_BridgeTracker& loaded = myBots->GetBridgeTracker();
		// The flag starts out true, so false has to come from the load. Were it still set, the
		// repair in run 1 would only renew the baseline and leave the state at 1.
		EXPECT_FALSE(loaded.IsForcingUpdate());
		ASSERT_EQ(loaded.GetBridges().size(), 1u);
		EXPECT_EQ(loaded.GetBridges()[0].myState, 1);
		ASSERT_EQ(loaded.GetBridgeReports().size(), 1u);
		EXPECT_EQ(loaded.GetBridgeReports()[0].myGrowthSums[0], report.myGrowthSums[0]);
		EXPECT_EQ(loaded.GetBridgeReports()[0].myUnreachableCounts[1], report.myUnreachableCounts[1]);
		ASSERT_EQ(loaded.GetPPDistances().size(), fallen.size());
		for (size_t i = 0; i < fallen.size(); ++i)
		{
			EXPECT_EQ(loaded.GetPPDistances()[i].myPerimeterPointId, fallen[i].myPerimeterPointId);
			EXPECT_EQ(loaded.GetPPDistances()[i].myCosts[1], fallen[i].myCosts[1]);
			EXPECT_EQ(loaded.GetPPDistances()[i].myGrewFlags[0], fallen[i].myGrewFlags[0]);
		}
		// The earlier pointer died with the old game, so the bridge is looked up again for the
		// repair in run 1.
		bridge = dynamic_cast<TVNG_Bridge*>(myGame->GetDestroyables()->FindByObjectId(u32(bridgeId)));
		ASSERT_NE(bridge, nullptr);
		ASSERT_EQ(bridge->GetState(), TVNG_GameObject_Destroyable::STATE_DESTROYED);
	}
}

TEST_F(PL_CAI_BotContainerOrdersTest, AnApproachPlaceHiddenFromTheStartBehindTheGatehouseIsNotTakenUntilItFalls)
{
	MakeMatchWithBots();
	// West of the gatehouse on its road, the destination east of it, 2 above
	// the gatehouse's floor (it stands on the ground at 43.3).
	const QC_Vector3f start(820.0f, 45.333332f, 850.0f);
	const QC_Vector3f destination(860.0f, 45.333332f, 850.0f);
	const std::vector<s32> types(3, 1);
	// Asks again at each call with the same arguments, so a changed result comes from the change
	// in the world between the calls.
	auto approach = [&]() {
		std::vector<QC_Vector3f> places(3);
		PL_AIPlayerContainer::GetApproachPositions(start, 3, destination, places.data(), types.data(), 5.0f, 1.0f, 0.0f);
		return places;
	};
	ASSERT_TRUE(myGame->LineHitsGameObject(start, destination));
	const std::vector<QC_Vector3f> hidden = approach();
	for (size_t i = 0; i < hidden.size(); ++i)
	{
		// A place may be out of sight of the start only if it is the destination itself; the check
		// after the loop bars the first place from that.
		const bool atDestination = hidden[i].x == destination.x && hidden[i].z == destination.z;
		EXPECT_TRUE(atDestination || !myGame->LineHitsGameObject(start, hidden[i])) << i << " " << hidden[i].x << " " << hidden[i].z;
	}
	EXPECT_FALSE(hidden[0].x == destination.x && hidden[0].z == destination.z);

	TVNG_GameObject_Destroyable* gatehouse = myGame->GetDestroyables()->FindByObjectId(QC_HashString("eastGatehouse"));
	ASSERT_NE(gatehouse, nullptr);
	(void)gatehouse->TakeDamage(512, -1, nullptr, 100000, 0.0f, 0.0f, 0, destination, destination, 0, -1, false, 0.0f, false);
	// The line has to be clear without a frame run in between; only then is the destination
	// expected as the first place.
	ASSERT_FALSE(myGame->LineHitsGameObject(start, destination));
	const std::vector<QC_Vector3f> open = approach();
	EXPECT_EQ(open[0].x, destination.x);
	EXPECT_EQ(open[0].z, destination.z);
}
