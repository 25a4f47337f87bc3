/*
 * Splits a polygon along a straight cut, or breaks it into a fan of triangles. SplitEdge is called
 * once for each cut edge: the first call during a cut stores the entry point, and a later one
 * either ends the cut with the polygon whole or goes on to PrivSplitAlongChord. That method
 * gathers the edges on both sides of the chord, deletes the polygon and builds two new ones. After
 * a successful split or Triangulate the object is gone, so callers must not use it again.
 */
#include "TVNO_EdgePolygon.h"

#include "QC_Debug.h"
#include "TVNO_Edge.h"
#include "TVNO_GeometryPool.h"
#include "TVNO_Triangle_Container.h"

namespace
{
	// Gathers one side of a split: from aStart, aStep at a time (cyclic),
	// while aKeepGoing says so. False with an error line when the side would
	// hold more than the lists take.
	template <typename KeepGoing>
	bool GatherSide(const TVNO_EdgeTriangle::EdgeList& anEdges, s32 aStart, s32 aStep, KeepGoing aKeepGoing, TVNO_EdgeTriangle::EdgeList& aSide)
	{
		const s32 count = anEdges.Count();
		// The second modulo keeps the index in range when walking backwards: from 0 with step -1
		// and 5 edges, -1 % 5 is -1, and adding 5 gives 4. The walked counter ends the loop after
		// one full round.
		for (s32 walked = 0, i = aStart; walked < count; ++walked, i = ((i + aStep) % count + count) % count)
		{
			TVNO_Edge* edge = anEdges.GetData()[i];
			if (!aKeepGoing(edge))
				break;
			if (aSide.Count() >= TVNO_EdgePolygon::ourMaxSplitEdges)
			{
				QC_ERROR("A navigation polygon split would make a side of more than %d edges; the split is refused", TVNO_EdgePolygon::ourMaxSplitEdges);
				return false;
			}
			(void)aSide.Add(edge);
		}
		return true;
	}

	// A recorded entry that vanished with a removed spike is forgotten.
	void ForgetEntryOnSpike(TVNO_EdgeTriangle* aCell, TVNO_Edge* aFirst, TVNO_Edge* aSecond)
	{
		TVNO_EdgePolygon* polygon = static_cast<TVNO_EdgePolygon*>(aCell);
		if (polygon->myCutEntered && aFirst->HasEnd(polygon->myCutEntryPoint) && aSecond->HasEnd(polygon->myCutEntryPoint))
			polygon->ClearCut();
	}
}

void* TVNO_EdgePolygon::operator new(std::size_t aSize) noexcept
{
	return TVNO_GeometryPool::GetPolygonPool().Take(aSize);
}

void TVNO_EdgePolygon::operator delete(void* aBlock)
{
	TVNO_GeometryPool::GetPolygonPool().Give(aBlock);
}

TVNO_EdgePolygon::TVNO_EdgePolygon(TVNO_Edge* const anEdges[3], TVNO_Triangle_Container* aContainer)
	: TVNO_EdgeTriangle(anEdges, aContainer)
{
}

TVNO_EdgePolygon::TVNO_EdgePolygon(TVNO_Edge* const* anEdges, s32 aCount, TVNO_Triangle_Container* aContainer)
	: TVNO_EdgeTriangle(anEdges, aCount, aContainer)
{
}

TVNO_EdgePolygon::TVNO_EdgePolygon(const TVNO_EdgePolygon& aSource, TVNO_Edge* const* anEdges, TVNO_Triangle_Container* aContainer)
	: TVNO_EdgeTriangle(aSource, anEdges, aContainer)
	, myCutEntered(aSource.myCutEntered)
	, myCutAtVertex(aSource.myCutAtVertex)
	, myCutEntryPoint(aSource.myCutEntryPoint)
	, myCutLineDirection(aSource.myCutLineDirection)
{
}

void TVNO_EdgePolygon::ClearCut()
{
	myCutAtVertex = 0;
	myCutEntered = 0;
}

void TVNO_EdgePolygon::RemoveDuplicateEdges()
{
	PrivRemoveSpikes(&ForgetEntryOnSpike);
}

void TVNO_EdgePolygon::Triangulate()
{
	const s32 edgeCount = myEdges.Count();
	ChainEdges();
	QC_Vector2f vertices[ourMaxEdges];
	const s32 vertexCount = GetVertices(vertices, ourMaxEdges);
	const s32 count = vertexCount < edgeCount ? vertexCount : edgeCount;
	if (count < 3)
		return;
	TVNO_Triangle_Container* container = myContainer;
	TVNO_Edge_Container* edgeContainer = myEdges.GetData()[0]->myContainer;
	// An edge has room for two cells only, so the polygon must leave its edges before the
	// triangles can be linked to them.
	PrivUnlinkAll();
	const QC_Vector2f& apex = vertices[0];
	// The diagonal that closes one fan triangle opens the next: one edge,
	// linked to both, so the triangles stay neighbours.
	TVNO_Edge* diagonal = nullptr;
	// Five vertices give three triangles: (0,1,2), (0,2,3) and (0,3,4). Sides that already exist
	// are reused, so neighbouring cells stay joined to the fan.
	for (s32 k = 1; k <= count - 2; ++k)
	{
		TVNO_Edge* side1 = FindEdge(vertices[k], apex);
		if (!side1)
			side1 = diagonal ? diagonal : new TVNO_Edge(apex, vertices[k], edgeContainer);
		TVNO_Edge* side2 = FindEdge(vertices[k + 1], vertices[k]);
		if (!side2)
			side2 = new TVNO_Edge(vertices[k], vertices[k + 1], edgeContainer);
		TVNO_Edge* side3 = FindEdge(apex, vertices[k + 1]);
		diagonal = nullptr;
		if (!side3)
			side3 = diagonal = new TVNO_Edge(vertices[k + 1], apex, edgeContainer);
		// When the pool refuses an edge, only the triangles that need it are left out.
		if (!side1 || !side2 || !side3)
			continue;
		TVNO_Edge* const sides[3] = {side1, side2, side3};
		(void)new TVNO_EdgeTriangle(sides, container);
	}
	delete this;
}

void TVNO_EdgePolygon::PrivTakePieceAndFinish(TVNO_Edge* anEdge, TVNO_Edge* aPiece)
{
	if (aPiece)
	{
		InsertEdgeBeside(anEdge, aPiece);
		aPiece->Link(this);
	}
	ChainEdges();
	ClearCut();
}

bool TVNO_EdgePolygon::SplitEdge(TVNO_Edge* anEdge, TVNO_Edge* aPiece, const QC_Vector2f& aDirection)
{
	if (!myIsBeingCut)
	{
		if (aPiece)
		{
			InsertEdgeBeside(anEdge, aPiece);
			aPiece->Link(this);
			ChainEdges();
		}
		return true;
	}
	if (myContainer)
		(void)myContainer->myChangedPolygons.AddUnique(this);
	// The split has already moved the cut position to point 1, whether or not it made a piece.
	const QC_Vector2f exitPoint = anEdge->myPoint1;
	if (!myCutEntered)
	{
		myCutLineDirection = aDirection;
		if (!aPiece)
			myCutAtVertex = 1;
		else
		{
			myCutAtVertex = 0;
			InsertEdgeBeside(anEdge, aPiece);
			aPiece->Link(this);
			ChainEdges();
		}
		myCutEntered = 1;
		myCutEntryPoint = exitPoint;
		return true;
	}
	// The piece itself runs from entry to exit, so the line follows the outline and there is
	// nothing to divide.
	if (aPiece && aPiece->Matches(myCutEntryPoint, exitPoint))
	{
		PrivTakePieceAndFinish(anEdge, aPiece);
		return true;
	}
	if (!aPiece)
	{
		// Two edges meet at a corner and each can report it. The second report is not an exit, so
		// the entry stays recorded.
		if (exitPoint == myCutEntryPoint)
			return true;
		// No chord is possible when a side already joins the two points, or when the line goes
		// from corner to corner of a triangle, where any two corners share a side.
		if (FindEdge(exitPoint, myCutEntryPoint) || anEdge->HasEnd(myCutEntryPoint) || (myCutAtVertex && myEdges.Count() < 4))
		{
			ClearCut();
			return true;
		}
	}
	if (anEdge->HasEnd(myCutEntryPoint))
	{
		PrivTakePieceAndFinish(anEdge, aPiece);
		return true;
	}
	return PrivSplitAlongChord(anEdge, aPiece, aDirection);
}

bool TVNO_EdgePolygon::PrivSplitAlongChord(TVNO_Edge* anEdge, TVNO_Edge* aPiece, const QC_Vector2f& aDirection)
{
	const QC_Vector2f exitPoint = anEdge->myPoint1;
	const QC_Vector2f entryPoint = myCutEntryPoint;
	EdgeList all;
	if (aPiece)
		InsertEdgeBeside(anEdge, aPiece);
	(void)all.Init(myEdges.Count(), 16);
	for (s32 i = 0; i < myEdges.Count(); ++i)
		(void)all.Add(myEdges.GetData()[i]);
	// The list named all keeps the full order with the piece, while the polygon goes back to its
	// old list. The paths that give up insert the piece through PrivTakePieceAndFinish, which
	// would otherwise add it twice.
	if (aPiece)
		(void)myEdges.RemoveInOrder(aPiece);

	const s32 count = all.Count();
	s32 index = -1;
	for (s32 i = 0; i < count && index < 0; ++i)
	{
		if (all.GetData()[i] == anEdge)
			index = i;
	}
	if (index < 0)
	{
		PrivTakePieceAndFinish(anEdge, aPiece);
		return true;
	}
	const TVNO_Edge* next = all.GetData()[(index + 1) % count];
	const TVNO_Edge* afterNext = all.GetData()[(index + 2) % count];
	// The walk must leave the edge through point 0, because point 1 is the exit where the chord
	// begins. If the next edge covers the same segment it has both ends in common, so the end it
	// does not share with the edge after it decides.
	const bool sameFlag = next->IsSameSegment(anEdge);
	const s32 step = ((!sameFlag && next->HasEnd(anEdge->myPoint0)) || (sameFlag && next->FarEnd(afterNext) == anEdge->myPoint0)) ? 1 : -1;

	// Side 1: the edge and on up to the first edge that reaches the entry;
	// side 2: the rest of the way round.
	EdgeList side1;
	EdgeList side2;
	(void)side1.Init(16, 64);
	(void)side2.Init(16, 64);
	(void)side1.Add(anEdge);
	// Set while the edge that reaches the entry is accepted, so that edge still joins side 1 and
	// the walk stops at the one after it.
	bool reachedFlag = false;
	const bool side1Flag = GatherSide(all, ((index + step) % count + count) % count, step,
		[&](const TVNO_Edge* anOther) {
			if (reachedFlag || anOther == anEdge)
				return false;
			reachedFlag = anOther->HasEnd(entryPoint);
			return true;
		},
		side1);
	// Side 1 already counts the cut edge. With 6 edges, index 3, step -1 and 3 edges in side 1,
	// the rest starts at index 0.
	const s32 resume = ((index + step * side1.Count()) % count + count) % count;
	const bool side2Flag = side1Flag && GatherSide(all, resume, step, [&](const TVNO_Edge* anOther) { return anOther != anEdge; }, side2);
	if (!side1Flag || !side2Flag)
	{
		PrivTakePieceAndFinish(anEdge, aPiece);
		return false;
	}
	// Fewer than two edges plus the chord cannot enclose an area.
	if (!aPiece && (side1.Count() < 2 || side2.Count() < 2))
	{
		ClearCut();
		return true;
	}

	// Reusing the line's own direction gives the chord the same bits, so SplitByLine recognises it
	// as lying on this line and does not cut it.
	TVNO_Edge* chord = aDirection == myCutLineDirection ? new TVNO_Edge(exitPoint, entryPoint, aDirection, anEdge->myContainer)
														: new TVNO_Edge(exitPoint, entryPoint, anEdge->myContainer);
	if (!chord)
	{
		PrivTakePieceAndFinish(anEdge, aPiece);
		return !aPiece;
	}
	(void)side1.Add(chord);
	(void)side2.Add(chord);
	if (IsDegenerateOutline(side1.GetData(), side1.Count()) || IsDegenerateOutline(side2.GetData(), side2.Count()))
	{
		TVNO_Edge::ReleaseToPool(chord);
		if (!aPiece)
		{
			if (!myCutAtVertex)
				ChainEdges();
			ClearCut();
			return true;
		}
		PrivTakePieceAndFinish(anEdge, aPiece);
		return false;
	}

	ClearCut();
	TVNO_Triangle_Container* container = myContainer;
	// The edges must be free before the new polygons take them. From the delete on, only locals
	// are used: the two side lists, the chord and the container pointer.
	PrivUnlinkAll();
	delete this;
	TVNO_EdgePolygon* one = new TVNO_EdgePolygon(side1.GetData(), side1.Count(), container);
	TVNO_EdgePolygon* two = new TVNO_EdgePolygon(side2.GetData(), side2.Count(), container);
	TVNO_EdgePolygon* const pieces[2] = {one, two};
	for (TVNO_EdgePolygon* polygon : pieces)
	{
		if (!polygon)
			continue;
		polygon->RemoveDuplicateEdges();
		// Without this flag, SplitEdge would treat a further crossing in the same cut as a plain
		// insertion and record no entry.
		polygon->myIsBeingCut = 1;
	}
	chord->myIsBeingCut = 1;
	chord->myWasCut = 1;
	return true;
}
