// Helpers shared by the world's frame sources (camera, reflection, heat haze,
// roads, update and render order); not for other users.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"

// The flag bit of a representation left out of the unit and prop passes.
constexpr u32 PL3D_REP_FLAG_EXCLUDED = 4;

// The pixel shader register of the renderer's four shadow-colour constants
// (red, green, blue, strength).
constexpr s32 PL3D_SHADOW_COLOR_REGISTER = 12;

// Gives a list the world did not set up a grow step, so that it can grow.
template <typename T>
void PL3D_ReadyList(QC_GrowingArray<T>& aList, s32 aStep)
{
	if (aList.GetGrowStep() == 0)
		(void)aList.Init(aStep, aStep);
}

// A named GPU marker of the renderer around one pass (colour -1), so that
// frame captures show the pass.
class PL3D_Marker
{
public:
	explicit PL3D_Marker(const wchar_t* aText);
	~PL3D_Marker();
	PL3D_Marker(const PL3D_Marker&) = delete;
	PL3D_Marker& operator=(const PL3D_Marker&) = delete;
};
