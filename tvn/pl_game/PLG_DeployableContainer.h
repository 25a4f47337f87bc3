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
// borrowed. Not persistent. Main thread only.
#pragma once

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

class PLG_DeployableContainer
{
public:
	// Any of the borrowed services may be null: no type is found, no grid
	// lists the deployables, no player hears of them.
	PLG_DeployableContainer(const QC_GrowingArray<TVNO_DeployableType*>* someTypes, PLG_ObjectGrid* aGrid, PLG_PlayerContainer* somePlayers);
	~PLG_DeployableContainer();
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

private:
	// Out of the grid, told to the players, deleted; the last moves in.
	void PrivRemoveAt(s32 anIndex);

	QC_GrowingArray<TVNG_Deployable*> myDeployables;
	const QC_GrowingArray<TVNO_DeployableType*>* myTypes;
	PLG_ObjectGrid* myGrid;
	PLG_PlayerContainer* myPlayers;
	u32 myNextId;
};
