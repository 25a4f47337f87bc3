// The computer-player functions of tvn.game: they name a bot by its slot and
// reach its AI root, commander and commander data; a slot without a bot
// answers as usual except where the functions name an error; zone and line
// lists are read as pairs and separated lines; the match's script debug list
// holds a bot once.
#include "TVNG_QPycAIControl.h"
#include "TVNG_ScriptFunctionsTestSupport.h"

#include "PLCO_DataDirectory.h"
#include "PL_CAI_HarborBotTest.h"
#include "PLCO_PeriodicTimers.h"
#include "PL_AIPlayer.h"
#include "PL_CAI_AI.h"
#include "PL_CAI_BotContainer.h"
#include "PL_CAI_CommanderAI.h"
#include "PL_CAI_CommanderAI_Data.h"
#include "PL_CAI_CommanderRecords.h"
#include "PL_CAI_StrategicMapOrder.h"
#include "PL_CAI_Zone.h"
#include "QC_Hash.h"
#include "TVNO_BotOptions.h"
#include "TVNO_SupportManager.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace
{
	f64 locAIControlClock()
	{
		return f64(QI_Time::ourCurrentTime);
	}

	using Point = PL_CAI_StrategicMap_Order::Point;

	// The three script players' game with a bot container: the coast's
	// armour bot in slot 3 (team 1) and the dune's in slot 4 (team 2).
	class TVNG_QPycAIControlTest : public TVNG_ScriptFunctionsTest
	{
	protected:
		void SetUp() override
		{
			// The functions join tvn.game before the interpreter starts.
			ASSERT_TRUE(TVNG_QPycAIControl::Register());
			TVNG_ScriptFunctionsTest::SetUp();
			PLCO_PeriodicTimers::SetGameTimeReader(&locAIControlClock);
			CopyBuiltMapFiles({ "analysis.nnn" });
			myCache = std::make_unique<PL_CAI_TestTerrainCache>(myFolder.Path());
			ASSERT_TRUE(myCache->IsReady());
			LoadHarborMap();
			ASSERT_TRUE(StartGame()) << myLog.Joined();
			ASSERT_TRUE(TVNO_SupportManager::Create(PLCO_DataDirectory::GetInstance()->GetDataRoot())) << myLog.Joined();
			myOptions = std::make_unique<TVNO_BotOptions>();
			myOptions->myBotMode = TVNO_BotOptions::BOT_MODE_NONE;
			myBots.reset(PL_CAI_MakeTestBots(myGame.get(), &myMission, &myTeams, myOptions.get()));
			ASSERT_NE(myBots, nullptr) << myLog.Joined();
			ASSERT_NE(myBots->CreatePlayer(3, 1, 1, "ai/coast_armor.ice", QC_HashString("ROLE_ARMOR")), nullptr) << myLog.Joined();
			ASSERT_NE(myBots->CreatePlayer(4, 2, 1, "ai/dune_armor.ice", QC_HashString("ROLE_ARMOR")), nullptr) << myLog.Joined();
			// The first frame joins the bots' teams.
			(void)Step(0.0625f);
			ASSERT_TRUE(myBots->Update()) << myLog.Joined();
			// The game scripts' position class, as the module "position"
			// gives it.
			ASSERT_EQ(Run("import sys, types\n"
						  "class Position:\n"
						  "    def __init__(self, x, y, z):\n"
						  "        self.__x, self.__y, self.__z = float(x), float(y), float(z)\n"
						  "sys.modules['position'] = types.ModuleType('position')\n"
						  "sys.modules['position'].Position = Position\n"),
				"");
		}
		void TearDown() override
		{
			// The bots are players of the game: they go after it.
			myGame.reset();
			myBots.reset();
			myOptions.reset();
			TVNO_SupportManager::Destroy();
			PLCO_PeriodicTimers::GetInstance().DisableAll();
			PLCO_PeriodicTimers::SetGameTimeReader(nullptr);
			ReleaseHarborMap();
			myCache.reset();
			TVNG_ScriptFunctionsTest::TearDown();
		}

		PL_AIPlayer& Bot(u32 aSlot) { return *myBots->GetBot(aSlot); }
		PL_CAI_CommanderAI& Commander(u32 aSlot) { return *Bot(aSlot).GetAI()->GetCommander(); }
		PL_CAI_CommanderAI_Data& Data(u32 aSlot) { return *Commander(aSlot).GetData(); }
		// The bot's one scripted order.
		const PL_CAI_StrategicMap_Order* Order(u32 aSlot)
		{
			const auto& orders = Data(aSlot).myStrategicMapOrders;
			return orders.size() == 1 ? orders.front().get() : nullptr;
		}

		std::unique_ptr<TVNO_BotOptions> myOptions;
		std::unique_ptr<PL_CAI_BotContainer> myBots;
		std::unique_ptr<PL_CAI_TestTerrainCache> myCache;
	};

	std::vector<std::pair<f32, f32>> locPoints(const std::vector<Point>& somePoints)
	{
		std::vector<std::pair<f32, f32>> out;
		for (const Point& point : somePoints)
			out.emplace_back(point.myX, point.myZ);
		return out;
	}
}

TEST_F(TVNG_QPycAIControlTest, TheSwitchesReachTheBotOfTheSlotAndAnEmptySlotChangesNothing)
{
	const PL_CAI_MilitaryBrain_Parameters& coast = Data(3).myParameters;
	const PL_CAI_MilitaryBrain_Parameters& dune = Data(4).myParameters;
	const bool duneTAOff = dune.myFireTaOnlyOnRequest;
	const TVNG_ScriptCase calls[] = {
		{ "EnableAITAUse(3, 0)", "True" },
		{ "EnableAIBuy(3, 0)", "True" },
		// The defensive abilities stay on by default.
		{ "EnableAISpecialAbilities(3, 0)", "True" },
		{ "EnableAIInfantryEnterBuildings(3, 0)", "True" },
		{ "SetShouldBlockForIncomingArtillery(3, 1)", "True" },
		{ "SetAISpecialAbilityOffensiveFactor(3, 0.5)", "True" },
		// No bot in slot 9 or -1: nothing happens, the usual answer.
		{ "EnableAITAUse(9, 0), EnableAIBuy(-1, 0), EnableAI(9, 0)", "(True, True, True)" },
		{ "IsAIEnabled(9), IsAIEnabled(3)", "(False, True)" },
		{ "EnableAI(3, 0), IsAIEnabled(3), IsAIEnabled(4)", "(True, False, True)" },
	};
	ExpectCases(calls);
	EXPECT_TRUE(coast.myFireTaOnlyOnRequest);
	EXPECT_FALSE(coast.myAICanBuy);
	EXPECT_FALSE(coast.myAICanUseOffensiveSpecialAbility);
	EXPECT_TRUE(coast.myAICanUseDefensiveSpecialAbility);
	EXPECT_FALSE(coast.myGoIntoHousesWithInf);
	EXPECT_TRUE(coast.myShouldBlockForArtillerySP);
	EXPECT_FLOAT_EQ(coast.mySpecialAbilityOffensiveFactor, 0.5f);
	EXPECT_TRUE(myLog.Contains("SINGLEPLAYER: Setting mySpecialAbilityOffensiveFactor to 0.500000 for AI on slot: 3"));
	EXPECT_EQ(dune.myFireTaOnlyOnRequest, duneTAOff) << "the other bot keeps its switch";

	// Turned on again; the defensive abilities by the third argument.
	const TVNG_ScriptCase again[] = {
		{ "EnableAITAUse(3, 1), EnableAIBuy(3, 2), EnableAI(3, 1), IsAIEnabled(3)", "(True, True, True, True)" },
		{ "EnableAISpecialAbilities(3, 1, 0)", "True" },
	};
	ExpectCases(again);
	EXPECT_FALSE(coast.myFireTaOnlyOnRequest);
	EXPECT_TRUE(coast.myAICanBuy);
	EXPECT_TRUE(coast.myAICanUseOffensiveSpecialAbility);
	EXPECT_FALSE(coast.myAICanUseDefensiveSpecialAbility);
	ASSERT_EQ(Text("EnableAISpecialAbilities(3)"), "True");
	EXPECT_TRUE(coast.myAICanUseDefensiveSpecialAbility);
}

TEST_F(TVNG_QPycAIControlTest, AnObjectThatIsNoPositionRaisesATypeError)
{
	// "P" is where the refused object goes; a good position is V.
	const char* const calls[] = {
		"HoldAICommandPointArea(3, P, 1)",
		"DropTAUsingMeAsHost(3, 1, V, P)",
	};
	ExpectPositionsRefused(calls);
	EXPECT_TRUE(Data(3).myStrategicMapOrders.empty()) << "no order reached the bot";
}

TEST_F(TVNG_QPycAIControlTest, TheDebugListHoldsABotOnceAndAnUnknownSlotRaisesOnTheQuestion)
{
	const TVNG_ScriptCase cases[] = {
		{ "IsScriptDebugOutputAIEnable(3)", "False" },
		{ "ScriptDebugOutputAIEnable(3), ScriptDebugOutputAIEnable(3), ScriptDebugOutputAIEnable(4)", "(None, None, None)" },
		{ "IsScriptDebugOutputAIEnable(3), IsScriptDebugOutputAIEnable(4)", "(True, True)" },
		// Listed once: one removal takes it out; the other stays.
		{ "ScriptDebugOutputAIDisable(3), IsScriptDebugOutputAIEnable(3), IsScriptDebugOutputAIEnable(4)", "(None, False, True)" },
		{ "ScriptDebugOutputAIDisable(3), ScriptDebugOutputAIEnable(9), ScriptDebugOutputAIDisable(9)", "(None, None, None)" },
		{ "IsScriptDebugOutputAIEnable(9)", "Exception: No such AI player:9" },
	};
	ExpectCases(cases);
	EXPECT_TRUE(myBots->IsScriptDebugged(4));
	EXPECT_FALSE(myBots->IsScriptDebugged(3));
}

TEST_F(TVNG_QPycAIControlTest, AHoldLineSplitsItsLinesAtTheMarkAndBadListsRaise)
{
	ASSERT_EQ(Text("HoldAIZoneLine(3, [Vector3(10, 0, 20), Vector3(30, 0, 40), Vector3(-1, -1, -1), Vector3(50, 0, 60), Vector3(70, 0, 80)], "
				   "12.5, [Vector3(100, 0, 110), 15, Vector3(120, 0, 130), 7.5], 1, 0, 1, 2)"),
		"True");
	const PL_CAI_StrategicMap_Order* order = Order(3);
	ASSERT_NE(order, nullptr);
	EXPECT_EQ(order->mySpOrderType, PL_CAI_StrategicMap_Order::SP_HOLD_LINE);
	const std::vector<std::pair<f32, f32>> stripes = { { 10.0f, 20.0f }, { 30.0f, 40.0f }, { -1.0f, -1.0f }, { 50.0f, 60.0f }, { 70.0f, 80.0f },
		{ -1.0f, -1.0f } };
	EXPECT_EQ(locPoints(order->myMoveStripes), stripes) << "two lines, A-B and C-D";
	EXPECT_FLOAT_EQ(order->myMoveAreaStripesWidth, 12.5f);
	ASSERT_EQ(order->myKillZones.size(), 2u);
	EXPECT_FLOAT_EQ(order->myKillZones[0].myX, 100.0f);
	EXPECT_FLOAT_EQ(order->myKillZones[0].myY, 110.0f);
	EXPECT_FLOAT_EQ(order->myKillZones[0].myRadius, 15.0f);
	EXPECT_FLOAT_EQ(order->myKillZones[1].myRadius, 7.5f);
	// Flags count only when 1; the last integer is the stance.
	EXPECT_TRUE(order->myUseSpreadOutPositions);
	EXPECT_FALSE(order->myUseHeightAdv);
	EXPECT_TRUE(order->myUseFlanking);
	EXPECT_EQ(Data(3).myParameters.myAIScriptStance, 2);

	const TVNG_ScriptCase refused[] = {
		{ "HoldAIZoneLine(3, [Vector3(1, 0, 1)], 5.0, 7)", "Exception: Killzones must be of type list. Use [] to specify no killzone." },
		{ "HoldAIZoneLine(3, [Vector3(1, 0, 1)], 5.0, [Vector3(1, 0, 1), 'wide'])", "Exception: Invalid killzone radius. Must be float or integer." },
		{ "HoldAIZoneLine(3, 4, 5.0, [])", "Exception: Line list must be of type list." },
		{ "HoldAIZoneLine(3, [], 5.0, [])", "Exception: At least one line must be spefified." },
		// Thirty points and one separator are more than a hold line takes.
		{ "HoldAIZoneLine(3, [Vector3(i, 0, i) for i in range(30)], 5.0, [])", "Exception: AI function HoldAreaLine Failed. Check your parameters" },
		// No bot in the slot: the lists are still read.
		{ "HoldAIZoneLine(9, [Vector3(1, 0, 1)], 5.0, [])", "True" },
		{ "HoldAIZoneLine(9, [], 5.0, [])", "Exception: At least one line must be spefified." },
	};
	ExpectCases(refused);
	EXPECT_TRUE(myLog.Contains("TOO MANY MOVE AREA STRIPES DEFINED (MORE THEN 29 incl +1 for each new stripe)"));
	EXPECT_EQ(locPoints(Order(3)->myMoveStripes), stripes) << "a refused line keeps the order";
}

TEST_F(TVNG_QPycAIControlTest, AHoldZoneWithoutAPointHoldsItsKillZonesAndACommandPointAreaFollowsItsMode)
{
	ASSERT_EQ(Text("HoldAIZone(3, None, 0.0, [Position(40, 0, 50), 30], 1)"), "True");
	const PL_CAI_StrategicMap_Order* order = Order(3);
	ASSERT_NE(order, nullptr);
	EXPECT_EQ(order->mySpOrderType, PL_CAI_StrategicMap_Order::SP_HOLD_ZONE);
	ASSERT_EQ(order->myKillZones.size(), 1u);
	EXPECT_FLOAT_EQ(order->myKillZones[0].myX, 40.0f);
	EXPECT_FLOAT_EQ(order->myKillZones[0].myY, 50.0f);
	EXPECT_FLOAT_EQ(order->myKillZones[0].myRadius, 30.0f);
	EXPECT_FLOAT_EQ(order->myMoveAreaZone.myRadius, -1.0f) << "no point";

	ASSERT_EQ(Text("HoldAIZone(3, Vector3(200, 0, 300), 45.0, [], 0)"), "True");
	order = Order(3);
	ASSERT_NE(order, nullptr);
	EXPECT_TRUE(order->myKillZones.empty());
	EXPECT_FLOAT_EQ(order->myMoveAreaZone.myX, 200.0f);
	EXPECT_FLOAT_EQ(order->myMoveAreaZone.myY, 300.0f);
	EXPECT_FLOAT_EQ(order->myMoveAreaZone.myRadius, 45.0f);
	const TVNG_ScriptCase refused[] = {
		{ "HoldAIZone(3, None, 0.0, [Vector3(1, 0, 1), None], 0)", "Exception: Expected a float or an integer radius after each position." },
		{ "HoldAIZone(3, None, 0.0, [7, 30], 0)", "Exception: Expected a position (Vector3 or Position)." },
		{ "HoldAIZone(3, None, 0.0, 5, 0)", "TypeError: object of type 'int' has no len()" },
	};
	ExpectCases(refused);

	// Mode 0 holds with stance 1, mode 1 with stance 0; other modes nothing.
	struct Case
	{
		s32 myMode;
		s32 myStance;
	};
	const Case cases[] = { { 0, 1 }, { 1, 0 } };
	for (const Case& c : cases)
	{
		ASSERT_EQ(Text("HoldAICommandPointArea(4, Vector3(500, 0, 600), " + std::to_string(c.myMode) + ")"), "True");
		order = Order(4);
		ASSERT_NE(order, nullptr) << c.myMode;
		EXPECT_EQ(order->mySpOrderType, PL_CAI_StrategicMap_Order::SP_HOLD_COMMAND_POINT);
		EXPECT_FLOAT_EQ(order->myPosition[0], 500.0f);
		EXPECT_FLOAT_EQ(order->myPosition[1], 600.0f);
		EXPECT_EQ(Data(4).myParameters.myAIScriptStance, c.myStance) << c.myMode;
	}
	const u32 before = Order(4)->GetInstanceId();
	ASSERT_EQ(Text("HoldAICommandPointArea(4, Vector3(1, 0, 1), 2)"), "True");
	EXPECT_EQ(Order(4)->GetInstanceId(), before);
}

TEST_F(TVNG_QPycAIControlTest, TacticalAidZonesHiddenZonesAndADropForTheScript)
{
	ASSERT_EQ(Text("SetAITAZones(3, [Vector3(10, 0, 20), 25, Position(30, 0, 40), 5.5])"), "True");
	const std::vector<PL_CAI_Simple_Zone>& zones = Data(3).myParameters.myAllowedTAZones;
	ASSERT_EQ(zones.size(), 2u);
	EXPECT_FLOAT_EQ(zones[0].myX, 10.0f);
	EXPECT_FLOAT_EQ(zones[0].myY, 20.0f);
	EXPECT_FLOAT_EQ(zones[0].myRadius, 25.0f);
	EXPECT_FLOAT_EQ(zones[1].myRadius, 5.5f);
	// An empty list leaves the zones.
	ASSERT_EQ(Text("SetAITAZones(3, [])"), "True");
	EXPECT_EQ(Data(3).myParameters.myAllowedTAZones.size(), 2u);

	// A command point the bot knows of: hidden, shown, removed.
	PL_AIPlayer& bot = Bot(3);
	ASSERT_TRUE(bot.AddCommandPoint(77, "", 400.0f, 0.0f, 500.0f, 0, true));
	auto zone = [&]() -> const PL_CAI_Zone* {
		for (const std::unique_ptr<PL_CAI_Zone>& known : bot.GetAI()->GetZones())
			if (known->myId == 77)
				return known.get();
		return nullptr;
	};
	ASSERT_NE(zone(), nullptr);
	ASSERT_EQ(Text("HideAIZone(3, 77, 1)"), "True");
	EXPECT_TRUE(zone()->myIsHiddenFlag);
	ASSERT_EQ(Text("HideAIZone(3, 77, 0)"), "True");
	EXPECT_FALSE(zone()->myIsHiddenFlag);
	ASSERT_EQ(Text("RemoveAIZone(3, 77), HideAIZone(9, 77, 1), RemoveAIZone(9, 77)"), "(True, True, True)");
	EXPECT_EQ(zone(), nullptr);
	ASSERT_EQ(bot.GetAI()->GetDisregardedZones().size(), 1u);

	// The drop goes through the command interface as the bot's: a command
	// it refuses raises; one it takes answers True, and the game tells the
	// bot whether the aid was used.
	const s32 barrage = s32(QC_HashString("harborBarrage"));
	const std::string aid = std::to_string(barrage);
	EXPECT_EQ(Text("DropTAUsingMeAsHost(9, 1, Vector3(), Vector3())"), "Exception: No such AI player:9");
	EXPECT_EQ(Text("DropTAUsingMeAsHost(3, " + aid + ", Vector3(float('nan'), 0, 600), Vector3(0, 0, 1))"),
		"Exception: Couldn't use TA (" + aid + "). Check so the AI player has enough TA points and so that the TA wasn't in cool down state.");
	QI_Time::ourCurrentTime += 1000.0f;
	ASSERT_TRUE(bot.SetAP(0, 0, 5000.0f));
	const PL_CAI_SupportWeaponRecord* record = nullptr;
	for (const PL_CAI_SupportWeaponRecord& known : Data(3).mySupportWeapons)
		record = known.myName == "harborBarrage" ? &known : record;
	ASSERT_NE(record, nullptr);
	EXPECT_EQ(Text("DropTAUsingMeAsHost(3, " + aid + ", Vector3(600, 0, 600), Vector3(0, 0, 1))"), "True") << myLog.Joined();
	EXPECT_TRUE(record->myInUseFlag) << "the game used the aid";
}
