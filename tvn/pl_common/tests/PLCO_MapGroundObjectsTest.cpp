// The props of the demo mission on the map: the piers' ground model stands on
// the ground where each pier instance puts it, and a prop that cannot be
// placed fails the map.
#include "PLCO_DemoMapFixture.h"

#include "PLCO_IMapGround.h"
#include "QC_Hash.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
	// Replaces the first aOld of aText with aNew; false when there is none.
	bool ReplaceFirst(std::string& aText, const std::string& aOld, const std::string& aNew)
	{
		const size_t at = aText.find(aOld);
		if (at == std::string::npos)
			return false;
		aText.replace(at, aOld.size(), aNew);
		return true;
	}
}

TEST_F(DemoMap, PiersStandOnTheGroundWhereTheirInstancesPutThem)
{
	// pierEast: 30 x 6 deck along x at (450, 1200), top 6; pierSouth turned
	// by a heading of 90 degrees, so along z, at (360, 1290), top 7.
	struct Case
	{
		float myX;
		float myZ;
		bool myOnDeckFlag;
		float myTop;
	} cases[] = {
		{450.0f, 1200.0f, true, 6.0f},
		{462.0f, 1201.0f, true, 6.0f},
		{450.0f, 1212.0f, false, 0.0f},
		{360.0f, 1302.0f, true, 7.0f},
		{372.0f, 1290.0f, false, 0.0f},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(testing::Message() << "at " << c.myX << ", " << c.myZ);
		const float ground = myMap->GetGroundY(c.myX, c.myZ, false, false);
		float top = -1.0f;
		ASSERT_EQ(myMap->GetObjectY(c.myX, c.myZ, top), c.myOnDeckFlag);
		if (!c.myOnDeckFlag)
		{
			EXPECT_FLOAT_EQ(myMap->GetGroundY(c.myX, c.myZ, false, true), ground);
			continue;
		}
		ASSERT_LT(ground, c.myTop);
		EXPECT_FLOAT_EQ(top, c.myTop);
		EXPECT_FLOAT_EQ(myMap->GetGroundY(c.myX, c.myZ, false, true), c.myTop);
		// The deformable grid was copied before the props were placed.
		const size_t cell = size_t(c.myX / 3.0f) + size_t(c.myZ / 3.0f) * 513;
		EXPECT_EQ(myMap->GetDeformedHeightMap()[cell], myMap->GetHeightMap()[cell]);
	}

	ASSERT_EQ(myMap->GetGroundObjectCount(), 2);
	const std::vector<PLCO_Map::PropGroundObject>& props = myMap->GetPropGroundObjects();
	ASSERT_EQ(props.size(), 2u);
	EXPECT_EQ(props[0].myInstanceId, QC_HashString("pierEast"));
	EXPECT_EQ(props[1].myInstanceId, QC_HashString("pierSouth"));
	EXPECT_NE(props[0].myObject, props[1].myObject);

	// A projectile mover sees the deck through the ground interface.
	const PLCO_IMapGround& ground = *myMap;
	EXPECT_FLOAT_EQ(ground.GetWaterLevel(), 4.0f);
	QC_Vector3f hit;
	ASSERT_TRUE(ground.IntersectSegment(QC_Vector3f(450.0f, 20.0f, 1200.0f), QC_Vector3f(450.0f, -1.0f, 1200.0f),
		PLCO_IMapGround::INTERSECT_GROUND | PLCO_IMapGround::INTERSECT_OBJECTS, hit));
	EXPECT_NEAR(hit.y, 6.0f, 1e-4f);
	ASSERT_TRUE(ground.IntersectSegment(QC_Vector3f(450.0f, 20.0f, 1200.0f), QC_Vector3f(450.0f, -1.0f, 1200.0f),
		PLCO_IMapGround::INTERSECT_WATER, hit));
	EXPECT_NEAR(hit.y, 4.0f, 1e-4f);
}

TEST_F(DemoMap, APropThatCannotBePlacedFailsTheMap)
{
	// Each case edits a copy of the harbor mission (and of the prop types it
	// reads); this test makes its own maps. Compiled file names keep the
	// data's '\' separators.
	struct Case
	{
		const char* myMissionOld;
		const char* myMissionNew;
		const char* myTypesOld;
		const char* myTypesNew;
		const char* myMessage;
	} cases[] = {
		{"myType pier", "myType raft", "", "", "missing type information for raft"},
		{"", "", "myGetYModel maps/harbor/pier_gety.lwo", "myGetYModel maps/harbor/nothing.lwo",
			"error in script for myGetYModel (maps\\harbor\\nothing.lwo)."},
		{"", "", "myGetYModel maps/harbor/pier_gety.lwo",
			"mySlotFile maps/harbor/pier.lws\n\t\tmyDeathEffects\n\t\t{\n\t\t\tDeathEffect\n\t\t\t{\n"
			"\t\t\t\tmyGetYFile maps/harbor/gone.lwo\n\t\t\t}\n\t\t}",
			"Couldn't create ground wreck object from GetYModel. (model: maps\\harbor\\gone.lwo)"},
	};
	PLCO_Map::Release();
	myMap = nullptr;
	const std::string mission = TestTempFolder::Read("maps/harbor/harbor.zadiv");
	const std::string types = TestTempFolder::Read("proptypes.zadiv");
	int index = 0;
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myMessage);
		const std::string name = "variant" + std::to_string(index++);
		std::string missionText = mission;
		std::string typesText = types;
		ASSERT_TRUE(ReplaceFirst(missionText, "myPropTypeDatabase proptypes.ice", "myPropTypeDatabase " + name + ".ice"));
		ASSERT_TRUE(!c.myMissionOld[0] || ReplaceFirst(missionText, c.myMissionOld, c.myMissionNew));
		ASSERT_TRUE(!c.myTypesOld[0] || ReplaceFirst(typesText, c.myTypesOld, c.myTypesNew));
		TestTempFolder::Write("maps/harbor/" + name + ".zadiv", missionText);
		TestTempFolder::Write(name + ".zadiv", typesText);
		myLines.clear();
		std::unique_ptr<PLCO_MissionInfo> variant = ReadMission(("maps/harbor/" + name + ".ice").c_str());
		ASSERT_NE(variant, nullptr) << testing::PrintToString(myLines);
		EXPECT_FALSE(PLCO_Map::Create(*variant));
		EXPECT_EQ(PLCO_Map::GetInstance(), nullptr);
		EXPECT_EQ(CountContaining(c.myMessage), 1) << testing::PrintToString(myLines);
	}
	ASSERT_TRUE(PLCO_Map::Create(*ourMission));
	myMap = PLCO_Map::GetInstance();
}
