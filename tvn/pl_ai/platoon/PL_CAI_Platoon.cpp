/*
 * Sets up a computer player's platoon and runs its update. Create hands out a platoon only after
 * PrivInit has given it the commander data, influence map and first state that Update works with.
 * Update then follows myMissionId: without a mission the platoon bids for offered ones and runs a
 * new idle state; with one it rebuilds the enemies in view, assesses its situation, posts the
 * result as its troop request and runs its current state. The id is read again after steps that
 * can end the mission.
 */
#include "PL_CAI_Platoon.h"

#include "PL_CAI_AIFileValues.h"
#include "PL_CAI_CommanderAI_Data.h"
#include "PL_CAI_ForbiddenCircles.h"
#include "PL_CAI_GameWrapper.h"
#include "PL_CAI_InfluenceMapView.h"
#include "PL_CAI_PlatoonUnit.h"
#include "PL_CAI_PostLists.h"
#include "PL_CAI_Platoon_State.h"
#include "PL_CAI_Type.h"
#include "PL_CAI_Platoon_State_Idle.h"
#include "PL_CAI_TerrainData.h"
#include "PL_CAI_WatchGrid.h"
#include "QC_Debug.h"

#include <cmath>
#include <string>

// The caller owns the platoon returned. Null means that PrivInit failed, which happens without
// commander data; the id taken by the constructor is used up all the same.
PL_CAI_Platoon* PL_CAI_Platoon::Create(PL_CAI_CommanderAI_Data* aCommanderData, const Ice* anAIFile, PL_CAI_PostLists* someMissionPosts,
	PL_CAI_GameWrapper* aGameWrapper)
{
	PL_CAI_Platoon* platoon = new PL_CAI_Platoon(someMissionPosts, aGameWrapper);
	if (!platoon->PrivInit(aCommanderData, anAIFile))
	{
		delete platoon;
		return nullptr;
	}
	return platoon;
}

PL_CAI_Platoon::PL_CAI_Platoon(PL_CAI_PostLists* someMissionPosts, PL_CAI_GameWrapper* aGameWrapper)
	: myMissionPosts(someMissionPosts)
	, myGameWrapper(aGameWrapper)
{
	myId = ourNextPlatoonId;
	++ourNextPlatoonId;
	// The counter steps over the reserved id: the platoon made after id ourSkippedId - 1 gets
	// ourSkippedId + 1.
	if (ourNextPlatoonId == ourSkippedId)
		ourNextPlatoonId = ourSkippedId + 1;
	myMission.myMissionId = NO_MISSION;
	myEnemiesNear.reserve(10);
	myEnemiesInFireRange.reserve(10);
	myEnemiesInView.reserve(20);
	myUnitsToRelease.reserve(10);
}

PL_CAI_Platoon::~PL_CAI_Platoon() = default;

bool PL_CAI_Platoon::PrivInit(PL_CAI_CommanderAI_Data* aCommanderData, const Ice* anAIFile)
{
	if (!aCommanderData)
		return false;
	myCommanderData = aCommanderData;
	if (myGameWrapper)
		myGameWrapper->SetName(myId, (std::to_string(myId) + ":").c_str());
	myActiveFlag = true;
	myState.reset();
	myWatchGrid.reset();

	// The constants file the AI file names was read by the commander data.
	myInfluenceResolution = aCommanderData->myInfluenceMapResolution;
	myInfluenceMap = PL_CAI_InfluenceMapView::Create(myInfluenceResolution, &aCommanderData->myForbiddenCircles);
	const Ice* near = PL_CAI_FindValue(anAIFile, "NearConstants");
	const Ice* brain = PL_CAI_FindValue(anAIFile, "myBrain");
	const Ice* advanced = PL_CAI_FindValue(anAIFile, "Advanced");
	myAttackFitnessDistanceNormalisationValue = PL_CAI_FloatValue(near, "myAttackFitnessDistanceNormalisationValue");
	myDefendFitnessDistanceNormalisationValue = PL_CAI_FloatValue(near, "myDefendFitnessDistanceNormalisationValue");
	myPlatoonDeviationWillingness = PL_CAI_FloatValue(brain, "myPlatoonDeviationWillingness");
	myPlatoonEngageSucessProbability = PL_CAI_FloatValue(brain, "myPlatoonEngageSucessProbability");
	myFitnessMaxValue = PL_CAI_FloatValue(brain, "myFitnessMaxValue");
	myRallyAreaWidth = PL_CAI_FloatValue(advanced, "myRallyAreaWidth");
	myReactionTimeToEnemyMovement = PL_CAI_FloatValue(advanced, "myReactionTimeToEnemyMovement");

	myState.reset(PL_CAI_Platoon_State_Idle::Create(this, aCommanderData, myGameWrapper));
	myWatchGrid = std::make_unique<PL_CAI_WatchGrid>(this, aCommanderData, PL_CAI_TerrainData::ourInstance);
	// Update decides by this id, not by myMission.myMissionId, whether the platoon has a mission.
	myMissionId = NO_MISSION;
	myFormationColumnSpacing = 10.0f;
	myFormationRowSpacing = 10.0f;
	return true;
}

// Takes ownership of aState and deletes the state held before. A state that calls this from its
// own code is destroyed during the call and must not touch its members afterwards.
void PL_CAI_Platoon::PrivInstallState(PL_CAI_Platoon_State* aState)
{
	myState.reset(aState);
}

void PL_CAI_Platoon::PrivBecomeIdle()
{
	// The old state is destroyed before the idle one is built, so two states never act on the
	// platoon at once.
	myState.reset();
	PrivInstallState(PL_CAI_Platoon_State_Idle::Create(this, myCommanderData, myGameWrapper));
}

bool PL_CAI_Platoon::PrivRunNewIdleState()
{
	PrivBecomeIdle();
	if (myUnits.empty() || !myState)
		return true;
	return myState->ExecuteState();
}

bool PL_CAI_Platoon::Update()
{
	++myFrameCounter;
	if (myFrameCounter > 4)
		myFrameCounter = 0;
	// Each platoon's update starts from an empty first set of forbidden
	// circles. (The position map to which the watch grid is lent comes
	// with the platoons' position search.)
	ClearFrameCircles(*myInfluenceMap);
	for (PL_CAI_GameUnit* unit : myUnitsToRelease)
		PL_CAI_PlatoonUnit::Idle(*unit);

	if (myMissionId != NO_MISSION)
	{
		UpdateMissionState();
		// A mission that ended just now leads to the idle state in the same update; bidding waits
		// for the next one.
		if (myMissionId == NO_MISSION)
			return PrivRunNewIdleState();
	}
	// This setup is only logged, with the units concerned; the update goes on.
	if (!myUnits.empty() && myUnitsToCommand.empty() && myUnitsTransporters.empty())
	{
		QC_LOG("Platoon units to command not ok setup");
		for (const PL_CAI_GameUnit* unit : myUnits)
			QC_LOG("Unit id: %i, Unit type: %i", PL_CAI_PlatoonUnit::Id(*unit), PL_CAI_PlatoonUnit::TypeId(*unit));
	}
	// While there is no mission each update replaces the idle state, so nothing stored in that
	// state lasts until the next update.
	if (myMissionId == NO_MISSION)
	{
		(void)BidForMissions();
		return PrivRunNewIdleState();
	}

	PrivRebuildEnemiesInView();
	AssesSituation();
	// Asked again after the assessment, so that a mission dropped there posts no request. The post
	// comes before the check for units: a platoon that has none still reports.
	if (myMissionId != NO_MISSION && myMissionPosts)
	{
		MissionPost status(MissionPost::KEY_TROOP_REQUEST);
		status.myTroopRequest.myAnalysis = myEvaluation;
		status.myTroopRequest.myPlatoonId = myId;
		(void)myMissionPosts->Post(status);
	}
	if (myUnits.empty())
		return true;

	// Threats: not for the single-player AI, an AI that ignores threats or
	// the modes "Assault" (1) and "TugOfWar" (2). The teammates' requests
	// about the target zone come with the strategic-map requests.
	const s32 mode = myCommanderData->GetGameMode();
	if (!myCommanderData->GetSetup().mySinglePlayerFlag && mode != 1 && mode != 2)
	{
		std::vector<s32> requested;
		std::vector<PL_CAI_DangerRecord> dangers;
		AssessEnemyGroups(requested, dangers);
	}
	// Refreshed just before the state runs, so that it finds the flags of this update.
	PrivRefreshTargetSafeFlags();
	return myState ? myState->Run() : true;
}

void PL_CAI_Platoon::PrivRebuildEnemiesInView()
{
	myEnemiesInView.clear();
	for (PL_CAI_GameUnit* enemy : myCommanderData->myVisibleEnemies)
	{
		const QC_Vector3f e = PL_CAI_PlatoonUnit::Position(*enemy);
		for (const PL_CAI_GameUnit* unit : myUnits)
		{
			const PL_CAI_Type* type = PL_CAI_PlatoonUnit::Type(*unit);
			const QC_Vector3f p = PL_CAI_PlatoonUnit::Position(*unit);
			const f32 dx = e.x - p.x;
			const f32 dy = e.y - p.y;
			const f32 dz = e.z - p.z;
			// The distance is three-dimensional and must be below the view range: offsets of 30, 0
			// and 40 make 50, which a range of 50 does not see. A unit without a type sees
			// nothing. The first unit that sees the enemy ends the search, so an enemy is listed
			// once.
			if (type && std::sqrt(dx * dx + dy * dy + dz * dz) < type->myViewRange)
			{
				myEnemiesInView.push_back(enemy);
				break;
			}
		}
	}
}

void PL_CAI_Platoon::PrivRefreshTargetSafeFlags()
{
	std::vector<QC_Vector3f> targets;
	f32 radius = 0.0f;
	GetTargetPositions(myMission, targets, radius);
	// Only the first target position is tested, once for each target class. With no target every
	// flag becomes false, so false can also mean that there is nowhere to go.
	for (s32 c = 0; c < NUM_TARGET_CLASSES; ++c)
		myTargetSafeFlags[c] = !targets.empty() && !IsForbidden(c, targets.front().x, targets.front().z);
}
