#include "TV3D_VideoRecorder.h"

#include "QG_AviRecorder.h"
#include "QR_Render.h"
#include "QS2_Engine.h"
#include "QS2_PostmixProcess.h"
#include "QR_Texture.h"

#include "QC_Debug.h"
#include "QI_Time.h"

#include <cmath>
#include <cstdio>
#include <cstring>

// The recorder's own tap on the final mix: each tap writes to its recorder.
class TV3D_VideoRecorder::AudioCapture : public QS2_PostmixProcess
{
public:
	explicit AudioCapture(TV3D_VideoRecorder& aRecorder) : myRecorder(aRecorder) {}
	void OnPostmix(s16* aSamples, u32 aFrameCount) override { myRecorder.AppendSound(aSamples, aFrameCount); }

private:
	TV3D_VideoRecorder& myRecorder;
};

void (*TV3D_VideoRecorder::ourMessageHandler)(const char* aText) = nullptr;

namespace
{
	constexpr f32 MIN_FRAME_RATE = 1.0f;
	constexpr f32 MAX_FRAME_RATE = 120.0f;
	constexpr s32 MIN_SIZE = 64;
	// The render targets' and staging textures' format: the back buffer's
	// (32 bits: red, green, blue, alpha bytes).
	constexpr s32 BACK_BUFFER_FORMAT = 10000;

	// A texture of the chain, made at its size (null when it cannot be, or
	// when a texture of its name lives on at another size).
	QR_Texture* locChainTexture(const char* aFormat, s32 anIndex, s32 aWidth, s32 aHeight, u32 aFlags)
	{
		char name[64];
		std::snprintf(name, sizeof(name), aFormat, anIndex);
		QR_TexturePicture picture;
		picture.myWidth = aWidth;
		picture.myHeight = aHeight;
		picture.myParameter = BACK_BUFFER_FORMAT;
		QR_Texture* texture = QR_Texture::GetTexture(name, nullptr, QR_ALPHA_OPAQUE, aFlags | QR_TEXTURE_EXACT_SIZE, &picture, -1);
		if (texture && (texture->myWidth != aWidth || texture->myHeight != aHeight))
		{
			texture->Release();
			texture = nullptr;
		}
		return texture;
	}

	// aRate as a fraction: whole rates over 1, the NTSC rates (29.97 and
	// the like) over 1001, the rest in thousandths.
	void locRationalRate(f32 aRate, s32& aNumeratorOut, s32& aDenominatorOut)
	{
		const f64 rate = f64(aRate);
		if (std::fabs(rate - std::round(rate)) < 1e-4)
		{
			aNumeratorOut = s32(std::round(rate));
			aDenominatorOut = 1;
			return;
		}
		const f64 ntsc = rate * 1001.0 / 1000.0;
		if (std::fabs(ntsc - std::round(ntsc)) < 2e-3)
		{
			aNumeratorOut = s32(std::round(ntsc)) * 1000;
			aDenominatorOut = 1001;
			return;
		}
		aNumeratorOut = s32(std::round(rate * 1000.0));
		aDenominatorOut = 1000;
	}
}

TV3D_VideoRecorder::TV3D_VideoRecorder()
	: myRecordingFlag(false)
	, myStartTime(0.0)
	, myNextFrame(0)
	, myRateNumerator(0)
	, myRateDenominator(1)
	, myAudioSamplesUsed(0)
	, mySoundFramesTaken(0)
	, myCardFlag(false)
{
	mySettings.myFrameRate = 0.0f;
}

TV3D_VideoRecorder::~TV3D_VideoRecorder()
{
	// The derived recorder stopped its recording; a tap may still be here
	// after a failed start.
	PrivRelease();
}

void TV3D_VideoRecorder::ShowMessage(const char* aText)
{
	QC_LOG("Video recorder: %s", aText);
	if (ourMessageHandler)
		ourMessageHandler(aText);
}

bool TV3D_VideoRecorder::Start(const Settings& aSettings)
{
	Stop();
	if (!aSettings.myRecordAudioFlag && !aSettings.myRecordVideoFlag)
		return false;
	const f32 rate = aSettings.myFrameRate;
	if (aSettings.myWidth < MIN_SIZE || aSettings.myHeight < MIN_SIZE || !std::isfinite(rate) || rate < MIN_FRAME_RATE || rate > MAX_FRAME_RATE)
	{
		ShowMessage("Invalid resolution or frame rate");
		return false;
	}
	if (aSettings.myChannels != -1 || aSettings.mySampleRate != -1 || aSettings.myBitsPerSample != -1)
	{
		ShowMessage("Audio parameters may not be set by the user");
		return false;
	}
	myAudioSamplesUsed = 0;
	myAudioCapture = std::make_unique<AudioCapture>(*this);
	mySettings = aSettings;
	locRationalRate(rate, myRateNumerator, myRateDenominator);
	if (mySettings.myRecordAudioFlag)
	{
		mySettings.mySampleRate = s32(myAudioCapture->GetSampleRate());
		mySettings.myBitsPerSample = s32(myAudioCapture->GetBitsPerSample());
		mySettings.myChannels = s32(myAudioCapture->GetChannels());
		QT_MutexLock lock(myLock);
		myAudioBuffer.assign(size_t(mySettings.myChannels) * size_t(mySettings.mySampleRate), 0);
	}
	else
	{
		mySettings.mySampleRate = 0;
		mySettings.myBitsPerSample = 0;
		mySettings.myChannels = 0;
	}
	if (mySettings.myRecordVideoFlag)
	{
		mySettings.myLatencyFrames = mySettings.myLatencyFrames < 1 ? 1 : mySettings.myLatencyFrames > 9 ? 9 : mySettings.myLatencyFrames;
		QR_Render* render = QR_Render::ourRenderer;
		const s32 backWidth = render ? render->mySettings.myWidth : 0;
		const s32 backHeight = render ? render->mySettings.myHeight : 0;
		mySettings.myWidth = (mySettings.myWidth < backWidth ? mySettings.myWidth : backWidth) / 16 * 16;
		mySettings.myHeight = (mySettings.myHeight < backHeight ? mySettings.myHeight : backHeight) / 16 * 16;
		// A back buffer under the smallest size leaves nothing to record.
		if (mySettings.myWidth < MIN_SIZE || mySettings.myHeight < MIN_SIZE)
		{
			PrivRelease();
			ShowMessage("Invalid resolution or frame rate");
			return false;
		}
		myScaled.assign(size_t(mySettings.myWidth) * size_t(mySettings.myHeight) * 3, 0);
		// A renderer with a device (one that answers its Direct3D version)
		// scales on the card; one without reads the back buffer whole.
		myCardFlag = render && render->GetD3DVersion() != 0;
		if (myCardFlag && !PrivCreateChain(backWidth, backHeight))
		{
			PrivRelease();
			return false;
		}
	}
	else
	{
		mySettings.myWidth = 0;
		mySettings.myHeight = 0;
		mySettings.myLatencyFrames = 0;
	}
	if (!OpenFile(mySettings))
	{
		PrivRelease();
		return false;
	}
	// The flag before the tap goes on the mix (and Stop takes the tap off
	// before clearing it): the mixer's thread reads it with no writer.
	myRecordingFlag = true;
	if (mySettings.myRecordAudioFlag)
		myAudioCapture->Start();
	myStartTime = QI_Time::ourRealCurrentTime.load();
	myNextFrame = 0;
	mySoundFramesTaken = 0;
	ShowMessage("Recording video");
	return true;
}

void TV3D_VideoRecorder::PrivRelease()
{
	// Detaching waits out a block being handed to the tap; only then may
	// it go.
	if (myAudioCapture)
		myAudioCapture->Stop();
	myAudioCapture.reset();
	QT_MutexLock lock(myLock);
	myAudioBuffer.clear();
	myAudioSamplesUsed = 0;
	std::vector<u8>().swap(myBackBuffer);
	std::vector<u8>().swap(myScaled);
	myFrameQueue.clear();
	for (QR_Texture* texture : myStagingTextures)
		texture->Release();
	myStagingTextures.clear();
	for (QR_Texture* texture : myScaleTargets)
		texture->Release();
	myScaleTargets.clear();
	myScaleSizes.clear();
	myCardFlag = false;
}

std::vector<TV3D_VideoRecorder::Size> TV3D_VideoRecorder::ScaleChain(Size aBackBuffer, Size aRecording)
{
	Size level = aRecording;
	while (level.myWidth * 2 < aBackBuffer.myWidth)
		level.myWidth *= 2;
	while (level.myHeight * 2 < aBackBuffer.myHeight)
		level.myHeight *= 2;
	std::vector<Size> chain;
	while (!(level == aRecording))
	{
		chain.push_back(level);
		if (level.myWidth > aRecording.myWidth)
			level.myWidth /= 2;
		if (level.myHeight > aRecording.myHeight)
			level.myHeight /= 2;
	}
	chain.push_back(aRecording);
	return chain;
}

bool TV3D_VideoRecorder::PrivCreateChain(s32 aBackWidth, s32 aBackHeight)
{
	const s32 width = mySettings.myWidth;
	const s32 height = mySettings.myHeight;
	for (s32 i = 0; i < mySettings.myLatencyFrames; ++i)
	{
		QR_Texture* staging = locChainTexture("tv3d_videorecorder_staging%i", i, width, height, QR_TEXTURE_COPY_TARGET);
		if (!staging)
		{
			ShowMessage("Could not create staging texture");
			return false;
		}
		myStagingTextures.push_back(staging);
	}
	myScaleSizes = ScaleChain({aBackWidth, aBackHeight}, {width, height});
	for (size_t i = 0; i < myScaleSizes.size(); ++i)
	{
		QR_Texture* target = locChainTexture("tv3d_videorecorder_scale%i", s32(i), myScaleSizes[i].myWidth,
			myScaleSizes[i].myHeight, QR_TEXTURE_RENDER_TARGET);
		if (!target)
		{
			ShowMessage("Could not create downscaling texture");
			return false;
		}
		myScaleTargets.push_back(target);
	}
	return true;
}

void TV3D_VideoRecorder::Stop()
{
	if (!myRecordingFlag)
		return;
	PrivFlushCard();
	PrivRelease();
	CloseFile();
	myRecordingFlag = false;
	ShowMessage("Finished recording video");
}

void TV3D_VideoRecorder::AppendSound(const s16* aFrames, u32 aFrameCount)
{
	QT_MutexLock lock(myLock);
	if (!myRecordingFlag || myAudioBuffer.empty())
		return;
	const u32 channels = u32(mySettings.myChannels);
	u32 count = aFrameCount * channels;
	// The buffer holds a second of sound; a frame that takes longer (the
	// match's first frames, a loading stall) makes it grow, so that the
	// recording keeps every sample of the mix, up to ourMaxBufferedSeconds.
	// Only beyond that is sound left out.
	if (count > u32(myAudioBuffer.size()) - myAudioSamplesUsed)
	{
		const size_t most = size_t(channels) * size_t(mySettings.mySampleRate) * size_t(ourMaxBufferedSeconds);
		size_t size = myAudioBuffer.size();
		while (size < most && size - myAudioSamplesUsed < count)
			size = size * 2 < most ? size * 2 : most;
		if (size > myAudioBuffer.size())
			myAudioBuffer.resize(size, 0);
	}
	const u32 room = u32(myAudioBuffer.size()) - myAudioSamplesUsed;
	if (count > room)
	{
		QC_LOG("Audio capture buffer overflow");
		count = room / channels * channels;
	}
	std::copy(aFrames, aFrames + count, myAudioBuffer.begin() + myAudioSamplesUsed);
	myAudioSamplesUsed += count;
}

void TV3D_VideoRecorder::ReduceByAreaAverage(const u8* aSource, s32 aSourceWidth, s32 aSourceHeight, u8* anOut,
	s32 aWidth, s32 aHeight)
{
	const s32 width = aWidth;
	const s32 height = aHeight;
	for (s32 y = 0; y < height; ++y)
	{
		const s32 y0 = s32(s64(y) * aSourceHeight / height);
		s32 y1 = s32(s64(y + 1) * aSourceHeight / height);
		y1 = y1 > y0 ? y1 : y0 + 1;
		for (s32 x = 0; x < width; ++x)
		{
			const s32 x0 = s32(s64(x) * aSourceWidth / width);
			s32 x1 = s32(s64(x + 1) * aSourceWidth / width);
			x1 = x1 > x0 ? x1 : x0 + 1;
			u32 sum[3] = {};
			for (s32 sy = y0; sy < y1; ++sy)
			{
				const u8* row = aSource + (size_t(sy) * size_t(aSourceWidth) + size_t(x0)) * 3;
				for (s32 sx = x0; sx < x1; ++sx, row += 3)
				{
					sum[0] += row[0];
					sum[1] += row[1];
					sum[2] += row[2];
				}
			}
			const u32 count = u32((y1 - y0) * (x1 - x0));
			u8* out = anOut + (size_t(y) * size_t(width) + size_t(x)) * 3;
			for (s32 c = 0; c < 3; ++c)
				out[c] = u8((sum[c] + count / 2) / count);
		}
	}
}

void TV3D_VideoRecorder::CaptureFrame()
{
	if (!myRecordingFlag)
		return;
	// The sound mixed up to this frame first: the picture then follows the
	// sound clock to its present, and both tracks end together.
	if (mySettings.myRecordAudioFlag)
	{
		bool okFlag = true;
		{
			QT_MutexLock lock(myLock);
			if (myAudioSamplesUsed > 0)
			{
				const u32 frames = myAudioSamplesUsed / u32(mySettings.myChannels);
				okFlag = WriteAudioSamples(myAudioBuffer.data(), frames);
				mySoundFramesTaken += frames;
				myAudioSamplesUsed = 0;
			}
		}
		// A program without a sound engine mixes nothing: its sound track
		// is silence as long as the frame clock has run, which the picture
		// then follows.
		if (okFlag && !QS2_Engine::ourEngine)
		{
			const s64 due = s64((QI_Time::ourRealCurrentTime.load() - myStartTime) * f64(mySettings.mySampleRate));
			std::vector<s16> silence;
			while (okFlag && mySoundFramesTaken < due)
			{
				const u32 frames = u32(due - mySoundFramesTaken < 4096 ? due - mySoundFramesTaken : 4096);
				silence.assign(size_t(frames) * size_t(mySettings.myChannels), 0);
				okFlag = WriteAudioSamples(silence.data(), frames);
				mySoundFramesTaken += frames;
			}
		}
		if (!okFlag)
		{
			ShowMessage("Failed to write audio samples");
			Stop();
			return;
		}
	}
	if (!mySettings.myRecordVideoFlag)
		return;
	QR_Render* render = QR_Render::ourRenderer;
	const s32 backWidth = render ? render->mySettings.myWidth : 0;
	const s32 backHeight = render ? render->mySettings.myHeight : 0;
	if (backWidth < mySettings.myWidth || backHeight < mySettings.myHeight)
	{
		ShowMessage("The picture became smaller than the recording");
		Stop();
		return;
	}
	const FrameRecord record = {myNextFrame, s32((QI_Time::ourRealCurrentTime.load() - myStartTime) * 1000.0), myNextFrame == 0,
		mySoundFramesTaken};
	if (myCardFlag)
	{
		++myNextFrame;
		PrivCaptureOnTheCard(record);
		return;
	}
	myBackBuffer.resize(size_t(backWidth) * size_t(backHeight) * 3);
	if (!render->CaptureFrame(myBackBuffer.data()))
		return;
	ReduceByAreaAverage(myBackBuffer.data(), backWidth, backHeight, myScaled.data(), mySettings.myWidth, mySettings.myHeight);
	++myNextFrame;
	if (!WriteVideoFrame(record, myScaled.data()))
	{
		ShowMessage("Failed to write video frame");
		Stop();
	}
}

void TV3D_VideoRecorder::PrivCaptureOnTheCard(const FrameRecord& aRecord)
{
	QR_Render* render = QR_Render::ourRenderer;
	myFrameQueue.push_front(aRecord);
	// 1. The oldest picture has waited in the last staging texture for as
	// many frames as there are staging textures: read it back.
	if (myFrameQueue.size() > myStagingTextures.size() + 1)
	{
		const bool writtenFlag = PrivWriteStaged(myStagingTextures.back(), myFrameQueue.back());
		myFrameQueue.pop_back();
		if (!writtenFlag)
		{
			myFrameQueue.clear();
			ShowMessage("Failed to write video frame");
			Stop();
			return;
		}
	}
	// 2. The last frame's picture, at the recording size in the chain's
	// last target, goes into the staging texture just read, now the newest.
	bool copiedFlag = true;
	if (myFrameQueue.size() > 1)
	{
		myStagingTextures.push_front(myStagingTextures.back());
		myStagingTextures.pop_back();
		copiedFlag = render->CopyRenderTargetToTexture(myScaleTargets.back(), myStagingTextures.front());
	}
	// 3. This frame's picture down the chain.
	copiedFlag = copiedFlag && render->BackbufferToTexture(myScaleTargets.front(), nullptr, nullptr);
	for (size_t i = 1; copiedFlag && i < myScaleTargets.size(); ++i)
		copiedFlag = render->TextureToTexture(myScaleTargets[i - 1], myScaleTargets[i], nullptr);
	if (!copiedFlag)
	{
		myFrameQueue.clear();
		ShowMessage("Could not scale the picture down");
		Stop();
	}
}

bool TV3D_VideoRecorder::PrivWriteStaged(QR_Texture* aStaging, const FrameRecord& aRecord)
{
	QR_Render* render = QR_Render::ourRenderer;
	s32 pitch = 0;
	void* pointer = nullptr;
	if (!render || !render->LockTextureForRead(aStaging, &pitch, &pointer) || !pointer)
		return false;
	const s32 width = mySettings.myWidth;
	const s32 height = mySettings.myHeight;
	if (pitch < width * 4)
	{
		render->UnlockTextureForRead(aStaging);
		return false;
	}
	// The texture's rows run from the picture's top, red, green, blue,
	// alpha; the file's from its bottom, blue, green, red. Padded rows are
	// read by their pitch.
	const u8* texels = static_cast<const u8*>(pointer);
	for (s32 y = 0; y < height; ++y)
	{
		const u8* in = texels + size_t(height - 1 - y) * size_t(pitch);
		u8* out = myScaled.data() + size_t(y) * size_t(width) * 3;
		for (s32 x = 0; x < width; ++x, in += 4, out += 3)
		{
			out[0] = in[2];
			out[1] = in[1];
			out[2] = in[0];
		}
	}
	render->UnlockTextureForRead(aStaging);
	return WriteVideoFrame(aRecord, myScaled.data());
}

void TV3D_VideoRecorder::PrivFlushCard()
{
	// Record k (from 1) waits in staging texture k - 1, the newest (0) in
	// the chain's last target: oldest first into the file, so that the
	// picture ends with the sound. A failure leaves the rest out.
	QR_Render* render = QR_Render::ourRenderer;
	while (myCardFlag && render && !myFrameQueue.empty())
	{
		QR_Texture* source = nullptr;
		if (myFrameQueue.size() >= 2)
			source = myStagingTextures[myFrameQueue.size() - 2];
		else if (render->CopyRenderTargetToTexture(myScaleTargets.back(), myStagingTextures.front()))
			source = myStagingTextures.front();
		if (!source || !PrivWriteStaged(source, myFrameQueue.back()))
		{
			ShowMessage("Failed to write video frame");
			break;
		}
		myFrameQueue.pop_back();
	}
	myFrameQueue.clear();
}

// ---------------------------------------------------------------------------

TV3D_AVIRecorder2::TV3D_AVIRecorder2() : myInputOptions{}, myUsedOptions{}, myFramesWritten(0), myAudioSamplesWritten(0)
{
}

TV3D_AVIRecorder2::~TV3D_AVIRecorder2()
{
	Stop();
}

bool TV3D_AVIRecorder2::OpenFile(const Settings& aSettings)
{
	QG_AviRecorderSettings file;
	file.myFileName = aSettings.myFileName;
	// Stored options name the codec when they name one this program has;
	// the pointer fields of a stored record mean nothing here.
	file.myCodec = aSettings.myCodec;
	const std::string stored(myInputOptions.myHandler, 4);
	if (stored == "XVID" || stored == "FFV1" || stored == "DIB ")
		file.myCodec = stored;
	else if (myInputOptions.myHandler[0] || myInputOptions.myHandler[1] || myInputOptions.myHandler[2] || myInputOptions.myHandler[3])
		QC_LOG("Video recorder: the stored compressor is not known here, %s is used", file.myCodec.c_str());
	file.myWidth = aSettings.myWidth;
	file.myHeight = aSettings.myHeight;
	file.myRateNumerator = GetRateNumerator();
	file.myRateDenominator = GetRateDenominator();
	file.myVideoFlag = aSettings.myRecordVideoFlag;
	file.mySoundFlag = aSettings.myRecordAudioFlag;
	file.mySampleRate = aSettings.mySampleRate;
	file.myChannels = aSettings.myChannels;
	myFile = std::make_unique<QG_AviRecorder>();
	std::string error;
	if (!myFile->Open(file, error))
	{
		myFile.reset();
		const std::string text = "AVI Engine failed to initialize. Check filename. " + error;
		ShowMessage(text.c_str());
		return false;
	}
	if (aSettings.myRecordAudioFlag)
		QC_LOG("Recording audio at %i bits/sample, %i samples/s, %i channels", aSettings.myBitsPerSample, aSettings.mySampleRate, aSettings.myChannels);
	myUsedOptions = CompressorOptions{};
	std::memcpy(myUsedOptions.myType, "vids", 4);
	std::memcpy(myUsedOptions.myHandler, file.myCodec.c_str(), 4);
	myUsedOptions.myFlags = OPTIONS_VALID;
	myFramesWritten = 0;
	myAudioSamplesWritten = 0;
	return true;
}

void TV3D_AVIRecorder2::CloseFile()
{
	if (myFile && !myFile->Close())
		ShowMessage("The recording's file was not finished");
	myFile.reset();
}

bool TV3D_AVIRecorder2::WriteVideoFrame(const FrameRecord& aRecord, const u8* aPixels)
{
	if (!myFile)
		return false;
	// Written as often as the clock asks: once, several times or not at
	// all. With sound, the sound written when the picture was taken ends
	// where its time ends (a picture read back from the card frames later
	// keeps that time): the frames that start before that (to the nearest
	// half frame) show it. Without, the frame clock gives the picture's start:
	// the frames that start up to it show it.
	const f64 rate = f64(GetRateNumerator()) / f64(GetRateDenominator());
	const bool soundFlag = mySettings.myRecordAudioFlag && mySettings.mySampleRate > 0;
	for (;;)
	{
		const f64 next = f64(myFramesWritten) / rate;
		const f64 present = soundFlag ? f64(aRecord.mySoundFrames) / f64(mySettings.mySampleRate) - 1.0 / rate
									  : f64(aRecord.myMilliseconds) * 0.001;
		if (present <= next - 0.5 / rate)
			return true;
		if (!myFile->WriteVideoFrame(aPixels, myFramesWritten))
			return false;
		++myFramesWritten;
	}
}

bool TV3D_AVIRecorder2::WriteAudioSamples(const s16* aFrames, u32 aFrameCount)
{
	if (!myFile || !myFile->WriteSound(aFrames, aFrameCount))
		return false;
	myAudioSamplesWritten += aFrameCount;
	return true;
}
