// The frame clock. Once per frame the main loop calls Update, which measures
// how long the last frame took, smooths the value, clamps it, lets the
// frame-time filter change it, scales it and publishes it:
//   ourRealElapsedTime / ourRealCurrentTime: real seconds (double), unscaled;
//   ourElapsedTime / ourCurrentTime: game seconds (float), scaled, standing
//   still while paused (ourElapsedTime is then 0.00001, never 0).
// The published values are written by Update on the main thread only and may
// be read anywhere without a lock; they change only in Update.
//
// The clock runs on the performance counter, each reading checked against
// the millisecond timer: a reading that stands still or jumps further than
// the timer allows is rejected (the previous frame's duration is reused), and
// when more than 2 % of the readings are rejected after 500 frames the clock
// moves to the millisecond timer for good and logs "Timer problem detected,
// switching to TimeGetTime". The start-up switches "timegettime" and
// "safemode" select the millisecond timer from the start, with the frame time
// averaged over the last 150 to 300 ms.
//
// One instance exists between Create and Destroy (start-up and exit). All
// clock state is guarded by the time lock; ReadClock may be called from any
// thread.
#pragma once

#include "QC_Types.h"

#include <atomic>

class QC_ClockSource;
class QT_Mutex;

// Frame-time filter: takes and returns a frame duration in seconds.
typedef double (*QI_FrameTimeFilter)(double aSeconds);
// The installed filter (null: none). Update calls it with each frame's real
// duration after the minimum and maximum frame time have been applied and
// before the time scale and the pause; the result is used instead.
extern std::atomic<QI_FrameTimeFilter> QI_FrameTimeHook;

// Chosen by start-up from the command line.
struct QI_TimeSettings
{
	// "timegettime" or "safemode": the millisecond timer and the smoothing.
	bool myTimeGetTimeFlag = false;
	// The clocks to read; null for the system's. Not owned: it must outlive
	// the frame clock and every later ReadClock.
	QC_ClockSource* myClockSource = nullptr;
};

class QI_Time
{
public:
	// Clock sources as reports name them (GetClockSourceName).
	enum Source : u32
	{
		SOURCE_RDTSC = 0,
		SOURCE_TIMEGETTIME = 1,
		SOURCE_QPC = 2,
	};

	// Creates the process-wide instance if there is none; true.
	static bool Create(const QI_TimeSettings& aSettings = QI_TimeSettings());
	static void Destroy();
	// Null before Create and after Destroy.
	static QI_Time* GetInstance();

	// Once per frame, on the main thread.
	void Update();
	// Sets the game time back to 0 (a hosted match calls it at its start
	// unless "notimereset" is given). The real time runs on.
	void ResetGameTime();

	// Ticks of the current source (milliseconds since construction on the
	// millisecond timer); any thread.
	static u64 ReadClock();
	// The checked performance counter: a virtual counter that never runs
	// backwards; aAcceptedFlag (may be null) tells whether the reading passed.
	static u64 ReadPerformanceCounter(bool* aAcceptedFlag);
	static double TicksToSeconds(u64 aTicks);
	static QT_Mutex& GetTimeLock();

	static u32 GetClockSource();
	// "RDTSC", "TimeGetTime", "QPC" or "Unknown".
	static const char* GetClockSourceName(u32 aSource);
	// True once the clock has left the performance counter ("#qpcproblem").
	static bool HasTimerProblem();

	static std::atomic<double> ourRealElapsedTime;
	static std::atomic<double> ourRealCurrentTime;
	static std::atomic<float> ourElapsedTime;
	static std::atomic<float> ourCurrentTime;
	// Number of Update calls since construction.
	static std::atomic<u32> ourFrameCounter;
	// Millisecond timer at the latest Update.
	static std::atomic<u32> ourLastUpdateStamp;

	// Set directly by other subsystems; read by Update.
	// Seconds; -1 for none. The minimum also limits the frame rate: Update
	// sleeps until that much time has passed since the previous frame.
	std::atomic<float> myMinFrameTime;
	std::atomic<float> myMaxFrameTime;
	std::atomic<bool> myPausedFlag;
	std::atomic<float> myTimeScale;

private:
	QI_Time();
	~QI_Time();
	QI_Time(const QI_Time&) = delete;
	QI_Time& operator=(const QI_Time&) = delete;

	void PrivLimitFrameRate();
	double PrivMeasureSmoothed(u32 aNow);
	double PrivMeasureRaw(u32 aNow);
	void PrivPublish(double aRealSeconds);
	void PrivCheckCounter();

	// Raw durations of the last three frames, seconds.
	double* myHistory;
	double myGameTotal;
	u32 myHistoryIndex;
};
