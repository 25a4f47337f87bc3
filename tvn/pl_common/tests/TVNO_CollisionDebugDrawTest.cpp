// Debug drawing of the collision shapes: what each shape hands the program's
// debug renderer, placed by its own transform and then its instance's.
#include "TVNO_CollisionInstance.h"
#include "TVNO_CollisionObject_AABB.h"
#include "TVNO_CollisionObject_BB.h"
#include "TVNO_CollisionObject_Heightfield.h"
#include "TVNO_CollisionObject_Hierarchy.h"
#include "TVNO_CollisionObject_Plane.h"
#include "TVNO_DebugRenderer.h"
#include "TVNO_RecordingDebugRenderer.h"

#include "QC_Matrix44.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
	// Installs a recording renderer as the program's for one test.
	class TVNO_CollisionDebugDraw : public testing::Test
	{
	protected:
		TVNO_CollisionDebugDraw() { TVNO_DebugRenderer::SetCurrent(&myRenderer); }
		// The destructor body runs before myRenderer is destroyed, so the program is never left
		// with a pointer to a dead renderer.
		~TVNO_CollisionDebugDraw() override { TVNO_DebugRenderer::SetCurrent(nullptr); }

		// Draws aShape through an instance a quarter turn about y at (10, 0, 0).
		void DrawPlaced(TVNO_CollisionObject* aShape)
		{
			// The instance becomes the holder of the new shape and releases it on return, so
			// callers pass a fresh shape and do not delete it.
			TVNO_CollisionInstance instance;
			instance.SetObject(aShape);
			// Has to follow SetObject, because setting a different shape resets the placement.
			instance.SetTransform(QuarterTurn());
			instance.SetPosition(QC_Vector3f(10.0f, 0.0f, 0.0f));
			instance.DebugDraw();
		}

		// Vectors are rows multiplied from the left, so (x, y, z) becomes (z, y, -x).
		static QC_Matrix33 QuarterTurn() { return QC_Matrix33(0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 0.0f); }

		TVNO_RecordingDebugRenderer myRenderer;
	};

	const u32 locSphereColour = 0x1000FFFFu; // alpha 16, cyan
	const u32 locBoxColour = 0x35F00F00u;    // alpha 53, red 240, green 15
}

TEST_F(TVNO_CollisionDebugDraw, SpheresAndAlignedBoxesDrawASphereAtTheirWorldCentre)
{
	DrawPlaced(new TVNO_CollisionObject_Sphere(QC_Vector3f(1.0f, 2.0f, 3.0f), 2.5f, 0));
	DrawPlaced(new TVNO_CollisionObject_AABB(QC_Vector3f(3.0f, 4.0f, 0.0f), QC_Vector3f(1.0f, 0.0f, 0.0f), 0));
	ASSERT_EQ(myRenderer.myDrawings.size(), 2u);
	// (1, 2, 3) turned a quarter about y is (3, 2, -1).
	const TVNO_RecordingDebugRenderer::Drawing& sphere = myRenderer.myDrawings[0];
	EXPECT_FALSE(sphere.myBoxFlag);
	// The turned centre (3, 2, -1) plus the instance position (10, 0, 0).
	EXPECT_EQ(sphere.myCentre, QC_Vector3f(13.0f, 2.0f, -1.0f));
	EXPECT_EQ(sphere.myRadius, 2.5f);
	EXPECT_EQ(sphere.myColour, locSphereColour);
	EXPECT_EQ(sphere.myFlags, 0u);
	const TVNO_RecordingDebugRenderer::Drawing& box = myRenderer.myDrawings[1];
	EXPECT_FALSE(box.myBoxFlag);
	// The box centre (1, 0, 0) turns to (0, 0, -1) and then moves by 10 along x.
	EXPECT_EQ(box.myCentre, QC_Vector3f(10.0f, 0.0f, -1.0f));
	// The length of the half extents (3, 4, 0), which makes a sphere around the whole box.
	EXPECT_EQ(box.myRadius, 5.0f);
	EXPECT_EQ(box.myColour, locSphereColour);
}

TEST_F(TVNO_CollisionDebugDraw, HierarchiesDrawEveryBoxWithItsOwnTransformThenTheInstances)
{
	const QC_Matrix33 tilt = QC_Matrix33::XRotation(0.5f);
	QC_GrowingArray<TVNO_CollisionObject*> boxes;
	ASSERT_TRUE(boxes.Init(2, 2));
	ASSERT_TRUE(boxes.Add(new TVNO_CollisionObject_BB(QC_Vector3f(1.0f, 0.0f, 0.0f), QC_Matrix33(), 1.0f, 2.0f, 3.0f, 0)));
	ASSERT_TRUE(boxes.Add(new TVNO_CollisionObject_BB(QC_Vector3f(0.0f, 0.0f, 2.0f), tilt, 0.5f, 0.5f, 0.5f, 0)));
	TVNO_CollisionObject_Hierarchy* hierarchy = new TVNO_CollisionObject_Hierarchy(QC_Vector3f(0.0f, 1.0f, 0.0f), QC_Matrix33(), boxes, QC_Vector3f(), false);
	DrawPlaced(hierarchy);

	ASSERT_EQ(myRenderer.myDrawings.size(), 2u);
	const TVNO_RecordingDebugRenderer::Drawing& first = myRenderer.myDrawings[0];
	EXPECT_TRUE(first.myBoxFlag);
	// The box at (1, 0, 0) is raised by the hierarchy to (1, 1, 0), turned to (0, 1, -1) and moved
	// by 10 along x.
	EXPECT_EQ(first.myCentre, QC_Vector3f(10.0f, 1.0f, -1.0f));
	EXPECT_EQ(first.myRotation, QuarterTurn());
	EXPECT_EQ(first.myHalfExtents, QC_Vector3f(1.0f, 2.0f, 3.0f));
	EXPECT_EQ(first.myColour, locBoxColour);
	EXPECT_EQ(first.myFlags, 0u);
	const TVNO_RecordingDebugRenderer::Drawing& second = myRenderer.myDrawings[1];
	// Likewise (0, 0, 2) becomes (0, 1, 2), then (2, 1, 0), then (12, 1, 0).
	EXPECT_EQ(second.myCentre, QC_Vector3f(12.0f, 1.0f, 0.0f));
	// With row vectors the left factor applies first: the box's own tilt, then the turn of the
	// instance. Swapping them would give another rotation.
	EXPECT_EQ(second.myRotation, tilt * QuarterTurn());
}

TEST_F(TVNO_CollisionDebugDraw, PlanesHeightFieldsAndMissingRenderersDrawNothing)
{
	const u16 grid[4] = {512, 512, 512, 512};
	DrawPlaced(new TVNO_CollisionObject_Plane(QC_Vector3f(0.0f, 1.0f, 0.0f), QC_Vector3f(), 0));
	DrawPlaced(new TVNO_CollisionObject_Heightfield(grid, 2, 2, 3.0f, 3.0f));
	// With no renderer set, drawing a sphere, which would otherwise be recorded, has to do nothing
	// and must not fail.
	TVNO_DebugRenderer::SetCurrent(nullptr);
	DrawPlaced(new TVNO_CollisionObject_Sphere(QC_Vector3f(), 1.0f, 0));
	EXPECT_TRUE(myRenderer.myDrawings.empty());
}
