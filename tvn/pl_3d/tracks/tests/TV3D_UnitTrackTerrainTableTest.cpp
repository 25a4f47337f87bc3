#include "TV3D_UnitTrackTerrainTable.h"
#include "TV3D_UnitTrackTerrainType.h"
#include "TV3D_UnitTracks.h"

#include "Ice.h"
#include "PLCO_DataDirectory.h"
#include "PLCO_DemoMapFixture.h"
#include "QC_Hash.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

namespace
{
	class TV3D_UnitTrackTerrainTableTest : public DemoMap
	{
	protected:
		void TearDown() override
		{
			TV3D_UnitTracks::FreeTerrainTypes();
			TV3D_UnitTracks::ourMaterialAtHook = nullptr;
			DemoMap::TearDown();
		}
	};
}

TEST_F(TV3D_UnitTrackTerrainTableTest, TheHarborsGroundMaterialsHaveTheirMud)
{
	const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
	ASSERT_NE(directory, nullptr);
	const Ice* files = Ice::GetMember(directory->GetDataRoot(), "myRenderFiles", Ice::FAIL_SILENT);
	ASSERT_NE(files, nullptr);
	const TV3D_UnitTrackTerrainTable& table = TV3D_UnitTrackTerrainTable::GetInstance(files);
	ASSERT_EQ(table.Count(), 3u);
	struct Case
	{
		const char* myMaterial;
		const char* myExpected;
		f32 myBuildup;
		f32 myRed;
	} cases[] = {
		{"GROUND_DEFAULT", "GROUND_DEFAULT", 0.5f, 0.35f},
		{"SAND", "SAND", 0.8f, 0.76f},
		{"ROCK", "ROCK", 0.05f, 0.45f},
		{"WATER", "GROUND_DEFAULT", 0.5f, 0.35f}, // not in the file: the default
	};
	for (const Case& c : cases)
	{
		const TV3D_UnitTrackTerrainType& type = table.Find(QC_HashString(c.myMaterial));
		EXPECT_EQ(type.myMaterial, c.myExpected) << c.myMaterial;
		EXPECT_FLOAT_EQ(type.myCrudBuildup, c.myBuildup) << c.myMaterial;
		EXPECT_FLOAT_EQ(type.myCrudColor[0], c.myRed) << c.myMaterial;
	}
	// The lookup under a point goes through the ground's material hook.
	TV3D_UnitTracks::ourMaterialAtHook = [](f32 anX, f32) { return QC_HashString(anX < 0.0f ? "SAND" : "ROCK"); };
	EXPECT_EQ(TV3D_UnitTracks::GetTerrainType(QC_Vector3f(-1.0f, 0.0f, 0.0f)).myMaterial, "SAND");
	EXPECT_EQ(TV3D_UnitTracks::GetTerrainType(QC_Vector3f(1.0f, 0.0f, 0.0f)).myMaterial, "ROCK");
}

// The terrain texture's texels: one per height-map cell of a 513 x 513 map,
// the type under (3i, 3j) as (bump, diffuse, 0, bump) x 255; other sizes
// write nothing (the texture keeps its content).
TEST_F(TV3D_UnitTrackTerrainTableTest, TheTerrainTexelsHoldEachCellsBumpAndDiffuseIntensity)
{
	const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
	ASSERT_NE(directory, nullptr);
	TV3D_UnitTracks::ourRenderFiles = Ice::GetMember(directory->GetDataRoot(), "myRenderFiles", Ice::FAIL_SILENT);
	// Sand west of x = 300, rock from z = 600 on, the default elsewhere.
	TV3D_UnitTracks::ourMaterialAtHook = [](f32 anX, f32 aZ) {
		return QC_HashString(anX < 300.0f ? "SAND" : (aZ >= 600.0f ? "ROCK" : "GROUND_DEFAULT"));
	};
	std::vector<u32> texels;
	for (const s32 size : {512, 257, 514})
		EXPECT_FALSE(TV3D_UnitTracks::BuildTerrainTexels(size, size, texels)) << size;
	EXPECT_FALSE(TV3D_UnitTracks::BuildTerrainTexels(513, 512, texels));
	EXPECT_TRUE(texels.empty());
	ASSERT_TRUE(TV3D_UnitTracks::BuildTerrainTexels(513, 513, texels));
	ASSERT_EQ(texels.size(), size_t(512 * 512));
	struct Case
	{
		s32 myColumn, myRow;
		u32 myExpected;
	} cases[] = {
		{0, 0, 0xFF0066FFu}, // sand: bump 1, diffuse 0.4 (102)
		{99, 0, 0xFF0066FFu}, // x = 297
		{100, 0, 0xCC0099CCu}, // x = 300: the default, bump 0.8 (204), diffuse 0.6 (153)
		{100, 199, 0xCC0099CCu}, // z = 597
		{100, 200, 0x33003333u}, // z = 600: rock, 0.2 and 0.2 (51)
		{511, 511, 0x33003333u},
	};
	for (const Case& c : cases)
		EXPECT_EQ(texels[size_t(c.myRow) * 512 + size_t(c.myColumn)], c.myExpected) << c.myColumn << " " << c.myRow;

	// Intensities beyond 0..1 in a (modded) terrain file give the nearest
	// byte, not a wrapped one (2.5 x 255 would wrap to 125).
	std::ofstream("unittracks_beyond.zadiv") << "INCLUDE types/unittracks.zadiv\n"
												 "UnitTracks DefaultTracks\n{\n\tmyTerrainTypes\n\t{\n"
												 "\t\tUnitTrackTerrainType\n\t\t{\n\t\t\tmyMaterial GROUND_DEFAULT\n"
												 "\t\t\tmyBumpIntensity 2.5\n\t\t\tmyDiffuseIntensity -0.5\n\t\t}\n\t}\n}\n";
	Ice* beyond = Ice::Create("unittracks_beyond.zadiv");
	ASSERT_NE(beyond, nullptr);
	TV3D_UnitTrackTerrainTable::GetInstance(TV3D_UnitTracks::ourRenderFiles).Load(beyond);
	Ice::Delete(beyond);
	TV3D_UnitTracks::ourMaterialAtHook = nullptr;
	ASSERT_TRUE(TV3D_UnitTracks::BuildTerrainTexels(513, 513, texels));
	EXPECT_EQ(texels[0], 0xFF0000FFu);
	TV3D_UnitTracks::ourRenderFiles = nullptr;
}
