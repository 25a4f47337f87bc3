// The services that the server script module calls on the game directly
// (not through the command interface). Refusals are the mission's faults:
// they log a "MAPTEAM:" line and answer false, which the script binding turns
// into its own error.
#include "PLG_Game.h"

#include "PLCO_IPlayer.h"
#include "PLCO_PersistenceStream.h"
#include "PLCO_PersistentDynamicMember.h"
#include "PLCO_PlayerInfo.h"
#include "PLCO_UnitType.h"
#include "PLCO_UnitTypeSet.h"
#include "PLG_Cloud.h"
#include "PLG_CloudContainer.h"
#include "PLG_Projectile.h"
#include "PLG_Unit.h"
#include "TVNG_Building.h"
#include "TVNG_BuildingContainer.h"
#include "TVNG_CommandPoint.h"
#include "TVNG_CommandPointContainer.h"
#include "TVNG_Prop.h"
#include "TVNG_PropContainer.h"
#include "QC_Debug.h"
#include "QC_Hash.h"

#include <cstring>

namespace
{
	// Lets the mission script change unit types, show things to the players and freeze the match,
	// and lets a developer log the game's objects. Type changes find the type by name, refuse with
	// false when a condition fails, and otherwise tell the player in slot 0 that its role data
	// changed. Cloned types are also remembered by name hash in myUnitTypeCopies, from which
	// saving writes one member per copy and which loading fills again. This name marks those
	// members, so the writing and the reading side must both use it.
	constexpr const char* locUnitTypeCopyMemberName = "PLCO_UnitType::Copy";

	// The role-cost entry of aType for aRoleHash, or null.
	const PLCO_UnitType::RoleCost* FindRoleCost(const PLCO_UnitType& aType, u32 aRoleHash)
	{
		const QC_GrowingArray<PLCO_UnitType::RoleCost>& costs = aType.GetRoleCosts();
		for (s32 i = 0; i < costs.Count(); ++i)
		{
			if (costs[i].myRoleHash == aRoleHash)
				return &costs[i];
		}
		return nullptr;
	}
}

namespace
{
	void locDumpObject(const char* aKind, s64 anId, const QC_Vector3f* aPosition)
	{
		// An object without a position is logged at the origin, so such a line does not prove that
		// it stands there.
		const QC_Vector3f at = aPosition ? *aPosition : QC_Vector3f(0.0f, 0.0f, 0.0f);
		QC_LOG("DumpGameState: %s %lld at (%.2f, %.2f, %.2f)", aKind, static_cast<long long>(anId), static_cast<double>(at.x),
			static_cast<double>(at.y), static_cast<double>(at.z));
	}
}

// The command point container is itself the listener; the answer is null while the game has no
// such container.
PLG_IBlastListener* PLG_Game::GetBlastListener() const
{
	return myCommandPoints;
}

// aSelection is a bit mask, so one call can log several sections. Without myDevFlag nothing is
// written, whatever the mask holds.
void PLG_Game::DumpGameState(u32 aSelection) const
{
	if (!myDevFlag)
		return;
	if (aSelection & DUMP_UNITS)
	{
		QC_LOG("DumpGameState: units (%d)", static_cast<s32>(myUnits.GetNumUnits()));
		// Every possible id is tried because used ids need not be consecutive; free ones answer
		// null and are skipped.
		for (u16 id = 0; id < PLG_UnitContainer::MAX_UNITS; ++id)
		{
			const PLG_Unit* unit = myUnits.GetUnit(id);
			if (!unit)
				continue;
			const QC_Vector3f* at = unit->GetPosition();
			QC_LOG("DumpGameState: unit %u type %08x team %d health %d at (%.2f, %.2f, %.2f)", static_cast<u32>(id),
				unit->GetType()->GetNameHash(), unit->GetTeam(), unit->GetHealth(), static_cast<double>(at->x), static_cast<double>(at->y),
				static_cast<double>(at->z));
		}
	}
	if (aSelection & DUMP_PROJECTILES)
	{
		for (s32 list = 0; list < PLG_ProjectileContainer::NUM_LISTS; ++list)
		{
			const QC_GrowingArray<PLG_Projectile*>& projectiles = myProjectiles.GetList(list);
			QC_LOG("DumpGameState: projectiles of list %d (%d)", list, projectiles.Count());
			for (s32 i = 0; i < projectiles.Count(); ++i)
			{
				const QC_Vector3f at = projectiles[i]->GetPosition();
				// The number logged here is the index within this list, not a lasting id, and it
				// starts again at 0 for the next list.
				locDumpObject("projectile", i, &at);
			}
		}
	}
	if ((aSelection & DUMP_CLOUDS) && myClouds)
	{
		QC_LOG("DumpGameState: clouds (%d)", myClouds->GetCount());
		for (s32 i = 0; i < myClouds->GetCount(); ++i)
			locDumpObject("cloud", i, myClouds->GetCloud(i)->GetPosition());
	}
	if ((aSelection & DUMP_BUILDINGS) && myBuildings)
	{
		QC_LOG("DumpGameState: buildings (%d)", myBuildings->Count());
		for (s32 i = 0; i < myBuildings->Count(); ++i)
			locDumpObject("building", myBuildings->GetBuildingAt(i)->GetId(), myBuildings->GetBuildingAt(i)->GetPosition());
	}
	if ((aSelection & DUMP_PROPS) && myProps)
	{
		QC_LOG("DumpGameState: props (%d)", myProps->GetPropCount());
		for (s32 i = 0; i < myProps->GetPropCount(); ++i)
			locDumpObject("prop", myProps->GetProp(i)->GetObjectId(), myProps->GetProp(i)->GetPosition());
	}
	if ((aSelection & DUMP_COMMAND_POINTS) && myCommandPoints)
	{
		QC_LOG("DumpGameState: command points (%d)", myCommandPoints->GetCount());
		for (s32 i = 0; i < myCommandPoints->GetCount(); ++i)
		{
			const TVNG_CommandPoint* point = myCommandPoints->GetCommandPoint(i);
			locDumpObject("command point", point->GetId(), &point->GetPosition());
		}
	}
}

// The local player is the one in slot 0. Null is an ordinary answer, so callers test it before
// use.
PLCO_IPlayer* PLG_Game::PrivLocalPlayer() const
{
	const PLG_Player* slot = myPlayers.GetSlot(0);
	return slot ? slot->myPlayer : nullptr;
}

void PLG_Game::PrivTellUnitTypesChanged() const
{
	if (PLCO_IPlayer* local = PrivLocalPlayer())
		local->OwnRoleChanged();
}

// A null name and a game without unit types both answer null, as an unknown name does, so callers
// need only one test.
PLCO_UnitType* PLG_Game::PrivFindUnitType(const char* aTypeName) const
{
	return myUnitTypes && aTypeName ? myUnitTypes->GetUnitTypeByName(aTypeName) : nullptr;
}

void PLG_Game::ShowMinimapIcon(const char* anIconName, f32 aX, f32 aY, f32 aZ, f32 aValue0, f32 aValue1, f32 aValue2)
{
	for (u32 i = 0; i < PLG_PlayerContainer::NUM_SLOTS; ++i)
	{
		if (myPlayers.IsPresent(i))
			(void)myPlayers.GetSlot(i)->myPlayer->ShowMinimapIcon(anIconName, aX, aY, aZ, aValue0, aValue1, aValue2);
	}
}

void PLG_Game::SetMRBState(const char* aModelName, const char* aStateName)
{
	for (u32 i = 0; i < PLG_PlayerContainer::NUM_SLOTS; ++i)
	{
		if (myPlayers.IsPresent(i))
			(void)myPlayers.GetSlot(i)->myPlayer->SetQrbState(aModelName, aStateName);
	}
}

bool PLG_Game::OverrideHealthForUnitType(const char* aTypeName, s32 aHealth)
{
	PLCO_UnitType* type = PrivFindUnitType(aTypeName);
	// The players are told only after SetHealth accepted the value; an unknown type or a refused
	// health leaves before that.
	if (!type || !type->SetHealth(aHealth))
		return false;
	PrivTellUnitTypesChanged();
	return true;
}

bool PLG_Game::CloneUnitType(const char* aSourceName, const char* aNewName)
{
	// The new name must still be free and the source must exist. A null source name is refused
	// too, because PrivFindUnitType answers null for it.
	if (!myUnitTypes || !aNewName || PrivFindUnitType(aNewName) || !PrivFindUnitType(aSourceName))
		return false;
	// CreateCopy takes the new name first and the source second, the reverse of this method's
	// parameters. Only a copy that was made enters myUnitTypeCopies.
	if (!myUnitTypes->CreateCopy(aNewName, aSourceName))
		return false;
	(void)myUnitTypeCopies.Add(QC_HashString(aNewName));
	PrivTellUnitTypesChanged();
	return true;
}

// Saves the copies in the order in which they were added. The first copy that cannot be found or
// written ends the loop with false, and the members written before it are not taken back here.
bool PLG_Game::PrivPersistUnitTypeCopies(PLCO_PersistenceDatabaseWriteLump& aLump) const
{
	for (s32 i = 0; i < myUnitTypeCopies.Count(); ++i)
	{
		const PLCO_UnitType* copy = myUnitTypes ? myUnitTypes->GetUnitTypeById(myUnitTypeCopies[i]) : nullptr;
		// Members are numbered from 1, so the copy at index 0 gets number 1.
		PLCO_PersistentDynamicMember* member = copy ? aLump.PersistDynamicMember(locUnitTypeCopyMemberName, u32(i + 1)) : nullptr;
		if (!member)
			return false;
		// Hashes travel as signed integers and are cast back to u32 on loading: 0x80000001 is
		// stored as -2147483647 and comes back as the same hash.
		member->AddIntParameter("name", s32(myUnitTypeCopies[i]));
		// A copy is built from its source's data and so answers to its
		// source's name hash.
		member->AddIntParameter("source", s32(copy->GetNameHash()));
		// The health is saved on its own because OverrideHealthForUnitType can change it after the
		// cloning.
		member->AddIntParameter("health", copy->GetHealth());
	}
	return true;
}

// Reads back what PrivPersistUnitTypeCopies wrote. A false without an error line means that the
// member is of another kind; a false with one means that the copy could not be restored.
bool PLG_Game::PrivCreateUnitTypeCopy(const PLCO_PersistentDynamicMember& aMember)
{
	if (std::strcmp(aMember.GetTypeName(), locUnitTypeCopyMemberName) != 0)
		return false;
	const u32 name = u32(aMember.GetIntParameter("name"));
	const PLCO_UnitType* source = myUnitTypes ? myUnitTypes->GetUnitTypeById(u32(aMember.GetIntParameter("source"))) : nullptr;
	// Testing source first also covers a missing type set, since source is null in that case and
	// myUnitTypes is then not touched. A name already in use gives no copy.
	PLCO_UnitType* copy = source && !myUnitTypes->GetUnitTypeById(name) ? myUnitTypes->AddCopy(name, source->GetNode()) : nullptr;
	if (!copy || !copy->SetHealth(aMember.GetIntParameter("health")))
	{
		QC_ERROR("PLG_Game: the saved copy %08x of unit type %08x could not be made", name, u32(aMember.GetIntParameter("source")));
		return false;
	}
	(void)myUnitTypeCopies.Add(name);
	return true;
}

// Does the work for both limited purchase services. The checks run before any change, and each one
// that fails logs its own reason.
bool PLG_Game::PrivChangeLimitedPurchases(const char* aTypeName, s32 aValue, bool anAddFlag)
{
	if (!mySinglePlayerFlag)
	{
		QC_LOG("MAPTEAM: Not in single player mode");
		return false;
	}
	PLCO_UnitType* type = PrivFindUnitType(aTypeName);
	if (!type)
	{
		QC_LOG("MAPTEAM: No such unit type ('%s').", aTypeName ? aTypeName : "");
		return false;
	}
	PLCO_IPlayer* local = PrivLocalPlayer();
	if (!local)
	{
		QC_LOG("MAPTEAM: Local player is already deleted");
		return false;
	}
	const PLCO_PlayerInfo* record = local->GetPlayerInfo();
	// The name can be logged directly from here on: a null name finds no type and has already been
	// refused above.
	if (!record || !type->IsLimitedForRole(record->myRoleId))
	{
		QC_LOG("MAPTEAM: Unit type %s's rebate must be of type REBATE_LIMITED", aTypeName);
		return false;
	}
	// aValue is a difference on the first path and the new number left on the second.
	if (anAddFlag)
		type->AddLimitedPurchases(aValue);
	else
		type->SetLimitedPurchasesLeft(aValue);
	local->OwnRoleChanged();
	return true;
}

bool PLG_Game::AddUnitNumLimitedPurchasable(const char* aTypeName, s32 aDelta)
{
	return PrivChangeLimitedPurchases(aTypeName, aDelta, true);
}

bool PLG_Game::SetUnitNumLimitedPurchasable(const char* aTypeName, s32 aCount)
{
	return PrivChangeLimitedPurchases(aTypeName, aCount, false);
}

bool PLG_Game::PrivSetRoleCost(const char* aTypeName, s32 aCost, bool aSinglePlayerRoleFlag)
{
	// The flag picks the role and also the mode it belongs to: SetUnitCostForFPMRole passes false
	// and so gets through only when mySinglePlayerFlag is false too.
	if (mySinglePlayerFlag != aSinglePlayerRoleFlag)
	{
		QC_LOG(aSinglePlayerRoleFlag ? "MAPTEAM: Not in single player mode" : "MAPTEAM: Not in multi player mode");
		return false;
	}
	PLCO_UnitType* type = PrivFindUnitType(aTypeName);
	if (!type)
	{
		QC_LOG("MAPTEAM: No such unit type ('%s').", aTypeName ? aTypeName : "");
		return false;
	}
	const u32 role = aSinglePlayerRoleFlag ? PLCO_UnitType::GetSPRoleHash() : PLCO_UnitType::GetFPMRoleHash();
	// The type must already have an entry for the role; a missing one is a refusal and is not
	// created here.
	const PLCO_UnitType::RoleCost* cost = FindRoleCost(*type, role);
	if (!cost)
	{
		if (aSinglePlayerRoleFlag)
			QC_LOG("MAPTEAM: Trying to set SP cost for unit type %s that lacks cost definition for SP role!", aTypeName);
		else
			QC_LOG("MAPTEAM: Trying to set FPM cost for unit type %s that lacks cost definition for FPM role!", aTypeName);
		return false;
	}
	// The entry's present price type is handed back together with the new cost, as the setters
	// take both.
	const PLCO_PriceType priceType = cost->myPriceType;
	if (aSinglePlayerRoleFlag)
		type->SetCostForSPRole(aCost, priceType);
	else
		type->SetCostForFPMRole(aCost, priceType);
	PrivTellUnitTypesChanged();
	return true;
}

bool PLG_Game::SetUnitCostForFPMRole(const char* aTypeName, s32 aCost)
{
	return PrivSetRoleCost(aTypeName, aCost, false);
}

bool PLG_Game::SetUnitCostForSPRole(const char* aTypeName, s32 aCost)
{
	return PrivSetRoleCost(aTypeName, aCost, true);
}

void PLG_Game::DisableAllUnits(bool anOnFlag)
{
	// Outside single player the call has no effect at all; even the flag keeps its value.
	if (!mySinglePlayerFlag)
		return;
	// Switching on empties the shots, clouds and barrages in flight; every
	// unit remembers when it froze, and on thawing its timed parts are moved
	// on by the time it stood still.
	myDisableAllUnitsFlag = anOnFlag;
	if (anOnFlag)
	{
		myProjectiles.Clear();
		if (myClouds)
			myClouds->RemoveAllClouds();
		for (u32 i = 0; i < PLG_PlayerContainer::NUM_SLOTS; ++i)
		{
			if (myPlayers.IsPresent(i))
				myPlayers.GetSlot(i)->GetSupport().DeleteAllBarrages();
		}
		// The script has a support of its own, fetched through GetPlayerRecord, and its barrages
		// must go as well.
		if (PLG_Player* script = myPlayers.GetPlayerRecord(PLG_PlayerContainer::SCRIPT_SLOT))
			script->GetSupport().DeleteAllBarrages();
	}
	for (PLG_Unit* unit : myUnits.GetUnitSlots())
	{
		if (!unit)
			continue;
		if (anOnFlag)
			unit->Freeze();
		else
			unit->Unfreeze();
	}
	// The presentation follows last, after the units have been frozen or thawed, and is skipped
	// when slot 0 holds no player.
	if (PLCO_IPlayer* local = PrivLocalPlayer())
		local->FreezePresentation(anOnFlag);
}
