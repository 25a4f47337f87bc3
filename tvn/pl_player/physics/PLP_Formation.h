// PLP_Formation: the group-move formation. When several units are ordered to
// one point, each gets its own target (its formation slot) so that they
// arrive side by side: the slots are laid out as a block, a line or a circle
// facing the order's direction, sized by the units' footprints, and then
// fitted to the ground, each moved to a free, walkable spot near its ideal
// place. The slots go to one process-wide list that the order code reads.
//
// The ground (obstacle maps by movement class, the playable rectangle, the
// other units) is asked through PLP_FormationGround. Main thread only.
// Angles are radians, positions world units; headings are atan2(x, z).
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"
#include "QC_Vector3.h"

class PLP_CoverMap;
struct PLP_CoverPoint;

// One unit of the formation, in selection order.
struct PLP_FormationUnit
{
	f32 mySize = 1.0f; // footprint, already scaled by the caller's spacing
	s32 myMovementClass = 0;
	s32 myPathType = 0; // 0 infantry
	bool myAirFlag = false; // movement kinds 3, 5 and 6
	u16 myId = 0;
	// The unit's held cover point (PLP_Unit::myCoverPoint), null for a unit
	// that takes no cover.
	PLP_CoverPoint** myCoverPoint = nullptr;
};

struct PLP_FormationSlot
{
	QC_Vector3f myPosition;
	f32 mySize = 0.0f;
	f32 myHeading = 0.0f;
	s32 myOnCover = 0;
};

// What fitting the slots asks of the map and the units.
class PLP_FormationGround
{
public:
	virtual ~PLP_FormationGround() = default;
	// Inside an obstacle polygon of the movement class.
	[[nodiscard]] virtual bool IsBlocked(s32 aMovementClass, const QC_Vector3f& aPoint) const = 0;
	// The segment crosses an obstacle of the movement class.
	[[nodiscard]] virtual bool CrossesObstacle(s32 aMovementClass, const QC_Vector3f& aFrom, const QC_Vector3f& aTo) const = 0;
	// On the map's playable rectangle (its cell bounds x 3).
	[[nodiscard]] virtual bool IsPlayable(const QC_Vector3f& aPoint) const = 0;
	// Another shown unit outside the group, flying exactly when aUnit flies,
	// stands within the two units' sizes.
	[[nodiscard]] virtual bool IsOccupied(const QC_Vector3f& aPoint, const QC_GrowingArray<PLP_FormationUnit>& aUnits,
		const PLP_FormationUnit& aUnit) const = 0;
	// The current map's cover points (the player view's), null for none, and
	// the ground bytes they are chosen by (null: the current navigation
	// mesh's; see PLP_CoverMap::AssignCoverPoints).
	[[nodiscard]] virtual PLP_CoverMap* GetCoverMap() const { return nullptr; }
	[[nodiscard]] virtual const u8* GetCoverGroundGrid() const { return nullptr; }
};

class PLP_Formation
{
public:
	enum : s32
	{
		TYPE_BLOCK = 0,
		TYPE_LINE = 1,
		TYPE_CIRCLE = 2,
		TYPE_CURRENT = 3,
	};
	static constexpr s32 ourMaxSlots = 512;

	// The slot list (cleared by Compute).
	[[nodiscard]] static const QC_GrowingArray<PLP_FormationSlot>& GetSlots() { return ourSlots; }
	static void ClearSlots() { ourSlots.SetSize(0); }

	// The slots of aUnits (selection order) for an order to aTarget facing
	// aDirection, by aType (TYPE_CURRENT takes aCurrentType), fitted to the
	// ground (FitToGround with aCheckFlag and aSearchValue); true only for an
	// empty unit list (the slots are the output).
	static bool Compute(const QC_GrowingArray<PLP_FormationUnit>& aUnits, const QC_Vector3f& aTarget, const QC_Vector3f& aDirection,
		s32 aType, s32 aCurrentType, const PLP_FormationGround& aGround, bool aCheckFlag = false, f32 aSearchValue = 0.0f);
	// The shape builders append one slot per unit.
	static void Block(const QC_GrowingArray<PLP_FormationUnit>& aUnits, const QC_Vector3f& aTarget, const QC_Vector3f& aDirection);
	static void Line(const QC_GrowingArray<PLP_FormationUnit>& aUnits, const QC_Vector3f& aTarget, const QC_Vector3f& aDirection);
	static void Circle(const QC_GrowingArray<PLP_FormationUnit>& aUnits, const QC_Vector3f& aTarget, const QC_Vector3f& aDirection);
	// Moves every slot to a free, walkable spot near it; true only for an
	// empty unit list. With aCheckFlag and infantry leading (path type 0),
	// the ground's cover map first puts the slots on free cover points
	// within aSearchValue (world units), the units taking the points.
	static bool FitToGround(const QC_GrowingArray<PLP_FormationUnit>& aUnits, const QC_Vector3f& aTarget, const PLP_FormationGround& aGround,
		bool aCheckFlag = false, f32 aSearchValue = 0.0f);

	// The selection's formation record: storing TYPE_CURRENT changes nothing.
	struct SelectionType
	{
		s32 myType = TYPE_LINE;
		void Set(s32 aType)
		{
			if (aType != TYPE_CURRENT)
				myType = aType;
		}
	};

private:
	static bool PrivAddSlot(const QC_Vector3f& aPosition, f32 aSize, f32 aHeading);
	static void PrivAssignCover(const QC_GrowingArray<PLP_FormationUnit>& aUnits, s32 aCount, const PLP_FormationGround& aGround, f32 aRadius);
	static inline QC_GrowingArray<PLP_FormationSlot> ourSlots;
};
