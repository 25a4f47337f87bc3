#include "TV3D_CinematicRecorders.h"

#include "TV3D_CinematicCamera.h"

#include "QS2_Engine.h"
#include "QS2_PostmixProcess.h"

#include "QR_Console.h"
#include "QR_Render.h"

#include "QC_CommandLine.h"
#include "QC_Debug.h"
#include "QC_WaveSaver.h"
#include "QF_File.h"
#include "QI_Time.h"

#include <cstdio>
#include <cstdlib>

namespace
{
	TV3D_CinematicCamera* locRecorderCamera()
	{
		return TV3D_CinematicCamera::ourInstance;
	}

	bool locVideoRecordingStart(char* anArguments)
	{
		TV3D_CinematicCamera* camera = locRecorderCamera();
		if (!camera || !anArguments || !anArguments[0])
			return camera == nullptr;
		return camera->myVideoRecorder.Start(anArguments);
	}

	bool locVideoRecordingStop(char* /*anArguments*/)
	{
		if (TV3D_CinematicCamera* camera = locRecorderCamera())
			camera->myVideoRecorder.Stop();
		return true;
	}

	bool locAudioRecordingStart(char* anArguments)
	{
		TV3D_CinematicCamera* camera = locRecorderCamera();
		if (!camera || !anArguments || !anArguments[0])
			return camera == nullptr;
		return camera->myAudioRecorder.Start(anArguments);
	}

	bool locAudioRecordingStop(char* /*anArguments*/)
	{
		if (TV3D_CinematicCamera* camera = locRecorderCamera())
			camera->myAudioRecorder.Stop();
		return true;
	}

	bool locAudioSetAmbienceLevel(char* anArguments)
	{
		f32 volume = f32(std::atof(anArguments ? anArguments : ""));
		if (QS2_Engine* engine = QS2_Engine::ourEngine)
			engine->SetCategoryVolume(1, volume, 0.0f, true);
		return true;
	}

	const char* const locVideoNames[] = {"VideoRecordChooseCompressor", "VideoRecordOnlyWorld", "VideoRecordToTGA", "VideoRecordingFps",
		"VideoRecordingOverwriteFiles", "VideoRecordingStart", "VideoRecordingStop"};
	const char* const locAudioNames[] = {"AudioRecordingStart", "AudioRecordingStop", "AudioSetAmbienceLevel"};

	void locRecorderMessage(const char* aText)
	{
		if (TV3D_CinematicCamera* camera = locRecorderCamera())
			camera->Message(aText);
		else
			QC_LOG("%s", aText);
	}
}

// ---------------------------------------------------------------------------
// Video

TV3D_AVIRecorder::TV3D_AVIRecorder()
{
	myChooseCompressorFlag = QC_CommandLine::IsPresent("compressavi");
	if (QR_Console* console = QR_Console::ourConsole)
	{
		console->AddVariable("VideoRecordChooseCompressor", &myChooseCompressorFlag);
		console->AddVariable("VideoRecordOnlyWorld", &myOnlyWorldFlag);
		console->AddVariable("VideoRecordToTGA", &myToTgaFlag);
		console->AddVariable("VideoRecordingFps", &myFps);
		console->AddVariable("VideoRecordingOverwriteFiles", &myOverwriteFilesFlag);
		console->AddCommand("VideoRecordingStart", &locVideoRecordingStart, true);
		console->AddCommand("VideoRecordingStop", &locVideoRecordingStop);
	}
}

TV3D_AVIRecorder::~TV3D_AVIRecorder()
{
	if (QR_Console* console = QR_Console::ourConsole)
		for (const char* name : locVideoNames)
			console->Remove(name);
	Stop();
}

void TV3D_AVIRecorder::GetFrameFileName(s32 aFrame, QC_Str<char>& aOut) const
{
	aOut.Format("%s_%05d.tga", myBaseName.GetText() ? myBaseName.GetText() : "", aFrame);
}

bool TV3D_AVIRecorder::Start(const char* aFileName)
{
	if (!aFileName || !aFileName[0])
		return false;
	Stop();
	char base[1024];
	if (!QF_File::StripExtension(aFileName, base, sizeof(base)))
		return false;
	myBaseName = base;
	if (!myToTgaFlag)
		QC_LOG("Video recording of \"%s\" writes TGA frames (no AVI writer here)", base);
	myFrameCount = 0;
	myRecordingFlag = true;
	// One game step per recorded frame.
	s32 fps = myFps > 0 ? myFps : 30;
	if (QI_Time* time = QI_Time::GetInstance())
	{
		time->myMinFrameTime = 1.0f / f32(fps);
		time->myMaxFrameTime = 1.0f / f32(fps);
	}
	QI_Time::ourElapsedTime = 1.0f / f32(fps);
	QC_LOG("Starting video recording to %s", base);
	return true;
}

void TV3D_AVIRecorder::Stop()
{
	if (!myRecordingFlag)
		return;
	myRecordingFlag = false;
	if (QI_Time* time = QI_Time::GetInstance())
	{
		time->myMinFrameTime = -1.0f;
		time->myMaxFrameTime = -1.0f;
	}
	locRecorderMessage("Stopping video recording");
}

void TV3D_AVIRecorder::RecordInternal()
{
	if (!myRecordingFlag || mySkipFlag)
		return;
	QC_Str<char> name;
	GetFrameFileName(myFrameCount, name);
	QR_Render* render = QR_Render::ourRenderer;
	if (render && !render->SaveScreenshot(name.GetText(), false, true))
		QC_ERROR("Video recording: frame %d not written to %s", myFrameCount, name.GetText());
	++myFrameCount;
}

// ---------------------------------------------------------------------------
// Audio

// The post-mix tap: the final mix, 16-bit stereo frames at 44100 Hz, on the
// mixer thread.
class TV3D_AudioRecorder::AudioCapture : public QS2_PostmixProcess
{
public:
	explicit AudioCapture(TV3D_AudioRecorder& aRecorder) : myRecorder(aRecorder) {}
	void OnPostmix(s16* aSamples, u32 aFrameCount) override
	{
		if (myRecorder.myRecordingFlag)
			myRecorder.AppendSamples(aSamples, aFrameCount * 2);
	}

private:
	TV3D_AudioRecorder& myRecorder;
};

TV3D_AudioRecorder::TV3D_AudioRecorder()
{
	(void)mySamples.Init(4096, 4096);
	if (QR_Console* console = QR_Console::ourConsole)
	{
		console->AddCommand("AudioRecordingStart", &locAudioRecordingStart, true);
		console->AddCommand("AudioRecordingStop", &locAudioRecordingStop);
		console->AddCommand("AudioSetAmbienceLevel", &locAudioSetAmbienceLevel);
	}
}

TV3D_AudioRecorder::~TV3D_AudioRecorder()
{
	if (QR_Console* console = QR_Console::ourConsole)
		for (const char* name : locAudioNames)
			console->Remove(name);
	Stop();
}

bool TV3D_AudioRecorder::Start(const char* aFileName)
{
	if (!aFileName || !aFileName[0])
		return false;
	Stop();
	char base[1024];
	if (!QF_File::StripExtension(aFileName, base, sizeof(base)))
		return false;
	QC_Str<char> name;
	for (s32 index = 0; index < 10000; ++index)
	{
		name.Format("%s_%04d.wav", base, index);
		if (!QF_File::GetFileInfo(name.GetText()))
			break;
	}
	QC_WaveFormat format = {1, 2, 44100, 44100 * 4, 4, 16};
	myWave = std::make_unique<QC_WaveSaver>();
	if (!myWave->Open(format, name.GetText()))
	{
		myWave.reset();
		return false;
	}
	myWaveName = name.GetText();
	{
		QT_MutexLock lock(myLock);
		(void)mySamples.SetSize(0);
	}
	myRecordingFlag = true;
	myCapture = new AudioCapture(*this);
	myCapture->Start();
	QC_LOG("Starting audio recording to %s", name.GetText());
	return true;
}

void TV3D_AudioRecorder::Stop()
{
	if (myCapture)
	{
		// Detaching waits for a mixer callback that is running; only then
		// may the tap go.
		myCapture->Stop();
		delete myCapture;
		myCapture = nullptr;
	}
	if (myRecordingFlag)
		FlushCapturedAudio();
	{
		QT_MutexLock lock(myLock);
		(void)mySamples.SetSize(0);
	}
	if (myWave)
	{
		if (!myWave->Close())
			QC_ERROR("Audio recording: %s not finished", GetWaveFileName());
		myWave.reset();
	}
	myRecordingFlag = false;
}

void TV3D_AudioRecorder::AppendSamples(const s16* aSamples, u32 aCount)
{
	QT_MutexLock lock(myLock);
	for (u32 i = 0; i < aCount; ++i)
		(void)mySamples.Add(aSamples[i]);
}

void TV3D_AudioRecorder::FlushCapturedAudio()
{
	if (!myWave)
		return;
	QC_GrowingArray<s16> samples;
	{
		QT_MutexLock lock(myLock);
		samples.Swap(mySamples);
		(void)mySamples.Init(4096, 4096);
	}
	if (samples.Count() > 0 && !myWave->Write(samples.GetData(), u32(samples.Count()) * 2))
		QC_ERROR("Audio recording: samples not written to %s", GetWaveFileName());
}
