// The harbor's eastern road and the cable between its two gatehouses drawn on
// GL (headless, llvmpipe): the road made through the world's CreateRoad from
// the model tools/fixtures/make_roads.py writes, the gatehouses as plain
// models, and the cable of the harbor's cable data hung on the poles' tops
// as the client props hang theirs; then the northern quay's power line,
// settled for three seconds, sagging between its first two poles. With
// TVN_GOLDEN_FOLDER set the frames go there for check_golden_images.py.
#include "PL3D_RenderFrameFixture.h"

#include "PL3D_CableContainer.h"
#include "PL3D_Rep.h"
#include "PL3D_World.h"
#include "TV3D_VerletIntegrator.h"

#include "QC_Matrix33.h"
#include "QR_MainObject.h"
#include "QR_Render.h"
#include "QR_TemplateObject.h"

#include <memory>
#include <vector>

namespace
{
	// The road model's first point on the ground (make_roads.py --origin).
	constexpr f32 theRoadOrigin[3] = {836.0f, 62.833328f, 760.0f};

	// A pole's top for a cable end: the gatehouse model's one bone
	// ("gatehouse", the bone the harbor's cable data name) moved to the point.
	std::unique_ptr<QR_MainObject> PoleTop(f32 anX, f32 aY, f32 aZ)
	{
		std::unique_ptr<QR_MainObject> model(QR_MainObject::Create("props/gatehouse.qrb", QR_LOADFLAG_ALL));
		if (model)
		{
			model->myBones[0].myMatrix.m[3][0] = anX;
			model->myBones[0].myMatrix.m[3][1] = aY;
			model->myBones[0].myMatrix.m[3][2] = aZ;
		}
		return model;
	}

	// The rows of the back buffer whose pixels differ from the frame without
	// the objects (0 when no pixel does).
	s32 CountChangedPixels(const std::vector<u32>& aBefore, const std::vector<u32>& anAfter)
	{
		s32 count = 0;
		for (size_t i = 0; i < aBefore.size(); ++i)
			count += aBefore[i] != anAfter[i] ? 1 : 0;
		return count;
	}
}

TEST_F(PL3D_RenderFrameTest, TheHarborsRoadAndCableAreDrawnOverTheGround)
{
	PL3D_World* world = myRender->CreateWorld(myMap, nullptr, nullptr, nullptr, nullptr, nullptr);
	ASSERT_NE(world, nullptr) << myLog.Joined();
	ASSERT_TRUE(InitEnvironment()) << myLog.Joined();

	// Beside the east gatehouse's pole, looking along the cable to the old
	// gatehouse with the road on the left.
	PL3D_Render::PlaceCamera(myRender->GetCamera(), {843.0f, 56.0f, 832.0f}, 0.32f, 0.2f);
	myRender->UpdateCamera(false);
	myRender->Render(true, false);
	std::vector<u32> bare(640 * 480);
	ASSERT_TRUE(QR_Render::ourRenderer->ReadBackBuffer(bare.data(), false));

	PL3D_Rep* road = world->CreateRoad("maps/harbor/roads/harbor_road.qrb", theRoadOrigin, QC_Matrix33());
	ASSERT_NE(road, nullptr) << myLog.Joined();
	PL3D_Rep* eastGatehouse = world->CreateModel(QC_Matrix33(), "props/gatehouse.qrb", {850.0f, 43.33333f, 850.0f}, 0.0f);
	PL3D_Rep* oldGatehouse = world->CreateModel(QC_Matrix33(), "props/gatehouse.qrb", {900.0f, 20.5f, 1000.0f}, 0.0f);
	ASSERT_NE(eastGatehouse, nullptr) << myLog.Joined();
	ASSERT_NE(oldGatehouse, nullptr) << myLog.Joined();
	PL3D_CableContainer* cables = world->GetCableContainer();
	ASSERT_NE(cables, nullptr);
	std::unique_ptr<QR_MainObject> eastTop = PoleTop(850.0f, 49.0f, 850.0f);
	std::unique_ptr<QR_MainObject> oldTop = PoleTop(900.0f, 26.0f, 1000.0f);
	ASSERT_TRUE(eastTop && oldTop) << myLog.Joined();
	cables->UpdateAttachments(0, "eastGatehouse", eastTop.get());
	cables->UpdateAttachments(0, "oldGatehouse", oldTop.get());
	// The gatehouses' line hangs, taut over the gully; the power line waits
	// for its poles.
	ASSERT_EQ(world->GetVerletIntegrator()->GetWireCount(), 1);
	EXPECT_EQ(cables->GetPendingCount(), 1);
	EXPECT_FALSE(myLog.Contains("Wire dipping into ground")) << myLog.Joined();
	EXPECT_FALSE(myLog.Contains("Couldnt find wire connection")) << myLog.Joined();

	myRender->UpdateCamera(false);
	myRender->Render(true, false);
	std::vector<u32> drawn(640 * 480);
	ASSERT_TRUE(QR_Render::ourRenderer->ReadBackBuffer(drawn.data(), false));
	EXPECT_GT(CountChangedPixels(bare, drawn), 2000);
	EXPECT_TRUE(SaveFrameForGolden("harbor_road_and_cable")) << myLog.Joined();

	// The power line on its three poles where the map stands them, from the
	// quay west of its first span, looking east.
	const struct
	{
		const char* myName;
		f32 myPosition[3];
	} poles[] = {{"powerPole1", {1380.0f, 11.5f, 330.0f}}, {"powerPole2", {1380.0f, 12.5f, 365.0f}},
		{"powerPole3", {1380.0f, 14.0f, 400.0f}}};
	std::vector<PL3D_Rep*> poleReps;
	for (const auto& pole : poles)
	{
		PL3D_Rep* rep = world->CreateModel(QC_Matrix33(), "props/power_pole.qrb", pole.myPosition, 0.0f);
		ASSERT_TRUE(rep && rep->myModel) << myLog.Joined();
		rep->myModel->Update(rep->myModel->myMatrix, false);
		cables->UpdateAttachments(0, pole.myName, rep->myModel);
		poleReps.push_back(rep);
	}
	ASSERT_EQ(world->GetVerletIntegrator()->GetWireCount(), 2);
	EXPECT_FALSE(myLog.Contains("Couldnt find wire connection")) << myLog.Joined();
	for (s32 frame = 0; frame < 75; ++frame)
		world->GetVerletIntegrator()->UpdateBy(0.04f);
	PL3D_Render::PlaceCamera(myRender->GetCamera(), {1354.0f, 18.0f, 347.5f}, 1.5708f, 0.0f);
	for (s32 frame = 0; frame < 2; ++frame)
	{
		myRender->UpdateCamera(false);
		myRender->Render(true, false);
	}
	EXPECT_TRUE(SaveFrameForGolden("harbor_power_line")) << myLog.Joined();
	for (PL3D_Rep* rep : poleReps)
		delete rep;

	delete eastGatehouse;
	delete oldGatehouse;
	delete road;
}
