// The reinforcements of the player view: where arriving units land
// (PLP_FindDropPosition), what is on its way to each player (PLP_DropRecord)
// and the drop animations of squads being resupplied (PLP_ResupplyMarkers).
//
// A unit lands on the first free place of rings around its start point:
// the start itself, then ring k of radius 10 k with 1 + 4 k places (at most
// 24). A place is refused off the playable rectangle, within the type's
// clearance (radius x 2 + 3) of a unit or of a place already taken, or where
// the type cannot stand. The rings stop at ourMaxRings: a type that can
// stand nowhere (a deep-water unit on a map without deep water) lands on
// its start point rather than keeping the frame waiting for ever.
//
// Main thread only.
#pragma once

#include "QC_Types.h"
#include "QC_Vector3.h"

#include <string>
#include <vector>

class PLCO_UnitType;
class PLP_EffectContainer;

// What the drop placement asks of the map and the units.
class PLP_DropGround
{
public:
	virtual ~PLP_DropGround() = default;
	// On the map's playable rectangle (its cell bounds x 3).
	[[nodiscard]] virtual bool IsPlayable(const QC_Vector3f& aPoint) const = 0;
	// A unit stands within aClearance of the point (ground plane).
	[[nodiscard]] virtual bool IsUnitWithin(const QC_Vector3f& aPoint, f32 aClearance) const = 0;
	// The type cannot stand there.
	[[nodiscard]] virtual bool IsBlocked(const PLCO_UnitType& aType, const QC_Vector3f& aPoint) const = 0;
	// Terrain or object tops, whichever is higher.
	[[nodiscard]] virtual f32 GetGroundHeight(f32 anX, f32 aZ) const = 0;
};

struct PLP_DropPlacement
{
	// The last ring tried (radius 1280: past the edges of any map).
	static constexpr s32 ourMaxRings = 128;
	static constexpr s32 ourMaxRingPlaces = 24;
	static constexpr f32 ourFullTurn = 6.283034f;
};

// The landing place of a unit of aType (null: a type without a pathing
// hull, which takes the start) near aStart; aFoundFlag (when given) tells
// whether a free place was found (else the start is returned).
QC_Vector3f PLP_FindDropPosition(const QC_Vector3f& aStart, const PLCO_UnitType* aType,
	const std::vector<QC_Vector3f>& someTakenPositions, const PLP_DropGround& aGround, bool* aFoundFlag = nullptr);

// One player's drop on its way.
struct PLP_DropRecord
{
	f32 myArrivalTime = 0.0f;
	std::vector<const PLCO_UnitType*> myTypes;
	// Where the units will land, in payload order (taken types only).
	std::vector<QC_Vector3f> myPlaces;
};

// The drop animations of squads being resupplied: one per squad.
class PLP_ResupplyMarkers
{
public:
	struct Settings
	{
		std::string myDropAnimation;
		f32 myDropDelay = 0.0f;
		f32 myFadeOutTime = 0.0f;
	};
	Settings mySettings;

	// The marker's effect name of a squad.
	static std::string GetEffectName(u16 aSquadId);
	// Adds the squad's drop animation unless the squad has one; false when
	// it had one.
	bool Begin(u16 aSquadId, const QC_Vector3f& aPosition, PLP_EffectContainer* anEffects);
	// The squad's entry is dropped; its effect, when it still exists, is let
	// finish (aFadeFlag clear) or fades out over the fade-out time.
	void End(u16 aSquadId, bool aFadeFlag, PLP_EffectContainer* anEffects, f32 aNow);
	bool Has(u16 aSquadId) const;
	u32 GetCount() const { return u32(mySquads.size()); }

private:
	std::vector<u16> mySquads;
};
