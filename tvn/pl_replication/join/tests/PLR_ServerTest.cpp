// The joining client's server proxy: host messages, written with the shared
// table, parsed into a recording player view. Damaged and hostile messages
// fail the received message with their line; the game start stops the parse
// and the rest is read at the next update; unit messages for units the
// client lacks are consumed.
#include "PLCO_AimRecord.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLCO_RecordingPlayer.h"
#include "PLCO_TeamPair.h"
#include "PLCO_UnitType.h"
#include "PLG_GameTestSupport.h"
#include "PLR_Game.h"
#include "PLR_Server.h"
#include "PLR_WireTestSupport.h"
#include "QI_Time.h"
#include "TVNO_GameSetup.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace
{
	constexpr u32 locCapacity = 1364;

	class Client : public PLR_Server::IClient
	{
	public:
		bool ReceiveGame(PLR_Game* aGame, u8 aClientId, const char* aMapName, const char16_t*, TVNO_GameSetup& aSetup) override
		{
			myGames.push_back(aGame);
			myClientId = aClientId;
			myMapName = aMapName;
			myMaxPlayers = aSetup.myMaxPlayers;
			return true;
		}
		bool ReceiveMotd(const char16_t* aText) override
		{
			myMotds.push_back(aText);
			return true;
		}
		std::vector<PLR_Game*> myGames;
		u8 myClientId = 0;
		std::string myMapName;
		s32 myMaxPlayers = 0;
		std::vector<std::u16string> myMotds;
	};

	// A view that keeps the events it is given.
	class View : public PLCO_RecordingPlayer
	{
	public:
		using PLCO_RecordingPlayer::PLCO_RecordingPlayer;
		bool UnitCreate(u32, u8 anOwner, s32, u16 aUnit, s32, f32, f32, f32, f32, s32, s32, f32, u8, s32, s32, u8, bool, s32) override
		{
			myLines.push_back("UnitCreate " + std::to_string(aUnit) + " owner " + std::to_string(anOwner));
			return Record("UnitCreate");
		}
		bool UnitFrame(u16 aUnit, f32 aX, f32 aY, f32 aZ, u8 aPackedHeading, u8 aPackedSpeed, u8 aStateFlags, u16 aTargetUnit,
			f32 aLookHeading, f32 aLookPitch, f32 aRoll, u8 aShooterCount, const PLCO_AimRecord* someAimRecords) override
		{
			myAims[aUnit].assign(someAimRecords, someAimRecords + (someAimRecords ? aShooterCount : 0));
			return PLCO_RecordingPlayer::UnitFrame(aUnit, aX, aY, aZ, aPackedHeading, aPackedSpeed, aStateFlags, aTargetUnit, aLookHeading,
				aLookPitch, aRoll, aShooterCount, someAimRecords);
		}
		// The aim records of each unit's last frame.
		std::map<u16, std::vector<PLCO_AimRecord>> myAims;
		bool ShooterIsAttacking_UnitList(u16 aShooter, u8 aCount, const u16* someTargets) override
		{
			std::string line = "ShooterIsAttacking_UnitList " + std::to_string(aShooter) + " " + std::to_string(aCount);
			if (aCount > 0)
				line += " last " + std::to_string(someTargets[aCount - 1]);
			myLines.push_back(line);
			return Record("ShooterIsAttacking_UnitList");
		}
		bool PlayerReceiveChat(const PLCO_PlayerInfo* aSender, const char16_t*, bool aTeamFlag) override
		{
			myLines.push_back(std::string("PlayerReceiveChat ") + (aSender ? "record" : "none") + (aTeamFlag ? " team" : ""));
			return Record("PlayerReceiveChat");
		}
		bool PropagatePCC(u32 anId, u32 aSequence, u8 aType, const char* aLocation) override
		{
			myLines.push_back("PropagatePCC " + std::to_string(anId) + " " + std::to_string(aSequence) + " " + std::to_string(aType) + " "
				+ aLocation);
			return Record("PropagatePCC");
		}
		std::vector<std::string> myLines;

	private:
		bool Record(const char* aName)
		{
			myCalls.push_back(aName);
			return myResult;
		}
	};

	// The harbor's unit types name the units the host creates.
	class PLR_ServerTest : public PLG_GameTest
	{
	protected:
		PLR_ServerTest()
			: myOutgoing(locCapacity), myServer(&myClient, nullptr, &myConnection, &myOutgoing, 3, nullptr, 3.3333333f),
			  myView(myTable, 3, myTeams, -1.0f)
		{
		}
		void SetUp() override
		{
			PLG_GameTest::SetUp();
			LoadUnitTypes();
			ourType = myTypes->GetUnitTypeByName("pierRifles")->GetIndex();
			QI_Time::ourCurrentTime = 10.0f;
			myLog.Clear();
		}

		// The messages as one received message.
		void Receive(const std::vector<PLR_WireMessage>& someMessages, QN_ReadMessage& aReader)
		{
			QN_WriteMessage out(locCapacity);
			for (const PLR_WireMessage& message : someMessages)
				ASSERT_TRUE(message.Write(out, false)) << message.myId;
			ReceiveBytes(PLR_WireTest::Bytes(out), aReader);
		}
		static void ReceiveBytes(const std::vector<u8>& someBytes, QN_ReadMessage& aReader)
		{
			ASSERT_EQ(someBytes.size(), aReader.BuildMe(someBytes.data(), u32(someBytes.size())));
		}
		s32 Parse(const std::vector<PLR_WireMessage>& someMessages, bool aWithPlayerFlag = true)
		{
			QN_ReadMessage reader(locCapacity);
			Receive(someMessages, reader);
			return myServer.Parse(myTypes, aWithPlayerFlag ? &myView : nullptr, reader);
		}
		static PLR_WireMessage UnitCreate(s64 aUnit, s64 anOwner = 3, u8 aShooters = 1)
		{
			PLR_WireMessage message(PLR_MSG_UNIT_CREATE);
			message.Int(1).Int(anOwner).Int(2).Int(aUnit).Int(ourType).Vector3(100.0f, 0.0f, 200.0f).Float(0.5f).Int(100).Int(0).Float(0.0f)
				.Int(aShooters).Int(-1).Int(-1).Int(0).Int(0).Int(0);
			return message;
		}
		static PLR_WireMessage GameStart(const char* aMapName)
		{
			PLR_WireMessage message(PLR_MSG_GAME_START);
			message.Wide(u"Harbor").Text(aMapName).Wide(u"Game");
			for (int i = 0; i < 10; ++i)
				message.Int(0);
			message.Int(2).Int(12).Int(0).Int(-1).Int(0).Int(0).Int(0).Int(0).Text("").Int(0);
			return message;
		}

		static inline s32 ourType = 0;
		PLCO_PlayerInfoTable myTable;
		PLCO_TeamPair myTeams;
		Client myClient;
		QN_Connection* myConnection = nullptr;
		QN_WriteMessage myOutgoing;
		PLR_RemoteServer myServer;
		View myView;
	};
}

TEST_F(PLR_ServerTest, DamagedAndHostileMessagesFailTheReceivedMessage)
{
	struct Row
	{
		const char* myName;
		std::function<std::vector<u8>()> myBytes;
		const char* myLine;
	};
	auto wire = [](std::vector<PLR_WireMessage> someMessages) {
		return [someMessages] {
			QN_WriteMessage out(locCapacity);
			for (const PLR_WireMessage& message : someMessages)
				EXPECT_TRUE(message.Write(out, false)) << message.myId;
			return PLR_WireTest::Bytes(out);
		};
	};
	// A message's own bytes, written field by field past the table's checks.
	auto raw = [](std::function<void(QN_WriteMessage&)> aWrite) {
		return [aWrite] {
			QN_WriteMessage out(locCapacity);
			aWrite(out);
			return PLR_WireTest::Bytes(out);
		};
	};
	const PLR_WireTest::TypeTags untagged(false);
	const Row rows[] = {
		{"half a delimiter", raw([](QN_WriteMessage& aOut) { aOut.WriteUChar(2); }), "Read incomplete delimiter!"},
		{"an id past the table", raw([](QN_WriteMessage& aOut) { aOut.WriteDelimiter(231); }), "unknown command 231"},
		{"a cut message", raw([](QN_WriteMessage& aOut) {
			 aOut.WriteDelimiter(53);
			 aOut.WriteUShort(4);
		 }),
			"ParseUnitHealth() failed"},
		{"a list count beyond the bytes", raw([](QN_WriteMessage& aOut) {
			 aOut.WriteDelimiter(69);
			 aOut.WriteUShort(4);
			 aOut.WriteUChar(200);
			 aOut.WriteUShort(5);
			 aOut.WriteUShort(6);
		 }),
			"ParseShooterIsAttackingTargetList() failed"},
		{"a target of 512", wire({PLR_WireMessage(69).Int(4).Int(1).Int(512)}), "ParseShooterIsAttackingTargetList() failed"},
		{"a unit of 600", wire({PLR_WireMessage(55).Int(600).Int(1).Float(0.5f)}), "bool ParseSetState_Unit() failed"},
		{"a unit of 512", wire({PLR_WireMessage(57).Int(512)}), "ParseUnitClearOrderQueue() failed"},
		{"a negative ability unit", wire({PLR_WireMessage(214).Int(-1).Int(3)}), "ParseEnableSpecialAbility() failed"},
		{"a killer of 513", wire({UnitCreate(4), PLR_WireMessage(52).Int(4).Int(513).Int(0).Vector3(0, 0, 0).Float(0)}), "ParseUnitDestroy() failed"},
		{"a slot of 20", wire({PLR_WireMessage(19).Int(20).Float(1.0f)}), "ParsePlayerLeavesGame() failed"},
		{"a chat sender of 16", wire({PLR_WireMessage(20).Int(16).Wide(u"hi").Int(0)}), "ParsePlayerReceiveChat() failed"},
		{"a spawned unit of 700", wire({PLR_WireMessage(151).Int(2).Int(3).Int(700)}), "ParsePlayerSpawnerSpawningDone() failed"},
		{"a map outside the map folder", wire({GameStart("../../../etc/passwd")}), "ParseGameControllerStartGame() failed"},
		{"a spline file from the root", wire({PLR_WireMessage(189).Text("/etc/shadow").Int(0).Float(0).Float(0).Vector3(0, 0, 0).Vector3(0, 0, 0)}),
			"ParseSetCameraSplineFromFileFromScript() failed"},
		{"a model file up the tree", wire({PLR_WireMessage(194).Text("maps\\..\\..\\x.model").Vector3(0, 0, 0).Float(0).Vector3(0, 0, 0).Text("").Text("").Int(1)}),
			"ParseCreateGenericModelFromScript() failed"},
		{"content from a file address", wire({PLR_WireMessage(223).Int(1).Int(2).Int(0).Text("file:///etc/passwd")}), "ParsePCCInfo() failed"},
		{"action points beyond any match", wire({PLR_WireMessage(12).Int(2147482111).Int(67108864).Float(0.0f)}), "ParseSetAP() failed"},
		{"a regrowth beyond any match", wire({PLR_WireMessage(17).Int(-2147483647)}), "ParseChangeRegrowth() failed"},
		{"action points piling up", wire({PLR_WireMessage(11).Int(100000000), PLR_WireMessage(11).Int(100000000)}), "ParseChangeAP() failed"},
	};
	for (const Row& row : rows)
	{
		SCOPED_TRACE(row.myName);
		myLog.Clear();
		QN_ReadMessage reader(locCapacity);
		ReceiveBytes(row.myBytes(), reader);
		EXPECT_EQ(PLR_Server::PARSE_ERROR, myServer.Parse(myTypes, &myView, reader));
		EXPECT_EQ(row.myLine, myServer.GetLastError());
		EXPECT_TRUE(myLog.Contains(row.myLine));
	}
}

TEST_F(PLR_ServerTest, EveryRowParsesWithoutAPlayer)
{
	// Without a player (nor unit types) only the proxy's own records
	// change; any values the table can carry are read.
	u32 count = 0;
	const PLR_MessageDesc* rows = PLR_MessageTable::GetHostMessages(count);
	for (PLR_WireTest::Variant variant : {PLR_WireTest::Variant::ZERO, PLR_WireTest::Variant::LOW, PLR_WireTest::Variant::HIGH})
	{
		for (u32 i = 0; i < count; ++i)
		{
			PLR_WireMessage message(rows[i].myId);
			PLR_WireTest::ValueMaker maker(message, variant, 40, 3);
			ASSERT_TRUE(PLR_MessageTable::WalkFields(rows[i].myFields, maker));
			const s32 expected = rows[i].myId == PLR_MSG_GAME_START ? PLR_Server::PARSE_STATE_CHANGE : PLR_Server::PARSE_DONE;
			QN_ReadMessage reader(locCapacity);
			Receive({message}, reader);
			EXPECT_EQ(expected, myServer.Parse(nullptr, nullptr, reader)) << rows[i].myName << " " << s32(variant);
		}
	}
	EXPECT_TRUE(myView.myCalls.empty());
}

TEST_F(PLR_ServerTest, AGameStartStopsTheParseAndTheRestFollowsAtTheNextUpdate)
{
	QN_ReadMessage reader(locCapacity);
	Receive({GameStart("harbor"), PLR_WireMessage(PLR_MSG_MOTD_SEGMENT).Wide(u"Hello "), PLR_WireMessage(PLR_MSG_MOTD_SEGMENT).Wide(u"all"),
				UnitCreate(9)},
		reader);
	EXPECT_EQ(PLR_Server::PARSE_STATE_CHANGE, myServer.Parse(nullptr, nullptr, reader));
	ASSERT_EQ(1u, myClient.myGames.size());
	EXPECT_EQ(myServer.GetGame(), myClient.myGames[0]);
	EXPECT_EQ(PLR_Game::GetCurrent(), myServer.GetGame());
	EXPECT_EQ(3, myClient.myClientId);
	EXPECT_EQ("harbor", myClient.myMapName);
	EXPECT_EQ(12, myClient.myMaxPlayers);
	EXPECT_TRUE(myClient.myMotds.empty());
	EXPECT_FALSE(reader.AtEnd());
	// The update that follows reads the rest first (no connection: the
	// receive fails after it).
	ASSERT_FALSE(myServer.Update(reader, myTypes, &myView));
	EXPECT_TRUE(myLog.Contains("PLR_RemoteServer::Receive(): incoming message not empty, parsing..."));
	EXPECT_EQ((std::vector<std::u16string>{u"Hello ", u"Hello all"}), myClient.myMotds);
	EXPECT_EQ((std::vector<std::string>{"UnitCreate 9 owner 3"}), myView.myLines);
	// A second game start replaces the game proxy and the message of the day.
	EXPECT_EQ(PLR_Server::PARSE_STATE_CHANGE, Parse({GameStart("harbor"), PLR_WireMessage(PLR_MSG_MOTD_SEGMENT).Wide(u"Next")}));
	EXPECT_EQ(2u, myClient.myGames.size());
	EXPECT_EQ(PLR_Game::GetCurrent(), myServer.GetGame());
	EXPECT_TRUE(myServer.GetMessageOfTheDay().empty());
}

TEST_F(PLR_ServerTest, UnitMessagesForUnitsTheClientLacksAreConsumed)
{
	ASSERT_EQ(PLR_Server::PARSE_DONE, Parse({UnitCreate(4, 77), PLR_WireMessage(53).Int(5).Int(10).Int(0), PLR_WireMessage(53).Int(900).Int(10).Int(0),
										 UnitCreate(4), UnitCreate(600), PLR_WireMessage(PLR_MSG_UNIT_FRAME_NO_CHANGE).Int(700),
										 PLR_WireMessage(22).Int(1).Vector3(0, 0, 0).Vector3(0, 0, 1).Int(0).Int(5)}));
	// The owner index 77 names no record (16); the second creation of 4
	// is refused with its line; health for 5 and 900, the frame for 700 and
	// a projectile of a unit that does not exist change nothing.
	EXPECT_EQ((std::vector<std::string>{"UnitCreate 4 owner 16"}), myView.myLines);
	EXPECT_EQ((std::vector<std::string>{"UnitCreate"}), myView.myCalls);
	EXPECT_TRUE(myLog.Contains("Wanted to create unit that already existed ('4')"));
	EXPECT_TRUE(myLog.Contains("ignoring errant ProjectileStraightCreate"));
}

// A cloud's type is its place in the cloud type list: the map's prop types,
// which the client checks other messages against, do not refuse it.
TEST_F(PLR_ServerTest, ACloudReachesTheViewWhateverTheMapsPropTypes)
{
	LoadPropTypes();
	ASSERT_NE(nullptr, myPropTypes);
	myServer.SetMapTypes(nullptr, myPropTypes);
	ASSERT_EQ(nullptr, myPropTypes->FindType(0u));
	ASSERT_EQ(PLR_Server::PARSE_DONE, Parse({PLR_WireMessage(113).Int(0).Vector3(416.0f, 15.5f, 231.5f).Float(0.0f).Float(8.0f).Int(1)}))
		<< myLog.Joined();
	EXPECT_EQ((std::vector<std::string>{"CreateCloud"}), myView.myCalls);
}

TEST_F(PLR_ServerTest, TargetListsAndChatSendersReachTheView)
{
	PLR_WireMessage longList(69);
	longList.Int(4).Int(255);
	for (int i = 0; i < 255; ++i)
		longList.Int(i);
	ASSERT_EQ(PLR_Server::PARSE_DONE, Parse({UnitCreate(4), PLR_WireMessage(69).Int(4).Int(0), longList, PLR_WireMessage(20).Int(255).Wide(u"hi").Int(1)}));
	EXPECT_EQ((std::vector<std::string>{"UnitCreate 4 owner 3", "ShooterIsAttacking_UnitList 4 0", "ShooterIsAttacking_UnitList 4 255 last 254",
				  "PlayerReceiveChat record team"}),
		myView.myLines);
}

TEST_F(PLR_ServerTest, AContentRecordReachesTheViewWithItsFields)
{
	// The address is checked before the event: the view still gets every
	// field from the start.
	ASSERT_EQ(PLR_Server::PARSE_DONE, Parse({PLR_WireMessage(223).Int(4711).Int(3).Int(1).Text("http://127.0.0.1:9/clan.dds")}))
		<< myLog.Joined();
	EXPECT_EQ(myView.myLines, std::vector<std::string>{"PropagatePCC 4711 3 1 http://127.0.0.1:9/clan.dds"});
}

TEST_F(PLR_ServerTest, FramesFillTheRecordAndMoveTheUnit)
{
	u8 mask[64] = {};
	mask[0] = 1u << 4;
	PLR_WireMessage full(PLR_MSG_UNIT_FRAME_FULL);
	// Unit 4, two shooters, a full position; the second shooter's byte says
	// flag set, value 5.
	full.Int(4 | (2 << 9) | 0x2000).Vector3(150.0f, 1.0f, 210.0f).Float(1.0f).Float(0.25f).Float(0.0f).Float(0.0f);
	full.Float(0.5f).Float(0.125f).Int(1).Float(-0.5f).Float(0.0f).Int(0x80 | 6);
	PLR_WireMessage change(PLR_MSG_UNIT_FRAME_SHOOTER);
	change.Int(4).Float(0.0f).Float(0.0f).Float(0.0f).Int(2).Int(9).Float(1.0f).Float(1.0f).Int(1).Int(1).Int(1).Float(2.0f).Float(0.0f).Int(3).Int(200);
	ASSERT_EQ(PLR_Server::PARSE_DONE, Parse({UnitCreate(4, 3, 2), PLR_WireMessage(PLR_MSG_UPDATE_LOS).Bits(mask, sizeof(mask)), full, change}));
	const PLR_UnitFrameRecord& record = myServer.GetFrameRecord(4);
	EXPECT_FLOAT_EQ(150.0f, record.myPosition[0]);
	EXPECT_NEAR(1.0f, record.myHeading, 1e-3f);
	EXPECT_EQ(2, record.myShooterCount);
	EXPECT_EQ(0, record.myShooters[0].myValue);
	EXPECT_EQ(1, record.myShooters[1].myFlag);
	// Slot 9 names no shooter of the record; slot 1 takes flag 1, value 200.
	EXPECT_EQ(200, record.myShooters[1].myValue);
	EXPECT_NEAR(2.0f, record.myShooters[1].myAngle1, 1e-3f);
	EXPECT_EQ(16, record.myShooters[2].myValue);
	// The first frame of a unit that came into view places it.
	myServer.UpdateUnitFrames(&myView);
	EXPECT_FLOAT_EQ(150.0f, myServer.GetInterpolation().GetRecord(4).myShown.myPosition[0]);
	EXPECT_EQ(1, std::count(myView.myCalls.begin(), myView.myCalls.end(), std::string("UnitFrame")));
	// With the aim of the unit's two shooters.
	const std::vector<PLCO_AimRecord>& aims = myView.myAims[4];
	ASSERT_EQ(2u, aims.size());
	EXPECT_NEAR(0.5f, aims[0].myHeading, 1e-3f);
	EXPECT_NEAR(0.125f, aims[0].myPitch, 1e-3f);
	EXPECT_EQ(0, aims[0].myHasTargetFlag);
	EXPECT_NEAR(2.0f, aims[1].myHeading, 1e-3f);
	EXPECT_EQ(1, aims[1].myHasTargetFlag);
	EXPECT_EQ(200, aims[1].myTargetPlayerIndex);
}

// The game removes a unit's relations with any unit by naming no unit (512)
// as the other side: the view gets the removal, the connection stays. Past
// the "no unit" value the message fails.
TEST_F(PLR_ServerTest, ARelationRemovedWithAnyUnitReachesTheView)
{
	ASSERT_EQ(PLR_Server::PARSE_DONE, Parse({UnitCreate(4), PLR_WireMessage(132).Int(0).Int(4).Int(512), PLR_WireMessage(132).Int(2).Int(512).Int(4)}));
	EXPECT_EQ(2, std::count(myView.myCalls.begin(), myView.myCalls.end(), "DestroyUnitRelations"));
	EXPECT_EQ(PLR_Server::PARSE_ERROR, Parse({PLR_WireMessage(132).Int(0).Int(4).Int(513)}));
}
