/*
 * Carries out the device side of the producer's camera pictures by forwarding each request to the
 * renderer singletons, which are looked up anew on each call. A picture is rendered into the back
 * buffer, copied from there into its frame-cache texture, and later drawn as a quad through the
 * surface made over that texture. The flash surface and the saved current view are kept at file
 * level, so they are shared by the whole process rather than held per instance.
 */
#include "TVNP_ProducerViewRenderer.h"

#include "PL3D_Render.h"
#include "QR_Camera.h"
#include "QR_Render.h"
#include "QR_Sprite.h"
#include "QR_Surface.h"
#include "QR_Texture.h"
#include "QR_View.h"

namespace
{
	QR_SurfaceInstance* ourFlashSurface = nullptr;
	bool ourFlashTriedFlag = false;
	QR_View* ourSavedView = nullptr;

	// The device's copies take {left, top, right, bottom} (the GL back end's
	// blit and its test), whatever the renderer's header says of them.
	void locCorners(const s32 (&aRect)[4], s32 (&aCornersOut)[4])
	{
		// A height becomes a bottom edge: {0, 53, 200, 47} gives {0, 53, 200, 100}.
		aCornersOut[0] = aRect[0];
		aCornersOut[1] = aRect[1];
		aCornersOut[2] = aRect[0] + aRect[2];
		aCornersOut[3] = aRect[1] + aRect[3];
	}
}

TVNP_ProducerViewRenderer& TVNP_ProducerViewRenderer::GetDefault()
{
	static TVNP_ProducerViewRenderer renderer;
	return renderer;
}

bool TVNP_ProducerViewRenderer::GetTargetSize(s32& aWidthOut, s32& aHeightOut)
{
	const QR_Render* render = QR_Render::ourRenderer;
	if (!render)
		return false;
	// Both sizes are written even when the answer is false because one of them is not positive;
	// without a renderer they stay untouched.
	aWidthOut = render->mySettings.myWidth;
	aHeightOut = render->mySettings.myHeight;
	return aWidthOut > 0 && aHeightOut > 0;
}

const QR_Camera* TVNP_ProducerViewRenderer::GetWorldCamera()
{
	PL3D_Render* render = PL3D_Render::GetInstance();
	return render && render->GetWorld() ? &render->GetCamera() : nullptr;
}

bool TVNP_ProducerViewRenderer::CreateFrameCache(const char* aName, s32 aWidth, s32 aHeight, QR_Texture*& aTextureOut,
	QR_SurfaceInstance*& aSurfaceOut)
{
	aTextureOut = nullptr;
	aSurfaceOut = nullptr;
	if (!QR_Render::ourRenderer)
		return false;
	QR_TexturePicture picture;
	picture.myWidth = aWidth;
	picture.myHeight = aHeight;
	picture.myBitsPerPixel = 32;
	// The back buffer's format, as the renderer's own view texture.
	picture.myParameter = 10000;
	aTextureOut = QR_Texture::GetTexture(aName, nullptr, QR_ALPHA_OPAQUE, QR_TEXTURE_RENDER_TARGET | QR_TEXTURE_EXACT_SIZE,
		&picture, -1);
	if (!aTextureOut)
		return false;
	// The surface is given the texture's name, not its pointer, so both calls must use the same
	// aName.
	aSurfaceOut = QR_Surface::GetInstanceWithTexture("INTERNAL_SOLID", aName);
	if (!aSurfaceOut)
	{
		// Giving the texture back here means a caller gets either both objects or neither, and has
		// nothing to release after a failure.
		aTextureOut->Release();
		aTextureOut = nullptr;
		return false;
	}
	return true;
}

void TVNP_ProducerViewRenderer::ReleaseFrameCache(QR_Texture* aTexture, QR_SurfaceInstance* aSurface)
{
	// The surface goes before the texture it draws with, the reverse of their creation. Deleting
	// null is harmless, while Release needs the check.
	delete aSurface;
	if (aTexture)
		aTexture->Release();
}

void TVNP_ProducerViewRenderer::RenderView(const QR_Camera& aCamera, f32 aLodFactor)
{
	if (PL3D_Render* render = PL3D_Render::GetInstance())
		render->RenderExtraView(aCamera, aLodFactor);
}

void TVNP_ProducerViewRenderer::CopyToFrameCache(QR_Texture* aTexture, const s32 (&aSource)[4], const s32 (&aDestination)[4])
{
	QR_Render* render = QR_Render::ourRenderer;
	if (!render || !aTexture)
		return;
	s32 source[4], destination[4];
	locCorners(aSource, source);
	locCorners(aDestination, destination);
	(void)render->BackbufferToTexture(aTexture, source, destination);
}

void TVNP_ProducerViewRenderer::ClearFrameCacheRect(QR_Texture* aTexture, const s32 (&aRect)[4], const s32 (&aDestination)[4])
{
	QR_Render* render = QR_Render::ourRenderer;
	if (!render || !aTexture)
		return;
	s32 corners[4];
	locCorners(aRect, corners);
	// The clear blackens the back buffer itself, and the copy then takes those pixels.
	// CopyToFrameCache converts to corners on its own, so it must get aRect and not the converted
	// corners.
	render->Clear(corners, QR_CLEAR_COLOR, 0xFF000000u, 1.0f, 0);
	CopyToFrameCache(aTexture, aRect, aDestination);
}

void TVNP_ProducerViewRenderer::BeginCameraDrawing()
{
	QR_Render* render = QR_Render::ourRenderer;
	if (!render)
		return;
	render->SetViewport(0, 0, render->mySettings.myWidth, render->mySettings.myHeight, 0.0f, 1.0f);
	// There is one slot for the saved view, so Begin and End must come in pairs and must not nest:
	// a second Begin would save the null set here, and the real view would be lost.
	ourSavedView = QR_View::ourCurrentView;
	QR_View::ourCurrentView = nullptr;
}

void TVNP_ProducerViewRenderer::EndCameraDrawing()
{
	if (!QR_Render::ourRenderer)
		return;
	QR_View::ourCurrentView = ourSavedView;
	ourSavedView = nullptr;
}

void TVNP_ProducerViewRenderer::DrawQuad(QR_SurfaceInstance* aSurface, const f32 (&aRect)[4], u32 aColor, s32 aSourceWidth,
	s32 aSourceHeight)
{
	if (!aSurface || !QR_Render::ourRenderer)
		return;
	// Unlike the copy rectangles, aRect holds two corners, so the size is their difference: {10,
	// 20, 210, 120} draws 200 x 100.
	QR_Sprite* sprite = QR_Sprite::Create(aSurface);
	if (!sprite)
		return;
	sprite->myColor = aColor;
	(void)sprite->DrawRegion(aRect[0], aRect[1], aRect[2] - aRect[0], aRect[3] - aRect[1], 0.0f, 0.0f, f32(aSourceWidth), f32(aSourceHeight), true);
	QR_Sprite::Destroy(sprite);
}

QR_SurfaceInstance* TVNP_ProducerViewRenderer::GetFlashSurface()
{
	// The attempt counts only once a renderer exists, so an early call does not use it up. After
	// that a failure is remembered, and later calls return null without trying again.
	if (!ourFlashTriedFlag && QR_Render::ourRenderer)
	{
		ourFlashTriedFlag = true;
		ourFlashSurface = QR_Surface::GetInstanceWithTexture("INTERNAL_ALPHA", "surfaces/dummy");
	}
	return ourFlashSurface;
}
