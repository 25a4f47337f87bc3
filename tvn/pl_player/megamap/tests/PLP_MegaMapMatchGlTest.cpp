// The strategic map of a hosted harbor match with bots, drawn on GL
// (headless, llvmpipe) at 1280 x 720 by the loaded view itself: the view of
// slot 0 over the demo's in-game GUIs, in team 1 with a role, its squad
// dropped and ordered north-east, a team request placed, the map opened by
// its key through the UI handler; the layers are the view's own (its command
// points, drop zones, unit clusters and team requests), over the world in its
// 3D state darkened by the fog of war where team 1 does not see. A second frame with
// the 10 cells an options file gives. With TVN_GOLDEN_FOLDER set the frames
// go there for check_golden_images.py (pl_player.MegaMapMatchesItsGoldenImages).
#include "PLP_HarborGlViewTestSupport.h"

#include "PLP_MegaMapFrameReadBack.h"
#include "PLP_ScriptedKeys.h"

#include "PL3D_World.h"
#include "PLCO_DataDirectory.h"
#include "PLCO_GameActions.h"
#include "PLG_Game.h"
#include "PLG_Player.h"
#include "PLG_PlayerContainer.h"
#include "PLG_Spawner.h"
#include "PLP_CameraManager.h"
#include "PLP_MegaMapOverlay.h"
#include "PLP_MegaMapState.h"
#include "PLP_TvnCamera.h"
#include "PLP_UIHandler.h"
#include "PLP_Unit.h"
#include "PLP_UnitContainer.h"
#include "PLCO_PlayerInfo.h"
#include "PLCO_PlayerInfoTable.h"
#include "TVNP_Request.h"
#include "TVNP_UnitClusters.h"
#include "TVNP_VisualConfig.h"
#include "QC_Hash.h"
#include "QG_Manager.h"
#include "TVNO_Request.h"
#include "TV3D_FogOfWar.h"
#include "QR_Texture.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
	constexpr s32 locMatchFrameWidth = 1280;
	constexpr s32 locMatchFrameHeight = 720;
	constexpr s32 locMatchMapKey = 50;

	class PLP_MegaMapMatchGlTest : public PLP_HarborGlViewTest
	{
	protected:
		// The hosted match, the renderer owner on GL at 1280 x 720, the demo's
		// in-game GUIs and the view of slot 0 loaded over them as the game
		// loads it, joined to the match and to team 1.
		void LoadMatchView()
		{
			ASSERT_NO_FATAL_FAILURE(
				LoadMatchGuis(locMatchFrameWidth, locMatchFrameHeight, "tests -noinitialdelay", u"Typer"));
			ASSERT_TRUE(myKeys.IsReady());
			myKeys.Bind(PLCO_GameActions::TOGGLE_MEGAMAP, locMatchMapKey);
			PLP_Player::Setup setup = HostedViewSetup(0);
			setup.myControllerOptions = &myKeys.GetControls();
			myView = std::make_unique<PLP_Player>(setup);
			myView->SetGuiManager(myGuiManager.get());
			const Ice* playerData =
				Ice::GetMember(PLCO_DataDirectory::GetInstance()->GetDataRoot(), "myPlayState.myPlayer", Ice::FAIL_SILENT);
			ASSERT_TRUE(myView->Init(playerData, nullptr, false, true)) << myLog.Joined();
			ASSERT_NE(myView->GetMegaMap(), nullptr) << myLog.Joined();
			ASSERT_NE(myView->GetUIHandler(), nullptr) << myLog.Joined();
			myView->SetLoadingDone();
			PLG_Game* game = myBuilder->GetGame();
			ASSERT_TRUE(game->AddPlayer(myView.get()));
			ASSERT_TRUE(game->PlayerHaveFinishedLoading(myView.get()));
			ASSERT_TRUE(game->PlayerJoinTeam(myView.get(), 1, false, false)) << myLog.Joined();
			// The colours by relation know the own side from the join.
			ASSERT_EQ(TVNP_VisualConfig::GetInstance().myOwnTeam, 1);
			ASSERT_NE(AddEvenTeamBots(2), nullptr) << myLog.Joined();
		}
		// The fog of war caught up with where the units stand now: every record
		// tested again over whole sweeps of the worker, then the snapshot of a
		// sweep after them uploaded; the frames then take it whole (a second's
		// frame time), so that what they show does not hang on the worker's
		// pace.
		void SettleFogOfWar()
		{
			TV3D_FogOfWar* fog = myView->GetFogOfWar();
			ASSERT_NE(fog, nullptr);
			// The snapshots are the device's DXT1 with the transparent index
			// (format 71), so that hidden cells come out transparent.
			for (s32 k = 0; k < 2; ++k)
			{
				ASSERT_NE(fog->GetSnapshotTexture(k), nullptr);
				EXPECT_EQ(fog->GetSnapshotTexture(k)->myFormat, 71);
			}
			std::vector<TV3D_FowUnitSample> slots(size_t(TV3D_FogOfWar::NUM_RECORDS));
			TV3D_FowViewer viewer;
			myView->FillFogOfWarUnits(slots.data(), viewer);
			fog->Invalidate();
			auto sweeps = [&](u64 aCount) {
				const u64 goal = fog->GetSweepCount() + aCount;
				for (u64 turn = 0; turn < 200000000u && fog->GetSweepCount() < goal; ++turn)
				{
					fog->GatherUnits(slots.data(), viewer, QI_Time::ourCurrentTime);
					std::this_thread::yield();
				}
				return fog->GetSweepCount() >= goal;
			};
			ASSERT_TRUE(sweeps(3));
			fog->UploadSnapshot();
			ASSERT_TRUE(sweeps(1));
			ASSERT_TRUE(fog->IsSnapshotReady());
			fog->UploadSnapshot();
			QI_Time::ourElapsedTime = 1.0f;
		}
		// The view's frame drawn, read back and saved as aName for the golden
		// check; the pixels (0xAARRGGBB).
		std::vector<u32> DrawFrame(const char* aName)
		{
			myView->Render();
			PL3D_Render::GetInstance()->Render(true, false);
			return PLP_ReadBackMegaMapFrame(locMatchFrameWidth, locMatchFrameHeight, aName);
		}

		PLP_ScriptedKeys myKeys;
	};
}

TEST_F(PLP_MegaMapMatchGlTest, TheMapsKeyOpensItOverTheMatchWithTheViewsOwnDropZoneSquadAndRequest)
{
	ASSERT_NO_FATAL_FAILURE(LoadMatchView());
	PLG_Game* game = myBuilder->GetGame();
	PLP_UIHandler* handler = myView->GetUIHandler();
	ASSERT_TRUE(game->PlayerSetRole(myView.get(), QC_HashString("ROLE_INFANTRY"), 0)) << myLog.Joined();
	handler->SetTeamJoined();
	handler->SetRoleChosen();
	Play(4);
	ASSERT_FALSE(HasFatalFailure());

	// The own squad dropped inside team 1's zone; then the drop zone moved
	// to the zone's highest x, so that zone and squad lie apart on the map.
	PLG_Spawner& spawner = game->GetPlayers().GetSlot(0)->GetSpawner();
	std::vector<QC_Vector3f> valid;
	for (f32 x = 100.0f; x < 1500.0f; x += 50.0f)
		for (f32 z = 100.0f; z < 1500.0f; z += 50.0f)
			if (game->SpawnerSetSpawnPosition(myView.get(), x, 0.0f, z) && spawner.IsSpawnPositionValid())
				valid.emplace_back(x, 0.0f, z);
	ASSERT_FALSE(valid.empty()) << "team 1's zone lies on the harbor";
	// Dropped at the zone's highest z (away from the allies' zones at the
	// map's edge).
	const QC_Vector3f drop = *std::max_element(valid.begin(), valid.end(),
		[](const QC_Vector3f& a, const QC_Vector3f& b) { return a.z < b.z || (a.z == b.z && a.x > b.x); });
	ASSERT_TRUE(game->SpawnerSetSpawnPosition(myView.get(), drop.x, 0.0f, drop.z));
	const u32 payload[] = { QC_HashString("pierRifles"), QC_HashString("pierRifles"), QC_HashString("pierRifles") };
	ASSERT_TRUE(game->SpawnerSetPayload(myView.get(), 3, payload));
	ASSERT_TRUE(game->SpawnerStartSpawn(myView.get(), true));
	ASSERT_TRUE(spawner.SpawnNow()) << myLog.Joined();
	handler->SetHasSetDropZone(true);
	const QC_Vector3f farEnd = *std::max_element(valid.begin(), valid.end(),
		[](const QC_Vector3f& a, const QC_Vector3f& b) { return a.x < b.x || (a.x == b.x && a.z > b.z); });
	ASSERT_TRUE(game->SpawnerSetSpawnPosition(myView.get(), farEnd.x, 0.0f, farEnd.z));
	Play(4);
	ASSERT_FALSE(HasFatalFailure());

	// The own men ordered 500 units north-east (the destination arrow).
	const PLCO_PlayerInfo* own = myView->GetPlayerTable().GetPlayer(0);
	std::vector<u16> men;
	QC_Vector3f centre;
	for (u16 id = 0; id < PLP_UnitContainer::NUM_SLOTS; ++id)
		if (const PLP_Unit* unit = myView->GetUnitTable().GetUnit(id); unit && unit->myOwner == own)
		{
			men.push_back(id);
			centre = unit->myPosition;
		}
	ASSERT_EQ(men.size(), 3u) << myLog.Joined();
	const f32 toX = std::min(centre.x + 500.0f, 1400.0f);
	const f32 toZ = std::min(centre.z + 500.0f, 1400.0f);
	for (u16 id : men)
	{
		// The move and its far goal, as the view's move order sends them.
		ASSERT_TRUE(game->MoveToPosition(myView.get(), id, toX, 0.0f, toZ, 0.0f, 1.0f, false, 0)) << myLog.Joined();
		ASSERT_TRUE(game->DivizizarLongMove(myView.get(), id, toX, toZ)) << myLog.Joined();
	}
	// A team request beside the squad's road.
	ASSERT_TRUE(game->SendRequest(myView.get(), TVNO_Request::REQ_DEFENDHERE, -1, toX, centre.z, 0, nullptr)) << myLog.Joined();
	Play(4);
	ASSERT_FALSE(HasFatalFailure());
	ASSERT_NE(myView->GetRequests(), nullptr);
	ASSERT_EQ(myView->GetRequests()->GetRequests().size(), 1u) << myLog.Joined();

	// The map's key through the UI handler: the map opens, the camera flies
	// to its overview.
	PLP_MegaMapState* map = myView->GetMegaMap();
	map->SetFilter(PLP_MegaMapState::FILTER_SHOW_CP_NAMES, 1);
	const std::vector<u32> closed = DrawFrame("megamap_match_closed");
	for (const bool downFlag : { true, false })
	{
		myKeys.Push(locMatchMapKey, downFlag);
		handler->HandleInput();
	}
	ASSERT_TRUE(map->IsOpen());
	Play(12);
	ASSERT_FALSE(HasFatalFailure());
	ASSERT_TRUE(myView->GetCameraManager()->GetCurrentCamera()->IsFlyToDone());
	EXPECT_EQ(map->GetGridSize(), 4);
	ASSERT_TRUE(map->IsShown());
	ASSERT_TRUE(myView->IsMatchStarted());
	// The fog of war darkens what team 1 does not see.
	ASSERT_NO_FATAL_FAILURE(SettleFogOfWar());
	const std::vector<u32> open = DrawFrame("megamap_grid_4");
	// The overview shows the whole map: its four corners lie on the screen.
	for (const f32 x : { 0.0f, 1536.0f })
		for (const f32 z : { 0.0f, 1536.0f })
		{
			const f32 corner[3] = { x, 20.0f, z };
			f32 screen[2] = {};
			f32 depth = 0.0f;
			EXPECT_EQ(myView->GetVisualWorld()->WorldToScreen(corner, screen, depth), PL3D_World::SCREEN_ON) << x << " " << z;
		}
	// The layers are the view's: its own drop zone, its squad (the frame's
	// icon group of slot 0) on its way (the arrow) and the request.
	QC_Vector3f zone;
	EXPECT_TRUE(myView->GetDropZone(0, zone));
	EXPECT_EQ(map->GetIconGroups(0).size(), 1u);
	ASSERT_EQ(myView->GetUnitClusters()->GetClusterList(0).Count(), 1);
	EXPECT_TRUE(myView->GetUnitClusters()->GetClusterList(0)[0].myHasSecondaryFlag);

	// 10 cells from the options file.
	const std::string options = myHome.Path() + "/options.txt";
	std::ofstream(options, std::ios::binary) << "FILTER_NUM_GRID_ELEMENTS 10\r\n";
	map->LoadOptions(options.c_str());
	ASSERT_EQ(map->GetGridSize(), 10);
	const std::vector<u32> ten = DrawFrame("megamap_grid_10");
	EXPECT_NE(ten, open);

	// A request for repairs asks for engineers and transports (combined
	// types 7 and 8). The riflemen's row (the map's category 0, combined type
	// 5) stays as it is; a squad of dock engineers dropped beside them (the
	// same category 0, combined type 7) lights up.
	ASSERT_TRUE(game->SendRequest(myView.get(), TVNO_Request::REQ_NEEDREPAIRS, -1, toX, centre.z, 0, nullptr)) << myLog.Joined();
	const u32 engineers[] = { QC_HashString("dockEngineers") };
	ASSERT_TRUE(game->SpawnerSetSpawnPosition(myView.get(), drop.x, 0.0f, drop.z));
	ASSERT_TRUE(game->SpawnerSetPayload(myView.get(), 1, engineers)) << myLog.Joined();
	ASSERT_TRUE(game->SpawnerStartSpawn(myView.get(), true)) << myLog.Joined();
	ASSERT_TRUE(spawner.SpawnNow()) << myLog.Joined();
	Play(4);
	ASSERT_FALSE(HasFatalFailure());
	ASSERT_TRUE(myView->GetRequests()->GetOpenRequestCategories()[7]) << "the request is the view's own, kept";
	PLP_MegaMapOverlayLinks links;
	myView->MakeMegaMapLinks(links, nullptr);
	ASSERT_TRUE(links.mySquads);
	EXPECT_TRUE(links.myDrawUnitIcon) << "the rows are the HUD's full unit icons";
	std::vector<PLP_MegaMapOverlayLinks::Squad> squads;
	links.mySquads(squads);
	std::vector<std::pair<s32, bool>> rows;
	for (const PLP_MegaMapOverlayLinks::Squad& squad : squads)
		for (const PLP_MegaMapOverlayLinks::SquadIcon& icon : squad.myIcons)
			if (squad.myOwnFlag)
			{
				EXPECT_EQ(icon.myCategory, 0);
				rows.emplace_back(icon.myCombinedType, icon.myHighlightFlag);
			}
	std::sort(rows.begin(), rows.end());
	EXPECT_EQ(rows, (std::vector<std::pair<s32, bool>>{ { 5, false }, { 7, true } }));
}
