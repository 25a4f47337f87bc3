// Rewriting a pass's pixel shader written for Direct3D 9 HLSL into the
// Direct3D 10 form the GL back end compiles (profile ps_4_0), by plain text
// search and splicing; nothing is parsed. The rules run once each, in this
// order, on the result of the previous one:
//
//  1. fog input (option): "float myFog : FOG;" at the top of "struct VSOut"
//     (VSOutput too);
//  2. "float4 myPosition : POSITION;" at the same place (before the fog line);
//  3. every "register(c" becomes "packoffset(c" and the lines from the first
//     to the ";" of the last become the body of "cbuffer cb0";
//  4. the first "return X;" becomes "float4 finalRet = X;", the alpha test
//     (clip against alphaRefRegister, c16) and, when the text reads myFog,
//     the fog blend towards fogColorRegister (c17), then "return finalRet;";
//     both registers are declared at the start of the constant buffer.
//     "#define NO_AUTO_ALPHATEST" / "NO_AUTO_FOG" in the text keep them out,
//     and without the alpha-test option (a pass without an alpha test)
//     the clip is not written: such a shader discards nothing, so a
//     software rasterizer can test depth before it shades;
//  5. "sampler2D name : register(sN)" (and samplerCUBE) gains a texture
//     "Texture2D texname : register(tN)" (TextureCube) before a plain
//     "sampler"; N is the whole register number (0 without a digit);
//  6-9. tex2D(s, uv) -> texs.Sample(s, uv); tex2Dproj(s, p) ->
//     texs.Sample(s, p.xy / p.w); texCUBE likewise; texload2D(s, c) ->
//     texs.Load( c);
//  10. depth target (option, only for a text that reads myFog): main
//     returns "struct PSOut" with the colour and the depth (myPosition.w
//     scaled by 0.0001).
//
// A piece a rule needs but does not find is logged with the surface's name
// and the rule is skipped; the compiler then reports what the text lacks.
// The text grows as needed (nothing is cut at a length). Pure but for the
// log lines; any thread.
#pragma once

#include <string>

void QR_D3D10MakePsClean(std::string& aText, const char* aSurfaceName, bool aDepthTargetFlag, bool aFogInputFlag,
	bool anAlphaTestFlag);

// What the GL compile bridge needs of a rewritten text, run before it is
// compiled: GL takes the members of a uniform block only in ascending
// offsets, so the declaration lines of the first "cbuffer cb0" ("... :
// packoffset(cN);", one a line) are put in the order of their registers
// (lines of one register keep theirs), and the block is put at binding 0
// (b0), where the draws bind the constant ring; and the HLSL front end's
// Direct3D 9 mode reads "sampler" as a sampler with its texture, so a line
// that declares a plain "sampler " declares a "SamplerState ".
void QR_D3D10AdaptPixelTextForGl(std::string& aText);
