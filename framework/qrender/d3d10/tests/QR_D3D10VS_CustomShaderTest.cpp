// Custom vertex shaders on the renderer of type 2: the class Create picks,
// the register globals wrapped into a constant buffer, and a shader that
// draws where its constant moves it, before and after a forced update of
// the device (llvmpipe through EGL, every GL debug message a failure).
#include "QR_D3D10VS_CustomShader.h"

#include "LogCapture.h"
#include "QR_Error.h"
#include "QR_GlContext.h"
#include "QR_GlTestContext.h"
#include "QR_RenderFactory.h"
#include "QR_RenderStates.h"
#include "QR_VertexElements.h"
#include "QR_VertexShaderKey.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
	constexpr s32 theCustomWidth = 16;
	constexpr s32 theCustomHeight = 8;

	// The quad's x moves by c2.x (c5 scales the position by 1); the colour
	// comes from the surface of nothing. The globals stand in falling
	// register order.
	const char* const theCustomText = "HLSL(vs_2_0, main)\n"
									  "float4 myScale : register(c5);\n"
									  "float4 myOffset : register(c2);\n"
									  "struct VSINPUT\n"
									  "{\n"
									  "\tfloat4 myPos : POSITION;\n"
									  "};\n"
									  "struct VSOUT\n"
									  "{\n"
									  "\tfloat4 oPos : POSITION;\n"
									  "};\n"
									  "VSOUT main(VSINPUT v)\n"
									  "{\n"
									  "\tVSOUT o;\n"
									  "\to.oPos = v.myPos * myScale + float4(myOffset.x, 0, 0, 0);\n"
									  "\treturn o;\n"
									  "}\n";

	const QR_VertexElement theCustomLayout[] = {
		{0, QR_DXGI_R32G32B32_FLOAT, QR_SEMANTIC_POSITION, 0},
		{QR_VertexElement::END_STREAM, 0, 0, 0},
	};
}

// Globals with registers outside any constant buffer go into one, in
// register order, where the first stood; declarations inside a buffer or a
// structure stay.
TEST(QR_D3D10VS_CustomShader, RegisterGlobalsAreWrappedIntoAConstantBuffer)
{
	std::string text = "// custom\nfloat4 a : register(c20);\ncbuffer cbOwn\n{\n\tfloat4 b : packoffset(c30);\n};\n"
					   "row_major float4x4 m : register(c16);\nstruct VSINPUT\n{\n\tfloat4 p : POSITION;\n};\n";
	QR_D3D10VS_CustomShader::WrapRegisterGlobals(text);
	EXPECT_EQ(text, "// custom\ncbuffer cbCustom\n{\n\trow_major float4x4 m : packoffset(c16);\n"
					"\tfloat4 a : packoffset(c20);\n};\ncbuffer cbOwn\n{\n\tfloat4 b : packoffset(c30);\n};\n"
					"struct VSINPUT\n{\n\tfloat4 p : POSITION;\n};\n");
	std::string plain = "struct VSINPUT\n{\n};\n";
	QR_D3D10VS_CustomShader::WrapRegisterGlobals(plain);
	EXPECT_EQ(plain, "struct VSINPUT\n{\n};\n");
}

// Create follows the factory's Direct3D 10 flag; without the flag and a
// registered class for the other back end there is none.
TEST(QR_D3D10VS_CustomShader, CreatePicksTheClassOfTheActiveBackEnd)
{
	ASSERT_EQ(QR_Render::ourRenderer, nullptr);
	QR_RenderD3D10::Register();
	QR_RenderFactory::ourDirect3D10ActiveFlag = true;
	std::unique_ptr<QR_CustomShader> shader(QR_CustomShader::Create());
	EXPECT_NE(dynamic_cast<QR_D3D10VS_CustomShader*>(shader.get()), nullptr);
	{
		// Assembly text: the object is made all the same and its Init fails.
		LogCapture log;
		EXPECT_FALSE(shader->Init("asm", "vs_1_1\nmov oPos, v0\n", theCustomLayout, 0, false));
		EXPECT_TRUE(log.Contains("Failed to create vertex shader for custom shader asm")) << log.Joined();
	}
	QR_RenderFactory::ourDirect3D10ActiveFlag = false;
	const QR_CustomShader::Constructor d3d9 = QR_CustomShader::ourD3D9Constructor;
	QR_CustomShader::ourD3D9Constructor = nullptr;
	EXPECT_EQ(QR_CustomShader::Create(), nullptr);
	QR_CustomShader::ourD3D9Constructor = d3d9;
	QR_RenderFactory::ourConstructors[QR_RENDERER_D3D10] = nullptr;
	QR_RenderFactory::ourDirect3D10Probe = nullptr; // registered with it
}

// On a renderer made by the factory and initialised headless: the shader
// draws its quad where c2 moves it; a forced update releases it while it is
// bound (logged) and builds it again through the resource callback, and it
// draws the same. A text without an input structure is reported.
TEST(QR_D3D10VS_CustomShader, SurvivesAForcedUpdateAndDraws)
{
	ASSERT_EQ(QR_Render::ourRenderer, nullptr);
	const QR_VertexShaderSettings old = QR_VertexShaderSettings::ourSettings;
	QR_GlContext::ourDebugMessageHook = &QR_GlTestContext::FailOnMessage;
	QR_RenderD3D10::ourContext = nullptr;
	QR_RenderD3D10::Register();
	ASSERT_TRUE(QR_RenderFactory::CreateRenderer(nullptr, QR_RENDERER_D3D10));
	auto* render = dynamic_cast<QR_RenderD3D10*>(QR_Render::ourRenderer);
	ASSERT_NE(render, nullptr);
	QR_RenderSettings settings;
	settings.myWidth = theCustomWidth;
	settings.myHeight = theCustomHeight;
	const std::filesystem::path folder = std::filesystem::current_path();
	std::filesystem::current_path(std::string(TVN_SOURCE_DIR) + "/data");
	ASSERT_TRUE(render->Init(settings)) << QR_Error::GetLastError();

	std::unique_ptr<QR_CustomShader> shader(QR_CustomShader::Create());
	ASSERT_NE(shader, nullptr);
	ASSERT_TRUE(shader->Init("mover", theCustomText, theCustomLayout, 0, false));
	QR_VertexBuffer* quad = render->CreateVertexBuffer(12, 4, true, nullptr, nullptr);
	ASSERT_NE(quad, nullptr);
	void* pointer = nullptr;
	ASSERT_TRUE(render->LockVertexBuffer(quad, &pointer, 0, -1, false));
	const f32 corners[12] = {-1, 1, 0.5f, 0, 1, 0.5f, -1, -1, 0.5f, 0, -1, 0.5f}; // the left half
	std::memcpy(pointer, corners, sizeof(corners));
	render->UnlockVertexBuffer(quad);

	// Green where the quad lands, black elsewhere: columns 2 and 13 of the middle row.
	auto draw = [&](f32 anOffset) {
		std::vector<u32> pixels(theCustomWidth * theCustomHeight);
		EXPECT_TRUE(render->BeginScene());
		QR_RenderStates states;
		states.myCullMode = QR_CULL_NONE;
		states.myDepthTestFlag = false;
		render->SetRenderStates(states, QR_RENDERSTATES_ALL);
		render->Clear(nullptr, QR_CLEAR_COLOR, 0xff000000u, 1.0f, 0);
		render->SetObjectConstants(nullptr, 0xff00ff00u, 0.0f, -1);
		shader->Activate();
		const f32 constants[4][4] = {{anOffset, 0.0f, 0.0f, 0.0f}, {}, {}, {1.0f, 1.0f, 1.0f, 1.0f}};
		shader->SetConstants(2, 4, constants[0]);
		QR_VertexBuffer* streams[1] = {quad};
		render->DrawVertexBuffer(streams, 1, 4);
		render->EndScene();
		EXPECT_TRUE(render->ReadBackBuffer(pixels.data(), false));
		const s32 row = theCustomHeight / 2 * theCustomWidth;
		return std::vector<u32>{pixels[size_t(row + 2)], pixels[size_t(row + 13)]};
	};
	EXPECT_EQ(draw(0.0f), (std::vector<u32>{0xff00ff00u, 0xff000000u}));
	EXPECT_EQ(draw(1.0f), (std::vector<u32>{0xff000000u, 0xff00ff00u}));
	{
		LogCapture log;
		ASSERT_TRUE(render->Update(settings)) << QR_Error::GetLastError();
		EXPECT_TRUE(log.Contains("Deleting bound custom vs shader")) << log.Joined();
	}
	auto* custom = static_cast<QR_D3D10VS_CustomShader*>(shader.get());
	ASSERT_NE(custom->myVertexShader, nullptr);
	ASSERT_TRUE(render->LockVertexBuffer(quad, &pointer, 0, -1, false)); // the buffer's contents came back too
	std::memcpy(pointer, corners, sizeof(corners));
	render->UnlockVertexBuffer(quad);
	EXPECT_EQ(draw(1.0f), (std::vector<u32>{0xff000000u, 0xff00ff00u}));
	// A shader that delivers fog says so while it is active, and no longer
	// once deactivated (the next surfaces take their plain pixel shaders).
	{
		std::unique_ptr<QR_CustomShader> fogged(QR_CustomShader::Create());
		ASSERT_TRUE(fogged->Init("fogged", theCustomText, theCustomLayout, 0, true));
		fogged->Activate();
		EXPECT_TRUE(QR_RenderD3D10::ourVertexFogFlag);
		fogged->Deactivate();
		EXPECT_FALSE(QR_RenderD3D10::ourVertexFogFlag);
	}

	{
		LogCapture log;
		std::unique_ptr<QR_CustomShader> bad(QR_CustomShader::Create());
		// Reported by the adaptation; the text compiles as it is.
		EXPECT_TRUE(bad->Init("bad", "HLSL(vs_2_0, main)\nfloat4 main(float4 p : POSITION) : POSITION { return p; }\n",
			theCustomLayout, 0, false));
		EXPECT_TRUE(log.Contains("Couldnt find struct VSINPUT")) << log.Joined();
	}

	render->ReleaseVertexBuffer(quad);
	const void* gone = shader.get();
	shader.reset();
	// Its callback went with it (the particle batcher's shaders keep theirs).
	for (const QR_ResourceCallback& callback : render->myResourceCallbacks)
		EXPECT_NE(callback.myUserValue, gone);
	std::filesystem::current_path(folder);
	QR_Render::DestroyRenderer();
	QR_RenderFactory::ourConstructors[QR_RENDERER_D3D10] = nullptr;
	QR_RenderFactory::ourDirect3D10Probe = nullptr; // registered with it
	QR_RenderFactory::ourDirect3D10ActiveFlag = false;
	QR_GlContext::ourDebugMessageHook = nullptr;
	QR_VertexShaderSettings::ourSettings = old;
}
