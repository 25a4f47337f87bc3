// The strategic-map orders of a bot in a harbor match: teammates' requests
// made into orders or refused, acceptance and expiry, the scripts' hold
// orders, and the orders through a save, a load and the match going on.
#include "PL_CAI_StrategicMapOrder.h"

#include "PLCO_Map.h"
#include "PLCO_PersistentDynamicMember.h"
#include "PLCO_PersistentStateDump.h"
#include "PL_CAI_HarborBotTest.h"
#include "PLG_RecordingPlayer.h"
#include "PL_AIPlayer.h"
#include "PL_CAI_AI.h"
#include "PL_CAI_BotContainer.h"
#include "PL_CAI_CommanderAI.h"
#include "PL_CAI_CommanderAI_Data.h"
#include "PL_CAI_GameObjectContainer.h"
#include "PL_CAI_MilitaryBrain.h"
#include "PL_CAI_Platoon.h"
#include "PL_CAI_Zone.h"
#include "QC_Hash.h"
#include "QC_Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{
	using Order = PL_CAI_StrategicMap_Order;

	// The bot in slot 1 is the one whose orders the tests read. The human in slot 2 sends the
	// requests, and the bot in slot 3 gives team 2 a player.
	constexpr u8 locMapOrderBotSlot = 1;
	constexpr u8 locMapOrderHumanSlot = 2;
	constexpr u8 locMapOrderEnemySlot = 3;

	// Two bots (slot 1 team 1, slot 3 team 2) and a human teammate of the
	// first in slot 2; two victory locations the tests hand to the bot.
	class PL_CAI_StrategicMapOrderTest : public PL_CAI_HarborBotTest
	{
	protected:
		// The fixed seed makes random draws repeat from run to run. The two zones share x 100 and
		// differ in z, 100 against 400, so a request's z largely decides which of them is nearer.
		void SetUp() override
		{
			PL_CAI_HarborBotTest::SetUp();
			QC_Random::Seed(7);
			myNorth = std::make_unique<PL_CAI_Zone>();
			myNorth->myId = 1;
			myNorth->myPosition.Set(100.0f, 0.0f, 100.0f);
			mySouth = std::make_unique<PL_CAI_Zone>();
			mySouth->myId = 2;
			mySouth->myPosition.Set(100.0f, 0.0f, 400.0f);
		}
		// The game goes before the human because AddPlayer was given a raw pointer to the player,
		// which this fixture owns.
		void TearDown() override
		{
			myGame.reset();
			myHuman.reset();
			myNorth.reset();
			mySouth.reset();
			PL_CAI_HarborBotTest::TearDown();
		}

		// Builds the match for a fresh start and for a load alike. A fresh match still needs the
		// human to finish loading and join team 1 and both bots to be created. During a load the
		// function stops after adding the human, because the bots and the team membership come
		// back from the save and making them here would do it twice.
		bool MakeMatchWithBots()
		{
			// Read before anything is built, so that the choice below rests on the state in which
			// the caller entered.
			const bool loadingFlag = PLCO_PersistenceManager::IsLoading();
			if (!MakeMatch() || !MakeBots())
				return false;
			myHuman = std::make_unique<PLG_RecordingPlayer>(myMission.GetPlayerTable(), locMapOrderHumanSlot, myTeams, -1.0f);
			if (!myGame->AddPlayer(myHuman.get()))
				return false;
			if (loadingFlag)
				return true;
			return myGame->PlayerHaveFinishedLoading(myHuman.get()) && myGame->PlayerJoinTeam(myHuman.get(), 1, true, false) &&
				CreateArmourBot(locMapOrderBotSlot, 1) && CreateArmourBot(locMapOrderEnemySlot, 2);
		}

		// This and the three accessors below dereference without a check, so they may be used only
		// once MakeMatchWithBots has succeeded and, after a load, once the bots are back.
		PL_AIPlayer& Bot() const { return *myBots->GetBot(locMapOrderBotSlot); }
		PL_CAI_AI& AI() const { return *Bot().GetAI(); }
		PL_CAI_CommanderAI_Data& Data() const { return *AI().GetCommander()->GetData(); }
		std::vector<std::unique_ptr<Order>>& Orders() const { return Data().myStrategicMapOrders; }
		// The victory locations as the zone publishing hands them over for
		// one step.
		void PublishLocations()
		{
			// Overwrites the neutral list with raw pointers to the fixture's zones. The tests call
			// it again right before requests that need a location, since frames run in between may
			// replace the list.
			Data().myNeutralVictoryLocations = { myNorth.get(), mySouth.get() };
		}
		// Returns the first order with the id, or null. The list keeps ownership, so the pointer
		// is dead once that order is removed.
		const Order* FindOrder(s32 anOrderId) const
		{
			for (const std::unique_ptr<Order>& order : Orders())
			{
				if (order->myOrderId == anOrderId)
					return order.get();
			}
			return nullptr;
		}
		std::vector<s32> OrderIds() const
		{
			std::vector<s32> ids;
			for (const std::unique_ptr<Order>& order : Orders())
				ids.push_back(order->myOrderId);
			return ids;
		}

		std::unique_ptr<PLG_RecordingPlayer> myHuman;
		std::unique_ptr<PL_CAI_Zone> myNorth;
		std::unique_ptr<PL_CAI_Zone> mySouth;
	};

	// Marks a value as not expected. In a case's myOrderX it means more: no order with the
	// request's id may exist. Comparing with == is exact here because the same constant is stored
	// and compared.
	constexpr f32 locMapOrderAny = -12345.0f;
}

TEST_F(PL_CAI_StrategicMapOrderTest, TeammatesRequestsBecomeOrdersOnceAndUnknownUnitsOrAStanceOtherThanTwoRefuseThem)
{
	ASSERT_TRUE(MakeMatchWithBots()) << myLog.Joined();
	Frames(4);
	PLG_Unit* tank = MakeUnitAt("breakwaterTank", locMapOrderHumanSlot, 300.0f);
	ASSERT_NE(tank, nullptr);
	// A commander step (one each 5 s) sorts the tank into the bot's lists.
	Frames(90);
	const u16 unit = tank->GetUnitId();
	const PL_CAI_GameUnit* view = AI().GetObjects().GetUnit(unit);
	ASSERT_NE(view, nullptr);
	// Copied before the requests. The tactical aid case passes 1, 1 as its position and must end
	// up with these coordinates, which shows that the target unit's position wins over the one
	// sent.
	const f32 unitX = view->myPosition.x, unitZ = view->myPosition.z;
	// Three different times, so that an order's expiry tells which one was used: 180 for types 2
	// and 5, 120 for 8 and 10, 60 for 7. Type 12 is expected to last 20 s, which is none of them.
	Data().myParameters.myHoldAreaTimeInSeconds = 180;
	Data().myParameters.myAntiAirTimeInSeconds = 120;
	Data().myParameters.myArtilleryBarrageTimeInSeconds = 60;
	const f32 mapX = PLCO_Map::GetInstance()->GetWorldSizeX();

	struct Case
	{
		// A true result does not mean that an order was made: duplicates and ignored requests also
		// return true and leave the count as it was. False stands for a refusal, which the cases
		// expect to be logged.
		const char* myWhat;
		s32 myStance;
		s32 myType;
		s32 myUnit;
		f32 myX, myZ;
		bool myResult;
		size_t myOrderCount;
		// The new order's position, expiry after now and wanted help
		// (locMapOrderAny: not checked).
		f32 myOrderX, myOrderZ, myExpiresIn;
		s32 myWantedHelp;
		const char* myLine;
	};
	// The rows build on each other, since orders stay in the list; moving one changes the counts
	// after it. Example: the defence at 0.5, 300 is about 141 from the south and 223 from the
	// north, so it gets the south's 100, 400. Area requests near a location already ordered add
	// nothing even with another type, while anti-air and air escort at the same 200, 200 make two
	// orders.
	const Case cases[] = {
		{ "a single-player AI refuses", 1, 2, -1, 110, 100, false, 0, locMapOrderAny, locMapOrderAny, locMapOrderAny, 0, "set to single player AI" },
		{ "a barrage at a unit is ignored", 2, 7, s32(unit), 50, 60, true, 0, locMapOrderAny, locMapOrderAny, locMapOrderAny, 0, nullptr },
		{ "a barrage at a position", 2, 7, -1, 50, 60, true, 1, 50, 60, 60, 2, nullptr },
		{ "the same barrage again", 2, 7, -1, 50, 60, true, 1, locMapOrderAny, locMapOrderAny, locMapOrderAny, 0, nullptr },
		{ "an attack near the north", 2, 2, -1, 110, 100, true, 2, 110, 100, 180, 1, nullptr },
		{ "a fortify order near the north again", 2, 4, -1, 90, 95, true, 2, locMapOrderAny, locMapOrderAny, locMapOrderAny, 0, nullptr },
		{ "a defence at x 0.5 takes the south's position", 2, 5, -1, 0.5f, 300, true, 3, 100, 400, 180, 1, nullptr },
		{ "an area at a unit that does not exist", 2, 9, 77, 300, 300, false, 3, locMapOrderAny, locMapOrderAny, locMapOrderAny, 0, "Unit for unit id: 77 not found" },
		{ "anti-air at a position", 2, 8, -1, 200, 200, true, 4, 200, 200, 120, 1, nullptr },
		{ "the same anti-air again", 2, 8, -1, 200, 200, true, 4, locMapOrderAny, locMapOrderAny, locMapOrderAny, 0, nullptr },
		{ "air escort at the same position", 2, 10, -1, 200, 200, true, 5, 200, 200, 120, 1, nullptr },
		{ "anti-air at unit id 600", 2, 8, 600, 200, 200, false, 5, locMapOrderAny, locMapOrderAny, locMapOrderAny, 0, "Anti Air support" },
		{ "tactical aid at the unit", 2, 12, s32(unit), 1, 1, true, 6, unitX, unitZ, 20, -1, nullptr },
		{ "tactical aid at the unit again", 2, 12, s32(unit), 5, 5, true, 6, locMapOrderAny, locMapOrderAny, locMapOrderAny, 0, nullptr },
		{ "tactical aid at a unit that is gone", 2, 12, 499, 5, 5, false, 6, locMapOrderAny, locMapOrderAny, locMapOrderAny, 0, "Tactical aid support" },
		{ "a type outside the list", 2, 3, -1, 200, 200, true, 6, locMapOrderAny, locMapOrderAny, locMapOrderAny, 0, nullptr },
		{ "anti-air off the map is clamped", 2, 8, -1, 1e9f, -50, true, 7, mapX, 0, 120, 1, nullptr },
		{ "a position that is not a number", 2, 10, -1, std::nanf(""), 30, true, 8, 0, 30, 120, 1, nullptr },
	};
	s32 requestId = 500;
	for (const Case& c : cases)
	{
		PublishLocations();
		Data().myParameters.myAIScriptStance = c.myStance;
		// Cleared for each row, so that a line found below was logged by this request and not by
		// an earlier one.
		myLog.Clear();
		// No frames run inside the loop, so the clock stands still and the deadlines can be
		// compared exactly: the accept window is now plus the 10 passed in the call.
		const f32 now = QI_Time::ourCurrentTime;
		EXPECT_EQ(Data().StrategicMapCreateOrder(c.myType, ++requestId, locMapOrderHumanSlot, 10.0f, c.myUnit, c.myX, c.myZ, 77u), c.myResult) << c.myWhat;
		ASSERT_EQ(Orders().size(), c.myOrderCount) << c.myWhat;
		if (c.myLine)
		{
			EXPECT_TRUE(myLog.Contains(c.myLine)) << c.myWhat << "\n" << myLog.Joined();
		}
		if (c.myOrderX == locMapOrderAny)
		{
			// The unchanged count alone would not show this: an old order could have been swapped
			// for the new one. The request's id must be absent as well.
			EXPECT_EQ(FindOrder(requestId), nullptr) << c.myWhat;
			continue;
		}
		const Order* order = FindOrder(requestId);
		ASSERT_NE(order, nullptr) << c.myWhat;
		EXPECT_EQ(order->myOrderType, c.myType) << c.myWhat;
		EXPECT_EQ(order->mySendingPlayerId, locMapOrderHumanSlot);
		EXPECT_FLOAT_EQ(order->myPosition[0], c.myOrderX) << c.myWhat;
		EXPECT_FLOAT_EQ(order->myPosition[1], c.myOrderZ) << c.myWhat;
		EXPECT_FLOAT_EQ(order->myExpireTime, now + c.myExpiresIn) << c.myWhat;
		EXPECT_FLOAT_EQ(order->myExpireTimeForAccept, now + 10.0f) << c.myWhat;
		EXPECT_EQ(order->myWantedRoleHelp, c.myWantedHelp) << c.myWhat;
		EXPECT_FALSE(order->AcceptIsSent);
		EXPECT_FALSE(order->myIHaveAccepted);
	}
	// Ids start at 501 for the first row, so 513 is the thirteenth, the tactical aid at the unit.
	const Order* aid = FindOrder(513);
	ASSERT_NE(aid, nullptr);
	EXPECT_EQ(aid->myOptionalTacAidName, 77u);
	EXPECT_EQ(aid->myTargetUnitId, s32(unit));

	// Without victory locations an area request is ignored.
	Data().myNeutralVictoryLocations.clear();
	// All three lists must be empty, because a location of any owner could otherwise serve the
	// request. The call still returns true but adds no order.
	Data().myOwnVictoryLocations.clear();
	Data().myEnemyVictoryLocations.clear();
	EXPECT_TRUE(Data().StrategicMapCreateOrder(2, 900, locMapOrderHumanSlot, 10.0f, -1, 300, 300, 0));
	EXPECT_EQ(FindOrder(900), nullptr);
}

TEST_F(PL_CAI_StrategicMapOrderTest, RequestsAndAcceptancesThroughTheGameAndOrdersExpireUnlessAccepted)
{
	ASSERT_TRUE(MakeMatchWithBots()) << myLog.Joined();
	Frames(4);
	// A human teammate's two requests reach the bot through the host.
	PublishLocations();
	ASSERT_TRUE(myGame->SendRequest(myHuman.get(), 2, -1, 110.0f, 100.0f, 0, u""));
	PublishLocations();
	ASSERT_TRUE(myGame->SendRequest(myHuman.get(), 5, -1, 100.0f, 390.0f, 0, u""));
	ASSERT_EQ(Orders().size(), 2u) << myLog.Joined();
	// Copied as plain numbers because the orders themselves may be removed by the acceptances that
	// follow.
	const s32 first = Orders()[0]->myOrderId;
	const s32 second = Orders()[1]->myOrderId;
	ASSERT_NE(first, second);
	// The bot accepts the first: the game tells the team, and the bot's own
	// slot marks its order accepted.
	ASSERT_TRUE(AI().GetWrapper().AcceptRequest(u32(first)));
	ASSERT_NE(FindOrder(first), nullptr);
	EXPECT_TRUE(FindOrder(first)->myIHaveAccepted);
	// Another player's acceptance removes the order from this bot.
	Data().OnRequestAccepted(second, locMapOrderHumanSlot + 5);
	// Slot 7 is not the bot's own slot 1. The acceptance therefore drops the order, where the same
	// notice for the bot's own slot only marks it accepted.
	EXPECT_EQ(FindOrder(second), nullptr);

	// Accept windows and expiry, by the step's end.
	struct Case
	{
		const char* myWhat;
		s32 myOrderId;
		f32 myAcceptBy;
		f32 myExpiry;
		bool myAcceptedFlag;
		bool myKeptFlag;
	};
	const f32 now = QI_Time::ourCurrentTime;
	// An order stays while it has not expired and is either accepted or still within its accept
	// window; a negative deadline does not run out. Row 3 outlives its window at now + 1 because
	// it was accepted, and row 5 goes at now + 2 although its window is open until now + 100.
	const Case cases[] = {
		{ "not accepted, window over", 1, now + 1.0f, now + 100.0f, false, false },
		{ "not accepted, window open", 2, now + 100.0f, now + 100.0f, false, true },
		{ "accepted, window over, not expired", 3, now + 1.0f, now + 100.0f, true, true },
		{ "accepted and expired", 4, now + 1.0f, now + 2.0f, true, false },
		{ "window open but expired", 5, now + 100.0f, now + 2.0f, false, false },
		{ "never expires (scripted)", 6, -1.0f, -1.0f, false, true },
	};
	// Removes the order accepted above, so that its id cannot be mistaken for one of the ids 1 to
	// 6 used here.
	Data().ClearOrders();
	for (const Case& c : cases)
	{
		Data().myStrategicMapOrders.push_back(std::make_unique<Order>());
		Order& order = *Orders().back();
		order.myOrderId = c.myOrderId;
		order.myExpireTimeForAccept = c.myAcceptBy;
		order.myExpireTime = c.myExpiry;
		order.myIHaveAccepted = c.myAcceptedFlag;
	}
	// The game time passes every deadline of 1 and 2 s from now; an AI
	// step of the bot (one each 5 s) runs the expiry at its end.
	Frames(90);
	for (const Case& c : cases)
		EXPECT_EQ(FindOrder(c.myOrderId) != nullptr, c.myKeptFlag) << c.myWhat;

	// RemoveOrders drops every order of that id.
	Data().myStrategicMapOrders.push_back(std::make_unique<Order>());
	// Id 2 survived the expiry, so the list now holds it twice. FindOrder returns the first match,
	// so a null result after the removal proves that both are gone.
	Orders().back()->myOrderId = 2;
	Data().RemoveOrders(2);
	EXPECT_EQ(FindOrder(2), nullptr);
	EXPECT_NE(FindOrder(3), nullptr);
}

TEST_F(PL_CAI_StrategicMapOrderTest, ScriptedHoldOrdersReplaceEveryOrderAndKeepAtMostThirtyAreas)
{
	ASSERT_TRUE(MakeMatchWithBots()) << myLog.Joined();
	Frames(4);
	PublishLocations();
	// Gives the scripted order something to replace: the count must still be 1 after HoldAreaLine,
	// not 2.
	ASSERT_TRUE(Data().StrategicMapCreateOrder(8, 41, locMapOrderHumanSlot, 10.0f, -1, 200, 200, 0));
	ASSERT_EQ(Orders().size(), 1u);
	// 0.5 times 1.5 is 0.75, so an obedience scaled by both lies below 1, and the 1.0 expected
	// further down has to come from the lower bound.
	Data().myBalanceFactor = 0.5f;
	Data().myParameters.myBaseObedienceFactor = 1.5f;

	// Each list is longer than the limit of 30, and centres and radii differ in length as well, 40
	// against 35. The stripes exceed the limit by just one.
	std::vector<Order::Point> centres(40, Order::Point{ 10.0f, 20.0f });
	std::vector<f32> radii(35, 5.0f);
	std::vector<Order::Point> stripes(31, Order::Point{ 1.0f, 2.0f });
	myLog.Clear();
	Data().HoldAreaLine(1, stripes, 12.0f, centres, radii, true, false, true);
	ASSERT_EQ(Orders().size(), 1u);
	const Order& line = *Orders()[0];
	EXPECT_EQ(line.mySpOrderType, Order::SP_HOLD_LINE);
	EXPECT_EQ(line.myOrderType, 9);
	// A scripted order has no sending player and no request id, which 255 and -1 stand for. Its
	// negative accept deadline keeps it from being dropped as unaccepted.
	EXPECT_EQ(line.mySendingPlayerId, 255);
	EXPECT_EQ(line.myOrderId, -1);
	EXPECT_LT(line.myExpireTimeForAccept, 0.0f);
	EXPECT_EQ(line.myKillZones.size(), Order::ourMaxAreas);
	EXPECT_EQ(line.myMoveStripes.size(), Order::ourMaxAreas);
	EXPECT_TRUE(myLog.Contains("kill zones")) << myLog.Joined();
	EXPECT_FLOAT_EQ(line.myMoveAreaStripesWidth, 12.0f);
	EXPECT_TRUE(line.myUseSpreadOutPositions && !line.myUseHeightAdv && line.myUseFlanking);
	// The obedience factor is at least 1 for scripted orders.
	EXPECT_FLOAT_EQ(line.myObedienceFactor, 1.0f);
	// The first argument of HoldAreaLine becomes the bot's stance. This matters beyond the order
	// itself, because teammates' requests are taken only at stance 2.
	EXPECT_EQ(Data().myParameters.myAIScriptStance, 1);

	// A teammate's request is refused now that the stance is 1.
	EXPECT_FALSE(Data().StrategicMapCreateOrder(8, 42, locMapOrderHumanSlot, 10.0f, -1, 250, 250, 0));

	struct Case
	{
		const char* myWhat;
		f32 myRadius;
		s32 myStance;
		s32 myStanceAfter;
		PL_CAI_Simple_Zone myMoveZone;
	};
	// A radius of 30 stores the move area as 5, 6, 30. With radius 0 the same 5, 6 is passed but
	// all three fields read -1, the mark for no move area. After a stance of 7 the parameter reads
	// 0.
	const Case cases[] = {
		{ "a zone with a move area", 30.0f, 0, 0, { 5.0f, 6.0f, 30.0f } },
		{ "a zone without one", 0.0f, 7, 0, { -1.0f, -1.0f, -1.0f } },
	};
	for (const Case& c : cases)
	{
		Data().HoldZone(c.myStance, { { 1.0f, 1.0f } }, { 8.0f }, c.myRadius, 5.0f, 6.0f);
		// Still one order: each hold call replaces the one before, so references taken from the
		// list earlier must not be used after it.
		ASSERT_EQ(Orders().size(), 1u) << c.myWhat;
		const Order& zone = *Orders()[0];
		EXPECT_EQ(zone.mySpOrderType, Order::SP_HOLD_ZONE);
		EXPECT_EQ(zone.myKillZones.size(), 1u);
		EXPECT_FLOAT_EQ(zone.myMoveAreaZone.myX, c.myMoveZone.myX) << c.myWhat;
		EXPECT_FLOAT_EQ(zone.myMoveAreaZone.myY, c.myMoveZone.myY) << c.myWhat;
		EXPECT_FLOAT_EQ(zone.myMoveAreaZone.myRadius, c.myMoveZone.myRadius) << c.myWhat;
		EXPECT_EQ(Data().myParameters.myAIScriptStance, c.myStanceAfter) << c.myWhat;
	}
	Data().HoldCommandPointArea(2, 70.0f, 80.0f);
	ASSERT_EQ(Orders().size(), 1u);
	EXPECT_EQ(Orders()[0]->mySpOrderType, Order::SP_HOLD_COMMAND_POINT);
	EXPECT_FLOAT_EQ(Orders()[0]->myPosition[0], 70.0f);
	// The call passes no radius; 100 is what a command point hold gets by itself.
	EXPECT_FLOAT_EQ(Orders()[0]->myHoldAreaRadius, 100.0f);
	EXPECT_TRUE(Orders()[0]->myKillZones.empty());
	AI().GetCommander()->ClearOrders();
	EXPECT_TRUE(Orders().empty());
}

TEST_F(PL_CAI_StrategicMapOrderTest, OrdersComeBackFromASaveWithTheirAreasAndTheMatchGoesOnAsBefore)
{
	ASSERT_TRUE(MakeMatchWithBots()) << myLog.Joined();
	Frames(4);
	// Must come before the requests, since a scripted order clears the list. Stance 2 is needed
	// too: with 1 the two requests below would be refused.
	Data().HoldAreaLine(2, { { 1.0f, 2.0f }, { 3.0f, 4.0f } }, 9.0f, { { 5.0f, 6.0f } }, { 7.0f }, false, true, false);
	PublishLocations();
	ASSERT_TRUE(myGame->SendRequest(myHuman.get(), 8, -1, 210.0f, 220.0f, 0, u""));
	PublishLocations();
	ASSERT_TRUE(myGame->SendRequest(myHuman.get(), 2, -1, 100.0f, 380.0f, 0, u""));
	ASSERT_EQ(Orders().size(), 3u) << myLog.Joined();
	// Accepts the last of the three, so that the save holds accepted and unaccepted orders side by
	// side.
	ASSERT_TRUE(AI().GetWrapper().AcceptRequest(u32(Orders()[2]->myOrderId)));
	Frames(2);
	// Writes the orders in list order, with their instance ids and areas, so that comparing two
	// texts also catches a changed sequence or a renumbered order. Floats are written with six
	// decimals.
	auto describe = [this] {
		std::string text;
		for (const std::unique_ptr<Order>& order : Orders())
		{
			text += std::to_string(order->GetInstanceId()) + " " + std::to_string(order->myOrderType) + " " + std::to_string(order->myOrderId) + " " +
				std::to_string(order->myPosition[0]) + "," + std::to_string(order->myPosition[1]) + " " + std::to_string(order->myExpireTime) + " " +
				std::to_string(order->myIHaveAccepted) + " sp " + std::to_string(order->mySpOrderType) + " stripes";
			for (const Order::Point& point : order->myMoveStripes)
				text += " " + std::to_string(point.myX) + "," + std::to_string(point.myZ);
			text += " zones";
			for (const PL_CAI_Simple_Zone& zone : order->myKillZones)
				text += " " + std::to_string(zone.myX) + "," + std::to_string(zone.myY) + "," + std::to_string(zone.myRadius);
			text += "\n";
		}
		return text;
	};
	const std::string path = SaveToFile();
	ASSERT_FALSE(path.empty()) << myLog.Joined();
	const f32 saved = QI_Time::ourCurrentTime;
	const std::string orders = describe();
	// The first match plays on after the save to give the reference: the loaded one must reach the
	// same orders and the same state after the same 60 frames.
	Frames(60);
	const std::string ordersAfter = describe();
	const std::vector<std::string> state = PLCO_PersistentStateDump::Lines();

	// The old match is torn down before the load starts, the game first because it refers to the
	// bots and the human as its players.
	myGame.reset();
	myBots.reset();
	myHuman.reset();
	// Orders hold absolute expiry times. Without turning the clock back, the loaded orders would
	// have less time left than at the save and the two runs would not match.
	QI_Time::ourCurrentTime = saved;
	ASSERT_TRUE(StartLoadFromFile(path));
	// Has to run between the start and the end of the load: the objects built here take their
	// state from the save that is being read.
	ASSERT_TRUE(MakeMatchWithBots()) << myLog.Joined();
	ASSERT_TRUE(PLCO_PersistenceManager::FinishLoad()) << myLog.Joined();
	EXPECT_EQ(describe(), orders);
	EXPECT_TRUE(Data().myOrdersLoadedFlag);
	Frames(60);
	EXPECT_EQ(describe(), ordersAfter);
	EXPECT_EQ(PLCO_PersistentStateDump::Compare(state, PLCO_PersistentStateDump::Lines()), std::vector<std::string>());
	// A new order takes an id no loaded order holds.
	PublishLocations();
	ASSERT_TRUE(Data().StrategicMapCreateOrder(10, 77, locMapOrderHumanSlot, 10.0f, -1, 50, 50, 0));
	myLog.Clear();
	EXPECT_NE(FindOrder(77), nullptr);
	// The order just made is in the list too, so an instance id used again would be counted twice.
	for (const std::unique_ptr<Order>& order : Orders())
		EXPECT_EQ(std::count_if(Orders().begin(), Orders().end(), [&](const std::unique_ptr<Order>& o) { return o->GetInstanceId() == order->GetInstanceId(); }), 1);
}

TEST_F(PL_CAI_StrategicMapOrderTest, LoadedOrdersAndTheirAreasAreBounded)
{
	ASSERT_TRUE(MakeMatchWithBots()) << myLog.Joined();
	// A lone order outside the bot's list is enough here, because it takes the records of its
	// areas itself.
	Order order;
	struct Case
	{
		const char* myType;
		s32 myCount;
		bool myLastTakenFlag;
	};
	// For stripes and kill zones alike the 30th record is taken and the 31st refused. An unknown
	// record type is refused at once.
	const Case cases[] = {
		{ "PL_CAI_AI_Movestripe", 30, true },
		{ "PL_CAI_AI_Movestripe", 31, false },
		{ "PL_CAI_AI_KillZone", 30, true },
		{ "PL_CAI_AI_KillZone", 31, false },
		{ "PL_CAI_SomethingElse", 1, false },
	};
	for (const Case& c : cases)
	{
		order.myMoveStripes.clear();
		order.myKillZones.clear();
		bool taken = true;
		for (s32 i = 0; i < c.myCount; ++i)
		{
			PLCO_PersistentDynamicMember record(c.myType, u32(i));
			record.AddFloatParameter("myX", 1.0f);
			record.AddFloatParameter("myY", 2.0f);
			record.AddFloatParameter("radius", 3.0f);
			// Overwritten by each record, so what remains after the loop is the answer to the last
			// one, which is the one the limit decides.
			taken = order.CreateDynamicMember(record);
		}
		EXPECT_EQ(taken, c.myLastTakenFlag) << c.myType << " " << c.myCount;
	}
	// An order record without an instance id is refused.
	PLCO_PersistentDynamicMember record("PL_CAI_StrategicMap_Order", 0);
	EXPECT_FALSE(Data().CreateDynamicMember(record));
}

TEST_F(PL_CAI_StrategicMapOrderTest, AnOrderAPlatoonTookUpIsAcknowledgedOnceWithTheTextOfItsType)
{
	ASSERT_TRUE(MakeMatchWithBots()) << myLog.Joined();
	Frames(4);
	ASSERT_FALSE(Data().myPlatoons.empty());
	PublishLocations();
	ASSERT_TRUE(myGame->SendRequest(myHuman.get(), 5, -1, 100.0f, 390.0f, 0, u""));
	ASSERT_EQ(Orders().size(), 1u) << myLog.Joined();
	const s32 orderId = Orders()[0]->myOrderId;
	// Counts the lines the human's recording player received that contain the text.
	auto count = [this](const std::string& aText) {
		return std::count_if(myHuman->myLines.begin(), myHuman->myLines.end(), [&](const std::string& aLine) { return aLine.find(aText) != std::string::npos; });
	};
	PL_CAI_MilitaryBrain& brain = *AI().GetCommander()->GetBrain();
	// A platoon whose mission carries no order, one with an order that
	// expired, and one that took this order up; two reports.
	const size_t platoons = Data().myPlatoons.size();
	// Platoon 0 carries the order, platoon 1 an id that no order in the list has, and the rest
	// none. Only the first may lead to an acknowledgement.
	Data().myPlatoons[0]->myMission.myOrderId = orderId;
	for (size_t i = 1; i < platoons; ++i)
		Data().myPlatoons[i]->myMission.myOrderId = i == 1 ? 4242 : -1;
	// Drops what the request itself sent to the human, so that the counts below cover the
	// acknowledgement alone.
	myHuman->myLines.clear();
	// Called twice on purpose: once AcceptIsSent is set, the second call must send nothing, so
	// each message is counted once.
	brain.AcknowledgeOrders();
	brain.AcknowledgeOrders();
	EXPECT_TRUE(Orders()[0]->AcceptIsSent);
	EXPECT_TRUE(Orders()[0]->myIHaveAccepted);
	EXPECT_EQ(count("RequestAccepted"), 1) << ::testing::PrintToString(myHuman->myLines);
	EXPECT_EQ(count("PlayerReceiveChatPrivate"), 1) << ::testing::PrintToString(myHuman->myLines);

	// The text by order type.
	struct Case
	{
		s32 myType;
		u32 myText;
	};
	// Types 4 and 9 share text 1. Types 3, 6, 10 and 11 have no text of their own and get 8.
	const Case cases[] = { { 2, 4 }, { 4, 1 }, { 5, 2 }, { 7, 0 }, { 8, 3 }, { 9, 1 }, { 12, 6 }, { 3, 8 }, { 6, 8 }, { 10, 8 }, { 11, 8 } };
	for (const Case& c : cases)
		EXPECT_EQ(PL_CAI_MilitaryBrain::GetOrderTextIndex(c.myType), c.myText) << c.myType;
}

TEST_F(PL_CAI_StrategicMapOrderTest, AGameModeResetDropsEveryOrderOfTheBotOtherGameModeDataNone)
{
	ASSERT_TRUE(MakeMatchWithBots()) << myLog.Joined();
	struct Case
	{
		u8 myItem;
		s32 myValue;
		size_t myOrdersLeft;
	};
	// Both parts must fit: item 10 with value 1 or 3 clears the list, while value 2 of the same
	// item, or value 1 of item 9, leaves both orders. The call returns true in every row, so its
	// result does not tell whether a reset took place.
	const Case cases[] = { { 10, 2, 2 }, { 9, 1, 2 }, { 10, 1, 0 }, { 10, 3, 0 } };
	for (const Case& c : cases)
	{
		SCOPED_TRACE(std::to_string(c.myItem) + " " + std::to_string(c.myValue));
		// Refilled for each row, so that a reset in one row cannot pass for a reset in the next.
		Orders().clear();
		for (s32 id : { 41, 42 })
		{
			Orders().push_back(std::make_unique<Order>());
			Orders().back()->myOrderId = id;
		}
		EXPECT_TRUE(Bot().SetGameModeData_Int(c.myItem, c.myValue));
		// Checked without running a frame, so the orders have to be dropped within the call
		// itself.
		EXPECT_EQ(Orders().size(), c.myOrdersLeft);
	}
}
