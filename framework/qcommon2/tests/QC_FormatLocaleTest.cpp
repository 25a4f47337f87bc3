// Numbers must be written with a point whatever locale the process runs in:
// these tests switch the process to a German locale, compiled for the test.
#include "QC_Str.h"
#include "QC_StringUtil.h"
#include "QC_WideFormat.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>

extern char** environ;

namespace
{
	class QC_FormatLocale : public testing::Test
	{
	protected:
		void SetUp() override
		{
			// A folder of this process's own: tests run in parallel processes.
			const char* root = std::getenv("TVN_TEST_TMP");
			std::filesystem::path base = root ? root : std::filesystem::temp_directory_path().string();
			std::filesystem::create_directories(base);
			std::string pattern = (base / "locales-XXXXXX").string();
			ASSERT_NE(mkdtemp(pattern.data()), nullptr);
			myFolder = pattern;
			std::string folder = myFolder.string();
			std::string output = folder + "/de_DE.UTF-8";
			const char* argv[] = {"localedef", "-i", "de_DE", "-f", "UTF-8", output.c_str(), nullptr};
			pid_t child;
			int status = -1;
			if (posix_spawnp(&child, "localedef", nullptr, nullptr, const_cast<char**>(argv), environ) == 0)
				waitpid(child, &status, 0);
			setenv("LOCPATH", folder.c_str(), 1);
			const char* previous = std::setlocale(LC_ALL, nullptr);
			mySavedLocale = previous ? previous : "C";
			if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
				GTEST_SKIP() << "no German locale could be made (localedef status " << status << ")";
			char check[16];
			std::snprintf(check, sizeof(check), "%.1f", 0.5);
			ASSERT_STREQ(check, "0,5") << "the C library follows the German locale";
		}

		void TearDown() override
		{
			std::setlocale(LC_ALL, mySavedLocale.c_str());
			unsetenv("LOCPATH");
			std::error_code ignored;
			if (!myFolder.empty())
				std::filesystem::remove_all(myFolder, ignored);
		}

		std::string mySavedLocale;
		std::filesystem::path myFolder;
	};
}

TEST_F(QC_FormatLocale, NarrowFormattingWritesAPoint)
{
	char buffer[32];
	QC_Format(buffer, sizeof(buffer), "%.9g|%.2f", 0.25, 1.5);
	EXPECT_STREQ(buffer, "0.25|1.50");
	QC_Str<char> text;
	text.Format("%g", 2.5);
	EXPECT_STREQ(text.GetText(), "2.5");
	char block[1024];
	EXPECT_STREQ(QC_FormatToBuffer(block, "%.1f", 3.5), "3.5");
}

TEST_F(QC_FormatLocale, WideFormattingWritesAPoint)
{
	char16_t buffer[32];
	QC_WideFormat(buffer, 32, u"%.2f|%e", 1.5, 2.0);
	EXPECT_EQ(std::u16string(buffer), u"1.50|2.000000e+00");
}

TEST_F(QC_FormatLocale, TheCallersLocaleIsBackAfterFormatting)
{
	char buffer[32];
	QC_Format(buffer, sizeof(buffer), "%.1f", 0.5);
	std::snprintf(buffer, sizeof(buffer), "%.1f", 0.5);
	EXPECT_STREQ(buffer, "0,5");
}
