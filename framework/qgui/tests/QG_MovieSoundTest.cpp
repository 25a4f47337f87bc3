// A movie's sound track through the sound engine: a clip whose sound is a
// 300 Hz tone is heard in the post-mix tap while the movie plays, not
// before its first draw nor while it is paused, at the movie's volume; a
// seek carries the sound to the time of the key frame shown.
#include "QG_BinkMovie.h"
#include "QG_MovieTestClip.h"
#include "QG_TestSupport.h"
#include "QI_Time.h"
#include "QR_FontTestRender.h"

TEST(QG_MovieSoundTest, TheToneIsHeardWhilePlayingAtTheMoviesVolume)
{
	QR_FontTestRender render;
	render.mySettings.myWidth = 256;
	render.mySettings.myHeight = 192;
	QG_FixtureFolder folder;
	const std::string clip = folder.myFolder.File("toned.mkv");
	ASSERT_TRUE(QG_WriteClip(clip, 300.0));
	QG_TestLog log;
	QG_SoundListener listener(log);
	ASSERT_TRUE(listener.myReadyFlag);
	const f32 savedElapsed = QI_Time::ourElapsedTime.load();
	QI_Time::ourElapsedTime = 0.04f;
	{
		QG_BinkMovie movie(0);
		ASSERT_TRUE(movie.Init(clip.c_str(), nullptr));
		ASSERT_NE(movie.mySound, nullptr);
		auto hear = [&]() {
			listener.Listen();
			return ToneMagnitude(listener.myTap.myFrames, 0, listener.myTap.FrameCount(), 300.0);
		};
		const double before = hear();
		movie.Render();
		const double playing = hear();
		movie.Pause(true);
		movie.Render();
		const double paused = hear();
		movie.Pause(false);
		movie.SetVolume(0.25f);
		// The engine's frame update takes the new volume; the mixer ramps to
		// it over the next block.
		for (s32 i = 0; i < 2; ++i)
		{
			movie.Render();
			(void)hear();
		}
		movie.Render();
		const double quiet = hear();
		EXPECT_LT(before, 50.0);
		EXPECT_GT(playing, 1000.0);
		EXPECT_LT(paused, 50.0);
		EXPECT_NEAR(quiet / playing, 0.25, 0.05) << quiet << " " << playing;
		// The global pause holds the sound at once, without a draw.
		QG_BinkMovie::PauseAll(true);
		EXPECT_LT(hear(), 50.0);
		QG_BinkMovie::PauseAll(false);
		movie.Render();
		EXPECT_GT(hear(), 200.0);
		// A seek to frame 12 shows key frame 9: the sound goes on from 0.32 s.
		movie.GotoFrame(12);
		movie.Render();
		(void)hear();
		EXPECT_NEAR(movie.mySound->GetPosition(), 0.32 + 0.1, 0.01); // one block of 0.1 s heard
	}
	QI_Time::ourElapsedTime = savedElapsed;
}
