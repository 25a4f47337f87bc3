// QR_GlShaderBridge: the shader compile of the GL back end. An HLSL source
// goes through the GL layer's bridge (QR_GlShaderCompiler: glslang's HLSL
// front end, SPIR-V, SPIRV-Cross) to GLSL 450, and the result is kept in the
// renderer's shader cache by source text ("gl" folder, the caller's group),
// so that a source is compiled once.
//
// A cache entry's program file holds the SPIR-V module and the GLSL made
// from it (little-endian):
//
//   | field         | type     | size   | meaning                        |
//   |---------------|----------|--------|--------------------------------|
//   | magic         | char[4]  | 4      | "TGL1"                         |
//   | word count n  | u32      | 4      | SPIR-V words that follow       |
//   | module        | u32[n]   | 4 n    | the SPIR-V module              |
//   | text length m | u32      | 4      | GLSL bytes that follow         |
//   | GLSL          | char[m]  | m      | the GLSL 450 text, no NUL      |
//
// A cached module is checked by the SPIR-V validator before its GLSL is
// used; an entry that is cut short, of another layout or whose module does
// not validate is deleted and the source compiled again.
//
// Failure (the source does not compile or translate) is a false result with
// the tools' messages; the caller reports it. Threads: under the device
// lock, like every shader compile of the renderer.
#pragma once

#include "QC_Types.h"

#include <string>

class QR_Render;
enum class QR_GlShaderStage;

class QR_GlShaderBridge
{
public:
	// GLSL of aSource's entry "main" for aStage, from the cache group aGroup
	// or newly compiled (and then written to the cache).
	[[nodiscard]] static bool Compile(QR_Render& aRender, const char* aSource, QR_GlShaderStage aStage,
		const char* aGroup, std::string& aGlslOut, std::string& aMessagesOut);

	// Compiles that skipped the cache since the process started (for tests
	// and statistics).
	static inline u32 ourCompileCount = 0;
};
