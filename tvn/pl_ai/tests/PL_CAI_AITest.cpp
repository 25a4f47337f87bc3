#include "PL_CAI_AI.h"
#include "PL_CAI_CommanderAI.h"
#include "PL_CAI_DecisionTree.h"
#include "PL_CAI_Platoon.h"

#include "PLCO_PeriodicTimers.h"
#include "QC_CommandLine.h"
#include "PLCO_PersistenceStream.h"
#include "PLCO_PersistentDynamicMember.h"
#include "PLCO_PersistentStateDump.h"
#include "PLCO_RecordingGame.h"
#include "PL_CAI_HarborAITest.h"
#include "PL_RecordingAIPlayer.h"
#include "PL_CAI_RecordingManagers.h"
#include "QC_Hash.h"
#include "TVNO_SupportManager.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace
{
	// Two bots on the harbor: the coast's armor bot in slot 0 (team 1) and
	// the dune's armor bot in slot 3 (team 2), made from the demo AI files,
	// beside the two line players of slots 1 and 2.
	class PL_CAI_AITest : public PL_CAI_HarborAITest
	{
	protected:
		// Frames until aSeconds of game time have passed; the game times at
		// which each bot's commander stepped.
		std::vector<std::vector<f32>> Run(f32 aSeconds)
		{
			std::vector<std::vector<f32>> steps(myBots.size());
			const f32 end = QI_Time::ourCurrentTime + aSeconds;
			while (QI_Time::ourCurrentTime < end)
			{
				std::vector<s32> before;
				for (const std::unique_ptr<RecordingAIPlayer>& bot : myBots)
					before.push_back(bot->myAI->GetStepCount());
				Frame();
				for (size_t i = 0; i < myBots.size(); ++i)
				{
					for (s32 n = before[i]; n < myBots[i]->myAI->GetStepCount(); ++n)
						steps[i].push_back(QI_Time::ourCurrentTime);
				}
			}
			return steps;
		}

		// The bot player's events of the match's command points, as the game
		// sends them: aCount points along the quay, each with aPoints
		// perimeter points, the first point of each holding aForts
		// fortifications.
		void AnnounceCommandPoints(s32 aCount, s32 aPoints, s32 aForts)
		{
			for (const std::unique_ptr<RecordingAIPlayer>& bot : myBots)
			{
				for (s32 k = 0; k < aCount; ++k)
				{
					const f32 x = 100.0f + 60.0f * f32(k);
					ASSERT_TRUE(bot->AddCommandPoint(1000 + k, "cp", x, 4.0f, 300.0f, k % 3, true));
					for (s32 a = 0; a < aPoints; ++a)
					{
						const s32 point = 2000 + k * 100 + a;
						ASSERT_TRUE(bot->AddPerimeterPoint(point, 1000 + k, x + 6.0f * f32(a), 4.0f, 310.0f, 12.0f, 0));
						for (s32 c = 0; a == 0 && c < aForts; ++c)
							ASSERT_TRUE(bot->AddCNMH_Zone(point, 5000 + k * 100 + c, 1));
					}
				}
			}
		}
	};
}

TEST_F(PL_CAI_AITest, TheFirstStepJoinsTheBotsTeamAndThenAnnouncesItsRole)
{
	ASSERT_TRUE(AddBothBots()) << myLog.Joined();
	PLCO_PlayerInfo* coast = myBots[0]->GetPlayerInfo();
	PLCO_PlayerInfo* dune = myBots[1]->GetPlayerInfo();
	ASSERT_NE(coast->mySpectatorFlag, 0);
	Frame();
	EXPECT_EQ(coast->mySpectatorFlag, 0);
	EXPECT_EQ(coast->myTeam, 1);
	EXPECT_EQ(dune->mySpectatorFlag, 0);
	EXPECT_EQ(dune->myTeam, 2);
	EXPECT_EQ(coast->myRoleId, QC_HashString("ROLE_ARMOR")) << myLog.Joined();
	EXPECT_EQ(dune->myRoleId, QC_HashString("ROLE_ARMOR"));
	EXPECT_EQ(myBots[0]->myAI->GetStepCount(), 0);

	// The order of the two commands, and none while the game shuts down.
	PLCO_RecordingGame recording(true);
	PL_CAI_AI::CreateArgs args;
	args.myPlayer = myBots[0].get();
	args.myGame = &recording;
	args.myRole = 9;
	args.myAIFileName = "ai/coast_armor.ice";
	std::unique_ptr<PL_CAI_AI> ai(PL_CAI_AI::Create(args));
	ASSERT_NE(ai, nullptr) << myLog.Joined();
	ai->Update();
	ai->Update();
	EXPECT_EQ(recording.myCalls, (std::vector<std::string>{ "PlayerJoinTeam", "PlayerSetRole" }));
}

TEST_F(PL_CAI_AITest, ABotFiresOnlyTheSupportWeaponsOfTheFactionItsTeamPlays)
{
	ASSERT_TRUE(TVNO_SupportManager::Create(PLCO_DataDirectory::GetInstance()->GetDataRoot())) << myLog.Joined();
	ASSERT_TRUE(AddBothBots()) << myLog.Joined();
	Frame();
	PL_CAI_GameWrapper& coast = myBots[0]->myAI->GetWrapper();
	PL_CAI_GameWrapper& dune = myBots[1]->myAI->GetWrapper();
	EXPECT_EQ(coast.GetOwnFaction(), 1);
	EXPECT_EQ(dune.GetOwnFaction(), 3);
	const QC_Vector3f target(600.0f, 0.0f, 600.0f);
	const QC_Vector3f direction(0.0f, 0.0f, 1.0f);
	const size_t heard = myBots[0]->myLines.size();
	EXPECT_FALSE(coast.UseSupportWeapon("duneGas", target, direction));
	EXPECT_FALSE(coast.UseSupportWeapon("noSuchWeapon", target, direction));
	EXPECT_EQ(myBots[0]->myLines.size(), heard);
	// The own side's weapon reaches the game, which answers the bot.
	(void)coast.UseSupportWeapon("harborBarrage", target, direction);
	EXPECT_GT(myBots[0]->myLines.size(), heard) << myLog.Joined();
}

TEST_F(PL_CAI_AITest, TheCommanderStepsEveryFiveSecondsStaggeredBySlotAndOnceAfterAStall)
{
	ASSERT_TRUE(AddBothBots()) << myLog.Joined();
	const f32 start = QI_Time::ourCurrentTime;
	const std::vector<std::vector<f32>> steps = Run(16.0f);
	ASSERT_EQ(steps[0].size(), 3u);
	ASSERT_EQ(steps[1].size(), 3u);
	for (size_t n = 0; n < 3; ++n)
	{
		EXPECT_FLOAT_EQ(steps[0][n] - start, 5.0625f + 5.0f * f32(n));
		// Slot 3 runs 3 x 0.3125 s later than slot 0.
		EXPECT_FLOAT_EQ(steps[1][n] - steps[0][n], 0.9375f);
	}

	// A frame of 30 s: one step, not six, and the steps keep their beat.
	const s32 before = myBots[0]->myAI->GetStepCount();
	Frame(30.0f);
	EXPECT_EQ(myBots[0]->myAI->GetStepCount(), before + 1);
	EXPECT_EQ(myBots[1]->myAI->GetStepCount(), before + 1);
	const std::vector<std::vector<f32>> after = Run(10.0f);
	ASSERT_EQ(after[0].size(), 2u);
	EXPECT_FLOAT_EQ(std::fmod(after[0][0] - start - 5.0625f, 5.0f), 0.0f);
	EXPECT_FLOAT_EQ(after[1][0] - after[0][0], 0.9375f);
}

TEST_F(PL_CAI_AITest, TheDemoTreesWeighTheirChildrenToOneAndTheLeavesAsk)
{
	RecordingManagers managers;
	ASSERT_TRUE(AddBothBots()) << myLog.Joined();
	for (const std::unique_ptr<RecordingAIPlayer>& bot : myBots)
	{
		const PL_CAI_CommanderAI_Data& data = *bot->myAI->GetCommander()->GetData();
		// The tree's managing leaves, the support weapon's and the scouting
		// node's. The dune side buys no half-track (a claimable container
		// only the coast side can crew).
		EXPECT_EQ(data.myManagers.size(), bot == myBots.front() ? 5u : 4u);
		std::vector<PL_CAI_DecisionTree_Node*> open = { data.myMainTree->GetCurrentRoot(), data.mySupportWeaponTree->GetCurrentRoot() };
		s32 branches = 0;
		while (!open.empty())
		{
			PL_CAI_DecisionTree_Node* node = open.back();
			open.pop_back();
			ASSERT_NE(node, nullptr);
			if (node->GetChildCount() == 0)
				continue;
			++branches;
			f32 sum = 0.0f;
			for (s32 i = 0; i < node->GetChildCount(); ++i)
			{
				sum += node->GetChild(i)->myWeight;
				open.push_back(node->GetChild(i));
			}
			EXPECT_NEAR(sum, 1.0f, 1e-6f) << node->myNodeName;
		}
		EXPECT_EQ(branches, 3);
	}
	// With equal fitness the armor branch (weight 3 of 4) is asked, and in it
	// the tank (2 of 3).
	RecordingManager::ourCalls.clear();
	myBots[0]->myAI->GetCommander()->GetData()->myMainTree->GetCurrentRoot()->Act(10000, nullptr, 0);
	EXPECT_EQ(RecordingManager::ourCalls, (std::vector<std::string>{ "act breakwaterTank 10000 0" }));
	// The commander's step lets every manager do its bookkeeping.
	RecordingManager::ourCalls.clear();
	Run(5.5f);
	EXPECT_EQ(std::count(RecordingManager::ourCalls.begin(), RecordingManager::ourCalls.end(), "update breakwaterTank"), 1);
}

// A platoon weighs a mission by its distance against the AI file's two
// norms; without them every mission is worth 0 and the brain hands the
// missions out in the order it made them.
TEST_F(PL_CAI_AITest, EveryDemoBotsPlatoonsWeighAMissionByItsDistanceSoItIsWorthMoreThanNothing)
{
	PL_CAI_Mission hold = PL_CAI_Mission();
	hold.myMissionType = PL_CAI_Platoon::MISSION_HOLD_AREA;
	hold.myMissionId = 1;
	hold.myTargetType = PL_CAI_Platoon::TARGET_POSITION;
	hold.myOrderWeight = 1.0f;
	hold.myOrderPriority = 1.0f;
	hold.myDesperationFactor = 1.0f;
	hold.myTargetPosition[0] = 300.0f;
	hold.myTargetPosition[1] = 300.0f;
	hold.myTargetRadius = 30.0f;
	// Slots 1 and 2 hold the line players.
	u8 slot = 3;
	for (const char* side : { "coast", "dune" })
	{
		for (const char* role : { "armor", "infantry", "support", "air" })
		{
			const std::string file = std::string("ai/") + side + "_" + role + ".ice";
			SCOPED_TRACE(file);
			ASSERT_NE(AddBot(slot++, std::string(side) == "coast" ? 1 : 2, file.c_str()), nullptr) << myLog.Joined();
			const PL_CAI_CommanderAI_Data& data = *myBots.back()->myAI->GetCommander()->GetData();
			ASSERT_FALSE(data.myPlatoons.empty());
			for (const std::unique_ptr<PL_CAI_Platoon>& platoon : data.myPlatoons)
			{
				EXPECT_GT(platoon->myAttackFitnessDistanceNormalisationValue, 0.0f);
				EXPECT_GT(platoon->myDefendFitnessDistanceNormalisationValue, 0.0f);
				EXPECT_GT(platoon->EvaluateMission(hold).myMissionValue, 0.0f);
			}
		}
	}
}

TEST_F(PL_CAI_AITest, ZonesArePublishedBySideWhileVisibleAndRemovedZonesAreKept)
{
	ASSERT_TRUE(AddBothBots()) << myLog.Joined();
	AnnounceCommandPoints(3, 2, 0);
	ASSERT_TRUE(myBots[0]->SetCommandPointActive(1001, false));
	// Objectives of types 0 and 1 are not the AI's to pursue.
	myBots[0]->myAI->AddObjective(31, 1);
	myBots[0]->myAI->AddObjective(32, 2);
	// Both bots have stepped once.
	Run(6.5f);
	const PL_CAI_CommanderAI_Data& coast = *myBots[0]->myAI->GetCommander()->GetData();
	// Zone 1000 is neutral, 1001 the coast's own but hidden, 1002 the dune's.
	EXPECT_EQ(coast.myNeutralVictoryLocations.size(), 1u);
	EXPECT_TRUE(coast.myOwnVictoryLocations.empty());
	ASSERT_EQ(coast.myEnemyVictoryLocations.size(), 1u);
	EXPECT_EQ(coast.myEnemyVictoryLocations[0]->myId, 1002);
	ASSERT_EQ(coast.myActiveObjectives.size(), 1u);
	EXPECT_EQ(coast.myActiveObjectives[0]->myObjectiveName, 32);
	const PL_CAI_CommanderAI_Data& dune = *myBots[1]->myAI->GetCommander()->GetData();
	EXPECT_EQ(dune.myOwnVictoryLocations.size(), 1u);
	EXPECT_EQ(dune.myEnemyVictoryLocations.size(), 1u);

	PL_CAI_AI& ai = *myBots[0]->myAI;
	ai.RemoveZone(1000);
	ai.RemoveZone(4242);
	EXPECT_EQ(myLog.CountContaining("INFO: PL_CAI_AI::RemoveZone() - Removed  VL zone: 1000"), 1);
	EXPECT_EQ(myLog.CountContaining("RemoveZone() - Removed"), 1);
	EXPECT_EQ(ai.GetZones().size(), 2u);
	EXPECT_EQ(ai.GetDisregardedZones().size(), 1u);
	// Every zone is saved (the two victory locations and the removed one),
	// and the removed zone comes back as a removed zone.
	PLCO_PersistenceDatabaseWriteLump lump(ai.GetInstanceId());
	ASSERT_TRUE(ai.PersistDynamicMembers(lump));
	std::map<std::string, s32> records;
	for (s32 i = 0; i < lump.GetDynamicMemberCount(); ++i)
		++records[lump.GetDynamicMember(i).GetTypeName()];
	EXPECT_EQ(records, (std::map<std::string, s32>{ {"PL_CAI_CommandPoint", 2}, {"PL_CAI_Objective", 2}, {"PL_CAI_PerimiterPoint", 4}, {"PL_CAI_Zone", 3} }));
	EXPECT_FALSE(ai.SetCommandPointOwner(4242, 1));
	EXPECT_FALSE(ai.AddPerimeterPoint(1, 4242, QC_Vector3f(0.0f, 0.0f, 0.0f), 10.0f, 0));

	// The perimeter points know their neighbours and the cells around them.
	const PL_CAI_Zone& zone = *ai.GetZones()[0];
	ASSERT_EQ(zone.myPerimeterPoints.size(), 2u);
	EXPECT_FLOAT_EQ(zone.myPerimeterPoints[1].myNearestNeighbourDistance, 6.0f);
	EXPECT_FALSE(zone.myPerimeterPoints[0].myLayerCells[3].empty());
	EXPECT_EQ(zone.myPerimeterPoints[0].myLayerCells[3], zone.myPerimeterPoints[0].myLayerCellsCopy[3]);
}

TEST_F(PL_CAI_AITest, CloudsOfMoreThanThreeSecondsAreKeptUntilTheirTimeIsUp)
{
	ASSERT_TRUE(AddBothBots()) << myLog.Joined();
	PL_CAI_AI& ai = *myBots[0]->myAI;
	Frame();
	ai.AddCloud(7, QC_Vector3f(10.0f, 0.0f, 10.0f), 20.0f, 3.0f);
	ai.AddCloud(0, QC_Vector3f(10.0f, 0.0f, 10.0f), 20.0f, 10.0f);
	ai.AddCloud(7, QC_Vector3f(10.0f, 0.0f, 10.0f), 20.0f, 3.125f);
	ASSERT_EQ(ai.GetClouds().size(), 1u);
	Run(3.125f);
	EXPECT_EQ(ai.GetClouds().size(), 1u);
	Frame();
	EXPECT_TRUE(ai.GetClouds().empty());
}

TEST_F(PL_CAI_AITest, AForcedObjectiveNeedsTheObjectiveAndHonoursTheSwitch)
{
	ASSERT_TRUE(AddBothBots()) << myLog.Joined();
	PL_CAI_AI& ai = *myBots[0]->myAI;
	EXPECT_TRUE(ai.AddForcedObjective(5, 77));
	EXPECT_TRUE(myLog.Contains("Mission Design Hint : Unit added with forced objective but said objective does not exist"));
	ai.AddObjective(77, 2);
	// The unit is not in the AI's view.
	EXPECT_FALSE(ai.AddForcedObjective(600, 77));

	// With "noforcedai" nothing is looked at: no hint, no refusal.
	myLog.Clear();
	QC_CommandLine::Destroy();
	ASSERT_TRUE(QC_CommandLine::Parse("tvn -noforcedai"));
	EXPECT_TRUE(ai.AddForcedObjective(600, 77));
	EXPECT_TRUE(ai.AddForcedObjective(5, 78));
	EXPECT_FALSE(myLog.Contains("Mission Design Hint")) << myLog.Joined();
	QC_CommandLine::Destroy();
}

TEST_F(PL_CAI_AITest, SavedKeysNeverCollideAndALoadedMatchGoesOnAsTheOneThatNeverStopped)
{
	ASSERT_TRUE(AddBothBots()) << myLog.Joined();
	// Twelve command points with five perimeter points each and twenty
	// fortifications at the first: more than the old key scheme could hold.
	AnnounceCommandPoints(12, 5, 20);
	myBots[0]->myAI->AddObjective(31, 2);
	myBots[0]->myAI->GetCommander()->GetData()->myParameters.myAllowedTAZones.push_back({ 5.0f, 6.0f, 7.0f });
	myBots[1]->myAI->SetEnabled(false);
	Run(7.0f);
	const std::string path = SaveToFile();
	ASSERT_FALSE(path.empty()) << myLog.Joined();
	EXPECT_FALSE(myLog.Contains("duplicate dynamic member")) << myLog.Joined();

	Run(11.0f);
	const std::vector<std::string> uninterrupted = PLCO_PersistentStateDump::Lines();
	const f32 end = QI_Time::ourCurrentTime;
	ASSERT_NE(std::find_if(uninterrupted.begin(), uninterrupted.end(),
				  [](const std::string& aLine) { return aLine.find("PL_CAI_Fortification#239") != std::string::npos; }),
		uninterrupted.end());

	// The reload: the game, its players and the bots again; the bot player
	// hears the command points anew.
	myBots.clear();
	QI_Time::ourCurrentTime = end - 11.0f;
	ASSERT_TRUE(StartReload(path)) << myLog.Joined();
	ASSERT_TRUE(AddBothBots(true)) << myLog.Joined();
	// The restored roots know the points before the game names them again:
	// an owner's change right after the load finds its zone.
	ASSERT_EQ(myBots[0]->myAI->GetZones().size(), 12u);
	EXPECT_EQ(myBots[0]->myAI->GetZones()[3]->myPerimeterPoints.size(), 5u);
	AnnounceCommandPoints(12, 5, 20);
	EXPECT_EQ(myBots[0]->myAI->GetZones().size(), 12u);
	ASSERT_TRUE(PLCO_PersistenceManager::FinishLoad()) << myLog.Joined();
	EXPECT_FALSE(myBots[1]->myAI->IsEnabled());
	EXPECT_EQ(myBots[0]->myAI->GetCommander()->GetData()->myParameters.myAllowedTAZones.size(), 1u);
	Run(11.0f);
	EXPECT_EQ(PLCO_PersistentStateDump::Compare(uninterrupted, PLCO_PersistentStateDump::Lines()), std::vector<std::string>());
}

TEST_F(PL_CAI_AITest, ASavedUnitStateOutsideTheUnitSlotsIsRefused)
{
	ASSERT_TRUE(AddBothBots()) << myLog.Joined();
	PL_CAI_AI& ai = *myBots[0]->myAI;
	const std::pair<const char*, bool> ids[] = { {"511", true}, {"0", true}, {"512", false}, {"-1", false}, {"7x", false} };
	for (const std::pair<const char*, bool>& id : ids)
	{
		PLCO_PersistentDynamicMember record("PL_CAI_UnitState", 3);
		record.AddStringParameter("myId", id.first);
		EXPECT_EQ(ai.CreateDynamicMember(record), id.second) << id.first;
	}
	EXPECT_EQ(myLog.CountContaining("a saved unit state has the unit id"), 3);
	// The two in range are units of the AI's unit view at once.
	EXPECT_TRUE(ai.GetSavedRecords().empty());
	s32 count = 0;
	for (u32 id = 0; id < PL_CAI_GameObjectContainer::ourNumUnitSlots; ++id)
		count += ai.GetObjects().GetUnit(id) ? 1 : 0;
	EXPECT_EQ(count, 2);
	EXPECT_NE(ai.GetObjects().GetUnit(511), nullptr);
	EXPECT_NE(ai.GetObjects().GetUnit(0), nullptr);
	EXPECT_FALSE(ai.CreateDynamicMember(PLCO_PersistentDynamicMember("PL_CAI_Other", 1)));
}

// A unit's distances to the zones, taken once when it joined its platoon,
// and its fire power, rated once when it was made, come back with it from
// a save (not made again from its health then); a damaged list is logged
// and dropped.
TEST_F(PL_CAI_AITest, AUnitsZoneDistancesAndRatingComeBackWithItAndDamagedOnesAreDropped)
{
	ASSERT_TRUE(AddBothBots()) << myLog.Joined();
	PL_CAI_GameObjectContainer::CreateArgs args;
	args.myId = 40;
	args.myPlayer = 0;
	args.myTeam = 1;
	args.myHealth = 100;
	PL_CAI_GameUnit* unit = myBots[0]->myAI->GetObjects().AgentCreated(args);
	ASSERT_NE(unit, nullptr);
	const std::vector<f32> distances = { 125.5f, 3000.0f, -1.0f };
	unit->myZoneDistances = distances;
	ASSERT_NE(unit->myAnalyzer, nullptr);
	unit->myAnalyzer->myFirePower = 2.75f;
	const std::string path = SaveToFile();
	ASSERT_FALSE(path.empty()) << myLog.Joined();
	ASSERT_TRUE(LoadBots(path));
	const PL_CAI_GameUnit* back = myBots[0]->myAI->GetObjects().GetUnit(40);
	ASSERT_NE(back, nullptr);
	EXPECT_EQ(back->myZoneDistances, distances);
	ASSERT_NE(back->myAnalyzer, nullptr);
	EXPECT_EQ(back->myAnalyzer->myFirePower, 2.75f);

	// Floats as saved (low byte first): 0000c842 is 100.
	struct Case
	{
		const char* myId;
		const char* myText;
		std::vector<f32> myExpected;
		bool myDamagedFlag;
	};
	const Case cases[] = {
		{ "41", "0000c842", { 100.0f }, false },
		{ "42", "", {}, false },
		{ "43", "0000c84200", {}, true },
		{ "44", "zz00c842", {}, true },
	};
	PL_CAI_AI& ai = *myBots[1]->myAI;
	for (const Case& c : cases)
	{
		myLog.Clear();
		PLCO_PersistentDynamicMember record("PL_CAI_UnitState", 0);
		record.AddStringParameter("myId", c.myId);
		record.AddStringParameter("myZoneDistances", c.myText);
		ASSERT_TRUE(ai.CreateDynamicMember(record)) << c.myId;
		const PL_CAI_GameUnit* made = ai.GetObjects().GetUnit(u32(std::atoi(c.myId)));
		ASSERT_NE(made, nullptr) << c.myId;
		EXPECT_EQ(made->myZoneDistances, c.myExpected) << c.myId;
		EXPECT_EQ(myLog.Contains(std::string("zone distances of unit ") + c.myId + " are damaged"), c.myDamagedFlag) << myLog.Joined();
	}
}

TEST_F(PL_CAI_AITest, ZonesAndObjectivesComeBackMemberForMemberInRecordOrder)
{
	ASSERT_TRUE(AddBothBots()) << myLog.Joined();
	AnnounceCommandPoints(3, 2, 1);
	// Zones are numbered from 1 up: 1 to 3 the coast's, 4 to 6 the dune's.
	EXPECT_EQ(myBots[0]->myAI->GetZones()[0]->GetInstanceId(), 1u);
	EXPECT_EQ(myBots[1]->myAI->GetZones()[2]->GetInstanceId(), 6u);
	const PL_CAI_Zone& made = *myBots[0]->myAI->GetZones()[1];
	EXPECT_EQ(made.myId, 1001);
	EXPECT_EQ(made.myObjectiveName, 1001);
	EXPECT_EQ(made.myRadius, 50.0f);
	EXPECT_EQ(made.myWeight, 1.0f);
	EXPECT_EQ(made.myAPsPerSecond, 20.0f);
	EXPECT_EQ(made.myOrderImportance, 1.0f);
	EXPECT_FALSE(made.myIsObjectiveFlag);
	EXPECT_FALSE(made.myIsHiddenFlag);

	// Three objectives with every member set, and a removed zone that is
	// hidden and owned by the coast.
	PL_CAI_AI& dune = *myBots[1]->myAI;
	for (s32 k = 0; k < 3; ++k)
	{
		dune.AddObjective(40 + k, 2 + k);
		PL_CAI_Objective& objective = *dune.GetObjectives().back();
		objective.myWeight = 0.5f + f32(k);
		objective.myImportance = 2.25f;
		objective.myTarget = 700 + k;
		objective.myNrOfAreas = k + 1;
		objective.myAreas[k].myPosition.Set(10.0f * f32(k), 4.0f, 300.0f);
		objective.myAreas[k].myRadius = 12.5f;
		objective.myOrderImportance = 3.0f;
	}
	ASSERT_TRUE(myBots[1]->SetCommandPointActive(1002, false));
	ASSERT_TRUE(myBots[1]->SetCommandPointOwner(1002, 1));
	dune.GetZones()[2]->myWeight = 4.5f;
	dune.RemoveZone(1002);
	ASSERT_EQ(dune.GetDisregardedZones().size(), 1u);
	// The coast drops its second zone too: its instance ids (1, 3 left, 2
	// dropped) then interleave with the dune's after a load, and no zone of
	// one bot may take an id a zone of the other is saved under.
	myBots[0]->myAI->RemoveZone(1001);
	const auto instanceIds = [this]() {
		std::vector<std::pair<s32, u32>> ids;
		for (const std::unique_ptr<RecordingAIPlayer>& bot : myBots)
		{
			for (const auto* zones : { &bot->myAI->GetZones(), &bot->myAI->GetDisregardedZones() })
			{
				for (const std::unique_ptr<PL_CAI_Zone>& zone : *zones)
					ids.emplace_back(zone->myId, zone->GetInstanceId());
			}
		}
		return ids;
	};
	const std::vector<std::pair<s32, u32>> savedIds = instanceIds();
	ASSERT_EQ(savedIds.size(), 6u);
	Run(1.0f);
	const std::string path = SaveToFile();
	ASSERT_FALSE(path.empty()) << myLog.Joined();
	std::vector<std::string> saved;
	for (const std::string& line : PLCO_PersistentStateDump::Lines())
	{
		if (line.rfind("PL_CAI_Objective ", 0) == 0 || line.rfind("PL_CAI_Zone 6 ", 0) == 0)
			saved.push_back(line);
	}
	ASSERT_EQ(saved.size(), 3u * 8u + 11u);

	ASSERT_TRUE(LoadBots(path));
	// Every zone, victory location or dropped, is back under its own id, the
	// victory locations with their areas.
	EXPECT_EQ(instanceIds(), savedIds);
	EXPECT_FALSE(myLog.Contains("already taken")) << myLog.Joined();
	EXPECT_EQ(myBots[0]->myAI->GetZones()[1]->myPerimeterPoints.size(), 2u);
	PL_CAI_AI& restored = *myBots[1]->myAI;
	ASSERT_EQ(restored.GetObjectives().size(), 3u);
	for (s32 k = 0; k < 3; ++k)
	{
		const PL_CAI_Objective& objective = *restored.GetObjectives()[size_t(k)];
		EXPECT_EQ(objective.myObjectiveName, 40 + k);
		EXPECT_EQ(objective.myObjectiveType, 2 + k);
		EXPECT_EQ(objective.myNrOfAreas, k + 1);
		EXPECT_EQ(objective.myAreas[k].myRadius, 12.5f);
	}
	ASSERT_EQ(restored.GetDisregardedZones().size(), 1u);
	const PL_CAI_Zone& zone = *restored.GetDisregardedZones()[0];
	EXPECT_EQ(zone.GetInstanceId(), 6u);
	EXPECT_EQ(zone.myId, 1002);
	EXPECT_EQ(zone.myTeam, 1);
	EXPECT_TRUE(zone.myIsHiddenFlag);
	EXPECT_EQ(zone.myWeight, 4.5f);
	EXPECT_TRUE(zone.myPerimeterPoints.empty());
	std::vector<std::string> loaded;
	for (const std::string& line : PLCO_PersistentStateDump::Lines())
	{
		if (line.rfind("PL_CAI_Objective ", 0) == 0 || line.rfind("PL_CAI_Zone 6 ", 0) == 0)
			loaded.push_back(line);
	}
	EXPECT_EQ(PLCO_PersistentStateDump::Compare(saved, loaded), std::vector<std::string>());
	// A forced objective finds a restored objective by its name.
	myLog.Clear();
	EXPECT_FALSE(restored.AddForcedObjective(5, 41));
	EXPECT_FALSE(myLog.Contains("Mission Design Hint")) << myLog.Joined();
}

TEST_F(PL_CAI_AITest, AZoneOfTheLzListComesBackFromALoadAndGoesIntoTheNextSave)
{
	ASSERT_TRUE(AddBothBots()) << myLog.Joined();
	AnnounceCommandPoints(2, 1, 0);
	// A load makes the zone of an "lz" record the way it makes every zone.
	PLCO_PersistentDynamicMember record("PL_CAI_Zone", 40);
	record.AddStringParameter("list", "lz");
	ASSERT_TRUE(myBots[1]->myAI->CreateDynamicMember(record));
	const auto zoneLines = []() {
		std::vector<std::string> lines;
		for (const std::string& line : PLCO_PersistentStateDump::Lines())
		{
			if (line.rfind("PL_CAI_Zone 40 ", 0) == 0 || (line.rfind("PL_CAI_AI ", 0) == 0 && line.find("PL_CAI_Zone#40.") != std::string::npos))
				lines.push_back(line);
		}
		return lines;
	};
	const std::string path = SaveToFile();
	ASSERT_FALSE(path.empty()) << myLog.Joined();
	const std::vector<std::string> saved = zoneLines();
	ASSERT_TRUE(LoadBots(path));
	const std::vector<std::string> loaded = zoneLines();
	EXPECT_FALSE(loaded.empty());
	EXPECT_EQ(PLCO_PersistentStateDump::Compare(saved, loaded), std::vector<std::string>());
}

TEST_F(PL_CAI_AITest, ASavedObjectiveWithMoreAreasThanItHoldsFailsTheLoad)
{
	ASSERT_TRUE(AddBothBots()) << myLog.Joined();
	myBots[0]->myAI->AddObjective(40, 2);
	myBots[0]->myAI->GetObjectives()[0]->myNrOfAreas = 31;
	const std::string path = SaveToFile();
	ASSERT_FALSE(path.empty()) << myLog.Joined();
	myBots.clear();
	ASSERT_TRUE(StartReload(path)) << myLog.Joined();
	ASSERT_TRUE(AddBothBots(true)) << myLog.Joined();
	EXPECT_FALSE(PLCO_PersistenceManager::FinishLoad());
	EXPECT_TRUE(myLog.Contains("myNrOfAreas")) << myLog.Joined();
	EXPECT_EQ(myBots[0]->myAI->GetObjectives()[0]->myNrOfAreas, 0);
}

TEST_F(PL_CAI_AITest, ASavedZoneWhoseCapturableFlagIsNeitherZeroNorOneFailsTheLoad)
{
	ASSERT_TRUE(AddBothBots()) << myLog.Joined();
	AnnounceCommandPoints(3, 2, 1);
	const std::string path = SaveToFile();
	ASSERT_FALSE(path.empty()) << myLog.Joined();
	// The first zone's flag record (name, byte count 1) takes the byte 0x41.
	std::string bytes = TestTempFolder::Read(path);
	const std::string name = "myIsCapturable";
	const std::string record = std::string("\x0e\0\0\0", 4) + name + std::string("\x01\0\0\0", 4);
	const size_t at = bytes.find(record);
	ASSERT_NE(at, std::string::npos);
	ASSERT_LE(u8(bytes[at + record.size()]), 1);
	bytes[at + record.size()] = '\x41';
	TestTempFolder::Write(path, bytes);
	myBots.clear();
	ASSERT_TRUE(StartReload(path)) << myLog.Joined();
	ASSERT_TRUE(AddBothBots(true)) << myLog.Joined();
	EXPECT_FALSE(PLCO_PersistenceManager::FinishLoad());
	EXPECT_TRUE(myLog.Contains("member myIsCapturable holds a value out of range")) << myLog.Joined();
	for (const std::unique_ptr<RecordingAIPlayer>& bot : myBots)
	{
		for (const std::unique_ptr<PL_CAI_Zone>& zone : bot->myAI->GetZones())
		{
			u8 byte = 0;
			std::memcpy(&byte, &zone->myIsCapturable, 1);
			EXPECT_LE(byte, 1);
		}
	}
}
