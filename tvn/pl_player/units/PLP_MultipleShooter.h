// PLP_MultipleShooter: the weapon set of an armed client unit, made from its
// type's "MultipleShooter" entry. It owns the unit's shooters in one array:
// the primary weapons, then the secondary ones, then those of the special
// abilities, each group in data order; the array index is the shooter index
// the game events carry. It hands each unit frame's aim records to the
// shooters, routes the game's shots and the rounds and ammunition events to
// them by index, and answers the interface's questions about the current
// weapon. A shooter index not below the count is ignored (false).
//
// Main thread only.
#pragma once

#include "PLCO_AimRecord.h"
#include "PLP_UnitParasite.h"
#include "QC_Types.h"
#include "QC_Vector3.h"

#include <utility>
#include <vector>

class Ice;
class PLP_UnitEffects;
class PLP_Shooter;

class PLP_MultipleShooter : public PLP_UnitParasite
{
public:
	// One shooter's record of a unit frame (12 bytes).
	using AimRecord = PLCO_AimRecord;

	// Never null for a unit (shooters that fail are skipped and logged).
	static PLP_MultipleShooter* Create(PLP_Unit& aUnit, PLP_UnitEffects* anEffects, const Ice* aData);
	~PLP_MultipleShooter() override;

	bool Init(PLP_UnitEffects* anEffects, const Ice* aData);
	PLP_Shooter* CreateShooter(const Ice* aData, PLP_UnitEffects* anEffects, const char* const (&aNames)[5], s32 aKind);
	void Update() override;
	// Passes a frozen unit's resumption on to the shooters' time stamps.
	void ShiftTimes(f32 aDuration) override;

	// Nothing for a count of 0 or above the shooter count.
	void ApplyFrames(const AimRecord* someRecords, u32 aCount);

	bool FireStraight(u32 aShooter, u32 aProjectileId, const QC_Vector3f& aPosition, const QC_Vector3f& aDirection);
	bool FireBallistic(u32 aShooter, u32 aProjectileId, const QC_Vector3f& aPosition, const QC_Vector3f& aDirection);
	bool FireHomingAtUnit(u32 aShooter, u32 aProjectileId, const QC_Vector3f& aPosition, const QC_Vector3f& aDirection,
		f32 aTrackFactor, u16 aTargetUnit);
	bool FireHomingAtTarget(u32 aShooter, u32 aProjectileId, const QC_Vector3f& aPosition, const QC_Vector3f& aDirection,
		f32 aTrackFactor, const QC_Vector3f& aTarget);
	// The shooter of an index, null when there is none.
	PLP_Shooter* GetShooter(u32 anIndex) const;

	// The current weapon: a primary shooter.
	bool SetCurrentShooter(s32 anIndex);
	// The unit's own choice (the order interface): any shooter of the set.
	void SelectShooter(s32 anIndex)
	{
		if (anIndex >= 0 && anIndex < myShooterCount)
			myCurrentShooter = anIndex;
	}
	PLP_Shooter* GetCurrentShooter() const;
	f32 GetReloadFraction() const;
	bool HasTarget() const;
	f32 GetMinRange() const;
	f32 GetMaxRange() const;
	bool IsInRange(f32 aDistance) const;
	void OnAcquiredTarget(u8 aTargetPlayerIndex);
	bool CanTarget(s32 aTargetType) const;
	bool CanTargetUnit(const PLP_Unit* aUnit) const;
	PLP_Shooter* FindShooterByDataName(s32 aNameHash) const;
	bool CanAttackGround() const;

	s32 GetShooterCount() const { return myShooterCount; }
	s32 GetPrimaryCount() const { return myPrimaryCount; }
	s32 GetSecondaryCount() const { return mySecondaryCount; }
	s32 GetSpecialCount() const { return mySpecialCount; }
	s32 GetCurrentShooterIndex() const { return myCurrentShooter; }

private:
	using PLP_UnitParasite::PLP_UnitParasite;

	std::vector<PLP_Shooter*> myShooters; // owned
	s32 myPrimaryCount = 0;
	s32 mySecondaryCount = 0;
	s32 mySpecialCount = 0;
	s32 myShooterCount = 0;
	s32 myCurrentShooter = 0;
	bool myCanAttackGroundFlag = false;
};
