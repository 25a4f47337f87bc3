#include "TVNO_Triangle_Container.h"

#include "TVNO_EdgeTriangle.h"
#include "TVNO_Edge_Container.h"
#include "TVNO_QuadTree.h"

namespace
{
	// Room and grow steps with the reserve flag: cells, changed, step, cut,
	// deactivated.
	const s32 locReservedRoom[5] = {5000, 5000, 500, 5000, 5000};
	const s32 locReservedStep[5] = {20000, 1000, 1000, 1000, 1000};
	// Without it the lists still grow.
	const s32 locPlainStep = 100;
}

TVNO_Triangle_Container::TVNO_Triangle_Container(TVNO_Edge_Container* aEdgeContainer, bool aReserveFlag)
	: myEdgeContainer(aEdgeContainer)
	, myQuadTree(new TVNO_PolygonQuadTree())
{
	CellList* lists[5] = {&myPolygons, &myChangedPolygons, &myStepPolygons, &myCutPolygons, &myDeactivatedPolygons};
	for (s32 i = 0; i < 5; ++i)
	{
		if (aReserveFlag)
			(void)lists[i]->Init(locReservedRoom[i], locReservedStep[i]);
		else
			(void)lists[i]->Init(0, locPlainStep);
	}
}

TVNO_Triangle_Container::~TVNO_Triangle_Container()
{
	myIsDestroying = 1;
	// Each deleted cell orphans the edges it leaves without a cell (about
	// three a cell, never more than there are): room for them at once, not a
	// reallocation every hundred.
	if (myEdgeContainer && myPolygons.Count() > 0)
	{
		QC_GrowingArray<TVNO_Edge*>& orphans = myEdgeContainer->myOrphanEdges;
		const s32 allEdges = myEdgeContainer->myAllEdges.Count();
		orphans.Reserve(orphans.Count() + (3 * myPolygons.Count() < allEdges ? 3 * myPolygons.Count() : allEdges));
	}
	for (s32 i = myPolygons.Count() - 1; i >= 0; --i)
		delete myPolygons.GetData()[i];
	myPolygons.Clear();
	delete myQuadTree;
	myQuadTree = nullptr;
	myChangedPolygons.Clear();
	myStepPolygons.Clear();
	myCutPolygons.Clear();
	myDeactivatedPolygons.Clear();
}

void TVNO_Triangle_Container::AddPolygon(TVNO_EdgeTriangle* aCell)
{
	(void)myQuadTree->Insert(aCell);
	(void)myPolygons.Add(aCell);
	if (myIsLoading)
		return;
	(void)myChangedPolygons.Add(aCell);
	(void)myStepPolygons.Add(aCell);
	(void)myCutPolygons.Add(aCell);
}

void TVNO_Triangle_Container::RemovePolygon(TVNO_EdgeTriangle* aCell)
{
	if (myIsDestroying)
		return;
	// The working lists may take a cell twice (a triangulation lists it
	// again), and a deactivated cell can be cut away: no list may keep a
	// pointer to a deleted cell.
	CellList* lists[5] = {&myPolygons, &myChangedPolygons, &myStepPolygons, &myCutPolygons, &myDeactivatedPolygons};
	for (CellList* list : lists)
	{
		while (list->RemoveInOrder(aCell))
		{
		}
	}
}

TVNO_EdgeTriangle* TVNO_Triangle_Container::FindPolygonAt(const QC_Vector2f& aPoint) const
{
	return myQuadTree->FindPolygonAt(aPoint);
}

void TVNO_Triangle_Container::DeactivateInRadius(float aRadius, const QC_Vector2f& aPoint)
{
	myQuadTree->DeactivateInRadius(aRadius, aPoint);
}

void TVNO_Triangle_Container::ReactivateAll()
{
	for (s32 i = myDeactivatedPolygons.Count() - 1; i >= 0; --i)
		myDeactivatedPolygons.GetData()[i]->myIsActive = 1;
	myDeactivatedPolygons.Clear();
}

void TVNO_Triangle_Container::RemoveCoveredBy(TVNO_EdgeTriangle* aCell)
{
	myQuadTree->RemoveCovered(aCell);
}

void TVNO_Triangle_Container::CollectTouching(TVNO_EdgeTriangle* aCell, CellList& aList) const
{
	myQuadTree->CollectTouching(aCell, aList);
}
