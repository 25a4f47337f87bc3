// QR_D3DVS_Normalmap: the generated vertex shader of normal-mapped meshes
// ("NORMAL_MAP"). Lighting is per pixel, one light per pass: the program
// hands the pixel shader the light, half and camera vectors in tangent space,
// the light colour and attenuation, projected-light coordinates and
// tangent-to-world rows, each in the output register the surface names for
// it. Skinning, wind, fog, packing and the special variants follow the
// normal mesh.
//
// Constants: c0 (0, 2, 1, 0.5), c1-c6 as the normal mesh, wind at c7 (with
// wind), the light block of the pass, the texture block, the bone table.
#pragma once

#include "QR_D3DVS_NormalMesh.h"

class QR_D3DVS_NM_CompiledVertexShader : public QR_D3DVS_CompiledVertexShaderData
{
public:
	enum : s32
	{
		VARIANT_AMBIENT = 0,
		VARIANT_DIRECTIONAL = 1, // light type 0
		VARIANT_POINT = 2, // light type 1
		VARIANT_PROJECTED = 3, // light type 4
		NM_VARIANT_COUNT = 4,
	};

	// Stream count, compression, the first source word, fog, light modes,
	// flags, bit 16 of the second source word, output codes, stream formats.
	bool Matches(const QR_VertexShaderKey& aKey) const override;
	// Ambient and the three light passes; the special ones under their flags.
	bool HasVariant(s32 aVariant) const override;
	QR_ShaderRegisterBases ComputeRegisterBases(s32 aVariant) const override;
	void WriteAssemblySource(s32 aVariant, QR_ShaderText& aTextOut) const override;
	// The same program in HLSL (QR_NormalmapHLSL.cpp), Direct3D 9 or 10 by
	// the renderer-wide settings.
	void WriteHLSLSource(s32 aVariant, QR_ShaderText& aTextOut) const override;

	// The register (oD0 .. oT7) the program writes an output code to; the
	// n-th of several; null for none.
	const char* GetOutputRegister(u32 aCode, s32 anIndex) const;
	// The registers that take texture set 0, at most three: the combined
	// set 0 and 1 output first, then the set 0 outputs in order. Answers
	// their count.
	s32 GetUV0OutputRegisters(const char* aRegistersOut[3]) const;

	// The bones a table from aBoneBase holds within aRegisters: three
	// registers a bone, and one register after the table kept free. The one
	// rule of the bone limit, the upload check and the program's bone array.
	static s32 GetBoneCapacity(s32 aBoneBase, s32 aRegisters) { return (aRegisters - aBoneBase - 1) / 3; }

	// First register of the light (direction or position) in the block of
	// a light pass.
	s32 GetLightRegister() const;
	// Registers of the texture block: animated sets, the world block, the
	// world-position and distance-fade outputs.
	s32 GetTextureRegisters() const;
	bool IsSet0Animated() const { return (myKey.myTexSources[0] & QR_VSSRC_CONSTANTS) != 0; }
	bool IsSet1Animated() const { return (myKey.myTexSources[1] & QR_VSSRC_CONSTANTS) != 0; }
	// Some output has code 12, 20, 21, 22 or 23.
	bool NeedsWorldBlock() const;
	// The last output with code 17, 18 or 19; -1 for none.
	s32 GetLastScreenOutput() const;

private:
	// The lines of a light pass, from the light vector to the outputs.
	void WriteHLSLLightPassPriv(s32 aVariant, bool aColorFlag, const char* aColor, QR_ShaderText& aText) const;
};

class QR_D3DVS_Normalmap : public QR_D3DVS_NormalMesh
{
public:
	QR_D3DVS_Normalmap() : QR_D3DVS_NormalMesh("NORMAL_MAP") {}

	// The normal map uses no source words.
	void PrepareKey(const u8* anOutputCodes, QR_VertexShaderKey& aKey) override;
	u32 HashKey(const QR_VertexShaderKey& aKey) const override;
	// Without a mesh 27 below version 2.0, else 75.
	s32 GetMaxBones(const QR_Mesh* aMesh) override;
	// The normal-map counterpart: one light per pass (myConstantInputs'
	// pass light), upload from c1 or c7, no commit step.
	bool SetConstants(const QR_DrawObjectRecord* anObject) override;
	void InvalidateState() override;
	// The bone table's capacity (GetBoneCapacity) in the light pass with the
	// largest light block: the projected one, or without projected lights
	// the directional and point ones; fill light, wind and texture block
	// move the table up.
	static s32 GetMaxBonesForKey(const QR_VertexShaderKey& aKey, bool aProjectedLightsFlag);

protected:
	s32 GetPackedVertexSize(const QR_Mesh* aMesh) const override;
	s32 GetGroupByteLimit() const override;
	void PackVertices(const QR_Mesh* aMesh, const u8* aVertices, s32 aCount, u8* anOut) const override;
	u32 GetPackedLayout(const QR_Mesh* aMesh) const override;

private:
	QR_NormalmapConstants myNormalmapConstants;
	f32 myProjectorRows[12] = {};
};
