// The host's client object reads the commands of a remote player in a
// hosted harbor match: orders for units that are not the sender's never
// reach the game, unknown commands and failed game calls end the parse
// (the factory then drops that client), PlayerInfo renames only the
// sender's own slot and leaves a player in the match in use, and the
// outstanding game starts never go below zero.
#include "PLR_HostTestSupport.h"
#include "PLR_RegistrationMessages.h"

#include "PLG_UnitRelations.h"

#include "PLCO_PlayerInfo.h"
#include "PLG_Player.h"
#include "PLG_PlayerContainer.h"
#include "PLG_Unit.h"
#include "PLG_UnitContainer.h"
#include "TVNG_GameMode.h"

#include <algorithm>

using namespace PLR_HostTest;

namespace
{
	using PLR_ClientTest = HostMatchTest;

	// Searches for a part of a line, so a fragment of the message is enough. It sees every line
	// since the last myLog.Clear(), which is why the tests clear the log right before the command
	// they judge.
	bool Logged(const LogCapture& aLog, const std::string& aText)
	{
		const std::vector<std::string>& lines = aLog.Lines();
		return std::any_of(lines.begin(), lines.end(), [&](const std::string& aLine) { return aLine.find(aText) != std::string::npos; });
	}

	TEST_F(PLR_ClientTest, OrdersForAnotherPlayersUnitsNeverReachTheGame)
	{
		// myRifles and myRunner belong to slot 0 of team 1, myOwn to the sender in slot 2 of team
		// 2. Rows that name both kinds check that the ownership test looks at the ordered unit and
		// not just at some unit in the command.
		const s64 other = myRifles;
		const s64 own = myOwn;
		const s64 runner = myRunner;
		struct Case
		{
			const char* myWhat;
			PLR_WireMessage myCommand;
		};
		// Each row is parsed as a message of its own. The last two rows order nothing of another
		// player: they carry the negative ids -1 and -3, which must be stopped before the game
		// uses them as units.
		const std::vector<Case> cases = {
			{"stop", PLR_WireMessage(235).Int(other)},
			{"move", PLR_WireMessage(237).Int(other).Vector3(310, 0, 310).Float(0).Float(0).Int(0).Int(0).Int(-1)},
			{"formation", PLR_WireMessage(238).Float(0).Int(0).Int(0).Int(0).Int(0).Int(1).Int(other).Vector2(1, 1).Float(0)},
			{"follow", PLR_WireMessage(240).Int(other).Int(own).Float(5)},
			{"patrol", PLR_WireMessage(241).Int(other).Int(1).Vector3(320, 0, 320).Float(0).Float(0).Int(0).Int(0)},
			{"long move", PLR_WireMessage(242).Int(other).Vector2(400, 400)},
			{"attack position", PLR_WireMessage(243).Int(other).Int(0).Vector3(500, 0, 300)},
			{"attack unit", PLR_WireMessage(244).Int(other).Int(0).Int(own)},
			{"sub-group attackers", PLR_WireMessage(245).Int(1).Int(other).Int(0).Int(0).Int(1).Int(own)},
			{"attack units", PLR_WireMessage(247).Int(other).Int(0).Int(0).Int(1).Int(own)},
			{"sub-group on a building", PLR_WireMessage(249).Int(1).Int(other).Int(0).Int(0).Int(1)},
			{"stop attacking", PLR_WireMessage(252).Int(other)},
			{"direct shoot", PLR_WireMessage(253).Int(other).Int(1)},
			{"direct aim", PLR_WireMessage(254).Int(other).Vector3(500, 0, 300)},
			{"direct aim at a unit", PLR_WireMessage(255).Int(other).Int(own)},
			{"direct fire mode", PLR_WireMessage(259).Int(other).Int(1)},
			{"load another's squad", PLR_WireMessage(260).Int(other).Int(runner).Int(0)},
			{"load into another team's transport", PLR_WireMessage(261).Int(runner).Int(own).Int(0)},
			{"unload another's transport", PLR_WireMessage(262).Int(runner).Int(other).Int(0)},
			{"unload all of another's transport", PLR_WireMessage(263).Int(runner).Int(0)},
			{"enter a building", PLR_WireMessage(264).Int(other).Int(1).Int(0).Int(0)},
			{"blow", PLR_WireMessage(266).Int(other)},
			{"repair", PLR_WireMessage(267).Int(other).Int(own).Int(0)},
			{"lay a bridge", PLR_WireMessage(268).Int(other).Vector3(300, 0, 300).Float(0).Int(0)},
			{"fire behaviour", PLR_WireMessage(269).Int(other).Int(2)},
			{"take the unit", PLR_WireMessage(270).Int(other).Int(ourRemoteSlot)},
			{"a negative ability unit", PLR_WireMessage(296).Int(-1).Int(0)},
			{"a negative ability target", PLR_WireMessage(298).Int(own).Int(0).Int(-3)},
		};
		const PLG_Unit* rifles = myGame->GetUnits().GetUnit(myRifles);
		ASSERT_NE(nullptr, rifles);
		const s32 orders = rifles->GetOrderQueue().Count();
		for (const Case& c : cases)
		{
			myLog.Clear();
			// A dropped order still counts as a good parse. A false result would end the parse and
			// cost the sender its connection.
			EXPECT_TRUE(ParseCommands({c.myCommand})) << c.myWhat;
			// The game's own refusal would leave the rifles unchanged as well, so the state checks
			// below can't tell a drop in the client object from a refusal in the game. The absence
			// of these log texts does.
			EXPECT_FALSE(Logged(myLog, "Not units owner")) << c.myWhat << ": the game saw the order";
			EXPECT_FALSE(Logged(myLog, "illegal")) << c.myWhat << ": the game saw the order";
			// Matters most for command 270, which asks to hand the rifles to the sender's own
			// slot.
			EXPECT_TRUE(rifles->IsOwnedBy(myOwner)) << c.myWhat;
			EXPECT_EQ(orders, rifles->GetOrderQueue().Count()) << c.myWhat;
		}
	}

	// Unloading all of another player's transport takes a passenger of the
	// sender in that transport, not in some other one.
	TEST_F(PLR_ClientTest, UnloadingAllOfAnotherPlayersTransportNeedsAPassengerInThatOne)
	{
		PLG_Unit* own = myGame->GetUnits().GetUnit(myOwn);
		PLG_Unit* second = MakeUnitAt("tideRunner", 0, 340.0f);
		ASSERT_TRUE(own && second);
		// The remote player's rifleman rides in the owner's second transport.
		ASSERT_TRUE(myGame->GetUnitRelations().CreateRelation(PLG_UnitRelation::Contained, second, own));
		// The relation is made directly, without a load order, so the passenger's count is set by
		// hand to agree with it. It is put back to 0 at the end, before TearDown takes the game
		// apart.
		own->myInContainerCount = 1;
		const PLG_Unit* runner = myGame->GetUnits().GetUnit(myRunner);
		ASSERT_NE(nullptr, runner);
		const s32 orders = runner->GetOrderQueue().Count();
		myLog.Clear();
		// The order names myRunner while the sender's rifleman sits in the second transport. A
		// test that asked only whether the sender has a passenger somewhere would let this order
		// through.
		EXPECT_TRUE(ParseCommands({PLR_WireMessage(263).Int(myRunner).Int(0)}));
		EXPECT_FALSE(Logged(myLog, "ContainerUnloadAll")) << "the game saw the order";
		EXPECT_EQ(orders, runner->GetOrderQueue().Count());
		own->myInContainerCount = 0;
	}

	TEST_F(PLR_ClientTest, CommandsForTheSendersOwnUnitsAndTheMatchReachTheGame)
	{
		const PLG_Unit* own = myGame->GetUnits().GetUnit(myOwn);
		ASSERT_NE(nullptr, own);
		// Two commands in one message: the parse must go on after the chat and read the order
		// behind it. No Step follows, so both effects have to happen during the parse itself.
		ASSERT_TRUE(ParseCommands({PLR_WireMessage(232).Wide(u"hello team").Int(0), PLR_WireMessage(269).Int(myOwn).Int(2)}));
		EXPECT_TRUE(std::any_of(myMate->myLines.begin(), myMate->myLines.end(),
			[](const std::string& aLine) { return aLine.find("PlayerReceiveChat") != std::string::npos; }))
			<< "the second command of the message is parsed too";
		EXPECT_EQ(2, own->myFireBehaviour);
	}

	TEST_F(PLR_ClientTest, UnknownOrCutShortCommandsEndTheParse)
	{
		for (u16 id : {u16(0), u16(231), u16(234), u16(308), u16(309), u16(317), u16(318), u16(319), u16(321), u16(0xFFFF)})
		{
			myLog.Clear();
			// Written by hand as a bare id with no fields behind it, so the failure can come only
			// from the id and not from a field that did not fit.
			QN_WriteMessage out(PLR_Client::ourMessageSize);
			out.WriteDelimiter(id);
			EXPECT_FALSE(ParseBytes(PLR_WireTest::Bytes(out))) << id;
			EXPECT_TRUE(Logged(myLog, "unknown command '" + std::to_string(id) + "'")) << id;
		}
		QN_WriteMessage cut(PLR_Client::ourMessageSize);
		// A whole command 237 has a position, two floats and three more integers after the unit,
		// as in the "move" row above. Here the message stops after the unit id, so the reader runs
		// out in the middle of the command.
		cut.WriteDelimiter(237);
		cut.WriteUShort(myOwn);
		EXPECT_FALSE(ParseBytes(PLR_WireTest::Bytes(cut)));
		// ParseBytes builds nothing for an empty vector, so the parse starts at the end of its
		// input and succeeds without reading a command.
		EXPECT_TRUE(ParseBytes({})) << "an empty message";
	}

	TEST_F(PLR_ClientTest, PlayerInfoRenamesOnlyTheSendersOwnSlot)
	{
		PLCO_PlayerInfo* own = myMission.GetPlayerTable().GetPlayer(ourRemoteSlot);
		PLCO_PlayerInfo* mate = myMission.GetPlayerTable().GetPlayer(1);
		// Values that a fresh record would not have by chance: a rename that rewrote the whole
		// record instead of the name alone would lose them.
		own->myVoiceKey = 1234;
		own->myAdminFlag = 1;
		// A copy, because mate points into the live player table and would show a changed name on
		// both sides of the later comparison.
		const std::u16string mateName = mate->myName;
		const s32 mateTeam = mate->myTeam;
		ASSERT_EQ(1, own->myReadyFlag) << "the fixture's client is in the match";

		// The name is cut and not refused: the first 24 characters stay, which end in the middle
		// of "twenty", and the parse succeeds.
		EXPECT_TRUE(ParseCommands({PLR_WireMessage(320).Int(ourRemoteSlot).Wide(u"A name longer than twenty-four characters")}));
		EXPECT_EQ(std::u16string(u"A name longer than twent"), std::u16string(own->myName));
		EXPECT_EQ(1234, own->myVoiceKey);
		EXPECT_EQ(1, own->myAdminFlag);
		// The player the factory added before the command keeps its slot in use.
		EXPECT_EQ(1, own->myReadyFlag);

		// Slot 1 is the team mate's, 16 and 255 name no record. Unlike an order for a foreign
		// unit, which is dropped with a true result, a foreign slot here fails the parse.
		for (s64 slot : {s64(1), s64(16), s64(255)})
		{
			myLog.Clear();
			EXPECT_FALSE(ParseCommands({PLR_WireMessage(320).Int(slot).Wide(u"Impostor")})) << slot;
			EXPECT_TRUE(Logged(myLog, "ParsePlayerInfo() failed")) << slot;
		}
		EXPECT_EQ(mateName, std::u16string(mate->myName));
		EXPECT_EQ(mateTeam, mate->myTeam);
	}

	TEST_F(PLR_ClientTest, FinishedLoadingNeverTakesTheOutstandingGameStartsBelowZero)
	{
		ASSERT_EQ(0u, myClient->GetOutstandingGameStarts());
		// Nothing is outstanding yet, so both commands are accepted and the count stays at 0
		// instead of going down by two.
		EXPECT_TRUE(ParseCommands({PLR_WireMessage(275), PLR_WireMessage(275)}));
		EXPECT_EQ(0u, myClient->GetOutstandingGameStarts());

		// Each start sent adds one and each command 275 takes one away, so the count goes 0, 1, 2
		// and then 1, 0.
		ASSERT_TRUE(myClient->SendGameStart(myGame.get()));
		ASSERT_TRUE(myClient->SendGameStart(myGame.get()));
		EXPECT_EQ(2u, myClient->GetOutstandingGameStarts());
		EXPECT_TRUE(ParseCommands({PLR_WireMessage(275)}));
		EXPECT_EQ(1u, myClient->GetOutstandingGameStarts());
		EXPECT_TRUE(ParseCommands({PLR_WireMessage(275)}));
		EXPECT_EQ(0u, myClient->GetOutstandingGameStarts());
	}

	TEST_F(PLR_ClientTest, PlayerIndexesThatNameNoRecordAreNotPassedOn)
	{
		// 16 is the first index past the player slots. The bad index is dropped and the parse
		// still returns true, for the chat as well as for the gift of a unit.
		for (s64 index : {s64(16), s64(100), s64(254)})
		{
			myOwner->myLines.clear();
			EXPECT_TRUE(ParseCommands({PLR_WireMessage(233).Wide(u"psst").Int(index)})) << index;
			EXPECT_TRUE(std::none_of(myOwner->myLines.begin(), myOwner->myLines.end(),
				[](const std::string& aLine) { return aLine.find("Chat") != std::string::npos; }))
				<< index;
			// The unit is the sender's own and so passes the ownership test; the index alone has
			// to stop the order.
			EXPECT_TRUE(ParseCommands({PLR_WireMessage(270).Int(myOwn).Int(index)})) << index;
			EXPECT_TRUE(myGame->GetUnits().GetUnit(myOwn)->IsOwnedBy(myClient->GetPlayer())) << index;
		}
	}

	TEST_F(PLR_ClientTest, APayloadOfUnknownUnitTypesFailsTheParse)
	{
		// The payload has one entry, a type index that is not in the unit type table. The bad
		// entry is not skipped: the whole command fails and the parse with it.
		EXPECT_FALSE(ParseCommands({PLR_WireMessage(265).Int(1).Int(0x7FFFFFF0)}));
		EXPECT_TRUE(Logged(myLog, "ParseSpawnerSetPayload() failed"));
	}

	TEST_F(PLR_ClientTest, AcknowledgeAndTheReservedCommandAreConsumedAndOnlyOtherCommandsCountAsActivity)
	{
		PLG_Player* record = myGame->GetPlayers().FindPlayer(myClient->GetPlayer());
		ASSERT_NE(nullptr, record);
		// A negative time, which the running clock does not give, marks the record as untouched.
		// Command 307 must leave it as it is, while 305 replaces it with the current time.
		record->myLastActivityTime = -5.0f;
		EXPECT_TRUE(ParseCommands({PLR_WireMessage(307)}));
		EXPECT_EQ(-5.0f, record->myLastActivityTime);
		EXPECT_TRUE(ParseCommands({PLR_WireMessage(305)}));
		// Exact equality holds because no Step moves the clock between the parse and this check.
		EXPECT_EQ(QI_Time::ourCurrentTime.load(), record->myLastActivityTime);
	}

	// A player object is deleted only once the game's player container no
	// longer holds it: a client that goes while its slot is only marked for
	// removal leaves the object with the factory until the next step.
	TEST_F(PLR_ClientTest, APlayerObjectOutlivesItsClientUntilTheMatchLetsGo)
	{
		// The pointer is used after the client is gone. That works because the factory takes the
		// object over as an orphan, and it ends with the second ReleaseOrphans, after which player
		// must not be used.
		PLCO_IPlayer* player = myClient->GetPlayer();
		myGame->GetPlayers().RemovePlayer(player, false, "network error");
		myClient.reset();
		EXPECT_EQ(1u, myFactory->GetNumOrphans());
		myFactory->ReleaseOrphans(myGame.get());
		EXPECT_EQ(1u, myFactory->GetNumOrphans()) << "the match still holds it";
		// The step carries out the removal that RemovePlayer only marked. FindSlot then answers
		// NUM_SLOTS, its value for a player it does not hold, and the factory may let the object
		// go.
		Step();
		EXPECT_EQ(PLG_PlayerContainer::NUM_SLOTS, myGame->GetPlayers().FindSlot(player));
		myFactory->ReleaseOrphans(myGame.get());
		EXPECT_EQ(0u, myFactory->GetNumOrphans());
	}

	TEST_F(PLR_ClientTest, GameExitGameLeavesTheMatchAndReleasesThePlayerObject)
	{
		PLCO_IPlayer* player = myClient->GetPlayer();
		// Here the player leaves the container during the parse, without a Step, so the first
		// ReleaseOrphans can already delete the object.
		EXPECT_TRUE(ParseCommands({PLR_WireMessage(274)}));
		EXPECT_EQ(nullptr, myClient->GetPlayer());
		EXPECT_EQ(PLG_PlayerContainer::NUM_SLOTS, myGame->GetPlayers().FindSlot(player));
		myFactory->ReleaseOrphans(myGame.get());
		EXPECT_EQ(0u, myFactory->GetNumOrphans());
		// The client has no player any more, so the order finds nobody to act for. It must be
		// ignored with a true result and not fail or reach through the null player.
		EXPECT_TRUE(ParseCommands({PLR_WireMessage(235).Int(myOwn)})) << "commands after the exit are ignored";
	}
}

namespace
{
	using PLR_ClientGameStartTest = HostMatchTest;

	// The game start carries the match and the message of the day in
	// segments of 512 characters; a client that joins a match that is over
	// sees its end right after.
	TEST_F(PLR_ClientGameStartTest, AGameStartAfterTheEndOfTheMatchCarriesTheEnd)
	{
		// 1025 characters are 512 + 512 + 1, so the start is followed by three segments and the
		// last one holds a single character.
		mySettings.myMessageOfTheDay = std::u16string(1025, u'm');
		ASSERT_TRUE(myClient->SendGameStart(myGame.get()));
		std::vector<PLR_WireMessage> start = Decode(myClient->GetMessage());
		ASSERT_EQ((std::vector<u16>{181, 183, 183, 183}), Ids(start));
		EXPECT_EQ(512u, start[1].myValues[0].myWide.size());
		EXPECT_EQ(1u, start[3].myValues[0].myWide.size());

		// A registered server's message of the day has the service's banned
		// words starred, in any case.
		ASSERT_TRUE(QVH_TrackableServer::Create());
		// The service's list holds one word of three characters, in lower case. The text below has
		// it in both cases, and each letter becomes one star.
		EXPECT_TRUE(PLR_ServiceMessage(*QVH_TrackableServer::GetInstance(), 163, [](QN_WriteMessage& aFields) {
			aFields.WriteUInt(1);
			aFields.WriteLocStringChars(u"abc", 3);
		}));
		mySettings.myMessageOfTheDay = u"Hi ABC, abc!";
		ASSERT_TRUE(myClient->SendGameStart(myGame.get()));
		start = Decode(myClient->GetMessage());
		ASSERT_EQ((std::vector<u16>{181, 183}), Ids(start));
		EXPECT_EQ(std::u16string(u"Hi ***, ***!"), start[1].myValues[0].myWide);
		QVH_TrackableServer::Destroy();

		mySettings.myMessageOfTheDay.clear();
		ASSERT_NE(nullptr, myGame->GetGameMode());
		// GameOver does not end the match at once, so the loop steps until the mode reports it.
		// The limit of 200 steps keeps a match that never ends from hanging the test.
		myGame->GetGameMode()->GameOver(TVNG_GameMode::WINNER_TEAM_1, TVNG_GameMode::REASON_WALK_OVER);
		for (int i = 0; i < 200 && !myGame->GetGameMode()->IsGameOver(); ++i)
			Step();
		ASSERT_TRUE(myGame->GetGameMode()->IsGameOver());
		(void)Decode(myClient->GetMessage());
		// What the steps wrote about the live end was thrown away by the Decode above, so an end
		// found now can come only from this game start.
		ASSERT_TRUE(myClient->SendGameStart(myGame.get()));
		std::vector<PLR_WireMessage> late = Decode(myClient->GetMessage());
		ASSERT_GE(late.size(), 3u);
		EXPECT_EQ(181, late[0].myId);
		// The message of the day is empty and sends no segment, so 126 follows directly on 181.
		// Whatever lies between 126 and the closing 128 is left unchecked.
		EXPECT_EQ(126, late[1].myId);
		EXPECT_EQ(2, late[1].myValues[0].myInt);
		EXPECT_EQ(2, late[1].myValues[1].myInt);
		EXPECT_EQ(128, late.back().myId);
		EXPECT_EQ(2, late.back().myValues[1].myInt) << "the end's type";
	}
}
