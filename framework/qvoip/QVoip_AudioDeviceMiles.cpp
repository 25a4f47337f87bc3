/*
 * Joins two independent paths. On the playback side, WritePlayback fills a ring of buffers and
 * Update passes them on to the output voice, one at most per call, so Update has to be called
 * regularly even when no new voice arrives. On the capture side, OnCapture copies microphone
 * samples into a byte ring that FetchRecordedData empties, and two atomic counters are all that
 * orders the two threads. SetupPlayback has to succeed before playback works; capture needs the
 * full Setup.
 */
#include "QVoip_AudioDeviceMiles.h"

#include "QC_Debug.h"
#include "QN_WinsockNet.h"
#include "QS2_AudioDevice.h"
#include "QS2_VoiceCapture.h"

#include <cstdlib>
#include <cstring>

QVoip_AudioDeviceMiles::~QVoip_AudioDeviceMiles()
{
	// The capture goes first, since its callback writes into this object. The output is not owned;
	// only the voice is given back.
	delete myInput;
	if (myOutput && myVoice >= 0)
		myOutput->ReleaseVoice(myVoice);
}

bool QVoip_AudioDeviceMiles::Setup(QS2_AudioDevice* anOutput)
{
	delete myInput;
	myInput = new QS2_VoiceCapture();
	if (!myInput->Open(RATE, &QVoip_AudioDeviceMiles::OnCapture, this))
	{
		QC_ERROR(": myInputStream == NULL");
		delete myInput;
		myInput = nullptr;
		return false;
	}
	SetInputEnabled(true);
	// False from here means the microphone is already open and only playback failed.
	return SetupPlayback(anOutput);
}

bool QVoip_AudioDeviceMiles::SetupPlayback(QS2_AudioDevice* anOutput)
{
	mySetupTime = QN_WinsockNet::GetMilliseconds();
	myOutput = anOutput;
	myVoice = anOutput ? anOutput->AllocateVoice() : -1;
	// A null output gives voice -1, and testing that first keeps the null pointer from being used.
	if (myVoice < 0 || !anOutput->SetVoiceFeed(myVoice, RATE))
	{
		QC_ERROR(": myOutputStream == NULL");
		if (myVoice >= 0)
			anOutput->ReleaseVoice(myVoice);
		myVoice = -1;
		return false;
	}
	anOutput->SetVoiceVolumePan(myVoice, 1.0f, 0.5f);
	anOutput->SetVoiceRate(myVoice, RATE);
	myPlaybackRate = RATE;
	QC_LOG(": Playback buffer size = %d", s32(PLAYBACK_BUFFER_BYTES));
	return true;
}

s32 QVoip_AudioDeviceMiles::GetQueuedBytes() const
{
	s32 queued = 0;
	for (s32 fill : myFills)
		queued += fill;
	return queued;
}

bool QVoip_AudioDeviceMiles::Update()
{
	if (!myOutput || myVoice < 0)
		return false;
	const s32 fill = myFills[myReadIndex];
	// After the end of a talk its last, partly filled buffer plays too.
	if (fill == PLAYBACK_BUFFER_BYTES || (myEndOfTalkFlag && fill > 0))
	{
		const s32 half = myOutput->GetFreeFeedBuffer(myVoice);
		// Both of the voice's buffers are busy. That is no failure: the data stays queued for a
		// later call.
		if (half < 0)
			return true;
		if (!myOutput->LoadFeedBuffer(myVoice, half, reinterpret_cast<const s16*>(myBuffers[myReadIndex]), u32(fill / 2)))
			return false;
		myFills[myReadIndex] = 0;
		// A partly filled buffer was the one being written: writing goes on
		// in the next.
		if (fill < PLAYBACK_BUFFER_BYTES && myWriteIndex == myReadIndex)
			myWriteIndex = (myWriteIndex + 1) % NUM_PLAYBACK_BUFFERS;
		myReadIndex = (myReadIndex + 1) % NUM_PLAYBACK_BUFFERS;
		// The voice starts once, after its first buffer has been loaded.
		if (!myStartedFlag)
		{
			myOutput->StartVoice(myVoice);
			myStartedFlag = true;
		}
	}
	const s32 queued = GetQueuedBytes();
	// In whole numbers the limits are 3276 and 614 bytes. The wide gap between them keeps the rate
	// from flipping back and forth.
	if (myPlaybackRate == RATE && queued > PLAYBACK_BUFFER_BYTES * 16 / 10)
	{
		myPlaybackRate = FAST_RATE;
		myOutput->SetVoiceRate(myVoice, u32(myPlaybackRate));
	}
	else if (myPlaybackRate == FAST_RATE && queued < PLAYBACK_BUFFER_BYTES * 3 / 10)
	{
		myPlaybackRate = RATE;
		myOutput->SetVoiceRate(myVoice, u32(myPlaybackRate));
	}
	return true;
}

bool QVoip_AudioDeviceMiles::WritePlayback(PlaybackRecord* aRecord)
{
	if (!aRecord)
	{
		myEndOfTalkFlag = true;
		return true;
	}
	myEndOfTalkFlag = false;
	aRecord->myBytesWritten = 0;
	// Updating first may free a buffer for the copy below.
	if (!Update())
		return false;
	const u8* bytes = reinterpret_cast<const u8*>(aRecord->mySamples);
	// 3000 bytes into an empty ring put 2048 in the first buffer and 952 in the second. When the
	// ring is full the loop stops early, and myBytesWritten tells the caller how much was taken.
	while (myFills[myWriteIndex] < PLAYBACK_BUFFER_BYTES && aRecord->myBytesWritten < aRecord->myByteCount)
	{
		s32& fill = myFills[myWriteIndex];
		const s32 left = aRecord->myByteCount - aRecord->myBytesWritten;
		const s32 room = PLAYBACK_BUFFER_BYTES - fill;
		const s32 count = left < room ? left : room;
		std::memcpy(myBuffers[myWriteIndex] + fill, bytes + aRecord->myBytesWritten, size_t(count));
		fill += count;
		aRecord->myBytesWritten += count;
		if (fill == PLAYBACK_BUFFER_BYTES)
		{
			myWriteIndex = (myWriteIndex + 1) % NUM_PLAYBACK_BUFFERS;
			if (myFills[myWriteIndex] == PLAYBACK_BUFFER_BYTES)
				break;
		}
	}
	// Hands over a buffer that the copy may just have completed.
	return Update();
}

void QVoip_AudioDeviceMiles::OnCapture(void* aDevice, const s16* someSamples, u32 aByteCount)
{
	static_cast<QVoip_AudioDeviceMiles*>(aDevice)->PrivCapture(someSamples, aByteCount);
}

void QVoip_AudioDeviceMiles::PrivCapture(const s16* someSamples, u32 aByteCount)
{
	const u32 write = myCaptureWrite.load(std::memory_order_relaxed);
	// Acquire pairs with the release in FetchRecordedData, so the reader has finished copying out
	// the space that is about to be overwritten.
	const u32 read = myCaptureRead.load(std::memory_order_acquire);
	// The unsigned difference stays right when the counters wrap, and the ring size divides 2^32,
	// so positions do too. With write 40000 and read 30000, 10000 bytes wait, 22768 are free and
	// writing starts at 7232.
	const u32 free = u32(CAPTURE_RING_BYTES) - (write - read);
	// Keeps whole samples only. What does not fit is dropped, so a full ring loses the newest
	// sound.
	const u32 count = (aByteCount < free ? aByteCount : free) & ~1u;
	s32 peak = 0;
	for (u32 i = 0; i < count / 2; ++i)
	{
		const s32 magnitude = std::abs(s32(someSamples[i]));
		peak = magnitude > peak ? magnitude : peak;
	}
	UpdateInputLevel(peak);
	const u8* bytes = reinterpret_cast<const u8*>(someSamples);
	const u32 at = write % u32(CAPTURE_RING_BYTES);
	// The copy is split at the end of the ring; the second part has length 0 when nothing wraps.
	const u32 first = count < u32(CAPTURE_RING_BYTES) - at ? count : u32(CAPTURE_RING_BYTES) - at;
	std::memcpy(myCaptureRing + at, bytes, first);
	std::memcpy(myCaptureRing, bytes + first, count - first);
	myCaptureWrite.store(write + count, std::memory_order_release);
}

void QVoip_AudioDeviceMiles::UpdateInputLevel(s32 aPeak)
{
	const s32 level = myInputLevel.load(std::memory_order_relaxed);
	// Rises at once and falls by 1000 per block, never below 0. From 5000, a peak of 4500 gives
	// 4000, and the same peak again gives 4500.
	myInputLevel.store(level < aPeak ? aPeak : (level - 1000 > 0 ? level - 1000 : 0), std::memory_order_relaxed);
}

bool QVoip_AudioDeviceMiles::FetchRecordedData(CaptureRecord& aRecord)
{
	aRecord.myBytesFetched = 0;
	const u32 read = myCaptureRead.load(std::memory_order_relaxed);
	const u32 write = myCaptureWrite.load(std::memory_order_acquire);
	const u32 waiting = write - read;
	if (waiting >= (1u << 28))
	{
		QC_ERROR("bytesToWrite insanly huge: inrangeWriteIndex=%u inrangeReadIndex=%u bytesToWrite=%u", write % u32(CAPTURE_RING_BYTES),
			read % u32(CAPTURE_RING_BYTES), waiting);
		return false;
	}
	// A zero or negative capacity counts as 0 and fetches nothing, successfully; an odd one is
	// rounded down to whole samples.
	const u32 capacity = aRecord.myCapacity > 0 ? u32(aRecord.myCapacity) & ~1u : 0;
	const u32 count = waiting < capacity ? waiting : capacity;
	if (count == 0)
		return true;
	if (count > u32(CAPTURE_RING_BYTES))
	{
		QC_ERROR("too large read size (3): bytesToWrite=%u inrangeWriteIndex=%u inrangeReadIndex=%u", count, write % u32(CAPTURE_RING_BYTES),
			read % u32(CAPTURE_RING_BYTES));
		return false;
	}
	u8* out = reinterpret_cast<u8*>(aRecord.myDestination);
	const u32 at = read % u32(CAPTURE_RING_BYTES);
	const u32 first = count < u32(CAPTURE_RING_BYTES) - at ? count : u32(CAPTURE_RING_BYTES) - at;
	std::memcpy(out, myCaptureRing + at, first);
	std::memcpy(out + first, myCaptureRing, count - first);
	aRecord.myBytesFetched = s32(count);
	// Stored only after both copies, because it gives the space back to the capture thread.
	myCaptureRead.store(read + count, std::memory_order_release);
	return true;
}

bool QVoip_AudioDeviceMiles::SetInputEnabled(bool anEnabledFlag)
{
	// The wish is recorded even without a microphone, when the result is false.
	myInputEnabledFlag = anEnabledFlag;
	return myInput && myInput->SetCapturing(anEnabledFlag);
}

bool QVoip_AudioDeviceMiles::IsMicrophoneRecordingSource(bool& anIsMicrophoneOut)
{
	anIsMicrophoneOut = false;
	return false;
}
