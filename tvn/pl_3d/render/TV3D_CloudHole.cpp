/*
 * Animates a cloud hole's position, radius, clearing and glow over its lifetime, and separately
 * orders cloud billboards by distance, farther ones first.
 */
#include "TV3D_CloudHole.h"

#include "QC_Sort.h"

#include <algorithm>

bool TV3D_CloudHole::Update(f32 aTime)
{
	myAge += aTime;
	s32 phase = 3;
	f32 t = 0.0f;
	// With grow 2, hold 3 and fade 4, age 7 is in the fade at t = 0.5. The strict comparisons skip
	// a zero-length hold or fade, so the fade never divides by zero.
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
	// Keeps the radius above zero, also when the interpolated value is negative.
	if (myRadius < 0.0001f)
		myRadius = 0.001f;
	// The call that returns false has already written the end values.
	return phase < 3;
}

void TV3D_SortCloudBillboards(TV3D_CloudBillboard* aBillboards, s32 aCount)
{
	if (!aBillboards || aCount < 2)
		return;
	// The comparison below needs each billboard's input position, so the indices are rewritten
	// before every sort.
	for (s32 i = 0; i < aCount; ++i)
		aBillboards[i].myIndex = i;
	QC_StableSort(aBillboards, aBillboards + aCount, [](const TV3D_CloudBillboard& a, const TV3D_CloudBillboard& b) {
		return a.myIndex < b.myIndex ? a.myDistance < b.myDistance - 30.0f : a.myDistance < b.myDistance + 30.0f;
	});
	std::reverse(aBillboards, aBillboards + aCount);
}
