/*
 * Looks up one server through the server tracker, by id or by name, and keeps the first match.
 * Each search clears the old result, registers as a listener and then sends its request. The
 * answers come back through the two Receive methods, and extended ones also refresh the game time
 * and radar.
 */
#include "TVNVORN_ServerLookup.h"

#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QVH_ServerTracker.h"
#include "QVH_TrackableServerFullInfo.h"

#include <arpa/inet.h>

TVNVORN_ServerLookup::~TVNVORN_ServerLookup()
{
	// The tracker must not keep a pointer to a destroyed listener.
	Stop();
}

bool TVNVORN_ServerLookup::PrivStart()
{
	mySearchingFlag = false;
	myFoundFlag = false;
	myFound = ServerInfo();
	myGameTime = -1.0f;
	myAnswerCount = 0;
	myRadar.clear();
	QVH_ServerTracker* tracker = QVH_ServerTracker::GetInstance();
	if (!tracker)
	{
		QC_LOG("No server tracker: server %u cannot be looked up", unsigned(myServerId));
		return false;
	}
	// Each time: the tracker is made anew at every login (it takes a
	// listener once).
	tracker->AddListener(this);
	mySearchingFlag = true;
	return true;
}

bool TVNVORN_ServerLookup::FindById(u32 aServerId)
{
	myServerId = aServerId;
	myName.clear();
	myByNameFlag = false;
	if (!PrivStart())
		return false;
	QVH_ServerTracker::GetInstance()->GetServerIdentifiedBy(aServerId);
	return true;
}

bool TVNVORN_ServerLookup::FindByName(const char16_t* aName)
{
	myName = aName ? aName : u"";
	// For a name search this holds the name's hash, which is only the request key; PrivIsSearched
	// compares the full name, so a colliding hash is not accepted.
	myServerId = QC_HashWideString(myName.c_str());
	myByNameFlag = true;
	if (!PrivStart())
		return false;
	const u32 key = myServerId;
	QVH_ServerTracker::GetInstance()->GetServersIdentifiedBy(&key, 1);
	return true;
}

void TVNVORN_ServerLookup::Stop()
{
	mySearchingFlag = false;
	if (QVH_ServerTracker* tracker = QVH_ServerTracker::GetInstance())
		tracker->RemoveListener(this);
}

bool TVNVORN_ServerLookup::PrivIsSearched(u32 aServerId, const char16_t* aName) const
{
	// Once a server is found, later matches cannot replace it.
	if (!mySearchingFlag || myFoundFlag)
		return false;
	return myByNameFlag ? myName == (aName ? aName : u"") : aServerId == myServerId;
}

bool TVNVORN_ServerLookup::ReceiveMatchingServer(const ServerInfo& aServer)
{
	if (PrivIsSearched(aServer.myServerId, aServer.myServerName.GetText()))
	{
		myFound = aServer;
		myFoundFlag = true;
	}
	return true;
}

bool TVNVORN_ServerLookup::ReceiveExtendedGameInfo(const QVH_TrackableServerFullInfo& anInfo, const u8* aRadarBytes,
	u32 aByteCount)
{
	if (PrivIsSearched(anInfo.myServerId, anInfo.myServerName.GetText()))
	{
		myFound.SetFromFullInfo(anInfo);
		myFoundFlag = true;
	}
	else if (myFoundFlag && anInfo.myServerId == myFound.myServerId)
	{
		// The ping from the earlier answer outlives the refresh.
		const u32 ping = myFound.myPing;
		myFound.SetFromFullInfo(anInfo);
		myFound.myPing = ping;
	}
	// Also true for the answer that has just found the server, so that one counts as 1.
	if (myFoundFlag && anInfo.myServerId == myFound.myServerId)
	{
		myGameTime = anInfo.myGameTime;
		// Null bytes form an empty range, which clears the previous radar whatever aByteCount
		// says.
		myRadar.assign(aRadarBytes, aRadarBytes ? aRadarBytes + aByteCount : aRadarBytes);
		++myAnswerCount;
	}
	return true;
}

std::string TVNVORN_ServerLookup::GetAddressText(const ServerInfo& aServer)
{
	in_addr address{};
	// inet_ntop reads s_addr in network byte order, so myAddress must already be in it.
	address.s_addr = aServer.myAddress;
	char text[INET_ADDRSTRLEN] = {};
	return ::inet_ntop(AF_INET, &address, text, sizeof(text)) ? std::string(text) : std::string();
}
