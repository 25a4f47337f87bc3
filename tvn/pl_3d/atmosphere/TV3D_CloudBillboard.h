// TV3D_CloudBillboard: one billboard of a cloud layer: where it floats, its
// shape (a column of the masks texture and the angle that turns its four
// shape weights), its noise offsets and angle, its half size, its place in
// its group along the sunlight and, each frame, its horizontal distance to
// the camera and its place before the frame's sort.
#pragma once

#include "QC_Types.h"

struct TV3D_CloudBillboard
{
	f32 myPosition[3];
	f32 myNoiseU;
	f32 myNoiseV;
	f32 myShapeColumn; // 0, 0.25, 0.5 or 0.75
	f32 myShapeRow;
	f32 mySizeX;
	f32 mySizeY;
	f32 myAlpha;
	f32 myDistance;
	f32 myNoiseAngle;
	f32 myClusterPosition;
	f32 myShapeAngle;
	s32 myIndex;
};
