// QR_Console: the console window's input half: the input line typed through
// OnChar, the input history, and the frame step that fires key bindings and
// runs the tracked commands. (The window's drawing, scrolling, cursor keys,
// history browsing and Tab completion come with the window.)
#include "QR_Console.h"

#include "QR_ConsoleFontStandIn.h"

#include "QC_Ascii.h"
#include "QI_Input.h"
#include "QI_InputDevice.h"

void QR_Console::ClearOutput()
{
	myOutput.clear();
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
