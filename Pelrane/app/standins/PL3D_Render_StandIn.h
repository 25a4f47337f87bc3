// PL3D_Render_StandIn: the game-side render layer until the 3D world's
// render layer exists. It creates the renderer on the main window (or the
// headless device), applies changed settings, and draws a frame: the
// current backdrop when one is set and no application event pends, else a
// cleared picture; then the GUI drawer's queue (a movie's subtitles).
//
// Threads: the main thread.
#pragma once

#include "QC_Types.h"

#include <atomic>
#include <string>

class Ice;
class PL3D_Backdrop;
struct QR_RenderSettings;

class PL3D_Render_StandIn
{
public:
	// The colour a frame without a backdrop is cleared to (0xAARRGGBB).
	static constexpr u32 ourClearColor = 0xFF2A4F6E;

	static PL3D_Render_StandIn* GetInstance() { return ourInstance; }

	PL3D_Render_StandIn();
	~PL3D_Render_StandIn();
	PL3D_Render_StandIn(const PL3D_Render_StandIn&) = delete;
	PL3D_Render_StandIn& operator=(const PL3D_Render_StandIn&) = delete;

	// Creates the 3D engine; on failure the renderer's last error tells why.
	// The settings' full-screen flag becomes the layer's full-screen state;
	// the device itself always draws into the window, which the graphics
	// set-up places.
	bool CreateEngine(const Ice* aRenderFiles, const QR_RenderSettings& aSettings, const char* aFont,
		const char* aFontDefinition);
	// Applies new renderer settings: the device is set up again with them,
	// and the window switches to the settings' mode (full screen over its
	// monitor, or windowed at the render size; "borderlesswindow" as for the
	// set-up). False, with the last error set, when the device refuses them.
	bool ChangeSettings(const QR_RenderSettings& aSettings);
	// The full-screen state of the settings in force.
	bool IsFullscreen() const { return myFullscreenFlag; }
	// One frame of the 3D view; anEventOkFlag: no application event pends.
	void Render(bool anEventOkFlag);
	// The text shown while resources reload.
	void SetReloadingText(const std::wstring& aText) { myReloadingText = aText; }
	const std::wstring& GetReloadingText() const { return myReloadingText; }
	// The backdrop drawn in place of a world (not owned: the state that set
	// it deletes it, which clears this pointer).
	void SetBackdrop(PL3D_Backdrop* aBackdrop) { myBackdrop = aBackdrop; }
	PL3D_Backdrop* GetBackdrop() const { return myBackdrop; }

	// Set before a full-screen switch.
	static inline std::atomic<bool> ourSettingsChangedFlag{false};

	// ---- the backdrops

	// Makes the backdrop of a movie file ending in ".bik" (case ignored)
	// with the subtitle file when the profile's "myShowCutsceneSubtitles" is
	// above 0, at "myMovieVolume" tenths (without an application: with the
	// subtitles, at full volume), and draws it from the next frame on. Null,
	// and no backdrop drawn, for any other name or a movie that cannot be
	// opened. The caller owns the backdrop.
	PL3D_Backdrop* SetBackdrop(const char* aMovieFile, const char* aSubtitleFile);

	// ---- the app states

	// The map the renderer loads next (the play event sets it).
	void SetMapName(const char* aName) { myMapName = aName ? aName : ""; }
	const std::string& GetMapName() const { return myMapName; }

	// ---- the application's frame

	// The JPG screenshot of the frame into aFileName (the application passes
	// both flags set); false when it cannot be written (logged).
	bool TakeScreenshot(const char* aFileName, bool aFirstFlag, bool aSecondFlag);

private:
	std::string myMapName;
	static inline PL3D_Render_StandIn* ourInstance = nullptr;
	bool myFullscreenFlag = false;
	PL3D_Backdrop* myBackdrop = nullptr;
	std::wstring myReloadingText;
};
