/*
 * Plays sound instances on the voices of an audio device. Init reads the budget groups and memory
 * limits and opens the device; PlayChannels then starts an instance's channels through PlaySample,
 * UpdateInstances polls them for their end and applies volume, pan and rate, and StopChannels
 * gives the voices back. Channels of 3D sounds must first win a place in their budget group, where
 * near sounds displace far ones and waiting ones are woken when a place falls free. Streamed files
 * are read through the file callbacks, which share a handle table under a lock of its own. Mixed
 * blocks pass through a hook to the registered taps.
 */
#include "QS2_MilesEngine.h"

#include "Ice.h"
#include "QC_CommandLine.h"
#include "QC_Debug.h"
#include "QF_File.h"
#include "QI_Time.h"
#include "QS2_AudioDevice.h"
#include "QS2_File.h"
#include "QS2_PostmixProcess.h"
#include "QS2_SoundDecoder.h"
#include "QT_Mutex.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

bool QS2_MilesEngine::ourRenderOnDemandFlag = false;

namespace
{
	enum : u32
	{
		FILE_TABLE_CAPACITY = 16,
		PCM_RATE = 44100,
	};

	QT_Mutex& locBackEndFileLock()
	{
		static QT_Mutex ourLock;
		return ourLock;
	}

	// A stream's handle is an index into this table. Closing a file leaves its object in place for
	// reuse, so the indices of other open streams stay valid.
	QC_GrowingArray<QF_File*> locFileTable;

	const QS2_FileCallbacks locCallbacks = {&QS2_MilesEngine::MilesFileOpenCallback, &QS2_MilesEngine::MilesFileCloseCallback,
		&QS2_MilesEngine::MilesFileSeekCallback, &QS2_MilesEngine::MilesFileReadCallback};

	f32 locClamp(f32 aValue, f32 aLow, f32 aHigh)
	{
		return aValue < aLow ? aLow : aValue > aHigh ? aHigh : aValue;
	}
}

QS2_MilesEngine::QS2_MilesEngine()
	: myMixerChannels(0)
	, myMasterVolume(1.0f)
	, myPreferenceQuality(8)
	, myDevice(nullptr)
{
}

bool QS2_MilesEngine::Create(const char* aRedistDirectory, s32 aQuality, const Ice* aSettings)
{
	// A second call succeeds without looking at its arguments: the running engine keeps its
	// settings.
	if (ourEngine)
		return true;
	QS2_MilesEngine* engine = new QS2_MilesEngine;
	// The engine is already reachable through ourEngine while Init runs. After a failure the
	// pointer is cleared before the delete, so the destructor runs with no current engine.
	ourEngine = engine;
	if (!engine->Init(aRedistDirectory, aQuality, aSettings))
	{
		ourEngine = nullptr;
		delete engine;
		return false;
	}
	return true;
}

bool QS2_MilesEngine::Init(const char* aRedistDirectory, s32 aQuality, const Ice* aSettings)
{
	(void)aRedistDirectory;
	const Ice* groups = Ice::GetMember(aSettings, "mySoundBudgetGroups", Ice::FAIL_SILENT);
	for (u32 i = 0; i < Ice::GetNumMembers(groups, true); ++i)
	{
		QS2_BudgetGroup* group = new (std::nothrow) QS2_BudgetGroup;
		if (!group)
			return false;
		group->myLimit = Ice::GetValueInt(Ice::GetMemberAtIndex(groups, i));
		// The arrays get room for at least one entry, but myLimit keeps its value: a group with
		// limit 0 admits nothing and sends its channels to the waiting list.
		const s32 capacity = group->myLimit > 0 ? group->myLimit : 1;
		// Adding to the list comes last, so after a failure at any of the three steps the group is
		// not yet in the list and must be deleted here.
		if (!group->myActive.Init(capacity, capacity) || !group->myWaiting.Init(8, 8) || !myBudgetGroups.Add(group))
		{
			delete group;
			return false;
		}
	}
	const Ice* separation = Ice::GetMember(aSettings, "myStereoSeparationInterpolators", Ice::FAIL_SILENT);
	for (u32 i = 0; i < Ice::GetNumMembers(separation, true); ++i)
		if (!myStereoSeparation.Add(Ice::GetValueFloat(Ice::GetMemberAtIndex(separation, i))))
			return false;

	myMixerChannels = MIXER_CHANNELS;
	s32 limit = 0;
	// The command line value is in units of 1024 bytes: 256 gives 262144. Files created earlier
	// keep the choice made under the old limit.
	QS2_File::ourWavMemoryLimit = QC_CommandLine::GetIntValue("wavloadtomemorylimit", limit) ? u32(limit) * 1024 : QS2_File::DEFAULT_WAV_MEMORY_LIMIT;
	QS2_File::ourMp3MemoryLimit = QS2_File::MP3_MEMORY_LIMIT;
	SetQuality(aQuality);
	// Must follow SetQuality, which maps 1 to 8 like other values it does not single out. Quality
	// 1 therefore means 12 at start-up but 8 when set later.
	if (aQuality == 1)
		myPreferenceQuality = 12;

	u64 affinity = 0;
	s32 mask = 0;
	// Affinity stays 0 unless a nonzero mask is given and the device has its own timing, that is,
	// does not render on demand.
	if (QC_CommandLine::GetIntValue("soundaffinity", mask))
	{
		if (mask == 0)
			QC_LOG("Will not set sound timer affinity to 0");
		else if (ourRenderOnDemandFlag)
			QC_LOG("Failed getting sound timer thread handle");
		else
		{
			QC_LOG("Setting sound timer affinity to %08x", u32(mask));
			affinity = u32(mask);
		}
	}
	myDevice = new QS2_AudioDevice;
	// On failure the device stays in myDevice: Create deletes the engine, and the destructor
	// closes and deletes the device.
	if (!myDevice->Open(ourRenderOnDemandFlag, affinity))
		return false;
	myDevice->SetPostmixHook(&QS2_MilesEngine::PrivPostmixHook, this);
	QT_MutexLock lock(locBackEndFileLock());
	locFileTable.DeleteAll();
	return locFileTable.Init(FILE_TABLE_CAPACITY, FILE_TABLE_CAPACITY);
}

void QS2_MilesEngine::SetQuality(s32 aQuality)
{
	myPreferenceQuality = aQuality == 2 ? 16 : aQuality == 3 ? 24 : 8;
}

QS2_MilesEngine::~QS2_MilesEngine()
{
	// Init can fail before there is a device. With one, the order matters: the hook goes first so
	// that no further block is sent to this engine, then the files forget their buffer ids, and
	// only then does the device that gave out those ids close.
	if (myDevice)
	{
		myDevice->SetPostmixHook(nullptr, nullptr);
		QS2_File::ForgetDecodedBuffers();
		myDevice->Close();
		delete myDevice;
		myDevice = nullptr;
	}
	QT_MutexLock lock(locBackEndFileLock());
	for (QF_File* file : locFileTable)
		if (file)
			file->Close();
	locFileTable.DeleteAll();
}

void QS2_MilesEngine::RenderBlock(u32 aFrameCount)
{
	if (myDevice)
		myDevice->RenderBlock(aFrameCount);
}

void QS2_MilesEngine::AddPostmixStage(QS2_PostmixProcess* aTap)
{
	// The hook runs under the device lock: changing the stages under it
	// keeps a block from reaching a tap that is going.
	if (!myDevice || !aTap)
		return;
	// push_back may move the vector's storage while PrivPostmixHook would be walking it, so the
	// hook is off during the change. A tap already present is not added twice, which would hand it
	// each block two times.
	myDevice->SetPostmixHook(nullptr, nullptr);
	if (std::find(myPostmixStages.begin(), myPostmixStages.end(), aTap) == myPostmixStages.end())
		myPostmixStages.push_back(aTap);
	myDevice->SetPostmixHook(&QS2_MilesEngine::PrivPostmixHook, this);
}

void QS2_MilesEngine::RemovePostmixStage(QS2_PostmixProcess* aTap)
{
	if (!myDevice)
		return;
	myDevice->SetPostmixHook(nullptr, nullptr);
	// A tap that is not in the list leaves it unchanged. The hook is set again even when no tap
	// remains, and then returns at once.
	myPostmixStages.erase(std::remove(myPostmixStages.begin(), myPostmixStages.end(), aTap), myPostmixStages.end());
	myDevice->SetPostmixHook(&QS2_MilesEngine::PrivPostmixHook, this);
}

void QS2_MilesEngine::PrivPostmixHook(void* aUser, s16* aFrames, u32 aFrameCount)
{
	// Each tap gets the block as mixed: a tap that changes its samples
	// changes them for itself alone.
	QS2_MilesEngine* engine = static_cast<QS2_MilesEngine*>(aUser);
	const size_t count = engine->myPostmixStages.size();
	// A single tap gets aFrames itself without a copy, as there is no other tap to shield from its
	// changes.
	if (count == 1)
	{
		engine->myPostmixStages[0]->PostmixBlock(aFrames, aFrameCount);
		return;
	}
	if (count == 0)
		return;
	std::vector<s16>& block = engine->myPostmixCopy;
	for (QS2_PostmixProcess* tap : engine->myPostmixStages)
	{
		// Refilled for each tap, because the one before may have altered it. A frame is two
		// samples, so 512 frames copy 1024 values. The vector is a member so that its storage is
		// reused from block to block.
		block.assign(aFrames, aFrames + size_t(aFrameCount) * 2);
		tap->PostmixBlock(block.data(), aFrameCount);
	}
}

u32 QS2_MilesEngine::GetTimeMs()
{
	return QS2_AudioDevice::GetTimeMs();
}

// File callbacks ----------------------------------------------------------

u32 QS2_MilesEngine::MilesFileOpenCallback(const char* aName, u32* aHandleOut)
{
	QT_MutexLock lock(locBackEndFileLock());
	s32 index = -1;
	// Takes the first closed slot before growing the table: with slots 0 and 2 open and 1 closed,
	// the new file gets handle 1.
	for (s32 i = 0; i < locFileTable.Count() && index < 0; ++i)
		if (!locFileTable[i]->IsOpen())
			index = i;
	if (index < 0)
	{
		if (!locFileTable.Add(new QF_File))
			return 0;
		index = locFileTable.Count() - 1;
	}
	// After a failed open the slot stays closed, so the next call can use it, and aHandleOut is
	// left untouched.
	if (!locFileTable[index]->Open(aName, QF_File::MODE_READ))
	{
		QC_ERROR("QS2_MilesEngine::MilesFileOpenCallback failed to open '%s'", aName);
		return 0;
	}
	*aHandleOut = u32(index);
	return 1;
}

void QS2_MilesEngine::MilesFileCloseCallback(u32 aHandle)
{
	QT_MutexLock lock(locBackEndFileLock());
	// An unknown handle is ignored. The object itself stays in the table, closed, for the next
	// open.
	if (aHandle < u32(locFileTable.Count()))
		locFileTable[s32(aHandle)]->Close();
}

s32 QS2_MilesEngine::MilesFileSeekCallback(u32 aHandle, s32 anOffset, u32 anOrigin)
{
	QT_MutexLock lock(locBackEndFileLock());
	if (aHandle >= u32(locFileTable.Count()))
		return -1;
	QF_File* file = locFileTable[s32(aHandle)];
	// The file layer counts an end offset backwards from the end.
	(void)file->Seek(anOrigin == 2 ? -anOffset : anOffset, s32(anOrigin));
	// The answer is the position reached, whatever Seek returned. In a file of 1000 bytes, offset
	// -100 from the end (origin 2) is passed on as 100 and gives 900.
	return s32(file->GetPosition());
}

u32 QS2_MilesEngine::MilesFileReadCallback(u32 aHandle, void* aBuffer, u32 aCount)
{
	QT_MutexLock lock(locBackEndFileLock());
	if (aHandle >= u32(locFileTable.Count()) || aCount == 0)
		return 0;
	QF_File* file = locFileTable[s32(aHandle)];
	// The request is cut to what remains: at position 900 of 1000, asking for 256 bytes reads 100.
	// At the end nothing remains and the result is 0.
	const u32 left = file->GetSize() - file->GetPosition();
	u32 count = aCount < left ? aCount : left;
	if (count == 0 || !file->ReadAvailable(aBuffer, count))
		return 0;
	return count;
}

// Channels ----------------------------------------------------------------

f32 QS2_MilesEngine::PrivSquaredDistance(const QS2_SoundInstance* anInstance) const
{
	// Left squared, since the callers only compare distances with one another or with a squared
	// bound, and the order is the same without a root.
	const f32 dx = anInstance->myX - myListenerX, dy = anInstance->myY - myListenerY, dz = anInstance->myZ - myListenerZ;
	return dx * dx + dy * dy + dz * dz;
}

// Asks for a place in the channel's budget group; true means it may take a voice. When the group
// is full, the farthest active channel gives way if it is farther than the newcomer, otherwise the
// newcomer waits. With limit 2 and squared distances 100 and 400 active, a newcomer at 225
// displaces the 400, while one at 500 waits. An index outside the list means the channel has no
// budget.
bool QS2_MilesEngine::PrivAdmit(QS2_SoundInstance* anInstance, s32 aChannel)
{
	const s32 groupIndex = anInstance->mySound->myChannels[aChannel].myBudgetGroupIndex;
	if (groupIndex < 0 || groupIndex >= myBudgetGroups.Count())
		return true;
	QS2_BudgetGroup* group = myBudgetGroups[groupIndex];
	const QS2_BudgetEntry entry = {anInstance, aChannel};
	if (group->myActive.Count() < group->myLimit)
		return group->myActive.Add(entry);
	s32 farthest = -1;
	f32 farthestDistance = -1.0f;
	for (s32 i = 0; i < group->myActive.Count(); ++i)
	{
		const f32 distance = PrivSquaredDistance(group->myActive[i].myInstance);
		if (distance >= farthestDistance)
		{
			farthestDistance = distance;
			farthest = i;
		}
	}
	// Strictly farther: at equal distance the active channel keeps its place, so ties do not cut
	// off a sound that is playing.
	if (farthest >= 0 && farthestDistance > PrivSquaredDistance(anInstance))
	{
		// Copied before its place is overwritten. The displaced channel loses its voice but goes
		// on the waiting list, from where PrivLeaveBudget can start it again.
		const QS2_BudgetEntry displaced = group->myActive[farthest];
		PrivReleaseHandle(displaced.myInstance, displaced.myChannel);
		(void)group->myWaiting.Add(displaced);
		group->myActive[farthest] = entry;
		return true;
	}
	(void)group->myWaiting.Add(entry);
	return false;
}

// Takes a channel out of its group and gives the place it held to the nearest waiting channel.
// Does nothing more when the channel was itself only waiting, as no place falls free then.
void QS2_MilesEngine::PrivLeaveBudget(QS2_SoundInstance* anInstance, s32 aChannel)
{
	const s32 groupIndex = anInstance->mySound->myChannels[aChannel].myBudgetGroupIndex;
	if (groupIndex < 0 || groupIndex >= myBudgetGroups.Count())
		return;
	QS2_BudgetGroup* group = myBudgetGroups[groupIndex];
	// Removal from the waiting list comes first, so the channel that leaves cannot be picked below
	// as the one to wake.
	const QS2_BudgetEntry entry = {anInstance, aChannel};
	(void)group->myWaiting.RemoveCyclic(entry);
	if (!group->myActive.RemoveCyclic(entry) || group->myWaiting.Count() == 0)
		return;
	s32 nearest = -1;
	// Also a bound: a waiting channel at a squared distance of 9.9998e9 or more, about 99999 units
	// away, is not woken.
	f32 nearestDistance = 9.9998e9f;
	for (s32 i = 0; i < group->myWaiting.Count(); ++i)
	{
		const f32 distance = PrivSquaredDistance(group->myWaiting[i].myInstance);
		if (distance < nearestDistance)
		{
			nearestDistance = distance;
			nearest = i;
		}
	}
	if (nearest < 0)
		return;
	// A copy, because the removal changes the array. The entry must be off the waiting list before
	// PlaySample, which enters it as active through PrivAdmit and would otherwise leave it in
	// both.
	const QS2_BudgetEntry woken = group->myWaiting[nearest];
	(void)group->myWaiting.RemoveCyclic(woken);
	PlaySample(woken.myInstance, woken.myChannel);
}

void QS2_MilesEngine::PrivReleaseHandle(QS2_SoundInstance* anInstance, s32 aChannel)
{
	QS2_ChannelHandle& handle = anInstance->myHandles[aChannel];
	// Handles hold the voice number plus one, so 0 means no voice and a second release does
	// nothing. The budget is not touched here; callers that end a 3D channel call PrivLeaveBudget
	// as well.
	if (handle.myHandle == 0)
		return;
	myDevice->ReleaseVoice(handle.myHandle - 1);
	handle.myHandle = 0;
	handle.myStreamFlag = false;
	--myHandlesInUse;
}

void QS2_MilesEngine::PlaySample(QS2_SoundInstance* anInstance, s32 aChannel)
{
	QS2_Sound* sound = anInstance->mySound;
	QS2_SoundChannel& channel = sound->myChannels[aChannel];
	QS2_ChannelHandle& handle = anInstance->myHandles[aChannel];
	handle.myEndedFlag = false;
	// A refused channel keeps handle 0 and stays on its group's waiting list. PrivLeaveBudget
	// calls this method again when its turn comes.
	if (sound->my3DFlag && !PrivAdmit(anInstance, aChannel))
		return;
	QS2_File* file = channel.myFile;
	// A further try for a file meant for memory that has no data. The result can be ignored, since
	// a file still without data is streamed below.
	if (!file->myData && !file->myStreamedFlag)
		(void)file->LoadIntoMemory();
	const s32 voice = myDevice->AllocateVoice();
	bool okFlag = voice >= 0;
	// The presence of data decides, not myStreamedFlag: a large file with supplied bytes is marked
	// as streamed but plays from memory.
	if (!file->myData)
	{
		if (okFlag)
			okFlag = myDevice->SetVoiceStream(voice, &locCallbacks, file->myName, anInstance->myLoopCount);
		if (!okFlag)
		{
			if (voice >= 0)
				myDevice->ReleaseVoice(voice);
			QC_ERROR("QS2_MilesEngine::PlaySample: failed to allocate new stream for %s", file->myName);
			return;
		}
		handle.myStreamFlag = true;
	}
	else
	{
		if (!okFlag)
		{
			QC_ERROR("QS2_MilesEngine::PlaySample: failed to allocate new sample(2)");
			return;
		}
		// Decoded on the first play only. The buffer id is kept in the file, so later plays by any
		// instance share it.
		if (!file->myDecodedBuffer)
		{
			s16* frames = nullptr;
			u32 count = 0;
			if (QS2_SoundDecoder::DecodeAll(file->myData, file->mySize, file->myName, &frames, &count, &file->myDecodedRate, &file->myDecodedChannels))
				file->myDecodedBuffer = myDevice->CreateBuffer(frames, count, file->myDecodedChannels, file->myDecodedRate);
			delete[] frames;
		}
		// The handle is not set yet, so a voice that cannot take the buffer must be given back
		// here or nothing would release it.
		if (!file->myDecodedBuffer || !myDevice->SetVoiceBuffer(voice, file->myDecodedBuffer, file->myDecodedChannels, file->myDecodedRate, anInstance->myLoopCount))
		{
			myDevice->ReleaseVoice(voice);
			QC_ERROR("QS2_MilesEngine::PlaySample: failed to allocate new sample(1)");
			return;
		}
		handle.myStreamFlag = false;
	}
	// Voice 0 is valid and is stored as 1.
	handle.myHandle = voice + 1;
	++myHandlesInUse;
	// Rate 0 means not chosen yet. It comes from the channel's base rate, which is itself learned
	// from the first voice that has its source attached, so this must follow the set-up above.
	// Later instances copy the base rate in CreateInstance.
	if (anInstance->myParams[aChannel].myRate == 0)
	{
		if (channel.myBaseRate == 0)
			channel.myBaseRate = myDevice->GetVoiceNativeRate(voice);
		anInstance->myParams[aChannel].myRate = channel.myBaseRate;
	}
	// 3D sounds and streams start silent and centred, and become audible when PrivChannelUpdate
	// sends their real volume and pan. Other sounds get them before the first sample is heard.
	if (sound->my3DFlag || handle.myStreamFlag)
		myDevice->SetVoiceVolumePan(voice, 0.0f, 0.5f);
	else
		PrivChannelUpdate(anInstance, aChannel);
	// With an offset, the voice is positioned and then set going by lifting its pause instead of
	// by StartVoice. An offset of 1.5 seconds becomes 1500 ms.
	if (anInstance->myStartOffset > 0.0f)
	{
		myDevice->SetVoicePositionMs(voice, u32(anInstance->myStartOffset * 1000.0f));
		myDevice->PauseVoice(voice, false);
	}
	else
		myDevice->StartVoice(voice);
}

// Sends volume, pan and rate to the voice. The channel must have one, as handle 0 would give voice
// -1. The clamped values are written back, so out-of-range settings do not persist in the
// instance.
void QS2_MilesEngine::PrivChannelUpdate(QS2_SoundInstance* anInstance, s32 aChannel)
{
	QS2_ChannelParams& params = anInstance->myParams[aChannel];
	params.myVolume = locClamp(params.myVolume, 0.0f, 1.0f);
	anInstance->myPan = locClamp(anInstance->myPan, -1.0f, 1.0f);
	params.myRate = params.myRate < 100 ? 100 : params.myRate > 100000 ? 100000 : params.myRate;
	// Maps -1..1 to 0..1: a pan of 0.5 becomes 0.75. Below a volume of 0.01, taken before the
	// master volume, the pan is simply centred.
	const f32 pan = params.myVolume < 0.01f ? 0.5f : locClamp((anInstance->myPan + 1.0f) * 0.5f, 0.0f, 1.0f);
	const s32 voice = anInstance->myHandles[aChannel].myHandle - 1;
	myDevice->SetVoiceVolumePan(voice, params.myVolume * myMasterVolume, pan);
	myDevice->SetVoiceRate(voice, params.myRate);
}

QS2_SoundInstance* QS2_MilesEngine::CreateInstance(QS2_Sound* aSound)
{
	if (!aSound)
		return nullptr;
	QS2_SoundInstance* instance = new QS2_SoundInstance;
	instance->mySound = aSound;
	{
		QT_MutexLock lock(GetSoundLock());
		// This reference keeps the sound alive for the instance; DestroyInstance gives it back
		// through QS2_ReleaseSound.
		++aSound->myReferenceCount;
	}
	instance->myHandles = new QS2_ChannelHandle[aSound->myChannelCount];
	instance->myParams = new QS2_ChannelParams[aSound->myChannelCount];
	// The trailing parentheses set the pointers to null.
	instance->myUserData = new void*[aSound->myChannelCount]();
	for (s32 c = 0; c < aSound->myChannelCount; ++c)
		instance->myParams[c].myRate = aSound->myChannels[c].myBaseRate;
	return instance;
}

void QS2_MilesEngine::DestroyInstance(QS2_SoundInstance* anInstance)
{
	if (!anInstance)
		return;
	if (anInstance->myStartTime >= 0.0f)
	{
		anInstance->myPlayedTime += QI_Time::ourCurrentTime.load() - anInstance->myStartTime;
		// Must be negative before StopChannels, which takes the instance off my2DList or my3DList
		// only then. Otherwise the list would keep a pointer to the object deleted below.
		anInstance->myStartTime = -1.0f;
		anInstance->myFadingFlag = false;
		StopChannels(anInstance);
	}
	delete[] anInstance->myHandles;
	delete[] anInstance->myParams;
	delete[] anInstance->myUserData;
	// Comes after StopChannels, which still reads the channels of the sound, and may drop the last
	// reference.
	QS2_ReleaseSound(anInstance->mySound);
	delete anInstance;
}

void QS2_MilesEngine::PlayChannels(QS2_SoundInstance* anInstance)
{
	QS2_Sound* sound = anInstance->mySound;
	const bool playingFlag = anInstance->myStartTime >= 0.0f;
	// A 3D sound with loop count 0 that is not yet playing gets no voices here and is just put on
	// my3DList.
	if (!sound->my3DFlag || playingFlag || anInstance->myLoopCount != 0)
	{
		for (s32 c = 0; c < sound->myChannelCount; ++c)
			PlaySample(anInstance, c);
		++sound->myPlayingCount;
	}
	// An instance already playing is on its lists; adding it again would make UpdateInstances
	// visit it twice.
	if (playingFlag)
		return;
	if (sound->my3DFlag)
	{
		(void)my3DList.Add(anInstance);
		if (anInstance->myLoopCount != 0)
		{
			anInstance->myAudibleFlag = true;
			(void)myAudibleList.Add(anInstance);
		}
	}
	else
		(void)my2DList.Add(anInstance);
}

void QS2_MilesEngine::StopChannels(QS2_SoundInstance* anInstance)
{
	QS2_Sound* sound = anInstance->mySound;
	// Counts down only for instances that were counted up: 2D ones and audible 3D ones.
	if ((!sound->my3DFlag || anInstance->myAudibleFlag) && sound->myPlayingCount > 0)
		--sound->myPlayingCount;
	// Leaving the budget can wake a waiting channel, even another one of this instance. The
	// handles are therefore released in a second loop, when no channel here can be woken any more.
	if (sound->my3DFlag)
		for (s32 c = 0; c < sound->myChannelCount; ++c)
			PrivLeaveBudget(anInstance, c);
	for (s32 c = 0; c < sound->myChannelCount; ++c)
		PrivReleaseHandle(anInstance, c);
	if (sound->my3DFlag)
	{
		if (anInstance->myAudibleFlag)
		{
			anInstance->myAudibleFlag = false;
			(void)myAudibleList.RemoveCyclic(anInstance);
		}
		// With the start time still set, a 3D instance loses its voices but stays on my3DList, so
		// it still counts as playing.
		if (anInstance->myStartTime < 0.0f)
			(void)my3DList.RemoveCyclic(anInstance);
	}
	else if (anInstance->myStartTime < 0.0f)
		(void)my2DList.RemoveCyclic(anInstance);
}

void QS2_MilesEngine::PauseInstance(QS2_SoundInstance* anInstance, bool aPauseFlag)
{
	for (s32 c = 0; c < anInstance->mySound->myChannelCount; ++c)
		if (anInstance->myHandles[c].myHandle)
			myDevice->PauseVoice(anInstance->myHandles[c].myHandle - 1, aPauseFlag);
}

void QS2_MilesEngine::PauseAll()
{
	// Guards against a repeated call. 3D instances are reached through myAudibleList below, not
	// through my3DList.
	if (myPausedFlag)
		return;
	myPausedFlag = true;
	for (QS2_SoundInstance* instance : my2DList)
		PauseInstance(instance, true);
	for (QS2_SoundInstance* instance : myAudibleList)
		PauseInstance(instance, true);
}

void QS2_MilesEngine::ResumeAll()
{
	if (!myPausedFlag)
		return;
	myPausedFlag = false;
	for (QS2_SoundInstance* instance : my2DList)
		PauseInstance(instance, false);
	for (QS2_SoundInstance* instance : myAudibleList)
		PauseInstance(instance, false);
}

// The first channel that has a voice speaks for the whole instance: 1500 ms gives 1.5. Without a
// voice the answer is 0.
f32 QS2_MilesEngine::GetPosition(QS2_SoundInstance* anInstance)
{
	for (s32 c = 0; c < anInstance->mySound->myChannelCount; ++c)
		if (anInstance->myHandles[c].myHandle)
			return f32(myDevice->GetVoicePositionMs(anInstance->myHandles[c].myHandle - 1)) * 0.001f;
	return 0.0f;
}

void QS2_MilesEngine::SetPosition(QS2_SoundInstance* anInstance, f32 aSeconds)
{
	// Channels without a voice are skipped and do not remember the position.
	for (s32 c = 0; c < anInstance->mySound->myChannelCount; ++c)
		if (anInstance->myHandles[c].myHandle)
			myDevice->SetVoicePositionMs(anInstance->myHandles[c].myHandle - 1, u32(aSeconds * 1000.0f));
}

void QS2_MilesEngine::UpdateInstances(QC_GrowingArray<QS2_SoundInstance*>& aList)
{
	const f32 now = QI_Time::ourCurrentTime.load();
	// The index moves on inside the loop, because stopping or destroying an instance can take it
	// off this very list.
	for (s32 i = 0; i < aList.Count();)
	{
		QS2_SoundInstance* instance = aList[i];
		QS2_Sound* sound = instance->mySound;
		s32 finished = 0;
		for (s32 c = 0; c < sound->myChannelCount; ++c)
		{
			QS2_ChannelHandle& handle = instance->myHandles[c];
			// The end of a voice is found by polling it.
			if (handle.myHandle && myDevice->VoiceEnded(handle.myHandle - 1))
				handle.myEndedFlag = true;
			if (handle.myEndedFlag)
			{
				// Done before the voice is released. It frees the place in the group and may start
				// a waiting channel at once.
				if (sound->my3DFlag)
					PrivLeaveBudget(instance, c);
				handle.myEndedFlag = false;
				PrivReleaseHandle(instance, c);
				++finished;
			}
			else if (!handle.myHandle)
				++finished;
			else
				PrivChannelUpdate(instance, c);
		}
		// An instance with loop count 0 is not ended here, even when none of its channels has a
		// voice.
		if (finished == sound->myChannelCount && instance->myLoopCount != 0)
		{
			if (instance->myDestroyWhenFinishedFlag)
				DestroyInstance(instance);
			else if (instance->myStartTime >= 0.0f)
			{
				// Played time adds up over several plays: started at 10.0 and finished at 12.5
				// adds 2.5 seconds.
				instance->myPlayedTime += now - instance->myStartTime;
				instance->myStartTime = -1.0f;
				instance->myFadingFlag = false;
				StopChannels(instance);
			}
			// If the instance has left the list, this index now holds another one, which must be
			// looked at next. Only the pointer is compared, as the object may already be deleted.
			if (i < aList.Count() && aList[i] == instance)
				++i;
			continue;
		}
		++i;
	}
}

void QS2_MilesEngine::ReleaseDecodedBuffer(u32 aBuffer)
{
	if (myDevice)
		myDevice->DeleteBuffer(aBuffer);
}

// Decodes afresh to 16-bit mono at 44100 Hz, apart from the buffer used for playing. Returns
// bytes, not samples: one second gives 88200. A file without data in memory, such as a streamed
// one, gives 0 and null.
u32 QS2_MilesEngine::DecodeToPcm(u8** aBufferOut, QS2_File* aFile)
{
	*aBufferOut = nullptr;
	if (!aFile || !aFile->myData)
		return 0;
	s16* frames = nullptr;
	u32 count = 0, rate = 0, channels = 0;
	if (!QS2_SoundDecoder::DecodeAll(aFile->myData, aFile->mySize, aFile->myName, &frames, &count, &rate, &channels))
		return 0;
	s16* samples = nullptr;
	u32 sampleCount = 0;
	const bool okFlag = QS2_SoundDecoder::ConvertToMono(frames, count, channels, rate, PCM_RATE, &samples, &sampleCount);
	// The decoded frames are freed whether or not the conversion worked. The converted samples are
	// not freed here but pass to the caller.
	delete[] frames;
	if (!okFlag)
		return 0;
	*aBufferOut = reinterpret_cast<u8*>(samples);
	return sampleCount * 2;
}
