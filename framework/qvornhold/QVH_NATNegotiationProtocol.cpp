/*
 * Turns the negotiation messages into fields and back, converts endpoints to and from socket
 * addresses, finds packet borders in a byte stream and hands out request ids. The readers chain
 * their reads so that the first failure stops the rest, and the writers put out the same fields in
 * the same order. Addresses and ports stay in network byte order throughout; only the text output
 * swaps the port.
 */
#include "QVH_NATNegotiationProtocol.h"

#include "QC_Debug.h"
#include "QN_Packet.h"
#include "QN_ReadMessage.h"
#include "QN_WriteMessage.h"

#include <arpa/inet.h>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <netinet/in.h>

namespace
{
	std::atomic<u32> ourFactoryRequestId{0};
	std::atomic<u32> ourRelayingRequestId{0};

	u32 PrivTake(std::atomic<u32>& aCounter)
	{
		// The step is at least 1, so two takes in a row differ; the sum wraps at 32 bits. The
		// first take returns 0 whatever the step.
		u32 step = u32(std::rand() % 32768) + 1;
		return aCounter.fetch_add(step);
	}

	bool ReadEndpoint(QN_ReadMessage& aMessage, QVH_NATNegotiationProtocol::Endpoint& anEndpointOut)
	{
		return aMessage.ReadUInt(anEndpointOut.myAddress) && aMessage.ReadUShort(anEndpointOut.myPort);
	}

	void WriteEndpoint(QN_WriteMessage& aMessage, const QVH_NATNegotiationProtocol::Endpoint& anEndpoint)
	{
		aMessage.WriteUInt(anEndpoint.myAddress);
		aMessage.WriteUShort(anEndpoint.myPort);
	}

	bool ReadFlag(QN_ReadMessage& aMessage, bool& aFlagOut)
	{
		u8 value = 0;
		if (!aMessage.ReadUChar(value))
			return false;
		aFlagOut = value != 0;
		return true;
	}
}

void QVH_NATNegotiationProtocol::Endpoint::Print(const char* aLabel) const
{
	const u8* bytes = reinterpret_cast<const u8*>(&myAddress);
	QC_LOG("%s Address: %d.%d.%d.%d:%d", aLabel, bytes[0], bytes[1], bytes[2], bytes[3], ntohs(myPort));
}

void QVH_NATNegotiationProtocol::Endpoint::Format(char (&aText)[32]) const
{
	const u8* bytes = reinterpret_cast<const u8*>(&myAddress);
	std::snprintf(aText, sizeof(aText), "%d.%d.%d.%d:%d", bytes[0], bytes[1], bytes[2], bytes[3], ntohs(myPort));
}

void QVH_NATNegotiationProtocol::Endpoint::ToSocketAddress(sockaddr_in& anAddressOut) const
{
	anAddressOut = sockaddr_in();
	anAddressOut.sin_family = AF_INET;
	anAddressOut.sin_addr.s_addr = myAddress;
	anAddressOut.sin_port = myPort;
}

QVH_NATNegotiationProtocol::Endpoint QVH_NATNegotiationProtocol::Endpoint::FromSocketAddress(const sockaddr_in& anAddress)
{
	Endpoint endpoint;
	endpoint.myAddress = anAddress.sin_addr.s_addr;
	endpoint.myPort = anAddress.sin_port;
	return endpoint;
}

bool QVH_NATNegotiationProtocol::MediatingToClientConnect::Read(QN_ReadMessage& aMessage)
{
	u32 unused = 0;
	// The last value is ignored but must be present, or the read fails. After a failure the fields
	// read so far keep their new values, so the struct is not to be used.
	return aMessage.ReadUInt(myRequestId) && aMessage.ReadUInt(myProfileId) && aMessage.ReadUInt(mySessionCookie)
		&& ReadEndpoint(aMessage, myPrivate) && ReadEndpoint(aMessage, myPublic) && ReadFlag(aMessage, myRelayingFlag)
		&& aMessage.ReadUInt(unused);
}

bool QVH_NATNegotiationProtocol::MediatingToClientResponseConnect::Read(QN_ReadMessage& aMessage)
{
	if (!aMessage.ReadUInt(myRequestId) || !aMessage.ReadUInt(myProfileId) || !aMessage.ReadUChar(myStatus))
		return false;
	// Any status but 1 means the short form: the cookie, endpoints and flag are not in the stream
	// and keep the values they had. Write makes the same choice, and the two must stay in step.
	if (myStatus == STATUS_ACCEPTED
		&& (!aMessage.ReadUInt(mySessionCookie) || !ReadEndpoint(aMessage, myPrivate) || !ReadEndpoint(aMessage, myPublic)
			|| !ReadFlag(aMessage, myRelayingFlag)))
		return false;
	u32 unused = 0;
	return aMessage.ReadUInt(unused);
}

void QVH_NATNegotiationProtocol::MediatingToClientResponseConnect::Write(QN_WriteMessage& aMessage) const
{
	aMessage.WriteDelimiter(CONNECT_RESPONSE);
	aMessage.WriteUInt(myRequestId);
	aMessage.WriteUInt(myProfileId);
	aMessage.WriteUChar(myStatus);
	if (myStatus == STATUS_ACCEPTED)
	{
		aMessage.WriteUInt(mySessionCookie);
		WriteEndpoint(aMessage, myPrivate);
		WriteEndpoint(aMessage, myPublic);
		aMessage.WriteUChar(myRelayingFlag ? 1 : 0);
	}
	aMessage.WriteUInt(0);
}

void QVH_NATNegotiationProtocol::WriteConnectRequest(QN_WriteMessage& aMessage, u32 aRequestId, u32 aPeerId,
	const Endpoint& aPrivate, const Endpoint& aPublic, bool aRelayingFlag)
{
	aMessage.WriteDelimiter(CONNECT_REQUEST);
	aMessage.WriteUInt(aRequestId);
	aMessage.WriteUInt(aPeerId);
	WriteEndpoint(aMessage, aPrivate);
	WriteEndpoint(aMessage, aPublic);
	aMessage.WriteUChar(aRelayingFlag ? 1 : 0);
	aMessage.WriteUInt(0);
}

u32 QVH_NATNegotiationProtocol::CompletePacketSize(const u8* aData, u32 aCount)
{
	if (aCount < QN_Packet::HEADER_SIZE)
		return 0;
	// The low bits of the first two bytes, low byte first, hold the length without the header.
	// Bytes 2C 01 mean 300 if the mask keeps those bits, so the packet is complete once 300 +
	// HEADER_SIZE bytes are there; one byte fewer gives 0.
	u32 size = (u32(aData[0] | (aData[1] << 8)) & QN_Packet::LENGTH_MASK) + QN_Packet::HEADER_SIZE;
	return size <= aCount ? size : 0;
}

u32 QVH_NATNegotiationProtocol::TakeFactoryRequestId()
{
	return PrivTake(ourFactoryRequestId);
}

u32 QVH_NATNegotiationProtocol::PeekFactoryRequestId()
{
	return ourFactoryRequestId.load();
}

u32 QVH_NATNegotiationProtocol::TakeRelayingRequestId()
{
	return PrivTake(ourRelayingRequestId);
}
