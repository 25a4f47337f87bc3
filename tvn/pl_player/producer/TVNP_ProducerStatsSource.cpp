/*
 * Reads the figures behind the statistics lines from the current player view and copies them into
 * plain lists and values, so the lines need not know the game's own classes. Each query looks the
 * view up again and keeps nothing between calls. Without a view it answers with a neutral value or
 * an empty list. Player sums take another path: they come from an installed reader and only where
 * the simulation runs.
 */
#include "TVNP_ProducerStatsSource.h"

#include "PLP_Player.h"
#include "PLP_Unit.h"
#include "PLP_UnitContainer.h"
#include "TVNP_CNMH_Container.h"
#include "TVNP_CommandPoint.h"
#include "TVNP_GameMode.h"
#include "TVNP_PerimeterPoint.h"

#include "PLCO_IGame.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLCO_SupportThing.h"
#include "PLCO_TeamPair.h"
#include "PLCO_UnitType.h"
#include "TVNO_SupportManager.h"

// An installed source takes precedence over the built-in one, which is created on the first call
// and lives until the process ends. The result is never null.
TVNP_ProducerStatsSource* TVNP_ProducerStatsSource::GetInstance()
{
	static TVNP_ProducerStatsSource ourMatch;
	return ourInstalled ? ourInstalled : &ourMatch;
}

void TVNP_ProducerStatsSource::GetTeams(s32& aLeftOut, s32& aRightOut) const
{
	const PLP_Player* view = PLP_Player::GetCurrent();
	const PLCO_TeamPair teams = view ? view->GetPlayingTeams() : PLCO_TeamPair();
	aLeftOut = teams.myFirstTeam;
	aRightOut = teams.mySecondTeam;
}

s32 TVNP_ProducerStatsSource::GetLocalTeam() const
{
	const PLP_Player* view = PLP_Player::GetCurrent();
	const PLCO_PlayerInfo* record = view ? view->GetPlayerInfo() : nullptr;
	return record ? record->myTeam : 0;
}

f32 TVNP_ProducerStatsSource::GetDominationBalance() const
{
	const PLP_Player* view = PLP_Player::GetCurrent();
	// Without a view, one half stands for an even match, which the domination line shows as 50% on
	// both sides.
	return view ? view->GetBalanceFactor() : 0.5f;
}

s32 TVNP_ProducerStatsSource::GetGameModeType() const
{
	const PLP_Player* view = PLP_Player::GetCurrent();
	const TVNP_GameMode* mode = view ? view->GetClientGameMode() : nullptr;
	// The fallback -1 differs from the Assault value 1 that the domination line tests for, so an
	// unknown mode keeps its leader.
	return mode ? mode->GetKind() : -1;
}

void TVNP_ProducerStatsSource::GetCommandPoints(std::vector<CommandPoint>& aListOut) const
{
	aListOut.clear();
	const PLP_Player* view = PLP_Player::GetCurrent();
	const TVNP_CommandPointContainer* points = view ? view->GetClientCommandPoints() : nullptr;
	// The pointer is tested in the loop condition, so a missing container simply yields an empty
	// list; null entries are skipped.
	for (s32 i = 0; points && i < points->Count(); ++i)
		if (const TVNP_CommandPoint* point = points->Get(i))
			aListOut.push_back({point->GetOwner(), point->IsActive(), point->GetPerimeterPointCount()});
}

void TVNP_ProducerStatsSource::GetFortificationSlots(std::vector<FortificationSlot>& aListOut) const
{
	aListOut.clear();
	const PLP_Player* view = PLP_Player::GetCurrent();
	const TVNP_CNMH_Container* zones = view ? view->GetFortifications() : nullptr;
	for (s32 i = 0; zones && i < zones->GetZoneCount(); ++i)
	{
		const TVNP_CNMH_Container::Zone& zone = zones->GetZone(i);
		FortificationSlot slot;
		// A zone has no owner of its own: it takes the owner of the command point its perimeter
		// point belongs to, or 0 without a perimeter point.
		slot.myOwnerTeam = zone.myPerimeterPoint ? zone.myPerimeterPoint->GetCommandPoint().GetOwner() : 0;
		slot.myUnit = zone.myUnit;
		// The range test has to come before the cast to u16, which would turn -1 into 65535. The
		// view needs no test here, since a zone can only have come from it.
		const PLP_Unit* unit =
			zone.myUnit >= 0 && zone.myUnit < PLP_UnitContainer::NUM_SLOTS ? view->GetUnitTable().GetUnit(u16(zone.myUnit)) : nullptr;
		slot.myUnitPresentFlag = unit != nullptr;
		slot.myUnitTeam = unit ? unit->GetTeam() : 0;
		// Empty slots are listed too, because the fortification percentage divides by all slots a
		// team owns.
		aListOut.push_back(slot);
	}
}

void TVNP_ProducerStatsSource::GetUnits(std::vector<Unit>& aListOut) const
{
	aListOut.clear();
	const PLP_Player* view = PLP_Player::GetCurrent();
	if (!view)
		return;
	const PLP_UnitContainer& table = view->GetUnitTable();
	// Walks the whole unit table and skips free slots. A unit without a type reports 0 experience
	// levels.
	for (s32 id = 0; id < PLP_UnitContainer::NUM_SLOTS; ++id)
		if (const PLP_Unit* unit = table.GetUnit(u16(id)))
			aListOut.push_back({unit->GetTeam(), u32(unit->myExperienceLevel),
				unit->myUnitType ? unit->myUnitType->GetExperienceLevels().GetCount() : 0u});
}

bool TVNP_ProducerStatsSource::HasSimulation() const
{
	const PLP_Player* view = PLP_Player::GetCurrent();
	PLCO_IGame* game = view ? view->GetGame() : nullptr;
	// The authoritative game (single player, host) runs here; a joined
	// client's game is the host's proxy.
	return game && game->IsServer() && !view->IsReplay();
}

bool TVNP_ProducerStatsSource::HasStatsManager() const
{
	const PLP_Player* view = PLP_Player::GetCurrent();
	PLCO_IGame* game = view ? view->GetGame() : nullptr;
	return game && game->GetStatsManager();
}

void TVNP_ProducerStatsSource::GetPlayers(std::vector<Player>& aListOut) const
{
	// Clearing first means the caller gets an empty list, not old entries, when there is no reader
	// or no simulation.
	aListOut.clear();
	if (ourPlayerReader && HasSimulation())
		ourPlayerReader(aListOut);
}

void TVNP_ProducerStatsSource::GetPlayerRecords(std::vector<PlayerRecord>& aListOut) const
{
	aListOut.clear();
	const PLP_Player* view = PLP_Player::GetCurrent();
	if (!view)
		return;
	const PLCO_PlayerInfoTable& table = view->GetPlayerTable();
	// Every table slot gives one record, used or not, so a record's position equals its slot
	// number and callers must check myInUseFlag.
	for (u32 i = 0; i < PLCO_PlayerInfoTable::ourNumPlayers; ++i)
	{
		const PLCO_PlayerInfo& info = table.myPlayers[i];
		PlayerRecord record;
		record.mySpectatorFlag = info.mySpectatorFlag != 0;
		record.myInUseFlag = info.myReadyFlag != 0;
		record.myTeam = info.myTeam;
		record.myKind = info.myPlayerType;
		record.myProfileId = info.myProfileId;
		record.myName = info.myName;
		aListOut.push_back(record);
	}
}

s32 TVNP_ProducerStatsSource::GetSupportThingCount() const
{
	const TVNO_SupportManager* manager = TVNO_SupportManager::GetInstance();
	return manager ? manager->GetCount() : 0;
}

bool TVNP_ProducerStatsSource::GetSupportThingName(s32 anIndex, std::u16string& aNameOut) const
{
	// The name is emptied before any early return, so a false result always comes with an empty
	// name.
	aNameOut.clear();
	const TVNO_SupportManager* manager = TVNO_SupportManager::GetInstance();
	if (!manager)
		return false;
	// The manager logs an index outside its list.
	const PLCO_SupportThing* thing = manager->GetSupportWeaponForIndex(u32(anIndex));
	if (!thing)
		return false;
	aNameOut = thing->GetGuiName();
	return true;
}
