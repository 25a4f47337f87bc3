/*
 * Exercises the shader cache against real files in a temporary folder: the hash, the entry paths,
 * a write and read round trip, damaged entries, deletion and the switch. The fixture redirects
 * XDG_CACHE_HOME and the static switch, both shared by the whole process, so each test has to
 * leave them as it found them. Its small helpers turn the cache's raw buffers into strings that
 * can be compared.
 */
#include "QR_ShaderCache.h"

#include "LogCapture.h"
#include "QC_Str.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
	// Points the user's cache folder at a fresh folder and turns the cache on;
	// puts both back afterwards.
	class QR_ShaderCacheTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			ASSERT_FALSE(myFolder.Path().empty());
			if (const char* old = std::getenv("XDG_CACHE_HOME"))
			{
				// Copied into a string, because the pointer from getenv may no longer be valid
				// after the setenv below.
				myOldCache = old;
				// Kept apart from the text, so that a variable that was set but empty is not
				// confused with one that was not set.
				myHadCacheFlag = true;
			}
			ASSERT_EQ(setenv("XDG_CACHE_HOME", myFolder.Path().c_str(), 1), 0);
			myOldSwitchFlag = QR_ShaderCache::ourEnabledFlag.exchange(true);
		}
		void TearDown() override
		{
			QR_ShaderCache::ourEnabledFlag = myOldSwitchFlag;
			if (myHadCacheFlag)
				setenv("XDG_CACHE_HOME", myOldCache.c_str(), 1);
			else
				unsetenv("XDG_CACHE_HOME");
		}

		// The entry's path without extension, as the cache names it.
		std::string EntryOf(const char* aSource, const char* aGroup = "ps", bool aDirect3D10Flag = true)
		{
			QC_Str<char> path;
			// EXPECT rather than ASSERT, since a fatal assertion can only stand in a function
			// returning void.
			EXPECT_TRUE(QR_ShaderCache::GetEntryPath(aSource, aGroup, aDirect3D10Flag, path));
			return path.GetText();
		}

		// The program Read hands back, or "<miss>".
		static std::string ReadBack(const char* aSource, const char* aGroup = "ps", bool aDirect3D10Flag = true)
		{
			u8* data = nullptr;
			u32 size = 0;
			if (!QR_ShaderCache::Read(aSource, data, size, aGroup, aDirect3D10Flag))
				return "<miss>";
			// Built with the explicit size, because a program may hold zero bytes.
			std::string program(reinterpret_cast<const char*>(data), size);
			// The block belongs to the caller once Read returned true; on a miss there is nothing
			// to free.
			delete[] data;
			return program;
		}

		static bool WriteProgram(const char* aSource, const std::string& aProgram, const char* aGroup = "ps", bool aDirect3D10Flag = true)
		{
			return QR_ShaderCache::Write(aSource, reinterpret_cast<const u8*>(aProgram.data()), u32(aProgram.size()), aGroup, aDirect3D10Flag);
		}

		TestTempFolder myFolder;
		std::string myOldCache;
		bool myHadCacheFlag = false;
		bool myOldSwitchFlag = false;
	};
}

TEST(QR_ShaderCacheHash, HashesBytesAsSignedValues)
{
	// Expected values computed outside the engine from the hash's definition.
	struct Case
	{
		std::string mySource;
		u32 myHash;
	};
	// "\x80" shows the sign rule: the byte counts as -128, and -128 * 214013 + 2531011 =
	// -24862653, which is 4270104643 modulo 2^32. Taken as 128 it would give 29924675.
	const Case cases[] = {
		{"", 0u},
		{"abc", 3592328041u},
		{"\x80", 4270104643u},
		{"\xff\x41", 1935502126u},
	};
	for (const Case& c : cases)
		EXPECT_EQ(QR_ShaderCache::GetSourceHash(c.mySource.data(), u32(c.mySource.size())), c.myHash) << c.mySource;
}

TEST_F(QR_ShaderCacheTest, WritesAndReadsBackTheEntryOfAbc)
{
	struct Case
	{
		const char* myGroup;
		bool myDirect3D10Flag;
		const char* myFolder;
	};
	// The second group has a slash in it, so Write has to create nested folders.
	const Case cases[] = {
		{"ps", true, "/Torvane/gl/Shadercache/dx10/ps/"},
		{"vs/standard", false, "/Torvane/gl/Shadercache/dx9/vs/standard/"},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myGroup);
		std::string entry = myFolder.Path() + c.myFolder + "3592328041_3";
		EXPECT_EQ(EntryOf("abc", c.myGroup, c.myDirect3D10Flag), entry);
		// Nothing has been written for this group yet, so the later hit can only come from the
		// write below.
		EXPECT_EQ(ReadBack("abc", c.myGroup, c.myDirect3D10Flag), "<miss>");

		// The length 10 is given because the first byte is zero; without it the string would be
		// empty.
		const std::string program("\x00\x01program\xfe", 10);
		ASSERT_TRUE(WriteProgram("abc", program, c.myGroup, c.myDirect3D10Flag));
		EXPECT_EQ(TestTempFolder::Read(entry + ".src"), "abc");
		EXPECT_EQ(TestTempFolder::Read(entry + ".bin"), program);
		EXPECT_EQ(ReadBack("abc", c.myGroup, c.myDirect3D10Flag), program);
	}
	// The renderer types keep apart: dx9's "ps" has no entry.
	EXPECT_EQ(ReadBack("abc", "ps", false), "<miss>");
}

TEST_F(QR_ShaderCacheTest, RefusesADamagedEntryAndTheNextWriteRebuildsIt)
{
	const char* source = "float4 main() : COLOR { return 1; }";
	std::string entry = EntryOf(source);
	// Each damage is a plain function pointer, which a lambda without captures converts to.
	struct Case
	{
		const char* myName;
		void (*myDamage)(const std::string& anEntry, const char* aSource);
	};
	const Case cases[] = {
		{"source one byte longer",
			[](const std::string& anEntry, const char* aSource) { TestTempFolder::Write(anEntry + ".src", std::string(aSource) + " "); }},
		{"source one byte shorter",
			[](const std::string& anEntry, const char* aSource) { TestTempFolder::Write(anEntry + ".src", std::string(aSource).substr(1)); }},
		{"source of the same length with one byte changed",
			[](const std::string& anEntry, const char* aSource)
			{
				// The file keeps the entry's name and length but holds another text, as two
				// sources with the same hash and length would; only the byte comparison can tell.
				std::string other(aSource);
				other.back() = 'X';
				TestTempFolder::Write(anEntry + ".src", other);
			}},
		{"program missing", [](const std::string& anEntry, const char*) { std::filesystem::remove(anEntry + ".bin"); }},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		// Writing first also repairs what the previous case damaged, so the cases do not depend on
		// each other.
		ASSERT_TRUE(WriteProgram(source, "old program"));
		c.myDamage(entry, source);
		EXPECT_EQ(ReadBack(source), "<miss>");
		ASSERT_TRUE(WriteProgram(source, "new program"));
		EXPECT_EQ(ReadBack(source), "new program");
	}
}

TEST_F(QR_ShaderCacheTest, DeleteEntryRemovesBothFilesOfARefusedProgram)
{
	const char* source = "refused by the device";
	std::string entry = EntryOf(source, "custom");
	ASSERT_TRUE(WriteProgram(source, "bad", "custom"));
	{
		// The capture lives only in this block, so just the messages of DeleteEntry are looked at.
		LogCapture log;
		QR_ShaderCache::DeleteEntry(source, "custom", true);
		EXPECT_FALSE(std::filesystem::exists(entry + ".src"));
		EXPECT_FALSE(std::filesystem::exists(entry + ".bin"));
		EXPECT_TRUE(log.Contains(("Deleted shader cache entry " + entry + ".src").c_str()));
		EXPECT_TRUE(log.Contains(("Deleted shader cache entry " + entry + ".bin").c_str()));
	}
	EXPECT_EQ(ReadBack(source, "custom"), "<miss>");
	ASSERT_TRUE(WriteProgram(source, "good", "custom"));
	EXPECT_EQ(ReadBack(source, "custom"), "good");
}

TEST_F(QR_ShaderCacheTest, SwitchedOffCacheNeitherReadsNorWritesNorDeletes)
{
	// The entry has to be made while the switch is still on; otherwise the miss below would prove
	// nothing.
	ASSERT_TRUE(WriteProgram("abc", "program"));
	std::string entry = EntryOf("abc");
	QR_ShaderCache::ourEnabledFlag = false;

	EXPECT_EQ(ReadBack("abc"), "<miss>");
	QR_ShaderCache::DeleteEntry("abc", "ps", true);
	EXPECT_TRUE(std::filesystem::exists(entry + ".src"));
	EXPECT_TRUE(std::filesystem::exists(entry + ".bin"));
	EXPECT_FALSE(WriteProgram("other", "program", "qrender"));
	// No other call here writes to the group "qrender", so a missing folder shows that Write
	// stopped before it created anything.
	EXPECT_FALSE(std::filesystem::exists(myFolder.Path() + "/Torvane/gl/Shadercache/dx10/qrender"));
}
