// Single-player bot matches of the harbor in each game mode (domination,
// assault, team deathmatch, tug-of-war), the view playing on the first team
// beside the computer players: after the match the view's command points
// with their perimeter points, its squads, its scores and its objectives
// are the game's, and the announcer said the lines of the match's events in
// order (a golden list per mode).
#include "PLP_Player.h"
#include "PLP_PlayerTestAccess.h"

#include "PLP_HarborMatchTestSupport.h"
#include "PLP_ModeObjectsMatchCheck.h"

#include "PLCO_IGame.h"
#include "PLP_GeneralFeedback.h"
#include "PLG_Player.h"
#include "PLG_PlayerContainer.h"
#include "PLG_Unit.h"
#include "PLG_UnitContainer.h"
#include "PLP_PredefinedSquad.h"
#include "PLP_SquadContainer.h"
#include "PLP_UnitContainer.h"
#include "TVNG_CommandPoint.h"
#include "TVNG_CommandPointContainer.h"
#include "TVNG_PerimeterPoint.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace
{
	constexpr f32 locModeMatchStep = 0.25f;

	class PLP_PlayerModesMatchTest : public PLP_HarborMatchTest
	{
	protected:
		void TearDown() override
		{
			ReleaseViewAndMatch(myView, myBots, myBotOptions);
			PLP_HarborMatchTest::TearDown();
		}

		// The mode's match to its end (at most aSeconds), the view on the
		// first team in slot 0.
		s32 PlayMatch(const char* aMission, f32 aSeconds)
		{
			if (!BuildHarborMatch(true, aMission))
				return -1;
			myBotOptions = std::make_unique<TVNO_BotOptions>();
			myBotOptions->myBotMode = TVNO_BotOptions::BOT_MODE_EVEN_TEAMS;
			myBotOptions->myAutoEvenTeamOptions.myPlayersPerTeam = 2;
			myBots.reset(PL_CAI_MakeTestBots(myBuilder->GetGame(), &myBuilder->GetMission(), &myBuilder->GetTeams(), myBotOptions.get()));
			EXPECT_NE(myBots, nullptr) << myLog.Joined();
			PLP_Player::Setup setup = HostedViewSetup(0);
			setup.myNetworkPlayFlag = false;
			setup.myMultiplayerFlag = false;
			myView = std::make_unique<PLP_Player>(setup);
			PLG_Game* game = myBuilder->GetGame();
			EXPECT_TRUE(game->AddPlayer(myView.get()));
			EXPECT_TRUE(game->PlayerHaveFinishedLoading(myView.get()));
			EXPECT_TRUE(game->PlayerJoinTeam(myView.get(), myBuilder->GetTeams().myFirstTeam, false, false));
			s32 code = PLG_Game::GAME_RUNNING;
			for (s32 step = 1; code == PLG_Game::GAME_RUNNING && f32(step) * locModeMatchStep <= aSeconds; ++step)
			{
				QI_Time::ourElapsedTime = locModeMatchStep;
				QI_Time::ourCurrentTime = f32(step) * locModeMatchStep;
				code = game->Update();
				if (myBots)
				{
					EXPECT_TRUE(myBots->Update());
				}
				PLP_PlayerTestAccess::UpdateGeneralFeedback(*myView);
				myCaptureWatch.Step(*myView); // the client rings follow every capture
			}
			myEndTime = QI_Time::ourCurrentTime;
			// A match stopped while it runs: its scores changed since the
			// last broadcast; the next one goes out now.
			if (code == PLG_Game::GAME_RUNNING)
			{
				game->GetPlayers().myMatch.myNow += 1.0f;
				game->GetPlayers().DivizizarScores();
			}
			return code;
		}

		// The announcer's lines of the match, in order, against aGolden.
		void CompareTheAnnouncer(const std::vector<std::string>& aGolden)
		{
			std::vector<std::string> said;
			for (const PLP_GeneralFeedback::Played& played : myView->GetGeneralFeedback().GetPlayed())
				said.push_back(PLP_GeneralFeedback::ourGroupNames[played.myGroup]);
			EXPECT_EQ(said, aGolden);
		}
		// The final countdown's ten lines.
		static std::vector<std::string> Countdown(std::vector<std::string> aBefore)
		{
			for (s32 second = 10; second >= 1; --second)
			{
				char name[32];
				std::snprintf(name, sizeof(name), "my%02dsecremainSound", second);
				aBefore.push_back(name);
			}
			return aBefore;
		}

		// The view's state against the game's after the match.
		void CompareWithTheGame(const char* aMode)
		{
			SCOPED_TRACE(aMode);
			PLP_Player& view = *myView;
			PLG_Game& game = *myBuilder->GetGame();
			// The client game-mode objects.
			PLP_CheckModeObjectsAgainstTheGame(view, game);
			std::printf("%s: the client rings followed %d captures\n", aMode, myCaptureWatch.myCaptures);
			// The minimap shows each perimeter point's owner: neutral, ours or
			// the enemy's as seen from the own team.
			const TVNG_CommandPointContainer* points = TVNG_CommandPointContainer::GetCurrent();
			const s32 count = points ? points->GetCount() : 0;
			const s32 ownTeam = PLP_PlayerTestAccess::OwnTeam(view);
			for (s32 i = 0; i < count; ++i)
			{
				const TVNG_CommandPoint* point = points->GetCommandPoint(i);
				for (s32 p = 0; p < point->GetNumPerimeterPoints(); ++p)
				{
					const TVNG_PerimeterPoint* perimeter = point->GetPerimeterPoint(p);
					const s32 owner = perimeter->GetTeam();
					const s32 marker = owner == 0 ? PLP_CommandPoints::MARKER_NEUTRAL
						: owner == ownTeam        ? PLP_CommandPoints::MARKER_OURS
												  : PLP_CommandPoints::MARKER_ENEMY;
					EXPECT_EQ(PLP_CommandPoints::GetActiveMarker(view.GetMapMarkers(), perimeter->GetId()), marker)
						<< perimeter->GetId();
				}
			}
			// Squads: every unit of the game in a squad is a member of the
			// view's squad of that id.
			const PLG_UnitContainer& units = game.GetUnits();
			u32 squadMembers = 0;
			for (u16 id = 0; id < PLP_UnitContainer::NUM_SLOTS; ++id)
			{
				const PLG_Unit* unit = units.GetUnit(id);
				if (!unit || unit->GetSquadId() == 0)
					continue;
				const PLP_PredefinedSquad* squad = view.GetSquads().GetSquad(unit->GetSquadId());
				ASSERT_NE(squad, nullptr) << "squad " << unit->GetSquadId();
				EXPECT_TRUE(squad->HasMember(id)) << "unit " << id;
				++squadMembers;
			}
			// Scores: the players' totals as the game last sent them.
			for (u32 slot = 0; slot < PLG_PlayerContainer::NUM_SLOTS; ++slot)
				if (const PLG_Player* player = game.GetPlayers().GetSlot(slot); player && game.GetPlayers().IsActive(slot))
				{
					EXPECT_EQ(view.GetGameModeData().GetScore(u8(slot)), player->myTotalScore) << "slot " << slot;
				}
			// Objectives: each names a command point of the game.
			const PLP_Objectives& objectives = view.GetObjectives();
			for (s32 i = 0; i < objectives.GetCount(); ++i)
			{
				const PLP_Objectives::Objective* objective = objectives.GetAt(i);
				if (objective->objectiveType >= PLP_Objectives::OBJECTIVE_TYPE_ATTACK_CP)
				{
					EXPECT_NE(view.FindCommandPoint(s32(objective->hashedName)), nullptr) << objective->hashedName;
				}
			}
			std::printf("%s: mode type %d, ended at %.2f s, %d command points, %u squad members, %d objectives (%u set), the view's "
						"score %d\n",
				aMode, view.GetGameModeData().GetInt(0), myEndTime, count, squadMembers, objectives.GetCount(),
				view.GetArrivals(PLP_EventTable::FindOperation("SetObjective")), view.GetGameModeData().GetScore(0));
		}

		std::unique_ptr<TVNO_BotOptions> myBotOptions;
		std::unique_ptr<PL_CAI_BotContainer> myBots;
		std::unique_ptr<PLP_Player> myView;
		PLP_ModeObjectsCaptureWatch myCaptureWatch;
		f32 myEndTime = 0.0f;
	};
}

TEST_F(PLP_PlayerModesMatchTest, TheViewOfADominationMatchEqualsTheGame)
{
	EXPECT_NE(PlayMatch("maps/harbor/harbor.ice", 1800.0f), -1) << myLog.Joined();
	CompareWithTheGame("domination");
	// The match time is called down, and again in overtime.
	std::vector<std::string> golden = Countdown({ "my10minRemainSound", "my5minRemainSound", "my3minRemainSound", "my1minRemainSound" });
	golden = Countdown(golden);
	CompareTheAnnouncer(golden);
}

TEST_F(PLP_PlayerModesMatchTest, TheViewOfAnAssaultMatchEqualsTheGame)
{
	EXPECT_NE(PlayMatch("maps/harbor/harbor_assault.ice", 3600.0f), -1) << myLog.Joined();
	CompareWithTheGame("assault");
	// The mode set the first team's attack and defend objectives.
	EXPECT_GT(myView->GetObjectives().GetCount(), 0);
	// The first ready drop ship after the start is not called; the second
	// round's start for the attackers (the first team), then its time.
	CompareTheAnnouncer(Countdown({ "myDropshipAtBase", "myAssaultRound2AttackerStartUpSounds", "my10minRemainSound",
		"my5minRemainSound", "my3minRemainSound", "my1minRemainSound" }));
}

TEST_F(PLP_PlayerModesMatchTest, TheViewOfATeamDeathmatchEqualsTheGame)
{
	EXPECT_NE(PlayMatch("maps/harbor/harbor_tdm.ice", 1800.0f), -1) << myLog.Joined();
	CompareWithTheGame("team deathmatch");
	CompareTheAnnouncer(Countdown({ "my1minRemainSound" }));
}

TEST_F(PLP_PlayerModesMatchTest, TheViewOfATugOfWarMatchEqualsTheGame)
{
	EXPECT_NE(PlayMatch("maps/harbor/harbor_tow.ice", 3600.0f), -1) << myLog.Joined();
	CompareWithTheGame("tug-of-war");
	CompareTheAnnouncer(Countdown({ "my1minRemainSound" }));
}
