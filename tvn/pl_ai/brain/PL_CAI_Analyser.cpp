/*
 * Turns the counts of own, enemy and neutral victory locations into one need post per call, the
 * counts taken as floats so that the divisions give shares. Nothing is kept between calls.
 */
#include "PL_CAI_Analyser.h"

#include "PL_CAI_CommanderAI_Data.h"
#include "PL_CAI_PostLists.h"
#include "PL_CAI_Zone.h"

#include <algorithm>

PL_CAI_Analyser::PL_CAI_Analyser(std::unique_ptr<PostListsHolder> aHolder, PL_CAI_CommanderAI_Data* aData)
	: myHolder(std::move(aHolder))
	, myCommanderData(aData)
{
}

PL_CAI_Analyser::~PL_CAI_Analyser() = default;

void PL_CAI_Analyser_VL::Analyse()
{
	const f32 own = f32(myCommanderData->myOwnVictoryLocations.size());
	const f32 enemy = f32(myCommanderData->myEnemyVictoryLocations.size());
	const f32 neutral = f32(myCommanderData->myNeutralVictoryLocations.size());
	const f32 total = own + enemy + neutral;
	if (total == 0.0f)
		return;

	f32 weight = 1.0f;
	for (const PL_CAI_Objective* objective : myCommanderData->myActiveObjectives)
	{
		if (objective && objective->myObjectiveType == ourWeighingObjectiveType)
			weight = 0.7f;
	}

	MissionPost post(MissionPost::KEY_NEED);
	post.myNeed.myNeedType = PL_CAI_Need::TYPE_VICTORY_LOCATIONS;
	// With 1 own, 3 enemy and no neutral locations and weight 1, the need factor is max(0.25,
	// 0.75) + 0.5 = 1.25. As total - enemy is 1, the first branch sets desperation to 0.1,
	// although 0.75 is above 0.7 too.
	post.myNeed.myNeedFactor = (std::max(own / total, enemy / total) + 0.5f) * weight;
	if (total - enemy == 1.0f)
		post.myNeed.myDesperationFactor = 0.1f;
	else if (enemy / total > 0.7f)
		post.myNeed.myDesperationFactor = (1.0f - enemy / total) * 3.3333333f;
	else
		post.myNeed.myDesperationFactor = 1.0f;

	// Without a list 0 the need goes nowhere.
	if (myHolder && myHolder->myPostLists)
		(void)myHolder->myPostLists->Post(post);
}
