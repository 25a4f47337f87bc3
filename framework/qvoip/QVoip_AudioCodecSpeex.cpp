/*
 * Turns 16-bit samples into length-prefixed Speex frames and back, with all library state held in
 * one QVoip_SpeexData. Setup builds that state completely or leaves it null, and a null state
 * makes Encode and Decode return false. Both loops work frame by frame and advance the record's
 * consumed and produced counts together, so a caller can pass the unconsumed rest again with more
 * data or room. The encoder and decoder carry state from frame to frame, so the frames of one
 * stream belong in order on one codec.
 */
#include "QVoip_AudioCodecSpeex.h"

#include "QC_Debug.h"

#include <speex/speex.h>

#include <cfenv>
#include <cmath>
#include <cstdlib>
#include <new>

// Owns the library objects. Its destructor copes with a half-finished Setup: null pointers and
// false flags mark what was never made.
struct QVoip_SpeexData
{
	SpeexBits myEncoderBits;
	void* myEncoder = nullptr;
	SpeexBits myDecoderBits;
	void* myDecoder = nullptr;
	s32 myFrameSize = 0;
	s32 myWidebandFlag = 1;
	s32 myQualitySetting = 1;
	// The SpeexBits structures have no null state, so these flags tell whether speex_bits_init has
	// run. Destroying one without it would free an uninitialised pointer.
	bool myEncoderBitsFlag = false;
	bool myDecoderBitsFlag = false;

	~QVoip_SpeexData()
	{
		if (myEncoder)
			speex_encoder_destroy(myEncoder);
		if (myDecoder)
			speex_decoder_destroy(myDecoder);
		if (myEncoderBitsFlag)
			speex_bits_destroy(&myEncoderBits);
		if (myDecoderBitsFlag)
			speex_bits_destroy(&myDecoderBits);
	}
};

namespace
{
	enum : s32
	{
		QVOIP_MIN_ENCODE_ROOM = 60,
		// The largest length that fits the single length byte.
		QVOIP_MAX_FRAME = 255,
	};

	// Floating-point exceptions are masked around the library's arithmetic.
	class QVoip_FloatGuard
	{
	public:
		// Saves the floating-point environment, clears its flags and turns trapping off. The
		// destructor restores the saved state on every way out of the scope.
		QVoip_FloatGuard() { std::feholdexcept(&myEnvironment); }
		~QVoip_FloatGuard() { std::fesetenv(&myEnvironment); }

	private:
		std::fenv_t myEnvironment;
	};
}

QVoip_AudioCodecSpeex::~QVoip_AudioCodecSpeex()
{
	delete myData;
}

s32 QVoip_AudioCodecSpeex::GetFrameSize() const
{
	return myData ? myData->myFrameSize : 0;
}

bool QVoip_AudioCodecSpeex::Setup(s32 aQualitySetting)
{
	// A repeated Setup starts over. If it then fails, the earlier codec is gone as well.
	delete myData;
	myData = new (std::nothrow) QVoip_SpeexData();
	if (!myData)
	{
		QC_ERROR("Failed to create QVoip_SpeexData");
		return false;
	}
	myData->myQualitySetting = aQualitySetting;
	const SpeexMode* mode = myData->myWidebandFlag ? speex_lib_get_mode(SPEEX_MODEID_WB) : speex_lib_get_mode(SPEEX_MODEID_NB);
	static const s32 qualities[] = {2, 5, 8};
	bool encoderFlag = false;
	speex_bits_init(&myData->myEncoderBits);
	myData->myEncoderBitsFlag = true;
	myData->myEncoder = speex_encoder_init(mode);
	if (myData->myEncoder)
	{
		// A bad setting leaves encoderFlag false, so it takes the failure path below and logs two
		// lines.
		if (aQualitySetting < 0 || aQualitySetting > 2)
			QC_ERROR("Bad quality: %d", aQualitySetting);
		else
		{
			spx_int32_t quality = qualities[aQualitySetting];
			spx_int32_t frameSize = 0;
			encoderFlag = speex_encoder_ctl(myData->myEncoder, SPEEX_SET_QUALITY, &quality) == 0 &&
				speex_encoder_ctl(myData->myEncoder, SPEEX_GET_FRAME_SIZE, &frameSize) == 0;
			myData->myFrameSize = frameSize;
		}
	}
	if (!encoderFlag)
	{
		QC_ERROR("Failed to init encoder");
		// Deleting releases whatever was made so far, and the null pointer marks the codec as not
		// set up.
		delete myData;
		myData = nullptr;
		return false;
	}
	speex_bits_init(&myData->myDecoderBits);
	myData->myDecoderBitsFlag = true;
	myData->myDecoder = speex_decoder_init(mode);
	spx_int32_t frameSize = 0;
	spx_int32_t enhancement = 1;
	// The decoder's frame size has to equal the encoder's, because Decode sizes its output steps
	// by the stored myFrameSize.
	if (!myData->myDecoder || speex_decoder_ctl(myData->myDecoder, SPEEX_GET_FRAME_SIZE, &frameSize) != 0 ||
		speex_decoder_ctl(myData->myDecoder, SPEEX_SET_ENH, &enhancement) != 0 || frameSize != myData->myFrameSize)
	{
		QC_ERROR("Failed to init decoder");
		delete myData;
		myData = nullptr;
		return false;
	}
	return true;
}

bool QVoip_AudioCodecSpeex::Encode(EncodeRecord& aRecord)
{
	aRecord.myInputBytesConsumed = 0;
	aRecord.myOutputBytesProduced = 0;
	aRecord.myPeak = 0;
	if (!myData)
		return false;
	const s32 frame = myData->myFrameSize;
	float samples[1024];
	if (frame <= 0 || frame > 1024)
		return false;
	QVoip_FloatGuard guard;
	// With 320-sample frames a step takes 640 bytes: 1500 input bytes give two frames, 1280 bytes
	// consumed, and 220 stay with the caller.
	while (aRecord.myInputBytes - aRecord.myInputBytesConsumed >= frame * 2 &&
		aRecord.myOutputCapacity - aRecord.myOutputBytesProduced >= QVOIP_MIN_ENCODE_ROOM)
	{
		const s16* input = aRecord.myInput + aRecord.myInputBytesConsumed / 2;
		for (s32 i = 0; i < frame; ++i)
			samples[i] = f32(input[i]) * aRecord.myGain;
		// Without the reset this frame's bits would be appended to the previous frame's.
		speex_bits_reset(&myData->myEncoderBits);
		speex_encode(myData->myEncoder, samples, &myData->myEncoderBits);
		u8* out = aRecord.myOutput + aRecord.myOutputBytesProduced;
		// One byte of the room is kept for the length, which is known only after the bits are
		// written.
		const s32 room = aRecord.myOutputCapacity - aRecord.myOutputBytesProduced - 1;
		const s32 length = speex_bits_write(&myData->myEncoderBits, reinterpret_cast<char*>(out + 1), room < QVOIP_MAX_FRAME ? room : QVOIP_MAX_FRAME);
		if (length < 1)
			break;
		out[0] = u8(length);
		for (s32 i = 0; i < frame; ++i)
		{
			// Measured before the gain. Widening to s32 first lets -32768 give 32768 without
			// overflow.
			const s32 magnitude = std::abs(s32(input[i]));
			aRecord.myPeak = magnitude > aRecord.myPeak ? magnitude : aRecord.myPeak;
		}
		aRecord.myInputBytesConsumed += frame * 2;
		aRecord.myOutputBytesProduced += length + 1;
	}
	return true;
}

bool QVoip_AudioCodecSpeex::Decode(DecodeRecord& aRecord)
{
	aRecord.myInputBytesConsumed = 0;
	aRecord.myOutputBytesProduced = 0;
	const s32 frame = myData ? myData->myFrameSize : 0;
	// The frame limit keeps a frame within samples[512]: at most 511 samples pass, and 320 do.
	if (!myData || frame * 2 >= 1023 || aRecord.myInputBytes > 99999 || aRecord.myOutputCapacity > 99999 || frame < 1 || frame > 99999)
	{
		QC_ERROR("QVoip_AudioCodecSpeex::Decode() error");
		return false;
	}
	float samples[512];
	QVoip_FloatGuard guard;
	while (aRecord.myInputBytesConsumed < aRecord.myInputBytes)
	{
		const s32 length = aRecord.myInput[aRecord.myInputBytesConsumed];
		// A length byte of 40 with 30 bytes after it stops here. Nothing of that frame is
		// consumed, and the call still returns true.
		if (aRecord.myInputBytes - aRecord.myInputBytesConsumed - 1 < length)
			break;
		if (aRecord.myOutputCapacity - aRecord.myOutputBytesProduced < frame * 2)
		{
			QC_LOG("Dest buffer full, bailing.");
			break;
		}
		speex_bits_read_from(&myData->myDecoderBits, const_cast<char*>(reinterpret_cast<const char*>(aRecord.myInput + aRecord.myInputBytesConsumed + 1)), length);
		// Consumed before decoding, so a bad frame is passed over and still fills its time with
		// silence.
		aRecord.myInputBytesConsumed += length + 1;
		const int result = speex_decode(myData->myDecoder, &myData->myDecoderBits, samples);
		s16* out = aRecord.myOutput + aRecord.myOutputBytesProduced / 2;
		bool silentFlag = result != 0;
		// A magnitude of 2^20 or more, an infinity or not a number: the
		// library went astray on this frame.
		if (!silentFlag && !(std::fabs(samples[0]) < 1048576.0f))
		{
			QC_LOG("Invalid output frame produced by libspeex. Dropping it!");
			silentFlag = true;
		}
		for (s32 i = 0; i < frame; ++i)
		{
			if (silentFlag)
			{
				out[i] = 0;
				continue;
			}
			const f32 value = samples[i] * aRecord.myGain;
			// Clamps before the cast, since converting an out-of-range float is undefined: 20000
			// at gain 2 gives 32767. The value == value test fails only for not-a-number, which
			// becomes 0.
			out[i] = value >= 32767.0f ? 32767 : (value <= -32768.0f ? -32768 : (value == value ? s16(value) : 0));
		}
		aRecord.myOutputBytesProduced += frame * 2;
	}
	return true;
}
