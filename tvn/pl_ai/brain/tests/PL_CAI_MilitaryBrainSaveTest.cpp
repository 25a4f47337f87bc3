#include "PL_CAI_MilitaryBrain.h"

#include "PLCO_PeriodicTimers.h"
#include "PLCO_PersistentStateDump.h"
#include "PL_CAI_HarborAITest.h"
#include "PL_CAI_AI.h"
#include "PL_CAI_CommanderAI.h"
#include "PL_CAI_PostLists.h"
#include "PL_RecordingAIPlayer.h"
#include "QC_Hash.h"
#include "TVNO_SupportManager.h"

#include <gtest/gtest.h>

#include <algorithm>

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
	ASSERT_TRUE(StartReload(path)) << myLog.Joined();
	ASSERT_TRUE(AddBothBots(true)) << myLog.Joined();
	ASSERT_TRUE(PLCO_PersistenceManager::FinishLoad()) << myLog.Joined();
	// The restored brain: no first update again, the same missions.
	EXPECT_FALSE(Brain(0).myIsFirstUpdate);
	EXPECT_EQ(Brain(0).myNextMissionId, 5);
	ASSERT_EQ(Brain(0).myAssignedMissions.size(), 2u);
	EXPECT_EQ(PL_CAI_MilitaryBrain::RecordText(Brain(0).myAssignedMissions[1]), PL_CAI_MilitaryBrain::RecordText(MakeMission(4, 2, true)));
	ASSERT_EQ(Brain(0).myOpenRequests.size(), 1u);
	EXPECT_EQ(Brain(0).myOpenRequests[0].myPlatoonId, 9);
	Run(11.0f);
	EXPECT_EQ(PLCO_PersistentStateDump::Compare(uninterrupted, PLCO_PersistentStateDump::Lines()), std::vector<std::string>());
}
