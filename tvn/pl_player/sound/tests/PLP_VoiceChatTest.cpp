// Voice chat in a match: a voice server and four players' voice chats in one
// process over loopback, each client on its own thread with a fake audio
// device. One teammate speaks a tone; who hears it follows the teams, the
// mute list and the match's end.
#include "PLP_VoiceChat.h"
#include "PLP_VoiceServerTestSupport.h"

#include "QN_TestSupport.h"
#include "QS2_Engine.h"
#include "QS2_MilesEngine.h"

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
			myDevices[SPEAKER].mySineAmplitude = 8000.0;
			myVoice.Start({ 1, 1, 1, 2 });
		}
		void TearDown() override
		{
			myVoice.Stop();
			QS2_Engine::Shutdown();
			QS2_MilesEngine::ourRenderOnDemandFlag = false;
		}
		s32 Key(u8 aSlot) const { return myVoice.Key(aSlot); }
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
		PLP_VoiceServerTestSupport<NUM> myVoice;
		PLCO_PlayerInfoTable& myTable = myVoice.myTable;
		QVoip_FakeAudioDevice (&myDevices)[NUM] = myVoice.myDevices;
		PLP_VoiceChat (&myChats)[NUM] = myVoice.myChats;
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

// The screens' queries read the client's flags of a voice key: the two mute
// flags of a blocked player, the talk-to flag, the speaker talking; a key
// no peer holds answers false to each.
TEST_F(PLP_VoiceChatTest, ThePeerQueriesReadTheClientsFlagsAndAnUnknownKeyAnswersFalse)
{
	EnterTeams();
	PLP_VoiceChat& local = myChats[LOCAL];
	PLP_VoiceChat& mate = myChats[MATE];
	EXPECT_TRUE(local.GetPeerFlagA(Key(ENEMY)) && local.GetPeerFlagC(Key(ENEMY)));
	EXPECT_FALSE(local.GetPeerFlagA(Key(MATE)) || local.GetPeerFlagC(Key(MATE)));
	local.SetPeerFlagB(Key(MATE), true);
	EXPECT_TRUE(local.GetPeerFlagB(Key(MATE)));
	EXPECT_FALSE(local.GetPeerFlagB(Key(SPEAKER)));
	ASSERT_TRUE(Hears(MATE));
	// The server's talking mask follows the audio.
	EXPECT_TRUE(WaitFor([&] {
		myClock.Advance(10);
		return mate.IsPeerTalking(Key(SPEAKER));
	}));
	EXPECT_FALSE(mate.IsPeerTalking(Key(ENEMY)));
	EXPECT_FALSE(local.GetLocalPeerFlag2());
	local.SetLocalVoiceFlag(true);
	EXPECT_TRUE(local.GetLocalPeerFlag2());
	constexpr s32 unknown = 0x5EED;
	for (PLP_VoiceChat* chat : { &local, &mate })
	{
		EXPECT_FALSE(chat->GetPeerFlagA(unknown) || chat->GetPeerFlagB(unknown) || chat->GetPeerFlagC(unknown) ||
			chat->IsPeerTalking(unknown) || chat->GetPeerFlagE(unknown));
	}
	// Without a client every query answers false.
	PLP_VoiceChat idle;
	EXPECT_FALSE(idle.GetPeerFlagA(Key(MATE)) || idle.IsPeerTalking(Key(SPEAKER)) || idle.GetLocalPeerFlag2());
}
