/*
 * A text effect that drifts upward with each Update until its end time passes; Update then returns
 * false to report that it has ended. DebugDraw projects the current position to the screen and
 * prints the text there.
 */
#include "PLP_String.h"

#include "PLP_EffectContext.h"
#include "PLP_EffectWorld.h"

#include "QG_GuiDrawer.h"
#include "QI_Time.h"

PLP_String::PLP_String(const PLP_EffectContext& aContext, const char* aText, const QC_Vector3f& aPosition, u32 aColor)
	: PLP_Effect(KIND_STRING)
	, myContext(aContext)
	, myPosition(aPosition)
	, myText(aText ? aText : "")
	, myEndTime(QI_Time::ourCurrentTime + ourLifetime)
	, myColor(aColor)
{
}

bool PLP_String::Update()
{
	// Scaled by the frame's length, so the rise doesn't depend on the frame rate: frames adding up
	// to 2 seconds lift the text by 20.
	myPosition.y += QI_Time::ourElapsedTime * ourRiseSpeed;
	return QI_Time::ourCurrentTime < myEndTime;
}

void PLP_String::DebugDraw()
{
	f32 screen[2];
	// The projection comes last in the condition, so it runs only with a world and a drawer, and
	// screen is read only after it succeeded.
	if (!myContext.myWorld || !myContext.myDrawer || !myContext.myWorld->WorldToScreen(myPosition, screen))
		return;
	const f32 rect[4] = {screen[0], screen[1], screen[0] + 0.2f, screen[1] + 0.05f};
	myContext.myDrawer->PrintTextA(0, rect, myText.c_str(), myColor, false);
}
