/*
 * Feeds short blocks of pass statements to QR_SurfacePass::Parse and checks the fields, the
 * generated shader source and the answer that come back. One helper wraps the statements in a
 * named block and supplies two default textures, so a case holds just the text under test and what
 * it should give. Table cases are parsed into a fresh pass, so nothing carries over between rows.
 * The last test installs a renderer that refuses the prepared pass, which has to turn a
 * well-formed block into a failed parse.
 */
#include "QR_Surface.h"
#include "QR_SurfacePass.h"
#include "QR_SurfaceTestRender.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
	// Parses one pass block of the given statements, two default textures:
	// TEXTURE and CUBEMAP.
	bool PassParseBlock(const std::string& aStatements, QR_SurfacePass& aPass)
	{
		// The order matters to the header cases: index 0 is the 2D texture and index 1 the cube
		// map, so TEXTUREREMAP = (1,1,0) yields samplerCUBE, samplerCUBE, sampler2D.
		static const s32 kinds[2] = {QR_TEXTURE_KIND_TEXTURE, QR_TEXTURE_KIND_CUBEMAP};
		std::vector<std::string> lines = QR_SurfaceTestLines(("TESTPASS\n{\n" + aStatements + "\n}\n").c_str());
		// The HLSL test expects this name in the comment that opens the generated source.
		aPass.myName = "TESTPASS";
		s32 index = 0;
		return QR_SurfacePass::Parse(lines, index, &aPass, nullptr, kinds, 2);
	}

	// A row carries a check function instead of an expected value, because the statements set
	// different fields.
	struct PassStatementCase
	{
		// May hold several statements parted by line breaks; they take effect in order, as the
		// FOGCOLOR row ending in DEFAULT shows.
		const char* myStatement;
		std::function<void(const QR_SurfacePass&)> myCheck;
	};
}

TEST(QR_SurfacePass, StatementsSetTheirFields)
{
	// Unknown words do not fail the parse: a bad blend or ZWRITE word gives 0 and a bad ALPHATEST
	// function gives -1. The $IF(PNT) row shows that a guarded statement leaves the pass itself at
	// its default.
	const PassStatementCase cases[] = {
		{"BLEND = ALPHABLEND", [](const QR_SurfacePass& p) { EXPECT_EQ(p.mySourceBlend, 5); EXPECT_EQ(p.myDestinationBlend, 6); }},
		{"BLEND = SRCALPHA ONE", [](const QR_SurfacePass& p) { EXPECT_EQ(p.mySourceBlend, 5); EXPECT_EQ(p.myDestinationBlend, 2); }},
		{"BLEND = NOPE NADA", [](const QR_SurfacePass& p) { EXPECT_EQ(p.mySourceBlend, 0); EXPECT_EQ(p.myDestinationBlend, 0); }},
		{"FADEBLEND = ADD",
			[](const QR_SurfacePass& p)
			{
				// One statement fills two pairs: the fade pair becomes 2 and 2, the ordinary pair
				// 2 and 1.
				EXPECT_TRUE(p.myFadeBlendFlag);
				EXPECT_EQ(p.myFadeSourceBlend, 2);
				EXPECT_EQ(p.myFadeDestinationBlend, 2);
				EXPECT_EQ(p.mySourceBlend, 2);
				EXPECT_EQ(p.myDestinationBlend, 1);
			}},
		{"ALPHATEST = OFF 9", [](const QR_SurfacePass& p) { EXPECT_EQ(p.myAlphaCompareFunction, 7); EXPECT_EQ(p.myAlphaReference, 0); }},
		{"ALPHATEST = GREATEREQUAL 100",
			[](const QR_SurfacePass& p) { EXPECT_EQ(p.myAlphaCompareFunction, 6); EXPECT_EQ(p.myAlphaReference, 100); }},
		{"ALPHATEST = GREATER", [](const QR_SurfacePass& p) { EXPECT_EQ(p.myAlphaCompareFunction, 4); EXPECT_EQ(p.myAlphaReference, 0); }},
		{"ALPHATEST = SOMETIMES 5", [](const QR_SurfacePass& p) { EXPECT_EQ(p.myAlphaCompareFunction, -1); }},
		{"ZWRITE = OFF", [](const QR_SurfacePass& p) { EXPECT_EQ(p.myDepthWriteMode, 2); }},
		{"ZWRITE = MAYBE", [](const QR_SurfacePass& p) { EXPECT_EQ(p.myDepthWriteMode, 0); }},
		{"FOGCOLOR = (255,128,0)", [](const QR_SurfacePass& p) { EXPECT_TRUE(p.myFogOverrideFlag); EXPECT_EQ(p.myFogColor, 0xFF8000u); }},
		{"FOGCOLOR = FF8000", [](const QR_SurfacePass& p) { EXPECT_TRUE(p.myFogOverrideFlag); EXPECT_EQ(p.myFogColor, 0xFF8000u); }},
		{"FOGCOLOR = (255,128,0)\nFOGCOLOR = DEFAULT", [](const QR_SurfacePass& p) { EXPECT_FALSE(p.myFogOverrideFlag); }},
		{"TEXTUREREMAP = (1,0)",
			[](const QR_SurfacePass& p)
			{
				// The largest index in the list is 1, which differs from its length of 2.
				EXPECT_EQ(p.myTextureRemap, (std::vector<s32>{1, 0}));
				EXPECT_EQ(QR_SurfacePass::GetMaxTextureIndex(&p), 1u);
			}},
		{"TEXTUREREMAP", [](const QR_SurfacePass& p) { EXPECT_TRUE(p.myRemapFlag); EXPECT_TRUE(p.myTextureRemap.empty()); }},
		{"COLORWRITE = (1,0,2,0)",
			[](const QR_SurfacePass& p)
			{
				// A mask that is not zero is stored as 1, so the 2 in the input comes back as 1.
				EXPECT_FALSE(p.myColorWriteDefaultFlag);
				EXPECT_EQ(std::vector<u8>(p.myColorWriteMasks, p.myColorWriteMasks + 4), (std::vector<u8>{1, 0, 1, 0}));
			}},
		{"DEPTHBIAS = (STANDARD, 0.5)",
			[](const QR_SurfacePass& p)
			{
				// STANDARD stands for a different default in each position, -0.001 in the first
				// and -2.0 in the second. One explicit number is enough to clear the default flag.
				EXPECT_FALSE(p.myDepthBiasDefaultFlag);
				EXPECT_FLOAT_EQ(p.myDepthBias, -0.001f);
				EXPECT_FLOAT_EQ(p.mySlopeScaledDepthBias, 0.5f);
			}},
		{"DEPTHBIAS = (0.25,STANDARD)",
			[](const QR_SurfacePass& p) { EXPECT_FLOAT_EQ(p.myDepthBias, 0.25f); EXPECT_FLOAT_EQ(p.mySlopeScaledDepthBias, -2.0f); }},
		{"SETCONSTANT[3] = (1, 2.5, 3, 4)",
			[](const QR_SurfacePass& p)
			{
				// The size is asserted because the next lines index element 0.
				ASSERT_EQ(p.myConstants.size(), 1u);
				EXPECT_EQ(p.myConstants[0].mySource, 4);
				EXPECT_EQ(p.myConstants[0].myFirstRegister, 3);
				EXPECT_FLOAT_EQ(p.myConstants[0].myValue[1], 2.5f);
			}},
		{"SETCONSTANT[2] = WORLDTOCAMERA33\nSETCONSTANT[5] = COLOR * (1,0.5,0.25,2)\nSETCONSTANT[6] = PIXELOFFSETTEXTURE12 * 2\n"
		 "SETCONSTANT[7] = CUSTOM15\nSETCONSTANT[8] = SIDESPEC_DATA4X3\nSETCONSTANT[9] = whatever\nSETCONSTANT[1] = CUSTOM16",
			[](const QR_SurfacePass& p)
			{
				// Entries keep the order of the text, not of the registers: SETCONSTANT[1] comes
				// last and is entry 6.
				ASSERT_EQ(p.myConstants.size(), 7u);
				// "whatever" and CUSTOM16 get source 0, the same as COLOR, while CUSTOM15 is still
				// recognised as 37.
				const s32 sources[] = {5, 0, 22, 37, 21, 0, 0};
				const s32 counts[] = {3, 1, 1, 1, 3, 1, 1};
				for (size_t i = 0; i < 7; ++i)
				{
					EXPECT_EQ(p.myConstants[i].mySource, sources[i]) << i;
					EXPECT_EQ(p.myConstants[i].myRegisterCount, counts[i]) << i;
				}
				// A vector factor applies per component, so the fourth is 2; a single factor of 2
				// fills the components, checked at both ends.
				EXPECT_FLOAT_EQ(p.myConstants[1].myScale[3], 2.0f);
				EXPECT_FLOAT_EQ(p.myConstants[2].myScale[0], 2.0f);
				EXPECT_FLOAT_EQ(p.myConstants[2].myScale[3], 2.0f);
			}},
		{"$IF(PNT) ZWRITE = ON", [](const QR_SurfacePass& p) { EXPECT_EQ(p.myDepthWriteMode, 0); }},
	};
	for (const PassStatementCase& c : cases)
	{
		SCOPED_TRACE(c.myStatement);
		QR_SurfacePass pass;
		// A failed assertion here leaves the whole test, so later rows do not run; one inside a
		// check leaves just that check.
		ASSERT_TRUE(PassParseBlock(c.myStatement, pass));
		c.myCheck(pass);
	}
}

TEST(QR_SurfacePass, HlslHeaderDeclaresConstantsAndSamplers)
{
	// Constants are declared from c0 up to the highest register in use, gaps included:
	// WORLDTOCAMERA33 at 2 takes three registers, so the list runs to c4. Samplers follow the
	// remap list, or the default textures without one; a junk list declares none.
	struct
	{
		const char* myStatements;
		const char* myHeader;
	} cases[] = {
		{"SETCONSTANT[1] = (1,1,1,1)\nSETCONSTANT[2] = WORLDTOCAMERA33",
			"float4 setConstant0 : register(c0);\nfloat4 setConstant1 : register(c1);\nfloat4 setConstant2 : register(c2);\n"
			"float4 setConstant3 : register(c3);\nfloat4 setConstant4 : register(c4);\n"
			"sampler2D sampler0 : register(s0);\nsamplerCUBE sampler1 : register(s1);\n"},
		{"SETCONSTANT[0] = COLOR\nTEXTUREREMAP = (1,1,0)",
			"float4 setConstant0 : register(c0);\nsamplerCUBE sampler0 : register(s0);\nsamplerCUBE sampler1 : register(s1);\n"
			"sampler2D sampler2 : register(s2);\n"},
		{"TEXTUREREMAP = junk", "float4 setConstant0 : register(c0);\n"},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.myStatements);
		QR_SurfacePass pass;
		// The blanks around the profile and the entry point must not reach the parsed names.
		ASSERT_TRUE(PassParseBlock(std::string(c.myStatements) + "\nCODE\n{\nHLSL(ps_3_0 , Entry )\nbody\n}", pass));
		EXPECT_EQ(pass.myHLSLFlag, 1);
		EXPECT_EQ(pass.myShaderProfile, "ps_3_0");
		EXPECT_EQ(pass.myEntryPoint, "Entry");
		EXPECT_EQ(pass.myShaderSource, std::string("//  TESTPASS\r\n") + c.myHeader + "body\n");
	}

	QR_SurfacePass defaults;
	// Without arguments the profile and entry point take their defaults, and the inner braces stay
	// part of the shader text.
	ASSERT_TRUE(PassParseBlock("CODE\n{\nHLSL\n{\nx\n}\n}\nZWRITE = ON", defaults));
	EXPECT_EQ(defaults.myShaderProfile, "PS_2_0");
	EXPECT_EQ(defaults.myEntryPoint, "MAIN");
	EXPECT_EQ(defaults.myDepthWriteMode, 1); // parsing goes on after the CODE block
	EXPECT_NE(defaults.myShaderSource.find("{\nx\n}\n"), std::string::npos);
}

TEST(QR_SurfacePass, APassThatDoesNotPrepareFailsTheParse)
{
	// The constructor installs this object as the global renderer, so it has to live until the
	// parse is done.
	QR_SurfaceTestRender render;
	render.myPrepareResultFlag = false;
	QR_SurfacePass pass;
	EXPECT_FALSE(PassParseBlock("BLEND = ADD", pass));
}
