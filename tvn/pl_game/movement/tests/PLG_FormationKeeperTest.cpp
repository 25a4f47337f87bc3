// Formation keepers come only from saves: these tests load the saved
// matches written by tools/fixtures/make_formation_saves.py (three tanks in
// a row south of the harbor basin, each waiting for formation 7, led north
// over (300, 330), (300, 360) and (300, 390) at offsets -10, 0 and +10 in
// x). The keeper leads its group to the last point and lets it go, the same
// way after a save and load on the way; a group waiting for another
// formation stays; a unit taken out hands its place on; damaged keeper
// records are refused with an error.
#include "PLG_FormationKeeper.h"

#include "PLCO_PersistenceManager.h"
#include "PLCO_PersistentStateDump.h"
#include "PLCO_UnitType.h"
#include "PLG_Mover.h"
#include "PLG_Unit.h"
#include "PLG_UnitContainer.h"

#include "PLG_HarborMapTestSupport.h"

#include <cmath>
#include <string>
#include <vector>

namespace
{
	constexpr s32 locKeeperId = 7;
	const QC_Vector2f locLastPoint(300.0f, 390.0f);
	const f32 locOffsets[3] = {-10.0f, 0.0f, 10.0f};

	std::string locFixture(const char* aName)
	{
		return std::string(TVN_FORMATION_FIXTURES) + "/" + aName;
	}

	class PLG_FormationKeeperTest : public PLG_HarborMapTest
	{
	protected:

		// The game of the save at aPath, loaded at game time aTime, with a line
		// player in slot 1; false when the load fails.
		bool LoadMatch(const std::string& aPath, f32 aTime = 100.0f)
		{
			QI_Time::ourCurrentTime = aTime;
			myGame.reset();
			myLinePlayers.clear();
			if (!StartLoadFromFile(aPath) || !MakeGame(false))
				return false;
			myLinePlayers.push_back(std::make_unique<PLG_RecordingPlayer>(myMission.GetPlayerTable(), 1, myTeams, -1.0f));
			const bool addedFlag = myGame->AddPlayer(myLinePlayers.back().get());
			return PLCO_PersistenceManager::FinishLoad() && addedFlag;
		}

		PLG_FormationKeeperContainer& Keepers() { return *myGame->GetFormationKeepers(); }
		const PLG_Unit& Unit(u16 anId) { return *myGame->GetUnits().GetUnit(anId); }

		// Steps at 30 a second until the keeper is gone (at most aSeconds),
		// noting the three units' positions.
		std::vector<QC_Vector3f> Run(f32 aSeconds)
		{
			std::vector<QC_Vector3f> track;
			for (s32 i = 0; i < s32(aSeconds * 30.0f) && Keepers().GetKeeperCount() > 0; ++i)
			{
				EXPECT_EQ(Step(1.0f / 30.0f), 0) << myLog.Joined();
				for (u16 id = 0; id < 3; ++id)
					track.push_back(*Unit(id).GetPosition());
			}
			return track;
		}
	};
}

TEST_F(PLG_FormationKeeperTest, AKeeperFromASaveLeadsItsTanksToTheLastPointAndLetsThemGo)
{
	ASSERT_TRUE(LoadMatch(locFixture("formation.save"))) << myLog.Joined();
	ASSERT_EQ(Keepers().GetKeeperCount(), 1);
	const PLG_FormationKeeper& keeper = *Keepers().GetKeeper(0);
	EXPECT_EQ(keeper.GetId(), locKeeperId);
	EXPECT_EQ(keeper.GetInstanceId(), u32(locKeeperId));
	EXPECT_EQ(keeper.GetPathType(), 1);
	ASSERT_EQ(keeper.GetUnits().Count(), 3);
	for (u16 id = 0; id < 3; ++id)
	{
		ASSERT_NE(myGame->GetUnits().GetUnit(id), nullptr);
		EXPECT_TRUE(Unit(id).GetType()->IsNamed("breakwaterTank"));
		ASSERT_NE(Unit(id).GetFirstQueuedOrder(), nullptr);
		EXPECT_EQ(Unit(id).GetFirstQueuedOrder()->myFormationKeeper, locKeeperId);
	}

	(void)Run(180.0f);
	ASSERT_EQ(Keepers().GetKeeperCount(), 0) << "the group never got there";
	for (u16 id = 0; id < 3; ++id)
	{
		SCOPED_TRACE(id);
		const QC_Vector3f& position = *Unit(id).GetPosition();
		EXPECT_NEAR(position.x, locLastPoint.x + locOffsets[id], 4.0f);
		EXPECT_NEAR(position.z, locLastPoint.y, 4.0f);
		// The waiting order is done, and the players heard it.
		EXPECT_EQ(Unit(id).GetFirstQueuedOrder(), nullptr);
		const std::vector<std::string>& lines = myLinePlayers.back()->myLines;
		EXPECT_NE(std::find(lines.begin(), lines.end(), "[slot 1] MoverHalted(" + std::to_string(id) + ")"), lines.end());
	}
}

TEST_F(PLG_FormationKeeperTest, AGroupSavedOnItsWayGoesOnOnTheSameTracks)
{
	ASSERT_TRUE(LoadMatch(locFixture("formation.save"))) << myLog.Joined();
	(void)Run(6.0f);
	ASSERT_EQ(Keepers().GetKeeperCount(), 1);
	const f32 savedTime = QI_Time::ourCurrentTime;
	const std::vector<std::string> saved = PLCO_PersistentStateDump::Lines();
	const std::string path = SaveToFile();
	ASSERT_FALSE(path.empty()) << myLog.Joined();
	const std::vector<QC_Vector3f> uninterrupted = Run(180.0f);
	ASSERT_EQ(Keepers().GetKeeperCount(), 0);

	ASSERT_TRUE(LoadMatch(path, savedTime)) << myLog.Joined();
	EXPECT_EQ(PLCO_PersistentStateDump::Compare(saved, PLCO_PersistentStateDump::Lines()), std::vector<std::string>());
	EXPECT_EQ(Run(180.0f), uninterrupted);
}

TEST_F(PLG_FormationKeeperTest, AGroupWaitingForAnotherFormationStaysWhereItIs)
{
	ASSERT_TRUE(LoadMatch(locFixture("formation_other_id.save"))) << myLog.Joined();
	for (s32 i = 0; i < 60; ++i)
		ASSERT_EQ(Step(1.0f / 30.0f), 0);
	ASSERT_EQ(Keepers().GetKeeperCount(), 1);
	EXPECT_EQ(Keepers().GetKeeper(0)->GetState(), PLG_FormationKeeper::WAITING);
	EXPECT_EQ(Keepers().GetKeeper(0)->GetPathPoints().Count(), 3);
	for (u16 id = 0; id < 3; ++id)
		EXPECT_FALSE(PLG_Mover::Of(Unit(id))->IsMoving());
}

TEST_F(PLG_FormationKeeperTest, AUnitTakenOutHandsItsPlaceInTheRowToTheNext)
{
	ASSERT_TRUE(LoadMatch(locFixture("formation.save"))) << myLog.Joined();
	Keepers().RemoveUnit(1);
	// The game's first step only starts the match; the keeper places its
	// group in the second.
	for (s32 i = 0; i < 2; ++i)
		ASSERT_EQ(Step(1.0f / 30.0f), 0);
	ASSERT_EQ(Keepers().GetKeeperCount(), 1);
	const PLG_FormationKeeper& keeper = *Keepers().GetKeeper(0);
	ASSERT_EQ(keeper.GetUnits().Count(), 2);
	const PLG_FormationKeeper::UnitEntry& moved = keeper.GetUnits()[1];
	EXPECT_EQ(moved.myId, 2);
	// The first point, at the second offset.
	EXPECT_FLOAT_EQ(moved.myTargetX, 300.0f);
	EXPECT_FLOAT_EQ(moved.myTargetZ, 330.0f);
	// The last units leaving end the keeper.
	Keepers().RemoveUnit(0);
	Keepers().RemoveUnit(2);
	EXPECT_EQ(Keepers().GetKeeperCount(), 0);
}

TEST_F(PLG_FormationKeeperTest, DamagedKeeperRecordsAreRefusedWithAnError)
{
	const char* const saves[] = {"formation_bad_path.save", "formation_few_offsets.save", "formation_bad_unit.save"};
	for (const char* save : saves)
	{
		SCOPED_TRACE(save);
		myLog.Clear();
		EXPECT_FALSE(LoadMatch(locFixture(save)));
		EXPECT_NE(myLog.Joined().find("PLG_FormationKeeper"), std::string::npos) << myLog.Joined();
		ASSERT_NE(myGame, nullptr);
		EXPECT_EQ(Keepers().GetKeeperCount(), 0);
		// The match runs on without the keeper.
		for (s32 i = 0; i < 30; ++i)
			ASSERT_EQ(Step(1.0f / 30.0f), 0);
	}
}
