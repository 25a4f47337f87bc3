// The renderer owner's debug shapes (its names for the shapes of
// PL3D_Primitives and the flush after the world view) and its screen
// overlays (PL3D_Overlays).
#include "PL3D_Render.h"
#include "PL3D_Overlays.h"
#include "PL3D_Primitives.h"
#include "PL3D_World.h"

#include "Ice.h"
#include "QI_Time.h"
#include "QR_Surface.h"
#include "QR_View.h"

// Draws the batched primitives through the world's view when there is one. With no world or no
// view, the flush still runs, using whatever view state is already set.
void PL3D_Render::PrivRenderPrimitiveBatches()
{
	QR_View* view = myWorld ? myWorld->GetView() : nullptr;
	if (view)
		view->Activate();
	myPrimitives->RenderPrimitiveBatches();
	// Cleared on both paths, so nothing that runs later finds the world's view still set as
	// current.
	QR_View::ourCurrentView = nullptr;
}

void PL3D_Render::DrawBox(u32 aColor, const QC_Vector3f& aHalfExtents, const QC_Matrix44& aTransform, bool aDoubleSidedFlag)
{
	myPrimitives->DrawBox(aColor, aHalfExtents, aTransform, aDoubleSidedFlag);
}

void PL3D_Render::DrawSphere(u32 aColor, f32 aX, f32 aY, f32 aZ, f32 aRadius, bool aDoubleSidedFlag)
{
	myPrimitives->DrawSphere(aColor, aX, aY, aZ, aRadius, aDoubleSidedFlag);
}

void PL3D_Render::DrawGroundCircle(u32 aColor, f32 aX, f32 aY, f32 aZ, f32 aRadius, f32 aHalfWidth, s32 aSegments)
{
	myPrimitives->DrawGroundCircle(aColor, aX, aY, aZ, aRadius, aHalfWidth, aSegments);
}

void PL3D_Render::DrawTerrainCircle(f32 aX, f32 aY, f32 aZ, f32 aRadius, f32 aHalfWidth, u32 aColor)
{
	myPrimitives->DrawTerrainCircle(aX, aY, aZ, aRadius, aHalfWidth, aColor);
}

void PL3D_Render::DrawGroundCorners(const QC_Matrix33& anOrientation, const QC_Vector3f& aHalfExtents, f32 aX, f32 aY,
	f32 aZ, f32 aBracketSize, u32 aColor)
{
	myPrimitives->DrawGroundCorners(anOrientation, aHalfExtents, aX, aY, aZ, aBracketSize, aColor);
}

void PL3D_Render::DrawGroundLine(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, f32 aWidth, u32 aColor,
	QR_SurfaceInstance* aSurface, bool aTileFlag)
{
	// Without a world and its view the line is dropped silently, unlike the plain shapes above,
	// which are always passed on.
	if (myWorld && myWorld->GetView())
		myPrimitives->DrawGroundLine(aStart, anEnd, aWidth, aColor, aSurface, aTileFlag);
}

void PL3D_Render::DrawGroundRing(const QC_Vector3f& aCentre, f32 aRadius, f32 aWidth, u32 aColor, QR_SurfaceInstance* aSurface)
{
	// A zero, negative or NaN radius fails the comparison and draws nothing. The terrain circle
	// takes half its band's width, so aWidth 4 is passed as 2.
	if (myWorld && myWorld->GetView() && aRadius > 0.0f)
		myPrimitives->DrawTerrainCircle(aCentre.x, aCentre.y, aCentre.z, aRadius, aWidth * 0.5f, aColor, aSurface);
}

void PL3D_Render::DrawThickLine(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, f32 aWidth, u32 aStartColor,
	u32 anEndColor, bool anOnTopFlag)
{
	myPrimitives->DrawThickLine(aStart, anEnd, aWidth, aStartColor, anEndColor, anOnTopFlag);
}

void PL3D_Render::DrawLine(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, f32 aWidth, u32 aColor)
{
	myPrimitives->DrawLine(aStart, anEnd, aWidth, aColor);
}

void PL3D_Render::DrawQuad(
	u32 aColor, const QC_Vector3f& aA, const QC_Vector3f& aB, const QC_Vector3f& aC, const QC_Vector3f& aD)
{
	myPrimitives->DrawQuad(aColor, aA, aB, aC, aD);
}

void PL3D_DebugDrawLine(PL3D_Render* aRender, const QC_Vector3f& aStart, const QC_Vector3f& anEnd, f32 aWidth,
	const f32 (&aColor)[3], f32 anAlpha)
{
	// A null renderer makes the call a no-op, so callers need no check of their own.
	if (!aRender)
		return;
	// Channels are floats on a 0 to 255 scale, packed with alpha in the top byte, then red, green
	// and blue. Alpha 255 with {255, 128, 0} gives 0xFFFF8000. Fractions are cut, and the mask
	// wraps instead of clamping: 256 becomes 0. Casting through s32 keeps small negative values
	// defined, so -1 becomes 255.
	const u32 color = ((u32(s32(anAlpha)) & 0xFFu) << 24) | ((u32(s32(aColor[0])) & 0xFFu) << 16)
		| ((u32(s32(aColor[1])) & 0xFFu) << 8) | (u32(s32(aColor[2])) & 0xFFu);
	// One colour at both ends gives a line without a gradient, and false leaves the on-top flag
	// off.
	aRender->DrawThickLine(aStart, anEnd, aWidth, color, color, false);
}

void PL3D_Render::OverlayFadeIn(s32 anId, u32 aColor, f32 aFadeTime, bool aTopLayerFlag)
{
	myOverlays->FadeIn(anId, aColor, aFadeTime, aTopLayerFlag);
}

void PL3D_Render::OverlayFadeOut(s32 anId, f32 aFadeTime)
{
	myOverlays->FadeOut(anId, aFadeTime);
}

void PL3D_Render::UpdateOverlays(s32 aLayer)
{
	// The relaxed load only guarantees an untorn time value; it orders no other data shared
	// between threads.
	myOverlays->Update(aLayer, QI_Time::ourElapsedTime.load(std::memory_order_relaxed));
}
