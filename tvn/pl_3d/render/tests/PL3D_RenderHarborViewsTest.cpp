// The harbor's frame on GL (headless, llvmpipe) at 640 x 480 from three
// cameras: its lit, textured ground under the sky, the eastern road, the
// gatehouses and a column of units of the harbor's types along the road.
// With TVN_GOLDEN_FOLDER set each frame goes there for
// check_golden_images.py.
#include "PL3D_RenderFrameFixture.h"

#include "PL3D_ModelDesc.h"
#include "PL3D_Rep.h"
#include "PL3D_World.h"

#include "Ice.h"
#include "QC_Matrix33.h"
#include "QR_Render.h"

#include <cstdio>
#include <vector>

TEST_F(PL3D_RenderFrameTest, TheHarborsFrameFromThreeCameras)
{
	PL3D_World* world = myRender->CreateWorld(myMap, nullptr, nullptr, nullptr, nullptr, nullptr);
	ASSERT_NE(world, nullptr) << myLog.Joined();
	ASSERT_TRUE(InitEnvironment()) << myLog.Joined();

	std::vector<PL3D_Rep*> reps;
	const f32 roadOrigin[3] = {836.0f, 62.833328f, 760.0f};
	reps.push_back(world->CreateRoad("maps/harbor/roads/harbor_road.qrb", roadOrigin, QC_Matrix33()));
	reps.push_back(world->CreateModel(QC_Matrix33(), "props/gatehouse.qrb", {850.0f, 43.33333f, 850.0f}, 0.0f));
	reps.push_back(world->CreateModel(QC_Matrix33(), "props/gatehouse.qrb", {900.0f, 20.5f, 1000.0f}, 0.0f));
	// Six units of the first types in a column beside the road, heading
	// north.
	Ice* types = Ice::Create("maps/harbor/agenttypes.ice");
	ASSERT_NE(types, nullptr) << myLog.Joined();
	const Ice* list = Ice::GetMember(types, "UnitTypes", Ice::FAIL_SILENT);
	for (u32 k = 0; k < 6; ++k)
	{
		const Ice* type = Ice::GetMemberAtIndex(list, k * 4);
		PL3D_ModelDesc desc;
		PL3D_World::ReadUnitModelDesc(type, desc);
		const char* model = Ice::GetMemberValue(type, "myRep.myModel", Ice::FAIL_SILENT);
		ASSERT_NE(model, nullptr) << k;
		std::snprintf(desc.myModelFile, sizeof(desc.myModelFile), "%s", model);
		f32 at[3] = {846.0f, 0.0f, 790.0f + 12.0f * f32(k)};
		at[1] = myMap->GetY(myMap->GetHeightMap(), at[0], at[2], true, false);
		reps.push_back(world->CreateUnit(desc, at, 0.0f, 0.0f, 0.0f));
	}
	Ice::Delete(types);
	for (const PL3D_Rep* rep : reps)
		ASSERT_NE(rep, nullptr) << myLog.Joined();

	// Behind the column, over the valley towards the hill, and high over
	// the whole harbor.
	const struct
	{
		const char* myName;
		f32 myPosition[3];
		f32 myHeading;
		f32 myPitch;
	} cameras[] = {
		{"harbor_view_column", {820.0f, 75.0f, 745.0f}, 0.35f, 0.45f},
		{"harbor_view_valley", {600.0f, 90.0f, 300.0f}, 0.6f, 0.2f},
		{"harbor_view_high", {768.0f, 700.0f, 200.0f}, 0.0f, 0.9f},
	};
	std::vector<u32> previous;
	for (const auto& camera : cameras)
	{
		PL3D_Render::PlaceCamera(myRender->GetCamera(), camera.myPosition, camera.myHeading, camera.myPitch);
		myRender->UpdateCamera(false);
		myRender->Render(true, false);
		std::vector<u32> frame(640 * 480);
		ASSERT_TRUE(QR_Render::ourRenderer->ReadBackBuffer(frame.data(), false));
		EXPECT_NE(frame, previous) << camera.myName;
		previous = frame;
		EXPECT_TRUE(SaveFrameForGolden(camera.myName)) << myLog.Joined();
	}
	for (PL3D_Rep* rep : reps)
		delete rep;
}
