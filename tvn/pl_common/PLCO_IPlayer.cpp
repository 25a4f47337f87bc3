/*
 * Keeps one player's AP and honors as members, while the player's team, spectator state and list
 * live in a record of the shared player table. AP is split into a pool and a regrowth part;
 * myCurrentAP caches their sum, capped at the team's maximum from the game setup. Some of the
 * changing methods refresh that cache through PrivRecompute and others leave or set it directly,
 * so check which kind you call before reading it.
 */
#include "PLCO_IPlayer.h"

#include "PLCO_PersistentBase.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLCO_TeamPair.h"
#include "QC_Debug.h"
#include "TVNO_GameSetup.h"

#include <algorithm>

PLCO_IPlayer::PLCO_IPlayer(PLCO_PlayerInfoTable& aPlayerTable, u8 aPlayerIndex, const PLCO_TeamPair& aPlayingTeams,
	f32 aMaxHonors)
	: myCurrentAP(0)
	, myPlayerTable(aPlayerTable)
	, myPlayerIndex(aPlayerIndex)
	, myAPPool(0)
	, myHonors(0.0f)
	, myMaxHonors(aMaxHonors)
	, myRegrowthAP(0)
	, myAPPenalty(0)
	, myPlayingTeams(aPlayingTeams)
{
}

PLCO_IPlayer::~PLCO_IPlayer() = default;

// Looks the record up anew on every call instead of keeping a pointer; callers here treat null as
// "no record" and answer false or 0.
PLCO_PlayerInfo* PLCO_IPlayer::GetPlayerInfo() const
{
	return myPlayerTable.GetPlayer(myPlayerIndex);
}

bool PLCO_IPlayer::IsSpectator()
{
	const PLCO_PlayerInfo* record = GetPlayerInfo();
	return record && record->mySpectatorFlag != 0;
}

bool PLCO_IPlayer::SetSpectator(bool aSpectatorFlag)
{
	PLCO_PlayerInfo* record = GetPlayerInfo();
	if (!record)
		return false;
	record->mySpectatorFlag = aSpectatorFlag ? 1 : 0;
	return true;
}

bool PLCO_IPlayer::SetSpectatorMode(s32 aMode)
{
	PLCO_PlayerInfo* record = GetPlayerInfo();
	if (!record)
		return false;
	record->mySpectatorMode = aMode;
	return true;
}

s32 PLCO_IPlayer::GetSpectatorMode()
{
	const PLCO_PlayerInfo* record = GetPlayerInfo();
	return record ? record->mySpectatorMode : 0;
}

// Turns the record's team id into the setup's slot 0 or 1. Without a record, a setup or a playing
// team the answer is 0, and PrivRecompute then caps myCurrentAP at 0.
s32 PLCO_IPlayer::GetTeamMaxAP() const
{
	const PLCO_PlayerInfo* record = GetPlayerInfo();
	const TVNO_GameSetup* setup = myPlayerTable.myGameSetup;
	if (!record || !setup)
		return 0;
	if (record->myTeam == myPlayingTeams.myFirstTeam)
		return setup->GetTeamMaxAP(0);
	if (record->myTeam == myPlayingTeams.mySecondTeam)
		return setup->GetTeamMaxAP(1);
	return 0;
}

void PLCO_IPlayer::PrivRecompute()
{
	myCurrentAP = std::min(myAPPool + myRegrowthAP, GetTeamMaxAP());
}

// Takes anAmount from the pool and the regrowth in proportion to their sizes
// (shares in single precision, parts truncated), then puts the rounding
// remainder where it fits so that the two parts add up to anAmount.
void PLCO_IPlayer::PrivDeductAP(s32 anAmount)
{
	const s32 pool = myAPPool;
	const s32 regrowth = myRegrowthAP;
	const s32 sum = regrowth + pool;
	f32 poolShare = 0.0f;
	f32 regrowthShare = 1.0f;
	// With nothing in either part the default shares stand, which charges the whole amount to the
	// regrowth and avoids dividing by zero.
	if (sum > 0)
	{
		poolShare = static_cast<f32>(pool) / static_cast<f32>(sum);
		regrowthShare = static_cast<f32>(regrowth) / static_cast<f32>(sum);
	}
	s32 fromPool = static_cast<s32>(poolShare * static_cast<f32>(anAmount));
	s32 fromRegrowth = static_cast<s32>(regrowthShare * static_cast<f32>(anAmount));
	if (static_cast<u32>(fromPool) > static_cast<u32>(pool))
	{
		fromPool = pool;
		fromRegrowth = anAmount - pool;
	}
	else if (anAmount - fromRegrowth > fromPool)
	{
		// Pool 10, regrowth 5, amount 7: the truncated parts are 4 and 2, one short, so the pool
		// part becomes 7 - 2 = 5. When the pool has no room for that, the regrowth takes the rest.
		if (anAmount - fromRegrowth < pool)
			fromPool = anAmount - fromRegrowth;
		else
			fromRegrowth = anAmount - fromPool;
	}
	myAPPool -= fromPool;
	myRegrowthAP -= fromRegrowth;
	PrivRecompute();
}

bool PLCO_IPlayer::ChangeAP(s32 anAmount)
{
	myAPPool += anAmount;
	PrivRecompute();
	return true;
}

bool PLCO_IPlayer::ChangeHonors(f32 aDelta)
{
	myHonors += aDelta;
	// A negative myMaxHonors means no upper limit.
	if (myMaxHonors >= 0.0f && myHonors > myMaxHonors)
		myHonors = myMaxHonors;
	if (myHonors < 0.0f)
	{
		QC_LOG("PLCO_IPlayer::ChangeHonors() : Negative honors encountered! Honors = %f, aDelta = %f", myHonors, aDelta);
		myHonors = 0.0f;
	}
	return true;
}

void PLCO_IPlayer::AddPersistentMembers(PLCO_PersistentBase& anOwner)
{
	anOwner.AddMemoryMember("myPlayer.myAP", &myAPPool);
	anOwner.AddMemoryMember("myPlayer.myRegrowthAP", &myRegrowthAP);
	anOwner.AddMemoryMember("myPlayer.myCurrentMaxAP", &myCurrentAP);
	anOwner.AddMemoryMember("myPlayer.myHonors", &myHonors);
	anOwner.AddMemoryMember("myPlayer.myMaxHonors", &myMaxHonors);
}

// Leaves myCurrentAP as it was until something recomputes it; AddApRegrowth refreshes it at once.
bool PLCO_IPlayer::ChangeRegrowth(s32 anAmount)
{
	myRegrowthAP += anAmount;
	return true;
}

bool PLCO_IPlayer::AddApRegrowth(s32 anAmount)
{
	myRegrowthAP += anAmount;
	PrivRecompute();
	return true;
}

bool PLCO_IPlayer::SetAP(s32 anAmount, s32 aRegrowth, f32 aHonors)
{
	myAPPool = anAmount;
	myRegrowthAP = aRegrowth;
	// The stored penalty comes off the fresh values, but not when they are zero with no positive
	// regrowth.
	if (anAmount != 0 || aRegrowth > 0)
		PrivDeductAP(myAPPenalty);
	PrivRecompute();
	if (aHonors >= 0.0f)
		myHonors = aHonors;
	return true;
}

// The pool stays and the regrowth absorbs the change: pool 30 and maximum 100 give regrowth 70.
// The team's cap is not applied here.
bool PLCO_IPlayer::SetMaxAP(s32 aMaxAP)
{
	myCurrentAP = aMaxAP;
	myRegrowthAP = aMaxAP - myAPPool;
	return true;
}

// Moves points between the parts so that they still add up to myCurrentAP.
bool PLCO_IPlayer::SetCurrentAP(s32 anAmount)
{
	myAPPool = anAmount;
	myRegrowthAP = myCurrentAP - anAmount;
	return true;
}

bool PLCO_IPlayer::SetAPPenalty(s32 aPenalty, bool anApplyFlag)
{
	if (anApplyFlag)
	{
		// Only the change is charged: from 4 to 10 deducts 6 from both parts, from 10 to 4 gives 6
		// back to the regrowth alone.
		const s32 difference = aPenalty - myAPPenalty;
		if (difference < 0)
			myRegrowthAP -= difference;
		else if (difference > 0)
			PrivDeductAP(difference);
	}
	myAPPenalty = aPenalty;
	return true;
}

bool PLCO_IPlayer::AddToPlayerList(u32 aValue)
{
	PLCO_PlayerInfo* record = GetPlayerInfo();
	if (!record)
		return false;
	record->myPlayerList.push_back(aValue);
	return true;
}

bool PLCO_IPlayer::RemoveFromPlayerList(u32 aValue)
{
	PLCO_PlayerInfo* record = GetPlayerInfo();
	if (!record)
		return false;
	record->RemoveFromPlayerList(aValue);
	return true;
}

bool PLCO_IPlayer::IsTeam(s32 aTeam) const
{
	const PLCO_PlayerInfo* record = GetPlayerInfo();
	return record && record->myTeam == aTeam;
}

// A null player counts as the same team, a missing record on either side does not.
bool PLCO_IPlayer::IsOnSameTeam(const PLCO_IPlayer* anOther) const
{
	if (!anOther)
		return true;
	const PLCO_PlayerInfo* own = GetPlayerInfo();
	const PLCO_PlayerInfo* other = anOther->GetPlayerInfo();
	return own && other && own->myTeam == other->myTeam;
}

// Uses the uncapped parts, so it goes negative when they exceed the maximum: 100 - 30 - 80 = -10.
s32 PLCO_IPlayer::GetAPRoom() const
{
	return GetTeamMaxAP() - myRegrowthAP - myAPPool;
}

bool PLCO_IPlayer::CanSeeTeam(const PLCO_PlayerInfo& aRecord, s32 aTeam)
{
	if (!aRecord.mySpectatorFlag)
		return aTeam == aRecord.myTeam;
	// The mode matters only for spectators: 2 sees every team, 1 the record's own, any other value
	// none.
	switch (aRecord.mySpectatorMode)
	{
	case 2:
		return true;
	case 1:
		return aTeam == aRecord.myTeam;
	default:
		return false;
	}
}
