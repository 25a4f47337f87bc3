// The bridges of a match as the computer players weigh them. At match start
// the bot container lists the destroyable props that are bridges; when a bot
// hears that one fell or was repaired, the tracker measures how the path
// costs from the perimeter points of that bot's victory locations to both
// teams' spawn areas changed, and keeps one summary per fallen bridge that
// the commanders read. Of several bots that hear the same event only the
// first measures (the bridge's state is already the reported one for the
// others).
//
// Costs are world units of path (path layer 1) plus the straight rest to the
// spawn position; ourNoPath stands for no path. Main thread only.
#pragma once

#include "QC_Types.h"
#include "QC_Vector3.h"

#include <vector>

class PL_CAI_TerrainData;
class TVNO_NavMeshManager;

struct PL_CAI_Bridge
{
	s32 myPropId = 0;
	// 0 intact, 1 destroyed.
	s32 myState = 0;
	bool myRepairableFlag = true;
	QC_Vector3f myPosition;
};

struct PL_CAI_PPDistance
{
	s32 myPerimeterPointId = 0;
	// Per team (first, second).
	f32 myCosts[2] = {0.0f, 0.0f};
	f32 myChanges[2] = {0.0f, 0.0f};
	bool myGrewFlags[2] = {false, false};
};

struct PL_CAI_BridgeReport
{
	s32 myPropId = 0;
	// Per team: the share of perimeter points whose cost grew, the sum of
	// the growths, the number of grown costs that now mean no path.
	f32 myGrownShares[2] = {0.0f, 0.0f};
	f32 myGrowthSums[2] = {0.0f, 0.0f};
	s32 myUnreachableCounts[2] = {0, 0};
	bool myRepairableFlag = true;
};

// A perimeter point of a bot's victory locations, as measured.
struct PL_CAI_MeasuredPoint
{
	s32 myId = 0;
	QC_Vector3f myPosition;
};

class PL_CAI_BridgeTracker
{
public:
	static constexpr f32 ourNoPath = 10000000.0f;
	static constexpr f32 ourUnreachableCost = 1000000.0f;
	// The navigation layer of the measured paths.
	static constexpr s32 ourPathLayer = 1;

	// How the costs of a point list are measured (the terrain data's spawn
	// positions and the navigation mesh); a test may stand in for it.
	class Measure
	{
	public:
		virtual ~Measure() = default;
		// The path cost from aPoint to team aTeam's (0, 1) spawn area.
		virtual f32 GetCost(const QC_Vector3f& aPoint, s32 aTeam) = 0;
	};

	// Lists a bridge (prop id, position), intact and repairable.
	void AddBridge(s32 aPropId, const QC_Vector3f& aPosition);
	bool IsBridge(s32 aPropId) const { return PrivFind(aPropId) != nullptr; }

	// The first measurement: empties the reports and sets the baseline.
	// Nothing without bridges.
	void RefreshBridgeDistances(const std::vector<PL_CAI_MeasuredPoint>& somePoints, Measure& aMeasure);
	// A bot heard that the bridge is now aState (0 intact, 1 destroyed).
	void ReportBridgeState(s32 aPropId, s32 aState, const std::vector<PL_CAI_MeasuredPoint>& somePoints, Measure& aMeasure);
	// Measures the points and reports the list as after a repair or a fall.
	void ComputePPDistances(const std::vector<PL_CAI_MeasuredPoint>& somePoints, Measure& aMeasure, s32 aPropId, bool aRepairedFlag);
	void ReportPPDistanceBridgeRepaired(s32 aPropId, const std::vector<PL_CAI_PPDistance>& someDistances);
	void ReportPPDistanceBridgeDestroyed(s32 aPropId, const std::vector<PL_CAI_PPDistance>& someDistances);

	// A load: the bridge's saved state (false, logged, for a prop that is no
	// bridge or a state other than 0 and 1), and the saved distances and
	// reports, appended in saved order.
	[[nodiscard]] bool RestoreBridgeState(s32 aPropId, s32 aState);
	void RestorePPDistance(const PL_CAI_PPDistance& aDistance) { myPPDistances.push_back(aDistance); }
	void RestoreBridgeReport(const PL_CAI_BridgeReport& aReport) { myBridgeReports.push_back(aReport); }
	// The flag as the container saves it.
	bool& GetForceFlagMember() { return myForceBridgeUpdateFlag; }

	const std::vector<PL_CAI_Bridge>& GetBridges() const { return myBridges; }
	const std::vector<PL_CAI_PPDistance>& GetPPDistances() const { return myPPDistances; }
	const std::vector<PL_CAI_BridgeReport>& GetBridgeReports() const { return myBridgeReports; }
	bool IsForcingUpdate() const { return myForceBridgeUpdateFlag; }

private:
	PL_CAI_Bridge* PrivFind(s32 aPropId);
	const PL_CAI_Bridge* PrivFind(s32 aPropId) const;

	std::vector<PL_CAI_Bridge> myBridges;
	std::vector<PL_CAI_PPDistance> myPPDistances;
	std::vector<PL_CAI_BridgeReport> myBridgeReports;
	bool myForceBridgeUpdateFlag = true;
};

// The measure of a match: team j's valid spawn position for the point's
// (x, z) from the terrain data, then a path of layer 1 on the navigation
// mesh; its length plus the straight rest, else ourNoPath.
class PL_CAI_PathCostMeasure final : public PL_CAI_BridgeTracker::Measure
{
public:
	PL_CAI_PathCostMeasure(PL_CAI_TerrainData* aTerrain, const TVNO_NavMeshManager* aMesh) : myTerrain(aTerrain), myMesh(aMesh) {}
	f32 GetCost(const QC_Vector3f& aPoint, s32 aTeam) override;

private:
	PL_CAI_TerrainData* myTerrain;
	const TVNO_NavMeshManager* myMesh;
};
