// TVNP_ProducerViewRenderer: the device work of the producer's camera
// widgets: their frame-cache textures and surface instances, the extra view
// of the world from a widget's camera (PL3D_Render::RenderExtraView), the
// copy of a back-buffer area into a frame cache, the clear of a strip of it
// and the quads the camera array draws. The default instance works on the
// renderer owner and the device renderer (QR_Render::ourRenderer) and does
// nothing without them; tests give a renderer of their own to the grid.
//
// Rectangles are pixels {x, y, width, height} unless said otherwise. Main
// thread only, inside the renderer's frame.
#pragma once

#include "QC_Types.h"

class QR_Camera;
class QR_SurfaceInstance;
class QR_Texture;

class TVNP_ProducerViewRenderer
{
public:
	// The device renderer's own (a process-wide instance).
	static TVNP_ProducerViewRenderer& GetDefault();

	virtual ~TVNP_ProducerViewRenderer() = default;

	// The render target's pixel size; false without a renderer.
	virtual bool GetTargetSize(s32& aWidthOut, s32& aHeightOut);
	// The world's camera that a widget's render camera starts from; null
	// without a world (nothing is rendered).
	virtual const QR_Camera* GetWorldCamera();

	// A 32-bit render target of aWidth x aHeight named aName, and the
	// "INTERNAL_SOLID" instance over it; false (both null) when either
	// cannot be made.
	virtual bool CreateFrameCache(const char* aName, s32 aWidth, s32 aHeight, QR_Texture*& aTextureOut,
		QR_SurfaceInstance*& aSurfaceOut);
	// Releases what CreateFrameCache made (either may be null).
	virtual void ReleaseFrameCache(QR_Texture* aTexture, QR_SurfaceInstance* aSurface);
	// The world from aCamera with the level-of-detail factor.
	virtual void RenderView(const QR_Camera& aCamera, f32 aLodFactor);
	// The back buffer's aSource into aTexture's aDestination.
	virtual void CopyToFrameCache(QR_Texture* aTexture, const s32 (&aSource)[4], const s32 (&aDestination)[4]);
	// Clears aRect of the render target (black) and copies it into
	// aTexture at aDestination.
	virtual void ClearFrameCacheRect(QR_Texture* aTexture, const s32 (&aRect)[4], const s32 (&aDestination)[4]);
	// Around the quads of the camera array: the whole render target becomes
	// the viewport (an extra view leaves its own behind) with no current
	// view; the end gives the current view back.
	virtual void BeginCameraDrawing();
	virtual void EndCameraDrawing();
	// One quad with aSurface over aRect (whole pixels x0, y0, x1, y1) in
	// aColor, showing aSourceWidth x aSourceHeight pixels of its texture.
	virtual void DrawQuad(QR_SurfaceInstance* aSurface, const f32 (&aRect)[4], u32 aColor, s32 aSourceWidth,
		s32 aSourceHeight);
	// The shared "INTERNAL_ALPHA" instance over "surfaces/dummy" the flash
	// colour is drawn with; null when it cannot be made.
	virtual QR_SurfaceInstance* GetFlashSurface();
};
