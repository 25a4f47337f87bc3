// Hulls: closed outlines on the ground plane (points are world x, z in a
// QC_Vector2f) that are cut into the navigation mesh or added to it: a
// building's footprint, a prop's blocking area, a burnt stretch of forest.
// TVNO_Hull answers the 2-D questions the mesh code asks of an outline;
// TVNO_AddHull is a hull with a segment list, the working record of the
// mesh's merge of new cells. Built and used on one thread.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"
#include "QC_Vector2f.h"

class TVNO_Edge;
class TVNO_EdgeTriangle;

class TVNO_Hull
{
public:
	TVNO_Hull();
	TVNO_Hull(const TVNO_Hull& anOther);
	TVNO_Hull& operator=(const TVNO_Hull& anOther);
	virtual ~TVNO_Hull();

	// The first corner equal to a (exactly) has b as the corner before or after it.
	virtual bool IsEdge(const QC_Vector2f& aA, const QC_Vector2f& aB) const;

	void AddPoint(const QC_Vector2f& aPoint) { myPoints.Add(aPoint); }
	s32 GetPointCount() const { return myPoints.Count(); }
	const QC_Vector2f& GetPoint(s32 anIndex) const { return myPoints[anIndex]; }

	// SegmentsCross of p->q (first) with any side (second).
	bool CrossesSegment(const QC_Vector2f& aP, const QC_Vector2f& aQ) const;
	// Some side of the rectangle spanned by the corners crosses some side of
	// the outline; an outline wholly inside or around it does not cross it.
	bool CrossesRectangle(const QC_Vector2f& aCorner1, const QC_Vector2f& aCorner2) const;
	// Some edge of the cell (point 0 to point 1, first) crosses some side.
	bool CrossesPolygonEdges(const TVNO_EdgeTriangle& aCell) const;
	// Crossing count upwards in z; corners and sides parallel to z count as inside.
	bool ContainsPoint(const QC_Vector2f& aPoint) const;
	// Five rays vote; inside when more rays say so than not.
	bool ContainsPointRobust(const QC_Vector2f& aPoint) const;
	// Every vertex of the cell passes ContainsPointRobust.
	bool ContainsPolygon(TVNO_EdgeTriangle& aCell) const;
	// The mean of the corners.
	QC_Vector2f GetCentroid() const;

	// The corners in order around the outline, the last joined to the first.
	QC_GrowingArray<QC_Vector2f> myPoints;
	// Copied with the hull; the operations here do not read it.
	QC_GrowingArray<s32> myValues;
	s32 myId;
};

class TVNO_AddHull : public TVNO_Hull
{
public:
	TVNO_AddHull();
	~TVNO_AddHull() override;

	// The loop's edges in chaining order (the merge cuts along each).
	QC_GrowingArray<TVNO_Edge*> mySegments;
};
