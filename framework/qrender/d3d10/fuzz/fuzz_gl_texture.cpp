// Any bytes as a DDS texture file loaded by the GL back end (the renderer of
// type 2 on a headless Mesa context): QR_Texture::GetTexture reads it
// directly, the back end picks its levels, widens 24-bit texels and uploads
// them, at the quality levels 0 and 2; the texture is released again. A GL
// error the upload causes ends the run as a finding. The texture pool is
// off: without frames nothing would age its free textures, which would pile
// up in every size the inputs make.
#include "QR_GlContext.h"
#include "QR_RenderD3D10.h"
#include "QR_Texture.h"

#include "FuzzFiles.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace
{
	constexpr u32 theGlDebugTypeError = 0x824C;

	void FuzzGlMessage(u32 aType, u32 aSeverity, const char* aMessage)
	{
		if (aType != theGlDebugTypeError)
			return;
		std::fprintf(stderr, "GL error (severity 0x%x): %s\n", aSeverity, aMessage);
		std::abort();
	}

	QR_RenderD3D10* FuzzMakeRender()
	{
		QR_GlContext::ourDebugMessageHook = &FuzzGlMessage;
		static std::unique_ptr<QR_GlContext> ourContext = QR_GlContext::CreateHeadless(true);
		if (!ourContext || !ourContext->MakeCurrent())
			return nullptr;
		QR_RenderD3D10::ourContext = ourContext.get();
		QR_RenderD3D10::ourActiveStreamCount = 1;
		auto* render = new QR_RenderD3D10;
		render->mySettings.myWidth = 16;
		render->mySettings.myHeight = 16;
		if (!render->SetupDevice())
			return nullptr;
		render->EnableTexturePooling(false);
		render->mySupportsDXT5Flag = true;
		render->myMaxTextureSize = 256;
		QR_Render::ourRenderer = render;
		return render;
	}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	static QR_RenderD3D10* ourRender = FuzzMakeRender();
	if (!ourRender)
		std::abort();
	const std::string name = FuzzFolder() + "/input.dds";
	if (aSize > (1u << 22) || !FuzzWriteInput(name, aData, aSize))
		return 0;
	for (s32 quality : {0, 2})
	{
		ourRender->mySettings.myTextureQuality = quality;
		QR_Texture* texture = QR_Texture::GetTexture(name.c_str(), nullptr, 0, 1u, nullptr, -1);
		if (texture)
			texture->Release();
	}
	std::remove(name.c_str());
	return 0;
}
