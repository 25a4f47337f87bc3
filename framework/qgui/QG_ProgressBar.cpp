/*
 * Draws an integer value within a range, as a bar filled from the left or as a pie of repeated
 * slice textures. Init copies the looks out of the definition, and Draw picks bar or pie by the
 * stored flag. Value and range are read again at each draw, so a change to them needs no further
 * call.
 */
#include "QG_ProgressBar.h"

#include "QG_GuiDrawer.h"
#include "QG_WidgetDefinition.h"

#include <algorithm>

namespace
{
	// One channel (shift 24, 16, 8 or 0) of the slice colour between the
	// start and end colours at t.
	u32 locGradientChannel(u32 aStart, u32 anEnd, u32 aShift, f32 aT)
	{
		const f32 start = f32((aStart >> aShift) & 0xFF);
		const f32 end = f32((anEnd >> aShift) & 0xFF);
		return (u32(s32(start * (1.0f - aT) + end * aT)) & 0xFF) << aShift;
	}

	// Truncates the two weighted parts separately, where locGradientChannel adds first and
	// truncates once. With both channels at 255 and t at 0.5 this gives 127 + 127 = 254, the other
	// 255.
	u32 locSharedChannel(u32 aStart, u32 anEnd, u32 aShift, f32 aT)
	{
		const f32 start = f32((aStart >> aShift) & 0xFF);
		const f32 end = f32((anEnd >> aShift) & 0xFF);
		return ((u32(s32(start * (1.0f - aT))) + u32(s32(end * aT))) & 0xFF) << aShift;
	}
}

QG_ProgressBar::QG_ProgressBar(s32 anId, QG_Gui* aGui) : QG_Widget(anId, aGui) {}

bool QG_ProgressBar::Init(const QG_WidgetDefinition& aDefinition)
{
	(void)QG_Widget::Setup(aDefinition);
	myBarPrefab = PrefabNameToIndex(aDefinition.myBarPrefab.GetText());
	myIsPieChartFlag = aDefinition.myIsPieChartFlag;
	myPieStartColor = aDefinition.myPieStartColor;
	myPieEndColor = aDefinition.myPieEndColor;
	myPieGradientFlag = aDefinition.myPieGradientFlag;
	myPieSliceImage = aDefinition.myPieSliceImage;
	return true;
}

void QG_ProgressBar::Draw()
{
	if (myIsPieChartFlag)
		PrivDrawPie();
	else
		PrivDrawBar();
}

void QG_ProgressBar::PrivDrawBar()
{
	QG_Widget::Draw();
	QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance();
	if (!drawer)
		return;
	const f32 marginX = GetWidth() * 0.01f;
	const f32 marginY = GetHeight() * 0.01f;
	const f32 left = myX + marginX;
	const f32 innerWidth = GetWidth() - 2.0f * marginX;
	f32 right = left;
	// The 64-bit difference cannot overflow, however far apart the two limits lie. In a widget 200
	// wide, 25 in the range 0 to 100 fills 49 of the inner 196.
	const s64 range = s64(myMaxValue) - s64(myMinValue);
	if (range > 0 && myValue > myMinValue)
	{
		const s64 filled = std::min(s64(myValue) - s64(myMinValue), range);
		right = left + innerWidth * f32(double(filled) / double(range));
	}
	const f32 rect[4] = {left, myY + marginY, right, myY + GetHeight() - marginY};
	drawer->DrawPrefab(rect, myBarPrefab, 0xFFFFFFFF);
}

void QG_ProgressBar::PrivDrawPie()
{
	QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance();
	if (!drawer)
		return;
	const f32 rect[4] = {myX, myY, myX + GetWidth(), myY + GetHeight()};
	if (myPrefab >= 0)
		drawer->DrawPrefab(rect, myPrefab, ColorWithAlpha(myColor));
	const s32 texture = drawer->LoadTexture(myPieSliceImage.GetText());
	if (texture < 0)
		return;
	const s64 range = s64(myMaxValue) - s64(myMinValue);
	if (range <= 0)
		return;
	const s64 slices = std::clamp(s64(myValue) - s64(myMinValue), s64(0), range);
	const f32 sharedT = f32(double(slices) / double(range));
	u32 color = 0;
	for (u32 shift = 0; shift < 32; shift += 8)
		color |= locSharedChannel(myPieStartColor, myPieEndColor, shift, sharedT);
	for (s64 i = 0; i < slices; ++i)
	{
		// Counting from 0 leaves the first slice unturned. With a range of 4 and a value of 3, t
		// is 0, 0.25 and 0.5, so the slices turn by 0, 90 and 180 degrees.
		const f32 t = f32(double(i) / double(range));
		if (myPieGradientFlag)
		{
			color = 0;
			for (u32 shift = 0; shift < 32; shift += 8)
				color |= locGradientChannel(myPieStartColor, myPieEndColor, shift, t);
		}
		drawer->DrawTexture(rect, texture, ColorWithAlpha(color), -(2.0f * 3.14159265f * t));
	}
}
