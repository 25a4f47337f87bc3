// The movie backdrop: a movie that cannot be opened gives none, the volume
// is clamped and left alone with "nosound", a backdrop plays its movie full
// screen with its subtitles to its end, and deleting a backdrop clears the
// render layer's pointer to it.
#include "PL3D_BinkMovieBackdrop.h"
#include "PL3D_MovieGlTestSupport.h"

#include "QC_CommandLine.h"
#include "QG_BinkMovie.h"
#include "QG_MovieTestClip.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
	class PL3D_TestBackdrop : public PL3D_Backdrop
	{
	public:
		bool IsFinished() override { return false; }
	};
}

TEST(PL3D_BinkMovieBackdropTest, AMovieThatCannotBeOpenedGivesNoBackdrop)
{
	LogCapture log;
	QG_FixtureFolder folder;
	TestTempFolder::Write("notamovie.bik", "BIKi but nothing more");
	for (const char* file : {"missing.bik", "notamovie.bik", ""})
	{
		SCOPED_TRACE(file);
		EXPECT_EQ(PL3D_BinkMovieBackdrop::Create(file, nullptr, 1.0f), nullptr);
		EXPECT_TRUE(log.Contains(std::string("QG_MovieStream: cannot open movie '") + file + "'")) << log.Joined();
	}
}

// The volume reaches the movie clamped to [0, 1]; with "nosound" it is not
// applied (the movie keeps its full volume).
TEST(PL3D_BinkMovieBackdropTest, TheVolumeIsClampedAndNotAppliedWithNosound)
{
	QG_FixtureFolder folder;
	const std::string clip = folder.myFolder.File("clip.mkv");
	ASSERT_TRUE(QG_WriteClip(clip));
	struct Case
	{
		const char* myCommandLine;
		f32 myVolume;
		f32 myExpected;
	};
	const Case cases[] = {
		{nullptr, 1.5f, 1.0f},
		{nullptr, -0.5f, 0.0f},
		{nullptr, 0.4f, 0.4f},
		{"tvn -nosound", 0.4f, 1.0f},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myVolume);
		QC_CommandLine::Destroy();
		if (c.myCommandLine)
		{
			ASSERT_TRUE(QC_CommandLine::Parse(c.myCommandLine));
		}
		std::unique_ptr<PL3D_BinkMovieBackdrop> backdrop(
			PL3D_BinkMovieBackdrop::Create(clip.c_str(), nullptr, c.myVolume));
		ASSERT_NE(backdrop, nullptr);
		ASSERT_NE(backdrop->GetMovie(), nullptr);
		EXPECT_EQ(backdrop->GetMovie()->myVolume, c.myExpected);
		// Without a data directory the movie plays on sound track 0.
		EXPECT_EQ(backdrop->GetMovie()->mySoundTrack, 0);
	}
	QC_CommandLine::Destroy();
}

TEST(PL3D_BinkMovieBackdropTest, DeletingABackdropClearsTheRenderLayersPointerToIt)
{
	PL3D_Backdrop* held = nullptr;
	PL3D_Backdrop** const savedSlot = PL3D_Backdrop::ourRenderSlot;
	PL3D_Backdrop::ourRenderSlot = &held;
	PL3D_TestBackdrop* first = new PL3D_TestBackdrop();
	PL3D_TestBackdrop* second = new PL3D_TestBackdrop();
	held = first;
	// Another backdrop's deletion leaves the pointer alone.
	delete second;
	EXPECT_EQ(held, first);
	delete first;
	EXPECT_EQ(held, nullptr);
	PL3D_Backdrop::ourRenderSlot = savedSlot;
}

// Each draw shows the movie's next frame over the whole screen (its aspect
// kept) and queues the subtitle due with the GUI drawer; the backdrop has
// finished once its last frame was shown.
TEST_F(PL3D_MovieGlTest, ABackdropPlaysItsMovieWithItsSubtitlesToItsEnd)
{
	ASSERT_NO_FATAL_FAILURE(StartMovieRenderer("movieskin", PL3D_MOVIE_TEST_SKIN(16), 128, 96));
	const std::string clip = myFolder.myFolder.File("clip.mkv");
	ASSERT_TRUE(QG_WriteClip(clip));
	ASSERT_TRUE(WriteSubtitles("subtitles",
		"PLP_Subtitle a\n{\nmyText First\nmyStartTime 0.2\nmyVisibleTime 0.2\n}\n"
		"PLP_Subtitle b\n{\nmyText Second\nmyStartTime 0.6\n}\n"));
	std::unique_ptr<PL3D_BinkMovieBackdrop> backdrop(
		PL3D_BinkMovieBackdrop::Create(clip.c_str(), "subtitles.ice", 1.0f));
	ASSERT_NE(backdrop, nullptr);
	EXPECT_FALSE(backdrop->IsFinished());
	std::string shown;
	std::vector<u32> pixels(128 * 96);
	for (s32 i = 0; i < CLIP_FRAMES; ++i)
	{
		EXPECT_FALSE(backdrop->IsFinished()) << i;
		ASSERT_TRUE(myRender->BeginScene());
		myRender->Clear(nullptr, QR_CLEAR_COLOR | QR_CLEAR_DEPTH, 0xff203040u, 1.0f, 0);
		backdrop->Render();
		std::string text;
		for (const QG_DrawCommand& command : myDrawer->GetQueuedCommands(false))
			if (command.myKind == QG_DrawCommand::KIND_TEXT)
				for (const char16_t c : std::u16string(myDrawer->GetCommandText(command).GetText()))
					text += char(c);
		shown += text.empty() ? '-' : text[0];
		myDrawer->Flush();
		if (i == 4)
		{
			EXPECT_TRUE(myRender->ReadBackBuffer(pixels.data(), false));
		}
		myRender->EndScene();
	}
	EXPECT_TRUE(backdrop->IsFinished());
	// The subtitle due at the frame just shown (draw n shows frame n, which
	// counts as n / 25 s): "First" from 0.2 s (frame 5) to 0.4 s, "Second"
	// from 0.6 s (frame 15).
	EXPECT_EQ(shown, "----FFFFF-----SSSSSSSSSS");
	// The 64 x 48 movie fills the 128 x 96 screen: no clear colour in its
	// corners, and the fifth frame's moving block at its place (the block
	// covers movie columns 16 to 31 from row 4 on: screen column 48, row 20).
	for (const size_t index : {size_t(0), size_t(127), size_t(95 * 128), size_t(95 * 128 + 127)})
		EXPECT_NE(pixels[index] & 0xFFFFFFu, 0x203040u) << index;
	EXPECT_GT(s32(pixels[size_t(20 * 128 + 48)] & 0xFF), 180);
}
