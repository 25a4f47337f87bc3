/*
 * Rewrites vertex-shader source as plain text, by string search and line scanning, without a real
 * parser. Both public functions first look for "struct VSINPUT"; AdaptReadStructure then turns the
 * member lines into a list, and AdaptFindElement ties each member to the format of an input
 * element. That format decides the rest: integer formats change a member's declared type, and
 * R8G8B8A8_UNORM members have their reads redirected to a swizzled local. The offsets in
 * AdaptStructure hold only for the exact string that was read, so that string must not change
 * before they are used.
 */
#include "QR_D3D10ShaderAdapt.h"

#include "QC_Debug.h"
#include "QC_Str.h"
#include "QR_VertexElements.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{
	constexpr s32 theConstantRegisterShift = 18;

	struct AdaptMember
	{
		std::string myType;
		std::string myName;
		std::string mySemantic; // the token as written, ";" included when it was
		u32 myFormat = 0;       // of the matching element, 0 for none
	};

	struct AdaptStructure
	{
		size_t myStart = 0; // "struct VSINPUT"
		size_t myEnd = 0;   // its "}"
		std::vector<AdaptMember> myMembers;
	};

	// The element a member's semantic token matches; null for none.
	const QR_InputElement10* AdaptFindElement(const std::string& aSemantic, const QR_InputElement10* anElements,
		u32 anElementCount)
	{
		std::string semantic;
		for (char c : aSemantic)
			if (c != ';')
				semantic += c;
		// "TEXCOORD1;" is stripped to "TEXCOORD1" and asks for index 1; "POSITION" ends in no
		// digit and asks for index 0. Only the last character counts.
		const u32 index = !semantic.empty() && semantic.back() >= '0' && semantic.back() <= '9'
			? u32(semantic.back() - '0')
			: 0;
		// The semantic still carries its digit, so the element's name is searched for inside it
		// rather than compared for equality. When several elements would match, the first in the
		// array wins.
		for (u32 i = 0; i < anElementCount; ++i)
			if (anElements[i].mySemanticName && std::strstr(semantic.c_str(), anElements[i].mySemanticName)
				&& anElements[i].mySemanticIndex == index)
				return &anElements[i];
		return nullptr;
	}

	// Reads the input structure of aText: false when it has no end or no
	// line after its "{", or when a member line has no line feed.
	bool AdaptReadStructure(const std::string& aText, const QR_InputElement10* anElements, u32 anElementCount,
		AdaptStructure& aStructureOut)
	{
		aStructureOut.myStart = aText.find("struct VSINPUT");
		aStructureOut.myEnd = aText.find('}', aStructureOut.myStart);
		const size_t open = aText.find('{', aStructureOut.myStart);
		if (aStructureOut.myEnd == std::string::npos || open == std::string::npos)
			return false;
		// Members are expected from the line after the "{"; whatever else stands on the brace's
		// own line is skipped.
		size_t at = aText.find('\n', open);
		if (at == std::string::npos)
			return false;
		++at;
		for (;;)
		{
			while (at < aText.size() && std::strchr(" \t\r\n", aText[at]))
				++at;
			if (at >= aText.size())
				return true;
			const size_t lineEnd = aText.find('\n', at);
			const std::string line = aText.substr(at, lineEnd == std::string::npos ? std::string::npos : lineEnd - at);
			char type[101] = {};
			char name[101] = {};
			char semantic[101] = {};
			// "%100s" stops only at white space, so the ":" needs a blank before it to be seen,
			// and a ";" touching the semantic stays in the token. The first line that does not
			// give three tokens, normally "};", ends the list and counts as success, even when no
			// member was read. The width of 100 leaves room for the terminator in the 101-byte
			// arrays.
			if (std::sscanf(line.c_str(), " %100s %100s : %100s", type, name, semantic) != 3)
				return true;
			if (lineEnd == std::string::npos)
				return false;
			AdaptMember member;
			member.myType = type;
			member.myName = name;
			member.mySemantic = semantic;
			if (const QR_InputElement10* element = AdaptFindElement(semantic, anElements, anElementCount))
				member.myFormat = element->myFormat;
			aStructureOut.myMembers.push_back(member);
			at = lineEnd + 1;
		}
	}

	// Step 2 of the adaptation: the constant declarations before the input
	// structure's line move up by 18 registers.
	std::string AdaptMoveRegisters(const std::string& aText)
	{
		const size_t structure = aText.find("struct VSINPUT");
		std::string result;
		size_t at = 0;
		while (at < aText.size())
		{
			size_t lineEnd = aText.find('\n', at);
			lineEnd = lineEnd == std::string::npos ? aText.size() : lineEnd + 1;
			// A line that ends exactly where the structure begins is still handled; the line that
			// holds "struct VSINPUT" ends beyond it and stops the loop.
			if (lineEnd > structure)
				break;
			const std::string line = aText.substr(at, lineEnd - at);
			char type[101] = {};
			char name[101] = {};
			int number = 0;
			char moved[256];
			// A count of 3 means the number was read: "float4 tint : register(c5);" comes out with
			// c23. The line is written anew, so indentation and anything after the declaration are
			// dropped. Two tokens of at most 100 characters plus the fixed text and a number fit
			// in the 256 bytes.
			if (std::sscanf(line.c_str(), "%100s %100s : register(c%d);", type, name, &number) == 3)
			{
				std::snprintf(moved, sizeof(moved), "%s %s : register(c%d);\n", type, name, number + theConstantRegisterShift);
				result += moved;
			}
			else if (std::sscanf(line.c_str(), "%100s %100s : packoffset(c%d);", type, name, &number) == 3)
			{
				std::snprintf(moved, sizeof(moved), "%s %s : packoffset(c%d);\n", type, name, number + theConstantRegisterShift);
				result += moved;
			}
			else
				result += line;
			at = lineEnd;
		}
		// The structure's line and everything after it are copied as they are, so registers
		// declared further down keep their numbers.
		result.append(aText, at, std::string::npos);
		return result;
	}

	// Null means that the member keeps its declared type, which includes members without a
	// matching element (format 0).
	const char* AdaptIntegerType(u32 aFormat)
	{
		switch (aFormat)
		{
		case QR_DXGI_R16G16B16A16_SINT:
			return "int4";
		case QR_DXGI_R8G8B8A8_UINT:
			return "uint4";
		case QR_DXGI_R16G16_SINT:
			return "int2";
		default:
			return nullptr;
		}
	}
}

bool QR_AdaptShaderForD3D10(QC_Str<char>& aText, const QR_InputElement10* anElements, u32 anElementCount)
{
	if (!std::strstr(aText.GetText(), "struct VSINPUT"))
		return false;
	// The move comes before the structure is read because it can lengthen the text (c9 becomes
	// c27), which would shift the offsets of the structure.
	std::string text = AdaptMoveRegisters(aText.GetText());
	aText = text.c_str();

	AdaptStructure structure;
	if (!AdaptReadStructure(text, anElements, anElementCount, structure))
		return false;
	bool changedFlag = false;
	std::string members;
	for (AdaptMember& member : structure.myMembers)
	{
		if (const char* integerType = AdaptIntegerType(member.myFormat))
		{
			changedFlag = changedFlag || member.myType != integerType;
			member.myType = integerType;
		}
		members += "\t" + member.myType + " " + member.myName + " : " + member.mySemantic;
		// The semantic token is never empty, since sscanf matched at least one character, so
		// back() is valid here.
		if (member.mySemantic.back() != ';')
			members += ";";
		members += " \n";
	}
	if (changedFlag)
	{
		// The two characters cover "};", and the minimum keeps the range inside a text that ends
		// at the brace.
		const size_t replacedEnd = std::min(structure.myEnd + 2, text.size());
		text.replace(structure.myStart, replacedEnd - structure.myStart, "struct VSINPUT\n{\n" + members + "};\n");
		aText = text.c_str();
	}
	return true;
}

bool QR_SwizzleColorInputs(QC_Str<char>& aText, const QR_InputElement10* anElements, u32 anElementCount)
{
	if (!std::strstr(aText.GetText(), "struct VSINPUT"))
	{
		QC_ERROR("Couldnt find struct VSINPUT:\n%s", aText.GetText());
		return false;
	}
	std::string text = aText.GetText();
	AdaptStructure structure;
	if (!AdaptReadStructure(text, anElements, anElementCount, structure))
		return false;
	std::vector<std::string> colours;
	for (const AdaptMember& member : structure.myMembers)
		if (member.myFormat == QR_DXGI_R8G8B8A8_UNORM)
			colours.push_back(member.myName);
	// Without colour inputs the function succeeds before it looks at main, so such a source need
	// not have a main that the search below understands.
	if (colours.empty())
		return true;

	size_t main = text.find("main(");
	if (main == std::string::npos)
		main = text.find("main (");
	if (main == std::string::npos || main + 10 > text.size())
		return false;
	// Starting ten characters in passes a blank beside the "(" and lands in the type name. In
	// "main( VSINPUT input )" the blank found is at 13 and the ")" at 20; trimming both ends
	// leaves "input".
	const size_t blank = text.find(' ', main + 10);
	const size_t close = text.find(')', main + 10);
	if (blank == std::string::npos || close == std::string::npos || close < blank)
		return false;
	size_t first = blank;
	size_t last = close;
	while (first < last && static_cast<unsigned char>(text[first]) <= 32)
		++first;
	while (last > first && static_cast<unsigned char>(text[last - 1]) <= 32)
		--last;
	const std::string parameter = text.substr(first, last - first);
	if (parameter.empty() || text.find('{', main) == std::string::npos
		|| text.find('\n', text.find('{', main)) == std::string::npos)
		return false;

	// Reads are replaced before the new lines go in, because those lines contain "<param>.<name>"
	// themselves and would otherwise be rewritten too.
	for (const std::string& colour : colours)
	{
		const std::string read = parameter + "." + colour;
		const std::string swizzled = "swizzled" + colour;
		for (size_t at = text.find(read); at != std::string::npos; at = text.find(read, at + swizzled.size()))
			text.replace(at, read.size(), swizzled);
	}
	std::string lines;
	for (const std::string& colour : colours)
		lines += "\tfloat4 swizzled" + colour + " = " + parameter + "." + colour + ".zyxw;\n";
	// Reads before main could have moved it.
	main = text.find("main(");
	if (main == std::string::npos)
		main = text.find("main (");
	// The "{" and the line feed after it were checked before anything was replaced, so neither
	// search fails here.
	const size_t insertAt = text.find('\n', text.find('{', main)) + 1;
	text.insert(insertAt, lines);
	aText = text.c_str();
	return true;
}
