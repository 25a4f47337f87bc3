// What a player's support adds to each barrage it fires: the smoke marker
// that announces the strike "myMarkerTimeDelay" seconds after the barrage
// was placed, and the homing shells' choice of target unit.
//
// Marker: built with the marker manager's next id (then advanced), the
// weapon's "myMarkerTimeToLive" + "myTimeBeforeActivation" as its time, the
// owner's team and slot, the target position, the use's upgrade level and
// the unit attack direction, and handed to TVNG_SupportMarkerManager, which
// tells the players who may see it. Sent once.
//
// Homing targets: the guide stands between the barrage and the projectile
// service (PLG_ISupportProjectiles). For a homing shell it collects the
// units within "myDeviationRadius" of the target position (none while all
// units are disabled), drops those of the owner's team, those of a kind the
// weapon may not target ("myCanTargetInfantry", "myCanTargetGroundUnits",
// "myCanTargetAirUnits"; heavy armour always stays) and those an earlier
// shell of the barrage chose, and picks one at random; the shell then flies
// from its start straight at that unit's position at the weapon's speed.
// Without a target the shell is spent without flying. Other shells pass
// through unchanged.
//
// Owned by the owner's PLG_Support beside its barrage (one guide per
// barrage); the support weapon and the owner are borrowed. The target
// position, the marker time and whether the marker was sent travel with the
// barrage's record in the support's save. Times are game seconds. Main
// thread only.
#pragma once

#include "PLG_ISupportProjectiles.h"
#include "QC_GrowingArray.h"
#include "QC_Types.h"
#include "QC_Vector3.h"

class PLCO_SupportThing;
class PLG_Player;

class PLG_SupportGuide : public PLG_ISupportProjectiles
{
public:
	// aProjectiles: where shells go (null: they are spent without flying).
	PLG_SupportGuide(const PLCO_SupportThing& aSupport, PLG_Player* anOwner, const QC_Vector3f& aTarget, const QC_Vector3f& aDirection,
		s32 anUpgradeLevel, PLG_ISupportProjectiles* aProjectiles);
	PLG_SupportGuide(const PLG_SupportGuide&) = delete;
	PLG_SupportGuide& operator=(const PLG_SupportGuide&) = delete;

	// Sends the marker once its time has come; each step before the
	// barrage's own update.
	void Update();
	// A homing shell gets its target (none: true without a shot); the shell
	// goes on to the projectile service.
	[[nodiscard]] bool CreateSupportProjectile(const Shell& aShell) override;

	// The saved state, given back after a load.
	const QC_Vector3f& GetTarget() const { return myTarget; }
	const QC_Vector3f& GetDirection() const { return myDirection; }
	s32 GetUpgradeLevel() const { return myUpgradeLevel; }
	f32 GetMarkerTime() const { return myMarkerTime; }
	bool IsMarkerSent() const { return myMarkerSentFlag; }
	void Restore(const QC_Vector3f& aTarget, const QC_Vector3f& aDirection, s32 anUpgradeLevel, f32 aMarkerTime, bool aMarkerSentFlag);

private:
	// The unit a homing shell flies at; 65535 when none is left.
	u16 PrivChooseTarget(QC_Vector3f& aPosition);
	s32 PrivOwnerTeam() const;

	const PLCO_SupportThing& mySupport;
	PLG_Player* myOwner;
	QC_Vector3f myTarget;
	QC_Vector3f myDirection;
	s32 myUpgradeLevel;
	PLG_ISupportProjectiles* myProjectiles;
	f32 myMarkerTime;
	bool myMarkerSentFlag;
	// Units an earlier homing shell of the barrage chose.
	QC_GrowingArray<u16> myUsedTargets;
};
