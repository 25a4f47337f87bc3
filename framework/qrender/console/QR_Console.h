// QR_Console: the program-wide registry of named, typed variables and named
// commands, and the interpreter of console lines. Every subsystem registers
// its tunables (by the address of their storage) and its debug commands here;
// lines come from the typed input line, key bindings, aliases, macros, script
// files and from code that calls ExecCommand. Replies and messages become the
// console's output lines.
//
// Names are compared ignoring ASCII case and found by linear search in
// registration order. Registered storage belongs to the registrant and must
// outlive its registration; the console never frees it.
//
// Threads: ExecCommand holds the console lock (re-entrant) for its whole run,
// so a command run from another thread does not interleave with one in
// progress, and handlers may run further lines. Registration, printing and
// the output take no lock: they belong to the thread that owns the console
// (the main thread). Pointers to entries (FindVariable, FindCommands,
// FindVariables) stay valid until the next registration or removal.
#pragma once

#include "QC_Debug.h"
#include "QC_Str.h"
#include "QC_Types.h"
#include "QT_Mutex.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

class QR_Console;
class QR_Font;
class QR_FontMetrics;
class QR_Render;

// How a variable's storage is read and written. Shown as / parsed from:
//   INT      s32               "%d"         decimal, as atoi
//   SHORT    s16               "%d"         decimal, as atoi cut to 16 bits
//   CHAR     s8                "%d"         decimal, as atoi cut to 8 bits
//   FLOAT    f32               "%f"         as atof
//   DOUBLE   f64               "%f"         as atof
//   VECTOR3  f32[3]            "%f %f %f"   "(%f,%f,%f)" when the text begins
//                                           with "(", else "%f %f %f";
//                                           components not read keep their value
//   VECTOR2  f32[2]            "%f %f"      as VECTOR3 with two components
//   BOOL     u8, 0 or 1        "yes"/"no"   false for "0", "no", "false" in
//                                           any case, true for anything else
//   STRING   QC_Str<char>      the text     the whole text
enum QR_ConsoleVarType : s32
{
	QR_CONSOLE_VAR_INT = 0,
	QR_CONSOLE_VAR_SHORT = 1,
	QR_CONSOLE_VAR_CHAR = 2,
	QR_CONSOLE_VAR_FLOAT = 3,
	QR_CONSOLE_VAR_DOUBLE = 4,
	QR_CONSOLE_VAR_VECTOR3 = 5,
	QR_CONSOLE_VAR_VECTOR2 = 6,
	QR_CONSOLE_VAR_BOOL = 7,
	QR_CONSOLE_VAR_STRING = 8,
};

// Access flags of a variable.
enum : u32
{
	QR_CONSOLE_VAR_READABLE = 1,
	QR_CONSOLE_VAR_WRITABLE = 2,
	// Written by the console's variable save; no registration sets it.
	QR_CONSOLE_VAR_SAVED = 4,
};

struct QR_ConsoleVariable
{
	QC_Str<char> myName;
	void* myAddress = nullptr;
	u32 myFlags = 0;
	QR_ConsoleVarType myType = QR_CONSOLE_VAR_INT;
};

// A command handler gets the argument buffer (QR_Console::TEXT_SIZE bytes,
// holding the argument text) and returns true on success. Whatever it leaves
// in the buffer is its reply. The data form also gets the user value the
// command was registered with (an integer or the address of a record).
using QR_ConsoleHandler = bool (*)(char* aArguments);
using QR_ConsoleDataHandler = bool (*)(char* aArguments, uintptr_t aUserValue);

struct QR_ConsoleCommand
{
	QC_Str<char> myName;
	// Exactly one is set: myDataHandler when myHasUserValueFlag.
	QR_ConsoleHandler myHandler = nullptr;
	QR_ConsoleDataHandler myDataHandler = nullptr;
	uintptr_t myUserValue = 0;
	bool myHasUserValueFlag = false;
	// File-name completion of the argument, with an optional extension
	// filter (empty: none).
	bool myFileCompletionFlag = false;
	QC_Str<char> myExtensionFilter;
	// The arguments are a secret (a password): a typed line of the command
	// is logged without them.
	bool mySecretArgumentsFlag = false;
};

// An alias made by the built-in Alias command: its text runs, followed by
// the arguments, whenever the alias's name is run. The console owns it and
// keeps it (even after the name is registered anew) until it is destroyed.
struct QR_ConsoleAlias
{
	QR_Console* myConsole = nullptr;
	QC_Str<char> myText;
};

// A key binding (the built-in Bind command): the console line run when a key,
// mouse button or mouse axis fires with exactly the modifiers held.
struct QR_ConsoleBinding
{
	// Modifier bits.
	enum : u32
	{
		SHIFT = 1,
		CTRL = 2,
		ALT = 4,
	};

	// Fire when the key or button goes up rather than down.
	bool myReleaseFlag = false;
	u32 myModifiers = 0;
	// Keyboard key code (the input layer's), mouse button or mouse axis index.
	s32 myCode = 0;
	bool myMouseButtonFlag = false;
	bool myMouseAxisFlag = false;
	// +1 or -1 for an axis; 0 (never fires) when the key text said neither.
	s32 myDirection = 0;
	QC_Str<char> myCommand;
	// The key text as typed, for the listing.
	QC_Str<char> myKeyText;

	// The texts do not count.
	bool IsSameKey(const QR_ConsoleBinding& anOther) const
	{
		return myReleaseFlag == anOther.myReleaseFlag && myModifiers == anOther.myModifiers && myCode == anOther.myCode
			&& myMouseButtonFlag == anOther.myMouseButtonFlag && myMouseAxisFlag == anOther.myMouseAxisFlag
			&& myDirection == anOther.myDirection;
	}
};

// A recorded macro: its name (exact letter case) and its lines in order.
struct QR_ConsoleMacro
{
	QC_Str<char> myName;
	std::vector<QC_Str<char>> myLines;
};

// The console window's display mode, set by its host.
enum QR_ConsoleMode : s32
{
	QR_CONSOLE_HIDDEN = 0,
	// A fifth of the screen, output only.
	QR_CONSOLE_SMALL = 1,
	// Half the screen with the input line.
	QR_CONSOLE_HALF = 2,
	QR_CONSOLE_FULL = 3,
};

class QR_Console
{
public:
	// Room of the argument and value texts (terminator included).
	static constexpr u32 TEXT_SIZE = 4096;
	// Room of a printed text and of a command word (terminator included).
	static constexpr u32 PRINT_SIZE = 2048;
	// The output keeps the newest lines.
	static constexpr u32 OUTPUT_LINES = 100;
	// Markers a line may begin with: tracked output, echoed input.
	static constexpr char TRACKED_MARKER = 13;
	static constexpr char ECHO_MARKER = 7;
	// How deeply command lines may run one another (aliases, script files,
	// handlers that run lines); a deeper line is refused.
	static constexpr s32 MAX_NESTING = 32;
	// The input line holds up to this many characters.
	static constexpr u32 INPUT_LINE_SIZE = 120;
	// The input history keeps the newest lines.
	static constexpr u32 HISTORY_LINES = 20;
	// Room of a macro name and of a macro file name (terminator included).
	static constexpr u32 MACRO_NAME_SIZE = 256;

	// The documents-folder path of a file name (aOut, returned as text):
	// where Exec looks when the name itself is not found. Installed by
	// start-up (PLCO_Directory::GetDocumentsFilePath); null: Exec looks only
	// at the name.
	using DocumentsPathFunction = const char* (*)(QC_Str<char>& aOut, const char* aFileName);
	static DocumentsPathFunction ourDocumentsPath;

	// The console of the process, set by its host when it creates it; null
	// until then and after that console is destroyed (callers that find none
	// register nothing or try again later).
	static QR_Console* ourConsole;

	QR_Console();
	~QR_Console();
	QR_Console(const QR_Console&) = delete;
	QR_Console& operator=(const QR_Console&) = delete;

	// Registration. Each first removes any variable or command of the name
	// (Remove). Variables are registered readable and writable.
	void AddVariable(const char* aName, void* anAddress, QR_ConsoleVarType aType);
	void AddVariable(const char* aName, s32* anAddress) { AddVariable(aName, anAddress, QR_CONSOLE_VAR_INT); }
	void AddVariable(const char* aName, f32* anAddress) { AddVariable(aName, anAddress, QR_CONSOLE_VAR_FLOAT); }
	void AddVariable(const char* aName, bool* anAddress) { AddVariable(aName, anAddress, QR_CONSOLE_VAR_BOOL); }
	void AddVariable(const char* aName, QC_Str<char>* anAddress) { AddVariable(aName, anAddress, QR_CONSOLE_VAR_STRING); }
	// aExtensionFilter may be null (no filter).
	void AddCommand(const char* aName, QR_ConsoleHandler aHandler, bool aFileCompletionFlag = false, const char* aExtensionFilter = nullptr);
	void AddCommandWithData(const char* aName, QR_ConsoleDataHandler aHandler, uintptr_t aUserValue, bool aFileCompletionFlag = false);
	// The registered command aName takes a secret: its typed lines are
	// logged without their arguments.
	void SetSecretArguments(const char* aName);
	// Removes at most one entry: the last variable of the name, else the last
	// command of the name (the array's last entry takes its place).
	void Remove(const char* aName);

	// The first variable of the name, or null.
	QR_ConsoleVariable* FindVariable(const char* aName);
	// Append every command / variable whose name matches the wildcard pattern
	// ("*" and "?", ignoring case), in registration order; return how many.
	s32 FindCommands(const char* aPattern, std::vector<const QR_ConsoleCommand*>& aList) const;
	s32 FindVariables(const char* aPattern, std::vector<const QR_ConsoleVariable*>& aList) const;

	// The value as text into aText (TEXT_SIZE bytes, cut to fit). False when
	// the variable is not readable or its type is unknown.
	bool GetVariableText(const QR_ConsoleVariable& aVariable, char* aText) const;
	// Parses aText into the storage. False when the variable is not writable
	// or its type is unknown.
	bool SetVariableText(QR_ConsoleVariable& aVariable, const char* aText);

	// Runs one command line: "word arguments". A variable's name sets it (with
	// arguments) or prints it; a command's name calls its handler; any other
	// word goes to the queue of unhandled words. Interactive lines are logged
	// and enter the input history. While a macro is recorded every line run
	// (but "EndMacro") is appended to it.
	void ExecCommand(const char* aLine, bool anInteractiveFlag);
	// Runs a line of commands separated by ";", each trimmed; a line that
	// begins with a whole-line prefix ("Alias") runs whole. With the flag the
	// line enters the input history.
	void ExecLine(const char* aLine, bool anAddToHistoryFlag);

	// Built-in commands that code calls too (QR_ConsoleCommands.cpp).
	// Tracked words (cut at blanks and commas) run every frame while the
	// console is shown; Track adds those not there (same case), Untrack
	// removes one of each (any case).
	void Track(const char* aWords);
	void Untrack(const char* aWords);
	// Runs each line of a console script file as typed. A file found neither
	// under its name nor in the documents folder is ignored silently.
	void ExecFile(const char* aFileName);
	// Sets variables from "name=value" lines up to the first empty line /
	// writes every variable with the saved flag that way; problems are
	// printed.
	void LoadVariables(const char* aFileName);
	void SaveVariables(const char* aFileName);
	// A new alias record holding aText, owned by the console.
	QR_ConsoleAlias* AddAlias(const char* aText);
	// The handler of every alias command; aUserValue is its QR_ConsoleAlias.
	static bool RunAlias(char* anArguments, uintptr_t aUserValue);

	// Key bindings and macros (QR_ConsoleBindings.cpp). Each sets aReply to
	// the command's reply. Bind is false only for a key name found in no
	// table.
	bool Bind(const char* aText, QC_Str<char>& aReply);
	s32 GetBindingCount() const { return s32(myBindings.size()); }
	const QR_ConsoleBinding& GetBinding(s32 anIndex) const { return myBindings[size_t(anIndex)]; }
	// The keyboard key code of a key name (ignoring case), or -1.
	static s32 FindKeyCode(const char* aName);
	void StartMacro(const char* aName, QC_Str<char>& aReply);
	void EndMacro(QC_Str<char>& aReply);
	void RunMacro(const char* aName, QC_Str<char>& aReply);
	void SaveMacros(const char* aFileName, QC_Str<char>& aReply);
	void LoadMacros(const char* aFileName, QC_Str<char>& aReply);
	s32 GetMacroCount() const { return s32(myMacros.size()); }
	const QR_ConsoleMacro& GetMacro(s32 anIndex) const { return myMacros[size_t(anIndex)]; }
	bool IsRecordingMacro() const { return myRecordingFlag; }

	// The window's state and input (QR_ConsoleInput.cpp). The host sets the
	// display mode; the console starts hidden.
	QR_ConsoleMode GetDisplayMode() const { return myDisplayMode; }
	void SetDisplayMode(QR_ConsoleMode aMode) { myDisplayMode = aMode; }
	// The key (input layer code) that opens the console: its character is
	// never typed into the input line.
	void SetToggleKey(s32 aKeyCode) { myToggleKey = aKeyCode; }
	// Empties the output (commands Clear and Cls).
	void ClearOutput();
	// Appends a line to the input history unless it equals the newest entry
	// ignoring case; the oldest goes beyond HISTORY_LINES.
	void AddToHistory(const char* aLine);
	s32 GetHistoryCount() const { return s32(myHistory.size()); }
	// Oldest first.
	const char* GetHistoryLine(s32 anIndex) const { return myHistory[size_t(anIndex)]; }
	// One typed character: carriage return runs the input line, backspace
	// deletes before the cursor, Tab completes the word at the end of the
	// line, a character the font can draw is inserted at the cursor. Without
	// a font nothing can be typed.
	void OnChar(char aCharacter);
	// Completes the input line's last word from the candidates: with "QTab"
	// 0 each call steps to the next candidate that begins with the word as
	// first typed (wrapping around); otherwise a unique match is completed
	// and several are listed and completed to their common beginning. True
	// when the line now holds one whole candidate.
	bool Complete(const std::vector<QC_Str<char>>& someCandidates);
	const char* GetInputLine() const { return myInputLine; }
	// Empties the input line (the application does so when it opens the
	// console).
	void ClearInputLine()
	{
		myInputLine.Clear();
		myInputCursor = 0;
	}
	s32 GetInputCursor() const { return myInputCursor; }
	// The frame step: replaces the tracked output, fires at most one key
	// binding while the console is hidden or small, blinks the cursor, and
	// with the input line shown takes the typed text and the editing keys
	// (history, page scrolling, cursor movement, escape); runs the tracked
	// commands while it is shown and not full-screen. Needs the input
	// layer's keyboard; without one only the old tracked output goes.
	void Update();

	// printf-style output, cut to PRINT_SIZE - 1; each line-feed-separated
	// piece becomes an output line.
	QC_PRINTF_FORMAT(2, 3) void Print(const char* aFormat, ...);
	// Adds one output line, wrapped to the screen width in the console font.
	void AddLine(const char* aText);
	s32 GetOutputLineCount() const { return s32(myOutput.size()); }
	// Oldest first; aIndex in [0, GetOutputLineCount()).
	const char* GetOutputLine(s32 aIndex) const { return myOutput[size_t(aIndex)]; }

	// Moves the oldest unhandled command word into aWord; false when none.
	bool PopUnhandledCommand(QC_Str<char>& aWord);

	// Echo (initially on): when off, querying a variable prints nothing.
	bool GetEchoFlag() const { return myEchoFlag; }
	void SetEchoFlag(bool aFlag) { myEchoFlag = aFlag; }

	// The console's font: its glyph widths decide how output lines wrap to
	// the global renderer's screen width and which characters can be typed,
	// its line height the window's. None at first; without a font or a
	// renderer lines do not wrap, nothing can be typed and nothing is drawn.
	// SetFont (folder fonts) releases the current font and takes the
	// renderer's shared bitmap font of that name (face "<name>.ttf", glyph
	// list "<name>.txt") and pixel height (the size text); false when there
	// is none. SetFontMetrics takes one more reference of a font that only
	// measures (the window draws nothing with it) in place of the current one.
	bool SetFont(const char* aFontName, const char* aSizeText);
	void SetFontMetrics(QR_FontMetrics* aFont);
	const QR_FontMetrics* GetFont() const { return myFont; }

	// The window (QR_ConsoleInput.cpp; the drawing is folder fonts').
	// The prompt: up to 15 characters with one "%s" for the input line.
	void SetPromptFormat(const char* aFormat);
	// Cursor glyphs "|" and blank, blink period 0.5 s, phase 0, last blink 0;
	// the enabled flag stays.
	void ResetCursor();
	void SetCursorEnabled(bool anEnabledFlag) { myCursorEnabledFlag = anEnabledFlag; }
	// Hidden, small, half, hidden again; a shown console with a font scrolls
	// back to the newest lines.
	void CycleMode();
	// While shown: moves the view by aLines (negative: back to older lines),
	// no further back than the lines that do not fit the window.
	void Scroll(s32 aLines);
	void ScrollToEnd();
	s32 GetScrollOffset() const { return myScrollOffset; }
	// The window's height in pixels in the current mode, from the renderer's
	// screen height and the font's line height; 0 without either.
	s32 GetWindowHeight() const;
	// Draws the band, the output lines and (half and full screen) the input
	// line with the cursor, under the renderer's device lock (folder fonts).
	void Draw();

	// The frame's tracked commands (the console's frame step calls these):
	// at its start DropTrackedOutput removes the block the previous frame's
	// run added at the end of the output; at its end, while the console is
	// shown and not full-screen, RunTrackedCommands runs every tracked word
	// (the built-in Track command fills the list) and marks the lines they
	// print as that block.
	void DropTrackedOutput();
	void RunTrackedCommands();

private:
	friend class QR_ConsoleTestAccess;

	// Which registry array holds a name: index in it, or -1.
	s32 PrivFindVariableIndex(const char* aName) const;
	s32 PrivFindCommandIndex(const char* aName) const;
	void PrivExecVariable(QR_ConsoleVariable& aVariable, const char* anArguments);
	void PrivExecHandler(const QR_ConsoleCommand& aCommand, char* anArguments);
	void PrivStoreLine(const char* aText);
	void PrivRegisterBuiltIns();
	// Runs the first binding that fires this frame, if any.
	void PrivFireBindings();
	s32 PrivFindMacro(const char* aName) const;
	// Tab completion of the input line (names, or file names after a command
	// that has them) and the end of a completion cycle.
	void PrivTabComplete();
	void PrivResetTab() { myTabLength = -1; }
	// The history, scrolling and cursor keys of the frame step.
	void PrivEditingKeys(const class QI_InputDevice& aKeyboard, f64 aNow);
	// The widest output line in pixels: the screen width less a margin.
	static s32 PrivWidthLimit(const QR_Render& aRender);

	std::vector<QR_ConsoleVariable> myVariables;
	std::vector<QR_ConsoleCommand> myCommands;
	bool myEchoFlag = true;
	std::deque<QC_Str<char>> myOutput;
	std::deque<QC_Str<char>> myUnhandledCommands;
	std::vector<QC_Str<char>> myTrackedCommands;
	// Negative while the frame's tracked commands run; afterwards how many
	// lines that run added.
	s32 myTrackedOutputCount = 0;
	// Lines stored while the tracked commands run.
	s32 myTrackedRunLines = 0;
	std::vector<QC_Str<char>> myWholeLinePrefixes;
	QT_Mutex myLock;
	// Depth of ExecCommand runs in progress, and whether the current run went
	// too deep (then every line of it is refused); guarded by myLock.
	s32 myNesting = 0;
	bool myNestingOverflowFlag = false;
	// One reference each; myDrawFont is the same font when it can draw.
	QR_FontMetrics* myFont = nullptr;
	QR_Font* myDrawFont = nullptr;
	// Tab-completion mode, the console variable "QTab".
	s32 myTabMode = 0;

	std::vector<std::unique_ptr<QR_ConsoleAlias>> myAliases;
	std::vector<QR_ConsoleBinding> myBindings;
	std::vector<QR_ConsoleMacro> myMacros;
	// Lines run are appended to the newest macro.
	bool myRecordingFlag = false;

	QR_ConsoleMode myDisplayMode = QR_CONSOLE_HIDDEN;
	s32 myToggleKey = 0;
	QC_Str<char> myInputLine;
	s32 myInputCursor = 0;
	std::deque<QC_Str<char>> myHistory;
	s32 myHistoryPosition = 0;

	static constexpr s32 PROMPT_SIZE = 15;
	QC_Str<char> myPromptFormat = "%s";
	bool myCursorEnabledFlag = false;
	char myCursorGlyphs[2] = {'|', ' '};
	f32 myBlinkPeriod = 0.5f;
	s32 myBlinkPhase = 0;
	// Real seconds of the frame clock.
	f64 myLastBlinkTime = 0.0;
	f64 myLastCursorMoveTime = -1.0;
	s32 myScrollOffset = 0;
	// The completion cycle: where the word began, its length (-1: no cycle)
	// and the candidate used last.
	s32 myTabStart = 0;
	s32 myTabLength = -1;
	s32 myTabLastIndex = -1;
};
