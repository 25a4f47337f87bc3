// The 3D representations of a seeded bot match's units: a spectating view
// over a world (on the recording renderer) makes a representation for each
// client unit, and every few steps each representation stands where the
// game's unit stands and faces its heading; once the game's units go, no
// representation is left in the world.
#include "PLP_HarborMatchTestSupport.h"
#include "PLP_Player.h"
#include "PLP_Unit.h"
#include "PLP_UnitContainer.h"
#include "PLP_VisualRep.h"

#include "PL3D_Rep.h"
#include "PL3D_World.h"
#include "PLCO_Map.h"
#include "QC_Geometry.h"
#include "PLCO_MissionInfo.h"
#include "PLG_Game.h"
#include "PLG_MatchContext.h"
#include "PLG_Unit.h"
#include "PLG_UnitContainer.h"
#include "PL_CAI_BotContainer.h"
#include "PL_CAI_HarborBotTest.h"
#include "QI_Time.h"
#include "QR_MainObject.h"
#include "QR_MeshTestSupport.h"
#include "QR_RecordingRender.h"
#include "TVNO_BotOptions.h"

#include <cmath>
#include <memory>

namespace
{
	class PLP_UnitRepsMatchTest : public PLP_HarborMatchTest
	{
	protected:
		void TearDown() override
		{
			// The client units' models go before the world.
			ReleaseViewAndMatch(myView, myBots, myBotOptions);
			myWorld.reset();
			QR_Render::ourRenderer = nullptr;
			PLCO_MissionInfo::SetCurrent(nullptr);
			PLP_HarborMatchTest::TearDown();
		}

		QR_RecordingRender myRender;
		// The unit models' meshes name the normal-mesh vertex shader.
		QR_RecordingLog myShaderLog;
		QR_MeshTestShader myNormalMesh{&myShaderLog, "NORMAL_MESH"};
		std::unique_ptr<PL3D_World> myWorld;
		std::unique_ptr<TVNO_BotOptions> myBotOptions;
		std::unique_ptr<PL_CAI_BotContainer> myBots;
		std::unique_ptr<PLP_Player> myView;
	};
}

TEST_F(PLP_UnitRepsMatchTest, EveryUnitsRepresentationFollowsItsUnitAndGoesWithIt)
{
	PLG_Game* game = BuildHarborMatch(false);
	ASSERT_NE(game, nullptr) << myLog.Joined();
	PLCO_MissionInfo& mission = myBuilder->GetMission();
	PLCO_MissionInfo::SetCurrent(&mission);
	QR_Render::ourRenderer = &myRender;
	myWorld = std::make_unique<PL3D_World>();
	ASSERT_TRUE(myWorld->Init(PLCO_Map::GetInstance(), nullptr, nullptr)) << myLog.Joined();
	ASSERT_EQ(PL3D_World::ourInstance, myWorld.get());
	myBotOptions = std::make_unique<TVNO_BotOptions>();
	myBotOptions->myBotMode = TVNO_BotOptions::BOT_MODE_EVEN_TEAMS;
	myBotOptions->myAutoEvenTeamOptions.myPlayersPerTeam = 2;
	myBots.reset(PL_CAI_MakeTestBots(game, &mission, &myBuilder->GetTeams(), myBotOptions.get()));
	ASSERT_NE(myBots, nullptr) << myLog.Joined();
	myView = std::make_unique<PLP_Player>(HostedViewSetup(0));
	ASSERT_TRUE(game->AddPlayer(myView.get()));
	ASSERT_TRUE(game->PlayerHaveFinishedLoading(myView.get()));

	// A minute of the match at a quarter of a second a step, compared every
	// second after the view's frame.
	const f32 step = 0.25f;
	const PLP_UnitContainer& table = myView->GetUnitTable();
	s32 compared = 0;
	for (s32 k = 1; k <= 240; ++k)
	{
		QI_Time::ourElapsedTime = step;
		QI_Time::ourCurrentTime = f32(k) * step;
		ASSERT_EQ(game->Update(), PLG_Game::GAME_RUNNING);
		EXPECT_TRUE(myBots->Update());
		myView->GetUnitTable().Update();
		if (k % 4 != 0)
			continue;
		s32 units = 0;
		for (u16 id = 0; id < PLP_UnitContainer::NUM_SLOTS; ++id)
		{
			const PLG_Unit* unit = game->GetUnits().GetUnit(id);
			const PLP_Unit* client = table.GetUnit(id);
			if (!unit || !client)
				continue;
			++units;
			const PL3D_Rep* rep = client->GetVisualRep() ? client->GetVisualRep()->GetModel() : nullptr;
			ASSERT_TRUE(rep && rep->myModel) << "unit " << id << " at step " << k;
			const QC_Matrix44& matrix = rep->myModel->myMatrix;
			const QC_Vector3f& position = *unit->GetPosition();
			// (A tank's through its body, which stands its hull's height
			// above: to the rounding of the way there and back.)
			EXPECT_NEAR(matrix.m[3][0], position.x, 1e-3f) << "unit " << id << " at step " << k;
			EXPECT_NEAR(matrix.m[3][2], position.z, 1e-3f) << "unit " << id << " at step " << k;
			// Infantry turn by their mover's own pace; the rest face the
			// game's heading (to the 256ths of a turn the frames carry).
			if (!client->myHasInfantryMoverFlag)
			{
				const f32 heading = std::atan2(matrix.m[2][0], matrix.m[2][2]);
				EXPECT_LE(QC_AngleDifference(heading, unit->GetBodyHeading()), 3.1415927f / 256.0f + 1e-3f)
					<< "unit " << id << " at step " << k;
			}
			++compared;
		}
		// One representation a unit in the world's list.
		EXPECT_EQ(myWorld->GetUnitReps().Count(), units) << "at step " << k;
	}
	EXPECT_GT(compared, 100) << myLog.Joined();

	// The game's units go (as between two rounds): so do their
	// representations.
	{
		const PLG_MatchContext::Scope entered(*game);
		game->GetUnits().RemoveAllUnits();
	}
	EXPECT_EQ(table.GetUnitCount(), 0u);
	EXPECT_EQ(myWorld->GetUnitReps().Count(), 0);
}
