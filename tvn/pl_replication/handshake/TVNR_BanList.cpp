/*
 * Keeps the ban entries in memory as address numbers and tests peer addresses against them. File
 * text, timed bans and permanent bans all go through PrivAdd, which parses the text, stamps the
 * start time and hands the entry to the list that owns it. IsAllowed walks that list, drops the
 * expired entries it passes and stops at the first match. Permanent bans are also appended to the
 * file, with the player's text behind a "//" so that reading the line back skips it.
 */
#include "TVNR_BanList.h"

#include "QC_Debug.h"
#include "QC_StrConvert.h"
#include "QF_File.h"
#include "QN_WinsockNet.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{
	const char* SkipSpaces(const char* aText)
	{
		while (*aText == ' ' || *aText == '\t')
			++aText;
		return aText;
	}

	// Defuses text from a player for a ban file line: control characters
	// (line breaks among them) become spaces, and "/*" becomes "/ *", so that
	// the text can neither start a line nor open a block comment.
	void AppendDefused(QC_Str<char>& aLine, const char* aText)
	{
		// This holds the character as written, not as read, so a line break between "/" and "*"
		// counts as the space it became.
		char previous = 0;
		for (const char* c = aText; *c; ++c)
		{
			// The cast keeps UTF-8 bytes from 128 up from turning negative where char is signed;
			// they would otherwise pass for control characters.
			char ch = u8(*c) < 32 || *c == 127 ? ' ' : *c;
			if (previous == '/' && ch == '*')
				aLine.AppendChar(' ');
			aLine.AppendChar(ch);
			previous = ch;
		}
	}
}

u32 TVNR_BanList::IPRange::ParseAddress(const char* aText)
{
	s32 a = 0, b = 0, c = 0, d = 0;
	if (!aText || sscanf(aText, "%d.%d.%d.%d", &a, &b, &c, &d) != 4)
		return 0xFFFFFFFFu;
	return (u32(a & 255) << 24) | (u32(b & 255) << 16) | (u32(c & 255) << 8) | u32(d & 255);
}

bool TVNR_BanList::IPRange::ParseAddressStrict(const char* aText, u32& anAddressOut)
{
	const char* at = SkipSpaces(aText);
	u32 address = 0;
	for (s32 part = 0; part < 4; ++part)
	{
		if (part > 0)
		{
			if (*at != '.')
				return false;
			++at;
		}
		if (!isdigit(u8(*at)))
			return false;
		u32 value = 0;
		s32 digits = 0;
		while (isdigit(u8(*at)))
		{
			value = value * 10 + u32(*at - '0');
			++at;
			// Stopping at the fourth digit keeps value far from overflow before the test against
			// 255.
			if (++digits > 3)
				return false;
		}
		if (value > 255)
			return false;
		address = (address << 8) | value;
	}
	at = SkipSpaces(at);
	if (*at != 0)
		return false;
	anAddressOut = address;
	return true;
}

void TVNR_BanList::IPRange::FormatAddress(u32 anAddress, char* aBufferOut)
{
	snprintf(aBufferOut, 16, "%u.%u.%u.%u", anAddress >> 24, (anAddress >> 16) & 255, (anAddress >> 8) & 255,
		anAddress & 255);
}

bool TVNR_BanList::IPRange::SetFromText(const char* aText)
{
	if (!aText)
		return false;
	const char* dash = strchr(aText, '-');
	if (!dash)
	{
		myFirst = ParseAddress(aText);
		myLast = 0;
	}
	else
	{
		std::string first(aText, dash);
		u32 last = 0;
		// The end is checked before any field changes, so a refused text leaves the entry as it
		// was.
		if (!ParseAddressStrict(dash + 1, last))
		{
			QC_LOG("Refused ban range with a malformed end: %s", aText);
			return false;
		}
		myFirst = ParseAddress(first.c_str());
		myLast = last;
	}
	FormatAddress(myFirst, myFirstText);
	if (myLast != 0)
	{
		FormatAddress(myLast, myLastText);
		snprintf(myDisplayText, sizeof(myDisplayText), "%s - %s", myFirstText, myLastText);
	}
	else
	{
		myLastText[0] = 0;
		snprintf(myDisplayText, sizeof(myDisplayText), "%s", myFirstText);
	}
	return true;
}

// 1. A range: first <= A <= last. 2.-5. A single address, or a wildcard when
// its trailing octets are 0 (a.b.c.0 = a.b.c.*, a.b.0.0 = a.b.*.*,
// a.0.0.0 = a.*.*.*). 6. 0.0.0.0 matches nothing.
bool TVNR_BanList::IPRange::Match(u32 anAddress) const
{
	char addressText[16];
	FormatAddress(anAddress, addressText);
	QC_LOG("%s tested against %s", myDisplayText, addressText);
	u64 first = myFirst;
	u64 address = anAddress;
	if (myLast != 0)
		return first <= address && address <= myLast;
	if ((myFirst & 0xFF) != 0)
		return address == first;
	if ((myFirst & 0xFF00) != 0)
		return first <= address && address <= first + 255;
	if ((myFirst & 0xFF0000) != 0)
		return first <= address && address <= first + 65535;
	if ((myFirst & 0xFF000000) != 0)
		return first <= address && address <= first + 16777215;
	return false;
}

TVNR_BanList::TVNR_BanList(const char* aFileName) : myDefaultMinutes(0), myFileName(aFileName ? aFileName : "")
{
	myEntries.Init(16, 16);
	ReadFromFile();
}

TVNR_BanList::~TVNR_BanList()
{
	for (IPRange* entry : myEntries)
		delete entry;
}

void TVNR_BanList::ReadFromFile()
{
	FILE* file = fopen(myFileName.GetText(), "rb");
	if (!file)
	{
		QC_ERROR("Failed to open file %s for reading.", myFileName.GetText());
		return;
	}
	std::vector<char> bytes;
	char chunk[4096];
	size_t got = 0;
	while ((got = fread(chunk, 1, sizeof(chunk), file)) > 0)
		bytes.insert(bytes.end(), chunk, chunk + got);
	fclose(file);
	ReadFromText(bytes.data(), u32(bytes.size()));
}

// Strips "//" comments and "/* ... */" block comments (which may span lines);
// what is left of a line, trimmed and not empty, is one entry text.
u32 TVNR_BanList::ReadFromText(const char* aText, u32 aLength)
{
	u32 added = 0;
	bool inBlockFlag = false;
	std::string line;
	auto finishLine = [&]() {
		size_t begin = line.find_first_not_of(" \t\r");
		size_t end = line.find_last_not_of(" \t\r");
		if (begin != std::string::npos)
		{
			std::string entry = line.substr(begin, end - begin + 1);
			if (PrivAdd(entry.c_str(), 0, nullptr))
				++added;
		}
		line.clear();
	};
	for (u32 i = 0; i < aLength; ++i)
	{
		char c = aText[i];
		char next = i + 1 < aLength ? aText[i + 1] : 0;
		if (inBlockFlag)
		{
			if (c == '*' && next == '/')
			{
				inBlockFlag = false;
				++i;
			}
			else if (c == '\n')
				finishLine();
			continue;
		}
		if (c == '\n')
			finishLine();
		else if (c == '/' && next == '/')
		{
			// This stops on the line break, which the loop's own step then passes, so the line has
			// to be finished here.
			while (i < aLength && aText[i] != '\n')
				++i;
			finishLine();
		}
		else if (c == '/' && next == '*')
		{
			inBlockFlag = true;
			++i;
		}
		else if (c != 0)
			line.push_back(c);
	}
	finishLine();
	return added;
}

bool TVNR_BanList::IsAllowed(const char* anAddressText)
{
	u32 address = IPRange::ParseAddress(anAddressText);
	u32 now = QN_WinsockNet::GetMilliseconds();
	for (s32 i = 0; i < myEntries.Count();)
	{
		IPRange* entry = myEntries[i];
		if (entry->myDuration != 0)
		{
			// Unsigned subtraction carries over a wrap of the clock: a start of 0xFFFFFF00 and a
			// now of 0x100 give 512, less the one taken off below.
			u32 elapsed = now - entry->myStartTime;
			if (entry->myStartTime > now)
				elapsed -= 1;
			if (elapsed > entry->myDuration)
			{
				delete entry;
				// The last entry fills the gap and i stays put, so the moved entry is tested next;
				// the order of the list is not kept.
				myEntries[i] = myEntries[myEntries.Count() - 1];
				(void)myEntries.SetSize(myEntries.Count() - 1);
				continue;
			}
		}
		if (entry->Match(address))
			return false;
		++i;
	}
	return true;
}

u32 TVNR_BanList::MinutesToMilliseconds(u32 aMinutes)
{
	u64 milliseconds = u64(aMinutes) * 60000ull;
	// 71582 minutes still fit; 71583 give 4294980000 and are held at 0xFFFFFFFF, which no elapsed
	// time can exceed, so such a ban does not run out.
	return milliseconds > 0xFFFFFFFFull ? 0xFFFFFFFFu : u32(milliseconds);
}

bool TVNR_BanList::AddTimedBan(const char* anAddressText, s32 aMinutes)
{
	if (aMinutes < 0)
		return false;
	// While the default is 0, a call with 0 minutes gives duration 0, which IsAllowed treats as
	// never expiring.
	u32 minutes = aMinutes == 0 ? myDefaultMinutes : u32(aMinutes);
	return PrivAdd(anAddressText, MinutesToMilliseconds(minutes), nullptr);
}

bool TVNR_BanList::AddPermanentBan(const char* anAddressText, const char16_t* aPlayerName, const char* aReason)
{
	IPRange* entry = nullptr;
	if (!PrivAdd(anAddressText, 0, &entry))
		return false;
	// The entry stays in memory even when the file cannot be written, so false does not mean that
	// the address is still let in.
	return AddToFile(*entry, aPlayerName, aReason);
}

void TVNR_BanList::MakeFileLine(QC_Str<char>& aLineOut, const IPRange& anEntry, const char* aTimeText,
	const char16_t* aPlayerName, const char* aReason)
{
	aLineOut.Format("%s // %s", anEntry.myDisplayText, aTimeText);
	if (aPlayerName)
	{
		QC_Str<char> name;
		QC_WideToUtf8(name, aPlayerName);
		aLineOut += " | ";
		AppendDefused(aLineOut, name.GetText());
	}
	if (aReason)
	{
		aLineOut += " | ";
		AppendDefused(aLineOut, aReason);
	}
	aLineOut += "\r\n";
}

bool TVNR_BanList::AddToFile(const IPRange& anEntry, const char16_t* aPlayerName, const char* aReason)
{
	FILE* file = fopen(myFileName.GetText(), "ab");
	if (!file)
	{
		QC_ERROR("Failed to open file %s for writing.", myFileName.GetText());
		return false;
	}
	char timeText[64] = {};
	QC_LocalTimeText(timeText, false);
	QC_Str<char> line;
	MakeFileLine(line, anEntry, timeText, aPlayerName, aReason);
	bool writtenFlag = fwrite(line.GetText(), 1, line.GetLength(), file) == line.GetLength();
	// fclose stands first in the condition so that the file is closed even after a short write; it
	// can also report buffered data that failed to go out.
	writtenFlag = fclose(file) == 0 && writtenFlag;
	if (!writtenFlag)
		QC_ERROR("Failed to open file %s for writing.", myFileName.GetText());
	return writtenFlag;
}

bool TVNR_BanList::PrivAdd(const char* anAddressText, u32 aDuration, IPRange** anEntryOut)
{
	IPRange* entry = new IPRange();
	if (!entry->SetFromText(anAddressText))
	{
		delete entry;
		return false;
	}
	entry->myStartTime = QN_WinsockNet::GetMilliseconds();
	entry->myDuration = aDuration;
	// The list owns the entry only once Add succeeds; until then each failure has to delete it
	// here.
	if (!myEntries.Add(entry))
	{
		delete entry;
		return false;
	}
	if (anEntryOut)
		*anEntryOut = entry;
	return true;
}
