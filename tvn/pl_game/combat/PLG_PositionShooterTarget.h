// A point on the ground a shooter attacks (an attack-position order). The
// shooter owns one and reuses it for every position order. Persistent type
// "PLG_PositionShooterTarget" with the shooter's instance id; members, in
// registration order: "myLOFRequiredFlag" (1 byte), "myFollowOutOfRangeTargetFlag"
// (1 byte), "myPosition" (12 bytes), "myTimeToNextOutOfRangeCheck" (time).
// Main thread only.
#pragma once

#include "PLCO_Persistent.h"
#include "PLG_ShooterTarget.h"

class PLG_PositionShooterTarget : public PLG_ShooterTarget, public PLCO_Persistent<PLG_PositionShooterTarget>
{
public:
	static constexpr const char* ourPersistentTypeName = "PLG_PositionShooterTarget";

	// Registers the members and takes them when a load is running.
	PLG_PositionShooterTarget(PLG_Shooter* aShooter, PLG_IShooterProjectiles* aProjectileContainer, u32 anInstanceId,
		bool aLOFRequiredFlag);
	~PLG_PositionShooterTarget() override = default;

	// Stores the point (raised onto the ground objects and the height field
	// there) and whether an unfireable point is followed; answers IsValid(false).
	bool SetPosition(const QC_Vector3f& aPosition, bool aFollowFlag);

	QC_Vector3f GetPosition() override { return myPosition; }
	bool CanFireAt() override;
	void OnCannotFire() override;
	bool IsValid(bool aQuick) override;
	QC_Vector3f GetAimPosition(f32) override { return myPosition; }
	f32 GetRadius() override { return 0.0f; }
	bool CreateHomingProjectile(const QC_Vector3f& aStart, const QC_Vector3f& aVelocity, s32 aShooterIndex, u8 aPlayerSlot,
		const Ice* aParasites, f32 aHomingValue) override;
	void ClearFollowFlag() override { myFollowOutOfRangeTargetFlag = false; }
	u8 GetOwnerPlayerSlot() override { return NO_OWNER_SLOT; }

	QC_Vector3f GetFollowPosition();
	bool GetFollowFlag() const { return myFollowOutOfRangeTargetFlag; }
	f32 GetTimeToNextOutOfRangeCheck() const { return myTimeToNextOutOfRangeCheck; }

private:
	bool myLOFRequiredFlag;
	bool myFollowOutOfRangeTargetFlag;
	QC_Vector3f myPosition;
	f32 myTimeToNextOutOfRangeCheck;
};
