// Shader text and the helpers the vertex-shader source writers share.
#include "QR_ShaderText.h"

#include "QR_VertexShaderKey.h"
#include "QC_StringUtil.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{
	// Lines of aText split at any of aSeparators; empty lines vanish.
	std::vector<std::string> PrivSplitLines(const char* aText, const char* aSeparators)
	{
		std::vector<std::string> lines;
		const char* start = aText ? aText : "";
		while (*start)
		{
			// A run of separators gives length 0 and adds nothing, so "a\r\n\r\nb" yields just "a"
			// and "b".
			size_t length = std::strcspn(start, aSeparators);
			if (length > 0)
				lines.emplace_back(start, length);
			start += length;
			if (*start)
				++start;
		}
		return lines;
	}

	// Strips characters of code 32 or below at both ends, in place.
	void PrivStrip(char* aText)
	{
		// The end is trimmed first so that the length is known for the move. The cast keeps bytes
		// above 127 from turning negative and counting as blanks.
		size_t length = std::strlen(aText);
		while (length > 0 && static_cast<unsigned char>(aText[length - 1]) <= 32)
			aText[--length] = 0;
		size_t start = 0;
		while (start < length && static_cast<unsigned char>(aText[start]) <= 32)
			++start;
		// The ranges overlap, hence memmove; the extra byte carries the terminator along, also
		// when nothing else is left.
		std::memmove(aText, aText + start, length - start + 1);
	}
}

void QR_ShaderText::Append(const char* aFormat, ...)
{
	// Whole shader texts go through AppendText, which has no such line buffer and does not
	// interpret percent signs.
	char line[1024];
	va_list args;
	va_start(args, aFormat);
	QC_VFormat(line, sizeof(line), aFormat, args);
	va_end(args);
	myText += line;
}

bool QR_WriteBoneProduct(const char* anOperation, QR_ShaderText& aTextOut, const char* aDestination,
	const char* aSource, const char* anIndexExpression)
{
	struct QR_BoneProductKind
	{
		const char* myName;
		const char* myDestination;
		const char* mySource;
	};
	// The length of the destination swizzle sets how many lines are written, one matrix row each;
	// the source swizzle is applied to both sides of the dot product.
	static const QR_BoneProductKind ourKinds[] = {
		{"m3x2", "xy", "xyz"},
		{"m3x3", "xyz", "xyz"},
		{"m4x3", "xyz", "xyzw"},
		{"m4x4", "xyzw", "xyzw"},
	};
	// Emptied before the lookup, so an unknown operation leaves an empty text along with the false
	// answer.
	aTextOut.Clear();
	for (const QR_BoneProductKind& kind : ourKinds)
	{
		if (strcasecmp(anOperation, kind.myName) != 0)
			continue;
		QC_Str<char> comment;
		comment.Format("// %s", anOperation);
		// With "m4x3", destination "r", source "v" and index "i" the first line reads r.x =
		// dot(v.xyzw, myBonesAndAddressing[i+0].xyzw); and ends in the comment naming the
		// operation. The y and z lines use i+1 and i+2.
		for (s32 i = 0; kind.myDestination[i]; ++i)
			aTextOut.Append("%s%s.%c = dot(%s.%s, %s[%s+%d].%s); %s \n", "\t", aDestination, kind.myDestination[i],
				aSource, kind.mySource, "myBonesAndAddressing", anIndexExpression, i, kind.mySource,
				i == 0 ? comment.GetText() : "");
		return true;
	}
	return false;
}

void QR_GetBoneInfluences(s32* aPositionCountOut, s32* aNormalCountOut, bool aFourFlag)
{
	// The flag wins over the device setting, which decides only between 3 and 2.
	s32 count = aFourFlag ? 4 : (QR_VertexShaderSettings::ourSettings.myUByte4Flag ? 3 : 2);
	if (aPositionCountOut)
		*aPositionCountOut = count;
	if (aNormalCountOut)
		*aNormalCountOut = count;
}

void QR_WriteOutputStruct(const char* aText, QR_ShaderText& aTextOut)
{
	enum : s32
	{
		OUTPUTS = 12, // oPos, oFog, oD0, oD1, oT0 .. oT7
	};
	// One mark per output and component, gathered over all lines, so separate writes to .x and .y
	// of a register add up.
	bool used[OUTPUTS][4] = {};
	std::string text = aText ? aText : "";

	for (const std::string& sourceLine : PrivSplitLines(text.c_str(), "\r\n"))
	{
		if (sourceLine.size() < 5)
			continue;
		char line[512];
		std::snprintf(line, sizeof(line), "%s", sourceLine.c_str());
		PrivStrip(line);
		for (char* c = line; *c; ++c)
			*c = static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
		// Tested again because stripping may have shortened the line, and the pointer below must
		// not pass its terminator.
		if (std::strlen(line) < 5)
			continue;
		const char* rest = line + 5;

		char swizzle[512] = {};
		s32 number = 0;
		s32 output = -1;
		// The part between the register name and the equals sign is taken as the swizzle:
		// "vsout.oPos.xy = p" gives ".xy ", whose blank is stripped further down.
		if (std::sscanf(rest, ".opos%511[^=]", swizzle) == 1)
			output = 0;
		else if (std::strncmp(rest, ".ofog", 5) == 0)
		{
			// Fog is a single float, whatever swizzle the line carries.
			output = 1;
			std::strcpy(swizzle, ".x");
		}
		else if (std::sscanf(rest, ".od%d%511[^=]", &number, swizzle) == 2)
			output = (number >= 0 && number <= 1) ? 2 + number : -1;
		else if (std::sscanf(rest, ".ot%d%511[^=]", &number, swizzle) == 2)
			output = (number >= 0 && number <= 7) ? 4 + number : -1;
		if (output < 0)
			continue;

		PrivStrip(swizzle);
		// No swizzle means the whole register is written, so all four components count.
		if (!swizzle[0])
		{
			for (bool& component : used[output])
				component = true;
		}
		else if (swizzle[0] == '.')
		{
			for (const char* c = swizzle; *c; ++c)
			{
				if (*c == 'x' || *c == 'r')
					used[output][0] = true;
				else if (*c == 'y' || *c == 'g')
					used[output][1] = true;
				else if (*c == 'z' || *c == 'b')
					used[output][2] = true;
				else if (*c == 'w' || *c == 'a')
					used[output][3] = true;
			}
		}
	}

	QR_ShaderText result;
	result.Append("struct %s\n", "VSOUT");
	result.AppendText("{ \n");
	for (s32 output = 0; output < OUTPUTS; ++output)
	{
		// A declaration covers components from x up to the highest one written, so gaps are
		// filled: a text that writes only .z of oT3 gets float3 oT3 : TEXCOORD3.
		s32 components = 0;
		for (s32 c = 0; c < 4; ++c)
			if (used[output][c])
				components = c + 1;
		if (components == 0)
			continue;
		bool colourFlag = output == 2 || output == 3;
		result.AppendText("\t");
		result.AppendText(colourFlag ? "half" : "float");
		// A single component is declared as plain "float" or "half", without a digit.
		if (components >= 2)
			result.Append("%d", components);
		result.AppendText(" ");
		if (output == 0)
			result.AppendText("oPos : POSITION; \n");
		else if (output == 1)
			result.AppendText("oFog : FOG; \n");
		else if (colourFlag)
			result.Append(" oD%d : COLOR%d; \n", output - 2, output - 2);
		else
			result.Append("oT%d : TEXCOORD%d; \n", output - 4, output - 4);
	}
	result.AppendText("};\n");
	result.AppendText(text.c_str());
	aTextOut = result;
}

void QR_FormatShaderErrors(const char* aTitle, const char* aSource, const char* anErrors, QR_ShaderText& aResultOut)
{
	std::vector<s32> errorLines;
	for (const std::string& line : PrivSplitLines(anErrors, "\n"))
	{
		s32 number = 0;
		// The scan answers 1 as soon as the number is read, so "(12): error" and "(12,5): error"
		// both give 12. Lines that do not start this way add no number but still appear in the
		// report.
		if (std::sscanf(line.c_str(), "(%d):", &number) == 1)
			errorLines.push_back(number);
	}

	// The title, source and error text are read after this, so none of them may point into the
	// result.
	aResultOut.Clear();
	aResultOut.AppendText(aTitle ? aTitle : "");
	aResultOut.AppendText(":\n\n");
	aResultOut.AppendText("Error msg:\n");
	aResultOut.AppendText(anErrors ? anErrors : "");
	aResultOut.AppendText("\n\n");
	s32 lineNumber = 0;
	for (const std::string& line : PrivSplitLines(aSource, "\n"))
	{
		++lineNumber;
		for (s32 errorLine : errorLines)
		{
			if (lineNumber >= errorLine - 1 && lineNumber <= errorLine + 1)
			{
				aResultOut.Append("%2d: ", lineNumber);
				aResultOut.AppendText(line.c_str());
				aResultOut.AppendText("\n");
				// Stops at the first match, so a line near several errors is printed once: errors
				// on 10 and 11 print 9 to 12.
				break;
			}
		}
	}
}
