/*
 * Runs one player's end of a voice chat as a state machine that the client's thread steps through
 * Tick. A tick first moves the connection attempt on or handles the packets received; once the
 * server's welcome has given the client its slot, the tick also pumps the audio device and sends
 * changed settings, queued texts and encoded microphone audio in one buffer. Setters only change
 * the shared state under the lock, and a later tick acts on it. When the receive, device, codec or
 * send step fails, false travels up to Run, which leaves its loop and closes the connection.
 */
#include "QVoip_Client.h"

#include "QC_Debug.h"
#include "QN_Connection.h"
#include "QN_TcpClientConnectionFactory.h"
#include "QN_WinsockNet.h"
#include "QVoip_AudioCodec.h"
#include "QVoip_AudioDevice.h"
#include "QVoip_Shared.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace
{
	enum : s32
	{
		QVOIP_CAPTURE_BYTES = 16384,
		QVOIP_AUDIO_BYTES = 1024,
		QVOIP_DECODE_BYTES = 16384,
		// At the 32 bytes per millisecond that the next constant's 64 ms imply, this is 2 seconds
		// of quiet input. It is both the length of the fade-out and the point where transmission
		// stops.
		QVOIP_CLIENT_SILENT_BYTES = 64000,
		// 64 ms kept while the gate is shut, sent first when it opens.
		QVOIP_KEPT_CAPTURE_BYTES = 2048,
		QVOIP_CLIENT_ENCODE_CAPACITY = 128,
		QVOIP_CLIENT_TICK_MS = 10,
		// Codes printed by the "(%d)" checks, one per site.
		QVOIP_SITE_JOINED = 1,
		QVOIP_SITE_LEFT = 2,
		QVOIP_SITE_CLOSE = 3,
		QVOIP_SITE_TEXT = 4,
		QVOIP_SITE_DATA = 5,
		QVOIP_SITE_AUDIO = 6,
	};

	// The calling thread gets the best scheduling priority it may take
	// without privileges: as far below its nice value as RLIMIT_NICE
	// allows (nothing changes under the default limit of 0).
	void QVoip_RaiseThreadPriority()
	{
		rlimit limit = {};
		if (getrlimit(RLIMIT_NICE, &limit) != 0)
			return;
		const pid_t thread = pid_t(syscall(SYS_gettid));
		const s32 current = getpriority(PRIO_PROCESS, id_t(thread));
		// A limit of n allows nice values down to 20 - n: 25 gives -5, and 40 or more gives the
		// lowest value, -20. A limit of 0 gives 20, which is above every nice value, so the test
		// below fails and nothing is set.
		const s32 best = limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= 40 ? -20 : 20 - s32(limit.rlim_cur);
		if (best < current && setpriority(PRIO_PROCESS, id_t(thread), best) != 0)
			QC_LOG("VOIP client could not raise its thread priority");
	}
}

// A slot's peer: its admission id and the flags the server keeps as well.
struct QVoip_ClientPeer : QVoip_PeerFlags
{
	// 0 marks a slot without a peer, which is why PrivFindPeer refuses to look for it.
	s32 myId = 0;
};

// Everything the thread shares with the callers, guarded by the client's lock. Audio fill levels
// are counted in bytes even where the buffer holds 16-bit samples, so indexing halves them.
struct QVoip_ClientState
{
	std::string myHost;
	u16 myPort = 0;
	s32 myAdmissionId = 0;
	s32 myState = QVoip_Client::STATE_IDLE;
	s32 myOwnSlot = -1;
	QN_Connection* myConnection = nullptr;
	QVoip_ClientPeer myPeers[QVOIP_MAX_CLIENTS_PER_SERVER];
	// True while no speech is being sent. It selects the stricter opening threshold and makes sure
	// the end of talking is announced once.
	bool mySilentFlag = true;
	bool myMuteDirtyFlag = false;
	bool myGroupDirtyFlag = false;
	bool myTalkBlockDirtyFlag = false;
	bool myVoiceOffDirtyFlag = false;
	bool myTextDirtyFlag = false;
	// Microphone samples not encoded yet, oldest first. The byte count stays even, so a sample is
	// never split.
	s16 myCapture[QVOIP_CAPTURE_BYTES / 2];
	s32 myCaptureBytes = 0;
	// Encoded bytes from the server that the codec has not consumed; an incomplete rest waits here
	// for the next packet.
	u8 myAudio[QVOIP_AUDIO_BYTES];
	s32 myAudioBytes = 0;
	s16 myDecoded[QVOIP_DECODE_BYTES / 2];
	// Bytes of input encoded since the last frame that reached the threshold. Push-to-talk and
	// voice-off set it straight to one of its ends, 0 or the full 64000.
	u32 mySilentBytes = 0;
	s32 myMode = QVoip_Client::MODE_VOICE_ACTIVATION;
	bool myPushToTalkFlag = false;
	s32 myThreshold = 2500;
	f32 myInputGain = 1.0f;
	f32 myOutputVolume = 1.0f;
	QVoip_AudioDevice* myDevice = nullptr;
	QVoip_AudioCodec* myCodec = nullptr;
	// Own voice-off flag while no slot is known yet.
	bool myVoiceOffFlag = false;
	std::vector<std::u16string> myOutgoingTexts;
	std::vector<QVoip_Client::TextEvent> myReceivedTexts;
	std::vector<std::vector<u8>> myReceivedData;
};

QVoip_Client::QVoip_Client(const char* aHost, u16 aPort, s32 anAdmissionId, QVoip_AudioCodec* aCodec, QVoip_AudioDevice* aDevice,
	f32 anOutputVolume, f32 anInputGain)
	: myConnector(new QN_TcpClientConnectionFactory())
	, myState(new QVoip_ClientState())
{
	myState->myHost = aHost ? aHost : "";
	myState->myPort = aPort;
	myState->myAdmissionId = anAdmissionId;
	myState->myCodec = aCodec;
	myState->myDevice = aDevice;
	myState->myOutputVolume = anOutputVolume;
	myState->myInputGain = anInputGain;
	myState->myOutgoingTexts.reserve(8);
	myState->myReceivedTexts.reserve(16);
	myState->myReceivedData.reserve(16);
	// No connection exists yet, so nothing is sent; this sets the idle state and keeps the
	// device's input off until the welcome arrives.
	CloseAndClear(STATE_IDLE);
}

// Run must have returned before this, because the thread works on the state and the connector that
// are deleted here.
QVoip_Client::~QVoip_Client()
{
	CloseAndClear(STATE_CLOSED);
	delete myConnector;
	delete myState;
}

void QVoip_Client::Run()
{
	QVoip_RaiseThreadPriority();
	if (Connect())
	{
		while (!IsStopRequested())
		{
			if (!Tick())
				break;
			// The sleep is outside Tick and therefore outside the lock, which gives the setters
			// and readers of other threads their chance to get in.
			QN_WinsockNet::Sleep(QVOIP_CLIENT_TICK_MS);
		}
	}
	CloseAndClear(STATE_CLOSED);
}

// True means only that the attempt has begun; PrivUpdateConnecting polls for its outcome in the
// ticks that follow.
bool QVoip_Client::Connect()
{
	QT_MutexLock lock(myLock);
	myState->myState = STATE_CONNECTING;
	QC_LOG(": VOIP trying to connect to port %d", s32(myState->myPort));
	if (!myConnector->CreateConnection(myState->myHost.c_str(), myState->myPort))
	{
		QC_LOG(": CLIENT CONNECT ERROR!!!!!!!!!!!");
		return false;
	}
	return true;
}

bool QVoip_Client::Tick()
{
	// Held for the whole tick, so the Priv methods below work on the state without locking. A
	// setter called meanwhile waits until the tick's network and codec work is done.
	QT_MutexLock lock(myLock);
	if (myState->myState == STATE_CONNECTING)
		return PrivUpdateConnecting();
	if (myState->myState == STATE_WAITING_FOR_WELCOME || myState->myState == STATE_CONNECTED)
		return PrivUpdateClient();
	// Idle and closed clients have nothing to step, so ticking without an earlier Connect ends the
	// loop at once.
	return false;
}

bool QVoip_Client::PrivUpdateConnecting()
{
	QN_Connection* connection = nullptr;
	// No connection can mean still pending or failed; IsConnecting tells the two apart.
	if (!myConnector->AwaitConnection(connection))
	{
		if (!myConnector->IsConnecting())
		{
			QC_LOG(": Connect failed");
			return false;
		}
		return true;
	}
	QC_LOG(": Connected OK!");
	// Stored before the request is sent, so that CloseAndClear finds the connection and deletes it
	// even if the send fails.
	myState->myConnection = connection;
	myState->myState = STATE_WAITING_FOR_WELCOME;
	QVoip_PacketWriter writer;
	if (!writer.WriteTwoInt32(QVoip_PacketTypes::C2S_AUTH_REQUEST, QVoip_PacketTypes::PROTOCOL_VERSION, myState->myAdmissionId) ||
		connection->Send(writer.GetData(), u32(writer.GetLength())) != QN_CONN_OK)
	{
		QC_LOG(": Send auth request failed");
		return false;
	}
	return true;
}

bool QVoip_Client::PrivUpdateClient()
{
	// Each call handles at most one packet. Looping until 0 drains what has arrived, so a burst
	// does not have to wait for one tick per packet.
	for (;;)
	{
		const s32 result = PrivReceiveFromServer();
		if (result < 0)
		{
			QC_LOG("ReceiveFromServer failed");
			return false;
		}
		if (result == 0)
			break;
	}
	// Until the welcome, the authentication request is the only thing sent; settings and texts
	// queued by then stay pending for the first connected tick.
	if (myState->myState != STATE_CONNECTED)
		return true;
	if (!myState->myDevice->Update())
	{
		QC_LOG("AudioDevice update failed");
		return false;
	}
	if (!PrivSendPending())
	{
		QC_LOG("Send to server failed");
		return false;
	}
	return true;
}

// Handles one packet. Returns -1 when the client must close, 0 when no complete packet is left and
// 1 when more data follows.
s32 QVoip_Client::PrivReceiveFromServer()
{
	QN_Connection* connection = myState->myConnection;
	if (!connection)
		return -1;
	const QN_ConnectionStatus status = connection->Receive();
	if (status == QN_CONN_BROKEN)
	{
		QC_LOG(": Connection broken");
		return -1;
	}
	// No new data is not an error: bytes from an earlier call may still be buffered, so the
	// parsing below goes on.
	if (status != QN_CONN_OK && status != QN_CONN_NODATA)
	{
		QC_LOG("Received unknown error from connection (%d)", s32(status));
		return -1;
	}
	const s32 available = s32(connection->GetByteCount());
	if (available < QVoip_PacketTypes::HEADER_SIZE)
		return 0;
	QVoip_PacketReader reader;
	if (!reader.Init(connection->GetData(), available))
	{
		QC_LOG("QVoip_PacketReader.Init() failed, shutting down");
		return -1;
	}
	// An incomplete packet is left unconsumed and is parsed again from its start when more bytes
	// have come.
	if (!reader.IsComplete())
		return 0;
	QVoip_PacketWriter reply;
	if (myState->myState == STATE_WAITING_FOR_WELCOME)
	{
		if (reader.GetType() != QVoip_PacketTypes::S2C_WELCOME)
		{
			QC_LOG(": Got other packet than welcome, when waiting for welcome...");
			return -1;
		}
		s32 slot = -1;
		reader.ReadInt32(slot);
		// The slot indexes myPeers, so a value outside the array must end the connection here.
		if (slot < 0 || slot >= QVOIP_MAX_CLIENTS_PER_SERVER)
		{
			QC_LOG("myServerIndex < 0, shutting down (%d)", slot);
			return -1;
		}
		myState->myOwnSlot = slot;
		// The own slot becomes an ordinary peer entry under the client's admission id. A voice-off
		// choice made before the welcome is copied in, as no slot was known when it was set.
		PrivClearPeer(slot);
		myState->myPeers[slot].myId = myState->myAdmissionId;
		myState->myPeers[slot].myVoiceOffFlag = myState->myVoiceOffFlag;
		myState->myState = STATE_CONNECTED;
		myState->myDevice->SetInputEnabled(true);
	}
	else if (PrivHandleConnected(reader, reply) < 0)
		return -1;
	// Consumed only after the handler has finished, since the reader was set up on the
	// connection's own buffer.
	connection->ConsumeData(u32(reader.GetPacketSize()));
	// Replies go out at once instead of waiting for PrivSendPending, so each handled audio packet
	// gets its own acknowledgement.
	if (!reply.IsEmpty() && connection->Send(reply.GetData(), u32(reply.GetLength())) != QN_CONN_OK)
		return -1;
	return reader.IsMoreDataFollowing() ? 1 : 0;
}

s32 QVoip_Client::PrivHandleConnected(QVoip_PacketReader& aReader, QVoip_PacketWriter& aReply)
{
	const u8 type = aReader.GetType();
	if (QVoip_PacketTypes::IsAudio(type))
	{
		if (!PrivProcessAudioFromServer(aReader))
		{
			QC_LOG("(%d): ProcessAudioFromServer() ERROR", s32(QVOIP_SITE_AUDIO));
			return -1;
		}
		// The acknowledgement is also sent when the audio was not taken in, because
		// PrivProcessAudioFromServer reports true for that case.
		return aReply.WriteEmpty(QVoip_PacketTypes::C2S_AUDIO_ACK) ? 1 : -1;
	}
	switch (type)
	{
	case QVoip_PacketTypes::S2C_PEER_JOINED:
	case QVoip_PacketTypes::S2C_PEER_LEFT:
	{
		s32 id = 0;
		u8 slot = 0;
		aReader.ReadInt32(id);
		aReader.ReadU8(slot);
		if (slot >= QVOIP_MAX_CLIENTS_PER_SERVER)
		{
			QC_LOG("(%d): (serverIndex >= QVOIP_MAX_CLIENTS_PER_SERVER)", s32(type == QVoip_PacketTypes::S2C_PEER_JOINED ? QVOIP_SITE_JOINED : QVOIP_SITE_LEFT));
			return -1;
		}
		// Both packets empty the slot first, so a newcomer never inherits the mute, group or
		// talk-block flags of the slot's former peer. Joining then fills in the id.
		PrivClearPeer(slot);
		if (type == QVoip_PacketTypes::S2C_PEER_JOINED)
			myState->myPeers[slot].myId = id;
		return 1;
	}
	case QVoip_PacketTypes::S2C_TALK_STATUS:
	{
		s32 talking = 0;
		s32 mutedBy = 0;
		aReader.ReadInt32(talking);
		aReader.ReadInt32(mutedBy);
		// Bit k stands for slot k, so talking = 5 marks slots 0 and 2. Every slot is overwritten,
		// which means a missing bit clears the flag.
		for (s32 k = 0; k < QVOIP_MAX_CLIENTS_PER_SERVER; ++k)
		{
			myState->myPeers[k].myTalkingFlag = (talking >> k) & 1;
			myState->myPeers[k].myMutedByFlag = (mutedBy >> k) & 1;
		}
		return 1;
	}
	case QVoip_PacketTypes::S2C_CLOSE:
		QC_LOG("(%d): Got QVoip_PacketTypes::S2C_CLOSE", s32(QVOIP_SITE_CLOSE));
		return -1;
	case QVoip_PacketTypes::S2C_TALK_END:
		if (!myState->myDevice->WritePlayback(nullptr))
			return -1;
		return 1;
	case QVoip_PacketTypes::S2C_TEXT:
	{
		s32 count = 0;
		s32 sender = 0;
		aReader.ReadInt32(count);
		aReader.ReadInt32(sender);
		const u8* bytes = aReader.Take(count);
		if (!bytes)
		{
			QC_LOG("(%d) invalid stringSize (%d)", s32(QVOIP_SITE_TEXT), count);
			return -1;
		}
		TextEvent event;
		event.mySenderId = sender;
		// Characters are two bytes, low byte first: 0x41 0x00 becomes 'A'. With a count of 5 the
		// loop stops after two characters and ignores the odd byte; a zero character ends the text
		// early.
		for (s32 i = 0; i + 1 < count; i += 2)
		{
			const char16_t character = char16_t(bytes[i] | (bytes[i + 1] << 8));
			if (character == 0)
				break;
			event.myText.push_back(character);
		}
		myState->myReceivedTexts.push_back(event);
		return 1;
	}
	case QVoip_PacketTypes::S2C_DATA:
	{
		s32 count = 0;
		aReader.ReadInt32(count);
		const u8* bytes = aReader.Take(count);
		if (!bytes)
		{
			QC_LOG("(%d) pair.mySecond to large (%d)", s32(QVOIP_SITE_DATA), count);
			return -1;
		}
		// The bytes are copied, as the packet they lie in is consumed right after this handler
		// returns.
		myState->myReceivedData.emplace_back(bytes, bytes + count);
		return 1;
	}
	default:
		// S2C_AUDIO_ACK and anything else.
		return 1;
	}
}

bool QVoip_Client::PrivProcessAudioFromServer(QVoip_PacketReader& aReader)
{
	QVoip_ClientState& state = *myState;
	// Audio that cannot be appended is skipped and the client carries on; true here keeps the
	// connection open.
	if (!aReader.AppendAudio(state.myAudio, state.myAudioBytes, QVOIP_AUDIO_BYTES))
		return true;
	while (state.myAudioBytes > 0)
	{
		QVoip_AudioCodec::DecodeRecord record;
		record.myInput = state.myAudio;
		record.myInputBytes = state.myAudioBytes;
		record.myOutput = state.myDecoded;
		record.myOutputCapacity = QVOIP_DECODE_BYTES;
		record.myGain = state.myOutputVolume;
		if (!state.myCodec->Decode(record))
		{
			QC_LOG(": CODEC DECODE ERROR!");
			return false;
		}
		// Moves the unconsumed rest to the front; of 100 bytes with 38 consumed, 62 remain. The
		// ranges can overlap, which memcpy would not allow.
		std::memmove(state.myAudio, state.myAudio + record.myInputBytesConsumed, size_t(state.myAudioBytes - record.myInputBytesConsumed));
		state.myAudioBytes -= record.myInputBytesConsumed;
		// No output means the codec needs more input than is buffered, so the rest stays for the
		// next packet and the loop cannot spin.
		if (record.myOutputBytesProduced == 0)
			break;
		QVoip_AudioDevice::PlaybackRecord playback;
		playback.mySamples = state.myDecoded;
		playback.myByteCount = record.myOutputBytesProduced;
		if (!state.myDevice->WritePlayback(&playback))
		{
			QC_LOG(": Audio playback ERROR!");
			return false;
		}
		if (playback.myBytesWritten == 0)
			QC_LOG(": We pushed too much data to the playback device. %d bytes lost.", playback.myByteCount);
	}
	return true;
}

bool QVoip_Client::PrivSendPending()
{
	QVoip_ClientState& state = *myState;
	QVoip_PacketWriter writer;
	// Packs one flag of all slots into an integer, bit k for slot k: slots 0 and 3 set give 1 + 8
	// = 9. The member pointer picks the flag.
	auto mask = [&state](bool QVoip_ClientPeer::*aFlag) {
		s32 value = 0;
		for (s32 k = 0; k < QVOIP_MAX_CLIENTS_PER_SERVER; ++k)
			value |= (state.myPeers[k].*aFlag) ? (1 << k) : 0;
		return value;
	};
	bool writtenFlag = true;
	// A mask holds the current flag of every slot, not the change, so several setter calls between
	// two ticks need one packet. The write stands left of && in these lines so that it still runs
	// after an earlier one has failed.
	if (state.myMuteDirtyFlag)
		writtenFlag = writer.WriteInt32(QVoip_PacketTypes::C2S_MUTE_MASK, mask(&QVoip_ClientPeer::myMuteFlag)) && writtenFlag;
	if (state.myGroupDirtyFlag)
		writtenFlag = writer.WriteInt32(QVoip_PacketTypes::C2S_GROUP_MASK, mask(&QVoip_ClientPeer::myGroupFlag)) && writtenFlag;
	if (state.myTalkBlockDirtyFlag)
		writtenFlag = writer.WriteInt32(QVoip_PacketTypes::C2S_TALK_BLOCK_MASK, mask(&QVoip_ClientPeer::myTalkBlockFlag)) && writtenFlag;
	if (state.myVoiceOffDirtyFlag)
		writtenFlag = writer.WriteU8(QVoip_PacketTypes::C2S_VOICE_OFF, state.myVoiceOffFlag ? 1 : 0) && writtenFlag;
	for (const std::u16string& text : state.myOutgoingTexts)
	{
		// Room for 511 characters and the terminator, 1024 bytes. QueueText's cut to that length
		// is what keeps the loop below inside the array.
		u8 bytes[2 * (MAX_TEXT_CHARACTERS + 1)];
		const s32 characters = s32(text.size());
		// Running up to and including the length adds the terminating zero: "Hi" becomes 6 bytes.
		for (s32 i = 0; i <= characters; ++i)
		{
			const char16_t character = i < characters ? text[size_t(i)] : u'\0';
			bytes[2 * i] = u8(character);
			bytes[2 * i + 1] = u8(character >> 8);
		}
		writtenFlag = writer.WriteCounted(QVoip_PacketTypes::C2S_TEXT, bytes, 2 * characters + 2) && writtenFlag;
	}
	if (!writtenFlag)
		QC_LOG(": aPacketWriter is full, can't write bytes to send!");
	state.myMuteDirtyFlag = state.myGroupDirtyFlag = state.myTalkBlockDirtyFlag = state.myVoiceOffDirtyFlag = state.myTextDirtyFlag = false;
	state.myOutgoingTexts.clear();
	if (!PrivWriteAudio(writer))
		return false;
	if (!writer.IsEmpty() && state.myConnection->Send(writer.GetData(), u32(writer.GetLength())) != QN_CONN_OK)
	{
		QC_LOG(": CLIENT SEND FAILED");
		return false;
	}
	return true;
}

// Decides whether a silent client may start sending. In push-to-talk the key alone counts; in
// voice activation one loud sample anywhere in the capture buffer is enough. Other modes never
// open the gate.
bool QVoip_Client::PrivPassesGate()
{
	const QVoip_ClientState& state = *myState;
	if (state.myMode == MODE_PUSH_TO_TALK)
		return state.myPushToTalkFlag;
	if (state.myMode != MODE_VOICE_ACTIVATION)
		return false;
	// Opening takes 10% more than the set threshold. With 2500 the limit is 2750: a sample of 2750
	// stays shut out, 2751 passes.
	const s32 threshold = state.myThreshold * 11 / 10;
	for (s32 i = 0; i < state.myCaptureBytes / 2; ++i)
	{
		if (std::abs(s32(state.myCapture[i])) > threshold)
			return true;
	}
	return false;
}

bool QVoip_Client::PrivWriteAudio(QVoip_PacketWriter& aWriter)
{
	QVoip_ClientState& state = *myState;
	QVoip_AudioDevice::CaptureRecord capture;
	capture.myDestination = state.myCapture + state.myCaptureBytes / 2;
	// Rounded down to an even number so that whole samples are fetched; a full buffer offers a
	// capacity of 0.
	capture.myCapacity = (QVOIP_CAPTURE_BYTES - state.myCaptureBytes) & ~1;
	if (!state.myDevice->FetchRecordedData(capture))
		return false;
	state.myCaptureBytes += capture.myBytesFetched & ~1;
	if (state.mySilentFlag)
	{
		if (state.myCaptureBytes == 0)
			return true;
		if (!PrivPassesGate())
		{
			// While the gate is shut only the newest 2048 bytes are kept. With 3000 bytes
			// buffered, drop is 952 and the first 476 samples go.
			if (state.myCaptureBytes > QVOIP_KEPT_CAPTURE_BYTES)
			{
				const s32 drop = state.myCaptureBytes - QVOIP_KEPT_CAPTURE_BYTES;
				std::memmove(state.myCapture, state.myCapture + drop / 2, size_t(QVOIP_KEPT_CAPTURE_BYTES));
				state.myCaptureBytes = QVOIP_KEPT_CAPTURE_BYTES;
			}
			return true;
		}
	}
	const bool voiceOffFlag = state.myVoiceOffFlag;
	while (state.myCaptureBytes > 0)
	{
		// The counter can run past 64000 by part of a frame or more; without this cap the gain
		// below would turn negative.
		const u32 quiet = state.mySilentBytes < u32(QVOIP_CLIENT_SILENT_BYTES) ? state.mySilentBytes : u32(QVOIP_CLIENT_SILENT_BYTES);
		u8 encoded[QVOIP_CLIENT_ENCODE_CAPACITY];
		QVoip_AudioCodec::EncodeRecord record;
		record.myInput = state.myCapture;
		record.myInputBytes = state.myCaptureBytes;
		record.myOutput = encoded;
		record.myOutputCapacity = QVOIP_CLIENT_ENCODE_CAPACITY;
		// Fades the voice out as quiet input adds up: after 16000 quiet bytes the factor is 0.75,
		// after 32000 it is 0.5, at 64000 it is 0. The input gain is applied on top.
		record.myGain = f32(QVOIP_CLIENT_SILENT_BYTES - s32(quiet)) / f32(QVOIP_CLIENT_SILENT_BYTES) * state.myInputGain;
		if (!state.myCodec->Encode(record))
		{
			QC_LOG(": CODEC ERROR!");
			return false;
		}
		// Too little input for an encoded frame; the samples wait for the next tick.
		if (record.myOutputBytesProduced == 0)
			break;
		bool transmitFlag = true;
		// Frames held back here are still encoded and removed below, so the capture buffer does
		// not fill with old speech while the voice is off.
		if (voiceOffFlag || (state.myMode == MODE_PUSH_TO_TALK && !state.myPushToTalkFlag))
		{
			state.mySilentBytes = QVOIP_CLIENT_SILENT_BYTES;
			transmitFlag = false;
		}
		else if (state.myMode == MODE_PUSH_TO_TALK)
			state.mySilentBytes = 0;
		else if (state.myMode == MODE_VOICE_ACTIVATION)
		{
			// Two levels keep speech near the threshold from switching on and off: starting takes
			// 2750 at the default of 2500, while going on takes 2500.
			const s32 threshold = state.mySilentFlag ? state.myThreshold * 11 / 10 : state.myThreshold;
			if (record.myPeak < threshold)
			{
				state.mySilentBytes += u32(record.myInputBytesConsumed);
				// Quiet frames are still sent until the counter reaches 64000, which bridges
				// pauses between words.
				transmitFlag = state.mySilentBytes <= u32(QVOIP_CLIENT_SILENT_BYTES - 1);
			}
			else
				state.mySilentBytes = 0;
		}
		else
			transmitFlag = state.mySilentBytes <= u32(QVOIP_CLIENT_SILENT_BYTES - 1);
		if (transmitFlag)
		{
			state.mySilentFlag = false;
			if (aWriter.GetFree() < record.myOutputBytesProduced + QVoip_PacketTypes::HEADER_SIZE ||
				!aWriter.WriteAudio(encoded, record.myOutputBytesProduced))
			{
				QC_LOG(": aPacketWriter is full, can't write bytes to send!");
				// Leaves before the removal below, so this frame stays in the capture buffer and
				// is encoded again in the next tick.
				break;
			}
		}
		else if (!state.mySilentFlag)
		{
			// Set before the packet is written, so that later held-back frames do not announce the
			// end of talking again.
			state.mySilentFlag = true;
			if (!aWriter.WriteEmpty(QVoip_PacketTypes::C2S_TALK_END))
				QC_LOG(": aPacketWriter is full, can't write bytes to send!");
		}
		std::memmove(state.myCapture, state.myCapture + record.myInputBytesConsumed / 2, size_t(state.myCaptureBytes - record.myInputBytesConsumed));
		state.myCaptureBytes -= record.myInputBytesConsumed;
	}
	return true;
}

// Runs at construction, at the end of Run and at destruction, so it has to work without a
// connection. Mode, threshold, gains and the voice-off choice are left as they are.
void QVoip_Client::CloseAndClear(s32 aNextState)
{
	QT_MutexLock lock(myLock);
	QVoip_ClientState& state = *myState;
	if (state.myConnection && (state.myState == STATE_WAITING_FOR_WELCOME || state.myState == STATE_CONNECTED))
	{
		QVoip_PacketWriter writer;
		// The result is ignored because the connection is dropped next in either case.
		if (writer.WriteEmpty(QVoip_PacketTypes::C2S_CLOSE))
			state.myConnection->Send(writer.GetData(), u32(writer.GetLength()));
	}
	QN_Connection::CloseAndDelete(state.myConnection);
	if (myConnector)
		myConnector->CancelConnection();
	state.myOwnSlot = -1;
	state.myState = aNextState;
	state.mySilentFlag = true;
	state.myMuteDirtyFlag = state.myGroupDirtyFlag = state.myTalkBlockDirtyFlag = state.myVoiceOffDirtyFlag = state.myTextDirtyFlag = false;
	state.myOutgoingTexts.clear();
	state.myReceivedTexts.clear();
	for (s32 k = 0; k < QVOIP_MAX_CLIENTS_PER_SERVER; ++k)
		PrivClearPeer(k);
	if (state.myDevice)
		state.myDevice->SetInputEnabled(false);
}

void QVoip_Client::PrivClearPeer(s32 aSlot)
{
	myState->myPeers[aSlot] = QVoip_ClientPeer();
}

// Linear search by admission id; the caller must hold the lock. Id 0 would otherwise match the
// first empty slot.
s32 QVoip_Client::PrivFindPeer(s32 anId) const
{
	if (anId == 0 || anId == -1)
		return -1;
	for (s32 k = 0; k < QVOIP_MAX_CLIENTS_PER_SERVER; ++k)
	{
		if (myState->myPeers[k].myId == anId)
			return k;
	}
	return -1;
}

bool QVoip_Client::PrivPeerFlag(s32 anId, bool QVoip_ClientPeer::*aFlag)
{
	QT_MutexLock lock(myLock);
	const s32 slot = PrivFindPeer(anId);
	return slot >= 0 && myState->myPeers[slot].*aFlag;
}

void QVoip_Client::PrivSetPeerFlag(s32 anId, bool QVoip_ClientPeer::*aFlag, bool aValue,
	bool QVoip_ClientState::*aDirtyFlag)
{
	QT_MutexLock lock(myLock);
	const s32 slot = PrivFindPeer(anId);
	if (slot < 0)
		return;
	myState->myPeers[slot].*aFlag = aValue;
	myState->*aDirtyFlag = true;
}

// The flag lives in the peer's slot, so it is lost when that slot is cleared by a join, a leave or
// a close. The same holds for the group and talk-block flags.
void QVoip_Client::SetPeerMute(s32 anId, bool aValue)
{
	PrivSetPeerFlag(anId, &QVoip_ClientPeer::myMuteFlag, aValue, &QVoip_ClientState::myMuteDirtyFlag);
}

void QVoip_Client::SetPeerGroup(s32 anId, bool aValue)
{
	PrivSetPeerFlag(anId, &QVoip_ClientPeer::myGroupFlag, aValue, &QVoip_ClientState::myGroupDirtyFlag);
}

void QVoip_Client::SetPeerTalkBlock(s32 anId, bool aValue)
{
	PrivSetPeerFlag(anId, &QVoip_ClientPeer::myTalkBlockFlag, aValue, &QVoip_ClientState::myTalkBlockDirtyFlag);
}

bool QVoip_Client::GetPeerMute(s32 anId)
{
	return PrivPeerFlag(anId, &QVoip_ClientPeer::myMuteFlag);
}

bool QVoip_Client::GetPeerGroup(s32 anId)
{
	return PrivPeerFlag(anId, &QVoip_ClientPeer::myGroupFlag);
}

bool QVoip_Client::GetPeerTalkBlock(s32 anId)
{
	return PrivPeerFlag(anId, &QVoip_ClientPeer::myTalkBlockFlag);
}

bool QVoip_Client::IsPeerTalking(s32 anId)
{
	return PrivPeerFlag(anId, &QVoip_ClientPeer::myTalkingFlag);
}

bool QVoip_Client::HasPeerMutedMe(s32 anId)
{
	return PrivPeerFlag(anId, &QVoip_ClientPeer::myMutedByFlag);
}

s32 QVoip_Client::FindPeerSlot(s32 anId)
{
	QT_MutexLock lock(myLock);
	return PrivFindPeer(anId);
}

// True turns the own voice off. The separate copy makes the call work before a slot is known, and
// the dirty flag has the next connected tick tell the server.
void QVoip_Client::SetLocalVoiceFlag(bool aValue)
{
	QT_MutexLock lock(myLock);
	myState->myVoiceOffFlag = aValue;
	if (myState->myOwnSlot >= 0)
		myState->myPeers[myState->myOwnSlot].myVoiceOffFlag = aValue;
	myState->myVoiceOffDirtyFlag = true;
}

bool QVoip_Client::IsLocalVoiceOff()
{
	QT_MutexLock lock(myLock);
	return myState->myVoiceOffFlag;
}

void QVoip_Client::QueueText(const char16_t* aText)
{
	if (!aText || !aText[0])
		return;
	// Copied and cut before the lock is taken, so a long text does not hold up the thread.
	std::u16string text(aText);
	if (text.size() > size_t(MAX_TEXT_CHARACTERS))
		text.resize(size_t(MAX_TEXT_CHARACTERS));
	QT_MutexLock lock(myLock);
	myState->myOutgoingTexts.push_back(text);
	myState->myTextDirtyFlag = true;
}

void QVoip_Client::FetchReceivedEvents(std::vector<TextEvent>& someEventsOut)
{
	QT_MutexLock lock(myLock);
	// Appended to what the caller's vector already holds; emptying the own list means each text is
	// handed out once.
	for (TextEvent& event : myState->myReceivedTexts)
		someEventsOut.push_back(event);
	myState->myReceivedTexts.clear();
}

void QVoip_Client::ClearReceivedEvents()
{
	QT_MutexLock lock(myLock);
	myState->myReceivedTexts.clear();
}

void QVoip_Client::FetchReceivedData(std::vector<std::vector<u8>>& someRecordsOut)
{
	QT_MutexLock lock(myLock);
	for (std::vector<u8>& record : myState->myReceivedData)
		someRecordsOut.push_back(record);
	myState->myReceivedData.clear();
}

void QVoip_Client::SetTransmissionMode(s32 aMode)
{
	QT_MutexLock lock(myLock);
	myState->myMode = aMode;
	QC_LOG("VOIP DEBUG: Setting mode %s", aMode != MODE_VOICE_ACTIVATION ? "PUSH TO TALK" : "VOICE ACTIVATE");
}

s32 QVoip_Client::GetTransmissionMode()
{
	QT_MutexLock lock(myLock);
	return myState->myMode;
}

// Releasing the key sends nothing by itself; the next frame encoded finds the flag false and
// triggers C2S_TALK_END.
void QVoip_Client::SetPushToTalk(bool aHeldFlag)
{
	QT_MutexLock lock(myLock);
	myState->myPushToTalkFlag = aHeldFlag;
}

// Measured on the 16-bit sample scale. A value of 30000 puts the opening level at 33000, beyond
// any sample, so voice could no longer open the gate.
void QVoip_Client::SetVoiceActivationThreshold(s32 aPeak)
{
	QT_MutexLock lock(myLock);
	myState->myThreshold = aPeak;
}

void QVoip_Client::SetInputGain(f32 aGain)
{
	QT_MutexLock lock(myLock);
	myState->myInputGain = aGain;
}

void QVoip_Client::SetOutputVolume(f32 anOutputVolume)
{
	QT_MutexLock lock(myLock);
	myState->myOutputVolume = anOutputVolume;
}

// In voice activation this stays true through the quiet stretch that is still transmitted, not
// just while someone speaks.
bool QVoip_Client::IsTransmitting()
{
	QT_MutexLock lock(myLock);
	return !myState->mySilentFlag;
}

s32 QVoip_Client::GetState()
{
	QT_MutexLock lock(myLock);
	return myState->myState;
}

// -1 before the welcome and again after closing.
s32 QVoip_Client::GetOwnSlot()
{
	QT_MutexLock lock(myLock);
	return myState->myOwnSlot;
}
