// TVNG_ResupplySquadsManager: squads bought back to full strength. A player
// pays the missing members' costs (from the squad's definition) in action
// points; after the drop delay the missing members arrive at the squad's
// position, in the squad, for its owner. An order can be cancelled before
// the drop (the cost is not given back). A squad that is gone before the
// drop (its last member dies or the units are removed) is refunded in full,
// once, the refund scaled by the owner's upkeep factor. A finished or ended
// order stays for the ready delay before the squad may be resupplied again.
//
// Players hear ResupplyBegin (the owner's team), ResupplyFinished and
// ResupplyReady (the ordering player) and ResupplyCanceled (the owner's
// team). The delays are the game data's "myResupplyInfo" ("myDropDelay",
// "myReadyDelay"; 0 without it).
//
// Owned by the game, which runs Update once per step. Saved with the match:
// each order is a dynamic member "TVNG_ResupplySquadsManager::myResupplyTasks"
// keyed by squad id + 1 with "mySquadId" and "myPlayerId", and a persistent
// task of its own whose unit types are dynamic members keyed from 1. Saved
// orders that name no squad id, a player slot above 15 or unit types the
// match lacks are refused (logged) and fail the load. Main thread only.
#pragma once

#include "PLCO_Persistent.h"
#include "QC_GrowingArray.h"
#include "QC_Types.h"
#include "QC_Vector3.h"

class Ice;
class PLG_Unit;

class TVNG_ResupplySquadsManager : public PLCO_Persistent<TVNG_ResupplySquadsManager>
{
public:
	static constexpr const char* ourPersistentTypeName = "TVNG_ResupplySquadsManager";

	// One order in progress.
	class TVNG_ResupplySquadTask : public PLCO_Persistent<TVNG_ResupplySquadTask>
	{
	public:
		static constexpr const char* ourPersistentTypeName = "TVNG_ResupplySquadsManager::TVNG_ResupplySquadTask";

		// Stamped now; takes its saved members while a load runs.
		TVNG_ResupplySquadTask(s32 aSquadId, u8 aPlayerSlot);

		[[nodiscard]] bool PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump) override;
		// One saved unit type; false (logged) for another member or a type
		// index the match lacks.
		[[nodiscard]] bool CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember) override;

		s32 mySquadId;
		f32 myTimeStamp;
		bool myMarkedForDeletionFlag;
		f32 myDeletionTimeStamp;
		u8 myPlayerId;
		s32 myCost;
		QC_Vector3f myPosition;
		QC_GrowingArray<s32> myUnitsToResupply;
	};

	// No orders; the delays from the data root of the data directory.
	TVNG_ResupplySquadsManager();
	~TVNG_ResupplySquadsManager() override;

	// Reads "myResupplyInfo" of aDataRoot (null, or without the entry: 0).
	void ReadSettings(const Ice* aDataRoot);
	// Orders the resupply of aSquadId for the player of aSlot (at once with
	// anImmediateFlag). The index of the squad's order when one exists
	// already (nothing else happens), else -1.
	s32 ResupplySquad(s32 aSquadId, u8 aSlot, bool anImmediateFlag);
	// The squad's newest open order ends without refund; nothing without one.
	void CancelSquadTask(s32 aSquadId);
	// A member of its squad starts dying: the squad's open order ends, with
	// the refund when no other member of the squad is alive.
	void OnSquadMemberDying(const PLG_Unit& aUnit);
	// Once per step (see the class comment).
	void Update();

	s32 GetTaskCount() const { return myTasks.Count(); }
	const TVNG_ResupplySquadTask* GetTask(s32 anIndex) const { return anIndex >= 0 && anIndex < myTasks.Count() ? myTasks[anIndex] : nullptr; }
	f32 GetDropDelay() const { return myDropDelay; }
	f32 GetReadyDelay() const { return myReadyDelay; }
	void SetDelays(f32 aDropDelay, f32 aReadyDelay)
	{
		myDropDelay = aDropDelay;
		myReadyDelay = aReadyDelay;
	}

	[[nodiscard]] bool PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump) override;
	// Makes a saved order again; false (logged) for another member, a
	// squad id below 1, a slot above 15 or a second order of one squad.
	[[nodiscard]] bool CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember) override;

private:
	// The squad's units into myScratch; the count.
	s32 PrivCollectSquad(s32 aSquadId);
	// The missing members' unit types, cost and position; false when the
	// squad has none to buy.
	bool PrivPrice(TVNG_ResupplySquadTask& aTask);
	void PrivPerform(const TVNG_ResupplySquadTask& aTask);
	// Ends an open order: marked now; with aRefundFlag the owner gets its
	// cost back; the players hear ResupplyCanceled.
	void PrivEnd(TVNG_ResupplySquadTask& aTask, bool aRefundFlag);
	s32 PrivFindTask(s32 aSquadId) const;
	void PrivRemoveTask(s32 anIndex);

	QC_GrowingArray<TVNG_ResupplySquadTask*> myTasks;
	QC_GrowingArray<PLG_Unit*> myScratch;
	f32 myDropDelay;
	f32 myReadyDelay;
};
