// QVoip_MixBufffer: mixes the decoded voices of up to 16 speakers into one
// 16000 Hz stream for one group of listeners on the voice server. A ring of
// 32000 int32 sums (2 s) that each speaker adds into at its own write
// position and that the server drains in real time (Tick makes the elapsed
// milliseconds' samples available), with an automatic gain per speaker that
// evens out loud and quiet microphones (GetGain: 256 is unity).
//
// Time is the network clock's milliseconds (QN_WinsockNet::GetMilliseconds).
// Used by the voice server's thread only.
#pragma once

#include "QC_Types.h"

class QVoip_MixBufffer
{
public:
	enum : s32
	{
		RING_SAMPLES = 32000,
		SAMPLE_RATE = 16000,
		NUM_SOURCES = 16,
		INITIAL_LEVEL = 7000,
		MAX_GAIN = 2047,
	};

	QVoip_MixBufffer() = default;
	~QVoip_MixBufffer();
	QVoip_MixBufffer(const QVoip_MixBufffer&) = delete;
	QVoip_MixBufffer& operator=(const QVoip_MixBufffer&) = delete;

	// Allocates and zeroes the ring, then Reset; false when it cannot be
	// allocated.
	[[nodiscard]] bool Init();
	// Read position 0, nothing available, last tick now, every source reset.
	void Reset();
	// Level 7000, write position 0, volume 1.0.
	void ResetSource(s32 aSlot);
	// The speaker's next samples start at the read position (its level
	// and volume stay).
	void RewindSource(s32 aSlot) { mySources[aSlot].myWritePosition = 0; }

	void AddSamples(s32 aSlot, const s16* someSamples, s32 aCount);
	void Tick();
	// Up to aCount samples (no more than are available) into anOut; the
	// number read.
	s32 ReadSamples(s32 aCount, s16* anOut);

	// Whole samples that may be read now.
	s32 GetAvailableSamples() const { return s32(myAvailable / 1000); }
	s32 GetLevel(s32 aSlot) const { return mySources[aSlot].myLevel; }
	void SetVolume(s32 aSlot, f32 aVolume) { mySources[aSlot].myVolume = aVolume; }

	// The gain of a speaker at aLevel with aVolume (256 = unity, 0..2047).
	static s32 GetGain(s32 aLevel, f32 aVolume);

private:
	struct Source
	{
		s32 myLevel = INITIAL_LEVEL;
		// Free-running, as the read position.
		u64 myWritePosition = 0;
		f32 myVolume = 1.0f;
	};

	s32* myRing = nullptr;
	// Free-running sample counts (the ring index is the position modulo
	// RING_SAMPLES): 64 bits, so that they never wrap, and the elapsed time
	// of a long stall cannot overflow the thousandths.
	u64 myReadPosition = 0;
	// Thousandths of a sample.
	u64 myAvailable = 0;
	u32 myLastTick = 0;
	Source mySources[NUM_SOURCES];
};
