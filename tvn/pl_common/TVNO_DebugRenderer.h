// The debug-drawing interface through which game objects, the simulation,
// the rules and the computer players draw developer views (circles, lines,
// texts, spheres and boxes) without knowing how the 3D world is drawn. The
// application implements it over the world renderer and publishes its one
// instance with SetCurrent; until then there is none, and callers that find
// no renderer draw nothing.
//
// Colours are 32-bit ARGB (0xAARRGGBB); positions are world units. The
// renderer, and the current-renderer pointer, belong to the main thread.
// SetCurrent does not take ownership: the publisher clears it (SetCurrent
// with null) before the renderer goes.
#pragma once

#include "QC_Types.h"
#include "QC_Vector3.h"

class QC_Image;
class QC_Matrix44;

class TVNO_DebugRenderer
{
public:
	virtual ~TVNO_DebugRenderer() {}

	// A circle on the ground around aCentre.
	virtual void DrawGroundCircle(const QC_Vector3f& aCentre, float aRadius, float aLineWidth, u32 aColour) = 0;
	// A line of aWidth whose colour runs from aStartColour to anEndColour;
	// anOnTopFlag draws it over the world.
	virtual void DrawLine(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, float aWidth, u32 aStartColour, u32 anEndColour, bool anOnTopFlag) = 0;
	// A line of one colour, not on top.
	virtual void DrawLine(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, float aWidth, u32 aColour) = 0;
	// Text at a world position (drawn only when the position is on screen).
	virtual void DrawText(const QC_Vector3f& aPosition, const char* aText) = 0;
	// A bitmap stretched over a screen rectangle (pixels); the image stays
	// the caller's.
	virtual void DrawScreenBitmap(const QC_Image* aBitmap, float aLeft, float aTop, float aRight, float aBottom) = 0;
	// One line of text for the script debug screen.
	virtual void DebugMessage(const char* aText) = 0;
	// A sphere of aRadius around (aX, aY, aZ).
	virtual void DrawSphere(float aX, float aY, float aZ, float aRadius, u32 aColour, u32 aFlags) = 0;
	// A box of aHalfExtents placed by aWorld (rows 0 to 2 the rotation, row 3
	// the position).
	virtual void DrawBox(const QC_Matrix44& aWorld, const QC_Vector3f& aHalfExtents, u32 aColour, u32 aFlags) = 0;

	// The program's debug renderer, or null when none is installed.
	static TVNO_DebugRenderer* GetCurrent();
	static void SetCurrent(TVNO_DebugRenderer* aRenderer);

private:
	static TVNO_DebugRenderer* ourCurrent;
};
