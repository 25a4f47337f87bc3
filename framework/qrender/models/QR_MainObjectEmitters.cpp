// The particle emitters of model instances: one per emitter reference of the
// template, made through the factory the emitters' layer installs, started
// and stopped by the motions of the bone they hang on, placed under that
// bone (or the object) every frame and deleted with the instance.
#include "QR_MainObject.h"

#include "QI_Time.h"
#include "QR_ParticleEmittor.h"
#include "QR_SplinePath.h"
#include "QR_TemplateObject.h"

#include <cmath>

namespace
{
	// Copies the position alone; the emitter's rotation rows stay as they were.
	void PrivSetTranslation(QR_ParticleEmittor& anEmitter, const QC_Matrix44& aMatrix)
	{
		for (s32 c = 0; c < 3; ++c)
			anEmitter.myWorldMatrix.m[3][c] = aMatrix.m[3][c];
	}
}

void QR_MainObject::PrivCreateEmitters()
{
	// Returning here leaves myEmitters null, which the other emitter methods take as having none.
	if (!myTemplate->myEmitterCount || !ourEmitterFactory)
		return;
	// The parentheses zero the array, so a reference without data or whose emitter could not be
	// made stays null. Slots are not closed up, because index e must match the template's
	// reference e.
	myEmitters = new QR_ParticleEmittor*[myTemplate->myEmitterCount]();
	for (u32 e = 0; e < myTemplate->myEmitterCount; ++e)
	{
		const QR_TemplateParticle& reference = myTemplate->myEmitters[e];
		QR_ParticleEmittor* emitter = reference.myData ? ourEmitterFactory(reference.myData) : nullptr;
		if (!emitter)
			continue;
		emitter->myDistanceBias = reference.myStartOffset;
		emitter->SpreadDistanceBias();
		emitter->SetOwner(this, reference.myBoneIndex);
		myEmitters[e] = emitter;
	}
}

// The number of emitters comes from the template, so this must run while the template is still
// bound. Clearing the pointer makes a second call harmless.
void QR_MainObject::PrivReleaseEmitters()
{
	for (u32 e = 0; myEmitters && e < myTemplate->myEmitterCount; ++e)
		delete myEmitters[e];
	delete[] myEmitters;
	myEmitters = nullptr;
}

const QC_Matrix44& QR_MainObject::PrivEmitterOwnerMatrix(u32 anEmitter) const
{
	const s32 bone = myTemplate->myEmitters[anEmitter].myBoneIndex;
	return bone >= 0 && bone < s32(myBoneCountAtBind) ? myBones[bone].myMatrix : myMatrix;
}

// Starts the bone's emitters that belong to the new motion and stops its other ones. Without the
// trigger flag the matching ones are stopped too.
void QR_MainObject::PrivSwitchEmitters(u32 aBone, const QR_TemplateMotion& aMotion, bool aTriggerFlag)
{
	for (u32 e = 0; myEmitters && e < myTemplate->myEmitterCount; ++e)
	{
		const QR_TemplateParticle& reference = myTemplate->myEmitters[e];
		QR_ParticleEmittor* emitter = myEmitters[e];
		if (!emitter || reference.myBoneIndex != s32(aBone))
			continue;
		if (aTriggerFlag && reference.myAnimationId == aMotion.myAnimationId && aMotion.myAnimatedFlag)
		{
			// Placed before starting, so that the emitter starts at the bone's present position
			// and not where it was last updated.
			PrivSetTranslation(*emitter, myBones[aBone].myMatrix);
			emitter->Start();
		}
		else
			emitter->StopEmitting();
	}
}

void QR_MainObject::PrivRestartLoopEmitters(u32 aBone, const QR_TemplateMotion& aMotion)
{
	if (!myEmitters || !aMotion.myPath || !aMotion.myPath->myLoop)
		return;
	const QR_MainObjectBone& bone = myBones[aBone];
	const f32 rate = bone.myRates[bone.myAnimation];
	// At rate 0.5, 4.02 seconds are 2.01 cycles. A step of 0.05 seconds covers 0.025 cycles, more
	// than the fraction 0.01, so the wrap fell within this step and the emitters restart. At 4.2
	// seconds the fraction is 0.1 and nothing happens.
	const f32 cycles = (QI_Time::ourCurrentTime.load() - bone.myStartTime) * rate;
	// The cycle wrapped during the last frame step.
	if ((cycles - std::trunc(cycles)) - rate * QI_Time::ourElapsedTime.load() > 0.0f)
		return;
	for (u32 e = 0; e < myTemplate->myEmitterCount; ++e)
	{
		const QR_TemplateParticle& reference = myTemplate->myEmitters[e];
		if (!myEmitters[e] || reference.myBoneIndex != s32(aBone) || reference.myAnimationId != aMotion.myAnimationId)
			continue;
		PrivSetTranslation(*myEmitters[e], bone.myMatrix);
		myEmitters[e]->Start();
	}
}

void QR_MainObject::PrivRenderEmitters()
{
	const u32 objectAlpha = myColor >> 24;
	for (u32 e = 0; myEmitters && e < myTemplate->myEmitterCount; ++e)
	{
		QR_ParticleEmittor* emitter = myEmitters[e];
		if (!emitter)
			continue;
		myDrawnParticleCount = u16(myDrawnParticleCount + u16(emitter->myDrawCount));
		const s32 bone = myTemplate->myEmitters[e].myBoneIndex;
		// Both alphas run from 0 to 255, so their product is divided by 255 x 255 = 65025: 128 and
		// 255 give about 0.5. An emitter on the object itself has no bone colour to multiply in.
		if (bone >= 0 && bone < s32(myBoneCountAtBind))
			emitter->myAlphaScale = f32(objectAlpha * (myBones[bone].myColor >> 24)) / 65025.0f;
		else
			emitter->myAlphaScale = f32(objectAlpha) / 255.0f;
		// The flag is true here, for an object being drawn, and false in UpdateEmitters.
		emitter->Update(&PrivEmitterOwnerMatrix(e), true);
	}
}

void QR_MainObject::UpdateEmitters()
{
	for (u32 e = 0; myTemplate && myEmitters && e < myTemplate->myEmitterCount; ++e)
		if (myEmitters[e])
			myEmitters[e]->Update(&PrivEmitterOwnerMatrix(e), false);
}

void QR_MainObject::PrivMarkEmitterBones()
{
	for (u32 e = 0; myEmitters && e < myTemplate->myEmitterCount; ++e)
	{
		const s32 bone = myTemplate->myEmitters[e].myBoneIndex;
		// Marks just the bone that carries the emitter. Emitters on the object itself mark
		// nothing.
		if (myEmitters[e] && bone >= 0 && bone < s32(myBoneCountAtBind) && myEmitters[e]->IsActive())
			myBoneFlags[bone] |= QR_BONESTATE_EFFECTS;
	}
}

f32 QR_MainObject::PrivEmitterReach(bool anActiveOnlyFlag) const
{
	f32 reach = 0.0f;
	for (u32 e = 0; myEmitters && e < myTemplate->myEmitterCount; ++e)
	{
		const QR_ParticleEmittor* emitter = myEmitters[e];
		if (!emitter || (anActiveOnlyFlag && !emitter->IsActive()))
			continue;
		f32 squared = 0.0f;
		for (s32 c = 0; c < 3; ++c)
		{
			const f32 d = emitter->myWorldMatrix.m[3][c] - myMatrix.m[3][c];
			squared += d * d;
		}
		// An emitter 3 and 4 units away along two axes is 5 away; with radius 2 it reaches 7. The
		// largest such value is returned.
		const f32 one = std::sqrt(squared) + emitter->GetRadius();
		reach = one > reach ? one : reach;
	}
	return reach;
}
