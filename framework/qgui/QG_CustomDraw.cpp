#include "QG_CustomDraw.h"

#include "QG_DrawerStandIn.h"

void QG_CustomDraw::Draw()
{
	QG_DrawerStandIn* drawer = QG_DrawerStandIn::GetInstance();
	if (!drawer)
		return;
	const f32 rect[4] = {myX, myY, myX + myWidth, myY + myHeight};
	drawer->DrawCustom(rect, this, myCustomFlag);
}

void QG_CustomDraw::DrawCustom(bool /*aCustomFlag*/) {}
