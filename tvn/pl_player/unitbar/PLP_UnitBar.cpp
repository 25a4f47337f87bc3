/*
 * Rebuilds the player's unit icons from the unit table at each drawn frame and keeps no icon from
 * one frame to the next. Draw collects the slots, sorts them by type, lays them out from the
 * bottom row upwards, finds the one under the cursor and only then draws, since the hover decides
 * which icons are lifted. Positions and sizes are fractions of the screen; only the rectangle
 * written into a hovered unit is in pixels. The grid set by SetArea limits how many units are
 * collected, and the highlighted stored selection lasts for one Draw.
 */
#include "PLP_UnitBar.h"

#include "Ice.h"
#include "PLCO_UnitType.h"
#include "PLCO_UnitTypeEnums.h"
#include "PLP_PredefinedSquad.h"
#include "PLP_Unit.h"
#include "PLP_TextFormat.h"
#include "PLP_UnitContainer.h"
#include "QG_Device.h"

#include <algorithm>

std::unique_ptr<PLP_UnitBar> PLP_UnitBar::Create(const Links& someLinks, const Ice* aData)
{
	if (!aData)
	{
		QC_ERROR("The unit bar needs its data (myPlayState.myUnitBarIcons)");
		return nullptr;
	}
	auto bar = std::make_unique<PLP_UnitBar>(someLinks);
	bar->PrivLoad(aData);
	return bar;
}

PLP_UnitBar::PLP_UnitBar(const Links& someLinks)
	: myLinks(someLinks)
{
	// Start position until SetArea is called, from virtual pixels: 234 of 1024 is about 0.229.
	myLeft = 234.0f / myLinks.myVirtualSize[0];
	myBottom = 715.0f / myLinks.myVirtualSize[1];
}

void PLP_UnitBar::PrivLoad(const Ice* aData)
{
	myLayers.Load(aData, myLinks.myDrawer, myLinks.myVirtualSize[0], myLinks.myVirtualSize[1]);
	const f32 width = myLinks.myVirtualSize[0];
	const f32 height = myLinks.myVirtualSize[1];
	// The data gives sizes in virtual pixels; dividing by the virtual size makes them fractions,
	// widths by the width and heights by the height.
	myColumnSpace = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myColumnSpace", aData) / width;
	myRowSpace = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myRowSpace", aData) / height;
	myFocusSpace = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myFocusSpace", aData) / height;
	myLayers.myIconSize[0] = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myIconSize.x", aData) / width;
	// The icon's height is the z member of the data's vector, not y.
	myLayers.myIconSize[1] = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myIconSize.z", aData) / height;
	myNumColumns = 10;
	myNumRows = 2;
	// Indexed by TextLine, so the names must keep the order of that enum.
	static const char* const names[NUM_TEXTS] = { "myUnitBar.myRightClickDesc", "myUnitBar.myTransporting",
		"myUnitBar.myTransported", "myUnitBar.myInBuilding", "myUnitBar.myInCover", "myUnitBar.myHoldingFire" };
	for (s32 i = 0; i < NUM_TEXTS; ++i)
		myTexts[i] = PLP_LocText(myLinks.myTexts, names[i]);
}

void PLP_UnitBar::PrivFillInformation(const PLP_UnitIconState& aState) const
{
	QG_ToolTipInfo* info = myLinks.myCursor ? myLinks.myCursor->GetToolTipInfo() : nullptr;
	if (!info || !aState.myType)
		return;
	// The first state that holds wins: a unit that transports and stands in cover shows only the
	// transporting line. NUM_TEXTS means no line. Holding fire is a line of its own and can appear
	// beside any of them.
	const TextLine state = aState.myTransportingFlag ? TEXT_TRANSPORTING
		: aState.myTransportedFlag                   ? TEXT_TRANSPORTED
		: aState.myInBuildingFlag                    ? TEXT_IN_BUILDING
		: aState.myInCoverFlag                       ? TEXT_IN_COVER
													 : NUM_TEXTS;
	const char16_t* name = aState.myType->GetUIName();
	const char16_t* description = aState.myType->GetToolTipText();
	const char* picture = aState.myType->GetToolTipBitmap();
	info->SetRich(name ? name : u"", description ? description : u"", "", myTexts[TEXT_RIGHT_CLICK].c_str(),
		state == NUM_TEXTS ? u"" : myTexts[state].c_str(), aState.myHoldFireFlag ? myTexts[TEXT_HOLDING_FIRE].c_str() : u"",
		picture ? picture : "");
}

void PLP_UnitBar::SetArea(f32 aLeft, f32 /*aTop*/, f32 aRight, f32 aBottom, f32 aScale)
{
	myScale = aScale > 0.0f ? aScale : 1.0f;
	myNumRows = 2;
	// At least one column: a bar narrower than one icon still shows one.
	const f32 step = (myLayers.myIconSize[0] + myColumnSpace) * myScale;
	// For example a width of 0.42 with a step of 0.04 gives 10.5, so 10 columns. A step of 0, when
	// the data has no sizes, gives one column.
	const f32 columns = step > 0.0f ? (aRight - aLeft) / step : 1.0f;
	// The cap of 512 is applied while the value is still a float, so the cast to u32 stays in
	// range.
	myNumColumns = columns >= 1.0f ? u32(std::min(columns, 512.0f)) : 1u;
	myLeft = aLeft;
	// Despite its name this is the top edge of the bottom row; PrivPlace counts the rows upwards
	// from it.
	myBottom = aBottom - myLayers.myIconSize[1] * myScale;
}

void PLP_UnitBar::PrivCollect()
{
	mySlots.clear();
	if (!myLinks.myUnits || !myLinks.myLocalPlayer)
		return;
	const u32 room = myNumColumns * myNumRows;
	// Units are taken by rising id until the grid is full, before the sort. With 10 columns and 2
	// rows the first 20 that qualify get an icon, whatever their type.
	for (u16 id = 0; id < PLP_UnitContainer::NUM_SLOTS && mySlots.size() < room; ++id)
	{
		const PLP_Unit* unit = myLinks.myUnits->GetUnit(id);
		if (!unit || unit->myOwner != myLinks.myLocalPlayer || !unit->myUnitType)
			continue;
		const PLP_PredefinedSquad* squad = unit->GetSquad();
		// An infantry unit gets a slot only as its squad's first living unit, which gives one icon
		// a squad. Infantry without a squad gets none.
		if (unit->myUnitType->GetKind() == KIND_INFANTRY && (!squad || squad->GetMemberCount() == 0 || squad->GetFirstAliveUnit() != unit))
			continue;
		Slot slot;
		slot.myState = PLP_UnitIconState::Read(*unit, myLinks.myLocalTeam);
		slot.myState.mySelectedFlag = (myLinks.myIsSquadSelected && myLinks.myIsSquadSelected(unit->mySquadId))
			|| (unit->myBuildingId != PLP_Unit::NO_BUILDING && myLinks.myIsInSelectedBuilding && myLinks.myIsInSelectedBuilding(*unit));
		mySlots.push_back(slot);
	}
	// Units of equal type keep their id order, so icons do not swap places from frame to frame. A
	// missing type sorts first, as -1.
	std::stable_sort(mySlots.begin(), mySlots.end(),
		[](const Slot& a, const Slot& b) { return (a.myState.myType ? a.myState.myType->GetIndex() : -1) < (b.myState.myType ? b.myState.myType->GetIndex() : -1); });
}

void PLP_UnitBar::PrivPlace()
{
	myHoveredSlot = -1;
	const f32 width = myLayers.myIconSize[0] * myScale;
	const f32 height = myLayers.myIconSize[1] * myScale;
	const f32 cursorX = myLinks.myCursor ? myLinks.myCursor->GetX() : -1.0f;
	const f32 cursorY = myLinks.myCursor ? myLinks.myCursor->GetY() : -1.0f;
	const bool heldFlag = myLinks.myIsPointerHeld && myLinks.myIsPointerHeld();
	for (size_t i = 0; i < mySlots.size(); ++i)
	{
		Slot& slot = mySlots[i];
		// With 10 columns slot 12 stands in column 2 of row 1, the row above the bottom one.
		const f32 column = f32(u32(i) % myNumColumns);
		const f32 row = f32(u32(i) / myNumColumns);
		slot.myRect[0] = myLeft + (myColumnSpace + width) * column;
		slot.myRect[2] = slot.myRect[0] + width;
		slot.myRect[1] = myBottom - (height + myRowSpace) * row;
		slot.myRect[3] = slot.myRect[1] + height;
		// The edges count as inside, and the first match is kept, so at most one icon is hovered
		// even where two touch.
		if (myHoveredSlot < 0 && !heldFlag && myLinks.myCursor && cursorX >= slot.myRect[0] && cursorX <= slot.myRect[2]
			&& cursorY >= slot.myRect[1] && cursorY <= slot.myRect[3])
			myHoveredSlot = s32(i);
	}
}

void PLP_UnitBar::Draw()
{
	if (myLinks.myIsShown && !myLinks.myIsShown())
	{
		// Nothing of the last visible frame survives hiding: the slots go, a highlight request is
		// dropped, and hovering the same unit later counts as a new hover.
		mySlots.clear();
		myHoveredSlot = -1;
		myLastHoveredUnit = -1;
		myHighlightedSelection = NO_HIGHLIGHTED_SELECTION;
		return;
	}
	// Read before the hovered rectangle is turned into pixels below, so that rectangle fits the
	// window's present size.
	if (myLinks.myReadScreenPixels)
		myLinks.myReadScreenPixels(myLinks.myScreenPixels);
	PrivCollect();
	PrivPlace();

	// The hovered icon: the unit it points at, the hover record, the
	// unit's rectangle for the in-world pick, the action once a hover.
	const PLP_Unit* pointed = nullptr;
	if (myHoveredSlot >= 0)
	{
		Slot& slot = mySlots[size_t(myHoveredSlot)];
		const PLP_UnitIconState& state = slot.myState;
		pointed = state.myRelatedUnit;
		// For a transported unit the rectangle goes to its related unit instead of itself. The
		// hover record below still gets the id of the icon's own unit.
		PLP_Unit* unit = const_cast<PLP_Unit*>(state.myTransportedFlag && state.myRelatedUnit ? state.myRelatedUnit : state.myUnit);
		if (myLinks.mySetHover)
			myLinks.mySetHover(state.myUnit->myId);
		unit->myScreenRect[0] = slot.myRect[0] * myLinks.myScreenPixels[0];
		unit->myScreenRect[1] = slot.myRect[1] * myLinks.myScreenPixels[1];
		unit->myScreenRect[2] = slot.myRect[2] * myLinks.myScreenPixels[0];
		unit->myScreenRect[3] = slot.myRect[3] * myLinks.myScreenPixels[1];
		// Compared by unit id and not by slot, so a re-sorted bar does not repeat the action,
		// while moving straight to another unit's icon does.
		if (s32(state.myUnit->myId) != myLastHoveredUnit && myLinks.myPlayerAction)
			myLinks.myPlayerAction(ACTION_UNIT_BAR_HOVER);
		myLastHoveredUnit = s32(state.myUnit->myId);
		PrivFillInformation(state);
		if (myLinks.myShowToolTip)
			myLinks.myShowToolTip(state);
	}
	else
		myLastHoveredUnit = -1;

	for (size_t i = 0; i < mySlots.size(); ++i)
	{
		PLP_UnitIconState& state = mySlots[i].myState;
		// Icons sharing the hovered icon's related unit light up with it. Without the test of
		// pointed, a hover with no related unit would light all icons that have none.
		bool highlightFlag = s32(i) == myHoveredSlot || (pointed && state.myRelatedUnit == pointed);
		if (!highlightFlag && myHighlightedSelection >= 0 && myHighlightedSelection < NUM_STORED_SELECTIONS && myLinks.myIsInStoredSelection)
			highlightFlag = myLinks.myIsInStoredSelection(myHighlightedSelection, state.myUnit->mySquadId);
		state.myHighlightedFlag = highlightFlag;
		if (highlightFlag)
			const_cast<PLP_Unit*>(state.myUnit)->myHighlightFlag = true;
		// The lift is for drawing only. The hover test uses the unlifted rectangle, so an icon
		// does not slip away from a pointer at its lower edge.
		const f32 y = mySlots[i].myRect[1] - (highlightFlag ? myFocusSpace : 0.0f);
		myLayers.Draw(state, mySlots[i].myRect[0], y, myScale);
	}
	// The request must be written again before each Draw to stay visible.
	myHighlightedSelection = NO_HIGHLIGHTED_SELECTION;
}
