// What the commander asks of one AI platoon on each AI step. The platoons
// themselves (their units, missions and states) come with the computer
// players' platoons; until then no platoon exists and the commander's
// platoon turn does nothing. Main thread only.
#pragma once

class PL_CAI_Platoon
{
public:
	virtual ~PL_CAI_Platoon() = default;
	// Only an active platoon takes its turn.
	virtual bool IsActive() const = 0;
	virtual void Update() = 0;
	// The second per-step service, after Update.
	virtual void SecondUpdate() = 0;
	// The platoon gives up its current mission (the roster changed or the
	// rules restarted the fronts).
	virtual void ClearMission() {}
};
