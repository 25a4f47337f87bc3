// Stand-in for the texture interface (QR_Texture) of the textures folder:
// the few members the surfaces and the Direct3D layer's pass constants use.
// It carries its own class name so that it and the real QR_Texture can live
// in one program until the surfaces move over to the real one. GetTexture
// loads nothing here: it answers what ourGetTextureHook answers (null
// without a hook), so that a surface keeps empty slot entries as it does for
// a texture that cannot be loaded.
#pragma once

#include "QC_Types.h"

class QR_TextureStandIn
{
public:
	// Texture creation flags the surfaces pass.
	enum : u32
	{
		FLAG_STANDARD = 0x1,
		FLAG_CUBE = 0x4000,
	};

	// A texture with one reference, or null.
	static QR_TextureStandIn* GetTexture(const char* aName, const char* aKey, s32 anAlphaKind, u32 aFlags, void* aPicture,
		s32 aLevelOverride);
	static void AddRef(QR_TextureStandIn* aTexture);
	// Deletes the texture at the last reference.
	static void Release(QR_TextureStandIn* aTexture);

	// Test hook of the stand-in.
	typedef QR_TextureStandIn* (*GetTextureHook)(const char* aName, s32 anAlphaKind, u32 aFlags);
	static inline GetTextureHook ourGetTextureHook = nullptr;

	s32 myRefCount = 1;
	s32 myWidth = 0;
	s32 myHeight = 0;
	s32 myKind = 0; // TEXTURE 0, BUMPMAP 1, CUBEMAP 2 as set by surfaces
	s32 myAlphaKind = 0;
};
