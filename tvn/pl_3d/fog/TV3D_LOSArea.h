// TV3D_LOSArea: a scripted line-of-sight area that reveals ground to the fog
// of war: a circle (shape 1) of a radius around its position, or a rectangle
// (shape 2) that starts at its position and reaches its length along its
// angle, its width across (centred). The end time is in seconds of the game
// clock; 0 never ends. Plain data, copied by the fog of war.
#pragma once

#include "QC_Types.h"

struct TV3D_LOSArea
{
	enum : s32
	{
		SHAPE_CIRCLE = 1,
		SHAPE_RECTANGLE = 2,
	};

	s32 myId = 0;
	s32 myShape = SHAPE_CIRCLE;
	f32 myX = 0.0f;
	f32 myZ = 0.0f;
	f32 myRadius = 0.0f;
	f32 myWidth = 0.0f;
	f32 myLength = 0.0f;
	// Radians: the rectangle's direction.
	f32 myAngle = 0.0f;
	s32 myTeam = 0;
	f32 myEndTime = 0.0f;

	// Whether the point (aX, aZ) lies inside the shape (a circle strictly
	// inside its radius, a rectangle on its edges too).
	bool Contains(f32 aX, f32 aZ) const;
};
