// The map's grid of placed ground-height objects (TVNO_GetYObject) over a
// square of the ground plane (the map sets it up over -1,000 to 3,000 on x
// and z): each cell lists the objects whose world bounds overlap it, so a
// height query looks at the objects of one cell and a segment query at those
// of the cells it crosses, never at the whole list.
//
// The geometry is the object grids' shared frame (QM_GridFrame.h): N x N
// cells, rows along x, the cell size (maximum - minimum) / (N - 1). An
// object keeps the range of cells listing it in itself (its cell range).
//
// The grid does not own the objects: an object is added once and removed
// before it is deleted. A cell that cannot grow leaves the object out with
// an error line. Not synchronised: the map's thread only.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"
#include "QC_Vector3.h"
#include "QM_GridFrame.h"

class TVNO_GetYObject;

class TVNO_ObjectGrid
{
public:
	static constexpr s32 ourDefaultCellsPerSide = 48;

	typedef QC_GrowingArray<TVNO_GetYObject*> ObjectList;

	TVNO_ObjectGrid() = default;
	~TVNO_ObjectGrid();
	TVNO_ObjectGrid(const TVNO_ObjectGrid&) = delete;
	TVNO_ObjectGrid& operator=(const TVNO_ObjectGrid&) = delete;

	// Sets the grid up once. False with an error line when the square is
	// refused (see QM_GridFrame::Init); the grid then lists nothing.
	[[nodiscard]] bool Init(float aMinX, float aMinZ, float aMaxX, float aMaxZ, s32 aCellsPerSide = ourDefaultCellsPerSide);

	// Lists the object in every cell its world bounds overlap and stores that
	// range in it; bounds that miss the grid list it nowhere.
	void Add(TVNO_GetYObject* anObject);
	// Takes the object out of the cells of its stored range and empties it.
	void Remove(TVNO_GetYObject* anObject);

	// The objects of the cell holding (aX, aZ); null when the point lies
	// outside the grid. Valid until the next Add or Remove.
	const ObjectList* GetCellObjects(float aX, float aZ) const;
	// Appends, each once, the objects of the cells that the segment's x-z
	// projection crosses (from the cell of its start to that of its end).
	void CollectAlongSegment(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, ObjectList& aResult) const;

private:
	ObjectList& PrivCell(s32 aRow, s32 aColumn) { return myCells[size_t(aRow) * size_t(myFrame.GetCellsPerSide()) + size_t(aColumn)]; }
	const ObjectList& PrivCell(s32 aRow, s32 aColumn) const { return myCells[size_t(aRow) * size_t(myFrame.GetCellsPerSide()) + size_t(aColumn)]; }

	QM_GridFrame myFrame;
	// N x N cells, row-major; null until Init succeeds.
	ObjectList* myCells = nullptr;
};
