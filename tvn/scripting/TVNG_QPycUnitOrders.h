// The unit orders that the `tvn.game` functions and the Unit type's methods
// give, and the lookups and owner checks that the unit functions share.
// Internal to the script bindings.
//
// The attack, building and unload orders go through the game's command
// interface (PLCO_IGame) in the name of the unit's owner, exactly as that
// player's own command would, with the command's checks (the sender, its
// ownership of the unit); the script player passes them for its own units.
// The Unit type's attack and load orders are the unit's own. Each answers
// whether the order was taken. Main thread only.
#pragma once

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "QC_GrowingArray.h"
#include "QC_Types.h"
#include "QC_Vector3.h"

class PLG_Player;
class PLG_Unit;
class TVNO_GameObject;

namespace TVNG_QPycUnitOrders
{
	// A unit's fire behaviours that the scripts set.
	enum : s32
	{
		FIRE_NORMAL = 0,
		FIRE_HOLD = 2,
	};

	// The unit of an id (0 to 511) of the running game; null, without an
	// error, for any other id, an empty entry or no game.
	PLG_Unit* FindUnit(s32 anId);
	// A new list of the ids; null with the error pending.
	PyObject* NewIdList(const QC_GrowingArray<u16>& someIds);

	// The player index of the unit's owner (255 the script player, 0 the
	// local human player), -1 without an owner.
	s32 GetOwnerIndex(const PLG_Unit& aUnit);
	bool IsOwnedByScript(const PLG_Unit& aUnit);
	bool IsOwnedByHuman(const PLG_Unit& aUnit);
	// The owner is present, active and not being removed.
	bool HasValidOwner(const PLG_Unit& aUnit);

	// The unit moves to the team, and the players' records of units with it.
	void SetTeam(PLG_Unit& aUnit, s32 aTeam);
	// Sets or clears the unit's invulnerability and restarts its timer.
	void SetInvulnerable(PLG_Unit& aUnit, bool aFlag);

	// The unit's own attack orders: it leaves its order group first.
	bool AttackObject(PLG_Unit& aUnit, TVNO_GameObject& aTarget, bool aNeutralBuildingFlag);
	bool AttackPosition(PLG_Unit& aUnit, const QC_Vector3f& aPosition);

	// The commands in the name of the unit's owner (false without one).
	bool CommandAttackUnit(PLG_Unit& aUnit, u16 aTargetId);
	bool CommandAttackPosition(PLG_Unit& aUnit, const QC_Vector3f& aPosition);
	// The building of that id (its name hash).
	bool CommandAttackBuilding(PLG_Unit& aUnit, s32 aBuildingId);
	bool CommandEnterBuilding(PLG_Unit& aUnit, s32 aBuildingId, bool aFlag);
	// The container drops all its passengers.
	bool CommandUnloadAll(PLG_Unit& aContainer);
	// The container loads the squad of aPassenger; aValue goes to the
	// container part.
	bool LoadSquad(PLG_Unit& aContainer, const PLG_Unit& aPassenger, s32 aValue);
}
