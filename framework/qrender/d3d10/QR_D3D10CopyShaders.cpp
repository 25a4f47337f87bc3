// The two shader pairs the renderer of type 2 draws its own rectangles and
// copies with: compiled as they are (no pass rewriting) through the bridge
// with group "qrender", two tries each, the second after the cache entry
// is deleted.
#include "QR_RenderD3D10.h"

#include "QC_Debug.h"
#include "QR_D3D10PixelRewrite.h"
#include "QR_Error.h"
#include "QR_GlShaderBridge.h"
#include "QR_GlShaderCompiler.h"
#include "QR_ShaderListing.h"
#include "QR_VertexElements.h"

namespace
{
	enum : s32
	{
		ERROR_SHADER = 3,
	};

	// The position passes through unchanged, so the vertices must already be in clip space. The
	// swizzle zyxw swaps the first and third colour bytes: bytes stored as blue, green, red, alpha
	// come out as the right colour.
	const char* const theClearRectVertexText =
		"struct VSINPUT\t\t \n{\t\t\t\t\t \n\tfloat4 myPos\t: POSITION;  \n\tfloat4 myColor\t: COLOR;  \n}; \n"
		"struct VSOUT\t\t \n{ \n\tfloat4 oPosition\t: POSITION;  \n\tfloat4 oColor\t\t: COLOR; \n};\t \n"
		"VSOUT main(VSINPUT v)\t \n{\t\t\t\t\t\t \n\tVSOUT Out;\t \n\tOut.oPosition = v.myPos;\t\n"
		"\tOut.oColor = v.myColor.zyxw;\t \n\treturn Out;\t\n}\t\n";
	const char* const theClearRectPixelText =
		"struct VSOutput \n{ \n\tfloat4 oPosition\t\t: POSITION;  \n\tfloat4 oColor\t\t\t: COLOR; \n}; \n"
		"float4 main (VSOutput aVSOut) : COLOR0 \n{ \n\treturn  aVSOut.oColor; \n} \n";
	const char* const theCopyVertexText =
		"struct VSINPUT\t\t \n{\t\t\t\t\t \n\tfloat4 myPos\t: POSITION;  \n\tfloat2 myUV\t\t: TEXCOORD0;  \n}; \n"
		"struct VSOUT\t\t \n{ \n\tfloat4 oPosition\t: POSITION;  \n\tfloat2 t0\t\t\t: TEXCOORD0; \n};\t \n"
		"VSOUT main(VSINPUT v)\t \n{\t\t\t\t\t\t \n\tVSOUT Out;\t \n\tOut.oPosition = v.myPos;\t\n"
		"\tOut.t0 = v.myUV;\t \n\treturn Out;\t\n}\t\n";
	// The line starting with "sampler " is the one QR_D3D10AdaptPixelTextForGl turns into a
	// SamplerState before compiling.
	const char* const theCopyPixelText =
		"Texture2D tex0 : register(t0); \nsampler sampler0 : register(s0); \nstruct VSOutput \n{ \n"
		"\tfloat4 oPosition\t\t: POSITION;  \n\tfloat2\tmyUV0\t\t\t: TEXCOORD0; \n}; \n"
		"float4 main (VSOutput aVSOut) : COLOR0 \n{ \n\treturn  tex0.Sample(sampler0, aVSOut.myUV0.xy); \n} \n";

	// The colour starts at byte 16, after four floats, so the elements cover 20 bytes of a vertex.
	// Semantics and indices must match VSINPUT in the shader text.
	const QR_InputElement10 theClearRectElements[] = {
		{"POSITION", 0, QR_DXGI_R32G32B32A32_FLOAT, 0, 0, 0, 0},
		{"COLOR", 0, QR_DXGI_R8G8B8A8_UNORM, 0, 16, 0, 0},
	};
	const QR_InputElement10 theCopyElements[] = {
		{"POSITION", 0, QR_DXGI_R32G32B32A32_FLOAT, 0, 0, 0, 0},
		{"TEXCOORD", 0, QR_DXGI_R32G32_FLOAT, 0, 16, 0, 0},
	};

	// What CopyCreatePair needs for one pair. It holds borrowed pointers to constants of static
	// lifetime, and myElements must point to exactly two elements, the count passed to
	// CreateInputLayout.
	struct CopyPairTexts
	{
		const char* myVertexText;
		const char* myPixelText;
		const QR_InputElement10* myElements;
		const char* myVertexName;
		const char* myPixelName;
		const char* mySecondFailure;
	};

	// One stage of a pair, two tries; null when it cannot be had (logged).
	std::unique_ptr<QR_D3D10Shader> CopyCreateStage(QR_RenderD3D10& aRender, const CopyPairTexts& aPair, bool aPixelFlag)
	{
		std::string text = aPixelFlag ? aPair.myPixelText : aPair.myVertexText;
		if (aPixelFlag)
			QR_D3D10AdaptPixelTextForGl(text);
		// The second try serves the case where compiling gave GLSL but no shader could be made
		// from it. A compile error returns at once, on either try.
		for (s32 attempt = 0; attempt < 2; ++attempt)
		{
			// The entry is named by text and group, so this must be the adapted text that went to
			// Compile, not the one in aPair.
			if (attempt > 0)
				aRender.ShaderCache_DeleteEntry(text.c_str(), "qrender");
			std::string glsl;
			std::string messages;
			if (!QR_GlShaderBridge::Compile(aRender, text.c_str(),
					aPixelFlag ? QR_GlShaderStage::PIXEL : QR_GlShaderStage::VERTEX, "qrender", glsl, messages))
			{
				// A failed pixel stage also raises the renderer's error; a failed vertex stage is
				// only logged.
				if (aPixelFlag)
				{
					std::string report = std::string(aPair.myPixelName) + ":\n\n" + QR_NumberShaderLines(text.c_str());
					if (!messages.empty())
						report += "\nError msg:\n" + messages;
					QC_ERROR("Pixel shader error: %s", report.c_str());
					QR_SET_ERROR(ERROR_SHADER);
				}
				else
					QC_ERROR("Error compiling custom shader (%s): %s\n%s", aPair.myVertexName, text.c_str(),
						messages.c_str());
				return nullptr;
			}
			if (std::unique_ptr<QR_D3D10Shader> shader = aRender.CreateShaderFromGlsl(glsl, aPixelFlag))
				return shader;
		}
		QC_ERROR("%s", aPair.mySecondFailure);
		return nullptr;
	}

	// Builds the vertex stage, the layout and then the pixel stage. If the vertex stage fails, the
	// pair stays wholly empty; if the pixel stage fails, the vertex shader and layout remain
	// beside a null pixel shader, so a user must check both shaders.
	void CopyCreatePair(QR_RenderD3D10& aRender, QR_RenderD3D10::ShaderPair& aPairOut, const CopyPairTexts& aPair)
	{
		// Drops the previous pair, shaders included, before anything is compiled.
		aPairOut = QR_RenderD3D10::ShaderPair();
		aPairOut.myVertexShader = CopyCreateStage(aRender, aPair, false);
		if (!aPairOut.myVertexShader)
			return;
		aPairOut.myInputLayout = QR_RenderD3D10::CreateInputLayout(aPair.myElements, 2);
		aPairOut.myPixelShader = CopyCreateStage(aRender, aPair, true);
	}
}

void QR_RenderD3D10::CreateClearRectShaders()
{
	CopyCreatePair(*this, myClearRectShaders,
		{theClearRectVertexText, theClearRectPixelText, theClearRectElements, "ClearRect vertex shader",
			"ClearRect PixelShader", "Error even after clearing shader chache!"});
}

void QR_RenderD3D10::CreateCopyShaders()
{
	CopyCreatePair(*this, myCopyShaders,
		{theCopyVertexText, theCopyPixelText, theCopyElements, "Copy vertex shader", "Copy PixelShader",
			"Error even after cleaning shader cache!"});
}
