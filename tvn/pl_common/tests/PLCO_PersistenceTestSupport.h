// Shared by the persistence tests: a fixture that records every log and error
// line, drives the game clock by hand, and ends every persistent type after
// each test (and one that also works in a folder of fixture files); and helpers that save to and load from a file in a temporary
// folder.
#pragma once

#include "LogCapture.h"
#include "PLCO_PersistenceManager.h"
#include "QC_CommandLine.h"
#include "QF_File.h"

#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace PLCO_PersistenceTest
{
	inline f32 ourClock = 0.0f;
	inline f32 ReadClock() { return ourClock; }

	class Fixture : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			ourClock = 0.0f;
			PLCO_PersistenceManager::SetGameTimeReader(&ReadClock);
			myLog.emplace();
		}
		void TearDown() override
		{
			if (PLCO_PersistenceManager::IsLoading())
				(void)PLCO_PersistenceManager::FinishLoad();
			PLCO_PersistenceManager::ShutdownTypes();
			PLCO_PersistenceManager::SetGameTimeReader(nullptr);
			myLog.reset();
		}

		// The number of recorded lines that contain aText.
		s32 CountLines(const std::string& aText) const { return myLog->CountContaining(aText); }
		std::string AllLines() const { return myLog->Joined(); }

		// Saves every persistent object into a new file and returns its bytes.
		std::string SaveStream(bool aExpectedResult = true)
		{
			std::string path = myFolder.File("save.bin");
			QF_File file;
			EXPECT_TRUE(file.Open(path.c_str(), QF_File::MODE_WRITE));
			EXPECT_EQ(PLCO_PersistenceManager::Save(path.c_str(), file), aExpectedResult);
			EXPECT_TRUE(file.Close());
			return TestTempFolder::Read(path);
		}

		// Starts a load from a file holding aBytes.
		bool StartLoadFrom(const std::string& aBytes)
		{
			std::string path = myFolder.File("load.bin");
			TestTempFolder::Write(path, aBytes);
			QF_File file;
			if (!file.Open(path.c_str(), QF_File::MODE_READ))
				return false;
			bool startedFlag = PLCO_PersistenceManager::StartLoad(path.c_str(), file);
			file.Close();
			return startedFlag;
		}

		std::optional<LogCapture> myLog;
		TestTempFolder myFolder;
	};

	// The fixture with no command line and the working folder at a folder of
	// fixture files (compiled data names are opened relative to it) for each
	// test.
	class FolderFixture : public Fixture
	{
	protected:
		explicit FolderFixture(const std::string& aFixtureFolder)
			: myFixtureFolder(aFixtureFolder)
		{
		}
		void SetUp() override
		{
			Fixture::SetUp();
			QC_CommandLine::Destroy();
			myPreviousFolder = std::filesystem::current_path();
			std::filesystem::current_path(myFixtureFolder);
		}
		void TearDown() override
		{
			std::error_code ignored;
			std::filesystem::current_path(myPreviousFolder, ignored);
			QC_CommandLine::Destroy();
			Fixture::TearDown();
		}

		std::string myFixtureFolder;
		std::filesystem::path myPreviousFolder;
	};

	// Little-endian pieces of a hand-made stream.
	inline std::string U32(u32 aValue)
	{
		std::string bytes;
		for (int i = 0; i < 4; ++i)
			bytes += char((aValue >> (8 * i)) & 0xFF);
		return bytes;
	}
	inline std::string Text(const std::string& aText) { return U32(u32(aText.size())) + aText; }
}
