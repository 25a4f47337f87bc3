// The hosting registration's ping answerer on its own thread against a
// Python server browser (tools/fixtures/host_pinger.py): pings with and
// without their byte, information requests with the extra ping bytes, an
// unknown message, a reply too long to send and the answers one address
// gets in a second (on a network clock that stands still).
#include "QVH_TrackableServerPingHandler.h"

#include "LogCapture.h"
#include "QC_ClockSource.h"
#include "QN_Message.h"
#include "QN_WinsockNet.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
	class StillClock : public QC_ClockSource
	{
	public:
		StillClock() { QN_WinsockNet::SetClock(this); }
		~StillClock() override { QN_WinsockNet::SetClock(nullptr); }
		u64 ReadCounter() override { return u64(myMilliseconds.load()) * 1000ull; }
		u64 GetCounterFrequency() override { return 1000000ull; }
		u32 ReadMilliseconds() override { return myMilliseconds.load(); }
		void Sleep(u32) override {}
		std::atomic<u32> myMilliseconds{1000};
	};

	// The pinger's one JSON line.
	std::string Ping(u16 aPort, const char* aCase, const std::string& aRadarHex)
	{
		const std::string command = std::string("/usr/bin/python3 ") + TVN_SOURCE_DIR + "/tools/fixtures/host_pinger.py "
			+ std::to_string(aPort) + " " + aCase + " " + aRadarHex;
		std::string output;
		if (FILE* pipe = popen(command.c_str(), "r"))
		{
			char buffer[4096];
			size_t count = 0;
			while ((count = fread(buffer, 1, sizeof(buffer), pipe)) > 0)
				output.append(buffer, count);
			pclose(pipe);
		}
		return output;
	}

	std::string Hex(const std::vector<u8>& someBytes)
	{
		std::string text;
		char pair[3];
		for (u8 byte : someBytes)
		{
			std::snprintf(pair, sizeof(pair), "%02x", byte);
			text += pair;
		}
		return text;
	}

	// Bytes that do not compress.
	std::vector<u8> Noise(u32 aCount)
	{
		std::vector<u8> bytes(aCount);
		u32 state = 12345;
		for (u8& byte : bytes)
		{
			state = state * 1103515245u + 12345u;
			byte = u8(state >> 24);
		}
		return bytes;
	}
}

TEST(QVH_PingResponderTest, AnswersABrowsersDatagramsWithinItsLimits)
{
	LogCapture log;
	StillClock clock;
	// The program's packets carry no type tags.
	const bool savedTypeChecking = QN_Message::GetTypeChecking();
	QN_Message::SetTypeChecking(false);
	QVH_TrackableServer::ThreadedPingHandler* handler = new QVH_TrackableServer::ThreadedPingHandler();
	ASSERT_TRUE(handler->HasSocket()) << log.Joined();
	EXPECT_GE(handler->GetPort(), QVH_TrackableServer::ThreadedPingHandler::FIRST_PORT);
	QVH_TrackableServerFullInfo info;
	info.myServerName.AssignNarrow("Harbor");
	info.SetMaxPlayers(16);
	info.SetPlayerCount(3);
	handler->SetInfo(info);
	const std::vector<u8> radar = Noise(40);
	handler->SetPingData(radar.data(), u32(radar.size()));
	ASSERT_TRUE(handler->Start());

	const struct
	{
		const char* myCase;
		const char* myReplies;
		const char* mySequences;
		const char* myRadar;
		const char* myLogLine;
	} cases[] = {
		{"ping", "[[169]]", "[7]", "[]", nullptr},
		{"nobyte", "[]", "[]", "[]", "protocol error 2 from peer 127.0.0.1"},
		{"info", "[[175]]", "[]", "[true]", nullptr},
		{"unknown", "[]", "[]", "[]", "Got unknown cmd 999 from peer 127.0.0.1"},
		{"both", "[[169, 175]]", "[9]", "[true]", nullptr},
	};
	for (const auto& entry : cases)
	{
		SCOPED_TRACE(entry.myCase);
		const std::string reply = Ping(handler->GetPort(), entry.myCase, Hex(radar));
		EXPECT_NE(reply.find("\"barrier\": true"), std::string::npos) << reply;
		EXPECT_NE(reply.find(std::string("\"replies\": ") + entry.myReplies), std::string::npos) << reply;
		EXPECT_NE(reply.find(std::string("\"sequences\": ") + entry.mySequences), std::string::npos) << reply;
		EXPECT_NE(reply.find(std::string("\"radar\": ") + entry.myRadar), std::string::npos) << reply;
		if (entry.myLogLine)
		{
			EXPECT_EQ(log.CountContaining(entry.myLogLine), 1) << log.Joined();
		}
	}

	// An answer past 1024 bytes is not sent at all.
	const std::vector<u8> large = Noise(1000);
	handler->SetPingData(large.data(), u32(large.size()));
	std::string reply = Ping(handler->GetPort(), "info", Hex(large));
	EXPECT_NE(reply.find("\"replies\": []"), std::string::npos) << reply;
	EXPECT_EQ(log.CountContaining("does not fit in 1024 bytes"), 1) << log.Joined();

	// A new second: 20 answers to one address, then nothing.
	clock.myMilliseconds += 1000;
	reply = Ping(handler->GetPort(), "burst", "");
	std::string twenty = "[0";
	for (int i = 1; i < 20; ++i)
		twenty += ", " + std::to_string(i);
	EXPECT_NE(reply.find("\"sequences\": " + twenty + "]"), std::string::npos) << reply;
	handler->StopAndDelete();
	QN_Message::SetTypeChecking(savedTypeChecking);
}

TEST(QVH_PingResponderTest, OneAddressIsAnsweredTwentyTimesASecond)
{
	QVH_TrackableServer::ThreadedPingHandler handler;
	struct Step
	{
		u32 myAddress;
		u32 myTime;
		u32 myTimes;
		u32 myAnswered;
	} steps[] = {
		{1, 0, 25, 20}, {2, 10, 5, 5}, {1, 999, 1, 0}, {1, 1000, 21, 20}, {2, 1000, 20, 15},
	};
	for (const Step& step : steps)
	{
		u32 answered = 0;
		for (u32 i = 0; i < step.myTimes; ++i)
			answered += handler.TakeAnswer(step.myAddress, step.myTime) ? 1 : 0;
		EXPECT_EQ(answered, step.myAnswered) << "address " << step.myAddress << " at " << step.myTime;
	}
}
