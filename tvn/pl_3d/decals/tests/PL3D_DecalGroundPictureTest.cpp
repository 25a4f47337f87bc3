// A scorch mark on the harbor's ground in the world's frame on the GL back
// end, fading out over the end of its lifetime: a picture sequence (golden
// images decal_fade_0 .. decal_fade_3) and, read back at the decal's centre,
// the blend of the atlas colour over the ground by the decal's fade.
#include "PL3D_DecalManager.h"
#include "PL3D_RenderFrameFixture.h"
#include "PL3D_World.h"

#include "MapRenderer.h"

#include "Ice.h"
#include "PLCO_Map.h"
#include "QC_Hash.h"
#include "QC_Vector3.h"
#include "QI_Time.h"
#include "QR_DecalManager.h"
#include "QR_Render.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
	// The decal fixture's render files (the scorch mark atlas) for the world
	// the test creates, at 100 s of the frame clock; null when unreadable.
	Ice* locUseDecalRenderFiles()
	{
		Ice* files = Ice::Create((std::string(TVN_DECAL_FIXTURES) + "/decal_render_files.ice").c_str());
		PL3D_DecalManager::ourRenderFiles = files ? Ice::GetMember(files, "myRenderFiles", Ice::FAIL_LOG) : nullptr;
		QI_Time::ourCurrentTime = 100.0f;
		return files;
	}

	void locEndDecalWorld(PL3D_Render& aRender, Ice* aFiles)
	{
		PL3D_DecalManager::ourRenderFiles = nullptr;
		aRender.DestroyWorld();
		Ice::Delete(aFiles);
		QI_Time::ourCurrentTime = 0.0f;
	}
}

TEST_F(PL3D_RenderFrameTest, AScorchMarkOnTheHarborFadesOutAtTheEndOfItsLifetime)
{
	Ice* files = locUseDecalRenderFiles();
	ASSERT_NE(files, nullptr);
	PL3D_World* world = myRender->CreateWorld(myMap, nullptr, nullptr, nullptr, nullptr, nullptr);
	ASSERT_NE(world, nullptr) << myLog.Joined();
	PL3D_DecalManager* decals = PL3D_DecalManager::GetInstance();
	ASSERT_NE(decals, nullptr) << myLog.Joined();
	world->myRenderDecalsFlag = true;
	PL3D_Render::PlaceCamera(myRender->GetCamera(), {768.0f, 160.0f, 600.0f}, 0.0f, 0.7f);
	myRender->UpdateCamera(false);

	// The ground point at the middle of the picture.
	QC_Vector3f ground;
	ASSERT_TRUE(GroundAtViewCentre(ground));

	const std::string golden = GoldenFolder();
	auto frame = [&](f32 aTime, const char* aName) {
		QI_Time::ourCurrentTime = aTime;
		QI_Time::ourFrameCounter.fetch_add(1);
		if (!golden.empty() && aName)
		{
			EXPECT_TRUE(myRender->TakeScreenshot((golden + "/" + aName + ".bmp").c_str(), false, true));
		}
		myRender->UpdateCamera(false);
		myRender->Render(true, false);
		std::vector<u32> pixels(640 * 480);
		EXPECT_TRUE(QR_Render::ourRenderer->ReadBackBuffer(pixels.data(), false));
		return pixels;
	};
	const std::vector<u32> bare = frame(100.0f, nullptr);
	const f32 at[3] = {ground.x, ground.y, ground.z};
	decals->CreateGroundDecal(QC_HashString("ScorchMark_Ground"), at, 20.0f, 10.0f);

	// Lifetime 10 s: full until 7.5 s, then fading to 0 at 10 s.
	struct Step
	{
		f32 myAge;
		f32 myFade;
		const char* myName;
	};
	const Step steps[] = {
		{0.0f, 1.0f, "decal_fade_0"},
		{8.25f, 0.7f, "decal_fade_1"},
		{9.5f, 0.2f, "decal_fade_2"},
		{10.5f, 0.0f, "decal_fade_3"},
	};
	const u32 centre = 240 * 640 + 320;
	const f32 groundRed = f32((bare[centre] >> 16) & 0xFFu);
	for (const Step& s : steps)
	{
		const std::vector<u32> pixels = frame(100.0f + s.myAge, s.myName);
		// The atlas is opaque orange (255, 160, 40): the red channel moves from
		// the ground's towards 255 by the fade.
		const f32 red = f32((pixels[centre] >> 16) & 0xFFu);
		const f32 fade = (red - groundRed) / (255.0f - groundRed);
		EXPECT_NEAR(fade, s.myFade, 0.03f) << "age " << s.myAge << std::hex << " pixel " << pixels[centre]
										   << " ground " << bare[centre];
	}
	locEndDecalWorld(*myRender, files);
}

// A crater the world applies fades the decals within its radius of its
// lower corner, as the landscape adds its ground mark; decals further away
// keep theirs.
TEST_F(PL3D_RenderFrameTest, ANewCraterFadesTheScorchMarksNearIt)
{
	Ice* files = locUseDecalRenderFiles();
	ASSERT_NE(files, nullptr);
	PL3D_World* world = myRender->CreateWorld(myMap, nullptr, nullptr, nullptr, nullptr, nullptr);
	ASSERT_NE(world, nullptr) << myLog.Joined();
	PL3D_DecalManager* decals = PL3D_DecalManager::GetInstance();
	ASSERT_NE(decals, nullptr) << myLog.Joined();
	const PLCO_Map* map = PLCO_Map::GetInstance();
	// The crater at (600, 600) with radius 12 has its lower corner at
	// (588, 588).
	for (const f32 x : {590.0f, 640.0f})
	{
		const f32 at[3] = {x, map->GetGroundY(x, 588.0f, false, false), 588.0f};
		decals->CreateGroundDecal(QC_HashString("ScorchMark_Ground"), at, 2.0f, 60.0f);
	}
	std::vector<const QR_Decal*> placed;
	const QR_DecalSet* set = QR_DecalManager::ourManager->FindSet(decals->GetSurfaceIndex());
	ASSERT_NE(set, nullptr);
	for (const QR_DecalGroup* group : set->myGroups)
		for (const QR_Decal* decal : group->myDecals)
			placed.push_back(decal);
	ASSERT_EQ(placed.size(), 2u);

	PL3D_Crater crater = {};
	crater.myPosition[0] = 600.0f;
	crater.myPosition[1] = map->GetGroundY(600.0f, 600.0f, false, false);
	crater.myPosition[2] = 600.0f;
	crater.myRadius = 12.0f;
	world->AddCrater(crater);
	ASSERT_EQ(world->GetMapRenderer()->myCraters.size(), 1u) << myLog.Joined();
	for (const QR_Decal* decal : placed)
		EXPECT_EQ(QR_DecalManager::GetFade(*decal) < 1.0f, decal->myPosition[0] < 600.0f) << decal->myPosition[0];

	locEndDecalWorld(*myRender, files);
}
