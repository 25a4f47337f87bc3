// Test helpers of the particle tests: a renderer that reads surface files and
// hands out textures from pictures in memory (128 x 128 for names with
// "atlas128", a texture of unknown size for "nosize", else 64 x 32), with the
// current folder on the particle fixtures (tools/fixtures/
// make_particle_definitions.py).
#pragma once

#include "QF_TestSupport.h"
#include "QR_Error.h"
#include "QR_SharedParticleData.h"
#include "QR_SurfaceTestRender.h"

#include <cstring>

class QR_ParticleTestRender : public QR_SurfaceTestRender
{
public:
	QR_ParticleTestRender()
	{
		QR_Surface::ourGetTexture = &QR_ParticleTestRender::GetTexture;
		mySettings.mySurfacePerfSetting = 2;
		QR_Error::SetQRenderError2(0, 0, "");
	}

	bool LoadSurface(QR_Surface* aSurface) override
	{
		aSurface->Clear();
		return QR_Surface::Load(aSurface, nullptr);
	}

	// Locks succeed with myTexturePitch bytes a row when it is 0 or more.
	bool LockTexture(QR_Texture* aTexture, void** aPointerOut, s32* aPitchOut, s32 aLevel) override
	{
		if (myTexturePitch < 0)
			return QR_SurfaceTestRender::LockTexture(aTexture, aPointerOut, aPitchOut, aLevel);
		myTextureBytes.assign(size_t(myTexturePitch) * 256, 0);
		*aPointerOut = myTextureBytes.data();
		*aPitchOut = myTexturePitch;
		return true;
	}

	// The values of the last upload of constants from register 0.
	std::vector<f32> LastConstantsFromZero() const
	{
		for (auto upload = myConstantUploads.rbegin(); upload != myConstantUploads.rend(); ++upload)
			if (upload->myFirstRegister == 0)
				return upload->myValues;
		return {};
	}

	s32 myTexturePitch = -1;
	std::vector<u8> myTextureBytes;

	static QR_Texture* GetTexture(const char* aName, const char* aKey, s32 anAlphaKind, u32, QR_TexturePicture*, s32)
	{
		if (!std::strstr(aName, "atlas128") && !std::strstr(aName, "nosize"))
			return MakeTexture(aName, aKey, anAlphaKind);
		static u32 texels[128 * 128] = {};
		QR_TexturePicture picture;
		picture.myWidth = 128;
		picture.myHeight = 128;
		picture.myPixels = texels;
		QR_Texture* texture = QR_Texture::GetTexture(aName, aKey, anAlphaKind, QR_TEXTURE_FROM_PICTURE, &picture, 0);
		if (texture && std::strstr(aName, "nosize"))
			texture->myWidth = texture->myHeight = 0;
		return texture;
	}
};

struct QR_ParticleTestWorld
{
	QF_TestCurrentFolder myCurrent{TVN_PARTICLE_FIXTURES};
	QR_ParticleTestRender myRender;
};
