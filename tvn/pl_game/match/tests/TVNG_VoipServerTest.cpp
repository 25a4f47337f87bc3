/*
 * Checks the life of a hosted match's voice server: which port it takes, in what order codecs,
 * server and thread come and go, and what a failed start leaves behind. Init and GetPort are
 * static and work on the record in ourInstance through the installed services, so the fixture sets
 * both up before a test and clears them after it. The recording services write each step into a
 * journal that the server's thread shares, and the tests compare its lines by text and position. A
 * test may end with a server running, since the fixture's destructor shuts the record down.
 */
#include "TVNG_VoipServer.h"

#include "LogCapture.h"
#include "TVNG_RecordingVoipServices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
	class TVNG_VoipServerTest : public testing::Test
	{
	protected:
		TVNG_VoipServerTest()
		{
			TVNG_VoipServer::SetServices(&myServices);
			TVNG_VoipServer::ourInstance = &myRecord;
		}
		~TVNG_VoipServerTest() override
		{
			// Comes first, while the services are still there: the server and its codecs write
			// their deletion into myServices.
			myRecord.Shutdown();
			TVNG_VoipServer::ourInstance = nullptr;
			TVNG_VoipServer::SetServices(nullptr);
		}

		s32 NumCodecsHeld() const
		{
			s32 count = 0;
			for (s32 slot = 0; slot < TVNG_VoipServer::NUM_CODECS; ++slot)
				count += myRecord.GetCodec(slot) != nullptr;
			return count;
		}

		// The index of aLine in the journal; -1 when absent.
		s32 IndexOf(const std::vector<std::string>& aJournal, const std::string& aLine) const
		{
			for (size_t i = 0; i < aJournal.size(); ++i)
			{
				if (aJournal[i] == aLine)
					return s32(i);
			}
			return -1;
		}

		LogCapture myLog;
		TVNG_RecordingVoipServices myServices;
		// Declared after myServices and so destroyed before it; codecs still held by the record
		// would otherwise report to services that are gone.
		TVNG_VoipServer myRecord;
	};
}

TEST_F(TVNG_VoipServerTest, InitMakesSixteenCodecsThenStartsTheServerOnTheFoundPort)
{
	EXPECT_EQ(TVNG_VoipServer::GetPort(), 0);
	ASSERT_TRUE(TVNG_VoipServer::Init(20000));
	EXPECT_EQ(TVNG_VoipServer::GetPort(), 24999);
	EXPECT_EQ(NumCodecsHeld(), 16);
	// The server works with the record's codecs, slot by slot.
	ASSERT_NE(myServices.myLastServer, nullptr);
	for (s32 slot = 0; slot < TVNG_VoipServer::NUM_CODECS; ++slot)
		EXPECT_EQ(myServices.myLastServer->myCodecs[slot], myRecord.GetCodec(slot)) << slot;

	const std::vector<std::string> journal = myServices.Journal();
	// A lower bound, because the server's thread adds "server running" in its own time, before or
	// after this copy is taken.
	ASSERT_GE(journal.size(), 34u);
	for (s32 i = 0; i < 16; ++i)
	{
		EXPECT_EQ(journal[size_t(2 * i)], "codec " + std::to_string(i) + " made");
		EXPECT_EQ(journal[size_t(2 * i + 1)], "codec " + std::to_string(i) + " setup");
	}
	EXPECT_EQ(journal[32], "server made");
	EXPECT_EQ(journal[33], "server listens on 24999");
	EXPECT_TRUE(myRecord.IsStarted());
	EXPECT_TRUE(myLog.Contains("Started VOIP on port 24999"));
}

TEST_F(TVNG_VoipServerTest, ThePortSearchTakesTheHighestFreePortFromBasePlus4999DownToBase)
{
	struct Case
	{
		const char* myName;
		u16 myBasePort;
		// Busy: the ports from the first to the second, both included.
		u32 myBusyFrom;
		// The range 1 to 0 is empty: the loop that fills the busy list does not run for it.
		u32 myBusyTo;
		bool myFreePortFlag;
		// 0 stands for a failed Init; the expected results of Init and IsStarted are derived from
		// it.
		u16 myPort;
		// With base 20000 and 24997 to 24999 busy, the search tries 24999, 24998 and 24997 and
		// gets 24996 on the fourth try. Base 60537 allows no try at all, since 60537 + 4999 =
		// 65536 is no longer a port.
		s32 myTries;
	} cases[] = {
		{"the highest port is free", 20000, 1, 0, true, 24999, 1},
		{"the three highest are busy", 20000, 24997, 24999, true, 24996, 4},
		{"only the base port is free", 100, 101, 5099, true, 100, 5000},
		{"base port 0", 0, 4999, 4999, true, 4998, 2},
		{"the highest port of all", 60536, 1, 0, true, 65535, 1},
		{"a busy port below the range does not matter", 20000, 19000, 19999, true, 24999, 1},
		{"nothing is free", 20000, 1, 0, false, 0, 5000},
		{"the range would pass 65535", 60537, 1, 0, true, 0, 0},
		{"the top of the range", 65535, 1, 0, true, 0, 0},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		// Init keeps a running server, so the one of the previous case has to go before a new
		// search can start.
		myRecord.Shutdown();
		myServices.myBusyPorts.clear();
		for (u32 port = c.myBusyFrom; port <= c.myBusyTo; ++port)
			myServices.myBusyPorts.insert(u16(port));
		myServices.myFreePortFlag = c.myFreePortFlag;
		myServices.myNumListenTries = 0;
		myLog.Clear();
		EXPECT_EQ(TVNG_VoipServer::Init(c.myBasePort), c.myPort != 0);
		EXPECT_EQ(TVNG_VoipServer::GetPort(), c.myPort);
		EXPECT_EQ(myServices.myNumListenTries, c.myTries);
		EXPECT_EQ(myRecord.IsStarted(), c.myPort != 0);
		if (c.myPort == 0)
		{
			EXPECT_TRUE(myLog.Contains("Could not find a free listen port for VOIP"));
			EXPECT_TRUE(myLog.Contains("Could not init VOIP server"));
			EXPECT_EQ(myRecord.GetServer(), nullptr);
		}
	}
}

TEST_F(TVNG_VoipServerTest, ASecondHostedGameKeepsTheRunningServer)
{
	ASSERT_TRUE(TVNG_VoipServer::Init(20000));
	const QVoip_Server* server = myRecord.GetServer();
	myServices.ClearJournal();
	EXPECT_TRUE(TVNG_VoipServer::Init(30000));
	EXPECT_TRUE(myServices.Journal().empty()) << testing::PrintToString(myServices.Journal());
	EXPECT_EQ(myRecord.GetServer(), server);
	EXPECT_EQ(TVNG_VoipServer::GetPort(), 24999);

	// Once shut down, the next hosted game starts a new one.
	myRecord.Shutdown();
	EXPECT_FALSE(myRecord.IsStarted());
	// Only now does the new base count: 30000 + 4999 = 34999.
	ASSERT_TRUE(TVNG_VoipServer::Init(30000));
	EXPECT_EQ(TVNG_VoipServer::GetPort(), 34999);
}

TEST_F(TVNG_VoipServerTest, ShutdownEndsTheThreadBeforeItDeletesTheCodecsInSlotOrder)
{
	ASSERT_TRUE(TVNG_VoipServer::Init(7000));
	myServices.ClearJournal();
	myRecord.Shutdown();
	const std::vector<std::string> journal = myServices.Journal();
	// The thread writes this line after it has seen the stop request, so its place before "server
	// deleted" shows that Shutdown waited for the thread.
	const s32 stopped = IndexOf(journal, "server stopped");
	const s32 deleted = IndexOf(journal, "server deleted");
	ASSERT_GE(stopped, 0) << testing::PrintToString(journal);
	EXPECT_GT(deleted, stopped);
	// With "server deleted" at index d, codec 0 must stand at d + 1 and codec 15 at d + 16, with
	// nothing between them.
	for (s32 i = 0; i < 16; ++i)
		EXPECT_EQ(IndexOf(journal, "codec " + std::to_string(i) + " deleted"), deleted + 1 + i) << i;
	EXPECT_EQ(myRecord.GetServer(), nullptr);
	EXPECT_EQ(NumCodecsHeld(), 0);
	EXPECT_EQ(TVNG_VoipServer::GetPort(), 0);

	// A second Shutdown finds nothing left.
	myServices.ClearJournal();
	myRecord.Shutdown();
	EXPECT_TRUE(myServices.Journal().empty());
}

TEST_F(TVNG_VoipServerTest, AFailedStartLeavesNoThreadRunningAndItsCodecsUntilShutdown)
{
	struct Case
	{
		const char* myName;
		s32 myFailingCodec;
		bool myFreePortFlag;
		bool myMixBufferFailureFlag;
		// The codec whose setup failed stays in its slot too: a failure of number 4 leaves slots 0
		// to 4, five codecs.
		s32 myCodecsHeld;
		// A server was made (and is gone again), with the log line.
		bool myServerMadeFlag;
	} cases[] = {
		{"fifth codec fails its setup", 4, true, false, 5, false},
		{"no free port", -1, false, false, 16, true},
		{"a mix buffer failed", -1, true, true, 16, true},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		myServices.myFailingCodec = c.myFailingCodec;
		myServices.myFreePortFlag = c.myFreePortFlag;
		myServices.myMixBufferFailureFlag = c.myMixBufferFailureFlag;
		// myFailingCodec is compared with the number a codec gets when it is made, so the numbers
		// must start at 0 again to match the slots.
		myServices.myNumCodecsMade = 0;
		myServices.ClearJournal();
		myLog.Clear();
		EXPECT_FALSE(TVNG_VoipServer::Init(1000));
		EXPECT_FALSE(myRecord.IsStarted());
		EXPECT_EQ(NumCodecsHeld(), c.myCodecsHeld);
		for (s32 slot = 0; slot < TVNG_VoipServer::NUM_CODECS; ++slot)
			EXPECT_EQ(myRecord.GetCodec(slot) != nullptr, slot < c.myCodecsHeld) << slot;
		// No server remains and no thread ever ran.
		EXPECT_EQ(myRecord.GetServer(), nullptr);
		EXPECT_EQ(TVNG_VoipServer::GetPort(), 0);
		EXPECT_EQ(myServices.Count("server running"), 0);
		// Init itself deletes a server it could not start, which is why the line is expected
		// before Shutdown and not after it.
		EXPECT_EQ(myServices.Count("server deleted"), c.myServerMadeFlag ? 1 : 0);
		EXPECT_EQ(myLog.Contains("Could not init VOIP server"), c.myServerMadeFlag);

		// Shutdown deletes exactly the codecs that are there.
		myServices.ClearJournal();
		myRecord.Shutdown();
		// Count matches prefixes; after the clear, the lines that begin with "codec " are the
		// deletions, one for each codec held.
		EXPECT_EQ(myServices.Count("codec "), c.myCodecsHeld);
		EXPECT_EQ(myServices.Count("server deleted"), 0);
		EXPECT_EQ(NumCodecsHeld(), 0);
	}
}

TEST_F(TVNG_VoipServerTest, ASecondInitAfterAFailedOneReleasesWhatTheFirstLeft)
{
	myServices.myFailingCodec = 4;
	EXPECT_FALSE(TVNG_VoipServer::Init(1000));
	EXPECT_EQ(NumCodecsHeld(), 5);
	myServices.myFailingCodec = -1;
	myServices.ClearJournal();
	ASSERT_TRUE(TVNG_VoipServer::Init(1000));
	const std::vector<std::string> journal = myServices.Journal();
	// The five codecs of the failed call go before the first new one is made.
	for (s32 i = 0; i < 5; ++i)
		EXPECT_EQ(journal[size_t(i)], "codec " + std::to_string(i) + " deleted");
	// The services' counter runs on after the failed call, so the first new codec has number 5
	// although the record was emptied.
	EXPECT_EQ(journal[5], "codec 5 made");
	EXPECT_EQ(NumCodecsHeld(), 16);
	// Five deletions, then a made and a setup line for each of 16 new codecs: 37 lines.
	EXPECT_EQ(myServices.Count("codec "), 5 + 32);
}

TEST_F(TVNG_VoipServerTest, GetPortAndInitAnswerForTheDesignatedRecordOnly)
{
	TVNG_VoipServer other;
	ASSERT_TRUE(TVNG_VoipServer::Init(3000));
	TVNG_VoipServer::ourInstance = &other;
	// The other record has no server, so the answer is 0 while myRecord's server keeps its port,
	// 3000 + 4999 = 7999.
	EXPECT_EQ(TVNG_VoipServer::GetPort(), 0);
	TVNG_VoipServer::ourInstance = &myRecord;
	EXPECT_EQ(TVNG_VoipServer::GetPort(), 7999);

	// Without a designated record there is nothing to start or ask.
	TVNG_VoipServer::ourInstance = nullptr;
	EXPECT_EQ(TVNG_VoipServer::GetPort(), 0);
	EXPECT_FALSE(TVNG_VoipServer::Init(3000));
	TVNG_VoipServer::ourInstance = &myRecord;
}

TEST_F(TVNG_VoipServerTest, WithoutVoiceServicesTheMatchRunsWithoutVoice)
{
	TVNG_VoipServer::SetServices(nullptr);
	// True here means only that the match may go on; a caller that needs to know whether a server
	// runs has to ask for the port or the server.
	EXPECT_TRUE(TVNG_VoipServer::Init(3000));
	EXPECT_EQ(TVNG_VoipServer::GetPort(), 0);
	EXPECT_EQ(myRecord.GetServer(), nullptr);
	EXPECT_EQ(NumCodecsHeld(), 0);
	EXPECT_TRUE(myServices.Journal().empty());
}

TEST(TVNG_VoipServerRecordTest, DestroyingARecordShutsItDown)
{
	TVNG_RecordingVoipServices services;
	TVNG_VoipServer::SetServices(&services);
	{
		// The inner scope ends the record's life before that of the services, so its deletions can
		// still be counted below.
		TVNG_VoipServer record;
		TVNG_VoipServer::ourInstance = &record;
		ASSERT_TRUE(TVNG_VoipServer::Init(100));
		// Cleared before the record dies, so that the static pointer does not outlive it.
		TVNG_VoipServer::ourInstance = nullptr;
	}
	EXPECT_EQ(services.Count("server deleted"), 1);
	// Each codec leaves three lines, made, setup and deleted: 48 in all.
	EXPECT_EQ(services.Count("codec "), 16 * 3);
	TVNG_VoipServer::SetServices(nullptr);
}
