// LAN discovery over loopback: two hosts announce, the browser lists both
// with their fields decoded; datagrams with another version block, cut
// short or with too many players are ignored.
#include "PLR_GameFinderServer.h"

#include "PLR_ReplicationTestSupport.h"
#include "QN_DNSCache.h"
#include "QN_HostNamesTest.h"
#include "QN_WriteMessage.h"
#include "TVNO_GameSetup.h"
#include "TVNO_IGameInfo.h"

using namespace PLR_Test;

namespace
{
	// A match as the announcer's provider gives it.
	class FakeGameInfo : public TVNO_IGameInfo
	{
	public:
		bool GetGameInfo(GameInfo& anInfo) override
		{
			// The table is handed over by pointer, so this object has to stay alive while a host
			// uses it as its provider.
			anInfo.myPlayerTable = &myTable;
			std::u16string name = myName;
			// At most 127 units are copied, so the 80-unit name of the first host goes in whole;
			// the cut to 64 that the test sees happens later, on the way to the browser.
			for (size_t i = 0; i < name.size() && i < 127; ++i)
				anInfo.myServerName[i] = name[i];
			// The first number becomes the low half of the map key: these two arrive in the
			// browser as 0x2222222211111111.
			anInfo.myMapId = {0x11111111u, 0x22222222u};
			anInfo.myGameModeValue = 0.25f;
			anInfo.myMaxPlayers = 12;
			(void)anInfo.myMapCycle.Add(MapId{5, 0});
			(void)anInfo.myMapCycle.Add(MapId{3, 0});
			return true;
		}
		bool IsClanMatch() override { return false; }
		bool IsMatchMode() override { return true; }
		bool IsFPMMode() override { return false; }
		bool HasFixedParticipants() override { return false; }
		s32 PickWinner(s32, s32) override { return 0; }

		PLCO_PlayerInfoTable myTable;
		std::u16string myName;
	};

	class Browser : public PLR_GameFinder::Client
	{
	public:
		bool TakeResponse(const PLR_GameFinder::Response& aResponse) override
		{
			myResponses.push_back(aResponse);
			return true;
		}
		std::vector<PLR_GameFinder::Response> myResponses;
	};

	class PLR_LANGameFinderTest : public ::testing::Test
	{
	protected:
		// The finder is made on port 0 and its real port is read back afterwards, so the loopback
		// address can only be completed once Create has succeeded. The assertion ends the set-up
		// before a null finder is used.
		void SetUp() override
		{
			myFinder.reset(PLR_LANGameFinder::Create(&myBrowser, 0));
			ASSERT_NE(nullptr, myFinder);
			myLoopback.sin_family = AF_INET;
			myLoopback.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
			myLoopback.sin_port = htons(myFinder->GetBoundPort());
		}

		// The datagram bytes of a response behind aVersion's block.
		std::vector<u8> Datagram(const PLR_GameFinder::Response& aResponse, u16 aMinor = 1, u32 aCut = 0)
		{
			// The version block is written by hand rather than by the shared writer, so that
			// aMinor can differ from the expected 1 while everything behind it stays well formed.
			QN_WriteMessage message(1364);
			message.WriteUShort(34);
			message.WriteUShort(126);
			message.WriteUShort(aMinor);
			PLR_GameFinderServer::WriteResponse(aResponse, message);
			QN_Test::RecordingSink sink;
			EXPECT_EQ(QN_CONN_OK, message.SendMe(sink, true));
			std::vector<u8> bytes = sink.All();
			if (aCut)
			{
				// The first two bytes hold the length of what follows them, low byte first; the
				// top two bits of the second byte are left as they were. Cutting 3 from 300 bytes
				// leaves 297, so the length becomes 295 (0x127): bytes[0] gets 0x27 and the low
				// bits of bytes[1] get 0x01. Without this the header would disagree with the bytes
				// left.
				bytes.erase(bytes.end() - aCut, bytes.end());
				u16 length = u16(bytes.size() - 2);
				bytes[0] = u8(length & 0xFF);
				bytes[1] = u8((bytes[1] & 0xC0) | (length >> 8));
			}
			return bytes;
		}

		QN_Test::ThreadedLogCapture myLog;
		QN_Test::ScriptedNetClock myClock;
		Browser myBrowser;
		std::unique_ptr<PLR_LANGameFinder> myFinder;
		sockaddr_in myLoopback = {};
	};

	TEST_F(PLR_LANGameFinderTest, TheBrowserFindsTwoHostsWithEveryField)
	{
		FakeGameInfo first;
		first.myName = u"Harbor at dawn " + std::u16string(65, u'x');
		first.myTable.myPlayers[0].myReadyFlag = 1;
		first.myTable.myPlayers[0].SetName(u"Anna");
		first.myTable.myPlayers[0].myTeam = 1;
		first.myTable.myPlayers[4].myReadyFlag = 1;
		first.myTable.myPlayers[4].SetName(u"Bot");
		first.myTable.myPlayers[4].myPlayerType = PLCO_PlayerInfoTable::PLAYER_AI;
		first.myTable.myPlayers[7].myReadyFlag = 1;
		first.myTable.myPlayers[7].SetName(u"Cleo");
		first.myTable.myPlayers[7].myTeam = 2;
		TVNO_GameSetup setup;
		setup.myJoinPassword[0] = u'p';
		setup.myModId = 3;
		first.myTable.myGameSetup = &setup;
		FakeGameInfo second;
		second.myName = u"Second";

		std::unique_ptr<PLR_LANGameFinderServer> hosts[2] = {
			std::unique_ptr<PLR_LANGameFinderServer>(PLR_LANGameFinderServer::Create(48000)),
			std::unique_ptr<PLR_LANGameFinderServer>(PLR_LANGameFinderServer::Create(48001)),
		};
		ASSERT_TRUE(hosts[0] && hosts[1]);
		EXPECT_FALSE(hosts[0]->GetDestinations().empty());
		// Provider and destination are set before the first Update, so that the first announcement
		// already carries the match and goes to this test's finder.
		hosts[0]->myProvider = &first;
		hosts[1]->myProvider = &second;
		for (auto& host : hosts)
			host->SetDestinations({myLoopback});

		// Two seconds of frames at 100 ms: each host sends twice, once a
		// second.
		for (int frame = 0; frame < 20; ++frame)
		{
			for (auto& host : hosts)
				EXPECT_TRUE(host->Update());
			myClock.Advance(100);
			ASSERT_TRUE(myFinder->Update());
		}
		// Delivery over the socket can lag behind the scripted clock, so the finder is polled
		// until four responses are in. The hosts are not updated here, so waiting adds no
		// announcements, and the exact count after it catches a surplus that has already come in.
		ASSERT_TRUE(QN_Test::WaitFor([&] {
			EXPECT_TRUE(myFinder->Update());
			return myBrowser.myResponses.size() >= 4;
		})) << myLog.Joined();
		EXPECT_EQ(4u, myBrowser.myResponses.size());

		std::set<u16> ports;
		for (const PLR_GameFinder::Response& response : myBrowser.myResponses)
		{
			// Each host is heard twice; the set folds the four ports into two.
			ports.insert(response.myPort);
			EXPECT_EQ(hosts[0]->myHostAddress, response.myHostAddress);
			if (response.myPort != 48000)
				continue;
			EXPECT_EQ(64u, response.myServerName.size());
			EXPECT_EQ(first.myName.substr(0, 64), response.myServerName);
			EXPECT_EQ(0x2222222211111111ull, response.myMapKey);
			EXPECT_EQ(3, response.myNumPlayers);
			EXPECT_EQ(12, response.myMaxPlayers);
			EXPECT_EQ(1, response.myPasswordFlag);
			EXPECT_FLOAT_EQ(0.25f, response.myGameModeValue);
			EXPECT_EQ(3, response.myModId);
			// The computer player counts but has no entry.
			ASSERT_EQ(2u, response.myPlayers.size());
			EXPECT_EQ(std::u16string(u"Anna"), response.myPlayers[0].myName);
			EXPECT_EQ(1, response.myPlayers[0].myTeam);
			EXPECT_EQ(std::u16string(u"Cleo"), response.myPlayers[1].myName);
			EXPECT_EQ(2, response.myPlayers[1].myTeam);
		}
		EXPECT_EQ((std::set<u16>{48000, 48001}), ports);

		// The host's own record keeps its map cycle in ascending order.
		PLR_GameFinder::Response own;
		// The cycle was added as 5, then 3, so {3, 5} shows that the record is sorted and does not
		// just keep the provider's order.
		hosts[0]->BuildResponse(own);
		EXPECT_EQ((std::vector<u64>{3, 5}), own.myMapCycle);
		EXPECT_EQ(1u, own.myState);
	}

	TEST_F(PLR_LANGameFinderTest, MalformedDatagramsNeverReachTheBrowser)
	{
		PLR_GameFinder::Response response;
		response.myServerName = u"Host";
		response.myHostAddress = "10.0.0.1";
		for (int i = 0; i < 16; ++i)
		{
			PLR_GameFinder::Player player;
			player.myName = u"P" + std::u16string(1, char16_t(u'a' + i));
			response.myPlayers.push_back(player);
		}
		struct Case
		{
			std::vector<u8> myBytes;
			const char* myLog;
		};
		std::vector<Case> cases;
		cases.push_back({Datagram(response, 2), "Version check failed. Ignoring message. "});
		cases.push_back({Datagram(response, 1, 3), "Received bogus message"});
		// A count of 17 with its 17 entries: the browser holds 16.
		{
			// This datagram is written value by value to carry a count of 17. All 17 entries
			// follow, so it does not run out of data the way the cut one does.
			QN_WriteMessage message(1364);
			message.WriteUShort(34);
			message.WriteUShort(126);
			message.WriteUShort(1);
			message.WriteDelimiter(0);
			message.WriteLocString(QC_Str<char16_t, 0>(u"Host"));
			message.WriteUInt64(1);
			message.WriteString("10.0.0.1");
			message.WriteUShort(48000);
			message.WriteUChar(17);
			message.WriteUChar(16);
			message.WriteUChar(0);
			message.WriteFloat(0.0f);
			message.WriteInt(0);
			message.WriteUChar(17);
			for (int i = 0; i < 17; ++i)
			{
				message.WriteLocString(QC_Str<char16_t, 0>(u"P"));
				message.WriteUChar(1);
				message.WriteUInt(0);
			}
			QN_Test::RecordingSink sink;
			EXPECT_EQ(QN_CONN_OK, message.SendMe(sink, true));
			cases.push_back({sink.All(), "Received bogus message"});
		}
		for (const Case& c : cases)
		{
			size_t before = myBrowser.myResponses.size();
			// HandleDatagram returns true for a refused datagram as well; the refusal shows in the
			// unchanged number of responses and in the log.
			EXPECT_TRUE(myFinder->HandleDatagram(c.myBytes.data(), u32(c.myBytes.size())));
			EXPECT_EQ(before, myBrowser.myResponses.size()) << c.myLog;
			EXPECT_GE(myLog.CountContaining(c.myLog), 1) << c.myLog;
		}
		// The same response, uncut and with the expected version, is accepted with all 16 players,
		// so the first two cases were refused for their one change and not for their content.
		std::vector<u8> whole = Datagram(response);
		EXPECT_TRUE(myFinder->HandleDatagram(whole.data(), u32(whole.size())));
		ASSERT_EQ(1u, myBrowser.myResponses.size());
		EXPECT_EQ(16u, myBrowser.myResponses[0].myPlayers.size());
	}

	// Dotted addresses are taken as they are; names go through the name
	// cache when there is one, else the system's look-up.
	TEST(PLR_GameFinderAddresses, NamesAndDottedAddressesResolveOrFail)
	{
		QN_Test::ThreadedLogCapture log;
		QN_Test::TestHostNames names;
		struct Case
		{
			const char* myName;
			u32 myAddress; // host order; 0xFFFFFFFF for a failure
		};
		const Case cases[] = {
			{"10.1.2.3", 0x0A010203u},
			{"host.loop.test", 0x7F000001u},
			{"missing.test", 0xFFFFFFFFu},
			{"", 0xFFFFFFFFu},
		};
		// The first pass runs without a name cache and the second with one; both must give the
		// same addresses.
		for (bool cacheFlag : {false, true})
		{
			if (cacheFlag)
			{
				ASSERT_TRUE(QN_DNSCache::Create());
			}
			// The table is in host order and the look-up answers in network order, hence ntohl;
			// 0xFFFFFFFF reads the same either way.
			for (const Case& c : cases)
				EXPECT_EQ(c.myAddress, ntohl(PLR_GameFinder::ResolveAddress(c.myName))) << c.myName << " " << cacheFlag;
		}
		// Of the four names only host.loop.test leaves an entry: dotted, failed and empty look-ups
		// are not kept.
		EXPECT_EQ(1u, QN_DNSCache::GetInstance()->GetEntryCount());
		// With the cache gone, the calls below resolve their names without it.
		ASSERT_TRUE(QN_DNSCache::Destroy());
		sockaddr_in address = {};
		ASSERT_TRUE(PLR_GameFinder::MakeAddress("host.loop.test", 47999, address));
		EXPECT_EQ(47999, ntohs(address.sin_port));
		EXPECT_FALSE(PLR_GameFinder::MakeAddress("missing.test", 47999, address));
		ASSERT_TRUE(PLR_GameFinder::GetLocalAddress(48000, address));
		EXPECT_EQ(48000, ntohs(address.sin_port));
		EXPECT_NE(0u, address.sin_addr.s_addr);
	}
}
