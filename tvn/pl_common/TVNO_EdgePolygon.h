// The navigation-mesh cell that mesh files, hull cutting and polygon
// insertion create: a TVNO_EdgeTriangle that a straight cutting line splits
// in two steps. While the cell is being cut (myIsBeingCut), the first split
// of one of its edges records where the line entered; when the line leaves,
// the cell replaces itself by two polygons joined by a new edge (the chord)
// from the entry to the exit point. Its Triangulate replaces it by a fan of
// triangles from its first vertex; neighbouring fan triangles share one
// diagonal edge linked to both.
//
// Polygons come from the polygon pool (operator new / delete). One thread
// builds and cuts the mesh.
#pragma once

#include "TVNO_EdgeTriangle.h"

class TVNO_EdgePolygon : public TVNO_EdgeTriangle
{
public:
	// Edges of one side of a split: the lists gathered at a cut's exit hold
	// up to this many edges each; more refuse the split with an error line.
	static constexpr s32 ourMaxSplitEdges = 1024;

	static void* operator new(std::size_t aSize) noexcept;
	static void operator delete(void* aBlock);

	TVNO_EdgePolygon(TVNO_Edge* const anEdges[3], TVNO_Triangle_Container* aContainer);
	TVNO_EdgePolygon(TVNO_Edge* const* anEdges, s32 aCount, TVNO_Triangle_Container* aContainer);
	// For a copied mesh: as the cell's copy, with the cut state.
	TVNO_EdgePolygon(const TVNO_EdgePolygon& aSource, TVNO_Edge* const* anEdges, TVNO_Triangle_Container* aContainer);

	~TVNO_EdgePolygon() override = default;
	// Forgets the recorded entry.
	void ClearCut() override;
	bool IsValid() override { return true; }
	// Replaces the polygon by a fan of triangles; the polygon deletes itself.
	void Triangulate() override;
	// Not being cut: takes the piece in beside the edge. Being cut: records
	// the entry, or at the exit splits the polygon along the chord (the
	// polygon then deletes itself). False only when a split was abandoned as
	// degenerate while a piece existed; the polygon then stays whole.
	bool SplitEdge(TVNO_Edge* anEdge, TVNO_Edge* aPiece, const QC_Vector2f& aDirection) override;
	// As the base; a recorded entry that vanished with a removed spike is
	// forgotten.
	void RemoveDuplicateEdges() override;

	// The cutting line entered the polygon and the entry is recorded.
	u8 myCutEntered = 0;
	// The entry was at an existing corner.
	u8 myCutAtVertex = 0;
	QC_Vector2f myCutEntryPoint;
	QC_Vector2f myCutLineDirection;

private:
	// The exit of the line when it splits the polygon along the chord.
	bool PrivSplitAlongChord(TVNO_Edge* anEdge, TVNO_Edge* aPiece, const QC_Vector2f& aDirection);
	// Inserts the piece beside the edge and links it (when it has room),
	// re-chains and clears the cut state.
	void PrivTakePieceAndFinish(TVNO_Edge* anEdge, TVNO_Edge* aPiece);
};
