// Voice chat in a match: a voice server and four players' voice chats in one
// process over loopback, each client on its own thread with a fake audio
// device. One teammate speaks a tone; who hears it follows the teams, the
// mute list and the match's end.
#include "PLP_VoiceChat.h"

#include "PLCO_PlayerInfo.h"
#include "PLCO_PlayerInfoTable.h"
#include "QN_TestSupport.h"
#include "QS2_Engine.h"
#include "QS2_MilesEngine.h"
#include "QVoip_AudioCodecSpeex.h"
#include "QVoip_Client.h"
#include "QVoip_FakeAudioDevice.h"
#include "QVoip_Server.h"

#include <gtest/gtest.h>

#include <memory>

using namespace QN_Test;

namespace
{
	// Slots: the listener, a teammate, the speaking teammate, an enemy.
	enum : u8
	{
		LOCAL = 0,
		MATE = 1,
		SPEAKER = 2,
		ENEMY = 3,
		NUM = 4,
	};

	class PLP_VoiceChatTest : public testing::Test
	{
	protected:
		void SetUp() override
		{
			myClock.mySleepAdvancesFlag = false;
			QS2_MilesEngine::ourRenderOnDemandFlag = true;
			ASSERT_TRUE(QS2_MilesEngine::Create("", 2, nullptr));
			for (s32 i = 0; i < QVoip_Server::NUM_CLIENTS; ++i)
			{
				ASSERT_TRUE(myServerCodecs[i].Setup());
				myCodecs[i] = &myServerCodecs[i];
			}
			myServer = new QVoip_Server(myCodecs);
			ASSERT_TRUE(myServer->StartServer(0));
			const s32 teams[NUM] = { 1, 1, 1, 2 };
			for (u8 slot = 0; slot < NUM; ++slot)
			{
				PLCO_PlayerInfo* record = myTable.GetPlayer(slot);
				record->myVoiceKey = myServer->GenerateAdmissionId("127.0.0.1");
				record->myTeam = teams[slot];
				record->mySpectatorFlag = 0;
			}
			ASSERT_TRUE(myServer->Start());
			myDevices[SPEAKER].mySineAmplitude = 8000.0;
			for (u8 slot = 0; slot < NUM; ++slot)
			{
				myChats[slot].SetPlayers(&myTable, slot);
				PLP_VoiceChat::SetAudioDevice(&myDevices[slot]);
				ASSERT_TRUE(myChats[slot].Start("127.0.0.1", Key(slot), myServer->GetListenPort(), 1.0f, 1.0f, 0.01f));
			}
			PLP_VoiceChat::SetAudioDevice(nullptr);
			// Every client knows every other before the flags are set.
			EXPECT_TRUE(WaitFor([this] {
				for (u8 a = 0; a < NUM; ++a)
					for (u8 b = 0; b < NUM; ++b)
						if (a != b && myChats[a].GetClient()->FindPeerSlot(Key(b)) < 0)
							return false;
				return true;
			}));
		}
		void TearDown() override
		{
			for (PLP_VoiceChat& chat : myChats)
				chat.Stop();
			if (myServer)
				myServer->StopAndDelete();
			QS2_Engine::Shutdown();
			QS2_MilesEngine::ourRenderOnDemandFlag = false;
		}
		s32 Key(u8 aSlot) const { return myTable.GetPlayer(aSlot)->myVoiceKey; }
		// Each player enters the game on its team.
		void EnterTeams()
		{
			for (u8 slot = 0; slot < NUM; ++slot)
				myChats[slot].UpdatePlayer(slot, myTable.GetPlayer(slot)->myTeam);
		}
		// Until aSlot hears the speaker's tone loudly; the clock moves 10 ms
		// a step.
		bool Hears(u8 aSlot)
		{
			return WaitFor([this, aSlot] {
				myClock.Advance(10);
				return myDevices[aSlot].myPeakPlayed.load() > 4000;
			});
		}
		s32 Peak(u8 aSlot) const { return myDevices[aSlot].myPeakPlayed.load(); }

		ThreadedLogCapture myLog;
		ScriptedNetClock myClock;
		QVoip_AudioCodecSpeex myServerCodecs[QVoip_Server::NUM_CLIENTS];
		QVoip_AudioCodec* myCodecs[QVoip_Server::NUM_CLIENTS] = {};
		QVoip_Server* myServer = nullptr;
		PLCO_PlayerInfoTable myTable;
		QVoip_FakeAudioDevice myDevices[NUM];
		PLP_VoiceChat myChats[NUM];
	};
}

// Teammates hear each other; the other team and a player the listener muted
// do not; the match's end lets everybody hear everybody, mutes still hold.
TEST_F(PLP_VoiceChatTest, TeammatesHearTheSpeakerTheEnemyAndAMutingListenerDoNot)
{
	myChats[LOCAL].SetMuted(Key(SPEAKER), true);
	myChats[LOCAL].SetMuted(Key(SPEAKER), true);
	EnterTeams();
	QVoip_Client& local = *myChats[LOCAL].GetClient();
	QVoip_Client& mate = *myChats[MATE].GetClient();
	// The flags the rules gave: the muted teammate and the enemy blocked.
	EXPECT_TRUE(local.GetPeerMute(Key(SPEAKER)) && local.GetPeerTalkBlock(Key(SPEAKER)));
	EXPECT_TRUE(local.GetPeerMute(Key(ENEMY)) && local.GetPeerTalkBlock(Key(ENEMY)));
	EXPECT_FALSE(local.GetPeerMute(Key(MATE)) || local.GetPeerTalkBlock(Key(MATE)));
	EXPECT_FALSE(mate.GetPeerMute(Key(SPEAKER)) || mate.GetPeerTalkBlock(Key(SPEAKER)));
	EXPECT_FALSE(myChats[LOCAL].IsAllTalk());

	ASSERT_TRUE(Hears(MATE));
	EXPECT_LT(Peak(LOCAL), 500);
	EXPECT_LT(Peak(ENEMY), 500);

	// The match ends: the enemy hears too; the mute holds.
	for (PLP_VoiceChat& chat : myChats)
		chat.AllTalk();
	EXPECT_FALSE(myChats[ENEMY].GetClient()->GetPeerMute(Key(SPEAKER)));
	EXPECT_TRUE(local.GetPeerMute(Key(SPEAKER)));
	ASSERT_TRUE(Hears(ENEMY));
	EXPECT_LT(Peak(LOCAL), 500);

	// The local player leaving blocks everybody.
	myChats[LOCAL].PlayerLeavesGame(LOCAL);
	EXPECT_TRUE(local.GetPeerMute(Key(MATE)) && local.GetPeerTalkBlock(Key(MATE)));
	EXPECT_FALSE(myChats[LOCAL].IsAllTalk());
}

// A spectating listener hears spectators of either team and nobody else.
TEST_F(PLP_VoiceChatTest, ASpectatorHearsOnlySpectators)
{
	myTable.GetPlayer(LOCAL)->mySpectatorFlag = 1;
	myTable.GetPlayer(ENEMY)->mySpectatorFlag = 1;
	myChats[LOCAL].UpdatePlayer(LOCAL, 1);
	QVoip_Client& local = *myChats[LOCAL].GetClient();
	EXPECT_FALSE(local.GetPeerMute(Key(ENEMY)));
	EXPECT_TRUE(local.GetPeerMute(Key(MATE)));
	EXPECT_TRUE(local.GetPeerMute(Key(SPEAKER)));
	// Another player's team change is judged with the event's team.
	myTable.GetPlayer(LOCAL)->mySpectatorFlag = 0;
	myChats[LOCAL].UpdatePlayer(LOCAL, 1);
	myChats[LOCAL].UpdatePlayer(ENEMY, 1);
	EXPECT_TRUE(local.GetPeerMute(Key(ENEMY)));
	myTable.GetPlayer(ENEMY)->mySpectatorFlag = 0;
	myChats[LOCAL].UpdatePlayer(ENEMY, 1);
	EXPECT_FALSE(local.GetPeerMute(Key(ENEMY)));
}
