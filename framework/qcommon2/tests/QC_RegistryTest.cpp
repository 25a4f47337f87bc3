/*
 * Tests a registry kept in a text file, by writing through one object and then reading through
 * another or looking at the file's bytes. The fixture sets XDG_CONFIG_HOME to a temporary folder
 * before each test, so the user's own settings are not touched. A key has to be selected with
 * SetKey before its values are used, and the tests cover both lookups and texts that the line
 * format cannot hold. The environment is shared by the whole process, so these tests must not run
 * in parallel threads.
 */
#include "QC_Registry.h"

#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace
{
	// Points the settings folder at a fresh temporary folder.
	class QC_RegistryTest : public testing::Test
	{
	protected:
		void SetUp() override
		{
			// A failed assertion here makes the framework skip the test body, so no test goes on
			// without its own folder.
			ASSERT_FALSE(myFolder.Path().empty());
			setenv("XDG_CONFIG_HOME", myFolder.Path().c_str(), 1);
		}
		void TearDown() override { unsetenv("XDG_CONFIG_HOME"); }

		std::string SettingsFile() const { return myFolder.Path() + "/Torvane/registry.txt"; }

		TestTempFolder myFolder;
	};

	const char* const KEY = "SOFTWARE\\Quarrow\\Torvane";
}

TEST_F(QC_RegistryTest, AValueWrittenIsReadBackByAnotherObject)
{
	{
		QC_Registry registry;
		// The second argument decides whether a missing key is created: with false the call fails,
		// with true it succeeds.
		EXPECT_FALSE(registry.SetKey(KEY, false));
		ASSERT_TRUE(registry.SetKey(KEY, true));
		EXPECT_EQ(registry.GetValueType("FONTDIR"), QC_Registry::TYPE_NONE);
		EXPECT_STREQ(registry.GetString("FONTDIR", "none"), "none");
		ASSERT_TRUE(registry.SetString("FONTDIR", "/usr/share/fonts"));
		ASSERT_TRUE(registry.SetString("Language", "english"));
		ASSERT_TRUE(registry.SetString("FONTDIR", "/opt/fonts"));
	}
	QC_Registry registry;
	// Keys and value names are found regardless of case, yet the file keeps the spelling they were
	// first written with.
	ASSERT_TRUE(registry.SetKey("software\\quarrow\\TORVANE", false));
	EXPECT_EQ(registry.GetValueType("fontdir"), QC_Registry::TYPE_STRING);
	EXPECT_STREQ(registry.GetString("fontdir", "none"), "/opt/fonts");
	EXPECT_STREQ(registry.GetString("Language", "none"), "english");

	// The second FONTDIR replaces the first in place, ahead of Language, instead of adding a line.
	// Lines end in CR LF.
	EXPECT_EQ(TestTempFolder::Read(SettingsFile()),
		"[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quarrow\\Torvane]\r\n"
		"FONTDIR=/opt/fonts\r\n"
		"Language=english\r\n");
	u32 files = 0;
	for (const auto& entry : std::filesystem::directory_iterator(myFolder.Path() + "/Torvane"))
		files += entry.is_regular_file() ? 1 : 0;
	EXPECT_EQ(files, 1u) << "a temporary file was left behind";
}

TEST_F(QC_RegistryTest, TextsTheFileCannotHoldAreRefused)
{
	QC_Registry registry;
	ASSERT_TRUE(registry.SetKey(KEY, true));
	struct Case
	{
		std::string myName;
		std::string myText;
		bool myStoredFlag;
	};
	// The longest text is 254 characters. Line breaks would split an entry, a "=" in the name
	// would move the split between name and value, and a name starting with "[" would look like a
	// key line. An empty text is stored and differs from an absent value.
	const Case cases[] = {
		{"Longest", std::string(254, 'x'), true},
		{"TooLong", std::string(255, 'x'), false},
		{"Two", "lines\nof text", false},
		{"Return", "text\r", false},
		{"a=b", "text", false},
		{"[Fake]", "text", false},
		{"Empty", "", true},
	};
	for (const Case& c : cases)
	{
		EXPECT_EQ(registry.SetString(c.myName.c_str(), c.myText.c_str()), c.myStoredFlag) << c.myName;
		EXPECT_STREQ(registry.GetString(c.myName.c_str(), "absent"), c.myStoredFlag ? c.myText.c_str() : "absent") << c.myName;
	}
}

TEST_F(QC_RegistryTest, AKeyThatCannotBeOpenedKeepsTheCurrentOne)
{
	QC_Registry registry;
	ASSERT_TRUE(registry.SetKey("First", true));
	// The failed call leaves First selected, so the value written next lands there and is found
	// again through FIRST.
	EXPECT_FALSE(registry.SetKey("Missing", false));
	ASSERT_TRUE(registry.SetString("Value", "1"));
	ASSERT_TRUE(registry.SetKey("FIRST", false));
	EXPECT_STREQ(registry.GetString("Value", "none"), "1");

	// Reset goes back to the root, where the value stored under First is not visible but values
	// can still be written.
	EXPECT_TRUE(registry.Reset());
	EXPECT_EQ(registry.GetValueType("Value"), QC_Registry::TYPE_NONE);
	ASSERT_TRUE(registry.SetString("AtRoot", "2"));
	EXPECT_STREQ(registry.GetString("AtRoot", "none"), "2");
}

TEST_F(QC_RegistryTest, AnOverlongValueInTheFileReadsAsTheDefault)
{
	std::filesystem::create_directories(myFolder.Path() + "/Torvane");
	// The file uses bare LF line ends and has a line without "=", neither of which may keep the
	// valid entry from being read. The 300 characters exceed the limit of 254, so that value
	// counts as absent.
	TestTempFolder::Write(SettingsFile(), "[HKEY_LOCAL_MACHINE\\Game]\nShort=ok\nLong=" + std::string(300, 'y') + "\nnot a value\n");
	QC_Registry registry;
	ASSERT_TRUE(registry.SetKey("Game", false));
	EXPECT_STREQ(registry.GetString("Short", "none"), "ok");
	EXPECT_STREQ(registry.GetString("Long", "none"), "none");
}

// Found by fuzzing: a key line holding a NUL byte was written back cut at the
// NUL, as a second copy of the key before it, which then hid the value stored.
TEST_F(QC_RegistryTest, AKeyLineWithANulByteKeepsItsBytesAndHidesNoValue)
{
	std::filesystem::create_directories(myFolder.Path() + "/Torvane");
	using namespace std::string_literals;
	// The s suffix keeps the text behind the NUL; as a plain C string the literal would end there.
	const std::string other = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quarrow\\Torvane\0x]\r\nA=1\r\n"s;
	const std::string key = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quarrow\\Torvane]\r\n";
	TestTempFolder::Write(SettingsFile(), other + key);
	{
		QC_Registry registry;
		ASSERT_TRUE(registry.SetKey(KEY, false));
		ASSERT_TRUE(registry.SetString("Version", "1.0"));
	}
	QC_Registry registry;
	ASSERT_TRUE(registry.SetKey(KEY, false));
	EXPECT_STREQ(registry.GetString("Version", "none"), "1.0");
	// A belongs to the key whose name goes on past the NUL, so it must not appear under the
	// shorter one.
	EXPECT_STREQ(registry.GetString("A", "none"), "none");
	EXPECT_EQ(TestTempFolder::Read(SettingsFile()), other + key + "Version=1.0\r\n");
}

TEST_F(QC_RegistryTest, WithoutXdgConfigHomeTheFileLiesUnderHome)
{
	unsetenv("XDG_CONFIG_HOME");
	// The text is copied because setenv may invalidate the pointer that getenv returned.
	std::string previousHome = std::getenv("HOME") ? std::getenv("HOME") : "";
	setenv("HOME", myFolder.Path().c_str(), 1);
	QC_Registry registry;
	bool createdFlag = registry.SetKey("Game", true);
	// HOME is put back before the checks, so later tests see the earlier value even if a check
	// fails.
	setenv("HOME", previousHome.c_str(), 1);
	EXPECT_TRUE(createdFlag);
	EXPECT_TRUE(std::filesystem::exists(myFolder.Path() + "/.config/Torvane/registry.txt"));
}
