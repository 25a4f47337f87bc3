// QR_GlShaderCompiler: the compile bridge from Direct3D-style HLSL to the
// GLSL 450 that the GL back end hands to the driver:
//   HLSL text -> glslang's HLSL front end (DX9-compatible mode) -> SPIR-V
//   -> spirv-val (SPIRV-Tools) -> SPIRV-Cross -> GLSL 450.
//
// Conventions the GLSL keeps, so that the back end can bind by number:
// - Stage inputs and outputs get their location from their semantic
//   (GetSemanticLocation): the vertex inputs match the vertex layout's
//   attribute numbers, and a vertex shader's outputs meet a pixel shader's
//   inputs of the same semantic whatever their order.
// - A vertex shader's output "POSITION" is the clip-space position (as on
//   Direct3D 10 with Direct3D 9 sources).
// - Constant buffers keep the binding of their "register(bN)" (0 without
//   one); texture and sampler pairs become combined samplers that keep the
//   texture's binding.
// - Programs are written for separable program objects (the gl_PerVertex
//   block is declared).
//
// Pure functions of their input; any thread (glslang is set up once per
// process on first use). Failure is a false result with the tool's messages
// in aMessagesOut; nothing is logged here.
#pragma once

#include "QC_Types.h"

#include <string>
#include <vector>

enum class QR_GlShaderStage
{
	VERTEX,
	PIXEL,
};

class QR_GlShaderCompiler
{
public:
	// HLSL to SPIR-V, entry point anEntry.
	[[nodiscard]] static bool CompileHlsl(const char* aSource, QR_GlShaderStage aStage, const char* anEntry,
		std::vector<u32>& aSpirvOut, std::string& aMessagesOut);
	// The SPIR-V validator's verdict on a module (for OpenGL 4.5).
	[[nodiscard]] static bool ValidateSpirv(const u32* aWords, size_t aWordCount, std::string& aMessagesOut);
	// SPIR-V to GLSL 450 with the conventions above.
	[[nodiscard]] static bool TranslateSpirv(const u32* aWords, size_t aWordCount, std::string& aGlslOut,
		std::string& aMessagesOut);

	// The location of a stage input or output by its semantic (any case,
	// trailing digits the index): POSITION 0, BLENDWEIGHT 1, BLENDINDICES 2,
	// NORMAL 3, COLOR 4 + n (n < 2), FOG 6, PSIZE 7, TEXCOORD 8 + n (n < 8).
	// POSITIONT shares 0 with POSITION. -1 for any other semantic.
	[[nodiscard]] static s32 GetSemanticLocation(const char* aSemantic);
};
