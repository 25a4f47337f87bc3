// A hosted harbor match's view drawn on GL (headless, llvmpipe), for the
// view's golden pictures of a match: the view of slot 0 over the renderer
// owner's world, the lines drawn in opaque white (so that each shows its own
// colour), the match played with two bots a side. Or the view loaded over
// the demo's in-game GUIs as the game loads it (LoadMatchGuis, then the
// test's own view). TearDown deletes the client units before the world and
// the players after the match.
#pragma once

#include "PL3D_RenderFrameFixture.h"

#include "PLP_BarModelFake.h"

#include "PLP_HarborMatchTestSupport.h"
#include "PLP_PlayerTestAccess.h"

#include "PL3D_Primitives.h"
#include "PL3D_Rep.h"
#include "PLCO_MissionInfo.h"
#include "PLG_Game.h"
#include "PLCO_PlayerInfo.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLP_Player.h"
#include "PLP_Unit.h"
#include "PLP_UnitContainer.h"
#include "PLP_ViewWidgets.h"
#include "PLP_VisualRep.h"
#include "QC_CommandLine.h"
#include "QC_Hash.h"
#include "QG_Factory.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_GuiDrawer.h"
#include "QI_Time.h"
#include "QR_Surface.h"
#include "TVNP_VisualConfig.h"

#include <cstdlib>

#include <memory>
#include <string>

class PLP_HarborGlViewTest : public PLP_HarborMatchTest
{
protected:
	void TearDown() override
	{
		QG_GuiDrawer::Destroy();
		if (myView)
			myView->GetUnitTable().DeleteAllUnits();
		myHarborBots.reset();
		myBuilder.reset();
		myView.reset();
		myGuiManager.reset();
		QG_DrawerModel::ourGetModel = nullptr;
		DestroyGlEngine();
		PLCO_MissionInfo::SetCurrent(nullptr);
		PLP_HarborMatchTest::TearDown();
	}

	// The harbor's match, its world on GL with aCommandLine, and the view
	// of slot 0 over it (in developer mode with aDeveloperFlag); the lines'
	// texture aLineTexture (written into the working folder). Null (a
	// failure added) when any of it cannot be made.
	PLP_Player* MakeGlView(const char* aCommandLine, const char* aLineTexture, bool aDeveloperFlag = false)
	{
		if (!BuildHarborMatch(false))
			return Failed("the match");
		PLCO_MissionInfo& mission = myBuilder->GetMission();
		PLCO_MissionInfo::SetCurrent(&mission);
		if (const char* failed = CreateGlWorld(myOptions, myHome, mission, aCommandLine, true))
			return Failed(failed);
		PL3D_Render* render = PL3D_Render::GetInstance();
		PLP_Player::Setup setup = HostedViewSetup(0);
		setup.myDeveloperFlag = aDeveloperFlag;
		myView = std::make_unique<PLP_Player>(setup);
		PLP_PlayerTestAccess::SetRenderWorld(*myView, render->GetWorld());
		// Opaque white: a 2 x 2 true-colour image.
		std::string white = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 32, 8};
		white += std::string(16, char(0xFF));
		TestTempFolder::Write(aLineTexture, white);
		render->GetPrimitives()->myDefaultSurface = QR_Surface::GetInstanceWithTexture("INTERNAL_ALPHA", aLineTexture);
		return myView.get();
	}

	// The hosted match, the renderer owner on GL at aWidth x aHeight with
	// aCommandLine (the sky's sun and clouds left out), the GUI drawer of the
	// demo's skin with the bar models' fake, and the demo's in-game GUIs in
	// myGuiManager (with the end screens' GUIs it lacks); slot 0's player
	// named aName in his record, as the hosting mode names him.
	void LoadMatchGuis(s32 aWidth, s32 aHeight, const char* aCommandLine, const char16_t* aName)
	{
		ASSERT_NE(BuildHarborMatch(false), nullptr) << myLog.Joined();
		PLCO_MissionInfo& mission = myBuilder->GetMission();
		PLCO_MissionInfo::SetCurrent(&mission);
		mission.GetPlayerTable().GetPlayer(0)->SetName(aName);
		ASSERT_TRUE(TVNP_VisualConfig::GetInstance().Reload()) << myLog.Joined();
		setenv("XDG_CACHE_HOME", (myHome.Path() + "/cache").c_str(), 1);
		setenv("XDG_CONFIG_HOME", (myHome.Path() + "/config").c_str(), 1);
		QC_CommandLine::Destroy();
		ASSERT_TRUE(QC_CommandLine::Parse((std::string(aCommandLine) + " -noclouds -nosun").c_str()));
		SetHeadlessGlMachine(myOptions, aWidth, aHeight);
		ASSERT_TRUE(PL3D_Render::CreateEngine(nullptr, &myOptions, "console", "14", nullptr)) << myLog.Joined();
		QG_GuiDrawer::SetInstance(nullptr);
		ASSERT_NE(QG_GuiDrawer::Create("gui/skins/demo.ice"), nullptr) << myLog.Joined();
		PLP_BarModelFake::Install();
		myGuiFactory.RegisterDefaultKinds();
		PLP_RegisterViewWidgets(myGuiFactory);
		myGuiManager = std::make_unique<QG_Manager>(myGuiFactory);
		ASSERT_TRUE(myGuiManager->LoadScript("gui/ingameslim.ice", false)) << myLog.Joined();
		for (const char* name : { "GameEnd", "GameChat", "MissionEnd" })
			if (!myGuiManager->GetGuiById(s32(QC_HashString(name))))
				myGuiManager->AddGui(new QG_Gui(name));
	}

	// aCount steps of aStep seconds of the match, its bots and the view's
	// frame (nothing drawn).
	void Play(s32 aCount, f32 aStep = 0.25f)
	{
		PLG_Game* game = myBuilder->GetGame();
		for (s32 k = 0; k < aCount; ++k)
		{
			QI_Time::ourElapsedTime = aStep;
			QI_Time::ourCurrentTime = QI_Time::ourCurrentTime + aStep;
			ASSERT_EQ(game->Update(), PLG_Game::GAME_RUNNING) << myLog.Joined();
			ASSERT_TRUE(myHarborBots->Update());
			ASSERT_EQ(myView->Update(true), PLP_Player::PLAYER_OK) << myLog.Joined();
		}
	}

	// Where the first unit whose model shows stands (false without one).
	bool FindShownUnit(QC_Vector3f& aPositionOut) const
	{
		for (u16 id = 0; id < PLP_UnitContainer::NUM_SLOTS; ++id)
		{
			const PLP_Unit* unit = myView->GetUnitTable().GetUnit(id);
			const PL3D_Rep* model = unit && unit->GetVisualRep() ? unit->GetVisualRep()->GetModel() : nullptr;
			if (model && model->IsVisibleFlag())
			{
				aPositionOut = unit->myPosition;
				return true;
			}
		}
		return false;
	}

	PLP_Player* Failed(const char* aWhat)
	{
		ADD_FAILURE() << "could not make " << aWhat;
		return nullptr;
	}

	// 40 s of the match with two bots a side, a quarter of a second a step,
	// the view in it; aFirstShown: where the first unit whose model shows
	// stands (false without one).
	bool PlayWithBots(QC_Vector3f& aFirstShown)
	{
		PLG_Game* game = myBuilder->GetGame();
		if (!AddEvenTeamBots(2) || !game->AddPlayer(myView.get()) || !game->PlayerHaveFinishedLoading(myView.get()))
			return false;
		const f32 step = 0.25f;
		for (s32 k = 1; k <= 160; ++k)
		{
			QI_Time::ourElapsedTime = step;
			QI_Time::ourCurrentTime = f32(k) * step;
			if (game->Update() != PLG_Game::GAME_RUNNING || !myHarborBots->Update())
				return false;
		}
		QI_Time::ourElapsedTime = step;
		myView->GetUnitTable().Update();
		return FindShownUnit(aFirstShown);
	}

	TestTempFolder myHome;
	PLCO_GameOptions myOptions;
	std::unique_ptr<PLP_Player> myView;
	QG_Factory myGuiFactory;
	std::unique_ptr<QG_Manager> myGuiManager;
};
