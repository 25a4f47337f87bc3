/*
 * Builds a unit's weapons from three data lists and lays them end to end in one owned array, so a
 * shooter's place in that array is its identity for the rest of the class. Create runs Init, which
 * names the fire animations of each data entry and has CreateShooter make the weapon. After that,
 * ApplyFrames feeds aim and target state in by index, Update steps the shooters, and the Fire
 * methods pass a shot to the shooter its index names. The interface's questions mostly go through
 * GetCurrentShooter, while CanTarget asks the primary weapons, whichever is current.
 */
#include "PLP_MultipleShooter.h"

#include "Ice.h"
#include "PLCO_PlayerInfo.h"
#include "PLCO_UnitType.h"
#include "PLP_Shooter.h"
#include "PLP_Unit.h"
#include "QC_CommandLine.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QI_Time.h"

#include <cstdio>

namespace
{
	// The fire animation names of a group: the plain one's pattern and
	// first number, then the crouched companion, walking, standing and
	// crouched names.
	struct Group
	{
		const char* myList;
		s32 myKind;
		const char* myPlainPattern;
		// Added to the entry's place in its list: the first primary weapon plays FIR1, the first
		// special ability weapon SFI0.
		s32 myFirstNumber;
		const char* myOthers[4];
		// A printf format that takes the entry's place in its own list, counted from 0, not the
		// shooter index.
		const char* myFailure;
	};
	// The row order fixes the array layout and must match the counts array in Init.
	// SetCurrentShooter and CanTarget rely on the primary weapons coming first.
	const Group locGroups[3] = {
		{ "myPrimaryShooter", 1, "FIR%d", 1, { "CRFR", "WLFR", "STFR", "CRFR" },
			"PLG_MultipleShooter::Init: Failed to init primary shooter %d. ignoring" },
		{ "mySecondaryShooter", 4, "SEF%d", 1, { "CRF2", "WLF2", "STF2", "CRF2" },
			"PLG_MultipleShooter::Init: Failed to init secondary shooter %d. ignoring" },
		{ "mySpecialAbilityShooter", 5, "SFI%d", 0, { "CRF2", "WLF2", "STF2", "CRF2" },
			"PLG_MultipleShooter::Init: Failed to init secondary shooter %d. ignoring" },
	};
}

PLP_MultipleShooter* PLP_MultipleShooter::Create(PLP_Unit& aUnit, PLP_UnitEffects* anEffects, const Ice* aData)
{
	PLP_MultipleShooter* part = new PLP_MultipleShooter(aUnit);
	if (!part->Init(anEffects, aData))
	{
		delete part;
		return nullptr;
	}
	return part;
}

PLP_MultipleShooter::~PLP_MultipleShooter()
{
	// Deletes from the last shooter to the first, the reverse of the order Init made them in.
	for (size_t i = myShooters.size(); i > 0; --i)
		delete myShooters[i - 1];
	myShooters.clear();
	myShooterCount = 0;
}

bool PLP_MultipleShooter::Init(PLP_UnitEffects* anEffects, const Ice* aData)
{
	s32* counts[3] = { &myPrimaryCount, &mySecondaryCount, &mySpecialCount };
	for (s32 g = 0; g < 3; ++g)
	{
		const Group& group = locGroups[g];
		const Ice* list = Ice::GetMember(aData, group.myList, Ice::FAIL_SILENT);
		const u32 count = Ice::GetNumMembers(list, true);
		for (u32 i = 0; i < count; ++i)
		{
			// Three letters, at most eleven characters of a number and the terminator make 15, so
			// every pattern of the table fits.
			char plain[16];
			std::snprintf(plain, sizeof(plain), group.myPlainPattern, s32(i) + group.myFirstNumber);
			const char* const names[5] = { plain, group.myOthers[0], group.myOthers[1], group.myOthers[2], group.myOthers[3] };
			PLP_Shooter* shooter = CreateShooter(Ice::GetMemberAtIndex(list, i), anEffects, names, group.myKind);
			if (!shooter)
			{
				QC_ERROR(group.myFailure, s32(i));
				// A failed entry leaves no gap, so the later ones move down. If the second of
				// three primary entries fails, the third becomes shooter 1 and the primary count
				// is 2.
				continue;
			}
			myShooters.push_back(shooter);
			++*counts[g];
			// Special ability weapons (g of 2) are left out: a unit whose only ground weapon is an
			// ability does not get the flag.
			if (g < 2 && shooter->myCanAttackGroundFlag)
				myCanAttackGroundFlag = true;
		}
	}
	myShooterCount = s32(myShooters.size());
	return true;
}

PLP_Shooter* PLP_MultipleShooter::CreateShooter(const Ice* aData, PLP_UnitEffects* anEffects,
	const char* const (&aNames)[5], s32 aKind)
{
	static const char* const kinds[] = { "StraightShooter", "HomingShooter", "BallisticShooter", "RandomShooter", "PythonShooter" };
	bool knownFlag = false;
	for (const char* kind : kinds)
		knownFlag = knownFlag || Ice::IsType(aData, kind);
	// An entry of another type is turned down without a message here; Init logs it under its
	// group.
	if (!knownFlag)
		return nullptr;
	PLP_Shooter* shooter = PLP_Shooter::Create(myUnit, anEffects, aData, aNames, aKind);
	if (!shooter)
		QC_ERROR("PLP_Unit::Mode::Infest(): failed to create shooter for unit of type %d", myUnit.myUnitType->GetIndex());
	return shooter;
}

void PLP_MultipleShooter::Update()
{
	for (PLP_Shooter* shooter : myShooters)
		shooter->Update();
}

void PLP_MultipleShooter::ShiftTimes(f32 aDuration)
{
	for (PLP_Shooter* shooter : myShooters)
		shooter->ShiftTimes(aDuration);
}

void PLP_MultipleShooter::ApplyFrames(const AimRecord* someRecords, u32 aCount)
{
	// A batch that doesn't fit is dropped whole, not cut short. A smaller count is accepted and
	// updates the leading shooters; the others keep their last aim and target.
	if (aCount == 0 || aCount > u32(myShooterCount) || !someRecords)
		return;
	for (u32 i = 0; i < aCount; ++i)
	{
		const AimRecord& record = someRecords[i];
		myShooters[i]->SetAim(record.myHeading, record.myPitch);
		myShooters[i]->SetTargetInfo(record.myHasTargetFlag != 0, record.myTargetPlayerIndex);
		// One record with a target is enough to stamp the unit, whichever shooter it belongs to.
		if (record.myHasTargetFlag)
			myUnit.myLastTargetingTime = QI_Time::ourCurrentTime;
	}
}

PLP_Shooter* PLP_MultipleShooter::GetShooter(u32 anIndex) const
{
	// The index is unsigned, so a negative number converted by a caller becomes huge and also ends
	// in null.
	return anIndex < u32(myShooterCount) ? myShooters[anIndex] : nullptr;
}

bool PLP_MultipleShooter::FireStraight(u32 aShooter, u32 aProjectileId, const QC_Vector3f& aPosition, const QC_Vector3f& aDirection)
{
	PLP_Shooter* shooter = GetShooter(aShooter);
	if (!shooter)
		return false;
	// Set before the shooter is asked, so it stays set even when the shooter returns false. An
	// unknown index has already returned and leaves the unit untouched. The other Fire methods
	// keep the same order.
	myUnit.myPendingAnimation = 1;
	return shooter->FireStraight(aProjectileId, aPosition, aDirection);
}

bool PLP_MultipleShooter::FireBallistic(u32 aShooter, u32 aProjectileId, const QC_Vector3f& aPosition, const QC_Vector3f& aDirection)
{
	PLP_Shooter* shooter = GetShooter(aShooter);
	if (!shooter)
		return false;
	myUnit.myPendingAnimation = 1;
	return shooter->FireBallistic(aProjectileId, aPosition, aDirection);
}

bool PLP_MultipleShooter::FireHomingAtUnit(u32 aShooter, u32 aProjectileId, const QC_Vector3f& aPosition,
	const QC_Vector3f& aDirection, f32 aTrackFactor, u16 aTargetUnit)
{
	PLP_Shooter* shooter = GetShooter(aShooter);
	if (!shooter)
		return false;
	myUnit.myPendingAnimation = 1;
	return shooter->FireHomingAtUnit(aProjectileId, aPosition, aDirection, aTrackFactor, aTargetUnit);
}

bool PLP_MultipleShooter::FireHomingAtTarget(u32 aShooter, u32 aProjectileId, const QC_Vector3f& aPosition,
	const QC_Vector3f& aDirection, f32 aTrackFactor, const QC_Vector3f& aTarget)
{
	PLP_Shooter* shooter = GetShooter(aShooter);
	if (!shooter)
		return false;
	myUnit.myPendingAnimation = 1;
	return shooter->FireHomingAtTarget(aProjectileId, aPosition, aDirection, aTrackFactor, aTarget);
}

bool PLP_MultipleShooter::SetCurrentShooter(s32 anIndex)
{
	// With two primary and three secondary weapons, 0 and 1 are accepted and 2 is refused,
	// although shooter 2 exists; SelectShooter would take it.
	if (anIndex < 0 || anIndex >= myPrimaryCount || size_t(anIndex) >= myShooters.size())
		return false;
	myCurrentShooter = anIndex;
	return true;
}

PLP_Shooter* PLP_MultipleShooter::GetCurrentShooter() const
{
	// A unit without primary weapons has no current one, even if it owns others. With at least one
	// primary, the index may point past that group, since SelectShooter can set it there.
	if (myPrimaryCount <= 0 || myCurrentShooter < 0 || size_t(myCurrentShooter) >= myShooters.size())
		return nullptr;
	return myShooters[size_t(myCurrentShooter)];
}

f32 PLP_MultipleShooter::GetReloadFraction() const
{
	PLP_Shooter* shooter = GetCurrentShooter();
	return shooter ? shooter->GetReloadFraction() : 0.0f;
}

bool PLP_MultipleShooter::HasTarget() const
{
	const PLP_Shooter* shooter = GetCurrentShooter();
	return shooter && shooter->myHasTargetFlag;
}

f32 PLP_MultipleShooter::GetMinRange() const
{
	const PLP_Shooter* shooter = GetCurrentShooter();
	const PLP_Shooter::AmmoType* ammo = shooter ? shooter->GetCurrentAmmo() : nullptr;
	// A factor of zero or less counts as 1. A minimum range of 20 with a factor of 1.5 gives 30.
	// GetMaxRange scales the same way, so the two stay comparable.
	const f32 f = PLP_Shooter::ourWeaponRangeFactor > 0.0f ? PLP_Shooter::ourWeaponRangeFactor : 1.0f;
	return ammo ? ammo->myMinRange * f : 0.0f;
}

f32 PLP_MultipleShooter::GetMaxRange() const
{
	const PLP_Shooter* shooter = GetCurrentShooter();
	const PLP_Shooter::AmmoType* ammo = shooter ? shooter->GetCurrentAmmo() : nullptr;
	const f32 f = PLP_Shooter::ourWeaponRangeFactor > 0.0f ? PLP_Shooter::ourWeaponRangeFactor : 1.0f;
	return ammo ? ammo->myMaxRange * f : 0.0f;
}

bool PLP_MultipleShooter::IsInRange(f32 aDistance) const
{
	const PLP_Shooter* shooter = GetCurrentShooter();
	// Without a current weapon every distance is in range, whereas GetMaxRange answers 0 in that
	// case.
	return !shooter || shooter->IsInRange(aDistance);
}

void PLP_MultipleShooter::OnAcquiredTarget(u8 aTargetPlayerIndex)
{
	if (PLP_Shooter* shooter = GetCurrentShooter())
		shooter->OnAcquiredTarget(aTargetPlayerIndex);
}

bool PLP_MultipleShooter::CanTarget(s32 aTargetType) const
{
	for (s32 i = 0; i < myPrimaryCount && size_t(i) < myShooters.size(); ++i)
		if (myShooters[size_t(i)]->CanTarget(aTargetType))
			return true;
	return false;
}

bool PLP_MultipleShooter::CanTargetUnit(const PLP_Unit* aUnit) const
{
	// The unit type's kind doubles as the target type that the shooters test.
	return aUnit && CanTarget(s32(aUnit->myUnitType->GetKind()));
}

PLP_Shooter* PLP_MultipleShooter::FindShooterByDataName(s32 aNameHash) const
{
	// When several shooters share a data name, the lowest index wins, so a primary weapon comes
	// before a secondary one.
	for (PLP_Shooter* shooter : myShooters)
		if (shooter->myDataNameHash == aNameHash)
			return shooter;
	return nullptr;
}

bool PLP_MultipleShooter::CanAttackGround() const
{
	// The owner is needed for the player type test below, and a unit without one is refused even
	// if its weapons could hit the ground.
	if (!myUnit.myOwner)
		return false;
	return myCanAttackGroundFlag || QC_CommandLine::IsPresent("forcefire") || myUnit.myOwner->myPlayerType == 2;
}
