// TV3D_PostFX: the world's screen-space post effects over the 3D view. Soft
// shadows: the stencil shadow renderer leaves the shadow term in the frame's
// alpha channel; RenderSoftShadows downsamples it into "tv3d_postfx_blur1",
// blurs it with up to three 3x3 kernel passes ("Shadows.SoftNumBlurs") between
// the two blur targets and composites the result over the view, optionally
// with cloud shadows and fog. RenderLightShafts draws the light shafts that
// the clouds drew into their target over the 3D view.
//
// The renderer owner constructs one module, creates its targets and surface
// with the graphics settings (nothing without a shader level above 1 and the
// post-effect capability) and releases it with the engine. The world clears
// the blur targets to white at the start of each 3D frame. Main thread.
#pragma once

#include "QC_Types.h"

class QR_Render;
class QR_SurfaceInstance;
class QR_Texture;
class QR_View;

class TV3D_PostFX
{
public:
	enum : s32
	{
		BLUR_WIDTH = 464,
		PASS_DOWNSAMPLE = 0,
		PASS_CLOUD_TO_BLUR,
		PASS_KERNEL,
		PASS_TO_SCREEN,
		PASS_TO_SCREEN_WITH_CLOUDS,
		PASS_LIGHT_SHAFTS,
		PASS_VIEW_PENUMBRA,
		PASS_VIEW_BLURRED,
		PASS_COUNT,
		// The renderer's custom constants the passes read.
		CONSTANT_VALUES = 8,
		CONSTANT_TEXEL = 9,
		CONSTANT_CAMERA = 10,
		CONSTANT_FOG = 11,
		CONSTANT_FOG_COLOR = 12,
		CONSTANT_CLOUD = 13,
		CONSTANT_SUN = 14,
		CONSTANT_EXTRA = 15,
	};

	// The current module (the renderer owner's), or null.
	static inline TV3D_PostFX* ourInstance = nullptr;
	// Whether the renderer can draw the passes: a shader level above 1 and
	// the post-effect capability (set by the renderer owner from the options).
	static inline bool ourCapabilityFlag = true;
	// The console variables of the soft shadows.
	static inline s32 ourSoftNumBlurs = 2; // "Shadows.SoftNumBlurs"
	static inline f32 ourBlurPixelOffset = 0.5f; // "Shadows.BlurPixelOffset"
	static inline bool ourDebugBlurOnlyFadeRegionFlag = true; // "Shadows.DebugBlurOnlyFadeRegion"

	TV3D_PostFX();
	~TV3D_PostFX();
	TV3D_PostFX(const TV3D_PostFX&) = delete;
	TV3D_PostFX& operator=(const TV3D_PostFX&) = delete;

	// The blur targets (464 x 464 * (height / 2) / (width / 2), 32 bits), the
	// surface instance and the state block; true and nothing made without the
	// capability. False (logged) when a target or the surface fails.
	bool Create();
	void Release();
	bool IsCreated() const { return myCreatedFlag; }

	// The blur targets' size for a screen (both halves rounded down first).
	static void GetBlurSize(s32 aScreenWidth, s32 aScreenHeight, s32& aWidthOut, s32& aHeightOut);

	// Makes blur target 1 or 2 the render target over its size and clears it
	// to white; with aRestoreFlag returns to the fallback target and screen.
	void ClearBlurTarget(s32 anIndex, bool aRestoreFlag);
	// One black quad over the rectangle (pixels), blend ONE, ZERO.
	void FillRect(f32 aX, f32 aY, f32 aWidth, f32 aHeight);
	// The soft-shadow blur; the four values go to the passes' constants.
	void RenderSoftShadows(bool aSkipCompositeFlag, const f32 (&aValues)[4]);
	// The light shafts of aTexture over the 3D view.
	void RenderLightShafts(QR_Texture* aTexture, f32 anA, f32 aB, f32 aC, f32 aD);

	// Kernel passes drawn by the last RenderSoftShadows, and the blur target
	// (1 or 2) the result lies in.
	s32 GetLastKernelPasses() const { return myLastKernelPasses; }
	s32 GetLastResultTarget() const { return myLastResultTarget; }
	QR_Texture* GetBlurTarget(s32 anIndex) const { return anIndex == 1 ? myBlur1 : anIndex == 2 ? myBlur2 : nullptr; }
	s32 GetTargetMemory() const { return myTargetMemory; }

	// The cloud shadows the world sets (null: none): composited with the
	// soft shadows, and with myCloudToBlurFlag drawn into the blur target as
	// well. The vectors: the clouds' (x, y, z: their drift; the intensity is
	// apart), the sun's direction and its colour.
	bool myCloudToBlurFlag = false;
	QR_Texture* myCloudShadowTexture = nullptr;
	f32 myCloudIntensity = 0.7f;
	f32 myCloudVectors[3][4] = {};

private:
	// aStates null: the module's state block.
	void PrivDrawBands(QR_Render& aRenderer, QR_SurfaceInstance& anInstance, s32 aPass, const f32 (&aRect)[4],
		f32 aFadeFraction, const struct QR_RenderStates* aStates = nullptr);
	// The cloud shadows' constants: the camera, the cloud vector with the
	// intensity, the sun's vectors and the fog.
	void PrivSetCloudConstants(QR_Render& aRenderer);
	void PrivDrawKernel(QR_Render& aRenderer, QR_Texture* aSource, QR_Texture* aTarget, f32 aFadeFraction);
	bool PrivSetTarget(QR_Render& aRenderer, QR_Texture* aTarget);
	void PrivSetFogConstants(QR_Render& aRenderer);

	bool myCreatedFlag = false;
	QR_View* myView = nullptr;
	QR_Texture* myBlur1 = nullptr;
	QR_Texture* myBlur2 = nullptr;
	QR_SurfaceInstance* mySurface = nullptr; // slots: the view, blur 1, blur 2, depth, extra
	QR_SurfaceInstance* myBlurSurfaces[2] = {}; // slot 0: blur 1, blur 2
	struct QR_RenderStates* myStates = nullptr;
	QR_Texture* myFallbackTarget = nullptr;
	s32 myPasses[PASS_COUNT] = {-1, -1, -1, -1, -1, -1, -1, -1};
	s32 myToScreenPass = PASS_TO_SCREEN;
	f32 myHalfPixelOffset = 0.5f;
	s32 myTargetMemory = 0;
	s32 myLastKernelPasses = 0;
	s32 myLastResultTarget = 0;
};
