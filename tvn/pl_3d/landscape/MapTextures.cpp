// The ground textures the landscape publishes under fixed names, for the
// surfaces of other objects: the static ground shadow, the road and
// deployment masks and the wreck directions. Each is made from the CPU data
// on first use and sent again when the data change; its kept pixels follow,
// so that a device reset brings back the latest data.
#include "Map.h"

#include "PLCO_Map.h"
#include "QC_DDSBlockCompression.h"
#include "QC_Image.h"
#include "QR_Render.h"
#include "QR_Texture.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
	constexpr s32 locShadowSide = 512;
}

bool Map::PrivUploadTexture(QR_Texture*& aTexture, const char* aName, s32 aWidth, s32 aHeight, u32 aFormatFlag,
	const void* aData, size_t aBytes)
{
	QR_Render* render = QR_Render::ourRenderer;
	if (!render)
		return true;
	if (!aTexture)
	{
		QR_TexturePicture picture;
		picture.myWidth = aWidth;
		picture.myHeight = aHeight;
		picture.myBitsPerPixel = 32;
		picture.myPixels = const_cast<void*>(aData);
		const u32 flags = QR_TEXTURE_FROM_PICTURE | QR_TEXTURE_EXACT_SIZE | QR_TEXTURE_NO_MIPS | QR_TEXTURE_NO_DDS
			| QR_TEXTURE_NO_FALLBACK | aFormatFlag;
		aTexture = QR_Texture::GetTexture(aName, nullptr, QR_ALPHA_BLEND, flags, &picture, -1);
		if (!aTexture)
			return false;
	}
	// A texture of the name made before at another size (still held
	// elsewhere) cannot take the data.
	if (aTexture->myWidth != aWidth || aTexture->myHeight != aHeight)
		return false;
	if (aTexture->myPixels)
		std::memcpy(aTexture->myPixels, aData, aBytes);
	render->UploadTexture(aTexture, static_cast<const u32*>(aData));
	return true;
}

void Map::PrivReleaseTextures()
{
	for (QR_Texture** texture : {&myGroundShadowTexture, &myRoadMaskTexture, &myDeploymentMaskTexture, &myWreckDirectionTexture})
	{
		if (*texture)
			(*texture)->Release();
		*texture = nullptr;
	}
}

void Map::CreateGroundShadow()
{
	if (myGroundShadowTexture || !myMapData || !QR_Render::ourRenderer || myGridWidth < 1)
		return;
	QC_Image* image = QC_Image::Create(32, locShadowSide, locShadowSide);
	if (!image)
		return;
	for (s32 z = 0; z < locShadowSide; ++z)
	{
		for (s32 x = 0; x < locShadowSide; ++x)
		{
			const s32 cell[2] = {std::min(x, myGridWidth - 1), std::min(z, myGridHeight - 1)};
			const f32 shadow = myMapData->GetShadow(cell);
			const u8 h = u8(std::clamp(255 - s32(217.6f * shadow), 0, 255));
			u8* texel = image->myData + (size_t(z) * locShadowSide + size_t(x)) * 4;
			texel[0] = 255;
			texel[1] = h;
			texel[2] = h;
			texel[3] = h;
		}
	}
	std::vector<u8> blocks(size_t(locShadowSide / 4) * size_t(locShadowSide / 4) * 16);
	const bool encodedFlag = QC_EncodeDXT5(image, blocks.data());
	QC_Image::Delete(image);
	if (encodedFlag)
		(void)PrivUploadTexture(myGroundShadowTexture, "pl_groundshadow", locShadowSide, locShadowSide, QR_TEXTURE_DXT5,
			blocks.data(), blocks.size());
}
