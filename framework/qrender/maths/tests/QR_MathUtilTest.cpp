// The renderer's geometry helpers: packing, angle wrapping, the point,
// segment and triangle tests, the screen operations on a current view and
// the projector matrix.
#include "QR_MathUtil.h"
#include "QR_View.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
	// The tolerance is absolute and holds for each component on its own, so it suits the unit
	// vectors and small coordinates compared here.
	void MathExpectNear(const QC_Vector3f& anActual, const QC_Vector3f& anExpected, float aTolerance = 1e-5f)
	{
		EXPECT_NEAR(anActual.x, anExpected.x, aTolerance);
		EXPECT_NEAR(anActual.y, anExpected.y, aTolerance);
		EXPECT_NEAR(anActual.z, anExpected.z, aTolerance);
	}

	TEST(QR_MathUtil, WrapDegreesBringsAnglesIntoZeroTo360)
	{
		// Both ends of the range can come out: 360 stays 360 and 720 gives 360, while 0 stays 0.
		// Other angles move by whole turns, as in 725 - 720 = 5 and -730 + 1080 = 350.
		const float cases[][2] = {{725.0f, 5.0f}, {-10.0f, 350.0f}, {360.0f, 360.0f}, {720.0f, 360.0f}, {0.0f, 0.0f}, {-730.0f, 350.0f}};
		for (const auto& entry : cases)
			EXPECT_FLOAT_EQ(QR_MathUtil::WrapDegrees(entry[0]), entry[1]) << entry[0];
	}

	TEST(QR_MathUtil, PackingPutsBlueLowAndTruncates)
	{
		// Colours put red in the third byte and blue in the lowest, while normals and signed
		// vectors put x in the lowest byte. Half of 255 is 127.5 and must give 7F, so rounding to
		// nearest would fail here. The three-component forms fill the top byte with FF.
		struct
		{
			u32 myPacked;
			u32 myExpected;
		} cases[] = {
			{QR_MathUtil::PackColorRGB(1.0f, 0.5f, 0.0f), 0xFFFF7F00u},
			{QR_MathUtil::PackColorRGBA(0.0f, 0.0f, 1.0f, 0.5f), 0x7F0000FFu},
			{QR_MathUtil::PackColorRGBA(0.2f, 0.4f, 0.6f, 0.8f), 0xCC336699u},
			{QR_MathUtil::PackNormal(-1.0f, 0.0f, 1.0f), 0xFFFF7F00u},
			{QR_MathUtil::PackSignedVector4(1.0f, -1.0f, 0.0f, 1.0f), 0xFF7F00FFu},
		};
		for (const auto& entry : cases)
			EXPECT_EQ(entry.myPacked, entry.myExpected) << std::hex << entry.myExpected;
	}

	TEST(QR_MathUtil, UnpackingMapsBytesBack)
	{
		// Each byte b maps to b / 255 * 2 - 1. No byte gives exactly zero: 7F gives -1/255 and 80
		// gives +1/255, so a zero that was packed to 7F comes back slightly negative.
		MathExpectNear(QR_MathUtil::UnpackNormal(0x00807F00u), QC_Vector3f(-1.0f, -1.0f / 255.0f, 1.0f / 255.0f));
		float vector[4];
		QR_MathUtil::UnpackSignedVector4(0xFF00FF00u, vector);
		EXPECT_FLOAT_EQ(vector[0], -1.0f);
		EXPECT_FLOAT_EQ(vector[1], 1.0f);
		EXPECT_FLOAT_EQ(vector[2], -1.0f);
		EXPECT_FLOAT_EQ(vector[3], 1.0f);
		// The bytes lie in memory as blue, green, red, alpha, so red reads FF from the third one,
		// and alpha 33 is 51 / 255 = 0.2.
		const u8 bytes[4] = {0x00, 0x80, 0xFF, 0x33};
		MathExpectNear(QR_MathUtil::UnpackColorRGB(bytes), QC_Vector3f(1.0f, 128.0f / 255.0f, 0.0f));
		float color[4];
		QR_MathUtil::UnpackColorRGBA(bytes, color);
		EXPECT_FLOAT_EQ(color[0], 1.0f);
		EXPECT_FLOAT_EQ(color[2], 0.0f);
		EXPECT_FLOAT_EQ(color[3], 0.2f);
	}

	TEST(QR_MathUtil, DirectionsFromAnglesAxesAndTriangles)
	{
		// The first angle turns about y, from +z at 0 to +x at 90. A positive second angle looks
		// down: at 90 the horizontal part vanishes, so the first angle no longer matters.
		MathExpectNear(QR_MathUtil::DirectionFromAngles(0.0f, 0.0f), QC_Vector3f(0.0f, 0.0f, 1.0f));
		MathExpectNear(QR_MathUtil::DirectionFromAngles(90.0f, 0.0f), QC_Vector3f(1.0f, 0.0f, 0.0f));
		MathExpectNear(QR_MathUtil::DirectionFromAngles(-90.0f, 90.0f), QC_Vector3f(0.0f, -1.0f, 0.0f));
		// The expected values fit a direction from the nearest point of the segment that runs from
		// the origin to the first argument. (2, 5, 0) lies past its end, which leaves (2, 4, 0);
		// (3, 0.5, 0) lies beside it, which leaves (3, 0, 0); a point on the segment gives the
		// zero vector.
		MathExpectNear(QR_MathUtil::DirectionFromAxis(QC_Vector3f(0, 1, 0), QC_Vector3f(2, 5, 0)), QC_Vector3f(2, 4, 0) * (1.0f / std::sqrt(20.0f)));
		MathExpectNear(QR_MathUtil::DirectionFromAxis(QC_Vector3f(0, 1, 0), QC_Vector3f(3, 0.5f, 0)), QC_Vector3f(1, 0, 0));
		MathExpectNear(QR_MathUtil::DirectionFromAxis(QC_Vector3f(0, 1, 0), QC_Vector3f(0, 0.5f, 0)), QC_Vector3f());
		// The normal follows (b - a) x (c - a), here (0, 0, 4) before it is brought to length one.
		MathExpectNear(QR_MathUtil::TriangleNormal(QC_Vector3f(0, 0, 0), QC_Vector3f(2, 0, 0), QC_Vector3f(0, 2, 0)), QC_Vector3f(0, 0, 1));

		// The u axis spans 2 units of x and the v axis 3 units of y. Unit vectors are expected, so
		// the size of the texture mapping must not show in the basis.
		const QC_Vector3f positions[3] = {{0, 0, 0}, {2, 0, 0}, {0, 3, 0}};
		const QC_Vector2f texCoords[3] = {{0, 0}, {1, 0}, {0, 1}};
		QC_Vector3f tangent;
		QC_Vector3f binormal;
		QR_MathUtil::TangentBasis(positions, texCoords, tangent, binormal);
		MathExpectNear(tangent, QC_Vector3f(1, 0, 0));
		MathExpectNear(binormal, QC_Vector3f(0, 1, 0));

		float plane[4];
		// The plane is y = 2 in the form ax + by + cz + d = 0, so d is -2. The normal points to
		// +y, the opposite of what TriangleNormal's order of edges would give for the same three
		// points.
		QR_MathUtil::PlaneFromPoints(QC_Vector3f(0, 2, 0), QC_Vector3f(1, 2, 0), QC_Vector3f(0, 2, 1), plane);
		EXPECT_FLOAT_EQ(plane[1], 1.0f);
		EXPECT_FLOAT_EQ(plane[3], -2.0f);
		// Two equal corners span no plane. The result must be four zeros, not the NaN that
		// dividing by a zero length would give.
		QR_MathUtil::PlaneFromPoints(QC_Vector3f(0, 2, 0), QC_Vector3f(0, 2, 0), QC_Vector3f(0, 2, 1), plane);
		EXPECT_EQ(plane[0] == 0.0f && plane[1] == 0.0f && plane[2] == 0.0f && plane[3] == 0.0f, true);
	}

	TEST(QR_MathUtil, RectanglesAndSegmentDistances)
	{
		EXPECT_TRUE(QR_MathUtil::RectsOverlap(0, 0, 10, 10, 10, 0, 5, 5)); // a shared edge
		EXPECT_TRUE(QR_MathUtil::RectsOverlap(0, 0, 10, 10, 2, 2, 1, 1));
		EXPECT_FALSE(QR_MathUtil::RectsOverlap(0, 0, 10, 10, 10.5f, 0, 5, 5));
		// Each rectangle is given as x, y, width and height. This one spans y from -6 to -1 and so
		// ends before the first begins; read as two corners it would overlap.
		EXPECT_FALSE(QR_MathUtil::RectsOverlap(0, 0, 10, 10, 0, -6, 5, 5));

		const QC_Vector3f start(0, 0, 0);
		const QC_Vector3f end(10, 0, 0);
		// Beyond either end the distance is measured to that end: (13, 4) is 3 and 4 away from
		// (10, 0), which gives 5. Between the ends it is the perpendicular distance.
		EXPECT_FLOAT_EQ(QR_MathUtil::DistancePointToSegment(end, start, QC_Vector3f(13, 4, 0)), 5.0f);
		EXPECT_FLOAT_EQ(QR_MathUtil::DistancePointToSegment(end, start, QC_Vector3f(-3, 4, 0)), 5.0f);
		EXPECT_FLOAT_EQ(QR_MathUtil::DistancePointToSegment(end, start, QC_Vector3f(5, 2, 0)), 2.0f);
		// A segment of no length counts as a point, so the projection onto it must not divide by
		// its zero length.
		EXPECT_FLOAT_EQ(QR_MathUtil::DistancePointToSegment(start, start, QC_Vector3f(0, 3, 4)), 5.0f);
		// The point comes first here, whereas DistancePointToSegment takes it last, after the end
		// and the start.
		MathExpectNear(QR_MathUtil::ClosestPointOnSegment(QC_Vector3f(4, 7, 1), start, end), QC_Vector3f(4, 0, 0));
		MathExpectNear(QR_MathUtil::ClosestPointOnSegment(QC_Vector3f(-4, 7, 1), start, end), start);
	}

	TEST(QR_MathUtil, FrustumPlanesOfTheIdentityAreTheClipCube)
	{
		float planes[6][4];
		QR_MathUtil::ExtractFrustumPlanes(QC_Matrix44(), planes);
		// A point is inside when ax + by + cz + d is not negative. The order is x <= 1, x >= -1, y
		// >= -1, y <= 1, z <= 1, z >= -1, so the depth range starts at -1 and not at 0.
		const float expected[6][4] = {{-1, 0, 0, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}, {0, -1, 0, 1}, {0, 0, -1, 1}, {0, 0, 1, 1}};
		for (s32 plane = 0; plane < 6; ++plane)
		{
			for (s32 i = 0; i < 4; ++i)
				EXPECT_FLOAT_EQ(planes[plane][i], expected[plane][i]) << plane;
		}
		// Both ends lie outside x <= 1, by 2 and by 3. A margin of 1.5 rejects the segment and 2.5
		// lets the nearer end in; the last segment has an end inside and needs no margin.
		EXPECT_FALSE(QR_MathUtil::SegmentInPlanes(QC_Vector3f(3, 0, 0), QC_Vector3f(4, 0, 0), planes, 1.5f));
		EXPECT_TRUE(QR_MathUtil::SegmentInPlanes(QC_Vector3f(3, 0, 0), QC_Vector3f(4, 0, 0), planes, 2.5f));
		EXPECT_TRUE(QR_MathUtil::SegmentInPlanes(QC_Vector3f(3, 0, 0), QC_Vector3f(0, 0, 0), planes, 0.0f));
	}

	TEST(QR_MathUtil, TrianglesAreHitFromTheFrontOnly)
	{
		// Two triangles in index order: the first at z = 5, the second nearer
		// at z = 2, both facing -z.
		const float vertices[][3] = {{0, 0, 5}, {0, 4, 5}, {4, 0, 5}, {0, 0, 2}, {0, 4, 2}, {4, 0, 2}};
		// The calls below pass 12 as the distance in bytes between vertices and then the number of
		// indices, not of triangles. Passing 3 therefore tests the first triangle alone.
		const u16 indices[] = {0, 1, 2, 3, 4, 5};
		QC_Vector3f hit;
		QC_Vector3f normal;
		// With a null matrix the vertices are used as stored. The segment crosses both triangles,
		// which is what makes the choice between them visible.
		ASSERT_TRUE(QR_MathUtil::SegmentHitsMesh(QC_Vector3f(1, 1, -1), QC_Vector3f(1, 1, 9), nullptr, vertices, 12, indices, 6, hit, normal));
		MathExpectNear(hit, QC_Vector3f(1, 1, 5)); // the first in index order, not the nearest
		MathExpectNear(normal, QC_Vector3f(0, 0, -1));
		// From behind: the back faces are not hit.
		EXPECT_FALSE(QR_MathUtil::SegmentHitsMesh(QC_Vector3f(1, 1, 9), QC_Vector3f(1, 1, -1), nullptr, vertices, 12, indices, 6, hit, normal));
		// Ending before the plane.
		EXPECT_FALSE(QR_MathUtil::SegmentHitsMesh(QC_Vector3f(1, 1, -1), QC_Vector3f(1, 1, 1), nullptr, vertices, 12, indices, 6, hit, normal));
		// Moved by a matrix.
		QC_Matrix44 moved;
		// The translation sits in the fourth row, so this moves the mesh by 10 along x. The hit
		// must come back in the moved space, at x = 11 rather than 1.
		moved.m[3][0] = 10.0f;
		EXPECT_TRUE(QR_MathUtil::SegmentHitsMesh(QC_Vector3f(11, 1, -1), QC_Vector3f(11, 1, 9), &moved, vertices, 12, indices, 3, hit, normal));
		MathExpectNear(hit, QC_Vector3f(11, 1, 5));

		// The line test does not limit the line; the segment test does.
		const QC_Vector3f a(0, 0, 5), b(0, 4, 5), c(4, 0, 5);
		// The corners are split around the two line points: c and b come first and a last. The
		// line points lie at z = 1 and z = 0, so only the line's extension reaches the triangle at
		// z = 5.
		EXPECT_TRUE(QR_MathUtil::LineHitsTriangle(c, b, QC_Vector3f(1, 1, 1), QC_Vector3f(1, 1, 0), a));
		EXPECT_FALSE(QR_MathUtil::SegmentIntersectsTriangle(QC_Vector3f(1, 1, 0), QC_Vector3f(1, 1, 1), a, b, c));
		EXPECT_TRUE(QR_MathUtil::SegmentIntersectsTriangle(QC_Vector3f(1, 1, 0), QC_Vector3f(1, 1, 6), a, b, c));
		// The long edge is x + y = 4, and 3 + 3 lies beyond it, so even an unlimited line misses.
		EXPECT_FALSE(QR_MathUtil::LineHitsTriangle(c, b, QC_Vector3f(3, 3, 1), QC_Vector3f(3, 3, 0), a));
	}

	TEST(QR_MathUtil, SkinnedMeshesUseEachVertexsBone)
	{
		struct SkinnedVertex
		{
			// The position takes 12 bytes and the bone numbers follow it, for 16 in all. These are
			// the vertex size and the bone offset that the calls pass.
			float myPosition[3];
			u8 myBones[4];
		};
		const SkinnedVertex vertices[] = {{{0, 0, 5}, {1, 0, 0, 0}}, {{0, 4, 5}, {1, 0, 0, 0}}, {{4, 0, 5}, {1, 0, 0, 0}}, {{4, 4, 5}, {7, 0, 0, 0}}};
		QC_Matrix44 bones[2];
		// Bone 1 lifts its vertices by 100 in y, so the first triangle can be hit at y = 101 and
		// no longer at y = 1, where its stored positions lie.
		bones[1].m[3][1] = 100.0f;
		// The second triangle uses vertex 3, whose bone 7 is past the table of two. It faces +z,
		// so the last check shoots from z = 9 towards -z and strikes its front; the miss then
		// comes from the bone and not from the facing.
		const u16 indices[] = {0, 1, 2, 3, 1, 2};
		QC_Vector3f hit;
		QC_Vector3f normal;
		EXPECT_FALSE(QR_MathUtil::SegmentHitsSkinnedMesh(QC_Vector3f(1, 1, -1), QC_Vector3f(1, 1, 9), bones, 2, vertices, 16, 12, indices, 3, hit, normal));
		ASSERT_TRUE(QR_MathUtil::SegmentHitsSkinnedMesh(QC_Vector3f(1, 101, -1), QC_Vector3f(1, 101, 9), bones, 2, vertices, 16, 12, indices, 3, hit, normal));
		MathExpectNear(hit, QC_Vector3f(1, 101, 5));
		// A bone beyond the table passes the triangle over.
		EXPECT_FALSE(QR_MathUtil::SegmentHitsSkinnedMesh(QC_Vector3f(3, 103, 9), QC_Vector3f(3, 103, -1), bones, 2, vertices, 16, 12, indices + 3, 3, hit, normal));
	}

	TEST(QR_MathUtil, BarycentricWeightsOfTheProjectedPoint)
	{
		float weights[3] = {-1, -1, -1};
		// The point's height of 5 above the triangle has no effect. The weights belong to the
		// corners in order and add up to one: 1 - 0.25 - 0.25 = 0.5 for the first.
		ASSERT_TRUE(QR_MathUtil::Barycentric(QC_Vector3f(0, 0, 0), QC_Vector3f(1, 0, 0), QC_Vector3f(0, 1, 0), QC_Vector3f(0.25f, 0.25f, 5), weights));
		EXPECT_FLOAT_EQ(weights[0], 0.5f);
		EXPECT_FLOAT_EQ(weights[1], 0.25f);
		EXPECT_FLOAT_EQ(weights[2], 0.25f);
		// A point outside is no failure: its weights are not clamped, and -1 + 2 + 0 still gives
		// one. A caller that wants an inside test has to look at the signs.
		ASSERT_TRUE(QR_MathUtil::Barycentric(QC_Vector3f(0, 0, 0), QC_Vector3f(1, 0, 0), QC_Vector3f(0, 1, 0), QC_Vector3f(2, 0, 0), weights));
		EXPECT_FLOAT_EQ(weights[0], -1.0f);
		EXPECT_FLOAT_EQ(weights[1], 2.0f);
		// The marker 9 shows that a triangle without area returns false and leaves the first
		// weight as it was.
		weights[0] = 9.0f;
		EXPECT_FALSE(QR_MathUtil::Barycentric(QC_Vector3f(0, 0, 0), QC_Vector3f(1, 0, 0), QC_Vector3f(2, 0, 0), QC_Vector3f(1, 1, 0), weights));
		EXPECT_EQ(weights[0], 9.0f);
	}

	// Makes its own view the current one for the length of a test. The pointer is set once the
	// member exists and cleared before the member is destroyed, so no later test finds a pointer
	// to a dead view.
	class QR_MathUtilScreen : public ::testing::Test
	{
	protected:
		QR_MathUtilScreen() : myView(nullptr) { QR_View::ourCurrentView = &myView; }
		~QR_MathUtilScreen() override { QR_View::ourCurrentView = nullptr; }

		QR_View myView;
	};

	TEST_F(QR_MathUtilScreen, ProjectionClampsAndTakesWAsOneBehindTheCamera)
	{
		float u = -1.0f;
		float v = -1.0f;
		// u is 0.5 + x / 2 and v is 0.5 - y / 2, so v grows downwards: y = 0.25 gives 0.375.
		ASSERT_TRUE(QR_MathUtil::ProjectToScreen(QC_Vector3f(0.5f, 0.25f, 0), u, v));
		EXPECT_FLOAT_EQ(u, 0.75f);
		EXPECT_FLOAT_EQ(v, 0.375f);
		// W = z: a point behind the camera is divided by 1, then clamped.
		myView.myViewProjection.m[2][3] = 1.0f;
		myView.myViewProjection.m[3][3] = 0.0f;
		// W would be -2. With W taken as 1, x = 3 gives u = 2, clamped to 1, and y = -0.5 gives v
		// = 0.75. Dividing by -2 would mirror the point and give 0 and 0.375 instead.
		ASSERT_TRUE(QR_MathUtil::ProjectToScreen(QC_Vector3f(3.0f, -0.5f, -2.0f), u, v));
		EXPECT_FLOAT_EQ(u, 1.0f);
		EXPECT_FLOAT_EQ(v, 0.75f);
		// Without a current view the projection returns false and the pick direction is the zero
		// vector, so callers have to allow for both.
		QR_View::ourCurrentView = nullptr;
		EXPECT_FALSE(QR_MathUtil::ProjectToScreen(QC_Vector3f(), u, v));
		EXPECT_EQ(QR_MathUtil::ScreenToWorldDirection(0.5f, 0.5f), QC_Vector3f());
	}

	TEST_F(QR_MathUtilScreen, PickDirectionIsFivePixelsRightAndFourDownOfTheCursor)
	{
		QR_Camera& camera = myView.myCamera;
		camera.myWorldMatrix = QC_Matrix44();
		camera.myProjection = QC_Matrix44();
		camera.myViewportX = 0;
		camera.myViewportY = 0;
		camera.myViewportWidth = 100;
		camera.myViewportHeight = 100;
		// In a view of 100 by 100 the cursor is at pixel (45, 46). Adding 5 and 4 gives (50, 50),
		// the centre, and so the straight view direction.
		MathExpectNear(QR_MathUtil::ScreenToWorldDirection(0.45f, 0.46f), QC_Vector3f(0, 0, 1));
		// 95 + 5 is the right edge and -4 + 4 the top one. With an identity projection that corner
		// is (1, 1, 1) before it is brought to length one.
		const QC_Vector3f corner = QR_MathUtil::ScreenToWorldDirection(0.95f, -0.04f);
		MathExpectNear(corner, QC_Vector3f(1, 1, 1) * (1.0f / std::sqrt(3.0f)));
		// Turned to look along +x: right is -z.
		camera.myWorldMatrix.m[0][0] = 0.0f;
		// The rows of the world matrix are the camera's axes: the first is its right and the third
		// its view direction.
		camera.myWorldMatrix.m[0][2] = -1.0f;
		camera.myWorldMatrix.m[2][0] = 1.0f;
		camera.myWorldMatrix.m[2][2] = 0.0f;
		MathExpectNear(QR_MathUtil::ScreenToWorldDirection(0.45f, 0.46f), QC_Vector3f(1, 0, 0));
		// A projection scale this close to zero is not divided by; the answer is the zero vector.
		camera.myProjection.m[0][0] = 0.0005f;
		EXPECT_EQ(QR_MathUtil::ScreenToWorldDirection(0.45f, 0.46f), QC_Vector3f());
	}

	TEST_F(QR_MathUtilScreen, PickRaysThroughTheViewEdgesMeetTheProjectionsScales)
	{
		// A wide view: the projection's scales differ by the aspect.
		QR_Camera& camera = myView.myCamera;
		camera.myWorldMatrix = QC_Matrix44();
		// Setting the viewport also builds the projection. The check below makes sure that its two
		// scales really differ, as otherwise a mix-up of the axes would go unnoticed.
		camera.SetViewport(0, 0, 1280, 720, 0.0f);
		const float p11 = camera.myProjection.m[0][0];
		const float p22 = camera.myProjection.m[1][1];
		ASSERT_NEAR(p22 / p11, 1280.0f / 720.0f, 1e-5f);
		// The cursor's corner lies 5 and 4 pixels before the picked pixel.
		struct
		{
			float myPixelX, myPixelY; // the picked pixel
			// At an edge the projected coordinate is 1 or -1, and it equals the slope times the
			// scale, so the slope there is one over the scale.
			float mySlopeX, mySlopeY; // x / z and y / z of the ray
		} const cases[] = {
			{640.0f, 0.0f, 0.0f, 1.0f / p22}, // top edge
			{640.0f, 720.0f, 0.0f, -1.0f / p22}, // bottom edge
			{1280.0f, 360.0f, 1.0f / p11, 0.0f}, // right edge
			{0.0f, 0.0f, -1.0f / p11, 1.0f / p22}, // top left corner
		};
		for (const auto& entry : cases)
		{
			// The pick offset is taken off first, so that the function adds it back and lands on
			// the wanted pixel: 635 + 5 = 640 is the middle column.
			const QC_Vector3f ray = QR_MathUtil::ScreenToWorldDirection((entry.myPixelX - 5.0f) / 1280.0f, (entry.myPixelY - 4.0f) / 720.0f);
			// The slopes below divide by z, so a ray pointing sideways or backwards has to stop
			// the test here.
			ASSERT_GT(ray.z, 0.0f);
			EXPECT_NEAR(ray.x / ray.z, entry.mySlopeX, 1e-5f) << entry.myPixelX << ", " << entry.myPixelY;
			EXPECT_NEAR(ray.y / ray.z, entry.mySlopeY, 1e-5f) << entry.myPixelX << ", " << entry.myPixelY;
			EXPECT_NEAR(ray.Length(), 1.0f, 1e-5f);
		}
	}

	TEST(QR_MathUtil, ProjectorMapsItsFieldOfViewToTextureCoordinates)
	{
		// A projector at z = -5 looking along +z with a 90 degree field.
		QC_Matrix44 projector;
		QC_Matrix44 frame;
		frame.m[3][2] = -5.0f;
		QR_MathUtil::MakeProjectorMatrix(projector, frame, 1.0f, 1.0f);
		// Each point is 10 units ahead of the projector, where a 90 degree field reaches 10 to
		// each side. So x = 10 gives u = 1, and y = 10 gives v = 0 because v grows downwards.
		const float points[][3] = {{0, 0, 5}, {10, 0, 5}, {0, 10, 5}, {-10, -10, 5}};
		const float expected[][2] = {{0.5f, 0.5f}, {1.0f, 0.5f}, {0.5f, 0.0f}, {0.0f, 1.0f}};
		for (s32 i = 0; i < 4; ++i)
		{
			const float point[4] = {points[i][0], points[i][1], points[i][2], 1.0f};
			float out[4];
			projector.MultiplyVector4(point, out);
			EXPECT_NEAR(out[0] / out[3], expected[i][0], 1e-6f) << i;
			EXPECT_NEAR(out[1] / out[3], expected[i][1], 1e-6f) << i;
			// W is the distance along the projector's view direction, 5 - (-5) = 10, and not a
			// scaled value.
			EXPECT_NEAR(out[3], 10.0f, 1e-5f) << i;
		}
	}
}
