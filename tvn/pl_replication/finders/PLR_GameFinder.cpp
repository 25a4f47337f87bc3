/*
 * Reads the replies of game servers, turns host names into IPv4 addresses and collects replies
 * from a UDP socket on the local network. Create returns a LAN finder only once its socket is
 * bound; after that Update takes one datagram per call and passes it to HandleDatagram. The
 * version, the delimiter and the response are read in that order, since each read continues where
 * the last one ended. A datagram that fails a check is dropped and still returns true, so one bad
 * sender doesn't end the caller's reading.
 */
#include "PLR_GameFinder.h"

#include "QC_Debug.h"
#include "QC_Str.h"
#include "QI_Time.h"
#include "QN_DNSCache.h"
#include "QN_ReadMessage.h"
#include "QN_UdpSocket.h"
#include "TVNR_Handshake.h"

#include <arpa/inet.h>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

bool PLR_GameFinder::CheckVersion(QN_ReadMessage& aMessage)
{
	return TVNR_Handshake::CheckVersion(aMessage);
}

// Fields are read in the order they have in the message, and the first failed read ends it.
// Everything goes into a local Response, so aResponseOut is unchanged unless the whole message was
// good.
bool PLR_GameFinder::ReadResponse(QN_ReadMessage& aMessage, Response& aResponseOut)
{
	Response response;
	QC_Str<char16_t, 0> name;
	QC_Str<char, 0> address;
	u8 count = 0;
	if (!(aMessage.ReadLocString(name) && aMessage.ReadUInt64(response.myMapKey) && aMessage.ReadString(address)
			&& aMessage.ReadUShort(response.myPort) && aMessage.ReadUChar(response.myNumPlayers)
			&& aMessage.ReadUChar(response.myMaxPlayers) && aMessage.ReadUChar(response.myPasswordFlag)
			&& aMessage.ReadFloat(response.myGameModeValue) && aMessage.ReadInt(response.myModId)
			&& aMessage.ReadUChar(count)))
		return false;
	// The browser keeps 16 player entries: a count beyond that is refused,
	// and one beyond the bytes fails at the first entry that is not there.
	if (count > ourMaxPlayers)
		return false;
	response.myServerName = name.GetText();
	response.myHostAddress = address.GetText();
	for (u32 i = 0; i < count; ++i)
	{
		Player player;
		QC_Str<char16_t, 0> playerName;
		if (!(aMessage.ReadLocString(playerName) && aMessage.ReadUChar(player.myTeam) && aMessage.ReadUInt(player.myScore)))
			return false;
		player.myName = playerName.GetText();
		// Cut only after the whole name was read, so the team and score behind it are still found
		// in place.
		if (player.myName.size() > 24)
			player.myName.resize(24);
		response.myPlayers.push_back(player);
	}
	aResponseOut = response;
	return true;
}

u32 PLR_GameFinder::ResolveAddress(const char* aName)
{
	if (!aName || !*aName)
		return INADDR_NONE;
	in_addr address = {};
	if (inet_pton(AF_INET, aName, &address) == 1)
		return address.s_addr;
	if (QN_DNSCache* cache = QN_DNSCache::GetInstance())
	{
		const QN_DNSEntry* entry = cache->Lookup(aName);
		return entry && entry->myAddress != 0 ? entry->myAddress : INADDR_NONE;
	}
	return QN_DNSCache::ResolveName(aName);
}

// aPort is in host byte order. On failure anAddressOut is left untouched.
bool PLR_GameFinder::MakeAddress(const char* aName, u16 aPort, sockaddr_in& anAddressOut)
{
	u32 address = ResolveAddress(aName);
	if (address == INADDR_NONE)
		return false;
	std::memset(&anAddressOut, 0, sizeof(anAddressOut));
	anAddressOut.sin_family = AF_INET;
	anAddressOut.sin_addr.s_addr = address;
	anAddressOut.sin_port = htons(aPort);
	return true;
}

bool PLR_GameFinder::GetLocalAddress(u16 aPort, sockaddr_in& anAddressOut)
{
	char hostName[256] = {};
	if (gethostname(hostName, sizeof(hostName) - 1) == 0 && MakeAddress(hostName, aPort, anAddressOut)
		&& (ntohl(anAddressOut.sin_addr.s_addr) >> 24) != 127)
		return true;
	// The interface the routing table would use for the Internet: a
	// connected datagram socket sends nothing.
	int probe = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
	if (probe < 0)
		return false;
	sockaddr_in target = {};
	target.sin_family = AF_INET;
	target.sin_port = htons(29999);
	target.sin_addr.s_addr = htonl(0xC0000201u); // 192.0.2.1, a documentation address
	sockaddr_in local = {};
	socklen_t size = sizeof(local);
	bool foundFlag = connect(probe, reinterpret_cast<sockaddr*>(&target), sizeof(target)) == 0
		&& getsockname(probe, reinterpret_cast<sockaddr*>(&local), &size) == 0 && local.sin_addr.s_addr != 0;
	close(probe);
	if (!foundFlag)
	{
		// No route at all: this computer is reachable on loopback only.
		local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	}
	// getsockname also filled in the probe's own temporary port, so the port is replaced by the
	// caller's.
	local.sin_family = AF_INET;
	local.sin_port = htons(aPort);
	anAddressOut = local;
	return true;
}

PLR_LANGameFinder* PLR_LANGameFinder::Create(Client* aClient, u16 aPort)
{
	PLR_LANGameFinder* finder = new PLR_LANGameFinder(aClient);
	// Init can fail with the socket already created; the destructor frees it, and deleting a null
	// mySocket is harmless.
	if (!finder->Init(aPort))
	{
		delete finder;
		return nullptr;
	}
	return finder;
}

PLR_LANGameFinder::PLR_LANGameFinder(Client* aClient) : PLR_GameFinder(aClient)
{
}

PLR_LANGameFinder::~PLR_LANGameFinder()
{
	delete mySocket;
}

bool PLR_LANGameFinder::Init(u16 aPort)
{
	mySocket = QN_UdpSocket::Create(false);
	if (!mySocket)
	{
		QC_LOG("Failed to create socket");
		return false;
	}
	if (!mySocket->Bind(aPort))
	{
		QC_LOG("Failed to bind %d", aPort);
		return false;
	}
	return true;
}

// Asks the socket itself, so it also gives the real port when Init was called with 0. Returns 0 on
// failure.
u16 PLR_LANGameFinder::GetBoundPort() const
{
	sockaddr_in address = {};
	socklen_t size = sizeof(address);
	if (!mySocket || getsockname(mySocket->GetSocket(), reinterpret_cast<sockaddr*>(&address), &size) != 0)
		return 0;
	return ntohs(address.sin_port);
}

bool PLR_LANGameFinder::Update()
{
	u8 buffer[4096];
	sockaddr_in sender = {};
	s32 received = -1;
	if (!mySocket->RecvBuffer(sender, buffer, sizeof(buffer), received))
		return false;
	// Too short to be a response, but true lets the caller go on to the next datagram. The test
	// also keeps a negative count from the cast below, where -1 would become 4294967295.
	if (received <= 8)
		return true;
	return HandleDatagram(buffer, u32(received));
}

bool PLR_LANGameFinder::HandleDatagram(const u8* someBytes, u32 aCount)
{
	QN_ReadMessage message(TVNR_Handshake::ourClientReadCapacity);
	if (message.BuildMe(someBytes, aCount) == 0)
	{
		QC_LOG("Could not build message. Ignoring.");
		return true;
	}
	if (!CheckVersion(message))
	{
		QC_LOG("Version check failed. Ignoring message. ");
		return true;
	}
	u16 delimiter = 0;
	if (!message.ReadDelimiter(delimiter))
	{
		QC_LOG("Failed to read delimiter.");
		return true;
	}
	if (delimiter != 0)
		return true;
	Response response;
	if (!ReadResponse(message, response))
	{
		QC_LOG("Received bogus message");
		return true;
	}
	// Times 1000: a clock value of 12.5 is stored as 12500.
	response.myReceiveTime = u32(QI_Time::ourCurrentTime.load() * 1000.0f);
	// Without a client the response is dropped and reading goes on; with one, its answer becomes
	// the result of Update.
	return !myClient || myClient->TakeResponse(response);
}
