#include "IceLocDecoder.h"

#include "QC_Debug.h"
#include "QC_Memory.h"
#include "QC_StrConvert.h"
#include "QF_File.h"

#include <cstdio>
#include <cstring>

namespace
{
	const char EMPTY_MARK[] = "<empty>";
	const u32 EMPTY_MARK_LENGTH = 7;

	// One line's text: the bytes after its first TAB up to the first CR, LF or
	// NUL; marked empty when it begins with "<empty>".
	struct LineText
	{
		const char* myStart;
		u32 myLength;
		bool myEmptyMarkFlag;
	};

	// The length in UTF-16 units of a text written out (never empty).
	bool CalcSpaceNeeded(const LineText& aText, u32& aUnits)
	{
		if (aText.myLength == 0)
		{
			QC_ERROR("ERROR_INVALID_PARAMETER");
			return false;
		}
		aUnits = QC_Utf8ToWide(nullptr, 0, aText.myStart, s32(aText.myLength));
		return true;
	}

	// Converts into aOut (room for the units and the terminator) and turns
	// each backslash-n into a space and a line feed.
	void DecodeLocString(const LineText& aText, char16_t* aOut, u32 aUnits)
	{
		QC_Utf8ToWide(aOut, aUnits, aText.myStart, s32(aText.myLength));
		for (u32 i = 0; i + 1 < aUnits; ++i)
		{
			if (aOut[i] == u'\\' && aOut[i + 1] == u'n')
			{
				aOut[i] = u' ';
				aOut[i + 1] = u'\n';
			}
		}
		aOut[aUnits] = 0;
	}

	// Walks the lines of the content after the byte-order mark. The first
	// walk (aEntries null) counts lines and UTF-16 units; the second fills
	// the entries and texts that the first sized.
	class LineWalker
	{
	public:
		LineWalker(const char* aLocName, const char* aBegin, const char* aEnd)
			: myLocName(aLocName), myBegin(aBegin), myEnd(aEnd) {}

		bool Walk(u32& aLineCount, u64& aUnitCount, char16_t** aEntries, char16_t* aTexts)
		{
			aLineCount = 0;
			aUnitCount = 0;
			for (const char* line = myBegin; line < myEnd;)
			{
				const char* lineEnd = static_cast<const char*>(std::memchr(line, '\n', std::size_t(myEnd - line)));
				// The content ends with a line feed, so every line has one.
				const char* tab = static_cast<const char*>(std::memchr(line, '\t', std::size_t(lineEnd - line)));
				if (!tab)
				{
					QC_ERROR("Found line without a tab delimiter in file '%s' in line %i", myLocName, s32(aLineCount));
					return false;
				}
				LineText text = ReadText(tab + 1, lineEnd);
				u32 units = 0;
				if (!text.myEmptyMarkFlag && !CalcSpaceNeeded(text, units))
					return false;
				if (aEntries)
				{
					char16_t* out = aTexts + aUnitCount;
					aEntries[aLineCount] = out;
					if (text.myEmptyMarkFlag)
						out[0] = 0;
					else
						DecodeLocString(text, out, units);
				}
				aUnitCount += u64(units) + 1;
				++aLineCount;
				line = lineEnd + 1;
			}
			return true;
		}

	private:
		static LineText ReadText(const char* aStart, const char* aLineEnd)
		{
			LineText text = {aStart, 0, false};
			if (u32(aLineEnd - aStart) >= EMPTY_MARK_LENGTH && std::memcmp(aStart, EMPTY_MARK, EMPTY_MARK_LENGTH) == 0)
			{
				text.myEmptyMarkFlag = true;
				return text;
			}
			const char* end = aStart;
			while (end < aLineEnd && *end != '\r' && *end != 0)
				++end;
			text.myLength = u32(end - aStart);
			return text;
		}

		const char* myLocName;
		const char* myBegin;
		const char* myEnd;
	};
}

void IceLocDecoder::Free()
{
	QC_Free(myEntries);
	myEntries = nullptr;
	myCount = 0;
}

bool IceLocDecoder::Load(IceLocDecoder& aTable, const char* aIceFileName)
{
	aTable.Free();
	if (!aIceFileName || !aIceFileName[0])
		return false;

	char locName[256 + 4];
	std::snprintf(locName, 256, "%s", aIceFileName);
	char* dot = std::strrchr(locName, '.');
	if (dot)
		*dot = 0;
	std::strcat(locName, ".loc");

	QF_File file;
	if (!file.Open(locName, QF_File::MODE_READ))
		return false;
	const char* content = reinterpret_cast<const char*>(file.GetData());
	u32 size = file.GetSize();
	if (size < 3 || u8(content[0]) != 0xEF || u8(content[1]) != 0xBB || u8(content[2]) != 0xBF)
		return false;
	if (size > 3 && content[size - 1] != '\n')
	{
		QC_ERROR("Locfile %s is not correctly terminated with a new line!", locName);
		return false;
	}

	LineWalker walker(locName, content + 3, content + size);
	u32 lineCount = 0;
	u64 unitCount = 0;
	if (!walker.Walk(lineCount, unitCount, nullptr, nullptr))
		return false;
	if (lineCount == 0)
		return true;

	u64 bytes = u64(lineCount) * sizeof(char16_t*) + unitCount * sizeof(char16_t);
	char16_t** entries = static_cast<char16_t**>(QC_Malloc(std::size_t(bytes)));
	char16_t* texts = reinterpret_cast<char16_t*>(entries + lineCount);
	u32 filledLines = 0;
	u64 filledUnits = 0;
	if (!walker.Walk(filledLines, filledUnits, entries, texts))
	{
		QC_Free(entries);
		return false;
	}
	aTable.myEntries = entries;
	aTable.myCount = lineCount;
	return true;
}
