// libFuzzer target: any bytes as a texture file, once as "input.tga" through
// the image factory and once as "input.dds" read directly, each through
// QR_Texture::GetTexture with the texture recording renderer (a device that
// loads DDS files as the renderer without a device does), at the quality
// levels 0 and 2. Every texture made is released again. Built only with
// -DTVN_FUZZ=ON (make fuzz).
#include "QR_TextureRecordingRender.h"

#include "QC_ImageFactory.h"

#include "FuzzFiles.h"

#include <cstdio>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	static bool ourReadyFlag = QC_ImageFactory::Create();
	static QR_TextureRecordingRender* ourRender = [] {
		auto* render = new QR_TextureRecordingRender;
		render->mySupportsDXT5Flag = true;
		QR_Render::ourRenderer = render;
		return render;
	}();
	if (!ourReadyFlag)
		return 0;

	for (const char* extension : {".tga", ".dds"})
	{
		const std::string name = FuzzFolder() + "/input";
		if (!FuzzWriteInput(name + extension, aData, aSize))
			return 0;
		for (s32 quality : {0, 2})
		{
			ourRender->mySettings.myTextureQuality = quality;
			ourRender->Calls().clear();
			// A DDS name with the NO_DDS flag is never read directly: the
			// ".tga" request keeps the image factory's path.
			const u32 flags = extension[1] == 't' ? 1u | 0x8u : 1u;
			QR_Texture* texture = QR_Texture::GetTexture((name + extension).c_str(), nullptr, 0, flags, nullptr, -1);
			if (texture)
				texture->Release();
		}
		std::remove((name + extension).c_str());
	}
	return 0;
}
