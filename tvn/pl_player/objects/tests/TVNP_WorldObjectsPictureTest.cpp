// The harbor's world objects drawn on GL (headless, llvmpipe) as the view's
// loading makes them from the mission: the buildings on the western shore
// road, the road bridge over the eastern gully before and
// after a repair, the fence and the car wreck by the eastern gatehouse
// standing and after a blast has knocked the fence over, the hills outside
// the playable area and the eastern road (the map's special meshes), and a
// barrage round's scorch mark on the harbormaster's office. With
// TVN_GOLDEN_FOLDER set each frame goes there for check_golden_images.py.
#include "PL3D_RenderFrameFixture.h"

#include "Ice.h"
#include "PL3D_DecalManager.h"
#include "PL3D_Rep.h"
#include "PL3D_World.h"
#include "PLCO_DataDirectory.h"
#include "PLP_Building.h"
#include "PLP_BuildingContainer.h"
#include "PLP_EffectRandom.h"
#include "PLP_EffectType.h"
#include "PLP_EffectWorld3D.h"
#include "QC_Hash.h"
#include "QI_Time.h"
#include "QR_DecalManager.h"
#include "QR_MainObject.h"
#include "QR_Render.h"
#include "TVNO_PropTypeSet.h"
#include "TVNP_Bridge.h"
#include "TVNP_CarWreck.h"
#include "TVNP_FenceContainer.h"
#include "TVNP_GameObjectContainer.h"
#include "TVNP_PropContainer.h"
#include "TVNP_SpecMeshContainer.h"
#include "TV3D_VerletAttachment.h"
#include "TV3D_VerletIntegrator.h"
#include "TV3D_VerletWire.h"

#include <filesystem>
#include <memory>

namespace
{
	struct View
	{
		const char* myName;
		f32 myEye[3];
		f32 myHeading;
		f32 myPitch;
	};
}

class TVNP_WorldObjectsPictureTest : public PL3D_RenderFrameTest
{
protected:
	void SetUp() override
	{
		PL3D_RenderFrameTest::SetUp();
		if (HasFatalFailure())
			return;
		// The props' physics descriptions are written at build time as
		// compiled data, which the copy of the demo sources leaves out.
		for (const char* file : {"fence.ice", "car_wreck.ice"})
			std::filesystem::copy_file(std::filesystem::path(TVN_SOURCE_DIR) / "data/maps/harbor" / file,
				std::filesystem::path("maps/harbor") / file, std::filesystem::copy_options::overwrite_existing);
		// The game's decal atlas, which the world's decal manager loads
		// (written at build time as well), in place of the copy's own files,
		// which other tests share (PLCO_DemoSources.h).
		std::filesystem::create_directories("surfaces/decals");
		for (const char* file : {"scorch_marks.ice", "scorch_marks.tga"})
		{
			std::filesystem::remove(std::filesystem::path("surfaces/decals") / file);
			std::filesystem::copy_file(std::filesystem::path(TVN_SOURCE_DIR) / "data/surfaces/decals" / file,
				std::filesystem::path("surfaces/decals") / file);
		}
		PL3D_DecalManager::ourRenderFiles =
			Ice::GetMember(PLCO_DataDirectory::GetInstance()->GetDataRoot(), "myRenderFiles", Ice::FAIL_LOG);
		myWorld = myRender->CreateWorld(myMap, nullptr, nullptr, nullptr, nullptr, nullptr);
		ASSERT_NE(myWorld, nullptr) << myLog.Joined();
		ASSERT_TRUE(InitEnvironment()) << myLog.Joined();
		const Ice* data = PLCO_DataDirectory::GetInstance()->GetDataRoot();
		myPropTypes.reset(TVNO_PropTypeSet::Create(ourMission, data));
		ASSERT_NE(myPropTypes, nullptr) << myLog.Joined();
		myBuildingTypes.reset(TVNO_BuildingTypeSet::Create(ourMission, data));
		ASSERT_NE(myBuildingTypes, nullptr) << myLog.Joined();
		constexpr f32 low = TVNP_GameObjectContainer::ourWorldMin;
		constexpr f32 high = TVNP_GameObjectContainer::ourWorldMax;
		myMain = std::make_unique<TVNP_GameObjectContainer>(low, low, high, high);
		myLineOfSight = std::make_unique<TVNP_GameObjectContainer>(low, low, high, high);
		myFences = std::make_unique<TVNP_FenceContainer>(low, high);
		myProps.reset(TVNP_PropContainer::Create(myMain.get(), myLineOfSight.get(), *ourMission, *myPropTypes, myFences.get()));
		ASSERT_NE(myProps, nullptr) << myLog.Joined();
		myFences->SetPropDamaged([this](s32 anId, s32 aState, bool anEffectsFlag) { myProps->OnPropDamaged(anId, aState, anEffectsFlag); });
		myBuildings = std::make_unique<PLP_BuildingContainer>(myMain.get(), myLineOfSight.get(), myProps.get(), *ourMission);
		ASSERT_TRUE(myBuildings->Init(*myBuildingTypes)) << myLog.Joined();
		mySpecMeshes.reset(TVNP_SpecMeshContainer::Create(myWorld, ourMission->GetSpecMeshes()));
		ASSERT_NE(mySpecMeshes, nullptr) << myLog.Joined();
	}
	void TearDown() override
	{
		mySpecMeshes.reset();
		myBuildings.reset();
		myFences.reset();
		myProps.reset();
		myLineOfSight.reset();
		myMain.reset();
		myBuildingTypes.reset();
		myPropTypes.reset();
		PL3D_DecalManager::ourRenderFiles = nullptr;
		PL3D_RenderFrameTest::TearDown();
	}

	void Draw(const View& aView)
	{
		PL3D_Render::PlaceCamera(myRender->GetCamera(), aView.myEye, aView.myHeading, aView.myPitch);
		// The world lists what its cells show from the frame before: the
		// second frame draws what the camera sees.
		for (s32 frame = 0; frame < 2; ++frame)
		{
			myRender->UpdateCamera(false);
			myRender->Render(true, false);
		}
		EXPECT_TRUE(SaveFrameForGolden(aView.myName)) << myLog.Joined();
	}

	PL3D_World* myWorld = nullptr;
	std::unique_ptr<TVNO_PropTypeSet> myPropTypes;
	std::unique_ptr<TVNO_BuildingTypeSet> myBuildingTypes;
	std::unique_ptr<TVNP_GameObjectContainer> myMain;
	std::unique_ptr<TVNP_GameObjectContainer> myLineOfSight;
	std::unique_ptr<TVNP_FenceContainer> myFences;
	std::unique_ptr<TVNP_PropContainer> myProps;
	std::unique_ptr<PLP_BuildingContainer> myBuildings;
	std::unique_ptr<TVNP_SpecMeshContainer> mySpecMeshes;
};

TEST_F(TVNP_WorldObjectsPictureTest, TheHarborsWorldObjectsStandWhereTheMissionPlacesThem)
{
	ASSERT_EQ(myBuildings->GetBuildings().Count(), 3);
	// The road bridge (the two piers are bridges too: they have repair links).
	TVNP_Bridge* bridge = nullptr;
	for (TVNP_Prop* candidate : myProps->GetBridges())
	{
		if (candidate->GetPosition()->x == 1150.0f)
			bridge = static_cast<TVNP_Bridge*>(candidate);
	}
	ASSERT_NE(bridge, nullptr);
	ASSERT_EQ(myFences->GetWrecks().size(), 1u);
	// The hills and the eastern road.
	ASSERT_EQ(mySpecMeshes->GetReps().Count(), 2);
	for (s32 i = 0; i < 3; ++i)
		ASSERT_NE(myBuildings->GetBuildings()[i]->GetModel(), nullptr) << i;

	// The office and the fish market from the road south of them, the bridge
	// from the south-west of the gully, the fence and the wreck from the road
	// south of the gatehouse, the hills from the western shore looking west,
	// the road from the south-west of the gatehouse.
	Draw({"harbor_buildings", {140.0f, 40.0f, 655.0f}, 0.0f, 0.35f});
	Draw({"harbor_bridge", {1122.0f, 58.0f, 674.0f}, 0.82f, 0.42f});
	Draw({"harbor_surround", {250.0f, 110.0f, 700.0f}, -1.57f, 0.2f});
	Draw({"harbor_road", {815.0f, 80.0f, 790.0f}, 0.37f, 0.5f});

	const View fence = {"harbor_fence_wreck", {872.0f, 58.0f, 822.0f}, 0.15f, 0.55f};
	Draw(fence);

	// A repair by the first side puts its rebuilt deck in place.
	const s32 faction = bridge->GetVariants()[0].myFaction;
	ASSERT_TRUE(myProps->OnRepairablePropDamaged(bridge->GetName(), TVNP_Prop::STATE_STANDING, 100, faction, false));
	Draw({"harbor_bridge_repaired", {1122.0f, 58.0f, 674.0f}, 0.82f, 0.42f});

	// A blast 15 west of the fence: it starts falling half a second later
	// and lies on the ground after a few frames more.
	myFences->KnockFencesByExplosion(QC_Vector3f(855.0f, 0.0f, 850.0f), 30.0f, 0.0f);
	for (s32 frame = 0; frame < 60; ++frame)
	{
		QI_Time::ourCurrentTime += 0.05f;
		myFences->Update(0.05f);
	}
	Draw({"harbor_fence_fallen", {872.0f, 58.0f, 822.0f}, 0.15f, 0.55f});
}

TEST_F(TVNP_WorldObjectsPictureTest, ABarrageRoundLeavesItsScorchMarkOnTheBuildingItStruck)
{
	ASSERT_NE(PL3D_DecalManager::GetInstance(), nullptr) << myLog.Joined();
	myWorld->myRenderDecalsFlag = true;
	// The barrage's impact on the default ground: a scorch mark of radius 2.5
	// to 4.
	Ice* effects = Ice::Create("maps/harbor/hiteffects.ice");
	ASSERT_NE(effects, nullptr) << myLog.Joined();
	const Ice* sets = Ice::GetMember(effects, "myHitEffects", Ice::FAIL_LOG);
	const Ice* barrage = nullptr;
	for (u32 i = 0; i < Ice::GetNumMembers(sets, true); ++i)
	{
		const char* name = Ice::GetMemberValue(Ice::GetMemberAtIndex(sets, i), "myName", Ice::FAIL_LOG);
		if (name && std::string(name) == "barrage_hit")
			barrage = Ice::GetMemberAtIndex(sets, i);
	}
	ASSERT_NE(barrage, nullptr);
	std::unique_ptr<PLP_EffectType> type(
		PLP_EffectType::Create(Ice::GetMemberAtIndex(Ice::GetMember(barrage, "myHitEffects", Ice::FAIL_LOG), 0)));
	ASSERT_NE(type, nullptr) << myLog.Joined();

	// The office at (120, 700), its south wall at z = 696; the round flies
	// north towards it 2 above the ground.
	PLP_Building* office = nullptr;
	for (PLP_Building* building : myBuildings->GetBuildings())
		if (building->GetPosition()->x == 120.0f)
			office = building;
	ASSERT_NE(office, nullptr);
	const f32 y = office->GetPosition()->y + 2.5f;
	const View view = {"harbor_building_scorch", {119.0f, y + 2.0f, 682.0f}, 0.0f, 0.12f};
	PL3D_Render::PlaceCamera(myRender->GetCamera(), view.myEye, view.myHeading, view.myPitch);
	for (s32 frame = 0; frame < 2; ++frame)
	{
		myRender->UpdateCamera(false);
		myRender->Render(true, false);
	}
	std::vector<u32> bare(640 * 480);
	ASSERT_TRUE(QR_Render::ourRenderer->ReadBackBuffer(bare.data(), false));

	PLP_EffectRandom::Seed(5);
	TVNP_ProjectileImpact impact;
	impact.myPrevious = QC_Vector3f(119.0f, y, 684.0f);
	impact.myCurrent = QC_Vector3f(119.0f, y, 690.0f);
	office->CreateScorchMark(*type, impact);
	const QR_DecalSet* set = QR_DecalManager::ourManager->FindSet(PL3D_DecalManager::GetInstance()->GetSurfaceIndex());
	ASSERT_NE(set, nullptr);
	std::vector<const QR_Decal*> decals;
	for (const QR_DecalGroup* group : set->myGroups)
		for (const QR_Decal* decal : group->myDecals)
			decals.push_back(decal);
	// One on the wall, and one on the roof's edge above it when the mark
	// reaches that far; all cut around the wall's hit.
	ASSERT_FALSE(decals.empty());
	for (const QR_Decal* decal : decals)
	{
		// Within the mark's atlas rectangle (the left half of the atlas):
		// the atlas is measured in texels of the picture as loaded, not of
		// its smaller copy at the frame's texture detail.
		for (const QR_DecalVertex& v : decal->myVertices)
		{
			EXPECT_GE(v.myU, -1e-3f);
			EXPECT_LE(v.myU, 0.5f + 1e-3f);
			EXPECT_GE(v.myV, -1e-3f);
			EXPECT_LE(v.myV, 1.0f + 1e-3f);
		}
		EXPECT_EQ(decal->myKey, office->GetObjectId());
		EXPECT_NEAR(decal->myPosition[2], 696.0f, 0.01f);
		EXPECT_GE(decal->mySize, 5.0f);
		EXPECT_LT(decal->mySize, 8.0f);
	}
	Draw(view);

	// The wall darkens where the round struck: the mark's centre, projected
	// on screen, is darker than the bare wall there.
	std::vector<u32> marked(640 * 480);
	ASSERT_TRUE(QR_Render::ourRenderer->ReadBackBuffer(marked.data(), false));
	const f32 centre[3] = {decals[0]->myPosition[0], decals[0]->myPosition[1], decals[0]->myPosition[2]};
	f32 screen[2];
	f32 depth = 0.0f;
	ASSERT_EQ(myWorld->WorldToScreen(centre, screen, depth), PL3D_World::SCREEN_ON);
	const size_t at = size_t(screen[1] * 480.0f) * 640 + size_t(screen[0] * 640.0f);
	auto brightness = [](u32 aPixel) { return ((aPixel >> 16) & 0xFFu) + ((aPixel >> 8) & 0xFFu) + (aPixel & 0xFFu); };
	EXPECT_LT(brightness(marked[at]) + 60u, brightness(bare[at])) << std::hex << marked[at] << " " << bare[at];

	// The office destroyed takes its decals with it.
	office->DetachEffects();
	decals.clear();
	for (const QR_DecalGroup* group : set->myGroups)
		decals.insert(decals.end(), group->myDecals.begin(), group->myDecals.end());
	EXPECT_TRUE(decals.empty());
	Ice::Delete(effects);
}

TEST_F(TVNP_WorldObjectsPictureTest, TheRoadBridgesRailCableHangsBetweenItsNodesUntilTheBridgeFalls)
{
	TVNP_Bridge* bridge = nullptr;
	for (TVNP_Prop* candidate : myProps->GetBridges())
		if (candidate->GetPosition()->x == 1150.0f)
			bridge = static_cast<TVNP_Bridge*>(candidate);
	ASSERT_NE(bridge, nullptr);
	EXPECT_TRUE(bridge->HasInternalWires());
	EXPECT_TRUE(bridge->HasExternalAttachPoints());
	TV3D_VerletIntegrator* wires = myWorld->GetVerletIntegrator();
	ASSERT_NE(wires, nullptr);
	const TV3D_VerletWire* rail = nullptr;
	for (s32 i = 0; i < wires->GetWireSlotCount(); ++i)
		if (wires->GetWire(i) && wires->GetWire(i)->myOwnerProp == bridge)
			rail = wires->GetWire(i);
	ASSERT_NE(rail, nullptr) << myLog.Joined();
	EXPECT_EQ(rail->myUserWord, u32(bridge->GetName()));
	// Its ends are the nodes 0.6 above the left parapet's ends, on the
	// bridge's model; 29 between them in 12 divisions of points of mass 0.3.
	ASSERT_EQ(rail->myPoints.size(), 13u);
	QR_MainObject* model = bridge->GetModel()->myModel;
	for (const TV3D_VerletPoint* end : {&rail->myPoints.front(), &rail->myPoints.back()})
	{
		ASSERT_NE(end->myAttachment, nullptr);
		EXPECT_EQ(end->myAttachment->myModel, model);
		QC_Matrix44 node;
		ASSERT_TRUE(model->GetBoneMatrix(end->myAttachment->myBoneIndex, node));
		EXPECT_NEAR(end->myPosition.x, node.m[3][0], 1e-3f);
		EXPECT_NEAR(end->myPosition.y, node.m[3][1], 1e-3f);
		EXPECT_NEAR(end->myPosition.z, node.m[3][2], 1e-3f);
	}
	EXPECT_FLOAT_EQ(rail->myPoints[1].myMass, 0.3f);
	Draw({"harbor_bridge_cable", {1122.0f, 58.0f, 674.0f}, 0.82f, 0.42f});

	// The bridge destroyed as a prop takes its cable down: cleared, the
	// next update deletes it.
	myProps->OnPropDamaged(bridge->GetName(), TVNP_Prop::STATE_DESTROYED, false);
	EXPECT_TRUE(rail->myConstraints.empty() && rail->myPoints.empty());
	wires->UpdateBy(0.02f);
	const TV3D_VerletWire* powerLine = nullptr;
	for (s32 i = 0; i < wires->GetWireSlotCount(); ++i)
		if (const TV3D_VerletWire* wire = wires->GetWire(i))
		{
			EXPECT_NE(wire->myOwnerProp, bridge);
			if (wire->myUserWord == QC_HashString("powerLine"))
				powerLine = wire;
		}

	// The power line on its poles' tops: the game's explosion path (the
	// view's effect world) pushes it, and the north pole destroyed lets its
	// end fall.
	ASSERT_NE(powerLine, nullptr) << myLog.Joined();
	ASSERT_TRUE(powerLine->myEnabledFlag) << myLog.Joined();
	TVNP_Prop* northPole = myProps->FindDestroyableProp(s32(QC_HashString("powerPole3")));
	ASSERT_TRUE(northPole && northPole->GetModel()) << myLog.Joined();
	QR_MainObject* north = northPole->GetModel()->myModel;
	ASSERT_EQ(powerLine->myPoints.back().myAttachment->myModel, north);
	// Seen from the quay (the cables' renderer leaves wires out of view
	// unsimulated).
	PL3D_Render::PlaceCamera(myRender->GetCamera(), {1354.0f, 18.0f, 347.5f}, 1.5708f, 0.0f);
	myRender->UpdateCamera(false);
	myRender->Render(true, false);
	ASSERT_GE(powerLine->myVisibility, 0);
	PLP_EffectWorld3D effects(myWorld);
	effects.AddExplosion(powerLine->myPoints[20].myPosition, 10.0f, 0.1f, 800.0f);
	EXPECT_EQ(wires->GetPushCount(), 1);
	const f32 hung = powerLine->myPoints[20].myPosition.y;
	wires->UpdateBy(0.04f);
	EXPECT_GT(powerLine->myPoints[20].myPosition.y, hung);
	myProps->OnPropDamaged(s32(QC_HashString("powerPole3")), TVNP_Prop::STATE_DESTROYED, false);
	EXPECT_EQ(powerLine->myPoints.back().myAttachment, nullptr);
	const f32 top = powerLine->myPoints.back().myPosition.y;
	for (s32 frame = 0; frame < 25; ++frame)
		wires->UpdateBy(0.04f);
	EXPECT_LT(powerLine->myPoints.back().myPosition.y, top - 3.0f);
}
