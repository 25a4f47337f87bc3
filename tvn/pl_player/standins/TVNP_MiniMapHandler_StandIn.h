// TVNP_MiniMapHandler_StandIn: the minimap screen's unit dots until the
// minimap screen exists. Each frame it empties the minimap's blips and adds
// one dot for every unit of the view's table that the local player sees (a
// unit the fog of war, a building or a carrier hides gets none) and that
// stands on the map's playable rectangle: own team's units green, others
// red, each DOT_SIZE world units across. The screen's blinking, highlights,
// projectiles, landing zones and pings are not offered.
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
};
