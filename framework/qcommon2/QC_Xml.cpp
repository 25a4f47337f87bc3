#include "QC_Xml.h"

#include "QC_Ascii.h"
#include "QC_Debug.h"
#include "QC_Memory.h"
#include "QC_StringUtil.h"
#include "QF_File.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <type_traits>

namespace
{
	// Ends an element name: a blank, '/' or '>'.
	bool PrivEndsName(char aChar)
	{
		return QC_IsWhiteSpace(aChar) || aChar == '/' || aChar == '>';
	}

	// Ends a bare attribute token.
	bool PrivEndsToken(char aChar)
	{
		return QC_IsWhiteSpace(aChar) || aChar == '/' || aChar == '<' || aChar == '>' || aChar == '=';
	}

	const char* PrivFind(const char* aFrom, const char* anEnd, char aChar)
	{
		if (aFrom >= anEnd)
			return nullptr;
		return static_cast<const char*>(std::memchr(aFrom, aChar, std::size_t(anEnd - aFrom)));
	}

	// The first occurrence of aSearch in [aFrom, anEnd), letters compared
	// without regard to ASCII case; null when there is none.
	const char* PrivFindNoCase(const char* aFrom, const char* anEnd, const char* aSearch)
	{
		std::size_t length = std::strlen(aSearch);
		for (const char* at = aFrom; at + length <= anEnd; ++at)
		{
			std::size_t i = 0;
			while (i < length && QC_LowerAscii(at[i]) == QC_LowerAscii(aSearch[i]))
				++i;
			if (i == length)
				return at;
		}
		return nullptr;
	}
}

namespace QC_Xml
{
	// Walks the text once, building the tree. The cursor never passes the
	// end; every step that looks for a character is bounded by it.
	class Parser
	{
	public:
		Parser(const char* aStart, const char* anEnd)
			: myCursor(aStart), myEnd(anEnd)
		{
		}

		// The root element, or null when the text is no document.
		Element* ParseDocument();
		const char* GetCursor() const { return myCursor; }

	private:
		bool ParseElement(Element* anElement, u32 aDepth);
		bool ParseElementContent(Element* anElement, u32 aDepth);
		bool ParseTextContent(Element* anElement);
		bool ParseEndTag(const Element* anElement);
		bool ReadToken(Text& aTokenOut);
		bool SkipComment();
		void SkipBlanks();
		void MovePastNextOpen();
		static Text PrivSpan(const char* aStart, const char* anEnd) { return Text{aStart, s32(anEnd - aStart)}; }

		const char* myCursor;
		const char* myEnd;
	};
}

// ---------------------------------------------------------------------------
// Spans and elements

bool QC_Xml::Text::Equals(const char* aText) const
{
	if (!aText)
		return false;
	std::size_t length = std::strlen(aText);
	return length == std::size_t(myLength < 0 ? 0 : myLength) && (length == 0 || std::memcmp(myStart, aText, length) == 0);
}

bool QC_Xml::Text::Equals(const Text& anOther) const
{
	s32 length = myLength < 0 ? 0 : myLength;
	s32 otherLength = anOther.myLength < 0 ? 0 : anOther.myLength;
	return length == otherLength && (length == 0 || std::memcmp(myStart, anOther.myStart, std::size_t(length)) == 0);
}

QC_Xml::Element::Element(Element* aParent)
	: myParent(aParent)
{
	myAttributes.Init(0, 8);
	myChildren.Init(0, 8);
}

QC_Xml::Element::~Element()
{
	myChildren.DeleteAll();
}

const QC_Xml::Attribute* QC_Xml::Element::FindAttribute(const char* aName) const
{
	for (s32 i = 0; i < myAttributes.Count(); ++i)
	{
		if (myAttributes[i].myName.Equals(aName))
			return &myAttributes[i];
	}
	return nullptr;
}

QC_Xml::Text QC_Xml::Element::GetAttributeValue(const char* aName) const
{
	const Attribute* attribute = FindAttribute(aName);
	return attribute ? attribute->myValue : Text();
}

QC_Xml::Element* QC_Xml::Element::FindChild(const char* aName) const
{
	for (s32 i = 0; i < myChildren.Count(); ++i)
	{
		if (myChildren[i]->myName.Equals(aName))
			return myChildren[i];
	}
	return nullptr;
}

// ---------------------------------------------------------------------------
// Parsing

void QC_Xml::Parser::SkipBlanks()
{
	while (myCursor < myEnd && QC_IsWhiteSpace(*myCursor))
		++myCursor;
}

void QC_Xml::Parser::MovePastNextOpen()
{
	const char* open = PrivFind(myCursor, myEnd, '<');
	myCursor = open ? open + 1 : myEnd;
}

// At the '!' of "<!": skips up to "-->" and on past the next '<'.
bool QC_Xml::Parser::SkipComment()
{
	const char* close = PrivFindNoCase(myCursor, myEnd, "-->");
	if (!close)
		return false;
	myCursor = close + 3;
	MovePastNextOpen();
	return true;
}

// A quoted token is the span inside its quotes; a bare one runs to a blank,
// '/', '<', '>' or '='. An unclosed quote fails and leaves the cursor.
bool QC_Xml::Parser::ReadToken(Text& aTokenOut)
{
	if (myCursor < myEnd && (*myCursor == '"' || *myCursor == '\''))
	{
		const char* close = PrivFind(myCursor + 1, myEnd, *myCursor);
		if (!close)
			return false;
		aTokenOut = PrivSpan(myCursor + 1, close);
		myCursor = close + 1;
		return true;
	}
	const char* start = myCursor;
	while (myCursor < myEnd && !PrivEndsToken(*myCursor))
		++myCursor;
	aTokenOut = PrivSpan(start, myCursor);
	return true;
}

QC_Xml::Element* QC_Xml::Parser::ParseDocument()
{
	MovePastNextOpen();
	if (myCursor >= myEnd)
		return nullptr;
	if (*myCursor == '?')
	{
		const char* close = PrivFindNoCase(myCursor, myEnd, "?>");
		if (!close)
			return nullptr;
		myCursor = close + 2;
		MovePastNextOpen();
	}
	while (myCursor < myEnd && *myCursor == '!')
	{
		if (!SkipComment())
			return nullptr;
	}
	if (myCursor >= myEnd)
		return nullptr;
	Element* root = new Element(nullptr);
	if (!ParseElement(root, 1))
	{
		delete root;
		return nullptr;
	}
	return root;
}

// Starts on the first character of the name, after '<'. Ends after the next
// '<' that follows the element (or at the end of the text).
bool QC_Xml::Parser::ParseElement(Element* anElement, u32 aDepth)
{
	if (aDepth > Document::MAX_DEPTH)
	{
		QC_ERROR("XML elements nested deeper than %u levels", u32(Document::MAX_DEPTH));
		return false;
	}
	const char* nameStart = myCursor;
	while (myCursor < myEnd && !PrivEndsName(*myCursor))
		++myCursor;
	if (myCursor >= myEnd)
		return false;
	anElement->myName = PrivSpan(nameStart, myCursor);
	SkipBlanks();

	while (myCursor < myEnd && *myCursor != '>' && *myCursor != '/')
	{
		Attribute attribute;
		bool nameFlag = ReadToken(attribute.myName);
		const char* equals = PrivFind(myCursor, myEnd, '=');
		if (!equals)
			return false;
		myCursor = equals + 1;
		SkipBlanks();
		if (!ReadToken(attribute.myValue))
			return false;
		if (nameFlag && !anElement->myAttributes.Add(attribute))
			return false;
		SkipBlanks();
	}
	if (myCursor >= myEnd)
		return false;
	if (*myCursor == '/')
	{
		MovePastNextOpen();
		return true;
	}
	++myCursor;
	SkipBlanks();
	if (myCursor >= myEnd)
		return false;
	if (*myCursor == '<')
	{
		++myCursor;
		return ParseElementContent(anElement, aDepth);
	}
	return ParseTextContent(anElement);
}

// Child elements and comments up to the element's end tag; starts after '<'.
bool QC_Xml::Parser::ParseElementContent(Element* anElement, u32 aDepth)
{
	for (;;)
	{
		if (myCursor >= myEnd)
			return false;
		if (*myCursor == '!')
		{
			if (!SkipComment())
				return false;
			continue;
		}
		if (*myCursor == '/')
			return ParseEndTag(anElement);
		Element* child = new Element(anElement);
		if (!anElement->myChildren.Add(child))
		{
			delete child;
			return false;
		}
		if (!ParseElement(child, aDepth + 1))
		{
			anElement->myChildren.RemoveAtIndex(anElement->myChildren.Count() - 1);
			delete child;
			return false;
		}
	}
}

// Raw text up to the end tag that closes the element: tags inside are
// counted (a '<' whose next '/' or '>' is '>' opens a level, "</" closes
// one) and stay part of the text.
bool QC_Xml::Parser::ParseTextContent(Element* anElement)
{
	const char* textStart = myCursor;
	s32 level = 1;
	const char* at = myCursor;
	for (; at < myEnd; ++at)
	{
		if (*at != '<')
			continue;
		if (at + 1 < myEnd && at[1] == '/')
		{
			if (--level == 0)
				break;
			continue;
		}
		for (const char* look = at + 1; look < myEnd; ++look)
		{
			if (*look == '/')
				break;
			if (*look == '>')
			{
				++level;
				break;
			}
		}
	}
	if (at >= myEnd)
		return false;
	anElement->myText = PrivSpan(textStart, at);
	myCursor = at + 1;
	return ParseEndTag(anElement);
}

// On the '/' of "</": the name must be the element's own; ends after the
// next '<' that follows the tag's '>'.
bool QC_Xml::Parser::ParseEndTag(const Element* anElement)
{
	++myCursor;
	const char* nameStart = myCursor;
	while (myCursor < myEnd && !QC_IsWhiteSpace(*myCursor) && *myCursor != '>')
		++myCursor;
	if (!PrivSpan(nameStart, myCursor).Equals(anElement->myName))
		return false;
	const char* close = PrivFind(myCursor, myEnd, '>');
	if (!close)
		return false;
	myCursor = close + 1;
	MovePastNextOpen();
	return true;
}

// ---------------------------------------------------------------------------
// Documents

QC_Xml::Document::Document()
	: myRoot(nullptr), myStart(nullptr), myEnd(nullptr), myOwnsTextFlag(false)
{
}

QC_Xml::Document::~Document()
{
	Clear();
}

void QC_Xml::Document::Clear()
{
	delete myRoot;
	myRoot = nullptr;
	if (myOwnsTextFlag)
		QC_Free(const_cast<char*>(myStart));
	myStart = nullptr;
	myEnd = nullptr;
	myOwnsTextFlag = false;
}

bool QC_Xml::Document::Parse(const char* aText, u32 aLength, bool anOwnsTextFlag)
{
	Clear();
	if (!aText || aLength > u32(INT_MAX) - 1)
	{
		QC_ERROR("XML text missing or too long (%u bytes)", aLength);
		if (anOwnsTextFlag && aText)
			QC_Free(const_cast<char*>(aText));
		return false;
	}
	// The document reads its own copy, closed by a NUL: a span that ends the
	// text is still followed by one character.
	char* copy = static_cast<char*>(QC_MallocForOverwrite(std::size_t(aLength) + 1));
	std::memcpy(copy, aText, aLength);
	copy[aLength] = 0;
	if (anOwnsTextFlag)
		QC_Free(const_cast<char*>(aText));
	return PrivParseOwned(copy, aLength);
}

bool QC_Xml::Document::PrivParseOwned(char* aText, u32 aLength)
{
	myStart = aText;
	myEnd = aText + aLength;
	myOwnsTextFlag = true;
	Parser parser(myStart, myEnd);
	myRoot = parser.ParseDocument();
	if (!myRoot)
	{
		QC_ERROR("Malformed XML text, stopped at byte %u", u32(parser.GetCursor() - myStart));
		Clear();
		return false;
	}
	return true;
}

bool QC_Xml::Document::ParseFile(const char* aFileName)
{
	Clear();
	QF_File file;
	if (!file.Open(aFileName, QF_File::MODE_READ))
		return false;
	u32 size = file.GetSize();
	if (size == 0 || size > u32(INT_MAX) - 1)
		return false;
	char* text = static_cast<char*>(QC_Malloc(std::size_t(size) + 1));
	if (!file.Read(text, size))
	{
		QC_Free(text);
		return false;
	}
	text[size] = 0;
	return PrivParseOwned(text, size);
}

// ---------------------------------------------------------------------------
// Numbers

namespace
{
	bool locIsSeparator(char aChar) { return aChar == ' ' || aChar == '\t' || aChar == '\r' || aChar == '\n'; }

	// One token of [aPosition, anEnd): its value into anInt or aFloat (0 when
	// there is none). With aPastFlag the character at anEnd, which follows
	// the span in its document, is looked at too. The result is the first
	// separator at or after the token's start up to the last position looked
	// at; null when there is none.
	const char* locParseToken(const char* aPosition, const char* anEnd, bool aPastFlag, s32* anInt, f64* aFloat)
	{
		if (anInt)
			*anInt = 0;
		if (aFloat)
			*aFloat = 0.0;
		if (!aPosition || !anEnd || aPosition > anEnd)
			return nullptr;
		auto looked = [&](const char* anAt) { return anAt < anEnd || (aPastFlag && anAt == anEnd); };
		while (looked(aPosition) && locIsSeparator(*aPosition))
			++aPosition;
		if (!looked(aPosition))
			return nullptr;
		const char* stop = aPosition;
		while (stop < anEnd && !locIsSeparator(*stop))
			++stop;
		if (anInt)
		{
			// Sign, then digits up to the first other character; clamped.
			const char* at = aPosition;
			const bool negativeFlag = at < stop && *at == '-';
			if (at < stop && (*at == '-' || *at == '+'))
				++at;
			s64 value = 0;
			for (; at < stop && *at >= '0' && *at <= '9'; ++at)
				value = std::min<s64>(value * 10 + (*at - '0'), s64(INT_MAX) + 1);
			value = negativeFlag ? -value : value;
			*anInt = s32(std::clamp<s64>(value, INT_MIN, INT_MAX));
		}
		if (aFloat)
		{
			char token[32];
			const std::size_t length = std::min<std::size_t>(std::size_t(stop - aPosition), sizeof(token) - 1);
			std::memcpy(token, aPosition, length);
			token[length] = 0;
			*aFloat = QC_ParseDouble(token);
		}
		return looked(stop) && locIsSeparator(*stop) ? stop : nullptr;
	}

	const char* locEnd(const QC_Xml::Text& aText)
	{
		return aText.myStart ? aText.myStart + (aText.myLength > 0 ? aText.myLength : 0) : nullptr;
	}

	// aCount items of aWidth numbers each, in a chain; the items whose last
	// number is followed by a separator.
	template <typename Value>
	s32 locReadItems(const QC_Xml::Text& aText, Value* anOut, s32 aWidth, s32 aCount)
	{
		if (!anOut || aCount <= 0)
			return 0;
		const char* end = locEnd(aText);
		const char* at = aText.myStart;
		for (s32 i = 0; i < aCount; ++i)
			for (s32 k = 0; k < aWidth; ++k)
			{
				if constexpr (std::is_same_v<Value, s32>)
					at = QC_Xml::ParseIntToken(at, end, &anOut[i * aWidth + k]);
				else
					at = QC_Xml::ParseFloatToken(at, end, &anOut[i * aWidth + k]);
				if (!at && k == aWidth - 1)
					return i;
			}
		return aCount;
	}
}

const char* QC_Xml::ParseIntToken(const char* aPosition, const char* anEnd, s32* anOut)
{
	s32 value;
	const char* next = locParseToken(aPosition, anEnd, true, &value, nullptr);
	if (anOut)
		*anOut = value;
	return next;
}

const char* QC_Xml::ParseFloatToken(const char* aPosition, const char* anEnd, f32* anOut)
{
	f64 value;
	const char* next = locParseToken(aPosition, anEnd, true, nullptr, &value);
	if (anOut)
		*anOut = f32(value);
	return next;
}

s32 QC_Xml::Text::ToInt() const
{
	s32 value = 0;
	(void)ParseIntToken(myStart, locEnd(*this), &value);
	return value;
}

f32 QC_Xml::Text::ToFloat() const
{
	f32 value = 0.0f;
	(void)ParseFloatToken(myStart, locEnd(*this), &value);
	return value;
}

f64 QC_Xml::Text::ToDouble() const
{
	f64 value = 0.0;
	(void)locParseToken(myStart, locEnd(*this), true, nullptr, &value);
	return value;
}

s32* QC_Xml::Text::ReadInt3(s32* anOut) const
{
	if (anOut)
		(void)locReadItems(*this, anOut, 3, 1);
	return anOut;
}

f32* QC_Xml::Text::ReadVector3(f32* anOut) const
{
	if (anOut)
		(void)locReadItems(*this, anOut, 3, 1);
	return anOut;
}

f32* QC_Xml::Text::ReadVector4(f32* anOut) const
{
	if (anOut)
		(void)locReadItems(*this, anOut, 4, 1);
	return anOut;
}

s32 QC_Xml::Text::ReadIntArray(s32* anOut, s32 aCount) const { return locReadItems(*this, anOut, 1, aCount); }

s32 QC_Xml::Text::ReadVector3Array(f32* anOut, s32 aCount) const { return locReadItems(*this, anOut, 3, aCount); }

s32 QC_Xml::ReadInt(const Text& aText)
{
	s32 value = 0;
	(void)locParseToken(aText.myStart, locEnd(aText), false, &value, nullptr);
	return value;
}

f64 QC_Xml::ReadDouble(const Text& aText)
{
	f64 value = 0.0;
	(void)locParseToken(aText.myStart, locEnd(aText), false, nullptr, &value);
	return value;
}

f32 QC_Xml::ReadFloat(const Text& aText)
{
	return f32(ReadDouble(aText));
}
