// PL3D_PauseMode: the pause picture. A copy of the screen taken at one
// moment and shown, darkened over time, instead of the live world behind
// screens such as the objective browser while the match is paused; the GUI
// fades in over it. One instance, made and destroyed by the renderer owner,
// which calls PreFrame at the start of each frame and PostFrame after the
// GUI (before the overlays of layer 1).
//
// States: inactive -> Start -> start pending -> (next PostFrame: capture)
// active -> Stop -> stop pending -> (next PostFrame) inactive. While active
// the frame clock's time scale is 0 and, unless SetRect let the world go
// on, the renderer owner's freeze switch skips the world.
//
// The captured picture is blurred by the blur fade's level (SetBlur): passes
// across and down of a nine-tap Gaussian, as many pairs as the level's
// whole units plus one for its fraction, each starting again from the
// capture. Our GL back end samples no render target in a screen-space pass,
// so the passes run on the processor over the captured pixels (read back at
// the capture) and the result is uploaded into the picture's texture.
// Main thread only.
#pragma once

#include "QC_Types.h"

#include <array>
#include <vector>

class Ice;
class QR_Camera;
class QR_SurfaceInstance;
class QR_Texture;

class PL3D_PauseMode
{
public:
	struct Fade
	{
		f32 myRemaining = 0.0f; // seconds
		f32 myCurrent = 0.0f;
		f32 myTarget = 0.0f;
		// Advances by aStep seconds towards the target.
		void Step(f32 aStep);
	};

	// aFreezeSwitch: the renderer owner's switch that skips the world.
	explicit PL3D_PauseMode(bool* aFreezeSwitch);
	~PL3D_PauseMode();
	PL3D_PauseMode(const PL3D_PauseMode&) = delete;
	PL3D_PauseMode& operator=(const PL3D_PauseMode&) = delete;
	static PL3D_PauseMode* GetInstance() { return ourInstance; }

	// The picture's texture and display surface ("myAlphaBlendColorTexSurface"
	// of aRenderFiles, else "INTERNAL_ALPHA"); once, by the set-up.
	void CreateResources(const Ice* aRenderFiles);
	// False when already active.
	bool Start(f32 aFadeLevel, f32 aFadeTime, f32 aBlurLevel, f32 aBlurTime, f32 aGuiFade, f32 aGuiFadeTime);
	// The objective browser's start: the six values of "myObjectiveGuiInfo"
	// (0.5, 1, 4, 1, 1, 1 without the node).
	bool StartFromObjectiveInfo(const Ice* anInfo);
	// Whether it was active; a pending start is dropped.
	bool Stop();
	void SetRect(s32 aX0, s32 aY0, s32 aX1, s32 aY1);
	void FreezeWorld();
	void ApplyRect(QR_Camera& aCamera) const;
	void PreFrame();
	void PostFrame();
	// The picture over the screen with an alpha and a grey level.
	void DrawPicture(f32 anAlpha, f32 aGrey);

	// Blurs the captured picture to aLevel into the shown one; nothing when
	// the level is the one applied last.
	void SetBlur(f32 aLevel);
	// The amounts of the pass pairs of a blur level (2.5: 1, 1, 0.5).
	static std::vector<f32> BlurAmounts(f32 aLevel);
	// The nine taps' weights of a pass of aAmount (summing to 1).
	static std::array<f32, 9> BlurWeights(f32 anAmount);
	// One pass over aPixels (0xAARRGGBB, aWidth x aHeight, top row first):
	// across (aDownFlag false) or down, addressing clamped at the edges,
	// the alpha kept.
	static void BlurPass(std::vector<u32>& aPixels, s32 aWidth, s32 aHeight, bool aDownFlag, f32 anAmount);

	bool IsActive() const { return myActiveFlag; }
	bool IsStartPending() const { return myStartPendingFlag; }
	const Fade& GetFadeLevel() const { return myFadeLevel; }
	const Fade& GetGuiFade() const { return myGuiFade; }

private:
	void PrivSaveSwitches();
	void PrivRestoreSwitches() const;

	static inline PL3D_PauseMode* ourInstance = nullptr;

	bool* myFreezeSwitch;
	bool myActiveFlag = false;
	bool myStartPendingFlag = false;
	bool myFreezeWorldFlag = false;
	bool myStopPendingFlag = false;
	f32 mySavedTimeScale = 1.0f;
	Fade myGuiFade;
	Fade myFadeLevel{0.0f, 1.0f, 1.0f};
	Fade myBlurLevel;
	s32 myRect[4] = {0, 0, 100, 100};
	// The world's post-effect switch, the PostFX option, the sun switch and
	// the soft-shadow switch.
	bool mySavedSwitches[4] = {false, false, true, false};
	QR_SurfaceInstance* myDisplaySurface = nullptr; // owned
	QR_Texture* myTexture = nullptr; // "Pause_Mode_Texture"
	// The captured screen (read back at the capture) and the blur level the
	// shown picture has (-1: the capture itself, unblurred).
	std::vector<u32> myCapture;
	s32 myCaptureWidth = 0;
	s32 myCaptureHeight = 0;
	f32 myAppliedBlur = -1.0f;
};
