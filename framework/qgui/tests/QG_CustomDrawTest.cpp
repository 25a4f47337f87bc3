// The custom draw widget draws through the renderer at the drawer's flush;
// the base widget draws its prefab and image through the drawer.
#include "QG_TestSupport.h"
#include "QR_RecordingRender.h"

namespace
{
	// Clears its rectangle (in render-target pixels) through the renderer.
	class QG_ClearingCustomDraw : public QG_CustomDraw
	{
	public:
		using QG_CustomDraw::QG_CustomDraw;
		void DrawCustom(bool aCustomFlag) override
		{
			QR_Render* render = QR_Render::ourRenderer;
			const f32 width = f32(render->mySettings.myWidth);
			const f32 height = f32(render->mySettings.myHeight);
			const s32 rect[4] = {s32(myX * width), s32(myY * height), s32((myX + myWidth) * width),
				s32((myY + myHeight) * height)};
			render->Clear(rect, QR_CLEAR_COLOR, aCustomFlag ? 0xFF00FF00 : 0xFFFF0000, 1.0f, 0);
		}
	};

	class QG_CustomDrawTest : public QG_GuiTestBase
	{
	protected:
		QG_CustomDrawTest() { QR_Render::ourRenderer = &myRender; }
		~QG_CustomDrawTest() override { QR_Render::ourRenderer = nullptr; }

		QR_RecordingRender myRender;
	};
}

TEST_F(QG_CustomDrawTest, ACustomDrawWidgetDrawsThroughTheRendererAtTheDrawersFlushAndNoPrefab)
{
	myRender.mySettings.myWidth = 640;
	myRender.mySettings.myHeight = 480;
	QG_Manager manager(myFactory);
	QG_Gui* gui = QG_Gui::Create("Canvas", &manager, 2);
	QG_Widget* plate = new QG_Widget(s32(QC_HashString("Plate")), gui);
	plate->SetPrefab("MenuBack");
	plate->SetPosition(0, 0);
	plate->SetSize(512, 384);
	QG_ClearingCustomDraw* canvas = new QG_ClearingCustomDraw(s32(QC_HashString("Canvas")), gui);
	canvas->SetPrefab("DialogBack");
	canvas->SetPosition(256, 192);
	canvas->SetSize(512, 384);
	ASSERT_TRUE(gui->AddWidget(plate));
	ASSERT_TRUE(gui->AddWidget(canvas));
	manager.AddGui(gui);

	manager.Draw();
	EXPECT_TRUE(myDrawer.myLog.empty()) << "an inactive GUI draws nothing";
	ASSERT_TRUE(manager.ActivateGui(gui->myId, 0));
	manager.Draw();
	EXPECT_EQ(myDrawer.myLog, QG_TestLog({"prefab 1 0.0 0.0 512.0 384.0 0xffffffff", "custom queued"}));
	EXPECT_TRUE(myRender.myLog.myLines.empty()) << "nothing is drawn before the flush";

	myDrawer.Flush();
	ASSERT_EQ(myRender.myLog.myLines.size(), 1u);
	EXPECT_EQ(myRender.myLog.myLines[0], "Clear 160 120 480 360 1 0xff00ff00 1 0");

	canvas->SetState(QG_Widget::STATE_HIDDEN);
	myDrawer.myLog.clear();
	manager.Draw();
	myDrawer.Flush();
	EXPECT_EQ(myDrawer.myLog, QG_TestLog({"prefab 1 0.0 0.0 512.0 384.0 0xffffffff"}));
	EXPECT_EQ(myRender.myLog.myLines.size(), 1u);
}

TEST_F(QG_CustomDrawTest, AWidgetScalesItsColoursAlphaAndDrawsItsImageOverThePrefab)
{
	myDrawer.myTextures = {"pic.tga"};
	QG_Gui gui("Pictures");
	QG_Widget* widget = new QG_Widget(1, &gui);
	ASSERT_TRUE(gui.AddWidget(widget));
	widget->myPrefab = 2;
	widget->myColor = 0x80102030;
	widget->myAlpha = 0.5f;
	EXPECT_EQ(widget->ColorWithAlpha(0x80102030), 0x40102030u);
	EXPECT_TRUE(widget->SetImage(""));
	EXPECT_EQ(widget->myImage, -1);
	EXPECT_FALSE(widget->SetImage("missing.tga"));
	EXPECT_EQ(widget->myImage, -1);
	EXPECT_TRUE(widget->SetImage("pic.tga"));
	widget->DrawAnimated();
	EXPECT_EQ(myDrawer.myLog, QG_TestLog({"prefab 2 0.0 0.0 0.0 0.0 0x40102030", "texture 0 0x7fffffff"}));

	QG_Widget detached(2, nullptr);
	detached.myPrefab = 0;
	myDrawer.myLog.clear();
	detached.DrawAnimated();
	EXPECT_TRUE(myDrawer.myLog.empty());
}
