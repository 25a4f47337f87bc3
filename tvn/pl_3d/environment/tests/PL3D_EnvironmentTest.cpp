// The environment of the demo harbor and of small environment files written
// by the tests (the recording renderer in place): what it reads at Init, the
// weather fades, and the models it refuses to go without.
#include "PL3D_Environment.h"

#include "PLCO_DemoMapFixture.h"

#include "Ice.h"
#include "PLCO_MissionInfo.h"
#include "QC_Hash.h"
#include "QI_Time.h"
#include "QR_Camera.h"
#include "QR_MeshTestSupport.h"
#include "QR_RecordingRender.h"

#include <cmath>
#include <fstream>
#include <string>

namespace
{
	class PL3D_EnvironmentTest : public DemoMap
	{
	protected:
		void SetUp() override
		{
			DemoMap::SetUp();
			PLCO_MissionInfo::SetCurrent(ourMission);
			QR_Render::ourRenderer = &myRender;
			PL3D_Environment::ourFarDistance = 2500.0f;
			PL3D_Environment::ourFarPlaneScale = 1.0f;
		}
		void TearDown() override
		{
			PL3D_Environment::Destroy();
			Ice::Delete(myData);
			myData = nullptr;
			PL3D_Environment::ourFarDistance = 2500.0f;
			PL3D_Environment::ourFarPlaneScale = 1.0f;
			PLCO_MissionInfo::SetCurrent(nullptr);
			QR_Render::ourRenderer = nullptr;
			QI_Time::ourCurrentTime = 0.0f;
			DemoMap::TearDown();
		}

		// An environment made from the members aEnvironment and the weathers
		// aWeathers (".zadiv" text inside their blocks) of a file of the
		// working folder; Init's answer in anOkOut.
		PL3D_Environment* InitFrom(const std::string& aEnvironment, const std::string& aWeathers, bool& anOkOut)
		{
			// A name of its own in the suite's folder (an older compiled file of
			// the same name could pass for up to date).
			const std::string name = "environment_case" + std::to_string(++ourFileCount);
			std::ofstream(name + ".zadiv") << "INCLUDE types/map.zadiv\nINCLUDE types/weather.zadiv\n"
										   << "Environment myEnvironment\n{\n" << aEnvironment << "\n}\n"
										   << "WeatherList myWeathers\n{\n" << aWeathers << "\n}\n";
			Ice::Delete(myData);
			myData = Ice::Create((name + ".ice").c_str());
			EXPECT_NE(myData, nullptr) << myLog.Joined();
			PL3D_Environment* environment = PL3D_Environment::Create();
			anOkOut = environment->Init(Ice::GetMember(myData, "myEnvironment", Ice::FAIL_SILENT),
				Ice::GetMember(myData, "myWeathers", Ice::FAIL_SILENT));
			return environment;
		}

		QR_RecordingRender myRender;
		QR_RecordingLog myShaderLog;
		QR_MeshTestShader myNormalMesh{&myShaderLog, "NORMAL_MESH"};
		Ice* myData = nullptr;
		static inline s32 ourFileCount = 0;
	};

	constexpr const char* locSky = "mySkyModel maps/harbor/sky/sky.qrb\n";
}

// The harbor's own environment: sky, light, fog, shadows, wind and weathers
// as its data give them.
TEST_F(PL3D_EnvironmentTest, TheHarborsEnvironmentLoadsFromItsMapData)
{
	PL3D_Environment* environment = PL3D_Environment::Create();
	ASSERT_TRUE(environment->Init(ourMission->GetEnvironment(), ourMission->GetWeathers())) << myLog.Joined();
	EXPECT_EQ(PL3D_Environment::ourEnvironment, environment);
	ASSERT_NE(environment->mySky, nullptr);
	EXPECT_GT(environment->mySkyRadius, 50000.0f);
	// The sky stands at the middle of the 513 x 513 grid.
	EXPECT_FLOAT_EQ(environment->mySkyBasePosition[0], 769.5f);
	EXPECT_FLOAT_EQ(environment->mySkyBasePosition[2], 769.5f);
	EXPECT_FLOAT_EQ(environment->myFogStart, 900.0f);
	EXPECT_FLOAT_EQ(environment->myFogEnd, 2400.0f);
	EXPECT_EQ(environment->myFogColor, 0xAABED2u);
	EXPECT_EQ(environment->mySunFogColor, 0xC3C6C8u);
	EXPECT_EQ(environment->myAmbientColor, 0x5A5F6Eu);
	EXPECT_EQ(environment->myShadowColor[2], 60);
	EXPECT_FLOAT_EQ(environment->myCurrent.myShadowFactor, 0.5f);
	// The map's sun colour is the base sun colour.
	EXPECT_FLOAT_EQ(environment->myBase.mySunColor[1], 238.0f / 255.0f);
	// The mission's wind (3, 4): direction (0.6, 0.8), strength 5.
	EXPECT_NEAR(environment->myWindDirectionX, 0.6f, 1e-6f);
	EXPECT_NEAR(environment->myWindDirectionZ, 0.8f, 1e-6f);
	EXPECT_FLOAT_EQ(environment->myWindStrength, 5.0f);
	ASSERT_EQ(environment->myWeathers.size(), 3u);
	EXPECT_EQ(environment->myWeathers[1].myNameHash, QC_HashString("seaFog"));
	EXPECT_FLOAT_EQ(environment->myWeathers[1].myFadeInTime, 4.0f);
	// Nothing fades and the wind blows as the mission says.
	QR_Camera camera;
	environment->Update(camera);
	EXPECT_FLOAT_EQ(PL3D_Environment::ourWindVector[0], 3.0f);
	EXPECT_FLOAT_EQ(PL3D_Environment::ourWindVector[2], 4.0f);
}

// What Init reads and the defaults it falls back on, one environment file a
// case. The map type always holds "myOverrideFarplane" (0 when the data leave
// it out), so the far plane's scale is 1.5 unless the data name a far plane.
TEST_F(PL3D_EnvironmentTest, InitReadsTheEnvironmentsValuesWithTheirDefaults)
{
	struct Case
	{
		const char* myWhat;
		std::string myEnvironment;
		std::string myWeathers;
		f32 myFogStart;
		f32 myFogEnd;
		f32 myFogExponent;
		f32 myFarDistance;
		f32 myFarScale;
		f32 myCloudShadowDensity;
		f32 myLightShaftCutoff;
		f32 myWeatherFadeIn;
		f32 myWeatherFogStart;
	};
	const Case cases[] = {
		{"no fog distances: 0.65 of the far distance to it", locSky, "", 1625.0f, 2500.0f, 2.0f, 2500.0f, 1.5f, 0.35f,
			0.3f, 0.0f, 0.0f},
		{"fog distances both 0", std::string(locSky) + "myFogStart 0\nmyFogEnd 0\n", "", 1625.0f, 2500.0f, 2.0f,
			2500.0f, 1.5f, 0.35f, 0.3f, 0.0f, 0.0f},
		{"a far plane of 0.3", std::string(locSky) + "myOverrideFarplane 0.3\n", "", 1625.0f, 2500.0f, 2.0f, 2500.0f,
			1.5f, 0.35f, 0.3f, 0.0f, 0.0f},
		{"a far plane of 20000", std::string(locSky) + "myOverrideFarplane 20000\n", "", 6500.0f, 10000.0f, 2.0f,
			10000.0f, 4.0f, 0.35f, 0.3f, 0.0f, 0.0f},
		{"a far plane of 3000", std::string(locSky) + "myOverrideFarplane 3000\n", "", 1950.0f, 3000.0f, 2.0f, 3000.0f,
			2.0f, 0.35f, 0.3f, 0.0f, 0.0f},
		{"a fog exponent of 0.1", std::string(locSky) + "myFogThreshold 0.5\nmyFogExponent 0.1\n", "", 1625.0f,
			2500.0f, 2.0f, 2500.0f, 1.5f, 0.35f, 0.3f, 0.0f, 0.0f},
		{"a negative cloud shadow density", std::string(locSky) + "myCloudShadowDensity -1\n", "", 1625.0f, 2500.0f,
			2.0f, 2500.0f, 1.5f, 0.45f, 2.0f, 0.0f, 0.0f},
		{"short fades and a weather's own fog", locSky, "Weather quick\n{\nmyFadeInTime 0.2\nmyFadeOutTime 0.1\n}\n",
			1625.0f, 2500.0f, 2.0f, 2500.0f, 1.5f, 0.35f, 0.3f, 0.5f, 1625.0f},
		{"a first weather without a fog border", locSky, "Weather plain\n{\nmyFogStart 10\nmyFogEnd 20\n}\n", 1625.0f,
			2500.0f, 2.0f, 2500.0f, 1.5f, 0.35f, 0.3f, 2.0f, 10.0f},
	};
	for (const Case& c : cases)
	{
		PL3D_Environment::ourFarDistance = 2500.0f;
		PL3D_Environment::ourFarPlaneScale = 1.0f;
		bool okFlag = false;
		PL3D_Environment* environment = InitFrom(c.myEnvironment, c.myWeathers, okFlag);
		ASSERT_TRUE(okFlag) << c.myWhat << "\n" << myLog.Joined();
		EXPECT_FLOAT_EQ(environment->myFogStart, c.myFogStart) << c.myWhat;
		EXPECT_FLOAT_EQ(environment->myFogEnd, c.myFogEnd) << c.myWhat;
		EXPECT_FLOAT_EQ(environment->myFogExponent, c.myFogExponent) << c.myWhat;
		EXPECT_FLOAT_EQ(PL3D_Environment::ourFarDistance, c.myFarDistance) << c.myWhat;
		EXPECT_FLOAT_EQ(PL3D_Environment::ourFarPlaneScale, c.myFarScale) << c.myWhat;
		EXPECT_FLOAT_EQ(environment->myCloudShadowDensity, c.myCloudShadowDensity) << c.myWhat;
		EXPECT_FLOAT_EQ(environment->myLightShaftCutoff, c.myLightShaftCutoff) << c.myWhat;
		EXPECT_EQ(environment->myFogBorder, nullptr) << c.myWhat;
		if (c.myWeatherFadeIn > 0.0f)
		{
			ASSERT_EQ(environment->myWeathers.size(), 1u) << c.myWhat;
			EXPECT_FLOAT_EQ(environment->myWeathers[0].myFadeInTime, c.myWeatherFadeIn) << c.myWhat;
			EXPECT_GE(environment->myWeathers[0].myFadeOutTime, 0.5f) << c.myWhat;
			EXPECT_FLOAT_EQ(environment->myWeathers[0].myFogStart, c.myWeatherFogStart) << c.myWhat;
		}
	}
}

// A missing sky model or fog border model fails Init with its message; a
// fog border the first weather names is made.
TEST_F(PL3D_EnvironmentTest, AMissingSkyOrFogBorderFailsInit)
{
	const struct
	{
		std::string myEnvironment;
		std::string myWeathers;
		bool myOkFlag;
		const char* myMessage;
	} cases[] = {
		{"mySkyModel maps/harbor/sky/none.qrb\n", "", false, "MAPTEAM: Failed to get skybox 'maps\\harbor\\sky\\none.qrb'"},
		{"", "", false, "MAPTEAM: Failed to get skybox ''"},
		{locSky, "Weather misty\n{\nmyFogBorderQRB maps/harbor/sky/border.qrb\n}\n", false,
			"PL3D_Environment::Init failed to get cloud border 'maps\\harbor\\sky\\border.qrb'"},
		{locSky, "Weather misty\n{\nmyFogBorderQRB maps/harbor/sky/sky.qrb\n}\n", true, nullptr},
	};
	for (const auto& c : cases)
	{
		myLog.Clear();
		bool okFlag = !c.myOkFlag;
		PL3D_Environment* environment = InitFrom(c.myEnvironment, c.myWeathers, okFlag);
		EXPECT_EQ(okFlag, c.myOkFlag) << c.myEnvironment << c.myWeathers;
		if (c.myMessage)
			EXPECT_NE(myLog.Joined().find(c.myMessage), std::string::npos) << myLog.Joined();
		else
			EXPECT_NE(environment->myFogBorder, nullptr);
	}
}

// A weather fades in over its time from the base values to the weather's;
// the values in force change only when the fade ends. An unknown weather
// changes nothing.
TEST_F(PL3D_EnvironmentTest, AWeatherFadesInFromTheBaseValues)
{
	PL3D_Environment* environment = PL3D_Environment::Create();
	ASSERT_TRUE(environment->Init(ourMission->GetEnvironment(), ourMission->GetWeathers())) << myLog.Joined();
	const PL3D_EnvironmentValues base = environment->myBase;
	QR_Camera camera;

	EXPECT_FALSE(environment->ChangeWeather(QC_HashString("snowStorm")));
	EXPECT_NE(myLog.Joined().find("ERROR: PL3D_Environment::ChangeWeather() - Invalid weathertype requested"),
		std::string::npos);
	EXPECT_FALSE(environment->myFadingFlag);

	QI_Time::ourCurrentTime = 10.0f;
	ASSERT_TRUE(environment->ChangeWeather(QC_HashString("seaFog")));
	EXPECT_EQ(environment->myCurrentWeather, 1);
	EXPECT_TRUE(environment->myFadingFlag);
	EXPECT_FLOAT_EQ(environment->myTarget.mySunColor[0], base.mySunColor[0] * 0.6f);
	EXPECT_FLOAT_EQ(environment->myTarget.myFogColor[2], base.myFogColor[2] * 1.15f);
	EXPECT_FLOAT_EQ(environment->myTarget.myFogStart, 60.0f);
	EXPECT_FLOAT_EQ(environment->myTarget.myShadowFactor, 0.2f);
	// Half way through its 4 s the previous values are still in force.
	QI_Time::ourCurrentTime = 12.0f;
	environment->Update(camera);
	EXPECT_FLOAT_EQ(environment->myFadeProgress, 0.5f);
	EXPECT_FLOAT_EQ(environment->myFogStart, 900.0f);
	EXPECT_FLOAT_EQ(environment->myCurrent.mySunColor[0], base.mySunColor[0]);
	// At its end the weather's values are.
	QI_Time::ourCurrentTime = 14.0f;
	environment->Update(camera);
	EXPECT_FALSE(environment->myFadingFlag);
	EXPECT_FLOAT_EQ(environment->myFogStart, 60.0f);
	EXPECT_FLOAT_EQ(environment->myFogEnd, 420.0f);
	EXPECT_FLOAT_EQ(environment->myCurrent.mySunColor[0], base.mySunColor[0] * 0.6f);
	EXPECT_EQ(environment->myFogColor, PL3D_Environment::PackColor(environment->myTarget.myFogColor));
	// A second weather fades from the base values again, not from the fog.
	ASSERT_TRUE(environment->ChangeWeather(QC_HashString("drizzle")));
	EXPECT_FLOAT_EQ(environment->myTarget.myFogColor[0], base.myFogColor[0]);
	QI_Time::ourCurrentTime = 20.0f;
	environment->Update(camera);
	EXPECT_FLOAT_EQ(environment->myFogStart, 300.0f);
	// The drizzle doubles the wind.
	EXPECT_FLOAT_EQ(PL3D_Environment::ourWindVector[2], 8.0f);
}
