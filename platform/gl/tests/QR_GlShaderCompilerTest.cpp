/*
 * Takes shaders from HLSL through SPIR-V and GLSL to linked GL programs and checks each step. The
 * first test looks only at the table of semantic locations. The second sends a vertex and pixel
 * pair down the whole path, then asks the linked programs where inputs, constants and sampler
 * ended up. The third gives compiler, translator and validator input they must refuse. Only the
 * second test needs a GL context, which has to be current before either program helper is called.
 */
#include "QR_GlApi.h"
#include "QR_GlShaderCompiler.h"
#include "QR_GlTestContext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
	// A Direct3D 9-style pair: the vertex output "POSITION", inputs and
	// outputs declared in another order than their semantics' locations, a
	// constant buffer at a packed offset, a texture with its sampler.
	const char* const theGlShaderVertexSource =
		"cbuffer cb0 : register(b0)\n"
		"{\n"
		"\tfloat4 ourOffset : packoffset(c18);\n"
		"};\n"
		"struct VSINPUT\n"
		"{\n"
		"\tfloat2 myUv : TEXCOORD0;\n"
		"\tfloat4 myColour : COLOR0;\n"
		"\tfloat4 myPos : POSITION;\n"
		"};\n"
		"struct VSOUT\n"
		"{\n"
		"\tfloat4 oD0 : COLOR0;\n"
		"\tfloat4 oPos : POSITION;\n"
		"\tfloat2 oT0 : TEXCOORD0;\n"
		"};\n"
		"VSOUT main(VSINPUT vsin)\n"
		"{\n"
		"\tVSOUT vsout = (VSOUT) 0;\n"
		"\tvsout.oPos = vsin.myPos + ourOffset;\n"
		"\tvsout.oD0 = vsin.myColour;\n"
		"\tvsout.oT0 = vsin.myUv;\n"
		"\treturn vsout;\n"
		"}\n";
	// The inputs stand in another order than the vertex outputs (texture coordinate before
	// colour), so the stages can only meet by semantic. Texture and sampler share register 3, the
	// binding expected of the combined sampler.
	const char* const theGlShaderPixelSource =
		"Texture2D theTexture : register(t3);\n"
		"SamplerState theSampler : register(s3);\n"
		"struct PSIN\n"
		"{\n"
		"\tfloat2 oT0 : TEXCOORD0;\n"
		"\tfloat4 oD0 : COLOR0;\n"
		"};\n"
		"float4 main(PSIN psin) : SV_Target0\n"
		"{\n"
		"\treturn psin.oD0 * theTexture.Sample(theSampler, psin.oT0);\n"
		"}\n";

	// Uses EXPECT because ASSERT cannot return from a function with a result. After a failed step
	// the later ones still run, and the caller gets whatever GLSL there is, possibly none.
	std::string GlShaderTranslate(const char* aSource, QR_GlShaderStage aStage)
	{
		std::vector<u32> spirv;
		std::string messages;
		EXPECT_TRUE(QR_GlShaderCompiler::CompileHlsl(aSource, aStage, "main", spirv, messages)) << messages;
		EXPECT_TRUE(QR_GlShaderCompiler::ValidateSpirv(spirv.data(), spirv.size(), messages)) << messages;
		std::string glsl;
		EXPECT_TRUE(QR_GlShaderCompiler::TranslateSpirv(spirv.data(), spirv.size(), glsl, messages)) << messages;
		return glsl;
	}

	// glCreateShaderProgramv compiles and links in one call and marks the program separable, which
	// the pipeline below requires. Compile errors also end up in the program's log, so the link
	// status is the only one to check. The caller deletes the program, even a failed one.
	GLuint GlShaderProgram(GLenum aType, const std::string& aGlsl)
	{
		const char* text = aGlsl.c_str();
		const GLuint program = glCreateShaderProgramv(aType, 1, &text);
		GLint linked = 0;
		glGetProgramiv(program, GL_LINK_STATUS, &linked);
		if (!linked)
		{
			// Zero-filled so that it prints as an empty string if GL writes no log.
			char log[2048] = {};
			glGetProgramInfoLog(program, sizeof(log), nullptr, log);
			ADD_FAILURE() << log << "\n" << aGlsl;
		}
		return program;
	}

	GLint GlShaderResourceLocation(GLuint aProgram, GLenum anInterface, const char* aName)
	{
		return glGetProgramResourceLocation(aProgram, anInterface, aName);
	}
}

TEST(QR_GlShaderCompiler, SemanticsGiveTheBackEndsFixedLocations)
{
	struct Case
	{
		const char* mySemantic;
		s32 myLocation;
	};
	// The rows cover mixed case, a missing index (the same as 0) and the ends of the ranges:
	// TEXCOORD7 is 8 + 7 = 15, TEXCOORD8 has no location. TEXCOORD100 catches a parser that reads
	// one digit only and would answer 9.
	const Case cases[] = {
		{"POSITION", 0}, {"position0", 0}, {"POSITIONT", 0}, {"BLENDWEIGHT", 1}, {"BLENDINDICES0", 2},
		{"NORMAL", 3}, {"COLOR", 4}, {"COLOR1", 5}, {"COLOR2", -1}, {"FOG", 6}, {"PSIZE", 7},
		{"TEXCOORD0", 8}, {"TEXCOORD7", 15}, {"TEXCOORD8", -1}, {"TEXCOORD100", -1}, {"TANGENT", -1},
	};
	for (const Case& entry : cases)
		EXPECT_EQ(QR_GlShaderCompiler::GetSemanticLocation(entry.mySemantic), entry.myLocation) << entry.mySemantic;
}

// The pair links as separable programs, each input and output at its
// semantic's location, the constant buffer at binding 0 with its offset, and
// the combined sampler at the texture's binding.
TEST(QR_GlShaderCompiler, HlslPairBecomesSeparableGlslWithSemanticLocations)
{
	// Comes first, since every GL call below needs its current context; without one the test stops
	// here.
	QR_GlTestContext context;
	ASSERT_TRUE(context.IsReady());
	const std::string vertex = GlShaderTranslate(theGlShaderVertexSource, QR_GlShaderStage::VERTEX);
	const std::string pixel = GlShaderTranslate(theGlShaderPixelSource, QR_GlShaderStage::PIXEL);
	// The POSITION output has to become the built-in position, and a separable vertex program has
	// to redeclare the gl_PerVertex block that holds it.
	EXPECT_NE(vertex.find("gl_Position"), std::string::npos) << vertex;
	EXPECT_NE(vertex.find("out gl_PerVertex"), std::string::npos) << vertex;

	const GLuint vertexProgram = GlShaderProgram(GL_VERTEX_SHADER, vertex);
	const GLuint pixelProgram = GlShaderProgram(GL_FRAGMENT_SHADER, pixel);
	GLint count = 0;
	glGetProgramInterfaceiv(vertexProgram, GL_PROGRAM_INPUT, GL_ACTIVE_RESOURCES, &count);
	// The linker lists only inputs the shader uses; main reads all three.
	EXPECT_EQ(count, 3);
	for (GLint i = 0; i < count; ++i)
	{
		char name[128] = {};
		glGetProgramResourceName(vertexProgram, GL_PROGRAM_INPUT, GLuint(i), sizeof(name), nullptr, name);
		const std::string input = name;
		const GLint location = GlShaderResourceLocation(vertexProgram, GL_PROGRAM_INPUT, name);
		// Matching on part of the name allows for a prefix added in translation. Numbering by
		// declaration order would give myUv 0, myColour 1 and myPos 2 instead of 8, 4 and 0.
		if (input.find("myPos") != std::string::npos)
			EXPECT_EQ(location, 0);
		else if (input.find("myColour") != std::string::npos)
			EXPECT_EQ(location, 4);
		else
			EXPECT_EQ(location, 8) << input;
	}
	const GLuint block = glGetProgramResourceIndex(vertexProgram, GL_UNIFORM_BLOCK, "cb0");
	// Stops here because the property query below is an error with an invalid index.
	ASSERT_NE(block, GL_INVALID_INDEX) << vertex;
	const GLenum bindingProperty = GL_BUFFER_BINDING;
	GLint binding = -1;
	glGetProgramResourceiv(vertexProgram, GL_UNIFORM_BLOCK, block, 1, &bindingProperty, 1, nullptr, &binding);
	EXPECT_EQ(binding, 0);
	const GLuint offsetIndex = glGetProgramResourceIndex(vertexProgram, GL_UNIFORM, "cb0.ourOffset");
	ASSERT_NE(offsetIndex, GL_INVALID_INDEX) << vertex;
	const GLenum offsetProperty = GL_OFFSET;
	GLint offset = -1;
	glGetProgramResourceiv(vertexProgram, GL_UNIFORM, offsetIndex, 1, &offsetProperty, 1, nullptr, &offset);
	// packoffset counts registers of 16 bytes, so c18 lies at byte 288. A block packed afresh
	// would put its only member at 0.
	EXPECT_EQ(offset, 18 * 16);

	GLint pixelInputs = 0;
	glGetProgramInterfaceiv(pixelProgram, GL_PROGRAM_INPUT, GL_ACTIVE_RESOURCES, &pixelInputs);
	EXPECT_EQ(pixelInputs, 2);
	GLint sampler = -1;
	const GLint samplerLocation = glGetUniformLocation(pixelProgram, "theTexture");
	ASSERT_GE(samplerLocation, 0) << pixel;
	// A sampler uniform's value is its texture unit. Nothing sets it here and GL's default is 0,
	// so 3 can only come from a binding in the GLSL.
	glGetUniformiv(pixelProgram, samplerLocation, &sampler);
	EXPECT_EQ(sampler, 3);

	GLuint pipeline = 0;
	glCreateProgramPipelines(1, &pipeline);
	glUseProgramStages(pipeline, GL_VERTEX_SHADER_BIT, vertexProgram);
	glUseProgramStages(pipeline, GL_FRAGMENT_SHADER_BIT, pixelProgram);
	// Validation checks that the two separately linked programs can run together in one pipeline.
	glValidateProgramPipeline(pipeline);
	GLint valid = 0;
	glGetProgramPipelineiv(pipeline, GL_VALIDATE_STATUS, &valid);
	EXPECT_EQ(valid, GL_TRUE);
	glDeleteProgramPipelines(1, &pipeline);
	glDeleteProgram(vertexProgram);
	glDeleteProgram(pixelProgram);
}

TEST(QR_GlShaderCompiler, FailuresAnswerFalseWithTheToolsMessages)
{
	std::vector<u32> spirv;
	std::string messages;
	EXPECT_FALSE(QR_GlShaderCompiler::CompileHlsl("float4 main() : SV_Position { return undefinedName; }",
		QR_GlShaderStage::VERTEX, "main", spirv, messages));
	EXPECT_NE(messages.find("undefinedName"), std::string::npos) << messages;

	// TANGENT is legal HLSL, so the compile has to pass. It has no fixed location (-1 in the table
	// test), so the translator is the step that refuses it, naming the semantic.
	const std::string unknown = "struct VSOUT { float4 oPos : POSITION; float4 oX : TANGENT; };\n"
								"VSOUT main(float4 p : POSITION) { VSOUT o; o.oPos = p; o.oX = p; return o; }\n";
	ASSERT_TRUE(QR_GlShaderCompiler::CompileHlsl(unknown.c_str(), QR_GlShaderStage::VERTEX, "main", spirv, messages))
		<< messages;
	std::string glsl;
	EXPECT_FALSE(QR_GlShaderCompiler::TranslateSpirv(spirv.data(), spirv.size(), glsl, messages));
	EXPECT_NE(messages.find("TANGENT"), std::string::npos) << messages;

	// A damaged module (a word of the instruction stream changed) fails the
	// validator.
	ASSERT_TRUE(QR_GlShaderCompiler::CompileHlsl(theGlShaderPixelSource, QR_GlShaderStage::PIXEL, "main", spirv,
		messages));
	// Passing before the change shows that the failure afterwards comes from the altered word.
	ASSERT_TRUE(QR_GlShaderCompiler::ValidateSpirv(spirv.data(), spirv.size(), messages)) << messages;
	// The middle of the module lies well past the five-word SPIR-V header, so the change hits an
	// instruction and not the magic number.
	spirv[spirv.size() / 2] = 0xffffffffu;
	EXPECT_FALSE(QR_GlShaderCompiler::ValidateSpirv(spirv.data(), spirv.size(), messages));
	EXPECT_FALSE(messages.empty());
}
