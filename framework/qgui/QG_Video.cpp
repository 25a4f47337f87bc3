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
	const s32 look = mySelectedFlag ? LOOK_SELECTED : (myHoverState == HOVER_OVER ? LOOK_HOVER : LOOK_NORMAL);
	const s32 prefab = GetPrefab(look);
	if (GetState() == STATE_DISABLED)
	{
		const u32 color = ColorWithAlpha(myColor & 0xAAEEEEEE);
		if (prefab >= 0)
			drawer->DrawPrefab(rect, prefab, color);
		if (myImage >= 0)
			drawer->DrawTexture(rect, myImage, color, 0.0f);
	}
	else
	{
		static const u32 ourLookMasks[3] = {0xFFFFFFFF, 0xFF707070, 0xFF999999};
		if (prefab >= 0)
			drawer->DrawPrefab(rect, prefab, ColorWithAlpha(myColor));
		if (myImage >= 0)
			drawer->DrawTexture(rect, myImage, ColorWithAlpha(myColor & ourLookMasks[look]), 0.0f);
	}
	if (myVideoIndex != -1)
		drawer->DrawVideo(rect, myVideoIndex, myVolume * ourMovieVolume, myPausedFlag, myKeepAspectFlag);
	DrawText();
}
