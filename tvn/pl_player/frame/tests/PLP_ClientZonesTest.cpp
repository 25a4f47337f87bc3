// The client's deployment zones on a host: the view beside the harbor's
// assault match shows the starting areas in a zone manager of its own (the
// first team's area in slot 0, swapped in assault round 2, on the minimap by
// the zone's name) while the match's manager, which decides where units may
// deploy, stays as it was.
#include "PLP_Player.h"

#include "PLP_HarborMatchTestSupport.h"

#include "PLG_Game.h"
#include "QC_Hash.h"
#include "TVNO_DeploymentZone.h"
#include "TVNO_DeploymentZoneManager.h"
#include "TVNP_DeploymentZoneManager.h"
#include "TVNP_GameMode.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
	constexpr const char* locTeam1Area = "maps\\harbor\\harbor_zone_team1.tga";
	constexpr const char* locTeam2Area = "maps\\harbor\\harbor_zone_team2.tga";

	// What a zone manager holds: its zones, each team's list (by name) and
	// each team's tile image.
	struct ZoneState
	{
		std::vector<std::string> myZones;
		std::vector<std::string> myTeams[2];
		std::vector<u8> myImages[2];
		bool operator==(const ZoneState&) const = default;
	};

	ZoneState locState(TVNO_DeploymentZoneManager& someZones)
	{
		ZoneState state;
		for (s32 i = 0; i < someZones.GetZoneCount(); ++i)
			state.myZones.push_back(someZones.GetZone(i)->GetName());
		for (s32 team = 0; team < 2; ++team)
		{
			QC_GrowingArray<TVNO_DeploymentZone*> list;
			(void)list.Init(4, 4);
			(void)someZones.GetTeamZones(team, list);
			for (const TVNO_DeploymentZone* zone : list)
				state.myTeams[team].push_back(zone->GetName());
			const u8* image = someZones.GetTeamImage(team);
			state.myImages[team].assign(image, image + TVNO_DeploymentZoneManager::TILE_SIDE * TVNO_DeploymentZoneManager::TILE_SIDE);
		}
		return state;
	}

	class PLP_ClientZonesTest : public PLP_HarborMatchTest
	{
	protected:
		void TearDown() override
		{
			ReleaseViewAndMatch(myView, myBots, myBotOptions);
			PLP_HarborMatchTest::TearDown();
		}

		std::unique_ptr<PLP_Player> myView;
		std::unique_ptr<PL_CAI_BotContainer> myBots;
		std::unique_ptr<TVNO_BotOptions> myBotOptions;
	};
}

TEST_F(PLP_ClientZonesTest, OnAHostTheViewShowsTheStartingAreasInItsOwnZonesAndTheMatchsStayAsTheyWere)
{
	PLG_Game* game = BuildHarborMatch(false, "maps/harbor/harbor_assault.ice");
	ASSERT_NE(game, nullptr) << myLog.Joined();
	TVNO_DeploymentZoneManager* matchZones = TVNO_DeploymentZoneManager::GetExisting();
	ASSERT_NE(matchZones, nullptr);
	myView = std::make_unique<PLP_Player>(HostedViewSetup(0));
	ASSERT_TRUE(game->AddPlayer(myView.get()));
	ASSERT_TRUE(game->PlayerHaveFinishedLoading(myView.get()));
	ASSERT_TRUE(game->PlayerJoinTeam(myView.get(), myBuilder->GetTeams().myFirstTeam, false, false));
	// The match starts and sets its starting areas up (the view hears of
	// them through its zone events).
	for (s32 step = 1; step <= 240 && matchZones->GetZoneCount() == 0; ++step)
	{
		QI_Time::ourElapsedTime = 0.25f;
		QI_Time::ourCurrentTime = f32(step) * 0.25f;
		ASSERT_EQ(game->Update(), PLG_Game::GAME_RUNNING);
	}
	const ZoneState before = locState(*matchZones);
	ASSERT_EQ(before.myZones, (std::vector<std::string>{locTeam1Area, locTeam2Area}));

	TVNP_DeploymentZoneManager* client = myView->GetClientZones();
	ASSERT_NE(client, nullptr);
	TVNO_DeploymentZoneManager& clientZones = client->GetZones();
	ASSERT_NE(&clientZones, matchZones);
	EXPECT_EQ(TVNO_DeploymentZoneManager::GetExisting(), matchZones);
	EXPECT_EQ(locState(*matchZones), before);

	struct Case
	{
		const char* myStep;
		s32 myPhase; // the assault phase the game reports; -1: none (the join)
		std::vector<std::string> myTeam1Slot;
		std::vector<std::string> myTeam2Slot;
	};
	const Case cases[] = {
		{"joined the first team", -1, {locTeam1Area}, {locTeam2Area}},
		{"round 1", TVNP_GameMode::PHASE_ROUND1, {locTeam1Area}, {locTeam2Area}},
		{"the pause: the sides change", TVNP_GameMode::PHASE_PAUSE, {locTeam2Area}, {locTeam1Area}},
	};
	for (const Case& step : cases)
	{
		SCOPED_TRACE(step.myStep);
		if (step.myPhase >= 0)
		{
			ASSERT_TRUE(myView->SetGameModeData_Int(TVNP_GameMode::DATA_ASSAULT_PHASE, step.myPhase));
		}
		const ZoneState shown = locState(clientZones);
		EXPECT_EQ(shown.myTeams[0], step.myTeam1Slot);
		EXPECT_EQ(shown.myTeams[1], step.myTeam2Slot);
		// Each starting area once among the shown zones and on the minimap.
		ASSERT_EQ(client->GetShownZones().Count(), 2);
		for (const char* area : {locTeam1Area, locTeam2Area})
		{
			const PLP_MapMarker* marker = myView->GetMapMarkers().Find(QC_HashString(area));
			ASSERT_NE(marker, nullptr) << area;
			EXPECT_STREQ(marker->myIconName.GetText(), area);
			EXPECT_GT(marker->myRadius, 0.0f);
		}
		// The match deploys where it did.
		EXPECT_EQ(locState(*matchZones), before);
	}
}
