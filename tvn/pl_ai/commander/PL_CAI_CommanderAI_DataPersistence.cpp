// The commander data's saved records: the platoons' units, units to command
// and transport relations, one dynamic member each.
//
//   type                               key (see locKey)                    parameters
//   "PL_CAI_StrategicMap_Order"        the order's instance id              none (the order saves itself)
//   "PL_CAI_TransportRelation"         AI x 1000 + k x 100 + r              "platoonIndex", "myTransporterId",
//                                                                           "myX", "myY", "myZ", "myTransportedSquadId",
//                                                                           "myTransportState", "myTransportIsIntact",
//                                                                           "myTransporterLastUpdateHealth", "myCreationTime"
//   "PL_CAI_TransportRelationTrpIds"   t + AI x 10000 + r x 100 + k x 1000  "myTransporterId", "myTransportedUnit"
//   "PL_CAI_PlatoonUnits"              k x 1000 + AI x 10000 + a            "platoonIndex", "myUnitIDs",
//                                                                           "myUnitsSquadIds", "myUnitsCreationTimestamp"
//   "PL_CAI_PlatoonUnitsToCommand"     k x 1000 + AI x 10000 + a            "platoonIndex", "myUnitsToCommandIds"
//   "PL_CAI_PlatoonState"              k + AI x 10000                       "platoonIndex", "myMissionId", "myRecord"
//                                                                           (the mission state, PL_CAI_Platoon_State;
//                                                                           empty without one), "myIdleState" (1: the
//                                                                           record is of the Idle state the platoon kept
//                                                                           on its mission), "myStateMissionId" (the
//                                                                           mission whose state was built last),
//                                                                           "myClassStrengthRatios"
//                                                                           (3 floats, hexadecimal), "myFrameCounter",
//                                                                           "myEnemiesNearPreviousCount", "myEnemiesNear",
//                                                                           "myEnemiesInFireRange", "myEnemiesInView" (unit
//                                                                           ids, 16 bits each, hexadecimal)
//   "PL_CAI_ScoutMap"                  0                                    "myTotal", "myLastDecayMark", "myTotalAfterDecay"
//   "PL_CAI_ScoutMapRow"               the row                              "myCells"
//   "PL_CAI_OpponentActivityRow"       the row                              "myActivity", "myDistance"
//   "PL_CAI_InfluenceRow"              the row                              "myDistance"
//   "PL_CAI_AssumedEnemy"              its index                            "myUnitIndex", "myCreationTime", "myWeaponRange",
//                                                                           "myPosition" (3 floats, hexadecimal), "myViewValues"
//                                                                           (2 floats, hexadecimal)
//   "PL_CAI_UnseenShot"                its index                            "myUnitIndex", "myPosition" (3 floats, hexadecimal)
//   "PL_CAI_DangerSet"                 the set (0 .. 2; 3 .. 5 the path       "myPositions", "myRadii", "myExpiryTimes" (floats,
//                                      costs' copies)                       hexadecimal)
//   "PL_CAI_SupportWeaponState"        the manager's index among the        "myName", "myReadyFlag", "myInUseFlag" (its record's
//                                      support-weapon managers (0 .. 255)   marks), "mySpent", "myLastUse", "myCoolingFlag",
//                                                                           "myCooldownEndedFlag", "myFirstUpdateFlag",
//                                                                           "myHasTargetFlag", "myFitness", "myTargetX",
//                                                                           "myTargetY", "myTargetZ"
//
// The map layers are saved because the missions are weighed by them and
// they are made from what the bot saw over the match: a loaded bot that
// made them anew would weigh its missions differently from the one that
// never stopped. A row is the hexadecimal of its values (floats, or 16-bit
// distances); rows are applied by Init, once the maps exist.
//
// A platoon's enemy lists are read by its next update before it rebuilds
// them (the count of those near, the view of an idle platoon bidding), so
// they are saved as the ids of the units. They are resolved once the bot's
// units are back (its first step); an id that no longer names an enemy
// unit of the bot is dropped.
//
// The enemies the bot heard but did not see and the danger sets live for
// seconds past the step that made them, and the next steps weigh by them
// (the activity map stamps an assumed enemy, paths keep out of a danger);
// they are saved as they are, an assumed enemy with its unit's index, which
// the next step looks up anyway. So are the shots heard since the last step,
// which that step turns into assumed enemies.
//
// The support weapons' state is saved because the game reports a weapon
// ready once, when its recharge ends: a loaded bot whose records were not
// ready would never fire again. Each support-weapon manager (the trees'
// offensive, radar and drop-pod managers, in the order the trees made them
// from the AI file) saves its weapon's name, its record's marks, what was
// spent on it and its cooldown. The records are held until Init has made
// the managers; the commander data's last use time is a member of its own.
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
#include "PL_CAI_GameUnit.h"
#include "PL_CAI_GameWrapper.h"
#include "PL_CAI_HexText.h"
#include "PL_CAI_OpponentActivityMap.h"
#include "PL_CAI_Platoon.h"
#include "PL_CAI_PlatoonMovement.h"
#include "PL_CAI_Platoon_State.h"
#include "PL_CAI_Platoon_State_Idle.h"
#include "PLCO_PersistentDynamicMember.h"
#include "PL_CAI_ScoutMap.h"
#include "PL_CAI_SupportWeaponManager.h"
#include "QC_Debug.h"
#include "QI_Time.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <set>
#include <type_traits>

namespace
{
	const char* const locSavedOrder = "PL_CAI_StrategicMap_Order";
	const char* const locSavedTransportRelation = "PL_CAI_TransportRelation";
	const char* const locSavedTransportedUnit = "PL_CAI_TransportRelationTrpIds";
	const char* const locSavedPlatoonUnits = "PL_CAI_PlatoonUnits";
	const char* const locSavedUnitsToCommand = "PL_CAI_PlatoonUnitsToCommand";
	const char* const locSavedPlatoonState = "PL_CAI_PlatoonState";
	// A state record is far shorter.
	constexpr size_t locMaxStateRecordLength = 65536 * 8;
	const char* const locSavedScoutMap = "PL_CAI_ScoutMap";
	const char* const locSavedScoutRow = "PL_CAI_ScoutMapRow";
	const char* const locSavedActivityRow = "PL_CAI_OpponentActivityRow";
	const char* const locSavedInfluenceRow = "PL_CAI_InfluenceRow";
	const char* const locSavedAssumedEnemy = "PL_CAI_AssumedEnemy";
	const char* const locSavedDangerSet = "PL_CAI_DangerSet";
	const char* const locSavedUnseenShot = "PL_CAI_UnseenShot";
	// Most shots heard between two steps a load takes.
	constexpr size_t locMaxSavedUnseenShots = 65536;
	// Most entries a loaded danger set takes.
	constexpr size_t locMaxSavedDangers = 4096;
	const char* const locSavedSupportWeapon = "PL_CAI_SupportWeaponState";
	// A manager's weapon name is at most this long.
	constexpr size_t locMaxWeaponNameLength = 255;

	// The flags of a support-weapon record, in the order they are saved.
	struct SavedSupportFlag
	{
		const char* myName;
		bool PL_CAI_SavedSupportWeapon::*myFlag;
	};
	const SavedSupportFlag locSavedSupportFlags[] = { { "myReadyFlag", &PL_CAI_SavedSupportWeapon::myReadyFlag },
		{ "myInUseFlag", &PL_CAI_SavedSupportWeapon::myInUseFlag }, { "myCoolingFlag", &PL_CAI_SavedSupportWeapon::myCoolingFlag },
		{ "myCooldownEndedFlag", &PL_CAI_SavedSupportWeapon::myCooldownEndedFlag },
		{ "myFirstUpdateFlag", &PL_CAI_SavedSupportWeapon::myFirstUpdateFlag }, { "myHasTargetFlag", &PL_CAI_SavedSupportWeapon::myHasTargetFlag } };
	const char* const locSavedTargetNames[3] = { "myTargetX", "myTargetY", "myTargetZ" };

	// The support-weapon managers among the commander data's managers, in
	// their order.
	std::vector<PL_CAI_SupportWeaponManagerBase*> locSupportWeaponManagers(const std::vector<std::unique_ptr<PL_CAI_Manager>>& someManagers)
	{
		std::vector<PL_CAI_SupportWeaponManagerBase*> managers;
		for (const std::unique_ptr<PL_CAI_Manager>& manager : someManagers)
		{
			if (PL_CAI_SupportWeaponManagerBase* weapon = dynamic_cast<PL_CAI_SupportWeaponManagerBase*>(manager.get()))
				managers.push_back(weapon);
		}
		return managers;
	}

	// The enemy lists saved with a platoon's state record, in the order of
	// PL_CAI_SavedPlatoonState::myEnemyIds.
	struct SavedEnemyList
	{
		const char* myName;
		std::vector<PL_CAI_GameUnit*> PL_CAI_Platoon::*myList;
	};
	const SavedEnemyList locSavedEnemyLists[] = { { "myEnemiesNear", &PL_CAI_Platoon::myEnemiesNear },
		{ "myEnemiesInFireRange", &PL_CAI_Platoon::myEnemiesInFireRange }, { "myEnemiesInView", &PL_CAI_Platoon::myEnemiesInView } };
	static_assert(std::size(locSavedEnemyLists) == std::extent_v<decltype(PL_CAI_SavedPlatoonState::myEnemyIds)>);
	constexpr s32 locNumUnitIds = 512;

	std::string locUnitIdsText(const std::vector<s32>& someIds)
	{
		std::string text;
		text.reserve(someIds.size() * 4);
		for (const s32 id : someIds)
		{
			const u16 value = u16(id);
			PL_CAI_AppendHex(text, &value, sizeof(value));
		}
		return text;
	}

	// The ids of a saved list (none when the save has no such list); false
	// when the text is no list of at most 512 unit ids.
	bool locReadUnitIds(const char* aText, std::vector<s32>& someIds)
	{
		someIds.clear();
		if (!aText)
			return true;
		const size_t length = std::strlen(aText);
		if (length % 4 != 0 || length > size_t(locNumUnitIds) * 4)
			return false;
		for (size_t i = 0; i < length; i += 4)
		{
			u16 value = 0;
			if (!PL_CAI_ReadHex(aText + i, &value, sizeof(value)) || value >= locNumUnitIds)
			{
				someIds.clear();
				return false;
			}
			someIds.push_back(s32(value));
		}
		return true;
	}

	// The row aRow of an n-wide grid as text.
	template <typename T>
	std::string locRowText(const std::vector<T>& someCells, s32 aSide, s32 aRow)
	{
		std::string text;
		text.reserve(size_t(aSide) * sizeof(T) * 2);
		PL_CAI_AppendHex(text, someCells.data() + size_t(aRow) * size_t(aSide), size_t(aSide) * sizeof(T));
		return text;
	}

	// A saved grid of aSide x aSide values from its rows; false when a row
	// is missing, has another width or is not hexadecimal.
	template <typename T>
	bool locGridFromRows(const std::vector<std::string>& someRows, s32 aSide, std::vector<T>& someCells)
	{
		if (aSide <= 0 || someRows.size() != size_t(aSide))
			return false;
		someCells.assign(size_t(aSide) * size_t(aSide), T());
		for (size_t row = 0; row < someRows.size(); ++row)
		{
			if (someRows[row].size() != size_t(aSide) * sizeof(T) * 2 ||
				!PL_CAI_ReadHex(someRows[row].c_str(), someCells.data() + row * size_t(aSide), size_t(aSide) * sizeof(T)))
				return false;
		}
		return true;
	}

	// Removes the i-th record the way a platoon removes a member: the last
	// record of the same platoon takes its place (the other platoons'
	// records keep their order).
	template <typename T>
	void locRemoveSwapInPlatoon(std::vector<T>& someRecords, size_t anIndex)
	{
		size_t last = anIndex;
		for (size_t j = anIndex + 1; j < someRecords.size(); ++j)
		{
			if (someRecords[j].myPlatoonIndex == someRecords[anIndex].myPlatoonIndex)
				last = j;
		}
		if (last != anIndex)
			someRecords[anIndex] = someRecords[last];
		someRecords.erase(someRecords.begin() + std::ptrdiff_t(last));
	}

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

	// Where a transport stood, so that a loaded one goes on from there.
	void locAddTransportProgress(PLCO_PersistentDynamicMember& aRecord, s32 aState, bool anIntactFlag, s32 aLastHealth, f32 aCreationTime)
	{
		aRecord.AddIntParameter("myTransportState", aState);
		aRecord.AddIntParameter("myTransportIsIntact", anIntactFlag ? 1 : 0);
		aRecord.AddIntParameter("myTransporterLastUpdateHealth", aLastHealth);
		aRecord.AddFloatParameter("myCreationTime", aCreationTime);
	}
}

bool PL_CAI_CommanderAI_Data::PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump)
{
	const u32 ai = u32(mySetup.myAIIndex);
	for (const std::unique_ptr<PL_CAI_StrategicMap_Order>& order : myStrategicMapOrders)
	{
		if (!aLump.PersistDynamicMember(locSavedOrder, order->GetInstanceId()))
			return false;
	}
	// The platoons' members and commanded units, then those a load has not
	// given to its platoons yet (its first step has not come), as read: the
	// a-th record of platoon k under the key of k and a.
	std::vector<PL_CAI_SavedPlatoonUnit> units;
	std::vector<PL_CAI_SavedUnitToCommand> commanded;
	for (size_t k = 0; k < myPlatoons.size(); ++k)
	{
		const PL_CAI_Platoon& platoon = *myPlatoons[k];
		const size_t count = std::min({ platoon.myUnitsId.size(), platoon.myUnitsSquadIds.size(), platoon.myUnitsCreationTimes.size() });
		for (size_t a = 0; a < count; ++a)
			units.push_back(PL_CAI_SavedPlatoonUnit{ s32(k), platoon.myUnitsId[a], platoon.myUnitsSquadIds[a], platoon.myUnitsCreationTimes[a] });
		for (s32 id : platoon.myUnitsToCommandIds)
			commanded.push_back(PL_CAI_SavedUnitToCommand{ s32(k), id });
	}
	// The mission states and what the platoons keep besides: a load's
	// record not given to its platoon yet, else the platoon's own (the
	// record a load gave it that no state took yet, or its state's).
	SavedRecordKeys stateKeys;
	const auto saveState = [&](const PL_CAI_SavedPlatoonState& aSaved) {
		PLCO_PersistentDynamicMember* record =
			aLump.PersistDynamicMember(locSavedPlatoonState, stateKeys.Take(u32(aSaved.myPlatoonIndex) + ai * 10000u));
		if (!record)
			return false;
		record->AddIntParameter("platoonIndex", aSaved.myPlatoonIndex);
		record->AddIntParameter("myMissionId", aSaved.myMissionId);
		record->AddStringParameter("myRecord", aSaved.myRecord.c_str());
		record->AddIntParameter("myIdleState", aSaved.myIdleStateFlag ? 1 : 0);
		record->AddIntParameter("myStateMissionId", aSaved.myStateMissionId);
		std::string ratios;
		PL_CAI_AppendHex(ratios, aSaved.myClassStrengthRatios, sizeof(aSaved.myClassStrengthRatios));
		record->AddStringParameter("myClassStrengthRatios", ratios.c_str());
		record->AddIntParameter("myFrameCounter", aSaved.myFrameCounter);
		record->AddIntParameter("myEnemiesNearPreviousCount", aSaved.myEnemiesNearPreviousCount);
		for (size_t i = 0; i < std::size(locSavedEnemyLists); ++i)
			record->AddStringParameter(locSavedEnemyLists[i].myName, locUnitIdsText(aSaved.myEnemyIds[i]).c_str());
		return true;
	};
	// A load's records not given to the platoons yet stand for them.
	std::set<s32> pending;
	for (const PL_CAI_SavedPlatoonState& saved : mySavedPlatoonStates)
	{
		if (!saveState(saved))
			return false;
		pending.insert(saved.myPlatoonIndex);
	}
	for (size_t k = 0; k < myPlatoons.size(); ++k)
	{
		if (pending.count(s32(k)) != 0)
			continue;
		const PL_CAI_Platoon& platoon = *myPlatoons[k];
		PL_CAI_SavedPlatoonState saved;
		saved.myPlatoonIndex = s32(k);
		std::copy(std::begin(platoon.myClassStrengthRatios), std::end(platoon.myClassStrengthRatios), saved.myClassStrengthRatios);
		saved.myFrameCounter = platoon.myFrameCounter;
		saved.myEnemiesNearPreviousCount = platoon.myEnemiesNearPreviousCount;
		saved.myStateMissionId = platoon.myStateMissionId;
		for (size_t i = 0; i < std::size(locSavedEnemyLists); ++i)
		{
			for (const PL_CAI_GameUnit* enemy : platoon.*locSavedEnemyLists[i].myList)
				saved.myEnemyIds[i].push_back(s32(enemy->myId));
		}
		const PL_CAI_Platoon_State* state = platoon.GetState();
		if (!platoon.myLoadedStateRecord.empty())
		{
			saved.myMissionId = platoon.myLoadedStateMissionId;
			saved.myRecord = platoon.myLoadedStateRecord;
		}
		else if (state && platoon.GetMissionId() != PL_CAI_Platoon::NO_MISSION && platoon.myStateMissionId == platoon.GetMissionId())
		{
			saved.myMissionId = platoon.myStateMissionId;
			saved.myRecord = state->WriteRecord();
			// A platoon that took again the mission whose state it built last
			// keeps its Idle state on it.
			saved.myIdleStateFlag = dynamic_cast<const PL_CAI_Platoon_State_Idle*>(state) != nullptr;
		}
		if (!saveState(saved))
			return false;
	}
	units.insert(units.end(), mySavedPlatoonUnits.begin(), mySavedPlatoonUnits.end());
	commanded.insert(commanded.end(), mySavedUnitsToCommand.begin(), mySavedUnitsToCommand.end());
	std::vector<u32> recordsOfPlatoon;
	const auto keyOf = [&recordsOfPlatoon, ai](s32 aPlatoonIndex) {
		const size_t k = size_t(std::max(aPlatoonIndex, 0));
		if (recordsOfPlatoon.size() <= k)
			recordsOfPlatoon.resize(k + 1, 0);
		return u32(k) * 1000u + ai * 10000u + recordsOfPlatoon[k]++;
	};
	SavedRecordKeys unitKeys;
	for (const PL_CAI_SavedPlatoonUnit& unit : units)
	{
		PLCO_PersistentDynamicMember* record = aLump.PersistDynamicMember(locSavedPlatoonUnits, unitKeys.Take(keyOf(unit.myPlatoonIndex)));
		if (!record)
			return false;
		record->AddIntParameter("platoonIndex", unit.myPlatoonIndex);
		record->AddIntParameter("myUnitIDs", unit.myUnitId);
		record->AddIntParameter("myUnitsSquadIds", unit.mySquadId);
		record->AddFloatParameter("myUnitsCreationTimestamp", unit.myCreationTimestamp);
	}
	recordsOfPlatoon.clear();
	SavedRecordKeys commandKeys;
	for (const PL_CAI_SavedUnitToCommand& unit : commanded)
	{
		PLCO_PersistentDynamicMember* record = aLump.PersistDynamicMember(locSavedUnitsToCommand, commandKeys.Take(keyOf(unit.myPlatoonIndex)));
		if (!record)
			return false;
		record->AddIntParameter("platoonIndex", unit.myPlatoonIndex);
		record->AddIntParameter("myUnitsToCommandIds", unit.myUnitId);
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
			locAddTransportProgress(*record, relation.myTransportState, relation.myTransportIsIntact, relation.myTransporterLastUpdateHealth,
				relation.myCreationTime);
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
		if (relation.myProgressFlag)
			locAddTransportProgress(*record, relation.myTransportState, relation.myTransportIsIntact, relation.myTransporterLastUpdateHealth,
				relation.myCreationTime);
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
	return PrivPersistHeardEnemies(aLump) && PrivPersistMaps(aLump) && PrivPersistSupportWeapons(aLump);
}

bool PL_CAI_CommanderAI_Data::PrivPersistSupportWeapons(PLCO_PersistenceDatabaseWriteLump& aLump) const
{
	const std::vector<PL_CAI_SupportWeaponManagerBase*> managers = locSupportWeaponManagers(myManagers);
	for (size_t i = 0; i < managers.size() && i < size_t(ourMaxSavedSupportWeapons); ++i)
	{
		PL_CAI_SavedSupportWeapon saved;
		managers[i]->WriteSaved(saved);
		PLCO_PersistentDynamicMember* record = aLump.PersistDynamicMember(locSavedSupportWeapon, u32(i));
		if (!record)
			return false;
		record->AddStringParameter("myName", saved.myName.c_str());
		for (const SavedSupportFlag& flag : locSavedSupportFlags)
			record->AddIntParameter(flag.myName, saved.*flag.myFlag ? 1 : 0);
		record->AddFloatParameter("mySpent", saved.mySpent);
		record->AddFloatParameter("myLastUse", saved.myLastUse);
		record->AddFloatParameter("myFitness", saved.myFitness);
		for (s32 axis = 0; axis < 3; ++axis)
			record->AddFloatParameter(locSavedTargetNames[axis], saved.myTarget[axis]);
	}
	return true;
}

bool PL_CAI_CommanderAI_Data::PrivLoadSupportWeapon(const PLCO_PersistentDynamicMember& aMember)
{
	PL_CAI_SavedSupportWeapon saved;
	const u32 index = aMember.GetKey();
	const char* name = aMember.GetParameter("myName");
	bool validFlag = index < u32(ourMaxSavedSupportWeapons) && name && std::strlen(name) <= locMaxWeaponNameLength &&
		aMember.FindFloatParameter("mySpent", saved.mySpent) && aMember.FindFloatParameter("myLastUse", saved.myLastUse) &&
		aMember.FindFloatParameter("myFitness", saved.myFitness) && aMember.FindFloatParameter(locSavedTargetNames[0], saved.myTarget[0]) &&
		aMember.FindFloatParameter(locSavedTargetNames[1], saved.myTarget[1]) && aMember.FindFloatParameter(locSavedTargetNames[2], saved.myTarget[2]) &&
		std::none_of(mySavedSupportWeapons.begin(), mySavedSupportWeapons.end(),
			[index](const PL_CAI_SavedSupportWeapon& anOther) { return anOther.myIndex == s32(index); });
	for (const SavedSupportFlag& flag : locSavedSupportFlags)
	{
		s32 value = -1;
		validFlag = validFlag && aMember.FindIntParameter(flag.myName, value) && (value == 0 || value == 1);
		saved.*flag.myFlag = value == 1;
	}
	if (!validFlag)
	{
		QC_ERROR("PL_CAI_CommanderAI_Data::CreateDynamicMember(): %s(%u) is no support-weapon state of manager 0 .. %d (a name of at most %d "
				 "characters, flags of 0 or 1, finite values), or names its manager twice",
			locSavedSupportWeapon, index, ourMaxSavedSupportWeapons - 1, s32(locMaxWeaponNameLength));
		return false;
	}
	saved.myIndex = s32(index);
	saved.myName = name;
	mySavedSupportWeapons.push_back(std::move(saved));
	return true;
}

void PL_CAI_CommanderAI_Data::RestoreSupportWeapons()
{
	const std::vector<PL_CAI_SupportWeaponManagerBase*> managers = locSupportWeaponManagers(myManagers);
	for (const PL_CAI_SavedSupportWeapon& saved : mySavedSupportWeapons)
	{
		PL_CAI_SupportWeaponManagerBase* manager = size_t(saved.myIndex) < managers.size() ? managers[size_t(saved.myIndex)] : nullptr;
		if (!manager || manager->GetName() != saved.myName)
		{
			const std::string found = manager ? "manages '" + manager->GetName() + "'" : "does not exist";
			QC_ERROR("PL_CAI_CommanderAI_Data::RestoreSupportWeapons(): the saved state of support weapon '%s' names manager %d, which %s; it is dropped",
				saved.myName.c_str(), saved.myIndex, found.c_str());
			continue;
		}
		manager->ApplySaved(saved);
	}
	mySavedSupportWeapons.clear();
}

bool PL_CAI_CommanderAI_Data::PrivPersistHeardEnemies(PLCO_PersistenceDatabaseWriteLump& aLump) const
{
	for (size_t i = 0; i < myAssumedEnemies.size(); ++i)
	{
		const PL_CAI_AssumedEnemy& enemy = myAssumedEnemies[i];
		PLCO_PersistentDynamicMember* record = aLump.PersistDynamicMember(locSavedAssumedEnemy, u32(i));
		if (!record)
			return false;
		record->AddIntParameter("myUnitIndex", enemy.myUnitIndex);
		record->AddFloatParameter("myCreationTime", enemy.myCreationTime);
		record->AddFloatParameter("myWeaponRange", enemy.myWeaponRange);
		std::string text;
		PL_CAI_AppendHex(text, enemy.myPosition, sizeof(enemy.myPosition));
		record->AddStringParameter("myPosition", text.c_str());
		text.clear();
		PL_CAI_AppendHex(text, enemy.myViewValues, sizeof(enemy.myViewValues));
		record->AddStringParameter("myViewValues", text.c_str());
	}
	for (size_t i = 0; i < myUnseenShots.size() && i < locMaxSavedUnseenShots; ++i)
	{
		const PL_CAI_UnseenShot& shot = myUnseenShots[i];
		PLCO_PersistentDynamicMember* record = aLump.PersistDynamicMember(locSavedUnseenShot, u32(i));
		if (!record)
			return false;
		record->AddIntParameter("myUnitIndex", shot.myUnitIndex);
		std::string text;
		PL_CAI_AppendHex(text, shot.myPosition, sizeof(shot.myPosition));
		record->AddStringParameter("myPosition", text.c_str());
	}
	for (u32 set = 0; set < 6; ++set)
	{
		const PL_CAI_DangerSet& dangers = set < 3 ? myDangerSets[set] : mySharedDangerSets[set - 3];
		if (dangers.Count() == 0)
			continue;
		PLCO_PersistentDynamicMember* record = aLump.PersistDynamicMember(locSavedDangerSet, set);
		if (!record)
			return false;
		for (const auto& [name, values] : { std::pair{ "myPositions", &dangers.myPositions }, std::pair{ "myRadii", &dangers.myRadii },
				 std::pair{ "myExpiryTimes", &dangers.myExpiryTimes } })
		{
			std::string text;
			PL_CAI_AppendHex(text, values->data(), values->size() * sizeof(f32));
			record->AddStringParameter(name, text.c_str());
		}
	}
	return true;
}

bool PL_CAI_CommanderAI_Data::PrivLoadHeardEnemies(const PLCO_PersistentDynamicMember& aMember)
{
	const char* type = aMember.GetTypeName();
	// The floats of a hexadecimal parameter; false when it is missing, not
	// hexadecimal or holds more than aMax of them (or not exactly aMax
	// with anExactFlag).
	const auto floats = [&aMember](const char* aName, size_t aMax, bool anExactFlag, std::vector<f32>& someValues) {
		const char* text = aMember.GetParameter(aName);
		const size_t length = text ? std::strlen(text) : 0;
		const size_t count = length / (sizeof(f32) * 2);
		if (!text || length % (sizeof(f32) * 2) != 0 || count > aMax || (anExactFlag && count != aMax))
			return false;
		someValues.resize(count);
		return count == 0 || PL_CAI_ReadHex(text, someValues.data(), count * sizeof(f32));
	};
	if (std::strcmp(type, locSavedAssumedEnemy) == 0)
	{
		PL_CAI_AssumedEnemy enemy;
		const s32 unitIndex = aMember.GetIntParameter("myUnitIndex");
		std::vector<f32> position;
		std::vector<f32> viewValues;
		if (unitIndex < 0 || unitIndex >= locNumUnitIds || myAssumedEnemies.size() >= size_t(locNumUnitIds) ||
			!floats("myPosition", 3, true, position) || !floats("myViewValues", 2, true, viewValues))
		{
			QC_ERROR("PL_CAI_CommanderAI_Data::CreateDynamicMember(): %s(%u) is no assumed enemy of unit 0 .. %d with a position, or one too many",
				type, aMember.GetKey(), locNumUnitIds - 1);
			return false;
		}
		enemy.myUnitIndex = u16(unitIndex);
		enemy.myCreationTime = aMember.GetFloatParameter("myCreationTime");
		enemy.myWeaponRange = aMember.GetFloatParameter("myWeaponRange");
		std::copy(position.begin(), position.end(), enemy.myPosition);
		std::copy(viewValues.begin(), viewValues.end(), enemy.myViewValues);
		// The unit itself is looked up by the next step.
		myAssumedEnemies.push_back(enemy);
		return true;
	}
	if (std::strcmp(type, locSavedUnseenShot) == 0)
	{
		const s32 unitIndex = aMember.GetIntParameter("myUnitIndex");
		std::vector<f32> position;
		if (unitIndex < 0 || unitIndex >= locNumUnitIds || myUnseenShots.size() >= locMaxSavedUnseenShots || !floats("myPosition", 3, true, position))
		{
			QC_ERROR("PL_CAI_CommanderAI_Data::CreateDynamicMember(): %s(%u) is no shot of unit 0 .. %d with a position, or one of more than %d",
				type, aMember.GetKey(), locNumUnitIds - 1, s32(locMaxSavedUnseenShots));
			return false;
		}
		PL_CAI_UnseenShot shot;
		shot.myUnitIndex = u16(unitIndex);
		std::copy(position.begin(), position.end(), shot.myPosition);
		myUnseenShots.push_back(shot);
		return true;
	}
	const u32 set = aMember.GetKey();
	PL_CAI_DangerSet dangers;
	if (set >= 6 || !floats("myRadii", locMaxSavedDangers, false, dangers.myRadii) ||
		!floats("myPositions", dangers.myRadii.size() * 2, true, dangers.myPositions) ||
		!floats("myExpiryTimes", dangers.myRadii.size(), true, dangers.myExpiryTimes))
	{
		QC_ERROR("PL_CAI_CommanderAI_Data::CreateDynamicMember(): %s(%u) is no danger set 0 .. 5 of at most %d entries", type, set,
			s32(locMaxSavedDangers));
		return false;
	}
	(set < 3 ? myDangerSets[set] : mySharedDangerSets[set - 3]) = std::move(dangers);
	return true;
}

bool PL_CAI_CommanderAI_Data::PrivPersistMaps(PLCO_PersistenceDatabaseWriteLump& aLump) const
{
	if (myScoutMap && myScoutMap->GetResolution() > 0)
	{
		PLCO_PersistentDynamicMember* totals = aLump.PersistDynamicMember(locSavedScoutMap, 0);
		if (!totals)
			return false;
		totals->AddFloatParameter("myTotal", myScoutMap->GetTotal());
		totals->AddIntParameter("myLastDecayMark", myScoutMap->GetLastDecayMark());
		totals->AddFloatParameter("myTotalAfterDecay", myScoutMap->GetTotalAfterDecay());
		const s32 side = myScoutMap->GetResolution();
		std::vector<f32> cells(size_t(side) * size_t(side));
		for (size_t i = 0; i < cells.size(); ++i)
			cells[i] = myScoutMap->GetCell(s32(i));
		for (s32 row = 0; row < side; ++row)
		{
			PLCO_PersistentDynamicMember* record = aLump.PersistDynamicMember(locSavedScoutRow, u32(row));
			if (!record)
				return false;
			record->AddStringParameter("myCells", locRowText(cells, side, row).c_str());
		}
	}
	if (myOpponentActivityMap)
	{
		const s32 side = myOpponentActivityMap->GetSide();
		for (s32 row = 0; row < side; ++row)
		{
			PLCO_PersistentDynamicMember* record = aLump.PersistDynamicMember(locSavedActivityRow, u32(row));
			if (!record)
				return false;
			record->AddStringParameter("myActivity", locRowText(myOpponentActivityMap->GetActivity(), side, row).c_str());
			record->AddStringParameter("myDistance", locRowText(myOpponentActivityMap->GetDistance(), side, row).c_str());
		}
	}
	const s32 side = myInfluenceMapResolution;
	if (side > 0 && myInfluenceGrid.size() == size_t(side) * size_t(side))
	{
		for (s32 row = 0; row < side; ++row)
		{
			PLCO_PersistentDynamicMember* record = aLump.PersistDynamicMember(locSavedInfluenceRow, u32(row));
			if (!record)
				return false;
			record->AddStringParameter("myDistance", locRowText(myInfluenceGrid, side, row).c_str());
		}
	}
	return true;
}

bool PL_CAI_CommanderAI_Data::PrivLoadMapRow(const PLCO_PersistentDynamicMember& aMember)
{
	const char* type = aMember.GetTypeName();
	if (std::strcmp(type, locSavedScoutMap) == 0)
	{
		mySavedMaps.myHasScoutTotalsFlag = true;
		mySavedMaps.myScoutTotal = aMember.GetFloatParameter("myTotal");
		mySavedMaps.myScoutLastDecayMark = aMember.GetIntParameter("myLastDecayMark");
		mySavedMaps.myScoutTotalAfterDecay = aMember.GetFloatParameter("myTotalAfterDecay");
		return true;
	}
	const u32 row = aMember.GetKey();
	if (row >= u32(ourMaxMapResolution))
	{
		QC_ERROR("PL_CAI_CommanderAI_Data::CreateDynamicMember(): %s names row %u, outside 0 .. %d", type, row, ourMaxMapResolution - 1);
		return false;
	}
	const auto take = [&aMember, row, type](std::vector<std::string>& someRows, const char* aName, size_t aValueSize) {
		const char* text = aMember.GetParameter(aName);
		if (!text || std::strlen(text) > size_t(ourMaxMapResolution) * aValueSize * 2)
		{
			QC_ERROR("PL_CAI_CommanderAI_Data::CreateDynamicMember(): %s %u holds no %s of at most %d values", type, row, aName, ourMaxMapResolution);
			return false;
		}
		if (someRows.size() <= row)
			someRows.resize(size_t(row) + 1);
		someRows[row] = text;
		return true;
	};
	if (std::strcmp(type, locSavedScoutRow) == 0)
		return take(mySavedMaps.myScoutRows, "myCells", sizeof(f32));
	if (std::strcmp(type, locSavedActivityRow) == 0)
		return take(mySavedMaps.myActivityRows, "myActivity", sizeof(f32)) &&
			take(mySavedMaps.myActivityDistanceRows, "myDistance", sizeof(u16));
	return take(mySavedMaps.myInfluenceRows, "myDistance", sizeof(u16));
}

void PL_CAI_CommanderAI_Data::RestoreMaps()
{
	const PL_CAI_SavedMaps saved = std::move(mySavedMaps);
	mySavedMaps = PL_CAI_SavedMaps();
	if (saved.myHasScoutTotalsFlag || !saved.myScoutRows.empty())
	{
		std::vector<f32> cells;
		if (!myScoutMap || !saved.myHasScoutTotalsFlag || !locGridFromRows(saved.myScoutRows, myScoutMap->GetResolution(), cells) ||
			!myScoutMap->Restore(cells, saved.myScoutTotal, saved.myScoutLastDecayMark, saved.myScoutTotalAfterDecay))
			QC_ERROR("PL_CAI_CommanderAI_Data::RestoreMaps(): the saved scout map (%u rows) does not fit the scout map of resolution %d", u32(saved.myScoutRows.size()),
				myScoutMap ? myScoutMap->GetResolution() : 0);
	}
	if (!saved.myActivityRows.empty())
	{
		std::vector<f32> activity;
		std::vector<u16> distance;
		const s32 side = myOpponentActivityMap ? myOpponentActivityMap->GetSide() : 0;
		if (!locGridFromRows(saved.myActivityRows, side, activity) || !locGridFromRows(saved.myActivityDistanceRows, side, distance) ||
			!myOpponentActivityMap->Restore(activity, distance))
			QC_ERROR("PL_CAI_CommanderAI_Data::RestoreMaps(): the saved opponent activity map (%u rows) does not fit the map of side %d",
				u32(saved.myActivityRows.size()), side);
	}
	if (!saved.myInfluenceRows.empty())
	{
		std::vector<u16> grid;
		if (locGridFromRows(saved.myInfluenceRows, myInfluenceMapResolution, grid) && grid.size() == myInfluenceGrid.size())
			myInfluenceGrid = std::move(grid);
		else
			QC_ERROR("PL_CAI_CommanderAI_Data::RestoreMaps(): the saved influence grid (%u rows) does not fit the grid of resolution %d",
				u32(saved.myInfluenceRows.size()), myInfluenceMapResolution);
	}
}

bool PL_CAI_CommanderAI_Data::CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember)
{
	const char* type = aMember.GetTypeName();
	if (std::strcmp(type, locSavedOrder) == 0)
		return PrivLoadOrder(aMember.GetKey());
	if (std::strcmp(type, locSavedScoutMap) == 0 || std::strcmp(type, locSavedScoutRow) == 0 || std::strcmp(type, locSavedActivityRow) == 0 ||
		std::strcmp(type, locSavedInfluenceRow) == 0)
		return PrivLoadMapRow(aMember);
	if (std::strcmp(type, locSavedAssumedEnemy) == 0 || std::strcmp(type, locSavedUnseenShot) == 0 || std::strcmp(type, locSavedDangerSet) == 0)
		return PrivLoadHeardEnemies(aMember);
	if (std::strcmp(type, locSavedSupportWeapon) == 0)
		return PrivLoadSupportWeapon(aMember);
	// A platoon index is checked where the records are applied (the
	// platoons exist only then); here only what no platoon can have is
	// refused: a negative index, or more records than unit ids exist.
	const s32 platoonIndex = aMember.GetIntParameter("platoonIndex");
	if (std::strcmp(type, locSavedPlatoonUnits) == 0 || std::strcmp(type, locSavedUnitsToCommand) == 0 ||
		std::strcmp(type, locSavedTransportRelation) == 0 || std::strcmp(type, locSavedPlatoonState) == 0)
	{
		if (platoonIndex < 0 || platoonIndex >= ourMaxSavedPlatoons)
		{
			QC_ERROR("PL_CAI_CommanderAI_Data::CreateDynamicMember(): %s(%u) names platoon %d, outside 0 .. %d", type, aMember.GetKey(),
				platoonIndex, ourMaxSavedPlatoons - 1);
			return false;
		}
	}
	const size_t saved = mySavedPlatoonUnits.size() + mySavedUnitsToCommand.size() + mySavedTransportRelations.size() +
		mySavedTransportedUnits.size() + mySavedPlatoonStates.size();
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
		PL_CAI_SavedTransportRelation relation;
		relation.myPlatoonIndex = platoonIndex;
		relation.myTransporterId = aMember.GetIntParameter("myTransporterId");
		relation.myPosition[0] = aMember.GetFloatParameter("myX");
		relation.myPosition[1] = aMember.GetFloatParameter("myY");
		relation.myPosition[2] = aMember.GetFloatParameter("myZ");
		relation.myTransportedSquadId = aMember.GetIntParameter("myTransportedSquadId");
		if (aMember.GetParameter("myTransportState"))
		{
			const s32 state = aMember.GetIntParameter("myTransportState");
			const f32 created = aMember.GetFloatParameter("myCreationTime");
			if (state < PL_CAI_PlatoonMovement::STATE_LOADING || state > PL_CAI_PlatoonMovement::STATE_ABORTED || !std::isfinite(created))
				QC_ERROR("PL_CAI_CommanderAI_Data::CreateDynamicMember(): %s(%u) holds transport state %d, created at %f: it starts loading",
					type, aMember.GetKey(), state, created);
			else
			{
				relation.myProgressFlag = true;
				relation.myTransportState = state;
				relation.myTransportIsIntact = aMember.GetBoolParameter("myTransportIsIntact");
				relation.myTransporterLastUpdateHealth = aMember.GetIntParameter("myTransporterLastUpdateHealth");
				relation.myCreationTime = created;
			}
		}
		mySavedTransportRelations.push_back(relation);
		return true;
	}
	if (std::strcmp(type, locSavedPlatoonState) == 0)
	{
		// The record itself is read by the state it is given to.
		const char* text = aMember.GetParameter("myRecord");
		if (!text || std::strlen(text) > locMaxStateRecordLength)
		{
			QC_ERROR("PL_CAI_CommanderAI_Data::CreateDynamicMember(): %s(%u) holds no record of at most %d characters", type, aMember.GetKey(),
				s32(locMaxStateRecordLength));
			return false;
		}
		PL_CAI_SavedPlatoonState saved;
		saved.myPlatoonIndex = platoonIndex;
		saved.myMissionId = aMember.GetIntParameter("myMissionId");
		saved.myRecord = text;
		saved.myIdleStateFlag = aMember.GetIntParameter("myIdleState") != 0;
		// A save without it builds the state of the platoon's mission anew.
		if (!aMember.FindIntParameter("myStateMissionId", saved.myStateMissionId) || saved.myStateMissionId < PL_CAI_Platoon::NO_STATE_MISSION)
			saved.myStateMissionId = PL_CAI_Platoon::NO_STATE_MISSION;
		const char* ratios = aMember.GetParameter("myClassStrengthRatios");
		if (!ratios || std::strlen(ratios) != sizeof(saved.myClassStrengthRatios) * 2 ||
			!PL_CAI_ReadHex(ratios, saved.myClassStrengthRatios, sizeof(saved.myClassStrengthRatios)))
		{
			QC_ERROR("PL_CAI_CommanderAI_Data::CreateDynamicMember(): %s(%u) holds no three strength ratios", type, aMember.GetKey());
			return false;
		}
		saved.myFrameCounter = std::clamp(aMember.GetIntParameter("myFrameCounter"), 0, 4);
		saved.myEnemiesNearPreviousCount = std::max(aMember.GetIntParameter("myEnemiesNearPreviousCount"), 0);
		// A damaged list is dropped: the platoon's next update rebuilds it.
		for (size_t i = 0; i < std::size(locSavedEnemyLists); ++i)
		{
			if (!locReadUnitIds(aMember.GetParameter(locSavedEnemyLists[i].myName), saved.myEnemyIds[i]))
				QC_ERROR("PL_CAI_CommanderAI_Data::CreateDynamicMember(): %s(%u) holds no list of unit ids in %s", type, aMember.GetKey(),
					locSavedEnemyLists[i].myName);
		}
		mySavedPlatoonStates.push_back(std::move(saved));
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
	for (PL_CAI_SavedPlatoonState& record : mySavedPlatoonStates)
	{
		if (size_t(record.myPlatoonIndex) >= myPlatoons.size())
		{
			QC_ERROR("PL_CAI_CommanderAI_Data::RestorePlatoonUnits(): a saved mission state names platoon %d of %d", record.myPlatoonIndex,
				s32(myPlatoons.size()));
			continue;
		}
		PL_CAI_Platoon& platoon = *myPlatoons[size_t(record.myPlatoonIndex)];
		std::copy(std::begin(record.myClassStrengthRatios), std::end(record.myClassStrengthRatios), platoon.myClassStrengthRatios);
		platoon.myFrameCounter = record.myFrameCounter;
		platoon.myEnemiesNearPreviousCount = record.myEnemiesNearPreviousCount;
		for (size_t i = 0; i < std::size(locSavedEnemyLists); ++i)
		{
			std::vector<PL_CAI_GameUnit*>& list = platoon.*locSavedEnemyLists[i].myList;
			list.clear();
			for (const s32 id : record.myEnemyIds[i])
			{
				if (PL_CAI_GameUnit* enemy = PrivFindEnemyOfLoad(id))
					list.push_back(enemy);
			}
		}
		platoon.myStateMissionId = record.myStateMissionId;
		if (record.myIdleStateFlag)
		{
			// The Idle state the platoon kept on its mission: the loaded
			// platoon's own Idle state takes the record, and the mission
			// builds no state, as in the match that never stopped.
			PL_CAI_Platoon_State_Idle* idle = dynamic_cast<PL_CAI_Platoon_State_Idle*>(platoon.GetState());
			if (!idle || record.myMissionId != platoon.GetMissionId() || !idle->ReadRecord(record.myRecord))
				QC_ERROR("PL_CAI_CommanderAI_Data::RestorePlatoonUnits(): platoon %d cannot take back the Idle state it kept on mission %d",
					record.myPlatoonIndex, record.myMissionId);
			continue;
		}
		platoon.myLoadedStateMissionId = record.myMissionId;
		platoon.myLoadedStateRecord = std::move(record.myRecord);
	}
	mySavedPlatoonUnits.clear();
	mySavedUnitsToCommand.clear();
	mySavedPlatoonStates.clear();
	RestoreTransportRelations();
}

void PL_CAI_CommanderAI_Data::ForgetUnitOfLoad(s32 anId)
{
	std::set<s32> platoons;
	for (const PL_CAI_SavedPlatoonUnit& record : mySavedPlatoonUnits)
	{
		if (record.myUnitId == anId)
			platoons.insert(record.myPlatoonIndex);
	}
	// Each platoon as PL_CAI_Platoon::RemoveUnit, then CommandSquads.
	for (const s32 platoon : platoons)
	{
		s32 squad = -1;
		for (size_t i = 0; i < mySavedPlatoonUnits.size();)
		{
			if (mySavedPlatoonUnits[i].myPlatoonIndex != platoon || mySavedPlatoonUnits[i].myUnitId != anId)
			{
				++i;
				continue;
			}
			for (size_t c = 0; c < mySavedUnitsToCommand.size();)
			{
				if (mySavedUnitsToCommand[c].myPlatoonIndex == platoon && mySavedUnitsToCommand[c].myUnitId == anId)
				{
					squad = mySavedPlatoonUnits[i].mySquadId;
					locRemoveSwapInPlatoon(mySavedUnitsToCommand, c);
				}
				else
					++c;
			}
			locRemoveSwapInPlatoon(mySavedPlatoonUnits, i);
		}
		if (squad == -1)
			continue;
		const auto mate = std::find_if(mySavedPlatoonUnits.begin(), mySavedPlatoonUnits.end(),
			[platoon, squad](const PL_CAI_SavedPlatoonUnit& aRecord) { return aRecord.myPlatoonIndex == platoon && aRecord.mySquadId == squad; });
		if (mate != mySavedPlatoonUnits.end())
			mySavedUnitsToCommand.push_back(PL_CAI_SavedUnitToCommand{ platoon, mate->myUnitId });
	}
}

PL_CAI_GameUnit* PL_CAI_CommanderAI_Data::PrivFindEnemyOfLoad(s32 anId) const
{
	PL_CAI_GameUnit* unit = myObjects && anId >= 0 && anId < locNumUnitIds ? myObjects->GetUnit(u32(anId)) : nullptr;
	const s32 ownTeam = mySetup.myWrapper ? mySetup.myWrapper->GetOwnTeam() : -1;
	return unit && unit->myTeam != 0 && unit->myTeam != ownTeam ? unit : nullptr;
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
		// The transport goes on where it stood (an older record: loading).
		if (saved.myProgressFlag)
		{
			relation.myTransportState = saved.myTransportState;
			relation.myTransportIsIntact = saved.myTransportIsIntact;
			relation.myTransporterLastUpdateHealth = saved.myTransporterLastUpdateHealth;
			relation.myCreationTime = saved.myCreationTime;
		}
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
