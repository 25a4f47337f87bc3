// The terrain query context: one per match, made by the bot container and
// handed to every platoon, it binds what the platoons' small ground questions
// need: the AI terrain data (passability, terrain ids, buildings), the map's
// heights, the AI's restricted circles (the commander data's forbidden
// circles) and the game's
// line-of-sight test. Besides the queries it holds the areas the platoons add
// every update, a zone they may set, and a candidate override that makes the
// position searches use given points instead of searching the terrain.
//
// Cells are those of the terrain grid (513 x 513, width map width * (1/513)).
// Positions are world (x, z); y is ignored. The queries are read-only and run
// on the simulation thread. The context does not own the terrain data, the
// circles or the game.
#pragma once

#include "PL_CAI_ForbiddenCircles.h"
#include "PL_CAI_MilitaryBrain_Parameters.h"
#include "QC_GrowingArray.h"
#include "QC_Types.h"
#include "QC_Vector2f.h"
#include "QC_Vector3.h"

class PLCO_IGame;
class PL_CAI_BuildingContainer;
class PL_CAI_TerrainData;

// An area a platoon keeps to: its centre, radius and the category of units it
// concerns (the platoons add them every update).
struct PL_CAI_AreaEntry
{
	f32 x;
	f32 y;
	f32 z;
	f32 myRadius;
	s32 myCategory;
};

class PL_CAI_TerrainQueryContext
{
public:
	// The pair the context is made from: the restricted circles are the
	// commander data's forbidden circles (null: none), list A their first
	// set (the platoons' circles of this update), list B the lasting set.
	struct Source
	{
		const PL_CAI_ForbiddenCircles* myCircles;
		PL_CAI_TerrainData* myTerrain;
	};

	// aGame may be null (no sight test: every line counts as blocked). The
	// playable rectangle (cells of 3 world units: min column, min row, max
	// column, max row) comes from the current map, the whole grid without one.
	PL_CAI_TerrainQueryContext(const Source& aSource, PLCO_IGame* aGame);

	PL_CAI_TerrainData& GetTerrain() const { return *myTerrain; }
	PLCO_IGame* GetGame() const { return myGame; }
	f32 GetCellWidth() const { return myCellWidth; }
	f32 GetCellHeight() const { return myCellHeight; }
	const s32* GetPlayable() const { return myPlayable; }
	void SetPlayable(s32 aMinColumn, s32 aMinRow, s32 aMaxColumn, s32 aMaxRow);

	// Upkeep by the platoons.
	void AddAreas(const PL_CAI_AreaEntry* someAreas, s32 aCount);
	void ClearAreas() { myAreas.SetSize(0); }
	const QC_GrowingArray<PL_CAI_AreaEntry>& GetAreas() const { return myAreas; }
	void SetZone(f32 anX, f32 aY, f32 aRadius);
	bool HasZone() const { return myZoneSetFlag; }
	const PL_CAI_Simple_Zone& GetZone() const { return myZone; }
	// Null: the searches look at the terrain.
	void SetCandidateOverride(const QC_GrowingArray<QC_Vector2f>* somePoints) { myCandidateOverride = somePoints; }
	const QC_GrowingArray<QC_Vector2f>* GetCandidateOverride() const { return myCandidateOverride; }
	// The bot's buildings, whose intact ones with a way in the house search
	// offers, judged at their door nearest the search's centre (null: the
	// terrain data's buildings, judged at their places).
	void SetEnterableBuildings(const PL_CAI_BuildingContainer* someBuildings) { myEnterableBuildings = someBuildings; }
	const PL_CAI_BuildingContainer* GetEnterableBuildings() const { return myEnterableBuildings; }

	// Grid helpers.
	bool CellOf(f32 anX, f32 aZ, s32& aColumn, s32& aRow) const;
	QC_Vector2f CentreOf(s32 aColumn, s32 aRow) const;
	u8 PassableAt(s32 aPathType, f32 anX, f32 aZ) const;

	// Point queries.
	// The cell under the position is passable and its terrain id (1 for
	// path type 3) equals anId.
	bool IsPassableInTerrainId(s32 aPathType, const QC_Vector3f& aPosition, s32 anId) const;
	// The position when it passes IsPassableInTerrainId, else the first of the
	// diagonal points at 2n cells (n = 1 to 40; (+,+), (-,-), (+,-), (-,+))
	// inside the playable rectangle that does; (-1, -1) when none.
	QC_Vector2f FindNearestValidPosition(const QC_Vector3f& aPosition, s32 anId, s32 aPathType) const;
	bool IsFreeAndUnrestricted(s32 aPathType, const QC_Vector3f& aPosition, s32 aCategory) const;
	// Inside a circle (rim included) of list A or B of the category; a
	// category outside 0 to 2 has none.
	bool IsInCircleA(s32 aCategory, const QC_Vector3f& aPosition) const;
	bool IsInCircleB(s32 aCategory, const QC_Vector3f& aPosition) const;
	bool IsInRestrictedCircle(const QC_Vector3f& aPosition, s32 aCategory) const;
	// The circle holding the position with the largest margin (radius -
	// distance), list A first, B only when strictly larger; false, outputs
	// untouched, when none holds it.
	bool FindDeepestCircle(const QC_Vector3f& aPosition, QC_Vector2f& aCentre, f32& aRadius, s32 aCategory) const;
	// The game's sight test between the two cells' centres, each raised to
	// the highest of ground object, height field and 0, plus 0.5 (path type
	// 1) or 18 (path type 3), plus 1.5, plus 1 on a building cell; the cells'
	// buildings are ignored by the test.
	bool LineOfSightBetweenCells(s32 aPathTypeS, s32 aCellR, s32 aCellS, s32 aPathTypeR) const;
	bool LineOfSightBetweenPoints(const QC_Vector3f& aS, const QC_Vector3f& aR, s32 aPathTypeR, s32 aPathTypeS) const;
	// Mode 2: true without a test; 0: the sight is clear; 1: it is blocked
	// (R taken with path type 0).
	bool CheckLineOfSight(s32 aCellR, s32 aCellS, s32 aPathTypeS, s32 aMode) const;
	// (x, z) of the building record, (-1, -1) when absent.
	QC_Vector2f GetBuildingPositionXZ(s32 aBuildingId) const;

private:
	// Calls aVisit(centre x, centre z, radius) for each circle of list A
	// (the first set), then of list B, of the category (none for a
	// category outside 0 to 2); a visit answering true stops the walk.
	template <typename Visit>
	void PrivVisitCircles(s32 aCategory, bool aListAFlag, bool aListBFlag, Visit aVisit) const;
	QC_Vector3f PrivSightPoint(s32 aCell, s32 aPathType) const;

	const QC_GrowingArray<QC_Vector2f>* myCandidateOverride = nullptr;
	const PL_CAI_BuildingContainer* myEnterableBuildings = nullptr;
	Source mySource;
	const PL_CAI_ForbiddenCircles* myCircles;
	PL_CAI_TerrainData* myTerrain;
	f32 myCellWidth;
	f32 myCellHeight;
	QC_GrowingArray<PL_CAI_AreaEntry> myAreas;
	PLCO_IGame* myGame;
	PL_CAI_Simple_Zone myZone;
	bool myZoneSetFlag = false;
	s32 myPlayable[4];
};
