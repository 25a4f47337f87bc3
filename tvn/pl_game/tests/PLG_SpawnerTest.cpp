// The players' drops: a due drop deploys (giving back what cannot be made
// yet), cancelling gives the cost back, script spawners deliver once, and
// their ids never take a player's own.
#include "PLG_GameTestSupport.h"

#include "PLCO_UnitType.h"
#include "PLCO_UnitTypeSet.h"
#include "PLG_Spawner.h"

#include <algorithm>

namespace
{
	class PLG_SpawnerTest : public PLG_GameTest
	{
	protected:
		void SetUp() override
		{
			PLG_GameTest::SetUp();
			// Loaded before the game is made, as the rifles looked up next come from these types.
			LoadUnitTypes();
			myRifles = myTypes->GetUnitTypeByName("pierRifles");
			ASSERT_NE(myRifles, nullptr);
			ASSERT_NE(MakeGame(true), nullptr) << myLog.Joined();
		}

		u32 Count(const PLG_RecordingPlayer& aPlayer, const std::string& aLine) const
		{
			// Compares whole lines, so the expected text must match the recorded line exactly,
			// slot prefix included.
			return static_cast<u32>(std::count(aPlayer.myLines.begin(), aPlayer.myLines.end(), aLine));
		}

		PLCO_UnitType* myRifles = nullptr;
	};
}

TEST_F(PLG_SpawnerTest, ADueDropDeploysOnceAndGivesBackTheCostOfUnitsItCannotMake)
{
	PLG_RecordingPlayer& player = JoinWithLines(0);
	ASSERT_TRUE(myGame->PlayerJoinTeam(&player, 1, false, false));
	Step();
	Step();
	ASSERT_TRUE(myGame->GetGameMode()->IsGameRunning());
	PLG_Spawner& spawner = myGame->GetPlayers().GetSlot(0)->GetSpawner();
	// The drop is set up by hand instead of being ordered, so no points are spent on it and the
	// points given back later stand out on their own.
	spawner.myPayload.Add(myRifles);
	spawner.myPayload.Add(myRifles);
	spawner.myIsSpawningFlag = 1;
	// At 0.25 seconds a step the clock stands 0.5 after two steps, before the drop is due, and
	// 0.75 after the third. The fourth step shows that it does not go off again.
	spawner.mySpawnTime = QI_Time::ourCurrentTime + 0.6f;
	const s32 regrowth = player.GetRegrowthAP();
	player.myLines.clear();

	Step();
	Step();
	EXPECT_EQ(Count(player, "[slot 0] SpawnerSpawning()"), 0u);
	Step();
	Step();
	EXPECT_EQ(Count(player, "[slot 0] SpawnerSpawning()"), 1u);
	EXPECT_EQ(Count(player, "[slot 0] SpawnerSpawningDone(0, <list>)"), 0u);
	EXPECT_EQ(myLog.CountContaining("PLG_Spawner::Spawn(): failed to spawn unit of type"), 2);
	// Both units fail, so the cost of both comes back, and it is added to the regrowth points.
	EXPECT_EQ(player.GetRegrowthAP(), regrowth + 2 * myRifles->GetCostForRole(0));
	EXPECT_FALSE(spawner.IsSpawning());
	EXPECT_EQ(spawner.myPayload.Count(), 0);
	// A spawner with nothing pending has an empty payload and a spawn time of -1.
	EXPECT_FLOAT_EQ(spawner.mySpawnTime, -1.0f);
}

TEST_F(PLG_SpawnerTest, CancellingAPendingDropGivesItsCostBackUnlessTheDropIsFree)
{
	PLCO_RecordingPlayer& player = Join(0);
	PLG_Player& record = *myGame->GetPlayers().GetSlot(0);
	PLG_Spawner* free = record.AddSpawner(3, false);
	ASSERT_NE(free, nullptr);
	for (PLG_Spawner* spawner : { &record.GetSpawner(), free })
	{
		spawner->myLastCost = 30;
		spawner->myIsSpawningFlag = 1;
	}
	const s32 ap = player.GetAP();
	myGame->GetPlayers().CancelAllSpawners();
	// Both spawners carry a cost of 30, but the points rise by 30 and not by 60: the free one is
	// cancelled without giving anything back.
	EXPECT_EQ(player.GetAP(), ap + 30);
	EXPECT_FALSE(record.GetSpawner().IsSpawning());
	EXPECT_FALSE(free->IsSpawning());
	EXPECT_EQ(record.GetSpawner().myLastCost, 0);
}

TEST_F(PLG_SpawnerTest, AScriptSpawnerDeliversItsDropOnceAndIsThenDeleted)
{
	Join(0);
	PLG_Player& record = *myGame->GetPlayers().GetSlot(0);
	PLG_Spawner* spawner = record.AddSpawner(9, true);
	ASSERT_NE(spawner, nullptr);
	EXPECT_TRUE(spawner->IsCostDisabled());
	spawner->myPayload.Add(myRifles);
	spawner->myIsSpawningFlag = 1;
	spawner->mySpawnTime = QI_Time::ourCurrentTime + 1.0f;
	// Updates the queue directly instead of through Step, so that each update can be checked by
	// itself. In this first one the drop is not due yet and the spawner stays.
	EXPECT_TRUE(record.UpdateSpawnerQueue());
	EXPECT_EQ(record.GetScriptSpawners().Count(), 1);
	QI_Time::ourCurrentTime = QI_Time::ourCurrentTime + 2.0f;
	EXPECT_TRUE(record.UpdateSpawnerQueue());
	EXPECT_EQ(myLog.CountContaining("PLG_Spawner::Spawn(): failed to spawn unit of type"), 1);
	// The update that handles the drop leaves the spawner in the list, no longer spawning; the
	// next update takes it out. Code that walks the list can therefore still meet a finished
	// spawner.
	ASSERT_EQ(record.GetScriptSpawners().Count(), 1);
	EXPECT_FALSE(record.GetScriptSpawners()[0]->IsSpawning());
	EXPECT_TRUE(record.UpdateSpawnerQueue());
	EXPECT_EQ(record.GetScriptSpawners().Count(), 0);
}

TEST_F(PLG_SpawnerTest, AScriptSpawnerMadeBeforeAPlayerJoinsLeavesThePlayersSpawnerItsId)
{
	PLG_Player* script = myGame->GetPlayers().GetPlayerRecord(PLG_PlayerContainer::SCRIPT_SLOT);
	ASSERT_NE(script, nullptr);
	// The script's own record takes the first id, so the players' spawners start at 2.
	EXPECT_EQ(script->GetSpawner().GetInstanceId(), 1u);
	const PLG_Spawner* first = script->AddSpawner(1, false);
	const PLG_Spawner* second = script->AddSpawner(2, false);
	ASSERT_TRUE(first && second);
	EXPECT_GE(first->GetInstanceId(), u32(PLG_Player::FIRST_SCRIPT_SPAWNER_ID));
	EXPECT_NE(first->GetInstanceId(), second->GetInstanceId());
	// The players join after the script spawners are made. Had those drawn from the same low ids,
	// they would hold 2 and 3, the ones expected for the players here.
	Join(0);
	Join(1);
	EXPECT_EQ(myGame->GetPlayers().GetSlot(0)->GetSpawner().GetInstanceId(), 2u);
	EXPECT_EQ(myGame->GetPlayers().GetSlot(1)->GetSpawner().GetInstanceId(), 3u);
	EXPECT_EQ(myLog.CountContaining("is already taken"), 0);
}
