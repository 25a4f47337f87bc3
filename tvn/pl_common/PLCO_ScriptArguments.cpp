/*
 * Reads the text in one forward pass with one byte of lookahead. ReadTuple handles the brackets
 * and commas, PrivReadValue picks a reader from the first byte of each value, and the cursor is
 * the state they share. A reader that fails may leave the cursor inside a value and the argument
 * half filled, so a failure is final: it goes straight up to PLCO_ReadScriptArguments, which
 * empties the caller's array.
 */
#include "PLCO_ScriptArguments.h"

#include "QC_ByteReader.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace
{
	// A reader of one tuple literal over a bounded cursor.
	class LiteralReader
	{
	public:
		LiteralReader(const u8* aText, u32 aSize) : myCursor(aText, aSize) {}

		// A comma is taken only after a value, so "(1)", "(1,)" and "(1, 2,)" pass while "(,)"
		// fails in PrivReadValue. Whatever follows the closing bracket, other than spaces, fails
		// the whole text.
		bool ReadTuple(std::vector<PLCO_ScriptArgument>& someArguments)
		{
			someArguments.clear();
			PrivSkipBlanks();
			if (!PrivTake('('))
				return false;
			PrivSkipBlanks();
			// The empty tuple needs its own test, because the loop below demands a value first.
			if (PrivTake(')'))
				return PrivAtEnd();
			while (true)
			{
				// Every value takes at least one byte: the loop ends with
				// the text.
				PLCO_ScriptArgument argument;
				if (!PrivReadValue(argument))
					return false;
				someArguments.push_back(argument);
				PrivSkipBlanks();
				if (PrivTake(')'))
					return PrivAtEnd();
				if (!PrivTake(','))
					return false;
				PrivSkipBlanks();
				// A one-element tuple ends in ",)".
				if (PrivTake(')'))
					return PrivAtEnd();
			}
		}

	private:
		// Bytes come back as 0 to 255, so -1 can stand for the end of the text without clashing
		// with one.
		int PrivPeek() const { return myCursor.GetRemaining() > 0 ? *myCursor.GetCurrent() : -1; }
		bool PrivTake(char aChar)
		{
			if (PrivPeek() != static_cast<u8>(aChar))
				return false;
			(void)myCursor.Skip(1);
			return true;
		}
		void PrivSkipBlanks()
		{
			// Only the space counts as blank; a tab or a line end between values fails the tuple.
			while (PrivPeek() == ' ')
				(void)myCursor.Skip(1);
		}
		bool PrivAtEnd()
		{
			PrivSkipBlanks();
			return myCursor.GetRemaining() == 0;
		}
		bool PrivWord(const char* aWord)
		{
			const u32 length = static_cast<u32>(std::strlen(aWord));
			// The length test must come first, as it keeps the comparison inside the text. Without
			// a match nothing is consumed, so the next word or the number reader starts at the
			// same byte.
			if (myCursor.GetRemaining() < length || std::memcmp(myCursor.GetCurrent(), aWord, length) != 0)
				return false;
			return myCursor.Skip(length);
		}

		bool PrivReadValue(PLCO_ScriptArgument& anArgument)
		{
			const int first = PrivPeek();
			if (first == '\'' || first == '"')
				return PrivReadText(anArgument);
			// This is a prefix match: "Truex" gives True here and then fails in ReadTuple, which
			// finds neither a comma nor a bracket.
			if (PrivWord("True") || PrivWord("False"))
			{
				anArgument.myType = PLCO_ScriptArgument::ARGUMENT_BOOL;
				// Both words end in "e"; the letter before tells them apart.
				anArgument.myInt = myCursor.GetCurrent()[-2] == 'u' ? 1 : 0;
				return true;
			}
			return PrivReadNumber(anArgument);
		}

		bool PrivReadNumber(PLCO_ScriptArgument& anArgument)
		{
			char text[64];
			u32 length = 0;
			bool floatFlag = false;
			bool digitFlag = false;
			while (length + 1 < sizeof(text))
			{
				const int c = PrivPeek();
				// A sign belongs to the number only at its start or right after the exponent
				// letter. In "1-2" the number ends at the minus, and ReadTuple then refuses the
				// tuple.
				const bool signFlag = (c == '-' || c == '+') && (length == 0 || text[length - 1] == 'e' || text[length - 1] == 'E');
				if (c >= '0' && c <= '9')
					digitFlag = true;
				else if (c == '.' || c == 'e' || c == 'E')
					floatFlag = true;
				else if (!signFlag)
					break;
				text[length++] = static_cast<char>(c);
				(void)myCursor.Skip(1);
			}
			text[length] = 0;
			// A full buffer may mean that the number was cut, so it is refused: 62 characters is
			// the longest number that passes. The digit test turns away ".", "-" and words such as
			// None.
			if (!digitFlag || length + 1 >= sizeof(text))
				return false;
			char* end = nullptr;
			// The conversions set errno on a range error but do not reset it on success, so an old
			// value would look like a failure.
			errno = 0;
			if (floatFlag)
			{
				anArgument.myType = PLCO_ScriptArgument::ARGUMENT_FLOAT;
				anArgument.myFloat = std::strtod(text, &end);
				// The scan above accepts any mix of digits, dots and exponents; comparing the end
				// pointer is what refuses "1.2.3" and "1e".
				return end == text + length && errno == 0 && std::isfinite(anArgument.myFloat);
			}
			anArgument.myType = PLCO_ScriptArgument::ARGUMENT_INT;
			anArgument.myInt = std::strtoll(text, &end, 10);
			// strtoll saturates outside 64 bits, so errno is what refuses 9223372036854775808, one
			// above the largest value.
			return end == text + length && errno == 0;
		}

		// Expects a code that PrivReadHex has accepted. Code 0x20AC, for example, takes the
		// three-byte branch and appends E2 82 AC. Code 0 appends a zero byte, so the size of the
		// text, not its first zero, marks its end.
		static void PrivAppendUtf8(std::string& aText, u32 aCode)
		{
			if (aCode < 0x80)
				aText += static_cast<char>(aCode);
			else if (aCode < 0x800)
			{
				aText += static_cast<char>(0xC0 | (aCode >> 6));
				aText += static_cast<char>(0x80 | (aCode & 0x3F));
			}
			else if (aCode < 0x10000)
			{
				aText += static_cast<char>(0xE0 | (aCode >> 12));
				aText += static_cast<char>(0x80 | ((aCode >> 6) & 0x3F));
				aText += static_cast<char>(0x80 | (aCode & 0x3F));
			}
			else
			{
				aText += static_cast<char>(0xF0 | (aCode >> 18));
				aText += static_cast<char>(0x80 | ((aCode >> 12) & 0x3F));
				aText += static_cast<char>(0x80 | ((aCode >> 6) & 0x3F));
				aText += static_cast<char>(0x80 | (aCode & 0x3F));
			}
		}

		// Needs exactly aDigits digits in either letter case. The eight digits of the longest
		// escape just fill a u32, so the sum cannot overflow before the range test.
		bool PrivReadHex(u32 aDigits, u32& aCode)
		{
			aCode = 0;
			for (u32 i = 0; i < aDigits; ++i)
			{
				const int c = PrivPeek();
				u32 digit;
				if (c >= '0' && c <= '9')
					digit = u32(c - '0');
				else if (c >= 'a' && c <= 'f')
					digit = u32(c - 'a' + 10);
				else if (c >= 'A' && c <= 'F')
					digit = u32(c - 'A' + 10);
				else
					return false;
				aCode = aCode * 16 + digit;
				(void)myCursor.Skip(1);
			}
			// Surrogates (D800 to DFFF) and codes above 10FFFF have no UTF-8 form and are refused,
			// even when two surrogates would make a pair.
			return aCode <= 0x10FFFF && (aCode < 0xD800 || aCode > 0xDFFF);
		}

		bool PrivReadText(PLCO_ScriptArgument& anArgument)
		{
			// The closing quote must be the same character as the opening one, so "it's" in double
			// quotes needs no escape.
			const int quote = myCursor.ReadU8();
			anArgument.myType = PLCO_ScriptArgument::ARGUMENT_TEXT;
			while (true)
			{
				const int c = PrivPeek();
				if (c < 0)
					return false;
				(void)myCursor.Skip(1);
				if (c == quote)
					return true;
				if (c != '\\')
				{
					anArgument.myText += static_cast<char>(c);
					continue;
				}
				const int escaped = PrivPeek();
				if (escaped < 0)
					return false;
				(void)myCursor.Skip(1);
				u32 code = 0;
				switch (escaped)
				{
				case '\\': anArgument.myText += '\\'; break;
				case '\'': anArgument.myText += '\''; break;
				case '"': anArgument.myText += '"'; break;
				case 'n': anArgument.myText += '\n'; break;
				case 'r': anArgument.myText += '\r'; break;
				case 't': anArgument.myText += '\t'; break;
				// The two digits are a code point and not a raw byte: "\xe9" appends the two bytes
				// C3 A9.
				case 'x':
					if (!PrivReadHex(2, code))
						return false;
					PrivAppendUtf8(anArgument.myText, code);
					break;
				case 'u':
					if (!PrivReadHex(4, code))
						return false;
					PrivAppendUtf8(anArgument.myText, code);
					break;
				case 'U':
					if (!PrivReadHex(8, code))
						return false;
					PrivAppendUtf8(anArgument.myText, code);
					break;
				default: return false;
				}
			}
		}

		QC_ByteReader myCursor;
	};
}

bool PLCO_ReadScriptArguments(const char* aText, u32 aSize, std::vector<PLCO_ScriptArgument>& someArguments)
{
	someArguments.clear();
	if (!aText)
		return false;
	LiteralReader reader(reinterpret_cast<const u8*>(aText), aSize);
	if (reader.ReadTuple(someArguments))
		return true;
	// The values before the bad one were already added: "(1, 2, None)" fails with two in the
	// array.
	someArguments.clear();
	return false;
}
