/*
 * Keeps one player's match record: its saved values, scores, streaks, AP growth, flood times and
 * the spawners that deliver its drops. The constructor derives one persistent id from the player's
 * slot and gives it to the record, the support weapons and the default spawner, registers the
 * values to save and loads last. Script spawners are owned pointers that UpdateSpawnerQueue
 * deletes once they have delivered, while the default spawner is a member and stays. The lists of
 * varying length go out through PersistDynamicMembers and come back through CreateDynamicMember.
 */
#include "PLG_Player.h"

#include "PLCO_IPlayer.h"
#include "PLCO_PersistenceStream.h"
#include "PLCO_PersistentDynamicMember.h"
#include "PLG_PlayerContainer.h"
#include "PLCO_PlayerInfo.h"
#include "QC_Debug.h"
#include "QI_Time.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

u32 PLG_Player::ourNextScriptGeneration = 0;

// Members are initialised in the order the header declares them, so the support weapons and the
// default spawner receive this before mySpawners and the time lists exist.
PLG_Player::PLG_Player(PLCO_IPlayer* aPlayer, s32 aValue, f32 aNow, const PLCO_UnitTypeSet* aUnitTypes)
	: PLCO_Persistent<PLG_Player>(PrivPersistentId(aPlayer))
	, myPlayer(aPlayer)
	, mySupport(PrivPersistentId(aPlayer), this)
	, myValue(aValue)
	, myDefaultSpawner(PrivPersistentId(aPlayer), this, aUnitTypes, false, -1, true, false)
	, myLastActivityTime(aNow)
	, myUnitTypes(aUnitTypes)
	, myScriptGeneration(++ourNextScriptGeneration)
{
	// The three lists need their storage before the load at the end, because CreateDynamicMember
	// fills them again.
	mySpawners.Init(4, 4);
	myDefaultSpawner.Init();
	myChatTimes.Init(TIMES_CAPACITY);
	myRequestTimes.Init(TIMES_CAPACITY);
	// Registration has to be complete before LoadMembers. The player's own values go first, then
	// the record's; without a player only the latter are kept.
	if (myPlayer)
		myPlayer->AddPersistentMembers(*this);
	PrivAddMatchMembers();
	LoadMembers();
}

// Moments of the frame clock go through AddTimeMember, plain values through AddMemoryMember. A
// field not listed here, such as myValue or the camera, keeps its constructor value after a load.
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
	AddMemoryMember("myZoneLostFlag", &myZoneLostFlag);
	AddMemoryMember("myStartingUnitsRequestedFlag", &myStartingUnitsRequestedFlag);
	AddMemoryMember("myStartingUnitsDeployedFlag", &myStartingUnitsDeployedFlag);
	AddMemoryMember("myAdminPasswordFailures", &myAdminPasswordFailures);
}

PLG_Player::~PLG_Player()
{
	mySpawners.DeleteAll();
}

// Slot 0 gives 2 and slot 15 gives 17, just below FIRST_SCRIPT_SPAWNER_ID. The script player takes
// 1, and 0 stands for no player.
u32 PLG_Player::PrivPersistentId(const PLCO_IPlayer* aPlayer)
{
	if (!aPlayer)
		return 0;
	const u32 slot = aPlayer->GetPlayerIndex();
	return slot == PLG_PlayerContainer::SCRIPT_SLOT ? 1u : slot + 2u;
}

// The sum is truncated once, not per category: 10.6 + 5.7 - 2.0 = 14.3 gives 14, where separate
// truncation would give 13. myUnusedScore is left out. Whoever changes a category has to call this
// afterwards.
void PLG_Player::RecomputeTotalScore()
{
	myTotalScore = static_cast<s32>(myCapturingScore + myRepairScore + myBridgeLayingScore + myUnitDamageScore +
		myTransportationScore + myFortificationScore - myFriendlyFirePenalty);
}

// Relies on the times being in ascending order, so that expired ones are all at the front. With a
// window of 5 and times 1, 3 and 7, a call at 8 drops 1, keeps 3 (8 is not above 3 + 5), adds 8
// and returns 3.
u32 PLG_Player::PrivCountTimes(QC_GrowingArray<f32>& someTimes, f32 aWindow, f32 aNow)
{
	if (aWindow <= 0.0f)
		return 0;
	while (someTimes.Count() > 0 && aNow > someTimes[0] + aWindow)
		someTimes.RemoveFirstInOrder();
	someTimes.Add(aNow);
	return static_cast<u32>(someTimes.Count());
}

void PLG_Player::UnitKilled(TVNO_StatsManager::Stats* someStats)
{
	++myKillStreak;
	myDeathStreak = 0;
	if (!someStats)
		return;
	// The streak was raised above, so the maximum includes this kill.
	someStats->RaiseMaxKillStreak(static_cast<s32>(myKillStreak));
	someStats->AddUnitsKilled();
}

void PLG_Player::UnitLost(TVNO_StatsManager::Stats* someStats)
{
	++myDeathStreak;
	myKillStreak = 0;
	if (!someStats)
		return;
	someStats->RaiseMaxDeathStreak(static_cast<s32>(myDeathStreak));
	someStats->AddUnitsLost();
}

void PLG_Player::UpdateAPRegrowth(u32 aRate, f32 aFrameTime, s32 aTeamMaxAP, f32 aGainRate)
{
	if (!myPlayer)
		return;
	const u32 rate = aRate ? aRate : 1u;
	const s32 regrowth = myPlayer->GetRegrowthAP();
	// The rate divides the regrowth pool, rounding up: a pool of 10 at rate 4 gives (10 + 3) / 4 =
	// 3 points a second. A negative pool stays negative in perSecond and ends at the gain test
	// below.
	const s32 ceiling = regrowth > 0 ? static_cast<s32>((static_cast<u32>(regrowth) + rate - 1) / rate) : 0;
	const s32 perSecond = regrowth <= ceiling ? regrowth : ceiling;
	// Fractions carry over between frames: three frames of 0.4 make 1.2, which pays out one second
	// and leaves 0.2.
	myAPRegrowthRemainder += aFrameTime;
	const f32 seconds = std::floor(myAPRegrowthRemainder);
	myAPRegrowthRemainder -= seconds;
	const s32 grown = perSecond * static_cast<s32>(seconds);
	// 3 points at a gain rate of 1.5 become 4. At 0.3 they become 0, and the second is spent all
	// the same.
	const s32 gain = static_cast<s32>(static_cast<f32>(grown) * aGainRate);
	if (gain < 1)
		return;
	// The limits compare signed values: a negative maximum must not pass as a
	// huge one.
	const s32 oldAP = myPlayer->GetAP();
	s32 newAP = oldAP + gain;
	if (newAP > myPlayer->GetCurrentAP())
		newAP = myPlayer->GetCurrentAP();
	newAP = aTeamMaxAP < 0 ? 0 : (newAP > aTeamMaxAP ? aTeamMaxAP : newAP);
	const s32 delta = newAP - oldAP;
	// The points move from the pool to the AP, so their sum stays the same. With AP 48, a gain of
	// 4 and a limit of 50, only 2 leave the pool. If a limit lies below the old AP, delta is
	// negative and points flow back.
	myPlayer->ChangeRegrowth(-delta);
	myPlayer->ChangeAP(delta);
}

// ---------------------------------------------------------------------------
// Spawners

u32 PLG_Player::PrivFreeSpawnerId()
{
	// Searches the table of all spawner instances, not just this player's list, because ids are
	// shared between players.
	const PLCO_PersistenceManager::Database& spawners = PLCO_PersistentInstanceManager<PLG_Spawner>::GetInstance();
	u32 id = FIRST_SCRIPT_SPAWNER_ID;
	while (spawners.FindInstanceById(id))
		++id;
	return id;
}

// The record owns the result. The caller has to start its drop before the next UpdateSpawnerQueue,
// which deletes any spawner that is not spawning.
PLG_Spawner* PLG_Player::AddSpawner(s32 aScriptKey, bool anInvulnerableFlag)
{
	PLG_Spawner* spawner = new PLG_Spawner(PrivFreeSpawnerId(), this, myUnitTypes, true, aScriptKey, anInvulnerableFlag, true);
	spawner->Reset();
	spawner->SetTeam(myPlayer && myPlayer->GetPlayerInfo() ? myPlayer->GetPlayerInfo()->myTeam : 0);
	mySpawners.Add(spawner);
	return spawner;
}

void PLG_Player::FlushSpawners()
{
	for (s32 i = mySpawners.Count() - 1; i >= 0; --i)
	{
		if (mySpawners[i]->IsSpawning())
			(void)mySpawners[i]->SpawnNow();
	}
	if (myDefaultSpawner.IsSpawning())
		(void)myDefaultSpawner.SpawnNow();
}

bool PLG_Player::UpdateSpawnerQueue()
{
	const f32 now = QI_Time::ourCurrentTime;
	// Backwards, because a removal moves the last spawner into the gap; that one has already been
	// handled in this pass.
	for (s32 i = mySpawners.Count() - 1; i >= 0; --i)
	{
		PLG_Spawner* spawner = mySpawners[i];
		if (spawner->IsSpawning())
		{
			if (spawner->mySpawnTime > 0.0f && spawner->mySpawnTime < now)
			{
				// Clearing the time before the call keeps the next pass from firing the same drop
				// again while the spawner still reports that it is spawning.
				spawner->mySpawnTime = -1.0f;
				(void)spawner->Spawn();
			}
			continue;
		}
		// A spawner that has delivered its drop is done.
		spawner->Reset();
		delete spawner;
		mySpawners[i] = mySpawners[mySpawners.Count() - 1];
		mySpawners.RemoveAtIndex(mySpawners.Count() - 1);
	}
	return true;
}

void PLG_Player::CancelSpawners()
{
	for (s32 i = mySpawners.Count() - 1; i >= 0; --i)
		mySpawners[i]->Cancel();
	myDefaultSpawner.Cancel();
}

void PLG_Player::SetTeam(s32 aTeam)
{
	myDefaultSpawner.SetTeam(aTeam);
	for (s32 i = 0; i < mySpawners.Count(); ++i)
		mySpawners[i]->SetTeam(aTeam);
}

namespace
{
	constexpr const char* locFloodTimesName = "PLG_FloodTimes";

	// A flood-control list as "count" and "t0", "t1", ...: frame-clock
	// moments, kept as they are (a loaded match runs on the clock of its
	// save).
	bool locPersistTimes(PLCO_PersistenceDatabaseWriteLump& aLump, u32 aKey, const QC_GrowingArray<f32>& someTimes)
	{
		PLCO_PersistentDynamicMember* member = aLump.PersistDynamicMember(locFloodTimesName, aKey);
		if (!member)
			return false;
		member->AddIntParameter("count", someTimes.Count());
		char name[16];
		for (s32 i = 0; i < someTimes.Count(); ++i)
		{
			std::snprintf(name, sizeof(name), "t%d", i);
			member->AddFloatParameter(name, someTimes[i]);
		}
		return true;
	}

	void locLoadTimes(const PLCO_PersistentDynamicMember& aMember, QC_GrowingArray<f32>& someTimes)
	{
		// A load replaces the list, so times gathered earlier do not add to the restored count.
		someTimes.RemoveFirst(someTimes.Count());
		// A damaged count reads no more entries than the record holds.
		const s32 count = std::clamp(aMember.GetIntParameter("count"), 0, aMember.GetParameterCount());
		// One pass over the record finds every entry: the first parameter of
		// each name "t<i>" (i below the count, written as "%d" writes it),
		// and 0 for an entry the record lacks.
		someTimes.SetSize(count);
		std::vector<bool> foundFlags(size_t(count), false);
		char name[16];
		for (s32 k = 0; k < aMember.GetParameterCount(); ++k)
		{
			const char* text = aMember.GetParameterAt(k).myName.GetText();
			s32 index = -1;
			if (!text || text[0] != 't' || std::from_chars(text + 1, text + std::strlen(text), index).ec != std::errc() || index < 0 || index >= count || foundFlags[size_t(index)])
				continue;
			// from_chars accepts leading zeros and stops at the first non-digit, so "t01" and
			// "t1x" both parse as 1. Printing the index again and comparing rejects both.
			std::snprintf(name, sizeof(name), "t%d", index);
			if (std::strcmp(name, text) != 0)
				continue;
			foundFlags[size_t(index)] = true;
			someTimes[index] = aMember.GetFloatParameterAt(k);
		}
	}
}

bool PLG_Player::PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump)
{
	if (!locPersistTimes(aLump, 0, myChatTimes) || !locPersistTimes(aLump, 1, myRequestTimes))
		return false;
	for (s32 i = 0; i < mySpawners.Count(); ++i)
	{
		// Only the constructor's arguments are written here; CreateDynamicMember needs them to
		// build the spawner under its old id.
		const PLG_Spawner& spawner = *mySpawners[i];
		PLCO_PersistentDynamicMember* member = aLump.PersistDynamicMember(PLG_Spawner::ourPersistentTypeName, spawner.GetInstanceId());
		if (!member)
			return false;
		member->AddIntParameter("disableCost", spawner.IsCostDisabled() ? 1 : 0);
		member->AddIntParameter("spawnsInvulnerableUnits", spawner.SpawnsInvulnerableUnits() ? 1 : 0);
		member->AddIntParameter("pythonKey", spawner.GetPythonKey());
	}
	return true;
}

bool PLG_Player::CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember)
{
	if (std::strcmp(aMember.GetTypeName(), locFloodTimesName) == 0)
	{
		// Key 0 is the chat list and 1 the request list; a higher key is accepted and ignored.
		if (aMember.GetKey() <= 1)
			locLoadTimes(aMember, aMember.GetKey() == 0 ? myChatTimes : myRequestTimes);
		return true;
	}
	if (std::strcmp(aMember.GetTypeName(), PLG_Spawner::ourPersistentTypeName) != 0)
		return false;
	// The spawner's own members load over these values as it is made, so a
	// pending drop survives; it is reset only when no load runs.
	PLG_Spawner* spawner = new PLG_Spawner(aMember.GetKey(), this, myUnitTypes, aMember.GetIntParameter("disableCost") != 0,
		aMember.GetIntParameter("pythonKey"), aMember.GetIntParameter("spawnsInvulnerableUnits") != 0, true);
	if (!PLCO_PersistenceManager::IsLoading())
		spawner->Reset();
	mySpawners.Add(spawner);
	return true;
}
