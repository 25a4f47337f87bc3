// QG_ContextMenu: the right-click menu of a widget, a list of text entries
// that the screen handler fills (QG_Handler::SetupContextMenu) and that
// opens at the pointer: to its right and below it, or to its left at the
// right screen edge and above it at the bottom edge. The entry under the
// pointer is highlighted; a click on an enabled entry goes to the handler
// (HandleContextMenuSelection). The look (background and highlight prefabs,
// entry font) comes from the GUI file's "myContextMenu" node.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Str.h"
#include "QC_Types.h"

class QG_Device;
class QG_Widget;

class QG_ContextMenu
{
public:
	struct Entry
	{
		QC_Str<char16_t> myText;
		s32 myValue = 0;
		bool myEnabledFlag = true;
	};

	// Layout in screen fractions.
	static constexpr f32 POINTER_OFFSET_X = 2.0f / 1024.0f;
	static constexpr f32 POINTER_OFFSET_Y = 2.0f / 768.0f;
	static constexpr f32 MARGIN_X = 4.0f / 1024.0f;
	static constexpr f32 MARGIN_Y = 4.0f / 768.0f;
	static constexpr f32 TEXT_INDENT = 25.0f / 1024.0f;

	explicit QG_ContextMenu(QG_Widget* anOwner);

	// The entry's index.
	s32 AddItem(const char16_t* aText, s32 aValue, bool anEnabledFlag);
	// The hovered entry when it is enabled, else -1.
	s32 GetSelectedEntry() const;
	s32 GetEntryValue(s32 anIndex) const;
	void ClearEntryValue(s32 anIndex);
	// No entries, user values -1, user text empty, not open.
	void Close();
	// By name from the drawer; a name not found gives 0.
	void SetPrefab(const char* aName);
	void SetFont(const char* aName);
	void SetSelPrefab(const char* aName);
	// The rectangle at the pointer; sets the open flag.
	void Layout(QG_Device* aDevice);
	// Lays out when needed, then the entry under the pointer (-1 none).
	void UpdateHover(QG_Device* aDevice);
	// Inside the last layout's rectangle, edges included.
	bool IsPointInside(QG_Device* aDevice) const;
	bool HasEntries() const { return myEntries.Count() > 0; }
	bool IsShown() const { return HasEntries() && myOpenFlag; }
	void Draw();

	s32 myOwnerId;
	s32 myUserValueA = -1;
	s32 myUserValueB = -1;
	QC_Str<char16_t> myUserText;
	QC_GrowingArray<Entry> myEntries;
	s32 myPrefab = -1;
	s32 myFont = -1;
	s32 mySelPrefab = -1;
	QG_Widget* myOwner;
	f32 myLeft = 0.0f;
	f32 myTop = 0.0f;
	f32 myRight = 0.0f;
	f32 myBottom = 0.0f;
	s32 myHoveredEntry = -1;
	bool myOpenFlag = false;

private:
	f32 PrivLineHeight() const;
};
