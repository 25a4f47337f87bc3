// A prop whose model's meshes name no surface, on GL (headless, llvmpipe):
// the renderer draws such a mesh with the surface of nothing, which shows
// the colour the model is drawn with. The prop container colours a map
// prop with its instance's colour (white without one), so the prop shows
// that colour, whatever the light; an uncoloured model keeps the model's
// starting colour, opaque black.
#include "PL3D_RenderFrameFixture.h"

#include "PL3D_ModelDesc.h"
#include "PL3D_Rep.h"
#include "PL3D_World.h"

#include "QC_Matrix33.h"
#include "QR_MainObject.h"
#include "QR_Render.h"

#include <cstring>
#include <vector>

TEST_F(PL3D_RenderFrameTest, ASurfacelessPropShowsTheColourItIsDrawnWith)
{
	PL3D_World* world = myRender->CreateWorld(myMap, nullptr, nullptr, nullptr, nullptr, nullptr);
	ASSERT_NE(world, nullptr) << myLog.Joined();
	ASSERT_TRUE(InitEnvironment()) << myLog.Joined();
	// The demo crate (a surfaceless box of 1 about its origin) floats 2.5
	// above the ground, in front of the camera.
	f32 at[3] = {300.0f, 0.0f, 340.0f};
	const f32 ground = myMap->GetY(myMap->GetHeightMap(), at[0], at[2], true, false);
	at[1] = ground + 2.5f;
	PL3D_ModelDesc desc;
	std::strncpy(desc.myModelFile, "models/crate.qrb", sizeof(desc.myModelFile) - 1);
	desc.myDataFlag = true;
	PL3D_Rep* prop = world->CreateProp(desc, at, QC_Matrix33(), nullptr);
	ASSERT_TRUE(prop && prop->myModel) << myLog.Joined();
	PL3D_Render::PlaceCamera(myRender->GetCamera(), {300.0f, ground + 3.0f, 334.0f}, 0.0f, 0.05f);
	(void)DrawFrame();
	const f32 centre[3] = {at[0], at[1], at[2]};
	f32 screen[2] = {};
	f32 depth = 0.0f;
	ASSERT_EQ(world->WorldToScreen(centre, screen, depth), PL3D_World::SCREEN_ON);
	const size_t pixel = size_t(screen[1] * 480.0f) * 640 + size_t(screen[0] * 640.0f);

	const struct
	{
		u32 myModelColor;
		u32 myShown;
	} cases[] = {
		{0xFF000000u, 0x000000u}, // the model's starting colour
		{0xFFFFFFFFu, 0xFFFFFFu}, // a map prop without a colour of its own
		{0xFF4080C0u, 0x4080C0u}, // a tinted map prop
	};
	for (const auto& c : cases)
	{
		prop->myModel->myColor = c.myModelColor;
		const std::vector<u32> frame = DrawFrame();
		EXPECT_EQ(frame[pixel] & 0xFFFFFFu, c.myShown) << std::hex << c.myModelColor;
	}
	delete prop;
}

// A model on a blended surface ("SORT"), the smoke cloud on the clouds'
// see-through surface: it is drawn with the transparent objects after the
// ground, so it shows over the ground and the ground shows through it.
// Drawn with the opaque objects, before the ground, it was covered by the
// ground (or, writing depth, blended over the sky's colour alone).
TEST_F(PL3D_RenderFrameTest, ABlendedCloudShowsOverTheGroundAndLetsItShowThrough)
{
	PL3D_World* world = myRender->CreateWorld(myMap, nullptr, nullptr, nullptr, nullptr, nullptr);
	ASSERT_NE(world, nullptr) << myLog.Joined();
	ASSERT_TRUE(InitEnvironment()) << myLog.Joined();
	f32 at[3] = {300.0f, 0.0f, 340.0f};
	at[1] = myMap->GetY(myMap->GetHeightMap(), at[0], at[2], true, false);
	// Looking down on the cloud's top from above and south of it, the
	// ground all round it.
	PL3D_Render::PlaceCamera(myRender->GetCamera(), {300.0f, at[1] + 30.0f, 300.0f}, 0.0f, 0.6f);
	const std::vector<u32> bare = DrawFrame();
	const f32 top[3] = {at[0], at[1] + 5.0f, at[2]};
	f32 screen[2] = {};
	f32 depth = 0.0f;
	ASSERT_EQ(world->WorldToScreen(top, screen, depth), PL3D_World::SCREEN_ON);
	const size_t pixel = size_t(screen[1] * 480.0f) * 640 + size_t(screen[0] * 640.0f);
	const s32 groundRed = s32((bare[pixel] >> 16) & 0xFF);
	const s32 groundGreen = s32((bare[pixel] >> 8) & 0xFF);
	ASSERT_GT(groundGreen, groundRed + 20) << "the ground under the cloud is not grass";

	PL3D_ModelDesc desc;
	std::strncpy(desc.myModelFile, "clouds/smoke.qrb", sizeof(desc.myModelFile) - 1);
	PL3D_Rep* cloud = world->CreateProp(desc, at, QC_Matrix33(), nullptr);
	ASSERT_TRUE(cloud && cloud->myModel) << myLog.Joined();
	const std::vector<u32> drawn = DrawFrame();
	const s32 red = s32((drawn[pixel] >> 16) & 0xFF);
	const s32 green = s32((drawn[pixel] >> 8) & 0xFF);
	// Shown: lighter than the grass; seen through: still greener than red.
	EXPECT_GT(red, groundRed + 20) << std::hex << drawn[pixel] << " over " << bare[pixel];
	EXPECT_GT(green, red) << std::hex << drawn[pixel] << " over " << bare[pixel];
	delete cloud;
}
