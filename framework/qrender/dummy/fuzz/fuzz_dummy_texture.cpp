// libFuzzer target: any bytes as "input.dds" through QR_Texture::GetTexture
// on the renderer without a device (made through the renderer factory), so
// that its LoadSpecialTexture reads the header, at the texture qualities 0
// and 1 and with the flag that keeps every level. Every texture made is
// released again. Built only with -DTVN_FUZZ=ON (make fuzz); seeded with the
// DDS fixtures of tools/fixtures/make_dummy_textures.py.
#include "QR_RenderDummy.h"
#include "QR_RenderFactory.h"
#include "QR_Texture.h"

#include "FuzzFiles.h"

#include <cstdio>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	static bool ourReadyFlag = [] {
		QR_RenderDummy::Register();
		return QR_RenderFactory::CreateRenderer(nullptr, QR_RENDERER_NO_DEVICE);
	}();
	if (!ourReadyFlag)
		return 0;

	const std::string name = FuzzFolder() + "/input.dds";
	if (!FuzzWriteInput(name, aData, aSize))
		return 0;
	struct Load
	{
		s32 myQuality;
		u32 myFlags;
	};
	for (const Load& load : {Load{0, QR_TEXTURE_SCALE}, Load{1, QR_TEXTURE_SCALE}, Load{1, QR_TEXTURE_SCALE | QR_TEXTURE_NO_SKIP}})
	{
		QR_Render::ourRenderer->mySettings.myTextureQuality = load.myQuality;
		QR_Texture* texture = QR_Texture::GetTexture(name.c_str(), nullptr, 0, load.myFlags | QR_TEXTURE_NO_FALLBACK, nullptr, -1);
		if (texture)
			texture->Release();
	}
	std::remove(name.c_str());
	return 0;
}
