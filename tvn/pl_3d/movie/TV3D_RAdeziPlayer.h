// TV3D_RAdeziPlayer: the in-engine movie player. It plays presentations:
// pages of in-engine cinematics (QM_Movie), each either inside the running
// map (its models placed at the page's place and turn) or in a briefing room
// of its own (TV3D_BriefingRoom), with its narration and music, timed events
// (lights, sounds, texts, fades, subtitles, script calls and render
// switches), a length and a script function called when it ends. It drives
// the scripted camera from the movie's camera, shows typed texts and
// subtitles, and switches the music for the presentation and back.
//
// The player keeps its own presentation clock. Each Update advances it by
// the frame's game step, adjusted by the frame-time filter (FilterFrameTime)
// that keeps the movie in step with its narration; the engine clock and the
// match's step never see the adjustment. Every time the player speaks of
// ("the page start", a text's start) is on this clock.
//
// The layers above reach it through GetInstance (one player at a time) and
// install the links to what lies above the 3D world (the scripted camera,
// the music track, the in-game input, the script interpreter). The world
// reaches the models of an in-map page through PL3D_MovieObjects, which the
// player registers while it exists: the world's frame updates and draws them
// in its own passes and its water reflection.
//
// Main thread only; a preloaded page (TV3D_RAdeziPage) may load on the
// worker pool, and the player touches it only after waiting for it.
#pragma once

#include "PL3D_MovieObjects.h"
#include "TV3D_RAdeziPresentation.h"

#include "QC_Types.h"

#include <memory>
#include <string>
#include <vector>

class QM_Movie;
class PL3D_Rep;
class QR_View;
class TV3D_BriefingRoom;
class TV3D_RAdeziPage;

class TV3D_RAdeziPlayer final : public PL3D_MovieObjects
{
public:
	// What the player reaches above the 3D world; each may be null (then
	// nothing happens, or the answer is "none").
	struct Links
	{
		// The scripted camera: exists, grab (cinematic, no real-time delays,
		// control on), release, letterbox bars (amount, aspect; an aspect of
		// 0 keeps the current one), follow (field of view in degrees,
		// position, look-at point, bank).
		bool (*myScriptCameraExists)() = nullptr;
		void (*myGrabScriptCamera)() = nullptr;
		void (*myReleaseScriptCamera)() = nullptr;
		void (*mySetBars)(f32 anAmount, f32 anAspect) = nullptr;
		void (*myFollowCamera)(f32 aFieldOfView, const f32 (&aPosition)[3], const f32 (&aLookAt)[3], f32 aBank) = nullptr;
		// The music track: the name it plays now ("" none), switch to a
		// track with a fade time, stop with a fade time.
		const char* (*myCurrentTrack)() = nullptr;
		void (*mySetTrack)(const char* aTrack, f32 aFadeTime) = nullptr;
		void (*myStopTrack)(f32 aFadeTime) = nullptr;
		// The local player's input: into and out of the cinematic state.
		void (*myResetInput)() = nullptr;
		void (*myRestoreInput)() = nullptr;
		// Calls a client script function when the interpreter runs.
		void (*myCallScript)(const char* aFunction) = nullptr;
		// Posts a screen message for a time.
		void (*myPostScreenMessage)(const char* aText, f32 aSeconds) = nullptr;
	};
	static Links ourLinks;
	// The player of the process (null when none).
	static TV3D_RAdeziPlayer* GetInstance() { return ourInstance; }

	// Sound categories of narration and events, and of music.
	static constexpr u32 SPEECH_CATEGORY = 3;
	static constexpr u32 MUSIC_CATEGORY = 2;
	// The longest localized text a text event reads.
	static constexpr s32 MAX_TEXT = 1025;

	TV3D_RAdeziPlayer();
	~TV3D_RAdeziPlayer();
	TV3D_RAdeziPlayer(const TV3D_RAdeziPlayer&) = delete;
	TV3D_RAdeziPlayer& operator=(const TV3D_RAdeziPlayer&) = delete;

	// Script operations.
	bool Start(const char* aDataFile, const char* aMember);
	void Unload();
	bool PreStartMusic(const char* aDataFile, const char* aMember, f32 aFadeTime);
	// Loads a page's movie and narration ahead, with aBackgroundFlag as a job
	// on the process's worker pool (at once when there is none); nothing
	// when the preloaded page already names aMovieFile (ignoring case).
	// Another preloaded page is waited for and deleted first.
	void Preload(const char* aMovieFile, const char* aNarrationFile, bool aBackgroundFlag);
	void ReleaseScriptCam();
	void ControlScriptCam(const char* aCameraName);
	// Sets the ground-following flag of the current movie's objects named
	// aName (ignoring case).
	void SetGetY(const char* aName, bool aFlag);

	bool ReadPresentation(const char* aDataFile, const char* aMember);
	void ChangePage(s32 aPage);
	bool LoadRAdezi(const char* aMovieFile, const TV3D_RAdeziPresentationPage& aPage);
	// Fires page aPage's events whose time offset T has aStart <= T < anEnd.
	void CheckEvents(s32 aPage, f32 aStart, f32 anEnd);
	// Once per frame: the presentation clock, the page's start frames,
	// events, the page's end, sounds, texts and the camera.
	void Update();
	void ClearMovie();
	// Draws the timed texts with the GUI drawer (queued, then flushed under
	// the device lock).
	void RenderTexts() override;
	// Draws an out-of-map page's briefing room.
	void RenderOutOfMap();
	// The world's frame: an in-map page's models (see PL3D_MovieObjects).
	void UpdateModelsAndEmitters(QR_View* aView) override;
	void RenderModels(s32 aPass, s32 aLightMask) override;
	void UpdateModelsForReflection() override;
	[[nodiscard]] bool RendersWaterReflections() const override;
	// Queues the shadow of each shadow representation of an in-map page
	// with the world's shadow work (visible while its model is not fully
	// transparent).
	void RenderShadowReps() override;
	void RefreshShadowsAllowed();
	// Plays aFile into aSlot (null: a new event sound); false when no sound
	// can be made of it.
	bool PlayPresentationSound(TV3D_RAdeziSound* aSlot, const char* aFile, u32 aCategory, f32 aVolume,
		bool aDeferredFlag);
	s32 FindLightIndex(const char* aName) const;
	TV3D_RAdeziLight* FindLight(const char* aName);

	// The frame-time filter: the frame's step kept in step with the
	// narration (see the header); applied to the presentation clock only.
	f32 FilterFrameTime(f32 aStep);
	// The filter's rule for a step and a drift (narration time minus movie
	// time minus 0.1 s): within a tenth of a second the step is scaled by
	// 1 + 0.3 x drift, beyond it the drift is added; at most 0.1, at least 0.
	static f32 AdjustStep(f32 aStep, f32 aDrift);

	// State read by the renderer, the tests and the layers above.
	f32 GetClock() const { return myClock; }
	const TV3D_RAdeziPresentation* GetPresentation() const { return myPresentation.get(); }
	s32 GetCurrentPage() const { return myCurrentPage; }
	const std::vector<TV3D_RAdeziText>& GetTexts() const { return myTexts; }
	const std::vector<TV3D_RAdeziLight>& GetLights() const { return myLights; }
	const std::vector<TV3D_RAdeziSound>& GetEventSounds() const { return myEventSounds; }
	TV3D_BriefingRoom* GetBriefingRoom() const { return myBriefingRoom.get(); }
	QM_Movie* GetMovie() const;
	bool IsInMap() const { return myInMapFlag; }
	bool DrivesCamera() const { return myMovieDrivesCameraFlag; }
	f32 GetLastDrift() const { return myLastDrift; }
	// The preloaded page (null when none) and its movie file ("" when none).
	const TV3D_RAdeziPage* GetPreloadedPage() const { return myPreloadedPage.get(); }
	// An in-map page's shadow representations: one per model with a stencil
	// shadow, holding the movie's model (not owned) and the shadow (owned).
	const std::vector<PL3D_Rep*>& GetShadowReps() const { return myShadowReps; }
	const std::string& GetPreloadedFile() const;
	// The world's switches the events set, kept here while no world exists.
	bool myShadowsFlag = true;
	bool myHideNonCinematicShadowsFlag = false;
	bool myTreeShadowsFlag = true;
	bool myGrassFlag = true;
	f32 mySunOverbright = 0.0f;

private:
	void PrivMakeTexts(const TV3D_RAdeziEvent& anEvent, bool aTypingFlag);
	void PrivMakeSubtitles(const TV3D_RAdeziEvent& anEvent);
	void PrivAdvanceTexts();
	void PrivReleaseSound(TV3D_RAdeziSound& aSound);
	void PrivUpdateCamera();
	void PrivRestorePlanes(f32 aFar);
	void PrivBuildInMapMatrix();
	static std::unique_ptr<QM_Movie> PrivLoadMovie(const char* aFile);
	// Takes the preloaded page's movie (null when it could not be loaded)
	// and its narration, when the page is for aMovieFile (exactly); the page
	// is then deleted. False when there is no such page.
	bool PrivTakePreloadedPage(const char* aMovieFile, std::unique_ptr<QM_Movie>& aMovieOut, bool& aNarrationTakenFlag);
	// The movie of an in-map page; null otherwise.
	QM_Movie* PrivInMapMovie() const;
	// Updates each model whose colour is not fully transparent.
	void PrivUpdateVisibleModels(bool aWithLightsFlag);
	void PrivDeleteShadowReps();

	static inline TV3D_RAdeziPlayer* ourInstance = nullptr;

	TV3D_RAdeziSound myPageSound;
	TV3D_RAdeziSound myPreviousSound;
	std::vector<TV3D_RAdeziSound> myEventSounds;
	bool myNoOwnSoundFlag = false;
	TV3D_RAdeziSound myMusicSound;
	bool myNoMusicFlag = false;
	std::unique_ptr<TV3D_RAdeziPresentation> myPresentation;
	bool myInMapFlag = false;
	bool myMovieDrivesCameraFlag = true;
	s32 myFramesSincePageChange = 15;
	f32 mySavedNearPlane = 1.5f;
	bool myShadowsAllowedFlag = true;
	s32 myCurrentPage = 0;
	f32 myPageStartTime = 0.0f;
	f32 myLastEventTime = 0.0f;
	std::string mySavedTrack;
	bool myMusicPreStartedFlag = false;
	std::vector<TV3D_RAdeziText> myTexts;
	std::vector<TV3D_RAdeziLight> myLights;
	std::unique_ptr<TV3D_BriefingRoom> myBriefingRoom;
	std::vector<PL3D_Rep*> myShadowReps;
	f32 myInMapMatrix[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
	// The page being or having been preloaded.
	std::unique_ptr<TV3D_RAdeziPage> myPreloadedPage;
	f32 myInMapPosition[3] = {0.0f, 0.0f, 0.0f};
	f32 myInMapRotation = 0.0f;
	f32 mySavedSunOverbright = 0.0f;
	bool mySavedGrassFlag = true;
	f32 mySavedFarPlane = 2500.0f;
	// The frame-time filter's values.
	f64 myRealMovieStart = 0.0;
	f32 myMovieStart = 0.0f;
	f64 myRealElapsed = 0.0;
	f32 myMovieTime = 0.0f;
	f64 myNarrationTime = 0.0;
	f32 myLastDrift = 0.0f;
	// The presentation clock.
	f32 myClock = 0.0f;
	// A level-of-detail factor saved by "OverrideGlobalLodFudgeRelative".
	bool myLodOverriddenFlag = false;
};
