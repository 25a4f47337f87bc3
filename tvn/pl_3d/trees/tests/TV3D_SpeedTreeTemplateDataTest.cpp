// The tree templates' static buffers on the recording renderer: their
// counts for the harbor's fixture models (independent sums over
// tools/fixtures/make_tree_models.py's shapes), what the fills write, the
// billboards of more than 16,383 objects split into chunks that 16-bit
// indices reach, the cluster table against the vertex registers, and the
// LOD tables.
#include "CSpeedTreeRT.h"
#include "TV3D_SpeedTree.h"
#include "TV3D_SpeedTreeForest.h"
#include "TV3D_SpeedTreeObject.h"
#include "TV3D_SpeedTreeTemplateData.h"
#include "TV3D_TreeModelWriter.h"

#include "LogCapture.h"
#include "QR_RecordingRender.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
	class TV3D_SpeedTreeTemplateDataTest : public ::testing::Test
	{
	protected:
		void SetUp() override { QR_Render::ourRenderer = &myRender; }
		void TearDown() override
		{
			myForest.reset();
			QR_Render::ourRenderer = nullptr;
		}

		// The model's source object and aCount instances in a forest, their
		// buffers made and filled.
		TV3D_SpeedTreeTemplateData& Type(const std::vector<u8>& someBytes, s32 anInstances, f32 aSize = 0.0f)
		{
			myForest = std::make_unique<TV3D_SpeedTreeForest>();
			auto* own = new TV3D_SpeedTreeObject();
			EXPECT_TRUE(own->LoadFromMemory("model", someBytes.data(), u32(someBytes.size()), myForest.get(), "bark.tga",
				aSize, 0.0f))
				<< myLog.Joined();
			own->SetPosition(0.0f, 100.0f, 5.0f, 200.0f);
			EXPECT_TRUE(myForest->AddTree(own));
			for (s32 i = 0; i < anInstances; ++i)
			{
				TV3D_SpeedTreeObject* instance = TV3D_SpeedTreeObject::MakeInstance(0, *own);
				instance->SetPosition(0.0f, 100.0f + f32(i), 5.0f, 210.0f);
				EXPECT_TRUE(myForest->AddTree(instance));
			}
			TV3D_SpeedTreeTemplateData& shared = *own->GetTemplate();
			EXPECT_TRUE(shared.CreateGPUBuffers(*own));
			EXPECT_TRUE(TV3D_SpeedTreeTemplateData::RefreshStaticGPUBuffers(shared, *own->GetKitTree()));
			return shared;
		}

		static s32 Vertices(const QR_VertexBuffer* aBuffer)
		{
			return aBuffer ? aBuffer->mySize / aBuffer->myStride : 0;
		}
		static s32 Indices(const QR_IndexBuffer* aBuffer)
		{
			return aBuffer ? aBuffer->myIndexCount : 0;
		}
		static const u8* Bytes(const QR_VertexBuffer* aBuffer)
		{
			return static_cast<const QR_RecordingVertexBuffer*>(aBuffer)->myData.data();
		}
		static f32 FloatAt(const QR_VertexBuffer* aBuffer, s32 aVertex, s32 anOffset)
		{
			f32 value;
			std::memcpy(&value, Bytes(aBuffer) + aVertex * aBuffer->myStride + anOffset, 4);
			return value;
		}
		static u32 WordAt(const QR_VertexBuffer* aBuffer, s32 aVertex, s32 anOffset)
		{
			u32 value;
			std::memcpy(&value, Bytes(aBuffer) + aVertex * aBuffer->myStride + anOffset, 4);
			return value;
		}

		LogCapture myLog;
		QR_RecordingRender myRender;
		std::unique_ptr<TV3D_SpeedTreeForest> myForest;
	};
}

TEST_F(TV3D_SpeedTreeTemplateDataTest, TheHarborsModelsGetBuffersOfTheirCounts)
{
	struct Case
	{
		const char* myFile;
		s32 myBranchVertices;
		std::vector<u16> myBranchIndices;
		s32 myFrondVertices;
		std::vector<u16> myFrondIndices;
		s32 myLeaves[4];
	};
	// Pine: a trunk of 7 rings x 9 (63 vertices, 96 triangles) and 20
	// branches of 2 rings x 5 (8 triangles each); 61 leaves halved by level.
	// Dry pine: the trunk and 9 branches, 16 leaves. Palm: a trunk of 9 rings
	// x 7 (63 vertices, 96 triangles), 8 fronds of 4 vertices, 6 leaves then 3.
	const Case cases[] = {
		{"pine.spt", 263, {768, 288, 144}, 0, {}, {61, 31, 16, 8}},
		{"pine_dry.spt", 153, {504}, 0, {}, {16, 0, 0, 0}},
		{"palm.spt", 63, {288, 144}, 32, {48, 24}, {6, 3, 0, 0}},
	};
	for (const Case& c : cases)
	{
		const TV3D_SpeedTreeTemplateData& t = Type(TV3D_ReadTreeModel(c.myFile), 2);
		EXPECT_EQ(t.myBranchVertexCount, c.myBranchVertices) << c.myFile;
		EXPECT_EQ(Vertices(t.myBranchVertexBuffer), c.myBranchVertices) << c.myFile;
		EXPECT_EQ(t.myBranchIndexCounts, c.myBranchIndices) << c.myFile;
		EXPECT_EQ(Indices(t.myBranchIndexBuffer), c.myBranchIndices[0]) << c.myFile;
		EXPECT_EQ(t.myFrondVertexCount, c.myFrondVertices) << c.myFile;
		EXPECT_EQ(t.myFrondIndexCounts, c.myFrondIndices) << c.myFile;
		EXPECT_EQ(t.myFrondVertexBuffer != nullptr, c.myFrondVertices > 0) << c.myFile;
		ASSERT_EQ(t.myFrondIndexBuffers.size(), c.myFrondIndices.size()) << c.myFile;
		for (size_t i = 0; i < c.myFrondIndices.size(); ++i)
			EXPECT_EQ(Indices(t.myFrondIndexBuffers[i]), c.myFrondIndices[i]) << c.myFile;
		s32 leaves = 0, firstIndex = 0;
		for (s32 level = 0; level < 4; ++level)
		{
			EXPECT_EQ(t.myLeafLods[level].myLeafCount, c.myLeaves[level]) << c.myFile << " level " << level;
			if (c.myLeaves[level] > 0)
			{
				EXPECT_EQ(t.myLeafLods[level].myFirstVertex, 4 * leaves) << c.myFile;
				EXPECT_EQ(t.myLeafLods[level].myFirstIndex, firstIndex) << c.myFile;
			}
			leaves += c.myLeaves[level];
			firstIndex += 6 * c.myLeaves[level];
		}
		EXPECT_EQ(t.myLeafCount, leaves) << c.myFile;
		EXPECT_EQ(Vertices(t.myLeafVertexBuffer), 4 * leaves) << c.myFile;
		EXPECT_EQ(Indices(t.myLeafIndexBuffer), 6 * leaves) << c.myFile;
		// Three objects: one chunk of 12 billboard vertices, all written.
		EXPECT_EQ(t.myObjectCount, 3) << c.myFile;
		ASSERT_EQ(t.myBillboardChunks.size(), 1u) << c.myFile;
		EXPECT_EQ(Vertices(t.myBillboardChunks[0].myVertexBuffer), 12) << c.myFile;
		EXPECT_EQ(Indices(t.myBillboardChunks[0].myIndexBuffer), 18) << c.myFile;
		EXPECT_EQ(t.myBillboardsWritten, 3) << c.myFile;
		EXPECT_FALSE(t.myStaticBuffersDirtyFlag) << c.myFile;
	}
}

TEST_F(TV3D_SpeedTreeTemplateDataTest, TheFillsWriteTheVertexLayouts)
{
	const TV3D_SpeedTreeTemplateData& t = Type(TV3D_ReadTreeModel("pine.spt"), 1, 14.0f);
	// Branches: the trunk's first vertex at the foot: no wind weight, the
	// wind matrices 0 and 3, the root fully darkened down to 0.1.
	const QR_VertexBuffer* branches = t.myBranchVertexBuffer;
	EXPECT_FLOAT_EQ(FloatAt(branches, 0, 4), 0.0f);
	EXPECT_FLOAT_EQ(FloatAt(branches, 0, 12), 1.0f);
	EXPECT_FLOAT_EQ(FloatAt(branches, 0, 16), 0.0f);
	EXPECT_EQ(Bytes(branches)[20], 0);
	EXPECT_EQ(Bytes(branches)[21], 3);
	EXPECT_EQ(WordAt(branches, 0, 48), 0x00191919u); // int(0.1 x 255) = 25
	// Leaves: four corners a leaf, their cluster corner registers from 7,
	// the level colours, the leaf indices b, b+1, b+2, b, b+2, b+3.
	const QR_VertexBuffer* leaves = t.myLeafVertexBuffer;
	for (s32 c = 0; c < 4; ++c)
	{
		EXPECT_FLOAT_EQ(FloatAt(leaves, c, 36), f32(c + 7)); // leaf 0: cluster 0
		EXPECT_FLOAT_EQ(FloatAt(leaves, c, 44), 6.0f);
		EXPECT_EQ(WordAt(leaves, c, 52), 0xFFFF0000u);
	}
	EXPECT_EQ(WordAt(leaves, 4 * t.myLeafLods[1].myLeafCount + t.myLeafLods[1].myFirstVertex - 1, 52),
		0xFF00FF00u); // the last vertex of level 1
	const auto& indices = static_cast<const QR_RecordingIndexBuffer*>(t.myLeafIndexBuffer)->myData;
	const std::vector<u16> second(indices.begin() + 6, indices.begin() + 12);
	EXPECT_EQ(second, (std::vector<u16>{4, 5, 6, 4, 6, 7}));
	// Billboards: each object's position, corners 3 to 6, its size factor.
	const QR_VertexBuffer* boards = t.myBillboardChunks[0].myVertexBuffer;
	for (s32 v = 0; v < 8; ++v)
	{
		EXPECT_FLOAT_EQ(FloatAt(boards, v, 8), v < 4 ? 200.0f : 210.0f) << v;
		EXPECT_FLOAT_EQ(FloatAt(boards, v, 20), f32(v % 4) + 3.0f) << v;
	}
	// The corner table: the kit's corners with x and z x 0.667.
	EXPECT_FLOAT_EQ(t.myBillboardCorners[3], 1.0f);
	EXPECT_GT(t.myBillboardCorners[1], 14.0f);
	// The cluster table copied with w = 1.
	ASSERT_EQ(t.myLeafClusterCount, 16);
	EXPECT_FLOAT_EQ(t.myLeafClusterTable[3], 1.0f);
	EXPECT_EQ(t.myLeafClusterUpload.size(), size_t(17 * 4));
}

TEST_F(TV3D_SpeedTreeTemplateDataTest, BillboardsOfMoreThan16383ObjectsSplitIntoChunks)
{
	TV3D_SpeedTreeTemplateData& t = Type(TV3D_TreeModelWriter().Bytes(), 16383);
	// 16,384 objects: one chunk of 16,383 (65,532 vertices) and one of 1.
	ASSERT_EQ(t.myObjectCount, 16384);
	ASSERT_EQ(t.myBillboardChunks.size(), 2u);
	EXPECT_EQ(t.myBillboardChunks[0].myObjectCount, 16383);
	EXPECT_EQ(Vertices(t.myBillboardChunks[0].myVertexBuffer), 65532);
	EXPECT_EQ(t.myBillboardChunks[1].myObjectCount, 1);
	EXPECT_EQ(t.myBillboardChunks[1].myWrittenCount, 1);
	EXPECT_EQ(t.myBillboardsWritten, 16384);
	// Every index stays inside its chunk: the last object's quad of each.
	const auto& first = static_cast<const QR_RecordingIndexBuffer*>(t.myBillboardChunks[0].myIndexBuffer)->myData;
	EXPECT_EQ(first[first.size() - 1], 65531);
	const auto& second = static_cast<const QR_RecordingIndexBuffer*>(t.myBillboardChunks[1].myIndexBuffer)->myData;
	EXPECT_EQ(second, (std::vector<u16>{0, 1, 2, 0, 2, 3}));
	// A device loss marks the template; the next refresh fills it again.
	ASSERT_NE(t.myBranchVertexBuffer->myFillFunction, nullptr);
	EXPECT_TRUE(t.myBranchVertexBuffer->myFillFunction(t.myBranchVertexBuffer->myUserValue));
	EXPECT_TRUE(t.myStaticBuffersDirtyFlag);
}

TEST_F(TV3D_SpeedTreeTemplateDataTest, AClusterTablePastTheVertexRegistersRefusesTheModel)
{
	// n entries take registers 7 to 7 + n: 248 entries (62 clusters) fit.
	EXPECT_TRUE(TV3D_SpeedTreeTemplateData::FitsVertexRegisters(248));
	EXPECT_FALSE(TV3D_SpeedTreeTemplateData::FitsVertexRegisters(249));
	TV3D_TreeModelWriter writer;
	writer.myClusters = 63;
	const std::vector<u8> bytes = writer.Bytes();
	TV3D_SpeedTreeObject tree;
	EXPECT_FALSE(tree.LoadFromMemory("wide.spt", bytes.data(), u32(bytes.size()), nullptr, "", 5.0f, 0.0f));
	EXPECT_TRUE(myLog.Contains("a leaf cluster table of 252 entries passes the 256 vertex registers")) << myLog.Joined();
	writer.myClusters = 62;
	const std::vector<u8> fits = writer.Bytes();
	EXPECT_TRUE(tree.LoadFromMemory("wide.spt", fits.data(), u32(fits.size()), nullptr, "", 5.0f, 0.0f));
}

TEST(TV3D_SpeedTreeLodTables, OneLeafLevelFadesOutOverTheLastQuarter)
{
	TV3D_SpeedTreeTemplateData t;
	t.myBranchLodCount = 2;
	t.myFrondLodCount = 1;
	t.myLeafLodCount = 1;
	t.BuildLodTables(100.0f, 300.0f);
	ASSERT_EQ(t.myLeafLodTable.size(), 1u);
	EXPECT_FLOAT_EQ(t.myLeafLodTable[0].myStart, 0.0f);
	EXPECT_FLOAT_EQ(t.myLeafLodTable[0].myFadeInLength, 0.0f);
	EXPECT_FLOAT_EQ(t.myLeafLodTable[0].myFadeOutStart, 0.25f);
	EXPECT_FLOAT_EQ(t.myLeafLodTable[0].myEnd, 1.0f);
	// Branches split the range; fronds finish within its first half.
	ASSERT_EQ(t.myBranchLodTable.size(), 2u);
	EXPECT_FLOAT_EQ(t.myBranchLodTable[1].myStart, 0.5f);
	EXPECT_FLOAT_EQ(t.myBranchLodTable[1].myFadeInEnd, -1.0f);
	EXPECT_FLOAT_EQ(t.myFrondLodTable[0].myEnd, 0.5f);
	// Three levels: the middle one fades in over half a step and out past
	// its end.
	t.myLeafLodCount = 3;
	t.BuildLodTables(0.0f, 3.0f);
	ASSERT_EQ(t.myLeafLodTable.size(), 3u);
	EXPECT_FLOAT_EQ(t.myLeafLodTable[1].myFadeInEnd, 1.5f / 3.0f);
	EXPECT_FLOAT_EQ(t.myLeafLodTable[1].myFadeOutStart, 2.0f / 3.0f);
	EXPECT_FLOAT_EQ(t.myLeafLodTable[1].myEnd, 2.5f / 3.0f);
	EXPECT_FLOAT_EQ(t.myLeafLodTable[2].myFadeOutStart, (3.0f - 0.375f) / 3.0f);
}

TEST_F(TV3D_SpeedTreeTemplateDataTest, HighQualityBillboardsCarryTheirSectorInBlue)
{
	ASSERT_TRUE(TV3D_SpeedTree::Create());
	TV3D_SpeedTree::ourInstance->myHighQualityShadersFlag = true;
	TV3D_SpeedTreeTemplateData& t = Type(TV3D_TreeModelWriter().Bytes(), 2);
	// Headings of 0, 90 and exactly 360 degrees: sectors 0, 2 and 8.
	const f32 headings[3] = {0.0f, 90.0f, 360.0f};
	for (s32 i = 0; i < 3; ++i)
		myForest->GetTree(i)->SetPosition(TV3D_SpeedTreeObject::HeadingFromDegrees(headings[i]), 1.0f, 0.0f, 1.0f);
	t.UpdateBBoardsForTreeType(*myForest->GetTree(0)->GetKitTree());
	const QR_VertexBuffer* boards = t.myBillboardChunks[0].myVertexBuffer;
	const u32 blue[3] = {255, 191, 0};
	for (s32 i = 0; i < 3; ++i)
	{
		const u32 top = WordAt(boards, 4 * i, 28);
		EXPECT_EQ(top & 0xFFu, blue[i]) << headings[i];
		EXPECT_EQ(top >> 24, 0xFFu) << headings[i];
		// Red: the top shading 255 (remapped over the least value 0.5).
		EXPECT_EQ((top >> 16) & 0xFFu, 255u) << headings[i];
	}
	myForest.reset();
	TV3D_SpeedTree::Destroy();
}
