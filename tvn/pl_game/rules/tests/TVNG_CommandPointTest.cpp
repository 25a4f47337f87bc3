// Command points on the harbor: units of one team capture a neutral point
// by standing in every perimeter point, the other team neutralises it by
// contesting one; the players, the game mode and the scripts hear each
// change as they rely on; a match saved in the middle of a capture goes on
// as the run that never stopped.
#include "TVNG_CommandPointTestSupport.h"

#include "PLCO_PersistentDynamicMember.h"

namespace
{
	const std::string locOwnerEvent = "SetCommandPointOwner(7,";
}

TEST_F(TVNG_CommandPointTest, ATeamCapturesANeutralPointOnlyWithUnitsInEveryPerimeterPoint)
{
	ASSERT_TRUE(MakeMatch()) << myLog.Joined();
	TVNG_CommandPoint* point = AddWarehouse();
	ASSERT_NE(point, nullptr) << myLog.Joined();
	EXPECT_EQ(myMode->myLines, std::vector<std::string>{"Add"});
	PLG_Unit* rifles = Place(2, 300.0f, 285.0f);
	ASSERT_NE(rifles, nullptr);
	ClearRecords();

	// One perimeter point is taken, the command point stays neutral.
	Run(3.0f);
	EXPECT_EQ(point->GetTeam(), 0);
	EXPECT_EQ(point->GetInternalState(), TVNG_CommandPoint::STATE_NEUTRAL);
	EXPECT_EQ(point->FindPerimeterPoint(North())->GetTeam(), 2);
	EXPECT_EQ(point->FindPerimeterPoint(South())->GetTeam(), 0);
	EXPECT_EQ(point->GetNumUniquePlayersHoldingZone(), 2);
	EXPECT_TRUE(Starting(myFirst->myLines, locOwnerEvent).empty());
	EXPECT_EQ(Starting(myScript.myEvents, "OnPerimeterPointCaptured"),
		std::vector<std::string>{"OnPerimeterPointCaptured " + std::to_string(North()) + " 2"});

	// A second squad fills the other one.
	ClearRecords();
	ASSERT_NE(Place(2, 300.0f, 315.0f), nullptr);
	Run(2.0f);
	EXPECT_EQ(point->GetTeam(), 2);
	EXPECT_EQ(point->GetInternalState(), TVNG_CommandPoint::STATE_HELD);
	EXPECT_EQ(myPoints->CountOwnedBy(2), 1);
	// Players hear the owner once; the mode twice, by team index and then
	// by team id; the zone events come twice each.
	EXPECT_EQ(Starting(myFirst->myLines, locOwnerEvent), std::vector<std::string>{"SetCommandPointOwner(7, 2)"});
	EXPECT_EQ(myMode->myLines, (std::vector<std::string>{"Owner 7 1", "Owner 7 2"}));
	EXPECT_EQ(Starting(myScript.myEvents, "OnZoneTaken"), (std::vector<std::string>{"OnZoneTaken 7 2", "OnZoneTaken 7 2"}));
	EXPECT_EQ(Starting(myScript.myEvents, "OnCommandPointCaptured"),
		(std::vector<std::string>{"OnCommandPointCaptured 7 2", "OnCommandPointCaptured 7 2"}));
	// Each capturing player is credited (20 per perimeter point).
	EXPECT_FLOAT_EQ(myGame->GetPlayers().GetSlot(2)->myCapturingScore, 40.0f);
}

TEST_F(TVNG_CommandPointTest, TheOtherTeamNeutralisesAHeldPointByContestingOnePerimeterPoint)
{
	ASSERT_TRUE(MakeMatch()) << myLog.Joined();
	TVNG_CommandPoint* point = AddWarehouse(2);
	ASSERT_NE(point, nullptr) << myLog.Joined();
	EXPECT_EQ(point->GetInternalState(), TVNG_CommandPoint::STATE_HELD);
	ASSERT_NE(Place(2, 300.0f, 285.0f), nullptr);
	ASSERT_NE(Place(0, 300.0f, 316.0f), nullptr);
	ClearRecords();

	Run(3.0f);
	EXPECT_EQ(point->GetTeam(), 0);
	EXPECT_EQ(point->GetInternalState(), TVNG_CommandPoint::STATE_NEUTRAL);
	// The neutralisation sends the owner 0 twice, raises the zone event
	// once with no owner, and the mode hears the index of no team, then 0.
	EXPECT_EQ(Starting(myFirst->myLines, locOwnerEvent), (std::vector<std::string>{"SetCommandPointOwner(7, 0)", "SetCommandPointOwner(7, 0)"}));
	EXPECT_EQ(Starting(myScript.myEvents, "OnZoneTaken"), std::vector<std::string>{"OnZoneTaken 7 0"});
	EXPECT_TRUE(Starting(myScript.myEvents, "OnCommandPointCaptured").empty());
	EXPECT_EQ(myMode->myLines, (std::vector<std::string>{"Owner 7 2", "Owner 7 0"}));
	// Both teams stand in it: nobody takes it.
	Run(3.0f);
	EXPECT_EQ(point->GetTeam(), 0);
}

TEST_F(TVNG_CommandPointTest, ANonCapturablePointAndAnInactivePointKeepTheirOwner)
{
	ASSERT_TRUE(MakeMatch()) << myLog.Joined();
	TVNG_CommandPoint* point = AddWarehouse(1);
	ASSERT_NE(point, nullptr) << myLog.Joined();
	point->SetCapturable(false);
	EXPECT_EQ(Starting(myFirst->myLines, "SetCommandPointCapturable"), std::vector<std::string>{"SetCommandPointCapturable(7, false)"});
	ASSERT_NE(Place(2, 300.0f, 285.0f), nullptr);
	ASSERT_NE(Place(2, 300.0f, 315.0f), nullptr);
	Run(4.0f);
	EXPECT_EQ(point->GetTeam(), 1);
	EXPECT_EQ(point->GetInternalState(), TVNG_CommandPoint::STATE_HELD);
	EXPECT_EQ(myPoints->CountActiveCapturable(), 0);

	point->SetCapturable(true);
	point->SetActive(false);
	Run(4.0f);
	EXPECT_EQ(point->GetTeam(), 1);
	EXPECT_EQ(myPoints->CountActiveCapturable(), 0);
}

TEST_F(TVNG_CommandPointTest, AddingNeedsAKnownDefinitionAndASecondAddOfAnIdChangesNothing)
{
	ASSERT_TRUE(MakeMatch()) << myLog.Joined();
	EXPECT_FALSE(myPoints->AddCommandPoint(3, "noSuchPlace", QC_Vector3f(0.0f, 0.0f, 0.0f), 10.0f, 1, ""));
	EXPECT_TRUE(myLog.Contains("Tried to add Command Point with unknown definition ('noSuchPlace')"));
	EXPECT_EQ(myPoints->GetCount(), 0);

	ASSERT_NE(AddWarehouse(1), nullptr);
	EXPECT_TRUE(myPoints->AddCommandPoint(WAREHOUSE, "cpBreakwater", QC_Vector3f(0.0f, 0.0f, 0.0f), 1.0f, 2, ""));
	EXPECT_EQ(myPoints->GetCount(), 1);
	EXPECT_EQ(myPoints->FindCommandPoint(WAREHOUSE)->GetTeam(), 1);
	// The mode's default owner wins over the owner given.
	myMode->myDefaultOwner = 2;
	ASSERT_TRUE(myPoints->AddCommandPoint(BREAKWATER, "cpBreakwater", QC_Vector3f(500.0f, 0.0f, 300.0f), 5.0f, 1, ""));
	TVNG_CommandPoint* breakwater = myPoints->FindCommandPoint(BREAKWATER);
	EXPECT_EQ(breakwater->GetTeam(), 2);
	EXPECT_EQ(breakwater->GetToWCaptureOrder(), 2);
	EXPECT_EQ(myPoints->FindByToWCaptureOrder(2), breakwater);
	EXPECT_EQ(myPoints->CountOwnedBy(0), 2);
	EXPECT_EQ(myPoints->CountOwnedBy(2), 1);
	EXPECT_EQ(myPoints->FindPerimeterPoint(South()), myPoints->FindCommandPoint(WAREHOUSE)->GetPerimeterPoint(1));
}

TEST_F(TVNG_CommandPointTest, AJoiningPlayerLearnsThePointsTheirPerimeterAndFortificationPoints)
{
	ASSERT_TRUE(MakeMatch()) << myLog.Joined();
	TVNG_CommandPoint* point = AddWarehouse(1);
	ASSERT_NE(point, nullptr);
	ASSERT_TRUE(point->FindPerimeterPoint(North())->AddFortificationPoint("fortWarehouseNest", 1)) << myLog.Joined();
	PLG_RecordingPlayer& late = JoinWithLines(3);
	const s32 fortification = s32(QC_HashString("fortWarehouseNest"));
	EXPECT_EQ(Starting(late.myLines, "AddC").size(), 2u);
	EXPECT_EQ(Starting(late.myLines, "AddCNMH_Zone"),
		std::vector<std::string>{"AddCNMH_Zone(" + std::to_string(North()) + ", " + std::to_string(fortification) + ", 1)"});
	EXPECT_EQ(Starting(late.myLines, "AddPerimeterPoint").size(), 2u);
	EXPECT_EQ(Starting(late.myLines, "SetCommandPointActive"), std::vector<std::string>{"SetCommandPointActive(7, true)"});
}

TEST_F(TVNG_CommandPointTest, AMatchSavedInTheMiddleOfACaptureGoesOnAsTheRunThatNeverStopped)
{
	ASSERT_TRUE(MakeMatch()) << myLog.Joined();
	TVNG_CommandPoint* point = AddWarehouse();
	ASSERT_NE(point, nullptr);
	ASSERT_NE(Place(2, 300.0f, 285.0f), nullptr);
	Run(2.1f);
	ASSERT_EQ(point->FindPerimeterPoint(North())->GetTeam(), 2);
	const f32 nextUpdate = point->GetNextUpdateTime();
	ASSERT_TRUE(SaveAndLoad()) << myLog.Joined();
	point = myPoints->FindCommandPoint(WAREHOUSE);
	ASSERT_NE(point, nullptr);
	EXPECT_STREQ(point->GetDefinition(), "cpWarehouse");
	EXPECT_STREQ(point->GetDeploymentZoneName(), "warehouseZone");
	EXPECT_EQ(point->GetAssaultCaptureOrder(), 1);
	EXPECT_FLOAT_EQ(point->GetNextUpdateTime(), nextUpdate);
	ASSERT_EQ(point->GetNumPerimeterPoints(), 2);
	EXPECT_EQ(point->FindPerimeterPoint(North())->GetTeam(), 2);
	EXPECT_FLOAT_EQ(point->FindPerimeterPoint(South())->GetRadius(), 10.0f);
	EXPECT_EQ(point->GetTeam(), 0);

	ClearRecords();
	ASSERT_NE(Place(2, 300.0f, 315.0f), nullptr);
	Run(2.0f);
	EXPECT_EQ(point->GetTeam(), 2);
	EXPECT_EQ(myMode->myLines, (std::vector<std::string>{"Owner 7 1", "Owner 7 2"}));
}

TEST_F(TVNG_CommandPointTest, ALoadRefusesMembersOfAnotherType)
{
	ASSERT_TRUE(MakeMatch()) << myLog.Joined();
	TVNG_CommandPoint* point = AddWarehouse();
	ASSERT_NE(point, nullptr);
	PLCO_PersistentDynamicMember stranger("TVNG_Building", 1);
	EXPECT_FALSE(myPoints->CreateDynamicMember(stranger));
	EXPECT_FALSE(point->CreateDynamicMember(stranger));
	EXPECT_FALSE(point->GetPerimeterPoint(0)->CreateDynamicMember(stranger));
	EXPECT_EQ(myPoints->GetCount(), 1);
	EXPECT_EQ(point->GetNumPerimeterPoints(), 2);
}
