// A view's frame as the renderer sees it, through the recording renderer:
// the clear of its viewport, the device viewport clamped to the target, and
// one object-constants call per item in key order.
#include "QR_RecordingRender.h"
#include "QR_View.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
	// The recording renderer with the device viewport in its log too.
	class ViewFrameRender : public QR_RecordingRender
	{
	public:
		void SetViewport(s32 aX, s32 aY, s32 aWidth, s32 aHeight, f32 aMinDepth, f32 aMaxDepth) override
		{
			myLog.Add("SetViewport %d %d %d %d %g %g", aX, aY, aWidth, aHeight, double(aMinDepth), double(aMaxDepth));
		}
	};

	class ViewFrameDrawer : public QR_ViewItemDrawer
	{
	public:
		bool HasMergedFirstLightPass(const QR_ViewItem&) override { return false; }
		QR_ViewItemObject PrepareItem(QR_View&, const QR_ViewItem&) override
		{
			QR_ViewItemObject object;
			object.myAge = 1.5f;
			return object;
		}
		void DrawItem(QR_View&, const QR_ViewItem&, QR_ViewPass, s32) override {}
		void DrawParticleBatch(s32, s32) override {}
		const void* GetFlareSurface(const QR_Light&) override { return nullptr; }
	};

	class QR_ViewFrameTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			QR_RenderSettings settings;
			settings.myWidth = 1280;
			settings.myHeight = 720;
			ASSERT_TRUE(myRender.Init(settings));
			myRender.Calls().clear();
			QR_Render::ourRenderer = &myRender;
			QR_View::ourItemDrawer = &myDrawer;
		}
		void TearDown() override
		{
			QR_View::ourItemDrawer = nullptr;
			QR_Render::ourRenderer = nullptr;
		}

		ViewFrameRender myRender;
		ViewFrameDrawer myDrawer;
	};
}

TEST_F(QR_ViewFrameTest, ThreePointLightsPickVariantFiveAndItemsDrawInKeyOrder)
{
	QR_Light lights[3];
	const float depths[3] = {36.0f, 34.0f, 50.0f};
	QR_Scene scene;
	for (s32 index = 0; index < 3; ++index)
	{
		lights[index].myType = QR_LIGHT_POINT;
		lights[index].myPosition[2] = depths[index];
		lights[index].myRange = 12.0f;
		lights[index].myColor[0] = 1.0f;
		scene.myLights.push_back(&lights[index]);
	}
	QR_View view(&scene);
	EXPECT_EQ(view.myCamera.myViewportWidth, 1280);
	view.myCamera.SetViewport(1000, 600, 400, 300, 0.0f);
	view.BeginFrame(true, 0x00405060);
	view.Activate();
	EXPECT_EQ(QR_View::ourCurrentView, &view);
	EXPECT_EQ(QR_View::ourCurrentProjection, &view.myCamera.myRenderProjection);
	EXPECT_FLOAT_EQ(view.myFogEnd, 1000.0f);

	const float object[3] = {0.0f, 0.0f, 35.0f};
	const QR_LightSet* set = view.GetLightSetNearest(1.0f, object, -1, false);
	ASSERT_EQ(set->myLightCount, 2);
	EXPECT_EQ(set->myVariant, 5);
	EXPECT_EQ(set->myLights[0], &lights[0]);
	EXPECT_EQ(set->myLights[1], &lights[1]);

	const s32 keys[3] = {7, 2, 4};
	for (s32 index = 0; index < 3; ++index)
	{
		QR_ViewItem item;
		item.myOrderKey = keys[index];
		item.myColor = 0xff000000u | static_cast<u32>(keys[index]);
		item.myLightSet = set;
		view.AddObject(item);
	}
	myRender.Calls().clear();
	view.EndFrame(true);

	const std::vector<std::string> expected = {
		"SetRenderStates -1 depth=3",
		"SetObjectConstants null 0xff000002 1.5 -1",
		"SetObjectConstants null 0xff000004 1.5 -1",
		"SetObjectConstants null 0xff000007 1.5 -1",
	};
	EXPECT_EQ(myRender.Calls(), expected);
}

TEST_F(QR_ViewFrameTest, BeginFrameClearsTheViewportAndActivateClampsItToTheTarget)
{
	QR_View view(nullptr);
	view.myCamera.SetViewport(1000, 600, 400, 300, 0.0f);
	view.BeginFrame(true, 0x00405060);
	view.Activate();
	view.BeginFrame(false, 0);
	const std::vector<std::string> expected = {
		"Clear 1000 600 1400 900 7 0x00405060 1 127",
		"SetViewport 1000 600 280 120 0 1",
	};
	EXPECT_EQ(myRender.Calls(), expected);
}

TEST_F(QR_ViewFrameTest, CallerStateModeLeavesStatesAndConstantsToTheCaller)
{
	QR_View view(nullptr);
	view.BeginFrame(false, 0);
	view.SetStateMode(-2);
	view.AddObject(QR_ViewItem());
	view.RenderObjects();
	EXPECT_TRUE(myRender.Calls().empty());
}
