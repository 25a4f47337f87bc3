// PLP_DebugMenu: the developer panel of the player view ("dev" only): 57
// fixed lines drawn in columns from the top left of the screen, each a
// toggle of a developer view elsewhere (a heading when other lines hang
// under it; group lines switch whole sub-trees; one counter, "Toggle Mode",
// holds the map drawer mode; the radio options under "Pathfinding" set it).
// Lines are clicked with the mouse; six presets set fixed groups of toggles
// from the developer keys without showing the panel. The 57 values survive
// a restart in the profile's debug view flags.
//
// States of (active, shown): (false, any) the views ignore their lines
// (IsOn still answers; the views test IsActive first, but for the effects'
// line 0); (true, true) the panel draws and takes clicks; (true, false) the
// views are on with the panel hidden (after a preset).
//
// One per player view; main thread only.
#pragma once

#include "QC_Types.h"

class Ice;
class PLCO_Profile;

class PLP_DebugMenu
{
public:
	static constexpr s32 ourNumItems = 57;
	// The parent or link index of none.
	static constexpr s32 ourNone = ourNumItems;
	// The counter of the map drawer mode.
	static constexpr s32 ourMapViewModeItem = 31;

	enum Kind : s32
	{
		KIND_TOGGLE = 0,
		KIND_GROUP = 1,
		KIND_COUNTER = 2,
		KIND_RADIO = 3,
	};

	struct Item
	{
		s32 myKind = KIND_TOGGLE;
		// At most 31 characters and the terminating zero.
		char16_t myText[32] = {};
		s32 myParent = ourNone;
		s32 myLink = ourNone;
		// -1: the clicked line's own new value.
		s32 myLinkValue = 0;
		s32 myCount = 0;
		s32 myRadioGroup = -1;
	};

	// The layout both Update and Render walk: where each visible line's box
	// lies (normalised screen coordinates, x across, y down).
	struct Box
	{
		f32 myLeft = 0.0f;
		f32 myTop = 0.0f;
		f32 myRight = 0.0f;
		f32 myBottom = 0.0f;
	};
	// The measures of the panel's text: the line height and the width of a
	// text (both normalised).
	struct Measure
	{
		f32 myLineHeight = 0.0f;
		f32 (*myWidth)(const char16_t* aText, void* aContext) = nullptr;
		void* myContext = nullptr;
	};

	PLP_DebugMenu();

	// The lines, the font ("myObjectiveGuiInfo.myTargetIndicatorFont" of
	// the game settings, 0 when missing) and the values the profile saved
	// (null: none); the map drawer mode starts at 0 either way. True.
	bool Build(const Ice* aGameSettings, const PLCO_Profile* aProfile);

	// A frame's clicks while active and shown: each visible line whose box
	// holds the pointer reacts to a click of button 0; then the values go to
	// the profile (null: nowhere).
	void Update(const Measure& aMeasure, f32 aPointerX, f32 aPointerY, bool aClickFlag, PLCO_Profile* aProfile);
	// The panel while active and shown, through the GUI drawer (none: not
	// drawn): each line's shadow one pixel right and down, then its text. The
	// box widths are those of "12345678901234567890".
	void Render(const Measure& aMeasure, f32 aScreenWidth, f32 aScreenHeight) const;

	// The click action of a toggle, group or radio line; the new value.
	s32 ToggleItem(s32 anIndex);
	// The map drawer mode advances by one, back to 0 after the last.
	void CycleMapViewMode();
	// Presets 0 to 5 (game, buildings, units, sound, players, map view) of
	// the developer keys; the values go to the profile and the panel becomes
	// active and hidden.
	void ApplyPreset(s32 aPreset, PLCO_Profile* aProfile);

	// A counter, or a value of 1.
	bool IsOn(s32 anIndex) const;
	s32 GetValue(s32 anIndex) const { return IsIndex(anIndex) ? myValues[anIndex] : 0; }
	void SetValue(s32 anIndex, s32 aValue);
	s32 GetMapViewMode() const { return myValues[ourMapViewModeItem]; }
	bool IsActive() const { return myActiveFlag; }
	bool IsShown() const { return myShownFlag; }
	void SetActive(bool anActiveFlag) { myActiveFlag = anActiveFlag; }
	void SetShown(bool aShownFlag) { myShownFlag = aShownFlag; }
	s32 GetFont() const { return myFont; }
	const Item& GetItem(s32 anIndex) const { return myItems[IsIndex(anIndex) ? anIndex : 0]; }

	// The line helpers: visible (no closed heading above it but group
	// lines), depth (ancestors that are not group lines), children.
	bool IsItemVisible(s32 anIndex) const;
	s32 GetDepth(s32 anIndex) const;
	s32 CountChildren(s32 anIndex) const;
	// Every leaf below aKey (recursively) becomes 1 when on, else 0;
	// headings keep their open state.
	void SetSubtree(s32 aKey, bool anOnFlag);
	// The other radio options of the line's group become 0 (on) or 1.
	void SelectOption(s32 anIndex, bool anOnFlag);

	// The boxes of the visible lines in index order (the layout of Update
	// and Render); aBoxes holds ourNumItems, the invisible lines' boxes are
	// left empty. aClickWidthFlag: a line's box ends at its own text, else
	// at the widest line's.
	void Layout(const Measure& aMeasure, bool aClickWidthFlag, Box* aBoxes) const;

	// The line's text as drawn: "+" before a heading's label, "=%i" after a
	// counter's.
	void GetDrawnText(s32 anIndex, char16_t* aText, u32 aSize) const;
	// The line's colour (ARGB) as drawn.
	u32 GetColor(s32 anIndex) const;

private:
	static bool IsIndex(s32 anIndex) { return anIndex >= 0 && anIndex < ourNumItems; }
	void PrivSetItem(s32 anIndex, s32 aKind, const char* aText, s32 aParent, s32 aLink = ourNone, s32 aLinkValue = 0,
		s32 aCount = 0, s32 aRadioGroup = -1);
	// A click on the line: the counter steps, the others toggle.
	void PrivClick(s32 anIndex);
	void PrivSave(PLCO_Profile* aProfile) const;

	bool myActiveFlag = false;
	bool myShownFlag = true;
	s32 myFont = 0;
	s32 myValues[ourNumItems] = {};
	Item myItems[ourNumItems];
};
