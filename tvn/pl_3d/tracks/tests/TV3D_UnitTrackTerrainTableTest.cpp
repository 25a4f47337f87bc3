#include "TV3D_UnitTrackTerrainTable.h"
#include "TV3D_UnitTrackTerrainType.h"
#include "TV3D_UnitTracks.h"

#include "Ice.h"
#include "PLCO_DataDirectory.h"
#include "PLCO_DemoMapFixture.h"
#include "QC_Hash.h"

#include <gtest/gtest.h>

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
