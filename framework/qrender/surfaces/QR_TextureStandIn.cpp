/*
 * Hands texture requests to a settable hook and counts references by hand; the last Release
 * deletes the texture.
 */
#include "QR_TextureStandIn.h"

QR_TextureStandIn* QR_TextureStandIn::GetTexture(const char* aName, const char* /*aKey*/, s32 anAlphaKind, u32 aFlags,
	void* /*aPicture*/, s32 /*aLevelOverride*/)
{
	return ourGetTextureHook ? ourGetTextureHook(aName, anAlphaKind, aFlags) : nullptr;
}

void QR_TextureStandIn::AddRef(QR_TextureStandIn* aTexture)
{
	// Unlike Release, this needs a texture that is not null.
	++aTexture->myRefCount;
}

void QR_TextureStandIn::Release(QR_TextureStandIn* aTexture)
{
	if (aTexture && --aTexture->myRefCount == 0)
		delete aTexture;
}
