// The unit's owner, fire behaviour, prisoner flag and experience with its
// levels.
#include "PLG_Unit.h"

#include "PLCO_IPlayer.h"
#include "PLCO_PersistenceManager.h"
#include "PLCO_PlayerInfo.h"
#include "PLCO_UnitType.h"
#include "PLG_Player.h"
#include "PLG_UnitOwnParts.h"
#include "PLG_PlayerContainer.h"
#include "PLG_UnitContainer.h"
#include "PL_AIPlayerContainer.h"
#include "TVNG_DifficultyModifiers.h"
#include "TVNG_GameMode.h"
#include "TVNG_Python.h"
#include "TVNO_StatsManager.h"

namespace
{
	// The slot of the script player, who gets units without another owner. It is also the index
	// sent when there is no owner player, and its level-ups aren't counted.
	const u8 locScriptSlot = 255;

	// The statistics record of the player's slot when level-ups count for a
	// unit of that player: the match runs, the player is in a slot and the
	// unit is no fortification. Null otherwise, or when there is none.
	TVNO_StatsManager::Stats* locLevelUpStats(const PLG_Unit& aUnit, const PLCO_IPlayer* aPlayer)
	{
		PLG_PlayerContainer* players = aUnit.myServices.myPlayerContainer;
		if (!aPlayer || aPlayer->GetPlayerIndex() == locScriptSlot || aUnit.myIsFortificationUnitFlag || PLG_Unit::IsMatchOver() ||
			!players || !players->myStats)
			return nullptr;
		return players->myStats->GetStatsForPlayer(aPlayer->GetPlayerIndex());
	}
}

// The level is the index of the first limit above the experience, which needs rising limits. With
// limits 100, 250 and 500, an experience of 99 gives level 0, exactly 100 gives 1, and 600 passes
// every limit and gives the last level, 2, with the flag set. Without limits the level is 0 and
// the flag is set too.
s32 PLG_Unit::PrivLevelOfExperience(f32 anExperience, bool& aFallbackFlag) const
{
	const s32 count = s32(myType->GetExperienceLevelCount());
	aFallbackFlag = false;
	for (s32 level = 0; level < count; ++level)
	{
		if (f32(u32(myType->GetExperienceLimit(level))) > anExperience)
			return level;
	}
	aFallbackFlag = true;
	return count > 0 ? count - 1 : 0;
}

void PLG_Unit::PrivUpdateExperienceLevel()
{
	const s32 old = myExperienceLevel;
	bool fallbackFlag = false;
	myExperienceLevel = PrivLevelOfExperience(myExperience, fallbackFlag);
	// The level itself is already stored, so a loaded game gets the right one, but statistics and
	// players hear nothing of it while loading.
	if (myExperienceLevel == old || PLCO_PersistenceManager::IsLoading())
		return;
	if (TVNO_StatsManager::Stats* stats = locLevelUpStats(*this, myOwnerPlayer))
		stats->AddNumLevelUps(myType->GetIndex(), u32(myExperienceLevel));
	if (myServices.myPlayerContainer)
		myServices.myPlayerContainer->SetExperienceLevel(myAgentId, u8(myExperienceLevel));
	TVNG_Python* script = TVNG_Python::ourInstance;
	if (fallbackFlag && script)
	{
		const TVNG_ScriptArgument arguments[3] = {TVNG_ScriptArgument::Unit(myAgentId), TVNG_ScriptArgument::Integer(myExperienceLevel),
			TVNG_ScriptArgument::Integer(old)};
		(void)script->CallObjectEvent("OnUnitChangedExperienceLevel", arguments, 3);
	}
}

// Only raises the experience unless forced; the force flag also allows lowering it or working out
// the level again for an equal value.
void PLG_Unit::SetExperience(f32 anExperience, bool aForceFlag)
{
	if (myExperience >= anExperience && !aForceFlag)
		return;
	myExperience = anExperience;
	PrivUpdateExperienceLevel();
}

void PLG_Unit::AddExperience(f32 anAmount)
{
	const TVNG_DifficultyModifiers* modifiers = GetMatchDifficultyModifiers();
	// The owner is tested because the rate is asked with a dereferenced GetOwner. Amounts added
	// during loading aren't scaled.
	if (modifiers && myOwner && !PLCO_PersistenceManager::IsLoading())
		anAmount *= modifiers->GetXPGainRate(*GetOwner());
	const f32 experience = myExperience + anAmount;
	// Written as a negation so that a NaN is refused along with zero and negative amounts.
	if (!(experience > myExperience))
		return;
	myExperience = experience;
	PrivUpdateExperienceLevel();
}

void PLG_Unit::SetExperienceLevel(u32 aLevel)
{
	const u32 count = myType->GetExperienceLevelCount();
	if (aLevel == u32(myExperienceLevel) || count == 0)
		return;
	// Limited to the count so that the limit index below, level - 1, stays in range.
	const u32 level = aLevel > count ? count : aLevel;
	if (level == 0)
	{
		if (myExperience < 0.0f)
		{
			myExperience = 0.0f;
			PrivUpdateExperienceLevel();
		}
		return;
	}
	// Levels are never lowered.
	const f32 limit = f32(u32(myType->GetExperienceLimit(s32(level) - 1)));
	// With limits 100, 250 and 500, level 2 asks for 250, which PrivLevelOfExperience turns back
	// into 2.
	if (myExperience >= limit)
		return;
	myExperience = limit;
	PrivUpdateExperienceLevel();
}

// The level-ups leave the old owner's record before the owner fields change and enter the new
// one's after, since both steps read myOwnerPlayer. A null owner hands the unit to the script
// player with team 0 and always counts as a change.
void PLG_Unit::SetOwner(PLG_Player* aNewOwner)
{
	const bool changedFlag = !(aNewOwner && aNewOwner->myPlayer == myOwnerPlayer);
	if (changedFlag)
	{
		if (TVNO_StatsManager::Stats* stats = locLevelUpStats(*this, myOwnerPlayer))
			stats->RemoveNumLevelUps(myType->GetIndex(), u32(myExperienceLevel));
	}
	PLG_PlayerContainer* players = myServices.myPlayerContainer;
	if (aNewOwner)
	{
		myOwner = aNewOwner;
		myOwnerPlayer = aNewOwner->myPlayer;
		const PLCO_PlayerInfo* info = myOwnerPlayer ? myOwnerPlayer->GetPlayerInfo() : nullptr;
		myTeam = info ? info->myTeam : 0;
	}
	else
	{
		PLG_Player* script = players ? players->GetPlayerRecord(locScriptSlot) : nullptr;
		myOwner = script;
		myOwnerPlayer = script ? script->myPlayer : nullptr;
		myTeam = 0;
	}
	// Sent even when the owner stays the same, as is the notice to the bots at the end.
	if (players)
		players->UnitSetOwner(myAgentId, myOwnerPlayer ? myOwnerPlayer->GetPlayerIndex() : locScriptSlot);
	if (changedFlag)
	{
		if (TVNO_StatsManager::Stats* stats = locLevelUpStats(*this, myOwnerPlayer))
		{
			if (myExperienceLevel > 0)
				stats->AddNumLevelUps(myType->GetIndex(), 0);
			stats->AddNumLevelUps(myType->GetIndex(), u32(myExperienceLevel));
		}
		// The new owner learns where the unit's special abilities stand.
		if (PLG_OrderAbilities* abilities = GetOrderAbilities())
			abilities->SendAbilityStates();
	}
	if (PL_AIPlayerContainer* bots = PL_AIPlayerContainer::ourInstance)
		bots->UnitChangedOwner(myAgentId);
}

// A retiring unit keeps its behaviour, which is why RetireForRoleChange calls this before it
// raises the flag.
bool PLG_Unit::SetFireBehaviour(s32 aBehaviour)
{
	if (myIsDyingBecauseOfRoleChange)
		return true;
	// The weapons drop their targets (a forced attack too); the gunners of
	// an emplacement follow the behaviour.
	if (PLG_OrderShooter* shooter = GetOrderShooter())
		shooter->ClearTargets();
	myFireBehaviour = aBehaviour;
	if (myServices.myPlayerContainer)
		myServices.myPlayerContainer->UnitSetFireBehaviour(myAgentId, aBehaviour);
	if (PLG_ContainerPart* container = GetContainerPart())
		(void)container->SetPassengerFireBehaviour(aBehaviour);
	return true;
}

// The stored flag counts only in a game mode with prisoners.
bool PLG_Unit::IsPrisoner() const
{
	TVNG_GameMode* mode = GetMatchGameMode();
	return mode && mode->HasPrisoners() && myIsPrisonerFlag;
}

bool PLG_UnitContainer::SetUnitPrisonerFlag(u16 aUnitId, bool aFlag)
{
	PLG_Unit* unit = GetUnit(aUnitId);
	if (!unit)
		return true;
	TVNG_GameMode* mode = PLG_Unit::GetMatchGameMode();
	if (mode && mode->HasPrisoners())
	{
		// Stored before the mode is told, so the mode already finds the new value on the unit.
		unit->myIsPrisonerFlag = aFlag;
		mode->OnSetUnitPrisoner(aUnitId);
	}
	else
	{
		unit->myIsPrisonerFlag = false;
	}
	return true;
}
