// QR_Console: the built-in commands the constructor registers (listing,
// toggling and stepping variables, script files, the variables file, aliases,
// tracking) and their registration with the binding and macro commands of
// QR_ConsoleBindings.cpp. Every handler gets the argument buffer
// (TEXT_SIZE bytes); what it leaves there is its reply.
//
// The variables file ("Save", "Load"): text lines "name=value" ending in CR
// LF, one per variable with the saved flag, in registration order; the reader
// stops at the first empty line and accepts a bare LF.
#include "QR_Console.h"

#include "QC_Ascii.h"
#include "QC_StringUtil.h"
#include "QF_File.h"
#include "QI_Time.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace
{
	// Room of a line of a script or variables file (terminator included).
	constexpr u32 ourFileLineSize = 2048;

	// aUserValue has to be the console's own address, which PrivRegisterBuiltIns passes as self.
	// RunAlias gets an alias address instead and must not come through here.
	QR_Console& PrivConsole(uintptr_t aUserValue)
	{
		return *reinterpret_cast<QR_Console*>(aUserValue);
	}

	// The reply, cut to the buffer.
	void PrivReply(char* anArguments, const char* aText)
	{
		// The text goes through "%s" so that a percent sign in it is not read as a format. aText
		// should not point into anArguments, which is being overwritten; the handlers pass
		// literals or separate strings.
		QC_Format(anArguments, QR_Console::TEXT_SIZE, "%s", aText);
	}

	// The blank-separated words of aText (runs of blanks count as one).
	std::vector<QC_Str<char>> PrivWords(const char* aText, const char* aSeparators)
	{
		// The words are copies, so a handler can write its reply over the argument buffer and
		// still use them. With the separators " ,", the text " a,, b" gives "a" and "b".
		std::vector<QC_Str<char>> words;
		const char* at = aText;
		while (*at)
		{
			// The test of *at is needed because strchr also finds the terminating zero of the
			// separators; without it the loop would run past the end of the text.
			while (*at && std::strchr(aSeparators, *at))
				++at;
			const char* start = at;
			while (*at && !std::strchr(aSeparators, *at))
				++at;
			// Separators at the end of the text leave start equal to at, which must not add an
			// empty word.
			if (at > start)
				words.push_back(QC_Str<char>::FromSpan(start, s32(at - start)));
		}
		return words;
	}

	// The pattern of a listing: the argument or "*", with "#" meaning "*".
	QC_Str<char> PrivListPattern(const char* anArguments)
	{
		QC_Str<char> pattern(anArguments[0] ? anArguments : "*");
		pattern.Replace("#", "*");
		return pattern;
	}

	// Commands and variables are merged into one sorted list of name pointers. The pointers refer
	// to the console's own entries, so nothing may be registered between the search and the
	// printing.
	bool PrivList(char* anArguments, uintptr_t aUserValue)
	{
		QR_Console& console = PrivConsole(aUserValue);
		const QC_Str<char> pattern = PrivListPattern(anArguments);
		std::vector<const QR_ConsoleCommand*> commands;
		std::vector<const QR_ConsoleVariable*> variables;
		console.FindCommands(pattern, commands);
		console.FindVariables(pattern, variables);
		std::vector<const char*> names;
		for (const QR_ConsoleCommand* command : commands)
			names.push_back(command->myName);
		for (const QR_ConsoleVariable* variable : variables)
			names.push_back(variable->myName);
		// By character codes, so upper case comes first.
		std::stable_sort(names.begin(), names.end(), [](const char* aFirst, const char* aSecond) { return std::strcmp(aFirst, aSecond) < 0; });
		for (const char* name : names)
			console.Print("%s", name);
		anArguments[0] = 0;
		return true;
	}

	// Unlike "list", the names come out in the order in which FindVariables delivers them, without
	// sorting.
	bool PrivVarList(char* anArguments, uintptr_t aUserValue)
	{
		QR_Console& console = PrivConsole(aUserValue);
		std::vector<const QR_ConsoleVariable*> variables;
		console.FindVariables(PrivListPattern(anArguments), variables);
		for (const QR_ConsoleVariable* variable : variables)
			console.Print("%s", variable->myName.GetText());
		anArguments[0] = 0;
		return true;
	}

	bool PrivCmdList(char* anArguments, uintptr_t aUserValue)
	{
		QR_Console& console = PrivConsole(aUserValue);
		std::vector<const QR_ConsoleCommand*> commands;
		console.FindCommands(PrivListPattern(anArguments), commands);
		for (const QR_ConsoleCommand* command : commands)
			console.Print("%s", command->myName.GetText());
		anArguments[0] = 0;
		return true;
	}

	bool PrivHelp(char* anArguments, uintptr_t aUserValue)
	{
		QR_Console& console = PrivConsole(aUserValue);
		console.Print("--------------------- Command Console --");
		console.Print("cmdlist <pattern> - list commands");
		console.Print("varlist <pattern> - list variables");
		console.Print("qtab 0/1          - change tab mode");
		console.Print("bind              - bind keys to commands");
		console.Print("wildcard (for pattern matching): * or #");
		anArguments[0] = 0;
		return true;
	}

	bool PrivUptime(char* anArguments)
	{
		// The fraction of a second is dropped first. 93784 seconds give 93784 / 86400 = 1 day, 26
		// % 24 = 2 hours and 1563 % 60 = 3 minutes.
		const s64 seconds = s64(QI_Time::ourRealCurrentTime.load());
		QC_Format(anArguments, QR_Console::TEXT_SIZE, "%d days, %d hours, %d minutes", s32(seconds / 86400), s32(seconds / 3600 % 24),
			s32(seconds / 60 % 60));
		return true;
	}

	bool PrivEcho(char* anArguments, uintptr_t aUserValue)
	{
		// Whatever is not "on" switches the echo off, an empty argument included. The comparison
		// has to come before the reply overwrites the argument.
		const bool onFlag = QC_EqualsNoCase(anArguments, "on");
		PrivConsole(aUserValue).SetEchoFlag(onFlag);
		PrivReply(anArguments, onFlag ? "echo: on" : "echo: off");
		return true;
	}

	bool PrivClear(char* anArguments, uintptr_t aUserValue)
	{
		PrivConsole(aUserValue).ClearOutput();
		anArguments[0] = 0;
		return true;
	}

	bool PrivTrack(char* anArguments, uintptr_t aUserValue)
	{
		PrivConsole(aUserValue).Track(anArguments);
		anArguments[0] = 0;
		return true;
	}

	bool PrivUntrack(char* anArguments, uintptr_t aUserValue)
	{
		PrivConsole(aUserValue).Untrack(anArguments);
		anArguments[0] = 0;
		return true;
	}

	bool PrivExec(char* anArguments, uintptr_t aUserValue)
	{
		// The file's lines may run commands that reuse nothing of the buffer,
		// but the name must outlive them.
		const QC_Str<char> name(anArguments);
		anArguments[0] = 0;
		// The result stays true even when the file can't be opened, because ExecFile returns
		// nothing to tell the two cases apart.
		PrivConsole(aUserValue).ExecFile(name);
		return true;
	}

	bool PrivLoad(char* anArguments, uintptr_t aUserValue)
	{
		const QC_Str<char> name(anArguments);
		anArguments[0] = 0;
		// Problems are reported through Print inside LoadVariables, not through the reply or the
		// result.
		PrivConsole(aUserValue).LoadVariables(name);
		return true;
	}

	bool PrivSave(char* anArguments, uintptr_t aUserValue)
	{
		const QC_Str<char> name(anArguments);
		anArguments[0] = 0;
		PrivConsole(aUserValue).SaveVariables(name);
		return true;
	}

	// Reads decimal digits up to the first other character: "12abc" gives 12, while "abc" and an
	// empty text give 0. A caller can't tell a real 0 from a text without a number.
	s32 PrivReadInteger(const char* aText)
	{
		return s32(std::strtol(aText, nullptr, 10));
	}

	// Sets the variable to B if it now equals A, otherwise to A. With "toggle x 1 5", an x of 1
	// becomes 5 and the next call makes it 1 again; an x of 7 first becomes 1. Words after the
	// third are ignored, and a string value can't contain blanks because the arguments are split
	// at them.
	bool PrivToggle(char* anArguments, uintptr_t aUserValue)
	{
		QR_Console& console = PrivConsole(aUserValue);
		const std::vector<QC_Str<char>> words = PrivWords(anArguments, " ");
		if (words.size() < 3)
		{
			PrivReply(anArguments, "Usage: toggle <Var> <Value A> <Value B>");
			return true;
		}
		QR_ConsoleVariable* variable = console.FindVariable(words[0]);
		if (!variable)
		{
			// An unknown variable is the one case that returns false; the reply is then the name
			// as typed. Wrong usage and protected variables explain themselves in the reply and
			// return true.
			PrivReply(anArguments, words[0]);
			return false;
		}
		// Toggling is a write like any other: a protected variable stays.
		if (!(variable->myFlags & QR_CONSOLE_VAR_WRITABLE))
		{
			QC_Format(anArguments, QR_Console::TEXT_SIZE, "%s is write protected!!!", variable->myName.GetText());
			return true;
		}
		// Both pointers refer to the text held by words, not to the argument buffer, so they stay
		// valid until the function ends.
		const char* a = words[1];
		const char* b = words[2];
		// The address carries no type of its own: the cast in each case below must match what
		// myType says about the memory behind it.
		void* address = variable->myAddress;
		switch (variable->myType)
		{
		case QR_CONSOLE_VAR_INT:
		{
			s32& value = *static_cast<s32*>(address);
			value = value == PrivReadInteger(a) ? PrivReadInteger(b) : PrivReadInteger(a);
			break;
		}
		case QR_CONSOLE_VAR_SHORT:
		{
			s16& value = *static_cast<s16*>(address);
			value = s16(value == PrivReadInteger(a) ? PrivReadInteger(b) : PrivReadInteger(a));
			break;
		}
		case QR_CONSOLE_VAR_CHAR:
		{
			s8& value = *static_cast<s8*>(address);
			value = s8(value == PrivReadInteger(a) ? PrivReadInteger(b) : PrivReadInteger(a));
			break;
		}
		// Both values are reduced to zero or non-zero before comparing, so 2 counts as true and a
		// word such as "on" reads as 0. The byte stored is exactly 0 or 1.
		case QR_CONSOLE_VAR_BOOL:
		{
			u8& value = *static_cast<u8*>(address);
			const bool aFlag = PrivReadInteger(a) != 0;
			const bool bFlag = PrivReadInteger(b) != 0;
			value = ((value != 0) == aFlag ? bFlag : aFlag) ? 1 : 0;
			break;
		}
		// The comparison respects upper and lower case, so a value that differs from A just in
		// case is replaced by A.
		case QR_CONSOLE_VAR_STRING:
		{
			QC_Str<char>& value = *static_cast<QC_Str<char>*>(address);
			value = std::strcmp(value, a) == 0 ? b : a;
			break;
		}
		// Float and double variables end up here too, although ForEach can step them.
		default:
			PrivReply(anArguments, "Can't toggle this type of variable.");
			return true;
		}
		PrivReply(anArguments, words[0]);
		return true;
	}

	// Makes a single step per call, not a loop: the variable goes up by one and returns to start
	// when it would reach end. "foreach 0 3 x" called repeatedly takes x from 0 to 1, 2 and back
	// to 0. A value below start is not lifted to it but climbs by one per call.
	bool PrivForEach(char* anArguments, uintptr_t aUserValue)
	{
		QR_Console& console = PrivConsole(aUserValue);
		// Start and end are the first two words; the rest is the name.
		const char* at = anArguments;
		QC_Str<char> bounds[2];
		// The bounds are cut by hand instead of with PrivWords so that the remaining text stays in
		// one piece and a variable name may contain blanks.
		for (QC_Str<char>& bound : bounds)
		{
			while (*at == ' ')
				++at;
			const char* start = at;
			while (*at && *at != ' ')
				++at;
			bound = QC_Str<char>::FromSpan(start, s32(at - start));
		}
		QC_Str<char> name(at);
		name.TrimLeft();
		name.TrimRight();
		const s32 start = PrivReadInteger(bounds[0]);
		const s32 end = PrivReadInteger(bounds[1]);
		QR_ConsoleVariable* variable = name.IsEmpty() ? nullptr : console.FindVariable(name);
		const bool numberFlag = variable
			&& (variable->myType == QR_CONSOLE_VAR_INT || variable->myType == QR_CONSOLE_VAR_SHORT || variable->myType == QR_CONSOLE_VAR_FLOAT
				|| variable->myType == QR_CONSOLE_VAR_DOUBLE);
		// The empty tests are needed because a missing bound reads as 0, like a typed "0".
		// numberFlag is false for a missing variable, so variable is not null after this check.
		if (bounds[0].IsEmpty() || bounds[1].IsEmpty() || start >= end || !numberFlag)
		{
			PrivReply(anArguments, "foreach <start> <end> <variable>");
			return true;
		}
		if (!(variable->myFlags & QR_CONSOLE_VAR_WRITABLE))
		{
			QC_Format(anArguments, QR_Console::TEXT_SIZE, "%s is read-only.", name.GetText());
			return true;
		}
		void* address = variable->myAddress;
		switch (variable->myType)
		{
		case QR_CONSOLE_VAR_INT:
		{
			s32& value = *static_cast<s32*>(address);
			value = value + 1 >= end ? start : value + 1;
			break;
		}
		case QR_CONSOLE_VAR_SHORT:
		{
			s16& value = *static_cast<s16*>(address);
			value = s16(value + 1 >= end ? start : value + 1);
			break;
		}
		// The step is 1 here as well and keeps the fraction: with bounds 0 and 2, a value of 0.5
		// goes to 1.5 and then, since 2.5 is past the end, to 0.
		case QR_CONSOLE_VAR_FLOAT:
		{
			f32& value = *static_cast<f32*>(address);
			value = value + 1.0f >= f32(end) ? f32(start) : value + 1.0f;
			break;
		}
		// numberFlag has let through four types and three are handled above, so this is the
		// double. A type added to numberFlag needs its own case, or it would be written as an f64.
		default:
		{
			f64& value = *static_cast<f64*>(address);
			value = value + 1.0 >= f64(end) ? f64(start) : value + 1.0;
			break;
		}
		}
		anArguments[0] = 0;
		return true;
	}

	bool PrivAlias(char* anArguments, uintptr_t aUserValue)
	{
		QR_Console& console = PrivConsole(aUserValue);
		const char* blank = std::strchr(anArguments, ' ');
		// There must be a blank, a name before it and at least one character after it. "hi echo
		// on" splits at the first blank into the name "hi" and the text "echo on".
		if (!blank || blank == anArguments || !blank[1])
		{
			PrivReply(anArguments, "Usage: alias <name> <...>");
			return true;
		}
		const QC_Str<char> name = QC_Str<char>::FromSpan(anArguments, s32(blank - anArguments));
		const QC_Str<char> text(blank + 1);
		// The command stores the alias address as its user value, so the alias must exist before
		// the command is registered and must live as long as the command can run.
		QR_ConsoleAlias* alias = console.AddAlias(text);
		console.AddCommandWithData(name, QR_Console::RunAlias, reinterpret_cast<uintptr_t>(alias));
		if (console.GetEchoFlag())
			QC_Format(anArguments, QR_Console::TEXT_SIZE, "alias %s: %s", name.GetText(), text.GetText());
		else
			anArguments[0] = 0;
		return true;
	}

	// The binding and macro commands reply through the console's members.
	bool PrivBind(char* anArguments, uintptr_t aUserValue)
	{
		// The reply is collected apart from the buffer, because Bind is still given the arguments
		// in it. Bind's success is passed on as the result.
		QC_Str<char> reply;
		const bool successFlag = PrivConsole(aUserValue).Bind(anArguments, reply);
		PrivReply(anArguments, reply);
		return successFlag;
	}

	// One handler for the console members that take a name and fill a reply. The member is a
	// template argument, so each use is an ordinary function that can be registered without extra
	// data.
	template <void (QR_Console::*Member)(const char*, QC_Str<char>&)>
	bool PrivNamed(char* anArguments, uintptr_t aUserValue)
	{
		// The argument is a name of up to 255 characters.
		char name[QR_Console::MACRO_NAME_SIZE];
		QC_Format(name, sizeof(name), "%s", anArguments);
		QC_Str<char> reply;
		(PrivConsole(aUserValue).*Member)(name, reply);
		PrivReply(anArguments, reply);
		return true;
	}

	bool PrivEndMacro(char* anArguments, uintptr_t aUserValue)
	{
		QC_Str<char> reply;
		PrivConsole(aUserValue).EndMacro(reply);
		PrivReply(anArguments, reply);
		return true;
	}

	bool PrivListMacros(char* anArguments, uintptr_t aUserValue)
	{
		QR_Console& console = PrivConsole(aUserValue);
		for (s32 i = 0; i < console.GetMacroCount(); ++i)
			console.Print("%s", console.GetMacro(i).myName.GetText());
		anArguments[0] = 0;
		return true;
	}

	bool PrivListBinds(char* anArguments, uintptr_t aUserValue)
	{
		QR_Console& console = PrivConsole(aUserValue);
		for (s32 i = 0; i < console.GetBindingCount(); ++i)
			console.Print("%s is bound to %s", console.GetBinding(i).myKeyText.GetText(), console.GetBinding(i).myCommand.GetText());
		// The closing line is a reply and not a printed line, and it also appears when there are
		// no bindings.
		PrivReply(anArguments, "---");
		return true;
	}
}

// Defined with the bindings (they need the keyboard).
bool QR_ConsoleFreeNumpad(char* anArguments);
bool QR_ConsoleFreeKey(char* anArguments, uintptr_t aUserValue);

// The commands keep this console's address, so the console must stay at the same place in memory
// while they are registered. Uptime and FreeNumpad need no console and are registered without
// data.
void QR_Console::PrivRegisterBuiltIns()
{
	const uintptr_t self = reinterpret_cast<uintptr_t>(this);
	AddCommand("Uptime", PrivUptime);
	AddCommandWithData("Track", PrivTrack, self);
	AddCommandWithData("Untrack", PrivUntrack, self);
	AddCommandWithData("Exec", PrivExec, self, true);
	AddCommandWithData("Load", PrivLoad, self, true);
	AddCommandWithData("Save", PrivSave, self, true);
	AddCommandWithData("list", PrivList, self);
	AddCommandWithData("varlist", PrivVarList, self);
	AddCommandWithData("cmdlist", PrivCmdList, self);
	AddCommandWithData("help", PrivHelp, self);
	AddCommandWithData("Toggle", PrivToggle, self);
	AddCommandWithData("Alias", PrivAlias, self);
	AddCommandWithData("ForEach", PrivForEach, self);
	AddCommandWithData("Clear", PrivClear, self);
	AddCommandWithData("Cls", PrivClear, self);
	AddCommandWithData("Echo", PrivEcho, self);
	AddCommandWithData("Bind", PrivBind, self);
	AddCommandWithData("ListBinds", PrivListBinds, self);
	AddCommand("FreeNumpad", QR_ConsoleFreeNumpad);
	AddCommandWithData("FreeKey", QR_ConsoleFreeKey, self);
	AddCommandWithData("RecordMacro", PrivNamed<&QR_Console::StartMacro>, self);
	AddCommandWithData("EndMacro", PrivEndMacro, self);
	AddCommandWithData("PlayMacro", PrivNamed<&QR_Console::RunMacro>, self);
	AddCommandWithData("SaveMacros", PrivNamed<&QR_Console::SaveMacros>, self, true);
	AddCommandWithData("LoadMacros", PrivNamed<&QR_Console::LoadMacros>, self, true);
	AddCommandWithData("ListMacros", PrivListMacros, self);
}

// Adds single words, so a tracked command can't carry arguments. "fps, mem fps" adds "fps" and
// "mem" once; a second entry would run the command twice per frame. A null pointer counts as an
// empty text.
void QR_Console::Track(const char* aWords)
{
	for (const QC_Str<char>& word : PrivWords(aWords ? aWords : "", " ,"))
		if (std::find(myTrackedCommands.begin(), myTrackedCommands.end(), word) == myTrackedCommands.end())
			myTrackedCommands.push_back(word);
}

void QR_Console::Untrack(const char* aWords)
{
	for (const QC_Str<char>& word : PrivWords(aWords ? aWords : "", " ,"))
		for (size_t i = myTrackedCommands.size(); i-- > 0;)
		{
			if (!QC_EqualsNoCase(myTrackedCommands[i], word))
				continue;
			// The last entry fills the gap, so removing "a" from a, b, c leaves c, b. The order in
			// which tracked commands run, and so the order of their output, can change.
			myTrackedCommands[i] = myTrackedCommands.back();
			myTrackedCommands.pop_back();
			break;
		}
}

void QR_Console::ExecFile(const char* aFileName)
{
	QF_File file;
	if (!file.Open(aFileName, QF_File::MODE_READ))
	{
		QC_Str<char> path;
		// The name is tried as given first, then as a path from ourDocumentsPath, which may be
		// unset. If both fail, the function returns without a message.
		if (!ourDocumentsPath || !ourDocumentsPath(path, aFileName) || !file.Open(path, QF_File::MODE_READ))
			return;
	}
	char line[ourFileLineSize];
	while (file.ReadLineRaw(line, sizeof(line)))
		ExecCommand(line, true);
}

void QR_Console::LoadVariables(const char* aFileName)
{
	if (!aFileName || !aFileName[0])
	{
		Print("No filename specified.");
		return;
	}
	QF_File file;
	if (!file.Open(aFileName, QF_File::MODE_READ))
	{
		Print("Failed to load %s.", aFileName);
		return;
	}
	char line[ourFileLineSize];
	while (file.ReadLineRaw(line, sizeof(line)) && line[0])
	{
		// The first "=" separates name and value, so "title=a=b" sets title to "a=b". A line
		// without "=" or with nothing behind it is skipped, and the variable keeps its value.
		char* equals = std::strchr(line, '=');
		if (!equals || !equals[1])
			continue;
		*equals = 0;
		const char* value = equals + 1;
		QR_ConsoleVariable* variable = FindVariable(line);
		// A name that is unknown is reported and the reading goes on, so one outdated line does
		// not stop the rest.
		if (!variable)
			Print("Can't set a variable that doesn't exist: %s = %s", line, value);
		else if (!SetVariableText(*variable, value))
			Print("Failed to set %s.", variable->myName.GetText());
	}
}

void QR_Console::SaveVariables(const char* aFileName)
{
	if (!aFileName || !aFileName[0])
	{
		Print("No filename specified.");
		return;
	}
	QF_File file;
	if (!file.Open(aFileName, QF_File::MODE_WRITE | QF_File::MODE_REPLACE))
	{
		Print("Failed to write to %s.", aFileName);
		return;
	}
	bool writtenFlag = true;
	for (const QR_ConsoleVariable& variable : myVariables)
	{
		if (!(variable.myFlags & QR_CONSOLE_VAR_SAVED))
			continue;
		char value[TEXT_SIZE];
		// A variable whose text can't be produced is reported and left out; the others are still
		// written.
		if (!GetVariableText(variable, value))
		{
			Print("Failed to write %s.", variable.myName.GetText());
			continue;
		}
		QC_Str<char> line(variable.myName);
		line += "=";
		line += value;
		line += "\r\n";
		// Write stands before the flag on purpose: in the other order, the first failure would
		// short-circuit the later writes. One failure is enough to keep the flag false.
		writtenFlag = file.Write(line.GetText(), line.GetLength()) && writtenFlag;
	}
	// Close comes first so that the file is closed even after a failed write, and a failure to
	// close is reported like one.
	if (!file.Close() || !writtenFlag)
		Print("Failed to write to %s.", aFileName);
}

// The console owns the alias through a unique_ptr, so its address stays the same when myAliases
// grows. Commands hold that address as user value.
QR_ConsoleAlias* QR_Console::AddAlias(const char* aText)
{
	myAliases.push_back(std::make_unique<QR_ConsoleAlias>());
	QR_ConsoleAlias* alias = myAliases.back().get();
	alias->myConsole = this;
	alias->myText = aText;
	return alias;
}

bool QR_Console::RunAlias(char* anArguments, uintptr_t aUserValue)
{
	const QR_ConsoleAlias* alias = reinterpret_cast<const QR_ConsoleAlias*>(aUserValue);
	// No separator: the alias text decides whether the arguments start a
	// new word.
	QC_Str<char> line(alias->myText);
	// The arguments are joined before the buffer is emptied. The alias text "echo " with the
	// argument "on" runs "echo on"; without the final blank it would be "echoon".
	line += anArguments;
	anArguments[0] = 0;
	// Nesting is bounded by ExecCommand (MAX_NESTING), which also stops an
	// alias that runs itself.
	alias->myConsole->ExecLine(line, false);
	return true;
}
