// The local player's selection: at most 16 squads, the history the
// previous-selection key walks, squads leaving with their last unit, the
// active unit type, and the observers that hear of changes.
#include "PLP_SelectionTestSupport.h"

#include "PLCO_PlayerInfo.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLP_MultipleShooter.h"
#include "PLP_Shooter.h"

TEST_F(PLP_SelectionTest, ASeventeenthSquadIsRefusedWithoutAHistoryEntry)
{
	// Squad 17 is created as well, so it is the limit that refuses it and not a missing squad.
	for (s32 id = 1; id <= 17; ++id)
		ASSERT_NE(Squad(id, "pierRifles", 100.0f + f32(id) * 3.0f), nullptr);
	for (s32 id = 1; id <= 16; ++id)
	{
		// The clock advances with each squad, so each selection falls at its own time; changes at
		// one clock value count as one step, as the next test shows.
		myNow = f32(id);
		Select({ id });
	}
	ASSERT_EQ(Current().Count(), 16);
	// Copies of the two newest history entries, to be compared after the refused calls.
	const std::vector<s32> newest = Ids(Current().GetHistory(0));
	const std::vector<s32> previous = Ids(Current().GetHistory(1));
	myNow = 40.0f;
	Select({ 17 });
	// The second way in is tried too: toggling a squad that is not selected would add it, and it
	// must meet the same limit.
	mySelection->ToggleSquad(mySquads.GetSquad(17));
	EXPECT_EQ(Current().Count(), 16);
	EXPECT_FALSE(Current().HasSquad(17));
	EXPECT_EQ(Ids(Current().GetHistory(0)), newest);
	EXPECT_EQ(Ids(Current().GetHistory(1)), previous);
	EXPECT_EQ(Ids(Current().myLeadingSquads), (std::vector<s32>{ 1, 2, 3 }));
	EXPECT_TRUE(mySquadSelectedFlag);
	// One squad is reported as a single selection, more as a group.
	EXPECT_EQ(myGame.myActions.front(), 0u);
	EXPECT_EQ(myGame.myActions.back(), 1u);
}

TEST_F(PLP_SelectionTest, ThePreviousSelectionIsTheLastThatDiffered)
{
	for (s32 id : { 1, 2, 3 })
		ASSERT_NE(Squad(id, "pierRifles", 100.0f + f32(id) * 5.0f), nullptr);
	// One step either toggles squads or, with an empty myAdd, presses the key. mySelected is
	// compared with its order.
	struct Step
	{
		const char* myName;
		f32 myNow;
		std::vector<s32> myAdd; // empty: the previous-selection key
		std::vector<s32> mySelected;
	};
	// C is squad 3, A and B squads 1 and 2.
	const Step steps[] = {
		{ "C alone", 1.0f, { 3 }, { 3 } },
		{ "A and B join at one clock value", 2.0f, { 1, 2 }, { 3, 1, 2 } },
		{ "the key gives back C alone", 3.0f, {}, { 3 } },
		{ "the key again gives C, A and B", 4.0f, {}, { 3, 1, 2 } },
		{ "and back again", 5.0f, {}, { 3 } },
	};
	// Squads 1 and 2 are toggled separately at time 2, so the selection passes through { 3, 1 }.
	// The key at time 3 must skip that state and return to { 3 }, since both changes share one
	// clock value. After that the key swaps between { 3 } and { 3, 1, 2 }.
	for (const Step& step : steps)
	{
		myNow = step.myNow;
		if (step.myAdd.empty())
			mySelection->SelectPrevious();
		for (s32 id : step.myAdd)
			mySelection->ToggleSquad(mySquads.GetSquad(id));
		EXPECT_EQ(Selected(), step.mySelected) << step.myName;
	}

	// A change made from an empty selection does not make the empty
	// selection the one recalled.
	mySelection->Clear();
	// The clock stood at 5 when the selection was cleared. Moving it to 10 makes the toggle a
	// later step than the clearing, and the key follows at 11.
	myNow = 10.0f;
	mySelection->ToggleSquad(mySquads.GetSquad(2));
	myNow = 11.0f;
	mySelection->SelectPrevious();
	EXPECT_NE(Selected(), std::vector<s32>{}) << "the empty entry was swapped away";
}

TEST_F(PLP_SelectionTest, RecallingSkipsSquadsWithAUnitInATransport)
{
	ASSERT_NE(Squad(1, "pierRifles", 100.0f), nullptr);
	ASSERT_NE(Squad(2, "pierRifles", 110.0f), nullptr);
	// The truck only carries squad 2 and is never selected itself.
	PLP_PredefinedSquad* transport = Squad(3, "tideRunner", 120.0f);
	ASSERT_NE(transport, nullptr);
	myNow = 1.0f;
	Select({ 1, 2 });
	myNow = 2.0f;
	// Clearing at a later time makes { 1, 2 } the previous selection, so the key has both squads
	// to recall and must leave one out.
	mySelection->Clear();
	// Squad 2 boards the truck.
	myRelations.Add(2, transport->GetMemberId(0), mySquads.GetSquad(2)->GetMemberId(0));
	myNow = 3.0f;
	mySelection->SelectPrevious();
	EXPECT_EQ(Selected(), std::vector<s32>{ 1 });
}

TEST_F(PLP_SelectionTest, RecallingASquadInABuildingSelectsTheBuildingInstead)
{
	ASSERT_NE(Squad(1, "pierRifles", 100.0f), nullptr);
	ASSERT_NE(Squad(2, "pierRifles", 110.0f), nullptr);
	std::vector<s32> selectedBuildings;
	// The callback writes into the local vector by reference, so the vector has to live as long as
	// calls can come through it.
	mySelection->GetContext().mySelectBuilding = [&](s32 aBuilding) { selectedBuildings.push_back(aBuilding); };
	myNow = 1.0f;
	Select({ 1, 2 });
	myNow = 2.0f;
	mySelection->Clear();
	// Sets the building on the unit directly, after the selection was cleared, so the history
	// still names squad 1 as an ordinary squad.
	myTable->GetUnit(mySquads.GetSquad(1)->GetMemberId(0))->myBuildingId = 7;
	myNow = 3.0f;
	mySelection->SelectPrevious();
	// Squad 2 stands outside the building, yet it is not selected either: the building takes the
	// place of the whole recalled selection, and it is reported once.
	EXPECT_EQ(Selected(), std::vector<s32>{});
	EXPECT_EQ(selectedBuildings, std::vector<s32>{ 7 });
	EXPECT_EQ(mySelection->GetActiveUnitType(), nullptr);

	// Selecting a squad in a building with the building flag selects the
	// building, not the squad.
	mySelection->SelectSquad(mySquads.GetSquad(1), true, false);
	EXPECT_EQ(Selected(), std::vector<s32>{});
	EXPECT_EQ(selectedBuildings, (std::vector<s32>{ 7, 7 }));
	// Without the building flag the same squad is selected itself although its unit is still
	// inside.
	mySelection->SelectSquad(mySquads.GetSquad(1), false, false);
	EXPECT_EQ(Selected(), std::vector<s32>{ 1 });
}

TEST_F(PLP_SelectionTest, ASquadWhoseLastUnitDiesLeavesEverySetAndItsLeadingPlaceIsTaken)
{
	for (s32 id = 1; id <= 5; ++id)
		ASSERT_NE(Squad(id, "pierRifles", 100.0f + f32(id) * 5.0f), nullptr);
	myNow = 1.0f;
	Select({ 1, 2, 3, 4, 5 });
	// Two groups are stored, so that the removal is checked in more than one of them.
	mySelection->StoreSelection(0);
	mySelection->StoreSelection(4);
	ASSERT_EQ(Ids(Current().myLeadingSquads), (std::vector<s32>{ 1, 2, 3 }));
	PLP_CountingObserver observer(true);
	mySelection->AddObserver(&observer);

	PLP_Unit* dying = myTable->GetUnit(mySquads.GetSquad(2)->GetMemberId(0));
	ASSERT_NE(dying, nullptr);
	// The unit is still in the table when it is handed over, so its squad can be looked up from
	// it.
	mySelection->OnUnitRemoved(*dying);
	// Squad 2 goes from the current selection (the last id takes its
	// place), the stored sets, the leading squads and the history; squad 4,
	// the first not yet leading, is promoted.
	EXPECT_EQ(Selected(), (std::vector<s32>{ 1, 5, 3, 4 }));
	// The leading squads close up in their order to 1 and 3. The free third place goes to the
	// first squad in the new order 1, 5, 3, 4 that does not lead yet, which is 5.
	EXPECT_EQ(Ids(Current().myLeadingSquads), (std::vector<s32>{ 1, 3, 5 }));
	for (s32 n : { 0, 4 })
		EXPECT_FALSE(mySelection->GetStoredSelection(n).mySelection.HasSquad(2)) << n;
	for (s32 h = 0; h < 3; ++h)
		EXPECT_EQ(std::count(Current().GetHistory(h).begin(), Current().GetHistory(h).end(), 2), 0) << h;
	// Squad 2 leaves several sets at once, but the observers hear of it a single time.
	EXPECT_EQ(observer.myCalls, 1);
}

TEST_F(PLP_SelectionTest, RemovingASquadKeepsTheLeadingSquadsAndTheHistory)
{
	for (s32 id = 1; id <= 3; ++id)
		ASSERT_NE(Squad(id, "pierRifles", 100.0f + f32(id) * 5.0f), nullptr);
	Select({ 1, 2, 3 });
	const std::vector<s32> history = Ids(Current().GetHistory(0));
	// Unlike the loss of the last unit, a plain removal touches the current selection only. The
	// leading squads may therefore name a squad that is no longer selected, and the history can
	// still recall it.
	mySelection->RemoveSquad(mySquads.GetSquad(2));
	EXPECT_EQ(Selected(), (std::vector<s32>{ 1, 3 }));
	EXPECT_EQ(Ids(Current().myLeadingSquads), (std::vector<s32>{ 1, 2, 3 }));
	EXPECT_EQ(Ids(Current().GetHistory(0)), history);
}

TEST_F(PLP_SelectionTest, CyclingTheActiveTypeWalksTheTypesOfTheSelection)
{
	ASSERT_NE(Squad(1, "pierRifles", 100.0f), nullptr);
	ASSERT_NE(Squad(2, "tideRunner", 110.0f), nullptr);
	ASSERT_NE(Squad(3, "pierRifles", 120.0f), nullptr);
	const PLCO_UnitType* rifles = Type("pierRifles");
	const PLCO_UnitType* runner = Type("tideRunner");

	Select({ 1 });
	EXPECT_EQ(mySelection->GetActiveUnitType(), rifles);
	mySelection->CycleActiveUnitType(true);
	EXPECT_EQ(mySelection->GetActiveUnitType(), rifles) << "one squad: unchanged";

	// Select adds to what is selected, so the selection is now squads 1, 2 and 3 with two types
	// between them; the second rifle squad adds no further stop to the cycle.
	Select({ 2, 3 });
	mySelection->CycleActiveUnitType(true);
	EXPECT_EQ(mySelection->GetActiveUnitType(), runner);
	mySelection->CycleActiveUnitType(true);
	EXPECT_EQ(mySelection->GetActiveUnitType(), rifles) << "twice forward comes back";
	// Stepping back from the first type wraps round to the last, which with two types is the
	// runner again.
	mySelection->CycleActiveUnitType(false);
	EXPECT_EQ(mySelection->GetActiveUnitType(), runner);

	// Removing the last squad of the active type hands it to the first.
	mySelection->ToggleSquad(mySquads.GetSquad(2));
	// Toggling squad 2 took it out, and no other squad of its type is left. The active type must
	// not keep naming a type that is not selected.
	EXPECT_EQ(mySelection->GetActiveUnitType(), rifles);
	mySelection->Clear();
	EXPECT_EQ(mySelection->GetActiveUnitType(), nullptr);
}

TEST_F(PLP_SelectionTest, AFailingObserverStopsTheNotification)
{
	ASSERT_NE(Squad(1, "pierRifles", 100.0f), nullptr);
	ASSERT_NE(Squad(2, "tideRunner", 110.0f), nullptr);
	PLP_CountingObserver first(true);
	PLP_CountingObserver failing(false);
	PLP_CountingObserver last(true);
	// The order of adding is the order of asking: the failing observer stands in the middle, so
	// one observer before it and one after it show where the round stops.
	for (PLP_CountingObserver* observer : { &first, &failing, &last })
		mySelection->AddObserver(observer);
	Select({ 1 });
	// The first round succeeds throughout and sets the infantry flag to true, the old value that
	// the failed round must leave in place.
	failing.myAnswer = true;
	EXPECT_TRUE(mySelection->UpdateObservers());
	EXPECT_TRUE(mySelection->GetAllInfantryFlag());

	failing.myAnswer = false;
	Select({ 2 });
	// Clears the log, so that a message found below comes from this round.
	myLog.Clear();
	EXPECT_FALSE(mySelection->UpdateObservers());
	EXPECT_NE(myLog.Joined().find("PL_UnitSelection::UpdateObservers failed."), std::string::npos) << myLog.Joined();
	// Two rounds reached the first observer, but the second ended at the failing one, so the last
	// was asked only once. The counts also show that Select itself asks nobody.
	EXPECT_EQ(first.myCalls, 2);
	EXPECT_EQ(last.myCalls, 1);
	// The flag is renewed only by a round in which no observer fails, while IsAllInfantry looks at
	// the present selection. With the runner selected the two differ until the next complete
	// round.
	EXPECT_TRUE(mySelection->GetAllInfantryFlag()) << "left at its old value";
	EXPECT_FALSE(mySelection->IsAllInfantry());

	// A removed observer is asked no more; the others keep their order.
	mySelection->RemoveObserver(&failing);
	EXPECT_TRUE(mySelection->UpdateObservers());
	EXPECT_EQ(last.myCalls, 2);
	EXPECT_FALSE(mySelection->GetAllInfantryFlag());
}

TEST_F(PLP_SelectionTest, DisbandingWhileTheGameForbidsItDoesNothing)
{
	ASSERT_NE(Squad(1, "pierRifles", 100.0f, 200.0f, 2), nullptr);
	ASSERT_NE(Squad(2, "pierRifles", 110.0f, 200.0f, 1, myOther), nullptr);
	Select({ 1, 2 });
	PLP_CountingObserver observer(true);
	mySelection->AddObserver(&observer);
	// Drops the calls recorded while selecting, so the list holds only what disbanding causes.
	myGame.Forget();
	mySelection->myEnableDisbandUnitFlag = false;
	mySelection->DisbandSelected();
	EXPECT_TRUE(myGame.myCalls.empty());
	EXPECT_EQ(observer.myCalls, 0);
	// Allowed: only the own units are disbanded.
	mySelection->myEnableDisbandUnitFlag = true;
	mySelection->DisbandSelected();
	// The two calls are the two units of squad 1; the other player's unit in squad 2 adds none.
	// The observers are told once for the whole order, not once for each unit.
	EXPECT_EQ(myGame.myCalls, (std::vector<std::string>{ "DisbandUnit", "DisbandUnit" }));
	EXPECT_EQ(observer.myCalls, 1);
}

TEST_F(PLP_SelectionTest, QueriesOverASelectionWithoutWeapons)
{
	// With nothing selected the smallest range is 10000 and the largest 0, so a caller may see a
	// minimum above the maximum.
	EXPECT_EQ(mySelection->GetMinWeaponRange(), 10000.0f);
	EXPECT_EQ(mySelection->GetMaxWeaponRange(), 0.0f);
	EXPECT_EQ(mySelection->GetFirstUnit(), nullptr);
	EXPECT_EQ(mySelection->GetSlowestSpeed(), 0.0f);
	EXPECT_FALSE(mySelection->IsAllInfantry());
	ASSERT_NE(Squad(1, "pierRifles", 100.0f, 200.0f, 3), nullptr);
	ASSERT_NE(Squad(2, "pierRifles", 120.0f, 200.0f, 1, myOther), nullptr);
	Select({ 1, 2 });
	// Ids are given in order of creation: squad 1 has units 1 to 3 and squad 2 has unit 4, which
	// is why 5 is the first id not contained.
	EXPECT_EQ(mySelection->GetSelectedUnitIds(), (std::vector<u16>{ 1, 2, 3, 4 }));
	EXPECT_EQ(mySelection->GetFirstUnit(), myTable->GetUnit(1));
	EXPECT_EQ(mySelection->GetLargestSquad(Current()), mySquads.GetSquad(1));
	EXPECT_TRUE(mySelection->HasForeignUnits());
	EXPECT_TRUE(mySelection->ContainsUnit(Current(), 4));
	EXPECT_FALSE(mySelection->ContainsUnit(Current(), 5));
	// The centre: the mean of the squads' centres.
	EXPECT_NEAR(mySelection->GetSelectionCenter().x, (101.0f + 120.0f) / 2.0f, 1e-4f);
}

// A single unit of the script player's record (the no-player record) that
// the game handed to the local player takes his orders; not one handed to
// another player or to nobody, not the player's own, not a squad of two,
// not two squads, not another human's unit handed to him.
TEST_F(PLP_SelectionTest, OnlyAScriptUnitHandedToThePlayerIsCommandable)
{
	const PLCO_PlayerInfo* script = myBuilder->GetMission().GetPlayerTable().GetPlayer(PLCO_PlayerInfoTable::ourObserverIndex);
	ASSERT_NE(script, nullptr);
	ASSERT_EQ(script->myPlayerType, PLCO_PlayerInfoTable::PLAYER_SCRIPT);
	ASSERT_NE(Squad(1, "duneHalftrack", 100.0f, 200.0f, 1, script), nullptr);
	ASSERT_NE(Squad(2, "duneHalftrack", 120.0f, 200.0f, 2, script), nullptr);
	ASSERT_NE(Squad(3, "duneHalftrack", 140.0f, 200.0f, 1, myOther), nullptr);
	ASSERT_NE(Squad(4, "duneHalftrack", 160.0f, 200.0f), nullptr);
	ASSERT_NE(Squad(5, "duneHalftrack", 180.0f, 200.0f, 1, script), nullptr);
	// Enters the owner for every unit of the squad under its assignment key, replacing an earlier
	// entry. A null owner stands for units handed to nobody.
	auto hand = [this](s32 aSquad, const PLCO_PlayerInfo* anOwner) {
		const PLP_PredefinedSquad* squad = mySquads.GetSquad(aSquad);
		for (u32 m = 0; m < squad->GetMemberCount(); ++m)
			myAssignedUnits[squad->GetMemberUnit(m)->GetAssignmentKey()] = anOwner;
	};
	// These four squads stay with the local player throughout; squad 1 is handed over anew for
	// each case.
	for (s32 squad : { 2, 3, 4, 5 })
		hand(squad, myOwner);
	struct Case
	{
		std::initializer_list<s32> mySquads;
		const PLCO_PlayerInfo* myHandedTo;
		bool myCommandableFlag;
	};
	// Each refused row breaks one condition and keeps the others. In { 1, 5 } both squads would be
	// commandable alone, so only their number refuses them.
	const Case cases[] = {
		{ { 1 }, nullptr, false },   // nobody's, handed to no one
		{ { 1 }, myOther, false },   // handed to another player
		{ { 1 }, myOwner, true },    // handed to the local player
		{ { 2 }, myOwner, false },   // a squad of two
		{ { 1, 5 }, myOwner, false }, // two squads
		{ { 3 }, myOwner, false },   // another human's unit
		{ { 4 }, myOwner, false },   // the player's own
	};
	for (const Case& one : cases)
	{
		hand(1, one.myHandedTo);
		// Select adds to the selection, so without clearing, the squads of earlier rows would
		// still be counted.
		mySelection->Clear();
		Select(one.mySquads);
		EXPECT_EQ(mySelection->IsCommandableForeignUnit(), one.myCommandableFlag) << *one.mySquads.begin() << " of " << one.mySquads.size();
	}
	mySelection->Clear();
	EXPECT_FALSE(mySelection->IsCommandableForeignUnit()) << "an empty selection";
}

TEST_F(PLP_SelectionTest, RangeAndKindQueriesOverTheSelectedUnits)
{
	ASSERT_NE(Squad(1, "pierRifles", 100.0f, 200.0f, 2), nullptr);
	const PLP_Shooter* weapon = myTable->GetUnit(1)->GetMultipleShooter()->GetCurrentShooter();
	ASSERT_NE(weapon, nullptr);
	ASSERT_NE(weapon->GetCurrentAmmo(), nullptr);
	// The expected reach is worked out from the weapon's own data, so the test holds when the
	// unit's values change. One target stands 2 inside it and the other 50 beyond, measured from x
	// = 100.
	const f32 reach = weapon->GetCurrentAmmo()->myMaxRange * PLP_Shooter::ourWeaponRangeFactor;
	ASSERT_GT(reach, 5.0f);
	PLP_Unit* near = Make(30, "pierRifles", QC_Vector3f(100.0f + reach - 2.0f, 0.0f, 200.0f), 0.0f, 0, myOther);
	PLP_Unit* far = Make(31, "pierRifles", QC_Vector3f(100.0f + reach + 50.0f, 0.0f, 200.0f), 0.0f, 0, myOther);
	ASSERT_TRUE(near && far);
	// The attack status is 3 with nothing selected, 1 when the target can be attacked and 0 when
	// it is out of reach.
	EXPECT_EQ(mySelection->GetAttackStatus(*near), 3) << "nothing selected";
	Select({ 1 });
	EXPECT_TRUE(mySelection->CanAttackUnit(*near));
	EXPECT_FALSE(mySelection->CanAttackUnit(*far));
	EXPECT_EQ(mySelection->GetAttackStatus(*near), 1);
	EXPECT_EQ(mySelection->GetAttackStatus(*far), 0);
	EXPECT_TRUE(mySelection->CanFireAtPosition(near->myPosition));
	EXPECT_FALSE(mySelection->CanFireAtPosition(far->myPosition));
	EXPECT_EQ(mySelection->GetAttackGroundStatus(far->myPosition.x, far->myPosition.z), 0);
	const s32 ground = mySelection->GetAttackGroundStatus(near->myPosition.x, near->myPosition.z);
	// Within range the answer depends on the weapon: 1 if it can fire at the ground, otherwise 3.
	// The test asks the unit instead of assuming either.
	EXPECT_EQ(ground, myTable->GetUnit(1)->GetMultipleShooter()->CanAttackGround() ? 1 : 3);
	EXPECT_EQ(mySelection->GetMinWeaponRange(), weapon->GetCurrentAmmo()->myMinRange * PLP_Shooter::ourWeaponRangeFactor);
	EXPECT_EQ(mySelection->GetMaxWeaponRange(), reach);

	// Kinds: two rifle squads of one name are one kind; another name or a
	// vehicle makes several.
	ASSERT_NE(Squad(2, "pierRifles", 110.0f), nullptr);
	ASSERT_NE(Squad(3, "tideRunner", 120.0f), nullptr);
	// The names are set by hand to show that they decide the kind: both squads have the same unit
	// type throughout.
	mySquads.GetSquad(1)->mySquadName = 5;
	mySquads.GetSquad(2)->mySquadName = 5;
	Select({ 2 });
	EXPECT_FALSE(mySelection->HasSeveralUnitKinds());
	mySquads.GetSquad(2)->mySquadName = 6;
	EXPECT_TRUE(mySelection->HasSeveralUnitKinds());
	// Gives the names back their match, so that the vehicle selected next is the only reason for
	// several kinds.
	mySquads.GetSquad(2)->mySquadName = 5;
	Select({ 3 });
	EXPECT_TRUE(mySelection->HasSeveralUnitKinds());
}

TEST_F(PLP_SelectionTest, MoveTargetsLieOnForestCellsOnlyWhereTheGroundMapMarksThem)
{
	ASSERT_NE(Squad(1, "pierRifles", 100.0f, 200.0f, 1), nullptr);
	Select({ 1 });
	// With no targets there is none on an unmarked cell, so the answer is true.
	EXPECT_TRUE(mySelection->AreMoveTargetsOnMarkedCells()) << "no move targets";
	std::vector<u8> grid(512 * 512, 0);
	// Cell (100, 100) is forest: x and z from 300 to 303.
	grid[100 * 512 + 100] = 0x80;
	// The map is a static pointer to memory owned by this test, so the vector must live until the
	// pointer is cleared below.
	PLP_Unit::ourGroundMap = grid.data();
	struct Case
	{
		QC_Vector3f myClick;
		bool myMarkedFlag;
	};
	// Cells are 3 wide: 301.5 / 3 gives cell 100, the marked one, while 330 / 3 gives cell 110,
	// which is not. The click at -40 lies off the map and must count as unmarked, not read outside
	// the grid.
	for (const Case& c : { Case{ QC_Vector3f(301.5f, 0.0f, 301.5f), true }, Case{ QC_Vector3f(330.0f, 0.0f, 301.5f), false },
			 Case{ QC_Vector3f(-40.0f, 0.0f, 301.5f), false } })
	{
		ASSERT_TRUE(mySelection->PlanGroupMove(c.myClick, c.myClick, PLP_UnitSelection::FORMATION_NONE, 1.0f, false, false, 10.0f));
		EXPECT_EQ(mySelection->AreMoveTargetsOnMarkedCells(), c.myMarkedFlag) << c.myClick.x;
	}
	// The pointer is shared by all units and the grid ends with this test, so it is reset before a
	// later test could read freed memory.
	PLP_Unit::ourGroundMap = nullptr;
}
