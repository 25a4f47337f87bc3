// The minimap of the harbor in a seeded single-player bot match on GL
// (headless, llvmpipe): the view on the first team, the minimap widget
// loaded with the harbor's picture and given the minimap screen's dots of
// the units the view sees, drawn by the GUI drawer's flush in the renderer
// owner's frame and read back. Each dot must lie where its unit stands; an enemy unit the
// view does not see has none. With TVN_GOLDEN_FOLDER set the frame goes
// there for check_golden_images.py.
#include "PL3D_RenderFrameFixture.h"

#include "PLP_HarborMatchTestSupport.h"
#include "PLP_MiniMap.h"
#include "PLP_Player.h"
#include "PLP_Unit.h"
#include "PLP_UnitContainer.h"
#include "TVNP_MiniMapHandler.h"
#include "TVNP_VisualConfig.h"

#include "Ice.h"
#include "PL3D_Environment.h"
#include "PL3D_Minimap.h"
#include "PLCO_DataDirectory.h"
#include "PLCO_Map.h"
#include "PLCO_MissionInfo.h"
#include "PLCO_PlayerInfo.h"
#include "QG_GuiDrawer.h"
#include "QI_Time.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{
	constexpr s32 locMiniMapFrameWidth = 640;
	constexpr s32 locMiniMapFrameHeight = 480;

	class PLP_MiniMapGlTest : public PLP_HarborMatchTest
	{
	protected:
		void TearDown() override
		{
			PL3D_Minimap::ourIsRotatingHook = nullptr;
			myMiniMap.reset();
			QG_GuiDrawer::Destroy();
			ReleaseViewAndMatch(myView, myBots, myBotOptions);
			DestroyGlEngine();
			PLCO_MissionInfo::SetCurrent(nullptr);
			PLP_HarborMatchTest::TearDown();
		}

		// One frame of the renderer owner with the widget queued, read back.
		std::vector<u32> DrawFrame()
		{
			PL3D_Render* render = PL3D_Render::GetInstance();
			render->UpdateCamera(false);
			myMiniMap->Draw();
			render->Render(true, false);
			std::vector<u32> pixels(size_t(locMiniMapFrameWidth * locMiniMapFrameHeight));
			EXPECT_TRUE(QR_Render::ourRenderer->ReadBackBuffer(pixels.data(), false));
			return pixels;
		}

		TestTempFolder myHome;
		PLCO_GameOptions myOptions;
		std::unique_ptr<TVNO_BotOptions> myBotOptions;
		std::unique_ptr<PL_CAI_BotContainer> myBots;
		std::unique_ptr<PLP_Player> myView;
		std::unique_ptr<PLP_MiniMap> myMiniMap;
	};

	bool locIsMiniMapDot(u32 aPixel, u32 aColor)
	{
		for (u32 shift = 0; shift < 24; shift += 8)
			if (std::abs(s32((aPixel >> shift) & 0xFF) - s32((aColor >> shift) & 0xFF)) > 2)
				return false;
		return true;
	}
}

TEST_F(PLP_MiniMapGlTest, TheHarborsMinimapShowsTheUnitsTheViewSeesWhereTheyStand)
{
	PLG_Game* game = BuildHarborMatch(true);
	ASSERT_NE(game, nullptr) << myLog.Joined();
	PLCO_MissionInfo& mission = myBuilder->GetMission();
	PLCO_MissionInfo::SetCurrent(&mission);
	myBotOptions = std::make_unique<TVNO_BotOptions>();
	myBotOptions->myBotMode = TVNO_BotOptions::BOT_MODE_EVEN_TEAMS;
	myBotOptions->myAutoEvenTeamOptions.myPlayersPerTeam = 2;
	myBots.reset(PL_CAI_MakeTestBots(game, &mission, &myBuilder->GetTeams(), myBotOptions.get()));
	ASSERT_NE(myBots, nullptr) << myLog.Joined();

	const char* failed = CreateGlWorld(myOptions, myHome, mission, "tests -noinitialdelay", true);
	ASSERT_EQ(failed, nullptr) << failed << "\n" << myLog.Joined();
	PL3D_Render* render = PL3D_Render::GetInstance();

	// The view on the first team in slot 0.
	PLP_Player::Setup setup = HostedViewSetup(0);
	setup.myNetworkPlayFlag = false;
	setup.myMultiplayerFlag = false;
	myView = std::make_unique<PLP_Player>(setup);
	EXPECT_TRUE(myView->PrecacheObjects()) << myLog.Joined();
	ASSERT_TRUE(game->AddPlayer(myView.get()));
	ASSERT_TRUE(game->PlayerHaveFinishedLoading(myView.get()));
	ASSERT_TRUE(game->PlayerJoinTeam(myView.get(), myBuilder->GetTeams().myFirstTeam, false, false));

	auto play = [&](s32 aFirstStep, s32 aLastStep) {
		const f32 step = 0.25f;
		for (s32 k = aFirstStep; k <= aLastStep; ++k)
		{
			QI_Time::ourElapsedTime = step;
			QI_Time::ourCurrentTime = f32(k) * step;
			ASSERT_EQ(game->Update(), PLG_Game::GAME_RUNNING);
			EXPECT_TRUE(myBots->Update());
		}
		QI_Time::ourElapsedTime = step;
		myView->GetUnitTable().Update();
	};
	// 60 s of the match: both teams' first units are out, apart.
	ASSERT_NO_FATAL_FAILURE(play(1, 240));

	// A fixed minimap (the options would turn it with the camera).
	PL3D_Minimap::ourIsRotatingHook = [] { return false; };
	// The widget over the lower left quarter of the screen, loaded as the
	// minimap screen loads it.
	myMiniMap = std::make_unique<PLP_MiniMap>(1, nullptr);
	myMiniMap->SetPositionRaw(0.05f, 0.45f);
	myMiniMap->SetSizeRaw(0.45f, 0.5f);
	const Ice* renderFiles =
		Ice::GetMember(PLCO_DataDirectory::GetInstance()->GetDataRoot(), "myRenderFiles", Ice::FAIL_SILENT);
	ASSERT_TRUE(myMiniMap->Load(renderFiles, "maps/harbor/minimap.tga", nullptr)) << myLog.Joined();
	const s32 ownTeam = myBuilder->GetTeams().myFirstTeam;
	PL3D_Minimap& minimap = myMiniMap->GetMinimap();

	// The camera over the harbor's middle, looking north.
	const PLCO_Map* map = PLCO_Map::GetInstance();
	const f32 middle[2] = {1.5f * f32(map->GetWidth()), 1.5f * f32(map->GetHeight())};
	PL3D_Render::PlaceCamera(render->GetCamera(), {middle[0], 400.0f, middle[1]}, 0.0f, 0.8f);
	struct Counts
	{
		s32 mySeenOwn = 0;
		s32 mySeenEnemies = 0;
		s32 myHiddenEnemies = 0;
	};
	// The dots in the colours of the picture: own team green, others red.
	TVNP_VisualConfig& colours = TVNP_VisualConfig::GetInstance();
	// A unit under fire: yellow, three times the size.
	const TVNP_VisualConfig::ColorSet savedColours[2] = { colours.myFriendlyPlayerColors, colours.myEnemyPlayerColors };
	const u32 savedAttacked = colours.myAttackedUnitMinimapColor;
	constexpr u32 friendlyColor = 0xFF00FF00;
	constexpr u32 enemyColor = 0xFFFF0000;
	constexpr u32 attackedColor = 0xFFFFFF00;
	colours.myFriendlyPlayerColors.myHighlightColor = friendlyColor;
	colours.myEnemyPlayerColors.myHighlightColor = enemyColor;
	colours.myAttackedUnitMinimapColor = attackedColor;
	TVNP_MiniMapHandler::DotContext dots;
	dots.myLocalPlayer = myView->GetPlayerInfo();
	dots.myLocalTeam = ownTeam;
	auto drawAndCheck = [&](const char* aGoldenName) {
		minimap.ClearBlips();
		(void)TVNP_MiniMapHandler::AddUnitDots(minimap, myView->GetUnitTable(), dots);
		const std::vector<u32> pixels = DrawFrame();
		if (aGoldenName)
		{
			EXPECT_TRUE(PL3D_RenderFrameTest::SaveFrameForGolden(aGoldenName)) << myLog.Joined();
		}
		EXPECT_EQ(PL3D_Minimap::ourCurrent, &minimap);

		// The fixed minimap turns the window by a half turn: a unit at (x, z)
		// lands at the window's mirrored fractions of the widget's rectangle.
		const s32* viewport = minimap.GetPixelViewport();
		EXPECT_EQ(viewport[0], s32(0.05f * locMiniMapFrameWidth));
		EXPECT_EQ(viewport[2], s32(0.45f * locMiniMapFrameWidth));
		const f32 low[2] = {minimap.GetWindowCentreX() - minimap.GetWindowWidth() * 0.5f,
			minimap.GetWindowCentreZ() - minimap.GetWindowHeight() * 0.5f};
		s32 seenOwn = 0;
		s32 seenEnemies = 0;
		s32 hiddenEnemies = 0;
		const PLP_UnitContainer& table = myView->GetUnitTable();
		for (u16 id = 0; id < PLP_UnitContainer::NUM_SLOTS; ++id)
		{
			const PLP_Unit* unit = table.GetUnit(id);
			if (!unit || !map->IsInsidePlayableArea(unit->myPosition.x, unit->myPosition.z))
				continue;
			const bool ownFlag = unit->myOwner && unit->myOwner->myTeam == ownTeam;
			// The dot's middle: half its size (6 units, at least 2 pixels)
			// beyond the unit's position.
			const f32 pixelsPerUnit = std::min(f32(viewport[2]) / minimap.GetWindowWidth(),
				f32(viewport[3]) / minimap.GetWindowHeight());
			const bool hitFlag = const_cast<PLP_Unit*>(unit)->GetHitFlashValue() >= 0.0f;
			const f32 size = TVNP_MiniMapHandler::ourDefaultDotSize * (hitFlag ? 3.0f : 1.0f);
			const f32 half = 0.5f * std::max(size, 2.0f / pixelsPerUnit);
			const f32 fx = (unit->myPosition.x + half - low[0]) / minimap.GetWindowWidth();
			const f32 fz = (unit->myPosition.z + half - low[1]) / minimap.GetWindowHeight();
			const s32 px = s32(std::floor(f32(viewport[0]) + (1.0f - fx) * f32(viewport[2])));
			const s32 py = s32(std::floor(f32(viewport[1]) + fz * f32(viewport[3])));
			if (px < 0 || py < 0 || px >= locMiniMapFrameWidth || py >= locMiniMapFrameHeight)
				continue;
			const u32 color = hitFlag ? attackedColor : ownFlag ? friendlyColor : enemyColor;
			// The dot's colour within a pixel of its middle.
			auto dotNear = [&](u32 aColor) {
				for (s32 dy = -1; dy <= 1; ++dy)
					for (s32 dx = -1; dx <= 1; ++dx)
					{
						const s32 x = std::clamp(px + dx, 0, locMiniMapFrameWidth - 1);
						const s32 y = std::clamp(py + dy, 0, locMiniMapFrameHeight - 1);
						if (locIsMiniMapDot(pixels[size_t(y * locMiniMapFrameWidth + x)], aColor))
							return true;
					}
				return false;
			};
			const u32 pixel = pixels[size_t(py * locMiniMapFrameWidth + px)];
			if (!unit->IsHidden())
			{
				// A unit under fire close by may cover the dot with its
				// larger one.
				bool underHitDotFlag = false;
				for (u16 other = 0; other < PLP_UnitContainer::NUM_SLOTS && !hitFlag; ++other)
					if (PLP_Unit* near = table.GetUnit(other); near && near != unit && !near->IsHidden() && near->GetHitFlashValue() >= 0.0f
						&& std::fabs(near->myPosition.x - unit->myPosition.x) < 3.0f * TVNP_MiniMapHandler::ourDefaultDotSize
						&& std::fabs(near->myPosition.z - unit->myPosition.z) < 3.0f * TVNP_MiniMapHandler::ourDefaultDotSize)
						underHitDotFlag = true;
				EXPECT_TRUE(dotNear(color) || (underHitDotFlag && dotNear(attackedColor))) << "unit " << id << " at " << unit->myPosition.x << ", "
													<< unit->myPosition.z << " pixel " << px << ", " << py << ": " << std::hex
													<< pixel;
				(ownFlag ? seenOwn : seenEnemies) += 1;
			}
			else if (!ownFlag)
			{
				// An unseen enemy standing beside a seen unit may lie under its
				// dot; only the others must show nothing.
				bool besideSeenFlag = false;
				for (u16 other = 0; other < PLP_UnitContainer::NUM_SLOTS; ++other)
					if (const PLP_Unit* near = table.GetUnit(other); near && !near->IsHidden()
						&& std::fabs(near->myPosition.x - unit->myPosition.x) < 4.0f * half
						&& std::fabs(near->myPosition.z - unit->myPosition.z) < 4.0f * half)
						besideSeenFlag = true;
				if (besideSeenFlag)
					continue;
				EXPECT_FALSE(dotNear(enemyColor)) << "unseen enemy " << id;
				++hiddenEnemies;
			}
		}
		std::printf("minimap dots: own %d, enemies seen %d, enemies unseen %d\n", seenOwn, seenEnemies, hiddenEnemies);
		return Counts{seenOwn, seenEnemies, hiddenEnemies};
	};

	// Apart: the own units' dots, none of the enemies'.
	const Counts apart = drawAndCheck(nullptr);
	EXPECT_GT(apart.mySeenOwn, 0);
	EXPECT_GT(apart.myHiddenEnemies, 0);
	// 180 s: the teams have met; the enemies in sight have their dots.
	ASSERT_NO_FATAL_FAILURE(play(241, 720));
	const Counts met = drawAndCheck("harbor_minimap");
	EXPECT_GT(met.mySeenOwn, 0);
	EXPECT_GT(met.mySeenEnemies, 0);

	// The picture settings reach the map through the renderer's constant and
	// the map surface: without contrast and with a brightness of 0.25 the
	// map is mid-grey plus a quarter (191) wherever the dots, the lines and
	// the view cone leave it, shaded by the fog of war's mix: the ground the
	// view's units see stays near it, and the mix's border ring, which
	// nothing ever reveals, is darkened to 45 percent (86).
	const PL3D_Minimap::Settings saved = PL3D_Minimap::ourSettings;
	PL3D_Minimap::ourSettings.myContrast = 0.0f;
	PL3D_Minimap::ourSettings.myBrightness = 0.25f;
	const std::vector<u32> flat = DrawFrame();
	PL3D_Minimap::ourSettings = saved;
	colours.myFriendlyPlayerColors = savedColours[0];
	colours.myEnemyPlayerColors = savedColours[1];
	colours.myAttackedUnitMinimapColor = savedAttacked;
	const f32* picture = QR_Render::ourRenderer->myCustomConstants[PL3D_Minimap::PICTURE_CONSTANT];
	EXPECT_EQ(picture[0], saved.myGamma);
	EXPECT_EQ(picture[1], 0.25f);
	EXPECT_EQ(picture[2], 0.0f);
	EXPECT_EQ(picture[3], 0.0f);
	const s32* viewport = minimap.GetPixelViewport();
	s32 grey = 0;
	s32 seen = 0;
	s32 hidden = 0;
	for (s32 y = viewport[1]; y < viewport[1] + viewport[3]; ++y)
		for (s32 x = viewport[0]; x < viewport[0] + viewport[2]; ++x)
		{
			const u32 pixel = flat[size_t(y * locMiniMapFrameWidth + x)];
			const s32 value = s32(pixel & 0xFFu);
			if (!locIsMiniMapDot(pixel, u32(value) * 0x010101u) || value < 84 || value > 193)
				continue;
			++grey;
			seen += value >= 180 ? 1 : 0;
			hidden += value <= 88 ? 1 : 0;
		}
	EXPECT_GT(grey, viewport[2] * viewport[3] * 8 / 10) << "of " << viewport[2] * viewport[3];
	EXPECT_GT(seen, viewport[2] * viewport[3] / 2) << "of " << viewport[2] * viewport[3];
	EXPECT_GT(hidden, viewport[2] + viewport[3]) << "the border ring";
}
