#include "PL_CAI_Zone.h"

PL_CAI_Zone::PL_CAI_Zone()
{
	PrivRegisterMembers();
}

PL_CAI_Zone::PL_CAI_Zone(u32 anInstanceId)
	: PLCO_Persistent<PL_CAI_Zone>(anInstanceId)
{
	PrivRegisterMembers();
	LoadMembers();
}

void PL_CAI_Zone::PrivRegisterMembers()
{
	AddMemoryMember("myPosition", &myPosition);
	AddMemoryMember("myId", &myId);
	AddMemoryMember("myRadius", &myRadius);
	AddMemoryMember("myTeam", &myTeam);
	AddMemoryMember("myWeight", &myWeight);
	AddMemoryMember("myIsObjectiveFlag", &myIsObjectiveFlag);
	AddMemoryMember("myObjectiveName", &myObjectiveName);
	AddMemoryMember("myIsCapturable", &myIsCapturable);
	AddMemoryMember("myAPsPerSecond", &myAPsPerSecond);
	AddMemoryMember("myOrderImportance", &myOrderImportance);
	AddMemoryMember("myIsHiddenFlag", &myIsHiddenFlag);
}

PL_CAI_Objective::PL_CAI_Objective(u32 anInstanceId)
	: PLCO_Persistent<PL_CAI_Objective>(anInstanceId)
{
	AddMemoryMember("myObjectiveType", &myObjectiveType);
	AddMemoryMember("myObjectiveName", &myObjectiveName);
	AddMemoryMember("myWeight", &myWeight);
	AddMemoryMember("myImportance", &myImportance);
	AddMemoryMember("myTarget", &myTarget);
	AddMemoryMember("myAreas", &myAreas);
	AddBoundedMemoryMember("myNrOfAreas", &myNrOfAreas, 0, MAX_AREAS);
	AddMemoryMember("myOrderImportance", &myOrderImportance);
	LoadMembers();
}
