#include "PLCO_SlotManager.h"

#include "PLCO_MissionInfo.h"
#include "PLCO_UnitDataTestSupport.h"
#include "TVNO_GameSetup.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
	// The building missions of the unit data fixtures (see write_buildings
	// in tools/fixtures/make_unit_data.py).
	class PLCO_SlotManagerTest : public PLCO_UnitData::Fixture
	{
	protected:
		bool InitMission(const char* aMission)
		{
			return myMission.InitFromData(aMission);
		}

		TVNO_GameSetup mySettings;
		PLCO_MissionInfo myMission{&mySettings};
		PLCO_SlotManager myManager;
	};

	struct SlotDeleter
	{
		void operator()(PLCO_Slot* aSlot) const { delete aSlot; }
	};
}

TEST_F(PLCO_SlotManagerTest, LoadsOneSetPerSlotFileAndNumbersItsFourOrientations)
{
	ASSERT_TRUE(InitMission("mission_slots.ice")) << AllLines();
	// Twice: the second Init starts again from no sets.
	ASSERT_TRUE(myManager.Init(myMission)) << AllLines();
	ASSERT_TRUE(myManager.Init(myMission)) << AllLines();

	// Three buildings use the house's file, one the tower's; the mill's file
	// is refused and the tower after it still loads.
	ASSERT_EQ(myManager.GetCount(), 2) << AllLines();
	EXPECT_EQ(CountLines("PLCO_SlotManager::Init(): failed to create slot for file 'buildings/mill.lws'"), 2) << AllLines();
	EXPECT_EQ(myManager.Find("buildings/mill.lws"), nullptr);
	EXPECT_EQ(myManager.Find("buildings/HOUSE.lws"), myManager.Find("buildings/house.lws"));

	struct Case
	{
		const char* myFile;
		s32 mySetNumber;
		float mySizeX;
		float mySizeY;
	};
	const Case cases[] = {
		{"buildings/house.lws", 0, 4.0f, 2.0f},
		{"buildings/tower.lws", 1, 2.0f, 8.0f},
	};
	for (const Case& c : cases)
	{
		const PLCO_Slot* slot = myManager.Find(c.myFile);
		ASSERT_NE(slot, nullptr) << c.myFile;
		EXPECT_STREQ(slot->GetFileName(), c.myFile);
		for (s32 orientation = 0; orientation < 4; ++orientation)
		{
			const s32 running = 4 * c.mySetNumber + orientation;
			const PLCO_Slot::RotatedRep* rep = myManager.GetRep(running);
			EXPECT_EQ(rep, slot->GetRep(orientation)) << c.myFile << " " << orientation;
			EXPECT_EQ(myManager.GetRepIndex(rep), running) << c.myFile << " " << orientation;
		}
		EXPECT_EQ(myManager.GetRep(4 * c.mySetNumber)->mySizeX, c.mySizeX) << c.myFile;
		EXPECT_EQ(myManager.GetRep(4 * c.mySetNumber)->mySizeY, c.mySizeY) << c.myFile;
	}
	// The house turned by a quarter turn.
	EXPECT_EQ(myManager.GetRep(1)->mySizeX, 6.0f);

	for (s32 outside : {-1, 8, 1 << 30})
		EXPECT_EQ(myManager.GetRep(outside), nullptr) << outside;
	// The same file read again is another set: not the manager's.
	std::unique_ptr<PLCO_Slot, SlotDeleter> foreign(PLCO_Slot::Create("buildings/house.lws"));
	ASSERT_NE(foreign, nullptr);
	EXPECT_EQ(myManager.GetRepIndex(foreign->GetRep(0)), -1);
	EXPECT_EQ(myManager.GetRepIndex(nullptr), -1);

	myManager.Clear();
	EXPECT_EQ(myManager.GetCount(), 0);
	EXPECT_EQ(myManager.GetRep(0), nullptr);
	EXPECT_EQ(myManager.Find("buildings/house.lws"), nullptr);
}

TEST_F(PLCO_SlotManagerTest, FailsWhenABuildingTypeIsMissing)
{
	ASSERT_TRUE(InitMission("mission_slots_notype.ice")) << AllLines();
	EXPECT_FALSE(myManager.Init(myMission));
	EXPECT_EQ(CountLines("PLCO_SlotManager::Init(): failed to find building type data 'ghost'"), 1) << AllLines();
}
