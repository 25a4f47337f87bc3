// libFuzzer target: any bytes as the radar block of a server's extended
// ping answer, drawn on a small minimap as the server list draws it; the
// block is copied to a buffer of exactly its size so that any read past it
// is caught. Built only with -DTVN_FUZZ=ON (make fuzz).
#include "TVNVORN_GameRadar.h"

#include "QC_Image.h"

#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	static QC_Image* minimap = QC_Image::Create(32, 37, 23);
	static QC_Image* icon = QC_Image::Create(32, 3, 3);
	std::memset(icon->myData, 0xFF, size_t(icon->mySize));
	std::memset(minimap->myData, 0, size_t(minimap->mySize));
	const u32 count = aSize > 4096 ? 4096 : u32(aSize);
	std::vector<u8> bytes(aData, aData + count);
	(void)TVNVORN_GameRadar::Draw(*minimap, icon, bytes.data(), count, TVNVORN_GameRadar::Colours());
	return 0;
}
