/*
 * Collects what each barrage did and turns it into at most one timed result for its owner, plus
 * taunts per victim. AddReport opens an entry, the two damage methods look it up by key on each
 * hit, and UpdateReports settles entries whose time has come and drops expired ones. All of them
 * share myReports, and mySentFlag is what stops the damage path and the timed path from both
 * giving the result. Players are looked up afresh through the current game whenever something is
 * sent, so entries hold slots, not player pointers. Saving and loading rebuild the same list.
 */
#include "PLG_PendingSupportReports.h"

#include "PLCO_IPlayer.h"
#include "PLCO_PersistenceStream.h"
#include "PLCO_PersistentDynamicMember.h"
#include "PLCO_SupportThing.h"
#include "PLG_Game.h"
#include "PLG_Player.h"
#include "PLG_PlayerContainer.h"
#include "QC_Debug.h"
#include "QI_Time.h"
#include "TVNO_StatsManager.h"
#include "TVNO_SupportManager.h"

#include <cstdio>
#include <cstring>

namespace
{
	// Written into saves and compared again in CreateDynamicMember, so a save made under another
	// string would not have its reports recognised.
	const char* const locReportMember = "PLG_PendingSupportReports::myReports";
	constexpr u32 locReportsId = 1;
	// A report lives this long after it was opened.
	constexpr f32 locLifetime = 45.0f;
	// The result is due this long after the last shell should have landed.
	constexpr f32 locNotificationMargin = 0.5f;

	PLG_PlayerContainer* locPlayers()
	{
		PLG_Game* game = PLG_Game::GetCurrent();
		return game ? &game->GetPlayers() : nullptr;
	}

	// The owner of a report while it is in the match and not leaving.
	PLCO_IPlayer* locOwner(u8 aSlot)
	{
		// The order of the tests matters: the slot is range-checked before it is used to ask the
		// container, and IsPresent must pass before the slot's record is dereferenced.
		const PLG_PlayerContainer* players = locPlayers();
		if (!players || aSlot >= PLG_PlayerContainer::NUM_SLOTS || !players->IsPresent(aSlot) || players->IsLeavePending(aSlot))
			return nullptr;
		return players->GetSlot(aSlot)->myPlayer;
	}

	// The rate of fire is used as seconds per shell: 20 shells at 0.25 give 5 seconds.
	f32 locShellsTime(const PLCO_SupportThing& aSupport)
	{
		return f32(aSupport.GetNumberOfProjectiles()) * aSupport.GetRateOfFire();
	}
}

PLG_PendingSupportReports* PLG_PendingSupportReports::ourInstance = nullptr;

PLG_PendingSupportReports::PLG_PendingSupportReports()
	: PLCO_Persistent<PLG_PendingSupportReports>(locReportsId)
{
	// The array and the registered key counter are ready before LoadMembers, because loading a
	// report appends to myReports.
	myReports.Init(16, 16);
	ourInstance = this;
	AddMemoryMember("myNextKey", &myNextKey);
	(void)LoadMembers();
}

PLG_PendingSupportReports::~PLG_PendingSupportReports()
{
	// Clears the pointer only while it still names this object, so a list created later stays
	// published.
	if (ourInstance == this)
		ourInstance = nullptr;
}

void PLG_PendingSupportReports::AddReport(const PLCO_SupportThing& aSupport, u8 anOwnerSlot, s32 aKey, s32 aPlacementCount)
{
	const f32 now = QI_Time::ourCurrentTime;
	Report report;
	report.myOwnerSlot = anOwnerSlot;
	report.myKey = aKey;
	report.mySupport = &aSupport;
	report.myPlacementCount = aPlacementCount;
	report.myExpiryTime = now + locLifetime;
	// With a marker of 5 s and 10 shells at 0.4, the result is due at now + 5 + 4 + 0.5 = now +
	// 9.5.
	report.myNotificationTime = now + aSupport.GetMarkerTimeToLive() + locShellsTime(aSupport) + locNotificationMargin;
	const TVNO_SupportManager* catalogue = TVNO_SupportManager::GetInstance();
	for (u32 i = 0; catalogue && i < aSupport.GetNumChildSupportWeapons(); ++i)
	{
		const PLCO_SupportThing* child = catalogue->FindSupportThingById(aSupport.GetChildSupportWeaponId(i));
		if (!child)
			continue;
		// The latest child decides. Continuing the example, a child activating after 3 s with 20
		// shells at 0.3 gives now + 14.5, which replaces 9.5. A child the catalogue lacks is
		// skipped.
		const f32 childTime = now + aSupport.GetMarkerTimeToLive() + child->GetTimeBeforeActivation() + locShellsTime(*child) + locNotificationMargin;
		report.myNotificationTime = childTime > report.myNotificationTime ? childTime : report.myNotificationTime;
	}
	// True means the victim can still be taunted; AddEnemyDamage clears it at the first taunt.
	for (bool& flag : report.myTauntFlags)
		flag = true;
	for (Report& existing : myReports)
	{
		if (existing.myKey == aKey)
		{
			// Replacing starts the entry over, with damages at zero and the result unsent, and
			// keeps keys unique in the list.
			existing = report;
			return;
		}
	}
	myReports.Add(report);
}

s32 PLG_PendingSupportReports::ResolveKey(s32 aKey) const
{
	const Report* own = nullptr;
	for (const Report& report : myReports)
	{
		if (report.myKey == aKey)
		{
			own = &report;
			break;
		}
	}
	if (!own || !own->mySupport)
		return -1;
	const u32 weapon = own->mySupport->GetNameHash();
	// Parents are matched by weapon, one level up, and the first match in list order wins. The
	// report itself is excluded, so a weapon listing itself is not its own parent.
	for (const Report& report : myReports)
	{
		if (&report != own && report.mySupport && report.mySupport->HasChildSupportWeapon(weapon))
			return report.myKey;
	}
	return -1;
}

s32 PLG_PendingSupportReports::GetWeaponIndexOfKey(s32 aKey) const
{
	const TVNO_SupportManager* catalogue = TVNO_SupportManager::GetInstance();
	for (const Report& report : myReports)
	{
		if (report.myKey == aKey && report.mySupport && catalogue)
		{
			const s32 index = catalogue->IndexOfSupportThing(report.mySupport);
			// A weapon missing from the catalogue also gives 0, so callers cannot tell that from
			// the first entry.
			return index >= 0 ? index : 0;
		}
	}
	return 0;
}

const PLCO_SupportThing* PLG_PendingSupportReports::FindSupportOfKey(s32 aKey) const
{
	for (const Report& report : myReports)
	{
		if (report.myKey == aKey)
			return report.mySupport;
	}
	return nullptr;
}

// The result points into myReports, so use it before anything is added or removed.
PLG_PendingSupportReports::Report* PLG_PendingSupportReports::PrivFindTarget(s32 aKey)
{
	const s32 parent = ResolveKey(aKey);
	const s32 target = parent != -1 ? parent : aKey;
	for (Report& report : myReports)
	{
		if (report.myKey == target)
			return &report;
	}
	return nullptr;
}

// When the owner is gone nothing is sent, yet callers still mark the result as given, so it is not
// retried.
void PLG_PendingSupportReports::PrivTellOwner(const Report& aReport, u32 aKind) const
{
	if (PLCO_IPlayer* owner = locOwner(aReport.myOwnerSlot))
		(void)owner->SupportMarkerSuccess(aReport.mySupport ? aReport.mySupport->GetNameHash() : 0, aKind);
}

void PLG_PendingSupportReports::AddEnemyDamage(s32 aKey, f32 anAmount, u32 aVictimSlot)
{
	Report* report = PrivFindTarget(aKey);
	if (!report)
		return;
	PLG_PlayerContainer* players = locPlayers();
	PLCO_IPlayer* owner = locOwner(report->myOwnerSlot);
	const f32 threshold = report->mySupport ? report->mySupport->GetScoreToTriggerTaunt() : 0.0f;
	report->myEnemyDamage += anAmount;
	if (aVictimSlot < NUM_VICTIMS)
	{
		f32& damage = report->myVictimDamage[aVictimSlot];
		damage += anAmount;
		// Each victim is judged on its own total. At threshold 100, hits of 60 and 50 on one slot
		// reach 110 and taunt once; a threshold of 0 never taunts.
		if (threshold > 0.0f && report->myTauntFlags[aVictimSlot] && damage >= threshold)
		{
			report->myTauntFlags[aVictimSlot] = false;
			const TVNO_SupportManager* catalogue = TVNO_SupportManager::GetInstance();
			const s32 index = catalogue && report->mySupport ? catalogue->IndexOfSupportThing(report->mySupport) : -1;
			if (owner && players && players->IsPresent(aVictimSlot))
			{
				players->SendTATaunt(report->myOwnerSlot, u8(aVictimSlot), u32(index), u32(report->myPlacementCount));
				PrivTellOwner(*report, FEEDBACK_ENEMY_HIT);
			}
			TVNO_StatsManager* stats = players ? players->myStats : nullptr;
			TVNO_StatsManager::Stats* record = stats && index >= 0 ? stats->GetStatsForPlayer(report->myOwnerSlot) : nullptr;
			// A record exists only if players was non-null, which makes the dereference here
			// valid.
			if (record && !players->myMatch.mySinglePlayerFlag)
			{
				record->AddTACrit(u32(index));
				record->RaiseBestTACrit(u32(index), damage);
			}
		}
	}
	// This sums over all victims, including damage with no player slot: 60 on one slot and 50 on
	// another reach 100 here without any taunt.
	if (!report->mySentFlag && report->myEnemyDamage >= threshold)
	{
		PrivTellOwner(*report, FEEDBACK_ENEMY_HIT);
		report->mySentFlag = true;
	}
}

void PLG_PendingSupportReports::AddFriendlyDamage(s32 aKey, f32 anAmount)
{
	const s32 parent = ResolveKey(aKey);
	const s32 target = parent != -1 ? parent : aKey;
	for (Report& report : myReports)
	{
		// Unlike enemy damage, friendly damage stops counting once the result is given, since no
		// taunt depends on it.
		if (report.myKey != target || report.mySentFlag)
			continue;
		report.myFriendlyDamage += anAmount;
		if (report.myFriendlyDamage >= (report.mySupport ? report.mySupport->GetScoreToTriggerTaunt() : 0.0f))
		{
			PrivTellOwner(report, FEEDBACK_FRIENDLY_HIT);
			report.mySentFlag = true;
		}
	}
}

void PLG_PendingSupportReports::UpdateReports()
{
	const f32 now = QI_Time::ourCurrentTime;
	s32 i = 0;
	while (i < myReports.Count())
	{
		Report& report = myReports[i];
		// Expiry is tested first, so a report past both times is removed without feedback.
		if (now >= report.myExpiryTime)
		{
			// The last report takes this place and is looked at next.
			myReports[i] = myReports[myReports.Count() - 1];
			myReports.SetSize(myReports.Count() - 1);
			continue;
		}
		if (now >= report.myNotificationTime && !report.mySentFlag)
		{
			report.mySentFlag = true;
			// Enemy damage here stayed below the threshold; friendly damage alone still counts as
			// nothing hit.
			PrivTellOwner(report, report.myEnemyDamage > 0.0f ? FEEDBACK_GENERIC_HIT : FEEDBACK_NOTHING_HIT);
		}
		++i;
	}
}

void PLG_PendingSupportReports::RemoveReportsOf(u8 anOwnerSlot, const QC_GrowingArray<s32>& someKeys)
{
	s32 kept = 0;
	for (s32 i = 0; i < myReports.Count(); ++i)
	{
		const Report& report = myReports[i];
		bool leaving = report.myOwnerSlot == anOwnerSlot;
		for (s32 k = 0; !leaving && k < someKeys.Count(); ++k)
			leaving = someKeys[k] == report.myKey;
		if (leaving)
			continue;
		// Compacts in place: kept never passes i, so no unread report is overwritten.
		if (kept != i)
			myReports[kept] = report;
		++kept;
	}
	myReports.SetSize(kept);
}

bool PLG_PendingSupportReports::PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump)
{
	const f32 now = QI_Time::ourCurrentTime;
	for (s32 i = 0; i < myReports.Count(); ++i)
	{
		const Report& report = myReports[i];
		PLCO_PersistentDynamicMember* member = aLump.PersistDynamicMember(locReportMember, u32(i + 1));
		if (!member)
			return false;
		member->AddIntParameter("support", s32(report.mySupport ? report.mySupport->GetNameHash() : 0));
		member->AddIntParameter("ownerSlot", report.myOwnerSlot);
		member->AddIntParameter("key", report.myKey);
		member->AddIntParameter("placementCount", report.myPlacementCount);
		// Times are saved as seconds left: expiry 130 saved at 100 stores 30, and loading at 5
		// makes it 35.
		member->AddFloatParameter("expiryTime", report.myExpiryTime - now);
		member->AddFloatParameter("notificationTime", report.myNotificationTime - now);
		member->AddFloatParameter("enemyDamage", report.myEnemyDamage);
		member->AddFloatParameter("friendlyDamage", report.myFriendlyDamage);
		member->AddIntParameter("sent", report.mySentFlag ? 1 : 0);
		for (u32 victim = 0; victim < NUM_VICTIMS; ++victim)
		{
			char name[32];
			// These names, damage00 to damage15 and the taunt ones, must match those read in
			// CreateDynamicMember.
			std::snprintf(name, sizeof(name), "damage%02u", victim);
			member->AddFloatParameter(name, report.myVictimDamage[victim]);
			std::snprintf(name, sizeof(name), "taunt%02u", victim);
			member->AddIntParameter(name, report.myTauntFlags[victim] ? 1 : 0);
		}
	}
	return true;
}

bool PLG_PendingSupportReports::CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember)
{
	if (std::strcmp(aMember.GetTypeName(), locReportMember) != 0)
		return false;
	const TVNO_SupportManager* catalogue = TVNO_SupportManager::GetInstance();
	const PLCO_SupportThing* support = catalogue ? catalogue->FindSupportThingById(u32(aMember.GetIntParameter("support"))) : nullptr;
	if (!support)
	{
		// Every report reads its weapon; one the catalogue lacks is dropped.
		QC_ERROR("PLG_PendingSupportReports: a saved report names no support weapon (%d)", aMember.GetIntParameter("support"));
		// True because the member was recognised as a report, even though it is dropped; false is
		// kept for other type names.
		return true;
	}
	const f32 now = QI_Time::ourCurrentTime;
	Report report;
	report.mySupport = support;
	report.myOwnerSlot = u8(aMember.GetIntParameter("ownerSlot"));
	report.myKey = aMember.GetIntParameter("key");
	report.myPlacementCount = aMember.GetIntParameter("placementCount");
	report.myExpiryTime = aMember.GetFloatParameter("expiryTime") + now;
	report.myNotificationTime = aMember.GetFloatParameter("notificationTime") + now;
	report.myEnemyDamage = aMember.GetFloatParameter("enemyDamage");
	report.myFriendlyDamage = aMember.GetFloatParameter("friendlyDamage");
	report.mySentFlag = aMember.GetIntParameter("sent") != 0;
	for (u32 victim = 0; victim < NUM_VICTIMS; ++victim)
	{
		char name[32];
		std::snprintf(name, sizeof(name), "damage%02u", victim);
		report.myVictimDamage[victim] = aMember.GetFloatParameter(name);
		std::snprintf(name, sizeof(name), "taunt%02u", victim);
		report.myTauntFlags[victim] = aMember.GetIntParameter(name) != 0;
	}
	myReports.Add(report);
	return true;
}
