// A small navigation mesh for the geometry tests: one edge container and one
// triangle container, a square cell to start from, and a cut of the whole
// mesh by an unbounded line done the way the hull cut drives the edges (the
// cells being cut split in two steps, the step's cells tidied, orphaned
// edges released at the end).
#pragma once

#include "TVNO_Edge.h"
#include "TVNO_EdgePolygon.h"
#include "TVNO_Edge_Container.h"
#include "TVNO_GeometryPool.h"
#include "TVNO_Triangle_Container.h"

#include <string>
#include <vector>

namespace TVNO_NavMeshTest
{
	inline s32 EdgesInUse() { return TVNO_GeometryPool::GetEdgePool().GetInUseCount(); }
	inline s32 CellsInUse() { return TVNO_GeometryPool::GetTrianglePool().GetInUseCount() + TVNO_GeometryPool::GetPolygonPool().GetInUseCount(); }

	// An edge from a to b in the container.
	inline TVNO_Edge* MakeEdge(TVNO_Edge_Container& aContainer, float aX0, float aZ0, float aX1, float aZ1)
	{
		return new TVNO_Edge(QC_Vector2f(aX0, aZ0), QC_Vector2f(aX1, aZ1), &aContainer);
	}

	class Mesh
	{
	public:
		Mesh()
			: myEdgeContainer(new TVNO_Edge_Container())
			, myCellContainer(new TVNO_Triangle_Container(myEdgeContainer, false))
			, myEdges(*myEdgeContainer)
			, myCells(*myCellContainer)
		{
		}
		// The cells first: they unlink from edges the edge container then
		// releases.
		~Mesh()
		{
			delete myCellContainer;
			delete myEdgeContainer;
		}
		Mesh(const Mesh&) = delete;
		Mesh& operator=(const Mesh&) = delete;

		// A polygon through the corners in order (closing back to the first).
		TVNO_EdgePolygon* AddPolygon(const std::vector<QC_Vector2f>& aCorners)
		{
			std::vector<TVNO_Edge*> edges;
			for (size_t i = 0; i < aCorners.size(); ++i)
				edges.push_back(new TVNO_Edge(aCorners[i], aCorners[(i + 1) % aCorners.size()], myEdgeContainer));
			return new TVNO_EdgePolygon(edges.data(), s32(edges.size()), myCellContainer);
		}
		TVNO_EdgePolygon* AddSquare(float aLow, float aHigh)
		{
			return AddPolygon({QC_Vector2f(aLow, aLow), QC_Vector2f(aHigh, aLow), QC_Vector2f(aHigh, aHigh), QC_Vector2f(aLow, aHigh)});
		}

		// Cuts every cell that the line through l0 and l1 crosses.
		void CutByLine(const QC_Vector2f& aLine0, const QC_Vector2f& aLine1)
		{
			const QC_Vector2f direction = aLine1 - aLine0;
			TVNO_EdgeTriangle::EdgeList edges;
			(void)edges.Init(myEdges.myAllEdges.Count() + 16, 500);
			// Every live edge is a side of some cell.
			for (s32 i = 0; i < myEdges.myAllEdges.Count(); ++i)
				(void)edges.Add(myEdges.myAllEdges.GetData()[i]);
			for (s32 i = 0; i < myCells.myPolygons.Count(); ++i)
				myCells.myPolygons.GetData()[i]->myIsBeingCut = 1;
			for (s32 i = 0; i < edges.Count(); ++i)
			{
				edges.GetData()[i]->myIsBeingCut = 1;
				edges.GetData()[i]->myWasCut = 1;
			}
			(void)myCells.myChangedPolygons.SetSize(0);
			(void)myEdges.myNewEdges.SetSize(0);
			(void)myEdges.myOrphanEdges.SetSize(0);
			for (s32 i = 0; i < edges.Count(); ++i)
			{
				(void)myCells.myStepPolygons.SetSize(0);
				(void)edges.GetData()[i]->SplitByLine(aLine0, aLine1, direction);
				TVNO_Triangle_Container::CellList& step = myCells.myStepPolygons;
				for (s32 k = step.Count() - 1; k >= 0; --k)
				{
					if (k < step.Count())
						step.GetData()[k]->RemoveDuplicateEdges();
				}
				for (s32 k = step.Count() - 1; k >= 0; --k)
				{
					if (k < step.Count())
						(void)step.GetData()[k]->CollapseIfDegenerate();
				}
			}
			TVNO_Triangle_Container::CellList& changed = myCells.myChangedPolygons;
			for (s32 k = changed.Count() - 1; k >= 0; --k)
				changed.GetData()[k]->ClearCut();
			for (s32 i = 0; i < myEdges.myAllEdges.Count(); ++i)
				myEdges.myAllEdges.GetData()[i]->myIsBeingCut = 0;
			for (s32 i = 0; i < myCells.myPolygons.Count(); ++i)
				myCells.myPolygons.GetData()[i]->myIsBeingCut = 0;
			(void)myCells.myChangedPolygons.SetSize(0);
			(void)myCells.myCutPolygons.SetSize(0);
			(void)myCells.myStepPolygons.SetSize(0);
			(void)myEdges.myNewEdges.SetSize(0);
			for (s32 k = myEdges.myOrphanEdges.Count() - 1; k >= 0; --k)
			{
				if (k >= myEdges.myOrphanEdges.Count())
					continue;
				TVNO_Edge* edge = myEdges.myOrphanEdges.GetData()[k];
				if (edge->LinkCount() == 0)
					TVNO_Edge::ReleaseToPool(edge);
			}
			(void)myEdges.myOrphanEdges.SetSize(0);
		}

		// The cell's corners in chain order.
		static std::vector<QC_Vector2f> Corners(TVNO_EdgeTriangle* aCell)
		{
			std::vector<QC_Vector2f> corners(TVNO_EdgeTriangle::ourMaxEdges);
			corners.resize(size_t(aCell->GetVertices(corners.data(), s32(corners.size()))));
			return corners;
		}

	private:
		TVNO_Edge_Container* myEdgeContainer;
		TVNO_Triangle_Container* myCellContainer;

	public:
		TVNO_Edge_Container& myEdges;
		TVNO_Triangle_Container& myCells;
	};
}
