// libFuzzer target: any bytes as what a remote player's connection delivers
// to the host's client object in a running harbor match (packets, type tags,
// compression, then every command of the protocol with the host's checks
// and the game's own). The host must never crash, never act for another
// player's units and never leak; a client whose parse fails is dropped and
// a new one joins, as the host connection factory does. Every input plays
// in a match of its own (the mission and its unit types are shared). Built
// only with -DTVN_FUZZ=ON (make fuzz).
#include "FuzzFiles.h"
#include "FuzzReplication.h"

#include "PLCO_DemoHarborMission.h"
#include "PLCO_GlobalUnitValues.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLCO_RecordingPlayer.h"
#include "PLCO_TeamPair.h"
#include "PLCO_UnitTypeSet.h"
#include "PLG_Game.h"
#include "PLG_PlayerContainer.h"
#include "PLG_ShooterKinds.h"
#include "PLG_Unit.h"
#include "PLG_UnitContainer.h"
#include "PLR_Client.h"
#include "QI_Time.h"
#include "QN_ReadMessage.h"
#include "TVNR_ClientFactory.h"

#include <memory>
#include <string>
#include <vector>

namespace
{
	constexpr u8 ourRemoteSlot = 2;

	// What every match shares, made once per process: the harbor mission
	// and its unit types.
	struct Harbor
	{
		Harbor()
		{
			if (!myHarbor.Load())
				__builtin_trap();
			PLG_RegisterShooterKinds();
			myGlobals.reset(PLCO_GlobalUnitValues::Create(myHarbor.myMission.GetAgentTypesFile()));
			myTypes = PLCO_UnitTypeSet::Create(&myHarbor.myMission, nullptr, myGlobals.get(), true);
			if (!myTypes)
				__builtin_trap();
			myFolder = myHarbor.myFolder.Path() + "/data";
			FuzzRemoveAtExit(myHarbor.myFolder.Path());
		}

		// The mission's player table as its load fills it, before a match's
		// players write their records into it.
		void ResetPlayerTable()
		{
			PLCO_MissionInfo& mission = myHarbor.myMission;
			(void)mission.GetPlayerTable().LoadPlayers(
				Ice::GetMember(mission.GetSinglePlayerMissionStats(), "myPlayers", Ice::FAIL_LOG), mission.GetMapData(), false);
			if (!mission.GetPlayerTable().AssignDefaultRoles(TVNO_RoleManager::GetInstance()))
				__builtin_trap();
		}

		PLCO_DemoHarborMission myHarbor;
		std::unique_ptr<PLCO_GlobalUnitValues> myGlobals;
		PLCO_UnitTypeSet* myTypes = nullptr;
		// The copy of the demo data, which the game reads from.
		std::string myFolder;
	};

	// The match of one input: slot 0 (team 1) owns rifles and a transport,
	// the remote player in slot 2 (team 2) owns rifles. Each input gets a
	// new one, so that what an input did (units moved or lost, players
	// dropped, orders queued) does not reach the next and a finding plays
	// again from its input alone.
	struct Match
	{
		explicit Match(Harbor& aHarbor)
			: myHarbor(aHarbor.myHarbor)
			, myTypes(aHarbor.myTypes)
		{
			QI_Time::ourCurrentTime = 10.0f;
			QI_Time::ourElapsedTime = 0.25f;
			aHarbor.ResetPlayerTable();
			PLG_Game::Setup setup;
			setup.myMission = &myHarbor.myMission;
			setup.myUnitTypes = myTypes;
			myGame.reset(PLG_Game::Create(setup));
			if (!myGame || !myGame->CreateGameMode())
				__builtin_trap();
			mySettings.myBanFileName = "/nonexistent/banlist.txt";
			myFactory = std::make_unique<TVNR_ClientFactory>(&myHarbor.myMission.GetPlayerTable(), nullptr, &mySettings);
			myFactory->myGame = myGame.get();
			myOwner = std::make_unique<PLCO_RecordingPlayer>(myHarbor.myMission.GetPlayerTable(), 0, myTeams, -1.0f);
			if (!myGame->AddPlayer(myOwner.get()) || !myGame->PlayerHaveFinishedLoading(myOwner.get()) || !myGame->PlayerJoinTeam(myOwner.get(), 1, true, false))
				__builtin_trap();
			for (const char* type : {"pierRifles", "tideRunner"})
				myOthers.push_back(MakeUnit(type, 0, 300.0f + 20.0f * f32(myOthers.size())));
			Join();
			(void)MakeUnit("duneRifles", ourRemoteSlot, 500.0f);
		}
		~Match()
		{
			// The remote player and the factory's released ones leave the
			// game before it goes; the owner's player object after it.
			myClient.reset();
			myFactory.reset();
			myGame.reset();
		}

		u16 MakeUnit(const char* aType, u32 aSlot, f32 anX)
		{
			PLG_Unit::CreateArgs args;
			args.myOwner = myGame->GetPlayers().GetSlot(aSlot);
			args.myType = myTypes->GetUnitTypeByName(aType);
			args.myPosition.Set(anX, 0.0f, 300.0f);
			PLG_Unit* unit = args.myType ? myGame->GetUnits().CreateUnit(args) : nullptr;
			if (!unit)
				__builtin_trap();
			return unit->GetUnitId();
		}

		// A new remote player in slot 2, as after a handshake.
		void Join()
		{
			myClient = std::make_unique<PLR_Client>(u"Fuzz", ourRemoteSlot, 1, nullptr, -1, myFactory.get());
			if (!myClient->CreatePlayer(myGame.get()))
				__builtin_trap();
			(void)myGame->PlayerHaveFinishedLoading(myClient->GetPlayer());
			(void)myGame->PlayerJoinTeam(myClient->GetPlayer(), 2, true, false);
		}

		// What the host factory does with a client whose parse failed.
		void Drop()
		{
			if (PLCO_IPlayer* player = myClient->GetPlayer())
				myGame->GetPlayers().RemovePlayer(player, false, "network error");
			(void)myGame->GetPlayers().CheckPlayerStatus();
			myClient.reset();
			myFactory->ReleaseOrphans(myGame.get());
			Join();
		}

		PLCO_DemoHarborMission& myHarbor;
		PLCO_UnitTypeSet* myTypes;
		PLCO_TeamPair myTeams;
		std::unique_ptr<PLG_Game> myGame;
		TVNR_HostSettings mySettings;
		std::unique_ptr<TVNR_ClientFactory> myFactory;
		std::unique_ptr<PLCO_RecordingPlayer> myOwner;
		std::unique_ptr<PLR_Client> myClient;
		std::vector<u16> myOthers;
	};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	// The harbor loads from a copy of the demo data in a folder of its own,
	// which is the working folder while an input plays.
	Harbor& harbor = FuzzMakeOnce<Harbor>();
	const FuzzWorkingFolder working(harbor.myFolder.c_str());
	if (!working.IsChanged())
		__builtin_trap();
	Match match(harbor);
	std::vector<s32> orders;
	for (u16 unit : match.myOthers)
		orders.push_back(match.myGame->GetUnits().GetUnit(unit)->GetOrderQueue().Count());

	QN_ReadMessage message(PLR_Client::ourMessageSize);
	const bool builtFlag = message.BuildMe(aData, u32(aSize)) > 0;
	if (builtFlag && !match.myClient->Parse(match.myGame.get(), message))
		match.Drop();
	if (!match.myClient->GetPlayer())
		match.Drop();
	match.myClient->GetMessage().Clear();

	// Another player's units keep their owner and their orders.
	for (size_t i = 0; i < match.myOthers.size(); ++i)
	{
		const PLG_Unit* unit = match.myGame->GetUnits().GetUnit(match.myOthers[i]);
		if (!unit || !unit->IsOwnedBy(match.myOwner.get()) || unit->GetOrderQueue().Count() != orders[i])
			__builtin_trap();
	}
	// Released player objects do not pile up.
	match.myFactory->ReleaseOrphans(match.myGame.get());
	if (match.myFactory->GetNumOrphans() > 1)
		__builtin_trap();
	return 0;
}
