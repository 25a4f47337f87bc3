/*
 * Keeps shared sounds in one global list and turns game state into per-channel volume, rate and
 * pan, while the engine's abstract calls do the actual playing. CreateSound finds or builds a
 * reference-counted sound, CreateInstance makes something playable of it, and the instance's
 * methods mostly record times and flags. Update then reads those once a frame: category fades
 * first, then 2D and 3D instances, then the hand-over to the back end, and timed mutes last.
 * Volume, fade and position therefore reach the back end through myParams and myPan. Sounds refer
 * to categories by index, so the order of that list must not change.
 */
#include "QS2_Engine.h"

#include "QC_Ascii.h"
#include "QC_Debug.h"
#include "QI_Time.h"
#include "QS2_File.h"
#include "QT_Mutex.h"

#include <cmath>
#include <cstring>

QS2_Engine* QS2_Engine::ourEngine = nullptr;

namespace
{
	// The global list of shared sounds (under the sound lock).
	QS2_Sound* locSounds = nullptr;

	constexpr f32 locPi = 3.14159265358979f;

	// Mirrors an angle from the rear half circle to the front one, so the result lies within a
	// quarter turn of zero. For example 3/4 pi becomes 1/4 pi, and -3/4 pi becomes -1/4 pi. It
	// expects input from -pi to pi, as atan2 gives.
	f32 locFold(f32 anAngle)
	{
		if (anAngle > locPi * 0.5f)
			return locPi - anAngle;
		if (anAngle < -locPi * 0.5f)
			return -locPi - anAngle;
		return anAngle;
	}
}

// A function-local static is built on first use, so the lock exists even for a caller that runs
// during static initialisation.
QT_Mutex& QS2_Engine::GetSoundLock()
{
	static QT_Mutex ourLock;
	return ourLock;
}

const QS2_Sound* QS2_Engine::GetFirstSound()
{
	return locSounds;
}

// The separation table starts without entries, and ComputePan leaves the pan unscaled until it
// holds at least two.
QS2_Engine::QS2_Engine()
	: myListenerX(0.0f)
	, myListenerY(0.0f)
	, myListenerZ(0.0f)
	, myListenerYaw(0.0f)
	, myPitchOffsetRate(0.025f)
	, myRecedingPitchRate(0.005f)
	, myHandlesInUse(0)
	, myPausedFlag(false)
{
	(void)myCategories.Init(4, 4);
	(void)my2DList.Init(64, 64);
	(void)my3DList.Init(64, 64);
	(void)myAudibleList.Init(64, 64);
	(void)myTimedMutes.Init(10, 10);
	(void)myBudgetGroups.Init(4, 4);
	(void)myStereoSeparation.Init(6, 4);
}

// Only categories, mutes and budget groups are deleted here. The instance lists hold plain
// pointers, and the sounds stay in the global list under their own reference counts.
QS2_Engine::~QS2_Engine()
{
	myCategories.DeleteAll();
	myTimedMutes.DeleteAll();
	myBudgetGroups.DeleteAll();
}

f32 QS2_Engine::PrivNow()
{
	return QI_Time::ourCurrentTime.load();
}

// Destroys the instances marked to end with their fade, then the engine. ourEngine stays set until
// the delete is over, so code reached from DestroyInstance or the destructor can still use it.
void QS2_Engine::Shutdown()
{
	QS2_Engine* engine = ourEngine;
	if (!engine)
		return;
	QC_GrowingArray<QS2_SoundInstance*>* lists[] = {&engine->my2DList, &engine->my3DList, &engine->myAudibleList};
	// Walks backwards and checks the count again at each step, because destroying an instance can
	// shrink the list being walked.
	for (QC_GrowingArray<QS2_SoundInstance*>* list : lists)
		for (s32 i = list->Count() - 1; i >= 0; --i)
			if (i < list->Count() && (*list)[i]->myStopAtFadeEndFlag)
				engine->DestroyInstance((*list)[i]);
	delete engine;
	ourEngine = nullptr;
}

// Returns the position in myCategories, or -1. Sounds store this position, so categories may be
// appended but not removed or reordered.
s32 QS2_Engine::PrivCategoryIndex(u32 aKey) const
{
	for (s32 i = 0; i < myCategories.Count(); ++i)
		if (myCategories[i]->myKey == aKey)
			return i;
	return -1;
}

// Returns a sound that carries one reference for the caller, to be given back with
// QS2_ReleaseSound, or null without channel specs or when a file can't be had. A category added on
// the way stays even if the sound fails.
QS2_Sound* QS2_Engine::CreateSound(const QS2_SoundDesc& aDesc, u32 aFlags)
{
	// Without CREATE_LIMIT the limit in the description is ignored and one instance may play at a
	// time.
	const u32 limit = (aFlags & CREATE_LIMIT) ? aDesc.myInstanceLimit : 1;
	s32 category = 0;
	if (!(aFlags & CREATE_CATEGORY))
	{
		// Without CREATE_CATEGORY the sound goes to index 0, whichever category was added first;
		// the fallback is made only when there is none.
		if (myCategories.Count() == 0)
		{
			QS2_Category* fallback = new QS2_Category;
			std::memcpy(&fallback->myKey, "QS2 ", 4);
			(void)myCategories.Add(fallback);
		}
	}
	else
	{
		category = PrivCategoryIndex(aDesc.myCategoryKey);
		if (category < 0)
		{
			QS2_Category* added = new QS2_Category;
			added->myKey = aDesc.myCategoryKey;
			(void)myCategories.Add(added);
			category = myCategories.Count() - 1;
		}
	}
	if (aDesc.myChannelSpecCount <= 0 || !aDesc.myChannelSpecs)
		return nullptr;

	// Held through the search and the linking of a new sound, so two threads can't both miss the
	// same sound and build it twice.
	QT_MutexLock lock(GetSoundLock());
	for (QS2_Sound* sound = locSounds; sound; sound = sound->myNext)
	{
		// Sounds are shared by category, channel count and file names. Envelopes, budget groups
		// and the 3D flag take no part, so a reused sound keeps those it was created with.
		if (sound->myCategoryIndex != category || sound->myChannelCount != aDesc.myChannelSpecCount)
			continue;
		bool sameFlag = true;
		for (s32 c = 0; c < sound->myChannelCount && sameFlag; ++c)
		{
			const char* wanted = aDesc.myChannelSpecs[c].myFileName ? aDesc.myChannelSpecs[c].myFileName : "";
			const char* stored = sound->myChannels[c].myFile->myName;
			size_t i = 0;
			for (; wanted[i] && stored[i]; ++i)
			{
				// Only the wanted name is folded, to lower case and forward slashes, so the stored
				// name must already have that form. "Sfx\Hit.wav" matches "sfx/hit.wav".
				const char w = wanted[i] == '\\' ? '/' : QC_LowerAscii(wanted[i]);
				if (w != stored[i])
					break;
			}
			// Both names must end together; otherwise a name that is merely the beginning of the
			// other would match.
			sameFlag = wanted[i] == 0 && stored[i] == 0;
		}
		if (sameFlag)
		{
			++sound->myReferenceCount;
			// The limit of a shared sound only rises: a second user asking for 4 lifts a limit of
			// 1, and one asking for 1 leaves 4 as it is.
			if (limit > sound->myInstanceLimit)
				sound->myInstanceLimit = limit;
			return sound;
		}
	}

	QS2_Sound* sound = new QS2_Sound;
	sound->myInstanceLimit = limit;
	sound->myCategoryIndex = category;
	sound->my3DFlag = (aFlags & CREATE_3D) != 0;
	sound->myChannels = new QS2_SoundChannel[aDesc.myChannelSpecCount];
	sound->myChannelCount = aDesc.myChannelSpecCount;
	sound->myNext = locSounds;
	if (locSounds)
		locSounds->myPrevious = sound;
	locSounds = sound;
	for (s32 c = 0; c < aDesc.myChannelSpecCount; ++c)
	{
		const QS2_ChannelSpec& spec = aDesc.myChannelSpecs[c];
		QS2_SoundChannel& channel = sound->myChannels[c];
		channel.myFile = QS2_File::GetOrCreate(spec.myFileName, spec.mySuppliedData, spec.mySuppliedSize);
		if (!channel.myFile)
		{
			// QS2_ReleaseSound takes the same lock, so it is let go first. Channels not reached
			// yet have null files and envelopes, which the release copes with.
			lock.Unlock();
			QS2_ReleaseSound(sound);
			return nullptr;
		}
		if ((aFlags & CREATE_3D) && spec.myEnvelopePointCount > 0)
		{
			channel.myEnvelopePoints = new QS2_EnvelopePoint[spec.myEnvelopePointCount];
			// The points are copied, so the caller's array need not outlive this call.
			std::memcpy(channel.myEnvelopePoints, spec.myEnvelopePoints, sizeof(QS2_EnvelopePoint) * size_t(spec.myEnvelopePointCount));
			channel.myEnvelopePointCount = spec.myEnvelopePointCount;
		}
		channel.myBudgetGroupIndex = (aFlags & CREATE_3D) ? spec.myBudgetGroupIndex : 0;
		if (channel.myFile->myDuration > sound->myLongestDuration)
			sound->myLongestDuration = channel.myFile->myDuration;
		if (channel.myEnvelopePointCount > 0)
		{
			// The last point is taken as the farthest, so envelopes must be sorted by distance.
			// The sound's reach is the largest over its channels; with no envelope it stays 0, and
			// the 3D update then treats every distance as out of range.
			const f32 last = channel.myEnvelopePoints[channel.myEnvelopePointCount - 1].myDistance;
			if (last > sound->myMaxDistance)
				sound->myMaxDistance = last;
		}
	}
	return sound;
}

void QS2_ReleaseSound(QS2_Sound* aSound)
{
	if (!aSound)
		return;
	QT_MutexLock lock(QS2_Engine::GetSoundLock());
	if (--aSound->myReferenceCount > 0)
		return;
	if (aSound->myPrevious)
		aSound->myPrevious->myNext = aSound->myNext;
	else if (locSounds == aSound)
		locSounds = aSound->myNext;
	if (aSound->myNext)
		aSound->myNext->myPrevious = aSound->myPrevious;
	// The sound is unlinked and can't be found any more, so its files and memory are released
	// without holding up other users of the list.
	lock.Unlock();
	for (s32 c = 0; c < aSound->myChannelCount; ++c)
	{
		if (aSound->myChannels[c].myFile)
			aSound->myChannels[c].myFile->Release();
		delete[] aSound->myChannels[c].myEnvelopePoints;
	}
	delete[] aSound->myChannels;
	delete aSound;
}

// Makes a one-channel 2D sound and an instance of it in one step, with up to four instances
// playing at once. Returns null without an engine or a file name.
QS2_SoundInstance* QS2_Engine::CreateSoundFromFile(const char* aFileName, u32 aCategoryKey, const void* aSuppliedData, u32 aSuppliedSize)
{
	if (!ourEngine || !aFileName || !aFileName[0])
		return nullptr;
	QS2_ChannelSpec spec;
	spec.myFileName = aFileName;
	spec.mySuppliedData = aSuppliedData;
	spec.mySuppliedSize = aSuppliedSize;
	QS2_SoundDesc desc;
	desc.myCategoryKey = aCategoryKey;
	desc.myChannelSpecs = &spec;
	desc.myChannelSpecCount = 1;
	desc.myInstanceLimit = 4;
	QS2_Sound* sound = ourEngine->CreateSound(desc, CREATE_CATEGORY | CREATE_LIMIT);
	if (!sound)
		return nullptr;
	QS2_SoundInstance* instance = ourEngine->CreateInstance(sound);
	// Gives back the reference from CreateSound whether or not an instance was made, so the sound
	// lives on only through references held elsewhere.
	QS2_ReleaseSound(sound);
	return instance;
}

void QS2_Engine::SetListener(f32 aX, f32 aY, f32 aZ, f32 aYaw)
{
	myListenerX = aX;
	myListenerY = aY;
	myListenerZ = aZ;
	myListenerYaw = aYaw;
}

// Changes a category at once or over aFadeTime seconds. With anUpdateMuteBaseFlag the new volume
// also becomes what a running timed mute goes back to; the mutes' own calls pass false so their
// base survives.
void QS2_Engine::SetCategoryVolume(u32 aKey, f32 aVolume, f32 aFadeTime, bool anUpdateMuteBaseFlag)
{
	if (anUpdateMuteBaseFlag)
		for (QS2_TimedMute* mute : myTimedMutes)
			if (mute->myCategoryKey == aKey)
				mute->myBaseVolume = aVolume;
	const s32 index = PrivCategoryIndex(aKey);
	if (index < 0)
	{
		// A category that didn't exist has no earlier volume to fade from, so it takes the new one
		// at once.
		QS2_Category* added = new QS2_Category;
		added->myKey = aKey;
		added->myVolume = aVolume;
		(void)myCategories.Add(added);
		return;
	}
	QS2_Category* category = myCategories[index];
	if (aFadeTime > 0.0f)
	{
		const f32 now = PrivNow();
		// The fade starts from the present volume, even in the middle of another fade, so the
		// level doesn't jump.
		category->myFadeStartVolume = category->myVolume;
		category->myFadeTargetVolume = aVolume;
		category->myFadeStartTime = now;
		category->myFadeEndTime = now + aFadeTime;
	}
	else
	{
		category->myVolume = aVolume;
		category->myFadeEndTime = -1.0f;
	}
}

// Gives the volume of this moment, which during a fade is an in-between value; an unknown category
// counts as full volume.
f32 QS2_Engine::GetCategoryVolume(u32 aKey) const
{
	const s32 index = PrivCategoryIndex(aKey);
	return index < 0 ? 1.0f : myCategories[index]->myVolume;
}

// One mute per category: a second call replaces the first, restarts its time and begins lowering
// the volume immediately. A new mute waits for PrivUpdateTimedMutes to pass its delay.
void QS2_Engine::AddTimedMute(u32 aKey, f32 aDelay, f32 aFadeIn, f32 aHold, f32 aFadeOut, f32 aBaseVolume, s32 aPercentage)
{
	for (QS2_TimedMute* mute : myTimedMutes)
	{
		if (mute->myCategoryKey != aKey)
			continue;
		*mute = QS2_TimedMute{aKey, aDelay, aFadeIn, aHold, aFadeOut, 0.0f, aBaseVolume, aPercentage};
		SetCategoryVolume(aKey, 0.01f * aBaseVolume * f32(100 - aPercentage), aFadeIn, false);
		return;
	}
	(void)myTimedMutes.Add(new QS2_TimedMute{aKey, aDelay, aFadeIn, aHold, aFadeOut, 0.0f, aBaseVolume, aPercentage});
}

// Instances ---------------------------------------------------------------

bool QS2_SoundInstance::Play(bool aLoopFlag, f32 aFadeInTime, u32 aLoopCount)
{
	QS2_Engine* engine = QS2_Engine::ourEngine;
	if (!engine)
		return false;
	// An instance that is already playing is left alone, and the new loop and fade arguments are
	// ignored.
	if (myStartTime >= 0.0f)
		return true;
	// A loop count of 0 means endless. Once it is 0, later calls keep it there whatever they pass.
	myLoopCount = (aLoopFlag || myLoopCount == 0) ? 0 : aLoopCount;
	const f32 dx = engine->myListenerX - myX, dy = engine->myListenerY - myY, dz = engine->myListenerZ - myZ;
	// Starts the distance from the present place, so the receding pitch doesn't take an old
	// position for movement.
	myLastDistance = std::sqrt(dx * dx + dy * dy + dz * dz);
	// At the limit nothing starts, yet the result is true. An instance marked for destruction is
	// destroyed here, so the caller must not rely on it after the call.
	if (mySound->myPlayingCount >= mySound->myInstanceLimit)
	{
		if (myDestroyWhenFinishedFlag)
			engine->DestroyInstance(this);
		return true;
	}
	const f32 categoryVolume = engine->myCategories[mySound->myCategoryIndex]->myVolume;
	for (s32 c = 0; c < mySound->myChannelCount; ++c)
	{
		// Volume, rate and pan are filled in before PlayChannels, so the back end doesn't start
		// with values from an earlier play.
		myParams[c].myVolume = categoryVolume;
		myParams[c].myRate = mySound->myChannels[c].myBaseRate;
	}
	myPan = 0.0f;
	engine->PlayChannels(this);
	const f32 now = QI_Time::ourCurrentTime.load();
	myStartTime = now;
	myPlayedTime = 0.0f;
	if (aFadeInTime > 0.0f)
	{
		myFadeStartTime = now;
		myFadeTime = aFadeInTime > 0.01f ? aFadeInTime : 0.01f;
		myFadingFlag = true;
		myStopAtFadeEndFlag = false;
	}
	else
		myFadingFlag = false;
	return true;
}

void QS2_SoundInstance::Stop()
{
	if (myStartTime < 0.0f || !QS2_Engine::ourEngine)
		return;
	myFadingFlag = false;
	// The time since the start is added before the start time is cleared; GetCompletedPlays works
	// from this sum.
	myPlayedTime += QI_Time::ourCurrentTime.load() - myStartTime;
	myStartTime = -1.0f;
	QS2_Engine::ourEngine->StopChannels(this);
}

void QS2_SoundInstance::FadeIn(f32 aTime)
{
	myFadeStartTime = QI_Time::ourCurrentTime.load();
	const f32 time = aTime > 0.0f ? aTime : 0.0f;
	// The sign of myFadeTime tells the direction, positive for in and negative for out. The
	// minimum of 0.01 seconds keeps the sign meaningful and the later division away from zero.
	myFadeTime = time > 0.01f ? time : 0.01f;
	myFadingFlag = true;
	// A fade in begins at factor 0, and PrivFadeFactor destroys a silent instance that has this
	// flag, so it has to be cleared.
	myStopAtFadeEndFlag = false;
}

// Stores the time as a negative number. Without aStopAtEndFlag the instance lives on silently
// after the fade, since the negative time keeps its factor at 0 until a fade in.
void QS2_SoundInstance::FadeOut(f32 aTime, bool aStopAtEndFlag)
{
	myFadeStartTime = QI_Time::ourCurrentTime.load();
	const f32 time = -(aTime > 0.0f ? aTime : 0.0f);
	myFadeTime = time < -0.01f ? time : -0.01f;
	myFadingFlag = true;
	myStopAtFadeEndFlag = aStopAtEndFlag;
	if (aStopAtEndFlag)
		myDestroyWhenFinishedFlag = true;
}

void QS2_SoundInstance::SetStartPosition(f32 aSeconds, bool aRememberFlag)
{
	if (aRememberFlag)
		myStartOffset = aSeconds;
	if (QS2_Engine::ourEngine)
		QS2_Engine::ourEngine->SetPosition(this, aSeconds);
}

// Null is ignored, so this call can set the pointer for all channels but not clear it.
void QS2_SoundInstance::SetUserData(void* aPointer)
{
	if (!aPointer)
		return;
	for (s32 c = 0; c < mySound->myChannelCount; ++c)
		myUserData[c] = aPointer;
}

// Scales each channel's base rate, so 1.5 on 44100 gives 66150. Play resets the rate to the base
// and the 3D update rewrites it for audible instances, so the effect lasts only until then.
void QS2_SoundInstance::SetPitch(f32 aFactor)
{
	for (s32 c = 0; c < mySound->myChannelCount; ++c)
		myParams[c].myRate = u32(aFactor * f32(mySound->myChannels[c].myBaseRate));
}

f32 QS2_SoundInstance::GetDuration() const
{
	return mySound->myLongestDuration;
}

// Returns -1 while playing. Afterwards it is the played time in whole durations: 7.5 seconds of a
// 3 second sound give 2.
s32 QS2_SoundInstance::GetCompletedPlays() const
{
	if (myStartTime >= 0.0f)
		return -1;
	if (mySound->myLongestDuration == 0.0f)
		return 0;
	return s32(myPlayedTime / mySound->myLongestDuration);
}

f32 QS2_SoundInstance::GetPosition()
{
	return QS2_Engine::ourEngine ? QS2_Engine::ourEngine->GetPosition(this) : 0.0f;
}

void QS2_SoundInstance::Pause(bool aPauseFlag)
{
	if (QS2_Engine::ourEngine)
		QS2_Engine::ourEngine->PauseInstance(this, aPauseFlag);
}

void QS2_SoundInstance::Destroy()
{
	if (QS2_Engine::ourEngine)
		QS2_Engine::ourEngine->DestroyInstance(this);
}

// The frame update -------------------------------------------------------

f32 QS2_Engine::EvaluateEnvelope(const QS2_EnvelopePoint* aPoints, s32 aCount, f32 aDistance)
{
	// Finds the first point at or beyond the distance and interpolates from the one before. With
	// points (10, 1) and (30, 0), distance 15 gives 1 + 5 * -1 / 20 = 0.75. Nearer than the first
	// point its volume holds; past the last, or with fewer than two points, the result is 0.
	for (s32 k = 1; k < aCount; ++k)
	{
		if (aPoints[k].myDistance < aDistance)
			continue;
		const QS2_EnvelopePoint& low = aPoints[k - 1];
		const QS2_EnvelopePoint& high = aPoints[k];
		if (aDistance < low.myDistance)
			return low.myVolume;
		const f32 span = high.myDistance - low.myDistance;
		// Two points at the same distance would divide by zero; the later one's volume is taken.
		if (span <= 0.0f)
			return high.myVolume;
		return low.myVolume + (aDistance - low.myDistance) * (high.myVolume - low.myVolume) / span;
	}
	return 0.0f;
}

f32 QS2_Engine::ComputePan(f32 aDx, f32 aDy, f32 aDz) const
{
	const f32 c = std::cos(myListenerYaw), s = std::sin(myListenerYaw);
	// Turns the offset by the listener's yaw about the vertical axis, giving the sideways part a
	// and the forward part b.
	const f32 a = c * aDx + s * aDz;
	const f32 b = c * aDz - s * aDx;
	// Scales the folded angle to -1 to 1. At yaw 0 an offset of (1, 0, 0) gives 1, and (1, 0, 1)
	// gives 0.5, as does (1, 0, -1), since a source behind pans like its mirror image in front.
	f32 pan = locFold(std::atan2(a, b)) * 2.0f / locPi;
	const s32 n = myStereoSeparation.Count();
	if (n >= 2)
	{
		const f32 t = std::fabs(locFold(std::atan2(aDy, aDz)) * 2.0f / locPi);
		// Spreads the table evenly over t from 0 to 1. With five entries and t = 0.6, i is 2 and u
		// is 0.4, so the pan is scaled by 0.6 of entry 2 plus 0.4 of entry 3. At t = 1 there is no
		// next entry, and the last is used alone.
		const s32 i = s32((n - 1) * t);
		if (i < n - 1)
		{
			const f32 u = (t - f32(i) / f32(n - 1)) * f32(n - 1);
			pan *= (1.0f - u) * myStereoSeparation[i] + u * myStereoSeparation[i + 1];
		}
		else
			pan *= myStereoSeparation[n - 1];
	}
	return pan;
}

bool QS2_Engine::PrivFadeFactor(QS2_SoundInstance* anInstance, f32 aNow, f32& aFactorOut)
{
	f32 factor = anInstance->myFadeTime >= 0.0f ? 1.0f : 0.0f;
	if (anInstance->myFadingFlag)
	{
		const f32 elapsed = aNow - anInstance->myFadeStartTime;
		const f32 length = std::fabs(anInstance->myFadeTime);
		if (elapsed < length)
		{
			if (anInstance->myFadeTime == 0.0f)
				factor = 0.0f;
			else if (anInstance->myFadeTime > 0.0f)
				factor = elapsed / anInstance->myFadeTime;
			else
				factor = 1.0f - elapsed / length;
		}
		else if (anInstance->myStopAtFadeEndFlag)
		{
			DestroyInstance(anInstance);
			return false;
		}
		else
		{
			anInstance->myFadingFlag = false;
			factor = anInstance->myFadeTime > 0.0f ? 1.0f : 0.0f;
		}
	}
	// Also catches an instance whose fade out was cut short by Stop: the fading flag is gone, but
	// the negative time and the stop flag remain.
	if (factor <= 0.0f && anInstance->myStopAtFadeEndFlag)
	{
		DestroyInstance(anInstance);
		return false;
	}
	aFactorOut = factor;
	return true;
}

// While paused nothing moves on, neither fades nor mutes. The volumes are worked out before
// UpdateInstances passes them on, and a change made by a timed mute is heard from the next update.
void QS2_Engine::Update()
{
	if (myPausedFlag)
		return;
	const f32 now = PrivNow();
	for (QS2_Category* category : myCategories)
	{
		if (category->myFadeEndTime < 0.0f)
			continue;
		if (now < category->myFadeEndTime)
			category->myVolume = category->myFadeStartVolume + (now - category->myFadeStartTime) * (category->myFadeTargetVolume - category->myFadeStartVolume) / (category->myFadeEndTime - category->myFadeStartTime);
		else
		{
			category->myFadeEndTime = -1.0f;
			category->myVolume = category->myFadeTargetVolume;
		}
	}
	for (s32 i = 0; i < my2DList.Count();)
	{
		QS2_SoundInstance* instance = my2DList[i];
		f32 factor = 0.0f;
		// The index stays where it is after a destruction, because another instance may now have
		// this place.
		if (!PrivFadeFactor(instance, now, factor))
			continue;
		const f32 gain = myCategories[instance->mySound->myCategoryIndex]->myVolume * instance->myVolume * factor;
		for (s32 c = 0; c < instance->mySound->myChannelCount; ++c)
			instance->myParams[c].myVolume = gain > 0.0f ? gain : 0.0f;
		++i;
	}
	PrivUpdate3D(now);
	UpdateInstances(my2DList);
	UpdateInstances(myAudibleList);
	PrivUpdateTimedMutes(QI_Time::ourElapsedTime.load());
}

void QS2_Engine::PrivUpdate3D(f32 aNow)
{
	for (s32 i = 0; i < my3DList.Count();)
	{
		QS2_SoundInstance* instance = my3DList[i];
		QS2_Sound* sound = instance->mySound;
		f32 factor = 0.0f;
		if (!PrivFadeFactor(instance, aNow, factor))
			continue;
		const f32 dx = instance->myX - myListenerX, dy = instance->myY - myListenerY, dz = instance->myZ - myListenerZ;
		const f32 distance = std::sqrt(dx * dx + dy * dy + dz * dz);
		const f32 gain = myCategories[sound->myCategoryIndex]->myVolume * factor;
		// Silent or out of reach: the channels are stopped instead of being played at volume 0.
		if (gain <= 0.0f || distance >= sound->myMaxDistance)
		{
			for (s32 c = 0; c < sound->myChannelCount; ++c)
				instance->myParams[c].myVolume = 0.0f;
			if (!instance->myAudibleFlag)
			{
				instance->myLastDistance = distance;
				++i;
				continue;
			}
			// An endless sound keeps its start time, so it still counts as playing and can be
			// started again when it comes back into range. One with a loop count books its played
			// time and is marked as stopped.
			if (instance->myLoopCount == 0)
				StopChannels(instance);
			else if (instance->myStartTime >= 0.0f)
			{
				instance->myPlayedTime += aNow - instance->myStartTime;
				instance->myStartTime = -1.0f;
				instance->myFadingFlag = false;
				StopChannels(instance);
			}
			if (instance->myDestroyWhenFinishedFlag)
				DestroyInstance(instance);
			continue;
		}
		f32 rate = instance->myPitchOffsetFlag ? 1.0f + myPitchOffsetRate * instance->myPitchOffset : 1.0f;
		if (instance->myRecedingPitchFlag && distance > instance->myLastDistance)
		{
			// The pitch falls with the distance gained since the last update: 20 units at a rate
			// of 0.005 take off 0.1. A drop that would bring the rate to zero or below is left
			// out.
			const f32 drop = (distance - instance->myLastDistance) * myRecedingPitchRate;
			if (drop < rate)
				rate -= drop;
		}
		for (s32 c = 0; c < sound->myChannelCount; ++c)
		{
			const QS2_SoundChannel& channel = sound->myChannels[c];
			instance->myParams[c].myVolume = EvaluateEnvelope(channel.myEnvelopePoints, channel.myEnvelopePointCount, distance) * gain;
			const u32 computed = u32(f32(channel.myBaseRate) * rate);
			// A rate outside 100 to 100000 is replaced by the channel's base rate.
			instance->myParams[c].myRate = (computed < 100 || computed > 100000) ? channel.myBaseRate : computed;
		}
		instance->myPan = ComputePan(dx, dy, dz);
		// An instance held back by the limit stays in the 3D list and is tried again each update,
		// so it starts once another one has stopped.
		if (!instance->myAudibleFlag && sound->myPlayingCount < sound->myInstanceLimit)
		{
			PlayChannels(instance);
			instance->myAudibleFlag = true;
			(void)myAudibleList.Add(instance);
		}
		instance->myLastDistance = distance;
		++i;
	}
}

void QS2_Engine::PrivUpdateTimedMutes(f32 aStep)
{
	for (s32 i = 0; i < myTimedMutes.Count();)
	{
		QS2_TimedMute* mute = myTimedMutes[i];
		const f32 old = mute->myElapsedTime;
		mute->myElapsedTime += aStep;
		// The fade out isn't part of this span: the category's own fade carries it on after the
		// mute is deleted. A delay of 1, a fade of 0.5 and a hold of 2 end at 3.5 seconds.
		const f32 end = mute->myDelay + mute->myFadeInTime + mute->myHoldTime;
		// The volume is lowered only in the step that crosses the delay, so the fade isn't
		// restarted every frame. A base of 0.8 muted by 75 percent goes to 0.01 * 0.8 * 25 = 0.2.
		if (mute->myDelay < mute->myElapsedTime)
		{
			// A step that carries the mute from before its start past its end
			// restores the category instead of leaving it lowered for good.
			if (old <= mute->myDelay && mute->myElapsedTime <= end)
				SetCategoryVolume(mute->myCategoryKey, 0.01f * mute->myBaseVolume * f32(100 - mute->myPercentage), mute->myFadeInTime, false);
			else if (mute->myElapsedTime > end)
			{
				SetCategoryVolume(mute->myCategoryKey, mute->myBaseVolume, mute->myFadeOutTime, false);
				mute->myPercentage = 0;
			}
		}
		if (mute->myElapsedTime > end)
		{
			delete mute;
			(void)myTimedMutes.RemoveCyclic(mute);
			continue;
		}
		++i;
	}
}
