// The shooter ability: fires the unit's shooter "myShooterName" (one of its
// weapon set, PLG_MultipleShooter) as a special shot at a unit, a building,
// a prop or a position. The unit stops, its weapon set drops its targets
// and the named shooter takes a forced attack (taking over the current
// shooter's next-shot time with "myForceShooterReload"); the ability is
// Pending, and the unit's squad mates follow it, until the magazine is
// empty or the shooter gives up its target; then it recharges when it
// fired and is Ready again when it did not. Main thread only.
#pragma once

#include "QC_Str.h"
#include "TVNG_AbstractAbility.h"

class PLG_Shooter;
class TVNG_Agent;

class TVNG_SpecialShooter : public TVNG_AbstractAbility
{
public:
	// Null (logged) when a shared member cannot be read.
	[[nodiscard]] static TVNG_AbstractAbility* Create(PLG_Unit& aUnit, const Ice* aData);

	explicit TVNG_SpecialShooter(PLG_Unit& aUnit);

	using TVNG_AbstractAbility::Activate;
	bool Activate(TVNG_GameObject_Destroyable& aProp) override;
	bool Activate(PLG_OrderBuilding& aBuilding) override;
	bool Activate(PLG_Unit& aTarget) override;
	bool Activate(const QC_Vector3f& aPosition, const QC_Vector3f& aDirection) override;
	void Update() override;
	void CancelPending() override;
	void OnShooterFired(u32 aShooterNameHash, u32 aRoundsLeft) override;

	void WriteSaved(PLCO_PersistentDynamicMember& aRecord) const override;
	[[nodiscard]] bool ReadSaved(const PLCO_PersistentDynamicMember& aRecord) override;

	bool HasFired() const { return myHasFiredFlag != 0; }

private:
	// The named shooter of the unit's weapon set; null when none.
	PLG_Shooter* PrivShooter() const;
	// The shared frame of the four activations once the target test passed:
	// anAgent (a unit or building) or aPosition.
	bool PrivFire(TVNG_Agent* anAgent, const QC_Vector3f* aPosition);
	// Squad mates without this ability follow the unit, or stop.
	void PrivGatherSquad();
	void PrivReleaseSquad();
	// The recharge when it fired, else Ready.
	void PrivFinish();

	QC_Str<char> myShooterName;
	u32 myShooterNameHash;
	u8 myForceShooterReload;
	u8 myHasFiredFlag;
};
