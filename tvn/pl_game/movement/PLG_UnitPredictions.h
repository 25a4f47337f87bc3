// Where the units of a match will be: the predicted states of every unit
// with a mover at one horizon time, filed in two point grids so that the
// avoidance (PLG_Avoidance) finds the states near a point without walking
// all units. The moving grid holds the states of the units whose mover is
// moving (every category), the vehicle grid the states of every unit whose
// category is not infantry, moving or not.
//
// Owned by the unit container (PLG_UnitContainer::PredictAllUnits and its
// neighbours forward here). The states are copies: a unit removed between
// two predictions leaves nothing dangling, and the next PredictAll leaves
// every cell listing its units in unit id order (as if the grids were filed
// anew in id order), so that a match and its loaded save answer the same
// neighbours in the same order. Simulation thread only.
#pragma once

#include "PLG_MovementHandler.h"
#include "QC_GrowingArray.h"
#include "QC_Types.h"
#include "QC_Vector3.h"
#include "QM_PointGrid.h"

class PLG_Unit;

class PLG_UnitPredictions
{
public:
	enum : s32
	{
		MAX_UNITS = 512,
		GRID_CELLS = 96,
	};

	// The grids over the unit grid's rectangle (x and z from aMin to aMax).
	PLG_UnitPredictions(f32 aMin, f32 aMax);
	PLG_UnitPredictions(const PLG_UnitPredictions&) = delete;
	PLG_UnitPredictions& operator=(const PLG_UnitPredictions&) = delete;

	// Every unit of someUnits (aCount slots by id; null is a free id) with a
	// mover predicts its state at aTime (PLG_Mover::PredictState, from the
	// ring of its first predicted handler) and is filed in id order.
	void PredictAll(PLG_Unit* const* someUnits, s32 aCount, f32 aTime);
	// The same for one unit; aUseBFlag: from the second predicted handler,
	// started afresh from the unit's present state. A unit without mover
	// is taken out of the grids.
	void Predict(PLG_Unit& aUnit, bool aUseBFlag, f32 aTime);
	// The unit is gone: out of both grids.
	void Forget(u16 aUnitId);
	// The states whose position lies within (state radius + aRadius) of
	// aPosition on the ground plane, appended to aList after it is emptied.
	// Category 0 (infantry) searches the vehicle grid, 3 (helicopters) finds
	// only helicopters, any other searches the moving grid; helicopters are
	// never found by another category.
	// A search made for a unit (aSearcherId, a unit id; -1 for none) keeps
	// its answer: the unit's next search with the same centre, radius and
	// category, while the grid it searches lists the same states at the same
	// places in the same order, is answered from it. The avoidance searches
	// again for every unit each time it solves, and most grids and units
	// stay as they were between two solves of one horizon.
	void FindNeighbours(QC_GrowingArray<const PLG_PredictedState*>& aList, const QC_Vector3f& aPosition, s32 aCategory, f32 aRadius,
		s32 aSearcherId);
	// The unit's last predicted state (the standing state of a unit never
	// predicted); null for an id of 512 or more.
	const PLG_PredictedState* GetState(u16 aUnitId) const { return aUnitId < MAX_UNITS ? &myStates[aUnitId] : nullptr; }

private:
	struct Entry
	{
		const QC_Vector3f* GetPosition() const { return &myState->myPosition; }
		bool IsExcludedFromGrid() const { return false; }
		QM_GridCell& GetGridCell() { return myCell; }

		const PLG_PredictedState* myState = nullptr;
		QM_GridCell myCell = QM_GridFrame::ourNoCell;
		bool myListedFlag = false;
	};
	using Grid = QM_PointGrid<Entry*>;
	// A grid with the record of its order: PredictAll leaves every cell in
	// unit id order (as a grid emptied and filed in id order would be); the
	// one-unit filings between two PredictAll calls note the cells whose
	// order they changed, and the next PredictAll sorts just those again
	// and relists only the units whose cell changed.
	struct OrderedGrid
	{
		Grid myGrid;
		Entry* myEntries = nullptr;
		QC_GrowingArray<QM_GridCell> myDisorderedCells;
		// False until the first PredictAll, and when too many cells were
		// disordered: the next PredictAll then empties and refiles the grid.
		bool myInOrderFlag = false;
		// Counts the changes that can change a search's answer: every
		// PredictAll; of a one-unit filing, an entry listed, unlisted or
		// moved to another cell, and a listed state whose place, radius or
		// category changed.
		u64 myVersion = 0;
	};
	// A search's answer, as FindNeighbours keeps it for its unit.
	struct KeptSearch
	{
		enum : s32
		{
			MOST_FOUND = 8,
		};

		const OrderedGrid* myGrid = nullptr;
		u64 myVersion = 0;
		f32 myX = 0.0f;
		f32 myZ = 0.0f;
		f32 myRadius = 0.0f;
		f32 myLargestRadius = 0.0f;
		s32 myCategory = 0;
		// -1: nothing kept.
		s32 myCount = -1;
		const PLG_PredictedState* myFound[MOST_FOUND] = {};
	};

	// A one-unit filing (Predict, Forget): the grid's own Add, Move and
	// Remove, noting the cells they disorder.
	void PrivFile(OrderedGrid& aGrid, Entry& anEntry, bool aListFlag);
	// PredictAll's filing: keeps the cells in id order.
	void PrivFileInOrder(OrderedGrid& aGrid, Entry& anEntry, bool aListFlag);
	// Puts every cell of the grid in id order before PredictAll files it.
	void PrivRestoreOrder(OrderedGrid& aGrid);
	// Takes every entry of the grid (MAX_UNITS of them) out of it.
	void PrivEmpty(OrderedGrid& aGrid);
	void PrivStoreState(const PLG_Unit& aUnit, const PLG_PredictedState& aState);
	void PrivFileUnit(const PLG_Unit& aUnit, const PLG_PredictedState& aState);
	void PrivCollect(const Grid& aGrid, QC_GrowingArray<const PLG_PredictedState*>& aList, const QC_Vector3f& aPosition, s32 aCategory,
		f32 aRadius);

	PLG_PredictedState myStates[MAX_UNITS];
	s32 myCategories[MAX_UNITS];
	Entry myMovingEntries[MAX_UNITS];
	Entry myVehicleEntries[MAX_UNITS];
	OrderedGrid myMovingGrid;
	OrderedGrid myVehicleGrid;
	KeptSearch myKeptSearches[MAX_UNITS];
	// The largest radius of a filed state: the grids are searched that much
	// further out.
	f32 myLargestRadius;
};

// The unit's category for the avoidance: its type's "myUnitCategory", 3
// (helicopters) for anything out of range.
[[nodiscard]] s32 PLG_AvoidanceCategory(const PLG_Unit& aUnit);
