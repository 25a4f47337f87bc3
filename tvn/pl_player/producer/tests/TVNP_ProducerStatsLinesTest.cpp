// The statistics lines' values from small match records: each kind's
// computation with its leader and its text, the counts the player view's
// events feed, the shared references and the refresh throttle across the
// wrap of the millisecond clock. The team names' clans come from a
// messaging service of the online client that the test answers.
#include "TVNP_ProducerStatsTestSupport.h"

#include "TVNP_PSL_AvailableCredits.h"
#include "TVNP_PSL_Domination.h"
#include "TVNP_PSL_FavoriteTA.h"
#include "TVNP_PSL_FortificationPercentage.h"
#include "TVNP_PSL_NumKills.h"
#include "TVNP_PSL_NumPerimeterPoints.h"
#include "TVNP_PSL_NumTAs.h"
#include "TVNP_PSL_NumVeterans.h"
#include "TVNP_PSL_ScoreFromTAs.h"
#include "TVNP_PSL_TAEfficiency.h"
#include "TVNP_PSL_TAPoints.h"
#include "TVNP_PSL_TAStats.h"
#include "TVNP_PSL_Teams.h"

#include "QVH_Messaging.h"
#include "QVH_OnlineOptions.h"
#include "QVH_TestClock.h"
#include "QVH_TestMessages.h"

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace
{
	// One computation of a kind's line, released again.
	template <typename T, typename Check>
	void locComputed(Check aCheck)
	{
		T* line = T::Get();
		ASSERT_NE(line, nullptr);
		line->Update();
		aCheck(*line);
		line->Release();
		EXPECT_EQ(T::Peek(), nullptr);
	}

	void locExpectValues(const TVNP_ProducerStatsLine& aLine, const char* aLeft, const char* aRight, s32 aLeader)
	{
		EXPECT_TRUE(aLine.myValidFlag);
		EXPECT_EQ(TVNP_Narrow(aLine.myLeftValue), aLeft);
		EXPECT_EQ(TVNP_Narrow(aLine.myRightValue), aRight);
		EXPECT_EQ(aLine.myLeader, aLeader);
	}

	using Source = TVNP_ProducerStatsSource;

	// The online messaging service the producer talks to, over an outgoing
	// message the test reads; its answers are dispatched as its master
	// connection would. Start makes it anew, as a reconnect does.
	class OnlineService
	{
	public:
		OnlineService()
		{
			QVH_Clock::Set(&myClock);
			Start();
		}
		~OnlineService()
		{
			QVH_Messaging::Destroy();
			QVH_OnlineOptions::Destroy();
			QVH_Clock::Set(nullptr);
		}
		OnlineService(const OnlineService&) = delete;
		OnlineService& operator=(const OnlineService&) = delete;

		void Start()
		{
			QVH_Messaging::Destroy();
			myMessaging = QVH_Messaging::Create(myOutgoing, &myOwn);
			myOutgoing.Clear();
		}
		// A cached online profile.
		void Cache(u32 aProfileId, u32 aClan) { myMessaging->AddProfileToCache(QVH_Test::MakeProfile(u"P", aProfileId, aClan, 1, 0, 0)); }
		// Whether the brief information of aClan was asked for since the
		// last call.
		bool TakeBriefRequest(u32 aClan)
		{
			const std::vector<u8> sent = QVH_Test::PayloadsOf(QVH_Test::BytesOf(myOutgoing));
			myOutgoing.Clear();
			const std::vector<u8> request = QVH_Test::Payload().U16(49).U32(aClan).U32(0).myBytes;
			return std::search(sent.begin(), sent.end(), request.begin(), request.end()) != sent.end();
		}
		// The service's brief information of aClan.
		void AnswerBrief(u32 aClan, const std::u16string& aName)
		{
			std::unique_ptr<QN_ReadMessage> reader = QVH_Test::Payload().U16(50).Wide(aName).Wide(u"TAG").U32(aClan).Reader();
			u16 number = 0;
			ASSERT_TRUE(reader->ReadDelimiter(number));
			EXPECT_TRUE(myMessaging->HandleMessage(*reader, number));
		}

		QVH_Test::BareValues myBare;
		QVH_TestClock myClock;
		QN_WriteMessage myOutgoing{QVH_Test::CAPACITY};
		QVH_Profile myOwn;
		QVH_Messaging* myMessaging = nullptr;
	};

	TEST_F(TVNP_ProducerStatsTest, DominationRoundsTheLocalShareTurnedToTheLeftTeam)
	{
		const struct
		{
			f32 myBalance;
			s32 myLocalTeam;
			s32 myMode;
			const char* myLeft;
			const char* myRight;
			s32 myLeader;
		} cases[] = {
			{0.5f, 1, 0, "50%", "50%", -1},
			{0.504f, 1, 0, "50%", "50%", -1},
			{0.506f, 1, 0, "51%", "49%", 0},
			// The local player plays the right team: its share is the right one.
			{0.7f, 2, 0, "30%", "70%", 1},
			// An Assault match has no leader.
			{0.9f, 1, 1, "90%", "10%", -1},
		};
		for (const auto& c : cases)
		{
			SCOPED_TRACE(c.myBalance);
			mySource.myBalance = c.myBalance;
			mySource.myLocalTeam = c.myLocalTeam;
			mySource.myModeType = c.myMode;
			locComputed<TVNP_PSL_Domination>([&](const TVNP_PSL_Domination& aLine) {
				locExpectValues(aLine, c.myLeft, c.myRight, c.myLeader);
				EXPECT_EQ(TVNP_Narrow(aLine.myLabel), "Domination");
			});
		}
	}

	TEST_F(TVNP_ProducerStatsTest, PerimeterPointsCountTheActivePointsEachTeamOwns)
	{
		mySource.myCommandPoints = {{1, true, 3}, {2, true, 2}, {2, false, 5}, {0, true, 4}, {3, true, 6}, {1, true, 1}};
		locComputed<TVNP_PSL_NumPerimeterPoints>([](const TVNP_PSL_NumPerimeterPoints& aLine) {
			locExpectValues(aLine, "4", "2", 0);
			EXPECT_EQ(aLine.myCounts[0], 4);
			EXPECT_EQ(aLine.myCounts[1], 2);
		});
	}

	TEST_F(TVNP_ProducerStatsTest, FortificationIsTheBuiltShareOfTheOwnedSlots)
	{
		// {owner team of the slot's command point, unit, unit present, unit's team}
		const Source::FortificationSlot built{1, 7, true, 1};
		const Source::FortificationSlot empty{1, -1, false, 0};
		// Three owned slots of the left team, two built: 67 %; the right team
		// owns none: an empty value.
		mySource.mySlots = {built, built, empty};
		locComputed<TVNP_PSL_FortificationPercentage>(
			[](const TVNP_PSL_FortificationPercentage& aLine) { locExpectValues(aLine, "67%", "", 0); });
		// Equal shares: the side that built more slots no team owns leads; a
		// unit id the table does not hold is no building.
		mySource.mySlots = {{1, 3, true, 1}, {2, 4, true, 2}, {0, 9, true, 2}, {0, 10, false, 1}, {0, 600, true, 1}};
		locComputed<TVNP_PSL_FortificationPercentage>([](const TVNP_PSL_FortificationPercentage& aLine) {
			locExpectValues(aLine, "100%", "100%", 1);
			EXPECT_EQ(aLine.myNeutralBuilt[0], 0);
			EXPECT_EQ(aLine.myNeutralBuilt[1], 1);
		});
	}

	TEST_F(TVNP_ProducerStatsTest, VeteransArePastTwoThirdsOfTheirTypesLevels)
	{
		// {team, level, levels of the type}: 3 levels from level 3, 5 from
		// level 4, none from level 1.
		mySource.myUnits = {{1, 2, 3}, {1, 3, 3}, {1, 3, 5}, {1, 4, 5}, {2, 0, 0}, {2, 1, 0}, {3, 9, 3}};
		locComputed<TVNP_PSL_NumVeterans>([](const TVNP_PSL_NumVeterans& aLine) { locExpectValues(aLine, "2", "1", 0); });
	}

	TEST_F(TVNP_ProducerStatsTest, PlayerSumsNeedASimulationHereAndEfficiencyNeedsPointsSpent)
	{
		// {team, credits, TA points, has statistics, TA score, TA points spent}
		mySource.myPlayers = {{1, 100.4f, 2.5f, true, 30.0f, 10.0f}, {1, 50.0f, 1.0f, false, 99.0f, 99.0f},
			{2, 120.0f, 0.4f, true, 12.6f, 0.0f}, {3, 999.0f, 999.0f, true, 999.0f, 999.0f}};
		locComputed<TVNP_PSL_AvailableCredits>([](const TVNP_ProducerStatsLine& aLine) { locExpectValues(aLine, "150", "120", 0); });
		locComputed<TVNP_PSL_TAPoints>([](const TVNP_ProducerStatsLine& aLine) { locExpectValues(aLine, "4", "0", 0); });
		locComputed<TVNP_PSL_ScoreFromTAs>([](const TVNP_ProducerStatsLine& aLine) { locExpectValues(aLine, "30", "13", 0); });
		// The right team spent nothing: an empty value that counts as 0.
		locComputed<TVNP_PSL_TAEfficiency>([](const TVNP_ProducerStatsLine& aLine) { locExpectValues(aLine, "3.00", "", 0); });
		// A joined client (or a replay): no data, the last texts kept.
		mySource.mySimulationFlag = false;
		for (TVNP_ProducerStatsLine* line : {static_cast<TVNP_ProducerStatsLine*>(TVNP_PSL_AvailableCredits::Get()),
				 static_cast<TVNP_ProducerStatsLine*>(TVNP_PSL_TAPoints::Get()),
				 static_cast<TVNP_ProducerStatsLine*>(TVNP_PSL_ScoreFromTAs::Get()),
				 static_cast<TVNP_ProducerStatsLine*>(TVNP_PSL_TAEfficiency::Get())})
		{
			line->Update();
			EXPECT_FALSE(line->myValidFlag) << TVNP_Narrow(line->myLabel);
			line->Release();
		}
		// Without a statistics manager the two score lines have none either.
		mySource.mySimulationFlag = true;
		mySource.myStatsManagerFlag = false;
		locComputed<TVNP_PSL_ScoreFromTAs>([](const TVNP_ProducerStatsLine& aLine) { EXPECT_FALSE(aLine.myValidFlag); });
		locComputed<TVNP_PSL_AvailableCredits>([](const TVNP_ProducerStatsLine& aLine) { EXPECT_TRUE(aLine.myValidFlag); });
	}

	TEST_F(TVNP_ProducerStatsTest, KillsCountUnitsDestroyedByTheOtherTeamOnly)
	{
		// {victim team, killer team}
		const s32 kills[][2] = {{1, 2}, {1, 2}, {2, 1}, {1, 1}, {2, 0}, {3, 1}, {0, 2}};
		for (const auto& kill : kills)
			TVNP_PSL_NumKills::CountKill(kill[0], kill[1]);
		locComputed<TVNP_PSL_NumKills>([](const TVNP_ProducerStatsLine& aLine) { locExpectValues(aLine, "2", "1", 0); });
		TVNP_PSL_ResetCounters();
		locComputed<TVNP_PSL_NumKills>([](const TVNP_ProducerStatsLine& aLine) { locExpectValues(aLine, "0", "0", -1); });
	}

	TEST_F(TVNP_ProducerStatsTest, TacticalAidUsesGiveTheCountAndTheFavourite)
	{
		mySource.mySupportNames = {u"Artillery", u"Napalm", u"Airstrike"};
		// The left team: Napalm and Airstrike three times each, the lower
		// index shows with a "+"; the right team: Artillery twice, alone.
		for (s32 i = 0; i < 3; ++i)
		{
			TVNP_PSL_TAStats::CountSupportThingUse(1, 2);
			TVNP_PSL_TAStats::CountSupportThingUse(1, 1);
		}
		TVNP_PSL_TAStats::CountSupportThingUse(2, 0);
		TVNP_PSL_TAStats::CountSupportThingUse(2, 0);
		// Neither side's team, or an index past the table: not counted.
		TVNP_PSL_TAStats::CountSupportThingUse(3, 0);
		TVNP_PSL_TAStats::CountSupportThingUse(1, TVNP_PSL_TAStats::NUM_TA_INDICES);
		TVNP_PSL_TAStats::CountSupportThingUse(1, -1);
		locComputed<TVNP_PSL_NumTAs>([](const TVNP_ProducerStatsLine& aLine) { locExpectValues(aLine, "6", "2", 0); });
		locComputed<TVNP_PSL_FavoriteTA>([](const TVNP_ProducerStatsLine& aLine) {
			EXPECT_EQ(TVNP_Narrow(aLine.myLeftValue), "3: +Napalm");
			EXPECT_EQ(TVNP_Narrow(aLine.myRightValue), "2: Artillery");
			EXPECT_EQ(aLine.myLeader, -1);
		});
		EXPECT_EQ(TVNP_PSL_TAStats::ourFavoriteIndex[0], 1);
		EXPECT_FALSE(TVNP_PSL_TAStats::ourFavoriteUniqueFlag[0]);
		// A favourite outside the support list shows nothing; a side without
		// uses nothing either.
		TVNP_PSL_ResetCounters();
		TVNP_PSL_TAStats::CountSupportThingUse(1, 7);
		Step(1);
		locComputed<TVNP_PSL_FavoriteTA>([](const TVNP_ProducerStatsLine& aLine) {
			EXPECT_TRUE(aLine.myValidFlag);
			EXPECT_EQ(TVNP_Narrow(aLine.myLeftValue), "");
			EXPECT_EQ(TVNP_Narrow(aLine.myRightValue), "");
		});
		EXPECT_EQ(TVNP_PSL_TAStats::ourFavoriteIndex[0], 7);
		EXPECT_EQ(TVNP_PSL_TAStats::ourFavoriteIndex[1], -1);
	}

	TEST_F(TVNP_ProducerStatsTest, TeamNamesComeFromTheOverrideTheHumanTheClanOrTheTeam)
	{
		TVNP_PSL_Teams* teams = TVNP_PSL_Teams::Get();
		ASSERT_NE(teams, nullptr);
		// No players: the default names of the two teams.
		mySource.myRightTeam = 3;
		teams->Update();
		locExpectValues(*teams, "US", "USSR", -1);
		EXPECT_TRUE(teams->myLabel.empty());
		// One human each, a computer player and a spectator aside.
		AddHuman(1, u"Anna");
		AddHuman(3, u"Boris");
		TVNP_ProducerStatsSource::PlayerRecord bot;
		bot.mySpectatorFlag = false;
		bot.myInUseFlag = true;
		bot.myTeam = 1;
		bot.myKind = 1;
		bot.myName = u"Bot";
		mySource.myRecords.push_back(bot);
		Step(1001);
		teams->Update();
		locExpectValues(*teams, "Anna", "Boris", -1);
		// Two humans of one clan: the clan's name once it arrives (cut to 31
		// characters); two of different clans: the team's name.
		AddHuman(1, u"Carl", 0);
		mySource.myRecords[0].myClanId = 7;
		mySource.myRecords.back().myClanId = 7;
		AddHuman(3, u"Dana", 9);
		mySource.myRecords[1].myClanId = 8;
		Step(1001);
		teams->Update();
		locExpectValues(*teams, "US", "USSR", -1);
		EXPECT_EQ(teams->myClanIds[0], 7);
		EXPECT_EQ(teams->myClanIds[1], 0);
		EXPECT_TRUE(teams->OnClanInfoResult(7, u"The Very Long Clan Name Of The Harbor Watch"));
		EXPECT_EQ(teams->myClanNames[0].size(), TVNP_PSL_Teams::MAX_CLAN_NAME_LENGTH);
		Step(1001);
		teams->Update();
		EXPECT_EQ(TVNP_Narrow(teams->myLeftValue), "The Very Long Clan Name Of The ");
		// Both teams of the same clan show their teams' names.
		mySource.myRecords[1].myClanId = 7;
		mySource.myRecords.back().myClanId = 7;
		Step(1001);
		teams->Update();
		locExpectValues(*teams, "US", "USSR", -1);
		EXPECT_EQ(teams->myClanIds[0], 0);
		// The producer's override wins over everything, the other side keeps
		// its own.
		TVNP_ProducerGuiHandler::EditSettings().myLeftTeam = "Blue Harbor";
		Step(1001);
		teams->Update();
		locExpectValues(*teams, "Blue Harbor", "USSR", -1);
		teams->Release();
	}

	// With the online service a record without a clan takes its cached
	// profile's (an uncached one is asked for and counts without a clan);
	// a side's clan is asked for and its name shown once the service
	// answers, also from a service made anew by a reconnect. With the
	// producer's online switch off nothing is asked.
	TEST_F(TVNP_ProducerStatsTest, TeamClansComeFromTheOnlineProfilesAndTheirNamesFromTheServicesAnswers)
	{
		OnlineService service;
		struct SwitchBack
		{
			~SwitchBack() { TVNP_ProducerGuiHandler::EditSettings().myEnableVornholdCommFlag = true; }
		} switchBack;
		TVNP_PSL_Teams* teams = TVNP_PSL_Teams::Get();
		ASSERT_NE(teams, nullptr);
		service.Cache(501, 7);
		service.Cache(503, 8);
		for (const auto& [team, name, profile] : {std::tuple{1, u"Anna", 501}, std::tuple{1, u"Carl", 502},
				 std::tuple{2, u"Boris", 503}})
		{
			AddHuman(team, name);
			mySource.myRecords.back().myProfileId = profile;
		}
		Step(1001);
		teams->Update();
		// Carl's profile is not cached: the left team has no one clan yet.
		locExpectValues(*teams, "US", "Boris", -1);
		EXPECT_EQ(teams->myClanIds[0], 0);
		EXPECT_EQ(teams->myClanIds[1], 8);
		EXPECT_TRUE(service.TakeBriefRequest(8));
		service.myMessaging->Update();
		EXPECT_TRUE(service.myMessaging->GetProfilesInFlight().Contains(502));

		// Carl's record comes with clan 7: the left team is clan 7, whose
		// name shows once the service tells it.
		service.Cache(502, 7);
		Step(1001);
		teams->Update();
		EXPECT_EQ(teams->myClanIds[0], 7);
		EXPECT_TRUE(service.TakeBriefRequest(7));
		EXPECT_EQ(TVNP_Narrow(teams->myLeftValue), "US");
		service.AnswerBrief(7, u"Harbor Watch");
		Step(1001);
		teams->Update();
		locExpectValues(*teams, "Harbor Watch", "Boris", -1);

		// A reconnect: the new service's profiles name clan 9, whose
		// answer reaches the line through the new service.
		service.Start();
		service.Cache(501, 9);
		service.Cache(502, 9);
		Step(1001);
		teams->Update();
		EXPECT_EQ(teams->myClanIds[0], 9);
		EXPECT_TRUE(service.TakeBriefRequest(9));
		service.AnswerBrief(9, u"Night Owls");
		Step(1001);
		teams->Update();
		EXPECT_EQ(TVNP_Narrow(teams->myLeftValue), "Night Owls");

		// The producer's online switch off: no profile and no clan.
		TVNP_ProducerGuiHandler::EditSettings().myEnableVornholdCommFlag = false;
		mySource.myRecords.back().myProfileId = 504;
		Step(1001);
		teams->Update();
		locExpectValues(*teams, "US", "Boris", -1);
		EXPECT_EQ(teams->myClanIds[0], 0);
		EXPECT_EQ(teams->myClanIds[1], 0);
		service.myMessaging->Update();
		EXPECT_FALSE(service.myMessaging->GetProfilesInFlight().Contains(504));
		EXPECT_FALSE(service.TakeBriefRequest(9));
		teams->Release();
	}

	TEST_F(TVNP_ProducerStatsTest, LinesAreSharedAndHoldTheirReferences)
	{
		TVNP_PSL_TAEfficiency* efficiency = TVNP_PSL_TAEfficiency::Get();
		ASSERT_NE(efficiency, nullptr);
		// The efficiency line holds the score line.
		ASSERT_NE(TVNP_PSL_ScoreFromTAs::Peek(), nullptr);
		EXPECT_EQ(TVNP_PSL_ScoreFromTAs::Peek()->myRefCount, 1);
		TVNP_PSL_ScoreFromTAs* score = TVNP_PSL_ScoreFromTAs::Get();
		EXPECT_EQ(score->myRefCount, 2);
		EXPECT_EQ(TVNP_PSL_TAEfficiency::Get(), efficiency);
		EXPECT_EQ(efficiency->myRefCount, 2);
		efficiency->Release();
		efficiency->Release();
		EXPECT_EQ(TVNP_PSL_TAEfficiency::Peek(), nullptr);
		EXPECT_EQ(score->myRefCount, 1);
		score->Release();
		EXPECT_EQ(TVNP_PSL_ScoreFromTAs::Peek(), nullptr);
		// "TAs Used" and "Favorite TA" share one TVNP_PSL_TAStats.
		TVNP_PSL_NumTAs* used = TVNP_PSL_NumTAs::Get();
		TVNP_PSL_FavoriteTA* favorite = TVNP_PSL_FavoriteTA::Get();
		ASSERT_NE(TVNP_PSL_TAStats::Peek(), nullptr);
		EXPECT_EQ(TVNP_PSL_TAStats::Peek()->myRefCount, 2);
		used->Release();
		favorite->Release();
		EXPECT_EQ(TVNP_PSL_TAStats::Peek(), nullptr);
	}

	TEST_F(TVNP_ProducerStatsTest, UpdatesAreThrottledByTheKindsPeriodAcrossTheClockWrap)
	{
		TVNP_PSL_NumKills* kills = TVNP_PSL_NumKills::Get();
		TVNP_PSL_NumPerimeterPoints* points = TVNP_PSL_NumPerimeterPoints::Get();
		TVNP_PSL_Teams* teams = TVNP_PSL_Teams::Get();
		auto killsShown = [&] { return TVNP_Narrow(kills->myLeftValue); };
		auto pointsShown = [&] { return TVNP_Narrow(points->myLeftValue); };
		auto teamShown = [&] { return TVNP_Narrow(teams->myLeftValue); };
		// The clock just before its wrap: every line computes.
		QI_Time::ourLastUpdateStamp = 0xFFFFFF00u;
		mySource.myCommandPoints = {{1, true, 1}};
		for (TVNP_ProducerStatsLine* line : {static_cast<TVNP_ProducerStatsLine*>(kills),
				 static_cast<TVNP_ProducerStatsLine*>(points), static_cast<TVNP_ProducerStatsLine*>(teams)})
			line->Update();
		EXPECT_EQ(killsShown(), "0");
		EXPECT_EQ(pointsShown(), "1");
		EXPECT_EQ(teamShown(), "US");
		// Within the same millisecond nothing computes again.
		TVNP_PSL_NumKills::CountKill(1, 2);
		mySource.myCommandPoints = {{1, true, 2}};
		AddHuman(1, u"Anna");
		kills->Update();
		EXPECT_EQ(killsShown(), "0");
		// One millisecond on (across the wrap for none yet): kills again,
		// perimeter points not before 100 ms, the teams not before 1 s.
		Step(1);
		kills->Update();
		points->Update();
		teams->Update();
		EXPECT_EQ(killsShown(), "1");
		EXPECT_EQ(pointsShown(), "1");
		EXPECT_EQ(teamShown(), "US");
		// 0x100 ms on, the stamp has wrapped past 0: perimeter points compute.
		Step(0x100);
		ASSERT_LT(QI_Time::ourLastUpdateStamp.load(), 0x100u);
		points->Update();
		teams->Update();
		EXPECT_EQ(pointsShown(), "2");
		EXPECT_EQ(teamShown(), "US");
		Step(1000);
		teams->Update();
		EXPECT_EQ(teamShown(), "Anna");
		kills->Release();
		points->Release();
		teams->Release();
	}
}
