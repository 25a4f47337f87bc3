// QR_Console: the console window's font and drawing. They need the bitmap
// font's pages and drawing, so they live here rather than in folder console
// with the rest of the console.
#include "QR_Console.h"

#include "QR_Font.h"
#include "QR_Render.h"

#include "QC_StringUtil.h"

#include <cstdlib>
#include <cstring>

namespace
{
	constexpr u32 locBandColor = 0x9F000000;
	constexpr u32 locTrackedColor = 0xFFACB4C3;
	constexpr u32 locEchoColor = 0xFF9F9F9F;
	constexpr u32 locInputColor = 0xFFE3CA9E;

	// Ties the device lock to a scope, so every early return in Draw gives it back.
	struct locDeviceLock
	{
		locDeviceLock() { QR_Render::EnterDeviceLock(); }
		~locDeviceLock() { QR_Render::LeaveDeviceLock(); }
	};

	// The band's vertices: screen position, colour, one texture coordinate
	// pair.
	struct locBandVertex
	{
		f32 myX, myY, myZ, myRhw;
		u32 myColor;
		f32 myU, myV;
	};
}

// The old font is given up before the new one is looked up, so after a failure the console has no
// font and Draw shows nothing. One name serves as both face and glyph list name. A null size, or
// text that atoi reads as 0, is refused by GetFont.
bool QR_Console::SetFont(const char* aFontName, const char* aSizeText)
{
	if (myFont)
		myFont->Release();
	myFont = nullptr;
	myDrawFont = nullptr;
	QR_Font* font = QR_Font::GetFont(aFontName, aFontName, aSizeText ? std::atoi(aSizeText) : 0);
	if (!font)
		return false;
	myFont = font;
	myDrawFont = font;
	return true;
}

void QR_Console::Draw()
{
	locDeviceLock lock;
	QR_Render* render = QR_Render::ourRenderer;
	if (myDisplayMode == QR_CONSOLE_HIDDEN || !myDrawFont || !render)
		return;
	const s32 height = GetWindowHeight();
	const f32 width = f32(render->mySettings.myWidth);

	(void)render->SetScreenSpaceMode(true);
	render->SetObjectConstants(nullptr, locBandColor, -1.0f, -1);
	void* vertexPointer = nullptr;
	if (!render->BeginPrimitives(2, 4, s32(sizeof(locBandVertex)), &vertexPointer) || !vertexPointer)
		return;
	locBandVertex* band = static_cast<locBandVertex*>(vertexPointer);
	band[0] = locBandVertex{0.0f, 0.0f, 0.5f, 1.0f, 0xFFFFFFFF, 0.0f, 0.0f};
	band[1] = locBandVertex{width, 0.0f, 0.5f, 1.0f, 0xFFFFFFFF, 0.0f, 0.0f};
	band[2] = locBandVertex{width, f32(height), 0.5f, 1.0f, 0xFFFFFFFF, 0.0f, 0.0f};
	band[3] = locBandVertex{0.0f, f32(height), 0.5f, 1.0f, 0xFFFFFFFF, 0.0f, 0.0f};
	render->EndPrimitives();

	const s32 lineHeight = myDrawFont->myGlyphHeight;
	const bool inputFlag = myDisplayMode == QR_CONSOLE_HALF || myDisplayMode == QR_CONSOLE_FULL;
	const s32 stored = s32(myOutput.size());
	s32 visible = lineHeight > 0 ? height / lineHeight : 0;
	if (inputFlag)
		--visible;
	if (visible > stored)
		visible = stored;
	if (visible < 0)
		visible = 0;
	// A window 200 pixels high with 16-pixel lines has 12 rows, 11 of them above the input line.
	// With 30 stored lines and a scroll offset of -4, first is 30 - 11 - 4 = 15; a positive offset
	// stays at 19.
	s32 first = stored - visible + myScrollOffset;
	if (first > stored - visible)
		first = stored - visible;
	if (first < 0)
		first = 0;

	// DrawText takes its colour from the font, which GetFont may share with other users, so the
	// colour is put back after each tinted line.
	const u32 fontColor = myDrawFont->myColor;
	for (s32 row = 0; row < visible; ++row)
	{
		const char* line = myOutput[size_t(first + row)];
		const f32 y = f32(row * lineHeight);
		if (line[0] == TRACKED_MARKER || line[0] == ECHO_MARKER)
		{
			myDrawFont->myColor = line[0] == TRACKED_MARKER ? locTrackedColor : locEchoColor;
			myDrawFont->DrawText(0.0f, y, line + 1);
			myDrawFont->myColor = fontColor;
		}
		else
			myDrawFont->DrawText(0.0f, y, line);
	}
	if (!inputFlag)
		return;

	// The prompt's "%s" receives the text before the cursor, the cursor
	// character and the text after it.
	QC_Str<char> text = myInputLine.Left(myInputCursor);
	text.AppendChar(myCursorEnabledFlag ? myCursorGlyphs[myBlinkPhase & 1] : ' ');
	text += myInputLine.GetText() + myInputCursor;
	QC_Str<char> shown;
	// The prompt is split by hand instead of being used as a format, so other percent signs in it
	// show unchanged. With "> %s", input "map" and the cursor at 1, the line reads "> m", the
	// cursor character, then "ap".
	const char* format = myPromptFormat;
	const char* slot = std::strstr(format, "%s");
	if (slot)
	{
		shown.AppendCount(s32(slot - format), format);
		shown += text;
		shown += slot + 2;
	}
	else
	{
		shown = format;
		shown += text;
	}
	myDrawFont->myColor = locInputColor;
	myDrawFont->DrawText(0.0f, f32(visible * lineHeight), shown);
	myDrawFont->myColor = fontColor;
}
