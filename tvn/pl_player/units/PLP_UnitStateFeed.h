// PLP_UnitStateFeed: keeps the object-state manager supplied with the client
// units. Every frame it empties the manager's work list and runs the timed
// states (when the manager keeps client timers); once a second (the first
// time 10 seconds after it is made) it hands the manager every unit of the
// unit table and lets it run its proximity pass. An explosion sends state
// input 0 to every unit near it, so that units react through their state
// transitions. A member of the player view; main thread only.
#pragma once

#include "QC_Types.h"
#include "QC_Vector3.h"

#include <vector>

class PLP_Unit;
class PLP_UnitContainer;

class PLP_UnitStateFeed
{
public:
	PLP_UnitStateFeed();

	// Once a frame while the match is not paused.
	void Update(const PLP_UnitContainer* aUnits);
	// Units the table's grid finds within aRadius of the explosion's ground
	// point and that lie closer than max(aRadius, 10) to aPosition get the
	// input.
	void OnExplosion(const PLP_UnitContainer* aUnits, const QC_Vector3f& aPosition, f32 aRadius);

	f32 GetNextFeedTime() const { return myNextFeedTime; }
	// How many feeds there were, and how many units the last one handed
	// over.
	u32 GetFeedCount() const { return myFeedCount; }
	u32 GetLastFedCount() const { return myLastFedCount; }

private:
	std::vector<PLP_Unit*> myFound;
	f32 myNextFeedTime;
	u32 myFeedCount = 0;
	u32 myLastFedCount = 0;
};
