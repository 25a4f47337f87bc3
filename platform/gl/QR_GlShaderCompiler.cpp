/*
 * Turns HLSL into GLSL in three separate steps that the caller chains: CompileHlsl gives SPIR-V
 * words, ValidateSpirv judges them and TranslateSpirv writes the GLSL. The semantics travel inside
 * the SPIR-V as decorations, which is how the last step can still number the stage variables by
 * them. The steps keep no state between calls apart from glslang's one-time set-up.
 */
#include "QR_GlShaderCompiler.h"

// The HLSL entry points of glslang's headers are declared only with this
// switch (the library itself is built with its HLSL front end).
#define ENABLE_HLSL 1
#include <glslang/Public/ResourceLimits.h>
#include <glslang/Public/ShaderLang.h>
#include <glslang/SPIRV/GlslangToSpv.h>
#include <spirv-tools/libspirv.h>
#include <spirv_cross/spirv_cross_c.h>

#include <cctype>
#include <cstring>
#include <mutex>

namespace
{
	void GlShaderStartGlslang()
	{
		static std::once_flag once;
		std::call_once(once, [] { glslang::InitializeProcess(); });
	}

	bool GlShaderIsIdentifierChar(char aChar)
	{
		// The cast matters: std::isalnum is undefined for a negative char, which a non-ASCII byte
		// can be.
		return std::isalnum(static_cast<unsigned char>(aChar)) || aChar == '_';
	}

	// Direct3D 10 takes a Direct3D 9 source's output "POSITION" as the
	// clip-space position; glslang takes only "SV_Position" so. The semantic
	// is renamed inside the structure that main returns.
	std::string GlShaderMarkOutputPosition(const char* aSource)
	{
		std::string text = aSource;
		size_t main = text.find("main(");
		if (main == std::string::npos)
			main = text.find("main (");
		if (main == std::string::npos)
			return text;
		// Walks back from "main" over white space and then over the word before it, which is the
		// return type: "VS_OUT main(" gives "VS_OUT". A type such as float4 has no "struct float4"
		// in the text, so that source comes back unchanged.
		size_t typeEnd = main;
		while (typeEnd > 0 && std::isspace(static_cast<unsigned char>(text[typeEnd - 1])))
			--typeEnd;
		size_t typeStart = typeEnd;
		while (typeStart > 0 && GlShaderIsIdentifierChar(text[typeStart - 1]))
			--typeStart;
		if (typeStart == typeEnd)
			return text;
		const std::string declaration = "struct " + text.substr(typeStart, typeEnd - typeStart);
		size_t at = text.find(declaration);
		// Passes over longer names that merely begin alike: looking for "struct VS_OUT" must not
		// stop at "struct VS_OUT2".
		while (at != std::string::npos && at + declaration.size() < text.size()
			&& GlShaderIsIdentifierChar(text[at + declaration.size()]))
			at = text.find(declaration, at + 1);
		// Only a structure declared ahead of main counts as its return type.
		if (at == std::string::npos || at > typeStart)
			return text;
		const size_t end = text.find('}', at);
		if (end == std::string::npos)
			return text;
		// Looks at the word after each colon up to the structure's closing brace. "POSITION1" does
		// not match and stays as it is.
		for (size_t colon = text.find(':', at); colon != std::string::npos && colon < end;
			 colon = text.find(':', colon + 1))
		{
			size_t word = colon + 1;
			while (word < end && (text[word] == ' ' || text[word] == '\t'))
				++word;
			size_t wordEnd = word;
			while (wordEnd < end && GlShaderIsIdentifierChar(text[wordEnd]))
				++wordEnd;
			std::string semantic = text.substr(word, wordEnd - word);
			for (char& c : semantic)
				c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
			if (semantic == "POSITION" || semantic == "POSITION0")
			{
				text.replace(word, wordEnd - word, "SV_Position");
				// Returns at once, as the replacement may change the text's length and would leave
				// end and colon out of step with it.
				return text;
			}
		}
		return text;
	}

	// Owns the SPIRV-Cross context, which in turn owns every object and string made from it. Its
	// destructor frees them all on each way out of TranslateSpirv, so anything to be kept must be
	// copied before that.
	struct GlShaderCross
	{
		spvc_context myContext = nullptr;
		~GlShaderCross()
		{
			if (myContext)
				spvc_context_destroy(myContext);
		}
	};

	// Gives every non-built-in stage variable of aType the location of its
	// semantic. False, with a message, for a semantic without a location.
	bool GlShaderPlaceStageVariables(spvc_compiler aCompiler, spvc_resources aResources, spvc_resource_type aType,
		std::string& aMessagesOut)
	{
		const spvc_reflected_resource* list = nullptr;
		size_t count = 0;
		if (spvc_resources_get_resource_list_for_type(aResources, aType, &list, &count) != SPVC_SUCCESS)
			return false;
		for (size_t i = 0; i < count; ++i)
		{
			// Present only because CompileHlsl switches on glslang's HLSL functionality extension;
			// SPIR-V made without it carries no semantics and fails here.
			const char* semantic = spvc_compiler_get_decoration_string(aCompiler, list[i].id, SpvDecorationUserSemantic);
			if (!semantic || !*semantic)
			{
				aMessagesOut += std::string("stage variable ") + list[i].name + " has no semantic\n";
				return false;
			}
			const s32 location = QR_GlShaderCompiler::GetSemanticLocation(semantic);
			if (location < 0)
			{
				aMessagesOut += std::string("stage variable ") + list[i].name + ": semantic " + semantic
					+ " has no location\n";
				return false;
			}
			spvc_compiler_set_decoration(aCompiler, list[i].id, SpvDecorationLocation, static_cast<unsigned>(location));
		}
		return true;
	}
}

s32 QR_GlShaderCompiler::GetSemanticLocation(const char* aSemantic)
{
	std::string name = aSemantic;
	for (char& c : name)
		c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
	size_t digits = name.size();
	// Splits the trailing digits off the name: "texcoord7" becomes "TEXCOORD" with index 7, hence
	// location 8 + 7 = 15.
	while (digits > 0 && std::isdigit(static_cast<unsigned char>(name[digits - 1])))
		--digits;
	// More than two digits are refused, which also keeps the number small enough for atoi.
	if (name.size() - digits > 2)
		return -1;
	// A semantic without digits has index 0, so "COLOR" and "COLOR0" are the same location.
	const s32 index = digits < name.size() ? std::atoi(name.c_str() + digits) : 0;
	name.resize(digits);
	struct Entry
	{
		const char* myName;
		s32 myBase;
		s32 myCount;
	};
	static const Entry entries[] = {
		{"POSITION", 0, 1},
		{"POSITIONT", 0, 1},
		{"BLENDWEIGHT", 1, 1},
		{"BLENDINDICES", 2, 1},
		{"NORMAL", 3, 1},
		{"COLOR", 4, 2},
		{"FOG", 6, 1},
		{"PSIZE", 7, 1},
		{"TEXCOORD", 8, 8},
	};
	for (const Entry& entry : entries)
		if (name == entry.myName)
			return index < entry.myCount ? entry.myBase + index : -1;
	return -1;
}

bool QR_GlShaderCompiler::CompileHlsl(const char* aSource, QR_GlShaderStage aStage, const char* anEntry,
	std::vector<u32>& aSpirvOut, std::string& aMessagesOut)
{
	GlShaderStartGlslang();
	// Cleared first, so a failed compile leaves no words of an earlier shader behind.
	aSpirvOut.clear();
	const EShLanguage language = aStage == QR_GlShaderStage::VERTEX ? EShLangVertex : EShLangFragment;
	// Only a vertex shader's position output is renamed; pixel source goes in as written. The
	// string must live until parse is done, since setStrings keeps the pointer and does not copy
	// the text.
	const std::string text = aStage == QR_GlShaderStage::VERTEX ? GlShaderMarkOutputPosition(aSource) : std::string(aSource);
	const char* strings[] = {text.c_str()};
	glslang::TShader shader(language);
	shader.setStrings(strings, 1);
	shader.setEntryPoint(anEntry);
	shader.setEnvInput(glslang::EShSourceHlsl, language, glslang::EShClientOpenGL, 100);
	shader.setEnvClient(glslang::EShClientOpenGL, glslang::EShTargetOpenGL_450);
	shader.setEnvTarget(glslang::EShTargetSpv, glslang::EShTargetSpv_1_0);
	// Makes glslang write each stage variable's semantic into the SPIR-V, where
	// GlShaderPlaceStageVariables reads it.
	shader.setEnvTargetHlslFunctionality1();
	shader.setHlslIoMapping(true);
	shader.setAutoMapLocations(true);
	shader.setAutoMapBindings(true);
	shader.setDxPositionW(true);
	const EShMessages messages = static_cast<EShMessages>(EShMsgReadHlsl | EShMsgSpvRules | EShMsgHlslOffsets
		| EShMsgHlslLegalization | EShMsgHlslDX9Compatible);
	if (!shader.parse(GetDefaultResources(), 100, false, messages))
	{
		aMessagesOut = std::string(shader.getInfoLog()) + shader.getInfoDebugLog();
		return false;
	}
	// Declared after the shader and so destroyed before it, as glslang requires of a program that
	// refers to a shader.
	glslang::TProgram program;
	program.addShader(&shader);
	if (!program.link(messages) || !program.mapIO())
	{
		aMessagesOut = std::string(program.getInfoLog()) + program.getInfoDebugLog();
		return false;
	}
	spv::SpvBuildLogger logger;
	glslang::SpvOptions options;
	// Validation is a step of its own, ValidateSpirv, so it is not done here as well.
	options.validate = false;
	std::vector<unsigned int> words;
	glslang::GlslangToSpv(*program.getIntermediate(language), words, &logger, &options);
	// Set on success too, so text in aMessagesOut does not by itself mean failure; the result
	// does.
	aMessagesOut = logger.getAllMessages();
	if (words.empty())
		return false;
	aSpirvOut.assign(words.begin(), words.end());
	return true;
}

bool QR_GlShaderCompiler::ValidateSpirv(const u32* aWords, size_t aWordCount, std::string& aMessagesOut)
{
	spv_context context = spvContextCreate(SPV_ENV_OPENGL_4_5);
	spv_diagnostic diagnostic = nullptr;
	const spv_result_t result = spvValidateBinary(context, aWords, aWordCount, &diagnostic);
	if (diagnostic)
	{
		// Copied before the diagnostic is destroyed, because the text belongs to it. Without a
		// diagnostic, aMessagesOut keeps what it held.
		aMessagesOut = diagnostic->error ? diagnostic->error : "";
		spvDiagnosticDestroy(diagnostic);
	}
	spvContextDestroy(context);
	return result == SPV_SUCCESS;
}

bool QR_GlShaderCompiler::TranslateSpirv(const u32* aWords, size_t aWordCount, std::string& aGlslOut,
	std::string& aMessagesOut)
{
	aGlslOut.clear();
	GlShaderCross cross;
	spvc_parsed_ir ir = nullptr;
	spvc_compiler compiler = nullptr;
	spvc_compiler_options options = nullptr;
	spvc_resources resources = nullptr;
	if (spvc_context_create(&cross.myContext) != SPVC_SUCCESS)
	{
		aMessagesOut = "SPIRV-Cross: no context";
		return false;
	}
	// For failures of SPIRV-Cross itself: its last error is copied while the context still lives.
	// GlShaderPlaceStageVariables writes its own messages for semantics, so its callers return
	// false directly.
	const auto fail = [&] {
		aMessagesOut = spvc_context_get_last_error_string(cross.myContext);
		return false;
	};
	// The order is fixed, as each call uses the object the one before it made; the first failure
	// stops the chain. The compiler takes over the parsed module, so ir is not used again.
	if (spvc_context_parse_spirv(cross.myContext, aWords, aWordCount, &ir) != SPVC_SUCCESS
		|| spvc_context_create_compiler(cross.myContext, SPVC_BACKEND_GLSL, ir, SPVC_CAPTURE_MODE_TAKE_OWNERSHIP,
			   &compiler) != SPVC_SUCCESS
		|| spvc_compiler_create_compiler_options(compiler, &options) != SPVC_SUCCESS
		|| spvc_compiler_create_shader_resources(compiler, &resources) != SPVC_SUCCESS)
		return fail();
	spvc_compiler_options_set_uint(options, SPVC_COMPILER_OPTION_GLSL_VERSION, 450);
	spvc_compiler_options_set_bool(options, SPVC_COMPILER_OPTION_GLSL_ES, SPVC_FALSE);
	spvc_compiler_options_set_bool(options, SPVC_COMPILER_OPTION_GLSL_SEPARATE_SHADER_OBJECTS, SPVC_TRUE);
	if (spvc_compiler_install_compiler_options(compiler, options) != SPVC_SUCCESS)
		return fail();

	const bool vertexFlag = spvc_compiler_get_execution_model(compiler) == SpvExecutionModelVertex;
	if (!GlShaderPlaceStageVariables(compiler, resources, SPVC_RESOURCE_TYPE_STAGE_INPUT, aMessagesOut))
		return false;
	// A pixel shader's outputs keep their locations, because those pick the colour attachment: by
	// the semantic table a COLOR0 output would move to location 4.
	if (vertexFlag && !GlShaderPlaceStageVariables(compiler, resources, SPVC_RESOURCE_TYPE_STAGE_OUTPUT, aMessagesOut))
		return false;

	// Texture and sampler pairs become combined samplers named after the
	// texture, at its binding.
	if (spvc_compiler_build_combined_image_samplers(compiler) != SPVC_SUCCESS)
		return fail();
	const spvc_combined_image_sampler* samplers = nullptr;
	size_t samplerCount = 0;
	if (spvc_compiler_get_combined_image_samplers(compiler, &samplers, &samplerCount) != SPVC_SUCCESS)
		return fail();
	for (size_t i = 0; i < samplerCount; ++i)
	{
		// The combined sampler is a new object without the texture's binding or name, so both are
		// copied over. This has to come before the compile call, which writes them into the GLSL.
		const unsigned binding = spvc_compiler_get_decoration(compiler, samplers[i].image_id, SpvDecorationBinding);
		spvc_compiler_set_decoration(compiler, samplers[i].combined_id, SpvDecorationBinding, binding);
		spvc_compiler_set_name(compiler, samplers[i].combined_id, spvc_compiler_get_name(compiler, samplers[i].image_id));
	}

	const char* source = nullptr;
	if (spvc_compiler_compile(compiler, &source) != SPVC_SUCCESS)
		return fail();
	// The text belongs to the context, which goes when this function returns, so it is copied.
	aGlslOut = source;
	return true;
}
