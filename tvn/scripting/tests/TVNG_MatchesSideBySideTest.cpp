// Two harbor matches in one process, each built by the match builder on a
// world of its own and stepped alternately on one thread: each plays as the
// same match played alone (its players' event lines and its persistent
// state's hash after every step), and destroying one leaves the other
// playing on.
#include "PLG_GameTestSupport.h"

#include "PLCO_PersistentStateDump.h"
#include "PLG_MatchContext.h"
#include "PLG_ShooterKinds.h"
#include "PLG_UnitContainer.h"
#include "QC_Random.h"
#include "TVNG_AgentContainer.h"
#include "TVNG_MatchBuilder.h"
#include "TVNO_SupportManager.h"

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace
{
	constexpr f32 locStep = 0.25f;
	constexpr s32 locSteps = 160;

	// What a match showed after one step.
	struct StepRecord
	{
		std::vector<std::string> myLines;
		u32 myStateHash = 0;
		bool operator==(const StepRecord&) const = default;
	};

	void PrintTo(const StepRecord& aRecord, std::ostream* anOut)
	{
		*anOut << "state " << std::hex << aRecord.myStateHash << std::dec;
		for (const std::string& line : aRecord.myLines)
			*anOut << "\n  " << line;
	}

	// One hosted harbor match with two players whose tanks and howitzer
	// find each other on open ground, fire, crater the map and kill, on the map and navigation mesh it is built with and its own
	// persistent instance set.
	class SideBySideMatch
	{
	public:
		explicit SideBySideMatch(const std::string& aMapFolder)
		{
			// Every match starts from the thread's own values, on a world of
			// its own.
			PLG_MatchContext::LeaveCurrent();
			(void)PLCO_PersistenceManager::SetCurrentInstances(&myInstances);
			(void)PLCO_Map::ExchangeCurrent(nullptr);
			(void)TVNO_NavMeshManager::ExchangeCurrent(nullptr);
			// Built at game time 0, as every match of the comparison.
			QI_Time::ourCurrentTime = 0.0f;
			QI_Time::ourElapsedTime = 0.0f;
			QC_SeedRand(0);
			EXPECT_TRUE(myBuilder.LoadMission("maps/harbor/harbor.ice"));
			EXPECT_TRUE(PLCO_Map::Create(myBuilder.GetMission()));
			EXPECT_NE(TVNO_NavMeshManager::Create(aMapFolder.c_str()), nullptr);
			myBuilder.GetSettings().myMinPlayersPerTeam = 1;
			EXPECT_EQ(myBuilder.BuildGame(TVNG_MatchBuilder::Options()), TVNG_MatchBuilder::BUILT);
			myGame = myBuilder.GetGame();
		}
		~SideBySideMatch() { Destroy(); }

		PLG_Game* Game() const { return myGame; }

		// The match's next step, its frame clock first; what it showed.
		StepRecord Step()
		{
			++myStep;
			QI_Time::ourElapsedTime = locStep;
			QI_Time::ourCurrentTime = f32(myStep) * locStep;
			if (myStep == 1)
				PrivStart();
			if (myStep == 10)
			{
				PrivSpawn("quayTank", 0, 300.0f);
				PrivSpawn("duneTank", 1, 400.0f);
				PrivSpawn("duneHowitzer", 1, 560.0f);
			}
			(void)myGame->Update();
			StepRecord record;
			for (const std::unique_ptr<PLG_RecordingPlayer>& player : myPlayers)
			{
				record.myLines.insert(record.myLines.end(), player->myLines.begin(), player->myLines.end());
				player->myLines.clear();
			}
			const PLG_MatchContext::Scope entered(*myGame);
			record.myStateHash = PLCO_PersistentStateDump::Hash(PLCO_PersistentStateDump::Lines());
			return record;
		}

		// Deletes the game, then the world it played on.
		void Destroy()
		{
			if (!myGame)
				return;
			myBuilder.DestroyGame();
			myGame = nullptr;
			// The thread holds what the match left: its world.
			TVNO_NavMeshManager::Destroy();
			PLCO_Map::Release();
			(void)PLCO_PersistenceManager::SetCurrentInstances(nullptr);
		}

	private:
		void PrivStart()
		{
			for (u8 slot = 0; slot < 2; ++slot)
			{
				myPlayers.push_back(std::make_unique<PLG_RecordingPlayer>(myBuilder.GetMission().GetPlayerTable(), slot, myBuilder.GetTeams(), -1.0f));
				PLG_RecordingPlayer& player = *myPlayers.back();
				EXPECT_TRUE(myGame->AddPlayer(&player));
				EXPECT_TRUE(myGame->PlayerHaveFinishedLoading(&player));
				EXPECT_TRUE(myGame->PlayerJoinTeam(&player, slot + 1, false, false));
			}
		}

		// A unit of type aType for aSlot's player at (300, aZ).
		void PrivSpawn(const char* aType, u32 aSlot, f32 aZ)
		{
			const PLG_MatchContext::Scope entered(*myGame);
			PLG_Unit::CreateArgs args;
			args.myOwner = myGame->GetPlayers().GetSlot(aSlot);
			args.myType = myBuilder.GetUnitTypes()->GetUnitTypeByName(aType);
			args.myPosition.Set(300.0f, 0.0f, aZ);
			args.mySpawnSource = PLG_UnitContainer::SPAWN_SOURCE_SCRIPT;
			EXPECT_NE(myGame->GetUnits().CreateUnit(args), nullptr) << aType;
		}

		PLCO_PersistentInstanceSet myInstances;
		TVNG_MatchBuilder myBuilder;
		PLG_Game* myGame = nullptr;
		std::vector<std::unique_ptr<PLG_RecordingPlayer>> myPlayers;
		s32 myStep = 0;
	};
}

class TVNG_MatchesSideBySideTest : public PLG_GameTest
{
protected:
	void SetUp() override
	{
		PLG_GameTest::SetUp();
		CopyBuiltMapFiles({ "tidebridge.ice", "gatehouse.ice", "fence.ice", "road_bridge.ice", "road_bridge_repaired.ice", "vehicle_hull.ice" });
		ASSERT_TRUE(QC_ImageFactory::Create());
		ASSERT_TRUE(TVNO_SupportManager::Create(PLCO_DataDirectory::GetInstance()->GetDataRoot())) << myLog.Joined();
		PLG_RegisterShooterKinds();
		// The match played alone.
		SideBySideMatch alone(myMapFolder);
		ASSERT_NE(alone.Game(), nullptr) << myLog.Joined();
		for (s32 step = 0; step < locSteps; ++step)
			myAlone.push_back(alone.Step());
	}
	void TearDown() override
	{
		TVNO_SupportManager::Destroy();
		PLG_GameTest::TearDown();
	}

	const std::string myMapFolder = std::string(TVN_SOURCE_DIR) + "/data/maps/harbor/";
	std::vector<StepRecord> myAlone;
};

TEST_F(TVNG_MatchesSideBySideTest, TheMatchAloneFightsSoThatTheComparisonMeansSomething)
{
	bool createdFlag = false;
	bool shotFlag = false;
	bool killedFlag = false;
	for (const StepRecord& record : myAlone)
	{
		for (const std::string& line : record.myLines)
		{
			createdFlag = createdFlag || line.find("UnitCreate(") != std::string::npos;
			shotFlag = shotFlag || line.find("ProjectileBallisticCreate(") != std::string::npos;
			killedFlag = killedFlag || line.find("UnitDestroy(") != std::string::npos;
		}
	}
	EXPECT_TRUE(createdFlag);
	EXPECT_TRUE(shotFlag);
	EXPECT_TRUE(killedFlag);
	EXPECT_NE(myAlone.front().myStateHash, myAlone.back().myStateHash);
}

TEST_F(TVNG_MatchesSideBySideTest, TwoMatchesSteppedAlternatelyEachPlayAsTheMatchAlone)
{
	SideBySideMatch first(myMapFolder);
	SideBySideMatch second(myMapFolder);
	ASSERT_NE(first.Game(), nullptr) << myLog.Joined();
	ASSERT_NE(second.Game(), nullptr) << myLog.Joined();
	for (s32 step = 0; step < locSteps; ++step)
	{
		SCOPED_TRACE(step + 1);
		ASSERT_EQ(first.Step(), myAlone[step]);
		ASSERT_EQ(second.Step(), myAlone[step]);
	}
}

TEST_F(TVNG_MatchesSideBySideTest, DestroyingOneMatchLeavesTheOtherPlayingAsAlone)
{
	for (const bool destroyFirstFlag : { true, false })
	{
		SCOPED_TRACE(destroyFirstFlag ? "the first built is destroyed" : "the second built is destroyed");
		SideBySideMatch first(myMapFolder);
		SideBySideMatch second(myMapFolder);
		SideBySideMatch& destroyed = destroyFirstFlag ? first : second;
		SideBySideMatch& kept = destroyFirstFlag ? second : first;
		for (s32 step = 0; step < locSteps; ++step)
		{
			SCOPED_TRACE(step + 1);
			if (step < locSteps / 2)
				ASSERT_EQ(destroyed.Step(), myAlone[step]);
			else if (step == locSteps / 2)
				destroyed.Destroy();
			ASSERT_EQ(kept.Step(), myAlone[step]);
		}
	}
}

TEST_F(TVNG_MatchesSideBySideTest, EachEntryInstallsItsMatchsServicesAndLeavingGivesTheThreadItsOwn)
{
	// A container built with no match installed is the thread's own.
	PLG_MatchContext::LeaveCurrent();
	TVNG_GameObjectTable table;
	ASSERT_EQ(TVNG_GameObjectTable::ourInstance, &table);
	{
		SideBySideMatch first(myMapFolder);
		SideBySideMatch second(myMapFolder);
		for (PLG_Game* game : { first.Game(), second.Game(), first.Game() })
		{
			const PLG_MatchContext::Scope entered(*game);
			EXPECT_EQ(PLG_MatchContext::Current(), game);
			EXPECT_EQ(PLG_Game::GetCurrent(), game);
			EXPECT_EQ(PLG_UnitContainer::ourInstance, &game->GetUnits());
			EXPECT_EQ(TVNG_AgentContainer::ourInstance, &game->GetAgents());
			EXPECT_NE(TVNG_GameObjectTable::ourInstance, &table);
		}
		{
			// A scope entered from another match gives it back at its end.
			const PLG_MatchContext::Scope outer(*first.Game());
			{
				const PLG_MatchContext::Scope inner(*second.Game());
				EXPECT_EQ(PLG_UnitContainer::ourInstance, &second.Game()->GetUnits());
			}
			EXPECT_EQ(PLG_MatchContext::Current(), first.Game());
			EXPECT_EQ(PLG_UnitContainer::ourInstance, &first.Game()->GetUnits());
		}
		PLG_MatchContext::LeaveCurrent();
		EXPECT_EQ(PLG_MatchContext::Current(), nullptr);
		EXPECT_EQ(TVNG_GameObjectTable::ourInstance, &table);
		EXPECT_EQ(PLG_UnitContainer::ourInstance, nullptr);
	}
	EXPECT_EQ(PLG_MatchContext::Current(), nullptr);
}
