/*
 * Owns one voice client with its codec and turns match state into block flags per voice key. Start
 * builds codec and client; Stop tears both down. UpdatePlayer, PlayerLeavesGame and AllTalk read
 * the player table given by SetPlayers, combine team, spectator state and the mute list, and pass
 * the result to the client through the peer flag setters. Without a client those setters do
 * nothing, so flags set before Start are not kept.
 */
#include "PLP_VoiceChat.h"

#include "PLCO_PlayerInfo.h"
#include "PLCO_PlayerInfoTable.h"
#include "QS2_Engine.h"
#include "QVoip_AudioCodecSpeex.h"
#include "QVoip_Client.h"

#include <new>

// Defaulted here, not in the header, because the unique_ptr to the codec needs the complete codec
// type.
PLP_VoiceChat::PLP_VoiceChat() = default;

PLP_VoiceChat::~PLP_VoiceChat()
{
	Stop();
	// Unpublishes only itself; another instance may have become current meanwhile.
	if (ourCurrent == this)
		ourCurrent = nullptr;
}

void PLP_VoiceChat::SetPlayers(const PLCO_PlayerInfoTable* aTable, u8 aLocalSlot)
{
	myPlayers = aTable;
	myLocalSlot = aLocalSlot;
}

bool PLP_VoiceChat::Start(const char* aHost, s32 aVoiceKey, u16 aPort, f32 anInputVolume, f32 anOutputVolume, f32 aThreshold)
{
	if (!QS2_Engine::ourEngine)
		return false;
	if (myMuted.Capacity() == 0 && !myMuted.Init(16, 8))
		return false;
	// A client of an earlier start goes first.
	if (myClient)
	{
		// The client holds a raw pointer to the codec, so it must be gone before the codec is
		// replaced below.
		myClient->StopAndDelete();
		myClient = nullptr;
	}
	myCodec.reset(new (std::nothrow) QVoip_AudioCodecSpeex());
	if (!myCodec || !myCodec->Setup())
		return false;
	if (!ourAudioDevice)
		return false;
	myClient = new (std::nothrow) QVoip_Client(aHost, aPort, aVoiceKey, myCodec.get(), ourAudioDevice, anOutputVolume, anInputVolume);
	if (!myClient)
		return false;
	myInputVolume = anInputVolume;
	myOutputVolume = anOutputVolume;
	// Share of full scale to 16-bit peak: 0.25 gives 8192, while 0.01 gives 327, which the setter
	// raises to 500.
	const s32 threshold = s32(aThreshold * 32768.0f);
	// Needs myClient already assigned, so that the new client gets the threshold before it starts.
	SetActivationThreshold(threshold);
	if (!myClient->Start())
	{
		delete myClient;
		myClient = nullptr;
		return false;
	}
	// No system mixer here says whether the microphone records.
	myMicrophoneFlag = false;
	return true;
}

// Also empties the mute list, so mutes do not outlast a Stop; a repeated Start without Stop keeps
// them.
void PLP_VoiceChat::Stop()
{
	if (myClient)
	{
		myClient->StopAndDelete();
		myClient = nullptr;
	}
	myCodec.reset();
	(void)myMuted.SetSize(0);
}

// Not remembered here, unlike the volumes: without a client the call is lost.
void PLP_VoiceChat::SetLocalVoiceFlag(bool aFlag)
{
	if (myClient)
		myClient->SetLocalVoiceFlag(aFlag);
}

void PLP_VoiceChat::SetInputVolume(f32 aVolume)
{
	myInputVolume = aVolume;
	if (myClient)
		myClient->SetInputGain(aVolume);
}

void PLP_VoiceChat::SetOutputVolume(f32 aVolume)
{
	myOutputVolume = aVolume;
	if (myClient)
		myClient->SetOutputVolume(aVolume);
}

void PLP_VoiceChat::SetActivationThreshold(s32 aPeak)
{
	myActivationThreshold = aPeak > s32(MIN_ACTIVATION_THRESHOLD) ? aPeak : s32(MIN_ACTIVATION_THRESHOLD);
	if (myClient)
		myClient->SetVoiceActivationThreshold(myActivationThreshold);
}

// Valid slots are 0 to 15 and 255; slot 16, for example, gives null, as does a missing table.
const PLCO_PlayerInfo* PLP_VoiceChat::PrivRecord(u32 aSlot) const
{
	if (!myPlayers || (aSlot >= NUM_PLAYERS && aSlot != OBSERVER_SLOT))
		return nullptr;
	return myPlayers->GetPlayer(aSlot);
}

// Spectators match on the spectator flag alone. The team is a parameter so that UpdatePlayer can
// judge a player by the team it was handed instead of the record's.
bool PLP_VoiceChat::PrivInReach(const PLCO_PlayerInfo& aLocal, const PLCO_PlayerInfo& aPlayer, s32 aPlayerTeam) const
{
	if (aLocal.mySpectatorFlag)
		return aPlayer.mySpectatorFlag != 0;
	return !aPlayer.mySpectatorFlag && aPlayerTeam == aLocal.myTeam;
}

void PLP_VoiceChat::PrivSetBlocked(s32 aKey, bool aBlockedFlag)
{
	SetPeerFlagC(aKey, aBlockedFlag);
	SetPeerFlagA(aKey, aBlockedFlag);
	// Cleared on unblocking too, so every pass through here drops the player as a chosen listener.
	SetPeerFlagB(aKey, false);
}

void PLP_VoiceChat::PlayerLeavesGame(u8 aSlot)
{
	const PLCO_PlayerInfo* record = PrivRecord(aSlot);
	if (!record || !PrivHasVoice(record->myVoiceKey))
		return;
	if (aSlot != myLocalSlot)
	{
		PrivSetBlocked(record->myVoiceKey, true);
		return;
	}
	// The local player is leaving: all talk ends and every player with a voice key is blocked.
	myAllTalkFlag = false;
	for (u32 i = 0; i < NUM_PLAYERS; ++i)
	{
		const PLCO_PlayerInfo* other = PrivRecord(i);
		if (other && PrivHasVoice(other->myVoiceKey))
			PrivSetBlocked(other->myVoiceKey, true);
	}
}

void PLP_VoiceChat::UpdatePlayer(u8 aSlot, s32 aTeam)
{
	const PLCO_PlayerInfo* record = PrivRecord(aSlot);
	const PLCO_PlayerInfo* local = PrivRecord(myLocalSlot);
	if (!record || !local || !PrivHasVoice(record->myVoiceKey))
		return;
	const s32 key = record->myVoiceKey;
	if (aSlot != myLocalSlot)
	{
		// All talk replaces only the reach test; a muted key stays blocked. Without all talk, a
		// player of team 2 is blocked for a local player of team 1.
		const bool blockedFlag = (PrivInReach(*local, *record, aTeam) || myAllTalkFlag) ? IsMuted(key) : true;
		PrivSetBlocked(key, blockedFlag);
		return;
	}
	// A change of the local player ends all talk and judges everyone else anew, with teams from
	// the table.
	myAllTalkFlag = false;
	for (u32 i = 0; i < NUM_PLAYERS; ++i)
	{
		const PLCO_PlayerInfo* other = PrivRecord(i);
		if (i == myLocalSlot || !other || !PrivHasVoice(other->myVoiceKey))
			continue;
		PrivSetBlocked(other->myVoiceKey, !PrivInReach(*local, *other, other->myTeam) || IsMuted(other->myVoiceKey));
	}
	PrivSetBlocked(key, true);
}

void PLP_VoiceChat::AllTalk()
{
	myAllTalkFlag = true;
	for (u32 i = 0; i < NUM_PLAYERS; ++i)
	{
		const PLCO_PlayerInfo* other = PrivRecord(i);
		// Muted players are skipped, so their existing blocks stay.
		if (i == myLocalSlot || !other || !PrivHasVoice(other->myVoiceKey) || IsMuted(other->myVoiceKey))
			continue;
		SetPeerFlagC(other->myVoiceKey, false);
		SetPeerFlagA(other->myVoiceKey, false);
	}
}

void PLP_VoiceChat::EnableAllTalk()
{
	if (ourCurrent)
		ourCurrent->AllTalk();
}

bool PLP_VoiceChat::IsMuted(s32 aVoiceKey) const
{
	for (s32 key : myMuted)
	{
		if (key == aVoiceKey)
			return true;
	}
	return false;
}

// Changes only the list; the client's flags follow at the next UpdatePlayer that covers this key.
void PLP_VoiceChat::SetMuted(s32 aVoiceKey, bool aFlag)
{
	if (aFlag)
	{
		if (!IsMuted(aVoiceKey))
		{
			// A mute may come before the first Start, which otherwise sets up the list.
			if (myMuted.Capacity() == 0)
				(void)myMuted.Init(16, 8);
			(void)myMuted.Add(aVoiceKey);
		}
		return;
	}
	(void)myMuted.RemoveInOrder(aVoiceKey);
}

void PLP_VoiceChat::SetPeerFlagA(s32 aVoiceKey, bool aFlag)
{
	if (myClient)
		myClient->SetPeerMute(aVoiceKey, aFlag);
}

void PLP_VoiceChat::SetPeerFlagB(s32 aVoiceKey, bool aFlag)
{
	if (myClient)
		myClient->SetPeerGroup(aVoiceKey, aFlag);
}

void PLP_VoiceChat::SetPeerFlagC(s32 aVoiceKey, bool aFlag)
{
	if (myClient)
		myClient->SetPeerTalkBlock(aVoiceKey, aFlag);
}

bool PLP_VoiceChat::GetPeerFlagA(s32 aVoiceKey) const
{
	return myClient && myClient->GetPeerMute(aVoiceKey);
}

bool PLP_VoiceChat::GetPeerFlagB(s32 aVoiceKey) const
{
	return myClient && myClient->GetPeerGroup(aVoiceKey);
}

bool PLP_VoiceChat::GetPeerFlagC(s32 aVoiceKey) const
{
	return myClient && myClient->GetPeerTalkBlock(aVoiceKey);
}

bool PLP_VoiceChat::IsPeerTalking(s32 aVoiceKey) const
{
	return myClient && myClient->IsPeerTalking(aVoiceKey);
}

bool PLP_VoiceChat::GetPeerFlagE(s32 aVoiceKey) const
{
	return myClient && myClient->HasPeerMutedMe(aVoiceKey);
}

bool PLP_VoiceChat::GetLocalPeerFlag2() const
{
	return myClient && myClient->IsLocalVoiceOff();
}

void PLP_VoiceChat::SetLocalName(const char16_t* aName)
{
	if (myClient)
		myClient->QueueText(aName);
}

// Appends to someEventsOut, keeping what the caller already has there.
void PLP_VoiceChat::FetchReceivedEvents(std::vector<ReceivedEvent>& someEventsOut)
{
	if (!myClient)
		return;
	std::vector<QVoip_Client::TextEvent> events;
	myClient->FetchReceivedEvents(events);
	for (QVoip_Client::TextEvent& event : events)
		someEventsOut.push_back(ReceivedEvent{ event.mySenderId, std::move(event.myText) });
}
