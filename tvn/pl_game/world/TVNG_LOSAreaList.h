// What each playing team sees: one set of 512 bits per team, bit n for unit
// id n (PLCO_BitArray: byte n / 8, bit n mod 8, low bit first), and the
// line-of-sight areas that scripts and support barrages place to reveal
// ground to every team or to one.
//
// UpdateTeamVisibility runs every simulation frame and rebuilds both sets
// on a fixed 0.5 s step of game time (at most once a frame):
//   1. both sets are cleared;
//   2. every live unit that is neutral (team 0), held in place by its
//      container part (a manned emplacement) or a bridge layer whose bridge
//      is laid, and not inside a container, is set for both teams;
//   3. expired areas go; each area then reveals the live units inside it
//      (not inside a container) to its team, or to both when its team is 0:
//      a circle within its radius, a rectangle of width w and length l that
//      reaches from its base point along its angle (only ahead of the base
//      point, w / 2 to either side);
//   4. every live unit with a seer whose owner's slot is present marks what
//      it sees into its own team's set (PLG_Seer::See, or SeeFromInside for
//      a unit inside a container);
//   5. every active player is told UpdateLOS with its team's set
//      (PLG_PlayerContainer::UpdateLOS).
// The step's timer is the game clock itself: a rebuild runs on every frame
// that passes a multiple of 0.5 s of game time (a multiple on its start
// counts, one on its end does not, within the 32-bit clock's rounding),
// however many multiples a long frame passes. A match loaded from a save
// thus rebuilds on the same frames as the match that never stopped, without
// a saved timer.
//
// Area events: AddLOSArea and SetLOSAreaTimeToDie go to every active player
// when the area's team is 0, else to that team's players.
//
// The areas are saved with the match (persistent type "TVNG_LOSAreaList",
// id 1): the raw member "myNextId" (the id the next area gets) and one
// dynamic member "TVNG_LOSAreaList::myAreas" per area that has not ended,
// keyed 1, 2, ... in the list's order:
//
//   parameter                      meaning
//   "id", "kind", "team"           the area's id, kind (1 or 2) and team
//   "x", "z"                       its position (world units)
//   "radius", "width", "length"    its sizes (world units)
//   "angle"                        a rectangle's angle (radians)
//   "timeLeft"                     game seconds until it ends; 0 never
//
// A saved area that is not whole (a value missing, not a finite number or
// out of range, or an id already taken) is dropped with an error line; the
// load goes on. The two team sets are saved as they are until the next
// rebuild: one dynamic member "TVNG_LOSAreaList::myTeamSets" per set, keyed
// 1 and 2 (team index + 1), whose parameter "bits" holds the set's 64 bytes
// as 128 lower-case hex digits (two per byte, high digit first); a set that
// is not whole refuses the load (logged). The game loads the list (Load)
// with its players.
//
// The player container owns the list; the unit container is handed to the
// rebuild. Main thread only.
#pragma once

#include "PLCO_BitArray.h"
#include "PLCO_Persistent.h"
#include "QC_GrowingArray.h"
#include "QC_Types.h"
#include "QC_Vector3.h"

class PLG_PlayerContainer;
class PLG_Unit;
class PLG_UnitContainer;

class TVNG_LOSAreaList : public PLCO_Persistent<TVNG_LOSAreaList>
{
public:
	static constexpr const char* ourPersistentTypeName = "TVNG_LOSAreaList";

	enum : s32
	{
		KIND_CIRCLE = 1,
		KIND_RECTANGLE = 2,
		// The two playing teams' sets: index 0 the first team, 1 the second.
		NUM_TEAM_SETS = 2,
	};
	// Game seconds between two rebuilds.
	static constexpr f32 ourInterval = 0.5f;

	// One area. Positions are world x and z, sizes world units, the angle
	// radians; a time to die of 0 never ends.
	struct Area
	{
		s32 myId = 0;
		s32 myKind = KIND_CIRCLE;
		f32 myX = 0.0f;
		f32 myZ = 0.0f;
		f32 myRadius = 0.0f;
		f32 myWidth = 0.0f;
		f32 myLength = 0.0f;
		f32 myAngle = 0.0f;
		// 0: every team; else the one team's id.
		s32 myTeam = 0;
		f32 myTimeToDie = 0.0f;

		// Whether the point (aX, aZ) lies inside the area.
		bool Contains(f32 aX, f32 aZ) const;
		// The distance from the position within which the area can reach.
		f32 GetReach() const;
	};

	explicit TVNG_LOSAreaList(PLG_PlayerContainer& aPlayers);
	~TVNG_LOSAreaList() override;
	TVNG_LOSAreaList(const TVNG_LOSAreaList&) = delete;
	TVNG_LOSAreaList& operator=(const TVNG_LOSAreaList&) = delete;

	// A new area's id, or -1 (nothing added) for a radius of 0 or less.
	s32 AddLOSCircle(const QC_Vector3f& aPosition, f32 aRadius, s32 aTeam);
	// A new area's id; aWidth across, aLength ahead of the base point.
	s32 AddLOSRectangle(const QC_Vector3f& aPosition, f32 aWidth, f32 aLength, f32 anAngle, s32 aTeam);
	// False when no area has the id; else the area ends at aTimeToDie (a
	// game time) and its players learn the time left.
	bool SetLOSAreaTimeToDie(s32 anId, f32 aTimeToDie);
	// The script's removal: the area ends now, so it still reveals until
	// the next rebuild. False when no area has the id.
	bool RemoveLOSArea(s32 anId);
	// Deletes every area whose time to die is set and not after aNow,
	// keeping the order of the others.
	void RemoveExpired(f32 aNow);

	// Every frame: the rebuild above when the frame that ends at aNow and
	// lasted aFrameStep (game seconds) passed a multiple of the interval.
	void UpdateTeamVisibility(PLG_UnitContainer& aUnits, f32 aNow, f32 aFrameStep);
	// The rebuild itself, steps 1 to 5.
	void RebuildTeamVisibility(PLG_UnitContainer& aUnits, f32 aNow);

	// The set of a playing team by its index (0 or 1); null for any other.
	PLCO_BitArray* GetTeamSet(s32 aTeamIndex);
	const PLCO_BitArray* GetTeamSet(s32 aTeamIndex) const;
	// The set of a team by its id; null for a team that is not playing.
	PLCO_BitArray* GetTeamSetOfTeam(s32 aTeam);
	// Whether the last rebuild found the unit visible to the team (by id);
	// false for a team that is not playing or an id of 512 or more.
	bool IsSeenByTeam(s32 aTeam, u16 aUnitId) const;
	const QC_GrowingArray<Area>& GetAreas() const { return myAreas; }
	// Rebuilds run so far.
	u32 GetRebuildCount() const { return myRebuildCount; }

	// Whether a unit counts as inside a container (riding in a transport).
	static bool IsInsideContainer(const PLG_Unit& aUnit);
	// Whether every team sees the unit wherever it stands (unless it is
	// inside a container): it is neutral, its container part is held in
	// place or its bridge layer has laid its bridge.
	static bool IsAlwaysVisible(const PLG_Unit& aUnit);

	// Takes the saved areas while a load runs (LoadMembers); a saved next id
	// that an area already holds, or that is negative, is replaced (logged)
	// by the one after the highest id. False when the load failed.
	bool Load();
	[[nodiscard]] bool PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump) override;
	// Unknown member types are passed to the base; a bad area is dropped
	// (logged) and the load goes on.
	[[nodiscard]] bool CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember) override;

private:
	static bool PrivIsDue(f32 aNow, f32 aFrameStep);
	bool PrivLoadTeamSet(const PLCO_PersistentDynamicMember& aMember);
	// Whether a saved area's values are whole and within their ranges.
	static bool PrivIsValidSaved(const Area& anArea, f32 aTimeLeft);
	bool PrivHasId(s32 anId) const;
	s32 PrivAppend(const Area& anArea);
	void PrivMarkAlwaysVisible(PLG_UnitContainer& aUnits);
	void PrivMarkAreas(PLG_UnitContainer& aUnits, f32 aNow);
	void PrivMarkSeers(PLG_UnitContainer& aUnits);
	void PrivClear();

	PLG_PlayerContainer& myPlayers;
	QC_GrowingArray<Area> myAreas;
	// Scratch list of the units an area's query found.
	QC_GrowingArray<PLG_Unit*> myScratch;
	s32 myNextId;
	PLCO_BitArray myTeamSets[NUM_TEAM_SETS];
	u32 myRebuildCount;
};
