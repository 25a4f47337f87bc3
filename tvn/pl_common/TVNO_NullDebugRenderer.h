// A debug renderer that draws nothing: the stand-in for builds and runs
// without a world renderer (headless servers, tests). Any thread may own
// one; it has no state.
#pragma once

#include "TVNO_DebugRenderer.h"

class TVNO_NullDebugRenderer : public TVNO_DebugRenderer
{
public:
	void DrawGroundCircle(const QC_Vector3f& aCentre, float aRadius, float aLineWidth, u32 aColour) override;
	void DrawLine(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, float aWidth, u32 aStartColour, u32 anEndColour, bool anOnTopFlag) override;
	void DrawLine(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, float aWidth, u32 aColour) override;
	void DrawText(const QC_Vector3f& aPosition, const char* aText) override;
	void DrawScreenBitmap(const QC_Image* aBitmap, float aLeft, float aTop, float aRight, float aBottom) override;
	void DebugMessage(const char* aText) override;
	void DrawSphere(float aX, float aY, float aZ, float aRadius, u32 aColour, u32 aFlags) override;
	void DrawBox(const QC_Matrix44& aWorld, const QC_Vector3f& aHalfExtents, u32 aColour, u32 aFlags) override;
};
