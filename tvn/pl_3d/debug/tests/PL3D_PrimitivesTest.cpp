// The debug shapes: the batches' allocation and flush, the shapes' counts,
// and the shapes drawn into the harbor's frame on GL where a numpy
// projection of their centres says (golden image debug_primitives).
#include "PL3D_Primitives.h"
#include "PL3D_RenderFrameFixture.h"
#include "PL3D_World.h"

#include "QC_Matrix33.h"
#include "QC_Matrix44.h"
#include "QR_Camera.h"
#include "QR_Render.h"
#include "QR_Surface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
	// Takes a request and answers the batch it went to and its base vertex.
	struct Taken
	{
		bool myOkFlag;
		u32 myBase;
		PL3D_PrimitiveVertex* myVertices;
	};

	// Wraps the allocation call so that a request fits on one line. The index pointer is dropped
	// because index counts are read from the batches themselves.
	Taken Take(PL3D_Primitives& somePrimitives, u32 aVertices, u32 anIndices, QR_SurfaceInstance* aSurface = nullptr,
		bool anOnTopFlag = false)
	{
		PL3D_PrimitiveVertex* vertices = nullptr;
		u16* indices = nullptr;
		u32 base = 0;
		// The call fills base and vertices, so it has to finish before they are copied into the
		// result.
		const bool okFlag =
			somePrimitives.AllocPrimitiveBatch(aVertices, anIndices, anOnTopFlag, aSurface, vertices, indices, base);
		return {okFlag, base, vertices};
	}

	// Makes a pointer that serves as an identity to compare. No surface lies behind it, so batches
	// holding one must not be drawn.
	QR_SurfaceInstance* FakeSurface(std::uintptr_t aTag)
	{
		return reinterpret_cast<QR_SurfaceInstance*>(aTag);
	}
}

TEST(PL3D_PrimitiveBatches, RequestsFillBatchesWithinTheirLimits)
{
	QR_Camera camera;
	PL3D_Primitives primitives(camera);
	// Leaves 96 vertices free: the next request for 100 would reach 4100 and needs a new batch,
	// while the later one for 96 fits exactly.
	ASSERT_TRUE(Take(primitives, 4000, 60).myOkFlag);
	// 100 more vertices than fit: a new batch.
	EXPECT_EQ(Take(primitives, 100, 6).myBase, 0u);
	ASSERT_EQ(primitives.myBatches.size(), 2u);
	// Exactly 4096 vertices fit the first batch.
	const Taken exact = Take(primitives, 96, 6);
	// A base of 4000 shows that the first batch is still considered after a second one has been
	// started.
	EXPECT_EQ(exact.myBase, 4000u);
	EXPECT_EQ(primitives.myBatches[0]->myVertexCount, 4096u);
	// Indices reaching exactly 6144 do not fit (the second batch holds 6).
	primitives.ClearPrimitiveBatches();
	// Fills the first batch to 6000 indices with just 10 vertices, so the index limit alone
	// decides the next request. Had that one joined this batch, its base would be 10 instead of 0.
	ASSERT_TRUE(Take(primitives, 10, 6000).myOkFlag);
	EXPECT_EQ(Take(primitives, 4, 144).myBase, 0u);
	EXPECT_EQ(primitives.myBatches[1]->myIndexCount, 144u);
	// Another surface takes another batch; on-top shapes their own list.
	EXPECT_EQ(Take(primitives, 4, 6, FakeSurface(16)).myBase, 0u);
	// Clearing kept the two earlier batches, so the new surface brings the count to three.
	EXPECT_EQ(primitives.myBatches.size(), 3u);
	EXPECT_EQ(Take(primitives, 4, 6, nullptr, true).myBase, 0u);
	EXPECT_EQ(primitives.myOnTopBatches.size(), 1u);
	// Emptied, a batch takes any surface.
	primitives.ClearPrimitiveBatches();
	EXPECT_EQ(Take(primitives, 4, 6, FakeSurface(32)).myBase, 0u);
	EXPECT_EQ(primitives.myBatches[0]->mySurface, FakeSurface(32));
	// Still three: clearing empties batches and keeps them for reuse, and the new surface went
	// into the first.
	EXPECT_EQ(primitives.myBatches.size(), 3u);
}

TEST(PL3D_PrimitiveBatches, AShapeOverOneBatchIsRefusedNotWrittenPastIt)
{
	QR_Camera camera;
	PL3D_Primitives primitives(camera);
	// Each refused request breaks one limit and keeps well within the other, so both limits are
	// checked separately.
	EXPECT_FALSE(Take(primitives, 4097, 6).myOkFlag);
	EXPECT_FALSE(Take(primitives, 10, 6145).myOkFlag);
	// A refusal must not leave an empty batch behind.
	EXPECT_TRUE(primitives.myBatches.empty());
	// A fresh batch takes the full 6144 indices, although a request that would bring a started
	// batch to that number goes elsewhere.
	EXPECT_TRUE(Take(primitives, 4096, 6144).myOkFlag);
}

TEST(PL3D_PrimitiveBatches, ShapesTakeTheirCounts)
{
	QR_Camera camera; // at the origin
	PL3D_Primitives primitives(camera);
	struct Case
	{
		const char* myWhat;
		// A plain function pointer is enough, since the lambdas in the table capture nothing.
		void (*myDraw)(PL3D_Primitives&);
		u32 myVertices, myIndices;
	};
	// The counts follow from the geometry. A box has 6 faces of 2 triangles, so 36 indices,
	// doubled when both sides are drawn. A disc of 12 segments has 12 rim vertices and a centre,
	// 13, with 12 * 3 = 36 indices. Rings take 4 vertices and 12 indices per segment: 32 segments
	// give 128 and 384, 8 give 32 and 96. The sphere's 17 vertices are closed by 2 * 17 - 4 = 30
	// triangles, 90 indices.
	const Case cases[] = {
		{"box", [](PL3D_Primitives& p) { p.DrawBox(1u, QC_Vector3f(1, 1, 1), QC_Matrix44(), false); }, 8, 36},
		{"double-sided box", [](PL3D_Primitives& p) { p.DrawBox(1u, QC_Vector3f(1, 1, 1), QC_Matrix44(), true); }, 8, 72},
		// Seen from its centre: t = 1, n = trunc(radius) = 5.
		{"sphere at the camera", [](PL3D_Primitives& p) { p.DrawSphere(1u, 0, 0, 0, 5.7f, false); }, 17, 90},
		{"double-sided sphere", [](PL3D_Primitives& p) { p.DrawSphere(1u, 0, 0, 0, 5.7f, true); }, 17, 180},
		{"disc of half-width 0", [](PL3D_Primitives& p) { p.DrawGroundCircle(1u, 0, 0, 50, 5, 0, 12); }, 13, 36},
		{"disc of half-width at the radius", [](PL3D_Primitives& p) { p.DrawGroundCircle(1u, 0, 0, 50, 5, 5, 12); }, 13,
			36},
		{"ring of 100 segments, clamped to 32", [](PL3D_Primitives& p) { p.DrawGroundCircle(1u, 0, 0, 50, 5, 1, 100); },
			128, 384},
		{"ring of 2 segments, clamped to 8", [](PL3D_Primitives& p) { p.DrawGroundCircle(1u, 0, 0, 50, 5, 1, 2); }, 32,
			96},
		{"thick line", [](PL3D_Primitives& p) { p.DrawThickLine({0, 0, 5}, {1, 0, 5}, 1, 1u, 2u, false); }, 4, 12},
		{"thick line of no length", [](PL3D_Primitives& p) { p.DrawThickLine({1, 0, 5}, {1, 0, 5}, 1, 1u, 2u, false); },
			0, 0},
		{"quad", [](PL3D_Primitives& p) { p.DrawQuad(1u, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}); }, 4, 12},
		{"corners", [](PL3D_Primitives& p) { p.DrawGroundCorners(QC_Matrix33(), QC_Vector3f(2, 0, 3), 0, 0, 0, 1, 1u); },
			36, 96},
	};
	for (const Case& c : cases)
	{
		// Emptied before each case, so that the counts in the first batch belong to one shape.
		primitives.ClearPrimitiveBatches();
		c.myDraw(primitives);
		const u32 vertices = primitives.myBatches.empty() ? 0u : primitives.myBatches[0]->myVertexCount;
		const u32 indices = primitives.myBatches.empty() ? 0u : primitives.myBatches[0]->myIndexCount;
		// The case's name is added to a failure, as the line number is the same for each row of
		// the table.
		EXPECT_EQ(vertices, c.myVertices) << c.myWhat;
		EXPECT_EQ(indices, c.myIndices) << c.myWhat;
		if (vertices == 0)
			continue;
		// Every index names a vertex of the shape.
		for (u32 i = 0; i < indices; ++i)
			ASSERT_LT(primitives.myBatches[0]->myIndices[i], vertices) << c.myWhat;
	}
	// Without a renderer the flush only empties.
	primitives.RenderPrimitiveBatches();
	// The batch itself must still exist after the flush, with its vertex count back at 0.
	EXPECT_EQ(primitives.myBatches[0]->myVertexCount, 0u);
}

TEST_F(PL3D_RenderFrameTest, AGroundLineIsLaidInRunsByDistance)
{
	PL3D_Primitives& primitives = *myRender->GetPrimitives();
	QR_Camera& camera = myRender->GetCamera();
	// The camera stands beside the middle of the line: x differs by 10 and z = 275 lies halfway
	// between 250 and 300.
	PL3D_Render::PlaceCamera(camera, {300.0f, 0.0f, 275.0f}, 0.0f, 0.5f);
	primitives.ClearPrimitiveBatches();
	// 50 units long, 10 units from the camera: one run of level 0, 33 pieces.
	primitives.DrawGroundLine({310.0f, 0.0f, 250.0f}, {310.0f, 0.0f, 300.0f}, 2.0f, 0xFFFFFFFFu, nullptr, false);
	ASSERT_EQ(primitives.myBatches.size(), 1u);
	// 33 pieces have 34 cross-sections of 2 vertices, 68 in all, and 33 * 6 = 198 indices.
	EXPECT_EQ(primitives.myBatches[0]->myVertexCount, 68u);
	EXPECT_EQ(primitives.myBatches[0]->myIndexCount, 198u);
	// No length: nothing.
	primitives.ClearPrimitiveBatches();
	// The two ends differ in height alone, so this also shows that length is measured on the
	// ground plane.
	primitives.DrawGroundLine({310.0f, 5.0f, 250.0f}, {310.0f, 0.0f, 250.0f}, 2.0f, 0xFFFFFFFFu, nullptr, false);
	EXPECT_EQ(primitives.myBatches[0]->myVertexCount, 0u);
}

TEST_F(PL3D_RenderFrameTest, DebugShapesShowWhereTheirProjectionSays)
{
	// The line texture of the render data: opaque white.
	myRender->GetPrimitives()->myDefaultSurface =
		QR_Surface::GetInstanceWithTexture("INTERNAL_ALPHA", (std::string(TVN_DECAL_FIXTURES) + "/line_white.tga").c_str());
	ASSERT_NE(myRender->CreateWorld(myMap, nullptr, nullptr, nullptr, nullptr, nullptr), nullptr) << myLog.Joined();
	// Each line of the table starts with a key. "camera" is followed by eight numbers: the
	// position, two more values for PlaceCamera, the field of view and the near and far distances.
	// "shape" is followed by a name, a hexadecimal colour, a world point and the pixel where that
	// point should appear.
	std::ifstream reference(TVN_DEBUG_PRIMITIVES_TABLE);
	ASSERT_TRUE(reference.good());
	std::string line;
	f32 cameraValues[8] = {};
	struct Shape
	{
		std::string myName;
		u32 myColor;
		f32 myPoint[3];
		f32 myPixel[2];
	};
	std::vector<Shape> shapes;
	while (std::getline(reference, line))
	{
		std::istringstream words(line);
		std::string key;
		words >> key;
		if (key == "camera")
			for (f32& value : cameraValues)
				words >> value;
		else if (key == "shape")
		{
			Shape shape;
			// The stream is switched to hexadecimal for the colour and must be switched back
			// before the numbers that follow.
			words >> shape.myName >> std::hex >> shape.myColor >> std::dec >> shape.myPoint[0] >> shape.myPoint[1]
				>> shape.myPoint[2] >> shape.myPixel[0] >> shape.myPixel[1];
			shapes.push_back(shape);
		}
	}
	// Stops here if a shape is missing, since the lookup below would otherwise read an empty list
	// or quietly return the first shape.
	ASSERT_EQ(shapes.size(), 5u);
	QR_Camera& camera = myRender->GetCamera();
	PL3D_Render::PlaceCamera(camera, {cameraValues[0], cameraValues[1], cameraValues[2]}, cameraValues[3], cameraValues[4]);
	camera.SetFieldOfView(cameraValues[5]);
	camera.SetNearFar(cameraValues[6], cameraValues[7]);
	myRender->UpdateCamera(false);

	auto color = [&](const char* aName) {
		for (const Shape& s : shapes)
			if (s.myName == aName)
				return s;
		// An unknown name yields the first shape, so the names used below must match those in the
		// table.
		return shapes[0];
	};
	const Shape quad = color("quad");
	const f32* q = quad.myPoint;
	// The corners lie 5 units around the table's point, which puts the expected pixel well inside
	// the quad instead of on an edge. The line is likewise centred on its point, 10 units to each
	// side.
	myRender->DrawQuad(quad.myColor, {q[0] - 5, q[1] - 5, q[2]}, {q[0] + 5, q[1] - 5, q[2]}, {q[0] + 5, q[1] + 5, q[2]},
		{q[0] - 5, q[1] + 5, q[2]});
	const Shape sphere = color("sphere");
	myRender->DrawSphere(sphere.myColor, sphere.myPoint[0], sphere.myPoint[1], sphere.myPoint[2], 6.0f, false);
	const Shape box = color("box");
	QC_Matrix44 placement;
	// Row 3 of the matrix is the translation, so the box is centred on its point without rotation.
	for (s32 k = 0; k < 3; ++k)
		placement.m[3][k] = box.myPoint[k];
	myRender->DrawBox(box.myColor, QC_Vector3f(4.0f, 4.0f, 4.0f), placement, false);
	const Shape thick = color("line");
	const f32* l = thick.myPoint;
	myRender->DrawThickLine({l[0] - 10, l[1], l[2]}, {l[0] + 10, l[1], l[2]}, 3.0f, thick.myColor, thick.myColor, true);
	const Shape circle = color("circle");
	// A half-width of 0 draws a filled disc; a ring would leave the centre, where the pixel is
	// read, uncovered.
	myRender->DrawGroundCircle(circle.myColor, circle.myPoint[0], circle.myPoint[1], circle.myPoint[2], 6.0f, 0.0f, 0);

	const std::string golden = GoldenFolder();
	// The image is written when a golden folder is set; the pixel checks below run either way.
	if (!golden.empty())
	{
		ASSERT_TRUE(myRender->TakeScreenshot((golden + "/debug_primitives.bmp").c_str(), false, true));
	}
	myRender->Render(true, false);
	// The size and the row stride of 640 used below must agree with the fixture's back buffer.
	std::vector<u32> frame(640 * 480);
	ASSERT_TRUE(QR_Render::ourRenderer->ReadBackBuffer(frame.data(), false));
	for (const Shape& s : shapes)
	{
		// Rounds to the nearest pixel: 320.4, 239.6 becomes 320, 240, which is element 240 * 640 +
		// 320 = 153920.
		const s32 x = s32(std::lround(s.myPixel[0]));
		const s32 y = s32(std::lround(s.myPixel[1]));
		const u32 got = frame[size_t(y) * 640 + size_t(x)];
		// Compares the three colour bytes one by one, each within 8 of 255, and leaves out the top
		// byte.
		for (s32 shift : {16, 8, 0})
			EXPECT_NEAR(s32((got >> shift) & 0xFFu), s32((s.myColor >> shift) & 0xFFu), 8)
				<< s.myName << " at " << x << "," << y << std::hex << " got " << got;
	}
	EXPECT_NE(myRender->GetPrimitives()->myDefaultSurface, nullptr);
	// The batches were emptied by the frame and the fill mode is solid.
	EXPECT_EQ(myRender->GetPrimitives()->myBatches[0]->myVertexCount, 0u);
}
