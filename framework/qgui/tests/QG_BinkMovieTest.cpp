// GUI movies on a clip written with FFmpeg: the frames uploaded to the
// movie's texture equal FFmpeg's own decoding, one frame each time one is
// due; GotoFrame shows the key frame at or before its target; the registry
// shares a movie by name and refuses a damaged file with its log line; the
// subtitles' order and visible times.
#include "LogCapture.h"
#include "QG_BinkMovie.h"
#include "QG_MovieTestClip.h"
#include "QG_GlTestSupport.h"
#include "QG_TestSupport.h"
#include "QG_Video.h"
#include "QI_Time.h"
#include "QC_ImageFactory.h"
#include "QR_Console.h"
#include "QR_Error.h"
#include "QR_GlTestContext.h"
#include "QR_RecordingRender.h"
#include "QR_RenderD3D10.h"
#include "QR_RenderFactory.h"
#include "QR_ScriptedD3DRender.h"
#include "QR_VertexShaderKey.h"
#include "QR_Texture.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace
{
	// Keeps the texels of the last upload.
	class QG_MovieRender : public QR_RecordingRender
	{
	public:
		void UploadTexture(QR_Texture* aTexture, const u32* aPixels) override
		{
			myUploads += 1;
			myLastUpload.assign(aPixels, aPixels + size_t(aTexture->myWidth) * size_t(aTexture->myHeight));
		}
		s32 myUploads = 0;
		std::vector<u32> myLastUpload;
	};

	// A reference frame as the texture's 0xAARRGGBB texels.
	std::vector<u32> QG_MovieTexels(const std::vector<u8>& aRgba)
	{
		std::vector<u32> texels(aRgba.size() / 4);
		for (size_t i = 0; i < texels.size(); ++i)
			texels[i] = u32(aRgba[i * 4 + 3]) << 24 | u32(aRgba[i * 4]) << 16 | u32(aRgba[i * 4 + 1]) << 8 |
				aRgba[i * 4 + 2];
		return texels;
	}

	class QG_BinkMovieTest : public testing::Test
	{
	protected:
		QG_BinkMovieTest() : mySavedElapsed(QI_Time::ourElapsedTime.load())
		{
			myRender.mySettings.myWidth = 256;
			myRender.mySettings.myHeight = 192;
			QR_Render::ourRenderer = &myRender;
			myClip = myFixture.myFolder.File("clip.mkv");
			EXPECT_TRUE(QG_WriteClip(myClip));
			myReference = QG_ReferenceFrames(myClip);
			QG_GuiVideo::Install();
			// One frame of the 25 a second per draw.
			QI_Time::ourElapsedTime = 0.04f;
		}
		~QG_BinkMovieTest() override
		{
			QI_Time::ourElapsedTime = mySavedElapsed;
			QG_DrawerVideo::ourGetVideo = nullptr;
			QR_Render::ourRenderer = nullptr;
		}

		QG_MovieRender myRender;
		QG_FixtureFolder myFixture;
		std::string myClip;
		std::vector<std::vector<u8>> myReference;
		f32 mySavedElapsed;
	};
}

TEST_F(QG_BinkMovieTest, FramesUploadedToTheTextureEqualFfmpegsDecoding)
{
	ASSERT_EQ(myReference.size(), size_t(CLIP_FRAMES));
	QG_DrawerVideo* video = QG_GuiVideo::GetVideo(myClip.c_str());
	ASSERT_NE(video, nullptr);
	EXPECT_EQ(QG_GuiVideo::GetVideo(myClip.c_str()), video) << "one movie per name";
	EXPECT_EQ(QG_GuiVideo::GetCount(), 1);
	QG_BinkMovie* movie = static_cast<QG_BinkMovie*>(video);
	for (s32 i = 0; i < CLIP_FRAMES; ++i)
	{
		SCOPED_TRACE(i);
		video->Render();
		ASSERT_EQ(myRender.myUploads, i + 1);
		EXPECT_EQ(movie->myFrameCount, u32(i + 1));
		EXPECT_EQ(myRender.myLastUpload, QG_MovieTexels(myReference[size_t(i)]));
	}
	// Paused, no frame is due.
	video->Pause(true);
	video->Render();
	EXPECT_EQ(myRender.myUploads, CLIP_FRAMES);
	video->Release();
	EXPECT_EQ(QG_GuiVideo::GetCount(), 1);
	video->Release();
	EXPECT_EQ(QG_GuiVideo::GetCount(), 0);

	// The global pause holds the movie; resuming shows a frame at once even
	// when none is due yet.
	video = QG_GuiVideo::GetVideo(myClip.c_str());
	ASSERT_NE(video, nullptr);
	movie = static_cast<QG_BinkMovie*>(video);
	myRender.myUploads = 0;
	video->Render();
	ASSERT_EQ(movie->myFrameCount, 1u);
	QG_BinkMovie::PauseAll(true);
	video->Render();
	video->Render();
	EXPECT_EQ(movie->myFrameCount, 1u);
	QI_Time::ourElapsedTime = 0.0f;
	QG_BinkMovie::PauseAll(false);
	video->Render();
	EXPECT_EQ(movie->myFrameCount, 2u) << "the next frame at once";
	video->Render();
	EXPECT_EQ(movie->myFrameCount, 2u) << "then on the clock";
	QI_Time::ourElapsedTime = 0.05f;
	video->Render();
	EXPECT_EQ(movie->myFrameCount, 3u);
	EXPECT_EQ(myRender.myUploads, 3);
	video->Release();
	EXPECT_EQ(QG_GuiVideo::GetCount(), 0);
}

TEST_F(QG_BinkMovieTest, GotoFrameShowsTheKeyFrameAtOrBeforeItsTarget)
{
	QG_DrawerVideo* video = QG_GuiVideo::GetVideo(myClip.c_str());
	ASSERT_NE(video, nullptr);
	QG_BinkMovie* movie = static_cast<QG_BinkMovie*>(video);
	// Key frames 1, 9 and 17; 0 counts as 1, a frame at or beyond the count
	// as the last.
	const s32 cases[][2] = {{0, 1}, {8, 1}, {9, 9}, {12, 9}, {17, 17}, {24, 17}, {99, 17}};
	for (const auto& test : cases)
	{
		SCOPED_TRACE(test[0]);
		video->SetFrame(test[0]);
		video->Render();
		EXPECT_EQ(movie->myFrameCount, u32(test[1]));
		EXPECT_EQ(myRender.myLastUpload, QG_MovieTexels(myReference[size_t(test[1] - 1)]));
		// Playing on.
		video->Render();
		EXPECT_EQ(movie->myFrameCount, u32(test[1] + 1));
	}
	video->Release();
}

namespace
{
	// A window system whose clock moves on by a step at each pump and which
	// reports a quit request from a given pump on.
	class QG_MoviePumpWindows : public QR_ScriptedWindows
	{
	public:
		bool PumpMessages() override
		{
			++myPumps;
			myMilliseconds += myStep;
			return myQuitPump == 0 || myPumps < myQuitPump;
		}
		s32 myPumps = 0;
		u64 myStep = 0;
		s32 myQuitPump = 0; // 0: never
	};
}

TEST_F(QG_BinkMovieTest, AWaitingRenderPumpsMessagesUntilTheNextFrameIsDue)
{
	QI_Time::ourElapsedTime = 0.0f; // only the window system's clock moves
	QR_DeviceWindows* const savedWindows = QR_RenderD3D::ourWindows;
	QG_MoviePumpWindows windows;
	QR_RenderD3D::ourWindows = &windows;
	// The clip has 25 frames a second: the second frame is due 40 ms in.
	struct Case
	{
		const char* myTitle;
		u64 myStep;
		s32 myQuitPump;
		bool myPausedFlag;
		s32 myPumps;
		u32 myFrameCount;
	};
	const Case cases[] = {
		{"pumps until the frame is due", 10, 0, false, 4, 2},
		{"one long pump", 100, 0, false, 1, 2},
		{"a quit request ends the wait", 10, 2, false, 2, 1},
		{"a paused movie does not wait", 10, 0, true, 0, 1},
	};
	for (const Case& test : cases)
	{
		SCOPED_TRACE(test.myTitle);
		QG_BinkMovie movie(-1);
		ASSERT_TRUE(movie.Init(myClip.c_str(), nullptr));
		windows.myPumps = 0;
		windows.myStep = test.myStep;
		windows.myQuitPump = test.myQuitPump;
		// The first frame is due at once.
		EXPECT_TRUE(movie.Render(true));
		EXPECT_EQ(windows.myPumps, 0);
		ASSERT_EQ(movie.myFrameCount, 1u);
		movie.Pause(test.myPausedFlag);
		EXPECT_TRUE(movie.Render(true));
		EXPECT_EQ(windows.myPumps, test.myPumps);
		EXPECT_EQ(movie.myFrameCount, test.myFrameCount);
	}
	// Without a window system nothing waits.
	QR_RenderD3D::ourWindows = nullptr;
	QG_BinkMovie movie(-1);
	ASSERT_TRUE(movie.Init(myClip.c_str(), nullptr));
	EXPECT_TRUE(movie.Render(true));
	EXPECT_TRUE(movie.Render(true));
	EXPECT_EQ(movie.myFrameCount, 1u);
	QR_RenderD3D::ourWindows = savedWindows;
}

TEST_F(QG_BinkMovieTest, DebugBinkLogsTheAverageChannelsOfEachFrame)
{
	QG_BinkMovie movie(-1);
	ASSERT_TRUE(movie.Init(myClip.c_str(), nullptr));
	const bool savedFlag = QG_BinkMovie::ourDebugFlag;
	// The registry installs the variable with the console.
	QR_Console console;
	QR_Console::ourConsole = &console;
	QG_GuiVideo::Install();
	QR_Console::ourConsole = nullptr;
	for (const bool debugFlag : {false, true})
	{
		SCOPED_TRACE(debugFlag);
		console.ExecCommand(debugFlag ? "DebugBink yes" : "DebugBink no", false);
		ASSERT_EQ(QG_BinkMovie::ourDebugFlag, debugFlag);
		LogCapture log;
		ASSERT_TRUE(movie.Render(false));
		const std::vector<u8>& frame = myReference[size_t(movie.myFrameCount - 1)];
		std::vector<std::string> averages;
		for (const std::string& line : log.Lines())
			if (line.find("Average bink colors") != std::string::npos)
				averages.push_back(line);
		if (!debugFlag)
		{
			EXPECT_TRUE(averages.empty());
			continue;
		}
		ASSERT_EQ(averages.size(), 1u);
		f64 logged[4] = {};
		ASSERT_EQ(std::sscanf(averages[0].substr(averages[0].find("Average")).c_str(),
					  "Average bink colors %lf %lf %lf %lf", &logged[0], &logged[1], &logged[2], &logged[3]),
			4);
		// Memory order of the 0xAARRGGBB texels: blue, green, red, alpha.
		const size_t channels[4] = {2, 1, 0, 3};
		for (size_t c = 0; c < 4; ++c)
		{
			f64 sum = 0.0;
			for (size_t i = channels[c]; i < frame.size(); i += 4)
				sum += frame[i];
			EXPECT_NEAR(logged[c], sum / f64(frame.size() / 4), 1e-3) << c;
		}
	}
	QG_BinkMovie::ourDebugFlag = savedFlag;
}

TEST_F(QG_BinkMovieTest, DamagedMoviesAndSubtitles)
{
	{
		LogCapture log;
		TestTempFolder::Write("broken.mkv", "not a movie");
		EXPECT_EQ(QG_GuiVideo::GetVideo("broken.mkv"), nullptr);
		EXPECT_TRUE(log.Contains("QG_GuiVideo::GetVideo failed to Get broken.mkv"));
		EXPECT_TRUE(log.Contains("QG_MovieStream: cannot open movie 'broken.mkv'"));
	}
	struct Case
	{
		const char* myTitle;
		const char* mySubtitles; // the list's members
		bool myOpenFlag;
		const char* myLogLine;
		std::vector<f32> myVisibleTimes;
	};
	const Case cases[] = {
		{"a visible time of 0 lasts until the next; the last one 100 s",
			"PLP_Subtitle a\n{\nmyText One\nmyStartTime 0\n}\nPLP_Subtitle b\n{\nmyText Two\nmyStartTime 0.4\n"
			"myVisibleTime 0.2\n}\nPLP_Subtitle c\n{\nmyText Last\nmyStartTime 0.6\n}",
			true, nullptr, {0.4f, 0.2f, 100.0f}},
		{"a subtitle starting before the previous ends",
			"PLP_Subtitle a\n{\nmyText One\nmyStartTime 0\nmyVisibleTime 1\n}\nPLP_Subtitle b\n{\nmyText Two\n"
			"myStartTime 0.5\n}",
			false, "QG_BinkMovie::Init subtitles not in order in 'subtitles.ice'.", {}},
		{"no subtitles", "", false, "QG_BinkMovie::Init No subtitles in subtitle file 'subtitles.ice'.", {}},
	};
	for (const Case& test : cases)
	{
		SCOPED_TRACE(test.myTitle);
		const std::string source = std::string("INCLUDE types/gui.zadiv\nSubtitleFile mySubtitleFile\n{\n"
			"mySubtitles\n{\n") + test.mySubtitles + "\n}\n}\n";
		ASSERT_TRUE(myFixture.CompileSource("subtitles", source));
		LogCapture log;
		QG_BinkMovie movie(-1);
		EXPECT_EQ(movie.Init(myClip.c_str(), "subtitles.ice"), test.myOpenFlag);
		if (test.myLogLine)
		{
			EXPECT_TRUE(log.Contains(test.myLogLine)) << testing::PrintToString(log.Lines());
		}
		std::vector<f32> visible;
		for (const QG_BinkMovie::Subtitle& subtitle : movie.mySubtitles)
			visible.push_back(subtitle.myVisibleTime);
		EXPECT_EQ(visible, test.myVisibleTimes);
	}
	// The subtitle shown follows the frame numbers at 25 a second: "Two" from
	// 0.4 s (frame 10), "Last" from 0.6 s (frame 15).
	QG_BinkMovie movie(-1);
	ASSERT_TRUE(myFixture.CompileSource("subtitles", std::string("INCLUDE types/gui.zadiv\nSubtitleFile "
		"mySubtitleFile\n{\nmySubtitles\n{\n") + cases[0].mySubtitles + "\n}\n}\n"));
	ASSERT_TRUE(movie.Init(myClip.c_str(), "subtitles.ice"));
	std::u16string shown;
	for (s32 i = 0; i < CLIP_FRAMES; ++i)
	{
		movie.Render();
		const char16_t* text = movie.GetCurrentSubtitle();
		shown += text ? text[0] : u'-';
	}
	EXPECT_EQ(shown, u"OOOOOOOOOTTTTTLLLLLLLLLL");
}

TEST_F(QG_BinkMovieTest, AVideoWidgetPlaysItsMovieWhileDrawn)
{
	const std::string guis = std::string(R"(INCLUDE types/gui.zadiv
GuiFile myGuiFile
{
	mySkinFile gui/skins/test.zadiv
	myGuis
	{
		Gui Movies
		{
			myName Movies
			myWidgets
			{
				PLP_Video Intro
				{
					myXPos 0
					myYPos 0
					myWidth 512
					myHeight 384
					myVideo )") + myClip + R"(
					myVolume 0.5
				}
				PLP_Video Missing
				{
					myXPos 512
					myYPos 0
					myWidth 512
					myHeight 384
					myVideo missing.mkv
				}
			}
		}
	}
}
)";
	ASSERT_TRUE(myFixture.CompileSource("movies", guis));
	QG_LoggingDrawer drawer;
	QG_GuiDrawer::SetInstance(&drawer);
	QG_Factory factory;
	factory.RegisterDefaultKinds();
	{
		QG_Manager manager(factory);
		LogCapture log;
		ASSERT_TRUE(manager.LoadScript("movies.ice", false));
		EXPECT_TRUE(log.Contains("Could not load video missing.mkv")) << testing::PrintToString(log.Lines());
		QG_Gui* gui = manager.GetGuiById(s32(QC_HashString("Movies")));
		QG_Video* intro = gui->GetWidget<QG_Video>("Intro", false);
		QG_Video* missing = gui->GetWidget<QG_Video>("Missing", false);
		ASSERT_NE(intro, nullptr);
		ASSERT_NE(missing, nullptr);
		EXPECT_EQ(intro->GetVideoIndex(), 0);
		EXPECT_EQ(missing->GetVideoIndex(), -1);
		QG_BinkMovie* movie = static_cast<QG_BinkMovie*>(QG_GuiVideo::GetVideo(myClip.c_str()));
		ASSERT_NE(movie, nullptr);
		movie->Release();
		// Each drawn frame shows the next movie frame, at half the volume.
		for (s32 i = 0; i < 3; ++i)
		{
			intro->Draw();
			missing->Draw();
			drawer.QG_GuiDrawer::Flush();
		}
		EXPECT_EQ(myRender.myUploads, 3);
		EXPECT_EQ(myRender.myLastUpload, QG_MovieTexels(myReference[2]));
		EXPECT_EQ(movie->myVolume, 0.5f);
		intro->GotoFrame(12);
		intro->Draw();
		drawer.QG_GuiDrawer::Flush();
		EXPECT_EQ(movie->myFrameCount, 9u);
	}
	QG_GuiDrawer::SetInstance(nullptr);
}

namespace
{
	// A skin of one prefab: the drawer of the movie's GL test.
	const char* const MOVIE_TEST_SKIN = QG_TEST_SKIN("Movies", QG_TEST_PREFAB("Frame", 0, 0, 16, 16), "");

	// The GL back end on a headless context, 128 x 96.
	class QG_BinkMovieGlTest : public QG_GlDrawerTestBase
	{
	protected:
		void SetUp() override
		{
			myClip = myFolder.myFolder.File("clip.mkv");
			ASSERT_TRUE(QG_WriteClip(myClip));
			ASSERT_NO_FATAL_FAILURE(StartRenderer("movieskin", MOVIE_TEST_SKIN, 128, 96));
			ASSERT_NO_FATAL_FAILURE(CreateDrawer("movieskin"));
			QG_GuiVideo::Install();
			mySavedElapsed = QI_Time::ourElapsedTime.load();
			QI_Time::ourElapsedTime = 0.04f;
		}
		void TearDown() override
		{
			QI_Time::ourElapsedTime = mySavedElapsed;
			QG_GlDrawerTestBase::TearDown();
		}
		void ClearHooks() override { QG_DrawerVideo::ourGetVideo = nullptr; }

		std::string myClip;
		f32 mySavedElapsed = 0.0f;
	};
}

// The clip's fifth frame drawn by the drawer's video command over the left
// three quarters of the frame, on the GL back end; the frame goes to
// TVN_GOLDEN_FOLDER for check_golden_images.py. Run alone, the test checks
// the movie's pixels against FFmpeg's decoding at the quad's centre.
TEST_F(QG_BinkMovieGlTest, TheFifthFrameDrawsOnTheGlBackEnd)
{
	const s32 video = myDrawer->AddVideo(myClip.c_str());
	ASSERT_EQ(video, 0);
	const f32 rect[4] = {0.0f, 0.0f, 0.75f, 0.75f};
	std::vector<u32> pixels(128 * 96);
	for (s32 frame = 1; frame <= 5; ++frame)
	{
		ASSERT_TRUE(myRender->BeginScene());
		myRender->Clear(nullptr, QR_CLEAR_COLOR | QR_CLEAR_DEPTH, 0xff203040u, 1.0f, 0);
		myDrawer->DrawVideo(rect, video, 1.0f, false, false);
		myDrawer->Flush();
		if (frame == 5)
		{
			EXPECT_TRUE(myRender->ReadBackBuffer(pixels.data(), false));
			if (const char* folder = std::getenv("TVN_GOLDEN_FOLDER"); folder && folder[0])
			{
				EXPECT_TRUE(myRender->SaveScreenshot((std::string(folder) + "/movie.bmp").c_str(), false, true));
			}
		}
		myRender->EndScene();
	}
	// The quad is the movie at 1.5 times its size: the centre of pixel
	// (x, y) falls on the movie's texel ((x + 0.5) / 1.5, (y + 0.5) / 1.5).
	// Where FFmpeg's frame is smooth around that texel (its 3 x 3
	// neighbourhood within 12 a channel), filtering keeps it: the pixel
	// matches within 12.
	const std::vector<std::vector<u8>> reference = QG_ReferenceFrames(myClip);
	ASSERT_EQ(reference.size(), size_t(CLIP_FRAMES));
	auto texel = [&](s32 aU, s32 aV) { return &reference[4][size_t((aV * CLIP_WIDTH + aU) * 4)]; };
	s32 smooth = 0;
	for (s32 y = 3; y < 69; y += 3)
		for (s32 x = 3; x < 93; x += 3)
		{
			const s32 u = s32((f32(x) + 0.5f) / 1.5f);
			const s32 v = s32((f32(y) + 0.5f) / 1.5f);
			const u8* expected = texel(u, v);
			bool smoothFlag = true;
			for (s32 dv = -1; dv <= 1; ++dv)
				for (s32 du = -1; du <= 1; ++du)
					for (s32 c = 0; c < 3; ++c)
						smoothFlag = smoothFlag && std::abs(s32(texel(u + du, v + dv)[c]) - s32(expected[c])) <= 12;
			if (!smoothFlag)
				continue;
			++smooth;
			const u32 pixel = pixels[size_t(y * 128 + x)];
			const s32 got[3] = {s32((pixel >> 16) & 0xFF), s32((pixel >> 8) & 0xFF), s32(pixel & 0xFF)};
			for (s32 c = 0; c < 3; ++c)
				EXPECT_LE(std::abs(got[c] - s32(expected[c])), 12) << x << " " << y << " channel " << c;
		}
	EXPECT_GT(smooth, 300) << "most of the picture is smooth";
	// Right of the quad, the clear colour.
	EXPECT_EQ(pixels[size_t(40 * 128 + 120)] & 0xFFFFFFu, 0x203040u);
}
