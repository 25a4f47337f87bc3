// The developer console's game-side helpers and the tweaker.
//
// PL3D_ConsolePrintf and friends print on, run on and register with the one
// developer console (QR_Console::ourConsole); callers test that it exists.
//
// PL3D_Tweaker: an on-screen list of console variables whose values the
// developer changes by dragging the mouse up and down over them ("Tweaker.Add"
// with a pattern, "Tweaker.Remove", "Tweaker.Display", "Tweaker.DumpChanged"
// with an optional file, "default_console_dump.txt" by default). The renderer
// owner's set-up creates it after the console; each frame Update reads the
// keyboard and mouse (QI_Input) and Render draws the list with the GUI
// drawer's first font while "Tweaker.Display" is set.
//
// An entry keeps a copy of its variable's record (name, address, type): the
// console's own records move when it registers or removes entries. Objects
// that remove their console variables (PL3D_RemoveConsoleVariables) take them
// out of the list first. Main thread only.
#pragma once

#include "QC_StrFwd.h"
#include "QC_Types.h"

#include <cstdint>
#include <string>
#include <vector>

using QR_ConsoleHandler = bool (*)(char* aArguments);
using QR_ConsoleDataHandler = bool (*)(char* aArguments, uintptr_t aUserValue);

// The holder of the one developer console (QR_Console::ourConsole).
namespace PL3D_Console
{
	// False at once when a console exists; else makes it with the font of
	// the two names (destroyed again, false, when the font fails), with the
	// input line "~ %s", a cursor blinking '|' and ' ' every 0.5 s and the
	// command "close".
	bool Create(const char* aFontName, const char* aFontFile);
	void Destroy();
	// Display states: 0 closed, 1 and 2 open. Cycle steps (state + 1) mod 3
	// and, opened, scrolls back to the newest line.
	void Close();
	void Cycle();
	s32 GetState();
}

// Formats into 2048 characters (longer output is cut) and prints one line.
void PL3D_ConsolePrintf(const char* aFormat, ...) __attribute__((format(printf, 1, 2)));
void PL3D_ConsoleExec(const char* aLine);
void PL3D_AddConsoleCommand(const char* aName, QR_ConsoleHandler aHandler);
void PL3D_AddConsoleCommandWithData(const char* aName, QR_ConsoleDataHandler aHandler, uintptr_t aValue);
void PL3D_AddConsoleVariable(const char* aName, QC_Str<char>* anAddress);
void PL3D_AddConsoleVariable(const char* aName, bool* anAddress);
void PL3D_AddConsoleVariable(const char* aName, f32* anAddress);
void PL3D_AddConsoleVariable(const char* aName, s32* anAddress);
// The tweaker's entries of the name, then the console's.
void PL3D_RemoveConsoleVariables(const char* aName);

struct PL3D_TweakerEntry
{
	std::string myName;
	void* myAddress = nullptr;
	s32 myType = 0; // QR_ConsoleVarType
	f32 myBox[4] = {0.0f, 0.0f, 0.0f, 0.0f}; // x, y, width, height in pixels, set by Render
	u8 myValueAtSelection[16] = {};
	u8 myValueWhenAdded[16] = {};
};

class PL3D_Tweaker
{
public:
	// Makes the instance, clears "Tweaker.Display" and registers the four
	// entries when a console exists.
	static void Create();
	static void Destroy();
	static PL3D_Tweaker* GetInstance() { return ourInstance; }

	// "Tweaker.Add": the matching variables not listed yet ('#' is '*').
	void Add(const char* aPattern);
	// "Tweaker.Remove": every matching entry, last to first.
	void Remove(const char* aPattern);
	// "Tweaker.DumpChanged".
	void DumpChanged(const char* aFileName);
	// Each frame (keyboard, mouse, a renderer and the display switch).
	void Update();
	void Render();
	// The drag of one frame on a variable.
	void AdjustValue(PL3D_TweakerEntry& anEntry, f32 anAmount);

	// Bytes of a value of the type (strings 0).
	static s32 ValueSize(s32 aType);
	static bool Changed(const PL3D_TweakerEntry& anEntry);

	static inline bool ourDisplayFlag = false; // "Tweaker.Display"
	// Cursor position as fractions of the screen (written by the in-game
	// cursor each frame).
	f32 myCursor[2] = {0.5f, 0.5f};
	std::vector<PL3D_TweakerEntry> myEntries;
	s32 mySelected = -1;
	// No drag is in progress (the next drag frame is the first).
	bool myDragStartFlag = true;

private:
	static inline PL3D_Tweaker* ourInstance = nullptr;
	f32 myRemainder = 0.0f;
	f32 mySavedCursor[2] = {0.0f, 0.0f};
	f32 myLastDeletion = -1000.0f;
	bool myFirstDeletionFlag = true;
	f32 myMouseMove[2] = {0.0f, 0.0f};
};
