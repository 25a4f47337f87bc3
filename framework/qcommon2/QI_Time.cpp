/*
 * Measures the length of each frame and publishes real and game time for other code to read.
 * Create picks the clock, and Update then limits the frame rate, measures, publishes and checks
 * the performance counter, in that order. The clock state is shared by the whole process and
 * guarded by one lock, which methods take again while already holding it, so the mutex must allow
 * nested locking. The published times are atomics that can be read without the lock.
 */
#include "QI_Time.h"

#include "QC_ClockSource.h"
#include "QC_Debug.h"
#include "QT_Mutex.h"

#include <cstring>

std::atomic<QI_FrameTimeFilter> QI_FrameTimeHook(nullptr);

// Written one by one with relaxed order, so a reader on another thread may see the elapsed time of
// one frame beside the current time of another.
std::atomic<double> QI_Time::ourRealElapsedTime(0.0);
std::atomic<double> QI_Time::ourRealCurrentTime(0.0);
std::atomic<float> QI_Time::ourElapsedTime(0.0f);
std::atomic<float> QI_Time::ourCurrentTime(0.0f);
std::atomic<u32> QI_Time::ourFrameCounter(0);
std::atomic<u32> QI_Time::ourLastUpdateStamp(0);

namespace
{
	const u32 STAMP_RING_SIZE = 1024;
	const u32 COUNTER_SLACK_MILLISECONDS = 50;
	const u32 COUNTER_CHECK_FRAMES = 500;
	const double COUNTER_REJECTION_LIMIT = 0.02;
	const float PAUSED_ELAPSED_TIME = 0.00001f;

	// Process-wide clock state; every field is guarded by the time lock.
	struct ClockState
	{
		QC_ClockSource* myClock = nullptr;
		u32 mySource = QI_Time::SOURCE_QPC;
		// Follows the settings only: a clock that falls back to milliseconds later still uses the
		// mean of three frames.
		bool mySmoothingFlag = false;
		u32 myStartTime = 0;
		double mySecondsPerTick = 0.0;
		u64 myTicksPerMillisecond = 0;
		u64 myLastReading = 0;
		u64 myLastDelta = 0;
		// Guard of the performance counter.
		u64 myBaselineCounter = 0;
		u32 myBaselineTime = 0;
		// A count built from accepted differences only. It grows with every reading, and 0 means
		// that no baseline has been taken yet.
		u64 myVirtualCounter = 0;
		u32 myRejectedCount = 0;
		// The value of myRejectedCount when the last frame was measured, used to notice rejections
		// since then.
		u32 myRejectedAtLastFrame = 0;
		bool myCheckFlag = false;
		bool myProblemFlag = false;
		u32 myStampRing[STAMP_RING_SIZE] = {};
		u32 myRingIndex = 0;
		u64 myLimiterStamp = 0;
	};

	ClockState ourClock;
	QI_Time* ourInstance = nullptr;
	std::atomic<QI_Time*> ourPublishedInstance(nullptr);

	QC_ClockSource& GetClock()
	{
		if (!ourClock.myClock)
			ourClock.myClock = &QC_ClockSource::GetSystemClock();
		return *ourClock.myClock;
	}

	// aLastReading must be an absolute millisecond time, because the next frame's length is taken
	// from it. Clearing the check flag makes the switch final for this clock.
	void SwitchToMilliseconds(u64 aLastReading)
	{
		ourClock.mySource = QI_Time::SOURCE_TIMEGETTIME;
		ourClock.myLastReading = aLastReading;
		ourClock.mySecondsPerTick = 0.001;
		ourClock.myProblemFlag = true;
		ourClock.myCheckFlag = false;
	}
}

QT_Mutex& QI_Time::GetTimeLock()
{
	// Never deleted, so the lock stays usable while other static objects are destroyed at exit.
	static QT_Mutex* mutex = new QT_Mutex(0);
	return *mutex;
}

bool QI_Time::Create(const QI_TimeSettings& aSettings)
{
	QT_MutexLock lock(GetTimeLock());
	// A second call succeeds but ignores its settings; the running clock stays as it is.
	if (ourInstance)
		return true;
	QC_ClockSource* clock = aSettings.myClockSource ? aSettings.myClockSource : &QC_ClockSource::GetSystemClock();
	// A new frame clock starts a new counter guard on its clock.
	ourClock.myClock = clock;
	// The clock, its source and this reset must be set before the constructor runs, as it takes
	// the first readings with them.
	ourClock.myVirtualCounter = 0;
	ourClock.mySource = aSettings.myTimeGetTimeFlag ? SOURCE_TIMEGETTIME : SOURCE_QPC;
	ourClock.mySmoothingFlag = aSettings.myTimeGetTimeFlag;
	ourInstance = new QI_Time();
	// Published only after construction; the release store pairs with the acquire load in
	// GetInstance, so a thread that gets the pointer sees a finished object.
	ourPublishedInstance.store(ourInstance, std::memory_order_release);
	return true;
}

void QI_Time::Destroy()
{
	QT_MutexLock lock(GetTimeLock());
	// Withdrawn before the delete, so that later calls of GetInstance return null.
	ourPublishedInstance.store(nullptr, std::memory_order_release);
	delete ourInstance;
	ourInstance = nullptr;
	// The frame times it published go with it: a clock made later in the
	// process (a test's, a restarted program's) starts from nothing.
	ourRealElapsedTime = 0.0;
	ourRealCurrentTime = 0.0;
	ourElapsedTime = 0.0f;
	ourCurrentTime = 0.0f;
	ourFrameCounter = 0;
}

QI_Time* QI_Time::GetInstance()
{
	return ourPublishedInstance.load(std::memory_order_acquire);
}

QI_Time::QI_Time()
	: myMinFrameTime(-1.0f)
	, myMaxFrameTime(-1.0f)
	, myPausedFlag(false)
	, myTimeScale(1.0f)
	, myHistory(new double[3]{0.001, 0.001, 0.001})
	, myGameTotal(0.0)
	, myHistoryIndex(0)
{
	QT_MutexLock lock(GetTimeLock());
	ourRealElapsedTime = 0.0;
	ourRealCurrentTime = 0.0;
	ourElapsedTime = 0.0f;
	ourCurrentTime = 0.0f;
	ourFrameCounter = 0;

	QC_ClockSource& clock = GetClock();
	ourClock.myStartTime = clock.ReadMilliseconds();
	std::memset(ourClock.myStampRing, 0, sizeof(ourClock.myStampRing));
	// The start time is the first stamp, so the first smoothed frame is measured from here. Zero
	// marks an unused slot.
	ourClock.myStampRing[0] = ourClock.myStartTime;
	ourClock.myRingIndex = 1;
	ourClock.myRejectedCount = 0;
	ourClock.myProblemFlag = false;
	ourClock.myLimiterStamp = 0;
	ourClock.myLastDelta = 0;

	if (ourClock.mySource == SOURCE_TIMEGETTIME)
	{
		ourClock.myLastReading = ourClock.myStartTime;
		ourClock.mySecondsPerTick = 0.001;
		ourClock.myCheckFlag = false;
		return;
	}
	u64 frequency = clock.GetCounterFrequency();
	if (frequency == 0)
	{
		SwitchToMilliseconds(ourClock.myStartTime);
		QC_LOG("Timer problem detected in QueryPerformanceFrequency, switching to TimeGetTime");
		return;
	}
	ourClock.myTicksPerMillisecond = frequency / 1000;
	ourClock.myLastReading = ReadPerformanceCounter(nullptr);
	// Taken after the first reading, so that a rejection during start-up does not count against
	// the first frame.
	ourClock.myRejectedAtLastFrame = ourClock.myRejectedCount;
	ourClock.myCheckFlag = true;
	ourClock.mySecondsPerTick = 1.0 / static_cast<double>(frequency);
}

QI_Time::~QI_Time()
{
	QT_MutexLock lock(GetTimeLock());
	delete[] myHistory;
	myHistory = nullptr;
}

u64 QI_Time::ReadPerformanceCounter(bool* aAcceptedFlag)
{
	QT_MutexLock lock(GetTimeLock());
	QC_ClockSource& clock = GetClock();
	// The first reading sets the baseline. Starting at 1 keeps the count from being mistaken for
	// one without a baseline.
	if (ourClock.myVirtualCounter == 0)
	{
		ourClock.myBaselineCounter = clock.ReadCounter();
		ourClock.myBaselineTime = clock.ReadMilliseconds();
		ourClock.myVirtualCounter = 1;
	}
	u64 counter = clock.ReadCounter();
	u32 now = clock.ReadMilliseconds();
	// A counter that jumps backwards wraps to a huge unsigned difference and fails the test below.
	// With 10000 ticks per millisecond and 16 ms passed, up to (16 + 50) x 10000 = 660000 ticks
	// are accepted.
	u64 delta = counter - ourClock.myBaselineCounter;
	// The timer's difference is taken in 32 bits so that its wrap-around does
	// not open the window.
	u64 allowed = static_cast<u64>(static_cast<u32>(now - ourClock.myBaselineTime) + COUNTER_SLACK_MILLISECONDS)
		* ourClock.myTicksPerMillisecond;
	bool acceptedFlag = delta != 0 && delta <= allowed;
	if (acceptedFlag)
	{
		ourClock.myBaselineCounter = counter;
		ourClock.myBaselineTime = now;
		ourClock.myVirtualCounter += delta;
	}
	else
	{
		// A new baseline keeps one jump from spoiling later readings. The count still moves by one
		// tick, so no two readings are equal.
		ourClock.myBaselineCounter = clock.ReadCounter();
		ourClock.myBaselineTime = clock.ReadMilliseconds();
		++ourClock.myRejectedCount;
		++ourClock.myVirtualCounter;
	}
	if (aAcceptedFlag)
		*aAcceptedFlag = acceptedFlag;
	return ourClock.myVirtualCounter;
}

u64 QI_Time::ReadClock()
{
	QT_MutexLock lock(GetTimeLock());
	// Milliseconds since the start, wrapping at 32 bits. The other source returns counter ticks,
	// so differences need TicksToSeconds.
	if (ourClock.mySource == SOURCE_TIMEGETTIME)
		return static_cast<u32>(GetClock().ReadMilliseconds() - ourClock.myStartTime);
	return ReadPerformanceCounter(nullptr);
}

double QI_Time::TicksToSeconds(u64 aTicks)
{
	QT_MutexLock lock(GetTimeLock());
	return static_cast<double>(aTicks) * ourClock.mySecondsPerTick;
}

u32 QI_Time::GetClockSource()
{
	QT_MutexLock lock(GetTimeLock());
	return ourClock.mySource;
}

const char* QI_Time::GetClockSourceName(u32 aSource)
{
	switch (aSource)
	{
	case SOURCE_RDTSC:
		return "RDTSC";
	case SOURCE_TIMEGETTIME:
		return "TimeGetTime";
	case SOURCE_QPC:
		return "QPC";
	default:
		return "Unknown";
	}
}

bool QI_Time::HasTimerProblem()
{
	QT_MutexLock lock(GetTimeLock());
	return ourClock.myProblemFlag;
}

void QI_Time::Update()
{
	QT_MutexLock lock(GetTimeLock());
	// The limiter comes first, so that its sleep is part of the frame measured next.
	PrivLimitFrameRate();
	u32 now = GetClock().ReadMilliseconds();
	double realSeconds = ourClock.mySmoothingFlag ? PrivMeasureSmoothed(now) : PrivMeasureRaw(now);
	PrivPublish(realSeconds);
	// A separate load and store are enough because writers of the counter hold the time lock.
	ourFrameCounter.store(ourFrameCounter.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
	ourLastUpdateStamp.store(now, std::memory_order_relaxed);
	PrivCheckCounter();
}

void QI_Time::ResetGameTime()
{
	QT_MutexLock lock(GetTimeLock());
	myGameTotal = 0.0;
	ourCurrentTime.store(0.0f, std::memory_order_relaxed);
}

// Sleeps until the minimum frame time has passed since the previous frame:
// 1 ms steps while at least a millisecond remains, then 0 ms steps.
void QI_Time::PrivLimitFrameRate()
{
	u64 reading = ReadClock();
	for (;;)
	{
		// Read again on each turn, so a changed limit takes effect during the wait. A negative
		// value turns the limiter off.
		float minimum = myMinFrameTime.load(std::memory_order_relaxed);
		if (minimum < 0.0f)
			break;
		double elapsed = TicksToSeconds(reading - ourClock.myLimiterStamp);
		if (elapsed >= minimum)
			break;
		// With a minimum of 0.0167 s and 0.0100 s passed, 0.0067 s remain and it sleeps 1 ms; at
		// 0.0160 s only 0.0007 s remain and it sleeps 0 ms.
		GetClock().Sleep(minimum - elapsed >= 0.001 ? 1 : 0);
		reading = ReadClock();
	}
	ourClock.myLimiterStamp = reading;
}

// Average frame duration over the latest frames that together span just over
// 150 ms, never reaching back past 300 ms; the whole time since start on the
// first frame.
double QI_Time::PrivMeasureSmoothed(u32 aNow)
{
	u32 index = ourClock.myRingIndex;
	// With steady 16 ms frames the loop stops at the tenth stamp back, where the distance of 160
	// first exceeds 150, and the result is 160 ms / 10 = 0.016 s.
	ourClock.myStampRing[index] = aNow;
	u32 frames = 0;
	u32 span = 0;
	for (u32 back = 1; back < STAMP_RING_SIZE; ++back)
	{
		u32 stamp = ourClock.myStampRing[(index + STAMP_RING_SIZE - back) % STAMP_RING_SIZE];
		u32 distance = aNow - stamp;
		if (stamp == 0)
		{
			if (frames > 0)
				break;
			frames = 1;
			span = 50;
		}
		// The nearest stamp is exempt, so a single 400 ms frame is still measured in full. An
		// older stamp that far back is left out.
		if (distance > 300 && frames > 0 && span != 0)
			break;
		++frames;
		span = distance;
		if (distance > 150)
			break;
	}
	ourClock.myRingIndex = (index + 1) % STAMP_RING_SIZE;
	return frames > 0 ? span * 0.001 / frames : 0.0;
}

// Mean of the last three raw frame durations.
double QI_Time::PrivMeasureRaw(u32 aNow)
{
	u64 reading;
	u64 delta;
	if (ourClock.mySource == SOURCE_TIMEGETTIME)
	{
		reading = aNow;
		// The 32-bit difference survives the timer's wrap-around: from 0xFFFFFFF0 to 0x10 is 32
		// ms.
		delta = static_cast<u32>(aNow - static_cast<u32>(ourClock.myLastReading));
	}
	else
	{
		// A reading rejected anywhere since the previous frame (the limiter's
		// or another thread's) leaves this frame's count too short: the
		// previous frame's duration stands in, as for a rejected reading here.
		bool acceptedFlag = false;
		reading = ReadPerformanceCounter(&acceptedFlag);
		bool cleanFlag = acceptedFlag && ourClock.myRejectedCount == ourClock.myRejectedAtLastFrame;
		delta = cleanFlag ? reading - ourClock.myLastReading : ourClock.myLastDelta;
		ourClock.myRejectedAtLastFrame = ourClock.myRejectedCount;
	}
	// The history starts at 0.001 s per entry, so steady 16 ms frames read as 0.006, then 0.011,
	// then 0.016 s.
	myHistory[myHistoryIndex] = static_cast<double>(static_cast<s64>(delta)) * ourClock.mySecondsPerTick;
	myHistoryIndex = (myHistoryIndex + 1) % 3;
	ourClock.myLastDelta = delta;
	ourClock.myLastReading = reading;
	return (myHistory[0] + myHistory[1] + myHistory[2]) / 3.0;
}

void QI_Time::PrivPublish(double aRealSeconds)
{
	ourRealElapsedTime.store(aRealSeconds, std::memory_order_relaxed);
	ourRealCurrentTime.store(ourRealCurrentTime.load(std::memory_order_relaxed) + aRealSeconds,
		std::memory_order_relaxed);

	// Real time is already stored, so the limits, filter, pause and scale affect game time only.
	// With a maximum of 0.1 and a scale of 2, a frame of 0.5 s advances the game by 0.2 s if no
	// filter is set.
	double seconds = aRealSeconds;
	float minimum = myMinFrameTime.load(std::memory_order_relaxed);
	float maximum = myMaxFrameTime.load(std::memory_order_relaxed);
	if (minimum >= 0.0f && seconds < minimum)
		seconds = minimum;
	if (maximum >= 0.0f && seconds > maximum)
		seconds = maximum;
	QI_FrameTimeFilter filter = QI_FrameTimeHook.load(std::memory_order_acquire);
	// The filter runs with the time lock held, and its result is not clamped again.
	if (filter)
		seconds = filter(seconds);

	double game = myPausedFlag.load(std::memory_order_relaxed) ? 0.0
		: seconds * myTimeScale.load(std::memory_order_relaxed);
	// Summed in double and narrowed only when published, so float rounding does not build up over
	// the frames.
	myGameTotal += game;
	// A paused or zero-scaled frame publishes a tiny positive step instead of 0, while the game
	// total stands still.
	ourElapsedTime.store(game == 0.0 ? PAUSED_ELAPSED_TIME : static_cast<float>(game), std::memory_order_relaxed);
	ourCurrentTime.store(static_cast<float>(myGameTotal), std::memory_order_relaxed);
}

// Persistent trouble with the counter (over 2 % of the readings rejected
// after the first 500 frames) moves the clock to the millisecond timer.
void QI_Time::PrivCheckCounter()
{
	if (!ourClock.myCheckFlag || ourFrameCounter.load(std::memory_order_relaxed) <= COUNTER_CHECK_FRAMES)
		return;
	// Rejections are counted per frame, not per reading: at frame 501, 10 of them give 0.01996 and
	// the counter stays, while 11 give 0.02196 and the clock switches.
	double rejectedShare = static_cast<double>(ourClock.myRejectedCount)
		/ static_cast<double>(ourFrameCounter.load(std::memory_order_relaxed));
	if (rejectedShare <= COUNTER_REJECTION_LIMIT)
		return;
	// The time now becomes the last reading, so the next frame is measured in milliseconds from
	// this point and not from a tick count.
	SwitchToMilliseconds(GetClock().ReadMilliseconds());
	QC_LOG("Timer problem detected, switching to TimeGetTime");
}
