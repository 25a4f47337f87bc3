// The normal-mesh vertex program in HLSL: the same program as the assembly
// form, for one variant of a compiled record (light variants 0-5, special
// variants -1 and -2). Direct3D 10 (renderer type 2) always uses it, with a
// "cbuffer cb0" block, colours swizzled from the device's byte order and a
// screen-pixel position mapping; Direct3D 9 uses it when the HLSL setting is
// on. Constants bind with "packoffset" on device generation 10, "register"
// otherwise. The text ends with the output structure "VSOUT" put in front
// (QR_WriteOutputStruct). Pure; any thread.
#pragma once

#include "QC_Types.h"
#include "QR_ShaderText.h"
#include "QR_VertexShaderKey.h"

// Writes the program of aVariant into aTextOut (emptied first). aBases are
// the variant's register bases; aSettings give the device generation, the
// renderer type, the available constant registers and whether the device
// takes four unsigned bytes per element.
void QR_WriteNormalMeshHLSL(const QR_VertexShaderKey& aKey, const QR_ShaderRegisterBases& aBases, s32 aVariant,
	const QR_VertexShaderSettings& aSettings, QR_ShaderText& aTextOut);
