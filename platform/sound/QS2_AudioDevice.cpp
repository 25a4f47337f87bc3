/*
 * Mixes voices with an OpenAL loopback device, which renders into memory on request, and passes
 * the result as 16-bit stereo to a hook and to SDL. Blocks are rendered either by a mixer thread,
 * paced by SDL's queue or by the clock, or by the caller through RenderBlock when the device is
 * opened for rendering on demand. A voice is one OpenAL source that plays a finished buffer, a
 * decoded stream or blocks fed by its owner. Voices, the context and the render blocks are shared
 * between threads under one lock, and the methods named Priv expect that lock to be held. A voice
 * is allocated, given its sound, started, and finally released.
 */
#include "QS2_AudioDevice.h"

#include "QC_Debug.h"
#include "QS2_SoundDecoder.h"
#include "QT_Thread.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <SDL2/SDL.h>

#include <chrono>
#include <cmath>
#include <new>
#include <pthread.h>
#include <sched.h>
#include <thread>

namespace
{
	enum : u32
	{
		STREAM_BUFFERS = 4,
		STREAM_BUFFER_FRAMES = 4096,
		// Blocks queued ahead in SDL before the mixer waits.
		QUEUED_BLOCKS = 3,
	};

	LPALCLOOPBACKOPENDEVICESOFT locOpenLoopback = nullptr;
	LPALCRENDERSAMPLESSOFT locRenderSamples = nullptr;
	// Index of the resampler named Linear, or -1 when OpenAL does not offer it; sources then keep
	// the default one.
	ALint locLinearResampler = -1;

	// OpenAL keeps one current context per process; every engine call runs
	// under the device lock with ours made current.
	void locMakeCurrent(void* aContext)
	{
		if (alcGetCurrentContext() != aContext)
			alcMakeContextCurrent(static_cast<ALCcontext*>(aContext));
	}
}

struct QS2_Voice
{
	bool myUsedFlag = false;
	bool myStartedFlag = false;
	bool myPausedFlag = false;
	bool myEndedFlag = false;
	u32 mySource = 0;
	u32 myChannels = 1;
	u32 myNativeRate = 0;
	// Number of plays, where 0 means endless.
	u32 myLoopCount = 1;
	// A stream: its decoder, buffers, the loops still to decode, its frames
	// before the first queued buffer and the frames of each queued buffer.
	QS2_SoundDecoder* myDecoder = nullptr;
	u32 myStreamBuffers[STREAM_BUFFERS] = {};
	// Runs parallel to myQueuedIds, oldest first, in the same order as the source's own queue.
	u32 myQueuedFrames[STREAM_BUFFERS] = {};
	u32 myQueuedIds[STREAM_BUFFERS] = {};
	u32 myQueuedCount = 0;
	u32 myLoopsLeft = 0;
	u64 myBaseFrame = 0;
	bool myDecodeEndFlag = false;
	// Fed by its owner (SetVoiceFeed): the first two stream buffers.
	bool myFedFlag = false;
};

// Renders one block after another until asked to stop, holding the device lock only while a block
// is made and queued, so other calls get their turn between blocks.
class QS2_MixerThread : public QT_Thread
{
public:
	QS2_MixerThread(QS2_AudioDevice* aDevice, u64 aMask)
		: myDevice(aDevice)
		, myMask(aMask)
	{
	}

	void Run() override
	{
		// A mask of 0 leaves the thread free to run on any processor; otherwise bit i allows
		// processor i.
		if (myMask)
		{
			cpu_set_t set;
			CPU_ZERO(&set);
			for (u32 i = 0; i < 64 && i < CPU_SETSIZE; ++i)
				if (myMask & (u64(1) << i))
					CPU_SET(i, &set);
			pthread_setaffinity_np(pthread_self(), sizeof(set), &set);
		}
		// Two channels of two bytes each make 4 bytes a frame.
		const u32 blockBytes = QS2_AudioDevice::BLOCK_FRAMES * 4;
		const auto blockTime = std::chrono::microseconds(u64(QS2_AudioDevice::BLOCK_FRAMES) * 1000000 / QS2_AudioDevice::RATE);
		auto next = std::chrono::steady_clock::now();
		while (!IsStopRequested())
		{
			if (myDevice->myOutputDevice)
			{
				// SDL's queue sets the pace: rendering waits while more than three blocks lie
				// ahead, which keeps the delay of new sounds bounded.
				if (SDL_GetQueuedAudioSize(myDevice->myOutputDevice) > QUEUED_BLOCKS * blockBytes)
				{
					std::this_thread::sleep_for(std::chrono::milliseconds(2));
					continue;
				}
			}
			else
			{
				// Without an output the clock sets the pace, so voices still advance and end on
				// time. The wake-up times are absolute, so small delays do not add up; after a
				// stall the loop catches up without sleeping.
				std::this_thread::sleep_until(next);
				next += blockTime;
			}
			QT_MutexLock lock(myDevice->myLock);
			myDevice->PrivRenderLocked(QS2_AudioDevice::BLOCK_FRAMES);
			if (myDevice->myOutputDevice)
				SDL_QueueAudio(myDevice->myOutputDevice, myDevice->myShortBlock, blockBytes);
		}
	}

private:
	QS2_AudioDevice* myDevice;
	u64 myMask;
};

QS2_AudioDevice::QS2_AudioDevice()
	: myDevice(nullptr)
	, myContext(nullptr)
	, myVoices(nullptr)
	, myVoicesInUse(0)
	, myFloatBlock(nullptr)
	, myShortBlock(nullptr)
	, myBlockCapacity(0)
	, myHook(nullptr)
	, myHookUser(nullptr)
	, myOutputDevice(0)
	, myThread(nullptr)
{
}

QS2_AudioDevice::~QS2_AudioDevice()
{
	Close();
}

bool QS2_AudioDevice::Open(bool aRenderOnDemandFlag, u64 anAffinityMask)
{
	// Opening again starts from a closed device, so nothing of the earlier one is left behind.
	Close();
	if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback"))
	{
		QC_LOG("OpenAL has no loopback device (ALC_SOFT_loopback)");
		return false;
	}
	locOpenLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
	locRenderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
	ALCdevice* device = locOpenLoopback ? locOpenLoopback(nullptr) : nullptr;
	if (!device)
	{
		QC_LOG("OpenAL's loopback device cannot be opened");
		return false;
	}
	// The limiter is off, so loud mixes can exceed 1.0 and are clipped later, when they are
	// converted to 16 bits. The list ends with 0.
	const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT, ALC_FREQUENCY, s32(RATE),
		ALC_HRTF_SOFT, ALC_FALSE, ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE, ALC_MONO_SOURCES, s32(MAX_VOICES), ALC_STEREO_SOURCES, s32(MAX_VOICES), 0};
	ALCcontext* context = alcCreateContext(device, attributes);
	if (!context)
	{
		QC_LOG("OpenAL's loopback device refuses 44100 Hz float stereo");
		alcCloseDevice(device);
		return false;
	}
	myDevice = device;
	myContext = context;
	QT_MutexLock lock(myLock);
	locMakeCurrent(myContext);
	// Distance must not change loudness, because a source's position is used only for panning.
	alDistanceModel(AL_NONE);
	locLinearResampler = -1;
	if (alIsExtensionPresent("AL_SOFT_source_resampler"))
	{
		LPALGETSTRINGISOFT getStringi = reinterpret_cast<LPALGETSTRINGISOFT>(alGetProcAddress("alGetStringiSOFT"));
		const ALint count = alGetInteger(AL_NUM_RESAMPLERS_SOFT);
		for (ALint i = 0; getStringi && i < count; ++i)
		{
			const ALchar* name = getStringi(AL_RESAMPLER_NAME_SOFT, i);
			if (name && SDL_strcasecmp(name, "Linear") == 0)
				locLinearResampler = i;
		}
	}
	myVoices = new QS2_Voice[MAX_VOICES];
	myVoicesInUse = 0;
	// Given up before the thread starts, as the thread needs it for its first block, and because
	// Close, called on failure, takes it itself.
	lock.Unlock();
	if (aRenderOnDemandFlag)
		return true;
	if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0)
	{
		SDL_AudioSpec wanted;
		SDL_zero(wanted);
		wanted.freq = s32(RATE);
		wanted.format = AUDIO_S16SYS;
		wanted.channels = 2;
		wanted.samples = u16(BLOCK_FRAMES);
		myOutputDevice = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
		if (myOutputDevice)
			SDL_PauseAudioDevice(myOutputDevice, 0);
		else
			SDL_QuitSubSystem(SDL_INIT_AUDIO);
	}
	if (!myOutputDevice)
		QC_LOG("No audio output (%s): the mix is rendered and not played", SDL_GetError());
	// Started even when there is no output, so playback keeps its timing on a machine without
	// sound.
	myThread = new QS2_MixerThread(this, anAffinityMask);
	myThread->SetSystemThreadName("SoundMixer");
	if (!myThread->Start())
	{
		QC_LOG("The sound mixer thread cannot start");
		delete myThread;
		myThread = nullptr;
		Close();
		return false;
	}
	return true;
}

void QS2_AudioDevice::Close()
{
	if (myThread)
	{
		// The thread goes first, since it uses the output device, the context and the voices torn
		// down below. The lock is not held here, because the thread needs it to finish its block.
		myThread->StopAndDelete();
		myThread = nullptr;
	}
	if (myOutputDevice)
	{
		SDL_CloseAudioDevice(myOutputDevice);
		SDL_QuitSubSystem(SDL_INIT_AUDIO);
		myOutputDevice = 0;
	}
	// Reached with no device on a second Close or after a failed Open, when nothing else is left
	// to free.
	if (!myDevice)
		return;
	{
		QT_MutexLock lock(myLock);
		locMakeCurrent(myContext);
		for (u32 i = 0; i < MAX_VOICES; ++i)
			if (myVoices[i].myUsedFlag)
				PrivResetVoice(myVoices[i]);
		delete[] myVoices;
		myVoices = nullptr;
		myVoicesInUse = 0;
		// A context must not be current when it is destroyed, and the device can be closed only
		// after its context is gone.
		alcMakeContextCurrent(nullptr);
		alcDestroyContext(static_cast<ALCcontext*>(myContext));
		alcCloseDevice(static_cast<ALCdevice*>(myDevice));
		myContext = nullptr;
		myDevice = nullptr;
		delete[] myFloatBlock;
		delete[] myShortBlock;
		myFloatBlock = nullptr;
		myShortBlock = nullptr;
		myBlockCapacity = 0;
	}
}

void QS2_AudioDevice::SetPostmixHook(PostmixHook aHook, void* aUser)
{
	// Because the hook runs under this lock, the old hook is no longer running once the call
	// returns, and its user data may then be freed.
	QT_MutexLock lock(myLock);
	myHook = aHook;
	myHookUser = aUser;
}

void QS2_AudioDevice::RenderBlock(u32 aFrameCount)
{
	QT_MutexLock lock(myLock);
	// In blocks of at most BLOCK_FRAMES, so streams are refilled as often
	// as the mixer thread would.
	while (aFrameCount > 0)
	{
		const u32 count = aFrameCount < BLOCK_FRAMES ? aFrameCount : u32(BLOCK_FRAMES);
		PrivRenderLocked(count);
		aFrameCount -= count;
	}
}

void QS2_AudioDevice::PrivRenderLocked(u32 aFrameCount)
{
	if (!myDevice || aFrameCount == 0)
		return;
	locMakeCurrent(myContext);
	// The blocks only grow and are kept for the next call, so steady rendering allocates nothing.
	if (aFrameCount > myBlockCapacity)
	{
		delete[] myFloatBlock;
		delete[] myShortBlock;
		myFloatBlock = new f32[size_t(aFrameCount) * 2];
		myShortBlock = new s16[size_t(aFrameCount) * 2];
		myBlockCapacity = aFrameCount;
	}
	// Streams are topped up before rendering, so that the samples about to be mixed are already
	// queued.
	for (u32 i = 0; i < MAX_VOICES; ++i)
		if (myVoices[i].myUsedFlag && myVoices[i].myDecoder)
			PrivRefillStream(myVoices[i]);
	locRenderSamples(static_cast<ALCdevice*>(myDevice), myFloatBlock, ALCsizei(aFrameCount));
	for (u32 i = 0; i < aFrameCount * 2; ++i)
	{
		// Scales and clamps: 0.5 becomes 16384, while 1.0 would be 32768 and is held at 32767.
		// Without the clamp the conversion to s16 would be out of range.
		f32 value = std::nearbyint(myFloatBlock[i] * 32768.0f);
		myShortBlock[i] = s16(value > 32767.0f ? 32767.0f : value < -32768.0f ? -32768.0f : value);
	}
	if (myHook)
		myHook(myHookUser, myShortBlock, aFrameCount);
}

u32 QS2_AudioDevice::CreateBuffer(const s16* aFrames, u32 aFrameCount, u32 aChannels, u32 aRate)
{
	if (!myDevice || !aFrames || aFrameCount == 0 || aChannels < 1 || aChannels > 2)
		return 0;
	QT_MutexLock lock(myLock);
	locMakeCurrent(myContext);
	// Clears any error left by earlier calls, so that the check below reports only on this buffer.
	alGetError();
	ALuint buffer = 0;
	alGenBuffers(1, &buffer);
	alBufferData(buffer, aChannels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, aFrames, ALsizei(aFrameCount * aChannels * 2), ALsizei(aRate));
	if (alGetError() != AL_NO_ERROR)
	{
		if (buffer)
			alDeleteBuffers(1, &buffer);
		return 0;
	}
	return buffer;
}

void QS2_AudioDevice::DeleteBuffer(u32 aBuffer)
{
	if (!myDevice || aBuffer == 0)
		return;
	QT_MutexLock lock(myLock);
	locMakeCurrent(myContext);
	ALuint buffer = aBuffer;
	alDeleteBuffers(1, &buffer);
}

bool QS2_AudioDevice::PrivValid(s32 aVoice) const
{
	// The voice array is null while the device is closed, so every voice call is then refused
	// here.
	return myVoices && aVoice >= 0 && u32(aVoice) < MAX_VOICES && myVoices[aVoice].myUsedFlag;
}

s32 QS2_AudioDevice::AllocateVoice()
{
	if (!myDevice)
		return -1;
	QT_MutexLock lock(myLock);
	locMakeCurrent(myContext);
	for (u32 i = 0; i < MAX_VOICES; ++i)
	{
		QS2_Voice& voice = myVoices[i];
		if (voice.myUsedFlag)
			continue;
		alGetError();
		ALuint source = 0;
		alGenSources(1, &source);
		if (alGetError() != AL_NO_ERROR)
			return -1;
		// Placed relative to the listener and silent, so a voice is not heard until
		// SetVoiceVolumePan gives it a gain.
		alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
		alSourcef(source, AL_GAIN, 0.0f);
		if (locLinearResampler >= 0)
			alSourcei(source, AL_SOURCE_RESAMPLER_SOFT, locLinearResampler);
		voice = QS2_Voice();
		voice.myUsedFlag = true;
		voice.mySource = source;
		++myVoicesInUse;
		return s32(i);
	}
	return -1;
}

// Frees what the voice owns and leaves its slot ready for reuse. The count of voices in use is
// left to the caller: ReleaseVoice lowers it, Close sets it to zero.
void QS2_AudioDevice::PrivResetVoice(QS2_Voice& aVoice)
{
	ALuint source = aVoice.mySource;
	alSourceStop(source);
	// OpenAL refuses to delete a buffer that is still attached to a source, so the source is
	// stopped, emptied and deleted before the stream buffers go.
	alSourcei(source, AL_BUFFER, 0);
	alDeleteSources(1, &source);
	if (aVoice.myDecoder || aVoice.myFedFlag)
	{
		alDeleteBuffers(STREAM_BUFFERS, aVoice.myStreamBuffers);
		delete aVoice.myDecoder;
	}
	aVoice = QS2_Voice();
}

void QS2_AudioDevice::ReleaseVoice(s32 aVoice)
{
	QT_MutexLock lock(myLock);
	if (!PrivValid(aVoice))
		return;
	locMakeCurrent(myContext);
	PrivResetVoice(myVoices[aVoice]);
	--myVoicesInUse;
}

bool QS2_AudioDevice::SetVoiceBuffer(s32 aVoice, u32 aBuffer, u32 aChannels, u32 aRate, u32 aLoopCount)
{
	QT_MutexLock lock(myLock);
	if (!PrivValid(aVoice) || aBuffer == 0)
		return false;
	locMakeCurrent(myContext);
	QS2_Voice& voice = myVoices[aVoice];
	voice.myChannels = aChannels;
	voice.myNativeRate = aRate;
	voice.myLoopCount = aLoopCount;
	alGetError();
	alSourcei(voice.mySource, AL_BUFFER, 0);
	alSourcei(voice.mySource, AL_DIRECT_CHANNELS_SOFT, aChannels == 2 ? AL_TRUE : AL_FALSE);
	// An endless sound loops inside OpenAL and never stops by itself. A count of 3 queues the
	// buffer three times, and the source stops after the last one.
	if (aLoopCount == 0)
	{
		alSourcei(voice.mySource, AL_BUFFER, ALint(aBuffer));
		alSourcei(voice.mySource, AL_LOOPING, AL_TRUE);
	}
	else
	{
		// A count of plays is the buffer queued that many times.
		alSourcei(voice.mySource, AL_LOOPING, AL_FALSE);
		ALuint buffer = aBuffer;
		for (u32 i = 0; i < aLoopCount; ++i)
			alSourceQueueBuffers(voice.mySource, 1, &buffer);
	}
	return alGetError() == AL_NO_ERROR;
}

bool QS2_AudioDevice::SetVoiceStream(s32 aVoice, const QS2_FileCallbacks* aCallbacks, const char* aName, u32 aLoopCount)
{
	QT_MutexLock lock(myLock);
	if (!PrivValid(aVoice))
		return false;
	locMakeCurrent(myContext);
	QS2_Voice& voice = myVoices[aVoice];
	QS2_SoundDecoder* decoder = new QS2_SoundDecoder;
	// When the file cannot be opened the voice stays allocated and unchanged, and the caller still
	// has to release it.
	if (!decoder->OpenFile(aCallbacks, aName))
	{
		delete decoder;
		return false;
	}
	voice.myDecoder = decoder;
	voice.myChannels = decoder->GetChannels();
	voice.myNativeRate = decoder->GetRate();
	voice.myLoopCount = aLoopCount;
	voice.myLoopsLeft = aLoopCount;
	alGenBuffers(STREAM_BUFFERS, voice.myStreamBuffers);
	alSourcei(voice.mySource, AL_BUFFER, 0);
	alSourcei(voice.mySource, AL_LOOPING, AL_FALSE);
	alSourcei(voice.mySource, AL_DIRECT_CHANNELS_SOFT, voice.myChannels == 2 ? AL_TRUE : AL_FALSE);
	// Filled at once so that StartVoice has something to play. False means that not even one block
	// could be decoded.
	PrivRefillStream(voice);
	return voice.myQueuedCount > 0;
}

bool QS2_AudioDevice::SetVoiceFeed(s32 aVoice, u32 aRate)
{
	QT_MutexLock lock(myLock);
	// A voice that already has stream buffers is refused, since new ones would overwrite the only
	// record of the old.
	if (!PrivValid(aVoice) || myVoices[aVoice].myDecoder || myVoices[aVoice].myFedFlag || aRate == 0)
		return false;
	locMakeCurrent(myContext);
	QS2_Voice& voice = myVoices[aVoice];
	alGetError();
	// All four are made although only two are fed, because PrivResetVoice deletes the whole array.
	alGenBuffers(STREAM_BUFFERS, voice.myStreamBuffers);
	voice.myFedFlag = true;
	voice.myChannels = 1;
	voice.myNativeRate = aRate;
	// Counting as endless keeps VoiceEnded false when the feed runs dry: the voice is waiting for
	// its owner, not finished.
	voice.myLoopCount = 0;
	alSourcei(voice.mySource, AL_BUFFER, 0);
	alSourcei(voice.mySource, AL_LOOPING, AL_FALSE);
	alSourcei(voice.mySource, AL_DIRECT_CHANNELS_SOFT, AL_FALSE);
	return alGetError() == AL_NO_ERROR;
}

s32 QS2_AudioDevice::GetFreeFeedBuffer(s32 aVoice)
{
	QT_MutexLock lock(myLock);
	if (!PrivValid(aVoice) || !myVoices[aVoice].myFedFlag)
		return -1;
	locMakeCurrent(myContext);
	QS2_Voice& voice = myVoices[aVoice];
	// Played buffers are taken back first. This is the only place that does so for a fed voice, so
	// an owner must ask here before loading a buffer again.
	PrivUnqueueProcessed(voice);
	for (s32 b = 0; b < 2; ++b)
	{
		bool queuedFlag = false;
		for (u32 q = 0; q < voice.myQueuedCount; ++q)
			queuedFlag = queuedFlag || voice.myQueuedIds[q] == voice.myStreamBuffers[b];
		if (!queuedFlag)
			return b;
	}
	return -1;
}

bool QS2_AudioDevice::LoadFeedBuffer(s32 aVoice, s32 aBuffer, const s16* aFrames, u32 aFrameCount)
{
	QT_MutexLock lock(myLock);
	if (!PrivValid(aVoice) || !myVoices[aVoice].myFedFlag || aBuffer < 0 || aBuffer > 1 || !aFrames || aFrameCount == 0)
		return false;
	locMakeCurrent(myContext);
	QS2_Voice& voice = myVoices[aVoice];
	ALuint buffer = voice.myStreamBuffers[aBuffer];
	// OpenAL does not allow new data in a queued buffer, so one that has not been taken back is
	// refused.
	for (u32 q = 0; q < voice.myQueuedCount; ++q)
	{
		if (voice.myQueuedIds[q] == buffer)
			return false;
	}
	alGetError();
	alBufferData(buffer, AL_FORMAT_MONO16, aFrames, ALsizei(aFrameCount * 2), ALsizei(voice.myNativeRate));
	alSourceQueueBuffers(voice.mySource, 1, &buffer);
	if (alGetError() != AL_NO_ERROR)
		return false;
	voice.myQueuedIds[voice.myQueuedCount] = buffer;
	voice.myQueuedFrames[voice.myQueuedCount++] = aFrameCount;
	// A source that ran out of data has stopped and does not resume when a buffer is queued, so it
	// is played again here, unless the owner paused it or never started it.
	if (voice.myStartedFlag && !voice.myPausedFlag)
	{
		ALint state = 0;
		alGetSourcei(voice.mySource, AL_SOURCE_STATE, &state);
		if (state != AL_PLAYING)
			alSourcePlay(voice.mySource);
	}
	return true;
}

void QS2_AudioDevice::PrivUnqueueProcessed(QS2_Voice& aVoice)
{
	ALint processed = 0;
	alGetSourcei(aVoice.mySource, AL_BUFFERS_PROCESSED, &processed);
	while (processed-- > 0 && aVoice.myQueuedCount > 0)
	{
		ALuint buffer = 0;
		alSourceUnqueueBuffers(aVoice.mySource, 1, &buffer);
		// The source's offset counts from its first queued buffer, so the frames leaving the queue
		// move into the base: after one full stream buffer it goes from 0 to 4096.
		aVoice.myBaseFrame += aVoice.myQueuedFrames[0];
		for (u32 i = 1; i < aVoice.myQueuedCount; ++i)
		{
			aVoice.myQueuedFrames[i - 1] = aVoice.myQueuedFrames[i];
			aVoice.myQueuedIds[i - 1] = aVoice.myQueuedIds[i];
		}
		--aVoice.myQueuedCount;
	}
}

// Keeps up to four decoded buffers queued. It runs before each block, when a stream is set and
// after a seek.
void QS2_AudioDevice::PrivRefillStream(QS2_Voice& aVoice)
{
	PrivUnqueueProcessed(aVoice);
	s16 frames[STREAM_BUFFER_FRAMES * 2];
	while (aVoice.myQueuedCount < STREAM_BUFFERS && !aVoice.myDecodeEndFlag)
	{
		u32 got = aVoice.myDecoder->Read(frames, STREAM_BUFFER_FRAMES);
		if (got == 0)
		{
			// The end of one play: another one starts unless the count is done.
			if (aVoice.myLoopCount == 0 || aVoice.myLoopsLeft > 1)
			{
				// With a count of 3 this goes 3, 2, 1, and the end of the third play finishes the
				// stream. An endless stream never counts down.
				if (aVoice.myLoopCount != 0)
					--aVoice.myLoopsLeft;
				if (aVoice.myDecoder->SeekFrame(0) && (got = aVoice.myDecoder->Read(frames, STREAM_BUFFER_FRAMES)) > 0)
					aVoice.myBaseFrame = 0;
			}
			if (got == 0)
			{
				// Also reached when the decoder cannot go back to the start, so a broken file ends
				// instead of being retried forever.
				aVoice.myDecodeEndFlag = true;
				break;
			}
		}
		// A buffer of the ring that is not queued.
		ALuint buffer = 0;
		// The queue is not full here, so at least one of the four buffers is free. Zero is never a
		// valid buffer name and can stand for none found.
		for (u32 b = 0; b < STREAM_BUFFERS && !buffer; ++b)
		{
			bool queuedFlag = false;
			for (u32 q = 0; q < aVoice.myQueuedCount; ++q)
				queuedFlag = queuedFlag || aVoice.myQueuedIds[q] == aVoice.myStreamBuffers[b];
			if (!queuedFlag)
				buffer = aVoice.myStreamBuffers[b];
		}
		alBufferData(buffer, aVoice.myChannels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, frames, ALsizei(got * aVoice.myChannels * 2), ALsizei(aVoice.myNativeRate));
		alSourceQueueBuffers(aVoice.mySource, 1, &buffer);
		aVoice.myQueuedIds[aVoice.myQueuedCount] = buffer;
		aVoice.myQueuedFrames[aVoice.myQueuedCount++] = got;
	}
	// A stream that ran dry before its refill goes on.
	if (aVoice.myStartedFlag && !aVoice.myPausedFlag && aVoice.myQueuedCount > 0)
	{
		ALint state = 0;
		alGetSourcei(aVoice.mySource, AL_SOURCE_STATE, &state);
		// Only a stopped source is restarted; playing a running one would throw it back to the
		// start of its queue.
		if (state == AL_STOPPED)
			alSourcePlay(aVoice.mySource);
	}
}

u32 QS2_AudioDevice::GetVoiceNativeRate(s32 aVoice) const
{
	QT_MutexLock lock(myLock);
	return PrivValid(aVoice) ? myVoices[aVoice].myNativeRate : 0;
}

void QS2_AudioDevice::SetVoiceVolumePan(s32 aVoice, f32 aVolume, f32 aPan)
{
	QT_MutexLock lock(myLock);
	if (!PrivValid(aVoice))
		return;
	locMakeCurrent(myContext);
	const QS2_Voice& voice = myVoices[aVoice];
	alSourcef(voice.mySource, AL_GAIN, aVolume);
	// Pan runs from 0 to 1 over a half circle in front of the listener: 0 gives -90 degrees and
	// the position (-1, 0, 0) on the left, 0.5 straight ahead, 1 the right. The distance is always
	// 1.
	const f32 angle = (aPan * 2.0f - 1.0f) * 1.57079633f;
	alSource3f(voice.mySource, AL_POSITION, std::sin(angle), 0.0f, -std::cos(angle));
}

void QS2_AudioDevice::SetVoiceRate(s32 aVoice, u32 aRate)
{
	QT_MutexLock lock(myLock);
	if (!PrivValid(aVoice) || myVoices[aVoice].myNativeRate == 0)
		return;
	locMakeCurrent(myContext);
	// Rates are set as a pitch relative to the sound's own: 22050 for a 44100 Hz sound gives 0.5,
	// half speed and an octave lower. The sound must therefore be set before its rate.
	alSourcef(myVoices[aVoice].mySource, AL_PITCH, f32(aRate) / f32(myVoices[aVoice].myNativeRate));
}

void QS2_AudioDevice::StartVoice(s32 aVoice)
{
	QT_MutexLock lock(myLock);
	if (!PrivValid(aVoice))
		return;
	locMakeCurrent(myContext);
	QS2_Voice& voice = myVoices[aVoice];
	voice.myStartedFlag = true;
	voice.myPausedFlag = false;
	alSourcePlay(voice.mySource);
}

void QS2_AudioDevice::PauseVoice(s32 aVoice, bool aPauseFlag)
{
	QT_MutexLock lock(myLock);
	if (!PrivValid(aVoice))
		return;
	locMakeCurrent(myContext);
	QS2_Voice& voice = myVoices[aVoice];
	voice.myPausedFlag = aPauseFlag;
	if (aPauseFlag)
		alSourcePause(voice.mySource);
	else
	{
		// Resuming a voice that was never started starts it.
		voice.myStartedFlag = true;
		alSourcePlay(voice.mySource);
	}
}

void QS2_AudioDevice::SetVoicePositionMs(s32 aVoice, u32 aMilliseconds)
{
	QT_MutexLock lock(myLock);
	if (!PrivValid(aVoice))
		return;
	locMakeCurrent(myContext);
	QS2_Voice& voice = myVoices[aVoice];
	// Multiplied in 64 bits, as 100 seconds at 44100 Hz already exceeds 32 bits before the
	// division. 1500 ms at that rate is frame 66150.
	const u64 frame = u64(aMilliseconds) * voice.myNativeRate / 1000;
	if (!voice.myDecoder)
	{
		alSourcei(voice.mySource, AL_SAMPLE_OFFSET, ALint(frame));
		return;
	}
	// A stream starts decoding again at the frame.
	ALint state = 0;
	// Read before the stop, which would hide whether the voice was playing.
	alGetSourcei(voice.mySource, AL_SOURCE_STATE, &state);
	alSourceStop(voice.mySource);
	alSourcei(voice.mySource, AL_BUFFER, 0);
	// Emptying the source dropped its whole queue, so the voice's own record is reset to match
	// before the refill.
	voice.myQueuedCount = 0;
	voice.myDecodeEndFlag = false;
	voice.myBaseFrame = frame;
	(void)voice.myDecoder->SeekFrame(frame);
	PrivRefillStream(voice);
	if (state == AL_PLAYING)
		alSourcePlay(voice.mySource);
}

u32 QS2_AudioDevice::GetVoicePositionMs(s32 aVoice) const
{
	QT_MutexLock lock(myLock);
	if (!PrivValid(aVoice))
		return 0;
	locMakeCurrent(myContext);
	const QS2_Voice& voice = myVoices[aVoice];
	ALint offset = 0;
	alGetSourcei(voice.mySource, AL_SAMPLE_OFFSET, &offset);
	// With 8192 frames already off the queue and an offset of 628, the frame is 8820, or 200 ms at
	// 44100 Hz.
	const u64 frame = (voice.myDecoder ? voice.myBaseFrame : 0) + u64(offset);
	return voice.myNativeRate ? u32(frame * 1000 / voice.myNativeRate) : 0;
}

bool QS2_AudioDevice::VoiceEnded(s32 aVoice)
{
	QT_MutexLock lock(myLock);
	if (!PrivValid(aVoice))
		return false;
	locMakeCurrent(myContext);
	QS2_Voice& voice = myVoices[aVoice];
	// A voice that is endless, paused or not yet started has not ended, whatever its source says.
	if (!voice.myStartedFlag || voice.myPausedFlag || voice.myLoopCount == 0)
		return false;
	// A source can also stop because decoding fell behind. Only once the decoder is done does a
	// stopped source mean the end.
	if (voice.myDecoder && !voice.myDecodeEndFlag)
		return false;
	ALint state = 0;
	alGetSourcei(voice.mySource, AL_SOURCE_STATE, &state);
	return state == AL_STOPPED;
}

u32 QS2_AudioDevice::GetTimeMs()
{
	using namespace std::chrono;
	// Counts from an arbitrary start and wraps after about 49.7 days, so only unsigned differences
	// between two readings have a meaning.
	return u32(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}
