// PLP_UnitBar: the grid of icons at the bottom of the combat screen, one for
// every unit the local player owns (one for each infantry squad, drawn over
// its first living unit), at most columns x rows. Each icon shows the unit's
// type, selection, health, reload, rank, the members' health dots and
// whether it transports, is transported, sits in a building or in cover or
// holds fire. Icons of one type stand together (a stable sort by type).
//
// Pointing at an icon highlights the unit, fills the cursor's tooltip and its
// information record (the type's name, information and picture, the
// right-click line, the unit's state and hold-fire lines), and
// stores the icon's rectangle in the unit: the in-world interface then picks
// the unit under the pointer there, so a click on an icon selects its squad.
// Hovering reports player action 33 once when it starts. The combat HUD
// places the bar (SetArea) and, while the pointer is over a squad button,
// names the stored selection whose icons are highlighted for that frame.
//
// Owned and drawn by the UI handler, after the unit world icons. Main
// thread only.
#pragma once

#include "PLP_UnitIcon.h"
#include "QC_Types.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class Ice;
class PLCO_PlayerInfo;
class PLP_Unit;
class PLP_UnitContainer;
class QG_Device;
class QG_GuiDrawer;

class PLP_UnitBar
{
public:
	enum : s32
	{
		NO_HIGHLIGHTED_SELECTION = -2,
		NUM_STORED_SELECTIONS = 10,
	};
	enum : u32
	{
		ACTION_UNIT_BAR_HOVER = 33,
	};

	// What the bar reads and tells; the UI handler fills it from the view.
	struct Links
	{
		QG_GuiDrawer* myDrawer = nullptr;
		QG_Device* myCursor = nullptr;
		const PLP_UnitContainer* myUnits = nullptr;
		const PLCO_PlayerInfo* myLocalPlayer = nullptr;
		s32 myLocalTeam = 0;
		// The virtual UI resolution and the screen in pixels (the unit's
		// rectangle is kept in pixels for the pick).
		f32 myVirtualSize[2] = { 1024.0f, 768.0f };
		f32 myScreenPixels[2] = { 1024.0f, 768.0f };
		// The screen's size in pixels now, read at every pass (the window
		// may change its size during the match); none: myScreenPixels.
		std::function<void(f32 (&aPixelsOut)[2])> myReadScreenPixels;
		// The bar is drawn (the client game mode's state is at most 1 and
		// "Combat" is active); none: always.
		std::function<bool()> myIsShown;
		// The squad is in the local selection / the unit sits in a selected
		// building.
		std::function<bool(s32 aSquadId)> myIsSquadSelected;
		std::function<bool(const PLP_Unit&)> myIsInSelectedBuilding;
		// The squad is in stored selection aGroup (0 to 9).
		std::function<bool(s32 aGroup, s32 aSquadId)> myIsInStoredSelection;
		// An online pop-up holds the pointer: no icon is hovered.
		std::function<bool()> myIsPointerHeld;
		// The player's hover record (a unit id), the game's player action,
		// the tooltip of the hovered unit (its type, state line texts).
		std::function<void(u16)> mySetHover;
		std::function<void(u32)> myPlayerAction;
		std::function<void(const PLP_UnitIconState&)> myShowToolTip;
		// The HUD's texts ("myPlayState.myPlayer"): its "myUnitBar" lines
		// go into the cursor's information record of the hovered icon.
		const Ice* myTexts = nullptr;
	};

	// One icon of the frame.
	struct Slot
	{
		PLP_UnitIconState myState;
		f32 myRect[4] = {}; // left, top, right, bottom
	};

	// Null when aData ("myPlayState.myUnitBarIcons") is missing.
	static std::unique_ptr<PLP_UnitBar> Create(const Links& someLinks, const Ice* aData);
	explicit PLP_UnitBar(const Links& someLinks);
	// The local player's team once it joins one (the links' copy is the
	// team at the making).
	void SetLocalTeam(s32 aTeam) { myLinks.myLocalTeam = aTeam; }

	// The rectangle of the bar ("myPlate_UnitBarArea") and the HUD scale
	// (values <= 0 are 1): two rows, at least one column.
	void SetArea(f32 aLeft, f32 aTop, f32 aRight, f32 aBottom, f32 aScale);
	// The frame's pass.
	void Draw();

	// Written by the combat HUD for one frame (0 to 9; reset by Draw).
	s32 myHighlightedSelection = NO_HIGHLIGHTED_SELECTION;

	// Read access for the tests and the combat HUD.
	u32 GetNumColumns() const { return myNumColumns; }
	u32 GetNumRows() const { return myNumRows; }
	const std::vector<Slot>& GetSlots() const { return mySlots; }
	s32 GetHoveredSlot() const { return myHoveredSlot; }
	PLP_UnitIconLayers& GetLayers() { return myLayers; }

private:
	void PrivLoad(const Ice* aData);
	void PrivCollect();
	void PrivPlace();
	// The cursor's information record of the hovered icon: the type's
	// name, information and tooltip picture, the right-click line, the
	// state line and the hold-fire line.
	void PrivFillInformation(const PLP_UnitIconState& aState) const;

	enum TextLine : s32
	{
		TEXT_RIGHT_CLICK,
		TEXT_TRANSPORTING,
		TEXT_TRANSPORTED,
		TEXT_IN_BUILDING,
		TEXT_IN_COVER,
		TEXT_HOLDING_FIRE,
		NUM_TEXTS,
	};
	std::u16string myTexts[NUM_TEXTS];

	Links myLinks;
	PLP_UnitIconLayers myLayers;
	f32 myColumnSpace = 0.0f;
	f32 myRowSpace = 0.0f;
	f32 myFocusSpace = 0.0f;
	u32 myNumColumns = 10;
	u32 myNumRows = 2;
	f32 myLeft = 0.0f;
	f32 myBottom = 0.0f;
	f32 myScale = 1.0f;
	std::vector<Slot> mySlots;
	s32 myHoveredSlot = -1;
	// The unit hovered last frame (the hover action goes once a hover).
	s32 myLastHoveredUnit = -1;
};
