// libFuzzer target: any bytes as a ".sur" surface file, read by the Direct3D
// layer's LoadSurface (version line, preprocessor, configuration choice,
// text inserts, default textures, pass blocks) with a define text, loaded
// twice into one surface as a reload does. A loaded surface must hold its
// limits: at most 32 default textures, slots only for default textures.
// Built only with -DTVN_FUZZ=ON (make fuzz).
#include "QR_RenderD3D.h"
#include "QR_Surface.h"
#include "QR_SurfacePass.h"

#include "FuzzFiles.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	const std::string input = FuzzFolder() + "/input.sur";
	if (!FuzzWriteInput(input, aData, aSize))
		return 0;
	QR_Surface surface;
	surface.myName = input;
	surface.myDefineText = "SOFT_SHADOWS,Fancy";
	for (s32 round = 0; round < 2; ++round)
	{
		if (!QR_RenderD3D::LoadSurfaceFile(&surface))
			break;
		if (surface.myNormalPass == nullptr || surface.myDefaultTextureCount > QR_Surface::MAX_DEFAULT_TEXTURES
			|| surface.myNumMaxUsedTextures > surface.myDefaultTextureCount
			|| surface.myDefaultInstance.mySlots.size() != size_t(surface.myNumMaxUsedTextures))
			std::abort();
		(void)QR_Surface::GetPassIndex(&surface, "AmbiencePass");
	}
	return 0;
}
