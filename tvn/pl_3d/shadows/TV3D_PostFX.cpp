// The post effects: the soft-shadow blur and the light shafts.
#include "TV3D_PostFX.h"

#include "QC_Debug.h"
#include "QC_Matrix44.h"
#include "QR_Camera.h"
#include "QR_Render.h"
#include "QR_RenderStates.h"
#include "QR_Surface.h"
#include "QR_Texture.h"
#include "QR_View.h"
#include "TV3D_ScreenQuad.h"
#include "TV3D_ShadowManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
	// Turns the alpha of the rendered frame into blurred shadows, and draws a sun-dependent light
	// shaft grid over the view. Create has to succeed first: it makes two small targets, three
	// instances of one surface and a state block, and myCreatedFlag then gates the passes that use
	// them. RenderSoftShadows goes from the bound target to blur 1, back and forth between the
	// blur targets, and out to the target that was bound on entry. Shader inputs travel through
	// the renderer's custom constants, which both effects share and overwrite.
	constexpr const char* locSurfaceName = "surfaces/game/postfx_softshadows.sur";
	constexpr const char* locDummy = "surfaces/dummy";
	// The order must follow the PASS_ values in the header, because Create stores the index found
	// for entry i in myPasses[i] and the draws look it up by PASS_ value. Swapping two names would
	// silently swap two passes.
	const char* const locPassNames[TV3D_PostFX::PASS_COUNT] = {"DownsamplePass",
		"SoftShadowToScreenAndCloudShadowPassToBlur", "3x3KernelPass", "SoftShadowToScreenPass",
		"SoftShadowToScreenAndCloudShadowPass", "LightShaftPass", "ViewPenumbraPass", "ViewBlurredShadowPass"};

	// Matches the vertex data byte for byte: four floats of position, a packed colour and two
	// texture coordinates make 28 bytes, and sizeof is handed to the renderer as the stride.
	// Positions are in pixels, already transformed.
	struct locVertex
	{
		f32 myX, myY, myZ, myRhw;
		u32 myColor;
		f32 myU, myV;
	};

	QR_Texture* locMakeTarget(const char* aName, s32 aWidth, s32 aHeight)
	{
		QR_TexturePicture picture;
		picture.myWidth = aWidth;
		picture.myHeight = aHeight;
		picture.myParameter = 10000; // 32 bits
		QR_Texture* texture = QR_Texture::GetTexture(
			aName, nullptr, QR_ALPHA_OPAQUE, QR_TEXTURE_RENDER_TARGET | QR_TEXTURE_EXACT_SIZE, &picture, -1);
		// The second try drops the exact-size flag, so the texture may come back in another size
		// than asked for. That is why later code takes the dimensions from the texture and not
		// from GetBlurSize.
		if (!texture)
			texture = QR_Texture::GetTexture(aName, nullptr, QR_ALPHA_OPAQUE, QR_TEXTURE_RENDER_TARGET, &picture, -1);
		if (!texture)
			QC_ERROR("TV3D_PostFX: could not create the target %s", aName);
		return texture;
	}

	// Stores into the renderer's array only; a value stays there until the next write to the same
	// index. The cloud composite and the light shafts use the same indices with different
	// contents, so each has to write its own set before drawing.
	void locSetConstant(QR_Render& aRenderer, s32 anIndex, f32 aX, f32 aY, f32 aZ, f32 aW)
	{
		aRenderer.myCustomConstants[anIndex][0] = aX;
		aRenderer.myCustomConstants[anIndex][1] = aY;
		aRenderer.myCustomConstants[anIndex][2] = aZ;
		aRenderer.myCustomConstants[anIndex][3] = aW;
	}

	// The viewport of the current view over the render size.
	void locViewRect(const QR_Render& aRenderer, f32 (&aRect)[4])
	{
		// Without a current view the rectangle falls back to the whole render size.
		if (const QR_View* view = QR_View::ourCurrentView)
		{
			aRect[0] = f32(view->myCamera.myViewportX);
			aRect[1] = f32(view->myCamera.myViewportY);
			aRect[2] = f32(view->myCamera.myViewportWidth);
			aRect[3] = f32(view->myCamera.myViewportHeight);
			return;
		}
		aRect[0] = aRect[1] = 0.0f;
		aRect[2] = f32(aRenderer.mySettings.myWidth);
		aRect[3] = f32(aRenderer.mySettings.myHeight);
	}
}

TV3D_PostFX::TV3D_PostFX()
{
	myView = new QR_View(nullptr);
}

TV3D_PostFX::~TV3D_PostFX()
{
	Release();
	delete myView;
	// Only the current module clears the pointer, so destroying a different one leaves the current
	// one reachable.
	if (ourInstance == this)
		ourInstance = nullptr;
}

void TV3D_PostFX::GetBlurSize(s32 aScreenWidth, s32 aScreenHeight, s32& aWidthOut, s32& aHeightOut)
{
	// Both halves are at least 1, which keeps the division below defined for tiny or zero sizes. A
	// 1920 x 1080 screen gives halves of 960 and 540, a ratio of 0.5625 and so a target of 464 x
	// 261.
	const s32 halfWidth = std::max(aScreenWidth / 2, 1);
	const s32 halfHeight = std::max(aScreenHeight / 2, 1);
	aWidthOut = BLUR_WIDTH;
	aHeightOut = std::max(s32(f32(BLUR_WIDTH) * (f32(halfHeight) / f32(halfWidth))), 1);
}

bool TV3D_PostFX::Create()
{
	QR_Render* renderer = QR_Render::ourRenderer;
	// True here does not mean that the targets exist; IsCreated tells that. A second call on a
	// created module also ends here, since going on would overwrite the owning pointers and lose
	// the objects behind them.
	if (!renderer || !ourCapabilityFlag || myCreatedFlag)
		return true;
	s32 width = 0;
	s32 height = 0;
	GetBlurSize(renderer->mySettings.myWidth, renderer->mySettings.myHeight, width, height);
	myBlur1 = locMakeTarget("tv3d_postfx_blur1", width, height);
	myBlur2 = locMakeTarget("tv3d_postfx_blur2", width, height);
	QR_TextureOverride overrides[5];
	// The position in this list is the texture slot. The last two start as dummies; slot 4 gets
	// the cloud shadow or shaft texture just before a draw and is emptied after it.
	const char* names[5] = {"pl_3dview", "tv3d_postfx_blur1", "tv3d_postfx_blur2", locDummy, locDummy};
	for (s32 i = 0; i < 5; ++i)
		(void)QR_TextureOverride::SetTexture(&overrides[i], names[i]);
	mySurface = QR_Surface::GetSurfaceInstance(locSurfaceName, 5, overrides);
	if (!mySurface)
		mySurface = QR_Surface::GetSurfaceInstance(locSurfaceName, 3, overrides);
	if (mySurface)
	{
		// The overrides above only name the textures; this puts the targets made here into the
		// slots.
		if (myBlur1)
			(void)mySurface->SetTexture(1, myBlur1);
		if (myBlur2)
			(void)mySurface->SetTexture(2, myBlur2);
		for (s32 i = 0; i < PASS_COUNT; ++i)
			myPasses[i] = QR_Surface::GetPassIndex(mySurface->mySurface, locPassNames[i]);
	}
	// The passes that read a blur target read it in slot 0 of an instance
	// of their own (one per target), as the bloom passes read theirs.
	QR_Texture* blurs[2] = {myBlur1, myBlur2};
	for (s32 b = 0; b < 2; ++b)
	{
		QR_TextureOverride own[5];
		(void)QR_TextureOverride::SetTexture(&own[0], names[1 + b]);
		for (s32 i = 1; i < 5; ++i)
			(void)QR_TextureOverride::SetTexture(&own[i], locDummy);
		myBlurSurfaces[b] = QR_Surface::GetSurfaceInstance(locSurfaceName, 5, own);
		if (!myBlurSurfaces[b])
			myBlurSurfaces[b] = QR_Surface::GetSurfaceInstance(locSurfaceName, 3, own);
		if (myBlurSurfaces[b] && blurs[b])
			(void)myBlurSurfaces[b]->SetTexture(0, blurs[b]);
	}
	myStates = new QR_RenderStates();
	myStates->myDepthTestFlag = false;
	myStates->myDepthWriteFlag = false;
	myStates->myDepthFunction = QR_CMP_ALWAYS;
	myStates->myCullMode = QR_CULL_NONE;
	myStates->myColorWriteMask = 15;
	// Counts four bytes a pixel from the real texture sizes: two targets of 464 x 261 come to
	// 968832 bytes.
	myTargetMemory = (myBlur1 ? myBlur1->myWidth * myBlur1->myHeight * 4 : 0)
		+ (myBlur2 ? myBlur2->myWidth * myBlur2->myHeight * 4 : 0);
	// All or nothing: once this is true, the passes use both targets and all three surface
	// instances without testing them again.
	myCreatedFlag = myBlur1 && myBlur2 && mySurface && myBlurSurfaces[0] && myBlurSurfaces[1];
	if (!myCreatedFlag)
	{
		QC_ERROR("TV3D_PostFX::Create(): the soft shadows' targets or surface could not be made");
		// Release copes with a half-made module, because deleting null does nothing and each
		// target is tested before it is released.
		Release();
		return false;
	}
	return true;
}

void TV3D_PostFX::Release()
{
	// The instances hold the targets in their slots, so they go before the targets. Every pointer
	// is set to null afterwards, which lets the destructor call this again after an explicit
	// Release.
	delete mySurface;
	mySurface = nullptr;
	for (QR_SurfaceInstance*& instance : myBlurSurfaces)
	{
		delete instance;
		instance = nullptr;
	}
	for (QR_Texture** target : {&myBlur1, &myBlur2})
	{
		if (*target)
			(*target)->Release();
		*target = nullptr;
	}
	delete myStates;
	myStates = nullptr;
	myTargetMemory = 0;
	myCreatedFlag = false;
}

bool TV3D_PostFX::PrivSetTarget(QR_Render& aRenderer, QR_Texture* aTarget)
{
	if (!aRenderer.SetRenderTarget(aTarget, false, false))
		return false;
	// A null target stands for the screen, whose size comes from the render settings. The viewport
	// always spans the whole target, so a caller that wants only the view's rectangle has to set
	// it afterwards.
	const s32 width = aTarget ? aTarget->myWidth : aRenderer.mySettings.myWidth;
	const s32 height = aTarget ? aTarget->myHeight : aRenderer.mySettings.myHeight;
	aRenderer.SetViewport(0, 0, width, height, 0.0f, 1.0f);
	return true;
}

void TV3D_PostFX::ClearBlurTarget(s32 anIndex, bool aRestoreFlag)
{
	QR_Render* renderer = QR_Render::ourRenderer;
	QR_Texture* target = GetBlurTarget(anIndex);
	if (!renderer || !myCreatedFlag || !target)
		return;
	// Kept before the switch so that the target can be put back. Restoring goes through
	// PrivSetTarget, so the viewport then covers that whole target and not the view's rectangle.
	QR_Texture* previous = renderer->myRenderTarget;
	if (PrivSetTarget(*renderer, target))
	{
		const s32 rect[4] = {0, 0, target->myWidth, target->myHeight};
		// When the kernel passes are limited to the fade region, the rows of blur 2 above it are
		// not drawn and keep this white.
		renderer->Clear(rect, 1, 0xFFFFFFFFu, 1.0f, 0);
	}
	if (aRestoreFlag)
		(void)PrivSetTarget(*renderer, previous);
}

void TV3D_PostFX::FillRect(f32 aX, f32 aY, f32 aWidth, f32 aHeight)
{
	QR_Render* renderer = QR_Render::ourRenderer;
	if (!renderer)
		return;
	// Local states instead of myStates, so the fill also works on a module whose Create made
	// nothing.
	QR_RenderStates states;
	TV3D_ScreenQuad::ScreenStates(states, QR_BLEND_ONE, QR_BLEND_ZERO);
	(void)renderer->SetScreenSpaceMode(false);
	(void)renderer->SetRenderStates(states, QR_RENDERSTATES_ALL);
	renderer->SetObjectConstants(nullptr, 0xFF000000u, -1.0f, -1);
	const f32 rect[4] = {aX, aY, aWidth, aHeight};
	(void)TV3D_ScreenQuad::DrawColored(*renderer, rect, 0xFF000000u);
}

void TV3D_PostFX::PrivDrawBands(QR_Render& aRenderer, QR_SurfaceInstance& anInstance, s32 aPass, const f32 (&aRect)[4],
	f32 aFadeFraction, const QR_RenderStates* aStates)
{
	(void)aRenderer.SetScreenSpaceMode(true);
	(void)aRenderer.SetRenderStates(aStates ? *aStates : *myStates, QR_RENDERSTATES_ALL);
	// A negative index, meaning the pass was not found, is drawn as pass 0.
	anInstance.myPassIndex = std::max(myPasses[aPass], 0);
	aRenderer.SetObjectConstants(&anInstance, 0xFFFFFFFFu, -1.0f, -1);
	void* pointer = nullptr;
	u16* indices = nullptr;
	s32 base = 0;
	if (!aRenderer.DrawWithBaseIndex(s32(sizeof(locVertex)), &pointer, 8, &indices, 18, &base))
		return;
	auto* vertices = static_cast<locVertex*>(pointer);
	// Rows: the top, the fade fraction, the middle of the rest, the bottom.
	const f32 fade = std::clamp(aFadeFraction, 0.0f, 1.0f);
	// Four rows of two vertices make three bands. A fade of 0.2 gives rows at 0, 0.2, 0.6 and 1; a
	// fade of 0 collapses the first band to no height, and the other two still cover the
	// rectangle.
	const f32 rows[4] = {0.0f, fade, 0.5f * (fade + 1.0f), 1.0f};
	for (s32 row = 0; row < 4; ++row)
		for (s32 column = 0; column < 2; ++column)
		{
			const f32 u = f32(column);
			const f32 v = rows[row];
			// The half pixel shift lines texels up with pixels on rasterisers that put pixel
			// centres at whole coordinates; without it the picture would be sampled between texels
			// there.
			vertices[row * 2 + column] = {aRect[0] + u * aRect[2] - myHalfPixelOffset,
				aRect[1] + v * aRect[3] - myHalfPixelOffset, 0.5f, 1.0f, 0xFFFFFFFFu, u, v};
		}
	s32 k = 0;
	for (s32 band = 0; band < 3; ++band)
	{
		// Each band starts two vertices after the last. Band 1 has a = base + 2 and draws the
		// triangles 2, 3, 5 and 2, 5, 4 relative to base. The base is added because the vertices
		// share a buffer with other draws.
		const u16 a = u16(base + band * 2);
		const u16 pattern[6] = {a, u16(a + 1), u16(a + 3), a, u16(a + 3), u16(a + 2)};
		for (u16 index : pattern)
			indices[k++] = index;
	}
	aRenderer.DrawIndexedBuffers(QR_PRIM_TRIANGLE_LIST, 8, 6);
	anInstance.myPassIndex = -1;
}

void TV3D_PostFX::PrivDrawKernel(QR_Render& aRenderer, QR_Texture* aSource, QR_Texture* aTarget, f32 aFadeFraction)
{
	if (!PrivSetTarget(aRenderer, aTarget))
		return;
	++myLastKernelPasses;
	// Picks the instance that has the source in slot 0. Source and target must differ, as a pass
	// cannot reliably read the texture it is drawing into.
	QR_SurfaceInstance& instance = *myBlurSurfaces[aSource == myBlur1 ? 0 : 1];
	// The texel size is that of the source, because the kernel steps from texel to texel in the
	// texture it reads.
	locSetConstant(aRenderer, CONSTANT_TEXEL, 1.0f / f32(std::max(aSource->myWidth, 1)),
		1.0f / f32(std::max(aSource->myHeight, 1)), ourBlurPixelOffset, 0.0f);
	// With the flag set, only the part from the fade fraction down to the bottom is blurred, and
	// the rows above keep what the target already held. For a fraction of 0.25 and a height of 261
	// the quad starts at 65.25, with v also starting at 0.25 so the picture is not stretched.
	const f32 start = ourDebugBlurOnlyFadeRegionFlag ? std::clamp(aFadeFraction, 0.0f, 1.0f) : 0.0f;
	const f32 width = f32(aTarget->myWidth);
	const f32 height = f32(aTarget->myHeight);
	(void)aRenderer.SetScreenSpaceMode(true);
	(void)aRenderer.SetRenderStates(*myStates, QR_RENDERSTATES_ALL);
	instance.myPassIndex = std::max(myPasses[PASS_KERNEL], 0);
	aRenderer.SetObjectConstants(&instance, 0xFFFFFFFFu, -1.0f, -1);
	void* pointer = nullptr;
	u16* indices = nullptr;
	s32 base = 0;
	if (aRenderer.DrawWithBaseIndex(s32(sizeof(locVertex)), &pointer, 4, &indices, 6, &base))
	{
		auto* vertices = static_cast<locVertex*>(pointer);
		const f32 top = start * height;
		vertices[0] = {-0.5f, top - 0.5f, 0.5f, 1.0f, 0xFFFFFFFFu, 0.0f, start};
		vertices[1] = {width - 0.5f, top - 0.5f, 0.5f, 1.0f, 0xFFFFFFFFu, 1.0f, start};
		vertices[2] = {width - 0.5f, height - 0.5f, 0.5f, 1.0f, 0xFFFFFFFFu, 1.0f, 1.0f};
		vertices[3] = {-0.5f, height - 0.5f, 0.5f, 1.0f, 0xFFFFFFFFu, 0.0f, 1.0f};
		const u16 pattern[6] = {0, 1, 2, 0, 2, 3};
		for (s32 k = 0; k < 6; ++k)
			indices[k] = u16(base + pattern[k]);
		aRenderer.DrawIndexedBuffers(QR_PRIM_TRIANGLE_LIST, 4, 2);
	}
	instance.myPassIndex = -1;
}

void TV3D_PostFX::PrivSetFogConstants(QR_Render& aRenderer)
{
	const QR_View* view = QR_View::ourCurrentView;
	const f32 start = view ? view->myFogStart : 0.0f;
	const f32 end = view ? view->myFogEnd : 1.0f;
	// A linear ramp in the form distance * x + y. Start 100 and end 300 give x = 0.005 and y =
	// -1.5, so the ramp is -1 at the start and 0 at the end. The range is kept at 1 or more, which
	// avoids dividing by zero when both are equal.
	const f32 scale = 1.0f / std::max(end - start, 1.0f);
	locSetConstant(aRenderer, CONSTANT_FOG, scale, -scale * end, 0.0f, 0.0f);
	const u32 colour = view ? view->myFogColor : 0;
	// Unpacks the colour from alpha, red, green, blue bytes into x = red, y = green, z = blue and
	// w = alpha, each from 0 to 1.
	locSetConstant(aRenderer, CONSTANT_FOG_COLOR, f32((colour >> 16) & 0xFF) / 255.0f, f32((colour >> 8) & 0xFF) / 255.0f,
		f32(colour & 0xFF) / 255.0f, f32(colour >> 24) / 255.0f);
}

void TV3D_PostFX::PrivSetCloudConstants(QR_Render& aRenderer)
{
	const QR_View* view = QR_View::ourCurrentView;
	if (view)
	{
		const QC_Matrix44& camera = view->myCamera.myWorldMatrix;
		locSetConstant(aRenderer, CONSTANT_CAMERA, camera.m[3][0], camera.m[3][1], camera.m[3][2], 1.0f);
	}
	locSetConstant(aRenderer, CONSTANT_CLOUD, myCloudVectors[0][0], myCloudVectors[0][1], myCloudVectors[0][2],
		myCloudIntensity);
	locSetConstant(aRenderer, CONSTANT_SUN, myCloudVectors[1][0], myCloudVectors[1][1], myCloudVectors[1][2],
		myCloudVectors[1][3]);
	locSetConstant(aRenderer, CONSTANT_EXTRA, myCloudVectors[2][0], myCloudVectors[2][1], myCloudVectors[2][2],
		myCloudVectors[2][3]);
	PrivSetFogConstants(aRenderer);
}

void TV3D_PostFX::RenderSoftShadows(bool aSkipCompositeFlag, const f32 (&aValues)[4])
{
	// Reset before the tests below, so after an early return the getters report no passes and no
	// result instead of the previous frame's.
	myLastKernelPasses = 0;
	myLastResultTarget = 0;
	QR_Render* renderer = QR_Render::ourRenderer;
	if (!renderer || !myCreatedFlag)
		return;
	// The fade fraction of the screen fade band.
	f32 fadeStart = 0.0f;
	f32 fadeStop = 0.0f;
	if (TV3D_ShadowManager::ourSettings.myScreenFadeEnableFlag && !aSkipCompositeFlag)
		TV3D_ShadowManager::GetScreenFade(fadeStart, fadeStop);
	// When the composite is skipped the fraction is 0, so the kernel passes cover the whole
	// target.
	const f32 fade = aSkipCompositeFlag ? 0.0f : fadeStop;
	myFallbackTarget = renderer->myRenderTarget;
	locSetConstant(*renderer, CONSTANT_VALUES, aValues[0], aValues[1], aValues[2], aValues[3]);
	// The screen's texel size serves the downsample only; each kernel pass replaces it with that
	// of its source.
	locSetConstant(*renderer, CONSTANT_TEXEL, 1.0f / f32(std::max(renderer->mySettings.myWidth, 1)),
		1.0f / f32(std::max(renderer->mySettings.myHeight, 1)), ourBlurPixelOffset, 0.0f);
	// Downsample.
	QR_Texture* first = myBlur1 ? myBlur1 : myFallbackTarget;
	if (!PrivSetTarget(*renderer, first))
		return;
	const f32 whole[4] = {0.0f, 0.0f, f32(first->myWidth), f32(first->myHeight)};
	PrivDrawBands(*renderer, *mySurface, PASS_DOWNSAMPLE, whole, 0.0f);
	// Blur: one to three kernel passes between the two targets.
	PrivDrawKernel(*renderer, myBlur1, myBlur2, fade);
	QR_Texture* result = myBlur2;
	// The count is of passes beyond the first: 0 gives one pass with the result in blur 2, 1 gives
	// two with the result in blur 1, and 2 or more gives three, ending in blur 2 again.
	if (ourSoftNumBlurs > 0)
	{
		PrivDrawKernel(*renderer, myBlur2, myBlur1, fade);
		result = myBlur1;
	}
	if (ourSoftNumBlurs > 1)
	{
		PrivDrawKernel(*renderer, myBlur1, myBlur2, fade);
		result = myBlur2;
	}
	myLastResultTarget = result == myBlur1 ? 1 : 2;
	if (!aSkipCompositeFlag)
	{
		(void)renderer->SetRenderTarget(myFallbackTarget, false, false);
		f32 rect[4];
		locViewRect(*renderer, rect);
		renderer->SetViewport(s32(rect[0]), s32(rect[1]), s32(rect[2]), s32(rect[3]), 0.0f, 1.0f);
		QR_SurfaceInstance& instance = *myBlurSurfaces[result == myBlur1 ? 0 : 1];
		s32 pass = myToScreenPass;
		// A copy, so that the blending set for the clouds does not stay in the module's shared
		// block.
		QR_RenderStates states = *myStates;
		if (myCloudShadowTexture)
		{
			// The cloud shadows darken the picture with the shadow term:
			// the colour blends by the pass's alpha, the alpha is written.
			pass = PASS_TO_SCREEN_WITH_CLOUDS;
			(void)instance.SetTexture(4, myCloudShadowTexture);
			PrivSetCloudConstants(*renderer);
			states.myBlendOverrideFlag = true;
			states.mySrcBlend = QR_BLEND_SRC_ALPHA;
			states.myDestBlend = QR_BLEND_INV_SRC_ALPHA;
			states.mySeparateAlphaBlendFlag = true;
			states.myAlphaSrcBlend = QR_BLEND_ONE;
			states.myAlphaDestBlend = QR_BLEND_ZERO;
		}
		PrivDrawBands(*renderer, instance, pass, rect, fade, &states);
		if (myCloudShadowTexture)
			(void)instance.SetTexture(4, nullptr);
		// The cloud shadows into the blur target too: the view's queued
		// objects, then the pass over them.
		if (myCloudShadowTexture && myCloudToBlurFlag && PrivSetTarget(*renderer, myBlur1))
		{
			// The composite may just have read blur 1, which holds the result when ourSoftNumBlurs
			// is 1, so this overwriting has to come after it.
			if (QR_View* view = QR_View::ourCurrentView)
				view->RenderObjects();
			QR_SurfaceInstance& blur = *myBlurSurfaces[0];
			(void)blur.SetTexture(4, myCloudShadowTexture);
			QR_RenderStates toBlur = *myStates;
			toBlur.myBlendOverrideFlag = true;
			toBlur.mySrcBlend = QR_BLEND_ONE;
			toBlur.myDestBlend = QR_BLEND_ZERO;
			const f32 whole[4] = {0.0f, 0.0f, f32(myBlur1->myWidth), f32(myBlur1->myHeight)};
			PrivDrawBands(*renderer, blur, PASS_CLOUD_TO_BLUR, whole, 0.0f, &toBlur);
			(void)blur.SetTexture(4, nullptr);
		}
	}
	// Still needed when the composite was skipped or the cloud pass has just bound blur 1.
	if (renderer->myRenderTarget != myFallbackTarget)
		(void)renderer->SetRenderTarget(myFallbackTarget, false, false);
	f32 rect[4];
	locViewRect(*renderer, rect);
	renderer->SetViewport(s32(rect[0]), s32(rect[1]), s32(rect[2]), s32(rect[3]), 0.0f, 1.0f);
	(void)renderer->SetRenderStates(QR_RenderStates(), QR_RENDERSTATES_ALL);
}

void TV3D_PostFX::RenderLightShafts(QR_Texture* aTexture, f32 anA, f32 aB, f32 aC, f32 aD)
{
	QR_Render* renderer = QR_Render::ourRenderer;
	const QR_View* view = QR_View::ourCurrentView;
	if (!renderer || !myCreatedFlag || !aTexture || !view)
		return;
	const QC_Matrix44& camera = view->myCamera.myWorldMatrix;
	locSetConstant(*renderer, CONSTANT_CAMERA, camera.m[3][0], camera.m[3][1], camera.m[3][2], aB);
	// Fades the shafts out as the camera rises to height aB: 50 or more units below it they have
	// the full strength anA, 25 below half of it, and at or above it none.
	const f32 fade = std::clamp((aB - camera.m[3][1]) * 0.02f, 0.0f, 1.0f) * anA;
	locSetConstant(*renderer, CONSTANT_EXTRA, fade, aC, aD, 0.0f);
	locSetConstant(*renderer, CONSTANT_SUN, myCloudVectors[1][0], myCloudVectors[1][1], myCloudVectors[1][2],
		myCloudVectors[1][3]);
	// The shafts take the sun's colour (the second sun vector).
	locSetConstant(*renderer, CONSTANT_CLOUD, myCloudVectors[2][0], myCloudVectors[2][1], myCloudVectors[2][2], 1.0f);
	PrivSetFogConstants(*renderer);
	(void)mySurface->SetTexture(4, aTexture);
	f32 rect[4];
	locViewRect(*renderer, rect);
	(void)renderer->SetScreenSpaceMode(true);
	(void)renderer->SetRenderStates(*myStates, QR_RENDERSTATES_ALL);
	mySurface->myPassIndex = std::max(myPasses[PASS_LIGHT_SHAFTS], 0);
	renderer->SetObjectConstants(mySurface, 0xFFFFFFFFu, -1.0f, -1);
	// The view's 4 x 4 cells; each vertex's colour carries the shaft factor
	// of its view ray against the sun direction.
	const f32 sun[3] = {myCloudVectors[1][0], myCloudVectors[1][1], myCloudVectors[1][2]};
	// The field of view is taken as horizontal; the vertical extent follows from the rectangle's
	// shape.
	const f32 tanX = std::tan(view->myCamera.myFieldOfView * 0.5f);
	const f32 tanY = tanX * (rect[3] / std::max(rect[2], 1.0f));
	void* pointer = nullptr;
	u16* indices = nullptr;
	s32 base = 0;
	if (!renderer->DrawWithBaseIndex(s32(sizeof(locVertex)), &pointer, 25, &indices, 96, &base))
		return;
	auto* vertices = static_cast<locVertex*>(pointer);
	for (s32 j = 0; j <= 4; ++j)
		for (s32 i = 0; i <= 4; ++i)
		{
			const f32 x = f32(i) / 4.0f;
			const f32 y = f32(j) / 4.0f;
			f32 ray[3];
			// Matrix row 2 is the view direction, row 0 points right and row 1 up. The up term is
			// subtracted because y grows downwards on the screen. The middle vertex gets row 2
			// alone.
			for (s32 k = 0; k < 3; ++k)
				ray[k] = camera.m[2][k] + camera.m[0][k] * 2.0f * tanX * (x - 0.5f)
					- camera.m[1][k] * 2.0f * tanY * (y - 0.5f);
			const f32 length = std::sqrt(ray[0] * ray[0] + ray[1] * ray[1] + ray[2] * ray[2]);
			const f32 dot = length > 0.0f ? (ray[0] * sun[0] + ray[1] * sun[1] + ray[2] * sun[2]) / length : 0.0f;
			// Both forms give 0.5 - 0.5 * dot at aC = 1, so the change between them has no jump.
			// With dot = 0, aC = 2 gives 0.25 and a shade of 63, while aC = 0.5 gives 0.5 and 127.
			// The max keeps a dot rounded slightly above 1 from giving pow a negative base.
			const f32 f = aC > 1.0f ? std::pow(std::max(0.5f - 0.5f * dot, 0.0f), aC) : 0.5f - 0.5f * aC * dot;
			const u32 shade = u32(std::clamp(f, 0.0f, 1.0f) * 255.0f);
			vertices[j * 5 + i] = {rect[0] + x * rect[2] - 0.5f, rect[1] + y * rect[3] - 0.5f, 0.5f, 1.0f,
				(shade << 24) | 0x00FFFFFFu, x, y};
		}
	s32 k = 0;
	for (s32 j = 0; j < 4; ++j)
		for (s32 i = 0; i < 4; ++i)
		{
			// Rows are five vertices apart, so the vertex below a is a + 5. The last cell has a =
			// 18 and reaches vertex 24, the last of the 25.
			const u16 a = u16(base + j * 5 + i);
			const u16 pattern[6] = {a, u16(a + 1), u16(a + 6), a, u16(a + 6), u16(a + 5)};
			for (u16 index : pattern)
				indices[k++] = index;
		}
	renderer->DrawIndexedBuffers(QR_PRIM_TRIANGLE_LIST, 25, 32);
	mySurface->myPassIndex = -1;
	(void)mySurface->SetTexture(4, nullptr);
}
