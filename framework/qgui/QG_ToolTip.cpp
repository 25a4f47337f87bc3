/*
 * Keeps one box of text lines near the pointer and takes it from pending to visible to hidden.
 * SetText splits its text into SetLine calls, which set the show and hide times, then size and
 * place the box. Update makes a pending box visible or drops it when the pointer moves, and Draw
 * fades it in. Positions and sizes are fractions of the screen, so pixel margins are divided by
 * the render size.
 */
#include "QG_ToolTip.h"

#include "Ice.h"
#include "QG_Device.h"
#include "QG_GuiDrawer.h"
#include "QG_TextMarkup.h"
#include "QI_Time.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace
{
	constexpr double locDelay = 0.15;
	constexpr double locKeepTime = 2.0;
	constexpr f32 locMoveLimit = 0.02f;

	// The render size in pixels, from the drawer (1 x 1 without one).
	void locScreenSize(f32& aWidthOut, f32& aHeightOut)
	{
		const QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance();
		aWidthOut = drawer ? std::max(f32(drawer->GetScreenWidth()), 1.0f) : 1.0f;
		aHeightOut = drawer ? std::max(f32(drawer->GetScreenHeight()), 1.0f) : 1.0f;
	}
}

QG_ToolTip* QG_ToolTip::Create(QG_Device* aDevice, const Ice* aData)
{
	return Create(aDevice, Ice::GetMemberValue(aData, "myToolTipFont", Ice::FAIL_SILENT),
		Ice::GetMemberValue(aData, "myToolTipPrefab", Ice::FAIL_SILENT));
}

QG_ToolTip* QG_ToolTip::Create(QG_Device* aDevice, const char* aFontName, const char* aPrefabName)
{
	if (!aFontName)
		return nullptr;
	QG_ToolTip* toolTip = new (std::nothrow) QG_ToolTip(aDevice);
	if (!toolTip)
		return nullptr;
	if (QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance())
	{
		toolTip->myPrefab = drawer->GetPrefabIndex(aPrefabName ? aPrefabName : "");
		toolTip->myFont = drawer->GetFontIndex(aFontName);
		toolTip->myLineHeight = drawer->GetFontLineHeight(toolTip->myFont);
	}
	return toolTip;
}

double QG_ToolTip::PrivNow()
{
	return myClock ? myClock->GetTime() : double(QI_Time::ourCurrentTime.load());
}

bool QG_ToolTip::SetText(const char16_t* aText, bool aDelayFlag, bool aKeepWhileMovingFlag)
{
	const std::u16string text = aText ? aText : u"";
	// A null or empty text still makes one empty line, so myLines[0] exists below.
	const size_t count = 1 + size_t(std::count(text.begin(), text.end(), u'\n'));
	QC_Str<char16_t> first;
	if (!myLines.empty())
		first = myLines[0];
	myLines.assign(count, QC_Str<char16_t>());
	// The first line is put back so that an unchanged text is recognised.
	myLines[0] = first;
	size_t start = 0;
	for (size_t i = 0; i < count; ++i)
	{
		const size_t end = std::min(text.find(u'\n', start), text.size());
		const std::u16string line = text.substr(start, end - start);
		if (!SetLine(s32(i), line.c_str(), aDelayFlag, aKeepWhileMovingFlag))
			return false;
		start = end + 1;
	}
	return true;
}

bool QG_ToolTip::SetLine(s32 anIndex, const char16_t* aText, bool aDelayFlag, bool aKeepWhileMovingFlag)
{
	// Any new text takes the box over from the hover text, so that ClearHoverText leaves it alone.
	// SetHoverText therefore sets the flag only after SetText has returned.
	myHoverTextFlag = false;
	if (anIndex < 0)
		return false;
	const double now = PrivNow();
	if (size_t(anIndex) < myLines.size())
	{
		// The same line given again returns here and does not restart the delay. Once Update has
		// dropped the box both flags are off, and the same text can arm it again.
		if (myLines[size_t(anIndex)] == QC_Str<char16_t>(aText) && (myPendingFlag || myVisibleFlag))
			return true;
		myLines[size_t(anIndex)] = aText;
		const bool wasPendingFlag = myPendingFlag;
		if (!myPendingFlag)
		{
			myPendingFlag = true;
			myShowTime = aDelayFlag ? now + locDelay : now;
		}
		// Armed with the delay at time 10, the box may show after 10.15 and has the hide time
		// 12.15. A change while it is pending leaves the show time alone and sets the hide time to
		// 2 seconds from now.
		myHideTime = (wasPendingFlag ? now : myShowTime) + locKeepTime;
	}
	else
	{
		myLines.resize(size_t(anIndex) + 1);
		myLines[size_t(anIndex)] = aText;
		myHideTime = now + locKeepTime;
	}
	// The size must come first, because the placing tests it against the screen edges.
	PrivResize();
	PrivPlace();
	myKeepWhileMovingFlag = aKeepWhileMovingFlag;
	return true;
}

void QG_ToolTip::SetHoverText(const char16_t* aText)
{
	if (SetText(aText, true, false))
		myHoverTextFlag = true;
}

void QG_ToolTip::Clear()
{
	// Flags and times stay as they are; Draw shows nothing while there are no lines.
	myLines.clear();
}

void QG_ToolTip::ClearHoverText()
{
	if (myHoverTextFlag)
		Clear();
}

void QG_ToolTip::PrivResize()
{
	f32 screenWidth, screenHeight;
	locScreenSize(screenWidth, screenHeight);
	f32 widest = 0.0f;
	if (const QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance())
		for (const QC_Str<char16_t>& line : myLines)
		{
			const std::u16string plain = QG_StripMarkup(line.GetText(), s32(line.GetLength()));
			widest = std::max(widest, drawer->GetTextWidth(myFont, plain.c_str(), -1));
		}
	myWidth = 12.0f / screenWidth + widest;
	myHeight = 6.0f / screenHeight + myLineHeight * f32(myLines.size());
}

void QG_ToolTip::PrivPlace()
{
	if (!myDevice)
		return;
	f32 screenWidth, screenHeight;
	locScreenSize(screenWidth, screenHeight);
	// This position is also the reference for the move test in Update, so each placing starts that
	// distance afresh.
	myPointerX = myDevice->GetX();
	myPointerY = myDevice->GetY();
	f32 x = myPointerX + 32.0f / screenWidth;
	if (x + myWidth > 1.0f)
		x = 1.0f - myWidth;
	f32 y = myPointerY + 32.0f / screenHeight;
	// Moving the box above the pointer, rather than up to the edge, keeps it from covering the
	// pointer.
	if (y + myHeight > 1.0f)
		y = myPointerY - myHeight;
	myRect[0] = x;
	myRect[1] = y;
	myRect[2] = x + myWidth;
	myRect[3] = y + myHeight;
}

void QG_ToolTip::Update()
{
	if (!myDevice)
		return;
	const f32 x = myDevice->GetX();
	const f32 y = myDevice->GetY();
	// The distance runs from the last placing, not the last frame, so slow drift adds up: five
	// steps of 0.005 exceed the limit of 0.02.
	bool movedFlag = std::fabs(x - myPointerX) > locMoveLimit || std::fabs(y - myPointerY) > locMoveLimit;
	for (u32 button = 0; button < 2 && !movedFlag; ++button)
		movedFlag = myDevice->WasButtonPressed(button) || myDevice->WasButtonReleased(button) ||
			myDevice->IsButtonDown(button);
	const double now = PrivNow();
	if (movedFlag)
	{
		// The hide time is tested only when the pointer moves or a button is used; over a resting
		// pointer the box stays.
		if (myKeepWhileMovingFlag && myVisibleFlag && !(now > myHideTime))
		{
			PrivPlace();
			return;
		}
		myVisibleFlag = false;
		myPendingFlag = false;
		return;
	}
	if (myVisibleFlag || !myPendingFlag)
		return;
	if (now > myShowTime)
	{
		PrivPlace();
		myVisibleFlag = true;
		myPendingFlag = false;
	}
}

void QG_ToolTip::Draw()
{
	const f32 frameTime = myClock ? myClock->GetFrameTime() : QI_Time::ourElapsedTime.load();
	QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance();
	if (!myVisibleFlag || myLines.empty() || !drawer)
	{
		// The box disappears at once while its alpha runs down, so one that returns soon fades in
		// from what is left.
		myAlpha = std::max(myAlpha - 6.0f * frameTime, 0.0f);
		return;
	}
	myAlpha = std::clamp(myAlpha + 6.0f * frameTime, 0.0f, 1.0f);
	drawer->DrawPrefab(myRect, myPrefab, (u32(s32(myAlpha * 255.0f)) << 24) | 0xFFFFFF);
	f32 screenWidth, screenHeight;
	locScreenSize(screenWidth, screenHeight);
	static const f32 ourClip[4] = {0.0f, 0.0f, 1.0f, 1.0f};
	for (size_t i = 0; i < myLines.size(); ++i)
	{
		// An empty line prints nothing but keeps its row, since y is computed from the index.
		if (myLines[i].IsEmpty())
			continue;
		const f32 x = myRect[0] + 6.0f / screenWidth;
		const f32 y = myRect[1] + 3.0f / screenHeight + myLineHeight * f32(i);
		const f32 rect[4] = {x, y, 1.0f, 1.0f};
		drawer->PrintText(myFont, rect, myLines[i].GetText(), ourClip, 0, myAlpha, true, false);
	}
}
