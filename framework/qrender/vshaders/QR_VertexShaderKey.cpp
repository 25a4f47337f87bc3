// Texture-source registers and light variants of the generated shaders.
#include "QR_VertexShaderKey.h"

QR_VertexShaderSettings QR_VertexShaderSettings::ourSettings;

s32 QR_GetTexSourceRegisters(u32 aSourceWord)
{
	u32 code = aSourceWord & QR_VSSRC_CODE_MASK;
	// For texture sets the constants bit alone decides: 0x10003 masks to code 3, below 8, and
	// gives 2, while plain 3 gives 0. From code 8 on that bit is ignored.
	if (code < QR_VSSRC_EYE_POSITION)
		return (aSourceWord & QR_VSSRC_CONSTANTS) ? 2 : 0;
	switch (code)
	{
	case QR_VSSRC_PROJECTED_TEXTURE:
	case QR_VSSRC_WORLD_REFLECTION:
	case QR_VSSRC_SPHERICAL_LIGHT:
	case QR_VSSRC_WORLD_POSITION:
	case QR_VSSRC_SOFT_PARTICLE:
		return 3;
	case QR_VSSRC_SCREEN_MATRIX:
	case QR_VSSRC_WORLD_UV01:
		return 4;
	case QR_VSSRC_SCREEN_BLEND:
		return 2;
	case QR_VSSRC_DISTANCE_FADE:
		return 1;
	// Codes 8 to 11, 16 to 19 and 23 end here, as do unknown ones.
	default:
		return 0;
	}
}

void QR_GetVariantLights(s32 aVariant, s32& aLightCountOut, s32& aDirectionalCountOut)
{
	// Row 4, {2, 1}, means light 0 is directional and light 1 is not.
	static const s32 ourLights[6][2] = {{0, 0}, {1, 1}, {1, 0}, {2, 2}, {2, 1}, {2, 0}};
	if (aVariant < 0 || aVariant > 5)
	{
		aLightCountOut = 0;
		aDirectionalCountOut = 0;
		return;
	}
	aLightCountOut = ourLights[aVariant][0];
	aDirectionalCountOut = ourLights[aVariant][1];
}
