// Firing support weapons: the player's own use (entry, cost, placement
// limit), special abilities and scripts, the child weapons' barrages, and
// removing barrages.
#include "PLG_MatchContext.h"
#include "PLG_Support.h"

#include "PLCO_IPlayer.h"
#include "PLCO_PlayerInfo.h"
#include "PLCO_SupportThing.h"
#include "PLG_ISupportProjectiles.h"
#include "PLG_PendingSupportReports.h"
#include "PLG_Player.h"
#include "PLG_PlayerContainer.h"
#include "PLG_StatisticsReporter.h"
#include "PLG_SupportBarrage.h"
#include "QC_Debug.h"
#include "QI_Time.h"
#include "TVNG_Python.h"
#include "TVNO_SupportManager.h"

#include <cstring>

namespace
{
	// Barrages whose shells count under a new report key, and those whose
	// shells count for no report.
	constexpr s32 locNewReportKey = 0;
	constexpr s32 locNoReportKey = -1;

	// A missing catalogue looks the same as an unknown weapon: both give null, so callers have one
	// case to test.
	const PLCO_SupportThing* locFindUsedThing(u32 anId)
	{
		const TVNO_SupportManager* catalogue = TVNO_SupportManager::GetInstance();
		return catalogue ? catalogue->FindSupportThingById(anId) : nullptr;
	}

	// False when no match is current.
	bool locIsSinglePlayer()
	{
		PLG_MatchContext* game = PLG_MatchContext::Current();
		return game && game->GetPlayers().myMatch.mySinglePlayerFlag;
	}
}

// An owner without a player or player info counts as role 0; Use still puts that role to
// IsRoleAllowed.
u32 PLG_Support::PrivOwnerRole() const
{
	const PLCO_IPlayer* owner = PrivOwnerPlayer();
	const PLCO_PlayerInfo* info = owner ? owner->GetPlayerInfo() : nullptr;
	return info ? info->myRoleId : 0;
}

// aSupport supplies the weapon, while aSupportId may name another one: child barrages pass the
// parent's id there. The barrage belongs to myBarrages once Add succeeds. If the array cannot take
// it, it is deleted here and null is returned, so callers never have one to free.
PLG_SupportBarrage* PLG_Support::PrivAddBarrage(const PLCO_SupportThing& aSupport, u32 anId, const QC_Vector3f& aPosition,
	u32 aSupportId, const char* aScriptName, s32 aPlacementCount, const QC_Vector3f& aDirection, s32 aReportKey)
{
	PLG_SupportBarrage* barrage = new PLG_SupportBarrage(aSupport, anId, aPosition, aSupportId, aScriptName,
		PLG_ISupportProjectiles::ourInstance, myOwner, aPlacementCount, aDirection, aReportKey);
	if (!myBarrages.Add(barrage))
	{
		delete barrage;
		return nullptr;
	}
	return barrage;
}

void PLG_Support::PrivDeleteBarragesFrom(s32 aFirst)
{
	// Runs back to front, so a removal never shifts an entry still to be visited. With aFirst
	// equal to the count nothing is deleted, and a negative aFirst clears the array.
	for (s32 i = myBarrages.Count() - 1; i >= aFirst && i >= 0; --i)
	{
		delete myBarrages[i];
		myBarrages.RemoveAtIndex(i);
	}
}

// The refusals all come before the payment. After them the cost and the placement are taken first
// and the barrages made second, so a failure there has to undo both.
bool PLG_Support::Use(u32 anId, const QC_Vector3f& aPosition, const QC_Vector3f& aDirection)
{
	Entry* entry = FindEntry(anId);
	if (!entry)
	{
		QC_ERROR("Cant find support thing for name %u", anId);
		return false;
	}
	PLCO_IPlayer* owner = PrivOwnerPlayer();
	// Only a later time refuses: a weapon whose recharge time equals the current time is ready.
	if (entry->myRechargedTime > QI_Time::ourCurrentTime)
	{
		QC_LOG("data->myRechargedTime > QI_Time::ourCurrentTime");
		if (owner)
			(void)owner->SupportThingNotUsed(anId);
		return true;
	}
	// A weapon placed as often as it may be refuses before the player pays.
	if (entry->myPlacementCount >= PL_MAX_TA_MULTI_DROP)
	{
		(void)StartCooldown(anId);
		if (owner)
			(void)owner->SupportThingNotUsed(anId);
		QC_LOG("data->myPlacementCount > PL_MAX_TA_MULTI_DROP");
		return false;
	}
	const PLCO_SupportThing* thing = locFindUsedThing(anId);
	if (!thing)
	{
		QC_ERROR("Cant find support thing for ID");
		return false;
	}
	const u32 role = PrivOwnerRole();
	if (!thing->IsRoleAllowed(role))
	{
		QC_LOG("Player tried to use a SupportThing not available to the player's role.");
		return false;
	}
	// The price level is the count before this placement: the first use asks for level 0, the
	// second for 1, the third for 2, and a count of 3 was turned away above. The barrage and the
	// report get the count after the increment, 1 to 3.
	const f32 cost = thing->GetLevelValue(entry->myPlacementCount, role);
	// A null owner stops here, so the code below uses owner unchecked. Honors equal to the cost
	// are enough.
	if (!owner || owner->GetHonors() < cost)
	{
		if (owner && !owner->SupportThingNotUsed(anId))
			QC_LOG("myPlayer.myPlayer.SupportThingNotUsed failed");
		else
			QC_LOG("myPlayer.myPlayer.SupportThingNotUsed failed Case 2");
		QC_LOG("Cannot afford and support thing used");
		return false;
	}
	(void)owner->ChangeHonors(-cost);
	++entry->myPlacementCount;

	// Marks where this use's barrages begin. With 4 in flight and two child weapons, first is 4
	// and the use fills indices 4 to 6; a failure deletes from 4 on and leaves 0 to 3 flying.
	const s32 first = myBarrages.Count();
	PLG_SupportBarrage* barrage = PrivAddBarrage(*thing, 0, aPosition, anId, nullptr, entry->myPlacementCount, aDirection, locNewReportKey);
	const char* failure = !barrage ? "Failed To create Support Barrage" : nullptr;
	if (!failure && !SpawnChildBarrages(*thing, anId, aPosition, aDirection, true, nullptr))
		failure = "Failed To create child Support Barrage";
	if (failure)
	{
		// The use did not happen: its barrages, payment and placement go.
		QC_ERROR("%s", failure);
		PrivDeleteBarragesFrom(first);
		--entry->myPlacementCount;
		(void)owner->ChangeHonors(cost);
		return false;
	}
	const u32 slot = PrivOwnerSlot();
	if (locIsSinglePlayer() && slot == 0)
		PLG_StatisticsReporter::ReportSupportUse(s32(anId));
	// The weapon's own report waits until every barrage exists, so an undone use leaves none for
	// it. The key is read back from the barrage, which was only asked to take a new one.
	if (PLG_PendingSupportReports* reports = PLG_PendingSupportReports::ourInstance)
		reports->AddReport(*thing, u8(slot), barrage->GetReportKey(), entry->myPlacementCount);
	// Scripts see players numbered from 1, so slot 0 is sent as 1. UseFromScript sends 0, which
	// tells its uses apart from a player's.
	if (TVNG_Python* script = TVNG_Python::ourInstance)
		(void)script->CallScriptedEventArgs("OnTAExecuted", "ii", s32(slot + 1), s32(anId));
	// Nothing is undone from here on; the owner's answer to the event is the result.
	return owner->SupportThingUsed(anId, aPosition.x, aPosition.y, aPosition.z, true);
}

bool PLG_Support::UseAsSpecialAbility(u32 anId, const QC_Vector3f& aPosition, const QC_Vector3f& aDirection, bool aReportFlag)
{
	const PLCO_SupportThing* thing = locFindUsedThing(anId);
	if (!thing)
	{
		QC_ERROR("Cant find support thing for ID");
		return false;
	}
	if (!PrivAddBarrage(*thing, 0, aPosition, anId, nullptr, 0, aDirection, aReportFlag ? locNewReportKey : locNoReportKey))
	{
		QC_ERROR("Failed To create Support Barrage");
		return false;
	}
	// aReportFlag only picks the key of the weapon's own barrage; the children are made without
	// pending reports either way.
	if (!SpawnChildBarrages(*thing, anId, aPosition, aDirection, false, nullptr))
	{
		QC_ERROR("Failed To create child Support Barrage");
		return false;
	}
	return true;
}

bool PLG_Support::UseFromScript(u32 anId, const QC_Vector3f& aPosition, const QC_Vector3f& aDirection, const char* aScriptName)
{
	const PLCO_SupportThing* thing = locFindUsedThing(anId);
	if (!thing)
	{
		QC_ERROR("Cant find support thing for ID");
		return false;
	}
	if (!PrivAddBarrage(*thing, 0, aPosition, anId, aScriptName, 0, aDirection, locNewReportKey))
	{
		QC_ERROR("Failed To create Support Barrage");
		return false;
	}
	// The children are given the script's name too, not just the main barrage.
	if (!SpawnChildBarrages(*thing, anId, aPosition, aDirection, false, aScriptName))
	{
		QC_ERROR("Failed To create child Support Barrage");
		return false;
	}
	if (TVNG_Python* script = TVNG_Python::ourInstance)
		(void)script->CallScriptedEventArgs("OnTAExecuted", "ii", 0, s32(anId));
	return true;
}

bool PLG_Support::SpawnChildBarrages(const PLCO_SupportThing& aSupport, u32 anId, const QC_Vector3f& aPosition,
	const QC_Vector3f& aDirection, bool aReportFlag, const char* aScriptName)
{
	// Every child is looked up first, so that a missing one leaves no
	// half-fired use behind.
	const u32 count = aSupport.GetNumChildSupportWeapons();
	for (u32 i = 0; i < count; ++i)
	{
		if (!locFindUsedThing(aSupport.GetChildSupportWeaponId(i)))
		{
			QC_ERROR("Failed To create Support Barrage");
			return false;
		}
	}
	const s32 first = myBarrages.Count();
	// The lookup is dereferenced unchecked because the loop above has found each child.
	for (u32 i = 0; i < count; ++i)
	{
		const u32 childId = aSupport.GetChildSupportWeaponId(i);
		const PLCO_SupportThing& child = *locFindUsedThing(childId);
		PLG_SupportBarrage* barrage = PrivAddBarrage(child, 0, aPosition, anId, aScriptName, 0, aDirection, locNewReportKey);
		if (!barrage)
		{
			QC_ERROR("Failed To create Support Barrage");
			// Takes back this call's children only. The parent's barrage lies before first and is
			// left to the caller.
			PrivDeleteBarragesFrom(first);
			return false;
		}
		PLG_PendingSupportReports* reports = PLG_PendingSupportReports::ourInstance;
		if (aReportFlag && reports)
		{
			// A child weapon need not be among the player's entries; its report then carries a
			// placement count of 0.
			const Entry* entry = FindEntry(childId);
			reports->AddReport(child, u8(PrivOwnerSlot()), barrage->GetReportKey(), entry ? entry->myPlacementCount : 0);
		}
	}
	return true;
}

void PLG_Support::DeleteAllBarrages()
{
	// Only this player's pending reports go with its barrages: the other
	// players' feedback and taunts stay due.
	if (PLG_PendingSupportReports* reports = PLG_PendingSupportReports::ourInstance)
	{
		// The keys are collected while the barrages still exist, since they are read from them.
		// The extra element keeps the initial size above zero when there are none.
		QC_GrowingArray<s32> keys;
		(void)keys.Init(myBarrages.Count() + 1, 16);
		for (s32 i = 0; i < myBarrages.Count(); ++i)
			(void)keys.Add(myBarrages[i]->GetReportKey());
		reports->RemoveReportsOf(u8(PrivOwnerSlot()), keys);
	}
	PrivDeleteBarragesFrom(0);
}

void PLG_Support::CancelBarrage(const char* aScriptName)
{
	// A null name ends the loop before its first pass.
	for (s32 i = 0; aScriptName && i < myBarrages.Count(); ++i)
	{
		if (std::strcmp(myBarrages[i]->GetTrackingName(), aScriptName) != 0)
			continue;
		delete myBarrages[i];
		// The last barrage fills the gap, so the order of the array is not kept. When the match is
		// itself the last one, the shrink alone removes it.
		myBarrages[i] = myBarrages[myBarrages.Count() - 1];
		myBarrages.SetSize(myBarrages.Count() - 1);
		return;
	}
}
