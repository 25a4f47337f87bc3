// Mesh reordering of renderer type 1: the same triangles (with their
// winding) over the same vertices, a post-transform cache order at least as
// good (ACMR), and lists with a repeated triangle left alone.
#include "QR_D3D9MeshOptimize.h"

#include <meshoptimizer.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <vector>

namespace
{
	// A vertex that remembers which one it was.
	struct MeshTestVertex
	{
		u32 myId;
		f32 myX, myY;
	};

	// A grid of aSide x aSide quads, its triangles shuffled, and a few vertices
	// no triangle uses at the end.
	void MeshTestGrid(s32 aSide, std::vector<MeshTestVertex>& aVertices, std::vector<u16>& anIndices)
	{
		const s32 row = aSide + 1;
		for (s32 i = 0; i < row * row + 3; ++i)
			aVertices.push_back({u32(i), f32(i % row), f32(i / row)});
		std::vector<std::array<u16, 3>> triangles;
		for (s32 y = 0; y < aSide; ++y)
			for (s32 x = 0; x < aSide; ++x)
			{
				const u16 a = u16(y * row + x);
				triangles.push_back({a, u16(a + 1), u16(a + row)});
				triangles.push_back({u16(a + 1), u16(a + row + 1), u16(a + row)});
			}
		std::mt19937 random(7);
		std::shuffle(triangles.begin(), triangles.end(), random);
		for (const auto& triangle : triangles)
			anIndices.insert(anIndices.end(), triangle.begin(), triangle.end());
	}

	// The triangles by the ids of their vertices, each rotated to start at its
	// smallest id (the winding kept), sorted.
	std::vector<std::array<u32, 3>> MeshTestTriangles(const std::vector<MeshTestVertex>& aVertices,
		const std::vector<u16>& anIndices)
	{
		std::vector<std::array<u32, 3>> triangles;
		for (size_t i = 0; i < anIndices.size(); i += 3)
		{
			std::array<u32, 3> ids = {aVertices[anIndices[i]].myId, aVertices[anIndices[i + 1]].myId,
				aVertices[anIndices[i + 2]].myId};
			std::rotate(ids.begin(), std::min_element(ids.begin(), ids.end()), ids.end());
			triangles.push_back(ids);
		}
		std::sort(triangles.begin(), triangles.end());
		return triangles;
	}

	f32 MeshTestAcmr(const std::vector<u16>& anIndices, size_t aVertexCount)
	{
		const std::vector<u32> indices(anIndices.begin(), anIndices.end());
		return meshopt_analyzeVertexCache(indices.data(), indices.size(), aVertexCount, 16, 0, 0).acmr;
	}
}

TEST(QR_D3D9MeshOptimize, ReorderingKeepsTheTrianglesAndDoesNotWorsenTheCacheOrder)
{
	for (s32 side : {1, 4, 12})
	{
		std::vector<MeshTestVertex> vertices;
		std::vector<u16> indices;
		MeshTestGrid(side, vertices, indices);
		const auto triangles = MeshTestTriangles(vertices, indices);
		const f32 acmrBefore = MeshTestAcmr(indices, vertices.size());

		// Faces only: the vertices stay, the triangles are the same.
		std::vector<u16> faces = indices;
		EXPECT_TRUE(QR_D3D9MeshOptimize::OptimizeFaces(faces.data(), s32(faces.size()), s32(vertices.size())));
		EXPECT_EQ(MeshTestTriangles(vertices, faces), triangles) << side;
		EXPECT_LE(MeshTestAcmr(faces, vertices.size()), acmrBefore) << side;

		// The whole mesh: vertices in first-use order, the unused ones last.
		std::vector<MeshTestVertex> moved = vertices;
		EXPECT_TRUE(QR_D3D9MeshOptimize::OptimizeMesh(moved.data(), s32(moved.size()), s32(sizeof(MeshTestVertex)),
			indices.data(), s32(indices.size())));
		EXPECT_EQ(MeshTestTriangles(moved, indices), triangles) << side;
		EXPECT_LE(MeshTestAcmr(indices, moved.size()), acmrBefore) << side;
		u32 nextUnused = 0;
		for (size_t i = 0; i < indices.size(); ++i)
			if (indices[i] >= nextUnused)
			{
				EXPECT_EQ(indices[i], nextUnused) << side << ": first use of a vertex out of order at " << i;
				nextUnused = indices[i] + 1u;
			}
		const size_t used = size_t(nextUnused);
		for (size_t i = used; i < moved.size(); ++i)
			EXPECT_GE(moved[i].myId, u32(vertices.size() - 3)) << side;
		std::vector<u32> ids;
		for (const MeshTestVertex& vertex : moved)
			ids.push_back(vertex.myId);
		std::sort(ids.begin(), ids.end());
		for (size_t i = 0; i < ids.size(); ++i)
			EXPECT_EQ(ids[i], u32(i)) << side;
	}
}

TEST(QR_D3D9MeshOptimize, ListWithARepeatedTriangleStaysAsItIs)
{
	struct Case
	{
		const char* myName;
		std::vector<u16> myIndices;
		bool myRepeatedFlag;
	};
	const Case cases[] = {
		{"the same triangle rotated", {0, 1, 2, 2, 0, 1}, true},
		{"the same triangle turned over", {3, 1, 2, 0, 1, 2, 4, 5, 6, 2, 1, 0}, true},
		{"triangles that share an edge only", {0, 1, 2, 2, 1, 3, 4, 5, 6}, false},
	};
	for (const Case& c : cases)
	{
		EXPECT_EQ(QR_D3D9MeshOptimize::HasRepeatedTriangle(c.myIndices.data(), s32(c.myIndices.size())),
			c.myRepeatedFlag)
			<< c.myName;
		if (!c.myRepeatedFlag)
			continue;
		std::vector<u16> faces = c.myIndices;
		EXPECT_TRUE(QR_D3D9MeshOptimize::OptimizeFaces(faces.data(), s32(faces.size()), 7));
		EXPECT_EQ(faces, c.myIndices) << c.myName;
		std::vector<MeshTestVertex> vertices(7);
		for (u32 i = 0; i < 7; ++i)
			vertices[i] = {i, 0, 0};
		EXPECT_TRUE(QR_D3D9MeshOptimize::OptimizeMesh(vertices.data(), 7, s32(sizeof(MeshTestVertex)), faces.data(),
			s32(faces.size())));
		EXPECT_EQ(faces, c.myIndices) << c.myName;
		EXPECT_EQ(vertices[6].myId, 6u) << c.myName;
	}
}
