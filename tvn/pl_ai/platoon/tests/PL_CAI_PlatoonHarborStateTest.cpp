// A platoon of a harbor bot running its mission states through the real
// game: the mission switch builds the state, the state's orders leave
// through the bot's command interface and the game's unit drives there.
#include "PL_CAI_HarborBotTest.h"
#include "PL_AIPlayer.h"
#include "PL_CAI_AI.h"
#include "PL_CAI_BotContainer.h"
#include "PL_CAI_CommanderAI.h"
#include "PL_CAI_CommanderAI_Data.h"
#include "PL_CAI_GameObjectContainer.h"
#include "PL_CAI_GameUnit.h"
#include "PL_CAI_Platoon.h"
#include "PL_CAI_Platoon_MissionStates.h"
#include "PL_CAI_Zone.h"
#include "PLG_Unit.h"
#include "QC_Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
	constexpr u8 locBotSlot = 1;
	constexpr u8 locEnemySlot = 3;

	f32 locDistance2D(const QC_Vector3f& aFirst, const QC_Vector3f& aSecond)
	{
		return std::hypot(aFirst.x - aSecond.x, aFirst.z - aSecond.z);
	}

	class PL_CAI_PlatoonHarborStateTest : public PL_CAI_HarborBotTest
	{
	protected:
		void SetUp() override
		{
			PL_CAI_HarborBotTest::SetUp();
			QC_Random::Seed(7);
		}
		void TearDown() override
		{
			myPlatoon.reset();
			myZone.reset();
			PL_CAI_HarborBotTest::TearDown();
		}

		PL_AIPlayer& Bot() const { return *myBots->GetBot(locBotSlot); }
		PL_CAI_AI& AI() const { return *Bot().GetAI(); }
		PL_CAI_CommanderAI_Data& Data() const { return *AI().GetCommander()->GetData(); }

		std::unique_ptr<PL_CAI_Zone> myZone;
		std::unique_ptr<PL_CAI_Platoon> myPlatoon;
	};
}

TEST_F(PL_CAI_PlatoonHarborStateTest, ACapturePlatoonOfABotDrivesItsTankToTheZonesSubArea)
{
	ASSERT_TRUE(MakeMatch() && MakeBots()) << myLog.Joined();
	ASSERT_TRUE(CreateArmourBot(locBotSlot, 1) && CreateArmourBot(locEnemySlot, 2)) << myLog.Joined();
	Frames(4);
	PLG_Unit* tank = MakeUnitAt("breakwaterTank", locBotSlot, 300.0f);
	ASSERT_NE(tank, nullptr);
	Frames(2);
	PL_CAI_GameUnit* unit = AI().GetObjects().GetUnit(tank->GetUnitId());
	ASSERT_NE(unit, nullptr);
	const QC_Vector3f start = *tank->GetPosition();

	// A neutral zone 400 away with one sub-area, as the zone publishing
	// hands it to the bot for one step.
	myZone = std::make_unique<PL_CAI_Zone>();
	myZone->myId = 61;
	myZone->myPosition = QC_Vector3f(start.x, 0.0f, start.z + 400.0f);
	PL_CAI_PerimeterPoint area;
	area.myId = 610;
	area.myPosition = myZone->myPosition;
	area.myRadius = 20.0f;
	myZone->myPerimeterPoints.push_back(area);
	Data().myNeutralVictoryLocations = { myZone.get() };
	Data().myPerimeterPoints = { &myZone->myPerimeterPoints.back() };

	myPlatoon.reset(PL_CAI_Platoon::Create(&Data(), AI().GetCommander()->GetAIFile(), nullptr, &AI().GetWrapper()));
	ASSERT_NE(myPlatoon, nullptr);
	myPlatoon->AddUnit(unit, false);
	PL_CAI_Mission capture = PL_CAI_Mission();
	capture.myMissionType = PL_CAI_Platoon::MISSION_CAPTURE;
	capture.myMissionId = 5;
	capture.myTargetType = PL_CAI_Platoon::TARGET_ZONE;
	capture.myTargetId = myZone->myId;
	myPlatoon->SetMission(capture);
	(void)myPlatoon->Update();
	PL_CAI_Platoon_State* state = myPlatoon->GetState();
	ASSERT_NE(dynamic_cast<PL_CAI_Platoon_State_Capture_Area*>(state), nullptr);
	EXPECT_EQ(state->GetSubState(), PL_CAI_Platoon_State::SUBSTATE_MOVING);
	ASSERT_EQ(unit->myCurrentOrder, PL_CAI_BaseUnit::ORDER_MOVING) << myLog.Joined();
	EXPECT_LT(locDistance2D(unit->myDestination, area.myPosition), 100.0f);

	// The game takes the order: the tank heads for the sub-area.
	Data().myNeutralVictoryLocations.clear();
	Data().myPerimeterPoints.clear();
	Frames(480);
	EXPECT_LT(locDistance2D(*tank->GetPosition(), area.myPosition), locDistance2D(start, area.myPosition) - 50.0f) << myLog.Joined();
}
