// The Direct3D 10 adaptation of vertex-shader sources: golden texts of a
// table of sources, and the adapted generated programs compile through the
// GL back end's bridge.
#include "QR_D3D10ShaderAdapt.h"
#include "QR_GlApi.h"
#include "QR_GlShaderCompiler.h"
#include "QR_GlTestContext.h"
#include "QR_VertexElements.h"

#include "LogCapture.h"
#include "QC_Str.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
	// The format decides what a matching member becomes: UINT bytes give uint4, four SINT shorts
	// int4 and two SINT shorts int2. FLOAT and UNORM elements leave the member's float type alone.
	const QR_InputElement10 theAdaptBoneBytes = {"BLENDINDICES", 0, QR_DXGI_R8G8B8A8_UINT, 0, 0, 0, 0};
	const QR_InputElement10 theAdaptShortPosition = {"POSITION", 0, QR_DXGI_R16G16B16A16_SINT, 0, 0, 0, 0};
	const QR_InputElement10 theAdaptShortIndices = {"BLENDINDICES", 0, QR_DXGI_R16G16_SINT, 0, 0, 0, 0};
	const QR_InputElement10 theAdaptFloatPosition = {"POSITION", 0, QR_DXGI_R32G32B32_FLOAT, 0, 0, 0, 0};
	const QR_InputElement10 theAdaptColour0 = {"COLOR", 0, QR_DXGI_R8G8B8A8_UNORM, 0, 0, 0, 0};
	const QR_InputElement10 theAdaptColour1 = {"COLOR", 1, QR_DXGI_R8G8B8A8_UNORM, 0, 0, 0, 0};
	const QR_InputElement10 theAdaptTexcoord2 = {"TEXCOORD", 2, QR_DXGI_R16G16_SINT, 0, 0, 0, 0};

	// One row of a table. The result and the text are checked separately because a failed call may
	// already have edited the text: in the last row of the first table the call returns false, yet
	// c1 has become c19.
	struct AdaptCase
	{
		const char* myName;
		const char* mySource;
		std::vector<QR_InputElement10> myElements;
		bool myResult;
		const char* myExpected;
	};

	// Both operations share this signature, so one helper serves both tables. The operation edits
	// its string in place; each row therefore works on a fresh copy of its source, and the text is
	// returned by value because the local string ends with the call.
	std::string AdaptRun(bool (*anOperation)(QC_Str<char>&, const QR_InputElement10*, u32), const AdaptCase& aCase,
		bool& aResultOut)
	{
		QC_Str<char> text(aCase.mySource);
		aResultOut = anOperation(text, aCase.myElements.data(), u32(aCase.myElements.size()));
		return text.GetText();
	}
}

// One integer element that matches a member is enough to have the whole structure written anew,
// float members included, with "; " after each semantic. Without such a match its spacing stays as
// it was. A rebuilt structure ends in a line break of its own, and whatever followed the old "};"
// stays behind it, which is why the expected texts have an extra blank line there.
TEST(QR_D3D10ShaderAdapt, AdaptMovesConstantsAndGivesIntegerInputsIntegerTypes)
{
	const AdaptCase cases[] = {
		{"register and packoffset lines before the structure move up by 18, losing indentation and tails",
			"float4 myFogConstants : register(c8); // fog\n"
			"\tfloat4x4 ourProjection : packoffset(c3); \n"
			"static float4 myKept : register(c2);\n"
			"struct VSINPUT\n{\n\tfloat4 myPos : POSITION;\n};\n"
			"float4 myAfter : register(c4);\n",
			{theAdaptFloatPosition}, true,
			"float4 myFogConstants : register(c26);\n"
			"float4x4 ourProjection : packoffset(c21);\n"
			"static float4 myKept : register(c2);\n"
			"struct VSINPUT\n{\n\tfloat4 myPos : POSITION;\n};\n"
			"float4 myAfter : register(c4);\n"},
		{"byte bone indices become uint4 and the structure is rebuilt",
			"struct VSINPUT \n{ \n\tfloat4 myPos : POSITION; \n\tfloat4 myBoneIndices : BLENDINDICES; \n}; \nVSOUT main(VSINPUT vsin)\n",
			{theAdaptFloatPosition, theAdaptBoneBytes}, true,
			"struct VSINPUT\n{\n\tfloat4 myPos : POSITION; \n\tuint4 myBoneIndices : BLENDINDICES; \n};\n \nVSOUT main(VSINPUT vsin)\n"},
		{"short positions become int4, short indices int2, a semantic without ';' gets one",
			"struct VSINPUT\n{\n\tfloat4 myPos : POSITION\n\tfloat2 myIdx : BLENDINDICES0;\n};\n",
			{theAdaptShortPosition, theAdaptShortIndices}, true,
			"struct VSINPUT\n{\n\tint4 myPos : POSITION; \n\tint2 myIdx : BLENDINDICES0; \n};\n\n"},
		{"float elements leave the structure exactly as written",
			"struct VSINPUT  \n{\n    float4 myPos    :   POSITION;\n};\n",
			{theAdaptFloatPosition}, true,
			"struct VSINPUT  \n{\n    float4 myPos    :   POSITION;\n};\n"},
		{"COLOR1 matches index 1 only; TEXCOORD12 is taken as index 2",
			"struct VSINPUT\n{\n\tfloat4 myA : COLOR1;\n\tfloat2 myB : TEXCOORD12;\n\tfloat2 myC : TEXCOORD1;\n};\n",
			{{"COLOR", 0, QR_DXGI_R8G8B8A8_UINT, 0, 0, 0, 0}, {"COLOR", 1, QR_DXGI_R8G8B8A8_UINT, 0, 0, 0, 0}, theAdaptTexcoord2},
			true,
			"struct VSINPUT\n{\n\tuint4 myA : COLOR1; \n\tint2 myB : TEXCOORD12; \n\tfloat2 myC : TEXCOORD1; \n};\n\n"},
		{"no input structure: false, text unchanged",
			"float4 x : register(c1);\nfloat4 main() : POSITION { return x; }\n", {theAdaptBoneBytes}, false,
			"float4 x : register(c1);\nfloat4 main() : POSITION { return x; }\n"},
		{"a structure without its end: false after the registers moved",
			"float4 x : register(c1);\nstruct VSINPUT\n{\n\tfloat4 myPos : POSITION;\n", {theAdaptShortPosition}, false,
			"float4 x : register(c19);\nstruct VSINPUT\n{\n\tfloat4 myPos : POSITION;\n"},
	};
	// The checks do not stop the loop, so one run reports each failing row by its name.
	for (const AdaptCase& entry : cases)
	{
		bool result = false;
		const std::string text = AdaptRun(&QR_AdaptShaderForD3D10, entry, result);
		EXPECT_EQ(result, entry.myResult) << entry.myName;
		EXPECT_EQ(text, entry.myExpected) << entry.myName;
	}
}

// The copy's .zyxw exchanges the first and third components and keeps the second and fourth: (0.1,
// 0.2, 0.3, 1) is read as (0.3, 0.2, 0.1, 1). The copies have to be declared ahead of main's first
// statement, since the statements after them use the new names.
TEST(QR_D3D10ShaderAdapt, SwizzleReadsColourInputsThroughSwappedCopies)
{
	// The rewrite needs two things from the source: the colour members of the structure, and the
	// name of main's parameter, which forms the text to replace, such as "input.myDiff". The last
	// row has the first but not the second and fails.
	const AdaptCase cases[] = {
		{"a colour input read twice gets its swizzled copy after main's opening line",
			"struct VSINPUT\n{\n\tfloat4 myPos : POSITION;\n\tfloat4 myDiffuse : COLOR0;\n};\n"
			"VSOUT main(VSINPUT vsin)\n{ \n\tvsout.oD0 = vsin.myDiffuse * vsin.myDiffuse.w;\n\tvsout.oPos = vsin.myPos;\n}\n",
			{theAdaptFloatPosition, theAdaptColour0}, true,
			"struct VSINPUT\n{\n\tfloat4 myPos : POSITION;\n\tfloat4 myDiffuse : COLOR0;\n};\n"
			"VSOUT main(VSINPUT vsin)\n{ \n\tfloat4 swizzledmyDiffuse = vsin.myDiffuse.zyxw;\n"
			"\tvsout.oD0 = swizzledmyDiffuse * swizzledmyDiffuse.w;\n\tvsout.oPos = vsin.myPos;\n}\n"},
		{"two colours in member order; 'main (' with a padded parameter name; longer names are replaced too",
			"struct VSINPUT\n{\n\tfloat4 mySpec : COLOR1;\n\tfloat4 myDiff : COLOR0;\n};\n"
			"VSOUT main (VSINPUT  input )\n{\n\tx = input.myDiff + input.mySpec + input.myDiffX;\n}\n",
			{theAdaptColour0, theAdaptColour1}, true,
			"struct VSINPUT\n{\n\tfloat4 mySpec : COLOR1;\n\tfloat4 myDiff : COLOR0;\n};\n"
			"VSOUT main (VSINPUT  input )\n{\n\tfloat4 swizzledmySpec = input.mySpec.zyxw;\n"
			"\tfloat4 swizzledmyDiff = input.myDiff.zyxw;\n"
			"\tx = swizzledmyDiff + swizzledmySpec + swizzledmyDiffX;\n}\n"},
		{"no colour input: true, unchanged",
			"struct VSINPUT\n{\n\tfloat4 myPos : POSITION;\n};\nVSOUT main(VSINPUT vsin)\n{\n}\n",
			{theAdaptFloatPosition}, true,
			"struct VSINPUT\n{\n\tfloat4 myPos : POSITION;\n};\nVSOUT main(VSINPUT vsin)\n{\n}\n"},
		{"colour inputs without main: false, unchanged",
			"struct VSINPUT\n{\n\tfloat4 myDiffuse : COLOR0;\n};\nVSOUT entry(VSINPUT vsin)\n{\n}\n",
			{theAdaptColour0}, false,
			"struct VSINPUT\n{\n\tfloat4 myDiffuse : COLOR0;\n};\nVSOUT entry(VSINPUT vsin)\n{\n}\n"},
	};
	for (const AdaptCase& entry : cases)
	{
		bool result = false;
		const std::string text = AdaptRun(&QR_SwizzleColorInputs, entry, result);
		EXPECT_EQ(result, entry.myResult) << entry.myName;
		EXPECT_EQ(text, entry.myExpected) << entry.myName;
	}
}

// The message box of the Direct3D back end is a log line here.
TEST(QR_D3D10ShaderAdapt, SwizzleWithoutInputStructureLogsTheSourceAndFails)
{
	LogCapture capture;
	QC_Str<char> text("float4 main() : POSITION { return 0; }\n");
	EXPECT_FALSE(QR_SwizzleColorInputs(text, &theAdaptColour0, 1));
	EXPECT_STREQ(text.GetText(), "float4 main() : POSITION { return 0; }\n");
	// Taking the last line of an empty log would be undefined, so the test stops here if nothing
	// was logged.
	ASSERT_FALSE(capture.Lines().empty());
	// The message and the source have to be in the same log entry, as both searches look at this
	// one line.
	const std::string line = capture.Lines().back();
	EXPECT_NE(line.find("Couldnt find struct VSINPUT"), std::string::npos) << line;
	EXPECT_NE(line.find("float4 main()"), std::string::npos) << line;
}

// Every generated Direct3D 10 program (the goldens of the normal-mesh and
// normal-map writers, every variant of each), adapted with byte bone indices
// and a byte colour, compiles to SPIR-V that validates and translates to
// GLSL, and the driver builds a separable program of that GLSL (it refuses a
// uniform block whose members overlap, which the HLSL front end lets pass).
TEST(QR_D3D10ShaderAdapt, AdaptedGeneratedProgramsCompileThroughTheGlBridge)
{
	// The program calls at the end of the loop need a working GL context, so the test ends at once
	// without one.
	QR_GlTestContext context;
	ASSERT_TRUE(context.IsReady());
	const QR_InputElement10 elements[] = {theAdaptFloatPosition, theAdaptBoneBytes, theAdaptColour0};
	for (const char* golden : {"NormalMeshHLSL_D3D10.txt", "NormalmapHLSL_D3D10.txt"})
	{
		const std::string all =
			TestTempFolder::Read(std::string(TVN_SOURCE_DIR) + "/framework/qrender/vshaders/tests/golden/" + golden);
		// A golden file holds many programs in one text, each opened by a title line that starts
		// with "//// ".
		size_t at = all.find("//// ");
		ASSERT_NE(at, std::string::npos) << golden;
		while (at != std::string::npos)
		{
			// The search includes the preceding line break, so it cannot find the title at the
			// current position again. With a title at 0 and the next match at 500, the program is
			// the 501 characters 0 to 500 and the next one starts at 501. The last program has no
			// match and runs to the end of the file.
			const size_t next = all.find("\n//// ", at);
			const std::string program = all.substr(at, next == std::string::npos ? std::string::npos : next + 1 - at);
			const std::string title = program.substr(0, program.find('\n'));
			at = next == std::string::npos ? next : next + 1;

			QC_Str<char> text(program.c_str());
			EXPECT_TRUE(QR_AdaptShaderForD3D10(text, elements, 3)) << title;
			EXPECT_TRUE(QR_SwizzleColorInputs(text, elements, 3)) << title;
			std::vector<u32> spirv;
			std::string messages;
			// From here a failure ends the whole test, because the following steps need the SPIR-V
			// and then the GLSL made by the step before.
			ASSERT_TRUE(QR_GlShaderCompiler::CompileHlsl(text.GetText(), QR_GlShaderStage::VERTEX, "main", spirv, messages))
				<< title << "\n" << messages << "\n" << text.GetText();
			EXPECT_TRUE(QR_GlShaderCompiler::ValidateSpirv(spirv.data(), spirv.size(), messages)) << title << messages;
			std::string glsl;
			ASSERT_TRUE(QR_GlShaderCompiler::TranslateSpirv(spirv.data(), spirv.size(), glsl, messages))
				<< title << messages;
			const char* glslText = glsl.c_str();
			// This call compiles and links in one step, so a compile error also shows up as a
			// failed link, with its text in the program's log.
			const GLuint made = glCreateShaderProgramv(GL_VERTEX_SHADER, 1, &glslText);
			// Starting from 0 makes the check below fail even if no program was created and the
			// query writes nothing.
			GLint linked = 0;
			glGetProgramiv(made, GL_LINK_STATUS, &linked);
			char log[1024] = {};
			glGetProgramInfoLog(made, sizeof(log), nullptr, log);
			EXPECT_TRUE(linked) << title << "\n" << log << "\n" << glsl;
			// One program is made per golden variant, so each is deleted before the next. The link
			// check above does not end the test, which lets a failed program be deleted too.
			glDeleteProgram(made);
		}
	}
}
