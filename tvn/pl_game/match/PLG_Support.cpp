/*
 * Runs one player's support weapons: when each becomes usable again, and the barrages in flight. A
 * weapon's state is an entry owned by either the current array or the old one, where a rebuild
 * parks entries the catalogue no longer offers; the recharging list only borrows pointers to
 * entries still to be announced. Starting, finishing or rebuilding cooldowns writes an absolute
 * ready time and queues the entry, and the periodic update later tells the owning player and drops
 * it from the list. Saving and loading turn the ready times into remaining seconds and back, and
 * restore the owning arrays before the borrowed list.
 */
#include "PLG_Support.h"

#include "Ice.h"
#include "PLCO_DataDirectory.h"
#include "PLCO_IPlayer.h"
#include "PLCO_PersistenceStream.h"
#include "PLCO_PersistentDynamicMember.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLCO_SupportThing.h"
#include "PLG_PendingSupportReports.h"
#include "PLG_Player.h"
#include "PLG_SupportBarrage.h"
#include "QC_CommandLine.h"
#include "QC_Debug.h"
#include "QI_Time.h"
#include "TVNG_Python.h"
#include "TVNO_GameSetup.h"
#include "TVNO_SupportManager.h"

#include <cstdio>
#include <cstring>

namespace
{
	const char* const locBarrageMember = "PLG_SupportBarrage";
	// The order is shared by saving and loading: indices 0 and 1 are the owning arrays, 2 the
	// borrowed list, which can only be resolved once the first two are filled. The number is the
	// owner's slot, so slot 3 gives "PLG_Support::myDataArray03".
	const char* const locArrayNames[3] = { "PLG_Support::myDataArray%02d", "PLG_Support::myOldDataArray%02d",
		"PLG_Support::myRechargingSupport%02d" };

	const PLCO_SupportThing* locFindThing(u32 anId)
	{
		const TVNO_SupportManager* catalogue = TVNO_SupportManager::GetInstance();
		return catalogue ? catalogue->FindSupportThingById(anId) : nullptr;
	}

	bool locQuickRecharge()
	{
		return QC_CommandLine::IsPresent("quickrecharge");
	}

	bool locLoadedFromSave()
	{
		const TVNG_Python* script = TVNG_Python::ourInstance;
		return script && script->IsLoadedFromSave();
	}
}

// Loading runs last, so that the owner (whose slot is part of the saved names) and the arrays are
// ready for any members it recreates.
PLG_Support::PLG_Support(u32 anId, PLG_Player* anOwner)
	: PLCO_Persistent<PLG_Support>(anId)
	, myOwner(anOwner)
{
	myBarrages.Init(20, 20);
	myDataArray.Init(10, 5);
	myOldDataArray.Init(10, 5);
	myRechargingSupport.Init(10, 5);
	(void)LoadMembers();
}

// The recharging list is emptied without deleting, since its entries belong to the other two
// arrays and would otherwise be freed twice.
PLG_Support::~PLG_Support()
{
	DeleteAllBarrages();
	myRechargingSupport.SetSize(0);
	myDataArray.DeleteAll();
	myOldDataArray.DeleteAll();
}

PLG_Support::Entry* PLG_Support::PrivFind(const QC_GrowingArray<Entry*>& someEntries, u32 anId)
{
	for (s32 i = 0; i < someEntries.Count(); ++i)
	{
		if (someEntries[i]->myName == anId)
			return someEntries[i];
	}
	return nullptr;
}

PLCO_IPlayer* PLG_Support::PrivOwnerPlayer() const
{
	return myOwner ? myOwner->myPlayer : nullptr;
}

// 255 stands for no owner or no player, which still yields a usable name for the saved arrays.
u32 PLG_Support::PrivOwnerSlot() const
{
	const PLCO_IPlayer* owner = PrivOwnerPlayer();
	return owner ? owner->GetPlayerIndex() : 255u;
}

// Scales recharge times. It is 1 unless the match setup has its FPM mode on; then the factor comes
// from the game data.
f32 PLG_Support::PrivCooldownFactor() const
{
	const PLCO_IPlayer* owner = PrivOwnerPlayer();
	const TVNO_GameSetup* settings = owner ? owner->GetPlayerTable().myGameSetup : nullptr;
	if (!settings || !settings->myFPMModeFlag)
		return 1.0f;
	const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
	const Ice* root = directory ? directory->GetDataRoot() : nullptr;
	return Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myFPMSupportRechargeModifier", root);
}

// Keeps the list free of duplicates by comparing pointers. A second copy would never leave it: the
// update marks the entry as sent at the first copy and skips entries so marked.
void PLG_Support::PrivAddRecharging(Entry* anEntry)
{
	for (s32 i = 0; i < myRechargingSupport.Count(); ++i)
	{
		if (myRechargingSupport[i] == anEntry)
			return;
	}
	myRechargingSupport.Add(anEntry);
}

bool PLG_Support::StartCooldown(u32 anId)
{
	Entry* entry = FindEntry(anId);
	if (!entry)
	{
		QC_ERROR("Can't find support thing for name %d", static_cast<s32>(anId));
		return true;
	}
	const PLCO_SupportThing* thing = locFindThing(anId);
	if (!thing)
	{
		QC_ERROR("Cant find support thing for ID");
		return false;
	}
	const f32 now = QI_Time::ourCurrentTime;
	entry->mySentReady = false;
	// An absolute clock time: at 100 s with a 60 s recharge the weapon is ready at 160, or at 101
	// with quick recharge.
	entry->myRechargedTime = locQuickRecharge() ? now + 1.0f : now + thing->GetRechargeTime(PrivCooldownFactor());
	entry->myPlacementCount = 0;
	PrivAddRecharging(entry);
	return true;
}

bool PLG_Support::SetCooldownFinished(u32 anId)
{
	Entry* entry = FindEntry(anId);
	if (!entry)
	{
		QC_ERROR("Cant find support thing for name");
		return false;
	}
	if (!locFindThing(anId))
	{
		QC_ERROR("Cant find support thing for ID");
		return false;
	}
	entry->mySentReady = false;
	// Zero lies behind any running match clock, so the next update that runs with the match ready
	// announces the weapon; nothing is sent from here.
	entry->myRechargedTime = 0.0f;
	entry->myPlacementCount = 0;
	PrivAddRecharging(entry);
	return true;
}

bool PLG_Support::StartAllCooldowns()
{
	myRechargingSupport.SetSize(0);
	PLCO_IPlayer* owner = PrivOwnerPlayer();
	const f32 now = QI_Time::ourCurrentTime;
	const f32 factor = PrivCooldownFactor();
	for (s32 i = 0; i < myDataArray.Count(); ++i)
	{
		Entry* entry = myDataArray[i];
		const PLCO_SupportThing* thing = locFindThing(entry->myName);
		entry->myRechargedTime = now + (thing ? thing->GetRechargeTime(factor) : 0.0f);
		entry->mySentReady = false;
		// A refusal by the player ends the loop: this entry has its new time but is not queued,
		// and the later ones keep their old times.
		if (owner && !owner->SupportThingUsed(entry->myName, 0.0f, 0.0f, 0.0f, false))
			return false;
		PrivAddRecharging(entry);
	}
	return true;
}

void PLG_Support::RebuildForRole(f32 aTimeOffset)
{
	PrivRebuild(aTimeOffset, true);
}

void PLG_Support::RebuildForTeam(f32 aTimeOffset)
{
	PrivRebuild(aTimeOffset, false);
}

// Matches the catalogue against the entries held so far. All current entries first move to the old
// array, then those still offered move back with their state, and new weapons get a fresh entry.
// What stays behind keeps its cooldown for a later rebuild. The recharging list is not cleared, as
// its pointers stay valid throughout.
void PLG_Support::PrivRebuild(f32 aTimeOffset, bool aRoleFlag)
{
	for (s32 i = 0; i < myDataArray.Count(); ++i)
		myOldDataArray.Add(myDataArray[i]);
	myDataArray.SetSize(0);
	const TVNO_SupportManager* catalogue = TVNO_SupportManager::GetInstance();
	if (!catalogue)
		return;
	PLCO_IPlayer* owner = PrivOwnerPlayer();
	const f32 now = QI_Time::ourCurrentTime;
	const f32 factor = PrivCooldownFactor();
	const bool quickFlag = locQuickRecharge();
	for (s32 i = 0; i < catalogue->GetCount(); ++i)
	{
		const PLCO_SupportThing* thing = catalogue->GetSupportWeaponForIndex(i);
		const u32 id = thing->GetNameHash();
		Entry* entry = FindOldEntry(id);
		bool rechargeFlag = true;
		if (entry)
		{
			// After loading a save the stored ready times must survive, so neither kind of change
			// resets them. Otherwise a team change resets all, a role change only weapons that ask
			// for it.
			rechargeFlag = aRoleFlag ? thing->RechargesOnRoleChange() && !locLoadedFromSave() : !locLoadedFromSave();
			if (rechargeFlag)
			{
				// The offset counts as time already recharged: at 100 s, with offset 10 and a 60 s
				// recharge, the weapon is ready at 150. A newly made entry ignores the offset and
				// would get 160.
				entry->myRechargedTime = now - aTimeOffset + thing->GetRechargeTime(factor);
				entry->mySentReady = false;
			}
			// Taken out of the old array before it joins the current one, so that one array alone
			// owns it and deletes it.
			myOldDataArray.RemoveInOrder(entry);
			myDataArray.Add(entry);
			if (aRoleFlag && owner)
				(void)owner->SupportThingReadyTime(id, entry->myRechargedTime);
			// A team change restarts every cooldown; a role change only those
			// it reset.
			rechargeFlag = rechargeFlag || !aRoleFlag;
		}
		else
		{
			entry = new Entry{ id, 0, now + thing->GetRechargeTime(factor), false };
			myDataArray.Add(entry);
		}
		// An entry that kept its time is not queued anew, but if it was already recharging it is
		// still in the list.
		if (!rechargeFlag)
			continue;
		if (quickFlag)
			entry->myRechargedTime = now + 1.0f;
		PrivAddRecharging(entry);
	}
}

// Sends the ready time, and the ready message too if that time has passed. The entry's sent mark
// stays as it is, so the update's own announcement is unaffected.
void PLG_Support::ReportEntry(u32 anId)
{
	const Entry* entry = FindEntry(anId);
	PLCO_IPlayer* owner = PrivOwnerPlayer();
	if (!entry || !owner)
		return;
	(void)owner->SupportThingReadyTime(anId, entry->myRechargedTime);
	if (entry->myRechargedTime <= QI_Time::ourCurrentTime)
		(void)owner->SupportThingReady(anId);
}

bool PLG_Support::Update(bool aMatchReadyFlag)
{
	// Until the match is ready, barrages stand still and nothing is announced. Ready times are
	// absolute, so cooldowns that run out meanwhile are announced in the first step after.
	if (!aMatchReadyFlag)
		return true;
	for (s32 i = 0; i < myBarrages.Count();)
	{
		if (myBarrages[i]->Update())
		{
			++i;
			continue;
		}
		// The last barrage takes the finished one's place and is updated
		// in this step too.
		delete myBarrages[i];
		myBarrages[i] = myBarrages[myBarrages.Count() - 1];
		myBarrages.SetSize(myBarrages.Count() - 1);
	}
	PLCO_IPlayer* owner = PrivOwnerPlayer();
	const f32 now = QI_Time::ourCurrentTime;
	// Runs backwards so that removing an entry cannot make the loop skip one it has not yet
	// visited.
	for (s32 i = myRechargingSupport.Count() - 1; i >= 0; --i)
	{
		Entry* entry = myRechargingSupport[i];
		if (now < entry->myRechargedTime || entry->mySentReady)
			continue;
		if (owner)
			(void)owner->SupportThingReady(entry->myName);
		entry->mySentReady = true;
		myRechargingSupport.RemoveAtIndex(i);
	}
	return true;
}

bool PLG_Support::PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump)
{
	for (const PLG_SupportBarrage* barrage : myBarrages)
	{
		PLCO_PersistentDynamicMember* member = aLump.PersistDynamicMember(locBarrageMember, barrage->GetInstanceId());
		if (!member)
			return false;
		// The barrage's own weapon: a child's barrage carries its parent's
		// id, which it saves itself.
		member->AddIntParameter("name", s32(barrage->GetSupport().GetNameHash()));
	}
	const QC_GrowingArray<Entry*>* arrays[3] = { &myDataArray, &myOldDataArray, &myRechargingSupport };
	const f32 now = QI_Time::ourCurrentTime;
	for (u32 a = 0; a < 3; ++a)
	{
		char type[64];
		std::snprintf(type, sizeof(type), locArrayNames[a], PrivOwnerSlot());
		for (s32 i = 0; i < arrays[a]->Count(); ++i)
		{
			const Entry& entry = *(*arrays[a])[i];
			PLCO_PersistentDynamicMember* member = aLump.PersistDynamicMember(type, static_cast<u32>(i + 1));
			if (!member)
				return false;
			member->AddIntParameter("myName", static_cast<s32>(entry.myName));
			member->AddIntParameter("myPlacementCount", entry.myPlacementCount);
			// Saved as seconds remaining, because the clock may read differently after loading:
			// ready at 130, saved at 100, gives 30; loaded at clock 5 it becomes 35. A time
			// already past is saved as a negative number.
			member->AddFloatParameter("myRechargedTime", entry.myRechargedTime - now);
			member->AddIntParameter("mySentReady", entry.mySentReady ? 1 : 0);
		}
	}
	return true;
}

bool PLG_Support::CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember)
{
	if (std::strcmp(aMember.GetTypeName(), locBarrageMember) == 0)
	{
		// The barrage's saved members go over these placeholders.
		const PLCO_SupportThing* thing = locFindThing(u32(aMember.GetIntParameter("name")));
		if (!thing)
		{
			QC_ERROR("Failed To create Support Barrage");
			return false;
		}
		return PrivAddBarrage(*thing, aMember.GetKey(), QC_Vector3f(0.0f, 0.0f, 0.0f), thing->GetNameHash(), nullptr, 0,
				   QC_Vector3f(0.0f, 0.0f, 1.0f), -1) != nullptr;
	}
	// 3 means no array matched; the member is then refused.
	u32 array = 3;
	for (u32 a = 0; a < 3 && array == 3; ++a)
	{
		char type[64];
		std::snprintf(type, sizeof(type), locArrayNames[a], PrivOwnerSlot());
		array = std::strcmp(aMember.GetTypeName(), type) == 0 ? a : array;
	}
	if (array == 3)
		return false;
	const Entry loaded{ static_cast<u32>(aMember.GetIntParameter("myName")), aMember.GetIntParameter("myPlacementCount"),
		aMember.GetFloatParameter("myRechargedTime") + QI_Time::ourCurrentTime, aMember.GetIntParameter("mySentReady") != 0 };
	if (array < 2)
	{
		(array == 0 ? myDataArray : myOldDataArray).Add(new Entry(loaded));
		return true;
	}
	// A recharging entry is one of the two arrays' entries (saved before
	// it), so it is found again there rather than made twice.
	Entry* entry = FindEntry(loaded.myName);
	// The old array is searched as well, since a weapon parked by a rebuild can still be
	// recharging.
	entry = entry ? entry : FindOldEntry(loaded.myName);
	if (!entry)
	{
		QC_ERROR("PLG_Support: a saved recharging support weapon %u has no entry", loaded.myName);
		return true;
	}
	PrivAddRecharging(entry);
	return true;
}
