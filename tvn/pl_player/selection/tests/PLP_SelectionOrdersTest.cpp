// The orders to the selection: which commands reach the game for which
// units, per order.
#include "PLP_SelectionTestSupport.h"

#include "PLP_Container.h"

namespace
{
	using Calls = std::vector<std::string>;
}

// One order becomes one command for each squad that may take it: the lone unit of squad 1 gets
// Stop, the three of squad 2 share a single StopSquad. Squad 3 holds one unit of the other player
// and gets nothing, not even for its own member.
TEST_F(PLP_SelectionTest, StoppingSkipsASquadWithAForeignUnit)
{
	ASSERT_NE(Squad(1, "pierRifles", 100.0f, 200.0f, 1), nullptr);
	ASSERT_NE(Squad(2, "pierRifles", 110.0f, 200.0f, 3), nullptr);
	PLP_PredefinedSquad* mixed = Squad(3, "pierRifles", 130.0f, 200.0f, 2);
	ASSERT_NE(mixed, nullptr);
	// The owner is changed after both units have joined the squad, which is how a squad of mixed
	// ownership comes about here.
	myTable->GetUnit(mixed->GetMemberId(1))->myOwner = myOther;
	ASSERT_NE(Squad(4, "pierRifles", 150.0f, 200.0f, 1, myOther), nullptr);
	Select({ 1, 2, 3, 4 });
	myGame.Forget();
	mySelection->Stop();
	EXPECT_EQ(myGame.myCalls, (Calls{ "Stop", "StopSquad" }));
}

TEST_F(PLP_SelectionTest, AMoveSendsOneFormationCommandPerGroupOfNearSquads)
{
	// The first squad stands at x 100 and both share the same z, so mySecondX alone sets the gap:
	// 130 gives 30, 110 gives 10.
	struct Case
	{
		const char* myName;
		f32 mySecondX;
		size_t myMoves;
	};
	const Case cases[] = {
		{ "two squads 30 apart move as two groups", 130.0f, 2 },
		{ "two squads 10 apart move as one", 110.0f, 1 },
	};
	// The ids run on across the cases because Clear empties the selection but leaves the squads in
	// the unit table. The pairs are 1 and 2 at z 300, then 3 and 4 at z 500.
	s32 id = 1;
	for (const Case& c : cases)
	{
		mySelection->Clear();
		const s32 first = id++;
		const s32 second = id++;
		ASSERT_NE(Squad(first, "pierRifles", 100.0f, 200.0f + f32(first) * 100.0f), nullptr);
		ASSERT_NE(Squad(second, "pierRifles", c.mySecondX, 200.0f + f32(first) * 100.0f), nullptr);
		Select({ first, second });
		const QC_Vector3f click(120.0f, 0.0f, 900.0f);
		ASSERT_TRUE(mySelection->PlanGroupMove(click, click, PLP_UnitSelection::FORMATION_NONE, 1.0f, false, false, 10.0f));
		myGame.Forget();
		// MoveTo takes no destination; it carries out the plan made by PlanGroupMove, so the plan
		// has to come first.
		mySelection->MoveTo(false, false, mySelection->GetSlowestSpeed());
		EXPECT_EQ(myGame.myMoves.size(), c.myMoves) << c.myName;
		size_t units = 0;
		for (const std::vector<u16>& move : myGame.myMoves)
			units += move.size();
		// However the squads are grouped, the commands' unit lists add up to the two units: 1 + 1
		// in the first case, 2 in the second.
		EXPECT_EQ(units, 2u) << c.myName;
	}
	// Queued, each squad makes its own moves.
	myGame.Forget();
	// This reuses the last case's selection and plan. Those two squads moved in one formation
	// command a moment ago, and now give two single moves and no formation command.
	mySelection->MoveTo(true, false, 1.0f);
	EXPECT_TRUE(myGame.myMoves.empty());
	EXPECT_EQ(std::count(myGame.myCalls.begin(), myGame.myCalls.end(), "MoveToPosition"), 2);
}

TEST_F(PLP_SelectionTest, AMixedGroupsMoveNamesTheSharedPathTypeAsTheGameReadsIt)
{
	// Infantry and a vehicle side by side share the vehicles' path type; the
	// game must read that type back from the command's flags (a raw type in
	// the flags read as the one below it, so the vehicle was refused).
	ASSERT_NE(Squad(1, "pierRifles", 100.0f), nullptr);
	ASSERT_NE(Squad(2, "tideRunner", 110.0f), nullptr);
	Select({ 1, 2 });
	const QC_Vector3f click(120.0f, 0.0f, 600.0f);
	ASSERT_TRUE(mySelection->PlanGroupMove(click, click, PLP_UnitSelection::FORMATION_NONE, 1.0f, false, false, 10.0f));
	myGame.Forget();
	// The second argument asks for a backward move, so the flags must carry that bit and the path
	// type at once without one spoiling the other.
	mySelection->MoveTo(false, true, mySelection->GetSlowestSpeed());
	ASSERT_EQ(myGame.myMoveFlags.size(), 1u);
	// Starts at a value other than the expected 1, so the check below passes only if the read has
	// written the type.
	s32 pathType = -2;
	ASSERT_TRUE(PLCO_IGame::ReadOrderPathType(myGame.myMoveFlags[0], pathType));
	EXPECT_EQ(pathType, 1);
	EXPECT_NE(myGame.myMoveFlags[0] & PLCO_IGame::ORDER_BACKWARDS, 0u);
}

TEST_F(PLP_SelectionTest, RepairersTakeTheTargetsInTurnAndOnlyFriendlyOnes)
{
	// Five repairers, one a squad, and two friendly targets and an enemy.
	for (s32 id = 1; id <= 5; ++id)
	{
		PLP_PredefinedSquad* squad = Squad(id, "tideRunner", 100.0f + f32(id) * 30.0f);
		ASSERT_NE(squad, nullptr);
		PLP_Unit* unit = myTable->GetUnit(squad->GetMemberId(0));
		unit->myIsRepairerFlag = true;
		// Whether a target is friendly is told by its team, so repairers and targets are put in
		// the local player's team and the enemy in the next one.
		unit->SetTeam(myOwner->myTeam);
	}
	PLP_Unit* first = Make(20, "tideRunner", QC_Vector3f(400.0f, 0.0f, 400.0f));
	PLP_Unit* second = Make(21, "tideRunner", QC_Vector3f(420.0f, 0.0f, 400.0f));
	PLP_Unit* third = Make(22, "tideRunner", QC_Vector3f(440.0f, 0.0f, 400.0f));
	PLP_Unit* enemy = Make(23, "tideRunner", QC_Vector3f(460.0f, 0.0f, 400.0f), 0.0f, 0, myOther);
	ASSERT_TRUE(first && second && third && enemy);
	for (PLP_Unit* unit : { first, second, third })
		unit->SetTeam(myOwner->myTeam);
	enemy->SetTeam(myOwner->myTeam + 1);
	const u16 r1 = mySquads.GetSquad(1)->GetMemberId(0);
	const u16 r2 = mySquads.GetSquad(2)->GetMemberId(0);
	const u16 r3 = mySquads.GetSquad(3)->GetMemberId(0);
	const u16 r4 = mySquads.GetSquad(4)->GetMemberId(0);
	// myOrders lists repairer and target in the order the commands are sent. The ids in a case's
	// mySquads are looked up in the fixture's container of the same name.
	struct Case
	{
		const char* myName;
		std::vector<s32> mySquads;
		std::vector<u16> myTargets;
		std::vector<std::pair<u16, u16>> myOrders;
	};
	// Repairer i takes target i modulo the number of targets: with targets 20 and 21 the third
	// repairer has 2 % 2 = 0 and gets 20. An unfit target still uses up its turn, so with 23 and
	// 20 the first repairer draws the enemy and gets no order, while the second gets 20.
	const Case cases[] = {
		{ "five repairers: the first four are ordered", { 1, 2, 3, 4, 5 }, { 20 }, { { r1, 20 }, { r2, 20 }, { r3, 20 }, { r4, 20 } } },
		{ "two repairers and three targets take targets 1 and 2", { 1, 2 }, { 20, 21, 22 }, { { r1, 20 }, { r2, 21 } } },
		{ "targets wrap to the first", { 1, 2, 3 }, { 20, 21 }, { { r1, 20 }, { r2, 21 }, { r3, 20 } } },
		{ "an enemy target is not repaired", { 1, 2 }, { 23, 20 }, { { r2, 20 } } },
		{ "only an enemy: no order", { 1 }, { 23 }, {} },
		{ "no target: no order (nothing to deal out)", { 1, 2 }, {}, {} },
		{ "a repairer is not its own target", { 1 }, { r1 }, {} },
	};
	for (const Case& c : cases)
	{
		// SelectSquad adds to the selection here, so without the Clear the squads of the case
		// before would repair too.
		mySelection->Clear();
		for (s32 id : c.mySquads)
			mySelection->SelectSquad(mySquads.GetSquad(id), true, false);
		myGame.Forget();
		mySelection->Repair(c.myTargets, false);
		EXPECT_EQ(myGame.myPairs, c.myOrders) << c.myName;
	}
}

TEST_F(PLP_SelectionTest, PatrolRoutesGoToTheMembersThatHaveOne)
{
	PLP_PredefinedSquad* squad = Squad(1, "pierRifles", 100.0f, 200.0f, 3);
	ASSERT_NE(squad, nullptr);
	Select({ 1 });
	// Each route is a flat list of x, y, z: six values are two points, nine are three. The game is
	// given the number of points, which the recording keeps as the second value of each pair.
	const std::vector<std::vector<f32>> routes = { { 1, 0, 1, 5, 0, 5 }, { 2, 0, 2, 6, 0, 6, 9, 0, 9 } };
	myGame.Forget();
	mySelection->SetPatrolRoute(routes, false, false, 4.0f);
	// The third member lies past the route list: no route.
	EXPECT_EQ(myGame.myPairs, (std::vector<std::pair<u16, u16>>{ { squad->GetMemberId(0), 2 }, { squad->GetMemberId(1), 3 } }));
	myGame.Forget();
	mySelection->SetPatrolRoute({}, true, false, 4.0f);
	EXPECT_TRUE(myGame.myCalls.empty());
}

TEST_F(PLP_SelectionTest, AttacksFollowsAndBuildingOrdersReachTheGameOncePerUnitOrGroup)
{
	ASSERT_NE(Squad(1, "pierRifles", 100.0f, 200.0f, 2), nullptr);
	ASSERT_NE(Squad(2, "pierRifles", 300.0f, 200.0f, 1), nullptr);
	PLP_Unit* target = Make(40, "pierRifles", QC_Vector3f(500.0f, 0.0f, 500.0f), 0.0f, 0, myOther);
	ASSERT_NE(target, nullptr);
	Select({ 1, 2 });
	// The attack on the ground below expects a command from each of the three riflemen, which
	// rests on their type having a shooter.
	ASSERT_NE(myTable->GetUnit(1)->GetMultipleShooter(), nullptr);
	struct Case
	{
		const char* myName;
		// The order is kept as a function and runs only inside the loop, after Forget, so each
		// case sees its own commands alone.
		std::function<void()> myOrder;
		Calls myCalls;
	};
	// Squad 1 holds units 1 and 2 and squad 2 holds unit 3. Attacks on units or a building
	// therefore give two commands, one a squad, while ground attack, follow and fire behaviour
	// give three, one a unit.
	const Case cases[] = {
		{ "attack units: a squad of two as a sub-group, the lone one itself", [&]() { mySelection->AttackUnits({ 40 }, false, false); },
			{ "AttackUnitsAsSubGroup", "AttackUnits" } },
		{ "no target: nothing", [&]() { mySelection->AttackUnits({}, false, false); }, {} },
		{ "attack a building", [&]() { mySelection->AttackBuilding(7, false, false); }, { "AttackBuildingAsSubGroup", "AttackBuildings" } },
		{ "attack the ground: every armed unit", [&]() { mySelection->AttackPosition(QC_Vector3f(1.0f, 2.0f, 3.0f), false, 5.0f); },
			{ "AttackPosition", "AttackPosition", "AttackPosition" } },
		{ "follow: every member that moves", [&]() { mySelection->Follow(*target); }, { "MoverFollow", "MoverFollow", "MoverFollow" } },
		{ "fire behaviour: every own unit", [&]() { EXPECT_TRUE(mySelection->SetFireBehaviour(2)); },
			{ "SetUnitFireBehaviour", "SetUnitFireBehaviour", "SetUnitFireBehaviour" } },
	};
	for (const Case& c : cases)
	{
		myGame.Forget();
		c.myOrder();
		EXPECT_EQ(myGame.myCalls, c.myCalls) << c.myName;
	}
	// The game refuses a fire behaviour: the first refusal ends it.
	myGame.Forget();
	// The recording game now answers false to each command. With three units selected, a single
	// recorded call shows that the other two were not asked.
	myGame.myResult = false;
	EXPECT_FALSE(mySelection->SetFireBehaviour(1));
	EXPECT_EQ(myGame.myCalls, Calls{ "SetUnitFireBehaviour" });
	myGame.myResult = true;
	// While the game forbids changes: nothing, and true.
	mySelection->myFireBehaviourChangeFlag = false;
	myGame.Forget();
	EXPECT_TRUE(mySelection->SetFireBehaviour(1));
	EXPECT_TRUE(myGame.myCalls.empty());
}

TEST_F(PLP_SelectionTest, LoadOrdersAreRefusedUnlessTheTransportTakesTheUnit)
{
	ASSERT_NE(Squad(1, "pierRifles", 100.0f), nullptr);
	PLP_Unit* rifle = myTable->GetUnit(mySquads.GetSquad(1)->GetMemberId(0));
	PLP_Unit* other = Make(30, "pierRifles", QC_Vector3f(105.0f, 0.0f, 200.0f), 0.0f, 9, myOther);
	PLP_Unit* truck = Make(31, "tideRunner", QC_Vector3f(110.0f, 0.0f, 200.0f), 0.0f, 8);
	ASSERT_TRUE(rifle && other && truck);
	rifle->SetTeam(myOwner->myTeam);
	other->SetTeam(myOwner->myTeam + 1);
	truck->SetTeam(myOwner->myTeam);
	myGame.Forget();
	// The three refusals are a missing unit, a transport loaded into itself and a unit of another
	// team. Each returns false before a command is sent, as the empty call list confirms.
	EXPECT_FALSE(mySelection->SquadLoadContainer(nullptr, truck, false));
	EXPECT_FALSE(mySelection->SquadLoadContainer(truck, truck, false));
	EXPECT_FALSE(mySelection->ContainerLoad(other, truck, false)) << "another team";
	EXPECT_TRUE(myGame.myCalls.empty());
	ASSERT_NE(truck->GetContainer(), nullptr);
	// Makes sure the transport has room for this unit, so that a refusal below could not come from
	// the container.
	ASSERT_TRUE(truck->GetContainer()->CanContain(*rifle));
	EXPECT_TRUE(mySelection->ContainerLoad(rifle, truck, false));
	// A ContainerLoad that is accepted also reports a player action, and does so before the
	// command; SquadLoadContainer further down sends its command alone.
	EXPECT_EQ(myGame.myCalls, (Calls{ "PlayerAction", "ContainerLoad" }));
	EXPECT_EQ(myGame.myActions, std::vector<u32>{ 26 });
	myGame.Forget();
	EXPECT_TRUE(mySelection->SquadLoadContainer(rifle, truck, true));
	EXPECT_EQ(myGame.myCalls, Calls{ "SquadLoadContainer" });
}

TEST_F(PLP_SelectionTest, WithoutSquadsTheFireBehaviourGoesToTheSelectedBuildingsResidents)
{
	ASSERT_NE(Squad(1, "pierRifles", 100.0f, 200.0f, 2), nullptr);
	ASSERT_NE(Squad(2, "pierRifles", 120.0f, 200.0f, 1), nullptr);
	s32 behaviour = -1;
	EXPECT_FALSE(mySelection->GetCommonFireBehaviour(behaviour)) << "no squad, no building";
	// Both members of squad 1 and squad 2's unit sit in the selected
	// buildings; a slot without a unit is passed over.
	mySelection->GetContext().mySelectedBuildingResidents = []() { return std::vector<u16>{ 1, 2, 3, 300 }; };
	EXPECT_TRUE(mySelection->GetCommonFireBehaviour(behaviour));
	EXPECT_EQ(behaviour, myTable->GetUnit(1)->myFireBehaviour);
	// One resident that differs is enough for there to be no common behaviour.
	myTable->GetUnit(3)->myFireBehaviour = behaviour + 1;
	EXPECT_FALSE(mySelection->GetCommonFireBehaviour(behaviour)) << "unit 3 holds fire";
	myGame.Forget();
	myGame.myResult = false;
	// With squads selected a refusal makes this call return false; for residents it returns true
	// even though the game refuses both commands.
	EXPECT_TRUE(mySelection->SetFireBehaviour(2)) << "the answers are not waited for";
	// Each squad once: squad 1 stops at its first refusal, squad 2 is asked.
	EXPECT_EQ(myGame.myCalls, (Calls{ "SetUnitFireBehaviour", "SetUnitFireBehaviour" }));
	myGame.myResult = true;
}
