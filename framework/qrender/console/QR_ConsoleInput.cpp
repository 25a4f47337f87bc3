// QR_Console: the console window's state and input: its font, height,
// scrolling, prompt and cursor, the input line typed through OnChar, the
// input history, and the frame step that fires key bindings and runs the
// tracked commands. (The drawing is in folder fonts, QR_ConsoleWindow.cpp.)
#include "QR_Console.h"

#include "QR_FontMetrics.h"

#include "QR_Render.h"

#include "QC_Ascii.h"
#include "QI_Input.h"
#include "QI_InputDevice.h"

void QR_Console::ClearOutput()
{
	myOutput.clear();
	myScrollOffset = 0;
}

void QR_Console::SetFontMetrics(QR_FontMetrics* aFont)
{
	if (aFont)
		aFont->AddRef();
	if (myFont)
		myFont->Release();
	myFont = aFont;
	myDrawFont = nullptr;
}

void QR_Console::SetPromptFormat(const char* aFormat)
{
	myPromptFormat.Clear();
	myPromptFormat.AppendCount(PROMPT_SIZE, aFormat);
}

void QR_Console::ResetCursor()
{
	myCursorGlyphs[0] = '|';
	myCursorGlyphs[1] = ' ';
	myBlinkPeriod = 0.5f;
	myBlinkPhase = 0;
	myLastBlinkTime = 0.0f;
}

void QR_Console::CycleMode()
{
	myDisplayMode = QR_ConsoleMode((s32(myDisplayMode) + 1) % 3);
	if (myDisplayMode != QR_CONSOLE_HIDDEN && myFont)
		myScrollOffset = 0;
}

s32 QR_Console::GetWindowHeight() const
{
	const QR_Render* render = QR_Render::ourRenderer;
	if (!render || !myFont)
		return 0;
	const s32 screenHeight = render->mySettings.myHeight;
	const s32 lineHeight = myFont->myGlyphHeight;
	s32 height = 0;
	switch (myDisplayMode)
	{
	case QR_CONSOLE_SMALL: height = screenHeight / 5; break;
	case QR_CONSOLE_HALF: height = screenHeight / 2; break;
	case QR_CONSOLE_FULL: height = screenHeight; break;
	default: return 0;
	}
	if (lineHeight <= 0)
		return height;
	if (myDisplayMode != QR_CONSOLE_FULL)
		height = height / lineHeight * lineHeight + 1;
	if (myDisplayMode == QR_CONSOLE_SMALL)
	{
		const s32 linesHeight = lineHeight * s32(myOutput.size());
		if (linesHeight < height)
			height = linesHeight;
		if (height < lineHeight + 1)
			height = lineHeight + 1;
	}
	return height;
}

void QR_Console::Scroll(s32 aLines)
{
	if (myDisplayMode == QR_CONSOLE_HIDDEN)
		return;
	const s32 lineHeight = myFont ? myFont->myGlyphHeight : 0;
	const s32 fitting = lineHeight > 0 ? GetWindowHeight() / lineHeight : 0;
	const s32 hidden = s32(myOutput.size()) - fitting;
	myScrollOffset += aLines;
	if (myScrollOffset < -hidden)
		myScrollOffset = -hidden;
	if (myScrollOffset > 0)
		myScrollOffset = 0;
}

void QR_Console::ScrollToEnd()
{
	if (myFont)
		myScrollOffset = 0;
}

void QR_Console::AddToHistory(const char* aLine)
{
	const char* line = aLine ? aLine : "";
	if (!myHistory.empty() && QC_EqualsNoCase(myHistory.back(), line))
		return;
	if (myHistory.size() >= HISTORY_LINES)
		myHistory.pop_front();
	myHistory.push_back(line);
}

void QR_Console::OnChar(char aCharacter)
{
	QI_Input* input = QI_Input::GetInstance();
	QI_InputDevice* keyboard = input ? input->FindDevice(QI_InputDevice::KIND_KEYBOARD) : nullptr;
	if (keyboard && myToggleKey != 0 && keyboard->WasButtonPressed(myToggleKey))
		return;

	if (aCharacter == '\r')
	{
		QC_Str<char> line(myInputLine);
		line.TrimLeft();
		line.TrimRight();
		if (line.IsEmpty())
			return;
		if (myEchoFlag)
			Print("%c%s", ECHO_MARKER, line.GetText());
		ExecLine(line, true);
		myInputLine.Clear();
		myInputCursor = 0;
		return;
	}
	if (aCharacter == '\b')
	{
		if (myInputCursor > 0)
			myInputLine.Erase(1, --myInputCursor);
		return;
	}
	// Tab completion comes with the window.
	if (aCharacter == '\t')
		return;

	const char glyph[2] = {aCharacter, 0};
	const bool drawableFlag = aCharacter == ' ' || (myFont && myFont->GetTextWidth(glyph) > 0);
	if (!myFont || !drawableFlag || myInputLine.GetLength() >= INPUT_LINE_SIZE)
		return;
	QC_Str<char> line = myInputLine.Left(myInputCursor);
	line.AppendChar(aCharacter);
	line += myInputLine.GetText() + myInputCursor;
	myInputLine = line;
	++myInputCursor;
}

void QR_Console::Update()
{
	DropTrackedOutput();
	QI_Input* input = QI_Input::GetInstance();
	if (!input || !input->FindDevice(QI_InputDevice::KIND_KEYBOARD))
		return;
	if (myDisplayMode == QR_CONSOLE_HIDDEN || myDisplayMode == QR_CONSOLE_SMALL)
		PrivFireBindings();
	if (myDisplayMode == QR_CONSOLE_HIDDEN)
		return;
	if (myDisplayMode != QR_CONSOLE_FULL)
		RunTrackedCommands();
}
