// The avoidance on the demo harbor: two tanks ordered through each other's
// place yield or drive round each other without their bodies ever touching
// and both arrive, pass through each other with the "noavoidance" switch, and go on on the same tracks after a
// save and load in the middle of the meeting; the pair rules between tanks
// and infantry of the same and of the other team; infantry only slows down;
// units held behind a chain of held units are released for a while.
#include "PLG_Avoidance.h"

#include "PLCO_PersistenceManager.h"
#include "PLCO_UnitTypeEnums.h"
#include "PLG_AbstractUnitMover.h"
#include "PLG_MovementHandler.h"
#include "PLG_Mover.h"
#include "PLG_PathHandler.h"
#include "PLG_Unit.h"
#include "PLG_UnitContainer.h"
#include "PLG_UnitPredictions.h"
#include "QC_CommandLine.h"

#include "PLG_HarborMapTestSupport.h"
#include "PLG_PlacedUnits.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
	// Open ground south of the harbor basin: two tanks 80 m apart on one
	// north-south line.
	const QC_Vector3f locSouth(300.0f, 0.0f, 300.0f);
	const QC_Vector3f locNorth(300.0f, 0.0f, 380.0f);

	f32 locPlanarDistance(const QC_Vector3f& aA, const QC_Vector3f& aB)
	{
		return std::sqrt((aA.x - aB.x) * (aA.x - aB.x) + (aA.z - aB.z) * (aA.z - aB.z));
	}

	// The avoidance's own body: two points on the unit's heading, half its
	// radius before and behind its position. Two bodies touch when a point
	// of one lies closer than half the sum of the radii to a point of the
	// other: tanks of radius 4 touch below 8 m head-on, below 4 m side by
	// side. A detour keeps 0.2 m beyond that.
	bool locBodiesTouch(const PLG_Unit& aFirst, const PLG_Unit& aSecond)
	{
		const f32 reach = (aFirst.GetRadius() + aSecond.GetRadius()) * 0.5f;
		for (f32 firstSide : {-0.5f, 0.5f})
		{
			const f32 first = aFirst.GetRadius() * firstSide;
			const QC_Vector3f a = *aFirst.GetPosition() +
				QC_Vector3f(std::sin(aFirst.GetBodyHeading()) * first, 0.0f, std::cos(aFirst.GetBodyHeading()) * first);
			for (f32 secondSide : {-0.5f, 0.5f})
			{
				const f32 second = aSecond.GetRadius() * secondSide;
				const QC_Vector3f b = *aSecond.GetPosition() +
					QC_Vector3f(std::sin(aSecond.GetBodyHeading()) * second, 0.0f, std::cos(aSecond.GetBodyHeading()) * second);
				if (locPlanarDistance(a, b) < reach)
					return true;
			}
		}
		return false;
	}

	// Both units' positions at every step, the closest they came (centre to
	// centre), whether their bodies ever touched and whether both stopped.
	struct Meeting
	{
		std::vector<QC_Vector3f> myTrack;
		std::vector<std::string> myLines;
		f32 myClosest = 1.0e9f;
		bool myTouchedFlag = false;
		// How far either unit left the straight line it started on, and
		// whether either was ever held (braking or forced to turn).
		f32 myLargestSwerve = 0.0f;
		bool myHeldFlag = false;
		bool myArrivedFlag = false;
	};

	class PLG_AvoidanceTest : public PLG_HarborMapTest
	{
	protected:

		// A game with the players of slots 1 (team 1) and 2 (team 2); while
		// a load runs the game takes its saved state.
		bool MakeMatch(bool aLoadFlag)
		{
			if (!aLoadFlag)
				QI_Time::ourCurrentTime = 100.0f;
			myGame.reset();
			myLinePlayers.clear();
			if (!MakeGame(false))
				return false;
			for (u8 slot : {1, 2})
			{
				myLinePlayers.push_back(std::make_unique<PLG_RecordingPlayer>(myMission.GetPlayerTable(), slot, myTeams, -1.0f));
				if (!myGame->AddPlayer(myLinePlayers.back().get()))
					return false;
				if (!aLoadFlag && !(myGame->PlayerHaveFinishedLoading(myLinePlayers.back().get()) &&
									 myGame->PlayerJoinTeam(myLinePlayers.back().get(), slot, true, false)))
					return false;
			}
			return true;
		}

		PLG_Unit* Place(const char* aType, u32 aSlot, const QC_Vector3f& aPosition, f32 aHeading = 0.0f)
		{
			PLG_Unit* unit = PLG_SpawnPlaced(*myGame, *myTypes, aType, aSlot, aPosition.x, aPosition.z);
			if (unit)
				PLG_Mover::Of(*unit)->SetHeading(aHeading);
			return unit;
		}

		std::vector<std::string> TakeLines()
		{
			std::vector<std::string> lines;
			for (auto& player : myLinePlayers)
			{
				for (const std::string& line : player->myLines)
				{
					if (line.find("Mover") != std::string::npos || line.find("UnitStopped") != std::string::npos)
						lines.push_back(line);
				}
				player->myLines.clear();
			}
			return lines;
		}

		// Steps at 30 steps a second until both units stopped, at most
		// aSeconds.
		void Run(Meeting& aMeeting, u16 aFirst, u16 aSecond, f32 aSeconds)
		{
			for (s32 i = 0; i < s32(aSeconds * 30.0f); ++i)
			{
				ASSERT_EQ(Step(1.0f / 30.0f), 0) << myLog.Joined();
				const PLG_Unit* first = myGame->GetUnits().GetUnit(aFirst);
				const PLG_Unit* second = myGame->GetUnits().GetUnit(aSecond);
				ASSERT_TRUE(first && second);
				aMeeting.myTrack.push_back(*first->GetPosition());
				aMeeting.myTrack.push_back(*second->GetPosition());
				aMeeting.myClosest = std::min(aMeeting.myClosest, locPlanarDistance(*first->GetPosition(), *second->GetPosition()));
				aMeeting.myTouchedFlag = aMeeting.myTouchedFlag || locBodiesTouch(*first, *second);
				for (const PLG_Unit* unit : {first, second})
				{
					const f32 line = unit == first ? locSouth.x : locSouth.x + myNorthLineOffset;
					aMeeting.myLargestSwerve = std::max(aMeeting.myLargestSwerve, std::fabs(unit->GetPosition()->x - line));
					aMeeting.myHeldFlag = aMeeting.myHeldFlag || PLG_Mover::Of(*unit)->IsHeld();
				}
				const std::vector<std::string> lines = TakeLines();
				aMeeting.myLines.insert(aMeeting.myLines.end(), lines.begin(), lines.end());
				if (!PLG_Mover::Of(*first)->IsMoving() && !PLG_Mover::Of(*second)->IsMoving())
				{
					aMeeting.myArrivedFlag = true;
					return;
				}
			}
		}

		// Two tanks of player 1 driving toward each other: the southern one
		// north along x = 300, the northern one south along a line
		// aNorthLineOffset east of it, each to the other's start on its own
		// line.
		bool StartHeadOn(u16& aFirst, u16& aSecond, f32 aNorthLineOffset = 0.0f)
		{
			myNorthLineOffset = aNorthLineOffset;
			const QC_Vector3f northStart(locNorth.x + aNorthLineOffset, 0.0f, locNorth.z);
			const QC_Vector3f northEnd(locSouth.x + aNorthLineOffset, 0.0f, locSouth.z);
			PLG_Unit* south = Place("breakwaterTank", 1, locSouth, 0.0f);
			PLG_Unit* north = Place("breakwaterTank", 1, northStart, QC_PI);
			if (!south || !north)
				return false;
			aFirst = south->GetUnitId();
			aSecond = north->GetUnitId();
			return PLG_Mover::Of(*south)->MoveToPosition(locNorth, 100.0f, 0.0f, false, -1) &&
				PLG_Mover::Of(*north)->MoveToPosition(northEnd, 100.0f, 0.0f, false, -1);
		}

		f32 myNorthLineOffset = 0.0f;
	};
}

// Without the avoidance the tanks keep to their lines and drive through each
// other. With it the tank with the longer way (on equal ways the one with
// the higher id) steers off its line, and the other one, that would run into
// it while it brakes or turns, gives way as well.
TEST_F(PLG_AvoidanceTest, TwoTanksMeetingHeadOnKeepTheirBodiesApartAndBothArriveButDriveThroughEachOtherWithoutAvoidance)
{
	struct Case
	{
		const char* myName;
		const char* myCommandLine;
		bool myEnabledFlag;
		f32 myNorthLineOffset;
	};
	const Case cases[] = {
		{"on one line", nullptr, true, 0.0f},
		{"on lines 1 m apart", nullptr, true, 1.0f},
		{"on one line, no avoidance", "test -noavoidance", false, 0.0f},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		QC_CommandLine::Destroy();
		if (c.myCommandLine)
		{
			ASSERT_TRUE(QC_CommandLine::Parse(c.myCommandLine));
		}
		ASSERT_TRUE(MakeMatch(false)) << myLog.Joined();
		ASSERT_NE(myGame->GetAvoidance(), nullptr);
		EXPECT_EQ(myGame->GetAvoidance()->IsEnabled(), c.myEnabledFlag);
		u16 south = 0;
		u16 north = 0;
		ASSERT_TRUE(StartHeadOn(south, north, c.myNorthLineOffset)) << myLog.Joined();
		Meeting meeting;
		Run(meeting, south, north, 120.0f);
		ASSERT_TRUE(meeting.myArrivedFlag);
		const PLG_Unit& first = *myGame->GetUnits().GetUnit(south);
		const PLG_Unit& second = *myGame->GetUnits().GetUnit(north);
		EXPECT_LT(locPlanarDistance(*first.GetPosition(), locNorth), 6.0f);
		EXPECT_LT(locPlanarDistance(*second.GetPosition(), QC_Vector3f(locSouth.x + c.myNorthLineOffset, 0.0f, locSouth.z)), 6.0f);
		EXPECT_EQ(meeting.myHeldFlag, c.myEnabledFlag);
		EXPECT_EQ(meeting.myTouchedFlag, !c.myEnabledFlag) << "closest " << meeting.myClosest << " m";
		if (c.myEnabledFlag)
		{
			EXPECT_GT(meeting.myLargestSwerve, 2.0f);
			EXPECT_GE(meeting.myClosest, (first.GetRadius() + second.GetRadius()) * 0.5f);
		}
		else
		{
			EXPECT_LT(meeting.myLargestSwerve, 0.01f);
			EXPECT_LT(meeting.myClosest, 1.0f);
		}
	}
}

TEST_F(PLG_AvoidanceTest, AMeetingSavedOnTheWayGoesOnOnTheSameTracksWithTheSameLines)
{
	ASSERT_TRUE(MakeMatch(false)) << myLog.Joined();
	u16 south = 0;
	u16 north = 0;
	ASSERT_TRUE(StartHeadOn(south, north)) << myLog.Joined();
	// Six seconds in, the tanks are about 20 m apart: the avoidance acts
	// after the save.
	Meeting before;
	Run(before, south, north, 6.0f);
	ASSERT_FALSE(before.myArrivedFlag);
	ASSERT_FALSE(before.myHeldFlag);
	const f32 savedTime = QI_Time::ourCurrentTime;
	const std::string path = SaveToFile();
	ASSERT_FALSE(path.empty()) << myLog.Joined();
	Meeting uninterrupted;
	Run(uninterrupted, south, north, 120.0f);
	ASSERT_TRUE(uninterrupted.myArrivedFlag);
	ASSERT_TRUE(uninterrupted.myHeldFlag);

	QI_Time::ourCurrentTime = savedTime;
	myGame.reset();
	ASSERT_TRUE(StartLoadFromFile(path)) << myLog.Joined();
	ASSERT_TRUE(MakeMatch(true)) << myLog.Joined();
	ASSERT_TRUE(PLCO_PersistenceManager::FinishLoad()) << myLog.Joined();
	(void)TakeLines();
	Meeting resumed;
	Run(resumed, south, north, 120.0f);
	EXPECT_EQ(resumed.myTrack, uninterrupted.myTrack);
	EXPECT_EQ(resumed.myLines, uninterrupted.myLines);
}

// The saved part of a predicted state holds three flags ("myMovingFlag" at
// byte 36, "myBrakingFlag", "myForcedTurnFlag"): a save whose byte there is
// neither 0 nor 1 is refused as a damaged one, not loaded into a bool.
TEST_F(PLG_AvoidanceTest, ASaveWhosePredictedStateHoldsAFlagOtherThanZeroOrOneDoesNotLoad)
{
	ASSERT_TRUE(MakeMatch(false)) << myLog.Joined();
	u16 south = 0;
	u16 north = 0;
	ASSERT_TRUE(StartHeadOn(south, north)) << myLog.Joined();
	Meeting before;
	Run(before, south, north, 6.0f);
	const f32 savedTime = QI_Time::ourCurrentTime;
	const std::string path = SaveToFile();
	ASSERT_FALSE(path.empty()) << myLog.Joined();
	std::string bytes;
	{
		std::ifstream file(path, std::ios::binary);
		bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
	}
	// Each record "myRing0": its name, its byte count (44), its bytes.
	const std::string name = "myRing0";
	s32 records = 0;
	for (size_t at = bytes.find(name); at != std::string::npos; at = bytes.find(name, at + 1))
	{
		const size_t flag = at + name.size() + 4 + offsetof(PLG_PredictedState, myMovingFlag);
		ASSERT_LT(flag, bytes.size());
		ASSERT_EQ(u8(bytes[at + name.size()]), u8(offsetof(PLG_PredictedState, myTime)));
		ASSERT_LE(u8(bytes[flag]), 1);
		bytes[flag] = 2;
		++records;
	}
	ASSERT_GT(records, 0);
	{
		std::ofstream file(path, std::ios::binary | std::ios::trunc);
		file.write(bytes.data(), std::streamsize(bytes.size()));
	}

	QI_Time::ourCurrentTime = savedTime;
	myGame.reset();
	myLog.Clear();
	ASSERT_TRUE(StartLoadFromFile(path)) << myLog.Joined();
	(void)MakeMatch(true);
	EXPECT_FALSE(PLCO_PersistenceManager::FinishLoad());
	EXPECT_TRUE(myLog.Contains("member myRing0 holds a value out of range")) << myLog.Joined();
}

// A tank (player 1, team 1) drives north from (300, 300); the other unit
// stands 8 m ahead of it, or already touches it. Two seconds ahead the tank
// would run into it.
TEST_F(PLG_AvoidanceTest, ATankGivesWayToFriendlyInfantryButNotToEnemyInfantryNorToAUnitItAlreadyTouches)
{
	struct Case
	{
		const char* myName;
		const char* myOtherType;
		u32 myOtherSlot;
		f32 myOtherZ;
		bool myConflictFlag;
	};
	const Case cases[] = {
		{"friendly infantry", "pierRifles", 1, 308.0f, true},
		{"enemy infantry", "duneRifles", 2, 308.0f, false},
		{"a friendly tank already touching", "breakwaterTank", 1, 303.0f, false},
		{"a helicopter", "gullCopter", 1, 308.0f, false},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		ASSERT_TRUE(MakeMatch(false)) << myLog.Joined();
		PLG_Unit* tank = Place("breakwaterTank", 1, locSouth);
		PLG_Unit* other = Place(c.myOtherType, c.myOtherSlot, QC_Vector3f(locSouth.x, 0.0f, c.myOtherZ), QC_PI);
		ASSERT_TRUE(tank && other) << myLog.Joined();
		ASSERT_TRUE(PLG_Mover::Of(*tank)->MoveToPosition(locNorth, 100.0f, 0.0f, false, -1));
		PLG_UnitContainer& units = myGame->GetUnits();
		units.PredictAllUnits(QI_Time::ourCurrentTime + 2.0f);
		PLG_AvoidanceSolver& solver = myGame->GetAvoidance()->GetSolver();
		EXPECT_EQ(solver.IsInConflict(tank->GetUnitId(), other->GetUnitId()), c.myConflictFlag);
		// A standing unit is in conflict with nobody.
		EXPECT_FALSE(solver.IsInConflict(other->GetUnitId(), tank->GetUnitId()));
	}
}

TEST_F(PLG_AvoidanceTest, InfantryOnlySlowsToSevenTenthsAndRecordsNoBlockerWhileVehiclesBrakeOrSlowAsTold)
{
	struct Case
	{
		const char* myType;
		f32 myFactor;
		f32 myExpectedFactor;
		bool myHeldFlag;
		s32 myExpectedBlocker;
	};
	const Case cases[] = {
		{"pierRifles", 0.0f, 0.7f, false, -1},
		{"pierRifles", 0.6f, 0.7f, false, -1},
		{"breakwaterTank", 0.3f, 0.3f, false, 5},
		{"breakwaterTank", 0.0f, 0.0f, true, 5},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(std::string(c.myType) + " " + std::to_string(c.myFactor));
		ASSERT_TRUE(MakeMatch(false)) << myLog.Joined();
		PLG_Unit* unit = Place(c.myType, 1, locSouth);
		ASSERT_NE(unit, nullptr) << myLog.Joined();
		PLG_Mover& mover = *PLG_Mover::Of(*unit);
		ASSERT_TRUE(mover.MoveToPosition(locNorth, 100.0f, 0.0f, false, -1));
		myGame->GetAvoidance()->YieldTo(*unit, 5, c.myFactor);
		EXPECT_EQ(mover.GetBlockerId(), c.myExpectedBlocker);
		EXPECT_EQ(mover.IsHeld(), c.myHeldFlag);
		if (!c.myHeldFlag)
		{
			EXPECT_FLOAT_EQ(mover.GetMovementHandler().GetUnitMover()->GetDesiredSpeed(), std::max(1.0f, mover.GetOriginalSpeed() * c.myExpectedFactor));
		}
		// The slow-down ends after at most 0.75 s.
		for (s32 i = 0; i < 30; ++i)
			ASSERT_EQ(Step(1.0f / 30.0f), 0);
		EXPECT_FALSE(mover.IsHeld());
		EXPECT_FLOAT_EQ(mover.GetMovementHandler().GetUnitMover()->GetDesiredSpeed(), mover.GetOriginalSpeed());
	}
}

// Three tanks in a column, each held behind the one before it: 2 behind 1,
// 1 behind 0 (the chain reaches unit id 0).
TEST_F(PLG_AvoidanceTest, AUnitHeldBehindAChainOfHeldUnitsIsLeftOutOfTheTestsForTheStoppedTime)
{
	struct Case
	{
		const char* myName;
		bool myFirstHeldFlag;
		bool myStuckFlag;
	};
	const Case cases[] = {{"unit 0 held as well", true, true}, {"unit 0 free", false, false}};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		ASSERT_TRUE(MakeMatch(false)) << myLog.Joined();
		PLG_Unit* column[3] = {};
		for (s32 i = 0; i < 3; ++i)
		{
			column[i] = Place("breakwaterTank", 1, QC_Vector3f(locSouth.x, 0.0f, locSouth.z - 12.0f * f32(i)));
			ASSERT_NE(column[i], nullptr) << myLog.Joined();
			ASSERT_EQ(column[i]->GetUnitId(), u16(i));
			ASSERT_TRUE(PLG_Mover::Of(*column[i])->MoveToPosition(locNorth, 100.0f, 0.0f, false, -1));
		}
		ASSERT_EQ(Step(1.0f / 30.0f), 0);
		PLG_Mover& last = *PLG_Mover::Of(*column[2]);
		PLG_Mover::Of(*column[1])->SlowDown(0, 0.0f, 20.0f);
		last.SlowDown(1, 0.0f, 20.0f);
		if (c.myFirstHeldFlag)
			PLG_Mover::Of(*column[0])->SlowDown(-1, 0.0f, 20.0f);
		PLG_Avoidance& avoidance = *myGame->GetAvoidance();
		EXPECT_EQ(avoidance.IsStuckBehindHeldUnits(*column[2]), c.myStuckFlag);

		// Held for longer than the transitive delay (5 s by default).
		QI_Time::ourCurrentTime = QI_Time::ourCurrentTime + avoidance.GetTransitiveDelay() + 0.5f;
		avoidance.ReleaseStuckUnits();
		EXPECT_EQ(last.IsAvoidable(), !c.myStuckFlag);
		if (!c.myStuckFlag)
			continue;
		EXPECT_FLOAT_EQ(last.GetAvoidanceReleaseTime(), QI_Time::ourCurrentTime + avoidance.GetStoppedTime());
		EXPECT_FALSE(avoidance.GetSolver().IsInConflict(2, 1));
		QI_Time::ourCurrentTime = QI_Time::ourCurrentTime + avoidance.GetStoppedTime() + 0.1f;
		EXPECT_TRUE(last.IsAvoidable());
	}
}

TEST_F(PLG_AvoidanceTest, ASearchKeptForAUnitIsMadeAgainWhenAVehicleNearItMovesOrArrives)
{
	// The infantry's search finds the tank while their circles touch. The
	// tank is moved between two searches of the infantry, which stands: by
	// a few metres within its cell and across cells, and then a second
	// tank arrives; every search answers as a fresh one would.
	ASSERT_TRUE(MakeMatch(false)) << myLog.Joined();
	PLG_Unit* rifles = Place("pierRifles", 1, locSouth);
	PLG_Unit* tank = Place("breakwaterTank", 1, QC_Vector3f(locSouth.x, 0.0f, locSouth.z + 10.0f));
	ASSERT_TRUE(rifles && tank) << myLog.Joined();
	PLG_UnitContainer& units = myGame->GetUnits();
	const f32 time = QI_Time::ourCurrentTime + 1.0f;
	units.PredictAllUnits(time);
	const PLG_PredictedState& searcher = *units.GetPredictions().GetState(rifles->GetUnitId());
	const f32 reach = rifles->GetRadius() + tank->GetRadius();
	QC_GrowingArray<const PLG_PredictedState*> found;
	found.Init(4, 4);
	const auto search = [&]() {
		units.FindPredictedNeighbours(found, searcher.myPosition, CATEGORY_INFANTRY, rifles->GetRadius(), rifles->GetUnitId());
		std::vector<s32> ids;
		for (s32 i = 0; i < found.Count(); ++i)
			ids.push_back(found[i]->myUnitId);
		return ids;
	};
	const std::vector<s32> alone = {tank->GetUnitId()};
	EXPECT_TRUE(search().empty());
	for (f32 dz : {reach - 0.5f, reach + 0.5f, reach - 0.25f, 40.0f, reach - 1.0f})
	{
		SCOPED_TRACE(dz);
		tank->SetPosition(QC_Vector3f(locSouth.x, tank->GetPosition()->y, locSouth.z + dz));
		units.PredictUnit(tank->GetUnitId(), false, time);
		const std::vector<s32> expected = dz <= reach ? alone : std::vector<s32>();
		EXPECT_EQ(search(), expected);
		EXPECT_EQ(search(), expected) << "asked again";
	}
	PLG_Unit* second = Place("breakwaterTank", 1, QC_Vector3f(locSouth.x + reach - 1.0f, 0.0f, locSouth.z));
	ASSERT_NE(second, nullptr) << myLog.Joined();
	units.PredictUnit(second->GetUnitId(), false, time);
	std::vector<s32> both = {tank->GetUnitId(), second->GetUnitId()};
	std::vector<s32> answer = search();
	std::sort(answer.begin(), answer.end());
	std::sort(both.begin(), both.end());
	EXPECT_EQ(answer, both);
}
