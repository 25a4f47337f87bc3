// Attack sub-groups on the harbor: the sub-group attack commands bind their
// units into one group, a spread hands each member its own attack place in
// rows spaced by the last member's path type, and a squad's members that
// cannot hurt the target follow one that can.
#include "PLG_AttackSubGroup.h"
#include "PLG_HarborMatchTest.h"
#include "PLG_Mover.h"
#include "PLG_MultipleShooter.h"
#include "PLG_Shooter.h"
#include "PLG_ShooterKinds.h"
#include "PLG_ShooterTarget.h"
#include "PLG_UnitMoverTarget.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
	const QC_Vector3f locAttackers(300.0f, 0.0f, 300.0f);
	const QC_Vector3f locEnemy(300.0f, 0.0f, 380.0f);

	class PLG_AttackSubGroupTest : public PLG_HarborMatchTest
	{
	protected:
		void SetUp() override
		{
			PLG_HarborMatchTest::SetUp();
			// Slot 1 attacks, slot 2 is the enemy.
			ASSERT_TRUE(MakeMatch(false, 1, 2));
			myEnemy = Spawn("duneRifles", locEnemy, 2);
			ASSERT_NE(myEnemy, nullptr) << myLog.Joined();
		}
		void TearDown() override
		{
			// The shooter kinds a test registered go again.
			myGame.reset();
			for (const char* kind : {"StraightShooter", "BallisticShooter", "HomingShooter", "RandomShooter"})
				PLG_Shooter::RegisterKind(kind, nullptr);
			PLG_HarborMatchTest::TearDown();
		}

		PLG_RecordingPlayer* Owner() const { return myLinePlayers[0].get(); }

		// One unit of each type for slot 1, 30 apart along x.
		std::vector<u16> SpawnAttackers(const std::vector<const char*>& someTypes)
		{
			std::vector<u16> ids;
			for (size_t i = 0; i < someTypes.size(); ++i)
			{
				PLG_Unit* unit = Spawn(someTypes[i], locAttackers + QC_Vector3f(30.0f * f32(i), 0.0f, 0.0f));
				EXPECT_NE(unit, nullptr) << someTypes[i] << myLog.Joined();
				if (unit)
					ids.push_back(unit->GetUnitId());
			}
			return ids;
		}

		bool AttackAsSubGroup(const std::vector<u16>& someIds)
		{
			const u16 target = myEnemy->GetUnitId();
			return myGame->AttackUnitsAsSubGroup(Owner(), u32(someIds.size()), someIds.data(), 1, &target);
		}

		PLG_Unit* Unit(u16 anId) const { return myGame->GetUnits().GetUnit(anId); }

		// Where the unit's mover is sent; false when it is not moving to a point.
		bool MoveTarget(u16 anId, QC_Vector3f& aTarget) const
		{
			const PLG_Mover* mover = PLG_Mover::Of(*Unit(anId));
			return mover && mover->GetMoveTarget(aTarget);
		}

		// The queued attack of the unit is on the enemy.
		bool HasQueuedAttackOnEnemy(u16 anId) const
		{
			const auto& queue = Unit(anId)->GetOrderQueue();
			return queue.Count() == 1 && queue[0]->myType == PLG_Unit::QueuedOrder::ATTACK_UNIT &&
				queue[0]->myTargetList[0] == myEnemy->GetUnitId();
		}

		PLG_Unit* myEnemy = nullptr;
	};

	f32 locFlatDistance(const QC_Vector3f& aA, const QC_Vector3f& aB)
	{
		return std::sqrt((aA.x - aB.x) * (aA.x - aB.x) + (aA.z - aB.z) * (aA.z - aB.z));
	}
}

TEST_F(PLG_AttackSubGroupTest, TheCommandBindsUnitsOfSeveralSquadsIntoOneArmedSpreadGroup)
{
	const std::vector<u16> ids = SpawnAttackers({"pierRifles", "pierRifles", "pierRifles"});
	ASSERT_TRUE(AttackAsSubGroup(ids)) << myLog.Joined();
	PLG_AttackSubGroup* group = Unit(ids[0])->myOrderGroup;
	ASSERT_NE(group, nullptr);
	for (u16 id : ids)
		EXPECT_EQ(Unit(id)->myOrderGroup, group) << id;
	EXPECT_EQ(std::vector<u16>(group->GetMemberIds().begin(), group->GetMemberIds().end()), ids);
	EXPECT_TRUE(group->IsSpreadArmed());
	EXPECT_FALSE(group->IsFollowMode());

	// A second sub-group order takes the units out of the first group, which
	// goes with its last member.
	const std::vector<u16> pair(ids.begin(), ids.begin() + 2);
	ASSERT_TRUE(AttackAsSubGroup(pair));
	PLG_AttackSubGroup* second = Unit(ids[0])->myOrderGroup;
	ASSERT_NE(second, nullptr);
	EXPECT_EQ(Unit(ids[1])->myOrderGroup, second);
	EXPECT_EQ(second->GetMemberIds().Count(), 2);
	ASSERT_NE(Unit(ids[2])->myOrderGroup, nullptr);
	EXPECT_EQ(Unit(ids[2])->myOrderGroup->GetMemberIds().Count(), 1);
}

TEST_F(PLG_AttackSubGroupTest, ASpreadSendsEveryMemberToItsOwnPlaceSpacedByTheLastMembersPathType)
{
	struct Case
	{
		const char* myName;
		std::vector<const char*> myTypes;
		f32 mySpacing;
	} cases[] = {
		{"infantry", {"pierRifles", "pierRifles", "pierRifles", "pierRifles"}, 4.0f},
		{"a helicopter last", {"pierRifles", "pierRifles", "gullCopter"}, 20.0f},
		{"a vehicle last", {"pierRifles", "breakwaterTank"}, 10.0f},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		ASSERT_TRUE(MakeMatch(false, 1, 2));
		myEnemy = Spawn("duneRifles", locEnemy, 2);
		ASSERT_NE(myEnemy, nullptr);
		const std::vector<u16> ids = SpawnAttackers(c.myTypes);
		ASSERT_EQ(ids.size(), c.myTypes.size());
		ASSERT_TRUE(AttackAsSubGroup(ids));

		// Asked from the first member, which stands south of the enemy.
		PLG_Unit& first = *Unit(ids[0]);
		const QC_Vector3f toEnemy(0.0f, 0.0f, 1.0f);
		ASSERT_TRUE(PLG_AttackSubGroup::RequestSpread(first, myEnemy->GetUnitId(), *first.GetPosition(), toEnemy)) << myLog.Joined();
		EXPECT_FALSE(first.myOrderGroup->IsSpreadArmed());

		// One row across the direction through the asking member's position:
		// the places lie on it, the spacing apart, each member at its own.
		std::vector<f32> across;
		for (u16 id : ids)
		{
			QC_Vector3f target;
			ASSERT_TRUE(MoveTarget(id, target)) << id << myLog.Joined();
			EXPECT_NEAR(target.z, locAttackers.z, 0.01f) << id;
			across.push_back(target.x);
			EXPECT_TRUE(HasQueuedAttackOnEnemy(id)) << id;
		}
		std::sort(across.begin(), across.end());
		for (size_t i = 1; i < across.size(); ++i)
			EXPECT_NEAR(across[i] - across[i - 1], c.mySpacing, 0.01f) << i;
	}
}

TEST_F(PLG_AttackSubGroupTest, ASecondSpreadBeforeTheTargetMovesAnswersFalseAndMovesNobody)
{
	const std::vector<u16> ids = SpawnAttackers({"pierRifles", "pierRifles"});
	ASSERT_TRUE(AttackAsSubGroup(ids));
	PLG_Unit& first = *Unit(ids[0]);
	const QC_Vector3f toEnemy(0.0f, 0.0f, 1.0f);
	ASSERT_TRUE(PLG_AttackSubGroup::RequestSpread(first, myEnemy->GetUnitId(), *first.GetPosition(), toEnemy));
	Owner()->myLines.clear();
	EXPECT_FALSE(PLG_AttackSubGroup::RequestSpread(first, myEnemy->GetUnitId(), *first.GetPosition(), toEnemy));
	EXPECT_TRUE(Owner()->myLines.empty()) << testing::PrintToString(Owner()->myLines);

	// The target's move report arms it again.
	PLG_AttackSubGroup::OnTargetMoving(first, myEnemy->GetUnitId());
	EXPECT_TRUE(PLG_AttackSubGroup::RequestSpread(first, myEnemy->GetUnitId(), *first.GetPosition(), toEnemy));

	// Without a group, or for a target that does not exist, nothing spreads.
	PLG_Unit* loner = Spawn("pierRifles", locAttackers + QC_Vector3f(0.0f, 0.0f, -40.0f));
	ASSERT_NE(loner, nullptr);
	EXPECT_FALSE(PLG_AttackSubGroup::RequestSpread(*loner, myEnemy->GetUnitId(), *loner->GetPosition(), toEnemy));
	PLG_AttackSubGroup::OnTargetMoving(first, myEnemy->GetUnitId());
	EXPECT_FALSE(PLG_AttackSubGroup::RequestSpread(first, PLG_AttackSubGroup::NO_TARGET, *first.GetPosition(), toEnemy));
	EXPECT_TRUE(first.myOrderGroup->IsSpreadArmed());
}

TEST_F(PLG_AttackSubGroupTest, MembersWithoutAMoverTakeNoPlace)
{
	// The beacon has no mover.
	const std::vector<u16> ids = SpawnAttackers({"pierRifles", "lighthouseBeacon", "pierRifles"});
	ASSERT_EQ(ids.size(), 3u);
	PLG_AttackSubGroup* group = PLG_AttackSubGroup::CreateSpreadGroup(myGame->GetUnits(), u32(ids.size()), ids.data());
	ASSERT_NE(group, nullptr);
	PLG_Unit& first = *Unit(ids[0]);
	ASSERT_TRUE(PLG_AttackSubGroup::RequestSpread(first, myEnemy->GetUnitId(), *first.GetPosition(), QC_Vector3f(0.0f, 0.0f, 1.0f)));
	QC_Vector3f place;
	QC_Vector3f other;
	ASSERT_TRUE(MoveTarget(ids[0], place));
	ASSERT_TRUE(MoveTarget(ids[2], other));
	EXPECT_NEAR(locFlatDistance(place, other), 4.0f, 0.01f);
	EXPECT_EQ(Unit(ids[1])->GetOrderQueue().Count(), 0);

	// A group of members that cannot move spreads nobody.
	const u16 beacon = ids[1];
	ASSERT_NE(PLG_AttackSubGroup::CreateSpreadGroup(myGame->GetUnits(), 1, &beacon), nullptr);
	EXPECT_FALSE(PLG_AttackSubGroup::RequestSpread(*Unit(beacon), myEnemy->GetUnitId(), *Unit(beacon)->GetPosition(), QC_Vector3f(0.0f, 0.0f, 1.0f)));
	EXPECT_TRUE(Unit(beacon)->myOrderGroup->IsSpreadArmed());
}

TEST_F(PLG_AttackSubGroupTest, InASquadGroupTheMembersThatCannotHurtTheTargetFollowTheLastOneThatCan)
{
	// One squad: two marksmen with their weapon sets between two engineers
	// without weapons.
	PLG_RegisterShooterKinds();
	const std::vector<u16> ids = SpawnAttackers({"dockEngineers", "pierMarksmen", "pierMarksmen", "dockEngineers"});
	ASSERT_EQ(ids.size(), 4u);
	for (u16 id : ids)
		Unit(id)->SetSquadId(Unit(ids[0])->GetSquadId());
	ASSERT_NE(PLG_MultipleShooter::Of(*Unit(ids[2])), nullptr);
	ASSERT_TRUE(PLG_MultipleShooter::Of(*Unit(ids[2]))->CanAnyPrimaryTarget(*myEnemy));
	ASSERT_TRUE(AttackAsSubGroup(ids)) << myLog.Joined();
	PLG_AttackSubGroup* group = Unit(ids[0])->myOrderGroup;
	ASSERT_NE(group, nullptr);
	EXPECT_TRUE(group->IsFollowMode());
	// The follower assignment at creation armed the spread.
	EXPECT_TRUE(group->IsSpreadArmed());

	// The engineers follow the second marksman, 4 m behind.
	for (const u16 id : {ids[0], ids[3]})
	{
		const PLG_UnitUnitMoverTarget* follow = dynamic_cast<const PLG_UnitUnitMoverTarget*>(PLG_Mover::Of(*Unit(id))->GetTarget());
		ASSERT_NE(follow, nullptr) << id;
		EXPECT_EQ(follow->GetAgentId(), ids[2]);
		EXPECT_EQ(follow->GetArrivalRadius(), 4.0f);
	}
	for (const u16 id : {ids[1], ids[2]})
		EXPECT_EQ(dynamic_cast<const PLG_UnitUnitMoverTarget*>(PLG_Mover::Of(*Unit(id))->GetTarget()), nullptr) << id;
}

TEST_F(PLG_AttackSubGroupTest, InASquadGroupWhereNobodyCanHurtTheTargetNobodyFollows)
{
	// Two engineers made one squad.
	const std::vector<u16> ids = SpawnAttackers({"dockEngineers", "dockEngineers"});
	ASSERT_EQ(ids.size(), 2u);
	Unit(ids[1])->SetSquadId(Unit(ids[0])->GetSquadId());
	const u16 target = myEnemy->GetUnitId();
	PLG_AttackSubGroup* group = PLG_AttackSubGroup::CreateSquadGroup(myGame->GetUnits(), 2, ids.data(), 1, &target);
	ASSERT_NE(group, nullptr);
	for (u16 id : ids)
	{
		const PLG_Mover* mover = PLG_Mover::Of(*Unit(id));
		ASSERT_NE(mover, nullptr);
		EXPECT_EQ(dynamic_cast<const PLG_UnitUnitMoverTarget*>(mover->GetTarget()), nullptr) << id;
	}
	EXPECT_TRUE(group->IsSpreadArmed());
}

TEST_F(PLG_AttackSubGroupTest, LeavingOrdersTakeUnitsOutAndTheLastOneDeletesTheGroup)
{
	const std::vector<u16> ids = SpawnAttackers({"pierRifles", "pierRifles", "pierRifles"});
	ASSERT_TRUE(AttackAsSubGroup(ids));
	PLG_AttackSubGroup* group = Unit(ids[0])->myOrderGroup;
	ASSERT_TRUE(myGame->Stop(Owner(), ids[1]));
	EXPECT_EQ(Unit(ids[1])->myOrderGroup, nullptr);
	EXPECT_EQ(std::vector<u16>(group->GetMemberIds().begin(), group->GetMemberIds().end()), (std::vector<u16>{ids[0], ids[2]}));
	ASSERT_TRUE(myGame->MoveToPosition(Owner(), ids[0], 310.0f, 0.0f, 290.0f, 0.0f, 0.0f, false, 0));
	EXPECT_EQ(Unit(ids[0])->myOrderGroup, nullptr);
	EXPECT_EQ(group->GetMemberIds().Count(), 1);
	// The last member goes with the unit (the group with it).
	(void)myGame->GetUnits().RemoveUnit(ids[2], false);
	EXPECT_EQ(Unit(ids[2]), nullptr);
}

TEST_F(PLG_AttackSubGroupTest, AShootersTargetAsksItsUnitsGroupToSpread)
{
	PLG_RegisterShooterKinds();
	const std::vector<u16> ids = SpawnAttackers({"pierMarksmen", "pierMarksmen"});
	ASSERT_EQ(ids.size(), 2u);
	// 80 m off, beyond the marksmen's view: an area shows the enemy to
	// their team, so their weapons take it.
	RevealTo(1, locEnemy, 10.0f);
	ASSERT_TRUE(AttackAsSubGroup(ids)) << myLog.Joined();
	const PLG_Shooter* shooter = PLG_MultipleShooter::Of(*Unit(ids[0]))->GetCurrentShooter();
	ASSERT_NE(shooter, nullptr);
	PLG_ShooterTarget* target = shooter->GetCurrentTarget();
	ASSERT_NE(target, nullptr);
	ASSERT_EQ(target->GetTargetId(), myEnemy->GetUnitId());
	// The enemy stands still: the members take their places 4 m apart.
	ASSERT_TRUE(target->SpreadAttackers()) << myLog.Joined();
	QC_Vector3f first;
	QC_Vector3f second;
	ASSERT_TRUE(MoveTarget(ids[0], first));
	ASSERT_TRUE(MoveTarget(ids[1], second));
	EXPECT_NEAR(locFlatDistance(first, second), 4.0f, 0.01f);
	EXPECT_TRUE(HasQueuedAttackOnEnemy(ids[0]));
	EXPECT_TRUE(HasQueuedAttackOnEnemy(ids[1]));
}

TEST_F(PLG_AttackSubGroupTest, JoiningAnOrderGroupLeavesTheOldOneAndJoiningTheSameAgainChangesNothing)
{
	const std::vector<u16> ids = SpawnAttackers({"pierRifles", "pierRifles", "pierRifles"});
	ASSERT_TRUE(AttackAsSubGroup({ids[0], ids[1]}));
	PLG_AttackSubGroup* first = Unit(ids[0])->myOrderGroup;
	ASSERT_TRUE(AttackAsSubGroup({ids[2]}));
	PLG_AttackSubGroup* second = Unit(ids[2])->myOrderGroup;
	ASSERT_NE(second, nullptr);

	Unit(ids[2])->JoinOrderGroup(second);
	EXPECT_EQ(second->GetMemberIds().Count(), 1);
	Unit(ids[1])->JoinOrderGroup(second);
	EXPECT_EQ(Unit(ids[1])->myOrderGroup, second);
	EXPECT_EQ(std::vector<u16>(second->GetMemberIds().begin(), second->GetMemberIds().end()), (std::vector<u16>{ids[2], ids[1]}));
	EXPECT_EQ(std::vector<u16>(first->GetMemberIds().begin(), first->GetMemberIds().end()), (std::vector<u16>{ids[0]}));
	// The last member of the first group joins the second: the first goes.
	Unit(ids[0])->JoinOrderGroup(second);
	EXPECT_EQ(second->GetMemberIds().Count(), 3);
	Unit(ids[0])->LeaveOrderGroup();
	EXPECT_EQ(Unit(ids[0])->myOrderGroup, nullptr);
	EXPECT_EQ(second->GetMemberIds().Count(), 2);
}
