// Area damage to the static world that dying units queue (their death
// parts): one blast a game step is applied to every object of the match's
// object grid whose position lies within the blast's radius (3-D, disabled
// objects left out), each object once, as direct damage from no unit (512)
// and no shooter (-1), credited to the blast's owner. After the first of
// several queued in one step, the latest queued comes next: the applied
// record's slot takes the last record (queued A, B, C go A, C, B).
//
// The game owns the queue; the grid is borrowed, the owner records are the
// player container's. Not persistent. Main thread only.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"
#include "QC_Vector3.h"
#include "TVNG_GameObject.h"

class PLG_Player;
template <s32 N>
class PLG_ObjectGridOf;
using PLG_ObjectGrid = PLG_ObjectGridOf<TVNG_GameObject::GRID_SLOT_OBJECTS>;

struct PLG_ObjectBlast
{
	QC_Vector3f myPosition;
	s32 myDamage = 0;
	// World units.
	f32 myRadius = 0.0f;
	// The record the damage is credited to; null: none.
	PLG_Player* myOwner = nullptr;
};

class PLG_ObjectBlastQueue
{
public:
	// A null grid damages nothing.
	explicit PLG_ObjectBlastQueue(PLG_ObjectGrid* aGrid);
	PLG_ObjectBlastQueue(const PLG_ObjectBlastQueue&) = delete;
	PLG_ObjectBlastQueue& operator=(const PLG_ObjectBlastQueue&) = delete;

	void Add(const QC_Vector3f& aPosition, s32 aDamage, f32 aRadius, PLG_Player* anOwner);
	// Applies and removes one blast, when any is queued.
	void Update();
	const QC_GrowingArray<PLG_ObjectBlast>& GetQueue() const { return myBlasts; }

private:
	QC_GrowingArray<PLG_ObjectBlast> myBlasts;
	QC_GrowingArray<TVNG_GameObject*> myResult;
	PLG_ObjectGrid* myGrid;
};
