// PLP_GetSupportCameraPose: where a camera following a support weapon (an
// air strike flying along its description's spline path) stands and looks
// at a moment of the flight: behind and beside the weapon, looking at the
// target point. False while the weapon is not worth following: a support
// type without a flight to show (no path, or one of the excluded types), a
// flight shorter than 7 s, or a moment outside its interesting part; the
// outputs are untouched then.
//
// Positions in world units; the angles (pitch, heading) in radians with the
// cameras' conventions. The current moment is QI_Time::ourCurrentTime.
// Main thread only.
#pragma once

#include "QC_Types.h"
#include "QC_Vector3.h"

class PLCO_SupportThing;
class TVNO_SplinePath;

[[nodiscard]] bool PLP_GetSupportCameraPose(const PLCO_SupportThing& aSupport, f32 anOrderTime, const QC_Vector3f& aTarget,
	const QC_Vector3f& anAttackDirection, QC_Vector3f& aPositionOut, f32 (&anAnglesOut)[2]);

// The same from the description's parts: its name hash, flight path (may be
// null), "myMarkerTimeToLive" and "myInitialTimeDelay".
[[nodiscard]] bool PLP_GetSupportCameraPose(u32 aNameHash, const TVNO_SplinePath* aPath, f32 aMarkerTimeToLive,
	f32 anInitialTimeDelay, f32 anOrderTime, const QC_Vector3f& aTarget, const QC_Vector3f& anAttackDirection,
	QC_Vector3f& aPositionOut, f32 (&anAnglesOut)[2]);
