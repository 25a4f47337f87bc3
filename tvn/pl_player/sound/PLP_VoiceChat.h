// PLP_VoiceChat: the voice chat of a network match. It starts the voice
// client (QVoip_Client, with its Speex codec) once the match's voice server
// is known, keeps the players the local user has muted, and tells the
// client, player by player, whose voice the local player exchanges: players
// hear their own team, spectators hear spectators, everybody hears everybody
// at the match's end, and a muted player is never heard.
//
// Peer flags of the client, by voice key: A (the voice server blocks that
// player's voice both ways), C (the local talk does not reach that player)
// and B (a chosen listener). A and C are always set together.
//
// One per play mode; the network play modes publish theirs as the current
// voice chat. Main thread only; the client runs its own thread and takes
// what it is handed under its own lock. The voice audio device is one per
// process, made by the application's sound set-up.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"

#include <memory>
#include <string>
#include <vector>

class PLCO_PlayerInfo;
class PLCO_PlayerInfoTable;
class QVoip_AudioCodecSpeex;
class QVoip_AudioDevice;
class QVoip_Client;

class PLP_VoiceChat
{
public:
	enum : u32
	{
		NUM_PLAYERS = 16,
		OBSERVER_SLOT = 255,
		// The lowest voice activation threshold (16-bit peak).
		MIN_ACTIVATION_THRESHOLD = 500,
	};

	struct ReceivedEvent
	{
		s32 mySenderKey;
		std::u16string myText;
	};

	PLP_VoiceChat();
	~PLP_VoiceChat();
	PLP_VoiceChat(const PLP_VoiceChat&) = delete;
	PLP_VoiceChat& operator=(const PLP_VoiceChat&) = delete;

	// The published voice chat of the network match, or null.
	static PLP_VoiceChat* GetCurrent() { return ourCurrent; }
	static void SetCurrent(PLP_VoiceChat* aVoiceChat) { ourCurrent = aVoiceChat; }
	// The process's voice audio device, which the application's sound
	// set-up makes on the sound engine's output (not owned; null: none).
	static void SetAudioDevice(QVoip_AudioDevice* aDevice) { ourAudioDevice = aDevice; }

	// The players the rules read: the match's table and the local slot
	// (255: the observer record).
	void SetPlayers(const PLCO_PlayerInfoTable* aTable, u8 aLocalSlot);

	// Connects to the voice server at aHost:aPort with the key the server
	// issued; the volumes are factors, the threshold a share of full scale.
	// False (no client) without a sound engine or voice device, or when
	// the codec cannot be set up.
	[[nodiscard]] bool Start(const char* aHost, s32 aVoiceKey, u16 aPort, f32 anInputVolume, f32 anOutputVolume, f32 aThreshold);
	void Stop();
	bool IsStarted() const { return myClient != nullptr; }

	void SetLocalVoiceFlag(bool aFlag);
	// The user's voice settings (the application's sound set-up): the
	// volumes are factors, the threshold a 16-bit peak (at least 500); a
	// running client takes them at once, a later Start sets them anew.
	void SetInputVolume(f32 aVolume);
	void SetOutputVolume(f32 aVolume);
	void SetActivationThreshold(s32 aPeak);
	f32 GetInputVolume() const { return myInputVolume; }
	f32 GetOutputVolume() const { return myOutputVolume; }
	s32 GetActivationThreshold() const { return myActivationThreshold; }
	void PlayerLeavesGame(u8 aSlot);
	void UpdatePlayer(u8 aSlot, s32 aTeam);
	void AllTalk();
	static void EnableAllTalk();
	bool IsMuted(s32 aVoiceKey) const;
	void SetMuted(s32 aVoiceKey, bool aFlag);
	bool IsAllTalk() const { return myAllTalkFlag; }
	bool HasMicrophone() const { return myMicrophoneFlag; }

	// Forwards to the client.
	void SetPeerFlagA(s32 aVoiceKey, bool aFlag);
	void SetPeerFlagB(s32 aVoiceKey, bool aFlag);
	void SetPeerFlagC(s32 aVoiceKey, bool aFlag);
	// The client's flags of the first peer slot holding a voice key (false
	// for a key no slot holds, or without a client): A and C the two mute
	// flags, B talk-to, the peer talking now, E the peer muted the local
	// player; and the local player's own voice-off flag.
	bool GetPeerFlagA(s32 aVoiceKey) const;
	bool GetPeerFlagB(s32 aVoiceKey) const;
	bool GetPeerFlagC(s32 aVoiceKey) const;
	bool IsPeerTalking(s32 aVoiceKey) const;
	bool GetPeerFlagE(s32 aVoiceKey) const;
	bool GetLocalPeerFlag2() const;
	void SetLocalName(const char16_t* aName);
	void FetchReceivedEvents(std::vector<ReceivedEvent>& someEventsOut);
	// The running client (null: not started).
	QVoip_Client* GetClient() const { return myClient; }

private:
	const PLCO_PlayerInfo* PrivRecord(u32 aSlot) const;
	static bool PrivHasVoice(s32 aKey) { return aKey != 0 && aKey != -1; }
	bool PrivInReach(const PLCO_PlayerInfo& aLocal, const PLCO_PlayerInfo& aPlayer, s32 aPlayerTeam) const;
	void PrivSetBlocked(s32 aKey, bool aBlockedFlag);

	static inline PLP_VoiceChat* ourCurrent = nullptr;
	static inline QVoip_AudioDevice* ourAudioDevice = nullptr;

	std::unique_ptr<QVoip_AudioCodecSpeex> myCodec;
	QC_GrowingArray<s32> myMuted;
	QVoip_Client* myClient = nullptr;
	const PLCO_PlayerInfoTable* myPlayers = nullptr;
	u8 myLocalSlot = OBSERVER_SLOT;
	f32 myInputVolume = 1.0f;
	f32 myOutputVolume = 1.0f;
	s32 myActivationThreshold = MIN_ACTIVATION_THRESHOLD;
	bool myMicrophoneFlag = false;
	bool myAllTalkFlag = true;
};
