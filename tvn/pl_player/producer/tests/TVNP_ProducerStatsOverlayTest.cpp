// The statistics table as the GUI drawer gets it: the broadcast table only
// with the lines that have data, the local one with every line (those
// without data grey with "N/A"), its place in the rectangle, the fonts it
// registers once, a font the drawer lacks, and the twelve lines as text.
#include "TVNP_ProducerStatsTestSupport.h"

#include "TVNP_PSL_NumKills.h"
#include "TVNP_PSL_TAStats.h"
#include "TVNP_PSL_Teams.h"
#include "TVNP_ProducerDefaultStatsLine.h"
#include "TVNP_ProducerStatsOverlay.h"

#include "QC_Hash.h"
#include "QC_StrConvert.h"
#include "QG_Font.h"
#include "QG_GuiDrawer.h"
#include "QR_RecordingRender.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
	class TVNP_ProducerStatsOverlayTest : public TVNP_ProducerStatsTest
	{
	protected:
		void SetUp() override
		{
			TVNP_ProducerStatsTest::SetUp();
			myRender.mySettings.myWidth = 1024;
			myRender.mySettings.myHeight = 768;
			QR_Render::ourRenderer = &myRender;
			myPreviousDrawer = QG_GuiDrawer::GetInstance();
			MakeDrawer(true);
		}
		void TearDown() override
		{
			QG_GuiDrawer::SetInstance(myPreviousDrawer);
			// The drawer takes the font faces with it.
			myDrawer.reset();
			QR_Render::ourRenderer = nullptr;
			TVNP_ProducerStatsTest::TearDown();
		}
		// A fresh drawer as the process's, with an empty queue. The process's
		// drawer keeps the fonts an earlier overlay registered: with
		// aFontsFlag this one has them at the same indices.
		void MakeDrawer(bool aFontsFlag)
		{
			myDrawer = std::make_unique<QG_GuiDrawer>();
			QG_GuiDrawer::SetInstance(myDrawer.get());
			myQueueMark = 0;
			// The fonts' faces (the system's face): a drawer that goes takes
			// them with it.
			if (!QG_TTFFontCollection::GetInstance())
			{
				ASSERT_TRUE(QG_TTFFontCollection::Create());
				ASSERT_TRUE(QG_TTFFontCollection::GetInstance()->AddFont("", 1, 0.0f));
			}
			if (!aFontsFlag || TVNP_ProducerStatsOverlay::ourTextFont < 0)
				return;
			const std::pair<s32, s32> fonts[3] = {{TVNP_ProducerStatsOverlay::ourSmallTextFont, 15},
				{TVNP_ProducerStatsOverlay::ourTextFont, 22}, {TVNP_ProducerStatsOverlay::ourHeadingFont, 28}};
			const s32 last = std::max({fonts[0].first, fonts[1].first, fonts[2].first});
			for (s32 index = 0; index <= last; ++index)
			{
				// Other fonts of the process's drawer stand before them.
				s32 height = 12;
				for (const auto& font : fonts)
					if (font.first == index)
						height = font.second;
				ASSERT_TRUE(myDrawer->AddFont(QC_HashString(std::to_string(index).c_str()), height, 255, 255, 255, false));
			}
		}
		// Marks the end of the queue: Queued and Texts see what comes after.
		void Mark() { myQueueMark = myDrawer->GetQueuedCommands(false).size(); }
		// The queued commands of a kind and colour since the mark.
		std::vector<QG_DrawCommand> Queued(u32 aKind, u32 aColor) const
		{
			std::vector<QG_DrawCommand> found;
			const std::vector<QG_DrawCommand>& queue = myDrawer->GetQueuedCommands(false);
			for (size_t i = myQueueMark; i < queue.size(); ++i)
				if (queue[i].myKind == aKind && queue[i].myColor == aColor)
					found.push_back(queue[i]);
			return found;
		}
		std::vector<std::string> Texts(u32 aColor) const
		{
			std::vector<std::string> texts;
			for (const QG_DrawCommand& command : Queued(QG_DrawCommand::KIND_TEXT, aColor))
			{
				QC_Str<char> text;
				QC_WideToUtf8(text, myDrawer->GetCommandText(command).GetText());
				texts.push_back(text.GetText());
			}
			return texts;
		}
		QR_RecordingRender myRender;
		std::unique_ptr<QG_GuiDrawer> myDrawer;
		QG_GuiDrawer* myPreviousDrawer = nullptr;
		size_t myQueueMark = 0;
	};

	constexpr u32 locLineColor = 0x20707070u;

	// A joining client: no simulation, so four lines without data.
	TEST_F(TVNP_ProducerStatsOverlayTest, TheBroadcastTableShowsTheLinesWithDataTheLocalOneAllInGrey)
	{
		mySource.mySimulationFlag = false;
		TVNP_ProducerStatsOverlay overlay;
		ASSERT_EQ(overlay.GetLineCount(), 12);
		EXPECT_EQ(TVNP_ProducerStatsOverlay::GetInstance(), &overlay);
		overlay.Update();
		overlay.Draw(false);
		EXPECT_EQ(Queued(QG_DrawCommand::KIND_LINE, locLineColor).size(), 7u);
		EXPECT_TRUE(Texts(TVNP_ProducerDefaultStatsLine::NO_DATA_COLOR).empty());
		Mark();
		overlay.Draw(true);
		EXPECT_EQ(Queued(QG_DrawCommand::KIND_LINE, locLineColor).size(), 11u);
		// Four grey labels and eight grey "N/A".
		const std::vector<std::string> grey = Texts(TVNP_ProducerDefaultStatsLine::NO_DATA_COLOR);
		const std::vector<std::string> expected = {"Reinforcement Points", "N/A", "N/A", "TA Points", "N/A", "N/A",
			"Score From TAs", "N/A", "N/A", "TA Efficiency", "N/A", "N/A"};
		EXPECT_EQ(grey, expected);
	}

	TEST_F(TVNP_ProducerStatsOverlayTest, ThePanelSplitsTheFreeHeightFortySixtyEvenWhenNegative)
	{
		TVNP_ProducerStatsOverlay overlay;
		overlay.Update();
		// The first texts measured settle the fonts' line heights.
		overlay.Draw(true);
		f32 height = 2.0f * overlay.myPaddingY;
		for (s32 i = 0; i < overlay.GetLineCount(); ++i)
			height += overlay.GetLine(i)->GetHeight();
		const f32 headingHeight = overlay.GetLine(0)->GetHeight();
		for (const f32 bottom : {0.9f, 0.15f})
		{
			SCOPED_TRACE(bottom);
			Mark();
			const f32 rect[4] = {0.2f, 0.1f, 0.8f, bottom};
			overlay.Draw(true, rect);
			const f32 top = 0.1f + ((bottom - 0.1f) - height) * 0.4f;
			const std::vector<QG_DrawCommand> lines = Queued(QG_DrawCommand::KIND_LINE, locLineColor);
			ASSERT_EQ(lines.size(), 11u);
			// The first comparison line under the heading, inset by the border
			// (its background a line through its middle as thick as it).
			const f32 lineTop = lines[0].myRect[1] - lines[0].myLineWidth * 0.5f / f32(myDrawer->GetScreenHeight());
			EXPECT_NEAR(lineTop, top + overlay.myPaddingY + headingHeight, 1e-5f);
			EXPECT_NEAR(lines[0].myRect[0], 0.2f + overlay.myPaddingX, 1e-6f);
			EXPECT_NEAR(lines[0].myRect[2], 0.8f - overlay.myPaddingX, 1e-6f);
			if (bottom < 0.5f)
			{
				EXPECT_LT(top, 0.1f);
			}
		}
	}

	TEST_F(TVNP_ProducerStatsOverlayTest, FontsAreRegisteredOnceAndAnUnknownFontDrawsNothing)
	{
		TVNP_PSL_Teams* teams = nullptr;
		{
			TVNP_ProducerStatsOverlay first;
			ASSERT_GE(TVNP_ProducerStatsOverlay::ourTextFont, 0);
			EXPECT_NE(TVNP_ProducerStatsOverlay::ourSmallTextFont, TVNP_ProducerStatsOverlay::ourHeadingFont);
			// The producer screen's reference on the teams line.
			teams = TVNP_PSL_Teams::Get();
			EXPECT_EQ(teams->myRefCount, 2);
			// The heading's label is the heading font, its values the text font.
			EXPECT_EQ(teams->myLabelFont, TVNP_ProducerStatsOverlay::ourHeadingFont);
			EXPECT_EQ(teams->myValueFont, TVNP_ProducerStatsOverlay::ourTextFont);
		}
		// The screen's reference keeps the line.
		EXPECT_EQ(TVNP_PSL_Teams::Peek(), teams);
		EXPECT_EQ(teams->myRefCount, 1);
		EXPECT_EQ(TVNP_ProducerStatsOverlay::GetInstance(), nullptr);
		// A second overlay, on another drawer of the process, registers no
		// fonts: the indices stay.
		const s32 text = TVNP_ProducerStatsOverlay::ourTextFont;
		MakeDrawer(false);
		Mark();
		TVNP_ProducerStatsOverlay second;
		EXPECT_EQ(TVNP_ProducerStatsOverlay::ourTextFont, text);
		// That drawer lacks the fonts: the lines have the height of their
		// paddings and queue their backgrounds but no text.
		EXPECT_EQ(myDrawer->GetFont(text), nullptr);
		TVNP_ProducerStatsLine* kills = second.GetLine(11);
		const auto* look = static_cast<const TVNP_ProducerDefaultStatsLine*>(kills);
		EXPECT_FLOAT_EQ(kills->GetHeight(), 2.0f * look->myPadding + look->myExtraHeight);
		second.Update();
		second.Draw(true);
		EXPECT_EQ(Queued(QG_DrawCommand::KIND_LINE, locLineColor).size(), 11u);
		for (const QG_DrawCommand& command : myDrawer->GetQueuedCommands(false))
			EXPECT_NE(command.myKind, QG_DrawCommand::KIND_TEXT);
		teams->Release();
	}

	// The twelve lines after a few events of a hosted match, as the
	// producer's check prints them.
	TEST_F(TVNP_ProducerStatsOverlayTest, TheTwelveLinesAsTextFollowTheMatchsEvents)
	{
		mySource.mySupportNames = {u"Artillery", u"Napalm"};
		mySource.myBalance = 0.25f;
		mySource.myCommandPoints = {{1, true, 2}, {2, true, 3}};
		mySource.myPlayers = {{1, 40.0f, 1.0f, true, 10.0f, 4.0f}, {2, 60.0f, 2.0f, true, 0.0f, 0.0f}};
		AddHuman(1, u"Anna");
		TVNP_PSL_NumKills::CountKill(2, 1);
		TVNP_PSL_NumKills::CountKill(2, 1);
		TVNP_PSL_NumKills::CountKill(1, 2);
		TVNP_PSL_TAStats::CountSupportThingUse(1, 1);
		TVNP_PSL_TAStats::CountSupportThingUse(2, 0);
		TVNP_PSL_TAStats::CountSupportThingUse(2, 0);
		TVNP_ProducerStatsOverlay overlay;
		overlay.Update();
		EXPECT_EQ(overlay.GetLinesText(), "Teams: Anna | NATO\n"
										  "Domination: 25% | 75%\n"
										  "Perimeter Points: 2 | 3\n"
										  "Fortification:  | \n"
										  "Veterans: 0 | 0\n"
										  "Reinforcement Points: 40 | 60\n"
										  "TA Points: 1 | 2\n"
										  "Score From TAs: 10 | 0\n"
										  "TA Efficiency: 2.50 | \n"
										  "TAs Used: 1 | 2\n"
										  "Favorite TA: 1: Napalm | 2: Artillery\n"
										  "Kills: 1 | 2\n");
	}
}
