// A movie's subtitles on screen: with each video command the drawer queues
// the subtitle due at the movie's frame, wrapped in the subtitle font, its
// lines centred in the movie's rectangle above its bottom, after the video
// command and before the flush.
#include "QG_BinkMovie.h"
#include "QG_EditWidgetTestSupport.h"
#include "QG_Font.h"
#include "QG_MovieTestClip.h"
#include "QI_Time.h"

#include <cmath>

namespace
{
	QG_BinkMovie* locSubtitledMovie = nullptr;

	QG_DrawerVideo* QG_GetSubtitledMovie(const char*)
	{
		return locSubtitledMovie;
	}

	struct QG_QueuedSubtitle
	{
		std::string myText;
		f32 myRect[4];
		u32 myColor;
	};
}

TEST(QG_MovieSubtitleTest, TheDueSubtitleIsQueuedCentredAboveTheMoviesBottom)
{
	QR_FontTestRender render;
	render.mySettings.myWidth = 1024;
	render.mySettings.myHeight = 768;
	QG_FixtureFolder folder;
	std::string skin = QG_EditWidgetSkin(20, 16);
	skin.replace(skin.find("PLP_SkinFont List"), 17, "PLP_SkinFont SubtitleFont");
	ASSERT_TRUE(folder.CompileSource("subtitleskin", skin));
	const std::string clip = folder.myFolder.File("subtitled.mkv");
	ASSERT_TRUE(QG_WriteClip(clip));
	// "Two" is long enough to wrap at 0.9 of the screen width.
	std::string two = "Two";
	for (s32 i = 0; i < 30; ++i)
		two += " words";
	ASSERT_TRUE(folder.CompileSource("subtitles",
		"INCLUDE types/gui.zadiv\nSubtitleFile mySubtitleFile\n{\nmySubtitles\n{\n"
		"PLP_Subtitle a\n{\nmyText One\nmyStartTime 0\n}\n"
		"PLP_Subtitle b\n{\nmyText \"" + two + "\"\nmyStartTime 0.4\nmyVisibleTime 0.2\n}\n"
		"PLP_Subtitle c\n{\nmyText Last\nmyStartTime 0.6\n}\n}\n}\n"));
	QG_GuiDrawer::SetInstance(nullptr);
	ASSERT_TRUE(QC_ImageFactory::Create());
	QG_GuiDrawer* drawer = QG_GuiDrawer::Create("subtitleskin.ice");
	ASSERT_NE(drawer, nullptr);
	const f32 savedElapsed = QI_Time::ourElapsedTime.load();
	QI_Time::ourElapsedTime = 0.04f; // one frame of the 25 a second per draw
	locSubtitledMovie = new QG_BinkMovie(-1);
	ASSERT_TRUE(locSubtitledMovie->Init(clip.c_str(), "subtitles.ice"));
	EXPECT_GE(locSubtitledMovie->mySubtitleFont, 0);
	QG_DrawerVideo::ourGetVideo = &QG_GetSubtitledMovie;
	const s32 video = drawer->AddVideo("subtitled");
	ASSERT_EQ(video, 0);

	const f32 rect[4] = {0.25f, 0.25f, 0.75f, 0.75f};
	std::string shown;
	std::vector<QG_QueuedSubtitle> twoLines;
	for (s32 i = 0; i < CLIP_FRAMES; ++i)
	{
		drawer->DrawVideo(rect, video, 1.0f, false, false);
		const std::vector<QG_DrawCommand>& commands = drawer->GetQueuedCommands(false);
		ASSERT_FALSE(commands.empty());
		EXPECT_EQ(commands[0].myKind, u32(QG_DrawCommand::KIND_VIDEO));
		std::vector<QG_QueuedSubtitle> texts;
		for (const QG_DrawCommand& command : commands)
			if (command.myKind == QG_DrawCommand::KIND_TEXT)
				texts.push_back({QG_EditWidgetTest::Narrow(drawer->GetCommandText(command).GetText()),
					{command.myRect[0], command.myRect[1], command.myRect[2], command.myRect[3]}, command.myColor});
		shown += texts.empty() ? '-' : texts[0].myText[0];
		if (!texts.empty() && texts[0].myText[0] == 'T')
			twoLines = texts;
		drawer->Flush();
	}
	// The subtitle due at the frame last shown: "Two" from 0.4 s (frame 10),
	// "Last" from 0.6 s (frame 15).
	EXPECT_EQ(shown, "OOOOOOOOOOTTTTTLLLLLLLLL");

	// The wrapped subtitle: its lines in order, one line height apart, the
	// last one 0.01 above the movie's bottom, each centred in the movie.
	ASSERT_GE(twoLines.size(), 2u);
	QG_Font* font = drawer->GetFont(locSubtitledMovie->mySubtitleFont);
	ASSERT_NE(font, nullptr);
	const f32 lineHeight = font->GetLineHeight();
	std::string joined;
	for (size_t i = 0; i < twoLines.size(); ++i)
	{
		const QG_QueuedSubtitle& line = twoLines[i];
		joined += (i ? " " : "") + line.myText;
		EXPECT_EQ(line.myColor, 0xFFFFFFFFu);
		EXPECT_NEAR(line.myRect[1], 0.75f - f32(twoLines.size() - i) * lineHeight - 0.01f, 1e-5f);
		const std::u16string wide(line.myText.begin(), line.myText.end());
		const f32 width = font->GetTextWidth(wide.c_str(), -1, true);
		EXPECT_NEAR(line.myRect[0] + width * 0.5f, 0.5f, 1e-5f) << line.myText;
		EXPECT_LT(line.myRect[0] + width, 0.5f + 0.45f + 1e-5f);
	}
	EXPECT_EQ(joined, two);

	QG_GuiDrawer::Destroy(); // releases the movie
	locSubtitledMovie = nullptr;
	QG_DrawerVideo::ourGetVideo = nullptr;
	QI_Time::ourElapsedTime = savedElapsed;
	QC_ImageFactory::Destroy();
}
