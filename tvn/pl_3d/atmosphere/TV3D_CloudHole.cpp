/*
 * Steps a cloud hole through its grow, hold and fade phases, and puts billboards in far-to-near
 * order with a distance tolerance. Update works from the accumulated age alone, so the three
 * animated values do not build up error from frame to frame. The sort orders small keys first and
 * moves the large billboards once at the end.
 */
#include "TV3D_CloudHole.h"

#include <algorithm>
#include <vector>


bool TV3D_CloudHole::Update(f32 aTime)
{
	myAge += aTime;
	// Phase 3, expired, stands unless a test below matches. A phase with no duration fails its
	// test, so its division is not reached.
	s32 phase = 3;
	f32 t = 0.0f;
	if (myAge < myGrowTime)
	{
		phase = 0;
		t = myAge / myGrowTime;
	}
	else if (myAge < myGrowTime + myHoldTime)
		phase = 1;
	else if (myAge < myGrowTime + myHoldTime + myFadeTime)
	{
		phase = 2;
		t = (myAge - myGrowTime - myHoldTime) / myFadeTime;
	}
	for (u32 i = 0; i < 3; ++i)
		myPosition[i] += myVelocity[i] * aTime;
	f32* const values[3] = {&myRadius, &myClearing, &myGlow};
	for (u32 i = 0; i < 3; ++i)
	{
		switch (phase)
		{
		case 0:
			*values[i] = myStartValues[i] + (myHoldValues[i] - myStartValues[i]) * t;
			break;
		case 1:
			*values[i] = myHoldValues[i];
			break;
		case 2:
			*values[i] = myHoldValues[i] + (myEndValues[i] - myHoldValues[i]) * t;
			break;
		default:
			*values[i] = myEndValues[i];
			break;
		}
	}
	if (myRadius < 0.0001f)
		myRadius = 0.001f;
	return phase < 3;
}

void TV3D_SortCloudBillboards(TV3D_CloudBillboard* aBillboards, s32 aCount)
{
	if (!aBillboards || aCount < 2)
		return;
	struct Key
	{
		f32 myDistance;
		s32 myIndex;
	};
	const size_t n = size_t(aCount);
	std::vector<Key> keys(n);
	for (size_t i = 0; i < n; ++i)
	{
		aBillboards[i].myIndex = s32(i);
		keys[i] = {aBillboards[i].myDistance, s32(i)};
	}
	// a goes before b: farther by more than the tolerance, else first before.
	const auto before = [](const Key& aA, const Key& aB) {
		const f32 difference = aA.myDistance - aB.myDistance;
		if (difference > 30.0f || difference < -30.0f)
			return difference > 0.0f;
		return aA.myIndex < aB.myIndex;
	};
	// The walk stops at the first neighbour it may not pass: distances 100, 120, 140 stay as they
	// are, although the last is 40 farther than the first.
	for (size_t i = 1; i < n; ++i)
	{
		const Key moving = keys[i];
		size_t j = i;
		while (j > 0 && before(moving, keys[j - 1]))
		{
			keys[j] = keys[j - 1];
			--j;
		}
		keys[j] = moving;
	}
	// Copied through a second array, since writing in place would overwrite billboards still to be
	// moved.
	std::vector<TV3D_CloudBillboard> sorted(n);
	for (size_t i = 0; i < n; ++i)
		sorted[i] = aBillboards[size_t(keys[i].myIndex)];
	std::copy(sorted.begin(), sorted.end(), aBillboards);
}
