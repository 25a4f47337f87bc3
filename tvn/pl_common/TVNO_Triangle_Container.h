// The cells of one navigation mesh (one per layer and kind): every cell, a
// polygon quad tree over (-1000, -1000) to (3000, 3000) for look-ups by
// point, and the edge container that owns the cells' edges (not owned
// here). The working lists record which cells a cut created or touched, so
// that the cutting code tidies exactly those.
//
// Cells list themselves in myPolygons and, unless the container is loading,
// in the three working lists when they are constructed; they take themselves
// out of every list when destroyed, unless the container is being destroyed. The container owns its cells and deletes them in its
// destructor. One thread at a time; nothing here is locked.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"
#include "QC_Vector2f.h"

class TVNO_Edge_Container;
class TVNO_EdgeTriangle;
class TVNO_PolygonQuadTree;

class TVNO_Triangle_Container
{
public:
	typedef QC_GrowingArray<TVNO_EdgeTriangle*> CellList;

	// Empty lists (with the reserve flag, room for a whole mesh) and a new
	// quad tree; aEdgeContainer must outlive the container.
	TVNO_Triangle_Container(TVNO_Edge_Container* aEdgeContainer, bool aReserveFlag);
	// Deletes every cell, the last first.
	~TVNO_Triangle_Container();
	TVNO_Triangle_Container(const TVNO_Triangle_Container&) = delete;
	TVNO_Triangle_Container& operator=(const TVNO_Triangle_Container&) = delete;

	// Indexes the cell and lists it (in the working lists too unless loading).
	void AddPolygon(TVNO_EdgeTriangle* aCell);
	// Unless destroying, takes the cell out of every list (order kept), the
	// deactivated list included.
	void RemovePolygon(TVNO_EdgeTriangle* aCell);
	// An active cell containing the point, or null.
	TVNO_EdgeTriangle* FindPolygonAt(const QC_Vector2f& aPoint) const;
	// Deactivates the cells whose centre lies within the radius of the point.
	void DeactivateInRadius(float aRadius, const QC_Vector2f& aPoint);
	// Activates every deactivated cell again, the last first, and empties the
	// list.
	void ReactivateAll();
	// Detaches and deletes every cell whose centre the given cell contains.
	void RemoveCoveredBy(TVNO_EdgeTriangle* aCell);
	// Appends the cells touching the given one.
	void CollectTouching(TVNO_EdgeTriangle* aCell, CellList& aList) const;

	// Every cell of the mesh.
	CellList myPolygons;
	// Cells created or touched since the list was last emptied.
	CellList myChangedPolygons;
	// Cells created during the current cut step.
	CellList myStepPolygons;
	// Cells created during the current hull cut.
	CellList myCutPolygons;
	// Cells whose myIsActive was cleared.
	CellList myDeactivatedPolygons;
	TVNO_Edge_Container* myEdgeContainer = nullptr;
	TVNO_PolygonQuadTree* myQuadTree = nullptr;
	u8 myIsDestroying = 0;
	u8 myIsLoading = 0;
};
