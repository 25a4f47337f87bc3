// A player's support weapons (tactical aids): one usage entry per weapon of
// the support catalogue (TVNO_SupportManager) with its placement count, the
// game time at which it is recharged and whether the player was told that it
// is ready; the cooldowns, the rebuilds after a change of team or role, the
// ready events and the persistence of the entries.
//
// Firing a weapon creates barrages, which come with the projectiles; this
// form keeps the entries and their cooldowns only.
//
// Entries are owned by the usage array or the array of entries set aside by
// the last rebuild; the list of entries whose ready event is due points into
// them. Times are game seconds of the frame clock. Owned by the player
// record, persistent id of the record. Main thread only.
#pragma once

#include "PLCO_Persistent.h"
#include "QC_GrowingArray.h"
#include "QC_Types.h"

class PLCO_IPlayer;
class PLG_Player;

class PLG_Support : public PLCO_Persistent<PLG_Support>
{
public:
	static constexpr const char* ourPersistentTypeName = "PLG_Support";

	struct Entry
	{
		u32 myName = 0;
		s32 myPlacementCount = 0;
		f32 myRechargedTime = 0.0f;
		bool mySentReady = false;
	};

	PLG_Support(u32 anId, PLG_Player* anOwner);
	~PLG_Support() override;
	PLG_Support(const PLG_Support&) = delete;
	PLG_Support& operator=(const PLG_Support&) = delete;

	// The weapon's cooldown starts now; true also for a weapon the player
	// has no entry for (logged), false (logged) for one the catalogue lacks.
	[[nodiscard]] bool StartCooldown(u32 anId);
	// The weapon is usable at once; false (logged) without an entry or a
	// catalogue weapon.
	[[nodiscard]] bool SetCooldownFinished(u32 anId);
	// Every entry's cooldown starts now; false at the first event that fails.
	[[nodiscard]] bool StartAllCooldowns();
	// The entries made again for the catalogue after a change of role or
	// team; aTimeOffset: the time passed since the match's reference time.
	void RebuildForRole(f32 aTimeOffset);
	void RebuildForTeam(f32 aTimeOffset);
	// The weapon's recharge time, and its readiness when reached, told to
	// the owner.
	void ReportEntry(u32 anId);
	// Sends the ready events that are due once the match may start
	// (aMatchReadyFlag); true.
	bool Update(bool aMatchReadyFlag);

	Entry* FindEntry(u32 anId) const { return PrivFind(myDataArray, anId); }
	Entry* FindOldEntry(u32 anId) const { return PrivFind(myOldDataArray, anId); }
	const QC_GrowingArray<Entry*>& GetEntries() const { return myDataArray; }
	const QC_GrowingArray<Entry*>& GetRecharging() const { return myRechargingSupport; }

	// The three arrays as dynamic members "PLG_Support::myDataArray%02d",
	// "PLG_Support::myOldDataArray%02d" and "PLG_Support::myRechargingSupport%02d"
	// (the owner's slot), keyed 1, 2, ... in order.
	[[nodiscard]] bool PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump) override;
	[[nodiscard]] bool CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember) override;

private:
	static Entry* PrivFind(const QC_GrowingArray<Entry*>& someEntries, u32 anId);
	// What recharge times are multiplied by: the global FPM recharge
	// modifier in an FPM match, else 1.
	f32 PrivCooldownFactor() const;
	void PrivAddRecharging(Entry* anEntry);
	void PrivRebuild(f32 aTimeOffset, bool aRoleFlag);
	PLCO_IPlayer* PrivOwnerPlayer() const;
	u32 PrivOwnerSlot() const;

	PLG_Player* myOwner;
	QC_GrowingArray<Entry*> myDataArray;
	QC_GrowingArray<Entry*> myOldDataArray;
	QC_GrowingArray<Entry*> myRechargingSupport;
};
