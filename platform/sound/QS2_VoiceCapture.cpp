#include "QS2_VoiceCapture.h"

#include "QC_Debug.h"
#include "QT_Thread.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <atomic>
#include <chrono>

namespace
{
	enum : u32
	{
		// The device's own buffer: a quarter of a second at 16000 Hz.
		QS2_CAPTURE_DEVICE_SAMPLES = 4096,
		QS2_CAPTURE_POLL_MS = 10,
	};

	std::atomic<bool> locSilentWhenMissingFlag{false};

	s64 locMonotonicNs()
	{
		return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
	}
}

class QS2_VoiceCaptureThread : public QT_Thread
{
public:
	explicit QS2_VoiceCaptureThread(QS2_VoiceCapture& aCapture) : myCapture(aCapture) { SetSystemThreadName("VoiceCapture"); }
	void Run() override
	{
		while (!IsStopRequested())
		{
			myCapture.PrivCollect();
			QT_Sleep(QS2_CAPTURE_POLL_MS);
		}
	}

private:
	QS2_VoiceCapture& myCapture;
};

QS2_VoiceCapture::~QS2_VoiceCapture()
{
	Close();
}

void QS2_VoiceCapture::SetSilentWhenMissing(bool aSilentFlag)
{
	locSilentWhenMissingFlag.store(aSilentFlag);
}

bool QS2_VoiceCapture::Open(u32 aRate, Callback aCallback, void* aUser)
{
	Close();
	ALCdevice* device = alcCaptureOpenDevice(nullptr, ALCuint(aRate), AL_FORMAT_MONO16, ALCsizei(QS2_CAPTURE_DEVICE_SAMPLES));
	if (!device && !locSilentWhenMissingFlag.load())
	{
		QC_LOG("No capture device for the microphone at %u Hz", aRate);
		return false;
	}
	if (!device)
		QC_LOG("No capture device for the microphone at %u Hz: a silent microphone records instead", aRate);
	myDevice = device;
	mySilentFlag = device == nullptr;
	myRate = aRate;
	myCallback = aCallback;
	myUser = aUser;
	myThread = new QS2_VoiceCaptureThread(*this);
	if (!myThread->Start())
	{
		delete myThread;
		myThread = nullptr;
		Close();
		return false;
	}
	return true;
}

void QS2_VoiceCapture::Close()
{
	if (myThread)
	{
		myThread->StopAndDelete();
		myThread = nullptr;
	}
	if (myDevice)
	{
		ALCdevice* device = static_cast<ALCdevice*>(myDevice);
		alcCaptureStop(device);
		alcCaptureCloseDevice(device);
		myDevice = nullptr;
	}
	mySilentFlag = false;
	myCapturingFlag.store(false);
}

bool QS2_VoiceCapture::SetCapturing(bool aCapturingFlag)
{
	if (mySilentFlag)
	{
		// The thread reads the clock from the start of the recording; the
		// clock is set before the flag that lets the thread read it.
		if (aCapturingFlag && !myCapturingFlag.load())
			mySilentClockNs.store(locMonotonicNs());
		myCapturingFlag.store(aCapturingFlag);
		return true;
	}
	if (!myDevice)
		return false;
	ALCdevice* device = static_cast<ALCdevice*>(myDevice);
	if (aCapturingFlag)
		alcCaptureStart(device);
	else
		alcCaptureStop(device);
	myCapturingFlag.store(aCapturingFlag);
	return alcGetError(device) == ALC_NO_ERROR;
}

u32 QS2_VoiceCapture::PrivSilentSamplesDue()
{
	const s64 now = locMonotonicNs();
	const s64 start = mySilentClockNs.load();
	const s64 due = (now - start) * s64(myRate) / 1000000000;
	if (due <= 0)
		return 0;
	// The clock moves on by the samples handed over, so that no fraction of
	// a sample is lost between collections.
	mySilentClockNs.store(start + due * 1000000000 / s64(myRate));
	return u32(due);
}

void QS2_VoiceCapture::PrivCollect()
{
	if (!myCapturingFlag.load())
		return;
	if (mySilentFlag)
	{
		s16 silence[QS2_CAPTURE_DEVICE_SAMPLES] = {};
		u32 due = PrivSilentSamplesDue();
		// A thread that slept long hands over at most a device's buffer, as
		// a device that overflowed would.
		if (due > QS2_CAPTURE_DEVICE_SAMPLES)
			due = QS2_CAPTURE_DEVICE_SAMPLES;
		if (due > 0)
			myCallback(myUser, silence, due * 2);
		return;
	}
	ALCdevice* device = static_cast<ALCdevice*>(myDevice);
	ALCint available = 0;
	alcGetIntegerv(device, ALC_CAPTURE_SAMPLES, 1, &available);
	s16 samples[QS2_CAPTURE_DEVICE_SAMPLES];
	while (available > 0)
	{
		const ALCint count = available < ALCint(QS2_CAPTURE_DEVICE_SAMPLES) ? available : ALCint(QS2_CAPTURE_DEVICE_SAMPLES);
		alcCaptureSamples(device, samples, count);
		myCallback(myUser, samples, u32(count) * 2);
		available -= count;
	}
}
