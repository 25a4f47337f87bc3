// Decals on loaded models (the model fixtures through real instances on the
// recording renderer): a rigid mesh decal on the crate kept in its bone's
// space and drawn where the crate is, a skinned mesh decal on a four-bone
// figure kept in bind space and drawn through the palette, and the bone
// bytes and ranges a skinned decal refuses.
#include "QR_DecalManager.h"
#include "QR_MainObject.h"
#include "QR_ModelTestSupport.h"
#include "QR_RecordingRender.h"

#include "QI_Time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace
{
	const f32 DECAL_MODEL_ATLAS[2][2] = {{0.0f, 0.0f}, {1.0f, 1.0f}};
	// The figure's mesh: position, one weight, then the four blend-index bytes.
	constexpr s32 DECAL_FIGURE_BONE_BYTES = 16;

	class QR_DecalModelTest : public QR_ModelFixture
	{
	protected:
		void SetUp() override
		{
			QR_ModelFixture::SetUp();
			mySavedTime = QI_Time::ourCurrentTime.load();
			QI_Time::ourCurrentTime = 100.0f;
			QR_RenderSettings settings;
			ASSERT_TRUE(myRender.Init(settings));
			ASSERT_TRUE(QR_DecalManager::Create());
			myManager = QR_DecalManager::ourManager;
			mySet = myManager->AddDecalSetWithInstance(nullptr, nullptr);
		}
		void TearDown() override
		{
			QR_DecalManager::Destroy();
			QI_Time::ourCurrentTime = mySavedTime;
			QR_ModelFixture::TearDown();
		}
		// Updated at once, and counted as drawn.
		static void MoveTo(QR_MainObject* aModel, f32 anX)
		{
			aModel->myMatrix.m[3][0] = anX;
			aModel->myFlags |= QR_OBJECTFLAG_FULL_RATE;
			aModel->myUpdateCountdown = 0;
			aModel->Update(aModel->myMatrix, false);
			aModel->myDrawnMeshCount = 1;
		}
		// The vertices the next frame's decal drawing writes.
		std::vector<QR_DecalVertex> Draw()
		{
			++QR_MainObject::ourRenderFrame;
			myManager->Render(nullptr);
			const auto* buffer = static_cast<QR_RecordingVertexBuffer*>(myRender.myDynamicVertexBuffer);
			std::vector<QR_DecalVertex> drawn(size_t(QR_DecalManager::ourVertexCount));
			std::memcpy(drawn.data(), buffer->myData.data(), drawn.size() * sizeof(QR_DecalVertex));
			return drawn;
		}
		const QR_Decal* OnlyDecal() const
		{
			const QR_DecalSet* set = myManager->FindSet(mySet);
			if (set->myDecalCount != 1)
				return nullptr;
			for (const QR_DecalGroup* group : set->myGroups)
				if (!group->myDecals.empty())
					return group->myDecals[0];
			return nullptr;
		}
		bool AddOnFigure(QR_MainObject* aFigure, s32 aFirstBone, s32 aLastBone, const f32 aStart[3], const f32 anEnd[3])
		{
			QR_Mesh* mesh = aFigure->myTemplate->myBones[1].myMesh;
			return myManager->AddSkinnedMeshDecal(aStart, anEnd, aFigure, QR_Mesh::GetVertexData(mesh),
				s32(mesh->myVertexSize), DECAL_FIGURE_BONE_BYTES, mesh->myIndexData, s32(mesh->myIndexCount), aFirstBone,
				aLastBone, mySet, 11, 0.2f, DECAL_MODEL_ATLAS[0], DECAL_MODEL_ATLAS[1], -1.0f, false, false, nullptr);
		}

		f32 mySavedTime = 0.0f;
		QR_DecalManager* myManager = nullptr;
		s32 mySet = -1;
	};
}

TEST_F(QR_DecalModelTest, ARigidDecalOnALoadedCrateStaysInItsBoneAndIsDrawnWhereTheCrateIs)
{
	QR_MainObject* crate = QR_MainObject::Create(FixturePath("crate.qrb").c_str(), QR_LOADFLAG_ALL);
	ASSERT_NE(crate, nullptr);
	MoveTo(crate, 2.0f);
	QR_Mesh* mesh = crate->myTemplate->myBones[0].myMesh;
	ASSERT_NE(mesh, nullptr);
	const u8* vertices = QR_Mesh::GetVertexData(mesh);
	ASSERT_NE(vertices, nullptr);
	// The game's two calls: the hit on the lid, then the decal around it.
	const f32 start[3] = {2.1f, 5.0f, 0.1f};
	const f32 end[3] = {2.1f, -5.0f, 0.1f};
	QR_DecalHit hit;
	ASSERT_TRUE(myManager->AddMeshDecal(mySet, start, end, crate, 0, vertices, s32(mesh->myVertexSize),
		mesh->myIndexData, s32(mesh->myIndexCount), 4, 0.5f, DECAL_MODEL_ATLAS[0], DECAL_MODEL_ATLAS[1], -1.0f, true,
		false, &hit));
	EXPECT_NEAR(hit.myPoint[0], 2.1f, 1e-5f);
	EXPECT_NEAR(hit.myPoint[1], 0.5f, 1e-5f);
	EXPECT_NEAR(hit.myNormal[1], 1.0f, 1e-5f);
	EXPECT_EQ(OnlyDecal(), nullptr) << "the hit-only call adds no decal";
	ASSERT_TRUE(myManager->AddMeshDecal(mySet, start, end, crate, 0, vertices, s32(mesh->myVertexSize),
		mesh->myIndexData, s32(mesh->myIndexCount), 4, 0.5f, DECAL_MODEL_ATLAS[0], DECAL_MODEL_ATLAS[1], -1.0f, false,
		true, &hit));
	const QR_Decal* decal = OnlyDecal();
	ASSERT_NE(decal, nullptr);
	// Only the lid faces the ray: a 0.5 square on it, in the crate's space.
	ASSERT_FALSE(decal->myVertices.empty());
	for (const QR_DecalVertex& vertex : decal->myVertices)
	{
		// Within the half diagonal of the (turned) square around the hit.
		EXPECT_NEAR(vertex.myY, 0.5f, 1e-5f);
		EXPECT_LE(std::hypot(vertex.myX - 0.1f, vertex.myZ - 0.1f), 0.25f * std::sqrt(2.0f) + 1e-5f);
		EXPECT_EQ(vertex.myBone, 0);
	}

	for (const f32 at : {2.0f, -3.0f})
	{
		SCOPED_TRACE(at);
		MoveTo(crate, at);
		const std::vector<QR_DecalVertex> drawn = Draw();
		ASSERT_EQ(drawn.size(), decal->myVertices.size());
		for (size_t v = 0; v < drawn.size(); ++v)
		{
			EXPECT_NEAR(drawn[v].myX, decal->myVertices[v].myX + at, 1e-5f);
			EXPECT_NEAR(drawn[v].myY, 0.5f, 1e-5f);
		}
	}
	delete crate;
	EXPECT_EQ(myManager->FindSet(mySet)->myDecalCount, 0);
}

TEST_F(QR_DecalModelTest, ASkinnedDecalIsKeptInBindSpaceAndDrawnThroughThePalette)
{
	QR_MainObject* figure = QR_MainObject::Create(FixturePath("figure4.qrb").c_str(), QR_LOADFLAG_ALL);
	ASSERT_NE(figure, nullptr);
	MoveTo(figure, 5.0f);
	// Across the face of the tube between its +x and +z edges, 0.1 above
	// its second ring (bone 2, palette entry 1).
	const f32 start[3] = {6.0f, 0.6f, 0.05f};
	const f32 end[3] = {4.0f, 0.6f, 0.05f};
	ASSERT_TRUE(AddOnFigure(figure, 1, 4, start, end));
	const QR_Decal* decal = OnlyDecal();
	ASSERT_NE(decal, nullptr);
	EXPECT_EQ(decal->myFirstBone, 1);
	EXPECT_EQ(decal->myLastBone, 4);
	EXPECT_NEAR(decal->myPosition[0], 5.1f, 1e-5f);
	ASSERT_FALSE(decal->myVertices.empty());
	for (const QR_DecalVertex& vertex : decal->myVertices)
	{
		// In bind space on the face x + z = 0.15, within the half diagonal
		// of the (turned) square around the hit, nearest to the ring at 0.5.
		EXPECT_NEAR(vertex.myX + vertex.myZ, 0.15f, 1e-5f);
		EXPECT_NEAR(vertex.myY, 0.6f, 0.1f * std::sqrt(2.0f) + 1e-5f);
		EXPECT_TRUE(vertex.myBone == 1 || vertex.myBone == 2) << vertex.myBone;
	}

	for (const f32 at : {5.0f, 7.5f})
	{
		SCOPED_TRACE(at);
		MoveTo(figure, at);
		const std::vector<QR_DecalVertex> drawn = Draw();
		ASSERT_EQ(drawn.size(), decal->myVertices.size());
		for (size_t v = 0; v < drawn.size(); ++v)
		{
			EXPECT_NEAR(drawn[v].myX, decal->myVertices[v].myX + at, 1e-5f);
			EXPECT_NEAR(drawn[v].myY, decal->myVertices[v].myY, 1e-5f);
		}
	}
	delete figure;
	EXPECT_EQ(myManager->FindSet(mySet)->myDecalCount, 0);
}

TEST_F(QR_DecalModelTest, ASkinnedDecalWhoseBonesAreNotAllInThePaletteIsRefused)
{
	QR_MainObject* figure = QR_MainObject::Create(FixturePath("figure4.qrb").c_str(), QR_LOADFLAG_ALL);
	ASSERT_NE(figure, nullptr);
	MoveTo(figure, 0.0f);
	struct PaletteCase
	{
		s32 myFirstBone, myLastBone;
		const char* myLog;
	};
	// The mesh's bytes name palette entries 0..3.
	const PaletteCase cases[] = {
		{1, 2, "names bone 2 outside the palette of 2 bones"},
		{2, 4, "names bone 3 outside the palette of 3 bones"},
		{3, 9, "bones 3..9 are not bones of the model"},
		{-1, 2, "bones -1..2 are not bones of the model"},
	};
	const f32 start[3] = {1.0f, 0.6f, 0.05f};
	const f32 end[3] = {-1.0f, 0.6f, 0.05f};
	for (const PaletteCase& c : cases)
	{
		SCOPED_TRACE(c.myLog);
		myLogLines.myLines.clear();
		EXPECT_FALSE(AddOnFigure(figure, c.myFirstBone, c.myLastBone, start, end));
		EXPECT_EQ(myLogLines.CountContaining(c.myLog), 1);
		EXPECT_EQ(myManager->FindSet(mySet)->myDecalCount, 0);
	}
	EXPECT_TRUE(AddOnFigure(figure, 1, 4, start, end));
	delete figure;
}
