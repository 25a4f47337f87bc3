/*
 * Runs QR_LoadSurfaceVersion1 on a complete fixture file, on a table of small changes to one base
 * text, on a missing file and on built-in surface names. A load reports through its return value,
 * through the static state of QR_Error and through the passes, texture records and slots it leaves
 * in the QR_Surface. The tests that check error numbers clear that static state before a load, so
 * that the number read afterwards belongs to it. Each test creates a QR_SurfaceTestRender before
 * its first surface, so the render is still there when the surfaces are destroyed.
 */
#include "QR_Error.h"
#include "QR_Surface.h"
#include "QR_SurfacePass.h"
#include "QR_SurfaceTestRender.h"
#include "QR_SurfaceVersion1.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
	// Built from the source folder, so the fixture is found whatever the working directory is.
	std::string V1DataPath(const char* aName)
	{
		return std::string(TVN_SOURCE_DIR) + "/framework/qrender/device/tests/data/" + aName;
	}

	void V1ClearError()
	{
		// Error number 0 is what a successful load is expected to show.
		QR_Error::SetQRenderError2(0, __LINE__, __FILE__);
	}

	struct V1PassCase
	{
		const char* myName;
		bool myAlphaTestFlag;
		s32 myAlphaReference;
		s32 myDepthWriteMode;
		bool myFogOverrideFlag;
		u32 myFogColor;
		std::vector<s32> myRemap;
	};

	// What one default texture should look like, both in the surface's record and in its slot. The
	// expected frame count is the size of myFrames.
	struct V1TextureCase
	{
		s32 myKind;
		std::vector<std::string> myFrames;
		f32 myFramesPerSecond;
		s32 myLoadedFrames; // textures the slot holds (an empty name loads none)
	};

	// One pass set; each damaged case replaces one of its lines.
	const char* const V1_BASE_FILE = "VERSION 1\n"
									 "NUM_DEFAULT_TEXTURES 1\n"
									 "TEXTURE a.dds\n"
									 "NUM_CONFIGS 1\n"
									 "CONFIG\n"
									 "CONFIG_FLAGS NONE\n"
									 "NUM_PASSES 1\n"
									 "FRAMEBUFFERBLENDING OFF\n"
									 "ALPHATEST OFF\n"
									 "ZWRITE ON\n"
									 "FOGCOLOR DEFAULT\n"
									 "NUM_REMAP_ENTRIES 1\n"
									 "0\n"
									 "NUM_INSTRUCTIONS 1\n"
									 "MAD_CLAMP TEMP0.RGB TEXTURE0.RGB VERTEX0.RGB TEMP1.A\n";

	// One change to the base text. The first occurrence of myLine is replaced, so it must be long
	// enough to hit the intended place. It may also be part of a line or run across two, as
	// "0\nNUM_INSTRUCTIONS" does.
	struct V1DamageCase
	{
		const char* myName;
		const char* myLine; // a line of V1_BASE_FILE, newline included
		std::string myReplacement;
		bool myLoadedFlag;
	};

	// The cases that still load come first. Some of the others sit right on a limit: the long
	// instruction word is 5 + 25 + 2 = 32 characters, and 2147483647 is the largest s32, so one
	// more than that slot would not fit the type.
	const V1DamageCase V1_DAMAGE_CASES[] = {
		{"the base file", "", "", true},
		{"two blending words, whatever they are", "FRAMEBUFFERBLENDING OFF\n", "FRAMEBUFFERBLENDING NO SUCH\n", true},
		{"alpha test NEVER", "ALPHATEST OFF\n", "ALPHATEST NEVER\n", true},
		{"a CND takes three sources", "MAD_CLAMP", "CND_CLAMP", true},
		{"no version line", "VERSION 1\n", "VERSOIN 1\n", false},
		{"version 2", "VERSION 1\n", "VERSION 2\n", false},
		{"texture count not a number", "NUM_DEFAULT_TEXTURES 1\n", "NUM_DEFAULT_TEXTURES one\n", false},
		{"unknown texture kind", "TEXTURE a.dds\n", "DECAL a.dds\n", false},
		{"frames without a frame rate", "TEXTURE a.dds\n", "TEXTURE 2 a.dds b.dds\n", false},
		{"more frames than names", "TEXTURE a.dds\n", "TEXTURE 9 a.dds 15\n", false},
		{"frame rate not a finite number", "TEXTURE a.dds\n", "TEXTURE 1 a.dds nan\n", false},
		{"frame count 0", "TEXTURE a.dds\n", "TEXTURE 0 15\n", false},
		{"frame name of 256 characters", "TEXTURE a.dds\n", "TEXTURE " + std::string(256, 'n') + "\n", false},
		{"animated frame name of 256 characters", "TEXTURE a.dds\n",
			"TEXTURE 1 " + std::string(256, 'n') + " 15\n", false},
		{"no configuration", "NUM_CONFIGS 1\n", "NUM_CONFIGS 0\n", false},
		{"no CONFIG line", "CONFIG\n", "KONFIG\n", false},
		{"no CONFIG_FLAGS line", "CONFIG_FLAGS NONE\n", "", false},
		{"no NUM_PASSES line", "NUM_PASSES 1\n", "", false},
		{"one blending word other than OFF", "FRAMEBUFFERBLENDING OFF\n", "FRAMEBUFFERBLENDING ADD\n", false},
		{"alpha test without a reference", "ALPHATEST OFF\n", "ALPHATEST GREATER\n", false},
		{"depth write NO", "ZWRITE ON\n", "ZWRITE NO\n", false},
		{"fog colour not hexadecimal", "FOGCOLOR DEFAULT\n", "FOGCOLOR red\n", false},
		{"remap count missing", "NUM_REMAP_ENTRIES 1\n", "NUM_REMAP\n", false},
		{"negative remap slot", "0\nNUM_INSTRUCTIONS", "-1\nNUM_INSTRUCTIONS", false},
		{"remap slot naming no default texture", "0\nNUM_INSTRUCTIONS", "1\nNUM_INSTRUCTIONS", false},
		{"largest remap slot", "NUM_REMAP_ENTRIES 1\n0\n", "NUM_REMAP_ENTRIES 2\n2147483647\n", false},
		{"file ends before the instructions", "NUM_INSTRUCTIONS 1\nMAD_CLAMP TEMP0.RGB TEXTURE0.RGB VERTEX0.RGB TEMP1.A\n",
			"", false},
		{"op without _CLAMP", "MAD_CLAMP", "MAD_X2", false},
		{"unknown op", "MAD_CLAMP", "MADD_CLAMP", false},
		{"dest without suffix", "TEMP0.RGB TEXTURE0", "TEMP0 TEXTURE0", false},
		{"dest suffix .B", "TEMP0.RGB TEXTURE0", "TEMP0.B TEXTURE0", false},
		{"dest register TEMP2", "TEMP0.RGB TEXTURE0", "TEMP2.RGB TEXTURE0", false},
		{"source register COLOR", "TEXTURE0.RGB", "COLOR0.RGB", false},
		{"source suffix .G", "VERTEX0.RGB", "VERTEX0.G", false},
		{"third source missing", " TEMP1.A\n", "\n", false},
		{"instruction word of 32 characters", "TEMP1.A", "TEMP1" + std::string(25, 'X') + ".A", false},
	};
}

TEST(QR_SurfaceVersion1, FixtureLoadsItsPassSetsTexturesAndFlags)
{
	QR_SurfaceTestRender render;
	QR_Surface surface;
	surface.myName = V1DataPath("version1.sur");
	// An ASSERT, because the checks below dereference the passes that only a finished load
	// provides.
	ASSERT_TRUE(QR_LoadSurfaceVersion1(&surface));

	EXPECT_TRUE(surface.mySortFlag);
	EXPECT_TRUE(surface.myUsesConstantsFlag);
	ASSERT_NE(surface.myNormalPass, nullptr);
	ASSERT_NE(surface.myFadePass, nullptr);
	ASSERT_NE(surface.myFadePass, surface.myNormalPass);
	const V1PassCase passCases[] = {
		{"normal", true, 128, 2, true, 0x00ff8040u, {0, 1, 2}},
		{"fade", false, 0, 0, false, 0u, {2, 0, 1}},
	};
	// Same order as passCases, since the loop pairs the two arrays by index.
	const QR_SurfacePass* passes[] = {surface.myNormalPass, surface.myFadePass};
	for (size_t i = 0; i < 2; ++i)
	{
		const V1PassCase& c = passCases[i];
		SCOPED_TRACE(c.myName);
		EXPECT_EQ(passes[i]->myAlphaTestFlag, c.myAlphaTestFlag);
		EXPECT_EQ(passes[i]->myAlphaReference, c.myAlphaReference);
		EXPECT_EQ(passes[i]->myDepthWriteMode, c.myDepthWriteMode);
		EXPECT_EQ(passes[i]->myFogOverrideFlag, c.myFogOverrideFlag);
		EXPECT_EQ(passes[i]->myFogColor, c.myFogColor);
		EXPECT_EQ(passes[i]->myTextureRemap, c.myRemap);
		// Loading fills in the description of a pass and leaves its device data null.
		EXPECT_EQ(passes[i]->myDeviceData, nullptr);
	}

	const V1TextureCase textureCases[] = {
		{QR_TEXTURE_KIND_TEXTURE, {"textures/rock.dds"}, 1.0f, 1},
		{QR_TEXTURE_KIND_BUMPMAP, {"textures/water0.dds", "textures/water1.dds", "textures/water2.dds"}, 15.0f, 3},
		{QR_TEXTURE_KIND_TEXTURE, {""}, 1.0f, 0}, // a cube map keeps neither name nor kind
	};
	EXPECT_EQ(surface.myDefaultTextureCount, 3);
	EXPECT_EQ(surface.myNumMaxUsedTextures, 3);
	// These two sizes guard the indexing in the loop below.
	ASSERT_EQ(surface.myDefaultTextures.size(), 3u);
	ASSERT_EQ(surface.myDefaultInstance.mySlots.size(), 3u);
	for (size_t i = 0; i < 3; ++i)
	{
		SCOPED_TRACE(i);
		const V1TextureCase& c = textureCases[i];
		const QR_TextureOverride& record = surface.myDefaultTextures[i];
		const QR_SurfaceTextureSlot& slot = surface.myDefaultInstance.mySlots[i];
		EXPECT_EQ(record.myKind, c.myKind);
		EXPECT_EQ(record.myFrameNames, c.myFrames);
		EXPECT_EQ(record.myFrameCount, s32(c.myFrames.size()));
		EXPECT_EQ(record.myFramesPerSecond, c.myFramesPerSecond);
		EXPECT_EQ(slot.myFrameCount, s32(c.myFrames.size()));
		EXPECT_EQ(slot.myFramesPerSecond, c.myFramesPerSecond);
		ASSERT_EQ(slot.myTextures.size(), c.myFrames.size());
		// Counts the textures that are really there. The cube map's slot has one entry, but it is
		// null, so its size is 1 and its loaded count 0.
		s32 loaded = 0;
		for (QR_Texture* texture : slot.myTextures)
			loaded += texture ? 1 : 0;
		EXPECT_EQ(loaded, c.myLoadedFrames);
	}
	// One request for each named frame, in slot and then frame order: one for the rock and three
	// for the water. The cube map adds none.
	const std::vector<std::string> requests = {"textures/rock.dds 0 0x1", "textures/water0.dds 0 0x1",
		"textures/water1.dds 0 0x1", "textures/water2.dds 0 0x1"};
	EXPECT_EQ(QR_SurfaceTestRender::ourTextureRequests, requests);

	// A second load empties the surface first.
	ASSERT_TRUE(QR_LoadSurfaceVersion1(&surface));
	// Still 3. A load that appended to the old contents would give 6.
	EXPECT_EQ(surface.myDefaultTextures.size(), 3u);
	EXPECT_EQ(surface.myNormalPass->myTextureRemap.size(), 3u);
}

TEST(QR_SurfaceVersion1, DamagedFilesAreRefusedWithError5)
{
	QR_SurfaceTestRender render;
	TestTempFolder folder;
	// All cases share this path, so the error details expected after a refusal are the same for
	// each.
	const std::string path = folder.File("damaged.sur");
	for (const V1DamageCase& c : V1_DAMAGE_CASES)
	{
		SCOPED_TRACE(c.myName);
		std::string text = V1_BASE_FILE;
		// An empty myLine leaves the base text as it is.
		if (c.myLine[0])
		{
			const size_t at = text.find(c.myLine);
			// Catches a case whose line no longer occurs in the base text. Without it, replace()
			// would throw on npos.
			ASSERT_NE(at, std::string::npos);
			text.replace(at, std::char_traits<char>::length(c.myLine), c.myReplacement);
		}
		TestTempFolder::Write(path, text);
		V1ClearError();
		// A new surface for each case, so nothing left by a refused load reaches the next one.
		QR_Surface surface;
		surface.myName = path;
		EXPECT_EQ(QR_LoadSurfaceVersion1(&surface), c.myLoadedFlag);
		EXPECT_EQ(QR_Error::GetLastError(), c.myLoadedFlag ? 0 : 5);
		if (!c.myLoadedFlag)
		{
			EXPECT_STREQ(QR_Error::GetErrorDetails(), path.c_str());
			// A refused surface is not looked at further; the checks below hold for a complete
			// load.
			continue;
		}
		ASSERT_NE(surface.myNormalPass, nullptr);
		// The base file has a single configuration, so one pass serves both as normal and as fade
		// pass.
		EXPECT_EQ(surface.myFadePass, surface.myNormalPass);
		EXPECT_EQ(surface.myNumMaxUsedTextures, 1);
	}

	V1ClearError();
	QR_Surface missing;
	missing.myName = folder.File("missing.sur");
	EXPECT_FALSE(QR_LoadSurfaceVersion1(&missing));
	// A file that is not there gives 1, which keeps it apart from the 5 of a file that was read
	// and refused.
	EXPECT_EQ(QR_Error::GetLastError(), 1);
	EXPECT_EQ(QR_Error::GetErrorDetails(), missing.myName);
}

// A remap slot above 15 shortens the table by one at once: of three entries
// only two lines are read, so the next line is the instruction count.
TEST(QR_SurfaceVersion1, LargeRemapSlotShortensTheTableAndIsRefusedWithoutItsTexture)
{
	QR_SurfaceTestRender render;
	TestTempFolder folder;
	std::string text = V1_BASE_FILE;
	// The 22 characters replaced are the count line (20) and the single slot line (2). The new
	// table declares 3 entries. Slot 16 cuts that to 2, slot 0 is the second, and NUM_INSTRUCTIONS
	// follows where a third slot would have been.
	text.replace(text.find("NUM_REMAP_ENTRIES 1\n0\n"), 22, "NUM_REMAP_ENTRIES 3\n16\n0\n");
	// The base instruction reads no constant. Giving it one makes myUsesConstantsFlag show below
	// that parsing got as far as the instruction.
	text.replace(text.find("TEMP1.A"), 7, "CONSTANT0.A");
	TestTempFolder::Write(folder.File("remap.sur"), text);
	V1ClearError();
	QR_Surface surface;
	surface.myName = folder.File("remap.sur");
	// Refused because slot 16 names a default texture and the file has just one.
	EXPECT_FALSE(QR_LoadSurfaceVersion1(&surface));
	EXPECT_EQ(QR_Error::GetLastError(), 5);
	ASSERT_NE(surface.myNormalPass, nullptr);
	EXPECT_EQ(surface.myNormalPass->myTextureRemap, (std::vector<s32>{16, 0}));
	EXPECT_TRUE(surface.myUsesConstantsFlag); // the instruction was read
	// The refusal comes before the default instance gets its slots, although the pass is already
	// filled in.
	EXPECT_TRUE(surface.myDefaultInstance.mySlots.empty());
}

// The name alone selects these surfaces. It is no path, and no file is written for it here.
TEST(QR_SurfaceVersion1, SystemSurfacesNeedNoFile)
{
	QR_SurfaceTestRender render;
	for (const char* name : {"INTERNAL_SOLID", "INTERNAL_ALPHA"})
	{
		SCOPED_TRACE(name);
		QR_Surface surface;
		surface.myName = name;
		ASSERT_TRUE(QR_LoadSurfaceVersion1(&surface));
		ASSERT_NE(surface.myNormalPass, nullptr);
		// INTERNAL_ALPHA uses one pass for both roles, while INTERNAL_SOLID has a separate fade
		// pass.
		EXPECT_EQ(surface.myFadePass == surface.myNormalPass, std::string(name) == "INTERNAL_ALPHA");
		for (const QR_SurfacePass* pass : {surface.myNormalPass, surface.myFadePass})
			EXPECT_EQ(pass->myTextureRemap, std::vector<s32>{0});
		EXPECT_TRUE(surface.myUsesConstantsFlag);
		EXPECT_EQ(surface.myDefaultTextureCount, 1);
		EXPECT_EQ(surface.myNumMaxUsedTextures, 1);
		ASSERT_EQ(surface.myDefaultInstance.mySlots.size(), 1u);
		// One slot with one null texture: the place is there for a texture, but none is loaded.
		EXPECT_EQ(surface.myDefaultInstance.mySlots[0].myTextures, std::vector<QR_Texture*>{nullptr});
		EXPECT_EQ(surface.myDefaultInstance.mySlots[0].myFramesPerSecond, 1.0f);
	}
	// Checked after both names, so neither load may have asked for a texture.
	EXPECT_TRUE(QR_SurfaceTestRender::ourTextureRequests.empty());
}
