// The strategic map's overlay drawn on GL (headless, llvmpipe) at 1280 x 720
// over the harbor seen from an overview camera south of the map: the grid
// with its columns 4 to 1 from x = 0 and rows "D" to "A" from z = 0, and
// the command point names the overlay is handed; a second frame with the
// 10 cells an options file gives. With TVN_GOLDEN_FOLDER set the frames go
// there for check_golden_images.py.
#include "PL3D_RenderFrameFixture.h"

#include "PLCO_DataDirectory.h"
#include "PLP_MegaMapOverlay.h"
#include "PLP_MegaMapState.h"

#include <fstream>
#include <memory>

namespace
{
	constexpr s32 locMapFrameWidth = 1280;
	constexpr s32 locMapFrameHeight = 720;

	class PLP_MegaMapGlTest : public DemoMap
	{
	protected:
		void SetUp() override
		{
			DemoMap::SetUp();
			PLCO_MissionInfo::SetCurrent(ourMission);
			setenv("XDG_CACHE_HOME", (myHome.Path() + "/cache").c_str(), 1);
			setenv("XDG_CONFIG_HOME", (myHome.Path() + "/config").c_str(), 1);
			QC_CommandLine::Destroy();
			ASSERT_TRUE(QC_CommandLine::Parse("tvn"));
			SetHeadlessGlMachine(myOptions, locMapFrameWidth, locMapFrameHeight);
			ASSERT_TRUE(PL3D_Render::CreateEngine(nullptr, &myOptions, "console", "14", nullptr)) << myLog.Joined();
			myRender = PL3D_Render::GetInstance();
			ASSERT_NE(myRender->CreateWorld(myMap, nullptr, nullptr, nullptr, nullptr, nullptr), nullptr) << myLog.Joined();
			ASSERT_TRUE(PL3D_RenderFrameTest::InitEnvironment()) << myLog.Joined();
			QG_GuiDrawer::SetInstance(nullptr);
			myDrawer = QG_GuiDrawer::Create("gui/skins/demo.ice");
			ASSERT_NE(myDrawer, nullptr) << myLog.Joined();
			myState.reset(PLP_MegaMapState::Create(PLCO_DataDirectory::GetInstance()->GetDataRoot(), nullptr, PLP_MegaMapState::Links()));
			ASSERT_NE(myState, nullptr) << myLog.Joined();
			// The overview: high above the south edge, looking north and down.
			PL3D_Render::PlaceCamera(myRender->GetCamera(), {768.0f, 1300.0f, -420.0f}, 0.0f, 1.0f);
			myRender->UpdateCamera(false);
		}
		void TearDown() override
		{
			myState.reset();
			QG_GuiDrawer::Destroy();
			DestroyGlEngine();
			PLCO_MissionInfo::SetCurrent(nullptr);
			DemoMap::TearDown();
		}

		// The overlay queued over the world's frame, drawn, read back and
		// saved as aName (null: not saved) for the golden check; the pixels (0xAARRGGBB).
		std::vector<u32> DrawMap(const char* aName)
		{
			PLP_MegaMapOverlayLinks links;
			links.myDrawer = myDrawer;
			links.myWorld = myRender->GetWorld();
			links.myScreenSize[0] = f32(locMapFrameWidth);
			links.myScreenSize[1] = f32(locMapFrameHeight);
			links.myPointNames = [](std::vector<PLP_MegaMapOverlayLinks::PointName>& aNames) {
				aNames.push_back({u"Harbor", {700.0f, 0.0f, 760.0f}, 0xFFFFFFFFu});
				aNames.push_back({u"Fish market", {420.0f, 0.0f, 1100.0f}, 0xFF40A0FFu});
			};
			PLP_DrawMegaMap(*myState, links);
			myRender->Render(true, false);
			std::vector<u32> pixels(size_t(locMapFrameWidth) * locMapFrameHeight);
			EXPECT_TRUE(QR_Render::ourRenderer->ReadBackBuffer(pixels.data(), false));
			const std::string golden = PL3D_RenderFrameTest::GoldenFolder();
			if (aName && !golden.empty())
			{
				QC_Image* image = QC_Image::Create(24, locMapFrameWidth, locMapFrameHeight);
				EXPECT_NE(image, nullptr);
				for (size_t i = 0; image && i < pixels.size(); ++i)
				{
					image->myData[i * 3] = u8(pixels[i] >> 16);
					image->myData[i * 3 + 1] = u8(pixels[i] >> 8);
					image->myData[i * 3 + 2] = u8(pixels[i]);
				}
				EXPECT_TRUE(image && PL3D_RenderFrameTest::WriteBmp(golden + "/" + aName + ".bmp", *image));
				QC_Image::Delete(image);
			}
			return pixels;
		}

		TestTempFolder myHome;
		PLCO_GameOptions myOptions;
		PL3D_Render* myRender = nullptr;
		QG_GuiDrawer* myDrawer = nullptr;
		std::unique_ptr<PLP_MegaMapState> myState;
	};
}

TEST_F(PLP_MegaMapGlTest, TheGridAndTheCommandPointNamesLieOverTheHarbor)
{
	// Closed: nothing is drawn over the world.
	const std::vector<u32> closed = DrawMap(nullptr);
	PLP_ToggleMegaMap(myState.get(), true, 0.0f, true);
	ASSERT_TRUE(myState->IsShown());
	const std::vector<u32> open = DrawMap("megamap_grid_4");
	EXPECT_NE(open, closed) << "the overlay drew nothing";

	// 10 cells from the options file.
	const std::string options = myHome.Path() + "/options.txt";
	std::ofstream(options, std::ios::binary) << "FILTER_NUM_GRID_ELEMENTS 10\r\n";
	myState->LoadOptions(options.c_str());
	ASSERT_EQ(myState->GetGridSize(), 10);
	const std::vector<u32> ten = DrawMap("megamap_grid_10");
	EXPECT_NE(ten, open);
}
