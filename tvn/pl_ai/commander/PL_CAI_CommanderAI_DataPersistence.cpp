// The commander data's saved records: the platoons' units, units to command
// and transport relations, one dynamic member each.
//
//   type                               key (see locKey)                    parameters
//   "PL_CAI_StrategicMap_Order"        the order's instance id              none (the order saves itself)
//   "PL_CAI_TransportRelation"         AI x 1000 + k x 100 + r              "platoonIndex", "myTransporterId",
//                                                                           "myX", "myY", "myZ", "myTransportedSquadId"
//   "PL_CAI_TransportRelationTrpIds"   t + AI x 10000 + r x 100 + k x 1000  "myTransporterId", "myTransportedUnit"
//   "PL_CAI_PlatoonUnits"              k x 1000 + AI x 10000 + a            "platoonIndex", "myUnitIDs",
//                                                                           "myUnitsSquadIds", "myUnitsCreationTimestamp"
//   "PL_CAI_PlatoonUnitsToCommand"     k x 1000 + AI x 10000 + a            "platoonIndex", "myUnitsToCommandIds"
//
// (k the platoon's index, r the relation's, t the transported unit's, a the
// unit's.) A load reads the parameters, never the key, and keeps the records
// in their saved order; so a key only has to be unique within its type in
// the commander data's lump. The formula gives the key while that holds;
// where it would repeat one (a hundred relations, ten platoons, a thousand
// units) the next free key above it is taken.
#include "PL_CAI_CommanderAI_Data.h"

#include "PLCO_PersistenceStream.h"
#include "PL_CAI_GameObjectContainer.h"
#include "PL_CAI_Platoon.h"
#include "PLCO_PersistentDynamicMember.h"
#include "QC_Debug.h"
#include "QI_Time.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace
{
	const char* const locSavedOrder = "PL_CAI_StrategicMap_Order";
	const char* const locSavedTransportRelation = "PL_CAI_TransportRelation";
	const char* const locSavedTransportedUnit = "PL_CAI_TransportRelationTrpIds";
	const char* const locSavedPlatoonUnits = "PL_CAI_PlatoonUnits";
	const char* const locSavedUnitsToCommand = "PL_CAI_PlatoonUnitsToCommand";

	// The keys handed out for one type in one save.
	class SavedRecordKeys
	{
	public:
		u32 Take(u32 aKey)
		{
			while (!myUsed.insert(aKey).second)
				++aKey;
			return aKey;
		}

	private:
		std::set<u32> myUsed;
	};
}

bool PL_CAI_CommanderAI_Data::PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump)
{
	const u32 ai = u32(mySetup.myAIIndex);
	for (const std::unique_ptr<PL_CAI_StrategicMap_Order>& order : myStrategicMapOrders)
	{
		if (!aLump.PersistDynamicMember(locSavedOrder, order->GetInstanceId()))
			return false;
	}
	SavedRecordKeys unitKeys;
	SavedRecordKeys commandKeys;
	for (size_t k = 0; k < myPlatoons.size(); ++k)
	{
		const PL_CAI_Platoon& platoon = *myPlatoons[k];
		const size_t count = std::min({ platoon.myUnitsId.size(), platoon.myUnitsSquadIds.size(), platoon.myUnitsCreationTimes.size() });
		for (size_t a = 0; a < count; ++a)
		{
			PLCO_PersistentDynamicMember* record =
				aLump.PersistDynamicMember(locSavedPlatoonUnits, unitKeys.Take(u32(k) * 1000u + ai * 10000u + u32(a)));
			if (!record)
				return false;
			record->AddIntParameter("platoonIndex", s32(k));
			record->AddIntParameter("myUnitIDs", platoon.myUnitsId[a]);
			record->AddIntParameter("myUnitsSquadIds", platoon.myUnitsSquadIds[a]);
			record->AddFloatParameter("myUnitsCreationTimestamp", platoon.myUnitsCreationTimes[a]);
		}
		for (size_t a = 0; a < platoon.myUnitsToCommandIds.size(); ++a)
		{
			PLCO_PersistentDynamicMember* record =
				aLump.PersistDynamicMember(locSavedUnitsToCommand, commandKeys.Take(u32(k) * 1000u + ai * 10000u + u32(a)));
			if (!record)
				return false;
			record->AddIntParameter("platoonIndex", s32(k));
			record->AddIntParameter("myUnitsToCommandIds", platoon.myUnitsToCommandIds[a]);
		}
	}
	// The platoons' transport relations, then those still waiting for their
	// platoon (a load whose first step has not come yet) as they were read.
	SavedRecordKeys relationKeys;
	SavedRecordKeys passengerKeys;
	u32 savedRelations = 0;
	u32 savedPassengers = 0;
	for (size_t k = 0; k < myPlatoons.size(); ++k)
	{
		for (const PL_CAI_TransportRelation& relation : myPlatoons[k]->myTransportRelations)
		{
			PLCO_PersistentDynamicMember* record =
				aLump.PersistDynamicMember(locSavedTransportRelation, relationKeys.Take(ai * 1000u + u32(k) * 100u + savedRelations++));
			if (!record)
				return false;
			record->AddIntParameter("platoonIndex", s32(k));
			record->AddIntParameter("myTransporterId", relation.myTransporterId);
			record->AddFloatParameter("myX", relation.myTargetPosition.x);
			record->AddFloatParameter("myY", relation.myTargetPosition.y);
			record->AddFloatParameter("myZ", relation.myTargetPosition.z);
			record->AddIntParameter("myTransportedSquadId", relation.myTransportedSquadId);
			for (const u16 passenger : relation.myTransportedUnitIds)
			{
				PLCO_PersistentDynamicMember* unitRecord =
					aLump.PersistDynamicMember(locSavedTransportedUnit, passengerKeys.Take(savedPassengers++ + ai * 10000u));
				if (!unitRecord)
					return false;
				unitRecord->AddIntParameter("myTransporterId", relation.myTransporterId);
				unitRecord->AddIntParameter("myTransportedUnit", passenger);
			}
		}
	}
	for (size_t r = 0; r < mySavedTransportRelations.size(); ++r)
	{
		const PL_CAI_SavedTransportRelation& relation = mySavedTransportRelations[r];
		const u32 k = u32(relation.myPlatoonIndex);
		PLCO_PersistentDynamicMember* record =
			aLump.PersistDynamicMember(locSavedTransportRelation, relationKeys.Take(ai * 1000u + k * 100u + u32(r) + savedRelations));
		if (!record)
			return false;
		record->AddIntParameter("platoonIndex", relation.myPlatoonIndex);
		record->AddIntParameter("myTransporterId", relation.myTransporterId);
		record->AddFloatParameter("myX", relation.myPosition[0]);
		record->AddFloatParameter("myY", relation.myPosition[1]);
		record->AddFloatParameter("myZ", relation.myPosition[2]);
		record->AddIntParameter("myTransportedSquadId", relation.myTransportedSquadId);
	}
	for (size_t t = 0; t < mySavedTransportedUnits.size(); ++t)
	{
		const PL_CAI_SavedTransportedUnit& passenger = mySavedTransportedUnits[t];
		PLCO_PersistentDynamicMember* record = aLump.PersistDynamicMember(locSavedTransportedUnit, passengerKeys.Take(u32(t) + savedPassengers + ai * 10000u));
		if (!record)
			return false;
		record->AddIntParameter("myTransporterId", passenger.myTransporterId);
		record->AddIntParameter("myTransportedUnit", passenger.myTransportedUnit);
	}
	return true;
}

bool PL_CAI_CommanderAI_Data::CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember)
{
	const char* type = aMember.GetTypeName();
	if (std::strcmp(type, locSavedOrder) == 0)
		return PrivLoadOrder(aMember.GetKey());
	// A platoon index is checked where the records are applied (the
	// platoons exist only then); here only what no platoon can have is
	// refused: a negative index, or more records than unit ids exist.
	const s32 platoonIndex = aMember.GetIntParameter("platoonIndex");
	if (std::strcmp(type, locSavedPlatoonUnits) == 0 || std::strcmp(type, locSavedUnitsToCommand) == 0 ||
		std::strcmp(type, locSavedTransportRelation) == 0)
	{
		if (platoonIndex < 0 || platoonIndex >= ourMaxSavedPlatoons)
		{
			QC_ERROR("PL_CAI_CommanderAI_Data::CreateDynamicMember(): %s(%u) names platoon %d, outside 0 .. %d", type, aMember.GetKey(),
				platoonIndex, ourMaxSavedPlatoons - 1);
			return false;
		}
	}
	const size_t saved = mySavedPlatoonUnits.size() + mySavedUnitsToCommand.size() + mySavedTransportRelations.size() + mySavedTransportedUnits.size();
	if (saved >= ourMaxSavedRecords)
	{
		QC_ERROR("PL_CAI_CommanderAI_Data::CreateDynamicMember(): more than %d saved platoon records", s32(ourMaxSavedRecords));
		return false;
	}
	if (std::strcmp(type, locSavedPlatoonUnits) == 0)
	{
		mySavedPlatoonUnits.push_back(PL_CAI_SavedPlatoonUnit{ platoonIndex, aMember.GetIntParameter("myUnitIDs"),
			aMember.GetIntParameter("myUnitsSquadIds"), aMember.GetFloatParameter("myUnitsCreationTimestamp") });
		return true;
	}
	if (std::strcmp(type, locSavedUnitsToCommand) == 0)
	{
		mySavedUnitsToCommand.push_back(PL_CAI_SavedUnitToCommand{ platoonIndex, aMember.GetIntParameter("myUnitsToCommandIds") });
		return true;
	}
	if (std::strcmp(type, locSavedTransportRelation) == 0)
	{
		mySavedTransportRelations.push_back(PL_CAI_SavedTransportRelation{ platoonIndex, aMember.GetIntParameter("myTransporterId"),
			{ aMember.GetFloatParameter("myX"), aMember.GetFloatParameter("myY"), aMember.GetFloatParameter("myZ") },
			aMember.GetIntParameter("myTransportedSquadId") });
		return true;
	}
	if (std::strcmp(type, locSavedTransportedUnit) == 0)
	{
		mySavedTransportedUnits.push_back(
			PL_CAI_SavedTransportedUnit{ aMember.GetIntParameter("myTransporterId"), aMember.GetIntParameter("myTransportedUnit") });
		return true;
	}
	return PLCO_Persistent<PL_CAI_CommanderAI_Data>::CreateDynamicMember(aMember);
}

void PL_CAI_CommanderAI_Data::RestorePlatoonUnits()
{
	for (const PL_CAI_SavedPlatoonUnit& record : mySavedPlatoonUnits)
	{
		if (record.myPlatoonIndex < 0 || size_t(record.myPlatoonIndex) >= myPlatoons.size())
		{
			QC_ERROR("PL_CAI_CommanderAI_Data::RestorePlatoonUnits(): a saved unit names platoon %d of %d", record.myPlatoonIndex,
				s32(myPlatoons.size()));
			continue;
		}
		if (record.myUnitId < 0 || record.myUnitId >= 512)
			continue;
		if (PL_CAI_GameUnit* unit = myObjects ? myObjects->GetUnit(u32(record.myUnitId)) : nullptr)
			myPlatoons[size_t(record.myPlatoonIndex)]->AppendUnitRecord(unit);
	}
	for (const PL_CAI_SavedUnitToCommand& record : mySavedUnitsToCommand)
	{
		if (record.myPlatoonIndex < 0 || size_t(record.myPlatoonIndex) >= myPlatoons.size())
		{
			QC_ERROR("PL_CAI_CommanderAI_Data::RestorePlatoonUnits(): a saved commanded unit names platoon %d of %d", record.myPlatoonIndex,
				s32(myPlatoons.size()));
			continue;
		}
		(void)myPlatoons[size_t(record.myPlatoonIndex)]->AppendUnitToCommand(record.myUnitId);
	}
	mySavedPlatoonUnits.clear();
	mySavedUnitsToCommand.clear();
	RestoreTransportRelations();
}

void PL_CAI_CommanderAI_Data::RestoreTransportRelations()
{
	// Each relation takes, in saved order, the passengers saved with its
	// transporter id; a relation naming no platoon is logged and dropped.
	std::vector<std::vector<u16>> passengersOf(512);
	for (const PL_CAI_SavedTransportedUnit& passenger : mySavedTransportedUnits)
	{
		if (passenger.myTransporterId >= 0 && passenger.myTransporterId < 512 && passenger.myTransportedUnit >= 0 && passenger.myTransportedUnit < 512)
			passengersOf[size_t(passenger.myTransporterId)].push_back(u16(passenger.myTransportedUnit));
	}
	for (const PL_CAI_SavedTransportRelation& saved : mySavedTransportRelations)
	{
		if (saved.myPlatoonIndex < 0 || size_t(saved.myPlatoonIndex) >= myPlatoons.size() || saved.myTransporterId < 0 || saved.myTransporterId >= 512)
		{
			QC_ERROR("PL_CAI_CommanderAI_Data::RestoreTransportRelations(): a saved relation names platoon %d of %d, transporter %d", saved.myPlatoonIndex,
				s32(myPlatoons.size()), saved.myTransporterId);
			continue;
		}
		const std::vector<u16>& passengers = passengersOf[size_t(saved.myTransporterId)];
		PL_CAI_TransportRelation relation;
		relation.Set(s16(saved.myTransporterId), passengers.data(), s32(passengers.size()), saved.myPosition[0], saved.myPosition[1],
			saved.myPosition[2], saved.myTransportedSquadId, QI_Time::ourCurrentTime);
		myPlatoons[size_t(saved.myPlatoonIndex)]->myTransportRelations.push_back(std::move(relation));
	}
	mySavedTransportRelations.clear();
	mySavedTransportedUnits.clear();
}

bool PL_CAI_CommanderAI_Data::PrivLoadOrder(u32 anInstanceId)
{
	if (myStrategicMapOrders.size() >= ourMaxSavedOrders)
	{
		QC_ERROR("PL_CAI_CommanderAI_Data::CreateDynamicMember(): more than %d saved strategic-map orders", s32(ourMaxSavedOrders));
		return false;
	}
	if (anInstanceId == 0)
	{
		QC_ERROR("PL_CAI_CommanderAI_Data::CreateDynamicMember(): a strategic-map order without an instance id");
		return false;
	}
	// The order loads itself under its id. New orders take ids above every
	// loaded one of this bot, so that none meets a loaded order's id.
	std::unique_ptr<PL_CAI_StrategicMap_Order> order = std::make_unique<PL_CAI_StrategicMap_Order>(anInstanceId);
	if (order->GetInstanceId() != anInstanceId)
		return false;
	++myStrategicMapOrderCounter;
	const u32 ai = u32(mySetup.myAIIndex);
	if (anInstanceId / 100000u == ai)
		myStrategicMapOrderCounter = std::max(myStrategicMapOrderCounter, s32(anInstanceId % 100000u) + 1);
	myStrategicMapOrders.push_back(std::move(order));
	myOrdersLoadedFlag = true;
	return true;
}
