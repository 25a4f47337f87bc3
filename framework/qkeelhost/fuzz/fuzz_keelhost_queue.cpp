// libFuzzer target: any bytes as one received datagram of Keelhost sections,
// read from plain memory. Each complete section is queued in its in-process
// form, as a connection queues what it receives, and popped again; the
// popped section's values are read as strings until one fails. Built only
// with -DTVN_FUZZ=ON (make fuzz).
#include "QKH_MemoryStream.h"
#include "QKH_ReadMessage.h"
#include "QKH_WriteableMemoryStream.h"

#include "QC_Str.h"

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	// A copy of exactly aSize bytes, so that a read past the end is seen.
	u8* copy = new u8[aSize ? aSize : 1];
	if (aSize)
		std::memcpy(copy, aData, aSize);
	{
		QKH_MemoryStream datagram(copy, u32(aSize), false);
		QKH_ReadMessage reader(&datagram);
		QKH_WriteableMemoryStream queue;
		while (reader.BeginSection() == QKH_ReadMessage::SECTION_READY)
		{
			if (!reader.QueueTo(queue))
				break;
			reader.EndSection();
		}
		QKH_WriteableMemoryStream body;
		QKH_ReadMessage popped;
		while (popped.PopFrom(queue, body))
		{
			QC_Str<char> text;
			while (popped.ReadString(text))
			{
			}
		}
	}
	delete[] copy;
	return 0;
}
