// Any bytes as the stream a voice server or client receives: packets are
// framed by QVoip_PacketReader and their fields read the way both ends read
// them, audio payloads joined and decoded by the Speex codec.
#include "QVoip_AudioCodecSpeex.h"
#include "QVoip_Shared.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	static QVoip_AudioCodecSpeex* codec = [] {
		QVoip_AudioCodecSpeex* made = new QVoip_AudioCodecSpeex();
		return made->Setup() ? made : nullptr;
	}();
	u8 audio[1024];
	s32 audioBytes = 0;
	static s16 decoded[8192];
	s32 offset = 0;
	const s32 size = aSize > 1 << 20 ? 1 << 20 : s32(aSize);
	while (size - offset >= QVoip_PacketTypes::HEADER_SIZE)
	{
		QVoip_PacketReader reader;
		if (!reader.Init(aData + offset, size - offset) || !reader.IsComplete())
			break;
		s32 first = 0, second = 0;
		u8 byte = 0;
		const u8 type = reader.GetType();
		if (QVoip_PacketTypes::IsAudio(type))
		{
			const s32 payload = reader.GetPacketSize() - QVoip_PacketTypes::HEADER_SIZE;
			if (audioBytes + payload > 1024)
				audioBytes = 0;
			reader.ReadBytes(audio + audioBytes, payload);
			audioBytes += payload;
			while (codec && audioBytes > 0)
			{
				QVoip_AudioCodec::DecodeRecord record;
				record.myInput = audio;
				record.myInputBytes = audioBytes;
				record.myOutput = decoded;
				record.myOutputCapacity = sizeof(decoded);
				if (!codec->Decode(record))
					break;
				std::memmove(audio, audio + record.myInputBytesConsumed, size_t(audioBytes - record.myInputBytesConsumed));
				audioBytes -= record.myInputBytesConsumed;
				if (record.myOutputBytesProduced == 0)
					break;
			}
		}
		else if (QVoip_PacketTypes::HasVariablePart(type))
		{
			reader.ReadInt32(first);
			if (type == QVoip_PacketTypes::S2C_TEXT)
				reader.ReadInt32(second);
			if (!reader.Take(first))
				__builtin_trap();
		}
		else
		{
			reader.ReadInt32(first);
			reader.ReadInt32(second);
			reader.ReadU8(byte);
		}
		offset += reader.GetPacketSize();
	}
	return 0;
}
