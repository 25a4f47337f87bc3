// The player view's client world objects: what its loading makes of the
// harbor and the game events that reach them (props, bridges and
// deployables), and what the scripted camera asks of them.
#include "PLP_PlayerViewTestSupport.h"

#include "PLP_BuildingContainer.h"
#include "PLP_Building.h"
#include "PLP_CameraManager.h"
#include "PLP_TvnCamera.h"
#include "PL3D_Rep.h"
#include "QR_MainObject.h"
#include "PLP_MapDrawer.h"
#include "PLP_Shooter.h"
#include "PLCO_UnitTypeSet.h"
#include "QC_Hash.h"
#include "TVNP_AnimationManager.h"
#include "TVNP_Bridge.h"
#include "TVNP_Deployable.h"
#include "TVNP_FenceContainer.h"
#include "TVNP_GameObjectContainer.h"
#include "TVNP_GameObject_Ground.h"
#include "TVNP_PropContainer.h"
#include "TVNP_SpecMeshContainer.h"
#include "TVNP_UnitClusters.h"
#include "TVNP_Prop.h"
#include "TVNP_ScriptCamera.h"
#include "TVNP_VirtualProp.h"

#include <vector>

TEST_F(PLP_PlayerViewTest, TheLoadedViewHoldsTheHarborsWorldObjectsAndTheirEventsReachThem)
{
	PLP_Player& view = LoadView(true);
	// The ground and the water in the main container.
	TVNP_GameObjectContainer& objects = view.GetObjectContainer();
	ASSERT_NE(objects.GetGround(), nullptr);
	ASSERT_NE(objects.GetWater(), nullptr);
	EXPECT_EQ(TVNP_GameObject_Ground::GetCurrent(), objects.GetGround());
	EXPECT_EQ(objects.GetGround()->GetMaterialAt(900.0f, 600.0f), QC_HashString("ROCK"));
	QC_Vector3f hit;
	QC_Vector3f normal;
	TVNP_GameObject* object = nullptr;
	u32 material = 0;
	EXPECT_TRUE(objects.FindClosestHit(QC_Vector3f(360.0f, 50.0f, 1200.0f), QC_Vector3f(360.0f, -10.0f, 1200.0f), hit, normal, object, material, 0,
		nullptr));
	EXPECT_EQ(object, objects.GetWater());
	// The doubles of the map's fourteen props (three the power poles), the
	// cinematics' one and the three buildings; the harbor's special meshes,
	// its surround hills and its eastern road.
	TVNP_PropContainer* props = view.GetPropContainer();
	ASSERT_NE(props, nullptr);
	ASSERT_NE(view.GetBuildingContainer(), nullptr);
	EXPECT_EQ(view.GetBuildingContainer()->GetBuildings().Count(), 3);
	EXPECT_EQ(props->GetVirtualProps().Count(), 15 + 3);
	ASSERT_NE(view.GetSpecMeshes(), nullptr);
	EXPECT_EQ(view.GetSpecMeshes()->GetReps().Count(), 2);
	// The clusters and the animation table.
	EXPECT_NE(view.GetUnitClusters(), nullptr);
	ASSERT_EQ(view.GetAnimationSets().Count(), 1);
	EXPECT_NE(TVNP_AnimationManager::FindAnimationTable(view.GetAnimationSets()), nullptr);
	// The game's events reach the props: the bollard is destroyed, the road
	// bridge rebuilt by a faction; the view counts them as built.
	const s32 bollard = s32(QC_HashString("bollard1"));
	TVNP_Prop* destroyable = props->FindDestroyableProp(bollard);
	ASSERT_NE(destroyable, nullptr) << myLog.Joined();
	EXPECT_TRUE(view.PropDamaged(bollard, 3, false));
	EXPECT_EQ(destroyable->GetDamageState(), 3);
	EXPECT_EQ(props->GetDestroyedPropIds(), std::vector<s32>{ bollard });
	const s32 bridgeId = s32(QC_HashString("eastBridge"));
	TVNP_Prop* bridge = props->FindDestroyableProp(bridgeId);
	ASSERT_NE(bridge, nullptr);
	ASSERT_EQ(bridge->GetObjectType(), 5);
	EXPECT_TRUE(view.RepairablePropDamaged(bridgeId, 0, 100, 1, false));
	EXPECT_EQ(static_cast<TVNP_Bridge*>(bridge)->GetHealth(), 100);
	EXPECT_EQ(static_cast<TVNP_Bridge*>(bridge)->GetBridgeState(), 0);
	// A deployable of an unknown type makes nothing.
	EXPECT_TRUE(view.DeployableCreate(7, 0, 999, 700.0f, 20.0f, 700.0f, 0.0f, 10));
	EXPECT_TRUE(view.GetDeployables().empty());
	EXPECT_EQ(view.GetFences().GetStandingCount(), 0);
}

// A deployable the game places takes the health its events give; one the
// game removes (no health left) leaves the grid and the view.
TEST_F(PLP_PlayerViewTest, ADeployableTakesTheGamesHealthAndGoesWithoutAny)
{
	PLCO_UnitTypeSet* types = PLCO_UnitTypeSet::Create(const_cast<PLCO_MissionInfo*>(ourMission), nullptr, nullptr, true);
	ASSERT_NE(types, nullptr) << myLog.Joined();
	PLP_Player& view = MakeView(false, false, nullptr, types);
	ASSERT_TRUE(view.Init(PlayerData(), nullptr, false, true)) << myLog.Joined();
	ASSERT_TRUE(view.DeployableCreate(8, 0, 0, 700.0f, 20.0f, 700.0f, 0.0f, 60));
	ASSERT_EQ(view.GetDeployables().size(), 1u) << myLog.Joined();
	const TVNP_Deployable& deployable = *view.GetDeployables()[0];
	EXPECT_EQ(deployable.GetHealth(), 60);
	const auto struck = [&view]() {
		QC_Vector3f hit;
		QC_Vector3f normal;
		TVNP_GameObject* object = nullptr;
		u32 material = 0;
		const bool hitFlag = view.GetObjectContainer().FindClosestHit(QC_Vector3f(690.0f, 20.0f, 700.0f), QC_Vector3f(710.0f, 20.0f, 700.0f),
			hit, normal, object, material, 0, nullptr);
		return hitFlag ? object : nullptr;
	};
	EXPECT_EQ(struck(), &deployable);

	EXPECT_TRUE(view.DeployableDamaged(8, 25));
	EXPECT_EQ(deployable.GetHealth(), 25);
	// Another deployable's health changes nothing here.
	EXPECT_TRUE(view.DeployableDamaged(9, 0));
	ASSERT_EQ(view.GetDeployables().size(), 1u);
	EXPECT_TRUE(view.DeployableDamaged(8, 0));
	EXPECT_TRUE(view.GetDeployables().empty());
	EXPECT_NE(struck(), &deployable);
	myView.reset();
	PLCO_UnitTypeSet::Destroy(types);
}

TEST_F(PLP_PlayerViewTest, TheShootersLineOfFireAsksTheViewsWorldWhileTheViewLives)
{
	(void)LoadView(true);
	ASSERT_NE(PLP_Shooter::ourWorldSegmentTest, nullptr);
	// Down into the lake: the water blocks; high over it nothing does.
	EXPECT_TRUE(PLP_Shooter::ourWorldSegmentTest(QC_Vector3f(360.0f, 50.0f, 1200.0f), QC_Vector3f(360.0f, -10.0f, 1200.0f),
		PLP_Shooter::LINE_OF_FIRE_TEST));
	EXPECT_FALSE(PLP_Shooter::ourWorldSegmentTest(QC_Vector3f(360.0f, 300.0f, 1200.0f), QC_Vector3f(400.0f, 300.0f, 1200.0f),
		PLP_Shooter::LINE_OF_FIRE_TEST));
	myView.reset();
	EXPECT_EQ(PLP_Shooter::ourWorldSegmentTest, nullptr);
}

// The scripted camera stops above the first of the view's objects between
// it and where it wants to go: 40 above the water's or the ground's hit;
// clear air stops nothing.
TEST_F(PLP_PlayerViewTest, TheScriptedCameraStopsAboveTheViewsObjects)
{
	PLP_Player& view = LoadView(true);
	const TVNP_ScriptCameraLinks& links = TVNP_ScriptCamera::ourLinks;
	ASSERT_NE(links.mySegmentHit, nullptr);
	TVNP_ScriptCamera camera;
	QC_Vector3f hit;
	f32 top = 0.0f;
	ASSERT_TRUE(links.mySegmentHit(QC_Vector3f(360.0f, 50.0f, 1200.0f), QC_Vector3f(360.0f, -10.0f, 1200.0f), hit, top));
	EXPECT_EQ(top, hit.y);
	const QC_Vector3f clamped = camera.ClampPosition(QC_Vector3f(360.0f, 50.0f, 1200.0f), QC_Vector3f(360.0f, -10.0f, 1200.0f));
	EXPECT_EQ(clamped.x, hit.x);
	EXPECT_EQ(clamped.z, hit.z);
	EXPECT_EQ(clamped.y, hit.y + 40.0f);
	// The harbor's buildings here have no shape of their own: straight down
	// onto one, the segment meets the ground under it, whose hit is its top.
	ASSERT_NE(view.GetBuildingContainer(), nullptr);
	ASSERT_GT(view.GetBuildingContainer()->GetBuildings().Count(), 0);
	const QC_Vector3f at = *view.GetBuildingContainer()->GetBuildings()[0]->GetPosition();
	ASSERT_TRUE(links.mySegmentHit(at + QC_Vector3f(0.0f, 200.0f, 0.0f), at - QC_Vector3f(0.0f, 10.0f, 0.0f), hit, top));
	EXPECT_NEAR(hit.y, PLP_MapDrawer::GetGroundHeight(at.x, at.z), 0.01f);
	EXPECT_EQ(top, hit.y);
	EXPECT_FALSE(links.mySegmentHit(QC_Vector3f(360.0f, 300.0f, 1200.0f), QC_Vector3f(400.0f, 300.0f, 1200.0f), hit, top));
	EXPECT_EQ(camera.ClampPosition(QC_Vector3f(360.0f, 300.0f, 1200.0f), QC_Vector3f(400.0f, 300.0f, 1200.0f)), QC_Vector3f(400.0f, 300.0f, 1200.0f));
	// The view gone, the link finds nothing.
	myView.reset();
	EXPECT_FALSE(links.mySegmentHit(QC_Vector3f(360.0f, 50.0f, 1200.0f), QC_Vector3f(360.0f, -10.0f, 1200.0f), hit, top));
}

// The view hands the strategy camera the buildings near it: standing just
// over a harbor building's roof, the camera (fading, its default) sees
// through the building; away from it, the building is whole again.
TEST_F(PLP_PlayerViewTest, TheStrategyCameraSeesThroughTheBuildingUnderItAndGivesItBack)
{
	PLP_Player& view = LoadView(true);
	ASSERT_NE(view.GetCameraManager(), nullptr);
	ASSERT_NE(view.GetBuildingContainer(), nullptr);
	ASSERT_GT(view.GetBuildingContainer()->GetBuildings().Count(), 0);
	PLP_TvnCamera& camera = *view.GetCameraManager()->GetMainCamera();
	ASSERT_EQ(camera.GetCollisionMode(), PLP_TvnCamera::COLLISION_FADE);
	PLP_Building& building = *view.GetBuildingContainer()->GetBuildings()[0];
	ASSERT_TRUE(building.GetModel() && building.GetModel()->myModel);
	const QC_Vector3f at = *building.GetPosition();
	QC_Vector3f roof;
	QC_Vector3f normal;
	ASSERT_TRUE(building.GetCollision().IntersectSegment(at + QC_Vector3f(0.0f, 200.0f, 0.0f), at, roof, normal));
	camera.SetPosition(roof + QC_Vector3f(0.0f, 2.0f, 0.0f), false, false, true);
	view.UpdateCameras();
	EXPECT_EQ(building.GetModel()->GetAlpha(), 0u);
	EXPECT_EQ(building.GetModel()->myModel->myColor & 0xFFFFFFu, 0xFFFFFFu);
	ASSERT_EQ(camera.GetFadedObjects().Count(), 1);
	EXPECT_EQ(camera.GetFadedObjects()[0], static_cast<PLP_CameraObstacle*>(&building));
	camera.SetPosition(at + QC_Vector3f(300.0f, 0.0f, 300.0f), false, false, false);
	view.UpdateCameras();
	EXPECT_EQ(building.GetModel()->GetAlpha(), 255u);
	EXPECT_EQ(building.GetModel()->myModel->myColor & 0xFFFFFFu, 0u);
	EXPECT_EQ(camera.GetFadedObjects().Count(), 0);
}
