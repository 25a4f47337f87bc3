// The static world of the demo harbor match: its destroyable props (the
// gatehouse on the eastern road, its fence, the ruined old gatehouse), the
// object grid's queries over them and the forest, a gatehouse falling on the
// units under it and cutting the ground meshes, and those cuts re-applied
// after a save is loaded.
#include "PLCO_DataDirectory.h"
#include "PLG_ObjectGrid.h"
#include "QC_ImageFactory.h"
#include "TVNG_GameObject_Destroyable.h"
#include "TVNG_GameObject_DestroyableContainer.h"
#include "TVNG_GameObject_Destroyable_Path.h"
#include "TVNO_NavMeshManager.h"
#include "TVNO_PropTypeSet.h"
#include "QC_Hash.h"
#include "TVNO_Hull.h"

#include "PLG_GameTestSupport.h"

#include <filesystem>
#include <string>
#include <vector>

namespace
{
	// The two gatehouses stand on the ground: 43.3 and 20.5 up the hill.
	const QC_Vector3f locGatehouse(850.0f, 43.333332f, 850.0f);
	const QC_Vector3f locOldGatehouse(900.0f, 20.5f, 1000.0f);

	class PLG_GameWorldTest : public PLG_GameTest
	{
	protected:
		void SetUp() override
		{
			PLG_GameTest::SetUp();
			LoadUnitTypes();
			// The props' physics descriptions are built data, not sources.
			LoadPropTypes();
			ASSERT_TRUE(QC_ImageFactory::Create());
			ASSERT_TRUE(LoadMesh()) << myLog.Joined();
			ASSERT_NE(MakeWorldGame(), nullptr) << myLog.Joined();
		}
		void TearDown() override
		{
			myGame.reset();
			TVNO_NavMeshManager::Destroy();
			QC_ImageFactory::Destroy();
			PLG_GameTest::TearDown();
		}

		static bool LoadMesh()
		{
			const std::string harbor = std::string(TVN_SOURCE_DIR) + "/data/maps/harbor/";
			TVNO_NavMeshManager* mesh = TVNO_NavMeshManager::Create(harbor.c_str());
			// The harbor's pines stand 14 high.
			if (mesh)
				mesh->SetTreeLOSHeight(14.0f);
			return mesh != nullptr;
		}
		PLG_Game* MakeWorldGame() { return MakeGame(false); }

		TVNG_GameObject_Destroyable* Prop(const char* anInstanceName) const
		{
			return myGame->GetDestroyables()->FindByObjectId(QC_HashString(anInstanceName));
		}
		PLG_Unit* Unit(f32 aX, f32 aZ)
		{
			PLG_Unit::CreateArgs args;
			args.myType = myTypes->GetUnitTypeByName("pierRifles");
			args.myPosition.Set(aX, 0.0f, aZ);
			PLG_Unit* unit = myGame->GetUnits().CreateUnit(args);
			EXPECT_NE(unit, nullptr) << myLog.Joined();
			if (unit)
				unit->SetPosition(QC_Vector3f(aX, 0.0f, aZ));
			return unit;
		}
		// Which points around both gatehouses are free on the ground meshes
		// 0 to 2, one character per point and mesh.
		static std::string MeshAround()
		{
			const TVNO_NavMeshManager& mesh = *TVNO_NavMeshManager::GetInstance();
			std::string marks;
			for (const QC_Vector3f& centre : { locGatehouse, locOldGatehouse })
			{
				for (s32 layer = 0; layer < 3; ++layer)
				{
					for (f32 dz = -10.0f; dz <= 10.0f; dz += 1.0f)
					{
						for (f32 dx = -10.0f; dx <= 10.0f; dx += 1.0f)
							marks += mesh.IsPositionFree(QC_Vector3f(centre.x + dx, 0.0f, centre.z + dz), layer) ? '.' : '#';
					}
				}
			}
			return marks;
		}
		static std::vector<std::string> Matching(const PLG_RecordingPlayer& aPlayer, const std::string& aName)
		{
			std::vector<std::string> lines;
			for (const std::string& line : aPlayer.myLines)
			{
				if (line.find("] " + aName + "(") != std::string::npos)
					lines.push_back(line);
			}
			return lines;
		}

	};
}

TEST_F(PLG_GameWorldTest, TheHarborsDestroyablePropsAreMadeInMapOrder)
{
	const TVNG_GameObject_DestroyableContainer& props = *myGame->GetDestroyables();
	// Every prop type is destroyable unless its data says otherwise; the
	// warehouse is a building. The cinematics' lighthouse comes last.
	std::vector<u32> ids;
	for (s32 i = 0; i < props.Count(); ++i)
		ids.push_back(props.GetObject(i)->GetObjectId());
	EXPECT_EQ(ids, (std::vector<u32>{ QC_HashString("bollard1"), QC_HashString("pierEast"), QC_HashString("pierSouth"),
						QC_HashString("harborLighthouse"), QC_HashString("eastGatehouse"), QC_HashString("eastFence"),
						QC_HashString("eastCarWreck"), QC_HashString("oldGatehouse"), QC_HashString("eastBridge"), QC_HashString("powerPole1"),
						QC_HashString("powerPole2"), QC_HashString("powerPole3"), QC_HashString("lighthouseCamera") }));

	TVNG_GameObject_Destroyable* gatehouse = Prop("eastGatehouse");
	ASSERT_NE(dynamic_cast<TVNG_GameObject_Destroyable_Path*>(gatehouse), nullptr);
	EXPECT_EQ(gatehouse->GetState(), TVNG_GameObject_Destroyable::STATE_INTACT);
	EXPECT_EQ(gatehouse->GetHealth(), 200);
	EXPECT_EQ(gatehouse->GetArmour(), 5);
	EXPECT_EQ(dynamic_cast<TVNG_GameObject_Destroyable_Path*>(Prop("eastFence")), nullptr);
	// The old gatehouse starts in ruins: its fall ran while it was built.
	EXPECT_EQ(Prop("oldGatehouse")->GetState(), TVNG_GameObject_Destroyable::STATE_DESTROYED);
	EXPECT_EQ(Prop("oldGatehouse")->GetHealth(), 0);
}

TEST_F(PLG_GameWorldTest, TheMatchGridAnswersSegmentFirstHitAndHighestTopOverTheHarbor)
{
	PLG_ObjectGrid& grid = myGame->GetObjectGrid();
	// Along the road through the gatehouse (12 x 8 x 6, standing on the
	// ground at 43.3).
	const f32 ground = locGatehouse.y;
	const QC_Vector3f west(820.0f, ground + 2.0f, 850.0f);
	const QC_Vector3f east(880.0f, ground + 2.0f, 850.0f);
	EXPECT_TRUE(grid.IsSegmentBlocked(west, QC_Vector3f(860.0f, ground + 2.0f, 850.0f), true, nullptr));
	EXPECT_FALSE(grid.IsSegmentBlocked(QC_Vector3f(820.0f, ground + 12.0f, 850.0f), QC_Vector3f(880.0f, ground + 12.0f, 850.0f), true,
		nullptr));
	// Across the eastern forest a line of sight is blocked, a shot is not.
	EXPECT_TRUE(grid.IsSegmentBlocked(QC_Vector3f(820.0f, 1.0f, 400.0f), QC_Vector3f(1180.0f, 1.0f, 400.0f), true, nullptr));
	EXPECT_FALSE(grid.IsSegmentBlocked(QC_Vector3f(820.0f, 1.0f, 400.0f), QC_Vector3f(1180.0f, 1.0f, 400.0f), false, nullptr));

	// A shot from the west hits the gatehouse before the fence behind it.
	TVNG_GameObject* hit = nullptr;
	QC_Vector3f point;
	QC_Vector3f normal;
	ASSERT_TRUE(grid.FindFirstHit(west, east, point, normal, hit, nullptr));
	EXPECT_EQ(hit, Prop("eastGatehouse"));
	EXPECT_NEAR(point.x, 844.0f, 0.01f);
	// The ruined old gatehouse stops nothing.
	EXPECT_FALSE(grid.FindFirstHit(QC_Vector3f(880.0f, locOldGatehouse.y + 2.0f, 1000.0f),
		QC_Vector3f(920.0f, locOldGatehouse.y + 2.0f, 1000.0f), point, normal, hit, nullptr));

	// A flying unit over the gatehouse keeps above its roof.
	EXPECT_NEAR(grid.GetHighestTop(QC_Vector3f(850.0f, ground, 850.0f), 1.0f), ground + 8.0f, 0.01f);
	EXPECT_NEAR(grid.GetHighestTop(QC_Vector3f(800.0f, 0.0f, 800.0f), 1.0f), 0.0f, 0.01f);
}

TEST_F(PLG_GameWorldTest, AFallingGatehouseKillsTheUnitsUnderItAndCutsTheGroundMeshes)
{
	PLG_RecordingPlayer& remote = JoinWithLines(1);
	remote.myLines.clear();
	PLG_Unit* under = Unit(848.0f, 851.0f);
	PLG_Unit* beside = Unit(850.0f, 870.0f);
	ASSERT_TRUE(under && beside);
	const std::string before = MeshAround();
	TVNG_GameObject_Destroyable& gatehouse = *Prop("eastGatehouse");

	// 5 armour: a hit of 5 changes nothing, yet the state is sent.
	EXPECT_TRUE(gatehouse.TakeDamage(512, -1, nullptr, 5, 0.0f, 0.0f, 0, locGatehouse, locGatehouse, 0, -1, false, 0.0f, false));
	EXPECT_EQ(gatehouse.GetHealth(), 200);
	EXPECT_EQ(Matching(remote, "PropDamaged"), (std::vector<std::string>{ "[slot 1] PropDamaged(" + std::to_string(s32(QC_HashString("eastGatehouse"))) + ", 0, true)" }));
	EXPECT_TRUE(under->IsAlive());

	(void)gatehouse.TakeDamage(512, -1, nullptr, 1000, 0.0f, 0.0f, 0, locGatehouse, locGatehouse, 0, -1, false, 0.0f, false);
	EXPECT_EQ(gatehouse.GetState(), TVNG_GameObject_Destroyable::STATE_DESTROYED);
	EXPECT_FALSE(under->IsAlive());
	EXPECT_TRUE(beside->IsAlive());
	// Meshes 0 to 2 are cut with the rubble's footprint, 844..856 x 847..853.
	const std::string hull = "hull[844 847; 856 847; 856 853; 844 853]";
	EXPECT_EQ(Matching(remote, "CutPathingHull"), (std::vector<std::string>{ "[slot 1] CutPathingHull(" + hull + ", 0)",
													 "[slot 1] CutPathingHull(" + hull + ", 1)", "[slot 1] CutPathingHull(" + hull + ", 2)" }));
	EXPECT_NE(MeshAround(), before);
	for (s32 layer = 0; layer < 3; ++layer)
	{
		EXPECT_FALSE(TVNO_NavMeshManager::GetInstance()->IsPositionFree(QC_Vector3f(850.0f, 0.0f, 850.0f), layer)) << layer;
		EXPECT_TRUE(TVNO_NavMeshManager::GetInstance()->IsPositionFree(QC_Vector3f(850.0f, 0.0f, 870.0f), layer)) << layer;
	}
	// The old gatehouse's and this one's cuts, three each.
	EXPECT_EQ(myGame->GetNavMeshManager().GetPathHulls().Count(), 6);

	// A destroyed gatehouse stays so, and no longer blocks.
	(void)gatehouse.TakeDamage(512, -1, nullptr, 1000, 0.0f, 0.0f, 0, locGatehouse, locGatehouse, 0, -1, false, 0.0f, false);
	EXPECT_EQ(Matching(remote, "CutPathingHull").size(), 3u);
	EXPECT_FALSE(myGame->GetObjectGrid().IsSegmentBlocked(QC_Vector3f(820.0f, locGatehouse.y + 2.0f, 850.0f),
		QC_Vector3f(860.0f, locGatehouse.y + 2.0f, 850.0f), true, nullptr));
}

TEST_F(PLG_GameWorldTest, TheGroundMeshChangesAreReappliedIdenticallyAfterALoad)
{
	TVNG_GameObject_Destroyable& gatehouse = *Prop("eastGatehouse");
	(void)gatehouse.TakeDamage(512, -1, nullptr, 1000, 0.0f, 0.0f, 0, locGatehouse, locGatehouse, 0, -1, false, 0.0f, false);
	myGame->GetNavMeshManager().BurnForest(QC_Vector2f(950.0f, 350.0f), QC_Vector2f(1000.0f, 350.0f), QC_Vector2f(1000.0f, 400.0f),
		QC_Vector2f(950.0f, 400.0f));
	myGame->SetWeather("seaFog");
	const std::string meshes = MeshAround();
	const std::vector<u8> ground(TVNO_NavMeshManager::GetInstance()->GetGroundGrid(),
		TVNO_NavMeshManager::GetInstance()->GetGroundGrid() + TVNO_NavMeshManager::ourGridSide * TVNO_NavMeshManager::ourGridSide);
	const std::string save = SaveToFile();
	ASSERT_FALSE(save.empty()) << myLog.Joined();

	// A new process's start: a fresh mesh from the map's files.
	myGame.reset();
	TVNO_NavMeshManager::Destroy();
	ASSERT_TRUE(LoadMesh());
	ASSERT_NE(MeshAround(), meshes);
	ASSERT_TRUE(StartLoadFromFile(save)) << myLog.Joined();
	ASSERT_NE(MakeWorldGame(), nullptr) << myLog.Joined();
	ASSERT_TRUE(PLCO_PersistenceManager::FinishLoad()) << myLog.Joined();

	EXPECT_EQ(MeshAround(), meshes);
	const u8* loadedGround = TVNO_NavMeshManager::GetInstance()->GetGroundGrid();
	EXPECT_TRUE(std::equal(ground.begin(), ground.end(), loadedGround));
	// The changes are kept once, the props keep their saved state.
	EXPECT_EQ(myGame->GetNavMeshManager().GetPathHulls().Count(), 6);
	EXPECT_EQ(myGame->GetNavMeshManager().GetBurnRectangles().Count(), 1);
	EXPECT_EQ(Prop("eastGatehouse")->GetState(), TVNG_GameObject_Destroyable::STATE_DESTROYED);
	EXPECT_EQ(Prop("oldGatehouse")->GetState(), TVNG_GameObject_Destroyable::STATE_DESTROYED);
	EXPECT_EQ(Prop("eastFence")->GetHealth(), 200);
	EXPECT_STREQ(myGame->GetWeather().GetCurrentWeather(), "seaFog");
	EXPECT_EQ(myGame->GetWeather().GetViewRangeFactor(), 0.5f);

	// A player joining the loaded match learns every hull change and the
	// props' states.
	PLG_RecordingPlayer& late = JoinWithLines(2);
	EXPECT_EQ(Matching(late, "CutPathingHull").size(), 6u);
	EXPECT_EQ(Matching(late, "PropDamaged").size(), 12u);
	EXPECT_EQ(Matching(late, "SetWeatherEffect"), (std::vector<std::string>{ "[slot 2] SetWeatherEffect(\"seaFog\")" }));
}

TEST_F(PLG_GameWorldTest, ADestroyablesStateFollowsItsHealthPastTheArmour)
{
	PLG_RecordingPlayer& remote = JoinWithLines(1);
	TVNG_GameObject_Destroyable& fence = *Prop("eastFence");
	const std::string name = std::to_string(s32(QC_HashString("eastFence")));
	// Health 200, armour 5: the states change at 0.66 and 0.33 of 200.
	struct Case
	{
		s32 myHit;
		s32 myHealth;
		s32 myState;
	};
	const Case cases[] = {
		{ 5, 200, 0 },  // swallowed by the armour, still told
		{ 73, 132, 1 }, // 0.66 x 200 exactly is damaged
		{ 71, 66, 2 },  // 0.33 x 200 exactly is badly damaged
		{ 70, 1, 2 },
		{ 6, 0, 3 },
		{ 500, -495, 3 }, // destroyed stays destroyed, and is told no more
	};
	for (const Case& c : cases)
	{
		remote.myLines.clear();
		(void)fence.TakeDamage(512, -1, nullptr, c.myHit, 0.0f, 0.0f, 0, locGatehouse, locGatehouse, 0, -1, false, 0.0f, false);
		EXPECT_EQ(fence.GetHealth(), c.myHealth) << c.myHit;
		EXPECT_EQ(fence.GetState(), c.myState) << c.myHit;
		const std::vector<std::string> expected = c.myHit == 500 ? std::vector<std::string>{}
			: std::vector<std::string>{ "[slot 1] PropDamaged(" + name + ", " + std::to_string(c.myState) + ", true)" };
		EXPECT_EQ(Matching(remote, "PropDamaged"), expected) << c.myHit;
	}

	// An invulnerable prop ignores hits and tells nobody.
	TVNG_GameObject_Destroyable& bollard = *Prop("bollard1");
	bollard.SetInvulnerable(true);
	remote.myLines.clear();
	(void)bollard.TakeDamage(512, -1, nullptr, 1000, 0.0f, 0.0f, 0, locGatehouse, locGatehouse, 0, -1, false, 0.0f, false);
	bollard.TakeDirectDamage(1000, 512, -1, locGatehouse, nullptr, false);
	EXPECT_EQ(bollard.GetHealth(), 200);
	EXPECT_TRUE(remote.myLines.empty());
}

TEST_F(PLG_GameWorldTest, TheWeatherScalesRangesByItsEntryAndUnknownNamesChangeNothing)
{
	PLG_RecordingPlayer& remote = JoinWithLines(1);
	const PLG_Weather& weather = myGame->GetWeather();
	EXPECT_EQ(weather.GetViewRangeFactor(), 1.0f);
	EXPECT_EQ(weather.GetWeaponRangeFactor(), 1.0f);
	EXPECT_STREQ(weather.GetCurrentWeather(), "");

	myGame->SetWeather("seaFog");
	EXPECT_EQ(weather.GetViewRangeFactor(), 0.5f);
	EXPECT_EQ(weather.GetWeaponRangeFactor(), 0.75f);
	// The drizzle gives no weapon factor: 1.
	myGame->SetWeather("drizzle");
	EXPECT_EQ(weather.GetViewRangeFactor(), 0.8f);
	EXPECT_EQ(weather.GetWeaponRangeFactor(), 1.0f);
	myGame->SetWeather("monsoon");
	myGame->SetWeather("");
	EXPECT_STREQ(weather.GetCurrentWeather(), "drizzle");
	EXPECT_EQ(weather.GetViewRangeFactor(), 0.8f);
	EXPECT_TRUE(myLog.Contains("PLG_Game::SetWeather failed. Not a valid weather effect (monsoon)."));
	EXPECT_EQ(Matching(remote, "SetWeatherEffect"),
		(std::vector<std::string>{ "[slot 1] SetWeatherEffect(\"seaFog\")", "[slot 1] SetWeatherEffect(\"drizzle\")" }));
}

TEST_F(PLG_GameWorldTest, ALateJoinerLearnsEveryHullChangeAndBurntCircleButNoRectangle)
{
	TVNG_NavMeshManager& changes = myGame->GetNavMeshManager();
	TVNO_Hull hull;
	hull.AddPoint(QC_Vector2f(800.0f, 800.0f));
	hull.AddPoint(QC_Vector2f(804.0f, 800.0f));
	hull.AddPoint(QC_Vector2f(804.0f, 804.0f));
	// 150 changes beside the old gatehouse's three.
	for (s32 i = 0; i < 150; ++i)
		(void)(i % 2 ? changes.AddPathHull(hull, 1) : changes.CutPathHull(hull, 0));
	changes.BurnForestCircle(QC_Vector3f(1000.0f, 20.0f, 400.0f), 10.0f);
	changes.BurnForest(QC_Vector2f(950.0f, 350.0f), QC_Vector2f(960.0f, 350.0f), QC_Vector2f(960.0f, 360.0f), QC_Vector2f(950.0f, 360.0f));

	PLG_RecordingPlayer& late = JoinWithLines(1);
	EXPECT_EQ(Matching(late, "CutPathingHull").size(), 78u);
	EXPECT_EQ(Matching(late, "AddPathingHull").size(), 75u);
	EXPECT_EQ(Matching(late, "BurnForest"), (std::vector<std::string>{ "[slot 1] BurnForest(1000, 20, 400, 10)" }));
	// A player sharing the game's mesh is told nothing of it.
	PLG_RecordingPlayer& local = *[&]() -> PLG_RecordingPlayer* {
		myLinePlayers.push_back(std::make_unique<PLG_RecordingPlayer>(myMission.GetPlayerTable(), 2, myTeams, -1.0f));
		myLinePlayers.back()->myNeedsPathingUpdatesFlag = false;
		EXPECT_TRUE(myGame->AddPlayer(myLinePlayers.back().get()));
		EXPECT_TRUE(myGame->PlayerHaveFinishedLoading(myLinePlayers.back().get()));
		return myLinePlayers.back().get();
	}();
	EXPECT_TRUE(Matching(local, "CutPathingHull").empty());
	EXPECT_TRUE(Matching(local, "BurnForest").empty());
}

TEST_F(PLG_GameWorldTest, ALateJoinerLearnsEveryDestructionCellMeasuredByTheGameDatasSettings)
{
	// The demo data divides every forest destroy radius by 8 and destroys a
	// cell wholly at 800. (850, 850) lies in column 2, row 2: cell 10.
	PLG_RecordingPlayer& early = JoinWithLines(1);
	myGame->GetPlayers().SpawnExplosion(850.0f, 0.0f, 850.0f, 5.0f, 1.0f, 1.0f, 40.0f);
	// A point more than a cell outside the square counts nowhere.
	myGame->GetPlayers().SpawnExplosion(-900.0f, 0.0f, 850.0f, 5.0f, 1.0f, 1.0f, 40.0f);

	PLG_RecordingPlayer& late = JoinWithLines(2);
	std::vector<std::string> expected;
	for (s32 i = 0; i < TVNO_DestructionGrid::NUM_CELLS; ++i)
		expected.push_back("[slot 2] SetDestructionCell(" + std::to_string(i) + ", " + (i == 10 ? "5" : "0") + ")");
	EXPECT_EQ(Matching(late, "SetDestructionCell"), expected);
	// The player that was there from the start learnt the grid when it was
	// still untouched.
	EXPECT_EQ(Matching(early, "SetDestructionCell").size(), 16u);
	EXPECT_EQ(Matching(early, "SetDestructionCell")[10], "[slot 1] SetDestructionCell(10, 0)");

	TVNO_DestructionGrid& grid = myGame->GetPlayers().GetDestructionGrid();
	grid.Update();
	EXPECT_FLOAT_EQ(grid.GetCellLevel(10), 5.0f / 800.0f);

	// A player that fails its readiness check fails its loading and learns
	// no cell.
	struct NotReady : PLG_RecordingPlayer
	{
		using PLG_RecordingPlayer::PLG_RecordingPlayer;
		bool Reserved197() override { return false; }
	};
	myLinePlayers.push_back(std::make_unique<NotReady>(myMission.GetPlayerTable(), 3, myTeams, -1.0f));
	PLG_RecordingPlayer& refused = *myLinePlayers.back();
	ASSERT_TRUE(myGame->AddPlayer(&refused));
	EXPECT_FALSE(myGame->PlayerHaveFinishedLoading(&refused));
	EXPECT_TRUE(Matching(refused, "SetDestructionCell").empty());
	EXPECT_NE(myLog.Joined().find("RemotePlayerReady() failed"), std::string::npos);
}
