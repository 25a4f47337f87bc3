// A hosted harbor match's view drawn on GL (headless, llvmpipe), for the
// view's golden pictures of a match: the view of slot 0 over the renderer
// owner's world, the lines drawn in opaque white (so that each shows its own
// colour), the match played with two bots a side. TearDown deletes the
// client units before the world and the players after the match.
#pragma once

#include "PL3D_RenderFrameFixture.h"

#include "PLP_HarborMatchTestSupport.h"
#include "PLP_PlayerTestAccess.h"

#include "PL3D_Primitives.h"
#include "PL3D_Rep.h"
#include "PLCO_MissionInfo.h"
#include "PLP_Player.h"
#include "PLP_Unit.h"
#include "PLP_UnitContainer.h"
#include "PLP_VisualRep.h"
#include "QG_GuiDrawer.h"
#include "QI_Time.h"
#include "QR_Surface.h"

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
		for (u16 id = 0; id < PLP_UnitContainer::NUM_SLOTS; ++id)
		{
			const PLP_Unit* unit = myView->GetUnitTable().GetUnit(id);
			const PL3D_Rep* model = unit && unit->GetVisualRep() ? unit->GetVisualRep()->GetModel() : nullptr;
			if (model && model->IsVisibleFlag())
			{
				aFirstShown = unit->myPosition;
				return true;
			}
		}
		return false;
	}

	TestTempFolder myHome;
	PLCO_GameOptions myOptions;
	std::unique_ptr<PLP_Player> myView;
};
