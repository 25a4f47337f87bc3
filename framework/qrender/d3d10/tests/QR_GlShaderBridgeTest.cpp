/*
 * Checks when a shader compile is answered from the disk cache and when the compiler really runs.
 * The fixture points XDG_CACHE_HOME at a temporary folder, so each test starts with nothing
 * stored. Since a cache hit and a fresh compile give the same GLSL, ourCompileCount is what tells
 * them apart. The first test's steps depend on their order: each damages the file that the compile
 * before it left behind.
 */
#include "QR_GlShaderBridge.h"

#include "QC_Str.h"
#include "QR_GlShaderCompiler.h"
#include "QR_RecordingRender.h"
#include "QR_ShaderCache.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{
	const char* const theBridgeSource =
		"struct VSOUT { float4 oPos : POSITION; };\n"
		"VSOUT main(float4 p : POSITION) { VSOUT o; o.oPos = p * 2.0; return o; }\n";

	// A fresh user cache folder with the cache on, on the Direct3D 10 type.
	class QR_GlShaderBridgeTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			// Copied into a string at once, because setenv may invalidate the pointer that getenv
			// returned.
			if (const char* old = std::getenv("XDG_CACHE_HOME"))
				myOldCache = old;
			ASSERT_EQ(setenv("XDG_CACHE_HOME", myFolder.Path().c_str(), 1), 0);
			myOldSwitchFlag = QR_ShaderCache::ourEnabledFlag.exchange(true);
			myOldRendererType = QR_Render::ourRendererType;
			QR_Render::ourRendererType = QR_RENDERER_D3D10;
		}
		void TearDown() override
		{
			QR_Render::ourRendererType = myOldRendererType;
			QR_ShaderCache::ourEnabledFlag = myOldSwitchFlag;
			// Empty stands for a variable that was not set before, so it is removed rather than
			// set to an empty text.
			if (myOldCache.empty())
				unsetenv("XDG_CACHE_HOME");
			else
				setenv("XDG_CACHE_HOME", myOldCache.c_str(), 1);
		}

		// The profile must be the one Compile passes, or the path would name a different entry
		// from the one being damaged.
		std::string ProgramFile(const char* aSource)
		{
			QC_Str<char> path;
			EXPECT_TRUE(QR_ShaderCache::GetEntryPath(aSource, "standard", true, path));
			return std::string(path.GetText()) + ".bin";
		}

		bool Compile(std::string& aGlslOut)
		{
			std::string messages;
			const bool result = QR_GlShaderBridge::Compile(myRender, theBridgeSource, QR_GlShaderStage::VERTEX,
				"standard", aGlslOut, messages);
			EXPECT_TRUE(result) << messages;
			return result;
		}

		TestTempFolder myFolder;
		QR_RecordingRender myRender;
		std::string myOldCache;
		bool myOldSwitchFlag = false;
		s32 myOldRendererType = 0;
	};
}

// The second compile of a source reads the cache; a cached module that no
// longer validates is thrown away and compiled again.
TEST_F(QR_GlShaderBridgeTest, SecondCompileComesFromTheCacheAndAnInvalidModuleIsCompiledAgain)
{
	// The counter is static and keeps counting across tests, so only differences from this value
	// are compared.
	const u32 before = QR_GlShaderBridge::ourCompileCount;
	std::string first;
	ASSERT_TRUE(Compile(first));
	EXPECT_NE(first.find("#version 450"), std::string::npos) << first;
	EXPECT_EQ(QR_GlShaderBridge::ourCompileCount, before + 1);

	std::string second;
	ASSERT_TRUE(Compile(second));
	EXPECT_EQ(second, first);
	EXPECT_EQ(QR_GlShaderBridge::ourCompileCount, before + 1);

	// Change one word of the module in the middle: the entry still has its
	// layout, but the validator refuses the module.
	std::string entry = TestTempFolder::Read(ProgramFile(theBridgeSource));
	ASSERT_GT(entry.size(), 64u);
	// Skips the first 8 bytes and goes halfway into the rest, on a multiple of 4: an entry of 1000
	// bytes gives 8 + 124 * 4 = 504.
	const size_t word = 8 + ((entry.size() - 8) / 8) * 4;
	entry.replace(word, 4, "\xff\xff\xff\xff", 4);
	TestTempFolder::Write(ProgramFile(theBridgeSource), entry);
	std::string third;
	ASSERT_TRUE(Compile(third));
	EXPECT_EQ(third, first);
	EXPECT_EQ(QR_GlShaderBridge::ourCompileCount, before + 2);

	// An entry cut short is a miss too.
	entry = TestTempFolder::Read(ProgramFile(theBridgeSource));
	TestTempFolder::Write(ProgramFile(theBridgeSource), entry.substr(0, entry.size() - 1));
	std::string fourth;
	ASSERT_TRUE(Compile(fourth));
	EXPECT_EQ(fourth, first);
	EXPECT_EQ(QR_GlShaderBridge::ourCompileCount, before + 3);
	// The recompile has also replaced the shortened file, byte for byte as it was before the cut.
	EXPECT_EQ(TestTempFolder::Read(ProgramFile(theBridgeSource)), entry);
}

TEST_F(QR_GlShaderBridgeTest, SourceThatDoesNotCompileFailsWithTheMessagesAndWritesNothing)
{
	const char* broken = "float4 main() : SV_Position { return missingValue; }\n";
	std::string glsl;
	std::string messages;
	EXPECT_FALSE(QR_GlShaderBridge::Compile(myRender, broken, QR_GlShaderStage::VERTEX, "standard", glsl, messages));
	EXPECT_NE(messages.find("missingValue"), std::string::npos) << messages;
	u8* data = nullptr;
	u32 size = 0;
	// A lookup with the same source and profile finds nothing, so the failure was not stored.
	EXPECT_FALSE(myRender.ShaderCache_Read(broken, &data, &size, "standard"));
}
