// The squad container: squad lists, look-ups that never make a squad, and
// the squad id counter across a save.
#include "TVNG_SquadContainer.h"

#include "PLCO_PersistenceTestSupport.h"
#include "TVNG_ISquadMember.h"

#include <memory>

namespace
{
	// The squad id is a member's whole state here, so a test can read straight from mySquadId what
	// the container assigned. It starts at 0, which no new squad gets, as their ids start at 1.
	struct TestUnit final : TVNG_ISquadMember
	{
		s32 GetSquadId() const override { return mySquadId; }
		void SetSquadId(s32 aSquadId) override { mySquadId = aSquadId; }
		s32 mySquadId = 0;
	};

	class TVNG_SquadContainerTest : public PLCO_PersistenceTest::Fixture
	{
	protected:
		void SetUp() override
		{
			// This override replaces the base set-up, so the base version has to be called by
			// hand.
			Fixture::SetUp();
			(void)myList.Init(4, 4);
		}
		TVNG_SquadContainer::UnitList myList;
		TestUnit myUnits[4];
	};
}

TEST_F(TVNG_SquadContainerTest, LookUpsOfUnknownSquadsFindNothingAndAddNoSquad)
{
	TVNG_SquadContainer squads;
	TestUnit stranger;
	stranger.mySquadId = 77;
	(void)myList.Add(&myUnits[0]);

	EXPECT_EQ(squads.GetUnitsInSquad(myList, 12345), 0);
	// The list held one unit beforehand: a look-up that finds no squad still empties it, so
	// callers never read old entries.
	EXPECT_EQ(myList.Count(), 0);
	EXPECT_EQ(squads.GetUnitsInSquad(&stranger, myList), 0);
	EXPECT_EQ(squads.GetUnitsInSquad(nullptr, myList), 0);
	EXPECT_EQ(squads.GetSquadSize(&stranger), 0);
	EXPECT_EQ(squads.GetSquadSize(nullptr), 0);
	EXPECT_EQ(squads.GetSquadSize(-1), 0);
	squads.RemoveFromSquad(&stranger);
	EXPECT_EQ(squads.GetSquadCount(), 0u);
	// Removal from a squad the container does not know leaves the unit's own id as it was.
	EXPECT_EQ(stranger.mySquadId, 77);
}

TEST_F(TVNG_SquadContainerTest, UnitsJoinNewSquadsAndAUnitMovedAwayLeavesItsOldMatesLists)
{
	TVNG_SquadContainer squads;
	squads.AssignNewSquad(&myUnits[0]);
	// A null unit uses up no id: the next new squad below gets 2, not 3.
	squads.AssignNewSquad(nullptr);
	EXPECT_EQ(myUnits[0].mySquadId, 1);
	squads.SetUnitSquad(&myUnits[1], 1);
	squads.SetUnitSquad(&myUnits[2], 1);
	squads.AssignNewSquad(&myUnits[3]);
	EXPECT_EQ(myUnits[3].mySquadId, 2);
	EXPECT_EQ(squads.GetNextSquadId(), 3);

	EXPECT_EQ(squads.GetUnitsInSquad(myList, 1), 3);
	EXPECT_EQ(myList[0], &myUnits[0]);
	EXPECT_EQ(myList[2], &myUnits[2]);
	// Asked through a unit, the list leaves that unit out and gives its mates, while GetSquadSize
	// counts the unit as well: 2 against 3.
	EXPECT_EQ(squads.GetUnitsInSquad(&myUnits[1], myList), 2);
	EXPECT_EQ(myList[0], &myUnits[0]);
	EXPECT_EQ(myList[1], &myUnits[2]);
	EXPECT_EQ(squads.GetSquadSize(&myUnits[1]), 3);

	// One call does the whole move: the unit leaves squad 1's list and is appended to squad 2's,
	// behind the unit already there.
	squads.SetUnitSquad(&myUnits[1], 2);
	EXPECT_EQ(myUnits[1].mySquadId, 2);
	EXPECT_EQ(squads.GetUnitsInSquad(&myUnits[0], myList), 1);
	EXPECT_EQ(myList[0], &myUnits[2]);
	EXPECT_EQ(squads.GetUnitsInSquad(myList, 2), 2);
	EXPECT_EQ(myList[0], &myUnits[3]);
	EXPECT_EQ(myList[1], &myUnits[1]);

	squads.RemoveFromSquad(&myUnits[2]);
	// Squad 1 had three units; one moved away and one was removed, which leaves 1.
	EXPECT_EQ(squads.GetSquadSize(1), 1);
	EXPECT_EQ(squads.GetSquadCount(), 2u);
}

TEST_F(TVNG_SquadContainerTest, AfterALoadNewSquadsContinueFromTheSavedCounter)
{
	std::string stream;
	{
		TVNG_SquadContainer squads;
		squads.AssignNewSquad(&myUnits[0]);
		squads.AssignNewSquad(&myUnits[1]);
		// Taking an id makes no squad but still advances the counter, so the saved counter stands
		// at 4.
		EXPECT_EQ(squads.TakeNextSquadId(), 3);
		stream = SaveStream();
	}
	ASSERT_TRUE(StartLoadFrom(stream));
	// The container has to be made between StartLoadFrom and FinishLoad to receive its saved
	// counter.
	auto loaded = std::make_unique<TVNG_SquadContainer>();
	ASSERT_TRUE(PLCO_PersistenceManager::FinishLoad()) << AllLines();
	// The squads themselves do not come back with the load, just the counter, so the next squad
	// gets 4 and cannot collide with ids 1 to 3.
	EXPECT_EQ(loaded->GetSquadCount(), 0u);
	loaded->AssignNewSquad(&myUnits[2]);
	EXPECT_EQ(myUnits[2].mySquadId, 4);
}
