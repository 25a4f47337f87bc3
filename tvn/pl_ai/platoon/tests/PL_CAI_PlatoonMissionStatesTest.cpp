// The platoon mission states among the commander data's units, zones and
// forbidden circles, on a position map that offers places at the inner
// edge of each ring asked for: the arrival rule, the blocked tests of the
// first set against both sets, the hold state's sub-states, the wrapper's
// choice of inner state and its first update, and the shared forms of the
// states' actions.
#include "PL_CAI_Platoon_MissionStates.h"
#include "PL_CAI_Platoon_State_Idle.h"

#include "PLCO_PlayerInfoTable.h"
#include "PLCO_RecordingGame.h"
#include "PLCO_RecordingPlayer.h"
#include "PLCO_TeamPair.h"
#include "PL_CAI_AIFileFixture.h"
#include "PL_CAI_EnemyGroup.h"
#include "PL_CAI_GameWrapper.h"
#include "PL_CAI_PlatoonFixture.h"
#include "PL_CAI_PositionSearch.h"
#include "PL_CAI_Zone.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
	// Offers eight places on the inner edge of every ring, eastwards, all on
	// terrain 1.
	class EdgeMap : public PL_CAI_PlatoonPositions::PositionMap
	{
	public:
		s32 SearchPositions(s32, PL_CAI_PlatoonPositions::Points& someOut, const QC_Vector3f& aCentre, f32 aMin, f32, s32, s32, const QC_Vector3f&,
			bool, s32, const QC_Vector2f*) const override
		{
			for (s32 i = 0; i < 8; ++i)
				someOut.Add(QC_Vector2f(aCentre.x + aMin + f32(i), aCentre.z));
			return PL_CAI_POS_OK;
		}
		s32 GetTerrainValue(s32, const QC_Vector3f&) const override { return 1; }
		bool LineTest(s32, const QC_Vector3f&, const QC_Vector3f&) const override { return true; }
	};

	enum class ZoneSide
	{
		OWN,
		ENEMY,
		NEUTRAL,
	};

	using StateMaker = std::function<PL_CAI_Platoon_State*(PL_CAI_Platoon*, PL_CAI_CommanderAI_Data*, PL_CAI_GameWrapper*)>;

	// A zone state of the case tables: the mission it serves and the side
	// of the zone it is sent to.
	struct ZoneStateCase
	{
		const char* myName;
		StateMaker myMaker;
		s32 myMissionType;
		ZoneSide mySide;
	};

	template <typename T>
	StateMaker Maker()
	{
		return [](PL_CAI_Platoon* aPlatoon, PL_CAI_CommanderAI_Data* aData, PL_CAI_GameWrapper* aWrapper) -> PL_CAI_Platoon_State* {
			return T::Create(aPlatoon, aData, aWrapper);
		};
	}

	class PL_CAI_PlatoonMissionStatesTest : public PL_CAI_PlatoonFixture
	{
	protected:
		void SetUp() override
		{
			SetGameTime(100.0f);
			WriteMinimalBotFiles();
			ASSERT_NO_FATAL_FAILURE(MakeCommander());
			myTable.GetPlayer(ourSlot)->myTeam = ourTeam;
			myWrapper = std::make_unique<PL_CAI_GameWrapper>(0, &myPlayer, &myGame, nullptr);
			ASSERT_NO_FATAL_FAILURE(MakePlatoon(myWrapper.get()));

			myTank.myMovementClass = PL_CAI_Type::MOVEMENT_GROUND_VEHICLE;
			myTank.myTargetClass = PL_CAI_Type::TARGET_GROUND;
			myTank.myMetaCategory = 2;
			myTank.mySpeed = 10.0f;
			myTank.myViewRange = 100.0f;
			myTank.myHasMoverFlag = true;
			myTank.myHasShooterFlag = true;
		}

		// A unit of aType at aPosition, its own squad, full health.
		PL_CAI_GameUnit* MakeUnit(u16 anId, const QC_Vector3f& aPosition, const PL_CAI_Type& aType) { return NewUnit(anId, aType, aPosition, anId); }
		// A unit of the bot in the platoon, idle.
		PL_CAI_GameUnit* Own(u16 anId, const QC_Vector3f& aPosition, const PL_CAI_Type& aType)
		{
			PL_CAI_GameUnit* unit = MakeUnit(anId, aPosition, aType);
			unit->myLastValidTerrainId = 1;
			unit->myCurrentOrder = PL_CAI_BaseUnit::ORDER_IDLE;
			unit->myDestination = aPosition;
			Enlist(unit);
			return unit;
		}
		PL_CAI_GameUnit* Enemy(u16 anId, const QC_Vector3f& aPosition, const PL_CAI_Type& aType)
		{
			PL_CAI_GameUnit* unit = MakeUnit(anId, aPosition, aType);
			unit->myIsVisibleFlag = true;
			myData->myVisibleEnemies.push_back(unit);
			return unit;
		}
		// Zone 40 with one sub-area at (500, 500), radius 20.
		PL_CAI_Zone* MakeZone(ZoneSide aSide, s32 anId = 40)
		{
			PL_CAI_Zone* zone = NewZone();
			zone->myId = anId;
			zone->myPosition = QC_Vector3f(500.0f, 0.0f, 500.0f);
			PL_CAI_PerimeterPoint point;
			point.myId = anId * 10;
			point.myPosition = zone->myPosition;
			point.myRadius = 20.0f;
			zone->myPerimeterPoints.push_back(point);
			myData->myPerimeterPoints.push_back(&zone->myPerimeterPoints.back());
			ZoneList(aSide).push_back(zone);
			return zone;
		}
		std::vector<PL_CAI_Zone*>& ZoneList(ZoneSide aSide)
		{
			return aSide == ZoneSide::OWN ? myData->myOwnVictoryLocations
										  : (aSide == ZoneSide::ENEMY ? myData->myEnemyVictoryLocations : myData->myNeutralVictoryLocations);
		}
		void Assign(s32 aType, s32 aTargetType, s32 aTargetId = 40)
		{
			PL_CAI_Mission mission = PL_CAI_Mission();
			mission.myMissionType = aType;
			mission.myMissionId = 21;
			mission.myTargetType = aTargetType;
			mission.myTargetId = aTargetId;
			mission.mySupportReportValue = -1;
			mission.mySupportPosition[0] = -1.0f;
			mission.mySupportPosition[1] = -1.0f;
			myPlatoon->SetMission(mission);
		}
		// The case's mission at a new zone on the case's side, the only
		// victory location; the perimeter points of earlier zones stay
		// listed unless aClearPointsFlag.
		void AssignZoneMission(const ZoneStateCase& aCase, bool aClearPointsFlag)
		{
			for (std::vector<PL_CAI_Zone*>* list :
				{ &myData->myOwnVictoryLocations, &myData->myEnemyVictoryLocations, &myData->myNeutralVictoryLocations })
				list->clear();
			if (aClearPointsFlag)
				myData->myPerimeterPoints.clear();
			MakeZone(aCase.mySide);
			Assign(aCase.myMissionType, PL_CAI_Platoon::TARGET_ZONE);
		}
		void AssignPosition(s32 aType, f32 anX, f32 aZ)
		{
			Assign(aType, PL_CAI_Platoon::TARGET_POSITION);
			myPlatoon->myMission.myTargetPosition[0] = anX;
			myPlatoon->myMission.myTargetPosition[1] = aZ;
		}
		std::unique_ptr<PL_CAI_Platoon_State> Make(const StateMaker& aMaker)
		{
			std::unique_ptr<PL_CAI_Platoon_State> state(aMaker(myPlatoon.get(), myData, myWrapper.get()));
			if (state)
				state->myPositionMap = &myMap;
			return state;
		}
		// A circle of the ground class in the first set or the second.
		void Forbid(bool aFirstSetFlag, f32 anX, f32 aZ, f32 aRadius, s32 aClass = PL_CAI_Type::TARGET_GROUND)
		{
			PL_CAI_ForbiddenCircles& circles = myData->myForbiddenCircles;
			(aFirstSetFlag ? circles.myFrameCentres : circles.myLastingCentres)[aClass].push_back({ anX, aZ });
			(aFirstSetFlag ? circles.myFrameRadii : circles.myLastingRadii)[aClass].push_back(aRadius);
		}
		void ClearCircles()
		{
			for (s32 c = 0; c < PL_CAI_ForbiddenCircles::ourNumClasses; ++c)
			{
				PL_CAI_ForbiddenCircles& circles = myData->myForbiddenCircles;
				circles.myFrameCentres[c].clear();
				circles.myFrameRadii[c].clear();
				circles.myLastingCentres[c].clear();
				circles.myLastingRadii[c].clear();
			}
		}
		// Runs the update and the action as the base's Run does.
		static s32 Step(PL_CAI_Platoon_State& aState)
		{
			aState.myPreviousSubState = aState.myCurrentSubState;
			aState.myCurrentSubState = aState.UpdateState();
			EXPECT_TRUE(aState.ExecuteState());
			return aState.myCurrentSubState;
		}

		static constexpr u8 ourSlot = 3;
		static constexpr s32 ourTeam = 1;
		PLCO_PlayerInfoTable myTable;
		PLCO_TeamPair myTeams;
		PLCO_RecordingPlayer myPlayer{ myTable, ourSlot, myTeams, -1.0f };
		PLCO_RecordingGame myGame{ true };
		std::unique_ptr<PL_CAI_GameWrapper> myWrapper;
		EdgeMap myMap;
		PL_CAI_Type myTank;
	};
}

TEST_F(PL_CAI_PlatoonMissionStatesTest, WithoutCommandedUnitsTheZoneStatesMoveUntilTheGameTimeIsPast1981)
{
	const ZoneStateCase cases[] = {
		{ "defend", Maker<PL_CAI_Platoon_State_Defend_Area>(), PL_CAI_Platoon::MISSION_DEFEND, ZoneSide::OWN },
		{ "break", Maker<PL_CAI_Platoon_State_Break_Area>(), PL_CAI_Platoon::MISSION_BREAK, ZoneSide::ENEMY },
		{ "backup", Maker<PL_CAI_Platoon_State_Area_Backup>(), PL_CAI_Platoon::MISSION_BACKUP, ZoneSide::OWN },
		{ "healing", Maker<PL_CAI_Platoon_State_Healing_Support>(), PL_CAI_Platoon::MISSION_HEALING_SUPPORT, ZoneSide::OWN },
		{ "anti-air", Maker<PL_CAI_Platoon_State_AA_Support>(), PL_CAI_Platoon::MISSION_ANTI_AIR_SUPPORT, ZoneSide::OWN },
		{ "attack", Maker<PL_CAI_Platoon_State_Attack_Area>(), PL_CAI_Platoon::MISSION_ATTACK, ZoneSide::NEUTRAL },
	};
	// The one unit can hit air (the anti-air state needs it) but commands
	// nothing: its squad rides in a transporter.
	myTank.myCanHitClassFlags[PL_CAI_Type::TARGET_AIR] = true;
	Own(1, QC_Vector3f(500.0f, 0.0f, 510.0f), myTank);
	myPlatoon->myUnitsTransporters = myPlatoon->myUnitsToCommand;
	myPlatoon->myUnitsToCommand.clear();
	myPlatoon->myUnitsToCommandIds.clear();
	for (const ZoneStateCase& c : cases)
	{
		SCOPED_TRACE(c.myName);
		AssignZoneMission(c, true);
		std::unique_ptr<PL_CAI_Platoon_State> state = Make(c.myMaker);
		ASSERT_NE(state, nullptr);
		// The arrival is the game time 2001, 20 s after 1981: not below 20.
		for (const auto& [time, expected] : { std::pair{ 100.0f, 1 }, std::pair{ 1981.0f, 1 }, std::pair{ 1981.5f, 2 }, std::pair{ 3000.0f, 2 } })
		{
			QI_Time::ourCurrentTime = time;
			EXPECT_EQ(state->UpdateState(), expected) << "at " << time;
		}
	}
}

TEST_F(PL_CAI_PlatoonMissionStatesTest, ZoneStatesArriveNearerThan200OrWithinTwentySecondsOnlyTheDefendersTimeClampedAt2000)
{
	struct Case
	{
		f32 myDistance;
		f32 mySpeed;
		s32 myDefendExpected;
		s32 myCaptureExpected;
	};
	const Case cases[] = {
		// Speed 0 counts as 0.1: 150 is near enough, 250 takes 2500 s.
		{ 150.0f, 0.0f, 2, 2 },
		{ 250.0f, 0.0f, 1, 1 },
		// Exactly 200 and exactly 20 s: still moving.
		{ 200.0f, 10.0f, 1, 1 },
		{ 399.0f, 20.0f, 2, 2 },
		// Beyond 2000 the arrival rule takes 2000 s whatever the speed; the
		// capture state's nearest sub-area is not clamped: 2.5 s away.
		{ 2500.0f, 1000.0f, 1, 2 },
	};
	PL_CAI_Zone* zone = MakeZone(ZoneSide::OWN);
	myData->myNeutralVictoryLocations.push_back(zone);
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myDistance);
		myTank.mySpeed = c.mySpeed;
		// The zone distances are the ground distances to the sub-areas.
		PL_CAI_GameUnit* unit = Own(1, QC_Vector3f(500.0f - c.myDistance, 0.0f, 500.0f), myTank);
		Assign(PL_CAI_Platoon::MISSION_DEFEND, PL_CAI_Platoon::TARGET_ZONE);
		EXPECT_EQ(Make(Maker<PL_CAI_Platoon_State_Defend_Area>())->UpdateState(), c.myDefendExpected);
		Assign(PL_CAI_Platoon::MISSION_CAPTURE, PL_CAI_Platoon::TARGET_ZONE);
		EXPECT_EQ(Make(Maker<PL_CAI_Platoon_State_Capture_Area>())->UpdateState(), c.myCaptureExpected);
		myPlatoon->RemoveUnit(unit->myId);
	}
}

TEST_F(PL_CAI_PlatoonMissionStatesTest, ASubAreaCentreInAFirstSetCircleBlocksEveryZoneStateAndInASecondSetOneOnlyThoseTestingBoth)
{
	struct Case : ZoneStateCase
	{
		bool myBothSetsFlag;
	};
	const Case cases[] = {
		{ { "capture", Maker<PL_CAI_Platoon_State_Capture_Area>(), PL_CAI_Platoon::MISSION_CAPTURE, ZoneSide::NEUTRAL }, false },
		{ { "defend", Maker<PL_CAI_Platoon_State_Defend_Area>(), PL_CAI_Platoon::MISSION_DEFEND, ZoneSide::OWN }, false },
		{ { "break", Maker<PL_CAI_Platoon_State_Break_Area>(), PL_CAI_Platoon::MISSION_BREAK, ZoneSide::ENEMY }, false },
		{ { "backup", Maker<PL_CAI_Platoon_State_Area_Backup>(), PL_CAI_Platoon::MISSION_BACKUP, ZoneSide::OWN }, false },
		{ { "healing", Maker<PL_CAI_Platoon_State_Healing_Support>(), PL_CAI_Platoon::MISSION_HEALING_SUPPORT, ZoneSide::OWN }, true },
		{ { "attack", Maker<PL_CAI_Platoon_State_Attack_Area>(), PL_CAI_Platoon::MISSION_ATTACK, ZoneSide::NEUTRAL }, true },
	};
	// The units stand far away: without a circle every state moves.
	PL_CAI_GameUnit* unit = Own(1, QC_Vector3f(-1000.0f, 0.0f, 500.0f), myTank);
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		AssignZoneMission(c, false);
		std::unique_ptr<PL_CAI_Platoon_State> state = Make(c.myMaker);
		EXPECT_EQ(state->UpdateState(), 1);
		Forbid(true, 510.0f, 500.0f, 15.0f);
		EXPECT_EQ(state->UpdateState(), 3) << "first set";
		ClearCircles();
		Forbid(false, 510.0f, 500.0f, 15.0f);
		EXPECT_EQ(state->UpdateState(), c.myBothSetsFlag ? 3 : 1) << "second set";
		// A circle of another class blocks nothing.
		ClearCircles();
		Forbid(true, 510.0f, 500.0f, 15.0f, PL_CAI_Type::TARGET_INFANTRY);
		EXPECT_EQ(state->UpdateState(), 1) << "infantry circle";
		ClearCircles();
	}
	// Without units and transporters nothing is blocked.
	myPlatoon->RemoveUnit(unit->myId);
	Forbid(true, 510.0f, 500.0f, 15.0f);
	std::unique_ptr<PL_CAI_Platoon_State> capture = Make(Maker<PL_CAI_Platoon_State_Capture_Area>());
	EXPECT_NE(capture->UpdateState(), 3);
}

TEST_F(PL_CAI_PlatoonMissionStatesTest, TheHoldStateReportsByTheNearestCommandedUnitsDistanceAndTravelTime)
{
	struct Case
	{
		const char* myName;
		f32 myDistance;
		f32 mySpeed;
		s32 myExpected;
	};
	const Case cases[] = {
		{ "near", 140.0f, 0.0f, 2 },
		{ "16 s", 160.0f, 10.0f, 2 },
		{ "40 s", 400.0f, 10.0f, 1 },
		// Exactly 150 and 20 s: still on the way.
		{ "edge", 150.0f, 7.5f, 1 },
		// 5000 and more counts as no unit: 1000 away and 200 s.
		{ "out of reach", 5000.0f, 100000.0f, 1 },
	};
	const QC_Vector3f target(2000.0f, 0.0f, 2000.0f);
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		myTank.mySpeed = c.mySpeed;
		PL_CAI_GameUnit* unit = Own(1, QC_Vector3f(target.x - c.myDistance, 0.0f, target.z), myTank);
		AssignPosition(PL_CAI_Platoon::MISSION_HOLD_AREA, target.x, target.z);
		std::unique_ptr<PL_CAI_Platoon_State> state = Make(Maker<PL_CAI_Platoon_State_Hold_Area>());
		EXPECT_EQ(state->UpdateState(), c.myExpected);
		myPlatoon->RemoveUnit(unit->myId);
	}

	// Without a mission 0 wherever the units stand; a target in a circle
	// of either set of the lead's class: 3.
	Own(1, QC_Vector3f(target.x - 10.0f, 0.0f, target.z), myTank);
	std::unique_ptr<PL_CAI_Platoon_State> state = Make(Maker<PL_CAI_Platoon_State_Hold_Area>());
	myPlatoon->ClearMission();
	EXPECT_EQ(state->UpdateState(), 0);
	AssignPosition(PL_CAI_Platoon::MISSION_HOLD_AREA, target.x, target.z);
	EXPECT_EQ(state->UpdateState(), 2);
	Forbid(false, target.x, target.z + 30.0f, 40.0f);
	EXPECT_EQ(state->UpdateState(), 3);
}

TEST_F(PL_CAI_PlatoonMissionStatesTest, TheHoldStateGathersAtItsTargetAndTurnsBackUnitsHeadingIntoCircles)
{
	PL_CAI_GameUnit* unit = Own(1, QC_Vector3f(1900.0f, 0.0f, 2000.0f), myTank);
	AssignPosition(PL_CAI_Platoon::MISSION_HOLD_AREA, 2000.0f, 2000.0f);
	std::unique_ptr<PL_CAI_Platoon_State> state = Make(Maker<PL_CAI_Platoon_State_Hold_Area>());
	state->myTargetSubAreaIndex = 4;
	state->myTargetUnitId = 9;
	// Arrived (100 away): the units near the target gather in band 2 of its
	// ring; the target unit goes on entering, the sub-area index stays.
	EXPECT_EQ(Step(*state), 2);
	EXPECT_EQ(state->myTargetUnitId, -1);
	EXPECT_EQ(state->myTargetSubAreaIndex, 4);
	EXPECT_EQ(unit->myCurrentOrder, PL_CAI_BaseUnit::ORDER_MOVING);
	EXPECT_GT(unit->myDestination.x, 2000.0f);

	// Blocked (the target forbidden) and without a mission alike: the
	// whole target goes; a unit already walking out of the circle keeps
	// its way, one on its way into the circle turns back.
	PL_CAI_GameUnit* entering = Own(2, QC_Vector3f(1800.0f, 0.0f, 2000.0f), myTank);
	Forbid(true, 2000.0f, 2000.0f, 50.0f);
	for (const bool missionFlag : { true, false })
	{
		SCOPED_TRACE(missionFlag);
		if (missionFlag)
			AssignPosition(PL_CAI_Platoon::MISSION_HOLD_AREA, 2000.0f, 2000.0f);
		else
			myPlatoon->ClearMission();
		state->myTargetSubAreaIndex = 4;
		state->myTargetUnitId = 9;
		unit->myPosition = QC_Vector3f(2010.0f, 0.0f, 2000.0f);
		unit->myCurrentOrder = PL_CAI_BaseUnit::ORDER_MOVING;
		unit->myDestination = QC_Vector3f(2200.0f, 0.0f, 2000.0f);
		entering->myCurrentOrder = PL_CAI_BaseUnit::ORDER_MOVING;
		entering->myDestination = QC_Vector3f(2020.0f, 0.0f, 2000.0f);
		EXPECT_EQ(Step(*state), missionFlag ? 3 : 0);
		EXPECT_EQ(state->myTargetUnitId, -1);
		EXPECT_EQ(state->myTargetSubAreaIndex, -1);
		EXPECT_EQ(unit->myDestination.x, 2200.0f);
		EXPECT_EQ(entering->myCurrentOrder, PL_CAI_BaseUnit::ORDER_MOVING);
		EXPECT_GE(std::hypot(entering->myDestination.x - 2000.0f, entering->myDestination.z - 2000.0f), 50.0f);
	}
}

TEST_F(PL_CAI_PlatoonMissionStatesTest, TheWrapperRunsTheInnerStateTheTargetAsksForAndSetsTheMissionsStateKind)
{
	struct Case
	{
		const char* myName;
		s32 myTargetType;
		bool myZoneFlag;
		ZoneSide mySide;
		s32 myStance;
		s32 myInnerKind;
		s32 myMissionStateKind;
	};
	using W = PL_CAI_Platoon_State_Hold_Area_Wrapper;
	const Case cases[] = {
		{ "own zone", PL_CAI_Platoon::TARGET_ZONE, true, ZoneSide::OWN, 0, W::INNER_DEFEND, 4 },
		{ "enemy zone", PL_CAI_Platoon::TARGET_ZONE, true, ZoneSide::ENEMY, 0, W::INNER_BREAK, 3 },
		{ "neutral zone", PL_CAI_Platoon::TARGET_ZONE, true, ZoneSide::NEUTRAL, 0, W::INNER_CAPTURE, 2 },
		{ "unknown zone", PL_CAI_Platoon::TARGET_ZONE, false, ZoneSide::OWN, 0, W::INNER_HOLD, 13 },
		// A position is held even where its bytes read as a zone id.
		{ "position", PL_CAI_Platoon::TARGET_POSITION, true, ZoneSide::OWN, 0, W::INNER_HOLD, 13 },
		// Another stance leaves the mission's state kind as built.
		{ "own zone, stance 2", PL_CAI_Platoon::TARGET_ZONE, true, ZoneSide::OWN, 2, W::INNER_DEFEND, 13 },
	};
	Own(1, QC_Vector3f(0.0f, 0.0f, 0.0f), myTank);
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		for (std::vector<PL_CAI_Zone*>* list :
			{ &myData->myOwnVictoryLocations, &myData->myEnemyVictoryLocations, &myData->myNeutralVictoryLocations })
			list->clear();
		myData->myParameters.myAIScriptStance = c.myStance;
		Assign(PL_CAI_Platoon::MISSION_HOLD_AREA, c.myTargetType);
		if (c.myZoneFlag)
			MakeZone(c.mySide, myPlatoon->myMission.myTargetId);
		std::unique_ptr<PL_CAI_Platoon_State> state = Make(Maker<W>());
		ASSERT_NE(state, nullptr);
		W& wrapper = static_cast<W&>(*state);
		EXPECT_EQ(state->GetKind(), PL_CAI_Platoon_State::KIND_HOLD_WRAPPER);
		EXPECT_EQ(myPlatoon->myMission.mySubMissionType, 13);
		EXPECT_NE(dynamic_cast<PL_CAI_Platoon_State_Idle*>(wrapper.GetInnerState()), nullptr);
		EXPECT_EQ(wrapper.GetInnerKind(), W::INNER_NONE);

		const s32 subState = Step(*state);
		EXPECT_EQ(wrapper.GetInnerKind(), c.myInnerKind);
		EXPECT_EQ(myPlatoon->myMission.mySubMissionType, c.myMissionStateKind);
		PL_CAI_Platoon_State* inner = wrapper.GetInnerState();
		ASSERT_NE(inner, nullptr);
		switch (c.myInnerKind)
		{
		case W::INNER_DEFEND:
			EXPECT_NE(dynamic_cast<PL_CAI_Platoon_State_Defend_Area*>(inner), nullptr);
			break;
		case W::INNER_BREAK:
			EXPECT_NE(dynamic_cast<PL_CAI_Platoon_State_Break_Area*>(inner), nullptr);
			break;
		case W::INNER_CAPTURE:
			EXPECT_NE(dynamic_cast<PL_CAI_Platoon_State_Capture_Area*>(inner), nullptr);
			break;
		default:
			EXPECT_NE(dynamic_cast<PL_CAI_Platoon_State_Hold_Area*>(inner), nullptr);
			break;
		}
		// The new inner state got its first sub-state at once: the
		// wrapper's was the Idle state's 0.
		EXPECT_EQ(subState, 0);
		EXPECT_EQ(inner->myCurrentSubState, inner->UpdateState());
		// The next update answers the inner state's sub-state, and the
		// same target keeps the same inner state.
		EXPECT_EQ(Step(*state), inner->myCurrentSubState);
		EXPECT_EQ(wrapper.GetInnerState(), inner);
		EXPECT_TRUE(state->IsPositionInArea(1.0f, 1.0f));
	}
}

TEST_F(PL_CAI_PlatoonMissionStatesTest, AZoneTurningNeutralStaysDefendedWhileTheTeamHoldsASubAreaOnlyUnderStanceZero)
{
	struct Case
	{
		s32 myStance;
		s32 myOwnerTeam;
		s32 myExpected;
	};
	using W = PL_CAI_Platoon_State_Hold_Area_Wrapper;
	const Case cases[] = {
		{ 0, ourTeam, W::INNER_DEFEND },
		// A sub-area of nobody (0) or of the other team is no reason.
		{ 0, 0, W::INNER_CAPTURE },
		{ 0, 2, W::INNER_CAPTURE },
		{ 2, ourTeam, W::INNER_CAPTURE },
		{ 1, ourTeam, W::INNER_CAPTURE },
	};
	Own(1, QC_Vector3f(0.0f, 0.0f, 0.0f), myTank);
	for (const Case& c : cases)
	{
		SCOPED_TRACE(testing::Message() << "stance " << c.myStance << ", owner " << c.myOwnerTeam);
		for (std::vector<PL_CAI_Zone*>* list :
			{ &myData->myOwnVictoryLocations, &myData->myEnemyVictoryLocations, &myData->myNeutralVictoryLocations })
			list->clear();
		myData->myParameters.myAIScriptStance = c.myStance;
		PL_CAI_Zone* zone = MakeZone(ZoneSide::OWN);
		Assign(PL_CAI_Platoon::MISSION_HOLD_AREA, PL_CAI_Platoon::TARGET_ZONE);
		std::unique_ptr<PL_CAI_Platoon_State> state = Make(Maker<W>());
		W& wrapper = static_cast<W&>(*state);
		(void)Step(*state);
		ASSERT_EQ(wrapper.GetInnerKind(), W::INNER_DEFEND);

		myData->myOwnVictoryLocations.clear();
		myData->myNeutralVictoryLocations.push_back(zone);
		zone->myPerimeterPoints[0].myOwnerTeam = c.myOwnerTeam;
		(void)Step(*state);
		EXPECT_EQ(wrapper.GetInnerKind(), c.myExpected);
		EXPECT_EQ(dynamic_cast<PL_CAI_Platoon_State_Defend_Area*>(wrapper.GetInnerState()) != nullptr, c.myExpected == W::INNER_DEFEND);
		EXPECT_EQ(dynamic_cast<PL_CAI_Platoon_State_Capture_Area*>(wrapper.GetInnerState()) != nullptr, c.myExpected == W::INNER_CAPTURE);
		if (c.myStance == 0)
		{
			EXPECT_EQ(myPlatoon->myMission.mySubMissionType, W::GetMissionStateKind(c.myExpected));
		}
	}
}

TEST_F(PL_CAI_PlatoonMissionStatesTest, TheWrappersFirstUpdateIdlesTheUnitsUnlessASaveWasJustLoaded)
{
	using W = PL_CAI_Platoon_State_Hold_Area_Wrapper;
	PL_CAI_GameUnit* unit = Own(1, QC_Vector3f(0.0f, 0.0f, 0.0f), myTank);
	for (const bool loadedFlag : { false, true })
	{
		SCOPED_TRACE(loadedFlag ? "loaded" : "fresh");
		// The held position is forbidden: the inner hold state is blocked
		// and gives the unit (outside the circle) no order of its own.
		AssignPosition(PL_CAI_Platoon::MISSION_HOLD_AREA, 3000.0f, 3000.0f);
		ClearCircles();
		Forbid(true, 3000.0f, 3000.0f, 10.0f);
		myData->myOrdersLoadedFlag = loadedFlag;
		unit->myCurrentOrder = PL_CAI_BaseUnit::ORDER_ATTACKING;
		unit->myStateText = "Attacking Enemy";
		std::unique_ptr<PL_CAI_Platoon_State> state = Make(Maker<W>());
		(void)state->ExecuteState();
		ASSERT_EQ(static_cast<W&>(*state).GetInnerState()->myCurrentSubState, 3);
		EXPECT_FALSE(myData->myOrdersLoadedFlag);
		EXPECT_FALSE(static_cast<W&>(*state).myFirstUpdateFlag);
		EXPECT_EQ(unit->myCurrentOrder, loadedFlag ? PL_CAI_BaseUnit::ORDER_ATTACKING : PL_CAI_BaseUnit::ORDER_IDLE);
		EXPECT_EQ(unit->myStateText, loadedFlag ? "Attacking Enemy" : "IDLE");

		// Only the first update does it.
		unit->myCurrentOrder = PL_CAI_BaseUnit::ORDER_ATTACKING;
		(void)state->ExecuteState();
		EXPECT_EQ(unit->myCurrentOrder, PL_CAI_BaseUnit::ORDER_ATTACKING);
	}
}

TEST_F(PL_CAI_PlatoonMissionStatesTest, TheSharedFormsDropTheTargetAndMoveOnlyTheUnitsTheyConcern)
{
	MakeZone(ZoneSide::OWN);
	Assign(PL_CAI_Platoon::MISSION_DEFEND, PL_CAI_Platoon::TARGET_ZONE);
	std::unique_ptr<PL_CAI_Platoon_State> state = Make(Maker<PL_CAI_Platoon_State_Defend_Area>());

	// Entering sub-state 2 drops the target; staying in it keeps it.
	for (const auto& [previous, keptFlag] : { std::pair{ 2, true }, std::pair{ 1, false }, std::pair{ 0, false }, std::pair{ 3, false } })
	{
		SCOPED_TRACE(previous);
		state->myPreviousSubState = previous;
		state->myTargetUnitId = 9;
		state->myTargetSubAreaIndex = 4;
		state->EnterExecutingForm();
		EXPECT_EQ(state->myTargetUnitId, keptFlag ? 9 : -1);
		EXPECT_EQ(state->myTargetSubAreaIndex, keptFlag ? 4 : -1);
	}

	// Sub-state 0: the unit heading into a circle steps out of it (to just
	// beyond its rim, band 3 of the retreat); the one standing in it with a
	// free destination and the free one keep their orders.
	const QC_Vector3f free(-2000.0f, 0.0f, -2000.0f);
	PL_CAI_GameUnit* heading = Own(1, QC_Vector3f(100.0f, 0.0f, 0.0f), myTank);
	PL_CAI_GameUnit* leaving = Own(2, QC_Vector3f(300.0f, 0.0f, 0.0f), myTank);
	PL_CAI_GameUnit* apart = Own(3, QC_Vector3f(-900.0f, 0.0f, 0.0f), myTank);
	Forbid(true, 300.0f, 0.0f, 50.0f);
	heading->myCurrentOrder = PL_CAI_BaseUnit::ORDER_MOVING;
	heading->myDestination = QC_Vector3f(310.0f, 0.0f, 0.0f);
	leaving->myCurrentOrder = PL_CAI_BaseUnit::ORDER_MOVING;
	leaving->myDestination = free;
	apart->myDestination = free;
	state->myTargetUnitId = 9;
	state->myCurrentSubState = 0;
	ASSERT_TRUE(state->ExecuteState());
	EXPECT_EQ(state->myTargetUnitId, -1);
	EXPECT_GE(heading->myDestination.x, 360.0f);
	EXPECT_EQ(leaving->myDestination, free);
	EXPECT_EQ(apart->myDestination, free);
}

TEST_F(PL_CAI_PlatoonMissionStatesTest, BlockedZoneStatesMoveOutTheUnitsStandingInACircleButNotThoseAlreadyLeaving)
{
	const ZoneStateCase cases[] = {
		{ "defend", Maker<PL_CAI_Platoon_State_Defend_Area>(), PL_CAI_Platoon::MISSION_DEFEND, ZoneSide::OWN },
		{ "break", Maker<PL_CAI_Platoon_State_Break_Area>(), PL_CAI_Platoon::MISSION_BREAK, ZoneSide::ENEMY },
		{ "capture", Maker<PL_CAI_Platoon_State_Capture_Area>(), PL_CAI_Platoon::MISSION_CAPTURE, ZoneSide::NEUTRAL },
	};
	// The circle holds the zone's sub-area centre.
	Forbid(true, 500.0f, 500.0f, 50.0f);
	const QC_Vector3f free(-2000.0f, 0.0f, -2000.0f);
	PL_CAI_GameUnit* standing = Own(1, QC_Vector3f(510.0f, 0.0f, 500.0f), myTank);
	PL_CAI_GameUnit* leaving = Own(2, QC_Vector3f(490.0f, 0.0f, 500.0f), myTank);
	PL_CAI_GameUnit* apart = Own(3, QC_Vector3f(-900.0f, 0.0f, 500.0f), myTank);
	for (const ZoneStateCase& c : cases)
	{
		SCOPED_TRACE(c.myName);
		AssignZoneMission(c, false);
		for (PL_CAI_GameUnit* unit : { standing, leaving, apart })
		{
			unit->myCurrentOrder = PL_CAI_BaseUnit::ORDER_IDLE;
			unit->myDestination = free;
			unit->myStateText = "kept";
		}
		standing->myDestination = standing->myPosition;
		leaving->myCurrentOrder = PL_CAI_BaseUnit::ORDER_MOVING;
		std::unique_ptr<PL_CAI_Platoon_State> state = Make(c.myMaker);
		state->myTargetUnitId = 9;
		EXPECT_EQ(Step(*state), 3);
		EXPECT_EQ(state->myTargetUnitId, -1);
		EXPECT_EQ(standing->myCurrentOrder, PL_CAI_BaseUnit::ORDER_MOVING);
		EXPECT_GE(standing->myDestination.x, 560.0f);
		EXPECT_EQ(leaving->myDestination, free);
		EXPECT_EQ(apart->myDestination, free);
		// Every unit stands inside the area: no squad was stopped.
		EXPECT_EQ(apart->myStateText, "kept");
	}
}

TEST_F(PL_CAI_PlatoonMissionStatesTest, TheBackupStateDropsItsTargetUnitOnEnteringNothingOrBlockedAndItsSubAreaAlways)
{
	struct Case
	{
		s32 myPrevious;
		s32 myCurrent;
		bool myUnitKeptFlag;
	};
	const Case cases[] = {
		{ 0, 0, true },
		{ 2, 0, false },
		{ 3, 3, true },
		{ 0, 3, false },
		{ 1, 3, false },
	};
	MakeZone(ZoneSide::OWN);
	Assign(PL_CAI_Platoon::MISSION_BACKUP, PL_CAI_Platoon::TARGET_ZONE);
	std::unique_ptr<PL_CAI_Platoon_State> state = Make(Maker<PL_CAI_Platoon_State_Area_Backup>());
	for (const Case& c : cases)
	{
		SCOPED_TRACE(testing::Message() << c.myPrevious << " to " << c.myCurrent);
		state->myPreviousSubState = c.myPrevious;
		state->myCurrentSubState = c.myCurrent;
		state->myTargetUnitId = 9;
		state->myTargetSubAreaIndex = 4;
		ASSERT_TRUE(state->ExecuteState());
		EXPECT_EQ(state->myTargetUnitId, c.myUnitKeptFlag ? 9 : -1);
		EXPECT_EQ(state->myTargetSubAreaIndex, -1);
	}
}

TEST_F(PL_CAI_PlatoonMissionStatesTest, AnAttackOnAGroupTargetsItsKnownUnitsAndArrivesByTheGroupsDistance)
{
	PL_CAI_Type enemyType = myTank;
	myTank.mySpeed = 0.0f;
	PL_CAI_GameUnit* unit = Own(1, QC_Vector3f(0.0f, 0.0f, 0.0f), myTank);
	PL_CAI_GameUnit* enemy = Enemy(50, QC_Vector3f(150.0f, 0.0f, 0.0f), enemyType);
	Assign(PL_CAI_Platoon::MISSION_ATTACK, PL_CAI_Platoon::TARGET_ENEMY_GROUP);
	PL_CAI_Mission& mission = myPlatoon->myMission;
	// An unknown id and one out of range are left out.
	const s16 ids[] = { 60, 50, 600 };
	std::copy(std::begin(ids), std::end(ids), mission.myTargetUnitIds);
	mission.myTargetUnitCount = 3;
	std::unique_ptr<PL_CAI_Platoon_State> state = Make(Maker<PL_CAI_Platoon_State_Attack_Area>());
	auto& attack = static_cast<PL_CAI_Platoon_State_Attack_Area&>(*state);
	EXPECT_EQ(attack.CollectTargets(), (std::vector<PL_CAI_GameUnit*>{ enemy }));

	// Speed 0: 150 away is near enough, 250 away is 2500 s away.
	EXPECT_EQ(state->UpdateState(), 2);
	enemy->myPosition = QC_Vector3f(250.0f, 0.0f, 0.0f);
	EXPECT_EQ(state->UpdateState(), 1);
	// A unit standing where its class is forbidden blocks the attack.
	Forbid(false, 0.0f, 0.0f, 20.0f);
	EXPECT_EQ(state->UpdateState(), 3);
	ClearCircles();

	// A position target is attacked at once; without targets no orders,
	// even for a unit heading into a circle.
	AssignPosition(PL_CAI_Platoon::MISSION_ATTACK_POSITION, 800.0f, 800.0f);
	EXPECT_EQ(state->UpdateState(), 2);
	EXPECT_TRUE(attack.CollectTargets().empty());
	unit->myCurrentOrder = PL_CAI_BaseUnit::ORDER_MOVING;
	unit->myDestination = QC_Vector3f(300.0f, 0.0f, 0.0f);
	Forbid(true, 300.0f, 0.0f, 50.0f);
	state->myCurrentSubState = 0;
	state->myTargetUnitId = 9;
	ASSERT_TRUE(state->ExecuteState());
	EXPECT_EQ(unit->myDestination, QC_Vector3f(300.0f, 0.0f, 0.0f));
	EXPECT_EQ(state->myTargetUnitId, 9);

	// Without a mission: 0.
	myPlatoon->ClearMission();
	EXPECT_EQ(state->UpdateState(), 0);
}

TEST_F(PL_CAI_PlatoonMissionStatesTest, TheAntiAirStateShootsTheBestAircraftNearTheZoneOrMovesOn)
{
	PL_CAI_Type flak = myTank;
	flak.myCanHitClassFlags[PL_CAI_Type::TARGET_AIR] = true;
	PL_CAI_ShooterEntry gun;
	gun.myMaxRange = 100.0f;
	flak.myShooters.push_back(gun);
	flak.myBestShooterIndex = 0;
	PL_CAI_Type copter = myTank;
	copter.myTargetClass = PL_CAI_Type::TARGET_AIR;
	copter.myMovementClass = PL_CAI_Type::MOVEMENT_OTHER;

	MakeZone(ZoneSide::OWN);
	Assign(PL_CAI_Platoon::MISSION_ANTI_AIR_SUPPORT, PL_CAI_Platoon::TARGET_ZONE);
	// Without a unit that can hit air there is nothing to do, and the
	// executing action says so and gives no order.
	PL_CAI_GameUnit* tank = Own(1, QC_Vector3f(450.0f, 0.0f, 500.0f), myTank);
	std::unique_ptr<PL_CAI_Platoon_State> state = Make(Maker<PL_CAI_Platoon_State_AA_Support>());
	auto& antiAir = static_cast<PL_CAI_Platoon_State_AA_Support&>(*state);
	EXPECT_EQ(state->UpdateState(), 0);
	antiAir.UpdateExecuteStateAA(myZones.back().get());
	EXPECT_EQ(myLog.CountContaining("No AntiAir units in anti air outfit"), 1);
	EXPECT_EQ(tank->myCurrentOrder, PL_CAI_BaseUnit::ORDER_IDLE);
	myPlatoon->RemoveUnit(tank->myId);

	// 50 from the sub-area: executing. Of the aircraft only those nearer
	// than the gun's 100 to a sub-area centre count; of equal ones the
	// first.
	PL_CAI_GameUnit* gunner = Own(2, QC_Vector3f(450.0f, 0.0f, 500.0f), flak);
	Enemy(70, QC_Vector3f(500.0f, 0.0f, 650.0f), copter);
	PL_CAI_GameUnit* near = Enemy(71, QC_Vector3f(500.0f, 0.0f, 560.0f), copter);
	Enemy(72, QC_Vector3f(500.0f, 0.0f, 570.0f), copter);
	Enemy(73, QC_Vector3f(520.0f, 0.0f, 500.0f), myTank);
	EXPECT_EQ(Step(*state), 2);
	EXPECT_EQ(gunner->myCurrentOrder, PL_CAI_BaseUnit::ORDER_ATTACKING);
	EXPECT_EQ(gunner->myTargetId, near->myId);

	// A position target is executing wherever the units are.
	AssignPosition(PL_CAI_Platoon::MISSION_ANTI_AIR_SUPPORT, 3000.0f, 3000.0f);
	EXPECT_EQ(state->UpdateState(), 2);
}

TEST_F(PL_CAI_PlatoonMissionStatesTest, TheAntiAirStateMovesToTheSupportedUnitElseTheSupportPositionElseTheZone)
{
	PL_CAI_Type flak = myTank;
	flak.myCanHitClassFlags[PL_CAI_Type::TARGET_AIR] = true;
	MakeZone(ZoneSide::OWN);
	Assign(PL_CAI_Platoon::MISSION_ANTI_AIR_SUPPORT, PL_CAI_Platoon::TARGET_ZONE);
	PL_CAI_GameUnit* gunner = Own(1, QC_Vector3f(1500.0f, 0.0f, 500.0f), flak);
	PL_CAI_GameUnit* friendUnit = Own(2, QC_Vector3f(1700.0f, 0.0f, 900.0f), myTank);
	myPlatoon->RemoveUnit(friendUnit->myId);
	std::unique_ptr<PL_CAI_Platoon_State> state = Make(Maker<PL_CAI_Platoon_State_AA_Support>());

	PL_CAI_Mission& mission = myPlatoon->myMission;
	mission.mySupportReportValue = friendUnit->myId;
	mission.mySupportPosition[0] = 1800.0f;
	mission.mySupportPosition[1] = 100.0f;
	EXPECT_EQ(Step(*state), 1);
	EXPECT_NEAR(gunner->myDestination.x, 1700.0f, 1e-3f);
	EXPECT_NEAR(gunner->myDestination.z, 900.0f, 1e-3f);

	// An unknown unit: the support position.
	mission.mySupportReportValue = 99;
	EXPECT_EQ(Step(*state), 1);
	EXPECT_NEAR(gunner->myDestination.x, 1800.0f, 1e-3f);
	EXPECT_NEAR(gunner->myDestination.z, 100.0f, 1e-3f);

	// A negative x sets no position: the platoon heads for the zone.
	mission.mySupportPosition[0] = -1.0f;
	EXPECT_EQ(Step(*state), 1);
	EXPECT_NE(gunner->myDestination, QC_Vector3f(-1.0f, 0.0f, 100.0f));
}

TEST_F(PL_CAI_PlatoonMissionStatesTest, AHealingPlatoonActsOnlyWithARepairerAndGoesToItsPositionsUntilInViewOfThem)
{
	PL_CAI_Type medic = myTank;
	medic.myIsRepairerFlag = true;
	MakeZone(ZoneSide::OWN);
	Assign(PL_CAI_Platoon::MISSION_HEALING_SUPPORT, PL_CAI_Platoon::TARGET_ZONE);

	// Without a repairer nothing happens, however far the positions are.
	PL_CAI_GameUnit* tank = Own(1, QC_Vector3f(-1000.0f, 0.0f, 500.0f), myTank);
	std::unique_ptr<PL_CAI_Platoon_State> state = Make(Maker<PL_CAI_Platoon_State_Healing_Support>());
	auto& healing = static_cast<PL_CAI_Platoon_State_Healing_Support&>(*state);
	(void)Step(*state);
	EXPECT_EQ(tank->myCurrentOrder, PL_CAI_BaseUnit::ORDER_IDLE);
	myPlatoon->RemoveUnit(tank->myId);

	// Farther than the view range (100): every unit to the first position,
	// except one busy in order state 5.
	PL_CAI_GameUnit* healer = Own(2, QC_Vector3f(-1000.0f, 0.0f, 500.0f), medic);
	PL_CAI_GameUnit* busy = Own(3, QC_Vector3f(-1000.0f, 0.0f, 520.0f), myTank);
	busy->myCurrentOrder = PL_CAI_BaseUnit::ORDER_TRANSPORTING;
	(void)Step(*state);
	EXPECT_EQ(healer->myCurrentOrder, PL_CAI_BaseUnit::ORDER_MOVING);
	EXPECT_NEAR(healer->myDestination.x, 500.0f, 15.0f);
	EXPECT_EQ(busy->myCurrentOrder, PL_CAI_BaseUnit::ORDER_TRANSPORTING);

	// Within view range and nobody to heal: the units spread over the
	// positions (a unit of a type without health is never damaged).
	healer->myPosition = QC_Vector3f(450.0f, 0.0f, 500.0f);
	healing.myHealedUnit = healer;
	(void)Step(*state);
	EXPECT_EQ(healing.myHealedUnit, nullptr);
	EXPECT_NEAR(healer->myDestination.x, 500.0f, 15.0f);
	EXPECT_NEAR(healer->myDestination.z, 500.0f, 15.0f);
}

TEST_F(PL_CAI_PlatoonMissionStatesTest, TheMovingStepSendsUnitsToTheirNearestSubAreaOrClosesInOnTheTarget)
{
	for (const auto& [radius, expected] : { std::pair{ 8.0f, 5.0f }, std::pair{ 10.0f, 5.0f }, std::pair{ 11.0f, 6.0f }, std::pair{ 30.0f, 25.0f } })
		EXPECT_FLOAT_EQ(PL_CAI_Platoon_State::GetSubAreaNearRadius(radius), expected) << radius;
	for (const auto& [range, expected] : { std::pair{ 30.0f, 10.0f }, std::pair{ 120.0f, 24.0f }, std::pair{ 400.0f, 40.0f } })
		EXPECT_FLOAT_EQ(PL_CAI_Platoon_State::GetCloseInNearRadius(range), expected) << range;

	// A zone of two sub-areas 400 apart: each unit goes to the one nearest
	// to it.
	PL_CAI_Zone* zone = MakeZone(ZoneSide::NEUTRAL);
	PL_CAI_PerimeterPoint second = zone->myPerimeterPoints[0];
	second.myId += 1;
	second.myPosition.x += 400.0f;
	zone->myPerimeterPoints.push_back(second);
	myData->myPerimeterPoints.clear();
	for (PL_CAI_PerimeterPoint& point : zone->myPerimeterPoints)
		myData->myPerimeterPoints.push_back(&point);
	PL_CAI_GameUnit* west = Own(1, QC_Vector3f(0.0f, 0.0f, 500.0f), myTank);
	PL_CAI_GameUnit* east = Own(2, QC_Vector3f(1500.0f, 0.0f, 500.0f), myTank);
	Assign(PL_CAI_Platoon::MISSION_CAPTURE, PL_CAI_Platoon::TARGET_ZONE);
	std::unique_ptr<PL_CAI_Platoon_State> capture = Make(Maker<PL_CAI_Platoon_State_Capture_Area>());
	capture->myTargetUnitId = 9;
	EXPECT_EQ(Step(*capture), 1);
	EXPECT_EQ(capture->myTargetUnitId, -1);
	ASSERT_EQ(west->myCurrentOrder, PL_CAI_BaseUnit::ORDER_MOVING);
	ASSERT_EQ(east->myCurrentOrder, PL_CAI_BaseUnit::ORDER_MOVING);
	EXPECT_LT(std::abs(west->myDestination.x - 500.0f), 150.0f);
	EXPECT_LT(std::abs(east->myDestination.x - 900.0f), 150.0f);
	myPlatoon->RemoveUnit(east->myId);

	// A position: only the units whose last order lies farther than 150
	// from it close in.
	AssignPosition(PL_CAI_Platoon::MISSION_HOLD_AREA, 3000.0f, 500.0f);
	std::unique_ptr<PL_CAI_Platoon_State> hold = Make(Maker<PL_CAI_Platoon_State_Hold_Area>());
	west->myCurrentOrder = PL_CAI_BaseUnit::ORDER_IDLE;
	west->myOrderPosition = QC_Vector3f(2900.0f, 0.0f, 500.0f);
	EXPECT_EQ(Step(*hold), 1);
	EXPECT_EQ(west->myCurrentOrder, PL_CAI_BaseUnit::ORDER_IDLE);
	west->myOrderPosition = west->myPosition;
	EXPECT_EQ(Step(*hold), 1);
	EXPECT_EQ(west->myCurrentOrder, PL_CAI_BaseUnit::ORDER_MOVING);
	EXPECT_GE(west->myDestination.x, 3000.0f);

	// An enemy group nobody knows any more: the banner, no order.
	Assign(PL_CAI_Platoon::MISSION_ATTACK, PL_CAI_Platoon::TARGET_ENEMY_GROUP);
	myPlatoon->myMission.myTargetUnitIds[0] = 77;
	myPlatoon->myMission.myTargetUnitCount = 1;
	west->myCurrentOrder = PL_CAI_BaseUnit::ORDER_IDLE;
	hold->UpdateMovingState();
	EXPECT_EQ(myLog.CountContaining("ALL UNITS IN ENEMY GROUP ARE DEAD!"), 1);
	EXPECT_EQ(west->myCurrentOrder, PL_CAI_BaseUnit::ORDER_IDLE);
}

TEST_F(PL_CAI_PlatoonMissionStatesTest, AtItsZoneTheDefendStateFightsUnderStanceZeroAndHoldsThePlacesUnderAScriptedStance)
{
	// An enemy of a group of its own stands in the sub-area: fighting there
	// makes it the target sub-area; holding the places leaves the target
	// as entering sub-state 2 left it.
	MakeZone(ZoneSide::OWN);
	Own(1, QC_Vector3f(450.0f, 0.0f, 500.0f), myTank);
	PL_CAI_GameUnit* enemy = Enemy(50, QC_Vector3f(505.0f, 0.0f, 500.0f), myTank);
	myData->myEnemyGroups.push_back(std::make_unique<PL_CAI_EnemyGroup>(enemy, 505.0f, 500.0f, 1.0f, 50.0f, nullptr));
	Assign(PL_CAI_Platoon::MISSION_DEFEND, PL_CAI_Platoon::TARGET_ZONE);
	for (const auto& [stance, expected] : { std::pair{ 0, 0 }, std::pair{ 2, -1 }, std::pair{ 1, -1 } })
	{
		SCOPED_TRACE(stance);
		myData->myParameters.myAIScriptStance = stance;
		std::unique_ptr<PL_CAI_Platoon_State> state = Make(Maker<PL_CAI_Platoon_State_Defend_Area>());
		EXPECT_EQ(Step(*state), 2);
		EXPECT_EQ(state->myTargetSubAreaIndex, expected);
	}
}

TEST_F(PL_CAI_PlatoonMissionStatesTest, AStatesRecordBringsBackWhatItKeepsBetweenUpdatesAndABrokenOneIsRefused)
{
	using W = PL_CAI_Platoon_State_Hold_Area_Wrapper;
	MakeZone(ZoneSide::OWN);
	Own(1, QC_Vector3f(0.0f, 0.0f, 0.0f), myTank);
	PL_CAI_GameUnit* enemy = Enemy(50, QC_Vector3f(700.0f, 0.0f, 700.0f), myTank);
	Assign(PL_CAI_Platoon::MISSION_HOLD_AREA, PL_CAI_Platoon::TARGET_ZONE);
	std::unique_ptr<PL_CAI_Platoon_State> saved = Make(Maker<W>());
	(void)Step(*saved);
	W& wrapper = static_cast<W&>(*saved);
	PL_CAI_Platoon_State& inner = *wrapper.GetInnerState();
	inner.myPreviousSubState = 2;
	inner.myTargetSubAreaIndex = 0;
	inner.myTargetUnitId = enemy->myId;
	inner.myNearEnemiesFlag = true;
	inner.myReferenceValue = 1.5f;
	inner.myCounters[9] = -4;
	inner.myAssignments = { { 400, 1, 2 } };
	inner.myRememberedUnits = { 1 };
	inner.myRememberedPlaces = { 400, 401 };
	const std::string text = saved->WriteRecord();

	std::unique_ptr<PL_CAI_Platoon_State> loaded = Make(Maker<W>());
	ASSERT_TRUE(loaded->ReadRecord(text)) << myLog.Joined();
	EXPECT_EQ(loaded->WriteRecord(), text);
	W& again = static_cast<W&>(*loaded);
	EXPECT_EQ(again.GetInnerKind(), W::INNER_DEFEND);
	EXPECT_FALSE(again.myFirstUpdateFlag);
	const PL_CAI_Platoon_State& back = *again.GetInnerState();
	ASSERT_NE(dynamic_cast<const PL_CAI_Platoon_State_Defend_Area*>(&back), nullptr);
	EXPECT_EQ(back.myPreviousSubState, 2);
	EXPECT_EQ(back.myTargetUnit, enemy);
	EXPECT_TRUE(back.myNearEnemiesFlag);
	EXPECT_EQ(back.myReferenceValue, 1.5f);
	EXPECT_EQ(back.myCounters[9], -4);
	ASSERT_EQ(back.myAssignments.size(), 1u);
	EXPECT_EQ(back.myAssignments[0].myChangeCount, 2);
	EXPECT_EQ(back.myRememberedPlaces, (std::vector<s32>{ 400, 401 }));

	// Broken records: cut, with a word too many, not hexadecimal, a list
	// longer than the words left, an inner kind no state has.
	std::string longList = text;
	// The assignment count is word 22 of the wrapper's own base record.
	longList.replace(22 * 8, 8, "ffff0000");
	std::string badKind = saved->WriteRecord();
	// The wrapper's own lists are empty: its inner kind is word 25.
	const size_t innerKindAt = 25 * 8;
	badKind.replace(innerKindAt, 8, "07000000");
	for (const std::string& broken :
		{ text.substr(0, text.size() - 8), text + "00000000", std::string(text.size(), 'x'), text.substr(0, 7), longList, badKind })
	{
		std::unique_ptr<PL_CAI_Platoon_State> state = Make(Maker<W>());
		myLog.Clear();
		EXPECT_FALSE(state->ReadRecord(broken)) << broken.size();
		EXPECT_TRUE(myLog.Contains("PL_CAI_Platoon_State::ReadRecord()")) << broken.size();
	}
}

TEST_F(PL_CAI_PlatoonMissionStatesTest, TheAIRoleChangesTheHoldArrivalTheAttackTargetsAndTheAntiAirWait)
{
	// Hold: an air bot (role 3) arrives within 5 s, any other within 20 s.
	struct HoldCase
	{
		s32 myRole;
		f32 myDistance;
		s32 myExpected;
	};
	const HoldCase holds[] = { { 3, 160.0f, 2 }, { 3, 300.0f, 1 }, { 1, 300.0f, 2 } };
	myTank.mySpeed = 40.0f;
	for (const HoldCase& c : holds)
	{
		SCOPED_TRACE(testing::Message() << "role " << c.myRole << " at " << c.myDistance);
		myData->SetAIRoleType(c.myRole);
		PL_CAI_GameUnit* unit = Own(1, QC_Vector3f(2000.0f - c.myDistance, 0.0f, 2000.0f), myTank);
		AssignPosition(PL_CAI_Platoon::MISSION_HOLD_AREA, 2000.0f, 2000.0f);
		EXPECT_EQ(Make(Maker<PL_CAI_Platoon_State_Hold_Area>())->UpdateState(), c.myExpected);
		myPlatoon->RemoveUnit(unit->myId);
	}

	// Attack: a role-2 platoon whose units all hit air takes only the
	// group's aircraft.
	PL_CAI_Type gunner = myTank;
	gunner.myCanHitClassFlags[PL_CAI_Type::TARGET_AIR] = true;
	PL_CAI_Type copter = myTank;
	copter.myTargetClass = PL_CAI_Type::TARGET_AIR;
	PL_CAI_GameUnit* tank = Enemy(50, QC_Vector3f(100.0f, 0.0f, 0.0f), myTank);
	PL_CAI_GameUnit* aircraft = Enemy(51, QC_Vector3f(120.0f, 0.0f, 0.0f), copter);
	PL_CAI_GameUnit* own = Own(2, QC_Vector3f(0.0f, 0.0f, 0.0f), gunner);
	Assign(PL_CAI_Platoon::MISSION_ATTACK, PL_CAI_Platoon::TARGET_ENEMY_GROUP);
	myPlatoon->myMission.myTargetUnitIds[0] = 50;
	myPlatoon->myMission.myTargetUnitIds[1] = 51;
	myPlatoon->myMission.myTargetUnitCount = 2;
	std::unique_ptr<PL_CAI_Platoon_State> attack = Make(Maker<PL_CAI_Platoon_State_Attack_Area>());
	auto& attackArea = static_cast<PL_CAI_Platoon_State_Attack_Area&>(*attack);
	struct AttackCase
	{
		s32 myRole;
		bool myAllHitAirFlag;
		std::vector<PL_CAI_GameUnit*> myExpected;
	};
	const AttackCase attacks[] = {
		{ 2, true, { aircraft } },
		{ 2, false, { tank, aircraft } },
		{ 1, true, { tank, aircraft } },
	};
	for (const AttackCase& c : attacks)
	{
		SCOPED_TRACE(testing::Message() << "role " << c.myRole << (c.myAllHitAirFlag ? ", all hit air" : ""));
		myData->SetAIRoleType(c.myRole);
		gunner.myCanHitClassFlags[PL_CAI_Type::TARGET_AIR] = c.myAllHitAirFlag;
		EXPECT_EQ(attackArea.CollectTargets(), c.myExpected);
	}
	// Without an aircraft in the group a role-2 platoon of air gunners does
	// nothing.
	myData->SetAIRoleType(2);
	gunner.myCanHitClassFlags[PL_CAI_Type::TARGET_AIR] = true;
	myPlatoon->myMission.myTargetUnitCount = 1;
	EXPECT_TRUE(attackArea.CollectTargets().empty());
	myPlatoon->RemoveUnit(own->myId);

	// Anti-air at the zone with no aircraft near it: an air bot's flying
	// gunner circles the zone's centre (60 away) instead of moving on.
	PL_CAI_Type flyer = gunner;
	flyer.myTargetClass = PL_CAI_Type::TARGET_AIR;
	flyer.myMovementClass = PL_CAI_Type::MOVEMENT_OTHER;
	MakeZone(ZoneSide::OWN);
	PL_CAI_GameUnit* heli = Own(3, QC_Vector3f(450.0f, 0.0f, 500.0f), flyer);
	Assign(PL_CAI_Platoon::MISSION_ANTI_AIR_SUPPORT, PL_CAI_Platoon::TARGET_ZONE);
	for (const auto& [role, ringFlag] : { std::pair{ 3, true }, std::pair{ 1, false } })
	{
		SCOPED_TRACE(role);
		myData->SetAIRoleType(role);
		heli->myCurrentOrder = PL_CAI_BaseUnit::ORDER_IDLE;
		std::unique_ptr<PL_CAI_Platoon_State> antiAir = Make(Maker<PL_CAI_Platoon_State_AA_Support>());
		EXPECT_EQ(Step(*antiAir), 2);
		ASSERT_EQ(heli->myCurrentOrder, PL_CAI_BaseUnit::ORDER_MOVING);
		const f32 away = std::hypot(heli->myDestination.x - 500.0f, heli->myDestination.z - 500.0f);
		if (ringFlag)
			EXPECT_NEAR(away, 60.0f, 1e-2f);
		else
			EXPECT_GT(std::abs(away - 60.0f), 1.0f);
	}
}
