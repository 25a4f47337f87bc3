// The demo scene opened twice in one process (as bench_render does, once per
// repetition): the second plays as the first.
#include "DS_Scene.h"
#include "ZadivToIce.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace
{
	// The particles alive after each of the scene's steps.
	std::vector<s32> DS_PlayAndCountParticles()
	{
		DS_SceneOptions options;
		options.myWidth = 64;
		options.myHeight = 48;
		options.myStepCount = 30;
		options.mySoundFlag = false;
		DS_Scene scene;
		std::vector<s32> counts;
		if (!scene.Open(options))
			return counts;
		while (scene.GetStepIndex() < options.myStepCount && scene.Step())
			counts.push_back(scene.GetParticleCount());
		scene.Close();
		return counts;
	}
}

TEST(DS_Scene, ASecondSceneInTheProcessSpawnsItsParticlesAsTheFirst)
{
	const char* data = std::getenv("DS_TEST_DATA");
	ASSERT_NE(data, nullptr) << "DS_TEST_DATA names the compiled demo data";
	std::error_code error;
	std::filesystem::current_path(data, error);
	ASSERT_FALSE(error) << data;
	ZadivToIce::Install();
	const std::vector<s32> first = DS_PlayAndCountParticles();
	const std::vector<s32> second = DS_PlayAndCountParticles();
	ZadivToIce::Uninstall();
	ASSERT_EQ(first.size(), 30u);
	EXPECT_GT(first.back(), 0);
	EXPECT_EQ(second, first);
}
