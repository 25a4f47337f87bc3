// A voice server and its clients in one process over loopback, each client
// with a fake audio device, ticked in turn on the test's thread while the
// scripted network clock moves 10 ms a tick.
#include "QVoip_AudioCodecSpeex.h"
#include "QVoip_Client.h"
#include "QVoip_FakeAudioDevice.h"
#include "QVoip_Server.h"

#include "QN_Connection.h"
#include "QN_TcpClientConnectionFactory.h"
#include "QN_TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace QN_Test;

namespace
{
	// The client holds plain pointers to the codec and device. It is declared after them and so
	// destroyed before them.
	struct QVoip_ChatPeer
	{
		QVoip_AudioCodecSpeex myCodec;
		QVoip_FakeAudioDevice myDevice;
		std::unique_ptr<QVoip_Client> myClient;
		s32 myId = 0;
		// Cleared once the client is closed, so that Step no longer ticks it; a test that closes a
		// client itself must clear it too.
		bool myOpenFlag = true;
	};

	// The largest normalised correlation of someSamples[aFrom, aFrom + aCount)
	// with a sine of aHz at 16000 Hz over every phase.
	f64 QVoip_SineCorrelation(const std::vector<s16>& someSamples, size_t aFrom, size_t aCount, f64 aHz)
	{
		// Starting at 0 means silence, or a signal with no positive match, scores 0; a pure sine
		// of the right frequency scores close to 1.
		f64 best = 0.0;
		// 64 steps of pi/32 cover a full turn, so the signal's unknown delay does not matter.
		for (s32 phase = 0; phase < 64; ++phase)
		{
			f64 dot = 0.0, signal = 0.0, reference = 0.0;
			for (size_t i = aFrom; i < aFrom + aCount; ++i)
			{
				const f64 sine = std::sin(2.0 * M_PI * aHz * f64(i) / 16000.0 + phase * M_PI / 32.0);
				dot += someSamples[i] * sine;
				signal += f64(someSamples[i]) * someSamples[i];
				reference += sine * sine;
			}
			// Silence has no energy to normalise by; the test avoids dividing by zero.
			if (signal > 0.0)
				best = std::max(best, dot / std::sqrt(signal * reference));
		}
		return best;
	}

	// Runs one server and any number of joined clients on a single thread. Join only starts a
	// connection; nothing progresses until Step, Pump or PumpUntil ticks the server and the
	// clients, and timeouts follow the scripted clock rather than real time.
	class QVoip_Chat : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			QVoip_AudioCodec* codecs[QVoip_Server::NUM_CLIENTS];
			for (s32 i = 0; i < QVoip_Server::NUM_CLIENTS; ++i)
			{
				ASSERT_TRUE(myServerCodecs[i].Setup());
				codecs[i] = &myServerCodecs[i];
			}
			myServer = std::make_unique<QVoip_Server>(codecs);
			ASSERT_TRUE(myServer->StartServer(0));
		}

		// A client presenting anId (a fresh one issued for loopback when 0).
		QVoip_ChatPeer& Join(s32 anId = 0)
		{
			// Peers are held by pointer so that the references Join returns stay valid when the
			// vector grows.
			myPeers.push_back(std::make_unique<QVoip_ChatPeer>());
			QVoip_ChatPeer& peer = *myPeers.back();
			EXPECT_TRUE(peer.myCodec.Setup());
			peer.myId = anId ? anId : myServer->GenerateAdmissionId("127.0.0.1");
			peer.myClient = std::make_unique<QVoip_Client>("127.0.0.1", myServer->GetListenPort(), peer.myId, &peer.myCodec, &peer.myDevice, 1.0f, 1.0f);
			// EXPECT is used here because ASSERT returns without a value, which a function
			// returning a reference cannot do.
			EXPECT_TRUE(peer.myClient->Connect());
			return peer;
		}

		void Step()
		{
			// A failed ASSERT leaves only this Step; the test that called it carries on.
			ASSERT_TRUE(myServer->UpdateServer());
			for (std::unique_ptr<QVoip_ChatPeer>& peer : myPeers)
			{
				if (peer->myOpenFlag && !peer->myClient->Tick())
				{
					peer->myClient->CloseAndClear(QVoip_Client::STATE_CLOSED);
					peer->myOpenFlag = false;
				}
			}
			// The clock moves after everyone has been ticked, so the server and the clients see
			// the same time within a step. Pump(100) is therefore one second.
			myClock.Advance(10);
		}
		void Pump(s32 aTicks)
		{
			for (s32 i = 0; i < aTicks; ++i)
				Step();
		}
		// Steps until aCondition holds; false when it never does.
		bool PumpUntil(const std::function<bool()>& aCondition)
		{
			return WaitFor([&] {
				// Stepping comes before the check, so each attempt also moves the scripted time on
				// by 10 ms.
				Step();
				return aCondition();
			});
		}
		bool AllSeeEachOther()
		{
			// Looks at every peer ever joined, closed ones included, so it cannot become true
			// again after one has left.
			for (std::unique_ptr<QVoip_ChatPeer>& peer : myPeers)
			{
				if (peer->myClient->GetState() != QVoip_Client::STATE_CONNECTED)
					return false;
				for (std::unique_ptr<QVoip_ChatPeer>& other : myPeers)
				{
					if (other != peer && peer->myClient->FindPeerSlot(other->myId) < 0)
						return false;
				}
			}
			return true;
		}

		// Members are destroyed from the last to the first: the clients go before the server, the
		// server before the codecs it points to, and the clock and log outlast them all.
		ThreadedLogCapture myLog;
		ScriptedNetClock myClock;
		QVoip_AudioCodecSpeex myServerCodecs[QVoip_Server::NUM_CLIENTS];
		std::unique_ptr<QVoip_Server> myServer;
		std::vector<std::unique_ptr<QVoip_ChatPeer>> myPeers;
	};

	TEST_F(QVoip_Chat, ListenerHearsTheSineAMutedPeerNothingAndTalkEndFollowsTwoSecondsOfQuiet)
	{
		QVoip_ChatPeer& speaker = Join();
		QVoip_ChatPeer& listener = Join();
		QVoip_ChatPeer& muter = Join();
		ASSERT_TRUE(PumpUntil([&] { return AllSeeEachOther(); }));

		// Everybody starts muted and blocked: the speaker lets its voice reach
		// both, the listener unmutes it, the muter keeps it muted.
		speaker.myClient->SetPeerTalkBlock(listener.myId, false);
		speaker.myClient->SetPeerTalkBlock(muter.myId, false);
		listener.myClient->SetPeerMute(speaker.myId, false);
		muter.myClient->SetPeerMute(speaker.myId, true);
		// Three seconds, longer than the two-second tail of a talk, pass before the played counts
		// are taken and the tone starts.
		Pump(300);
		const size_t listenerBefore = listener.myDevice.myPlayed.size();
		const size_t muterBefore = muter.myDevice.myPlayed.size();

		speaker.myDevice.mySineAmplitude = 8000.0;
		Pump(150);
		EXPECT_TRUE(speaker.myClient->IsTransmitting());
		EXPECT_TRUE(listener.myClient->IsPeerTalking(speaker.myId));
		const std::vector<s16>& heard = listener.myDevice.myPlayed;
		// 1.5 seconds of tone is at most about 24000 samples at 16000 Hz; requiring more than
		// 16000 leaves room for delay and guarantees a full second to correlate.
		ASSERT_GT(heard.size(), listenerBefore + 16000);
		// The last second, past the start of talk.
		EXPECT_GT(QVoip_SineCorrelation(heard, heard.size() - 16000, 16000, 500.0), 0.9);
		s32 muterPeak = 0;
		for (size_t i = muterBefore; i < muter.myDevice.myPlayed.size(); ++i)
			muterPeak = std::max(muterPeak, std::abs(s32(muter.myDevice.myPlayed[i])));
		// A small allowance instead of exact silence; if the muter's device was given no samples
		// at all, the peak stays 0 and passes as well.
		EXPECT_LT(muterPeak, 50);
		EXPECT_TRUE(speaker.myClient->HasPeerMutedMe(muter.myId));

		// Quiet: the speaker stops transmitting and the listener's mix ends
		// two seconds after the last sound.
		const s32 talkEnds = listener.myDevice.myTalkEnds;
		speaker.myDevice.mySineAmplitude = 0.0;
		const u32 quietFrom = myClock.ReadMilliseconds();
		// 1.8 seconds of quiet is still inside the two-second tail, so neither side may have ended
		// the talk. The 60 further ticks bring it to 2.4 seconds.
		Pump(180);
		EXPECT_TRUE(speaker.myClient->IsTransmitting());
		EXPECT_EQ(talkEnds, listener.myDevice.myTalkEnds);
		Pump(60);
		EXPECT_FALSE(speaker.myClient->IsTransmitting());
		ASSERT_EQ(talkEnds + 1, listener.myDevice.myTalkEnds);
		EXPECT_GE(listener.myDevice.myLastTalkEndMs - quietFrom, 2000u);
		EXPECT_LE(listener.myDevice.myLastTalkEndMs - quietFrom, 2300u);
	}

	TEST_F(QVoip_Chat, WrongReusedOrForeignAdmissionKeyIsClosed)
	{
		QVoip_ChatPeer& first = Join();
		ASSERT_TRUE(PumpUntil([&] { return first.myClient->GetState() == QVoip_Client::STATE_CONNECTED; }));
		s32 wrong = first.myId + 1;
		// Join takes 0 as a request for a fresh, valid id, which would defeat the case. An id of
		// -2 gives -1, then 0, and ends at 1.
		while (wrong == 0 || wrong == -1)
			++wrong;
		struct Case
		{
			const char* myName;
			s32 myId;
			const char* myServerLine;
		};
		const Case cases[] = {
			{"wrong", wrong, ": Person with incorrect magicID was denied"},
			{"reused", first.myId, ": Person with already used magicID was denied"},
			{"foreign", myServer->GenerateAdmissionId("10.9.8.7"), "with a magicID issued for 10.9.8.7 was denied"},
		};
		for (const Case& one : cases)
		{
			SCOPED_TRACE(one.myName);
			// The refused client may log either line, depending on the state in which the close
			// reaches it, so the two counts are added and the sum must grow by exactly one.
			const s32 closes = myLog.CountContaining("Got QVoip_PacketTypes::S2C_CLOSE") + myLog.CountContaining("Got other packet than welcome");
			QVoip_ChatPeer& intruder = Join(one.myId);
			ASSERT_TRUE(PumpUntil([&] { return !intruder.myOpenFlag; }));
			EXPECT_EQ(1, myLog.CountContaining(one.myServerLine));
			EXPECT_EQ(closes + 1, myLog.CountContaining("Got QVoip_PacketTypes::S2C_CLOSE") + myLog.CountContaining("Got other packet than welcome"));
			// A refused newcomer must not disturb the client that is already admitted, even when
			// it presents that client's own id.
			EXPECT_TRUE(first.myOpenFlag);
			EXPECT_EQ(QVoip_Client::STATE_CONNECTED, first.myClient->GetState());
		}
		// A key is good for one admission: once its holder leaves, it admits nobody.
		first.myClient->CloseAndClear(QVoip_Client::STATE_CLOSED);
		first.myOpenFlag = false;
		QVoip_ChatPeer& again = Join(first.myId);
		ASSERT_TRUE(PumpUntil([&] { return !again.myOpenFlag; }));
		// Two, because the "reused" case above has already logged this line once.
		EXPECT_EQ(2, myLog.CountContaining(": Person with already used magicID was denied"));
	}

	TEST_F(QVoip_Chat, ConnectionThatNeverAuthenticatesTimesOut)
	{
		// A bare connection without a QVoip_Client, so that no authentication request is ever
		// sent.
		QN_TcpClientConnectionFactory raw;
		ASSERT_TRUE(raw.CreateConnection("127.0.0.1", myServer->GetListenPort()));
		QN_Connection* connection = nullptr;
		ASSERT_TRUE(PumpUntil([&] { return raw.AwaitConnection(connection) || connection; }));
		ASSERT_TRUE(PumpUntil([&] { return myServer->GetClientState(0) == QVoip_Server::STATE_CONNECTED; }));
		// Stops 5 ticks, or 50 ms, before the timeout; the 10 ticks that follow end about 50 ms
		// past it, which pins the limit from both sides.
		Pump(QVoip_Server::AUTH_TIMEOUT_MS / 10 - 5);
		EXPECT_EQ(QVoip_Server::STATE_CONNECTED, myServer->GetClientState(0));
		Pump(10);
		EXPECT_EQ(QVoip_Server::STATE_FREE, myServer->GetClientState(0));
		// It was told: S2C_CLOSE is the last thing it receives.
		ASSERT_TRUE(WaitFor([&] { return connection->Receive() == QN_CONN_BROKEN || connection->GetByteCount() >= 7; }));
		ASSERT_GE(connection->GetByteCount(), 7u);
		// Offset 3 of the header is the type byte, and 14 is S2C_CLOSE.
		EXPECT_EQ(14, connection->GetData()[3]);
		QN_Connection::CloseAndDelete(connection);
	}

	TEST_F(QVoip_Chat, TransmissionOpensAndClosesByModeThresholdKeyAndVoiceOff)
	{
		// What happens after the first check of a case, before transmission is checked a second
		// time.
		enum Then
		{
			THEN_NOTHING,
			THEN_RELEASE_KEY,
			THEN_VOICE_OFF,
			THEN_QUIET,
		};
		struct Case
		{
			const char* myName;
			s32 myMode;
			f64 myAmplitude;
			bool myKeyFlag;
			bool myTransmittingFlag;
			Then myThen;
			bool myTransmittingAfterFlag;
		};
		// Voice activation at 2500 opens only above 2750 while silent; once
		// open, quiet closes it after two seconds.
		const Case cases[] = {
			{"voice activation at 2750", QVoip_Client::MODE_VOICE_ACTIVATION, 2750.0, false, false, THEN_NOTHING, false},
			{"voice activation above 2750", QVoip_Client::MODE_VOICE_ACTIVATION, 2800.0, false, true, THEN_QUIET, false},
			{"voice activation, voice off", QVoip_Client::MODE_VOICE_ACTIVATION, 8000.0, false, true, THEN_VOICE_OFF, false},
			{"push to talk, key up", QVoip_Client::MODE_PUSH_TO_TALK, 8000.0, false, false, THEN_NOTHING, false},
			{"push to talk, key held then released", QVoip_Client::MODE_PUSH_TO_TALK, 8000.0, true, true, THEN_RELEASE_KEY, false},
			{"push to talk sends silence while the key is held", QVoip_Client::MODE_PUSH_TO_TALK, 0.0, true, true, THEN_NOTHING, true},
		};
		for (const Case& one : cases)
		{
			SCOPED_TRACE(one.myName);
			// Each case gets a new client, closed at the end of the loop, so no mode, key or talk
			// state carries over.
			QVoip_ChatPeer& peer = Join();
			ASSERT_TRUE(PumpUntil([&] { return peer.myClient->GetState() == QVoip_Client::STATE_CONNECTED; }));
			peer.myClient->SetTransmissionMode(one.myMode);
			peer.myClient->SetPushToTalk(one.myKeyFlag);
			peer.myDevice.mySineAmplitude = one.myAmplitude;
			Pump(20);
			EXPECT_EQ(one.myTransmittingFlag, peer.myClient->IsTransmitting());
			if (one.myThen == THEN_RELEASE_KEY)
				peer.myClient->SetPushToTalk(false);
			if (one.myThen == THEN_VOICE_OFF)
				peer.myClient->SetLocalVoiceFlag(true);
			if (one.myThen == THEN_QUIET)
			{
				// Well below the threshold but not silent: voice activation has to close on a low
				// level, not only on the absence of sound.
				peer.myDevice.mySineAmplitude = 1000.0;
				// 1.9 seconds must still be transmitting; 20 more ticks make 2.1 seconds, past the
				// two-second tail.
				Pump(190);
				EXPECT_TRUE(peer.myClient->IsTransmitting());
				Pump(20);
			}
			else
				Pump(10);
			EXPECT_EQ(one.myTransmittingAfterFlag, peer.myClient->IsTransmitting());
			peer.myClient->CloseAndClear(QVoip_Client::STATE_CLOSED);
			peer.myOpenFlag = false;
		}
	}

	TEST_F(QVoip_Chat, ListenersWhoHearTheSameTalkersShareOneGroup)
	{
		QVoip_ChatPeer& speaker = Join();
		QVoip_ChatPeer& first = Join();
		QVoip_ChatPeer& second = Join();
		ASSERT_TRUE(PumpUntil([&] { return AllSeeEachOther(); }));
		speaker.myClient->SetPeerTalkBlock(first.myId, false);
		speaker.myClient->SetPeerTalkBlock(second.myId, false);
		first.myClient->SetPeerMute(speaker.myId, false);
		second.myClient->SetPeerMute(speaker.myId, false);
		speaker.myDevice.mySineAmplitude = 8000.0;
		Pump(50);
		// Slots are the server's numbering, so a slot looked up through the speaker's client can
		// be passed straight to the server.
		const s32 firstSlot = speaker.myClient->FindPeerSlot(first.myId);
		const s32 secondSlot = speaker.myClient->FindPeerSlot(second.myId);
		EXPECT_EQ(myServer->GetClientMixGroup(firstSlot), myServer->GetClientMixGroup(secondSlot));
		second.myClient->SetPeerMute(speaker.myId, true);
		// 50 ms for the new mute mask to reach the server and the groups to be formed again while
		// the speaker is still talking.
		Pump(5);
		EXPECT_NE(myServer->GetClientMixGroup(firstSlot), myServer->GetClientMixGroup(secondSlot));
		// Once nobody talks, their masks agree on the talkers again.
		speaker.myDevice.mySineAmplitude = 0.0;
		// Three seconds outlast the two-second tail. The second listener still mutes the speaker,
		// so only the lack of talkers can bring the groups together again.
		Pump(300);
		EXPECT_EQ(myServer->GetClientMixGroup(firstSlot), myServer->GetClientMixGroup(secondSlot));
	}

	TEST_F(QVoip_Chat, QuietMixEndsItsTalkAndALoudBatchSendsThePreRollFirst)
	{
		QVoip_ChatPeer& speaker = Join();
		QVoip_ChatPeer& listener = Join();
		ASSERT_TRUE(PumpUntil([&] { return AllSeeEachOther(); }));
		speaker.myClient->SetPeerTalkBlock(listener.myId, false);
		listener.myClient->SetPeerMute(speaker.myId, false);
		// Push to talk sends even a murmur: the mix stays below its
		// threshold, falls silent after two seconds and keeps the murmur's
		// last frames.
		speaker.myClient->SetTransmissionMode(QVoip_Client::MODE_PUSH_TO_TALK);
		speaker.myClient->SetPushToTalk(true);
		speaker.myDevice.mySineAmplitude = 60.0;
		Pump(300);
		const s32 talkEnds = listener.myDevice.myTalkEnds;
		ASSERT_GE(talkEnds, 1);
		const size_t quietFrom = listener.myDevice.myPlayed.size();
		// The key is still held and the murmur still sent, yet for a whole second the listener
		// must be given nothing more to play.
		Pump(100);
		EXPECT_EQ(quietFrom, listener.myDevice.myPlayed.size());

		// The first loud batch (at most two 320-sample frames) comes behind
		// the murmur's newest frames that cover at least 1120 samples.
		speaker.myDevice.mySineAmplitude = 8000.0;
		ASSERT_TRUE(PumpUntil([&] { return listener.myDevice.myPlayed.size() > quietFrom; }));
		// 1120 samples are 3.5 frames, so the kept murmur is rounded up to 4 frames, 1280 samples.
		// With one or two loud frames behind it, 1440 is the least accepted and 1280 + 640 = 1920
		// the most.
		EXPECT_GE(listener.myDevice.myPlayed.size(), quietFrom + 1120 + 320);
		EXPECT_LE(listener.myDevice.myPlayed.size(), quietFrom + 1280 + 640);
	}

	TEST_F(QVoip_Chat, TextAndHostDataReachEveryAdmittedClient)
	{
		QVoip_ChatPeer& sender = Join();
		QVoip_ChatPeer& other = Join();
		ASSERT_TRUE(PumpUntil([&] { return AllSeeEachOther(); }));
		// Longer than a packet can carry: 511 characters and a terminator are 512 UTF-16 units,
		// exactly the 1024 bytes of MAX_VARIABLE_BYTES, so the text must arrive cut to 511.
		std::u16string longText(600, u'x');
		sender.myClient->QueueText(longText.c_str());
		const u8 data[] = {1, 2, 3};
		ASSERT_TRUE(myServer->QueueHostData(data, 3));
		std::vector<QVoip_Client::TextEvent> events;
		std::vector<std::vector<u8>> records;
		// Text and host data travel as separate packets and may arrive in different ticks, so both
		// are polled until each has something.
		ASSERT_TRUE(PumpUntil([&] {
			other.myClient->FetchReceivedEvents(events);
			other.myClient->FetchReceivedData(records);
			return !events.empty() && !records.empty();
		}));
		EXPECT_EQ(sender.myId, events[0].mySenderId);
		EXPECT_EQ(std::u16string(511, u'x'), events[0].myText);
		EXPECT_EQ(std::vector<u8>({1, 2, 3}), records[0]);
	}
}
