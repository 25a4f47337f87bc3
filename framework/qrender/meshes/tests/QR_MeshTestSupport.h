// Meshes on the recording renderer: a logging vertex shader that places the
// meshes it prepares in one buffer group with device buffers (as the
// generators do) and reads positions from a mesh's device-format copy (three
// floats a vertex), and a fixture that builds meshes of plain positions.
#pragma once

#include "QR_Mesh.h"
#include "QR_RecordingRender.h"
#include "QR_VertexFormat.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <cstring>
#include <mutex>
#include <vector>

class QR_MeshTestShader : public QR_RecordingVertexShader
{
public:
	QR_MeshTestShader(QR_RecordingLog* aLog, const char* aName)
		: QR_RecordingVertexShader(aLog, aName) {}

	QR_VertexShaderEntry* GetCompiledShader(const QR_VertexShaderKey& aKey) override
	{
		{
			// Loader threads may ask at the same time.
			std::lock_guard<std::mutex> lock(myLastKeyMutex);
			myLastKey = aKey;
		}
		if (!myEntryResultFlag)
			return nullptr;
		return QR_RecordingVertexShader::GetCompiledShader(aKey);
	}
	void PrepareKey(const u8* anOutputCodes, QR_VertexShaderKey& /*aKey*/) override
	{
		std::memcpy(myPreparedCodes, anOutputCodes, sizeof(myPreparedCodes));
	}
	bool AddMesh(QR_Mesh* aMesh) override
	{
		myLog->Add("AddMesh %s %s", GetName(), aMesh->myName);
		if (!myAddResultFlag)
			return false;
		if (aMesh->myBufferGroup != &myGroup)
			QR_MeshBufferGroup::AddMesh(&myGroup, aMesh);
		QR_Render* renderer = QR_Render::ourRenderer;
		if (!myGroup.myVertexBuffer)
			myGroup.myVertexBuffer = renderer->CreateVertexBuffer(1, s32(myGroup.myVertexBytes), true, nullptr, nullptr);
		if (!myGroup.myIndexBuffer)
			myGroup.myIndexBuffer = renderer->CreateIndexBuffer(s32(myGroup.myIndexCount), true, nullptr, nullptr);
		return true;
	}
	void GetVertexPosition(const QR_Mesh* aMesh, s32 anIndex, f32 aPositionOut[3]) override
	{
		std::memcpy(aPositionOut, aMesh->myDeviceVertexData + size_t(anIndex) * 12, 12);
	}

	QR_MeshBufferGroup myGroup;
	QR_VertexShaderKey myLastKey;
	std::mutex myLastKeyMutex;
	u8 myPreparedCodes[QR_VSOUT_REGISTER_COUNT] = {};
	bool myEntryResultFlag = true;
	bool myAddResultFlag = true;
};

typedef std::array<f32, 3> QR_MeshTestPosition;

class QR_MeshFixture : public testing::Test
{
protected:
	void SetUp() override
	{
		QR_Render::ourRenderer = &myRender;
		myRender.myVertexShaderVersion = 0x200;
	}
	void TearDown() override
	{
		EXPECT_EQ(myShader.myGroup.myMeshes.Count(), 0) << "a test left a mesh alive";
		QR_MeshBufferGroup::Layout(&myShader.myGroup);
		QR_Render::ourRenderer = nullptr;
	}

	// A mesh of the fixture's shader with the positions (the rest of each
	// vertex zero) and indices, and one level over all of them.
	QR_Mesh* MakeMesh(const char* aName, const std::vector<QR_MeshTestPosition>& somePositions,
		const std::vector<u16>& someIndices, u32 aFormat = QR_VERTEXFLAG_XYZ | QR_VERTEXFLAG_NORMAL | QR_VERTEXFLAG_UV1)
	{
		QR_Mesh* mesh = QR_Mesh::Create(aName);
		EXPECT_NE(mesh, nullptr) << aName;
		if (!mesh)
			return nullptr;
		myShader.AddRef();
		mesh->myVertexShader = &myShader;
		SetGeometry(mesh, somePositions, someIndices, aFormat);
		SetLods(mesh, {{0.0f, QR_MESHLOD_PLAIN, u32(somePositions.size()), 0, u32(someIndices.size()), 0}});
		return mesh;
	}

	static void SetGeometry(QR_Mesh* aMesh, const std::vector<QR_MeshTestPosition>& somePositions,
		const std::vector<u16>& someIndices, u32 aFormat)
	{
		delete[] aMesh->myVertexData;
		delete[] aMesh->myIndexData;
		aMesh->myVertexFormat = aFormat;
		aMesh->myVertexSize = u32(QR_GetVertexSize(aFormat));
		aMesh->myVertexCount = u32(somePositions.size());
		aMesh->myVertexData = new u8[somePositions.size() * aMesh->myVertexSize]();
		for (size_t v = 0; v < somePositions.size(); ++v)
			std::memcpy(aMesh->myVertexData + v * aMesh->myVertexSize, somePositions[v].data(), 12);
		aMesh->myIndexCount = u32(someIndices.size());
		aMesh->myIndexData = new u16[someIndices.size() + 1];
		std::memcpy(aMesh->myIndexData, someIndices.data(), someIndices.size() * sizeof(u16));
	}

	// Levels from {distance, kind, vertex count, first vertex, index count,
	// first index}.
	static void SetLods(QR_Mesh* aMesh, const std::vector<QR_MeshLod>& someLods)
	{
		for (u32 l = 0; l < aMesh->myLodCount; ++l)
			delete[] aMesh->myLods[l].mySubRanges;
		delete[] aMesh->myLods;
		aMesh->myLodCount = u32(someLods.size());
		aMesh->myLods = new QR_MeshLod[someLods.size()];
		for (size_t l = 0; l < someLods.size(); ++l)
			aMesh->myLods[l] = someLods[l];
	}

	// The vertex shader's AddMesh lines of the log.
	std::vector<std::string> AddMeshLines() const
	{
		std::vector<std::string> lines;
		for (const std::string& line : myLog.myLines)
			if (line.rfind("AddMesh ", 0) == 0)
				lines.push_back(line);
		return lines;
	}

	static std::vector<u16> Indices(const QR_Mesh* aMesh)
	{
		return std::vector<u16>(aMesh->myIndexData, aMesh->myIndexData + aMesh->myIndexCount);
	}

	QR_RecordingRender myRender;
	QR_RecordingLog myLog;
	QR_MeshTestShader myShader{&myLog, "MESHTEST"};
};
