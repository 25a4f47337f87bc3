// The tracked-server records against the bytes of the test service's own
// encoder (fixtures/tracked_records.hex): each record writes them and reads
// them back, names of 65 characters and the other malformed forms fail, and
// the conversions between the records keep what they should.
#include "QVH_IServerTrackerListener.h"
#include "QVH_RecordFixtures.h"
#include "QVH_ServerStartupVariables.h"
#include "QVH_TrackableServerBriefInfo.h"
#include "QVH_TrackableServerFullInfo.h"
#include "QVH_TrackableServerHeartbeat.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using QVH_Test::HexOfRecord;
using QVH_Test::ReaderOfHex;
using QVH_Test::RecordFixture;
using Full = QVH_TrackableServerFullInfo;
using ServerInfo = QVH_IServerTrackerListener::ServerInfo;

// 10.1.2.3 as a socket address holds it.
constexpr u32 ADDRESS_10_1_2_3 = 0x0302010Au;

// The record behind the full_two_players fixture, so a value changed here needs the fixture
// changed too. The equality and conversion tests start from it as well, and the latter repeat
// several of its numbers as literals. The ping is not set, because each test that looks at it
// brings its own expectation.
Full MakeTwoPlayerServer()
{
	Full info;
	info.myGameVersion = 34;
	info.myHostWord = 0xBEEF;
	info.myMapHash = 0x1122334455667788ull;
	info.myMapCycleHash = 0x0102030405060708ull;
	info.myServerName.Assign(u"Harbor \u00c5 Duel");
	info.myGamePort = 22991;
	info.SetMaxPlayers(16);
	info.SetPlayerCount(2);
	info.SetPasswordRequired(true);
	// FLAG_ASSAULT stays clear on purpose: the equality test sets it as one of its changes, which
	// would be no change if it were already set here.
	info.SetFlag(Full::FLAG_DEDICATED, true);
	info.SetFlag(Full::FLAG_RANK_BALANCED, true);
	info.SetFlag(Full::FLAG_DOMINATION, true);
	info.SetFlag(Full::FLAG_TUG_OF_WAR, true);
	info.myServerType = 3;
	// The first part of the address sits in the lowest byte: 0x0302010A holds 0x0A (10), then 1, 2
	// and 3 going up.
	info.myAddress = ADDRESS_10_1_2_3;
	info.myModId = 77;
	info.myCommunicationPort = 22993;
	info.myGameTime = 90.5f;
	info.myServerId = 4711;
	// The three words differ in every byte, so two of them exchanged on the wire or in a
	// conversion show up at once.
	info.myFirstServerWord = 0xA1A1A1A1u;
	info.myThirdServerWord = 0xC3C3C3C3u;
	info.mySecondServerWord = 0xB2B2B2B2u;
	info.myPlayers[0].myProfileId = 1001;
	info.myPlayers[0].myScore = 250;
	info.myPlayers[1].myProfileId = 1002;
	info.myPlayers[1].myScore = 75;
	return info;
}

// The record behind the startup fixture; the two must change together. Password, dedicated and
// ranked are set as bits through SetFlag, while rank balanced and assault are fields of their own.
QVH_ServerStartupVariables MakeStartup()
{
	QVH_ServerStartupVariables startup;
	// Reading checks this number: the startup_protocol_133 fixture is refused with a logged
	// message.
	startup.myProtocolVersion = 134;
	startup.myGameVersion = 34;
	startup.myHostWord = 0x0102;
	startup.myFirstHostValue = 0x01020304u;
	startup.myGamePort = 22991;
	startup.myCommunicationPort = 22993;
	startup.myServerName.Assign(u"Harbor");
	startup.SetMaxPlayers(12);
	startup.SetFlag(QVH_ServerStartupVariables::PASSWORD_BIT, true);
	startup.SetFlag(QVH_ServerStartupVariables::DEDICATED_BIT, true);
	startup.SetFlag(QVH_ServerStartupVariables::RANKED_BIT, true);
	startup.myServerType = 4;
	startup.myMapHash = 0x1122334455667788ull;
	startup.myHostText.Assign("host-1");
	startup.mySecondHostValue = 99;
	startup.myHostByte = 7;
	startup.myRankBalancedFlag = true;
	startup.myAssaultFlag = true;
	return startup;
}

// True only when the record accepts the bytes and has used them all; AtEnd is asked only after a
// successful read. False can therefore mean a refusal or bytes left over. The record is filled in
// place, so the caller can inspect it afterwards.
template <typename Record>
bool ReadsBack(Record& aRecord, const std::string& aFixture)
{
	std::unique_ptr<QN_ReadMessage> reader = ReaderOfHex(RecordFixture(aFixture));
	return aRecord.FromStream(*reader) && reader->AtEnd();
}
} // namespace

TEST(QVH_TrackedServerRecords, EachRecordWritesTheServicesBytesAndReadsThemBack)
{
	// Stays in scope for the whole test. The tests here that stream records each hold one; the two
	// that only compare and convert do without.
	QVH_Test::BareValues bare;
	const Full server = MakeTwoPlayerServer();
	EXPECT_EQ(HexOfRecord(server), RecordFixture("full_two_players"));
	Full readServer;
	ASSERT_TRUE(ReadsBack(readServer, "full_two_players"));
	EXPECT_TRUE(readServer == server);
	EXPECT_EQ(readServer.myAddress, ADDRESS_10_1_2_3);
	// Equality leaves the ping out, so it needs a check of its own: a record read from the wire
	// has no measured ping.
	EXPECT_EQ(readServer.myPing, Full::UNMEASURED_PING);
	EXPECT_EQ(readServer.GetPlayerCount(), 2u);
	EXPECT_EQ(readServer.myPlayers[1].myScore, 75u);

	// A new record (no players, the password bit) writes no player records.
	const Full fresh;
	EXPECT_EQ(HexOfRecord(fresh), RecordFixture("full_new"));
	// Starts as the two-player server rather than empty, so the read has to replace the old name,
	// flags and player count. Anything compared that it left behind would fail the equality below.
	Full readFresh = server;
	ASSERT_TRUE(ReadsBack(readFresh, "full_new"));
	EXPECT_TRUE(readFresh == fresh);

	QVH_TrackableServerBriefInfo brief;
	brief.myServerName.Assign(u"Quay");
	brief.myAddress = 0x0907A8C0u;
	brief.myFurtherValue = 5;
	brief.myServerId = 4712;
	brief.myCommunicationPort = 22994;
	brief.myMapCycleHash = 0xCAFEF00DCAFEF00Dull;
	brief.myServerType = 2;
	brief.myFurtherFlag = true;
	EXPECT_EQ(HexOfRecord(brief), RecordFixture("brief"));
	QVH_TrackableServerBriefInfo readBrief;
	ASSERT_TRUE(ReadsBack(readBrief, "brief"));
	// The read record is checked by writing it again. The writer has just been held against the
	// fixture, so equal bytes mean that the fields written came through the read.
	EXPECT_EQ(HexOfRecord(readBrief), RecordFixture("brief"));

	QVH_TrackableServerHeartbeat heartbeat;
	heartbeat.myMapHash = 0x1122334455667788ull;
	heartbeat.myFirstServerWord = 0xA1A1A1A1u;
	heartbeat.myMaxPlayers = 16;
	heartbeat.myGameTime = 12.25f;
	// The count is set apart from the ids, so it has to match the number of ids filled in below.
	heartbeat.myPlayerCount = 3;
	heartbeat.myProfileIds[0] = 1001;
	heartbeat.myProfileIds[1] = 1002;
	heartbeat.myProfileIds[2] = 1003;
	EXPECT_EQ(HexOfRecord(heartbeat), RecordFixture("heartbeat"));
	QVH_TrackableServerHeartbeat readHeartbeat;
	ASSERT_TRUE(ReadsBack(readHeartbeat, "heartbeat"));
	EXPECT_EQ(HexOfRecord(readHeartbeat), RecordFixture("heartbeat"));

	const QVH_ServerStartupVariables startup = MakeStartup();
	EXPECT_EQ(HexOfRecord(startup), RecordFixture("startup"));
	QVH_ServerStartupVariables readStartup;
	ASSERT_TRUE(ReadsBack(readStartup, "startup"));
	EXPECT_EQ(HexOfRecord(readStartup), RecordFixture("startup"));
	EXPECT_STREQ(readStartup.myHostText.GetText(), "host-1");

	// The short form exchanges the password and dedicated bits.
	ServerInfo entry;
	entry.myMapHash = 0x1122334455667788ull;
	entry.myMapCycleHash = 0x0102030405060708ull;
	entry.myGamePort = 22991;
	entry.myAddress = 0x0100007Fu;
	entry.myServerId = 4711;
	// Password is set and dedicated is not, which makes the exchange visible. With both set or
	// both clear, the exchanged byte would look the same as the unexchanged one.
	entry.myFlags = ServerInfo::FLAG_PASSWORD | ServerInfo::FLAG_RANKED | ServerInfo::FLAG_DOMINATION;
	entry.myPlayerCount = 3;
	entry.myMaxPlayers = 8;
	EXPECT_EQ(QVH_Test::HexWritten([&](QN_WriteMessage& aMessage) { entry.ToShortStream(aMessage); }),
		RecordFixture("short_server_info"));
	ServerInfo readEntry;
	std::unique_ptr<QN_ReadMessage> reader = ReaderOfHex(RecordFixture("short_server_info"));
	// ReadsBack calls FromStream, so the short form checks its success and the end of the bytes by
	// hand.
	ASSERT_TRUE(readEntry.FromShortStream(*reader));
	EXPECT_TRUE(reader->AtEnd());
	// Equal flags mean that the reader undid the writer's exchange.
	EXPECT_EQ(readEntry.myFlags, entry.myFlags);
	EXPECT_EQ(readEntry.myAddress, 0x0100007Fu);
	EXPECT_EQ(readEntry.myServerId, 4711u);
	EXPECT_EQ(readEntry.myMaxPlayers, 8);
}

TEST(QVH_TrackedServerRecords, MalformedFormsFailToRead)
{
	QVH_Test::BareValues bare;
	LogCapture log;
	struct Case
	{
		const char* myFixture;
		bool myReadFlag;
	};
	// Both sides of the limit: 64 characters must still read, which shows that the 65 fail for
	// their length and not for the form of the fixture.
	const Case fullCases[] = {{"full_name_64", true}, {"full_name_65", false}};
	for (const Case& c : fullCases)
	{
		Full info;
		EXPECT_EQ(ReadsBack(info, c.myFixture), c.myReadFlag) << c.myFixture;
	}
	QVH_TrackableServerBriefInfo brief;
	EXPECT_FALSE(ReadsBack(brief, "brief_name_65"));
	// A reserved block of 17 bytes.
	QVH_TrackableServerHeartbeat heartbeat;
	EXPECT_FALSE(ReadsBack(heartbeat, "heartbeat_block_17"));
	QVH_ServerStartupVariables startup;
	EXPECT_FALSE(ReadsBack(startup, "startup_protocol_133"));
	// Ties the failure to the version check, as the read could also fail for another reason.
	EXPECT_TRUE(log.Contains("invalid protocol version"));

	// Every record cut short by one byte fails, at any length.
	const char* whole[] = {"full_two_players", "brief", "heartbeat", "startup"};
	for (const char* name : whole)
	{
		const std::string hex = RecordFixture(name);
		// Two hex digits make a byte, so the cut moves by 2, from nothing up to one byte short. A
		// 10-byte record has 20 digits and is tried at 0 to 18, that is with 0 to 9 bytes; the
		// whole record is not tried.
		for (size_t cut = 0; cut < hex.size(); cut += 2)
		{
			std::unique_ptr<QN_ReadMessage> reader = ReaderOfHex(hex.substr(0, cut));
			// The last branch takes every name not matched before it, so a record added to the
			// list needs a branch of its own or it is read as a startup record.
			bool readFlag = true;
			if (std::string(name) == "full_two_players")
				readFlag = Full().FromStream(*reader);
			else if (std::string(name) == "brief")
				readFlag = QVH_TrackableServerBriefInfo().FromStream(*reader);
			else if (std::string(name) == "heartbeat")
				readFlag = QVH_TrackableServerHeartbeat().FromStream(*reader);
			else
				readFlag = QVH_ServerStartupVariables().FromStream(*reader);
			EXPECT_FALSE(readFlag) << name << " cut at " << cut / 2;
		}
	}
}

TEST(QVH_TrackedServerRecords, WideCountBytesAreMaskedAndAHeartbeatKeepsAtMost64Players)
{
	QVH_Test::BareValues bare;
	// Maximum players 0xE3 keeps 3, players 40 keeps 8 (8 records follow).
	Full info;
	ASSERT_TRUE(ReadsBack(info, "full_wide_bytes"));
	// Bits worth 32 and more are dropped: 0xE3 is 7 * 32 + 3 and leaves 3, 40 is 32 + 8 and leaves
	// 8.
	EXPECT_EQ(info.GetMaxPlayers(), 3u);
	EXPECT_EQ(info.GetPlayerCount(), 8u);
	EXPECT_EQ(info.myPlayers[7].myProfileId, 8u);

	// 70 ids announced: all are read, the first 64 kept.
	QVH_TrackableServerHeartbeat heartbeat;
	// ReadsBack also wants the end of the bytes, so the 6 ids beyond the 64 kept must be consumed,
	// not left in the stream.
	ASSERT_TRUE(ReadsBack(heartbeat, "heartbeat_70_ids"));
	EXPECT_EQ(heartbeat.myPlayerCount, 64);
	EXPECT_EQ(heartbeat.myProfileIds[63], 2064u);
}

TEST(QVH_TrackedServerRecords, EqualityLeavesOutGameTimeAndPingButNothingElse)
{
	const Full server = MakeTwoPlayerServer();
	Full other = server;
	other.myGameTime = 1.0f;
	other.myPing = 12;
	EXPECT_TRUE(other == server);
	// Player records beyond the count are not compared.
	other.myPlayers[5].myScore = 9;
	EXPECT_TRUE(other == server);

	struct Case
	{
		const char* myWhat;
		void (*myChange)(Full&);
	};
	// Each change must give a value that MakeTwoPlayerServer does not, such as the score going
	// from 75 to 76. The lambdas capture nothing, so they convert to the plain function pointer in
	// Case.
	const Case cases[] = {
		{"name", [](Full& aInfo) { aInfo.myServerName.Assign(u"Harbor \u00c5 Duel!"); }},
		{"spectators", [](Full& aInfo) { aInfo.SetSpectatorCount(1); }},
		{"password", [](Full& aInfo) { aInfo.SetPasswordRequired(false); }},
		{"assault flag", [](Full& aInfo) { aInfo.SetFlag(Full::FLAG_ASSAULT, true); }},
		{"second player's score", [](Full& aInfo) { aInfo.myPlayers[1].myScore = 76; }},
		{"third further word", [](Full& aInfo) { aInfo.myThirdServerWord = 0; }},
		{"address", [](Full& aInfo) { aInfo.myAddress = 0; }},
	};
	for (const Case& c : cases)
	{
		// A new copy for each case keeps to one difference at a time; with changes piling up, an
		// earlier one would hide a field that the comparison missed.
		Full changed = server;
		c.myChange(changed);
		EXPECT_FALSE(changed == server) << c.myWhat;
	}
	// A name shortened in place compares by its text, not its buffer.
	Full renamed = server;
	// The longer name has 22 characters and the next one 13, so old characters may still lie in
	// the buffer behind the shorter text.
	renamed.myServerName.Assign(u"Harbor \u00c5 Duel and more");
	renamed.myServerName.Assign(u"Harbor \u00c5 Duel");
	EXPECT_TRUE(renamed == server);
}

TEST(QVH_TrackedServerRecords, ServerInfoAndHeartbeatComeFromAFullInformation)
{
	const Full server = MakeTwoPlayerServer();
	ServerInfo entry;
	// Set before the conversion to show that SetFromFullInfo leaves a ping already measured alone.
	entry.myPing = 42;
	entry.SetFromFullInfo(server);
	EXPECT_EQ(entry.myPing, 42u);
	// Compared as a whole, so a flag that the server does not have, such as ranked, must stay
	// clear too.
	EXPECT_EQ(entry.myFlags, ServerInfo::FLAG_PASSWORD | ServerInfo::FLAG_DEDICATED | ServerInfo::FLAG_RANK_BALANCED
			| ServerInfo::FLAG_DOMINATION | ServerInfo::FLAG_TUG_OF_WAR);
	EXPECT_EQ(entry.myServerId, 4711u);
	EXPECT_EQ(entry.myAddress, ADDRESS_10_1_2_3);
	EXPECT_EQ(entry.myCommunicationPort, 22993);
	EXPECT_EQ(entry.myServerType, 3u);
	EXPECT_EQ(entry.myThirdServerWord, 0xC3C3C3C3u);
	EXPECT_EQ(entry.myPlayerCount, 2);
	EXPECT_EQ(entry.myMaxPlayers, 16);
	EXPECT_EQ(std::u16string(entry.myServerName.GetText()), u"Harbor \u00c5 Duel");

	const QVH_TrackableServerHeartbeat heartbeat(server);
	EXPECT_EQ(heartbeat.myMapHash, server.myMapHash);
	EXPECT_EQ(heartbeat.myFirstServerWord, 0xA1A1A1A1u);
	EXPECT_EQ(heartbeat.myMaxPlayers, 16);
	EXPECT_EQ(heartbeat.myPlayerCount, 2);
	EXPECT_EQ(heartbeat.myGameTime, 90.5f);
	EXPECT_EQ(heartbeat.myProfileIds[1], 1002u);
	// The OR is zero only when both words are.
	EXPECT_EQ(heartbeat.myReserved[0] | heartbeat.myReserved[3], 0u);

	// The flag exchange is its own inverse.
	for (u32 flags = 0; flags < 128; ++flags)
		EXPECT_EQ(ServerInfo::SwapWireFlags(ServerInfo::SwapWireFlags(u8(flags))), flags);
}
