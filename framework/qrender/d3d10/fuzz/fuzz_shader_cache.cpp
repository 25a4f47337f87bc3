// Any bytes as the program file (".bin") of a shader cache entry in the
// user's cache folder, beside the ".src" file of the source it is asked for:
// the GL back end's shader compile reads the entry (layout, SPIR-V
// validation) and takes its GLSL, or throws it away and compiles the source
// again, which writes the entry anew. The cache folder is the fuzz folder
// ($XDG_CACHE_HOME), the renderer the recording one of the tests, of the
// Direct3D 10 type.
#include "QR_GlShaderBridge.h"

#include "QC_Str.h"
#include "QR_GlShaderCompiler.h"
#include "QR_RecordingRender.h"
#include "QR_ShaderCache.h"

#include "FuzzFiles.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
	const char* const theFuzzSource =
		"struct VSOUT { float4 oPos : POSITION; };\n"
		"VSOUT main(float4 p : POSITION) { VSOUT o; o.oPos = p * 2.0; return o; }\n";

	// The entry's path without its extension, its folders made.
	const std::string& FuzzEntryPath(QR_Render& aRender)
	{
		static const std::string ourPath = [&aRender] {
			if (setenv("XDG_CACHE_HOME", FuzzFolder().c_str(), 1) != 0)
				std::abort();
			QR_ShaderCache::ourEnabledFlag = true;
			QR_Render::ourRendererType = QR_RENDERER_D3D10;
			QC_Str<char> path;
			const u8 byte = 0;
			if (!QR_ShaderCache::GetEntryPath(theFuzzSource, "standard", true, path) ||
				!aRender.ShaderCache_Write(theFuzzSource, &byte, 1, "standard"))
				std::abort();
			return std::string(path.GetText());
		}();
		return ourPath;
	}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	static QR_RecordingRender* ourRender = new QR_RecordingRender;
	const std::string& path = FuzzEntryPath(*ourRender);
	if (aSize > (1u << 20) ||
		!FuzzWriteInput(path + ".src", reinterpret_cast<const uint8_t*>(theFuzzSource), std::strlen(theFuzzSource)) ||
		!FuzzWriteInput(path + ".bin", aData, aSize))
		return 0;
	std::string glsl;
	std::string messages;
	// The source compiles, so an entry is either used or replaced.
	if (!QR_GlShaderBridge::Compile(*ourRender, theFuzzSource, QR_GlShaderStage::VERTEX, "standard", glsl, messages))
		std::abort();
	return 0;
}
