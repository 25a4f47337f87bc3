// A model whose mesh names the ground-following vertex shader ("GETY") in the
// harbor's frame on GL (headless, llvmpipe): the flat band of
// tools/fixtures/make_roads.py stood across the slope west of the east
// gatehouse lies on the ground along its whole length. With
// TVN_GOLDEN_FOLDER set the frame goes there for check_golden_images.py.
#include "PL3D_RenderFrameFixture.h"

#include "PL3D_GetY_VShader.h"
#include "PL3D_Rep.h"
#include "PL3D_World.h"

#include "QC_Matrix33.h"
#include "QR_MainObject.h"
#include "QR_Mesh.h"
#include "QR_Render.h"
#include "QR_TemplateObject.h"

#include <vector>

TEST_F(PL3D_RenderFrameTest, AGroundFollowingBandLiesOnTheSlope)
{
	PL3D_World* world = myRender->CreateWorld(myMap, nullptr, nullptr, nullptr, nullptr, nullptr);
	ASSERT_NE(world, nullptr) << myLog.Joined();
	ASSERT_TRUE(InitEnvironment()) << myLog.Joined();

	// From the east, above the slope that falls from z 780 to z 860 by about
	// 15 units: a flat band at any one height would be buried at one end
	// and float at the other.
	PL3D_Render::PlaceCamera(myRender->GetCamera(), {850.0f, 75.0f, 820.0f}, -1.5708f, 0.35f);
	const std::vector<u32> bare = DrawFrame();

	const f32 at[3] = {795.0f, myMap->GetY(myMap->GetHeightMap(), 795.0f, 820.0f, true, false), 820.0f};
	PL3D_Rep* band = world->CreateModel(QC_Matrix33(), "maps/harbor/roads/ground_strip.qrb", at, 0.0f);
	ASSERT_NE(band, nullptr) << myLog.Joined();
	const QR_Mesh* mesh = band->myModel->myTemplate->myBones[0].myMesh;
	ASSERT_NE(mesh, nullptr);
	ASSERT_EQ(mesh->myVertexShader, PL3D_GetY_VShader::ourInstance);

	const std::vector<u32> drawn = DrawFrame("harbor_ground_band");

	// Along the band's centre line, the point 0.3 above the ground shows the
	// band: its pixel changed from the bare frame.
	s32 seen = 0;
	s32 changed = 0;
	for (f32 z = 784.0f; z <= 856.0f; z += 8.0f)
	{
		const f32 point[3] = {795.0f, myMap->GetY(myMap->GetHeightMap(), 795.0f, z, true, false) + 0.3f, z};
		f32 screen[2] = {};
		f32 depth = 0.0f;
		if (world->WorldToScreen(point, screen, depth) != PL3D_World::SCREEN_ON)
			continue;
		++seen;
		const size_t pixel = size_t(screen[1] * 480.0f) * 640 + size_t(screen[0] * 640.0f);
		changed += bare[pixel] != drawn[pixel] ? 1 : 0;
	}
	EXPECT_GE(seen, 8);
	EXPECT_EQ(changed, seen);
	delete band;
}
