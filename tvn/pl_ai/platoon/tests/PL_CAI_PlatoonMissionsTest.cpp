// A platoon among the commander data's own units and zones: its commanded
// units across registry changes, the fitness of missions by type, its bid
// and the mission state it builds, over the brain's mission posts.
#include "PLG_IdleBotContainer.h"
#include "PL_CAI_Platoon.h"
#include "PL_CAI_Platoon_MissionStates.h"
#include "PL_CAI_Platoon_State_Idle.h"

#include "PL_AIPlayerContainer.h"
#include "PL_CAI_AIFileFixture.h"
#include "PL_CAI_PlatoonFixture.h"
#include "PL_CAI_StrategicMapOrder.h"
#include "PL_CAI_Zone.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace
{
	// Builds units and zones straight into the commander data and drives the platoon by hand.
	// Missions reach it through Offer and the brain's posts, or by SetMission. Units are
	// registered in myOwnUnits and added to the platoon in separate steps, so a test can change
	// one side and watch UpdateMyUnits react.
	class PL_CAI_PlatoonMissionsTest : public PL_CAI_PlatoonFixture
	{
	protected:
		void SetUp() override
		{
			SetGameTime(100.0f);
			// The normalisation value 250 is the numerator of the distance factors that the
			// fitness and bid tests expect, so changing it here changes their numbers.
			WriteMinimalBotFiles({ { "myPlatoonEngageSucessProbability", "1" }, { "myFitnessMaxValue", "3" } },
				{ { "NearConstants", { { "myAttackFitnessDistanceNormalisationValue", "250" } } } });
			// A failed ASSERT inside a helper leaves just that helper. This wrapper ends SetUp as
			// well, so no platoon is made over a commander that failed.
			ASSERT_NO_FATAL_FAILURE(MakeCommander());
			// This platoon has no game wrapper. Tests that need a player or debug output call
			// MakePlatoon again with their own.
			ASSERT_NO_FATAL_FAILURE(MakePlatoon(nullptr));

			myTank.myMovementClass = PL_CAI_Type::MOVEMENT_GROUND_VEHICLE;
			myTank.mySpeed = 10.0f;
			myTank.myViewRange = 100.0f;
			// The artillery differs from the tank in the ballistic flag alone, so a changed
			// fitness can be traced to that flag.
			myArtillery = myTank;
			myArtillery.myHasBallisticShooterFlag = true;
		}

		// A unit of the bot, in the commander data's own units.
		PL_CAI_GameUnit* MakeUnit(u16 anId, s32 aSquad, f32 aCreated, const PL_CAI_Type* aType = nullptr)
		{
			// The position follows from the id: unit 1 stands at x 10, z 50 and unit 2 at x 20, z
			// 50. The hold mission in the fitness test relies on unit 1's place.
			PL_CAI_GameUnit* unit = NewUnit(anId, aType ? *aType : myTank, QC_Vector3f(f32(anId) * 10.0f, 0.0f, 50.0f), aSquad);
			// The creation time tells apart two units that carry the same id one after the other.
			unit->myCreatationTimeStamp = aCreated;
			myData->myOwnUnits.push_back(unit);
			return unit;
		}
		void Unregister(const PL_CAI_GameUnit* aUnit)
		{
			std::vector<PL_CAI_GameUnit*>& own = myData->myOwnUnits;
			// Takes the pointer out of the registry without deleting the unit, and leaves the
			// platoon's own lists alone until its next UpdateMyUnits. A unit that is not listed
			// changes nothing.
			own.erase(std::remove(own.begin(), own.end(), aUnit), own.end());
		}
		// A neutral zone with aCount areas.
		PL_CAI_Zone* MakeNeutralZone(s32 anId, s32 aCount)
		{
			PL_CAI_Zone* zone = NewZone();
			zone->myId = anId;
			zone->myPosition = QC_Vector3f(500.0f, 0.0f, 500.0f);
			for (s32 i = 0; i < aCount; ++i)
			{
				PL_CAI_PerimeterPoint point;
				// Area ids derive from the zone id: zone 40 with three areas gets 400, 401 and
				// 402. They stay distinct between zones as long as a zone has at most ten areas.
				point.myId = anId * 10 + i;
				point.myPosition = QC_Vector3f(500.0f + f32(i) * 20.0f, 0.0f, 500.0f);
				zone->myPerimeterPoints.push_back(point);
			}
			myData->myNeutralVictoryLocations.push_back(zone);
			return zone;
		}
		static PL_CAI_Mission Mission(s32 aType, s32 anId, s32 aTargetType, f32 aWeight)
		{
			PL_CAI_Mission mission = PL_CAI_Mission();
			mission.myMissionType = aType;
			mission.myMissionId = anId;
			mission.myTargetType = aTargetType;
			mission.myOrderWeight = aWeight;
			// Priority and desperation are 1, so the expected fitness is the order weight times
			// the remaining factors. Target ids, positions and order ids are left for the test to
			// set.
			mission.myOrderPriority = 1.0f;
			mission.myDesperationFactor = 1.0f;
			return mission;
		}
		void Offer(const PL_CAI_Mission& aMission)
		{
			MissionPost post(MissionPost::KEY_OFFERED_MISSION);
			post.myMission = aMission;
			// ASSERT needs a void function and returns from Offer alone, so the calling test is
			// marked as failed but carries on.
			ASSERT_TRUE(myPosts.Post(post));
		}
		std::vector<s32> CommandedIds() const
		{
			// Sorts a copy, so expectations do not depend on the order in which the platoon lists
			// its commanded units.
			std::vector<s32> ids = myPlatoon->myUnitsToCommandIds;
			std::sort(ids.begin(), ids.end());
			return ids;
		}
		// Every squad of the platoon has exactly one commanded unit: its
		// first unit in myUnits.
		void ExpectOneCommandedUnitPerSquad() const
		{
			const PL_CAI_Platoon& p = *myPlatoon;
			// The two lists describe the same units, so with unequal sizes the checks below would
			// mean nothing and the helper stops.
			ASSERT_EQ(p.myUnitsToCommand.size(), p.myUnitsToCommandIds.size());
			std::vector<s32> squads;
			for (size_t i = 0; i < p.myUnits.size(); ++i)
			{
				const s32 squad = p.myUnitsSquadIds[i];
				// A squad already seen is skipped, which leaves the first unit in myUnits as the
				// one that must be commanded. With units 1, 2, 3 in squads 7, 7, 8, ids 1 and 3
				// are looked for.
				if (std::find(squads.begin(), squads.end(), squad) != squads.end())
					continue;
				squads.push_back(squad);
				// A count of exactly 1 catches a missing commanded unit as well as one listed
				// twice.
				EXPECT_EQ(std::count(p.myUnitsToCommandIds.begin(), p.myUnitsToCommandIds.end(), s32(p.myUnitsId[i])), 1) << "squad " << squad;
			}
			// As each first unit was found once, equal sizes also rule out a commanded unit that
			// is not the first of its squad.
			EXPECT_EQ(p.myUnitsToCommand.size(), squads.size());
		}

		PL_CAI_Type myTank;
		PL_CAI_Type myArtillery;
	};
}

TEST_F(PL_CAI_PlatoonMissionsTest, UpdateMyUnitsKeepsOneCommandedUnitPerSquadAcrossRegistryChanges)
{
	// Units 1 and 2 share squad 7, so unit 2 is there to take over when unit 1 leaves. Unit 3 is
	// alone in squad 8.
	PL_CAI_GameUnit* a = MakeUnit(1, 7, 1.0f);
	PL_CAI_GameUnit* b = MakeUnit(2, 7, 1.0f);
	PL_CAI_GameUnit* c = MakeUnit(3, 8, 2.0f);
	for (PL_CAI_GameUnit* unit : { a, b, c })
		myPlatoon->AddUnit(unit, false);
	// A second unit of a commanded squad joins myUnits only.
	EXPECT_EQ(CommandedIds(), (std::vector<s32>{ 1, 3 }));
	EXPECT_EQ(myPlatoon->myUnits.size(), 3u);

	// The steps build on each other: each row expects the state after its own change and all those
	// before it, so rows cannot be reordered or dropped singly.
	struct Step
	{
		const char* myChange;
		std::vector<s32> myUnitIds;
		std::vector<s32> myCommanded;
	};
	// Lives outside the lambda because step 3 creates the unit and step 5 removes it.
	PL_CAI_GameUnit* d = nullptr;
	// The case numbers are the indexes of the rows in steps, so the two must be kept in line.
	const auto change = [&](s32 aStep) {
		switch (aStep)
		{
		case 0:
			break;
		case 1:
			Unregister(a);
			break;
		case 2:
			// Unit id 3 now belongs to a unit made later.
			Unregister(c);
			// Id and squad match the old unit, and the creation time 9 against 2 is the sole
			// difference. The new unit is not added to the platoon, so id 3 disappears from its
			// lists.
			MakeUnit(3, 8, 9.0f);
			break;
		case 3:
			d = MakeUnit(4, 9, 3.0f);
			myPlatoon->AddUnit(d, false);
			break;
		case 4:
			// Unit 2 changed squads.
			b->mySquadId = 11;
			// Unit 2 is still registered, yet the platoon drops it instead of moving it to squad
			// 11, which leaves unit 4 alone.
			break;
		case 5:
			Unregister(d);
			break;
		}
	};
	const Step steps[] = {
		{ "nothing changes", { 1, 2, 3 }, { 1, 3 } },
		{ "the commanded unit of a squad leaves", { 2, 3 }, { 2, 3 } },
		{ "an id is taken by another unit", { 2 }, { 2 } },
		{ "a unit of a new squad joins", { 2, 4 }, { 2, 4 } },
		{ "a unit's squad changes", { 4 }, { 4 } },
		{ "the last unit leaves", {}, {} },
	};
	for (s32 i = 0; i < s32(std::size(steps)); ++i)
	{
		change(i);
		// The registry changes above reach the platoon's lists through this call, so it has to
		// come after the change and before the checks.
		myPlatoon->UpdateMyUnits();
		std::vector<s32> ids(myPlatoon->myUnitsId.begin(), myPlatoon->myUnitsId.end());
		std::sort(ids.begin(), ids.end());
		EXPECT_EQ(ids, steps[i].myUnitIds) << steps[i].myChange;
		EXPECT_EQ(CommandedIds(), steps[i].myCommanded) << steps[i].myChange;
		ExpectOneCommandedUnitPerSquad();
		// The lists run side by side by index, so a removal that misses one of them would pair
		// units with another unit's squad, creation time or health.
		EXPECT_EQ(myPlatoon->myUnits.size(), myPlatoon->myUnitsSquadIds.size());
		EXPECT_EQ(myPlatoon->myUnits.size(), myPlatoon->myUnitsCreationTimes.size());
		EXPECT_EQ(myPlatoon->myUnits.size(), myPlatoon->myUnitsMaxHealth.size());
	}
	// Both units vanish from the lists in the same way, so the log is what shows that each was
	// dropped for the intended reason.
	EXPECT_TRUE(myLog.Contains("Removed unit: 3, b/c not same unit as last update -> not same creation time stamp")) << myLog.Joined();
	EXPECT_TRUE(myLog.Contains("Removed unit: 2, b/c not same unit as last update -> not same squad id: 7(old),11(new)")) << myLog.Joined();
}

// A unit without a squad (squad id -1, which the game never gives) makes
// the refresh of the unit lists fail: the lists are logged.
TEST_F(PL_CAI_PlatoonMissionsTest, AUnitWithoutASquadMakesTheListRefreshFailAndLogTheLists)
{
	// A unit with a proper squad comes first, so the logged lists have a valid squad to show
	// beside the failing unit.
	myPlatoon->AddUnit(MakeUnit(1, 7, 1.0f), false);
	myPlatoon->AddUnit(MakeUnit(2, -1, 1.0f), false);
	myPlatoon->UpdateMyUnits();
	EXPECT_TRUE(myLog.Contains("Failed Here [1] for unit id: 2, squad id: -1")) << myLog.Joined();
	EXPECT_TRUE(myLog.Contains("myUnitsToCommand[1], squadId: 7, unitid: 1")) << myLog.Joined();
	EXPECT_TRUE(myLog.Contains("Valid squads[0] squadId: 7")) << myLog.Joined();
}

TEST_F(PL_CAI_PlatoonMissionsTest, AddingAKnownIdReplacesTheOldEntryAndIdsAt512AreRefused)
{
	PL_CAI_GameUnit* a = MakeUnit(5, 1, 1.0f);
	myPlatoon->AddUnit(a, false);
	// The second add of the same unit replaces its entry, so the platoon still holds one unit and
	// not two.
	myPlatoon->AddUnit(a, false);
	EXPECT_EQ(myPlatoon->myUnits.size(), 1u);
	EXPECT_TRUE(myLog.Contains("Adding unit to platoon that already existed but is dead - removing old unit"));
	EXPECT_EQ(myLog.CountContaining("AI: Adding already existing unit to platoon"), 1);
	// With true as the second argument the repeated add is not reported: the count of messages
	// stays at 1.
	myPlatoon->AddUnit(a, true);
	EXPECT_EQ(myLog.CountContaining("AI: Adding already existing unit to platoon"), 1);

	// The unit is in the commander's registry like any other, so the refusal comes from its id and
	// not from a missing registration.
	PL_CAI_GameUnit* outside = MakeUnit(512, 2, 1.0f);
	myPlatoon->AddUnit(outside, false);
	EXPECT_EQ(myPlatoon->myUnits.size(), 1u);
	EXPECT_FALSE(myPlatoon->HasUnitId(512));
	EXPECT_EQ(myPlatoon->FindUnit(512), nullptr);
	// Ids beyond either end of the range give null instead of an entry, so a caller can look up an
	// id without checking it first.
	EXPECT_EQ(myPlatoon->FindUnit(-1), nullptr);
	EXPECT_EQ(myPlatoon->FindUnit(5), a);
}

TEST_F(PL_CAI_PlatoonMissionsTest, FitnessFollowsTheMissionType)
{
	MakeNeutralZone(40, 3);
	PL_CAI_GameUnit* a = MakeUnit(1, 1, 1.0f);
	PL_CAI_GameUnit* b = MakeUnit(2, 2, 1.0f);
	myPlatoon->AddUnit(a, false);
	myPlatoon->AddUnit(b, false);
	// The zone's areas are not in the commander's zone-area list: the
	// distance is out of reach (2000), the distance factor 250 / 2000.
	const f32 far = 250.0f / 2000.0f;

	PL_CAI_Mission capture = Mission(PL_CAI_Platoon::MISSION_CAPTURE, 3, PL_CAI_Platoon::TARGET_ZONE, 2.0f);
	capture.myTargetId = 40;
	PL_CAI_Mission hold = Mission(PL_CAI_Platoon::MISSION_HOLD_AREA, 4, PL_CAI_Platoon::TARGET_POSITION, 5.0f);
	// The target position holds x and then z. 10 and 50 are the very spot where MakeUnit puts unit
	// 1.
	hold.myTargetPosition[0] = 10.0f;
	hold.myTargetPosition[1] = 50.0f;
	hold.myTargetRadius = 30.0f;
	struct Case
	{
		const char* myName;
		PL_CAI_Mission myMission;
		f32 myFitness;
	};
	// The hold position is 0 from the nearest unit: distance factor 1.
	const Case cases[] = {
		{ "capture, 2 units for 3 areas", capture, 2.0f * 0.0001f * far },
		{ "hold a position with 2 commanded units", hold, 5.0f },
		{ "type 5", Mission(PL_CAI_Platoon::MISSION_5, 6, PL_CAI_Platoon::TARGET_POSITION, 9.0f), 0.0f },
		{ "type 6", Mission(PL_CAI_Platoon::MISSION_OBJECTIVE, 7, PL_CAI_Platoon::TARGET_POSITION, 9.0f), 0.0f },
	};
	// The capture comes to 2 x 0.0001 x 0.125 = 0.000025, cut because two units face three areas.
	// The hold keeps its full weight of 5, and types 5 and 6 give 0 despite their weight of 9.
	for (const Case& c : cases)
		EXPECT_FLOAT_EQ(myPlatoon->EvaluateMission(c.myMission).myMissionValue, c.myFitness) << c.myName;
	// An evaluation that was turned down does not carry the id of the mission asked about: it is 0
	// here and not 6.
	EXPECT_EQ(myPlatoon->EvaluateMission(cases[2].myMission).myMissionId, 0);

	// With a third unit the capture is no longer cut; with artillery every
	// hold is refused.
	PL_CAI_GameUnit* gun = MakeUnit(3, 3, 1.0f, &myArtillery);
	myPlatoon->AddUnit(gun, false);
	// Three units for three areas lift the cut, so the value is 2 x 0.125 = 0.25. The gun is in a
	// squad of its own and so counts as a third commanded unit.
	EXPECT_FLOAT_EQ(myPlatoon->EvaluateMission(capture).myMissionValue, 2.0f * far);
	// The refusal is a negative value, below the 0 of the types without a fitness, although unit 1
	// still stands on the target.
	EXPECT_FLOAT_EQ(myPlatoon->EvaluateMission(hold).myMissionValue, -10.0f);
}

TEST_F(PL_CAI_PlatoonMissionsTest, AnIdlePlatoonBidsTheBestValidOfferFirstInBoardOrder)
{
	MakeNeutralZone(40, 3);
	MakeNeutralZone(41, 1);
	myPlatoon->AddUnit(MakeUnit(1, 1, 1.0f), false);
	myPlatoon->AddUnit(MakeUnit(2, 2, 1.0f), false);

	// Has a hundred times the weight of the small mission but needs three units where the platoon
	// has two, so its value falls to 0.00125 against 0.125.
	PL_CAI_Mission cut = Mission(PL_CAI_Platoon::MISSION_CAPTURE, 10, PL_CAI_Platoon::TARGET_ZONE, 100.0f);
	cut.myTargetId = 40;
	PL_CAI_Mission small = Mission(PL_CAI_Platoon::MISSION_CAPTURE, 11, PL_CAI_Platoon::TARGET_ZONE, 1.0f);
	small.myTargetId = 41;
	// A copy with another id has exactly the same fitness, so the bid between the two depends on
	// the order of the offers alone.
	PL_CAI_Mission twin = small;
	twin.myMissionId = 12;
	// This offer and the one for zone 99, which does not exist, have the largest weights. They
	// would win if weight decided before validity.
	PL_CAI_Mission support = Mission(PL_CAI_Platoon::MISSION_FIRE_SUPPORT, 13, PL_CAI_Platoon::TARGET_POSITION, 1000.0f);
	PL_CAI_Mission gone = Mission(PL_CAI_Platoon::MISSION_CAPTURE, 14, PL_CAI_Platoon::TARGET_ZONE, 1000.0f);
	gone.myTargetId = 99;

	// No offer: no bid.
	EXPECT_FALSE(myPlatoon->BidForMissions());
	// The order matters: the unusable offers come first, so they must be passed over, and small
	// comes before twin, so the tie has to keep the earlier one.
	for (const PL_CAI_Mission& mission : { support, gone, cut, small, twin })
		Offer(mission);
	ASSERT_TRUE(myPlatoon->BidForMissions());
	const PL_CAI_PostList* bids = myPosts.FindList(MissionPost::KEY_PLATOON_ANALYSIS);
	// Five offers lead to a single bid, for the best of them.
	ASSERT_EQ(bids->myPosts.size(), 1u);
	// 1 x 250 / 2000 beats 100 x 0.0001 x 250 / 2000; the twin ties.
	EXPECT_EQ(bids->myPosts[0].myTroopRequest.myAnalysis.myMissionId, 11);
	EXPECT_EQ(bids->myPosts[0].myTroopRequest.myPlatoonId, myPlatoon->GetId());

	// Only missions no one wants: no bid.
	myPosts.Clear(MissionPost::KEY_OFFERED_MISSION);
	Offer(support);
	Offer(gone);
	// The earlier bid is still on the board, so the return value is what shows that no new one was
	// made.
	EXPECT_FALSE(myPlatoon->BidForMissions());
}

namespace
{
	// The match's bot container as the platoon asks it: the bots' shared
	// status posts. It is the container of the thread while it lives.
	class StatusPostContainer : public IdleBotContainer
	{
	public:
		StatusPostContainer()
		{
			(void)myShared.GetOrCreateList(MissionPost::KEY_STATUS);
			// The base class's static instance is how the platoon finds this container, so it must
			// exist before the platoon is updated.
			ourInstance = this;
		}
		// Sets the instance to null and does not restore an earlier one, so two of these
		// containers must not overlap in time.
		~StatusPostContainer() override { ourInstance = nullptr; }
		// Answers from the posts a test has placed in myShared, which is a separate board from the
		// brain's myPosts.
		bool HasZoneStatusPost(s32 aTeam, s32 aZoneId) const override { return myShared.FindZoneStatusPost(aTeam, aZoneId) != nullptr; }

		PL_CAI_PostLists myShared;
	};
}

TEST_F(PL_CAI_PlatoonMissionsTest, EscortAntiAirAndBackupOnAZoneStartOnlyWhileTheirOrderOrATeamStatusPostOnTheZoneStands)
{
	constexpr s32 ownTeam = 1;
	constexpr s32 enemyTeam = 2;
	constexpr s32 zoneId = 40;
	// Stands for no request, no listed order and no posting team alike.
	constexpr s32 none = -1;
	PLCO_PlayerInfoTable table;
	// Player 2 is the one the recording player is made with, so team 1 becomes the platoon's team
	// and posts of team 2 are the enemy's.
	table.GetPlayer(2)->myTeam = ownTeam;
	PLCO_TeamPair teams;
	PLCO_RecordingPlayer player{ table, 2, teams, -1.0f };
	PL_CAI_MissionStateGame game;
	PL_CAI_GameWrapper wrapper{ 0, &player, &game, nullptr };
	// Replaces the platoon from SetUp. The new one refers to the wrapper and, through it, to
	// locals of this test, which is why it is reset at the end.
	ASSERT_NO_FATAL_FAILURE(MakePlatoon(&wrapper));
	StatusPostContainer container;
	MakeNeutralZone(zoneId, 1);
	myPlatoon->AddUnit(MakeUnit(1, 1, 1.0f), false);

	struct Case
	{
		const char* myName;
		s32 myMissionType;
		// The mission's request id; the order listed (none: no order).
		s32 myRequestId;
		s32 myOrderId;
		// A status post of a bot of this team on this zone (none: no post).
		s32 myPostTeam;
		s32 myPostZone;
		bool myStartsFlag;
	};
	// The rows cover two ways to start. Without a request id, a status post must match both team
	// and zone. With one, the order list must hold that very id: request 12 fails against order 13
	// even with a teammate's post on the zone.
	const Case cases[] = {
		{ "anti-air, a teammate's post on the zone", PL_CAI_Platoon::MISSION_ANTI_AIR_SUPPORT, none, none, ownTeam, zoneId, true },
		{ "anti-air, no post", PL_CAI_Platoon::MISSION_ANTI_AIR_SUPPORT, none, none, none, zoneId, false },
		{ "anti-air, an enemy's post on the zone", PL_CAI_Platoon::MISSION_ANTI_AIR_SUPPORT, none, none, enemyTeam, zoneId, false },
		{ "anti-air, a teammate's post on another zone", PL_CAI_Platoon::MISSION_ANTI_AIR_SUPPORT, none, none, ownTeam, zoneId + 1, false },
		{ "escort, a teammate's post on the zone", PL_CAI_Platoon::MISSION_AIR_ESCORT, none, none, ownTeam, zoneId, true },
		{ "escort, an enemy's post on the zone", PL_CAI_Platoon::MISSION_AIR_ESCORT, none, none, enemyTeam, zoneId, false },
		{ "backup, a teammate's post on the zone", PL_CAI_Platoon::MISSION_BACKUP, none, none, ownTeam, zoneId, true },
		{ "backup, a teammate's post on another zone", PL_CAI_Platoon::MISSION_BACKUP, none, none, ownTeam, zoneId + 1, false },
		{ "escort answering a listed order", PL_CAI_Platoon::MISSION_AIR_ESCORT, 12, 12, none, zoneId, true },
		{ "anti-air answering a listed order", PL_CAI_Platoon::MISSION_ANTI_AIR_SUPPORT, 12, 12, none, zoneId, true },
		{ "backup answering a listed order", PL_CAI_Platoon::MISSION_BACKUP, 12, 12, none, zoneId, true },
		// A request id needs its order: a post on the zone does not stand
		// for it.
		{ "anti-air whose order is gone", PL_CAI_Platoon::MISSION_ANTI_AIR_SUPPORT, 12, 13, ownTeam, zoneId, false },
		{ "escort whose order is gone", PL_CAI_Platoon::MISSION_AIR_ESCORT, 12, none, ownTeam, zoneId, false },
	};
	// Each case takes a new id, 51 for the first, because a platoon given the same mission id
	// again keeps its present state.
	s32 missionId = 50;
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		// Orders and status posts are both emptied for every case, or one left from an earlier row
		// could let a mission start.
		myData->myStrategicMapOrders.clear();
		if (c.myOrderId != none)
		{
			myData->myStrategicMapOrders.push_back(std::make_unique<PL_CAI_StrategicMap_Order>());
			// The type is the same for all rows. Anti-air and backup missions start on it too, so
			// the id is what ties a mission to its order.
			myData->myStrategicMapOrders.back()->myOrderType = PL_CAI_StrategicMap_Order::TYPE_AIR_ESCORT;
			myData->myStrategicMapOrders.back()->myOrderId = c.myOrderId;
		}
		container.myShared.Clear(MissionPost::KEY_STATUS);
		if (c.myPostTeam != none)
		{
			MissionPost post(MissionPost::KEY_STATUS);
			// The post comes from another bot than player 2, so it is a teammate's or an enemy's
			// and not the platoon's own.
			post.myStatus.myPlayerId = 5;
			post.myStatus.myTeam = c.myPostTeam;
			post.myStatus.myMissionType = PL_CAI_Platoon::MISSION_CAPTURE;
			post.myStatus.myTargetType = PL_CAI_Platoon::TARGET_ZONE;
			post.myStatus.myTargetId = c.myPostZone;
			ASSERT_TRUE(container.myShared.Post(post));
		}
		PL_CAI_Mission mission = Mission(c.myMissionType, ++missionId, PL_CAI_Platoon::TARGET_ZONE, 1.0f);
		mission.myTargetId = zoneId;
		mission.myOrderId = c.myRequestId;
		mission.mySupportReportValue = -1;
		// Also replaces a mission still running from an earlier case. The check for an order or
		// post shows its result after the Update that follows.
		myPlatoon->SetMission(mission);
		(void)myPlatoon->Update();
		if (!c.myStartsFlag)
		{
			// The refusal takes effect within that same update: the mission id is back to -1 and
			// the platoon is idle.
			EXPECT_EQ(myPlatoon->GetMissionId(), -1);
			EXPECT_NE(dynamic_cast<PL_CAI_Platoon_State_Idle*>(myPlatoon->GetState()), nullptr);
			continue;
		}
		EXPECT_EQ(myPlatoon->GetMissionId(), missionId);
		const PL_CAI_Platoon_State* state = myPlatoon->GetState();
		switch (c.myMissionType)
		{
		case PL_CAI_Platoon::MISSION_AIR_ESCORT:
			EXPECT_NE(dynamic_cast<const PL_CAI_Platoon_State_Air_Escort*>(state), nullptr);
			break;
		case PL_CAI_Platoon::MISSION_ANTI_AIR_SUPPORT:
			EXPECT_NE(dynamic_cast<const PL_CAI_Platoon_State_AA_Support*>(state), nullptr);
			break;
		// Backup is the one mission type in the table without a case of its own.
		default:
			EXPECT_NE(dynamic_cast<const PL_CAI_Platoon_State_Area_Backup*>(state), nullptr);
			break;
		}
	}
	// The check holds while the mission lasts: the post gone, a started
	// backup ends at the next update.
	PL_CAI_Mission backup = Mission(PL_CAI_Platoon::MISSION_BACKUP, ++missionId, PL_CAI_Platoon::TARGET_ZONE, 1.0f);
	backup.myTargetId = zoneId;
	// The last row listed no order, so the order list is empty and the status post is all that
	// supports this mission.
	backup.myOrderId = none;
	MissionPost post(MissionPost::KEY_STATUS);
	post.myStatus.myTeam = ownTeam;
	post.myStatus.myTargetType = PL_CAI_Platoon::TARGET_ZONE;
	post.myStatus.myTargetId = zoneId;
	ASSERT_TRUE(container.myShared.Post(post));
	myPlatoon->SetMission(backup);
	(void)myPlatoon->Update();
	// Without proof that the backup started, the -1 expected below could also come from a mission
	// that never ran.
	ASSERT_EQ(myPlatoon->GetMissionId(), missionId);
	container.myShared.Clear(MissionPost::KEY_STATUS);
	(void)myPlatoon->Update();
	EXPECT_EQ(myPlatoon->GetMissionId(), -1);
	// The platoon is a fixture member and would outlive the wrapper, player and container on this
	// test's stack, so it is destroyed while they still exist.
	myPlatoon.reset();
}

TEST_F(PL_CAI_PlatoonMissionsTest, TheNextUpdateAfterSetMissionBuildsTheStateAndAVanishedZoneEndsIt)
{
	PL_CAI_Zone* zone = MakeNeutralZone(40, 1);
	myPlatoon->AddUnit(MakeUnit(1, 1, 1.0f), false);
	PL_CAI_Mission capture = Mission(PL_CAI_Platoon::MISSION_CAPTURE, 21, PL_CAI_Platoon::TARGET_ZONE, 1.0f);
	capture.myTargetId = 40;

	myPlatoon->SetMission(capture);
	EXPECT_EQ(myPlatoon->GetMissionId(), 21);
	// SetMission stores the mission at once but leaves the idle state in place. The state changes
	// in Update.
	EXPECT_NE(dynamic_cast<PL_CAI_Platoon_State_Idle*>(myPlatoon->GetState()), nullptr);
	EXPECT_TRUE(myPlatoon->Update());
	// Kept to compare addresses later: the same pointer after a repeated SetMission means the
	// state was not rebuilt.
	PL_CAI_Platoon_State* state = myPlatoon->GetState();
	ASSERT_NE(dynamic_cast<PL_CAI_Platoon_State_Capture_Area*>(state), nullptr);
	EXPECT_EQ(state->myZoneId, 40);
	EXPECT_EQ(myPlatoon->myStateMissionId, 21);
	// Every update with a mission tells the brain how the platoon sees it.
	ASSERT_EQ(myPosts.FindList(MissionPost::KEY_TROOP_REQUEST)->myPosts.size(), 1u);
	EXPECT_EQ(myPosts.FindList(MissionPost::KEY_TROOP_REQUEST)->myPosts[0].myTroopRequest.myAnalysis.myMissionId, 21);

	// The same mission again: the state stays.
	myPlatoon->SetMission(capture);
	EXPECT_TRUE(myPlatoon->Update());
	EXPECT_EQ(myPlatoon->GetState(), state);

	// The zone leaves the neutral list: the mission ends with a report.
	myData->myNeutralVictoryLocations.erase(std::remove(myData->myNeutralVictoryLocations.begin(), myData->myNeutralVictoryLocations.end(), zone),
		myData->myNeutralVictoryLocations.end());
	(void)myPlatoon->Update();
	// One update is enough to notice the missing zone, drop the mission and go back to idle.
	EXPECT_EQ(myPlatoon->GetMissionId(), -1);
	EXPECT_NE(dynamic_cast<PL_CAI_Platoon_State_Idle*>(myPlatoon->GetState()), nullptr);
	const PL_CAI_PostList* withdrawn = myPosts.FindList(MissionPost::KEY_WITHDRAWN_MISSION);
	ASSERT_EQ(withdrawn->myPosts.size(), 1u);
	// The report names the mission that ended although the platoon's own mission id is already -1.
	EXPECT_EQ(withdrawn->myPosts[0].myWithdrawal.myMissionId, 21);
	EXPECT_EQ(withdrawn->myPosts[0].myWithdrawal.myPlatoonId, myPlatoon->GetId());
	// Finishing keeps the id of the state built last.
	EXPECT_EQ(myPlatoon->myStateMissionId, 21);
}

TEST_F(PL_CAI_PlatoonMissionsTest, TheDebugOutputNamesThePlatoonAndShowsHowItsMissionEnded)
{
	PLCO_PlayerInfoTable table;
	PLCO_TeamPair teams;
	PLCO_RecordingPlayer player{ table, 2, teams, -1.0f };
	PL_CAI_MissionStateGame game;
	PL_CAI_GameWrapper wrapper{ 0, &player, &game, nullptr };
	ASSERT_NO_FATAL_FAILURE(MakePlatoon(&wrapper));
	const s32 id = myPlatoon->GetId();
	EXPECT_EQ(wrapper.GetDebugName(id), std::to_string(id) + ":");
	PL_CAI_Zone* zone = MakeNeutralZone(40, 1);
	myPlatoon->AddUnit(MakeUnit(1, 1, 1.0f), false);
	PL_CAI_Mission capture = Mission(PL_CAI_Platoon::MISSION_CAPTURE, 21, PL_CAI_Platoon::TARGET_ZONE, 1.0f);
	capture.myTargetId = 40;

	// Taken away: "No Mission"; a clear without a mission shows nothing.
	myPlatoon->SetMission(capture);
	EXPECT_TRUE(myPlatoon->Update());
	// A running mission shows no message, so the texts below come from the way it ends.
	EXPECT_EQ(wrapper.GetDebugMessage(id), "");
	myPlatoon->ClearMission();
	EXPECT_EQ(wrapper.GetDebugMessage(id), "No Mission");
	// Empties the message by hand, as the old "No Mission" would otherwise hide whether the second
	// clear wrote anything.
	wrapper.ShowMessage(id, "", 0);
	myPlatoon->ClearMission();
	EXPECT_EQ(wrapper.GetDebugMessage(id), "");

	// Ended by its vanished zone: "Mission Finished".
	capture.myMissionId = 22;
	myPlatoon->SetMission(capture);
	EXPECT_TRUE(myPlatoon->Update());
	myData->myNeutralVictoryLocations.erase(std::remove(myData->myNeutralVictoryLocations.begin(), myData->myNeutralVictoryLocations.end(), zone),
		myData->myNeutralVictoryLocations.end());
	(void)myPlatoon->Update();
	EXPECT_EQ(myPlatoon->GetMissionId(), -1);
	EXPECT_EQ(wrapper.GetDebugMessage(id), "Mission Finished");
	// The platoon goes before the wrapper it names.
	myPlatoon.reset();
}

TEST_F(PL_CAI_PlatoonMissionsTest, AnEnemyGroupMissionKeepsItsIdsWhenTheGroupIsGoneAndTheAwarenessGuardHolds)
{
	PL_CAI_Mission attack = Mission(PL_CAI_Platoon::MISSION_ATTACK, 30, PL_CAI_Platoon::TARGET_ENEMY_GROUP, 1.0f);
	attack.myTargetUnitCount = 2;
	attack.myTargetUnitIds[0] = 77;
	// 600 lies beyond the ids a platoon accepts for its own units, yet it must be stored unchanged
	// as a target.
	attack.myTargetUnitIds[1] = 600;
	myPlatoon->SetMission(attack);
	// No Update is called in this test: the log line, the stored ids and the evaluation all result
	// from SetMission.
	EXPECT_TRUE(myLog.Contains("**** Mission type: 1"));
	EXPECT_EQ(myPlatoon->myMission.myTargetUnitCount, 2);
	EXPECT_EQ(myPlatoon->myMission.myTargetUnitIds[1], 600);
	// A gone group gives no target: the evaluation is invalid.
	EXPECT_FLOAT_EQ(myPlatoon->myEvaluation.myMissionValue, -1.0f);

	// A scout map without a full value says nothing of the enemy's
	// awareness.
	EXPECT_FLOAT_EQ(PL_CAI_Platoon::AwarenessFactor(0.0f, 3.0f), 1.0f);
	// The share of the second value in the first is taken off 1: 1 - 1 / 4 = 0.75. With a first
	// value of 0 that division is impossible, hence the plain 1 above.
	EXPECT_FLOAT_EQ(PL_CAI_Platoon::AwarenessFactor(4.0f, 1.0f), 0.75f);
}
