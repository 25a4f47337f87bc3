// The mover targets: instance ids alternating between orders, the point
// target's arrival tests and the unit target's resolution of the object it
// follows.
#include "PLG_UnitMoverTarget.h"

#include "PLG_Unit.h"
#include "PLG_UnitContainer.h"
#include "TVNG_AgentContainer.h"
#include "TVNG_GameObjectTable.h"

#include "PLG_PathTestSupport.h"
#include "TVNG_TestAgent.h"

#include <cmath>
#include <memory>

namespace
{
	class PLG_UnitMoverTargetTest : public PLG_PathTest
	{
	protected:
		void TearDown() override
		{
			TVNG_AgentContainer::ourInstance = nullptr;
			PLG_PathTest::TearDown();
		}
	};
}

TEST_F(PLG_UnitMoverTargetTest, SuccessiveOrdersAlternateTheirTargetsBetweenTwoIds)
{
	const u32 mover = 7;
	EXPECT_EQ(PLG_UnitMoverTarget::ChooseInstanceId(mover, nullptr), 14u);
	std::unique_ptr<PLG_UnitMoverTarget> current;
	std::vector<u32> ids;
	for (s32 order = 0; order < 4; ++order)
	{
		const u32 id = PLG_UnitMoverTarget::ChooseInstanceId(mover, current.get());
		// Move and follow orders take turns; the new target exists while the
		// old one is still the handler's.
		std::unique_ptr<PLG_UnitMoverTarget> next;
		if (order % 2 == 0)
			next = std::make_unique<PLG_PositionUnitMoverTarget>(id, QC_Vector3f(1.0f, 0.0f, 2.0f), 100.0f, 4.0f);
		else
			next = std::make_unique<PLG_UnitUnitMoverTarget>(id, u16(3), 5.0f);
		ids.push_back(next->GetInstanceId());
		current = std::move(next);
	}
	EXPECT_EQ(ids, (std::vector<u32>{14, 15, 14, 15}));
	// A target of the other kind holding 2n also moves the new one to 2n + 1.
	PLG_UnitUnitMoverTarget follow(14, u16(3), 5.0f);
	EXPECT_EQ(PLG_UnitMoverTarget::ChooseInstanceId(mover, &follow), 15u);
	EXPECT_STREQ(follow.GetTypeName(), "PLG_UnitUnitMoverTarget");
	EXPECT_STREQ(PLG_PositionUnitMoverTarget(0).GetTypeName(), "PLG_PositionUnitMoverTarget");
}

TEST_F(PLG_UnitMoverTargetTest, APointTargetIsReachedInsideTheUnitsRadiusTimesTheRootOfTwo)
{
	// The unit's type has "myRadius" 3: reached below sqrt(18), strictly.
	PLG_Unit* unit = Unit(100.0f, 100.0f, "tideRunner");
	ASSERT_NE(unit, nullptr);
	const f32 edge = std::sqrt(18.0f);
	struct Case
	{
		f32 myDistance;
		bool myReachedFlag;
	};
	const Case cases[] = {{0.0f, true}, {edge - 0.01f, true}, {edge, false}, {edge + 1.0f, false}};
	for (const Case& c : cases)
	{
		// Along a diagonal and with a height: only x and z count.
		const f32 step = c.myDistance / std::sqrt(2.0f);
		PLG_PositionUnitMoverTarget target(0, QC_Vector3f(100.0f + step, 50.0f, 100.0f - step), PLG_PositionUnitMoverTarget::ourNoHeading, 9.0f);
		EXPECT_EQ(target.IsReachedBy(*unit), c.myReachedFlag) << c.myDistance;
		EXPECT_NEAR(target.DistanceTo(*unit->GetPosition()), c.myDistance, 1e-4f);
		EXPECT_TRUE(target.IsValid());
		EXPECT_FALSE(target.IsDynamic());
		EXPECT_EQ(target.GetArrivalRadius(), 0.0f);
		EXPECT_EQ(target.DistanceToOwnPosition(), 0.0f);
	}
	// Within: 0.3 of the arrival radius squared (9), strictly.
	PLG_PositionUnitMoverTarget target(0, QC_Vector3f(0.0f, 0.0f, 0.0f), 1.0f, 9.0f);
	EXPECT_TRUE(target.IsWithin(QC_Vector3f(1.6f, 7.0f, 0.0f)));
	EXPECT_FALSE(target.IsWithin(QC_Vector3f(0.0f, 0.0f, std::sqrt(2.7f) + 0.001f)));
	EXPECT_EQ(target.GetHeading(), 1.0f);
}

TEST_F(PLG_UnitMoverTargetTest, AUnitTargetFollowsTheObjectItsIdNamesWhileThereIsOne)
{
	PLG_Unit* leader = Unit(200.0f, 300.0f, "pierRifles", 1.25f);
	ASSERT_NE(leader, nullptr);
	PLG_Unit* follower = Unit(200.0f, 320.0f);
	ASSERT_NE(follower, nullptr);

	PLG_UnitUnitMoverTarget target(0, leader->GetUnitId(), 10.0f);
	EXPECT_TRUE(target.IsDynamic());
	EXPECT_EQ(target.GetArrivalRadius(), 10.0f);
	ASSERT_TRUE(target.IsValid());
	EXPECT_EQ(target.GetObject(), leader);
	EXPECT_EQ(target.GetPosition().z, 300.0f);
	EXPECT_EQ(target.GetHeading(), 1.25f);
	// Range 10: a point 6 away is there, one 25 away is 15 short.
	struct Case
	{
		f32 myDistance;
		f32 myExpected;
		bool myWithinFlag;
	};
	const Case cases[] = {{6.0f, 0.0f, true}, {25.0f, 15.0f, false}, {10.0f, 0.0f, false}};
	for (const Case& c : cases)
	{
		const QC_Vector3f point(200.0f + c.myDistance, 40.0f, 300.0f);
		EXPECT_FLOAT_EQ(target.DistanceTo(point), c.myExpected) << c.myDistance;
		EXPECT_EQ(target.IsWithin(point), c.myWithinFlag) << c.myDistance;
	}
	EXPECT_FALSE(target.IsReachedBy(*follower)) << "20 away";
	follower->SetPosition(QC_Vector3f(200.0f, 0.0f, 309.0f));
	EXPECT_TRUE(target.IsReachedBy(*follower));

	// The leader gone: the id no longer resolves.
	ASSERT_TRUE(myGame->GetUnits().RemoveUnit(leader->GetUnitId(), false));
	EXPECT_FALSE(target.IsValid());
	EXPECT_EQ(target.GetObject(), nullptr);
	EXPECT_FALSE(target.IsReachedBy(*follower));
}

TEST_F(PLG_UnitMoverTargetTest, IdsOfOtherObjectsResolveThroughTheAgentContainerAndNoneNeverDoes)
{
	TVNG_GameObjectTable ids;
	TVNG_AgentContainer agents(ids, nullptr);
	TVNG_TestAgent building(nullptr, QC_Vector3f(50.0f, 0.0f, 60.0f), 1);
	building.myFacing = 2.5f;
	ASSERT_TRUE(agents.AddBuilding(&building));
	const u16 id = building.GetAgentId();
	ASSERT_GE(id, 512);

	// The container publishes itself while it lives.
	PLG_UnitUnitMoverTarget target(0, id, 4.0f);
	ASSERT_TRUE(target.IsValid());
	EXPECT_EQ(target.GetHeading(), 2.5f);
	EXPECT_EQ(target.GetPosition().x, 50.0f);

	struct Case
	{
		const char* myName;
		u16 myId;
	};
	const Case cases[] = {{"none", PLG_UnitUnitMoverTarget::ourNoAgent}, {"a free object id", u16(id + 1)}, {"a free unit id", 511}};
	for (const Case& c : cases)
	{
		PLG_UnitUnitMoverTarget other(0, c.myId, 4.0f);
		EXPECT_FALSE(other.IsValid()) << c.myName;
		EXPECT_EQ(other.GetObject(), nullptr) << c.myName;
	}
	EXPECT_EQ(PLG_UnitUnitMoverTarget(0).GetAgentId(), PLG_UnitUnitMoverTarget::ourNoAgent);
	EXPECT_TRUE(agents.RemoveAgent(id));
}
