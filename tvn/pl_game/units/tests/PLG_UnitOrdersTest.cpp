// The unit's orders and its order queue: where queued orders go and when
// they run, the patrol cycle, bridges, following, retiring, the queue's
// limit, the checks of loaded orders, and a match with queued orders,
// a patrol, pending delayed hits and unhealed friendly damage that plays on
// after a save and load as the match that never stopped.
#include "PLG_GameTestSupport.h"
#include "PLG_Mover.h"
#include "PLG_RecordingOrderParts.h"
#include "PLG_Unit.h"
#include "PLG_UnitContainer.h"
#include "PLG_UnitRelations.h"
#include "PLCO_PersistentStateDump.h"
#include "TVNG_RecordingScriptHost.h"

#include <algorithm>
#include <functional>

namespace
{
	// Short names for the two types the tests use most. Order carries both the kind constants and
	// the fields of a queued order, and which fields count depends on the kind.
	typedef PLG_Unit::QueuedOrder Order;
	typedef PLG_RecordingOrderParts Parts;

	// Gives each test a running match with a recording player in slot 0. What a unit tells its
	// owner lands in myOwner->myLines, and what it asks of its parts lands in myParts.myJournal.
	// Tests act on a unit and then read both records through Events and Journal.
	class PLG_UnitOrdersTest : public PLG_GameTest
	{
	protected:
		// The unit types must be loaded before a test calls Make, which looks them up by name.
		// StartMatch stays separate because the save tests call it again for every run.
		void SetUp() override
		{
			PLG_GameTest::SetUp();
			LoadUnitTypes();
			StartMatch();
		}

		// Starts a new match and points myOwner at its new player, so a pointer or unit reference
		// kept from the match before is dead afterwards. The lines that joining a team produces
		// are dropped, so they don't count as answers to orders.
		void StartMatch()
		{
			myLinePlayers.clear();
			ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
			myOwner = &JoinWithLines(0);
			EXPECT_TRUE(myGame->PlayerJoinTeam(myOwner, 1, false, false));
			myOwner->myLines.clear();
		}

		// Creates a unit at height 0 for the player in aSlot. It also empties the owner's lines
		// and the whole journal, so a test has to make its units before it gives the orders whose
		// records it counts.
		PLG_Unit& Make(const char* aType, f32 anX, f32 aZ, u32 aSlot = 0)
		{
			PLG_Unit::CreateArgs args;
			args.myOwner = myGame->GetPlayers().GetSlot(aSlot);
			args.myType = myTypes->GetUnitTypeByName(aType);
			args.myPosition.Set(anX, 0.0f, aZ);
			PLG_Unit* unit = myGame->GetUnits().CreateUnit(args);
			EXPECT_NE(unit, nullptr) << aType << myLog.Joined();
			myOwner->myLines.clear();
			myParts.myJournal.clear();
			return *unit;
		}

		// Gives the owner's lines for exactly this event. The "] " in front and the "(" behind pin
		// both ends of the name, so a longer event name that contains aName doesn't match.
		std::vector<std::string> Events(const char* aName) const
		{
			std::vector<std::string> lines;
			for (const std::string& line : myOwner->myLines)
			{
				if (line.find(std::string("] ") + aName + "(") != std::string::npos)
					lines.push_back(line);
			}
			return lines;
		}
		// A plain substring search over the calls of all recording parts, without the anchoring
		// that Events has. A name that begins another call's name needs a trailing blank to keep
		// the two apart.
		std::vector<std::string> Journal(const char* aCall) const
		{
			std::vector<std::string> lines;
			for (const std::string& line : myParts.myJournal)
			{
				if (line.find(aCall) != std::string::npos)
					lines.push_back(line);
			}
			return lines;
		}
		// Ends this match and loads the save at aPath into a new one, with
		// the owner's player added again (its record comes back with it);
		// FinishLoad's answer.
		bool ReloadFrom(const std::string& aPath)
		{
			// The match goes before its players, because it was handed raw pointers to them.
			myGame.reset();
			myLinePlayers.clear();
			EXPECT_TRUE(StartLoadFromFile(aPath)) << myLog.Joined();
			// The new match and its player are built while the load is open, between
			// StartLoadFromFile and FinishLoad. Only FinishLoad's answer says whether the saved
			// data was accepted.
			EXPECT_NE(MakeGame(false), nullptr) << myLog.Joined();
			if (!myGame)
				return false;
			// The old recording player was destroyed above, so myOwner has to point at this one.
			// Its myLines start empty: a test that needs the earlier lines must copy them before
			// reloading.
			myLinePlayers.push_back(std::make_unique<PLG_RecordingPlayer>(myMission.GetPlayerTable(), 0, myTeams, -1.0f));
			myOwner = myLinePlayers.back().get();
			EXPECT_TRUE(myGame->AddPlayer(myOwner));
			return PLCO_PersistenceManager::FinishLoad();
		}
		// Works only for a unit whose mover is the recording one, since the cast result is
		// dereferenced unchecked. Tests use it to call Arrive and so end a move at a chosen
		// moment.
		static Parts::Mover& MoverOf(const PLG_Unit& aUnit) { return *dynamic_cast<Parts::Mover*>(aUnit.myMover); }
		// The kinds of the waiting orders, front of the queue first, so one comparison checks
		// content, length and order.
		static std::vector<s32> Kinds(const PLG_Unit& aUnit)
		{
			std::vector<s32> kinds;
			for (const Order* order : aUnit.GetOrderQueue())
				kinds.push_back(order->myType);
			return kinds;
		}

		// Outlives the matches of one test: the journal and the prepared answers carry over a
		// StartMatch or a ReloadFrom. Setting a flag in myAnswers to false makes the parts refuse
		// that call.
		Parts myParts;
		PLG_RecordingPlayer* myOwner = nullptr;
	};

	const QC_Vector3f locZero(0.0f, 0.0f, 0.0f);
}

// The last order in the queue decides. Behind an attack on the ground, the new move empties the
// queue and stands alone. Behind a move, further orders are appended.
TEST_F(PLG_UnitOrdersTest, AQueuedMoveOrAttackOnThePositionClearsAQueueThatDoesNotEndInAMove)
{
	PLG_Unit& tank = Make("breakwaterTank", 300.0f, 300.0f);
	const QC_Vector3f a(310.0f, 0.0f, 300.0f);
	const QC_Vector3f b(320.0f, 0.0f, 300.0f);
	EXPECT_TRUE(tank.QueueAttackPosition(a));
	EXPECT_TRUE(tank.QueueMove(b, 0.5f, 1.0f, false, PLG_Unit::NO_PATH_TYPE));
	EXPECT_EQ(Kinds(tank), std::vector<s32>{Order::MOVE});
	EXPECT_EQ(Events("ClearOrderQueue").size(), 1u);
	EXPECT_TRUE(tank.QueueMove(a, 0.5f, 1.0f, false, 1));
	EXPECT_TRUE(tank.QueueAttackPosition(b));
	EXPECT_EQ(Kinds(tank), (std::vector<s32>{Order::MOVE, Order::MOVE, Order::ATTACK_POSITION}));
	EXPECT_EQ(Events("ClearOrderQueue").size(), 1u);
	// Both lines end in 1 although only the second move has path type 1. That number is the fourth
	// value of the order, 1.0, and the path type isn't reported.
	EXPECT_EQ(Events("MoverQueued"), (std::vector<std::string>{"[slot 0] MoverQueued(" + std::to_string(tank.GetUnitId()) + ", 320, 0, 300, 0.5, 1)",
		"[slot 0] MoverQueued(" + std::to_string(tank.GetUnitId()) + ", 310, 0, 300, 0.5, 1)"}));
}

// The position stored in a queued repair is where the unit will be when the repair's turn comes:
// its own place with an empty queue, or the end of the move queued before it.
TEST_F(PLG_UnitOrdersTest, AnOrderQueuedBehindAMoveTakesTheMovesEndAsItsPosition)
{
	PLG_Unit& engineers = Make("dockEngineers", 300.0f, 300.0f);
	PLG_Unit& target = Make("pierRifles", 340.0f, 300.0f);
	const QC_Vector3f own = *engineers.GetPosition();
	EXPECT_TRUE(engineers.QueueRepair(&target));
	EXPECT_EQ(engineers.GetOrderQueue()[0]->myPosition, own);
	const QC_Vector3f end(330.0f, 0.0f, 310.0f);
	// Without this the first repair would still be at the front, and the indices 0 and 1 checked
	// below would not be the move and the second repair.
	EXPECT_TRUE(engineers.ClearOrderQueue());
	EXPECT_TRUE(engineers.QueueMove(end, 0.0f, 1.0f, false, PLG_Unit::NO_PATH_TYPE));
	EXPECT_TRUE(engineers.QueueRepair(&target));
	ASSERT_EQ(Kinds(engineers), (std::vector<s32>{Order::MOVE, Order::REPAIR}));
	EXPECT_EQ(engineers.GetOrderQueue()[1]->myPosition, end);
	EXPECT_EQ(engineers.GetOrderQueue()[1]->myTargetList[0], target.GetUnitId());
	// One event for each QueueRepair call. Clearing the queue in between takes back nothing that
	// the owner was already told.
	EXPECT_EQ(Events("RepairerWillRepairQueued").size(), 2u);
}

// With 10 targets, entries 0 to 7 hold the first eight ids and the last two targets are lost. With
// 3, entries 3 to 7 hold NO_UNIT, so no entry is left with a stale id.
TEST_F(PLG_UnitOrdersTest, AQueuedAttackOnUnitsKeepsTheFirstEightTargetsAndMarksTheRestEmpty)
{
	PLG_Unit& tank = Make("breakwaterTank", 300.0f, 300.0f);
	std::vector<PLG_Unit*> enemies;
	for (s32 i = 0; i < 10; ++i)
		enemies.push_back(&Make("duneRifles", 400.0f + 10.0f * f32(i), 400.0f, 1));
	struct Case
	{
		s32 myCount;
		s32 myStored;
	};
	for (const Case& c : {Case{10, 8}, Case{3, 3}})
	{
		PLG_OrderTargets targets;
		(void)targets.Init(10, 10);
		for (s32 i = 0; i < c.myCount; ++i)
			(void)targets.Add(enemies[size_t(i)]);
		EXPECT_TRUE(tank.ClearOrderQueue());
		EXPECT_TRUE(tank.QueueAttackUnits(targets));
		ASSERT_EQ(tank.GetOrderQueue().Count(), 1);
		const Order& order = *tank.GetOrderQueue()[0];
		// The order is placed at the first target, not at the attacker or at the middle of the
		// group.
		EXPECT_EQ(order.myPosition, *enemies[0]->GetPosition());
		for (s32 i = 0; i < Order::NUM_TARGETS; ++i)
			EXPECT_EQ(order.myTargetList[i], i < c.myStored ? enemies[size_t(i)]->GetUnitId() : u16(PLG_Unit::NO_UNIT)) << c.myCount << " targets, entry " << i;
	}
}

// Setting the route sends the unit to the first point at once, and the first arrival sends it
// there again. From then on each arrival takes the next point, and the third is followed by the
// first.
TEST_F(PLG_UnitOrdersTest, APatrolSendsTheUnitToTheHeadAndCyclesTheRouteAsItArrives)
{
	PLG_Unit& tank = Make("breakwaterTank", 300.0f, 300.0f);
	Parts::Mover& mover = MoverOf(tank);
	// Another kind of part in the mover's place is no game mover.
	EXPECT_EQ(PLG_Mover::Of(tank), nullptr);
	const QC_Vector3f points[] = {QC_Vector3f(310.0f, 0.0f, 300.0f), QC_Vector3f(320.0f, 0.0f, 300.0f), QC_Vector3f(330.0f, 0.0f, 300.0f)};
	EXPECT_TRUE(tank.SetPatrolRoute(3, points, 0.0f, 2.0f, false));
	// Still on its way: nothing more.
	EXPECT_TRUE(tank.ProcessOrderQueue());
	for (s32 i = 0; i < 5; ++i)
	{
		mover.Arrive();
		EXPECT_TRUE(tank.ProcessOrderQueue());
	}
	std::vector<std::string> targets;
	// "MoveToPosition" and its blank are 15 characters, so the two behind them are the first
	// digits of x: 310 gives "31". One call from SetPatrolRoute and five arrivals make the six
	// entries.
	for (const std::string& line : Journal("MoveToPosition"))
		targets.push_back(line.substr(line.find("MoveToPosition") + 15, 2));
	EXPECT_EQ(targets, (std::vector<std::string>{"31", "31", "32", "33", "31", "32"}));
	// The patrol is a single order that stays in the queue while the route turns, unlike a move,
	// which leaves the queue when it starts.
	EXPECT_EQ(Kinds(tank), std::vector<s32>{Order::PATROL});
	// An order queued behind the patrol ends it.
	EXPECT_TRUE(tank.QueueAttackPosition(points[0]));
	EXPECT_TRUE(tank.GetPatrolRoute().IsEmpty());
}

TEST_F(PLG_UnitOrdersTest, AFireBehaviourDropsTheWeaponsTargets)
{
	PLG_Unit& tank = Make("breakwaterTank", 300.0f, 300.0f);
	EXPECT_TRUE(tank.AttackPosition(QC_Vector3f(340.0f, 0.0f, 300.0f)));
	// Attacking a position makes calls to the weapons too. Only what SetFireBehaviour causes may
	// be counted.
	myParts.myJournal.clear();
	EXPECT_TRUE(tank.SetFireBehaviour(1));
	EXPECT_EQ(Journal("ClearTargets").size(), 1u);
}

// Each ProcessOrderQueue starts the next order only once the mover has arrived. The first move
// isn't queued, so the queue holds the move to 340 and then the attack, and it takes two arrivals
// to reach the attack.
TEST_F(PLG_UnitOrdersTest, QueuedOrdersWaitForTheMoveAndRunInOrder)
{
	PLG_Unit& tank = Make("breakwaterTank", 300.0f, 300.0f);
	PLG_Unit& enemy = Make("duneRifles", 360.0f, 300.0f, 1);
	Parts::Mover& mover = MoverOf(tank);
	EXPECT_TRUE(tank.MoveToPosition(QC_Vector3f(320.0f, 0.0f, 300.0f), 0.0f, 1.0f, false, PLG_Unit::NO_PATH_TYPE, true, locZero));
	EXPECT_TRUE(tank.QueueMove(QC_Vector3f(340.0f, 0.0f, 300.0f), 0.0f, 1.0f, false, PLG_Unit::NO_PATH_TYPE));
	EXPECT_TRUE(tank.QueueAttackUnit(&enemy));
	myParts.myJournal.clear();
	EXPECT_TRUE(tank.ProcessOrderQueue());
	EXPECT_TRUE(myParts.myJournal.empty());
	mover.Arrive();
	EXPECT_TRUE(tank.ProcessOrderQueue());
	// The move leaves the queue as it starts, not as it ends. The attack stays behind it until the
	// next arrival.
	EXPECT_EQ(Kinds(tank), std::vector<s32>{Order::ATTACK_UNIT});
	EXPECT_TRUE(tank.ProcessOrderQueue());
	EXPECT_TRUE(Journal("SetTarget").empty());
	mover.Arrive();
	EXPECT_TRUE(tank.ProcessOrderQueue());
	EXPECT_TRUE(Kinds(tank).empty());
	// The blank after SetTarget keeps calls with longer names out of the result.
	EXPECT_EQ(Journal("SetTarget "), std::vector<std::string>{std::to_string(tank.GetUnitId()) + " shooter SetTarget " + std::to_string(enemy.GetUnitId()) + " 0 1"});
	EXPECT_EQ(Events("ShooterIsAttacking_Unit").size(), 1u);
}

// Runs one move order against each state of the bridge layer. State 0 moves at once, 1 and 3
// refuse the move, and only 2 keeps it in the queue for later.
TEST_F(PLG_UnitOrdersTest, AMoveOfAUnitWithALaidBridgeRemovesTheBridgeAndQueuesTheMove)
{
	struct Case
	{
		s32 myState;
		bool myMovedFlag;
		const char* myEvent;
	};
	const Case cases[] = {{0, true, "MoverIsMoving"}, {1, false, "MoverCantMove"}, {2, false, "MoverQueued"}, {3, false, "MoverCantMove"}};
	for (const Case& c : cases)
	{
		// Each state gets its own tank, 50 apart in z, at 300, 350, 400 and 450. Make also clears
		// the records, so the counts below belong to this case alone.
		PLG_Unit& tank = Make("breakwaterTank", 300.0f, 300.0f + 50.0f * f32(c.myState));
		Parts::BridgeLayer* bridge = Parts::Attach<Parts::BridgeLayer>(tank, tank.myBridgeLayer);
		bridge->myState = c.myState;
		// The order returns true even in the states that refuse it. A refusal reaches the owner as
		// MoverCantMove, while a false result is for failures such as an owner that can't be told.
		EXPECT_TRUE(tank.MoveToPosition(QC_Vector3f(320.0f, 0.0f, 300.0f), 0.0f, 1.0f, false, PLG_Unit::NO_PATH_TYPE, true, locZero));
		EXPECT_EQ(!Journal("MoveToPosition").empty(), c.myMovedFlag) << "state " << c.myState;
		EXPECT_EQ(Events(c.myEvent).size(), 1u) << "state " << c.myState;
		// A laid bridge is taken up; a laying is cancelled (it comes down
		// once it is up).
		EXPECT_EQ(!Journal("RemoveBridge").empty(), c.myState == 2 || c.myState == 1) << "state " << c.myState;
		EXPECT_EQ(Kinds(tank), c.myState == 2 ? std::vector<s32>{Order::MOVE} : std::vector<s32>()) << "state " << c.myState;
	}
}

TEST_F(PLG_UnitOrdersTest, ABridgeIsRefusedNearAnotherBridgeLayersBridge)
{
	// The limit is strict: a bridge 99 away blocks the new one, while at exactly 100 it may be
	// laid.
	for (f32 distance : {99.0f, 100.0f})
	{
		PLG_Unit& layer = Make("breakwaterTank", 300.0f, 300.0f);
		PLG_Unit& other = Make("breakwaterTank", 300.0f + distance, 300.0f);
		Parts::Attach<Parts::BridgeLayer>(layer, layer.myBridgeLayer);
		Parts::Attach<Parts::BridgeLayer>(other, other.myBridgeLayer)->myState = PLG_OrderBridgeLayer::BRIDGE;
		// Both stand on the same ground: the distance is the one asked for.
		other.SetPosition(*layer.GetPosition() + QC_Vector3f(distance, 0.0f, 0.0f));
		EXPECT_TRUE(layer.LayBridge(QC_Vector3f(300.0f, 0.0f, 320.0f), 1.0f));
		EXPECT_EQ(Events("BridgeLayerCantLayBridge").size(), distance < 100.0f ? 1u : 0u) << distance;
		EXPECT_EQ(Events("BridgeLayerWillLayBridge").size(), distance < 100.0f ? 0u : 1u) << distance;
		// Both must go before the next pass. The other layer left at 399 would be 99 from the new
		// one at 300 and would block the case that is meant to succeed.
		EXPECT_TRUE(myGame->GetUnits().RemoveUnit(layer.GetUnitId(), false));
		EXPECT_TRUE(myGame->GetUnits().RemoveUnit(other.GetUnitId(), false));
	}
}

// Follow distances grow with the number of followers, so that units behind one target don't crowd
// into one spot. The test checks the distance the third one passes to its mover.
TEST_F(PLG_UnitOrdersTest, AFollowerKeepsItsPlaceBehindTheFollowersBeforeIt)
{
	PLG_Unit& target = Make("breakwaterTank", 300.0f, 300.0f);
	std::vector<PLG_Unit*> followers;
	for (s32 i = 0; i < 3; ++i)
		followers.push_back(&Make("breakwaterTank", 340.0f + 20.0f * f32(i), 300.0f));
	for (PLG_Unit* follower : followers)
		EXPECT_TRUE(follower->MoverFollow(&target, 2.5f));
	// All four units are of one type, so the target's radius serves for the followers too. The sum
	// comes to eight radii for the third follower.
	const f32 radius = target.GetRadius();
	const f32 expected = (radius + radius) * 3.0f + 2.0f * radius;
	const std::vector<std::string> follows = Journal("Follow");
	ASSERT_EQ(follows.size(), 3u);
	char text[32];
	// The journal is text, so the number is written with %g before the search. The blank put in
	// front of it keeps the match from starting in the middle of a longer number.
	std::snprintf(text, sizeof(text), "%g", double(expected));
	EXPECT_NE(follows.back().find(std::string(" ") + text + " 2.5 -1"), std::string::npos) << follows.back();
	EXPECT_EQ(myGame->GetUnitRelations().CountRelations(PLG_UnitRelation::Following, &target, nullptr), 3);
	EXPECT_EQ(Events("MoverIsFollowing").size(), 3u);
	// A refused follow leaves no relation behind.
	myParts.myAnswers.myFollowFlag = false;
	// This follower already followed the target. The refused order also ends that older relation,
	// which is why the count drops from 3 to 2 and doesn't stay at 3.
	EXPECT_TRUE(followers[0]->MoverFollow(&target, 2.5f));
	EXPECT_EQ(myGame->GetUnitRelations().CountRelations(PLG_UnitRelation::Following, &target, nullptr), 2);
	EXPECT_EQ(Events("MoverCantFollow").size(), 1u);
}

TEST_F(PLG_UnitOrdersTest, AQueuedLoadTheContainerRefusesTellsTheOwnerAndTheUpdateGoesOn)
{
	PLG_Unit& runner = Make("tideRunner", 300.0f, 300.0f);
	PLG_Unit& rifles = Make("pierRifles", 305.0f, 300.0f);
	// Lets the container part refuse the squad when the queued order runs. Queueing it still
	// succeeds.
	myParts.myAnswers.myLoadFlag = false;
	EXPECT_TRUE(runner.QueueContainerLoad(rifles.GetSquadId()));
	EXPECT_TRUE(runner.QueueUnloadAll());
	myOwner->myLines.clear();
	// A refused load isn't a failure of the update: it returns true, the order is used up, and
	// only the unload remains.
	EXPECT_TRUE(runner.ProcessOrderQueue());
	EXPECT_EQ(Journal("LoadSquad").size(), 1u);
	EXPECT_EQ(Events("ContainerCantLoad").size(), 1u);
	// The orders queued behind it stay.
	EXPECT_EQ(Kinds(runner), std::vector<s32>{Order::UNLOAD_ALL});
}

// The first call at time 10 sets the death time to 12. The second, at 12, would make it 14 if it
// counted, and its false would take away the instant reimbursement.
TEST_F(PLG_UnitOrdersTest, RetiringTwiceKeepsTheFirstDeathTime)
{
	PLG_Unit& runner = Make("tideRunner", 300.0f, 300.0f);
	QI_Time::ourCurrentTime = 10.0f;
	EXPECT_TRUE(runner.RetireForRoleChange(true));
	QI_Time::ourCurrentTime = 12.0f;
	EXPECT_TRUE(runner.RetireForRoleChange(false));
	// The demo data lets a retiring unit blink for 2 seconds.
	EXPECT_EQ(runner.myRoleChangeBasedDeathTime, 12.0f);
	EXPECT_TRUE(runner.myWillGiveInstantReimburse);
	EXPECT_EQ(runner.myFireBehaviour, 2);
	EXPECT_EQ(Events("ResumeDispand").size(), 1u);
	// A retiring transport takes container orders without queueing them.
	EXPECT_TRUE(runner.QueueUnloadAll());
	// The call above returned true, yet nothing was added to the queue.
	EXPECT_TRUE(runner.GetOrderQueue().Count() == 0);
}

TEST_F(PLG_UnitOrdersTest, OrdersThatLackTheirPartAreRefusedWithoutAnEvent)
{
	PLG_Unit& rifles = Make("pierRifles", 300.0f, 300.0f);
	PLG_Unit& other = Make("pierRifles", 320.0f, 300.0f);
	// The engineers carry no weapon set.
	PLG_Unit& engineers = Make("dockEngineers", 340.0f, 300.0f);
	// Calls with different parameters are wrapped as functions without any, so one loop can check
	// them all. The name is only for the failure text.
	const std::pair<const char*, std::function<bool()>> orders[] = {
		{"LayBridge", [&] { return rifles.LayBridge(locZero, 0.0f); }},
		{"RemoveBridge", [&] { return rifles.RemoveBridge(); }},
		{"ContainerUnload", [&] { return rifles.ContainerUnload(&other); }},
		{"ContainerUnloadAll", [&] { return rifles.ContainerUnloadAll(); }},
		{"ContainerLoadSquad", [&] { return rifles.ContainerLoadSquad(other.GetSquadId(), 0); }},
		{"RepairerRepair", [&] { return rifles.RepairerRepair(&other); }},
		{"Blow", [&] { return rifles.Blow(); }},
		{"AttackPosition", [&] { return engineers.AttackPosition(locZero); }},
		{"DirectAttackAim", [&] { return engineers.DirectAttackAim(locZero); }},
		{"QueueLayBridge", [&] { return rifles.QueueLayBridge(locZero, 0.0f); }},
		{"QueueContainerLoad", [&] { return rifles.QueueContainerLoad(1); }},
		{"QueueBoardContainer", [&] { return rifles.QueueBoardContainer(&other); }},
		{"QueueRepair", [&] { return rifles.QueueRepair(&other); }},
		{"QueueUnloadAll", [&] { return rifles.QueueUnloadAll(); }},
	};
	// The rifles have a mover and a weapon set but none of the other parts.
	for (const auto& order : orders)
	{
		// False here means that the unit can't take such an order at all, unlike a part's refusal,
		// which returns true and sends an event.
		EXPECT_FALSE(order.second()) << order.first;
		EXPECT_TRUE(rifles.GetOrderQueue().Count() == 0) << order.first;
		EXPECT_TRUE(engineers.GetOrderQueue().Count() == 0) << order.first;
	}
	// Checked once for all the orders, as nothing clears the lines in the loop. The text behind <<
	// is evaluated only if the check fails, and then front() has a line to return.
	EXPECT_TRUE(myOwner->myLines.empty()) << myOwner->myLines.front();
}

// An order whose event the owner can't take returns false, even when the unit could carry it out.
// The third call shows the same for the event that reports a refused move.
TEST_F(PLG_UnitOrdersTest, AFailingOwnerFailsTheOrder)
{
	PLG_Unit& tank = Make("breakwaterTank", 300.0f, 300.0f);
	myOwner->myResult = false;
	EXPECT_FALSE(tank.QueueMove(QC_Vector3f(320.0f, 0.0f, 300.0f), 0.0f, 1.0f, false, PLG_Unit::NO_PATH_TYPE));
	EXPECT_FALSE(tank.AttackPosition(QC_Vector3f(320.0f, 0.0f, 300.0f)));
	myParts.myAnswers.myMoveFlag = false;
	EXPECT_FALSE(tank.MoveToPosition(QC_Vector3f(320.0f, 0.0f, 300.0f), 0.0f, 1.0f, false, PLG_Unit::NO_PATH_TYPE, false, locZero));
	// Without an owner the unit answers nobody and keeps going.
	tank.SetOwner(nullptr);
	// The mover still refuses the move, but with nobody to tell, nothing fails.
	EXPECT_TRUE(tank.MoveToPosition(QC_Vector3f(320.0f, 0.0f, 300.0f), 0.0f, 1.0f, false, PLG_Unit::NO_PATH_TYPE, false, locZero));
}

// Surplus orders return true, so the caller can't tell from the result that they were dropped. The
// missing MoverQueued events are the only sign: the limit plus three calls give just as many
// events as the limit.
TEST_F(PLG_UnitOrdersTest, TheQueueTakesNoMoreThanItsLimitAndTheSurplusIsDroppedQuietly)
{
	PLG_Unit& tank = Make("breakwaterTank", 300.0f, 300.0f);
	for (s32 i = 0; i < PLG_Unit::MAX_QUEUED_ORDERS + 3; ++i)
		EXPECT_TRUE(tank.QueueMove(QC_Vector3f(310.0f + f32(i), 0.0f, 300.0f), 0.0f, 1.0f, false, PLG_Unit::NO_PATH_TYPE));
	EXPECT_EQ(tank.GetOrderQueue().Count(), s32(PLG_Unit::MAX_QUEUED_ORDERS));
	EXPECT_EQ(Events("MoverQueued").size(), size_t(PLG_Unit::MAX_QUEUED_ORDERS));
	// One point too many. The route is dropped as a whole rather than cut to the limit, so it
	// stays empty and the full queue doesn't change.
	std::vector<QC_Vector3f> points(PLG_Unit::MAX_PATROL_WAY_POINTS + 1, QC_Vector3f(310.0f, 0.0f, 300.0f));
	EXPECT_TRUE(tank.SetPatrolRoute(u32(points.size()), points.data(), 0.0f, 1.0f, false));
	EXPECT_TRUE(tank.QueuePatrolRoute(u32(points.size()), points.data(), 0.0f, 1.0f, false));
	EXPECT_EQ(tank.GetOrderQueue().Count(), s32(PLG_Unit::MAX_QUEUED_ORDERS));
	EXPECT_TRUE(tank.GetPatrolRoute().IsEmpty());
}

namespace
{
	// The saved orders and way points of one unit, written by hand into a
	// unit's save; the load takes or refuses them.
	struct LoadCase
	{
		const char* myName;
		// Applied to a live unit before the save. The bad value is therefore saved normally, and
		// it is the load that has to find it.
		std::function<void(PLG_Unit&)> myChange;
		// What FinishLoad is expected to answer for this save.
		bool myLoadedFlag;
	};
}

TEST_F(PLG_UnitOrdersTest, LoadedOrdersAreCheckedAndABadOneFailsTheLoad)
{
	// Saving and loading read the game time through this function. It is shared by the whole
	// program, so the test takes it away again at its end.
	PLCO_PersistenceManager::SetGameTimeReader([]() -> f32 { return QI_Time::ourCurrentTime; });
	// Puts the order straight into the unit's list, past the Queue calls with their limit and
	// their events. That is how kinds and values no order would produce get into a save. The test
	// doesn't delete the order.
	const auto add = [](PLG_Unit& aUnit, s32 aKind, const std::function<void(Order&)>& aFill) {
		Order* order = new Order(0, aKind);
		aFill(*order);
		aUnit.myOrderQueue.Add(order);
	};
	// The bad values sit at or just past a bound where there is one: NUM_KINDS and -1 for the
	// kind, 512 where unit ids end at 511, and one entry more than the queue and the route may
	// hold.
	const LoadCase cases[] = {
		{"the kinds only saves hold", [&](PLG_Unit& aUnit) {
			add(aUnit, Order::UNLOAD_ONE, [](Order& anOrder) { anOrder.myUnit = 3; });
			add(aUnit, Order::WAIT, [](Order&) {});
			// In this kind mySpeed holds a point in game time, not a speed. In the next one it
			// holds the distance at which the unit counts as arrived, so a negative value is
			// refused there.
			add(aUnit, Order::MOVE_AFTER_TIME, [](Order& anOrder) { anOrder.mySpeed = 30.0f; });
			add(aUnit, Order::MOVE_WITHIN_DISTANCE, [](Order& anOrder) { anOrder.mySpeed = 25.0f; anOrder.myPathTypeOverride = 2; });
		}, true},
		{"an unknown kind", [&](PLG_Unit& aUnit) { add(aUnit, Order::NUM_KINDS, [](Order&) {}); }, false},
		{"a negative kind", [&](PLG_Unit& aUnit) { add(aUnit, -1, [](Order&) {}); }, false},
		{"an unload of unit 512", [&](PLG_Unit& aUnit) { add(aUnit, Order::UNLOAD_ONE, [](Order& anOrder) { anOrder.myUnit = 512; }); }, false},
		{"a repair of unit 600", [&](PLG_Unit& aUnit) { add(aUnit, Order::REPAIR, [](Order& anOrder) { anOrder.myTargetList[0] = 600; }); }, false},
		{"a move on path type 7", [&](PLG_Unit& aUnit) { add(aUnit, Order::MOVE, [](Order& anOrder) { anOrder.myPathTypeOverride = 7; }); }, false},
		{"a timed move at no time", [&](PLG_Unit& aUnit) { add(aUnit, Order::MOVE_AFTER_TIME, [](Order& anOrder) { anOrder.mySpeed = std::nanf(""); }); }, false},
		{"a negative arrival distance", [&](PLG_Unit& aUnit) { add(aUnit, Order::MOVE_WITHIN_DISTANCE, [](Order& anOrder) { anOrder.mySpeed = -1.0f; }); }, false},
		{"a queue beyond its limit", [&](PLG_Unit& aUnit) {
			// The <= adds one order more than the limit.
			for (s32 i = 0; i <= PLG_Unit::MAX_QUEUED_ORDERS; ++i)
				add(aUnit, Order::WAIT, [](Order&) {});
		}, false},
		{"a route beyond its limit", [&](PLG_Unit& aUnit) {
			for (s32 i = 0; i <= PLG_Unit::MAX_PATROL_WAY_POINTS; ++i)
				aUnit.myPatrolRoute.AddLast(PLG_Unit::PatrollingWayPoint{QC_Vector3f(1.0f, 0.0f, 1.0f), 0.0f, 1.0f, false});
		}, false},
		{"a delayed hit on armour side 9", [&](PLG_Unit& aUnit) {
			aUnit.AddDelayedDamage(nullptr, QC_Vector3f(1.0f, 0.0f, 0.0f), 1.0f, 10, PLG_Unit::NO_UNIT, 9, -1, 1.0f);
		}, false},
	};
	for (const LoadCase& c : cases)
	{
		// Every case needs a new match, since ReloadFrom has ended the previous one and may have
		// left a refused load behind.
		StartMatch();
		PLG_Unit& tank = Make("breakwaterTank", 300.0f, 300.0f);
		c.myChange(tank);
		// The id and the count are taken now because the reload destroys the unit that tank refers
		// to.
		const u16 id = tank.GetUnitId();
		const s32 count = tank.GetOrderQueue().Count();
		const std::string path = SaveToFile();
		ASSERT_FALSE(path.empty()) << c.myName << myLog.Joined();
		EXPECT_EQ(ReloadFrom(path), c.myLoadedFlag) << c.myName;
		if (c.myLoadedFlag)
		{
			EXPECT_EQ(myGame->GetUnits().GetUnit(id)->GetOrderQueue().Count(), count) << c.myName;
		}
	}
	PLCO_PersistenceManager::SetGameTimeReader(nullptr);
}

// Plays the same 40 steps once without a stop and then once for each save step, and compares
// everything the owner, the parts and Step reported. State lost in a save shows up as a different
// line.
TEST_F(PLG_UnitOrdersTest, AMatchWithQueuedOrdersAndPendingHitsPlaysOnAfterASaveAsTheOneThatNeverStopped)
{
	PLCO_PersistenceManager::SetGameTimeReader([]() -> f32 { return QI_Time::ourCurrentTime; });
	myParts.myAnswers.myTeleportFlag = true;
	const s32 lastStep = 40;
	// Plays one whole match and appends its record to aStream. It saves and reloads after step
	// aSaveStep, and -1 matches no step, which gives the unbroken run.
	auto play = [&](s32 aSaveStep, std::vector<std::string>& aStream) {
		// Both the damage delays and the timed order depend on the clock, so each run has to start
		// from the same time.
		QI_Time::ourCurrentTime = 0.0f;
		StartMatch();
		// Holds the owner's lines up to the save, because the reload replaces the player that
		// collected them. It stays empty in the unbroken run.
		std::vector<std::string> before;
		PLG_Unit& tank = Make("breakwaterTank", 300.0f, 300.0f);
		PLG_Unit& enemy = Make("duneRifles", 360.0f, 300.0f, 1);
		PLG_Unit& mate = Make("pierRifles", 280.0f, 300.0f);
		const u16 tankId = tank.GetUnitId();
		const u16 mateId = mate.GetUnitId();
		// A save and load rebuilds the units: only their ids last.
		const u16 enemyId = enemy.GetUnitId();
		// The patrol cycles while the tank's queue holds nothing else.
		const QC_Vector3f route[] = {QC_Vector3f(320.0f, 0.0f, 300.0f), QC_Vector3f(330.0f, 0.0f, 310.0f)};
		EXPECT_TRUE(tank.SetPatrolRoute(2, route, 0.25f, 3.0f, false));
		// Friendly damage waiting to be healed, and hits still to land.
		mate.TakeDamage(20, 1.0f, tankId, QC_Vector3f(1.0f, 0.0f, 0.0f), 0, myOwner, -1);
		EXPECT_EQ(mate.myFriendlyFireDamage, 20);
		mate.AddDelayedDamage(myOwner, QC_Vector3f(1.0f, 0.0f, 0.0f), 2.0f, 5, tankId, 1, -1, 2.2f);
		mate.AddDelayedDamage(nullptr, QC_Vector3f(0.0f, 0.0f, 1.0f), 1.0f, 7, enemyId, 3, -1, 4.1f);
		for (s32 step = 1; step <= lastStep; ++step)
		{
			// Looked up again in every step: a reload builds new units, and a unit that is gone
			// gives null.
			PLG_Unit* unit = myGame->GetUnits().GetUnit(tankId);
			if (step == 6 && unit)
			{
				// A queue with the kinds that only saves hold, and orders
				// waiting for each other.
				EXPECT_TRUE(unit->QueueMove(QC_Vector3f(350.0f, 0.0f, 320.0f), 1.0f, 2.0f, false, 1));
				PLG_Unit* target = myGame->GetUnits().GetUnit(enemyId);
				EXPECT_TRUE(unit->QueueAttackUnit(target));
				Order* timed = new Order(0, Order::MOVE_AFTER_TIME);
				timed->myPosition = QC_Vector3f(340.0f, 0.0f, 330.0f);
				// An absolute time, 3 seconds from now. It stays right after a load only if the
				// game clock continues from the saved time.
				timed->mySpeed = QI_Time::ourCurrentTime + 3.0f;
				EXPECT_TRUE(unit->AppendQueuedOrder(timed));
				// An attack on the ground ends a queue: it comes last.
				Order* ground = new Order(0, Order::ATTACK_POSITION);
				ground->myPosition = QC_Vector3f(360.0f, 0.0f, 300.0f);
				EXPECT_TRUE(unit->AppendQueuedOrder(ground));
			}
			if (step == 30)
			{
				// Step 30 comes after the last save step, 29. The healing therefore depends on
				// friendly damage that must have come through every one of the saves.
				if (PLG_Unit* healed = myGame->GetUnits().GetUnit(mateId))
					healed->ChangeHealth(12, myOwner, unit, -1);
			}
			aStream.push_back("step " + std::to_string(step) + ": " + std::to_string(Step()));
			if (step != aSaveStep)
				continue;
			// The state is written out before the save and compared with the state after the load,
			// so a lost value is found here even if it never changes the play.
			const std::vector<std::string> saved = PLCO_PersistentStateDump::Lines();
			const std::string path = SaveToFile();
			ASSERT_FALSE(path.empty()) << myLog.Joined();
			// Has to be copied before ReloadFrom destroys the player.
			before = myOwner->myLines;
			ASSERT_TRUE(ReloadFrom(path)) << myLog.Joined();
			// The slots include empty ones, hence the null check. Anything this call sent to the
			// owner would land in the new player's lines and make the streams differ.
			for (PLG_Unit* loaded : myGame->GetUnits().GetUnitSlots())
			{
				if (loaded)
					loaded->RestoreOwnerInterface();
			}
			EXPECT_EQ(PLCO_PersistentStateDump::Compare(saved, PLCO_PersistentStateDump::Lines()), std::vector<std::string>()) << "saved at step " << step;
		}
		// The lines from before and after the save are joined, so the result reads like the single
		// list of the unbroken run. The journal needs no joining, as myParts lives on through the
		// reload.
		aStream.insert(aStream.end(), before.begin(), before.end());
		aStream.insert(aStream.end(), myOwner->myLines.begin(), myOwner->myLines.end());
		aStream.insert(aStream.end(), myParts.myJournal.begin(), myParts.myJournal.end());
		myParts.myJournal.clear();
	};
	std::vector<std::string> unbroken;
	play(-1, unbroken);
	// The run does what the test is about: the queue ran, the hits landed.
	const auto has = [&](const char* aText) {
		return std::any_of(unbroken.begin(), unbroken.end(), [&](const std::string& aLine) { return aLine.find(aText) != std::string::npos; });
	};
	// Without these checks two runs in which nothing happened would compare as equal. They look
	// for the ground attack, the unit attack, the timed move to 340, 330 and a health change.
	EXPECT_TRUE(has("ShooterIsAttacking_Pos")) << ::testing::PrintToString(unbroken);
	EXPECT_TRUE(has("ShooterIsAttacking_Unit"));
	EXPECT_TRUE(has("MoveToPosition 340 0 330 0 0"));
	EXPECT_TRUE(has("UnitHealth("));
	// Step 3 saves during the patrol, before step 6 fills the queue, and 7 saves soon after that.
	// The later ones catch the match further on, up to the step before the healing.
	for (s32 saveStep : {3, 7, 9, 16, 29})
	{
		std::vector<std::string> resumed;
		play(saveStep, resumed);
		EXPECT_EQ(resumed, unbroken) << "saved at step " << saveStep;
	}
	PLCO_PersistenceManager::SetGameTimeReader(nullptr);
}

TEST_F(PLG_UnitOrdersTest, AResidentThatLeavesItsBuildingForAMoveRaisesTheScriptEventWithTheBuilding)
{
	RecordingScriptHost script;
	// The host is a local object behind a global pointer, so the pointer must be cleared before
	// the test returns.
	TVNG_Python::ourInstance = &script;
	PLG_Unit& rifles = Make("pierRifles", 300.0f, 300.0f);
	Parts::Attach<Parts::Resident>(rifles, rifles.myResident);
	// The building is known only by its number, 7, which the event has to carry. The relation is
	// what marks the rifles as being inside.
	ASSERT_TRUE(myGame->GetBuildingRelations().CreateRelation(PLG_BuildingRelation::ResidentOf, &rifles, 7));
	// Creating the unit may raise events of its own, and the last check expects exactly one.
	script.myEvents.clear();

	EXPECT_TRUE(rifles.MoveToPosition(QC_Vector3f(320.0f, 0.0f, 300.0f), 0.0f, 1.0f, false, -1, true, locZero));
	// A unit in no building raises nothing (the recording resident part
	// leaves no relation behind by itself).
	(void)myGame->GetBuildingRelations().RemoveAllRelationsOfUnit(rifles);
	EXPECT_TRUE(rifles.MoveToPosition(QC_Vector3f(330.0f, 0.0f, 300.0f), 0.0f, 1.0f, false, -1, true, locZero));
	TVNG_Python::ourInstance = nullptr;
	// Two moves but one LeaveBuilding: the second finds no relation to a building and doesn't ask
	// the resident part to leave.
	EXPECT_EQ(Journal("LeaveBuilding").size(), 1u);
	EXPECT_EQ(script.myEvents, (std::vector<std::string>{"OnUnitExitedBuilding unit:" + std::to_string(rifles.GetUnitId()) + " building:7"}));
}
