/*
 * Holds one standing order and ties it to the save system. The constructor registers the plain
 * members by name and then loads them; the two lists, whose length varies, go through dynamic
 * members instead: PersistDynamicMembers writes one record per entry and CreateDynamicMember turns
 * each record back into an entry. The type names and parameter names must stay the same on both
 * sides, or saved lists no longer load.
 */
#include "PL_CAI_StrategicMapOrder.h"

#include "PLCO_PersistenceStream.h"
#include "PLCO_PersistentDynamicMember.h"
#include "QC_Debug.h"

#include <cstring>

namespace
{
	constexpr const char* locMoveStripeType = "PL_CAI_AI_Movestripe";
	constexpr const char* locKillZoneType = "PL_CAI_AI_KillZone";
}

PL_CAI_StrategicMap_Order::PL_CAI_StrategicMap_Order(u32 anId)
	: PLCO_Persistent<PL_CAI_StrategicMap_Order>(anId)
{
	myKillZones.reserve(1);
	myMoveStripes.reserve(5);
	AddMemoryMember("myOrderType", &myOrderType);
	AddMemoryMember("mySendingPlayerId", &mySendingPlayerId);
	AddMemoryMember("myOrderId", &myOrderId);
	AddMemoryMember("myTargetUnitId", &myTargetUnitId);
	AddMemoryMember("myPosition", &myPosition);
	AddMemoryMember("myExpireTime", &myExpireTime);
	AddMemoryMember("myWantedRoleHelp", &myWantedRoleHelp);
	AddMemoryMember("AcceptIsSent", &AcceptIsSent);
	AddMemoryMember("myExpireTimeForAccept", &myExpireTimeForAccept);
	AddMemoryMember("myOptionalTacAidName", &myOptionalTacAidName);
	AddMemoryMember("myIHaveAccepted", &myIHaveAccepted);
	AddMemoryMember("myHoldAreaRadius", &myHoldAreaRadius);
	AddMemoryMember("myMoveAreaZone", &myMoveAreaZone);
	// Bounded to 0 .. 3, the range of the scripted order kinds.
	AddBoundedMemoryMember("mySpOrderType", &mySpOrderType, SP_HOLD_ZONE, SP_NONE);
	AddMemoryMember("myMoveAreaStripesWidth", &myMoveAreaStripesWidth);
	AddMemoryMember("myUseSpreadOutPositions", &myUseSpreadOutPositions);
	AddMemoryMember("myUseHeightAdv", &myUseHeightAdv);
	AddMemoryMember("myUseFlanking", &myUseFlanking);
	AddMemoryMember("myObedienceFactor", &myObedienceFactor);
	// Comes after the registrations, since it works on the members added so far.
	LoadMembers();
}

bool PL_CAI_StrategicMap_Order::PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump)
{
	for (size_t i = 0; i < myMoveStripes.size(); ++i)
	{
		// The factor 100 keeps the keys of different orders apart while a list has fewer than 100
		// entries: order 7 writes stripe 3 as 703, and order 8 starts at 800.
		PLCO_PersistentDynamicMember* record = aLump.PersistDynamicMember(locMoveStripeType, u32(i) + GetInstanceId() * 100u);
		if (!record)
			return false;
		record->AddFloatParameter("myX", myMoveStripes[i].myX);
		// The stripe's z is stored under the name "myY"; CreateDynamicMember reads it back from
		// there into myZ.
		record->AddFloatParameter("myY", myMoveStripes[i].myZ);
	}
	for (size_t i = 0; i < myKillZones.size(); ++i)
	{
		PLCO_PersistentDynamicMember* record = aLump.PersistDynamicMember(locKillZoneType, GetInstanceId() * 100u + u32(i));
		if (!record)
			return false;
		record->AddFloatParameter("myX", myKillZones[i].myX);
		record->AddFloatParameter("myY", myKillZones[i].myY);
		record->AddFloatParameter("radius", myKillZones[i].myRadius);
	}
	return true;
}

bool PL_CAI_StrategicMap_Order::CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember)
{
	const char* type = aMember.GetTypeName();
	if (std::strcmp(type, locMoveStripeType) == 0)
	{
		if (myMoveStripes.size() >= ourMaxAreas)
		{
			QC_ERROR("PL_CAI_StrategicMap_Order::CreateDynamicMember(): more than %d move stripes", s32(ourMaxAreas));
			return false;
		}
		// Stripes are appended in the order the records arrive; the index within the key is not
		// read.
		myMoveStripes.push_back(Point{ aMember.GetFloatParameter("myX"), aMember.GetFloatParameter("myY") });
		return true;
	}
	if (std::strcmp(type, locKillZoneType) == 0)
	{
		if (myKillZones.size() >= ourMaxAreas)
		{
			QC_ERROR("PL_CAI_StrategicMap_Order::CreateDynamicMember(): more than %d kill zones", s32(ourMaxAreas));
			return false;
		}
		myKillZones.push_back(PL_CAI_Simple_Zone{ aMember.GetFloatParameter("myX"), aMember.GetFloatParameter("myY"), aMember.GetFloatParameter("radius") });
		return true;
	}
	// A record of another type fails instead of being skipped.
	QC_ERROR("PL_CAI_StrategicMap_Order::CreateDynamicMember(): unknown record type %s", type);
	return false;
}
