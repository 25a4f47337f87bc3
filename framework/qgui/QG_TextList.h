// QG_TextList ("PLP_TextList"): the scrolling list of the GUI. Items are wide
// texts with a user-data word, a colour, an optional icon prefab and an
// enabled flag; long items wrap at the list's width (a per-item cache of the
// wrapped lines, checked by a hash of text, font and width). It has a
// selection and a hover line, a scroll bar of three buttons (up, down, a
// draggable knob) shown only when the lines do not fit, wheel, button, knob
// and page scrolling with auto-repeat, keyboard navigation and an editable
// mode in which the selected item is edited in place with the editable's
// keys. Its pointer and key input are in QG_TextListInput.cpp.
//
// A font without a line height (0) gives no visible lines, and a knob
// without travel scrolls nothing: neither divides by zero.
#pragma once

#include "QG_EditableText.h"

#include <cstdint>
#include <vector>

class QG_Button;

class QG_TextList : public QG_Editable
{
public:
	struct ItemStyle
	{
		s32 myIcon = -1; // skin prefab, -1 none
		u32 myColour = 0;
	};
	struct WrapEntry
	{
		std::vector<QC_Str<char16_t>> myLines;
		u32 myHash = 0;
	};

	QG_TextList(s32 anId, QG_Gui* aGui);
	~QG_TextList() override;

	// False when a scroll-bar part cannot be made.
	bool Init(const QG_WidgetDefinition& aDefinition);
	// The factory's entry: Init.
	using QG_Widget::Setup;
	bool Setup(const QG_WidgetDefinition& aDefinition) { return Init(aDefinition); }

	s32 AddItem(u32 aColour, intptr_t aUserData, const char16_t* aText);
	s32 AddItemSorted(intptr_t aUserData, const char16_t* aText);
	bool RemoveItem(s32 anIndex);
	bool RemoveSelectedItem() { return RemoveItem(mySelectedIndex); }
	bool SetItemText(s32 anIndex, const char16_t* aText);
	bool GetItemText(s32 anIndex, QC_Str<char16_t>& aTextOut) const;
	// 0 out of range.
	intptr_t GetItemData(s32 anIndex) const;
	s32 GetItemCount() const { return s32(myItems.size()); }
	void SetItemColour(s32 anIndex, u32 aColour);
	void SetItemIcon(s32 anIndex, s32 aPrefab);
	bool IsItemEnabled(s32 anIndex) const;
	void DisableItem(s32 anIndex);
	// Negative: no selection (true); out of range or disabled: false.
	bool SetSelectedIndex(s32 anIndex);
	s32 GetSelectedIndex() const { return mySelectedIndex; }
	bool GetSelectedText(QC_Str<char16_t>& aTextOut) const;
	void SetScrollPosition(s32 aLine);
	s32 GetScrollPosition() const { return myScrollPos; }
	void ScrollToBottom();
	bool IsScrolledToBottom();
	bool IsScrollable() const { return myScrollableFlag; }
	void ScrollUp();
	void ScrollDown();
	f32 GetContentHeight();
	bool HasIcons() const;
	// Lines that fit the list's height (0 without a line height).
	s32 GetVisibleLines();
	// The item's wrapped lines (at least one), from the cache when valid.
	const std::vector<QC_Str<char16_t>>& GetWrappedLines(s32 anItem, bool aWithScrollBarFlag);
	s32 CountLines();
	void RebuildLineCounts();
	void LayoutKnob();
	void UpdateKnobPosition();
	// The item under the pointer becomes the selection (or the hover item);
	// true when an item was hit.
	bool HitTest(QG_Device* aDevice, bool aSelectFlag);
	QG_Button* GetUpButton() const { return myUpButton; }
	QG_Button* GetDownButton() const { return myDownButton; }
	QG_Button* GetKnob() const { return myKnob; }

	bool Reload(const QG_WidgetDefinition& aDefinition) override;
	bool OnContextMenu(QG_Event& anEvent) override;
	void UpdateLayout() override;
	void OnMouseOver(QG_Event& anEvent) override;
	void OnFocusUpdate(QG_Event& anEvent) override;
	void OnMouseLeave(QG_Event& anEvent) override;
	void Draw() override;
	void AfterKey(s32 aKey) override;
	void OnEscapeKey() override;
	virtual void Clear();
	virtual f32 GetLineHeight();
	virtual void DrawLines(bool anIconsFlag);
	virtual s32 GetNumLines(s32 anItem, bool aWithScrollBarFlag);
	// Case-insensitive.
	virtual s32 CompareItems(const char16_t* aFirst, const char16_t* aSecond);
	// The scroll bar's track and parts; while the list is animated they are
	// drawn moved by the animation's offset (animated minus authored
	// position) with the animated alpha, and stay placed at the authored
	// rectangle.
	void DrawScrollBar();
	// One part the list owns drawn with the list's alpha, moved by (aDx, aDy)
	// while the list is animated.
	void DrawPartMoved(QG_Widget& aPart, f32 aDx, f32 aDy);
	// Walks the items shown from the scroll position down, as drawing and
	// hit tests lay them out: aVisit(item, its wrapped lines, the first of
	// them shown, how many are shown) for each, until the visible lines run
	// out, an item is cut at the bottom, or aVisit returns false.
	template <typename Visit> void WalkShownLines(Visit aVisit)
	{
		s32 room = GetVisibleLines();
		s32 skip = myScrollPos;
		for (s32 item = 0; item < GetItemCount() && room > 0; ++item)
		{
			const s32 lines = GetNumLines(item, true);
			if (skip >= lines)
			{
				skip -= lines;
				continue;
			}
			const s32 first = skip;
			skip = 0;
			const s32 drawn = lines - first < room ? lines - first : room;
			if (!aVisit(item, lines, first, drawn) || drawn < lines - first)
				return;
			room -= drawn;
		}
	}

	std::vector<QC_Str<char16_t>> myItems;
	std::vector<intptr_t> myItemData; // ids or pointers of the screens; not owned
	std::vector<ItemStyle> myItemStyles;
	std::vector<s32> myItemLineCounts;
	std::vector<WrapEntry> myWrapCache;
	std::vector<u8> myItemEnabled;
	QG_Button* myUpButton = nullptr; // owned
	QG_Button* myDownButton = nullptr; // owned
	QG_Button* myKnob = nullptr; // owned
	QG_Button* myHeldPart = nullptr;
	s32 myListFont = -1;
	s32 mySelectionPrefab = -1;
	s32 mySelectionHighlightPrefab = -1;
	s32 myHoverIndex = -1;
	s32 myScrollPos = 0;
	s32 myTotalLines = 0;
	s32 myScrollBarBackgroundPrefab = -1;
	s32 myMouseOverPrefab = -1;
	s32 mySelectedIndex = -1;
	s32 myReportedIndex = -1;
	f32 myScrollBarWidth = 0.0f; // 1024 x 768 units
	f32 myScrollStep = 0.0f;
	f32 myButtonRatio = 9.0f / 17.0f;
	f32 myKnobGrabOffset = 0.0f;
	f32 myReservedWidth = 0.0f; // right of the wrapped text (the option rows' controls)
	double myRepeatTime = -1.0;
	bool myScrollableFlag = false;
	bool myUpHeldFlag = false;
	bool myDownHeldFlag = false;
	bool myTrackHeldFlag = false;
	bool myNoLineBreakFlag = false;

	// Where the last context menu of any list was asked for.
	static f32 ourLastMenuX;
	static f32 ourLastMenuY;

protected:
	// The scroll-bar parts placed for the list's rectangle.
	void PrivPlaceScrollBar();
	f32 PrivTextWidth(bool aWithScrollBarFlag);
	// Wrapped line and column of the caret in the selected item.
	void PrivCaretLine(s32& aLineOut, s32& aColumnOut);
	s32 PrivCaretFromLine(s32 aLine, s32 aColumn);
	void PrivWriteBack();
	void PrivSelectByKey(s32 anIndex, bool aCaretAtEndFlag);
	// The press, hold and auto-repeat of one scroll-bar button.
	void PrivScrollButton(QG_Button* aButton, bool& aHeldFlag, bool anUpFlag, QG_Event& anEvent, double aNow);
	void PrivPage(QG_Device* aDevice);
	void PrivDrawItemLines(s32 anItem, s32 aFirstLine, s32 aCount, f32 anX, f32 aY, f32 aLineHeight);
};
