/*
 * Turns what the game tells one computer player into state for its AI. Create checks the arguments
 * and builds the bot with its PL_CAI_AI; from then on the handlers write unit state into the AI's
 * object container, pass relations and victory locations to the AI itself, and put points,
 * requests and shots into the commander's data. A handler's bool tells whether the bot could take
 * the message, not whether an order succeeded, and several log lines describe false as the bot
 * leaving the match. AI, commander and commander data can each be absent, so the handlers test
 * that chain before they use it.
 */
#include "PL_AIPlayer.h"

#include "PLCO_IGame.h"
#include "PLCO_MissionInfo.h"
#include "PLCO_PersistenceManager.h"
#include "PLCO_PlayerInfo.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLCO_SupportThing.h"
#include "PL_CAI_AI.h"
#include "PL_CAI_BotContainer.h"
#include "PL_CAI_CommanderAI.h"
#include "PL_CAI_CommanderAI_Data.h"
#include "PL_CAI_BaseTypeContainer.h"
#include "PL_CAI_Type.h"
#include "QC_Debug.h"
#include "QI_Time.h"
#include "TVNO_GameSetup.h"
#include "TVNO_SupportManager.h"

#include <algorithm>
#include <numbers>

namespace
{
	// Game-mode data item 10: the rules restarted the fronts.
	constexpr u8 locGameModeDataReset = 10;

	// Fire times of units and the end times of danger circles both come from this clock, so the
	// two can be compared with each other.
	f32 locGameTime()
	{
		return QI_Time::ourCurrentTime;
	}
}

// The initializers dereference the mission and the teams before the body runs, so both must be
// checked by the caller, as Create does. The persistence id is derived from the slot; PrivInit
// gives the AI the same one.
PL_AIPlayer::PL_AIPlayer(const CreateArgs& someArgs)
	: PLCO_IPlayer(someArgs.myMission->GetPlayerTable(), someArgs.mySlot, *someArgs.myTeams, -1.0f)
	, PLCO_Persistent<PL_AIPlayer>(GetInstanceIdForSlot(someArgs.mySlot))
	, myMission(someArgs.myMission)
	, myGame(someArgs.myGame)
	, myTypes(someArgs.myTypes)
	, myInfluenceIndex(someArgs.myInfluenceIndex)
	, mySkillLevel(someArgs.mySkillLevel)
	, myContainer(someArgs.myContainer)
{
	// The spawn searches keep a team's drops apart by it after a load too.
	AddMemoryMember("myHomePosition", &myHomePosition);
	// Comes after the registration above, so that the load has the member's address to fill.
	LoadMembers();
}

PL_AIPlayer::~PL_AIPlayer()
{
	// Resetting here, in the body, destroys the AI while the rest of this player still exists. The
	// AI was given a pointer to this player in PrivInit, and the members and bases go after the
	// body.
	myAI.reset();
}

// The way to make a bot: it returns a fully set up player that the caller owns, or null. Types and
// container may be null, since the handlers that use them test for it; game, mission and teams may
// not.
PL_AIPlayer* PL_AIPlayer::Create(const CreateArgs& someArgs)
{
	// These tests come before the new because the constructor already dereferences the mission and
	// the teams, and SendMatchReadyCheck later uses the game without a test. Slots count from 0,
	// so a slot equal to ourNumPlayers is refused too.
	if (!someArgs.myGame || !someArgs.myMission || !someArgs.myTeams || someArgs.mySlot >= PLCO_PlayerInfoTable::ourNumPlayers)
	{
		QC_ERROR("PL_AIPlayer::Create(): the bot of slot %u has no game, match information or teams, or no such slot", u32(someArgs.mySlot));
		return nullptr;
	}
	PL_AIPlayer* bot = new PL_AIPlayer(someArgs);
	if (!bot->PrivInit(someArgs))
	{
		// Nothing else owns the half-built bot yet, so it is deleted here before null goes back.
		delete bot;
		return nullptr;
	}
	return bot;
}

bool PL_AIPlayer::PrivInit(const CreateArgs& someArgs)
{
	PL_CAI_AI::CreateArgs args;
	args.myInstanceId = GetInstanceIdForSlot(someArgs.mySlot);
	args.myAIIndex = someArgs.mySlot;
	args.mySlot = someArgs.mySlot;
	args.myPlayer = this;
	args.myGame = someArgs.myGame;
	args.myRole = someArgs.myRole;
	args.myAIFileName = someArgs.myAIFile;
	args.myMission = someArgs.myMission;
	args.myBuildingTypes = someArgs.myBuildingTypes;
	args.myTypes = someArgs.myTypes;
	args.mySkillLevel = someArgs.mySkillLevel;
	args.myFPMFlag = someArgs.myFPMFlag;
	// The platoon counts are told apart by position alone: 0 FPM, 1 ToW, 2 assault, 3 team
	// deathmatch. Whoever fills the array must keep this order, as a swapped pair would still
	// compile.
	args.myPlatoonsForFPM = someArgs.myPlatoonCounts[0];
	args.myPlatoonsForToW = someArgs.myPlatoonCounts[1];
	args.myPlatoonsForAssault = someArgs.myPlatoonCounts[2];
	args.myPlatoonsForTeamDeathMatch = someArgs.myPlatoonCounts[3];
	myAI.reset(PL_CAI_AI::Create(args));
	if (!myAI)
		return false;
	// A campaign's bots wait for the mission script; a loaded one keeps its
	// saved state.
	if (someArgs.myWaitForScriptFlag && !PLCO_PersistenceManager::IsLoading())
		myAI->SetEnabled(false);
	// The game does not tell a loaded bot its action points again: its
	// commander takes the player's restored ones before its first frame.
	myLoadedAPPendingFlag = PLCO_PersistenceManager::IsLoading();
	return true;
}

// Works once per load: the flag is cleared before the copy, so later calls return at once.
// PrivCopyAP does nothing without commander data, so the call belongs after the commander and its
// data exist. It also sets the spending limit, which ChangeAP alone would leave alone.
void PL_AIPlayer::TakeLoadedActionPoints()
{
	if (!myLoadedAPPendingFlag)
		return;
	myLoadedAPPendingFlag = false;
	PrivCopyAP(true);
}

// Takes the bot out of play without destroying it: its missions are cleared, then the AI is
// switched off. The handlers go on updating its units, but PrivShot queues no unseen shots while
// it is disabled.
void PL_AIPlayer::Disable()
{
	if (!myAI)
		return;
	if (PL_CAI_CommanderAI* commander = myAI->GetCommander())
		commander->ClearPlatoonMissions();
	myAI->SetEnabled(false);
}

// A bot without an AI reads as DISABLED, the same as one that was switched off.
const char* PL_AIPlayer::GetStatusText() const
{
	return myAI && myAI->IsEnabled() ? "ENABLED" : "DISABLED";
}

// ---------------------------------------------------------------------------
// Units

PL_CAI_GameUnit* PL_AIPlayer::PrivUnit(u16 aUnit, const char* aHandler)
{
	// Null stands for two cases, no AI at all and no unit under this id, and both log the same
	// line with the handler's name. A non-null result therefore also proves that myAI is set,
	// which callers rely on when they use myAI without a test of their own.
	PL_CAI_GameUnit* unit = myAI ? myAI->GetObjects().GetUnit(aUnit) : nullptr;
	if (!unit)
		QC_LOG("PL_AIPlayer::%s(): the bot of slot %u has no AI unit for unit %u and leaves the match", aHandler, u32(GetPlayerIndex()), u32(aUnit));
	return unit;
}

// The result tells whether the unit was found, not whether the order was refused. MoverCantMove
// for a known unit stores RESPONSE_FAILED and still returns true; for an unknown unit nothing is
// stored and it returns false.
bool PL_AIPlayer::PrivSetOrderRefused(u16 aUnit, bool aRefusedFlag, const char* aHandler)
{
	PL_CAI_GameUnit* unit = PrivUnit(aUnit, aHandler);
	if (unit)
		unit->myOrderResponse = aRefusedFlag ? PL_CAI_BaseUnit::RESPONSE_FAILED : PL_CAI_BaseUnit::RESPONSE_ACCEPTED;
	return unit != nullptr;
}

bool PL_AIPlayer::PrivSetMoving(u16 aUnit, bool aMovingFlag, const char* aHandler)
{
	PL_CAI_GameUnit* unit = PrivUnit(aUnit, aHandler);
	if (!unit)
		return false;
	unit->myIsMovingFlag = aMovingFlag;
	// Starting and stopping both count as an answer to an order, so either one replaces an earlier
	// RESPONSE_FAILED.
	unit->myOrderResponse = PL_CAI_BaseUnit::RESPONSE_ACCEPTED;
	return true;
}

// Just two states are passed on: state 0 is reported as 0 and state 3 as 1, while 1 and 2 change
// nothing. The cast gives null when the instance is absent or of another container type, and the
// message then counts as taken.
bool PL_AIPlayer::RepairablePropDamaged(s32 aName, s32 aState, s32, s32, bool)
{
	PL_CAI_BotContainer* container = dynamic_cast<PL_CAI_BotContainer*>(PL_AIPlayerContainer::ourInstance);
	if (container && container->IsBridge(aName) && (aState == 0 || aState == 3))
		container->ReportBridgeState(aName, aState == 0 ? 0 : 1, *this);
	return true;
}

bool PL_AIPlayer::BuildingDamaged(s32 aName, s32 aHealth, s32, bool)
{
	return myAI && myAI->ReportBuildingState(aName, aHealth);
}

bool PL_AIPlayer::UnitCreate(u32 /*aPersistenceKey*/, u8 aPlayer, s32 aTeam, u16 aUnit, s32 aType, f32 aX, f32 aY, f32 aZ, f32 aHeading,
	s32 aCurrentHealth, s32 /*aCurrentFireBehaviour*/, f32 aCurrentExperience, u8 /*aNumShooters*/, s32 aSquadId, s32 aFortificationId,
	u8 /*aDirectFirePlayerSlot*/, bool anIsReplacementUnitFlag, s32 /*aSpawnSource*/)
{
	// Without the match's AI types the unit is taken without one.
	s32 aiType = -1;
	if (myTypes)
	{
		// The game's type index and the AI's type id are separate numberings, so the lookup is
		// needed before the unit is made. A negative id means the type is not mapped, and the
		// handler stops before anything is created.
		aiType = myTypes->GetTypeIdForGameIndex(aType);
		if (aiType < 0)
		{
			QC_LOG("PL_AIPlayer::UnitCreate(): unit type %d of unit %u has no AI type; the bot of slot %u leaves the match", aType, u32(aUnit),
				u32(GetPlayerIndex()));
			return false;
		}
	}
	// Both numbers travel on: myGameType keeps the game's index and myTypeId the AI's id, which
	// stays -1 when the match has no AI types.
	PL_CAI_GameObjectContainer::CreateArgs args;
	args.myId = aUnit;
	args.myGameType = aType;
	args.myTypeId = aiType;
	args.myPlayer = aPlayer;
	args.myTeam = aTeam;
	args.myPosition.Set(aX, aY, aZ);
	args.myHeading = aHeading;
	args.myHealth = aCurrentHealth;
	args.myExperience = aCurrentExperience;
	args.mySquadId = aSquadId;
	args.myFortificationId = aFortificationId;
	args.myIsReplacementFlag = anIsReplacementUnitFlag;
	if (!myAI || !myAI->CreateUnit(args))
	{
		QC_LOG("PL_AIPlayer::UnitCreate(): unit %u is outside the unit slots; the bot of slot %u leaves the match", u32(aUnit), u32(GetPlayerIndex()));
		return false;
	}
	return true;
}

// More lenient than UnitDestroy: a unit the bot does not know, or a bot without an AI, still gives
// true, and no fortification is reported as lost.
bool PL_AIPlayer::UnitRemove(u16 aUnit, bool /*anIsToBeReplacedBySpecialistFlag*/)
{
	if (myAI)
		(void)myAI->GetObjects().AgentRemove(aUnit);
	return true;
}

bool PL_AIPlayer::UnitDestroy(u16 aUnit, u16 /*aKiller*/, u32 /*aKillerExperience*/, f32 /*aHitDirectionX*/, f32 /*aHitDirectionY*/,
	f32 /*aHitDirectionZ*/, f32 /*anExplosionForce*/)
{
	const PL_CAI_GameUnit* unit = PrivUnit(aUnit, "UnitDestroy");
	if (!unit)
		return false;
	// A fallen fortification leaves its perimeter points weaker before the
	// unit leaves the view.
	if (unit->myFortificaitonId != -1)
		myAI->FortificationDestroyed(unit->myFortificaitonId);
	// The unit pointer must not be used after this call, which takes the unit out of the view;
	// everything needed from it has been read above.
	return myAI->GetObjects().AgentDestroyed(aUnit);
}

bool PL_AIPlayer::UnitFrame(u16 aUnit, f32 aX, f32 aY, f32 aZ, u8 aPackedHeading, u8 aPackedSpeed, u8 aStateFlags, u16 /*aTargetUnit*/,
	f32 /*aLookHeading*/, f32 /*aLookPitch*/, f32 /*aRoll*/, u8 /*aShooterCount*/, const PLCO_AimRecord* /*someAimRecords*/)
{
	// Every frame reaches every bot each step: a plain look-up, PrivUnit's
	// line for a missing unit. Heading in 256ths of a turn; flag 1: firing.
	// The bots plan on the ground plane: the look angles are not theirs.
	if (!myAI)
		return PrivUnit(aUnit, "UnitFrame") != nullptr;
	PL_CAI_GameObjectContainer& objects = myAI->GetObjects();
	PL_CAI_GameUnit* unit = objects.GetUnit(aUnit);
	// The game sends the frames in the order of the units' ids, each to
	// every bot before the next: this bot's copy of the next unit is
	// fetched while the other bots take this frame.
	objects.PrefetchUnit(u32(aUnit) + 1, true);
	// The slow path for a missing unit: PrivUnit looks it up again, finds null, logs and so makes
	// the result false. Known units skip that second lookup and the handler name.
	if (!unit)
		return PrivUnit(aUnit, "UnitFrame") != nullptr;
	// The packed heading becomes radians: 64 gives 64 * 2 pi / 256 = pi / 2, a quarter turn, and
	// 255 stays just below a full turn. Only the lowest state bit is read, so flags 3 and 1 both
	// mean firing. The packed speed is stored below as it came, without conversion.
	unit->SetFrame(QC_Vector3f(aX, aY, aZ), f32(aPackedHeading) * (2.0f * std::numbers::pi_v<f32> / 256.0f), (aStateFlags & 1) != 0);
	unit->myPackedSpeed = aPackedSpeed;
	return true;
}

// A health of 0 is stored like any other value and does not remove the unit here; that is left to
// UnitDestroy and UnitRemove.
bool PL_AIPlayer::UnitHealth(u16 aUnit, s32 aHealth, u8 /*aDirection*/)
{
	PL_CAI_GameUnit* unit = PrivUnit(aUnit, "UnitHealth");
	if (unit)
		unit->myHealth = aHealth;
	return unit != nullptr;
}

bool PL_AIPlayer::UnitSetOwner(u16 aUnit, u8 aPlayer)
{
	PL_CAI_GameUnit* unit = PrivUnit(aUnit, "UnitSetOwner");
	if (unit)
		unit->myOwner = aPlayer;
	return unit != nullptr;
}

// Team and owner are kept apart, so a change of owner does not move the unit to another team.
// PrivShot compares this team with the bot's own, so the change counts from the unit's next shot.
bool PL_AIPlayer::UnitSetTeam(u16 aUnit, s32 aTeam)
{
	PL_CAI_GameUnit* unit = PrivUnit(aUnit, "UnitSetTeam");
	if (unit)
		unit->myTeam = aTeam;
	return unit != nullptr;
}

// For these three the game's answer also says whether the unit moves. The positions and the
// followed unit are dropped, as positions arrive with UnitFrame.
bool PL_AIPlayer::MoverIsMoving(u16 aMover, f32, f32, f32, f32, bool) { return PrivSetMoving(aMover, true, "MoverIsMoving"); }
bool PL_AIPlayer::MoverIsFollowing(u16 aMover, u16) { return PrivSetMoving(aMover, true, "MoverIsFollowing"); }
bool PL_AIPlayer::UnitStopped(u16 aUnit) { return PrivSetMoving(aUnit, false, "UnitStopped"); }

// The handlers below share one outcome, RESPONSE_FAILED on the ordered unit, whatever the target
// was. The movement flag stays as it was, because a refused order does not stop a unit that is
// already under way.
bool PL_AIPlayer::MoverCantMove(u16 aMover, f32, f32, f32, f32) { return PrivSetOrderRefused(aMover, true, "MoverCantMove"); }
bool PL_AIPlayer::MoverCantFollow(u16 aMover, u16) { return PrivSetOrderRefused(aMover, true, "MoverCantFollow"); }
bool PL_AIPlayer::UnitCantStop(u16 aUnit) { return PrivSetOrderRefused(aUnit, true, "UnitCantStop"); }
bool PL_AIPlayer::ShooterCantAttack_UnitList(u16 aShooter, u8, const u16*) { return PrivSetOrderRefused(aShooter, true, "ShooterCantAttack_UnitList"); }
bool PL_AIPlayer::ShooterCantAttack_Unit(u16 aShooter, u16) { return PrivSetOrderRefused(aShooter, true, "ShooterCantAttack_Unit"); }
bool PL_AIPlayer::ShooterCantAttack_Pos(u16 aShooter, f32, f32, f32) { return PrivSetOrderRefused(aShooter, true, "ShooterCantAttack_Pos"); }
bool PL_AIPlayer::ContainerCantLoad(u16 aContainer, u16) { return PrivSetOrderRefused(aContainer, true, "ContainerCantLoad"); }
bool PL_AIPlayer::ContainerCantUnload(u16 aContainer, u16) { return PrivSetOrderRefused(aContainer, true, "ContainerCantUnload"); }
bool PL_AIPlayer::ContainerCantUnloadAll(u16 aContainer) { return PrivSetOrderRefused(aContainer, true, "ContainerCantUnloadAll"); }
bool PL_AIPlayer::ResidentCantEnterBuilding(u16 aResident, s32) { return PrivSetOrderRefused(aResident, true, "ResidentCantEnterBuilding"); }
bool PL_AIPlayer::BridgeLayerCantLayBridge(u16 aUnit) { return PrivSetOrderRefused(aUnit, true, "BridgeLayerCantLayBridge"); }
bool PL_AIPlayer::BridgeLayerQueued(u16 aUnit) { return PrivSetOrderRefused(aUnit, true, "BridgeLayerQueued"); }
bool PL_AIPlayer::BridgeLayerWillRemoveBridge(u16 aUnit) { return PrivSetOrderRefused(aUnit, true, "BridgeLayerWillRemoveBridge"); }
bool PL_AIPlayer::BridgeLayerCantRemoveBridge(u16 aUnit) { return PrivSetOrderRefused(aUnit, true, "BridgeLayerCantRemoveBridge"); }

bool PL_AIPlayer::RepairerCantRepair(u16 aRepairer, u16 aUnitToRepair)
{
	QC_LOG("PL_AIPlayer::RepairerCantRepair(): unit %u cannot repair unit %u", u32(aRepairer), u32(aUnitToRepair));
	return PrivSetOrderRefused(aRepairer, true, "RepairerCantRepair");
}

// These write RESPONSE_ACCEPTED, which also wipes out a refusal left by an earlier order. Just the
// latest answer is kept per unit, with no record of which order it belonged to.
bool PL_AIPlayer::ShooterIsAttacking_UnitList(u16 aShooter, u8, const u16*) { return PrivSetOrderRefused(aShooter, false, "ShooterIsAttacking_UnitList"); }
bool PL_AIPlayer::ShooterIsAttacking_Unit(u16 aShooter, u16) { return PrivSetOrderRefused(aShooter, false, "ShooterIsAttacking_Unit"); }
bool PL_AIPlayer::ShooterIsAttacking_Pos(u16 aShooter, f32, f32, f32) { return PrivSetOrderRefused(aShooter, false, "ShooterIsAttacking_Pos"); }
bool PL_AIPlayer::ContainerWillLoad(u16 aContainer, u16, f32, f32, f32) { return PrivSetOrderRefused(aContainer, false, "ContainerWillLoad"); }
bool PL_AIPlayer::UnitWillLoadQueued(u16 aUnit, u16) { return PrivSetOrderRefused(aUnit, false, "UnitWillLoadQueued"); }
bool PL_AIPlayer::ContainerWillUnloadAllQueued(u16 aContainer) { return PrivSetOrderRefused(aContainer, false, "ContainerWillUnloadAllQueued"); }
bool PL_AIPlayer::ResidentWillEnterBuilding(u16 aResident, s32, f32, f32, f32) { return PrivSetOrderRefused(aResident, false, "ResidentWillEnterBuilding"); }
bool PL_AIPlayer::ResidentWillEnterBuildingQueued(u16 aResident, s32) { return PrivSetOrderRefused(aResident, false, "ResidentWillEnterBuildingQueued"); }
bool PL_AIPlayer::BlowerBlew(u16 aBlower) { return PrivSetOrderRefused(aBlower, false, "BlowerBlew"); }
bool PL_AIPlayer::RepairerWillRepair(u16 aRepairer, u16) { return PrivSetOrderRefused(aRepairer, false, "RepairerWillRepair"); }
bool PL_AIPlayer::RepairerWillRepairQueued(u16 aRepairer, u16) { return PrivSetOrderRefused(aRepairer, false, "RepairerWillRepairQueued"); }
bool PL_AIPlayer::BridgeLayerWillLayBridge(u16 aUnit, f32, f32, f32, f32) { return PrivSetOrderRefused(aUnit, false, "BridgeLayerWillLayBridge"); }

bool PL_AIPlayer::UpdateLOS(const PLCO_BitArray& aLOSSet)
{
	if (myAI)
		myAI->GetObjects().UpdateLOS(aLOSSet);
	return true;
}

// The game names a shot's unit last; the shooter before it is the index of
// the unit's weapon that fired, not a unit.
bool PL_AIPlayer::PrivShot(u16 aUnit, const char* aHandler, f32 aX, f32 aY, f32 aZ)
{
	// From here on myAI is known to be set, since PrivUnit returns null without one.
	PL_CAI_GameUnit* shooter = PrivUnit(aUnit, aHandler);
	if (!shooter)
		return false;
	// Stamped for every known shooter, friend or enemy, seen or not, and also while the bot is
	// disabled. Only the queue below has further conditions.
	shooter->myLastFireTime = locGameTime();
	// A shot by a unit of another team that the bot does not see: the
	// commander data turns it into an assumed enemy on its next step.
	PL_CAI_CommanderAI_Data* data = myAI->GetCommander() ? myAI->GetCommander()->GetData() : nullptr;
	// All four conditions must hold: commander data, an enabled AI, an unseen shooter and another
	// team. A visible enemy's shot thus changes its fire time and nothing more. The entry keeps
	// the shot's start point from the message, not the position stored for the unit.
	if (data && myAI->IsEnabled() && !shooter->myIsVisibleFlag && shooter->myTeam != myAI->GetWrapper().GetOwnTeam())
		data->myUnseenShots.push_back(PL_CAI_UnseenShot{ aUnit, { aX, aY, aZ } });
	return true;
}

bool PL_AIPlayer::ProjectileStraightCreate(u32, f32 aX, f32 aY, f32 aZ, f32, f32, f32, u16, u16 aUnit)
{
	return PrivShot(aUnit, "ProjectileStraightCreate", aX, aY, aZ);
}

// The impact is predicted for every known shooter, the bot's own team included, as the visibility
// and team tests in PrivShot apply to the unseen-shot queue alone.
bool PL_AIPlayer::ProjectileBallisticCreate(u32, f32 aX, f32 aY, f32 aZ, f32 aVectorX, f32 aVectorY, f32 aVectorZ, u16, u16 aUnit)
{
	if (!PrivShot(aUnit, "ProjectileBallisticCreate", aX, aY, aZ))
		return false;
	// PredictImpact takes the flight vector first and the start point second. Both are
	// QC_Vector3f, so swapping them would compile unnoticed.
	if (PL_CAI_CommanderAI_Data* data = myAI->GetCommander() ? myAI->GetCommander()->GetData() : nullptr)
		data->PredictImpact(QC_Vector3f(aVectorX, aVectorY, aVectorZ), QC_Vector3f(aX, aY, aZ));
	return true;
}

bool PL_AIPlayer::ProjectileHomingUnitCreate(u32, f32 aX, f32 aY, f32 aZ, f32, f32, f32, u16, f32, u16 aTarget, u16 aUnit)
{
	// The shooter is checked before the target is touched, so a message with an unknown shooter
	// leaves no threat flag behind. PrivShot looks the shooter up again at the end. An unknown
	// target is no failure: the shot is still recorded.
	if (!PrivUnit(aUnit, "ProjectileHomingUnitCreate"))
		return false;
	if (PL_CAI_GameUnit* target = myAI->GetObjects().GetUnit(aTarget))
		target->myHomingThreatFlag = true;
	return PrivShot(aUnit, "ProjectileHomingUnitCreate", aX, aY, aZ);
}

bool PL_AIPlayer::ProjectileHomingTargetCreate(u32, f32 aX, f32 aY, f32 aZ, f32, f32, f32, u16, f32, f32, f32, f32, u16 aUnit)
{
	return PrivShot(aUnit, "ProjectileHomingTargetCreate", aX, aY, aZ);
}

bool PL_AIPlayer::AddAIUnitObjective(u16 aUnitId, s32 anObjective)
{
	return myAI && myAI->AddForcedObjective(aUnitId, anObjective);
}

// This and the following relation handlers return the AI's own answer unchanged, and false when
// the bot has no AI. They log nothing themselves.
bool PL_AIPlayer::CreateUnitRelation(u8 aType, u16 aFirstUnit, u16 aSecondUnit)
{
	return myAI && myAI->CreateUnitRelation(aType, aFirstUnit, aSecondUnit);
}

bool PL_AIPlayer::DestroyUnitRelations(u8 aType, u16 aFirstUnit, u16 aSecondUnit)
{
	return myAI && myAI->DestroyUnitRelations(aType, aFirstUnit, aSecondUnit);
}

bool PL_AIPlayer::DestroyUnitRelations_Unit(u16 aUnit)
{
	return myAI && myAI->DestroyUnitRelationsOfUnit(aUnit);
}

bool PL_AIPlayer::CreateBuildingRelation(u8 aType, u16 aUnit, s32 aBuilding)
{
	return myAI && myAI->CreateBuildingRelation(aType, aUnit, aBuilding);
}

bool PL_AIPlayer::DestroyBuildingRelations_Unit(u16 aUnit)
{
	return myAI && myAI->DestroyBuildingRelationsOfUnit(aUnit);
}

bool PL_AIPlayer::DestroyBuildingRelations(u8 aType, u16 aUnit, s32 aBuilding)
{
	return myAI && myAI->DestroyBuildingRelations(aType, aUnit, aBuilding);
}

// The three ability handlers meet here. The unit must be known, or the result is false; a known
// unit without commander data still gives true, with nothing stored.
bool PL_AIPlayer::PrivSetAbility(u16 aUnit, s32 anAbilityId, s32 aState, const char* aHandler)
{
	if (!PrivUnit(aUnit, aHandler))
		return false;
	// The commander data keeps the state of the unit's ability.
	if (PL_CAI_CommanderAI_Data* data = myAI->GetCommander() ? myAI->GetCommander()->GetData() : nullptr)
	{
		// READY and PENDING have their own branches, and any other state falls into the last one.
		// ABILITY_UNAVAILABLE from ResetSpecialAbility arrives there and marks the ability as
		// resetting.
		if (aState == PL_CAI_BaseUnit::ABILITY_READY)
			data->SetSpecialAbilityReady(aUnit, anAbilityId);
		else if (aState == PL_CAI_BaseUnit::ABILITY_PENDING)
			data->SetSpecialAbilityPending(aUnit, anAbilityId);
		else
			data->SetSpecialAbilityResetting(aUnit, anAbilityId);
	}
	return true;
}

bool PL_AIPlayer::RequestSent(u32 aRequestType, u32 anId, u8 aCreator, f32 aTimeToLive, s32 anOptionalUnitId, f32 anOptionalX, f32 anOptionalZ,
	u32 anOptionalTacAidName, const char16_t*)
{
	// The && binds tighter than the ?:, so the commander is fetched only once the AI is known to
	// exist. The order's result is dropped on purpose with the cast: a request that creates no
	// order is still a message taken.
	if (PL_CAI_CommanderAI_Data* data = myAI && myAI->GetCommander() ? myAI->GetCommander()->GetData() : nullptr)
		(void)data->StrategicMapCreateOrder(s32(aRequestType), s32(anId), aCreator, aTimeToLive, anOptionalUnitId, anOptionalX, anOptionalZ,
			anOptionalTacAidName);
	return true;
}

bool PL_AIPlayer::RequestAccepted(u32 anId, u8 aPlayer)
{
	// The id goes through the same cast to s32 as in RequestSent, so even one above the signed
	// range, such as 4294967295, which becomes -1, still matches between the two calls.
	if (PL_CAI_CommanderAI_Data* data = myAI && myAI->GetCommander() ? myAI->GetCommander()->GetData() : nullptr)
		data->OnRequestAccepted(s32(anId), aPlayer);
	return true;
}

bool PL_AIPlayer::EnableSpecialAbility(u16 aUnitId, s32 aSpecialAbilityId)
{
	return PrivSetAbility(aUnitId, aSpecialAbilityId, PL_CAI_BaseUnit::ABILITY_READY, "EnableSpecialAbility");
}

bool PL_AIPlayer::SpecialAbilityPending(u16 aUnitId, s32 aSpecialAbilityId)
{
	return PrivSetAbility(aUnitId, aSpecialAbilityId, PL_CAI_BaseUnit::ABILITY_PENDING, "SpecialAbilityPending");
}

// The remaining cooldown is not passed on; the commander data learns that the ability is
// resetting, and EnableSpecialAbility later tells it when it is ready.
bool PL_AIPlayer::ResetSpecialAbility(u16 aUnitId, s32 aSpecialAbilityId, f32 /*aCooldownLeft*/)
{
	return PrivSetAbility(aUnitId, aSpecialAbilityId, PL_CAI_BaseUnit::ABILITY_UNAVAILABLE, "ResetSpecialAbility");
}

bool PL_AIPlayer::SpawnerCantSetPayload(u16 aSpawner)
{
	QC_LOG("PL_AIPlayer::SpawnerCantSetPayload(): spawner %u of the bot of slot %u refused its payload; the bot leaves the match", u32(aSpawner),
		u32(GetPlayerIndex()));
	return false;
}

// ---------------------------------------------------------------------------
// The match, the player and its points

bool PL_AIPlayer::SendMatchReadyCheck()
{
	// A refusal (already ready) is the game's to log.
	(void)myGame->PlayerSetMatchReady(this);
	// True even when the game refused, so that an already ready bot does not count as one that
	// failed the message. The game pointer needs no test, as Create refuses to build a bot without
	// one.
	return true;
}

// The error is logged and remembered in myErrorFlag, but the message itself was taken, hence true.
// A null text is logged as an empty one, since %s must not be given null.
bool PL_AIPlayer::PlayerError(const char* aMessage)
{
	QC_LOG("PL_AIPlayer::PlayerError(): %s", aMessage ? aMessage : "");
	myErrorFlag = true;
	return true;
}

// The table record is updated for whichever slot is named, so the bot also knows other players'
// roles. Its own AI changes role only when the slot is its own.
bool PL_AIPlayer::PlayerSetRole(u8 aSlot, s32 aRoleId)
{
	if (PLCO_PlayerInfo* record = GetPlayerTable().GetPlayer(aSlot))
		record->myRoleId = u32(aRoleId);
	if (aSlot == GetPlayerIndex() && myAI)
		myAI->SetRole(u32(aRoleId));
	return true;
}

// Carries the player's points over to the commander, which works on copies, so each change of
// points has to end here or the commander plans with old numbers. Without commander data it does
// nothing.
void PL_AIPlayer::PrivCopyAP(bool aLimitFlag)
{
	PL_CAI_CommanderAI* commander = myAI ? myAI->GetCommander() : nullptr;
	PL_CAI_CommanderAI_Data* data = commander ? commander->GetData() : nullptr;
	if (!data)
		return;
	// What the bot may spend is its pool: the game charges a drop against
	// it, and the regrowth is still on its way back. Counting the regrowth
	// in (at the start of a match the team's maximum, not its starting
	// points), the bot rated units it could not yet pay for as affordable.
	data->myCurrentAP = GetAP();
	// The maximum is what the player counts as current plus the room left above it: 3000 current
	// and 1000 room give 4000.
	data->myMaxAP = GetCurrentAP() + GetAPRoom();
	data->myHonors = GetHonors();
	// The limit is refreshed just for callers that pass true: SetAP, the two regrowth handlers and
	// the copy after a load. The others leave the commander's limit as it stands.
	if (aLimitFlag)
		data->myAPLimit = GetTeamMaxAP();
}

bool PL_AIPlayer::ChangeAP(s32 anAmount)
{
	// The base class changes the points first and the copy follows; the other way round the
	// commander would get the old values. If the base refuses, the copy is left alone. The
	// PLCO_IPlayer:: is needed, as without it the method would call itself.
	if (!PLCO_IPlayer::ChangeAP(anAmount))
		return false;
	PrivCopyAP(false);
	return true;
}

bool PL_AIPlayer::SetAP(s32 anAmount, s32 aRegrowth, f32 aHonors)
{
	if (!PLCO_IPlayer::SetAP(anAmount, aRegrowth, aHonors))
		return false;
	PrivCopyAP(true);
	return true;
}

bool PL_AIPlayer::SetCurrentAP(s32 anAmount)
{
	if (!PLCO_IPlayer::SetCurrentAP(anAmount))
		return false;
	PrivCopyAP(false);
	return true;
}

bool PL_AIPlayer::SetMaxAP(s32 aMaxAP)
{
	if (!PLCO_IPlayer::SetMaxAP(aMaxAP))
		return false;
	PrivCopyAP(false);
	// The limit is taken from the argument itself, which is why the copy above passes false
	// instead of reading the team's maximum.
	if (PL_CAI_CommanderAI_Data* data = myAI && myAI->GetCommander() ? myAI->GetCommander()->GetData() : nullptr)
		data->myAPLimit = aMaxAP;
	return true;
}

bool PL_AIPlayer::ChangeRegrowth(s32 anAmount)
{
	if (!PLCO_IPlayer::ChangeRegrowth(anAmount))
		return false;
	PrivCopyAP(true);
	return true;
}

bool PL_AIPlayer::AddApRegrowth(s32 anAmount)
{
	if (!PLCO_IPlayer::AddApRegrowth(anAmount))
		return false;
	PrivCopyAP(true);
	return true;
}

bool PL_AIPlayer::ChangeHonors(f32 aDelta)
{
	if (!PLCO_IPlayer::ChangeHonors(aDelta))
		return false;
	PrivCopyAP(false);
	return true;
}

// The factor goes straight into the commander data and is not kept in this player, so it is lost
// if there is no commander data when it arrives.
bool PL_AIPlayer::UpdateBalanceFactor(f32 aFactor)
{
	if (PL_CAI_CommanderAI_Data* data = myAI && myAI->GetCommander() ? myAI->GetCommander()->GetData() : nullptr)
		data->myBalanceFactor = aFactor;
	return true;
}

bool PL_AIPlayer::SetGameModeData_Int(u8 aDataType, s32 aValue)
{
	// Other items and other values are no error: item 10 with value 2, for example, returns true
	// and changes nothing.
	if (aDataType != locGameModeDataReset || (aValue != 1 && aValue != 3))
		return true;
	if (myContainer)
		myContainer->ResetOrderLists();
	// The bot's strategic-map orders go with the missions.
	if (PL_CAI_CommanderAI* commander = myAI ? myAI->GetCommander() : nullptr)
		commander->ClearOrders();
	return true;
}

bool PL_AIPlayer::SpawnerAvailable(bool aNextDropAvailableFlag)
{
	if (myAI)
		myAI->SetPayloadReady(aNextDropAvailableFlag);
	return true;
}

bool PL_AIPlayer::CreateCloud(u32 aType, f32 aX, f32 aY, f32 aZ, f32 /*aHeading*/, f32 aTimeToLive, s32 /*aTeam*/)
{
	// The root keeps clouds that harm for more than a few seconds; their
	// radius comes with the cloud types of the AI.
	if (myAI)
		myAI->AddCloud(aType, QC_Vector3f(aX, aY, aZ), 0.0f, aTimeToLive);
	return true;
}

// ---------------------------------------------------------------------------
// Victory locations

bool PL_AIPlayer::AddCommandPoint(s32 aName, const char* /*aDefinition*/, f32 aX, f32 aY, f32 aZ, s32 aTeam, bool anIsCapturableFlag)
{
	// The AI decides whether a victory location is accepted, and its answer is the handler's
	// result; without an AI it is false. The definition name is not passed on.
	return myAI && myAI->AddCommandPoint(aName, QC_Vector3f(aX, aY, aZ), aTeam, anIsCapturableFlag);
}

bool PL_AIPlayer::AddPerimeterPoint(s32 aName, s32 aParent, f32 aX, f32 aY, f32 aZ, f32 aRadius, s32 aTeam)
{
	return myAI && myAI->AddPerimeterPoint(aName, aParent, QC_Vector3f(aX, aY, aZ), aRadius, aTeam);
}

bool PL_AIPlayer::SetCommandPointCapturable(s32 aName, bool aCapturableFlag)
{
	return myAI && myAI->SetCommandPointCapturable(aName, aCapturableFlag);
}

bool PL_AIPlayer::SetCommandPointOwner(s32 aName, s32 aTeam)
{
	return myAI && myAI->SetCommandPointOwner(aName, aTeam);
}

bool PL_AIPlayer::SetPerimeterPointOwner(s32 aName, s32 aTeam)
{
	return myAI && myAI->SetPerimeterPointOwner(aName, aTeam);
}

bool PL_AIPlayer::SetCommandPointActive(s32 aName, bool anActiveFlag)
{
	if (myAI)
		(void)myAI->SetCommandPointHidden(aName, anActiveFlag);
	return true;
}

bool PL_AIPlayer::AddCNMH_Zone(s32 aCommandPointName, s32 aCNMH_ZoneId, s32 /*aCNMH_Level*/)
{
	return myAI && myAI->AddCNMH_Zone(aCommandPointName, aCNMH_ZoneId);
}

// ---------------------------------------------------------------------------
// Support weapons

bool PL_AIPlayer::SupportThingUsed(u32 anId, f32, f32, f32, bool)
{
	// The three support handlers differ only in the member function they hand to
	// PrivMarkSupportWeapon, so the lookup and its failure cases stay in one place.
	return PrivMarkSupportWeapon(anId, &PL_CAI_CommanderAI_Data::SupportWeaponUsed);
}

bool PL_AIPlayer::SupportThingReady(u32 anId)
{
	return PrivMarkSupportWeapon(anId, &PL_CAI_CommanderAI_Data::SupportWeaponReady);
}

bool PL_AIPlayer::SupportThingNotUsed(u32 anId)
{
	if (PrivMarkSupportWeapon(anId, &PL_CAI_CommanderAI_Data::SupportWeaponNotUsed))
		return true;
	// Reached when the support manager is absent or does not know the id. Missing commander data
	// does not lead here, as that still counts as success.
	QC_LOG("Failed to GetSupportThing for id: %i", s32(anId));
	return false;
}

// Finds the support thing for the game's id, then calls the given member function on the commander
// data. The result speaks for the lookup alone, so a bot without commander data still returns
// true.
bool PL_AIPlayer::PrivMarkSupportWeapon(u32 anId, void (PL_CAI_CommanderAI_Data::*aMark)(u32))
{
	const TVNO_SupportManager* support = TVNO_SupportManager::GetInstance();
	const PLCO_SupportThing* thing = support ? support->FindSupportThingById(anId) : nullptr;
	if (!thing)
		return false;
	// The support managers' records follow the game's answers.
	const PL_CAI_CommanderAI* commander = myAI ? myAI->GetCommander() : nullptr;
	// The commander data files its records under the name hash, not under the game's id, so the id
	// is translated before the call.
	if (PL_CAI_CommanderAI_Data* data = commander ? commander->GetData() : nullptr)
		(data->*aMark)(thing->GetNameHash());
	return true;
}

bool PL_AIPlayer::SupportThingSpawned(u32 anId, f32 aX, f32 aY, f32 aZ, u32 anUpgradeLevel, s32 aTeam, f32 aDirectionX, f32 aDirectionY,
	f32 aDirectionZ, bool /*aNoFeedbackFlag*/)
{
	// A strike announced without delay is one whose age is 0 seconds, so both handlers share the
	// same path.
	return SupportThingSpawnedDelayed(anId, aX, aY, aZ, anUpgradeLevel, aTeam, aDirectionX, aDirectionY, aDirectionZ, 0.0f);
}

bool PL_AIPlayer::SupportThingSpawnedDelayed(u32 anId, f32 aX, f32 /*aY*/, f32 aZ, u32 /*anUpgradeLevel*/, s32 aTeam, f32 aDirectionX,
	f32 /*aDirectionY*/, f32 aDirectionZ, f32 aTimeSinceCreation)
{
	const PL_CAI_SupportWeapon* weapon = myContainer ? myContainer->FindSupportWeapon(anId) : nullptr;
	// A weapon that is not in the container, one that spawns units, or a team that IsTeam turns
	// down leaves no circles. None of these is an error, so the handler returns true.
	if (!weapon || weapon->mySpawnedUnitType || !IsTeam(aTeam))
		return true;
	PL_CAI_CommanderAI_Data* data = myAI && myAI->GetCommander() ? myAI->GetCommander()->GetData() : nullptr;
	if (!data)
		return true;
	// Half of count times rate of fire, plus the marker's time, counted from the strike's
	// creation. With 10 projectiles, a rate of 2, a marker time of 5, a clock at 100 and an age of
	// 3, the circles last until 10 + 5 + 100 - 3 = 112.
	const f32 until = f32(weapon->myProjectileCount) * weapon->myRateOfFire * 0.5f + weapon->myMarkerTimeToLive + locGameTime() - aTimeSinceCreation;
	for (const PL_CAI_SupportWeapon::Circle& circle : weapon->GetDangerCircles())
	{
		// Each circle's centre lies myAlong units from the strike point along its direction, on
		// the ground plane. A strike at x 100, z 50 with direction (1, 0) and a circle 20 along
		// gives the centre 120, 50. All circles of one strike share the same end time.
		data->myDangerCircles.push_back(PL_CAI_CommanderAI_Data::DangerCircle{ aX + aDirectionX * circle.myAlong, aZ + aDirectionZ * circle.myAlong,
			circle.myRadius, until });
	}
	return true;
}
