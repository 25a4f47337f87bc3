// PLP_MegaMapState: the strategic map's state: open and the producer's
// corner-map flags, the settings of the map's icons and texts, the fifteen
// display filters with their options file, the typewriter of hovered
// texts, the double click that jumps the camera, the drop-zone choice, the
// frame's squad icon groups and the request blink clock.
//
// The player view owns one per match (Create, LoadOptions; SaveOptions and
// delete with the view). What the state asks of the view, the camera, the
// world and the game goes through its Links (an empty link does nothing
// and answers "no"). PLP_ToggleMegaMap opens and closes the map;
// PLP_MegaMapChooseDropZone and LeaveDropZoneChoice enter and leave the
// drop-zone choice.
//
// The options file is outside input: every line is read into a bounded
// token, numbers with strtol; the grid size is clamped to 1..26 on
// reading (0 counts as 4). It is written to a temporary name beside it and
// renamed over it; a failed write is logged and reported.
//
// Main thread only.
#pragma once

#include "QC_Types.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

class Ice;

// The screen rectangle of one category icon of one squad on the map (left,
// top, right, bottom as screen fractions) and the squad's units of that
// category (unit ids).
struct PLP_MegaMapIconGroup
{
	static constexpr s32 MAX_UNITS = 64;
	f32 myRect[4] = {0.0f, 0.0f, 0.0f, 0.0f};
	s32 myUnits[MAX_UNITS] = {};
	s32 myUnitCount = 0;
};

class PLP_MegaMapState
{
public:
	enum Filter
	{
		FILTER_SHOW_DEST_ARROWS,
		FILTER_SHOW_GRID,
		FILTER_NUM_GRID_ELEMENTS,
		FILTER_SHOW_ENEMIES,
		FILTER_SHOW_ALLIES,
		FILTER_SHOW_PLAYER_NAMES,
		FILTER_SHOW_DZ,
		FILTER_SHOW_ALLY_DZ,
		FILTER_SHOW_DZ_INFO,
		FILTER_SHOW_TAS,
		FILTER_SHOW_TA_INFO,
		FILTER_SHOW_CPS,
		FILTER_SHOW_CP_NAMES,
		FILTER_SHOW_REQUESTS,
		FILTER_SHOW_REQUEST_NAMES,
		NUM_FILTERS
	};
	static constexpr s32 MAX_GRID_ELEMENTS = 26;
	static constexpr s32 DEFAULT_GRID_ELEMENTS = 4;
	// The grid covers world x and z from 0 to this.
	static constexpr f32 GRID_SIDE = 1536.0f;
	// The longest option name read from a line (longer ones are unknown).
	static constexpr u32 MAX_OPTION_NAME = 63;
	static constexpr const char* OPTIONS_FILE_NAME = "Megamap Options - Divizizar.txt";
	// Two clicks closer than this in time (seconds) and in squared screen
	// distance are a double click.
	static constexpr f32 DOUBLE_CLICK_TIME = 0.3f;
	static constexpr f32 DOUBLE_CLICK_DISTANCE_SQUARED = 0.005625f;
	// The icon groups: player slots 0 to 15 and the observer's 16.
	static constexpr s32 NUM_ICON_LISTS = 17;
	static constexpr s32 OBSERVER_ICON_LIST = 16;
	// Unit categories 0 to 7 of the unit types and 8, a transport holding
	// units.
	static constexpr s32 NUM_UNIT_CATEGORIES = 9;
	// The request blink clock's step of a frame.
	enum BlinkStep
	{
		BLINK_NONE,
		// First half-second: the cells of blinking requests are outlined.
		BLINK_SHOW,
		// Second half, after a shown half: each blink count goes down by one.
		BLINK_LOWER,
	};

	// What the map asks of the player view, its camera, world and game.
	struct Links
	{
		// Game time in seconds.
		std::function<f32()> myNow;
		// The GUI "Summary" is active.
		std::function<bool()> myIsSummaryActive;
		// The current camera is still in a transition.
		std::function<bool()> myIsCameraInTransition;
		// The UI handler switches to the strategic-map order mode (unless it
		// places a tactical aid or is in a mode that keeps itself).
		std::function<void()> myEnterMapOrderMode;
		// The world's overview rendering and the camera's overview mode.
		std::function<void(bool anOnFlag)> mySetWorldOverview;
		std::function<void(bool anOnFlag, f32 aBlendTime)> mySetCameraOverview;
		// Closing: a selection of several squads holding a foreign unit is
		// cleared.
		std::function<void()> myClearForeignSelection;
		// The player's interface-changed mark; a player action to the game.
		std::function<void()> myMarkInterfaceChanged;
		std::function<void(u32 anAction)> myPlayerAction;
		// The ground point under a screen point.
		std::function<bool(f32 anX, f32 aY, f32 (&aPointOut)[3])> myScreenToWorld;
		// The current camera's target goes to a ground point (moved by the
		// offset along its heading).
		std::function<void(const f32 (&aPoint)[3], f32 anOffset)> myJumpCamera;
		// The "MegaMap" screen with its filter boxes is shown or hidden.
		std::function<void(bool anOnFlag)> myShowScreen;
		// The drop-zone choice: the local player is a spectator; the choice is
		// refused now (blocking states, the UI handler's lock); entering
		// (menus remembered, GUIs set up); leaving (order mode, deployment).
		std::function<bool()> myIsSpectator;
		std::function<bool()> myIsChoiceRefused;
		std::function<void()> myEnterChoice;
		std::function<bool()> myHasDeployed;
		std::function<void(bool aDeployedFlag, bool aDeployFlag, bool aCancelledFlag)> myLeaveChoice;
		// A drop zone placed, the map closed: the camera goes to the drop
		// zone over aSeconds.
		std::function<void(f32 aSeconds)> myCameraToDropZone;
	};

	// Allocates and runs Init; null (logged) when Init fails.
	static PLP_MegaMapState* Create(const Ice* aDirectoryData, const Ice* aTextData, const Links& aLinks);
	PLP_MegaMapState(const Ice* aDirectoryData, const Ice* aTextData, const Links& aLinks);
	// False (logged) without "myPlayState.myStrategicMap".
	[[nodiscard]] bool Init();

	// The filters: the defaults data's "myMegaMapFilterDefaults" (the default
	// settings file), else the built-in defaults.
	void ResetFilters();
	static const char* GetFilterName(s32 aFilter);
	static s32 GetBuiltInDefault(s32 aFilter);
	s32 GetFilter(s32 aFilter) const;
	bool IsFilterOn(s32 aFilter) const { return GetFilter(aFilter) != 0; }
	// The grid size is clamped like the options file's value.
	void SetFilter(s32 aFilter, s32 aValue);
	// Cells per side, 1..26.
	s32 GetGridSize() const;
	static s32 ClampGridSize(long aValue);

	// The options file (a path: the documents folder's OPTIONS_FILE_NAME
	// from GetOptionsPath). Load resets the filters first; a missing file
	// keeps the defaults. Save: false (logged) when the file cannot be
	// written; the old file is kept then.
	static std::string GetOptionsPath();
	void LoadOptions(const char* aPath);
	[[nodiscard]] bool SaveOptions(const char* aPath) const;
	// A filter changed since the options were loaded (or saved): the view
	// saves them only then, so a view that changed nothing writes nothing.
	bool HaveOptionsChanged() const;
	// The lines of an options file's text over the current filters.
	void ReadOptionsText(const std::string& aText);
	// One line of the options file: a name (up to MAX_OPTION_NAME bytes) and
	// a number; false when the line gives not both. Names longer than the
	// bound give false.
	static bool ParseOptionLine(const char* aLine, char (&aNameOut)[MAX_OPTION_NAME + 1], long& aValueOut);
	// The filter of a name, -1 for an unknown one.
	static s32 FindFilter(const char* aName);

	// Shown: open, or mini visible while mini is set.
	bool IsShown() const { return myMiniFlag ? myMiniVisibleFlag : myOpenFlag; }
	bool IsOpen() const { return myOpenFlag; }
	void SetMini(bool aMiniFlag, bool aVisibleFlag) { myMiniFlag = aMiniFlag; myMiniVisibleFlag = aVisibleFlag; }
	bool IsMini() const { return myMiniFlag; }

	// A left click released on the map at aTime (seconds) and a screen point
	// (fractions): true when it completes a double click (then the camera
	// jumps there and the map closes). Nothing while the drop-zone choice is
	// on or a request icon is hovered.
	bool HandleClick(f32 aTime, f32 anX, f32 aY, bool aRequestHoverFlag);

	// The typewriter: the first letters of aText revealed since it was first
	// asked for (letter delay per letter).
	std::u16string TypeText(const std::u16string& aText);
	void BeginTypingFrame() { myUntypedFrameFlag = true; }
	void EndTypingFrame();
	void SetLetterDelay(f32 aDelay) { myLetterDelay = aDelay; }

	// The drop-zone choice.
	bool IsChoosingDropZone() const { return myChoosingDropZoneFlag; }
	void ChooseDropZone(bool aDeployFlag);
	void LeaveDropZoneChoice(bool aDeployedFlag, bool aCancelledFlag);

	// The icon groups of the frame (emptied while the map is not shown).
	void ClearIconGroups();
	void AddIconGroup(s32 aList, const PLP_MegaMapIconGroup& aGroup);
	const std::vector<PLP_MegaMapIconGroup>& GetIconGroups(s32 aList) const;
	// The first unit of a list's group whose rectangle holds the screen
	// point (edges included), or -1.
	s32 FindIconUnit(s32 aList, f32 anX, f32 aY) const;

	// The request blink clock: stopped without requests; started at the first
	// frame with one; a one-second cycle from then.
	BlinkStep StepBlink(bool aRequestsFlag);
	bool IsBlinkRunning() const { return myBlinkRunningFlag; }
	// The overlay's mark of a hovered request (it blocks the double click).
	void SetRequestHovered(bool aFlag) { myRequestHoverFlag = aFlag; }
	bool IsRequestHovered() const { return myRequestHoverFlag; }
	// Game time (the links' clock).
	f32 Now() const { return PrivNow(); }

	// Settings read by Init.
	f32 GetUnitIconScale() const { return myUnitIconScale; }
	f32 GetDropZoneIconScale() const { return myDropZoneIconScale; }
	f32 GetArrowIconScale() const { return myArrowIconScale; }
	const std::string& GetArrowImage() const { return myArrowImage; }
	const std::string& GetArrowHeadImage() const { return myArrowHeadImage; }
	u32 GetDropZoneTextColor() const { return myDropZoneTextColor; }
	u32 GetRequestTextColor() const { return myRequestTextColor; }
	f32 GetCameraOffset() const { return myCameraOffset; }
	const std::u16string& GetDropZoneText() const { return myDropZoneText; }
	const std::u16string& GetDropTimeText() const { return myDropTimeText; }
	// The icon of a unit category ("myUnitCategoryIcons"; empty: none).
	const std::string& GetCategoryIcon(s32 aCategory) const;

	const Links& GetLinks() const { return myLinks; }

private:
	friend void PLP_ToggleMegaMap(PLP_MegaMapState* aState, bool anOpenFlag, f32 aBlendTime, bool aForceFlag);

	f32 PrivNow() const { return myLinks.myNow ? myLinks.myNow() : 0.0f; }

	const Ice* myDirectoryData = nullptr;
	const Ice* myTextData = nullptr;
	Links myLinks;

	bool myOpenFlag = false;
	bool myMiniFlag = false;
	bool myMiniVisibleFlag = true;
	f32 myLastClickTime = 0.0f;
	f32 myLastClickPosition[2] = {0.0f, 0.0f};
	f32 myUnitIconScale = 0.7f;
	f32 myDropZoneIconScale = 0.5f;
	f32 myArrowIconScale = 0.5f;
	std::string myArrowImage;
	std::string myArrowHeadImage;
	u32 myDropZoneTextColor = 0xFFA0A0A0u;
	u32 myRequestTextColor = 0xFFFFA0A0u;
	s32 myFilters[NUM_FILTERS] = {};
	// The filters as last loaded or saved.
	mutable s32 myStoredFilters[NUM_FILTERS] = {};
	s32 myTypedLength = 0;
	std::u16string myTypedText;
	f32 myLetterDelay = 0.02f;
	f32 myTypingTime = 0.0f;
	f32 myTypingRemainder = 0.0f;
	bool myUntypedFrameFlag = false;
	bool myChoosingDropZoneFlag = false;
	bool myOpenBeforeChoiceFlag = false;
	bool myDeployOnLeaveFlag = false;
	f32 myCameraOffset = 0.0f;
	std::u16string myDropZoneText;
	std::u16string myDropTimeText;
	std::string myCategoryIcons[NUM_UNIT_CATEGORIES];
	std::array<std::vector<PLP_MegaMapIconGroup>, NUM_ICON_LISTS> myIconGroups;
	f32 myBlinkStart = 0.0f;
	bool myBlinkRunningFlag = false;
	bool myBlinkOnFlag = false;
	bool myRequestHoverFlag = false;
};

// Opens or closes the map (nothing while "Summary" is active, when already
// so, or during the drop-zone choice; unless forced, nothing while the
// camera is in a transition). Sends player action 6 on opening, 7 on
// closing.
void PLP_ToggleMegaMap(PLP_MegaMapState* aState, bool anOpenFlag, f32 aBlendTime, bool aForceFlag);
// Enters the drop-zone choice (player action 43, or 44 after a deployment).
void PLP_MegaMapChooseDropZone(PLP_MegaMapState* aState, bool aDeployFlag);

// The grid cell of a map position: column and row 0..n-1 (clamped at both
// ends, as squads and requests lie from -270 to 1806).
struct PLP_MegaMapGridCell
{
	s32 myColumn = 0;
	s32 myRow = 0;
};
PLP_MegaMapGridCell PLP_MegaMapGridCellOf(s32 aGridSize, f32 anX, f32 aZ);
// The grid reference text of a map position: the row's letter (n - row)
// and the column's number (n - column), "%c%u"; with a command point near
// it (aPointName not empty) "%c%u - %s".
std::string PLP_MegaMapGridReference(const PLP_MegaMapState& aState, f32 anX, f32 aZ, const char* aPointName);
// The colour 0xAARRGGBB of the members "myA", "myR", "myG", "myB" of a
// data node (each one byte; missing members count 0).
u32 PLP_ReadIceColor(const Ice* aNode);
