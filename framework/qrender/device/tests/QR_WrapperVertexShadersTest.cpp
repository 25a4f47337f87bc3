// The wrapper vertex shaders "DEPTH_SORT" and "CAMERA_FACING".
#include "QR_RecordingRender.h"
#include "QR_WrapperVertexShaders.h"
#include "QR_VertexShaderKey.h"

#include <gtest/gtest.h>

#include <cmath>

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
