// The bot container as the simulation sees it: one container per match
// (ourInstance, see PLG_MatchContext),
// null when the match has no computer players. The container itself comes
// with the computer players; until then ourInstance stays null and every
// caller checks it. Main thread only.
#pragma once

#include "QC_Types.h"
#include "QC_Vector3.h"

// The rectangle of the blocked-ground tests, in this order: maximum x,
// maximum z, minimum x, minimum z (world units, edges inside).
struct PL_CAI_Bounds
{
	f32 myMaxX = 0.0f;
	f32 myMaxZ = 0.0f;
	f32 myMinX = 0.0f;
	f32 myMinZ = 0.0f;
};

class TVNO_NavMeshManager;

class PL_AIPlayerContainer
{
public:
	virtual ~PL_AIPlayerContainer() = default;
	// The game of the match is going: from now on the container touches
	// nothing of the match (its game, records and teams), its own end
	// included, whichever of them goes first.
	virtual void DetachFromMatch() = 0;
	// A slot's player is being removed from the match.
	virtual void SlotVacating(u32 aSlot) = 0;
	// A slot's record is gone; the slot is free.
	virtual void SlotFreed(u32 aSlot) = 0;
	// A unit was destroyed or removed.
	virtual void UnitGone(u16 aUnit) = 0;
	// A unit changed owner: any move order kept for it is dropped.
	virtual void UnitChangedOwner(u16 aUnit) = 0;
	// May put a bot into the freed aSlot to balance the teams; aPlayerType is
	// the leaving player's type.
	virtual void ConnectBotIfApplicable(u32 aSlot, s32 aPlayerType) = 0;
	// A human joins aTeam (aSpectatorFlag: as a spectator): in a match of
	// even teams a bot may leave to make room. The slot of the bot that
	// left, -1 for none.
	virtual s32 KickBotForJoiningPlayer(s32 aTeam, bool aSpectatorFlag) = 0;
	// A human left aTeam: in a match of even teams a bot may take its
	// place. The slot of the new bot, -1 for none.
	virtual s32 ConnectBotIfApplicable(s32 aTeam, bool aSpectatorFlag) = 0;

	// Formation and approach positions (no bot needed: they read only the
	// navigation mesh and the map). Path types name navigation layers; a
	// position is blocked for a path type when it lies outside the map's
	// playable rectangle or, except for helicopters (3), a blocking cell of
	// the type's layer holds it. Arrays hold aCount entries; directions are
	// (x, z) and unit length; world units.
	//
	// Grid: rows of ceil(n / rows) units, rows = round(sqrt(n)); row 0
	// through the centre, rows along the direction, columns along its left
	// (-dz, dx). Line: across the direction, alternately right and left of
	// the centre. Both are then placed as a whole: at the centre, else
	// shifted along the direction by 3, -3, 6, ... 48, -48 and 51, else
	// across by the same steps, else each spread on its own.
	static void GetGridFormationPositions(s32 aCount, const QC_Vector3f& aCentre, QC_Vector3f* somePositions, const s32* somePathTypes, f32 aSpacing,
		f32 aDirectionX, f32 aDirectionZ);
	static void GetLineFormationPositions(s32 aCount, const QC_Vector3f& aCentre, QC_Vector3f* somePositions, const s32* somePathTypes, f32 aSpacing,
		f32 aDirectionX, f32 aDirectionZ);
	// The line-up in front of a destination: rows at the destination and 8,
	// 16, 24 and 32 back toward the start, each its centre first, then
	// alternately one side of it and the other (side direction (fx, fz))
	// at 1, 2, ... times the spacing until a side meets a blocked place.
	// Units left over get the destination.
	static void GetApproachPositions(const QC_Vector3f& aStart, s32 aCount, const QC_Vector3f& aDestination, QC_Vector3f* somePositions,
		const s32* somePathTypes, f32 aSpacing, f32 aSideX, f32 aSideZ);
	static bool ArePositionsFree(const QC_Vector3f* someOffsets, const QC_Vector3f& aCentre, s32 aCount, const s32* somePathTypes);
	// Moves each position on its own to a free place on growing circles
	// around it, away from the first position (the reference), reachable
	// straight from the reference (from aStart in the second form) and 8
	// or more from the places found before.
	static void SpreadPositions(QC_Vector3f* somePositions, s32 aCount, const s32* somePathTypes);
	static void SpreadPositionsFrom(QC_Vector3f* somePositions, s32 aCount, const s32* somePathTypes, const QC_Vector3f& aStart);
	// A unit of game path type aPathType (the navigation layer; 3 a
	// helicopter) could not stand there: the movement-class test below
	// within the map's playable rectangle.
	static bool IsPositionBlocked(const QC_Vector3f& aPosition, s32 aPathType);
	// The one blocked-ground test of the computer players. Movement classes:
	// 0 ground vehicles (navigation layer 1), 1 infantry (layer 0), 2
	// amphibious (layer 2), 3 none, any other value as infantry. Blocked outside aBounds; never for class
	// 3 inside them; anInitFlag frees the square 380 < x < 408, 649 < z <
	// 678 (the terrain data's exemption while it recalculates one map's
	// analysis); otherwise blocked when a blocking cell of the class's
	// layer holds (x, z). aMesh: the mesh to test, null for the match's;
	// without a mesh or the layer nothing blocks inside the bounds.
	static bool IsPositionBlocked(f32 anX, f32 aZ, s32 aMovementClass, const PL_CAI_Bounds& aBounds, bool anInitFlag = false,
		const TVNO_NavMeshManager* aMesh = nullptr);
	// The map's playable rectangle as bounds; null map: nothing is outside.
	static PL_CAI_Bounds GetMapExtent();
	// The navigation layer of a movement class (-1 for class 3), and the
	// movement class of a game path type (3 for a value that names no
	// layer).
	static s32 GetMovementLayer(s32 aMovementClass);
	static s32 GetPathTypeClass(s32 aPathType);

	// The spawn searches' questions of the container: a bot of aTeam recorded a drop within
	// a Manhattan distance below 60 of (x, z); refresh the container's
	// per-team deployment values of aTeam from the zones.
	virtual bool IsNearTeamDrop(s32 aTeam, f32 aX, f32 aZ) const = 0;
	virtual void RefreshTeamZoneValues(s32 aTeam) = 0;
	// The position report (shared list 7) a bot of aTeam posted for the
	// target aTargetId: its position (x, z) and value; false without one.
	virtual bool FindPositionReport(s32 aTeam, s32 aTargetId, f32& anX, f32& aZ, s32& aValue) const = 0;
	// A bot of aTeam has a platoon status post (shared list 8) for a
	// mission on the victory location aZoneId.
	virtual bool HasZoneStatusPost(s32 aTeam, s32 aZoneId) const = 0;

	static inline thread_local PL_AIPlayerContainer* ourInstance = nullptr;

private:
	static void PrivPlaceFormation(s32 aCount, const QC_Vector3f& aCentre, const QC_Vector3f* someOffsets, QC_Vector3f* somePositions,
		const s32* somePathTypes, f32 aDirectionX, f32 aDirectionZ);
	static void PrivSpread(QC_Vector3f* somePositions, s32 aCount, const s32* somePathTypes, const QC_Vector3f* aStart);
};
