// TV3D_UnitTrackSegment: one step of a unit's track, laid 1.5 units behind
// the last: its two ground corners with their normals, the left-to-right
// direction packed as a colour, the mud it carries, whether the strip breaks
// before it (a sharp turn or the end of a line) and the unit's direction of
// travel there.
#pragma once

#include "QC_Types.h"
#include "QC_Vector3.h"

struct TV3D_UnitTrackSegment
{
	QC_Vector3f myLeft;
	QC_Vector3f myRight;
	QC_Vector3f myLeftNormal;
	QC_Vector3f myRightNormal;
	u32 myTangent = 0; // TV3D_UnitTracks::PackDirection(left - right)
	f32 myCrudColor[3] = {};
	f32 myCrudAmount = 0.0f;
	bool myBreakFlag = false;
	QC_Vector3f myDirection; // unit length
};
