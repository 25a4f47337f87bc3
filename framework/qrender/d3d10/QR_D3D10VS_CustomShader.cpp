/*
 * Turns a custom HLSL vertex shader text into a GL program with an input layout and binds the two
 * for drawing. Init adapts the source, wraps its register globals, creates the device objects and
 * registers a callback, through which the renderer can delete and recreate them from the kept
 * source. Activate and Deactivate also set the renderer's static stream count and fog flag, which
 * later draws read. Creation and deletion run under the device lock.
 */
#include "QR_D3D10VS_CustomShader.h"

#include "QC_Debug.h"
#include "QR_D3D10ShaderAdapt.h"
#include "QR_GlShaderBridge.h"
#include "QR_GlShaderCompiler.h"
#include "QR_VertexElements.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
	// The entry of the header line "HLSL(profile, entry)"; "main" without one.
	std::string CustomEntry(const char* aText)
	{
		// Each width of 63 leaves room for the terminating zero. "HLSL(vs_4_0, main)" gives the
		// entry " main", whose leading blank is trimmed below.
		char keyword[64] = {};
		char profile[64] = {};
		char entry[64] = {};
		if (std::sscanf(aText, "%63[^(](%63[^,],%63[^)])", keyword, profile, entry) != 3)
			return "main";
		std::string result = entry;
		result.erase(0, result.find_first_not_of(" \t"));
		// For an entry of blanks only, the line above has emptied the string; npos + 1 is then 0,
		// the erase does nothing and "main" is returned.
		result.erase(result.find_last_not_of(" \t") + 1);
		return result.empty() ? "main" : result;
	}
}

QR_CustomShader* QR_D3D10VS_CustomShader::Construct()
{
	return new QR_D3D10VS_CustomShader();
}

QR_D3D10VS_CustomShader::~QR_D3D10VS_CustomShader()
{
	// The callback holds this object's address, so it is taken back before the object goes; an
	// Init that failed never registered one.
	if (myRegisteredFlag && QR_Render::ourRenderer)
		(void)QR_Render::ourRenderer->RemoveResourceCallback(&QR_D3D10VS_CustomShader::ResourceCallback, this);
	DeleteD3DShaders();
}

// Walks the text line by line, moving matching declarations to a list and all other lines to rest.
// "float4 tint : register(c21);" becomes "float4 tint : packoffset(c21);" in the block. A text
// without such lines stays as it is.
void QR_D3D10VS_CustomShader::WrapRegisterGlobals(std::string& aText)
{
	struct Declaration
	{
		s32 myRegister;
		std::string myText;
	};
	std::vector<Declaration> declarations;
	std::string rest;
	size_t insertAt = std::string::npos;
	// Counts open braces, so that declarations inside a constant buffer, struct or function body
	// are left alone.
	s32 depth = 0;
	for (size_t at = 0; at < aText.size();)
	{
		size_t end = aText.find('\n', at);
		end = end == std::string::npos ? aText.size() : end + 1;
		const std::string line = aText.substr(at, end - at);
		at = end;
		const size_t mark = line.find(": register(c");
		const size_t close = line.find(");", mark == std::string::npos ? 0 : mark);
		if (depth == 0 && mark != std::string::npos && close != std::string::npos)
		{
			std::string declaration = line.substr(0, mark);
			declaration.erase(0, declaration.find_first_not_of(" \t"));
			declaration.erase(declaration.find_last_not_of(" \t") + 1);
			// The mark ": register(c" has 12 characters, so the number starts right behind it.
			const s32 reg = std::atoi(line.c_str() + mark + 12);
			declarations.push_back({reg, "\t" + declaration + " : packoffset(c" + std::to_string(reg) + ");\n"});
			// The place is an offset into rest, not into the original text, since the block is
			// inserted there after the declarations are gone.
			if (insertAt == std::string::npos)
				insertAt = rest.size();
			continue;
		}
		depth += s32(std::count(line.begin(), line.end(), '{')) - s32(std::count(line.begin(), line.end(), '}'));
		rest += line;
	}
	if (declarations.empty())
		return;
	// Stable, so declarations that name the same register keep their order in the text.
	std::stable_sort(declarations.begin(), declarations.end(),
		[](const Declaration& a, const Declaration& b) { return a.myRegister < b.myRegister; });
	std::string block = "cbuffer cbCustom\n{\n";
	for (const Declaration& declaration : declarations)
		block += declaration.myText;
	block += "};\n";
	rest.insert(insertAt, block);
	aText = rest;
}

bool QR_D3D10VS_CustomShader::Init(const char* aName, const char* aText, const QR_VertexElement* aLayout,
	s32 anIgnored, bool aFogFlag)
{
	(void)anIgnored;
	myName = aName ? aName : "";
	myText = aText ? aText : "";
	myInputElements = aLayout ? QR_ElementsToD3D10(aLayout) : std::vector<QR_InputElement10>();
	if (myInputElements.empty())
	{
		QC_ERROR("Failed to create vertex input for custom shader %s", myName.c_str());
		return false;
	}
	// The HLSL after the header line, adapted for the register file.
	const size_t lineEnd = myText.find('\n');
	// A text of one line has no source after its header and leaves this empty.
	mySource = lineEnd == std::string::npos ? "" : myText.c_str() + lineEnd + 1;
	(void)QR_AdaptShaderForD3D10(mySource, myInputElements.data(), u32(myInputElements.size()));
	(void)QR_SwizzleColorInputs(mySource, myInputElements.data(), u32(myInputElements.size()));
	std::string source = mySource.GetText();
	// Runs after the adaptation, which moves register numbers, so that the packoffsets take over
	// the moved ones.
	WrapRegisterGlobals(source);
	mySource = source.c_str();
	if (!CreateD3DShaders())
	{
		QC_ERROR("Failed to create vertex shader for custom shader %s", myName.c_str());
		return false;
	}
	// Reached only after CreateD3DShaders succeeded, which proves that the renderer exists.
	QR_Render::ourRenderer->AddResourceCallback(&QR_D3D10VS_CustomShader::ResourceCallback, this);
	myFogFlag = aFogFlag;
	myRegisteredFlag = true;
	return true;
}

bool QR_D3D10VS_CustomShader::CreateD3DShaders()
{
	auto* render = dynamic_cast<QR_RenderD3D10*>(QR_Render::ourRenderer);
	if (!render || myText.compare(0, 4, "HLSL") != 0)
		return false;
	if (CustomEntry(myText.c_str()) != "main")
		QC_LOG("Custom shader %s: the entry is compiled as main", myName.c_str());
	QR_Render::EnterDeviceLock();
	bool resultFlag = false;
	// A program that already exists is kept, and the loop is skipped. The second round runs only
	// when the source compiled to GLSL but the driver gave no program from it.
	for (s32 attempt = 0; attempt < 2 && !myVertexShader; ++attempt)
	{
		// Without this the second round could get the same refused GLSL from the cache again.
		if (attempt > 0)
			render->ShaderCache_DeleteEntry(mySource.GetText(), "custom");
		std::string glsl;
		std::string messages;
		if (!QR_GlShaderBridge::Compile(*render, mySource.GetText(), QR_GlShaderStage::VERTEX, "custom", glsl, messages))
		{
			QC_ERROR("%s", messages.c_str());
			QC_ERROR("Error compiling custom shader: %s\n%s", mySource.GetText(), messages.c_str());
			// This early return has to leave the lock itself, as the common exit below is not
			// reached.
			QR_Render::LeaveDeviceLock();
			return false;
		}
		myVertexShader = render->CreateShaderFromGlsl(glsl, false);
	}
	if (myVertexShader)
	{
		myInputLayout = QR_RenderD3D10::CreateInputLayout(myInputElements.data(), u32(myInputElements.size()));
		resultFlag = myInputLayout != nullptr;
	}
	QR_Render::LeaveDeviceLock();
	return resultFlag;
}

void QR_D3D10VS_CustomShader::DeleteD3DShaders()
{
	auto* render = dynamic_cast<QR_RenderD3D10*>(QR_Render::ourRenderer);
	if (render)
	{
		QR_Render::EnterDeviceLock();
		QR_RenderD3D10::StateShadow& shadow = render->myShadow;
		// The shadow holds plain pointers, so a bound shader or layout is unbound before it is
		// freed; each call passes on the other half of the shadow's pair.
		if (myVertexShader && shadow.myVertexShader == myVertexShader.get())
		{
			QC_LOG("Deleting bound custom vs shader");
			render->SetVertexShader(nullptr, shadow.myInputLayout);
		}
		if (myInputLayout && shadow.myInputLayout == myInputLayout.get())
		{
			QC_LOG("Deleting bound input layout");
			render->SetVertexShader(shadow.myVertexShader, nullptr);
		}
		myVertexShader.reset();
		myInputLayout.reset();
		QR_Render::LeaveDeviceLock();
	}
	else
	{
		// The renderer went first, with the context: nothing left to free.
		(void)myVertexShader.release();
		myInputLayout.reset();
	}
}

bool QR_D3D10VS_CustomShader::ResourceCallback(s32 aPhase, void* aShader)
{
	auto* shader = static_cast<QR_D3D10VS_CustomShader*>(aShader);
	if (aPhase == 0)
	{
		shader->DeleteD3DShaders();
		return true;
	}
	// Any phase other than 0 creates; mySource and the input elements outlive the deletion, so
	// nothing is adapted a second time.
	return shader->CreateD3DShaders();
}

void QR_D3D10VS_CustomShader::Activate()
{
	auto* render = dynamic_cast<QR_RenderD3D10*>(QR_Render::ourRenderer);
	if (!render)
		return;
	render->SetVertexShader(myVertexShader.get(), myInputLayout.get());
	// The draws bind as many streams as the layout reads.
	s32 streams = 1;
	// The count is the highest slot plus one: elements in slots 0, 0 and 1 give 2 streams. It
	// never falls below 1.
	for (const QR_InputElement10& element : myInputElements)
		streams = std::max(streams, s32(element.myInputSlot) + 1);
	QR_RenderD3D10::ourActiveStreamCount = streams;
	QR_VertexShader::SetCurrentShader(nullptr);
	QR_RenderD3D10::ourVertexFogFlag = myFogFlag;
}

void QR_D3D10VS_CustomShader::Deactivate()
{
	if (auto* render = dynamic_cast<QR_RenderD3D10*>(QR_Render::ourRenderer))
		render->SetVertexShader(nullptr, nullptr);
	// Later draws that hand one stream read no second one, and no vertex
	// shader delivers a fog value any more: a surface drawn next takes its
	// plain pixel shader, not the fog variant that reads one.
	QR_RenderD3D10::ourActiveStreamCount = 1;
	QR_RenderD3D10::ourVertexFogFlag = false;
}

void QR_D3D10VS_CustomShader::SetConstants(s32 aStartRegister, s32 aRegisterCount, const f32* aData)
{
	// The renderer takes the data before the count, the reverse of this method's order. Without a
	// renderer the call does nothing.
	if (QR_Render::ourRenderer)
		QR_Render::ourRenderer->SetVertexShaderConstants(aStartRegister, aData, aRegisterCount);
}
