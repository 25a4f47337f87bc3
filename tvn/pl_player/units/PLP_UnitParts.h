// The small parts of a client unit made from its type's "myParasites":
// - TVNP_DirectFireModeParasite ("DirectFireMode_Parasite"): the camera and
//   accuracy-penalty settings used while a player controls the unit
//   directly; shots raise the penalty, which cools down every frame;
// - PLP_Repair ("Repairer"): which unit categories the unit repairs;
// - PLP_Blower ("Blower"): the mark of a unit that can blow things up;
// - PLP_EngineSoundSource ("EngineSoundSource"): a constant engine sound and
//   a moving sound with start and stop sounds, while the unit is visible;
// - PLP_AimerSoundSource ("AimerSoundSource"): the turret's traverse sound
//   with start and stop sounds, while the current weapon's turret turns.
// Without a sound engine the sound sources are made and stay silent.
// Rates per second, angles in degrees as the data gives them. Main thread
// only.
#pragma once

#include "PLP_UnitParasite.h"
#include "QC_Types.h"

class Ice;
class QS2_SoundInstance;

class TVNP_DirectFireModeParasite : public PLP_UnitParasite
{
public:
	// Reading never fails; null only when the part cannot be made.
	static TVNP_DirectFireModeParasite* Create(PLP_Unit& aUnit, const Ice* aData);
	void Update() override;
	// A shot while the unit is under direct control.
	void AddFiringPenalty();

	s32 myCameraType = 0;
	f32 myMinPenalty = 0.0f;
	f32 myMaxPenalty = 15.0f;
	f32 myPenaltyRate = 5.0f;
	f32 myPenaltyCooldownRate = 10.0f;
	f32 myPenalty = 0.0f;
	f32 myZoomedInRotationSpeed = 0.0f;
	f32 myZoomedOutRotationSpeed = 0.0f;
	f32 myZoomedInLerpSpeed = 0.0f;
	f32 myZoomedOutLerpSpeed = 0.0f;
	f32 myMinimumSurfaceClearance = 0.0f;
	f32 myZoomedInFov = 0.0f;
	f32 myZoomedOutFov = 0.0f;
	f32 myFovLerpSpeed = 0.0f;
	s32 myZoomSteps = 0;
	f32 myPitchDownLimit = 0.0f;
	f32 myPitchUpLimit = 0.0f;
	f32 myZoomedInMouseSensitivity = 0.0f;
	f32 myZoomedOutMouseSensitivity = 0.0f;
	f32 myZoomedInKeySensitivity = 0.0f;
	f32 myZoomedOutKeySensitivity = 0.0f;
	f32 myZoomedInAccelerationTime = 0.0f;
	f32 myZoomedOutAccelerationTime = 0.0f;
	f32 myZoomedInDecayTime = 0.0f;
	f32 myZoomedOutDecayTime = 0.0f;
	f32 myCameraAngle = 0.0f;
	f32 myCameraDistance = 0.0f;
	f32 myCameraAngleModifier = 0.0f;

private:
	using PLP_UnitParasite::PLP_UnitParasite;
};

class PLP_Repair : public PLP_UnitParasite
{
public:
	static PLP_Repair* Create(const Ice* aData, PLP_Unit& aUnit);
	bool CanRepair(const PLP_Unit& aTarget) const;

	bool myCanRepairInfantryFlag = false;
	bool myCanRepairVehicleFlag = false;
	bool myCanRepairAirFlag = false;

private:
	using PLP_UnitParasite::PLP_UnitParasite;
};

class PLP_Blower : public PLP_UnitParasite
{
public:
	static PLP_Blower* Create(PLP_Unit& aUnit) { return new PLP_Blower(aUnit); }

private:
	using PLP_UnitParasite::PLP_UnitParasite;
};

// The sounds of a sound source: an instance made from a managed sound's
// first instance, and the start and stop sounds' managed ids.
class PLP_EngineSoundSource : public PLP_UnitParasite
{
public:
	// Null for no data, or when a sound cannot be had (logged).
	static PLP_EngineSoundSource* Create(const Ice* aData, PLP_Unit& aUnit);
	~PLP_EngineSoundSource() override;
	[[nodiscard]] bool Init(const Ice* aData);
	// The unit's visibility: the constant sound plays while visible.
	void SetVisible(bool aVisibleFlag);
	void Update() override;

	QS2_SoundInstance* myConstantSound = nullptr; // owned
	QS2_SoundInstance* myMovingSound = nullptr; // owned
	u32 myStartMovingSound = 0;
	u32 myStopMovingSound = 0;
	bool myMovingFlag = false;
	bool myVisibleFlag = false;
	// The start and stop sounds played (counted also without an engine).
	u32 myStartsPlayed = 0;
	u32 myStopsPlayed = 0;

private:
	using PLP_UnitParasite::PLP_UnitParasite;
};

class PLP_AimerSoundSource : public PLP_UnitParasite
{
public:
	static PLP_AimerSoundSource* Create(PLP_Unit& aUnit, const Ice* aData);
	~PLP_AimerSoundSource() override;
	[[nodiscard]] bool Init(const Ice* aData);
	void SetVisible(bool aVisibleFlag);
	void Update() override;

	QS2_SoundInstance* myMovingSound = nullptr; // owned
	u32 myStartMovingSound = 0;
	u32 myStopMovingSound = 0;
	bool myMovingFlag = false;
	bool myVisibleFlag = false;
	u32 myStartsPlayed = 0;
	u32 myStopsPlayed = 0;

private:
	using PLP_UnitParasite::PLP_UnitParasite;
};
