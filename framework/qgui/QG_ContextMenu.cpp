/*
 * Keeps a list of entries and the rectangle they are shown in. UpdateHover lays the menu out at
 * the pointer when it has entries but is not open, then finds the entry under the pointer, which
 * GetSelectedEntry and Draw rely on. Layout, hover test and drawing share the same margins and
 * line height, so they must change together. Close empties the menu and clears the open flag, so a
 * refilled menu is laid out afresh.
 */
#include "QG_ContextMenu.h"

#include "QG_Device.h"
#include "QG_GuiDrawer.h"
#include "QG_Widget.h"

#include <algorithm>

QG_ContextMenu::QG_ContextMenu(QG_Widget* anOwner) : myOwnerId(anOwner ? anOwner->GetId() : 0), myOwner(anOwner)
{
	(void)myEntries.Init(5, 5);
}

s32 QG_ContextMenu::AddItem(const char16_t* aText, s32 aValue, bool anEnabledFlag)
{
	Entry entry;
	entry.myText = aText ? aText : u"";
	entry.myValue = aValue;
	entry.myEnabledFlag = anEnabledFlag;
	// After the append the last index is the new one: the third entry returns 2, a failed append
	// -1.
	return myEntries.Add(std::move(entry)) ? myEntries.Count() - 1 : -1;
}

s32 QG_ContextMenu::GetSelectedEntry() const
{
	if (myHoveredEntry < 0 || myHoveredEntry >= myEntries.Count())
		return -1;
	// A disabled entry can be hovered and highlighted but not selected.
	return myEntries[myHoveredEntry].myEnabledFlag ? myHoveredEntry : -1;
}

s32 QG_ContextMenu::GetEntryValue(s32 anIndex) const
{
	// A bad index gives 0, the same as an entry cleared by ClearEntryValue.
	return anIndex >= 0 && anIndex < myEntries.Count() ? myEntries[anIndex].myValue : 0;
}

void QG_ContextMenu::ClearEntryValue(s32 anIndex)
{
	if (anIndex >= 0 && anIndex < myEntries.Count())
		myEntries[anIndex].myValue = 0;
}

void QG_ContextMenu::Close()
{
	myUserValueA = -1;
	myUserValueB = -1;
	myUserText = u"";
	(void)myEntries.SetSize(0);
	myOpenFlag = false;
	myHoveredEntry = -1;
}

void QG_ContextMenu::SetPrefab(const char* aName)
{
	QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance();
	myPrefab = drawer ? drawer->GetPrefabIndex(aName) : 0;
}

void QG_ContextMenu::SetFont(const char* aName)
{
	QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance();
	myFont = drawer ? drawer->GetFontIndex(aName) : 0;
}

void QG_ContextMenu::SetSelPrefab(const char* aName)
{
	QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance();
	mySelPrefab = drawer ? drawer->GetPrefabIndex(aName) : 0;
}

f32 QG_ContextMenu::PrivLineHeight() const
{
	const QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance();
	return drawer ? drawer->GetFontLineHeight(myFont) : 0.0f;
}

void QG_ContextMenu::Layout(QG_Device* aDevice)
{
	if (!aDevice)
		return;
	f32 widest = 0.0f;
	if (const QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance())
		for (s32 i = 0; i < myEntries.Count(); ++i)
			widest = std::max(widest, drawer->GetTextWidth(myFont, myEntries[i].myText.GetText(), -1));
	const f32 width = widest + TEXT_INDENT;
	const f32 height = f32(myEntries.Count()) * PrivLineHeight();
	const f32 x = aDevice->GetX();
	const f32 y = aDevice->GetY();
	myLeft = x + POINTER_OFFSET_X;
	myTop = y + POINTER_OFFSET_Y;
	myRight = x + 2.0f * MARGIN_X + POINTER_OFFSET_X + width;
	myBottom = y + 2.0f * MARGIN_Y + POINTER_OFFSET_Y + height;
	// Each axis flips on its own. With the pointer at 0.9 and a width of 0.15 the right edge would
	// be about 1.06, so the menu spans about 0.740 to 0.898 instead.
	if (myRight > 1.0f)
	{
		myLeft = x - width - POINTER_OFFSET_X - 2.0f * MARGIN_X;
		myRight = x - POINTER_OFFSET_X;
	}
	if (myBottom > 1.0f)
	{
		myTop = y - height - POINTER_OFFSET_Y - 2.0f * MARGIN_Y;
		myBottom = y - POINTER_OFFSET_Y;
	}
	myOpenFlag = true;
}

bool QG_ContextMenu::IsPointInside(QG_Device* aDevice) const
{
	if (!HasEntries() || !aDevice)
		return false;
	const f32 x = aDevice->GetX();
	const f32 y = aDevice->GetY();
	return myLeft <= x && x <= myRight && myTop <= y && y <= myBottom;
}

void QG_ContextMenu::UpdateHover(QG_Device* aDevice)
{
	// An open menu is not laid out again, so it stays put while the pointer moves.
	if (HasEntries() && !myOpenFlag)
		Layout(aDevice);
	myHoveredEntry = -1;
	const f32 lineHeight = PrivLineHeight();
	// Without a line height (no font) no entry can be told apart.
	if (!IsPointInside(aDevice) || !(lineHeight > 0.0f))
		return;
	// The margins belong to the nearest entry. With three lines of 0.02, the top edge gives -0.26,
	// which truncates to 0, and the bottom edge 3.26, which is capped to index 2.
	const s32 line = s32((aDevice->GetY() - (myTop + MARGIN_Y)) / lineHeight);
	myHoveredEntry = std::min(line, myEntries.Count() - 1);
}

void QG_ContextMenu::Draw()
{
	QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance();
	if (!drawer || !IsShown())
		return;
	const f32 rect[4] = {myLeft, myTop, myRight, myBottom};
	drawer->DrawPrefab(rect, myPrefab, 0xFFFFFFFF);
	const f32 lineHeight = PrivLineHeight();
	// Queued after the background and before the texts, so that it lies between them.
	if (myHoveredEntry >= 0)
	{
		const f32 top = myTop + MARGIN_Y + f32(myHoveredEntry) * lineHeight;
		const f32 highlight[4] = {myLeft + MARGIN_X, top, myRight - MARGIN_X, top + lineHeight};
		drawer->DrawPrefab(highlight, mySelPrefab, 0xFFFFFFFF);
	}
	for (s32 i = 0; i < myEntries.Count(); ++i)
	{
		const f32 top = myTop + MARGIN_Y + f32(i) * lineHeight;
		const f32 textRect[4] = {myLeft + TEXT_INDENT, top, myRight, top + lineHeight};
		drawer->PrintText(myFont, textRect, myEntries[i].myText.GetText(), rect, 0,
			myEntries[i].myEnabledFlag ? -1.0f : 0.65f, true, false);
	}
}
