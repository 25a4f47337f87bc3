// The AI's mirror of the map's victory locations and the mission's
// objectives, owned by a bot's AI root (PL_CAI_AI) in its lists.
//
// PL_CAI_Zone: a place of the map the AI plays for, one per command point
// (its perimeter points, with the fortifications built at them, are the
// zone's areas). PL_CAI_Objective: a named objective a unit can be forced
// onto; objectives come back from save games only.
//
// Both are persistent objects whose members the persistence framework saves
// and restores byte for byte under these names and sizes:
//
//   "PL_CAI_Zone"                          "PL_CAI_Objective"
//   myPosition         3 x f32 (x, y, z) 12  myObjectiveType    s32   4
//   myId               s32                4  myObjectiveName    s32   4
//   myRadius           f32                4  myWeight           f32   4
//   myTeam             s32                4  myImportance       f32   4
//   myWeight           f32                4  myTarget           s32   4
//   myIsObjectiveFlag  bool               1  myAreas            30 x area 480
//   myObjectiveName    s32                4  myNrOfAreas        s32 (0-30) 4
//   myIsCapturable     bool               1  myOrderImportance  f32   4
//   myAPsPerSecond     f32                4
//   myOrderImportance  f32                4  An objective area (16 bytes): x, y,
//   myIsHiddenFlag     bool               1  z (f32 at 0, 4, 8), radius (f32 at 12).
//
// A zone's perimeter points are no persistent member: the AI root saves them
// itself, and a restored zone starts without them. Main thread only.
#pragma once

#include "PLCO_Persistent.h"
#include "QC_Types.h"
#include "QC_Vector3.h"

#include <cstddef>
#include <vector>

class PL_CAI_Zone;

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

static_assert(sizeof(QC_Vector3f) == 12 && offsetof(QC_Vector3f, x) == 0 && offsetof(QC_Vector3f, y) == 4 && offsetof(QC_Vector3f, z) == 8,
	"a saved position is three packed floats");
static_assert(sizeof(bool) == 1 && sizeof(f32) == 4 && sizeof(s32) == 4, "saved members keep their sizes");

class PL_CAI_Zone : public PLCO_Persistent<PL_CAI_Zone>
{
public:
	static constexpr const char* ourPersistentTypeName = "PL_CAI_Zone";

	// A new zone: instance id 1 + the highest among the live zones, team 0,
	// not hidden, no areas.
	PL_CAI_Zone();
	// A zone restored from a save: the given instance id, then the saved
	// member values of that instance (while a load runs).
	explicit PL_CAI_Zone(u32 anInstanceId);
	~PL_CAI_Zone() override = default;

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
	// The zone's areas.
	std::vector<PL_CAI_PerimeterPoint> myPerimeterPoints;

private:
	void PrivRegisterMembers();
};

// One area of an objective; the AI root decides its use.
struct PL_CAI_ObjectiveArea
{
	QC_Vector3f myPosition;
	f32 myRadius;
};
static_assert(sizeof(PL_CAI_ObjectiveArea) == 16 && offsetof(PL_CAI_ObjectiveArea, myPosition) == 0 && offsetof(PL_CAI_ObjectiveArea, myRadius) == 12,
	"an objective area is four packed floats");

class PL_CAI_Objective : public PLCO_Persistent<PL_CAI_Objective>
{
public:
	static constexpr const char* ourPersistentTypeName = "PL_CAI_Objective";
	enum : s32 { MAX_AREAS = 30 };

	// The objective of that instance id, with its saved member values while
	// a load runs (0: the next free id).
	explicit PL_CAI_Objective(u32 anInstanceId = 0);
	~PL_CAI_Objective() override = default;

	s32 myObjectiveType = 0;
	// What forced objectives are matched against.
	s32 myObjectiveName = 0;
	f32 myWeight = 0.0f;
	f32 myImportance = 0.0f;
	s32 myTarget = 0;
	PL_CAI_ObjectiveArea myAreas[MAX_AREAS] = {};
	// The used entries of myAreas.
	s32 myNrOfAreas = 0;
	f32 myOrderImportance = 0.0f;
};
static_assert(sizeof(PL_CAI_Objective::myAreas) == 480, "an objective saves 480 bytes of areas");
