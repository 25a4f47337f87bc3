/*
 * Builds a mesh of polygon cells and shared edges from a file, duplicates a mesh, cuts cells along
 * an outline and joins new cells to an existing mesh. Cells live in a TVNO_Triangle_Container and
 * edges in its edge container, whose working lists (changed, step, new, orphan) carry results from
 * one step to the next. PlanCopy turns a source's pointers into indexes, which Copy resolves
 * against its own copies. Add parks new cells in a temporary container, has CutPolygon cut them
 * there, then moves them into the mesh and welds the seams.
 */
#include "TVNO_TriangleMesh.h"

#include "QC_Debug.h"
#include "TVNO_Edge.h"
#include "TVNO_EdgePolygon.h"
#include "TVNO_EdgeTriangle.h"
#include "TVNO_Edge_Container.h"
#include "TVNO_Hull.h"
#include "TVNO_MeshFile.h"
#include "TVNO_QuadTree.h"
#include "TVNO_Triangle_Container.h"

#include <cmath>
#include <memory>
#include <unordered_map>

namespace
{
	// Cells go before edges because they point to them, and both walks run from the last item so
	// that an item leaving its list does not shift those still to come. The changed, step and cut
	// lists are not touched here: the caller has to empty them, or they would name deleted cells.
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

	// Asks for at least as much room as the list has entries, so a list that is already longer
	// than aCapacity is not initialised below its own count.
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

	// Closes one cutting line. Pieces that the line split off and that are still marked as being
	// cut join anEdges, so the next line is tried on them as well. Emptying the new list
	// afterwards keeps a piece from being appended again at the end of the next line.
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

	// Both failure returns lie above this line, so a file that cannot be read leaves the old mesh
	// as it was and the loading flag untouched.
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
	// Every loaded edge passes through the new list: room for all of them
	// at once, not a reallocation every hundred.
	locReserve(edges.myNewEdges, edgeCount + 500, 100);
	locReserve(edges.myOrphanEdges, 500, 100);

	// Index of each file record in myAllEdges (-1: the pool gave none).
	QC_GrowingArray<TVNO_Edge*> byRecord;
	byRecord.Init(edgeCount, 0);
	for (s32 i = 0; i < edgeCount; ++i)
	{
		const TVNO_MeshFile::EdgeRecord& record = file.GetEdge(i);
		TVNO_Edge* edge = new TVNO_Edge();
		// Added even when null, so that entry i stays file record i. The polygon records name
		// their edges by that number, and one skipped entry would shift all the later ones.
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
		// Edges the pool did not give were left out above, so a cell may have fewer sides than its
		// record. With fewer than three it encloses no area and is dropped.
		if (taken >= 3)
			new TVNO_EdgePolygon(cellEdges, taken, &aContainer);
	}
	aContainer.myIsLoading = 0;
	aContainer.myChangedPolygons.SetSize(0);
	return true;
}

namespace
{
	// Indexes of a mesh's edges and cells by their addresses, for planning.
	struct MeshIndexes
	{
		std::unordered_map<const TVNO_Edge*, s32> myEdges;
		std::unordered_map<const TVNO_EdgeTriangle*, s32> myCells;
		// Set when a pointer is not found and not lowered again, so PlanCopy can run to its end
		// and judge the whole mesh once.
		bool myMissingFlag = false;

		template <typename Item>
		s32 Find(const std::unordered_map<const Item*, s32>& anIndexes, const Item* anItem)
		{
			// Null is an ordinary answer here, as on an edge with a cell on one side only, and
			// gives -1 without raising the flag. A pointer that is set but unknown also gives -1
			// and does raise it.
			if (!anItem)
				return -1;
			const auto found = anIndexes.find(anItem);
			if (found != anIndexes.end())
				return found->second;
			myMissingFlag = true;
			return -1;
		}
		s32 Of(const TVNO_Edge* anEdge) { return Find(myEdges, anEdge); }
		s32 Of(const TVNO_EdgeTriangle* aCell) { return Find(myCells, aCell); }
	};

	template <typename Item>
	void locPlanList(QC_GrowingArray<s32>& aPlan, const QC_GrowingArray<Item*>& aList, MeshIndexes& anIndexes)
	{
		(void)aPlan.Init(aList.Count() > 0 ? aList.Count() : 1, 64);
		for (s32 i = 0; i < aList.Count(); ++i)
		{
			const s32 index = anIndexes.Of(aList.GetData()[i]);
			// Stricter than Find: a null entry in a list counts as missing too. locCopyList uses
			// the planned numbers as array indexes without a test, so -1 must not get into an
			// accepted plan.
			anIndexes.myMissingFlag |= index < 0;
			(void)aPlan.Add(index);
		}
	}

	// The items node by node in the order TVNO_QuadTreeNode::CopyFrom visits them.
	template <typename Node>
	void locPlanTree(QC_GrowingArray<s32>& aPlan, const Node& aNode, MeshIndexes& anIndexes)
	{
		for (s32 i = 0; i < aNode.GetItems().Count(); ++i)
		{
			const s32 index = anIndexes.Of(aNode.GetItems().GetData()[i]);
			anIndexes.myMissingFlag |= index < 0;
			(void)aPlan.Add(index);
		}
		// The node's own items come first, then children 0 to 3, depth first. locCopyLinks hands
		// out the planned items by position alone, so any other order would put copies into the
		// wrong nodes.
		for (s32 i = 0; i < 4 && !aNode.IsLeaf(); ++i)
			locPlanTree(aPlan, *aNode.GetChild(i), anIndexes);
	}

	template <typename Item>
	void locCopyList(QC_GrowingArray<Item*>& aList, const QC_GrowingArray<s32>& aPlan, const QC_GrowingArray<Item*>& aCopies)
	{
		(void)aList.SetSize(0);
		aList.Reserve(aPlan.Count());
		for (s32 i = 0; i < aPlan.Count(); ++i)
			(void)aList.Add(aCopies.GetData()[aPlan.GetData()[i]]);
	}

	// The edges in aSource's order, unlinked, in no tree.
	bool locCopyEdges(TVNO_Edge_Container& anEdges, const TVNO_Edge_Container& aSource)
	{
		const s32 count = aSource.myAllEdges.Count();
		locReserve(anEdges.myAllEdges, count + 500, 500);
		locReserve(anEdges.myNewEdges, aSource.myNewEdges.Count() + 500, 100);
		locReserve(anEdges.myOrphanEdges, aSource.myOrphanEdges.Count() + 500, 100);
		for (s32 i = 0; i < count; ++i)
		{
			const TVNO_Edge* source = aSource.myAllEdges.GetData()[i];
			TVNO_Edge* edge = new TVNO_Edge();
			if (!edge)
				return false;
			// The edge is appended straight to myAllEdges, not through AddEdge, so it does not
			// enter the new list and copy i stands for source edge i. The indexes of the plan rest
			// on that order. The cells on its two sides are filled in by locCopyLinks, once the
			// cells exist.
			edge->myContainer = &anEdges;
			edge->myPoint0 = source->myPoint0;
			edge->myPoint1 = source->myPoint1;
			edge->myDirection = source->myDirection;
			edge->myIsBeingCut = source->myIsBeingCut;
			edge->myWasCut = source->myWasCut;
			(void)anEdges.myAllEdges.Add(edge);
		}
		return true;
	}

	// The cells in aSource's order on the copied edges, in no tree.
	bool locCopyCells(TVNO_Triangle_Container& aContainer, const TVNO_Triangle_Container& aSource, const TVNO_TriangleMesh::CopyPlan& aPlan)
	{
		const s32 count = aSource.myPolygons.Count();
		(void)aContainer.myPolygons.Init(count + 500, 500);
		TVNO_Edge* const* copies = aContainer.myEdgeContainer->myAllEdges.GetData();
		// One flat run of indexes without separators: a first cell with 3 edges takes entries 0 to
		// 2, a second with 4 takes 3 to 6. The cursor stays in step only while the source has the
		// cell order and edge counts it had in PlanCopy.
		const s32* edgeIndexes = aPlan.myCellEdges.GetData();
		TVNO_Edge* edges[TVNO_EdgeTriangle::ourMaxEdges];
		for (s32 i = 0; i < count; ++i)
		{
			const TVNO_EdgeTriangle* source = aSource.myPolygons.GetData()[i];
			const s32 edgeCount = source->GetEdgeCount();
			for (s32 k = 0; k < edgeCount; ++k)
				edges[k] = copies[*edgeIndexes++];
			// The copy gets the same class as its source cell, since later steps call virtual
			// behaviour through the base pointer or test the type again, as this function does.
			const TVNO_EdgePolygon* polygon = dynamic_cast<const TVNO_EdgePolygon*>(source);
			TVNO_EdgeTriangle* cell = polygon ? new TVNO_EdgePolygon(*polygon, edges, &aContainer) : new TVNO_EdgeTriangle(*source, edges, &aContainer);
			if (!cell)
				return false;
			(void)aContainer.myPolygons.Add(cell);
		}
		return true;
	}

	// Links, search parents, working lists and both quad trees.
	bool locCopyLinks(TVNO_Triangle_Container& aContainer, const TVNO_Triangle_Container& aSource, const TVNO_TriangleMesh::CopyPlan& aPlan)
	{
		TVNO_Edge_Container& edges = *aContainer.myEdgeContainer;
		const QC_GrowingArray<TVNO_Edge*>& edgeCopies = edges.myAllEdges;
		const QC_GrowingArray<TVNO_EdgeTriangle*>& cellCopies = aContainer.myPolygons;
		// Turns the plan's -1 back into null, for an edge without a cell on that side or a cell
		// without a search parent.
		const auto cellOf = [&cellCopies](s32 anIndex) { return anIndex < 0 ? nullptr : cellCopies.GetData()[anIndex]; };
		for (s32 i = 0; i < edgeCopies.Count(); ++i)
		{
			// Each edge owns two neighbouring entries of the plan: edge 3 reads entries 6 and 7.
			edgeCopies.GetData()[i]->myPolygonA = cellOf(aPlan.myEdgeCells.GetData()[2 * i]);
			edgeCopies.GetData()[i]->myPolygonB = cellOf(aPlan.myEdgeCells.GetData()[2 * i + 1]);
		}
		// Runs after all cells are copied, because a search parent may stand later in the list
		// than the cell that names it.
		for (s32 i = 0; i < cellCopies.Count(); ++i)
			cellCopies.GetData()[i]->mySearchParent = cellOf(aPlan.mySearchParents.GetData()[i]);
		locCopyList(edges.myNewEdges, aPlan.myLists[0], edgeCopies);
		locCopyList(edges.myOrphanEdges, aPlan.myLists[1], edgeCopies);
		locCopyList(aContainer.myChangedPolygons, aPlan.myLists[2], cellCopies);
		locCopyList(aContainer.myStepPolygons, aPlan.myLists[3], cellCopies);
		locCopyList(aContainer.myCutPolygons, aPlan.myLists[4], cellCopies);
		locCopyList(aContainer.myDeactivatedPolygons, aPlan.myLists[5], cellCopies);
		// New roots: the emptied mesh's trees keep the splits of what they held.
		delete edges.myQuadTree;
		edges.myQuadTree = new TVNO_EdgeQuadTree();
		delete aContainer.myQuadTree;
		aContainer.myQuadTree = new TVNO_PolygonQuadTree();
		// The trees are walked in the order of the plan: each item the next one.
		s32 next = 0;
		const auto nextEdge = [&](const TVNO_Edge*) {
			return next < aPlan.myEdgeTreeItems.Count() ? edgeCopies.GetData()[aPlan.myEdgeTreeItems.GetData()[next++]] : nullptr;
		};
		// A plan that runs out gives null to the tree, and one with items left over fails the
		// count. Either way the source's tree no longer matches the plan, and Copy empties the
		// target.
		if (!edges.myQuadTree->CopyFrom(*aSource.myEdgeContainer->myQuadTree, nextEdge) || next != aPlan.myEdgeTreeItems.Count())
			return false;
		next = 0;
		const auto nextCell = [&](const TVNO_EdgeTriangle*) {
			return next < aPlan.myCellTreeItems.Count() ? cellCopies.GetData()[aPlan.myCellTreeItems.GetData()[next++]] : nullptr;
		};
		return aContainer.myQuadTree->CopyFrom(*aSource.myQuadTree, nextCell) && next == aPlan.myCellTreeItems.Count();
	}
}

bool TVNO_TriangleMesh::PlanCopy(const TVNO_Triangle_Container& aSource, CopyPlan& aPlan)
{
	if (!aSource.myEdgeContainer)
		return false;
	const TVNO_Edge_Container& edges = *aSource.myEdgeContainer;
	MeshIndexes indexes;
	indexes.myEdges.reserve(size_t(edges.myAllEdges.Count()));
	for (s32 i = 0; i < edges.myAllEdges.Count(); ++i)
		indexes.myEdges.emplace(edges.myAllEdges.GetData()[i], i);
	indexes.myCells.reserve(size_t(aSource.myPolygons.Count()));
	for (s32 i = 0; i < aSource.myPolygons.Count(); ++i)
		indexes.myCells.emplace(aSource.myPolygons.GetData()[i], i);

	(void)aPlan.myEdgeCells.Init(2 * edges.myAllEdges.Count() + 1, 64);
	(void)aPlan.myEdgeCells.SetSize(0);
	for (s32 i = 0; i < edges.myAllEdges.Count(); ++i)
	{
		const TVNO_Edge* edge = edges.myAllEdges.GetData()[i];
		(void)aPlan.myEdgeCells.Add(indexes.Of(edge->myPolygonA));
		(void)aPlan.myEdgeCells.Add(indexes.Of(edge->myPolygonB));
	}
	(void)aPlan.myCellEdges.Init(4 * aSource.myPolygons.Count() + 1, 1024);
	(void)aPlan.myCellEdges.SetSize(0);
	(void)aPlan.mySearchParents.Init(aSource.myPolygons.Count() + 1, 64);
	(void)aPlan.mySearchParents.SetSize(0);
	for (s32 i = 0; i < aSource.myPolygons.Count(); ++i)
	{
		const TVNO_EdgeTriangle* cell = aSource.myPolygons.GetData()[i];
		// locCopyCells gathers a cell's edges in an array of ourMaxEdges entries, so a mesh with a
		// larger cell is refused here instead of overrunning that array.
		indexes.myMissingFlag |= cell->GetEdgeCount() > TVNO_EdgeTriangle::ourMaxEdges;
		for (s32 k = 0; k < cell->GetEdgeCount(); ++k)
		{
			const s32 edge = indexes.Of(cell->GetEdge(k));
			indexes.myMissingFlag |= edge < 0;
			(void)aPlan.myCellEdges.Add(edge);
		}
		// A search parent is scratch of the last path search and may name a
		// cell deleted since: the copy keeps only those of the mesh.
		const auto parent = cell->mySearchParent ? indexes.myCells.find(cell->mySearchParent) : indexes.myCells.end();
		(void)aPlan.mySearchParents.Add(parent != indexes.myCells.end() ? parent->second : -1);
	}
	// The numbers 0 to 5 are a fixed order shared with locCopyLinks: new edges, orphan edges, then
	// changed, step, cut and deactivated cells. Lists 0 and 1 hold edge indexes, the others cell
	// indexes, so both places have to change together.
	locPlanList(aPlan.myLists[0], edges.myNewEdges, indexes);
	locPlanList(aPlan.myLists[1], edges.myOrphanEdges, indexes);
	locPlanList(aPlan.myLists[2], aSource.myChangedPolygons, indexes);
	locPlanList(aPlan.myLists[3], aSource.myStepPolygons, indexes);
	locPlanList(aPlan.myLists[4], aSource.myCutPolygons, indexes);
	locPlanList(aPlan.myLists[5], aSource.myDeactivatedPolygons, indexes);
	(void)aPlan.myEdgeTreeItems.Init(edges.myAllEdges.Count() + 1, 64);
	(void)aPlan.myEdgeTreeItems.SetSize(0);
	locPlanTree(aPlan.myEdgeTreeItems, *edges.myQuadTree, indexes);
	(void)aPlan.myCellTreeItems.Init(aSource.myPolygons.Count() + 1, 64);
	(void)aPlan.myCellTreeItems.SetSize(0);
	locPlanTree(aPlan.myCellTreeItems, *aSource.myQuadTree, indexes);
	if (!indexes.myMissingFlag)
		return true;
	QC_ERROR("TVNO_TriangleMesh::PlanCopy(): the mesh names an edge or cell that is not its own; it cannot be copied");
	return false;
}

bool TVNO_TriangleMesh::Copy(TVNO_Triangle_Container& aContainer, const TVNO_Triangle_Container& aSource, const CopyPlan& aPlan)
{
	// These refusals come before anything is emptied, so the target keeps its mesh. With a shared
	// edge container, emptying the target would release the source's own edges. The two counts
	// catch a plan made before the source gained or lost edges or cells, but not a change that
	// keeps the counts: the plan must describe the source as it is now.
	if (!aContainer.myEdgeContainer || !aSource.myEdgeContainer || &aContainer == &aSource ||
		aContainer.myEdgeContainer == aSource.myEdgeContainer || aPlan.myEdgeCells.Count() != 2 * aSource.myEdgeContainer->myAllEdges.Count() ||
		aPlan.mySearchParents.Count() != aSource.myPolygons.Count())
		return false;
	(void)aContainer.myChangedPolygons.SetSize(0);
	locEmptyMesh(aContainer);
	(void)aContainer.myStepPolygons.SetSize(0);
	(void)aContainer.myCutPolygons.SetSize(0);
	// The order is fixed: cells are built on the copied edges, and links need both. The first step
	// that fails stops the chain.
	if (locCopyEdges(*aContainer.myEdgeContainer, *aSource.myEdgeContainer) && locCopyCells(aContainer, aSource, aPlan) &&
		locCopyLinks(aContainer, aSource, aPlan))
	{
		aContainer.myIsLoading = aSource.myIsLoading;
		return true;
	}
	QC_ERROR("TVNO_TriangleMesh::Copy(): the mesh could not be copied");
	(void)aContainer.myChangedPolygons.SetSize(0);
	(void)aContainer.myStepPolygons.SetSize(0);
	(void)aContainer.myCutPolygons.SetSize(0);
	// A failed copy leaves the target empty, not with its former mesh, which was given up before
	// the copying began.
	locEmptyMesh(aContainer);
	return false;
}

// Works on the cells of aContainer that touch aPiece. Those the hull swallows whole are deleted,
// the others are marked and split by CutAlongOutline, and then collapsed cells and edges without a
// cell are cleared away. aPiece itself need not be in aContainer: Add passes a cell of the mesh
// while cutting in its temporary container.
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
		// A cell goes whole when the hull contains it and crosses none of its edges. One that is
		// contained yet crossed is kept for the cutting. The changed list serves as a holder for
		// these survivors until their edges are gathered.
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
		// Neighbouring cells share edges, so without the uniqueness test a shared edge would be
		// listed, and then split, twice for each line.
		for (s32 k = 0; k < cell->myEdges.Count(); ++k)
			(void)cutEdges.AddUnique(cell->myEdges[k]);
		cell->myIsBeingCut = 1;
	}
	// The survivors have served their purpose; from here on the list is to collect the cells that
	// the cutting changes.
	aContainer.myChangedPolygons.SetSize(0);
	for (s32 i = 0; i < cutEdges.Count(); ++i)
	{
		// CutAlongOutline lowers myIsBeingCut when it is done, while myWasCut stays set as the
		// lasting mark.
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
		(void)orphans.AddUnique(edges.myOrphanEdges[i]);
	// An edge on the orphan list may have been taken up by a cell since it was put there. The link
	// count decides: an edge that still bounds a cell is kept.
	for (s32 i = 0; i < orphans.Count(); ++i)
		if (orphans[i]->LinkCount() == 0)
			TVNO_Edge::ReleaseToPool(orphans[i]);
}

// Takes its cutting lines from one of two places. A merge loop supplies its stored segments; for
// any other hull, the sides of aPiece that lie on the hull are used. With a plain hull and no
// piece nothing is cut, but the marks on the edges are still lowered.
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
			// In this branch cells are tidied once after the whole segment; the branch below does
			// it after every single edge, through the step list.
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
			// The line is held by value for the whole pass, so it stays the same even if a split
			// alters this side.
			const QC_Vector2f line0 = side->myPoint0;
			const QC_Vector2f line1 = side->myPoint1;
			const QC_Vector2f direction = side->myDirection;
			for (s32 i = 0; i < anEdges.Count(); ++i)
			{
				aContainer.myStepPolygons.SetSize(0);
				anEdges[i]->SplitByLine(line0, line1, direction);
				// Duplicates go first, so that the collapse test below judges a cell by the edges
				// that remain to it.
				locEachFromLast(aContainer.myStepPolygons, [](TVNO_EdgeTriangle* aCell) { aCell->RemoveDuplicateEdges(); });
				locEachFromLast(aContainer.myStepPolygons, [](TVNO_EdgeTriangle* aCell) { aCell->CollapseIfDegenerate(); });
			}
			locStepEnd(aContainer, anEdges);
		}
	}

	// anEdges has grown by the pieces that locStepEnd appended, so this lowers the mark on them as
	// well as on the edges first passed in.
	for (s32 i = 0; i < anEdges.Count(); ++i)
		anEdges[i]->myIsBeingCut = 0;
	for (s32 i = 0; i < aContainer.myChangedPolygons.Count(); ++i)
		aContainer.myChangedPolygons[i]->myIsBeingCut = 0;
}

// The cell may itself stand in the list and is skipped by address; another cell counts as a
// duplicate when its edges are the same.
bool TVNO_TriangleMesh::ContainsDuplicateOf(const QC_GrowingArray<TVNO_EdgeTriangle*>& aList, const TVNO_EdgeTriangle* aCell)
{
	for (s32 i = 0; i < aList.Count(); ++i)
		if (aList[i] != aCell && TVNO_EdgeTriangle::HaveSameEdges(aList[i]->myEdges, aCell->myEdges))
			return true;
	return false;
}

namespace
{
	// Size of the loop array in Add and the point where locBuildLoops stops chaining. Edges still
	// in the pool by then belong to no loop.
	constexpr s32 locMaxLoops = 25;
	// Add gives up at this number, so it works with at most 99 touching cells.
	constexpr s32 locMaxTouching = 100;

	bool locHasEdge(const TVNO_EdgeTriangle* aCell, const TVNO_Edge* anEdge)
	{
		for (s32 i = 0; i < aCell->myEdges.Count(); ++i)
			if (aCell->myEdges[i] == anEdge)
				return true;
		return false;
	}

	// Slopes compared as floor(slope * 1e10): x/z, or z/x when the first direction's z is 0.
	bool locParallel(const QC_Vector2f& aFirst, const QC_Vector2f& aSecond)
	{
		// Opposite directions count as parallel: (1, 2) and (-2, -4) both give 0.5. The tests on
		// the second direction keep a zero out of the divisor.
		if (aFirst.y == 0.0f)
			return aSecond.x != 0.0f && std::floor(double(aFirst.y) / aFirst.x * 1e10) == std::floor(double(aSecond.y) / aSecond.x * 1e10);
		return aSecond.y != 0.0f && std::floor(double(aFirst.x) / aFirst.y * 1e10) == std::floor(double(aSecond.x) / aSecond.y * 1e10);
	}

	// Step 6: outline loops chained from the open edges.
	s32 locBuildLoops(TVNO_TriangleMesh::AddContext& aContext, TVNO_AddHull* aLoops)
	{
		// Consumes the pool: each pass takes its first edge as a start, follows touching edges
		// away from the start's myPoint0, then returns to the start and follows the other side.
		// With a start b-c and the edges a-b and c-d, the segments come out as b-c, c-d, a-b, so
		// their order is not the order along the outline.
		auto& pool = aContext.myLoopEdges;
		s32 loops = 0;
		while (pool.Count() > 0 && loops < locMaxLoops)
		{
			TVNO_AddHull& loop = aLoops[loops++];
			TVNO_Edge* start = pool[0];
			pool.RemoveAtIndex(0);
			(void)loop.myPoints.AddUnique(start->myPoint0);
			(void)loop.myPoints.AddUnique(start->myPoint1);
			loop.mySegments.Add(start);
			for (s32 side = 0; side < 2; ++side)
			{
				TVNO_Edge* current = start;
				for (bool chainedFlag = true; chainedFlag;)
				{
					chainedFlag = false;
					// Where several edges meet, the first in the pool wins and the others wait for
					// the second side or a later loop. The break is needed because the removal has
					// changed the list being walked, and the search has to begin again from the
					// new current edge.
					for (s32 j = 0; j < pool.Count(); ++j)
						if (pool[j]->Touches(current) && !(side == 0 && current == start && pool[j]->HasEnd(start->myPoint0)))
						{
							current = pool[j];
							(void)loop.myPoints.AddUnique(current->myPoint0);
							(void)loop.myPoints.AddUnique(current->myPoint1);
							loop.mySegments.Add(current);
							pool.RemoveCyclic(current);
							chainedFlag = true;
							break;
						}
				}
			}
		}
		return loops;
	}

	// Step 6, second half: parallel segments of a loop keep the longer one in the boundary lists.
	void locReduceParallel(TVNO_TriangleMesh::AddContext& aContext, const TVNO_AddHull& aLoop)
	{
		const auto& segments = aLoop.mySegments;
		for (s32 a = 0; a < segments.Count(); ++a)
			for (s32 b = a + 1; b < segments.Count(); ++b)
			{
				if (!locParallel(segments[a]->myDirection, segments[b]->myDirection))
					continue;
				// Squared lengths suffice for the comparison. On a tie the earlier segment counts
				// as the longer one.
				bool aLongerFlag = segments[a]->myDirection.Length2() >= segments[b]->myDirection.Length2();
				TVNO_Edge* longer = aLongerFlag ? segments[a] : segments[b];
				TVNO_Edge* shorter = aLongerFlag ? segments[b] : segments[a];
				for (s32 t = 0; t < aContext.myBoundaries.Count(); ++t)
				{
					auto& boundary = aContext.myBoundaries[t];
					for (s32 k = 0; k < boundary.Count(); ++k)
					{
						if (boundary[k] != shorter)
							continue;
						// Guards against naming the longer segment twice in one boundary: {long,
						// short} becomes {long}, while {short} alone becomes {long}. The loop's
						// own segments stay as they are.
						bool listedFlag = false;
						for (s32 j = 0; j < boundary.Count() && !listedFlag; ++j)
							listedFlag = boundary[j] == longer;
						if (listedFlag)
							boundary.RemoveAtIndex(k);
						else
							boundary[k] = longer;
						break;
					}
				}
			}
	}

	// Collects lines across the touching cells, later used by Add to split the open edges of the
	// new cells. For a square, corner 0 is paired with corner 2 and corner 1 with corner 3, which
	// gives both diagonals; corners 2 and 3 are then marked used and skipped.
	void locCutSegments(TVNO_TriangleMesh::AddContext& aContext)
	{
		QC_Vector2f vertices[TVNO_EdgeTriangle::ourMaxEdges];
		bool used[TVNO_EdgeTriangle::ourMaxEdges];
		for (s32 t = 0; t < aContext.myTouching.Count(); ++t)
		{
			TVNO_EdgeTriangle* cell = aContext.myTouching[t];
			const s32 n = cell->myEdges.Count();
			// A triangle has no two corners that are not already joined by an edge.
			if (n <= 3)
				continue;
			cell->GetVertices(vertices, TVNO_EdgeTriangle::ourMaxEdges);
			for (s32 i = 0; i < n; ++i)
				used[i] = false;
			for (s32 m = 0; m < n; ++m)
			{
				if (used[m])
					continue;
				const QC_Vector2f& edgeM = cell->myEdges[m]->myDirection;
				const QC_Vector2f& before = cell->myEdges[(m + n - 1) % n]->myDirection;
				for (s32 d = 1; d < n; ++d)
				{
					s32 k = (m + d + 1) % n;
					// Both direction tests keep the line from running between corners on one
					// straight side, where neighbouring edges can share a direction. In the square
					// with m = 0 and d = 1, edge 1 differs from edge 0 and edge 2 from edge 3, so
					// corner 2 is taken.
					if (cell->myEdges[(m + d) % n]->myDirection != edgeM && cell->myEdges[k]->myDirection != before)
					{
						aContext.myCutSegments.Add({vertices[m], vertices[k]});
						used[m] = used[k] = true;
						break;
					}
				}
			}
		}
	}

	// Compares slopes, not positions: an edge (1, 0) and a segment (1, 1) give 0 and 1 and so
	// count. Whether the two really meet is left to SplitBySegment. An edge of direction (0, 0)
	// counts as crossing.
	bool locCountsAsCrossing(const QC_Vector2f& anEdge, const QC_Vector2f& aSegment)
	{
		if (anEdge.y == 0.0f)
			return anEdge.x == 0.0f || (aSegment.x != 0.0f && std::floor(double(anEdge.y) / anEdge.x * 1e10) != std::floor(double(aSegment.y) / aSegment.x * 1e10));
		return aSegment.y != 0.0f && std::floor(double(anEdge.x) / anEdge.y * 1e10) != std::floor(double(aSegment.x) / aSegment.y * 1e10);
	}

	void locReportSplitProblem(const TVNO_TriangleMesh::AddContext::CutSegment& aSegment, const TVNO_Edge* aPiece)
	{
		QC_LOG("Split problem detected. Info:");
		QC_LOG("    First Point:  %f, %f", aSegment.myStart.x, aSegment.myStart.y);
		QC_LOG("    Second Point: %f, %f", aSegment.myEnd.x, aSegment.myEnd.y);
		QC_LOG("    Edge Normal:  %f, %f", aPiece->myDirection.x, aPiece->myDirection.y);
		QC_LOG("    Edge Point0:  %f, %f", aPiece->myPoint0.x, aPiece->myPoint0.y);
		QC_LOG("    Edge Point1:  %f, %f", aPiece->myPoint1.x, aPiece->myPoint1.y);
	}

	// Takes a piece out of the cells that hold it and gives it back to the pool.
	void locDropPiece(TVNO_Edge* aPiece)
	{
		// The cells let go of the piece before it is released; otherwise they would go on listing
		// an edge that is back in the pool.
		for (TVNO_EdgeTriangle* cell : {aPiece->myPolygonA, aPiece->myPolygonB})
			if (cell)
				cell->RemoveEdge(aPiece);
		aPiece->myPolygonA = aPiece->myPolygonB = nullptr;
		TVNO_Edge::ReleaseToPool(aPiece);
	}

	// Joins new cells to the mesh in two passes. The first pulls the ends of new edges onto nearby
	// open edges of the mesh; the second looks for new edges that now match an open edge and lets
	// both cells share the open one. The second pass compares end points, so it depends on the
	// first having removed small gaps.
	void locWeldOutline(TVNO_TriangleMesh::AddContext& aContext)
	{
		auto& open = aContext.myOpenEdges;
		auto& news = aContext.myNewEdges;
		for (s32 i = 0; i < open.Count(); ++i)
		{
			const TVNO_Edge* r = open[i];
			// An edge with one cell is open; one with two is already joined and needs no partner.
			if (r->LinkCount() != 1)
				continue;
			for (s32 j = 0; j < news.Count(); ++j)
			{
				const TVNO_Edge* q = news[j];
				if (q->LinkCount() != 1 || r->EndPointDistance(q->myPoint0, q->myPoint1) >= 0.1f)
					continue;
				// Copies are needed because the walk over the new edges below also reaches q and
				// rewrites its ends, while the remaining edges must still be compared with the old
				// points.
				const QC_Vector2f q0 = q->myPoint0;
				const QC_Vector2f q1 = q->myPoint1;
				// Pairs the ends whichever way the edges run. With r from (0, 0) to (10, 0) and q
				// from (10.05, 0) to (0.05, 0), q1 is nearer to r's first point, so q1 moves to
				// (0, 0) and q0 to (10, 0).
				const bool nearPoint0Flag = (r->myPoint1 - q1).Length2() > (r->myPoint0 - q1).Length2();
				const QC_Vector2f s1 = nearPoint0Flag ? r->myPoint0 : r->myPoint1;
				const QC_Vector2f s0 = nearPoint0Flag ? r->myPoint1 : r->myPoint0;
				// Every new edge that ends at the old point is moved, not just q. Otherwise the
				// neighbouring edges of the same cell would come apart at that corner.
				for (s32 k = 0; k < news.Count(); ++k)
				{
					TVNO_Edge* y = news[k];
					for (QC_Vector2f* end : {&y->myPoint0, &y->myPoint1})
					{
						if (*end == q1)
							*end = s1;
						else if (*end == q0)
							*end = s0;
					}
				}
			}
		}
		for (s32 i = 0; i < open.Count(); ++i)
		{
			TVNO_Edge* p = open[i];
			s32 found = -1;
			// An edge may stand in both lists, so p must not be matched with itself.
			for (s32 j = news.Count() - 1; j >= 0 && found < 0; --j)
				if (news[j] != p && news[j]->LinkCount() == 1 && news[j]->Matches(p->myPoint0, p->myPoint1))
					found = j;
			if (found < 0)
				continue;
			TVNO_Edge* q = news[found];
			TVNO_EdgeTriangle* cell = q->AnyPolygon();
			// The cell is put on p before q is let go, and q's links are cleared before its
			// release, since the cell no longer uses it.
			p->Link(cell);
			cell->ReplaceEdge(q, p);
			q->myPolygonA = q->myPolygonB = nullptr;
			TVNO_Edge::ReleaseToPool(q);
			// The last entry fills the gap, so the order of the new edges is not kept. The search
			// starts afresh for each open edge and does not rely on it.
			news[found] = news[news.Count() - 1];
			news.SetSize(news.Count() - 1);
		}
	}

	// Moves a cell from the container it is in into aTarget.
	void locMoveCell(TVNO_EdgeTriangle* aCell, TVNO_Triangle_Container& aTarget)
	{
		// The cell leaves its old container and tree node before it joins the new one, so it is
		// not listed in two places. Its edges stay where they are, which works because Add's
		// temporary container shares the mesh's edge container.
		if (aCell->myContainer)
			aCell->myContainer->RemovePolygon(aCell);
		if (aCell->myQuadTreeNode)
			aCell->myQuadTreeNode->RemoveItem(aCell);
		aCell->myQuadTreeNode = nullptr;
		aCell->myContainer = &aTarget;
		aTarget.AddPolygon(aCell);
	}
}

// Gives the lists their first room. Add empties them at its start, so one context can serve many
// calls without carrying results over.
TVNO_TriangleMesh::AddContext::AddContext()
{
	myTouching.Init(64, 64);
	myBoundaries.Init(locMaxTouching, 16);
	for (auto* list : {&myOpenEdges, &myLoopEdges, &myCornerEdges, &myTouchingEdges, &myNewEdges})
		list->Init(256, 256);
	myCutSegments.Init(64, 64);
}

// Takes over the cells of aNewCells: some are deleted as covered, the rest are cut, moved into the
// mesh and welded to it. Cutting may also delete cells that the list still names, so after a full
// run the caller must not use those pointers. aOutline supplies the corners by which the mesh's
// open edges are split.
void TVNO_TriangleMesh::Add(TVNO_Triangle_Container& aContainer, QC_GrowingArray<TVNO_EdgeTriangle*>& aNewCells, const TVNO_Hull& aOutline,
	AddContext& aContext)
{
	TVNO_AddHull loops[locMaxLoops];
	for (auto* list : {&aContext.myOpenEdges, &aContext.myLoopEdges, &aContext.myCornerEdges, &aContext.myTouchingEdges, &aContext.myNewEdges})
		list->SetSize(0);
	aContext.myTouching.SetSize(0);
	aContext.myBoundaries.SetSize(0);
	aContext.myCutSegments.SetSize(0);
	aContainer.myChangedPolygons.SetSize(0);
	// The temporary container confines CutPolygon to the new cells, while sharing the edge
	// container lets them move into the mesh later without moving their edges.
	auto temporary = std::make_unique<TVNO_Triangle_Container>(aContainer.myEdgeContainer, true);
	TVNO_Triangle_Container& t = *temporary;
	auto& touching = aContext.myTouching;

	// 2: new cells inside an existing one are dropped.
	for (s32 i = aNewCells.Count() - 1; i >= 0; --i)
	{
		TVNO_EdgeTriangle* cell = aNewCells[i];
		QC_GrowingArray<TVNO_EdgeTriangle*> found;
		found.Init(16, 16);
		aContainer.CollectTouching(cell, found);
		for (s32 k = 0; k < found.Count(); ++k)
			(void)touching.AddUnique(found[k]);
		bool insideFlag = false;
		for (s32 k = 0; k < touching.Count() && !insideFlag; ++k)
			insideFlag = touching[k]->ContainsPolygon(cell);
		if (insideFlag)
		{
			cell->DetachEdges();
			delete cell;
			// The walk runs from the end, so the cell brought in from the last place has been
			// examined already and is not missed.
			aNewCells[i] = aNewCells[aNewCells.Count() - 1];
			aNewCells.SetSize(aNewCells.Count() - 1);
		}
	}
	// On this return no new cell has entered the mesh. The ones that survived the test above are
	// still in aNewCells and still belong to the caller.
	if (touching.Count() >= locMaxTouching)
		return;
	aContext.myBoundaries.SetSize(touching.Count());
	for (s32 k = 0; k < touching.Count(); ++k)
	{
		aContext.myBoundaries[k].Init(touching[k]->myEdges.Count() > 20 ? touching[k]->myEdges.Count() : 20, 10);
		aContext.myBoundaries[k].SetSize(0);
	}

	// 4: the edges of the touching cells that the new cells touch.
	auto& all = aContext.myTouchingEdges;
	for (s32 k = 0; k < touching.Count(); ++k)
		touching[k]->CollectEdges(all);
	for (s32 i = 0; i < all.Count(); ++i)
	{
		TVNO_Edge* e = all[i];
		bool touchedFlag = false;
		for (s32 k = 0; k < aNewCells.Count() && !touchedFlag; ++k)
			touchedFlag = aNewCells[k]->ContainsEdgeEnd(e) || aNewCells[k]->CrossesEdge(e);
		if (!touchedFlag)
			continue;
		if (e->LinkCount() == 1)
		{
			// Goes into two lists because locBuildLoops empties the loop list as it chains, while
			// the open edges are needed again for the boundaries, the splitting and the welding.
			aContext.myOpenEdges.Add(e);
			aContext.myLoopEdges.Add(e);
			continue;
		}
		// An edge between two cells matters when it meets an open edge: its end is then a point on
		// the mesh's border, and the new edges have to be split there to match.
		for (s32 j = 0; j < all.Count(); ++j)
			if (all[j] != e && all[j]->Touches(e) && all[j]->LinkCount() == 1)
			{
				aContext.myCornerEdges.Add(e);
				break;
			}
	}
	// 5: each touching cell's open edges.
	for (s32 k = 0; k < touching.Count(); ++k)
		for (s32 i = 0; i < aContext.myOpenEdges.Count(); ++i)
			if (locHasEdge(touching[k], aContext.myOpenEdges[i]))
				aContext.myBoundaries[k].Add(aContext.myOpenEdges[i]);
	// 6: outline loops.
	s32 loopCount = 0;
	if (aContext.myOpenEdges.Count() > 0)
	{
		loopCount = locBuildLoops(aContext, loops);
		for (s32 l = 0; l < loopCount; ++l)
			locReduceParallel(aContext, loops[l]);
	}
	// 7: the new cells go into the temporary container.
	for (s32 i = 0; i < aNewCells.Count(); ++i)
		locMoveCell(aNewCells[i], t);
	// 8: cut them along each loop where a touching cell lies on it.
	if (aContext.myOpenEdges.Count() > 0)
	{
		for (s32 l = 0; l < loopCount; ++l)
			for (s32 k = 0; k < touching.Count(); ++k)
			{
				TVNO_EdgeTriangle* cell = touching[k];
				const TVNO_AddHull copy(loops[l]);
				bool onLoopFlag = false;
				for (s32 e = 0; e < cell->myEdges.Count() && !onLoopFlag; ++e)
					onLoopFlag = copy.IsEdge(cell->myEdges[e]->myPoint0, cell->myEdges[e]->myPoint1);
				if (!onLoopFlag)
					continue;
				// Adds the cell's boundary after locReduceParallel has put longer segments in
				// place of shorter ones. The additions stay in the loop and also cut for the
				// touching cells that follow.
				for (s32 b = 0; b < aContext.myBoundaries[k].Count(); ++b)
					loops[l].mySegments.Add(aContext.myBoundaries[k][b]);
				// The hull is a merge loop, so its segments do the cutting, and the mesh cell
				// passed as the piece serves to pick the new cells that touch it.
				CutPolygon(t, cell, loops[l]);
			}
		for (s32 i = t.myCutPolygons.Count() - 1; i >= 0; --i)
		{
			if (i >= t.myCutPolygons.Count())
				continue;
			TVNO_EdgeTriangle* cell = t.myCutPolygons[i];
			QC_Vector2f centre;
			cell->GetCenter(centre);
			// The centre stands for the whole cut cell: if it lies in an existing cell, the two
			// would overlap and the new one goes. The break is needed because the cell is gone.
			for (s32 k = 0; k < touching.Count(); ++k)
				if (touching[k]->ContainsPoint(centre))
				{
					cell->DetachEdges();
					delete cell;
					break;
				}
		}
	}
	// 9: cut segments across the touching cells.
	locCutSegments(aContext);
	// 10: the open edges are split by the outline.
	const s32 corners = aOutline.GetPointCount();
	auto& open = aContext.myOpenEdges;
	for (s32 i = 0; i < open.Count(); ++i)
	{
		if (open[i]->LinkCount() != 1 || corners < 2)
			continue;
		for (s32 c = 0; c < corners; ++c)
		{
			// The first call splits by the outline's sides, the second by lines from corner 0.
			// With four corners the second takes 0-1, 0-2, 0-3 and 0-0, which adds the diagonal
			// 0-2. Pieces are appended to the list being walked, so they are split in their turn.
			if (TVNO_Edge* piece = open[i]->SplitBySegment(0, aOutline.GetPoint(c), aOutline.GetPoint((c + 1) % corners)))
				open.Add(piece);
			if (TVNO_Edge* piece = open[i]->SplitBySegment(0, aOutline.GetPoint(0), aOutline.GetPoint((c + 1) % corners)))
				open.Add(piece);
		}
	}
	// 11: the new cells move into the mesh, their open edges split by the corner edges and the cut segments.
	auto& news = aContext.myNewEdges;
	// Ends because locMoveCell takes the cell out of the temporary container. The edges are
	// collected here, after the cutting, so the list holds the final sides of the cells.
	while (t.myPolygons.Count() > 0)
	{
		TVNO_EdgeTriangle* cell = t.myPolygons[t.myPolygons.Count() - 1];
		locMoveCell(cell, aContainer);
		cell->CollectEdges(news);
	}
	for (s32 i = 0; i < news.Count(); ++i)
	{
		if (news[i]->LinkCount() != 1)
			continue;
		for (s32 c = 0; c < aContext.myCornerEdges.Count(); ++c)
			if (TVNO_Edge* piece = news[i]->SplitBySegment(1, aContext.myCornerEdges[c]->myPoint0, aContext.myCornerEdges[c]->myPoint1))
				news.Add(piece);
	}
	for (s32 i = 0; i < news.Count(); ++i)
	{
		TVNO_Edge* e = news[i];
		if (e->LinkCount() != 1)
			continue;
		for (s32 c = 0; c < aContext.myCutSegments.Count(); ++c)
		{
			const AddContext::CutSegment& segment = aContext.myCutSegments[c];
			// Segments of the same slope as the edge are passed over before any split is tried.
			if (!locCountsAsCrossing(e->myDirection, segment.myEnd - segment.myStart))
				continue;
			TVNO_Edge* piece = e->SplitBySegment(0, segment.myStart, segment.myEnd);
			if (!piece)
				continue;
			// A piece equal to its edge means the split divided nothing. Appended, it would meet
			// the same segment again and could make the list grow without end, so it is logged and
			// dropped.
			if (piece->myDirection != e->myDirection || piece->myPoint0 != e->myPoint0 || piece->myPoint1 != e->myPoint1)
				news.Add(piece);
			else
			{
				locReportSplitProblem(segment, piece);
				locDropPiece(piece);
			}
		}
	}
	// 12: weld the seams.
	locWeldOutline(aContext);
	t.myPolygons.SetSize(0);
}
