// The object grids of a match: static world objects (buildings, props,
// destroyable objects, deployables, clouds) listed by area in a
// QM_NonExclusivePGrid, with one forest object (TVNG_GameObject_Forest) as a
// global member that every query sees, and the three queries the simulation
// asks of them: does a segment pass (lines of sight, shots), what does a
// segment hit first (projectiles, clouds), how high is the highest top under
// a sphere (movers of flying units).
//
// The match owns one grid of 128 x 128 cells (PLG_ObjectGrid, grid slot
// GRID_SLOT_OBJECTS, reached through the unit container); the prop
// container owns one of 48 x 48 cells (PLG_PropObjectGrid). Both cover
// (-270, -270) to (1806, 1806) in x and z (ourMin, ourMax).
//
// An object whose line-test switch is on (TVNO_GameObject's counted
// SetIgnoreLineTests) is skipped by the segment queries: a transport's
// passengers and a seer's own building do not block.
//
// Ownership: the grid owns its forest object, not the objects it lists
// (added once, removed before they go). The result list and the objects a
// segment query has met belong to the grid and are refilled by every query,
// so queries are neither re-entrant nor thread-safe: the main thread only.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"
#include "QC_Vector3.h"
#include "QM_NonExclusivePGrid.h"
#include "TVNG_GameObject.h"

class TVNG_GameObject_Forest;
class TVNO_GameObject;

// The flag word the objects' hit tests get from FindFirstHit.
inline constexpr u32 PLG_ObjectHitFlags = 4;

// One candidate of a first-hit search along the segment: skipped when its
// line-test switch is on, and not even tested when its position is no nearer
// aFrom than aBest2 (squared 3-D distance). A hit lowers aBest2 and sets
// anObject, aHit and aNormal; true then.
inline bool PLG_TestFirstHitCandidate(TVNG_GameObject* anObject, const QC_Vector3f& aFrom, const QC_Vector3f& aTo, QC_Vector3f& aHit,
	QC_Vector3f& aNormal, TVNG_GameObject*& aHitObject, const TVNO_GameObject* aFilter, f32& aBest2)
{
	if (anObject->GetIgnoreLineTestsFlag())
		return false;
	const QC_Vector3f& position = *anObject->GetPosition();
	const f32 dx = position.x - aFrom.x;
	const f32 dy = position.y - aFrom.y;
	const f32 dz = position.z - aFrom.z;
	const f32 distance2 = dx * dx + dy * dy + dz * dz;
	if (distance2 < aBest2 && anObject->IntersectSegment(aFrom, aTo, aHit, aNormal, PLG_ObjectHitFlags, aFilter))
	{
		aHitObject = anObject;
		aBest2 = distance2;
		return true;
	}
	return false;
}

// The object of someCandidates hit along the segment whose position lies
// nearest aFrom, as FindFirstHit below: objects whose line-test switch is on
// are skipped, and an object no nearer than aBest2 (squared 3-D distance,
// lowered with every hit) is not even tested. True with anObject, aHit and
// aNormal when any was hit; false leaves them.
template <typename T>
bool PLG_FindFirstHitAmong(const QC_GrowingArray<T>& someCandidates, const QC_Vector3f& aFrom, const QC_Vector3f& aTo, QC_Vector3f& aHit,
	QC_Vector3f& aNormal, TVNG_GameObject*& anObject, const TVNO_GameObject* aFilter, f32& aBest2)
{
	bool foundFlag = false;
	for (s32 i = 0; i < someCandidates.Count(); ++i)
	{
		if (PLG_TestFirstHitCandidate(someCandidates[i], aFrom, aTo, aHit, aNormal, anObject, aFilter, aBest2))
			foundFlag = true;
	}
	return foundFlag;
}

template <s32 N>
class PLG_ObjectGridOf
{
public:
	using Grid = QM_NonExclusivePGrid<TVNG_GameObject*, N>;

	static constexpr f32 ourMin = -270.0f;
	static constexpr f32 ourMax = 1806.0f;
	// The flag word FindFirstHit hands to the objects' hit tests.
	static constexpr u32 ourHitFlags = PLG_ObjectHitFlags;
	// The best squared distance FindFirstHit starts from.
	static constexpr f32 ourFarDistance2 = 1e8f;

	// Builds the grid over the square (x and z of the corners; y is not
	// used), the result list (room for 100) and the forest object, listed as
	// a global member. A refused square is logged and leaves a grid that
	// lists nothing but the forest.
	PLG_ObjectGridOf(const QC_Vector3f& aMin, const QC_Vector3f& aMax, s32 aCellsPerSide);
	// Takes the forest out of the global list and deletes it.
	~PLG_ObjectGridOf();
	PLG_ObjectGridOf(const PLG_ObjectGridOf&) = delete;
	PLG_ObjectGridOf& operator=(const PLG_ObjectGridOf&) = delete;

	// Listing (see QM_NonExclusivePGrid). The objects listed stay where they
	// were added until they are removed.
	void Add(TVNG_GameObject* anObject);
	void Remove(TVNG_GameObject* anObject);

	// Whether an object the segment's cells list, or the forest, blocks it:
	// each object not skipped, in the order the walk meets them (the forest
	// last), is asked until one blocks,
	// TouchesSegment with flag bit 0 set for a line of sight
	// (aLineOfSightFlag) and aLooker as the asking object (may be null).
	bool IsSegmentBlocked(const QC_Vector3f& aFrom, const QC_Vector3f& aTo, bool aLineOfSightFlag, const TVNO_GameObject* aLooker);
	// The object hit along the segment whose position lies nearest aFrom
	// (squared 3-D distance; an object no nearer than the best so far is not
	// even tested): each one's IntersectSegment with flags ourHitFlags and
	// aFilter as the asking object. True with anObject, aHit and aNormal
	// (those of the answer's test) when any was hit; false leaves them.
	bool FindFirstHit(const QC_Vector3f& aFrom, const QC_Vector3f& aTo, QC_Vector3f& aHit, QC_Vector3f& aNormal, TVNG_GameObject*& anObject,
		const TVNO_GameObject* aFilter);
	// As FindFirstHit, going on from the best squared distance aBest2 of an
	// earlier search (lowered with every hit).
	bool FindFirstHitFrom(const QC_Vector3f& aFrom, const QC_Vector3f& aTo, QC_Vector3f& aHit, QC_Vector3f& aNormal, TVNG_GameObject*& anObject,
		const TVNO_GameObject* aFilter, f32& aBest2) const;
	// The highest top under a sphere of aRadius at aPoint: aPoint.y, raised
	// to h - aRadius for every object of kind 0 or 2 within 2 x aRadius + 20
	// (3-D, disabled objects left out) whose sphere sweep from 200 above
	// aPoint down to aPoint stops with its centre at height h.
	f32 GetHighestTop(const QC_Vector3f& aPoint, f32 aRadius);

	Grid& GetGrid();
	TVNG_GameObject_Forest* GetForest() const;

private:
	Grid myGrid;
	QC_GrowingArray<TVNG_GameObject*> myResult;
	TVNG_GameObject_Forest* myForest;
};

// The match's grid (128 x 128 cells) and the prop container's (48 x 48).
using PLG_ObjectGrid = PLG_ObjectGridOf<TVNG_GameObject::GRID_SLOT_OBJECTS>;
using PLG_PropObjectGrid = PLG_ObjectGridOf<TVNG_GameObject::GRID_SLOT_PROP_OBJECTS>;

extern template class PLG_ObjectGridOf<TVNG_GameObject::GRID_SLOT_OBJECTS>;
extern template class PLG_ObjectGridOf<TVNG_GameObject::GRID_SLOT_PROP_OBJECTS>;
