// The developer's map overlays drawn on GL (headless, llvmpipe) through the
// map drawer container over the harbor, one frame per overlay: the AI map
// image (a written 512 x 512 image of coloured stripes), the harbor's first
// path set, the wind vectors of a swirling field, and the fluid vectors of
// the same field over the first path set. With
// TVN_GOLDEN_FOLDER set each frame goes there for check_golden_images.py.
#include "PL3D_RenderFrameFixture.h"

#include "PL3D_Primitives.h"
#include "PL3D_World.h"
#include "QR_Surface.h"
#include "PLP_MapDrawerContainer.h"
#include "QC_CommandLine.h"
#include "QC_ImageFactory.h"
#include "TVNO_NavMeshManager.h"
#include "TestTempFolder.h"

#include <cmath>
#include <string>
#include <vector>

namespace
{
	// A 512 x 512 32-bit TGA (top row first) of stripes 8 cells wide in
	// four half-transparent colours.
	void locWriteStripes(const std::string& aFile)
	{
		constexpr s32 side = 512;
		std::string bytes = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, char(side & 0xFF), char(side >> 8), char(side & 0xFF), char(side >> 8), 32, 0x28};
		const unsigned char colours[4][4] = {{0x20, 0x20, 0xE0, 0xA0}, {0x20, 0xE0, 0x20, 0xA0}, {0xE0, 0x20, 0x20, 0xA0}, {0xE0, 0xE0, 0xE0, 0xA0}};
		for (s32 y = 0; y < side; ++y)
			for (s32 x = 0; x < side; ++x)
				for (unsigned char channel : colours[((x + y) / 8) % 4])
					bytes.push_back(char(channel));
		TestTempFolder::Write(aFile, bytes);
	}
}

TEST_F(PL3D_RenderFrameTest, TheDeveloperMapOverlaysDrawTheirWindowsAroundTheFocus)
{
	// The render data's line texture: opaque white.
	myRender->GetPrimitives()->myDefaultSurface = QR_Surface::GetInstanceWithTexture("INTERNAL_ALPHA", TVN_OVERLAY_LINE_TEXTURE);
	PL3D_World* world = myRender->CreateWorld(myMap, nullptr, nullptr, nullptr, nullptr, nullptr);
	ASSERT_NE(world, nullptr) << myLog.Joined();
	ASSERT_TRUE(InitEnvironment()) << myLog.Joined();
	if (!QC_ImageFactory::GetInstance())
	{
		ASSERT_TRUE(QC_ImageFactory::Create());
	}
	TestTempFolder folder;
	locWriteStripes(folder.File("map.tga"));
	ASSERT_NE(TVNO_NavMeshManager::Create("maps/harbor/"), nullptr) << myLog.Joined();
	QC_CommandLine::Destroy();
	ASSERT_TRUE(QC_CommandLine::Parse("tests -dev -wind -fluidwind"));

	PLP_MapDrawerContainer overlays;
	ASSERT_TRUE(overlays.Init((folder.Path() + "/").c_str()));
	// A field turning about the focus, the same in both grids (x, z).
	const QC_Vector3f focus(330.0f, 0.0f, 300.0f);
	std::vector<f32> wind(size_t(256) * 256 * 2, 0.0f);
	std::vector<f32> fluid(size_t(1024) * 1024 * 3, 0.0f);
	const auto swirl = [&focus](f32 anX, f32 aZ, f32& aVx, f32& aVz) {
		aVx = -(aZ - focus.z) * 0.08f;
		aVz = (anX - focus.x) * 0.08f;
	};
	for (s32 j = 0; j < 256; ++j)
		for (s32 i = 0; i < 256; ++i)
			swirl(f32(i) * 6.0f, f32(j) * 6.0f, wind[(size_t(j) * 256 + size_t(i)) * 2], wind[(size_t(j) * 256 + size_t(i)) * 2 + 1]);
	for (s32 j = 0; j < 1024; ++j)
		for (s32 i = 0; i < 1024; ++i)
			swirl(f32(i) * 1.5f, f32(j) * 1.5f, fluid[(size_t(j) * 1024 + size_t(i)) * 3], fluid[(size_t(j) * 1024 + size_t(i)) * 3 + 2]);
	overlays.SetWindFields(wind.data(), fluid.data());
	overlays.SetFocus(focus);

	// Looking down on the focus from 115 units towards lower z, 120 up.
	PL3D_Render::PlaceCamera(myRender->GetCamera(), {330.0f, 120.0f, 185.0f}, 0.0f, 0.8f);
	struct Frame
	{
		const char* myName;
		s32 myMode;
		const char* myOptions;
	};
	const Frame frames[] = {
		{"overlay_ai_map", PLP_MapDrawerContainer::MODE_AI_MAP, "tests -dev"},
		{"overlay_nav_paths", PLP_MapDrawerContainer::MODE_FIRST_NAV_PATHS, "tests -dev"},
		{"overlay_wind_vectors", PLP_MapDrawerContainer::MODE_WIND, "tests -dev -wind"},
		// The fluid vectors show in the first path set's mode, over its paths.
		{"overlay_fluid_vectors", PLP_MapDrawerContainer::MODE_FIRST_NAV_PATHS, "tests -dev -fluidwind"},
	};
	for (const Frame& frame : frames)
	{
		SCOPED_TRACE(frame.myName);
		QC_CommandLine::Destroy();
		ASSERT_TRUE(QC_CommandLine::Parse(frame.myOptions));
		overlays.SelectMode(frame.myMode);
		ASSERT_EQ(overlays.GetMode(), frame.myMode);
		myRender->UpdateCamera(false);
		overlays.Draw(*myRender);
		(void)DrawFrame(frame.myName);
	}
	QC_CommandLine::Destroy();
	TVNO_NavMeshManager::Destroy();
}
