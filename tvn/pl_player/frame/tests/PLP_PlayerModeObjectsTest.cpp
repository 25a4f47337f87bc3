// The view's game-mode objects: made by the loading from the mission, and
// the timed minimap markers driven by the view's frames.
#include "PLP_PlayerViewTestSupport.h"

#include "TVNP_CommandPoint.h"
#include "TVNP_GameMode.h"
#include "TVNP_TimedMarkers.h"

#include <gtest/gtest.h>

namespace
{
	class PLP_PlayerModeObjectsTest : public PLP_PlayerViewTest
	{
	protected:
		s32 Frame(PLP_Player& aView, f32 aNow, f32 aFrameTime)
		{
			QI_Time::ourCurrentTime = aNow;
			QI_Time::ourElapsedTime = aFrameTime;
			return aView.Update(true);
		}
	};
}

TEST_F(PLP_PlayerModeObjectsTest, TheLoadingMakesTheClientGameModeAndItsCommandPoints)
{
	PLP_Player& view = LoadView(false);
	ASSERT_NE(view.GetClientGameMode(), nullptr);
	ASSERT_NE(view.GetClientCommandPoints(), nullptr);
	EXPECT_EQ(view.GetClientCommandPoints()->Count(), 0);
	// The harbor's mission names no other mode: domination, by its settings.
	EXPECT_EQ(view.GetClientGameMode()->GetKind(), TVNO_GameMode::MODE_DOMINATION);
	EXPECT_GT(view.GetClientGameMode()->myMaxGameLength, 0.0f);
}

TEST_F(PLP_PlayerModeObjectsTest, ATimedMarkerGrowsOnTheMinimapFrameByFrameAndGoes)
{
	PLP_Player& view = LoadView(false);
	view.SetLoadingDone();
	PLP_MapMarkerList& markers = view.GetMapMarkers();
	const s32 before = markers.GetCount();
	view.AddTimedMarker("gui\\minimap\\ping.tga", 300.0f, 400.0f, 10.0f, 1.0f, 30.0f, 0.0f, 3.0f);
	view.AddTimedMarker("", 300.0f, 400.0f, 10.0f, 1.0f, 30.0f, 0.0f, 3.0f); // no icon: refused
	ASSERT_EQ(markers.GetCount(), before + 1);
	const PLP_MapMarker* marker = markers.GetAt(before);
	EXPECT_EQ(marker->myRadius, 10.0f);
	EXPECT_EQ(marker->myColor, 0xFFFFFFFFu);
	EXPECT_EQ(view.GetTimedMarkers()->Count(), 2);

	ASSERT_EQ(Frame(view, 101.0f, 1.0f), PLP_Player::PLAYER_OK);
	EXPECT_EQ(view.GetTimedMarkers()->Count(), 1);
	ASSERT_EQ(Frame(view, 102.0f, 1.0f), PLP_Player::PLAYER_OK);
	// A third of its life in (the time before this frame's step).
	EXPECT_FLOAT_EQ(marker->myRadius, 10.0f + 20.0f / 3.0f);
	EXPECT_EQ(marker->myColor >> 24, 170u);
	// The last frame runs its time out; the minimap's list drops the marker
	// in the same frame.
	ASSERT_EQ(Frame(view, 103.0f, 1.0f), PLP_Player::PLAYER_OK);
	EXPECT_EQ(view.GetTimedMarkers()->Count(), 0);
	EXPECT_EQ(markers.GetCount(), before);
}
