// The brain's steps whose work is not built yet, each in its least form: the
// brain's update calls them in their place, and they do nothing more than
// keep the post lists they consume from piling up. Each moves to the files
// of its own work when that is built.
#include "PL_CAI_MilitaryBrain.h"

#include "PL_CAI_PostLists.h"

// Mission cycle: the needs of list 0 are read into myNeeds (the analysers
// post them anew each step) and lists 0 and 1 emptied; no missions are
// generated or assigned.
void PL_CAI_MilitaryBrain::UpdateMissions()
{
	myNeeds.clear();
	if (!myMissionPosts)
		return;
	if (const PL_CAI_PostList* needs = myMissionPosts->FindList(MissionPost::KEY_NEED))
		myNeeds.assign(needs->myPosts.begin(), needs->myPosts.end());
	myMissionPosts->Clear(MissionPost::KEY_NEED);
	myMissionPosts->Clear(MissionPost::KEY_OFFERED_MISSION);
}

// Mission release: the assigned mission is forgotten; platoons hold no
// missions while the mission cycle is not built.
void PL_CAI_MilitaryBrain::ReleaseMission(s32 aMissionId, bool /*aNotifyFlag*/)
{
	if (aMissionId == -1)
		return;
	for (size_t i = 0; i < myAssignedMissions.size(); ++i)
	{
		if (myAssignedMissions[i].myMissionId == aMissionId)
		{
			myAssignedMissions[i] = myAssignedMissions.back();
			myAssignedMissions.pop_back();
			return;
		}
	}
}

// Mission release with notification (mission cycle).
void PL_CAI_MilitaryBrain::ReleaseMissionNotify(s32 aMissionId)
{
	ReleaseMission(aMissionId, true);
}

// Tactical aid and help requests: no barrage, no help asked.
void PL_CAI_MilitaryBrain::UpdateTacticalAid()
{
}

// Tactical aid: no barrage considered.
bool PL_CAI_MilitaryBrain::ConsiderTacticalAid(s32 /*aPlatoonId*/, bool /*aForcedFlag*/)
{
	return false;
}

// Tactical aid: the unit-targeted weapon is not used.
bool PL_CAI_MilitaryBrain::UseUnitTargetedTacticalAid(s32 /*aPlatoonId*/)
{
	return false;
}

// Tactical aid: no support for the platoon.
void PL_CAI_MilitaryBrain::SupportPlatoonWithTacticalAid(s32 /*aPlatoonId*/, s32 /*aVictoryLocationId*/, bool& aFiredFlag)
{
	aFiredFlag = false;
}

// Tactical aid: no teammates' tactical-aid orders collected.
void PL_CAI_MilitaryBrain::CollectTacticalAidOrders(std::vector<f32>& /*somePositions*/, std::vector<s32>& /*someOrderIds*/)
{
}

// Tactical aid: no order acknowledged.
void PL_CAI_MilitaryBrain::AcknowledgeTacticalAidOrder(s32 /*anOrderId*/)
{
}

// Tactical aid: no teammate bots' requests collected.
void PL_CAI_MilitaryBrain::CollectTeammateTacticalAidRequests(std::vector<s32>& /*someVictoryLocationIds*/)
{
}

// Help requests: no threats collected.
void PL_CAI_MilitaryBrain::CollectThreatsToPlatoon(s32 /*aPlatoonId*/, std::vector<PL_CAI_GameUnit*>& /*someUnits*/)
{
}

// Help requests: no fire support asked (reports no threat found).
bool PL_CAI_MilitaryBrain::PostFireSupportRequest(s32 /*aPlatoonId*/)
{
	return true;
}

// Help requests: no air support asked.
void PL_CAI_MilitaryBrain::RequestAirSupport(s32 /*aPlatoonId*/, f32 /*aRequestTime*/)
{
}

// Help requests: no backup asked.
void PL_CAI_MilitaryBrain::RequestBackup(s32 /*aPlatoonId*/)
{
}

// Troop requests and reinforcements: the initial purchase is not set up.
void PL_CAI_MilitaryBrain::SetUpInitialPurchase()
{
}

// Troop requests and reinforcements: nothing bought while deploying.
void PL_CAI_MilitaryBrain::ContinueInitialPurchase()
{
}

// Troop requests and reinforcements: list 4 emptied, nothing bought and no
// new unit handed out.
void PL_CAI_MilitaryBrain::HandleTroopRequests()
{
	myResourceRequests.clear();
	if (myMissionPosts)
		myMissionPosts->Clear(MissionPost::KEY_TROOP_REQUEST);
}

// Troop requests: no request is rejected.
bool PL_CAI_MilitaryBrain::IsRequestRejected(s32 /*aMissionId*/)
{
	return false;
}

// Troop requests and reinforcements: no drop placed.
void PL_CAI_MilitaryBrain::DropReinforcements()
{
}

// Troop requests and reinforcements: no deployment zone found.
PL_CAI_Zone* PL_CAI_MilitaryBrain::FindDeploymentZone(s32 /*aTeamIndex*/)
{
	return nullptr;
}

// Reports to teammates: the platoon status posts of list 8 and the position
// reports of list 7 wait for the mission cycle's status posts; the order
// acknowledgements are sent (PL_CAI_MilitaryBrain_Reports.cpp).
void PL_CAI_MilitaryBrain::RefreshStatusPosts()
{
}
