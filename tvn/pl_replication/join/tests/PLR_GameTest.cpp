// The joining client's game proxy: each order of the user becomes a command
// the host's client object reads and its game carries out; the proxy's own
// limits (chat length, lists of 255, the aim rate, event arguments).
#include "PLR_Game.h"
#include "PLR_HostTestSupport.h"

#include "PLCO_UnitType.h"
#include "PLG_Player.h"
#include "PLG_PlayerContainer.h"
#include "PLG_Spawner.h"
#include "PLG_Unit.h"
#include "PLG_UnitContainer.h"

using namespace PLR_HostTest;

namespace
{
	class PLR_GameTest : public HostMatchTest
	{
	protected:
		PLR_GameTest() : myOutgoing(PLR_Client::ourMessageSize) {}

		// The commands the proxy wrote, read back with the table.
		std::vector<PLR_WireMessage> Commands()
		{
			std::vector<PLR_WireMessage> commands;
			std::vector<u8> wire = PLR_WireTest::Bytes(myOutgoing);
			myOutgoing.Clear();
			if (wire.empty())
				return commands;
			QN_ReadMessage reader(PLR_Client::ourMessageSize);
			EXPECT_EQ(wire.size(), reader.BuildMe(wire.data(), u32(wire.size())));
			while (!reader.AtEnd())
			{
				u16 id = 0;
				EXPECT_TRUE(reader.ReadDelimiter(id));
				PLR_WireMessage command;
				EXPECT_TRUE(command.Read(reader, id, true)) << id;
				commands.push_back(std::move(command));
			}
			return commands;
		}

		QN_WriteMessage myOutgoing;
	};
}

TEST_F(PLR_GameTest, AMoveAndAPurchaseReachTheHostsGame)
{
	PLR_Game game(myOutgoing);
	EXPECT_EQ(&game, PLR_Game::GetCurrent());
	const PLG_Unit* own = myGame->GetUnits().GetUnit(myOwn);
	ASSERT_NE(nullptr, own);
	const s32 orders = own->GetOrderQueue().Count();
	ASSERT_TRUE(game.MoveToPosition(nullptr, myOwn, 520.0f, 0.0f, 330.0f, 0.0f, 0.0f, true, PLCO_IGame::MakeOrderFlags(false, false, -1)));
	const u32 type = myTypes->GetUnitTypeByName("duneRifles")->GetNameHash();
	ASSERT_TRUE(game.SpawnerSetPayload(nullptr, 1, &type));
	ASSERT_TRUE(ParseBytes(PLR_WireTest::Bytes(myOutgoing))) << myLog.Joined();
	EXPECT_GT(own->GetOrderQueue().Count(), orders) << myLog.Joined();
	EXPECT_GT(myGame->GetPlayers().GetSlot(ourRemoteSlot)->GetSpawner().GetPayloadCost(), 0) << myLog.Joined();
}

TEST_F(PLR_GameTest, TheProxysLimitsHoldOnTheWire)
{
	PLR_Game game(myOutgoing);
	// Chat: 600 characters go as their first 500.
	ASSERT_TRUE(game.SendChat(nullptr, std::u16string(600, u'a').c_str(), true));
	// A receiver that is in no table slot goes as 16.
	ASSERT_TRUE(game.SendChatPrivate(nullptr, u"psst", 40));
	// Lists of a one-byte count: 300 targets go as 255.
	std::vector<u16> targets(300, u16(myRifles));
	ASSERT_TRUE(game.AttackUnits(nullptr, myOwn, u32(targets.size()), targets.data(), false, false));
	// An event with (integer, text, float) arguments: "if", the integer and
	// the float; an event without a tuple: an empty type string.
	const s32 integers[] = {7};
	const f32 floats[] = {2.5f};
	ASSERT_TRUE(game.PlayerEventWithArguments("Boom", "isf", integers, floats));
	ASSERT_TRUE(game.PlayerEvent(nullptr, "Plain", nullptr));
	// The client script's tuple, as its repr(): the integers, truth values
	// and floats travel, a text is logged and left out.
	ASSERT_TRUE(game.PlayerEvent(nullptr, "Scripted", "(3, 'pier', -1.5, True)"));
	// Answered here: nothing is written.
	EXPECT_TRUE(game.MessageBoxClosed(nullptr, 3));
	EXPECT_TRUE(game.SetPauseState(nullptr, true));
	EXPECT_FALSE(game.LosTestForAI(0, 0, 0, 1, 1, 1, 0, 0));
	const std::vector<PLR_WireMessage> commands = Commands();
	ASSERT_EQ(6u, commands.size());
	EXPECT_EQ(500u, commands[0].myValues[0].myWide.size());
	EXPECT_EQ(16, commands[1].myValues[1].myInt);
	EXPECT_EQ(255, commands[2].myValues[3].myInt);
	EXPECT_EQ(4u + 255u, commands[2].myValues.size());
	ASSERT_EQ(4u, commands[3].myValues.size());
	EXPECT_EQ("if", commands[3].myValues[1].myText);
	EXPECT_EQ(7, commands[3].myValues[2].myInt);
	EXPECT_FLOAT_EQ(2.5f, commands[3].myValues[3].myFloat[0]);
	ASSERT_EQ(2u, commands[4].myValues.size());
	EXPECT_EQ("", commands[4].myValues[1].myText);
	ASSERT_EQ(5u, commands[5].myValues.size());
	EXPECT_EQ("ifi", commands[5].myValues[1].myText);
	EXPECT_EQ(3, commands[5].myValues[2].myInt);
	EXPECT_FLOAT_EQ(-1.5f, commands[5].myValues[3].myFloat[0]);
	EXPECT_EQ(1, commands[5].myValues[4].myInt);
	// (The text of both events with arguments.)
	EXPECT_EQ(2, myLog.CountContaining("Event data no 1 was of unsupported argument type str. Ignored."));
}

TEST_F(PLR_GameTest, AimingGoesAtMostTwiceASecond)
{
	QI_Time::ourCurrentTime = 50.0f;
	PLR_Game game(myOutgoing);
	for (f32 time = 50.0f; time < 50.2f; time += 0.02f)
	{
		QI_Time::ourCurrentTime = time;
		ASSERT_TRUE(game.DirectAttackAim(nullptr, myOwn, 1.0f, 2.0f, 3.0f));
	}
	EXPECT_TRUE(Commands().empty());
	QI_Time::ourCurrentTime = 50.5f;
	ASSERT_TRUE(game.DirectAttackAim(nullptr, myOwn, 1.0f, 2.0f, 3.0f));
	ASSERT_TRUE(game.DirectAttackAim(nullptr, myOwn, 1.0f, 2.0f, 3.0f));
	EXPECT_EQ(1u, Commands().size());
	// After a pause the send time catches up with the clock, one step each.
	QI_Time::ourCurrentTime = 52.0f;
	for (int i = 0; i < 5; ++i)
		ASSERT_TRUE(game.DirectAttackAim(nullptr, myOwn, 1.0f, 2.0f, 3.0f));
	EXPECT_EQ(3u, Commands().size());
}
