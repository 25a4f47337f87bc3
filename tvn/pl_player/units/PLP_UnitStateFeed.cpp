/*
 * Runs on two rhythms: each Update with a state manager empties the work list and serves the
 * timers, while the refill and the proximity pass wait for myNextFeedTime. Between feeds the list
 * is therefore empty. OnExplosion stands outside that schedule and reuses myFound as its scratch
 * list.
 */
#include "PLP_UnitStateFeed.h"

#include "PLP_Unit.h"
#include "PLP_UnitContainer.h"
#include "QI_Time.h"
#include "TVNO_StateManager.h"

#include <algorithm>

namespace
{
	constexpr f32 locFirstFeedDelay = 10.0f;
	constexpr f32 locFeedPeriod = 1.0f;
	constexpr f32 locMinimumReach = 10.0f;
	// The state input an explosion nearby gives.
	constexpr s32 locExplosionInput = 0;
}

PLP_UnitStateFeed::PLP_UnitStateFeed()
	: myNextFeedTime(QI_Time::ourCurrentTime + locFirstFeedDelay)
{
	myFound.reserve(50);
}

void PLP_UnitStateFeed::Update(const PLP_UnitContainer* aUnits)
{
	TVNO_StateManager* states = TVNO_StateManager::GetInstance();
	if (!states)
		return;
	QC_GrowingArray<TVNO_GameObject*>& work = states->GetWorkList();
	(void)work.SetSize(0);
	if (states->GetClientTimersFlag())
		states->UpdateStateTimers();
	const f32 now = QI_Time::ourCurrentTime;
	if (now < myNextFeedTime)
		return;
	// Counted from now, so a long frame leads to one late feed and not to several catching up.
	myNextFeedTime = now + locFeedPeriod;
	// Every occupied slot: units keep the ids the game gave them, so the
	// first slots up to the unit count would leave out the units of higher
	// ids.
	if (aUnits)
	{
		// Counting down ends the scan early: three units in slots 0, 4 and 9 stop it after slot 9.
		u32 left = aUnits->GetUnitCount();
		for (u32 slot = 0; slot < PLP_UnitContainer::NUM_SLOTS && left > 0; ++slot)
		{
			if (PLP_Unit* unit = aUnits->GetUnit(u16(slot)))
			{
				--left;
				(void)work.Add(unit);
			}
		}
	}
	++myFeedCount;
	myLastFedCount = u32(work.Count());
	states->UpdateProximity();
}

void PLP_UnitStateFeed::OnExplosion(const PLP_UnitContainer* aUnits, const QC_Vector3f& aPosition, f32 aRadius)
{
	myFound.clear();
	if (!aUnits)
		return;
	aUnits->GetUnitsInRadius(aPosition.x, aPosition.z, aRadius, myFound);
	// The grid has already limited the ground distance to aRadius. With a radius of 4, a found
	// unit 8 above the explosion still passes, since 64 is less than 100.
	const f32 reach = std::max(aRadius, locMinimumReach);
	TVNO_StateManager* states = TVNO_StateManager::GetInstance();
	for (PLP_Unit* unit : myFound)
	{
		const QC_Vector3f& at = *unit->GetPosition();
		const f32 dx = at.x - aPosition.x;
		const f32 dy = at.y - aPosition.y;
		const f32 dz = at.z - aPosition.z;
		if (dx * dx + dy * dy + dz * dz >= reach * reach)
			continue;
		unit->myExplosionInputFlag = 1;
		unit->myPendingAnimation = 2;
		if (states)
			(void)states->DoInput(unit, locExplosionInput);
	}
}
