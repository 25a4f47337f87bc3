// The mesh-wide operations on a TVNO_Triangle_Container: loading its cells
// and edges from a mesh file (TVNO_MeshFile), cutting a hull into it piece by
// piece, and the duplicate test of cell lists. The container keeps the
// cells, their quad tree and the working lists these operations use.
//
// One thread at a time: cells, edges and their pools are not locked.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"

class TVNO_Edge;
class TVNO_EdgeTriangle;
class TVNO_Hull;
class TVNO_Triangle_Container;

namespace TVNO_TriangleMesh
{
	// Replaces the container's cells and its edge container's edges by the
	// file's. A file that cannot be opened changes nothing (false, no
	// message); a damaged file is refused with one error line and changes
	// nothing (false).
	[[nodiscard]] bool Load(TVNO_Triangle_Container& aContainer, const char* aFileName);

	// Cuts the cells that the piece (one triangle of a fan over the hull)
	// overlaps along the hull's sides: cells wholly inside are deleted, the
	// others split along the lines through the piece's hull sides.
	void CutPolygon(TVNO_Triangle_Container& aContainer, TVNO_EdgeTriangle* aPiece, const TVNO_Hull& aHull);
	// The cutting loop of CutPolygon over the collected edges.
	void CutAlongOutline(TVNO_Triangle_Container& aContainer, QC_GrowingArray<TVNO_Edge*>& anEdges, TVNO_EdgeTriangle* aPiece,
		const TVNO_Hull& aHull);

	// Another cell of the list has the same edges (by end points) as aCell.
	bool ContainsDuplicateOf(const QC_GrowingArray<TVNO_EdgeTriangle*>& aList, const TVNO_EdgeTriangle* aCell);
}
