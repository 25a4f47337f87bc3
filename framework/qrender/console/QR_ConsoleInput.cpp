// QR_Console: the console window's state and input: its font, height,
// scrolling, prompt and cursor, the input line typed through OnChar, the
// input history, and the frame step that fires key bindings and runs the
// tracked commands. (The drawing is in folder fonts, QR_ConsoleWindow.cpp.)
#include "QR_Console.h"

#include "QR_FontMetrics.h"

#include "QR_Render.h"

#include "QC_Ascii.h"
#include "QC_StringUtil.h"
#include "QF_File.h"
#include "QF_FileList.h"
#include "QI_Input.h"
#include "QI_InputDevice.h"
#include "QI_Time.h"

#include <cstring>

void QR_Console::ClearOutput()
{
	myOutput.clear();
	// The offset counts lines of the output just emptied, so it has to go back as well.
	myScrollOffset = 0;
}

void QR_Console::SetFontMetrics(QR_FontMetrics* aFont)
{
	// The new font is referenced before the old one is released: if both are the same object and
	// this was its last reference, the other order would destroy it. Null is allowed and leaves
	// the console without a font.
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
	// With a last blink time of 0, the next Update that reaches the blinking flips the phase at
	// once if the clock is already past half a second.
	myLastBlinkTime = 0.0;
}

void QR_Console::CycleMode()
{
	// The cycle runs through the enum values 0 to 2 and starts over, so it depends on the numeric
	// order of QR_ConsoleMode.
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
	// Rounded down to whole text lines plus one pixel. On a screen 1080 high with lines of 16, the
	// small window starts from 216, holds 13 lines and becomes 209; the full window keeps 1080.
	if (myDisplayMode != QR_CONSOLE_FULL)
		height = height / lineHeight * lineHeight + 1;
	// The small window shrinks to its content, but not below one line plus a pixel: with lines of
	// 16, three lines give 48, and one or none gives 17.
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
	// The lines that don't fit; negative when there is room to spare. The offset runs from -hidden
	// (oldest) to 0 (newest): with 100 lines and 40 fitting, going 12 up from -55 stops at -60.
	const s32 hidden = s32(myOutput.size()) - fitting;
	myScrollOffset += aLines;
	if (myScrollOffset < -hidden)
		myScrollOffset = -hidden;
	// This limit must come last. With 10 lines and room for 40, hidden is -30 and the limit above
	// lifts the offset to 30; this one brings it back to 0.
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
	// Just the newest entry is compared, ignoring case, so a line repeated at once keeps its first
	// spelling, while an older one can appear again.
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
	// The key that opens or closes the console may also produce a character. Typed text is dropped
	// while that key counts as pressed, so it does not land in the input line.
	if (keyboard && myToggleKey != 0 && keyboard->WasButtonPressed(myToggleKey))
		return;

	if (aCharacter == '\r')
	{
		QC_Str<char> line(myInputLine);
		line.TrimLeft();
		line.TrimRight();
		if (line.IsEmpty())
			return;
		// Echoed before it runs, so that the line stands above its own output.
		if (myEchoFlag)
			Print("%c%s", ECHO_MARKER, line.GetText());
		ExecLine(line, true);
		myInputLine.Clear();
		myInputCursor = 0;
		return;
	}
	if (aCharacter == '\b')
	{
		// The cursor moves first, and its new value is the index to erase: in "abc" with the
		// cursor at 2, "b" at index 1 goes and the cursor ends at 1.
		if (myInputCursor > 0)
			myInputLine.Erase(1, --myInputCursor);
		PrivResetTab();
		return;
	}
	if (aCharacter == '\t')
	{
		PrivTabComplete();
		return;
	}

	const char glyph[2] = {aCharacter, 0};
	// A character without width in the font, such as a control code, is refused; the blank is
	// accepted whatever its width.
	const bool drawableFlag = aCharacter == ' ' || (myFont && myFont->GetTextWidth(glyph) > 0);
	if (!myFont || !drawableFlag || myInputLine.GetLength() >= INPUT_LINE_SIZE)
		return;
	QC_Str<char> line = myInputLine.Left(myInputCursor);
	line.AppendChar(aCharacter);
	line += myInputLine.GetText() + myInputCursor;
	myInputLine = line;
	++myInputCursor;
	// The remembered word start and length belong to the text before the edit, so the next tab
	// must start a new completion.
	PrivResetTab();
}

void QR_Console::Update()
{
	// Last frame's tracked block goes first, even without a keyboard, so that lines printed later
	// in this frame and the new block don't pile up on it.
	DropTrackedOutput();
	QI_Input* input = QI_Input::GetInstance();
	const QI_InputDevice* keyboard = input ? input->FindDevice(QI_InputDevice::KIND_KEYBOARD) : nullptr;
	if (!keyboard)
		return;
	// Bindings fire in the modes that take no typed text; in the half and full windows the same
	// keys write into the input line.
	if (myDisplayMode == QR_CONSOLE_HIDDEN || myDisplayMode == QR_CONSOLE_SMALL)
		PrivFireBindings();
	if (myDisplayMode == QR_CONSOLE_HIDDEN)
		return;
	const f64 now = QI_Time::ourRealCurrentTime.load();
	if (myCursorEnabledFlag && now - myLastBlinkTime >= f64(myBlinkPeriod))
	{
		myBlinkPhase ^= 1;
		myLastBlinkTime = now;
	}
	if (myDisplayMode == QR_CONSOLE_HALF || myDisplayMode == QR_CONSOLE_FULL)
	{
		// Each UTF-16 unit is cut to its low byte, so codes up to 255 keep their value.
		for (const char16_t* at = input->GetTypedText(); *at; ++at)
			OnChar(char(*at & 0xFF));
		PrivEditingKeys(*keyboard, now);
		if (keyboard->WasButtonPressed(FindKeyCode("esc")))
		{
			myInputLine.Clear();
			myInputCursor = 0;
		}
	}
	if (myDisplayMode != QR_CONSOLE_FULL)
		RunTrackedCommands();
}

// The groups have a fixed priority: history, paging, cursor left and right, then home and end. A
// group that acts returns, so later ones wait for another frame.
void QR_Console::PrivEditingKeys(const QI_InputDevice& aKeyboard, f64 aNow)
{
	static const s32 keyUp = FindKeyCode("up");
	static const s32 keyDown = FindKeyCode("down");
	static const s32 keyPageUp = FindKeyCode("pageup");
	static const s32 keyPageDown = FindKeyCode("pagedown");
	static const s32 keyLeft = FindKeyCode("left");
	static const s32 keyRight = FindKeyCode("right");
	static const s32 keyHome = FindKeyCode("home");
	static const s32 keyEnd = FindKeyCode("end");
	// Held arrow keys move the cursor no faster than this.
	constexpr f64 repeatSeconds = 0.15;

	const bool upFlag = aKeyboard.WasButtonPressed(keyUp);
	if (!myHistory.empty() && (upFlag || aKeyboard.WasButtonPressed(keyDown)))
	{
		const s32 count = s32(myHistory.size());
		myHistoryPosition += upFlag ? -1 : 1;
		// Both ends wrap: with three entries, up from 0 gives -1 and then 2, and down from 2 gives
		// 3 and then 0.
		if (myHistoryPosition >= count)
			myHistoryPosition = 0;
		if (myHistoryPosition < 0)
			myHistoryPosition = count - 1;
		myInputLine = myHistory[size_t(myHistoryPosition)];
		myInputCursor = s32(myInputLine.GetLength());
		return;
	}
	const bool pageUpFlag = aKeyboard.WasButtonPressed(keyPageUp);
	if (!myOutput.empty() && (pageUpFlag || aKeyboard.WasButtonPressed(keyPageDown)))
	{
		Scroll(pageUpFlag ? -12 : 12);
		return;
	}
	const bool leftFlag = aKeyboard.IsButtonDown(keyLeft);
	if (!myInputLine.IsEmpty() && (leftFlag || aKeyboard.IsButtonDown(keyRight)))
	{
		// The second condition keeps the cursor movable if the clock was set back; otherwise it
		// would be stuck until the old time came round again.
		if (aNow - myLastCursorMoveTime >= repeatSeconds || aNow < myLastCursorMoveTime)
		{
			myLastCursorMoveTime = aNow;
			if (leftFlag && myInputCursor > 0)
				--myInputCursor;
			else if (!leftFlag && myInputCursor < s32(myInputLine.GetLength()))
				++myInputCursor;
		}
		return;
	}
	if (aKeyboard.IsButtonDown(keyHome))
		myInputCursor = 0;
	else if (aKeyboard.IsButtonDown(keyEnd))
		myInputCursor = s32(myInputLine.GetLength());
}

namespace
{
	// The index just after the text's last blank, or 0.
	s32 locLastWordStart(const char* aText)
	{
		const char* blank = std::strrchr(aText, ' ');
		return blank ? s32(blank - aText) + 1 : 0;
	}

	// The extension of a file name (after the last "." behind the last
	// "/"), or "".
	const char* locExtension(const char* aName)
	{
		const char* dot = std::strrchr(aName, '.');
		const char* slash = std::strrchr(aName, '/');
		return dot && (!slash || dot > slash) ? dot + 1 : "";
	}
}

void QR_Console::PrivTabComplete()
{
	QC_Str<char> work = myInputLine;
	// During a cycle the line already holds the last candidate. Cutting it back to the typed part
	// rebuilds the same candidate list, which myTabLastIndex indexes.
	if (myTabLength >= 0)
		work = myInputLine.Left(myTabStart + myTabLength);

	std::vector<QC_Str<char>> candidates;
	bool fileFlag = false;
	// The search starts at the second character, so a leading blank does not end the command word;
	// the empty text is excluded because it has no second character.
	const char* blank = work.IsEmpty() ? nullptr : std::strchr(work.GetText() + 1, ' ');
	if (blank)
	{
		const QC_Str<char> word = QC_Str<char>::FromSpan(work, s32(blank - work.GetText()));
		const QR_ConsoleCommand* command = nullptr;
		for (const QR_ConsoleCommand& entry : myCommands)
			if (QC_CompareNoCaseN(entry.myName, word, 128) == 0)
			{
				command = &entry;
				break;
			}
		if (command && command->myFileCompletionFlag)
		{
			fileFlag = true;
			// For "exec cfg/au" the argument is "cfg/au" and the folder "cfg". The folder is put
			// back in front of the found names below, since Complete compares whole words.
			const char* argument = work.GetText() + locLastWordStart(work);
			const char* slash = std::strrchr(argument, '/');
			const QC_Str<char> folder = slash ? QC_Str<char>::FromSpan(argument, s32(slash - argument)) : QC_Str<char>();
			QF_FileList* list = nullptr;
			if (QF_File::FindFiles(folder, &list))
				for (const QF_FileList* entry = list; entry; entry = entry->myNext)
				{
					QC_Str<char> candidate;
					if (!folder.IsEmpty())
						candidate = folder + "/";
					candidate += entry->myName;
					// Folders pass whatever the extension filter says, so that the user can go on
					// into them.
					if (command->myExtensionFilter.IsEmpty() || entry->myFolderFlag
						|| QC_EqualsNoCase(locExtension(candidate), command->myExtensionFilter))
						candidates.push_back(candidate);
				}
			QF_FileList::Clear(&list);
		}
	}
	if (!fileFlag)
	{
		for (const QR_ConsoleVariable& variable : myVariables)
			candidates.push_back(variable.myName);
		for (const QR_ConsoleCommand& command : myCommands)
			candidates.push_back(command.myName);
	}

	// Complete returns true when it has put one candidate into the line, followed by a blank. That
	// blank is removed first, so the ending below can be chosen by file or folder.
	if (!Complete(candidates) || !fileFlag)
		return;
	// A file name: a folder goes on with "/", a file ends with a blank.
	if (myInputLine.GetLength() > 0 && myInputLine[s32(myInputLine.GetLength()) - 1] == ' ')
		myInputLine = myInputLine.Left(s32(myInputLine.GetLength()) - 1);
	const char* completed = myInputLine.GetText() + locLastWordStart(myInputLine);
	myInputLine += QF_File::IsFolder(completed) ? "/" : " ";
	myInputCursor = s32(myInputLine.GetLength());
}

// A non-zero myTabMode lists the matches and extends the word to their common start; zero replaces
// the word with the next match on each tab.
bool QR_Console::Complete(const std::vector<QC_Str<char>>& someCandidates)
{
	if (myTabMode != 0)
	{
		const s32 start = locLastWordStart(myInputLine);
		const QC_Str<char> fragment(myInputLine.GetText() + start);
		const s32 length = s32(fragment.GetLength());
		std::vector<const QC_Str<char>*> matches;
		for (const QC_Str<char>& candidate : someCandidates)
			if (QC_CompareNoCaseN(candidate, fragment, u32(length)) == 0)
				matches.push_back(&candidate);
		if (matches.empty())
			return false;
		QC_Str<char> line = myInputLine.Left(start);
		if (matches.size() == 1)
		{
			line += *matches[0];
			line += " ";
			myInputLine = line;
			myInputCursor = s32(myInputLine.GetLength());
			return true;
		}
		s32 common = s32(matches[0]->GetLength());
		for (const QC_Str<char>* match : matches)
		{
			Print("%s", match->GetText());
			s32 same = 0;
			// Case is ignored and the spelling of the first match is used: "varlist" and
			// "Variable" share "var". The test for zero stops at the end of a shorter match.
			while (same < common && (*match)[same] && QC_LowerAscii((*match)[same]) == QC_LowerAscii((*matches[0])[same]))
				++same;
			common = same;
		}
		Print("---");
		line += matches[0]->Left(common);
		myInputLine = line;
		myInputCursor = s32(myInputLine.GetLength());
		return false;
	}

	if (myTabLength < 0)
	{
		myTabStart = locLastWordStart(myInputLine);
		myTabLength = s32(myInputLine.GetLength()) - myTabStart;
		myTabLastIndex = -1;
	}
	// The line may already hold a candidate, but it begins with the typed letters (case aside), so
	// the same range still yields the search text.
	const QC_Str<char> fragment = myInputLine.Mid(myTabStart, myTabLength);
	// The second pass starts from the beginning again. With matches at 2 and 5 and the last one at
	// 5, the first pass finds nothing and the second returns to 2. Without a match, both passes
	// end and the line stays unchanged.
	for (s32 pass = 0; pass < 2; ++pass)
	{
		for (s32 i = myTabLastIndex + 1; i < s32(someCandidates.size()); ++i)
			if (QC_CompareNoCaseN(someCandidates[size_t(i)], fragment, u32(myTabLength)) == 0)
			{
				QC_Str<char> line = myInputLine.Left(myTabStart);
				line += someCandidates[size_t(i)];
				line += " ";
				myInputLine = line;
				myInputCursor = s32(myInputLine.GetLength());
				myTabLastIndex = i;
				return true;
			}
		myTabLastIndex = -1;
	}
	return false;
}
