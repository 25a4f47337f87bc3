// TV3D_CloudBillboard: one billboard of a cloud layer: where it floats, its
// shape (a column of the masks texture and the angle that turns its four
// shape weights), its noise offsets and angle, its half size, its place in
// its group along the sunlight and, each frame, its horizontal distance to
// the camera and its place before the frame's sort.
#pragma once

#include "QC_Types.h"

struct TV3D_CloudBillboard
{
	f32 myPosition[3] = {};
	f32 myNoiseU = 0.0f;
	f32 myNoiseV = 0.0f;
	f32 myShapeColumn = 0.0f; // 0, 0.25, 0.5 or 0.75
	f32 myShapeRow = 0.0f;
	f32 mySizeX = 0.0f;
	f32 mySizeY = 0.0f;
	f32 myAlpha = 1.0f;
	f32 myDistance = 0.0f;
	f32 myNoiseAngle = 0.0f;
	f32 myClusterPosition = 0.0f;
	f32 myShapeAngle = 0.0f;
	s32 myIndex = 0;
};
