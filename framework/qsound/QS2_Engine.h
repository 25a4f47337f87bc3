// QS2_Engine: the sound engine interface, and its data model: shared sounds
// (QS2_Sound), their playable instances (QS2_SoundInstance), volume
// categories and timed category mutes. There is one engine, reached through
// QS2_Engine::ourEngine, which is null while there is no sound: every public
// operation checks it first and then does nothing.
//
// Times are seconds of the game clock (QI_Time::ourCurrentTime); the frame
// step is QI_Time::ourElapsedTime. The engine's lists, categories and
// instances belong to the main thread; the sound lock guards the global sound
// list and the managed-sound tables, the file lock (QS2_File) the files.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"

class QS2_File;
class QS2_SoundInstance;
class QT_Mutex;

struct QS2_EnvelopePoint
{
	f32 myDistance;
	f32 myVolume;
};

// What a caller fills to create a sound: one spec per channel.
struct QS2_ChannelSpec
{
	const char* myFileName = nullptr;
	const void* mySuppliedData = nullptr;
	u32 mySuppliedSize = 0;
	const QS2_EnvelopePoint* myEnvelopePoints = nullptr;
	s32 myEnvelopePointCount = 0;
	s32 myBudgetGroupIndex = 0;
};

struct QS2_SoundDesc
{
	u32 myCategoryKey = 0;
	const QS2_ChannelSpec* myChannelSpecs = nullptr;
	s32 myChannelSpecCount = 0;
	u32 myInstanceLimit = 1;
};

struct QS2_SoundChannel
{
	QS2_File* myFile = nullptr;
	u32 myBaseRate = 0;
	QS2_EnvelopePoint* myEnvelopePoints = nullptr;
	s32 myEnvelopePointCount = 0;
	s32 myBudgetGroupIndex = 0;
};

class QS2_Sound
{
public:
	QS2_SoundChannel* myChannels = nullptr;
	s32 myChannelCount = 0;
	s32 myReferenceCount = 1;
	u32 myInstanceLimit = 1;
	u32 myPlayingCount = 0;
	QS2_Sound* myNext = nullptr;
	QS2_Sound* myPrevious = nullptr;
	s32 myCategoryIndex = 0;
	f32 myLongestDuration = 0.0f;
	f32 myMaxDistance = 0.0f;
	bool my3DFlag = false;
};

// Drops one reference; the last one unlinks the sound, releases its files
// and frees it.
void QS2_ReleaseSound(QS2_Sound* aSound);

struct QS2_ChannelHandle
{
	// The back end's voice + 1, 0 for none.
	s32 myHandle = 0;
	bool myStreamFlag = false;
	bool myEndedFlag = false;
};

struct QS2_ChannelParams
{
	f32 myVolume = 0.0f;
	u32 myRate = 0;
};

class QS2_SoundInstance
{
public:
	bool Play(bool aLoopFlag, f32 aFadeInTime, u32 aLoopCount);
	void Stop();
	void FadeIn(f32 aTime);
	void FadeOut(f32 aTime, bool aStopAtEndFlag);
	void SetStartPosition(f32 aSeconds, bool aRememberFlag);
	void SetUserData(void* aPointer);
	void SetPitch(f32 aFactor);
	f32 GetDuration() const;
	s32 GetCompletedPlays() const;
	f32 GetPosition();
	void Pause(bool aPauseFlag);
	void Destroy();
	bool IsPlaying() const { return myStartTime >= 0.0f; }

	QS2_ChannelHandle* myHandles = nullptr;
	QS2_Sound* mySound = nullptr;
	f32 myX = 0.0f;
	f32 myY = 0.0f;
	f32 myZ = 0.0f;
	f32 myPitchOffset = 0.0f;
	QS2_ChannelParams* myParams = nullptr;
	f32 myPan = 0.0f;
	f32 myVolume = 1.0f;
	f32 myStartTime = -1.0f;
	f32 myPlayedTime = 0.0f;
	void** myUserData = nullptr;
	f32 myFadeTime = 0.0f;
	f32 myFadeStartTime = 0.0f;
	f32 myLastDistance = 0.0f;
	f32 myStartOffset = 0.0f;
	u32 myLoopCount = 1;
	bool myDestroyWhenFinishedFlag = false;
	bool myFadingFlag = false;
	bool myStopAtFadeEndFlag = false;
	bool myPitchOffsetFlag = false;
	bool myRecedingPitchFlag = false;
	bool myAudibleFlag = false;
};

struct QS2_Category
{
	u32 myKey = 0;
	f32 myVolume = 1.0f;
	f32 myFadeStartVolume = 1.0f;
	f32 myFadeTargetVolume = 1.0f;
	f32 myFadeStartTime = 0.0f;
	f32 myFadeEndTime = -1.0f;
};

struct QS2_TimedMute
{
	u32 myCategoryKey = 0;
	f32 myDelay = 0.0f;
	f32 myFadeInTime = 0.0f;
	f32 myHoldTime = 0.0f;
	f32 myFadeOutTime = 0.0f;
	f32 myElapsedTime = 0.0f;
	f32 myBaseVolume = 1.0f;
	s32 myPercentage = 0;
};

struct QS2_BudgetEntry
{
	QS2_SoundInstance* myInstance;
	s32 myChannel;
	bool operator==(const QS2_BudgetEntry& anOther) const { return myInstance == anOther.myInstance && myChannel == anOther.myChannel; }
};

struct QS2_BudgetGroup
{
	s32 myLimit = 0;
	QC_GrowingArray<QS2_BudgetEntry> myActive;
	QC_GrowingArray<QS2_BudgetEntry> myWaiting;
};

class QS2_Engine
{
public:
	enum CreateFlags : u32
	{
		CREATE_CATEGORY = 2,
		CREATE_LIMIT = 4,
		CREATE_3D = 8,
	};

	QS2_Engine();

	virtual QS2_SoundInstance* CreateInstance(QS2_Sound* aSound) = 0;
	virtual void Unmute() = 0;
	virtual void Mute() = 0;
	virtual void DestroyInstance(QS2_SoundInstance* anInstance) = 0;
	virtual void PauseAll() = 0;
	virtual void ResumeAll() = 0;
	// The whole file decoded to 44100 Hz 16-bit mono into a new buffer
	// (delete[]); its byte count, 0 on failure.
	virtual u32 DecodeToPcm(u8** aBufferOut, QS2_File* aFile) = 0;
	virtual u32 GetTimeMs() = 0;
	virtual ~QS2_Engine();
	virtual void PlayChannels(QS2_SoundInstance* anInstance) = 0;
	virtual void StopChannels(QS2_SoundInstance* anInstance) = 0;
	virtual void PauseInstance(QS2_SoundInstance* anInstance, bool aPauseFlag) = 0;
	virtual f32 GetPosition(QS2_SoundInstance* anInstance) = 0;
	virtual void SetPosition(QS2_SoundInstance* anInstance, f32 aSeconds) = 0;
	virtual void UpdateInstances(QC_GrowingArray<QS2_SoundInstance*>& aList) = 0;
	// Frees a file's decoded buffer in the back end.
	virtual void ReleaseDecodedBuffer(u32 aBuffer) = 0;

	static void Shutdown();

	QS2_Sound* CreateSound(const QS2_SoundDesc& aDesc, u32 aFlags);
	static QS2_SoundInstance* CreateSoundFromFile(const char* aFileName, u32 aCategoryKey, const void* aSuppliedData, u32 aSuppliedSize);
	void SetListener(f32 aX, f32 aY, f32 aZ, f32 aYaw);
	void SetCategoryVolume(u32 aKey, f32 aVolume, f32 aFadeTime, bool anUpdateMuteBaseFlag);
	f32 GetCategoryVolume(u32 aKey) const;
	void AddTimedMute(u32 aKey, f32 aDelay, f32 aFadeIn, f32 aHold, f32 aFadeOut, f32 aBaseVolume, s32 aPercentage);
	// Once per frame on the main thread.
	void Update();

	// The volume factor of an envelope at distance aDistance.
	static f32 EvaluateEnvelope(const QS2_EnvelopePoint* aPoints, s32 aCount, f32 aDistance);
	// The pan of a source at (dx, dy, dz) from a listener of yaw aYaw, scaled
	// by the stereo separation table.
	f32 ComputePan(f32 aDx, f32 aDy, f32 aDz) const;

	// The sound lock: the global sound list and the managed-sound tables.
	static QT_Mutex& GetSoundLock();
	// The first sound of the global list (walk myNext; null when empty);
	// read under the sound lock.
	static const QS2_Sound* GetFirstSound();

	static QS2_Engine* ourEngine;

	QC_GrowingArray<QS2_Category*> myCategories;
	QC_GrowingArray<QS2_SoundInstance*> my2DList;
	QC_GrowingArray<QS2_SoundInstance*> my3DList;
	QC_GrowingArray<QS2_SoundInstance*> myAudibleList;
	f32 myListenerX;
	f32 myListenerY;
	f32 myListenerZ;
	f32 myListenerYaw;
	f32 myPitchOffsetRate;
	f32 myRecedingPitchRate;
	s32 myHandlesInUse;
	bool myPausedFlag;
	QC_GrowingArray<QS2_TimedMute*> myTimedMutes;
	QC_GrowingArray<QS2_BudgetGroup*> myBudgetGroups;
	QC_GrowingArray<f32> myStereoSeparation;

protected:
	// 0 when the instance's fade time is negative, else 1, then the running
	// fade; false when the instance was destroyed (its list place must be
	// visited again).
	bool PrivFadeFactor(QS2_SoundInstance* anInstance, f32 aNow, f32& aFactorOut);
	s32 PrivCategoryIndex(u32 aKey) const;
	void PrivUpdate3D(f32 aNow);
	void PrivUpdateTimedMutes(f32 aStep);
	static f32 PrivNow();
};
