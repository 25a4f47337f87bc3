// QG_OptionList ("QG_OptionList"): a text list whose rows are settings: a
// label on the left and one control on its right (a check box, a combo box
// or a push button). The screens fill it in code; the looks of the row
// controls come from the option list's own definition. Rows are
// "myItemHeight" + "myItemSpacing" high whatever the font. A row's push
// button calls back into the screen through a ButtonCallback.
#pragma once

#include "QG_TextList.h"

#include <new>
#include <vector>

class QG_Button;
class QG_CheckBox;
class QG_ComboBox;

class QG_OptionList : public QG_TextList
{
public:
	class ButtonCallback
	{
	public:
		explicit ButtonCallback(bool anOwnedFlag) : myOwnedFlag(anOwnedFlag) {}
		virtual ~ButtonCallback() {}
		virtual void OnButton(QG_Button* aButton) = 0;
		bool myOwnedFlag;
	};

	// Binds a member function taking the button and a user pointer.
	template <typename T>
	class ButtonCBMethodImpl : public ButtonCallback
	{
	public:
		typedef void (T::*Method)(QG_Button*, void*);
		ButtonCBMethodImpl(T* anObject, Method aMethod, void* aUserPointer)
			: ButtonCallback(true), myObject(anObject), myMethod(aMethod), myUserPointer(aUserPointer) {}
		void OnButton(QG_Button* aButton) override { (myObject->*myMethod)(aButton, myUserPointer); }
		T* myObject;
		Method myMethod;
		void* myUserPointer;
	};

	struct Row
	{
		QG_CheckBox* myCheckBox = nullptr; // owned
		QG_ComboBox* myComboBox = nullptr; // owned
		QG_Button* myButton = nullptr; // owned
		ButtonCallback* myCallback = nullptr; // owned when its flag says so
		bool myHoveredFlag = false;
	};

	// The row controls stand this far (screen width) right of the labels'
	// left edge; the labels wrap in the room before them.
	static constexpr f32 CONTROL_OFFSET = 113.0f / 512.0f;

	QG_OptionList(s32 anId, QG_Gui* aGui) : QG_TextList(anId, aGui) { myReservedWidth = CONTROL_OFFSET; }
	~QG_OptionList() override;

	bool Init(const QG_WidgetDefinition& aDefinition);
	using QG_Widget::Setup;
	bool Setup(const QG_WidgetDefinition& aDefinition) { return Init(aDefinition); }

	void AddCheckBox(const char16_t* aText, bool aCheckedFlag);
	void AddComboBox(const char16_t* aText, const std::vector<const char16_t*>& anEntries, s32 aSelected);
	QG_Button* AddButton(const char16_t* aText, const char16_t* aButtonText, ButtonCallback* aCallback);
	template <typename T>
	QG_Button* AddButton(const char16_t* aText, const char16_t* aButtonText, T* anObject, void* aUserPointer,
		typename ButtonCBMethodImpl<T>::Method aMethod)
	{
		return AddButton(aText, aButtonText, new (std::nothrow) ButtonCBMethodImpl<T>(anObject, aMethod, aUserPointer));
	}
	const Row* GetRow(s32 anIndex) const
	{
		return anIndex >= 0 && size_t(anIndex) < myRows.size() ? &myRows[size_t(anIndex)] : nullptr;
	}

	bool Reload(const QG_WidgetDefinition& aDefinition) override;
	bool IsInside(QG_Device* aDevice) override;
	void OnMouseOver(QG_Event& anEvent) override;
	void OnMouseLeave(QG_Event& anEvent) override;
	void Draw() override;
	void Clear() override;
	f32 GetLineHeight() override;
	void DrawLines(bool anIconsFlag) override;

	std::vector<Row> myRows;
	bool myHoverSeenFlag = false;
	f32 myItemWidth = 0.0f;
	f32 myItemHeight = 0.0f;
	f32 myItemSpacing = 0.0f;
	f32 myCheckBoxWidth = 0.0f;
	f32 myCheckBoxHeight = 0.0f;
	f32 myComboScrollBarWidth = 0.0f;
	// The definition the row controls are made from (their looks).
	QG_WidgetDefinition* myLooks = nullptr; // owned

private:
	// Appends the label and the row record; the new row's index.
	s32 PrivAddRow(const char16_t* aText);
	void PrivLeaveControls(QG_Event& anEvent, const QG_Widget* aKeep);
};
