#include "QR_TextureStandIn.h"

QR_Texture* QR_Texture::GetTexture(const char* aName, const char* /*aKey*/, s32 anAlphaKind, u32 aFlags,
	void* /*aPicture*/, s32 /*aLevelOverride*/)
{
	return ourGetTextureHook ? ourGetTextureHook(aName, anAlphaKind, aFlags) : nullptr;
}

void QR_Texture::AddRef(QR_Texture* aTexture)
{
	++aTexture->myRefCount;
}

void QR_Texture::Release(QR_Texture* aTexture)
{
	if (aTexture && --aTexture->myRefCount == 0)
		delete aTexture;
}
