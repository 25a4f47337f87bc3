// Bloom over the harbor's frame on GL (headless, llvmpipe): the world made
// with the shipped set-up file's "default" set-up (one blurred phase whose
// colour ramp keeps only the bright parts, added over the view) draws it
// after the war filter; the frame with bloom is brighter than the same frame
// without it. With TVN_GOLDEN_FOLDER set the frame goes there for
// check_golden_images.py.
#include "PL3D_RenderFrameFixture.h"

#include "PL3D_World.h"
#include "QI_Time.h"
#include "TV3D_BloomManager.h"
#include "TV3D_BloomSetup.h"

#include <vector>

namespace
{
	u64 locBrightness(const std::vector<u32>& aFrame)
	{
		u64 sum = 0;
		for (u32 pixel : aFrame)
			sum += ((pixel >> 16) & 0xFFu) + ((pixel >> 8) & 0xFFu) + (pixel & 0xFFu);
		return sum;
	}
}

TEST_F(PL3D_RenderFrameTest, TheHarborsFrameGlowsWithTheWorldsBloomSetup)
{
	myOptions.myPostFXFlag.myValue = true;
	myOptions.myPostFXBloomFlag.myValue = true;
	ASSERT_NE(myRender->CreateWorld(myMap, nullptr, nullptr, "effects/bloom/defaultbloom.ini", "default", nullptr),
		nullptr)
		<< myLog.Joined();
	ASSERT_TRUE(InitEnvironment()) << myLog.Joined();
	TV3D_BloomManager* bloom = TV3D_BloomManager::ourInstance;
	ASSERT_NE(bloom, nullptr);
	ASSERT_EQ(bloom->GetSetupCount(), 1) << myLog.Joined();
	EXPECT_EQ(bloom->GetSetup(0)->myName, "default");
	PL3D_Render::PlaceCamera(myRender->GetCamera(), {768.0f, 120.0f, 200.0f}, 0.0f, 0.3f);
	QI_Time::ourCurrentTime = 10.0f;
	QI_Time::ourElapsedTime = 0.1f;

	bloom->myEnabledFlag = false;
	const std::vector<u32> plain = DrawFrame();
	bloom->myEnabledFlag = true;
	const std::vector<u32> glowing = DrawFrame("harbor_bloom");
	ASSERT_EQ(plain.size(), glowing.size());
	EXPECT_GT(locBrightness(glowing), locBrightness(plain) + plain.size()) << myLog.Joined();
}
