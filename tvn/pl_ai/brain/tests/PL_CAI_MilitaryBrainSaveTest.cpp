#include "PL_CAI_MilitaryBrain.h"

#include "PLCO_PeriodicTimers.h"
#include "PLCO_PersistentStateDump.h"
#include "PL_CAI_HarborAITest.h"
#include "PL_CAI_AI.h"
#include "PL_CAI_CommanderAI.h"
#include "PL_CAI_Platoon.h"
#include "PL_CAI_PostLists.h"
#include "PLCO_PersistentDynamicMember.h"
#include "PL_RecordingAIPlayer.h"
#include "QC_Hash.h"
#include "TVNO_SupportManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace
{
	// Two bots on the harbor (the coast's armour bot in slot 0, the dune's
	// in slot 3) beside the two line players, stepped frame by frame.
	class PL_CAI_MilitaryBrainSaveTest : public PL_CAI_HarborAITest
	{
	protected:
		void Run(f32 aSeconds)
		{
			const f32 end = QI_Time::ourCurrentTime + aSeconds;
			while (QI_Time::ourCurrentTime < end)
				Frame();
		}
		PL_CAI_MilitaryBrain& Brain(size_t aBot) { return *myBots[aBot]->myAI->GetCommander()->GetBrain(); }
	};

	PL_CAI_Mission MakeMission(s32 anId, s32 aType, bool aRefreshedFlag)
	{
		PL_CAI_Mission mission = PL_CAI_Mission();
		mission.myMissionId = anId;
		mission.myMissionType = aType;
		mission.myIsRefreshed = aRefreshedFlag;
		mission.myTargetType = 4;
		mission.myTargetUnitCount = 2;
		mission.myTargetUnitIds[0] = 17;
		mission.myTargetUnitIds[1] = 23;
		mission.myOrderWeight = 0.75f;
		mission.myKillZoneCount = 1;
		mission.myKillZoneCentres[0][0] = 300.0f;
		mission.mySpreadOut = true;
		return mission;
	}
}

TEST_F(PL_CAI_MilitaryBrainSaveTest, ALoadedBrainGoesOnAsTheOneThatNeverStopped)
{
	ASSERT_TRUE(AddBothBots()) << myLog.Joined();
	Run(7.0f);
	// What the brain keeps between steps: its mission counter and phase,
	// the assigned missions (a refreshed backup among them), an open troop
	// request and the posts its lists hold.
	PL_CAI_MilitaryBrain& brain = Brain(0);
	ASSERT_FALSE(brain.myIsFirstUpdate);
	brain.myNextMissionId = 5;
	brain.myAssignedMissions = { MakeMission(3, 11, true), MakeMission(4, 2, true) };
	TroopRequestRecord request = TroopRequestRecord();
	request.myPlatoonId = 9;
	request.myAnalysis.myMissionId = 4;
	request.myAnalysis.myTroopRequest.myWantedUnitCount = 3;
	request.myAnalysis.myTroopRequest.myHasPosition = true;
	brain.myOpenRequests = { request };
	MissionPost analysis(MissionPost::KEY_PLATOON_ANALYSIS);
	analysis.myTroopRequest = request;
	ASSERT_TRUE(brain.GetPostLists()->Post(analysis));
	// The player id and team a mission released before the next cycle
	// finds its status post by (slot 0, team 1).
	ASSERT_EQ(brain.myPlayerId, 0);
	ASSERT_EQ(brain.myTeam, 1);
	const std::string path = SaveToFile();
	ASSERT_FALSE(path.empty()) << myLog.Joined();

	Run(11.0f);
	const std::vector<std::string> uninterrupted = PLCO_PersistentStateDump::Lines();
	const f32 end = QI_Time::ourCurrentTime;
	const auto hasLine = [&uninterrupted](const std::string& aText) {
		return std::any_of(uninterrupted.begin(), uninterrupted.end(), [&aText](const std::string& aLine) { return aLine.find(aText) != std::string::npos; });
	};
	EXPECT_TRUE(hasLine("PL_CAI_MilitaryBrain_Mission")) << "the dump shows the assigned missions";
	EXPECT_TRUE(hasLine("PL_CAI_MissionPost"));

	myBots.clear();
	QI_Time::ourCurrentTime = end - 11.0f;
	ASSERT_TRUE(LoadBots(path));
	// The restored brain: no first update again, the same missions.
	EXPECT_FALSE(Brain(0).myIsFirstUpdate);
	EXPECT_EQ(Brain(0).myNextMissionId, 5);
	ASSERT_EQ(Brain(0).myAssignedMissions.size(), 2u);
	EXPECT_EQ(PL_CAI_MilitaryBrain::RecordText(Brain(0).myAssignedMissions[1]), PL_CAI_MilitaryBrain::RecordText(MakeMission(4, 2, true)));
	ASSERT_EQ(Brain(0).myOpenRequests.size(), 1u);
	EXPECT_EQ(Brain(0).myOpenRequests[0].myPlatoonId, 9);
	EXPECT_EQ(Brain(0).myPlayerId, 0);
	EXPECT_EQ(Brain(0).myTeam, 1);
	Run(11.0f);
	EXPECT_EQ(PLCO_PersistentStateDump::Compare(uninterrupted, PLCO_PersistentStateDump::Lines()), std::vector<std::string>());
}

// The platoons come back with their ids (the shared posts and the open
// requests name them) and the missions they were on; a position report of
// the shared list 7 goes into its saved text and back whole; a loaded
// platoon id above 32767 or a mission id below -1 is refused.
TEST_F(PL_CAI_MilitaryBrainSaveTest, PlatoonsKeepTheirIdsAndMissionsAndReportsKeepTheirText)
{
	ASSERT_TRUE(AddBothBots()) << myLog.Joined();
	Run(1.0f);
	std::vector<std::unique_ptr<PL_CAI_Platoon>>& platoons = myBots[0]->myAI->GetCommander()->GetData()->myPlatoons;
	ASSERT_GE(platoons.size(), 2u);
	platoons[0]->myId = 77;
	platoons[0]->myMission = MakeMission(4, 2, false);
	platoons[0]->myMissionId = 4;
	platoons[1]->myId = 78;
	// Its last mission released: the mission is kept, the platoon has none.
	platoons[1]->myMission = MakeMission(6, 2, false);
	const std::string path = SaveToFile();
	ASSERT_FALSE(path.empty()) << myLog.Joined();

	ASSERT_TRUE(LoadBots(path));
	std::vector<std::unique_ptr<PL_CAI_Platoon>>& loaded = myBots[0]->myAI->GetCommander()->GetData()->myPlatoons;
	ASSERT_GE(loaded.size(), 2u);
	EXPECT_EQ(loaded[0]->GetId(), 77);
	EXPECT_EQ(loaded[0]->GetMissionId(), 4);
	EXPECT_EQ(PL_CAI_MilitaryBrain::RecordText(loaded[0]->myMission), PL_CAI_MilitaryBrain::RecordText(MakeMission(4, 2, false)));
	EXPECT_EQ(loaded[1]->GetId(), 78);
	EXPECT_EQ(loaded[1]->GetMissionId(), PL_CAI_Platoon::NO_MISSION);
	EXPECT_EQ(PL_CAI_MilitaryBrain::RecordText(loaded[1]->myMission), PL_CAI_MilitaryBrain::RecordText(MakeMission(6, 2, false)));

	MissionPost report(MissionPost::KEY_POSITION_REPORT);
	report.myReport = PL_CAI_PositionReport{ 3, 77, 1, PL_CAI_PositionReport::KIND_AIR_SUPPORT, 1004, 0, 12, { 120.0f, 2.0f, 90.0f } };
	const std::string text = PL_CAI_MilitaryBrain::SharedPostText(report);
	MissionPost back(MissionPost::KEY_POSITION_REPORT);
	ASSERT_TRUE(PL_CAI_MilitaryBrain::TakeSharedPost(text.c_str(), back));
	EXPECT_EQ(std::memcmp(&back.myReport, &report.myReport, sizeof(PL_CAI_PositionReport)), 0);
	EXPECT_FALSE(PL_CAI_MilitaryBrain::TakeSharedPost(text.substr(2).c_str(), back));

	struct Case
	{
		s32 myId;
		s32 myMissionId;
		bool myTakenFlag;
	};
	const Case cases[] = { { 40000, 4, false }, { -1, 4, false }, { 7, -2, false }, { 7, -1, true }, { 32767, 9, true } };
	for (const Case& c : cases)
	{
		PLCO_PersistentDynamicMember record(PL_CAI_MilitaryBrain::ourPlatoonMemberType, 0);
		record.AddIntParameter("myId", c.myId);
		record.AddIntParameter("myMissionId", c.myMissionId);
		record.AddStringParameter("myRecord", PL_CAI_MilitaryBrain::RecordText(MakeMission(4, 2, false)).c_str());
		EXPECT_EQ(Brain(1).CreateDynamicMember(record), c.myTakenFlag) << c.myId << " " << c.myMissionId;
	}
}
