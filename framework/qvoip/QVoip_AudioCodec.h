// QVoip_AudioCodec: a voice codec that turns 16-bit mono samples into the
// encoded voice stream and back. The voice server uses one per client slot;
// whoever made a codec deletes it through the virtual destructor.
// The implementation is QVoip_AudioCodecSpeex.
#pragma once

#include "QC_Types.h"

class QVoip_AudioCodec
{
public:
	struct EncodeRecord
	{
		const s16* myInput = nullptr;
		u8* myOutput = nullptr;
		s32 myInputBytes = 0;
		s32 myOutputCapacity = 0;
		f32 myGain = 1.0f;
		// Filled in by Encode.
		s32 myInputBytesConsumed = 0;
		s32 myOutputBytesProduced = 0;
		s32 myPeak = 0;
	};

	struct DecodeRecord
	{
		const u8* myInput = nullptr;
		s16* myOutput = nullptr;
		s32 myInputBytes = 0;
		s32 myOutputCapacity = 0;
		f32 myGain = 1.0f;
		// Filled in by Decode.
		s32 myInputBytesConsumed = 0;
		s32 myOutputBytesProduced = 0;
	};

	virtual ~QVoip_AudioCodec() {}
	virtual bool Encode(EncodeRecord& aRecord) = 0;
	virtual bool Decode(DecodeRecord& aRecord) = 0;
};
