/*
 * Shows a model in the world for a set time and keeps its sounds in place. Create builds the
 * object and runs PrivInit; a failed start is undone by the destructor, which therefore copes with
 * a model that was never made. Update compares the game clock with myEndTime, releases the model
 * once that has passed, and until then moves the looping sound along the path and the bone sounds
 * with their bones. myEndedFlag, set by expiry or by EndIn, makes Update answer false.
 */
#include "PLP_GenericModel.h"

#include "PLP_EffectContext.h"
#include "PLP_EffectSound.h"
#include "PLP_EffectWorld.h"

#include "PL3D_Rep.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QC_Matrix33.h"
#include "QC_Matrix44.h"
#include "QI_Time.h"
#include "QR_MainObject.h"
#include "QR_TemplateObject.h"
#include "QS2_Engine.h"
#include "QS2_Utility.h"
#include "TVNO_SplinePath.h"

#include <cmath>
#include <cstring>
#include <strings.h>

namespace
{
	constexpr f32 locPi = 3.14159265358979f;

	bool locIsModelFile(const char* aName)
	{
		const size_t length = std::strlen(aName);
		// The length test keeps the pointer from landing before the start of a short name.
		return length >= 4 && strcasecmp(aName + length - 4, ".qrb") == 0;
	}
}

// myStartTime doubles as a switch: a lifetime of 0 leaves it 0, and Update then skips its end test
// although myEndTime is already now. Made at time 50 with lifetime 3, the model starts at 50 and
// ends after 53.
PLP_GenericModel::PLP_GenericModel(const PLP_EffectContext& aContext, const Description& aDescription)
	: PLP_Effect(KIND_GENERIC_MODEL)
	, myContext(aContext)
	, myId(aDescription.myKey)
	, myEndTime(QI_Time::ourCurrentTime + aDescription.myLifetime)
	, myPath(aDescription.myPath)
	, myStartTime(aDescription.myLifetime == 0.0f ? 0.0f : QI_Time::ourCurrentTime.load())
	, myLastUpdateTime(QI_Time::ourCurrentTime)
	, myPosition(aDescription.myPosition)
	, myBasePosition(aDescription.myPosition)
	, myDirection(aDescription.myDirection)
{
	if (aDescription.mySound)
		mySound = *aDescription.mySound;
}

PLP_GenericModel::~PLP_GenericModel()
{
	PLP_EffectSound::Release(mySoundInstance);
	PrivStopBoneSounds();
	if (myRep)
	{
		// Set before the release, so that the animation runs while the world fades the model out.
		myRep->SetAnimationState(QR_MakeAnimationId("DEAD"), -1.0f);
		if (myContext.myWorld)
			myContext.myWorld->ReleaseRep(myRep, ourFadeTime);
		else
			delete myRep;
	}
	if (myPath)
		myPath->Release();
}

QC_Matrix33 PLP_GenericModel::OrientationOf(const QC_Vector3f& aDirection)
{
	const QC_Vector3f up(0.0f, 1.0f, 0.0f);
	QC_Vector3f right = aDirection.Cross(up);
	QC_Vector3f second = right.Cross(aDirection);
	// Catches vertical and zero directions before anything of zero length is normalized. For a
	// unit direction the limit is about 0.18 degrees from the vertical.
	if (second.Length2() < 0.00001f)
		return QC_Matrix33();
	QC_Matrix33 rows;
	rows.SetRow(0, right.GetNormalized());
	rows.SetRow(1, second.GetNormalized());
	rows.SetRow(2, aDirection.GetNormalized());
	return rows;
}

PLP_GenericModel* PLP_GenericModel::Create(const PLP_EffectContext& aContext, const Description& aDescription)
{
	PLP_GenericModel* model = new PLP_GenericModel(aContext, aDescription);
	if (!model->PrivInit(aDescription))
	{
		// The destructor also releases the path taken over from the description, so the caller
		// must not release it after a failure.
		delete model;
		return nullptr;
	}
	return model;
}

QC_Vector3f PLP_GenericModel::PrivPathPosition(f32 aTime) const
{
	const QC_Vector3f offset = myPath->GetPosition(aTime);
	// Turns the path so that its -z axis points along the horizontal part of myDirection.
	// Direction (0, 0, -1) gives heading 0 and leaves offsets as they are; (0, 0, 1) gives pi and
	// negates x and z.
	const f32 heading = std::fmod(std::atan2(myDirection.x, myDirection.z) + locPi, 2.0f * locPi);
	const f32 c = std::cos(heading);
	const f32 s = std::sin(heading);
	// Added to the fixed base, since myPosition changes with the path and would accumulate the
	// offsets.
	return myBasePosition + QC_Vector3f(offset.x * c + offset.z * s, offset.y, offset.z * c - offset.x * s);
}

bool PLP_GenericModel::PrivInit(const Description& aDescription)
{
	// 1. - 3.
	const QC_Matrix33 rotation = OrientationOf(myDirection);
	const char* name = aDescription.myModelFile ? aDescription.myModelFile : "";
	if (myContext.myWorld)
	{
		myRep = locIsModelFile(name) ? myContext.myWorld->CreateModel(name, myPosition, rotation, 0.0f)
									 : myContext.myWorld->CreateScriptModel(name, myPosition, rotation);
	}
	// Having no world ends here too, which is why the path step below uses myWorld untested.
	if (!myRep)
	{
		QC_ERROR("UNKNOWN: Failed to create generic model for file %s", name);
		return false;
	}
	// 4.
	if (myPath)
	{
		myPosition = PrivPathPosition(0.0f);
		const f32 heading = std::fmod(std::atan2(myDirection.x, myDirection.z) + locPi, 2.0f * locPi);
		myContext.myWorld->PlaceRep(*myRep, myPosition, heading, 0.0f, 0.0f);
	}
	// 5.
	mySoundInstance = PLP_EffectSound::Create(mySound);
	if (mySoundInstance)
	{
		// Placed before it plays, so that it does not start somewhere else. A missing sound does
		// not fail the creation.
		PLP_EffectSound::Follow(mySoundInstance, myPosition, 0.0f);
		(void)mySoundInstance->Play(true, 0.0f, 0);
	}
	return true;
}

bool PLP_GenericModel::Update()
{
	// 1.
	const f32 now = QI_Time::ourCurrentTime;
	const f32 frame = now - myLastUpdateTime;
	myLastUpdateTime = now;
	if (myEndedFlag)
		return false;
	// 2.
	if (myStartTime != 0.0f && now > myEndTime)
	{
		// Only stopped here; the destructor releases the instance.
		if (mySoundInstance && QS2_Engine::ourEngine)
			mySoundInstance->Stop();
		PrivStopBoneSounds();
		if (myRep)
		{
			if (myContext.myWorld)
				myContext.myWorld->ReleaseRep(myRep, ourFadeTime);
			else
				delete myRep;
			// Keeps the destructor from releasing the same model twice.
			myRep = nullptr;
		}
		myEndedFlag = true;
		return false;
	}
	// 3. The path moves the model's sound; the model stays at its start.
	if (myPath && frame > 0.0f)
	{
		// The speed is distance over frame time, hence the test for a frame above 0: 0.5 units in
		// 0.1 seconds give 5 a second.
		const QC_Vector3f next = PrivPathPosition(now - myStartTime);
		PLP_EffectSound::Follow(mySoundInstance, next, (next - myPosition).Length() / frame);
		myPosition = next;
	}
	// 4.
	PrivPlaceBoneSounds();
	return true;
}

bool PLP_GenericModel::BindSoundToBone(const char* aBoneName, const char* aSoundName)
{
	// 1.
	QS2_Engine* engine = QS2_Engine::ourEngine;
	if (!engine)
		return true;
	// 2.
	const char* boneName = aBoneName ? aBoneName : "";
	const QR_MainObject* model = myRep ? myRep->myModel : nullptr;
	const s32 bone = model && boneName[0] ? model->GetBoneIndex(boneName) : -1;
	if (bone < 0)
	{
		QC_ERROR("Failed to find bone %s on generic model.", boneName);
		return false;
	}
	// 3.
	const char* soundName = aSoundName ? aSoundName : "";
	const s32 soundId = s32(QC_HashString(soundName));
	QS2_SoundInstance* first = QS2_Utility::GetFirstInstance(soundId);
	if (!first)
	{
		QC_ERROR("Failed to get sound %d from sound name %s", soundId, soundName);
		return false;
	}
	// 4.
	QS2_SoundInstance* instance = engine->CreateInstance(first->mySound);
	if (!instance)
	{
		QC_ERROR("Failed to get sound %s from template", soundName);
		return false;
	}
	// Listed first because PrivPlaceBoneSounds walks the list, and placed before it plays.
	myBoneSounds.push_back(BoneSound{bone, instance});
	PrivPlaceBoneSounds();
	(void)instance->Play(false, 0.0f, 1);
	return true;
}

void PLP_GenericModel::PrivPlaceBoneSounds()
{
	const QR_MainObject* model = myRep ? myRep->myModel : nullptr;
	for (BoneSound& sound : myBoneSounds)
	{
		QC_Matrix44 matrix;
		// A sound whose bone gives no matrix keeps its last place.
		if (!model || !model->GetBoneMatrix(sound.myBone, matrix))
			continue;
		sound.myInstance->myX = matrix.m[3][0];
		sound.myInstance->myY = matrix.m[3][1];
		sound.myInstance->myZ = matrix.m[3][2];
	}
}

void PLP_GenericModel::PrivStopBoneSounds()
{
	for (BoneSound& sound : myBoneSounds)
	{
		if (QS2_Engine::ourEngine)
			sound.myInstance->Destroy();
	}
	// Emptying the list makes a second call harmless, as when the destructor follows an expiry in
	// Update.
	myBoneSounds.clear();
}

void PLP_GenericModel::Show()
{
	if (!myRep)
		return;
	if (!myRep->IsVisibleFlag())
	{
		myRep->SetAlpha(255);
		myRep->SetVisible(true);
	}
}

void PLP_GenericModel::EndIn(f32 aSeconds)
{
	if (aSeconds <= 0.0f)
	{
		// The model itself stays until the destructor releases it.
		myEndedFlag = true;
		return;
	}
	// A start other than 0 also gives a model without a lifetime an end, and path time counts from
	// here again. EndIn(2) at time 100 ends it after 102.
	myStartTime = QI_Time::ourCurrentTime;
	myEndTime = myStartTime + aSeconds;
}
