// Merges axis-aligned rectangles of the ground plane (for example the
// footprints of blocking objects) into one rectilinear outline, a closed
// counter-clockwise polygon whose edges are all horizontal or vertical, and
// answers queries against it: where a segment first crosses it, which outline
// point is nearest to a point, whether a point lies inside.
//
// Usage: AddBox for every rectangle, then Build. Outline edge i runs from
// point i - 1 to point i (edge 0 from the last point to point 0). Coordinates
// are (x, y) floats. One thread at a time per object; it owns its arrays.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Vector2f.h"

class QC_AABBHull2f
{
public:
	// {min x, min y, max x, max y}. Corners are numbered 0 (min x, min y),
	// 1 (max x, min y), 2 (max x, max y), 3 (min x, max y), counter-clockwise
	// with y up; any other number gives (0, 0). Box edge e runs from corner
	// e to corner (e + 1) & 3.
	struct Box
	{
		float minX;
		float minY;
		float maxX;
		float maxY;

		QC_Vector2f GetCorner(s32 aIndex) const;
		bool operator==(const Box& aOther) const = default;
	};

	QC_AABBHull2f();
	~QC_AABBHull2f();

	// Adds a pending box. A box lying within a pending box grown by 0.01 is
	// dropped; one that overlaps a pending box with exactly the same x (or y)
	// range widens that box instead; pending boxes lying within the new box
	// are removed.
	void AddBox(const Box& aBox);

	// Merges the pending boxes into the outline. True when every box was
	// merged; boxes that overlap no merged box (with a positive area) are
	// discarded and the result is false.
	[[nodiscard]] bool Build();

	// The crossing of the segment aA-aB with the outline nearest to aA, and
	// the index of its edge when aOutEdge is given. False without a crossing
	// or with fewer than two outline points; the outputs are then unchanged.
	[[nodiscard]] bool IntersectSegment(const QC_Vector2f& aA, const QC_Vector2f& aB, QC_Vector2f& aOutPoint, s32* aOutEdge = nullptr) const;
	// The nearest and the farthest crossings. True only when there is at least
	// one crossing and their number is even (the segment starts and ends
	// outside); the outputs are written only then.
	[[nodiscard]] bool IntersectSegmentNearFar(const QC_Vector2f& aA, const QC_Vector2f& aB, QC_Vector2f& aOutNear, QC_Vector2f& aOutFar, s32* aOutNearEdge = nullptr, s32* aOutFarEdge = nullptr) const;

	// The point of the outline nearest to aPoint and its edge. False for an
	// empty outline.
	[[nodiscard]] bool ClosestPoint(const QC_Vector2f& aPoint, QC_Vector2f& aOutPoint, s32* aOutEdge = nullptr) const;

	// Whether aPoint lies strictly inside (open) or inside or on the border
	// (closed) of one merged box.
	[[nodiscard]] bool IsInsideOpen(const QC_Vector2f& aPoint) const;
	[[nodiscard]] bool IsInsideClosed(const QC_Vector2f& aPoint) const;

	// True when aBox overlaps one of the aCount boxes with a positive area
	// (touching edges do not count).
	[[nodiscard]] static bool OverlapsAnyBox(const Box* aBoxes, s32 aCount, const Box& aBox);

	// Inserts aPoint into the outline as point aEdge (between points aEdge - 1
	// and aEdge). False with fewer than two outline points, an index outside
	// the outline, or when aPoint equals the point at aEdge or at aEdge + 1
	// (cyclic).
	[[nodiscard]] bool InsertPoint(const QC_Vector2f& aPoint, s32 aEdge);

	// The crossing of segment aA-aB with the edge aC-aD, taken as one
	// horizontal and one vertical segment: the segment's ends are included,
	// the edge's start included and its end excluded.
	[[nodiscard]] static bool IntersectAxisSegments(const QC_Vector2f& aA, const QC_Vector2f& aB, const QC_Vector2f& aC, const QC_Vector2f& aD, QC_Vector2f& aOutPoint);
	// The crossing of the outline edge aP-aQ with the segment aA-aB (of any
	// direction). The segment must pass strictly across the edge's line; the
	// edge's ends are included.
	[[nodiscard]] static bool IntersectSegmentEdge(const QC_Vector2f& aP, const QC_Vector2f& aQ, const QC_Vector2f& aA, const QC_Vector2f& aB, QC_Vector2f& aOutPoint);

	s32 GetOutlinePointCount() const { return myOutline.Count(); }
	const QC_Vector2f& GetOutlinePoint(s32 aIndex) const { return myOutline[aIndex]; }
	s32 GetPendingBoxCount() const { return myPendingBoxes.Count(); }
	const Box& GetPendingBox(s32 aIndex) const { return myPendingBoxes[aIndex]; }
	s32 GetMergedBoxCount() const { return myMergedBoxes.Count(); }
	const Box& GetMergedBox(s32 anIndex) const { return myMergedBoxes[anIndex]; }
	// A built hull taken back piece by piece (a saved one): its merged
	// boxes and its outline points, each in their order.
	void AddMergedBox(const Box& aBox) { myMergedBoxes.Add(aBox); }
	void AddOutlinePoint(const QC_Vector2f& aPoint) { myOutline.Add(aPoint); }

private:
	bool MergeBox(const Box& aBox);
	bool MergeBoxWithHullInternal(const Box& aBox);
	void AppendPoint(const QC_Vector2f& aPoint);
	s32 PrivFindStart(const Box& aBox) const;
	static void PrivRemoveCyclic(QC_GrowingArray<Box>& aBoxes, s32 anIndex);

	QC_GrowingArray<Box> myPendingBoxes;
	QC_GrowingArray<Box> myMergedBoxes;
	QC_GrowingArray<QC_Vector2f> myOutline;
	QC_GrowingArray<QC_Vector2f> myScratchOutline;
};
