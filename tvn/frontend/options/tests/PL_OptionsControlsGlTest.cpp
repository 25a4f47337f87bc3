// The controls pages drawn on GL (headless, llvmpipe) over the demo's
// front-end GUIs, skin and game text: the basic page, its Forward button
// waiting for a key, the conflict question after the Back key, and the
// advanced page's list. With TVN_GOLDEN_FOLDER set the frames go there for
// check_golden_images.py.
#include "PL_KeyBinderTestSupport.h"

#include "PL3D_RenderFrameFixture.h"

#include "QC_ImageFactory.h"

#include <cstring>

namespace
{
	class PL_OptionsControlsGlTest : public PL_KeyBinderTest
	{
	protected:
		void SetUp() override
		{
			PL_KeyBinderTest::SetUp();
			// The keyboard again, its keys named as the system's keyboard
			// names them ("W"), so that the buttons show their keys.
			QI_Input::Destroy();
			for (s32 key = 0; key < 256; ++key)
				if (const char* name = QI_Input::GetKeyName(key))
					mySource.Device(locKeyboard).myObjectNames[{s32(QI_INPUT_OBJECT_BUTTON), key}] =
						std::u16string(name, name + std::strlen(name));
			ASSERT_TRUE(QI_InputDInput::Create(FakeWindow()));
			ASSERT_TRUE(QC_ImageFactory::Create());
			ASSERT_NO_FATAL_FAILURE(CreateGlEngine(myGlOptions, myHome)) << myLog.Joined();
			// The GUIs again, laid out over the skin's drawer.
			QG_GuiDrawer::SetInstance(nullptr);
			ASSERT_NE(nullptr, QG_GuiDrawer::Create("gui/skins/demo.ice")) << myLog.Joined();
			myManager = std::make_unique<QG_Manager>(myFactory);
			ASSERT_TRUE(myManager->LoadScript("gui/frontend.ice", false)) << myLog.Joined();
		}
		void TearDown() override
		{
			myScreens.reset();
			myManager.reset();
			QG_GuiDrawer::Destroy();
			DestroyGlEngine();
			QC_ImageFactory::Destroy();
			PL_KeyBinderTest::TearDown();
		}
		std::vector<u32> Drawn(const char* aGoldenName = nullptr)
		{
			myManager->Draw();
			return PL3D_RenderFrameTest::DrawFrameOf(*PL3D_Render::GetInstance(), aGoldenName, myLog);
		}
		// Pixels that differ between two frames inside a box.
		static s32 Changed(const std::vector<u32>& aFirst, const std::vector<u32>& aSecond, s32 aLeft, s32 aTop,
			s32 aRight, s32 aBottom)
		{
			s32 changed = 0;
			for (s32 y = aTop; y < aBottom; ++y)
				for (s32 x = aLeft; x < aRight; ++x)
					changed += aFirst[size_t(y) * 640 + size_t(x)] != aSecond[size_t(y) * 640 + size_t(x)] ? 1 : 0;
			return changed;
		}

		TestTempFolder myHome;
		PLCO_GameOptions myGlOptions;
	};
}

TEST_F(PL_OptionsControlsGlTest, TheBasicPageItsCaptureItsConflictAndTheAdvancedPageAreDrawn)
{
	Open();
	const std::vector<u32> basic = Drawn("options_controls_basic");
	Activated("OptionsControlsBasic_WIP", "ForwardKey1");
	ASSERT_EQ(u"Press a key", Text("ForwardKey1"));
	const std::vector<u32> capture = Drawn("options_controls_capture");
	// Only the Forward button changed (its box in the 640 x 480 frame).
	EXPECT_GT(Changed(basic, capture, 290, 288, 400, 308), 20);
	EXPECT_EQ(Changed(basic, capture, 0, 0, 640, 480), Changed(basic, capture, 290, 288, 400, 308));
	Tap(DefaultKey(KeyActions::CONTROL_BACK));
	ASSERT_TRUE(IsActive("OptionsControlsPopup")) << myLog.Joined();
	const std::vector<u32> conflict = Drawn("options_controls_conflict");
	EXPECT_GT(Changed(capture, conflict, 0, 0, 640, 480), 1000) << "the question shows over the page";
	Activated("OptionsControlsPopup", "myButtonNo");
	Frame();
	myScreens->SwitchGui("Menu_Options", "OptionsControlsAdvanced_WIP");
	ASSERT_TRUE(IsActive("OptionsControlsAdvanced_WIP")) << myLog.Joined();
	const std::vector<u32> advanced = Drawn("options_controls_advanced");
	EXPECT_GT(Changed(basic, advanced, 320, 0, 640, 480), 1000);
}
