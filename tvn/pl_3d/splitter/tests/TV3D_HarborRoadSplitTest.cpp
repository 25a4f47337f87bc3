// The harbor's eastern road made by the world's CreateRoad: every triangle of
// the road model lies in exactly one piece's cell model, in the first cell
// in row order that holds one of its corners, and the pieces are the cells
// the road crosses; a second road of the same model while the first lives
// finds its cell names taken.
#include "PL3D_WorldTestSupport.h"

#include "PL3D_RoadPiece.h"
#include "TV3D_LargeObjectSplitter.h"

#include "QC_Matrix33.h"
#include "QR_MainObject.h"
#include "QR_MeshTestSupport.h"
#include "QR_TemplateObject.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

namespace
{
	typedef std::array<std::array<f32, 3>, 3> HarborRoadTriangle;

	// The road model's first point on the ground (make_roads.py --origin).
	constexpr f32 theHarborRoadOrigin[3] = {836.0f, 62.833328f, 760.0f};
	constexpr const char* theHarborRoad = "maps/harbor/roads/harbor_road.qrb";

	class TV3D_HarborRoadSplitTest : public PL3D_WorldTest
	{
	protected:
		QR_RecordingLog myShaderLog;
		QR_MeshTestShader myNormalMesh{&myShaderLog, "NORMAL_MESH"};
	};

	// The triangles of a mesh whose positions lead each vertex, moved by
	// anOffset.
	std::vector<HarborRoadTriangle> TrianglesOf(const QR_Mesh& aMesh, const u8* someVertices, const f32 anOffset[3])
	{
		std::vector<HarborRoadTriangle> triangles;
		for (u32 t = 0; t + 2 < aMesh.myIndexCount; t += 3)
		{
			HarborRoadTriangle triangle;
			for (u32 k = 0; k < 3; ++k)
			{
				f32 position[3];
				std::memcpy(position, someVertices + size_t(aMesh.myIndexData[t + k]) * aMesh.myVertexSize, 12);
				for (u32 c = 0; c < 3; ++c)
					triangle[k][c] = position[c] + anOffset[c];
			}
			triangles.push_back(triangle);
		}
		return triangles;
	}

	bool SameTriangle(const HarborRoadTriangle& a, const HarborRoadTriangle& b)
	{
		for (u32 k = 0; k < 3; ++k)
			for (u32 c = 0; c < 3; ++c)
				if (std::fabs(a[k][c] - b[k][c]) > 1e-3f)
					return false;
		return true;
	}

	// The first cell of 192 units, z rows outer, whose box (y within 150)
	// holds a corner; {-1, -1} for none.
	std::pair<s32, s32> FirstCellOf(const HarborRoadTriangle& aTriangle)
	{
		const f32 size = 1536.0f / 8.0f;
		for (s32 zi = 0; zi < 8; ++zi)
			for (s32 xi = 0; xi < 8; ++xi)
				for (const auto& p : aTriangle)
					if (p[0] >= f32(xi) * size && p[0] <= f32(xi + 1) * size && p[2] >= f32(zi) * size
						&& p[2] <= f32(zi + 1) * size && std::fabs(p[1]) <= 150.0f)
						return {xi, zi};
		return {-1, -1};
	}
}

TEST_F(TV3D_HarborRoadSplitTest, EachHarborRoadTriangleLiesInExactlyOneCellModel)
{
	PL3D_World& world = LoadWorld();
	PL3D_Rep* road = world.CreateRoad(theHarborRoad, theHarborRoadOrigin, QC_Matrix33());
	ASSERT_NE(road, nullptr) << myLog.Joined();

	// The source triangles where the road stands.
	QR_TemplateObject* source = QR_TemplateObject::GetTemplate(theHarborRoad, QR_LOADFLAG_ALL);
	ASSERT_NE(source, nullptr);
	ASSERT_GT(source->myBoneCount, 0u);
	QR_Mesh* sourceMesh = source->myBones[0].myMesh;
	ASSERT_NE(sourceMesh, nullptr);
	const std::vector<HarborRoadTriangle> road0 = TrianglesOf(*sourceMesh, QR_Mesh::GetVertexData(sourceMesh),
		theHarborRoadOrigin);
	ASSERT_GT(road0.size(), 100u);

	// The pieces' triangles where they stand, with their cells.
	const QC_GrowingArray<PL3D_RoadPiece*>& pieces = world.GetRoadPieces();
	EXPECT_LE(pieces.Count(), 65);
	std::vector<std::pair<HarborRoadTriangle, std::pair<s32, s32>>> drawn;
	for (const PL3D_RoadPiece* piece : pieces)
	{
		const QR_MainObject* model = piece->myRep->myModel;
		ASSERT_NE(model, nullptr);
		ASSERT_EQ(model->myTemplate->myBoneCount, 1u);
		const QR_Mesh* mesh = model->myTemplate->myBones[0].myMesh;
		for (const HarborRoadTriangle& triangle : TrianglesOf(*mesh, mesh->myVertexData, model->myMatrix.m[3]))
			drawn.push_back({triangle, {piece->myCell[0], piece->myCell[1]}});
	}
	EXPECT_EQ(drawn.size(), road0.size());

	// Each source triangle once, in its cell; the cells' counts.
	std::map<std::pair<s32, s32>, s32> perCell;
	for (size_t t = 0; t < road0.size(); ++t)
	{
		s32 found = 0;
		std::pair<s32, s32> cell = {-2, -2};
		for (const auto& [triangle, at] : drawn)
		{
			if (SameTriangle(triangle, road0[t]))
			{
				++found;
				cell = at;
			}
		}
		EXPECT_EQ(found, 1) << "triangle " << t;
		EXPECT_EQ(cell, FirstCellOf(road0[t])) << "triangle " << t;
		++perCell[cell];
	}
	// The road runs north from (836, 760) through the cells of x 768 to 960.
	const std::map<std::pair<s32, s32>, s32> expected = {{{4, 3}, 6}, {{4, 4}, 134}, {{4, 5}, 54}};
	EXPECT_EQ(perCell, expected);
	QR_TemplateObject::Release(source);

	// While the pieces live, their names are taken: the same road again
	// makes no piece.
	EXPECT_EQ(world.CreateRoad(theHarborRoad, theHarborRoadOrigin, QC_Matrix33()), nullptr);
	EXPECT_TRUE(myLog.Contains("is taken or too long; the cell is left out")) << myLog.Joined();
	EXPECT_TRUE(myLog.Contains("TECHTEAM: PL3D_World::CreateRoad failed to split road mesh for \"" + std::string(theHarborRoad)))
		<< myLog.Joined();
	EXPECT_EQ(world.GetRoadPieces().Count(), pieces.Count());
}
