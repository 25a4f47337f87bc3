/*
 * Rates a server by adding a base for players and ping, a contact part scaled by the player count,
 * and a map bonus. Score takes its weights from GetWeights.
 */
#include "TVNVORN_AutomatchScore.h"

#include "QVH_OnlineOptions.h"

TVNVORN_AutomatchScore::Weights TVNVORN_AutomatchScore::GetWeights(f32 aSlider)
{
	// Rows must stay in descending order, as the first threshold exceeded wins: exactly 0.75 falls
	// to the 0.6 row. Each row sums to 200.
	static const struct
	{
		f32 myAbove;
		Weights myWeights;
	} locRows[] = {
		{0.9f, {0, 0, 0, 200}},
		{0.75f, {0, 0, 25, 175}},
		{0.6f, {0, 25, 75, 100}},
		{0.4f, {50, 50, 50, 50}},
		{0.15f, {175, 25, 0, 0}},
	};
	for (const auto& row : locRows)
		if (aSlider > row.myAbove)
			return row.myWeights;
	return {200, 0, 0, 0};
}

s32 TVNVORN_AutomatchScore::Score(const QVH_IServerTrackerListener::ServerInfo& aServer, const Contacts& aContacts,
	const QVH_OnlineOptions* aOptions)
{
	const s32 players = aServer.myPlayerCount < 31 ? s32(aServer.myPlayerCount) : 31;
	const s64 ping = s64(aServer.myPing);
	// 20 players at ping 100 give 240 + 300 = 540; from ping 250 the second term is 0.
	s64 score = s64(players < 12 ? players : 12) * 20 + (500 - 2 * ping > 0 ? 500 - 2 * ping : 0);
	const Weights weights = GetWeights(aOptions ? aOptions->myPreferenceSlider : 0.0f);
	const s64 perPlayer = s64(aContacts.myFriends) * weights.myFriend + s64(aContacts.myClanMembers) * weights.myClanMember
		+ s64(aContacts.myAcquaintances) * weights.myAcquaintance + weights.myPerPlayer;
	score += s64(players) * perPlayer;
	bool dislikedFlag = false;
	if (aOptions)
		for (s32 index = 0; index < aOptions->myDislikedMaps.Count(); ++index)
			dislikedFlag = dislikedFlag || aOptions->myDislikedMaps[index] == aServer.myMapHash;
	if (!dislikedFlag)
		score += 200;
	// No term is negative, so only the upper bound needs clamping.
	return s32(score > 0x7FFFFFFF ? 0x7FFFFFFF : score);
}
