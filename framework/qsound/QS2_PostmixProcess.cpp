/*
 * Hands blocks of the final mix to a consumer's OnPostmix and answers the back end's filter
 * entries. Start marks the tap started, opens a driver state and joins the engine's post-mix
 * stage; from then on PostmixBlock points that state at the block and runs the pre-mix and
 * post-mix entries, which end in OnPostmix. Stop undoes these steps in reverse order, leaving the
 * stage first. The static start-up, shut-down, error and open entries act on the global tap and
 * report failure when there is none.
 */
#include "QS2_PostmixProcess.h"

#include "QS2_AudioDevice.h"
#include "QS2_MilesEngine.h"

#include <cstdio>

QS2_PostmixProcess* QS2_PostmixProcess::ourTap = nullptr;

// The attribute ids are the ones PropertyQuery answers. Function rows also carry id 0, so only the
// kind tells them from Flags.
const QS2_PostmixProcess::InterfaceEntry QS2_PostmixProcess::ourInterface[INTERFACE_ENTRY_COUNT] = {
	{0, "PROVIDER_property", 0, 0},
	{1, "Name", -100, 0x80000007},
	{1, "Version", -101, 0x80000003},
	{1, "Flags", 0, 0x80000003},
	{0, "FLT_startup", 0, 0},
	{0, "FLT_error", 0, 0},
	{0, "FLT_shutdown", 0, 0},
	{0, "FLT_open_driver", 0, 0},
	{0, "FLT_close_driver", 0, 0},
	{0, "FLT_premix_process", 0, 0},
	{0, "FLT_postmix_process", 0, 0},
};

namespace
{
	enum : u32
	{
		// Bit 0 16-bit, bit 1 stereo.
		DRIVER_FORMAT = 0x3,
		PROVIDER_VERSION = 272,
		PROVIDER_FLAGS = 2,
	};
	const char* const locName = "QS2_PostmixProcess";
	const u32 locVersion = PROVIDER_VERSION;
	const u32 locFlags = PROVIDER_FLAGS;

	QS2_MilesEngine* locEngine()
	{
		return static_cast<QS2_MilesEngine*>(QS2_Engine::ourEngine);
	}
}

QS2_PostmixProcess::QS2_PostmixProcess()
	: myFilterFlag(false)
	, myDriverState(nullptr)
	, myStartedFlag(false)
	, myErrorText{}
	, mySampleRate(QS2_AudioDevice::RATE)
	, myFormat(DRIVER_FORMAT)
	, myDriverOpenFlag(false)
{
	ourTap = this;
}

QS2_PostmixProcess::~QS2_PostmixProcess()
{
	Stop();
	// A tap made later may have become the global one, and then it stays so.
	if (ourTap == this)
		ourTap = nullptr;
}

void QS2_PostmixProcess::Start()
{
	QS2_MilesEngine* engine = locEngine();
	if (!engine || myFilterFlag)
		return;
	// This tap's own entries: another tap made later may be the global one.
	(void)PrivStartup();
	// The state must exist before the tap joins the stage: PostmixBlock drops a block while it is
	// null.
	myDriverState = PrivOpenDriver(engine->GetDevice());
	myFilterFlag = true;
	engine->AddPostmixStage(this);
}

void QS2_PostmixProcess::Stop()
{
	if (!myFilterFlag)
		return;
	// Leaving the stage waits out a block this tap is being given.
	if (QS2_MilesEngine* engine = locEngine())
		engine->RemovePostmixStage(this);
	{
		QT_MutexLock lock(myLock);
		myDriverOpenFlag = false;
	}
	delete myDriverState;
	(void)PrivShutdown();
	myDriverState = nullptr;
	myFilterFlag = false;
}

void QS2_PostmixProcess::PostmixBlock(s16* aFrames, u32 aFrameCount)
{
	QT_MutexLock lock(myLock);
	if (!myDriverState)
		return;
	myDriverState->myBuildBuffer = aFrames;
	// Two 16-bit samples make four bytes a frame: 1024 frames give 4096 bytes, which
	// FilterPostmixProcess divides back into 1024.
	myDriverState->myBuildBufferSize = aFrameCount * 4;
	FilterPremixProcess(myDriverState);
	(void)FilterPostmixProcess(myDriverState);
}

s32 QS2_PostmixProcess::PropertyQuery(s32 anId, const void** aValueOut)
{
	if (!aValueOut)
		return 0;
	switch (anId)
	{
	// The name is returned as the text pointer itself, the version and flags as the address of
	// their u32.
	case -100:
		*aValueOut = locName;
		return 1;
	case -101:
		*aValueOut = &locVersion;
		return 1;
	case 0:
		*aValueOut = &locFlags;
		return 1;
	default:
		return 0;
	}
}

s32 QS2_PostmixProcess::FilterStartup()
{
	return ourTap ? ourTap->PrivStartup() : 8;
}

s32 QS2_PostmixProcess::PrivStartup()
{
	QT_MutexLock lock(myLock);
	if (myStartedFlag)
	{
		// A later success does not clear this text, so FilterError reports the last failure and
		// not the present state.
		std::snprintf(myErrorText, sizeof(myErrorText), "Already started");
		return 2;
	}
	myStartedFlag = true;
	return 0;
}

s32 QS2_PostmixProcess::FilterShutdown()
{
	return ourTap ? ourTap->PrivShutdown() : 8;
}

s32 QS2_PostmixProcess::PrivShutdown()
{
	QT_MutexLock lock(myLock);
	if (!myStartedFlag)
	{
		std::snprintf(myErrorText, sizeof(myErrorText), "Not initialized");
		return 8;
	}
	myStartedFlag = false;
	return 0;
}

const char* QS2_PostmixProcess::FilterError()
{
	if (!ourTap)
		return nullptr;
	QT_MutexLock lock(ourTap->myLock);
	return ourTap->myErrorText[0] ? ourTap->myErrorText : nullptr;
}

QS2_PostmixProcess::DriverState* QS2_PostmixProcess::FilterOpenDriver(void* aDriver)
{
	return ourTap ? ourTap->PrivOpenDriver(aDriver) : nullptr;
}

QS2_PostmixProcess::DriverState* QS2_PostmixProcess::PrivOpenDriver(void* aDriver)
{
	QT_MutexLock lock(myLock);
	DriverState* state = new DriverState{aDriver, nullptr, 0, this};
	myDriverOpenFlag = true;
	return state;
}

s32 QS2_PostmixProcess::FilterCloseDriver(DriverState* aState)
{
	if (ourTap)
	{
		QT_MutexLock lock(ourTap->myLock);
		ourTap->myDriverOpenFlag = false;
	}
	delete aState;
	return 0;
}

void QS2_PostmixProcess::FilterPremixProcess(DriverState*)
{
}

s32 QS2_PostmixProcess::FilterPostmixProcess(DriverState* aState)
{
	if (!aState || !aState->myTap)
		return 0;
	// PostmixBlock already holds this lock on the same thread, so the mutex has to let its owner
	// lock it again.
	QT_MutexLock lock(aState->myTap->myLock);
	aState->myTap->OnPostmix(aState->myBuildBuffer, aState->myBuildBufferSize / 4);
	return 0;
}
