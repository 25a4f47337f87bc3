// libFuzzer target: any bytes as IFF "FORM" data. Opens them from memory and
// walks every chunk down to the deepest level, reading each body as strings,
// words and vectors. Built only with -DTVN_FUZZ=ON (make fuzz).
#include "QC_IffChunk.h"

#include <cstdint>
#include <cstring>

namespace
{
	void Walk(QC_IffChunk aChunk, s32 aDepth)
	{
		if (aDepth > 2 * s32(QC_IffChunk::MAX_DEPTH))
			return;
		QC_IffChunk copy = aChunk;
		volatile size_t length = std::strlen(copy.ReadString());
		(void)length;
		(void)copy.ReadU32();
		f32 vector[3];
		copy.ReadVector(vector);
		(void)copy.ReadU8();
		// The body as sub-chunks: a form type first when it is a form.
		if (aChunk.GetId() == QC_IffChunk::ID_FORM)
			(void)aChunk.ReadU32();
		for (QC_IffChunk child = aChunk.NextChunk(); !child.IsEmpty(); child = aChunk.NextChunk())
			Walk(child, aDepth + 1);
	}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	// A copy of exactly aSize bytes, so that a read past the end is seen.
	u8* copy = new u8[aSize ? aSize : 1];
	if (aSize)
		std::memcpy(copy, aData, aSize);
	{
		QC_IffChunk form = OpenIffFromMemory(copy, u32(aSize));
		if (!form.IsEmpty())
			Walk(form, 0);
	}
	delete[] copy;
	return 0;
}
