// QG_ToolTip: the small box of text shown beside the pointer after it has
// rested over something with a tooltip. One belongs to the pointer device,
// which updates and draws it every frame and gives it the text of whatever
// lies under the pointer. The box waits until the pointer rests (0.15 s with
// the delay flag), fades in within a sixth of a second, sits 32 pixels right
// of and below the pointer (left of the screen edge, above the pointer at
// the bottom), and hides when the pointer moves more than 0.02 of the screen
// or a button is used, unless it is kept while moving until its hide time.
//
// Times come from a clock: the frame clock (QI_Time) unless another is set.
#pragma once

#include "QC_Str.h"
#include "QC_Types.h"

#include <vector>

class Ice;
class QG_Device;

class QG_ToolTip
{
public:
	// The times the tooltip reads: the total time and the length of the
	// current frame, in seconds.
	class Clock
	{
	public:
		virtual ~Clock() {}
		virtual double GetTime() = 0;
		virtual f32 GetFrameTime() = 0;
	};

	// From the device's data object: "myToolTipPrefab" and "myToolTipFont";
	// null without a font name.
	static QG_ToolTip* Create(QG_Device* aDevice, const Ice* aData);
	static QG_ToolTip* Create(QG_Device* aDevice, const char* aFontName, const char* aPrefabName);

	// Null: the frame clock. Not owned; it must outlive the tooltip.
	void SetClock(Clock* aClock) { myClock = aClock; }

	// Splits the text at line feeds; false when a line cannot be stored.
	bool SetText(const char16_t* aText, bool aDelayFlag, bool aKeepWhileMovingFlag);
	bool SetLine(s32 anIndex, const char16_t* aText, bool aDelayFlag, bool aKeepWhileMovingFlag);
	// SetText with the delay, not kept while moving; marks the text as the
	// hover text.
	void SetHoverText(const char16_t* aText);
	void Clear();
	// Clear when the text is the hover text.
	void ClearHoverText();
	void Update();
	void Draw();

	QG_Device* myDevice; // not owned
	double myShowTime = 0.0;
	f32 myRect[4] = {0.0f, 0.0f, 0.1f, 0.05f};
	f32 myPointerX = 0.0f;
	f32 myPointerY = 0.0f;
	s32 myFont = -1;
	s32 myPrefab = -1;
	f32 myWidth = 0.1f;
	f32 myHeight = 0.05f;
	f32 myLineHeight = 0.0f;
	std::vector<QC_Str<char16_t>> myLines;
	bool myKeepWhileMovingFlag = false;
	bool myPendingFlag = false;
	bool myVisibleFlag = false;
	double myHideTime = 0.0;
	f32 myAlpha = 0.0f;
	bool myHoverTextFlag = false;

private:
	explicit QG_ToolTip(QG_Device* aDevice) : myDevice(aDevice) {}
	double PrivNow();
	void PrivResize();
	void PrivPlace();

	Clock* myClock = nullptr;
};
