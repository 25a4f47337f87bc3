// The void-polygon shader: its program record's uses, the key frame it picks
// for a time (the last from its key time on, else the first not before it;
// a table's entry by the frame clock) and what it hands on.
#include "TV3D_Void_VShader.h"

#include "QR_Mesh.h"
#include "QR_VertexShaderKey.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
	std::vector<TV3D_VoidPolygonRecord> locRecords;
	void locAppend(const TV3D_VoidPolygonRecord& aRecord) { locRecords.push_back(aRecord); }
}

TEST(TV3D_VoidVShaderTest, MeshesGoToTheVoidListWithTheKeyFrameOfTheMoment)
{
	ASSERT_TRUE(TV3D_Void_VShader::Create());
	TV3D_Void_VShader& shader = *TV3D_Void_VShader::ourInstance;
	EXPECT_TRUE(TV3D_Void_VShader::Create());
	EXPECT_EQ(TV3D_Void_VShader::ourInstance, &shader);
	EXPECT_EQ(QR_VertexShader::Find("VOID_SHADER"), &shader);
	QR_VertexShaderKey key;
	QR_VertexShaderEntry* entry = shader.GetCompiledShader(key);
	EXPECT_EQ(shader.GetCompiledShader(key), entry);
	EXPECT_EQ(shader.GetUseCount(), 2);
	shader.ReleaseCompiledShader(entry);
	EXPECT_EQ(shader.GetUseCount(), 1);
	EXPECT_NE(shader.GetProgramId(), 0u);

	locRecords.clear();
	const auto savedAppend = TV3D_Void_VShader::ourAppend;
	TV3D_Void_VShader::ourAppend = &locAppend;
	EXPECT_TRUE(shader.SetMode(3));
	QR_Mesh& mesh = *QR_Mesh::Create("void_test_keyed");
	static const f32 table[3][4] = {{1, 1, 1, 1}, {2, 2, 2, 2}, {3, 3, 3, 3}};
	TV3D_VoidKeyFrame first;
	first.myKeyTime = 1.0f;
	first.myValues[0] = 10.0f;
	TV3D_VoidKeyFrame animated;
	animated.myKeyTime = 2.0f;
	animated.myKind = TV3D_VoidKeyFrame::KIND_TABLE;
	animated.myTable = table;
	animated.myTableSize = 3;
	animated.myFrameRate = 4.0f;
	shader.SetMeshKeyFrames(&mesh, {first, animated});
	struct Case
	{
		f32 myTime;
		f32 myClock;
		f32 myValue;
	};
	// 0.5 and 1.0: the first; 1.5: the first not before it, the table at
	// clock 1.0 (4 frames, 4 mod 3 = 1); 7: past the last, the table at
	// clock 0.5 (2).
	for (const Case& c : {Case{0.5f, 0.0f, 10.0f}, Case{1.0f, 0.0f, 10.0f}, Case{1.5f, 1.0f, 2.0f}, Case{7.0f, 0.5f, 3.0f}})
	{
		locRecords.clear();
		shader.Queue(&mesh, c.myTime, c.myClock);
		ASSERT_EQ(locRecords.size(), 1u) << c.myTime;
		EXPECT_EQ(locRecords[0].myMesh, &mesh);
		EXPECT_EQ(locRecords[0].myMode, 3);
		EXPECT_EQ(locRecords[0].myValues[0], c.myValue) << c.myTime;
	}
	// A mesh without key frames goes on with none; drawing it hands it on.
	QR_Mesh* plain = QR_Mesh::Create("void_test_plain");
	locRecords.clear();
	EXPECT_TRUE(shader.DrawMesh(plain, 10.0f, 0));
	ASSERT_EQ(locRecords.size(), 1u);
	EXPECT_EQ(locRecords[0].myKeyFrame, nullptr);

	QR_Mesh::Release(plain);
	QR_Mesh::Release(&mesh);
	TV3D_Void_VShader::ourAppend = savedAppend;
	shader.ReleaseCompiledShader(entry);
	shader.Release();
	EXPECT_EQ(TV3D_Void_VShader::ourInstance, nullptr);
}
