// The harbor's frame on GL (headless, llvmpipe) at 640 x 480 under each of
// its two moods, the clear morning and the smoke of the battle: the fog, the
// sun and ambient light and the sky as the mood frames set them. With
// TVN_GOLDEN_FOLDER set each frame goes there for check_golden_images.py.
#include "PL3D_RenderFrameFixture.h"

#include "PL3D_World.h"
#include "TV3D_MoodManager.h"

#include "QC_Hash.h"
#include "QR_Render.h"

#include <vector>

TEST_F(PL3D_RenderFrameTest, TheHarborUnderEachOfItsMoods)
{
	PL3D_World* world = myRender->CreateWorld(myMap, nullptr, nullptr, nullptr, nullptr, nullptr);
	ASSERT_NE(world, nullptr) << myLog.Joined();
	ASSERT_TRUE(InitEnvironment()) << myLog.Joined();
	TV3D_MoodManager* moods = TV3D_MoodManager::GetInstance();
	ASSERT_NE(moods, nullptr);
	ASSERT_EQ(moods->GetFrameCount(), 2) << myLog.Joined();
	const f32 position[3] = {600.0f, 90.0f, 300.0f};
	std::vector<u32> previous;
	for (const char* mood : {"clear", "smoke"})
	{
		// A change of no length is complete at the next update.
		ASSERT_TRUE(moods->SetMoodFrame(moods->FindMoodFrame(QC_HashString(mood)), 0.0f)) << mood;
		PL3D_Render::PlaceCamera(myRender->GetCamera(), position, 0.6f, 0.2f);
		myRender->UpdateCamera(false);
		myRender->Render(true, false);
		std::vector<u32> frame(640 * 480);
		ASSERT_TRUE(QR_Render::ourRenderer->ReadBackBuffer(frame.data(), false));
		EXPECT_NE(frame, previous) << mood;
		previous = frame;
		EXPECT_TRUE(SaveFrameForGolden((std::string("harbor_mood_") + mood).c_str())) << myLog.Joined();
	}
}
