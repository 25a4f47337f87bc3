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

// Reports to teammates: the platoon status posts of list 8 and the position
// reports of list 7 wait for the mission cycle's status posts; the order
// acknowledgements are sent (PL_CAI_MilitaryBrain_Reports.cpp).
void PL_CAI_MilitaryBrain::RefreshStatusPosts()
{
}
