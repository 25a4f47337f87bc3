/*
 * Checks the XML reader against an independent Python reader and against hand-written cases.
 * Describe turns a parsed tree into the lines the script prints, so that whole documents can be
 * compared as strings. The later tests cover lookup by name, refused input, nesting, ownership of
 * the text and the number readers. Elements and texts belong to the document that parsed them, so
 * the tests keep it alive while they use them.
 */
#include "QC_Xml.h"

#include "PythonReference.h"
#include "QC_Memory.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

namespace
{
	// A text is a start and a length with no NUL of its own at its end, so the length has to be
	// passed on. A missing text has a null start, which std::string must not be given.
	std::string ToString(const QC_Xml::Text& aText)
	{
		return aText.myLength > 0 ? std::string(aText.myStart, std::size_t(aText.myLength)) : std::string();
	}

	// The same description as tools/fixtures/xml_describe.py prints.
	void Describe(const QC_Xml::Element* anElement, int aDepth, std::string& anOut)
	{
		// Writes one line per element, parents before children. A root named a with the attribute
		// x of 1 and the text t gives "0 a x=1 |t|".
		anOut += std::to_string(aDepth) + " " + ToString(anElement->GetName());
		for (s32 i = 0; i < anElement->GetAttributeCount(); ++i)
		{
			const QC_Xml::Attribute& attribute = anElement->GetAttribute(i);
			anOut += " " + ToString(attribute.myName) + "=" + ToString(attribute.myValue);
		}
		anOut += " |" + ToString(anElement->GetText()) + "|\n";
		for (s32 i = 0; i < anElement->GetChildCount(); ++i)
			Describe(anElement->GetChild(i), aDepth + 1, anOut);
	}

	bool ParseText(QC_Xml::Document& aDocument, const std::string& aText)
	{
		// Passing false leaves the text with the caller; the document works on its own copy, so a
		// temporary string will do.
		return aDocument.Parse(aText.data(), u32(aText.size()), false);
	}
}

TEST(QC_Xml, ReadsDocumentsAsAnIndependentXmlReaderDoes)
{
	// In the second document the > inside the quotes must not end the tag. The others mix both
	// kinds of quote, blanks around the equals sign, both line endings and an element that holds
	// only blanks.
	const char* documents[] = {
		"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
		"<!-- camera path -->\n"
		"<campath version=\"2\">\n"
		"  <key time=\"0.5\" pos='1 2 3'/>\n"
		"  <key time=\"1.0\" pos=\"4 5 6\"></key>\n"
		"  <!-- between keys -->\n"
		"  <mood name=\"dusk\">  evening light \n</mood>\n"
		"</campath>\n",

		"<a x='1>2' y=\"q\"><b><c>deep</c></b><d/></a>",

		"<root  first = \"1\"\tsecond='two words' >\r\n"
		"\t<item>one</item>\r\n"
		"\t<item>two</item>\r\n"
		"\t<empty>  </empty>\r\n"
		"</root>",

		"<!-- one -->\n<!-- two -->\n<water count=\"3\">\n"
		"<vertices>0 0 0\n1 0 0\n0 0 1\n</vertices>\n"
		"</water>",
	};
	TestTempFolder folder;
	for (const char* document : documents)
	{
		SCOPED_TRACE(document);
		std::string path = folder.File("doc.xml");
		TestTempFolder::Write(path, document);
		PythonResult reference = RunPythonReference("xml_describe.py", {path});
		ASSERT_EQ(reference.myExitCode, 0) << reference.myOutput;

		QC_Xml::Document parsed;
		ASSERT_TRUE(parsed.ParseFile(path.c_str()));
		std::string description;
		Describe(parsed.GetRoot(), 0, description);
		EXPECT_EQ(description, reference.myOutput);
	}
}

TEST(QC_Xml, KeepsSpansIntoItsOwnCopyOfTheText)
{
	std::string text = "<a><b k=\"v\">  text with trailing blanks  </b><c>x<i>y</i>z</c></a>";
	QC_Xml::Document document;
	ASSERT_TRUE(ParseText(document, text));
	QC_Xml::Element* root = document.GetRoot();
	ASSERT_NE(root, nullptr);
	// An element whose content starts with a child has no text. In b the leading blanks are
	// skipped and the trailing ones kept.
	EXPECT_TRUE(root->GetText().IsEmpty());
	EXPECT_EQ(root->GetParent(), nullptr);

	QC_Xml::Element* b = root->FindChild("b");
	ASSERT_NE(b, nullptr);
	EXPECT_EQ(b->GetParent(), root);
	EXPECT_EQ(ToString(b->GetText()), "text with trailing blanks  ");
	// Spans point into the document's own copy, which a NUL closes.
	EXPECT_FALSE(b->GetText().myStart >= text.data() && b->GetText().myStart < text.data() + text.size());

	QC_Xml::Element* c = root->FindChild("c");
	ASSERT_NE(c, nullptr);
	// Content that starts with text is kept whole: the tags inside it stay as raw characters and
	// make no children.
	EXPECT_EQ(ToString(c->GetText()), "x<i>y</i>z");
	EXPECT_EQ(c->GetChildCount(), 0);
}

TEST(QC_Xml, FindsAttributesAndChildrenByTheirExactName)
{
	std::string text = "<a Name=\"upper\" name=\"lower\" nam=\"short\"><Item/><item>2</item><item>3</item></a>";
	QC_Xml::Document document;
	ASSERT_TRUE(ParseText(document, text));
	QC_Xml::Element* root = document.GetRoot();

	EXPECT_EQ(ToString(root->GetAttributeValue("name")), "lower");
	EXPECT_EQ(ToString(root->GetAttributeValue("Name")), "upper");
	// The attribute nam is longer than na, and name is shorter than names, so both lookups fail
	// only if the full length is compared, not just a common start.
	EXPECT_EQ(root->FindAttribute("na"), nullptr);
	EXPECT_EQ(root->FindAttribute("names"), nullptr);
	EXPECT_EQ(root->FindAttribute(nullptr), nullptr);
	QC_Xml::Text missing = root->GetAttributeValue("missing");
	EXPECT_EQ(missing.myStart, nullptr);
	EXPECT_EQ(missing.myLength, 0);

	ASSERT_NE(root->FindChild("item"), nullptr);
	// The first exact match wins: Item differs in case and is passed over, so the child found is
	// the one holding 2.
	EXPECT_EQ(ToString(root->FindChild("item")->GetText()), "2");
	EXPECT_EQ(root->FindChild("ITEM"), nullptr);
	EXPECT_EQ(root->GetChildCount(), 3);
}

TEST(QC_Xml, RefusesTextItCannotFollowAndLeavesAnEmptyDocument)
{
	// Malformed text is not the only thing refused: a DOCTYPE line is valid XML, but this reader
	// does not take it.
	const char* cases[] = {
		"",
		"no tags at all",
		"<a",
		"<a x=\"1>text</a>",
		"<a><b></a>",
		"<a>text</b>",
		"<a><b>",
		"<a>text",
		"<a x>t</a>",
		"<!DOCTYPE a>\n<a/>",
		"<?xml version=\"1.0\"\n<a/>",
		"<!-- unclosed comment <a/>",
		"<a><!-- unclosed </a>",
	};
	for (const char* text : cases)
	{
		SCOPED_TRACE(text);
		QC_Xml::Document document;
		// A good parse comes first, so that the null root below proves that a failed parse drops
		// the earlier tree.
		ASSERT_TRUE(ParseText(document, "<ok/>"));
		EXPECT_FALSE(ParseText(document, text));
		EXPECT_EQ(document.GetRoot(), nullptr);
	}
}

TEST(QC_Xml, ReadsOnlyTheGivenLengthOfTheText)
{
	const std::string text = "<a>b</a>";
	QC_Xml::Document document;
	// The rest of the text lies right behind the given length in memory, so a reader that ran past
	// it would find the closing tag and succeed.
	for (std::size_t length = 0; length < text.size(); ++length)
		EXPECT_FALSE(document.Parse(text.data(), u32(length), false)) << length;
	EXPECT_TRUE(document.Parse(text.data(), u32(text.size()), false));
}

TEST(QC_Xml, RefusesElementsNestedDeeperThanTheLimit)
{
	auto nested = [](u32 aDepth) {
		std::string text;
		for (u32 i = 0; i < aDepth; ++i)
			text += "<e>";
		for (u32 i = 0; i < aDepth; ++i)
			text += "</e>";
		return text;
	};
	QC_Xml::Document document;
	// The limit counts the root as well: MAX_DEPTH nested elements pass and one more fails. 100000
	// levels must be stopped by the limit and not by running out of stack.
	EXPECT_TRUE(ParseText(document, nested(QC_Xml::Document::MAX_DEPTH)));
	EXPECT_FALSE(ParseText(document, nested(QC_Xml::Document::MAX_DEPTH + 1)));
	EXPECT_FALSE(ParseText(document, nested(100000)));
}

TEST(QC_Xml, AnOwnedTextIsFreedWithTheDocumentAndAMissingOrEmptyFileFails)
{
	const char source[] = "<a>x</a>";
	// The document frees a text passed with true, so the memory comes from QC_Malloc and the test
	// must not free it. sizeof counts the NUL, so 8 of the 9 bytes are copied and the text arrives
	// without a terminator.
	char* owned = static_cast<char*>(QC_Malloc(sizeof(source) - 1));
	std::memcpy(owned, source, sizeof(source) - 1);
	{
		QC_Xml::Document document;
		ASSERT_TRUE(document.Parse(owned, sizeof(source) - 1, true));
		EXPECT_EQ(ToString(document.GetRoot()->GetText()), "x");
	}

	TestTempFolder folder;
	std::string empty = folder.File("empty.xml");
	TestTempFolder::Write(empty, "");
	QC_Xml::Document document;
	EXPECT_FALSE(document.ParseFile(empty.c_str()));
	EXPECT_FALSE(document.ParseFile(folder.File("missing.xml").c_str()));
	EXPECT_FALSE(document.Load(folder.File("missing.xml").c_str()));
	EXPECT_EQ(document.GetRoot(), nullptr);
}

TEST(QC_Xml, ReadsNumbersFromTextsAndCountsOnlyItemsFollowedByASeparator)
{
	// Literals are closed by a NUL as a document's text is.
	auto span = [](const char* aText) { return QC_Xml::Text{aText, s32(std::strlen(aText))}; };

	f32 triples[6] = {9, 9, 9, 9, 9, 9};
	// The result counts complete triples. The last line feed matters, because it is the separator
	// that lets the 6 end its item.
	EXPECT_EQ(span("1 2 3\n4.5 -5e1 6\n").ReadVector3Array(triples, 2), 2);
	EXPECT_EQ(triples[3], 4.5f);
	EXPECT_EQ(triples[4], -50.0f);
	EXPECT_EQ(triples[5], 6.0f);

	f32 cut[6] = {9, 9, 9, 9, 9, 9};
	// Nothing but the NUL follows the 6, so the second triple is stored but not counted.
	EXPECT_EQ(span("1 2 3 4 5 6").ReadVector3Array(cut, 2), 1);
	EXPECT_EQ(cut[5], 6.0f);

	f32 vector[4] = {9, 9, 9, 9};
	// The missing third number is stored as 0, and the fourth slot keeps its 9 because only three
	// are written.
	span("1 2").ReadVector3(vector);
	EXPECT_EQ(vector[0], 1.0f);
	EXPECT_EQ(vector[1], 2.0f);
	EXPECT_EQ(vector[2], 0.0f);
	EXPECT_EQ(vector[3], 9.0f);
	span("1 2 3 4 ").ReadVector4(vector);
	EXPECT_EQ(vector[3], 4.0f);
	s32 three[3] = {9, 9, 9};
	EXPECT_EQ(span("7 -8 9").ReadInt3(three), three);
	EXPECT_EQ(three[1], -8);
	EXPECT_EQ(three[2], 9);

	s32 ints[5] = {9, 9, 9, 9, 9};
	// The blanks behind the 3 lead to one more attempt, which stores 0 in the fourth slot without
	// counting it. Slots past the returned count may therefore have changed.
	EXPECT_EQ(span(" 1\t2\r\n3  ").ReadIntArray(ints, 5), 3);
	EXPECT_EQ(ints[2], 3);
	EXPECT_EQ(ints[3], 0);
	EXPECT_EQ(ints[4], 9);

	struct Case
	{
		const char* myText;
		s32 myValue;
	};
	// Values out of range stop at the s32 limits, a number ends at the first character that does
	// not belong to it, and a text that does not begin with a number gives 0. The lowest value is
	// written as a subtraction because 2147483648 does not fit an int.
	const Case cases[] = {{" 42 ", 42}, {"", 0}, {"   ", 0}, {"-7x", -7}, {"x7", 0}, {"99999999999", 2147483647},
		{"-99999999999999999999999", -2147483647 - 1}, {"+12", 12}};
	for (const Case& c : cases)
	{
		EXPECT_EQ(span(c.myText).ToInt(), c.myValue) << c.myText;
		EXPECT_EQ(QC_Xml::ReadInt(span(c.myText)), c.myValue) << c.myText;
	}
	EXPECT_EQ(QC_Xml::Text().ToInt(), 0);
	EXPECT_EQ(QC_Xml::Text().ToFloat(), 0.0f);
	// With no position to read from, the result is null and the value is set to 0, replacing the 1
	// read earlier.
	EXPECT_EQ(QC_Xml::ParseIntToken(nullptr, nullptr, &ints[0]), nullptr);
	EXPECT_EQ(ints[0], 0);

	// A float token is read from its first 31 characters.
	EXPECT_EQ(span("1.000000000000000000000000000000987 0 0 ").ReadVector3Array(triples, 1), 1);
	EXPECT_EQ(triples[0], 1.0f);
	// The full value would still be a nonzero float, so the 0 shows that the later digits were
	// dropped.
	EXPECT_EQ(span("0.00000000000000000000000000000012345").ToFloat(), 0.0f);
}

TEST(QC_Xml, AnItemEndsAtTheCharacterThatFollowsItsTextInTheDocument)
{
	// An element's text keeps its line feed; an attribute value is followed
	// by its quote, a bare one by its blank, the document's last text by the
	// closing NUL only.
	const std::string text = "<a v=\"1 2 3 4 5 6\" w=7 x='8'>1 2 3 4 5 6\n</a>";
	QC_Xml::Document document;
	ASSERT_TRUE(document.Parse(text.data(), u32(text.size()), false));
	const QC_Xml::Element& root = *document.GetRoot();
	f32 values[6] = {};
	EXPECT_EQ(root.GetText().ReadVector3Array(values, 2), 2);
	std::fill(std::begin(values), std::end(values), 0.0f);
	// A quote is no separator, so v counts one of its two triples and x counts nothing, though the
	// last values are stored in both cases. The unquoted w is followed by a blank and counts.
	EXPECT_EQ(root.GetAttributeValue("v").ReadVector3Array(values, 2), 1);
	EXPECT_EQ(values[5], 6.0f) << "the uncounted item is stored";
	s32 one = 0;
	EXPECT_EQ(root.GetAttributeValue("w").ReadIntArray(&one, 1), 1);
	EXPECT_EQ(one, 7);
	EXPECT_EQ(root.GetAttributeValue("x").ReadIntArray(&one, 1), 0);
	EXPECT_EQ(one, 8);

	const std::string last = "<a>5 6</a>";
	// Parsing again replaces the tree, so root must not be used from here on.
	ASSERT_TRUE(document.Parse(last.data(), u32(last.size()), false));
	// The span of the document's end: its NUL follows and ends no item.
	const QC_Xml::Element& a = *document.GetRoot();
	// The name starts at index 1 of the 10 characters, so 1 + 10 - 3 = 8 is the a of the closing
	// tag. The span covers indexes 8 and 9, and the NUL stands at 10.
	const QC_Xml::Text tail{a.GetName().myStart + last.size() - 3, 2};
	ASSERT_EQ(std::string(tail.myStart, 2), "a>");
	EXPECT_EQ(tail.myStart[2], 0);
	EXPECT_EQ(QC_Xml::ParseIntToken(tail.myStart, tail.myStart + 2, &one), nullptr);
}
