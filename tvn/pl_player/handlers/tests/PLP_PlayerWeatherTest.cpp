// The game's weather events reach the environment the view made while it
// loaded: the weather of that name fades in, and its view range factor
// scales the fog of war's sight; an unknown weather changes nothing; without
// an environment the event is logged.
#include "PLP_PlayerViewTestSupport.h"

#include "PL3D_Environment.h"
#include "QC_Hash.h"

TEST_F(PLP_PlayerViewTest, AWeatherEventFadesTheEnvironmentToThatWeather)
{
	MakeView(true).SetWeatherEffect("seaFog");
	EXPECT_EQ(myLog.CountContaining("No PL3D_Environment! (seaFog)"), 1) << myLog.Joined();

	PLP_Player& view = LoadView(true);
	PL3D_Environment* environment = PL3D_Environment::ourEnvironment;
	ASSERT_NE(environment, nullptr) << myLog.Joined();
	ASSERT_EQ(environment->myWeathers.size(), 3u);
	EXPECT_TRUE(view.SetWeatherEffect("seaFog"));
	EXPECT_EQ(environment->myCurrentWeather, 1);
	EXPECT_TRUE(environment->myFadingFlag);
	EXPECT_FLOAT_EQ(environment->myTarget.myFogEnd, 420.0f);
	// The fog of war's sight circles take the weather's view range factor.
	EXPECT_FLOAT_EQ(view.GetWeatherSightMultiplier(), 0.5f);
	EXPECT_TRUE(view.SetWeatherEffect("blizzard"));
	EXPECT_EQ(environment->myCurrentWeather, 1);
	EXPECT_FLOAT_EQ(view.GetWeatherSightMultiplier(), 0.5f);
	EXPECT_EQ(myLog.CountContaining("Invalid weathertype requested"), 1) << myLog.Joined();
	// No name: nothing changes.
	EXPECT_TRUE(view.SetWeatherEffect(""));
	EXPECT_TRUE(view.SetWeatherEffect(nullptr));
	EXPECT_EQ(myLog.CountContaining("Invalid weathertype requested"), 1) << myLog.Joined();
	// A weather without a factor: sight as it is.
	EXPECT_TRUE(view.SetWeatherEffect("clear"));
	EXPECT_FLOAT_EQ(view.GetWeatherSightMultiplier(), 1.0f);
	// The view's world deletes the environment with itself.
	myView.reset();
	EXPECT_EQ(PL3D_Environment::ourEnvironment, nullptr);
}
