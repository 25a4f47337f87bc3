// The unit events of the player view: creation, frames, health, death and
// removal, owner and team, state, orders and mover feedback, relations,
// direct control and saved client states. Each acts on the client unit
// table and its units. A unit id names a unit only when it is below 512 and
// its slot holds one; an event for a unit that does not exist is logged and
// answers as its row says.
#include "PLP_Player.h"

#include "PLCO_PlayerInfo.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLCO_UnitType.h"
#include "PLCO_UnitTypeSet.h"
#include "PLP_Mover.h"
#include "PLP_PredefinedSquad.h"
#include "PLP_SquadContainer.h"
#include "PLP_Unit.h"
#include "PLP_UnitContainer.h"
#include "PLP_UnitParts.h"
#include "PLP_UnitRelations.h"
#include "PLP_VisualRep.h"
#include "PLP_UnitSelection.h"
#include "QC_Debug.h"
#include "QI_Time.h"
#include "TVNO_StateManager.h"
#include "TVNP_PSL_NumKills.h"

#include <algorithm>

namespace
{
	// A frame's heading in 256ths of a turn.
	constexpr f32 locHeadingStep = 6.2831853f / 256.0f;
}

const PLCO_PlayerInfo* PLP_Player::PrivLocalRecord() const
{
	return myPlayerTable.GetPlayer(myPlayerIndex);
}

PLP_Unit* PLP_Player::PrivFindUnit(u16 aUnit, const char* aFormat, bool anErrorFlag) const
{
	PLP_Unit* unit = myUnitTable->GetUnit(aUnit);
	if (!unit && aFormat)
	{
		if (anErrorFlag)
			QC_ERROR(aFormat, s32(aUnit));
		else
			QC_LOG(aFormat, s32(aUnit));
	}
	return unit;
}

bool PLP_Player::PrivBlinkUnit(u16 aUnit, bool anOnFlag)
{
	PLP_Unit* unit = PrivFindUnit(aUnit, "unit '%d' did not exist.", true);
	if (!unit)
		return false;
	unit->Blink(anOnFlag);
	return true;
}

bool PLP_Player::PrivResumeDispand(u16 aUnit)
{
	PLP_Unit* unit = PrivFindUnit(aUnit, "unit '%d' did not exist.", true);
	if (!unit)
		return false;
	unit->myBlinkFlag = true;
	return true;
}

bool PLP_Player::PrivUnitCreate(u32 aPersistenceKey, u8 aPlayer, s32 aTeam, u16 aUnit, s32 aType, f32 aX, f32 aY, f32 aZ,
	f32 aHeading, s32 aCurrentHealth, s32 aCurrentFireBehaviour, f32 aCurrentExperience, s32 aSquadId, s32 aFortificationId,
	u8 aDirectFirePlayerSlot, bool anIsReplacementUnitFlag, s32 aSpawnSource)
{
	PLP_UnitContainer::CreateInfo info;
	info.myId = aUnit;
	info.myPersistenceKey = aPersistenceKey;
	info.myOwner = (aPlayer < NUM_SLOTS || aPlayer == OBSERVER_SLOT) ? myPlayerTable.GetPlayer(aPlayer) : nullptr;
	info.myTeam = aTeam;
	info.myType = myUnitTypes ? myUnitTypes->GetUnitTypeByIndex(aType) : nullptr;
	info.myPosition = QC_Vector3f(aX, aY, aZ);
	info.myHeading = aHeading;
	info.myHealth = aCurrentHealth;
	info.myFireBehaviour = aCurrentFireBehaviour;
	info.myExperience = aCurrentExperience;
	info.mySquadId = aSquadId;
	info.myFortificationId = aFortificationId;
	info.myDirectFirePlayerSlot = aDirectFirePlayerSlot;
	info.myIsReplacementUnitFlag = anIsReplacementUnitFlag;
	info.mySpawnSource = aSpawnSource;
	PLP_Unit* unit = myUnitTable->CreateUnit(info);
	if (!unit)
	{
		QC_ERROR("Failed to create unit %d (type: %d)", s32(aUnit), aType);
		return false;
	}
	// The owner's own picture on the unit's model, as the online client's
	// cache and options allow.
	if (unit->myOwner)
		unit->ApplyPlayerContent(PLP_Unit::FindPlayerContent(u32(unit->myOwner->myProfileId)));
	// The spawn marker comes with the HUD.
	if (unit->IsLocalPlayers())
		SetLastEventPosition(unit->myPosition.x, unit->myPosition.y, unit->myPosition.z);
	(void)mySquads->AddUnit(*unit);
	// The game hands the unit to the player of its direct-fire slot.
	if (aDirectFirePlayerSlot < NUM_SLOTS)
		myAssignedUnits[unit->GetAssignmentKey()] = myPlayerTable.GetPlayer(aDirectFirePlayerSlot);
	else
		myAssignedUnits.erase(unit->GetAssignmentKey());
	return true;
}

const PLCO_PlayerInfo* PLP_Player::GetAssignedOwner(u32 anAssignmentKey) const
{
	const auto entry = myAssignedUnits.find(anAssignmentKey);
	return entry == myAssignedUnits.end() ? nullptr : entry->second;
}

void PLP_Player::PrivAssignUnit(u16 aUnit, u8 aSlot)
{
	const PLP_Unit* unit = myUnitTable ? myUnitTable->GetUnit(aUnit) : nullptr;
	if (unit && aSlot < NUM_SLOTS)
		myAssignedUnits[unit->GetAssignmentKey()] = myPlayerTable.GetPlayer(aSlot);
}

void PLP_Player::EnableDisbandUnit(bool anEnabledFlag)
{
	if (mySelection)
		mySelection->myEnableDisbandUnitFlag = anEnabledFlag;
}

void PLP_Player::EnableHoldFire(bool anEnabledFlag)
{
	if (mySelection)
		mySelection->myFireBehaviourChangeFlag = anEnabledFlag;
}

void PLP_Player::PrivDropUnitFromSelection(const PLP_Unit& aUnit)
{
	// Before the squads let the unit go: the selection finds its squads.
	myAssignedUnits.erase(aUnit.GetAssignmentKey());
	if (!mySelection)
		return;
	mySelection->OnUnitRemoved(aUnit);
	mySelection->RemoveUnitFromSquads(aUnit.myId);
}

bool PLP_Player::PrivUnitRemove(u16 aUnit, bool anIsToBeReplacedBySpecialistFlag)
{
	PLP_Unit* unit = PrivFindUnit(aUnit, "unit '%d' did not exist.", false);
	if (!unit)
		return false;
	PrivDropUnitFromSelection(*unit);
	mySquads->RemoveUnit(*unit, !anIsToBeReplacedBySpecialistFlag);
	return myUnitTable->RemoveUnit(aUnit);
}

bool PLP_Player::PrivUnitDestroy(const DestroyRecord& aRecord)
{
	const u16 unitId = aRecord.myUnit;
	// A death for a unit the view does not hold (its creation failed) is
	// logged and dropped.
	PLP_Unit* unit = PrivFindUnit(unitId, "unit '%d' did not exist.", false);
	if (!unit)
		return true;
	if (unit->myUnitType->GetUnitCategory() == CATEGORY_INFANTRY)
		myUnitTable->AlertInfantryNear(unitId);
	if (unit->IsLocalPlayers())
		SetLastEventPosition(unit->myPosition.x, unit->myPosition.y, unit->myPosition.z);
	OnOwnUnitKilled(*unit);
	// The producer's kill count, when the killer is in the table too.
	if (const PLP_Unit* killer = myUnitTable->GetUnit(aRecord.myKiller))
		TVNP_PSL_NumKills::CountKill(unit->GetTeam(), killer->GetTeam());
	PrivKillFeedback(*unit, aRecord.myKiller);
	PrivDropUnitFromSelection(*unit);
	mySquads->RemoveUnit(*unit, true);
	const bool deathEffectFlag = unit->myIsVisibleFlag && unit->myBuildingId == PLP_Unit::NO_BUILDING && !unit->GetContainerOf();
	if (deathEffectFlag)
		(void)PrivSpawnUnitDeathEffect(*unit, aRecord);
	return myUnitTable->DestroyUnit(unitId, deathEffectFlag);
}

bool PLP_Player::PrivUnitFrame(u16 aUnit, f32 aX, f32 aY, f32 aZ, u8 aPackedHeading, f32 aLookPitch, f32 aRoll, u8 aShooterCount,
	const PLCO_AimRecord* someAimRecords)
{
	PLP_Unit* unit = PrivFindUnit(aUnit, "failed to find unit %d", false);
	if (!unit)
		return false;
	// The shooters turn their fire positions by the body heading: the aim
	// records' headings are the turrets' own, from the body (the game's look
	// heading already holds the current turret's, and would turn it twice).
	// The look pitch and roll are the body's pitch and bank the unit keeps.
	const f32 heading = f32(aPackedHeading) * locHeadingStep;
	unit->ApplyFrame(QC_Vector3f(aX, aY, aZ), heading, heading, aLookPitch, aRoll, someAimRecords ? aShooterCount : 0, someAimRecords);
	return true;
}

bool PLP_Player::PrivUnitHealth(u16 aUnit, s32 aHealth, u8 aDirection)
{
	PLP_Unit* unit = PrivFindUnit(aUnit, "unit '%d' did not exist.", false);
	if (!unit)
		return true;
	unit->SetHealth(aHealth, s32(aDirection), unit->IsLocalPlayers());
	if (unit->myUnitType->GetUnitCategory() == CATEGORY_INFANTRY)
		myUnitTable->AlertInfantryNear(aUnit);
	return true;
}

bool PLP_Player::PrivUnitSetOwner(u16 aUnit, u8 aPlayer)
{
	PLP_Unit* unit = PrivFindUnit(aUnit, "unit '%d' did not exist.", true);
	if (!unit)
		return false;
	unit->myOwner = (aPlayer < NUM_SLOTS || aPlayer == OBSERVER_SLOT) ? myPlayerTable.GetPlayer(aPlayer) : nullptr;
	return true;
}

bool PLP_Player::PrivUnitSetTeam(u16 aUnit, s32 aTeam)
{
	PLP_Unit* unit = PrivFindUnit(aUnit, "unit '%d' did not exist.", true);
	if (!unit)
		return false;
	unit->SetTeam(aTeam);
	return true;
}

bool PLP_Player::PrivSetStateUnit(u16 aUnit, s32 aStateName, f32 aTransitionTime)
{
	++myStateChanges;
	PLP_Unit* unit = PrivFindUnit(aUnit, "Failed to find unit %i", false);
	if (!unit)
		return false;
	const TVNO_StateManager* states = TVNO_StateManager::GetInstance();
	TVNO_State* state = states ? states->FindState(u32(aStateName)) : nullptr;
	if (!state)
	{
		QC_LOG("Failed to find state with id #%i", aStateName);
		return false;
	}
	unit->SetState(state, aTransitionTime);
	return true;
}

bool PLP_Player::PrivDivizizarLongMove(u16 aMover, f32 aX, f32 aZ)
{
	PLP_Unit* unit = PrivFindUnit(aMover, "Unit '%d' did not exist.", true);
	if (!unit)
		return false;
	unit->SetLongMoveTarget(aX, aZ);
	return true;
}

bool PLP_Player::PrivSetDirectControlMode(u8 /*aSlot*/, u16 aUnit, bool anOnFlag)
{
	PLP_Unit* unit = myUnitTable->GetUnit(aUnit);
	if (!unit)
	{
		QC_LOG("Unit Not Found");
		return false;
	}
	if (!anOnFlag)
	{
		// The in-game interface's direct control comes with the input.
		if (unit->myDirectFireMode)
			unit->myDirectFireMode->myControllingPlayer = -1;
		return true;
	}
	if (!unit->myDirectFireMode)
	{
		QC_LOG("Unit LACKS DFM parasite");
		return false;
	}
	// The fortification zones of the client game objects are not built:
	// no unit is in one.
	QC_LOG("found no zone for unit");
	return false;
}

bool PLP_Player::PrivAddLOSArea(const LOSArea& anArea)
{
	// The fog of war reveals the area: the record's second position is a
	// rectangle's width and length, its second radius the angle.
	if (TV3D_FogOfWar* fogOfWar = TV3D_FogOfWar::GetInstance())
	{
		TV3D_LOSArea area;
		area.myId = anArea.myId;
		area.myShape = anArea.myKind;
		area.myX = anArea.myPosition[0];
		area.myZ = anArea.myPosition[1];
		area.myRadius = anArea.myRadius;
		area.myWidth = anArea.myTarget[0];
		area.myLength = anArea.myTarget[1];
		area.myAngle = anArea.myTargetRadius;
		area.myTeam = anArea.myTeam;
		fogOfWar->AddArea(area, QI_Time::ourCurrentTime);
	}
	if (!myMultiplayerFlag)
		return true;
	LOSArea area = anArea;
	area.myExpiry = QI_Time::ourCurrentTime + 30.0f;
	myLOSAreas.push_back(area);
	return true;
}

bool PLP_Player::PrivSetLOSAreaTimeToDie(s32 anAreaId, f32 aTimeToDie)
{
	if (TV3D_FogOfWar* fogOfWar = TV3D_FogOfWar::GetInstance())
		fogOfWar->SetAreaEndTime(anAreaId, QI_Time::ourCurrentTime + aTimeToDie);
	if (!myMultiplayerFlag)
		return true;
	for (LOSArea& area : myLOSAreas)
		if (area.myId == anAreaId)
			area.myExpiry = QI_Time::ourCurrentTime + aTimeToDie;
	return true;
}

bool PLP_Player::PrivClearOrderQueue(u16 aUnit)
{
	if (PLP_Unit* unit = myUnitTable->GetUnit(aUnit))
		unit->ClearQueuedOrders();
	return true;
}

void PLP_Player::PrivSquadLeaderSound(PLP_Unit& aUnit, s32 aSound)
{
	if (!mySquads->IsSquadLeadUnit(aUnit))
		return;
	aUnit.mySquadFeedbackGivenFlag = true;
	if (PLP_PredefinedSquad* squad = aUnit.GetSquad())
		(void)squad->PlayLeaderSound(aSound, aUnit.myPosition);
}

bool PLP_Player::PrivMoverIsMoving(u16 aMover, f32 aX, f32 aY, f32 aZ, bool anAdvanceFlag)
{
	PLP_Unit* unit = PrivFindUnit(aMover, "aMover '%d' did not exist.", true);
	if (!unit)
		return false;
	if (anAdvanceFlag)
		(void)unit->RemoveOldestQueuedOrder();
	PrivSquadLeaderSound(*unit, PLP_PredefinedSquad::SOUND_START_MOVING);
	unit->SetMoveTarget(QC_Vector3f(aX, aY, aZ));
	return true;
}

bool PLP_Player::PrivMoverIsFollowing(u16 aMover, u16 aUnit)
{
	if (!myUnitTable->GetUnit(aUnit))
	{
		QC_ERROR("Target unit '%d' did not exist.", s32(aUnit));
		return false;
	}
	PLP_Unit* mover = PrivFindUnit(aMover, "Mover unit '%d' did not exist.", true);
	if (!mover)
		return false;
	if (!mover->GetMover())
	{
		QC_ERROR("Mover unit '%d' had no mover.", s32(aMover));
		return false;
	}
	mover->GetMover()->OnNewTarget();
	return true;
}

bool PLP_Player::PrivMoverHalted(u16 aMover)
{
	PLP_Unit* unit = PrivFindUnit(aMover, "unit '%d' did not exist.", true);
	if (!unit)
		return false;
	if (PLP_Mover* mover = unit->GetMover())
	{
		PrivSquadLeaderSound(*unit, PLP_PredefinedSquad::SOUND_STOP_MOVING);
		mover->OnHalted();
		(void)unit->RemoveOldestQueuedOrder();
	}
	return true;
}

bool PLP_Player::PrivUnitStopped(u16 aUnit)
{
	PLP_Unit* unit = PrivFindUnit(aUnit, "unit '%d' did not exist.", true);
	if (!unit)
		return false;
	if (PLP_Mover* mover = unit->GetMover())
		mover->OnStopped();
	return true;
}

bool PLP_Player::PrivUnitCheck(u16 aUnit)
{
	return PrivFindUnit(aUnit, "failed to find unit %d", false) != nullptr;
}

bool PLP_Player::PrivMoverQueued(u16 aMover, f32 aX, f32 aY, f32 aZ)
{
	PLP_Unit* unit = PrivFindUnit(aMover, "Failed: No unit (%d)", false);
	if (!unit)
		return false;
	return unit->AddQueuedOrder(0, QC_Vector3f(aX, aY, aZ));
}

bool PLP_Player::PrivUnitSetFireBehaviour(u16 aUnit, s32 aFireBehaviour)
{
	PLP_Unit* unit = myUnitTable->GetUnit(aUnit);
	if (!unit)
		return false;
	unit->myFireBehaviour = aFireBehaviour;
	if (mySelection && mySelection->ContainsUnit(mySelection->GetCurrentSelection(), aUnit))
		return mySelection->UpdateObservers();
	return true;
}

bool PLP_Player::PrivSetExperienceLevel(u16 aUnit, u8 aLevel)
{
	if (PLP_Unit* unit = myUnitTable->GetUnit(aUnit))
		unit->myExperienceLevel = aLevel < 6 ? s32(aLevel) : 5;
	return true;
}

bool PLP_Player::PrivCreateUnitRelation(u8 aType, u16 aFirstUnit, u16 aSecondUnit)
{
	if (!myUnitTable->GetUnit(aFirstUnit) || !myUnitTable->GetUnit(aSecondUnit))
		return false;
	// A relation list the store does not have (from a host or a replay) is
	// logged and dropped.
	if (!myUnitRelations->AddRelation(aType, aFirstUnit, aSecondUnit))
		QC_LOG("unit relation list %d does not exist", s32(aType));
	return true;
}

bool PLP_Player::PrivDestroyUnitRelations(u8 aType, u16 aFirstUnit, u16 aSecondUnit)
{
	const u16 first = myUnitTable->GetUnit(aFirstUnit) ? aFirstUnit : u16(PLP_UnitRelations::ANY_UNIT);
	const u16 second = myUnitTable->GetUnit(aSecondUnit) ? aSecondUnit : u16(PLP_UnitRelations::ANY_UNIT);
	(void)myUnitRelations->RemoveRelations(aType, first, second);
	return true;
}

bool PLP_Player::PrivDestroyUnitRelationsUnit(u16 aUnit)
{
	if (!myUnitTable->GetUnit(aUnit))
		return false;
	myUnitRelations->RemoveAllRelationsOf(aUnit);
	return true;
}

bool PLP_Player::PrivSaveClientStateForUnit(u16 aUnit)
{
	const PLP_Unit* unit = myUnitTable->GetUnit(aUnit);
	if (!unit || !unit->GetVisualRep())
		return false;
	SavedUnitState saved;
	saved.myUnit = aUnit;
	saved.myAnimation = unit->GetVisualRep()->GetAnimation();
	saved.myHealth = unit->myHealth;
	saved.myFireBehaviour = unit->myFireBehaviour;
	mySavedUnitStates.push_back(saved);
	return true;
}

bool PLP_Player::PrivRestoreClientStateForUnit(u16 anOldUnit, u16 aNewUnit)
{
	auto found = std::find_if(mySavedUnitStates.begin(), mySavedUnitStates.end(),
		[&](const SavedUnitState& aState) { return aState.myUnit == anOldUnit; });
	if (found == mySavedUnitStates.end())
		return false;
	const SavedUnitState saved = *found;
	// The last record moves into its place.
	*found = mySavedUnitStates.back();
	mySavedUnitStates.pop_back();
	PLP_Unit* unit = myUnitTable->GetUnit(aNewUnit);
	if (!unit)
		return false;
	if (unit->GetVisualRep())
		unit->GetVisualRep()->PlayState(saved.myAnimation.c_str());
	unit->SetHealth(saved.myHealth, 0, false);
	unit->myFireBehaviour = saved.myFireBehaviour;
	return true;
}
