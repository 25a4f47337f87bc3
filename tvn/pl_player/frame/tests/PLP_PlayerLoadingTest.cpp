// Loading the player view for a match on the demo harbor: the order of its
// steps (progress values, log lines and calls), the visual world it makes
// and drops again, its threads, and the failure of each step that can fail.
#include "PLP_PlayerViewTestSupport.h"

#include "PL3D_World.h"

#include <gtest/gtest.h>

#include <regex>
#include <utility>
#include <string>
#include <vector>

namespace
{
	// The loading's own lines of the log: the progress lines and the errors
	// of its steps, without the logger's position prefix.
	std::vector<std::string> locLoadingLines(const std::vector<std::string>& someLines)
	{
		static const std::regex prefix(R"(^[^ ]+\(\d+\): ([^ ]+\(\): )?)");
		std::vector<std::string> lines;
		for (const std::string& line : someLines)
		{
			const std::string message = std::regex_replace(line, prefix, "", std::regex_constants::format_first_only);
			const bool progressFlag = message.size() > 3 && message.compare(message.size() - 3, 3, "...") == 0
				&& message.find("ZadivToIce") == std::string::npos;
			// The props' own lines (the models the harbor's props lack) are
			// the prop container's, checked by its tests.
			if (message.find("QRB:props/") != std::string::npos || message.find("CreateProp could not get model") != std::string::npos
				|| message.find("failed to create prop of type") != std::string::npos)
				continue;
			if (progressFlag || message.rfind("Failed", 0) == 0 || message.rfind("No enter building", 0) == 0
				|| message.rfind("Speedtrees", 0) == 0 || message.rfind("SOUNDTEAM", 0) == 0
				|| message.rfind("ARTTEAM", 0) == 0)
				lines.push_back(message);
		}
		return lines;
	}

	std::vector<f32>* locProgress = nullptr;
	void locRecordProgress(f32 aProgress)
	{
		locProgress->push_back(aProgress);
	}
}

TEST_F(PLP_PlayerViewTest, TheViewLoadsTheHarborInItsOrderAndDropsItsWorldWithIt)
{
	std::vector<f32> progress;
	locProgress = &progress;
	PLP_Player::ourLoadingProgress = &locRecordProgress;
	std::vector<std::string> calls;
	PLP_Player::ourCallRecord = &calls;
	PLP_Player& view = MakeView(true);
	myLog.Clear();
	const bool loadedFlag = view.Init(PlayerData(), nullptr, false, true);
	PLP_Player::ourCallRecord = nullptr;
	PLP_Player::ourLoadingProgress = nullptr;
	ASSERT_TRUE(loadedFlag) << myLog.Joined();

	EXPECT_EQ(progress, (std::vector<f32>{ 30.0f, 35.0f, 45.0f, 60.0f, 75.0f, 90.0f, 99.5f }));
	// The harbor has no drop ships in its game data: their sound and spline
	// load (the stand-in's), and no enter-building marker.
	const std::vector<std::string> lines = {
		"Creating visual world...",
		"Preloading dropships...",
		"Loading sounds...",
		"Creating props...",
		"Creating roads and scenery...",
		"Precaching objects...",
		"Initing effects...",
		"No enter building marker found at DIRECTORYROOT.myEnterBuildingMarker",
	};
	EXPECT_EQ(locLoadingLines(myLog.Lines()), lines) << myLog.Joined();
	// A network match, no replay, not a spectator yet, no wind option.
	const std::vector<std::string> order = {
		"create demo recorder",
		"lights black",
		"create physics",
		"init physics",
		"physics water splash",
		"unit table has physics",
		"init game mode",
		"dropship sound",
		"dropship spline",
		"create visual world",
		"create environment",
		"init environment",
		"speedtrees",
		"grass",
		"refresh viewport",
		"preload dropships",
		"init sounds",
		"create props",
		"physics props",
		"create special meshes",
		"precache objects",
		"init effects",
		"create unit selection",
		"create ui handler",
		"create camera manager",
		"load cover map",
		"game object materials",
		"init building container",
		"create unit group manager",
		"init mega map",
		"init request",
		"init cnmh container",
		"load war filter presets",
		"start recording",
		"start deployables",
		"sound engine",
		"load persistent world members",
		"create temp chat queue",
		"deployment zone manager",
		"init animation tables",
		"mood manager options",
		"start fow thread",
	};
	EXPECT_EQ(calls, order);

	// The visual world is the one world while the view lives, and goes with
	// it; the physics step and the cover map beside the path file.
	ASSERT_NE(view.GetVisualWorld(), nullptr);
	EXPECT_EQ(PL3D_World::ourInstance, view.GetVisualWorld());
	EXPECT_TRUE(view.GetVisualWorld()->IsInitialized());
	EXPECT_FLOAT_EQ(view.GetPhysicsStep(), 0.02f);
	// The data name the path file with backslashes: the cover map lies
	// beside it all the same.
	EXPECT_EQ(view.GetCoverMapFile(), "maps\\harbor\\coverfile.nnn");
	EXPECT_EQ(view.GetAutoPropSetName(), "harborProps");
	EXPECT_FLOAT_EQ(view.GetGlobalDestructionMultiplier(), 1.0f);
	EXPECT_EQ(PLP_Player::GetLandscapeSuffix(), "");
	EXPECT_TRUE(view.HasFowThread());
	EXPECT_FALSE(view.HasWindThread());
	myView.reset();
	EXPECT_EQ(PL3D_World::ourInstance, nullptr);
}

// Each step that can fail ends the loading with its error line: nothing of a
// later step is made and no thread is started. (The UI handler is made only
// over a GUI manager, which these views lack; its own failures are the UI
// handler test's.)
TEST_F(PLP_PlayerViewTest, AFailingStepEndsTheLoadingWithItsErrorAndMakesNothingAfterIt)
{
	struct FailCase
	{
		const char* myOperation;
		const char* myError; // null: the step fails without a line
		f32 myLastProgress; // 0: none reached
	};
	const FailCase cases[] = {
		{ "create demo recorder", "Failed to create demo recorder!", 0.0f },
		{ "init physics", "Failed to start physics!", 0.0f },
		{ "create environment", "Failed to create environment", 30.0f },
		{ "init environment", "Failed to init environment", 30.0f },
		{ "init sounds", "Failed to load sounds!", 45.0f },
		{ "init effects", "Failed to init effects!", 75.0f },
		{ "create unit selection", "Failed to create unit selection!", 90.0f },
		{ "init request", "Failed to init request", 99.5f },
		{ "create temp chat queue", "Failed to create tempchat message queue!", 99.5f },
		{ "deployment zone manager", "Failed to create deployment zone manager!", 99.5f },
	};
	for (const FailCase& failCase : cases)
	{
		SCOPED_TRACE(failCase.myOperation);
		std::vector<f32> progress;
		locProgress = &progress;
		PLP_Player::ourLoadingProgress = &locRecordProgress;
		std::vector<std::string> calls;
		PLP_Player::ourCallRecord = &calls;
		PLP_Player& view = MakeView(true);
		view.GetStepFaults().SetFailing(failCase.myOperation);
		myLog.Clear();
		EXPECT_FALSE(view.Init(PlayerData(), nullptr, false, true));
		PLP_Player::ourCallRecord = nullptr;
		PLP_Player::ourLoadingProgress = nullptr;
		ASSERT_FALSE(calls.empty());
		EXPECT_EQ(calls.back(), failCase.myOperation);
		EXPECT_EQ(progress.empty() ? 0.0f : progress.back(), failCase.myLastProgress);
		const std::vector<std::string> lines = locLoadingLines(myLog.Lines());
		const bool errorLastFlag = !lines.empty() && lines.back().rfind("Failed", 0) == 0;
		if (failCase.myError)
		{
			EXPECT_TRUE(errorLastFlag && lines.back() == failCase.myError) << myLog.Joined();
		}
		else
		{
			EXPECT_FALSE(errorLastFlag) << myLog.Joined();
		}
		EXPECT_FALSE(view.HasFowThread());
		EXPECT_FALSE(view.HasWindThread());
		myView.reset();
		EXPECT_EQ(PL3D_World::ourInstance, nullptr);
	}
}

// Failures of the data and the outside world rather than of a step's object.
TEST_F(PLP_PlayerViewTest, LoadingFailsWithoutARendererOrTheInputSettingsAndASinglePlayerHarborViewLoads)
{
	{
		QR_Render::ourRenderer = nullptr;
		PLP_Player& view = MakeView(true);
		EXPECT_FALSE(view.Init(PlayerData(), nullptr, false, true));
		EXPECT_TRUE(myLog.Contains("Failed to create PL3D_Render instance!")) << myLog.Joined();
		EXPECT_EQ(view.GetVisualWorld(), nullptr);
		QR_Render::ourRenderer = &myRender;
	}
	{
		// Player data without "myTangibleUI": the play mode's creation gives
		// no view and leaves none current.
		myView.reset();
		PLP_Player::Setup setup;
		setup.myPlayerTable = myTable.get();
		setup.myPlayingTeams = &myTeams;
		setup.myMission = ourMission;
		EXPECT_EQ(PLP_Player::Create(setup, nullptr, nullptr, false, true), nullptr);
		EXPECT_TRUE(myLog.Contains("Failed to find myTangibleUI data!")) << myLog.Joined();
		EXPECT_EQ(PLP_Player::GetCurrent(), nullptr);
		EXPECT_EQ(PL3D_World::ourInstance, nullptr);
		std::vector<std::string> calls;
		PLP_Player::ourCallRecord = &calls;
		std::unique_ptr<PLP_Player> created(PLP_Player::Create(setup, PlayerData(), nullptr, false, true));
		PLP_Player::ourCallRecord = nullptr;
		ASSERT_NE(created, nullptr) << myLog.Joined();
		EXPECT_EQ(PLP_Player::GetCurrent(), created.get());
		// The loading thread's last step: the physics world's broad phase
		// reorders what the loading put into it.
		ASSERT_NE(created->GetPhysics(), nullptr);
		ASSERT_FALSE(calls.empty());
		EXPECT_EQ(calls.back(), "defragment broad phase");
	}
	{
		// The harbor's single-player data names its script models to
		// preload: a single-player view loads.
		PLP_Player& view = MakeView(false);
		myLog.Clear();
		EXPECT_TRUE(view.Init(PlayerData(), nullptr, false, false)) << myLog.Joined();
		EXPECT_FALSE(myLog.Contains("Failed to precache objects")) << myLog.Joined();
	}
	myView.reset();
}

// The landscape texture set's suffix: exact names only.
TEST(PLP_PlayerLandscapeTest, OnlyTheExactTextureSetNamesGiveASuffix)
{
	const std::pair<const char*, const char*> cases[] = {
		{ "Desert", "_desert" }, { "Winter", "_winter" }, { "Easter", "_easter" }, { "desert", "" }, { "DESERT", "" },
		{ "Desert ", "" }, { "", "" }, { nullptr, "" },
	};
	for (const auto& [set, suffix] : cases)
		EXPECT_STREQ(PLP_Player::GetLandscapeSuffixOf(set), suffix) << (set ? set : "(none)");
}
