// The model widget on the GL back end: the demo figure drawn by the drawer's
// model command into the widget's part of a 128 x 128 frame, through the
// drawer's own view and the model drawer. The frame with the figure goes to
// TVN_GOLDEN_FOLDER for check_golden_images.py. Run alone, the test checks
// what it can see without the golden: the figure covers pixels inside the
// widget only, and a figure beyond the far plane leaves the frame as it was.
#include "QC_ImageFactory.h"
#include "QG_GuiDrawer.h"
#include "QG_GuiModel.h"
#include "QG_Model.h"
#include "QG_GlTestSupport.h"
#include "QG_TestSupport.h"
#include "QG_WidgetDefinition.h"
#include "QR_Error.h"
#include "QR_GlTestContext.h"
#include "QR_MainObject.h"
#include "QR_ModelItemDrawer.h"
#include "QR_RenderD3D10.h"
#include "QR_RenderFactory.h"
#include "QR_VertexShaderKey.h"
#include "QR_View.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
	constexpr s32 theModelFrameSize = 128;
	constexpr u32 theModelBackground = 0xff203040u;

	// A skin with one prefab (the widget draws none) and no fonts: the
	// drawer of the GL model test.
	const char* const MODEL_GL_TEST_SKIN = R"(INCLUDE types/gui.zadiv
SkinFile mySkinFile
{
	mySkins
	{
		PLP_Skin Models
		{
			myFileName )" TVN_GUI_FIXTURES R"(/guiskin.tga
			myPrefabs
			{
				PLP_Prefab Frame
				{
					myStart
					{
						x 0
						z 0
					}
					myEnd
					{
						x 16
						z 16
					}
				}
			}
		}
	}
}
)";

	class QG_ModelGlTest : public QG_GlDrawerTestBase
	{
	protected:
		void SetUp() override
		{
			ASSERT_NO_FATAL_FAILURE(StartRenderer("modelglskin", MODEL_GL_TEST_SKIN, theModelFrameSize, theModelFrameSize));
			QR_View::ourItemDrawer = &myItemDrawer;
			ASSERT_NO_FATAL_FAILURE(CreateDrawer("modelglskin"));
			QG_GuiModel::Install();
		}
		void ClearHooks() override
		{
			QG_DrawerModel::ourGetModel = nullptr;
			QR_View::ourItemDrawer = nullptr;
			QR_View::ourCurrentView = nullptr;
		}

		// One frame: cleared, the widget drawn and flushed, read back.
		std::vector<u32> DrawFrame(QG_Model& aWidget, const char* aGoldenName)
		{
			std::vector<u32> pixels(size_t(theModelFrameSize * theModelFrameSize));
			++QR_MainObject::ourRenderFrame;
			EXPECT_TRUE(myRender->BeginScene());
			myRender->Clear(nullptr, QR_CLEAR_COLOR | QR_CLEAR_DEPTH | QR_CLEAR_STENCIL, theModelBackground, 1.0f, 0);
			aWidget.Draw();
			myDrawer->Flush();
			EXPECT_TRUE(myRender->ReadBackBuffer(pixels.data(), false));
			const char* folder = std::getenv("TVN_GOLDEN_FOLDER");
			if (aGoldenName && folder && folder[0])
			{
				EXPECT_TRUE(myRender->SaveScreenshot((std::string(folder) + "/" + aGoldenName + ".bmp").c_str(), false, true));
			}
			myRender->EndScene();
			return pixels;
		}

		QR_ModelItemDrawer myItemDrawer;
	};
}

// The widget covers the middle three quarters of the frame (pixels 16..111
// on both axes) and draws the skin's first prefab, as a widget without a
// prefab name does; the figure stands 4 units in front of the camera. The
// frame of the same widget without its model is the reference: the figure
// changes part of the widget and nothing outside it, and beyond the far
// plane (300 units) it changes nothing.
TEST_F(QG_ModelGlTest, TheModelWidgetDrawsTheDemoFigureOnTheGlBackEnd)
{
	auto widgetAt = [](QG_Model& aWidget, f32 aDistance) {
		QG_WidgetDefinition definition;
		definition.myXPos = 128;
		definition.myYPos = 96;
		definition.myWidth = 768;
		definition.myHeight = 576;
		definition.myModel = TVN_SOURCE_DIR "/data/models/infantry.qrb";
		definition.myModelY = -0.9f;
		definition.myModelZ = aDistance;
		definition.myModelHeading = 150.0f;
		definition.myCameraFOV = 45.0f;
		return aWidget.Init(definition);
	};
	QG_Model bare(1, nullptr);
	ASSERT_TRUE(widgetAt(bare, 4.0f)) << QR_Error::GetLastError();
	bare.myModelIndex = -1;
	const std::vector<u32> reference = DrawFrame(bare, nullptr);

	struct Case
	{
		const char* myTitle;
		f32 myDistance;
		const char* myGoldenName;
	};
	const Case cases[] = {
		{"beyond the far plane", 400.0f, nullptr},
		{"in front of the camera", 4.0f, "model"},
	};
	for (const Case& test : cases)
	{
		SCOPED_TRACE(test.myTitle);
		QG_Model widget(2, nullptr);
		ASSERT_TRUE(widgetAt(widget, test.myDistance)) << QR_Error::GetLastError();
		const std::vector<u32> pixels = DrawFrame(widget, test.myGoldenName);
		s32 inside = 0;
		s32 outside = 0;
		for (s32 y = 0; y < theModelFrameSize; ++y)
			for (s32 x = 0; x < theModelFrameSize; ++x)
			{
				const size_t p = size_t(y * theModelFrameSize + x);
				const bool changedFlag = (pixels[p] & 0xffffffu) != (reference[p] & 0xffffffu);
				const bool insideFlag = x >= 16 && x < 112 && y >= 16 && y < 112;
				(insideFlag ? inside : outside) += changedFlag ? 1 : 0;
			}
		EXPECT_EQ(outside, 0) << "the figure stays in the widget";
		if (test.myGoldenName)
		{
			EXPECT_GT(inside, 300) << "the figure is seen";
			EXPECT_LT(inside, 96 * 96 / 2) << "and does not fill the widget";
		}
		else
			EXPECT_EQ(inside, 0);
	}
}
