/*
 * Keeps one player's match record: its persistent members, score total, kill and death streaks,
 * message times and action point regrowth. The constructor registers the members and then loads
 * their saved values. The update methods work on the record's own fields, except the regrowth,
 * which changes the points held by the player object.
 */
#include "PLG_Player.h"

#include "PLCO_IPlayer.h"
#include "PLG_PlayerContainer.h"
#include "QC_Debug.h"

#include <cmath>

PLG_Player::PLG_Player(PLCO_IPlayer* aPlayer, s32 aValue, f32 aNow)
	: PLCO_Persistent<PLG_Player>(PrivPersistentId(aPlayer))
	, myPlayer(aPlayer)
	, myValue(aValue)
	, myLastActivityTime(aNow)
{
	myChatTimes.Init(TIMES_CAPACITY);
	myRequestTimes.Init(TIMES_CAPACITY);
	// Both groups of members are registered before LoadMembers runs, so that it finds them all.
	if (myPlayer)
		myPlayer->AddPersistentMembers(*this);
	PrivAddMatchMembers();
	LoadMembers();
}

void PLG_Player::PrivAddMatchMembers()
{
	AddMemoryMember("myCommandCounts", &myCommandCounts);
	AddMemoryMember("myActiveFlag", &myActiveFlag);
	AddMemoryMember("myRoleChosenFlag", &myRoleChosenFlag);
	AddMemoryMember("myDisconnectedFlag", &myDisconnectedFlag);
	AddMemoryMember("myMatchStartSentFlag", &myMatchStartSentFlag);
	AddMemoryMember("myJoinedTeamFlag", &myJoinedTeamFlag);
	AddMemoryMember("myKills", &myKills);
	AddMemoryMember("myTotalScore", &myTotalScore);
	AddMemoryMember("myFriendlyFirePenalty", &myFriendlyFirePenalty);
	AddMemoryMember("myCapturingScore", &myCapturingScore);
	AddMemoryMember("myUnusedScore", &myUnusedScore);
	AddMemoryMember("myRepairScore", &myRepairScore);
	AddMemoryMember("myBridgeLayingScore", &myBridgeLayingScore);
	AddMemoryMember("myUnitDamageScore", &myUnitDamageScore);
	AddMemoryMember("myTransportationScore", &myTransportationScore);
	AddMemoryMember("myFortificationScore", &myFortificationScore);
	AddMemoryMember("myLeavePending", &myLeavePending);
	// Seconds of the match (elapsed time), not a moment of the frame clock.
	AddMemoryMember("myLeaveTime", &myLeaveTime);
	AddMemoryMember("myAPRegrowthRemainder", &myAPRegrowthRemainder);
	AddMemoryMember("myStartedFlag", &myStartedFlag);
	AddMemoryMember("myMatchReadyFlag", &myMatchReadyFlag);
	AddMemoryMember("myMatchReadyPermittedFlag", &myMatchReadyPermittedFlag);
	AddMemoryMember("myForcedFlag", &myForcedFlag);
	// Members that hold a moment of the frame clock go through AddTimeMember; plain values and
	// durations go through AddMemoryMember.
	AddTimeMember("myLastActivityTime", &myLastActivityTime);
	AddMemoryMember("myChatMutedFlag", &myChatMutedFlag);
	AddTimeMember("myChatMutedUntil", &myChatMutedUntil);
	AddMemoryMember("myRequestMutedFlag", &myRequestMutedFlag);
	AddTimeMember("myRequestMutedUntil", &myRequestMutedUntil);
	AddMemoryMember("myKillStreak", &myKillStreak);
	AddMemoryMember("myDeathStreak", &myDeathStreak);
	AddMemoryMember("myRankBalanceFlag", &myRankBalanceFlag);
	AddMemoryMember("myTimePlayed", &myTimePlayed);
	AddMemoryMember("mySpawnerEnabledFlag", &mySpawnerEnabledFlag);
}

PLG_Player::~PLG_Player() = default;

u32 PLG_Player::PrivPersistentId(const PLCO_IPlayer* aPlayer)
{
	if (!aPlayer)
		return 0;
	const u32 slot = aPlayer->GetPlayerIndex();
	// Null gives 0, the script player 1 and slot n gives n + 2, so slot 0 becomes 2 and no two of
	// them share an id.
	return slot == PLG_PlayerContainer::SCRIPT_SLOT ? 1u : slot + 2u;
}

void PLG_Player::RecomputeTotalScore()
{
	// The total is not updated by itself: call this after a change to any of these values. Kills
	// and myUnusedScore do not count towards it.
	myTotalScore = static_cast<s32>(myCapturingScore + myRepairScore + myBridgeLayingScore + myUnitDamageScore +
		myTransportationScore + myFortificationScore - myFriendlyFirePenalty);
}

u32 PLG_Player::PrivCountTimes(QC_GrowingArray<f32>& someTimes, f32 aWindow, f32 aNow)
{
	if (aWindow <= 0.0f)
		return 0;
	// The times are in ascending order, so expired ones are all at the front. With a window of 10
	// and times 1 and 5, a call at 12 drops 1 (11 is past), keeps 5, adds 12 and returns 2.
	while (someTimes.Count() > 0 && aNow > someTimes[0] + aWindow)
		someTimes.RemoveFirstInOrder();
	someTimes.Add(aNow);
	return static_cast<u32>(someTimes.Count());
}

void PLG_Player::UnitKilled()
{
	++myKillStreak;
	myDeathStreak = 0;
}

void PLG_Player::UnitLost()
{
	++myDeathStreak;
	myKillStreak = 0;
}

void PLG_Player::UpdateAPRegrowth(u32 aRate, f32 aFrameTime, s32 aTeamMaxAP)
{
	if (!myPlayer)
		return;
	const u32 rate = aRate ? aRate : 1u;
	const s32 regrowth = myPlayer->GetRegrowthAP();
	// Divides rounding up: 10 points at rate 3 give (10 + 2) / 3 = 4 a second, so a small
	// remainder still regrows. Zero or less gives no gain.
	const s32 ceiling = regrowth > 0 ? static_cast<s32>((static_cast<u32>(regrowth) + rate - 1) / rate) : 0;
	const s32 perSecond = regrowth <= ceiling ? regrowth : ceiling;
	myAPRegrowthRemainder += aFrameTime;
	const f32 seconds = std::floor(myAPRegrowthRemainder);
	// Only whole seconds pay out and the fraction is kept: 0.7 plus a frame of 0.5 pays one second
	// and leaves 0.2.
	myAPRegrowthRemainder -= seconds;
	const s32 gain = perSecond * static_cast<s32>(seconds);
	if (gain < 1)
		return;
	// The limits compare signed values: a negative maximum must not pass as a
	// huge one.
	const s32 oldAP = myPlayer->GetAP();
	s32 newAP = oldAP + gain;
	if (newAP > myPlayer->GetCurrentAP())
		newAP = myPlayer->GetCurrentAP();
	newAP = aTeamMaxAP < 0 ? 0 : (newAP > aTeamMaxAP ? aTeamMaxAP : newAP);
	// The points move from the regrowth pool to the available ones, so their sum is kept. With 10
	// points, a gain of 4 and a limit of 12, delta is 2. It is negative when the player already
	// stands above a limit, and the excess then goes back to the pool.
	const s32 delta = newAP - oldAP;
	myPlayer->ChangeRegrowth(-delta);
	myPlayer->ChangeAP(delta);
}
