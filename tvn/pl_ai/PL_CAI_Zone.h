// The AI's mirror of the map's victory locations: each command point is a
// zone with its perimeter points and the fortifications built at them; and
// the mission objectives. The AI root owns them. Main thread only.
#pragma once

#include "QC_Types.h"
#include "QC_Vector3.h"

#include <vector>

struct PL_CAI_Zone;

struct PL_CAI_PerimeterPoint
{
	enum : s32 { NUM_LAYERS = 4 };

	QC_Vector3f myPosition;
	s32 myId = 0;
	f32 myRadius = 0.0f;
	s32 myOwnerTeam = 0;
	PL_CAI_Zone* myParent = nullptr;
	std::vector<s32> myFortificationIds;
	s32 myIntactFortifications = 0;
	// Ground-plane distance to the nearest and farthest other point of the
	// zone (running extremes, see PL_CAI_AI::AddPerimeterPoint).
	f32 myNearestNeighbourDistance = 2000.0f;
	f32 myFarthestNeighbourDistance = -1.0f;
	// The terrain-analysis cells around the point, per layer, twice.
	std::vector<s32> myLayerCells[NUM_LAYERS];
	std::vector<s32> myLayerCellsCopy[NUM_LAYERS];
};

struct PL_CAI_Zone
{
	QC_Vector3f myPosition;
	s32 myId = 0;
	f32 myRadius = 0.0f;
	s32 myTeam = 0;
	f32 myWeight = 0.0f;
	bool myIsObjectiveFlag = false;
	s32 myObjectiveName = 0;
	bool myIsCapturable = false;
	f32 myAPsPerSecond = 0.0f;
	f32 myOrderImportance = 0.0f;
	bool myIsHiddenFlag = false;
	std::vector<PL_CAI_PerimeterPoint> myPerimeterPoints;
};

struct PL_CAI_Objective
{
	s32 myObjectiveId = 0;
	s32 myObjectiveType = 0;
};
