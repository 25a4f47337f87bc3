#include "TVNO_Edge_Container.h"

#include "TVNO_Edge.h"
#include "TVNO_QuadTree.h"

namespace
{
	// Room and grow steps of the lists before a load reserves them.
	const s32 locAllRoom = 500;
	const s32 locAllStep = 500;
	const s32 locWorkRoom = 100;
	const s32 locWorkStep = 100;
}

TVNO_Edge_Container::TVNO_Edge_Container()
	: myQuadTree(new TVNO_EdgeQuadTree())
{
	// The lists must grow before a load reserves them: an edge made by a cut
	// of a mesh that was never loaded would otherwise be dropped from them.
	(void)myNewEdges.Init(locWorkRoom, locWorkStep);
	(void)myOrphanEdges.Init(locWorkRoom, locWorkStep);
	(void)myAllEdges.Init(locAllRoom, locAllStep);
}

TVNO_Edge_Container::~TVNO_Edge_Container()
{
	myIsDestroying = 1;
	for (s32 i = myAllEdges.Count() - 1; i >= 0; --i)
		TVNO_Edge::ReleaseToPool(myAllEdges.GetData()[i]);
	delete myQuadTree;
	myQuadTree = nullptr;
	myAllEdges.Clear();
	myNewEdges.Clear();
	myOrphanEdges.Clear();
}

void TVNO_Edge_Container::AddEdge(TVNO_Edge* anEdge)
{
	(void)myAllEdges.Add(anEdge);
	(void)myNewEdges.Add(anEdge);
	(void)myQuadTree->Insert(anEdge);
}

void TVNO_Edge_Container::RemoveFromLists(TVNO_Edge* anEdge)
{
	if (myIsDestroying)
		return;
	(void)myAllEdges.RemoveInOrder(anEdge);
	(void)myNewEdges.RemoveInOrder(anEdge);
	// The orphan list takes an edge each time it loses its last cell, so it
	// may list it more than once: no entry may outlive the edge.
	while (myOrphanEdges.RemoveInOrder(anEdge))
	{
	}
}

void TVNO_Edge_Container::ReleaseOrphans()
{
	for (s32 i = myAllEdges.Count() - 1; i >= 0; --i)
	{
		if (i >= myAllEdges.Count())
			continue;
		TVNO_Edge* edge = myAllEdges.GetData()[i];
		if (edge->LinkCount() == 0)
			TVNO_Edge::ReleaseToPool(edge);
	}
}

TVNO_Edge* TVNO_Edge_Container::FindOrCreate(const QC_Vector2f& aPoint0, const QC_Vector2f& aPoint1)
{
	TVNO_Edge* edge = myQuadTree->FindEdge(aPoint0, aPoint1);
	if (edge && edge->LinkCount() < 2)
		return edge;
	return new TVNO_Edge(aPoint0, aPoint1, this);
}
