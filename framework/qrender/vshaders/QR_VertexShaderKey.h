// QR_VertexShaderKey: what selects a generated vertex program. Each mesh
// fills one (stream formats, packing, light modes, texture-coordinate
// sources, the surface's ten output codes, fog, flags); meshes with equal
// keys share one compiled entry of the shader. Beside it the words the
// generators and their back ends share: key flags, output codes, texture
// source words, the light variants, the constant-register bases of one
// variant and the renderer-wide vertex-shader settings.
#pragma once

#include "QC_Types.h"

// Flags word of the key. The surface's VERTEXSHADER option bits and the bits
// the mesh sets itself.
enum : u32
{
	QR_VSKEY_NORMALIZENORMALS = 0x1,
	QR_VSKEY_OVERBRIGHT = 0x2,
	QR_VSKEY_NOAMBIENCEINLIGHTCALC = 0x4,
	QR_VSKEY_SPECIAL_VCOL = 0x8,
	QR_VSKEY_SPECIAL_WSPOSANDWSNORMAL = 0x10,
	QR_VSKEY_PACKED_ALLOWED = 0x20, // set for every prepared mesh
	QR_VSKEY_ONE_BONE = 0x40, // first bone index only, no weights
	QR_VSKEY_CUSTOM01 = 0x80,
	QR_VSKEY_CUSTOM02 = 0x100,
	QR_VSKEY_CUSTOM03 = 0x200,
	QR_VSKEY_CUSTOM04 = 0x400,
	QR_VSKEY_OVERBRIGHTHALF = 0x800,
	QR_VSKEY_DIFFUSEFULLDOT3RANGE = 0x1000,
	QR_VSKEY_MESH_2000 = 0x2000, // kept from the mesh
	QR_VSKEY_UNCOMPRESSED = 0x4000, // positions stay 32-bit floats
	QR_VSKEY_FILLLIGHTINAMBPASS = 0x8000,
	QR_VSKEY_FINE_POSITIONS = 0x10000, // 16-bit positions in 1/1200 units
	QR_VSKEY_WIND = 0x20000,
	// The bits the surface owns: the mesh clears them before or-ing in the
	// surface's options (0x1 and 0x400 are or-ed without clearing).
	QR_VSKEY_SURFACE_OWNED = 0x2 | 0x4 | 0x8 | 0x10 | 0x80 | 0x100 | 0x200 | 0x800 | 0x1000 | 0x8000,
};

// Output codes: what the surface asks a register (oD0, oD1, oT0 .. oT7) to
// carry; the surfaces' output-value table.
enum : u32
{
	QR_VSOUT_DEFAULT = 0,
	QR_VSOUT_LIGHTRGB = 1,
	QR_VSOUT_TSLIGHTVECTORBXHALF = 2,
	QR_VSOUT_TSHALFVECTOR = 3,
	QR_VSOUT_TSCAMERAVECTOR = 4,
	QR_VSOUT_LIGHTPROJECTION = 5,
	QR_VSOUT_ATTENUATION = 6,
	QR_VSOUT_INVTANSPACE0 = 7,
	QR_VSOUT_INVTANSPACE1 = 8,
	QR_VSOUT_INVTANSPACE2 = 9,
	QR_VSOUT_UV0 = 10,
	QR_VSOUT_UV1 = 11,
	QR_VSOUT_WSREFLECTIONVECTOR = 12,
	QR_VSOUT_TSLIGHTVECTOR = 13,
	QR_VSOUT_TEXPROJECTION = 14,
	QR_VSOUT_TEXPROJECTIONWDIV = 15,
	QR_VSOUT_NOLIGHTCALC = 16,
	QR_VSOUT_SCREENSPACEUV01 = 17,
	QR_VSOUT_WORLDPOSUV01 = 18,
	QR_VSOUT_DISTANCEFADE = 19,
	QR_VSOUT_WSCAMERAVECTOR = 20,
	QR_VSOUT_TANTOWORLD33XAXIS = 21,
	QR_VSOUT_TANTOWORLD33YAXIS = 22,
	QR_VSOUT_TANTOWORLD33ZAXIS = 23,
	QR_VSOUT_FRESNELTERM = 24,
	QR_VSOUT_VERTEXLIGHTCALC = 25,
	QR_VSOUT_VERTEXCOLOR = 26,
	QR_VSOUT_BONECOLOR = 27,
	QR_VSOUT_UV0AND1 = 28,
	QR_VSOUT_REGISTER_COUNT = 10, // oD0, oD1, oT0 .. oT7
};

// Texture-coordinate source words: bits 0-15 the source code, bit 16 the
// source has constant registers of its own (or an animated texture set),
// bit 18 projected, bit 19 normalised, bits 29-31 the vertex input set.
enum : u32
{
	QR_VSSRC_CODE_MASK = 0xffff,
	QR_VSSRC_CONSTANTS = 0x10000,
	QR_VSSRC_PROJECTED = 0x40000,
	QR_VSSRC_NORMALISED = 0x80000,
	QR_VSSRC_INPUT_SHIFT = 29,

	// Codes 0-7 are vertex texture sets.
	QR_VSSRC_EYE_POSITION = 8,
	QR_VSSRC_EYE_NORMAL = 9,
	QR_VSSRC_EYE_REFLECTION = 10,
	QR_VSSRC_SCREEN_POSITION = 11,
	QR_VSSRC_PROJECTED_TEXTURE = 12,
	QR_VSSRC_WORLD_REFLECTION = 13,
	QR_VSSRC_SCREEN_MATRIX = 14,
	QR_VSSRC_SPHERICAL_LIGHT = 15,
	QR_VSSRC_BONE_UV_OFFSET = 16,
	QR_VSSRC_BONE_POSITION_OFFSET = 17,
	QR_VSSRC_BONE_CENTRE_NORMAL = 18,
	QR_VSSRC_OBJECT_POSITION = 19,
	QR_VSSRC_WORLD_POSITION = 20,
	QR_VSSRC_WORLD_UV01 = 21,
	QR_VSSRC_SCREEN_BLEND = 22,
	QR_VSSRC_BONE_COLOR = 23,
	QR_VSSRC_DISTANCE_FADE = 24,
	QR_VSSRC_SOFT_PARTICLE = 25,
};

struct QR_VertexShaderKey
{
	enum : u32
	{
		MAX_STREAMS = 4,
		MAX_TEX_SOURCES = 8,
	};

	u32 myStreamCount = 0;
	u32 myStreamFormats[MAX_STREAMS] = {}; // vertex-format words
	u32 myCompressionMode = 0; // 0 unpacked, 1 compact packed, 2 wide packed
	u32 myDiffuseMode = 0; // 0 unlit, 1 and 2 lit, 3 lit times the vertex colour
	u32 myDiffuseExtra = 0; // cleared with the diffuse mode
	u32 mySpecularMode = 0; // 0 none, 1 light colour, 2 object colour, 3 times the vertex colour
	u32 mySpecularExtra = 0; // cleared with the specular mode
	u32 myTexSourceCount = 0;
	u32 myTexSources[MAX_TEX_SOURCES] = {};
	u32 myOutputCodes[QR_VSOUT_REGISTER_COUNT] = {};
	u8 myFogFlag = 0;
	u32 myFlags = 0;
};

// Constant registers a texture source word uploads (texture sets: 2 with
// QR_VSSRC_CONSTANTS, else 0).
s32 QR_GetTexSourceRegisters(u32 aSourceWord);
// Light count and directional-light count of a light variant 0..5 (both 0
// for any other index). Directional lights come first.
void QR_GetVariantLights(s32 aVariant, s32& aLightCountOut, s32& aDirectionalCountOut);

// First constant registers of one variant of a compiled program, and the
// back end's device object for it.
struct QR_ShaderRegisterBases
{
	s32 myWindBase = 0;
	s32 myLightBase = 0;
	s32 myTextureBase = 0;
	s32 myBoneBase = 0;
	void* myDeviceShader = nullptr; // back end's
};

// The renderer-wide settings the generated shaders read. The Direct3D layer
// fills them at device set-up; they live here until that layer exists.
struct QR_VertexShaderSettings
{
	enum : s32
	{
		VERSION_1_1 = 0x101,
		VERSION_2_0 = 0x200,
	};

	s32 myVersion = VERSION_2_0; // other values than these two leave the version line out
	s32 myConstantRegisters = 96; // available vertex-shader constants
	bool myHLSLFlag = false; // write HLSL instead of assembly
	u8 myDeviceGeneration = 9; // 9 or 10; 10 binds constants with "packoffset"
	s32 myRendererType = 1; // 2 = Direct3D 10: "cbuffer" blocks and colour swizzles
	bool myUByte4Flag = true; // the device takes four unsigned bytes per element
	// Meshes keep a packed copy of their vertices and free their own vertex
	// data after the first buffer fill (unless the mesh keeps them).
	bool myKeepPackedCopiesFlag = true;

	static QR_VertexShaderSettings ourSettings;
};
