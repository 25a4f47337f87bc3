// A dying tank as a death object in the harbor's frame on GL (headless,
// llvmpipe): queued by the presentation, made by the world's next frame,
// seen where the tank stood while it lives, and gone from the picture (the
// frame equal to the one without it) once its life time is over.
#include "PL3D_RenderFrameFixture.h"

#include "PL3D_DeathObjects.h"
#include "PL3D_World.h"

#include "QI_Time.h"
#include "QR_Render.h"

#include <cstring>
#include <vector>

TEST_F(PL3D_RenderFrameTest, ADyingTankIsSeenUntilItsLifeTimeEnds)
{
	PL3D_World* world = myRender->CreateWorld(myMap, nullptr, nullptr, nullptr, nullptr, nullptr);
	ASSERT_NE(world, nullptr) << myLog.Joined();
	ASSERT_TRUE(InitEnvironment()) << myLog.Joined();
	f32 at[3] = {300.0f, 0.0f, 340.0f};
	at[1] = myMap->GetY(myMap->GetHeightMap(), at[0], at[2], true, false);
	PL3D_Render::PlaceCamera(myRender->GetCamera(), {300.0f, at[1] + 8.0f, 322.0f}, 0.0f, 0.3f);
	auto frame = [&](f32 aTime) {
		QI_Time::ourCurrentTime = aTime;
		std::vector<u32> pixels = DrawFrame();
		for (u32& pixel : pixels)
			pixel &= 0xFFFFFFu;
		return pixels;
	};
	const std::vector<u32> bare = frame(100.0f);

	PL3D_DeathDefinition definition;
	std::strcpy(definition.myModelFile, "units/coast/tank.qrb");
	definition.myLifeTime = 10.0f;
	PL3D_RenderInstance request;
	request.myDefinition = &definition;
	request.myTransform[3][0] = at[0];
	request.myTransform[3][1] = at[1];
	request.myTransform[3][2] = at[2];
	ASSERT_TRUE(world->QueueDeathObject(request));
	const std::vector<u32> dying = frame(100.0f);
	ASSERT_EQ(world->GetDeathObjects().Count(), 1) << myLog.Joined();
	s32 changed = 0;
	for (size_t i = 0; i < bare.size(); ++i)
		changed += bare[i] != dying[i] ? 1 : 0;
	EXPECT_GT(changed, 500) << "the dying tank is seen";
	// Over its life time (10 s, the fade from 8 s) it goes.
	(void)frame(109.0f);
	const std::vector<u32> gone = frame(110.5f);
	EXPECT_EQ(world->GetDeathObjects().Count(), 0);
	s32 left = 0;
	for (size_t i = 0; i < bare.size(); ++i)
		left += bare[i] != gone[i] ? 1 : 0;
	EXPECT_LE(left, 640 * 480 / 1000);
}
