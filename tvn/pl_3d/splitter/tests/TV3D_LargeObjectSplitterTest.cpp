// The large-object splitter on small made meshes: which cell takes a
// triangle, the weld step, the cell models' names and vertices, a cell too
// big for 16-bit indices, bad indices, taken names and the sources it
// refuses.
#include "TV3D_LargeObjectSplitter.h"

#include "LogCapture.h"
#include "QC_Matrix44.h"
#include "QR_MainObject.h"
#include "QR_MeshTestSupport.h"
#include "QR_TemplateObject.h"
#include "QR_VertexFormat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
	// Vertex components beside the position.
	struct SplitterTestVertex
	{
		QR_MeshTestPosition myPosition;
		f32 myNormal[3] = {0.0f, 1.0f, 0.0f};
		u32 myColor = 0xFF808080u;
		f32 myUV[2] = {0.0f, 0.0f};
	};

	constexpr u32 theFullFormat = QR_VERTEXFLAG_XYZ | QR_VERTEXFLAG_NORMAL | QR_VERTEXFLAG_COLOR | QR_VERTEXFLAG_UV1;

	class TV3D_LargeObjectSplitterTest : public QR_MeshFixture
	{
	protected:
		void TearDown() override
		{
			for (TV3D_SplitterCell& cell : myCells)
				if (cell.myModel)
					QR_TemplateObject::Release(cell.myModel);
			myCells.clear();
			myInstance.reset();
			if (mySource)
				QR_TemplateObject::Release(mySource);
			QR_MeshFixture::TearDown();
		}

		// The source "road" of one bone holding a mesh "src" of the vertices
		// (format theFullFormat unless given) and indices, and its instance
		// at the origin.
		QR_Mesh* MakeSource(const std::vector<SplitterTestVertex>& someVertices, const std::vector<u16>& someIndices,
			u32 aFormat = theFullFormat)
		{
			std::vector<QR_MeshTestPosition> positions;
			for (const SplitterTestVertex& vertex : someVertices)
				positions.push_back(vertex.myPosition);
			QR_Mesh* mesh = MakeMesh("src", positions, someIndices, aFormat);
			if (!mesh)
				return nullptr;
			const s32 normal = QR_GetVertexComponentOffset(aFormat, QR_VERTEXCOMP_NORMAL);
			const s32 color = QR_GetVertexComponentOffset(aFormat, QR_VERTEXCOMP_COLOR);
			const s32 uv = QR_GetVertexComponentOffset(aFormat, QR_VERTEXCOMP_UV0);
			for (size_t v = 0; v < someVertices.size(); ++v)
			{
				u8* to = mesh->myVertexData + v * mesh->myVertexSize;
				if (normal >= 0)
					std::memcpy(to + normal, someVertices[v].myNormal, 12);
				if (color >= 0)
					std::memcpy(to + color, &someVertices[v].myColor, 4);
				if (uv >= 0)
					std::memcpy(to + uv, someVertices[v].myUV, 8);
			}
			mySource = QR_TemplateObject::CreateEmpty("road");
			EXPECT_NE(mySource, nullptr);
			mySource->myBoneCount = 1;
			mySource->myBones = new QR_TemplateBone[1];
			mySource->myBones[0].myMesh = mesh;
			myInstance = std::make_unique<QR_MainObject>(mySource);
			return mesh;
		}

		bool Split(f32 aTotalSize = 800.0f) { return mySplitter.Split(*myInstance, myCells, aTotalSize, 0.0f, 0.0f); }

		static QR_Mesh* MeshOf(const TV3D_SplitterCell& aCell) { return aCell.myModel->myBones[0].myMesh; }

		static std::vector<SplitterTestVertex> Triangle(const QR_MeshTestPosition& a, const QR_MeshTestPosition& b,
			const QR_MeshTestPosition& c)
		{
			std::vector<SplitterTestVertex> vertices(3);
			vertices[0].myPosition = a;
			vertices[1].myPosition = b;
			vertices[2].myPosition = c;
			return vertices;
		}

		LogCapture myLines;
		TV3D_LargeObjectSplitter mySplitter;
		QR_TemplateObject* mySource = nullptr;
		std::unique_ptr<QR_MainObject> myInstance;
		std::vector<TV3D_SplitterCell> myCells;
	};
}

// Cells of 100 units over 800: a triangle goes whole to the first cell, z
// rows outer, that holds one of its vertices (planes inclusive), else to the
// remainder; no other cell makes an entry.
TEST_F(TV3D_LargeObjectSplitterTest, ATriangleGoesWholeToTheFirstCellHoldingOneOfItsVertices)
{
	const struct
	{
		const char* myCase;
		QR_MeshTestPosition myCorners[3];
		s32 myCell[2];
		const char* myName;
	} cases[] = {
		{"inside one cell", {{352, 10, 548}, {358, 16, 552}, {355, 22, 557}}, {3, 5}, "road_3x5"},
		{"straddling three cells", {{150, 0, 250}, {250, 0, 250}, {250, 0, 150}}, {2, 1}, "road_2x1"},
		{"a vertex on a cell border", {{210, 0, 160}, {200, 0, 150}, {205, 0, 170}}, {1, 1}, "road_1x1"},
		{"a vertex on the top plane", {{450, 150, 450}, {460, 200, 450}, {455, 200, 460}}, {4, 4}, "road_4x4"},
		{"above the cells", {{450, 151, 450}, {460, 200, 450}, {455, 200, 460}}, {-1, -1}, "road_-1x-1"},
		{"beyond the map", {{850, 0, 50}, {860, 0, 50}, {855, 0, 60}}, {-1, -1}, "road_-1x-1"},
	};
	for (const auto& c : cases)
	{
		MakeSource(Triangle(c.myCorners[0], c.myCorners[1], c.myCorners[2]), {0, 1, 2});
		ASSERT_TRUE(Split()) << c.myCase;
		ASSERT_EQ(myCells.size(), 1u) << c.myCase;
		const TV3D_SplitterCell& cell = myCells[0];
		ASSERT_NE(cell.myModel, nullptr) << c.myCase;
		EXPECT_EQ(cell.myCell[0], c.myCell[0]) << c.myCase;
		EXPECT_EQ(cell.myCell[1], c.myCell[1]) << c.myCase;
		EXPECT_STREQ(cell.myModel->myName, c.myName) << c.myCase;
		// A grid cell stands at its square's centre at the vertices' mean
		// height, the remainder at the origin.
		const f32 meanY = (c.myCorners[0][1] + c.myCorners[1][1] + c.myCorners[2][1]) / 3.0f;
		const bool gridFlag = c.myCell[0] >= 0;
		EXPECT_FLOAT_EQ(cell.myCentre[0], gridFlag ? 50.0f + 100.0f * f32(c.myCell[0]) : 0.0f) << c.myCase;
		EXPECT_FLOAT_EQ(cell.myCentre[1], gridFlag ? meanY : 0.0f) << c.myCase;
		EXPECT_FLOAT_EQ(cell.myCentre[2], gridFlag ? 50.0f + 100.0f * f32(c.myCell[1]) : 0.0f) << c.myCase;
		// Its vertices lie about the centre, the triangle whole.
		const QR_Mesh* mesh = MeshOf(cell);
		ASSERT_EQ(mesh->myVertexCount, 3u) << c.myCase;
		ASSERT_EQ(mesh->myIndexCount, 3u) << c.myCase;
		f32 first[3];
		std::memcpy(first, mesh->myVertexData, sizeof(first));
		for (s32 k = 0; k < 3; ++k)
			EXPECT_NEAR(first[k] + cell.myCentre[k], c.myCorners[0][size_t(k)], 1e-4f) << c.myCase;
		EXPECT_FLOAT_EQ(mesh->myLods[0].myDistance, 1.0e15f);
		QR_TemplateObject::Release(cell.myModel);
		myCells.clear();
		myInstance.reset();
		QR_TemplateObject::Release(mySource);
		mySource = nullptr;
	}
}

// The instance's matrix places the source before it is cut: a quarter turn
// about y and a move into cell (3, 5).
TEST_F(TV3D_LargeObjectSplitterTest, TheInstancesMatrixPlacesTheSourceBeforeItIsCut)
{
	MakeSource(Triangle({0, 0, 0}, {4, 0, 0}, {0, 6, 2}), {0, 1, 2});
	// Row vectors: x goes to -z, z to x.
	QC_Matrix44& m = myInstance->myMatrix;
	m.m[0][0] = 0.0f;
	m.m[0][2] = -1.0f;
	m.m[2][0] = 1.0f;
	m.m[2][2] = 0.0f;
	m.m[3][0] = 340.0f;
	m.m[3][1] = 3.0f;
	m.m[3][2] = 560.0f;
	ASSERT_TRUE(Split());
	ASSERT_EQ(myCells.size(), 1u);
	EXPECT_EQ(myCells[0].myCell[0], 3);
	EXPECT_EQ(myCells[0].myCell[1], 5);
	const QR_Mesh* mesh = MeshOf(myCells[0]);
	ASSERT_EQ(mesh->myVertexCount, 3u);
	const f32 placed[3][3] = {{340, 3, 560}, {340, 3, 556}, {342, 9, 560}};
	for (u32 v = 0; v < 3; ++v)
	{
		f32 position[3];
		std::memcpy(position, mesh->myVertexData + size_t(v) * mesh->myVertexSize, sizeof(position));
		for (u32 k = 0; k < 3; ++k)
			EXPECT_NEAR(position[k] + myCells[0].myCentre[k], placed[v][k], 1e-4f) << v << " " << k;
	}
}

// Two triangles sharing two corner positions: the shared corners weld when
// every component the source has is close enough, and stay apart otherwise.
TEST_F(TV3D_LargeObjectSplitterTest, SharedCornersWeldOnlyWhenEveryComponentIsClose)
{
	const f32 pi = 3.14159265f;
	const struct
	{
		const char* myCase;
		f32 myNormalDegrees;
		u32 myColor;
		f32 myUVShift;
		u32 myWelded;
	} cases[] = {
		{"equal", 0.0f, 0xFF808080u, 0.0f, 4},
		{"normals 10 degrees apart", 10.0f, 0xFF808080u, 0.0f, 4},
		{"normals 20 degrees apart", 20.0f, 0xFF808080u, 0.0f, 6},
		{"colour one off in each byte", 0.0f, 0xFE818181u, 0.0f, 4},
		{"colour two off in one byte", 0.0f, 0xFF808082u, 0.0f, 6},
		{"texture coordinates 0.0009 off", 0.0f, 0xFF808080u, 0.0009f, 4},
		{"texture coordinates 0.002 off", 0.0f, 0xFF808080u, 0.002f, 6},
	};
	for (const auto& c : cases)
	{
		std::vector<SplitterTestVertex> vertices = Triangle({10, 0, 10}, {20, 0, 10}, {10, 0, 20});
		std::vector<SplitterTestVertex> second = Triangle({20, 0, 10}, {20, 0, 20}, {10, 0, 20});
		for (SplitterTestVertex& vertex : second)
		{
			const f32 angle = c.myNormalDegrees * pi / 180.0f;
			vertex.myNormal[0] = std::sin(angle);
			vertex.myNormal[1] = std::cos(angle);
			vertex.myColor = c.myColor;
			vertex.myUV[0] = c.myUVShift;
		}
		vertices.insert(vertices.end(), second.begin(), second.end());
		MakeSource(vertices, {0, 1, 2, 3, 4, 5});
		ASSERT_TRUE(Split()) << c.myCase;
		ASSERT_EQ(myCells.size(), 1u) << c.myCase;
		const QR_Mesh* mesh = MeshOf(myCells[0]);
		EXPECT_EQ(mesh->myVertexCount, c.myWelded) << c.myCase;
		ASSERT_EQ(mesh->myIndexCount, 6u) << c.myCase;
		// The cell format carries the source's components: position, normal,
		// colour and one texture set.
		EXPECT_EQ(mesh->myVertexFormat, theFullFormat) << c.myCase;
		for (u32 i = 0; i < 6; ++i)
			EXPECT_LT(mesh->myIndexData[i], mesh->myVertexCount) << c.myCase;
		QR_TemplateObject::Release(myCells[0].myModel);
		myCells.clear();
		myInstance.reset();
		QR_TemplateObject::Release(mySource);
		mySource = nullptr;
	}
}

// The cell model's mesh takes the first free name; a taken model name
// leaves a null model in the cell's place, its centre and cell still given.
TEST_F(TV3D_LargeObjectSplitterTest, CellModelsTakeFreeNamesAndATakenNameLeavesANullModel)
{
	QR_Mesh* taken = MakeMesh("src_3x5_0", {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2});
	ASSERT_TRUE(QR_Mesh::Prepare(taken));
	MakeSource(Triangle({352, 10, 548}, {358, 16, 552}, {355, 22, 557}), {0, 1, 2});
	ASSERT_TRUE(Split());
	ASSERT_EQ(myCells.size(), 1u);
	ASSERT_NE(myCells[0].myModel, nullptr);
	EXPECT_STREQ(MeshOf(myCells[0])->myName, "src_3x5_1");

	// The models of the first split still live: the second finds the name
	// taken.
	std::vector<TV3D_SplitterCell> again;
	ASSERT_TRUE(mySplitter.Split(*myInstance, again, 800.0f, 0.0f, 0.0f));
	ASSERT_EQ(again.size(), 1u);
	EXPECT_EQ(again[0].myModel, nullptr);
	EXPECT_EQ(again[0].myCell[0], 3);
	EXPECT_EQ(again[0].myCell[1], 5);
	EXPECT_FLOAT_EQ(again[0].myCentre[0], 350.0f);
	EXPECT_EQ(myLines.CountContaining("the cell model name road_3x5 is taken"), 1) << myLines.Joined();
	QR_Mesh::Release(taken);
}

// A cell whose welded vertices pass 65536 goes on in a further model of the
// same cell: 40000 vertices drawn twice over, too far back for the weld to
// find them again, make 79998 vertices.
TEST_F(TV3D_LargeObjectSplitterTest, ACellOfMoreThan65536VerticesGoesOnInAFurtherModel)
{
	std::vector<SplitterTestVertex> vertices(39999);
	for (size_t v = 0; v < vertices.size(); ++v)
		vertices[v].myPosition = {1.0f + f32(v % 200) * 0.45f, 0.0f, 1.0f + f32(v / 200) * 0.45f};
	std::vector<u16> indices;
	for (s32 pass = 0; pass < 2; ++pass)
		for (u32 v = 0; v < vertices.size(); ++v)
			indices.push_back(u16(v));
	MakeSource(vertices, indices);
	ASSERT_TRUE(Split());
	ASSERT_EQ(myCells.size(), 2u);
	u32 triangles = 0;
	const char* names[2] = {"road_0x0", "road_0x0_1"};
	const u32 counts[2] = {65535, 79998 - 65535};
	for (size_t k = 0; k < 2; ++k)
	{
		ASSERT_NE(myCells[k].myModel, nullptr);
		EXPECT_STREQ(myCells[k].myModel->myName, names[k]);
		EXPECT_EQ(myCells[k].myCell[0], 0);
		EXPECT_EQ(myCells[k].myCell[1], 0);
		const QR_Mesh* mesh = MeshOf(myCells[k]);
		EXPECT_EQ(mesh->myVertexCount, counts[k]);
		u32 largest = 0;
		for (u32 i = 0; i < mesh->myIndexCount; ++i)
			largest = std::max<u32>(largest, mesh->myIndexData[i]);
		EXPECT_LT(largest, mesh->myVertexCount);
		triangles += mesh->myIndexCount / 3;
	}
	EXPECT_EQ(triangles, 2u * 13333u);
}

// Triangles naming a vertex past the mesh's are left out with a line; the
// rest are split.
TEST_F(TV3D_LargeObjectSplitterTest, TrianglesNamingVerticesPastTheMeshAreLeftOut)
{
	MakeSource(Triangle({10, 0, 10}, {20, 0, 10}, {10, 0, 20}), {0, 1, 2, 0, 1, 7, 3, 3, 3});
	ASSERT_TRUE(Split());
	ASSERT_EQ(myCells.size(), 1u);
	EXPECT_EQ(MeshOf(myCells[0])->myIndexCount, 3u);
	EXPECT_EQ(myLines.CountContaining("2 triangles of mesh src name vertices past its 3, left out"), 1)
		<< myLines.Joined();
}

// Sources the work vertex cannot carry, and vertex data that are gone, are
// refused with a line and no output.
TEST_F(TV3D_LargeObjectSplitterTest, SourcesTheCellsCannotCarryAreRefused)
{
	const struct
	{
		const char* myCase;
		u32 myFormat;
		u32 myPrimitiveType;
		bool myEvictedFlag;
		const char* myLine;
	} cases[] = {
		{"three texture sets", QR_VERTEXFLAG_XYZ | 0xC0, 0, false, "cannot be split"},
		{"texture sets of three floats", QR_VERTEXFLAG_XYZ | 0x40 | QR_VERTEXFLAG_UV3, 0, false, "cannot be split"},
		{"a triangle strip", QR_VERTEXFLAG_XYZ | 0x40, 1, false, "cannot be split"},
		{"vertex data gone", QR_VERTEXFLAG_XYZ | 0x40, 0, true,
			"TECHTEAM: myVerts used after vertex buffers created and original mesh data evicted. Mesh: src"},
	};
	for (const auto& c : cases)
	{
		QR_Mesh* mesh = MakeSource(Triangle({10, 0, 10}, {20, 0, 10}, {10, 0, 20}), {0, 1, 2}, c.myFormat);
		ASSERT_NE(mesh, nullptr);
		mesh->myPrimitiveType = c.myPrimitiveType;
		if (c.myEvictedFlag)
		{
			delete[] mesh->myVertexData;
			mesh->myVertexData = nullptr;
		}
		myCells.resize(2);
		EXPECT_FALSE(Split()) << c.myCase;
		EXPECT_TRUE(myCells.empty()) << c.myCase;
		EXPECT_EQ(myLines.CountContaining(c.myLine), 1) << c.myCase << "\n" << myLines.Joined();
		myLines.Clear();
		myInstance.reset();
		QR_TemplateObject::Release(mySource);
		mySource = nullptr;
	}
}
