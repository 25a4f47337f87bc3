/*
 * Checks the military brain inside a whole commander that is built from AI files written on the
 * spot. The fixture's Make writes a constants file and a bot file from myBrainValues, creates the
 * commander and hooks a listener to its brain, so that brain steps and manager calls land in one
 * shared list, RecordingManager::ourCalls. Tests change settings before Make, set the clock by
 * hand, run Update and compare the list with the expected sequence. Others call one brain method
 * directly, or hand it saved records, and look at the mission lists afterwards. The list and the
 * clock are static, so they have to be set anew before a measured step.
 */
#include "PL_CAI_MilitaryBrain.h"

#include "LogCapture.h"
#include "PLCO_DataFolder.h"
#include "PLCO_PersistentDynamicMember.h"
#include "PL_CAI_AIFileFixture.h"
#include "PL_CAI_Analyser.h"
#include "PL_CAI_CommanderAI.h"
#include "PL_CAI_CommanderAI_Data.h"
#include "PL_CAI_PostLists.h"
#include "PL_CAI_RecordingManagers.h"
#include "PL_CAI_Zone.h"
#include "QI_Time.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace
{
	// Indexed by PL_CAI_MilitaryBrain::Step without a range check, so the names must stand in the
	// enum's order; a step added there needs its name at the same place here.
	const char* const locStepNames[] = { "withdrawals", "first update", "set up purchase", "release deployed", "continue purchase", "troop requests",
		"clear checked ids", "missions", "tactical aid", "report", "repost", "drop", "end deployment" };

	// Writes each step the brain announces to the managers' call record, so
	// that the commander's whole step reads as one sequence.
	class RecordingStepListener : public PL_CAI_MilitaryBrain::StepListener
	{
	public:
		void OnStep(PL_CAI_MilitaryBrain::Step aStep) override { RecordingManager::ourCalls.push_back(std::string("brain ") + locStepNames[aStep]); }
	};

	class PL_CAI_MilitaryBrainTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			// Start times are measured from this value: a step at 102 is two seconds into the
			// match.
			QI_Time::ourCurrentTime = 100.0f;
			myBrainValues = { {"myLZBaseValue", "200"}, {"myEnemyLZBaseValue", "200"}, {"myNeutralLZBaseValue", "200"}, {"myVLBaseValue", "200"},
				{"myEnemyVLBaseValue", "200"}, {"myNeutralVLBaseValue", "200"} };
		}
		void TearDown() override
		{
			// The commander goes first, while the persistence types it was created with are still
			// registered.
			myCommander.reset();
			PLCO_PersistenceManager::ShutdownTypes();
		}

		// A commander (and so a brain) from an AI file with the given
		// "myBrain" values; its brain's steps go to the call record.
		bool Make()
		{
			// A fresh number per call gives each commander its own pair of files (constants1.ice
			// and bot1.ice, then constants2.ice and bot2.ice), so a test may call Make again with
			// changed values.
			const std::string number = std::to_string(++myFileCount);
			WriteAIFile("constants" + number, { { "Constants", { {"myInfluenceMapResolution", "16"}, {"myScoutMapResolution", "8"} } } });
			std::vector<AIFileSection> sections = { { "myBrain", {} } };
			for (const std::pair<const std::string, std::string>& value : myBrainValues)
				sections[0].myMembers.push_back(value);
			WriteAIFile("bot" + number, sections, MinimalTreeTypes(), "FILE ConstantsFile constants" + number + ".ice\n" + MinimalTrees());
			// Create runs before reset drops the old commander, so on a second Make the two exist
			// side by side for a moment. References taken from Brain(), Data() or List() before
			// the call are dangling after it.
			myCommander.reset(PL_CAI_CommanderAI::Create(("bot" + number + ".ice").c_str(), PL_CAI_CommanderAI_Data::Setup()));
			if (!myCommander)
				return false;
			// The listener can be attached once the brain exists, so steps announced during
			// creation are not recorded; the clear below also removes what the managers recorded
			// while being made.
			Brain().SetStepListener(&myListener);
			RecordingManager::ourCalls.clear();
			return true;
		}
		PL_CAI_MilitaryBrain& Brain() { return *myCommander->GetBrain(); }
		PL_CAI_CommanderAI_Data& Data() { return *myCommander->GetData(); }
		// Dereferences the lookup directly, so aKey must be one of the brain's own lists.
		PL_CAI_PostList& List(s32 aKey) { return *myCommander->GetMissionPosts().FindList(aKey); }

		static PL_CAI_Mission MakeMission(s32 anId, s32 aType, bool aRefreshedFlag = false)
		{
			PL_CAI_Mission mission = PL_CAI_Mission();
			mission.myMissionId = anId;
			mission.myMissionType = aType;
			mission.myIsRefreshed = aRefreshedFlag;
			return mission;
		}
		void PostWithdrawal(s32 aMissionId, s32 aPlatoonId)
		{
			MissionPost post(MissionPost::KEY_WITHDRAWN_MISSION);
			post.myWithdrawal.myMissionId = aMissionId;
			post.myWithdrawal.myPlatoonId = aPlatoonId;
			// A failed ASSERT leaves just this helper; the calling test is marked as failed but
			// runs on.
			ASSERT_TRUE(myCommander->GetMissionPosts().Post(post));
		}
		std::vector<s32> AssignedIds() const
		{
			std::vector<s32> ids;
			for (const PL_CAI_Mission& mission : myCommander->GetBrain()->myAssignedMissions)
				ids.push_back(mission.myMissionId);
			return ids;
		}
		// The brain's steps of the record, in order.
		static std::vector<std::string> BrainSteps()
		{
			std::vector<std::string> steps;
			for (const std::string& call : RecordingManager::ourCalls)
			{
				// rfind with position 0 tests the prefix alone. "brain drop" passes and is cut
				// after its six characters to "drop", while a manager's "update tank" is skipped.
				if (call.rfind("brain ", 0) == 0)
					steps.push_back(call.substr(6));
			}
			return steps;
		}

		// Members are destroyed in reverse order, so the commander, declared after the log,
		// folder, managers and listener, would go before them even without the reset in TearDown.
		LogCapture myLog;
		PLCO_DataFolder myFolder;
		RecordingManagers myManagers;
		RecordingStepListener myListener;
		std::map<std::string, std::string> myBrainValues;
		std::unique_ptr<PL_CAI_CommanderAI> myCommander;
		s32 myFileCount = 0;
	};
}

TEST_F(PL_CAI_MilitaryBrainTest, TheConstructorMakesTheSevenListsInItsOrderAndInitTakesTheBrainSettings)
{
	myBrainValues["myFitnessMaxValue"] = "1.5";
	myBrainValues["mySADPriority"] = "0.25";
	ASSERT_TRUE(Make()) << myLog.Joined();
	const PL_CAI_PostLists& lists = myCommander->GetMissionPosts();
	ASSERT_EQ(lists.GetListCount(), 7);
	// The creation order differs from the key order: key 0 sits third. Code that walks by
	// GetListAt sees this order, while FindList goes by key.
	const s32 keys[] = { 1, 2, 0, 3, 4, 5, 6 };
	for (s32 i = 0; i < 7; ++i)
		EXPECT_EQ(lists.GetListAt(i).myKey, keys[i]);
	EXPECT_FLOAT_EQ(Brain().myFitnessMaxValue, 1.5f);
	EXPECT_FLOAT_EQ(Brain().mySADPriority, 0.25f);
	// This value is not in the file, so it shows what a missing setting reads as.
	EXPECT_FLOAT_EQ(Brain().myUnitReassignmentFactor, 0.0f);
	// Without a role or a mode: the file's platoon count, 1 when missing.
	EXPECT_EQ(Data().myPlatoons.size(), 1u);
	// myBrainValues keeps its entries between Makes, so the second commander also has the two
	// settings from above.
	myBrainValues["myNumberOfActivePlatoons"] = "3";
	ASSERT_TRUE(Make()) << myLog.Joined();
	EXPECT_EQ(Data().myPlatoons.size(), 3u);
	// One analyser, the victory locations', in the commander data.
	ASSERT_EQ(Data().myAnalysers.size(), 1u);
	EXPECT_NE(dynamic_cast<PL_CAI_Analyser_VL*>(Data().myAnalysers[0].get()), nullptr);
	// Without commander data there is no brain.
	PL_CAI_PostLists posts;
	// A valid post container is passed, so the missing data is what makes Create return null.
	EXPECT_EQ(PL_CAI_MilitaryBrain::Create(nullptr, nullptr, nullptr, &posts, 0), nullptr);
}

TEST_F(PL_CAI_MilitaryBrainTest, TheCommanderStepsTheDataThenTheBrainWhoseStepsKeepTheirOrder)
{
	ASSERT_TRUE(Make()) << myLog.Joined();
	// A manager of the data's per-step list and a victory location that
	// makes the analyser post.
	Data().AddStepObject(new RecordingManager(&Data(), "tank"));
	PL_CAI_Zone zone;
	// The data keeps a plain pointer to this local, so the updates below have to run while it is
	// in scope.
	Data().myOwnVictoryLocations.push_back(&zone);
	// The mission cycle sees the analyser's need of this step.
	RecordingManager::ourCalls.clear();
	myCommander->Update();

	// "update tank" ahead of the first brain entry shows that the data steps before the brain. No
	// time has passed since the start, so there is no "drop" yet.
	const std::vector<std::string> first = { "update tank", "brain withdrawals", "brain first update", "brain set up purchase",
		"brain continue purchase", "brain clear checked ids", "brain missions", "brain tactical aid", "brain report", "brain repost" };
	EXPECT_EQ(RecordingManager::ourCalls, first);
	EXPECT_FLOAT_EQ(Brain().myStartTime, 100.0f);
	EXPECT_FALSE(Brain().myIsFirstUpdate);
	ASSERT_EQ(Brain().myNeeds.size(), 1u);
	EXPECT_EQ(Brain().myNeeds[0].myNeed.myNeedType, 4);

	// Later steps: no first-update work; reinforcements from 2 s on.
	struct Case
	{
		f32 myTime;
		std::vector<std::string> mySteps;
	};
	const std::vector<std::string> deploying = { "withdrawals", "continue purchase", "clear checked ids", "missions", "tactical aid", "report", "repost" };
	std::vector<std::string> dropping = deploying;
	dropping.push_back("drop");
	// The wait is strict: at 102.0 exactly two seconds have passed and nothing drops, at 102.0625
	// it does. 0.0625 is a sixteenth and exact in f32, so rounding cannot blur the limit.
	const Case cases[] = { { 101.0f, deploying }, { 102.0f, deploying }, { 102.0625f, dropping }, { 107.0f, dropping } };
	// One commander runs through the cases in turn, so the times must rise.
	for (const Case& c : cases)
	{
		QI_Time::ourCurrentTime = c.myTime;
		RecordingManager::ourCalls.clear();
		myCommander->Update();
		EXPECT_EQ(BrainSteps(), c.mySteps) << c.myTime;
	}
}

TEST_F(PL_CAI_MilitaryBrainTest, ReinforcementsWaitForTheLargerOfTheEnforcedDelayAndTwoSeconds)
{
	struct Case
	{
		const char* myDelay;
		f32 myLastQuietTime;
	};
	// Delays of 0 or below still wait 2 s.
	const Case cases[] = { { "0", 2.0f }, { "-5", 2.0f }, { "1.5", 2.0f }, { "6", 6.0f } };
	for (const Case& c : cases)
	{
		myBrainValues["myEnforcedBuyDelay"] = c.myDelay;
		// The clock goes back to 100 before the new commander's first update, because that update
		// takes the start time the delay counts from.
		QI_Time::ourCurrentTime = 100.0f;
		ASSERT_TRUE(Make()) << myLog.Joined();
		myCommander->Update();
		// Two steps per case, one on the limit and one just past it. For a delay of 6 that is
		// 106.0 without a drop and 106.0625 with one.
		for (f32 time : { c.myLastQuietTime, c.myLastQuietTime + 0.0625f })
		{
			QI_Time::ourCurrentTime = 100.0f + time;
			RecordingManager::ourCalls.clear();
			myCommander->Update();
			const std::vector<std::string> steps = BrainSteps();
			const bool droppedFlag = std::find(steps.begin(), steps.end(), "drop") != steps.end();
			EXPECT_EQ(droppedFlag, time > c.myLastQuietTime) << c.myDelay << " at " << time;
		}
	}
}

TEST_F(PL_CAI_MilitaryBrainTest, WithoutBuyingTheFirstUpdateEndsTheDeploymentAndTroopRequestsAreHandled)
{
	ASSERT_TRUE(Make()) << myLog.Joined();
	// Has to be set before the first update, which is where the brain decides whether it deploys.
	Data().myParameters.myAICanBuy = false;
	MissionPost request(MissionPost::KEY_TROOP_REQUEST);
	request.myTroopRequest.myPlatoonId = 3;
	ASSERT_TRUE(myCommander->GetMissionPosts().Post(request));
	myCommander->Update();
	EXPECT_FALSE(Brain().myIsDeploying);
	// "troop requests" stands where "continue purchase" would be. "end deployment" is absent: here
	// the deployment ends inside the first update without that step being announced.
	const std::vector<std::string> steps = { "withdrawals", "first update", "set up purchase", "troop requests", "clear checked ids", "missions",
		"tactical aid", "report", "repost" };
	EXPECT_EQ(BrainSteps(), steps);
	// The requests of the step are consumed.
	EXPECT_TRUE(List(MissionPost::KEY_TROOP_REQUEST).myPosts.empty());
}

TEST_F(PL_CAI_MilitaryBrainTest, AWithdrawalRemovesEveryAssignedMissionOfItsIdAndListThreeIsAlwaysEmptied)
{
	struct Case
	{
		const char* myName;
		std::vector<s32> myAssigned;
		std::vector<s32> myWithdrawn;
		std::vector<s32> myLeft;
	};
	// Removal moves the last mission into the gap and looks at the same index again. For { 5, 7,
	// 5, 8 } without 5, the 8 goes to the front, 7 stays, and the second 5 drops off the end,
	// leaving { 8, 7 }. In { 1, 2, 2 } the moved entry is itself a 2, so stepping on after the
	// move would leave it behind.
	const Case cases[] = {
		{ "unknown id", { 1, 2, 3 }, { 9 }, { 1, 2, 3 } },
		{ "the last takes the place", { 1, 2, 3, 4 }, { 2 }, { 1, 4, 3 } },
		{ "two of one id", { 5, 7, 5, 8 }, { 5 }, { 8, 7 } },
		{ "the moved entry is checked too", { 1, 2, 2 }, { 2 }, { 1 } },
		{ "two withdrawals", { 1, 2, 3 }, { 3, 1 }, { 2 } },
		{ "nothing assigned", {}, { 1 }, {} },
	};
	ASSERT_TRUE(Make()) << myLog.Joined();
	for (const Case& c : cases)
	{
		// The cases share one brain, so the assigned missions are set anew; the withdrawal list is
		// left to the brain to empty, which the last check of the loop confirms.
		Brain().myAssignedMissions.clear();
		for (s32 id : c.myAssigned)
			Brain().myAssignedMissions.push_back(MakeMission(id, 2));
		for (s32 id : c.myWithdrawn)
			PostWithdrawal(id, 40 + id);
		Brain().ProcessMissionWithdrawals();
		EXPECT_EQ(AssignedIds(), c.myLeft) << c.myName;
		EXPECT_TRUE(List(MissionPost::KEY_WITHDRAWN_MISSION).myPosts.empty()) << c.myName;
	}
}

TEST_F(PL_CAI_MilitaryBrainTest, RepostingPutsTheAssignedMissionsInListFiveAndClearsOnlyTheBackupsRefreshMarks)
{
	ASSERT_TRUE(Make()) << myLog.Joined();
	// Types 11 and others, marked and unmarked, are mixed so that clearing by type can be told
	// from clearing them all: missions 1 and 3 end unmarked, 2 and 4 keep their mark.
	Brain().myAssignedMissions = { MakeMission(1, 11, true), MakeMission(2, 2, true), MakeMission(3, 11, false), MakeMission(4, 13, true) };
	// What was posted before goes.
	MissionPost stale(MissionPost::KEY_ASSIGNED_MISSION);
	stale.myMission = MakeMission(99, 2);
	ASSERT_TRUE(myCommander->GetMissionPosts().Post(stale));
	Brain().RepostAssignedMissions();

	const std::vector<MissionPost>& posts = List(MissionPost::KEY_ASSIGNED_MISSION).myPosts;
	ASSERT_EQ(posts.size(), 4u);
	const bool refreshed[] = { false, true, false, true };
	for (size_t i = 0; i < 4; ++i)
	{
		// The mark is compared both in the post and in the brain's own mission, since the clearing
		// has to reach the two copies.
		EXPECT_EQ(posts[i].myKey, 5);
		EXPECT_EQ(posts[i].myMission.myMissionId, s32(i) + 1);
		EXPECT_EQ(posts[i].myMission.myIsRefreshed, refreshed[i]) << i;
		EXPECT_EQ(Brain().myAssignedMissions[i].myIsRefreshed, refreshed[i]) << i;
	}
}

TEST_F(PL_CAI_MilitaryBrainTest, ABrainWithoutPlatoonsStepsWithoutError)
{
	// An explicit "0" is kept as zero platoons, unlike a missing value, which gives one.
	myBrainValues["myNumberOfActivePlatoons"] = "0";
	ASSERT_TRUE(Make()) << myLog.Joined();
	ASSERT_TRUE(Data().myPlatoons.empty());
	for (s32 i = 0; i < 4; ++i)
	{
		// Steps at 100, 105, 110 and 115: the first update is covered, and the later three lie
		// past the two second wait.
		QI_Time::ourCurrentTime = 100.0f + 5.0f * f32(i);
		myCommander->Update();
	}
	EXPECT_TRUE(Brain().myAssignedMissions.empty());
	EXPECT_TRUE(Brain().myOpenRequests.empty());
	EXPECT_FALSE(myLog.Contains("PL_CAI_MilitaryBrain")) << myLog.Joined();
}

TEST_F(PL_CAI_MilitaryBrainTest, SavedRecordsThatAreNotWholeOrHoldBadFlagsOrCountsAreRefused)
{
	ASSERT_TRUE(Make()) << myLog.Joined();
	PL_CAI_Mission good = MakeMission(4, 1);
	// With target type 4 the saved field at byte 385 is a unit count, and 180 is the highest count
	// accepted; 181 is refused below.
	good.myTargetType = 4;
	good.myTargetUnitCount = 180;
	const std::string text = PL_CAI_MilitaryBrain::RecordText(good);
	// The saved fields in order: type, id, the refresh flag (at byte 8),
	// ..., the unit ids and the unit count (at byte 385).
	auto with = [&text](size_t aByte, const std::string& someDigits) { return text.substr(0, aByte * 2) + someDigits + text.substr(aByte * 2 + someDigits.size()); };
	// 180 is b4 in hexadecimal, stored low byte first. Writing the same digits back must change
	// nothing, which proves that byte 385 really is the count before the cases below alter it.
	ASSERT_EQ(with(385, "b4000000"), text);
	struct Case
	{
		const char* myName;
		std::string myRecord;
		bool myTakenFlag;
	};
	PL_CAI_Mission position = good;
	position.myTargetType = 3;
	// Read as an integer, the bits of 500.0f would be 1140457472, so the limit on the unit count
	// must depend on the target type.
	position.myTargetRadius = 500.0f;
	PL_CAI_Mission zones = good;
	zones.myKillZoneCount = 31;
	// The bad records differ from the whole one in a single respect. "zz" and "0A" keep the
	// length, so just the digit check can refuse them, and "short" and "long" are off by one whole
	// byte.
	const Case cases[] = {
		{ "whole", text, true },
		{ "a radius is no unit count", PL_CAI_MilitaryBrain::RecordText(position), true },
		{ "31 kill zones", PL_CAI_MilitaryBrain::RecordText(zones), false },
		{ "short", text.substr(2), false },
		{ "long", text + "00", false },
		{ "not hexadecimal", "zz" + text.substr(2), false },
		{ "upper case is not ours", with(0, "0A"), false },
		{ "a refresh flag of 2", with(8, "02"), false },
		{ "181 unit ids", with(385, "b5000000"), false },
		{ "a negative unit count", with(385, "ffffffff"), false },
	};
	for (const Case& c : cases)
	{
		// A mission record goes to the assigned missions and a post record to the list named by
		// myKey, so the two accepted cases leave two entries in each place.
		for (const char* type : { PL_CAI_MilitaryBrain::ourMissionMemberType, PL_CAI_MilitaryBrain::ourPostMemberType })
		{
			PLCO_PersistentDynamicMember record(type, 0);
			record.AddIntParameter("myKey", MissionPost::KEY_OFFERED_MISSION);
			record.AddStringParameter("myRecord", c.myRecord.c_str());
			EXPECT_EQ(Brain().CreateDynamicMember(record), c.myTakenFlag) << c.myName << " " << type;
		}
	}
	// The taken ones read back as saved.
	ASSERT_EQ(Brain().myAssignedMissions.size(), 2u);
	EXPECT_EQ(PL_CAI_MilitaryBrain::RecordText(Brain().myAssignedMissions[0]), text);
	ASSERT_EQ(List(MissionPost::KEY_OFFERED_MISSION).myPosts.size(), 2u);
	EXPECT_EQ(List(MissionPost::KEY_OFFERED_MISSION).myPosts[0].myMission.myTargetUnitCount, 180);
	// A post for a list the brain does not have, and an unknown type.
	PLCO_PersistentDynamicMember record(PL_CAI_MilitaryBrain::ourPostMemberType, 0);
	// The brain's keys run from 0 to 6, so 7 is the first without a list. The record itself is a
	// good one, which leaves the key as the reason for the refusal.
	record.AddIntParameter("myKey", 7);
	record.AddStringParameter("myRecord", text.c_str());
	EXPECT_FALSE(Brain().CreateDynamicMember(record));
	EXPECT_FALSE(Brain().CreateDynamicMember(PLCO_PersistentDynamicMember("PL_CAI_Something", 0)));
}
