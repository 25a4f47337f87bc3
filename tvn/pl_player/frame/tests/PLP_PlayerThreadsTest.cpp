// The player view's two workers: the wind thread and the fog-of-war thread
// run from the end of the loading until the view goes, and work on copies
// of what the main thread changes every frame (the wind field's state, the
// visibility objects). Run under ThreadSanitizer by `make tsan`.
#include "PLP_PlayerViewTestSupport.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace
{
	class PLP_PlayerThreads_HandOver : public PLP_PlayerViewTest
	{
	};

	// Yields until aDone answers true or a generous number of turns passed.
	template <typename Done>
	bool locYieldUntil(Done aDone)
	{
		for (u32 turn = 0; turn < 20000000u; ++turn)
		{
			if (aDone())
				return true;
			std::this_thread::yield();
		}
		return aDone();
	}
}

TEST_F(PLP_PlayerThreads_HandOver, TheWorkersSeeCopiesOfWhatEachFrameChangesAndStopWithTheView)
{
	PLP_Player& view = LoadView(true, true);
	ASSERT_TRUE(view.HasWindThread());
	ASSERT_TRUE(view.HasFowThread());
	view.SetLoadingDone();

	// Every frame the main thread moves what sees and adds to it while the
	// workers read their copies.
	std::vector<PLP_VisibilityObject>& objects = view.GetVisibilityObjects();
	for (u32 frame = 0; frame < 40; ++frame)
	{
		objects.push_back({ f32(frame) * 48.0f, 300.0f, 90.0f, 1 });
		objects.front().myX += 16.0f;
		QI_Time::ourCurrentTime = 100.0f + f32(frame) * 0.25f;
		ASSERT_EQ(view.Update(true), PLP_Player::PLAYER_OK);
	}
	// The fog of war catches up with the last frame's objects; the wind was
	// computed from the stepped field.
	const u32 expected = TV3D_FogOfWar_StandIn::CountSeenCells(objects);
	EXPECT_GT(expected, 0u);
	EXPECT_TRUE(locYieldUntil([&] { return view.GetFowSeenCells() == expected; })) << view.GetFowSeenCells();
	EXPECT_TRUE(locYieldUntil([&] { return view.GetWindComputations() > 0; }));
	EXPECT_EQ(view.GetWindField().GetState().mySteps, 40u);
	// The view stops both workers, also while they wait for a frame.
	myView.reset();
	EXPECT_EQ(PLP_Player::GetCurrent(), nullptr);
}
