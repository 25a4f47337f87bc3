// libFuzzer target: any bytes as a version-1 ".sur" file, read by the reader
// of the renderer without a device, twice into one surface as a reload does.
// A loaded surface must hold its bounds: pass sets present, a record for
// every default texture, slots only for default textures.
// Built only with -DTVN_FUZZ=ON (make fuzz).
#include "QR_Surface.h"
#include "QR_SurfacePass.h"
#include "QR_SurfaceVersion1.h"

#include "FuzzFiles.h"

#include <cstdlib>
#include <string>

namespace
{
	// The reader's textures without files: every frame stays empty.
	QR_Texture* locNoTexture(const char*, const char*, s32, u32, QR_TexturePicture*, s32)
	{
		return nullptr;
	}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	const std::string input = FuzzFolder() + "/input.sur";
	if (!FuzzWriteInput(input, aData, aSize))
		return 0;
	QR_Surface::ourGetTexture = &locNoTexture;
	QR_Surface surface;
	surface.myName = input;
	for (s32 round = 0; round < 2; ++round)
	{
		if (!QR_LoadSurfaceVersion1(&surface))
			break;
		if (!surface.myNormalPass || !surface.myFadePass
			|| surface.myDefaultTextures.size() != size_t(surface.myDefaultTextureCount)
			|| surface.myQualityFlags.size() != size_t(surface.myDefaultTextureCount)
			|| surface.myNumMaxUsedTextures > surface.myDefaultTextureCount
			|| surface.myDefaultInstance.mySlots.size() != size_t(surface.myNumMaxUsedTextures))
			std::abort();
	}
	return 0;
}
