/*
 * Formats UTF-16 text by walking the format once and sending each unit to a WideSink, which stores
 * what fits and counts everything. PutDirective parses one directive into a Directive record and
 * hands it to the helper for its conversion, which reads the argument and emits the result. Text
 * and characters are padded here, while numbers and pointers are first written by the narrow
 * QC_Format and then widened byte by byte. The argument list is passed by reference throughout, so
 * arguments must be read in the order of the format: width, precision, value. A false result from
 * a helper ends the walk and becomes -1.
 */
#include "QC_WideFormat.h"

#include "QC_Memory.h"
#include "QC_StringUtil.h"

#include <climits>
#include <cstddef>
#include <cstring>
#include <type_traits>

namespace
{
	// Collects output, counting every unit even when the buffer is full.
	struct WideSink
	{
		char16_t* myBuffer;
		u64 mySize;
		u64 myCount;

		void Put(char16_t aUnit)
		{
			// One unit stays reserved for the terminator: with size 4, units 0 to 2 are stored. A
			// size of 0 stores nothing, so a null buffer is never touched.
			if (myCount + 1 < mySize)
				myBuffer[myCount] = aUnit;
			++myCount;
		}

		void PutRepeated(char16_t aUnit, u64 aCount)
		{
			// Only units that fit are looped over and the rest is added in one step, so a huge
			// width costs no time beyond the buffer. With size 4 and an empty sink, 10 blanks
			// store 3 and then add 7.
			for (; aCount && myCount + 1 < mySize; --aCount)
				Put(aUnit);
			myCount += aCount;
		}
	};

	enum LengthKind
	{
		LENGTH_DEFAULT,
		LENGTH_CHAR,
		LENGTH_SHORT,
		LENGTH_LONG,
		LENGTH_64,
		LENGTH_POINTER,
		LENGTH_LONG_DOUBLE,
		LENGTH_WIDE,
	};

	struct Directive
	{
		bool myLeftFlag = false;
		bool myPlusFlag = false;
		bool mySpaceFlag = false;
		bool myAltFlag = false;
		bool myZeroFlag = false;
		s32 myWidth = 0;
		// -1 means no precision was given; the narrow formatter also takes a negative '*'
		// precision as absent.
		s32 myPrecision = -1;
		LengthKind myLength = LENGTH_DEFAULT;
	};

	// Reads a decimal count, saturating so that an absurd width fails the
	// format instead of overflowing.
	s32 ReadCount(const char16_t*& aCursor)
	{
		s64 value = 0;
		while (*aCursor >= u'0' && *aCursor <= u'9')
		{
			// The value is at most INT_MAX before this step, so ten times it plus a digit fits 64
			// bits. Without digits the result is 0, which makes a lone '.' a precision of 0.
			value = value * 10 + (*aCursor - u'0');
			if (value > INT_MAX)
				value = INT_MAX;
			++aCursor;
		}
		return s32(value);
	}

	void ReadLength(const char16_t*& aCursor, Directive& aDirective)
	{
		switch (*aCursor)
		{
		case u'h':
			++aCursor;
			if (*aCursor == u'h')
			{
				++aCursor;
				aDirective.myLength = LENGTH_CHAR;
			}
			else
				aDirective.myLength = LENGTH_SHORT;
			return;
		case u'l':
			++aCursor;
			if (*aCursor == u'l')
			{
				++aCursor;
				aDirective.myLength = LENGTH_64;
			}
			else
				aDirective.myLength = LENGTH_LONG;
			return;
		case u'w':
			++aCursor;
			aDirective.myLength = LENGTH_WIDE;
			return;
		case u'L':
			++aCursor;
			aDirective.myLength = LENGTH_LONG_DOUBLE;
			return;
		case u'q':
		case u'j':
			++aCursor;
			aDirective.myLength = LENGTH_64;
			return;
		case u'z':
		case u't':
			++aCursor;
			aDirective.myLength = LENGTH_POINTER;
			return;
		case u'I':
			// The && stops at the first mismatch, so a format ending right after the 'I' is not
			// read past its terminator.
			if (aCursor[1] == u'6' && aCursor[2] == u'4')
			{
				aCursor += 3;
				aDirective.myLength = LENGTH_64;
			}
			else if (aCursor[1] == u'3' && aCursor[2] == u'2')
			{
				aCursor += 3;
				aDirective.myLength = LENGTH_LONG;
			}
			else
			{
				++aCursor;
				aDirective.myLength = LENGTH_POINTER;
			}
			return;
		default:
			return;
		}
	}

	// "%" + flags + width + precision + aLength + aConversion, for the
	// narrow formatter.
	void BuildNarrowSpec(char* aSpec, const Directive& aDirective, const char* aLength, char aConversion)
	{
		// The longest result is '%', five flags, "*.*", "ll", the conversion and the terminator:
		// 13 bytes, which the caller's array must hold.
		char* out = aSpec;
		*out++ = '%';
		if (aDirective.myLeftFlag)
			*out++ = '-';
		if (aDirective.myPlusFlag)
			*out++ = '+';
		if (aDirective.mySpaceFlag)
			*out++ = ' ';
		if (aDirective.myAltFlag)
			*out++ = '#';
		if (aDirective.myZeroFlag)
			*out++ = '0';
		*out++ = '*';
		*out++ = '.';
		*out++ = '*';
		while (*aLength)
			*out++ = *aLength++;
		*out++ = aConversion;
		*out = 0;
	}

	// Formats one number through the narrow formatter (C locale) and widens
	// the bytes. Returns false when the narrow formatter fails.
	// Numbers are made whole by the narrow formatter before they are copied,
	// so their width and precision are bounded.
	const s32 ourMaxNumberField = 0xFFFF;

	template <typename Value>
	bool PutNumber(WideSink& aSink, const Directive& aDirective, const char* aLength, char aConversion, Value aValue)
	{
		if (aDirective.myWidth > ourMaxNumberField || aDirective.myPrecision > ourMaxNumberField)
			return false;
		char narrowFormat[24];
		BuildNarrowSpec(narrowFormat, aDirective, aLength, aConversion);
		char local[128];
		s32 length = QC_Format(local, sizeof(local), narrowFormat, aDirective.myWidth, aDirective.myPrecision, aValue);
		if (length < 0)
			return false;
		char* text = local;
		// A length of 128 or more means the local array cut the text, so it is formatted again
		// into a heap block of the exact size.
		if (u32(length) >= sizeof(local))
		{
			text = static_cast<char*>(QC_Malloc(u32(length) + 1));
			QC_Format(text, u32(length) + 1, narrowFormat, aDirective.myWidth, aDirective.myPrecision, aValue);
		}
		// The u8 cast keeps a byte above 127 from being sign-extended into a different unit.
		for (s32 i = 0; i < length; ++i)
			aSink.Put(char16_t(u8(text[i])));
		if (text != local)
			QC_Free(text);
		return true;
	}

	void PutPadding(WideSink& aSink, const Directive& aDirective, u64 aLength)
	{
		// Comparing first keeps the unsigned subtraction from wrapping when the text is as wide as
		// the field or wider.
		if (u64(aDirective.myWidth) > aLength)
			aSink.PutRepeated(u' ', u64(aDirective.myWidth) - aLength);
	}

	template <typename Char>
	void PutText(WideSink& aSink, const Directive& aDirective, const Char* aText)
	{
		static const Char ourNull[] = {'(', 'n', 'u', 'l', 'l', ')', 0};
		if (!aText)
			aText = ourNull;
		// The length must be known before anything is emitted, because right-aligned text needs
		// its padding first. "%6.3s" with wide "abcdef" gives length 3, so three blanks and then
		// "abc".
		u64 length = 0;
		while (aText[length] && (aDirective.myPrecision < 0 || length < u64(aDirective.myPrecision)))
			++length;
		if (!aDirective.myLeftFlag)
			PutPadding(aSink, aDirective, length);
		for (u64 i = 0; i < length; ++i)
			aSink.Put(char16_t(std::make_unsigned_t<Char>(aText[i])));
		if (aDirective.myLeftFlag)
			PutPadding(aSink, aDirective, length);
	}

	void PutCharacter(WideSink& aSink, const Directive& aDirective, char16_t aUnit)
	{
		if (!aDirective.myLeftFlag)
			PutPadding(aSink, aDirective, 1);
		aSink.Put(aUnit);
		if (aDirective.myLeftFlag)
			PutPadding(aSink, aDirective, 1);
	}

	bool PutSigned(WideSink& aSink, const Directive& aDirective, char aConversion, va_list& aArgs)
	{
		long long value;
		switch (aDirective.myLength)
		{
		// Variadic arguments narrower than int arrive promoted, so they are read as int and cut
		// afterwards: "%hhd" with 300 prints 44.
		case LENGTH_CHAR: value = static_cast<signed char>(va_arg(aArgs, int)); break;
		case LENGTH_SHORT: value = static_cast<short>(va_arg(aArgs, int)); break;
		case LENGTH_64:
		case LENGTH_LONG_DOUBLE: value = va_arg(aArgs, long long); break;
		case LENGTH_POINTER: value = va_arg(aArgs, std::ptrdiff_t); break;
		default: value = va_arg(aArgs, int); break;
		}
		// The value is already widened to long long, so the narrow length is "ll" whatever the
		// directive said.
		return PutNumber(aSink, aDirective, "ll", aConversion, value);
	}

	bool PutUnsigned(WideSink& aSink, const Directive& aDirective, char aConversion, va_list& aArgs)
	{
		unsigned long long value;
		switch (aDirective.myLength)
		{
		case LENGTH_CHAR: value = static_cast<unsigned char>(va_arg(aArgs, unsigned int)); break;
		case LENGTH_SHORT: value = static_cast<unsigned short>(va_arg(aArgs, unsigned int)); break;
		case LENGTH_64:
		case LENGTH_LONG_DOUBLE: value = va_arg(aArgs, unsigned long long); break;
		case LENGTH_POINTER: value = va_arg(aArgs, std::size_t); break;
		// Reading as unsigned int before widening keeps the upper half zero, so "%x" with -1
		// prints ffffffff and not sixteen digits.
		default: value = va_arg(aArgs, unsigned int); break;
		}
		return PutNumber(aSink, aDirective, "ll", aConversion, value);
	}

	bool PutFloat(WideSink& aSink, const Directive& aDirective, char aConversion, va_list& aArgs)
	{
		if (aDirective.myLength == LENGTH_LONG_DOUBLE)
			return PutNumber(aSink, aDirective, "L", aConversion, va_arg(aArgs, long double));
		return PutNumber(aSink, aDirective, "", aConversion, va_arg(aArgs, double));
	}

	bool PutPointer(WideSink& aSink, const Directive& aDirective, va_list& aArgs)
	{
		// The narrow %p takes only the '-' flag and a width.
		if (aDirective.myWidth > ourMaxNumberField)
			return false;
		const char* narrowFormat = aDirective.myLeftFlag ? "%-*p" : "%*p";
		void* value = va_arg(aArgs, void*);
		char local[64];
		s32 length = QC_Format(local, sizeof(local), narrowFormat, aDirective.myWidth, value);
		if (length < 0)
			return false;
		char* text = local;
		if (u32(length) >= sizeof(local))
		{
			text = static_cast<char*>(QC_Malloc(u32(length) + 1));
			QC_Format(text, u32(length) + 1, narrowFormat, aDirective.myWidth, value);
		}
		for (s32 i = 0; i < length; ++i)
			aSink.Put(char16_t(u8(text[i])));
		if (text != local)
			QC_Free(text);
		return true;
	}

	// Handles one directive; aCursor is on the character after '%'.
	bool PutDirective(WideSink& aSink, const char16_t*& aCursor, va_list& aArgs)
	{
		// Points at the '%' itself, so that an unknown conversion can be copied whole.
		const char16_t* start = aCursor - 1;
		Directive directive;
		// Flags may come in any order and repeat. A '0' counts as a flag only here, ahead of the
		// width: "%010d" sets the zero flag and then reads width 10.
		for (;; ++aCursor)
		{
			if (*aCursor == u'-')
				directive.myLeftFlag = true;
			else if (*aCursor == u'+')
				directive.myPlusFlag = true;
			else if (*aCursor == u' ')
				directive.mySpaceFlag = true;
			else if (*aCursor == u'#')
				directive.myAltFlag = true;
			else if (*aCursor == u'0')
				directive.myZeroFlag = true;
			else
				break;
		}
		if (*aCursor == u'*')
		{
			++aCursor;
			s32 width = va_arg(aArgs, int);
			if (width < 0)
			{
				directive.myLeftFlag = true;
				// Negating INT_MIN would overflow, so it becomes the largest width instead.
				width = width == INT_MIN ? INT_MAX : -width;
			}
			directive.myWidth = width;
		}
		else
			directive.myWidth = ReadCount(aCursor);
		if (*aCursor == u'.')
		{
			++aCursor;
			if (*aCursor == u'*')
			{
				++aCursor;
				s32 precision = va_arg(aArgs, int);
				directive.myPrecision = precision < 0 ? -1 : precision;
			}
			else
				directive.myPrecision = ReadCount(aCursor);
		}
		ReadLength(aCursor, directive);

		char16_t conversion = *aCursor;
		// At the end of the format the cursor stays on the terminator, so the caller's loop ends
		// there. A format "50%" therefore prints its final '%' through the default case.
		if (conversion)
			++aCursor;
		switch (conversion)
		{
		case u'%':
			aSink.Put(u'%');
			return true;
		case u's':
		case u'S':
		{
			// 'h' forces narrow text for both letters, 'l' and 'w' force wide text, and otherwise
			// the letter's case decides.
			bool narrowFlag = directive.myLength == LENGTH_SHORT
				|| (conversion == u'S' && directive.myLength != LENGTH_LONG && directive.myLength != LENGTH_WIDE);
			if (narrowFlag)
				PutText(aSink, directive, va_arg(aArgs, const char*));
			else
				PutText(aSink, directive, va_arg(aArgs, const char16_t*));
			return true;
		}
		case u'c':
		case u'C':
		{
			bool narrowFlag = directive.myLength == LENGTH_SHORT
				|| (conversion == u'C' && directive.myLength != LENGTH_LONG && directive.myLength != LENGTH_WIDE);
			int value = va_arg(aArgs, int);
			PutCharacter(aSink, directive, narrowFlag ? char16_t(static_cast<unsigned char>(value)) : char16_t(value));
			return true;
		}
		case u'd':
		case u'i':
			return PutSigned(aSink, directive, char(conversion), aArgs);
		case u'u':
		case u'o':
		case u'x':
		case u'X':
			return PutUnsigned(aSink, directive, char(conversion), aArgs);
		case u'f':
		case u'F':
		case u'e':
		case u'E':
		case u'g':
		case u'G':
		case u'a':
		case u'A':
			return PutFloat(aSink, directive, char(conversion), aArgs);
		case u'p':
			return PutPointer(aSink, directive, aArgs);
		case u'n':
			// Writing through a pointer from the argument list is never done.
			(void)va_arg(aArgs, void*);
			return true;
		// An argument already taken by a '*' stays consumed, although the directive is printed as
		// written.
		default:
			for (const char16_t* copy = start; copy < aCursor; ++copy)
				aSink.Put(*copy);
			return true;
		}
	}
}

s32 QC_WideVFormat(char16_t* aBuffer, u32 aSize, const char16_t* aFormat, va_list aArgs)
{
	WideSink sink = {aBuffer, aBuffer ? aSize : 0, 0};
	bool okFlag = true;
	if (aFormat)
	{
		va_list args;
		// Where va_list is an array type, the parameter has decayed to a pointer and could not
		// bind to the helpers' va_list&; a local copy can.
		va_copy(args, aArgs);
		// The count is 64 bits wide, so it can pass INT_MAX without wrapping and stop the loop
		// here.
		for (const char16_t* cursor = aFormat; *cursor && okFlag && sink.myCount <= u64(INT_MAX);)
		{
			char16_t unit = *cursor++;
			if (unit != u'%')
				sink.Put(unit);
			else
				okFlag = PutDirective(sink, cursor, args);
		}
		va_end(args);
	}
	// Terminates on failure too. With size 4 and "hello" the buffer holds "hel", the terminator
	// goes to index 3 and the result is 5.
	if (sink.mySize)
		aBuffer[sink.myCount < sink.mySize ? sink.myCount : sink.mySize - 1] = 0;
	if (!okFlag || sink.myCount > u64(INT_MAX))
		return -1;
	return s32(sink.myCount);
}

s32 QC_WideFormat(char16_t* aBuffer, u32 aSize, const char16_t* aFormat, ...)
{
	va_list args;
	va_start(args, aFormat);
	s32 length = QC_WideVFormat(aBuffer, aSize, aFormat, args);
	va_end(args);
	return length;
}
