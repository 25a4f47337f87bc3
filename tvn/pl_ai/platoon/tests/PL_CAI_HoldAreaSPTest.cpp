// The single-player hold state on a platoon of the bot's units: the circle
// and the line of stripes it reads from its mission, the sample estimate of
// a line, what counts as inside the held area, its sub-states, its first
// update, the threats it sees and the strays it stops, and that the
// platoon builds it (and the fire support state) for their missions.
#include "PL_CAI_PlatoonFixture.h"
#include "PL_CAI_TestTerrain.h"

namespace
{
	using HoldSP = PL_CAI_Platoon_State_Hold_Area_SP;

	class PL_CAI_HoldAreaSPTest : public PL_CAI_MissionStateFixture
	{
	protected:
		void SetUp() override
		{
			PL_CAI_MissionStateFixture::SetUp();
			myTank = Shooter(PL_CAI_Type::TARGET_GROUND, PL_CAI_Type::MOVEMENT_GROUND_VEHICLE, 0.0f, 200.0f,
				{ PL_CAI_Type::TARGET_GROUND, PL_CAI_Type::TARGET_INFANTRY });
		}
		void TearDown() override
		{
			PL_CAI_MissionStateFixture::TearDown();
			PL_CAI_TerrainData::ourInstance = nullptr;
			if (myTerrain)
			{
				myTerrain.reset();
				TVNO_NavMeshManager::Destroy();
				QC_ImageFactory::Destroy();
			}
		}
		// The harbor's terrain for the candidates of a circle (free cells
		// for vehicles), until the test ends.
		void UseHarborTerrain()
		{
			TVNO_NavMeshManager* mesh = PL_CAI_LoadHarborMesh();
			ASSERT_NE(mesh, nullptr) << myLog.Joined();
			myTerrain = PL_CAI_MakeTestTerrain(PL_CAI_SquareMapSource(1536.0f, mesh));
			ASSERT_NE(myTerrain, nullptr);
			PL_CAI_TerrainData::ourInstance = myTerrain.get();
		}
		// A line through the points, width 20.
		HoldSP* InstallLine(const std::vector<QC_Vector2f>& somePoints)
		{
			PL_CAI_Mission mission = MissionOf(PL_CAI_Platoon::MISSION_HOLD_AREA_SP_LINE, PL_CAI_Platoon::TARGET_REQUEST_AREAS);
			for (size_t i = 0; i < somePoints.size(); ++i)
			{
				mission.myStripePoints[i][0] = somePoints[i].x;
				mission.myStripePoints[i][1] = somePoints[i].y;
			}
			mission.myStripeCount = s32(somePoints.size());
			mission.myStripeWidth = 20.0f;
			return Install<HoldSP>(mission);
		}
		// A circle (centre x, z, radius) with target circles.
		HoldSP* InstallCircle(f32 anX, f32 aZ, f32 aRadius, const std::vector<PL_CAI_Simple_Zone>& someTargets = {})
		{
			PL_CAI_Mission mission = MissionOf(PL_CAI_Platoon::MISSION_HOLD_AREA_SP, PL_CAI_Platoon::TARGET_REQUEST_AREAS);
			mission.myMoveAreaZone[0] = anX;
			mission.myMoveAreaZone[1] = aZ;
			mission.myMoveAreaZone[2] = aRadius;
			for (size_t i = 0; i < someTargets.size(); ++i)
			{
				mission.myKillZoneCentres[i][0] = someTargets[i].myX;
				mission.myKillZoneCentres[i][1] = someTargets[i].myY;
				mission.myKillZoneRadii[i] = someTargets[i].myRadius;
			}
			mission.myKillZoneCount = s32(someTargets.size());
			return Install<HoldSP>(mission);
		}

		PL_CAI_Type myTank;
		std::unique_ptr<PL_CAI_TerrainData> myTerrain;
	};
}

TEST(PL_CAI_HoldAreaSPSamplesTest, ALineAsksForSamplesByItsWidthAndLengthCappedAt250Or500)
{
	const struct
	{
		f32 myWidth;
		f32 myLength;
		f32 myCell;
		f32 myExpected;
	} cases[] = {
		// (20 / 8) x (1000 / 8) / 32: a map 4104 wide.
		{ 20.0f, 1000.0f, 8.0f, 9.765625f },
		// With a cell of 1 the estimate is width x length / 4.
		{ 1.0f, 1000.0f, 1.0f, 250.0f },
		{ 1.0f, 1040.0f, 1.0f, 250.0f },
		{ 1.0f, 1996.0f, 1.0f, 250.0f },
		{ 1.0f, 2000.0f, 1.0f, 250.0f },
		{ 1.0f, 2004.0f, 1.0f, 500.0f },
		{ 1.0f, 8000.0f, 1.0f, 500.0f },
		{ 1.0f, 996.0f, 1.0f, 249.0f },
		// No map: nothing to sample.
		{ 20.0f, 1000.0f, 0.0f, 0.0f },
	};
	for (const auto& c : cases)
		EXPECT_FLOAT_EQ(HoldSP::GetStripeSampleCount(c.myWidth, c.myLength, c.myCell), c.myExpected) << c.myLength;
}

TEST_F(PL_CAI_HoldAreaSPTest, ALineJoinsItsRealPointsAndWithoutTwoHasNoStripeAndHoldsNothing)
{
	const QC_Vector2f none(-1.0f, -1.0f);
	struct Case
	{
		const char* myName;
		std::vector<QC_Vector2f> myPoints;
		size_t myStripes;
	};
	const Case cases[] = {
		{ "three points", { { 100.0f, 100.0f }, { 400.0f, 100.0f }, { 400.0f, 500.0f } }, 2 },
		{ "a gap joins its neighbours", { { 100.0f, 100.0f }, none, { 400.0f, 100.0f } }, 1 },
		{ "one real point", { { 100.0f, 100.0f }, none }, 0 },
		{ "no point", {}, 0 },
	};
	Own(1, myTank, QC_Vector3f(100.0f, 0.0f, 100.0f));
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		HoldSP* state = InstallLine(c.myPoints);
		ASSERT_EQ(state->myStripes.size(), c.myStripes);
		EXPECT_TRUE(state->myHasAreaFlag);
		if (c.myStripes == 0)
		{
			EXPECT_EQ(state->UpdateState(), PL_CAI_Platoon_State::SUBSTATE_BLOCKED);
			for (const QC_Vector2f& p : { QC_Vector2f(100.0f, 100.0f), QC_Vector2f(0.0f, 0.0f), QC_Vector2f(250.0f, 100.0f) })
				EXPECT_FALSE(state->IsPositionInArea(p.x, p.y));
			continue;
		}
		EXPECT_EQ(state->myStripes[0].myLength, 300.0f);
		EXPECT_EQ(state->myStripes[0].myCentre.x, 250.0f);
		EXPECT_EQ(state->myStripeCentres.size(), c.myStripes);
		// The unit stands 150 from the first stripe's centre: not near.
		EXPECT_EQ(state->UpdateState(), PL_CAI_Platoon_State::SUBSTATE_MOVING);
	}
}

TEST_F(PL_CAI_HoldAreaSPTest, TheAreaReachesAWholeStripeLengthAlongButAUnitMustStandWithinHalf)
{
	HoldSP* state = InstallLine({ { 100.0f, 100.0f }, { 400.0f, 100.0f } });
	PL_CAI_GameUnit* unit = Own(1, myTank, QC_Vector3f(0.0f, 0.0f, 0.0f));
	struct Case
	{
		QC_Vector2f myPoint;
		bool myInAreaFlag;
		bool myUnitInsideFlag;
	};
	// Centre (250, 100), length 300, width 20.
	const Case cases[] = {
		{ { 250.0f + 0.9f * 300.0f, 100.0f }, true, false },
		{ { 250.0f + 0.4f * 300.0f, 100.0f }, true, true },
		{ { 250.0f, 109.0f }, true, true },
		{ { 250.0f, 111.0f }, false, false },
		{ { 250.0f + 1.1f * 300.0f, 100.0f }, false, false },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myPoint.x);
		unit->myPosition = QC_Vector3f(c.myPoint.x, 0.0f, c.myPoint.y);
		EXPECT_EQ(state->IsPositionInArea(c.myPoint.x, c.myPoint.y), c.myInAreaFlag);
		EXPECT_EQ(state->IsUnitInsideHoldArea(*unit), c.myUnitInsideFlag);
	}
	// A moving unit counts where it goes.
	unit->myCurrentOrder = PL_CAI_BaseUnit::ORDER_MOVING;
	unit->myDestination = QC_Vector3f(250.0f, 0.0f, 100.0f);
	EXPECT_TRUE(state->IsUnitInsideHoldArea(*unit));
	// Blocking for artillery: a destination in a lasting circle is outside.
	myData->myParameters.myShouldBlockForArtillerySP = true;
	Forbid(PL_CAI_Type::TARGET_GROUND, 250.0f, 100.0f, 5.0f);
	EXPECT_FALSE(state->IsUnitInsideHoldArea(*unit));
}

TEST_F(PL_CAI_HoldAreaSPTest, ACircleIsReachedOnceAUnitStandsInsideAndWithoutARadiusTheTargetCircleCounts)
{
	PL_CAI_GameUnit* unit = Own(1, myTank, QC_Vector3f(0.0f, 0.0f, 0.0f));
	struct Case
	{
		const char* myName;
		f32 myRadius;
		QC_Vector3f myPosition;
		s32 myExpected;
	};
	// The circle at (500, 500); the target circle at (800, 500); speed 10.
	const Case cases[] = {
		{ "inside", 100.0f, QC_Vector3f(550.0f, 0.0f, 500.0f), PL_CAI_Platoon_State::SUBSTATE_EXECUTING },
		{ "just outside", 100.0f, QC_Vector3f(601.0f, 0.0f, 500.0f), PL_CAI_Platoon_State::SUBSTATE_MOVING },
		{ "no radius, 140 from the target circle", 0.0f, QC_Vector3f(660.0f, 0.0f, 500.0f), PL_CAI_Platoon_State::SUBSTATE_EXECUTING },
		{ "no radius, 190 from it: 19 s", 0.0f, QC_Vector3f(610.0f, 0.0f, 500.0f), PL_CAI_Platoon_State::SUBSTATE_EXECUTING },
		{ "no radius, 400 from it: 40 s", 0.0f, QC_Vector3f(400.0f, 0.0f, 500.0f), PL_CAI_Platoon_State::SUBSTATE_MOVING },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		unit->myPosition = c.myPosition;
		HoldSP* state = InstallCircle(500.0f, 500.0f, c.myRadius, { { 800.0f, 500.0f, 50.0f } });
		EXPECT_EQ(state->myHasAreaFlag, c.myRadius > 0.0f);
		EXPECT_EQ(state->UpdateState(), c.myExpected);
		// Without an area every place is in it.
		if (c.myRadius == 0.0f)
		{
			EXPECT_TRUE(state->IsPositionInArea(5000.0f, 5000.0f));
		}
	}
	Forbid(PL_CAI_Type::TARGET_GROUND, 500.0f, 500.0f, 1.0f);
	EXPECT_EQ(InstallCircle(500.0f, 500.0f, 100.0f)->UpdateState(), PL_CAI_Platoon_State::SUBSTATE_BLOCKED);
}

// Saved before its first update and read back after a load (which marks the
// orders as loaded), the state's first update still idles the units, as the
// first update of the match that was never saved did, and leaves the mark.
TEST_F(PL_CAI_HoldAreaSPTest, AStateReadBackBeforeItsFirstUpdateIdlesTheUnitsDespiteTheLoadedMark)
{
	PL_CAI_GameUnit* unit = Own(1, myTank, QC_Vector3f(0.0f, 0.0f, 0.0f));
	unit->myCurrentOrder = PL_CAI_BaseUnit::ORDER_ATTACKING;
	const std::string record = InstallCircle(500.0f, 500.0f, 100.0f)->WriteRecord();
	myData->myOrdersLoadedFlag = true;
	HoldSP* state = InstallCircle(500.0f, 500.0f, 100.0f);
	ASSERT_TRUE(state->ReadRecord(record));
	EXPECT_TRUE(state->myFirstUpdateFlag);
	state->myCurrentSubState = PL_CAI_Platoon_State::SUBSTATE_MOVING;
	(void)state->ExecuteState();
	EXPECT_EQ(unit->myCurrentOrder, PL_CAI_BaseUnit::ORDER_IDLE);
	EXPECT_TRUE(myData->myOrdersLoadedFlag);
}

TEST_F(PL_CAI_HoldAreaSPTest, TheFirstUpdateIdlesTheUnitsUnlessALoadRestoredOrdersAndOnlyPrepares)
{
	ASSERT_NO_FATAL_FAILURE(UseHarborTerrain());
	for (const bool loadedFlag : { false, true })
	{
		SCOPED_TRACE(loadedFlag);
		myPlatoon->ClearUnits();
		myGame.myFireBehaviours.clear();
		PL_CAI_GameUnit* unit = Own(loadedFlag ? 2 : 1, myTank, QC_Vector3f(0.0f, 0.0f, 0.0f));
		unit->myCurrentOrder = PL_CAI_BaseUnit::ORDER_ATTACKING;
		myData->myOrdersLoadedFlag = loadedFlag;
		HoldSP* state = InstallCircle(500.0f, 500.0f, 100.0f, { { 520.0f, 500.0f, 50.0f } });
		state->myCurrentSubState = PL_CAI_Platoon_State::SUBSTATE_MOVING;
		myMap.mySearches.clear();
		(void)state->ExecuteState();
		EXPECT_FALSE(myData->myOrdersLoadedFlag);
		EXPECT_EQ(unit->myCurrentOrder, loadedFlag ? PL_CAI_BaseUnit::ORDER_ATTACKING : PL_CAI_BaseUnit::ORDER_IDLE);
		EXPECT_FALSE(state->myFirstUpdateFlag);
		// The candidates inside the circle are prepared and nothing is
		// searched in this frame.
		// They are free cells of the terrain for vehicles.
		EXPECT_FALSE(state->myCandidatePositions.empty());
		const f32 cell = myTerrain->GetCellWidth();
		for (const QC_Vector2f& p : state->myCandidatePositions)
		{
			EXPECT_LT(std::hypot(p.x - 500.0f, p.y - 500.0f), 100.0f);
			EXPECT_EQ(myTerrain->GetPassable(0, s32(p.x / cell), s32(p.y / cell)), 1);
		}
		EXPECT_TRUE(myMap.mySearches.empty());
		// Target circles: the units fire at will until the state goes.
		EXPECT_EQ(FireBehaviourOf(unit->myId), 2);
		myState.reset();
		EXPECT_EQ(FireBehaviourOf(unit->myId), 0);
	}
}

TEST_F(PL_CAI_HoldAreaSPTest, AnIdleUnitOutsideTheCircleIsSentToACandidateInsideAndAFailedSearchBlocksItsPointOnce)
{
	ASSERT_NO_FATAL_FAILURE(UseHarborTerrain());
	PL_CAI_GameUnit* unit = Own(1, myTank, QC_Vector3f(200.0f, 0.0f, 500.0f));
	HoldSP* state = InstallCircle(500.0f, 500.0f, 100.0f);
	(void)state->ExecuteState();
	state->myCurrentSubState = PL_CAI_Platoon_State::SUBSTATE_MOVING;
	(void)state->ExecuteState();
	ASSERT_EQ(unit->myCurrentOrder, PL_CAI_BaseUnit::ORDER_MOVING);
	EXPECT_TRUE(state->IsPositionInArea(unit->myDestination.x, unit->myDestination.z));
	EXPECT_TRUE(state->myBlockedPoints.empty());

	// No candidate on the unit's ground: the circle's centre is blocked.
	unit->myCurrentOrder = PL_CAI_BaseUnit::ORDER_IDLE;
	unit->myLastValidTerrainId = 2;
	(void)state->ExecuteState();
	EXPECT_EQ(unit->myCurrentOrder, PL_CAI_BaseUnit::ORDER_IDLE);
	ASSERT_EQ(state->myBlockedPoints.size(), 1u);
	EXPECT_EQ(state->myBlockedPoints[0].x, 500.0f);
	// The search fails again on every update: the point stays listed once.
	for (int update = 0; update < 3; ++update)
		(void)state->ExecuteState();
	EXPECT_EQ(state->myBlockedPoints.size(), 1u);
}

TEST_F(PL_CAI_HoldAreaSPTest, EnemiesInTheTargetCirclesAreThreatsUnlessNearABlockedPoint)
{
	Own(1, myTank, QC_Vector3f(500.0f, 0.0f, 500.0f));
	HoldSP* state = InstallCircle(500.0f, 500.0f, 100.0f, { { 700.0f, 500.0f, 60.0f } });
	state->myBlockedPoints.push_back(QC_Vector2f(700.0f, 500.0f));
	struct Case
	{
		QC_Vector3f myPosition;
		bool myThreatFlag;
	};
	const Case cases[] = {
		{ QC_Vector3f(709.0f, 0.0f, 500.0f), false },
		{ QC_Vector3f(711.0f, 0.0f, 500.0f), true },
		{ QC_Vector3f(761.0f, 0.0f, 500.0f), false },
	};
	u16 id = 300;
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myPosition.x);
		myData->myVisibleEnemies.clear();
		Enemy(id++, myTank, c.myPosition);
		std::vector<PL_CAI_GameUnit*> threats;
		state->CollectAreaThreats(threats);
		EXPECT_EQ(threats.size(), c.myThreatFlag ? 1u : 0u);
	}
}

TEST_F(PL_CAI_HoldAreaSPTest, WithoutTargetCirclesTheFirstEnemyNearTheEdgeWithinTheShortestRangeIsTheOnlyThreat)
{
	Own(1, myTank, QC_Vector3f(500.0f, 0.0f, 500.0f));
	HoldSP* state = InstallCircle(500.0f, 500.0f, 100.0f);
	// Range 200: an edge distance below 190 counts.
	Enemy(300, myTank, QC_Vector3f(500.0f + 100.0f + 195.0f, 0.0f, 500.0f));
	Enemy(301, myTank, QC_Vector3f(500.0f + 100.0f + 180.0f, 0.0f, 500.0f));
	Enemy(302, myTank, QC_Vector3f(500.0f, 0.0f, 500.0f));
	std::vector<PL_CAI_GameUnit*> threats;
	state->CollectAreaThreats(threats);
	ASSERT_EQ(threats.size(), 1u);
	EXPECT_EQ(threats[0]->myId, 301);
}

TEST_F(PL_CAI_HoldAreaSPTest, UnitsAttackingOutsideTheTargetCirclesAreStoppedInEveryExecutingFrame)
{
	PL_CAI_GameUnit* keeper = Own(1, myTank, QC_Vector3f(700.0f, 0.0f, 500.0f));
	PL_CAI_GameUnit* stray = Own(2, myTank, QC_Vector3f(700.0f, 0.0f, 520.0f));
	PL_CAI_GameUnit* inside = Enemy(300, myTank, QC_Vector3f(710.0f, 0.0f, 500.0f));
	PL_CAI_GameUnit* outside = Enemy(301, myTank, QC_Vector3f(900.0f, 0.0f, 500.0f));
	HoldSP* state = InstallCircle(500.0f, 500.0f, 0.0f, { { 700.0f, 500.0f, 60.0f } });
	state->myFirstUpdateFlag = false;
	for (s32 frame = 0; frame < 2; ++frame)
	{
		SCOPED_TRACE(frame);
		keeper->AttackOrder(*inside, false);
		stray->AttackOrder(*outside, false);
		state->myPreviousSubState = state->myCurrentSubState;
		state->myCurrentSubState = PL_CAI_Platoon_State::SUBSTATE_EXECUTING;
		(void)state->ExecuteState();
		EXPECT_EQ(keeper->myCurrentOrder, PL_CAI_BaseUnit::ORDER_ATTACKING);
		EXPECT_EQ(keeper->myTargetId, inside->myId);
		EXPECT_FALSE(stray->myCurrentOrder == PL_CAI_BaseUnit::ORDER_ATTACKING && stray->myTargetId == outside->myId);
	}
}

// The saved record brings back the first-update flag and the blocked
// points, and a state past its first update makes its candidates again from
// its mission: loaded, it moves an idle unit outside the circle at once
// instead of preparing again, and an enemy at a blocked point stays no
// threat. A record with another flag or with more blocked points than
// words is refused.
TEST_F(PL_CAI_HoldAreaSPTest, ALoadedStateKeepsItsBlockedPointsAndGoesOnPastItsFirstUpdate)
{
	ASSERT_NO_FATAL_FAILURE(UseHarborTerrain());
	PL_CAI_GameUnit* unit = Own(1, myTank, QC_Vector3f(200.0f, 0.0f, 500.0f));
	HoldSP* saved = InstallCircle(500.0f, 500.0f, 100.0f);
	const std::string beforeFirstUpdate = saved->WriteRecord();
	(void)saved->ExecuteState();
	saved->myBlockedPoints = { QC_Vector2f(700.0f, 500.0f), QC_Vector2f(-3.25f, 1.0e6f) };
	const std::vector<QC_Vector2f> blocked = saved->myBlockedPoints;
	const std::vector<QC_Vector2f> candidates = saved->myCandidatePositions;
	ASSERT_FALSE(candidates.empty());
	const std::string text = saved->WriteRecord();

	HoldSP* loaded = InstallCircle(500.0f, 500.0f, 100.0f);
	ASSERT_TRUE(loaded->ReadRecord(text)) << myLog.Joined();
	EXPECT_EQ(loaded->WriteRecord(), text);
	EXPECT_FALSE(loaded->myFirstUpdateFlag);
	EXPECT_EQ(loaded->myBlockedPoints, blocked);
	EXPECT_EQ(loaded->myCandidatePositions, candidates);
	// 202 from the centre: 102 beyond the edge, within the range of 200.
	Enemy(300, myTank, QC_Vector3f(702.0f, 0.0f, 500.0f));
	std::vector<PL_CAI_GameUnit*> threats;
	loaded->CollectAreaThreats(threats);
	EXPECT_TRUE(threats.empty());
	ASSERT_EQ(unit->myCurrentOrder, PL_CAI_BaseUnit::ORDER_IDLE);
	loaded->myCurrentSubState = PL_CAI_Platoon_State::SUBSTATE_MOVING;
	(void)loaded->ExecuteState();
	EXPECT_EQ(unit->myCurrentOrder, PL_CAI_BaseUnit::ORDER_MOVING);

	// Saved before its first update, the state prepares at the next one.
	HoldSP* early = InstallCircle(500.0f, 500.0f, 100.0f);
	ASSERT_TRUE(early->ReadRecord(beforeFirstUpdate)) << myLog.Joined();
	EXPECT_TRUE(early->myFirstUpdateFlag);
	EXPECT_TRUE(early->myCandidatePositions.empty());

	// The base record's 25 words come first (no assignments, remembered
	// units or places), then the flag and the count of blocked points.
	std::string badFlag = text;
	badFlag.replace(25 * 8, 8, "02000000");
	std::string longList = text;
	longList.replace(26 * 8, 8, "03000000");
	for (const std::string& broken : { badFlag, longList, text.substr(0, text.size() - 8) })
	{
		myLog.Clear();
		EXPECT_FALSE(InstallCircle(500.0f, 500.0f, 100.0f)->ReadRecord(broken)) << broken;
		EXPECT_TRUE(myLog.Contains("PL_CAI_Platoon_State::ReadRecord()")) << broken;
	}
}

TEST_F(PL_CAI_HoldAreaSPTest, ThePlatoonBuildsTheHoldAndFireSupportStatesForTheirMissions)
{
	Own(1, myTank, QC_Vector3f(500.0f, 0.0f, 500.0f));
	struct Case
	{
		s32 myType;
		s32 myTargetKind;
		bool (*myIsExpected)(PL_CAI_Platoon_State*);
	};
	const Case cases[] = {
		{ PL_CAI_Platoon::MISSION_HOLD_AREA_SP, PL_CAI_Platoon::TARGET_REQUEST_AREAS,
			[](PL_CAI_Platoon_State* aState) { return dynamic_cast<HoldSP*>(aState) != nullptr; } },
		{ PL_CAI_Platoon::MISSION_HOLD_AREA_SP_LINE, PL_CAI_Platoon::TARGET_REQUEST_AREAS,
			[](PL_CAI_Platoon_State* aState) { return dynamic_cast<HoldSP*>(aState) != nullptr; } },
		{ PL_CAI_Platoon::MISSION_FIRE_SUPPORT, PL_CAI_Platoon::TARGET_POSITION,
			[](PL_CAI_Platoon_State* aState) { return dynamic_cast<PL_CAI_Platoon_State_Fire_Support*>(aState) != nullptr; } },
	};
	s32 id = 50;
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myType);
		PL_CAI_Mission mission = MissionOf(c.myType, c.myTargetKind);
		mission.myMissionId = id++;
		mission.myMoveAreaZone[0] = 500.0f;
		mission.myMoveAreaZone[1] = 500.0f;
		mission.myMoveAreaZone[2] = 50.0f;
		myPlatoon->SetMission(mission);
		(void)myPlatoon->Update();
		EXPECT_TRUE(c.myIsExpected(myPlatoon->GetState()));
		EXPECT_EQ(myPlatoon->GetState()->GetKind(), c.myType == PL_CAI_Platoon::MISSION_FIRE_SUPPORT ? PL_CAI_Platoon_State::KIND_IDLE
																								: PL_CAI_Platoon_State::KIND_DEFAULT);
	}
}
