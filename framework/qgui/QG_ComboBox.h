// QG_ComboBox ("PLP_ComboBox"): a drop-down list. A field shows the chosen
// entry (a button in the plain style, a text input in the "InputList" style)
// and a text list below it opens on a click and closes when an entry is
// chosen or the user clicks elsewhere. The open list is drawn above every GUI
// through the manager's deferred draws, and it counts as part of the box for
// the pointer.
#pragma once

#include "QG_Widget.h"

#include <cstdint>

class QG_Button;
class QG_TextInput;
class QG_TextList;
struct QG_WidgetDefinition;

class QG_ComboBox : public QG_Widget
{
public:
	enum : s32
	{
		STYLE_PLAIN = 0,
		STYLE_INPUT_LIST = 1,
	};

	QG_ComboBox(s32 anId, QG_Gui* aGui);
	~QG_ComboBox() override;

	// False when a part cannot be made.
	bool Init(const QG_WidgetDefinition& aDefinition);
	using QG_Widget::Setup;
	bool Setup(const QG_WidgetDefinition& aDefinition) { return Init(aDefinition); }
	// The box's rectangle again, and its parts' with it: the field over the
	// box, the list below it (a reload at another aspect moves them all).
	bool Reload(const QG_WidgetDefinition& aDefinition) override;

	bool SetSelectedIndex(s32 anIndex);
	s32 GetSelectedIndex() const { return mySelectedIndex; }
	s32 GetItemCount() const;
	intptr_t GetItemData(s32 anIndex) const;
	// 0 when nothing valid is chosen.
	intptr_t GetSelectedItemData() const;
	void DisableItem(s32 anIndex);
	const char16_t* GetText() const;
	void SetText(const char16_t* aText);
	bool IsListOpen() const;
	void AddItem(const char16_t* aText, intptr_t aData);
	void ClearText();
	// Opens a closed list that has lines; closes an open one.
	void ToggleList();
	void CloseList();
	QG_TextList* GetList() const { return myList; }
	QG_Button* GetButton() const { return myButton; }
	QG_TextInput* GetTextInput() const { return myTextInput; }

	void DrawDeferred(const QG_DeferredDraw& aBlock) override;
	bool OnKey(s32 aKey) override;
	void SetState(s32 aState) override;
	s32 GetState() const override;
	f32 GetWidth() const override;
	f32 GetHeight() const override;
	void UpdateLayout() override;
	void OnMouseOver(QG_Event& anEvent) override;
	void OnMouseLeave(QG_Event& anEvent) override;
	// The open list, drawn over the widgets after the box.
	bool IsPointerOverOpenPart(QG_Device* aDevice) override;
	void Draw() override;

	QG_TextInput* myTextInput = nullptr; // owned
	QG_Button* myButton = nullptr; // owned
	QG_TextList* myList = nullptr; // owned
	s32 myStyle = STYLE_PLAIN;
	f32 myListHeight = 0.0f; // screen fraction
	s32 mySelectedIndex = -1;

private:
	f32 PrivNaturalListHeight() const;
	void PrivUpdateListHeight();
	// The field of the style: the button or the text input.
	QG_Widget* PrivField() const;
};
