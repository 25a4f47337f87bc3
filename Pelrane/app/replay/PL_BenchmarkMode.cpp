/*
 * Drives a replay through a fixed sequence of states, one Update a frame, and records a sample for
 * each frame of the measured part. Create derives the replay's name, builds the mode and starts
 * it. Update first checks the loading, then lets PrivStep act on the current state, then has the
 * replay mode run its frame. The renderer's counters are compared with marks from the frame
 * before, so a sample holds differences rather than totals. PrivFinish runs once, in state 6: it
 * looks for a ghost run, writes the log and fills the results screen.
 */
#include "PL_BenchmarkMode.h"

#include "PL_AppStateNavigator.h"
#include "PL_DemoReplayer.h"
#include "TV3D_CinematicCamera.h"

#include "PL3D_Render.h"
#include "PLP_Cursor.h"
#include "PLP_DemoStream.h"
#include "PLP_Physics.h"
#include "PLP_Player.h"
#include "PLP_UIHandler.h"
#include "QC_CommandLine.h"
#include "QC_Debug.h"
#include "QI_Input.h"
#include "QI_InputDevice.h"
#include "QI_Time.h"
#include "QR_ParticleRender.h"
#include "QR_RenderD3D10.h"
#include "PL_FrameShot.h"
#include "TVNP_BenchmarkGuiHandler.h"

#include <algorithm>
#include <cstdlib>

#include <cstdio>

namespace
{
	// A cinematic camera as the benchmark's camera path: the 3D world's, or
	// one of its own for a view without a world (its core, headless), which
	// nothing moves along its path: it plays until the replay has no events
	// left (the mode asks the replay too).
	class PL_CinematicCameraPath : public PL_BenchmarkMode::CameraPath
	{
	public:
		explicit PL_CinematicCameraPath(TV3D_CinematicCamera& aCamera) : myCamera(aCamera) {}
		PL_CinematicCameraPath() : myOwnCamera(std::make_unique<TV3D_CinematicCamera>()), myCamera(*myOwnCamera) {}
		bool LoadCampath(const char* aFile) override { return myCamera.LoadCampath(aFile); }
		void Start() override { myCamera.StartBenchmarkPlayback(); }
		bool IsPlaying() const override { return myCamera.myPlayingFlag; }
		f32 GetDemoOffset() const override { return myCamera.myDemoOffset; }

	private:
		// Declared before myCamera because members are initialised in declaration order: the
		// default constructor binds the reference to the camera created here. It stays null for a
		// borrowed camera, which must outlive this path.
		std::unique_ptr<TV3D_CinematicCamera> myOwnCamera;
		TV3D_CinematicCamera& myCamera;
	};
}

// Strips the folder, then the last extension: "maps/harbor.v2.map" gives "benchmark/harbor.v2". An
// option's value replaces the base name as it stands; "benchmarksaveandexit" is read last, so it
// wins over "benchmark", and an empty value changes nothing.
std::string PL_BenchmarkMode::MakeBenchmarkName(const char* aMapFile)
{
	std::string base = aMapFile ? aMapFile : "";
	const size_t slash = base.find_last_of("/\\");
	if (slash != std::string::npos)
		base = base.substr(slash + 1);
	const size_t dot = base.find_last_of('.');
	if (dot != std::string::npos)
		base = base.substr(0, dot);
	char value[256];
	if (QC_CommandLine::GetStringValue("benchmark", value, sizeof(value)) && value[0])
		base = value;
	if (QC_CommandLine::GetStringValue("benchmarksaveandexit", value, sizeof(value)) && value[0])
		base = value;
	return "benchmark/" + base;
}

PL_BenchmarkMode::PL_BenchmarkMode(const Setup& aSetup, std::string aBenchmarkName, std::unique_ptr<CameraPath> aCameraPath,
	const QI_InputDevice* aKeyboard)
	: PL_DemoReplayMode(aSetup), myBenchmarkName(std::move(aBenchmarkName)), myCameraPath(std::move(aCameraPath)), myKeyboard(aKeyboard)
	, myGuiFlags(aSetup.myGuiFlags)
{
	// Room for 4096 samples up front, so that the vector does not reallocate in the middle of the
	// measurement until that many are taken.
	myRun.mySamples.reserve(4096);
	myGhostRun.mySamples.reserve(4096);
	char shots[1024];
	if (QC_CommandLine::GetStringValue("benchmarkshots", shots, sizeof(shots)))
		myShots = ParseShotList(shots);
}

std::vector<s32> PL_BenchmarkMode::ParseShotList(const char* aList)
{
	std::vector<s32> shots;
	const char* at = aList ? aList : "";
	while (*at)
	{
		char* end = nullptr;
		const long value = std::strtol(at, &end, 10);
		// The number has to fill its entry up to the comma or the end, so "12x" is dropped whole
		// rather than read as 12.
		const bool numberFlag = end != at && (*end == ',' || *end == 0);
		if (numberFlag && value >= 1 && value <= 0x7fffffffL)
			shots.push_back(s32(value));
		// On to the next entry.
		while (*at && *at != ',')
			++at;
		if (*at == ',')
			++at;
	}
	// PrivTakeShot's binary search needs the ascending order. For example "60,x,1,60" ends as 1,
	// 60.
	std::sort(shots.begin(), shots.end());
	shots.erase(std::unique(shots.begin(), shots.end()), shots.end());
	return shots;
}

u32 PL_BenchmarkMode::PrivDrawCallCount()
{
	// The GL device counts its draws; another device counts none.
	const QR_RenderD3D10* device = dynamic_cast<const QR_RenderD3D10*>(QR_Render::ourRenderer);
	return device ? device->myDrawCallCount : 0;
}

void PL_BenchmarkMode::PrivTakeShot(size_t aSample)
{
	if (!std::binary_search(myShots.begin(), myShots.end(), s32(aSample)))
		return;
	const std::string folder = PL_BenchmarkLog::GetFolder();
	if (folder.empty())
		return;
	// Only the part after the last slash names the picture, so that it lies directly in the log
	// folder: for "benchmark/harbor" sample 60 becomes "harbor-0060.png".
	const size_t slash = myBenchmarkName.find_last_of('/');
	const std::string base = slash == std::string::npos ? myBenchmarkName : myBenchmarkName.substr(slash + 1);
	char name[64];
	std::snprintf(name, sizeof(name), "-%04u.png", unsigned(aSample));
	std::string path = folder + base + name;
	// Written once the frame is drawn.
	PL_FrameShot::Request(path);
	myShotFiles.push_back(std::move(path));
}

PL_BenchmarkMode* PL_BenchmarkMode::Create(BenchmarkSetup&& aSetup)
{
	std::string name = MakeBenchmarkName(aSetup.myMapFile);
	const std::string replay = name + ".tvndemo";
	Setup setup;
	setup.myNavigator = aSetup.myNavigator;
	setup.myGuiManager = aSetup.myGuiManager;
	setup.myGuiFlags = aSetup.myGuiFlags;
	setup.myReplayFile = replay.c_str();
	setup.myPlayerData = aSetup.myPlayerData;
	setup.myMusicTrack = aSetup.myMusicTrack;
	std::unique_ptr<CameraPath> camera = std::move(aSetup.myCameraPath);
	PL_BenchmarkMode* mode = new PL_BenchmarkMode(setup, std::move(name), std::move(camera), aSetup.myKeyboard);
	if (!mode->PrivStart())
	{
		QC_ERROR("PL_BenchmarkMode::Create(): the benchmark replay '%s' cannot be played", replay.c_str());
		delete mode;
		return nullptr;
	}
	return mode;
}

PL_BenchmarkMode::~PL_BenchmarkMode()
{
	WaitForLoadingTask();
}

s32 PL_BenchmarkMode::Update(bool /*aConsoleClosedFlag*/)
{
	const s32 loading = PrivLoadingDone(CheckLoading());
	if (loading != EVENT_OK)
		return loading;
	if (!myActiveFlag)
		return EVENT_OK;
	PrivStep();
	// The results screen ends the program when it is shown; without it
	// the mode does.
	const TVNP_BenchmarkGuiHandler* results = TVNP_BenchmarkGuiHandler::GetInstance();
	if (myState == 7 && QC_CommandLine::IsPresent("benchmarkautoexit") && !(results && results->IsShown()))
	{
		QC_LOG("PL_BenchmarkMode: benchmarkautoexit");
		return EVENT_EXIT_APP;
	}
	// Evaluated after PrivStep, so the flag turns true in the same frame in which sampling ends.
	return PrivReplayFrame(myState >= 6);
}

void PL_BenchmarkMode::PrivStep()
{
	const f32 clock = QI_Time::ourCurrentTime.load(std::memory_order_relaxed);
	const f64 realTime = QI_Time::ourRealCurrentTime.load(std::memory_order_relaxed);
	PL_DemoReplayer* replayer = GetReplayer();
	switch (myState)
	{
	case 0:
		// The loading screen has gone once the loading was collected.
		myStartTime = clock;
		PrivShowCurtain();
		myState = 1;
		break;
	case 1:
		PrivShowInterface(false);
		// The view's 3D world made its cinematic camera while loading;
		// without a world (the view's core) the benchmark has its own.
		if (!myCameraPath && TV3D_CinematicCamera::ourInstance)
			myCameraPath = std::make_unique<PL_CinematicCameraPath>(*TV3D_CinematicCamera::ourInstance);
		if (!myCameraPath)
			myCameraPath = std::make_unique<PL_CinematicCameraPath>();
		(void)myCameraPath->LoadCampath((myBenchmarkName + ".campath").c_str());
		myCameraPath->Start();
		PrivShowCurtain();
		myState = 2;
		break;
	case 2:
		if (replayer && myCameraPath)
		{
			// Done in this one state only, as each repeat would move the start again: a start time
			// of 100 with an offset of 3 becomes 97.
			if (PLP_DemoStream* match = replayer->GetMatchStream())
				match->SetStartTime(match->GetStartTime() - myCameraPath->GetDemoOffset());
			replayer->SetSkipEffects(true);
		}
		PrivShowCurtain();
		myState = 3;
		break;
	case 3:
		PrivFadeCurtain();
		myState = 4;
		break;
	case 4:
		// Taken anew in every warm-up frame, the last included, so the first sample counts one
		// frame's work and the elapsed time leaves the warm-up out.
		myParticlesMark = QR_ParticleRender::ourParticlesDrawn.load(std::memory_order_relaxed);
		myDrawCallsMark = PrivDrawCallCount();
		myLastSecondMark = realTime;
		myMeasurementStart = realTime;
		// Counted from state 0, so the frames of states 1 to 3 are part of the second: with a
		// start at 12.0 sampling begins once the clock has passed 13.0.
		if (clock > myStartTime + 1.0f)
			myState = 5;
		break;
	case 5:
	{
		++myFrameCount;
		if (replayer)
			replayer->SetSkipEffects(false);
		PL_BenchmarkLog::Sample sample;
		sample.myFrameTime = f32(QI_Time::ourRealElapsedTime.load(std::memory_order_relaxed));
		// The draw calls and particles the renderer made in the last frame.
		const s32 particles = QR_ParticleRender::ourParticlesDrawn.load(std::memory_order_relaxed);
		// The counter is signed; should it stand below the mark, the sample gets 0 rather than a
		// huge unsigned number.
		sample.myParticles = u32(particles > myParticlesMark ? particles - myParticlesMark : 0);
		myParticlesMark = particles;
		const u32 drawCalls = PrivDrawCallCount();
		// Unsigned subtraction stays right across a wrap of the counter: 0x10 after 0xfffffff0
		// gives 32.
		sample.myDrawCalls = drawCalls - myDrawCallsMark;
		myDrawCallsMark = drawCalls;
		// The bodies of the view's physics world awake in its last update.
		const PLP_Physics* physics = GetPlayer() ? GetPlayer()->GetPhysics() : nullptr;
		sample.myActiveBodies = physics ? u32(physics->GetActiveBodyCount()) : 0u;
		myRun.mySamples.push_back(sample);
		// The size after the push is the sample's number, so the first is 1, as in the option's
		// list.
		PrivTakeShot(myRun.mySamples.size());
		if (realTime > myLastSecondMark + 1.0)
		{
			myFramesLastSecond = myFrameCount;
			myFrameCount = 0;
			myLastSecondMark = realTime;
		}
		// Checked after the sample is stored, so even a path that has already stopped yields one
		// sample and PrivFinish does not meet an empty run.
		if (!myCameraPath || !myCameraPath->IsPlaying() || !replayer || !replayer->IsPlaying() || PrivEscapePressed())
		{
			PrivShowInterface(true);
			myState = 6;
		}
		break;
	}
	case 6:
		myRun.myElapsed = f32(realTime - myMeasurementStart);
		PrivFinish();
		myState = 7;
		break;
	default:
		break;
	}
}

// With a UI handler the change goes through it, the input being reset before the interface is
// hidden. Without one the drawn flag is set straight in the application's array, if there is one.
// The pointer follows in either case.
void PL_BenchmarkMode::PrivShowInterface(bool aShowFlag)
{
	PLP_UIHandler* handler = GetPlayer() ? GetPlayer()->GetUIHandler() : nullptr;
	if (handler)
	{
		if (!aShowFlag)
			handler->ResetInput();
		handler->SetGuiShown(aShowFlag);
	}
	else if (myGuiFlags)
		myGuiFlags[PLP_UIHandler::GUI_FLAG_DRAWN] = aShowFlag;
	if (PLP_Cursor* cursor = PLP_Cursor::GetInstance())
		cursor->ShowPointer(aShowFlag);
}

namespace
{
	// The curtain: a near-black full-screen layer over everything.
	constexpr s32 locCurtainId = 0x1007;
	constexpr u32 locCurtainColor = 0x0a0a10;
}

// States 0 to 2 each call this with the same id; PrivFadeCurtain has to name that id too, to reach
// this layer. Without a renderer both do nothing.
void PL_BenchmarkMode::PrivShowCurtain()
{
	if (PL3D_Render* render = PL3D_Render::GetInstance())
		render->OverlayFadeIn(locCurtainId, locCurtainColor, 0.0f, true);
}

void PL_BenchmarkMode::PrivFadeCurtain()
{
	if (PL3D_Render* render = PL3D_Render::GetInstance())
		render->OverlayFadeOut(locCurtainId, 1.0f);
}

bool PL_BenchmarkMode::PrivEscapePressed() const
{
	// Escape is the keyboard's key 1.
	constexpr s32 escapeKey = 1;
	const QI_Input* input = QI_Input::GetInstance();
	// The keyboard from the set-up comes before the input's own. With neither, Escape cannot end
	// the sampling, which then runs until the path or the replay stops.
	const QI_InputDevice* keyboard = myKeyboard ? myKeyboard : input ? input->FindDevice(QI_InputDevice::KIND_KEYBOARD) : nullptr;
	return keyboard && keyboard->WasButtonPressed(escapeKey);
}

void PL_BenchmarkMode::PrivFinish()
{
	const std::string folder = PL_BenchmarkLog::GetFolder();
	// Searched before this run's log is written: the new file, named by the current time, could
	// otherwise be the greatest name, and the run would be compared with itself.
	const std::string ghost = folder.empty() ? std::string() : PL_BenchmarkLog::FindGhostRun(folder.c_str());
	myGhostFlag = !ghost.empty() && myGhostRun.Read((folder + ghost).c_str());
	myLogPath = folder + PL_BenchmarkLog::MakeFileName();
	if (!myRun.Write(myLogPath.c_str()))
		myLogPath.clear();
	// The results go to the view's results screen.
	TVNP_BenchmarkGuiHandler* results = TVNP_BenchmarkGuiHandler::GetInstance();
	if (!results)
		QC_ERROR("PL_BenchmarkMode: there is no results screen for the benchmark %s", myBenchmarkName.c_str());
	else
	{
		std::vector<f32> frameTimes;
		std::vector<s32> drawCalls;
		std::vector<s32> particles;
		std::vector<s32> bodies;
		PrivSeries(myRun, frameTimes, drawCalls, particles, bodies);
		results->SetCurrentRun(frameTimes, drawCalls, particles, bodies, myRun.myElapsed);
		if (myGhostFlag)
		{
			// The same vectors are used again; PrivSeries clears them first, so nothing of the
			// current run remains in them.
			PrivSeries(myGhostRun, frameTimes, drawCalls, particles, bodies);
			results->SetReferenceRun(frameTimes, drawCalls, particles, bodies, myGhostRun.myElapsed);
		}
		results->ShowResults();
	}
	if (!myLogPath.empty())
		std::printf("Benchmark log: %s\n", myLogPath.c_str());
	for (const std::string& shot : myShotFiles)
		std::printf("Benchmark frame: %s\n", shot.c_str());
}

void PL_BenchmarkMode::PrivSeries(const PL_BenchmarkLog& aRun, std::vector<f32>& aFrameTimesOut, std::vector<s32>& aDrawCallsOut,
	std::vector<s32>& aParticlesOut, std::vector<s32>& aBodiesOut)
{
	aFrameTimesOut.clear();
	aDrawCallsOut.clear();
	aParticlesOut.clear();
	aBodiesOut.clear();
	// Larger counts would not fit an s32, so 0x80000000 becomes 0x7fffffff instead of a negative
	// number. The ghost run's values come straight from a file and can be that large.
	constexpr u32 largest = 0x7fffffffu;
	for (const PL_BenchmarkLog::Sample& sample : aRun.mySamples)
	{
		aFrameTimesOut.push_back(sample.myFrameTime);
		aDrawCallsOut.push_back(s32(std::min(sample.myDrawCalls, largest)));
		aParticlesOut.push_back(s32(std::min(sample.myParticles, largest)));
		aBodiesOut.push_back(s32(std::min(sample.myActiveBodies, largest)));
	}
}
