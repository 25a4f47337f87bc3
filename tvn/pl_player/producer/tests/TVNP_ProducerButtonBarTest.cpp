// The producer's button bar: every one of the 33 buttons clicked in turn by
// an injected click, with its look before and after and its tooltip; in a
// replay the team filters are disabled and the time-scale keys act; the
// bar's edges; an image too small for 33 buttons makes no bar.
#include "TVNP_ProducerScreenTestSupport.h"

namespace
{
	class TVNP_ProducerButtonBarTest : public TVNP_ProducerScreenTest
	{
	protected:
		struct Look
		{
			u8 myEnabled;
			u8 myActive;
			bool operator==(const Look&) const = default;
		};
		Look LookOf(s32 aButton)
		{
			Bar().UpdateStates();
			const TVNP_ProducerButtonBar::ButtonState& state = Bar().GetState(aButton);
			return { state.myEnabled, state.myActive };
		}
		std::string Tooltip(s32 aButton)
		{
			PointAt(aButton);
			myPointer.myToolTip.clear();
			Bar().UpdateStates();
			std::string text;
			for (char16_t c : myPointer.myToolTip)
				text.push_back(char(c));
			return text;
		}
	};
}

// The hosted match of a spectating producer, clicked from button 0 to 32:
// each row the tooltip, the look before and after the click (enabled,
// active) and what else the click did.
TEST_F(TVNP_ProducerButtonBarTest, EachOfTheThirtyThreeButtonsShowsItsTooltipAndActs)
{
	struct Row
	{
		const char* myTooltip;
		Look myBefore;
		Look myAfter;
	};
	const Row rows[TVNP_ProducerButtonBar::NUM_BUTTONS] = {
		{ "Show camera array (Caps Lock toggles)", { 1, 1 }, { 1, 0 } },
		{ "Show mirror view (Caps Lock toggles)", { 1, 1 }, { 1, 0 } },
		{ "Reset camera array", { 1, 0 }, { 1, 0 } },
		{ "", { 0, 0 }, { 0, 0 } },
		{ "Stick camera on selected unit (F)", { 1, 0 }, { 1, 0 } },
		{ "Camera loop around the battlefield", { 1, 0 }, { 1, 1 } },
		{ "", { 0, 0 }, { 0, 0 } },
		{ "Draw on mirror screen (Z cycles)", { 1, 0 }, { 1, 1 } },
		{ "Divizizar drawing (Z cycles)", { 1, 0 }, { 1, 1 } },
		{ "White pencil (Right Mouse Button cycles)", { 1, 1 }, { 1, 1 } },
		{ "Red pencil (Right Mouse Button cycles)", { 1, 0 }, { 1, 1 } },
		{ "Blue pencil (Right Mouse Button cycles)", { 1, 0 }, { 1, 1 } },
		{ "Erase drawing (X)", { 1, 0 }, { 0, 0 } },
		{ "", { 0, 0 }, { 0, 0 } },
		{ "Toggle chevrons on/off", { 1, 1 }, { 1, 0 } },
		{ "", { 0, 0 }, { 0, 0 } },
		{ "Statistics on local screen (Numpad 1)", { 1, 0 }, { 1, 1 } },
		{ "Divizizar statistics (Numpad 2)", { 1, 0 }, { 1, 1 } },
		{ "Show domination bar", { 1, 1 }, { 1, 0 } },
		{ "Show miniature megamap overlay", { 1, 1 }, { 1, 0 } },
		{ "", { 0, 0 }, { 0, 0 } },
		{ "Pause game (Ctrl+Z)", { 1, 0 }, { 1, 1 } },
		{ "Ultra slow-mo (Ctrl+X)", { 1, 0 }, { 1, 1 } },
		{ "Slow-mo (Ctrl+C)", { 1, 0 }, { 1, 1 } },
		{ "Play at normal speed (Ctrl+V)", { 1, 0 }, { 1, 1 } },
		{ "Fast forward (Ctrl+B)", { 1, 0 }, { 1, 1 } },
		{ "Ultra fast forward (Ctrl+N)", { 1, 0 }, { 1, 1 } },
		{ "", { 0, 0 }, { 0, 0 } },
		{ "Show all units (1)", { 1, 1 }, { 1, 1 } },
		{ "Red team only (2)", { 1, 0 }, { 1, 0 } },
		{ "Blue team only (3)", { 1, 0 }, { 1, 0 } },
		{ "", { 0, 0 }, { 0, 0 } },
		{ "Record video\nShift-clicking will bring up the encoding options dialog.", { 1, 0 }, { 1, 1 } },
	};
	QI_Time::GetInstance()->myTimeScale = 1.0f;
	for (s32 i = 0; i < TVNP_ProducerButtonBar::NUM_BUTTONS; ++i)
	{
		SCOPED_TRACE(i);
		EXPECT_EQ(Tooltip(i), rows[i].myTooltip);
		EXPECT_EQ(LookOf(i), rows[i].myBefore);
		Click(i);
		EXPECT_EQ(LookOf(i), rows[i].myAfter);
	}
	// What the clicks changed beyond their looks.
	EXPECT_FLOAT_EQ(Scale(), 20.0f);
	EXPECT_EQ(myScreen->myPencilColour, TVNP_ProducerGuiHandler::BLUE_TEAM_COLOUR);
	EXPECT_FALSE(myScreen->myDrawLocalFlag) << "erased";
	EXPECT_TRUE(myScreen->myLocalStatsFlag);
	EXPECT_TRUE(myScreen->myDivizizarStatsFlag);
	EXPECT_FALSE(TVNP_ProducerGuiHandler::GetSettings().myShowDominationBarFlag);
	EXPECT_FALSE(TVNP_ProducerGuiHandler::GetSettings().myShowMiniMegamapFlag);
	EXPECT_EQ(GameCalls("SpectatorJoinTeam"), 3);
	EXPECT_TRUE(myView->IsCameraSweepOn());
}

// In a replay the team filters are disabled and take no click; the six
// time-scale keys set their scales.
TEST_F(TVNP_ProducerButtonBarTest, InAReplayTheTeamFiltersAreOffAndTheTimeKeysAct)
{
	PLP_PlayerTestAccess::SetReplay(*myView, true);
	myTable->GetPlayer(0)->mySpectatorFlag = 0;
	for (s32 i = 28; i <= 30; ++i)
	{
		EXPECT_EQ(LookOf(i).myEnabled, 0) << i;
		Click(i);
	}
	EXPECT_EQ(GameCalls("SpectatorJoinTeam"), 0);
	const f32 scales[6] = { 0.0f, 0.1f, 0.5f, 1.0f, 5.0f, 20.0f };
	for (s32 i = 21; i <= 26; ++i)
	{
		EXPECT_EQ(LookOf(i).myEnabled, 1) << i;
		Click(i);
		EXPECT_FLOAT_EQ(Scale(), scales[i - 21]) << i;
		EXPECT_EQ(LookOf(i).myActive, 1) << i;
	}
}

// In a hosted match where a human plays, the keys look enabled but change
// nothing; on a joined client they are disabled (normal speed stays enabled).
TEST_F(TVNP_ProducerButtonBarTest, ALiveMatchKeepsItsTimeScale)
{
	myTable->GetPlayer(0)->mySpectatorFlag = 0;
	QI_Time::GetInstance()->myTimeScale = 1.0f;
	Click(21);
	EXPECT_FLOAT_EQ(Scale(), 1.0f);
	TVNP_ProducerClientGame client{ false };
	PLP_PlayerTestAccess::SetGame(*myView, &client);
	for (s32 i = 21; i <= 26; ++i)
		EXPECT_EQ(LookOf(i).myEnabled, i == 24 ? 1 : 0) << i;
	PLP_PlayerTestAccess::SetGame(*myView, &myGame);
}

// The right edge is button 33, no button; outside the bar nothing; an image
// narrower than 33 pixels or less than 3 high makes no bar at all.
TEST_F(TVNP_ProducerButtonBarTest, TheBarsEdgesAndAnImageTooSmallMakeNoButton)
{
	TVNP_ProducerButtonBar& bar = Bar();
	EXPECT_EQ(bar.GetButtonWidth(), 24);
	EXPECT_EQ(bar.GetButtonHeight(), 24);
	myPointer.myX = bar.myX;
	myPointer.myY = bar.myY;
	EXPECT_EQ(bar.GetButtonAtCursor(), 0);
	myPointer.myX = bar.myX + bar.myWidth;
	EXPECT_TRUE(bar.IsCursorOverBar());
	EXPECT_EQ(bar.GetButtonAtCursor(), -1);
	myPointer.myToolTip.clear();
	bar.UpdateStates();
	EXPECT_TRUE(myPointer.myToolTip.empty());
	myPointer.myY = bar.myY - 0.01f;
	EXPECT_EQ(bar.GetButtonAtCursor(), -1);

	const s32 sizes[][2] = { { 32, 72 }, { 792, 2 }, { 0, 0 }, { -33, 72 } };
	for (const auto& size : sizes)
	{
		bar.SetImageSize(size[0], size[1], 1024.0f, 768.0f);
		EXPECT_EQ(bar.GetButtonWidth(), 0) << size[0] << " x " << size[1];
		EXPECT_EQ(bar.myWidth, 0.0f);
		for (const f32 x : { 0.5f, bar.myX })
		{
			myPointer.myX = x;
			myPointer.myY = 1.0f;
			EXPECT_FALSE(bar.IsCursorOverBar());
			EXPECT_EQ(bar.GetButtonAtCursor(), -1);
		}
		Click(0);
		EXPECT_TRUE(myScreen->IsGuiActive()) << "no click reaches a button";
	}
}
