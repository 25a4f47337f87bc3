#include "QC_Xml.h"

#include "QC_Ascii.h"
#include "QC_Debug.h"
#include "QC_Memory.h"
#include "QC_StringUtil.h"
#include "QF_File.h"

#include <climits>
#include <cstdlib>
#include <cstring>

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
	myStart = aText;
	myEnd = aText ? aText + aLength : nullptr;
	myOwnsTextFlag = anOwnsTextFlag && aText;
	if (!aText || aLength > u32(INT_MAX))
	{
		QC_ERROR("XML text missing or too long (%u bytes)", aLength);
		Clear();
		return false;
	}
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
	if (size == 0)
		return false;
	char* text = static_cast<char*>(QC_Malloc(size));
	if (!file.Read(text, size))
	{
		QC_Free(text);
		return false;
	}
	return Parse(text, size, true);
}

// ---------------------------------------------------------------------------
// Numbers

namespace
{
	// Reads the whitespace-separated tokens of a span one after another. Once
	// a token reaches the end of the span (or none is left), the chain has
	// ended and every later token is empty.
	class TokenChain
	{
	public:
		enum : u32
		{
			TOKEN_SIZE = 32, // 31 characters and the terminator
		};

		explicit TokenChain(const QC_Xml::Text& aText)
			: myCursor(aText.myStart), myEnd(aText.myStart ? aText.myStart + (aText.myLength > 0 ? aText.myLength : 0) : nullptr)
		{
		}

		// The next token (cut to 31 characters) into aToken; true when a
		// separator follows it inside the span.
		bool Next(char (&aToken)[TOKEN_SIZE])
		{
			aToken[0] = 0;
			if (!myCursor)
				return false;
			while (myCursor < myEnd && QC_IsWhiteSpace(*myCursor))
				++myCursor;
			u32 length = 0;
			while (myCursor < myEnd && !QC_IsWhiteSpace(*myCursor))
			{
				if (length < TOKEN_SIZE - 1)
					aToken[length++] = *myCursor;
				++myCursor;
			}
			aToken[length] = 0;
			if (myCursor >= myEnd)
			{
				myCursor = nullptr;
				return false;
			}
			return true;
		}

	private:
		const char* myCursor;
		const char* myEnd;
	};

	f32 PrivToFloat(const char* aToken)
	{
		return f32(QC_ParseDouble(aToken));
	}

	s32 PrivToInt(const char* aToken)
	{
		long long value = std::strtoll(aToken, nullptr, 10);
		if (value > INT_MAX)
			return INT_MAX;
		if (value < INT_MIN)
			return INT_MIN;
		return s32(value);
	}
}

s32 QC_Xml::ReadFloatTriples(const Text& aText, f32* aTriples, s32 aCount)
{
	if (!aTriples)
		return 0;
	TokenChain chain(aText);
	char token[TokenChain::TOKEN_SIZE];
	for (s32 i = 0; i < aCount; ++i)
	{
		bool separatedFlag = false;
		for (s32 k = 0; k < 3; ++k)
		{
			separatedFlag = chain.Next(token);
			aTriples[i * 3 + k] = PrivToFloat(token);
		}
		if (!separatedFlag)
			return i;
	}
	return aCount < 0 ? 0 : aCount;
}

s32 QC_Xml::ReadInts(const Text& aText, s32* aValues, s32 aCount)
{
	if (!aValues)
		return 0;
	TokenChain chain(aText);
	char token[TokenChain::TOKEN_SIZE];
	for (s32 i = 0; i < aCount; ++i)
	{
		bool separatedFlag = chain.Next(token);
		aValues[i] = PrivToInt(token);
		if (!separatedFlag)
			return i;
	}
	return aCount < 0 ? 0 : aCount;
}

s32 QC_Xml::ReadInt(const Text& aText)
{
	TokenChain chain(aText);
	char token[TokenChain::TOKEN_SIZE];
	chain.Next(token);
	return PrivToInt(token);
}

f64 QC_Xml::ReadDouble(const Text& aText)
{
	TokenChain chain(aText);
	char token[TokenChain::TOKEN_SIZE];
	chain.Next(token);
	return QC_ParseDouble(token);
}

f32 QC_Xml::ReadFloat(const Text& aText)
{
	return f32(ReadDouble(aText));
}
