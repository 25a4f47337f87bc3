// Perimeter and fortification points on the harbor's warehouse point held
// by team 2: the holding team alone in a perimeter point builds its
// fortifications level by level; the other team pauses or resets them; a
// blast re-check can take an owner away; a saved match keeps the timers.
#include "TVNG_CommandPointTestSupport.h"

#include "PLCO_UnitType.h"

namespace
{
	// An id is the hash of the definition's name read as s32, so it can be negative. The expected
	// client lines below print it in that same signed form.
	const s32 locNest = s32(QC_HashString("fortWarehouseNest"));
	const s32 locPit = s32(QC_HashString("fortWarehousePit"));
}

class TVNG_FortificationPointTest : public TVNG_CommandPointTest
{
protected:
	// The warehouse held by team 2 with the nest (level 1) and the pit
	// (level 2) in its north perimeter point.
	bool MakeFortifiedMatch(s32 aModeType = TVNO_GameMode::MODE_DOMINATION)
	{
		// MakeMatch() comes first because it sets myMode and myPoints, which the next steps use.
		if (!MakeMatch(aModeType))
			return false;
		// The mode's set-up reads the mission's own type.
		myMode->myModeType = aModeType;
		// Both perimeter points are made with the command point's team, so the north one starts
		// out held by team 2 without any unit in it.
		if (!AddWarehouse(2))
			return false;
		myNorth = myPoints->FindPerimeterPoint(North());
		return myNorth->AddFortificationPoint("fortWarehouseNest", 1) && myNorth->AddFortificationPoint("fortWarehousePit", 2);
	}
	// Looked up anew at each call, so after a load it is enough to set myNorth again.
	TVNG_FortificationPoint* Nest() const { return myNorth->FindFortificationPoint(locNest); }
	TVNG_FortificationPoint* Pit() const { return myNorth->FindFortificationPoint(locPit); }

	// Points into the running match. SaveAndLoad() destroys that match, so a test has to look the
	// point up again before it calls Nest() or Pit().
	TVNG_PerimeterPoint* myNorth = nullptr;
};

TEST_F(TVNG_FortificationPointTest, TheHoldingTeamAloneBuildsLevelOneThenLevelTwo)
{
	ASSERT_TRUE(MakeFortifiedMatch()) << myLog.Joined();
	EXPECT_EQ(myNorth->GetMaxFortificationLevel(), 2);
	// The centre of the north point: 15 units from the warehouse's centre and 30 from the south
	// point, both beyond the 10 given to each of them.
	ASSERT_NE(Place(2, 300.0f, 285.0f), nullptr);
	ClearRecords();

	Run(1.0f);
	EXPECT_TRUE(myNorth->IsFortified());
	EXPECT_EQ(Nest()->GetState(), TVNG_FortificationPoint::STATE_TIMER);
	EXPECT_EQ(Pit()->GetState(), TVNG_FortificationPoint::STATE_IDLE) << "level 2 waits for level 1";
	// Comparing the whole list also shows that the pit announced no timer of its own.
	EXPECT_EQ(Starting(myFirst->myLines, "StartCNMH_Timer"), std::vector<std::string>{"StartCNMH_Timer(" + std::to_string(locNest) + ", 1)"});

	// The nest's two seconds run out, it drops for one and a half.
	Run(3.0f);
	// A timer started by second 1 runs out by second 3 and its drop ends by 4.5. The test looks at
	// second 4, during the drop, and again at second 6, when the nest has to be done.
	EXPECT_EQ(Nest()->GetState(), TVNG_FortificationPoint::STATE_DROPPING);
	// This numbering differs from GetTeam(): the point holds 3, while the unit it makes reads team
	// 2 below. Fortify() takes the same numbers, 1 for the first team and 3 for the second.
	EXPECT_EQ(Nest()->GetUnitTeam(), 3) << "the holder's team number";
	EXPECT_EQ(Starting(myFirst->myLines, "StartCNMH_Arrival").size(), 1u);
	// Only the holding team hears the build percentage.
	EXPECT_FALSE(Starting(mySecond->myLines, "UpdateCNMH_BuildPercentage").empty());
	EXPECT_TRUE(Starting(myFirst->myLines, "UpdateCNMH_BuildPercentage").empty());

	Run(2.0f);
	ASSERT_EQ(Nest()->GetState(), TVNG_FortificationPoint::STATE_DONE);
	const PLG_Unit* unit = Nest()->GetUnit();
	ASSERT_NE(unit, nullptr) << myLog.Joined();
	EXPECT_TRUE(unit->GetType()->IsNamed("duneRifles"));
	EXPECT_EQ(unit->GetTeam(), 2);
	EXPECT_TRUE(unit->myIsFortificationUnitFlag);
	// The line names the perimeter point, not the fortification, followed by team 2 and level 1.
	EXPECT_EQ(Starting(myScript.myEvents, "OnFortificationCreated"),
		std::vector<std::string>{"OnFortificationCreated " + std::to_string(North()) + " 2 1"});
	EXPECT_EQ(Pit()->GetState(), TVNG_FortificationPoint::STATE_TIMER) << "level 2 starts once level 1 is done";
	// The current level is the one being built, not the last one finished: the pit's timer is
	// still running.
	EXPECT_EQ(myNorth->GetCurrentLevel(), 2);
	EXPECT_TRUE(myNorth->IsFortificationInProgress());
}

TEST_F(TVNG_FortificationPointTest, TheOtherTeamPausesATimerAndALostPointResetsIt)
{
	ASSERT_TRUE(MakeFortifiedMatch()) << myLog.Joined();
	ASSERT_NE(Place(2, 300.0f, 285.0f), nullptr);
	Run(1.0f);
	ASSERT_EQ(Nest()->GetState(), TVNG_FortificationPoint::STATE_TIMER);
	const f32 timer = Nest()->GetTimer();

	// An enemy in the perimeter point: not fortified, the timer pauses and
	// later resumes moved on by the pause.
	PLG_Unit* enemy = Place(0, 302.0f, 287.0f);
	ASSERT_NE(enemy, nullptr);
	Run(3.0f);
	EXPECT_FALSE(myNorth->IsFortified());
	// A pause is a flag beside the state, so a paused timer still reads STATE_TIMER.
	EXPECT_TRUE(Nest()->IsPaused());
	EXPECT_EQ(Nest()->GetState(), TVNG_FortificationPoint::STATE_TIMER);
	const f32 pausedAt = Nest()->GetPauseTimeStamp();
	ASSERT_TRUE(myGame->GetUnits().RemoveUnit(enemy->GetUnitId(), false));
	Run(1.0f);
	EXPECT_FALSE(Nest()->IsPaused());
	// About three seconds of pause (the evaluations run once a second).
	EXPECT_NEAR(Nest()->GetTimer() - timer, 3.0f, 1.01f);
	// The enemy came 4 s ago. A stamp more than 2 s old is the start of the pause; evaluations
	// during the pause did not renew it.
	EXPECT_LT(pausedAt, QI_Time::ourCurrentTime - 2.0f);

	// The command point lost: the waiting timer goes back to idle.
	myPoints->FindCommandPoint(WAREHOUSE)->SetOwner(0);
	// SetOwner() alone leaves the fortification untouched; the reset comes with an evaluation in
	// the second that follows.
	EXPECT_EQ(Nest()->GetState(), TVNG_FortificationPoint::STATE_TIMER);
	Run(1.0f);
	EXPECT_EQ(Nest()->GetState(), TVNG_FortificationPoint::STATE_IDLE);
}

TEST_F(TVNG_FortificationPointTest, InAssaultTimersNeverAdvanceButTheScriptFortifiesAndUnfortifies)
{
	ASSERT_TRUE(MakeFortifiedMatch(TVNO_GameMode::MODE_ASSAULT)) << myLog.Joined();
	ASSERT_NE(Place(2, 300.0f, 285.0f), nullptr);
	// Far longer than the nest's 2 s timer and 1.5 s drop, so an unpaused timer would have made
	// the unit by now.
	Run(10.0f);
	EXPECT_EQ(Nest()->GetState(), TVNG_FortificationPoint::STATE_TIMER);
	EXPECT_TRUE(Nest()->IsPaused());
	EXPECT_EQ(Nest()->GetUnit(), nullptr);

	ClearRecords();
	// Fortify() does not wait for the level order: the pit is level 2 and the nest of level 1 has
	// no unit yet.
	ASSERT_TRUE(Pit()->Fortify(3)) << myLog.Joined();
	EXPECT_FALSE(Pit()->Fortify(3)) << "a second unit is refused";
	ASSERT_NE(Pit()->GetUnit(), nullptr);
	EXPECT_TRUE(Pit()->GetUnit()->GetType()->IsNamed("duneMortar"));
	EXPECT_EQ(Starting(myFirst->myLines, "StartCNMH_Arrival"), std::vector<std::string>{"StartCNMH_Arrival(" + std::to_string(locPit) + ", 2)"});

	// The id is taken first because Unfortify(true) removes the unit, after which its pointer must
	// not be used.
	const u16 unitId = Pit()->GetUnit()->GetUnitId();
	EXPECT_TRUE(Pit()->Unfortify(true));
	EXPECT_EQ(myGame->GetUnits().GetUnit(unitId), nullptr);
	EXPECT_EQ(Pit()->GetState(), TVNG_FortificationPoint::STATE_IDLE);
	EXPECT_EQ(Starting(myScript.myEvents, "OnFortificationDestroyed"),
		std::vector<std::string>{"OnFortificationDestroyed " + std::to_string(North()) + " 2 2"});
	// With no unit left there is nothing to take away, which is reported as false.
	EXPECT_FALSE(Pit()->Unfortify(true));
}

TEST_F(TVNG_FortificationPointTest, EachTeamsPitIsMannedByItsOwnMortarType)
{
	// No update runs in this test, so only Fortify() can man the pit.
	ASSERT_TRUE(MakeFortifiedMatch(TVNO_GameMode::MODE_ASSAULT)) << myLog.Joined();
	struct Case
	{
		s32 myTeam;
		const char* myType;
	};
	for (const Case& pit : { Case{1, "pierMortarPit"}, Case{3, "duneMortar"} })
	{
		ASSERT_TRUE(Pit()->Fortify(pit.myTeam)) << pit.myType;
		ASSERT_NE(Pit()->GetUnit(), nullptr) << pit.myType << "\n" << myLog.Joined();
		EXPECT_TRUE(Pit()->GetUnit()->GetType()->IsNamed(pit.myType));
		// The pit has to be empty again for the next case, as Fortify() refuses a point that has a
		// unit.
		EXPECT_TRUE(Pit()->Unfortify(false));
	}
	EXPECT_FALSE(myLog.Contains("Invalid fortification type")) << myLog.Joined();
}

TEST_F(TVNG_FortificationPointTest, AFrozenPerimeterPointStillChangesOwnerButItsFortificationsKeepQuiet)
{
	ASSERT_TRUE(MakeFortifiedMatch()) << myLog.Joined();
	myNorth->FreezeFortifications(true);
	ASSERT_NE(Place(2, 300.0f, 285.0f), nullptr);
	ClearRecords();
	// Without the freeze 6 s are enough to finish the nest, as the first test shows.
	Run(8.0f);
	EXPECT_TRUE(Starting(myFirst->myLines, "StartCNMH").empty());
	EXPECT_TRUE(Starting(mySecond->myLines, "UpdateCNMH_BuildPercentage").empty());
	EXPECT_TRUE(Starting(myScript.myEvents, "OnFortificationCreated").empty());

	// The other team alone takes the perimeter point.
	PLG_Unit* enemy = Place(0, 302.0f, 287.0f);
	ASSERT_NE(enemy, nullptr);
	// Walks all ids, since the holder's own was not kept; an id without a unit gives null.
	for (u16 id = 0; id < PLG_UnitContainer::MAX_UNITS; ++id)
	{
		PLG_Unit* unit = myGame->GetUnits().GetUnit(id);
		if (unit && unit->GetTeam() == 2)
		{
			ASSERT_TRUE(myGame->GetUnits().RemoveUnit(id, false));
		}
	}
	Run(3.0f);
	EXPECT_EQ(myNorth->GetTeam(), 1);
}

TEST_F(TVNG_FortificationPointTest, ABlastRecheckTakesTheOwnerAwayUnlessAHolderSurvives)
{
	ASSERT_TRUE(MakeMatch()) << myLog.Joined();
	ASSERT_NE(AddWarehouse(2), nullptr);
	TVNG_PerimeterPoint* north = myPoints->FindPerimeterPoint(North());
	PLG_Unit* holder = Place(2, 300.0f, 285.0f);
	ASSERT_NE(holder, nullptr);
	ClearRecords();

	north->RequestOwnerRecheck(QI_Time::ourCurrentTime + 0.5f);
	north->RequestOwnerRecheck(QI_Time::ourCurrentTime + 5.0f);
	EXPECT_FLOAT_EQ(north->GetOwnerRecheckTime(), QI_Time::ourCurrentTime + 0.5f) << "the earlier re-check stays";
	Run(0.75f);
	EXPECT_EQ(north->GetTeam(), 2) << "one surviving unit keeps the owner";
	// A negative time means that no re-check is waiting.
	EXPECT_LT(north->GetOwnerRecheckTime(), 0.0f);

	ASSERT_TRUE(myGame->GetUnits().RemoveUnit(holder->GetUnitId(), false));
	north->RequestOwnerRecheck(QI_Time::ourCurrentTime + 0.1f);
	// The clock is moved by hand and RecheckOwner() called directly. Without an Update() the usual
	// count of units cannot be what changes the owner.
	QI_Time::ourCurrentTime += 0.2f;
	north->RecheckOwner();
	EXPECT_EQ(north->GetTeam(), 0);
	EXPECT_TRUE(Starting(myFirst->myLines, "SetPerimeterPointOwner").empty()) << "the re-check tells nobody";
	// The command point sees the difference at its next count.
	Run(1.0f);
	EXPECT_EQ(myPoints->FindCommandPoint(WAREHOUSE)->GetTeam(), 0);
}

TEST_F(TVNG_FortificationPointTest, ASavedMatchKeepsTheFortificationTimesAsTheyWere)
{
	ASSERT_TRUE(MakeFortifiedMatch()) << myLog.Joined();
	ASSERT_NE(Place(2, 300.0f, 285.0f), nullptr);
	Run(1.0f);
	// The enemy brings about a pause, so that the save also has a pause time to keep.
	ASSERT_NE(Place(0, 302.0f, 287.0f), nullptr);
	Run(1.0f);
	ASSERT_TRUE(Nest()->IsPaused());
	const f32 timer = Nest()->GetTimer();
	const f32 levelStart = Nest()->GetTimeAtLevelStart();
	const f32 pause = Nest()->GetPauseTimeStamp();
	const f32 repairBlock = Nest()->GetTimeAtLastRepairBlock();
	ASSERT_TRUE(SaveAndLoad()) << myLog.Joined();
	// SaveAndLoad() makes a bare match and adds no warehouse, so whatever is found here came from
	// the save.
	myNorth = myPoints->FindPerimeterPoint(North());
	ASSERT_NE(myNorth, nullptr);
	ASSERT_NE(Nest(), nullptr);
	EXPECT_EQ(Nest()->GetState(), TVNG_FortificationPoint::STATE_TIMER);
	EXPECT_EQ(Nest()->GetLevel(), 1);
	EXPECT_TRUE(Nest()->IsPaused());
	// These are absolute game times; the load neither shifts them nor restarts the timer.
	EXPECT_FLOAT_EQ(Nest()->GetTimer(), timer);
	EXPECT_FLOAT_EQ(Nest()->GetTimeAtLevelStart(), levelStart);
	EXPECT_FLOAT_EQ(Nest()->GetPauseTimeStamp(), pause);
	EXPECT_FLOAT_EQ(Nest()->GetTimeAtLastRepairBlock(), repairBlock);
	EXPECT_FLOAT_EQ(Nest()->GetInitialDelay(), 2.0f);
	EXPECT_EQ(myNorth->GetCurrentLevel(), 1);
	EXPECT_EQ(myNorth->GetMaxFortificationLevel(), 2);
}

TEST_F(TVNG_FortificationPointTest, UnknownDefinitionsAndASecondPointOfALevelAreRefused)
{
	ASSERT_TRUE(MakeFortifiedMatch()) << myLog.Joined();
	// The level decides, not the name: the nest already has level 1.
	EXPECT_FALSE(myNorth->AddFortificationPoint("fortBreakwaterNest", 1));
	EXPECT_TRUE(myLog.Contains("MAPTEAM: Fortification fortBreakwaterNest with level 1 exists already"));
	// Level 3 is free, so only the unknown name can be the reason.
	EXPECT_FALSE(myNorth->AddFortificationPoint("noSuchFort", 3));
	EXPECT_TRUE(myLog.Contains("MAPTEAM: Failed to init FortificationPoint instance"));
	EXPECT_TRUE(myLog.Contains("MAPTEAM: Failed to create fortification noSuchFort with level 3"));
	// An area without a fortification type.
	EXPECT_FALSE(myNorth->AddFortificationPoint("cpBreakwater", 3));
	EXPECT_TRUE(myLog.Contains("DESIGNTEAM: Failed to init FortificationPoint instance"));
	// A refused point leaves nothing behind in the list.
	EXPECT_EQ(myNorth->GetNumFortificationPoints(), 2);
}
