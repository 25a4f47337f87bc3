#include "TVNO_TriangleMesh.h"

#include "TVNO_Edge.h"
#include "TVNO_EdgePolygon.h"
#include "TVNO_EdgeTriangle.h"
#include "TVNO_Edge_Container.h"
#include "TVNO_Hull.h"
#include "TVNO_MeshFile.h"
#include "TVNO_QuadTree.h"
#include "TVNO_Triangle_Container.h"

namespace
{
	void locEmptyMesh(TVNO_Triangle_Container& aContainer)
	{
		TVNO_Edge_Container& edges = *aContainer.myEdgeContainer;
		for (s32 i = aContainer.myPolygons.Count() - 1; i >= 0; --i)
			delete aContainer.myPolygons[i];
		for (s32 i = edges.myAllEdges.Count() - 1; i >= 0; --i)
			TVNO_Edge::ReleaseToPool(edges.myAllEdges[i]);
		aContainer.myDeactivatedPolygons.SetSize(0);
		aContainer.myPolygons.SetSize(0);
		edges.myAllEdges.SetSize(0);
		edges.myNewEdges.SetSize(0);
		edges.myOrphanEdges.SetSize(0);
	}

	void locReserve(QC_GrowingArray<TVNO_Edge*>& aList, s32 aCapacity, s32 aStep)
	{
		aList.Init(aList.Count() > aCapacity ? aList.Count() : aCapacity, aStep);
	}

	// The hull is a merge loop (TVNO_AddHull), whose segments are cut along.
	const TVNO_AddHull* locAsAddHull(const TVNO_Hull& aHull) { return dynamic_cast<const TVNO_AddHull*>(&aHull); }

	void locSplitAll(QC_GrowingArray<TVNO_Edge*>& anEdges, const QC_Vector2f& aLine0, const QC_Vector2f& aLine1, const QC_Vector2f& aDirection)
	{
		// Pieces split off during the loop are appended by the step end, not here.
		for (s32 i = 0; i < anEdges.Count(); ++i)
			anEdges[i]->SplitByLine(aLine0, aLine1, aDirection);
	}

	void locStepEnd(TVNO_Triangle_Container& aContainer, QC_GrowingArray<TVNO_Edge*>& anEdges)
	{
		TVNO_Edge_Container& edges = *aContainer.myEdgeContainer;
		for (s32 i = aContainer.myChangedPolygons.Count() - 1; i >= 0; --i)
			aContainer.myChangedPolygons[i]->ClearCut();
		for (s32 i = 0; i < edges.myNewEdges.Count(); ++i)
			if (edges.myNewEdges[i]->myIsBeingCut)
				anEdges.Add(edges.myNewEdges[i]);
		edges.myNewEdges.SetSize(0);
	}

	// Runs aStep on every cell of the list from the last; a cell may delete
	// itself and so leave the list, which the index check allows for.
	template <typename Step>
	void locEachFromLast(QC_GrowingArray<TVNO_EdgeTriangle*>& aList, Step aStep)
	{
		for (s32 i = aList.Count() - 1; i >= 0; --i)
		{
			if (i >= aList.Count())
				continue;
			aStep(aList[i]);
		}
	}
}

bool TVNO_TriangleMesh::Load(TVNO_Triangle_Container& aContainer, const char* aFileName)
{
	if (!aContainer.myEdgeContainer)
		return false;
	TVNO_MeshFile file;
	if (!file.Read(aFileName))
		return false;
	TVNO_Edge_Container& edges = *aContainer.myEdgeContainer;

	aContainer.myIsLoading = 1;
	aContainer.myChangedPolygons.SetSize(0);
	locEmptyMesh(aContainer);

	s32 edgeCount = file.GetEdgeCount();
	s32 polygonCount = file.GetPolygonCount();
	aContainer.myPolygons.Init(polygonCount + 500, 500);
	aContainer.myChangedPolygons.Init(500, 100);
	aContainer.myStepPolygons.Init(500, 100);
	aContainer.myCutPolygons.Init(500, 100);
	aContainer.myDeactivatedPolygons.Init(500, 100);
	locReserve(edges.myAllEdges, edgeCount + 500, 500);
	locReserve(edges.myNewEdges, 500, 100);
	locReserve(edges.myOrphanEdges, 500, 100);

	// Index of each file record in myAllEdges (-1: the pool gave none).
	QC_GrowingArray<TVNO_Edge*> byRecord;
	byRecord.Init(edgeCount, 0);
	for (s32 i = 0; i < edgeCount; ++i)
	{
		const TVNO_MeshFile::EdgeRecord& record = file.GetEdge(i);
		TVNO_Edge* edge = new TVNO_Edge();
		byRecord.Add(edge);
		if (!edge)
			continue;
		edge->myContainer = &edges;
		edge->myPoint0 = record.myPoint0;
		edge->myPoint1 = record.myPoint1;
		edge->myDirection = record.myDirection;
		edges.AddEdge(edge);
	}
	edges.myNewEdges.SetSize(0);

	TVNO_Edge* cellEdges[TVNO_MeshFile::ourMaxPolygonEdges];
	for (s32 i = 0; i < polygonCount; ++i)
	{
		s32 count = 0;
		const s32* indexes = file.GetPolygon(i, count);
		s32 taken = 0;
		for (s32 k = 0; k < count; ++k)
			if (TVNO_Edge* edge = byRecord[indexes[k]])
				cellEdges[taken++] = edge;
		if (taken >= 3)
			new TVNO_EdgePolygon(cellEdges, taken, &aContainer);
	}
	aContainer.myIsLoading = 0;
	aContainer.myChangedPolygons.SetSize(0);
	return true;
}

void TVNO_TriangleMesh::CutPolygon(TVNO_Triangle_Container& aContainer, TVNO_EdgeTriangle* aPiece, const TVNO_Hull& aHull)
{
	TVNO_Edge_Container& edges = *aContainer.myEdgeContainer;
	aContainer.myChangedPolygons.SetSize(0);
	edges.myOrphanEdges.SetSize(0);

	QC_GrowingArray<TVNO_EdgeTriangle*> candidates;
	candidates.Init(64, 64);
	aContainer.CollectTouching(aPiece, candidates);
	for (s32 i = candidates.Count() - 1; i >= 0; --i)
	{
		TVNO_EdgeTriangle* cell = candidates[i];
		if (aHull.ContainsPolygon(*cell) && !aHull.CrossesPolygonEdges(*cell))
			delete cell;
		else
			aContainer.myChangedPolygons.Add(cell);
	}

	QC_GrowingArray<TVNO_Edge*> cutEdges;
	cutEdges.Init(1000, 500);
	for (s32 i = 0; i < aContainer.myChangedPolygons.Count(); ++i)
	{
		TVNO_EdgeTriangle* cell = aContainer.myChangedPolygons[i];
		for (s32 k = 0; k < cell->myEdges.Count(); ++k)
			cutEdges.AddUnique(cell->myEdges[k]);
		cell->myIsBeingCut = 1;
	}
	aContainer.myChangedPolygons.SetSize(0);
	for (s32 i = 0; i < cutEdges.Count(); ++i)
	{
		cutEdges[i]->myIsBeingCut = 1;
		cutEdges[i]->myWasCut = 1;
	}

	CutAlongOutline(aContainer, cutEdges, aPiece, aHull);

	locEachFromLast(aContainer.myChangedPolygons, [](TVNO_EdgeTriangle* aCell) { aCell->CollapseIfDegenerate(); });
	// The orphan list may name an edge twice, and a release takes out only one
	// entry: release from a copy without repeats, so no released edge is read.
	QC_GrowingArray<TVNO_Edge*> orphans;
	orphans.Init(edges.myOrphanEdges.Count(), 64);
	for (s32 i = edges.myOrphanEdges.Count() - 1; i >= 0; --i)
		orphans.AddUnique(edges.myOrphanEdges[i]);
	for (s32 i = 0; i < orphans.Count(); ++i)
		if (orphans[i]->LinkCount() == 0)
			TVNO_Edge::ReleaseToPool(orphans[i]);
}

void TVNO_TriangleMesh::CutAlongOutline(TVNO_Triangle_Container& aContainer, QC_GrowingArray<TVNO_Edge*>& anEdges, TVNO_EdgeTriangle* aPiece,
	const TVNO_Hull& aHull)
{
	if (anEdges.Count() == 0)
		return;
	TVNO_Edge_Container& edges = *aContainer.myEdgeContainer;
	edges.myNewEdges.SetSize(0);
	aContainer.myChangedPolygons.SetSize(0);

	if (const TVNO_AddHull* loop = locAsAddHull(aHull))
	{
		for (s32 s = 0; s < loop->mySegments.Count(); ++s)
		{
			const TVNO_Edge* segment = loop->mySegments[s];
			locSplitAll(anEdges, segment->myPoint0, segment->myPoint1, segment->myDirection);
			locEachFromLast(aContainer.myChangedPolygons, [](TVNO_EdgeTriangle* aCell) { aCell->CollapseIfDegenerate(); });
			locStepEnd(aContainer, anEdges);
		}
	}
	else if (aPiece)
	{
		for (s32 k = 0; k < aPiece->myEdges.Count(); ++k)
		{
			const TVNO_Edge* side = aPiece->myEdges[k];
			if (!aHull.IsEdge(side->myPoint0, side->myPoint1))
				continue;
			const QC_Vector2f line0 = side->myPoint0;
			const QC_Vector2f line1 = side->myPoint1;
			const QC_Vector2f direction = side->myDirection;
			for (s32 i = 0; i < anEdges.Count(); ++i)
			{
				aContainer.myStepPolygons.SetSize(0);
				anEdges[i]->SplitByLine(line0, line1, direction);
				locEachFromLast(aContainer.myStepPolygons, [](TVNO_EdgeTriangle* aCell) { aCell->RemoveDuplicateEdges(); });
				locEachFromLast(aContainer.myStepPolygons, [](TVNO_EdgeTriangle* aCell) { aCell->CollapseIfDegenerate(); });
			}
			locStepEnd(aContainer, anEdges);
		}
	}

	for (s32 i = 0; i < anEdges.Count(); ++i)
		anEdges[i]->myIsBeingCut = 0;
	for (s32 i = 0; i < aContainer.myChangedPolygons.Count(); ++i)
		aContainer.myChangedPolygons[i]->myIsBeingCut = 0;
}

bool TVNO_TriangleMesh::ContainsDuplicateOf(const QC_GrowingArray<TVNO_EdgeTriangle*>& aList, const TVNO_EdgeTriangle* aCell)
{
	for (s32 i = 0; i < aList.Count(); ++i)
		if (aList[i] != aCell && TVNO_EdgeTriangle::HaveSameEdges(aList[i]->myEdges, aCell->myEdges))
			return true;
	return false;
}
