// The minimap on the demo harbor with the GL renderer owner (headless):
// its window for zooms and margins, its point conversions, its icons and
// their lines, the size limit of its map picture and the fog of war's mix
// over it.
#include "PL3D_RenderFrameFixture.h"

#include "PL3D_Minimap.h"

#include "Ice.h"
#include "PLCO_DataDirectory.h"
#include "QR_Render.h"
#include "TV3D_FogOfWar.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace
{
	class PL3D_MinimapTest : public PL3D_RenderFrameTest
	{
	protected:
		void SetUp() override
		{
			PL3D_RenderFrameTest::SetUp();
			mySavedSettings = PL3D_Minimap::ourSettings;
			// A fixed minimap unless a test turns it.
			PL3D_Minimap::ourIsRotatingHook = [] { return false; };
		}
		void TearDown() override
		{
			PL3D_Minimap::ourSettings = mySavedSettings;
			PL3D_Minimap::ourIsRotatingHook = nullptr;
			PL3D_RenderFrameTest::TearDown();
		}
		const Ice* RenderFiles() const
		{
			const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
			return directory ? Ice::GetMember(directory->GetDataRoot(), "myRenderFiles", Ice::FAIL_SILENT) : nullptr;
		}

		PL3D_Minimap::Settings mySavedSettings;
	};

	// A 32-bit uncompressed Targa of one colour.
	void locWriteTga(const char* aPath, s32 aSize)
	{
		std::vector<u8> bytes(18 + size_t(aSize) * size_t(aSize) * 4, 0x80);
		for (s32 i = 0; i < 18; ++i)
			bytes[size_t(i)] = 0;
		bytes[2] = 2;
		bytes[12] = u8(aSize & 0xFF);
		bytes[13] = u8(aSize >> 8);
		bytes[14] = u8(aSize & 0xFF);
		bytes[15] = u8(aSize >> 8);
		bytes[16] = 32;
		bytes[17] = 0x28;
		FILE* file = std::fopen(aPath, "wb");
		ASSERT_NE(file, nullptr);
		std::fwrite(bytes.data(), 1, bytes.size(), file);
		std::fclose(file);
	}
}

TEST_F(PL3D_MinimapTest, TheWindowFollowsZoomMarginAndCamera)
{
	const f32 extent[2] = {3.0f * f32(myMap->GetWidth()), 3.0f * f32(myMap->GetHeight())};
	struct Case
	{
		f32 myZoom;
		s32 myMargin;
		f32 myCamera[2];
		f32 myUsedZoom;
		// The expected low edge in x: -1 the margin's, -2 the camera's
		// (256 before it), else centred on the playable area.
		s32 myLowKind;
	};
	const Case cases[] = {
		{0.05f, 0, {800.0f, 800.0f}, 0.1f, -1}, // clamped; far wider than the map: held at the margin
		{20.0f, 0, {770.0f, 770.0f}, 10.0f, -2}, // clamped; a small window starts 256 before the camera
		{0.5f, 100, {800.0f, 800.0f}, 0.5f, -1}, // wider than the map and twice the margin
		{1.0f, 256, {800.0f, 800.0f}, 1.0f, 0}, // the whole map, the camera well inside
		{4.0f, 0, {600.0f, 600.0f}, 4.0f, -2}, // a quarter of the map
	};
	for (const Case& aCase : cases)
	{
		PL3D_Minimap::ourSettings.myZoomStatic = aCase.myZoom;
		PL3D_Minimap::ourSettings.mySurroundMeshSpaceStatic = aCase.myMargin;
		PL3D_Minimap minimap;
		minimap.UpdateWindow(*myMap, aCase.myCamera[0], aCase.myCamera[1], 0.3f);
		EXPECT_FLOAT_EQ(minimap.GetZoom(), aCase.myUsedZoom) << aCase.myZoom;
		EXPECT_FLOAT_EQ(minimap.GetWindowWidth(), extent[0] / aCase.myUsedZoom);
		const f32 low = minimap.GetWindowCentreX() - minimap.GetWindowWidth() * 0.5f;
		if (aCase.myLowKind == -1)
			EXPECT_FLOAT_EQ(low, -f32(aCase.myMargin)) << aCase.myZoom;
		else if (aCase.myLowKind == -2)
			EXPECT_NEAR(low, aCase.myCamera[0] - 256.0f, 0.01f) << aCase.myZoom;
		else
		{
			const s32* area = myMap->GetPlayableArea();
			EXPECT_NEAR(minimap.GetWindowCentreX(), 1.5f * f32(area[0] + area[2]), 0.01f) << aCase.myZoom;
		}
		// A fixed minimap is turned by a half turn whatever the heading.
		EXPECT_FLOAT_EQ(minimap.GetRotation(), -PL3D_Minimap::HALF_TURN);

		f32 x = 0.0f;
		f32 z = 0.0f;
		EXPECT_TRUE(minimap.MinimapToWorld(0.0f, 0.0f, x, z));
		EXPECT_FLOAT_EQ(x, minimap.GetWindowCentreX());
		EXPECT_FLOAT_EQ(z, minimap.GetWindowCentreZ());
		EXPECT_FALSE(minimap.MinimapToWorld(1.0f, 0.0f, x, z));
		// The right edge of a fixed minimap shows the window's low x.
		EXPECT_NEAR(x, low, 0.05f);
	}

	// Turning with the camera: the rotation is minus the heading, and a
	// point converted to the world comes back to the same screen place.
	PL3D_Minimap::ourIsRotatingHook = [] { return true; };
	PL3D_Minimap::ourSettings = PL3D_Minimap::Settings();
	PL3D_Minimap minimap;
	minimap.SetViewport(0.0f, 0.0f, 0.5f, 0.5f);
	minimap.UpdateWindow(*myMap, 700.0f, 600.0f, 0.7f);
	EXPECT_FLOAT_EQ(minimap.GetRotation(), -0.7f);
	f32 x = 0.0f;
	f32 z = 0.0f;
	ASSERT_TRUE(minimap.MinimapToWorld(0.4f, -0.3f, x, z));
	f32 px = 0.0f;
	f32 py = 0.0f;
	minimap.WorldToScreen(x, z, px, py);
	const s32* viewport = minimap.GetPixelViewport();
	EXPECT_NEAR(px, f32(viewport[0]) + 0.7f * f32(viewport[2]), 0.05f);
	EXPECT_NEAR(py, f32(viewport[1]) + 0.35f * f32(viewport[3]), 0.05f);

	// Without the override the game options' switch decides.
	PL3D_Minimap::ourIsRotatingHook = nullptr;
	for (const bool rotatingFlag : {true, false})
	{
		myOptions.myRotatingMinimapFlag = rotatingFlag;
		minimap.UpdateWindow(*myMap, 700.0f, 600.0f, 0.4f);
		EXPECT_FLOAT_EQ(minimap.GetRotation(), rotatingFlag ? -0.4f : -PL3D_Minimap::HALF_TURN);
	}
}

TEST_F(PL3D_MinimapTest, IconsCountOnAcrossMinimapsAndTakeTheirLinesAlong)
{
	const char* icon = "gui/minimap/minimap_cone.tga";
	PL3D_Minimap first;
	ASSERT_TRUE(first.Load(nullptr, myDrawer, "maps/harbor/minimap.tga", RenderFiles())) << myLog.Joined();
	PL3D_Minimap second;
	ASSERT_TRUE(second.Load(nullptr, myDrawer, "maps/harbor/minimap.tga", RenderFiles())) << myLog.Joined();

	const s32 a = first.AddIconSquare(100.0f, 100.0f, false, icon, 30.0f, 0xFFFF0000);
	const s32 b = second.AddIcon(200.0f, 100.0f, false, icon, 30.0f, 40.0f, 0xFF00FF00, 0.5f);
	const s32 c = first.AddIconSquare(300.0f, 100.0f, false, icon, 30.0f, 0xFF0000FF);
	ASSERT_GE(a, 0);
	EXPECT_EQ(b, a + 1);
	EXPECT_EQ(c, a + 2);
	EXPECT_EQ(first.AddIconSquare(0.0f, 0.0f, false, "gui/minimap/no_such_icon.tga", 10.0f, 0xFFFFFFFF), -1);

	// Lines towards the icon stop 0.4 of its diagonal short of it; one from
	// the icon's own place is not shortened.
	first.AddIconLine(a, 100.0f, 0.0f);
	first.AddIconLine(a, 0.0f, 100.0f);
	first.AddIconLine(a, 100.0f, 100.0f);
	first.AddIconLine(c, 300.0f, 0.0f);
	first.AddIconLine(12345, 0.0f, 0.0f);
	ASSERT_EQ(first.GetLines().size(), 4u);
	const f32 shorten = 0.4f * std::sqrt(2.0f * 30.0f * 30.0f);
	EXPECT_NEAR(first.GetLines()[0].myZ2, 100.0f - shorten, 0.001f);
	EXPECT_EQ(first.GetLines()[0].myColor, 0xFFFF0000u);
	EXPECT_NEAR(first.GetLines()[1].myX2, 100.0f - shorten, 0.001f);
	EXPECT_FLOAT_EQ(first.GetLines()[2].myX2, 100.0f);

	first.RemoveIcon(a);
	ASSERT_EQ(first.GetIcons().size(), 1u);
	EXPECT_EQ(first.GetIcons()[0].myId, c);
	ASSERT_EQ(first.GetLines().size(), 1u);
	EXPECT_EQ(first.GetLines()[0].myIconId, c);

	// A new map picture keeps the count going.
	ASSERT_TRUE(second.LoadMapTexture("maps/harbor/minimap.tga"));
	EXPECT_EQ(second.AddIconSquare(0.0f, 0.0f, false, icon, 10.0f, 0xFFFFFFFF), c + 1);
}

TEST_F(PL3D_MinimapTest, ALargeMapPictureIsLoadedAgainWithinTheLimitAndMissingSurfacesFailTheLoad)
{
	ASSERT_NO_FATAL_FAILURE(locWriteTga("big_minimap.tga", 512));
	PL3D_Minimap minimap;
	ASSERT_TRUE(minimap.Load(nullptr, myDrawer, "big_minimap.tga", RenderFiles())) << myLog.Joined();
	EXPECT_EQ(minimap.GetMapPictureSize()[0], PL3D_Minimap::MAX_MAP_PICTURE);
	EXPECT_EQ(minimap.GetMapPictureSize()[1], PL3D_Minimap::MAX_MAP_PICTURE);
	ASSERT_TRUE(minimap.LoadMapTexture("maps/harbor/minimap.tga"));
	EXPECT_EQ(minimap.GetMapPictureSize()[0], 256);
	EXPECT_FALSE(minimap.LoadMapTexture("no_such_picture.tga"));

	// Without the data naming the surfaces the first load fails.
	PL3D_Minimap bare;
	EXPECT_FALSE(bare.Load(nullptr, myDrawer, "maps/harbor/minimap.tga", nullptr));
	EXPECT_NE(myLog.Joined().find("Failed in minimap init."), std::string::npos);
	EXPECT_FALSE(bare.IsInitialised());
}

// The map surface's second texture is the fog of war's mix, bound once the
// world's fog of war exists, and the map picture's coordinates reach the
// mix's over the playable area: its corners at 0 and 1. Before the fog of
// war nothing is mixed in.
TEST_F(PL3D_MinimapTest, TheMapMixesInTheFogOfWarOverThePlayableArea)
{
	PL3D_Minimap minimap;
	ASSERT_TRUE(minimap.Load(nullptr, myDrawer, "maps/harbor/minimap.tga", RenderFiles())) << myLog.Joined();
	ASSERT_NE(myRender->CreateWorld(myMap, nullptr, nullptr, nullptr, nullptr, nullptr), nullptr) << myLog.Joined();
	ASSERT_TRUE(InitEnvironment()) << myLog.Joined();
	const TV3D_FogOfWar* fog = TV3D_FogOfWar::GetInstance();
	ASSERT_NE(fog, nullptr);
	ASSERT_NE(fog->GetMixTexture(), nullptr);
	EXPECT_NE(minimap.GetFogTexture(), fog->GetMixTexture()) << "loaded before the fog of war";
	minimap.SetViewport(0.0f, 0.0f, 0.5f, 0.5f);
	myRender->UpdateCamera(false);
	minimap.Render();
	EXPECT_EQ(minimap.GetFogTexture(), fog->GetMixTexture());
	const f32* mapping = QR_Render::ourRenderer->myCustomConstants[PL3D_Minimap::FOG_MAPPING_CONSTANT];
	EXPECT_EQ(QR_Render::ourRenderer->myCustomConstants[PL3D_Minimap::FOG_AMOUNT_CONSTANT][0], 1.0f);
	const s32* area = myMap->GetPlayableArea();
	for (const s32 corner : {0, 1})
	{
		f32 u = 0.0f;
		f32 v = 0.0f;
		PL3D_Minimap::MapTexCoord(*myMap, 3.0f * f32(area[corner ? 2 : 0]), 3.0f * f32(area[corner ? 3 : 1]), u, v);
		EXPECT_NEAR(mapping[0] + mapping[2] * u, f32(corner), 1e-4f) << corner;
		EXPECT_NEAR(mapping[1] + mapping[3] * v, f32(corner), 1e-4f) << corner;
	}
	// A picture loaded while the fog of war exists takes its mix at once.
	ASSERT_TRUE(minimap.LoadMapTexture("maps/harbor/minimap.tga"));
	EXPECT_EQ(minimap.GetFogTexture(), fog->GetMixTexture());
}
