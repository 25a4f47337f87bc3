// The game-side decal manager: the atlas, its creation failures and the
// ground decals laid on the demo harbor's height grid.
#include "PL3D_DecalManager.h"

#include "PLCO_DemoMapFixture.h"

#include "Ice.h"
#include "QC_Hash.h"
#include "QI_Time.h"
#include "QR_DecalManager.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
	std::string AtlasFixture(const char* aName)
	{
		return std::string(TVN_DECAL_FIXTURES) + "/" + aName;
	}

	// The harbor's map with the renderer's decal manager and the game's, on a
	// set without a texture, around the fixture atlas of a 256 x 256 texture.
	class PL3D_DecalManagerTest : public DemoMap
	{
	protected:
		// Order matters here: the set must exist before CreateInstance can be given its index, and
		// the atlas must load first because the game's manager is built around it. The frame clock
		// is set to 100 s before anything is placed, so decals start at a known time.
		void SetUp() override
		{
			DemoMap::SetUp();
			QI_Time::ourCurrentTime = 100.0f;
			ASSERT_TRUE(QR_DecalManager::Create());
			mySet = QR_DecalManager::ourManager->AddDecalSetWithInstance(nullptr, nullptr);
			PL3D_DecalAtlas* atlas = PL3D_DecalManager::LoadAtlas(AtlasFixture("decal_atlas.ice").c_str(), 256, 256);
			ASSERT_NE(atlas, nullptr);
			ASSERT_TRUE(PL3D_DecalManager::CreateInstance(atlas, mySet));
			// Groups ground decals by x alone in strips 100 wide, cutting off the fraction: x =
			// 301.5 gives cell 3 and x = 1 gives cell 0. The placement test derives the keys it
			// expects from the same rule.
			PL3D_DecalManager::ourCellIndexHook = [](const f32 (&aPosition)[3]) { return s32(aPosition[0] / 100.0f); };
		}
		void TearDown() override
		{
			PL3D_DecalManager::Destroy();
			PL3D_DecalManager::ourCellIndexHook = nullptr;
			QI_Time::ourCurrentTime = 0.0f;
			DemoMap::TearDown();
		}

		// The decals of the set, over all groups.
		std::vector<const QR_Decal*> Decals() const
		{
			// The pointers refer to decals the set holds, so a caller collects them afresh after
			// removing a key.
			std::vector<const QR_Decal*> decals;
			const QR_DecalSet* set = QR_DecalManager::ourManager->FindSet(mySet);
			for (const QR_DecalGroup* group : set->myGroups)
				for (const QR_Decal* decal : group->myDecals)
					decals.push_back(decal);
			return decals;
		}

		f32 GroundSample(s32 aX, s32 aZ) const
		{
			// Samples are stored row by row along x, in 1/512 of a height unit: a stored 1024 is a
			// height of 2. No range check is made, so callers clamp the indices first.
			return f32(myMap->GetDeformedHeightMap()[size_t(aZ) * size_t(myMap->GetWidth()) + size_t(aX)]) / 512.0f;
		}

		s32 mySet = -1;
	};
}

TEST_F(PL3D_DecalManagerTest, TheAtlasHoldsItsRectanglesAsFractionsSortedByHash)
{
	const PL3D_DecalAtlas& atlas = PL3D_DecalManager::GetInstance()->GetAtlas();
	ASSERT_EQ(atlas.myEntries.size(), 4u);
	// Strictly ascending, so two entries with the same hash would fail here as well as a wrong
	// order.
	for (size_t i = 1; i < atlas.myEntries.size(); ++i)
		EXPECT_LT(atlas.myEntries[i - 1].myHash, atlas.myEntries[i].myHash);
	struct Case
	{
		const char* myName;
		// Left, top, width and height as fractions of the 256 x 256 texture: a width of 0.25 is 64
		// texels.
		f32 myRect[4];
	};
	const Case cases[] = {
		{"ScorchMark_Ground", {0.0f, 0.0f, 0.5f, 0.5f}},
		{"BulletHole", {0.5f, 0.0f, 0.25f, 0.25f}},
		{"CraterRim", {0.5f, 0.25f, 0.5f, 0.75f}},
		{"Unsized", {0.0f, 0.0f, 0.0f, 0.0f}}, // missing members read 0
	};
	for (const Case& c : cases)
	{
		const PL3D_DecalAtlasEntry* entry = atlas.Find(QC_HashString(c.myName));
		ASSERT_NE(entry, nullptr) << c.myName;
		EXPECT_EQ(entry->myName, c.myName);
		const f32 got[4] = {entry->myU, entry->myV, entry->myWidth, entry->myHeight};
		for (s32 k = 0; k < 4; ++k)
			EXPECT_FLOAT_EQ(got[k], c.myRect[k]) << c.myName << " " << k;
	}
	EXPECT_EQ(atlas.Find(QC_HashString("Missing")), nullptr);
	// No list, an empty list or no file: no atlas.
	EXPECT_EQ(PL3D_DecalManager::LoadAtlas(AtlasFixture("decal_atlas_empty.ice").c_str(), 256, 256), nullptr);
	EXPECT_EQ(PL3D_DecalManager::LoadAtlas(AtlasFixture("decal_atlas_nolist.ice").c_str(), 256, 256), nullptr);
	EXPECT_EQ(PL3D_DecalManager::LoadAtlas(AtlasFixture("no_such_atlas.ice").c_str(), 256, 256), nullptr);
}

TEST_F(PL3D_DecalManagerTest, WithoutRenderDataCreateFailsAndKeepsTheRenderersDecals)
{
	// SetUp has already made an instance, which has to go first so that the null check below tells
	// the result of the failed Create.
	PL3D_DecalManager::Destroy();
	PL3D_DecalManager::ourRenderFiles = nullptr;
	EXPECT_FALSE(PL3D_DecalManager::Create());
	EXPECT_EQ(PL3D_DecalManager::GetInstance(), nullptr);
	EXPECT_NE(QR_DecalManager::ourManager, nullptr);
	EXPECT_TRUE(myLog.Contains("did not find data in renderfiles\n!!!!!! PL3D_DecalManager::Create FAILED !!!!!!"))
		<< myLog.Joined();
}

TEST_F(PL3D_DecalManagerTest, AGroundDecalLiesOnTheHeightGridWithinItsLimits)
{
	PL3D_DecalManager& decals = *PL3D_DecalManager::GetInstance();
	const u32 scorch = QC_HashString("ScorchMark_Ground");
	const s32 width = myMap->GetWidth();
	const s32 height = myMap->GetHeight();
	// Grid points are 3 units apart, so the last of width points lies at 3 * (width - 1).
	const f32 farX = 3.0f * f32(width - 1);
	const f32 farZ = 3.0f * f32(height - 1);
	struct Case
	{
		const char* myWhat;
		f32 myX, myZ, myHalfSize;
		u32 myHash;
		bool myPlacedFlag;
	};
	// The two grid cases differ only in x. From 301.5 a half size of 22.4 spans 279.1 to 323.9,
	// which is cells 93 to 107, or 15 cells and 16 points. From 300 it spans 277.6 to 322.4, cells
	// 92 to 107, which needs 17 points and so 17 x 16 = 272 vertices.
	const Case cases[] = {
		{"a half size of 0.5 places nothing", 300.0f, 300.0f, 0.5f, scorch, false},
		{"0.6 places a decal", 300.0f, 300.0f, 0.6f, scorch, true},
		{"an entry the atlas lacks", 300.0f, 300.0f, 2.0f, QC_HashString("Missing"), false},
		// 15 x 15 cells: 16 x 16 points, 256 vertices.
		{"16 x 16 grid points", 301.5f, 301.5f, 22.4f, scorch, true},
		// 16 x 15 cells: 17 x 16 points, over 256.
		{"17 x 16 grid points", 300.0f, 301.5f, 22.4f, scorch, false},
		{"at the map's corner, clamped", 1.0f, 1.0f, 4.0f, scorch, true},
		{"beyond the far corner, less than a cell", farX + 10.0f, farZ + 10.0f, 4.0f, scorch, false},
	};
	s32 previousKey = 0;
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myWhat);
		// Clears the decal of the case before, so that the count below belongs to this case alone.
		// The first pass has placed nothing yet.
		QR_DecalManager::ourManager->RemoveKeyFromAllSets(previousKey);
		previousKey = PL3D_DecalManager::GROUND_GROUP + s32(c.myX / 100.0f);
		const f32 y = myMap->GetGroundY(c.myX, c.myZ, false, false);
		const f32 at[3] = {c.myX, y, c.myZ};
		decals.CreateGroundDecal(c.myHash, at, c.myHalfSize, 60.0f);
		const std::vector<const QR_Decal*> placed = Decals();
		ASSERT_EQ(placed.size(), c.myPlacedFlag ? 1u : 0u);
		if (!c.myPlacedFlag)
			continue;
		const QR_Decal& decal = *placed[0];
		EXPECT_EQ(decal.myKey, PL3D_DecalManager::GROUND_GROUP + s32(c.myX / 100.0f));
		EXPECT_FLOAT_EQ(decal.mySize, 2.0f * c.myHalfSize);
		EXPECT_FLOAT_EQ(decal.myLifetime, 60.0f);
		// Every corner lies on the grid's triangles, 0.001 above: between the
		// lowest and highest sample of its cell.
		for (const QR_DecalVertex& v : decal.myVertices)
		{
			// Clamped to the last but one sample, as the cell's far corners are read at gx + 1 and
			// gz + 1. A vertex exactly on the map's far edge therefore counts to the last cell.
			const s32 gx = std::clamp(s32(v.myX / 3.0f), 0, width - 2);
			const s32 gz = std::clamp(s32(v.myZ / 3.0f), 0, height - 2);
			const f32 samples[4] = {GroundSample(gx, gz), GroundSample(gx + 1, gz), GroundSample(gx, gz + 1),
				GroundSample(gx + 1, gz + 1)};
			// The tolerance is as large as the lift of 0.001, so in effect a vertex may go down to
			// the lowest sample itself and up to 0.002 above the highest.
			EXPECT_GE(v.myY, *std::min_element(samples, samples + 4) + 0.001f - 1e-3f);
			EXPECT_LE(v.myY, *std::max_element(samples, samples + 4) + 0.001f + 1e-3f);
			// The scorch mark's rectangle covers u from 0 to 0.5, so a larger u would reach into
			// the neighbouring atlas entries.
			EXPECT_GE(v.myU, -1e-4f);
			EXPECT_LE(v.myU, 0.5f + 1e-4f);
		}
	}
}

TEST_F(PL3D_DecalManagerTest, DecalsNearAPointStartFadingOut)
{
	PL3D_DecalManager& decals = *PL3D_DecalManager::GetInstance();
	const u32 scorch = QC_HashString("ScorchMark_Ground");
	for (const f32 x : {300.0f, 330.0f})
	{
		const f32 at[3] = {x, myMap->GetGroundY(x, 300.0f, false, false), 300.0f};
		decals.CreateGroundDecal(scorch, at, 2.0f, 60.0f);
	}
	ASSERT_EQ(Decals().size(), 2u);
	// Radius 5 plus half the size (2) reaches the first only.
	const f32 near[3] = {305.0f, Decals()[0]->myPosition[1], 300.0f};
	// The first decal is 5 away and the second 25, against a reach of 5 + 2 = 7.
	PL3D_DecalManager::FadeOutAround(near, 5.0f);
	const std::vector<const QR_Decal*> placed = Decals();
	for (const QR_Decal* decal : placed)
	{
		const bool nearFlag = decal->myPosition[0] < 310.0f;
		// The clock has not moved since the decals were placed, so a fade below 1 has to show at
		// once and not only after some time has passed.
		EXPECT_EQ(QR_DecalManager::GetFade(*decal) < 1.0f, nearFlag) << decal->myPosition[0];
	}
}
