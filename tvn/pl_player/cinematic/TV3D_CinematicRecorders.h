// The cinematic camera's two recorders, owned by it by value.
//
// TV3D_AVIRecorder: records the rendered frames of a played path at a fixed
// frame rate. While it records, the frame clock's step limits are set to
// one frame of "VideoRecordingFps" (none when that is not above 0), so that
// every game step is one frame, the renderer's level-of-detail factor is
// 3.0 and the world's capture flag is set; Stop restores all three. Each
// frame (RecordInternal) takes the renderer's picture (QR_Render::
// CaptureFrame: 24 bits, blue, green, red, the bottom row first). Takes are
// numbered from 1: "<name>_%04d.avi" (the first free one, or always 1 with
// "VideoRecordingOverwriteFiles"), or with "VideoRecordToTGA" the pictures
// "<name>_%04d_%05d.tga". The AVI goes through the platform's muxer
// (QG_AviRecorder: raw "DIB " frames, or MPEG-4 "XVID" with
// "VideoRecordChooseCompressor", which has no dialog to ask), or with the
// own-writer argument through the program's own writer (TV3D_AviWriter, a
// fresh one each recording); either file gets 30 frames a second when the
// rate is not above 0. A back buffer resized while recording
// ends the recording with a message.
// Console: the variables "VideoRecordChooseCompressor", "VideoRecordOnlyWorld",
// "VideoRecordToTGA", "VideoRecordingFps", "VideoRecordingOverwriteFiles" and
// the commands "VideoRecordingStart" (name [number]: a number other than 0
// asks for the own writer) and "VideoRecordingStop", all removed with the
// recorder.
//
// TV3D_AudioRecorder: captures the final sound mix through a post-mix tap
// of the sound engine (TV3D_AudioRecorder::AudioCapture, on the mixer
// thread, under the recorder's lock) into "<name>_<n %04d>.wav" (the first
// free n from 1), written by FlushCapturedAudio once a frame; the wave
// saver stops a recording before its sizes pass 32 bits. Stopping detaches
// the tap (which waits for a running mixer callback) before the tap is
// freed. Console: "AudioRecordingStart" (toggles), "AudioRecordingStop",
// "AudioSetAmbienceLevel", removed with the recorder.
//
// Main thread, except AudioCapture::OnPostmix.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Str.h"
#include "QC_Types.h"
#include "QT_Mutex.h"

#include <memory>
#include <vector>

class QC_WaveSaver;
class QG_AviRecorder;
class TV3D_AviWriter;

class TV3D_AVIRecorder
{
public:
	TV3D_AVIRecorder();
	~TV3D_AVIRecorder();
	TV3D_AVIRecorder(const TV3D_AVIRecorder&) = delete;
	TV3D_AVIRecorder& operator=(const TV3D_AVIRecorder&) = delete;

	// Starts recording under aFileName (its extension dropped); a running
	// recording is finished first. False when the output cannot be made.
	bool Start(const char* aFileName, bool anOwnWriterFlag = false);
	// Only while recording: finishes the output, restores the clock.
	void Stop();
	// One frame of the recording; false when none runs or the picture
	// could not be taken.
	bool RecordInternal();
	bool IsRecording() const { return myRecordingFlag; }
	// The recording asked for the program's own writer.
	bool UsesOwnWriter() const { return myUseOwnWriterFlag; }
	// Frames written (AVI) or picture numbers used (TGA) by this recording.
	s32 GetFrameCount() const { return myFrameCount; }
	// The name of picture aFrame of a TGA recording.
	void GetFrameFileName(s32 aFrame, QC_Str<char>& aOut) const;
	// The file of the recording (the first picture's for TGA).
	const char* GetFileName() const { return myFileName.GetText() ? myFileName.GetText() : ""; }

	bool myChooseCompressorFlag = false;
	bool myOnlyWorldFlag = false;
	bool myToTgaFlag = false;
	s32 myFrameRate = 30;
	bool myOverwriteFlag = false;

private:
	bool myRecordingFlag = false;
	bool myUseOwnWriterFlag = false;
	f32 mySavedLodFactor = 1.0f;
	s32 myFrameCount = 0;
	s32 myWidth = 0;
	s32 myHeight = 0;
	QC_Str<char> myFileName;
	std::unique_ptr<TV3D_AviWriter> myAviWriter;
	std::unique_ptr<QG_AviRecorder> myAviFile;
	s32 myAviWriterStream = -1;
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
	// Writes the samples captured so far to the file; a write that fails
	// ends the recording. Always true.
	bool FlushCapturedAudio();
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
