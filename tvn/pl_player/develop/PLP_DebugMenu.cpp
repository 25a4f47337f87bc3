/*
 * Keeps a fixed table of 57 lines with one value each, and turns clicks and presets into changes
 * of those values. Build fills the table and restores saved values; the lines form trees through
 * parent indices, and visibility and indent are worked out from these on each call instead of
 * being stored. Update and Render both place the lines with Layout, so a click is tested against
 * the arrangement that is drawn. After clicks or a preset the whole value array goes to the
 * profile.
 */
#include "PLP_DebugMenu.h"

#include "Ice.h"
#include "PLCO_Profile.h"
#include "QG_GuiDrawer.h"

#include <cstdio>
#include <initializer_list>

namespace
{
	constexpr f32 locOriginX = 0.05f;
	constexpr f32 locOriginY = 0.05f;
	constexpr f32 locIndent = 0.03f;
	constexpr f32 locColumnWidth = 0.25f;
	// A line that starts below this height still goes into its column; only the line after it
	// opens a new one.
	constexpr f32 locColumnEnd = 0.75f;
	constexpr u32 locShadowColor = 0xA0202020u;
	// The widest line the panel is laid out for.
	constexpr const char16_t* locWidestText = u"12345678901234567890";
}

PLP_DebugMenu::PLP_DebugMenu() = default;

void PLP_DebugMenu::PrivSetItem(s32 anIndex, s32 aKind, const char* aText, s32 aParent, s32 aLink, s32 aLinkValue, s32 aCount,
	s32 aRadioGroup)
{
	// The index is used unchecked, so it must lie in 0 to 56.
	Item& item = myItems[anIndex];
	item.myKind = aKind;
	u32 i = 0;
	// Stopping at 31 leaves room for the terminator. The step through u8 keeps a byte above 127
	// from being sign-extended when it is widened.
	for (; aText[i] && i < 31; ++i)
		item.myText[i] = char16_t(u8(aText[i]));
	item.myText[i] = 0;
	item.myParent = aParent;
	item.myLink = aLink;
	item.myLinkValue = aLinkValue;
	item.myCount = aCount;
	item.myRadioGroup = aRadioGroup;
}

bool PLP_DebugMenu::Build(const Ice* aGameSettings, const PLCO_Profile* aProfile)
{
	const Ice* font = Ice::GetMember(aGameSettings, "myObjectiveGuiInfo.myTargetIndicatorFont", Ice::FAIL_LOG);
	myFont = font ? Ice::GetValueInt(font) : 0;
	const s32 none = ourNone;
	PrivSetItem(0, KIND_TOGGLE, "=Effects=", none);
	// Parents, links, presets and the saved values all refer to lines by number, so renumbering a
	// line here means changing them too. A parent may have a higher index than its child, as 32
	// has here, but each chain of parents must end at ourNone, since the walks up the chain stop
	// only there.
	PrivSetItem(1, KIND_TOGGLE, "=Game=", 32);
	PrivSetItem(2, KIND_TOGGLE, "Game stuff", 1);
	const char* const gameStuff[] = { "units", "projectiles", "clouds", "buildings", "props", "command points", "destructibles" };
	for (s32 i = 0; i < 7; ++i)
		PrivSetItem(3 + i, KIND_TOGGLE, gameStuff[i], 2);
	PrivSetItem(10, KIND_TOGGLE, "Players", 1);
	PrivSetItem(11, KIND_TOGGLE, "Relations", 1);
	PrivSetItem(12, KIND_TOGGLE, "=Triggers=", 1);
	PrivSetItem(13, KIND_TOGGLE, "=Toggle Los Cheat=", none);
	PrivSetItem(14, KIND_TOGGLE, "=Player=", 33);
	PrivSetItem(15, KIND_TOGGLE, "Stats", 14);
	PrivSetItem(16, KIND_TOGGLE, "Units", 14);
	PrivSetItem(17, KIND_TOGGLE, "Unit Damage", 16);
	PrivSetItem(18, KIND_TOGGLE, "Unit Visual Rep", 16);
	PrivSetItem(19, KIND_TOGGLE, "Unit Physic Rep", 16);
	PrivSetItem(20, KIND_TOGGLE, "Unit Crouching", 16);
	PrivSetItem(21, KIND_TOGGLE, "Buildings", 14);
	PrivSetItem(22, KIND_TOGGLE, "More Info", 21);
	PrivSetItem(23, KIND_TOGGLE, "World", 14);
	PrivSetItem(24, KIND_TOGGLE, "Civilians", 14);
	PrivSetItem(25, KIND_TOGGLE, "Fences", 14);
	PrivSetItem(26, KIND_TOGGLE, "Props", 14);
	PrivSetItem(27, KIND_TOGGLE, "Sound", 14);
	PrivSetItem(28, KIND_TOGGLE, "3D/2D Sound Usage", 27);
	PrivSetItem(29, KIND_TOGGLE, "Unit Stress", 27);
	PrivSetItem(30, KIND_TOGGLE, "=Map View=", none);
	PrivSetItem(31, KIND_COUNTER, "Toggle Mode", 30, none, 0, 9);
	PrivSetItem(32, KIND_GROUP, "=Toggle all in Game=", none);
	PrivSetItem(33, KIND_GROUP, "=Toggle all in Player=", none);
	PrivSetItem(34, KIND_TOGGLE, "=Art Team=", none);
	PrivSetItem(35, KIND_TOGGLE, "Pathfinding", 34);
	const char* const modes[] = { "None", "Infantry", "Vehicles", "Amphibians", "Forest" };
	const s32 modeValues[] = { 2, 3, 4, 5, 8 };
	for (s32 i = 0; i < 5; ++i)
		PrivSetItem(36 + i, KIND_RADIO, modes[i], 35, ourMapViewModeItem, modeValues[i], 0, 35);
	PrivSetItem(41, KIND_TOGGLE, "QRB Directory Path", 34);
	PrivSetItem(42, KIND_TOGGLE, "House", 41);
	PrivSetItem(43, KIND_TOGGLE, "Props", 41);
	PrivSetItem(44, KIND_TOGGLE, "Units", 34);
	PrivSetItem(45, KIND_TOGGLE, "Physical Rep", 44, 19, -1);
	PrivSetItem(46, KIND_TOGGLE, "Visual Rep", 44, 18, -1);
	PrivSetItem(47, KIND_TOGGLE, "House", 34);
	PrivSetItem(48, KIND_TOGGLE, "Slot Info", 47);
	PrivSetItem(49, KIND_TOGGLE, "Positions", 48);
	PrivSetItem(50, KIND_TOGGLE, "Doors", 48);
	PrivSetItem(51, KIND_TOGGLE, "Directions", 48);
	PrivSetItem(52, KIND_TOGGLE, "Bounding Box", 47);
	PrivSetItem(53, KIND_TOGGLE, "Phys boxes", 34);
	PrivSetItem(54, KIND_TOGGLE, "House phys box", 53);
	PrivSetItem(55, KIND_TOGGLE, "Props phys box", 53);
	PrivSetItem(56, KIND_TOGGLE, "Unit phys box", 53);
	if (aProfile && aProfile->GetDebugViewFlagsLoadedFlag())
	{
		const u32* saved = aProfile->GetDebugViewFlags();
		for (s32 i = 0; i < ourNumItems; ++i)
			myValues[i] = s32(saved[i]);
	}
	// Must come after the restore, which also fills the counter's slot with the saved mode.
	myValues[ourMapViewModeItem] = 0;
	return true;
}

void PLP_DebugMenu::SetValue(s32 anIndex, s32 aValue)
{
	if (IsIndex(anIndex))
		myValues[anIndex] = aValue;
}

bool PLP_DebugMenu::IsOn(s32 anIndex) const
{
	// A counter is on whatever its number. The other kinds need exactly 1, so a restored value
	// such as 2 reads as off.
	return IsIndex(anIndex) && (myItems[anIndex].myKind == KIND_COUNTER || myValues[anIndex] == 1);
}

bool PLP_DebugMenu::IsItemVisible(s32 anIndex) const
{
	if (!IsIndex(anIndex))
		return false;
	for (s32 parent = myItems[anIndex].myParent; IsIndex(parent); parent = myItems[parent].myParent)
	{
		if (myValues[parent] == 0 && myItems[parent].myKind != KIND_GROUP)
			return false;
	}
	return true;
}

s32 PLP_DebugMenu::GetDepth(s32 anIndex) const
{
	s32 depth = 0;
	for (s32 parent = IsIndex(anIndex) ? myItems[anIndex].myParent : ourNone; IsIndex(parent); parent = myItems[parent].myParent)
		depth += myItems[parent].myKind != KIND_GROUP ? 1 : 0;
	return depth;
}

s32 PLP_DebugMenu::CountChildren(s32 anIndex) const
{
	s32 count = 0;
	for (const Item& item : myItems)
		count += item.myParent == anIndex ? 1 : 0;
	return count;
}

void PLP_DebugMenu::SetSubtree(s32 aKey, bool anOnFlag)
{
	for (s32 i = 0; i < ourNumItems; ++i)
	{
		if (myItems[i].myParent != aKey)
			continue;
		if (CountChildren(i) == 0)
			myValues[i] = anOnFlag ? 1 : 0;
		SetSubtree(i, anOnFlag);
	}
}

void PLP_DebugMenu::SelectOption(s32 anIndex, bool anOnFlag)
{
	if (!IsIndex(anIndex) || myItems[anIndex].myKind != KIND_RADIO || myItems[anIndex].myRadioGroup < 0)
		return;
	for (s32 i = 0; i < ourNumItems; ++i)
	{
		if (i != anIndex && myItems[i].myKind == KIND_RADIO && myItems[i].myRadioGroup == myItems[anIndex].myRadioGroup)
			myValues[i] = anOnFlag ? 0 : 1;
	}
}

s32 PLP_DebugMenu::ToggleItem(s32 anIndex)
{
	if (!IsIndex(anIndex))
		return 0;
	const Item& item = myItems[anIndex];
	// A radio line always ends at 1, so clicking the chosen option again cannot clear it. For
	// other kinds anything but 1 becomes 1.
	const s32 value = item.myKind == KIND_RADIO ? 1 : myValues[anIndex] == 1 ? 0 : 1;
	myValues[anIndex] = value;
	// The linked value is stored directly; the linked line's own click action does not run.
	if (IsIndex(item.myLink))
		myValues[item.myLink] = item.myLinkValue == -1 ? value : item.myLinkValue;
	if (item.myKind == KIND_GROUP)
		SetSubtree(anIndex, value == 1);
	else if (item.myKind == KIND_RADIO)
		SelectOption(anIndex, value == 1);
	return value;
}

void PLP_DebugMenu::CycleMapViewMode()
{
	s32& mode = myValues[ourMapViewModeItem];
	// With a count of 9 the mode runs 0 to 8, and 8 wraps to 0.
	mode = mode + 1 >= myItems[ourMapViewModeItem].myCount ? 0 : mode + 1;
	SetSubtree(ourMapViewModeItem, true);
}

void PLP_DebugMenu::PrivClick(s32 anIndex)
{
	if (myItems[anIndex].myKind != KIND_COUNTER)
	{
		(void)ToggleItem(anIndex);
		return;
	}
	// ToggleItem would force the number to 0 or 1, so counters step here instead.
	s32& value = myValues[anIndex];
	value = value + 1 >= myItems[anIndex].myCount ? 0 : value + 1;
	SetSubtree(anIndex, true);
}

void PLP_DebugMenu::PrivSave(PLCO_Profile* aProfile) const
{
	if (!aProfile)
		return;
	u32 values[ourNumItems];
	// The cast to u32 is undone by the s32 cast in Build, so negative values survive the round
	// trip.
	for (s32 i = 0; i < ourNumItems; ++i)
		values[i] = u32(myValues[i]);
	aProfile->SetDebugViewFlags(values);
}

void PLP_DebugMenu::ApplyPreset(s32 aPreset, PLCO_Profile* aProfile)
{
	// Writes values straight into the array, without links or group handling; the indices must be
	// valid.
	const auto copy = [this](s32 aValue, std::initializer_list<s32> someItems) {
		for (const s32 item : someItems)
			myValues[item] = aValue;
	};
	switch (aPreset)
	{
	case 0:
		copy(1, { 1, 2 });
		// The first line is toggled and the rest take its new value, so the set ends up uniform
		// even if it was mixed before. Running the preset a second time switches the set off
		// again, while the headings 1 and 2 stay open.
		copy(ToggleItem(3), { 4, 5 });
		break;
	case 1:
		copy(1, { 1, 2 });
		copy(ToggleItem(6), { 7, 8, 9 });
		break;
	case 2:
		copy(1, { 14, 16 });
		copy(ToggleItem(17), { 18, 19, 20, 24, 25, 15, 23, 21 });
		break;
	case 3:
		copy(1, { 14 });
		copy(ToggleItem(27), { 28, 29 });
		break;
	case 4:
	{
		copy(1, { 1 });
		const s32 value = ToggleItem(10);
		copy(1, { 14 });
		copy(value, { 11, 12, 22, 21 });
		break;
	}
	case 5:
		copy(1, { 30 });
		CycleMapViewMode();
		break;
	default:
		break;
	}
	// An unknown preset number changes no value but still saves and still activates the hidden
	// panel.
	PrivSave(aProfile);
	myActiveFlag = true;
	myShownFlag = false;
}

void PLP_DebugMenu::Layout(const Measure& aMeasure, bool aClickWidthFlag, Box* aBoxes) const
{
	const f32 height = aMeasure.myLineHeight;
	f32 column = locOriginX;
	f32 top = locOriginY;
	const f32 widest = aMeasure.myWidth ? aMeasure.myWidth(locWidestText, aMeasure.myContext) : 0.0f;
	for (s32 i = 0; i < ourNumItems; ++i)
	{
		aBoxes[i] = Box();
		if (!IsItemVisible(i))
			continue;
		const f32 indent = locIndent * f32(GetDepth(i));
		const f32 width = aClickWidthFlag ? (aMeasure.myWidth ? aMeasure.myWidth(myItems[i].myText, aMeasure.myContext) : 0.0f) : widest;
		aBoxes[i] = { column + indent, top, column + width + indent, top + height };
		// Tested after the line is placed. With a line height of 0.03 the tops run 0.05, 0.08 and
		// so on to 0.77, which is 25 lines; the next one starts at 0.30 across and 0.05 down.
		// Hidden lines take no space.
		if (top > locColumnEnd)
		{
			column += locColumnWidth;
			top = locOriginY;
		}
		else
			top += height;
	}
}

void PLP_DebugMenu::Update(const Measure& aMeasure, f32 aPointerX, f32 aPointerY, bool aClickFlag, PLCO_Profile* aProfile)
{
	if (!myActiveFlag || !myShownFlag)
		return;
	Box boxes[ourNumItems];
	Layout(aMeasure, true, boxes);
	for (s32 i = 0; i < ourNumItems && aClickFlag; ++i)
	{
		const Box& box = boxes[i];
		// Visibility is tested again because an earlier click in this loop may have closed a
		// heading. Lines that a click has just opened still have the empty box from before it, so
		// one click cannot fall through to them.
		if (!IsItemVisible(i) || aPointerX < box.myLeft || aPointerX >= box.myRight || aPointerY < box.myTop || aPointerY >= box.myBottom)
			continue;
		PrivClick(i);
	}
	PrivSave(aProfile);
}

void PLP_DebugMenu::GetDrawnText(s32 anIndex, char16_t* aText, u32 aSize) const
{
	if (!aSize)
		return;
	// The longest number, "=-2147483648", takes 12 characters and the terminator, so it fits in
	// 16.
	char suffix[16] = "";
	if (myItems[anIndex].myKind == KIND_COUNTER)
		std::snprintf(suffix, sizeof(suffix), "=%i", myValues[anIndex]);
	u32 at = 0;
	// Each append keeps one place free for the terminator, so a short buffer cuts the text but
	// still ends it. In full it needs at most 1 + 31 + 12 characters and the zero, 45 in all,
	// within the 48 that Render passes.
	if (CountChildren(anIndex) > 0 && at + 1 < aSize)
		aText[at++] = u'+';
	for (const char16_t* c = myItems[anIndex].myText; *c && at + 1 < aSize; ++c)
		aText[at++] = *c;
	for (const char* c = suffix; *c && at + 1 < aSize; ++c)
		aText[at++] = char16_t(*c);
	aText[at] = 0;
}

u32 PLP_DebugMenu::GetColor(s32 anIndex) const
{
	// For a heading, on means open, so its bright colour also shows that its children are listed.
	const bool headingFlag = CountChildren(anIndex) > 0;
	if (IsOn(anIndex))
		return headingFlag ? 0xFFFFFF40u : 0xFFFFFFFFu;
	return headingFlag ? 0xFFA0A040u : 0xFFA0A0A0u;
}

void PLP_DebugMenu::Render(const Measure& aMeasure, f32 aScreenWidth, f32 aScreenHeight) const
{
	QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance();
	// The size test also protects the divisions below, which turn one pixel into a fraction of the
	// screen.
	if (!myActiveFlag || !myShownFlag || !drawer || aScreenWidth <= 0.0f || aScreenHeight <= 0.0f)
		return;
	Box boxes[ourNumItems];
	Layout(aMeasure, false, boxes);
	for (s32 i = 0; i < ourNumItems; ++i)
	{
		if (!IsItemVisible(i))
			continue;
		char16_t text[48];
		GetDrawnText(i, text, 48);
		const Box& box = boxes[i];
		const f32 shadow[4] = { box.myLeft + 1.0f / aScreenWidth, box.myTop + 1.0f / aScreenHeight, box.myRight + 1.0f / aScreenWidth,
			box.myBottom + 1.0f / aScreenHeight };
		const f32 rect[4] = { box.myLeft, box.myTop, box.myRight, box.myBottom };
		// The shadow goes first so that the text is drawn over it.
		drawer->PrintText(myFont, shadow, text, shadow, locShadowColor, -1.0f, false, false);
		drawer->PrintText(myFont, rect, text, rect, GetColor(i), -1.0f, false, false);
	}
}
