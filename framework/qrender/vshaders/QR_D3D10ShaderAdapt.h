// Adapting a vertex-shader source written for Direct3D 9 conventions to the
// Direct3D 10 contract of the GL back end, before it is compiled. Both
// operations change the text in place (it grows as needed) and compile
// nothing. Pure; any thread.
//
// The source has one input structure beginning with the words
// "struct VSINPUT": its "{", one member a line written as type, name, ":"
// and semantic, and "};". A member matches the first input element whose
// semantic name occurs in the member's semantic (";" removed) and whose
// index equals the semantic's last character when that is a digit (else 0).
#pragma once

#include "QC_StrFwd.h"
#include "QC_Types.h"

struct QR_InputElement10;

// Moves every constant declared before the input structure 18 registers up
// (the back end's constant buffer keeps its first 18 registers for the
// renderer's own constants): a line "type name : register(cN);" or
// "type name : packoffset(cN);" is written again as
// "type name : register(cN+18);\n" (or packoffset). Then gives inputs stored
// as integers integer types (R16G16B16A16_SINT "int4", R8G8B8A8_UINT
// "uint4", R16G16_SINT "int2"), rebuilding the structure when a type
// changed. False when the text has no "struct VSINPUT" (text unchanged), or
// the structure has no end or no member line (text as moved so far).
[[nodiscard]] bool QR_AdaptShaderForD3D10(QC_Str<char>& aText, const QR_InputElement10* anElements, u32 anElementCount);

// Makes colour inputs (elements of format R8G8B8A8_UNORM: colours stored as
// B8G8R8A8 in the layout) read red and blue in the right order: every read
// "<param>.<name>" becomes "swizzled<name>", and a line
// "\tfloat4 swizzled<name> = <param>.<name>.zyxw;\n" goes after the line of
// main's "{". False when there is no "struct VSINPUT" (logged with the
// source), when the structure cannot be read, or when colour inputs exist but
// main's parameter cannot be found (text unchanged).
[[nodiscard]] bool QR_SwizzleColorInputs(QC_Str<char>& aText, const QR_InputElement10* anElements, u32 anElementCount);
