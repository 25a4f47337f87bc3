// The match's deployables (TVNG_Deployable): the destroyable markers and
// devices that support abilities place. Create gives each the next id (0, 1,
// 2, ... over the match, never reused), lists it in the match's object grid
// so that shots, line tests and blasts meet it, and tells every player
// (DeployableCreate). Update, once a game step, removes the deployables
// whose health fell to 0 or below, telling their observer first; Remove
// takes every deployable of an id away at the ability's request. A removal
// leaves the grid and is told to every player as DeployableDamaged(id, 0):
// the event interface has no removal event of its own.
//
// The game owns the container, the container its deployables (deleted with
// it, without events); the types, the grid and the player container are
// borrowed. Main thread only.
//
// Persistent type "PLG_DeployableContainer" (one per match, id 1): the next
// id ("myNextId") and one dynamic member "PLG_Deployable" per deployable,
// keyed by its id, with "type" (the index of its type in the match's list),
// "x", "y", "z" (its position, the floats' bits) and "owner" (the owner's
// slot 0..15, -1 none); the health is its destroyable part's. A container
// built while a save loads makes the saved deployables again, listed in
// the grid and without events (the abilities that placed them observe them
// again when they load); an owner becomes the slot's player object once
// that player is back. A record out of range (unknown type, a position that
// is not finite, an owner outside the slots, an id taken or not below the
// next id) is refused, logged, and fails the load.
#pragma once

#include "PLCO_Persistent.h"
#include "QC_GrowingArray.h"
#include "QC_Types.h"
#include "QC_Vector3.h"
#include "TVNG_GameObject.h"

class Ice;
class PLCO_IPlayer;
class PLG_PlayerContainer;
class TVNG_Deployable;
class TVNO_DeployableType;
template <s32 N>
class PLG_ObjectGridOf;
using PLG_ObjectGrid = PLG_ObjectGridOf<TVNG_GameObject::GRID_SLOT_OBJECTS>;

class PLG_DeployableContainer : public PLCO_Persistent<PLG_DeployableContainer>
{
public:
	static constexpr const char* ourPersistentTypeName = "PLG_DeployableContainer";
	// No owner.
	static constexpr s32 ourNoOwnerSlot = -1;

	// Any of the borrowed services may be null: no type is found, no grid
	// lists the deployables, no player hears of them.
	PLG_DeployableContainer(const QC_GrowingArray<TVNO_DeployableType*>* someTypes, PLG_ObjectGrid* aGrid, PLG_PlayerContainer* somePlayers);
	~PLG_DeployableContainer() override;
	PLG_DeployableContainer(const PLG_DeployableContainer&) = delete;
	PLG_DeployableContainer& operator=(const PLG_DeployableContainer&) = delete;

	// A deployable of the type made from aDeployableData at aPosition for
	// anOwner (may be null); null (logged, no id used) when no type was
	// made from that node.
	TVNG_Deployable* Create(const Ice* aDeployableData, const QC_Vector3f& aPosition, PLCO_IPlayer* anOwner);
	// Removes every deployable of the id.
	void Remove(u32 anId);
	// Removes the deployables whose health is 0 or less; true.
	bool Update();

	s32 Count() const { return myDeployables.Count(); }
	TVNG_Deployable* Get(s32 anIndex) const { return myDeployables[anIndex]; }
	u32 GetNextId() const { return myNextId; }
	// The owner's slot of a deployable (a loaded one's before its player is
	// back), ourNoOwnerSlot for none.
	s32 GetOwnerSlot(const TVNG_Deployable& aDeployable) const;

	[[nodiscard]] bool PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump) override;
	[[nodiscard]] bool CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember) override;

private:
	// A loaded deployable whose owner's player object is not back yet.
	struct PendingOwner
	{
		u32 myId;
		s32 mySlot;
	};

	// Gives the loaded deployables their owners' player objects once back.
	void PrivRestoreOwners();
	s32 PrivTypeIndex(const TVNG_Deployable& aDeployable) const;
	// Out of the grid, told to the players, deleted; the last moves in.
	void PrivRemoveAt(s32 anIndex);

	QC_GrowingArray<TVNG_Deployable*> myDeployables;
	const QC_GrowingArray<TVNO_DeployableType*>* myTypes;
	PLG_ObjectGrid* myGrid;
	PLG_PlayerContainer* myPlayers;
	QC_GrowingArray<PendingOwner> myPendingOwners;
	u32 myNextId;
};
