// TVNP_ProducerGuiHandler: the producer's control room (GUI "Producer"), the
// screen of a broadcast. It owns the camera array, the drawing canvas, the
// statistics overlay and its references on the shared teams heading and
// perimeter-points lines; it registers the "Producer.*" console commands and
// variables that drive them, draws the overlays of the broadcast picture
// (miniature strategic map, domination bar, statistics, canvas) and of the
// producer's own screen, and builds the match's title line.
//
// One at a time: the constructor publishes it (GetInstance), the destructor
// clears it and removes its commands and variables, all but
// "Producer.TimeScale", which works on the frame clock alone and is never
// bound to a screen (it carries no pointer to one). The global settings
// (RegisterSettings) live for the process.
//
// Video recording: ToggleRecording stops the recorder (TV3D_AVIRecorder2,
// made at the first recording) or starts it into the first free
// "Videos/Video%04i.avi" of the user's documents folder, at
// "Producer.VideoWidth" x "Producer.VideoHeight" and "Producer.VideoFrameRate";
// the broadcast pass hands it each finished frame (the producer's own pass
// when there is no second screen). The compressor options of the last
// successful recording are kept in "Video Options.bin" and used by the next
// (the recorder's default "XVID" without them: there is no dialog to ask).
//
// The view's loading makes the screen on its thread, under the GUI lock,
// before the user's console file runs; everything else runs on the main
// thread (the GUI update, the frame update and the renderer's passes), where
// the overlay, the canvas and the fonts are made at their first use.
#pragma once

#include "QC_Str.h"
#include "QC_Types.h"
#include "QG_Handler.h"

#include <string>
#include <vector>

class PLP_MegaMapState;
class PLP_Player;
class TV3D_AVIRecorder2;
class QG_Device;
class QG_Gui;
class TVNP_ProducerCameraManager;
class TVNP_ProducerCanvas;
class TVNP_ProducerStatsOverlay;
class TVNP_PSL_NumPerimeterPoints;
class TVNP_PSL_Teams;

// The process-wide producer settings ("Producer.ShowDominationBar" and
// "Producer.ShowTeams" share one flag).
struct TVNP_ProducerSettings
{
	bool myShowDominationBarFlag = true;
	bool myShowMiniMegamapFlag = true;
	bool myAutosaveReplayFlag = false;
	bool myEnableVornholdCommFlag = true;
	QC_Str<char> myLeftTeam;
	QC_Str<char> myRightTeam;
	bool myPlayDeploySoundsFlag = true;
	f32 myAutoRotateFrequency = 0.25f;
	f32 myAutoRotateMinHeight = 25.0f;
};

class TVNP_ProducerGuiHandler : public QG_Handler
{
public:
	static constexpr const char* ourGuiName = "Producer";

	using Settings = TVNP_ProducerSettings;

	// The producer screen, or null.
	static TVNP_ProducerGuiHandler* GetInstance() { return ourInstance; }
	// 0 or 1: the slot of the match's two team ids that holds the blue team
	// (1 when the first team is "USSR" and the two differ); the red team is
	// in the other slot.
	static s32 GetBlueTeamSlot() { return ourBlueTeamSlot; }
	static const Settings& GetSettings() { return ourSettings; }
	static Settings& EditSettings() { return ourSettings; }
	// Registers the ten global settings with the console (the renderer's
	// set-up, before any match); again: re-binds the same storage.
	static void RegisterSettings();
	// Registers "Producer.TimeScale" (once per console; the constructor calls
	// it, start-up may too).
	static void RegisterTimeScaleCommand();
	// The reply of "Producer.TimeScale" with anArgument (null or empty: the
	// current scale). A value that is not finite is refused; a negative one
	// becomes 0. Empty without a frame clock.
	static std::string RunTimeScale(const char* anArgument);
	// A replay plays, or the hosted match's humans all spectate.
	static bool IsTimeScaleChangeAllowed();
	// The look of the time-scale buttons: a replay plays or this is the host.
	static bool IsTimeScaleChangePossible();
	// Sets the frame clock's scale when IsTimeScaleChangeAllowed; false when
	// refused.
	static bool SetTimeScale(f32 aScale);
	// aTitle as a file name: no '/', '\\', ':', control characters or "..",
	// at most MAX_FILE_NAME_LENGTH characters; never empty.
	static constexpr size_t MAX_FILE_NAME_LENGTH = 120;
	static std::u16string MakeFileNameSafe(const std::u16string& aTitle);
	// The title line: "KOMB <left> vs. <right> on <map>" with a producer
	// screen, "KOMB on <map>" without one.
	static std::u16string GetCurrentTitleLine();

	// Text placement inside a rectangle and the producer tools' panel
	// (screen fractions; an unknown font has height 0).
	static void PrintAligned(const f32 aRect[4], s32 aFont, const f32 aClipRect[4], const char16_t* aText, u32 aColor,
		f32 anAlignX, f32 anAlignY, f32 anOffsetX, f32 anOffsetY);
	static void DrawPanel(const f32 aRect[4], f32 aBorderX, f32 aBorderY);
	// A rectangle filled with aColor and blended with what lies under it (a
	// flat line of the GUI drawer through its middle along its longer side,
	// as thick as its shorter one: the drawer's rectangles draw opaque).
	static void FillRect(const f32 aRect[4], u32 aColor);

	TVNP_ProducerGuiHandler(QG_Manager* aManager, PLP_Player& aView);
	~TVNP_ProducerGuiHandler() override;

	bool Activate() override;
	bool Deactivate() override { return true; }
	bool HandleEvent(QG_Event& anEvent) override;
	bool Update() override { return true; }

	// Makes the GUI "Producer" (a producer's match, TVNP_ProducerGui.h);
	// false when it cannot be had. The screen deletes it.
	bool AttachGui();

	// Spectate kind 0 all units, 1 the red team, 2 the blue team; any other
	// kind does nothing.
	void SpectateTeam(s32 aKind);
	void ToggleUI();
	void ToggleDrawing();
	void ClearCanvas();
	bool FollowSelectedUnit();
	void ResetCameras();
	void FullLayout();
	// Hides the producer GUI and draws on the local screen.
	void StartLocalDrawing();
	std::u16string GetTitleLine() const;
	// The statistics table brought up to date and written to the log, a
	// line each, with how many of its lines the broadcast shows (the view
	// calls it at the match's end). Nothing while the producer's statistics
	// were never shown (no table).
	void LogStatistics();
	bool IsRecording() const;
	bool ToggleRecording(bool aShowOptionsFlag);
	bool StartRecording(const char* aFileName, bool aShowOptionsFlag);
	// "Video Options.bin" of the user's documents folder into and from
	// myVideoOptions (a file of any length but 44 bytes counts as none).
	bool LoadVideoOptions();
	bool SaveVideoOptions();
	// Hands the finished picture to a running recording (the broadcast
	// pass; the producer's own screen when there is no second one).
	void CaptureRecording();
	bool IsGuiActive() const;
	bool WantsMouse() const;
	void UpdateDrawing(QG_Device* aPointer);
	// Before the frame's world: the statistics once a second, the canvas's
	// new strokes, the assault bar kept from the producer's own screen, the
	// camera pictures while the producer GUI is shown.
	void UpdateBeforeRender();
	// Over the broadcast picture: the game end and assault round screens
	// while they are up, the miniature strategic map, the domination bar
	// (after the assault bar), the statistics, the canvas; then the picture
	// into the broadcast camera's cache.
	void DrawDivizizarOverlays();
	void DrawLocalOverlays();
	// The camera array's pictures over the producer's own screen, while the
	// producer GUI is shown.
	void DrawCameras();
	// The assault bar screen's GUI kept from drawing (or let draw again),
	// when it exists.
	void SetAssaultBarNoDraw(bool aFlag);

	// The state the button bar shows and sets.
	bool myGuiHiddenFlag = false;
	bool myDivizizarStatsFlag = false;
	bool myLocalStatsFlag = false;
	bool myDivizizarCanvasFlag = false;
	bool myDrawLocalFlag = false;
	u32 myPencilColour = 0xFFFFFFFF;
	f32 myPencilWidth = 10.0f;
	f32 myArrowWidth = 8.0f;
	s32 myVideoWidth = 320;
	s32 myVideoHeight = 240;
	f32 myVideoFrameRate = 15.0f;
	TV3D_AVIRecorder2* myRecorder = nullptr;
	// The compressor options of the last recording: 44 bytes when valid.
	std::vector<u8> myVideoOptions;

	TVNP_ProducerCameraManager* GetCameraManager() const { return myCameraManager; }
	TVNP_ProducerCanvas* GetCanvas() const { return myCanvas; }
	TVNP_ProducerStatsOverlay* GetStatsOverlay() const { return myStatsOverlay; }
	PLP_Player& GetView() const { return myView; }
	// The red and blue team colours, the pencils' and the labels'.
	static constexpr u32 RED_TEAM_COLOUR = 0xFFE0382Cu;
	static constexpr u32 BLUE_TEAM_COLOUR = 0xFF3A7AE8u;
	// The team id of the red (slot 1 - blue slot) and the blue team.
	s32 GetRedTeam() const;
	s32 GetBlueTeam() const;
	// The player's chevron display (the button bar toggles it).
	bool myChevronsFlag = true;
	// The domination bar's texts for a left share (rebuilt on a new percent).
	const std::u16string& GetLeftPercentText() const { return myLeftPercentText; }
	const std::u16string& GetRightPercentText() const { return myRightPercentText; }
	void UpdatePercentTexts(f32 aLeftShare);

private:
	static bool PrivTimeScaleCommand(char* anArguments, uintptr_t aUserValue);
	void PrivRegisterCommands();
	void PrivMakeTools();
	void PrivMakeFonts();
	void PrivRemoveCommands();
	void PrivHideGui();
	void PrivDrawMiniMegamap();
	void PrivDrawMiniMegamapOverlay(PLP_MegaMapState& aMegaMap, const s32 (&aViewport)[4]);
	// The GUI of a screen that is up (active), or null.
	QG_Gui* PrivShownScreenGui(const char* aGuiName) const;
	void PrivDrawMatchScreens();
	void PrivDrawAssaultBar();
	void PrivDrawDominationBar();
	void PrivDrawFrame();
	bool PrivIsCursorOverBar() const;
	// Commits an arrow in progress and clears the stroke flags.
	void PrivEndStroke();
	void PrivTeamNames(std::u16string (&aNamesOut)[2]) const;

	static inline TVNP_ProducerGuiHandler* ourInstance = nullptr;
	static inline s32 ourBlueTeamSlot = 0;
	static inline Settings ourSettings;

	PLP_Player& myView;
	QG_Gui* myOwnGui = nullptr;
	bool myToolsMadeFlag = false;
	bool myDrawingMiniMegamapFlag = false;
	s32 myDominanceFont = -1;
	s32 myTimeFont = -1;
	s32 myPerimeterPointsFont = -1;
	s32 myMiniMegamapFont = -1;
	TVNP_ProducerCameraManager* myCameraManager = nullptr;
	TVNP_ProducerStatsOverlay* myStatsOverlay = nullptr;
	TVNP_ProducerCanvas* myCanvas = nullptr;
	TVNP_PSL_Teams* myTeamsLine = nullptr;
	TVNP_PSL_NumPerimeterPoints* myPerimeterPointsLine = nullptr;
	u32 myLastStatsUpdateTime = 0;
	bool myStrokeActiveFlag = false;
	bool myFreehandFlag = false;
	bool myArrowFlag = false;
	f32 myLastDrawPosition[2] = {0.0f, 0.0f};
	s32 myLastDominancePercent = -1;
	std::u16string myLeftPercentText;
	std::u16string myRightPercentText;
};
