/*
 * Generates a sine for the recording side and writes raw bytes to a file for the playing side.
 * FetchRecordedData turns the time passed on the network clock into samples due, while
 * SetInputEnabled decides whether that time yields samples or is skipped.
 */
#include "PL_VoiceToneDevice.h"

#include "QC_Debug.h"
#include "QN_WinsockNet.h"

#include <cmath>

PL_VoiceToneDevice::PL_VoiceToneDevice(f32 aFrequency, const char* aPlaybackFile)
	: myFrequency(aFrequency)
{
	if (aPlaybackFile && aPlaybackFile[0] && !(myPlaybackFile = std::fopen(aPlaybackFile, "wb")))
		QC_ERROR("PL_VoiceToneDevice: cannot write the played voice to '%s'", aPlaybackFile);
}

PL_VoiceToneDevice::~PL_VoiceToneDevice()
{
	if (myPlaybackFile)
		std::fclose(myPlaybackFile);
}

bool PL_VoiceToneDevice::WritePlayback(PlaybackRecord* aRecord)
{
	// The end of a talk has nothing to write.
	if (!aRecord)
		return true;
	if (myPlaybackFile && aRecord->myByteCount > 0)
	{
		(void)std::fwrite(aRecord->mySamples, 1, size_t(aRecord->myByteCount), myPlaybackFile);
		(void)std::fflush(myPlaybackFile);
	}
	aRecord->myBytesWritten = aRecord->myByteCount;
	return true;
}

bool PL_VoiceToneDevice::FetchRecordedData(CaptureRecord& aRecord)
{
	aRecord.myBytesFetched = 0;
	const u64 now = u64(QN_WinsockNet::GetMilliseconds()) * u64(RATE / 1000);
	if (!myStartedFlag)
	{
		myStartedFlag = true;
		myRecordedUpTo = now;
	}
	// The clock wraps after about 49 days; a step back starts anew.
	if (now < myRecordedUpTo || !myInputFlag)
	{
		// Time with the input off is dropped here, so enabling it again does not release a burst
		// of old samples.
		myRecordedUpTo = now;
		return true;
	}
	u64 count = now - myRecordedUpTo;
	if (aRecord.myCapacity <= 0 || !aRecord.myDestination)
		return true;
	// The capacity is in bytes and a sample takes two. After 20 ms 320 samples are due; a 400-byte
	// buffer takes 200 and the other 120 stay due for the next call.
	if (count > u64(aRecord.myCapacity / 2))
		count = u64(aRecord.myCapacity / 2);
	const f64 step = 2.0 * M_PI * f64(myFrequency) / f64(RATE);
	for (u64 i = 0; i < count; ++i)
		aRecord.myDestination[i] = s16(std::lround(f64(AMPLITUDE) * std::sin(step * f64(myRecordedCount + i))));
	myRecordedCount += count;
	myRecordedUpTo += count;
	aRecord.myBytesFetched = s32(count * 2);
	return true;
}

bool PL_VoiceToneDevice::SetInputEnabled(bool anEnabledFlag)
{
	myInputFlag = anEnabledFlag;
	return true;
}
