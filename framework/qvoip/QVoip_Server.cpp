/*
 * Runs the voice server as one repeated tick under a single lock. Each tick recomputes who may
 * hear whom, sorts listeners into mix groups, decodes incoming audio once per speaker, adds it to
 * the mix of each group whose key names that speaker, then encodes each mix once for its members.
 * The regrouping has to come before the reading, because the group keys decide where decoded
 * samples go, and the encoding has to come before the sending, because packets collect in the
 * group's writer. Slot numbers tie the state together: slot i is a bit in the masks, an index into
 * the peer flags, and a source in the mixes. A failed send or a bad packet closes the client,
 * which can happen in the middle of a loop over the slots, so loops look at the slot state again
 * instead of remembering it.
 */
#include "QVoip_Server.h"

#include "QC_Debug.h"
#include "QN_Connection.h"
#include "QN_TcpServerConnectionFactory.h"
#include "QN_WinsockNet.h"
#include "QVoip_AudioCodec.h"
#include "QVoip_MixBufffer.h"
#include "QVoip_Shared.h"

#include <netinet/in.h>
#include <sys/random.h>

#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace
{
	enum : s32
	{
		// Peak limits for a quiet frame. The higher one applies once the group is silent, so a
		// level hovering near 500 does not switch the stream on and off.
		QVOIP_SILENCE_THRESHOLD = 500,
		QVOIP_SILENT_THRESHOLD = 550,
		// Two seconds of 16-bit audio at 16000 Hz.
		QVOIP_SILENT_BYTES = 64000,
		QVOIP_TALKING_TIMEOUT_MS = 500,
		QVOIP_AUDIO_BUFFER = 1024,
		// Room for 8192 samples of 16 bits, about half a second at 16000 Hz.
		QVOIP_PCM_BYTES = 16384,
		QVOIP_NUM_PREROLL = 16,
		QVOIP_PREROLL_MAX_BYTES = 1024,
		// The pre-roll aims for this much audio: 2240 bytes are 1120 samples, or 70 ms.
		QVOIP_PREROLL_PCM_BYTES = 2240,
		QVOIP_MAX_PACKETS_PER_TICK = 10000,
		QVOIP_ENCODE_CAPACITY = 128,
		QVOIP_TICK_MS = 10,
	};
}

// The records of the server state, outside the anonymous namespace: the state
// is declared in the header, and its fields may not have types that only this
// file can name.
struct QVoip_ServerClient
{
	// -1 while nobody is admitted; GenerateAdmissionId does not issue that value.
	s32 myMagicId = -1;
	s32 myState = QVoip_Server::STATE_FREE;
	QN_Connection* myConnection = nullptr;
	// Indexed by the other client's slot. The client's own entry holds its talking and voice-off
	// flags.
	QVoip_PeerFlags myPeers[QVOIP_MAX_CLIENTS_PER_SERVER];
	s32 myGroupMask = 0;
	u32 myLastStatusTime = 0;
	u32 myLastAudioTime = 0;
	u32 myConnectTime = 0;
	// Encoded bytes received but not yet consumed by the decoder; a remainder waits here for the
	// next packet.
	u8 myAudio[QVOIP_AUDIO_BUFFER];
	s32 myAudioLength = 0;
	QVoip_AudioCodec* myCodec = nullptr;
	// Bit k is set when this client may hear slot k; rebuilt every tick.
	s32 myHearMask = 0;
	// Index into the mix groups, or -1 for none. It has to agree with the group's reference count,
	// so change it through PrivJoinGroup and PrivLeaveGroup.
	s32 myMixGroup = -1;
};

struct QVoip_PreRollEntry
{
	// Same capacity as the encoder's output buffer, so one encoded frame fits.
	u8 myBytes[QVOIP_ENCODE_CAPACITY];
	s32 myByteCount = 0;
	s32 myPcmBytes = 0;
};

struct QVoip_MixGroup
{
	// Hear mask that the group mixes: bit k set means that speaker k's samples are added.
	s32 myKey = 0;
	// Number of member clients; 0 marks the group as free for reuse.
	s32 myRefCount = 0;
	QVoip_AudioCodec* myCodec = nullptr;
	QVoip_MixBufffer myMix;
	// Mixed samples read from the ring that the encoder has not consumed yet; the byte count below
	// covers them.
	s16 myPcm[QVOIP_PCM_BYTES / 2];
	s32 myPcmBytes = 0;
	// Length of the current unbroken run of quiet frames, in PCM bytes.
	u32 mySilentBytes = 0;
	bool mySilentFlag = false;
	// Packets of the current tick, sent unchanged to the members and cleared at the next tick.
	QVoip_PacketWriter myOutgoing;
	QVoip_PreRollEntry myPreRoll[QVOIP_NUM_PREROLL];
	// Entries pushed in all (the newest is (count - 1) mod 16) and how
	// many of them are kept.
	s32 myPreRollWritten = 0;
	s32 myPreRollKept = 0;
};

struct QVoip_AdmissionId
{
	s32 myId = 0;
	std::string myAddress;
	// Set on admission and not cleared afterwards, so a listed id admits one client.
	bool myUsedFlag = false;
};

struct QVoip_HostData
{
	u8 myBytes[QVoip_PacketTypes::MAX_VARIABLE_BYTES];
	s32 myLength = 0;
};

namespace
{
	bool QVoip_HasBit(s32 aMask, s32 aBit)
	{
		return (aMask >> aBit) & 1;
	}
}

struct QVoip_ServerState
{
	QVoip_ServerClient myClients[QVOIP_MAX_CLIENTS_PER_SERVER];
	QVoip_MixGroup myGroups[QVOIP_MAX_CLIENTS_PER_SERVER];
	std::vector<QVoip_AdmissionId> myAdmissionIds;
	std::vector<QVoip_HostData> myHostData;
	// Scratch output shared by all decoders; it is used up before the next decode, under the
	// server lock.
	s16 myDecoded[QVOIP_PCM_BYTES / 2];
	bool myCodecsFlag = false;
};

// Codec i serves both client slot i and mix group i. Without codecs the mix buffers stay
// uninitialised, which is why the mix is ticked and reset only when myCodecsFlag is set.
QVoip_Server::QVoip_Server(QVoip_AudioCodec* const* someCodecs)
	: myState(new QVoip_ServerState())
{
	myState->myCodecsFlag = someCodecs != nullptr;
	myState->myAdmissionIds.reserve(16);
	myState->myHostData.reserve(16);
	for (s32 slot = 0; slot < NUM_CLIENTS; ++slot)
	{
		QVoip_MixGroup& group = myState->myGroups[slot];
		group.myCodec = someCodecs ? someCodecs[slot] : nullptr;
		myState->myClients[slot].myCodec = group.myCodec;
		if (someCodecs && !group.myMix.Init())
		{
			QC_ERROR(": Mixbuffer Init() failded!");
			myMixBufferFailureFlag = true;
		}
		PrivResetClient(slot);
	}
}

// Clients are closed first, since closing sends packets and touches the groups in the state. The
// codecs stay with their owner.
QVoip_Server::~QVoip_Server()
{
	PrivCloseAllClients();
	delete myFactory;
	delete myState;
}

// Tries ports from the top down: base 20000 starts at 24999 and ends at 20000. Base 60536 is the
// highest that fits, as 60536 + 4999 = 65535.
bool QVoip_Server::Init(u16 aBasePort)
{
	const u32 highest = u32(aBasePort) + u32(PORT_SEARCH_SPAN);
	if (highest <= 0xFFFFu)
	{
		// Written as port + 1 so that base 0 terminates: after port 0 the unsigned decrement wraps
		// to the maximum, port + 1 becomes 0, and 0 > 0 is false.
		for (u32 port = highest; port + 1 > u32(aBasePort); --port)
		{
			if (StartServer(u16(port)))
			{
				// For port 0 the number the system picked, already stored by StartServer, has to
				// be kept.
				if (port != 0)
					myListenPort = u16(port);
				QC_LOG("Started VOIP on port %u", u32(myListenPort));
				return true;
			}
		}
	}
	QC_LOG("Could not find a free listen port for VOIP");
	return false;
}

// Replaces any earlier listener. After a failure the factory is null, which makes UpdateServer
// return false and ends Run.
bool QVoip_Server::StartServer(u16 aPort)
{
	QT_MutexLock lock(myLock);
	PrivCloseAllClients();
	delete myFactory;
	myFactory = new QN_TcpServerConnectionFactory();
	if (!myFactory->EnableListening(aPort, false, htonl(INADDR_ANY)))
	{
		QC_LOG("EnableListening returned false");
		delete myFactory;
		myFactory = nullptr;
		return false;
	}
	sockaddr_in address = {};
	// Asks the socket for its real port, which differs from aPort when that is 0.
	myListenPort = myFactory->GetListenAddress(address) ? ntohs(address.sin_port) : aPort;
	return true;
}

void QVoip_Server::Run()
{
	QC_LOG(": StartServerOK");
	while (!IsStopRequested())
	{
		if (!UpdateServer())
			break;
		QN_WinsockNet::Sleep(QVOIP_TICK_MS);
	}
	QC_LOG("VOIP SERVER SHUTTING DOWN");
}

bool QVoip_Server::UpdateServer()
{
	QT_MutexLock lock(myLock);
	if (!myFactory)
	{
		QC_ERROR("%s(%u): %s()", __FILE__, __LINE__, "UpdateServer");
		return false;
	}
	PrivAccept();
	PrivTimeOutUnauthenticated();
	PrivUpdateListeners();
	PrivReceiveFromClients();
	// Read after receiving, because receiving stamps myLastAudioTime. An older value here could
	// make the unsigned difference below wrap to a huge number and end the talking state at once.
	const u32 now = QN_WinsockNet::GetMilliseconds();
	for (s32 g = 0; g < NUM_CLIENTS; ++g)
	{
		QVoip_MixGroup& group = myState->myGroups[g];
		// Cleared for unused groups too, so that packets of an earlier tick are not sent again.
		group.myOutgoing.Clear();
		if (group.myRefCount == 0 || !myState->myCodecsFlag)
			continue;
		group.myMix.Tick();
		if (group.myMix.GetAvailableSamples() > 0)
			PrivEncodeGroup(g);
	}
	for (QVoip_ServerClient& client : myState->myClients)
	{
		// The pointer difference is the client's slot, so this clears the talking flag in its own
		// entry.
		if (client.myState == STATE_ADMITTED && now - client.myLastAudioTime > u32(QVOIP_TALKING_TIMEOUT_MS))
			client.myPeers[&client - myState->myClients].myTalkingFlag = false;
	}
	PrivSendToClients();
	return true;
}

// Takes at most one connection per tick, into the lowest free slot. With all slots taken,
// AcceptConnection is not called.
void QVoip_Server::PrivAccept()
{
	for (s32 slot = 0; slot < NUM_CLIENTS; ++slot)
	{
		QVoip_ServerClient& client = myState->myClients[slot];
		if (client.myState != STATE_FREE)
			continue;
		QN_Connection* connection = nullptr;
		if (myFactory->AcceptConnection(connection, true) && connection)
		{
			client.myConnection = connection;
			client.myState = STATE_CONNECTED;
			client.myConnectTime = QN_WinsockNet::GetMilliseconds();
		}
		return;
	}
}

void QVoip_Server::PrivTimeOutUnauthenticated()
{
	const u32 now = QN_WinsockNet::GetMilliseconds();
	for (s32 slot = 0; slot < NUM_CLIENTS; ++slot)
	{
		QVoip_ServerClient& client = myState->myClients[slot];
		// The unsigned difference stays right when the millisecond clock wraps: from 0xFFFFFF00 to
		// 0x100 gives 512 ms.
		if (client.myState == STATE_CONNECTED && now - client.myConnectTime > u32(AUTH_TIMEOUT_MS))
		{
			QC_LOG(": Connection %d did not authenticate in time, closing it", slot);
			PrivCloseClient(slot);
		}
	}
}

// Draws until it gets an id that is neither 0, -1 nor already listed; a failed or short read from
// the random source just draws again. The id stays listed until ReleaseAdmissionId.
s32 QVoip_Server::GenerateAdmissionId(const char* aClientAddress)
{
	QT_MutexLock lock(myLock);
	for (;;)
	{
		s32 id = 0;
		if (getrandom(&id, sizeof(id), 0) != ssize_t(sizeof(id)))
			continue;
		if (id == 0 || id == -1)
			continue;
		bool listedFlag = false;
		for (const QVoip_AdmissionId& entry : myState->myAdmissionIds)
			listedFlag = listedFlag || entry.myId == id;
		if (listedFlag)
			continue;
		QVoip_AdmissionId entry;
		entry.myId = id;
		entry.myAddress = aClientAddress ? aClientAddress : "";
		myState->myAdmissionIds.push_back(entry);
		return id;
	}
}

void QVoip_Server::ReleaseAdmissionId(s32 anId)
{
	QT_MutexLock lock(myLock);
	std::vector<QVoip_AdmissionId>& ids = myState->myAdmissionIds;
	for (size_t i = 0; i < ids.size(); ++i)
	{
		if (ids[i].myId == anId)
		{
			ids.erase(ids.begin() + std::ptrdiff_t(i));
			return;
		}
	}
}

bool QVoip_Server::QueueHostData(const u8* someBytes, s32 aCount)
{
	// Checked before the copy, because the record has a fixed buffer of this size.
	if (aCount < 0 || aCount > QVoip_PacketTypes::MAX_VARIABLE_BYTES)
		return false;
	QT_MutexLock lock(myLock);
	QVoip_HostData record;
	std::memcpy(record.myBytes, someBytes, size_t(aCount));
	record.myLength = aCount;
	myState->myHostData.push_back(record);
	return true;
}

// These readers index the state directly, so aSlot has to be within 0..15.
s32 QVoip_Server::GetClientState(s32 aSlot)
{
	QT_MutexLock lock(myLock);
	return myState->myClients[aSlot].myState;
}

s32 QVoip_Server::GetClientMagicId(s32 aSlot)
{
	QT_MutexLock lock(myLock);
	return myState->myClients[aSlot].myMagicId;
}

s32 QVoip_Server::GetClientHearMask(s32 aSlot)
{
	QT_MutexLock lock(myLock);
	return myState->myClients[aSlot].myHearMask;
}

s32 QVoip_Server::GetClientMixGroup(s32 aSlot)
{
	QT_MutexLock lock(myLock);
	return myState->myClients[aSlot].myMixGroup;
}

// Both sides have to agree. A non-zero group mask limits its owner to the slots in it: a listener
// with mask 0b0110 does not hear slot 3. Within a group, the listener's mute and the speaker's
// talk block are ignored; outside it, either one stops the voice. Voice-off on either side
// overrides everything, groups included.
bool QVoip_Server::PrivCanHear(s32 aListener, s32 aSpeaker) const
{
	const QVoip_ServerClient& listener = myState->myClients[aListener];
	const QVoip_ServerClient& speaker = myState->myClients[aSpeaker];
	if (listener.myState != STATE_ADMITTED || speaker.myState != STATE_ADMITTED)
		return false;
	if (listener.myPeers[aListener].myVoiceOffFlag || speaker.myPeers[aSpeaker].myVoiceOffFlag)
		return false;
	const bool speakerInGroup = QVoip_HasBit(listener.myGroupMask, aSpeaker);
	const bool listenerInGroup = QVoip_HasBit(speaker.myGroupMask, aListener);
	if (listener.myGroupMask != 0 && !speakerInGroup)
		return false;
	if (speaker.myGroupMask != 0 && !listenerInGroup)
		return false;
	if (!speakerInGroup && listener.myPeers[aSpeaker].myMuteFlag)
		return false;
	if (!listenerInGroup && speaker.myPeers[aListener].myTalkBlockFlag)
		return false;
	return true;
}

// Gives a newly opened group a fresh stream state. The key and reference count belong to the
// caller and are left alone.
void QVoip_Server::PrivResetGroup(s32 aGroup)
{
	QVoip_MixGroup& group = myState->myGroups[aGroup];
	group.myMix.Reset();
	group.myPreRollWritten = 0;
	group.myPreRollKept = 0;
	group.mySilentBytes = 0;
	group.mySilentFlag = false;
	group.myPcmBytes = 0;
}

void QVoip_Server::PrivLeaveGroup(s32 aSlot)
{
	QVoip_ServerClient& client = myState->myClients[aSlot];
	if (client.myMixGroup < 0)
		return;
	QVoip_MixGroup& group = myState->myGroups[client.myMixGroup];
	// The last member frees the group, so its key and mixed samples are dropped before another set
	// of listeners takes it.
	if (--group.myRefCount <= 0)
	{
		group.myRefCount = 0;
		group.myKey = 0;
		if (myState->myCodecsFlag)
			group.myMix.Reset();
	}
	client.myMixGroup = -1;
}

void QVoip_Server::PrivJoinGroup(s32 aSlot, s32 aGroup)
{
	PrivLeaveGroup(aSlot);
	myState->myClients[aSlot].myMixGroup = aGroup;
	++myState->myGroups[aGroup].myRefCount;
}

// Works in three passes: compute the hear masks, let grouped clients stay, move or leave, then
// place the ungrouped ones in a matching or a free group.
void QVoip_Server::PrivUpdateListeners()
{
	QVoip_ServerClient* clients = myState->myClients;
	QVoip_MixGroup* groups = myState->myGroups;
	s32 talking = 0;
	for (s32 i = 0; i < NUM_CLIENTS; ++i)
	{
		clients[i].myHearMask = 0;
		if (clients[i].myState == STATE_ADMITTED)
		{
			for (s32 j = 0; j < NUM_CLIENTS; ++j)
				clients[i].myHearMask |= PrivCanHear(i, j) ? (1 << j) : 0;
		}
		talking |= clients[i].myPeers[i].myTalkingFlag ? (1 << i) : 0;
	}
	// Only speakers who are talking count. With talking 0b0011, masks 0b0101 and 0b1001 both
	// reduce to 0b0001 and can share one mix and one encoding.
	auto matches = [talking](s32 aFirst, s32 aSecond) { return (aFirst & talking) == (aSecond & talking); };
	for (s32 i = 0; i < NUM_CLIENTS; ++i)
	{
		if (clients[i].myState != STATE_ADMITTED || clients[i].myMixGroup < 0)
			continue;
		s32 found = -1;
		// The search starts at group 0, so a client moves to a lower matching group, which merges
		// groups that have become equal.
		for (s32 g = 0; g < NUM_CLIENTS && found < 0; ++g)
			found = groups[g].myRefCount > 0 && matches(groups[g].myKey, clients[i].myHearMask) ? g : -1;
		if (found < 0)
		{
			PrivLeaveGroup(i);
			continue;
		}
		// Staying in the same group is no move: leaving it would reset the
		// mix of a group's only member every tick.
		if (found != clients[i].myMixGroup)
			PrivJoinGroup(i, found);
		// A sole member's key follows its full mask, silent speakers included, so their first
		// samples already reach the mix. With several members the key stays as it is.
		if (groups[found].myRefCount == 1)
			groups[found].myKey = clients[i].myHearMask;
	}
	for (s32 i = 0; i < NUM_CLIENTS; ++i)
	{
		if (clients[i].myState != STATE_ADMITTED || clients[i].myMixGroup >= 0)
			continue;
		s32 found = -1;
		for (s32 g = 0; g < NUM_CLIENTS && found < 0; ++g)
			found = groups[g].myRefCount > 0 && matches(groups[g].myKey, clients[i].myHearMask) ? g : -1;
		if (found >= 0)
		{
			PrivJoinGroup(i, found);
			continue;
		}
		// A free group exists here: this client has none, so the other 15 clients occupy at most
		// 15 of the 16 groups.
		for (s32 g = 0; g < NUM_CLIENTS; ++g)
		{
			if (groups[g].myRefCount != 0)
				continue;
			groups[g].myKey = clients[i].myHearMask;
			PrivJoinGroup(i, g);
			if (myState->myCodecsFlag)
				PrivResetGroup(g);
			break;
		}
	}
}

void QVoip_Server::PrivReceiveFromClients()
{
	for (s32 slot = 0; slot < NUM_CLIENTS; ++slot)
	{
		QVoip_ServerClient& client = myState->myClients[slot];
		if (client.myState == STATE_FREE || !client.myConnection)
			continue;
		const QN_ConnectionStatus status = client.myConnection->Receive();
		if (status == QN_CONN_NODATA)
			continue;
		if (status == QN_CONN_BROKEN)
		{
			QC_LOG("Got QN_CONN_BROKEN");
			PrivCloseClient(slot);
			continue;
		}
		// The limit keeps one busy client from holding up the tick forever.
		for (s32 count = 0; count < QVOIP_MAX_PACKETS_PER_TICK; ++count)
		{
			const s32 result = PrivReceiveFromClient(slot);
			if (result < 0)
				PrivCloseClient(slot);
			if (result <= 0)
				break;
		}
	}
}

// Handles one packet. Returns 1 when more data follows, 0 to stop for this tick, and a negative
// value when the caller has to close the client.
s32 QVoip_Server::PrivReceiveFromClient(s32 aSlot)
{
	QVoip_ServerClient& client = myState->myClients[aSlot];
	QN_Connection* connection = client.myConnection;
	const s32 available = s32(connection->GetByteCount());
	if (available < QVoip_PacketTypes::HEADER_SIZE)
		return 0;
	QVoip_PacketReader reader;
	if (!reader.Init(connection->GetData(), available))
	{
		QC_LOG("QVoip_PacketReader failed, shutting down client %d", aSlot);
		return -1;
	}
	// Nothing is consumed yet, so the partial packet stays in the connection until the rest
	// arrives.
	if (!reader.IsComplete())
		return 0;
	QVoip_PacketWriter reply;
	const s32 result = client.myState == STATE_CONNECTED ? PrivAuthenticate(aSlot, reader, reply) : PrivHandleAdmitted(aSlot, reader, reply);
	if (result < 0)
		return result;
	// A relay that failed to reach this very client has closed it.
	if (client.myConnection != connection)
		return 0;
	connection->ConsumeData(u32(reader.GetPacketSize()));
	if (!reply.IsEmpty())
	{
		const QN_ConnectionStatus status = connection->Send(reply.GetData(), u32(reply.GetLength()));
		// Any status other than QN_CONN_OK ends the client, QN_CONN_NODATA included.
		if (status != QN_CONN_OK)
		{
			QC_LOG(status == QN_CONN_NODATA ? "Got QN_CONN_NODATA" : "Got QN_CONN_BROKEN");
			return -1;
		}
	}
	return reader.IsMoreDataFollowing() ? 1 : 0;
}

// Each refusal returns a negative value while the slot is still only connected, so closing it
// announces no departure to the peers.
s32 QVoip_Server::PrivAuthenticate(s32 aSlot, QVoip_PacketReader& aReader, QVoip_PacketWriter& aReply)
{
	QVoip_ServerClient& client = myState->myClients[aSlot];
	if (aReader.GetType() != QVoip_PacketTypes::C2S_AUTH_REQUEST)
	{
		QC_LOG(": Connection refused because we didn't receive auth request");
		return -1;
	}
	s32 version = 0;
	s32 id = 0;
	aReader.ReadInt32(version);
	aReader.ReadInt32(id);
	if (version != QVoip_PacketTypes::PROTOCOL_VERSION)
	{
		QC_LOG(": Person with incorrect version was denied");
		return -2;
	}
	QVoip_AdmissionId* entry = nullptr;
	for (QVoip_AdmissionId& candidate : myState->myAdmissionIds)
		entry = !entry && candidate.myId == id ? &candidate : entry;
	if (!entry)
	{
		QC_LOG(": Person with incorrect magicID was denied");
		return -2;
	}
	// The second test covers an id that was released while its client stayed connected:
	// GenerateAdmissionId compares only with listed ids and could draw it again.
	bool heldFlag = entry->myUsedFlag;
	for (const QVoip_ServerClient& other : myState->myClients)
		heldFlag = heldFlag || (other.myState == STATE_ADMITTED && other.myMagicId == id);
	if (heldFlag)
	{
		QC_LOG(": Person with already used magicID was denied");
		return -2;
	}
	// The id was issued for one game client: a voice connection from any
	// other address may not take that player's place.
	if (entry->myAddress != client.myConnection->GetName())
	{
		QC_LOG(": Person at %s with a magicID issued for %s was denied", client.myConnection->GetName(), entry->myAddress.c_str());
		return -2;
	}
	// Marked before the reply is written, so the id is spent even if a later step fails.
	entry->myUsedFlag = true;
	if (!aReply.WriteInt32(QVoip_PacketTypes::S2C_WELCOME, aSlot))
		return -1;
	client.myState = STATE_ADMITTED;
	client.myMagicId = id;
	client.myLastAudioTime = 0;
	PrivLeaveGroup(aSlot);
	for (s32 k = 0; k < NUM_CLIENTS; ++k)
	{
		QVoip_ServerClient& other = myState->myClients[k];
		// Everyone starts muted and blocked in both directions, so outside groups no voice passes
		// until the clients send their masks. This also overwrites what peers had set for the
		// slot's previous occupant.
		client.myPeers[k].myMuteFlag = true;
		client.myPeers[k].myTalkBlockFlag = true;
		other.myPeers[aSlot].myMuteFlag = true;
		other.myPeers[aSlot].myTalkBlockFlag = true;
		if (k == aSlot || other.myState != STATE_ADMITTED)
			continue;
		// The newcomer learns of those already present in the same reply as its welcome; they
		// learn of the newcomer from the broadcast below.
		if (!aReply.WriteInt32Byte(QVoip_PacketTypes::S2C_PEER_JOINED, other.myMagicId, u8(k)))
			return -1;
	}
	QVoip_PacketWriter joined;
	if (joined.WriteInt32Byte(QVoip_PacketTypes::S2C_PEER_JOINED, id, u8(aSlot)))
		PrivSendToAdmitted(joined, aSlot);
	return 1;
}

s32 QVoip_Server::PrivHandleAdmitted(s32 aSlot, QVoip_PacketReader& aReader, QVoip_PacketWriter& aReply)
{
	QVoip_ServerClient& client = myState->myClients[aSlot];
	const u8 type = aReader.GetType();
	if (QVoip_PacketTypes::IsAudio(type))
	{
		if (!PrivProcessIncomingAudio(aSlot, aReader))
		{
			QC_LOG("QVoip_PacketReader failed, shutting down client %d", aSlot);
			return -1;
		}
		return aReply.WriteEmpty(QVoip_PacketTypes::S2C_AUDIO_ACK) ? 1 : -1;
	}
	s32 value = 0;
	switch (type)
	{
	case QVoip_PacketTypes::C2S_CLOSE:
		QC_LOG(": C2S_CLOSE - closing client (serverindex: %d)", aSlot);
		return -1;
	case QVoip_PacketTypes::C2S_MUTE_MASK:
		aReader.ReadInt32(value);
		for (s32 k = 0; k < NUM_CLIENTS; ++k)
		{
			client.myPeers[k].myMuteFlag = QVoip_HasBit(value, k);
			// Mirrored into the peer's own record, from which PrivSendToClients tells it who has
			// muted it.
			if (myState->myClients[k].myState == STATE_ADMITTED)
				myState->myClients[k].myPeers[aSlot].myMutedByFlag = QVoip_HasBit(value, k);
		}
		return 1;
	case QVoip_PacketTypes::C2S_GROUP_MASK:
		aReader.ReadInt32(value);
		client.myGroupMask = 0;
		for (s32 k = 0; k < NUM_CLIENTS; ++k)
		{
			client.myPeers[k].myGroupFlag = QVoip_HasBit(value, k);
			// Only peers admitted at this moment enter the mask. A request for 0b0110 with slot 2
			// empty gives 0b0010, and one naming only absent peers gives 0, which means no group
			// limit.
			if (client.myPeers[k].myGroupFlag && myState->myClients[k].myState == STATE_ADMITTED)
				client.myGroupMask |= 1 << k;
		}
		return 1;
	case QVoip_PacketTypes::C2S_TALK_BLOCK_MASK:
		aReader.ReadInt32(value);
		for (s32 k = 0; k < NUM_CLIENTS; ++k)
			client.myPeers[k].myTalkBlockFlag = QVoip_HasBit(value, k);
		return 1;
	case QVoip_PacketTypes::C2S_VOICE_OFF:
	{
		u8 voiceOff = 0;
		aReader.ReadU8(voiceOff);
		// Kept in the client's own entry, where PrivCanHear uses it to cut both its speaking and
		// its listening.
		client.myPeers[aSlot].myVoiceOffFlag = voiceOff != 0;
		return 1;
	}
	case QVoip_PacketTypes::C2S_TALK_END:
		// The next audio starts at each mix's read position.
		for (QVoip_MixGroup& group : myState->myGroups)
			group.myMix.RewindSource(aSlot);
		return 1;
	case QVoip_PacketTypes::C2S_AUDIO_ACK:
		return 1;
	case QVoip_PacketTypes::C2S_TEXT:
	{
		s32 count = 0;
		aReader.ReadInt32(count);
		const u8* text = aReader.Take(count);
		QVoip_PacketWriter relay;
		// A text that cannot be read or written is dropped without closing the sender. The relay
		// goes to the sender too, and may close it when that send fails.
		if (text && relay.WriteText(client.myMagicId, text, count))
			PrivSendToAdmitted(relay, -1);
		return 1;
	}
	default:
		QC_LOG("Invalid packet type, shutting down client %d", aSlot);
		return -1;
	}
}

// Returns false only for a decode error, which closes the client.
bool QVoip_Server::PrivProcessIncomingAudio(s32 aSlot, QVoip_PacketReader& aReader)
{
	QVoip_ServerClient& client = myState->myClients[aSlot];
	if (!aReader.AppendAudio(client.myAudio, client.myAudioLength, QVOIP_AUDIO_BUFFER))
		return true;
	if (!client.myCodec)
	{
		// Without a codec the bytes are discarded, or the buffer would fill up.
		client.myAudioLength = 0;
		return true;
	}
	while (client.myAudioLength > 0)
	{
		QVoip_AudioCodec::DecodeRecord record;
		record.myInput = client.myAudio;
		record.myInputBytes = client.myAudioLength;
		record.myOutput = myState->myDecoded;
		record.myOutputCapacity = QVOIP_PCM_BYTES;
		record.myGain = 1.0f;
		if (!client.myCodec->Decode(record))
		{
			QC_LOG(": CODEC DECODE ERROR!");
			return false;
		}
		std::memmove(client.myAudio, client.myAudio + record.myInputBytesConsumed, size_t(client.myAudioLength - record.myInputBytesConsumed));
		client.myAudioLength -= record.myInputBytesConsumed;
		// No output means that the decoder needs more input, so the remainder waits for the next
		// packet.
		if (record.myOutputBytesProduced == 0)
			break;
		client.myLastAudioTime = QN_WinsockNet::GetMilliseconds();
		client.myPeers[aSlot].myTalkingFlag = !client.myPeers[aSlot].myVoiceOffFlag;
		for (QVoip_MixGroup& group : myState->myGroups)
		{
			// Two bytes make one sample: 640 decoded bytes add 320 samples, or 20 ms.
			if (group.myRefCount > 0 && QVoip_HasBit(group.myKey, aSlot))
				group.myMix.AddSamples(aSlot, myState->myDecoded, record.myOutputBytesProduced / 2);
		}
	}
	return true;
}

// Sends audio kept during silence ahead of the frame that ends it, so that the soft start of a
// word is not cut off.
void QVoip_Server::PrivWritePreRoll(s32 aGroup)
{
	QVoip_MixGroup& group = myState->myGroups[aGroup];
	// Walk back from the newest entry, then write the chosen ones oldest
	// first.
	s32 chosen = 0;
	s32 bytes = 0;
	s32 pcmBytes = 0;
	while (chosen < group.myPreRollKept)
	{
		// Index of the entry chosen steps behind the newest: with 20 written, step 0 is 19 % 16 =
		// 3 and step 4 is 15.
		const QVoip_PreRollEntry& entry = group.myPreRoll[(group.myPreRollWritten - 1 - chosen) % QVOIP_NUM_PREROLL];
		// The byte limit is tested before an entry is taken and cannot be exceeded; the duration
		// limit below is tested afterwards, so the entry that reaches 70 ms is included.
		if (bytes + entry.myByteCount > QVOIP_PREROLL_MAX_BYTES)
			break;
		bytes += entry.myByteCount;
		pcmBytes += entry.myPcmBytes;
		++chosen;
		if (pcmBytes >= QVOIP_PREROLL_PCM_BYTES)
			break;
	}
	for (s32 i = chosen - 1; i >= 0; --i)
	{
		const QVoip_PreRollEntry& entry = group.myPreRoll[(group.myPreRollWritten - 1 - i) % QVOIP_NUM_PREROLL];
		// An entry larger than one audio payload is split over several packets.
		for (s32 at = 0; at < entry.myByteCount; at += QVoip_PacketTypes::MAX_AUDIO_PAYLOAD)
		{
			const s32 left = entry.myByteCount - at;
			if (!group.myOutgoing.WriteAudio(entry.myBytes + at, left < QVoip_PacketTypes::MAX_AUDIO_PAYLOAD ? left : QVoip_PacketTypes::MAX_AUDIO_PAYLOAD))
				return;
		}
	}
}

void QVoip_Server::PrivEncodeGroup(s32 aGroup)
{
	QVoip_MixGroup& group = myState->myGroups[aGroup];
	// Free space in samples: with 384 bytes left over, (16384 - 384) / 2 = 8000. Samples beyond
	// that stay in the ring for a later tick.
	const s32 room = (QVOIP_PCM_BYTES - group.myPcmBytes) / 2;
	const s32 wanted = group.myMix.GetAvailableSamples() < room ? group.myMix.GetAvailableSamples() : room;
	group.myPcmBytes += group.myMix.ReadSamples(wanted, group.myPcm + group.myPcmBytes / 2) * 2;
	// While the group is silent, a buffer of nothing but zeros skips the encoder and the pre-roll.
	if (group.mySilentFlag)
	{
		bool zeroFlag = true;
		for (s32 i = 0; i < group.myPcmBytes / 2 && zeroFlag; ++i)
			zeroFlag = group.myPcm[i] == 0;
		if (zeroFlag)
		{
			group.myPcmBytes = 0;
			return;
		}
	}
	while (group.myPcmBytes > 0)
	{
		u8 encoded[QVOIP_ENCODE_CAPACITY];
		QVoip_AudioCodec::EncodeRecord record;
		record.myInput = group.myPcm;
		record.myInputBytes = group.myPcmBytes;
		record.myOutput = encoded;
		record.myOutputCapacity = QVOIP_ENCODE_CAPACITY;
		record.myGain = 1.0f;
		if (!group.myCodec->Encode(record))
		{
			QC_LOG(": CODEC ERROR!");
			return;
		}
		// Moves the unconsumed samples to the front; when the encoder yields no output, they wait
		// for the next tick's samples.
		std::memmove(group.myPcm, group.myPcm + record.myInputBytesConsumed / 2, size_t(group.myPcmBytes - record.myInputBytesConsumed));
		group.myPcmBytes -= record.myInputBytesConsumed;
		if (record.myOutputBytesProduced == 0)
			return;
		// A peak of 520 is loud while the group is sending (not below 500) but still quiet once it
		// is silent (below 550).
		const s32 threshold = group.mySilentFlag ? QVOIP_SILENT_THRESHOLD : QVOIP_SILENCE_THRESHOLD;
		// One loud frame sets the run back to 0, which ends the silence in the branch below.
		group.mySilentBytes = record.myPeak < threshold ? group.mySilentBytes + u32(record.myInputBytesConsumed) : 0;
		if (group.mySilentBytes < u32(QVOIP_SILENT_BYTES))
		{
			if (group.mySilentFlag)
			{
				// Has to come before the current frame is written, as the listeners play the
				// packets in order.
				PrivWritePreRoll(aGroup);
				group.mySilentFlag = false;
			}
			if (group.myOutgoing.GetFree() < record.myOutputBytesProduced + QVoip_PacketTypes::HEADER_SIZE ||
				!group.myOutgoing.WriteAudio(encoded, record.myOutputBytesProduced))
			{
				QC_LOG(": aPacketWriter is full, can't write bytes to send!");
				return;
			}
		}
		else if (!group.mySilentFlag)
		{
			// Two seconds of quiet have passed: the listeners get one end marker, and later quiet
			// frames go to the pre-roll instead.
			group.mySilentFlag = true;
			if (!group.myOutgoing.WriteEmpty(QVoip_PacketTypes::S2C_TALK_END))
				QC_LOG(": aPacketWriter is full, can't write bytes to send!");
		}
		else
		{
			// Overwrites the oldest entry once all 16 are in use.
			QVoip_PreRollEntry& entry = group.myPreRoll[group.myPreRollWritten % QVOIP_NUM_PREROLL];
			std::memcpy(entry.myBytes, encoded, size_t(record.myOutputBytesProduced));
			entry.myByteCount = record.myOutputBytesProduced;
			entry.myPcmBytes = record.myInputBytesConsumed;
			++group.myPreRollWritten;
			group.myPreRollKept = group.myPreRollKept < QVOIP_NUM_PREROLL ? group.myPreRollKept + 1 : QVOIP_NUM_PREROLL;
		}
	}
}

// Having nothing to send counts as success. A failure is only reported; closing the client is left
// to the caller.
bool QVoip_Server::PrivSend(s32 aSlot, const QVoip_PacketWriter& aWriter)
{
	QVoip_ServerClient& client = myState->myClients[aSlot];
	if (aWriter.IsEmpty() || !client.myConnection)
		return true;
	if (client.myConnection->Send(aWriter.GetData(), u32(aWriter.GetLength())) != QN_CONN_OK)
	{
		QC_LOG(": Closing client (index: %d) because send failed", aSlot);
		return false;
	}
	return true;
}

// Closing a peer here broadcasts its departure through this same function. The recursion ends
// because PrivCloseClient frees the slot before it sends.
void QVoip_Server::PrivSendToAdmitted(const QVoip_PacketWriter& aWriter, s32 anExceptSlot)
{
	for (s32 k = 0; k < NUM_CLIENTS; ++k)
	{
		if (k != anExceptSlot && myState->myClients[k].myState == STATE_ADMITTED && !PrivSend(k, aWriter))
			PrivCloseClient(k);
	}
}

void QVoip_Server::PrivSendToClients()
{
	const u32 now = QN_WinsockNet::GetMilliseconds();
	s32 talking = 0;
	for (s32 k = 0; k < NUM_CLIENTS; ++k)
		talking |= myState->myClients[k].myPeers[k].myTalkingFlag ? (1 << k) : 0;
	for (s32 slot = 0; slot < NUM_CLIENTS; ++slot)
	{
		QVoip_ServerClient& client = myState->myClients[slot];
		if (client.myState != STATE_ADMITTED)
			continue;
		// Status goes out once a second, or every half second while the client's group has packets
		// to send.
		u32 interval = 1000;
		bool sentFlag = true;
		if (client.myMixGroup >= 0 && !myState->myGroups[client.myMixGroup].myOutgoing.IsEmpty())
		{
			interval = 500;
			sentFlag = PrivSend(slot, myState->myGroups[client.myMixGroup].myOutgoing);
		}
		if (sentFlag && now - client.myLastStatusTime >= interval)
		{
			client.myLastStatusTime = now;
			s32 mutedBy = 0;
			for (s32 k = 0; k < NUM_CLIENTS; ++k)
				mutedBy |= client.myPeers[k].myMutedByFlag ? (1 << k) : 0;
			QVoip_PacketWriter status;
			// Reports only talkers this client may hear: hear mask 0b0110 with talking 0b0011
			// gives 0b0010.
			sentFlag = status.WriteTwoInt32(QVoip_PacketTypes::S2C_TALK_STATUS, client.myHearMask & talking, mutedBy) && PrivSend(slot, status);
		}
		if (!sentFlag)
			PrivCloseClient(slot);
	}
	for (const QVoip_HostData& record : myState->myHostData)
	{
		QVoip_PacketWriter data;
		if (data.WriteCounted(QVoip_PacketTypes::S2C_DATA, record.myBytes, record.myLength))
			PrivSendToAdmitted(data, -1);
	}
	// Cleared whether or not anyone was admitted, so a client that joins later does not get old
	// records.
	myState->myHostData.clear();
}

// Does nothing for a free slot, so it may be called for any slot.
void QVoip_Server::PrivCloseClient(s32 aSlot)
{
	QVoip_ServerClient& client = myState->myClients[aSlot];
	if (client.myState != STATE_CONNECTED && client.myState != STATE_ADMITTED)
		return;
	QVoip_PacketWriter close;
	// The result is ignored, since the connection is being closed anyway.
	if (client.myConnection && close.WriteEmpty(QVoip_PacketTypes::S2C_CLOSE))
		client.myConnection->Send(close.GetData(), u32(close.GetLength()));
	// Saved now because the state and the id are overwritten before or during the steps below.
	const bool admittedFlag = client.myState == STATE_ADMITTED;
	const s32 magicId = client.myMagicId;
	// Free the slot first: a failed send to a peer below closes that peer,
	// never this one again.
	client.myState = STATE_FREE;
	if (admittedFlag)
	{
		QVoip_PacketWriter left;
		if (left.WriteInt32Byte(QVoip_PacketTypes::S2C_PEER_LEFT, magicId, u8(aSlot)))
			PrivSendToAdmitted(left, aSlot);
	}
	for (QVoip_MixGroup& group : myState->myGroups)
	{
		if (myState->myCodecsFlag)
			group.myMix.ResetSource(aSlot);
	}
	// PrivResetClient leaves myMixGroup untouched, so the group's reference has to be given up
	// here.
	PrivLeaveGroup(aSlot);
	PrivResetClient(aSlot);
}

// Returns the slot to its free state but keeps the codec, which belongs to the slot and not to the
// connection.
void QVoip_Server::PrivResetClient(s32 aSlot)
{
	QVoip_ServerClient& client = myState->myClients[aSlot];
	QN_Connection::CloseAndDelete(client.myConnection);
	client.myState = STATE_FREE;
	client.myMagicId = -1;
	client.myGroupMask = 0;
	client.myHearMask = 0;
	client.myLastAudioTime = 0;
	client.myLastStatusTime = QN_WinsockNet::GetMilliseconds();
	client.myAudioLength = 0;
	for (QVoip_PeerFlags& peer : client.myPeers)
		peer = QVoip_PeerFlags();
}

void QVoip_Server::PrivCloseAllClients()
{
	for (s32 slot = 0; slot < NUM_CLIENTS; ++slot)
		PrivCloseClient(slot);
}
