/*
 * Loads surface files through the Direct3D layer, or lines directly, and checks what ends up in
 * the surface: the chosen configuration, its passes and shader source, the texture tables and the
 * slots of the default instance. Input comes from test data files or from small texts written to a
 * temporary folder, and a test renderer records pass preparations and texture requests instead of
 * drawing. Most of the checks are tables of cases, each with its own renderer and surface. The
 * last error is shared by all loads, so it is reset before a load whose code is checked.
 */
#include "QR_Error.h"
#include "QR_RenderD3D.h"
#include "QR_Surface.h"
#include "QR_SurfaceGlobalDefines.h"
#include "QR_SurfacePass.h"
#include "QR_SurfaceTestRender.h"
#include "QF_TestSupport.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
	// The level tags the renderer's quality defines put into its list on the
	// Direct3D 9 type; the global defines they also set are taken out again.
	void SurfaceLoadSetLevelDefines(QR_Render& aRender, s32 aLevel)
	{
		// The renderer type is static, so it is switched only around SetQualityDefines and then
		// put back.
		const s32 savedType = QR_Render::ourRendererType;
		QR_Render::ourRendererType = QR_RENDERER_D3D9;
		// Emptied first, so that the list holds the tags of this level alone.
		aRender.myShaderDefines.clear();
		aRender.mySettings.mySurfacePerfSetting = aLevel;
		aRender.SetQualityDefines();
		QR_Render::ourRendererType = savedType;
		// Global defines are not tied to a renderer and would still be set for the next case. The
		// result is ignored, since a name need not be in the list.
		for (const char* name : {"TEXQUAL_HIGH", "TEXQUAL_MED", "TEXQUAL_LOW", "DX9_RENDER", "DX10_RENDER"})
			(void)QR_SurfaceGlobalDefines::RemoveGlobalDefine(name);
	}

	// The shader source after its first line ("// <file> <pass>\r\n").
	std::string SurfaceLoadSourceBody(const QR_SurfacePass* aPass)
	{
		// Skips both characters of the line end; a source without one gives an empty body.
		size_t end = aPass->myShaderSource.find("\r\n");
		return end == std::string::npos ? std::string() : aPass->myShaderSource.substr(end + 2);
	}

	struct SurfaceLoadLevelCase
	{
		s32 myLevel; // surface detail setting
		const char* myDefineText;
		// Each configuration of the test file has its own pair of blends, so the pair tells which
		// one was loaded.
		s32 mySourceBlend; // identifies the configuration chosen
		s32 myDestinationBlend;
		// Counts neither the normal pass nor the fade pass, which have pointers of their own:
		// level 3 loads both and still expects 1.
		s32 myPassCount;
		bool myFadeFlag;
		// Slots an instance keeps, which can be fewer than the default textures declared.
		s32 myNumMaxUsedTextures;
		u8 myRockQualityFlag; // USEONHIGH on the first texture
		s32 myOptionBits;
		const char* myShaderProfile;
		// At level 3 only the part after SURFACE_LOAD_HLSL_HEADER; at the other levels the whole
		// body.
		const char* mySourceBody;
	};

	// What comes before the body at level 3: a declaration for each constant and sampler, a helper
	// function and the opening of main. setConstant1 is declared although the pass itself keeps
	// one constant; its PNT variant keeps two. sampler1 is a samplerCUBE because the second
	// texture is a cube map.
	const char* const SURFACE_LOAD_HLSL_HEADER = "float4 setConstant0 : register(c0);\n"
												 "float4 setConstant1 : register(c1);\n"
												 "sampler2D sampler0 : register(s0);\n"
												 "samplerCUBE sampler1 : register(s1);\n"
												 "sampler2D sampler2 : register(s2);\n"
												 "float4 shade(float4 c) { return c * setConstant1; }\n"
												 "float4 main(float2 uv : TEXCOORD0) : COLOR\n{\n";

	// The two rows of level 3 differ only in the define text. "Soft_Shadows" selects the other
	// return line although the file lists SOFT_SHADOWS, so case does not matter, and the unlisted
	// X does no harm. Levels 1 and 0 share one configuration, and only level 2 sets the USEONHIGH
	// flag.
	const SurfaceLoadLevelCase SURFACE_LOAD_LEVEL_CASES[] = {
		{3, "", 5, 6, 1, true, 3, 0, 3, "ps_2_0", "return tex2D(sampler0, uv);\n}\n"},
		{3, "Soft_Shadows,X", 5, 6, 1, true, 3, 0, 3, "ps_2_0", "return tex2D(sampler0, uv) * setConstant1;\n}\n"},
		{2, "", 2, 2, 0, false, 1, 1, 0, "ps_2_0", "ps_2_0\ntex t0\n"},
		{1, "", 2, 1, 0, false, 1, 0, 0, "ps_0_0", ""},
		{0, "", 2, 1, 0, false, 1, 0, 0, "ps_0_0", ""},
	};
}

TEST(QR_SurfaceLoad, EachQualityLevelLoadsItsConfigurationPassesDefinesAndHeader)
{
	for (const SurfaceLoadLevelCase& c : SURFACE_LOAD_LEVEL_CASES)
	{
		SCOPED_TRACE(testing::Message() << "level " << c.myLevel << " defines '" << c.myDefineText << "'");
		QR_SurfaceTestRender render;
		render.mySettings.mySurfacePerfSetting = c.myLevel;
		SurfaceLoadSetLevelDefines(render, c.myLevel);
		QR_Surface surface;
		surface.myName = QR_SurfaceTestDataPath("levels.sur");
		surface.myDefineText = c.myDefineText;
		ASSERT_TRUE(QR_RenderD3D::LoadSurfaceFile(&surface));

		ASSERT_NE(surface.myNormalPass, nullptr);
		const QR_SurfacePass& normal = *surface.myNormalPass;
		EXPECT_EQ(normal.mySourceBlend, c.mySourceBlend);
		EXPECT_EQ(normal.myDestinationBlend, c.myDestinationBlend);
		EXPECT_EQ(s32(surface.myPasses.size()), c.myPassCount);
		EXPECT_EQ(surface.myFadePass != nullptr, c.myFadeFlag);
		// At level 2 the file still declares three default textures, but the instance keeps just
		// one slot.
		EXPECT_EQ(surface.myNumMaxUsedTextures, c.myNumMaxUsedTextures);
		EXPECT_EQ(surface.myDefaultInstance.mySlots.size(), size_t(c.myNumMaxUsedTextures));
		EXPECT_EQ(normal.myShaderProfile, c.myShaderProfile);
		EXPECT_EQ(surface.myVertexShaderDesc.myOptionBits, c.myOptionBits);

		// The header of every level.
		EXPECT_EQ(surface.mySupportedDefines, (std::vector<std::string>{"SOFT_SHADOWS", "Fancy"}));
		EXPECT_TRUE(surface.mySortFlag);
		EXPECT_TRUE(surface.myRandomTexturesFlag);
		EXPECT_FALSE(surface.myProjectedLightsFlag);
		ASSERT_EQ(surface.myDefaultTextureCount, 3);
		EXPECT_EQ(surface.myDefaultTextures[0].myFrameNames[0], "TEXTURES/ROCK.TGA");
		EXPECT_EQ(surface.myDefaultTextures[1].myKind, QR_TEXTURE_KIND_CUBEMAP);
		EXPECT_EQ(surface.myDefaultTextures[2].myAlphaKind, 2);
		EXPECT_EQ(surface.myWrapMasks, (std::vector<u8>{7, 0, 0}));
		EXPECT_EQ(surface.myLoopFlags, (std::vector<u8>{1, 1, 0}));
		EXPECT_EQ(surface.myQualityFlags, (std::vector<u8>{c.myRockQualityFlag, 0, 0}));

		if (c.myLevel == 3)
		{
			// An exact comparison: a change in the order or spacing of the declarations the loader
			// writes fails here.
			EXPECT_EQ(SurfaceLoadSourceBody(&normal), std::string(SURFACE_LOAD_HLSL_HEADER) + c.mySourceBody);
			EXPECT_EQ(normal.myEntryPoint, "main");
			EXPECT_EQ(normal.myDepthWriteMode, 2); // inserted outside CODE, upper case
			EXPECT_EQ(normal.myFogColor, 0xFF8000u);
			EXPECT_STREQ(surface.myVertexShaderDesc.myShaderName, "NORMAL_MESH");
			EXPECT_EQ(surface.myVertexShaderDesc.myOutputs[2], 10); // oT0 = uv0
			EXPECT_EQ(surface.myVertexShaderDesc.myOutputs[0], 1); // oD0 = lightRGB
			EXPECT_EQ(surface.myVertexShaderDesc.myOutputs[9], 0); // unknown value
			EXPECT_EQ(QR_Surface::GetPassIndex(&surface, "AmbiencePass"), 0);
			EXPECT_TRUE(surface.myFadePass->myFadeBlendFlag);
			EXPECT_EQ(surface.myFadePass->myFadeSourceBlend, 5);
			EXPECT_EQ(surface.myFadePass->myFadeDestinationBlend, 2);
			// $if(PNT) marks PNT in the first pass; the later passes get the variant too.
			ASSERT_NE(normal.myLightVariants[QR_LIGHT_PNT], nullptr);
			// Only the light kind the source asks about gets a variant; the others stay null.
			EXPECT_EQ(normal.myLightVariants[QR_LIGHT_DIR], nullptr);
			EXPECT_EQ(normal.myLightVariants[QR_LIGHT_PNT]->myConstants.size(), 2u);
			EXPECT_EQ(normal.myConstants.size(), 1u);
			EXPECT_NE(surface.myPasses[0]->myLightVariants[QR_LIGHT_PNT], nullptr);
			// One request per default texture in the order of the file, as name, alpha kind and
			// flags. The cube map's 0x4001 is the standard flag 0x1 together with the cube flag
			// 0x4000.
			EXPECT_EQ(QR_SurfaceTestRender::ourTextureRequests,
				(std::vector<std::string>{"TEXTURES/ROCK.TGA 0 0x1", "TEXTURES/SKY.TGA 0 0x4001", "$LIGHTTEXTURE 2 0x1"}));
			ASSERT_NE(surface.myDefaultInstance.mySlots[1].myTextures[0], nullptr);
			EXPECT_EQ(surface.myDefaultInstance.mySlots[1].myTextures[0]->myKind, QR_TEXTURE_KIND_CUBEMAP);
			// The light texture: the renderer's at draw time, nothing loaded for it.
			const QR_Texture* light = surface.myDefaultInstance.mySlots[2].myTextures[0];
			ASSERT_NE(light, nullptr);
			EXPECT_EQ(light->myAlphaKind, QR_ALPHA_LIGHT);
			EXPECT_EQ(light->myDeviceData, nullptr);
		}
		else
			EXPECT_EQ(SurfaceLoadSourceBody(&normal), c.mySourceBody);
	}
}

TEST(QR_SurfaceLoad, PassZeroIsPreparedAtItsEndAndSubPassesBelongToTheirPass)
{
	QR_SurfaceTestRender render;
	QR_Surface surface;
	surface.myName = QR_SurfaceTestDataPath("plain.sur");
	ASSERT_TRUE(QR_RenderD3D::LoadSurfaceFile(&surface));
	// Without default textures there is nothing to keep a slot for, which still counts as a sound
	// surface.
	EXPECT_EQ(surface.myNumMaxUsedTextures, 0);
	EXPECT_TRUE(surface.myDefaultInstance.mySlots.empty());
	ASSERT_NE(surface.myNormalPass, nullptr);
	EXPECT_EQ(surface.myNormalPass->myAlphaCompareFunction, 4);
	EXPECT_EQ(surface.myNormalPass->myAlphaReference, 128);
	// The nested pass hangs on the normal pass and does not appear among the surface's own passes,
	// as index 0 below shows.
	ASSERT_EQ(surface.myNormalPass->mySubPasses.size(), 1u);
	EXPECT_EQ(surface.myNormalPass->mySubPasses[0]->myName, "PASSEXTRA");
	EXPECT_EQ(surface.myNormalPass->mySubPasses[0]->mySourceBlend, 2);
	// Pass names are found without regard to case; a name the surface lacks gives -1.
	EXPECT_EQ(QR_Surface::GetPassIndex(&surface, "zfeatherpass"), 0);
	EXPECT_EQ(QR_Surface::GetPassIndex(&surface, "AmbiencePass"), -1);
	// The normal pass is prepared once, by its PASS0 block.
	EXPECT_EQ(render.Calls(), (std::vector<std::string>{"PrepareSurfacePass NORMALPASS zwrite=1",
								  "PrepareSurfacePass PASSEXTRA zwrite=0", "PrepareSurfacePass ZFEATHERPASS zwrite=2"}));
}

namespace
{
	struct SurfaceDamageCase
	{
		const char* myName;
		std::string myText;
		// The last error code after the load; 0 means that the surface has to load.
		s32 myCode;
	};

	// Wraps the given lines in an otherwise sound surface, so that a refusal can only come from
	// them. aPassLines go into NORMALPASS; aTextures are whole lines, each with its own line end.
	std::string SurfaceDamageWith(const char* aPassLines, const char* aTextures = "TEXTURE a.tga\n")
	{
		return std::string("VERSION 2\nDEFAULTTEXTURES\n{\n") + aTextures + "}\nCONFIG\n{\nNORMALPASS\n{\n" + aPassLines
			+ "\n}\n}\n";
	}

	std::string SurfaceDamageTextures(s32 aCount)
	{
		std::string lines;
		// Names run from t0.tga, so a count of 33 ends with t32.tga.
		for (s32 i = 0; i < aCount; ++i)
			lines += "TEXTURE t" + std::to_string(i) + ".tga\n";
		return lines;
	}
}

TEST(QR_SurfaceLoad, DamagedSurfacesAreRefusedWithTheirCodes)
{
	// Longer than the room for any of the words it is put into below.
	const std::string longWord(200, 'W');
	// The first case shows that the frame itself loads. Limits are tried from both sides where it
	// helps: 32 default textures load and 33 do not. The frame declares one texture, so 0 is the
	// only valid remap entry and (1) is refused. Code 6 stands for a surface without a fitting
	// configuration, code 5 for damaged text.
	const SurfaceDamageCase cases[] = {
		{"sound", SurfaceDamageWith("BLEND = ADD"), 0},
		{"version line missing", "SURFACE 2\nCONFIG\n{\nNORMALPASS\n{\n}\n}\n", 5},
		{"no configuration fits (level 2)", "VERSION 2\nCONFIG PERF_VERYHIGHEND\n{\nNORMALPASS\n{\n}\n}\n", 6},
		{"no configuration at all", "VERSION 2\nDEFAULTTEXTURES\n{\n}\n", 6},
		{"no NORMALPASS", "VERSION 2\nCONFIG\n{\nFADEPASS\n{\n}\n}\n", 5},
		{"@ifdef without @endif", SurfaceDamageWith("@ifdef X\nBLEND = ADD"), 5},
		{"unknown @if directive", SurfaceDamageWith("@iffy X\n@endif"), 5},
		{"33 default textures", SurfaceDamageWith("BLEND = ADD", SurfaceDamageTextures(33).c_str()), 5},
		{"32 default textures", SurfaceDamageWith("BLEND = ADD", SurfaceDamageTextures(32).c_str()), 0},
		{"negative remap entry", SurfaceDamageWith("TEXTUREREMAP = (0,-1)"), 5},
		{"remap entry beyond the textures", SurfaceDamageWith("TEXTUREREMAP = (1)"), 5},
		{"remap without default textures", SurfaceDamageWith("TEXTUREREMAP = (0)", ""), 5},
		{"long blend word", SurfaceDamageWith(("BLEND = " + longWord + " ONE").c_str()), 5},
		{"long constant name", SurfaceDamageWith(("SETCONSTANT[0] = " + longWord).c_str()), 5},
		{"long depth bias", SurfaceDamageWith(("DEPTHBIAS = (" + longWord + ",1)").c_str()), 5},
		{"long HLSL profile", SurfaceDamageWith(("CODE\n{\nHLSL(" + longWord + ",main)\n}").c_str()), 5},
		{"long @ifdef operand", SurfaceDamageWith(("@ifdef " + longWord + " || B\n@endif").c_str()), 5},
		{"long texture name", SurfaceDamageWith("BLEND = ADD", ("TEXTURE " + std::string(300, 'n') + "\n").c_str()), 5},
		{"long vertex shader name", "VERSION 2\nCONFIG\n{\nVERTEXSHADER\n{\nSHADER = " + std::string(48, 'S')
			+ "\n}\nNORMALPASS\n{\n}\n}\n", 5},
		{"passes nested too deep", SurfaceDamageWith("PASS1\n{\nPASS2\n{\nPASS3\n{\nPASS4\n{\nPASS5\n{\nPASS6\n{\nPASS7\n{\n"
											"PASS8\n{\nPASS9\n{\n}\n}\n}\n}\n}\n}\n}\n}\n}"), 5},
	};
	TestTempFolder folder;
	for (const SurfaceDamageCase& c : cases)
	{
		SCOPED_TRACE(c.myName);
		QR_SurfaceTestRender render;
		// Level 2 is what keeps the PERF_VERYHIGHEND configuration from fitting.
		SurfaceLoadSetLevelDefines(render, 2);
		std::string path = folder.File("damaged.sur");
		// Each case overwrites the same file.
		folder.Write(path, c.myText);
		// A load that succeeds is expected to leave 0, so the code of the case before must go: the
		// 32 texture case follows one that ends with 5.
		QR_Error::SetQRenderError2(0, 0, nullptr);
		QR_Surface surface;
		surface.myName = path;
		EXPECT_EQ(QR_RenderD3D::LoadSurfaceFile(&surface), c.myCode == 0);
		EXPECT_EQ(QR_Error::GetLastError(), c.myCode);
	}
}

TEST(QR_SurfaceLoad, VersionAndFileFailuresOfTheDirect3DLayer)
{
	QR_SurfaceTestRender render;
	TestTempFolder folder;
	std::string path = folder.File("old.sur");
	folder.Write(path, "VERSION 1\nCONFIG\n{\nNORMALPASS\n{\n}\n}\n");
	QR_Error::SetQRenderError2(0, 0, nullptr);
	QR_Surface old;
	old.myName = path;
	EXPECT_FALSE(QR_RenderD3D::LoadSurfaceFile(&old));
	// An old version is refused without setting an error, unlike a file that cannot be read, which
	// gives code 1 and its path as the details.
	EXPECT_EQ(QR_Error::GetLastError(), 0);

	QR_Surface missing;
	missing.myName = folder.File("missing.sur");
	EXPECT_FALSE(QR_RenderD3D::LoadSurfaceFile(&missing));
	EXPECT_EQ(QR_Error::GetLastError(), 1);
	EXPECT_EQ(std::string(QR_Error::GetErrorDetails()), missing.myName);
	// Leaves no error behind for the tests that follow.
	QR_Error::SetQRenderError2(0, 0, nullptr);
}

TEST(QR_SurfaceLoad, TextPiecesInsertOnlyFromAboveTheConfiguration)
{
	QR_SurfaceTestRender render;
	// The piece is defined below the CONFIG block that asks for it. The load still succeeds, its
	// ZWRITE line has no effect on the pass, and the BLEND line after the insert is read as usual.
	const char* text = "CONFIG\n{\nNORMALPASS\n{\n$INSERTTEXT Late\nBLEND = ADD\n}\n}\n"
					   "DEFINETEXT Late\n{\nZWRITE = OFF\n}\n";
	std::vector<std::string> lines = QR_SurfaceTestLines(text);
	QR_Surface surface;
	// Takes the lines directly, with no file and no version line.
	ASSERT_TRUE(QR_Surface::LoadLines(&surface, lines));
	EXPECT_EQ(surface.myNormalPass->myDepthWriteMode, 0);
	EXPECT_EQ(surface.myNormalPass->mySourceBlend, 2);
	EXPECT_EQ(surface.myNormalPass->myDestinationBlend, 2);
}

TEST(QR_SurfaceLoad, ClearEmptiesTheSurfaceForAReloadAndKeepsTheShaderOptions)
{
	QR_SurfaceTestRender render;
	QR_Surface surface;
	surface.myName = QR_SurfaceTestDataPath("levels.sur");
	ASSERT_TRUE(QR_RenderD3D::LoadSurfaceFile(&surface));
	// The second load goes into the same surface. The counts below stay at 1 and 3, where a load
	// that only added would double them.
	ASSERT_TRUE(QR_RenderD3D::LoadSurfaceFile(&surface));
	EXPECT_EQ(surface.myPasses.size(), 1u);
	EXPECT_EQ(surface.myDefaultTextureCount, 3);
	surface.Clear();
	EXPECT_EQ(surface.myNormalPass, nullptr);
	EXPECT_TRUE(surface.myDefaultInstance.mySlots.empty());
	// Clear resets the outputs of the vertex shader but leaves its option bits, as the next check
	// shows.
	EXPECT_EQ(surface.myVertexShaderDesc.myOutputs[2], 0);
	EXPECT_EQ(surface.myVertexShaderDesc.myOptionBits, 3);
}

TEST(QR_SurfaceLoad, SystemSurfaceNamesReadTheirFilesAndKeepTheirNames)
{
	QR_SurfaceTestRender render;
	TestTempFolder folder;
	std::filesystem::create_directories(folder.File("surfaces/system"));
	// This text has no version line, and the load is expected to succeed all the same.
	folder.Write(folder.File("surfaces/system/SystemInternalAlpha.sur"), "CONFIG\n{\nNORMALPASS\n{\nBLEND = ALPHABLEND\n}\n}\n");
	// The file is looked up relative to the current folder, so this has to be set before the load.
	QF_TestCurrentFolder current(folder.Path());
	QR_Surface surface;
	surface.myName = "INTERNAL_ALPHA";
	ASSERT_TRUE(QR_RenderD3D::LoadSurfaceFile(&surface));
	// The file has another name than the surface; the surface must keep the one it was requested
	// by.
	EXPECT_EQ(surface.myName, "INTERNAL_ALPHA");
	EXPECT_EQ(surface.myNormalPass->mySourceBlend, 5);
	QR_Surface solid;
	solid.myName = "INTERNAL_SOLID";
	// No file was written for this name, so the load fails, and the name has to survive that as
	// well.
	EXPECT_FALSE(QR_RenderD3D::LoadSurfaceFile(&solid));
	EXPECT_EQ(solid.myName, "INTERNAL_SOLID");
}
