// The host's side of finding matches: builds the Response of the running
// match from its provider (the game's TVNO_IGameInfo) and, for the LAN,
// broadcasts it once a second as the discovery datagram (PLR_GameFinder.h)
// to the broadcast address of every interface that has one. Main thread
// only.
#pragma once

#include "PLR_GameFinder.h"

#include <netinet/in.h>
#include <string>
#include <vector>

class TVNO_IGameInfo;

class PLR_GameFinderServer
{
public:
	virtual ~PLR_GameFinderServer() {}
	[[nodiscard]] virtual bool Update() = 0;

	// Fills aResponse from the provider; an empty response without one.
	void BuildResponse(PLR_GameFinder::Response& aResponse);
	// Fields 4 to 15 of the discovery datagram.
	static void WriteResponse(const PLR_GameFinder::Response& aResponse, QN_WriteMessage& aMessage);
	// The announcement state 0..4 from the provider's four state queries.
	static u32 GetState(TVNO_IGameInfo& aProvider);

	TVNO_IGameInfo* myProvider = nullptr;
	u16 myPort = 0;
	std::string myHostAddress;
};

class PLR_LANGameFinderServer : public PLR_GameFinderServer
{
public:
	// Constructs and Inits; null when Init fails.
	static PLR_LANGameFinderServer* Create(u16 aPort);
	~PLR_LANGameFinderServer() override;

	[[nodiscard]] bool Init(u16 aPort);
	// Broadcasts no more often than once a second (network milliseconds);
	// always true.
	bool Update() override;
	// Where the datagram goes: by default every interface's broadcast
	// address (getifaddrs), else 255.255.255.255, on port 47999.
	void SetDestinations(const std::vector<sockaddr_in>& someDestinations) { myDestinations = someDestinations; }
	const std::vector<sockaddr_in>& GetDestinations() const { return myDestinations; }

private:
	QN_UdpSocket* mySocket = nullptr;
	u32 myLastBroadcast = 0;
	bool myBroadcastFlag = false;
	std::vector<sockaddr_in> myDestinations;
};
