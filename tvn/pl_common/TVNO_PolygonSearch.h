// The A* search over the navigation mesh's cells: from a first cell towards a
// target that a search definition describes, through the edges that two
// cells share, skipping inactive cells. The bookkeeping lives in the cells'
// own search members (flags, parent, cost); the search resets them on every
// cell it touched before it returns. The way points written into the path
// are the midpoints of the edges crossed, from the cell found back to the
// first cell, then the first cell's centre: the navigation mesh starts at
// the goal's cell with the start's cell as target, so they come out in order
// from the start towards the goal.
//
// One context per thread (Create / Release, reached through GetInstance);
// one search at a time, on the thread that owns the mesh.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"
#include "QC_Vector2f.h"

class TVNAI_Path;
class TVNO_EdgeTriangle;

class TVNAI_AStarSearchDef
{
public:
	virtual ~TVNAI_AStarSearchDef() = default;
	virtual bool IsGoal(TVNO_EdgeTriangle* aCell) = 0;
	virtual float Estimate(TVNO_EdgeTriangle* aCell) = 0;
};

// The navigation mesh's target: one cell, and a point to estimate towards.
class TVNAI_NavMeshSearchDef : public TVNAI_AStarSearchDef
{
public:
	TVNAI_NavMeshSearchDef(const QC_Vector2f& aTargetPoint, TVNO_EdgeTriangle* aTargetCell)
		: myTargetPoint(aTargetPoint)
		, myTargetCell(aTargetCell)
	{
	}
	bool IsGoal(TVNO_EdgeTriangle* aCell) override { return aCell == myTargetCell; }
	// Ground-plane distance from the cell's centre to the target point.
	float Estimate(TVNO_EdgeTriangle* aCell) override;

	QC_Vector2f myTargetPoint;
	TVNO_EdgeTriangle* myTargetCell;
};

class TVNO_PolygonSearch
{
public:
	enum Result : s32
	{
		RESULT_COMPLETE = 0,
		RESULT_PARTIAL = 1,
		RESULT_NONE = 2,
	};

	// A new context, made the process-wide one with one reference; null (and
	// no process-wide context) when its lists cannot be made.
	[[nodiscard]] static TVNO_PolygonSearch* Create();
	// Drops a reference; the last one frees the context and clears the pointer.
	void Release();
	static TVNO_PolygonSearch* GetInstance() { return ourInstance; }
	// Makes anInstance the calling thread's context (a match's, installed
	// where it runs); the previous one.
	static TVNO_PolygonSearch* ExchangeCurrent(TVNO_PolygonSearch* anInstance);
	void AddReference() { ++myReferences; }

	// Searches from aFirst towards the definition's goal. Way points are
	// appended to aPath for RESULT_COMPLETE and RESULT_PARTIAL only.
	[[nodiscard]] Result Search(TVNAI_AStarSearchDef& aDefinition, TVNO_EdgeTriangle* aFirst, TVNAI_Path& aPath);

private:
	struct OpenEntry
	{
		TVNO_EdgeTriangle* myCell;
		float myCost;
		float myEstimate;
	};

	TVNO_PolygonSearch() = default;
	~TVNO_PolygonSearch() = default;
	void PrivInsertOpen(const OpenEntry& anEntry);
	void PrivRelax(TVNAI_AStarSearchDef& aDefinition, const OpenEntry& aFrom, TVNO_EdgeTriangle* aNeighbour);
	void PrivWriteWay(TVNO_EdgeTriangle* aFrom, TVNAI_Path& aPath) const;

	// The calling thread's: a match keeps its own among its services, which
	// the thread it runs on installs.
	static inline thread_local TVNO_PolygonSearch* ourInstance = nullptr;

	// Sorted by estimated total, largest first: the best entry is the last.
	QC_GrowingArray<OpenEntry> myOpenList;
	QC_GrowingArray<TVNO_EdgeTriangle*> myReachedCells;
	TVNO_EdgeTriangle* myBestCell = nullptr;
	float myBestCost = 0.0f;
	float myBestEstimate = 0.0f;
	s32 myReferences = 0;
};
