// QVoip_AudioCodecSpeex: the voice codec over Speex's wideband mode (16000
// Hz 16-bit mono, 320-sample frames of 20 ms). The encoded stream is a run of
// frames, each one length byte L (1..255) and L bytes of Speex bits.
//
// Setup must succeed before Encode or Decode. One thread at a time.
#pragma once

#include "QVoip_AudioCodec.h"

struct QVoip_SpeexData;

class QVoip_AudioCodecSpeex : public QVoip_AudioCodec
{
public:
	QVoip_AudioCodecSpeex() = default;
	~QVoip_AudioCodecSpeex() override;

	// Quality setting 0, 1 or 2 (Speex quality 2, 5, 8); false, logged, for
	// any other setting or when the encoder or decoder cannot be made.
	[[nodiscard]] bool Setup(s32 aQualitySetting = 1);

	// Whole frames only, while more than 59 bytes of output room remain;
	// peak = the largest magnitude among the consumed samples.
	bool Encode(EncodeRecord& aRecord) override;
	// Complete frames only; a frame cut at the end of the input waits. A
	// frame the decoder reports bad or that decodes out of range is silence.
	bool Decode(DecodeRecord& aRecord) override;

	s32 GetFrameSize() const;

private:
	QVoip_SpeexData* myData = nullptr;
};
