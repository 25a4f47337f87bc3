/*
 * Hands the widget's rectangle to the drawer as a custom command; without a drawer nothing
 * happens.
 */
#include "QG_CustomDraw.h"

#include "QG_GuiDrawer.h"

void QG_CustomDraw::Draw()
{
	QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance();
	if (!drawer)
		return;
	const f32 rect[4] = {myX, myY, myX + myWidth, myY + myHeight};
	drawer->DrawCustom(rect, this, myCustomFlag);
}

void QG_CustomDraw::DrawCustom(bool /*aCustomFlag*/) {}
