// A game object as the object grids see it: a position, a circle or box
// footprint, the removal and disabled answers, and the cell records the grids
// keep inside it. Also the result array the grid queries fill, and its
// items as a vector for comparison.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Vector3.h"
#include "QM_GridFrame.h"

#include <vector>

class GridTestObject
{
public:
	GridTestObject() = default;
	GridTestObject(float aX, float aY, float aZ, float aRadius = 0.0f) : myPosition(aX, aY, aZ), myRadius(aRadius) {}

	// A box footprint with the given half extents on x and z.
	static GridTestObject Box(float aX, float aZ, float aHalfX, float aHalfZ)
	{
		GridTestObject object(aX, 0.0f, aZ);
		object.mySimpleFlag = false;
		// A radius that would give other cells, so that a mix-up shows.
		object.myRadius = 1000.0f;
		object.myHalfExtents.Set(aHalfX, 7.0f, aHalfZ);
		return object;
	}

	const QC_Vector3f* GetPosition() const { return &myPosition; }
	bool IsSimpleObject() const { return mySimpleFlag; }
	float GetRadius() const { return myRadius; }
	QC_Vector3f GetHalfExtents() const { return myHalfExtents; }
	bool IsExcludedFromGrid() const { return myRemovingFlag; }
	bool IsDisabled() const { return myDisabledFlag; }
	QM_GridCellRange& GetGridCellRange(s32 aSlot) { return myCellRanges[aSlot]; }
	QM_GridCell& GetGridCell() { return myCell; }

	QC_Vector3f myPosition;
	float myRadius = 0.0f;
	QC_Vector3f myHalfExtents;
	bool mySimpleFlag = true;
	bool myRemovingFlag = false;
	bool myDisabledFlag = false;
	// Records start at 10, as game objects set them.
	QM_GridCellRange myCellRanges[3] = {{10, 10, 10, 10}, {10, 10, 10, 10}, {10, 10, 10, 10}};
	QM_GridCell myCell = {10, 10};
};

// What the grid queries fill.
typedef QC_GrowingArray<GridTestObject*> GridTestResult;

inline GridTestResult MakeResult()
{
	GridTestResult result;
	result.Init(16, 16);
	return result;
}

inline std::vector<GridTestObject*> Items(const GridTestResult& aResult)
{
	return std::vector<GridTestObject*>(aResult.GetData(), aResult.GetData() + aResult.Count());
}
