// A headless voice audio device for tests: its microphone records, while
// input is enabled, 16 samples per millisecond of the network clock (a sine
// of the test's choosing, or silence), and its speaker keeps every sample
// written to it and counts the ends of talk. The peak played is an atomic so
// that a test may watch it while a client thread plays.
#pragma once

#include "QN_WinsockNet.h"
#include "QVoip_AudioDevice.h"

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <vector>

class QVoip_FakeAudioDevice : public QVoip_AudioDevice
{
public:
	bool Update() override { return true; }
	bool WritePlayback(PlaybackRecord* aRecord) override
	{
		if (!aRecord)
		{
			++myTalkEnds;
			myLastTalkEndMs = QN_WinsockNet::GetMilliseconds();
			return true;
		}
		const s32 count = aRecord->myByteCount / 2;
		for (s32 i = 0; i < count; ++i)
		{
			myPlayed.push_back(aRecord->mySamples[i]);
			const s32 magnitude = std::abs(s32(aRecord->mySamples[i]));
			if (magnitude > myPeakPlayed.load())
				myPeakPlayed.store(magnitude);
		}
		aRecord->myBytesWritten = aRecord->myByteCount;
		return true;
	}
	bool FetchRecordedData(CaptureRecord& aRecord) override
	{
		aRecord.myBytesFetched = 0;
		const u32 now = QN_WinsockNet::GetMilliseconds();
		if (!myStartedFlag)
		{
			myStartedFlag = true;
			myRecordedUpTo = u64(now) * 16;
		}
		const u64 target = u64(now) * 16;
		if (!myInputFlag)
		{
			myRecordedUpTo = target;
			return true;
		}
		u64 count = target - myRecordedUpTo;
		if (count > u64(aRecord.myCapacity / 2))
			count = u64(aRecord.myCapacity / 2);
		for (u64 i = 0; i < count; ++i)
		{
			const u64 index = myRecordedUpTo + i;
			aRecord.myDestination[i] = mySineAmplitude == 0 ? 0 : s16(std::lround(mySineAmplitude * std::sin(2.0 * M_PI * mySineHz * f64(index) / 16000.0)));
		}
		myRecordedUpTo += count;
		aRecord.myBytesFetched = s32(count * 2);
		return true;
	}
	bool SetInputEnabled(bool anEnabledFlag) override
	{
		myInputFlag = anEnabledFlag;
		return true;
	}

	// The microphone's signal: 0 amplitude is silence.
	f64 mySineAmplitude = 0.0;
	f64 mySineHz = 500.0;
	std::vector<s16> myPlayed;
	std::atomic<s32> myPeakPlayed{0};
	s32 myTalkEnds = 0;
	u32 myLastTalkEndMs = 0;

private:
	bool myInputFlag = false;
	bool myStartedFlag = false;
	u64 myRecordedUpTo = 0;
};
