#include "TV3D_CinematicRecorders.h"

#include "TV3D_AviWriter.h"
#include "TV3D_CinematicCamera.h"

#include "PL3D_World.h"

#include "QG_AviRecorder.h"
#include "QS2_Engine.h"
#include "QS2_PostmixProcess.h"

#include "QR_Console.h"
#include "QR_Render.h"

#include "QC_CommandLine.h"
#include "QC_Debug.h"
#include "QC_Image.h"
#include "QC_ImageFactory.h"
#include "QC_WaveSaver.h"
#include "QF_File.h"
#include "QI_Time.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
	TV3D_CinematicCamera* locRecorderCamera()
	{
		return TV3D_CinematicCamera::ourInstance;
	}

	// "VideoRecordingStop" and "AudioRecordingStop", on the camera's
	// recorder; true without a camera.
	template <typename Recorder, Recorder TV3D_CinematicCamera::*aMember>
	bool locRecordingStop(char* /*anArguments*/)
	{
		if (TV3D_CinematicCamera* camera = locRecorderCamera())
			(camera->*aMember).Stop();
		return true;
	}

	// "VideoRecordingStart" (name [number]): a number other than 0 asks
	// for the program's own AVI writer.
	bool locVideoRecordingStart(char* anArguments)
	{
		TV3D_CinematicCamera* camera = locRecorderCamera();
		if (!camera || !anArguments)
			return true;
		std::string name = anArguments;
		bool ownWriterFlag = false;
		const size_t space = name.find_last_of(" \t");
		if (space != std::string::npos)
		{
			char* end = nullptr;
			const long number = std::strtol(name.c_str() + space + 1, &end, 10);
			if (end && *end == 0 && end != name.c_str() + space + 1)
			{
				ownWriterFlag = number != 0;
				name.resize(space);
			}
		}
		while (!name.empty() && (name.back() == ' ' || name.back() == '\t'))
			name.pop_back();
		return !name.empty() && camera->myVideoRecorder.Start(name.c_str(), ownWriterFlag);
	}

	// "AudioRecordingStart" (name): stops a running recording, else starts
	// one.
	bool locAudioRecordingStart(char* anArguments)
	{
		TV3D_CinematicCamera* camera = locRecorderCamera();
		if (!camera)
			return true;
		if (camera->myAudioRecorder.IsRecording())
		{
			camera->myAudioRecorder.Stop();
			return true;
		}
		return anArguments && anArguments[0] && camera->myAudioRecorder.Start(anArguments);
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

namespace
{
	// aFileName without its extension (cut at its last "."); false when
	// there is none.
	bool locBaseName(const char* aFileName, QC_Str<char>& aOut)
	{
		if (!aFileName || !aFileName[0])
			return false;
		const char* dot = std::strrchr(aFileName, '.');
		const char* slash = std::strrchr(aFileName, '/');
		if (dot && slash && dot < slash)
			dot = nullptr;
		aOut = dot ? QC_Str<char>::FromSpan(aFileName, s32(dot - aFileName)) : QC_Str<char>(aFileName);
		return aOut.GetText() && aOut.GetText()[0];
	}

	// The take of aBase in aFormat ("%s" the base, "%04d" the take): take 1
	// with anOverwriteFlag, else the first whose file does not exist, trying
	// no take above 10000.
	void locTakeName(const char* aBase, const char* aFormat, bool anOverwriteFlag, QC_Str<char>& aOut)
	{
		for (s32 take = 1; take <= 10000; ++take)
		{
			aOut.Format(aFormat, aBase, take);
			if (anOverwriteFlag || !QF_File::GetFileInfo(aOut.GetText()))
				return;
		}
	}

	void locSetFixedFrameTime(f32 aFrameTime)
	{
		if (QI_Time* time = QI_Time::GetInstance())
		{
			time->myMinFrameTime = aFrameTime;
			time->myMaxFrameTime = aFrameTime;
		}
	}
}

TV3D_AVIRecorder::TV3D_AVIRecorder()
{
	myChooseCompressorFlag = QC_CommandLine::IsPresent("compressavi");
	if (QR_Console* console = QR_Console::ourConsole)
	{
		console->AddVariable("VideoRecordChooseCompressor", &myChooseCompressorFlag);
		console->AddVariable("VideoRecordOnlyWorld", &myOnlyWorldFlag);
		console->AddVariable("VideoRecordToTGA", &myToTgaFlag);
		console->AddVariable("VideoRecordingFps", &myFrameRate);
		console->AddVariable("VideoRecordingOverwriteFiles", &myOverwriteFlag);
		console->AddCommand("VideoRecordingStart", &locVideoRecordingStart, true);
		console->AddCommand("VideoRecordingStop", &locRecordingStop<TV3D_AVIRecorder, &TV3D_CinematicCamera::myVideoRecorder>);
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
	// The first picture's name up to its last "_", and the picture number.
	const char* name = GetFileName();
	const char* underscore = std::strrchr(name, '_');
	const QC_Str<char> stem = QC_Str<char>::FromSpan(name, underscore ? s32(underscore + 1 - name) : 0);
	aOut.Format("%s%05d.tga", stem.GetText() ? stem.GetText() : "", aFrame);
}

bool TV3D_AVIRecorder::Start(const char* aFileName, bool anOwnWriterFlag)
{
	Stop();
	myUseOwnWriterFlag = anOwnWriterFlag;
	QC_Str<char> base;
	if (!locBaseName(aFileName, base))
		return false;
	QC_Str<char> name;
	locTakeName(base.GetText(), myToTgaFlag ? "%s_%04d_00000.tga" : "%s_%04d.avi", myOverwriteFlag, name);
	myFileName = name.GetText();
	QR_Render* render = QR_Render::ourRenderer;
	myWidth = render ? render->mySettings.myWidth : 0;
	myHeight = render ? render->mySettings.myHeight : 0;
	if (myWidth <= 0 || myHeight <= 0 || myWidth > 16384 || myHeight > 16384)
	{
		QC_ERROR("Video recording: no picture to record (%d x %d)", myWidth, myHeight);
		return false;
	}
	myFrameCount = 0;
	const s32 fileRate = myFrameRate > 0 ? myFrameRate : 30;
	if (!myToTgaFlag && myUseOwnWriterFlag)
	{
		// A fresh writer each recording: the picture's size may have
		// changed since the last. Its file gets 30 frames a second when the
		// recording runs without a fixed rate.
		myAviWriter = std::make_unique<TV3D_AviWriter>();
		myAviWriterStream = myAviWriter->AddVideoStream(myWidth, myHeight, fileRate);
		(void)QF_File::CreateFolderOf(name.GetText());
		if (myAviWriterStream < 0 || !myAviWriter->Open(name.GetText()))
		{
			myAviWriter.reset();
			myAviWriterStream = -1;
			locRecorderMessage("Failed to create AVI file");
			return false;
		}
	}
	else if (!myToTgaFlag)
	{
		// The platform's AVI muxer: raw frames ("DIB "), or MPEG-4 ("XVID")
		// where the compressor was to be chosen.
		QG_AviRecorderSettings settings;
		settings.myFileName = name.GetText();
		settings.myCodec = myChooseCompressorFlag && myWidth % 2 == 0 && myHeight % 2 == 0 ? "XVID" : "DIB ";
		settings.myWidth = myWidth;
		settings.myHeight = myHeight;
		settings.myRateNumerator = fileRate;
		settings.myRateDenominator = 1;
		settings.mySoundFlag = false;
		myAviFile = std::make_unique<QG_AviRecorder>();
		std::string error;
		if (!myAviFile->Open(settings, error))
		{
			myAviFile.reset();
			const std::string text = "AVI Engine failed to initialize. Check filename. " + error;
			locRecorderMessage(text.c_str());
			return false;
		}
	}
	if (myOnlyWorldFlag)
	{
		QC_Str<char> text;
		text.Format("Recording video to %s", name.GetText());
		locRecorderMessage(text.GetText());
	}
	// One game step per recorded frame.
	locSetFixedFrameTime(myFrameRate > 0 ? 1.0f / f32(myFrameRate) : -1.0f);
	myRecordingFlag = true;
	// The world lifts its cap on shadow distances while it is recorded.
	PL3D_World::ourVideoRecordingFlag = true;
	if (render)
	{
		mySavedLodFactor = render->mySettings.myGlobalLodFudgeValue;
		render->mySettings.myGlobalLodFudgeValue = 3.0f;
	}
	myFrameBuffer.assign(size_t(myWidth) * size_t(myHeight) * 3, u8(0));
	QC_LOG("Starting video recording to %s", name.GetText());
	return true;
}

void TV3D_AVIRecorder::Stop()
{
	if (!myRecordingFlag)
		return;
	if (myAviWriter)
	{
		if (!myAviWriter->Close())
			QC_ERROR("Video recording: %s not finished", GetFileName());
		myAviWriter.reset();
		myAviWriterStream = -1;
	}
	if (myAviFile)
	{
		if (!myAviFile->Close())
			QC_ERROR("Video recording: %s not finished", GetFileName());
		myAviFile.reset();
	}
	myRecordingFlag = false;
	PL3D_World::ourVideoRecordingFlag = false;
	if (QR_Render* render = QR_Render::ourRenderer)
		render->mySettings.myGlobalLodFudgeValue = mySavedLodFactor;
	locSetFixedFrameTime(-1.0f);
	locRecorderMessage("Stopping video recording");
	std::vector<u8>().swap(myFrameBuffer);
}

bool TV3D_AVIRecorder::RecordInternal()
{
	if (!myRecordingFlag)
		return false;
	QR_Render* render = QR_Render::ourRenderer;
	// The picture buffer holds the size the recording started with.
	if (render && (render->mySettings.myWidth != myWidth || render->mySettings.myHeight != myHeight))
	{
		locRecorderMessage("The picture size changed: video recording stopped");
		Stop();
		return false;
	}
	if (!render || !render->CaptureFrame(myFrameBuffer.data()))
	{
		locRecorderMessage("Failed to dump screen data");
		QC_ERROR("TECH: Failed to dump screen data");
		return false;
	}
	if (myToTgaFlag)
	{
		// The capture's rows (bottom first, B, G, R) into the image's (top
		// first, R, G, B).
		QC_Image* image = QC_Image::Create(24, myWidth, myHeight);
		if (image)
		{
			const size_t row = size_t(myWidth) * 3;
			for (s32 y = 0; y < myHeight; ++y)
			{
				const u8* from = myFrameBuffer.data() + size_t(myHeight - 1 - y) * row;
				u8* to = image->myData + size_t(y) * row;
				for (s32 x = 0; x < myWidth; ++x)
				{
					to[x * 3] = from[x * 3 + 2];
					to[x * 3 + 1] = from[x * 3 + 1];
					to[x * 3 + 2] = from[x * 3];
				}
			}
		}
		QC_Str<char> name;
		GetFrameFileName(myFrameCount, name);
		// A picture that cannot be saved uses up its number.
		if (!image || !QC_ImageFactory::Save(QC_ImageFactory::GetInstance(), name.GetText(), image, 24))
			QC_ERROR("Video recording: frame %d not written to %s", myFrameCount, name.GetText());
		QC_Image::Delete(image);
		++myFrameCount;
		return true;
	}
	if ((myAviWriter && !myAviWriter->WriteFrame(myFrameBuffer.data(), u32(myFrameBuffer.size()), myAviWriterStream))
		|| (myAviFile && !myAviFile->WriteVideoFrame(myFrameBuffer.data(), myFrameCount)))
	{
		locRecorderMessage("Failed to write video frame: video recording stopped");
		Stop();
		return false;
	}
	++myFrameCount;
	return true;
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
		console->AddCommand("AudioRecordingStop", &locRecordingStop<TV3D_AudioRecorder, &TV3D_CinematicCamera::myAudioRecorder>);
		console->AddCommand("AudioSetAmbienceLevel", &locAudioSetAmbienceLevel);
	}
}

TV3D_AudioRecorder::~TV3D_AudioRecorder()
{
	if (QR_Console* console = QR_Console::ourConsole)
		for (const char* name : locAudioNames)
			console->Remove(name);
	// A recording still running ends with its recorder.
	if (myRecordingFlag || myCapture)
		Stop();
}

bool TV3D_AudioRecorder::Start(const char* aFileName)
{
	Stop();
	QC_Str<char> base;
	if (!locBaseName(aFileName, base))
		return false;
	QC_Str<char> name;
	locTakeName(base.GetText(), "%s_%04d.wav", false, name);
	// The mixer's format: the tap reads it.
	myCapture = new AudioCapture(*this);
	const u16 channels = u16(myCapture->GetChannels());
	const u32 rate = myCapture->GetSampleRate();
	// The mixer's samples are 16 bits whatever it declares.
	const u16 bits = u16(myCapture->GetBitsPerSample());
	const u16 blockAlign = u16(bits * channels / 8);
	const QC_WaveFormat format = {1, channels, rate, rate * blockAlign, blockAlign, bits};
	myWave = std::make_unique<QC_WaveSaver>();
	if (!myWave->Open(format, name.GetText()))
	{
		myWave.reset();
		delete myCapture;
		myCapture = nullptr;
		locRecorderMessage("Failed creating wave saver file");
		return false;
	}
	locRecorderMessage("Successfully created audio file");
	myWaveName = name.GetText();
	{
		QT_MutexLock lock(myLock);
		(void)mySamples.Init(rate * channels, rate * channels);
	}
	if (PL3D_World* world = PL3D_World::ourInstance)
		world->SetRenderSwitches(false);
	myRecordingFlag = true;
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
	if (PL3D_World* world = PL3D_World::ourInstance)
		world->SetRenderSwitches(true);
}

void TV3D_AudioRecorder::AppendSamples(const s16* aSamples, u32 aCount)
{
	QT_MutexLock lock(myLock);
	for (u32 i = 0; i < aCount; ++i)
		(void)mySamples.Add(aSamples[i]);
}

bool TV3D_AudioRecorder::FlushCapturedAudio()
{
	if (!myRecordingFlag)
		return true;
	QC_GrowingArray<s16> samples;
	{
		QT_MutexLock lock(myLock);
		const u32 step = mySamples.GetGrowStep() > 0 ? u32(mySamples.GetGrowStep()) : 4096u;
		samples.Swap(mySamples);
		(void)mySamples.Init(step, step);
	}
	if (samples.Count() > 0 && (!myWave || !myWave->Write(samples.GetData(), u32(samples.Count()) * 2)))
	{
		// A disk that refuses the samples, or a file past the 32-bit sizes
		// of the format (the saver closed it whole): the recording ends.
		QC_ERROR("Audio recording: samples not written to %s, recording stopped", GetWaveFileName());
		Stop();
	}
	return true;
}
