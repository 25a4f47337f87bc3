// The generated shaders' mesh operations on the recording renderer: prepared
// meshes grouped into shared buffers, drawn, their positions read back from
// the packed copies, constants uploaded per draw, buffers released and
// recreated around a device reset; the normal-map vertex layouts.
#include "LogCapture.h"
#include "QC_Memory.h"
#include "QR_D3DVS_Normalmap.h"
#include "QR_DrawObjectRecord.h"
#include "QR_Light.h"
#include "QR_MeshPacking.h"
#include "QR_MeshTestSupport.h"
#include "QR_RecordingCompiledData.h"
#include "QR_View.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
	// The normal-mesh shader with a recording back end: binding a variant
	// and activating an entry are logged.
	class QR_MeshDrawingNormalMesh : public QR_D3DVS_NormalMesh
	{
	public:
		explicit QR_MeshDrawingNormalMesh(QR_RecordingLog* aLog) : myLog(aLog) {}

		QR_D3DVS_CompiledVertexShaderData* CreateCompiledData() override
		{
			return new QR_RecordingCompiledData(myCompileFailFlag);
		}
		bool SetDeviceShader(s32 aVariant) override
		{
			myLog->Add("SetDeviceShader %d", aVariant);
			return myBindResultFlag;
		}
		bool Activate(QR_VertexShaderEntry* anEntry) override
		{
			myLog->Add("Activate NORMAL_MESH");
			myCurrentEntry = anEntry;
			return anEntry != nullptr;
		}

		QR_RecordingLog* myLog;
		bool myBindResultFlag = true;
		bool myCompileFailFlag = false;
	};

	class QR_MeshDrawingNormalmapData : public QR_D3DVS_NM_CompiledVertexShader
	{
	public:
		bool CreateVertexShader(s32 /*aVariant*/) override { return true; }
		void Unload() override {}
		bool CreateVariants() override
		{
			for (s32 variant = -2; variant < NM_VARIANT_COUNT; ++variant)
				if (QR_ShaderRegisterBases* bases = GetVariant(variant))
					*bases = ComputeRegisterBases(variant);
			return true;
		}
	};

	class QR_MeshDrawingNormalmap : public QR_D3DVS_Normalmap
	{
	public:
		explicit QR_MeshDrawingNormalmap(QR_RecordingLog* aLog) : myLog(aLog) {}

		QR_D3DVS_CompiledVertexShaderData* CreateCompiledData() override { return new QR_MeshDrawingNormalmapData; }
		bool SetDeviceShader(s32 aVariant) override
		{
			myLog->Add("SetDeviceShader NORMAL_MAP %d", aVariant);
			return true;
		}
		bool Activate(QR_VertexShaderEntry* anEntry) override
		{
			myCurrentEntry = anEntry;
			return anEntry != nullptr;
		}

		QR_RecordingLog* myLog;
	};

	class QR_D3DVS_MeshBuffers : public QR_MeshFixture
	{
	protected:
		void TearDown() override
		{
			QR_VertexShaderSettings::ourSettings = QR_VertexShaderSettings();
			QR_MeshFixture::TearDown();
		}

		// A prepared mesh of the normal-mesh shader: a fan of triangles over
		// the positions, packed in aMode.
		QR_Mesh* MakePreparedMesh(const char* aName, const std::vector<QR_MeshTestPosition>& somePositions, u32 aMode,
			f32 aRadius = 1.0f, QR_D3DVS_NormalMesh* aShader = nullptr,
			u32 aFormat = QR_VERTEXFLAG_XYZ | QR_VERTEXFLAG_NORMAL | QR_VERTEXFLAG_UV1)
		{
			QR_D3DVS_NormalMesh& shader = aShader ? *aShader : myNormalMesh;
			std::vector<u16> indices;
			for (size_t v = 2; v < somePositions.size(); ++v)
				indices.insert(indices.end(), {0, u16(v - 1), u16(v)});
			QR_Mesh* mesh = MakeMesh(aName, somePositions, indices, aFormat);
			if (!mesh)
				return nullptr;
			mesh->myVertexShader->Release();
			shader.AddRef();
			mesh->myVertexShader = &shader;
			mesh->myKey.myCompressionMode = aMode;
			mesh->myRadius = aRadius;
			EXPECT_TRUE(QR_Mesh::Prepare(mesh)) << aName;
			return mesh;
		}

		// Positions of aCount vertices along x.
		static std::vector<QR_MeshTestPosition> Row(s32 aCount)
		{
			std::vector<QR_MeshTestPosition> positions(size_t(aCount), QR_MeshTestPosition{0.0f, 0.0f, 0.0f});
			for (s32 v = 0; v < aCount; ++v)
				positions[size_t(v)][0] = f32(v % 100) * 0.01f;
			return positions;
		}

		std::vector<std::string> LinesFrom(size_t aFirst) const
		{
			return std::vector<std::string>(myRender.myLog.myLines.begin() + std::ptrdiff_t(aFirst), myRender.myLog.myLines.end());
		}

		QR_MeshDrawingNormalMesh myNormalMesh{&myRender.myLog};
		QR_MeshDrawingNormalmap myNormalmap{&myRender.myLog};
	};

	const std::vector<QR_MeshTestPosition> ourTriangle = {{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}};
	const u32 theMeshBuffersColouredFormat = QR_VERTEXFLAG_XYZ | QR_VERTEXFLAG_NORMAL | QR_VERTEXFLAG_COLOR | QR_VERTEXFLAG_UV1;

	// A model reader that reads ourTriangle back (the rest of each vertex
	// zero).
	bool PrivReadTriangleBack(QR_Mesh* aMesh, const char* /*aFileName*/, u32 /*aVersion*/, u32 /*aFilePosition*/)
	{
		aMesh->myVertexData = new u8[size_t(aMesh->myVertexCount) * aMesh->myVertexSize]();
		for (size_t v = 0; v < ourTriangle.size() && v < aMesh->myVertexCount; ++v)
			std::memcpy(aMesh->myVertexData + v * aMesh->myVertexSize, ourTriangle[v].data(), 12);
		return true;
	}
}

TEST_F(QR_D3DVS_MeshBuffers, PreparedMeshesShareAGroupAndDrawFromIt)
{
	QR_Mesh* first = MakePreparedMesh("first", ourTriangle, 1);
	QR_Mesh* second = MakePreparedMesh("second", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, 1);
	ASSERT_TRUE(first && second);
	ASSERT_NE(first->myCompiledEntry, nullptr);
	EXPECT_EQ(first->myCompiledEntry, second->myCompiledEntry);
	ASSERT_EQ(myNormalMesh.GetGroups().size(), 1u);
	EXPECT_EQ(second->myBufferGroup, first->myBufferGroup);
	EXPECT_EQ(second->myBaseVertex, 3u);
	EXPECT_EQ(second->myFirstIndex, 3u);

	const size_t mark = myRender.myLog.myLines.size();
	ASSERT_TRUE(myNormalMesh.Activate(second->myCompiledEntry));
	ASSERT_TRUE(myNormalMesh.SetConstants(nullptr));
	ASSERT_TRUE(myNormalMesh.DrawMesh(second, 0.0f, 0));
	ASSERT_TRUE(myNormalMesh.DrawMesh(first, 0.0f, 0));
	const std::vector<std::string> expected = {
		"Activate NORMAL_MESH",
		"SetDeviceShader 0",
		"Setup ib1",
		"LockIndexBuffer ib1 0 9",
		"UnlockIndexBuffer ib1",
		"Setup vb1",
		"LockVertexBuffer vb1 0 7 0",
		"UnlockVertexBuffer vb1",
		"DrawIndexedVertexBufferRange vb1 ib1 type=0 first=3 vertices=4 firstindex=3 primitives=2",
		"DrawIndexedVertexBufferRange vb1 ib1 type=0 first=0 vertices=3 firstindex=0 primitives=1",
	};
	EXPECT_EQ(LinesFrom(mark), expected);

	// The group's indices are the meshes' own plus their first vertex; the
	// vertices are packed 32 bytes each (x = 1.0 stored as 1200 for a small
	// mesh).
	auto* indices = static_cast<QR_RecordingIndexBuffer*>(first->myBufferGroup->myIndexBuffer);
	EXPECT_EQ(indices->myData, (std::vector<u16>{0, 1, 2, 3, 4, 5, 3, 5, 6}));
	auto* vertices = static_cast<QR_RecordingVertexBuffer*>(first->myBufferGroup->myVertexBuffer);
	EXPECT_EQ(vertices->myStride, 32);
	ASSERT_EQ(vertices->myData.size(), 7u * 32u);
	s16 x = 0;
	std::memcpy(&x, vertices->myData.data() + 4 * 32, 2);
	EXPECT_EQ(x, 1200);
	QR_Mesh::Release(first);
	QR_Mesh::Release(second);
}

TEST_F(QR_D3DVS_MeshBuffers, PackedPositionsReadBackThroughTheShader)
{
	// Positions come back from the packed copy the first draw leaves with
	// the mesh (its own vertex data are freed then).
	struct
	{
		u32 myMode;
		f32 myRadius;
		f32 myTolerance;
	} cases[] = {
		{1, 1.0f, 1.0f / 1200.0f}, // fine scale
		{1, 100.0f, 1.0f / 200.0f},
		{1, 500.0f, 0.0f}, // beyond the packing limit: floats
		{2, 100.0f, 0.0f},
	};
	const std::vector<QR_MeshTestPosition> positions = {{1.0f, -2.5f, 0.3337f}, {12.34f, 0.0049f, -7.777f}, {-0.5f, 3.0f, 9.99f}};
	s32 n = 0;
	for (const auto& c : cases)
	{
		SCOPED_TRACE(testing::Message() << "mode " << c.myMode << " radius " << c.myRadius);
		const std::string name = "readback" + std::to_string(n++);
		QR_Mesh* mesh = MakePreparedMesh(name.c_str(), positions, c.myMode, c.myRadius);
		ASSERT_NE(mesh, nullptr);
		ASSERT_TRUE(myNormalMesh.DrawMesh(mesh, 0.0f, 0));
		EXPECT_EQ(mesh->myVertexData, nullptr);
		ASSERT_NE(mesh->myDeviceVertexData, nullptr);
		for (size_t v = 0; v < positions.size(); ++v)
		{
			f32 position[3];
			myNormalMesh.GetVertexPosition(mesh, s32(v), position);
			for (s32 i = 0; i < 3; ++i)
				EXPECT_NEAR(position[i], positions[v][size_t(i)], c.myTolerance * 0.5f + 1e-6f) << v << " " << i;
		}
		QR_Mesh::Release(mesh);
	}
}

TEST_F(QR_D3DVS_MeshBuffers, GroupsSplitAtTheByteAndVertexLimits)
{
	// Mode 1, 32 bytes a vertex: the limit of 1,048,000 bytes is 32,750
	// vertices, and a group stays below it. Mode 0 with positions only, 12
	// bytes a vertex: the bytes stay far below the limit, but a group's
	// 16-bit indices address no more than 65,535 vertices.
	const u32 positionsOnly = QR_VERTEXFLAG_XYZ;
	const u32 standard = QR_VERTEXFLAG_XYZ | QR_VERTEXFLAG_NORMAL | QR_VERTEXFLAG_UV1;
	struct
	{
		s32 myFirstCount;
		s32 mySecondCount;
		u32 myMode;
		u32 myFormat;
		bool mySharedFlag;
	} cases[] = {
		{20000, 12749, 1, standard, true}, // 1,047,968 bytes
		{20000, 12750, 1, standard, false}, // 1,048,000 bytes would be reached
		{40000, 10, 1, standard, false}, // over the limit alone: a group of its own
		{40000, 25535, 0, positionsOnly, true},
		{40000, 25536, 0, positionsOnly, false},
	};
	s32 n = 0;
	for (const auto& c : cases)
	{
		SCOPED_TRACE(testing::Message() << c.myFirstCount << " + " << c.mySecondCount << " mode " << c.myMode);
		const std::string a = "split" + std::to_string(n++);
		const std::string b = "split" + std::to_string(n++);
		QR_Mesh* first = MakePreparedMesh(a.c_str(), Row(c.myFirstCount), c.myMode, 1.0f, nullptr, c.myFormat);
		QR_Mesh* second = MakePreparedMesh(b.c_str(), Row(c.mySecondCount), c.myMode, 1.0f, nullptr, c.myFormat);
		ASSERT_TRUE(first && second);
		EXPECT_EQ(first->myBufferGroup == second->myBufferGroup, c.mySharedFlag);
		EXPECT_TRUE(myNormalMesh.DrawMesh(first, 0.0f, 0));
		EXPECT_TRUE(myNormalMesh.DrawMesh(second, 0.0f, 0));
		EXPECT_EQ(first->myBufferGroup->myVertexBuffer->myStride, c.myMode == 1 ? 32 : 12);
		QR_Mesh::Release(first);
		QR_Mesh::Release(second);
	}
}

TEST_F(QR_D3DVS_MeshBuffers, OtherEntriesAndTooManyVerticesGetNoSharedGroup)
{
	QR_Mesh* compact = MakePreparedMesh("compact", ourTriangle, 1);
	QR_Mesh* wide = MakePreparedMesh("wide", ourTriangle, 2);
	ASSERT_TRUE(compact && wide);
	EXPECT_NE(compact->myCompiledEntry, wide->myCompiledEntry);
	EXPECT_NE(compact->myBufferGroup, wide->myBufferGroup);
	// A later mesh takes the first group that fits, past the other entry's.
	QR_Mesh* compactToo = MakePreparedMesh("compact_too", ourTriangle, 1);
	ASSERT_NE(compactToo, nullptr);
	EXPECT_EQ(compactToo->myBufferGroup, compact->myBufferGroup);
	EXPECT_EQ(myNormalMesh.GetGroups().size(), 2u);
	QR_Mesh::Release(compactToo);

	// Meshes whose program failed to compile have no entry; one stride must
	// still serve a group, so their formats keep them apart.
	myNormalMesh.myCompileFailFlag = true;
	QR_Mesh* plain = MakePreparedMesh("plain", ourTriangle, 0);
	QR_Mesh* coloured = MakeMesh("coloured", ourTriangle, {0, 1, 2},
		QR_VERTEXFLAG_XYZ | QR_VERTEXFLAG_NORMAL | QR_VERTEXFLAG_COLOR | QR_VERTEXFLAG_UV1);
	ASSERT_TRUE(plain && coloured);
	coloured->myVertexShader->Release();
	myNormalMesh.AddRef();
	coloured->myVertexShader = &myNormalMesh;
	ASSERT_TRUE(QR_Mesh::Prepare(coloured));
	EXPECT_EQ(plain->myCompiledEntry, nullptr);
	EXPECT_EQ(coloured->myCompiledEntry, nullptr);
	EXPECT_NE(plain->myBufferGroup, coloured->myBufferGroup);
	QR_Mesh::Release(plain);
	QR_Mesh::Release(coloured);

	// 16-bit indices address 65,535 vertices: a larger mesh is refused, one
	// of 65,535 is taken.
	QR_Mesh* huge = MakeMesh("huge", Row(65536), {0, 1, 2});
	ASSERT_NE(huge, nullptr);
	{
		LogCapture log;
		EXPECT_FALSE(myNormalMesh.AddMesh(huge));
		EXPECT_TRUE(log.Contains("Mesh huge has 65536 vertices")) << log.Joined();
	}
	EXPECT_EQ(huge->myBufferGroup, nullptr);
	QR_Mesh::Release(huge);
	QR_Mesh* largest = MakeMesh("largest", Row(65535), {0, 1, 2});
	ASSERT_NE(largest, nullptr);
	EXPECT_TRUE(myNormalMesh.AddMesh(largest));
	EXPECT_NE(largest->myBufferGroup, nullptr);
	QR_Mesh::Release(largest);
	QR_Mesh::Release(compact);
	QR_Mesh::Release(wide);
}

TEST_F(QR_D3DVS_MeshBuffers, SetConstantsUploadsFromC1ThenFromC7)
{
	QR_Mesh* mesh = MakePreparedMesh("constants", ourTriangle, 1);
	ASSERT_NE(mesh, nullptr);
	myNormalMesh.myConstantInputs.myFogStart = 10.0f;
	myNormalMesh.myConstantInputs.myFogEnd = 20.0f;

	// Without a current entry nothing is sent.
	EXPECT_FALSE(myNormalMesh.SetConstants(nullptr));
	EXPECT_TRUE(myRender.myConstantUploads.empty());

	ASSERT_TRUE(myNormalMesh.Activate(mesh->myCompiledEntry));
	ASSERT_TRUE(myNormalMesh.SetConstants(nullptr));
	ASSERT_TRUE(myNormalMesh.SetConstants(nullptr));
	ASSERT_EQ(myRender.myConstantUploads.size(), 2u);
	EXPECT_EQ(myRender.myConstantUploads[0].myFirstRegister, 1);
	EXPECT_EQ(myRender.myConstantUploads[1].myFirstRegister, 7);
	// c1 holds the position and texture scales and the fog line.
	const std::vector<f32>& c1 = myRender.myConstantUploads[0].myValues;
	EXPECT_FLOAT_EQ(c1[0], 1.0f / 200.0f);
	EXPECT_FLOAT_EQ(c1[1], 1.0f / 1024.0f);

	// A variant that cannot be bound sends nothing, and what was built is
	// forgotten: the next upload starts at c1 again.
	myNormalMesh.myBindResultFlag = false;
	EXPECT_FALSE(myNormalMesh.SetConstants(nullptr));
	EXPECT_EQ(myRender.myConstantUploads.size(), 2u);
	myNormalMesh.myBindResultFlag = true;
	ASSERT_TRUE(myNormalMesh.SetConstants(nullptr));
	EXPECT_EQ(myRender.myConstantUploads.back().myFirstRegister, 1);

	// A device reset forgets the current entry and the cached constants.
	myNormalMesh.Unload();
	ASSERT_TRUE(myNormalMesh.Reload());
	EXPECT_FALSE(myNormalMesh.SetConstants(nullptr));
	ASSERT_TRUE(myNormalMesh.Activate(mesh->myCompiledEntry));
	ASSERT_TRUE(myNormalMesh.SetConstants(nullptr));
	EXPECT_EQ(myRender.myConstantUploads.back().myFirstRegister, 1);
	QR_Mesh::Release(mesh);
}

TEST_F(QR_D3DVS_MeshBuffers, ObjectRecordLightsTheMeshWithItsLightSet)
{
	// A lit mesh (diffuse mode 1) drawn with the light set a view gathered.
	QR_Mesh* mesh = MakeMesh("litobject", ourTriangle, {0, 1, 2});
	ASSERT_NE(mesh, nullptr);
	mesh->myVertexShader->Release();
	myNormalMesh.AddRef();
	mesh->myVertexShader = &myNormalMesh;
	mesh->myKey.myCompressionMode = 1;
	mesh->myKey.myDiffuseMode = 1;
	ASSERT_TRUE(QR_Mesh::Prepare(mesh));
	ASSERT_TRUE(myNormalMesh.Activate(mesh->myCompiledEntry));
	const QR_ShaderRegisterBases* bases = mesh->myCompiledEntry->myData->GetVariant(5);
	ASSERT_NE(bases, nullptr);

	QR_Light lights[2];
	const f32 positions[2][3] = {{1.0f, 2.0f, 3.0f}, {-2.0f, 0.0f, 1.0f}};
	const f32 ranges[2] = {10.0f, 20.0f};
	const f32 colors[2][3] = {{1.0f, 0.5f, 0.25f}, {0.2f, 0.4f, 0.6f}};
	QR_LightSet set;
	set.myAmbientColor = 0x336699;
	set.myLightCount = 2;
	set.myVariant = 5;
	for (s32 l = 0; l < 2; ++l)
	{
		lights[l].myType = QR_LIGHT_POINT;
		lights[l].myRange = ranges[l];
		for (s32 c = 0; c < 3; ++c)
		{
			lights[l].myPosition[c] = positions[l][c];
			// The set's colour is what the view chose, not the light's own.
			lights[l].myColor[c] = 9.0f;
			set.myLightColors[l][c] = colors[l][c];
		}
		set.myLights[l] = &lights[l];
	}
	// The eye 5 units behind the origin: eye space is world + (0, 0, 5).
	myNormalMesh.myConstantInputs.myViewMatrix[14] = 5.0f;
	QR_DrawObjectRecord lit;
	lit.myLightSet = &set;
	const QR_DrawObjectRecord unlit;

	struct Case
	{
		const char* myWhat;
		const QR_DrawObjectRecord* myObject;
		s32 myVariant;
	} cases[] = {
		{"two point lights", &lit, 5},
		{"no light set", &unlit, 0},
		{"two point lights again", &lit, 5},
		{"no record after them is unlit", nullptr, 0},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myWhat);
		myRender.myConstantUploads.clear();
		ASSERT_TRUE(myNormalMesh.SetConstants(c.myObject));
		EXPECT_EQ(myRender.myLog.myLines.back(), "SetDeviceShader " + std::to_string(c.myVariant));
		if (c.myVariant != 5)
			continue;
		ASSERT_EQ(myRender.myConstantUploads.size(), 1u);
		const QR_RecordingRender::ConstantUpload& upload = myRender.myConstantUploads[0];
		auto reg = [&](s32 aRegister) {
			const size_t at = size_t(4 * (aRegister - upload.myFirstRegister));
			EXPECT_LE(at + 4, upload.myValues.size());
			return std::vector<f32>(upload.myValues.begin() + std::ptrdiff_t(at),
				upload.myValues.begin() + std::ptrdiff_t(std::min(at + 4, upload.myValues.size())));
		};
		const s32 base = bases->myLightBase;
		const std::vector<f32> ambient = reg(base);
		ASSERT_EQ(ambient.size(), 4u);
		EXPECT_FLOAT_EQ(ambient[0], 0x33 / 255.0f);
		EXPECT_FLOAT_EQ(ambient[1], 0x66 / 255.0f);
		EXPECT_FLOAT_EQ(ambient[2], 0x99 / 255.0f);
		for (s32 l = 0; l < 2; ++l)
		{
			SCOPED_TRACE(l);
			const std::vector<f32> position = reg(base + 1 + 2 * l);
			const std::vector<f32> color = reg(base + 2 + 2 * l);
			ASSERT_EQ(position.size(), 4u);
			ASSERT_EQ(color.size(), 4u);
			EXPECT_FLOAT_EQ(position[0], positions[l][0]);
			EXPECT_FLOAT_EQ(position[1], positions[l][1]);
			EXPECT_FLOAT_EQ(position[2], positions[l][2] + 5.0f);
			EXPECT_FLOAT_EQ(position[3], 1.0f / ranges[l]);
			for (s32 k = 0; k < 3; ++k)
				EXPECT_FLOAT_EQ(color[size_t(k)], colors[l][k]);
		}
	}
	QR_Mesh::Release(mesh);
}

TEST_F(QR_D3DVS_MeshBuffers, UnloadReleasesTheGroupBuffersAndReloadRefillsThem)
{
	QR_Mesh* mesh = MakePreparedMesh("reset", ourTriangle, 2);
	ASSERT_NE(mesh, nullptr);
	ASSERT_TRUE(myNormalMesh.DrawMesh(mesh, 0.0f, 0));
	QR_MeshBufferGroup* group = mesh->myBufferGroup;
	const std::vector<u8> packed = static_cast<QR_RecordingVertexBuffer*>(group->myVertexBuffer)->myData;
	const std::vector<u16> indices = static_cast<QR_RecordingIndexBuffer*>(group->myIndexBuffer)->myData;

	myNormalMesh.Unload();
	EXPECT_EQ(myRender.myVertexBuffers, nullptr);
	EXPECT_EQ(myRender.myIndexBuffers, nullptr);
	EXPECT_EQ(group->myVertexBuffer, nullptr);
	EXPECT_EQ(group->myIndexBuffer, nullptr);
	EXPECT_EQ(mesh->myBufferGroup, group);

	// The vertex data went with the first fill: the refill comes from the
	// packed copy and is the same.
	ASSERT_EQ(mesh->myVertexData, nullptr);
	ASSERT_TRUE(myNormalMesh.Reload());
	ASSERT_NE(group->myVertexBuffer, nullptr);
	EXPECT_EQ(static_cast<QR_RecordingVertexBuffer*>(group->myVertexBuffer)->myData, packed);
	EXPECT_EQ(static_cast<QR_RecordingIndexBuffer*>(group->myIndexBuffer)->myData, indices);

	// The renderer refills a lost buffer through the fill callbacks.
	QR_VertexBuffer* buffer = group->myVertexBuffer;
	auto& bytes = static_cast<QR_RecordingVertexBuffer*>(buffer)->myData;
	std::fill(bytes.begin(), bytes.end(), u8(0));
	ASSERT_TRUE(buffer->myFillFunction(buffer->myUserValue));
	EXPECT_EQ(bytes, packed);
	QR_Mesh::Release(mesh);
}

TEST_F(QR_D3DVS_MeshBuffers, WithoutPackedCopiesAMeshKeepsItsVerticesAndDrawsOutsideAGroup)
{
	ASSERT_TRUE(myRender.ReserveDynamicIndexBuffer(QR_RecordingRender::DYNAMIC_INDEX_COUNT));
	ASSERT_TRUE(myRender.ReserveDynamicVertexBuffer(QR_RecordingRender::DYNAMIC_VERTEX_BYTES));
	QR_VertexShaderSettings::ourSettings.myKeepPackedCopiesFlag = false;
	QR_Mesh* mesh = MakePreparedMesh("dynamic", ourTriangle, 1);
	ASSERT_NE(mesh, nullptr);
	ASSERT_TRUE(myNormalMesh.DrawMesh(mesh, 0.0f, 0));
	EXPECT_NE(mesh->myVertexData, nullptr);
	EXPECT_EQ(mesh->myDeviceVertexData, nullptr);

	// Out of its group, the mesh's own vertices go through the dynamic
	// buffers.
	QR_MeshBufferGroup::RemoveMesh(mesh->myBufferGroup, mesh);
	const size_t mark = myRender.myLog.myLines.size();
	ASSERT_TRUE(myNormalMesh.DrawMesh(mesh, 0.0f, 0));
	const std::vector<std::string> expected = {
		"LockDynamicBuffers dynvb dynib 3 3 stride=32",
		"DrawIndexedVertexBuffer dynvb dynib type=0 vertices=3 primitives=1",
	};
	EXPECT_EQ(LinesFrom(mark), expected);
	QR_Mesh::Release(mesh);
}

TEST_F(QR_D3DVS_MeshBuffers, MeshMemoryIsExactOverPackingResetReadBackAndDestruction)
{
	// The counter stops at 0: an offset keeps a count that ends too low
	// visible.
	const s64 offset = 1 << 20;
	QR_Mesh::AddMeshMemory(offset);
	const s64 base = QR_Mesh::GetMeshMemory();
	QR_Mesh::ourReadBackFunction = &PrivReadTriangleBack;
	const u32 standard = QR_VERTEXFLAG_XYZ | QR_VERTEXFLAG_NORMAL | QR_VERTEXFLAG_UV1;
	struct
	{
		u32 myMode;
		u32 myFormat;
		s64 myPackedVertexSize;
		bool myReadBackFlag;
	} cases[] = {
		{1, theMeshBuffersColouredFormat, 32, false}, // 36 bytes packed into 32
		{2, standard, 48, false}, // 32 bytes packed into 48
		{2, standard, 48, true},
	};
	s32 n = 0;
	for (const auto& c : cases)
	{
		SCOPED_TRACE(testing::Message() << "mode " << c.myMode << " read back " << c.myReadBackFlag);
		const std::string name = "memory" + std::to_string(n++);
		QR_Mesh* mesh = MakePreparedMesh(name.c_str(), ourTriangle, c.myMode, 1.0f, nullptr, c.myFormat);
		ASSERT_NE(mesh, nullptr);
		// What the mesh's creator counts.
		const s64 indexBytes = s64(mesh->myIndexCount) * 2;
		const s64 vertexBytes = s64(mesh->myVertexCount) * mesh->myVertexSize;
		QR_Mesh::AddMeshMemory(vertexBytes + indexBytes);

		ASSERT_TRUE(myNormalMesh.DrawMesh(mesh, 0.0f, 0));
		ASSERT_EQ(mesh->myVertexData, nullptr);
		const s64 packed = base + 3 * c.myPackedVertexSize + indexBytes;
		EXPECT_EQ(QR_Mesh::GetMeshMemory(), packed);

		// A device reset fills the buffers again from the packed copy.
		myNormalMesh.Unload();
		QR_Mesh::ReleaseAll();
		ASSERT_TRUE(QR_Mesh::ReloadAll());
		ASSERT_TRUE(myNormalMesh.Reload());
		EXPECT_NE(mesh->myDeviceVertexData, nullptr);
		EXPECT_EQ(QR_Mesh::GetMeshMemory(), packed);

		if (c.myReadBackFlag)
		{
			QC_CopyCString(&mesh->mySourceFile, "models/memory.qrb");
			ASSERT_NE(QR_Mesh::GetVertexData(mesh), nullptr);
			EXPECT_EQ(QR_Mesh::GetMeshMemory(), base + vertexBytes + indexBytes);
		}
		QR_Mesh::Release(mesh);
		EXPECT_EQ(QR_Mesh::GetMeshMemory(), base);
	}
	QR_Mesh::ourReadBackFunction = nullptr;
	QR_Mesh::AddMeshMemory(-offset);
}

TEST_F(QR_D3DVS_MeshBuffers, PackedCopyOfAnotherLayoutIsPackedAgainOrRefused)
{
	// Wind keeps the colour in the compact layout (36 bytes); a device of
	// vertex-shader model 1 clears wind at the next preparation and wants 32.
	// The old copy must not fill the new buffer: read back from the model
	// file the mesh is packed again, without one it is refused.
	QR_Mesh::ourReadBackFunction = &PrivReadTriangleBack;
	for (const bool sourceFlag : {true, false})
	{
		SCOPED_TRACE(testing::Message() << "model file " << sourceFlag);
		myRender.myVertexShaderVersion = 0x200;
		QR_Mesh* mesh = MakeMesh(sourceFlag ? "windy_file" : "windy_built", ourTriangle, {0, 1, 2}, theMeshBuffersColouredFormat);
		ASSERT_NE(mesh, nullptr);
		mesh->myVertexShader->Release();
		myNormalMesh.AddRef();
		mesh->myVertexShader = &myNormalMesh;
		mesh->myKey.myCompressionMode = 1;
		mesh->myKey.myFlags |= QR_VSKEY_WIND;
		if (sourceFlag)
			QC_CopyCString(&mesh->mySourceFile, "models/windy.qrb");
		ASSERT_TRUE(QR_Mesh::Prepare(mesh));
		ASSERT_TRUE(myNormalMesh.DrawMesh(mesh, 0.0f, 0));
		EXPECT_EQ(mesh->myBufferGroup->myVertexBuffer->myStride, 36);
		ASSERT_NE(mesh->myDeviceVertexData, nullptr);

		myNormalMesh.Unload();
		QR_Mesh::ReleaseAll();
		myRender.myVertexShaderVersion = 0x100;
		LogCapture log;
		EXPECT_EQ(QR_Mesh::Prepare(mesh), sourceFlag);
		EXPECT_EQ(mesh->myKey.myFlags & QR_VSKEY_WIND, 0u);
		if (sourceFlag)
		{
			ASSERT_TRUE(myNormalMesh.DrawMesh(mesh, 0.0f, 0));
			const auto* buffer = static_cast<QR_RecordingVertexBuffer*>(mesh->myBufferGroup->myVertexBuffer);
			ASSERT_EQ(buffer->myStride, 32);
			ASSERT_EQ(buffer->myData.size(), 3u * 32u);
			for (size_t v = 0; v < ourTriangle.size(); ++v)
			{
				f32 position[3];
				QR_GetPackedVertexPosition(mesh->myKey, buffer->myData.data(), 32, s32(v), position);
				for (s32 i = 0; i < 3; ++i)
					EXPECT_NEAR(position[i], ourTriangle[v][size_t(i)], 1e-3f) << v << " " << i;
			}
		}
		else
		{
			EXPECT_TRUE(log.Contains("Mesh windy_built: its packed vertices no longer fit its key")) << log.Joined();
			EXPECT_EQ(mesh->myBufferGroup, nullptr);
		}
		QR_Mesh::Release(mesh);
	}
	myRender.myVertexShaderVersion = 0x200;
	QR_Mesh::ourReadBackFunction = nullptr;
}

TEST_F(QR_D3DVS_MeshBuffers, NormalmapMeshesDrawWideAndUploadPerPass)
{
	QR_Mesh* mesh = MakePreparedMesh("normalmapped", ourTriangle, 2, 1.0f, &myNormalmap);
	ASSERT_NE(mesh, nullptr);
	ASSERT_TRUE(myNormalmap.DrawMesh(mesh, 0.0f, 0));
	EXPECT_EQ(mesh->myBufferGroup->myVertexBuffer->myStride, 64);

	// A pass whose light index is the light count is the ambient pass.
	const size_t mark = myRender.myLog.myLines.size();
	ASSERT_TRUE(myNormalmap.Activate(mesh->myCompiledEntry));
	ASSERT_TRUE(myNormalmap.SetConstants(nullptr));
	ASSERT_TRUE(myNormalmap.SetConstants(nullptr));
	EXPECT_EQ(LinesFrom(mark), (std::vector<std::string>{"SetDeviceShader NORMAL_MAP 0", "SetDeviceShader NORMAL_MAP 0"}));
	ASSERT_EQ(myRender.myConstantUploads.size(), 2u);
	EXPECT_EQ(myRender.myConstantUploads[0].myFirstRegister, 1);
	EXPECT_EQ(myRender.myConstantUploads[1].myFirstRegister, 7);
	myNormalmap.InvalidateState();
	ASSERT_TRUE(myNormalmap.Activate(mesh->myCompiledEntry));
	ASSERT_TRUE(myNormalmap.SetConstants(nullptr));
	EXPECT_EQ(myRender.myConstantUploads.back().myFirstRegister, 1);
	QR_Mesh::Release(mesh);
}

// A light pass draws the variant of the view's pass light, found among the
// object's lights (outside a light pass: the ambient variant); a projector's
// pass carries its projector rows, which take eye-space points on its axis
// to the middle of its texture and points at the edge of its 90 degrees to
// the texture's edge.
TEST_F(QR_D3DVS_MeshBuffers, NormalmapPassDrawsTheVariantOfTheViewsPassLight)
{
	QR_Mesh* mesh = MakePreparedMesh("normalmapped_lit", ourTriangle, 2, 1.0f, &myNormalmap);
	ASSERT_NE(mesh, nullptr);
	QR_Light lights[2];
	lights[0].myType = QR_LIGHT_DIRECTIONAL;
	lights[1].myType = QR_LIGHT_PROJECTOR;
	lights[1].myRange = 50.0f;
	lights[1].myPosition[1] = 10.0f;
	// Looking straight down: x stays, y towards +z, z (the axis) down.
	const f32 axes[3][3] = {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}};
	for (s32 row = 0; row < 3; ++row)
		for (s32 column = 0; column < 3; ++column)
			lights[1].myRotation.m[row][column] = axes[row][column];
	QR_LightSet set;
	set.myLightCount = 2;
	set.myLights[0] = &lights[0];
	set.myLights[1] = &lights[1];
	QR_DrawObjectRecord lit;
	lit.myLightSet = &set;

	// The view's fill light: its negated direction heads the light block.
	QR_View view(nullptr);
	QR_Light fill;
	fill.myDirection[0] = 0.6f;
	fill.myDirection[1] = -0.8f;
	fill.myDirection[2] = 0.0f;
	view.myFillLight = &fill;
	QR_View::ourCurrentView = &view;

	ASSERT_TRUE(myNormalmap.Activate(mesh->myCompiledEntry));
	const auto& record = static_cast<const QR_D3DVS_NM_CompiledVertexShader&>(*mesh->myCompiledEntry->myData);
	struct Case
	{
		const QR_Light* myPassLight;
		s32 myVariant;
	} cases[] = {{nullptr, 0}, {&lights[0], 1}, {&lights[1], 3}};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myVariant);
		QR_View::ourShaderLight = c.myPassLight;
		myRender.myConstantUploads.clear();
		ASSERT_TRUE(myNormalmap.SetConstants(&lit));
		EXPECT_EQ(myRender.myLog.myLines.back(), "SetDeviceShader NORMAL_MAP " + std::to_string(c.myVariant));
		if (c.myVariant != 1)
			continue;
		ASSERT_EQ(myRender.myConstantUploads.size(), 1u);
		const QR_RecordingRender::ConstantUpload& upload = myRender.myConstantUploads[0];
		const size_t at = size_t(4 * (record.ComputeRegisterBases(1).myLightBase - upload.myFirstRegister));
		ASSERT_LE(at + 4, upload.myValues.size());
		EXPECT_NEAR(upload.myValues[at], -0.6f, 1e-5f);
		EXPECT_NEAR(upload.myValues[at + 1], 0.8f, 1e-5f);
		EXPECT_NEAR(upload.myValues[at + 2], 0.0f, 1e-5f);
	}
	QR_View::ourShaderLight = nullptr;
	QR_View::ourCurrentView = nullptr;

	ASSERT_EQ(myRender.myConstantUploads.size(), 1u);
	const QR_RecordingRender::ConstantUpload& upload = myRender.myConstantUploads[0];
	const size_t rows = size_t(4 * (record.GetLightRegister() + 2 - upload.myFirstRegister));
	ASSERT_LE(rows + 12, upload.myValues.size());
	auto project = [&](f32 aX, f32 aY, f32 aZ, s32 aRow) {
		const f32* r = &upload.myValues[rows + size_t(4 * aRow)];
		return aX * r[0] + aY * r[1] + aZ * r[2] + r[3];
	};
	// The view is the identity: eye space is the world.
	EXPECT_NEAR(project(0, 0, 0, 0) / project(0, 0, 0, 2), 0.5f, 1e-5f);
	EXPECT_NEAR(project(0, 0, 0, 1) / project(0, 0, 0, 2), 0.5f, 1e-5f);
	EXPECT_NEAR(project(10, 0, 0, 0) / project(10, 0, 0, 2), 1.0f, 1e-5f);
	EXPECT_NEAR(project(0, 0, 10, 1) / project(0, 0, 10, 2), 0.0f, 1e-5f);
	QR_Mesh::Release(mesh);
}

TEST(QR_MeshPacking, NormalmapLayoutsPlaceEachField)
{
	// Position, two weights, indices, normal, colour, tangent, two sets.
	const u32 format = QR_VERTEXFLAG_XYZ | 0x2 /* one weight */ | QR_VERTEXFLAG_INDICES | QR_VERTEXFLAG_NORMAL
		| QR_VERTEXFLAG_COLOR | QR_VERTEXFLAG_COLOR2 | 2 * QR_VERTEXFLAG_UV1;
	std::vector<u8> vertex(size_t(QR_GetVertexSize(format)), 0);
	auto put = [&](u32 aComponent, const void* aValue, size_t aSize) {
		const s32 offset = QR_GetVertexComponentOffset(format, aComponent);
		ASSERT_GE(offset, 0) << aComponent;
		std::memcpy(vertex.data() + offset, aValue, aSize);
	};
	const f32 position[3] = {1.0f, 2.0f, -1.0f};
	const f32 weight = 0.25f;
	const u8 bones[4] = {2, 5, 0, 0};
	const f32 normal[3] = {1.0f, 0.0f, -1.0f};
	const u32 color = 0x80402010;
	const u32 tangent = 0xa1b2c3d4;
	const f32 uv0[2] = {0.5f, 1.0f};
	const f32 uv1[2] = {-0.25f, 2.0f};
	put(QR_VERTEXCOMP_POSITION, position, 12);
	put(QR_VERTEXCOMP_WEIGHT1, &weight, 4);
	put(QR_VERTEXCOMP_INDICES, bones, 4);
	put(QR_VERTEXCOMP_NORMAL, normal, 12);
	put(QR_VERTEXCOMP_COLOR, &color, 4);
	put(QR_VERTEXCOMP_COLOR2, &tangent, 4);
	put(QR_VERTEXCOMP_UV0, uv0, 8);
	put(QR_VERTEXCOMP_UV0 * 2, uv1, 8);

	struct
	{
		u32 myMode;
		u32 myDiffuseMode; // 3 keeps the colour in mode 1
		bool myBoneNumbersFlag;
		s32 mySize;
		s32 myWeights; // -1: none
		s32 myBones;
		s32 myNormal;
		s32 myColor;
		s32 myTangent;
		s32 myUV0;
	} cases[] = {
		{0, 1, false, 32, -1, -1, 12, 16, 20, 24},
		{1, 1, false, 32, 8, 12, 16, -1, 20, 24},
		{1, 3, true, 36, 8, 12, 16, 20, 24, 28},
		{2, 1, false, 64, 12, 28, 36, 40, 44, 48},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(testing::Message() << "mode " << c.myMode << " diffuse " << c.myDiffuseMode);
		QR_VertexShaderKey key;
		key.myCompressionMode = c.myMode;
		key.myDiffuseMode = c.myDiffuseMode;
		ASSERT_EQ(QR_GetNormalmapPackedVertexSize(key, format), c.mySize);
		std::vector<u8> out(size_t(c.mySize), 0xee);
		QR_PackNormalmapVertices(key, format, vertex.data(), 1, 3, c.myBoneNumbersFlag, true, out.data());
		const u8* o = out.data();
		if (c.myMode == 1)
		{
			s16 packed[4];
			std::memcpy(packed, o, 8);
			EXPECT_EQ(packed[0], 200);
			EXPECT_EQ(packed[2], -200);
			EXPECT_EQ(packed[3], 200);
		}
		else
			EXPECT_EQ(std::memcmp(o, position, 12), 0);
		if (c.myWeights >= 0)
		{
			f32 weights[2];
			if (c.myMode == 1)
			{
				u16 stored[2];
				std::memcpy(stored, o + c.myWeights, 4);
				weights[0] = f32(stored[0]) / 1024.0f;
				weights[1] = f32(stored[1]) / 1024.0f;
			}
			else
				std::memcpy(weights, o + c.myWeights, 8);
			EXPECT_FLOAT_EQ(weights[0], 0.25f);
			EXPECT_FLOAT_EQ(weights[1], 0.75f);
			u16 indices[2];
			std::memcpy(indices, o + c.myBones, 4);
			const u16 scale = c.myBoneNumbersFlag ? 1 : 3;
			EXPECT_EQ(indices[0], 2 * scale);
			EXPECT_EQ(indices[1], 5 * scale);
		}
		EXPECT_EQ(o[c.myNormal], 255);
		EXPECT_EQ(o[c.myNormal + 1], 128);
		EXPECT_EQ(o[c.myNormal + 2], 0);
		EXPECT_EQ(o[c.myNormal + 3], 255);
		u32 word = 0;
		if (c.myColor >= 0)
		{
			std::memcpy(&word, o + c.myColor, 4);
			EXPECT_EQ(word, color);
		}
		std::memcpy(&word, o + c.myTangent, 4);
		EXPECT_EQ(word, tangent);
		s16 uvs[4];
		std::memcpy(uvs, o + c.myUV0, 8);
		EXPECT_EQ(uvs[0], 512);
		EXPECT_EQ(uvs[1], 1024);
		EXPECT_EQ(uvs[2], -256);
		EXPECT_EQ(uvs[3], 2048);
	}
}
