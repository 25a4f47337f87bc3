// The healing ability: adds "myHealingValue" to the health of its own unit
// (a defensive ability, untargeted) or of a target unit, credited to the
// healer and its owner (PLG_Unit::ChangeHealth), then recharges. With
// "myMoveIntoRangeFlag" a target out of reach is followed (Pending) and
// healed once within reach: "myHealingRange", at least the two radii plus
// 4 m, on the x-z plane. Main thread only.
#pragma once

#include "TVNG_AbstractAbility.h"

class TVNG_HealingAbility : public TVNG_AbstractAbility
{
public:
	// Null (logged) when a shared member cannot be read.
	[[nodiscard]] static TVNG_AbstractAbility* Create(PLG_Unit& aUnit, const Ice* aData);

	explicit TVNG_HealingAbility(PLG_Unit& aUnit);

	using TVNG_AbstractAbility::Activate;
	bool Activate() override;
	bool Activate(PLG_Unit& aTarget) override;
	void Update() override;

	void WriteSaved(PLCO_PersistentDynamicMember& aRecord) const override;
	[[nodiscard]] bool ReadSaved(const PLCO_PersistentDynamicMember& aRecord) override;

	u16 GetTargetId() const { return myTargetId; }
	// The reach for aTarget (world units).
	f32 GetReach(const PLG_Unit& aTarget) const;

private:
	bool PrivIsWithinReach(const PLG_Unit& aTarget) const;
	void PrivHeal(PLG_Unit& aTarget);

	u16 myTargetId;
	u8 myMoveIntoRangeFlag;
	f32 myHealingRange;
	s32 myHealingValue;
};
