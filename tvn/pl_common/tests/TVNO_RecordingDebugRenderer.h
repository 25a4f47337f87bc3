// A debug renderer for tests that records the spheres and boxes it is asked
// to draw (everything else it ignores). Install it with
// TVNO_DebugRenderer::SetCurrent and clear it again before it goes.
#pragma once

#include "QC_Matrix33.h"
#include "QC_Matrix44.h"
#include "QC_Vector3.h"
#include "TVNO_NullDebugRenderer.h"

#include <gtest/gtest.h>

#include <vector>

class TVNO_RecordingDebugRenderer : public TVNO_NullDebugRenderer
{
public:
	struct Drawing
	{
		bool myBoxFlag;
		QC_Vector3f myCentre; // sphere centre, or the box matrix's row 3
		float myRadius;
		QC_Matrix33 myRotation; // box only
		QC_Vector3f myHalfExtents;
		u32 myColour;
		u32 myFlags;
	};

	void DrawSphere(float aX, float aY, float aZ, float aRadius, u32 aColour, u32 aFlags) override
	{
		myDrawings.push_back({false, QC_Vector3f(aX, aY, aZ), aRadius, QC_Matrix33(), QC_Vector3f(), aColour, aFlags});
	}
	void DrawBox(const QC_Matrix44& aWorld, const QC_Vector3f& aHalfExtents, u32 aColour, u32 aFlags) override
	{
		const float (&m)[4][4] = aWorld.m;
		EXPECT_EQ(m[0][3], 0.0f);
		EXPECT_EQ(m[1][3], 0.0f);
		EXPECT_EQ(m[2][3], 0.0f);
		EXPECT_EQ(m[3][3], 1.0f);
		const QC_Matrix33 rotation(m[0][0], m[0][1], m[0][2], m[1][0], m[1][1], m[1][2], m[2][0], m[2][1], m[2][2]);
		myDrawings.push_back({true, QC_Vector3f(m[3][0], m[3][1], m[3][2]), 0.0f, rotation, aHalfExtents, aColour, aFlags});
	}

	std::vector<Drawing> myDrawings;
};
