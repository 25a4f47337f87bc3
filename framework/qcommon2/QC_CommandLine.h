// The option list: the switches the program was started with, in the form
// "-name value" (a dash, the name, a space, an optional value). One list
// exists per process; every subsystem asks it by name:
//
//     if (QC_CommandLine::IsPresent("debugspam")) ...
//     s32 width = 1024;
//     QC_CommandLine::GetIntValue("width", width);   // keeps 1024 when absent
//
// Names are lower-cased while parsing: ask with lower-case names. Values keep
// the case they were given, so a path reaches the disk as it was typed;
// compare a text value ignoring case. Before the list is parsed and after
// Destroy every switch counts as absent.
//
// Threads: any thread may query at any time. The list is guarded by a lock,
// so the one change after start-up (AddQuickRecharge) and Destroy are safe
// against readers; queries copy values out and hand out no pointers into the
// list.
#pragma once

#include "QC_Types.h"

class QC_CommandLine
{
public:
	// Parses aText into the process-wide list. The switches start at the first
	// '-' after the first space (a leading program path is skipped that way);
	// the whole text counts. A null text means the process's own
	// arguments. When a list exists already nothing changes and true is
	// returned.
	[[nodiscard]] static bool Parse(const char* aText);

	// Builds the list from the program's arguments aArgs[1 .. aArgCount - 1].
	// Without arguments the lines of "tvncmdline.txt" in the working folder
	// are used, then those of "tvncmdline.txt" in aUserFolder (may be null).
	// False when such a file exists but cannot be read (the list is still
	// built from what was read).
	[[nodiscard]] static bool ParseArguments(s32 aArgCount, const char* const* aArgs, const char* aUserFolder);

	// Exact, case-sensitive name comparison; the first switch of a name counts.
	static bool IsPresent(const char* aName);
	// False, with the output untouched, when the switch is absent or has no
	// value. The value is cut to fit aValueSize (terminator included).
	static bool GetStringValue(const char* aName, char* aValueOut, u32 aValueSize);
	// Leading decimal digits of the value (0 when there are none).
	static bool GetIntValue(const char* aName, s32& aValueOut);
	// The value read as a floating-point number (C locale).
	static bool GetFloatValue(const char* aName, f32& aValueOut);

	// Adds "quickrecharge" with an empty value. False when a switch of that
	// name exists already or no list has been parsed.
	static bool AddQuickRecharge();

	// Empties the list; it stays parsed (a later Parse changes nothing).
	static void Clear();
	// Deletes the list: every switch is absent until the next Parse.
	static void Destroy();

	// Walking the list in order, for start-up reports. GetSwitch copies the
	// name and value of switch aIndex (each cut to its buffer); aHasValueFlag
	// tells a switch without value from one with an empty value. False when
	// aIndex is out of range.
	static u32 GetSwitchCount();
	static bool GetSwitch(u32 aIndex, char* aNameOut, u32 aNameSize, char* aValueOut, u32 aValueSize, bool& aHasValueFlag);
	// Prints "Options (n):" and one line per switch ("  -name" or
	// "  -name \"value\"") to standard output.
	static void PrintSwitches();
};
