// Adding lights to a scene's light list, and animating its lights.
#include "QR_LightList.h"
#include "QR_Render.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(QR_LightList, DirectionalLightsGoFirstOthersLastTwiceAndLockedRefuse)
{
	QR_Light sun;
	sun.myType = QR_LIGHT_DIRECTIONAL;
	QR_Light lamp;
	lamp.myType = QR_LIGHT_POINT;
	QR_Light projector;
	projector.myType = QR_LIGHT_PROJECTOR;
	QR_Light flare;
	flare.myType = QR_LIGHT_FLARE_ONLY;
	QR_Light moon;
	moon.myType = QR_LIGHT_DIRECTIONAL;

	QR_LightList list;
	EXPECT_TRUE(QR_AddLightToList(list, &lamp));
	EXPECT_TRUE(QR_AddLightToList(list, &sun));
	EXPECT_TRUE(QR_AddLightToList(list, &projector));
	EXPECT_TRUE(QR_AddLightToList(list, &flare));
	EXPECT_TRUE(QR_AddLightToList(list, &moon));
	EXPECT_FALSE(QR_AddLightToList(list, &lamp));
	EXPECT_FALSE(QR_AddLightToList(list, &moon));
	EXPECT_EQ(list.myLights, (std::vector<QR_Light*>{&moon, &sun, &lamp, &projector, &flare}));

	QR_LightList locked;
	locked.myLockedFlag = true;
	EXPECT_FALSE(QR_AddLightToList(locked, &sun));
	EXPECT_TRUE(locked.myLights.empty());
}

// Every light of the list turns at the renderer's current time, not at the
// frame clock's or at 0: projectors without a position path turn by their
// spin times that time.
TEST(QR_LightList, AnimatingTurnsEveryLightAtTheRenderersTime)
{
	const f32 savedTime = QR_Render::ourRendererTime;
	QR_Render::ourRendererTime = 2.0f;
	QR_Light slow;
	slow.myType = QR_LIGHT_PROJECTOR;
	slow.mySpin = 0.25f;
	QR_Light fast;
	fast.myType = QR_LIGHT_PROJECTOR;
	fast.mySpin = 0.75f;
	QR_LightList list;
	ASSERT_TRUE(QR_AddLightToList(list, &slow));
	ASSERT_TRUE(QR_AddLightToList(list, &fast));
	QR_AnimateLights(list);
	QR_Render::ourRendererTime = savedTime;

	for (const QR_Light* light : {&slow, &fast})
	{
		SCOPED_TRACE(light->mySpin);
		QR_Light expected;
		expected.myType = QR_LIGHT_PROJECTOR;
		expected.mySpin = light->mySpin;
		expected.Animate(2.0f);
		// A turn about the vertical axis by spin x 2 radians.
		EXPECT_NEAR(std::fabs(light->myRotation.m[0][2]), std::sin(light->mySpin * 2.0f), 1e-5f);
		for (s32 r = 0; r < 3; ++r)
			for (s32 c = 0; c < 3; ++c)
				EXPECT_FLOAT_EQ(light->myRotation.m[r][c], expected.myRotation.m[r][c]) << r << " " << c;
	}
}
