// QVoip_Client: the voice chat thread of a player. It connects to the host's
// voice server, authenticates with the admission id the host gave the
// player, then every 10 ms sends the player's settings and microphone audio
// and plays the mix it receives (wire format: QVoip_Shared.h).
//
// Made with the host, the voice port, the admission id, a codec (set up, not
// owned) and the program's audio device (not owned); both must outlive the
// client. States: 1 idle, 2 connecting, 3 waiting for the welcome, 4
// connected, 0 closed.
//
// The thread does all network and audio work under the client lock; the
// game's main thread calls the setters and readers, which take the same
// lock. Peer flags are addressed by the peer's admission id; an id no peer
// has is ignored (readers answer false). Time is the network clock
// (QN_WinsockNet); the thread's 10 ms sleeps go through it as well.
#pragma once

#include "QC_Types.h"
#include "QT_Mutex.h"
#include "QT_Thread.h"

#include <string>
#include <vector>

class QN_TcpClientConnectionFactory;
class QVoip_AudioCodec;
class QVoip_AudioDevice;
class QVoip_PacketReader;
class QVoip_PacketWriter;
struct QVoip_ClientPeer;
struct QVoip_ClientState;

class QVoip_Client : public QT_Thread
{
public:
	enum : s32
	{
		STATE_CLOSED = 0,
		STATE_IDLE = 1,
		STATE_CONNECTING = 2,
		STATE_WAITING_FOR_WELCOME = 3,
		STATE_CONNECTED = 4,
		MODE_VOICE_ACTIVATION = 0,
		MODE_PUSH_TO_TALK = 1,
		MAX_TEXT_CHARACTERS = 511,
	};

	struct TextEvent
	{
		s32 mySenderId = 0;
		std::u16string myText;
	};

	QVoip_Client(const char* aHost, u16 aPort, s32 anAdmissionId, QVoip_AudioCodec* aCodec, QVoip_AudioDevice* aDevice,
		f32 anOutputVolume, f32 anInputGain);
	~QVoip_Client() override;

	// The thread: raises its priority, connects, then ticks every 10 ms
	// until asked to stop or a tick fails; ends closed.
	void Run() override;
	// Starts the connection attempt (state 2); false, logged, when it is
	// refused at once.
	[[nodiscard]] bool Connect();
	// One step of the thread: while connecting, moves the attempt on and
	// sends the authentication request once connected; afterwards reads the
	// server's packets, pumps the device and sends the pending data. False
	// when the client should close.
	[[nodiscard]] bool Tick();
	// Sends C2S_CLOSE when connected, drops the connection and every peer,
	// and switches the device's input off.
	void CloseAndClear(s32 aNextState);

	void SetPeerMute(s32 anId, bool aValue);
	void SetPeerGroup(s32 anId, bool aValue);
	void SetPeerTalkBlock(s32 anId, bool aValue);
	bool GetPeerMute(s32 anId);
	bool GetPeerGroup(s32 anId);
	bool GetPeerTalkBlock(s32 anId);
	bool IsPeerTalking(s32 anId);
	bool HasPeerMutedMe(s32 anId);
	s32 FindPeerSlot(s32 anId);
	void SetLocalVoiceFlag(bool aValue);
	bool IsLocalVoiceOff();
	// Queued as C2S_TEXT (cut to 511 characters); empty texts are ignored.
	void QueueText(const char16_t* aText);
	void FetchReceivedEvents(std::vector<TextEvent>& someEventsOut);
	void ClearReceivedEvents();
	// S2C_DATA records received so far, appended to someRecordsOut; the
	// client's list is emptied.
	void FetchReceivedData(std::vector<std::vector<u8>>& someRecordsOut);
	void SetTransmissionMode(s32 aMode);
	s32 GetTransmissionMode();
	void SetPushToTalk(bool aHeldFlag);
	void SetVoiceActivationThreshold(s32 aPeak);
	void SetInputGain(f32 aGain);
	void SetOutputVolume(f32 anOutputVolume);
	bool IsTransmitting();
	s32 GetState();
	s32 GetOwnSlot();

private:
	bool PrivUpdateConnecting();
	bool PrivUpdateClient();
	s32 PrivReceiveFromServer();
	s32 PrivHandleConnected(QVoip_PacketReader& aReader, QVoip_PacketWriter& aReply);
	bool PrivProcessAudioFromServer(QVoip_PacketReader& aReader);
	bool PrivSendPending();
	bool PrivWriteAudio(QVoip_PacketWriter& aWriter);
	bool PrivPassesGate();
	s32 PrivFindPeer(s32 anId) const;
	void PrivClearPeer(s32 aSlot);
	// A flag of the peer with anId (false for none), read or set under the
	// lock; setting it marks the state's aDirtyFlag for the next send.
	bool PrivPeerFlag(s32 anId, bool QVoip_ClientPeer::*aFlag);
	void PrivSetPeerFlag(s32 anId, bool QVoip_ClientPeer::*aFlag, bool aValue, bool QVoip_ClientState::*aDirtyFlag);

	QT_Mutex myLock;
	QN_TcpClientConnectionFactory* myConnector = nullptr;
	QVoip_ClientState* myState = nullptr;
};
