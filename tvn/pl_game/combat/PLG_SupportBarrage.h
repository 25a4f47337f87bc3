// One fired support weapon (an artillery barrage, an air strike, a salvo):
// it waits out the weapon's delays, tells the players when it activates
// (SupportThingFeedback to the others, SupportThingSpawnedDelayed to the own
// side at once and to the opponents "myTimeVisibleForOpponents" before the
// activation), then releases the weapon's shells one per "myRateOfFire"
// seconds over its rectangular target area through the projectile service
// (PLG_ISupportProjectiles) and ends.
//
// The target area: "myTargetAreaLength" along the attack direction from the
// target position, "myTargetAreaWidth" across; the k-th shell (from 0) is
// aimed k / count of the length ahead at a random point across, then
// scattered by up to "myDeviationRadius" in x and z.
//
// The support marker goes to the marker manager "myMarkerTimeDelay" after
// creation; the weapon's line-of-sight area ("myLineOfSight": a circle of
// "myCircleRadius" or a rectangle "myRectWidth" by "myRectHeight" reaching
// from the target along the attack direction) opens for the owner's team
// "myInitialDelay" after creation. Once the shells are spent and the area
// was placed the barrage ends, and the area then lasts "myTimeToDie" more
// seconds; a barrage that fails ends its area the same way. A homing weapon's shell flies at a unit of another team within
// "myDeviationRadius" of the target that no shell of the barrage chose
// before (and that the weapon may target); without one the shell is spent
// unfired. A bridge repairer ("myIsBridgeRepairerFlag") fires nothing of
// its own at activation: it repairs the first bridge within
// TVNG_Bridge::ourRepairReach of its target (horizontally), with the
// weapon's faction ("myTeam"); without a bridge to repair the owner gets
// the weapon's cost back and the barrage ends.
//
// Owned by the owner's PLG_Support, which updates it each step and deletes
// it once Update answers false. Persistent: the target, the direction and
// area, the shells left and the times, and also the progress flags, the
// start time, the report key and the line-of-sight area's id (the saved
// area list keeps the area itself), so that a loaded barrage goes on as the
// saved one would have; the units its homing shells chose are dynamic
// members "usedTarget" (key 1..n, "id"). Times are game seconds of the frame clock. Main
// thread only.
#pragma once

#include "PLCO_Persistent.h"
#include "QC_GrowingArray.h"
#include "QC_Str.h"
#include "QC_Types.h"
#include "QC_Vector3.h"

class PLCO_SupportThing;
class PLG_ISupportProjectiles;
class PLG_Player;
class PLG_Unit;

class PLG_SupportBarrage : public PLCO_Persistent<PLG_SupportBarrage>
{
public:
	static constexpr const char* ourPersistentTypeName = "PLG_SupportBarrage";

	// The target area as saved (40 bytes): length, width, centre, unit
	// direction, shell count, the next shell's number.
	struct TargetArea
	{
		f32 myLength;
		f32 myWidth;
		f32 myCentre[3];
		f32 myDirection[3];
		f32 myCount;
		s32 myNext;
	};
	static_assert(sizeof(TargetArea) == 40, "the saved target area is 40 bytes");

	// anId: persistent id (0: the next free one). aSupportId: the id the use
	// carries (a child barrage carries its parent's). aTacticalAidId: the
	// report key the shells carry; 0 takes the next key of the support
	// reports, -1 reports nothing.
	PLG_SupportBarrage(const PLCO_SupportThing& aSupport, u32 anId, const QC_Vector3f& aTarget, u32 aSupportId,
		const char* aTrackingName, PLG_ISupportProjectiles* aProjectiles, PLG_Player* anOwner, s32 anUpgradeLevel,
		const QC_Vector3f& aDirection, s32 aTacticalAidId);
	~PLG_SupportBarrage() override;
	PLG_SupportBarrage(const PLG_SupportBarrage&) = delete;
	PLG_SupportBarrage& operator=(const PLG_SupportBarrage&) = delete;

	// One game step; false when the barrage has finished or failed.
	bool Update();

	[[nodiscard]] bool PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump) override;
	[[nodiscard]] bool CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember) override;

	const PLCO_SupportThing& GetSupport() const { return mySupport; }
	u32 GetSupportId() const { return myId; }
	s32 GetReportKey() const { return myTacticalAidId; }
	const char* GetTrackingName() const { return myTrackingName.GetText() ? myTrackingName.GetText() : ""; }
	s32 GetShellsLeft() const { return myNumberOfProjectilesLeft; }
	const QC_GrowingArray<u32>& GetUsedTargets() const { return myUsedTargets; }

private:
	// False when a bridge repairer finds nothing to repair (the owner is
	// refunded).
	[[nodiscard]] bool PrivActivate(f32 aNow);
	[[nodiscard]] bool PrivRepairBridge();
	void PrivSendMarker();
	void PrivPlaceLOSArea();
	// The placed line-of-sight area ends aTimeToLive after aNow.
	void PrivEndLOSArea(f32 aNow, f32 aTimeToLive);
	// Update's steps after the marker and the line-of-sight area.
	[[nodiscard]] bool PrivUpdateShells(f32 aNow);
	// A homing shell's target unit (recorded as used), or null.
	const PLG_Unit* PrivChooseHomingTarget();
	void PrivTellOpponents(f32 anElapsed);
	[[nodiscard]] bool PrivFireShell(f32 aNow);
	QC_Vector3f PrivNextAreaPoint();
	s32 PrivOwnerTeam() const;
	u8 PrivOwnerSlot() const;

	const PLCO_SupportThing& mySupport;
	PLG_ISupportProjectiles* myProjectiles;
	PLG_Player* myOwner;
	u32 myId;
	QC_Str<char> myTrackingName;
	s32 myUpgradeLevel;
	f32 myTargetPos[3];
	s32 myNumberOfProjectilesLeft;
	f32 myTimeOfNextProjectile = 0.0f;
	f32 myTimeOfActivation = 0.0f;
	f32 myInitTime;
	f32 myStartTime;
	f32 myDirection[3];
	TargetArea myTargetArea;
	s32 myTacticalAidId;
	u8 myActivatedFlag = 0;
	u8 myOpponentsToldFlag = 0;
	u8 myMarkerSentFlag = 0;
	u8 myLOSAreaDoneFlag = 0;
	// The id of the placed line-of-sight area; -1 none.
	s32 myLOSArea = -1;
	// Unit ids (in 32-bit entries) the homing shells chose.
	QC_GrowingArray<u32> myUsedTargets;
};
