#include "PL_CAI_Platoon.h"

#include "PL_CAI_AIFileValues.h"
#include "PL_CAI_CommanderAI_Data.h"
#include "PL_CAI_Platoon_State_Idle.h"
#include "PL_CAI_TerrainData.h"
#include "PL_CAI_WatchGrid.h"
#include "QC_Debug.h"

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
	myActiveFlag = true;
	myState.reset();
	myWatchGrid.reset();

	// The constants file the AI file names was read by the commander data.
	myInfluenceResolution = aCommanderData->myInfluenceMapResolution;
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
	myMissionId = NO_MISSION;
	myFormationColumnSpacing = 10.0f;
	myFormationRowSpacing = 10.0f;
	return true;
}

void PL_CAI_Platoon::PrivInstallState(PL_CAI_Platoon_State* aState)
{
	myState.reset(aState);
}

void PL_CAI_Platoon::PrivBecomeIdle()
{
	myState.reset();
	PrivInstallState(PL_CAI_Platoon_State_Idle::Create(this, myCommanderData, myGameWrapper));
}

void PL_CAI_Platoon::ClearMission()
{
	if (myMissionId == NO_MISSION)
		return;
	myMissionId = NO_MISSION;
}

bool PL_CAI_Platoon::Update()
{
	++myFrameCounter;
	if (myFrameCounter > 4)
		myFrameCounter = 0;
	return true;
}
