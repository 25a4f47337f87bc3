// PL3D_Render_StandIn: the game-side render layer until the 3D world's
// render layer exists. It creates the renderer on the main window (or the
// headless device), applies changed settings, and draws a frame: the
// current backdrop when one is set, else a cleared picture.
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
	bool CreateEngine(const Ice* aRenderFiles, const QR_RenderSettings& aSettings, const char* aFont,
		const char* aFontDefinition);
	// Applies new renderer settings.
	bool ChangeSettings(const QR_RenderSettings& aSettings);
	// One frame of the 3D view; anEventOkFlag: no application event pends.
	void Render(bool anEventOkFlag);
	// The text shown while resources reload.
	void SetReloadingText(const std::wstring& aText) { myReloadingText = aText; }
	const std::wstring& GetReloadingText() const { return myReloadingText; }
	// The backdrop drawn in place of a world (not owned; its owner clears it).
	void SetBackdrop(PL3D_Backdrop* aBackdrop) { myBackdrop = aBackdrop; }
	PL3D_Backdrop* GetBackdrop() const { return myBackdrop; }

	// Set before a full-screen switch.
	static inline std::atomic<bool> ourSettingsChangedFlag{false};

	// ---- the application's frame

	// The JPG screenshot of the frame into aFileName (the application passes
	// both flags set); false when it cannot be written (logged).
	bool TakeScreenshot(const char* aFileName, bool aFirstFlag, bool aSecondFlag);

private:
	static inline PL3D_Render_StandIn* ourInstance = nullptr;
	PL3D_Backdrop* myBackdrop = nullptr;
	std::wstring myReloadingText;
};
