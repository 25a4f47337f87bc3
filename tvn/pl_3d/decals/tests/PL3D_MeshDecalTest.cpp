// Decals projected onto the meshes of a model: which bones take part (shown
// standing and now), the level's index range, the hit nearest the shot's
// start, the steep normal bent towards up, one request per skin group and the
// mesh whose vertices cannot be had, on models of flat squares made here.
#include "PL3D_DecalManager.h"

#include "LogCapture.h"
#include "PL3D_DecalTestModel.h"

#include "QC_Hash.h"
#include "QI_Time.h"
#include "QR_DecalManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
	using namespace PL3D_DecalTestModels;

	class PL3D_MeshDecalTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			QI_Time::ourCurrentTime = 50.0f;
			ASSERT_TRUE(QR_DecalManager::Create());
			mySet = QR_DecalManager::ourManager->AddDecalSetWithInstance(nullptr, nullptr);
			PL3D_DecalAtlas* atlas = new PL3D_DecalAtlas();
			atlas->myEntries.push_back({"Scorch", QC_HashString("Scorch"), 0.0f, 0.0f, 0.5f, 0.5f});
			ASSERT_TRUE(PL3D_DecalManager::CreateInstance(atlas, mySet));
		}
		void TearDown() override
		{
			PL3D_DecalManager::Destroy();
			QI_Time::ourCurrentTime = 0.0f;
		}

		std::vector<const QR_Decal*> Decals() const
		{
			std::vector<const QR_Decal*> decals;
			for (const QR_DecalGroup* group : QR_DecalManager::ourManager->FindSet(mySet)->myGroups)
				for (const QR_Decal* decal : group->myDecals)
					decals.push_back(decal);
			return decals;
		}

		// A shot along +z from z = -10 to z = 20 at (x, y).
		void Shoot(DecalModel& aModel, f32 anX, f32 aY, f32 aHalfSize, s32 aLevel, u32 anImage = QC_HashString("Scorch"))
		{
			const f32 start[3] = {anX, aY, -10.0f};
			const f32 end[3] = {anX, aY, 20.0f};
			PL3D_DecalManager::GetInstance()->CreateDecal(aModel.myInstance, start, end, aHalfSize, anImage, 77, aLevel);
		}

		s32 mySet = -1;
	};

	// Squares facing the shot (along +z) at depth z.
	DecalSquare DecalFacing(f32 aZ, f32 aHalf = 4.0f) { return {{0.0f, 0.0f, aZ}, 'z', aHalf}; }
	// Off the shot's line.
	DecalSquare DecalAside() { return {{50.0f, 0.0f, 0.0f}, 'z', 4.0f}; }
}

TEST_F(PL3D_MeshDecalTest, TheShotsFirstSurfaceAmongTheShownBonesTakesTheDecal)
{
	struct Case
	{
		const char* myWhat;
		std::vector<DecalBone> myBones;
		s32 myState;
		f32 myHalfSize;
		s32 myLevel;
		std::vector<s32> myDecalBones; // the bones that carry a decal
	};
	DecalBone front{{{DecalFacing(0.0f)}}};
	DecalBone back{{{DecalFacing(6.0f)}}};
	DecalBone hiddenStanding = front;
	hiddenStanding.myShownStandingFlag = false;
	DecalBone hiddenHurt = front;
	hiddenHurt.myShownHurtFlag = false;
	DecalBone twoLevels{{{DecalAside()}, {DecalFacing(0.0f)}}};
	DecalBone noMesh;
	noMesh.myNoMeshFlag = true;
	const Case cases[] = {
		{"the nearer of two bones, in either order", {back, front}, 0, 1.0f, 1, {1}},
		{"the nearer of two bones, first", {front, back}, 0, 1.0f, 1, {0}},
		{"a decal large enough to reach both", {front, back}, 0, 8.0f, 1, {0, 1}},
		{"a bone not shown standing is passed", {hiddenStanding, back}, 0, 1.0f, 1, {1}},
		{"a bone hidden in the current state is passed", {hiddenHurt, back}, 1, 1.0f, 1, {1}},
		{"shown in the current state", {hiddenHurt, back}, 0, 1.0f, 1, {0}},
		{"a bone without a mesh", {noMesh, back}, 0, 1.0f, 1, {1}},
		{"level 1 takes the first range (aside)", {twoLevels}, 0, 1.0f, 1, {}},
		{"level 3 takes the last of two ranges", {twoLevels}, 0, 1.0f, 3, {0}},
		{"level 0 places nothing", {front}, 0, 1.0f, 0, {}},
		{"a half size of 0.1 places nothing", {front}, 0, 0.1f, 1, {}},
		{"0.11 places one", {front}, 0, 0.11f, 1, {0}},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myWhat);
		DecalModel model(c.myBones);
		model.SetState(c.myState);
		Shoot(model, 0.5f, 0.5f, c.myHalfSize, c.myLevel);
		std::vector<s32> bones;
		for (const QR_Decal* decal : Decals())
		{
			bones.push_back(decal->myFirstBone);
			EXPECT_EQ(decal->myKey, 77);
			EXPECT_EQ(decal->myModel, model.myInstance);
			EXPECT_FLOAT_EQ(decal->mySize, 2.0f * c.myHalfSize);
			EXPECT_FLOAT_EQ(decal->myLifetime, PL3D_DecalManager::ourLifeTimeMeshed);
			// Every decal is cut around the first surface's hit.
			EXPECT_FLOAT_EQ(decal->myPosition[2], c.myDecalBones.empty() ? 0.0f : (c.myBones[c.myDecalBones[0]].myLevels.back()[0].myCentre[2]));
		}
		std::sort(bones.begin(), bones.end());
		EXPECT_EQ(bones, c.myDecalBones);
		QR_DecalManager::ourManager->RemoveKeyFromAllSets(77);
	}
	// An image the atlas lacks.
	DecalModel model({front});
	Shoot(model, 0.5f, 0.5f, 1.0f, 1, QC_HashString("Missing"));
	EXPECT_TRUE(Decals().empty());
}

TEST_F(PL3D_MeshDecalTest, ASteepSurfaceTakesTheDecalWithItsNormalBentTowardsUp)
{
	// A wall facing +x (normal (1, 0, 0)) and a floor facing up, shot from
	// above the wall's front and from above the floor. The bent normal
	// (0.7071, 0.7071, 0) with tangent (0, 0, -1) cuts the wall over the
	// tangent's half size along z and sqrt(2) times that along y.
	DecalModel wall({DecalBone{{{{{0.0f, 0.0f, 0.0f}, 'x', 6.0f}}}}});
	const f32 half = 1.0f;
	{
		const f32 start[3] = {5.0f, 0.5f, 0.25f};
		const f32 end[3] = {-5.0f, 0.5f, 0.25f};
		PL3D_DecalManager::GetInstance()->CreateDecal(wall.myInstance, start, end, half, QC_HashString("Scorch"), 77, 1);
	}
	ASSERT_EQ(Decals().size(), 1u);
	f32 low[3] = {1e9f, 1e9f, 1e9f}, high[3] = {-1e9f, -1e9f, -1e9f};
	for (const QR_DecalVertex& v : Decals()[0]->myVertices)
	{
		const f32 p[3] = {v.myX, v.myY, v.myZ};
		for (s32 a = 0; a < 3; ++a)
		{
			low[a] = std::min(low[a], p[a]);
			high[a] = std::max(high[a], p[a]);
		}
	}
	EXPECT_NEAR(high[1] - low[1], 2.0f * half * 1.41421f, 1e-3f);
	EXPECT_NEAR(high[2] - low[2], 2.0f * half, 1e-3f);
	EXPECT_NEAR(low[1], 0.5f - half * 1.41421f, 1e-3f);

	// A floor's normal (0, 1, 0) stays: the cut lies flat within the
	// square of the half size's diagonal around the hit.
	QR_DecalManager::ourManager->RemoveKeyFromAllSets(77);
	DecalModel floor({DecalBone{{{{{0.0f, 0.0f, 0.0f}, 'y', 6.0f}}}}});
	const f32 start[3] = {0.5f, 5.0f, 0.25f};
	const f32 end[3] = {0.5f, -5.0f, 0.25f};
	PL3D_DecalManager::GetInstance()->CreateDecal(floor.myInstance, start, end, half, QC_HashString("Scorch"), 77, 1);
	ASSERT_EQ(Decals().size(), 1u);
	for (const QR_DecalVertex& v : Decals()[0]->myVertices)
	{
		EXPECT_NEAR(v.myY, 0.0f, 1e-4f);
		EXPECT_LE(std::max(std::fabs(v.myX - 0.5f), std::fabs(v.myZ - 0.25f)), half * 1.41422f);
	}
}

TEST_F(PL3D_MeshDecalTest, ASkinGroupIsOneRequestOverItsBones)
{
	// Bones 0 and 1 share one skinned mesh (group 4); bone 2 is rigid.
	DecalBone skin{{{DecalFacing(0.0f)}}};
	skin.mySkinnedFlag = true;
	skin.myGroup = 4;
	DecalBone sharing;
	sharing.myNoMeshFlag = true;
	sharing.mySkinnedFlag = true;
	sharing.myGroup = 4;
	DecalBone rigid{{{DecalFacing(0.5f)}}};
	DecalModel model({skin, sharing, rigid});
	for (u32 b = 0; b < 3; ++b)
		model.myInstance->myBones[b].myMatrix = QC_Matrix44();
	Shoot(model, 0.5f, 0.5f, 1.0f, 1);
	const std::vector<const QR_Decal*> decals = Decals();
	ASSERT_EQ(decals.size(), 2u);
	s32 skinned = 0;
	for (const QR_Decal* decal : decals)
	{
		if (decal->myLastBone == -1)
		{
			EXPECT_EQ(decal->myFirstBone, 2);
			continue;
		}
		++skinned;
		EXPECT_EQ(decal->myFirstBone, 0);
		EXPECT_EQ(decal->myLastBone, 1);
		EXPECT_FLOAT_EQ(decal->myPosition[2], 0.0f); // the skin's surface comes first
	}
	EXPECT_EQ(skinned, 1);
}

TEST_F(PL3D_MeshDecalTest, AMeshWithoutVerticesEndsTheDecalWithAnError)
{
	LogCapture log;
	DecalBone front{{{DecalFacing(0.0f)}}};
	DecalBone broken{{{DecalFacing(6.0f)}}};
	broken.myNoVerticesFlag = true;
	DecalModel model({front, broken});
	Shoot(model, 0.5f, 0.5f, 1.0f, 1);
	EXPECT_TRUE(Decals().empty());
	EXPECT_TRUE(log.Contains("TECHTEAM: Couldn't access mesh vertex data. Mesh: ")) << log.Joined();
}
