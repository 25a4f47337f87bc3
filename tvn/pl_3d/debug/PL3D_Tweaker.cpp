/*
 * Holds the one developer console and runs an on-screen list of console variables that can be
 * changed with the mouse. Add copies each matching variable's name, address and type into an entry
 * along with its present value; from then on the entry reads and writes the variable straight
 * through that address. Render lays out the rows and stores each row's box, and the next Update
 * tests the cursor against those boxes to select, drag, reset or drop an entry. The selection is
 * an index into the entry list, so code that erases entries must also clear it. Whoever frees a
 * listed variable must first call PL3D_RemoveConsoleVariables.
 */
#include "PL3D_Tweaker.h"

#include "TV3D_ConsoleVariables.h"

#include "QC_StringUtil.h"
#include "QG_GuiDrawer.h"
#include "QI_Input.h"
#include "QI_InputDevice.h"
#include "QI_Time.h"
#include "QR_Console.h"
#include "QR_Render.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace
{
	// Layout in pixels. A column is 300 + 120 = 420 wide. Render counts its rows with a factor of
	// 0.05, which is 1 / locRowHeight, so the two have to change together.
	constexpr f32 locColumnX = 5.0f;
	constexpr f32 locFirstRow = 70.0f;
	constexpr f32 locRowHeight = 20.0f;
	constexpr f32 locNameWidth = 300.0f;
	constexpr f32 locValueWidth = 120.0f;
	// Keyboard buttons: the scan codes, and the combined modifiers.
	constexpr s32 locKeyBackspace = 0x0E;
	// The plain scan code 0x53 with the extended-key bit 0x80 added.
	constexpr s32 locKeyDelete = 0xD3;

	// A pattern with '#' for '*', at most 255 characters.
	std::string locPattern(const char* aPattern)
	{
		// Building a std::string from a null pointer is undefined, so null becomes an empty
		// pattern.
		std::string pattern(aPattern ? aPattern : "");
		if (pattern.size() > 255)
			pattern.resize(255);
		std::replace(pattern.begin(), pattern.end(), '#', '*');
		return pattern;
	}

	// Rebuilds a console record from the entry's own copy, so the value can be formatted without
	// looking the variable up in the console again.
	QR_ConsoleVariable locRecord(const PL3D_TweakerEntry& anEntry)
	{
		QR_ConsoleVariable variable;
		variable.myName = anEntry.myName.c_str();
		variable.myAddress = anEntry.myAddress;
		variable.myFlags = QR_CONSOLE_VAR_READABLE | QR_CONSOLE_VAR_WRITABLE;
		variable.myType = QR_ConsoleVarType(anEntry.myType);
		return variable;
	}

	// The value as text; false when it cannot be read as text.
	bool locValueText(const PL3D_TweakerEntry& anEntry, char* aText)
	{
		// The text buffer must hold QR_Console::TEXT_SIZE characters, as both callers' buffers do.
		QR_Console* console = QR_Console::ourConsole;
		return console && console->GetVariableText(locRecord(anEntry), aText);
	}

	bool locAddCommand(char* anArguments)
	{
		// Adding also shows the list, even when the pattern matches nothing.
		PL3D_Tweaker::ourDisplayFlag = true;
		if (PL3D_Tweaker* tweaker = PL3D_Tweaker::GetInstance())
			tweaker->Add(anArguments);
		// Cleared after Add, because the pattern is read from this same buffer.
		anArguments[0] = 0;
		return true;
	}

	bool locRemoveCommand(char* anArguments)
	{
		if (PL3D_Tweaker* tweaker = PL3D_Tweaker::GetInstance())
			tweaker->Remove(anArguments);
		anArguments[0] = 0;
		return true;
	}

	bool locDumpCommand(char* anArguments)
	{
		if (PL3D_Tweaker* tweaker = PL3D_Tweaker::GetInstance())
			tweaker->DumpChanged(anArguments);
		anArguments[0] = 0;
		return true;
	}
}

// --- The console holder and helpers ---

namespace
{
	bool locCloseCommand(char* anArguments)
	{
		PL3D_Console::Close();
		anArguments[0] = 0;
		return true;
	}
}

bool PL3D_Console::Create(const char* aFontName, const char* aFontFile)
{
	if (QR_Console::ourConsole)
		return false;
	QR_Console* console = new QR_Console();
	// Published before the font is loaded so that Destroy, which works on the shared pointer, can
	// free the console when SetFont fails.
	QR_Console::ourConsole = console;
	if (!console->SetFont(aFontName, aFontFile))
	{
		Destroy();
		return false;
	}
	console->SetPromptFormat("~ %s");
	console->ResetCursor();
	console->SetCursorEnabled(true);
	console->AddCommand("close", &locCloseCommand);
	return true;
}

void PL3D_Console::Destroy()
{
	QR_Console* console = QR_Console::ourConsole;
	// The shared pointer is cleared before the delete, so a helper called while the console is
	// being destroyed finds none. Deleting null is harmless when there was no console.
	QR_Console::ourConsole = nullptr;
	delete console;
}

void PL3D_Console::Close()
{
	if (QR_Console::ourConsole)
		QR_Console::ourConsole->SetDisplayMode(QR_CONSOLE_HIDDEN);
}

void PL3D_Console::Cycle()
{
	QR_Console* console = QR_Console::ourConsole;
	if (!console)
		return;
	// Steps 0, 1, 2 and back to 0, so a third press closes the console.
	const s32 state = (s32(console->GetDisplayMode()) + 1) % 3;
	console->SetDisplayMode(QR_ConsoleMode(state));
	if (state != 0 && console->GetFont())
		console->ScrollToEnd();
}

s32 PL3D_Console::GetState()
{
	return QR_Console::ourConsole ? s32(QR_Console::ourConsole->GetDisplayMode()) : 0;
}

void PL3D_ConsolePrintf(const char* aFormat, ...)
{
	QR_Console* console = QR_Console::ourConsole;
	if (!console)
		return;
	// Room for 2047 characters and the terminator; vsnprintf cuts longer text and still terminates
	// it.
	char text[2048];
	va_list arguments;
	va_start(arguments, aFormat);
	(void)std::vsnprintf(text, sizeof(text), aFormat, arguments);
	va_end(arguments);
	console->AddLine(text);
}

void PL3D_ConsoleExec(const char* aLine)
{
	if (QR_Console::ourConsole)
		QR_Console::ourConsole->ExecCommand(aLine, false);
}

void PL3D_AddConsoleCommand(const char* aName, QR_ConsoleHandler aHandler)
{
	if (QR_Console::ourConsole)
		QR_Console::ourConsole->AddCommand(aName, aHandler);
}

void PL3D_AddConsoleCommandWithData(const char* aName, QR_ConsoleDataHandler aHandler, uintptr_t aValue)
{
	if (QR_Console::ourConsole)
		QR_Console::ourConsole->AddCommandWithData(aName, aHandler, aValue);
}

void PL3D_AddConsoleVariable(const char* aName, QC_Str<char>* anAddress)
{
	if (QR_Console::ourConsole)
		QR_Console::ourConsole->AddVariable(aName, anAddress);
}

void PL3D_AddConsoleVariable(const char* aName, bool* anAddress)
{
	if (QR_Console::ourConsole)
		QR_Console::ourConsole->AddVariable(aName, anAddress);
}

void PL3D_AddConsoleVariable(const char* aName, f32* anAddress)
{
	if (QR_Console::ourConsole)
		QR_Console::ourConsole->AddVariable(aName, anAddress);
}

void PL3D_AddConsoleVariable(const char* aName, s32* anAddress)
{
	if (QR_Console::ourConsole)
		QR_Console::ourConsole->AddVariable(aName, anAddress);
}

void PL3D_RemoveConsoleVariables(const char* aName)
{
	// The tweaker goes first because its entries hold the variable's raw address and would
	// otherwise read and write it after its owner is gone. Names are compared whole and without
	// regard to case; wildcards have no meaning here.
	if (PL3D_Tweaker* tweaker = PL3D_Tweaker::GetInstance())
	{
		// Runs from last to first so that an erase does not move entries still to be visited. The
		// test comes before the decrement, so the unsigned index ends the loop at 0 without
		// wrapping.
		for (size_t i = tweaker->myEntries.size(); i-- > 0;)
			if (strcasecmp(tweaker->myEntries[i].myName.c_str(), aName) == 0)
			{
				tweaker->myEntries.erase(tweaker->myEntries.begin() + std::ptrdiff_t(i));
				// Erasing shifts later entries down, so the old index could point at another
				// variable.
				tweaker->mySelected = -1;
			}
	}
	if (QR_Console::ourConsole)
		QR_Console::ourConsole->Remove(aName);
}

// --- The tweaker ---

void PL3D_Tweaker::Create()
{
	// A second Create starts with an empty list; variables keep the values they were given.
	delete ourInstance;
	ourInstance = new PL3D_Tweaker();
	ourDisplayFlag = false;
	// The sun's and the clouds' variables leave the tweaker's list with them.
	TV3D_ConsoleVariables::ourRemoveHook = &PL3D_RemoveConsoleVariables;
	if (QR_Console* console = QR_Console::ourConsole)
	{
		console->AddCommand("Tweaker.Add", &locAddCommand);
		console->AddCommand("Tweaker.Remove", &locRemoveCommand);
		console->AddVariable("Tweaker.Display", &ourDisplayFlag);
		console->AddCommand("Tweaker.DumpChanged", &locDumpCommand);
	}
}

void PL3D_Tweaker::Destroy()
{
	// The commands are taken away before the instance goes. The remove hook stays set, which works
	// because PL3D_RemoveConsoleVariables checks for an instance.
	if (ourInstance && QR_Console::ourConsole)
		for (const char* name : {"Tweaker.Add", "Tweaker.Remove", "Tweaker.Display", "Tweaker.DumpChanged"})
			QR_Console::ourConsole->Remove(name);
	delete ourInstance;
	ourInstance = nullptr;
}

// Tells how many bytes to save, restore and compare. The largest result, 12, fits the 16-byte
// copies in PL3D_TweakerEntry; a larger type would need larger arrays. A result of 0 means the
// value is neither copied nor reported as changed.
s32 PL3D_Tweaker::ValueSize(s32 aType)
{
	switch (aType)
	{
	case QR_CONSOLE_VAR_INT:
	case QR_CONSOLE_VAR_FLOAT:
		return 4;
	case QR_CONSOLE_VAR_SHORT:
		return 2;
	case QR_CONSOLE_VAR_CHAR:
	case QR_CONSOLE_VAR_BOOL:
		return 1;
	case QR_CONSOLE_VAR_DOUBLE:
	case QR_CONSOLE_VAR_VECTOR2:
		return 8;
	case QR_CONSOLE_VAR_VECTOR3:
		return 12;
	default:
		return 0;
	}
}

bool PL3D_Tweaker::Changed(const PL3D_TweakerEntry& anEntry)
{
	const s32 size = ValueSize(anEntry.myType);
	// Compares bytes, not numbers, so a float that went from 0.0 to -0.0 counts as changed.
	return size > 0 && std::memcmp(anEntry.myAddress, anEntry.myValueWhenAdded, size_t(size)) != 0;
}

void PL3D_Tweaker::Add(const char* aPattern)
{
	QR_Console* console = QR_Console::ourConsole;
	if (!console)
		return;
	std::vector<const QR_ConsoleVariable*> matches;
	(void)console->FindVariables(locPattern(aPattern).c_str(), matches);
	for (const QR_ConsoleVariable* variable : matches)
	{
		// Duplicates are found by address, so a variable registered under two names is listed
		// once, under the first one met.
		const bool listedFlag = std::any_of(myEntries.begin(), myEntries.end(),
			[variable](const PL3D_TweakerEntry& e) { return e.myAddress == variable->myAddress; });
		if (listedFlag)
			continue;
		PL3D_TweakerEntry entry;
		entry.myName = variable->myName.GetText();
		entry.myAddress = variable->myAddress;
		entry.myType = s32(variable->myType);
		// This copy is what Changed compares with and what Backspace restores.
		std::memcpy(entry.myValueWhenAdded, entry.myAddress, size_t(ValueSize(entry.myType)));
		myEntries.push_back(entry);
	}
}

void PL3D_Tweaker::Remove(const char* aPattern)
{
	const std::string pattern = locPattern(aPattern);
	for (size_t i = myEntries.size(); i-- > 0;)
		if (QC_WildcardMatch(myEntries[i].myName.c_str(), pattern.c_str()))
		{
			myEntries.erase(myEntries.begin() + std::ptrdiff_t(i));
			mySelected = -1;
		}
}

void PL3D_Tweaker::DumpChanged(const char* aFileName)
{
	// A missing or empty file name falls back to the default one.
	const std::string name = aFileName && aFileName[0] ? aFileName : "default_console_dump.txt";
	PL3D_ConsolePrintf("Dumping changed variables to %s", name.c_str());
	PL3D_ConsolePrintf("--");
	// Opened for appending, so earlier dumps stay in the file. If it cannot be opened, the values
	// are still printed on the console.
	FILE* file = std::fopen(name.c_str(), "a");
	if (file)
		std::fputs("-------------------[Dumping changed variables]-------------------\n", file);
	// Goes backwards, so the entry added last is printed first. Entries without readable text are
	// skipped.
	for (size_t i = myEntries.size(); i-- > 0;)
	{
		char value[QR_Console::TEXT_SIZE];
		if (!Changed(myEntries[i]) || !locValueText(myEntries[i], value))
			continue;
		PL3D_ConsolePrintf("%-32s  %s", myEntries[i].myName.c_str(), value);
		if (file)
			std::fprintf(file, "%-32s  %s\n", myEntries[i].myName.c_str(), value);
	}
	if (file)
		std::fclose(file);
}

// Adds one frame's mouse movement to the value, scaled by the value's own size so that large
// numbers move faster. Doubles, vectors and strings are left as they are.
void PL3D_Tweaker::AdjustValue(PL3D_TweakerEntry& anEntry, f32 anAmount)
{
	void* address = anEntry.myAddress;
	switch (anEntry.myType)
	{
	case QR_CONSOLE_VAR_INT:
	case QR_CONSOLE_VAR_SHORT:
	case QR_CONSOLE_VAR_CHAR:
	{
		s64 value = 0;
		if (anEntry.myType == QR_CONSOLE_VAR_INT)
			value = *static_cast<s32*>(address);
		else if (anEntry.myType == QR_CONSOLE_VAR_SHORT)
			value = *static_cast<s16*>(address);
		else
			value = *static_cast<s8*>(address);
		// Whole-number types carry the fraction from frame to frame, or slow drags would do
		// nothing. With value 10 and amount 0.01 the step is 35 and x is 0.35, then 0.70, then
		// 1.05: the third frame adds 1 and keeps 0.05. A new drag begins without an old fraction.
		const f32 r = myDragStartFlag ? 0.0f : myRemainder;
		// Twice the value, but at least 35: a value of 100 has step 200, and a value of 0 can
		// still be moved.
		const f32 step = std::max(std::fabs(2.0f * f32(value)), 35.0f);
		const f32 x = r + anAmount * step;
		const s32 n = s32(x);
		if (n == 0)
		{
			myRemainder = x;
			return;
		}
		myRemainder = x - f32(n);
		value += n;
		if (anEntry.myType == QR_CONSOLE_VAR_INT)
			*static_cast<s32*>(address) = s32(value);
		else if (anEntry.myType == QR_CONSOLE_VAR_SHORT)
			*static_cast<s16*>(address) = s16(std::clamp<s64>(value, -32768, 32767));
		else
			*static_cast<s8*>(address) = s8(std::clamp<s64>(value, -128, 127));
		return;
	}
	case QR_CONSOLE_VAR_FLOAT:
	{
		// The step is five times the value with a floor of 0.2. Value 2 and amount 0.1 give 3;
		// without the floor a value of 0 would be stuck there.
		f32& value = *static_cast<f32*>(address);
		const f32 s = std::fabs(5.0f * value);
		value += anAmount * (s > 0.2f ? s : 0.2f);
		return;
	}
	case QR_CONSOLE_VAR_BOOL:
		// Toggles in the first frame of a drag and then waits for a new one; otherwise it would
		// flicker for as long as the button is held.
		if (myDragStartFlag)
			*static_cast<bool*>(address) = !*static_cast<bool*>(address);
		return;
	default:
		return;
	}
}

void PL3D_Tweaker::Update()
{
	QI_Input* input = QI_Input::GetInstance();
	QI_InputDevice* keyboard = input ? input->FindDevice(QI_InputDevice::KIND_KEYBOARD) : nullptr;
	QI_InputDevice* mouse = input ? input->FindDevice(QI_InputDevice::KIND_MOUSE) : nullptr;
	QR_Render* renderer = QR_Render::ourRenderer;
	if (!keyboard || !mouse || !renderer || !ourDisplayFlag)
		return;
	const f32 width = f32(renderer->mySettings.myWidth);
	const f32 height = f32(renderer->mySettings.myHeight);
	// Brought to pixels, the unit of the boxes that Render stores.
	const f32 cursor[2] = {myCursor[0] * width, myCursor[1] * height};
	bool firstNow = false, firstBefore = false, secondNow = false;
	myMouseMove[0] = myMouseMove[1] = 0.0f;
	// A mouse with fewer axes or buttons is treated as still and released.
	if (mouse->GetAxisCount() >= 2 && mouse->GetButtonCount() >= 2)
	{
		myMouseMove[0] = mouse->GetAxis(0)->myDelta;
		myMouseMove[1] = mouse->GetAxis(1)->myDelta;
		firstNow = mouse->IsButtonDown(0);
		firstBefore = mouse->GetButton(0)->myPreviousFlag;
		secondNow = mouse->IsButtonDown(1);
	}
	// 1. - 3.
	if (!firstNow)
		myDragStartFlag = true;
	// While the button was up, the selection is made afresh every frame from the cursor. Once it
	// is held, this step and step 4 are skipped, so the entry stays selected even if the cursor
	// leaves its box.
	if (!firstBefore)
		mySelected = -1;
	// The second button cancels a drag by putting back the value from before it. With the
	// selection cleared, the drag cannot resume until the first button is released.
	if (secondNow)
	{
		if (firstNow && mySelected >= 0)
		{
			PL3D_TweakerEntry& entry = myEntries[size_t(mySelected)];
			std::memcpy(entry.myAddress, entry.myValueAtSelection, size_t(ValueSize(entry.myType)));
		}
		mySelected = -1;
		return;
	}
	// 4.
	if (!firstBefore)
		for (size_t i = 0; i < myEntries.size(); ++i)
		{
			const f32* box = myEntries[i].myBox;
			// The comparisons are strict, so the zero box of an entry that was not drawn can't be
			// hit.
			if (cursor[0] > box[0] && cursor[0] < box[0] + box[2] && cursor[1] > box[1] && cursor[1] < box[1] + box[3])
			{
				mySelected = s32(i);
				// Saved again in each frame of hovering, so it holds the value as it was just
				// before the drag.
				std::memcpy(myEntries[i].myValueAtSelection, myEntries[i].myAddress,
					size_t(ValueSize(myEntries[i].myType)));
			}
		}
	// 5.
	if (firstBefore && firstNow && mySelected >= 0)
	{
		// The first drag frame notes the cursor and later ones put it back, so the cursor stays in
		// place while the mouse movement goes into the value.
		if (myDragStartFlag)
		{
			mySavedCursor[0] = myCursor[0];
			mySavedCursor[1] = myCursor[1];
		}
		else
		{
			myCursor[0] = mySavedCursor[0];
			myCursor[1] = mySavedCursor[1];
		}
		// Negated, so a negative vertical delta raises the value. Ctrl and Shift together multiply
		// by 0.05 * 10 = 0.5.
		f32 amount = -myMouseMove[1];
		if (keyboard->IsButtonDown(QI_Input::KEY_CTRL))
			amount *= 0.05f;
		if (keyboard->IsButtonDown(QI_Input::KEY_SHIFT))
			amount *= 10.0f;
		AdjustValue(myEntries[size_t(mySelected)], amount);
		// Cleared after AdjustValue, which needs the flag to recognise the first frame.
		myDragStartFlag = false;
	}
	// 6. - 7.
	if (mySelected >= 0 && keyboard->IsButtonDown(locKeyBackspace))
	{
		PL3D_TweakerEntry& entry = myEntries[size_t(mySelected)];
		// Comes after the drag, so Backspace wins when both happen in one frame.
		std::memcpy(entry.myAddress, entry.myValueWhenAdded, size_t(ValueSize(entry.myType)));
	}
	const f32 now = QI_Time::ourCurrentTime.load(std::memory_order_relaxed);
	// With Delete held, entries below move up under the cursor and would vanish one per frame; the
	// 0.1 gap on QI_Time's clock slows that down. The very first deletion does not wait.
	if (mySelected >= 0 && keyboard->IsButtonDown(locKeyDelete) && (myFirstDeletionFlag || now - myLastDeletion >= 0.1f))
	{
		myEntries.erase(myEntries.begin() + mySelected);
		mySelected = -1;
		myLastDeletion = now;
		myFirstDeletionFlag = false;
	}
}

void PL3D_Tweaker::Render()
{
	QR_Render* renderer = QR_Render::ourRenderer;
	if (!ourDisplayFlag || !renderer)
		return;
	const f32 width = f32(renderer->mySettings.myWidth);
	const f32 height = f32(renderer->mySettings.myHeight);
	const f32 bottom = height * 0.7f;
	// The list uses the screen down to 70% of its height. At height 1080 that is 756, and (756 -
	// 70) * 0.05 = 34.3 gives 34 rows.
	const s32 rowsPerColumn = s32((bottom - locFirstRow) * 0.05f);
	// Boxes are cleared before the early return below, so entries that get no row this frame
	// cannot be picked by Update.
	for (PL3D_TweakerEntry& entry : myEntries)
		std::fill(entry.myBox, entry.myBox + 4, 0.0f);
	const f32 columnWidth = locNameWidth + locValueWidth;
	if (!(width > locColumnX + columnWidth) || rowsPerColumn <= 0)
		return;
	QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance();
	auto print = [&](f32 aX, f32 aY, const char* aText, const f32 (&aColor)[4]) {
		if (!drawer || !aText[0])
			return;
		u32 color = 0;
		// Packs component 3 into the top byte, then 0, 1 and 2. The factor 255.9 lets 1.0 reach
		// 255 without overflowing a byte; 0.8 becomes 204, so the normal grey is 0xFFCCCCCC.
		for (s32 k : {3, 0, 1, 2})
			color = (color << 8) | u32(s32(aColor[k] * 255.9f));
		const f32 rect[4] = {aX / width, aY / height, (aX + columnWidth) / width, (aY + locRowHeight) / height};
		drawer->PrintTextA(0, rect, aText, color, false);
	};
	static const f32 shadow[4] = {0.01f, 0.01f, 0.01f, 0.99f};
	f32 x = locColumnX;
	size_t next = 0;
	// Columns are added while a full one fits. At width 1280 they start at 5, 425 and 845; the
	// next, at 1265, would end at 1685. Entries beyond the last column are not drawn.
	while (next < myEntries.size() && width > x + columnWidth)
	{
		for (s32 row = 0; row < rowsPerColumn && next < myEntries.size(); ++row, ++next)
		{
			PL3D_TweakerEntry& entry = myEntries[next];
			const f32 y = locFirstRow + locRowHeight * f32(row);
			entry.myBox[0] = x;
			entry.myBox[1] = y;
			entry.myBox[2] = columnWidth;
			entry.myBox[3] = locRowHeight;
			f32 color[4] = {0.8f, 0.8f, 0.8f, 1.0f};
			// Selection wins over the changed tint, so a changed entry turns white while it is
			// selected.
			if (s32(next) == mySelected)
				std::fill(color, color + 4, 1.0f);
			else if (Changed(entry))
			{
				color[0] = 0.9f;
				color[1] = color[2] = 0.6f;
			}
			// The shadow is printed first, one pixel left and down, so that the text lies over it.
			print(x - 1.0f, y + 1.0f, entry.myName.c_str(), shadow);
			print(x, y, entry.myName.c_str(), color);
			char value[QR_Console::TEXT_SIZE];
			if (locValueText(entry, value))
			{
				print(x + locNameWidth - 1.0f, y + 1.0f, value, shadow);
				print(x + locNameWidth, y, value, color);
			}
		}
		x += columnWidth;
	}
}
