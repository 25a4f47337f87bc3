// The mover part on the demo harbor: an infantry unit of a player walks a
// searched path across the map and stops at its destination, the same way
// at 30 and 60 steps per second and after a save and load in the middle of
// the walk; orders, stops and target ids as the players and the saved state
// see them.
#include "PLG_Mover.h"

#include "PLCO_Map.h"
#include "PLCO_PersistenceManager.h"
#include "PLCO_PersistentStateDump.h"
#include "PLCO_UnitType.h"
#include "PLG_AbstractUnitMover.h"
#include "PLG_MovementHandler.h"
#include "PLG_Unit.h"
#include "PLG_UnitContainer.h"
#include "PLG_UnitPredictions.h"
#include "PLG_UnitMoverTarget.h"
#include "QC_ImageFactory.h"
#include "TVNAI_Path.h"
#include "TVNG_PathManager.h"
#include "TVNO_NavMeshManager.h"

#include "PLG_GameTestSupport.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{
	// Across the harbor: from the south of the map round the harbor basin
	// (water from about x 240 to 510 and z 1080 to 1320) to its northern
	// shore.
	const QC_Vector3f locStart(300.0f, 0.0f, 300.0f);
	const QC_Vector3f locDestination(383.0f, 0.0f, 1447.0f);
	// Far enough for any walk across the map.
	constexpr f32 locLongestWalk = 900.0f;

	f32 locMoverPlanarDistance(const QC_Vector3f& aA, const QC_Vector3f& aB)
	{
		return std::sqrt((aA.x - aB.x) * (aA.x - aB.x) + (aA.z - aB.z) * (aA.z - aB.z));
	}

	// One walk: where the unit was at each common time (every 1/30 s), the
	// players' lines about it and where it ended.
	struct Walk
	{
		std::vector<QC_Vector3f> myTrack;
		std::vector<std::string> myLines;
		QC_Vector3f myEnd;
		bool myStoppedFlag = false;
	};

	class PLG_MoverTest : public PLG_GameTest
	{
	protected:
		void SetUp() override
		{
			PLG_GameTest::SetUp();
			QI_Time::ourCurrentTime = 100.0f;
			LoadUnitTypes();
			LoadHarborMap();
			ASSERT_TRUE(MakeMatch(false));
		}
		void TearDown() override
		{
			ReleaseHarborMap();
			PLG_GameTest::TearDown();
		}

		// A game (with its path store) and the player of slot 1 (team 1);
		// while a load runs the game takes its saved state.
		bool MakeMatch(bool aLoadFlag)
		{
			myGame.reset();
			myLinePlayers.clear();
			if (!MakeGame(false))
				return false;
			myLinePlayers.push_back(std::make_unique<PLG_RecordingPlayer>(myMission.GetPlayerTable(), 1, myTeams, -1.0f));
			myLines = myLinePlayers.back().get();
			if (!myGame->AddPlayer(myLines))
				return false;
			if (aLoadFlag)
				return true;
			return myGame->PlayerHaveFinishedLoading(myLines) && myGame->PlayerJoinTeam(myLines, 1, true, false);
		}

		PLG_Unit* Spawn(const QC_Vector3f& aPosition, const char* aTypeName = "pierRifles")
		{
			PLG_Unit::CreateArgs args;
			args.myType = myTypes->GetUnitTypeByName(aTypeName);
			args.myOwner = myGame->GetPlayers().GetSlot(1);
			args.myPosition = aPosition;
			args.mySpawnSource = PLG_UnitContainer::SPAWN_SOURCE_SCRIPT;
			return myGame->GetUnits().CreateUnit(args);
		}

		// The lines about movers since the last call.
		std::vector<std::string> TakeMoverLines()
		{
			std::vector<std::string> lines;
			for (const std::string& line : myLines->myLines)
			{
				if (line.find("Mover") != std::string::npos || line.find("UnitStopped") != std::string::npos)
					lines.push_back(line);
			}
			myLines->myLines.clear();
			return lines;
		}

		// Steps the game at aStepsPerSecond for up to aSeconds or until the
		// unit stopped, noting the unit's position every 1/30 s.
		void Run(Walk& aWalk, u16 aUnitId, s32 aStepsPerSecond, f32 aSeconds)
		{
			const s32 perSample = aStepsPerSecond / 30;
			const s32 steps = s32(aSeconds * f32(aStepsPerSecond));
			for (s32 i = 1; i <= steps; ++i)
			{
				ASSERT_EQ(Step(1.0f / f32(aStepsPerSecond)), 0) << myLog.Joined();
				const PLG_Unit* unit = myGame->GetUnits().GetUnit(aUnitId);
				ASSERT_NE(unit, nullptr);
				if (i % perSample == 0)
					aWalk.myTrack.push_back(*unit->GetPosition());
				aWalk.myEnd = *unit->GetPosition();
				const std::vector<std::string> lines = TakeMoverLines();
				aWalk.myLines.insert(aWalk.myLines.end(), lines.begin(), lines.end());
				if (!PLG_Mover::Of(*unit)->IsMoving())
				{
					aWalk.myStoppedFlag = true;
					return;
				}
			}
		}

		// A unit at the start ordered to the destination, walked to the end.
		Walk WalkAcross(s32 aStepsPerSecond, const char* aTypeName = "pierRifles")
		{
			Walk walk;
			PLG_Unit* unit = Spawn(locStart, aTypeName);
			EXPECT_NE(unit, nullptr) << myLog.Joined();
			if (!unit)
				return walk;
			EXPECT_TRUE(PLG_Mover::Of(*unit)->MoveToPosition(locDestination, 100.0f, 0.0f, false, -1)) << myLog.Joined();
			walk.myLines = TakeMoverLines();
			Run(walk, unit->GetUnitId(), aStepsPerSecond, locLongestWalk);
			return walk;
		}

		PLG_RecordingPlayer* myLines = nullptr;
	};
}

TEST_F(PLG_MoverTest, AnInfantryUnitWalksASearchedPathAcrossTheHarborAndStopsAtItsDestination)
{
	PLG_Unit* unit = Spawn(locStart);
	ASSERT_NE(unit, nullptr) << myLog.Joined();
	PLG_Mover* mover = PLG_Mover::Of(*unit);
	ASSERT_NE(mover, nullptr);
	const f32 baseSpeed = mover->GetBaseSpeed();
	EXPECT_GT(baseSpeed, 0.0f);
	EXPECT_EQ(unit->GetMaxSpeed(), baseSpeed);
	ASSERT_TRUE(mover->MoveToPosition(locDestination, 100.0f, 0.0f, false, -1)) << myLog.Joined();
	// A searched path, not a straight line.
	const TVNAI_Path* path = mover->GetPathHandler()->GetPath();
	ASSERT_NE(path, nullptr);
	EXPECT_GT(path->GetWaypointCount(), 2);
	// The order uses the unit mover's base speed.
	EXPECT_EQ(mover->GetOriginalSpeed(), baseSpeed);

	Walk walk;
	walk.myLines = TakeMoverLines();
	Run(walk, unit->GetUnitId(), 30, locLongestWalk);
	ASSERT_TRUE(walk.myStoppedFlag) << "still walking at " << walk.myEnd.x << ", " << walk.myEnd.z;
	EXPECT_LT(locMoverPlanarDistance(walk.myEnd, locDestination), 2.0f) << walk.myEnd.x << ", " << walk.myEnd.z;
	ASSERT_FALSE(walk.myLines.empty());
	EXPECT_EQ(walk.myLines.front().find("[slot 1] MoverIsMoving(" + std::to_string(unit->GetUnitId()) + ", "), 0u) << walk.myLines.front();
	EXPECT_EQ(walk.myLines.back(), "[slot 1] UnitStopped(" + std::to_string(unit->GetUnitId()) + ")");
	// The early arrival notice.
	EXPECT_EQ(std::count(walk.myLines.begin(), walk.myLines.end(), "[slot 1] MoverHalted(" + std::to_string(unit->GetUnitId()) + ")"), 1);
	// The unit kept to ground infantry may walk on and to the ground's height.
	const TVNO_NavMeshManager& navigation = *TVNO_NavMeshManager::GetInstance();
	const PLCO_Map& map = *PLCO_Map::GetInstance();
	for (const QC_Vector3f& point : walk.myTrack)
	{
		EXPECT_TRUE(navigation.IsPositionFree(point, 0)) << point.x << ", " << point.z;
		EXPECT_FLOAT_EQ(point.y, map.GetY(map.GetDeformedHeightMap() ? map.GetDeformedHeightMap() : map.GetHeightMap(), point.x, point.z, false, true));
	}
	// The path went back to the store.
	EXPECT_EQ(mover->GetPathHandler()->GetPathId(), PLG_PathHandler::ourNoPath);
}

TEST_F(PLG_MoverTest, TheTrackIsTheSameAtThirtyAndSixtyStepsPerSecond)
{
	const Walk slow = WalkAcross(30);
	ASSERT_TRUE(MakeMatch(false));
	QI_Time::ourCurrentTime = 100.0f;
	const Walk fast = WalkAcross(60);
	ASSERT_TRUE(slow.myStoppedFlag);
	ASSERT_TRUE(fast.myStoppedFlag);
	f32 largest = 0.0f;
	const size_t count = std::min(slow.myTrack.size(), fast.myTrack.size());
	for (size_t i = 0; i < count; ++i)
		largest = std::max(largest, locMoverPlanarDistance(slow.myTrack[i], fast.myTrack[i]));
	// The fixed sub-steps leave only the shorter remainder step of each
	// frame to differ: a few decimetres over a walk of more than a
	// kilometre, and an arrival within a tenth of a second.
	EXPECT_LT(largest, 0.5f);
	EXPECT_LT(locMoverPlanarDistance(slow.myEnd, fast.myEnd), 0.5f);
	EXPECT_LE(std::max(slow.myTrack.size(), fast.myTrack.size()) - count, 3u);
	EXPECT_EQ(slow.myLines.size(), fast.myLines.size());
}

TEST_F(PLG_MoverTest, AUnitStandsOnTheGroundAfterEveryStepAndItsPredictionsAtEveryHorizonUpToTheEndOfTheirWalk)
{
	// The sub-steps of a step and of a prediction sample the ground only
	// where they end: the unit after every step and every predicted state,
	// one that arrived on the way included, must stand where the mover would
	// stand at that point (an amphibious vehicle on the water).
	struct Case
	{
		const char* myType;
		bool myWaterFlag;
	};
	const Case cases[] = {
		{"pierRifles", false},
		{"tideLayer", false},
		{"duneSapper", true},
	};
	const PLCO_Map& map = *PLCO_Map::GetInstance();
	const u16* heights = map.GetDeformedHeightMap() ? map.GetDeformedHeightMap() : map.GetHeightMap();
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myType);
		ASSERT_TRUE(MakeMatch(false));
		QI_Time::ourCurrentTime = 100.0f;
		f32 lowest = 1e9f;
		f32 highest = -1e9f;
		const auto expectOnGround = [&](const QC_Vector3f& aPosition) {
			EXPECT_EQ(aPosition.y, map.GetY(heights, aPosition.x, aPosition.z, c.myWaterFlag, true)) << aPosition.x << ", " << aPosition.z;
			lowest = std::min(lowest, aPosition.y);
			highest = std::max(highest, aPosition.y);
		};
		const auto predictAhead = [&](PLG_Mover& aMover, f32 aSeconds) {
			const f32 now = QI_Time::ourCurrentTime;
			aMover.ResetPredictions();
			for (f32 ahead = 0.25f; ahead <= aSeconds; ahead += 0.25f)
			{
				SCOPED_TRACE(ahead);
				expectOnGround(aMover.PredictState(now + ahead, false, false).myPosition);
			}
			return aMover.PredictState(now + aSeconds, false, false).myPosition;
		};
		PLG_Unit* unit = Spawn(locStart, c.myType);
		ASSERT_NE(unit, nullptr) << myLog.Joined();
		const u16 id = unit->GetUnitId();
		PLG_Mover& mover = *PLG_Mover::Of(*unit);
		ASSERT_TRUE(mover.MoveToPosition(locDestination, 100.0f, 0.0f, false, -1)) << myLog.Joined();
		for (s32 leg = 0; leg < 12; ++leg)
		{
			SCOPED_TRACE(leg);
			(void)predictAhead(mover, 1.0f);
			Walk walk;
			Run(walk, id, 30, 10.0f);
			ASSERT_FALSE(walk.myStoppedFlag);
			for (const QC_Vector3f& position : walk.myTrack)
				expectOnGround(position);
		}
		// A short order: the prediction arrives long before its last horizon.
		const QC_Vector3f near = *unit->GetPosition() + QC_Vector3f(6.0f, 0.0f, 4.0f);
		ASSERT_TRUE(mover.MoveToPosition(near, 100.0f, 0.0f, false, -1)) << myLog.Joined();
		const QC_Vector3f end = predictAhead(mover, 5.0f);
		EXPECT_LT(locMoverPlanarDistance(end, near), 2.0f) << end.x << ", " << end.z;
		EXPECT_GT(highest - lowest, 0.5f) << "the walk should cross uneven ground";
	}
}

TEST_F(PLG_MoverTest, AHorizonPredictedInOneStepIsTakenFromTheRingInTheNext)
{
	// Each step the avoidance predicts every unit at its four horizons, a
	// quarter of a second apart, which move on only every quarter second.
	// The predicted handler keeps its ring from step to step: as long as
	// the horizons stay and the handler reports no change, a step's
	// prediction of the last horizon is the one the step before made, not
	// one simulated again from where the unit stands now.
	PLG_Unit* unit = Spawn(locStart);
	ASSERT_NE(unit, nullptr) << myLog.Joined();
	const u16 id = unit->GetUnitId();
	ASSERT_TRUE(PLG_Mover::Of(*unit)->MoveToPosition(locDestination, 100.0f, 0.0f, false, -1)) << myLog.Joined();
	const PLG_UnitPredictions& predictions = myGame->GetUnits().GetPredictions();
	s32 kept = 0;
	PLG_PredictedState previous = *predictions.GetState(id);
	for (s32 step = 0; step < 60; ++step)
	{
		ASSERT_EQ(Step(1.0f / 30.0f), 0) << myLog.Joined();
		ASSERT_TRUE(PLG_Mover::Of(*unit)->IsMoving());
		// (The game's first step predicts nothing.)
		const PLG_PredictedState& state = *predictions.GetState(id);
		if (state.myMovingFlag && state.myTime == previous.myTime && state.myPosition == previous.myPosition)
			++kept;
		previous = state;
	}
	EXPECT_GT(kept, 10) << "of 60 steps";
}

TEST_F(PLG_MoverTest, ASaveInTheMiddleOfTheWalkGoesOnToTheSameEndWithTheSameLines)
{
	PLG_Unit* unit = Spawn(locStart);
	ASSERT_NE(unit, nullptr) << myLog.Joined();
	const u16 id = unit->GetUnitId();
	ASSERT_TRUE(PLG_Mover::Of(*unit)->MoveToPosition(locDestination, 100.0f, 0.0f, false, -1));
	(void)TakeMoverLines();
	Walk before;
	Run(before, id, 30, 40.0f);
	ASSERT_FALSE(before.myStoppedFlag);
	const f32 savedTime = QI_Time::ourCurrentTime;
	const std::vector<std::string> saved = PLCO_PersistentStateDump::Lines();
	const std::string path = SaveToFile();
	ASSERT_FALSE(path.empty()) << myLog.Joined();

	Walk uninterrupted;
	Run(uninterrupted, id, 30, locLongestWalk);
	ASSERT_TRUE(uninterrupted.myStoppedFlag);

	QI_Time::ourCurrentTime = savedTime;
	myGame.reset();
	ASSERT_TRUE(StartLoadFromFile(path)) << myLog.Joined();
	ASSERT_TRUE(MakeMatch(true)) << myLog.Joined();
	ASSERT_TRUE(PLCO_PersistenceManager::FinishLoad()) << myLog.Joined();
	const std::vector<std::string> loaded = PLCO_PersistentStateDump::Lines();
	EXPECT_EQ(PLCO_PersistentStateDump::Compare(saved, loaded), std::vector<std::string>());

	Walk resumed;
	Run(resumed, id, 30, locLongestWalk);
	ASSERT_TRUE(resumed.myStoppedFlag);
	EXPECT_EQ(resumed.myLines, uninterrupted.myLines);
	EXPECT_EQ(resumed.myTrack.size(), uninterrupted.myTrack.size());
	EXPECT_EQ(resumed.myEnd, uninterrupted.myEnd);
}

TEST_F(PLG_MoverTest, OrdersAlternateTheirTargetIdsAndAStopKeepingThePlaceReportsTheStopTwice)
{
	PLG_Unit* unit = Spawn(locStart);
	ASSERT_NE(unit, nullptr) << myLog.Joined();
	PLG_Mover& mover = *PLG_Mover::Of(*unit);
	const u32 n = mover.GetInstanceId();
	EXPECT_EQ(mover.GetMovementHandler().GetInstanceId(), 3 * n);
	std::vector<u32> ids;
	for (s32 i = 0; i < 3; ++i)
	{
		ASSERT_TRUE(mover.MoveToPosition(QC_Vector3f(locStart.x + 40.0f + 10.0f * f32(i), 0.0f, locStart.z), 100.0f, 0.0f, false, -1));
		ids.push_back(mover.GetTarget()->GetInstanceId());
	}
	EXPECT_EQ(ids, (std::vector<u32>{2 * n, 2 * n + 1, 2 * n}));
	// A speed above the unit's maximum walks at the base speed.
	ASSERT_TRUE(mover.MoveToPosition(QC_Vector3f(locStart.x + 60.0f, 0.0f, locStart.z), 100.0f, 50.0f, false, -1));
	EXPECT_EQ(mover.GetOriginalSpeed(), mover.GetBaseSpeed());
	ASSERT_EQ(Step(0.5f), 0);
	(void)TakeMoverLines();

	const std::string stopped = "[slot 1] UnitStopped(" + std::to_string(unit->GetUnitId()) + ")";
	mover.Stop(false);
	EXPECT_EQ(TakeMoverLines(), std::vector<std::string>{stopped});
	EXPECT_TRUE(mover.IsMoving());
	EXPECT_EQ(mover.GetTarget()->GetInstanceId(), 2 * n);
	// The order ends by arrival once the unit's move transition lets it go.
	for (s32 i = 0; i < 60 && mover.IsMoving(); ++i)
		ASSERT_EQ(Step(1.0f / 30.0f), 0);
	EXPECT_EQ(TakeMoverLines(), std::vector<std::string>{stopped});
	EXPECT_FALSE(mover.IsMoving());
	// A full stop of a unit without an order says nothing.
	mover.Stop(true);
	EXPECT_TRUE(TakeMoverLines().empty());
}

TEST_F(PLG_MoverTest, AnUnreachableDestinationIsRefusedAndAUnitMovedFromOutsideWalksOnFromThere)
{
	PLG_Unit* unit = Spawn(locStart);
	ASSERT_NE(unit, nullptr) << myLog.Joined();
	PLG_Mover& mover = *PLG_Mover::Of(*unit);
	// Off the map.
	EXPECT_FALSE(mover.MoveToPosition(QC_Vector3f(-500.0f, 0.0f, -500.0f), 100.0f, 0.0f, false, -1));
	EXPECT_FALSE(mover.IsMoving());
	EXPECT_TRUE(TakeMoverLines().empty());

	ASSERT_TRUE(mover.MoveToPosition(QC_Vector3f(locStart.x, 0.0f, locStart.z + 60.0f), 100.0f, 0.0f, false, -1));
	ASSERT_EQ(Step(1.0f), 0);
	const QC_Vector3f elsewhere(locStart.x + 20.0f, unit->GetPosition()->y, locStart.z + 20.0f);
	unit->SetPosition(elsewhere);
	ASSERT_EQ(Step(0.1f), 0);
	EXPECT_LT(locMoverPlanarDistance(*unit->GetPosition(), elsewhere), 1.0f);
}

// Every unit mover on the same course: tank, amphibious tank, car,
// steering vehicle and copter each get across the harbor to their
// destination, and a save in the middle of the drive goes on on the same
// track.
TEST_F(PLG_MoverTest, EveryKindOfVehicleCrossesTheHarborAndASavedDriveGoesOnOnTheSameTrack)
{
	struct Case
	{
		const char* myType;
		const char* myUnitMover;
	};
	const Case cases[] = {
		{"tideLayer", "PLG_VehicleMover"},
		{"duneSapper", "PLG_VehicleMover"},
		{"tideRunner", "PLG_CarMover"},
		{"duneHalftrack", "PLG_SteeringMover"},
		{"gullCopter", "PLG_CopterMover"},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myType);
		ASSERT_TRUE(MakeMatch(false));
		QI_Time::ourCurrentTime = 100.0f;
		PLG_Unit* unit = Spawn(locStart, c.myType);
		ASSERT_NE(unit, nullptr) << myLog.Joined();
		const u16 id = unit->GetUnitId();
		PLG_AbstractUnitMover* unitMover = PLG_Mover::Of(*unit)->GetMovementHandler().GetUnitMover();
		ASSERT_NE(unitMover, nullptr);
		EXPECT_STREQ(dynamic_cast<PLCO_PersistentBase*>(unitMover)->GetTypeName(), c.myUnitMover);
		ASSERT_TRUE(PLG_Mover::Of(*unit)->MoveToPosition(locDestination, 100.0f, 0.0f, false, -1)) << myLog.Joined();
		(void)TakeMoverLines();
		Walk before;
		Run(before, id, 30, 20.0f);
		ASSERT_FALSE(before.myStoppedFlag);
		const f32 savedTime = QI_Time::ourCurrentTime;
		const std::string path = SaveToFile();
		ASSERT_FALSE(path.empty()) << myLog.Joined();

		Walk uninterrupted;
		Run(uninterrupted, id, 30, locLongestWalk);
		ASSERT_TRUE(uninterrupted.myStoppedFlag) << "still driving at " << uninterrupted.myEnd.x << ", " << uninterrupted.myEnd.z;
		EXPECT_LT(locMoverPlanarDistance(uninterrupted.myEnd, locDestination), 6.0f) << uninterrupted.myEnd.x << ", " << uninterrupted.myEnd.z;

		QI_Time::ourCurrentTime = savedTime;
		myGame.reset();
		ASSERT_TRUE(StartLoadFromFile(path)) << myLog.Joined();
		ASSERT_TRUE(MakeMatch(true)) << myLog.Joined();
		ASSERT_TRUE(PLCO_PersistenceManager::FinishLoad()) << myLog.Joined();
		Walk resumed;
		Run(resumed, id, 30, locLongestWalk);
		EXPECT_EQ(resumed.myTrack, uninterrupted.myTrack);
		EXPECT_EQ(resumed.myLines, uninterrupted.myLines);
	}
}
