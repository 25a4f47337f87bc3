/*
 * Runs a best-first search over navigation mesh cells and turns the result into way points. Search
 * pops the cheapest open entry, PrivRelax records a better route to each neighbour and queues it
 * through PrivInsertOpen, and PrivWriteWay follows the parent links back to the first cell. Flags,
 * parents and totals live in the cells themselves, so they must be reset before another search
 * starts.
 */
#include "TVNO_PolygonSearch.h"

#include "TVNAI_Path.h"
#include "TVNO_Edge.h"
#include "TVNO_EdgeTriangle.h"


namespace
{
	QC_Vector2f locCenter(TVNO_EdgeTriangle* aCell)
	{
		QC_Vector2f center;
		aCell->GetCenter(center);
		return center;
	}
}

float TVNAI_NavMeshSearchDef::Estimate(TVNO_EdgeTriangle* aCell)
{
	return (locCenter(aCell) - myTargetPoint).Length();
}

TVNO_PolygonSearch* TVNO_PolygonSearch::Create()
{
	TVNO_PolygonSearch* search = new TVNO_PolygonSearch();
	if (!search->myOpenList.Init(1000, 1000) || !search->myReachedCells.Init(1000, 1000))
	{
		delete search;
		ourInstance = nullptr;
		return nullptr;
	}
	search->myReferences = 1;
	ourInstance = search;
	return search;
}

// Reference counts are untouched on both sides; the caller keeps the returned pointer to put it
// back later.
TVNO_PolygonSearch* TVNO_PolygonSearch::ExchangeCurrent(TVNO_PolygonSearch* anInstance)
{
	TVNO_PolygonSearch* previous = ourInstance;
	ourInstance = anInstance;
	return previous;
}

void TVNO_PolygonSearch::Release()
{
	if (--myReferences > 0)
		return;
	// The pointer is per thread, so this clears it only for the thread that drops the last
	// reference.
	if (ourInstance == this)
		ourInstance = nullptr;
	delete this;
}

TVNO_PolygonSearch::Result TVNO_PolygonSearch::Search(TVNAI_AStarSearchDef& aDefinition, TVNO_EdgeTriangle* aFirst, TVNAI_Path& aPath)
{
	if (!aFirst)
		return RESULT_NONE;
	float firstEstimate = aDefinition.Estimate(aFirst);
	aFirst->mySearchFlags = TVNO_EdgeTriangle::SEARCH_START | TVNO_EdgeTriangle::SEARCH_REACHED;
	myReachedCells.Add(aFirst);
	PrivInsertOpen({aFirst, 0.0f, firstEstimate});
	myBestCell = aFirst;
	myBestCost = 0.0f;
	myBestEstimate = firstEstimate;

	Result result = RESULT_NONE;
	bool foundFlag = false;
	while (myOpenList.Count() > 0)
	{
		OpenEntry entry = myOpenList[myOpenList.Count() - 1];
		myOpenList.SetSize(myOpenList.Count() - 1);
		TVNO_EdgeTriangle* cell = entry.myCell;
		// A cell is queued again whenever its route improves, and its older entries stay in the
		// list. The cheapest one is popped first; the rest are dropped here.
		if (cell->mySearchFlags & TVNO_EdgeTriangle::SEARCH_EXPANDED)
			continue;
		if (aDefinition.IsGoal(cell))
		{
			PrivWriteWay(cell, aPath);
			result = RESULT_COMPLETE;
			foundFlag = true;
			break;
		}
		cell->mySearchFlags |= TVNO_EdgeTriangle::SEARCH_EXPANDED;
		for (s32 i = 0; i < cell->myEdges.Count(); ++i)
		{
			const TVNO_Edge* edge = cell->myEdges[i];
			// The cell across the edge; null where the edge has no second cell.
			TVNO_EdgeTriangle* neighbour = edge->myPolygonA == cell ? edge->myPolygonB : edge->myPolygonA;
			if (neighbour && neighbour->myIsActive && !(neighbour->mySearchFlags & TVNO_EdgeTriangle::SEARCH_EXPANDED))
				PrivRelax(aDefinition, entry, neighbour);
		}
	}
	// Without a goal, the way leads to the reached cell with the smallest estimate. If no cell
	// came nearer than the first, nothing is written.
	if (!foundFlag && myBestCell != aFirst)
	{
		PrivWriteWay(myBestCell, aPath);
		result = RESULT_PARTIAL;
	}

	// Must follow PrivWriteWay, which needs the flags and parents. A cell listed twice is simply
	// reset twice.
	for (s32 i = 0; i < myReachedCells.Count(); ++i)
	{
		myReachedCells[i]->mySearchFlags = 0;
		myReachedCells[i]->mySearchParent = nullptr;
	}
	myReachedCells.SetSize(0);
	myOpenList.SetSize(0);
	return result;
}

// Example: inserting 7 into 9, 7, 7, 4 gives index 3, behind the equal ones. The newest of equal
// entries is thus popped first, matching the parent that PrivRelax stored last.
void TVNO_PolygonSearch::PrivInsertOpen(const OpenEntry& anEntry)
{
	// The first position whose entry has a smaller total; equal totals stay before.
	s32 low = 0;
	s32 high = myOpenList.Count();
	while (low < high)
	{
		s32 middle = low + (high - low) / 2;
		if (myOpenList[middle].myEstimate < anEntry.myEstimate)
			high = middle;
		else
			low = middle + 1;
	}
	// An open list that cannot grow logs it; the entry is then not searched.
	(void)myOpenList.InsertAt(low, anEntry);
}

void TVNO_PolygonSearch::PrivRelax(TVNAI_AStarSearchDef& aDefinition, const OpenEntry& aFrom, TVNO_EdgeTriangle* aNeighbour)
{
	float cost = aFrom.myCost + (locCenter(aFrom.myCell) - locCenter(aNeighbour)).Length();
	float estimate = aDefinition.Estimate(aNeighbour);
	float total = cost + estimate;
	if ((aNeighbour->mySearchFlags & TVNO_EdgeTriangle::SEARCH_REACHED) && total > aNeighbour->mySearchCost)
		return;
	aNeighbour->mySearchFlags |= TVNO_EdgeTriangle::SEARCH_REACHED;
	// Despite its name, mySearchCost holds cost plus estimate, the value compared above.
	aNeighbour->mySearchCost = total;
	aNeighbour->mySearchParent = aFrom.myCell;
	if (estimate < myBestEstimate)
	{
		myBestCell = aNeighbour;
		myBestCost = cost;
		myBestEstimate = estimate;
	}
	myReachedCells.Add(aNeighbour);
	PrivInsertOpen({aNeighbour, cost, total});
}

// For a chain C, B, A with A first, this adds the midpoints of C-B and B-A, then A's centre.
void TVNO_PolygonSearch::PrivWriteWay(TVNO_EdgeTriangle* aFrom, TVNAI_Path& aPath) const
{
	TVNO_EdgeTriangle* cell = aFrom;
	// A parent chain is at most as long as the reached list; the bound keeps a
	// damaged chain from looping.
	for (s32 guard = 0; cell && !(cell->mySearchFlags & TVNO_EdgeTriangle::SEARCH_START) && guard <= myReachedCells.Count(); ++guard)
	{
		TVNO_EdgeTriangle* parent = cell->mySearchParent;
		for (s32 i = 0; i < cell->myEdges.Count(); ++i)
		{
			const TVNO_Edge* edge = cell->myEdges[i];
			if (edge->myPolygonA == parent || edge->myPolygonB == parent)
			{
				aPath.AddWaypoint((edge->myPoint0 + edge->myPoint1) * 0.5f);
				break;
			}
		}
		cell = parent;
	}
	if (cell)
		aPath.AddWaypoint(locCenter(cell));
}
