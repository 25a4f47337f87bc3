// The sound usage overlay: the figures gathered from the sound engine's
// loaded sounds, budget groups and 2D list, and the overlay as drawn: the
// panels, every line's place, colour and text,
// the group colours, the percentages (0 for a group without room) and the
// streaming marks.
#include "PLP_SoundUsageOverlay.h"

#include "PLP_SilentSoundEngine.h"

#include "QG_GuiDrawer.h"
#include "QS2_Engine.h"
#include "QS2_File.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
	using SilentEngine = PLP_SilentSoundEngine;

	// The member order matters: PrintLine and the table of expected lines both fill this struct by
	// position, as x, y, colour and text.
	struct Text
	{
		f32 myX;
		f32 myY;
		u32 myColor;
		std::string myText;
	};

	// Keeps what the drawing code asks for in call order, so a test can check the sequence of the
	// lines as well as their content.
	class RecordingOutput : public PLP_SoundUsageOutput
	{
	public:
		void DrawPanel(const f32 aRect[4], u32 aColor) override
		{
			myPanels.push_back({ aRect[0], aRect[1], aRect[2], aRect[3] });
			myPanelColors.push_back(aColor);
		}
		void PrintLine(f32 anX, f32 aY, const char* aText, u32 aColor) override { myTexts.push_back({ anX, aY, aColor, aText }); }
		std::vector<std::vector<f32>> myPanels;
		std::vector<u32> myPanelColors;
		std::vector<Text> myTexts;
	};
}

TEST(PLP_SoundUsageOverlay, TheFiguresComeFromTheLoadedSoundsTheBudgetGroupsAndThePlaying2DSounds)
{
	SilentEngine engine;
	// The 3D counts are checked below as differences from this first reading, so sounds already
	// counted before the test do not matter. The budget groups and the 2D list are checked
	// outright.
	const PLP_SoundUsage before = PLP_SoundUsage::Gather(engine);
	static const u8 bytes[8] = {};
	const QS2_ChannelSpec twoChannels[] = { { "usage/a.wav", bytes, 8 }, { "usage/b.wav", bytes, 8 } };
	const QS2_ChannelSpec oneChannel[] = { { "usage/c.wav", bytes, 8 } };
	QS2_Sound* playing = engine.CreateSound({ 0, twoChannels, 2, 1 }, QS2_Engine::CREATE_3D);
	QS2_Sound* idle = engine.CreateSound({ 0, oneChannel, 1, 1 }, QS2_Engine::CREATE_3D);
	// A 2D sound large enough to stream.
	const u32 limit = QS2_File::ourWavMemoryLimit;
	// An 8-byte sample exceeds a limit of 4, which makes this sound a streaming one. The limit is
	// static and so shared with other tests; it is lowered for this one creation and put back
	// before the assertion that could end the test.
	QS2_File::ourWavMemoryLimit = 4;
	const QS2_ChannelSpec music[] = { { "usage/music.wav", bytes, 8 } };
	QS2_Sound* flat = engine.CreateSound({ 0, music, 1, 1 }, 0);
	QS2_File::ourWavMemoryLimit = limit;
	ASSERT_TRUE(playing && idle && flat);
	// Only this sound counts as active: 1 sound with 2 channels gives 2 active samples. Loaded are
	// both 3D sounds with 2 + 1 = 3 samples; the 2D sound adds nothing to these counts.
	playing->myPlayingCount = 1;

	QS2_SoundInstance near;
	near.mySound = playing;
	near.myX = 13.0f;
	near.myY = 4.0f;
	QS2_SoundInstance waiting;
	waiting.mySound = idle;
	// With the listener at x = 10, the instance at (13, 4) is 3 and 4 away along the axes, so its
	// distance is 5. The waiting one keeps its default position and comes out at 10.
	engine.myListenerX = 10.0f;
	QS2_BudgetGroup* group = new QS2_BudgetGroup;
	group->myLimit = 2;
	ASSERT_TRUE(group->myActive.Init(2, 2) && group->myWaiting.Init(2, 2));
	// The second value is the channel index: 1 picks the second sample, usage/b.wav.
	ASSERT_TRUE(group->myActive.Add({ &near, 1 }));
	ASSERT_TRUE(group->myWaiting.Add({ &waiting, 0 }));
	ASSERT_TRUE(engine.myBudgetGroups.Add(group));
	QS2_SoundInstance track;
	track.mySound = flat;
	// The start time is what tells the two 2D instances apart: the one without it is left out of
	// the playing list.
	track.myStartTime = 0.0f;
	QS2_SoundInstance stopped;
	stopped.mySound = flat;
	ASSERT_TRUE(engine.my2DList.Add(&track) && engine.my2DList.Add(&stopped));

	const PLP_SoundUsage usage = PLP_SoundUsage::Gather(engine);
	EXPECT_EQ(usage.myLoaded3DSounds - before.myLoaded3DSounds, 2u);
	EXPECT_EQ(usage.myLoaded3DSamples - before.myLoaded3DSamples, 3u);
	EXPECT_EQ(usage.myActive3DSounds - before.myActive3DSounds, 1u);
	EXPECT_EQ(usage.myActive3DSamples - before.myActive3DSamples, 2u);
	ASSERT_EQ(usage.myBudgetGroups.size(), 1u);
	const PLP_SoundUsage::BudgetGroup& gathered = usage.myBudgetGroups[0];
	EXPECT_EQ(gathered.myCapacity, 2u);
	ASSERT_EQ(gathered.myPlaying.size(), 1u);
	EXPECT_EQ(gathered.myPlaying[0].myName, "usage/b.wav") << "the entry's channel names the sound";
	EXPECT_FLOAT_EQ(gathered.myPlaying[0].myDistance, 5.0f);
	ASSERT_EQ(gathered.myDiscarded.size(), 1u);
	EXPECT_EQ(gathered.myDiscarded[0].myName, "usage/c.wav");
	EXPECT_FLOAT_EQ(gathered.myDiscarded[0].myDistance, 10.0f);
	ASSERT_EQ(usage.myPlaying2D.size(), 1u);
	EXPECT_EQ(usage.myPlaying2D[0].myName, "usage/music.wav");
	EXPECT_TRUE(usage.myPlaying2D[0].myStreamFlag);

	// The list holds pointers to the local instances, which are destroyed before the engine, so it
	// is emptied first.
	engine.my2DList.Clear();
	QS2_ReleaseSound(playing);
	QS2_ReleaseSound(idle);
	QS2_ReleaseSound(flat);
}

TEST(PLP_SoundUsageOverlay, EveryLineHasItsPlaceColourAndText)
{
	PLP_SoundUsage usage;
	usage.myLoaded3DSounds = 12;
	usage.myActive3DSounds = 3;
	usage.myLoaded3DSamples = 20;
	usage.myActive3DSamples = 4;
	// Six groups are one more than there are group colours, so the last one shows that the final
	// colour is reused.
	usage.myBudgetGroups.resize(6);
	usage.myBudgetGroups[0].myCapacity = 3;
	usage.myBudgetGroups[0].myPlaying = { { "gun.wav", 12.34f, false }, { "engine.wav", 2.0f, true } };
	usage.myBudgetGroups[0].myDiscarded = { { "far.wav", 300.06f, false } };
	// Groups 1 to 4 hold nothing and no room (0%); group 5 has group 4's colour.
	usage.myBudgetGroups[5].myCapacity = 1;
	usage.myBudgetGroups[5].myPlaying = { { "bird.wav", 1.0f, false } };
	usage.myPlaying2D = { { "click.wav", 0.0f, false }, { "music.mp3", 0.0f, true } };

	RecordingOutput output;
	PLP_DrawSoundUsage(usage, output);
	// Each panel is given as left, top, right and bottom edges, not as a size; its first text line
	// starts at its top left corner.
	const std::vector<std::vector<f32>> panels = { { 0.1f, 0.05f, 0.45f, 0.975f }, { 0.6f, 0.05f, 0.95f, 0.975f } };
	EXPECT_EQ(output.myPanels, panels);
	EXPECT_EQ(output.myPanelColors, (std::vector<u32>{ 0x50000000u, 0x50000000u }));

	const u32 yellow = 0xFFFFFF00u, green = 0xFF00FF00u, red = 0xFFFF0000u, orange = 0xFFFF8000u;
	// Lines are 0.02 apart, with one empty row before each group, and entries are indented by
	// 0.025. The total is 2 + 1 = 3 playing over 3 + 1 = 4 places, 75%; group 0 has 2 of 3, cut
	// down to 66%, not rounded to 67. Distances are rounded to one decimal, so 300.06 reads 300.1.
	// Discarded entries are red whatever their group's colour.
	const std::vector<Text> expected = {
		{ 0.1f, 0.05f, yellow, "TOTAL LOADED 3D SOUNDS: 12. TOTAL ACTIVE 3D SOUNDS: 3" },
		{ 0.1f, 0.07f, yellow, "TOTAL LOADED 3D SAMPLES: 20. TOTAL ACTIVE 3D SAMPLES: 4" },
		{ 0.1f, 0.09f, green, "TOTAL PLAYING 3D SAMPLES IN BUDGET GROUPS: 3/4 [75%]" },
		{ 0.1f, 0.11f, red, "TOTAL DISCARDED 3D SAMPLES IN BUDGET GROUPS: 1" },
		{ 0.1f, 0.15f, 0xFF00FFFFu, "SOUND BUDGET GROUP 0: 2/3 [66%]. Discarded: 1" },
		{ 0.125f, 0.17f, 0xFF00FFFFu, "gun.wav [12.3m]" },
		{ 0.125f, 0.19f, 0xFF00FFFFu, "engine.wav [2.0m] [Streaming]" },
		{ 0.125f, 0.21f, red, "far.wav [300.1m]" },
		{ 0.1f, 0.25f, 0xFF00B0FFu, "SOUND BUDGET GROUP 1: 0/0 [0%]. Discarded: 0" },
		{ 0.1f, 0.29f, 0xFF0070FFu, "SOUND BUDGET GROUP 2: 0/0 [0%]. Discarded: 0" },
		{ 0.1f, 0.33f, 0xFF0000FFu, "SOUND BUDGET GROUP 3: 0/0 [0%]. Discarded: 0" },
		{ 0.1f, 0.37f, 0xFF000088u, "SOUND BUDGET GROUP 4: 0/0 [0%]. Discarded: 0" },
		{ 0.1f, 0.41f, 0xFF000088u, "SOUND BUDGET GROUP 5: 1/1 [100%]. Discarded: 0" },
		{ 0.125f, 0.43f, 0xFF000088u, "bird.wav [1.0m]" },
		{ 0.6f, 0.05f, green, "TOTAL PLAYING 2D SOUNDS: 2" },
		{ 0.625f, 0.09f, yellow, "click.wav" },
		{ 0.625f, 0.11f, orange, "music.mp3 [Streaming]" },
	};
	const std::vector<Text>& texts = output.myTexts;
	// A differing count ends the test here, since the loop uses one index for both lists.
	ASSERT_EQ(texts.size(), expected.size());
	for (size_t i = 0; i < texts.size(); ++i)
	{
		EXPECT_EQ(texts[i].myText, expected[i].myText) << "line " << i;
		// The tolerance absorbs float rounding but is far below the 0.02 row step, so a line in
		// the wrong row still fails.
		EXPECT_NEAR(texts[i].myX, expected[i].myX, 1e-5f) << expected[i].myText;
		EXPECT_NEAR(texts[i].myY, expected[i].myY, 1e-5f) << expected[i].myText;
		EXPECT_EQ(texts[i].myColor, expected[i].myColor) << expected[i].myText;
	}
}

TEST(PLP_SoundUsageOverlay, WithoutASoundEngineNothingIsDrawn)
{
	// The engine pointer and the drawer instance are global, so both are remembered here and
	// restored at the end for the tests that follow.
	QS2_Engine* engine = QS2_Engine::ourEngine;
	QS2_Engine::ourEngine = nullptr;
	QG_GuiDrawer* previous = QG_GuiDrawer::GetInstance();
	QG_GuiDrawer drawer;
	QG_GuiDrawer::SetInstance(&drawer);
	PLP_DrawSoundUsageOverlay();
	// A failed EXPECT lets the test run on, so the restoring below still happens.
	EXPECT_TRUE(drawer.GetQueuedCommands(false).empty());
	// The drawer is a local of this test, so the global instance must stop pointing to it before
	// the test returns.
	QG_GuiDrawer::SetInstance(previous);
	QS2_Engine::ourEngine = engine;
}
