// A player's support weapons (tactical aids): one usage entry per weapon of
// the support catalogue (TVNO_SupportManager) with its placement count, the
// game time at which it is recharged and whether the player was told that it
// is ready; paying for and firing the weapons (one PLG_SupportBarrage per
// use and one per child weapon, with their support reports), the cooldowns,
// the rebuilds after a change of team or role, the ready events and the
// persistence of the entries and the barrages in flight.
//
// A weapon may be placed PL_MAX_TA_MULTI_DROP (3) times before its cooldown;
// the limit is checked before the player pays, and a use whose barrages
// cannot all be made gives the payment and the placement back.
//
// Entries are owned by the usage array or the array of entries set aside by
// the last rebuild; the list of entries whose ready event is due points into
// them (a saved entry of that list is linked to its weapon's entry again on
// load). Barrages are owned. Times are game seconds of the frame clock.
// Owned by the player record, persistent id of the record. Main thread only.
#pragma once

#include "PLCO_Persistent.h"
#include "QC_GrowingArray.h"
#include "QC_Types.h"
#include "QC_Vector3.h"

class PLCO_IPlayer;
class PLCO_SupportThing;
class PLG_Player;
class PLG_SupportBarrage;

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

	enum : s32
	{
		// Placements of one weapon before its cooldown.
		PL_MAX_TA_MULTI_DROP = 3,
	};

	PLG_Support(u32 anId, PLG_Player* anOwner);
	~PLG_Support() override;
	PLG_Support(const PLG_Support&) = delete;
	PLG_Support& operator=(const PLG_Support&) = delete;

	// The player's own use of weapon anId at aPosition towards aDirection:
	// pays the placement's cost in honors and fires the weapon with its
	// child weapons, each with a support report. True when it fired, and
	// for a weapon still recharging (the owner hears SupportThingNotUsed);
	// false (logged) for a weapon the player has no entry for, one the
	// catalogue lacks or the role may not use, too few honors, the
	// placement limit (the cooldown starts), or barrages that cannot be made.
	[[nodiscard]] bool Use(u32 anId, const QC_Vector3f& aPosition, const QC_Vector3f& aDirection);
	// Fires weapon anId without entry, cost or cooldown (a special ability);
	// with aReportFlag its damage is counted under a report key. False
	// (logged) for a weapon the catalogue lacks or a child it lacks.
	[[nodiscard]] bool UseAsSpecialAbility(u32 anId, const QC_Vector3f& aPosition, const QC_Vector3f& aDirection, bool aReportFlag);
	// The same for a script: the barrages carry aScriptName, and
	// "OnTAExecuted" is raised.
	[[nodiscard]] bool UseFromScript(u32 anId, const QC_Vector3f& aPosition, const QC_Vector3f& aDirection, const char* aScriptName);
	// The barrages of aSupport's child weapons, carrying the parent's id
	// anId; with aReportFlag each opens its own support report. False
	// (logged, nothing made) when a child is not in the catalogue.
	[[nodiscard]] bool SpawnChildBarrages(const PLCO_SupportThing& aSupport, u32 anId, const QC_Vector3f& aPosition,
		const QC_Vector3f& aDirection, bool aReportFlag, const char* aScriptName);
	// Every barrage goes, and the player's pending support reports with
	// them (those it opened and those its barrages count under).
	void DeleteAllBarrages();
	// The first barrage tracked as aScriptName (exact) goes; nothing when
	// none is.
	void CancelBarrage(const char* aScriptName);
	const QC_GrowingArray<PLG_SupportBarrage*>& GetBarrages() const { return myBarrages; }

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
	// Once the match may start (aMatchReadyFlag): updates the barrages,
	// deleting the finished ones, and sends the ready events that are due;
	// true.
	bool Update(bool aMatchReadyFlag);

	Entry* FindEntry(u32 anId) const { return PrivFind(myDataArray, anId); }
	Entry* FindOldEntry(u32 anId) const { return PrivFind(myOldDataArray, anId); }
	const QC_GrowingArray<Entry*>& GetEntries() const { return myDataArray; }
	const QC_GrowingArray<Entry*>& GetRecharging() const { return myRechargingSupport; }

	// The barrages as dynamic members "PLG_SupportBarrage" (keyed by the
	// barrage's id; "name": its weapon), then the three arrays as dynamic
	// members "PLG_Support::myDataArray%02d",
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
	u32 PrivOwnerRole() const;
	// A barrage of aSupport appended to the barrages.
	PLG_SupportBarrage* PrivAddBarrage(const PLCO_SupportThing& aSupport, u32 anId, const QC_Vector3f& aPosition, u32 aSupportId,
		const char* aScriptName, s32 aPlacementCount, const QC_Vector3f& aDirection, s32 aReportKey);
	// Deletes the barrages from index aFirst on.
	void PrivDeleteBarragesFrom(s32 aFirst);

	PLG_Player* myOwner;
	QC_GrowingArray<PLG_SupportBarrage*> myBarrages;
	QC_GrowingArray<Entry*> myDataArray;
	QC_GrowingArray<Entry*> myOldDataArray;
	QC_GrowingArray<Entry*> myRechargingSupport;
};
