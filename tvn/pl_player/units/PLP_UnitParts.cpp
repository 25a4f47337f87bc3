/*
 * Turns the data nodes of a unit type into the small parts a client unit carries, and steps those
 * that change over time. A static Create allocates a part for its unit and fills it from the data;
 * the sound sources also run an Init that can fail, and Create then deletes the part and returns
 * null. Both sound sources feed the shared StepMoving, which compares this frame's motion with a
 * remembered flag and acts on the change. Visibility gates them: they start out hidden, so
 * SetVisible(true) has to come before Update has any effect, and hiding a unit forgets its motion.
 */
#include "PLP_UnitParts.h"

#include "Ice.h"
#include "PLCO_UnitType.h"
#include "PLCO_UnitTypeEnums.h"
#include "PLCO_SoundDescription.h"
#include "PLP_Mover.h"
#include "PLP_MultipleShooter.h"
#include "PLP_Shooter.h"
#include "PLP_Unit.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QS2_Engine.h"
#include "QS2_Utility.h"
#include "QI_Time.h"

#include <algorithm>
#include <cstring>

namespace
{
	// A missing member reads 0.
	f32 locPartFloat(const Ice* aNode, const char* aName)
	{
		return Ice::GetMemberValueFloat(Ice::FAIL_SILENT, aName, aNode);
	}
	u32 locPartSoundId(const Ice* aNode, const char* aName)
	{
		// An absent or empty name gives id 0, which stands for no sound; any other text is hashed
		// to its id.
		const char* text = Ice::GetMemberValue(aNode, aName, Ice::FAIL_SILENT);
		return text && text[0] ? QC_HashString(text) : 0u;
	}
	void locPlayAt(u32 anId, const QC_Vector3f& aPosition)
	{
		(void)QS2_Utility::PlayAtPosition(s32(anId), aPosition.x, aPosition.y, aPosition.z);
	}
	void locFollow(QS2_SoundInstance* anInstance, const QC_Vector3f& aPosition)
	{
		anInstance->myX = aPosition.x;
		anInstance->myY = aPosition.y;
		anInstance->myZ = aPosition.z;
	}
	// Every play of a sound source's instance fades in over 0.3 s.
	void locPlay(QS2_SoundInstance* anInstance)
	{
		if (anInstance)
			(void)anInstance->Play(true, 0.3f, 0);
	}
	// Takes the pointer by reference so that it ends up null and a second release does nothing.
	// Without an engine there is nothing to destroy the instance through, so the pointer is only
	// cleared.
	void locRelease(QS2_SoundInstance*& anInstance)
	{
		if (anInstance && QS2_Engine::ourEngine)
			QS2_Engine::ourEngine->DestroyInstance(anInstance);
		anInstance = nullptr;
	}
	// The match is exact and case-sensitive: "true", "1" and a missing member all read false.
	bool locIsTrue(const Ice* aNode, const char* aName)
	{
		const char* text = Ice::GetMemberValue(aNode, aName, Ice::FAIL_SILENT);
		return text && std::strcmp(text, "TRUE") == 0;
	}
}

QS2_SoundInstance* PLP_CreateSoundInstance(const PLCO_SoundDescription& aDescription, u32& aMissingId, bool& aNoInstanceFlag)
{
	// Both outputs are reset first, so a null result with neither set means there was simply
	// nothing to play, and callers need not treat it as a failure.
	aMissingId = 0;
	aNoInstanceFlag = false;
	if (aDescription.mySound == 0 || !QS2_Engine::ourEngine)
		return nullptr;
	// The managed first instance serves only to find the sound; the caller gets a separate
	// instance that it can move, play and stop on its own.
	QS2_SoundInstance* first = QS2_Utility::GetFirstInstance(s32(aDescription.mySound));
	if (!first)
	{
		aMissingId = aDescription.mySound;
		return nullptr;
	}
	QS2_SoundInstance* instance = QS2_Engine::ourEngine->CreateInstance(first->mySound);
	aNoInstanceFlag = instance == nullptr;
	return instance;
}

TVNP_DirectFireModeParasite* TVNP_DirectFireModeParasite::Create(PLP_Unit& aUnit, const Ice* aData)
{
	TVNP_DirectFireModeParasite* part = new TVNP_DirectFireModeParasite(aUnit);
	const Ice* accuracy = Ice::GetMember(aData, "myAccuracyModel", Ice::FAIL_SILENT);
	const Ice* camera = Ice::GetMember(aData, "myCameraSettings", Ice::FAIL_SILENT);
	PLP_CameraUnitTable::DirectFireMode& c = part->myCameraSettings;
	// Set before the lookup, so a missing or unknown type text leaves 0.
	c.myDFMType = 0;
	static const char* const cameraTypes[] = { "DFM_CAM_TYPE_A", "DFM_CAM_TYPE_B", "DFM_CAM_TYPE_C" };
	if (const char* type = Ice::GetMemberValue(camera, "myDFM_Type", Ice::FAIL_SILENT))
		for (s32 i = 0; i < 3; ++i)
			if (std::strcmp(type, cameraTypes[i]) == 0)
				c.myDFMType = i;
	// Each value from whichever block has it; a missing one reads 0.
	auto value = [&](const char* aName) {
		// The accuracy block is asked first, so a name present in both blocks takes its value from
		// there.
		if (Ice::GetMember(accuracy, aName, Ice::FAIL_SILENT))
			return locPartFloat(accuracy, aName);
		return locPartFloat(camera, aName);
	};
	// These assignments replace the defaults of the class even where the data has no value, so a
	// missing member ends up 0 and not the default.
	part->myMinPenalty = value("myMinPenalty");
	part->myMaxPenalty = value("myMaxPenalty");
	part->myPenaltyRate = value("myPenaltyRate");
	part->myPenaltyCooldownRate = value("myPenaltyCooldownRate");
	// Starts at the minimum, the resting value that Update cools down to; it must follow the
	// reading of myMinPenalty.
	part->myPenalty = part->myMinPenalty;
	c.myZoomedInRotationSpeed = value("myZoomedInRotationSpeed");
	c.myZoomedOutRotationSpeed = value("myZoomedOutRotationSpeed");
	c.myZoomedInLerpSpeed = value("myZoomedInLerpSpeed");
	c.myZoomedOutLerpSpeed = value("myZoomedOutLerpSpeed");
	c.myMinimumSurfaceClearance = value("myMinimumSurfaceClearance");
	c.myZoomedInFov = value("myZoomedInFov");
	c.myZoomedOutFov = value("myZoomedOutFov");
	c.myFovLerpSpeed = value("myFovLerpSpeed");
	c.myZoomSteps = s32(value("myZoomSteps"));
	c.myPitchDownLimit = value("myPitchDownLimit");
	c.myPitchUpLimit = value("myPitchUpLimit");
	c.myZoomedInMouseSensitivity = value("myZoomedInMouseSensitivity");
	c.myZoomedOutMouseSensitivity = value("myZoomedOutMouseSensitivity");
	c.myZoomedInKeySensitivity = value("myZoomedInKeySensitivity");
	c.myZoomedOutKeySensitivity = value("myZoomedOutKeySensitivity");
	c.myZoomedInAccelerationTime = value("myZoomedInAccelerationTime");
	c.myZoomedOutAccelerationTime = value("myZoomedOutAccelerationTime");
	c.myZoomedInDecayTime = value("myZoomedInDecayTime");
	c.myZoomedOutDecayTime = value("myZoomedOutDecayTime");
	c.myCameraAngle = value("myCameraAngle");
	c.myCameraDistance = value("myCameraDistance");
	c.myCameraAngleModifier = value("myCameraAngleModifier");
	return part;
}

void TVNP_DirectFireModeParasite::Update()
{
	// Written as a negated comparison so that a unit at rest, or a NaN penalty, leaves at once.
	if (!(myPenalty > myMinPenalty))
		return;
	// A cool-down rate of 0 cools at once.
	myPenalty = myPenaltyCooldownRate == 0.0f
		? myMinPenalty
		: std::max(myMinPenalty, myPenalty - myMaxPenalty / myPenaltyCooldownRate * QI_Time::ourElapsedTime);
}

void TVNP_DirectFireModeParasite::AddFiringPenalty()
{
	// With a rate of 5 and a maximum of 15, shots from 0 give 5, 10, 15 and then stay at 15.
	myPenalty = std::min(myMaxPenalty, myPenalty + myPenaltyRate);
}

PLP_Repair* PLP_Repair::Create(const Ice* aData, PLP_Unit& aUnit)
{
	PLP_Repair* part = new PLP_Repair(aUnit);
	part->myCanRepairInfantryFlag = locIsTrue(aData, "myCanRepairInfantryFlag");
	part->myCanRepairVehicleFlag = locIsTrue(aData, "myCanRepairVehicleFlag");
	part->myCanRepairAirFlag = locIsTrue(aData, "myCanRepairAirFlag");
	return part;
}

bool PLP_Repair::CanRepair(const PLP_Unit& aTarget) const
{
	// The target must have a unit type. Tanks share the vehicle flag, and a category not listed
	// here cannot be repaired.
	switch (aTarget.myUnitType->GetUnitCategory())
	{
	case CATEGORY_INFANTRY: return myCanRepairInfantryFlag;
	case CATEGORY_VEHICLES:
	case CATEGORY_TANKS: return myCanRepairVehicleFlag;
	case CATEGORY_COPTERS: return myCanRepairAirFlag;
	default: return false;
	}
}

// ---------------------------------------------------------------------------
// Sound sources

PLP_SoundSource::~PLP_SoundSource()
{
	locRelease(myMovingSound);
}

void PLP_SoundSource::ReadStartAndStop(const Ice* aData)
{
	myStartMovingSound = locPartSoundId(aData, "myStartMovingSound");
	myStopMovingSound = locPartSoundId(aData, "myStopMovingSound");
}

void PLP_SoundSource::StepMoving(bool aMovingFlag)
{
	if (aMovingFlag)
	{
		// Moved before any play below, so the sound starts where the unit is now and not where it
		// last stopped.
		if (myMovingSound)
			locFollow(myMovingSound, myUnit.myPosition);
		// Only the change from still to moving gets here. For the frames still, moving, moving,
		// still, the start sound plays on the second and the stop sound on the fourth.
		if (!myMovingFlag)
		{
			locPlayAt(myStartMovingSound, myUnit.myPosition);
			++myStartsPlayed;
			locPlay(myMovingSound);
			myMovingFlag = true;
		}
	}
	else if (myMovingFlag)
	{
		if (myMovingSound)
			myMovingSound->Stop();
		locPlayAt(myStopMovingSound, myUnit.myPosition);
		++myStopsPlayed;
		myMovingFlag = false;
	}
}

PLP_EngineSoundSource* PLP_EngineSoundSource::Create(const Ice* aData, PLP_Unit& aUnit)
{
	if (!aData)
		return nullptr;
	PLP_EngineSoundSource* part = new PLP_EngineSoundSource(aUnit);
	if (!part->Init(aData))
	{
		// The destructor releases whatever instance Init had already made, such as the constant
		// sound when the moving one failed.
		delete part;
		return nullptr;
	}
	return part;
}

PLP_EngineSoundSource::~PLP_EngineSoundSource()
{
	locRelease(myConstantSound);
}

bool PLP_EngineSoundSource::Init(const Ice* aData)
{
	ReadStartAndStop(aData);
	// Without an engine the part still counts as made: the ids are read and both instances stay
	// null.
	if (!QS2_Engine::ourEngine)
		return true;
	for (const char* member : { "myConstantSound", "myMovingSound" })
	{
		const Ice* node = Ice::GetMember(aData, member, Ice::FAIL_SILENT);
		// Each of the two sounds is optional. A node that is present but cannot be turned into an
		// instance fails the whole part.
		if (!node)
			continue;
		PLCO_SoundDescription description;
		if (!PLCO_SoundDescription::Read(node, description))
		{
			QC_ERROR("Failed to init sound source type %d (%s)", s32(Ice::GetName(aData)), member);
			return false;
		}
		u32 missing = 0;
		bool noInstanceFlag = false;
		QS2_SoundInstance* instance = PLP_CreateSoundInstance(description, missing, noInstanceFlag);
		if (missing)
		{
			QC_ERROR("Failed to get sound %d (%s)", s32(missing), member);
			return false;
		}
		if (noInstanceFlag)
		{
			QC_ERROR("Failed to get sound for template %d (%s)", s32(description.mySound), member);
			return false;
		}
		(std::strcmp(member, "myConstantSound") == 0 ? myConstantSound : myMovingSound) = instance;
	}
	if (myVisibleFlag)
		locPlay(myConstantSound);
	return true;
}

void PLP_EngineSoundSource::SetVisible(bool aVisibleFlag)
{
	// A repeated call with the same value must not reach the play below, or the constant sound
	// would be started again each time.
	if (aVisibleFlag == myVisibleFlag)
		return;
	myVisibleFlag = aVisibleFlag;
	if (aVisibleFlag)
	{
		locPlay(myConstantSound);
		return;
	}
	if (myConstantSound)
		myConstantSound->Stop();
	if (myMovingSound)
		myMovingSound->Stop();
	// Cleared without the stop sound. If the unit is moving when it is next shown, StepMoving sees
	// a new start and plays the start and moving sounds again.
	myMovingFlag = false;
}

void PLP_EngineSoundSource::Update()
{
	if (!myVisibleFlag || !QS2_Engine::ourEngine)
		return;
	if (myConstantSound)
		locFollow(myConstantSound, myUnit.myPosition);
	// A unit without a mover has only its constant sound.
	if (const PLP_Mover* mover = myUnit.GetMover())
		StepMoving(mover->IsMoving());
}

// ---------------------------------------------------------------------------
// Aimer sound source

PLP_AimerSoundSource* PLP_AimerSoundSource::Create(PLP_Unit& aUnit, const Ice* aData)
{
	PLP_AimerSoundSource* part = new PLP_AimerSoundSource(aUnit);
	if (!part->Init(aData))
	{
		delete part;
		return nullptr;
	}
	return part;
}

bool PLP_AimerSoundSource::Init(const Ice* aData)
{
	ReadStartAndStop(aData);
	if (!QS2_Engine::ourEngine)
		return true;
	PLCO_SoundDescription description;
	// Unlike the engine's, this description is required: with an engine present, an unreadable one
	// fails Init and Create returns null. A readable one whose sound cannot be had is only logged.
	if (!PLCO_SoundDescription::Read(Ice::GetMember(aData, "myMovingSound", Ice::FAIL_SILENT), description))
		return false;
	u32 missing = 0;
	bool noInstanceFlag = false;
	myMovingSound = PLP_CreateSoundInstance(description, missing, noInstanceFlag);
	// The part is made without the moving sound.
	if (missing)
		QC_ERROR("Failed to get sound %u", missing);
	else if (noInstanceFlag)
		QC_ERROR("Failed to create sound %u", description.mySound);
	return true;
}

void PLP_AimerSoundSource::SetVisible(bool aVisibleFlag)
{
	if (aVisibleFlag == myVisibleFlag)
		return;
	myVisibleFlag = aVisibleFlag;
	if (!aVisibleFlag)
	{
		if (myMovingSound)
			myMovingSound->Stop();
		// Forgetting the motion lets a turret that is still turning start its sounds anew when the
		// unit is shown again.
		myMovingFlag = false;
	}
}

void PLP_AimerSoundSource::Update()
{
	// The current shooter is looked up every frame, so changing to a weapon whose turret is still
	// ends the traverse sound.
	const PLP_MultipleShooter* set = myUnit.GetMultipleShooter();
	const PLP_Shooter* shooter = set ? set->GetCurrentShooter() : nullptr;
	// The turns are followed without a sound engine too (the start and stop
	// sounds are counted; playing them does nothing then).
	if (myVisibleFlag && shooter)
		StepMoving(shooter->myTurretMovingFlag);
}
