// The harbor's world objects drawn on GL (headless, llvmpipe) as the view's
// loading makes them from the mission: the buildings on the western shore
// road, the road bridge over the eastern gully before and
// after a repair, the fence and the car wreck by the eastern gatehouse
// standing and after a blast has knocked the fence over, the hills outside
// the playable area and the eastern road (the map's special meshes). With
// TVN_GOLDEN_FOLDER set each frame goes there for check_golden_images.py.
#include "PL3D_RenderFrameFixture.h"

#include "PL3D_World.h"
#include "PLCO_DataDirectory.h"
#include "PLP_Building.h"
#include "PLP_BuildingContainer.h"
#include "QI_Time.h"
#include "TVNO_PropTypeSet.h"
#include "TVNP_Bridge.h"
#include "TVNP_CarWreck.h"
#include "TVNP_FenceContainer.h"
#include "TVNP_GameObjectContainer.h"
#include "TVNP_PropContainer.h"
#include "TVNP_SpecMeshContainer.h"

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
