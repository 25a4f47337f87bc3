// QC_Xml: a small XML reader for the engine's own data files (camera paths,
// water meshes, bloom set-ups, console macros). It parses a whole text in
// memory into a tree of elements with attributes and texts without copying
// anything: names, values and texts are spans into the source text, not
// terminated, valid while the document lives and is not parsed again.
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
// leaves the document empty. The document owns its elements, and the text
// when asked to. One thread at a time per document.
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

		// Frees the old tree, then parses aLength bytes at aText. With
		// anOwnsTextFlag the document takes the text (made with QC_Malloc)
		// whatever the result, and frees it with QC_Free when emptied.
		[[nodiscard]] bool Parse(const char* aText, u32 aLength, bool anOwnsTextFlag);
		// Reads the file whole through QF_File and parses it as owned text.
		// False when the file is missing, empty or unreadable, or does not
		// parse.
		[[nodiscard]] bool ParseFile(const char* aFileName);
		// Other name for ParseFile.
		[[nodiscard]] bool Load(const char* aFileName) { return ParseFile(aFileName); }
		// Frees the tree and an owned text.
		void Clear();

		// Null when nothing parsed.
		Element* GetRoot() const { return myRoot; }

	private:
		Element* myRoot;
		const char* myStart;
		const char* myEnd;
		bool myOwnsTextFlag;
	};

	// Numbers in element texts and attribute values: tokens separated by
	// space, tab, CR or LF, each read from its first 31 characters in the C
	// locale (text that is no number reads as 0). The array readers stop at
	// the first item whose last number is not followed by a separator inside
	// the text: that item is stored but not counted, and no later item is
	// touched; a number missing inside a counted run reads as 0.
	//
	// aCount triples of floats into aTriples (3 * aCount floats); returns the
	// number of complete triples.
	s32 ReadFloatTriples(const Text& aText, f32* aTriples, s32 aCount);
	// aCount integers into aValues; returns how many were counted.
	s32 ReadInts(const Text& aText, s32* aValues, s32 aCount);
	// The first integer of the text, 0 when there is none.
	s32 ReadInt(const Text& aText);
	// The first number of the text, 0 when there is none.
	f64 ReadDouble(const Text& aText);
	f32 ReadFloat(const Text& aText);
}
