// Shader text: the growable text the generated vertex-shader sources are
// written into by formatted appends, and the small text and counting helpers
// the source writers share (bone-array products, the HLSL output structure,
// bone influences, compile-error excerpts). Pure; any thread.
#pragma once

#include "QC_Str.h"
#include "QC_Types.h"

class QR_ShaderText
{
public:
	// Appends the formatted text (lines up to 1023 characters).
	QC_PRINTF_FORMAT(2, 3) void Append(const char* aFormat, ...);
	void AppendText(const char* aText) { myText += aText; }
	void Clear() { myText.Clear(); }

	const char* GetText() const { return myText.GetText(); }
	u32 GetLength() const { return myText.GetLength(); }

private:
	QC_Str<char> myText;
};

// Writes the HLSL lines of one matrix product against "myBonesAndAddressing":
// one dot product per destination component of aDestination from aSource
// rows aIndexExpression+0, +1, ... The text is emptied first. anOperation is
// "m3x2", "m3x3", "m4x3" or "m4x4" in any case; any other answers false.
bool QR_WriteBoneProduct(const char* anOperation, QR_ShaderText& aTextOut, const char* aDestination,
	const char* aSource, const char* anIndexExpression);

// Bone influences a skinned program addresses for positions and normals:
// 4 and 4 with aFourFlag, else 3 and 3 when the device takes four unsigned
// bytes per element, else 2 and 2. Null places are skipped.
void QR_GetBoneInfluences(s32* aPositionCountOut, s32* aNormalCountOut, bool aFourFlag);

// Puts the output structure "VSOUT" in front of a vertex-shader text,
// declaring exactly the outputs the text's "vsout.<register>" lines write.
// aTextOut may hold aText itself.
void QR_WriteOutputStruct(const char* aText, QR_ShaderText& aTextOut);

// An error report: the title, the error text and the source lines around
// each "(line):" the error text names.
void QR_FormatShaderErrors(const char* aTitle, const char* aSource, const char* anErrors, QR_ShaderText& aResultOut);
