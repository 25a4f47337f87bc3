// The unit parts through matches of the harbor: in a bot match every shot
// the game fires is shown by the shooter of its index (an animation, the
// projectile asked of the effect container, and a fire sound while the
// unit shows), and the turret and barrel point where the game's aim says;
// a squad boards a transport, rides and leaves it as the game orders, seen
// through the view (the matchsim scenario "harbor_transport"); the tide
// layer lays its bridge by the gully and takes it up again ("harbor_bridge").
//
// The view hands each projectile event to the shooter of its index, which
// asks the view's effect container for the projectile: the test watches the
// events and finds each shot's projectile flying from the shot's muzzle.
// The turrets turn by the aim records the game's unit frames carry.
#include "PLP_HarborMatchTestSupport.h"
#include "PLP_Player.h"
#include "PLP_ShotWatchView.h"

#include "PLCO_PlayerInfoTable.h"
#include "PLG_Game.h"
#include "PLG_Unit.h"
#include "PLG_MatchContext.h"
#include "PLG_UnitContainer.h"
#include "PLP_BridgeLayer.h"
#include "PLP_EffectContainer.h"
#include "PLP_Projectile.h"
#include "PLP_MultipleShooter.h"
#include "PLP_UnitRelations.h"
#include "PLP_VisualRep.h"
#include "PLP_Shooter.h"
#include "PLP_Unit.h"
#include "PLP_UnitContainer.h"
#include "PLP_UnitRelations.h"
#include "PL_CAI_BotContainer.h"
#include "PL_CAI_HarborBotTest.h"
#include "TVNO_BotOptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <memory>
#include <utility>
#include <vector>

namespace
{
	constexpr f32 locStep = 0.25f;

	class PLP_PlayerPartsMatchTest : public PLP_HarborMatchTest
	{
	protected:
		void TearDown() override
		{
			ReleaseViewAndMatch(myView, myBots, myBotOptions);
			PLP_HarborMatchTest::TearDown();
		}

		// The view in slot 0 of the built match, loaded.
		void JoinView()
		{
			PLP_Player::Setup setup;
			setup.myPlayerTable = &myBuilder->GetMission().GetPlayerTable();
			setup.myPlayingTeams = &myBuilder->GetTeams();
			setup.mySlot = 0;
			setup.myGame = myBuilder->GetGame();
			setup.myNetworkPlayFlag = true;
			setup.myMultiplayerFlag = true;
			setup.myMission = &myBuilder->GetMission();
			setup.myUnitTypes = myBuilder->GetUnitTypes();
			myView = std::make_unique<PLP_ShotWatchView>(setup);
			(void)myView->PrecacheObjects();
			ASSERT_TRUE(myView->InitEffects()) << myLog.Joined();
			ASSERT_TRUE(myBuilder->GetGame()->AddPlayer(myView.get()));
			ASSERT_TRUE(myBuilder->GetGame()->PlayerHaveFinishedLoading(myView.get()));
		}
		// Game steps and the view's frames up to aTime seconds.
		void PlayTo(f32 aTime)
		{
			while (f32(myStep + 1) * locStep <= aTime)
			{
				++myStep;
				QI_Time::ourElapsedTime = locStep;
				QI_Time::ourCurrentTime = f32(myStep) * locStep;
				(void)myBuilder->GetGame()->Update();
				myView->GetUnitTable().Update();
			}
		}

		std::unique_ptr<TVNO_BotOptions> myBotOptions;
		std::unique_ptr<PL_CAI_BotContainer> myBots;
		std::unique_ptr<PLP_ShotWatchView> myView;
		s32 myStep = 0;
	};
}

TEST_F(PLP_PlayerPartsMatchTest, EveryShotOfAHostedBotMatchIsShownByItsShooterWithTheBarrelWhereTheGameAims)
{
	ASSERT_NE(BuildHarborMatch(false), nullptr) << myLog.Joined();
	myBotOptions = std::make_unique<TVNO_BotOptions>();
	myBotOptions->myBotMode = TVNO_BotOptions::BOT_MODE_EVEN_TEAMS;
	myBotOptions->myAutoEvenTeamOptions.myPlayersPerTeam = 2;
	myBots.reset(PL_CAI_MakeTestBots(myBuilder->GetGame(), &myBuilder->GetMission(), &myBuilder->GetTeams(), myBotOptions.get()));
	ASSERT_NE(myBots, nullptr) << myLog.Joined();
	JoinView();
	ASSERT_FALSE(HasFatalFailure());
	s32 code = PLG_Game::GAME_RUNNING;
	for (s32 step = 1; code == PLG_Game::GAME_RUNNING && f32(step) * locStep <= 1800.0f; ++step)
	{
		QI_Time::ourElapsedTime = locStep;
		QI_Time::ourCurrentTime = f32(step) * locStep;
		code = myBuilder->GetGame()->Update();
		EXPECT_TRUE(myBots->Update());
		myView->MatchShotsWithBarrels();
		myView->GetUnitTable().Update();
	}
	const auto quantile = PLP_Quantile;
	const std::vector<f32>& headings = myView->myHeadingMisses;
	const std::vector<f32>& pitches = myView->myPitchMisses;
	std::printf("%u shots of %zu shooters, %u while shown; %zu shots of turrets: heading miss median %.4f, 95%% %.4f, worst %.4f; "
				"pitch miss median %.4f, 95%% %.4f, worst %.4f (rad)\n",
		myView->myTotal, myView->myShots.size(), myView->myShotsWhileShown, headings.size(), quantile(headings, 0.5f),
		quantile(headings, 0.95f), quantile(headings, 1.0f), quantile(pitches, 0.5f), quantile(pitches, 0.95f), quantile(pitches, 1.0f));
	ASSERT_GT(myView->myTotal, 100u);
	ASSERT_GT(myView->myAimedFrames, 0u);
	// Every shot was shown by the shooter of its index.
	EXPECT_EQ(myView->myShownShots, myView->myTotal);
	EXPECT_GT(myView->myShotsWhileShown, 0u);
	// Each turret's barrel, as its step's aim frame turned it, points along
	// its shot within 0.08 rad in heading (the frame heading's 256ths of a
	// turn and the ammunition's spread) and 0.03 rad in pitch.
	ASSERT_GT(headings.size(), 100u);
	EXPECT_LT(quantile(headings, 1.0f), 0.08f);
	EXPECT_LT(quantile(pitches, 1.0f), 0.03f);
}

TEST_F(PLP_PlayerPartsMatchTest, ASquadBoardsATransportRidesInItAndLeavesItAsTheGameOrdersSeenThroughTheView)
{
	PLG_Game* game = BuildHarborMatch(false);
	ASSERT_NE(game, nullptr) << myLog.Joined();
	JoinView();
	ASSERT_FALSE(HasFatalFailure());
	ASSERT_TRUE(game->PlayerJoinTeam(myView.get(), 1, false, false));
	PlayTo(2.0f);
	// The squad (a leader, two riflemen, an engineer) and the transport.
	std::vector<u16> squad;
	u16 transport = 0;
	{
		const PLG_MatchContext::Scope entered(*game);
		PLG_Player* owner = game->GetPlayers().GetSlot(0);
		ASSERT_NE(owner, nullptr);
		for (const char* type : { "pierSquad", "tideRunner" })
		{
			PLG_Unit::CreateArgs args;
			args.myOwner = owner;
			args.myType = myBuilder->GetUnitTypes()->GetUnitTypeByName(type);
			args.myPosition.Set(std::string(type) == "pierSquad" ? 300.0f : 330.0f, 0.0f, 300.0f);
			args.mySpawnSource = PLG_UnitContainer::SPAWN_SOURCE_SCRIPT;
			PLG_Unit* unit = game->GetUnits().CreateUnit(args);
			ASSERT_NE(unit, nullptr) << type << myLog.Joined();
			if (std::string(type) == "tideRunner")
				transport = unit->GetAgentId();
		}
		for (u16 id = 0; id < PLP_UnitContainer::NUM_SLOTS; ++id)
			if (const PLG_Unit* unit = game->GetUnits().GetUnit(id); unit && id != transport)
				squad.push_back(id);
	}
	ASSERT_GE(squad.size(), 2u);
	PlayTo(4.0f);
	const PLG_Unit* leader = game->GetUnits().GetUnit(squad[0]);
	ASSERT_TRUE(game->ContainerLoad(myView.get(), transport, u16(leader->GetSquadId()), false));
	PlayTo(60.0f);
	const PLP_UnitContainer& table = myView->GetUnitTable();
	const PLP_Unit* carrier = table.GetUnit(transport);
	ASSERT_NE(carrier, nullptr);
	for (u16 id : squad)
	{
		SCOPED_TRACE(id);
		const PLP_Unit* unit = table.GetUnit(id);
		ASSERT_NE(unit, nullptr);
		EXPECT_EQ(unit->GetContainerOf(), carrier);
		EXPECT_FALSE(unit->IsModelShown());
		EXPECT_TRUE(unit->IsHidden());
	}
	EXPECT_GE(myView->GetUnitRelations().myAllAboardReports, 1u);
	// It drives off with them (a walk without a final heading).
	EXPECT_TRUE(game->MoveToPosition(myView.get(), transport, 360.0f, 0.0f, 380.0f, 100.0f, 0.0f, false, 0));
	PlayTo(135.0f);
	ASSERT_TRUE(game->ContainerUnloadAll(myView.get(), transport, false));
	PlayTo(150.0f);
	for (u16 id : squad)
	{
		SCOPED_TRACE(id);
		const PLP_Unit* unit = table.GetUnit(id);
		const PLG_Unit* gameUnit = game->GetUnits().GetUnit(id);
		ASSERT_TRUE(unit && gameUnit);
		EXPECT_EQ(unit->GetContainerOf(), nullptr);
		EXPECT_TRUE(unit->IsModelShown());
		// Where the game put it, by the transport.
		EXPECT_NEAR(unit->myPosition.x, gameUnit->GetPosition()->x, 0.01f);
		EXPECT_NEAR(unit->myPosition.z, gameUnit->GetPosition()->z, 0.01f);
		EXPECT_LT((unit->myPosition - carrier->myPosition).Length(), 30.0f);
	}
	EXPECT_EQ(myView->GetUnitRelations().myLeavings, u32(squad.size()));
}

TEST_F(PLP_PlayerPartsMatchTest, TheTideLayerLaysItsBridgeByTheGullyAndTakesItUpAgainSeenThroughTheView)
{
	PLG_Game* game = BuildHarborMatch(false);
	ASSERT_NE(game, nullptr) << myLog.Joined();
	JoinView();
	ASSERT_FALSE(HasFatalFailure());
	ASSERT_TRUE(game->PlayerJoinTeam(myView.get(), 1, false, false));
	PlayTo(2.0f);
	u16 layerId = 0;
	{
		const PLG_MatchContext::Scope entered(*game);
		PLG_Unit::CreateArgs args;
		args.myOwner = game->GetPlayers().GetSlot(0);
		args.myType = myBuilder->GetUnitTypes()->GetUnitTypeByName("tideLayer");
		args.myPosition.Set(1250.0f, 0.0f, 760.0f);
		args.mySpawnSource = PLG_UnitContainer::SPAWN_SOURCE_SCRIPT;
		PLG_Unit* unit = game->GetUnits().CreateUnit(args);
		ASSERT_NE(unit, nullptr) << myLog.Joined();
		layerId = unit->GetAgentId();
	}
	// It drives to the far side of the gully, then lays its bridge there.
	PlayTo(4.0f);
	EXPECT_TRUE(game->MoveToPosition(myView.get(), layerId, 1250.0f, 0.0f, 800.0f, 0.0f, 0.0f, false, 0));
	PlayTo(54.0f);
	const PLP_Unit* unit = myView->GetUnitTable().GetUnit(layerId);
	ASSERT_NE(unit, nullptr);
	PLP_BridgeLayer* layer = unit->GetBridgeLayer();
	ASSERT_NE(layer, nullptr);
	ASSERT_TRUE(game->LayBridge(myView.get(), layerId, 1250.0f, 0.0f, 800.0f, 0.0f, false));
	// The steps until the view hears of each state, and what it shows.
	auto stepUntil = [&](PLP_BridgeLayer::State aState, f32 aLimit) {
		while (layer->GetState() != aState && f32(myStep) * locStep < aLimit)
			PlayTo(f32(myStep + 1) * locStep);
		return f32(myStep) * locStep;
	};
	const f32 layStart = stepUntil(PLP_BridgeLayer::STATE_LAYING, 120.0f);
	ASSERT_EQ(layer->GetState(), PLP_BridgeLayer::STATE_LAYING) << myLog.Joined();
	EXPECT_EQ(unit->GetVisualRep()->GetAnimation(), "FIR1");
	const f32 laid = stepUntil(PLP_BridgeLayer::STATE_LAID, layStart + 20.0f);
	ASSERT_EQ(layer->GetState(), PLP_BridgeLayer::STATE_LAID);
	// Laid the first frame after the 8 s of laying.
	EXPECT_NEAR(laid - layStart, 8.0f + locStep, 1e-3f);
	EXPECT_TRUE(layer->IsBridgeBuilt());
	// The "Bridge_Pitch" bone is level once laid.
	EXPECT_NEAR(layer->GetBridgePitch(), 0.0f, 1e-4f);

	// A move order takes the bridge up.
	EXPECT_TRUE(game->MoveToPosition(myView.get(), layerId, 1300.0f, 0.0f, 800.0f, 100.0f, 0.0f, false, 0));
	const f32 removeStart = stepUntil(PLP_BridgeLayer::STATE_REMOVING, laid + 30.0f);
	ASSERT_EQ(layer->GetState(), PLP_BridgeLayer::STATE_REMOVING);
	EXPECT_EQ(unit->GetVisualRep()->GetAnimation(), "RELD");
	const f32 idle = stepUntil(PLP_BridgeLayer::STATE_IDLE, removeStart + 20.0f);
	EXPECT_NEAR(idle - removeStart, 8.0f + locStep, 1e-3f);
	EXPECT_FALSE(layer->IsBridgeBuilt());
	EXPECT_NEAR(layer->GetBridgePitch(), layer->myOriginalPitch, 1e-4f);
}
