// The wind hooks over a wind system: unset without one, over the map the
// presence answer and then the remembered cell's wind, at most 15 long.
#include "PL3D_WindHooks.h"

#include "TV3D_WindEmitter.h"
#include "TV3D_WindSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

TEST(PL3D_WindHooksTest, TheHooksAnswerOverTheMapWithTheFieldsWindCutTo15)
{
	EXPECT_EQ(PL3D_WindHooks::ourHasWind, nullptr);
	EXPECT_EQ(PL3D_WindHooks::ourWind, nullptr);
	// One emitter over the middle of the map blowing 33 units.
	TV3D_WindEmitter::Desc desc;
	desc.myExtentX = desc.myExtentZ = 200.0f;
	desc.myPositionX = desc.myPositionZ = 768.0f;
	desc.myUVTranslationZ = 5.0f;
	const std::vector<u8> pixels(64, 228);
	std::vector<TV3D_WindEmitter*> emitters = {TV3D_WindEmitter::Create(desc, "test", pixels.data(), 8, 8, 0.0)};
	ASSERT_NE(emitters[0], nullptr);
	std::unique_ptr<TV3D_WindSystem> system(TV3D_WindSystem::Create(emitters, 1536.0f, 1536.0f, 0.0));
	ASSERT_TRUE(system);
	system->Update(nullptr);
	ASSERT_TRUE(system->SwapBuffers(nullptr));
	const QC_Vector3f field = system->GetWind(QC_Vector3f(700.0f, 0.0f, 900.0f));
	ASSERT_GT(field.Length(), 30.0f);

	PL3D_WindHooks::Install(system.get(), 1536.0f, 1536.0f);
	ASSERT_TRUE(PL3D_WindHooks::ourHasWind && PL3D_WindHooks::ourWind);
	EXPECT_FALSE(PL3D_WindHooks::ourHasWind(-1.0f, 0.0f, 900.0f));
	EXPECT_FALSE(PL3D_WindHooks::ourHasWind(700.0f, 0.0f, 1536.0f));
	ASSERT_TRUE(PL3D_WindHooks::ourHasWind(700.0f, 20.0f, 900.0f));
	const QC_Vector3f wind = PL3D_WindHooks::ourWind();
	EXPECT_NEAR(wind.Length(), 15.0f, 1e-4f);
	EXPECT_NEAR(wind.Dot(field) / field.Length(), 15.0f, 1e-3f) << "along the field's wind";
	// A calm spot's wind passes unchanged.
	ASSERT_TRUE(PL3D_WindHooks::ourHasWind(20.0f, 0.0f, 20.0f));
	EXPECT_EQ(PL3D_WindHooks::ourWind(), system->GetWind(QC_Vector3f(20.0f, 0.0f, 20.0f)));
	PL3D_WindHooks::Uninstall();
	EXPECT_EQ(PL3D_WindHooks::ourHasWind, nullptr);
	EXPECT_EQ(PL3D_WindHooks::ourWind, nullptr);
}
