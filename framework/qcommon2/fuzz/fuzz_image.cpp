// libFuzzer target: any bytes as an image file of one format, the extension
// given by TVN_FUZZ_IMAGE_EXTENSION (one target per loader). Loads them as
// they are and, for the headerless formats, with a size taken from the first
// bytes, at each depth the loaders convert to. Built only with -DTVN_FUZZ=ON
// (make fuzz). Seeds: the image fixtures of that format and, for DDS, the
// online data's default player and clan pictures, files of the kind players
// and clans upload as their pictures.
#include "QC_Image.h"
#include "QC_ImageFactory.h"

#include "FuzzFiles.h"

#include <string>

#ifndef TVN_FUZZ_IMAGE_EXTENSION
#error "TVN_FUZZ_IMAGE_EXTENSION names the image format"
#endif

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	static bool ourReadyFlag = QC_ImageFactory::Create();
	if (!ourReadyFlag)
		return 0;

	const std::string input = FuzzFolder() + "/input." TVN_FUZZ_IMAGE_EXTENSION;
	if (!FuzzWriteInput(input, aData, aSize))
		return 0;

	// A size for the formats without a header: up to 64 x 64.
	s32 width = aSize > 0 ? aData[0] % 64 + 1 : -1;
	s32 height = aSize > 1 ? aData[1] % 64 + 1 : -1;
	const s32 depths[] = {-1, 8, 16, 24, 32};
	for (s32 bits : depths)
	{
		QC_Image::Delete(QC_ImageFactory::LoadImage(input.c_str(), bits, -1, -1));
		QC_Image::Delete(QC_ImageFactory::LoadImage(input.c_str(), bits, width, height));
	}
	return 0;
}
