/*
 * Gathers what a browser needs to know about the hosted match and sends it out on the LAN. Init
 * has to succeed before Update may run, because it creates the socket and fills the destination
 * list. Update then reads the provider into a fresh Response, puts the version block and the
 * response into one message and sends that message to the destinations in turn. The response
 * building and the state query sit in the base class, so another kind of announcer can share them.
 */
#include "PLR_GameFinderServer.h"

#include "PLCO_PlayerInfoTable.h"
#include "PLG_Game.h"
#include "PLG_Player.h"
#include "PLG_PlayerContainer.h"
#include "QC_Debug.h"
#include "QC_Str.h"
#include "QN_FakeUdpStream.h"
#include "QN_UdpSocket.h"
#include "QN_WinsockNet.h"
#include "QN_WriteMessage.h"
#include "TVNO_GameSetup.h"
#include "TVNO_IGameInfo.h"
#include "TVNR_Handshake.h"

#include <algorithm>
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>

// The first query that answers true decides, so the order is a priority. A provider that is both a
// clan match and in FPM mode reports 4, not 2.
u32 PLR_GameFinderServer::GetState(TVNO_IGameInfo& aProvider)
{
	if (aProvider.HasFixedParticipants())
		return 3;
	if (aProvider.IsClanMatch())
		return 4;
	if (aProvider.IsFPMMode())
		return 2;
	if (aProvider.IsMatchMode())
		return 1;
	return 0;
}

void PLR_GameFinderServer::BuildResponse(PLR_GameFinder::Response& aResponse)
{
	// Starting from a default response keeps players and maps of an earlier call out of a reused
	// object. Address and port are filled before the provider is asked, so they are present even
	// when it is null or gives no info.
	aResponse = PLR_GameFinder::Response();
	aResponse.myHostAddress = myHostAddress;
	aResponse.myPort = myPort;
	if (!myProvider)
		return;
	TVNO_IGameInfo::GameInfo info;
	if (!myProvider->GetGameInfo(info))
		return;
	PLG_Game* game = dynamic_cast<PLG_Game*>(myProvider);
	if (const PLCO_PlayerInfoTable* table = info.myPlayerTable)
	{
		for (u32 slot = 0; slot < PLCO_PlayerInfoTable::ourNumPlayers; ++slot)
		{
			// Slots that are not ready are skipped, so an index into myPlayers is not a slot
			// number.
			const PLCO_PlayerInfo& record = table->myPlayers[slot];
			if (!record.myReadyFlag)
				continue;
			PLR_GameFinder::Player player;
			player.myName = record.myName;
			// The score comes from the running game's player object. With a provider that is no
			// PLG_Game, or an empty slot, it is 0.
			const PLG_Player* object = game ? game->GetPlayers().GetSlot(slot) : nullptr;
			player.myScore = object ? u32(object->myTotalScore) : 0;
			player.myTeam = u8(record.myTeam);
			player.mySpectatorFlag = record.mySpectatorFlag;
			player.myPlayerType = record.myPlayerType;
			player.myProfileId = record.myProfileId;
			player.myRank = record.myRankIndex;
			player.myClanId = record.myParticipantId;
			player.myClanRank = record.myIdentityFlag;
			aResponse.myPlayers.push_back(player);
		}
		if (table->myGameSetup)
		{
			// Just the presence of a password is passed on, judged by its first character.
			aResponse.myPasswordFlag = table->myGameSetup->myJoinPassword[0] != 0 ? 1 : 0;
			aResponse.myModId = table->myGameSetup->myModId;
		}
	}
	// This counts all ready slots, whatever their player type, so it can exceed the number of
	// entries WriteResponse puts in the datagram.
	aResponse.myNumPlayers = u8(aResponse.myPlayers.size());
	for (const TVNO_IGameInfo::MapId& map : info.myMapCycle)
	{
		// The high word is widened before the shift, since shifting a 32-bit value by 32 is
		// undefined. Low 7 and high 9 give 0x0000000900000007.
		u64 key = u64(map.myLow) | (u64(map.myHigh) << 32);
		// Inserting at the upper bound keeps the list ascending and keeps duplicates: 5, 2, 5
		// becomes 2, 5, 5.
		aResponse.myMapCycle.insert(std::upper_bound(aResponse.myMapCycle.begin(), aResponse.myMapCycle.end(), key), key);
	}
	aResponse.myServerName = info.myServerName;
	aResponse.myMaxPlayers = info.myMaxPlayers;
	aResponse.myMapKey = u64(info.myMapId.myLow) | (u64(info.myMapId.myHigh) << 32);
	aResponse.myGameModeValue = info.myGameModeValue;
	aResponse.mySettingsValue = u16(info.mySettingsValues[1]);
	aResponse.myState = GetState(*myProvider);
}

void PLR_GameFinderServer::WriteResponse(const PLR_GameFinder::Response& aResponse, QN_WriteMessage& aMessage)
{
	aMessage.WriteDelimiter(0);
	std::u16string name = aResponse.myServerName.substr(0, PLR_GameFinder::ourServerNameChars);
	aMessage.WriteLocString(QC_Str<char16_t, 0>(name.c_str()));
	aMessage.WriteUInt64(aResponse.myMapKey);
	aMessage.WriteString(aResponse.myHostAddress.c_str());
	aMessage.WriteUShort(aResponse.myPort);
	aMessage.WriteUChar(aResponse.myNumPlayers);
	aMessage.WriteUChar(aResponse.myMaxPlayers);
	aMessage.WriteUChar(aResponse.myPasswordFlag ? 1 : 0);
	aMessage.WriteFloat(aResponse.myGameModeValue);
	aMessage.WriteInt(aResponse.myModId);
	u8 count = 0;
	// The count goes out ahead of the entries, so it is worked out in a pass of its own. Both
	// loops must use the same filter, player type 0, or the reader would misjudge where the
	// entries end. With 20 such players the count stops at 16.
	for (const PLR_GameFinder::Player& player : aResponse.myPlayers)
		count += player.myPlayerType == 0 && count < PLR_GameFinder::ourMaxPlayers ? 1 : 0;
	aMessage.WriteUChar(count);
	u8 written = 0;
	for (const PLR_GameFinder::Player& player : aResponse.myPlayers)
	{
		if (player.myPlayerType != 0 || written == count)
			continue;
		aMessage.WriteLocString(QC_Str<char16_t, 0>(player.myName.c_str()));
		aMessage.WriteUChar(player.myTeam);
		aMessage.WriteUInt(player.myScore);
		++written;
	}
}

PLR_LANGameFinderServer* PLR_LANGameFinderServer::Create(u16 aPort)
{
	PLR_LANGameFinderServer* server = new PLR_LANGameFinderServer();
	if (!server->Init(aPort))
	{
		delete server;
		return nullptr;
	}
	return server;
}

PLR_LANGameFinderServer::~PLR_LANGameFinderServer()
{
	delete mySocket;
}

bool PLR_LANGameFinderServer::Init(u16 aPort)
{
	myPort = aPort;
	sockaddr_in local = {};
	if (!PLR_GameFinder::GetLocalAddress(aPort, local))
		return false;
	char text[INET_ADDRSTRLEN] = {};
	inet_ntop(AF_INET, &local.sin_addr, text, sizeof(text));
	myHostAddress = text;
	mySocket = QN_UdpSocket::Create(true);
	if (!mySocket)
		return false;
	if (!mySocket->Bind(0))
		QC_LOG("Could not bind udp socket (%d)", QN_WinsockNet::GetLastError());
	// Each interface's own broadcast address: 255.255.255.255 leaves by the
	// default route only.
	ifaddrs* interfaces = nullptr;
	if (getifaddrs(&interfaces) == 0)
	{
		for (ifaddrs* entry = interfaces; entry; entry = entry->ifa_next)
		{
			// An entry may have no address at all, and the broadcast address is meaningful just
			// when IFF_BROADCAST is set, so the flag is tested too.
			if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET || !(entry->ifa_flags & IFF_BROADCAST)
				|| !(entry->ifa_flags & IFF_UP) || !entry->ifa_broadaddr)
				continue;
			// The address is copied because freeifaddrs releases the list it points into.
			sockaddr_in destination = *reinterpret_cast<sockaddr_in*>(entry->ifa_broadaddr);
			destination.sin_port = htons(PLR_GameFinder::ourDiscoveryPort);
			myDestinations.push_back(destination);
		}
		freeifaddrs(interfaces);
	}
	// Reached when the interface list could not be read or no interface qualified.
	if (myDestinations.empty())
	{
		sockaddr_in destination = {};
		QN_UdpSocket::MakeDivizizarAddress(destination, PLR_GameFinder::ourDiscoveryPort);
		myDestinations.push_back(destination);
	}
	return true;
}

bool PLR_LANGameFinderServer::Update()
{
	u32 now = QN_WinsockNet::GetMilliseconds();
	// The flag lets the first call send at once. Unsigned subtraction survives the wrap of the
	// counter: last 4294967000 and now 800 differ by 1096, so a broadcast is due.
	if (myBroadcastFlag && now - myLastBroadcast <= 1000)
		return true;
	myBroadcastFlag = true;
	// The time is noted before sending, so a failed send also waits for the next interval.
	myLastBroadcast = now;
	PLR_GameFinder::Response response;
	BuildResponse(response);
	QN_WriteMessage message(TVNR_Handshake::ourClientPacketCapacity);
	TVNR_Handshake::WriteVersionBlock(message);
	WriteResponse(response, message);
	// A failed send is logged and the remaining destinations still get their copy.
	for (const sockaddr_in& destination : myDestinations)
	{
		mySocket->SetDefaultDestination(destination);
		QN_FakeUdpStream stream(mySocket);
		if (message.SendMe(stream, false) != QN_CONN_OK)
			QC_ERROR("could not broadcast game info.");
	}
	return true;
}
