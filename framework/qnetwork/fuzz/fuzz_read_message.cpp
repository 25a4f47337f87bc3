// libFuzzer target: any bytes as received game packets, read value by value.
// The first byte picks the reader's capacity; the rest are the wire bytes.
// Each command's delimiter picks the types read after it, so that every
// value reader meets every kind of bad input; a failed read goes on with the
// next, as a receiver that skips a bad command would. Built only with
// -DTVN_FUZZ=ON (make fuzz).
#include "QN_ReadMessage.h"

#include "QC_BitVector.h"
#include "QC_Str.h"
#include "QC_Vector2f.h"
#include "QC_Vector3.h"

#include <cstdlib>
#include <cstring>

namespace
{
	const u32 CAPACITIES[] = {64, 1000, 1024, 1364, 4096, 8192};

	void ReadOne(QN_ReadMessage& aReader, u32 aKind)
	{
		switch (aKind % 19)
		{
			case 0: { bool v; (void)aReader.ReadBool(v); break; }
			case 1: { s8 v; (void)aReader.ReadChar(v); break; }
			case 2: { u8 v; (void)aReader.ReadUChar(v); break; }
			case 3: { s16 v; (void)aReader.ReadShort(v); break; }
			case 4: { u16 v; (void)aReader.ReadUShort(v); break; }
			case 5: { s32 v; (void)aReader.ReadInt(v); break; }
			case 6: { u32 v; (void)aReader.ReadUInt(v); break; }
			case 7: { s64 v; (void)aReader.ReadInt64(v); break; }
			case 8: { u64 v; (void)aReader.ReadUInt64(v); break; }
			case 9: { f32 v; (void)aReader.ReadFloat(v); break; }
			case 10: { f32 v; (void)aReader.ReadAngle(v); break; }
			case 11: { QC_Vector3f v; (void)aReader.ReadPackedPosition(v); break; }
			case 12: { QC_Vector2f v; (void)aReader.ReadVector2(v); break; }
			case 13: { QC_Vector3f v; (void)aReader.ReadVector3(v); break; }
			case 14:
			{
				u8 buffer[64];
				u16 length = 0;
				if (aReader.ReadRawData(buffer, sizeof(buffer), &length) && length > sizeof(buffer))
					std::abort();
				break;
			}
			case 15:
			{
				QC_BitVector bits;
				bits.Init(8 * 16);
				(void)aReader.ReadBitVector(bits);
				break;
			}
			case 16:
			{
				QC_Str<char> text;
				(void)aReader.ReadString(text);
				break;
			}
			case 17:
			{
				char16_t text[32];
				if (aReader.ReadLocStringChars(text, 32) && text[31] != 0 && std::char_traits<char16_t>::length(text) >= 32)
					std::abort();
				break;
			}
			default:
			{
				char text[16];
				if (aReader.ReadStringChars(text, sizeof(text)) && std::strlen(text) >= sizeof(text))
					std::abort();
				break;
			}
		}
	}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	if (aSize < 1)
		return 0;
	u32 capacity = CAPACITIES[aData[0] % (sizeof(CAPACITIES) / sizeof(CAPACITIES[0]))];
	QN_ReadMessage reader(capacity);
	u32 consumed = reader.BuildMe(aData + 1, u32(aSize - 1));
	if (consumed > aSize - 1)
		std::abort();
	// A failed read may take nothing, so the reads are bounded by the input.
	s32 reads = 0;
	s32 maxReads = s32(aSize) * 2 + 16;
	while (!reader.AtEnd() && reads < maxReads)
	{
		u16 delimiter = 0;
		++reads;
		if (!reader.ReadDelimiter(delimiter))
		{
			ReadOne(reader, reads);
			continue;
		}
		u32 count = (delimiter & 7u) + 1;
		for (u32 i = 0; i < count && !reader.AtEnd(); ++i, ++reads)
			ReadOne(reader, (delimiter >> 3) + i * 5);
	}
	return 0;
}
