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

#include "PLP_CameraUnitTable.h"
#include "PLP_UnitParasite.h"
#include "QC_Types.h"

class Ice;
class QS2_SoundInstance;
struct PLCO_SoundDescription;

// A new, unstarted instance of aDescription's managed sound (the sound
// sources' and the squads' leader sounds); null without a sound engine or
// for a description without a sound, and null with aMissingId set for a
// sound the managed sounds do not hold, with aNoInstanceFlag set when no
// instance can be had. The caller owns the instance.
QS2_SoundInstance* PLP_CreateSoundInstance(const PLCO_SoundDescription& aDescription, u32& aMissingId, bool& aNoInstanceFlag);

class TVNP_DirectFireModeParasite : public PLP_UnitParasite
{
public:
	// Reading never fails; null only when the part cannot be made.
	static TVNP_DirectFireModeParasite* Create(PLP_Unit& aUnit, const Ice* aData);
	void Update() override;
	// A shot while the unit is under direct control.
	void AddFiringPenalty();

	// The direct-control camera's settings ("myCameraSettings"): the camera
	// type ("myDFM_Type": "DFM_CAM_TYPE_A" 0, "DFM_CAM_TYPE_B" 1,
	// "DFM_CAM_TYPE_C" 2, any other text 0) and the values the camera takes
	// in place of its own where they are not 0.
	PLP_CameraUnitTable::DirectFireMode myCameraSettings;
	// The accuracy penalty ("myAccuracyModel").
	f32 myMinPenalty = 0.0f;
	f32 myMaxPenalty = 15.0f;
	f32 myPenaltyRate = 5.0f;
	f32 myPenaltyCooldownRate = 10.0f;
	f32 myPenalty = 0.0f;
	// The player slot controlling the unit directly, -1 none.
	s32 myControllingPlayer = -1;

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

// What the engine and aimer sound sources share: a moving sound with its
// start and stop sounds, followed while the unit is visible.
class PLP_SoundSource : public PLP_UnitParasite
{
public:
	~PLP_SoundSource() override;

	QS2_SoundInstance* myMovingSound = nullptr; // owned
	u32 myStartMovingSound = 0;
	u32 myStopMovingSound = 0;
	bool myMovingFlag = false;
	bool myVisibleFlag = false;
	// The start and stop sounds played (counted also without an engine).
	u32 myStartsPlayed = 0;
	u32 myStopsPlayed = 0;

protected:
	using PLP_UnitParasite::PLP_UnitParasite;
	// The start and stop ids of the data.
	void ReadStartAndStop(const Ice* aData);
	// One frame of the moving sound: it follows the unit while aMovingFlag;
	// the start sound plays as the motion starts, the stop sound as it
	// ends.
	void StepMoving(bool aMovingFlag);
};

// The engine: a constant sound and the moving sound.
class PLP_EngineSoundSource : public PLP_SoundSource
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

private:
	using PLP_SoundSource::PLP_SoundSource;
};

// The turret's traverse while the current weapon's turret turns.
class PLP_AimerSoundSource : public PLP_SoundSource
{
public:
	static PLP_AimerSoundSource* Create(PLP_Unit& aUnit, const Ice* aData);
	[[nodiscard]] bool Init(const Ice* aData);
	void SetVisible(bool aVisibleFlag);
	void Update() override;

private:
	using PLP_SoundSource::PLP_SoundSource;
};
