// PLP_CameraUnitTable: what the cameras read of the client unit table
// (PLP_UnitContainer, 512 slots): per slot, whether a unit is there, its
// position, orientation, radius, movement class, carrier, whether it has its
// weapon set yet, and its direct-fire-mode camera settings and spread. The player view takes it from its unit
// table each frame before the cameras run (the cameras' folder lies below
// the units'); tests fill it themselves. Main thread only.
#pragma once

#include "QC_Types.h"

#include <array>

class PLP_CameraUnitTable
{
public:
	enum : u32
	{
		NUM_UNIT_SLOTS = 512,
	};

	// The unit's direct-fire-mode part (TVNP_DirectFireModeParasite):
	// "myDFM_Type" (0 .. 2) and its "myCameraSettings"; a zero value keeps
	// the camera's own.
	struct DirectFireMode
	{
		s32 myDFMType = 2;
		f32 myCameraAngle = 0.0f;
		f32 myCameraAngleModifier = 0.0f;
		f32 myCameraDistance = 0.0f;
		f32 myZoomedInAccelerationTime = 0.0f;
		f32 myZoomedOutAccelerationTime = 0.0f;
		f32 myZoomedInDecayTime = 0.0f;
		f32 myZoomedOutDecayTime = 0.0f;
		f32 myZoomedInRotationSpeed = 0.0f;  // degrees per second
		f32 myZoomedOutRotationSpeed = 0.0f; // degrees per second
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
	};

	struct Unit
	{
		bool myPresentFlag = false;
		f32 myPosition[3] = {0.0f, 0.0f, 0.0f};
		// Radians, the camera's conventions (pitch positive looking down,
		// heading 0 along +z).
		f32 myPitch = 0.0f;
		f32 myHeading = 0.0f;
		f32 myRadius = 1.0f;
		s32 myMovementClass = 0;
		// The unit carrying this one, or -1.
		s32 myCarrier = -1;
		// The unit's weapon set (PLP_MultipleShooter) is made.
		bool myMultipleShooterFlag = false;
		bool myDirectFireModeFlag = false;
		DirectFireMode myDirectFireMode;
		// The weapon's reach of spread under direct control: the
		// direct-fire-mode part's current accuracy penalty, degrees (0
		// without the part). The crosshair's rings open with it.
		f32 myWeaponReach = 0.0f;
	};

	// Null for an index of 512 or more or an empty slot.
	const Unit* GetUnit(s32 anIndex) const
	{
		if (anIndex < 0 || u32(anIndex) >= NUM_UNIT_SLOTS || !myUnits[size_t(anIndex)].myPresentFlag)
			return nullptr;
		return &myUnits[size_t(anIndex)];
	}
	Unit& Slot(u32 anIndex) { return myUnits[anIndex % NUM_UNIT_SLOTS]; }

private:
	std::array<Unit, NUM_UNIT_SLOTS> myUnits;
};
