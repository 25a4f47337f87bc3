// TV3D_FogOfWar_StandIn: the fog of war until the atmosphere's fog of war
// exists. The main thread steps its game-side part every frame; the
// fog-of-war thread updates the picture from a copy of the player view's
// visibility objects: here it only counts the cells of a small grid that a
// visibility object sees. The picture is the worker's own.
#pragma once

#include "QC_Types.h"

#include <vector>

// One thing that sees (a unit, a building, a line-of-sight area) as the fog
// of war reads it.
struct PLP_VisibilityObject
{
	f32 myX = 0.0f;
	f32 myZ = 0.0f;
	f32 myRadius = 0.0f;
	s32 myTeam = 0;
};

class TV3D_FogOfWar_StandIn
{
public:
	static constexpr u32 GRID_SIDE = 32;
	// World units per grid cell.
	static constexpr f32 CELL_SIZE = 64.0f;

	// Main thread: the game-side step of a frame.
	void StepGameSide() { ++myGameSideSteps; }
	u64 GetGameSideSteps() const { return myGameSideSteps; }

	// Fog-of-war thread: the number of cells some object of someObjects sees.
	static u32 CountSeenCells(const std::vector<PLP_VisibilityObject>& someObjects)
	{
		u32 seen = 0;
		for (u32 cell = 0; cell < GRID_SIDE * GRID_SIDE; ++cell)
		{
			const f32 x = (f32(cell % GRID_SIDE) + 0.5f) * CELL_SIZE;
			const f32 z = (f32(cell / GRID_SIDE) + 0.5f) * CELL_SIZE;
			for (const PLP_VisibilityObject& object : someObjects)
			{
				const f32 dx = x - object.myX;
				const f32 dz = z - object.myZ;
				if (dx * dx + dz * dz <= object.myRadius * object.myRadius)
				{
					++seen;
					break;
				}
			}
		}
		return seen;
	}

private:
	u64 myGameSideSteps = 0;
};
