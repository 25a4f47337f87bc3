// PLP_EffectContext: what every effect of one player view reads besides its
// own data: the world it draws into, the GUI drawer of the overlay, the
// client unit table, and the local player's side of the match (team, whether
// a spectator sees all, whether a replay plays and its version, the
// weather's view-range factor). The effect container owns it and the player
// view fills it; effects keep a reference for their life. Main thread only.
#pragma once

#include "QC_Types.h"
#include "QC_Vector3.h"

#include <functional>

class PLCO_PlayerInfoTable;
class PLP_EffectWorld;
class PLP_Projectile;
class PLP_UnitContainer;
class QG_GuiDrawer;

struct PLP_EffectContext
{
	// Null: no visual world (no effect that needs a model can be made).
	PLP_EffectWorld* myWorld = nullptr;
	QG_GuiDrawer* myDrawer = nullptr;
	// Null: no client units (every shooter and target counts as missing).
	PLP_UnitContainer* myUnits = nullptr;
	s32 myLocalTeam = -1;
	// The local player is a spectator who sees every unit.
	bool mySeesAllFlag = false;
	// A replay plays (not a live match), with its header's "myVersion".
	bool myReplayFlag = false;
	s32 myReplayVersion = 0;
	// The weather's factor on every view range.
	f32 myViewRangeFactor = 1.0f;
	// The match's player slots (the teams markers watch); null: none.
	const PLCO_PlayerInfoTable* myPlayers = nullptr;
	// The drop zone of an index 0 to 15 (the interface's); empty or false:
	// that zone has none.
	std::function<bool(u32, QC_Vector3f&)> myDropZone;
	// Whether a faction (a unit type's team) is played by a team of the
	// match; empty: none is.
	std::function<bool(s32)> myIsPlayingFaction;

	// The client world's objects (props, buildings, bridges, deployables:
	// the view's object container): the first one on a projectile's flight
	// segment from aFrom to aTo, other than the ground and the water, takes
	// the projectile's impact (its effects go to the projectile's
	// container) and the hit point is written. False, or empty: none.
	std::function<bool(const PLP_Projectile&, const QC_Vector3f& aFrom, const QC_Vector3f& aTo, QC_Vector3f& aHitOut)> myObjectImpact;

	// Plays a bloom burner's sound file, non-positional, in the view's one
	// burner sound slot (what it played before stops); empty: no sound.
	std::function<void(const char* aFileName)> myPlayBurnerSound;

	// The team of player slot aSlot; -1 when the slot holds no player.
	s32 GetSlotTeam(u32 aSlot) const;
};
