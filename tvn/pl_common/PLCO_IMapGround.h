// The ground queries that a projectile needs from the loaded map: the first
// hit of a segment with the ground or the water plane, and the water level.
// PLCO_Map answers them for the game; tests answer them with a plain ground.
//
// Surfaces are chosen by flags: 1 base ground, 2 deformable ground (base
// ground when there is none), 4 ground objects, 8 the water plane (hit only
// when the start is above and the end below the water level). Heights and
// positions are world units, y up. Callers hold a reference; the map outlives
// every user. Same thread as the game update.
#pragma once

#include "QC_Types.h"
#include "QC_Vector3.h"

class PLCO_IMapGround
{
public:
	enum IntersectFlags : u32
	{
		INTERSECT_GROUND = 1,
		INTERSECT_DEFORMED_GROUND = 2,
		INTERSECT_OBJECTS = 4,
		INTERSECT_WATER = 8,
	};

	virtual ~PLCO_IMapGround() = default;

	// The hit nearest to aStart among the chosen surfaces into aHitOut; false
	// (aHitOut untouched) when the segment hits none of them.
	virtual bool IntersectSegment(const QC_Vector3f& aStart, const QC_Vector3f& aEnd, u32 aFlags, QC_Vector3f& aHitOut) const = 0;
	// World height of the water plane (0 when the map has no water).
	virtual float GetWaterLevel() const = 0;
};
