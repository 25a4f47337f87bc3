// What the commander data's analysis and lookups read of an AI unit, in one
// place: position, identity, team and owner, type, health, heading and
// speed, sight bookkeeping and fortification. Everything the bot
// knows of another team's unit comes through the unit view, which the bot
// player keeps from the events of the bot's team sight.
// Main thread only.
#pragma once

#include "QC_Types.h"

class PL_CAI_GameUnit;
struct PL_CAI_Type;

class PL_CAI_UnitView
{
public:
	static u16 Id(const PL_CAI_GameUnit& aUnit);
	static f32 X(const PL_CAI_GameUnit& aUnit);
	static f32 Z(const PL_CAI_GameUnit& aUnit);
	static s32 Team(const PL_CAI_GameUnit& aUnit);
	// The owner's key (its player slot).
	static s32 OwnerKey(const PL_CAI_GameUnit& aUnit);
	// Null for a unit whose AI type the match does not have.
	static const PL_CAI_Type* Type(const PL_CAI_GameUnit& aUnit);
	static s32 Health(const PL_CAI_GameUnit& aUnit);
	static u32 StartingHealth(const PL_CAI_GameUnit& aUnit);
	// Radians.
	static f32 Heading(const PL_CAI_GameUnit& aUnit);
	// World units per second.
	static f32 Speed(const PL_CAI_GameUnit& aUnit);
	static bool HasBeenSeen(const PL_CAI_GameUnit& aUnit);
	// Game seconds.
	static f32 LastSeenTime(const PL_CAI_GameUnit& aUnit);
	static f32 LastFireTime(const PL_CAI_GameUnit& aUnit);
	// -1 for none.
	static s32 FortificationId(const PL_CAI_GameUnit& aUnit);
	static s32 AttackTargetId(const PL_CAI_GameUnit& aUnit);
	static bool HasForcedObjective(const PL_CAI_GameUnit& aUnit);
	// The type's path type (movement class), 3 without a type.
	static s32 PathType(const PL_CAI_GameUnit& aUnit);
	// Combat type: the type is armed or can capture zones.
	static bool IsCombatType(const PL_CAI_GameUnit& aUnit);
};
