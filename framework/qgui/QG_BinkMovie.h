// QG_BinkMovie: a movie played in the GUI (in video widgets, through the
// drawer's video commands). It decodes its file through the movie layer
// (platform/video, QG_MovieStream) into a texture of its own, one frame
// each time a frame is due on the frame clock while it is drawn, and keeps
// the subtitles of its subtitle file. Movies are shared by file name
// through the registry QG_GuiVideo, which the drawer reaches as its
// QG_DrawerVideo hook.
//
// Subtitle file (compiled data, types in data/types/gui.zadiv):
// "mySubtitleFile.mySubtitles", each subtitle with "myText",
// "myStartTime" and "myVisibleTime" (seconds). A subtitle starting before
// the previous one ends fails the movie; a visible time of 0 lasts until the
// next subtitle starts, the last one's 100 s. Main thread only.
#pragma once

#include "QC_Str.h"
#include "QC_Types.h"
#include "QG_DrawerMedia.h"

#include <vector>

class QG_MovieStream;
class QS2_SoundInstance;
class QR_SurfaceInstance;
class QR_Texture;

class QG_BinkMovie : public QG_DrawerVideo
{
public:
	struct Subtitle
	{
		f32 myStartTime = 0.0f;
		f32 myVisibleTime = 0.0f;
		QC_Str<char16_t> myText;
	};

	explicit QG_BinkMovie(s32 aSoundTrack);
	~QG_BinkMovie() override;

	// The movie and, when named, its subtitles; false (logged) when the
	// movie cannot be opened or the subtitles are refused.
	bool Init(const char* aFileName, const char* aSubtitleFileName);
	// The next frame when one is due on the frame clock (or was asked for),
	// copied into the movie's texture; false when the copy fails. With
	// aWaitFlag a movie that is not held waits for its next frame: the window
	// system's messages are pumped (QR_RenderD3D::ourWindows) and the movie
	// clock follows the window system's milliseconds meanwhile, until the
	// frame is due or a quit request ends the wait (no wait without a window
	// system).
	bool Decode(bool aWaitFlag);
	// To the key frame nearest before aFrame (1 the first; 0 is 1, one at or
	// beyond the frame count the last).
	void GotoFrame(s32 aFrame);
	void FitToAspect();
	// The global movie pause: pausing holds every movie; resuming shows the
	// next frame of every movie not paused on its own at its next draw.
	static void PauseAll(bool aPauseFlag);
	void ResetRect();
	// The text of the subtitle showing at the current frame, or null.
	const char16_t* GetCurrentSubtitle();
	// Frames per second and frame count of the movie.
	f64 GetFrameRate() const;
	u32 GetMovieFrameCount() const;
	QR_Texture* GetTexture() const { return myTexture; }
	// The console variable "DebugBink": each frame copied logs the average
	// of the texture's four byte channels over the movie's pixels, in memory
	// order (blue, green, red, alpha), as "Average bink colors %f %f %f %f".
	static inline bool ourDebugFlag = false;
	void ReleaseSurface();

	// QG_DrawerVideo.
	// Drops the drawer's reference of the registered movie.
	void Release() override;
	void Place(const f32 aRect[4], bool aKeepAspectFlag) override;
	bool IsPaused() const override { return myPausedFlag; }
	void Pause(bool aPauseFlag) override { myPausedFlag = aPauseFlag; }
	// Paused on its own or by the global pause.
	bool IsHeld() const { return myPausedFlag || ourGlobalPauseFlag; }
	void SetVolume(f32 aVolume) override;
	void SetFrame(s32 aFrame) override { GotoFrame(aFrame); }
	// The due subtitle, wrapped to 0.9 of the screen width in the subtitle
	// font, its lines centred in the placed rectangle above its bottom.
	void QueueTexts(QG_GuiDrawer& aDrawer, const f32 aRect[4], bool aKeepAspectFlag) override;
	// Decode, then the movie's texture over its rectangle (screen space,
	// inside the drawer's flush); false when the frame's copy failed. The
	// drawer's video commands render without waiting.
	bool Render(bool aWaitFlag);
	void Render() override { Render(false); }

	f32 myRect[4] = {0.0f, 0.0f, 1.0f, 1.0f};
	std::vector<Subtitle> mySubtitles;
	QG_MovieStream* myStream = nullptr; // owned
	QR_Texture* myTexture = nullptr; // one reference
	std::vector<u32> myTexels; // the texture's texels of the frame shown, kept for the next frame
	QR_SurfaceInstance* mySurface = nullptr; // owned; "INTERNAL_SOLID" over the texture
	QC_Str<char> myTextureName;
	s32 mySubtitleFont = -1;
	u32 myFrameCount = 0;
	u32 myCurrentSubtitle = 0;
	s32 mySoundTrack;
	f32 myVolume = 1.0f;
	bool myKeepAspectFlag = true;
	bool myPausedFlag = false;
	bool myShowNextFrameFlag = false;
	f64 myPlayTime = 0.0; // seconds played while drawn and not paused
	bool myKeyFrameReadyFlag = false; // a seek decoded the frame to show
	// The sound track (mySoundTrack 0 or above, with a sound engine): the
	// movie's sound decoded whole, as a WAV file in memory the sound engine
	// plays from, started on the first draw, held while the movie is held.
	std::vector<u8> mySoundData;
	QS2_SoundInstance* mySound = nullptr;
	bool mySoundStartedFlag = false;

private:
	bool PrivLoadSubtitles(const char* aFileName);
	void PrivOpenSound(const char* aFileName);
	void PrivUpdateSound();
	void PrivCloseSound();
	bool PrivMakeTexture();
	void PrivWaitForFrame();
	bool PrivCopyFrame();
	void PrivDrawQuad();
};

// The registry of GUI movies by file name (names compared ignoring case).
class QG_GuiVideo
{
public:
	// Makes the registry the drawer's way of opening movies and registers
	// "DebugBink" with the renderer's console when there is one.
	static void Install();
	// The movie of the file with one more reference; null, with the line
	// "QG_GuiVideo::GetVideo failed to Get %s", when it cannot be opened.
	static QG_DrawerVideo* GetVideo(const char* aFileName);
	static s32 GetCount();
};
