// The process-wide list of pending support reports, one per fired barrage
// that asked for one: what the barrage's shells did (damage to each enemy
// player's units, to the own side) turned into the owner's spoken feedback
// (SupportMarkerSuccess kinds below) and taunts of the players it hurt.
//
// A report is keyed by its barrage's report key; damage of a child barrage
// counts for the report of its parent (ResolveKey). A report gives its
// result once: at once when the damage reaches the weapon's taunt threshold
// ("myNumScoreToTriggerTaunt"), else at its notification time (when the
// shells should have landed); it keeps counting for taunts until it expires
// 45 seconds after it was opened.
//
// The game owns the list and it publishes itself while it lives
// (ourInstance). It is persistent (id 1) so that a loaded match gives the
// feedback the saved one would have given: one dynamic member
// "PLG_PendingSupportReports::myReports" per report, after the next report
// key ("myNextKey", 4 bytes), keyed 1, 2, ..., with
// the weapon's id, the owner slot, the key, the placement count, the times
// relative to the save, the damages and flags. Times are game seconds of the
// frame clock. Main thread only.
#pragma once

#include "PLCO_Persistent.h"
#include "QC_GrowingArray.h"
#include "QC_Types.h"

class PLCO_SupportThing;

class PLG_PendingSupportReports : public PLCO_Persistent<PLG_PendingSupportReports>
{
public:
	static constexpr const char* ourPersistentTypeName = "PLG_PendingSupportReports";

	enum : u32
	{
		NUM_VICTIMS = 16,
		// Feedback kinds of SupportMarkerSuccess.
		FEEDBACK_ENEMY_HIT = 0,
		FEEDBACK_FRIENDLY_HIT = 1,
		FEEDBACK_GENERIC_HIT = 2,
		FEEDBACK_NOTHING_HIT = 3,
	};

	struct Report
	{
		u8 myOwnerSlot = 255;
		s32 myKey = -1;
		f32 myVictimDamage[NUM_VICTIMS] = {};
		bool myTauntFlags[NUM_VICTIMS] = {};
		const PLCO_SupportThing* mySupport = nullptr;
		s32 myPlacementCount = 0;
		f32 myExpiryTime = 0.0f;
		f32 myNotificationTime = 0.0f;
		f32 myEnemyDamage = 0.0f;
		f32 myFriendlyDamage = 0.0f;
		bool mySentFlag = false;
	};

	PLG_PendingSupportReports();
	~PLG_PendingSupportReports() override;
	PLG_PendingSupportReports(const PLG_PendingSupportReports&) = delete;
	PLG_PendingSupportReports& operator=(const PLG_PendingSupportReports&) = delete;

	// Opens the report of a barrage of aSupport fired by anOwnerSlot; a
	// report with the same key is replaced.
	void AddReport(const PLCO_SupportThing& aSupport, u8 anOwnerSlot, s32 aKey, s32 aPlacementCount);
	// The key of the report of aKey's parent barrage (whose weapon lists
	// aKey's weapon among its children); -1 when there is none.
	s32 ResolveKey(s32 aKey) const;
	// The support catalogue index of the weapon whose barrage reports under
	// aKey; 0 when no report has that key.
	s32 GetWeaponIndexOfKey(s32 aKey) const;
	// The weapon whose barrage reports under aKey; null when no report has
	// that key.
	const PLCO_SupportThing* FindSupportOfKey(s32 aKey) const;
	// Damage a barrage did to units of another team; aVictimSlot: their
	// owner's slot (16 or more: no player).
	void AddEnemyDamage(s32 aKey, f32 anAmount, u32 aVictimSlot);
	// Damage a barrage did to the owner's own team.
	void AddFriendlyDamage(s32 aKey, f32 anAmount);
	// Once per game step: gives the results that are due and deletes the
	// expired reports.
	void UpdateReports();
	void ClearReports() { myReports.SetSize(0); }
	// The reports of a player that leaves the match go: those opened by
	// anOwnerSlot and those under one of someKeys (its barrages in flight).
	// The other players' reports stay, in their order.
	void RemoveReportsOf(u8 anOwnerSlot, const QC_GrowingArray<s32>& someKeys);
	// A new report key for a barrage (1, 2, ...), kept across saves so that
	// keys of a loaded match never meet its saved reports'.
	s32 TakeNextKey() { return myNextKey++; }
	s32 Count() const { return myReports.Count(); }
	const Report* GetReport(s32 anIndex) const { return anIndex >= 0 && anIndex < myReports.Count() ? &myReports[anIndex] : nullptr; }

	[[nodiscard]] bool PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump) override;
	[[nodiscard]] bool CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember) override;

	static PLG_PendingSupportReports* ourInstance;

private:
	// The report with aKey's resolved key, or null.
	Report* PrivFindTarget(s32 aKey);
	// Tells the report's owner (when it is in the match) the feedback kind.
	void PrivTellOwner(const Report& aReport, u32 aKind) const;

	QC_GrowingArray<Report> myReports;
	s32 myNextKey = 1;
};
