// QG_CheckBox ("PLP_CheckBox"): a two-state box with an optional centred
// caption. A left click (press and release on the box) toggles it; while the
// button is held over it the box shows the other state. The click reaches
// the screen's handler as the press flag with the box's id.
#pragma once

#include "QG_Widget.h"

#include "QC_Str.h"

#include <vector>

struct QG_WidgetDefinition;

class QG_CheckBox : public QG_Widget
{
public:
	enum : s32
	{
		PRESS_AWAY = 0,
		PRESS_HELD = 1,
		PRESS_OVER = 2,
	};

	QG_CheckBox(s32 anId, QG_Gui* aGui) : QG_Widget(anId, aGui) {}

	// A box made in code at 0, 0 with the size in authoring units; null only
	// when it cannot be allocated.
	static QG_CheckBox* Create(s32 anId, const char16_t* aToolTip, const char* aToolTipRef, f32 aWidth,
		f32 aHeight, const char* aCheckedPrefab, const char* anUncheckedPrefab);

	bool Init(const QG_WidgetDefinition& aDefinition);
	// The factory's entry: Init.
	using QG_Widget::Setup;
	bool Setup(const QG_WidgetDefinition& aDefinition) { return Init(aDefinition); }
	bool IsChecked() const { return myCheckedFlag; }
	void SetChecked(bool aFlag) { myCheckedFlag = aFlag; }

	void OnMouseOver(QG_Event& anEvent) override;
	void OnMouseLeave(QG_Event& anEvent) override;
	void Draw() override;

	s32 myPressState = PRESS_AWAY;
	bool myCheckedFlag = false;
	s32 myCheckedPrefab = -1;
	s32 myUncheckedPrefab = -1;
	s32 myFont = -1;
	std::vector<QC_Str<char16_t>> myTexts;
	bool myPressColorsFlag = false;
};
