// The online screens' tests drive the GUIs of a manager by name: activate
// one, ask whether it is active, find a widget, press a button as the GUI's
// input pass reports a press to the handler (or send another event of a
// widget); TVNVORN_Narrow reads a text, TVNVORN_Rows a list's rows.
#pragma once

#include "QC_Hash.h"
#include "QC_Str.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_Handler.h"
#include "QG_Manager.h"
#include "QG_TextList.h"
#include "QG_Widget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

struct TVNVORN_GuiDriver
{
	bool Activate(const char* aName)
	{
		return myManager.ActivateGui(s32(QC_HashString(aName)), QG_Event::NoGuiId()) && IsActive(aName);
	}
	bool IsActive(const char* aName) { return myManager.FindActiveGui(s32(QC_HashString(aName))); }
	QG_Widget* Widget(const char* aGui, const char* aName)
	{
		QG_Gui* gui = myManager.GetGuiById(s32(QC_HashString(aGui)));
		return gui ? gui->GetBaseWidget(aName, true) : nullptr;
	}
	void Press(QG_Handler& aHandler, const char* aGui, const char* aName)
	{
		Send(aHandler, aGui, aName, QG_Event::FLAG_PRESS_TAKEN);
	}
	// An event of aName with aFlags (the pointer resting over it:
	// FLAG_POINTER_OVER; a button going down: FLAG_BUTTON_DOWN).
	void Send(QG_Handler& aHandler, const char* aGui, const char* aName, u32 aFlags)
	{
		QG_Widget* widget = Widget(aGui, aName);
		ASSERT_NE(widget, nullptr) << aName;
		QG_Event event(&myManager, nullptr);
		event.SetGuiId(s32(QC_HashString(aGui)));
		event.myWidgetId = widget->GetId();
		event.myFlags = aFlags;
		EXPECT_TRUE(aHandler.HandleEvent(event));
	}

	QG_Manager& myManager;
};

// A widget's text as ASCII for comparisons ('?' for anything beyond).
inline std::string TVNVORN_Narrow(const std::u16string& aText)
{
	std::string text;
	for (char16_t c : aText)
		text += c < 128 ? char(c) : '?';
	return text;
}

// Each row's text of aList, narrowed; none for a null list.
inline std::vector<std::string> TVNVORN_Rows(const QG_TextList* aList)
{
	std::vector<std::string> rows;
	for (s32 row = 0; aList && row < aList->GetItemCount(); ++row)
	{
		QC_Str<char16_t> text;
		(void)aList->GetItemText(row, text);
		rows.push_back(TVNVORN_Narrow(text.GetText()));
	}
	return rows;
}
