// TV3D_VideoRecorder: records what the producer sees, the rendered picture
// and the final sound mix, independently of the file format; its derived
// TV3D_AVIRecorder2 writes an AVI through the platform's recorder layer
// (QG_AviRecorder: MPEG-4 under "XVID" by default, "FFV1", or "DIB " for
// raw frames, the codec named by the settings' video section).
//
// Start checks the description (sizes of at least 64 after limiting them
// to the back buffer and rounding down to multiples of 16, finite frame
// rates of 1 to 120 written as rational rates, the sound format never the
// caller's) and installs its own post-mix tap; CaptureFrame, once a rendered
// frame, writes the sound captured since the last frame, then takes the
// picture, scales it to the recording size and hands it to WriteVideoFrame,
// which writes it as often as the sound clock (or, without sound, the frame
// clock) asks: 15 rendered frames a second recorded at 30 are each written
// twice. Without a sound engine the sound track is silence as long as the
// frame clock (real seconds) has run. Stop detaches the tap (waiting out a block being handed to it)
// before freeing it.
//
// On a renderer with a device the picture never comes to the CPU whole: the
// back buffer is stretched into the first render target of a halving chain
// (ScaleChain: each pass at most halves a side) and down it to the
// recording size, copied on the card into one of myLatencyFrames CPU-readable
// staging textures and read back that many frames later, so that the read
// does not wait for the card; Stop reads back the pictures still on their
// way. Each picture keeps the sound written when it was taken, so that the
// late write still follows the sound clock. A renderer without a device
// (headless tests) reads the back buffer whole (QR_Render::CaptureFrame)
// and reduces it on the CPU by area averaging (ReduceByAreaAverage).
//
// Main thread, except the tap's OnPostmix (mixer thread, under myLock).
#pragma once

#include "QC_Types.h"
#include "QT_Mutex.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

class QG_AviRecorder;
class QR_Texture;

class TV3D_VideoRecorder
{
public:
	class AudioCapture;

	struct Settings
	{
		std::string myFileName;
		s32 myWidth = 0;
		s32 myHeight = 0;
		f32 myFrameRate = 0.0f;
		bool myRecordAudioFlag = true;
		bool myRecordVideoFlag = true;
		s32 myLatencyFrames = 2;
		// Must be -1: the sound format is the mixer's.
		s32 myChannels = -1;
		s32 mySampleRate = -1;
		s32 myBitsPerSample = -1;
		// The video codec's handler ("XVID", "FFV1", "DIB ").
		std::string myCodec = "XVID";
	};

	// A captured frame: its number, milliseconds since the start, and the
	// sound frames written when it was taken.
	struct FrameRecord
	{
		s32 myFrame;
		s32 myMilliseconds;
		bool myFirstFlag;
		s64 mySoundFrames;
	};

	// A level of the halving chain.
	struct Size
	{
		s32 myWidth;
		s32 myHeight;
		bool operator==(const Size&) const = default;
	};

	// The render targets' sizes from the back buffer down to the recording
	// size: the recording size doubled (each side while twice it stays below
	// the back buffer's), then halved side by side until the recording size,
	// which ends the chain (1280 x 1024 to 320 x 240: 640 x 960, 320 x 480,
	// 320 x 240).
	static std::vector<Size> ScaleChain(Size aBackBuffer, Size aRecording);
	// Each pixel of the aWidth x aHeight 24-bit picture anOut the average of
	// the pixels of aSource (aSourceWidth x aSourceHeight) it covers; the rows
	// keep their order.
	static void ReduceByAreaAverage(const u8* aSource, s32 aSourceWidth, s32 aSourceHeight, u8* anOut, s32 aWidth,
		s32 aHeight);

	TV3D_VideoRecorder();
	virtual ~TV3D_VideoRecorder();
	TV3D_VideoRecorder(const TV3D_VideoRecorder&) = delete;
	TV3D_VideoRecorder& operator=(const TV3D_VideoRecorder&) = delete;

	// Starts a recording (stopping a running one first); false, with its
	// message shown, when the description or the file is refused.
	bool Start(const Settings& aSettings);
	void Stop();
	// Once a rendered frame, after the picture to record was drawn.
	void CaptureFrame();
	bool IsRecording() const { return myRecordingFlag; }
	// The description as used: sizes and sound format as recorded.
	const Settings& GetSettings() const { return mySettings; }
	// The rate as a fraction (29.97 is 30000 / 1001).
	s32 GetRateNumerator() const { return myRateNumerator; }
	s32 GetRateDenominator() const { return myRateDenominator; }

	// The last picture handed to the file (tests).
	const std::vector<u8>& GetLastPicture() const { return myScaled; }
	// Whether the picture goes down the graphics card's chain (a device
	// renderer), and the chain's sizes.
	bool IsScalingOnTheCard() const { return myCardFlag; }
	const std::vector<Size>& GetScaleSizes() const { return myScaleSizes; }

	// Appends mixed 16-bit frames to the sound buffer (the tap, and tests).
	// The buffer starts at a second of sound and grows while frames take
	// longer, to ourMaxBufferedSeconds; what comes beyond that is dropped
	// with the log line "Audio capture buffer overflow".
	void AppendSound(const s16* aFrames, u32 aFrameCount);
	static constexpr s32 ourMaxBufferedSeconds = 30;
	// Shows a recorder message to the producer (logged; and handed to
	// ourMessageHandler, which the producer's room sets).
	static void ShowMessage(const char* aText);
	static void (*ourMessageHandler)(const char* aText);

protected:
	virtual bool OpenFile(const Settings& aSettings) = 0;
	virtual void CloseFile() = 0;
	// aPixels: the recording size, 24 bits, blue, green, red, bottom row
	// first.
	virtual bool WriteVideoFrame(const FrameRecord& aRecord, const u8* aPixels) = 0;
	// aFrameCount frames of all channels.
	virtual bool WriteAudioSamples(const s16* aFrames, u32 aFrameCount) = 0;

	Settings mySettings;

private:
	bool PrivCreateChain(s32 aBackWidth, s32 aBackHeight);
	void PrivCaptureOnTheCard(const FrameRecord& aRecord);
	// The staging texture's picture into myScaled (bottom row first, blue,
	// green, red) and on to the file; false when it cannot be read or written.
	bool PrivWriteStaged(QR_Texture* aStaging, const FrameRecord& aRecord);
	// Stop: the pictures still between the chain and the file.
	void PrivFlushCard();
	void PrivRelease();

	bool myRecordingFlag;
	f64 myStartTime;
	s32 myNextFrame;
	s32 myRateNumerator;
	s32 myRateDenominator;
	std::unique_ptr<AudioCapture> myAudioCapture;
	QT_Mutex myLock;
	std::vector<s16> myAudioBuffer;
	u32 myAudioSamplesUsed;
	// Sound frames handed to the file.
	s64 mySoundFramesTaken;
	std::vector<u8> myBackBuffer;
	std::vector<u8> myScaled;
	bool myCardFlag;
	// The pictures on their way, newest first: the front one in the last
	// scale target, record k (from 1) in myStagingTextures[k - 1].
	std::deque<FrameRecord> myFrameQueue;
	std::deque<QR_Texture*> myStagingTextures; // one reference each
	std::vector<QR_Texture*> myScaleTargets; // one reference each
	std::vector<Size> myScaleSizes;
};

class TV3D_AVIRecorder2 : public TV3D_VideoRecorder
{
public:
	// The compressor options as the producer stores them ("Video
	// Options.bin", 44 bytes, little-endian): the 32-bit record of the
	// original format, whose pointer fields and their sizes are always 0.
	//
	//   offset  field               value
	//   0       type                "vids"
	//   4       handler             the codec ("XVID", "FFV1", "DIB "); 0: none
	//   8       key frame every     frames (0: the codec's choice)
	//   12      quality             0
	//   16      bytes per second    0
	//   20      flags               8 (valid)
	//   24..36  format, its size, parameters, their size: 0
	//   40      interleave every    0
	struct CompressorOptions
	{
		char myType[4];
		char myHandler[4];
		u32 myKeyFrameEvery;
		u32 myQuality;
		u32 myBytesPerSecond;
		u32 myFlags;
		u32 myFormat;
		u32 myFormatSize;
		u32 myParameters;
		u32 myParametersSize;
		u32 myInterleaveEvery;
	};
	static_assert(sizeof(CompressorOptions) == 44, "the options are stored as they are");
	enum : u32
	{
		OPTIONS_VALID = 8,
	};

	TV3D_AVIRecorder2();
	~TV3D_AVIRecorder2() override;

	// The options offered for the next start (a handler of 0: none, the
	// description's codec is used), and those the last start used.
	CompressorOptions myInputOptions;
	CompressorOptions myUsedOptions;

	s64 GetFramesWritten() const { return myFramesWritten; }

protected:
	bool OpenFile(const Settings& aSettings) override;
	void CloseFile() override;
	bool WriteVideoFrame(const FrameRecord& aRecord, const u8* aPixels) override;
	bool WriteAudioSamples(const s16* aFrames, u32 aFrameCount) override;

private:
	std::unique_ptr<QG_AviRecorder> myFile;
	s64 myFramesWritten;
	s64 myAudioSamplesWritten;
};
