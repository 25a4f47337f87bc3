// PL_CreditsScreenHandler: the credits screen "Credits". The menus post
// EVENT_SHOW_CREDITS; the application shows this GUI and, while the credits
// are shown, calls DrawCredits each frame after the GUIs. The text (the
// data's "myCreditsTextFile", UTF-16 little-endian with its byte-order mark,
// lines ending CR LF) rises from the bottom at "myCreditsTextScrollSpeed"
// lines a second on the frame clock; once it has left, the two logo plates
// show, and one screen height later the roll starts again. The back button
// or the key action CLOSE_OR_SKIP posts EVENT_END_CREDITS.
//
// Main thread only.
#pragma once

#include "PL_FrontEndContext.h"
#include "QG_Handler.h"

#include <string>
#include <vector>

class QG_Video;
class QG_Widget;

class PL_CreditsScreenHandler : public QG_Handler
{
public:
	// The line table's room: the lines beyond it are not shown.
	static constexpr size_t MAX_LINES = 4096;

	explicit PL_CreditsScreenHandler(const PL_FrontEndContext& aContext);

	// Splits a text at every CR LF (a lone CR or LF stays in its line), at
	// most MAX_LINES lines.
	static std::vector<std::u16string> SplitLines(const char16_t* aText, size_t aLength);
	// Reads a credits file: false (logged) when it cannot be read or does
	// not start with the byte-order mark FF FE.
	static bool ReadText(const char* aFileName, std::vector<std::u16string>& aLinesOut);

	// Where the roll stands aScrolledLines lines after its start with lines
	// of aLineHeight (a fraction of the screen height) over aLineCount
	// lines: the first line position shown (negative: below the text's
	// start), how many positions fit, the first one's height, whether the
	// logos show and whether the roll starts again (then first is
	// -visible). A line height of 0 or less fits no line.
	struct Roll
	{
		s64 myFirst = 0;
		s64 myVisible = 0;
		f32 myY = 0.0f;
		bool myPlatesFlag = false;
		bool myRestartFlag = false;
	};
	static Roll ComputeRoll(f64 aScrolledLines, f32 aLineHeight, s64 aLineCount);

	// Draws this frame's lines, the logos' state and the top and bottom
	// frames.
	void DrawCredits();

	bool Activate() override;
	bool Deactivate() override;
	bool HandleEvent(QG_Event& anEvent) override;
	bool Update() override;

	const std::vector<std::u16string>& GetLines() const { return myLines; }
	f64 GetStartTime() const { return myStartTime; }

private:
	static f64 PrivNow();
	void PrivShowPlates(bool aShownFlag);

	PL_FrontEndContext myContext;
	s32 myBackButtonId;
	s32 myFontIndex = 0;
	std::vector<std::u16string> myLines;
	f64 myStartTime = 0.0;
	f32 myScrollSpeed = 0.0f;
	QG_Widget* myLogoPlates[2] = {};
	s32 myTopPrefab = -1;
	s32 myBottomPrefab = -1;
	QG_Video* myBackgroundVideos[4] = {};
};
