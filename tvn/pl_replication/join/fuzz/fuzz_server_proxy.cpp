// libFuzzer target: any bytes as what the host's connection delivers to a
// joining client's server proxy after the approval (packets, type tags,
// compression, then every host message with the client's checks), parsed
// into a player view. The unit types are the harbor mission's, as a joined
// client has them once its mission has loaded: a unit creation names one of
// them or fails. The view's unit table holds the units the host created
// (below 256) and every unit from 256 on, so that the creations reach the
// view and every unit event reaches it with or without one. The client
// must never crash nor leak; a failed message ends the connection. Built
// only with -DTVN_FUZZ=ON (make fuzz).
#include "FuzzFiles.h"
#include "FuzzReplication.h"

#include "PLCO_DemoHarborMission.h"
#include "PLCO_GlobalUnitValues.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLCO_RecordingPlayer.h"
#include "PLCO_TeamPair.h"
#include "PLCO_UnitTypeSet.h"
#include "PLR_Game.h"
#include "PLR_Server.h"
#include "QI_Time.h"
#include "QN_ReadMessage.h"
#include "QN_WriteMessage.h"
#include "TVNO_GameSetup.h"

#include <memory>

namespace
{
	// The harbor mission and its unit types, made once per process; the
	// server proxy only reads them.
	struct Harbor
	{
		Harbor()
		{
			if (!myHarbor.Load())
				__builtin_trap();
			myGlobals.reset(PLCO_GlobalUnitValues::Create(myHarbor.myMission.GetAgentTypesFile()));
			myTypes = myGlobals ? PLCO_UnitTypeSet::Create(&myHarbor.myMission, nullptr, myGlobals.get(), true) : nullptr;
			if (!myTypes || myTypes->GetCount() == 0)
				__builtin_trap();
			FuzzRemoveAtExit(myHarbor.myFolder.Path());
		}

		PLCO_DemoHarborMission myHarbor;
		std::unique_ptr<PLCO_GlobalUnitValues> myGlobals;
		PLCO_UnitTypeSet* myTypes = nullptr;
	};

	class Client : public PLR_Server::IClient
	{
	public:
		bool ReceiveGame(PLR_Game* aGame, u8 aClientId, const char* aMapName, const char16_t* aMissionName, TVNO_GameSetup&) override
		{
			if (!aGame || aClientId != 3 || !aMapName || !aMissionName || !PLR_Server::IsConfinedFileName(aMapName))
				__builtin_trap();
			return true;
		}
		bool ReceiveMotd(const char16_t* aText) override { return aText != nullptr; }
	};

	// The view's unit table: units below 256 exist once the host created
	// them, as in a joined client's view; the others always, so that every
	// unit event reaches the view without a creation first.
	class Player : public PLCO_RecordingPlayer
	{
	public:
		using PLCO_RecordingPlayer::PLCO_RecordingPlayer;

		bool UnitCreate(u32 aKey, u8 anOwner, s32 aTeam, u16 aUnit, s32 aType, f32 aX, f32 aY, f32 aZ, f32 aHeading, s32 aHealth,
			s32 aFireBehaviour, f32 anExperience, u8 aShooters, s32 aSquad, s32 aFortification, u8 aDirectFireSlot,
			bool aReplacementFlag, s32 aSpawnSource) override
		{
			if (aUnit >= PLR_Server::ourMaxUnits)
				__builtin_trap();
			myCreatedFlags[aUnit] = true;
			return PLCO_RecordingPlayer::UnitCreate(aKey, anOwner, aTeam, aUnit, aType, aX, aY, aZ, aHeading, aHealth, aFireBehaviour,
				anExperience, aShooters, aSquad, aFortification, aDirectFireSlot, aReplacementFlag, aSpawnSource);
		}
		bool UnitDestroy(u16 aUnit, u16 aKiller, u32 anExperience, f32 aX, f32 aY, f32 aZ, f32 aForce) override
		{
			if (aUnit < PLR_Server::ourMaxUnits)
				myCreatedFlags[aUnit] = false;
			return PLCO_RecordingPlayer::UnitDestroy(aUnit, aKiller, anExperience, aX, aY, aZ, aForce);
		}

		bool myCreatedFlags[PLR_Server::ourMaxUnits] = {};
	};

	class View : public PLR_Server::IView
	{
	public:
		explicit View(const Player& aPlayer) : myPlayer(aPlayer) {}

		bool UnitExists(u16 aUnit) const override
		{
			return aUnit < PLR_Server::ourMaxUnits && (aUnit >= 256 || myPlayer.myCreatedFlags[aUnit]);
		}
		bool UnitHasMover(u16) const override { return true; }
		bool UnitHasShooter(u16) const override { return true; }
		bool TakeSnapRequest(u16 aUnit) override { return aUnit % 2 == 0; }
		void HeardFromHost(f32) override {}
		void ShowMapCycleNotice() override {}

	private:
		const Player& myPlayer;
	};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	// The harbor loads from a copy of the demo data in a folder of its own.
	const Harbor& harbor = FuzzMakeOnce<Harbor>();
	QI_Time::ourCurrentTime = 10.0f;
	QI_Time::ourElapsedTime = 0.05f;
	PLCO_PlayerInfoTable table;
	PLCO_TeamPair teams;
	Player player(table, 3, teams, -1.0f);
	Client client;
	View view(player);
	PLR_Fuzz::Connection connection(aData, aSize);
	QN_Connection* slot = &connection;
	QN_WriteMessage outgoing(1364);
	QN_ReadMessage reader(1364);
	PLR_RemoteServer server(&client, nullptr, &slot, &outgoing, 3, nullptr, 3.3333333f);
	server.SetView(&view);
	for (int update = 0; update < 64; ++update)
	{
		QI_Time::ourCurrentTime = 10.0f + 0.05f * f32(update);
		if (!server.Update(reader, harbor.myTypes, &player))
			break;
		server.UpdateUnitFrames(&player);
		(void)server.Send();
		if (connection.GetStatus() == QN_CONN_BROKEN && reader.AtEnd())
			break;
	}
	return 0;
}
