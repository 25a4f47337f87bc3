// Renderer type 1 on the GL back end (llvmpipe through EGL): the set-up's
// limits and defines, constants checked against the register count and
// compared with the register file, the state cache across frames, the
// refused cached program compiled again, DDS files of an unknown format,
// and the factory's type 1 with the shaders a model and a custom shader
// ask of it. Every GL debug message fails the test
// (QR_GlTestContext) unless a test expects one.
#include "QR_RenderD3D9.h"

#include "LogCapture.h"
#include "QC_ImageFactory.h"
#include "QR_Error.h"
#include "QC_Str.h"
#include "QR_D3D10ShaderAdapt.h"
#include "QR_D3D10TestDrawing.h"
#include "QR_CustomShader.h"
#include "QR_D3D10VS_CustomShader.h"
#include "QR_D3D10VS_NormalMesh.h"
#include "QR_GlApi.h"
#include "QR_GlShaderBridge.h"
#include "QR_GlTestContext.h"
#include "QR_RenderFactory.h"
#include "QR_RenderStates.h"
#include "QR_ShaderCache.h"
#include "QR_Surface.h"
#include "QR_SurfacePass.h"
#include "QR_SurfaceTestRender.h"
#include "QR_VertexElements.h"
#include "QR_VertexFormat.h"
#include "QR_VertexShaderKey.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace
{
	constexpr s32 theD3D9Size = 32;

	using D3D9TestVertex = QR_GlTestColourVertex;

	struct SurfaceVertex
	{
		f32 myX, myY, myZ;
		u32 myColour; // 0xAARRGGBB
		f32 myU, myV;
	};

	const char* const theD3D9PixelSource = "float4 main(float4 colour : COLOR0) : SV_Target0 { return colour; }\n";

	class QR_RenderD3D9Test : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			ASSERT_TRUE(myContext.IsReady());
			myOldVSSettings = QR_VertexShaderSettings::ourSettings;
			myOldRendererType = QR_Render::ourRendererType;
			QR_RenderD3D10::ourContext = &myContext.Get();
			QR_RenderD3D10::ourActiveStreamCount = 1;
		}
		void TearDown() override
		{
			if (myRender && myRing)
				myRender->ReleaseVertexBuffer(myRing);
			if (QR_Render::ourRenderer == myRender.get())
				QR_Render::ourRenderer = nullptr;
			myVertexShader.reset();
			myPixelShader.reset();
			if (myRender)
				myRender->ReleaseDX(false);
			myRender.reset();
			QR_RenderD3D10::ourContext = nullptr;
			QR_VertexShaderSettings::ourSettings = myOldVSSettings;
			QR_Render::ourRendererType = myOldRendererType;
		}

		void Make(s32 aVertexCap = 0xffff, s32 aPixelCap = 0xffff, s32 aSize = theD3D9Size)
		{
			myRender = std::make_unique<QR_RenderD3D9>();
			myRender->mySettings.myWidth = aSize;
			myRender->mySettings.myHeight = aSize;
			myRender->mySettings.myFullscreen = false;
			myRender->mySettings.myVertexShaderVersionCap = aVertexCap;
			myRender->mySettings.myPixelShaderVersionCap = aPixelCap;
			ASSERT_TRUE(myRender->SetupDevice9());
		}

		void MakeShaders()
		{
			QC_Str<char> vertexSource(theGlTestTintVertexSource);
			ASSERT_TRUE(QR_AdaptShaderForD3D10(vertexSource, theGlTestColourElements, 2));
			myVertexShader = myRender->CreateShader(vertexSource.GetText(), false);
			myPixelShader = myRender->CreateShader(theD3D9PixelSource, true);
			myLayout = QR_RenderD3D10::CreateInputLayout(theGlTestColourElements, 2);
			ASSERT_TRUE(myVertexShader && myPixelShader && myLayout);
		}

		// One frame: a white quad over the left half, tinted by register 3,
		// with aStates; the pixel in the middle of the left half.
		u32 DrawFrame(const QR_RenderStates& aStates, const f32 aTint[4])
		{
			EXPECT_TRUE(myRender->BeginScene());
			myRender->SetVertexShader(myVertexShader.get(), myLayout.get());
			myRender->SetPixelShader(myPixelShader.get());
			myRender->SetVertexShaderConstants(3, aTint, 1);
			myRender->SetRenderStates(aStates, QR_RENDERSTATES_ALL);
			myRender->Clear(nullptr, QR_CLEAR_COLOR | QR_CLEAR_DEPTH, 0xff000000u, 1.0f, 0);
			void* pointer = nullptr;
			EXPECT_TRUE(myRender->LockDynamicVertexBuffer(myRing, &pointer, 6, nullptr));
			const u32 white = 0xffffffffu;
			// Counter-clockwise on screen: culled by the default cull mode.
			const D3D9TestVertex quad[6] = {{-1, 1, 0.5f, white}, {-1, -1, 0.5f, white}, {0, 1, 0.5f, white},
				{0, 1, 0.5f, white}, {-1, -1, 0.5f, white}, {0, -1, 0.5f, white}};
			std::memcpy(pointer, quad, sizeof(quad));
			QR_VertexBuffer* streams[1] = {myRing};
			myRender->DrawVertexBuffer(streams, 0, 6);
			myRender->EndScene();
			std::vector<u32> pixels(theD3D9Size * theD3D9Size);
			EXPECT_TRUE(myRender->ReadBackBuffer(pixels.data(), false));
			return pixels[size_t(theD3D9Size / 2 * theD3D9Size + theD3D9Size / 4)];
		}


		// Surfaces draw through QR_Render::ourRenderer: a quad of position,
		// colour and one texture set (u from 0 at the left to 1 at the right).
		void MakeSurfaceDrawing()
		{
			QR_Render::ourRenderer = myRender.get();
			const char* const vertexSource =
				"struct VSINPUT { float4 myPos : POSITION; float4 myColour : COLOR0; float2 myUV : TEXCOORD0; };\n"
				"struct VSOUT { float4 oPos : POSITION; float4 oD0 : COLOR0; float2 oT0 : TEXCOORD0; };\n"
				"VSOUT main(VSINPUT v) { VSOUT o; o.oPos = v.myPos; o.oD0 = v.myColour; o.oT0 = v.myUV; return o; }\n";
			const QR_InputElement10 elements[] = {
				{"POSITION", 0, QR_DXGI_R32G32B32_FLOAT, 0, 0, 0, 0},
				{"COLOR", 0, QR_DXGI_B8G8R8A8_UNORM, 0, 12, 0, 0},
				{"TEXCOORD", 0, QR_DXGI_R32G32_FLOAT, 0, 16, 0, 0},
			};
			myVertexShader = myRender->CreateShader(vertexSource, false);
			myLayout = QR_RenderD3D10::CreateInputLayout(elements, 3);
			ASSERT_TRUE(myVertexShader && myLayout);
			myRing = myRender->CreateVertexBuffer(sizeof(SurfaceVertex), 64, false, nullptr, nullptr);
			ASSERT_NE(myRing, nullptr);
		}

		// One frame of the instance over the whole target; the pixels.
		std::vector<u32> DrawSurfaceQuad(QR_SurfaceInstance* anInstance, u32 aColour, u32 aBackground)
		{
			return QR_GlTestDrawInstanceQuad(*myRender, myVertexShader.get(), myLayout.get(), myRing, anInstance, aColour,
				aBackground, [aColour](f32 aX, f32 aY, f32 aU, f32 aV) { return SurfaceVertex{aX, aY, 0.5f, aColour, aU, aV}; });
		}

		QR_GlTestContext myContext;
		QR_VertexShaderSettings myOldVSSettings;
		s32 myOldRendererType = 0;
		std::unique_ptr<QR_RenderD3D9> myRender;
		std::unique_ptr<QR_D3D10Shader> myVertexShader;
		std::unique_ptr<QR_D3D10Shader> myPixelShader;
		std::unique_ptr<QR_D3D10InputLayout> myLayout;
		QR_VertexBuffer* myRing = nullptr;
	};

	bool D3D9HasDefine(const QR_Render& aRender, const char* aName)
	{
		for (const QR_ShaderDefine& define : aRender.myShaderDefines)
			if (std::strcmp(define.myName, aName) == 0)
				return true;
		return false;
	}
}

TEST_F(QR_RenderD3D9Test, SetupGivesTheDirect3D9LimitsAndDefines)
{
	struct Case
	{
		s32 myVertexCap, myPixelCap;
		s32 myRegisters, myVersion;
		bool myPs2Flag, myPs3Flag;
	};
	const Case cases[] = {
		{0xffff, 0xffff, 256, QR_VertexShaderSettings::VERSION_2_0, true, true},
		{0x200, 0x200, 256, QR_VertexShaderSettings::VERSION_2_0, true, false},
		{0x101, 0x101, 96, QR_VertexShaderSettings::VERSION_1_1, false, false},
	};
	for (const Case& c : cases)
	{
		QR_VertexShaderSettings::ourSettings = QR_VertexShaderSettings();
		QR_VertexShaderSettings::ourSettings.myHLSLFlag = false;
		Make(c.myVertexCap, c.myPixelCap);
		EXPECT_EQ(QR_Render::ourRendererType, QR_RENDERER_D3D9);
		EXPECT_EQ(myRender->GetD3DVersion(), 0x900);
		const QR_VertexShaderSettings& settings = QR_VertexShaderSettings::ourSettings;
		EXPECT_TRUE(settings.myHLSLFlag) << std::hex << c.myVertexCap;
		EXPECT_EQ(settings.myConstantRegisters, c.myRegisters) << std::hex << c.myVertexCap;
		EXPECT_EQ(settings.myVersion, c.myVersion) << std::hex << c.myVertexCap;
		EXPECT_EQ(myRender->myVertexShaderVersion, c.myVertexCap == 0xffff ? 0x300 : c.myVertexCap);
		EXPECT_EQ(myRender->myPixelShaderVersion, c.myPixelCap == 0xffff ? 0x300 : c.myPixelCap);
		EXPECT_GE(myRender->myMaxTextureSize, 2048);
		EXPECT_TRUE(D3D9HasDefine(*myRender, "PS1.1"));
		EXPECT_FALSE(D3D9HasDefine(*myRender, "PS4.0"));
		EXPECT_EQ(D3D9HasDefine(*myRender, "PS2.0"), c.myPs2Flag) << std::hex << c.myPixelCap;
		EXPECT_EQ(D3D9HasDefine(*myRender, "PS3.0"), c.myPs3Flag) << std::hex << c.myPixelCap;
		EXPECT_TRUE(D3D9HasDefine(*myRender, "8TMU"));
		EXPECT_TRUE(D3D9HasDefine(*myRender, "DESTALPHA"));
		myRender->ReleaseDX(false);
		myRender.reset();
	}
}

// The set-up reads "qrendercaps.txt" for the card the DRM folder names: the
// file lowers the shader versions or refuses the card; without a card, or
// without the card's block, the device keeps its limits.
TEST_F(QR_RenderD3D9Test, SetupAppliesTheCapabilityFileForTheCard)
{
	struct Case
	{
		const char* myName;
		const char* myFile; // null: no file
		bool myCardFlag;
		bool mySetupFlag;
		s32 myVertexVersion, myPixelVersion;
	};
	const Case cases[] = {
		{"no card", "Vendor: 0x10de\nHALT\n", false, true, 0x300, 0x300},
		{"no file", nullptr, true, true, 0x300, 0x300},
		{"halt", "Vendor: 0x10de\nDevice: 0x0191-0x0194\nHALT\n", true, false, 0, 0},
		{"other device", "Vendor: 0x10de\nDevice: 0x0195\nHALT\n", true, true, 0x300, 0x300},
		{"versions", "Vendor: 0x10de\nMaxVertexShaderVersion: 0x101\nMaxPixelShaderVersion: 0x200\n", true, true,
			0x101, 0x200},
	};
	const std::filesystem::path previous = std::filesystem::current_path();
	const char* const oldDrmFolder = QR_RenderD3D9::ourDrmFolder;
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		TestTempFolder folder;
		std::filesystem::create_directories(folder.File("drm/card0/device"));
		if (c.myCardFlag)
		{
			TestTempFolder::Write(folder.File("drm/card0/device/vendor"), "0x10de\n");
			TestTempFolder::Write(folder.File("drm/card0/device/device"), "0x0193\n");
		}
		if (c.myFile)
			TestTempFolder::Write(folder.File("qrendercaps.txt"), c.myFile);
		const std::string drm = folder.File("drm");
		QR_RenderD3D9::ourDrmFolder = drm.c_str();
		std::filesystem::current_path(folder.Path());
		QR_SET_ERROR(0);
		myRender = std::make_unique<QR_RenderD3D9>();
		myRender->mySettings.myWidth = theD3D9Size;
		myRender->mySettings.myHeight = theD3D9Size;
		myRender->mySettings.myFullscreen = false;
		EXPECT_EQ(myRender->SetupDevice9(), c.mySetupFlag);
		std::filesystem::current_path(previous);
		QR_RenderD3D9::ourDrmFolder = oldDrmFolder;
		if (!c.mySetupFlag)
		{
			EXPECT_EQ(QR_Error::GetLastError(), 30);
			myRender.reset();
			continue;
		}
		EXPECT_EQ(myRender->myVertexShaderVersion, c.myVertexVersion);
		EXPECT_EQ(myRender->myPixelShaderVersion, c.myPixelVersion);
		EXPECT_EQ(QR_VertexShaderSettings::ourSettings.myConstantRegisters, c.myVertexVersion == 0x101 ? 96 : 256);
		EXPECT_EQ(D3D9HasDefine(*myRender, "PS3.0"), c.myPixelVersion == 0x300);
		myRender->ReleaseDX(false);
		myRender.reset();
	}
	QR_SET_ERROR(0);
}

// Full screen on listed 32-bit modes: a request of 16 bits finds them, the
// nearest mode becomes the size and the multisample level comes down to one
// the device has (never to 1).
TEST_F(QR_RenderD3D9Test, FullScreenSetupTakesTheNearestListedModeAndALevelTheDeviceHas)
{
	myRender = std::make_unique<QR_RenderD3D9>();
	auto* adapter = new QR_DisplayAdapter;
	auto* modes = new QR_DisplayModeList;
	modes->myModes = {{16, 16, 32}, {32, 24, 32}, {48, 48, 32}};
	adapter->myModeLists.push_back(modes);
	myRender->myDisplayAdapters.push_back(adapter);
	QR_RenderSettings& settings = myRender->mySettings;
	settings.myFullscreen = true;
	settings.myWidth = 30;
	settings.myHeight = 20;
	settings.myBitDepth = 16;
	settings.myFSAA = 64;
	ASSERT_TRUE(myRender->SetupDevice9());
	EXPECT_EQ(settings.myWidth, 32);
	EXPECT_EQ(settings.myHeight, 24);
	EXPECT_EQ(settings.myBitDepth, 32);
	GLint maxSamples = 0;
	glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
	EXPECT_LE(settings.myFSAA, maxSamples);
	EXPECT_NE(settings.myFSAA, 1);
	EXPECT_EQ(settings.myFSAA, maxSamples > 1 ? maxSamples : 0);
	std::vector<u32> pixels(32 * 24);
	EXPECT_TRUE(myRender->ReadBackBuffer(pixels.data(), false));
}

// With a vertex-shader version of 1.1 the registers end at 96; a run that
// passes them is refused and writes nothing. A register the register file
// holds otherwise than the run is sent again, whatever the run wrote before.
TEST_F(QR_RenderD3D9Test, VertexConstantsStayWithinTheRegisterCountAndFollowTheRegisterFile)
{
	Make(0x101);
	const f32 ones[8] = {1, 1, 1, 1, 1, 1, 1, 1};
	f32* file95 = myRender->myShadow.myRegisters[QR_RenderD3D10::FIRST_VERTEX_REGISTER + 95];
	{
		LogCapture capture;
		myRender->SetVertexShaderConstants(95, ones, 2);
		EXPECT_EQ(capture.CountContaining("exceed the 96 registers"), 1) << capture.Joined();
	}
	EXPECT_EQ(file95[0], 0.0f);
	myRender->SetVertexShaderConstants(95, ones, 1);
	EXPECT_EQ(file95[0], 1.0f);

	// The same run again sends nothing; after the file changed behind the
	// run's back (a direct write, as the clip projection does), it is sent.
	myRender->myShadow.myConstantsChangedFlag = false;
	myRender->SetVertexShaderConstants(95, ones, 1);
	EXPECT_FALSE(myRender->myShadow.myConstantsChangedFlag);
	file95[2] = 5.0f;
	myRender->SetVertexShaderConstants(95, ones, 1);
	EXPECT_EQ(file95[2], 1.0f);
	EXPECT_TRUE(myRender->myShadow.myConstantsChangedFlag);

	// Pixel registers end at 18 (the back end's alpha reference and fog
	// colour after the passes' 16): beyond them lie the vertex registers.
	LogCapture capture;
	myRender->SetPixelShaderConstants(17, ones, 2);
	EXPECT_EQ(capture.CountContaining("exceed the 18 registers"), 1);
	EXPECT_EQ(myRender->myShadow.myRegisters[17][0], 0.0f);
	myRender->SetPixelShaderConstants(16, ones, 2);
	EXPECT_EQ(myRender->myShadow.myRegisters[17][0], 1.0f);
}

// The same block in two frames: the back end starts the second frame from
// its defaults, so the cache must not take the block for sent; within a
// frame the same block again sends nothing.
TEST_F(QR_RenderD3D9Test, SameBlockInTheNextFrameStillReachesTheDevice)
{
	Make();
	MakeShaders();
	myRing = myRender->CreateVertexBuffer(sizeof(D3D9TestVertex), 16, false, nullptr, nullptr);
	ASSERT_NE(myRing, nullptr);
	QR_RenderStates states;
	states.myCullMode = QR_CULL_NONE;
	states.myDepthTestFlag = false;
	const f32 tint[4] = {0.0f, 1.0f, 0.0f, 1.0f};
	EXPECT_EQ(DrawFrame(states, tint), 0xff00ff00u);
	EXPECT_EQ(DrawFrame(states, tint), 0xff00ff00u);

	const u32 before = myRender->myStateCache9.mySendCount;
	EXPECT_TRUE(myRender->SetRenderStates(states, QR_RENDERSTATES_ALL));
	EXPECT_EQ(myRender->myStateCache9.mySendCount, before);

	// The alpha reference likewise: sent once, and again after the frame's start.
	myRender->SetAlphaReference(128);
	myRender->myShadow.myConstantsChangedFlag = false;
	myRender->SetAlphaReference(128);
	EXPECT_FALSE(myRender->myShadow.myConstantsChangedFlag);
	ASSERT_TRUE(myRender->BeginScene());
	myRender->myShadow.myConstantsChangedFlag = false;
	myRender->SetAlphaReference(128);
	EXPECT_TRUE(myRender->myShadow.myConstantsChangedFlag);
	myRender->EndScene();
}

// The stencil value a clear leaves, over a stencil of 5.
TEST_F(QR_RenderD3D9Test, ClearKeepsTheStencilWithoutAStencilBufferAndWritesOneAtSixteenBits)
{
	struct Case
	{
		bool myStencilBufferFlag;
		s32 myBitDepth;
		u32 myValue;
		s32 myExpected;
	};
	const Case cases[] = {{true, 32, 200, 200}, {true, 16, 200, 1}, {true, 16, 0, 0}, {false, 32, 200, 5}};
	Make();
	for (const Case& c : cases)
	{
		myRender->QR_RenderD3D10::Clear(nullptr, QR_CLEAR_STENCIL, 0, 1.0f, 5);
		myRender->mySettings.myStencilBuffer = c.myStencilBufferFlag;
		myRender->mySettings.myBitDepth = c.myBitDepth;
		myRender->Clear(nullptr, QR_CLEAR_COLOR | QR_CLEAR_STENCIL, 0xff000000u, 1.0f, c.myValue);
		u8 stencil = 0xee;
		glBindFramebuffer(GL_READ_FRAMEBUFFER, myRender->myBackBufferFramebuffer);
		glPixelStorei(GL_PACK_ALIGNMENT, 1);
		glReadPixels(3, 3, 1, 1, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, &stencil);
		EXPECT_EQ(s32(stencil), c.myExpected) << c.myStencilBufferFlag << " " << c.myBitDepth << " " << c.myValue;
	}
}

// Surface passes on type 1: the pass's shader, the broken pass's fallback
// colour, the alpha test and additive blending drawn over a quad whose u
// runs from 0 at the left to 1 at the right, and type 1's surface define
// (DX9_RENDER) choosing the pass.
TEST_F(QR_RenderD3D9Test, SurfacePassesDrawUnderTheDirect3D9DefinesAndLimits)
{
	Make(0x101, 0x200);
	MakeSurfaceDrawing();

	struct Case
	{
		const char* myName;
		const char* myPass; // keywords and the shader's return value
		u32 myColour; // the object's ARGB colour (c0)
		u32 myBackground;
		u32 myLeft, myRight; // RGB at x 1 and 30 of the middle row
	};
	constexpr u32 red = 0xff0000, green = 0x00ff00, magenta = 0xff00ff, grey = 0x404040;
	const Case cases[] = {
		{"the pass's shader draws c0", "BLEND = OFF\nCODE\n{\nHLSL(ps_2_0, main)\n@@setConstant0", 0xff00ff00u, 0xff000000u,
			green, green},
		{"a broken pass draws the fallback colour", "BLEND = OFF\nCODE\n{\nHLSL(ps_2_0, main)\n@@undefinedValue * 2",
			0xff00ff00u, 0xff000000u, magenta, magenta},
		{"alpha test", "ALPHATEST = GREATER 128\nCODE\n{\nHLSL(ps_2_0, main)\n@@float4(1, 0, 0, aVSOut.myUV.x)",
			0xffffffffu, 0xff404040u, grey, red},
		{"additive blending", "BLEND = ADD\nCODE\n{\nHLSL(ps_2_0, main)\n@@setConstant0", 0xff00ff00u, 0xff800000u,
			0x80ff00, 0x80ff00},
		{"a pass in assembly draws the fallback colour", "BLEND = OFF\nCODE\n{\nps.1.1\ndef c1, 0, 1, 0, 1\nmov r0, c1",
			0xff00ff00u, 0xff000000u, magenta, magenta},
		{"the type's surface define", "BLEND = OFF\nCODE\n{\nHLSL(ps_2_0, main)\n@ifdef DX9_RENDER\n@@setConstant0\n@else\n"
			"@@float4(1, 0, 0, 1)\n@endif", 0xff00ff00u, 0xff000000u, green, green},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		// "@@" stands for the shader's head up to its return.
		std::string pass = c.myPass;
		const std::string head = "struct VSOut\n{\n\tfloat4 myColor : COLOR0;\n\tfloat2 myUV : TEXCOORD0;\n};\n"
								 "float4 main(VSOut aVSOut) : COLOR\n{\n\treturn ";
		for (size_t at = pass.find("@@"); at != std::string::npos; at = pass.find("@@"))
		{
			const size_t end = pass.find('\n', at);
			const std::string value = pass.substr(at + 2, end == std::string::npos ? std::string::npos : end - at - 2);
			pass.replace(at, value.size() + 2, head + value + ";\n}");
		}
		const std::string text = "CONFIG\n{\nNORMALPASS\n{\n" + pass + "\n}\n}\n}\n";
		QR_Error::SetQRenderError2(0, 0, nullptr);
		LogCapture log;
		std::vector<u32> pixels;
		{
			QR_Surface surface;
			surface.myName = "typeone.sur";
			std::vector<std::string> lines = QR_SurfaceTestLines(text.c_str());
			ASSERT_TRUE(QR_Surface::LoadLines(&surface, lines)) << text;
			std::unique_ptr<QR_SurfaceInstance> instance(QR_Surface::GetInstance(&surface, 0, nullptr, nullptr));
			ASSERT_NE(instance, nullptr);
			pixels = DrawSurfaceQuad(instance.get(), c.myColour, c.myBackground);
		}
		const size_t row = size_t(theD3D9Size / 2 * theD3D9Size);
		EXPECT_EQ(pixels[row + 1] & 0xffffffu, c.myLeft) << std::hex << pixels[row + 1] << "\n" << log.Joined();
		EXPECT_EQ(pixels[row + 30] & 0xffffffu, c.myRight) << std::hex << pixels[row + 30];
		EXPECT_EQ(QR_Error::GetLastError() == 3, c.myLeft == magenta) << log.Joined();
	}
}

// A DDS file of a known format goes on to the back end's loader: a
// surface file's pass sampling a DXT1 file draws the texels Pillow decodes
// from it, each channel within 2.
TEST_F(QR_RenderD3D9Test, SurfaceFilePassSamplesADxt1TextureOnTypeOne)
{
	constexpr s32 size = 16; // the fixture's top level
	Make(0xffff, 0xffff, size);
	MakeSurfaceDrawing();
	EXPECT_TRUE(myRender->mySupportsDXT5Flag); // llvmpipe has GL's S3TC formats
	ASSERT_TRUE(QC_ImageFactory::Create());
	const std::string folder = TVN_GL_TEXTURE_FIXTURES;
	const std::string path = std::string(::testing::TempDir()) + "r91dx9_dxt1.sur";
	{
		std::ofstream file(path, std::ios::binary);
		file << "VERSION 2\nDEFAULTTEXTURES\n{\nTEXTURE " << folder << "/dxt1.dds\n}\nCONFIG\n{\nNORMALPASS\n{\n"
			 << "BLEND = OFF\nCOLORWRITE = (1,1,1,1)\nCODE\n{\nHLSL(ps_2_0, main)\nstruct VSOut\n{\nfloat2 myUV : TEXCOORD0;\n};\n"
			 << "float4 main(VSOut aVSOut) : COLOR\n{\nreturn tex2D(sampler0, aVSOut.myUV);\n}\n}\n}\n}\n";
	}
	LogCapture log;
	QR_Surface* surface = QR_Surface::GetSurface(nullptr, path.c_str());
	ASSERT_NE(surface, nullptr) << QR_Error::GetLastError() << " " << log.Joined();
	std::vector<u32> pixels;
	{
		std::unique_ptr<QR_SurfaceInstance> instance(QR_Surface::GetInstance(surface, 0, nullptr, nullptr));
		ASSERT_NE(instance, nullptr);
		ASSERT_EQ(instance->mySlots.size(), 1u);
		ASSERT_EQ(instance->mySlots[0].myTextures.size(), 1u);
		ASSERT_NE(QR_RenderD3D10::GetTextureData(instance->mySlots[0].myTextures[0]), nullptr);
		pixels = DrawSurfaceQuad(instance.get(), 0xffffffffu, 0xff000000u);
	}
	QR_Surface::Release(surface);
	EXPECT_TRUE(log.Lines().empty()) << log.Joined();

	std::ifstream file(folder + "/dxt1.rgba", std::ios::binary);
	const std::vector<u8> expected((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
	ASSERT_EQ(expected.size(), pixels.size() * 4);
	s32 off = 0;
	for (size_t i = 0; i < pixels.size(); ++i)
		for (s32 c = 0; c < 4; ++c)
		{
			const s32 shift = c == 3 ? 24 : 16 - 8 * c; // R, G, B, A of 0xAARRGGBB
			off += std::abs(s32((pixels[i] >> shift) & 0xff) - s32(expected[i * 4 + size_t(c)])) > 2 ? 1 : 0;
		}
	EXPECT_EQ(off, 0);
}

// The generated normal-mesh programs under type 1's limits: lit and unlit,
// rigid and skinned, at 96 registers (version 1.1) and at 256, compile
// through the back end and get their layout.
TEST_F(QR_RenderD3D9Test, GeneratedProgramsCompileUnderTheRegisterLimits)
{
	struct Case
	{
		s32 myCap;
		u32 myFormat;
		u32 myDiffuse;
	};
	constexpr u32 rigid = QR_VERTEXFLAG_XYZ | QR_VERTEXFLAG_NORMAL | QR_VERTEXFLAG_UV1;
	constexpr u32 skinned = QR_VERTEXFLAG_XYZ | 0x2 | QR_VERTEXFLAG_INDICES | QR_VERTEXFLAG_NORMAL | (2u << 6);
	const Case cases[] = {{0x101, rigid, 1}, {0x101, skinned, 1}, {0x101, rigid, 0}, {0xffff, skinned, 1},
		{0xffff, rigid, 0}};
	for (const Case& c : cases)
	{
		Make(c.myCap);
		QR_VertexShaderKey key;
		key.myStreamCount = 1;
		key.myStreamFormats[0] = c.myFormat;
		key.myDiffuseMode = c.myDiffuse;
		key.myTexSourceCount = 1;
		key.myTexSources[0] = 0;
		{
			QR_D3D10VS_CompiledVertexShaderData record(*myRender);
			record.SetKey(key);
			EXPECT_TRUE(record.CreateVariants()) << std::hex << c.myCap << " " << c.myFormat << " " << c.myDiffuse;
			EXPECT_NE(record.myVariants[0].myDeviceShader, nullptr);
			EXPECT_TRUE(record.myLayout);
		}
		myRender->ReleaseDX(false);
		myRender.reset();
	}
}

// A cached program that the driver refuses: its entry is deleted and the
// source compiled once more, and the variant is made.
TEST_F(QR_RenderD3D9Test, RefusedCachedProgramIsCompiledOnceMore)
{
	TestTempFolder folder;
	std::string oldCache;
	if (const char* old = std::getenv("XDG_CACHE_HOME"))
		oldCache = old;
	ASSERT_EQ(setenv("XDG_CACHE_HOME", folder.Path().c_str(), 1), 0);
	const bool oldSwitchFlag = QR_ShaderCache::ourEnabledFlag.exchange(true);
	Make();

	QR_VertexShaderKey key;
	key.myStreamCount = 1;
	key.myStreamFormats[0] = QR_VERTEXFLAG_XYZ | QR_VERTEXFLAG_NORMAL | QR_VERTEXFLAG_UV1;
	key.myTexSourceCount = 1;
	key.myTexSources[0] = 0;
	auto record = std::make_unique<QR_D3D10VS_CompiledVertexShaderData>(*myRender);
	record->SetKey(key);
	ASSERT_TRUE(record->CreateVariants());
	record->Unload();

	// Each cached program's GLSL now fails to compile on the driver, while
	// its SPIR-V module still validates.
	s32 entries = 0;
	for (const auto& file : std::filesystem::recursive_directory_iterator(folder.Path()))
	{
		if (file.path().extension() != ".bin" || file.path().parent_path().filename() != "standard")
			continue;
		std::string entry = TestTempFolder::Read(file.path().string());
		ASSERT_GE(entry.size(), 12u);
		u32 words = 0;
		std::memcpy(&words, entry.data() + 4, 4);
		const size_t textAt = 8 + size_t(words) * 4;
		ASSERT_LE(textAt + 4, entry.size());
		const std::string broken = "#version 450\nvoid main() { gl_Position = undeclaredValue; }\n";
		const u32 length = u32(broken.size());
		entry.resize(textAt);
		entry.append(reinterpret_cast<const char*>(&length), 4);
		entry += broken;
		TestTempFolder::Write(file.path().string(), entry);
		++entries;
	}
	EXPECT_EQ(entries, 1); // the variant of a record without diffuse light

	const u32 compilesBefore = QR_GlShaderBridge::ourCompileCount;
	QR_GlContext::ourDebugMessageHook = nullptr; // the refusal may be reported by the driver
	const bool createdFlag = record->CreateVariants();
	QR_GlContext::ourDebugMessageHook = &QR_GlTestContext::FailOnMessage;
	EXPECT_TRUE(createdFlag);
	EXPECT_NE(record->myVariants[0].myDeviceShader, nullptr);
	EXPECT_EQ(QR_GlShaderBridge::ourCompileCount, compilesBefore + 1);
	record.reset();

	QR_ShaderCache::ourEnabledFlag = oldSwitchFlag;
	if (oldCache.empty())
		unsetenv("XDG_CACHE_HOME");
	else
		setenv("XDG_CACHE_HOME", oldCache.c_str(), 1);
}

// Refused from its header alone, before the texture is looked at.
TEST_F(QR_RenderD3D9Test, DdsFileOfAnUnknownFormatIsRefused)
{
	Make();
	const std::string folder = TVN_TEXTURE_FIXTURES;
	LogCapture capture;
	EXPECT_FALSE(myRender->LoadSpecialTexture(nullptr, (folder + "/oddcode").c_str()));
	EXPECT_EQ(capture.CountContaining("Unknown DDS format"), 1) << capture.Joined();
}

// A vertex-buffer lock that runs past the end of the buffer is refused.
TEST_F(QR_RenderD3D9Test, VertexBufferLockPastTheEndIsRefused)
{
	Make();
	QR_VertexBuffer* buffer = myRender->CreateVertexBuffer(16, 100, true, nullptr, nullptr);
	ASSERT_NE(buffer, nullptr);
	void* pointer = nullptr;
	{
		LogCapture capture;
		EXPECT_FALSE(myRender->LockVertexBuffer(buffer, &pointer, 90, 20, false));
		EXPECT_EQ(pointer, nullptr);
	}
	EXPECT_TRUE(myRender->LockVertexBuffer(buffer, &pointer, 90, 10, false));
	myRender->UnlockVertexBuffer(buffer);
	myRender->ReleaseVertexBuffer(buffer);
}

TEST(QR_RenderD3D9Setup, FactoryMakesTypeOneOnTheGlBackEnd)
{
	ASSERT_EQ(QR_Render::ourRenderer, nullptr);
	const QR_VertexShaderSettings old = QR_VertexShaderSettings::ourSettings;
	const s32 oldType = QR_Render::ourRendererType;
	QR_GlContext::ourDebugMessageHook = &QR_GlTestContext::FailOnMessage;
	QR_RenderD3D10::ourContext = nullptr;
	QR_RenderD3D9::Register();
	ASSERT_TRUE(QR_RenderFactory::CreateRenderer(nullptr, QR_RENDERER_D3D9));
	auto* render = dynamic_cast<QR_RenderD3D9*>(QR_Render::ourRenderer);
	ASSERT_NE(render, nullptr);
	EXPECT_EQ(QR_Render::ourRendererType, QR_RENDERER_D3D9);
	EXPECT_FALSE(QR_RenderFactory::ourDirect3D10ActiveFlag);
	render->mySettings.myWidth = 8;
	render->mySettings.myHeight = 8;
	render->mySettings.myFullscreen = false;
	ASSERT_TRUE(render->SetupDevice9());
	ASSERT_TRUE(render->BeginScene());
	render->Clear(nullptr, QR_CLEAR_COLOR, 0xff336699u, 1.0f, 0);
	std::vector<u32> pixels(64);
	EXPECT_TRUE(render->ReadBackBuffer(pixels.data(), false));
	render->EndScene();
	EXPECT_EQ(pixels[27], 0xff336699u);
	// What the models' meshes and the world's custom shaders (the water's,
	// the clouds') ask of type 1: the generated vertex shaders the set-up
	// makes, and custom shaders of the back end.
	render->CreateGeneratedShaders();
	// (Each look-up gives a reference back: one kept would keep the shader,
	// and the default shader with it, alive after the renderer.)
	for (const char* name : {"NORMAL_MESH", "CAMERA_FACING", "DEPTH_SORT"})
	{
		QR_VertexShader* shader = QR_VertexShader::GetVertexShader(name);
		EXPECT_NE(shader, nullptr) << name;
		if (shader)
			shader->Release();
	}
	EXPECT_EQ(QR_CustomShader::ourD3D9Constructor, &QR_D3D10VS_CustomShader::Construct);
	QR_Render::DestroyRenderer();
	QR_RenderFactory::ourConstructors[QR_RENDERER_D3D9] = nullptr;
	QR_CustomShader::ourD3D9Constructor = nullptr;
	QR_GlContext::ourDebugMessageHook = nullptr;
	QR_VertexShaderSettings::ourSettings = old;
	QR_Render::ourRendererType = oldType;
}
