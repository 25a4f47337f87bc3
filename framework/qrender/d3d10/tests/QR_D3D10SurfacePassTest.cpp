// Surface passes drawn by the renderer of type 2 on llvmpipe: a pass's
// pixel shader from its surface text, the broken pass's fallback colour,
// the alpha test of the rewritten shader, the fog variant and blending,
// each read back from a quad; a surface file's pass sampling a DXT1 file,
// also after a device reset;
// the cap on a pass's textures; the clear-rectangle and copy pairs.
#include "QR_D3D10SurfacePass.h"

#include "LogCapture.h"
#include "QC_ImageFactory.h"
#include "QR_D3D10TestDrawing.h"
#include "QR_D3D10Texture.h"
#include "QR_Error.h"
#include "QR_GlContext.h"
#include "QR_GlTestContext.h"
#include "QR_RenderFactory.h"
#include "QR_RenderStates.h"
#include "QR_Surface.h"
#include "QR_SurfacePass.h"
#include "QR_SurfaceTestRender.h"
#include "QR_Texture.h"
#include "QR_VertexElements.h"
#include "QR_VertexShaderKey.h"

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
	// The target has to match the DXT1 fixture in size, because PassCountOffDxt1 pairs pixels and
	// decoded texels by index.
	constexpr s32 thePassSize = 16; // the DDS fixtures' top level

	// The field order fixes the byte offsets that thePassElements names: position at 0, colour at
	// 12, UV at 16 and fog at 24, 28 bytes in all. A change here needs the same change there.
	struct PassVertex
	{
		f32 myX, myY, myZ;
		u32 myColour; // 0xAARRGGBB
		f32 myU, myV;
		f32 myFog;
	};

	// The colour is read as B8G8R8A8 because a little-endian 0xAARRGGBB lies in memory as blue,
	// green, red, alpha. The fog value travels as a second TEXCOORD, which the vertex shader hands
	// on as FOG.
	const QR_InputElement10 thePassElements[] = {
		{"POSITION", 0, QR_DXGI_R32G32B32_FLOAT, 0, 0, 0, 0},
		{"COLOR", 0, QR_DXGI_B8G8R8A8_UNORM, 0, 12, 0, 0},
		{"TEXCOORD", 0, QR_DXGI_R32G32_FLOAT, 0, 16, 0, 0},
		{"TEXCOORD", 1, QR_DXGI_R32_FLOAT, 0, 24, 0, 0},
	};

	// Passes the position through untransformed, so the vertices must already be in clip space.
	const char* const thePassVertexSource = "struct VSINPUT\n"
											"{\n"
											"\tfloat4 myPos : POSITION;\n"
											"\tfloat4 myColour : COLOR0;\n"
											"\tfloat2 myUV : TEXCOORD0;\n"
											"\tfloat myFogIn : TEXCOORD1;\n"
											"};\n"
											"struct VSOUT\n"
											"{\n"
											"\tfloat4 oPos : POSITION;\n"
											"\tfloat4 oD0 : COLOR0;\n"
											"\tfloat2 oT0 : TEXCOORD0;\n"
											"\tfloat oFog : FOG;\n"
											"};\n"
											"VSOUT main(VSINPUT v)\n"
											"{\n"
											"\tVSOUT o;\n"
											"\to.oPos = v.myPos;\n"
											"\to.oD0 = v.myColour;\n"
											"\to.oT0 = v.myUV;\n"
											"\to.oFog = v.myFogIn;\n"
											"\treturn o;\n"
											"}\n";

	// A surface of one pass with these keywords whose shader returns aReturn.
	std::string PassSurfaceText(const char* aKeywords, const char* aReturn, const char* aCodePrefix = "")
	{
		// The keywords run straight into CODE, so each keyword line has to bring its own newline.
		// The prefix lands after the HLSL line and ahead of the struct, which makes a #define in
		// it part of the shader's source.
		return std::string("CONFIG\n{\nNORMALPASS\n{\n") + aKeywords + "CODE\n{\nHLSL(ps_2_0, main)\n" + aCodePrefix
			+ "struct VSOut\n{\n\tfloat4 myColor : COLOR0;\n\tfloat2 myUV : TEXCOORD0;\n};\n"
			  "float4 main(VSOut aVSOut) : COLOR\n{\n\treturn "
			+ aReturn + ";\n}\n}\n}\n}\n";
	}

	// Pixels (ARGB) off the DXT1 fixture's decode by more than 2 in a channel.
	s32 PassCountOffDxt1(const std::vector<u32>& aPixels)
	{
		std::ifstream file(std::string(TVN_GL_TEXTURE_FIXTURES) + "/dxt1.rgba", std::ios::binary);
		const std::vector<u8> expected((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
		// This function returns a value, so it cannot use a fatal ASSERT. A size mismatch is
		// recorded as a failure, and the loop's second bound keeps the reads inside the shorter of
		// the two.
		EXPECT_EQ(expected.size(), aPixels.size() * 4);
		s32 off = 0;
		for (size_t i = 0; i < aPixels.size() && i * 4 + 3 < expected.size(); ++i)
		{
			const u32 p = aPixels[i];
			// Reorders the ARGB pixel to the red, green, blue, alpha byte order of the .rgba file,
			// so that index c means the same channel on both sides.
			const s32 got[4] = {s32((p >> 16) & 0xff), s32((p >> 8) & 0xff), s32(p & 0xff), s32(p >> 24)};
			for (s32 c = 0; c < 4; ++c)
				if (std::abs(got[c] - s32(expected[i * 4 + size_t(c)])) > 2)
				{
					// Reports the first four bad pixels in detail and counts the rest silently.
					// The break makes a pixel with several wrong channels count once.
					if (++off <= 4)
						ADD_FAILURE() << "pixel " << i << " channel " << c << ": " << got[c] << " expected "
									  << s32(expected[i * 4 + size_t(c)]);
					break;
				}
		}
		return off;
	}

	// Holds what the quad draws share: a pass-through vertex shader, its input layout and a vertex
	// buffer that DrawQuad hands on for its vertices. The pixel shader comes from the surface
	// instance under test.
	class QR_D3D10SurfacePassTest : public QR_GlTestRenderFixture
	{
	protected:
		void SetUp() override
		{
			// The flag is static and outlives the renderer, so it is cleared here and again in
			// TearDown; a fog case could otherwise change the next test's choice of shader.
			QR_RenderD3D10::ourVertexFogFlag = false;
			ASSERT_NO_FATAL_FAILURE(StartRender(thePassSize, thePassSize, true));
			myVertexShader = myRender->CreateShader(thePassVertexSource, false);
			myLayout = QR_RenderD3D10::CreateInputLayout(thePassElements, 4);
			ASSERT_TRUE(myVertexShader && myLayout);
			myRing = myRender->CreateVertexBuffer(sizeof(PassVertex), 64, false, nullptr, nullptr);
			ASSERT_NE(myRing, nullptr);
		}
		void TearDown() override
		{
			QR_RenderD3D10::ourVertexFogFlag = false;
			myVertexShader.reset();
			StopRender();
		}

		// One frame: the background, then a quad over the whole target
		// drawn with the instance in aColour (u from 0 at the left to 1 at
		// the right, the fog value aFog); the pixels read back.
		std::vector<u32> DrawQuad(QR_SurfaceInstance* anInstance, u32 aColour, u32 aBackground, f32 aFog)
		{
			// The helper supplies the corner positions and UVs, and the lambda turns them into
			// this file's vertex format. Colour and fog are the same at every corner, so across
			// the quad only the position and the UV vary.
			return QR_GlTestDrawInstanceQuad(*myRender, myVertexShader.get(), myLayout.get(), myRing, anInstance, aColour,
				aBackground, [aColour, aFog](f32 aX, f32 aY, f32 aU, f32 aV) {
					return PassVertex{aX, aY, 0.5f, aColour, aU, aV, aFog};
				});
		}

		std::unique_ptr<QR_D3D10Shader> myVertexShader;
		std::unique_ptr<QR_D3D10InputLayout> myLayout;
		QR_VertexBuffer* myRing = nullptr;
	};

	// One surface text with the inputs of its draw and the colours expected at four points. With u
	// = (x + 0.5) / 16, the points at x 1, 6, 9 and 14 see u of about 0.09, 0.41, 0.59 and 0.91,
	// two on each side of the alpha reference 128 / 255, about 0.50.
	struct PassDrawCase
	{
		const char* myName;
		const char* mySurfaceName;
		const char* myKeywords;
		const char* myReturn;
		bool myVertexFogFlag;
		f32 myFog;
		u32 myColour; // the object's ARGB colour (c0)
		u32 myBackground;
		u32 myLeft; // RGB at x 1 and 6, 9 and 14 of the middle row
		u32 myLeftMiddle;
		u32 myRightMiddle;
		u32 myRight;
		const char* myCodePrefix = ""; // lines before the pass's code
	};
}

TEST_F(QR_D3D10SurfacePassTest, PassesDrawTheirShadersTestsFogAndBlending)
{
	constexpr u32 red = 0xff0000, green = 0x00ff00, blue = 0x0000ff, magenta = 0xff00ff, grey = 0x404040;
	// In the alpha cases u is the pixel's alpha. With opaque object colour the reference is about
	// 0.50, so x 1 and 6 keep the grey background; object alpha 0x80 scales it to about 0.50 *
	// 0.50 = 0.25, and x 6 with 0.41 now passes. A fog value of 1 leaves the pass's colour and 0
	// replaces it with FOGCOLOR. For ADD, 0x00ff00 over 0x800000 gives 0x80ff00.
	const PassDrawCase cases[] = {
		{"the pass's shader draws c0", "plain.sur", "BLEND = OFF\n", "setConstant0", false, 1.0f, 0xff00ff00u,
			0xff000000u, green, green, green, green},
		{"a broken pass draws the fallback colour", "broken.sur", "BLEND = OFF\n", "undefinedValue * 2", false, 1.0f,
			0xff00ff00u, 0xff000000u, magenta, magenta, magenta, magenta},
		{"alpha test: greater-or-equal to 128 / 255", "alpha.sur", "ALPHATEST = GREATER 128\n",
			"float4(1, 0, 0, aVSOut.myUV.x)", false, 1.0f, 0xffffffffu, 0xff404040u, grey, grey, red, red},
		{"alpha test: the reference scales with the object's alpha", "alpha.sur", "ALPHATEST = GREATER 128\n",
			"float4(1, 0, 0, aVSOut.myUV.x)", false, 1.0f, 0x80ffffffu, 0xff404040u, grey, red, red, red},
		{"a text that defines NO_AUTO_ALPHATEST keeps the alpha test out", "alpha.sur", "ALPHATEST = GREATER 128\n",
			"float4(1, 0, 0, aVSOut.myUV.x)", false, 1.0f, 0xffffffffu, 0xff404040u, red, red, red, red,
			"#define NO_AUTO_ALPHATEST\n"},
		{"alpha test off: everything drawn", "alpha.sur", "ALPHATEST = ALWAYS\n", "float4(1, 0, 0, aVSOut.myUV.x)",
			false, 1.0f, 0xffffffffu, 0xff404040u, red, red, red, red},
		{"fog variant, no fog yet: the pass's colour", "surfaces/alpha.sur", "FOGCOLOR = (0,0,255)\n", "setConstant0",
			true, 1.0f, 0xffff0000u, 0xff000000u, red, red, red, red},
		{"fog variant, all fog: the pass's fog colour", "surfaces/alpha.sur", "FOGCOLOR = (0,0,255)\n", "setConstant0",
			true, 0.0f, 0xffff0000u, 0xff000000u, blue, blue, blue, blue},
		{"fog variant without a fog value from the vertex shader: the plain shader", "surfaces/alpha.sur",
			"FOGCOLOR = (0,0,255)\n", "setConstant0", false, 0.0f, 0xffff0000u, 0xff000000u, red, red, red, red},
		{"a surface off the fog list has no fog variant", "surfaces/other.sur", "FOGCOLOR = (0,0,255)\n",
			"setConstant0", true, 0.0f, 0xffff0000u, 0xff000000u, red, red, red, red},
		{"BLEND = ADD adds to the target", "add.sur", "BLEND = ADD\n", "setConstant0", false, 1.0f, 0xff00ff00u,
			0xff800000u, 0x80ff00, 0x80ff00, 0x80ff00, 0x80ff00},
	};
	for (const PassDrawCase& c : cases)
	{
		SCOPED_TRACE(c.myName);
		// Clears the last error, so that the 3 expected of the broken pass cannot be left over
		// from an earlier step.
		QR_Error::SetQRenderError2(0, 0, nullptr);
		LogCapture log;
		QR_RenderD3D10::ourVertexFogFlag = c.myVertexFogFlag;
		std::vector<u32> pixels;
		{
			// The surface and its instance live in this inner block, while the pixels outlive it.
			// The instance is declared later and so is destroyed first, before the surface it was
			// made from.
			QR_Surface surface;
			// The name is set before the load because results depend on it: the shader error
			// message quotes it, and surfaces/alpha.sur gets a fog variant where
			// surfaces/other.sur does not.
			surface.myName = c.mySurfaceName;
			std::vector<std::string> lines = QR_SurfaceTestLines(PassSurfaceText(c.myKeywords, c.myReturn, c.myCodePrefix).c_str());
			ASSERT_TRUE(QR_Surface::LoadLines(&surface, lines));
			std::unique_ptr<QR_SurfaceInstance> instance(QR_Surface::GetInstance(&surface, 0, nullptr, nullptr));
			ASSERT_NE(instance, nullptr);
			pixels = DrawQuad(instance.get(), c.myColour, c.myBackground, c.myFog);
		}
		// Start of the middle row: 8 * 16 = 128, so the four points are pixels 129, 134, 137 and
		// 142.
		const s32 row = thePassSize / 2 * thePassSize;
		EXPECT_EQ(pixels[size_t(row + 1)] & 0xffffffu, c.myLeft) << std::hex << pixels[size_t(row + 1)];
		EXPECT_EQ(pixels[size_t(row + 6)] & 0xffffffu, c.myLeftMiddle) << std::hex << pixels[size_t(row + 6)];
		EXPECT_EQ(pixels[size_t(row + 9)] & 0xffffffu, c.myRightMiddle) << std::hex << pixels[size_t(row + 9)];
		EXPECT_EQ(pixels[size_t(row + 14)] & 0xffffffu, c.myRight) << std::hex << pixels[size_t(row + 14)];
		// Magenta is expected in the broken case alone, so it doubles as that case's mark. For the
		// other cases the same check demands that no shader error was logged.
		const bool brokenFlag = c.myLeft == magenta;
		EXPECT_EQ(log.Contains("Pixel shader error: " + std::string(c.mySurfaceName)), brokenFlag) << log.Joined();
		if (brokenFlag)
		{
			EXPECT_EQ(QR_Error::GetLastError(), 3);
			EXPECT_TRUE(log.Contains("\nError msg:\n")) << log.Joined();
			// The log has to show the shader source with line numbers, and its first line has to
			// name the surface and the pass.
			EXPECT_TRUE(log.Contains(" 1: // broken.sur NORMALPASS")) << log.Joined();
		}
	}
}

// A pass that names more textures than the stages hold: the first 8 are
// bound, and the load says so.
TEST_F(QR_D3D10SurfacePassTest, PassesWithMoreThanEightTexturesAreCapped)
{
	LogCapture log;
	QR_Surface surface;
	surface.myName = "many.sur";
	QR_SurfacePass pass;
	pass.myName = "NORMALPASS";
	pass.myRemapFlag = true;
	// Nine remap entries that all name index 0: the count in the message goes by entries, not by
	// distinct textures. The shader below samples nothing, so no real texture is needed.
	pass.myTextureRemap.assign(9, 0);
	pass.myShaderSource = "struct VSOut\n{\n};\nfloat4 main(VSOut aVSOut) : COLOR\n{\n\treturn float4(0, 0, 0, 1);\n}\n";
	ASSERT_TRUE(myRender->PrepareSurfacePass(&surface, &pass));
	EXPECT_TRUE(log.Contains("Pass NORMALPASS of many.sur uses 9 textures: only the first 8 are bound")) << log.Joined();
	// Applied without an instance; the shadow state must still hold 8 stages, not the 9 entries of
	// the remap.
	myRender->ApplySurfacePass(nullptr, &pass, 0xffffffffu);
	EXPECT_EQ(myRender->myShadow.myStageCount, 8);
	// The pass is a local that the test prepared itself, so the test also releases its device
	// data. The release has to leave the pointer null.
	myRender->ReleaseSurfacePass(&pass);
	EXPECT_EQ(pass.myDeviceData, nullptr);

	// Reuses the released pass with an empty source: preparing it must fail with error 5.
	pass.myShaderSource.clear();
	EXPECT_FALSE(myRender->PrepareSurfacePass(&surface, &pass));
	EXPECT_EQ(QR_Error::GetLastError(), 5);
}

namespace
{
// Writes a version-2 surface file whose HLSL pass samples the DXT1 fixture
// (its default texture) at the vertex UVs; answers its path.
std::string locWriteDxt1SamplingSurface(const char* aName)
{
	const std::string folder = TVN_GL_TEXTURE_FIXTURES;
	// The two tests that call this pass different names, so neither overwrites the other's surface
	// file.
	const std::string path = std::string(::testing::TempDir()) + aName;
	{
		// The inner block closes the stream, which flushes the text to disk before the caller
		// loads the path.
		std::ofstream file(path, std::ios::binary);
		// The shader uses sampler0 without declaring it; the declaration has to come from the code
		// that prepares the pass. DEFAULTTEXTURES gives the texture for it, so the callers pass no
		// textures to GetInstance.
		file << "VERSION 2\nDEFAULTTEXTURES\n{\n\tTEXTURE " << folder << "/dxt1.dds\n}\nCONFIG\n{\n\tNORMALPASS\n\t{\n"
			 << "\t\tBLEND = OFF\n\t\tCOLORWRITE = (1,1,1,1)\n\t\tCODE\n\t\t{\n\t\tHLSL(ps_2_0, main)\n"
			 << "\t\tstruct VSOut\n\t\t{\n\t\t\tfloat2 myUV : TEXCOORD0;\n\t\t};\n"
			 << "\t\tfloat4 main(VSOut aVSOut) : COLOR\n\t\t{\n\t\t\treturn tex2D(sampler0, aVSOut.myUV);\n\t\t}\n"
			 << "\t\t}\n\t}\n}\n";
	}
	return path;
}
}

// A surface file of version 2 whose HLSL pass samples a DXT1 DDS draws the
// texels Pillow decodes from that file, each channel within 2.
TEST_F(QR_D3D10SurfacePassTest, SurfaceFilePassSamplesADxt1TextureAsPillowDecodesIt)
{
	ASSERT_TRUE(QC_ImageFactory::Create());
	LogCapture log;
	myRender->mySupportsDXT5Flag = true;
	myRender->myMaxTextureSize = 1024;
	const std::string path = locWriteDxt1SamplingSurface("r90pass_dxt1.sur");
	QR_Surface* surface = QR_Surface::GetSurface(nullptr, path.c_str());
	ASSERT_NE(surface, nullptr) << QR_Error::GetLastError() << " " << QR_Error::GetErrorDetails();
	std::unique_ptr<QR_SurfaceInstance> instance(QR_Surface::GetInstance(surface, 0, nullptr, nullptr));
	ASSERT_NE(instance, nullptr);
	// The sizes are asserted before the element is read, so a surface that loaded without its
	// default texture stops the test here and not at an index out of range.
	ASSERT_EQ(instance->mySlots.size(), 1u);
	ASSERT_EQ(instance->mySlots[0].myTextures.size(), 1u);
	ASSERT_NE(QR_RenderD3D10::GetTextureData(instance->mySlots[0].myTextures[0]), nullptr);
	const std::vector<u32> pixels = DrawQuad(instance.get(), 0xffffffffu, 0xff000000u, 1.0f);
	// The capture began before the surface was loaded, so a message from the load, the shader
	// compilation or the draw fails the test.
	EXPECT_TRUE(log.Lines().empty()) << log.Joined();
	// The instance goes before the surface it was made from. The pixels are a copy and can still
	// be compared afterwards.
	instance.reset();
	QR_Surface::Release(surface);

	EXPECT_EQ(PassCountOffDxt1(pixels), 0);
}

// A device reset takes the textures and surface passes down with the device
// and the reload (in the order of the shared layer's) brings them back: the
// same surface file's pass draws the same texels afterwards.
TEST_F(QR_D3D10SurfacePassTest, DeviceReleaseTakesTexturesAndPassesThatTheReloadBringsBack)
{
	ASSERT_TRUE(QC_ImageFactory::Create());
	const std::string path = locWriteDxt1SamplingSurface("reset_dxt1.sur");
	QR_Surface* surface = QR_Surface::GetSurface(nullptr, path.c_str());
	ASSERT_NE(surface, nullptr) << QR_Error::GetLastError() << " " << QR_Error::GetErrorDetails();
	std::unique_ptr<QR_SurfaceInstance> instance(QR_Surface::GetInstance(surface, 0, nullptr, nullptr));
	ASSERT_NE(instance, nullptr);
	ASSERT_EQ(instance->mySlots.size(), 1u);
	ASSERT_EQ(instance->mySlots[0].myTextures.size(), 1u);
	// A borrowed pointer: the test takes no reference, and the instance stays alive until the end.
	// The same texture object is looked at before the release, after it and after the reload.
	QR_Texture* texture = instance->mySlots[0].myTextures[0];
	ASSERT_NE(QR_RenderD3D10::GetTextureData(texture), nullptr);
	ASSERT_NE(surface->myNormalPass, nullptr);
	ASSERT_NE(surface->myNormalPass->myDeviceData, nullptr);
	// Draws once before the reset, so that a wrong picture afterwards points to the reload and not
	// to the first load.
	EXPECT_EQ(PassCountOffDxt1(DrawQuad(instance.get(), 0xffffffffu, 0xff000000u, 1.0f)), 0);

	myRender->ReleaseDX(false);
	// The texture and pass objects survive the release; what goes is their device data, which must
	// read as null until the reload.
	EXPECT_EQ(QR_RenderD3D10::GetTextureData(texture), nullptr);
	EXPECT_EQ(surface->myNormalPass->myDeviceData, nullptr);

	// The device comes first, since the reloads make their objects on it. The vertex buffer reload
	// matters here because the second DrawQuad uses myRing again; the fixture's vertex shader and
	// input layout are used again as they are.
	ASSERT_TRUE(myRender->SetupDevice());
	ASSERT_TRUE(myRender->ReloadAllVertexBuffers());
	ASSERT_TRUE(QR_Texture::ReloadAll());
	ASSERT_TRUE(QR_Surface::ReloadAll());
	EXPECT_NE(QR_RenderD3D10::GetTextureData(texture), nullptr);
	EXPECT_NE(surface->myNormalPass->myDeviceData, nullptr);
	EXPECT_EQ(PassCountOffDxt1(DrawQuad(instance.get(), 0xffffffffu, 0xff000000u, 1.0f)), 0);

	instance.reset();
	QR_Surface::Release(surface);
}

// The clear-rectangle pair draws its vertices' ARGB colours (bytes read as
// RGBA and swizzled back) at their clip-space positions; the copy pair draws
// the texture of stage 0 as Pillow decodes it.
TEST_F(QR_D3D10SurfacePassTest, ClearRectangleAndCopyPairsDraw)
{
	ASSERT_TRUE(QC_ImageFactory::Create());
	myRender->mySupportsDXT5Flag = true;
	myRender->myMaxTextureSize = 1024;
	// The test creates both pairs itself before it looks at their members.
	myRender->CreateClearRectShaders();
	myRender->CreateCopyShaders();
	for (const QR_RenderD3D10::ShaderPair* pair : {&myRender->myClearRectShaders, &myRender->myCopyShaders})
		ASSERT_TRUE(pair->myVertexShader && pair->myInputLayout && pair->myPixelShader);

	struct ClearVertex
	{
		f32 myX, myY, myZ, myW;
		u32 myColour;
	};
	struct CopyVertex
	{
		f32 myX, myY, myZ, myW;
		f32 myU, myV;
	};
	// Every buffer holds the four corners of one quad in the order top left, top right, bottom
	// left, bottom right, as a triangle strip needs them. The positions carry their own w of 1, so
	// no matrix is involved.
	QR_VertexBuffer* clearQuads[2] = {myRender->CreateVertexBuffer(sizeof(ClearVertex), 4, true, nullptr, nullptr),
		myRender->CreateVertexBuffer(sizeof(ClearVertex), 4, true, nullptr, nullptr)};
	QR_VertexBuffer* copyQuad = myRender->CreateVertexBuffer(sizeof(CopyVertex), 4, true, nullptr, nullptr);
	ASSERT_TRUE(clearQuads[0] && clearQuads[1] && copyQuad);
	void* pointer = nullptr;
	// The whole target in opaque blue, then its left half in orange.
	const ClearVertex clear[2][4] = {{{-1, 1, 0.5f, 1, 0xff0000ffu}, {1, 1, 0.5f, 1, 0xff0000ffu},
										 {-1, -1, 0.5f, 1, 0xff0000ffu}, {1, -1, 0.5f, 1, 0xff0000ffu}},
		{{-1, 1, 0.5f, 1, 0xffff8000u}, {0, 1, 0.5f, 1, 0xffff8000u}, {-1, -1, 0.5f, 1, 0xffff8000u},
			{0, -1, 0.5f, 1, 0xffff8000u}}};
	for (s32 i = 0; i < 2; ++i)
	{
		// The lock sets the pointer that the vertices are copied through. The buffer is unlocked
		// before it is drawn, and the same variable then serves the next lock.
		ASSERT_TRUE(myRender->LockVertexBuffer(clearQuads[i], &pointer, 0, -1, false));
		std::memcpy(pointer, clear[i], sizeof(clear[i]));
		myRender->UnlockVertexBuffer(clearQuads[i]);
	}
	ASSERT_TRUE(myRender->LockVertexBuffer(copyQuad, &pointer, 0, -1, false));
	// V is 0 at y = 1, so the texture's first row lands at the top of the target and read-back
	// pixels line up with the decoded texels.
	const CopyVertex copy[4] = {{-1, 1, 0.5f, 1, 0, 0}, {1, 1, 0.5f, 1, 1, 0}, {-1, -1, 0.5f, 1, 0, 1}, {1, -1, 0.5f, 1, 1, 1}};
	std::memcpy(pointer, copy, sizeof(copy));
	myRender->UnlockVertexBuffer(copyQuad);

	ASSERT_TRUE(myRender->BeginScene());
	QR_RenderStates states;
	// Both clear quads lie at depth 0.5. With the depth test off the later one covers the earlier
	// whatever the depth buffer holds, and with culling off the winding does not matter.
	states.myCullMode = QR_CULL_NONE;
	states.myDepthTestFlag = false;
	states.myColorWriteMask = 15;
	myRender->SetRenderStates(states, QR_RENDERSTATES_ALL);
	myRender->SetVertexShader(myRender->myClearRectShaders.myVertexShader.get(),
		myRender->myClearRectShaders.myInputLayout.get());
	myRender->SetPixelShader(myRender->myClearRectShaders.myPixelShader.get());
	// The order counts: blue fills the target, then orange covers x from -1 to 0, which is columns
	// 0 to 7. Column 2 must therefore be orange and column 13 still blue.
	for (QR_VertexBuffer* quad : clearQuads)
	{
		QR_VertexBuffer* streams[1] = {quad};
		myRender->DrawVertexBuffer(streams, 1, 4);
	}
	myRender->EndScene();
	std::vector<u32> pixels(thePassSize * thePassSize);
	ASSERT_TRUE(myRender->ReadBackBuffer(pixels.data(), false));
	const s32 row = thePassSize / 2 * thePassSize;
	// These compare all four channels. Swapped red and blue would show at once: orange 0xffff8000
	// would read 0xff0080ff, and blue would read as red.
	EXPECT_EQ(pixels[size_t(row + 2)], 0xffff8000u) << std::hex << pixels[size_t(row + 2)];
	EXPECT_EQ(pixels[size_t(row + 13)], 0xff0000ffu) << std::hex << pixels[size_t(row + 13)];

	QR_Texture* texture = QR_Texture::GetTexture((std::string(TVN_GL_TEXTURE_FIXTURES) + "/dxt1.dds").c_str(), nullptr,
		QR_ALPHA_OPAQUE, QR_TEXTURE_NO_FALLBACK, nullptr, -1);
	ASSERT_NE(texture, nullptr);
	ASSERT_TRUE(myRender->BeginScene());
	myRender->SetRenderStates(states, QR_RENDERSTATES_ALL);
	myRender->SetVertexShader(myRender->myCopyShaders.myVertexShader.get(), myRender->myCopyShaders.myInputLayout.get());
	myRender->SetPixelShader(myRender->myCopyShaders.myPixelShader.get());
	myRender->SelectTexture(texture, 0);
	// No surface pass is applied here to set the stage count, so the test sets it by hand for the
	// texture it selected into stage 0.
	myRender->myShadow.myStageCount = 1;
	QR_VertexBuffer* streams[1] = {copyQuad};
	myRender->DrawVertexBuffer(streams, 1, 4);
	myRender->EndScene();
	ASSERT_TRUE(myRender->ReadBackBuffer(pixels.data(), false));
	// The quad maps 16 texels onto 16 pixels in each direction, so pixel x samples at (x + 0.5) /
	// 16, the centre of texel x, and can be compared with it directly.
	EXPECT_EQ(PassCountOffDxt1(pixels), 0);
	texture->Release();
	// The test made these three buffers itself, so it gives them back here, after the last draw
	// that reads them.
	for (QR_VertexBuffer* buffer : {clearQuads[0], clearQuads[1], copyQuad})
		myRender->ReleaseVertexBuffer(buffer);
}

// With the extra depth target on and a fog value from the vertex shader, a
// pass of a fog-list surface draws with its depth-target variant, compiled
// at that first draw with the fog input: its colour output is the fogged
// colour.
TEST_F(QR_D3D10SurfacePassTest, DepthTargetVariantIsCompiledAtItsFirstDrawAndDraws)
{
	LogCapture log;
	QR_Surface surface;
	surface.myName = "surfaces/sky.sur";
	std::vector<std::string> lines = QR_SurfaceTestLines(PassSurfaceText("FOGCOLOR = (0,0,255)\n", "setConstant0").c_str());
	ASSERT_TRUE(QR_Surface::LoadLines(&surface, lines));
	std::unique_ptr<QR_SurfaceInstance> instance(QR_Surface::GetInstance(&surface, 0, nullptr, nullptr));
	ASSERT_NE(instance, nullptr);
	// Points at the pass's own record, not a copy, so the checks after the draw see the shader
	// that the draw puts in. It is null at first because loading the surface does not compile this
	// variant.
	const auto* data = static_cast<const QR_D3D10PassData*>(surface.myNormalPass->myDeviceData);
	ASSERT_NE(data, nullptr);
	EXPECT_EQ(data->myDepthShader, nullptr);
	// Both flags have to be on before the draw, as they decide which variant of the pass's shader
	// it uses.
	myRender->myExtraDepthTargetOnFlag = true;
	QR_RenderD3D10::ourVertexFogFlag = true;
	// The object's colour is red and the fog value 0, full fog, so blue from FOGCOLOR in the
	// result shows that the variant received the fog input.
	const std::vector<u32> pixels = DrawQuad(instance.get(), 0xffff0000u, 0xff000000u, 0.0f);
	ASSERT_NE(data->myDepthShader, nullptr);
	// A non-null shader alone would not prove a successful compilation, since a broken pass draws
	// with the fallback shader. The next check then shows that the variant was the pixel shader
	// left set by the draw.
	EXPECT_NE(data->myDepthShader, myRender->myFallbackPixelShader.get());
	EXPECT_EQ(myRender->myShadow.myPixelShader, data->myDepthShader);
	EXPECT_EQ(pixels[size_t(thePassSize / 2 * thePassSize + 8)] & 0xffffffu, 0x0000ffu);
	EXPECT_TRUE(log.Lines().empty()) << log.Joined();
	myRender->myExtraDepthTargetOnFlag = false;
}
