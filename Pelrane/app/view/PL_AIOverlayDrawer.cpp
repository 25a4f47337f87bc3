#include "PL_AIOverlayDrawer.h"

#include "QG_GuiDrawer.h"

void PL_AIOverlayDrawer::DrawText(f32 anX, f32 aY, const char* aText, f32 /*aScaleX*/, f32 /*aScaleY*/, u32 aColour)
{
	QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance();
	if (!drawer || !aText)
		return;
	const f32 rect[4] = {anX, aY, 1.0f, 1.0f};
	drawer->PrintTextA(0, rect, aText, aColour ? aColour : ourDefaultColour, false);
}

f32 PL_AIOverlayDrawer::GetLineHeight() const
{
	// The font's line height is a fraction of the screen's.
	const QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance();
	return drawer ? drawer->GetFontLineHeight(0) : 0.0f;
}
