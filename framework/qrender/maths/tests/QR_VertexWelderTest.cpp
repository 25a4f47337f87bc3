// The vertex welder: equal vertices are stored once, the rest kept in the
// order they came; masked-out bytes do not tell vertices apart.
#include "QR_VertexWelder.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <vector>

namespace
{
	// Two floats and four bytes leave no padding, so comparing whole vertices as bytes looks at
	// the members and nothing else.
	struct QR_WeldVertex
	{
		float myX, myY;
		u8 myColour[4];
	};

	struct QR_WeldCase
	{
		const char* myName;
		std::vector<QR_WeldVertex> myTriangles; // three vertices each
		bool myMaskColourFlag;                  // colour bytes left out of comparing
		std::vector<s32> myIndices;
		// In the quad case the entry 5 says that stored vertex 3 is the sixth input, the first one
		// that was new after the shared edge.
		std::vector<s32> myFirstUseOfEachVertex; // which input vertex each stored one is
	};

	const QR_WeldVertex WELD_A = {0.0f, 0.0f, {1, 2, 3, 4}};
	const QR_WeldVertex WELD_B = {1.0f, 0.0f, {1, 2, 3, 4}};
	const QR_WeldVertex WELD_C = {0.0f, 1.0f, {1, 2, 3, 4}};
	const QR_WeldVertex WELD_D = {1.0f, 1.0f, {1, 2, 3, 4}};
	const QR_WeldVertex WELD_A_RED = {0.0f, 0.0f, {255, 0, 0, 128}};
	const QR_WeldVertex WELD_NEG_ZERO = {-0.0f, 0.0f, {1, 2, 3, 4}};
}

TEST(QR_VertexWelder, EqualVerticesAreMergedAndTheRestKept)
{
	const QR_WeldCase cases[] = {
		{"three distinct", {WELD_A, WELD_B, WELD_C}, false, {0, 1, 2}, {0, 1, 2}},
		{"quad of two triangles shares an edge", {WELD_A, WELD_B, WELD_C, WELD_C, WELD_B, WELD_D}, false,
		 {0, 1, 2, 2, 1, 3}, {0, 1, 2, 5}},
		{"same vertex three times", {WELD_A, WELD_A, WELD_A}, false, {0, 0, 0}, {0}},
		{"other colour is another vertex", {WELD_A, WELD_A_RED, WELD_B}, false, {0, 1, 2}, {0, 1, 2}},
		{"masked colour welds into the first", {WELD_A_RED, WELD_A, WELD_B}, true, {0, 0, 1}, {0, 2}},
		// Byte equality, not float equality: -0 and +0 stay apart.
		{"negative zero is another vertex", {WELD_A, WELD_NEG_ZERO, WELD_B}, false, {0, 1, 2}, {0, 1, 2}},
	};
	// One welder serves all cases, so Clear has to drop the vertices and indices of the case
	// before, or the expected numbers would not start at 0.
	QR_VertexWelder welder(sizeof(QR_WeldVertex));
	for (const QR_WeldCase& c : cases)
	{
		SCOPED_TRACE(c.myName);
		welder.Clear();
		// A mask byte of FF makes that byte count in comparisons and 0 leaves it out. The mask is
		// set before the first vertex is added, so that all of them are compared in the same way.
		u8 mask[sizeof(QR_WeldVertex)];
		std::memset(mask, 0xFF, sizeof(mask));
		if (c.myMaskColourFlag)
			std::memset(mask + offsetof(QR_WeldVertex, myColour), 0, 4);
		welder.SetCompareMask(mask);
		for (size_t i = 0; i + 2 < c.myTriangles.size(); i += 3)
			welder.AddTriangle(&c.myTriangles[i], &c.myTriangles[i + 1], &c.myTriangles[i + 2]);

		ASSERT_EQ(welder.GetIndexCount(), s32(c.myIndices.size()));
		for (s32 i = 0; i < welder.GetIndexCount(); ++i)
			EXPECT_EQ(welder.GetIndex(i), c.myIndices[size_t(i)]) << "index " << i;
		ASSERT_EQ(welder.GetVertexCount(), s32(c.myFirstUseOfEachVertex.size()));
		std::vector<QR_WeldVertex> all(size_t(welder.GetVertexCount()));
		welder.CopyVertices(all.data());
		for (s32 v = 0; v < welder.GetVertexCount(); ++v)
		{
			QR_WeldVertex one;
			welder.GetVertex(v, &one);
			// All bytes are compared, the masked ones too: a merged vertex keeps the colour of the
			// first one that came, here the red of WELD_A_RED.
			const QR_WeldVertex& expected = c.myTriangles[size_t(c.myFirstUseOfEachVertex[size_t(v)])];
			EXPECT_EQ(std::memcmp(&one, &expected, sizeof(one)), 0) << "vertex " << v;
			EXPECT_EQ(std::memcmp(&all[size_t(v)], &expected, sizeof(one)), 0) << "vertex " << v;
		}
	}
}

TEST(QR_VertexWelder, ManyVerticesGrowTheArraysAndSixteenBitIndicesKeepTheLowBits)
{
	// 65537 distinct vertices: past the first capacity of 8192 vertices and
	// 4096 indices, and the last index does not fit 16 bits.
	QR_VertexWelder welder(sizeof(s32));
	constexpr s32 COUNT = 65537;
	// The values are all different, so each one must get the next free index, also while the
	// arrays grow.
	for (s32 i = 0; i < COUNT; ++i)
		EXPECT_EQ(welder.AddVertex(&i), i);
	// Sixteen values spread over the whole range are added again. Each must return its old index,
	// which shows that lookup still works after the growth.
	for (s32 i = 0; i < COUNT; i += 4099)
	{
		s32 value = -1;
		EXPECT_EQ(welder.AddVertex(&i), i);
		welder.GetVertex(i, &value);
		EXPECT_EQ(value, i);
	}
	// All three corners are already stored, so the triangle adds indices but no vertices. It is
	// the first thing in the index list, because AddVertex alone adds nothing there.
	const s32 a = 65536, b = 1, c = 65535;
	welder.AddTriangle(&a, &b, &c);
	ASSERT_EQ(welder.GetVertexCount(), COUNT);
	u16 indices[3] = {7, 7, 7};
	welder.GetIndices16(indices);
	// 65536 is 0x10000, whose low 16 bits are 0; the index wraps without an error, while 65535
	// still fits.
	EXPECT_EQ(indices[0], 0);
	EXPECT_EQ(indices[1], 1);
	EXPECT_EQ(indices[2], 65535);
}
