// The unit order commands: moving, following, patrolling, attacking,
// stopping, direct fire, loading and unloading, entering buildings, blowing,
// repairing, bridges, fire behaviour, ownership, resupply and disbanding.
//
// Every sender is checked before anything acts, whoever it is (the local
// player, a remote client whose message the host parsed into this call, a
// bot, a script): it holds an active slot of the match (else the command is
// ignored), it is no spectator (else it is removed as a kick), it owns the
// units it orders or is on the team of the building it orders, and every
// count, id and enumeration value it names is in range. A sender at fault is
// removed with a reason naming the command and the command answers false; a
// unit, target or building that does not exist (any more) is ignored. Every
// refusal, a removal or an ignored command, logs exactly one line; so does a
// position, heading, speed or distance that is no finite number, which
// refuses the command (PrivAreFinite). Orders given to earlier units of the
// same command stay given.
#include "PLCO_IPlayer.h"
#include "PLCO_PlayerInfo.h"
#include "PLG_AttackSubGroup.h"
#include "PLG_FormationKeeper.h"
#include "PLG_Game.h"
#include "PLG_Mover.h"
#include "PLG_Player.h"
#include "PLG_Unit.h"
#include "PLG_UnitOrderParts.h"
#include "QC_Debug.h"
#include "TVNG_Building.h"
#include "TVNG_DirectFireMode_Parasite.h"
#include "TVNG_Python.h"
#include "TVNO_NavMeshManager.h"

#include <cmath>

namespace
{
	// Command kinds counted per slot.
	enum : s32
	{
		// Passed by commands that have no kind of their own: StopSquad, the two building attacks
		// and both resupply commands. They still go through PrivCommandSender, so the sender is
		// checked in the same place as for a counted command.
		NOT_COUNTED = -1,
		// The values are written out and leave gaps (5, 19, 20 and 24 are absent), so a kind added
		// or dropped does not shift the ones after it.
		KIND_STOP = 3,
		KIND_MOVE = 4,
		KIND_PATROL = 6,
		KIND_FOLLOW = 7,
		KIND_AIM = 8,
		KIND_AIM_UNIT = 9,
		KIND_ATTACK_POSITION = 10,
		KIND_ATTACK_UNIT = 11,
		// Shared by AttackUnits, AttackBuildings and both sub-group attacks, so these four count
		// as one kind. KIND_MOVE is shared in the same way by the single move and the formation
		// move.
		KIND_ATTACK_UNITS = 12,
		KIND_STOP_ATTACKING = 13,
		KIND_SQUAD_LOAD = 14,
		KIND_CONTAINER_LOAD = 15,
		KIND_UNLOAD = 16,
		KIND_UNLOAD_ALL = 17,
		KIND_ENTER_BUILDING = 18,
		KIND_BLOW = 21,
		KIND_REPAIR = 22,
		KIND_BRIDGE = 23,
		KIND_FIRE_BEHAVIOUR = 25,
		KIND_OWNER = 26,
	};

	// The default text in PrivOrderedUnit. AttackPosition and AttackUnit pass the other spelling
	// instead, so the two texts stay separate constants.
	const char* const locSpectatorText = "ERROR! - recieved command from spectator. Removing Player";
	const char* const locSpectatorTextReceived = "ERROR! - received command from spectator. Removing Player";

	// The most entries a list of a command may hold: one per unit id (or,
	// for buildings, as many as the building attacks take).
	constexpr u32 locMaxListEntries = PLG_UnitContainer::MAX_UNITS;
	// Fire behaviours: 0 normal, 1 return fire, 2 hold fire.
	constexpr u8 locNumFireBehaviours = 3;
	constexpr u32 locScriptSlot = PLG_PlayerContainer::SCRIPT_SLOT;

	QC_Vector3f locPoint(f32 aX, f32 aY, f32 aZ)
	{
		return QC_Vector3f(aX, aY, aZ);
	}

	// A list of a command: within the cap and, when not empty, present.
	bool locIsListInRange(u32 aCount, const void* someEntries)
	{
		// A count of 0 passes with a null pointer, a count of 1 with a null pointer does not.
		// Callers run this before they read an entry; an empty list is then dealt with by the
		// command itself, for instance as an attack naming no target.
		return aCount <= locMaxListEntries && (aCount == 0 || someEntries);
	}

	// The event lists carry a byte count.
	u8 locEventCount(s32 aCount)
	{
		// Clamping comes before the cast because a bare cast would wrap: 300 ids would be
		// announced as 44, whereas this announces 255.
		return static_cast<u8>(aCount < 255 ? aCount : 255);
	}

	// The targets of an attack command that exist, with their ids.
	struct TargetList
	{
		// Two parallel arrays: entry i of myIds belongs to entry i of myObjects. Fill them through
		// Add or PrivCollectUnits, which append to both, or the pairing is lost. The objects are
		// only pointed to, not owned.
		TargetList()
		{
			myObjects.Init(10, 10);
			myIds.Init(10, 10);
		}
		void Add(TVNO_GameObject* anObject, u16 anId)
		{
			myObjects.Add(anObject);
			myIds.Add(anId);
		}
		PLG_OrderTargets myObjects;
		QC_GrowingArray<u16> myIds;
	};


	// A player without info counts as team 0. PrivIsUsableBy and PrivActsForBuilding treat 0 as
	// belonging to no team, so a player without a team does not match a unit or building that also
	// reports 0.
	s32 locTeamOf(const PLCO_IPlayer& aPlayer)
	{
		const PLCO_PlayerInfo* info = aPlayer.GetPlayerInfo();
		return info ? info->myTeam : 0;
	}

	// MoveToPosition logs this text as well when a unit may not take the path type, so the line in
	// a log does not by itself point to a formation order.
	const char* const locBadOverrideText = "PLG_Game::MoveFormationToPosition(): Override path type not valid. ";

	// Whether aUnit may be moved along the mesh of an order's override path
	// type: the map has that mesh, and the unit's mover may use it. A unit
	// without a mover is not asked.
	bool locMayTakeOverride(const PLG_Unit& aUnit, s32 aPathType)
	{
		// No override asked for: the mover's own path type applies and there is nothing to check.
		if (aPathType == PLG_Unit::NO_PATH_TYPE)
			return true;
		// Without a mesh manager the test for the layer is skipped and just the negative values
		// are refused here; the mover's rule below still applies.
		const TVNO_NavMeshManager* meshes = TVNO_NavMeshManager::GetInstance();
		if (aPathType < 0 || (meshes && !meshes->HasLayer(aPathType)))
			return false;
		const PLG_OrderMover* mover = aUnit.GetOrderMover();
		return !mover || PLG_Mover::IsOverridePathTypeValid(aPathType, mover->GetPathType());
	}
}

// ---------------------------------------------------------------------------
// The checks every command shares

PLG_Unit* PLG_Game::PrivCommandUnit(u16 aUnitId) const
{
	// A unit of a loaded match learns its owner's event interface when it is
	// first used: the owner's player object is added after the unit is made.
	PLG_Unit* unit = myUnits.GetUnit(aUnitId);
	if (unit)
		unit->RestoreOwnerInterface();
	return unit;
}

// Does for a whole squad what PrivCommandUnit does for one unit, so squad commands also work on
// members whose owner interface is restored. The return value is the size of aResult, so callers
// that take 0 to mean a missing squad must pass a fresh array.
s32 PLG_Game::PrivSquadUnits(QC_GrowingArray<PLG_Unit*>& aResult, s32 aSquadId) const
{
	myUnits.GetUnitsInSquad(aResult, aSquadId);
	for (PLG_Unit* unit : aResult)
		unit->RestoreOwnerInterface();
	return aResult.Count();
}

// Ids that find no unit are dropped from both results, which keeps them parallel: ids 5, 9 and 12
// with unit 9 gone give two targets and the ids 5 and 12. A repeated id is added again each time.
// The caller must have checked the count and the pointer first.
void PLG_Game::PrivCollectUnits(u32 aCount, const u16* someIds, QC_GrowingArray<TVNO_GameObject*>& someTargets, QC_GrowingArray<u16>& someFoundIds) const
{
	for (u32 i = 0; i < aCount; ++i)
	{
		if (PLG_Unit* target = PrivCommandUnit(someIds[i]))
		{
			someTargets.Add(target);
			someFoundIds.Add(someIds[i]);
		}
	}
}

// For the commands that pass no kind to PrivCommandSender. A result of NUM_SLOTS or more means the
// sender has no slot and the line is already logged, so the caller just returns true. The script
// player holds no slot and is stopped here too.
u32 PLG_Game::PrivCheckedSenderSlot(const PLCO_IPlayer* aPlayer, const char* aCommand) const
{
	const u32 slot = PrivSenderSlot(aPlayer);
	if (slot >= PLG_PlayerContainer::NUM_SLOTS)
		(void)PrivIgnore(aCommand, "a player not in the match ignored");
	return slot;
}

// Logs and hands aResult back so that a caller can log and return in one statement. PrivAreFinite
// passes false because its result says whether the values are usable, which is not the answer of
// the command.
bool PLG_Game::PrivIgnore(const char* aCommand, const char* aReason, bool aResult)
{
	QC_LOG("PLG_Game::%s(): %s", aCommand, aReason);
	return aResult;
}

// Answers true because the sender may have named the object before it went; callers return this
// directly and the sender keeps its slot.
bool PLG_Game::PrivIgnoreMissing(const char* aWhat, u32 anId)
{
	QC_LOG("PLG_Game: a command naming %s %u, which does not exist, ignored", aWhat, anId);
	return true;
}

// Callers test GetOrderMover and come here before they hand the move to the unit, because a false
// answer from the unit's own move call removes the sender. A unit that cannot move is not treated
// as the sender's offence.
bool PLG_Game::PrivIgnoreUnmoving(const char* aCommand, u16 aUnitId)
{
	QC_LOG("PLG_Game::%s(): unit %u has no mover and cannot carry out a move; refused", aCommand, u32(aUnitId));
	return true;
}

// Stops at the first NaN or infinity, so a list with several bad values still logs one line. A
// count of 0 passes without reading the pointer. Callers answer true after a failure: the command
// is dropped but the sender stays.
bool PLG_Game::PrivAreFinite(const char* aCommand, u32 aCount, const f32* someValues)
{
	for (u32 i = 0; i < aCount; ++i)
	{
		if (!std::isfinite(someValues[i]))
			return PrivIgnore(aCommand, "illegal client request (a value that is not a finite number)", false);
	}
	return true;
}

// For values given one by one. The braced list lives until the end of the calling expression, so
// the pointer taken from it is valid for the whole check.
bool PLG_Game::PrivAreFinite(const char* aCommand, std::initializer_list<f32> someValues)
{
	return PrivAreFinite(aCommand, u32(someValues.size()), someValues.begin());
}

// Returns the unit when the order may go on, otherwise null with the command's answer in aResult,
// which the caller returns at once. The checks run in a fixed order: sender, existence, ownership.
// The answer stays true when the sender is not accepted or the unit is gone, and becomes false
// when the unit belongs to someone else.
PLG_Unit* PLG_Game::PrivOrderedUnit(PLCO_IPlayer* aPlayer, s32 aKind, u16 aUnitId, const char* aNotOwnerReason, bool& aResult,
	const char* aSpectatorText, const char* aMissingText)
{
	aResult = true;
	// The script player orders its own units through the same checks; it
	// holds no slot, is never counted and is no spectator.
	if (!PrivIsScriptSender(aPlayer))
	{
		// Both the count for aKind and the sender checks happen in this call, before the unit is
		// looked up, so an order naming a missing unit has passed through it as well.
		const u32 slot = PrivCommandSender(aPlayer, aKind, aSpectatorText ? aSpectatorText : locSpectatorText);
		if (slot >= PLG_PlayerContainer::NUM_SLOTS)
			return nullptr;
	}
	PLG_Unit* unit = PrivCommandUnit(aUnitId);
	if (!unit)
	{
		if (aMissingText)
			QC_LOG("%s", aMissingText);
		else
			(void)PrivIgnoreMissing("unit", aUnitId);
		return nullptr;
	}
	if (!unit->IsOwnedBy(aPlayer))
	{
		aResult = PrivRefuseSender(aPlayer, aNotOwnerReason);
		return nullptr;
	}
	return unit;
}

// The false result lets a caller write "accepted || PrivRefuseSender(...)" and answer false in one
// expression. The sender may have lost its slot afterwards, so callers return without giving
// further orders.
bool PLG_Game::PrivRefuseSender(PLCO_IPlayer* aPlayer, const char* aReason)
{
	// The removal logs the reason; a sender without a slot is logged here.
	const u32 slot = PrivSenderSlot(aPlayer);
	if (slot < PLG_PlayerContainer::NUM_SLOTS)
		myPlayers.RemovePlayer(slot, aReason, false);
	else
		QC_LOG("%s", aReason);
	return false;
}

// A looser rule than IsOwnedBy, used where a teammate's unit will do: the transport in
// ContainerUnloadAll and the target in RepairerRepair. The test against 0 keeps two sides without
// a team from matching each other.
bool PLG_Game::PrivIsUsableBy(const PLG_Unit& aUnit, const PLCO_IPlayer& aPlayer) const
{
	if (aUnit.IsOwnedBy(&aPlayer))
		return true;
	const s32 team = locTeamOf(aPlayer);
	return team != 0 && aUnit.GetTeam() == team;
}

// Ids above 0x7FFFFFFF are refused before the cast because they would turn negative: 0xFFFFFFFF
// would be looked up as -1. Null also comes back when no lookup is installed, so callers treat
// that like a missing building.
PLG_OrderBuilding* PLG_Game::PrivFindBuilding(u32 aBuildingId)
{
	const PLG_OrderBuildingLookup* buildings = PLG_OrderBuildingLookup::ourInstance;
	return buildings && aBuildingId <= 0x7FFFFFFFu ? buildings->FindOrderBuilding(static_cast<s32>(aBuildingId)) : nullptr;
}

// The building's counterpart of PrivIsUsableBy. The owner is compared through the player pointer
// in its record; a building without an owner, or owned by someone else, can still be ordered by a
// player of its team.
bool PLG_Game::PrivActsForBuilding(const PLG_OrderBuilding& aBuilding, const PLCO_IPlayer& aPlayer)
{
	const PLG_Player* owner = aBuilding.GetBuildingOwner();
	if (owner && owner->myPlayer == &aPlayer)
		return true;
	const s32 team = locTeamOf(aPlayer);
	return team != 0 && aBuilding.GetBuildingTeam() == team;
}

// ---------------------------------------------------------------------------
// Stopping

bool PLG_Game::Stop(PLCO_IPlayer* aPlayer, u16 aUnitId)
{
	// Held until the command returns, so the Priv helpers it calls run inside it. Those helpers
	// open no scope of their own; a new public command has to open one before it touches a unit.
	const Scope enteredMatch(*this);
	const char* reason = "PLG_Game::MoverStop(): illegal client request";
	const u32 slot = PrivCommandSender(aPlayer, KIND_STOP, locSpectatorText);
	if (slot >= PLG_PlayerContainer::NUM_SLOTS)
		return true;
	// A unit gone meanwhile is no fault of the sender's.
	PLG_Unit* unit = PrivCommandUnit(aUnitId);
	if (!unit)
		return PrivIgnoreMissing("unit", aUnitId);
	// The ownership test must stay on the left: Stop acts on the unit, and the short circuit keeps
	// it from running on a unit of another player.
	if (!unit->IsOwnedBy(aPlayer) || !unit->Stop())
		return PrivRefuseSender(aPlayer, reason);
	// Reached after the checks have passed, so a refused stop leaves the unit's group membership
	// as it was.
	unit->LeaveOrderGroup();
	// The formation keepers are optional; without them there is no formation record to take the
	// unit out of.
	if (myFormationKeepers)
		myFormationKeepers->RemoveUnit(aUnitId);
	// The command's answer is whatever the player object answers to this event, so true is not
	// guaranteed even though the unit has stopped.
	return aPlayer->MoverHalted(aUnitId);
}

bool PLG_Game::StopSquad(PLCO_IPlayer* aPlayer, u16 aSquadId)
{
	const Scope enteredMatch(*this);
	const u32 slot = PrivCommandSender(aPlayer, NOT_COUNTED, locSpectatorText);
	if (slot >= PLG_PlayerContainer::NUM_SLOTS)
		return true;
	QC_GrowingArray<PLG_Unit*> squad;
	squad.Init(8, 8);
	if (PrivSquadUnits(squad, aSquadId) == 0)
		return PrivIgnoreMissing("squad", aSquadId);
	// The whole squad is checked before the first member stops, so a squad with one member of
	// another player is left untouched. The loop below relies on this and does not test ownership
	// again.
	for (PLG_Unit* unit : squad)
	{
		if (!unit->IsOwnedBy(aPlayer))
			return PrivRefuseSender(aPlayer, "PLG_Game::StopSquad(): Not units owner");
	}
	// Unlike the single Stop, a member that refuses to stop does not cost the sender its place,
	// and no halt event is sent to the player.
	for (PLG_Unit* unit : squad)
	{
		(void)unit->Stop();
		unit->LeaveOrderGroup();
	}
	return true;
}

bool PLG_Game::UnitClearOrderQueue(PLCO_IPlayer* aPlayer, u16 aUnitId)
{
	const Scope enteredMatch(*this);
	if (PrivCheckedSenderSlot(aPlayer, "UnitClearOrderQueue") >= PLG_PlayerContainer::NUM_SLOTS)
		return true;
	PLG_Unit* unit = PrivCommandUnit(aUnitId);
	if (!unit)
		return PrivIgnoreMissing("unit", aUnitId);
	// Milder than in most commands here: naming another player's unit is logged and ignored, and
	// the sender is not removed.
	if (!unit->IsOwnedBy(aPlayer))
		return PrivIgnore("UnitClearOrderQueue", "another player's unit ignored");
	unit->LeaveOrderGroup();
	return unit->ClearOrderQueue();
}

bool PLG_Game::StopAttacking(PLCO_IPlayer* aPlayer, u16 aUnitId)
{
	const Scope enteredMatch(*this);
	bool result = true;
	PLG_Unit* unit = PrivOrderedUnit(aPlayer, KIND_STOP_ATTACKING, aUnitId, "PLG_Game::StopAttacking(): Not units owner", result);
	if (!unit)
		return result;
	// A unit without a shooter part has no targets to clear, and asking for it counts as an
	// illegal request that removes the sender. Compare the move commands, where a missing mover is
	// merely logged.
	PLG_OrderShooter* shooter = unit->GetOrderShooter();
	if (!shooter)
		return PrivRefuseSender(aPlayer, "PLG_Game::StopAttacking(): illegal client request");
	unit->LeaveOrderGroup();
	shooter->ClearTargets();
	return true;
}

// ---------------------------------------------------------------------------
// Moving

bool PLG_Game::MoveToPosition(PLCO_IPlayer* aPlayer, u16 aUnitId, f32 aX, f32 aY, f32 aZ, f32 aHeading, f32 aSpeed, bool aQueuedFlag, u32 someFlags)
{
	const Scope enteredMatch(*this);
	// Runs before PrivOrderedUnit, so a command with a NaN is dropped before it is counted or its
	// unit is looked up, and the refusal keeps to one line.
	if (!PrivAreFinite("MoveToPosition", { aX, aY, aZ, aHeading, aSpeed }))
		return true;
	bool result = true;
	PLG_Unit* unit = PrivOrderedUnit(aPlayer, KIND_MOVE, aUnitId, "PLG_Game::MoveToPosition(): Not units owner", result);
	if (!unit)
		return result;
	s32 pathType = PLG_Unit::NO_PATH_TYPE;
	// Two different failures around the path type: flags that do not decode to a valid type remove
	// the sender, while a valid type that this unit or map cannot take is refused below.
	if (!ReadOrderPathType(someFlags, pathType))
		return PrivRefuseSender(aPlayer, "PLG_Game::MoveToPosition(): Override path type not valid. ");
	// A path type the unit may not take is refused; the sender stays.
	if (!locMayTakeOverride(*unit, pathType))
	{
		QC_LOG("%s", locBadOverrideText);
		return false;
	}
	// Has to come before both branches: QueueMove and MoveToPosition answering false would remove
	// the sender.
	if (!unit->GetOrderMover())
		return PrivIgnoreUnmoving("MoveToPosition", aUnitId);
	unit->LeaveOrderGroup();
	const QC_Vector3f target = locPoint(aX, aY, aZ);
	const bool backwardsFlag = (someFlags & ORDER_BACKWARDS) != 0;
	if (aQueuedFlag)
	{
		if (!unit->QueueMove(target, aHeading, aSpeed, backwardsFlag, pathType))
			return PrivRefuseSender(aPlayer, "PLG_Game::MoveToPosition(): illegal client request (MoveToPositionQueued)");
		return true;
	}
	// The final point is the reference that MoveFormationToPosition works out for each unit; a
	// single move passes the origin in its place.
	if (!unit->MoveToPosition(target, aHeading, aSpeed, backwardsFlag, pathType, true, locPoint(0.0f, 0.0f, 0.0f)))
		return PrivRefuseSender(aPlayer, "PLG_Game::MoveToPosition(): illegal client request (MoveToPosition)");
	return true;
}

// The three lists run in parallel: unit i has one heading and two target values, its x and z. Unit
// 2 therefore reads someTargets[4] and someTargets[5]. The y of the target is set to 0.
bool PLG_Game::MoveFormationToPosition(PLCO_IPlayer* aPlayer, u32 aCount, const u16* someUnitIds, const f32* someHeadings,
	const f32* someTargets, f32 aSpeed, u32 someFlags)
{
	const Scope enteredMatch(*this);
	const u32 slot = PrivCommandSender(aPlayer, KIND_MOVE, locSpectatorText);
	if (slot >= PLG_PlayerContainer::NUM_SLOTS)
		return true;
	if (aCount == 0)
		return PrivIgnore("MoveFormationToPosition", "an empty unit list ignored");
	// The list and the path type are checked before any unit is ordered.
	if (!locIsListInRange(aCount, someUnitIds) || !someHeadings || !someTargets)
		return PrivRefuseSender(aPlayer, "PLG_Game::MoveFormationToPosition(): illegal client request (unit count)");
	// Must follow the range check above: that check caps aCount and rules out null pointers, which
	// bounds how far these calls read, up to 2 * aCount values for the targets.
	if (!PrivAreFinite("MoveFormationToPosition", { aSpeed }) || !PrivAreFinite("MoveFormationToPosition", aCount, someHeadings) ||
		!PrivAreFinite("MoveFormationToPosition", 2 * aCount, someTargets))
		return true;
	s32 pathType = PLG_Unit::NO_PATH_TYPE;
	if (!ReadOrderPathType(someFlags, pathType))
		return PrivRefuseSender(aPlayer, locBadOverrideText);
	// The first unit decides for the whole command. With units 7 and 8 listed, nobody moves if 7
	// is gone, but 7 still moves if 8 is gone, because the loops below skip later units that do
	// not exist.
	const PLG_Unit* first = PrivCommandUnit(someUnitIds[0]);
	if (!first)
		return PrivIgnoreMissing("unit", someUnitIds[0]);
	if (!first->IsOwnedBy(aPlayer))
		return PrivRefuseSender(aPlayer, "PLG_Game::MoveFormationToPosition(): Not units owner.");
	// Every unit may take the path type before any of them is ordered; a
	// unit that may not is refused, the sender stays.
	for (u32 i = 0; i < aCount; ++i)
	{
		const PLG_Unit* unit = PrivCommandUnit(someUnitIds[i]);
		if (unit && !locMayTakeOverride(*unit, pathType))
		{
			QC_LOG("%s", locBadOverrideText);
			return false;
		}
	}
	// Without the group-path service every unit finds its own path. Units
	// of squads whose members all live in buildings move relative to their
	// squad's first listed target; every other unit relative to itself.
	const bool backwardsFlag = (someFlags & ORDER_BACKWARDS) != 0;
	// Ownership of the later units is tested as their turn comes. With units 3, 4 and 9 listed and
	// 9 belonging to another player, 3 and 4 are already on their way when the sender is removed.
	for (u32 i = 0; i < aCount; ++i)
	{
		PLG_Unit* unit = PrivCommandUnit(someUnitIds[i]);
		if (!unit)
			continue;
		if (!unit->IsOwnedBy(aPlayer))
			return PrivRefuseSender(aPlayer, "PLG_Game::MoveFormationToPosition(): Not units owner.");
		if (!unit->GetOrderMover())
		{
			(void)PrivIgnoreUnmoving("MoveFormationToPosition", someUnitIds[i]);
			continue;
		}
		unit->LeaveOrderGroup();
		const QC_Vector3f target = locPoint(someTargets[2 * i], 0.0f, someTargets[2 * i + 1]);
		// Worked out afresh for each unit, since one list may mix garrisoned squads with units
		// standing in the open.
		const QC_Vector3f reference = PrivFormationReference(aCount, someUnitIds, someTargets, *unit);
		if (!unit->MoveToPosition(target, someHeadings[i], aSpeed, backwardsFlag, pathType, true, reference))
			return PrivRefuseSender(aPlayer, "PLG_Game::MoveToPosition(): illegal client request (MoveToPosition)");
	}
	return true;
}

// Gives the members of a fully garrisoned squad a common reference point. If two of them are
// listed with targets (10, 20) and (12, 20), both get (10, 0, 20), so the second target lies 2
// away from it in x. One member outside a building is enough for each unit to use its own
// position.
QC_Vector3f PLG_Game::PrivFormationReference(u32 aCount, const u16* someUnitIds, const f32* someTargets, const PLG_Unit& aUnit) const
{
	QC_GrowingArray<PLG_Unit*> squad;
	squad.Init(8, 8);
	PrivSquadUnits(squad, aUnit.GetSquadId());
	// An empty squad starts out false, since otherwise the loop would run zero times and report it
	// as garrisoned.
	bool garrisonedFlag = squad.Count() > 0;
	for (const PLG_Unit* member : squad)
		garrisonedFlag = garrisonedFlag && myBuildingRelations.HasRelation(PLG_BuildingRelation::ResidentOf, member, PLG_BuildingRelation::NO_BUILDING);
	if (!garrisonedFlag)
		return *aUnit.GetPosition();
	// Takes the first listed unit of the same squad, which may be aUnit itself.
	// MoveFormationToPosition passes a unit from its own list, so for that caller the search finds
	// an entry.
	for (u32 i = 0; i < aCount; ++i)
	{
		const PLG_Unit* listed = PrivCommandUnit(someUnitIds[i]);
		if (listed && listed->GetSquadId() == aUnit.GetSquadId())
			return locPoint(someTargets[2 * i], 0.0f, someTargets[2 * i + 1]);
	}
	return *aUnit.GetPosition();
}

bool PLG_Game::MoverFollow(PLCO_IPlayer* aPlayer, u16 aUnitId, u16 aFollowedUnitId, f32 aDistance)
{
	const Scope enteredMatch(*this);
	if (!PrivAreFinite("MoverFollow", { aDistance }))
		return true;
	bool result = true;
	PLG_Unit* unit = PrivOrderedUnit(aPlayer, KIND_FOLLOW, aUnitId, "PLG_Game::MoverFollow(): Not units owner", result);
	if (!unit)
		return result;
	// The followed unit just has to exist; its owner is not compared with the sender, so a unit
	// may be told to follow one of another player.
	PLG_Unit* followed = PrivCommandUnit(aFollowedUnitId);
	if (!followed)
		return PrivIgnoreMissing("unit", aFollowedUnitId);
	if (!unit->GetOrderMover())
		return PrivIgnoreUnmoving("MoverFollow", aUnitId);
	unit->LeaveOrderGroup();
	if (!unit->MoverFollow(followed, aDistance))
		return PrivRefuseSender(aPlayer, "PLG_Game::MoverFollow(): illegal client request");
	return true;
}

bool PLG_Game::SetPatrolRoute(PLCO_IPlayer* aPlayer, u16 aUnitId, u32 aCount, const f32* somePoints, f32 aValue, f32 aSpeed, u32 someFlags)
{
	const Scope enteredMatch(*this);
	bool result = true;
	PLG_Unit* unit = PrivOrderedUnit(aPlayer, KIND_PATROL, aUnitId, "PLG_Game::SetPatrolRoute(): Not units owner", result);
	if (!unit)
		return result;
	// Must come before the finite check and the copy: it bounds the 3 * aCount values that are
	// read and keeps the copy within the fixed array of MAX_PATROL_WAY_POINTS points.
	if (aCount > static_cast<u32>(PLG_Unit::MAX_PATROL_WAY_POINTS) || (aCount > 0 && !somePoints))
		return PrivRefuseSender(aPlayer, "PLG_Game::SetPatrolRoute(): illegal client request (way point count)");
	if (!PrivAreFinite("SetPatrolRoute", { aValue, aSpeed }) || !PrivAreFinite("SetPatrolRoute", 3 * aCount, somePoints))
		return true;
	// An empty route asks for no movement, so a unit without a mover may still be given one.
	if (aCount > 0 && !unit->GetOrderMover())
		return PrivIgnoreUnmoving("SetPatrolRoute", aUnitId);
	QC_Vector3f points[PLG_Unit::MAX_PATROL_WAY_POINTS];
	for (u32 i = 0; i < aCount; ++i)
		points[i] = locPoint(somePoints[3 * i], somePoints[3 * i + 1], somePoints[3 * i + 2]);
	unit->LeaveOrderGroup();
	// Queuing arrives as a bit of someFlags here, next to the backwards bit, and not as an
	// argument of its own as in MoveToPosition.
	const bool backwardsFlag = (someFlags & ORDER_BACKWARDS) != 0;
	const bool acceptedFlag = (someFlags & ORDER_QUEUED) != 0 ? unit->QueuePatrolRoute(aCount, points, aValue, aSpeed, backwardsFlag)
															  : unit->SetPatrolRoute(aCount, points, aValue, aSpeed, backwardsFlag);
	if (!acceptedFlag)
		return PrivRefuseSender(aPlayer, "PLG_Game::SetPatrolRoute(): illegal client request (SetPatrolRoute)");
	return true;
}

// ---------------------------------------------------------------------------
// Direct fire and aiming

bool PLG_Game::DirectAttackShoot(PLCO_IPlayer* aPlayer, u16 aUnitId, bool aFiringFlag)
{
	const Scope enteredMatch(*this);
	if (PrivCheckedSenderSlot(aPlayer, "DirectAttackShoot") >= PLG_PlayerContainer::NUM_SLOTS)
		return true;
	PLG_Unit* unit = PrivCommandUnit(aUnitId);
	if (!unit)
		return PrivIgnoreMissing("unit", aUnitId);
	if (!unit->IsOwnedBy(aPlayer))
		return PrivIgnore("DirectAttackShoot", "another player's unit ignored");
	// The unit's answer is passed straight on. A false here does not remove the sender, unlike the
	// aiming commands below.
	return unit->ShooterDirectFire(aFiringFlag);
}

bool PLG_Game::DirectAttackAim(PLCO_IPlayer* aPlayer, u16 aUnitId, f32 aX, f32 aY, f32 aZ)
{
	const Scope enteredMatch(*this);
	if (!PrivAreFinite("DirectAttackAim", { aX, aY, aZ }))
		return true;
	// The computer's units (the script player's) are no one's to aim.
	const PLG_Unit* named = PrivCommandUnit(aUnitId);
	// Tested before PrivOrderedUnit, which would treat the sender as a non-owner and remove it.
	// Aiming at what a computer unit points at is thereby harmless to the sender: the command is
	// ignored.
	if (named && PrivIsScriptUnit(*named))
	{
		// The sender is still checked and the command still counted. The line is logged only for
		// an accepted sender, because a rejected one has had its own line already.
		if (PrivCommandSender(aPlayer, KIND_AIM, locSpectatorText) < PLG_PlayerContainer::NUM_SLOTS)
			(void)PrivIgnore("DirectAttackAim", "the computer's unit ignored");
		return true;
	}
	bool result = true;
	PLG_Unit* unit = PrivOrderedUnit(aPlayer, KIND_AIM, aUnitId, "PLG_Game::DirectAttackAim(): Not units owner", result);
	if (!unit)
		return result;
	unit->LeaveOrderGroup();
	if (!unit->DirectAttackAim(locPoint(aX, aY, aZ)))
		return PrivRefuseSender(aPlayer, "PLG_Game::DirectAttackAim(): illegal client request");
	return true;
}

bool PLG_Game::DirectAttackAimUnit(PLCO_IPlayer* aPlayer, u16 aUnitId, u16 aTargetUnitId)
{
	const Scope enteredMatch(*this);
	// The computer's units (the script player's) are no one's to aim.
	const PLG_Unit* named = PrivCommandUnit(aUnitId);
	if (named && PrivIsScriptUnit(*named))
	{
		if (PrivCommandSender(aPlayer, KIND_AIM_UNIT, locSpectatorText) < PLG_PlayerContainer::NUM_SLOTS)
			(void)PrivIgnore("DirectAttackAimUnit", "the computer's unit ignored");
		return true;
	}
	bool result = true;
	PLG_Unit* unit = PrivOrderedUnit(aPlayer, KIND_AIM_UNIT, aUnitId, "PLG_Game::DirectAttackAimUnit(): Not units owner", result);
	if (!unit)
		return result;
	unit->LeaveOrderGroup();
	if (!unit->DirectAttackAimUnit(PrivCommandUnit(aTargetUnitId)))
		return PrivRefuseSender(aPlayer, "PLG_Game::DirectAttackAimUnit(): illegal client request");
	return true;
}

// Compares player objects, not slots. The leading null test matters: a record without a player
// would otherwise match a null sender.
bool PLG_Game::PrivIsScriptSender(const PLCO_IPlayer* aPlayer) const
{
	const PLG_Player* script = myPlayers.GetPlayerRecord(locScriptSlot);
	return aPlayer && script && script->myPlayer == aPlayer;
}

// Goes by the owner's player index, so it needs no script record. A unit without an owner is not a
// script unit.
bool PLG_Game::PrivIsScriptUnit(const PLG_Unit& aUnit) const
{
	const PLCO_IPlayer* owner = aUnit.GetOwnerPlayer();
	return owner && owner->GetPlayerIndex() == locScriptSlot;
}

bool PLG_Game::SetDirectFireMode(PLCO_IPlayer* aPlayer, u16 aUnitId, u8 aMode)
{
	const Scope enteredMatch(*this);
	const u32 slot = PrivCheckedSenderSlot(aPlayer, "SetDirectFireMode");
	if (slot >= PLG_PlayerContainer::NUM_SLOTS)
		return true;
	PLG_Unit* unit = PrivCommandUnit(aUnitId);
	if (!unit)
		return PrivIgnoreMissing("unit", aUnitId);
	// Two modes exist: 0 gives the unit back, 1 takes control of it. Anything from 2 up removes
	// the sender.
	if (aMode > 1)
		return PrivRefuseSender(aPlayer, "PLG_Game::SetDirectFireMode(): illegal client request (mode)");
	if (aMode == 0)
	{
		// A unit under the sender's direct control goes back to the script
		// player.
		if (!unit->myDirectFireMode || !unit->IsOwnedBy(aPlayer))
			return PrivIgnore("SetDirectFireMode", "the unit is not under the player's direct control");
		unit->SetOwner(nullptr);
		// The team is read after the owner has changed, so what is passed on is the team the unit
		// reports under its new owner. Taking control below keeps the same order.
		myPlayers.UnitSetTeam(aUnitId, unit->GetTeam());
		(void)unit->SetDirectFireMode(false);
		myPlayers.SetDirectControlMode(static_cast<u8>(slot), aUnitId, false);
		return true;
	}
	// Once a player has become the owner, the unit is no longer a script unit, so this test also
	// turns away a second player who tries to take it.
	if (!PrivAcceptsDirectFireController(*unit))
		return PrivIgnore("SetDirectFireMode", "the unit takes no direct-fire controller");
	if (unit->myDirectFireMode)
		return PrivIgnore("SetDirectFireMode", "the unit is under direct control already");
	PLG_Player* record = myPlayers.GetSlot(slot);
	if (!record)
		return false;
	unit->LeaveOrderGroup();
	unit->SetOwner(record);
	myPlayers.UnitSetTeam(aUnitId, unit->GetTeam());
	(void)unit->SetDirectFireMode(true);
	// The flag is read back because the unit may not have entered the mode. The control record is
	// set only if it did; otherwise the player is told that its direct control is reset.
	if (unit->myDirectFireMode)
		myPlayers.SetDirectControlMode(static_cast<u8>(slot), aUnitId, true);
	else
		(void)aPlayer->DirectControlReset(aUnitId);
	return true;
}

bool PLG_Game::PrivAcceptsDirectFireController(const PLG_Unit& aUnit) const
{
	// A unit of the script's record with a direct-fire part and an armed
	// shooter part takes any player as its controller.
	if (!PrivIsScriptUnit(aUnit) || !TVNG_DirectFireMode_Parasite::Of(aUnit))
		return false;
	const PLG_OrderShooter* shooter = aUnit.GetOrderShooter();
	return shooter && shooter->HasCurrentShooter();
}

bool PLG_Game::SwitchDirectFireUnit(PLCO_IPlayer* aPlayer, u16 aUnitId)
{
	const Scope enteredMatch(*this);
	if (PrivCheckedSenderSlot(aPlayer, "SwitchDirectFireUnit") >= PLG_PlayerContainer::NUM_SLOTS)
		return true;
	const PLG_Unit* unit = PrivCommandUnit(aUnitId);
	if (!unit)
		return PrivIgnoreMissing("unit", aUnitId);
	// Tells two refusals apart in the log: a unit that cannot be taken at all, and below one that
	// could be but has no group.
	if (!PrivAcceptsDirectFireController(*unit) || unit->myDirectFireMode)
		return PrivIgnore("SwitchDirectFireUnit", "the unit takes no direct-fire controller");
	// A switch moves the sender within the direct-fire group of the unit's
	// command point; the command points define no such groups, so there is
	// no group to switch within.
	return PrivIgnore("SwitchDirectFireUnit", "the unit has no direct-fire group");
}

bool PLG_Game::EnterDirectControlModeForUnit(PLCO_IPlayer* aPlayer, u16 aUnitId)
{
	const Scope enteredMatch(*this);
	if (PrivCheckedSenderSlot(aPlayer, "EnterDirectControlModeForUnit") >= PLG_PlayerContainer::NUM_SLOTS)
		return true;
	const PLG_Unit* unit = PrivCommandUnit(aUnitId);
	if (!unit)
		return PrivIgnoreMissing("unit", aUnitId);
	if (!unit->IsOwnedBy(aPlayer))
		return PrivRefuseSender(aPlayer, "PLG_Game::EnterDirectControlModeForUnit(): Not units owner");
	// No capture zone lists the unit's placement while the match has none:
	// the sender is told the refusal.
	(void)PrivIgnore("EnterDirectControlModeForUnit", "no capture zone lists the unit's placement");
	// The same event that SetDirectFireMode sends after a failed takeover; its answer becomes the
	// answer of the command.
	return aPlayer->DirectControlReset(aUnitId);
}

// ---------------------------------------------------------------------------
// Attacking

bool PLG_Game::AttackPosition(PLCO_IPlayer* aPlayer, u16 aUnitId, bool aQueuedFlag, f32 aX, f32 aY, f32 aZ)
{
	const Scope enteredMatch(*this);
	if (!PrivAreFinite("AttackPosition", { aX, aY, aZ }))
		return true;
	bool result = true;
	PLG_Unit* unit = PrivOrderedUnit(aPlayer, KIND_ATTACK_POSITION, aUnitId, "PLG_Game::AttackPosition(): Not units owner", result,
		locSpectatorTextReceived);
	if (!unit)
		return result;
	unit->LeaveOrderGroup();
	const QC_Vector3f target = locPoint(aX, aY, aZ);
	// Exactly one of the two calls runs. When queued, the second condition fails on its first
	// half, so a successful queue is not followed by an immediate attack.
	if (aQueuedFlag && !unit->QueueAttackPosition(target))
		return PrivRefuseSender(aPlayer, "PLG_Game::AttackPosition(): illegal client request (AttackPositionQueued)");
	if (!aQueuedFlag && !unit->AttackPosition(target))
		return PrivRefuseSender(aPlayer, "PLG_Game::AttackPosition(): illegal client request");
	// A player's action; the script's own orders are none.
	TVNG_Python* script = TVNG_Python::ourInstance;
	// Reached only after the unit has accepted the order, so refused attacks raise no event. The
	// "is" describes the two arguments that follow it, an integer slot and a string.
	if (script && !PrivIsScriptSender(aPlayer))
		(void)script->CallScriptedEventArgs("OnPlayerAction", "is", static_cast<s32>(PrivSenderSlot(aPlayer)), "ATTACK_GROUND");
	return true;
}

bool PLG_Game::AttackUnit(PLCO_IPlayer* aPlayer, u16 aUnitId, bool aQueuedFlag, u16 aTargetUnitId)
{
	const Scope enteredMatch(*this);
	bool result = true;
	PLG_Unit* unit = PrivOrderedUnit(aPlayer, KIND_ATTACK_UNIT, aUnitId, "PLG_Game::AttackUnit(): Not units owner", result,
		locSpectatorTextReceived);
	if (!unit)
		return result;
	PLG_Unit* target = PrivCommandUnit(aTargetUnitId);
	if (!target)
		return PrivIgnoreMissing("unit", aTargetUnitId);
	unit->LeaveOrderGroup();
	if (aQueuedFlag && !unit->QueueAttackUnit(target))
		return PrivRefuseSender(aPlayer, "PLG_Game::AttackUnit(): illegal client request (AttackUnitQueued)");
	if (!aQueuedFlag && !unit->AttackUnit(target, false))
		return PrivRefuseSender(aPlayer, "PLG_Game::AttackUnit(): illegal client request");
	return true;
}

// A question, not an order: it counts nothing, logs nothing and leaves the unit's group and
// targets alone. Missing units, missing shooters and units of others give false. A shooter implies
// that unit is not null, which is why the later use of unit needs no test.
bool PLG_Game::AttackTestForAI(const PLCO_IPlayer* aPlayer, u16 aUnitId, u16 aTargetUnitId)
{
	const Scope enteredMatch(*this);
	PLG_Unit* unit = PrivCommandUnit(aUnitId);
	PLG_Unit* target = PrivCommandUnit(aTargetUnitId);
	PLG_OrderShooter* shooter = unit ? unit->GetOrderShooter() : nullptr;
	return shooter && target && unit->IsOwnedBy(aPlayer) && shooter->CanTakeTarget(*target);
}

bool PLG_Game::AttackUnits(PLCO_IPlayer* aPlayer, u16 aUnitId, u32 aCount, const u16* someTargetUnitIds, bool aQueuedFlag, bool /*aFromListFlag*/)
{
	const Scope enteredMatch(*this);
	bool result = true;
	PLG_Unit* unit = PrivOrderedUnit(aPlayer, KIND_ATTACK_UNITS, aUnitId, "PLG_Game::AttackUnits(): Not units owner", result);
	if (!unit)
		return result;
	if (!locIsListInRange(aCount, someTargetUnitIds))
		return PrivRefuseSender(aPlayer, "PLG_Game::AttackUnits(): illegal client request (target count)");
	TargetList targets;
	// Targets that are gone are left out and the rest are still attacked. If none remain,
	// PrivAttackList ignores the command.
	PrivCollectUnits(aCount, someTargetUnitIds, targets.myObjects, targets.myIds);
	return PrivAttackList(aPlayer, *unit, targets.myObjects, targets.myIds, aQueuedFlag, "PLG_Game::AttackUnits(): illegal client request (AttackUnitsQueued)",
		"PLG_Game::AttackUnits(): illegal client request");
}

bool PLG_Game::AttackBuildings(PLCO_IPlayer* aPlayer, u16 aUnitId, u32 aCount, const u32* someBuildingIds, bool aQueuedFlag, bool /*aFromListFlag*/)
{
	const Scope enteredMatch(*this);
	bool result = true;
	PLG_Unit* unit = PrivOrderedUnit(aPlayer, KIND_ATTACK_UNITS, aUnitId, "PLG_Game::AttackBuildings(): Not units owner", result);
	if (!unit)
		return result;
	if (!locIsListInRange(aCount, someBuildingIds))
		return PrivRefuseSender(aPlayer, "PLG_Game::AttackBuildings(): illegal client request (building count)");
	TargetList targets;
	for (u32 i = 0; i < aCount; ++i)
	{
		PLG_OrderBuilding* building = PrivFindBuilding(someBuildingIds[i]);
		// A building that is not found or has no game object is skipped, and the others in the
		// list are still attacked.
		if (building && building->GetBuildingObject())
			targets.Add(building->GetBuildingObject(), static_cast<u16>(building->GetBuildingId()));
	}
	return PrivAttackList(aPlayer, *unit, targets.myObjects, targets.myIds, aQueuedFlag, "PLG_Game::AttackBuildings(): illegal client request (AttackUnitsQueued)",
		"PLG_Game::AttackBuildings(): illegal client request");
}

// The shared end of AttackUnits and AttackBuildings. With no target left it answers true before
// touching the unit, so the unit keeps its group and its current orders. The ids are needed just
// for the immediate attack; the queued order takes the objects alone.
bool PLG_Game::PrivAttackList(PLCO_IPlayer* aPlayer, PLG_Unit& aUnit, const PLG_OrderTargets& someTargets, const QC_GrowingArray<u16>& someIds,
	bool aQueuedFlag, const char* aQueuedReason, const char* aReason)
{
	if (someTargets.Count() == 0)
	{
		QC_LOG("PLG_Game: an attack naming no target that exists ignored");
		return true;
	}
	aUnit.LeaveOrderGroup();
	if (aQueuedFlag)
		return aUnit.QueueAttackUnits(someTargets) || PrivRefuseSender(aPlayer, aQueuedReason);
	return aUnit.AttackUnits(someTargets, someIds, 0) || PrivRefuseSender(aPlayer, aReason);
}

bool PLG_Game::AttackUnitsAsSubGroup(PLCO_IPlayer* aPlayer, u32 aCount, const u16* someUnitIds, u32 aTargetCount, const u16* someTargetUnitIds)
{
	const Scope enteredMatch(*this);
	const u32 slot = PrivCommandSender(aPlayer, KIND_ATTACK_UNITS, locSpectatorText);
	if (slot >= PLG_PlayerContainer::NUM_SLOTS)
		return true;
	if (!locIsListInRange(aCount, someUnitIds) || !locIsListInRange(aTargetCount, someTargetUnitIds))
		return PrivRefuseSender(aPlayer, "PLG_Game::AttackUnitsAsSubGroup(): illegal client request (count)");
	// The attack stops when its first target is gone.
	TargetList targets;
	// The first target decides. With targets 20 and 21, losing 20 leaves the list empty and
	// PrivSubGroupAttack ignores the command, while losing 21 leaves an attack on 20.
	if (aTargetCount > 0 && PrivCommandUnit(someTargetUnitIds[0]))
		PrivCollectUnits(aTargetCount, someTargetUnitIds, targets.myObjects, targets.myIds);
	// The -1 marks an attack on units. AttackBuildingAsSubGroup passes 0 for an immediate and 1
	// for a queued attack, and PrivSubGroupAttack picks the unit call by the sign.
	return PrivSubGroupAttack(aPlayer, aCount, someUnitIds, targets.myObjects, targets.myIds, -1, "PLG_Game::AttackUnitsAsSubGroup(): Not units owner");
}

bool PLG_Game::AttackBuildingAsSubGroup(PLCO_IPlayer* aPlayer, u32 aCount, const u16* someUnitIds, u32 aBuildingId, bool aQueuedFlag)
{
	const Scope enteredMatch(*this);
	const u32 slot = PrivCommandSender(aPlayer, KIND_ATTACK_UNITS, locSpectatorText);
	if (slot >= PLG_PlayerContainer::NUM_SLOTS)
		return true;
	if (!locIsListInRange(aCount, someUnitIds))
		return PrivRefuseSender(aPlayer, "PLG_Game::AttackBuildingAsSubGroup(): illegal client request (count)");
	PLG_OrderBuilding* building = PrivFindBuilding(aBuildingId);
	if (!building || !building->GetBuildingObject())
	{
		QC_LOG("PLG_Game::AttackBuildingAsSubGroup(): building %u not found, ignored", aBuildingId);
		return true;
	}
	TargetList targets;
	targets.Add(building->GetBuildingObject(), static_cast<u16>(building->GetBuildingId()));
	return PrivSubGroupAttack(aPlayer, aCount, someUnitIds, targets.myObjects, targets.myIds, aQueuedFlag ? 1 : 0, "PLG_Game::AttackBuildingAsSubGroup(): Not units owner");
}

// Two passes over the attackers: the first checks them all, the second gives the orders and joins
// them into a group. One missing attacker drops the whole command, which is stricter than the
// formation move, where later missing units are skipped.
bool PLG_Game::PrivSubGroupAttack(PLCO_IPlayer* aPlayer, u32 aCount, const u16* someUnitIds, const PLG_OrderTargets& someTargets,
	const QC_GrowingArray<u16>& someIds, s32 aBuildingMode, const char* aNotOwnerReason)
{
	// Every attacker is checked before the first is ordered.
	for (u32 i = 0; i < aCount; ++i)
	{
		const PLG_Unit* attacker = PrivCommandUnit(someUnitIds[i]);
		if (!attacker)
			return PrivIgnoreMissing("unit", someUnitIds[i]);
		if (!attacker->IsOwnedBy(aPlayer))
			return PrivRefuseSender(aPlayer, aNotOwnerReason);
	}
	// Placed after the ownership pass, so a sender naming units of others is removed even when
	// there is nothing to attack.
	if (aCount == 0 || someTargets.Count() == 0)
	{
		QC_LOG("PLG_Game: a sub-group attack %s ignored", aCount == 0 ? "without attackers" : "whose first target does not exist");
		return true;
	}
	bool acceptedFlag = false;
	bool oneSquadFlag = true;
	for (u32 i = 0; i < aCount; ++i)
	{
		// Needs no null test because the first pass has found each of these units.
		PLG_Unit* attacker = PrivCommandUnit(someUnitIds[i]);
		attacker->LeaveOrderGroup();
		const bool tookFlag = aBuildingMode >= 0 ? attacker->AttackBuildingsAsSubGroup(someTargets, aBuildingMode) : attacker->AttackUnitsAsSubGroup(someTargets);
		// The order is given on the line above and merged here. Folding the call into this
		// expression would skip it for the attackers that follow the first one to accept.
		acceptedFlag = acceptedFlag || tookFlag;
		// Each attacker is compared with the first one, so a single unit from another squad sends
		// the whole list to the spread group.
		oneSquadFlag = oneSquadFlag && attacker->GetSquadId() == PrivCommandUnit(someUnitIds[0])->GetSquadId();
	}
	// The attackers become one attack sub-group, owned by its members.
	if (oneSquadFlag)
	{
		QC_GrowingArray<u16> targetIds;
		(void)targetIds.Init(someTargets.Count(), 1);
		// Keeps one id per target, in the same order. A target that is no agent gets NO_TARGET as
		// a placeholder and is not left out, so the positions still match someTargets.
		for (const TVNO_GameObject* target : someTargets)
		{
			const TVNG_Agent* agent = dynamic_cast<const TVNG_Agent*>(target);
			(void)targetIds.Add(agent ? agent->GetAgentId() : u16(PLG_AttackSubGroup::NO_TARGET));
		}
		(void)PLG_AttackSubGroup::CreateSquadGroup(myUnits, aCount, someUnitIds, u32(targetIds.Count()), targetIds.GetData());
	}
	else
		(void)PLG_AttackSubGroup::CreateSpreadGroup(myUnits, aCount, someUnitIds);
	// The player hears about the first attacker only, together with the target list. One
	// acceptance among the attackers is enough for the attacking event; if none accepts, the
	// player is told so and is not removed.
	const u16 first = someUnitIds[0];
	const u8 count = locEventCount(someIds.Count());
	return acceptedFlag ? aPlayer->ShooterIsAttacking_UnitList(first, count, someIds.GetData())
						: aPlayer->ShooterCantAttack_UnitList(first, count, someIds.GetData());
}

// ---------------------------------------------------------------------------
// Buildings

bool PLG_Game::BuildingAttackUnits(PLCO_IPlayer* aPlayer, u32 aBuildingId, u32 aCount, const u16* someTargetUnitIds)
{
	const Scope enteredMatch(*this);
	const u32 slot = PrivCommandSender(aPlayer, NOT_COUNTED, locSpectatorText);
	if (slot >= PLG_PlayerContainer::NUM_SLOTS)
		return true;
	const char* reason = "PLG_Game::BuildingAttackUnits: illegal client request";
	if (!locIsListInRange(aCount, someTargetUnitIds))
		return PrivRefuseSender(aPlayer, reason);
	// Three outcomes: false means the sender was refused; true with a null building means there is
	// nothing to order; true with a building means its residents take the targets.
	TVNG_Building* building = nullptr;
	if (!PrivBuildingAttack(aPlayer, aBuildingId, reason, building))
		return false;
	if (building)
	{
		// The ids are copied as sent, without dropping units that are gone. The extra place keeps
		// the initial capacity above zero for an empty list, and the cast fits because the count
		// was capped above.
		QC_GrowingArray<u16> targets;
		(void)targets.Init(s32(aCount) + 1, 2);
		for (u32 i = 0; i < aCount; ++i)
			(void)targets.Add(someTargetUnitIds[i]);
		building->GetResidentManager().SetUserTargetUnits(targets);
	}
	return true;
}

bool PLG_Game::BuildingAttackBuilding(PLCO_IPlayer* aPlayer, u32 aBuildingId, u32 aTargetBuildingId)
{
	const Scope enteredMatch(*this);
	const u32 slot = PrivCommandSender(aPlayer, NOT_COUNTED, locSpectatorText);
	if (slot >= PLG_PlayerContainer::NUM_SLOTS)
		return true;
	// The target is looked up before the attacking building, so a missing target ends the command
	// without the sender's right to that building being tested.
	PLG_OrderBuilding* target = PrivFindBuilding(aTargetBuildingId);
	if (!target)
		return PrivIgnoreMissing("building", aTargetBuildingId);
	TVNG_Building* building = nullptr;
	if (!PrivBuildingAttack(aPlayer, aBuildingId, "PLG_Game::BuildingAttackBuilding: illegal client request", building))
		return false;
	// The target is handed over as an agent. If it is none, or the attacking building was not
	// found, the command still answers true and sets nothing.
	if (const TVNG_Agent* agent = building ? dynamic_cast<const TVNG_Agent*>(target) : nullptr)
		building->GetResidentManager().SetUserTargetBuilding(*agent);
	return true;
}

bool PLG_Game::PrivBuildingAttack(PLCO_IPlayer* aPlayer, u32 aBuildingId, const char* aReason, TVNG_Building*& aBuilding)
{
	aBuilding = nullptr;
	PLG_OrderBuilding* building = PrivFindBuilding(aBuildingId);
	if (!building)
	{
		QC_LOG("%s (building %u not found, ignored)", aReason, aBuildingId);
		return true;
	}
	if (!PrivActsForBuilding(*building, *aPlayer))
		return PrivRefuseSender(aPlayer, aReason);
	// The residents' shooters take the targets.
	aBuilding = dynamic_cast<TVNG_Building*>(building);
	return true;
}

bool PLG_Game::ResidentEnterBuilding(PLCO_IPlayer* aPlayer, u16 aUnitId, u32 aBuildingId, bool aQueuedFlag, bool aFlag)
{
	const Scope enteredMatch(*this);
	bool result = true;
	PLG_Unit* unit = PrivOrderedUnit(aPlayer, KIND_ENTER_BUILDING, aUnitId, "PLG_Game::ResidentEnterBuilding(): Not units owner", result);
	if (!unit)
		return result;
	PLG_OrderBuilding* building = PrivFindBuilding(aBuildingId);
	if (!building)
	{
		QC_LOG("ARTTEAM: Tried to EnterBuildingQueued with id : %i - Not valid building to enter", static_cast<s32>(aBuildingId));
		return true;
	}
	// Waits until the building is found, so an order naming a missing building does not take the
	// unit out of its group.
	unit->LeaveOrderGroup();
	const bool enteredFlag = aQueuedFlag ? unit->QueueEnterBuilding(building) : unit->ResidentEnterBuilding(building, aFlag ? 1 : 0);
	// The removal's line is the refusal's one line; the removed player is
	// told the reason as it always was.
	if (!enteredFlag)
		return PrivRefuseSender(aPlayer, "PLG_Game::ResidentEnterBuilding(): illegal client request");
	return true;
}

// ---------------------------------------------------------------------------
// Transports

bool PLG_Game::SquadLoadContainer(PLCO_IPlayer* aPlayer, u16 aSquadId, u16 aContainerUnitId, bool aQueuedFlag)
{
	const Scope enteredMatch(*this);
	return PrivLoad(aPlayer, aSquadId, aContainerUnitId, aQueuedFlag, false);
}

bool PLG_Game::ContainerLoad(PLCO_IPlayer* aPlayer, u16 aContainerUnitId, u16 aSquadId, bool aQueuedFlag)
{
	const Scope enteredMatch(*this);
	return PrivLoad(aPlayer, aSquadId, aContainerUnitId, aQueuedFlag, true);
}

// The shared body of both load commands. aByContainerFlag chooses the log texts, the kind that is
// counted, whether the container itself must be the sender's, and whose queue takes a queued
// order. An immediate load goes the same way for both.
bool PLG_Game::PrivLoad(PLCO_IPlayer* aPlayer, u16 aSquadId, u16 aContainerUnitId, bool aQueuedFlag, bool aByContainerFlag)
{
	const char* notOwner = aByContainerFlag ? "PLG_Game::ContainerLoad(): Not units owner" : "PLG_Game::SquadLoadContainer(): Not units owner";
	const char* otherTeam = aByContainerFlag ? "PLG_Game::ContainerLoad(): Cannot enter another teams unit"
											 : "PLG_Game::SquadLoadContainer(): Cannot enter another teams unit";
	const char* illegal = aByContainerFlag ? "PLG_Game::ContainerLoad(): illegal client request" : "PLG_Game::SquadLoadContainer(): illegal client request";
	const u32 slot = PrivCommandSender(aPlayer, aByContainerFlag ? KIND_CONTAINER_LOAD : KIND_SQUAD_LOAD, locSpectatorText);
	if (slot >= PLG_PlayerContainer::NUM_SLOTS)
		return true;
	PLG_Unit* container = PrivCommandUnit(aContainerUnitId);
	// A container that is dead, removed or without an owner is treated like one that does not
	// exist, so the sender is not blamed for it.
	if (!container || !container->IsAlive() || container->myRemovedFlag || !container->GetOwnerPlayer())
		return PrivIgnoreMissing("container", aContainerUnitId);
	QC_GrowingArray<PLG_Unit*> squad;
	squad.Init(8, 8);
	PrivSquadUnits(squad, aSquadId);
	if (squad.Count() == 0)
		return PrivIgnoreMissing("squad", aSquadId);
	for (PLG_Unit* member : squad)
	{
		if (!member->IsOwnedBy(aPlayer))
			return PrivRefuseSender(aPlayer, notOwner);
	}
	// Loading ordered through the container needs ownership of it. A squad ordered to board may
	// also use a teammate's transport, which the next test allows.
	if (aByContainerFlag && !container->IsOwnedBy(aPlayer))
		return PrivRefuseSender(aPlayer, notOwner);
	// A passenger boards its own side's transports only.
	if (!container->IsOwnedBy(aPlayer) && container->GetTeam() != locTeamOf(*aPlayer))
		return PrivRefuseSender(aPlayer, otherTeam);
	for (PLG_Unit* member : squad)
		member->LeaveOrderGroup();
	bool acceptedFlag = true;
	if (aQueuedFlag && !aByContainerFlag)
	{
		// The call stands left of the && so that each member gets its order even after an earlier
		// one refused. Swapped round, the second refusal check would short-circuit and leave the
		// remaining members without one. A single refusal still makes the result false.
		for (PLG_Unit* member : squad)
			acceptedFlag = member->QueueBoardContainer(container) && acceptedFlag;
	}
	else if (aQueuedFlag)
		acceptedFlag = container->QueueContainerLoad(aSquadId);
	else
		acceptedFlag = container->ContainerLoadSquad(aSquadId, 0);
	return acceptedFlag || PrivRefuseSender(aPlayer, illegal);
}

bool PLG_Game::ContainerUnload(PLCO_IPlayer* aPlayer, u16 aContainerUnitId, u16 aUnitId, bool /*aQueuedFlag*/)
{
	const Scope enteredMatch(*this);
	const char* reason = "PLG_Game::ContainerUnload(): illegal client request";
	const u32 slot = PrivCommandSender(aPlayer, KIND_UNLOAD, locSpectatorText);
	if (slot >= PLG_PlayerContainer::NUM_SLOTS)
		return true;
	PLG_Unit* passenger = PrivCommandUnit(aUnitId);
	PLG_Unit* container = PrivCommandUnit(aContainerUnitId);
	// Names one id in the log: the container's when the passenger exists, otherwise the
	// passenger's, also when both are gone.
	if (!passenger || !container)
		return PrivIgnoreMissing("unit", passenger ? aContainerUnitId : aUnitId);
	// Both units must be the sender's own, not just its team's, and the container must hold
	// somebody. An unload from an empty container counts as an illegal request.
	if (!passenger->IsOwnedBy(aPlayer) || !container->IsOwnedBy(aPlayer) ||
		myUnitRelations.CountRelations(PLG_UnitRelation::Contained, nullptr, container) == 0)
		return PrivRefuseSender(aPlayer, reason);
	passenger->LeaveOrderGroup();
	// One passenger leaves at once, queued or not: no order of a unit's queue
	// unloads a single passenger.
	return container->ContainerUnload(passenger) || PrivRefuseSender(aPlayer, reason);
}

bool PLG_Game::ContainerUnloadAll(PLCO_IPlayer* aPlayer, u16 aContainerUnitId, bool aQueuedFlag)
{
	const Scope enteredMatch(*this);
	const char* reason = "PLG_Game::ContainerUnloadAll(): illegal client request";
	// The script player unloads through the same checks (it holds no slot).
	if (!PrivIsScriptSender(aPlayer) && PrivCommandSender(aPlayer, KIND_UNLOAD_ALL, locSpectatorText) >= PLG_PlayerContainer::NUM_SLOTS)
		return true;
	// A container that does not exist (any more) is no fault of the sender's.
	PLG_Unit* container = PrivCommandUnit(aContainerUnitId);
	if (!container)
		return PrivIgnoreMissing("container", aContainerUnitId);
	// A teammate may empty the transport too, whereas ContainerUnload for a single passenger asks
	// for ownership.
	if (!PrivIsUsableBy(*container, *aPlayer))
		return PrivRefuseSender(aPlayer, reason);
	container->LeaveOrderGroup();
	const bool acceptedFlag = aQueuedFlag ? container->QueueUnloadAll() : container->ContainerUnloadAll();
	return acceptedFlag || PrivRefuseSender(aPlayer, reason);
}

// ---------------------------------------------------------------------------
// Unit abilities

bool PLG_Game::BlowerBlow(PLCO_IPlayer* aPlayer, u16 aUnitId)
{
	const Scope enteredMatch(*this);
	bool result = true;
	PLG_Unit* unit = PrivOrderedUnit(aPlayer, KIND_BLOW, aUnitId, "PLG_Game::BlowerBlow(): Not units owner", result);
	if (!unit)
		return result;
	return unit->Blow() || PrivRefuseSender(aPlayer, "PLG_Game::BlowerBlow(): illegal client request");
}

bool PLG_Game::RepairerRepair(PLCO_IPlayer* aPlayer, u16 aUnitId, u16 aTargetUnitId, bool aQueuedFlag)
{
	const Scope enteredMatch(*this);
	bool result = true;
	PLG_Unit* repairer = PrivOrderedUnit(aPlayer, KIND_REPAIR, aUnitId, "PLG_Game::RepairerRepair(): Not units owner", result);
	if (!repairer)
		return result;
	PLG_Unit* target = PrivCommandUnit(aTargetUnitId);
	if (!target)
		return PrivIgnoreMissing("unit", aTargetUnitId);
	// The repairer must be the sender's own, which PrivOrderedUnit has checked; the target may
	// also belong to a teammate. Both failures carry the same reason text.
	if (!PrivIsUsableBy(*target, *aPlayer))
		return PrivRefuseSender(aPlayer, "PLG_Game::RepairerRepair(): Not units owner");
	repairer->LeaveOrderGroup();
	const bool acceptedFlag = aQueuedFlag ? repairer->QueueRepair(target) : repairer->RepairerRepair(target);
	return acceptedFlag || PrivRefuseSender(aPlayer, "PLG_Game::RepairerRepair(): illegal client request");
}

bool PLG_Game::LayBridge(PLCO_IPlayer* aPlayer, u16 aUnitId, f32 aX, f32 aY, f32 aZ, f32 aHeading, bool aQueuedFlag)
{
	const Scope enteredMatch(*this);
	if (!PrivAreFinite("LayBridge", { aX, aY, aZ, aHeading }))
		return true;
	bool result = true;
	PLG_Unit* unit = PrivOrderedUnit(aPlayer, KIND_BRIDGE, aUnitId, "PLG_Game::LayBridge(): Not units owner", result);
	if (!unit)
		return result;
	unit->LeaveOrderGroup();
	const QC_Vector3f position = locPoint(aX, aY, aZ);
	// Queued or immediate, a false answer from the unit leads to the removal of the sender on the
	// next line.
	const bool acceptedFlag = aQueuedFlag ? unit->QueueLayBridge(position, aHeading) : unit->LayBridge(position, aHeading);
	return acceptedFlag || PrivRefuseSender(aPlayer, "PLG_Game::LayBridge(): illegal client request");
}

bool PLG_Game::SetUnitFireBehaviour(PLCO_IPlayer* aPlayer, u16 aUnitId, u8 aBehaviour)
{
	const Scope enteredMatch(*this);
	bool result = true;
	PLG_Unit* unit = PrivOrderedUnit(aPlayer, KIND_FIRE_BEHAVIOUR, aUnitId, "PLG_Game::SetUnitFireBehaviour(): Not units owner", result);
	if (!unit)
		return result;
	// The range is tested first, so SetFireBehaviour receives 0, 1 or 2; a value of 3 or more
	// removes the sender without reaching the unit.
	if (aBehaviour >= locNumFireBehaviours || !unit->SetFireBehaviour(aBehaviour))
		return PrivRefuseSender(aPlayer, "PLG_Game::SetUnitFireBehaviour(): illegal client request");
	return true;
}

bool PLG_Game::SetUnitOwner(PLCO_IPlayer* aPlayer, u16 aUnitId, u8 aNewOwnerIndex)
{
	const Scope enteredMatch(*this);
	bool result = true;
	PLG_Unit* unit = PrivOrderedUnit(aPlayer, KIND_OWNER, aUnitId, "PLG_Game::SetUnitOwner(): Not units owner", result);
	if (!unit)
		return result;
	// The index comes from the sender, so the new owner must have a record and be connected.
	// Handing a unit to an absent player would remove the sender.
	PLG_Player* newOwner = myPlayers.GetSlot(aNewOwnerIndex);
	if (!newOwner || !myPlayers.IsConnected(aNewOwnerIndex))
		return PrivRefuseSender(aPlayer, "PLG_Game::SetUnitOwner(): illegal client request");
	unit->LeaveOrderGroup();
	unit->SetOwner(newOwner);
	return true;
}

// ---------------------------------------------------------------------------
// Squads and disbanding

bool PLG_Game::ResupplySquad(PLCO_IPlayer* aPlayer, u16 aSquadId)
{
	const Scope enteredMatch(*this);
	return PrivResupply(aPlayer, aSquadId, "PLG_Game::ResupplySquad(): Not squad owner", false);
}

bool PLG_Game::CancelResupplySquad(PLCO_IPlayer* aPlayer, u16 aSquadId)
{
	const Scope enteredMatch(*this);
	return PrivResupply(aPlayer, aSquadId, "PLG_Game::CancelResupplySquad(): Not squad owner", true);
}

// The shared body of ordering and cancelling a resupply. Both take the squad out of its order
// groups first, so cancelling also ends its part in a group order.
bool PLG_Game::PrivResupply(PLCO_IPlayer* aPlayer, u16 aSquadId, const char* aNotOwnerReason, bool aCancelFlag)
{
	const u32 slot = PrivCommandSender(aPlayer, NOT_COUNTED, locSpectatorText);
	if (slot >= PLG_PlayerContainer::NUM_SLOTS)
		return true;
	QC_GrowingArray<PLG_Unit*> squad;
	squad.Init(8, 8);
	if (PrivSquadUnits(squad, aSquadId) == 0)
		return PrivIgnoreMissing("squad", aSquadId);
	// The owner of the first member stands for the whole squad here, where StopSquad tests each
	// member. The index is valid because an empty squad has returned above.
	if (!squad[0]->IsOwnedBy(aPlayer))
		return PrivRefuseSender(aPlayer, aNotOwnerReason);
	for (PLG_Unit* member : squad)
		member->LeaveOrderGroup();
	// The result of starting a resupply is dropped: the command answers true even if the task
	// could not begin. The narrowing of slot loses nothing that matters, as it was checked against
	// NUM_SLOTS.
	if (aCancelFlag)
		myResupply.CancelSquadTask(aSquadId);
	else
		(void)myResupply.ResupplySquad(aSquadId, u8(slot), false);
	return true;
}

bool PLG_Game::DisbandUnit(PLCO_IPlayer* aPlayer, u16 aUnitId)
{
	const Scope enteredMatch(*this);
	const u32 slot = PrivCheckedSenderSlot(aPlayer, "DisbandUnit");
	if (slot >= PLG_PlayerContainer::NUM_SLOTS)
		return true;
	PLG_Unit* unit = PrivCommandUnit(aUnitId);
	if (!unit)
		return PrivIgnoreMissing("unit", aUnitId);
	if (!unit->IsOwnedBy(aPlayer))
	{
		// Calls RemovePlayer directly with the slot it already holds and passes true as the last
		// argument, where PrivRefuseSender passes false. Replacing this with the helper would
		// change that.
		myPlayers.RemovePlayer(slot, "DisbandUnit() called for non-owned unit", true);
		return false;
	}
	// The unit's own answer is returned. A unit that does not retire gives false, but the sender
	// keeps its slot.
	return unit->RetireForRoleChange(false);
}
