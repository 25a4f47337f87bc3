// Adding lights to a scene's light list.
#include "QR_LightList.h"

#include <gtest/gtest.h>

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
