// The destroyable objects of a match, made once from the map's prop
// instances: the single-player, the mission's and the cinematics instance
// data, in that order, each list "myPropInstances" in order. An instance
// whose type is destroyable ("myIsDestroyableFlag") becomes
//   - a TVNG_GameObject_Destroyable without "myDeathAffectsPathFindingFlag",
//   - a TVNG_GameObject_Destroyable_Path with the flag and no repair link,
//     its health lowered by the instance's "myHealthLostPercentage" (a
//     fraction, 0 when absent) once it is built,
//   - a TVNG_Bridge with the flag and a repair link; a bridge that cannot
//     be made is logged "Failed to create Bridge", and the rest of that
//     instance list is left out.
// Placement: the instance's "myPosition" plus the type's bounding-box
// minimum plus its half extents; orientation from "myHPB" by the static
// objects' rule (TVNG_GameObject_Static::OrientationFromDegrees). A type without a shape gets an axis-aligned box of its
// half extents and material, which its later instances share. Objects whose
// instance lies within 300 of the playable area are listed in the match's
// object grid.
//
// The objects stay in creation order, owned by the container, until it goes
// (deleted last to first). Main thread only.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"
#include "TVNG_GameObject.h"

class Ice;
class PLCO_IPlayer;
class PLCO_MissionInfo;
class TVNG_GameObject_Destroyable;
class TVNO_PropTypeSet;
template <s32 N>
class PLG_ObjectGridOf;
using PLG_ObjectGrid = PLG_ObjectGridOf<TVNG_GameObject::GRID_SLOT_OBJECTS>;

class TVNG_GameObject_DestroyableContainer
{
public:
	// A container holding the objects of the mission's instances (listed in
	// aGrid when it is given), or null (logged) when an instance names an
	// unknown type or a shape cannot be made. Everything is borrowed.
	[[nodiscard]] static TVNG_GameObject_DestroyableContainer* Create(const PLCO_MissionInfo& aMission, const TVNO_PropTypeSet& aTypes,
		PLG_ObjectGrid* aGrid);
	~TVNG_GameObject_DestroyableContainer();
	TVNG_GameObject_DestroyableContainer(const TVNG_GameObject_DestroyableContainer&) = delete;
	TVNG_GameObject_DestroyableContainer& operator=(const TVNG_GameObject_DestroyableContainer&) = delete;

	// The first object in creation order with that object id; null when none.
	TVNG_GameObject_Destroyable* FindByObjectId(u32 anObjectId) const;
	// Every object's state to aPlayer alone, in order; false at the first
	// refusal.
	bool SendStateTo(PLCO_IPlayer& aPlayer) const;

	s32 Count() const { return myObjects.Count(); }
	TVNG_GameObject_Destroyable* GetObject(s32 anIndex) const { return myObjects[anIndex]; }

private:
	TVNG_GameObject_DestroyableContainer(const PLCO_MissionInfo& aMission, const TVNO_PropTypeSet& aTypes, PLG_ObjectGrid* aGrid);
	[[nodiscard]] bool PrivInit();
	// One instance list; false on an unknown type or a failed shape.
	[[nodiscard]] bool PrivWalkInstances(const Ice* anInstances);

	const PLCO_MissionInfo& myMission;
	const TVNO_PropTypeSet& myTypes;
	PLG_ObjectGrid* myGrid;
	QC_GrowingArray<TVNG_GameObject_Destroyable*> myObjects;
};
