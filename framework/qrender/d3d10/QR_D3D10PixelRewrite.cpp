/*
 * Edits a shader's text in place by find and replace. For a pass, QR_D3D10MakePsClean runs the
 * Rewrite functions over one string, and later rules build on what earlier ones wrote: the return
 * rule inserts at the position the buffer rule hands back, and the depth target rule searches for
 * the return statement the return rule produced. QR_D3D10AdaptPixelTextForGl then looks for the
 * buffer header and sampler lines in the exact spelling written here, so a change of spelling must
 * be made on both sides.
 */
#include "QR_D3D10PixelRewrite.h"

#include "QC_Debug.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
	constexpr size_t theNone = std::string::npos;

	// Without the characters 0 to 32 at either end.
	std::string RewriteTrim(const std::string& aText)
	{
		size_t first = 0;
		size_t end = aText.size();
		while (first < end && u8(aText[first]) <= 32)
			++first;
		while (end > first && u8(aText[end - 1]) <= 32)
			--end;
		return aText.substr(first, end - first);
	}

	// The text from aStart on; empty past the end.
	std::string RewriteTail(const std::string& aText, size_t aStart)
	{
		return aStart < aText.size() ? aText.substr(aStart) : std::string();
	}

	// Rules 1 and 2: aLine at the top of the input structure found at P.
	void RewriteInsertInput(std::string& aText, size_t aStructure, const char* aLine, const char* aSurfaceName)
	{
		// Position 0 counts as not found, here and in the depth target rule.
		if (aStructure == theNone || aStructure == 0)
		{
			QC_ERROR("Couldnt find VSOut struct in shader %s", aSurfaceName);
			return;
		}
		const size_t brace = aText.find('{', aStructure);
		const size_t at = brace == theNone ? 0 : brace + 1;
		// A brace far from the name is logged, but the line is inserted all the same. For "struct
		// VSOut\n{" the brace is 13 characters in and the limit is not reached.
		if (brace != theNone && at > aStructure + 20)
			QC_ERROR("Couldnt find nextline after VSOut struct in shader %s", aSurfaceName);
		// The line starts with a newline and ends in a // comment without one. Whatever follows
		// the brace must therefore begin on a new line, or it would become part of that comment.
		aText.insert(at, aLine);
	}

	// Rule 3; answers M, the last character of the buffer's header (0 when
	// the text declares no constant).
	size_t RewriteConstantBuffer(std::string& aText)
	{
		const size_t first = aText.find("register(c");
		if (first == theNone)
			return 0;
		const size_t lineEnd = aText.rfind('\n', first);
		// The block starts at the beginning of the line, so that the type and name before the
		// first register are taken along.
		const size_t blockStart = lineEnd == theNone ? 0 : lineEnd + 1;
		size_t last = first;
		// The step of 12 is the length of "packoffset(c", so the search goes on behind the text
		// just written.
		for (size_t at = first; (at = aText.find("register(c", at)) != theNone; at += 12)
		{
			aText.replace(at, 8, "packoffset");
			last = at;
		}
		size_t semicolon = aText.find(';', last);
		if (semicolon == theNone)
			semicolon = aText.size() - 1;
		// Everything from the first constant to the last goes into the buffer, including any lines
		// between them.
		const std::string block = aText.substr(blockStart, semicolon + 1 - blockStart);
		// The tail starts two characters on: the semicolon is already in the block, and the
		// newline behind it is replaced by the one after "};".
		aText = aText.substr(0, blockStart) + "cbuffer cb0\n{\n" + block + "\n};\n" + RewriteTail(aText, semicolon + 2);
		// The header "cbuffer cb0\n{\n" has 14 characters, so its last one is at blockStart + 13.
		return blockStart + 13;
	}

	// Rule 4.
	void RewriteReturn(std::string& aText, size_t aHeaderEnd, const char* aSurfaceName, bool anAlphaTestFlag)
	{
		const size_t start = aText.find("return ");
		const size_t end = start == theNone ? theNone : aText.find(';', start);
		if (end == theNone)
		{
			QC_ERROR("Couldnt find return statement in shader %s", aSurfaceName);
			return;
		}
		// The fog input inserted by rule 1 contains this name as well, so that option alone is
		// enough to bring in the blend.
		const bool fogFlag = aText.find("myFog") != theNone;
		// For "return a * b;" the expression after the keyword is taken up to the semicolon and
		// becomes the value of finalRet.
		std::string statements = "\tfloat4 finalRet = " + aText.substr(start + 6, end - start - 6) + ";\n";
		if (anAlphaTestFlag)
			statements += "\t#ifndef NO_AUTO_ALPHATEST\n\tclip(finalRet.a - alphaRefRegister.a);\n\t#endif\n";
		// The blend reads aVSOut.myFog, so main's parameter must have that name. A factor of 1
		// keeps the shader's colour, 0 gives the pure fog colour.
		if (fogFlag)
			statements += "\t#ifndef NO_AUTO_FOG\n"
						  "\tfinalRet.rgb = lerp(fogColorRegister.rgb, finalRet.rgb, saturate(aVSOut.myFog));\n"
						  "\t#endif\n";
		statements += "\treturn finalRet;\n";
		// The alpha reference is declared even when no clip is written.
		std::string declarations = "float4 alphaRefRegister : packoffset(c16);\n";
		if (fogFlag)
			declarations += "float4 fogColorRegister : packoffset(c17);\n";
		// The later splice first, so that the earlier position holds.
		const size_t declarationsAt = aHeaderEnd + 1 < aText.size() ? aHeaderEnd + 1 : aText.size();
		if (start >= declarationsAt)
		{
			aText = aText.substr(0, start) + statements + RewriteTail(aText, end + 2);
			aText.insert(declarationsAt, declarations);
		}
		else
		{
			aText.insert(declarationsAt, declarations);
			aText = aText.substr(0, start) + statements + RewriteTail(aText, end + 2);
		}
	}

	// Rule 5.
	void RewriteSamplers(std::string& aText, const char* aSurfaceName)
	{
		for (;;)
		{
			// Each round replaces one keyword by text that no longer contains it, so the loop ends
			// when both kinds are used up. "sampler2D base : register(s3);" becomes "Texture2D
			// texbase : register(t3);" and, on its own line, "sampler base : register(s3);".
			const char* keyword = "sampler2D ";
			const char* kind = "2D";
			size_t at = aText.find(keyword);
			if (at == theNone)
			{
				keyword = "samplerCUBE ";
				kind = "Cube";
				at = aText.find(keyword);
			}
			if (at == theNone)
				return;
			const size_t nameStart = at + std::strlen(keyword);
			const size_t colon = aText.find(':', nameStart);
			const size_t nameEnd = colon == theNone ? aText.find_first_of(";\n", nameStart) : colon;
			const std::string name =
				RewriteTrim(aText.substr(nameStart, (nameEnd == theNone ? aText.size() : nameEnd) - nameStart));
			// The whole register number: s12 reads t12.
			s32 textureRegister = -1;
			// The first run of digits within 100 characters of the colon is the register.
			if (colon != theNone)
				for (size_t i = colon; i < aText.size() && i < colon + 100; ++i)
					if (std::isdigit(u8(aText[i])))
					{
						textureRegister = 0;
						for (; i < aText.size() && std::isdigit(u8(aText[i])); ++i)
							textureRegister = textureRegister * 10 + (aText[i] - '0');
						break;
					}
			if (textureRegister < 0)
			{
				QC_ERROR("No register for the sampler %s in shader %s: texture register 0", name.c_str(), aSurfaceName);
				textureRegister = 0;
			}
			const std::string declaration = std::string("Texture") + kind + " tex" + name + " : register(t"
				+ std::to_string(textureRegister) + ");\nsampler";
			// One character less than the keyword is replaced, which keeps the space before the
			// sampler's name.
			aText.replace(at, std::strlen(keyword) - 1, declaration);
		}
	}

	// Rules 6 and 8: aCall (with its "(") becomes "tex<first argument>.Sample(".
	void RewriteSampleCalls(std::string& aText, const char* aCall)
	{
		const size_t length = std::strlen(aCall);
		for (size_t at; (at = aText.find(aCall)) != theNone;)
		{
			// The first argument must be the plain sampler name, because it is glued to "tex" to
			// name the texture: "tex2D(base, uv)" becomes "texbase.Sample(base, uv)". The sampler
			// stays as first argument, since Sample takes it there.
			const size_t comma = aText.find(',', at + length);
			const std::string name =
				RewriteTrim(aText.substr(at + length, (comma == theNone ? aText.size() : comma) - at - length));
			aText.replace(at, length - 1, "tex" + name + ".Sample");
		}
	}

	// Rule 7.
	void RewriteProjectedCalls(std::string& aText)
	{
		for (size_t at; (at = aText.find("tex2Dproj(")) != theNone;)
		{
			const size_t comma = aText.find(',', at + 10);
			const size_t close = comma == theNone ? theNone : aText.find(')', comma);
			// Leaving is necessary: an unchanged call would be found again at the same place for
			// ever.
			if (close == theNone)
				return;
			const std::string name = RewriteTrim(aText.substr(at + 10, comma - at - 10));
			// The coordinate ends at the first closing parenthesis and is written twice, with
			// ".xy" and ".w" attached. It should be a plain name or member such as v.t1, which
			// gives "v.t1.xy / v.t1.w".
			const std::string position = RewriteTrim(aText.substr(comma + 1, close - comma - 1));
			aText.replace(at, close - at,
				"tex" + name + ".Sample(" + name + ", " + position + ".xy / " + position + ".w");
		}
	}

	// Rule 9.
	void RewriteLoadCalls(std::string& aText)
	{
		for (size_t at; (at = aText.find("texload2D(")) != theNone;)
		{
			const size_t comma = aText.find(',', at + 10);
			if (comma == theNone)
				return;
			const std::string name = RewriteTrim(aText.substr(at + 10, comma - at - 10));
			// The sampler and its comma are dropped, because Load takes only the coordinate.
			aText.replace(at, comma + 1 - at, "tex" + name + ".Load(");
		}
	}

	// Rule 10.
	void RewriteDepthTarget(std::string& aText, const char* aSurfaceName)
	{
		const size_t fog = aText.find("myFog");
		if (fog == theNone || fog == 0)
			return;
		const size_t ret = aText.find("return finalRet;");
		const size_t structure = aText.find("struct VSOut");
		const size_t floatMain = aText.find("float4 main");
		const size_t halfMain = aText.find("half4 main");
		const bool mainFlag = (floatMain != theNone && floatMain > 0) || (halfMain != theNone && halfMain > 0);
		if (ret == theNone || ret == 0 || structure == theNone || !mainFlag)
		{
			QC_ERROR("Couldnt find neccessary value to add extra depth target in surface %s", aSurfaceName);
			return;
		}
		aText.insert(structure, "struct PSOut\n{\n\tfloat4 myColor;\n\tfloat4 myDepth;\n};\n");
		// Searched again, since the inserted structure has moved everything behind it.
		const size_t floatAt = aText.find("float4 main");
		if (floatAt != theNone)
			aText.replace(floatAt, 6, "PSOut");
		else
			aText.replace(aText.find("half4 main"), 5, "PSOut");
		// The 17 characters are the statement and its newline. A myPosition.w of 500 is stored as
		// 0.05, in all four components of myDepth.
		aText.replace(aText.find("return finalRet;"), 17,
			"\tPSOut finalRet2;\n\tfinalRet2.myColor = finalRet;\n\tfinalRet2.myDepth = aVSOut.myPosition.w * 0.0001\n;"
			"\treturn finalRet2;\n");
	}
}

void QR_D3D10MakePsClean(std::string& aText, const char* aSurfaceName, bool aDepthTargetFlag, bool aFogInputFlag,
	bool anAlphaTestFlag)
{
	const char* name = aSurfaceName ? aSurfaceName : "";
	// Also matches "struct VSOutput". One search serves both insertions, as they go in behind the
	// brace and leave the structure's start where it was.
	const size_t structure = aText.find("struct VSOut");
	if (aFogInputFlag)
		RewriteInsertInput(aText, structure, "\n\tfloat\tmyFog\t:\tFOG;  //inserted by d3d10 MakePsDX10Clean", name);
	RewriteInsertInput(aText, structure, "\n\tfloat4\tmyPosition\t:\tPOSITION;  //inserted by d3d10 MakePsDX10Clean",
		name);
	// The position is used by the very next rule; an edit placed between the two would make it
	// stale.
	const size_t headerEnd = RewriteConstantBuffer(aText);
	RewriteReturn(aText, headerEnd, name, anAlphaTestFlag);
	RewriteSamplers(aText, name);
	RewriteSampleCalls(aText, "tex2D(");
	RewriteProjectedCalls(aText);
	RewriteSampleCalls(aText, "texCUBE(");
	RewriteLoadCalls(aText);
	if (aDepthTargetFlag)
		RewriteDepthTarget(aText, name);
}

void QR_D3D10AdaptPixelTextForGl(std::string& aText)
{
	// The loop below needs a newline before the word, so a declaration at the very start of the
	// text is handled here.
	if (aText.compare(0, 8, "sampler ") == 0)
		aText.replace(0, 7, "SamplerState");
	for (size_t at = 0; (at = aText.find("\nsampler ", at)) != theNone; at += 13)
		aText.replace(at + 1, 7, "SamplerState");
	const char* const header = "cbuffer cb0\n{\n";
	const size_t start = aText.find(header);
	if (start == theNone)
		return;
	// The block at binding 0, where the draws bind the constant ring: left
	// to the compiler it takes the first binding after the textures'.
	aText.insert(start + std::strlen("cbuffer cb0"), " : register(b0)");
	// Skips the brace and its newline to reach the first declaration.
	const size_t first = aText.find('{', start) + 2;
	const size_t end = aText.find("};", first);
	if (end == theNone)
		return;
	struct Line
	{
		s32 myRegister;
		std::string myText;
	};
	std::vector<Line> lines;
	for (size_t at = first; at < end;)
	{
		size_t next = aText.find('\n', at);
		next = next == theNone || next > end ? end : next + 1;
		const std::string text = aText.substr(at, next - at);
		const size_t offset = text.find("packoffset(c");
		// atoi stops at the first character that is no digit, so "c4.x" sorts as 4. Lines without
		// a register get -1 and move to the front.
		lines.push_back({offset == theNone ? -1 : std::atoi(text.c_str() + offset + 12), text});
		at = next;
	}
	// Rule 4 puts c16 and c17 above the shader's own constants; the order c16, c17, c0, c4 becomes
	// c0, c4, c16, c17. The sort must be stable for lines that share a register.
	std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.myRegister < b.myRegister; });
	std::string block;
	for (const Line& line : lines)
		block += line.myText;
	aText.replace(first, end - first, block);
}
