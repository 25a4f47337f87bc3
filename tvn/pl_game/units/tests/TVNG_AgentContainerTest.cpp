// The agent container: ids handed out round-robin from 512, units looked up
// through the unit source, removal, look-up by object id and ring queries.

#include "TVNG_AgentContainer.h"
#include "TVNG_GameObjectTable.h"
#include "TVNG_TestAgent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
	class Units : public TVNG_AgentContainer::UnitSource
	{
	public:
		TVNG_Agent* GetUnitAgent(u16 aUnitId) const override { return aUnitId == 3 ? myUnit : nullptr; }

		TVNG_Agent* myUnit = nullptr;
	};

	// Members are built in declaration order, and myContainer's initialiser uses myIds and
	// myUnits, so both have to stay declared above it.
	class TVNG_AgentContainerTest : public ::testing::Test
	{
	protected:
		TVNG_TestAgent* MakeAgent(f32 anX, f32 aZ, u32 anObjectId = 0)
		{
			// The agents live on the heap, so the raw pointers handed out stay valid when the
			// vector grows.
			myAgents.push_back(std::make_unique<TVNG_TestAgent>(nullptr, QC_Vector3f(anX, 0.0f, aZ), anObjectId));
			return myAgents.back().get();
		}

		TVNG_GameObjectTable myIds;
		Units myUnits;
		TVNG_AgentContainer myContainer{myIds, &myUnits};
		std::vector<std::unique_ptr<TVNG_TestAgent>> myAgents;
	};
}

TEST_F(TVNG_AgentContainerTest, IdsGoRoundFrom512AndAFreedIdWaitsItsTurn)
{
	TVNG_TestAgent* first = MakeAgent(0.0f, 0.0f);
	TVNG_TestAgent* second = MakeAgent(0.0f, 0.0f);
	EXPECT_FALSE(myContainer.AddBuilding(nullptr));
	ASSERT_TRUE(myContainer.AddBuilding(first));
	ASSERT_TRUE(myContainer.AddBuilding(second));
	EXPECT_EQ(first->GetAgentId(), 512);
	EXPECT_EQ(second->GetAgentId(), 513);
	EXPECT_EQ(myContainer.GetAgent(512), first);

	// The freed 512 is not handed out again at once. The cursor already stands at 514 after two
	// adds, so the third agent gets 514. A second removal of 512 fails because its entry is now
	// empty.
	EXPECT_TRUE(myContainer.RemoveAgent(512));
	EXPECT_EQ(myContainer.GetAgent(512), nullptr);
	EXPECT_FALSE(myContainer.RemoveAgent(512));
	TVNG_TestAgent* third = MakeAgent(0.0f, 0.0f);
	ASSERT_TRUE(myContainer.AddBuilding(third));
	EXPECT_EQ(third->GetAgentId(), 514);
}

TEST_F(TVNG_AgentContainerTest, IdsWrapAfter65534AndRunOut)
{
	u16 id = 0;
	std::vector<u16> handed;
	// 65535 - 512 gives 65023 ids, and 65535 itself is left out because it stands for no agent.
	for (u32 i = 512; i < 65535; ++i)
	{
		ASSERT_TRUE(myContainer.AllocateId(id));
		handed.push_back(id);
	}
	EXPECT_EQ(handed.front(), 512);
	EXPECT_EQ(handed.back(), 65534);
	// Bare allocations leave the entries free: the cursor comes round to 512.
	ASSERT_TRUE(myContainer.AllocateId(id));
	EXPECT_EQ(id, 512);

	// With every id from 512 to 65534 taken by an agent, one more fails.
	TVNG_TestAgent agent(nullptr, QC_Vector3f(0.0f, 0.0f, 0.0f), 0);
	// One agent is filed 65023 times, since the container gives it a new id per call and does not
	// object to an agent it already holds. The cursor stands at 513 after the allocation above, so
	// the last of these calls takes 512.
	for (u32 i = 512; i < 65535; ++i)
		ASSERT_TRUE(myContainer.AddBuilding(&agent)) << i;
	TVNG_TestAgent extra(nullptr, QC_Vector3f(0.0f, 0.0f, 0.0f), 0);
	EXPECT_FALSE(myContainer.AllocateId(id));
	EXPECT_FALSE(myContainer.AddBuilding(&extra));
	// A refused agent must keep the no-agent id rather than a stale or half-assigned one.
	EXPECT_EQ(extra.GetAgentId(), TVNG_Agent::NO_AGENT);
}

TEST_F(TVNG_AgentContainerTest, UnitsComeFromTheUnitSourceAnd65535IsNone)
{
	TVNG_TestAgent* unit = MakeAgent(100.0f, 100.0f);
	myUnits.myUnit = unit;
	// A unit never goes through AddBuilding: its look-up is answered by the unit source, and it
	// reaches ring queries by being filed in the grid directly.
	myContainer.GetGrid().Add(unit);
	EXPECT_EQ(myContainer.GetAgent(3), unit);
	EXPECT_EQ(myContainer.GetAgent(4), nullptr);
	EXPECT_EQ(myContainer.GetAgent(65535), nullptr);
	EXPECT_FALSE(myContainer.RemoveAgent(65535));
	EXPECT_FALSE(myContainer.RemoveAgent(4));

	QC_GrowingArray<TVNG_Agent*> found;
	(void)found.Init(4, 4);
	myContainer.QueryRing(found, QC_Vector3f(100.0f, 0.0f, 100.0f), 0.0f, 5.0f);
	EXPECT_EQ(found.Count(), 1);
	// Removing a unit takes it out of the grid, so the ring query loses it, while GetAgent(3)
	// still finds it because the unit source is unchanged.
	EXPECT_TRUE(myContainer.RemoveAgent(3));
	myContainer.QueryRing(found, QC_Vector3f(100.0f, 0.0f, 100.0f), 0.0f, 5.0f);
	EXPECT_EQ(found.Count(), 0);
	EXPECT_EQ(myContainer.GetAgent(3), unit);
}

TEST_F(TVNG_AgentContainerTest, FindByObjectIdAnswersTheLowestId)
{
	// a gets 512 and b gets 513 under the same object id 77, so a wins until it is removed and
	// then b answers.
	TVNG_TestAgent* a = MakeAgent(0.0f, 0.0f, 77);
	TVNG_TestAgent* b = MakeAgent(0.0f, 0.0f, 77);
	TVNG_TestAgent* c = MakeAgent(0.0f, 0.0f, 78);
	for (TVNG_TestAgent* agent : {a, b, c})
		ASSERT_TRUE(myContainer.AddBuilding(agent));
	EXPECT_EQ(myContainer.FindByObjectId(77), a);
	EXPECT_EQ(myContainer.FindByObjectId(78), c);
	EXPECT_EQ(myContainer.FindByObjectId(79), nullptr);
	ASSERT_TRUE(myContainer.RemoveAgent(a->GetAgentId()));
	EXPECT_EQ(myContainer.FindByObjectId(77), b);
}

TEST_F(TVNG_AgentContainerTest, RingQueriesGiveGlobalsFirstThenTheRing)
{
	// The centre is 7 above the agents, and the ring still has to include onOuter, at 20 in the
	// x-z plane but about 21.2 in three dimensions: height is ignored. The plane distances are 1,
	// 10, 15, 20 and 25, so for a ring of 10 to 20 both limits count as inside.
	const QC_Vector3f centre(500.0f, 7.0f, 500.0f);
	TVNG_TestAgent* inside = MakeAgent(501.0f, 500.0f);
	TVNG_TestAgent* onInner = MakeAgent(510.0f, 500.0f);
	TVNG_TestAgent* between = MakeAgent(500.0f, 515.0f);
	TVNG_TestAgent* onOuter = MakeAgent(480.0f, 500.0f);
	TVNG_TestAgent* outside = MakeAgent(525.0f, 500.0f);
	for (TVNG_TestAgent* agent : {inside, onInner, between, onOuter, outside})
		ASSERT_TRUE(myContainer.AddBuilding(agent));
	TVNG_TestAgent* global = MakeAgent(0.0f, 0.0f);
	// This agent is about 707 away from the centre, so it is found by being in the global list and
	// not by its distance.
	ASSERT_TRUE(myContainer.GetGrid().GetGlobalObjects().Add(global));

	QC_GrowingArray<TVNG_Agent*> found;
	(void)found.Init(8, 8);
	// A leftover entry that lies outside the ring: the count of 4 below shows that the query
	// empties the list before filling it.
	ASSERT_TRUE(found.Add(outside));
	myContainer.QueryRing(found, centre, 10.0f, 20.0f);
	ASSERT_EQ(found.Count(), 4);
	EXPECT_EQ(found[0], global);
	std::vector<TVNG_Agent*> ring(found.GetData() + 1, found.GetData() + found.Count());
	const std::vector<TVNG_Agent*> expected{onInner, between, onOuter};
	EXPECT_TRUE(std::is_permutation(ring.begin(), ring.end(), expected.begin(), expected.end()));
}

TEST_F(TVNG_AgentContainerTest, TheRingComesInIdOrderEachAgentOnceWhateverTheCellsOrder)
{
	// Units (ids below 512) and buildings scattered over several cells,
	// filed in an order unlike their ids; one unit is filed twice, as an
	// agent spanning cells is found once per cell.
	const QC_Vector3f centre(700.0f, 0.0f, 700.0f);
	std::vector<TVNG_Agent*> inRing;
	std::vector<TVNG_TestAgent*> units;
	for (s32 i = 0; i < 40; ++i)
	{
		const f32 angle = 0.7f * f32(i);
		// 37 and 140 share no factor, so the 40 distances all differ, for instance 37 for i 1 and
		// 8 for i 4. None of them is exactly 100, so rounding in the sine and cosine cannot move
		// an agent across the ring's limit.
		const f32 distance = f32((i * 37) % 140);
		TVNG_TestAgent* agent = MakeAgent(centre.x + distance * std::cos(angle), centre.z + distance * std::sin(angle));
		if (i % 3 == 0)
			ASSERT_TRUE(myContainer.AddBuilding(agent));
		else
		{
			// Unit ids fall as i rises (489 for i 1, 478 for i 2, down to 82 for i 38), so the
			// filing order is the reverse of the id order and no two units share an id.
			agent->SetAgentId(u16(500 - 11 * i % 480));
			myContainer.GetGrid().Add(agent);
			units.push_back(agent);
		}
		if (distance <= 100.0f)
			inRing.push_back(agent);
	}
	// units[0] is the agent of i 1 at distance 37, well inside the ring, so a query that kept
	// repeats would list it twice.
	myContainer.GetGrid().Add(units[0]);
	std::sort(inRing.begin(), inRing.end(), [](const TVNG_Agent* aFirst, const TVNG_Agent* aSecond) { return aFirst->GetAgentId() < aSecond->GetAgentId(); });

	QC_GrowingArray<TVNG_Agent*> found;
	(void)found.Init(8, 8);
	myContainer.QueryRing(found, centre, 0.0f, 100.0f);
	// Comparing whole vectors checks the order and the single listing together.
	EXPECT_EQ(std::vector<TVNG_Agent*>(found.GetData(), found.GetData() + found.Count()), inRing);

	// Two units sharing an id are both listed.
	TVNG_TestAgent* twin = MakeAgent(centre.x, centre.z);
	// units[1] (i 2, distance 74, id 478) is in the ring too, so one id now belongs to two agents.
	// Dropping repeats by id instead of by agent would lose one of them.
	twin->SetAgentId(units[1]->GetAgentId());
	myContainer.GetGrid().Add(twin);
	inRing.push_back(twin);
	myContainer.QueryRing(found, centre, 0.0f, 100.0f);
	std::vector<TVNG_Agent*> listed(found.GetData(), found.GetData() + found.Count());
	// The order of two agents with equal ids is left open, hence a comparison that ignores order.
	EXPECT_TRUE(std::is_permutation(listed.begin(), listed.end(), inRing.begin(), inRing.end()));
}
