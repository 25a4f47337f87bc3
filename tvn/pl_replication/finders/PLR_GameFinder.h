// Finding matches: a host announces its match, a browser collects the
// announcements. On a LAN the host broadcasts one datagram a second to port
// 47999 (PLR_LANGameFinderServer) and the browse screen listens on that port
// (PLR_LANGameFinder). Both sides describe a match with Response.
//
// LAN discovery datagram: one QN_WriteMessage of capacity 1364 sent as one
// UDP datagram (packet framing, type tags and compression as the message
// writer gives them):
//
//   #      type            field
//   1-3    US, US, US      version block 34, 126, 1
//   4      delimiter       0
//   5      wstr            server name, its first 64 characters
//   6      U6              map key (first hash word in the low half)
//   7      str             host address text "a.b.c.d"
//   8      US              game port
//   9      UC              number of players
//   10     UC              maximum players
//   11     UC              password flag (0 or 1)
//   12     FL              game-mode value
//   13     IN              mod id
//   14     UC              count n of the player entries (at most 16)
//   15     n x {wstr, UC, UI}  per human player: name, team, score
//
// A datagram that is cut short, has another version block or a count beyond
// 16 or beyond its bytes never reaches the browser's client. Main thread
// only.
#pragma once

#include "QC_Types.h"

#include <string>
#include <vector>

class QN_ReadMessage;
class QN_UdpSocket;
class QN_WriteMessage;
struct sockaddr_in;

class PLR_GameFinder
{
public:
	static constexpr u16 ourDiscoveryPort = 47999;
	static constexpr u32 ourMaxPlayers = 16;
	static constexpr u32 ourServerNameChars = 64;

	struct Player
	{
		std::u16string myName; // up to 24 characters
		u8 myTeam = 0;
		u32 myScore = 0;
		// Known on the host only.
		s32 myPlayerType = 0;
		u8 mySpectatorFlag = 0;
		s32 myProfileId = 0;
		s32 myRank = 0;
		s32 myClanId = 0;
		s32 myClanRank = 0;
	};

	// One match as a browser sees it.
	struct Response
	{
		std::vector<Player> myPlayers; // at most 16, in slot order
		std::u16string myServerName;
		std::string myHostAddress;
		u64 myMapKey = 0;
		u32 myBuild = 34;
		u16 myProtocol = 126;
		u16 myMinor = 1;
		u16 myPort = 0;
		u16 mySettingsValue = 0;
		u32 myState = 0; // 0..4
		u8 myPasswordFlag = 0;
		u8 myNumPlayers = 0;
		u8 myMaxPlayers = 0;
		f32 myGameModeValue = 0.0f;
		u32 myReceiveTime = 0; // milliseconds, set by the browser
		s32 myModId = 0;
		std::vector<u64> myMapCycle; // ascending
	};

	// Told of every match found; false stops the finder's Update.
	class Client
	{
	public:
		virtual ~Client() {}
		virtual bool TakeResponse(const Response& aResponse) = 0;
	};

	explicit PLR_GameFinder(Client* aClient) : myClient(aClient) {}
	virtual ~PLR_GameFinder() {}
	virtual bool IsReady() { return true; }
	[[nodiscard]] virtual bool Update() = 0;

	// The version block (TVNR_Handshake::CheckVersion).
	[[nodiscard]] static bool CheckVersion(QN_ReadMessage& aMessage);
	// Fields 5 to 15 of the datagram; false for a value that does not read
	// or a player count beyond 16.
	[[nodiscard]] static bool ReadResponse(QN_ReadMessage& aMessage, Response& aResponseOut);

	// An IPv4 address of this computer with aPort (network order in the
	// result); false when none is found.
	static bool GetLocalAddress(u16 aPort, sockaddr_in& anAddressOut);
	// A dotted address or host name; INADDR_NONE (0xFFFFFFFF) on failure.
	// Network byte order.
	static u32 ResolveAddress(const char* aName);
	static bool MakeAddress(const char* aName, u16 aPort, sockaddr_in& anAddressOut);

protected:
	Client* myClient;
};

class PLR_LANGameFinder : public PLR_GameFinder
{
public:
	// Constructs and Inits (binding aPort, 0 for any); null when Init fails.
	static PLR_LANGameFinder* Create(Client* aClient, u16 aPort = ourDiscoveryPort);
	explicit PLR_LANGameFinder(Client* aClient);
	~PLR_LANGameFinder() override;

	[[nodiscard]] bool Init(u16 aPort);
	// Handles at most one datagram.
	[[nodiscard]] bool Update() override;
	// The work on one received datagram; false when the client said stop.
	[[nodiscard]] bool HandleDatagram(const u8* someBytes, u32 aCount);
	u16 GetBoundPort() const;

private:
	QN_UdpSocket* mySocket = nullptr;
};
