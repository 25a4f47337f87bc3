// The harbor's props drawn on GL (headless, llvmpipe) as the prop container
// makes them from the mission's prop instances: the piers and the
// lighthouse by the harbor basin, seen from a strategy camera and lit by
// the harbor's environment. With TVN_GOLDEN_FOLDER set the frame goes there
// for check_golden_images.py.
#include "PL3D_RenderFrameFixture.h"

#include "PL3D_World.h"
#include "PLCO_DataDirectory.h"
#include "TVNO_PropTypeSet.h"
#include "TVNP_GameObjectContainer.h"
#include "TVNP_PropContainer.h"

#include <memory>

TEST_F(PL3D_RenderFrameTest, TheHarborsPropsStandWhereTheMissionPlacesThem)
{
	PL3D_World* world = myRender->CreateWorld(myMap, nullptr, nullptr, nullptr, nullptr, nullptr);
	ASSERT_NE(world, nullptr) << myLog.Joined();
	ASSERT_TRUE(InitEnvironment()) << myLog.Joined();
	ASSERT_NE(PLCO_DataDirectory::GetInstance(), nullptr);
	std::unique_ptr<TVNO_PropTypeSet> types(TVNO_PropTypeSet::Create(ourMission, PLCO_DataDirectory::GetInstance()->GetDataRoot()));
	ASSERT_NE(types, nullptr) << myLog.Joined();
	TVNP_GameObjectContainer main(TVNP_GameObjectContainer::ourWorldMin, TVNP_GameObjectContainer::ourWorldMin,
		TVNP_GameObjectContainer::ourWorldMax, TVNP_GameObjectContainer::ourWorldMax);
	std::unique_ptr<TVNP_PropContainer> props(TVNP_PropContainer::Create(&main, nullptr, *ourMission, *types));
	ASSERT_NE(props, nullptr) << myLog.Joined();
	ASSERT_GE(props->GetPlainProps().Count() + props->GetDestroyableProps().Count(), 10) << myLog.Joined();

	// A strategy camera south-west of the basin, 60 up, looking north-east
	// and down at the piers.
	PL3D_Render::PlaceCamera(myRender->GetCamera(), {330.0f, 60.0f, 1150.0f}, 0.6f, 0.6f);
	myRender->UpdateCamera(false);
	myRender->Render(true, false);
	EXPECT_TRUE(SaveFrameForGolden("harbor_props")) << myLog.Joined();
	props.reset();
}
