// The voice server and two clients on their own threads (the way a match
// runs them), over loopback with fake audio devices: the listener hears the
// speaker, and every thread ends when asked. Run under ThreadSanitizer by
// make tsan.
//
// The threads' sleeps do not move the clock: three threads spinning on it
// would run it so fast that a client held off the processor for a moment
// misses the server's authentication time-out. Time stands still while the
// clients join (nothing there waits on it) and then moves 10 ms per wait
// step of this thread, for the mixing, the device and the talk status.
#include "QVoip_AudioCodecSpeex.h"
#include "QVoip_Client.h"
#include "QVoip_FakeAudioDevice.h"
#include "QVoip_Server.h"

#include "QN_TestSupport.h"

#include <gtest/gtest.h>

using namespace QN_Test;

namespace
{
	TEST(QVoip_ChatThreads, ListenerHearsTheSpeakerWhileEveryPartRunsOnItsOwnThread)
	{
		ThreadedLogCapture log;
		ScriptedNetClock clock;
		clock.mySleepAdvancesFlag = false;
		QVoip_AudioCodecSpeex serverCodecs[QVoip_Server::NUM_CLIENTS];
		QVoip_AudioCodec* codecs[QVoip_Server::NUM_CLIENTS];
		for (s32 i = 0; i < QVoip_Server::NUM_CLIENTS; ++i)
		{
			ASSERT_TRUE(serverCodecs[i].Setup());
			codecs[i] = &serverCodecs[i];
		}
		QVoip_Server* server = new QVoip_Server(codecs);
		ASSERT_TRUE(server->StartServer(0));
		const s32 speakerId = server->GenerateAdmissionId("127.0.0.1");
		const s32 listenerId = server->GenerateAdmissionId("127.0.0.1");
		ASSERT_TRUE(server->Start());

		QVoip_AudioCodecSpeex speakerCodec, listenerCodec;
		ASSERT_TRUE(speakerCodec.Setup());
		ASSERT_TRUE(listenerCodec.Setup());
		// The microphone's signal is set before its client's thread reads it.
		QVoip_FakeAudioDevice speakerDevice, listenerDevice;
		speakerDevice.mySineAmplitude = 8000.0;
		QVoip_Client* speaker = new QVoip_Client("127.0.0.1", server->GetListenPort(), speakerId, &speakerCodec, &speakerDevice, 1.0f, 1.0f);
		QVoip_Client* listener = new QVoip_Client("127.0.0.1", server->GetListenPort(), listenerId, &listenerCodec, &listenerDevice, 1.0f, 1.0f);
		ASSERT_TRUE(speaker->Start());
		ASSERT_TRUE(listener->Start());

		// The main thread's setters, as the game calls them.
		EXPECT_TRUE(WaitFor([&] { return speaker->FindPeerSlot(listenerId) >= 0 && listener->FindPeerSlot(speakerId) >= 0; }));
		speaker->SetPeerTalkBlock(listenerId, false);
		listener->SetPeerMute(speakerId, false);
		EXPECT_TRUE(WaitFor([&] { clock.Advance(10); return listenerDevice.myPeakPlayed.load() > 4000; }));
		EXPECT_TRUE(WaitFor([&] { clock.Advance(10); return listener->IsPeerTalking(speakerId); }));

		speaker->StopAndDelete();
		listener->StopAndDelete();
		EXPECT_TRUE(WaitFor([&] { return server->GetClientState(0) == QVoip_Server::STATE_FREE && server->GetClientState(1) == QVoip_Server::STATE_FREE; }));
		server->StopAndDelete();
		EXPECT_EQ(1, log.CountContaining("VOIP SERVER SHUTTING DOWN"));
	}
}
