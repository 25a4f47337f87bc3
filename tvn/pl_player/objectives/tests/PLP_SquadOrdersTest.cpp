// Squads and their orders over the harbor's unit types: members matched to
// formation slots, squads sent to their slots, and the order sub-groups a
// selection of squads is split into with the commands each sends.
#include "PLCO_RecordingGame.h"
#include "PLP_Formation.h"
#include "PLP_MultipleShooter.h"
#include "PLP_OrderSubGroup.h"
#include "PLP_Shooter.h"
#include "PLP_UnitHarborTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace
{
	// The height 4 differs from the zero height that locSlots writes, so a slot whose y reads 4
	// has taken it from this function.
	f32 locFlat(f32, f32) { return 4.0f; }

	// Each point is x, z and heading, in that order; the height stays zero until the squad puts
	// its slots on the ground.
	QC_GrowingArray<PLP_FormationSlot> locSlots(const std::vector<std::array<f32, 3>>& somePoints)
	{
		QC_GrowingArray<PLP_FormationSlot> slots;
		slots.Init(4, 4);
		for (const std::array<f32, 3>& point : somePoints)
		{
			PLP_FormationSlot slot;
			slot.myPosition = QC_Vector3f(point[0], 0.0f, point[1]);
			slot.myHeading = point[2];
			(void)slots.Add(slot);
		}
		return slots;
	}

	class PLP_SquadOrdersTest : public PLP_UnitHarborTest
	{
	protected:
		// The tests read the orders back as call names from myCalls and clear the list before each
		// new order they compare.
		PLCO_RecordingGame myGame{ false };
	};
}

TEST_F(PLP_SquadOrdersTest, MembersTakeTheSlotsMatchingTheirPlaceInTheSquad)
{
	// The two members stand 10 apart along x, so the unit at 100 belongs to the slot at 200 and
	// the unit at 110 to the slot at 220.
	ASSERT_NE(Make(1, "pierRifles", QC_Vector3f(100.0f, 0.0f, 100.0f), 0.0f, 5), nullptr);
	ASSERT_NE(Make(2, "pierRifles", QC_Vector3f(110.0f, 0.0f, 100.0f), 0.0f, 5), nullptr);
	PLP_PredefinedSquad* squad = mySquads.GetSquad(5);
	ASSERT_NE(squad, nullptr);
	// Mirrored members take the mirrored slots in whatever order the slots
	// come; the slots take the ground height and the members' radius.
	for (const auto& points : { std::vector<std::array<f32, 3>>{ { 200.0f, 300.0f, 0.5f }, { 220.0f, 300.0f, 1.5f } },
			 std::vector<std::array<f32, 3>>{ { 220.0f, 300.0f, 1.5f }, { 200.0f, 300.0f, 0.5f } } })
	{
		// The second pass assigns over the slots of the first, so the count of two below also
		// shows that old slots are replaced, not added to.
		squad->AssignFormationSlots(locSlots(points), &locFlat);
		ASSERT_EQ(squad->GetSlots().size(), 2u);
		EXPECT_EQ(squad->GetSlots()[0].myPosition.x, 200.0f);
		EXPECT_EQ(squad->GetSlots()[1].myPosition.x, 220.0f);
		EXPECT_EQ(squad->GetSlots()[0].myPosition.y, 4.0f);
		EXPECT_EQ(squad->GetSlots()[0].myRadius, Type("pierRifles")->GetRadius());
		// The heading travels with its position: 1.5 was given together with x 220 in both orders
		// of the list.
		EXPECT_EQ(squad->GetSlots()[1].myHeading, 1.5f);
	}
	squad->MoveToPositions(myGame, nullptr, false, 0, 3.0f);
	// One MoveToPosition goes out for each of the two members, then a single DivizizarLongMove for
	// the squad.
	EXPECT_EQ(myGame.myCalls, (std::vector<std::string>{ "MoveToPosition", "MoveToPosition", "DivizizarLongMove" }));
	// The route runs from the leader to the last member's slot.
	const std::vector<QC_Vector3f> route = squad->GetRoute(&locFlat);
	ASSERT_EQ(route.size(), 2u);
	EXPECT_EQ(route.back().x, 220.0f);
	// The route runs one above the ground, so a ground height of 4 gives 5.
	EXPECT_EQ(route.back().y, 5.0f);

	// Fewer slots than members: no slots, and the squad is not sent.
	myGame.myCalls.clear();
	// One slot for two members also drops the two slots assigned before, so no old destination is
	// left for the move that follows.
	squad->AssignFormationSlots(locSlots({ { 1.0f, 1.0f, 0.0f } }), &locFlat);
	EXPECT_TRUE(squad->GetSlots().empty());
	squad->MoveToPositions(myGame, nullptr, false, 0, 3.0f);
	EXPECT_TRUE(myGame.myCalls.empty());
	// A squad the data names before any unit is made.
	EXPECT_TRUE(mySquads.SetSquadData(44, nullptr, 7));
	EXPECT_EQ(mySquads.GetSquad(44)->mySquadName, 7);
}

TEST_F(PLP_SquadOrdersTest, SelectionsSplitIntoSubGroupsByPathAndDistance)
{
	// myCount units of one type make up the squad, the first of them standing at myX.
	struct Squad
	{
		s32 myId;
		const char* myType;
		f32 myX;
		s32 myCount;
	};
	struct Case
	{
		const char* myName;
		std::vector<Squad> mySquads;
		// Passed to Fill as its last argument; the cases named as attacks set it.
		bool mySameTypeFlag;
		// Each sub-group's squad ids (sorted) and path type.
		std::map<std::vector<s32>, s32> myGroups;
	};
	// Path types here are 0 for infantry alone, 1 once a vehicle is in the sub-group and 3 for
	// helicopters. The last case has squads at 100, 118, 136 and 154, listed out of order: its
	// ends are 54 apart, yet all four join, because a squad only has to be near some squad already
	// taken.
	const Case cases[] = {
		// Taken alone at once, it keeps the sub-group's path type (none yet).
		{ "an infantry squad of three stays alone in an attack",
			{ { 1, "pierRifles", 100.0f, 3 }, { 2, "pierRifles", 105.0f, 1 } }, true,
			{ { { 1 }, PLP_OrderSubGroup::NO_PATH_TYPE }, { { 2 }, 0 } } },
		{ "infantry and a vehicle 15 apart share the vehicles' path",
			{ { 1, "pierRifles", 100.0f, 1 }, { 2, "tideRunner", 115.0f, 1 } }, false, { { { 1, 2 }, 1 } } },
		{ "a helicopter and infantry 30 apart", { { 1, "gullCopter", 100.0f, 1 }, { 2, "pierRifles", 130.0f, 1 } }, false,
			{ { { 1 }, 3 }, { { 2 }, 0 } } },
		{ "two helicopters 30 apart in an attack", { { 1, "gullCopter", 100.0f, 1 }, { 2, "gullCopter", 130.0f, 1 } }, true,
			{ { { 1, 2 }, 3 } } },
		{ "a chain of infantry 18 apart",
			{ { 1, "pierRifles", 100.0f, 1 }, { 4, "pierRifles", 154.0f, 1 }, { 2, "pierRifles", 118.0f, 1 },
				{ 3, "pierRifles", 136.0f, 1 } },
			false, { { { 1, 2, 3, 4 }, 0 } } },
	};
	for (const Case& c : cases)
	{
		// Each case has its own containers, so no squad is carried into the next one. The squads
		// are declared before the unit table built over them and so outlive it.
		PLP_SquadContainer squads;
		PLP_UnitContainer table(myRelations, squads, myOwner);
		u16 next = 1;
		for (const Squad& squad : c.mySquads)
			for (s32 i = 0; i < squad.myCount; ++i)
			{
				PLP_UnitContainer::CreateInfo info;
				info.myId = next++;
				info.myOwner = myOwner;
				info.myTeam = 1;
				info.myType = Type(squad.myType);
				// Members stand one apart along x, so the squad of three in the first case is at
				// 100, 101 and 102.
				info.myPosition = QC_Vector3f(squad.myX + f32(i), 0.0f, 200.0f);
				info.myHealth = info.myType->GetHealth();
				info.mySquadId = squad.myId;
				PLP_Unit* unit = table.CreateUnit(info);
				ASSERT_NE(unit, nullptr) << c.myName;
				(void)squads.AddUnit(*unit);
			}
		QC_GrowingArray<PLP_PredefinedSquad*> remaining;
		remaining.Init(4, 4);
		// The squads go in as the case lists them, so the chain is handed over as 1, 4, 2, 3.
		for (const Squad& squad : c.mySquads)
			(void)remaining.Add(squads.GetSquad(squad.myId));
		std::map<std::vector<s32>, s32> groups;
		PLP_OrderSubGroup group;
		// Each successful Fill has to take its squads out of remaining, or this loop would not
		// end. The same group object is filled again each round and must not keep squads of the
		// round before.
		while (group.Fill(squads, remaining, c.mySameTypeFlag))
		{
			std::vector<s32> ids(group.GetSquadIds().GetData(), group.GetSquadIds().GetData() + group.GetSquadIds().Count());
			// The order in which Fill gathers squads is not part of the expectation, so the ids
			// are sorted to match the keys in the table.
			std::sort(ids.begin(), ids.end());
			groups[ids] = group.GetPathType();
		}
		EXPECT_EQ(groups, c.myGroups) << c.myName;
		// With the list used up, Create has nothing to group and returns null.
		EXPECT_EQ(PLP_OrderSubGroup::Create(squads, remaining, false), nullptr);
	}
}

TEST_F(PLP_SquadOrdersTest, SubGroupsAttackTogetherOrUnitByUnitAndMoveInFormation)
{
	PLP_Unit* copter = Make(1, "gullCopter", QC_Vector3f(100.0f, 0.0f, 100.0f), 0.0f, 1);
	PLP_Unit* rifle = Make(2, "pierRifles", QC_Vector3f(110.0f, 0.0f, 100.0f), 0.0f, 2);
	ASSERT_TRUE(copter && rifle);
	ASSERT_NE(copter->GetMultipleShooter(), nullptr);
	ASSERT_NE(rifle->GetMultipleShooter(), nullptr);
	PLP_Shooter* weapon = copter->GetMultipleShooter()->GetCurrentShooter();
	ASSERT_NE(weapon, nullptr);
	QI_Time::ourCurrentTime = 20.0f;
	// At time 20 the reload still has 5 to run. The start time is set to 0 so that the attack's
	// write of the current time can be seen below.
	weapon->myReloadEndTime = 25.0f;
	weapon->myReloadStartTime = 0.0f;

	QC_GrowingArray<PLP_PredefinedSquad*> both;
		both.Init(4, 4);
	(void)both.Add(mySquads.GetSquad(1));
	(void)both.Add(mySquads.GetSquad(2));
	PLP_OrderSubGroup group;
	// The helicopter and the infantry are only 10 apart, so they share one sub-group here; the
	// call counts below depend on both being in it.
	ASSERT_TRUE(group.Fill(mySquads, both, false));
	ASSERT_EQ(group.GetSquadIds().Count(), 2);
	struct Attack
	{
		bool myQueuedFlag;
		std::vector<std::string> myCalls;
	};
	// An attack at once is a single call for the whole sub-group, while a queued one is sent for
	// each attacker.
	const Attack attacks[] = { { false, { "AttackUnitsAsSubGroup" } }, { true, { "AttackUnits", "AttackUnits" } } };
	for (const Attack& attack : attacks)
	{
		myGame.myCalls.clear();
		// The number of targets does not multiply the calls: two attackers and two targets give
		// two queued calls, not four.
		EXPECT_TRUE(group.AttackUnits(myGame, nullptr, mySquads, { 40, 41 }, attack.myQueuedFlag, false));
		EXPECT_EQ(myGame.myCalls, attack.myCalls);
	}
	// The reloading helicopter's weapon starts its observation now.
	EXPECT_EQ(weapon->myReloadStartTime, 20.0f);
	myGame.myCalls.clear();
	EXPECT_TRUE(group.AttackBuilding(myGame, nullptr, mySquads, 9, false, false));
	EXPECT_EQ(myGame.myCalls, std::vector<std::string>{ "AttackBuildingAsSubGroup" });

	// One armed unit attacks alone; a squad without members adds nothing.
	QC_GrowingArray<PLP_PredefinedSquad*> single;
		single.Init(4, 4);
	(void)mySquads.SetSquadData(3, nullptr, 0);
	(void)single.Add(mySquads.GetSquad(2));
	PLP_OrderSubGroup alone;
	ASSERT_TRUE(alone.Fill(mySquads, single, true));
	myGame.myCalls.clear();
	EXPECT_TRUE(alone.AttackUnits(myGame, nullptr, mySquads, { 40 }, false, false));
	EXPECT_EQ(myGame.myCalls, std::vector<std::string>{ "AttackUnits" });
	QC_GrowingArray<PLP_PredefinedSquad*> empty;
		empty.Init(4, 4);
	(void)empty.Add(mySquads.GetSquad(3));
	PLP_OrderSubGroup nobody;
	// Fill accepts a squad without members; it is the attack that returns false, because no unit
	// is there to carry it out.
	ASSERT_TRUE(nobody.Fill(mySquads, empty, true));
	myGame.myCalls.clear();
	EXPECT_FALSE(nobody.AttackUnits(myGame, nullptr, mySquads, { 40 }, false, false));
	EXPECT_TRUE(myGame.myCalls.empty());

	// A move: one formation command for the sub-group, or each squad itself.
	mySquads.GetSquad(1)->AssignFormationSlots(locSlots({ { 300.0f, 300.0f, 0.0f } }), &locFlat);
	mySquads.GetSquad(2)->AssignFormationSlots(locSlots({ { 310.0f, 300.0f, 0.0f } }), &locFlat);
	myGame.myCalls.clear();
	group.Move(myGame, nullptr, mySquads, false, 0);
	// Only the last call is compared, so the test does not fix what may be sent before the
	// formation command.
	EXPECT_EQ(myGame.myCalls.back(), "MoveFormationToPosition");
	myGame.myCalls.clear();
	group.Move(myGame, nullptr, mySquads, true, 0);
	// Each squad has one member here, so each sends one MoveToPosition and then its own long move.
	EXPECT_EQ(myGame.myCalls, (std::vector<std::string>{ "MoveToPosition", "DivizizarLongMove", "MoveToPosition", "DivizizarLongMove" }));
}
