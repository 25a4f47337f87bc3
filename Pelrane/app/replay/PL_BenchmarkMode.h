// PL_BenchmarkMode: measures the frame by replaying "benchmark/<name>.tvndemo"
// along the camera path "benchmark/<name>.campath" (play type
// SINGLE_PLAYER_BENCHMARK). After a warm-up of a second it samples, every
// frame, the frame time, draw calls, particles and active physics bodies
// until the camera path ends or Escape is pressed, then writes the binary log (PL_BenchmarkLog),
// reads the ghost run to compare with, and hands both to the results.
//
// States: 0 the match shows (start time taken); 1 the in-game interface and
// the pointer hidden, the player's input reset, the camera path loaded and
// started; 2 the match stream moved back by the path's demo offset, effects
// skipped; 3 the curtain fades out; 4 the warm-up; 5 sampling, at whose end
// the interface and the pointer come back; 6 the log, the ghost run and the
// results; 7 done. States 0 to 2 show a dark full-screen curtain (overlay
// 0x1007 of the 3D world's renderer), which fades out over a second from
// state 3. The interface is the GUI the UI handler draws (its drawn flag:
// the application's GUI flags, else the view's own). The results go to the view's
// results screen (TVNP_BenchmarkGuiHandler), which saves them and ends the
// program as the command line asks; without a shown results screen
// "benchmarkautoexit" ends the program in state 7.
//
// With the option "benchmarkshots" (a list of sample numbers, from 1, such
// as "1,60,300"; a switch of ours) those frames of the measurement are
// written as PNG files beside the log: "<name>-NNNN.png".
//
// The camera path is the view's 3D world's cinematic camera (CameraPath);
// for a view without a world (its core, headless) the benchmark makes a
// cinematic camera of its own, which nothing moves: it plays as long as the
// replay has events.
//
// Threads: the main thread; the loading task as the replay mode's.
#pragma once

#include "PL_BenchmarkLog.h"
#include "PL_DemoReplayMode.h"

#include <memory>
#include <string>
#include <vector>

class QI_InputDevice;

class PL_BenchmarkMode : public PL_DemoReplayMode
{
public:
	// What the benchmark needs of the cinematic camera.
	class CameraPath
	{
	public:
		virtual ~CameraPath() = default;
		// Loads the path file; false (logged) when it cannot.
		virtual bool LoadCampath(const char* aFile) = 0;
		// Plays from its beginning.
		virtual void Start() = 0;
		virtual bool IsPlaying() const = 0;
		// Seconds the replay runs ahead of the path.
		virtual f32 GetDemoOffset() const = 0;
	};

	struct BenchmarkSetup
	{
		PL_AppStateNavigator* myNavigator = nullptr;
		QG_Manager* myGuiManager = nullptr;
		// The application's three GUI flags (drawn, switched on by the toggle
		// key, the in-game main menu open) the UI handler works on; null: the
		// view's own.
		bool* myGuiFlags = nullptr;
		// The game set-up's file; its base name names the benchmark unless
		// the options "benchmark" or "benchmarksaveandexit" give one.
		const char* myMapFile = nullptr;
		const Ice* myPlayerData = nullptr;
		// The application's music track, which a music overlay of the
		// replay fades out (borrowed; null: the view keeps its own).
		PLP_SoundTrack* myMusicTrack = nullptr;
		// Null: the world's cinematic camera, else one of the benchmark's own.
		std::unique_ptr<CameraPath> myCameraPath;
		// The keyboard whose Escape ends the measurement (borrowed); null:
		// the input's first keyboard, when there is one.
		const QI_InputDevice* myKeyboard = nullptr;
	};

	static PL_BenchmarkMode* Create(BenchmarkSetup&& aSetup);
	~PL_BenchmarkMode() override;

	s32 Update(bool aConsoleClosedFlag) override;

	// "benchmark/" and the base name of aMapFile (no folder, no extension),
	// or of the option that replaces it.
	static std::string MakeBenchmarkName(const char* aMapFile);

	const std::string& GetBenchmarkName() const { return myBenchmarkName; }
	s32 GetState() const { return myState; }
	const PL_BenchmarkLog& GetRun() const { return myRun; }
	const PL_BenchmarkLog& GetGhostRun() const { return myGhostRun; }
	bool HasGhostRun() const { return myGhostFlag; }
	// The log written in state 6; empty before.
	const std::string& GetLogPath() const { return myLogPath; }
	// The frames asked for by "benchmarkshots", in order and without
	// repeats: the numbers of a list such as "1,60,300" (from 1); entries
	// that are no number of 1 or more are left out.
	static std::vector<s32> ParseShotList(const char* aList);
	// The files of the frames asked for so far (each written after its
	// frame's drawing).
	const std::vector<std::string>& GetShotFiles() const { return myShotFiles; }

private:
	PL_BenchmarkMode(const Setup& aSetup, std::string aBenchmarkName, std::unique_ptr<CameraPath> aCameraPath,
		const QI_InputDevice* aKeyboard);
	void PrivStep();
	// Escape went down on the keyboard in the last input update.
	bool PrivEscapePressed() const;
	// Shows or hides the in-game interface and the pointer; hiding also
	// resets the player's input.
	void PrivShowInterface(bool aShowFlag);
	// The curtain shown at once, or faded out over a second.
	static void PrivShowCurtain();
	static void PrivFadeCurtain();
	void PrivFinish();
	// A run's samples as the results screen's series.
	static void PrivSeries(const PL_BenchmarkLog& aRun, std::vector<f32>& aFrameTimesOut, std::vector<s32>& aDrawCallsOut,
		std::vector<s32>& aParticlesOut, std::vector<s32>& aBodiesOut);
	// The draw calls the renderer made so far (0 without a GL device).
	static u32 PrivDrawCallCount();
	// Asks the renderer for this frame as a PNG when the sample is listed.
	void PrivTakeShot(size_t aSample);

	bool myActiveFlag = true;
	std::string myBenchmarkName;
	std::unique_ptr<CameraPath> myCameraPath;
	const QI_InputDevice* myKeyboard;
	// The application's GUI flags (null: the view's own).
	bool* myGuiFlags;
	s32 myState = 0;
	f32 myStartTime = 0.0f;
	s32 myFrameCount = 0;
	s32 myFramesLastSecond = 0;
	f64 myLastSecondMark = 0.0;
	f64 myMeasurementStart = 0.0;
	// The renderer's counts of particles drawn and of draw calls at the
	// last sample.
	s32 myParticlesMark = 0;
	u32 myDrawCallsMark = 0;
	PL_BenchmarkLog myRun;
	PL_BenchmarkLog myGhostRun;
	bool myGhostFlag = false;
	std::string myLogPath;
	std::vector<s32> myShots;
	std::vector<std::string> myShotFiles;
};
