// The water's meshes: the watermesh file's reader, what it refuses, and the
// device buffers' filling, refilling after a loss and retry after a failed
// lock.
#include "TV3D_Water.h"

#include "QR_RecordingRender.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
	const std::string locData = std::string(TVN_SOURCE_DIR) + "/tvn/pl_3d/water/tests/data/";

	// A file of the given parts in the order given, each list ending with a
	// line break as the editor writes them.
	std::string locFile(const std::string& aVersion, const std::string& aVerts, const std::string& aColors,
		const std::string& aTris, const std::string& aLow = "")
	{
		// The parts are joined unchecked, so a test can spoil one and keep the others valid.
		// Without aLow the file has no low-detail mesh.
		return "<watermesh version=\"" + aVersion + "\">\n" + aVerts + aColors + aTris + aLow + "</watermesh>\n";
	}
	// The three parts below agree with each other: 3 vertices of 3 coordinates, 3 colours of 4
	// channels and one triangle over indices 0 to 2.
	const std::string locVerts = "<verts count=\"3\">\n0 10 0 12 10 0 0 10 12\n</verts>\n";
	const std::string locColors = "<colors>\n255 255 255 255 255 255 255 255 255 255 255 255\n</colors>\n";
	const std::string locTris = "<tris count=\"1\">\n0 1 2\n</tris>\n";

	bool locLoad(TV3D_Water& aWater, const std::string& aText)
	{
		return aWater.LoadWaterMeshText(aText.data(), u32(aText.size()));
	}

	// Fails the next index buffer lock, once.
	class FailingLockRender : public QR_RecordingRender
	{
	public:
		// The flag clears itself on the failing call, so the next lock reaches the recording
		// renderer again. A refused lock leaves aPointerOut unwritten.
		bool LockIndexBuffer(QR_IndexBuffer* aBuffer, u16** aPointerOut, s32 aFirstIndex, s32 aCount) override
		{
			if (myFailNextIndexLockFlag)
			{
				myFailNextIndexLockFlag = false;
				return false;
			}
			return QR_RecordingRender::LockIndexBuffer(aBuffer, aPointerOut, aFirstIndex, aCount);
		}
		bool myFailNextIndexLockFlag = false;
	};

	class TV3D_WaterMeshTest : public ::testing::Test
	{
	protected:
		// The water reaches its renderer through this global, so it must be set before a test
		// loads a mesh.
		void SetUp() override { QR_Render::ourRenderer = &myRender; }
		void TearDown() override
		{
			// The buffers go while the renderer is still set; only then is the global cleared, so
			// it does not outlive the fixture's renderer.
			myWater.ReleaseBuffers();
			QR_Render::ourRenderer = nullptr;
		}

		// Needs the same size and the same bytes; a null buffer counts as not holding the mesh.
		// The cast relies on the buffer coming from the recording renderer.
		static bool BufferHolds(const QR_VertexBuffer* aBuffer, const QC_GrowingArray<TV3D_WaterVertex>& aVerts)
		{
			const auto* buffer = static_cast<const QR_RecordingVertexBuffer*>(aBuffer);
			return buffer && buffer->myData.size() == std::size_t(aVerts.Count()) * sizeof(TV3D_WaterVertex)
				&& std::memcmp(buffer->myData.data(), aVerts.GetData(), buffer->myData.size()) == 0;
		}
		// Here myData counts 16-bit indices, not bytes, hence the factor 2 in the comparison: 3
		// indices are 6 bytes. The buffer may be larger than the array; only its leading entries
		// are compared.
		static bool BufferHolds(const QR_IndexBuffer* aBuffer, const QC_GrowingArray<u16>& anIndices)
		{
			const auto* buffer = static_cast<const QR_RecordingIndexBuffer*>(aBuffer);
			return buffer && buffer->myData.size() >= std::size_t(anIndices.Count())
				&& std::memcmp(buffer->myData.data(), anIndices.GetData(), std::size_t(anIndices.Count()) * 2) == 0;
		}

		// Declared before myWater, so it is destroyed after it.
		FailingLockRender myRender;
		TV3D_Water myWater;
	};
}

// The editor's smallest file: one white triangle, no low-detail mesh, and
// the full mesh's buffers filled with it.
TEST_F(TV3D_WaterMeshTest, TheOneTriangleFileLoadsAndFillsTheFullMeshsBuffers)
{
	ASSERT_TRUE(myWater.LoadWaterMesh((locData + "triangle.watermesh").c_str()));
	ASSERT_EQ(myWater.myMeshVerts.Count(), 3);
	const TV3D_WaterVertex& second = myWater.myMeshVerts[1];
	EXPECT_EQ(second.myX, 12.0f);
	EXPECT_EQ(second.myY, 10.0f);
	EXPECT_EQ(second.myZ, 0.0f);
	EXPECT_EQ(second.myColor, 0xFFFFFFFFu);
	ASSERT_EQ(myWater.myMeshIndices.Count(), 3);
	EXPECT_EQ(myWater.myMeshIndices[2], 2);
	EXPECT_EQ(myWater.myLowMeshVerts.Count(), 0);
	EXPECT_EQ(myWater.myLowMeshIndices.Count(), 0);
	EXPECT_TRUE(BufferHolds(myWater.myVertexBuffer, myWater.myMeshVerts));
	EXPECT_TRUE(BufferHolds(myWater.myIndexBuffer, myWater.myMeshIndices));
	// An empty low-detail mesh gets no buffers at all, rather than empty ones.
	EXPECT_EQ(myWater.myLowVertexBuffer, nullptr);
	EXPECT_EQ(myWater.myLowIndexBuffer, nullptr);
	// Cleared only once a fill has gone through, so the load itself has filled the buffers.
	EXPECT_FALSE(myWater.myBuffersDirtyFlag);
}

// Children in any order, the colour channels' low 8 bits as A R G B, and
// the low-detail mesh white.
TEST_F(TV3D_WaterMeshTest, ColoursKeepTheirLowBitsAndTheLowDetailMeshIsWhite)
{
	ASSERT_TRUE(myWater.LoadWaterMesh((locData + "square_lowpoly.watermesh").c_str()));
	ASSERT_EQ(myWater.myMeshVerts.Count(), 4);
	// From the highest byte: alpha 40, red 10, green 20, blue 30.
	EXPECT_EQ(myWater.myMeshVerts[0].myColor, 0x280A141Eu);
	EXPECT_EQ(myWater.myMeshVerts[1].myColor, 0xFF2C0000u); // red 300 reads 44
	// Alpha 128 and green 44, the other two channels 0.
	EXPECT_EQ(myWater.myMeshVerts[2].myColor, 0x80002C00u);
	ASSERT_EQ(myWater.myMeshIndices.Count(), 6);
	EXPECT_EQ(myWater.myMeshIndices[5], 3);
	ASSERT_EQ(myWater.myLowMeshVerts.Count(), 3);
	EXPECT_EQ(myWater.myLowMeshVerts[2].myColor, 0xFFFFFFFFu);
	EXPECT_EQ(myWater.myLowMeshVerts[2].myZ, 8.0f);
	EXPECT_EQ(myWater.myLowMeshIndices.Count(), 3);
	EXPECT_TRUE(BufferHolds(myWater.myLowVertexBuffer, myWater.myLowMeshVerts));
	EXPECT_TRUE(BufferHolds(myWater.myLowIndexBuffer, myWater.myLowMeshIndices));
}

// An index keeps its low 16 bits: 70000 is vertex 4464 of a mesh that has
// it.
TEST_F(TV3D_WaterMeshTest, AnIndexKeepsItsLow16Bits)
{
	std::string positions;
	// 70000 - 65536 = 4464, so 4465 is the smallest vertex count that makes the cut index valid.
	// The load succeeding also shows that the range check sees the index after the cut.
	for (s32 i = 0; i < 4465; ++i)
		positions += std::to_string(i) + " 4 0\n";
	std::string colors;
	// One colour for each vertex, since a file short of colour values is refused.
	for (s32 i = 0; i < 4465; ++i)
		colors += "1 2 3 4\n";
	const std::string text = locFile("1", "<verts count=\"4465\">\n" + positions + "</verts>\n",
		"<colors>\n" + colors + "</colors>\n", "<tris count=\"1\">\n0 1 70000\n</tris>\n");
	ASSERT_TRUE(locLoad(myWater, text));
	EXPECT_EQ(myWater.myMeshIndices[2], 4464);
}

// Every refusal leaves no water at all, and the buffers of the mesh loaded
// before are gone.
TEST_F(TV3D_WaterMeshTest, ARefusedFileLeavesNoMeshAndNoBuffers)
{
	// Eleven values where three vertices need twelve.
	const std::string fewColors = "<colors>\n255 255 255 255 255 255 255 255 255 255 255\n</colors>\n";
	// Each text is meant to be wrong in one respect. The huge counts also probe the arithmetic:
	// 1431655765 * 3 is 4294967295, the largest unsigned 32-bit value, and 2147483647 * 3 does not
	// fit 32 bits. The text for 65537 vertices is padded with six blanks per vertex, room for
	// three one-digit numbers and their separators, so its length alone does not rule the count
	// out; 16-bit indices reach 65536 vertices.
	const struct
	{
		const char* myWhat;
		std::string myText;
	} cases[] = {
		{"version 2", locFile("2", locVerts, locColors, locTris)},
		{"version with a blank", locFile(" 1", locVerts, locColors, locTris)},
		{"version 1.0", locFile("1.0", locVerts, locColors, locTris)},
		{"version 01", locFile("01", locVerts, locColors, locTris)},
		{"no version", "<watermesh>\n" + locVerts + locColors + locTris + "</watermesh>\n"},
		{"another root", "<water version=\"1\">\n" + locVerts + locColors + locTris + "</water>\n"},
		{"no colors", locFile("1", locVerts, "", locTris)},
		{"no tris", locFile("1", locVerts, locColors, "")},
		{"one colour value short", locFile("1", locVerts, fewColors, locTris)},
		{"a vertex short", locFile("1", "<verts count=\"3\">\n0 10 0 12 10 0 0 10\n</verts>\n", locColors, locTris)},
		{"no vertices", locFile("1", "<verts count=\"0\">\n</verts>\n", "<colors>\n</colors>\n", locTris)},
		{"no triangles", locFile("1", locVerts, locColors, "<tris count=\"0\">\n</tris>\n")},
		{"an index past the vertices", locFile("1", locVerts, locColors, "<tris count=\"1\">\n0 1 3\n</tris>\n")},
		{"a negative index", locFile("1", locVerts, locColors, "<tris count=\"1\">\n0 1 -1\n</tris>\n")},
		{"a count the text cannot hold", locFile("1", "<verts count=\"2147483647\">\n0 10 0\n</verts>\n", locColors, locTris)},
		{"a triangle count the text cannot hold", locFile("1", locVerts, locColors, "<tris count=\"1431655765\">\n0 1 2\n</tris>\n")},
		{"more vertices than 16-bit indices reach", locFile("1", "<verts count=\"65537\">\n" + std::string(65537 * 6 + 8, ' ') + "</verts>\n", locColors, locTris)},
		{"the last number against the closing tag", locFile("1", locVerts, locColors, "<tris count=\"1\">\n0 1 2</tris>\n")},
		{"no XML", "watermesh 1"},
	};
	for (const auto& refused : cases)
	{
		// A good file with both meshes is loaded before each refusal, so the empty arrays and null
		// buffers checked below show that the refusal cleared them, not that they were never
		// filled.
		ASSERT_TRUE(myWater.LoadWaterMesh((locData + "square_lowpoly.watermesh").c_str()));
		ASSERT_NE(myWater.myLowVertexBuffer, nullptr);
		EXPECT_FALSE(locLoad(myWater, refused.myText)) << refused.myWhat;
		// Counts are not negative, so a sum of 0 means all four arrays are empty.
		EXPECT_EQ(myWater.myMeshVerts.Count() + myWater.myMeshIndices.Count() + myWater.myLowMeshVerts.Count()
				+ myWater.myLowMeshIndices.Count(),
			0)
			<< refused.myWhat;
		EXPECT_TRUE(myWater.myVertexBuffer == nullptr && myWater.myIndexBuffer == nullptr
			&& myWater.myLowVertexBuffer == nullptr && myWater.myLowIndexBuffer == nullptr)
			<< refused.myWhat;
	}
	EXPECT_FALSE(myWater.LoadWaterMesh((locData + "missing.watermesh").c_str()));
}

// A low-detail mesh that does not read leaves only that mesh empty.
TEST_F(TV3D_WaterMeshTest, AnUnreadableLowDetailMeshLeavesItEmptyAndTheFileLoads)
{
	const std::string lowVerts = "<lowverts count=\"3\">\n0 4 0 8 4 0 0 4 8\n</lowverts>\n";
	// In order: vertices without triangles, triangles without vertices, an index past the three
	// vertices, two triangles announced but one given, and a vertex count of 0.
	const std::string lows[] = {
		lowVerts,
		"<lowtris count=\"1\">\n0 1 2\n</lowtris>\n",
		lowVerts + "<lowtris count=\"1\">\n0 1 3\n</lowtris>\n",
		lowVerts + "<lowtris count=\"2\">\n0 1 2\n</lowtris>\n",
		"<lowverts count=\"0\">\n</lowverts>\n<lowtris count=\"1\">\n0 1 2\n</lowtris>\n",
	};
	for (const std::string& low : lows)
	{
		// The full mesh is valid in each round, so only the low-detail part can make a difference.
		// The same water is reused, each load replacing the one before.
		ASSERT_TRUE(locLoad(myWater, locFile("1", locVerts, locColors, locTris, low))) << low;
		EXPECT_EQ(myWater.myMeshVerts.Count(), 3) << low;
		EXPECT_EQ(myWater.myLowMeshVerts.Count() + myWater.myLowMeshIndices.Count(), 0) << low;
		EXPECT_EQ(myWater.myLowVertexBuffer, nullptr) << low;
	}
}

// A device loss marks the buffers for the next fill, which copies the kept
// arrays again; a lock that fails leaves them marked for the next try.
TEST_F(TV3D_WaterMeshTest, ALostBufferIsRefilledFromTheArraysAndAFailedLockTriesAgain)
{
	ASSERT_TRUE(myWater.LoadWaterMesh((locData + "square_lowpoly.watermesh").c_str()));
	auto* vertices = static_cast<QR_RecordingVertexBuffer*>(myWater.myVertexBuffer);
	// Zeroing the recorded bytes stands for the lost contents: the comparison at the end can then
	// pass only if the vertices were copied again.
	vertices->myData.assign(vertices->myData.size(), 0);
	ASSERT_NE(vertices->myFillFunction, nullptr);
	// Called with the user value stored in the buffer, as the renderer would after a loss. It only
	// marks the buffers; the copying waits for FillBuffers.
	EXPECT_TRUE(vertices->myFillFunction(vertices->myUserValue));
	EXPECT_TRUE(myWater.myBuffersDirtyFlag);

	// Armed for one lock: the first FillBuffers meets the failure and must keep the mark, the
	// second finds the lock working and clears it.
	myRender.myFailNextIndexLockFlag = true;
	myWater.FillBuffers();
	EXPECT_TRUE(myWater.myBuffersDirtyFlag);
	myWater.FillBuffers();
	EXPECT_FALSE(myWater.myBuffersDirtyFlag);
	EXPECT_TRUE(BufferHolds(myWater.myVertexBuffer, myWater.myMeshVerts));
	// The low-detail index buffer is checked too, so the second try must have completed that mesh
	// as well.
	EXPECT_TRUE(BufferHolds(myWater.myLowIndexBuffer, myWater.myLowMeshIndices));
	// The arrays are the source of each refill, so neither the loss nor the failed lock may change
	// them.
	EXPECT_EQ(myWater.myMeshVerts.Count(), 4);
}
