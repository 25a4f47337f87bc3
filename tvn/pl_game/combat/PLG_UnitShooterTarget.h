// A unit a shooter attacks: the agent target's unit form. It looks its id up
// in the unit table only, leads a moving unit (GetAimPosition), and for an
// infantry shooter re-chooses the stance against the unit at most every 5 s.
// It persists as a TVNG_AgentShooterTarget (same type name and members) and
// also saves the time of its next stance choice ("myNextStanceCheckTime");
// the unit list brings a saved unit entry back in this form. Its force-fire
// mark is always clear. Main thread only.
#pragma once

#include "TVNG_AgentShooterTarget.h"

class PLG_UnitShooterTarget : public TVNG_AgentShooterTarget
{
public:
	PLG_UnitShooterTarget(PLG_Shooter* aShooter, PLG_IShooterProjectiles* aProjectileContainer, u32 anInstanceId,
		bool aLOFRequiredFlag);
	~PLG_UnitShooterTarget() override = default;

	QC_Vector3f GetPosition() override;
	bool CanFireAt() override;
	void OnCannotFire() override;
	bool IsValid(bool aQuick) override;
	// The unit's centre, led along its mover's velocity by the time a
	// projectile takes (aTime seconds) and the shooter's lead factor.
	QC_Vector3f GetAimPosition(f32 aTime) override;
	f32 GetRadius() override;
	bool CreateHomingProjectile(const QC_Vector3f& aStart, const QC_Vector3f& aVelocity, s32 aShooterIndex, u8 aPlayerSlot,
		const Ice* aParasites, f32 aHomingValue) override;
	bool Resolve() override;
	u8 GetOwnerPlayerSlot() override;
	bool SpreadAttackers() override;

	// The resolved unit (null when none is held or it is gone).
	PLG_Unit* GetUnit() const { return myUnitTarget; }

protected:
	PLG_Unit* PrivFollowedUnit() override;
	QC_Vector3f PrivFollowDestination() override;

private:
	PLG_Unit* myUnitTarget;
	// Game seconds.
	f32 myNextStanceCheckTime;
};
