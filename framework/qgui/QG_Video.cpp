/*
 * Draws a button with a video between its background and its text. The drawer holds the video and
 * myVideoIndex refers to it; at -1 the Apply methods and GotoFrame do nothing, and Draw leaves the
 * picture out. Draw passes the current volume and pause state each time.
 */
#include "QG_Video.h"

#include "QC_Debug.h"
#include "QG_GuiDrawer.h"
#include "QG_WidgetDefinition.h"

#include <algorithm>

f32 QG_Video::ourMovieVolume = 1.0f;

QG_Video::QG_Video(s32 anId, QG_Gui* aGui) : QG_Button(anId, aGui) {}

bool QG_Video::Init(const QG_WidgetDefinition& aDefinition)
{
	if (!QG_Button::Init(aDefinition))
		return false;
	// A video that fails to load does not fail Init; the widget remains usable as a button.
	if (!aDefinition.myVideo.IsEmpty())
		(void)SetVideo(aDefinition.myVideo.GetText());
	else
		myVideoIndex = -1;
	myVolume = aDefinition.myVolume;
	myPausedFlag = aDefinition.myInitialPauseState;
	myKeepAspectFlag = aDefinition.myKeepAspectRatioFlag;
	return true;
}

bool QG_Video::SetVideo(const char* aFileName)
{
	QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance();
	myVideoIndex = drawer ? drawer->AddVideo(aFileName) : -1;
	if (myVideoIndex == -1)
	{
		QC_ERROR("Could not load video %s", aFileName ? aFileName : "");
		return false;
	}
	// Set only on success, so after a failed load the name keeps its former value while the index
	// is -1.
	myVideoName = aFileName;
	return true;
}

void QG_Video::ApplyPause()
{
	if (QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance(); drawer && myVideoIndex != -1)
		drawer->SetVideoPause(myVideoIndex, myPausedFlag);
}

void QG_Video::ApplyVolume()
{
	if (QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance(); drawer && myVideoIndex != -1)
		drawer->SetVideoVolume(myVideoIndex, std::clamp(myVolume * ourMovieVolume, 0.0f, 1.0f));
}

void QG_Video::GotoFrame(s32 aFrame)
{
	if (QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance(); drawer && myVideoIndex != -1)
		drawer->SetVideoFrame(myVideoIndex, aFrame);
}

void QG_Video::Draw()
{
	QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance();
	if (!drawer || GetState() == STATE_HIDDEN)
		return;
	const f32 rect[4] = {myX, myY, myX + GetWidth(), myY + GetHeight()};
	DrawPictureBackground(rect);
	if (myVideoIndex != -1)
		drawer->DrawVideo(rect, myVideoIndex, myVolume * ourMovieVolume, myPausedFlag, myKeepAspectFlag);
	DrawText();
}
