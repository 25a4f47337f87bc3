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

	// "VideoRecordingStart" / "AudioRecordingStart" (file name) and the
	// stop commands, on the camera's recorder; true without a camera.
	template <typename Recorder, Recorder TV3D_CinematicCamera::*aMember>
	bool locRecordingStart(char* anArguments)
	{
		TV3D_CinematicCamera* camera = locRecorderCamera();
		if (!camera)
			return true;
		return anArguments && anArguments[0] && (camera->*aMember).Start(anArguments);
	}

	template <typename Recorder, Recorder TV3D_CinematicCamera::*aMember>
	bool locRecordingStop(char* /*anArguments*/)
	{
		if (TV3D_CinematicCamera* camera = locRecorderCamera())
			(camera->*aMember).Stop();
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
		console->AddCommand("VideoRecordingStart", &locRecordingStart<TV3D_AVIRecorder, &TV3D_CinematicCamera::myVideoRecorder>, true);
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
	myFrameCount = 0;
	myAviFlag = !myToTgaFlag;
	if (myAviFlag && !PrivOpenAvi())
		return false;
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
	if (myAviFlag)
		PrivFinishAvi();
	myRecordingFlag = false;
	if (QI_Time* time = QI_Time::GetInstance())
	{
		time->myMinFrameTime = -1.0f;
		time->myMaxFrameTime = -1.0f;
	}
	locRecorderMessage("Stopping video recording");
	std::vector<u8>().swap(myFrameBuffer);
}

void TV3D_AVIRecorder::RecordInternal()
{
	if (!myRecordingFlag || mySkipFlag)
		return;
	if (myAviFlag)
	{
		PrivWriteAviFrame();
		return;
	}
	QC_Str<char> name;
	GetFrameFileName(myFrameCount, name);
	QR_Render* render = QR_Render::ourRenderer;
	if (render && !render->SaveScreenshot(name.GetText(), false, true))
		QC_ERROR("Video recording: frame %d not written to %s", myFrameCount, name.GetText());
	++myFrameCount;
}

// The AVI file: RIFF chunks (four-character code, 32-bit little-endian size,
// data padded to an even size), one video stream of uncompressed frames.
//
//   offset  size  field
//   0       4     "RIFF", then the file size - 8, then "AVI "
//   12      12    "LIST", 192, "hdrl"
//   24      8     "avih", 56: microseconds per frame, max bytes per second,
//                 padding 0, flags 0x10 (has an index), total frames,
//                 initial frames 0, streams 1, suggested buffer size,
//                 width, height, 4 reserved words
//   88      12    "LIST", 116, "strl"
//   100     8     "strh", 56: "vids", "DIB ", flags 0, priority and
//                 language 0, initial frames 0, scale 1, rate fps, start 0,
//                 length (frames), suggested buffer size, quality -1,
//                 sample size 0, frame rectangle 0, 0, width, height (16 bits)
//   164     8     "strf", 40: the bitmap header: size 40, width, height
//                 (positive: the bottom row first), planes 1, 24 bits,
//                 compression 0, image size, 0, 0, 0, 0
//   212     12    "LIST", movi size, "movi"
//   224     ...   per frame "00db", the frame's size, its rows bottom first,
//                 B, G, R bytes, each row padded to 4 bytes
//   ...           "idx1", 16 per frame: "00db", 0x10 (key frame), the
//                 chunk's offset from the "movi" code, its size
namespace
{
	constexpr u32 locAviHeaderSize = 224;

	void locAviPut32(std::vector<u8>& aBytes, u32 aValue)
	{
		for (s32 i = 0; i < 4; ++i)
			aBytes.push_back(u8(aValue >> (8 * i)));
	}

	void locAviPut16(std::vector<u8>& aBytes, u16 aValue)
	{
		aBytes.push_back(u8(aValue));
		aBytes.push_back(u8(aValue >> 8));
	}

	void locAviPutCode(std::vector<u8>& aBytes, const char (&aCode)[5])
	{
		for (s32 i = 0; i < 4; ++i)
			aBytes.push_back(u8(aCode[i]));
	}

	u32 locAviRowBytes(s32 aWidth)
	{
		return (u32(aWidth) * 3 + 3) & ~3u;
	}

	std::vector<u8> locAviHeader(s32 aWidth, s32 aHeight, s32 aFps, u32 aFrames, u32 aMoviSize, u32 aFileSize)
	{
		const u32 frameSize = locAviRowBytes(aWidth) * u32(aHeight);
		std::vector<u8> h;
		locAviPutCode(h, "RIFF");
		locAviPut32(h, aFileSize - 8);
		locAviPutCode(h, "AVI ");
		locAviPutCode(h, "LIST");
		locAviPut32(h, 192);
		locAviPutCode(h, "hdrl");
		locAviPutCode(h, "avih");
		locAviPut32(h, 56);
		locAviPut32(h, u32(1000000 / aFps));
		locAviPut32(h, frameSize * u32(aFps));
		locAviPut32(h, 0);
		locAviPut32(h, 0x10);
		locAviPut32(h, aFrames);
		locAviPut32(h, 0);
		locAviPut32(h, 1);
		locAviPut32(h, frameSize + 8);
		locAviPut32(h, u32(aWidth));
		locAviPut32(h, u32(aHeight));
		for (s32 i = 0; i < 4; ++i)
			locAviPut32(h, 0);
		locAviPutCode(h, "LIST");
		locAviPut32(h, 116);
		locAviPutCode(h, "strl");
		locAviPutCode(h, "strh");
		locAviPut32(h, 56);
		locAviPutCode(h, "vids");
		locAviPutCode(h, "DIB ");
		locAviPut32(h, 0);
		locAviPut16(h, 0);
		locAviPut16(h, 0);
		locAviPut32(h, 0);
		locAviPut32(h, 1);
		locAviPut32(h, u32(aFps));
		locAviPut32(h, 0);
		locAviPut32(h, aFrames);
		locAviPut32(h, frameSize + 8);
		locAviPut32(h, 0xFFFFFFFFu);
		locAviPut32(h, 0);
		locAviPut16(h, 0);
		locAviPut16(h, 0);
		locAviPut16(h, u16(aWidth));
		locAviPut16(h, u16(aHeight));
		locAviPutCode(h, "strf");
		locAviPut32(h, 40);
		locAviPut32(h, 40);
		locAviPut32(h, u32(aWidth));
		locAviPut32(h, u32(aHeight));
		locAviPut16(h, 1);
		locAviPut16(h, 24);
		locAviPut32(h, 0);
		locAviPut32(h, frameSize);
		for (s32 i = 0; i < 4; ++i)
			locAviPut32(h, 0);
		locAviPutCode(h, "LIST");
		locAviPut32(h, aMoviSize);
		locAviPutCode(h, "movi");
		return h;
	}
}

bool TV3D_AVIRecorder::PrivOpenAvi()
{
	QR_Render* render = QR_Render::ourRenderer;
	myAviWidth = render ? render->mySettings.myWidth : 0;
	myAviHeight = render ? render->mySettings.myHeight : 0;
	if (myAviWidth <= 0 || myAviHeight <= 0 || myAviWidth > 16384 || myAviHeight > 16384)
	{
		QC_ERROR("Video recording: no picture to record (%d x %d)", myAviWidth, myAviHeight);
		return false;
	}
	QC_Str<char> name;
	name.Format("%s.avi", myBaseName.GetText());
	for (s32 index = 0; !myOverwriteFilesFlag && QF_File::GetFileInfo(name.GetText()) && index < 10000; ++index)
		name.Format("%s_%04d.avi", myBaseName.GetText(), index);
	(void)QF_File::CreateFolderOf(name.GetText());
	myAviFile = std::fopen(name.GetText(), "wb");
	if (!myAviFile)
	{
		QC_ERROR("Video recording: %s cannot be written", name.GetText());
		return false;
	}
	myAviName = name.GetText();
	myAviChunkSizes.clear();
	const std::vector<u8> header = locAviHeader(myAviWidth, myAviHeight, myFps > 0 ? myFps : 30, 0, 4, locAviHeaderSize);
	if (std::fwrite(header.data(), 1, header.size(), myAviFile) != header.size())
		QC_ERROR("Video recording: %s not written", name.GetText());
	return true;
}

void TV3D_AVIRecorder::PrivWriteAviFrame()
{
	QR_Render* render = QR_Render::ourRenderer;
	if (!myAviFile || !render)
		return;
	const u32 rowBytes = u32(myAviWidth) * 3;
	const u32 paddedRow = locAviRowBytes(myAviWidth);
	myFrameBuffer.resize(size_t(rowBytes) * size_t(myAviHeight));
	if (!render->CaptureFrame(myFrameBuffer.data()))
	{
		QC_ERROR("Video recording: frame %d not captured", myFrameCount);
		return;
	}
	const u32 frameSize = paddedRow * u32(myAviHeight);
	// RIFF sizes are 32 bits: a recording stops growing below 4 GiB.
	const u64 written = u64(locAviHeaderSize) + u64(myAviChunkSizes.size() + 1) * (u64(frameSize) + 8 + 16) + 8;
	if (written >= 0xFFFFFFFFull)
	{
		QC_ERROR("Video recording: %s is full, frame %d left out", GetAviFileName(), myFrameCount);
		return;
	}
	std::vector<u8> chunk;
	chunk.reserve(frameSize + 8);
	locAviPutCode(chunk, "00db");
	locAviPut32(chunk, frameSize);
	for (s32 row = 0; row < myAviHeight; ++row)
	{
		const u8* start = myFrameBuffer.data() + size_t(row) * rowBytes;
		chunk.insert(chunk.end(), start, start + rowBytes);
		chunk.insert(chunk.end(), paddedRow - rowBytes, u8(0));
	}
	if (std::fwrite(chunk.data(), 1, chunk.size(), myAviFile) != chunk.size())
	{
		QC_ERROR("Video recording: frame %d not written to %s", myFrameCount, GetAviFileName());
		return;
	}
	myAviChunkSizes.push_back(frameSize);
	++myFrameCount;
}

void TV3D_AVIRecorder::PrivFinishAvi()
{
	if (!myAviFile)
		return;
	std::vector<u8> index;
	locAviPutCode(index, "idx1");
	locAviPut32(index, u32(myAviChunkSizes.size() * 16));
	u32 offset = 4;
	u32 moviSize = 4;
	for (u32 size : myAviChunkSizes)
	{
		locAviPutCode(index, "00db");
		locAviPut32(index, 0x10);
		locAviPut32(index, offset);
		locAviPut32(index, size);
		offset += size + 8;
		moviSize += size + 8;
	}
	bool okFlag = std::fwrite(index.data(), 1, index.size(), myAviFile) == index.size();
	const u32 fileSize = locAviHeaderSize + (moviSize - 4) + u32(index.size());
	const std::vector<u8> header =
		locAviHeader(myAviWidth, myAviHeight, myFps > 0 ? myFps : 30, u32(myAviChunkSizes.size()), moviSize, fileSize);
	okFlag = okFlag && std::fseek(myAviFile, 0, SEEK_SET) == 0 && std::fwrite(header.data(), 1, header.size(), myAviFile) == header.size();
	okFlag = std::fclose(myAviFile) == 0 && okFlag;
	myAviFile = nullptr;
	if (!okFlag)
		QC_ERROR("Video recording: %s not finished", GetAviFileName());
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
		console->AddCommand("AudioRecordingStart", &locRecordingStart<TV3D_AudioRecorder, &TV3D_CinematicCamera::myAudioRecorder>, true);
		console->AddCommand("AudioRecordingStop", &locRecordingStop<TV3D_AudioRecorder, &TV3D_CinematicCamera::myAudioRecorder>);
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
