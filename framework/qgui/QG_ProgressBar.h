// QG_ProgressBar ("PLP_ProgressBar"): an integer value between a minimum and
// a maximum, drawn as a bar that fills from the left or as a pie chart made
// of one slice texture drawn once per unit, each copy turned a further step
// around the circle. Screens set the value and the range directly.
//
// The value is drawn clamped to the range, and an empty or inverted range
// (maximum not above the minimum) draws no fill and no slice.
#pragma once

#include "QG_Widget.h"

#include "QC_Str.h"

class QG_ProgressBar : public QG_Widget
{
public:
	QG_ProgressBar(s32 anId, QG_Gui* aGui);

	bool Init(const QG_WidgetDefinition& aDefinition);
	// The factory's entry: Init.
	using QG_Widget::Setup;
	bool Setup(const QG_WidgetDefinition& aDefinition) { return Init(aDefinition); }
	void Draw() override;

	bool myIsPieChartFlag = false;
	u32 myPieStartColor = 0xFF0000FF;
	u32 myPieEndColor = 0xFFFF0000;
	bool myPieGradientFlag = false;
	QC_Str<char> myPieSliceImage;
	s32 myValue = 0;
	s32 myMinValue = 0;
	s32 myMaxValue = 100;
	s32 myBarPrefab = -1;

private:
	void PrivDrawBar();
	void PrivDrawPie();
};
