// A voice server and COUNT players' voice chats in one process over
// loopback, each client on its own thread with a fake audio device: the
// players of slots 0 to COUNT - 1 of its own player table, on the teams
// Start is given, every client knowing every other once Start returns. The
// sound engine must exist before Start (a voice chat starts only with one).
#pragma once

#include "PLCO_PlayerInfo.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLP_VoiceChat.h"
#include "QN_TestSupport.h"
#include "QVoip_AudioCodecSpeex.h"
#include "QVoip_Client.h"
#include "QVoip_FakeAudioDevice.h"
#include "QVoip_Server.h"

#include <gtest/gtest.h>

template <u8 COUNT>
class PLP_VoiceServerTestSupport
{
public:
	// Starts the server and the players' voice chats; the devices can be set
	// (a tone) before.
	void Start(const s32 (&someTeams)[COUNT])
	{
		for (s32 i = 0; i < QVoip_Server::NUM_CLIENTS; ++i)
		{
			ASSERT_TRUE(myServerCodecs[i].Setup());
			myCodecs[i] = &myServerCodecs[i];
		}
		myServer = new QVoip_Server(myCodecs);
		ASSERT_TRUE(myServer->StartServer(0));
		for (u8 slot = 0; slot < COUNT; ++slot)
		{
			PLCO_PlayerInfo* record = myTable.GetPlayer(slot);
			record->myVoiceKey = myServer->GenerateAdmissionId("127.0.0.1");
			record->myTeam = someTeams[slot];
			record->mySpectatorFlag = 0;
		}
		ASSERT_TRUE(myServer->Start());
		for (u8 slot = 0; slot < COUNT; ++slot)
		{
			myChats[slot].SetPlayers(&myTable, slot);
			PLP_VoiceChat::SetAudioDevice(&myDevices[slot]);
			ASSERT_TRUE(myChats[slot].Start("127.0.0.1", Key(slot), myServer->GetListenPort(), 1.0f, 1.0f, 0.01f));
		}
		PLP_VoiceChat::SetAudioDevice(nullptr);
		EXPECT_TRUE(QN_Test::WaitFor([this] {
			for (u8 a = 0; a < COUNT; ++a)
				for (u8 b = 0; b < COUNT; ++b)
					if (a != b && myChats[a].GetClient()->FindPeerSlot(Key(b)) < 0)
						return false;
			return true;
		}));
	}
	void Stop()
	{
		for (PLP_VoiceChat& chat : myChats)
			chat.Stop();
		if (myServer)
			myServer->StopAndDelete();
		myServer = nullptr;
	}
	s32 Key(u8 aSlot) const { return myTable.GetPlayer(aSlot)->myVoiceKey; }

	QVoip_AudioCodecSpeex myServerCodecs[QVoip_Server::NUM_CLIENTS];
	QVoip_AudioCodec* myCodecs[QVoip_Server::NUM_CLIENTS] = {};
	QVoip_Server* myServer = nullptr;
	PLCO_PlayerInfoTable myTable;
	QVoip_FakeAudioDevice myDevices[COUNT];
	PLP_VoiceChat myChats[COUNT];
};
