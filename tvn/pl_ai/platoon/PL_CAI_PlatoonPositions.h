// Where a platoon's units stand around a target: the units are split into up
// to four distance bands around the centre (the position set-up rule decides
// how many units each band takes and whether they take single places, mode
// 1, or one place per band, modes 0 and 2), each band asks the position
// search for candidates in its ring, and the candidates are handed out so
// that the groups of units approach from bearings at least a quarter of pi
// apart.
//
// The mission states call it through PL_CAI_Platoon_State::
// GetPositionsForUnits, which reads the units into Unit records; the search
// itself works on the records, so it needs no game units.
//
// Bands (GetRangeBand), near radius b, far radius a:
//   0 [0, b]; 1 [b + 5, b + 25] ([b + 5, b + 35] single-player);
//   2 [b + 30, b + 60] (single-player: the units' largest fire range);
//   3 [a + 10, a + 30].
// A band whose search fails is retried twice: a retreat, or band 0 outside
// single-player, widens the ring by 30; any other narrows it by 30 and stops
// once the maximum is 20 or less.
//
// Infantry that may take buildings (a lead of unit category 0 while the
// commander lets infantry into houses) asks the map's search with cells
// instead: it offers buildings first, then places in forest, then open
// ground, and the buildings' places lead the band's candidates. When its
// first try finds the path blocked, the next tries search for the first
// amphibious unit of the group, or for the amphibious transporter that
// carries the lead.
//
// A set-up with formation 1, 2 or 3 then puts the units of each band and
// mode in rows of 2, 4 or 100: a row's head keeps its place and the next
// units stand 15 apart to either side of it, across the line to the centre.
//
// Positions are ground points (x, z); (-1, -1) means none. Main thread only.
#pragma once

#include "PL_CAI_PositionSetup.h"
#include "QC_GrowingArray.h"
#include "QC_Types.h"
#include "QC_Vector2f.h"
#include "QC_Vector3.h"

#include <memory>
#include <utility>
#include <vector>

class PLCO_IGame;
class PL_CAI_TerrainQueryContext;
struct PL_CAI_BuildingRecord;
class PL_CAI_BuildingContainer;
struct PL_CAI_ForbiddenCircles;

class PL_CAI_PlatoonPositions
{
public:
	using Points = QC_GrowingArray<QC_Vector2f>;
	using Setup = PL_CAI_PositionSetup::Rule;

	enum : s32
	{
		KIND_OFFENSIVE = 0,
		KIND_DEFENSIVE = 1,
		KIND_RETREAT = 2,
		NUM_BANDS = 4,
		NO_BAND = 4,
	};
	// A quarter of pi: the least bearing difference between groups.
	static constexpr f32 ourApartAngle = 0.7853982f;
	static constexpr f32 ourNoBearing = 100000.0f;

	// What the search reads of a unit.
	struct Unit
	{
		s32 myId = -1;
		QC_Vector3f myPosition;
		s32 myTerrainId = -1;
		s32 myMovementClass = 3;
		s32 myTargetClass = 1;
		f32 myViewRange = 0.0f;
		// The best shooter's maximum range; 0 without a shooter.
		f32 myMaxRange = 0.0f;
		s32 myCategory = 0;
		// The transporter that carries the unit: its movement class (-1:
		// none), target class and position.
		s32 myCarrierMovementClass = -1;
		s32 myCarrierTargetClass = 1;
		QC_Vector3f myCarrierPosition;
	};

	// The commander's position map as the search asks it: the ring search
	// with its filter (a result code of PL_CAI_PositionResult, positions
	// appended on PL_CAI_POS_OK) and the terrain id under a point.
	class PositionMap
	{
	public:
		virtual ~PositionMap() = default;
		virtual s32 SearchPositions(s32 aTerrainId, Points& someOut, const QC_Vector3f& aCentre, f32 aMin, f32 aMax, s32 aTargetClass,
			s32 aMovementClass, const QC_Vector3f& aLeadPosition, bool aRetreatFlag, s32 aModeValue, const QC_Vector2f* aReference) const = 0;
		// The same search that may also offer buildings (someBuildings,
		// appended to) for about aWantedCount units; the buildings and the
		// positions together make the answer. A map without buildings
		// searches positions only.
		virtual s32 SearchPositionsWithCells(QC_GrowingArray<PL_CAI_BuildingRecord>& /*someBuildings*/, s32 aTerrainId, Points& someOut,
			const QC_Vector3f& aCentre, f32 aMin, f32 aMax, s32 aTargetClass, s32 aMovementClass, const QC_Vector3f& aLeadPosition, bool aRetreatFlag,
			s32 aModeValue, const QC_Vector2f* aReference, s32 /*aWantedCount*/) const
		{
			return SearchPositions(aTerrainId, someOut, aCentre, aMin, aMax, aTargetClass, aMovementClass, aLeadPosition, aRetreatFlag, aModeValue,
				aReference);
		}
		virtual s32 GetTerrainValue(s32 aMovementClass, const QC_Vector3f& aPosition) const = 0;
		// The walk line between the two points' cells passes for the
		// movement class.
		virtual bool LineTest(s32 aMovementClass, const QC_Vector3f& aFrom, const QC_Vector3f& aTo) const = 0;
		// Whether the walkable layer of the movement class holds the point
		// (a map without layers: everywhere).
		virtual bool IsWalkable(s32 /*aMovementClass*/, const QC_Vector3f& /*aPoint*/) const { return true; }
		// The centre of the map cell holding the point (a map without
		// cells: the point).
		virtual QC_Vector3f CellCentre(const QC_Vector3f& aPoint) const { return aPoint; }
	};
	// The position map on the match's terrain query context.
	class ContextMap : public PositionMap
	{
	public:
		explicit ContextMap(const PL_CAI_TerrainQueryContext& aContext) : myContext(aContext) {}
		s32 SearchPositions(s32 aTerrainId, Points& someOut, const QC_Vector3f& aCentre, f32 aMin, f32 aMax, s32 aTargetClass,
			s32 aMovementClass, const QC_Vector3f& aLeadPosition, bool aRetreatFlag, s32 aModeValue, const QC_Vector2f* aReference) const override;
		// Amphibious units search positions only; the others buildings,
		// then forest, then open ground, until they have enough.
		s32 SearchPositionsWithCells(QC_GrowingArray<PL_CAI_BuildingRecord>& someBuildings, s32 aTerrainId, Points& someOut, const QC_Vector3f& aCentre,
			f32 aMin, f32 aMax, s32 aTargetClass, s32 aMovementClass, const QC_Vector3f& aLeadPosition, bool aRetreatFlag, s32 aModeValue,
			const QC_Vector2f* aReference, s32 aWantedCount) const override;
		s32 GetTerrainValue(s32 aMovementClass, const QC_Vector3f& aPosition) const override;
		// Every cell the line crosses (sampled at half a cell) is passable;
		// movement class 3 always passes.
		bool LineTest(s32 aMovementClass, const QC_Vector3f& aFrom, const QC_Vector3f& aTo) const override;
		bool IsWalkable(s32 aMovementClass, const QC_Vector3f& aPoint) const override;
		QC_Vector3f CellCentre(const QC_Vector3f& aPoint) const override;

	private:
		const PL_CAI_TerrainQueryContext& myContext;
	};

	// The map a search asks: the given one, else, for the scope's life, one
	// on the match's terrain data with the restricted circles given (may be
	// null: none); none without terrain data.
	class MapScope
	{
	public:
		// On the match's terrain (no map given) the house search offers
		// someBuildings' intact buildings that have a way in (null: the
		// terrain data's buildings; PL_CAI_TerrainQueryContext).
		MapScope(const PositionMap* aMap, PLCO_IGame* aGame, const PL_CAI_ForbiddenCircles* someCircles,
			const PL_CAI_BuildingContainer* someBuildings = nullptr);
		~MapScope();
		MapScope(const MapScope&) = delete;
		MapScope& operator=(const MapScope&) = delete;
		const PositionMap* Get() const { return myMap; }

	private:
		const PositionMap* myMap;
		std::unique_ptr<PL_CAI_TerrainQueryContext> myContext;
		std::unique_ptr<ContextMap> myContextMap;
	};

	// What the search reads of its platoon and match.
	struct Search
	{
		// Null: there is no position map, and no band finds candidates.
		const PositionMap* myMap = nullptr;
		bool mySinglePlayerFlag = false;
		s32 myMissionType = 0;
		s32 myTargetKind = 0;
		// The commander lets infantry into houses.
		bool myGoIntoHousesFlag = false;
	};

	static void GetRangeBand(s32 aBand, f32 aFarRadius, f32 aNearRadius, bool aSinglePlayerFlag, const std::vector<Unit>& someUnits, f32& aMin,
		f32& aMax);
	// Per unit its band (NO_BAND when none) and per band its unit indices.
	static void AssignBandsByDistance(const std::vector<Unit>& someUnits, const Setup& aSetup, const QC_Vector3f& aCentre,
		std::vector<s32>& someBands, std::vector<s32> someBandUnits[NUM_BANDS]);
	// One band's candidates appended to someCandidates; true on positions
	// found. someRings (may be null) receives each ring tried.
	static bool GetPositionsForRange(const Search& aSearch, s32 aKind, s32 aBand, const std::vector<Unit>& someUnits, Points& someCandidates,
		f32 aFarRadius, f32 aNearRadius, const QC_Vector2f& aReference, const QC_Vector3f& aCentre,
		std::vector<std::pair<f32, f32>>* someRings = nullptr);
	// The band's search with cells (infantry that may take buildings): the
	// buildings' places first, then the positions.
	static bool GetPositionsForRangeAlternative(const Search& aSearch, s32 aKind, s32 aBand, const std::vector<Unit>& someUnits,
		Points& someCandidates, f32 aFarRadius, f32 aNearRadius, const QC_Vector2f& aReference, const QC_Vector3f& aCentre);
	// 0 when none was found (logged).
	static u16 GetTerrainIdForUnits(const PositionMap* aMap, const std::vector<Unit>& someUnits);
	// One position per unit in someOut (same order, (-1, -1) for none).
	static bool GetPositionsForUnits(const Search& aSearch, const std::vector<Unit>& someUnits, std::vector<QC_Vector2f>& someOut,
		const Setup& aSetup, const QC_Vector3f& aCentre, f32 aFarRadius, f32 aNearRadius, const QC_Vector2f& aReference);
	// The first position the map offers the unit within [0, aRadius].
	static bool GetPositionForUnit(const Search& aSearch, const Unit& aUnit, const QC_Vector3f& aCentre, f32 aRadius, QC_Vector2f& anOut);

	static const Setup* FindPositionSetup(const PL_CAI_PositionSetup& someSetups, s32 aCategoryKey, s32 aKind, s32 aTargetKey);

	// atan2(dx, dz) of the point seen from the centre.
	static f32 Bearing(const QC_Vector3f& aCentre, const QC_Vector2f& aPoint);
	// |a - b| wrapped into [0, pi]; ourNoBearing on either side gives a
	// large difference.
	static f32 BearingDifference(f32 aFirst, f32 aSecond);
};
