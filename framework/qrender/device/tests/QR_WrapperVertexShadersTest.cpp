// The wrapper vertex shaders "DEPTH_SORT" and "CAMERA_FACING".
#include "QR_MainObject.h"
#include "QR_MeshTestSupport.h"
#include "QR_ModelTestSupport.h"
#include "QR_RecordingRender.h"
#include "QR_View.h"
#include "QR_WrapperVertexShaders.h"
#include "QR_VertexShaderKey.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

TEST(QR_WrapperVertexShaders, WrappersHoldNormalMeshForwardToItAndBecomeCurrentWhenSelected)
{
	QR_RecordingLog log;
	EXPECT_FALSE(QR_DepthSortVShader::Create()); // nothing to wrap yet
	EXPECT_EQ(QR_DepthSortVShader::Get(), nullptr);

	QR_RecordingVertexShader normalMesh(&log, "NORMAL_MESH");
	ASSERT_TRUE(QR_DepthSortVShader::Create());
	ASSERT_TRUE(QR_CameraFacingVShader::Create());
	QR_DepthSortVShader* depthSort = QR_DepthSortVShader::Get();
	ASSERT_TRUE(QR_DepthSortVShader::Create()); // once only
	EXPECT_EQ(QR_DepthSortVShader::Get(), depthSort);
	EXPECT_EQ(normalMesh.GetRefCount(), 3);

	QR_VertexShader* found = QR_VertexShader::GetVertexShader("camera_facing");
	ASSERT_EQ(found, QR_CameraFacingVShader::Get());
	found->Release();
	EXPECT_EQ(depthSort->GetFlags(), 1u);
	EXPECT_EQ(found->GetFlags(), 2u);
	EXPECT_EQ(QR_VertexShader::GetDefaultShader(), &normalMesh);

	QR_VertexShaderKey key{};
	QR_VertexShaderEntry* entry = depthSort->GetCompiledShader(key);
	EXPECT_EQ(normalMesh.myEntryReferences, 1);
	EXPECT_TRUE(depthSort->Activate(entry));
	EXPECT_EQ(QR_VertexShader::GetCurrentShader(), depthSort);
	EXPECT_TRUE(depthSort->SetConstants(nullptr));
	depthSort->ReleaseCompiledShader(entry);
	EXPECT_EQ(normalMesh.myEntryReferences, 0);
	EXPECT_EQ(log.myLines, (std::vector<std::string>{"Activate NORMAL_MESH entry", "SetConstants NORMAL_MESH null"}));

	QR_DepthSortVShader::Destroy();
	QR_CameraFacingVShader::Destroy();
	EXPECT_EQ(QR_DepthSortVShader::Get(), nullptr);
	EXPECT_EQ(QR_CameraFacingVShader::Get(), nullptr);
	EXPECT_EQ(QR_VertexShader::GetCurrentShader(), nullptr);
	EXPECT_EQ(normalMesh.GetRefCount(), 1);
}

// A camera pitched by p and turned by heading a (row vectors: pitch first):
// the facing matrix keeps the pitch and cancels the heading, so the geometry
// turns with the camera whatever way it looks.
TEST(QR_WrapperVertexShaders, FacingMatrixCancelsTheCameraHeadingAndKeepsThePosition)
{
	auto rotation = [](f32 aPitch, f32 aHeading) {
		QC_Matrix44 pitch;
		pitch.m[1][1] = std::cos(aPitch);
		pitch.m[1][2] = std::sin(aPitch);
		pitch.m[2][1] = -std::sin(aPitch);
		pitch.m[2][2] = std::cos(aPitch);
		QC_Matrix44 heading;
		heading.m[0][0] = std::cos(aHeading);
		heading.m[0][2] = -std::sin(aHeading);
		heading.m[2][0] = std::sin(aHeading);
		heading.m[2][2] = std::cos(aHeading);
		QC_Matrix44 world;
		QC_Matrix44::Multiply(world, pitch, heading);
		return world;
	};
	const f32 position[3] = {5.0f, -2.0f, 7.5f};
	for (f32 pitchAngle : {0.0f, 0.4f, -1.1f})
	{
		const QC_Matrix44 pitchOnly = rotation(pitchAngle, 0.0f);
		for (f32 headingAngle : {0.0f, 0.7f, 2.5f, -1.2f, 3.1f})
		{
			SCOPED_TRACE(testing::Message() << "pitch " << pitchAngle << " heading " << headingAngle);
			const QC_Matrix44 cameraToWorld = rotation(pitchAngle, headingAngle);
			QC_Matrix44 worldToCamera;
			for (s32 row = 0; row < 3; ++row)
				for (s32 column = 0; column < 3; ++column)
					worldToCamera.m[row][column] = cameraToWorld.m[column][row];
			QC_Matrix44 facing;
			QR_CameraFacingVShader::ComputeFacingMatrix(worldToCamera, cameraToWorld.m[2], position, facing);
			for (s32 row = 0; row < 3; ++row)
			{
				for (s32 column = 0; column < 3; ++column)
					EXPECT_NEAR(facing.m[row][column], pitchOnly.m[column][row], 1e-5f) << row << "," << column;
				EXPECT_EQ(facing.m[3][row], position[row]);
			}
		}
	}
}

using QR_DepthSortDraw = QR_MeshFixture;

// Level 0 (to distance 10): vertices 0-3, indices 0-5; level 1: vertices
// 4-6, indices 6-8. Drawn from the mesh's group when it has buffers there,
// else from the vertices it keeps through the dynamic buffers.
TEST_F(QR_DepthSortDraw, LevelIsDrawnFromTheGroupOrFromMemoryThroughTheDynamicBuffers)
{
	QR_RecordingVertexShader normalMesh(&myLog, "NORMAL_MESH");
	ASSERT_TRUE(QR_DepthSortVShader::Create());
	QR_DepthSortVShader* depthSort = QR_DepthSortVShader::Get();

	QR_Mesh* before = MakeMesh("depth_sort_before", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
	QR_Mesh* mesh = MakeMesh("depth_sort_mesh",
		{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 0, 5}, {1, 0, 5}, {0, 1, 5}}, {0, 1, 2, 2, 1, 3, 4, 5, 6});
	SetLods(mesh, {{10.0f, 0, 4, 0, 6, 0}, {50.0f, 0, 3, 4, 3, 6}});
	ASSERT_TRUE(QR_Mesh::Prepare(before) && QR_Mesh::Prepare(mesh));
	ASSERT_EQ(mesh->myBaseVertex, 3u);
	ASSERT_EQ(mesh->myFirstIndex, 3u);

	myRender.myLog.myLines.clear();
	EXPECT_TRUE(depthSort->DrawMesh(mesh, 5.0f, 0));
	EXPECT_TRUE(depthSort->DrawMesh(mesh, 30.0f, 0));
	EXPECT_TRUE(depthSort->DrawMesh(mesh, 900.0f, 0));
	mesh->myPrimitiveType = QR_PRIM_TRIANGLE_FAN;
	EXPECT_FALSE(depthSort->DrawMesh(mesh, 5.0f, 0));
	mesh->myPrimitiveType = QR_PRIM_TRIANGLE_STRIP;
	EXPECT_TRUE(depthSort->DrawMesh(mesh, 5.0f, 0));
	mesh->myPrimitiveType = QR_PRIM_TRIANGLE_LIST;
	EXPECT_EQ(myRender.Calls(), (std::vector<std::string>{
		"DrawIndexedVertexBufferRange vb2 ib2 type=0 first=3 vertices=4 firstindex=3 primitives=2",
		"DrawIndexedVertexBufferRange vb2 ib2 type=0 first=7 vertices=3 firstindex=9 primitives=1",
		"DrawIndexedVertexBufferRange vb2 ib2 type=0 first=7 vertices=3 firstindex=9 primitives=1",
		"DrawIndexedVertexBufferRange vb2 ib2 type=1 first=3 vertices=4 firstindex=3 primitives=4",
	}));

	// After a device reset the mesh has no group: its vertices in memory go
	// through the dynamic buffers, indices rebased from the level's first
	// vertex (4) to the locked one.
	QR_Mesh::ReleaseAll();
	EXPECT_FALSE(depthSort->DrawMesh(mesh, 30.0f, 0)) << "no dynamic buffers yet";
	ASSERT_TRUE(myRender.ReserveDynamicIndexBuffer(16) && myRender.ReserveDynamicVertexBuffer(4096));
	myRender.myLog.myLines.clear();
	EXPECT_TRUE(depthSort->DrawMesh(mesh, 30.0f, 0));
	EXPECT_EQ(myRender.Calls(), (std::vector<std::string>{"LockDynamicBuffers dynvb dynib 3 3 stride=32",
		"DrawIndexedVertexBuffer dynvb dynib type=0 vertices=3 primitives=1"}));
	auto* indices = static_cast<QR_RecordingIndexBuffer*>(myRender.myDynamicIndexBuffer);
	EXPECT_EQ(std::vector<u16>(indices->myData.begin(), indices->myData.begin() + 3), (std::vector<u16>{0, 1, 2}));
	auto* vertices = static_cast<QR_RecordingVertexBuffer*>(myRender.myDynamicVertexBuffer);
	EXPECT_EQ(std::memcmp(vertices->myData.data(), mesh->myVertexData + 4 * 32, 3 * 32), 0);

	// Neither a group nor vertices in memory: nothing to draw.
	delete[] mesh->myVertexData;
	mesh->myVertexData = nullptr;
	EXPECT_FALSE(depthSort->DrawMesh(mesh, 30.0f, 0));

	QR_Mesh::Release(before);
	QR_Mesh::Release(mesh);
	QR_DepthSortVShader::Destroy();
}

namespace
{
	// A turn by aHeading about the up axis (row vectors) placed at aPlace.
	QC_Matrix44 locTurnedAt(f32 aHeading, f32 anX, f32 aY, f32 aZ)
	{
		QC_Matrix44 matrix;
		matrix.m[0][0] = std::cos(aHeading);
		matrix.m[0][2] = -std::sin(aHeading);
		matrix.m[2][0] = std::sin(aHeading);
		matrix.m[2][2] = std::cos(aHeading);
		matrix.m[3][0] = anX;
		matrix.m[3][1] = aY;
		matrix.m[3][2] = aZ;
		return matrix;
	}

	using QR_CameraFacingDraw = QR_ModelFixture;
}

// A crate whose mesh names "CAMERA_FACING", drawn at once under a turned
// camera: the wrapped shader draws it with the facing matrix at the crate's
// place as the world-view, whatever way the crate itself is turned (the
// facing replaces its rotation and keeps its position). Without a current
// view nothing is drawn.
TEST_F(QR_CameraFacingDraw, TheWrappedShaderDrawsTheObjectTurnedToTheCameraAtItsPlace)
{
	ASSERT_TRUE(QR_CameraFacingVShader::Create());
	QR_CameraFacingVShader* facing = QR_CameraFacingVShader::Get();
	QR_View view(nullptr);
	view.myCamera.myWorldMatrix = locTurnedAt(0.8f, 3.0f, 8.0f, -20.0f);
	// The view matrix: the camera's world matrix inverted (its rotation
	// transposed, its place turned back).
	const QC_Matrix44& camera = view.myCamera.myWorldMatrix;
	for (s32 row = 0; row < 3; ++row)
		for (s32 column = 0; column < 3; ++column)
			view.myViewMatrix.m[row][column] = camera.m[column][row];
	for (s32 column = 0; column < 3; ++column)
		view.myViewMatrix.m[3][column] =
			-(camera.m[3][0] * camera.m[column][0] + camera.m[3][1] * camera.m[column][1] + camera.m[3][2] * camera.m[column][2]);
	view.myLodScaleSquared = 1.0f;
	QR_View::ourCurrentView = &view;

	QR_MainObject* crate = QR_MainObject::Create(FixturePath("crate.qrb").c_str(), QR_LOADFLAG_ALL);
	ASSERT_NE(crate, nullptr);
	QR_Mesh* mesh = crate->myBones[0].myMesh;
	ASSERT_NE(mesh, nullptr);
	QR_VertexShader* own = mesh->myVertexShader;
	mesh->myVertexShader = facing;
	crate->myDrawImmediately = true;
	std::vector<QC_Matrix44> drawn;
	for (const f32 heading : {0.0f, 1.3f})
	{
		SCOPED_TRACE(heading);
		crate->myMatrix = locTurnedAt(heading, 6.0f, 1.0f, 4.0f);
		crate->Update(crate->myMatrix, false);
		myLog.myLines.clear();
		crate->Render(0x9);
		EXPECT_EQ(std::count(myLog.myLines.begin(), myLog.myLines.end(), "SetConstants NORMAL_MESH null"), 1);
		EXPECT_EQ(std::count_if(myLog.myLines.begin(), myLog.myLines.end(),
					  [](const std::string& aLine) { return aLine.rfind("DrawMesh NORMAL_MESH", 0) == 0; }),
			1);
		ASSERT_NE(QR_View::ourCurrentWorldView, nullptr);
		drawn.push_back(*QR_View::ourCurrentWorldView);
		// The crate's bone at its place, seen from the camera.
		const f32* place = crate->myBones[0].myMatrix.m[3];
		QC_Matrix44 expected;
		QR_CameraFacingVShader::ComputeFacingMatrix(view.myViewMatrix, camera.m[2], place, expected);
		QC_Matrix44 expectedWorldView;
		QC_Matrix44::Multiply(expectedWorldView, expected, view.myViewMatrix);
		for (s32 row = 0; row < 4; ++row)
			for (s32 column = 0; column < 4; ++column)
				EXPECT_NEAR(drawn.back().m[row][column], expectedWorldView.m[row][column], 1e-4f) << row << "," << column;
	}
	for (s32 row = 0; row < 4; ++row)
		for (s32 column = 0; column < 4; ++column)
			EXPECT_NEAR(drawn[0].m[row][column], drawn[1].m[row][column], 1e-4f) << row << "," << column;

	QR_View::ourCurrentView = nullptr;
	myLog.myLines.clear();
	EXPECT_FALSE(facing->DrawMesh(mesh, 0.0f, 0));
	EXPECT_TRUE(myLog.myLines.empty());
	mesh->myVertexShader = own;
	delete crate;
	QR_CameraFacingVShader::Destroy();
}

namespace
{
	// A generated mesh shader without a device that keeps the world-view
	// matrix its inputs hold when its constants are set.
	class QR_WrappedGeneratedShader : public QR_D3DVS_NormalMesh
	{
	public:
		QR_D3DVS_CompiledVertexShaderData* CreateCompiledData() override { return nullptr; }
		bool SetDeviceShader(s32 /*aVariant*/) override { return true; }
		bool Activate(QR_VertexShaderEntry* anEntry) override { return anEntry != nullptr; }
		bool SetConstants(const QR_DrawObjectRecord* /*anObject*/) override
		{
			myObjectToEye.clear();
			if (myConstantInputs.myObjectToEye)
				myObjectToEye.assign(myConstantInputs.myObjectToEye, myConstantInputs.myObjectToEye + 16);
			return true;
		}
		bool DrawMesh(QR_Mesh* /*aMesh*/, f32 /*aDistance*/, u32 /*aRandom*/) override { return true; }
		std::vector<f32> myObjectToEye;
	};
}

// A crate whose mesh names "DEPTH_SORT" hands its bone's world-view matrix to
// the generated shader the wrapper draws through, as a mesh on that shader
// itself would.
TEST_F(QR_CameraFacingDraw, AWrappedMeshHandsItsMatricesToTheGeneratedShaderItDrawsThrough)
{
	// The crate's mesh compiled on the fixture's shader; the generated one
	// made after it is the newest "NORMAL_MESH", which the wrapper wraps.
	QR_MainObject* crate = QR_MainObject::Create(FixturePath("crate.qrb").c_str(), QR_LOADFLAG_ALL);
	ASSERT_NE(crate, nullptr);
	QR_Mesh* mesh = crate->myBones[0].myMesh;
	ASSERT_NE(mesh, nullptr);
	auto generated = std::make_unique<QR_WrappedGeneratedShader>();
	ASSERT_EQ(QR_VertexShader::GetDefaultShader(), generated.get());
	ASSERT_TRUE(QR_DepthSortVShader::Create());
	QR_View view(nullptr);
	view.myViewMatrix = locTurnedAt(0.4f, -3.0f, -8.0f, 20.0f);
	view.myLodScaleSquared = 1.0f;
	QR_View::ourCurrentView = &view;
	QR_VertexShader* own = mesh->myVertexShader;
	mesh->myVertexShader = QR_DepthSortVShader::Get();
	crate->myDrawImmediately = true;
	// In front of the view's camera.
	crate->myMatrix = locTurnedAt(1.1f, 1.0f, 0.0f, 12.0f);
	crate->Update(crate->myMatrix, false);
	crate->Render(0x9);
	QC_Matrix44 expected;
	QC_Matrix44::Multiply(expected, crate->myBones[0].myMatrix, view.myViewMatrix);
	EXPECT_EQ(generated->myObjectToEye.size(), 16u);
	for (size_t k = 0; k < generated->myObjectToEye.size(); ++k)
		EXPECT_NEAR(generated->myObjectToEye[k], (&expected.m[0][0])[k], 1e-4f) << k;
	mesh->myVertexShader = own;
	delete crate;
	QR_View::ourCurrentView = nullptr;
	QR_DepthSortVShader::Destroy();
	generated.reset();
}
