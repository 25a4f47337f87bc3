// QS2_PostmixProcess: the base of every consumer of the final mix. While it is
// started, OnPostmix receives each mixed block on the mixer thread, inside the
// tap lock: signed 16-bit interleaved stereo frames at 44100 Hz (the driver's
// format: GetChannels 2, GetBitsPerSample 16) and their frame count.
//
// The tap is a pipeline filter of the back end: the engine's driver calls
// its entries (start-up, open and close of the driver, the post-mix
// process...) through the interface registered at construction, and Start
// installs it as the driver's processor stage 3. The newest tap is the
// global tap the static entries use; every started tap, however many run
// together, gets each block (the producer's and the cinematic camera's
// recorders may both record).
#pragma once

#include "QC_Types.h"
#include "QT_Mutex.h"

class QS2_PostmixProcess
{
public:
	// What the driver's open entry gives back: the driver, its build buffer
	// and that buffer's size in bytes, and the tap.
	struct DriverState
	{
		void* myDriver;
		s16* myBuildBuffer;
		u32 myBuildBufferSize;
		QS2_PostmixProcess* myTap;
	};
	// One entry of the registered interface.
	struct InterfaceEntry
	{
		u32 myKind; // 0 function, 1 attribute
		const char* myName;
		s32 myId;
		u32 mySubtype;
	};
	enum : u32
	{
		INTERFACE_ENTRY_COUNT = 11,
		PROCESSOR_STAGE = 3,
	};

	QS2_PostmixProcess();
	virtual ~QS2_PostmixProcess();
	virtual void OnPostmix(s16* aSamples, u32 aFrameCount) = 0;

	QS2_PostmixProcess(const QS2_PostmixProcess&) = delete;
	QS2_PostmixProcess& operator=(const QS2_PostmixProcess&) = delete;

	void Start();
	void Stop();
	u32 GetChannels() const { return (myFormat & 0x12) ? 2 : 1; }
	u32 GetBitsPerSample() const { return (myFormat & 1) ? 16 : 8; }
	u32 GetSampleRate() const { return mySampleRate; }
	bool IsInstalled() const { return myFilterFlag; }

	// The driver hands each block here (the engine's processor stage).
	void PostmixBlock(s16* aFrames, u32 aFrameCount);

	// The filter's entries, on the global tap.
	static s32 PropertyQuery(s32 anId, const void** aValueOut);
	static s32 FilterStartup();
	static const char* FilterError();
	static s32 FilterShutdown();
	static DriverState* FilterOpenDriver(void* aDriver);
	static s32 FilterCloseDriver(DriverState* aState);
	static void FilterPremixProcess(DriverState* aState);
	static s32 FilterPostmixProcess(DriverState* aState);

	static const InterfaceEntry ourInterface[INTERFACE_ENTRY_COUNT];
	static QS2_PostmixProcess* ourTap;

private:
	s32 PrivStartup();
	s32 PrivShutdown();
	DriverState* PrivOpenDriver(void* aDriver);

	QT_Mutex myLock;
	bool myFilterFlag;
	DriverState* myDriverState;
	bool myStartedFlag;
	char myErrorText[32];
	u32 mySampleRate;
	u32 myFormat;
	bool myDriverOpenFlag;
};
