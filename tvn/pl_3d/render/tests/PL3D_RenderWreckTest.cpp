// The harbor's hut on GL (headless, llvmpipe) before and after it is
// destroyed: its wreck parts wake with the first hurt state and the
// destruction spawns the mast part, its roof crate fades out; the two frames
// differ where the hut stands and nowhere far from it. With
// TVN_GOLDEN_FOLDER set both frames go there for check_golden_images.py.
#include "PL3D_RenderFrameFixture.h"

#include "PL3D_ModelDesc.h"
#include "PL3D_Rep.h"
#include "PL3D_RepDamage.h"
#include "PL3D_RepParts.h"
#include "PL3D_World.h"

#include "Ice.h"
#include "QC_Matrix33.h"
#include "QI_Time.h"
#include "QR_Render.h"

#include <cstring>
#include <vector>

TEST_F(PL3D_RenderFrameTest, ADestroyedHutShowsItsWreckParts)
{
	PL3D_World* world = myRender->CreateWorld(myMap, nullptr, nullptr, nullptr, nullptr, nullptr);
	ASSERT_NE(world, nullptr) << myLog.Joined();
	ASSERT_TRUE(InitEnvironment()) << myLog.Joined();
	world->myWreckFxFlag = true;
	Ice* addons = Ice::Create("maps/harbor/harbor_addons.ice");
	ASSERT_NE(addons, nullptr);
	f32 at[3] = {300.0f, 0.0f, 340.0f};
	at[1] = myMap->GetY(myMap->GetHeightMap(), at[0], at[2], true, false);
	PL3D_ModelDesc desc;
	std::strncpy(desc.myModelFile, "models/hut.qrb", sizeof(desc.myModelFile) - 1);
	desc.myDataFlag = true;
	PL3D_Rep* hut = world->CreateProp(desc, at, QC_Matrix33(), Ice::GetMember(addons, "hutPlacements", Ice::FAIL_LOG));
	ASSERT_NE(hut, nullptr) << myLog.Joined();
	ASSERT_NE(hut->myWreckParts, nullptr);

	PL3D_Render::PlaceCamera(myRender->GetCamera(), {300.0f, at[1] + 9.0f, 326.0f}, 0.0f, 0.35f);
	const std::vector<u32> whole = DrawFrame("harbor_hut_whole");
	PL3D_SetAnimationState(*hut, "HUR1", 1.0f);
	PL3D_SetAnimationState(*hut, "HUR3", 2.0f);
	EXPECT_TRUE(hut->myWreckParts->myParts[1]->myFlag) << "the mast spawns at the destruction";
	QI_Time::ourCurrentTime = 3.0f;
	const std::vector<u32> wrecked = DrawFrame("harbor_hut_wrecked");
	s32 changed = 0;
	for (size_t i = 0; i < whole.size(); ++i)
		changed += (whole[i] & 0xFFFFFFu) != (wrecked[i] & 0xFFFFFFu) ? 1 : 0;
	EXPECT_GT(changed, 100);
	// The sky's top corners stay as they were.
	EXPECT_EQ(whole[0], wrecked[0]);
	EXPECT_EQ(whole[639], wrecked[639]);
	delete hut;
	Ice::Delete(addons);
}
