#include "QC_CommandLine.h"

#include "QC_Ascii.h"
#include "QC_StringUtil.h"
#include "QT_Mutex.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
	// Room of the option text built from arguments or files (4095 and the
	// terminator); the parser reads all of it.
	constexpr u32 OPTION_TEXT_SIZE = 4096;
	constexpr u32 FILE_LINE_SIZE = 4096;

	struct Switch
	{
		std::string myName;
		std::string myValue;
		bool myHasValueFlag = false;
	};

	struct SwitchList
	{
		std::vector<Switch> mySwitches;
		std::string myText;
	};

	// Guarded by PrivLock().
	SwitchList* ourList = nullptr;

	QT_Mutex& PrivLock()
	{
		static QT_Mutex ourMutex;
		return ourMutex;
	}

	// Appends aPart to the option text, cutting silently at its capacity.
	void PrivAppend(char* aText, const char* aPart, std::size_t aPartLength)
	{
		std::size_t length = std::strlen(aText);
		std::size_t room = OPTION_TEXT_SIZE - 1 - length;
		if (aPartLength > room)
			aPartLength = room;
		std::memcpy(aText + length, aPart, aPartLength);
		aText[length + aPartLength] = 0;
	}

	// One argument of the process: a space, then the argument. An argument
	// that holds a space had its quotes removed by the shell; they are put
	// back so that it stays one token.
	// An argument is one token already: one holding a space, or a '-' after
	// its first character (a path such as "/home/a-b/logs"), is quoted so
	// that the text splits back into the same token. One that starts with
	// '-' stays a switch.
	void PrivAppendArgument(char* aText, const char* aArgument)
	{
		PrivAppend(aText, " ", 1);
		bool quoteFlag = std::strchr(aArgument, ' ') != nullptr || (aArgument[0] && aArgument[0] != '-' && std::strchr(aArgument + 1, '-'));
		if (quoteFlag)
			PrivAppend(aText, "\"", 1);
		PrivAppend(aText, aArgument, std::strlen(aArgument));
		if (quoteFlag)
			PrivAppend(aText, "\"", 1);
	}

	// Lines of a command-line file:
	//   lines end with LF (a CR in front of it is dropped); "//" starts a
	//   comment running to the end of the line; blanks (codes 1 to 32) are
	//   trimmed at both ends; empty lines and lines starting with ';' are
	//   skipped; a line keeps at most 4095 characters.
	// Every kept line is appended after one space. A missing file adds nothing
	// (true); a file that exists but cannot be read (a folder in its place, no
	// rights, a read error) is false, with what was read before the error
	// appended.
	bool PrivAppendFileLines(char* aText, const char* aFileName)
	{
		std::FILE* file = std::fopen(aFileName, "rb");
		if (!file)
			return errno == ENOENT || errno == ENOTDIR;
		char line[FILE_LINE_SIZE];
		std::size_t length = 0;
		bool endFlag = false;
		while (!endFlag)
		{
			int c = std::fgetc(file);
			endFlag = c == EOF;
			if (!endFlag && c != '\n')
			{
				if (length < FILE_LINE_SIZE - 1)
					line[length++] = char(c);
				continue;
			}
			line[length] = 0;
			length = 0;
			if (char* comment = std::strstr(line, "//"))
				*comment = 0;
			char* first = line;
			while (QC_IsBlank(*first))
				++first;
			std::size_t kept = std::strlen(first);
			while (kept > 0 && QC_IsBlank(first[kept - 1]))
				--kept;
			if (kept == 0 || first[0] == ';')
				continue;
			PrivAppend(aText, " ", 1);
			PrivAppend(aText, first, kept);
		}
		const bool readFlag = !std::ferror(file);
		std::fclose(file);
		return readFlag;
	}

	// The process's arguments after the program path, from the kernel's copy
	// of argv (NUL-separated).
	void PrivAppendProcessArguments(char* aText)
	{
		std::FILE* file = std::fopen("/proc/self/cmdline", "rb");
		if (!file)
			return;
		std::string arguments;
		char chunk[4096];
		std::size_t got;
		while ((got = std::fread(chunk, 1, sizeof(chunk), file)) > 0)
			arguments.append(chunk, got);
		std::fclose(file);
		std::size_t at = arguments.find('\0');
		while (at != std::string::npos && at + 1 < arguments.size())
		{
			std::size_t next = arguments.find('\0', at + 1);
			std::string argument = arguments.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1);
			PrivAppendArgument(aText, argument.c_str());
			at = next;
		}
	}

	// Splits the text into switches; names are lower-cased, values keep the
	// case they were given (they are often paths, and the disk tells case). A space or the end of the
	// text ends a token, which names a new switch or, when a switch waits for
	// its value, becomes that value (an empty token too: two spaces give an
	// empty value). A '-' outside quotes closes a waiting switch without value
	// and starts a new token after it. Double quotes make one token of what
	// they enclose. An empty token with no waiting switch names nothing.
	void PrivParseText(const char* aText, SwitchList& aList)
	{
		aList.myText = aText;
		const char* text = aList.myText.c_str();

		const char* space = std::strchr(text, ' ');
		const char* start = std::strchr(space ? space : text, '-');
		if (!start)
			return;

		std::size_t tokenStart = std::size_t(start - text);
		bool quoteFlag = false;
		bool pendingFlag = false;
		Switch current;
		for (std::size_t i = tokenStart;; ++i)
		{
			char c = text[i];
			bool endFlag = c == 0;
			if (endFlag || (c == ' ' && !quoteFlag) || (c == '"' && quoteFlag))
			{
				std::string token(text + tokenStart, i - tokenStart);
				if (pendingFlag)
				{
					current.myValue = token;
					current.myHasValueFlag = true;
					aList.mySwitches.push_back(current);
					pendingFlag = false;
				}
				else if (!token.empty())
				{
					current = Switch();
					current.myName = token;
					for (char& c : current.myName)
						c = QC_LowerAscii(c);
					pendingFlag = true;
					if (endFlag)
					{
						aList.mySwitches.push_back(current);
						pendingFlag = false;
					}
				}
				tokenStart = i + 1;
				quoteFlag = false;
			}
			else if (c == '-' && !quoteFlag)
			{
				if (pendingFlag)
				{
					aList.mySwitches.push_back(current);
					pendingFlag = false;
				}
				tokenStart = i + 1;
			}
			else if (c == '"')
			{
				quoteFlag = true;
				tokenStart = i + 1;
			}
			if (endFlag)
				break;
		}
	}

	// The first switch of that name; null when none. Caller holds the lock.
	const Switch* PrivFind(const char* aName)
	{
		if (!ourList || !aName)
			return nullptr;
		for (const Switch& entry : ourList->mySwitches)
			if (entry.myName == aName)
				return &entry;
		return nullptr;
	}

	// Copies the value of the first switch of that name; false when there is
	// no such switch or it has no value.
	bool PrivCopyValue(const char* aName, std::string& aValueOut)
	{
		QT_MutexLock lock(PrivLock());
		const Switch* entry = PrivFind(aName);
		if (!entry || !entry->myHasValueFlag)
			return false;
		aValueOut = entry->myValue;
		return true;
	}

	bool PrivParseOptionText(const char* aText)
	{
		QT_MutexLock lock(PrivLock());
		if (ourList)
			return true;
		SwitchList* list = new SwitchList;
		PrivParseText(aText, *list);
		ourList = list;
		return true;
	}
}

bool QC_CommandLine::Parse(const char* aText)
{
	if (aText)
		return PrivParseOptionText(aText);
	char text[OPTION_TEXT_SIZE] = {};
	PrivAppendProcessArguments(text);
	return PrivParseOptionText(text);
}

bool QC_CommandLine::ParseArguments(s32 aArgCount, const char* const* aArgs, const char* aUserFolder)
{
	char text[OPTION_TEXT_SIZE] = {};
	for (s32 i = 1; i < aArgCount; ++i)
		if (aArgs[i])
			PrivAppendArgument(text, aArgs[i]);
	bool readFlag = true;
	if (aArgCount <= 1)
	{
		readFlag = PrivAppendFileLines(text, "tvncmdline.txt");
		if (aUserFolder && aUserFolder[0])
		{
			std::string userFile = std::string(aUserFolder) + "/tvncmdline.txt";
			readFlag = PrivAppendFileLines(text, userFile.c_str()) && readFlag;
		}
	}
	return PrivParseOptionText(text) && readFlag;
}

bool QC_CommandLine::IsPresent(const char* aName)
{
	QT_MutexLock lock(PrivLock());
	return PrivFind(aName) != nullptr;
}

bool QC_CommandLine::GetStringValue(const char* aName, char* aValueOut, u32 aValueSize)
{
	std::string value;
	if (!aValueOut || aValueSize == 0 || !PrivCopyValue(aName, value))
		return false;
	std::snprintf(aValueOut, aValueSize, "%s", value.c_str());
	return true;
}

bool QC_CommandLine::GetIntValue(const char* aName, s32& aValueOut)
{
	std::string value;
	if (!PrivCopyValue(aName, value))
		return false;
	long number = std::strtol(value.c_str(), nullptr, 10);
	if (number > INT_MAX)
		number = INT_MAX;
	else if (number < INT_MIN)
		number = INT_MIN;
	aValueOut = s32(number);
	return true;
}

bool QC_CommandLine::GetFloatValue(const char* aName, f32& aValueOut)
{
	std::string value;
	if (!PrivCopyValue(aName, value))
		return false;
	aValueOut = f32(QC_ParseDouble(value.c_str()));
	return true;
}

bool QC_CommandLine::AddQuickRecharge()
{
	QT_MutexLock lock(PrivLock());
	if (!ourList || PrivFind("quickrecharge"))
		return false;
	Switch entry;
	entry.myName = "quickrecharge";
	entry.myHasValueFlag = true;
	ourList->mySwitches.push_back(entry);
	return true;
}

void QC_CommandLine::Clear()
{
	QT_MutexLock lock(PrivLock());
	if (ourList)
		ourList->mySwitches.clear();
}

void QC_CommandLine::Destroy()
{
	QT_MutexLock lock(PrivLock());
	delete ourList;
	ourList = nullptr;
}

u32 QC_CommandLine::GetSwitchCount()
{
	QT_MutexLock lock(PrivLock());
	return ourList ? u32(ourList->mySwitches.size()) : 0;
}

bool QC_CommandLine::GetSwitch(u32 aIndex, char* aNameOut, u32 aNameSize, char* aValueOut, u32 aValueSize, bool& aHasValueFlag)
{
	QT_MutexLock lock(PrivLock());
	if (!ourList || aIndex >= ourList->mySwitches.size())
		return false;
	const Switch& entry = ourList->mySwitches[aIndex];
	if (aNameOut && aNameSize)
		std::snprintf(aNameOut, aNameSize, "%s", entry.myName.c_str());
	if (aValueOut && aValueSize)
		std::snprintf(aValueOut, aValueSize, "%s", entry.myValue.c_str());
	aHasValueFlag = entry.myHasValueFlag;
	return true;
}

void QC_CommandLine::PrintSwitches()
{
	u32 count = GetSwitchCount();
	std::printf("Options (%u):\n", count);
	for (u32 i = 0; i < count; ++i)
	{
		char name[256];
		char value[256];
		bool hasValueFlag = false;
		if (!GetSwitch(i, name, sizeof(name), value, sizeof(value), hasValueFlag))
			continue;
		if (hasValueFlag)
			std::printf("  -%s \"%s\"\n", name, value);
		else
			std::printf("  -%s\n", name);
	}
}
