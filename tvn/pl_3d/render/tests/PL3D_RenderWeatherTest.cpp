// The harbor's environment changing the frame on GL (headless, llvmpipe):
// the same view of the harbor in its clear weather and after the sea fog has
// faded in (its fog closes in and greys the far ground, its sun dims). With
// TVN_GOLDEN_FOLDER set both frames go there for check_golden_images.py.
#include "PL3D_RenderFrameFixture.h"

#include "PL3D_Environment.h"
#include "PL3D_World.h"

#include "QC_Hash.h"
#include "QI_Time.h"
#include "QR_Light.h"
#include "QR_Render.h"
#include "QR_View.h"

#include <cstdlib>
#include <vector>

namespace
{
	// How far a pixel (0x00RRGGBB) is from a colour, summed over the channels.
	s32 Distance(u32 aPixel, u32 aColor)
	{
		s32 sum = 0;
		for (s32 shift = 0; shift < 24; shift += 8)
			sum += std::abs(s32((aPixel >> shift) & 0xFFu) - s32((aColor >> shift) & 0xFFu));
		return sum;
	}
}

TEST_F(PL3D_RenderFrameTest, TheSeaFogGreysTheFarGroundAndDimsTheSun)
{
	ASSERT_NE(myRender->CreateWorld(myMap, nullptr, nullptr, nullptr, nullptr, nullptr), nullptr) << myLog.Joined();
	ASSERT_TRUE(InitEnvironment()) << myLog.Joined();
	PL3D_Environment* environment = PL3D_Environment::ourEnvironment;
	// Over the harbor's south edge, looking north and down.
	PL3D_Render::PlaceCamera(myRender->GetCamera(), {768.0f, 120.0f, 200.0f}, 0.0f, 0.3f);
	auto frame = [this](const char* aName) {
		QI_Time::ourElapsedTime = 0.1f;
		return DrawFrame(aName);
	};
	QI_Time::ourCurrentTime = 10.0f;
	const std::vector<u32> clear = frame("harbor_weather_clear");
	const f32 sun = PL3D_World::ourInstance->GetSunLight()->myColor[0];

	ASSERT_TRUE(environment->ChangeWeather(QC_HashString("seaFog")));
	QI_Time::ourCurrentTime = 15.0f;
	const std::vector<u32> fog = frame("harbor_weather_seafog");
	EXPECT_FALSE(environment->myFadingFlag);
	EXPECT_FLOAT_EQ(environment->myFogEnd, 420.0f);
	// The sun's red at 0.6 of the clear weather's.
	EXPECT_NEAR(PL3D_World::ourInstance->GetSunLight()->myColor[0], sun * 0.6f, 1e-5f);
	// The far ground (the frame's upper middle) lies in the view's fog colour
	// (the fog's blended towards its colour towards the sun) under the sea fog
	// and not in clear weather.
	const u32 fogColor = PL3D_World::ourInstance->GetView()->myFogColor;
	const size_t far = 200 * 640 + 320;
	EXPECT_LT(Distance(fog[far] & 0xFFFFFFu, fogColor), 30) << std::hex << fog[far];
	EXPECT_GT(Distance(clear[far] & 0xFFFFFFu, fogColor), 60) << std::hex << clear[far];
}
