#include "PL_CAI_Platoon_State.h"

#include "PL_CAI_Platoon.h"

PL_CAI_Platoon_State::PL_CAI_Platoon_State(PL_CAI_GameWrapper* aGameWrapper, PL_CAI_Platoon* aPlatoon)
	: myPlatoon(aPlatoon)
	, myGameWrapper(aGameWrapper)
{
	myEnemyRecords.reserve(20);
}

bool PL_CAI_Platoon_State::Init(PL_CAI_Platoon* aPlatoon, PL_CAI_CommanderAI_Data* aCommanderData, s32 aKind)
{
	myPlatoon = aPlatoon;
	myCommanderData = aCommanderData;
	myKind = aKind;
	myIdleMark = false;
	myCurrentSubState = SUBSTATE_NOTHING;
	myPreviousSubState = SUBSTATE_NOTHING;
	myTargetSubAreaIndex = -1;
	myTargetUnit = nullptr;
	myTargetUnitId = -1;
	myReferenceValue = -1.0f;
	const PL_CAI_Mission& mission = aPlatoon->myMission;
	myZoneId = mission.myTargetType == PL_CAI_Platoon::TARGET_ZONE ? mission.myTargetId : -1;
	myAssignments.clear();
	myAssignments.reserve(10);
	myRememberedUnits.clear();
	myRememberedUnits.reserve(5);
	return true;
}

void PL_CAI_Platoon_State::ResetTarget()
{
	myTargetSubAreaIndex = -1;
	myTargetUnitId = -1;
	myTargetUnit = nullptr;
}

void PL_CAI_Platoon_State::RefreshGroupTarget()
{
	// The AI's shared group data is not kept yet: an escort keeps the
	// target position it has.
}
