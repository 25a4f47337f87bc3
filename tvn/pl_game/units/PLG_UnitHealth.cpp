// The unit's health: hits, damage and its scores, healing, death and the
// promotion of a squad member when a specialist dies.
#include "PLG_Unit.h"

#include "PLCO_DamageModel.h"
#include "PLCO_GlobalUnitValues.h"
#include "PLCO_IPlayer.h"
#include "PLCO_PlayerInfo.h"
#include "PLCO_UnitType.h"
#include "PLCO_IGame.h"
#include "PLG_AbstractUnitMover.h"
#include "PLG_Container.h"
#include "PLG_Game.h"
#include "PLG_Mover.h"
#include "PLG_MovementHandler.h"
#include "PLG_Player.h"
#include "PLG_PendingSupportReports.h"
#include "PLG_PlayerContainer.h"
#include "PLG_Resident.h"
#include "PLG_StatisticsReporter.h"
#include "PLG_UnitContainer.h"
#include "PLG_UnitParasite.h"
#include "QC_Random.h"
#include "QI_Time.h"
#include "TVNG_AbilityParasite.h"
#include "TVNG_AbstractAbility.h"
#include "TVNG_Building.h"
#include "TVNG_BuildingContainer.h"
#include "TVNG_GameMode.h"
#include "TVNG_Python.h"
#include "TVNO_StateManager.h"
#include "TVNO_StatsManager.h"

#include <vector>

namespace
{
	// Slot given for "no player" in saved attacker slots and score calls.
	const u8 locNoSlot = 255;
	// Unit type index that collects the scores no unit made.
	const s32 locNoUnitTypeIndex = 199;

	bool locIsSinglePlayer()
	{
		// With no current game the answer is false, so the damage model and the loss report treat
		// the unit as being in a multiplayer match.
		const PLG_Game* game = PLG_Game::GetCurrent();
		return game && game->IsSinglePlayer();
	}

	// Whether the player's table record exists and is a human's.
	bool locIsHuman(const PLCO_IPlayer* aPlayer)
	{
		// A null player or one without a table record counts as not human, which lets OnHit ask
		// this for units without an owner.
		const PLCO_PlayerInfo* info = aPlayer ? aPlayer->GetPlayerInfo() : nullptr;
		return info && info->myPlayerType == 0;
	}

	// Global values of the type's mission; zero without them.
	const PLCO_GlobalUnitValues& locGlobals(const PLCO_UnitType& aType)
	{
		static const PLCO_GlobalUnitValues ourNone;
		const PLCO_GlobalUnitValues* values = aType.GetGlobalValues();
		return values ? *values : ourNone;
	}

	s32 locTypeIndexOf(const PLG_Unit* aUnit)
	{
		return aUnit ? aUnit->GetType()->GetIndex() : locNoUnitTypeIndex;
	}

	s32 locSquadOf(const PLG_Unit* aUnit)
	{
		return aUnit ? aUnit->GetSquadId() : s32(PLG_PlayerContainer::NO_SQUAD);
	}
}

TVNG_GameMode* PLG_Unit::GetMatchGameMode()
{
	PLG_Game* game = PLG_Game::GetCurrent();
	return game ? game->GetGameMode() : nullptr;
}

const TVNG_DifficultyModifiers* PLG_Unit::GetMatchDifficultyModifiers()
{
	PLG_Game* game = PLG_Game::GetCurrent();
	return game ? game->GetDifficultyModifiers() : nullptr;
}

TVNG_SquadDefinitionManager* PLG_Unit::GetMatchSquadDefinitions()
{
	PLG_Game* game = PLG_Game::GetCurrent();
	return game ? &game->GetSquadDefinitions() : nullptr;
}

// Without a game or a mode the match counts as not over, so Kill still scores.
bool PLG_Unit::IsMatchOver()
{
	TVNG_GameMode* mode = GetMatchGameMode();
	return mode && mode->IsGameOver();
}

// Gives a unit vector on the ground plane. The result is a reference to one static vector that the
// next call overwrites, so a caller that keeps the direction must copy it, as Kill does into
// myDeathDirection.
const QC_Vector3f& PLG_RandomHorizontalDirection()
{
	static QC_Vector3f ourDirection(0.0f, 0.0f, 0.0f);
	// The two draws are separate statements because C++ leaves the evaluation order of function
	// arguments open. Drawn inside the Set call, x and z could swap between builds.
	const s32 first = QC_Rand15();
	const s32 second = QC_Rand15();
	// Each component runs from -50 to 49. When both draws give 0 the vector stays zero, and the
	// length check below keeps it from being normalized.
	ourDirection.Set(f32(first % 100 - 50), 0.0f, f32(second % 100 - 50));
	if (ourDirection.Length2() > 0.0f)
		ourDirection = ourDirection.GetNormalized();
	return ourDirection;
}

bool PLG_Unit::TakeDamage(u16 anAttackerId, s32 aShooterIndex, PLCO_IPlayer* anAttackingPlayer, s32 anAmount,
	f32 anExplosionForce, f32 anArmourPiercing, s32 aHitZone, const QC_Vector3f& aToTarget, const QC_Vector3f& /*anOrigin*/,
	u32 /*anUnused*/, s32 aTacticalAidId, bool anIgnoreForestReductionFlag, f32 aDelay, bool /*aNoWreckFlag*/)
{
	// OnHit takes an unsigned amount: without this check -1 would arrive there as 4294967295. A
	// hit of zero or less is reported as handled, but triggers no prone reaction.
	if (anAmount <= 0)
		return true;
	return OnHit(anAttackerId, aShooterIndex, anAttackingPlayer, u32(anAmount), anExplosionForce, anArmourPiercing, aHitZone,
		aToTarget, 0, 0, aTacticalAidId, anIgnoreForestReductionFlag, aDelay, 0);
}

// Turns a raw hit into health loss: armour first, then forest cover, then TakeDamage at once or
// the delayed queue. False means the hit was refused and nothing changed; true is returned even
// when the armour left no damage.
bool PLG_Unit::OnHit(u16 anAttackerId, s32 /*anIgnored0*/, PLCO_IPlayer* aPlayer, u32 aDamage, f32 anImpact,
	f32 aPenetration, s32 aSide, const QC_Vector3f& aDirection, s32 anExtraValue, s32 /*anIgnored1*/, s32 aSupportIndex,
	bool aNoForestFlag, f32 aDelay, s32 /*anIgnored2*/)
{
	PLG_UnitContainer* units = myServices.myUnitContainer;
	// The attacker may be gone by the time its shot lands. The pointer is then null, while the id
	// is still passed on to the damage and the death.
	const PLG_Unit* attacker = units && anAttackerId < NO_UNIT ? units->GetUnit(anAttackerId) : nullptr;
	// A resident inside its building is hit through the building.
	if (myLosFlag || PrivIsResidentInside())
		return false;
	// An attacking player without a record among the slots (the script
	// player) hits with the value of no player.
	s32 difficulty = 1;
	if (aPlayer && myServices.myPlayerContainer)
	{
		if (const PLG_Player* record = myServices.myPlayerContainer->FindPlayer(aPlayer))
			difficulty = record->myValue;
	}
	// A side outside the armour table is treated as side 0, so the index handed to the model and
	// to TakeDamage stays within the table.
	const s32 side = aSide >= 0 && aSide < NUM_ARMOR_SIDES ? aSide : 0;
	u32 damage = aDamage;
	if (PLCO_DamageModel* model = myServices.myDamageModel)
	{
		s32 armor[NUM_ARMOR_SIDES];
		for (s32 i = 0; i < NUM_ARMOR_SIDES; ++i)
			armor[i] = myType->GetArmorValue(PLCO_UnitType::ArmorSide(i));
		damage = model->CalculateDamage(aDamage, aPenetration, myPosition, anExtraValue, armor, side, locIsSinglePlayer(),
			locIsHuman(myOwnerPlayer), attacker && locIsHuman(attacker->myOwnerPlayer), difficulty);
	}
	if (damage > 0)
	{
		// The cast drops the fraction: with a multiplier of 0.5, a damage of 7 becomes 3 and a
		// damage of 1 becomes 0, which TakeDamage then ignores.
		if (!aNoForestFlag && myServices.myDamageModel && IsInForest())
			damage = u32(f32(damage) * myServices.myDamageModel->GetForestDamageMultiplier());
		// Armour and forest are settled here, at the moment of the hit. A delayed entry keeps the
		// reduced amount even if the unit has moved by the time it falls due.
		if (aDelay == 0.0f)
			TakeDamage(damage, anImpact, anAttackerId, aDirection, side, aPlayer, aSupportIndex);
		else
			AddDelayedDamage(aPlayer, aDirection, anImpact, damage, anAttackerId, side, aSupportIndex, aDelay);
		// Raised at the hit itself, so for delayed damage the script hears of the attack before
		// any health is lost.
		if (attacker && AreEnemyTeams(attacker->myTeam, myTeam))
			PrivRaiseUnderAttack(attacker);
	}
	// Whatever the damage was, even none.
	if (myType->GetKind() == KIND_INFANTRY)
		PrivTriggerProne();
	return true;
}

// Makes idle infantry of this unit's team around it lie down. The hit unit is found by the same
// query, so it lies down only if it is idle itself.
void PLG_Unit::PrivTriggerProne()
{
	PLG_UnitContainer* units = myServices.myUnitContainer;
	if (!units)
		return;
	// Copied: the inputs below may query the container again.
	QC_GrowingArray<PLG_Unit*> idle;
	(void)idle.Init(8, 8);
	(void)units->GetIdleInfantryInRadius(myPosition, PrivGlobalValues().myTriggerProneRadius, idle);
	for (PLG_Unit* unit : idle)
	{
		// Units inside a transport or a building are passed over, and so are units of other teams,
		// which the radius query returns as well.
		const bool carriedFlag = unit->myContainableType > 0 && unit->PrivTransport();
		if (carriedFlag || unit->PrivIsResidentInside() || unit->GetTeam() != myTeam)
			continue;
		(void)unit->DoStanceInput(STATE_INPUT_GAME_LAY);
	}
}

void PLG_Unit::PrivRaiseUnderAttack(const PLG_Unit* anAttacker) const
{
	TVNG_Python* script = TVNG_Python::ourInstance;
	// The victim's id comes first, then the attacker's, both as plain integers, unlike the damage
	// events in TakeDamage, which pass script objects.
	if (script && (myScriptEventMask & 1u))
		(void)script->CallScriptedEventArgs("OnUnitUnderAttack", "ii", s32(myAgentId), s32(anAttacker->myAgentId));
}

void PLG_Unit::AddDelayedDamage(PLCO_IPlayer* aPlayer, const QC_Vector3f& aDirection, f32 anImpact, u32 anAmount,
	u16 anAttackerId, s32 aSide, s32 aSupportIndex, f32 aDelay)
{
	DelayedDamage entry;
	entry.myAmount = anAmount;
	entry.myImpact = anImpact;
	entry.myAttackerId = anAttackerId;
	entry.myDirection = aDirection;
	entry.mySide = aSide;
	// The player is kept as a slot number, not as a pointer, because the player may leave before
	// the damage falls due. PrivTakeDueDamage looks the slot up again.
	entry.myAttackerSlot = aPlayer ? aPlayer->GetPlayerIndex() : locNoSlot;
	entry.mySupportIndex = aSupportIndex;
	entry.myDueTime = QI_Time::ourCurrentTime + aDelay;
	(void)myDelayedDamage.Add(entry);
}

const PLCO_GlobalUnitValues& PLG_Unit::PrivGlobalValues() const
{
	return locGlobals(*myType);
}

void PLG_Unit::PrivTakeDueDamage()
{
	const f32 now = QI_Time::ourCurrentTime;
	// Walks backwards because a handled entry is overwritten by the last one. With three entries
	// and entry 1 due, entry 2 moves to place 1; it was already checked, and the walk goes on at
	// 0.
	for (s32 i = myDelayedDamage.Count() - 1; i >= 0; --i)
	{
		const DelayedDamage entry = myDelayedDamage[i];
		// The comparison is strict: an entry due exactly now waits for a later call.
		if (!(entry.myDueTime < now))
			continue;
		// Only a player still in the match is credited.
		PLCO_IPlayer* player = nullptr;
		if (myServices.myPlayerContainer && entry.myAttackerSlot < PLG_PlayerContainer::NUM_SLOTS &&
			!myServices.myPlayerContainer->IsLeavePending(entry.myAttackerSlot))
			player = myServices.myPlayerContainer->GetConnectedPlayer(entry.myAttackerSlot);
		// The damage lands even when the player is gone. It then has a null player, so nothing is
		// scored for it.
		TakeDamage(entry.myAmount, entry.myImpact, entry.myAttackerId, entry.myDirection, entry.mySide, player, entry.mySupportIndex);
		myDelayedDamage[i] = myDelayedDamage[myDelayedDamage.Count() - 1];
		(void)myDelayedDamage.SetSize(myDelayedDamage.Count() - 1);
	}
}

// The score for a part of the unit's health, in proportion to the type's full health. For example,
// 50 of 200 health on a type worth 100 points with a multiplier of 1 gives 25. A type without
// health scores 0, which avoids the division by zero.
f32 PLG_Unit::PrivDamageScore(u32 aHealth) const
{
	const s32 maxHealth = myType->GetHealth();
	if (maxHealth == 0)
		return 0.0f;
	return f32(aHealth) / f32(maxHealth) * f32(u32(myType->GetScore())) * locGlobals(*myType).myScoreMultiplier;
}

// Takes health off without looking at armour or forest, which OnHit has already applied. It scores
// the loss, kills the unit at zero health, tells the players and raises the script events.
void PLG_Unit::TakeDamage(u32 anAmount, f32 anImpact, u16 anAttackerId, const QC_Vector3f& aDirection, s32 aSide,
	PLCO_IPlayer* aPlayer, s32 aSupportIndex)
{
	// A unit that cannot be hurt leaves here, before the script events, so scripts do not hear of
	// such hits either.
	if (myInvulnerableTimer > 0.0f || myInvulnerableFlag || myType->IsImmuneToDamage() || anAmount == 0)
		return;
	const u32 health = myHealth > 0 ? u32(myHealth) : 0u;
	// Damage beyond the remaining health is cut off: 80 damage on a unit with 30 health takes 30,
	// leaves 0 and scores for 30 only.
	const u32 taken = anAmount < health ? anAmount : health;
	myHealth -= s32(taken);
	PLG_PlayerContainer* players = myServices.myPlayerContainer;
	PLG_UnitContainer* units = myServices.myUnitContainer;
	const PLG_Unit* attacker = units && anAttackerId < NO_UNIT ? units->GetUnit(anAttackerId) : nullptr;
	if (myLifeState != DEAD)
	{
		if (aPlayer && players)
		{
			const f32 score = PrivDamageScore(taken);
			PLG_PendingSupportReports* reports = aSupportIndex >= 0 ? PLG_PendingSupportReports::ourInstance : nullptr;
			if (aPlayer->IsTeam(myTeam))
			{
				if (reports)
					reports->AddFriendlyDamage(aSupportIndex, score);
				// Counted in health points. ChangeHealth takes later healing off this sum first,
				// so that a team cannot earn healing score by repairing its own damage.
				myFriendlyFireDamage += s32(taken);
				players->AddFriendlyFireScore(aPlayer, score, aSupportIndex);
			}
			else
			{
				players->AddDamageScore(aPlayer, score, aSupportIndex, locTypeIndexOf(attacker), locSquadOf(attacker),
					locGlobals(*myType).myScoreToBattleHonorMultiplier);
				if (reports)
					reports->AddEnemyDamage(aSupportIndex, score, myOwnerPlayer ? myOwnerPlayer->GetPlayerIndex() : 255u);
			}
		}
		if (myHealth <= 0)
		{
			myDeathImpact = anImpact;
			// Health is already 0 here, so Kill skips its own damage score and the lost health is
			// not scored twice. The impact is stored before the call because Kill does not receive
			// it.
			Kill(anAttackerId, aDirection, aPlayer);
			if (locIsSinglePlayer() && myOwnerPlayer && myOwnerPlayer->GetPlayerIndex() == 0)
			{
				// Damage from a support weapon carries its barrage's report
				// key; the report names the weapon.
				const PLG_PendingSupportReports* reports = PLG_PendingSupportReports::ourInstance;
				const s32 weapon = aSupportIndex < 0 ? -1 : (reports ? reports->GetWeaponIndexOfKey(aSupportIndex) : 0);
				PLG_StatisticsReporter::ReportUnitLost(s32(myType->GetNameHash()), weapon);
			}
		}
		// Sent after Kill, so a deadly hit is reported with the final health of 0.
		if (players)
			players->UnitHealth(myAgentId, myHealth, u8(aSide));
		myDamagedFlag = true;
		// A unit carried into a building by its transport does not react.
		if (!PrivTransport() || !PrivIsResidentInside())
			(void)DoStateInput(STATE_INPUT_SELF_UNDER_FIRE);
	}
	// The damage script events pass the units as script objects (and,
	// without an attacker unit, the support weapon whose barrage the report
	// key names); the amount is the one asked for, not the one taken.
	TVNG_Python* script = TVNG_Python::ourInstance;
	if (!script)
		return;
	if (myScriptEventMask & SCRIPT_EVENT_OWN_DAMAGE)
	{
		// With neither an attacking unit nor a support weapon the event would have no source to
		// name, so none is raised.
		if (!attacker && aSupportIndex < 0)
			return;
		const PLG_PendingSupportReports* reports = PLG_PendingSupportReports::ourInstance;
		const TVNG_ScriptArgument arguments[3] = {TVNG_ScriptArgument::Unit(myAgentId),
			attacker ? TVNG_ScriptArgument::Unit(attacker->myAgentId)
					 : TVNG_ScriptArgument::SupportWeapon(reports ? reports->FindSupportOfKey(aSupportIndex) : nullptr),
			TVNG_ScriptArgument::Integer(s32(anAmount))};
		(void)script->CallObjectEvent("OnUnitTakingDamage", arguments, 3);
		if (!attacker)
			return;
	}
	// This event depends on the attacker's mask, not on that of the damaged unit; both events can
	// follow from one hit.
	if (attacker && (attacker->myScriptEventMask & SCRIPT_EVENT_MAKING_DAMAGE))
	{
		const TVNG_ScriptArgument arguments[3] = {TVNG_ScriptArgument::Unit(attacker->myAgentId), TVNG_ScriptArgument::Unit(myAgentId),
			TVNG_ScriptArgument::Integer(s32(anAmount))};
		(void)script->CallObjectEvent("OnUnitMakingDamage", arguments, 3);
	}
}

// Damage without a shot behind it: no armour, forest or delay applies, the impact is 0, the side
// is 0 and the direction is random.
void PLG_Unit::DamageUnit(u32 anAmount, s32 aSupportIndex, const PLG_Unit* anAttacker, PLCO_IPlayer* aPlayer)
{
	TakeDamage(anAmount, 0.0f, anAttacker ? anAttacker->myAgentId : u16(NO_UNIT), PLG_RandomHorizontalDirection(), 0, aPlayer, aSupportIndex);
}

void PLG_Unit::Kill(u16 aKillerId, const QC_Vector3f& aDirection, PLCO_IPlayer* aPlayer)
{
	PLG_PlayerContainer* players = myServices.myPlayerContainer;
	PLG_UnitContainer* units = myServices.myUnitContainer;
	const bool overFlag = IsMatchOver();
	// Health is still above 0 only when the unit is killed directly, not through TakeDamage. The
	// player then scores for all the health that was left.
	if (myHealth > 0 && !overFlag && aPlayer && players)
	{
		const f32 score = PrivDamageScore(u32(myHealth));
		// A killing unit gives -1, meaning no support weapon; without one the score is entered
		// under support index 0.
		const s32 supportFlag = aKillerId < NO_UNIT ? -1 : 0;
		if (aPlayer->IsTeam(myTeam))
		{
			myFriendlyFireDamage += s32(score);
			players->AddFriendlyFireScore(aPlayer, score, supportFlag);
		}
		else
		{
			const PLG_Unit* killer = units && aKillerId < NO_UNIT ? units->GetUnit(aKillerId) : nullptr;
			players->AddDamageScore(aPlayer, score, supportFlag, locTypeIndexOf(killer), locSquadOf(killer), locGlobals(*myType).myScoreToBattleHonorMultiplier);
		}
	}
	// Kills and losses count once per squad: for its last unit.
	if (aPlayer && players && !overFlag && (units ? units->GetSquadSize(mySquadId) : 1) <= 1)
	{
		if (PLG_Player* owner = myOwnerPlayer ? players->FindPlayer(myOwnerPlayer) : nullptr)
			owner->UnitLost(players->StatsOf(*owner));
		// The owner's loss above counts for a kill by the own team too, but the killer is credited
		// only for a unit of another team.
		if (!aPlayer->IsTeam(myTeam))
		{
			if (PLG_Player* killer = players->FindPlayer(aPlayer))
				killer->UnitKilled(players->StatsOf(*killer));
			TVNO_StatsManager::Stats* stats = myIsFortificationUnitFlag && players->myStats
				? players->myStats->GetStatsForPlayer(aPlayer->GetPlayerIndex())
				: nullptr;
			if (stats)
				stats->AddFortificationsDestroyed();
		}
	}
	// The death's data is written before the resupply, the unit's parts and the game mode are
	// told, so that whatever they read from this unit is already final.
	myHealth = 0;
	myKillerId = aKillerId;
	myDeathDirection = aDirection;
	myKillerPlayer = aPlayer;
	myKillerSlot = aPlayer ? aPlayer->GetPlayerIndex() : u8(NO_KILLER_SLOT);
	// A resupply of the squad under way ends with the death.
	if (PLG_Game* game = PLG_Game::GetCurrent())
		game->GetResupply().OnSquadMemberDying(*this);
	// Disabled or dead by the type; the parts hear of it once.
	EnterKilledState();
	const s32 source = mySpawnSource;
	// Types that are merely disabled when killed give nothing back. Source 2 is what
	// PromoteSpecialistReplacement gives its units and 4 marks units made by a script.
	if (!myType->IsDisabledWhenKilled() && myOwnerPlayer && (source == 0 || source == 2 || source == 4))
		(void)myOwnerPlayer->AddApRegrowth(myCreditValue);
	if (TVNG_GameMode* mode = GetMatchGameMode())
		mode->OnUnitKilled(myAgentId, aKillerId, aPlayer ? s32(aPlayer->GetPlayerIndex()) : -1);
}

void PLG_Unit::KillUnattributed()
{
	Kill(NO_UNIT, PLG_RandomHorizontalDirection(), nullptr);
}

// A negative amount is damage and a positive one healing. Healing is scored before Heal runs,
// because the score depends on the health still missing.
void PLG_Unit::ChangeHealth(s32 anAmount, PLCO_IPlayer* aPlayer, const PLG_Unit* aUnit, s32 aSupportIndex)
{
	if (anAmount < 0)
	{
		// The negation is done in 64 bits: -2147483648 has no positive counterpart in 32-bit
		// signed form, but its magnitude fits the unsigned amount.
		if (!myType->IsImmuneToDamage())
			DamageUnit(u32(-s64(anAmount)), aSupportIndex, aUnit, aPlayer);
		return;
	}
	if (anAmount == 0)
		return;
	// Healing first pays off the damage the unit's own side did.
	s32 scored = anAmount;
	if (myFriendlyFireDamage > 0)
	{
		// With 30 points of friendly damage open, healing 20 leaves 10 and scores nothing, while
		// healing 50 scores only the 20 beyond the debt.
		myFriendlyFireDamage -= anAmount;
		scored = myFriendlyFireDamage >= 0 ? 0 : -myFriendlyFireDamage;
	}
	if (scored > 0)
	{
		const s32 maxHealth = myType->GetHealth();
		const s32 missing = maxHealth - myHealth;
		// Healing beyond full health earns nothing: with 20 points to score and 5 missing, 5 are
		// scored.
		scored = scored < missing ? scored : missing;
		const PLCO_GlobalUnitValues& globals = locGlobals(*myType);
		f32 value = maxHealth != 0 ? f32(scored) / f32(maxHealth) * f32(u32(myType->GetScore())) * globals.myHealingScoreMultiplier : 0.0f;
		if (aPlayer && aPlayer == myOwnerPlayer)
			value *= myRepairer ? globals.myRepairRepairerMultiplier : globals.myRepairOwnStandardUnitMultiplier;
		if (myServices.myPlayerContainer)
			myServices.myPlayerContainer->AddHealingScore(aPlayer, value, locTypeIndexOf(aUnit), locSquadOf(aUnit), globals.myScoreToBattleHonorMultiplier);
	}
	// The unit receives the full amount, whatever part of it was scored.
	Heal(anAmount);
}

void PLG_Unit::Heal(s32 anAmount)
{
	const s32 maxHealth = myType->GetHealth();
	if (myHealth >= maxHealth)
		return;
	// Added in 64 bits so that a very large amount cannot overflow before it is capped at the
	// type's health.
	const s64 health = s64(myHealth) + anAmount;
	myHealth = health < maxHealth ? s32(health) : maxHealth;
	// Restore runs only on the step that reaches full health; a unit already full has left above,
	// without a report.
	if (myHealth >= maxHealth)
		Restore();
	if (myServices.myPlayerContainer)
		myServices.myPlayerContainer->UnitHealth(myAgentId, myHealth, 0);
}

void PLG_Unit::Restore()
{
	EnterRestoredState();
	(void)DoStateInput(STATE_INPUT_FULL_HEALTH);
}

// Turns a living squad member into a new unit of this dead specialist's type: the member is
// copied, removed, and a replacement is created in its place. True also when there is nobody to
// replace or promote; false only when the new unit could not be made.
bool PLG_Unit::PromoteSpecialistReplacement()
{
	PLG_UnitContainer* units = myServices.myUnitContainer;
	if (!IsSpecialist() || !units)
		return true;
	QC_GrowingArray<PLG_Unit*> squad;
	squad.Init(6, 6);
	units->GetUnitsInSquad(squad, mySquadId);
	PLG_Unit* member = nullptr;
	for (PLG_Unit* candidate : squad)
	{
		// The squad is listed in joining order, so the longest-serving living infantryman who is
		// not a specialist is taken.
		if (candidate != this && candidate->myHealth > 0 && candidate->myType->GetKind() == KIND_INFANTRY && !candidate->IsSpecialist())
		{
			member = candidate;
			break;
		}
	}
	if (!member)
		return true;
	// What the replacement takes over from the member.
	const s32 health = member->myHealth;
	const QC_Vector3f position = member->myPosition;
	const f32 heading = member->myBodyHeading;
	const s32 credit = member->myCreditValue;
	const s32 team = member->myTeam;
	const u32 stateName = member->myState ? member->myState->GetName() : 0;
	const s32 fireBehaviour = member->myFireBehaviour;
	const f32 experience = member->myExperience;
	const PromotedMove move = member->PrivPromotedMove();
	// This unit's own queue collects the member's pending damage. The replacement later receives
	// both, so promotion does not cancel hits already on their way.
	for (const DelayedDamage& entry : member->myDelayedDamage)
		(void)myDelayedDamage.Add(entry);
	// The member's transport and building take the replacement in.
	PLG_Unit* carrier = member->PrivTransport();
	TVNG_BuildingContainer* buildings = TVNG_BuildingContainer::ourInstance;
	TVNG_Building* building = buildings ? buildings->GetBuilding(member->PrivResidentBuildingId()) : nullptr;
	if (building)
		building->RemoveResident(*member);
	// This unit's abilities, by key, as they stand.
	std::vector<PromotedAbility> abilities;
	// Taken from the dead specialist, not from the member, with their ready times, so that a
	// promotion does not make a used ability ready early.
	if (const TVNG_SpecialAbility* own = TVNG_SpecialAbility::Of(*this))
	{
		for (const TVNG_AbstractAbility* ability : own->GetAbilities())
			abilities.push_back({ability->GetAbilityId(), ability->GetReadyTime(), ability->GetState()});
	}

	member->myRemovedFlag = true;
	(void)units->RemoveUnit(member->myAgentId, false);

	CreateArgs args;
	args.myOwner = GetOwner();
	// Type, squad and owner come from the specialist, while position and heading come from the
	// member: the new unit appears where the member stood.
	args.myType = myType;
	args.myPosition = position;
	args.myHeading = heading;
	args.myNameValue = -1;
	args.mySquadId = mySquadId;
	args.mySpawnSource = 2;
	args.myReplacementFlag = true;
	args.mySquadDefinitionKey = mySquadDefinitionKey;
	args.myCreditValue = myCreditValue;
	// Protects the unit while it is being created; the flag is cleared below, once its health is
	// set.
	args.myInvulnerableFlag = true;
	PLG_Unit* replacement = units->CreateUnit(args);
	if (!replacement)
	{
		// The member is already gone at this point, so a failure here costs the squad both units.
		QC_ERROR("PLG_Unit::PromoteSpecialistReplacement(): no replacement for unit %d", s32(myAgentId));
		return false;
	}
	// CreateUnit has already announced the unit, so the team has to be sent to the players
	// separately.
	replacement->myTeam = team;
	if (myServices.myPlayerContainer)
		myServices.myPlayerContainer->UnitSetTeam(replacement->myAgentId, team);
	replacement->myHealth = health;
	// Replaces the specialist's credit value given at creation with the member's own.
	replacement->myCreditValue = credit;
	(void)replacement->SetFireBehaviour(fireBehaviour);
	replacement->mySpecialists = mySpecialists;
	replacement->myInvulnerableTimer = 0.0f;
	replacement->myInvulnerableFlag = false;
	// Experience is only ever raised here: if the new unit starts with more than the member had,
	// it keeps that.
	if (replacement->myExperience < experience)
		replacement->SetExperience(experience, false);
	for (const DelayedDamage& entry : myDelayedDamage)
		(void)replacement->myDelayedDamage.Add(entry);
	PLG_Container* seats = carrier ? PLG_Container::Of(*carrier) : nullptr;
	if (seats && !seats->IsFull())
		seats->EnterFromWhereItStands(*replacement);
	// The resident part moves in with the building, so that the
	// replacement lives there as the member did.
	if (building)
	{
		PLG_Resident* resident = PLG_Resident::Of(*replacement);
		(void)(resident ? resident->EnterOrder(*building, true) : building->AddResident(*replacement));
	}
	// The member's move order is given again, unless the replacement belongs in a transport, which
	// does the moving for it.
	if (move.myFlag && replacement->myOwnerPlayer && (!carrier || !seats))
	{
		PLG_Game* game = PLG_Game::GetCurrent();
		if (game)
			(void)game->MoveToPosition(replacement->myOwnerPlayer, replacement->myAgentId, move.myDestination.x, move.myDestination.y,
				move.myDestination.z, move.myHeading, move.mySpeed, false, PLCO_IGame::MakeOrderFlags(move.myBackwardsFlag, false, move.myPathType));
	}
	if (stateName != 0)
	{
		const TVNO_StateManager* states = TVNO_StateManager::GetInstance();
		TVNO_State* state = states ? states->FindState(stateName) : nullptr;
		if (state && state != replacement->myState)
		{
			replacement->SetState(state, 0.0f);
			if (myServices.myPlayerContainer)
				myServices.myPlayerContainer->SetState_Unit(replacement->myAgentId, s32(stateName), 0.0f);
		}
	}
	if (TVNG_SpecialAbility* replacementAbilities = TVNG_SpecialAbility::Of(*replacement))
	{
		// Matched by ability key; an ability the replacement does not have is dropped.
		for (const PromotedAbility& taken : abilities)
		{
			if (TVNG_AbstractAbility* ability = replacementAbilities->GetAbility(taken.myKey))
				ability->TakeOverState(taken.myState, taken.myReadyTime);
		}
	}
	return true;
}

PLG_Unit::PromotedMove PLG_Unit::PrivPromotedMove() const
{
	PromotedMove move;
	const PLG_Mover* mover = PLG_Mover::Of(*this);
	if (!mover || !mover->GetMovementHandler().HasTarget())
		return move;
	PLG_MovementHandler& handler = mover->GetMovementHandler();
	move.myFlag = true;
	// The unit's own position and heading serve as the fallback. The handler's final heading
	// counts only if the mover can name a target.
	move.myDestination = myPosition;
	move.myHeading = myBodyHeading;
	if (mover->GetMoveTarget(move.myDestination))
		move.myHeading = handler.GetFinalHeading();
	move.mySpeed = handler.GetOriginalSpeed();
	move.myBackwardsFlag = handler.GetUnitMover() && handler.GetUnitMover()->GetMoveBackwardsFlag();
	move.myPathType = mover->GetPathType();
	return move;
}

namespace
{
	// Decay of the incoming-fire count per game second.
	constexpr f32 locIncomingFireDecay = 0.1f;
}

void PLG_Unit::AddIncomingProjectile()
{
	// The old count is decayed up to now before 1 is added, so this must come before the time
	// stamp changes. A count of 1 that is 5 seconds old has fallen to 0.5 and becomes 1.5.
	myIncomingFire = GetIncomingFire() + 1.0f;
	myIncomingFireTime = QI_Time::ourCurrentTime;
}

f32 PLG_Unit::GetIncomingFire() const
{
	// The decay is worked out on reading, so no update per frame is needed. A single projectile is
	// forgotten after 10 seconds, and the count does not go below 0.
	const f32 decayed = myIncomingFire - locIncomingFireDecay * (QI_Time::ourCurrentTime - myIncomingFireTime);
	return decayed > 0.0f ? decayed : 0.0f;
}
