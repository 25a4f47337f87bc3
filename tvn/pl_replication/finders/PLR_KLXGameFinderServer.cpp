/*
 * Reports the hosted match to the online service through the shared QVH_TrackableServer instance.
 * The first Update creates that registration, hands over the startup data and map list, and
 * returns. Later calls send the full description, refresh or clear the live view and then run the
 * registration's own update. For the live view, PrivGatherLive reads the running game into a plain
 * LiveInput and BuildLiveView packs that into bytes, so the packing can be tested without a game.
 * The provider and map list should be set between Create and the first Update, as the startup data
 * is sent once.
 */
#include "PLR_KLXGameFinderServer.h"

#include "PLCO_MissionMetaInfo.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLCO_Map.h"
#include "PLCO_UnitType.h"
#include "PLG_Game.h"
#include "PLG_Unit.h"
#include "PLG_UnitContainer.h"
#include "TVNG_CommandPoint.h"
#include "TVNG_CommandPointContainer.h"
#include "QC_Debug.h"
#include "QI_Time.h"
#include "QN_WinsockNet.h"
#include "QVH_OnlineSettings.h"
#include "QVH_TrackableServer.h"
#include "TVNG_GameMode.h"
#include "TVNO_GameSetup.h"
#include "TVNO_IGameInfo.h"
#include "TVNO_MapList.h"
#include "TVNR_Handshake.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cstring>

PLR_KLXGameFinderServer* PLR_KLXGameFinderServer::Create(bool aTextFlag, const char* aText, u16 aPort, u32 aConfiguredNumber)
{
	QC_LOG("PLR_KLXGameFinderServer::Create()");
	PLR_KLXGameFinderServer* server = new PLR_KLXGameFinderServer(aTextFlag, aText, aConfiguredNumber);
	if (!server->Init(aPort))
	{
		delete server;
		return nullptr;
	}
	return server;
}

// A null text becomes an empty one, because a std::string must not be built from a null pointer.
PLR_KLXGameFinderServer::PLR_KLXGameFinderServer(bool aTextFlag, const char* aText, u32 aConfiguredNumber)
	: myTextFlag(aTextFlag), myText(aText ? aText : ""), myConfiguredNumber(aConfiguredNumber)
{
}

PLR_KLXGameFinderServer::~PLR_KLXGameFinderServer()
{
	QC_LOG("PLR_KLXGameFinderServer::~PLR_KLXGameFinderServer()");
	// The registration is a shared instance rather than a member, so it has to be torn down
	// explicitly here.
	QVH_TrackableServer::Destroy();
}

// Just the port and the own address are settled here. Registration waits for the first Update,
// when the caller has had the chance to set the provider.
bool PLR_KLXGameFinderServer::Init(u16 aPort)
{
	QC_LOG("PLR_KLXGameFinderServer::Init()");
	myPort = aPort;
	sockaddr_in local = {};
	if (!PLR_GameFinder::GetLocalAddress(aPort, local))
		return false;
	char text[INET_ADDRSTRLEN] = {};
	inet_ntop(AF_INET, &local.sin_addr, text, sizeof(text));
	myHostAddress = text;
	return true;
}

u8 PLR_KLXGameFinderServer::CoordinateByte(f32 aCoordinate)
{
	// The range is checked before the cast, as converting an out-of-range float to u8 is
	// undefined. 768 gives 127.5 and so 127; -10 gives 0 and 2000 gives 255. One step is about 6
	// metres.
	f32 scaled = aCoordinate / 1536.0f * 255.0f;
	return scaled <= 0.0f ? 0 : scaled >= 255.0f ? 255 : u8(scaled);
}

std::vector<u8> PLR_KLXGameFinderServer::BuildLiveView(const LiveInput& anInput)
{
	std::vector<u8> bytes;
	f32 a = anInput.myTeamValues[0];
	f32 b = anInput.myTeamValues[1];
	// The divisor is at least 1, so two teams without points give 0 instead of a division by zero.
	// Values 3 and 1 give 765 / 4 = 191.25, stored as 191.
	f32 domination = a * 255.0f / std::max(a + b, 1.0f);
	bytes.push_back(domination <= 0.0f ? 0 : domination >= 255.0f ? 255 : u8(domination));
	size_t points = std::min<size_t>(anInput.myPoints.size(), 128);
	bytes.push_back(u8(points));
	for (size_t i = 0; i < points; ++i)
	{
		const LivePoint& point = anInput.myPoints[i];
		// The low bit of the coordinate is given up for the flag. At 768, 768 a point of the first
		// team becomes 127, 126, and one of the second team 127, 127. An unowned point keeps z as
		// it is, so z's low bit means something just when x's low bit is set.
		u8 x = u8((CoordinateByte(point.myX) & 0xFE) | (point.myOwnerTeam != 0 ? 1 : 0));
		u8 z = CoordinateByte(point.myZ);
		if (point.myOwnerTeam == 1)
			z &= 0xFE;
		else if (point.myOwnerTeam == 2)
			z |= 1;
		bytes.push_back(x);
		bytes.push_back(z);
	}
	// Without free spectating the view ends here, without even zero counts for the teams.
	if (!anInput.myFreeSpectatingFlag)
		return bytes;
	// A unit takes two bytes and there are two teams, hence the 4. The limit is computed once,
	// before any unit is written, so both teams get the same. Three points use 8 bytes and leave
	// (481 - 8) / 4 = 118 units per team; the full 128 points use 258 bytes and leave 55. Even
	// with the two count bytes the view stays below ourMaxLiveBytes.
	s32 room = (481 - s32(bytes.size())) / 4;
	size_t limit = size_t(std::max(0, std::min(128, room)));
	for (const std::vector<LiveUnit>& team : anInput.myUnits)
	{
		size_t count = std::min(limit, team.size());
		bytes.push_back(u8(count));
		for (size_t i = 0; i < count; ++i)
		{
			const LiveUnit& unit = team[i];
			// The tiny lower bound avoids a division by zero for a unit without a maximum; 1
			// health then counts as far above full.
			f32 health = unit.myHealth / std::max(unit.myMaxHealth, 0.00001f);
			u8 x = u8((CoordinateByte(unit.myX) & 0xFE) | (health > 0.5f ? 1 : 0));
			// Together the two low bits (x, z) tell health bands apart: below 0.5 is 0, 1; exactly
			// 0.5 is 0, 0; above that and below 0.75 is 1, 0; from 0.75 on is 1, 1.
			u8 z = u8((CoordinateByte(unit.myZ) & 0xFE) | (health >= 0.5f && health < 0.75f ? 0 : 1));
			bytes.push_back(x);
			bytes.push_back(z);
		}
	}
	return bytes;
}

void PLR_KLXGameFinderServer::PrivModeFlags(const PLR_GameFinder::Response& aResponse, bool someFlagsOut[3]) const
{
	static const char* const modes[3] = {"Domination", "Assault", "TugOfWar"};
	for (s32 i = 0; i < 3; ++i)
		someFlagsOut[i] = false;
	if (!myMapList)
		return;
	for (u64 key : aResponse.myMapCycle)
	{
		// The key is split the way BuildResponse joined it, low half first. A map that is not
		// found, or has no game mode, leaves the flags as they are.
		const PLCO_MissionMetaInfo* map = myMapList->FindMapByHash(u32(key), u32(key >> 32));
		for (s32 i = 0; map && map->GetGameMode() && i < 3; ++i)
			someFlagsOut[i] = someFlagsOut[i] || std::strcmp(map->GetGameMode(), modes[i]) == 0;
	}
}

bool PLR_KLXGameFinderServer::PrivGatherLive(LiveInput& anInputOut)
{
	PLG_Game* game = dynamic_cast<PLG_Game*>(myProvider);
	// On false, Update clears the published view instead of leaving the last one standing.
	if (!game || !game->GetGameMode() || !game->GetSettings().myAllowSpectatingFlag)
		return false;
	anInputOut.myTeamValues[0] = f32(game->GetGameMode()->GetTeamCommandPoints(0));
	anInputOut.myTeamValues[1] = f32(game->GetGameMode()->GetTeamCommandPoints(1));
	anInputOut.myFreeSpectatingFlag = game->GetSettings().myAllowFreeSpectatingFlag;
	if (const TVNG_CommandPointContainer* points = TVNG_CommandPointContainer::GetCurrent())
	{
		for (s32 i = 0; i < points->GetCount(); ++i)
		{
			const TVNG_CommandPoint* point = points->GetCommandPoint(i);
			if (!point || !point->IsActive())
				continue;
			LivePoint live;
			live.myX = point->GetPosition().x;
			live.myZ = point->GetPosition().z;
			// Any team number other than 1 or 2 is shown as unowned.
			live.myOwnerTeam = point->GetTeam() == 1 || point->GetTeam() == 2 ? point->GetTeam() : 0;
			anInputOut.myPoints.push_back(live);
		}
	}
	const PLCO_Map* map = PLCO_Map::GetInstance();
	const PLG_UnitContainer& units = game->GetUnits();
	// The flag is part of the loop condition, so no unit is read when free spectating is off.
	for (u32 id = 0; anInputOut.myFreeSpectatingFlag && id < PLG_UnitContainer::MAX_UNITS; ++id)
	{
		const PLG_Unit* unit = units.GetUnit(u16(id));
		if (!unit || unit->GetTeam() < 1 || unit->GetTeam() > 2 || !unit->GetPosition())
			continue;
		const QC_Vector3f& position = *unit->GetPosition();
		// Without a map there is no rectangle to test against, and the unit is kept.
		if (map && !map->IsInsidePlayableArea(position.x, position.z))
			continue;
		LiveUnit live;
		live.myX = position.x;
		live.myZ = position.z;
		live.myHealth = f32(unit->GetHealth());
		live.myMaxHealth = unit->GetType() ? f32(unit->GetType()->GetHealth()) : 0.0f;
		// Teams 1 and 2 go to lists 0 and 1; the team check above keeps the index in range.
		anInputOut.myUnits[unit->GetTeam() - 1].push_back(live);
	}
	return true;
}

bool PLR_KLXGameFinderServer::Update()
{
	PLR_GameFinder::Response response;
	BuildResponse(response);
	u8 matchSettingsByte = 0;
	// The provider is asked a second time because the Response does not carry the settings byte.
	TVNO_IGameInfo::GameInfo info;
	if (myProvider && myProvider->GetGameInfo(info))
		matchSettingsByte = info.mySettingsByte;
	bool modeFlags[3];
	PrivModeFlags(response, modeFlags);
	if (!myStartedFlag)
	{
		(void)QVH_TrackableServer::Create();
		QVH_TrackableServer* registration = QVH_TrackableServer::GetInstance();
		registration->SetServerKey(QVH_OnlineSettings::Get().myServerKeyText.GetText());
		registration->StartPingHandler();
		myStartedFlag = true;
		// Taken once, at registration. Later descriptions repeat this value even if the match
		// settings change.
		mySettingsFlag = (response.mySettingsValue & 1) != 0;
		QVH_ServerStartupVariables variables;
		variables.myServerName.Assign(response.myServerName.c_str());
		variables.myMapHash = response.myMapKey;
		variables.myGameVersion = TVNR_Handshake::ourBuildNumber;
		variables.myHostWord = TVNR_Handshake::ourProtocolVersion;
		// The player limit has the low five bits, so it must stay below 32 to arrive unchanged.
		variables.myFlagsWord = u16((response.myMaxPlayers & 31) | (response.myPasswordFlag ? QVH_ServerStartupVariables::PASSWORD_BIT : 0)
			| (mySettingsFlag ? QVH_ServerStartupVariables::RANKED_BIT : 0) | (myAnnouncerFlag ? QVH_ServerStartupVariables::DEDICATED_BIT : 0));
		variables.myGamePort = myPort;
		variables.myCommunicationPort = registration->GetPingPort();
		variables.myZeroValue = 0;
		variables.myHostText.Assign(myTextFlag ? myText.c_str() : "");
		variables.myServerType = u8(response.myState);
		variables.myFirstHostValue = u32(response.myModId);
		variables.mySecondHostValue = myConfiguredNumber;
		variables.myHostByte = matchSettingsByte;
		variables.myDominationFlag = modeFlags[0];
		variables.myAssaultFlag = modeFlags[1];
		variables.myTugOfWarFlag = modeFlags[2];
		registration->ServerStarted(variables);
		registration->SetPingData(nullptr, 0);
		std::vector<QVH_TrackableServer::MapEntry> maps;
		for (u64 key : response.myMapCycle)
		{
			const PLCO_MissionMetaInfo* map = myMapList ? myMapList->FindMapByHash(u32(key), u32(key >> 32)) : nullptr;
			const char* file = map && map->GetMapFile() ? map->GetMapFile() : "";
			// The file name is widened character by character. A map missing from the list keeps
			// its key and gets an empty name.
			maps.push_back({key, std::u16string(file, file + std::strlen(file))});
		}
		registration->SetMapList(maps);
		return true;
	}
	QVH_TrackableServer* registration = QVH_TrackableServer::GetInstance();

	QVH_TrackableServerFullInfo full;
	full.myServerName.Assign(response.myServerName.c_str());
	full.myFlags = u8((mySettingsFlag ? QVH_TrackableServerFullInfo::FLAG_RANKED : 0)
		| (myAnnouncerFlag ? QVH_TrackableServerFullInfo::FLAG_DEDICATED : 0)
		| (matchSettingsByte ? QVH_TrackableServerFullInfo::FLAG_RANK_BALANCED : 0)
		| (modeFlags[0] ? QVH_TrackableServerFullInfo::FLAG_DOMINATION : 0) | (modeFlags[1] ? QVH_TrackableServerFullInfo::FLAG_ASSAULT : 0)
		| (modeFlags[2] ? QVH_TrackableServerFullInfo::FLAG_TUG_OF_WAR : 0));
	full.myServerType = u8(response.myState);
	full.myMapHash = response.myMapKey;
	PLG_Game* game = dynamic_cast<PLG_Game*>(myProvider);
	full.myGameTime = game ? QI_Time::ourCurrentTime.load() : 0.0f;
	u32 spectators = 0;
	for (const PLR_GameFinder::Player& player : response.myPlayers)
		spectators += player.mySpectatorFlag ? 1 : 0;
	// Five bits each for players, maximum and spectators, then the password in bit 15. Two players
	// of 10, one spectating, with a password: 2 + 320 + 1024 + 32768 = 34114.
	full.myCountsWord = u16((response.myNumPlayers & 31) | ((response.myMaxPlayers & 31) << 5) | ((spectators & 31) << 10)
		| (response.myPasswordFlag ? 1u << 15 : 0u));
	full.myGameVersion = TVNR_Handshake::ourBuildNumber;
	full.myHostWord = TVNR_Handshake::ourProtocolVersion;
	full.myGamePort = myPort;
	full.myCommunicationPort = registration->GetPingPort();
	full.myModId = u32(myProvider ? myProvider->PickWinner(0, 0) : 0);
	full.myThirdServerWord = myConfiguredNumber;
	u32 count = 0;
	for (const PLR_GameFinder::Player& player : response.myPlayers)
	{
		if (count >= QVH_TrackableServerFullInfo::MAX_PLAYER_RECORDS || count >= full.GetPlayerCount())
			break;
		s32 score = s32(player.myScore);
		full.myPlayers[count].myProfileId = u32(player.myProfileId);
		// The score is read as signed first, so a negative total becomes 0 rather than a huge
		// number; 60000 becomes 50000.
		full.myPlayers[count].myScore = u32(std::clamp(score, 0, 50000));
		++count;
	}
	registration->UpdateServerInfo(full);

	LiveInput live;
	if (PrivGatherLive(live))
	{
		u32 now = QN_WinsockNet::GetMilliseconds();
		// The inputs are gathered on each update after registration, but packed and published just
		// when the interval has passed. The cleared flag makes a view that comes back go out at
		// once.
		if (!myLiveTimeFlag || now - myLiveTime >= ourLiveViewMilliseconds)
		{
			std::vector<u8> bytes = BuildLiveView(live);
			registration->SetPingData(bytes.data(), u32(std::min<size_t>(bytes.size(), ourMaxLiveBytes)));
			myLiveTime = now;
			myLiveTimeFlag = true;
		}
	}
	else
	{
		registration->SetPingData(nullptr, 0);
		myLiveTimeFlag = false;
	}
	return registration->Update();
}
