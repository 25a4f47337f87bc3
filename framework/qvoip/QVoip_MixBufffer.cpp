/*
 * Mixes the speech of several sources into one ring of 32-bit sums, which a reader drains at the
 * pace of the clock. Every source writes at its own position ahead of the shared read position,
 * while Tick turns elapsed time into samples the reader may take. Init has to succeed before
 * samples are added or read.
 */
#include "QVoip_MixBufffer.h"

#include "QC_Debug.h"
#include "QN_WinsockNet.h"

#include <cstdlib>
#include <cstring>
#include <new>

QVoip_MixBufffer::~QVoip_MixBufffer()
{
	delete[] myRing;
}

bool QVoip_MixBufffer::Init()
{
	delete[] myRing;
	myRing = new (std::nothrow) s32[RING_SAMPLES];
	if (!myRing)
		return false;
	std::memset(myRing, 0, sizeof(s32) * RING_SAMPLES);
	Reset();
	return true;
}

void QVoip_MixBufffer::Reset()
{
	myReadPosition = 0;
	myAvailable = 0;
	myLastTick = QN_WinsockNet::GetMilliseconds();
	for (s32 slot = 0; slot < NUM_SOURCES; ++slot)
		ResetSource(slot);
}

void QVoip_MixBufffer::ResetSource(s32 aSlot)
{
	mySources[aSlot] = Source();
}

void QVoip_MixBufffer::Tick()
{
	const u32 now = QN_WinsockNet::GetMilliseconds();
	// Counted in thousandths of a sample, so no fraction is lost between ticks. The unsigned
	// subtraction stays right when the millisecond clock wraps.
	myAvailable += u64(now - myLastTick) * u64(SAMPLE_RATE);
	myLastTick = now;
	if (myAvailable / 1000 < u64(RING_SAMPLES))
		return;
	QC_LOG("Buffer full of unread data. Flushing. Losing %lld samples.", static_cast<long long>(myAvailable / 1000));
	std::memset(myRing, 0, sizeof(s32) * RING_SAMPLES);
	myAvailable = 0;
	QC_LOG("Flushed buffer.");
}

s32 QVoip_MixBufffer::GetGain(s32 aLevel, f32 aVolume)
{
	// Quiet speakers are raised and loud ones lowered, with 256 as unity: level 0 gives 1152,
	// capped to 1024, and level 7000 gives 256.
	s32 base = 2304000 / (aLevel + 2000);
	base = base < 64 ? 64 : (base > 1024 ? 1024 : base);
	const s32 gain = s32(aVolume * 256.01f) * base / 256;
	return gain < 0 ? 0 : (gain > MAX_GAIN ? MAX_GAIN : gain);
}

void QVoip_MixBufffer::AddSamples(s32 aSlot, const s16* someSamples, s32 aCount)
{
	if (!myRing || aSlot < 0 || aSlot >= NUM_SOURCES || aCount <= 0)
		return;
	Source& source = mySources[aSlot];
	// A speaker behind the reader continues from the read position.
	if (source.myWritePosition < myReadPosition)
		source.myWritePosition = myReadPosition;
	const u64 ahead = source.myWritePosition - myReadPosition;
	const s32 free = ahead >= u64(RING_SAMPLES - 1) ? 0 : RING_SAMPLES - 1 - s32(ahead);
	if (free < aCount)
	{
		QC_LOG("Mix buffer full, %d samples lost.", aCount - free);
		aCount = free;
	}
	if (aCount <= 0)
		return;
	s64 sum = 0;
	for (s32 i = 0; i < aCount; ++i)
		sum += std::abs(s32(someSamples[i]));
	// A slow average with a weight of 1/64: from level 0, a block averaging 6400 moves it to 100.
	source.myLevel = s32((sum / aCount + s64(source.myLevel) * 63) >> 6);
	const s32 gain = GetGain(source.myLevel, source.myVolume);
	// Added rather than stored, so that sources overlap; limiting to 16 bits waits until
	// ReadSamples has the full sum.
	for (s32 i = 0; i < aCount; ++i)
		myRing[(source.myWritePosition + u64(i)) % RING_SAMPLES] += (gain * s32(someSamples[i])) >> 8;
	source.myWritePosition += u64(aCount);
}

s32 QVoip_MixBufffer::ReadSamples(s32 aCount, s16* anOut)
{
	const s32 available = GetAvailableSamples();
	if (aCount > available)
	{
		QC_LOG("%d samples requested but only %d are available.", aCount, available);
		aCount = available;
	}
	if (!myRing || aCount <= 0)
		return 0;
	// The ring is read in its contiguous runs (one, or two where the read
	// wraps), without a 64-bit division per sample.
	for (s32 done = 0; done < aCount;)
	{
		const s32 index = s32((myReadPosition + u64(done)) % RING_SAMPLES);
		const s32 run = aCount - done < RING_SAMPLES - index ? aCount - done : RING_SAMPLES - index;
		s32* sums = myRing + index;
		s16* out = anOut + done;
		for (s32 i = 0; i < run; ++i)
		{
			const s32 sum = sums[i];
			out[i] = s16(sum < -32768 ? -32768 : (sum > 32767 ? 32767 : sum));
			// Cleared for the next lap, where AddSamples adds to whatever is here.
			sums[i] = 0;
		}
		done += run;
	}
	myReadPosition += u64(aCount);
	myAvailable -= u64(aCount) * 1000;
	return aCount;
}
