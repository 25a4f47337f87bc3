/*
 * Counts bytes and calls per second in a ring of atomics and, apart from that, totals bytes per
 * minute for the log. Adds and history reads go through Advance, which moves the ring to the
 * clock's present second and clears the slots entered, so an idle stretch reads as zeros without a
 * timer. The counters live in one heap record behind an atomic pointer, while the minute totals
 * stand outside it and count without it.
 */
#include "QN_NetStats.h"

#include "QC_ClockSource.h"
#include "QC_Debug.h"

#include <atomic>
#include <cmath>
#include <ctime>
#include <mutex>

namespace
{
	enum Counter : u32
	{
		TCP_BYTES_SENT,
		TCP_BYTES_RECEIVED,
		TCP_SENDS,
		TCP_RECEIVES,
		UDP_BYTES_SENT,
		UDP_BYTES_RECEIVED,
		UDP_SENDS,
		UDP_RECEIVES,
		COUNTER_KINDS,
	};

	constexpr s32 ourSlotCount = s32(QN_NetStats::SLOT_COUNT);

	struct Record
	{
		std::atomic<u32> myCounters[COUNTER_KINDS][QN_NetStats::SLOT_COUNT];
		// Written last when the slot changes, after the slots entered have
		// been cleared, so that an add that sees the new slot adds to a
		// cleared one.
		std::atomic<s32> myCurrentSlot;
		// Seconds of the statistics clock at the last update.
		std::atomic<f64> myLastTime;
		// Taken only to move to another slot.
		std::mutex mySlotLock;
	};

	std::atomic<Record*> ourRecord{nullptr};
	QN_NetStats::Clocks ourClocks;

	f64 NowSeconds()
	{
		QC_ClockSource& clock = ourClocks.mySecondClock ? *ourClocks.mySecondClock : QC_ClockSource::GetSystemClock();
		const u64 frequency = clock.GetCounterFrequency();
		if (frequency == 0)
			return f64(clock.ReadMilliseconds()) * 0.001;
		const u64 ticks = clock.ReadCounter();
		// Whole seconds and remainder are converted apart, which keeps the fraction precise when
		// the counter is large: 25,000,000 ticks at 10,000,000 a second give 2 + 0.5.
		return f64(ticks / frequency) + f64(ticks % frequency) / f64(frequency);
	}

	s32 SlotOf(f64 aSeconds)
	{
		return s32(u64(std::floor(aSeconds)) % ourSlotCount);
	}

	void ClearSlot(Record& aRecord, s32 aSlot)
	{
		for (u32 kind = 0; kind < COUNTER_KINDS; ++kind)
			aRecord.myCounters[kind][aSlot].store(0, std::memory_order_relaxed);
	}

	// Whether two minutes of whole seconds lie between aLast and aNow: the
	// ring has come round, whatever slot it comes back to.
	bool RingCameRound(f64 aLast, f64 aNow)
	{
		// From 10.9 to 130.0 the whole seconds differ by 120, so the answer is true although both
		// fall in slot 10; at 129.9 the difference is still 119.
		return std::floor(aNow) - std::floor(aLast) >= f64(ourSlotCount);
	}

	// Moves the ring to the present moment and returns its slot.
	s32 Advance(Record& aRecord)
	{
		const f64 now = NowSeconds();
		const s32 slot = SlotOf(now);
		// The common case takes no lock. The acquire pairs with the release store at the end of
		// this function, so a thread that sees the new slot also sees its counters cleared.
		if (slot == aRecord.myCurrentSlot.load(std::memory_order_acquire) &&
			!RingCameRound(aRecord.myLastTime.load(std::memory_order_relaxed), now))
		{
			aRecord.myLastTime.store(now, std::memory_order_relaxed);
			return slot;
		}
		std::lock_guard<std::mutex> lock(aRecord.mySlotLock);
		// Read again under the lock, as another thread may have made the same move meanwhile; the
		// loop below then finds current equal to slot and clears nothing.
		const s32 current = aRecord.myCurrentSlot.load(std::memory_order_relaxed);
		const f64 last = aRecord.myLastTime.load(std::memory_order_relaxed);
		// Another thread read the clock later and moved on first: this
		// moment belongs to the slot already current.
		if (now < last)
			return current;
		if (RingCameRound(last, now))
		{
			for (s32 i = 0; i < ourSlotCount; ++i)
				ClearSlot(aRecord, i);
		}
		else
		{
			// Going from slot 118 to slot 1 clears 119, 0 and 1; the slot being left keeps its
			// counts.
			for (s32 i = current; i != slot;)
			{
				i = (i + 1) % ourSlotCount;
				ClearSlot(aRecord, i);
			}
		}
		aRecord.myLastTime.store(now, std::memory_order_relaxed);
		aRecord.myCurrentSlot.store(slot, std::memory_order_release);
		return slot;
	}

	void Add(Counter aOperations, Counter aBytes, u32 aByteCount)
	{
		Record* record = ourRecord.load(std::memory_order_acquire);
		if (!record)
			return;
		const s32 slot = Advance(*record);
		record->myCounters[aOperations][slot].fetch_add(1, std::memory_order_relaxed);
		record->myCounters[aBytes][slot].fetch_add(aByteCount, std::memory_order_relaxed);
	}

	bool History(Counter aTcpBytes, Counter aUdpBytes, u32 (&aOut)[QN_NetStats::SLOT_COUNT])
	{
		Record* record = ourRecord.load(std::memory_order_acquire);
		if (!record)
			return false;
		s32 slot = Advance(*record);
		// With the present second in slot 5, aOut[119] takes slot 5, aOut[114] slot 0, aOut[113]
		// slot 119 and aOut[0] slot 6.
		for (s32 i = ourSlotCount - 1; i >= 0; --i)
		{
			aOut[i] = record->myCounters[aTcpBytes][slot].load(std::memory_order_relaxed) +
					  record->myCounters[aUdpBytes][slot].load(std::memory_order_relaxed);
			slot = slot == 0 ? ourSlotCount - 1 : slot - 1;
		}
		return true;
	}

	// The bandwidth log of one direction.
	struct MinuteTotal
	{
		std::atomic<u64> myBytes{0};
		// Minutes since 1970; -1 until the first call.
		std::atomic<s64> myMinute{-1};
	};

	std::atomic<bool> ourBandwidthLogFlag{false};
	MinuteTotal ourIncoming;
	MinuteTotal ourOutgoing;

	s64 WallSeconds()
	{
		return ourClocks.myWallClock ? ourClocks.myWallClock() : s64(std::time(nullptr));
	}

	// Adds aBytes to the present minute. When the call opens a new minute,
	// aReportOut is the previous minute's total and the result true.
	bool AddToMinute(MinuteTotal& aTotal, s32 aBytes, u64& aReportOut)
	{
		if (!ourBandwidthLogFlag.load(std::memory_order_relaxed) || aBytes <= 0)
			return false;
		const s64 minute = WallSeconds() / 60;
		s64 stored = aTotal.myMinute.load(std::memory_order_relaxed);
		bool reportFlag = false;
		// Of several threads that see the minute change, the exchange lets one through, and that
		// one takes the old total. On success stored still holds the previous minute, so -1 marks
		// the first call, which has nothing to report.
		if (minute != stored && aTotal.myMinute.compare_exchange_strong(stored, minute, std::memory_order_relaxed))
		{
			aReportOut = aTotal.myBytes.exchange(0, std::memory_order_relaxed);
			reportFlag = stored != -1;
		}
		aTotal.myBytes.fetch_add(u64(aBytes), std::memory_order_relaxed);
		return reportFlag;
	}
}

void QN_NetStats::SetClocks(const Clocks& aClocks)
{
	ourClocks = aClocks;
}

bool QN_NetStats::Create()
{
	if (!ourRecord.load(std::memory_order_acquire))
	{
		// Stored before the reset because Reset works on ourRecord.
		ourRecord.store(new Record, std::memory_order_release);
		Reset();
	}
	return true;
}

void QN_NetStats::Reset()
{
	Record* record = ourRecord.load(std::memory_order_acquire);
	if (!record)
		return;
	std::lock_guard<std::mutex> lock(record->mySlotLock);
	for (s32 i = 0; i < ourSlotCount; ++i)
		ClearSlot(*record, i);
	// With time 0 stored, the next Advance clears slots 1 to 50 if the clock reads 50.0, and the
	// whole ring from 120.0 on.
	record->myLastTime.store(0.0, std::memory_order_relaxed);
	record->myCurrentSlot.store(0, std::memory_order_release);
}

void QN_NetStats::Destroy()
{
	// The pointer becomes null before the record is freed, so a second Destroy only deletes null.
	delete ourRecord.exchange(nullptr, std::memory_order_acq_rel);
}

bool QN_NetStats::Exists()
{
	return ourRecord.load(std::memory_order_acquire) != nullptr;
}

void QN_NetStats::AddTcpSent(u32 aBytes)
{
	Add(TCP_SENDS, TCP_BYTES_SENT, aBytes);
}

void QN_NetStats::AddTcpReceived(u32 aBytes)
{
	Add(TCP_RECEIVES, TCP_BYTES_RECEIVED, aBytes);
}

void QN_NetStats::AddUdpSent(u32 aBytes)
{
	Add(UDP_SENDS, UDP_BYTES_SENT, aBytes);
}

void QN_NetStats::AddUdpReceived(u32 aBytes)
{
	Add(UDP_RECEIVES, UDP_BYTES_RECEIVED, aBytes);
}

bool QN_NetStats::GetReceivedHistory(u32 (&aOut)[SLOT_COUNT])
{
	return History(TCP_BYTES_RECEIVED, UDP_BYTES_RECEIVED, aOut);
}

bool QN_NetStats::GetSentHistory(u32 (&aOut)[SLOT_COUNT])
{
	return History(TCP_BYTES_SENT, UDP_BYTES_SENT, aOut);
}

QN_NetStats::Averages QN_NetStats::GetAverages(const u32 (&aHistory)[SLOT_COUNT])
{
	Averages averages;
	averages.myLastSecond = aHistory[SLOT_COUNT - 2];
	u32 sum10 = 0;
	u32 sum60 = 0;
	u32 sum120 = 0;
	for (u32 i = 0; i < SLOT_COUNT; ++i)
	{
		sum120 += aHistory[i];
		// The windows include the unfinished second at 119. With 1000 bytes in each of the last 10
		// seconds and none before, the averages are 1000, 10000 / 60 = 166 and 10000 / 120 = 83.
		if (i >= SLOT_COUNT - 60)
			sum60 += aHistory[i];
		if (i >= SLOT_COUNT - 10)
			sum10 += aHistory[i];
	}
	averages.myLast10 = sum10 / 10;
	averages.myLast60 = sum60 / 60;
	averages.myLast120 = sum120 / 120;
	return averages;
}

void QN_NetStats::SetBandwidthLog(bool aOnFlag)
{
	ourBandwidthLogFlag.store(aOnFlag, std::memory_order_relaxed);
}

bool QN_NetStats::IsBandwidthLogOn()
{
	return ourBandwidthLogFlag.load(std::memory_order_relaxed);
}

void LogIncomingBandwidth(s32 aBytes)
{
	u64 total = 0;
	// 61440 is 1024 bits times 60 seconds: a total of 614400 bytes logs as 600Kb and 80.00 Kbit/s.
	if (AddToMinute(ourIncoming, aBytes, total))
		QC_LOG("RECEIVED %uKb (%.2f Kbit/s) LAST MINUTE", u32(total / 1024), f64(total) * 8.0 / 61440.0);
}

void LogOutgoingBandwidth(s32 aBytes)
{
	u64 total = 0;
	if (AddToMinute(ourOutgoing, aBytes, total))
		QC_LOG("SENT %uKb (%.2f Kbit/s) LAST MINUTE", u32(total / 1024), f64(total) * 8.0 / 61440.0);
}
