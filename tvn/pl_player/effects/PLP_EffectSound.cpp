/*
 * Makes sound instances from a sound description, then moves, plays and releases them. Create does
 * not start the instance and may answer null; its caller places it with Follow and ends it with
 * Release, while PlayOnce does the whole run and hands no instance back.
 */
#include "PLP_EffectSound.h"

#include "PLCO_SoundDescription.h"
#include "QS2_Engine.h"
#include "QS2_Utility.h"

QS2_SoundInstance* PLP_EffectSound::Create(const PLCO_SoundDescription& aDescription)
{
	QS2_Engine* engine = QS2_Engine::ourEngine;
	if (!engine || aDescription.mySound == 0)
		return nullptr;
	QS2_SoundInstance* first = QS2_Utility::GetFirstInstance(s32(aDescription.mySound));
	if (!first)
		return nullptr;
	// The first instance only supplies the sound; position and pitch are set on the new one.
	QS2_SoundInstance* instance = engine->CreateInstance(first->mySound);
	if (!instance)
		return nullptr;
	// The speed shift raises the pitch with the speed value; the Doppler
	// shift lowers it while the source recedes.
	instance->myPitchOffsetFlag = aDescription.mySpeedShiftFlag;
	instance->myRecedingPitchFlag = aDescription.myDopplerShiftFlag;
	instance->myPitchOffset = 0.0f;
	// Stores the description's address, so the description must outlive any use of this user data.
	instance->SetUserData(const_cast<PLCO_SoundDescription*>(&aDescription));
	return instance;
}

void PLP_EffectSound::Follow(QS2_SoundInstance* anInstance, const QC_Vector3f& aPosition, f32 aSpeed)
{
	if (!anInstance)
		return;
	anInstance->myX = aPosition.x;
	anInstance->myY = aPosition.y;
	anInstance->myZ = aPosition.z;
	anInstance->myPitchOffset = aSpeed;
}

bool PLP_EffectSound::PlayOnce(const PLCO_SoundDescription& aDescription, const QC_Vector3f& aPosition)
{
	QS2_SoundInstance* instance = Create(aDescription);
	if (!instance)
		return false;
	Follow(instance, aPosition, 0.0f);
	// Released by the engine once it has played.
	instance->myDestroyWhenFinishedFlag = true;
	return instance->Play(false, 0.0f, 1);
}

void PLP_EffectSound::Release(QS2_SoundInstance*& anInstance)
{
	// The pointer is cleared even without an engine, so a second call does nothing.
	if (anInstance && QS2_Engine::ourEngine)
		anInstance->Destroy();
	anInstance = nullptr;
}
