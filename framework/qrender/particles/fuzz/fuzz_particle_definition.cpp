// libFuzzer target: any bytes as a ".pe" particle definition, loaded through
// the registry on a recording renderer with a surface file beside it and
// textures from a picture in memory. A loaded generic definition must hold
// its bounds: frames, phases and particle counts within their limits.
// Built only with -DTVN_FUZZ=ON (make fuzz).
#include "QR_RecordingRender.h"
#include "QR_SharedGenericParticleData.h"
#include "QR_Surface.h"

#include "FuzzFiles.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace
{
	class FuzzParticleRender : public QR_RecordingRender
	{
	public:
		bool LoadSurface(QR_Surface* aSurface) override
		{
			aSurface->Clear();
			return QR_Surface::Load(aSurface, nullptr);
		}
	};

	QR_Texture* locPictureTexture(const char* aName, const char* aKey, s32 anAlphaKind, u32, QR_TexturePicture*, s32)
	{
		static u32 texels[128 * 128] = {};
		QR_TexturePicture picture;
		picture.myWidth = 128;
		picture.myHeight = 128;
		picture.myPixels = texels;
		return QR_Texture::GetTexture(aName, aKey, anAlphaKind, QR_TEXTURE_FROM_PICTURE, &picture, 0);
	}

	void locSetUp()
	{
		static bool done = false;
		if (done)
			return;
		done = true;
		static FuzzParticleRender render;
		render.mySettings.mySurfacePerfSetting = 2;
		QR_Render::ourRenderer = &render;
		QR_Surface::ourGetTexture = &locPictureTexture;
		if (chdir(FuzzFolder().c_str()) != 0)
			std::abort();
		std::ofstream("surface.sur") << "DEFAULTTEXTURES\n{\nTEXTURE smoke.tga\n}\nCONFIG\n{\nNORMALPASS\n{\n"
										"TEXTUREREMAP = (0)\n}\n}\n";
	}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	locSetUp();
	const std::string input = FuzzFolder() + "/input.pe";
	if (!FuzzWriteInput(input, aData, aSize))
		return 0;
	QR_SharedParticleData* data = QR_SharedParticleData::GetSharedData(input.c_str());
	if (!data)
		return 0;
	if (data->myKind == QR_PARTICLEDATA_GENERIC)
	{
		const auto* generic = static_cast<const QR_SharedGenericParticleData*>(data);
		if (generic->myNumFrames < 1 || generic->myNumFrames > QR_SharedGenericParticleData::MAX_FRAMES
			|| size_t(generic->myNumFrames) != generic->myFrames.size()
			|| generic->myNumPhases != s32(generic->myPhases.size()) || generic->myMaxParticles < 1
			|| generic->myMaxParticles > QR_SharedGenericParticleData::MAX_PARTICLES || !generic->mySurfaceInstance)
			std::abort();
	}
	data->Release();
	return 0;
}
