// PLG_PropGrid: a 16 x 16 grid over the square (0, 0) to (1536, 1536) of the
// ground plane (x, z) for the props of a match, so that an area query tests
// only the props listed in the cells it touches. Cells are made on first
// use; each keeps a bounding rectangle that starts as the cell's own square
// and grows to cover the square of every object listed in it (position +-
// radius), so a query compares one rectangle per cell.
//
// The grid owns its cells, not the objects: an object is inserted once and
// stays listed until Clear. The prop containers of the server and the client
// each keep two. Main thread only; nothing is locked.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"

class TVNO_GameObject;

class PLG_PropGrid
{
public:
	typedef QC_GrowingArray<TVNO_GameObject*> ObjectList;

	enum : s32
	{
		CELLS_PER_SIDE = 16,
		NUM_CELLS = CELLS_PER_SIDE * CELLS_PER_SIDE,
	};

	PLG_PropGrid();
	~PLG_PropGrid();
	PLG_PropGrid(const PLG_PropGrid&) = delete;
	PLG_PropGrid& operator=(const PLG_PropGrid&) = delete;

	// Sets the origin (0, 0) and the size 1536 x 1536 and empties every cell.
	void Init();
	// Lists anObject in the cell of (aX, aZ) and grows that cell's rectangle
	// to cover the square of aRadius around it (world units). False, nothing
	// listed, when the point lies outside the grid; the far edges belong to
	// the last cells. aY is not used: the grid is flat.
	bool Insert(TVNO_GameObject* anObject, f32 aX, f32 aY, f32 aZ, f32 aRadius);
	// Empties aResult, then appends, cell by cell in index order, the objects
	// of every cell whose rectangle overlaps (touching counts) the square of
	// aHalfSize around (aX, aZ). A centre outside the grid finds nothing. An
	// object listed in one cell comes once.
	void Query(ObjectList& aResult, f32 aX, f32 aZ, f32 aHalfSize) const;
	// Deletes every cell.
	void Clear();

	// For tests and debug views: the cell at column + 16 x row, or null while
	// it is unused.
	struct Cell
	{
		f32 myX;
		f32 myZ;
		f32 myWidth;
		f32 myDepth;
		ObjectList myObjects;
	};
	const Cell* GetCell(s32 anIndex) const { return anIndex >= 0 && anIndex < NUM_CELLS ? myCells[anIndex] : nullptr; }

private:
	bool PrivContains(f32 aX, f32 aZ) const;

	f32 myOriginX;
	f32 myOriginZ;
	f32 myWidth;
	f32 myDepth;
	f32 myInvCellWidth;
	f32 myInvCellDepth;
	Cell* myCells[NUM_CELLS];
};
