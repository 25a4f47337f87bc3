// The "DISTORT" vertex shader: a mesh that uses it is queued on the
// distortion list with its texture offsets instead of being drawn, the
// segment chosen for the time and the frame of an animated segment.
#include "PL3D_Distort_VShader.h"

#include "QR_Mesh.h"
#include "QR_RecordingRender.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
	class PL3D_Distort_VShaderTest : public testing::Test
	{
	protected:
		void SetUp() override
		{
			QR_Render::ourRenderer = &myRender;
			PL3D_DistortionList::Clear();
			myShader = new PL3D_Distort_VShader();
			myMesh = QR_Mesh::Create("pl3d_distort_test_mesh");
			ASSERT_NE(myMesh, nullptr);
		}
		void TearDown() override
		{
			QR_Mesh::Release(myMesh);
			myShader->Release();
			PL3D_DistortionList::Clear();
			QR_Render::ourRenderer = nullptr;
		}

		QR_RecordingRender myRender;
		PL3D_Distort_VShader* myShader = nullptr;
		QR_Mesh* myMesh = nullptr;
	};

	const f32 locFrames[8][4] = {{0, 0, 1, 1}, {1, 0, 1, 1}, {2, 0, 1, 1}, {3, 0, 1, 1}, {4, 0, 1, 1},
		{5, 0, 1, 1}, {6, 0, 1, 1}, {7, 0, 1, 1}};
}

TEST_F(PL3D_Distort_VShaderTest, ADistortMeshIsQueuedWithItsOffsetsAndNotDrawn)
{
	ASSERT_EQ(QR_VertexShader::Find("DISTORT"), myShader);
	EXPECT_STREQ(myShader->GetDefineString(), "PELRANE_DISTORT");
	PL3D_DistortSegment segment;
	segment.myOffsets[0] = 0.25f;
	segment.myOffsets[1] = 0.5f;
	segment.myOffsets[2] = 2.0f;
	segment.myOffsets[3] = 3.0f;
	myShader->SetMeshSegments(myMesh, {segment});
	const f32 distortion = 0.75f;
	EXPECT_TRUE(myShader->SetParameter(&distortion));
	myMesh->myVertexShader = myShader;
	myRender.myLog.myLines.clear();
	// What the model drawing does with each of its meshes in the scene pass.
	EXPECT_TRUE(myMesh->myVertexShader->DrawMesh(myMesh, 10.0f, 0));
	myMesh->myVertexShader = nullptr;
	for (const std::string& line : myRender.myLog.myLines)
		EXPECT_EQ(line.find("Draw"), std::string::npos) << line;
	const QC_GrowingArray<PL3D_DistortItem>& items = PL3D_DistortionList::Items();
	ASSERT_EQ(items.Count(), 1);
	EXPECT_EQ(items[0].myMesh, myMesh);
	EXPECT_EQ(items[0].myOffsets[0], 0.25f);
	EXPECT_EQ(items[0].myOffsets[3], 3.0f);
	EXPECT_EQ(items[0].myDistortion, 0.75f);
	// The frame start empties the list.
	PL3D_DistortionList::Clear();
	EXPECT_EQ(PL3D_DistortionList::Items().Count(), 0);
}

TEST_F(PL3D_Distort_VShaderTest, TheSegmentAndTheAnimatedFrameFollowTheTime)
{
	PL3D_DistortSegment segments[3];
	for (s32 i = 0; i < 3; ++i)
	{
		segments[i].myKeyTime = 1.0f + f32(i);
		segments[i].myOffsets[0] = 10.0f * f32(i + 1);
	}
	segments[1].myKind = PL3D_DistortSegment::KIND_ANIMATED;
	segments[1].myFrames = locFrames;
	segments[1].myFrameCount = 8;
	segments[1].myFrameRate = 12.0f;
	const PL3D_DistortMeshInstance instance{myMesh, segments, 3};
	const struct
	{
		f32 myTime;
		f32 myFrameClock;
		f32 myOffset;
	} cases[] = {
		{0.0f, 0.0f, 10.0f}, // before the first key time: the first segment
		{1.0f, 0.0f, 10.0f},
		{1.5f, 1.5f, 2.0f}, // the animated segment: frame 18 modulo 8 = 2
		{3.0f, 0.0f, 30.0f}, // at the last key time: the last
		{9.0f, 0.0f, 30.0f},
	};
	for (const auto& c : cases)
	{
		PL3D_DistortionList::Clear();
		myShader->Queue(instance, c.myTime, c.myFrameClock);
		ASSERT_EQ(PL3D_DistortionList::Items().Count(), 1) << c.myTime;
		EXPECT_EQ(PL3D_DistortionList::Items()[0].myOffsets[0], c.myOffset) << c.myTime;
	}
	// No segments, or the distortion switched off: nothing is queued.
	PL3D_DistortionList::Clear();
	myShader->Queue(PL3D_DistortMeshInstance{myMesh, nullptr, 0}, 0.0f, 0.0f);
	const bool off = false;
	PL3D_DistortionList::ourEnabledFlag = &off;
	myShader->Queue(instance, 0.0f, 0.0f);
	PL3D_DistortionList::ourEnabledFlag = nullptr;
	EXPECT_EQ(PL3D_DistortionList::Items().Count(), 0);
}
