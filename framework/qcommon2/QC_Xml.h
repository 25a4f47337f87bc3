// QC_Xml: a small XML reader for the engine's own data files (camera paths,
// water meshes, bloom set-ups, console macros). It parses a whole text in
// memory into a tree of elements with attributes and texts: names, values
// and texts are spans into the document's own copy of the text (closed by a
// NUL after its last character), not terminated, valid while the document
// lives and is not parsed again.
//
// What it reads: an optional leading "<?...?>" declaration, "<!-- -->"
// comments before the root and between child elements, one root element,
// elements with attributes (values quoted with '"' or '\'', or bare words)
// and either child elements or text. An element whose content does not
// start with a tag keeps the raw content up to its end tag as its text
// (markup inside stays part of the text); its leading blanks are skipped,
// trailing ones kept. No entity, character reference or CDATA section is
// decoded. Elements nested deeper than MAX_DEPTH are refused.
//
// Failure: Parse returns false for text it cannot follow (missing '<' or
// '>', unclosed quote, mismatched end tag, no root), logs one error line and
// leaves the document empty. The document owns its elements and its copy
// of the text. One thread at a time per document.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"

namespace QC_Xml
{
	// A span of the document text: first character and length.
	struct Text
	{
		const char* myStart = nullptr;
		s32 myLength = 0;

		bool IsEmpty() const { return myLength <= 0; }

		// Numbers of a span of a document (see ParseIntToken): the first
		// integer / float, 0 when there is none.
		s32 ToInt() const;
		f32 ToFloat() const;
		f64 ToDouble() const;
		// Three integers, three or four floats into consecutive slots;
		// values past the text are 0. Return anOut.
		s32* ReadInt3(s32* anOut) const;
		f32* ReadVector3(f32* anOut) const;
		f32* ReadVector4(f32* anOut) const;
		// Up to aCount integers, or vectors of three floats (3 * aCount
		// slots): the number of items whose last value is followed by a
		// separator. The first item that is not is stored but not counted,
		// and no later item is touched; a value missing inside a counted
		// run reads as 0.
		s32 ReadIntArray(s32* anOut, s32 aCount) const;
		s32 ReadVector3Array(f32* anOut, s32 aCount) const;
		// Same length and the same bytes as aText (case-sensitive).
		bool Equals(const char* aText) const;
		bool Equals(const Text& anOther) const;
	};

	struct Attribute
	{
		Text myName;
		Text myValue;
	};

	class Element
	{
	public:
		explicit Element(Element* aParent);
		// Deletes the children.
		~Element();
		Element(const Element&) = delete;
		Element& operator=(const Element&) = delete;

		// The first attribute / child whose name equals aName exactly; null
		// when none does (and for a null name).
		const Attribute* FindAttribute(const char* aName) const;
		Element* FindChild(const char* aName) const;
		// The value of FindAttribute, or an empty span {null, 0}.
		Text GetAttributeValue(const char* aName) const;

		const Text& GetName() const { return myName; }
		// Empty when the content is child elements.
		const Text& GetText() const { return myText; }
		Element* GetParent() const { return myParent; }
		s32 GetChildCount() const { return myChildren.Count(); }
		// Children in document order; the document owns them.
		Element* GetChild(s32 anIndex) const { return myChildren[anIndex]; }
		s32 GetAttributeCount() const { return myAttributes.Count(); }
		const Attribute& GetAttribute(s32 anIndex) const { return myAttributes[anIndex]; }

	private:
		friend class Parser;

		QC_GrowingArray<Attribute> myAttributes;
		QC_GrowingArray<Element*> myChildren;
		Element* myParent;
		Text myName;
		Text myText;
	};

	class Document
	{
	public:
		enum : u32
		{
			MAX_DEPTH = 256,
		};

		Document();
		~Document();
		Document(const Document&) = delete;
		Document& operator=(const Document&) = delete;

		// Frees the old tree, then parses a copy of the aLength bytes at aText
		// that the document keeps, closed by a NUL. With anOwnsTextFlag the
		// text (made with QC_Malloc) is freed with QC_Free at once, whatever
		// the result.
		[[nodiscard]] bool Parse(const char* aText, u32 aLength, bool anOwnsTextFlag);
		// Reads the file whole through QF_File and parses it as owned text.
		// False when the file is missing, empty or unreadable, or does not
		// parse.
		[[nodiscard]] bool ParseFile(const char* aFileName);
		// Other name for ParseFile.
		[[nodiscard]] bool Load(const char* aFileName) { return ParseFile(aFileName); }
		// Frees the tree and the text.
		void Clear();

		// Null when nothing parsed.
		Element* GetRoot() const { return myRoot; }

	private:
		// Parses aLength bytes of aText (made with QC_Malloc, a NUL at
		// aLength), which the document takes.
		bool PrivParseOwned(char* aText, u32 aLength);

		Element* myRoot;
		const char* myStart;
		const char* myEnd;
		bool myOwnsTextFlag;
	};

	// Numbers in element texts and attribute values: tokens separated by
	// space, tab, CR or LF. The token readers read one number from aPosition
	// on, anEnd being the span's first character plus its length: blanks are
	// skipped (the character at anEnd, which follows the span in its
	// document, included), then the token's leading characters are
	// converted: an integer as a sign and digits, clamped to 32 bits; a float
	// from the token's first 31 characters in the C locale; 0 when there is
	// no number, or when aPosition is null. The result is the separator after
	// the token, looking up to and including anEnd; null when there is none,
	// so that a chain of reads ends there and every later value is 0. The
	// document closes its text with a NUL, so anEnd may be its end.
	const char* ParseIntToken(const char* aPosition, const char* anEnd, s32* anOut);
	const char* ParseFloatToken(const char* aPosition, const char* anEnd, f32* anOut);

	// The first number of a span that need not lie in a document: only its
	// own characters are read. 0 when there is none.
	s32 ReadInt(const Text& aText);
	f64 ReadDouble(const Text& aText);
	f32 ReadFloat(const Text& aText);
}
