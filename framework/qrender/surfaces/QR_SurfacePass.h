// QR_SurfacePass: one way of drawing an object with a surface, parsed from
// one pass block of a ".sur" file: blend, fade blend, alpha test, depth
// write, colour write, depth bias, fog colour, the texture remap, the pixel
// shader's constants and its source. The device back end compiles it in
// QR_Render::PrepareSurfacePass and owns the device data.
//
// Pass block statements (upper case outside CODE):
//   PASS0 { ... }                  parsed into this same pass
//   PASS<name> { ... }             a sub-pass
//   BLEND = OFF|ADD|ALPHABLEND|<src> <dst>, FADEBLEND = ...
//   ALPHATEST = OFF|ALWAYS|<func> <reference>
//   ZWRITE = DEFAULT|ON|OFF
//   FOGCOLOR = DEFAULT|(r,g,b)|<hex>
//   TEXTUREREMAP = (i,j,...)       sampler n reads slot entry n; each entry
//                                  names a default texture of the surface
//   COLORWRITE = DEFAULT|(r,g,b,a)
//   DEPTHBIAS = DEFAULT|(bias,slope) each STANDARD or a number
//   SETCONSTANT[n] = (x,y,z,w) | <name> [* f | * (x,y,z,w)]
//   CODE { HLSL(profile,entry) ... | <asm version line> ... }
//
// Named-value codes of SETCONSTANT (mySource): 0 COLOR, 1 COLORBX2,
// 2 INVCOLOR, 3 AMBIENCE/AMB_COLOR, 4 explicit value, 5 WORLDTOCAMERA33 (3
// registers), 6 TO_SUN_VECTOR, 7 TO_SUN_VECTOR_XZ, 8 TO_SUN_VECTOR_CAMERA_SPACE,
// 9 SUN_COLOR, 10 + n PIXELOFFSETTEXTUREn, 20 AMB_PLUS_HALF_SUN_COLOR,
// 21 RIMLIGHT_DATA4X3/SIDESPEC_DATA4X3 (3 registers), 22 + n CUSTOMn,
// 38 VIEWPORT; any other name 0.
#pragma once

#include "QR_Surface.h"

#include <string>
#include <vector>

enum QR_SurfaceLightType : s32
{
	QR_LIGHT_DIR = 0,
	QR_LIGHT_PNT = 1,
	QR_LIGHT_PRJ = 2,
	QR_LIGHT_TYPES = 3,
};

class QR_SurfacePass
{
public:
	enum : s32
	{
		NAME_LENGTH = 127,
		// PASS blocks nested deeper are refused (error 5).
		MAX_NESTING = 8,
	};

	QR_SurfacePass() = default;
	~QR_SurfacePass() { Free(); }
	QR_SurfacePass(const QR_SurfacePass&) = delete;
	QR_SurfacePass& operator=(const QR_SurfacePass&) = delete;

	// Parses the block whose header is at anIndex into aPass (named by its
	// creator); anIndex ends on the block's closing "}". aTextureKinds holds
	// the kinds of the load's aTextureCount default textures. Prepares the
	// pass with QR_Render::PrepareSurfacePass unless it has device data.
	// False on a nested block that fails (error 5), a remap entry that names
	// no default texture, a word longer than its room or blocks nested beyond
	// MAX_NESTING (error 5, logged), or a failed prepare.
	[[nodiscard]] static bool Parse(const std::vector<std::string>& aLines, s32& anIndex, QR_SurfacePass* aPass,
		QR_Surface* aSurface, const s32* aTextureKinds, s32 aTextureCount, s32 aDepth = 0);

	// Frees remap, sub-passes, variants, constants and texts (the device data
	// are the back end's and released before).
	void Free();
	// Moves everything of aSource into this pass and frees aSource.
	void TakeFrom(QR_SurfacePass* aSource);

	// Largest remap entry of the pass and its light-type variants; 0 without.
	[[nodiscard]] static u32 GetMaxTextureIndex(const QR_SurfacePass* aPass);
	// The same over the pass and each of its sub-passes.
	[[nodiscard]] static u32 GetMaxTextureIndexDeep(const QR_SurfacePass* aPass);

	std::string myName;
	bool myAlphaTestFlag = false; // set by PrepareSurfacePass
	bool myFadeBlendFlag = false;
	bool myFogOverrideFlag = false;
	s32 myAlphaReference = 0;
	s32 myDepthWriteMode = 0; // 0 renderer default, 1 on, 2 off
	u32 myFogColor = 0; // 0x00RRGGBB
	bool myRemapFlag = false; // without a remap sampler i reads slot i
	std::vector<s32> myTextureRemap;
	s32 mySourceBlend = 2;
	s32 myDestinationBlend = 1;
	s32 myFadeSourceBlend = 5;
	s32 myFadeDestinationBlend = 6;
	s32 myAlphaCompareFunction = 7;
	bool myColorWriteDefaultFlag = true;
	u8 myColorWriteMasks[4] = {1, 1, 1, 0};
	bool myDepthBiasDefaultFlag = true;
	f32 myDepthBias = 0.0f;
	f32 mySlopeScaledDepthBias = 0.0f;
	s32 myHLSLFlag = 0;
	std::string myShaderProfile = "ps_0_0";
	std::string myEntryPoint;
	std::string myShaderSource;
	std::vector<QR_SurfacePassConstant> myConstants;
	QR_SurfacePass* myLightVariants[QR_LIGHT_TYPES] = {nullptr, nullptr, nullptr}; // owned
	std::vector<QR_SurfacePass*> mySubPasses; // owned
	void* myDeviceData = nullptr; // the back end's
};

// Copies the header line at anIndex and every line up to and including the
// "}" that closes its block into aBlockOut; anIndex ends after it.
void QR_SurfaceExtractBlock(std::vector<std::string>& aBlockOut, const std::vector<std::string>& aLines, s32& anIndex);

// Name tables (ignoring case).
// "ZERO" 1 .. "SRCALPHASAT" 11; 0 unrecognised.
[[nodiscard]] s32 QR_SurfaceBlendFactor(const char* aName);
// "NEVER" 0 .. "ALWAYS" 7; -1 unrecognised.
[[nodiscard]] s32 QR_SurfaceCompareFunc(const char* aName);
// The same counted from 1; 0 unrecognised.
[[nodiscard]] s32 QR_SurfaceCompareFunc1(const char* aName);
