// A table of fixed-rate timers that game code polls once per frame (the
// navigation mesh on timer 0, each computer player on a timer of its own,
// movers asking for trigger times inside a window).
//
// One table per match: GetInstance answers the table installed on the calling
// thread (ourInstance; the match context installs its match's table at every
// entry), else the thread's own table. The match saves its table with itself,
// so that a loaded match keeps every timer's phase (Timer is saved as its raw
// bytes: padding is a named, zeroed member).
//
// Bank A (indexes 0 to 99) is advanced by polling Update; bank B (indexes 0 to
// 99 of its own) is only queried with NextTriggerTime. All times are seconds of
// game time, read from the game clock that start-up installs with
// SetGameTimeReader; without one the clock reads 0.
//
// An index outside its bank is refused with an error line (false, 0 or null).
// The table has no lock: its users poll it from the game update only.
#pragma once

#include "QC_Types.h"

class PLCO_PeriodicTimers
{
public:
	static constexpr u32 ourNumTimersA = 100;
	static constexpr u32 ourNumTimersB = 100;

	struct Timer
	{
		f64 myAccumulated = 0.0; // gathered since the last firing; starts at minus the phase offset
		f64 myCountedTime = 0.0; // bank A: the intervals fired so far; bank B: the base trigger time
		f64 myLastTime = 0.0;    // game time of the last poll
		f64 myInterval = 0.0;    // 1 / frequency; 0 until the timer is initialised
		u8 myEnabled = 0;
		u8 myPadding[7] = {};    // zero, so that a saved record's bytes are defined
	};
	typedef Timer Table[ourNumTimersA + ourNumTimersB];

	typedef f64 (*GameTimeReader)();
	// Installs the reader of the current game time (seconds); null reads 0.
	static void SetGameTimeReader(GameTimeReader aReader);

	// The installed table, else the thread's own.
	static PLCO_PeriodicTimers& GetInstance();
	// Whether every timer of a table read from a save is usable: intervals
	// and times finite, intervals not negative, enabled 0 or 1.
	static bool IsValidTable(const Table& someTimers);

	PLCO_PeriodicTimers();

	// Clears the enabled flag of every bank-A timer.
	PLCO_PeriodicTimers& DisableAll();

	// Starts a timer at aFrequency firings per second, its first firing delayed
	// by anOffset seconds. False for an index outside the bank or a frequency
	// that is not above 0.
	[[nodiscard]] bool Init(u32 anIndex, f64 aFrequency, f64 anOffset);
	[[nodiscard]] bool InitB(u32 anIndex, f64 aFrequency, f64 anOffset);

	// Bank A: gathers the game time since the last poll and is true when more
	// than one interval has gathered. A caller that catches up polls until it
	// is false; after a pause of more than 200 intervals one call drops the
	// backlog. False for a timer that was never initialised.
	[[nodiscard]] bool Update(u32 anIndex);
	f64 GetCountedTime(u32 anIndex) const;

	// Bank B: the first trigger time after aFrom (the base itself when aFrom is
	// not after it); true with aTimeOut set when that time is before aTo, else
	// false with aTimeOut untouched.
	[[nodiscard]] bool NextTriggerTime(f64 aFrom, f64 aTo, u32 anIndex, f64& aTimeOut) const;

	// A bank-A record, null for an index outside the bank.
	Timer* GetTimer(u32 anIndex);
	static void Disable(Timer& aTimer);
	static bool IsEnabled(const Timer& aTimer);
	// Bank A then bank B, for the owner's save.
	Table& GetTable() { return myTimers; }

	static inline thread_local PLCO_PeriodicTimers* ourInstance = nullptr;

private:
	static void PrivStart(Timer& aTimer, f64 aFrequency, f64 anOffset);
	static f64 PrivNow();

	Table myTimers; // bank A, then bank B

	static GameTimeReader ourGameTimeReader;
};

static_assert(sizeof(PLCO_PeriodicTimers::Timer) == 40, "a timer is saved as its 40 bytes: four f64, the flag and seven zero bytes");
