// Announces a hosted match through the online service instead of the LAN
// broadcast: it fills the records of the online-service client's hosting
// registration (QVH_TrackableServer): once
// the startup variables and the map list, then on every update the full
// server description, and every ten seconds the live view that the
// registration's ping responder hands to browsers.
//
// The configured number is the host's peer id: the profile id a joining
// player reaches this host by through NAT negotiation, 0 when players join
// by address. It goes into the startup variables' second host value and
// the full description's third further server word, which the server list
// hands to the join.
//
// Live view bytes (positions are world x and z in metres as
// truncate(c / 1536 * 255); the lowest bit of each coordinate byte is then a
// flag):
//
//   0        domination: truncate(A * 255 / max(A + B, 1))
//   1        n, the command points that follow
//   2..2n+1  per point: x (low bit: owned), z (low bit: 0 first team,
//            1 second team, unchanged when not owned)
//   next     only with free spectating: for the first, then the second
//            team a count c and c pairs (x, z) of its units; x's low bit:
//            health fraction h > 0.5; z's low bit: 0 when 0.5 <= h < 0.75,
//            else 1. The limit per team is min(128, (481 - bytes so far) / 4).
//
// Main thread; the live view goes to the responder under its lock.
#pragma once

#include "PLR_GameFinderServer.h"

#include <string>
#include <vector>

class TVNO_MapList;

class PLR_KLXGameFinderServer : public PLR_GameFinderServer
{
public:
	struct LivePoint
	{
		f32 myX = 0.0f;
		f32 myZ = 0.0f;
		s32 myOwnerTeam = 0; // 0 none, 1 first team, 2 second team
	};
	struct LiveUnit
	{
		f32 myX = 0.0f;
		f32 myZ = 0.0f;
		f32 myHealth = 0.0f;
		f32 myMaxHealth = 0.0f;
	};
	// What the live view is made of; the units are those inside the map's
	// playable rectangle, in unit-table order.
	struct LiveInput
	{
		f32 myTeamValues[2] = {0.0f, 0.0f};
		std::vector<LivePoint> myPoints;
		bool myFreeSpectatingFlag = false;
		std::vector<LiveUnit> myUnits[2];
	};

	static constexpr u32 ourLiveViewMilliseconds = 10000;
	// The live view handed to the ping answerer is cut here.
	static constexpr u32 ourMaxLiveBytes = 512;

	// Constructs and Inits; null when no own address is found.
	static PLR_KLXGameFinderServer* Create(bool aTextFlag, const char* aText, u16 aPort, u32 aConfiguredNumber);
	~PLR_KLXGameFinderServer() override;

	[[nodiscard]] bool Init(u16 aPort);
	// True, or after registration the registration's own update.
	bool Update() override;

	static std::vector<u8> BuildLiveView(const LiveInput& anInput);
	static u8 CoordinateByte(f32 aCoordinate);

	// The map list the map-cycle keys are looked up in (set by the host play
	// mode; null: no names, no game modes).
	TVNO_MapList* myMapList = nullptr;
	bool myAnnouncerFlag = false;

private:
	PLR_KLXGameFinderServer(bool aTextFlag, const char* aText, u32 aConfiguredNumber);
	// The live view's inputs from the running match; false when the view is
	// to be empty (no match, no units, no spectating or no game mode).
	bool PrivGatherLive(LiveInput& anInputOut);
	void PrivModeFlags(const PLR_GameFinder::Response& aResponse, bool someFlagsOut[3]) const;

	bool myStartedFlag = false;
	bool myTextFlag;
	std::string myText;
	bool mySettingsFlag = false;
	u32 myConfiguredNumber;
	bool myLiveTimeFlag = false;
	u32 myLiveTime = 0;
};
