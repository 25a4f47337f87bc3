// The pixel-shader text rewriting of the GL back end against golden texts:
// the inputs the surface loader makes, with and without the fog, depth and
// alpha-test options, the calls it turns into texture methods, and the texts that lack
// a piece a rule looks for.
#include "QR_D3D10PixelRewrite.h"

#include "LogCapture.h"
#include "QR_ShaderListing.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
	const char* const thePixelRewriteHeader = "// s.sur NORMALPASS\r\n"
											  "float4 setConstant0 : register(c0);\n"
											  "float4 setConstant1 : register(c1);\n"
											  "sampler2D sampler0 : register(s0);\n";
	const char* const thePixelRewriteInput = "struct VSOut\n"
											 "{\n"
											 "\tfloat2 myUV : TEXCOORD0;\n"
											 "};\n"
											 "float4 main(VSOut aVSOut) : COLOR\n"
											 "{\n"
											 "\treturn tex2D(sampler0, aVSOut.myUV) * setConstant1;\n"
											 "}\n";
	const char* const thePixelRewriteConstants = "// s.sur NORMALPASS\r\n"
												 "cbuffer cb0\n{\n"
												 "float4 alphaRefRegister : packoffset(c16);\n";
	const char* const thePixelRewriteOwnConstants = "float4 setConstant0 : packoffset(c0);\n"
													"float4 setConstant1 : packoffset(c1);\n"
													"};\n"
													"Texture2D texsampler0 : register(t0);\n"
													"sampler sampler0 : register(s0);\n";
	const char* const thePixelRewritePosition = "\n\tfloat4\tmyPosition\t:\tPOSITION;  //inserted by d3d10 MakePsDX10Clean";
	const char* const thePixelRewriteFog = "\n\tfloat\tmyFog\t:\tFOG;  //inserted by d3d10 MakePsDX10Clean";
	const char* const thePixelRewriteAlphaTest = "\t#ifndef NO_AUTO_ALPHATEST\n"
												 "\tclip(finalRet.a - alphaRefRegister.a);\n"
												 "\t#endif\n";
	const char* const thePixelRewriteFogBlend =
		"\t#ifndef NO_AUTO_FOG\n"
		"\tfinalRet.rgb = lerp(fogColorRegister.rgb, finalRet.rgb, saturate(aVSOut.myFog));\n"
		"\t#endif\n";

	struct PixelRewriteCase
	{
		const char* myName;
		std::string myInput;
		bool myDepthFlag;
		bool myFogFlag;
		std::string myExpected;
		const char* myLogLine; // logged once, or null for none
		bool myAlphaTestFlag = true;
	};
}

TEST(QR_D3D10PixelRewrite, TextsBecomeTheirDirect3D10Forms)
{
	const std::string header = thePixelRewriteHeader;
	const std::string constants = thePixelRewriteConstants;
	const std::string own = thePixelRewriteOwnConstants;
	const std::string position = thePixelRewritePosition;
	const std::string main = "float4 main(VSOut aVSOut) : COLOR\n{\n";
	const std::string sample = "\t\tfloat4 finalRet =  texsampler0.Sample(sampler0, aVSOut.myUV) * setConstant1;\n";
	const std::string plainBody = main + sample + thePixelRewriteAlphaTest + "\treturn finalRet;\n}\n";
	const PixelRewriteCase cases[] = {
		{"no option: position input, constant buffer, alpha test, texture", header + thePixelRewriteInput, false,
			false,
			constants + own + "struct VSOut\n{" + position + "\n\tfloat2 myUV : TEXCOORD0;\n};\n" + plainBody,
			nullptr},
		{"fog input: the fog line after the position line, the fog blend and its register",
			header + thePixelRewriteInput, false, true,
			constants + "float4 fogColorRegister : packoffset(c17);\n" + own + "struct VSOut\n{" + position
				+ thePixelRewriteFog + "\n\tfloat2 myUV : TEXCOORD0;\n};\n" + main + sample + thePixelRewriteAlphaTest
				+ thePixelRewriteFogBlend + "\treturn finalRet;\n}\n",
			nullptr},
		{"a pass without an alpha test: no clip, the fog blend all the same", header + thePixelRewriteInput, false,
			true,
			constants + "float4 fogColorRegister : packoffset(c17);\n" + own + "struct VSOut\n{" + position
				+ thePixelRewriteFog + "\n\tfloat2 myUV : TEXCOORD0;\n};\n" + main + sample + thePixelRewriteFogBlend
				+ "\treturn finalRet;\n}\n",
			nullptr, false},
		{"a text that reads myFog itself gets the fog blend without the option",
			header + "struct VSOutput\n{\n\tfloat myFog : FOG;\n};\nfloat4 main(VSOutput aVSOut) : COLOR\n{\n"
				"\treturn setConstant1;\n}\n",
			false, false,
			constants + "float4 fogColorRegister : packoffset(c17);\n" + own + "struct VSOutput\n{" + position
				+ "\n\tfloat myFog : FOG;\n};\nfloat4 main(VSOutput aVSOut) : COLOR\n{\n\t\tfloat4 finalRet =  setConstant1;\n"
				+ thePixelRewriteAlphaTest + thePixelRewriteFogBlend + "\treturn finalRet;\n}\n",
			nullptr},
		{"depth target: the output structure, main's type and the two outputs", header + thePixelRewriteInput, true,
			true,
			constants + "float4 fogColorRegister : packoffset(c17);\n" + own
				+ "struct PSOut\n{\n\tfloat4 myColor;\n\tfloat4 myDepth;\n};\nstruct VSOut\n{" + position
				+ thePixelRewriteFog + "\n\tfloat2 myUV : TEXCOORD0;\n};\nPSOut main(VSOut aVSOut) : COLOR\n{\n" + sample
				+ thePixelRewriteAlphaTest + thePixelRewriteFogBlend
				+ "\t\tPSOut finalRet2;\n\tfinalRet2.myColor = finalRet;\n\tfinalRet2.myDepth = aVSOut.myPosition.w * "
				  "0.0001\n;\treturn finalRet2;\n}\n",
			nullptr},
		{"depth target without a fog value: nothing more", header + thePixelRewriteInput, true, false,
			constants + own + "struct VSOut\n{" + position + "\n\tfloat2 myUV : TEXCOORD0;\n};\n" + plainBody,
			nullptr},
		{"depth target without main: logged, the rest rewritten",
			header + "struct VSOut\n{\n\tfloat2 myUV : TEXCOORD0;\n};\nfloat4 shade(VSOut aVSOut) : COLOR\n{\n"
				"\treturn setConstant1;\n}\n",
			true, true,
			constants + "float4 fogColorRegister : packoffset(c17);\n" + own + "struct VSOut\n{" + position
				+ thePixelRewriteFog + "\n\tfloat2 myUV : TEXCOORD0;\n};\nfloat4 shade(VSOut aVSOut) : COLOR\n{\n"
				+ "\t\tfloat4 finalRet =  setConstant1;\n" + thePixelRewriteAlphaTest + thePixelRewriteFogBlend
				+ "\treturn finalRet;\n}\n",
			"Couldnt find neccessary value to add extra depth target in surface s.sur"},
		{"the first return of the text is rewritten, also in a function before main",
			header + "struct VSOut\n{\n};\nfloat4 tint(float4 c)\n{\n\treturn c * setConstant0;\n}\n"
				"float4 main(VSOut aVSOut) : COLOR\n{\n\treturn tint(setConstant1);\n}\n",
			false, false,
			constants + own + "struct VSOut\n{" + position + "\n};\nfloat4 tint(float4 c)\n{\n"
				+ "\t\tfloat4 finalRet =  c * setConstant0;\n" + thePixelRewriteAlphaTest
				+ "\treturn finalRet;\n}\nfloat4 main(VSOut aVSOut) : COLOR\n{\n\treturn tint(setConstant1);\n}\n",
			nullptr},
		{"texture calls: projected, cube, load; registers past 9 read whole",
			"// c.sur NORMALPASS\r\nfloat4 setConstant0 : register(c0);\nsampler2D sampler12 : register(s12);\n"
			"samplerCUBE sampler1 : register(s1);\nstruct VSOut\n{\n\tfloat4 myP : TEXCOORD0;\n};\n"
			"float4 main(VSOut aVSOut) : COLOR\n{\n\treturn tex2Dproj( sampler12 , aVSOut.myP ) + texCUBE(sampler1, "
			"aVSOut.myP.xyz) + texload2D(sampler12, int3(0, 0, 0));\n}\n",
			false, false,
			"// c.sur NORMALPASS\r\ncbuffer cb0\n{\nfloat4 alphaRefRegister : packoffset(c16);\n"
			"float4 setConstant0 : packoffset(c0);\n};\nTexture2D texsampler12 : register(t12);\n"
			"sampler sampler12 : register(s12);\nTextureCube texsampler1 : register(t1);\nsampler sampler1 : register(s1);\n"
			"struct VSOut\n{"
				+ position
				+ "\n\tfloat4 myP : TEXCOORD0;\n};\nfloat4 main(VSOut aVSOut) : COLOR\n{\n"
				  "\t\tfloat4 finalRet =  texsampler12.Sample(sampler12, aVSOut.myP.xy / aVSOut.myP.w) + "
				  "texsampler1.Sample(sampler1, aVSOut.myP.xyz) + texsampler12.Load( int3(0, 0, 0));\n"
				+ thePixelRewriteAlphaTest + "\treturn finalRet;\n}\n",
			nullptr},
		{"an input structure whose brace is far gets its line all the same",
			"// f.sur P\r\nfloat4 setConstant0 : register(c0);\nstruct VSOut                    \n{\n};\n"
			"float4 main(VSOut aVSOut) : COLOR\n{\n\treturn setConstant0;\n}\n",
			false, false,
			"// f.sur P\r\ncbuffer cb0\n{\nfloat4 alphaRefRegister : packoffset(c16);\n"
			"float4 setConstant0 : packoffset(c0);\n};\nstruct VSOut                    \n{"
				+ position + "\n};\nfloat4 main(VSOut aVSOut) : COLOR\n{\n\t\tfloat4 finalRet =  setConstant0;\n"
				+ thePixelRewriteAlphaTest + "\treturn finalRet;\n}\n",
			"Couldnt find nextline after VSOut struct in shader s.sur"},
		{"without an input structure and a return: logged, constants and samplers still rewritten",
			"// n.sur P\r\nfloat4 setConstant0 : register(c0);\nsampler2D sampler0 : register(s0);\nfloat4 x;\n", false,
			false,
			"// n.sur P\r\ncbuffer cb0\n{\nfloat4 setConstant0 : packoffset(c0);\n};\n"
			"Texture2D texsampler0 : register(t0);\nsampler sampler0 : register(s0);\nfloat4 x;\n",
			"Couldnt find VSOut struct in shader s.sur"},
	};
	for (const PixelRewriteCase& c : cases)
	{
		SCOPED_TRACE(c.myName);
		LogCapture log;
		std::string text = c.myInput;
		QR_D3D10MakePsClean(text, "s.sur", c.myDepthFlag, c.myFogFlag, c.myAlphaTestFlag);
		EXPECT_EQ(text, c.myExpected);
		if (c.myLogLine)
			EXPECT_TRUE(log.Contains(c.myLogLine)) << log.Joined();
		else
			EXPECT_TRUE(log.Lines().empty()) << log.Joined();
	}
}

// A text far longer than any fixed room keeps every character after each
// splice.
TEST(QR_D3D10PixelRewrite, LongTextsAreNotCut)
{
	const std::string filler(300000, ' ');
	std::string text = std::string(thePixelRewriteHeader) + "struct VSOut\n{\n};\n" + filler
		+ "float4 main(VSOut aVSOut) : COLOR\n{\n\treturn setConstant0;\n}\n" + filler + "// end\n";
	QR_D3D10MakePsClean(text, "long.sur", false, false, true);
	EXPECT_NE(text.find(filler + "float4 main"), std::string::npos);
	EXPECT_NE(text.find("\treturn finalRet;\n}\n" + filler + "// end\n"), std::string::npos);
}

// The listing of an error report numbers every line, empty ones too, as the
// compiler counts them.
TEST(QR_ShaderListing, NumbersEveryLineEmptyOnesToo)
{
	EXPECT_EQ(QR_NumberShaderLines("a\r\n\nb\n\n\nc"), " 1: a\n 2: \n 3: b\n 4: \n 5: \n 6: c\n");
	EXPECT_EQ(QR_NumberShaderLines("x\n"), " 1: x\n");
	EXPECT_EQ(QR_NumberShaderLines(""), "");
}

// The block's declarations in ascending registers, as GL asks, and plain
// samplers as sampler states; a text without either is left alone.
TEST(QR_D3D10PixelRewrite, GlTextsSortTheBlockAndDeclareSamplerStates)
{
	std::string text = "// x\ncbuffer cb0\n{\nfloat4 a : packoffset(c16);\nfloat4 f : packoffset(c17);\n"
					   "float4 b : packoffset(c0);\nfloat4 c : packoffset(c2);\nfloat4 d : packoffset(c1);\n};\n"
					   "Texture2D texs0 : register(t0);\nsampler s0 : register(s0);\nsampler s1 : register(s1);\nrest\n";
	QR_D3D10AdaptPixelTextForGl(text);
	EXPECT_EQ(text, "// x\ncbuffer cb0 : register(b0)\n{\nfloat4 b : packoffset(c0);\nfloat4 d : packoffset(c1);\n"
					"float4 c : packoffset(c2);\nfloat4 a : packoffset(c16);\nfloat4 f : packoffset(c17);\n};\n"
					"Texture2D texs0 : register(t0);\nSamplerState s0 : register(s0);\nSamplerState s1 : register(s1);\n"
					"rest\n");
	std::string plain = "float4 main() : COLOR { return 1; }";
	QR_D3D10AdaptPixelTextForGl(plain);
	EXPECT_EQ(plain, "float4 main() : COLOR { return 1; }");
}
