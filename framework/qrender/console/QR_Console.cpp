// QR_Console: the registry of variables and commands and the running of
// command lines.
#include "QR_Console.h"

#include "QR_FontMetrics.h"

#include "QC_Ascii.h"
#include "QC_StringUtil.h"

#include <cstring>

namespace
{
	// Room the registry arrays start with; they grow beyond it.
	constexpr size_t ourRegistryRoom = 1024;

	// Copies at most aRoom - 1 characters of the first aLength of aText and
	// terminates the copy.
	void PrivCopyCut(char* aDestination, u32 aRoom, const char* aText, u32 aLength)
	{
		// One character of the room is kept for the terminator: with a room of 8, a text of 10 is
		// cut to 7. aRoom must be at least 1, because 0 - 1 would wrap to a huge unsigned length.
		const u32 length = aLength < aRoom - 1 ? aLength : aRoom - 1;
		std::memcpy(aDestination, aText, length);
		aDestination[length] = 0;
	}
}

QR_Console* QR_Console::ourConsole = nullptr;
QR_Console::DocumentsPathFunction QR_Console::ourDocumentsPath = nullptr;

QR_Console::QR_Console()
{
	myVariables.reserve(ourRegistryRoom);
	myCommands.reserve(ourRegistryRoom);
	myWholeLinePrefixes.push_back("Alias");
	AddVariable("QTab", &myTabMode);
	PrivRegisterBuiltIns();
}

QR_Console::~QR_Console()
{
	// Clears the shared pointer only when it refers to this console, so destroying another
	// instance does not unhook the current one.
	if (ourConsole == this)
		ourConsole = nullptr;
	if (myFont)
		myFont->Release();
}

// Compares names without regard to case and gives -1 when none fits. The index holds only until
// the next registration or removal, which can move entries.
s32 QR_Console::PrivFindVariableIndex(const char* aName) const
{
	for (size_t i = 0; i < myVariables.size(); ++i)
		if (QC_EqualsNoCase(myVariables[i].myName, aName))
			return s32(i);
	return -1;
}

s32 QR_Console::PrivFindCommandIndex(const char* aName) const
{
	for (size_t i = 0; i < myCommands.size(); ++i)
		if (QC_EqualsNoCase(myCommands[i].myName, aName))
			return s32(i);
	return -1;
}

// Takes over the name from any variable or command that had it. Only the address is stored, so the
// variable behind it must live as long as its registration.
void QR_Console::AddVariable(const char* aName, void* anAddress, QR_ConsoleVarType aType)
{
	Remove(aName);
	QR_ConsoleVariable variable;
	variable.myName = aName;
	variable.myAddress = anAddress;
	variable.myFlags = QR_CONSOLE_VAR_READABLE | QR_CONSOLE_VAR_WRITABLE;
	variable.myType = aType;
	myVariables.push_back(variable);
}

void QR_Console::AddCommand(const char* aName, QR_ConsoleHandler aHandler, bool aFileCompletionFlag, const char* aExtensionFilter)
{
	Remove(aName);
	QR_ConsoleCommand command;
	command.myName = aName;
	command.myHandler = aHandler;
	command.myFileCompletionFlag = aFileCompletionFlag;
	command.myExtensionFilter = aExtensionFilter;
	myCommands.push_back(command);
}

// Must follow the registration of the command, as an unknown name is silently ignored. The flag
// belongs to the entry, so replacing the entry discards it.
void QR_Console::SetSecretArguments(const char* aName)
{
	const s32 index = PrivFindCommandIndex(aName);
	if (index >= 0)
		myCommands[size_t(index)].mySecretArgumentsFlag = true;
}

void QR_Console::AddCommandWithData(const char* aName, QR_ConsoleDataHandler aHandler, uintptr_t aUserValue, bool aFileCompletionFlag)
{
	Remove(aName);
	QR_ConsoleCommand command;
	command.myName = aName;
	command.myDataHandler = aHandler;
	command.myUserValue = aUserValue;
	// Tells PrivExecHandler to call myDataHandler with the user value instead of myHandler.
	command.myHasUserValueFlag = true;
	command.myFileCompletionFlag = aFileCompletionFlag;
	myCommands.push_back(command);
}

namespace
{
	// Removes the last entry named aName by moving the array's last entry
	// into its place. True when one was removed.
	template <typename Entry>
	bool PrivRemoveLast(std::vector<Entry>& anEntries, const char* aName)
	{
		// The test comes before the decrement, so the unsigned index ends at 0 without wrapping.
		for (size_t i = anEntries.size(); i-- > 0;)
		{
			if (!QC_EqualsNoCase(anEntries[i].myName, aName))
				continue;
			// Does not keep the order: removing B from A, B, C, D leaves A, D, C. The last entry
			// itself is simply popped.
			if (i + 1 < anEntries.size())
				anEntries[i] = anEntries.back();
			anEntries.pop_back();
			return true;
		}
		return false;
	}
}

void QR_Console::Remove(const char* aName)
{
	// Takes away at most one entry: commands are searched only when no variable had the name.
	if (!PrivRemoveLast(myVariables, aName))
		PrivRemoveLast(myCommands, aName);
}

// The pointer goes into the registry array and is good only until a variable is added or removed.
QR_ConsoleVariable* QR_Console::FindVariable(const char* aName)
{
	const s32 index = PrivFindVariableIndex(aName);
	return index < 0 ? nullptr : &myVariables[size_t(index)];
}

// Appends to aList without clearing it and returns how many were added, not the size of the list.
// The pointers last only until the commands change.
s32 QR_Console::FindCommands(const char* aPattern, std::vector<const QR_ConsoleCommand*>& aList) const
{
	s32 added = 0;
	for (const QR_ConsoleCommand& command : myCommands)
		if (QC_WildcardMatch(command.myName, aPattern))
		{
			aList.push_back(&command);
			++added;
		}
	return added;
}

s32 QR_Console::FindVariables(const char* aPattern, std::vector<const QR_ConsoleVariable*>& aList) const
{
	s32 added = 0;
	for (const QR_ConsoleVariable& variable : myVariables)
		if (QC_WildcardMatch(variable.myName, aPattern))
		{
			aList.push_back(&variable);
			++added;
		}
	return added;
}

void QR_Console::ExecCommand(const char* aLine, bool anInteractiveFlag)
{
	// Held for the whole run, the handler included, so the nesting count and the registry belong
	// to one thread's run at a time.
	QT_MutexLock lock(myLock);
	const char* line = aLine ? aLine : "";
	// Once a line nests too deeply, the whole run it belongs to stops: a
	// line that runs itself twice would otherwise double at every level.
	if (myNestingOverflowFlag)
		return;
	if (myNesting >= MAX_NESTING)
	{
		// Returns before the count is raised, so the decrements of the outer levels still bring it
		// back to 0.
		myNestingOverflowFlag = true;
		QC_ERROR("Command lines nested deeper than %d; \"%s\" and the rest of its run are not run", MAX_NESTING, line);
		Print("Commands nested too deep: %s", line);
		return;
	}
	++myNesting;

	// Only blanks (not tabs) end the command word.
	u32 wordLength = 0;
	while (line[wordLength] && line[wordLength] != ' ')
		++wordLength;
	char word[PRINT_SIZE];
	// Only the word used for the look-up is cut to the buffer; the line itself stays whole for the
	// log, the macro and the history.
	PrivCopyCut(word, PRINT_SIZE, line, wordLength);

	if (anInteractiveFlag)
	{
		// The arguments of a command that takes a secret (a password) stay
		// out of the log.
		const s32 secretIndex = PrivFindVariableIndex(word) < 0 ? PrivFindCommandIndex(word) : -1;
		if (secretIndex >= 0 && myCommands[size_t(secretIndex)].mySecretArgumentsFlag)
			QC_LOG("ExecCommand: %s (arguments not logged)", word);
		else
			QC_LOG("ExecCommand: %s", line);
	}
	// While recording, the line is added to the newest macro and is still run below. ENDMACRO
	// itself is left out, or playing the macro would repeat it.
	if (myRecordingFlag && !myMacros.empty() && QC_CompareNoCaseN(line, "ENDMACRO", 8) != 0)
		myMacros.back().myLines.push_back(line);
	const char* rest = line + wordLength;
	while (*rest == ' ')
		++rest;
	// A separate writable buffer, because the handler receives it as char* and may change it.
	char arguments[TEXT_SIZE];
	PrivCopyCut(arguments, TEXT_SIZE, rest, QC_StrLen(rest));
	if (anInteractiveFlag)
		AddToHistory(line);

	const s32 variableIndex = PrivFindVariableIndex(word);
	const s32 commandIndex = variableIndex < 0 ? PrivFindCommandIndex(word) : -1;
	if (variableIndex >= 0)
		PrivExecVariable(myVariables[size_t(variableIndex)], arguments);
	else if (commandIndex >= 0)
	{
		// A copy: the handler may register or remove entries.
		const QR_ConsoleCommand command = myCommands[size_t(commandIndex)];
		PrivExecHandler(command, arguments);
	}
	else
	{
		// Only the word is queued, without its arguments, until PopUnhandledCommand fetches it.
		myUnhandledCommands.push_back(word);
		if (anInteractiveFlag)
			myHistoryPosition = 0;
	}

	// The overflow flag falls only when the outermost line ends; until then every remaining line
	// of that run returns at once.
	if (--myNesting == 0)
		myNestingOverflowFlag = false;
}

// With arguments it writes, without them it reads. Blanks after the name were skipped by the
// caller, so a name followed by blanks alone still reads. The echo flag silences the value but not
// the refusals.
void QR_Console::PrivExecVariable(QR_ConsoleVariable& aVariable, const char* anArguments)
{
	if (anArguments[0])
	{
		if (!SetVariableText(aVariable, anArguments))
			Print("%s is write protected!!!", aVariable.myName.GetText());
		return;
	}
	char value[TEXT_SIZE];
	if (!GetVariableText(aVariable, value))
		Print("%s is read protected!!!", aVariable.myName.GetText());
	else if (myEchoFlag)
		Print("%s = %s", aVariable.myName.GetText(), value);
}

void QR_Console::PrivExecHandler(const QR_ConsoleCommand& aCommand, char* anArguments)
{
	const bool successFlag = aCommand.myHasUserValueFlag
		? aCommand.myDataHandler(anArguments, aCommand.myUserValue)
		: aCommand.myHandler(anArguments);
	// The buffer is printed as the handler left it, so a handler can answer by writing its reply
	// there or stay silent by emptying it.
	if (!successFlag)
		Print("%s failed (%s).", aCommand.myName.GetText(), anArguments);
	else if (anArguments[0])
		Print("%s", anArguments);
}

// Runs a line as several commands split at semicolons: "a 1; b 2 ;;c" runs "a 1", "b 2" and "c". A
// line starting with one of the whole-line prefixes runs in one piece, so an Alias keeps the
// semicolons of its text. The history gets the full line once, as the pieces run
// non-interactively.
void QR_Console::ExecLine(const char* aLine, bool anAddToHistoryFlag)
{
	const char* line = aLine ? aLine : "";
	if (anAddToHistoryFlag)
		AddToHistory(line);
	for (const QC_Str<char>& prefix : myWholeLinePrefixes)
		if (QC_CompareNoCaseN(line, prefix, prefix.GetLength()) == 0)
		{
			ExecCommand(line, false);
			myHistoryPosition = 0;
			PrivResetTab();
			return;
		}

	// A copy, since the split writes terminators into the text.
	QC_Str<char> pieces(line);
	char* cursor = pieces.GetBuffer();
	while (cursor && *cursor)
	{
		char* end = std::strchr(cursor, ';');
		if (end)
			*end = 0;
		if (*cursor)
		{
			char* piece = QC_TrimLeft(cursor);
			char* pieceEnd = piece + QC_StrLen(piece);
			// The bound keeps the step back from reading before the piece when nothing but blanks
			// is left.
			while (pieceEnd > piece && QC_IsBlank(pieceEnd[-1]))
				*--pieceEnd = 0;
			ExecCommand(piece, false);
		}
		cursor = end ? end + 1 : nullptr;
	}
	myHistoryPosition = 0;
	PrivResetTab();
}

// Hands out the oldest word first; when the queue is empty, aWord is left as it was.
bool QR_Console::PopUnhandledCommand(QC_Str<char>& aWord)
{
	if (myUnhandledCommands.empty())
		return false;
	aWord = myUnhandledCommands.front();
	myUnhandledCommands.pop_front();
	return true;
}
