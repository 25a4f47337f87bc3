#include "PL_CAI_MilitaryBrain.h"

#include "LogCapture.h"
#include "PLCO_DataFolder.h"
#include "PL_CAI_AIFileFixture.h"
#include "PL_CAI_CommanderAI.h"
#include "PL_CAI_CommanderAI_Data.h"
#include "PL_CAI_GameUnit.h"
#include "PL_CAI_Platoon.h"
#include "PL_CAI_PostLists.h"
#include "PL_CAI_Zone.h"
#include "QI_Time.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
	constexpr s32 locPlayer = 3;
	constexpr s32 locTeammate = 5;
	constexpr s32 locEnemyPlayer = 7;

	// A bot of player 3 in team 1 with three platoons, its own copy of the
	// shared lists, and a map of four victory locations: neutral 100 at
	// (100, 100) with a point held by team 2, enemy 101 at (500, 500), own
	// 102 at (900, 100) and neutral 104 at (300, 300) without points, which
	// a teammate's platoon is capturing.
	class PL_CAI_MilitaryBrainMissionsTest : public ::testing::Test
	{
	protected:
		void SetUp() override { QI_Time::ourCurrentTime = 100.0f; }
		void TearDown() override
		{
			myCommander.reset();
			myUnits.clear();
			myZones.clear();
			PLCO_PersistenceManager::ShutdownTypes();
		}

		bool Make(bool aSinglePlayerFlag = false)
		{
			WriteAIFile("constants", { { "Constants", { {"myInfluenceMapResolution", "16"}, {"myScoutMapResolution", "8"} } } });
			std::vector<AIFileSection> sections = { { "myBrain", { {"myNumberOfActivePlatoons", "3"}, {"myVLBaseValue", "200"},
				{"myEnemyVLBaseValue", "200"}, {"myNeutralVLBaseValue", "200"}, {"myLZBaseValue", "200"}, {"myEnemyLZBaseValue", "200"},
				{"myNeutralLZBaseValue", "200"} } } };
			WriteAIFile("bot", sections, MinimalTreeTypes(), "FILE ConstantsFile constants.ice\n" + MinimalTrees());
			PL_CAI_CommanderAI_Data::Setup setup;
			setup.mySinglePlayerFlag = aSinglePlayerFlag;
			myCommander.reset(PL_CAI_CommanderAI::Create("bot.ice", setup));
			if (!myCommander)
				return false;
			PL_CAI_MilitaryBrain& brain = Brain();
			brain.myPlayerId = locPlayer;
			brain.myTeam = 1;
			brain.mySharedPosts = &myShared;
			brain.myIsDeploying = false;
			Data().SetAIRoleType(0);
			for (const std::unique_ptr<PL_CAI_Platoon>& platoon : Data().myPlatoons)
				platoon->myFitnessMaxValue = 1.0f;
			return Data().myPlatoons.size() == 3;
		}
		PL_CAI_MilitaryBrain& Brain() { return *myCommander->GetBrain(); }
		PL_CAI_CommanderAI_Data& Data() { return *myCommander->GetData(); }

		PL_CAI_Zone* AddZone(std::vector<PL_CAI_Zone*>& aList, s32 anId, f32 anX, f32 aZ, const std::vector<s32>& somePointOwners)
		{
			myZones.push_back(std::make_unique<PL_CAI_Zone>());
			PL_CAI_Zone* zone = myZones.back().get();
			zone->myId = anId;
			zone->myPosition = QC_Vector3f(anX, 0.0f, aZ);
			zone->myWeight = 1.0f;
			zone->myOrderImportance = 2.0f;
			for (size_t i = 0; i < somePointOwners.size(); ++i)
			{
				PL_CAI_PerimeterPoint point;
				point.myPosition = QC_Vector3f(anX + 20.0f * f32(i), 0.0f, aZ + 20.0f);
				point.myOwnerTeam = somePointOwners[i];
				point.myParent = zone;
				zone->myPerimeterPoints.push_back(point);
			}
			aList.push_back(zone);
			Data().myVictoryLocationIds.push_back(anId);
			return zone;
		}
		void AddMap()
		{
			AddZone(Data().myNeutralVictoryLocations, 100, 100.0f, 100.0f, { 0, 2 });
			AddZone(Data().myNeutralVictoryLocations, 104, 300.0f, 300.0f, {});
			AddZone(Data().myEnemyVictoryLocations, 101, 500.0f, 500.0f, { 2 });
			AddZone(Data().myOwnVictoryLocations, 102, 900.0f, 100.0f, { 1, 1 });
		}
		// A status post of another bot: an area mission on a victory
		// location asking for every kind of help.
		void PostTeammateStatus(s32 aPlayer, s32 aTeam, s32 aTarget)
		{
			MissionPost post(MissionPost::KEY_STATUS);
			PL_CAI_StatusPost& status = post.myStatus;
			status.myPlayerId = aPlayer;
			status.myPlatoonId = 40;
			status.myMissionId = 7;
			status.myTeam = aTeam;
			status.myMissionType = 2;
			status.myIsAreaMission = true;
			status.myTargetType = 0;
			status.myTargetId = aTarget;
			status.myBackupWanted = true;
			status.myAirSupportWanted = true;
			status.myFireSupportWanted = true;
			status.myHealingWanted = true;
			status.myFireSupportPosition[0] = 400.0f;
			status.myFireSupportPosition[1] = 420.0f;
			status.myRequestTime = 90.0f;
			status.myAreaMarker = -1;
			status.myMarkers[0] = -1;
			status.myMarkers[1] = -1;
			ASSERT_TRUE(myShared.GetOrCreateList(MissionPost::KEY_STATUS).myPosts.size() < 100);
			myShared.GetOrCreateList(MissionPost::KEY_STATUS).myPosts.push_back(post);
		}
		void PostClaim(s32 aPlayer, s32 aTarget, f32 anArrival)
		{
			MissionPost post(MissionPost::KEY_CLAIM);
			post.myClaim = PL_CAI_Claim{ 2, aTarget, aPlayer, 41, 1, anArrival };
			myShared.GetOrCreateList(MissionPost::KEY_CLAIM).myPosts.push_back(post);
		}
		using OrderPointer = std::unique_ptr<PL_CAI_StrategicMap_Order>;
		static OrderPointer Order(s32 aType, s32 anId, f32 anX, f32 aZ)
		{
			OrderPointer order = std::make_unique<PL_CAI_StrategicMap_Order>();
			order->myOrderType = aType;
			order->myOrderId = anId;
			order->myPosition[0] = anX;
			order->myPosition[1] = aZ;
			return order;
		}
		// The commander data's orders become these, in this order.
		template <typename... Orders>
		void SetOrders(Orders&&... someOrders)
		{
			Data().myStrategicMapOrders.clear();
			(Data().myStrategicMapOrders.push_back(std::move(someOrders)), ...);
		}
		std::vector<s32> CandidateTypes() const
		{
			std::vector<s32> types;
			for (const MissionPost& post : myCommander->GetBrain()->myGeneratedMissions)
				types.push_back(post.myMission.myMissionType);
			return types;
		}
		std::vector<s32> OfferedIds() const
		{
			std::vector<s32> ids;
			for (const MissionPost& post : myCommander->GetBrain()->myMissions)
				ids.push_back(post.myMission.myMissionId);
			return ids;
		}
		std::vector<s32> PlatoonMissionIds() const
		{
			std::vector<s32> ids;
			for (const std::unique_ptr<PL_CAI_Platoon>& platoon : myCommander->GetData()->myPlatoons)
				ids.push_back(platoon->GetMissionId());
			return ids;
		}
		// Lists 8 and 9 as text, one post a line; this bot's platoons by
		// their index.
		std::string DumpSharedLists()
		{
			std::ostringstream text;
			char line[512];
			for (const MissionPost& post : myShared.GetOrCreateList(MissionPost::KEY_STATUS).myPosts)
			{
				const PL_CAI_StatusPost& s = post.myStatus;
				std::string platoon = std::to_string(s.myPlatoonId);
				for (size_t i = 0; i < Data().myPlatoons.size(); ++i)
				{
					if (s.myPlayerId == locPlayer && Data().myPlatoons[i]->GetId() == s.myPlatoonId)
						platoon = "#" + std::to_string(i);
				}
				std::snprintf(line, sizeof(line),
					"8 player %d platoon %s mission %d team %d type %d area %d target type %d target %d y %g wanted %d%d%d%d%d%d units %d markers %d %d %d "
					"fire %g %g time %g\n",
					s.myPlayerId, platoon.c_str(), s.myMissionId, s.myTeam, s.myMissionType, s.myIsAreaMission ? 1 : 0, s.myTargetType, s.myTargetId,
					f64(s.myTargetY), s.myBackupWanted, s.myAirSupportWanted, s.mySpareFlag0, s.myFireSupportWanted, s.myHealingWanted, s.myTacticalAidWanted,
					s.myUnitCount, s.myAreaMarker, s.myMarkers[0], s.myMarkers[1], f64(s.myFireSupportPosition[0]), f64(s.myFireSupportPosition[1]),
					f64(s.myRequestTime));
				text << line;
			}
			for (const MissionPost& post : myShared.GetOrCreateList(MissionPost::KEY_CLAIM).myPosts)
			{
				const PL_CAI_Claim& c = post.myClaim;
				std::snprintf(line, sizeof(line), "9 type %d target %d player %d platoon %d team %d arrival %g\n", c.myMissionType, c.myTargetId, c.myPlayerId,
					c.myPlatoonId, c.myTeam, f64(c.myArrivalTime));
				text << line;
			}
			return text.str();
		}
		static std::string Golden(const char* aName)
		{
			std::ifstream file(std::string(TVN_AI_BRAIN_GOLDEN_DIR) + "/" + aName);
			std::ostringstream text;
			text << file.rdbuf();
			return text.str();
		}

		// A squad of the platoon: its commanded unit at (x, z).
		PL_CAI_GameUnit* AddSquad(PL_CAI_Platoon& aPlatoon, u16 anId, f32 anX, f32 aZ)
		{
			PL_CAI_BaseUnit::Identity identity;
			identity.myId = anId;
			identity.mySquadId = anId;
			identity.myHealth = 100;
			identity.myPosition = QC_Vector3f(anX, 2.0f, aZ);
			myUnits.push_back(std::make_unique<PL_CAI_GameUnit>(0u, identity));
			aPlatoon.myUnitsToCommand.push_back(myUnits.back().get());
			return myUnits.back().get();
		}
		// This bot's status post of a platoon on its mission, asking for air
		// support.
		void PostOwnStatus(const PL_CAI_Platoon& aPlatoon)
		{
			MissionPost post(MissionPost::KEY_STATUS);
			post.myStatus.myPlayerId = locPlayer;
			post.myStatus.myPlatoonId = aPlatoon.GetId();
			post.myStatus.myMissionId = aPlatoon.GetMissionId();
			post.myStatus.myTeam = 1;
			post.myStatus.myMissionType = aPlatoon.myMission.myMissionType;
			post.myStatus.myIsAreaMission = true;
			post.myStatus.myTargetType = aPlatoon.myMission.myTargetType;
			post.myStatus.myTargetId = aPlatoon.myMission.myTargetId;
			post.myStatus.myAirSupportWanted = true;
			myShared.GetOrCreateList(MissionPost::KEY_STATUS).myPosts.push_back(post);
		}
		// List 7 as text, one report a line.
		std::string DumpReports()
		{
			std::ostringstream text;
			for (const MissionPost& post : myShared.GetOrCreateList(MissionPost::KEY_POSITION_REPORT).myPosts)
			{
				const PL_CAI_PositionReport& r = post.myReport;
				text << "7 player " << r.myPlayerId << " platoon " << r.myPlatoonId << " team " << r.myTeam << " kind " << r.myReportKind << " target "
					 << r.myTargetId << " unit " << r.myReportedUnitId << " at " << r.myPosition[0] << " " << r.myPosition[1] << " " << r.myPosition[2] << "\n";
			}
			return text.str();
		}

		LogCapture myLog;
		PLCO_DataFolder myFolder;
		std::unique_ptr<PL_CAI_CommanderAI> myCommander;
		std::vector<std::unique_ptr<PL_CAI_Zone>> myZones;
		std::vector<std::unique_ptr<PL_CAI_GameUnit>> myUnits;
		PL_CAI_PostLists myShared;
	};

	using Switch = PL_CAI_CommanderAI_Data::MissionSwitch;
}

// Two cycles over one state: every generator the state calls for fires in
// the fixed order, the missions on which platoons are keep their ids, the
// greedy assignment breaks ties by the earlier platoon, and a teammate's
// claim (arrival 100) blocks a platoon arriving at 101 but not the one
// already on the location arriving at 104.
TEST_F(PL_CAI_MilitaryBrainMissionsTest, TwoCyclesGenerateKeepIdsAssignAndShareTheirPosts)
{
	ASSERT_TRUE(Make()) << myLog.Joined();
	AddMap();
	for (Switch on : { Switch::GENERATE_REQUEST, Switch::GENERATE_CAPTURE, Switch::GENERATE_BREAK, Switch::GENERATE_DEFEND, Switch::GENERATE_BACKUP,
			 Switch::GENERATE_FIRE_SUPPORT, Switch::GENERATE_ANTI_AIR, Switch::GENERATE_HEALING, Switch::GENERATE_AIR_ESCORT, Switch::GENERATE_HOLD_AREA,
			 Switch::GENERATE_ENEMY_GROUP, Switch::GENERATE_ENEMY_GROUP_BACKUP })
		Data().myMissionSwitches[on] = true;
	PostTeammateStatus(locTeammate, 1, 104);
	// The other team's wishes are not this team's.
	PostTeammateStatus(locEnemyPlayer, 2, 100);
	// This bot's claims end with its next cycle.
	PostClaim(locPlayer, 101, 50.0f);
	OrderPointer hold = Order(2, 20, 300.0f, 330.0f);
	hold->mySpOrderType = PL_CAI_StrategicMap_Order::SP_HOLD_COMMAND_POINT;
	hold->myHoldAreaRadius = 60.0f;
	OrderPointer escort = Order(10, 23, 880.0f, 120.0f);
	escort->myWantedRoleHelp = 1;
	SetOrders(std::move(hold), Order(7, 21, 600.0f, 600.0f), Order(8, 22, 480.0f, 480.0f), std::move(escort));
	MissionPost need(MissionPost::KEY_NEED);
	need.myNeed = PL_CAI_Need{ PL_CAI_Need::TYPE_VICTORY_LOCATIONS, 1.0f, 0.75f };
	ASSERT_TRUE(myCommander->GetMissionPosts().Post(need));

	// Capture 10, break 8, defend 6, anything else 1, the same for every
	// platoon; arrivals 104, 101 and 110 by platoon. The second cycle makes
	// platoon 1 want the capture most.
	s32 cycle = 1;
	Brain().myMissionAnalyser = [&](const PL_CAI_Platoon& aPlatoon, const PL_CAI_Mission& aMission) {
		MissionAnalysis analysis = MissionAnalysis();
		s32 index = 0;
		while (Data().myPlatoons[size_t(index)].get() != &aPlatoon)
			++index;
		const s32 type = aMission.myMissionType;
		analysis.myMissionValue = type == 2 ? 10.0f : type == 3 ? 8.0f : type == 4 ? 6.0f : 1.0f;
		if (cycle == 2 && index == 1 && type == 2)
			analysis.myMissionValue = 20.0f;
		analysis.myCurrentSucessProbability = 1.0f;
		const f32 arrivals[] = { 104.0f, 101.0f, 110.0f };
		analysis.myArrivalTime = arrivals[index];
		return analysis;
	};

	Brain().UpdateMissions();
	// Capture 100, break 101, defend 102 (104 is the teammate's); a hold
	// at the order away from any location; backup on the teammate's call;
	// fire support on its request, on the enemy-held point of 100 and on
	// the artillery order; anti-air and escort on its call and on each
	// order's location; healing on its call.
	const std::vector<s32> types = { 2, 3, 4, 13, 11, 9, 9, 9, 10, 10, 8, 7, 7 };
	EXPECT_EQ(CandidateTypes(), types);
	EXPECT_EQ(OfferedIds(), (std::vector<s32>{ 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 }));
	EXPECT_EQ(Brain().myNextMissionId, 13);
	EXPECT_FLOAT_EQ(Brain().myGeneratedMissions[0].myMission.myDesperationFactor, 0.75f);
	EXPECT_EQ(Brain().myGeneratedMissions[7].myMission.myOrderId, 21);
	// Ties go to the earlier platoon: capture, break and defend in turn.
	EXPECT_EQ(PlatoonMissionIds(), (std::vector<s32>{ 0, 1, 2 }));
	EXPECT_EQ(Brain().myAssignedMissions.size(), 3u);
	EXPECT_EQ(Brain().myOpenRequests.size(), 3u);
	EXPECT_FLOAT_EQ(Brain().myAssignedMissions[0].myEstimatedArrivalTime, 104.0f);
	EXPECT_EQ(DumpSharedLists(), Golden("missions_cycle1.txt"));

	// A teammate claims 100, arriving at 100.
	cycle = 2;
	PostClaim(locTeammate, 100, 100.0f);
	QI_Time::ourCurrentTime = 102.0f;
	Brain().myAssignedMissions[0].myOrderPriority = 9.0f;
	Brain().UpdateMissions();
	EXPECT_EQ(CandidateTypes(), types);
	EXPECT_EQ(OfferedIds(), (std::vector<s32>{ 0, 1, 2, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22 }));
	EXPECT_EQ(Brain().myNextMissionId, 23);
	// The re-generated missions kept their ids and the executing ones took
	// the new factors but not the new priority.
	EXPECT_FLOAT_EQ(Brain().myAssignedMissions[0].myOrderPriority, 9.0f);
	EXPECT_EQ(PlatoonMissionIds(), (std::vector<s32>{ 0, 1, 2 }));
	EXPECT_EQ(Brain().myAssignedMissions.size(), 3u);
	EXPECT_EQ(DumpSharedLists(), Golden("missions_cycle2.txt"));
}

TEST_F(PL_CAI_MilitaryBrainMissionsTest, AClaimHoldsAgainstLaterArrivalsWithABonusForAPlatoonAlreadyOnIt)
{
	ASSERT_TRUE(Make()) << myLog.Joined();
	const PL_CAI_Platoon& platoon = *Data().myPlatoons[0];
	const PL_CAI_Claim teammate{ 2, 100, locTeammate, 41, 1, 100.0f };
	const PL_CAI_Claim otherTeam{ 2, 100, locEnemyPlayer, 41, 2, 10.0f };
	const PL_CAI_Claim own{ 2, 100, locPlayer, platoon.GetId(), 1, 10.0f };
	struct Case
	{
		std::vector<PL_CAI_Claim> myClaims;
		f32 myArrival;
		bool myAlreadyOnItFlag;
		bool myFreeFlag;
	};
	const Case cases[] = {
		{ {}, 500.0f, false, true },
		{ { teammate }, 99.0f, false, true },
		{ { teammate }, 101.0f, false, false },
		{ { teammate }, 104.0f, true, true },
		{ { teammate }, 105.0f, true, false },
		{ { otherTeam }, 500.0f, false, true },
		// The first claim of the team on the location decides.
		{ { own, teammate }, 500.0f, false, true },
		{ { teammate, own }, 500.0f, false, false },
	};
	for (size_t i = 0; i < std::size(cases); ++i)
		EXPECT_EQ(Brain().IsClaimFree(cases[i].myClaims, cases[i].myArrival, cases[i].myAlreadyOnItFlag, 100, platoon), cases[i].myFreeFlag) << "case " << i;
}

// A candidate takes the id of the first assigned mission it equals by the
// rule of its type.
TEST_F(PL_CAI_MilitaryBrainMissionsTest, ACandidateEqualToAnAssignedMissionTakesItsId)
{
	ASSERT_TRUE(Make()) << myLog.Joined();
	const auto mission = [](s32 aType, s32 aTargetType) {
		PL_CAI_Mission m = PL_CAI_Mission();
		m.myMissionType = aType;
		m.myTargetType = aTargetType;
		return m;
	};
	struct Case
	{
		const char* myName;
		PL_CAI_Mission myEntry;
		PL_CAI_Mission myCandidate;
		bool myMatchFlag;
	};
	std::vector<Case> cases;
	PL_CAI_Mission a = mission(2, 0);
	a.myTargetId = 100;
	PL_CAI_Mission b = a;
	cases.push_back({ "capture, same location", a, b, true });
	b.myTargetId = 101;
	cases.push_back({ "capture, other location", a, b, false });
	PL_CAI_Mission c = mission(3, 0);
	c.myTargetId = 100;
	cases.push_back({ "break is not capture", a, c, false });
	PL_CAI_Mission f = mission(9, 3);
	f.myTargetPosition[0] = 100.0f;
	PL_CAI_Mission g = f;
	g.myTargetPosition[0] = 119.0f;
	cases.push_back({ "fire support 19 away", f, g, true });
	g.myTargetPosition[0] = 120.0f;
	cases.push_back({ "fire support 20 away", f, g, false });
	PL_CAI_Mission u = mission(1, 4);
	u.myTargetUnitCount = 2;
	u.myTargetUnitIds[0] = 5;
	u.myTargetUnitIds[1] = 6;
	PL_CAI_Mission v = u;
	cases.push_back({ "attack, same units", u, v, true });
	v.myTargetUnitIds[1] = 7;
	cases.push_back({ "attack, other units", u, v, false });
	PL_CAI_Mission r = mission(11, 0);
	r.myTargetId = 100;
	cases.push_back({ "backup on a location", r, r, true });
	PL_CAI_Mission refreshed = r;
	refreshed.myIsRefreshed = true;
	cases.push_back({ "backup already matched in this cycle", refreshed, r, false });
	PL_CAI_Mission z = mission(14, 7);
	z.myKillZoneCount = 1;
	z.myKillZoneRadii[0] = 30.0f;
	PL_CAI_Mission y = z;
	cases.push_back({ "hold zone, same zones", z, y, true });
	y.myKillZoneRadii[0] = 31.0f;
	cases.push_back({ "hold zone, other radius", z, y, false });
	for (const Case& testCase : cases)
	{
		Brain().myAssignedMissions.clear();
		PL_CAI_Mission entry = testCase.myEntry;
		entry.myMissionId = 42;
		Brain().myAssignedMissions.push_back(entry);
		PL_CAI_Mission candidate = testCase.myCandidate;
		candidate.myMissionId = 7;
		candidate.myOrderWeight = 3.0f;
		EXPECT_EQ(Brain().MatchActiveMission(candidate), testCase.myMatchFlag) << testCase.myName;
		EXPECT_EQ(candidate.myMissionId, testCase.myMatchFlag ? 42 : 7) << testCase.myName;
		EXPECT_FLOAT_EQ(Brain().myAssignedMissions[0].myOrderWeight, testCase.myMatchFlag ? 3.0f : 0.0f) << testCase.myName;
	}
	// A matched backup on a location is marked so that a second candidate
	// on it stays a mission of its own.
	EXPECT_TRUE(Brain().myAssignedMissions.size() == 1);
	Brain().myAssignedMissions[0] = r;
	PL_CAI_Mission candidate = r;
	EXPECT_TRUE(Brain().MatchActiveMission(candidate));
	EXPECT_TRUE(Brain().myAssignedMissions[0].myIsRefreshed);
	EXPECT_FALSE(Brain().MatchActiveMission(candidate));
}

// Backup fills the list up to the wanted count: with one own location and
// nothing else, stage 4 backs it up (requester 1000, 1000, now + 10) and
// stage 5 adds a second backup on it.
TEST_F(PL_CAI_MilitaryBrainMissionsTest, BackupFillsTheListUpToTheWantedCount)
{
	ASSERT_TRUE(Make()) << myLog.Joined();
	AddZone(Data().myOwnVictoryLocations, 102, 900.0f, 100.0f, { 1 });
	std::vector<MissionPost> candidates;
	Brain().GenerateBackupMissions(candidates, 1.0f, 2);
	ASSERT_EQ(candidates.size(), 2u);
	EXPECT_EQ(candidates[0].myMission.myMissionType, 11);
	EXPECT_EQ(candidates[0].myMission.myTargetId, 102);
	EXPECT_EQ(candidates[0].myMission.myRequestingPlayerId, 1000);
	EXPECT_FLOAT_EQ(candidates[0].myMission.myRequestTime, 110.0f);
	EXPECT_EQ(candidates[1].myMission.myTargetId, 102);
	EXPECT_FLOAT_EQ(candidates[1].myMission.myRequestTime, 110.0f);
	// A request answered by one teammate weighs a third; responders are
	// other bots' non-area missions of the asked type on the location.
	AddZone(Data().myNeutralVictoryLocations, 104, 300.0f, 300.0f, { 0 });
	PostTeammateStatus(locTeammate, 1, 104);
	candidates.clear();
	Brain().GenerateBackupMissions(candidates, 1.0f, 0);
	ASSERT_EQ(candidates.size(), 1u);
	const f32 unanswered = candidates[0].myMission.myOrderWeight;
	MissionPost responder = myShared.GetOrCreateList(MissionPost::KEY_STATUS).myPosts[0];
	responder.myStatus.myPlayerId = 9;
	responder.myStatus.myMissionType = 11;
	responder.myStatus.myIsAreaMission = false;
	myShared.GetOrCreateList(MissionPost::KEY_STATUS).myPosts.push_back(responder);
	candidates.clear();
	Brain().GenerateBackupMissions(candidates, 1.0f, 0);
	ASSERT_EQ(candidates.size(), 1u);
	EXPECT_FLOAT_EQ(candidates[0].myMission.myOrderWeight, unanswered / 3.0f);
}

// The scripted hold takes no more kill zones than a mission holds, and an
// order without a place to read its factors at gives no mission.
TEST_F(PL_CAI_MilitaryBrainMissionsTest, AScriptedHoldClampsItsZonesAndNeedsAReferencePosition)
{
	ASSERT_TRUE(Make(true)) << myLog.Joined();
	Data().myMissionSwitches[Switch::GENERATE_REQUEST] = true;
	OrderPointer zone = Order(4, 30, 0.0f, 0.0f);
	zone->mySpOrderType = PL_CAI_StrategicMap_Order::SP_HOLD_ZONE;
	for (s32 i = 0; i < 35; ++i)
		zone->myKillZones.push_back(PL_CAI_Simple_Zone{ 10.0f * f32(i), 5.0f, 8.0f });
	SetOrders(std::move(zone));
	std::vector<MissionPost> candidates;
	Brain().GenerateScriptedHoldMission(candidates, 0.5f, 0.0f, 3.0f);
	ASSERT_EQ(candidates.size(), 1u);
	const PL_CAI_Mission& mission = candidates[0].myMission;
	EXPECT_EQ(mission.myMissionType, 14);
	EXPECT_EQ(mission.myTargetType, 7);
	EXPECT_EQ(mission.myKillZoneCount, 30);
	EXPECT_FLOAT_EQ(mission.myKillZoneCentres[29][0], 290.0f);
	EXPECT_FLOAT_EQ(mission.myOrderWeight, 1.0f);
	EXPECT_FLOAT_EQ(mission.myOrderPriority, 6.0f);
	EXPECT_EQ(mission.myOrderId, 30);
	EXPECT_NE(myLog.Joined().find("35 kill zones"), std::string::npos);

	const auto line = [] {
		OrderPointer order = Order(5, 31, 0.0f, 0.0f);
		order->mySpOrderType = PL_CAI_StrategicMap_Order::SP_HOLD_LINE;
		return order;
	};
	OrderPointer bareZone = Order(9, 32, 0.0f, 0.0f);
	bareZone->mySpOrderType = PL_CAI_StrategicMap_Order::SP_HOLD_ZONE;
	bareZone->myMoveAreaZone = PL_CAI_Simple_Zone{ 50.0f, -1.0f, 20.0f };
	const s32 bareIds[] = { 31, 32 };
	for (s32 id : bareIds)
	{
		if (id == 31)
			SetOrders(line());
		else
			SetOrders(std::move(bareZone));
		candidates.clear();
		Brain().GenerateScriptedHoldMission(candidates, 0.5f, 1.0f, 1.0f);
		EXPECT_TRUE(candidates.empty()) << id;
	}
	// A line with stripes reads at its first stripe point.
	OrderPointer striped = line();
	striped->myMoveStripes = { { 70.0f, 80.0f }, { 90.0f, 80.0f } };
	SetOrders(std::move(striped));
	candidates.clear();
	Brain().GenerateScriptedHoldMission(candidates, 0.5f, 1.0f, 1.0f);
	ASSERT_EQ(candidates.size(), 1u);
	EXPECT_EQ(candidates[0].myMission.myMissionType, 15);
	EXPECT_EQ(candidates[0].myMission.myStripeCount, 2);
}

// The victory-location values: dominance of the balance and the point
// share, the own and enemy terms of a neutral location, the defend floor;
// a location without points and a base of 0 divide by nothing.
TEST_F(PL_CAI_MilitaryBrainMissionsTest, VictoryLocationMissionsWeighTheirTermsAndGuardTheirDivisions)
{
	ASSERT_TRUE(Make()) << myLog.Joined();
	AddZone(Data().myNeutralVictoryLocations, 100, 100.0f, 100.0f, { 1, 1 });
	AddZone(Data().myNeutralVictoryLocations, 104, 300.0f, 300.0f, { 2, 2 });
	AddZone(Data().myNeutralVictoryLocations, 105, 500.0f, 300.0f, {});
	std::vector<MissionPost> candidates;
	f32 maxWeight = 0.0f;
	f32 maxPriority = 0.0f;
	Data().myBalanceFactor = 0.65f;
	Brain().GenerateVictoryLocationMissions(candidates, 0.5f, maxWeight, maxPriority);
	ASSERT_EQ(candidates.size(), 3u);
	const f32 plain = candidates[2].myMission.myOrderWeight;
	EXPECT_TRUE(std::isfinite(plain));
	EXPECT_GT(plain, 0.0f);
	// All points the bot's: twice the value; all the enemy's: a third.
	EXPECT_FLOAT_EQ(candidates[0].myMission.myOrderWeight, plain * 2.0f);
	EXPECT_FLOAT_EQ(candidates[1].myMission.myOrderWeight, plain / 3.0f);
	EXPECT_FLOAT_EQ(maxWeight, plain * 2.0f);
	EXPECT_FLOAT_EQ(maxPriority, 2.0f);
	EXPECT_FLOAT_EQ(candidates[0].myMission.myEstimatedArrivalTime, 2100.0f);
	// Share 0.1 (no own points), balance 0.65 counted as 0.5: D = sqrt(0.05).
	const f32 dominance = std::sqrt(0.1f * 0.5f);
	candidates.clear();
	Data().myBalanceFactor = 0.5f;
	Brain().GenerateVictoryLocationMissions(candidates, 0.5f, maxWeight, maxPriority);
	EXPECT_FLOAT_EQ(candidates[2].myMission.myOrderWeight, plain);
	candidates.clear();
	Data().myBalanceFactor = 0.7f;
	Brain().GenerateVictoryLocationMissions(candidates, 0.5f, maxWeight, maxPriority);
	EXPECT_FLOAT_EQ(candidates[2].myMission.myOrderWeight, plain * (1.0f - std::sqrt(0.1f * 0.7f)) / (1.0f - dominance));
	// With nothing to generate the maxima are 0 and holds weigh 1.
	Data().myNeutralVictoryLocations.clear();
	candidates.clear();
	Brain().GenerateVictoryLocationMissions(candidates, 0.5f, maxWeight, maxPriority);
	EXPECT_TRUE(candidates.empty());
	EXPECT_FLOAT_EQ(maxWeight, 0.0f);
	EXPECT_FLOAT_EQ(maxPriority, 0.0f);
}

// Reports to teammates, the status posts: this bot's posts take their
// platoon's first 50 unit ids and, for area missions, the platoon's arrival
// time (beyond 10000 the unknown 2000, in the platoon too); a teammate's
// post and a post whose platoon is gone stay as they were.
TEST_F(PL_CAI_MilitaryBrainMissionsTest, StatusPostsTakeTheirPlatoonsUnitsAndArrivalTimes)
{
	ASSERT_TRUE(Make()) << myLog.Joined();
	struct Case
	{
		s32 myUnits;
		bool myAreaFlag;
		f32 myArrival;
		s16 myPostedCount;
		f32 myPostedTime;
		f32 myKeptArrival;
	};
	const Case cases[] = {
		{ 60, true, 15000.0f, 50, 2000.0f, 2000.0f },
		{ 3, true, 10000.0f, 3, 10000.0f, 10000.0f },
		{ 0, false, 15000.0f, 0, 55.0f, 15000.0f },
	};
	PL_CAI_Platoon& platoon = *Data().myPlatoons[0];
	for (const Case& c : cases)
	{
		platoon.myUnitsId.clear();
		for (s32 i = 0; i < c.myUnits; ++i)
			platoon.myUnitsId.push_back(s16(i + 1));
		platoon.myMission.myEstimatedArrivalTime = c.myArrival;
		std::vector<MissionPost>& posts = myShared.GetOrCreateList(MissionPost::KEY_STATUS).myPosts;
		posts.clear();
		MissionPost own(MissionPost::KEY_STATUS);
		own.myStatus.myPlayerId = locPlayer;
		own.myStatus.myPlatoonId = platoon.GetId();
		own.myStatus.myIsAreaMission = c.myAreaFlag;
		own.myStatus.myTargetType = 3;
		own.myStatus.myUnitCount = 7;
		own.myStatus.myRequestTime = 55.0f;
		MissionPost teammate = own;
		teammate.myStatus.myPlayerId = locTeammate;
		MissionPost gone = own;
		gone.myStatus.myPlatoonId = 999;
		posts = { own, teammate, gone };
		Brain().RefreshStatusPosts();
		ASSERT_EQ(posts.size(), 3u);
		EXPECT_EQ(posts[0].myStatus.myUnitCount, c.myPostedCount) << c.myUnits;
		if (c.myPostedCount > 0)
		{
			EXPECT_EQ(posts[0].myStatus.myUnitIds[c.myPostedCount - 1], c.myPostedCount);
		}
		EXPECT_FLOAT_EQ(posts[0].myStatus.myRequestTime, c.myPostedTime) << c.myArrival;
		EXPECT_FLOAT_EQ(platoon.myMission.myEstimatedArrivalTime, c.myKeptArrival) << c.myArrival;
		for (size_t i : { size_t(1), size_t(2) })
		{
			EXPECT_EQ(posts[i].myStatus.myUnitCount, 7) << i;
			EXPECT_FLOAT_EQ(posts[i].myStatus.myRequestTime, 55.0f) << i;
		}
	}
}

// Reports to teammates, the position reports: a platoon that asks for air
// support reports its squad nearest to its victory location (the first of
// two equally near), a refresh replaces the report, a platoon on a position
// without squads reports none at (-1, -1, -1), a victory location the bot
// does not know gives no report; releasing the mission removes the report
// with the status post.
TEST_F(PL_CAI_MilitaryBrainMissionsTest, PlatoonsAskingForAirSupportReportTheirNearestSquad)
{
	ASSERT_TRUE(Make()) << myLog.Joined();
	AddMap();
	Data().myVictoryLocationIds.push_back(777);
	PL_CAI_Platoon& onLocation = *Data().myPlatoons[0];
	PL_CAI_Platoon& onPosition = *Data().myPlatoons[1];
	PL_CAI_Platoon& onUnknown = *Data().myPlatoons[2];
	const auto give = [](PL_CAI_Platoon& aPlatoon, s32 aMissionId, s32 aTargetType, s32 aTargetId) {
		PL_CAI_Mission mission = PL_CAI_Mission();
		mission.myMissionType = 2;
		mission.myMissionId = aMissionId;
		mission.myTargetType = aTargetType;
		mission.myTargetId = aTargetId;
		aPlatoon.myMission = mission;
		aPlatoon.myMissionId = aMissionId;
	};
	give(onLocation, 5, 0, 100);
	give(onPosition, 6, 3, 0);
	give(onUnknown, 7, 0, 777);
	AddSquad(onLocation, 11, 400.0f, 400.0f);
	AddSquad(onLocation, 12, 120.0f, 90.0f);
	PL_CAI_GameUnit* later = AddSquad(onLocation, 13, 80.0f, 110.0f);
	for (const PL_CAI_Platoon* platoon : { &onLocation, &onPosition, &onUnknown })
		PostOwnStatus(*platoon);
	const std::string position = "7 player 3 platoon " + std::to_string(onPosition.GetId()) + " team 1 kind 7 target 0 unit -1 at -1 -1 -1\n";
	const std::string location = "7 player 3 platoon " + std::to_string(onLocation.GetId()) + " team 1 kind 7 target 100 unit ";

	Brain().RefreshStatusPosts();
	EXPECT_EQ(DumpReports(), position + location + "12 at 120 2 90\n");
	Brain().RefreshStatusPosts();
	EXPECT_EQ(DumpReports(), position + location + "12 at 120 2 90\n");
	later->myPosition = QC_Vector3f(100.0f, 2.0f, 105.0f);
	Brain().RefreshStatusPosts();
	EXPECT_EQ(DumpReports(), position + location + "13 at 100 2 105\n");

	Brain().ReleaseMission(5, true);
	EXPECT_EQ(DumpReports(), position);
	EXPECT_EQ(myShared.GetOrCreateList(MissionPost::KEY_STATUS).myPosts.size(), 2u);
}
