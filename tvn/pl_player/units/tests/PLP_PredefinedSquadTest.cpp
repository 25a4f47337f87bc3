// The squads' member queries and squad-wide commands over units of the
// harbor's types: leaders, centre, sizes, forest, speed, and the commands one
// member at a time (recorded with their unit ids).
#include "PLP_UnitHarborTestSupport.h"

#include "PLCO_RecordingGame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
	// The tests make units through the fixture's Make, whose fifth argument is a squad id, and
	// then ask mySquads for the squad that came of it. Queries are checked directly on the squad,
	// while commands go to this recording game. It turns each call into a line of text in mySeen,
	// so a test can compare the calls, their order and their ids in one go. The command test
	// empties mySeen before each new group of commands, because the recorder itself never forgets
	// a call.
	class SquadCommandGame : public PLCO_RecordingGame
	{
	public:
		SquadCommandGame() : PLCO_RecordingGame(false) {}
		bool Stop(PLCO_IPlayer*, u16 aUnit) override { return Note("Stop", aUnit); }
		bool StopSquad(PLCO_IPlayer*, u16 aSquad) override { return Note("StopSquad", aSquad); }
		bool MoverFollow(PLCO_IPlayer*, u16 aUnit, u16 aLeader, f32) override { return Note("MoverFollow", aUnit, aLeader); }
		// The attempt is recorded before it is refused, so mySeen also shows the call at which a
		// squad gave up.
		bool SetUnitFireBehaviour(PLCO_IPlayer*, u16 aUnit, u8 aBehaviour) override
		{
			(void)Note("SetUnitFireBehaviour", aUnit, aBehaviour);
			return aUnit != myRefusedUnit;
		}
		bool DisbandUnit(PLCO_IPlayer*, u16 aUnit) override { return Note("DisbandUnit", aUnit); }
		bool ResidentEnterBuilding(PLCO_IPlayer*, u16 aUnit, u32 aBuilding, bool, bool) override
		{
			return Note("ResidentEnterBuilding", aUnit, s32(aBuilding));
		}
		bool SetPatrolRoute(PLCO_IPlayer*, u16 aUnit, u32 aCount, const f32*, f32, f32, u32) override
		{
			return Note("SetPatrolRoute", aUnit, s32(aCount));
		}
		// A second value below zero is left out of the text, while 0 is written. It returns true
		// so that an override can pass the result on as the game's acceptance.
		bool Note(const char* aName, s32 aFirst, s32 aSecond = -1)
		{
			std::string call = std::string(aName) + " " + std::to_string(aFirst);
			if (aSecond >= 0)
				call += " " + std::to_string(aSecond);
			mySeen.push_back(call);
			return true;
		}
		std::vector<std::string> mySeen;
		// The default matches no unit id used here, so nothing is refused until a test names a
		// unit.
		u16 myRefusedUnit = 0xFFFF;
	};
}

TEST_F(PLP_UnitHarborTest, ASquadsLeaderCentreAndSizesComeFromItsMembers)
{
	// pierSquad's data names the squad ("Squad"); its first unit leads.
	PLP_Unit* first = Make(20, "pierSquad", QC_Vector3f(100.0f, 0.0f, 100.0f), 0.0f, 4);
	PLP_Unit* second = Make(21, "pierSquad", QC_Vector3f(104.0f, 2.0f, 106.0f), 0.0f, 4);
	ASSERT_NE(first, nullptr) << myLog.Joined();
	ASSERT_NE(second, nullptr);
	EXPECT_TRUE(first->mySquadLeaderFlag);
	EXPECT_FALSE(second->mySquadLeaderFlag);
	const PLP_PredefinedSquad* squad = mySquads.GetSquad(4);
	ASSERT_NE(squad, nullptr);
	EXPECT_EQ(squad->mySquadName, Type("pierSquad")->GetIndex());
	EXPECT_TRUE(squad->HasLeader());
	EXPECT_EQ(squad->GetLeader(), first);
	EXPECT_TRUE(mySquads.IsSquadLeadUnit(*first));
	// The lookup goes by unit id, not squad id. No unit has id 22 or 600 at this point, since 22
	// is only made further down, and both give null.
	EXPECT_EQ(PLP_Unit::GetSquad(21), squad);
	EXPECT_EQ(PLP_Unit::GetSquad(22), nullptr);
	EXPECT_EQ(PLP_Unit::GetSquad(600), nullptr);
	EXPECT_FALSE(mySquads.IsSquadLeadUnit(*second));
	// The mean of the two positions: x (100 + 104) / 2 = 102, y (0 + 2) / 2 = 1, z (100 + 106) / 2
	// = 103.
	EXPECT_EQ(squad->GetCenter(), QC_Vector3f(102.0f, 1.0f, 103.0f));
	EXPECT_EQ(squad->GetPathType(), 0);
	// Path type 0 appears in the mask as bit 0, which is the value 1.
	EXPECT_EQ(squad->GetPathTypeMask(), 1);
	EXPECT_EQ(squad->GetTotalHealth(), f32(first->myHealth + second->myHealth));
	EXPECT_EQ(squad->myMaxHealth, f32(2 * Type("pierSquad")->GetHealth()));
	EXPECT_TRUE(squad->AllCanMove());
	EXPECT_TRUE(squad->AnyCanMove());

	// Without the leader flag the first member leads.
	PLP_Unit* rifles = Make(22, "pierRifles", QC_Vector3f(0.0f, 0.0f, 0.0f), 0.0f, 5);
	ASSERT_NE(Make(23, "pierRifles", QC_Vector3f(0.0f, 0.0f, 0.0f), 0.0f, 5), nullptr);
	const PLP_PredefinedSquad* plain = mySquads.GetSquad(5);
	ASSERT_NE(plain, nullptr);
	// HasLeader answers only for the flag, so it can be false while GetLeader still returns a
	// unit.
	EXPECT_FALSE(plain->HasLeader());
	EXPECT_EQ(plain->GetLeader(), rifles);

	// Formation widths: infantry ((n + 1) / 2) x r + 2, others (r + 1) x n.
	struct Case
	{
		const char* myType;
		s32 myCount;
		f32 myWidth;
	};
	// The halving is an integer division. Five rifles give (5 + 1) / 2 = 3 and 3 x 1.5 + 2 = 6.5,
	// and one rifle gives 1 x 1.5 + 2 = 3.5. Three tanks reach 15 with a radius of 4: (4 + 1) x 3.
	const Case cases[] = { { "pierRifles", 5, 3 * 1.5f + 2.0f }, { "breakwaterTank", 3, 15.0f }, { "pierRifles", 1, 3.5f } };
	s32 squadId = 30;
	u16 id = 100;
	for (const Case& c : cases)
	{
		for (s32 i = 0; i < c.myCount; ++i)
			ASSERT_NE(Make(id++, c.myType, QC_Vector3f(0.0f, 0.0f, 0.0f), 0.0f, squadId), nullptr);
		EXPECT_FLOAT_EQ(mySquads.GetSquad(squadId)->GetFormationWidth(), c.myWidth) << c.myType << " " << c.myCount;
		++squadId;
	}
	// An empty squad answers its neutral values.
	const PLP_PredefinedSquad empty(77);
	EXPECT_EQ(empty.GetLeader(), nullptr);
	EXPECT_FALSE(empty.HasLeader());
	EXPECT_EQ(empty.GetCenter(), QC_Vector3f(0.0f, 0.0f, 0.0f));
	// -1 keeps "no members" apart from path type 0, which is a real answer above.
	EXPECT_EQ(empty.GetPathType(), -1);
	EXPECT_EQ(empty.GetFormationWidth(), 0.0f);
	EXPECT_EQ(empty.GetSlowestSpeed(), 0.0f);
	EXPECT_EQ(empty.GetHitFlashValue(), -1.0f);
	// With no members, "all can move" is false too, not true by default.
	EXPECT_FALSE(empty.AllCanMove());
	EXPECT_FALSE(empty.AnyCanMove());
	EXPECT_FALSE(empty.IsMostlyInForest());
}

TEST_F(PLP_UnitHarborTest, ASquadIsMostlyInForestWhenMoreThanHalfOfItsMembersAre)
{
	static u8 ground[512 * 512] = {};
	// Cells are 3 wide and indexed as row x 512 + column. A unit at (31, 31) falls in cell (10,
	// 10), the only one marked, and one at (60, 60) in cell (20, 20), which stays zero.
	ground[10 * 512 + 10] = 0x80; // the cell at (30 .. 33, 30 .. 33)
	PLP_Unit::ourGroundMap = ground;
	struct Case
	{
		s32 myInForest;
		s32 myCount;
		bool myMostlyFlag;
	};
	// Two of four is exactly half and does not count as mostly; three of four does.
	const Case cases[] = { { 2, 4, false }, { 3, 4, true }, { 1, 1, true }, { 0, 3, false } };
	s32 squadId = 40;
	u16 id = 0;
	for (const Case& c : cases)
	{
		for (s32 i = 0; i < c.myCount; ++i)
		{
			const QC_Vector3f position = i < c.myInForest ? QC_Vector3f(31.0f, 0.0f, 31.0f) : QC_Vector3f(60.0f, 0.0f, 60.0f);
			ASSERT_NE(Make(id++, "pierRifles", position, 0.0f, squadId), nullptr);
		}
		EXPECT_EQ(mySquads.GetSquad(squadId)->IsMostlyInForest(), c.myMostlyFlag) << c.myInForest << " of " << c.myCount;
		++squadId;
	}
}

TEST_F(PLP_UnitHarborTest, TheSlowestSpeedAndTheNearestOtherSquad)
{
	PLP_Unit* slow = Make(1, "pierRifles", QC_Vector3f(0.0f, 0.0f, 0.0f), 0.0f, 6);
	PLP_Unit* fast = Make(2, "pierRifles", QC_Vector3f(10.0f, 0.0f, 0.0f), 0.0f, 6);
	ASSERT_NE(slow, nullptr);
	ASSERT_NE(fast, nullptr);
	slow->mySpeedFactor = 0.5f;
	const PLP_PredefinedSquad& squad = *mySquads.GetSquad(6);
	EXPECT_FLOAT_EQ(squad.GetSlowestSpeed(), slow->GetSpeed());
	EXPECT_LT(slow->GetSpeed(), fast->GetSpeed());
	// Unit 2 at (10, 0) is the member 13 away. Unit 1 is at 100 + 169 = 269 squared and the
	// squad's middle at 25 + 169 = 194, so the 170 below is met only by measuring from the nearest
	// member.
	ASSERT_NE(Make(3, "pierRifles", QC_Vector3f(10.0f, 0.0f, 13.0f), 0.0f, 7), nullptr);
	const PLP_PredefinedSquad& other = *mySquads.GetSquad(7);
	// 13 m apart on the ground (169).
	EXPECT_TRUE(squad.IsNear(other, 170.0f));
	// The limit is a squared distance and is itself outside: 169 is not below 169.
	EXPECT_FALSE(squad.IsNear(other, 169.0f));
	// Carried: every member by the same carrier (list 2).
	PLP_Unit* carrier = Make(4, "breakwaterTank", QC_Vector3f(0.0f, 0.0f, 0.0f));
	ASSERT_NE(carrier, nullptr);
	EXPECT_FALSE(squad.IsAllCarriedBy(*carrier, myRelations));
	(void)myRelations.Add(2, 4, 1);
	// Unit 1 is carried by now but unit 2 is not, and one member on foot is enough for false.
	EXPECT_FALSE(squad.IsAllCarriedBy(*carrier, myRelations));
	(void)myRelations.Add(2, 4, 2);
	EXPECT_TRUE(squad.IsAllCarriedBy(*carrier, myRelations));
	EXPECT_EQ(slow->GetContainerOf(), carrier);
	// Queued orders and hits.
	EXPECT_TRUE(fast->AddQueuedOrder(0, QC_Vector3f(1.0f, 0.0f, 1.0f)));
	// The largest count among the members, not an average: unit 1 has no orders and unit 2 has
	// one.
	EXPECT_EQ(squad.GetMaxQueuedOrderCount(), 1u);
	EXPECT_FALSE(squad.WasHit());
	fast->SetHealth(fast->myHealth - 10, 0, false);
	EXPECT_TRUE(squad.WasHit());
	EXPECT_GE(squad.GetHitFlashValue(), 0.6f);
}

TEST_F(PLP_UnitHarborTest, SquadCommandsGoOutOneMemberAtATime)
{
	SquadCommandGame game;
	ASSERT_NE(Make(1, "pierRifles", QC_Vector3f(0.0f, 0.0f, 0.0f), 0.0f, 6), nullptr);
	ASSERT_NE(Make(2, "pierRifles", QC_Vector3f(0.0f, 0.0f, 0.0f), 0.0f, 6), nullptr);
	ASSERT_NE(Make(3, "breakwaterTank", QC_Vector3f(0.0f, 0.0f, 0.0f), 0.0f, 6), nullptr);
	ASSERT_NE(Make(4, "pierRifles", QC_Vector3f(0.0f, 0.0f, 0.0f), 0.0f, 7, myOther), nullptr);
	ASSERT_NE(Make(5, "pierRifles", QC_Vector3f(0.0f, 0.0f, 0.0f), 0.0f, 7), nullptr);
	ASSERT_NE(Make(6, "pierRifles", QC_Vector3f(0.0f, 0.0f, 0.0f), 0.0f, 8), nullptr);
	// Squad 6 is two rifles and a tank of one owner, squad 7 mixes unit 4 of another player with
	// unit 5 of ours, and squad 8 holds a single unit.
	const PLP_PredefinedSquad& own = *mySquads.GetSquad(6);
	const PLP_PredefinedSquad& mixed = *mySquads.GetSquad(7);
	const PLP_PredefinedSquad& single = *mySquads.GetSquad(8);

	own.Stop(game, nullptr, myOwner);
	mixed.Stop(game, nullptr, myOwner);
	single.Stop(game, nullptr, myOwner);
	// The two sixes differ: "StopSquad 6" carries the squad's id, "Stop 6" the id of the only unit
	// in squad 8. The mixed squad sends nothing.
	EXPECT_EQ(game.mySeen, (std::vector<std::string>{ "StopSquad 6", "Stop 6" }));
	EXPECT_TRUE(mixed.HasForeignMember(myOwner));
	EXPECT_FALSE(own.HasForeignMember(myOwner));

	game.mySeen.clear();
	own.FollowUnit(game, nullptr, *myTable->GetUnit(1));
	// Unit 1 is the one being followed, so it gets no order to follow itself.
	EXPECT_EQ(game.mySeen, (std::vector<std::string>{ "MoverFollow 2 1", "MoverFollow 3 1" }));

	game.mySeen.clear();
	EXPECT_TRUE(mixed.SetFireBehaviour(game, nullptr, myOwner, 2));
	game.myRefusedUnit = 1;
	EXPECT_FALSE(own.SetFireBehaviour(game, nullptr, myOwner, 3));
	EXPECT_TRUE(PLP_PredefinedSquad(99).SetFireBehaviour(game, nullptr, myOwner, 3));
	// The mixed squad commands only our unit 5. In squad 6 the refusal by unit 1 ends the round,
	// so units 2 and 3 are never asked. The empty squad returns true without a call.
	EXPECT_EQ(game.mySeen, (std::vector<std::string>{ "SetUnitFireBehaviour 5 2", "SetUnitFireBehaviour 1 3" }));

	game.mySeen.clear();
	mixed.Disband(game, nullptr, myOwner);
	EXPECT_EQ(game.mySeen, (std::vector<std::string>{ "DisbandUnit 5" }));

	// Only when every member moves and lives in buildings.
	game.mySeen.clear();
	EXPECT_FALSE(own.EnterBuilding(game, nullptr, 12, false));
	EXPECT_TRUE(mixed.EnterBuilding(game, nullptr, 12, false));
	EXPECT_FALSE(PLP_PredefinedSquad(99).EnterBuilding(game, nullptr, 12, false));
	// The tank keeps all of squad 6 out. EnterBuilding takes no owner, so unit 4 of the other
	// player is sent in along with unit 5.
	EXPECT_EQ(game.mySeen, (std::vector<std::string>{ "ResidentEnterBuilding 4 12", "ResidentEnterBuilding 5 12" }));

	// A route per member; members without a route entry or a mover get none.
	game.mySeen.clear();
	EXPECT_TRUE(myTable->GetUnit(2)->AddQueuedOrder(0, QC_Vector3f(0.0f, 0.0f, 0.0f)));
	// Routes are flat x, y, z triples matched to members by position: three floats make one point,
	// six make two. The tank is third and has no entry.
	own.SetPatrolRoutes(game, nullptr, { { 1.0f, 0.0f, 1.0f }, { 2.0f, 0.0f, 2.0f, 3.0f, 0.0f, 3.0f } }, false, 0, 4.0f);
	EXPECT_EQ(game.mySeen, (std::vector<std::string>{ "SetPatrolRoute 1 1", "SetPatrolRoute 2 2" }));
	// Getting a route drops the order queued for unit 2 just before.
	EXPECT_EQ(myTable->GetUnit(2)->GetQueuedOrderCount(), 0u);
	game.mySeen.clear();
	own.SetPatrolRoutes(game, nullptr, {}, false, 0, 4.0f);
	EXPECT_TRUE(game.mySeen.empty());
}
