// The texts of the start-up failures: every code that a step stores has its
// text in the demo data's "errors.ice", and the failure path's caption and
// text come from there, or from the built-in text when the file is missing.
#include "Ice.h"
#include "QC_StrConvert.h"
#include "TVN_PC.h"
#include "TVN_StartupCode.h"
#include "TestTempFolder.h"
#include "ZadivToIce.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace
{
	// Moves into a folder for the test and back.
	class StartupTextFolder
	{
	public:
		explicit StartupTextFolder(const std::string& aFolder)
		{
			char previous[4096];
			myPrevious = getcwd(previous, sizeof(previous)) ? previous : "/";
			EXPECT_EQ(0, chdir(aFolder.c_str()));
		}
		~StartupTextFolder() { EXPECT_EQ(0, chdir(myPrevious.c_str())); }

	private:
		std::string myPrevious;
	};

	std::string StartupTextUtf8(const char16_t* aText)
	{
		QC_Str<char> text;
		QC_WideToUtf8(text, aText);
		return text.GetText();
	}

	TEST(TVN_StartupText, EveryCodeAStepStoresHasATextInTheDemoErrorTexts)
	{
		TestTempFolder folder;
		std::filesystem::copy_file(std::string(TVN_SOURCE_DIR) + "/data/errors.zadiv", folder.File("errors.zadiv"));
		std::filesystem::create_directories(folder.File("types"));
		std::filesystem::copy_file(std::string(TVN_SOURCE_DIR) + "/data/types/errors.zadiv", folder.File("types/errors.zadiv"));
		ZadivToIce::Install();
		StartupTextFolder inside(folder.Path());
		for (s32 code = 0; code < TVN_STARTUP_CODE_COUNT; ++code)
		{
			const char* name = TVN_StartupCode::GetName(code);
			if (!name)
				continue;
			TVN_StartupCode::Set(code);
			char16_t caption[TVN_ERROR_TEXT_SIZE] = {};
			char16_t text[TVN_ERROR_TEXT_SIZE] = {};
			GetStartupErrorText_PC(caption, text);
			EXPECT_EQ("Torvane could not start", StartupTextUtf8(caption)) << name;
			EXPECT_FALSE(StartupTextUtf8(text).empty()) << "no text for " << name;
		}
		// Code 24 (the launcher left with OK) has no text; 0 leaves the
		// buffers as they were.
		EXPECT_EQ(nullptr, TVN_StartupCode::GetName(TVN_STARTUP_LAUNCHER_OK));
		TVN_StartupCode::Set(TVN_STARTUP_OK);
		char16_t untouched[TVN_ERROR_TEXT_SIZE] = {u'x', 0};
		char16_t untouchedText[TVN_ERROR_TEXT_SIZE] = {u'y', 0};
		GetStartupErrorText_PC(untouched, untouchedText);
		EXPECT_EQ(u'x', untouched[0]);
		EXPECT_EQ(u'y', untouchedText[0]);
		ZadivToIce::Uninstall();
	}

	TEST(TVN_StartupText, WithoutTheErrorTextsTheBuiltInTextNamesTheGameFolder)
	{
		TestTempFolder folder;
		StartupTextFolder inside(folder.Path());
		for (s32 code : {TVN_STARTUP_NO_ERROR_TEXTS, TVN_STARTUP_DIRECTORY})
		{
			TVN_StartupCode::Set(code);
			char16_t caption[TVN_ERROR_TEXT_SIZE] = {};
			char16_t text[TVN_ERROR_TEXT_SIZE] = {};
			GetStartupErrorText_PC(caption, text);
			EXPECT_EQ(": Error!", StartupTextUtf8(caption).substr(StartupTextUtf8(caption).size() - 8)) << code;
			EXPECT_EQ("Could not locate game data!\r\nGame directory is " + std::filesystem::current_path().string(),
				StartupTextUtf8(text))
				<< code;
		}
		TVN_StartupCode::Clear();
	}

	TEST(TVN_StartupText, RendererErrorsGiveTheirStartupCodes)
	{
		const struct
		{
			s32 myRendererError;
			s32 myCode;
		} cases[] = {{20, 17}, {21, 18}, {24, 19}, {14, 20}, {16, 21}, {13, 22}, {0, 22}, {-1, 22}};
		for (const auto& entry : cases)
			EXPECT_EQ(entry.myCode, TVN_StartupCode::FromRendererError(entry.myRendererError)) << entry.myRendererError;
	}
}
