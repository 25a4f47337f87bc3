// TV3D_ShadowStencilRenderer: draws the stencil shadow volumes and darkens
// the pixels they enclose. Volumes are gathered into one batch (positions
// and a constant colour word; at most 16384 vertices and 32768 indices) that
// goes into the renderer's dynamic buffers in one lock and drawn without colour writes while the stencil
// counts entries and exits (two-sided when the device has it, else two
// culled draws; capped volumes count on depth failure as well). FillShadow
// then draws a screen quad in three bands over every pixel whose stencil
// differs from the cleared 32: the shadow colour blended towards white by
// its alpha below the screen fade band (target -1), or the given alpha into
// the alpha channel for the soft-shadow blur (targets 0 and 1).
//
// Owned by the shadow manager; main thread.
#pragma once

#include "QC_Types.h"

#include <vector>

class QR_Render;
class QR_Surface;
class QR_SurfaceInstance;
class QR_Texture;
struct TV3D_ShadowStencilPartState;

class TV3D_ShadowStencilRenderer
{
public:
	enum : s32
	{
		MAX_VERTICES = 16384,
		MAX_INDICES = 32768,
		VERTEX_SIZE = 12,
		STENCIL_CLEAR = 32,
		ERROR_NONE = 0,
		ERROR_TOO_LARGE = 1,
		ERROR_LOCK = 2,
		// The custom constant of the overdraw view (256 / layers, 0, 0, alpha).
		CONSTANT_OVERDRAW = 10,
	};
	static constexpr const char* SOFT_SURFACE = "surfaces/game/stencil_softshad2.sur";

	// Loads the hard surface aStencilSurface and the soft surface.
	explicit TV3D_ShadowStencilRenderer(const char* aStencilSurface);
	~TV3D_ShadowStencilRenderer();
	TV3D_ShadowStencilRenderer(const TV3D_ShadowStencilRenderer&) = delete;
	TV3D_ShadowStencilRenderer& operator=(const TV3D_ShadowStencilRenderer&) = delete;

	// aVertexSet 1: the soft vertices; 0: the full path; -1: the fast path.
	void AppendVolume(const TV3D_ShadowStencilPartState& aPart, s32 aVertexSet, QR_Render& aRenderer,
		const f32 (&aPosition)[3], f32 aFadeAlpha);
	void FlushVolumes();
	void BeginVolumes();
	void FillShadow(u32 aColor, bool aWriteColorFlag, bool aWriteAlphaFlag, s32 aTarget);
	void ClearTarget(s32 aWidth, s32 aHeight);
	// The overdraw view's result: a full-screen quad through the soft
	// surface's "DebugOverdrawPass2" into aTarget (null: the current target),
	// red where the volumes' layers added up in the alpha channel.
	void DrawOverdrawResult(QR_Texture* aTarget);

	// The eight fill vertices' colours (rows top to bottom, two each) for a
	// target and colour.
	static void GetFillColors(u32 aColor, s32 aTarget, u32 (&aColorsOut)[4]);

	// Whether the device counts both faces in one draw (the GL back end
	// does); without it each batch is drawn twice (four times capped).
	static inline bool ourTwoSidedFlag = true;

	s32 myPassFlag = 0; // 0 depth-pass volumes, 1 capped volumes
	bool myOverdrawDebugFlag = false;
	s32 myErrorCode = ERROR_NONE;
	// Draws of batches since construction (the tests count them).
	s32 myDrawCount = 0;

	s32 GetBatchVertices() const { return myBatchVertices; }
	s32 GetBatchIndices() const { return myBatchIndices; }

private:
	void PrivDraw(QR_Render& aRenderer, s32 aVertexCount, s32 anIndexCount);

	QR_Surface* myHardSurface = nullptr;
	QR_Surface* mySoftSurface = nullptr;
	QR_SurfaceInstance* myHardInstance = nullptr; // of the hard surface
	QR_SurfaceInstance* mySoftInstance = nullptr; // of the soft surface (the overdraw view)
	s32 myOverdrawPasses[2] = {-1, -1}; // "DebugOverdrawPass1" and "2"
	// The batch, gathered here and copied into the renderer's dynamic
	// buffers in one lock when it is flushed.
	std::vector<f32> myVertices; // x, y, z, colour word
	std::vector<u16> myIndices;
	s32 myBatchVertices = 0;
	s32 myBatchIndices = 0;
};
