// Shader text helpers: bone products, the output structure, bone influences
// and compile-error excerpts.
#include "QR_ShaderText.h"
#include "QR_VertexShaderKey.h"

#include <gtest/gtest.h>

// The shape name picks the work: m4x3 gives three dots over xyzw, M3X2 two over xyz. Either letter
// case is accepted and echoed in the trailing comment.
TEST(QR_ShaderText, BoneProductWritesOneDotPerDestinationComponent)
{
	QR_ShaderText text;
	ASSERT_TRUE(QR_WriteBoneProduct("m4x3", text, "transfXYZ", "pos", "0"));
	EXPECT_STREQ(text.GetText(),
		"\ttransfXYZ.x = dot(pos.xyzw, myBonesAndAddressing[0+0].xyzw); // m4x3 \n"
		"\ttransfXYZ.y = dot(pos.xyzw, myBonesAndAddressing[0+1].xyzw);  \n"
		"\ttransfXYZ.z = dot(pos.xyzw, myBonesAndAddressing[0+2].xyzw);  \n");

	// The same text object is passed again, and the expected string holds just the new product: a
	// call replaces earlier content. The unknown shape further down returns false and leaves the
	// text empty.
	ASSERT_TRUE(QR_WriteBoneProduct("M3X2", text, "uv", "n", "idx.x"));
	EXPECT_STREQ(text.GetText(),
		"\tuv.x = dot(n.xyz, myBonesAndAddressing[idx.x+0].xyz); // M3X2 \n"
		"\tuv.y = dot(n.xyz, myBonesAndAddressing[idx.x+1].xyz);  \n");

	EXPECT_FALSE(QR_WriteBoneProduct("m2x2", text, "a", "b", "0"));
	EXPECT_STREQ(text.GetText(), "");
}

TEST(QR_ShaderText, BoneInfluencesFollowTheRequestAndTheDevice)
{
	// Asking for four influences wins whatever the device offers. Without that request, UByte4
	// support gives 3 and its absence 2.
	struct
	{
		bool myFourFlag;
		bool myUByte4Flag;
		s32 myCount;
	} const cases[] = {{true, false, 4}, {true, true, 4}, {false, true, 3}, {false, false, 2}};
	// The settings are shared by the whole test program, so they are copied here and put back
	// after the loop.
	QR_VertexShaderSettings saved = QR_VertexShaderSettings::ourSettings;
	for (const auto& testCase : cases)
	{
		QR_VertexShaderSettings::ourSettings.myUByte4Flag = testCase.myUByte4Flag;
		s32 positions = -1;
		s32 normals = -1;
		QR_GetBoneInfluences(&positions, &normals, testCase.myFourFlag);
		EXPECT_EQ(positions, testCase.myCount);
		EXPECT_EQ(normals, testCase.myCount);
		QR_GetBoneInfluences(nullptr, nullptr, testCase.myFourFlag); // null places are skipped
	}
	QR_VertexShaderSettings::ourSettings = saved;
}

// The declared width follows the highest component written: .xy gives float2, .w alone gives
// float4, and no swizzle gives all four. Fog is a single float.
TEST(QR_ShaderText, OutputStructDeclaresWhatTheTextWrites)
{
	const char* body =
		"VSOUT main(VSIN vsin)\r\n"
		"{\n"
		"\tvsout.oPos = mul(pos, ourProjection);\n"
		"\tVSOUT.oT0.xy = vsin.myTexcoord0.xy;\n"
		"\tvsout.oT1.w = 1;\n"
		"\tvsout.oD0 = color;\n"
		"\tvsout.oD1.rg = color.rg;\n"
		"\tvsout.oFog = fog;\n"
		"\tvsout.oT2= nothing;\n"   // "=" right after the register: not declared
		"\tvsout.oT9.xy = outside;\n" // no such register
		"\tvsout.oT3.q = strange;\n" // swizzle marks nothing
		"}\n";
	QR_ShaderText text;
	text.AppendText(body);
	// The input pointer is the text's own buffer, so this also checks that the body survives while
	// the struct is put in front of it.
	QR_WriteOutputStruct(text.GetText(), text); // in place
	EXPECT_EQ(std::string(text.GetText()),
		std::string("struct VSOUT\n"
					"{ \n"
					"\tfloat4 oPos : POSITION; \n"
					"\tfloat oFog : FOG; \n"
					"\thalf4  oD0 : COLOR0; \n"
					"\thalf2  oD1 : COLOR1; \n"
					"\tfloat2 oT0 : TEXCOORD0; \n"
					"\tfloat4 oT1 : TEXCOORD1; \n"
					"};\n")
			+ body);
}

// Each numbered error shows its line and one neighbour on either side: 3 gives 2 to 4, 10 gives 9
// to 11. The warning has no number and adds no excerpt.
TEST(QR_ShaderText, ErrorReportShowsTheLinesAroundEachError)
{
	std::string source;
	for (s32 line = 1; line <= 12; ++line)
		source += "line" + std::to_string(line) + "\n\n"; // empty lines do not count
	const char* errors = "(3): error X3000: syntax error\nwarning without a line\n(10): error X3004: undeclared";
	QR_ShaderText report;
	QR_FormatShaderErrors("vshader", source.c_str(), errors, report);
	EXPECT_EQ(std::string(report.GetText()),
		std::string("vshader:\n\nError msg:\n") + errors + "\n\n"
			+ " 2: line2\n 3: line3\n 4: line4\n 9: line9\n10: line10\n11: line11\n");
}
