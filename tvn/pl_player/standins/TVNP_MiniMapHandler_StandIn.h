// TVNP_MiniMapHandler_StandIn: the minimap screen's unit dots until the
// minimap screen exists. Each frame it empties the minimap's blips and adds
// one dot for every unit of the view's table that the local player sees (a
// unit the fog of war, a building or a carrier hides gets none) and that
// stands on the map's playable rectangle: own team's units green, others
// red, each DOT_SIZE world units across; the world point of a left press
// on the minimap (where the screen's camera jump goes). The screen's blinking,
// highlights, projectiles, landing zones, pings, buttons and orders are not
// offered.
//
// Main thread only.
#pragma once

#include "PL3D_Minimap.h"
#include "PLCO_Map.h"
#include "PLCO_PlayerInfo.h"
#include "PLP_Unit.h"
#include "PLP_UnitContainer.h"


class TVNP_MiniMapHandler_StandIn
{
public:
	static constexpr u32 FRIENDLY_COLOR = 0xFF00FF00;
	static constexpr u32 ENEMY_COLOR = 0xFFFF0000;
	static constexpr f32 DOT_SIZE = 6.0f;

	static void FillUnitDots(PL3D_Minimap& aMinimap, const PLP_UnitContainer& aUnits, s32 anOwnTeam)
	{
		aMinimap.ClearBlips();
		const PLCO_Map* map = PLCO_Map::GetInstance();
		for (u16 id = 0; id < PLP_UnitContainer::NUM_SLOTS; ++id)
		{
			const PLP_Unit* unit = aUnits.GetUnit(id);
			if (!unit || unit->IsHidden() || (map && !map->IsInsidePlayableArea(unit->myPosition.x, unit->myPosition.z)))
				continue;
			const bool ownFlag = unit->myOwner && unit->myOwner->myTeam == anOwnTeam;
			aMinimap.AddBlip(unit->myPosition.x, unit->myPosition.z, DOT_SIZE, ownFlag ? FRIENDLY_COLOR : ENEMY_COLOR);
		}
	}

	// The world point (x, z) of a left press of this frame (aPressedFlag) at
	// the cursor's position (aCursorX, aCursorY) on the minimap's rectangle
	// (screen units: left, top, width, height), where the screen moves the
	// camera. False without a press, off the rectangle or off the map.
	static bool GetClickedPoint(const PL3D_Minimap& aMinimap, bool aPressedFlag, f32 aCursorX, f32 aCursorY,
		f32& aWorldXOut, f32& aWorldZOut)
	{
		const f32* rect = aMinimap.GetViewport();
		if (!aPressedFlag || rect[2] <= 0.0f || rect[3] <= 0.0f)
			return false;
		const f32 x = (aCursorX - rect[0]) / rect[2] * 2.0f - 1.0f;
		const f32 y = (aCursorY - rect[1]) / rect[3] * 2.0f - 1.0f;
		return x >= -1.0f && x <= 1.0f && y >= -1.0f && y <= 1.0f && aMinimap.MinimapToWorld(x, y, aWorldXOut, aWorldZOut);
	}
};
