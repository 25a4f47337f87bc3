// What the two generated assembly programs (normal mesh, normal map) write
// alike: the version line and input declarations, the bone counts of
// skinning, and the fog lines.
#pragma once

#include "QR_ShaderText.h"
#include "QR_VertexShaderKey.h"

// What the declarations made available.
struct QR_AsmInputs
{
	bool myPositionFlag = false; // v0
	bool myTransformedFlag = false; // the transformed position
	bool myIndicesFlag = false; // v2
	bool myNormalFlag = false; // v3
	bool myColorFlag = false; // v10
	bool myColor2Flag = false; // v11
	s32 myFirstStreamSets = 0;
	u32 myFirstStreamFormat = 0;
};

// The version line ("vs_2_0", "vs_1_1" or none) and the declarations of
// every stream. aTransformedRegister receives a transformed position; with
// aTangentFlag format bit 0x20 declares the tangent frame on v11.
QR_AsmInputs QR_WriteAsmHeader(const QR_VertexShaderKey& aKey, s32 aTransformedRegister, bool aTangentFlag, QR_ShaderText& aTextOut);
// "mova" from version 2.0, "mov" below.
const char* QR_GetAsmAddressMove();
// Position and normal bones per vertex; 0 and 0 for rigid keys.
void QR_GetSkinBones(const QR_VertexShaderKey& aKey, s32& aPositionBonesOut, s32& aNormalBonesOut);
// oFog from the length of r9, or from the transformed position's z.
void QR_WriteAsmFog(bool aPositionFlag, s32 aTransformedRegister, QR_ShaderText& aTextOut);
// The wind's bend of the position r9 (in the object's space at aPosition):
// leaves the bend factor in r1.y and the length of the vertex colour's bend
// direction in r0.w for the normal's bend that follows. The bend direction is
// the vertex colour (zero below the length aThreshold) or anUp without one;
// skinned keys turn it by the vertex's first bone at aBoneBase.
void QR_WriteAsmWindBend(s32 aWindBase, const char* aPosition, s32 aBoneBase, bool aSkinnedFlag, bool aColorFlag,
	const char* aThreshold, const char* anUp, QR_ShaderText& aTextOut);
