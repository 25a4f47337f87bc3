/*
 * Measures how the fall or repair of a bridge changes the path costs from perimeter points to both
 * teams' spawn areas. A baseline has to come first, set by a refresh or by the first report that
 * arrives while the force flag is still set. After that, a new bridge state leads through one
 * measurement to a stored report (fall) or to the removal of one (repair). The fresh costs then
 * become the list that the next fall is compared with.
 */
#include "PL_CAI_BridgeTracker.h"

#include "PL_CAI_TerrainData.h"
#include "QC_Debug.h"
#include "TVNAI_Path.h"
#include "TVNO_NavMeshManager.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{
	// The spawn positions are asked for the AI path type of ground vehicles,
	// whose navigation layer the paths use.
	constexpr s32 locSpawnPathType = 0;
}

void PL_CAI_BridgeTracker::AddBridge(s32 aPropId, const QC_Vector3f& aPosition)
{
	PL_CAI_Bridge bridge;
	bridge.myPropId = aPropId;
	bridge.myPosition = aPosition;
	myBridges.push_back(bridge);
}

PL_CAI_Bridge* PL_CAI_BridgeTracker::PrivFind(s32 aPropId)
{
	const auto found = std::find_if(myBridges.begin(), myBridges.end(), [aPropId](const PL_CAI_Bridge& aBridge) { return aBridge.myPropId == aPropId; });
	return found != myBridges.end() ? &*found : nullptr;
}

const PL_CAI_Bridge* PL_CAI_BridgeTracker::PrivFind(s32 aPropId) const
{
	return const_cast<PL_CAI_BridgeTracker*>(this)->PrivFind(aPropId);
}

bool PL_CAI_BridgeTracker::RestoreBridgeState(s32 aPropId, s32 aState)
{
	PL_CAI_Bridge* bridge = PrivFind(aPropId);
	if (!bridge || (aState != 0 && aState != 1))
	{
		QC_ERROR("PL_AIPlayerContainer::CreateDynamicMember(): the saved bridge %d in state %d is none of the match's", aPropId, aState);
		return false;
	}
	bridge->myState = aState;
	return true;
}

void PL_CAI_BridgeTracker::RefreshBridgeDistances(const std::vector<PL_CAI_MeasuredPoint>& somePoints, Measure& aMeasure)
{
	if (myBridges.empty())
		return;
	myBridgeReports.clear();
	myForceBridgeUpdateFlag = true;
	// The repaired path serves as the baseline, since it stores plain costs without comparing
	// them. The flag held around the call keeps the missing report from being logged: the reports
	// were just emptied, so no prop id can match.
	ComputePPDistances(somePoints, aMeasure, myBridges.front().myPropId, true);
	myForceBridgeUpdateFlag = false;
}

void PL_CAI_BridgeTracker::ReportBridgeState(s32 aPropId, s32 aState, const std::vector<PL_CAI_MeasuredPoint>& somePoints, Measure& aMeasure)
{
	if (myForceBridgeUpdateFlag)
	{
		ComputePPDistances(somePoints, aMeasure, aPropId, true);
		// Cleared only after the measurement, because ReportPPDistanceBridgeRepaired reads it.
		myForceBridgeUpdateFlag = false;
		return;
	}
	PL_CAI_Bridge* bridge = PrivFind(aPropId);
	// Of the bots that hear one event only the first finds the state new.
	if (!bridge || bridge->myState == aState)
		return;
	ComputePPDistances(somePoints, aMeasure, aPropId, aState == 0);
	bridge->myState = aState;
}

void PL_CAI_BridgeTracker::ComputePPDistances(const std::vector<PL_CAI_MeasuredPoint>& somePoints, Measure& aMeasure, s32 aPropId, bool aRepairedFlag)
{
	std::vector<PL_CAI_PPDistance> distances;
	distances.reserve(somePoints.size());
	for (const PL_CAI_MeasuredPoint& point : somePoints)
	{
		PL_CAI_PPDistance distance;
		distance.myPerimeterPointId = point.myId;
		for (s32 team = 0; team < 2; ++team)
			distance.myCosts[team] = aMeasure.GetCost(point.myPosition, team);
		distances.push_back(distance);
	}
	if (aRepairedFlag)
		ReportPPDistanceBridgeRepaired(aPropId, distances);
	else
		ReportPPDistanceBridgeDestroyed(aPropId, distances);
}

void PL_CAI_BridgeTracker::ReportPPDistanceBridgeRepaired(s32 aPropId, const std::vector<PL_CAI_PPDistance>& someDistances)
{
	// The last report fills the gap, so the order of the reports changes: removing A from A, B, C
	// leaves C, B.
	const auto found = std::find_if(myBridgeReports.begin(), myBridgeReports.end(), [aPropId](const PL_CAI_BridgeReport& aReport) { return aReport.myPropId == aPropId; });
	if (found != myBridgeReports.end())
	{
		*found = myBridgeReports.back();
		myBridgeReports.pop_back();
	}
	else if (!myForceBridgeUpdateFlag)
		QC_LOG("Bridge not found - probably b/c bots added in game - then it is a valid case");
	myPPDistances.clear();
	for (const PL_CAI_PPDistance& distance : someDistances)
	{
		PL_CAI_PPDistance entry;
		entry.myPerimeterPointId = distance.myPerimeterPointId;
		entry.myCosts[0] = distance.myCosts[0];
		entry.myCosts[1] = distance.myCosts[1];
		myPPDistances.push_back(entry);
	}
}

void PL_CAI_BridgeTracker::ReportPPDistanceBridgeDestroyed(s32 aPropId, const std::vector<PL_CAI_PPDistance>& someDistances)
{
	// Without points there is nothing to compare, and the shares below would divide by zero. The
	// old costs go too, and no report is added.
	if (someDistances.empty())
	{
		myPPDistances.clear();
		return;
	}
	std::vector<PL_CAI_PPDistance> entries;
	entries.reserve(someDistances.size());
	for (const PL_CAI_PPDistance& distance : someDistances)
	{
		PL_CAI_PPDistance entry;
		entry.myPerimeterPointId = distance.myPerimeterPointId;
		entry.myCosts[0] = distance.myCosts[0];
		entry.myCosts[1] = distance.myCosts[1];
		const auto old = std::find_if(myPPDistances.begin(), myPPDistances.end(),
			[&distance](const PL_CAI_PPDistance& anOld) { return anOld.myPerimeterPointId == distance.myPerimeterPointId; });
		// A point that the old list lacks keeps change 0 and no growth, yet still counts in the
		// divisor of the share.
		if (old != myPPDistances.end())
		{
			for (s32 team = 0; team < 2; ++team)
			{
				entry.myChanges[team] = entry.myCosts[team] - old->myCosts[team];
				entry.myGrewFlags[team] = old->myCosts[team] < entry.myCosts[team];
			}
		}
		entries.push_back(entry);
	}
	PL_CAI_BridgeReport report;
	report.myPropId = aPropId;
	for (s32 team = 0; team < 2; ++team)
	{
		s32 grown = 0;
		for (const PL_CAI_PPDistance& entry : entries)
		{
			if (!entry.myGrewFlags[team])
				continue;
			// Only growth is summed; a cost that fell is not set against it. Old costs 500, 800,
			// 600, 900 and new costs 700, 800, 550, 10000000 give two grown of four: share 0.5,
			// sum 200 + 9999100 = 9999300, one unreachable. A point that had no path before either
			// has not grown and is not counted.
			++grown;
			report.myGrowthSums[team] += entry.myChanges[team];
			if (entry.myCosts[team] > ourUnreachableCost)
				++report.myUnreachableCounts[team];
		}
		report.myGrownShares[team] = f32(grown) / f32(entries.size());
	}
	const PL_CAI_Bridge* bridge = PrivFind(aPropId);
	report.myRepairableFlag = bridge ? bridge->myRepairableFlag : true;
	myBridgeReports.push_back(report);
	// Replaced last, since the loop above needs the old costs. The next fall is thus measured
	// against this one, not against the start of the match.
	myPPDistances = std::move(entries);
}

f32 PL_CAI_PathCostMeasure::GetCost(const QC_Vector3f& aPoint, s32 aTeam)
{
	QC_Vector3f spawn;
	if (!myTerrain || !myMesh || !myTerrain->GetValidSpawnPosition(-1, aTeam, spawn, locSpawnPathType, aPoint.x, aPoint.z))
		return PL_CAI_BridgeTracker::ourNoPath;
	const std::unique_ptr<TVNAI_Path> path(myMesh->FindPath(aPoint, spawn, PL_CAI_BridgeTracker::ourPathLayer));
	if (!path || path->GetWaypointCount() == 0)
		return PL_CAI_BridgeTracker::ourNoPath;
	// Waypoints are flat: their y is the world's z. A path that ends at (100, 200) for a spawn at
	// (103, 204) adds a rest of 5 to its length.
	const QC_Vector2f& last = path->GetWaypointFromEnd(0);
	const f32 dx = spawn.x - last.x;
	const f32 dz = spawn.z - last.y;
	return path->GetLength() + std::sqrt(dx * dx + dz * dz);
}
