// Surface passes on the renderer of type 2: a pass's pixel shader rewritten
// into the Direct3D 10 form and compiled through the bridge, and the pass
// applied into the state shadow (fog colour c17, depth write, textures and
// their samplers, the shader variant, colour writes, blending, the alpha
// test through c16, depth bias).
#include "QR_D3D10SurfacePass.h"

#include "QC_Debug.h"
#include "QC_Ascii.h"
#include "QR_D3D10PixelRewrite.h"
#include "QR_Error.h"
#include "QR_GlShaderBridge.h"
#include "QR_GlShaderCompiler.h"
#include "QR_ShaderListing.h"
#include "QR_Surface.h"
#include "QR_SurfacePass.h"
#include "QR_View.h"

#include <cstring>

namespace
{
	enum : s32
	{
		ERROR_PASS_SHADER = 3,
		ERROR_SURFACE = 5,
		ALPHA_ALWAYS = 7,
	};

	// Passes of these surfaces get a second pixel shader with the fog input. Names are compared
	// whole and without regard to case.
	const char* const theFogSurfaces[] = {"surfaces/sky.sur", "surfaces/alpha.sur", "surfaces/standard_alpha_2tex.sur",
		"surfaces/standard_additiveblend_2tex.sur", "surfaces/system/systemnullsurface.sur",
		"surfaces/system/SystemInternalSolid.sur", "surfaces/system/SystemInternalAlpha.sur"};

	// Plain magenta, with no inputs, constants or textures, so it can stand in for any pass.
	const char* const theFallbackPixelSource = "float4 main() : SV_Target { return float4(1,0,1,1); }";

	// Frees what PrepareSurfacePass attached to the pass. The pointer is cleared first, so a
	// second call finds nothing to do.
	void PassFreeData(QR_RenderD3D10& aRender, QR_SurfacePass* aPass)
	{
		auto* data = static_cast<QR_D3D10PassData*>(aPass->myDeviceData);
		aPass->myDeviceData = nullptr;
		if (!data)
			return;
		const QR_D3D10Shader* bound = aRender.myShadow.myPixelShader;
		// The shadow holds a bare pointer, so a shader about to be deleted must be unbound first.
		// The owned pointers are compared, because the plain ones may point to the fallback, which
		// belongs to the renderer and outlives the pass.
		if (bound && (bound == data->myOwnedPixelShader.get() || bound == data->myOwnedFogShader.get()
						 || bound == data->myOwnedDepthShader.get()))
			aRender.SetPixelShader(nullptr);
		delete data;
	}
}

bool QR_RenderD3D10::IsFogSurface(const char* aName)
{
	for (const char* name : theFogSurfaces)
		if (aName && QC_CompareNoCase(aName, name) == 0)
			return true;
	return false;
}

const QR_D3D10Shader* QR_RenderD3D10::GetFallbackPixelShader()
{
	// A failed attempt is remembered too: later calls return null without compiling again, until
	// ReleaseOwnShaders clears the flag.
	if (myFallbackPixelShader || myFallbackTriedFlag)
		return myFallbackPixelShader.get();
	myFallbackTriedFlag = true;
	for (s32 attempt = 0; attempt < 2 && !myFallbackPixelShader; ++attempt)
	{
		if (attempt > 0)
			ShaderCache_DeleteEntry(theFallbackPixelSource, "qrender");
		std::string glsl;
		std::string messages;
		if (!QR_GlShaderBridge::Compile(*this, theFallbackPixelSource, QR_GlShaderStage::PIXEL, "qrender", glsl,
				messages))
		{
			QC_ERROR("The fallback pixel shader does not compile: %s", messages.c_str());
			return nullptr;
		}
		myFallbackPixelShader = CreateShaderFromGlsl(glsl, true);
	}
	return myFallbackPixelShader.get();
}

// Returns the shader to draw with. On success anOwnedOut owns it; otherwise anOwnedOut stays empty
// and the result is the shared fallback, or null when even that cannot be made. Callers must not
// delete the result.
const QR_D3D10Shader* QR_RenderD3D10::CompilePixelShader(std::unique_ptr<QR_D3D10Shader>& anOwnedOut,
	const char* aSource, const char* aSurfaceName, bool aDepthTargetFlag, bool aFogInputFlag, bool anAlphaTestFlag)
{
	anOwnedOut.reset();
	std::string text = aSource ? aSource : "";
	QR_D3D10MakePsClean(text, aSurfaceName, aDepthTargetFlag, aFogInputFlag, anAlphaTestFlag);
	// Must follow the rewrite, which produces the buffer header and the sampler lines this step
	// looks for.
	QR_D3D10AdaptPixelTextForGl(text);
	for (s32 attempt = 0; attempt < 2; ++attempt)
	{
		// Reached when the GLSL was delivered but no shader came of it. The entry goes by the
		// rewritten text, the same string that Compile received.
		if (attempt > 0)
			ShaderCache_DeleteEntry(text.c_str(), "ps");
		std::string glsl;
		std::string messages;
		if (!QR_GlShaderBridge::Compile(*this, text.c_str(), QR_GlShaderStage::PIXEL, "ps", glsl, messages))
		{
			std::string report = std::string(aSurfaceName ? aSurfaceName : "") + ":\n\n";
			if (!messages.empty())
				report += "\nError msg:\n" + messages;
			report += QR_NumberShaderLines(text.c_str());
			QC_ERROR("Pixel shader error: %s", report.c_str());
			QR_SET_ERROR(ERROR_PASS_SHADER);
			return GetFallbackPixelShader();
		}
		anOwnedOut = CreateShaderFromGlsl(glsl, true);
		if (anOwnedOut)
			return anOwnedOut.get();
	}
	return GetFallbackPixelShader();
}

void QR_RenderD3D10::ReleaseOwnShaders()
{
	// Each shader is taken out of the shadow before it is destroyed, so that no dangling pointer
	// stays bound.
	const QR_D3D10Shader* bound = myShadow.myPixelShader;
	if (bound && bound == myFallbackPixelShader.get())
		SetPixelShader(nullptr);
	myFallbackPixelShader.reset();
	myFallbackTriedFlag = false;
	for (ShaderPair* pair : {&myClearRectShaders, &myCopyShaders})
	{
		// The null check keeps an empty shadow from matching an empty pair.
		if (myShadow.myVertexShader && myShadow.myVertexShader == pair->myVertexShader.get())
			SetVertexShader(nullptr, nullptr);
		if (myShadow.myPixelShader && myShadow.myPixelShader == pair->myPixelShader.get())
			SetPixelShader(nullptr);
		*pair = ShaderPair();
	}
}

// Fails only for a pass without source. A shader that does not compile still gives true, since the
// pass then draws with the fallback.
bool QR_RenderD3D10::PrepareSurfacePass(QR_Surface* aSurface, QR_SurfacePass* aPass)
{
	if (aPass->myShaderSource.empty())
	{
		QR_SET_ERROR(ERROR_SURFACE);
		return false;
	}
	const char* name = aSurface ? aSurface->myName.c_str() : "";
	// Owned by the pass through myDeviceData; PassFreeData deletes it.
	auto* data = new QR_D3D10PassData();
	// Set before compiling, because it decides whether the clip is written into the shader.
	aPass->myAlphaTestFlag = aPass->myAlphaCompareFunction != ALPHA_ALWAYS;
	// Same bits as the blend description's write mask: red, green and blue without alpha give 7.
	data->myColorWriteMask = u8((aPass->myColorWriteMasks[0] ? 1 : 0) | (aPass->myColorWriteMasks[1] ? 2 : 0)
		| (aPass->myColorWriteMasks[2] ? 4 : 0) | (aPass->myColorWriteMasks[3] ? 8 : 0));
	// Counted here just for the message; ApplySurfacePass does the limiting when it binds.
	const size_t textures = aPass->myRemapFlag ? aPass->myTextureRemap.size() : size_t(aSurface ? aSurface->myDefaultTextureCount : 0);
	if (textures > size_t(MAX_PASS_TEXTURES))
		QC_ERROR("Pass %s of %s uses %d textures: only the first %d are bound", aPass->myName.c_str(), name,
			s32(textures), s32(MAX_PASS_TEXTURES));
	data->myPixelShader = CompilePixelShader(data->myOwnedPixelShader, aPass->myShaderSource.c_str(), name, false,
		false, aPass->myAlphaTestFlag);
	// The fog variant is built at once, while the depth target variant waits for its first use in
	// ApplySurfacePass.
	if (IsFogSurface(name))
		data->myFogShader = CompilePixelShader(data->myOwnedFogShader, aPass->myShaderSource.c_str(), name, false, true,
			aPass->myAlphaTestFlag);
	aPass->myDeviceData = data;
	return true;
}

// Walks the light variants and sub-passes recursively and frees their device data; the pass
// objects themselves stay.
void QR_RenderD3D10::ReleaseSurfacePass(QR_SurfacePass* aPass)
{
	if (!aPass)
		return;
	PassFreeData(*this, aPass);
	for (QR_SurfacePass* variant : aPass->myLightVariants)
		if (variant)
			ReleaseSurfacePass(variant);
	for (QR_SurfacePass* sub : aPass->mySubPasses)
		ReleaseSurfacePass(sub);
}

// Writes the pass into the state shadow, and raises a changed flag for a block only where a value
// differs. The defaults kept in the shadow supply whatever the pass leaves open.
void QR_RenderD3D10::ApplySurfacePass(QR_SurfaceInstance* anInstance, QR_SurfacePass* aPass, u32 aColor)
{
	(void)aColor;
	StateShadow& shadow = myShadow;
	auto* data = static_cast<QR_D3D10PassData*>(aPass->myDeviceData);
	const QR_Surface* surface = anInstance ? anInstance->mySurface : nullptr;

	// 1. The fog colour into c17.
	u32 fog = 0;
	// The pass's own colour comes first, then the current view's; with neither it is zero.
	if (aPass->myFogOverrideFlag)
		fog = aPass->myFogColor;
	else if (QR_View::ourCurrentView)
		fog = QR_View::ourCurrentView->myFogColor;
	// The colour is packed with alpha in the top byte, then red, green and blue: 0xFF804020 gives
	// about 0.50, 0.25, 0.13 and alpha 1.
	const f32 fogColour[4] = {f32((fog >> 16) & 0xff) / 255.0f, f32((fog >> 8) & 0xff) / 255.0f, f32(fog & 0xff) / 255.0f,
		f32(fog >> 24) / 255.0f};
	SetPixelShaderConstant(17, fogColour);

	// 2. Depth write.
	const s32 depthWrite = aPass->myDepthWriteMode == 1 ? 1
		: aPass->myDepthWriteMode == 2                   ? 0
														 : shadow.myDepthStencilDefault.myDepthWriteMask;
	// Mode 1 writes depth, mode 2 does not, and other modes follow the default block.
	if (shadow.myDepthStencil.myDepthWriteMask != depthWrite)
	{
		shadow.myDepthStencil.myDepthWriteMask = depthWrite;
		shadow.myDepthStencilChangedFlag = true;
	}

	// 3. Textures: stage i reads the slot the remap names (slot i without
	// one), at most the stages the shadow holds.
	s32 textures = aPass->myRemapFlag ? s32(aPass->myTextureRemap.size()) : (surface ? surface->myDefaultTextureCount : 0);
	if (textures > MAX_PASS_TEXTURES)
		textures = MAX_PASS_TEXTURES;
	for (s32 stage = 0; stage < textures; ++stage)
	{
		const s32 slot = aPass->myRemapFlag ? aPass->myTextureRemap[size_t(stage)] : stage;
		SelectTexture(anInstance ? anInstance->GetCurrentTexture(slot, QR_RenderD3D::ourCurrentTime) : nullptr, stage);
		// A slot without a wrap mask gets 7, which leaves the low three bits of the stage's code
		// as they are.
		const s32 wrap = surface && slot >= 0 && size_t(slot) < surface->myWrapMasks.size() ? surface->myWrapMasks[size_t(slot)] : 7;
		// The surface can clear bits of the stage's address code but not add any: mask 5 with code
		// 6 gives 4.
		const s32 code = wrap & shadow.myStageAddressCodes[stage];
		const u32 sampler = mySamplers[GetSamplerIndex(code, shadow.myStageAnisotropicFlags[stage])];
		if (shadow.myStageSamplers[stage] != sampler)
		{
			shadow.myStageSamplers[stage] = sampler;
			shadow.myTexturesChangedFlag = true;
		}
	}
	// A stage coming back into use may still hold the right sampler, in which case the loop raises
	// no flag for it.
	if (textures > shadow.myStageCount)
		shadow.myTexturesChangedFlag = true;
	shadow.myStageCount = textures;

	// 4. The pixel shader variant.
	if (data)
	{
		const QR_D3D10Shader* shader = data->myPixelShader;
		// The depth target variant takes precedence over the plain fog variant, and both need
		// vertex fog to be on.
		if (myExtraDepthTargetOnFlag && ourVertexFogFlag)
		{
			if (!data->myDepthCompiledFlag)
			{
				// Marked before compiling, so it happens once per pass data whatever the outcome;
				// a fallback result is kept as well.
				data->myDepthCompiledFlag = true;
				data->myDepthShader = CompilePixelShader(data->myOwnedDepthShader, aPass->myShaderSource.c_str(),
					surface ? surface->myName.c_str() : "", true, data->myFogShader != nullptr, aPass->myAlphaTestFlag);
			}
			shader = data->myDepthShader;
		}
		else if (data->myFogShader && ourVertexFogFlag)
			shader = data->myFogShader;
		if (shadow.myPixelShader != shader)
			SetPixelShader(shader);
	}

	// 5. Colour writes.
	const u8 mask = aPass->myColorWriteDefaultFlag || !data ? shadow.myBlendDefault.myRenderTargetWriteMask[0]
														   : data->myColorWriteMask;
	u8& writeMask = shadow.myBlend.myRenderTargetWriteMask[0];
	if (writeMask != mask)
	{
		// Going from no colour writes to some, or back, marks the pixel shader as changed too. A
		// change from 15 to 7 touches only the blend state.
		if ((writeMask == 0) != (mask == 0))
			shadow.myPixelShaderChangedFlag = true;
		writeMask = mask;
		shadow.myBlendChangedFlag = true;
	}

	// 6. Blending, unless the render-state block forces its own.
	if (!shadow.myBlendOnFlag)
	{
		// The fade factors replace the normal ones only while the object is partly transparent.
		const bool fadeFlag = aPass->myFadeBlendFlag && QR_RenderD3D::ourCurrentAlpha < 255;
		const s32 source = fadeFlag ? aPass->myFadeSourceBlend : aPass->mySourceBlend;
		const s32 destination = fadeFlag ? aPass->myFadeDestinationBlend : aPass->myDestinationBlend;
		QR_D3D10BlendDesc& blend = shadow.myBlend;
		// The alpha factors, the operations and the enable are refreshed only when a colour factor
		// changes. Code that alters them elsewhere in the shadow must keep them in step with the
		// factors.
		if (blend.mySrcBlend != source || blend.myDestBlend != destination)
		{
			blend.mySrcBlend = source;
			blend.myDestBlend = destination;
			blend.mySrcBlendAlpha = myAlphaBlendMap[source & 31];
			blend.myDestBlendAlpha = myAlphaBlendMap[destination & 31];
			blend.myBlendOp = blend.myBlendOpAlpha = QR_D3D10_BLEND_OP_ADD;
			// One and zero simply copy the source, so blending can be off for that pair.
			blend.myBlendEnable[0] = !(source == QR_D3D10_BLEND_ONE && destination == QR_D3D10_BLEND_ZERO);
			shadow.myBlendChangedFlag = true;
		}
	}

	// 7. The alpha test of the rewritten shader: c16.w is the reference
	// scaled by the object's alpha, -1 lets everything through.
	f32 reference[4] = {0.0f, 0.0f, 0.0f, -1.0f};
	// Equals (reference / 255) * (alpha / 255). Reference 128 gives about 0.50 at alpha 255 and
	// about 0.25 at alpha 128, so a fading object keeps its cut-out shape.
	if (aPass->myAlphaCompareFunction != ALPHA_ALWAYS)
		reference[3] = f32(aPass->myAlphaReference) * f32(QR_RenderD3D::ourCurrentAlpha) * 255.0f / (255.0f * 255.0f * 255.0f);
	SetPixelShaderConstant(16, reference);
	// The clip in the shader does the alpha test, so coverage from alpha is switched off.
	if (shadow.myBlend.myAlphaToCoverageEnable)
	{
		shadow.myBlend.myAlphaToCoverageEnable = 0;
		shadow.myBlendChangedFlag = true;
	}

	// 8. Depth bias.
	QR_D3D10RasterizerDesc& raster = shadow.myRasterizer;
	if (aPass->myDepthBiasDefaultFlag)
	{
		const QR_D3D10RasterizerDesc& block = shadow.myRasterizerDefault;
		// The clamp is copied along but not compared; a difference in the clamp alone changes
		// nothing.
		if (raster.myDepthBias != block.myDepthBias || raster.mySlopeScaledDepthBias != block.mySlopeScaledDepthBias)
		{
			raster.myDepthBias = block.myDepthBias;
			raster.myDepthBiasClamp = block.myDepthBiasClamp;
			raster.mySlopeScaledDepthBias = block.mySlopeScaledDepthBias;
			shadow.myRasterizerChangedFlag = true;
		}
	}
	else if (f32(raster.myDepthBias) != aPass->myDepthBias || raster.mySlopeScaledDepthBias != aPass->mySlopeScaledDepthBias)
	{
		// The description stores whole units, so the cast drops any fraction of the pass's bias.
		raster.myDepthBias = s32(aPass->myDepthBias);
		raster.mySlopeScaledDepthBias = aPass->mySlopeScaledDepthBias;
		raster.myDepthBiasClamp = 1000000.0f;
		shadow.myRasterizerChangedFlag = true;
	}
}
