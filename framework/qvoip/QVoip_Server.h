// QVoip_Server: the voice chat server thread of a hosted match. It accepts
// up to 16 voice clients over TCP, admits only a client that presents an
// admission id the host issued for its address, decodes each speaker's
// audio, mixes for every group of listeners exactly the speakers they may
// hear, encodes each mix once and sends it to the group's members, and
// relays texts and host data (wire format: QVoip_Shared.h).
//
// Built over sixteen codecs (not owned; codec i decodes client slot i's
// audio and encodes mix group i). Construction initialises the sixteen mix
// buffers; one that fails is logged and leaves HasMixBufferFailure() true.
//
// Init (base port b) searches a listening port from b + 4999 down to b with
// StartServer and keeps the first that works (GetListenPort); false when none
// works, and when b + 4999 does not fit in 16 bits (no port is tried then).
// The owner starts the thread (QT_Thread::Start) after a successful Init and
// ends it with QT_Thread::StopAndDelete before it deletes any codec.
//
// Admission ids are drawn from the system's random source, never 0 or -1,
// unique among the listed ids, bound to the address of the game client they
// are issued for and good for one admission. A connection that has not
// authenticated within AUTH_TIMEOUT_MS is closed, so it cannot hold one of
// the 16 places.
//
// Time is the network clock (QN_WinsockNet::GetMilliseconds; tests script
// it). Everything runs on the server thread under the server lock;
// GenerateAdmissionId, ReleaseAdmissionId, QueueHostData and the readers
// take the same lock and may be called from any thread.
#pragma once

#include "QC_Types.h"
#include "QT_Mutex.h"
#include "QT_Thread.h"

class QN_Connection;
class QN_TcpServerConnectionFactory;
class QVoip_AudioCodec;
class QVoip_PacketReader;
class QVoip_PacketWriter;
struct QVoip_ServerState;

class QVoip_Server : public QT_Thread
{
public:
	enum : s32
	{
		NUM_CLIENTS = 16,
		// The search covers the base port and this many above it.
		PORT_SEARCH_SPAN = 4999,
		// A connection must authenticate within this many milliseconds.
		AUTH_TIMEOUT_MS = 10000,
		// Client states.
		STATE_FREE = 0,
		STATE_CONNECTED = 3,
		STATE_ADMITTED = 4,
	};

	// someCodecs: sixteen codecs, or null for a server that only searches
	// its port (no mixing, no decoding).
	explicit QVoip_Server(QVoip_AudioCodec* const* someCodecs = nullptr);
	~QVoip_Server() override;

	[[nodiscard]] bool Init(u16 aBasePort);
	// Closes every client and listens on aPort on every address (0: a port
	// the system picks); false, logged, when the port cannot be listened on.
	[[nodiscard]] virtual bool StartServer(u16 aPort);

	u16 GetListenPort() const { return myListenPort; }
	bool HasMixBufferFailure() const { return myMixBufferFailureFlag; }

	// The thread: ticks every 10 ms until asked to stop or a tick fails.
	void Run() override;
	// One tick: accept, time out unauthenticated connections, regroup the
	// listeners, read every client, mix and encode, send. False when there
	// is no listening socket.
	[[nodiscard]] bool UpdateServer();

	// A fresh admission id for the game client at aClientAddress (dotted
	// "a.b.c.d", as connections name their peer); only a voice connection
	// from that address may use it, once.
	s32 GenerateAdmissionId(const char* aClientAddress);
	// Forgets anId; a client already admitted with it stays connected.
	void ReleaseAdmissionId(s32 anId);
	// Broadcast once as S2C_DATA to every admitted client at the next tick;
	// false for more than 1024 bytes.
	bool QueueHostData(const u8* someBytes, s32 aCount);

	// Readers for the owner and tests.
	s32 GetClientState(s32 aSlot);
	s32 GetClientMagicId(s32 aSlot);
	s32 GetClientHearMask(s32 aSlot);
	s32 GetClientMixGroup(s32 aSlot);

protected:
	u16 myListenPort = 0;
	bool myMixBufferFailureFlag = false;

private:
	void PrivCloseAllClients();
	void PrivAccept();
	void PrivTimeOutUnauthenticated();
	bool PrivCanHear(s32 aListener, s32 aSpeaker) const;
	void PrivUpdateListeners();
	void PrivJoinGroup(s32 aSlot, s32 aGroup);
	void PrivLeaveGroup(s32 aSlot);
	void PrivResetGroup(s32 aGroup);
	void PrivReceiveFromClients();
	s32 PrivReceiveFromClient(s32 aSlot);
	s32 PrivAuthenticate(s32 aSlot, QVoip_PacketReader& aReader, QVoip_PacketWriter& aReply);
	s32 PrivHandleAdmitted(s32 aSlot, QVoip_PacketReader& aReader, QVoip_PacketWriter& aReply);
	bool PrivProcessIncomingAudio(s32 aSlot, QVoip_PacketReader& aReader);
	void PrivEncodeGroup(s32 aGroup);
	void PrivWritePreRoll(s32 aGroup);
	void PrivSendToClients();
	// Sends aWriter's bytes to the client; false (logged) when the send
	// failed.
	bool PrivSend(s32 aSlot, const QVoip_PacketWriter& aWriter);
	void PrivSendToAdmitted(const QVoip_PacketWriter& aWriter, s32 anExceptSlot);
	void PrivCloseClient(s32 aSlot);
	void PrivResetClient(s32 aSlot);

	QT_Mutex myLock;
	QN_TcpServerConnectionFactory* myFactory = nullptr;
	QVoip_ServerState* myState = nullptr;
};
