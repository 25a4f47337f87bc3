// The cinematic camera's two recorders, owned by it by value.
//
// TV3D_AVIRecorder: records the rendered frames of a played path at a fixed
// frame rate. While it records, the frame clock's step limits are set to
// one frame of "VideoRecordingFps", so that every game step is one frame;
// each frame (RecordInternal) takes the renderer's picture: with
// "VideoRecordToTGA" as "<name>_<frame %05d>.tga" beside the path's name,
// otherwise as a frame of the uncompressed AVI "<name>.avi" (the first free
// "<name>_%04d.avi" when that exists and "VideoRecordingOverwriteFiles" is
// off), whose layout is written out in TV3D_CinematicRecorders.cpp.
// Console: the variables "VideoRecordChooseCompressor", "VideoRecordOnlyWorld",
// "VideoRecordToTGA", "VideoRecordingFps", "VideoRecordingOverwriteFiles" and
// the commands "VideoRecordingStart" and "VideoRecordingStop", all removed
// with the recorder.
//
// TV3D_AudioRecorder: captures the final sound mix through a post-mix tap
// of the sound engine (TV3D_AudioRecorder::AudioCapture, on the mixer
// thread, under the recorder's lock) into "<name>_<n %04d>.wav" (the first
// free n), written by FlushCapturedAudio once a frame. Stopping detaches the
// tap (which waits for a running mixer callback) before the tap is freed.
// Console: "AudioRecordingStart", "AudioRecordingStop",
// "AudioSetAmbienceLevel", removed with the recorder.
//
// Main thread, except AudioCapture::OnPostmix.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Str.h"
#include "QC_Types.h"
#include "QT_Mutex.h"

#include <cstdio>
#include <memory>
#include <vector>

class QC_WaveSaver;

class TV3D_AVIRecorder
{
public:
	TV3D_AVIRecorder();
	~TV3D_AVIRecorder();
	TV3D_AVIRecorder(const TV3D_AVIRecorder&) = delete;
	TV3D_AVIRecorder& operator=(const TV3D_AVIRecorder&) = delete;

	// Starts recording under aFileName (its extension dropped); a running
	// recording is finished first. False when the output cannot be made.
	bool Start(const char* aFileName);
	// Only while recording: finishes the output, restores the clock.
	void Stop();
	// One frame of the recording (nothing while not recording or skipped).
	void RecordInternal();
	bool IsRecording() const { return myRecordingFlag; }
	s32 GetFrameCount() const { return myFrameCount; }
	// The name of frame aFrame of a TGA recording.
	void GetFrameFileName(s32 aFrame, QC_Str<char>& aOut) const;
	// The AVI file of the recording (empty for TGA frames).
	const char* GetAviFileName() const { return myAviName.GetText() ? myAviName.GetText() : ""; }

	bool mySkipFlag = false;
	bool myChooseCompressorFlag = false;
	bool myOnlyWorldFlag = false;
	bool myToTgaFlag = false;
	s32 myFps = 30;
	bool myOverwriteFilesFlag = false;

private:
	bool PrivOpenAvi();
	void PrivWriteAviFrame();
	void PrivFinishAvi();

	bool myRecordingFlag = false;
	bool myAviFlag = false;
	s32 myFrameCount = 0;
	QC_Str<char> myBaseName;
	QC_Str<char> myAviName;
	// The AVI being written: the file, the frame size, the frames' chunk
	// sizes for the index, and the captured frame.
	std::FILE* myAviFile = nullptr;
	s32 myAviWidth = 0;
	s32 myAviHeight = 0;
	std::vector<u32> myAviChunkSizes;
	std::vector<u8> myFrameBuffer;
};

class TV3D_AudioRecorder
{
public:
	class AudioCapture;

	TV3D_AudioRecorder();
	// Stops a recording (the tap detached before it is freed).
	~TV3D_AudioRecorder();
	TV3D_AudioRecorder(const TV3D_AudioRecorder&) = delete;
	TV3D_AudioRecorder& operator=(const TV3D_AudioRecorder&) = delete;

	// Opens the first free "<name>_%04d.wav" and starts the capture; false
	// when the file cannot be made.
	bool Start(const char* aFileName);
	// Detaches and frees the capture, empties the buffer, finishes the file,
	// clears the flag.
	void Stop();
	// Writes the samples captured so far to the file.
	void FlushCapturedAudio();
	// Appends 16-bit samples (the capture, and tests); under the lock.
	void AppendSamples(const s16* aSamples, u32 aCount);
	bool IsRecording() const { return myRecordingFlag; }
	const char* GetWaveFileName() const { return myWaveName.GetText() ? myWaveName.GetText() : ""; }
	bool HasCapture() const { return myCapture != nullptr; }

private:
	bool myRecordingFlag = false;
	QT_Mutex myLock;
	QC_GrowingArray<s16> mySamples;
	AudioCapture* myCapture = nullptr;
	std::unique_ptr<QC_WaveSaver> myWave;
	QC_Str<char> myWaveName;
};
