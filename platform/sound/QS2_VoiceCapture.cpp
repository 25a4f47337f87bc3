#include "QS2_VoiceCapture.h"

#include "QC_Debug.h"
#include "QT_Thread.h"

#include <AL/al.h>
#include <AL/alc.h>

namespace
{
	enum : u32
	{
		// The device's own buffer: a quarter of a second at 16000 Hz.
		QS2_CAPTURE_DEVICE_SAMPLES = 4096,
		QS2_CAPTURE_POLL_MS = 10,
	};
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

bool QS2_VoiceCapture::Open(u32 aRate, Callback aCallback, void* aUser)
{
	Close();
	ALCdevice* device = alcCaptureOpenDevice(nullptr, ALCuint(aRate), AL_FORMAT_MONO16, ALCsizei(QS2_CAPTURE_DEVICE_SAMPLES));
	if (!device)
	{
		QC_LOG("No capture device for the microphone at %u Hz", aRate);
		return false;
	}
	myDevice = device;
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
	myCapturingFlag.store(false);
}

bool QS2_VoiceCapture::SetCapturing(bool aCapturingFlag)
{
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

void QS2_VoiceCapture::PrivCollect()
{
	if (!myCapturingFlag.load())
		return;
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
